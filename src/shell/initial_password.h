// The provided password of a new installation: until the company sets up users of its own,
// the first user record carrying the installation's initial password is made the provided
// user, and the user is told which password to use.
//
// The initial password is a setting of the installation, "KB7" as shipped
// (ZENTU_INITIAL_PASSWORD overrides it; a blank value keeps the shipped one). The table keeps
// only its verifier.
#pragma once

#include <string>
#include <string_view>

namespace zentu::platform {
class Environment;
}

namespace zentu::engine {
class OpenTable;
}

namespace zentu::shell {

class Globals;

inline constexpr std::string_view kShippedInitialPassword = "KB7";

std::string initialPassword(const platform::Environment& environment);

// While `users` holds fewer than three records (deleted ones count), the first record, in
// record order, whose password is `password` (tested as the login tests a user password) gets
// a fresh verifier of it, the user code "Provided Password" and the user name "Provided", and
// the user is told once ("Your users need to be set up."). Later records with the password are
// left as they are. Returns whether a record was changed; the pointer stays where it stood.
bool fixUpInitialPassword(Globals& g, engine::OpenTable& users, std::string_view password);

} // namespace zentu::shell
