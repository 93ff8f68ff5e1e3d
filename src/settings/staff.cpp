/*
 * Prepares the staff table and edits it one member at a time. EditStaff() checks the rights, makes
 * the table if it is lacking, has sealStaffNumbers() widen and seal the numbers, and only then
 * opens it under kStaffAlias for the form. StaffForm works on the record that alias stands on:
 * leaving a box changes the buffered row, and moving on, adding a member or done() writes it.
 * Sealing and the form each build their key from the data folder, so either can find it unusable.
 */
#include "settings/staff.h"

#include "data/catalog.h"
#include "data/company.h"
#include "data/settings.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/dates.h"
#include "settings/restricted_editors.h"
#include "shell/error_handler.h"
#include "shell/open_dbfs.h"

#include <cctype>

namespace zentu::settings {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;

// What a sealed value needs: the width of the card fields.
constexpr int kSealedWidth = 120;

bool sameField(std::string_view a, std::string_view b) {
    return engine::sameInAnyCase(a, b);
}

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

} // namespace

std::string properCased(std::string_view text) {
    std::string made(text);
    bool wordStart = true;
    // White space alone starts a new word: "mary ann o'NEIL" becomes "Mary Ann O'neil".
    for (char& c : made) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            wordStart = true;
            continue;
        }
        c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
        wordStart = false;
    }
    return made;
}

std::string nextEmployeeNumber(const OpenTable& staff) {
    OpenTable reader(staff.storePtr(), d::Staff::kTable, engine::UseMode::ReadOnly);
    long long last = 0;
    for (reader.goBottom(); !reader.bof() && !reader.eof(); reader.skip(-1)) {
        last = engine::numberValue(reader.text(d::Staff::empnum));
        if (last > 0) {
            break;
        }
    }
    // After a last number of 41 the result is 42 with four zeros in front, "000042". A number of
    // six or more digits gets none, and the size test keeps the unsigned subtraction from
    // wrapping.
    std::string number = std::to_string(last + 1);
    return std::string(number.size() < 6 ? 6 - number.size() : 0, '0') + number;
}

bool sealStaffNumbers(shell::Globals& g, engine::Store& data) {
    const std::shared_ptr<engine::Store> store = data.shared_from_this();
    // Blank and already sealed values are passed over, so a repeated run seals nothing twice.
    const auto holdsClear = [](const OpenTable& row) {
        const std::string value = trimmed(row.text(d::Staff::ssn));
        return !value.empty() && !d::isSealed(value);
    };
    bool narrow = false;
    bool clear = false;
    {
        OpenTable probe(store, d::Staff::kTable, engine::UseMode::ReadOnly);
        narrow = probe.field(d::Staff::ssn).width < kSealedWidth;
        for (probe.goTop(); !probe.eof() && !clear; probe.skip()) {
            clear = holdsClear(probe);
        }
    }
    // With nothing to widen or seal the key is not touched, so a missing key goes unreported here.
    if (!narrow && !clear) {
        return true;
    }
    d::CardFields cards(store->folder());
    try {
        engine::StoreTransaction writes(*store);
        // Widening comes first, because a sealed value needs the wider field. A failed seal leaves
        // the block before commit(), so the widening is undone too.
        if (narrow) {
            engine::FieldChange widen;
            widen.kind = engine::FieldChange::Kind::Alter;
            widen.name = std::string(d::Staff::ssn);
            widen.field = engine::charField(std::string(d::Staff::ssn), kSealedWidth);
            store->alterFields(d::Staff::kTable, {widen});
        }
        OpenTable staff(store, d::Staff::kTable);
        // Deleted records still hold their numbers in the table, so they are sealed as well.
        staff.setShowDeleted(true);
        for (staff.goTop(); !staff.eof(); staff.skip()) {
            if (holdsClear(staff)) {
                staff.replace(d::Staff::ssn, Value(cards.seal(staff.text(d::Staff::ssn))));
                staff.update();
            }
        }
        writes.commit();
    } catch (const d::SecretError&) {
        g.dialogs().ok(kSsnNotProtectedTitle, {kSsnNotProtected});
        return false;
    }
    return true;
}

void EditStaff(shell::Globals& g, const std::function<void()>& openForm) {
    if (!maySetSettings(g)) {
        g.dialogs().ok(kRestrictedTitle, {kRestricted});
        return;
    }
    engine::WorkAreas& areas = g.workAreas();
    const engine::SelectionGuard selection(areas);
    OpenTable* caller = areas.selected();
    const std::string order = caller ? caller->order() : std::string();
    const bool opened = shell::guarded(g, "EditStaff", [&] {
        if (!shell::folderHolds(g, g.datadir, d::Staff::kTable)) {
            shell::makeCatalogTable(g, g.datadir, d::Staff::kTable);
        }
        const std::shared_ptr<engine::Store> data = shell::folderStore(g, g.datadir);
        // The result is not used: without a key the window still opens, and StaffForm then takes
        // no typing in the number.
        sealStaffNumbers(g, *data);
        areas.use(data, d::Staff::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                  kStaffAlias);
    });
    if (!opened) {
        return;
    }
    // Closes Staff even when the form throws, and before the selection guard puts the caller's
    // work area back.
    struct CloseAfter {
        engine::WorkAreas& areas;
        ~CloseAfter() { areas.close(kStaffAlias); }
    } closeAfter{areas};
    openForm();
    if (caller && caller->order() != order) {
        caller->setOrder(order);
    }
}

// ---- StaffForm ----

StaffForm::StaffForm(shell::Globals& g) : m_globals(g) {
    activate();
    m_key.emplace(staff().store().folder());
    try {
        m_key->seal("0"); // a key that seals, or none: the number then takes no typing
    } catch (const d::SecretError&) {
        m_key.reset();
    }
    staff().goTop();
    // The company's setting, when there is one, replaces the flag of the member shown first;
    // members reached by stepping keep theirs, and addNext() gives it to new ones.
    if (const std::optional<bool> proper = companyProper(); proper && atMember()) {
        staff().replace(d::Staff::proper, Value(*proper));
    }
}

OpenTable& StaffForm::staff() const {
    return m_globals.workAreas().required(kStaffAlias, "Staff");
}

void StaffForm::activate() {
    m_globals.workAreas().select(kStaffAlias);
}

// There is no answer when the company table is closed, lacks the field or has no record; callers
// then leave the member's flag as it is.
std::optional<bool> StaffForm::companyProper() const {
    const OpenTable* company = m_globals.workAreas().find(d::CoCtrl::kAlias);
    if (!company || !company->fieldIndex(d::CoCtrl::mkproper) || company->eof()) {
        return std::nullopt;
    }
    return company->logical(d::CoCtrl::mkproper);
}

bool StaffForm::atMember() const {
    return !staff().eof();
}

std::string StaffForm::shown(std::string_view field) const {
    const OpenTable& table = staff();
    if (table.eof()) {
        return {};
    }
    if (sameField(field, d::Staff::creationdt)) {
        return platform::formatDate(table.date(d::Staff::creationdt));
    }
    if (sameField(field, d::Staff::ssn)) {
        const std::string whole = ssnWhole();
        // Up to four characters are starred entirely, since showing the last four would show the
        // whole. Nine characters give five stars and the last four.
        if (whole.size() <= 4) {
            return std::string(whole.size(), '*');
        }
        return std::string(whole.size() - 4, '*') + whole.substr(whole.size() - 4);
    }
    return std::string(engine::trimRight(table.text(field)));
}

std::string StaffForm::ssnWhole() const {
    if (!m_key || staff().eof()) {
        return {};
    }
    return m_key->open(staff().text(d::Staff::ssn)).value_or(std::string());
}

bool StaffForm::capitalize() const {
    return atMember() && staff().logical(d::Staff::proper);
}

std::string StaffForm::memo(std::string_view field) const {
    return atMember() ? staff().text(field) : std::string();
}

bool StaffForm::fieldLeft(std::string_view field, std::string_view typed) {
    OpenTable& table = staff();
    // True means the box may be left, not that something was stored: the employee number comes
    // from addNext(), and typing in it is dropped.
    if (table.eof() || sameField(field, d::Staff::empnum)) {
        return true;
    }
    if (sameField(field, d::Staff::creationdt)) {
        table.replace(d::Staff::creationdt, Value(platform::parseDate(typed)));
        return true;
    }
    std::string value(engine::trimRight(typed));
    if (sameField(field, d::Staff::ssn)) {
        if (!m_key) {
            return true;
        }
        // Stored before the clipping below is reached, since a sealed value cut short would be
        // damaged.
        table.replace(d::Staff::ssn, Value(m_key->seal(value)));
        return true;
    }
    if (sameField(field, d::Staff::staffcode)) {
        value = engine::upper(engine::trim(value));
        // An empty code is not compared, so several members may go without one.
        if (!value.empty()) {
            OpenTable others(table.storePtr(), d::Staff::kTable, engine::UseMode::ReadOnly);
            for (others.goTop(); !others.eof(); others.skip()) {
                // The member's own record is left out; otherwise leaving an unchanged code would
                // be refused.
                if (others.recno() != table.recno() &&
                    engine::upper(engine::trim(others.text(d::Staff::staffcode))) == value) {
                    m_globals.dialogs().ok(kStaffCodeTakenTitle, {kStaffCodeTaken});
                    return false;
                }
            }
        }
    } else if (sameField(field, d::Staff::dear) ||
               ((sameField(field, d::Staff::firstname) || sameField(field, d::Staff::lastname)) &&
                capitalize())) {
        // dear is cased whatever the flag says; first and last names only when the member's flag
        // is on.
        value = properCased(value);
    } else if (sameField(field, d::Staff::state)) {
        value = engine::upper(value);
    }
    const auto width = static_cast<std::size_t>(table.field(field).width);
    table.replace(field, Value(value.substr(0, width)));
    return true;
}

void StaffForm::capitalizeClicked(bool checked) {
    if (atMember()) {
        staff().replace(d::Staff::proper, Value(checked));
    }
}

void StaffForm::memoLeft(std::string_view field, std::string_view typed) {
    if (atMember()) {
        staff().replace(field, Value(std::string(typed)));
    }
}

void StaffForm::previous() {
    // fieldLeft() changes the row without writing it, so it is written before the table moves.
    staff().update();
    stepWithin(staff(), -1);
}

void StaffForm::next() {
    staff().update();
    stepWithin(staff(), 1);
}

void StaffForm::addNext() {
    OpenTable& table = staff();
    table.update();
    table.setOrder("");
    engine::StoreTransaction numbering(table.store());
    table.appendBlank();
    // The blank record is written first and numbered after; its own number reads as 0, so
    // nextEmployeeNumber() steps back past it to an earlier member.
    table.update();
    const std::int64_t added = table.recno();
    table.replace({{d::Staff::empnum, Value(nextEmployeeNumber(table))},
                   {d::Staff::creationdt, Value(m_globals.clock().today())}});
    if (const std::optional<bool> proper = companyProper()) {
        table.replace(d::Staff::proper, Value(*proper));
    }
    table.update();
    numbering.commit();
    table.go(added);
}

void StaffForm::done() {
    // An empty table has no member to write.
    if (atMember()) {
        staff().update();
    }
}

} // namespace zentu::settings
