/*
 * Recognises a user by the password alone, or checks a company password, and leaves the answer in
 * selectedrn, which each dialog sets to 0 on opening. Login and GetUser share one path: load the
 * key, let findUser put the EUIS table on the matching record, then copy that record into the
 * globals and renew its verifier if that is due. The table's position is thus part of the result:
 * the steps after findUser work on the record it stands on, so nothing may move it in between.
 * GetPswd1 and GetPswd2 compare with the company record instead.
 */
#include "shell/login.h"

#include "data/company.h"
#include "data/control.h"
#include "data/passwords.h"
#include "engine/errors.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "shell/globals.h"
#include "shell/shutdown.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace zentu::shell {

namespace {

engine::OpenTable& users(Globals& g, std::string_view dialog) {
    return g.workAreas().required(data::EUIS::kTable, dialog);
}

engine::OpenTable& company(Globals& g, std::string_view dialog) {
    return g.workAreas().required(data::CoCtrl::kAlias, dialog);
}

// Only blanks are trimmed, not tabs: "  Mgr " gives first 2 and last 4, so substr(2, 3) and then
// "MGR". A text of blanks alone becomes empty.
std::string trimmedUpper(std::string text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Puts the pointer back where it stood, eof included, without touching the order.
void putBack(engine::OpenTable& table, std::int64_t recno, bool wasEof) {
    if (wasEof) {
        table.goBottom();
        // In an empty table goBottom already ends at eof, and there is no record to skip from.
        if (!table.eof()) {
            table.skip(1);
        }
    } else {
        table.go(recno);
    }
}

} // namespace

std::unique_ptr<data::SecretKey> installationKey(Globals& g) {
    try {
        // The file is loaded anew at each call, so the dialogs fetch the key once per entry and
        // hand it to both findUser and upgradeUserPassword.
        return std::make_unique<data::SecretKey>(
            data::SecretKey::load(data::secretKeyFile(g.paths().resolve(g.datadir))));
    } catch (const data::SecretError&) {
        return nullptr; // start-up has shown why; the users are found by their verifiers alone
    }
}

std::int64_t findUser(engine::OpenTable& users, std::string_view typed,
                      const data::SecretKey* key) {
    const std::int64_t stood = users.recno();
    const bool wasEof = users.eof();
    // An empty tag switches the short cut off, so that without a key or a tag field the loop
    // checks the verifier of each record it reaches.
    const std::string typedTag = key && users.fieldIndex(data::EUIS::pswdtag)
                                     ? data::userPasswordTag(*key, typed)
                                     : std::string();
    // Record order whatever the current tag: with two users of one password the older wins.
    const std::int64_t count = users.recordCount();
    for (std::int64_t recno = 1; recno <= count; ++recno) {
        users.go(recno);
        if (!typedTag.empty() && data::tagRulesOut(users.text(data::EUIS::pswdtag), typedTag)) {
            continue;
        }
        if (data::userPasswordMatches(users.text(data::EUIS::userpswd), typed)) {
            return recno;
        }
    }
    // In an empty table the loop never moved the pointer, so there is nothing to put back.
    if (count > 0) {
        putBack(users, stood, wasEof);
    }
    return 0;
}

std::int64_t findUser(Globals& g, engine::OpenTable& users, std::string_view typed) {
    return findUser(users, typed, installationKey(g).get());
}

void setUserPassword(engine::OpenTable& users, std::string_view typed, const data::SecretKey* key) {
    const engine::Value verifier(data::userPasswordVerifier(typed));
    if (key && users.fieldIndex(data::EUIS::pswdtag)) {
        users.replace({{data::EUIS::userpswd, verifier},
                       {data::EUIS::pswdtag, engine::Value(data::userPasswordTag(*key, typed))}});
    } else {
        users.replace(data::EUIS::userpswd, verifier);
    }
    // A row-buffered table holds the replaced fields back until update writes them.
    if (users.buffering() == engine::Buffering::Row) {
        users.update();
    }
}

bool upgradeUserPassword(engine::OpenTable& users, std::string_view typed,
                         const data::SecretKey* key) {
    // The stored tag is trimmed before the comparison, since padding would make a current tag look
    // due at each login.
    const bool tagDue =
        key && users.fieldIndex(data::EUIS::pswdtag) &&
        engine::trim(users.text(data::EUIS::pswdtag)) != data::userPasswordTag(*key, typed);
    if (!tagDue && !data::userPasswordVerifierIsOld(users.text(data::EUIS::userpswd))) {
        return false;
    }
    if (users.eof() || users.mode() == engine::UseMode::ReadOnly) {
        return false;
    }
    // A lock that the caller already holds is used and left in place; only one taken here is
    // released below.
    const bool held = users.holdsLock(users.recno());
    if (!held && !users.lock()) {
        return false; // another workstation is at the record: a later login makes it anew
    }
    setUserPassword(users, typed, key);
    if (!held) {
        users.unlock();
    }
    return true;
}

void FailedPasswordWait::failed(Globals& g, std::string_view typed) {
    if (data::prepareUserPassword(typed).empty()) {
        return;
    }
    ++m_failures;
    // Failures 1, 2, 3 and 4 give 0, 1, 2 and 2 doublings, so waits of 1, 2, 4 and 4 seconds. The
    // count lasts as long as the dialog's object; a match does not reset it.
    const int doublings = std::min(m_failures - 1, 2);
    g.pause(std::chrono::seconds(1 << doublings));
}

void takeUser(Globals& g, const engine::OpenTable& users) {
    g.gvUserCd = users.text(data::EUIS::usercode);
    g.gvUser = users.text(data::EUIS::username);
    g.gvUserRights = trimmedUpper(users.text(data::EUIS::userrights));
}

// Login

Login::Login(Globals& g) : m_globals(g) {}

void Login::open() {
    m_globals.selectedrn = 0;
    passwordFocused();
}

void Login::passwordFocused() {
    m_recognised = 0;
    m_name.clear();
    m_code.clear();
}

LoginStep Login::passwordLeft(std::string_view typed) {
    engine::OpenTable& table = users(m_globals, kTitle);
    const std::unique_ptr<data::SecretKey> key = installationKey(m_globals);
    m_recognised = findUser(table, typed, key.get());
    if (m_recognised == 0) {
        m_wait.failed(m_globals, typed);
        return LoginStep::FocusPassword;
    }
    // The table still stands on the record findUser matched; takeUser and upgradeUserPassword both
    // depend on that.
    takeUser(m_globals, table);
    m_code = m_globals.gvUserCd;
    m_name = m_globals.gvUser;
    upgradeUserPassword(table, typed, key.get());
    return LoginStep::FocusOkay;
}

LoginStep Login::okay() {
    // passwordFocused clears m_recognised, so Okay cannot accept a user left over from an earlier
    // entry.
    if (m_recognised == 0) {
        return LoginStep::FocusPassword;
    }
    m_globals.selectedrn = m_recognised;
    return LoginStep::Close;
}

LoginStep Login::quit() {
    m_globals.selectedrn = 0;
    return LoginStep::Close;
}

void loginLoop(Globals& g, const std::function<void()>& runLogin) {
    for (;;) {
        // Cleared before each run, so that a dialog closed without an accepted user counts as a
        // Quit.
        g.selectedrn = 0;
        runLogin();
        if (g.selectedrn != 0) {
            return;
        }
        shutdown(g);
    }
}

// GetUser

GetUser::GetUser(Globals& g) : m_globals(g) {}

void GetUser::open() {
    m_globals.selectedrn = 0;
    m_valid = false;
}

LoginStep GetUser::employeeLeft(std::string_view typed) {
    engine::OpenTable& table = users(m_globals, kTitle);
    const std::unique_ptr<data::SecretKey> key = installationKey(m_globals);
    // Only the outcome is kept here; the record itself is remembered by the table's position, from
    // which activateEmployee takes the user.
    m_valid = findUser(table, typed, key.get()) != 0;
    if (!m_valid) {
        m_globals.dialogs().note(kNoUser, std::chrono::seconds(4));
        m_wait.failed(m_globals, typed);
        return LoginStep::FocusPassword;
    }
    upgradeUserPassword(table, typed, key.get());
    return activateEmployee();
}

LoginStep GetUser::activateEmployee() {
    if (!m_valid) {
        return LoginStep::FocusPassword;
    }
    takeUser(m_globals, users(m_globals, kTitle));
    m_globals.selectedrn = 1;
    return LoginStep::Close;
}

LoginStep GetUser::abandonSave() {
    m_globals.selectedrn = 0;
    return LoginStep::Close;
}

// GetPswd1

GetPswd1::GetPswd1(Globals& g) : m_globals(g) {}

void GetPswd1::open() {
    m_globals.selectedrn = 0;
}

LoginStep GetPswd1::continueWith(std::string_view typed) {
    const std::string verifier = company(m_globals, kTitle).text(data::CoCtrl::pswd1);
    if (data::companyPasswordMatches(verifier, typed)) {
        m_globals.selectedrn = 2;
    } else {
        m_globals.dialogs().wait({kRefused, std::chrono::milliseconds(0), false, true});
        m_globals.selectedrn = 0;
    }
    return LoginStep::Close;
}

LoginStep GetPswd1::closed() {
    m_globals.selectedrn = 0;
    return LoginStep::Close;
}

// GetPswd2

GetPswd2::GetPswd2(Globals& g) : m_globals(g) {}

void GetPswd2::open() {
    m_globals.selectedrn = 0;
}

// Unlike GetPswd1, a refusal shows no message here and closes nothing; the returned false leaves
// both to the caller.
bool GetPswd2::continueWith(std::string_view typed) {
    const std::string verifier = company(m_globals, kTitle).text(data::CoCtrl::pswd2);
    const bool matched = data::companyPasswordMatches(verifier, typed);
    m_globals.selectedrn = matched ? 2 : 0;
    return matched;
}

bool GetPswd2::closed() {
    return continueWith({});
}

} // namespace zentu::shell
