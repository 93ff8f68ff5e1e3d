/*
 * Supplies the password of a new installation and makes one user record usable with it.
 * initialPassword picks the setting or the shipped text. fixUpInitialPassword looks the password
 * up with findUser, which leaves the table on the match, and overwrites the record it stands on,
 * so the old position has to be saved before the lookup and restored after the last write.
 */
#include "shell/initial_password.h"

#include "data/control.h"
#include "data/passwords.h"
#include "engine/open_table.h"
#include "platform/environment.h"
#include "shell/globals.h"
#include "shell/login.h"

namespace zentu::shell {

std::string initialPassword(const platform::Environment& environment) {
    std::string value = environment.value("ZENTU_INITIAL_PASSWORD");
    // The test is on the prepared form, but the setting is returned as it was given.
    if (data::prepareUserPassword(value).empty()) {
        return std::string(kShippedInitialPassword);
    }
    return value;
}

bool fixUpInitialPassword(Globals& g, engine::OpenTable& users, std::string_view password) {
    // Three or more records: the company has set up users of its own.
    if (users.recordCount() >= 3) {
        return false;
    }
    const std::int64_t stood = users.recno();
    const bool wasEof = users.eof();
    const std::unique_ptr<data::SecretKey> key = installationKey(g);
    const std::int64_t provided = findUser(users, password, key.get());
    if (provided == 0) {
        return false;
    }

    users.replace({{data::EUIS::usercode, engine::Value("Provided Password")},
                   {data::EUIS::username, engine::Value("Provided")}});
    setUserPassword(users, password, key.get());
    // End of file has no record to go to, so it is reached by stepping one past the last.
    if (wasEof) {
        users.goBottom();
        users.skip(1);
    } else {
        users.go(stood);
    }

    const std::string shown(password);
    g.dialogs().ok(
        "Your users need to be set up.",
        {"You may use " + shown + " as your password until you set up users of your own.",
         "To be safe, replace " + shown + " with one of your users.",
         "Users can be setup via Edit User Data ", "found on the File Maintenance pop-down menu."});
    return true;
}

} // namespace zentu::shell
