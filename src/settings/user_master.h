// The user editor UserMstr ("File Maintenance Form for USERs") as a controller, and EditUser,
// the bar "Edit User Data" that opens it. The window (widgets/user_master_window.h) shows what
// the accessors give and calls the handlers as its fields are left and its buttons pressed.
//
// Rights. A MASTER sets any of MASTER, ADMIN and CLERK; an ADMIN may not hand out MASTER, sees
// a MASTER user read-only and cannot erase one. No other rights text is taken, and the last
// MASTER user can be neither demoted nor erased, so the installation always keeps someone who
// may maintain it.
//
// Passwords. The login finds its user by the password alone, so a password set here is stored
// as the verifier and the lookup tag the login uses (shell/login.h setUserPassword), and a
// password that another user already has is refused. The typed text is taken once, as the
// field is left, and forgotten; the form shows a set password as a fixed row of "*".
//
// Each change is written (the record updated) when its field is left. A record another
// workstation holds, or a failed write, throws the engine's error for the window action's
// wrapper to hand to the global error handler; the window keeps what was typed.
#pragma once

#include "data/secrets.h"
#include "settings/restricted_editors.h"
#include "shell/globals.h"
#include "shell/login.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zentu::settings {

inline constexpr const char* kUserMstrTitle = "File Maintenance Form for USERs";
inline constexpr const char* kRightsRefusedTitle = "RESTRICTED OPERATION.";
inline constexpr const char* kAdminSetsMaster = "ADMIN cannot set MASTER rights";
inline constexpr const char* kAdminChangesMaster = "ADMIN cannot change a MASTER user.";
inline constexpr const char* kClerkSetsRights = "CLERK cannot set rights higher than CLERK";
inline constexpr const char* kUnknownRights = "Rights must be MASTER, ADMIN or CLERK.";
inline constexpr const char* kLastMaster = "The last MASTER user must keep MASTER rights.";
inline constexpr const char* kPasswordInUse = "Password already in use.";
inline constexpr const char* kPasswordShown = "**********";
inline constexpr int kPasswordWidth = 10;
inline constexpr int kRightsWidth = 10;

// Captions of the form, in tab order.
inline constexpr const char* kUserMstrCaptions[] = {
    "Password", "Code", "name", "Rights", "Previous", "Next", "Add an Item",
    "Erase Data in This Record & Mark as Deleted", "Remove Items Marked Deleted", "Done"};

// The bar "Edit User Data": EUIS selected in name order, the form opened by `openForm` for
// MASTER and ADMIN users, the refusal for others; the caller's selection put back.
void EditUser(shell::Globals& g, const std::function<void()>& openForm);

class UserMstr {
public:
    // Requires: EUIS open (as start-up opens it: shared, row buffered). `key` is the
    // installation's key for the lookup tags; without it the verifier alone is written.
    UserMstr(shell::Globals& g, std::unique_ptr<data::SecretKey> key);

    // The form became active: EUIS selected in name order, on the record it stands on.
    void activate();

    // What the fields show of the current user; blanks when the table is at its end.
    std::string code() const;
    std::string name() const;
    std::string rights() const;
    std::string password() const; // kPasswordShown when one is set, else empty
    bool isDeleted() const;
    // An ADMIN looking at a MASTER user: every field is read-only.
    bool readOnly() const;

    void previous(); // stays on the first user in name order
    void next();     // stays on the last
    void addItem();  // a blank user, shown for typing

    // Fields left. Each returns whether the value was taken; a refused value leaves the record
    // as it was (the window then shows the accessor's value again).
    bool codeLeft(std::string_view typed);
    bool nameLeft(std::string_view typed);
    void rightsEntered();
    bool rightsLeft(std::string_view typed);
    // An empty entry leaves the password as it was. Every other entry is tested against the
    // other users' passwords and answered (taken or refused) only after the wait of a failed
    // login (shell::FailedPasswordWait), counted over this editor's entries.
    bool passwordLeft(std::string_view typed);

    // "Erase Data in This Record & Mark as Deleted", after the question.
    void erase();
    // "Remove Items Marked Deleted", after the question: exclusive use, pack, shared use with
    // row buffering again in name order, on the first user. An exclusive use refused throws
    // engine::TableInUse with nothing removed and the table open as before.
    void removeDeleted();

private:
    engine::OpenTable& users() const;
    bool refusedReadOnly();
    bool isOnlyMaster() const;
    bool passwordTaken(std::string_view typed) const;
    bool writeText(std::string_view field, std::string_view typed);

    shell::Globals& m_globals;
    std::unique_ptr<data::SecretKey> m_key;
    std::string m_rightsOnEntry;
    shell::FailedPasswordWait m_passwordWait;
};

} // namespace zentu::settings
