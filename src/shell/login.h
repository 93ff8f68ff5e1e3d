// The dialogs that find a user by the password alone and the dialogs of the company
// passwords, as controllers without windows. Their windows (shell/widgets/login_dialog.h) lay
// out the controls and call these methods.
//
// - login "User Information Form": start-up's login loop and the bar "Login, Set Userid". The
//   answer is in selectedrn: the EUIS record number of the recognised user, 0 after Quit.
// - GetUser "User Activation": the order save's confirmation by an employee. selectedrn is 1
//   when an employee was activated, 0 after "Abandon Save".
// - GetPswd1 "Password Form": selectedrn is 2 when the level-1 company password was typed,
//   0 otherwise.
// - GetPswd2 "Level 2 Password Form": checks the level-2 company password itself and answers
//   whether it matched (also as selectedrn 2 or 0), so that the typed text never has to be
//   handed to its caller.
//
// No typed password is kept: each method that needs the typed text takes it, checks it against
// the stored verifiers (data/passwords.h) and forgets it. Nothing typed reaches a global, a
// table, a message or the error file.
//
// Requires: EUIS open in a work area for login and GetUser, Co-Ctrl open as co_ctrl for the
// company password dialogs; a dialog used without its table throws engine::TableMissing.
#pragma once

#include "data/secrets.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::shell {

class Globals;

// The installation's key, by which the users' lookup tags are made: the key file of the
// company whose data folder g.datadir names. Null when it cannot be loaded (start-up has told
// the user why); the lookup then checks every verifier, and no tag is written.
std::unique_ptr<data::SecretKey> installationKey(Globals& g);

// The record number of the first user, in record order, whose verifier matches `typed` as a
// user password; 0 when none does. With `key`, a user whose lookup tag rules the password out
// (data::tagRulesOut) is passed over unchecked, so a known password costs one check and an
// unknown one almost never any; without it, or in a table without the tag field, every
// verifier is checked. Records marked deleted are tested as well (an erased user has no
// verifier and never matches). The table's order, filter and selection are untouched; on a
// match it stands on the user's record, otherwise on the record where it stood.
std::int64_t findUser(engine::OpenTable& users, std::string_view typed, const data::SecretKey* key);
// The same with the installation's key.
std::int64_t findUser(Globals& g, engine::OpenTable& users, std::string_view typed);

// Writes a fresh verifier of `typed`, and with `key` its lookup tag (in the same write, so the
// two never disagree), into the user record `users` stands on. A row-buffered table is
// updated at once.
void setUserPassword(engine::OpenTable& users, std::string_view typed, const data::SecretKey* key);

// After `typed` recognised the user `users` stands on: when the user's verifier is of another
// cost than today's, or (with `key`) the tag is missing or made with another key, the record
// gets a fresh verifier and tag. Only when the table can be written and the record locked at
// once: a record that another workstation holds keeps its verifier until a later login.
// Returns whether it was written.
bool upgradeUserPassword(engine::OpenTable& users, std::string_view typed,
                         const data::SecretKey* key);

// The wait after a password that no user has, so that passwords cannot be tried at speed:
// 1 second after the first, doubling with each further one up to 4 seconds. An empty entry is
// no try and waits nothing. The wait goes through Globals::pause.
class FailedPasswordWait {
public:
    void failed(Globals& g, std::string_view typed);

private:
    int m_failures = 0;
};

// The user of the record `users` stands on becomes the logged-in user: gvUserCd and gvUser
// take its code and name, gvUserRights its rights upper-cased and trimmed.
void takeUser(Globals& g, const engine::OpenTable& users);

// What the window does after a step.
enum class LoginStep {
    FocusPassword, // the password field takes the focus again (and is blanked by it)
    FocusOkay,     // the focus moves to the button that accepts
    Close,         // the dialog closes
};

class Login {
public:
    static constexpr const char* kTitle = "User Information Form";

    explicit Login(Globals& g);

    // On opening: selectedrn := 0, nobody recognised, name and code blank.
    void open();
    // The password field got the focus: the recognised user, name and code are blanked.
    void passwordFocused();
    // The password field lost the focus: the user lookup. A recognised user becomes the
    // logged-in user at once (before Okay), EUIS stays on that user's record, and an old
    // verifier of it is made anew (upgradeUserPassword). An unknown password waits
    // (FailedPasswordWait) before the field takes the focus again.
    LoginStep passwordLeft(std::string_view typed);
    // Accepts the user recognised for the present entry; without one the focus goes back.
    LoginStep okay();
    // selectedrn := 0; a user recognised before stays logged in.
    LoginStep quit();

    // What the name and code fields show.
    const std::string& name() const { return m_name; }
    const std::string& code() const { return m_code; }

private:
    Globals& m_globals;
    FailedPasswordWait m_wait;
    std::int64_t m_recognised = 0;
    std::string m_name;
    std::string m_code;
};

// Start-up's login loop: runs the login dialog (`runLogin` shows it modally) until it
// recognises a user. A Quit runs the shutdown procedure, which ends the program while start-up
// is not ready; should it return, the dialog runs again. Afterwards gvUser, gvUserCd and
// gvUserRights hold the user and EUIS stands on the user's record.
void loginLoop(Globals& g, const std::function<void()>& runLogin);

class GetUser {
public:
    static constexpr const char* kTitle = "User Activation";
    static constexpr const char* kNoUser =
        "Please enter your password. You must enter something to proceed.";

    explicit GetUser(Globals& g);

    // On opening: selectedrn := 0 and the entry is invalid.
    void open();
    // The employee field was left: a text that is some user's password activates that user
    // at once (the dialog closes; an old verifier is made anew as at login); an empty or
    // unknown one shows the note for up to 4 seconds and the entry stays invalid
    // (LoginStep::FocusPassword: the field keeps the focus), an unknown one after the wait of
    // a failed login.
    LoginStep employeeLeft(std::string_view typed);
    // "Activate Employee ": with a valid entry the user of the record EUIS stands on becomes
    // the logged-in user, selectedrn := 1 and the dialog closes; otherwise the focus goes back
    // to the employee field.
    LoginStep activateEmployee();
    // "Abandon Save": selectedrn := 0.
    LoginStep abandonSave();

    bool valid() const { return m_valid; }

private:
    Globals& m_globals;
    FailedPasswordWait m_wait;
    bool m_valid = false;
};

class GetPswd1 {
public:
    static constexpr const char* kTitle = "Password Form";
    static constexpr const char* kRefused = "Incorrect password.  Operation abandoned.";

    explicit GetPswd1(Globals& g);

    void open(); // selectedrn := 0
    // "Continue": selectedrn := 2 when `typed` is the level-1 company password; else the note
    // of refusal and selectedrn := 0. The dialog closes either way.
    LoginStep continueWith(std::string_view typed);
    // Closing the dialog any other way refuses: selectedrn := 0.
    LoginStep closed();

private:
    Globals& m_globals;
};

class GetPswd2 {
public:
    static constexpr const char* kTitle = "Level 2 Password Form";

    explicit GetPswd2(Globals& g);

    void open(); // selectedrn := 0
    // "Continue": whether `typed` is the level-2 company password (selectedrn := 2 or 0).
    bool continueWith(std::string_view typed);
    // Closing without typing is an empty entry: it matches only an unset level-2 password.
    bool closed();

private:
    Globals& m_globals;
};

} // namespace zentu::shell
