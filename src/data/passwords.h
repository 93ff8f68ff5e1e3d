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
// Cost and the lookup tag. The login finds its user by the password alone. So that it checks
// one verifier instead of one per user, each user record keeps beside its verifier a lookup
// tag (EUIS pswdtag): a keyed digest of the prepared password under the installation's key,
// which cannot be made without the key file. That lets every verifier cost what one
// interactive login may: libsodium's interactive limits of Argon2id (bench/shell measures a
// login over 50 users). The tag is cut to 16 bits on purpose: it narrows 50 users down to the
// one (rarely two) whose verifier is checked, while someone holding both the key and the table
// learns from it only which passwords are worth trying, not the password. Verifiers made at an
// older cost keep working; the login makes them anew (data::userPasswordVerifierIsOld).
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

class SecretKey;

// libsodium's interactive limits of Argon2id.
inline constexpr unsigned long long kPasswordOpsLimit = 2;         // passes over the memory
inline constexpr std::size_t kPasswordMemLimit = 64 * 1024 * 1024; // bytes of memory per hash

std::string prepareUserPassword(std::string_view typed);
std::string prepareCompanyPassword(std::string_view typed);

// The verifier to store for a user password; empty when the prepared text is empty.
std::string userPasswordVerifier(std::string_view typed);
// Whether `typed` is the user password `verifier` was made from. A blank or damaged verifier
// and an empty entry never match. Trailing blanks of a fixed-width field are ignored.
bool userPasswordMatches(std::string_view verifier, std::string_view typed);
// Whether a stored user verifier was made at another cost than today's, so that the next login
// of its user makes it anew. A blank verifier is not (it has nothing to make anew).
bool userPasswordVerifierIsOld(std::string_view verifier);

// The lookup tag of a user password under the installation's key: 8 hex digits, the first four
// a mark of the key, the last four the keyed digest of the prepared password. Empty when the
// prepared text is empty.
std::string userPasswordTag(const SecretKey& key, std::string_view typed);
// Whether a stored tag shows that its user's password is not the one `typedTag` was made from:
// both made with one key, and different. A blank or damaged tag, or one made with another key
// (a key put back from another installation), rules nothing out: only the verifier can tell.
bool tagRulesOut(std::string_view storedTag, std::string_view typedTag);

// The value to store for a company password: empty (unset) when the prepared text is empty.
std::string companyPasswordVerifier(std::string_view typed);
// Whether `typed` is the company password kept as `verifier`; an empty verifier matches an
// empty entry (after trimming) and nothing else.
bool companyPasswordMatches(std::string_view verifier, std::string_view typed);

} // namespace zentu::data
