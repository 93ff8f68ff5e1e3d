/*
 * Shows and edits one record of the user table, the one the shared work area stands on. The
 * accessors read that record at each call, and the field handlers check for the end of the table
 * and for read-only users before they replace a field and update the record. Questions about the
 * other users are answered by scanning a second, read-only OpenTable over the same store, so the
 * record shown stays put. rightsEntered() has to run before rightsLeft(), which compares the typed
 * rights with what was saved on entry.
 */
#include "settings/user_master.h"

#include "data/control.h"
#include "data/field_tests.h"
#include "data/passwords.h"
#include "engine/text.h"
#include "shell/login.h"

#include <algorithm>
#include <array>

namespace zentu::settings {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;

constexpr std::string_view kNameTag = "name";
constexpr std::array<std::string_view, 3> kRights = {"MASTER", "ADMIN", "CLERK"};

std::string trimmedUpper(std::string_view text) {
    return engine::upper(engine::trim(text));
}

} // namespace

void EditUser(shell::Globals& g, const std::function<void()>& openForm) {
    runRestrictedEditor(g, d::EUIS::kTable, kNameTag, openForm);
}

UserMstr::UserMstr(shell::Globals& g, std::unique_ptr<data::SecretKey> key)
    : m_globals(g), m_key(std::move(key)) {
    activate();
}

// Looked up at each call; the class keeps no reference to the table between calls.
OpenTable& UserMstr::users() const {
    return m_globals.workAreas().required(d::EUIS::kTable, "UserMstr");
}

void UserMstr::activate() {
    m_globals.workAreas().select(d::EUIS::kTable);
    users().setOrder(kNameTag);
}

std::string UserMstr::code() const {
    return std::string(engine::trimRight(users().text(d::EUIS::usercode)));
}
std::string UserMstr::name() const {
    return std::string(engine::trimRight(users().text(d::EUIS::username)));
}
std::string UserMstr::rights() const {
    return std::string(engine::trimRight(users().text(d::EUIS::userrights)));
}
// Asks only whether the stored field is blank, so the row of "*" says nothing of the password's
// length.
std::string UserMstr::password() const {
    return engine::trim(users().text(d::EUIS::userpswd)).empty() ? std::string()
                                                                 : std::string(kPasswordShown);
}
bool UserMstr::isDeleted() const {
    return !users().eof() && users().isDeleted();
}
// True for any session user without MASTER rights, a CLERK as well as an ADMIN, while the record
// shown is a MASTER's.
bool UserMstr::readOnly() const {
    return !isMaster(m_globals.gvUserRights) && isMaster(rights());
}

void UserMstr::previous() {
    stepWithin(users(), -1);
}

void UserMstr::next() {
    stepWithin(users(), 1);
}

void UserMstr::addItem() {
    users().appendBlank();
}

// Tests and tells in one step: on true the user has already seen the dialog, so callers just
// return.
bool UserMstr::refusedReadOnly() {
    if (!readOnly()) {
        return false;
    }
    m_globals.dialogs().ok(kRightsRefusedTitle, {kAdminChangesMaster});
    return true;
}

// Whether the user shown is the only one left with MASTER rights.
bool UserMstr::isOnlyMaster() const {
    const OpenTable& table = users();
    if (table.eof() || !isMaster(table.text(d::EUIS::userrights))) {
        return false;
    }
    OpenTable others(table.storePtr(), d::EUIS::kTable, engine::UseMode::ReadOnly);
    for (others.goTop(); !others.eof(); others.skip()) {
        // A MASTER marked deleted does not count. With MASTER users at records 2 and 5, and 5
        // marked deleted, record 2 is the only one left.
        if (others.recno() != table.recno() && !others.isDeleted() &&
            isMaster(others.text(d::EUIS::userrights))) {
            return false;
        }
    }
    return true;
}

bool UserMstr::writeText(std::string_view field, std::string_view typed) {
    OpenTable& table = users();
    if (table.eof() || refusedReadOnly()) {
        return false;
    }
    const int width = table.field(field).width;
    // Cut to the field's width before the comparison: in a field of width 5, "ABCDEFG" counts as
    // "ABCDE" and is not written again if the record holds that.
    const Value entered(typed.substr(0, static_cast<std::size_t>(width)));
    // A box left as the record holds it writes nothing over a change made elsewhere meanwhile.
    if (!d::holdsValue(table, field, entered)) {
        table.replace(field, entered);
        table.update();
    }
    return true;
}

bool UserMstr::codeLeft(std::string_view typed) {
    return writeText(d::EUIS::usercode, typed);
}

bool UserMstr::nameLeft(std::string_view typed) {
    return writeText(d::EUIS::username, typed);
}

void UserMstr::rightsEntered() {
    m_rightsOnEntry = trimmedUpper(rights());
}

bool UserMstr::rightsLeft(std::string_view typed) {
    const std::string wanted = trimmedUpper(typed.substr(0, kRightsWidth));
    // Comes before the read-only test, so merely passing through the field of a MASTER user raises
    // no dialog.
    if (wanted == m_rightsOnEntry || users().eof()) {
        return true; // only a changed value is tested
    }
    if (refusedReadOnly()) {
        return false;
    }
    const std::string own = trimmedUpper(m_globals.gvUserRights);
    const char* refusal = nullptr;
    // The order of the tests picks the message. An ADMIN typing "MASTER" stops here, and a CLERK
    // typing "ADMIN" or an unknown word stops at the second test. An ADMIN typing "BOSS" passes
    // both and gets kUnknownRights, as does a MASTER typing "MASTERS".
    if (!engine::startsWith(own, "MASTER") && engine::startsWith(wanted, "MASTER")) {
        refusal = engine::startsWith(own, "ADMIN") ? kAdminSetsMaster : kClerkSetsRights;
    } else if (!engine::startsWith(own, "MASTER") && !engine::startsWith(own, "ADMIN") &&
               !engine::startsWith(wanted, "CLERK")) {
        refusal = kClerkSetsRights;
    } else if (std::find(kRights.begin(), kRights.end(), wanted) == kRights.end()) {
        refusal = kUnknownRights;
    } else if (!isMaster(wanted) && isOnlyMaster()) {
        refusal = kLastMaster;
    }
    if (refusal) {
        m_globals.dialogs().ok(kRightsRefusedTitle, {refusal});
        return false;
    }
    OpenTable& table = users();
    table.replace(d::EUIS::userrights, Value(wanted));
    table.update();
    // Keeps the saved value in step with the record, so leaving the field again unchanged writes
    // nothing.
    m_rightsOnEntry = wanted;
    return true;
}

// Whether another user's verifier takes `typed`: their tags rule most users out unchecked.
bool UserMstr::passwordTaken(std::string_view typed) const {
    const OpenTable& table = users();
    OpenTable others(table.storePtr(), d::EUIS::kTable, engine::UseMode::ReadOnly);
    // Tags help only with both a key and a tag field in the table; otherwise each other user's
    // verifier is checked. Records marked deleted are compared too, unlike in isOnlyMaster().
    const bool tagged = m_key && others.fieldIndex(d::EUIS::pswdtag);
    const std::string typedTag = tagged ? d::userPasswordTag(*m_key, typed) : std::string();
    for (others.goTop(); !others.eof(); others.skip()) {
        if (others.recno() == table.recno()) {
            continue;
        }
        if (tagged && d::tagRulesOut(others.text(d::EUIS::pswdtag), typedTag)) {
            continue;
        }
        if (d::userPasswordMatches(others.text(d::EUIS::userpswd), typed)) {
            return true;
        }
    }
    return false;
}

bool UserMstr::passwordLeft(std::string_view typed) {
    if (d::prepareUserPassword(typed).empty() || users().eof()) {
        return false;
    }
    if (refusedReadOnly()) {
        return false;
    }
    // Either answer tells whether the entry is another user's password, so each one waits as
    // a failed login does: the editor is no quicker way to try passwords than the login.
    const bool taken = passwordTaken(typed);
    m_passwordWait.failed(m_globals, typed);
    if (taken) {
        m_globals.dialogs().ok(kRightsRefusedTitle, {kPasswordInUse});
        return false;
    }
    shell::setUserPassword(users(), typed, m_key.get());
    return true;
}

// The refusals come before the question, so the user is asked only about an erasure that can go
// ahead.
void UserMstr::erase() {
    OpenTable& table = users();
    if (table.eof() || refusedReadOnly()) {
        return;
    }
    if (isOnlyMaster()) {
        m_globals.dialogs().ok(kRightsRefusedTitle, {kLastMaster});
        return;
    }
    if (!erasingConfirmed(m_globals)) {
        return;
    }
    // Blanked as well as marked, so the user's data does not linger in the record until
    // removeDeleted() packs the table.
    table.blankRecord();
    table.deleteRecord();
    table.update();
}

void UserMstr::removeDeleted() {
    packConfirmed(m_globals, users(), kNameTag);
}

} // namespace zentu::settings
