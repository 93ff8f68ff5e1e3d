/*
 * Finds, edits and lists vendors, and edits the vendor codes and order dates held on a stock item.
 * The picker and the editor work on one open vendor table, whose current record is the shared
 * state: the picker moves it and the editor reads and writes it in place. Between the picker's
 * dialogs selectedrn carries the next step: 2 starts with the search, 1 opens the list, 0 means
 * nothing chosen, and a finished choice leaves the record number. VendPk and VendEdit check that
 * the vendor table is there before they build a dialog, because the dialogs dereference it
 * unchecked. In the editor, leaving a box runs the follow-up rules for zip, state, pay-by and
 * terms.
 */
#include "purchasing/vendors.h"

#include "data/control.h"
#include "data/inventory.h"
#include "data/purchasing.h"
#include "data/settings.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "entry/ship_frm.h"
#include "platform/dates.h"
#include "printing/caller_place.h"
#include "shell/pick_list.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zentu::purchasing {

namespace d = zentu::data;
namespace V = zentu::data::Vendor;
using engine::OpenTable;
using engine::Value;
using namespace std::chrono_literals;

namespace {

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

// Ignores case and surrounding blanks, so " admin " counts as ADMIN.
bool hasEditRights(const shell::Globals& g) {
    const std::string rights = engine::upper(engine::trim(g.gvUserRights));
    return rights == "MASTER" || rights == "ADMIN";
}

// AccountNumber breaks out of the switch to the last return, which also gives a value outside the
// enum a valid order.
std::string_view orderOf(VendorSearchBy option) {
    switch (option) {
    case VendorSearchBy::Company:
        return "co";
    case VendorSearchBy::LastName:
        return "ln";
    case VendorSearchBy::Zip:
        return "zip";
    case VendorSearchBy::Phone:
        return "phone";
    case VendorSearchBy::AccountNumber:
        break;
    }
    return "acctnum";
}

// Does nothing when the MiscData table is not open, so a search works without it.
void writeSearchValue(shell::Globals& g, const std::string& text) {
    if (OpenTable* misc = g.workAreas().find(d::MiscData::kTable)) {
        misc->replace(d::MiscData::searchval, Value(text));
        misc->update();
    }
}

} // namespace

// ---- Picker -------------------------------------------------------------------------------

void VendPk(shell::Globals& g, const VendorServices& services) {
    OpenTable* vendors = vendorTable(g);
    if (!vendors) {
        g.selectedrn = 0;
        return;
    }
    const std::string order = vendors->order();
    // A new dialog each time: its constructor resets selectedrn to 0, so a search closed without a
    // result ends the loop below.
    const auto search = [&] {
        VendorPk dialog(g, services);
        if (services.runSearch)
            services.runSearch(dialog);
    };
    if (g.selectedrn == 2)
        search();
    while (g.selectedrn == 1) {
        {
            VndPkLst list(g);
            if (services.runList)
                services.runList(list);
        }
        // Quitting the list leaves 0, which leads back to the search instead of out of the picker.
        // Other values end the loop here, so a vendor picked from the list at record number 1 is
        // not mistaken for a request to show the list again.
        if (g.selectedrn != 0)
            break;
        search();
    }
    // Only the order is put back. The record position stays where the dialogs left it, and
    // getVendorRecord relies on that to show the chosen vendor.
    vendors->setOrder(order);
    g.workAreas().select(V::kTable);
}

VendorPk::VendorPk(shell::Globals& g, const VendorServices& services)
    : m_g(g), m_services(services) {
    m_g.selectedrn = 0;
    writeSearchValue(m_g, std::string(15, ' '));
    // The key that opened the picker becomes the start of the search text, first character only:
    // "smith" gives "s".
    const std::string key = trimmed(m_g.gvKeyIn);
    if (!key.empty())
        m_text = key.substr(0, 1);
    vendorTable(m_g)->setOrder(V::acctnum);
}

void VendorPk::typeText(std::string_view text) {
    // The text is kept as typed, cut to kWidth; search() trims and capitalizes its own copy.
    m_text = std::string(text.substr(0, std::min(text.size(), kWidth)));
    writeSearchValue(m_g, m_text);
}

void VendorPk::choose(VendorSearchBy option) {
    m_option = option;
    vendorTable(m_g)->setOrder(orderOf(option));
}

// An account number must match exactly and selects the record at once. The other orders only place
// the table near the text and hand over to the list.
void VendorPk::search() {
    m_g.gvKeyIn.clear();
    m_g.selectedrn = 0;
    const std::string text = engine::upper(engine::trim(m_text));
    // Letters sort after digits, so a text such as "ACME" typed under account number is searched
    // as a company. The option stays on Company afterwards, and the test below sees the new
    // option.
    if (m_option == VendorSearchBy::AccountNumber && !text.empty() && text[0] >= 'A')
        choose(VendorSearchBy::Company);
    OpenTable& vendors = *vendorTable(m_g);
    if (m_option == VendorSearchBy::AccountNumber) {
        // Account numbers are sought as six digits with leading zeros: "123" becomes "000123", and
        // an empty text becomes "000000". The size test must come first, because 6 - size() is
        // unsigned and would wrap around for longer texts.
        const std::string number =
            text.size() >= 6 ? text : std::string(6 - text.size(), '0') + text;
        if (vendors.seek(Value(number), engine::SeekMode::Exact)) {
            m_g.selectedrn = vendors.recno();
            m_closed = true;
        } else {
            // The dialog stays open with selectedrn still 0, so the user can correct the number.
            m_g.dialogs().note("no records found.", 0ms);
        }
        return;
    }
    // On a miss the table is moved past its last record, whatever place the seek left it at.
    // VndPkLst then finds the end of file and takes no starting record from it. An empty table is
    // already at the end, hence the test before the skip.
    if (!vendors.seek(Value(text))) {
        vendors.goBottom();
        if (!vendors.eof())
            vendors.skip();
    }
    // 1 is not a record number here: it tells the loop in VendPk to open the list.
    m_g.selectedrn = 1;
    m_closed = true;
}

// Adds the vendor first and then opens the editor on the table, limited for users without Master
// or Admin rights. It does not set selectedrn itself, so unless the editor changes it VendPk ends
// without a selection.
void VendorPk::addNew() {
    OpenTable& vendors = *vendorTable(m_g);
    vendors.setOrder(V::acctnum);
    d::Vendor::claimNextVendor(vendors);
    {
        VendorEditor editor(m_g, m_services, !hasEditRights(m_g));
        if (m_services.runEditor)
            m_services.runEditor(editor);
    }
    m_closed = true;
}

VndPkLst::VndPkLst(shell::Globals& g) : m_g(g), m_vendors(*vendorTable(g)) {
    if (!m_vendors.eof())
        m_start = m_vendors.recno();
}

const std::vector<std::pair<std::string_view, const char*>>& VndPkLst::columns() {
    static const std::vector<std::pair<std::string_view, const char*>> shown = {
        {V::acctnum, "Acct#"},      {V::company, "Company"},      {V::addr1, "Address Line 1"},
        {V::lastname, "Last Name"}, {V::firstname, "First Name"}, {V::phone, "Phone"},
        {V::city, "City"},          {V::state, "State"},          {V::zip, "Zip"},
    };
    return shown;
}

void VndPkLst::select(std::int64_t recno) {
    // The table is moved as well as selectedrn set, because the editor works from the current
    // record and not from the number.
    m_vendors.go(recno);
    m_g.selectedrn = recno;
    m_closed = true;
}

void VndPkLst::quit() {
    m_g.selectedrn = 0;
    m_closed = true;
}

// ---- Editor -------------------------------------------------------------------------------

VendorEditor::VendorEditor(shell::Globals& g, const VendorServices& services, bool limited)
    : m_g(g), m_services(services), m_vendors(*vendorTable(g)), m_limited(limited) {
    // An empty table is still at the end of file after this, which is why the other methods test
    // eof() again.
    if (m_vendors.eof())
        m_vendors.goTop();
}

const std::vector<VendorEditor::Box>& VendorEditor::boxes() {
    static const std::vector<Box> shown = {
        {V::acctnum, "Account #", 0},
        {V::company, "Company", 0},
        {V::dear, "Dear ", 10},
        {V::firstname, "Name ", 15},
        {V::middlei, "", 1},
        {V::lastname, "", 29},
        {V::jobtitle, "Job Title", 29},
        {V::addr1, "Address", 29},
        {V::addr2, "", 29},
        {V::city, "City ", 20},
        {V::state, "", 2},
        {V::zip, "", 10},
        {V::phone, "Phone", 0},
        {V::ext, "Ext", 0},
        {V::phone2, "Phone", 0},
        {V::ext2, "Ext", 0},
        {V::fax, "FAX", 0},
        {V::emailaddr, "email address", 0},
        {V::lockedacct, "Locked", 0},
        {V::typepaycd, "Pay By", 0},
        {V::typepay, "", 0},
        {V::termscd, "Terms ", 0},
        {V::terms, "", 0},
        {V::pctdiscnt, "Discount %", 0},
        {V::crlimit, "Credit Limit ", 0},
        {V::acctnum4us, "Their Account # for Us", 0},
    };
    return shown;
}

// A record whose account number counts as zero, such as "000000", stands for no real vendor. The
// end of file is treated the same way, so the rules that write defaults stop in both cases.
bool VendorEditor::onPlaceholder() const {
    return m_vendors.eof() || engine::numberValue(m_vendors.text(V::acctnum)) == 0;
}

// The account number and the two descriptions are closed on every record; the descriptions are
// written by the code rules and pickCode instead. On the placeholder the fields listed below are
// closed too.
bool VendorEditor::readOnly(std::string_view field) const {
    if (engine::sameInAnyCase(field, V::acctnum) || engine::sameInAnyCase(field, V::typepay) ||
        engine::sameInAnyCase(field, V::terms))
        return true;
    if (!onPlaceholder())
        return false;
    for (std::string_view fixed :
         {V::company, V::addr1, V::addr2, V::city, V::state, V::zip, V::phone, V::fax, V::ext,
          V::dear, V::jobtitle, V::firstname, V::middlei, V::lastname, V::pctdiscnt, V::crlimit,
          V::typepaycd, V::termscd})
        if (engine::sameInAnyCase(field, fixed))
            return true;
    return false;
}

std::string VendorEditor::text(std::string_view field) const {
    if (m_vendors.eof())
        return {};
    const Value value = m_vendors.value(field);
    if (value.isText())
        return std::string(engine::trimRight(value.text()));
    char buffer[32];
    // Numbers show as many decimals as their field has: 5 in a field with two decimals reads
    // "5.00".
    std::snprintf(buffer, sizeof buffer, "%.*f", m_vendors.field(field).decimals,
                  m_vendors.number(field));
    return buffer;
}

void VendorEditor::type(std::string_view field, std::string_view text) {
    if (readOnly(field) || m_vendors.eof())
        return;
    std::string value(text);
    if (engine::sameInAnyCase(field, V::middlei) || engine::sameInAnyCase(field, V::state))
        value = engine::upper(value);
    // Text is cut to the field's width. Other fields take the leading number of what was typed, so
    // "12abc" stores 12 and an empty box stores 0.
    if (m_vendors.field(field).type == engine::FieldType::Character)
        m_vendors.replace(field, Value(value.substr(0, m_vendors.field(field).width)));
    else
        m_vendors.replace(field, Value(std::strtod(value.c_str(), nullptr)));
}

// Returns the input mask for the three phone boxes, chosen from the number already there, and an
// empty string for other boxes. Entering a blank state box also writes the home state into the
// record.
std::string VendorEditor::enter(std::string_view field) {
    if (m_vendors.eof() || readOnly(field))
        return {};
    if (engine::sameInAnyCase(field, V::state) && engine::isBlank(m_vendors.text(V::state)))
        m_vendors.replace(V::state, Value(engine::upper(m_g.gvHomeState)));
    for (std::string_view phone : {V::phone, V::phone2, V::fax})
        if (engine::sameInAnyCase(field, phone))
            return std::string(entry::phoneMaskFor(engine::trimRight(m_vendors.text(field))));
    return {};
}

// The named text boxes only get their capitals adjusted, and only with gvMkProper on and
// autoCapsOff false. Zip, state, pay-by and terms each run their own rule.
void VendorEditor::leave(std::string_view field) {
    if (readOnly(field) || m_vendors.eof())
        return;
    for (std::string_view named : {V::company, V::dear, V::firstname, V::lastname, V::jobtitle,
                                   V::addr1, V::addr2, V::city}) {
        if (engine::sameInAnyCase(field, named) && m_g.gvMkProper && !autoCapsOff) {
            m_vendors.replace(field, Value(entry::properCase(m_vendors.text(field))));
            return;
        }
    }
    if (engine::sameInAnyCase(field, V::zip))
        zipLeft();
    else if (engine::sameInAnyCase(field, V::state))
        stateLeft();
    else if (engine::sameInAnyCase(field, V::typepaycd))
        payByRule(true);
    else if (engine::sameInAnyCase(field, V::termscd))
        termsRule(true);
}

void VendorEditor::activated() {
    payByRule(true);
}

// Keeps the terms consistent with the pay-by code: a code starting with "TERMS" in any case must
// have terms, and another code must have none. So "Terms" with a blank terms code gets the first
// default terms, while "COD" has its terms code and description emptied.
void VendorEditor::payByRule(bool withNote) {
    if (onPlaceholder())
        return;
    // The default pay-by must be written before the test below, which reads the field again and
    // decides the terms from it.
    if (engine::isBlank(m_vendors.text(V::typepaycd))) {
        if (withNote)
            m_g.dialogs().wait({kPayByNote, {}, false, true});
        m_vendors.replace(
            {{V::typepaycd, Value(m_g.gvPayByCd1)}, {V::typepay, Value(m_g.gvPayByDat1)}});
    }
    if (engine::startsWith(engine::upper(engine::trim(m_vendors.text(V::typepaycd))), "TERMS")) {
        if (engine::isBlank(m_vendors.text(V::termscd)))
            m_vendors.replace(
                {{V::termscd, Value(m_g.gvTermsCd1)}, {V::terms, Value(m_g.gvTermsDat1)}});
    } else {
        m_vendors.replace({{V::termscd, Value("")}, {V::terms, Value("")}});
    }
}

// The same pairing seen from the terms box, but a blank pay-by is not filled in: it does not start
// with "TERMS", so the terms are emptied.
void VendorEditor::termsRule(bool withNote) {
    if (onPlaceholder())
        return;
    if (engine::startsWith(engine::upper(engine::trim(m_vendors.text(V::typepaycd))), "TERMS")) {
        if (engine::isBlank(m_vendors.text(V::termscd))) {
            if (withNote)
                m_g.dialogs().wait({kTermsNote, {}, false, true});
            m_vendors.replace(
                {{V::termscd, Value(m_g.gvTermsCd1)}, {V::terms, Value(m_g.gvTermsDat1)}});
        }
    } else {
        m_vendors.replace({{V::termscd, Value("")}, {V::terms, Value("")}});
    }
}

void VendorEditor::pickCode(std::string_view codeField) {
    if (readOnly(codeField) || !m_services.runPickList)
        return;
    // Any field other than typepaycd is handled as the terms code.
    const bool payBy = engine::sameInAnyCase(codeField, V::typepaycd);
    OpenTable* cursor = m_g.workAreas().find(payBy ? "PAYBY" : "TERMS");
    if (!cursor)
        return;
    shell::PickList list(m_g);
    list.setRows(*cursor, "cddat");
    m_services.runPickList(list);
    const std::string answer = m_g.gvLkupVal;
    if (engine::isBlank(answer))
        return;
    // The answer is split at its first comma, so "COD,Cash, or check" gives the code "COD" and the
    // description "Cash, or check". Without a comma the whole answer is the code and the
    // description is emptied. A blank answer has already returned, leaving both fields as they
    // were.
    const std::size_t comma = answer.find(',');
    const std::string code = trimmed(answer.substr(0, comma));
    const std::string description =
        comma == std::string::npos ? std::string() : trimmed(answer.substr(comma + 1));
    m_vendors.replace({{payBy ? V::typepaycd : V::termscd, Value(code)},
                       {payBy ? V::typepay : V::terms, Value(description)}});
}

void VendorEditor::zipLeft() {
    OpenTable* zips = m_g.workAreas().find(d::Zip::kTable);
    if (!m_g.gvUseZips || !zips)
        return;
    const std::string zip = trimmed(m_vendors.text(V::zip));
    zips->setOrder(d::Zip::zip);
    // The seek runs even when the city is already filled, because stateLeft compares against the
    // record it leaves the zip table on.
    const bool found = !zip.empty() && zips->seek(Value(zip));
    // A city already typed is kept, and its state with it; both are filled together or not at all.
    if (found && zip.size() >= 5 && engine::isBlank(m_vendors.text(V::city)))
        m_vendors.replace({{V::city, Value(trimmed(zips->text(d::Zip::city)))},
                           {V::state, Value(trimmed(zips->text(d::Zip::state)))}});
}

void VendorEditor::stateLeft() {
    OpenTable* zips = m_g.workAreas().find(d::Zip::kTable);
    if (!m_g.gvUseZips || !zips)
        return;
    const std::string zip = trimmed(m_vendors.text(V::zip));
    const std::string city = trimmed(m_vendors.text(V::city));
    const std::string state = trimmed(m_vendors.text(V::state));
    // Uses the position left by zipLeft; at the end of file there is no entry to compare, so the
    // city counts as different.
    const bool onEntry = !zips->eof();
    const bool cityDiffers =
        !onEntry || engine::upper(city) != engine::upper(trimmed(zips->text(d::Zip::city)));
    // The state is compared only for a zip of at least five characters, and with regard to case,
    // unlike the city: "ERIE" matches "Erie", but "Pa" differs from "PA".
    const bool stateDiffers =
        zip.size() >= 5 && (!onEntry || state != trimmed(zips->text(d::Zip::state)));
    if (!cityDiffers && !stateDiffers)
        return;
    if (m_g.dialogs().ask("Question", {"Do you want to add this city, state and zip data",
                                       "to your zip code lookup file?"}) != platform::Answer::Yes)
        return;
    // The current entry is overwritten only if it carries this very zip; otherwise a new entry is
    // added, so another zip's city and state are not replaced.
    if (onEntry && trimmed(zips->text(d::Zip::zip)) == zip) {
        zips->replace({{d::Zip::city, Value(city)}, {d::Zip::state, Value(state)}});
        zips->update();
    } else {
        zips->append({{std::string(d::Zip::zip), Value(zip)},
                      {std::string(d::Zip::city), Value(city)},
                      {std::string(d::Zip::state), Value(state)}});
    }
}

// Returns an empty list when gvNaltoAcct is off. With zip lookup on, zip comes before city and
// state, since leaving it can fill those two.
std::vector<std::string> VendorEditor::tabOrder() const {
    if (!m_g.gvNaltoAcct)
        return {};
    std::vector<std::string> order = {"company", "dear", "firstname", "lastname", "addr1", "addr2"};
    const std::vector<std::string> place = m_g.gvUseZips
                                               ? std::vector<std::string>{"zip", "city", "state"}
                                               : std::vector<std::string>{"city", "state", "zip"};
    order.insert(order.end(), place.begin(), place.end());
    for (const char* name : {"phone", "ext", "phone2", "ext2", "fax", "Done"})
        order.emplace_back(name);
    return order;
}

bool VendorEditor::companyRed() const {
    return !m_vendors.eof() && engine::upper(engine::trim(m_vendors.text(V::lockedacct))) == "Y";
}

double VendorEditor::amount(std::string_view field) const {
    return m_vendors.eof() ? 0 : m_vendors.number(field);
}

double VendorEditor::lastYearTotal() const {
    double total = 0;
    for (int n = 1; n <= 12; ++n)
        total += m_vendors.eof() ? 0 : m_vendors.number(V::pymonth(n));
    return total;
}

double VendorEditor::currentYearTotal() const {
    double total = 0;
    for (int n = 1; n <= 12; ++n)
        total += m_vendors.eof() ? 0 : m_vendors.number(V::month(n));
    return total;
}

void VendorEditor::getVendorRecord() {
    if (m_limited)
        return;
    // Edits are saved before the picker moves the table to another record.
    m_vendors.update();
    m_g.selectedrn = 2;
    // Otherwise the search box would open with the first character of an old key.
    m_g.gvKeyIn.clear();
    VendPk(m_g, m_services);
    // A search that missed and was then abandoned can leave the table past its last record; the
    // editor goes to the first one instead.
    if (m_vendors.eof())
        m_vendors.goTop();
    activated();
}

void VendorEditor::addNextVendor() {
    if (m_limited)
        return;
    // Saves the current vendor before claimNextVendor works on the same table.
    m_vendors.update();
    d::Vendor::claimNextVendor(m_vendors);
}

void VendorEditor::done() {
    if (!m_vendors.eof())
        m_vendors.update();
    m_closed = true;
}

void VendEdit(shell::Globals& g, const VendorServices& services) {
    if (!hasEditRights(g)) {
        g.dialogs().ok("Access to this procedure has been restrictied.",
                       {"you must have Master or Administrative rights to edit this data."});
        return;
    }
    // Built before the select below changes the current work area.
    printing::CallerSelection caller(g);
    if (!vendorTable(g))
        return;
    g.workAreas().select(V::kTable);
    VendorEditor editor(g, services);
    if (services.runEditor)
        services.runEditor(editor);
}

// ---- Item vendor data ---------------------------------------------------------------------

const std::vector<std::pair<std::string_view, const char*>>& VendData::boxes() {
    // The codes are static and come before the list because the list holds only views into these
    // strings. Fields 1 to 3 are the vendor codes and 4 to 6 their statuses, so vendor_cd(2) is
    // shown beside vendor_cd(5).
    static const std::array<std::string, 6> codes = {d::Invt::vendor_cd(1), d::Invt::vendor_cd(2),
                                                     d::Invt::vendor_cd(3), d::Invt::vendor_cd(4),
                                                     d::Invt::vendor_cd(5), d::Invt::vendor_cd(6)};
    static const std::vector<std::pair<std::string_view, const char*>> shown = {
        {codes[0], "Vendor Code"},
        {codes[3], "Vendor Status"},
        {codes[1], "Vendor Code"},
        {codes[4], "Vendor Status"},
        {codes[2], "Vendor Code"},
        {codes[5], "Vendor Status"},
        {d::Invt::last_order, "Last Ordered On:"},
        {d::Invt::last_rcpt, "Last Received On:"},
    };
    return shown;
}

std::string VendData::text(std::string_view field) const {
    const Value value = m_item.value(field);
    if (value.isText())
        return std::string(engine::trimRight(value.text()));
    // A field that is not text is read as a date, so only text and date fields may be passed in.
    return platform::formatDate(m_item.date(field));
}

void VendData::type(std::string_view field, std::string_view text) {
    if (m_item.field(field).type == engine::FieldType::Date)
        m_item.replace(field, Value(platform::parseDate(text)));
    else
        m_item.replace(field, Value(std::string(text)));
}

// ---- Listing ------------------------------------------------------------------------------

VendLsFm::VendLsFm(shell::Globals& g, reports::ReportServices reports)
    : m_g(g), m_reports(std::move(reports)) {}

// Prints the vendors in company order. Without a vendor table nothing is printed, but the form
// still closes.
void VendLsFm::print() {
    OpenTable* vendors = vendorTable(m_g);
    if (vendors) {
        // The guard has to exist before the order is changed, so that it sees the table's own
        // place.
        printing::PlaceGuard place(*vendors);
        vendors->setOrder("co");
        reports::LayoutRun run;
        run.layout = "VendLs";
        reports::runLayout(m_g, m_reports, *vendors, run);
    }
    m_closed = true;
}

} // namespace zentu::purchasing
