/*
 * Edits inventory records in place for a window that shows the current record of the inventory
 * table. Entering a field remembers its value; leaving it turns the typed text into a typed value,
 * applies that field's rule and stores it through one common write, after which a refresh rebuilds
 * the view state where the display depends on it. Pickers and linked windows hand their answers
 * back through shared globals such as gvLkupVal and selectedrn, which are therefore reset before
 * each call. New records are appended first and given their number afterwards, so an abandoned
 * addition has to delete its record again.
 */
#include "records/invt_edit.h"
#include "records/invt_trk.h"

#include "availability/reset_avail.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/inventory.h"
#include "data/passwords.h"
#include "data/purchasing.h"
#include "engine/store.h"
#include "engine/text.h"
#include "items/company_settings.h"
#include "shell/error_handler.h"
#include "ui/window_registry.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zentu::records {

using engine::OpenTable;
using engine::SeekMode;
using engine::Value;
namespace Invt = data::Invt;
namespace ItemUId = data::ItemUId;
namespace Kit = data::Kit;
namespace InvtCat = data::InvtCat;

namespace {

constexpr const char* kWarnQuestion = "Confirm value is okay.";
constexpr const char* kOverLimit = "Amount is over warning limit.";
// The convention behind this text is in leaveChecked: a typed 0 keeps the user in the field, while
// a negative entry such as -1 is stored as 0 and lets them leave.
constexpr const char* kZeroRule =
    "Set the correct value or enter a negative value to have it set to zero.";
constexpr const char* kExistsTitle = "Cannot add!  Item/Entry exists in file.";
constexpr const char* kAnotherNumber = "Do you want to enter another item number.";

// Only text is put in upper case, so part has to be passed in capitals. With "RENT" both "Rent"
// and "Rental order" match, because the part may stand anywhere.
bool holds(std::string_view text, std::string_view part) {
    return engine::upper(text).find(part) != std::string::npos;
}

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

bool isUpperCaseField(std::string_view field) {
    // Built once, on the first call, since the five time unit names come from a function and
    // cannot be written as plain constants.
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> f = {std::string(Invt::part_numbr), std::string(Invt::salescat),
                                      std::string(Invt::sizecat),    std::string(Invt::misccat),
                                      std::string(Invt::pricecat),   std::string(Invt::taxable)};
        for (int n = 1; n <= 5; ++n)
            f.push_back(Invt::timeunit(n));
        return f;
    }();
    for (const std::string& f : fields)
        if (engine::sameInAnyCase(f, field))
            return true;
    return false;
}

// MM/DD/YYYY; anything else is the empty date.
engine::Date typedDate(const std::string& typed) {
    int month = 0;
    int day = 0;
    int year = 0;
    // sscanf has to fill all three numbers before the calendar check runs. "3/7/2024" is accepted
    // without leading zeros, while "2/30/2024" fills all three and is then refused by isValidYmd,
    // which gives the empty date.
    if (std::sscanf(trimmed(typed).c_str(), "%d/%d/%d", &month, &day, &year) == 3 &&
        engine::Date::isValidYmd(year, month, day))
        return engine::Date::fromYmd(year, month, day);
    return {};
}

// Read from the full-width field: the text line "X" is "X" and blanks.
bool isTextLine(const OpenTable& invt) {
    // The number must not be trimmed here: a trimmed "X" has one character and would fail the size
    // test. "XL100" is no text line because its second character is not a blank.
    const std::string number = invt.text(Invt::part_numbr);
    return number.size() >= 2 && engine::upper(number.substr(0, 2)) == "X ";
}

} // namespace

// Gives the text an edit box shows for a field, in the form typedValue reads back. A numeric field
// with two decimals holding 12.5 gives "12.50", a date gives MM/DD/YYYY and an empty date gives an
// empty string, which typedDate turns into the empty date again.
std::string shownValue(const OpenTable& items, std::string_view field) {
    const engine::FieldDef& def = items.field(field);
    switch (def.type) {
    case engine::FieldType::Numeric:
    case engine::FieldType::Integer:
    case engine::FieldType::Currency: {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", def.decimals, items.number(field));
        return text;
    }
    case engine::FieldType::Date: {
        const engine::Date date = items.date(field);
        if (date.isEmpty())
            return {};
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(), date.year());
        return text;
    }
    case engine::FieldType::Logical:
        return items.logical(field) ? "1" : "0";
    default:
        return std::string(engine::trimRight(items.text(field)));
    }
}

// Reads the leading number and ignores what follows, so "12 pcs" gives 12. When strtod consumes
// nothing, as for "abc" or a blank box, end still points at the start and the result is 0; callers
// cannot tell that from a typed zero.
double typedNumber(const std::string& typed) {
    const std::string text = trimmed(typed);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0 : value;
}

// The field's type in the table decides the conversion, so the stored value matches the column.
// Memo text is kept as typed; other text is put in upper case only for the fields that
// isUpperCaseField lists.
Value typedValue(const OpenTable& invt, std::string_view field, const std::string& typed) {
    switch (invt.field(field).type) {
    case engine::FieldType::Numeric:
    case engine::FieldType::Integer:
    case engine::FieldType::Currency:
        return Value(typedNumber(typed));
    case engine::FieldType::Date:
        return Value(typedDate(typed));
    case engine::FieldType::Memo:
        return Value(typed);
    default:
        return Value(isUpperCaseField(field) ? engine::upper(typed) : typed);
    }
}

bool mayEditInventory(shell::Globals& g) {
    // The rights are compared by their beginning, so text after MASTER or ADMIN makes no
    // difference.
    if (shell::startsWith(g.gvUserRights, "MASTER") || shell::startsWith(g.gvUserRights, "ADMIN"))
        return true;
    g.dialogs().ok("Access to this procedure has been restrictied.",
                   {"you must have Master or Administrative rights to edit this data."});
    return false;
}

void EditInventory(shell::Globals& g, const std::function<void()>& openWindow) {
    if (!mayEditInventory(g))
        return;
    // The selection and the caller's order are recorded before the window opens, because InvtEdit
    // selects the inventory table and its refresh changes that table's order. A caller already
    // working on inventory would otherwise come back to a different sequence.
    engine::SelectionGuard selection(g.workAreas());
    const OpenTable* caller = g.workAreas().selected();
    const std::string callerAlias = caller ? caller->alias() : std::string();
    const std::string callerOrder = caller ? caller->order() : std::string();
    // Clears the search text that openOnSearchText uses to hand an item number to a linked window,
    // so the session does not begin with one from earlier use.
    if (OpenTable* misc = g.workAreas().find("miscdata")) {
        misc->replace(data::MiscData::search15c, Value(std::string()));
        misc->update();
    }
    openWindow();
    // The caller's table is looked up again by alias instead of through the earlier pointer, so
    // nothing is touched if it is no longer open once the window returns.
    if (OpenTable* back = callerAlias.empty() ? nullptr : g.workAreas().find(callerAlias))
        back->setOrder(callerOrder);
}

const std::vector<std::string>& InvtEdit::SalesCats() {
    static const std::vector<std::string> list = {"RENT", "SALE"};
    return list;
}

InvtEdit::InvtEdit(shell::Globals& g, InvtEditServices services)
    : m_g(g), m_services(std::move(services)) {
    OpenTable& items = invt();
    m_g.workAreas().select(Invt::kTable);
    // A description field is chosen once for the life of the window. An OEType such as "Rental"
    // contains RENT and takes desc; one with none of the three words takes desc27_1.
    m_descField = holds(m_g.OEType, "RENT") || holds(m_g.OEType, "STORE") ||
                          holds(m_g.OEType, "SERVICE")
                      ? std::string(Invt::desc)
                      : std::string(Invt::desc27_1);
    m_availabilityButtons = holds(m_g.OEType, "RENTAL") && shell::startsWith(m_g.gvStartMode, "RENT");
    // The taxsw column may be absent from the table. The flag keeps refresh from reading it where
    // it does not exist.
    m_taxCheckBox = items.fieldIndex(Invt::taxsw).has_value();
    m_categories = items::companyFlag(m_g, data::CoCtrl::invtcats);
    m_vendor = area(data::Vendor::kTable) != nullptr;
    refresh();
}

OpenTable& InvtEdit::invt() const {
    // The table is looked up on each call and not kept as a member, since removeDeleted takes the
    // tables exclusively and releases them again. Code that runs after such a step should call
    // invt() anew.
    return m_g.workAreas().required(Invt::kTable, "InvtEdit");
}

OpenTable* InvtEdit::area(std::string_view alias) const {
    // Returns null when no area has that alias. Callers treat the vendor, kit, unit id, category
    // and site tables as optional and must test the result.
    return m_g.workAreas().find(alias);
}

std::string InvtEdit::itemNumber() const {
    return std::string(engine::trimRight(invt().text(Invt::part_numbr)));
}

bool InvtEdit::isRental() const {
    return trimmed(invt().text(Invt::salescat)) == "RENT";
}

// Past the last record no item is shown, so there is nothing to write to. A box left as the
// record holds it writes nothing: a posting elsewhere may have moved the stock since it was
// shown. A running figure is moved by what the user changed in it, added under the record's
// lock to the figure as it stands then, so that another workstation's change meanwhile stays.
void InvtEdit::write(std::string_view field, const Value& value) {
    OpenTable& items = invt();
    if (items.eof() || data::holdsValue(items, field, value))
        return;
    const bool running = engine::sameInAnyCase(field, Invt::on_hand) ||
                         engine::sameInAnyCase(field, Invt::on_order) ||
                         engine::sameInAnyCase(field, Invt::committed) ||
                         engine::sameInAnyCase(field, Invt::dedicated);
    if (!running) {
        items.replace(field, value);
        return;
    }
    const std::string name(field);
    // The change is worked out before the lock, against the value the user was looking at. With 10
    // shown and 12 typed it is +2; if the locked record now holds 7, the result is 9 and not 12.
    const double change = value.number() - items.number(field);
    items.replaceLocked([&](const OpenTable& record) {
        return engine::RecordValues{{name, Value(record.number(name) + change)}};
    });
}

void InvtEdit::note(const std::string& text) {
    m_g.dialogs().wait({text, std::chrono::milliseconds(0), false, true});
}

// ---- Refresh ----------------------------------------------------------------------------------

void InvtEdit::refresh() {
    OpenTable& items = invt();
    // The order is set again on each refresh, so a method that switched it for a seek or a scan
    // need not put it back, provided it ends in refresh. Changing m_byDescription alone has no
    // effect until then.
    items.setOrder(m_byDescription ? "desc" : "itemnum");
    InvtEditView& v = m_view;
    v.byDescription = m_byDescription;
    // The view object is reused from item to item, so both totals start from zero before the
    // twelve months are added.
    v.currentYear = 0;
    v.lastYear = 0;
    for (int n = 1; n <= 12; ++n) {
        v.currentYear += items.number(Invt::month(n));
        v.lastYear += items.number(Invt::pymonth(n));
    }
    v.undeleteShown = items.isDeleted();
    // If a record has both flags set, snrequired wins. With neither set, ids are optional, which
    // is how chooseSn stores that choice.
    v.sn = items.logical(Invt::snrequired) ? SnChoice::Required
           : items.logical(Invt::nosns)    ? SnChoice::None
                                           : SnChoice::Optional;
    v.timeUnitsShown = items.logical(Invt::tmupricing);
    const std::string salescat = trimmed(items.text(Invt::salescat));
    // A category other than SALE or RENT, such as a blank one on a new record, leaves
    // committedShown as it was for the previous item.
    if (salescat == "SALE")
        v.committedShown = true;
    else if (salescat == "RENT")
        v.committedShown = false;
    const std::string showOn = engine::upper(items.text(Invt::shoitmmsg));
    v.invoiceTicked = showOn == "I" || showOn == "B";
    v.screenTicked = showOn == "S" || showOn == "B";
    if (items::companyFlag(m_g, data::CoCtrl::lockonhand)) {
        const bool rental = salescat == "RENT";
        // While on hand is locked, a rental item's box opens only during an addition, when
        // enterField has set m_onHandForced. Sale items keep the box and also get Add Qty.
        v.onHandEnabled = !rental || m_onHandForced;
        v.addQtyShown = !rental;
    }
    const bool rental = salescat == "RENT";
    v.physicalCountShown = !rental;
    v.priceIfSoldShown = rental;
    v.damageWaiverShown = rental;
    v.locationShown = rental && area(data::SiteInfo::kTable) != nullptr;
    v.locationCaption = m_g.gvMasterLoc ? "Delete from inventory in this location only."
                                        : "Inventory available in store only.";
    v.overbookingShown = m_g.gvMultiSite;
    v.itemEnabled = m_itemEnabled;
    v.committedEditable = m_committedUnlocked;
    // Refresh can write to the record: a taxable letter of Y with an unticked taxsw sets the
    // switch. The end-of-file test comes first because there is no record to read or write there.
    if (m_taxCheckBox && !items.eof() && !items.logical(Invt::taxsw) &&
        engine::upper(trimmed(items.text(Invt::taxable))) == "Y")
        write(Invt::taxsw, Value(true));
}

// ---- Fields -----------------------------------------------------------------------------------

void InvtEdit::enterField(std::string_view field) {
    m_focus.clear();
    if (engine::sameInAnyCase(field, Invt::part_numbr)) {
        // The remembered number tells leaveItemNumber later whether the record was still blank
        // when the user came in, which decides if an abandoned entry deletes it.
        m_remembered = Value(invt().text(Invt::part_numbr));
        // Both flags are needed, and typeNumber sets both. When the box is entered outside an
        // addition the number is locked again, so leaveItemNumber then returns without changing
        // anything.
        if (m_g.gvInvtAddInProgress && m_itemEnabled) {
            m_onHandForced = true;
            m_byDescription = false;
            note(kResetting);
            refresh();
        } else {
            m_itemEnabled = false;
            refresh();
        }
        return;
    }
    // leaveChecked and leaveCleanUp restore this value when an entry is refused, so enterField has
    // to run for the same field before leaveField does.
    m_remembered = invt().value(field);
    m_g.gvGotFocusValue = m_remembered;
}

bool InvtEdit::leaveField(std::string_view field, const std::string& typed) {
    // Returning true lets the user leave the field and false keeps them in it. Past the last
    // record there is nothing to check, so leaving is allowed.
    if (invt().eof())
        return true;
    const double number = typedNumber(typed);
    if (engine::sameInAnyCase(field, Invt::part_numbr))
        return leaveItemNumber(typed);
    if (engine::sameInAnyCase(field, Invt::on_hand))
        return leaveChecked(Invt::on_hand, number, "On Hand amount is over warning limit.",
                            "On Hand Value cannot be left as zero.");
    if (engine::sameInAnyCase(field, Invt::price))
        return leaveChecked(Invt::price, number, kOverLimit, "Price cannot be left as zero.");
    if (engine::sameInAnyCase(field, Invt::cost))
        return leaveChecked(Invt::cost, number, kOverLimit, "Cost cannot be left as zero.");
    if (engine::sameInAnyCase(field, Invt::on_order)) {
        // The null zero title switches off the zero rule, so a negative amount gets through
        // leaveChecked and is raised to zero just below. A typed -4 ends as 0 on order.
        if (!leaveChecked(Invt::on_order, number, kOverLimit, nullptr))
            return false;
        // Only Add Qty takes on order below zero.
        if (invt().number(Invt::on_order) < 0)
            write(Invt::on_order, Value(0.0));
        return true;
    }
    if (engine::sameInAnyCase(field, Invt::committed)) {
        // Without the password the typed figure is dropped and the user may still leave. Once
        // unlocked, a negative entry is stored as 0.
        if (m_committedUnlocked)
            write(Invt::committed, Value(number < 0 ? 0.0 : number));
        return true;
    }
    if (engine::sameInAnyCase(field, Invt::cleanuphrs))
        return leaveCleanUp(number);
    if (engine::sameInAnyCase(field, Invt::salescat))
        return leaveSalesCat(typed);
    if (engine::sameInAnyCase(field, Invt::vendor_cd1))
        return leaveVendor(typed);

    write(field, typedValue(invt(), field, typed));
    return true;
}

// The warning limit, then, for a sale item while on hand is locked, the zero rule.
bool InvtEdit::leaveChecked(std::string_view field, double typed, const char* overTitle,
                            const char* zeroTitle) {
    const double remembered = m_remembered.number();
    const double limit = m_g.gvMaxOnHandAmt;
    // A limit of zero or less turns the warning off, and an unchanged value is not questioned
    // again. With a limit of 500 and 100 remembered, typing 600 asks: Yes stores 600 and leaves,
    // any other answer puts 100 back and stays.
    if (limit > 0 && typed != remembered && typed > limit) {
        const platform::Answer answer =
            m_g.dialogs().ask(overTitle, {kWarnQuestion}, platform::Buttons::YesNo, 2);
        if (answer == platform::Answer::Yes) {
            write(field, Value(typed));
            return true;
        }
        write(field, Value(remembered));
        return false;
    }
    // A confirmed amount has already returned above; being over a positive limit, it could not be
    // zero or negative anyway. Rental items, and all items while on hand is not locked, skip this
    // rule and store what was typed.
    if (zeroTitle && items::companyFlag(m_g, data::CoCtrl::lockonhand) && !isRental()) {
        if (typed < 0) {
            write(field, Value(0.0));
            return true;
        }
        if (typed == 0) {
            write(field, Value(0.0));
            m_g.dialogs().ok(zeroTitle, {kZeroRule});
            return false;
        }
    }
    write(field, Value(typed));
    return true;
}

// While a transfer day is in use, hours whose remainder after whole days is 2 to 7 stand for a
// booking extended to the transfer day: an item of its own cannot have them.
bool InvtEdit::leaveCleanUp(double typed) {
    // For 26 the remainder is 2 and for 55 it is 7, so both are refused. 32 leaves 8 and passes,
    // 26.5 leaves 2.5 and passes as it is not whole, and plain 2 to 7 pass because the total is
    // below 26.
    const double r = std::fmod(typed, 24.0);
    if (m_g.gvXferDow != -1 && typed >= 26 && r >= 2 && r <= 7 && r == std::floor(r)) {
        m_g.dialogs().ok("Clean-up hours not accepted.",
                         {"While a transfer day is in use, clean-up hours of 26 to 31, 50 to 55 "
                          "and so on cannot be used."});
        write(Invt::cleanuphrs, m_remembered);
        return false;
    }
    write(Invt::cleanuphrs, Value(typed));
    return true;
}

void InvtEdit::salesCatList() {
    shell::PickList list(m_g);
    list.caption = "Select A Sales Cat.";
    list.setRows(SalesCats());
    if (!list.rows().empty())
        list.highlight(0);
    // Cleared first, so an empty value afterwards means that nothing was picked and the record
    // keeps its category.
    m_g.gvLkupVal.clear();
    if (m_services.runPickList)
        m_services.runPickList(list);
    if (!m_g.gvLkupVal.empty()) {
        // Takes the text before the first comma. Without a comma, find gives npos and substr
        // returns the whole choice.
        const std::string choice = m_g.gvLkupVal.substr(0, m_g.gvLkupVal.find(','));
        write(Invt::salescat, Value(trimmed(choice)));
    }
}

bool InvtEdit::leaveSalesCat(const std::string& typed) {
    // The entry is written before it is checked, and the check reads the record back. That way the
    // same test also covers a choice made in the list; if the user picks nothing there, the
    // invalid text stays in the record and the result is false.
    write(Invt::salescat, Value(engine::upper(trimmed(typed))));
    auto valid = [this] {
        const std::string cat = trimmed(invt().text(Invt::salescat));
        return cat == "RENT" || cat == "SALE";
    };
    if (!valid())
        salesCatList();
    m_g.dialogs().removeNote();
    refresh();
    return valid();
}

void InvtEdit::timeUnitList(int n) {
    m_g.gvLkupVal.clear();
    if (m_services.lkupTmU)
        m_services.lkupTmU();
    // The unit goes into the nth time unit field in upper case, as typedValue would store it if it
    // were typed. An empty lookup result leaves the unit unchanged.
    if (!m_g.gvLkupVal.empty())
        write(Invt::timeunit(n), Value(engine::upper(trimmed(m_g.gvLkupVal))));
}

// ---- Quantities -------------------------------------------------------------------------------

bool InvtEdit::leaveAddQty(const std::string& typed) {
    m_addQty = typed;
    // Fractions are cut toward zero, so 2.9 adds 2 and -2.9 takes away 2. The limit is tested
    // against on hand as shown, before the lock; refusing the warning leaves the record untouched
    // and the typed text in m_addQty.
    const double n = std::trunc(typedNumber(typed));
    OpenTable& items = invt();
    const double limit = m_g.gvMaxOnHandAmt;
    if (limit > 0 && n != 0 && items.number(Invt::on_hand) + n > limit) {
        if (m_g.dialogs().ask("On Hand amount will be over warning limit.", {kWarnQuestion},
                              platform::Buttons::YesNo, 1) != platform::Answer::Yes)
            return false;
    }
    if (n != 0) {
        // From the record as it stands under its lock: another workstation may have received
        // stock since it was shown.
        items.replaceLocked([n](const OpenTable& record) {
            return engine::RecordValues{
                {std::string(Invt::on_hand), Value(record.number(Invt::on_hand) + n)},
                {std::string(Invt::on_order), Value(record.number(Invt::on_order) - n)}};
        });
        // Reset once posted, so that leaving the box again does not add the same quantity a second
        // time.
        m_addQty = "0";
    }
    return true;
}

// A blank entry is ignored without being compared. After a match the committed figure stays
// editable for the rest of this window's life, across moves to other items.
void InvtEdit::leavePassword(std::string_view typed) {
    if (engine::trim(typed).empty())
        return;
    const OpenTable* company = area(data::CoCtrl::kAlias);
    if (company && data::companyPasswordMatches(company->text(data::CoCtrl::pswd1), typed)) {
        m_committedUnlocked = true;
        refresh();
    }
}

// ---- Options ----------------------------------------------------------------------------------

void InvtEdit::chooseSn(SnChoice choice) {
    OpenTable& items = invt();
    const std::string number = itemNumber();
    // Required stores true and false, None stores false and true, and Optional stores false in
    // both. The flags are written before any question about existing ids, so answering No below
    // keeps the ids but the choice still stands.
    write(Invt::snrequired, Value(choice == SnChoice::Required));
    write(Invt::nosns, Value(choice == SnChoice::None));
    OpenTable* ids = area(ItemUId::kTable);
    // An item that may have ids gets at least one: if no id record exists for its number, "#1" is
    // added. A blank number is skipped, since there is no item to attach an id to.
    if (choice != SnChoice::None) {
        if (ids && !engine::isBlank(number)) {
            ids->setOrder("item");
            if (!ids->seek(Value(engine::upper(number)), SeekMode::Exact)) {
                ids->append({{std::string(ItemUId::part_numbr), Value(number)},
                             {std::string(ItemUId::unitid), Value("#1")}});
                ids->update();
            }
        }
        refresh();
        return;
    }
    std::vector<std::int64_t> rows;
    if (ids && !engine::isBlank(number)) {
        ids->setOrder("item");
        // The seek finds the first record of this number and the loop runs while the number stays
        // the same, which works because the order is by item. Record numbers are gathered before
        // anything is deleted, so the walk is not disturbed and the question can give the count.
        if (ids->seek(Value(engine::upper(number)), SeekMode::Exact))
            for (; !ids->eof() && engine::upper(engine::trimRight(ids->text(ItemUId::part_numbr))) ==
                                     engine::upper(number);
                 ids->skip())
                rows.push_back(ids->recno());
    }
    if (rows.empty()) {
        m_g.dialogs().ok("", {"No SN/IDs to delete"});
    } else if (m_g.dialogs().ask(std::to_string(rows.size()) + " SN/IDs exist for item: " +
                                     trimmed(number) + ".",
                                 {"Do you want to remove any and all existing SN/IDs for this "
                                  "item?"}) == platform::Answer::Yes) {
        // Pending changes to the item are written before the transaction opens, so the id clean-up
        // starts with the new flags already stored.
        items.update();
        engine::StoreTransaction transaction(ids->store());
        for (std::int64_t row : rows) {
            ids->go(row);
            ids->deleteRecord();
        }
        // The list is taken before the numbers are blanked, because changing part_numbr moves a
        // record within the item order and a live walk could skip some. The number is blanked on
        // every deleted record in the list, including those of other items.
        const std::vector<std::int64_t> all = ids->recordNumbersInOrder();
        for (std::int64_t row : all) {
            ids->go(row);
            if (ids->isDeleted())
                ids->replace(ItemUId::part_numbr, Value(std::string()));
        }
        ids->update();
        transaction.commit();
    }
    refresh();
}

void InvtEdit::setNotDepletable(bool ticked) {
    if (ticked &&
        m_g.dialogs().ask("Warning!",
                          {"Respond yes and this item will not be reserved.",
                           "No matter how many you rent it will appear there are always more "
                           "available.",
                           "Are you sure you want to make this item not depletable?"}) !=
            platform::Answer::Yes)
        ticked = false;
    write(Invt::nodeplete, Value(ticked));
}

void InvtEdit::setKit(bool ticked) {
    write(Invt::kit, Value(ticked));
}

// The kit record is made on leaving the box, not on ticking it, so a tick undone at once creates
// nothing. Unticking later does not remove a kit record that already exists.
void InvtEdit::leaveKit() {
    if (!invt().logical(Invt::kit))
        return;
    const std::string number = itemNumber();
    // Without a number or a kit table there can be no kit record, so the tick is taken back to
    // keep the flag from pointing at nothing.
    if (engine::isBlank(number)) {
        note("Cannot make kit for empty part number is empty.");
        write(Invt::kit, Value(false));
        return;
    }
    OpenTable* kits = area(Kit::kTable);
    if (!kits) {
        m_g.dialogs().ok("Cannot create a new kit.", {"Kit file is missing."});
        write(Invt::kit, Value(false));
        return;
    }
    kits->setOrder("kit");
    if (!kits->seek(Value(engine::upper(number)), SeekMode::Exact)) {
        kits->append({{std::string(Kit::kit), Value(number)},
                      {std::string(Kit::kitdesc), Value(invt().text(Invt::desc))}});
        kits->update();
    }
    kits->setOrder("kit");
}

// The switch and the letter have to change together: refresh ticks taxsw whenever the letter is Y,
// so clearing the switch alone would be undone at the next refresh.
void InvtEdit::setTaxable(bool ticked) {
    write(Invt::taxsw, Value(ticked));
    write(Invt::taxable, Value(ticked ? "Y" : "N"));
}

void InvtEdit::setShowOn(bool invoice, bool screen) {
    write(Invt::shoitmmsg, Value(invoice && screen ? "B"
                                 : invoice         ? "I"
                                 : screen          ? "S"
                                                   : " "));
    refresh();
}

void InvtEdit::setFlag(std::string_view field, bool ticked) {
    write(field, Value(ticked));
    // Among the flags set through here, time unit pricing decides whether the time units are
    // shown, so the view is rebuilt for it.
    if (engine::sameInAnyCase(field, Invt::tmupricing))
        refresh();
}

void InvtEdit::setByDescription(bool byDescription) {
    m_byDescription = byDescription;
    refresh();
}

// ---- Vendor -----------------------------------------------------------------------------------

void InvtEdit::enterVendor() {
    // Starts the field without a letter, so a search opened by right click is not given one left
    // over from another use.
    m_g.gvKeyIn.clear();
}

void InvtEdit::vendorKey(char key) {
    // The cast is needed because isalpha has undefined behaviour for negative values, which a
    // plain char can hold for accented letters.
    if (!std::isalpha(static_cast<unsigned char>(key)))
        return;
    m_g.gvKeyIn = std::string(1, key);
    vendorSearch();
}

void InvtEdit::vendorRightClick() {
    if (!area(data::Vendor::kTable)) {
        m_g.dialogs().ok("Call for setup assistance.",
                         {"Cannot set vendor code without Vendor file."});
        return;
    }
    vendorSearch();
}

void InvtEdit::vendorSearch() {
    // The value is set above zero before the picker opens; zero or less afterwards means no
    // choice. The result is read as soon as openByName returns. No choice stores an empty code,
    // replacing the one the item had.
    m_g.selectedrn = 2;
    openByName("VendPk");
    OpenTable* vendors = area(data::Vendor::kTable);
    const bool chosen = vendors && m_g.selectedrn > 0 && !vendors->eof();
    write(Invt::vendor_cd1,
          Value(chosen ? vendors->text(data::Vendor::acctnum) : std::string()));
}

bool InvtEdit::leaveVendor(const std::string& typed) {
    // A code is handled as a number padded to six digits, so typing 42 looks for "000042". An
    // entry worth zero, such as a blank box, clears the code to six blanks without a search.
    const long long n = engine::numberValue(typed);
    if (n == 0) {
        write(Invt::vendor_cd1, Value(std::string(6, ' ')));
        return true;
    }
    char code[16];
    std::snprintf(code, sizeof code, "%06lld", n);
    OpenTable* vendors = area(data::Vendor::kTable);
    bool found = false;
    if (vendors) {
        vendors->setOrder("acctnum");
        found = vendors->seek(Value(std::string(code)), SeekMode::Exact);
    }
    if (found) {
        write(Invt::vendor_cd1, Value(std::string(code)));
        m_g.dialogs().note("Vendor set to: " + trimmed(vendors->text(data::Vendor::company)),
                           std::chrono::seconds(3));
    } else {
        // An unknown vendor also clears the code, so the item does not keep a number that has no
        // vendor record. The user is told but may leave the field.
        write(Invt::vendor_cd1, Value(std::string()));
        m_g.dialogs().note("Vendor not found.", std::chrono::seconds(3));
    }
    return true;
}

// ---- Moving -----------------------------------------------------------------------------------

void InvtEdit::previous() {
    OpenTable& items = invt();
    // Stepping back from the first record sets the beginning-of-file state, so goTop puts the
    // table on a real record again.
    if (!items.bof()) {
        items.skip(-1);
        if (items.bof())
            items.goTop();
    }
    refresh();
}

void InvtEdit::next() {
    OpenTable& items = invt();
    if (!items.eof()) {
        // The position is kept because stepping on from the last record leaves the table past the
        // end, where no item is shown. Going back to it makes Next stay on the last item.
        const std::int64_t here = items.recno();
        items.skip(1);
        if (items.eof())
            items.go(here);
    }
    refresh();
}

void InvtEdit::findItem() {
    // The current item is written before the search moves the table to another record.
    invt().update();
    m_g.selectedrn = 2;
    if (m_services.findItem)
        m_services.findItem();
    refresh();
}

void InvtEdit::done() {
    // Past the end there is no record to write, but the window still closes.
    if (!invt().eof())
        invt().update();
    m_closed = true;
}

// ---- Adding -----------------------------------------------------------------------------------

// The new record: written at once, so that its place is claimed, with this location's store
// code, and without unit ids when the company keeps none.
void InvtEdit::appendNewItem() {
    OpenTable& items = invt();
    if (!items.eof())
        items.update();
    items.appendBlank();
    // The store code is filled in only where the table has that column. This location's own code
    // comes first and the company's setting is used when it is empty.
    if (items.fieldIndex(Invt::storecd))
        items.replace(Invt::storecd, Value(m_g.gvStoreCd.empty()
                                               ? items::companyText(m_g, data::CoCtrl::storecd)
                                               : m_g.gvStoreCd));
    if (!items::companyFlag(m_g, data::CoCtrl::itemuids))
        items.replace(Invt::nosns, Value(true));
    items.update();
}

// The user types the new record's number, after `prefix` when there is one.
void InvtEdit::typeNumber(const std::string& prefix) {
    m_prefix = prefix;
    // These two flags have to be set before the focus moves to the number, because enterField
    // locks the box again unless both are true. The focus is requested after the refresh.
    m_g.gvInvtAddInProgress = true;
    m_itemEnabled = true;
    refresh();
    m_focus = Invt::part_numbr;
}

void InvtEdit::addNewItem() {
    OpenTable& items = invt();
    OpenTable* categories = m_categories ? area(InvtCat::kTable) : nullptr;
    if (!m_categories) {
        appendNewItem();
        typeNumber("");
        return;
    }

    // The category, or none.
    const std::string order = items.order();
    m_g.gvLkupVal.clear();
    if (categories) {
        categories->setOrder("shortdesc");
        shell::PickList list(m_g);
        list.setRows(*categories, InvtCat::sdprefix);
        if (m_services.runPickList)
            m_services.runPickList(list);
    }
    const std::string chosen = trimmed(m_g.gvLkupVal);
    // The question comes before appendNewItem, so abandoning at this point leaves no blank record
    // to remove. Any answer but Yes goes on to a number typed by hand.
    if (chosen.empty() &&
        m_g.dialogs().ask("What would you like to do?",
                          {"You can continue to enter a new item number by selecting NO.",
                           "Do you want to abandon adding a new item?"}) == platform::Answer::Yes)
        return;

    appendNewItem();
    if (chosen.empty()) {
        items.setOrder(order);
        typeNumber("");
        return;
    }
    // The last comma separates the abbreviation, since the description may hold commas itself:
    // "Chairs, Folding,cf" gives "Chairs, Folding" and "CF". Without a comma the whole text is the
    // category and the abbreviation is empty.
    const std::size_t comma = chosen.rfind(',');
    write(Invt::category, Value(trimmed(chosen.substr(0, comma))));
    write(Invt::abbrcat, Value(comma == std::string::npos
                                   ? std::string()
                                   : engine::upper(trimmed(chosen.substr(comma + 1)))));
    items.update();
    items.setOrder("itemnum");
    numberFromCategory();
}

// The scan and ItmNumOp, as often as a chosen number was taken meanwhile and the user wants
// another.
void InvtEdit::numberFromCategory() {
    OpenTable& items = invt();
    // The table is present here, as a non-empty choice can only come from its pick list. The
    // prefix, separator and range are read from its current record, so nothing may move that table
    // between the choice and this call.
    const OpenTable& category = *area(InvtCat::kTable);
    // The scan and the dialog may leave the table on another record. Going back to this number
    // first keeps the writes below on the new item.
    const std::int64_t self = items.recno();
    for (;;) {
        const CategoryNumbering numbering =
            scanCategory(items, category.text(InvtCat::prefix), category.text(InvtCat::separator),
                         category.number(InvtCat::loval), category.number(InvtCat::hival));
        ItmNumOp dialog(m_g, numbering);
        if (m_services.runItmNumOp)
            m_services.runItmNumOp(dialog);
        const std::int64_t answer = m_g.selectedrn;
        items.go(self);
        // No number was chosen, so the bare prefix is stored and the user completes it by hand in
        // the item number box.
        if (answer <= 0) {
            write(Invt::part_numbr, Value(numbering.prefix));
            items.update();
            typeNumber(numbering.prefix);
            return;
        }
        m_byDescription = false;
        note(kResetting);
        items.setOrder("itemnum");
        // The number can be taken between the scan and this claim, so the claim decides. If it is
        // taken and the user wants another, the loop scans again and sees the number now in use.
        if (claimItemNumber(items, numbering.number(answer)) == NumberClaim::Written) {
            refresh();
            m_focus = Invt::salescat;
            return;
        }
        if (m_g.dialogs().ask(kExistsTitle, {kAnotherNumber}) != platform::Answer::Yes) {
            // The record was appended before a number was chosen, so giving up has to delete it.
            items.deleteRecord();
            items.update();
            refresh();
            return;
        }
    }
}

bool InvtEdit::leaveItemNumber(const std::string& typed) {
    OpenTable& items = invt();
    if (!m_itemEnabled)
        return true;
    const std::string number = engine::upper(trimmed(typed));
    // A number that was blank on entry marks a record still without an identity. Only such a
    // record is deleted when the user gives up; one that already had a number stays.
    const bool rememberedBlank = engine::isBlank(m_remembered.text());
    if (number.empty()) {
        if (rememberedBlank &&
            m_g.dialogs().ask("Confirmation required.", {"Abandon addition of new item?"}) ==
                platform::Answer::Yes) {
            // All three flags end the addition, otherwise the next item would open with its number
            // and on hand still editable.
            m_itemEnabled = false;
            m_g.gvInvtAddInProgress = false;
            m_onHandForced = false;
            items.deleteRecord();
            items.update();
            refresh();
            return true;
        }
        m_g.dialogs().ok("A blank item number is not permitted.",
                         {"Please specify new item number."});
        return false;
    }
    // Cleared before the claim and set again if the number is taken and the user wants to try
    // another. m_itemEnabled stays true in that case, so the box remains open.
    m_g.gvInvtAddInProgress = false;
    if (claimItemNumber(items, number) == NumberClaim::Taken) {
        if (m_g.dialogs().ask(kExistsTitle, {kAnotherNumber}) == platform::Answer::Yes) {
            m_g.gvInvtAddInProgress = true;
            return false;
        }
        m_itemEnabled = false;
        m_onHandForced = false;
        if (rememberedBlank) {
            items.deleteRecord();
            items.update();
        }
        refresh();
        return true;
    }
    m_itemEnabled = false;
    m_onHandForced = false;
    refresh();
    return true;
}

// ---- Removing ---------------------------------------------------------------------------------

void InvtEdit::erase() {
    OpenTable& items = invt();
    if (items.eof())
        return;
    if (m_g.dialogs().ask("You are about to eliminate this item.",
                          {"Are you sure you want to erase this item now?"},
                          platform::Buttons::YesNo, 2) != platform::Answer::Yes)
        return;
    // The number is read before blankRecord clears it, since it is needed to find the item's ids.
    const std::string number = itemNumber();
    OpenTable* ids = area(ItemUId::kTable);
    std::vector<std::int64_t> rows;
    // Uses the choice from the last refresh, so items without ids are not asked about them.
    // Refusing keeps the ids but does not stop the item from being erased.
    if (ids && m_view.sn != SnChoice::None && !engine::isBlank(number)) {
        ids->setOrder("item");
        if (ids->seek(Value(engine::upper(number)), SeekMode::Exact) &&
            m_g.dialogs().ask("S/Ns exist for this item.",
                              {"Do you want to remove any/all existing S/Ns for this item?"}) ==
                platform::Answer::Yes) {
            // Rows are only gathered here. Blanking a number in this loop would move the record in
            // the item order and break the walk.
            for (; !ids->eof() && engine::upper(engine::trimRight(ids->text(ItemUId::part_numbr))) ==
                                     engine::upper(number);
                 ids->skip())
                rows.push_back(ids->recno());
        }
    }

    items.update();
    // The ids and the item are removed in one transaction, so they go together and the commit
    // comes after the last change.
    engine::StoreTransaction transaction(items.store());
    for (std::int64_t row : rows) {
        ids->go(row);
        ids->deleteRecord();
        ids->replace(ItemUId::part_numbr, Value(std::string()));
        ids->update();
    }
    // Blanking before deleting is what makes an erase final: undelete refuses a record whose
    // number is blank.
    items.blankRecord();
    items.deleteRecord();
    items.update();
    transaction.commit();
    refresh();
}

void InvtEdit::undelete() {
    OpenTable& items = invt();
    // Recall needs a deleted record that still has its number, because a blanked one has no
    // contents to bring back. A record that is not deleted gets the same refusal.
    if (!items.eof() && items.isDeleted() && !engine::isBlank(items.text(Invt::part_numbr))) {
        items.recall();
        items.update();
    } else {
        m_g.dialogs().ok("Undelete Status", {"Cannot undelete blanked item."});
    }
    refresh();
}

void InvtEdit::removeDeleted() {
    if (m_g.dialogs().ask("Confirmation required.",
                          {"You are about to eliminate empty records.",
                           "To do this you must make sure no other programs using the inventory "
                           "files are running.",
                           "A message will appear when it's done.",
                           "Are you sure you want to do this now?"},
                          platform::Buttons::YesNo, 2) != platform::Answer::Yes)
        return;
    OpenTable& items = invt();
    // The item is remembered by number and not by record number, since packing closes the gaps and
    // renumbers the records.
    const std::string number = items.eof() ? std::string() : itemNumber();
    if (!items.eof())
        items.update();

    // Both tables or neither: a table another workstation holds goes to the error handler and
    // everything stays shared, packed nothing.
    std::vector<availability::ExclusiveTables::Wanted> wanted;
    if (area(ItemUId::kTable))
        wanted.push_back({std::string(ItemUId::kTable), m_g.IDataDir, std::string(ItemUId::kTable)});
    wanted.push_back({std::string(Invt::kTable), m_g.IDataDir, std::string(Invt::kTable)});
    availability::ExclusiveTables held(m_g);
    const bool taken = shell::guarded(m_g, "InvtEdit", [&] {
        // take returns the name of a table it could not get, or an empty string. The throw turns
        // that name into an error for the guarded call, which then returns false, and nothing has
        // been packed yet.
        if (const std::string busy = held.take(wanted); !busy.empty())
            throw engine::TableInUse("File is in use by another", busy);
    });
    if (!taken)
        return;
    if (OpenTable* ids = area(ItemUId::kTable))
        ids->pack();
    invt().pack();
    held.release();
    if (OpenTable* ids = area(ItemUId::kTable))
        ids->setOrder("itemuid");
    note("All empty/deleted records have been removed.");

    // Fetched again because the table was taken exclusively and released above, so the earlier
    // reference is not relied on.
    OpenTable& packed = invt();
    packed.setOrder("itemnum");
    m_byDescription = false;
    // If the item had no number, or was itself removed by the pack, the last record is shown
    // instead.
    if (number.empty() || !packed.seek(Value(number), SeekMode::Exact))
        packed.goBottom();
    refresh();
}

// ---- Linked windows ---------------------------------------------------------------------------

void InvtEdit::openByName(std::string_view name) {
    if (m_services.windows)
        m_services.windows->open(name);
}

// The item number the linked windows are given; none, after the refusal's note when it has one,
// for a text line or a blank number.
std::optional<std::string> InvtEdit::linkedItem(const char* refusal) {
    const std::string number = itemNumber();
    if (engine::isBlank(number) || isTextLine(invt())) {
        if (refusal)
            note(refusal);
        return std::nullopt;
    }
    // Pending edits are written before the number is handed out, so that the linked window reads
    // the item as the user left it.
    invt().update();
    return number;
}

void InvtEdit::openOnSearchText(std::string_view window, const std::string& number) {
    // The number is passed through the miscdata record, so it has to be stored before the window
    // opens. Without that table the window still opens, but no number is handed over.
    if (OpenTable* misc = area("miscdata")) {
        misc->replace(data::MiscData::search15c, Value(number));
        misc->update();
    }
    openByName(window);
}

void InvtEdit::showAvailability() {
    if (const auto number = linkedItem("Cannot view availability of non inventory items."))
        openOnSearchText("WkAvail", *number);
}

void InvtEdit::showOpenStatus() {
    if (const auto number = linkedItem("Cannot report open item details of non inventory items.")) {
        // This window gets its item through gvOpenItem and not through the search text the other
        // two use.
        m_g.gvOpenItem = *number;
        openByName("OrdStat");
    }
}

void InvtEdit::showHistory() {
    // With no refusal text, a blank number or a text line simply does nothing.
    if (const auto number = linkedItem(nullptr))
        openOnSearchText("ItmHisRp", *number);
}

void InvtEdit::oldVendorData() {
    invt().update();
    openByName("VendData");
}

void InvtEdit::trackingData() {
    if (items::companyFlag(m_g, data::CoCtrl::lockonhand)) {
        // Zero means not confirmed, and it stays zero when the user cancels or when no password
        // service is set, so tracking is not opened in either case.
        m_g.selectedrn = 0;
        if (m_services.getPswd1)
            m_services.getPswd1();
        if (m_g.selectedrn == 0)
            return;
    }
    // Selections left from an earlier tracking session are cleared before makeCompanyWideItem runs
    // and the tracking window opens, so neither starts from old values.
    m_g.gvItItemNum.clear();
    m_g.gvItItemDesc.clear();
    m_g.gvItAcctNum.clear();
    m_g.gvItAcctNam.clear();
    m_g.gvItOrdNum.clear();
    m_g.gvItReason.clear();
    m_g.gvItQty = 0;
    OpenTable& items = invt();
    items.update();
    makeCompanyWideItem(m_g);
    // The tracking table becomes the selected area before its window opens, and this window closes
    // once that call returns.
    m_g.workAreas().select(data::InvtTrac::kTable);
    openByName("InvtTrkM");
    m_closed = true;
}

} // namespace zentu::records
