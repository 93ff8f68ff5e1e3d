// The password verifiers of the users (EUIS userpswd) and of the company (Co-Ctrl pswd1 and
// pswd2). A password is never kept: only a verifier, a random salt and the salted slow hash of
// the prepared password (Argon2id, in the self-describing text form "$argon2id$v=19$m=...").
// A typed password is checked by hashing it with the salt and cost that the verifier names,
// so verifiers made at another cost keep working.
//
// How a typed text is prepared before it is hashed or checked:
// - a user password: blanks trimmed at both ends, upper-cased, so "kb7 " finds the user whose
//   password was set as "KB7"; an empty one has no verifier and never matches;
// - a company password: blanks trimmed at both ends, case kept; an unset company password is
//   stored as an empty field and matches an empty entry only.
//
// Cost. The login finds a user by the password alone, testing every user in record order, so
// a login costs one check per user before the one that matches. The cost below keeps a login
// over 50 users well under a second on an ordinary workstation (bench/shell measures it).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zentu::data {

// The hashing library cannot start, or has no memory for a hash.
class PasswordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr unsigned long long kPasswordOpsLimit = 2;        // passes over the memory
inline constexpr std::size_t kPasswordMemLimit = 4 * 1024 * 1024; // bytes of memory per hash

std::string prepareUserPassword(std::string_view typed);
std::string prepareCompanyPassword(std::string_view typed);

// The verifier to store for a user password; empty when the prepared text is empty.
std::string userPasswordVerifier(std::string_view typed);
// Whether `typed` is the user password `verifier` was made from. A blank or damaged verifier
// and an empty entry never match. Trailing blanks of a fixed-width field are ignored.
bool userPasswordMatches(std::string_view verifier, std::string_view typed);

// The value to store for a company password: empty (unset) when the prepared text is empty.
std::string companyPasswordVerifier(std::string_view typed);
// Whether `typed` is the company password kept as `verifier`; an empty verifier matches an
// empty entry (after trimming) and nothing else.
bool companyPasswordMatches(std::string_view verifier, std::string_view typed);

} // namespace zentu::data
