/*
 * Drives the customer account form, as an editor or view-only, and writes what is typed straight
 * into the current customer record. The constructor fixes the layout from the settings and
 * remembers the record in SavedAcctInfoRN, to which done() returns. boxEntered() has to run before
 * boxLeft() for the same box, because the zip rules compare with the value saved on entry.
 * boxLeft() shapes the text by the box's rule, stores it, then applies the follow-up rules for
 * pay-by, terms, tax and zip. display() rebuilds totals and card data from the record, with card
 * number, name and expiry opened and sealed through CardFields.
 */
#include "records/acct_edit.h"

#include "data/card_fields.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "entry/customer_search.h"
#include "entry/ship_frm.h"
#include "orders/line_booking.h"
#include "orders/number_claims.h"
#include "shell/pick_list.h"
#include "shell/window_layout.h"
#include "ui/window_registry.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zentu::records {

namespace {

namespace Cust = data::AcctInfo;
namespace Co = data::CoCtrl;

constexpr std::string_view kAccountTag = "cbacctnum";
constexpr std::string_view kAccNotes = "AccNotes";
constexpr std::string_view kPayByDefaultNote =
    "PAY BY being set to default.  You can change default using File Maintenance|Edit List of "
    "Valid Data.";
constexpr std::string_view kTermsDefaultNote =
    "Terms being set to default.  You can change default using File Maintenance|Edit List of "
    "Valid Data.";

const engine::OpenTable* companyControls(const shell::Globals& g) {
    // The cast is needed because the work areas are reached through a non-const object; the table
    // found is only read. A company table standing past its last record counts as no table at all.
    const engine::OpenTable* co = const_cast<shell::Globals&>(g).workAreas().find(Co::kAlias);
    return co && !co->eof() ? co : nullptr;
}

bool controlSet(const shell::Globals& g, std::string_view field) {
    return data::flagOf(companyControls(g), field);
}

std::string controlText(const shell::Globals& g, std::string_view field) {
    return std::string(engine::trim(data::textOf(companyControls(g), field)));
}

std::string trimmedRight(std::string_view text) {
    return std::string(engine::trimRight(text));
}

std::string upperTrimmed(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// A text cut to what the field holds.
std::string fitted(const engine::OpenTable& table, std::string_view field, std::string text) {
    // Only character fields are cut. A text for a field of another type passes through unchanged,
    // whatever its length.
    const engine::FieldDef& def = table.field(field);
    if (def.type == engine::FieldType::Character &&
        text.size() > static_cast<std::size_t>(def.width)) {
        text.resize(static_cast<std::size_t>(def.width));
    }
    return text;
}

std::string fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

engine::Date parseMdy(std::string_view text) {
    int month = 0;
    int day = 0;
    int year = 0;
    const std::string copy(engine::trim(text));
    // All three numbers must be read and form a real date, otherwise the empty date comes back:
    // 2/30/2024 fails the check, and so does a blank text. Callers must test for the empty date
    // themselves, as cardExpiresLeft() does.
    if (std::sscanf(copy.c_str(), "%d/%d/%d", &month, &day, &year) != 3 ||
        !engine::Date::isValidYmd(year, month, day)) {
        return {};
    }
    return engine::Date::fromYmd(year, month, day);
}

std::string mdy(engine::Date date) {
    if (date.isEmpty()) {
        return {};
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(), date.year());
    return text;
}

double sumOf(const engine::OpenTable& c, const std::array<std::string_view, 12>& months) {
    double total = 0;
    for (std::string_view month : months) {
        total += c.number(month);
    }
    return total;
}

// The entries of the zip table for a state and a city, in stcitz order.
std::vector<std::int64_t> cityEntries(engine::OpenTable& zips, std::string_view state,
                                      std::string_view city) {
    std::vector<std::int64_t> found;
    // The state is padded to exactly two characters so that the city starts at the third place of
    // the search key; a state of one letter gets one blank after it. The function changes the
    // table's order and record, so its callers hold a TablePlace around it.
    std::string stateKey(state.substr(0, std::min<std::size_t>(2, state.size())));
    stateKey.resize(2, ' ');
    const std::string wantedState = engine::upper(stateKey);
    const std::string wantedCity = upperTrimmed(city);
    zips.setOrder("stcitz");
    zips.seek(engine::Value(wantedState + wantedCity), engine::SeekMode::Prefix, true);
    for (; !zips.eof(); zips.skip()) {
        std::string entryState = engine::upper(zips.text(data::Zip::state));
        entryState.resize(2, ' ');
        if (entryState != wantedState) {
            break;
        }
        // Cities that merely begin with the wanted one are stepped over, not taken. Looking for
        // YORK, the walk collects the YORK entries, passes YORKTOWN and stops at YUMA. With a
        // blank city nothing stops the walk before the state changes, and only entries with a
        // blank city are collected.
        if (upperTrimmed(zips.text(data::Zip::city)) == wantedCity) {
            found.push_back(zips.recno());
        } else if (!upperTrimmed(zips.text(data::Zip::city)).starts_with(wantedCity)) {
            break;
        }
    }
    return found;
}

// The entries whose zip begins with `zip`, in zip order.
std::vector<std::int64_t> zipEntries(engine::OpenTable& zips, std::string_view zip) {
    std::vector<std::int64_t> found;
    zips.setOrder("zip");
    const std::string key(engine::trim(zip));
    // The match is by beginning, so 10001 also finds an entry stored as 10001-1234. The order is
    // left on zip and the record moved, which callers have to allow for.
    if (!zips.seek(engine::Value(key), engine::SeekMode::Prefix)) {
        return found;
    }
    for (; !zips.eof() && engine::trim(zips.text(data::Zip::zip)).starts_with(key); zips.skip()) {
        found.push_back(zips.recno());
    }
    return found;
}

void appendZip(engine::OpenTable& zips, std::string_view zip, std::string_view city,
               std::string_view state) {
    // Each value is cut to its field's width here, so callers may pass the customer's city and
    // state, whose fields may be wider.
    zips.append({{std::string(data::Zip::zip), engine::Value(fitted(zips, data::Zip::zip,
                                                                      std::string(zip)))},
                 {std::string(data::Zip::city),
                  engine::Value(fitted(zips, data::Zip::city, std::string(city)))},
                 {std::string(data::Zip::state),
                  engine::Value(fitted(zips, data::Zip::state, std::string(state)))}});
}

} // namespace

const std::vector<AcctBoxRule>& acctBoxRules() {
    // One row ties a box to its control name, its customer field and the treatment of its text. A
    // maximum length of 0 means the rule cuts nothing, though fitted() still holds a character
    // value to the field's width. The list is built once, so references handed out by
    // acctBoxRule() stay valid.
    static const std::vector<AcctBoxRule> kRules = {
        {AcctBox::Company, "Company", Cust::company, 0, true, true},
        {AcctBox::Dear, "dear", Cust::dear, 10, true, true},
        {AcctBox::FirstName, "firstname", Cust::firstname, 15, true, true},
        {AcctBox::MiddleI, "middlei", Cust::middlei, 1, true, false, true},
        {AcctBox::LastName, "lastname", Cust::lastname, 29, true, true},
        {AcctBox::JobTitle, "JobTitle", Cust::jobtitle, 29, true, true},
        {AcctBox::Addr1, "addr1", Cust::addr1, 29, true, true},
        {AcctBox::Addr2, "addr2", Cust::addr2, 29, true, true},
        {AcctBox::City, "city", Cust::city, 20, true, true},
        {AcctBox::State, "state", Cust::state, 2, true, false, true},
        {AcctBox::Zip, "zip", Cust::zip, 10, true},
        {AcctBox::CrossSt, "crossst", Cust::crossst, 25, false, false, true},
        {AcctBox::MapPage, "MapPage", Cust::mappage, 10, false, false, true},
        {AcctBox::Phone, "phone", Cust::phone, 0, true},
        {AcctBox::Ext, "ext", Cust::ext, 0, true},
        {AcctBox::Phone2, "Phone2", Cust::phone2, 0, false},
        {AcctBox::Ext2, "Ext2", Cust::ext2, 0, false},
        {AcctBox::Fax, "fax", Cust::fax, 0, true},
        {AcctBox::Email, "emailaddr", Cust::emailaddr, 0, false},
        {AcctBox::PayBy, "typepaycd", Cust::typepaycd, 10, true, false, true},
        {AcctBox::Terms, "termscd", Cust::termscd, 10, true, false, true},
        {AcctBox::CcBrand, "ccbrand", Cust::ccbrand, 0, true},
        {AcctBox::CrLimit, "crlimit", Cust::crlimit, 0, true, false, false, true},
        {AcctBox::Locked, "Locked", Cust::lockedacct, 1, false, false, true},
        {AcctBox::Discount, "pctdiscnt", Cust::pctdiscnt, 4, true, false, false, true},
        {AcctBox::TaxYN, "taxblswtch", Cust::taxblswtch, 1, true, false, true},
        {AcctBox::TaxCat, "TaxCat", Cust::taxcat, 10, false, false, true},
        {AcctBox::Commission, "caterprcnt", Cust::caterprcnt, 5, false, false, false, true},
        {AcctBox::AcctCat, "AcctCat", Cust::acctcat, 10, false, false, true},
        {AcctBox::AgeCat, "agecat", Cust::agecat, 12, false, false, true},
        {AcctBox::Salesman, "salesman", Cust::salesman, 3, false, false, true},
    };
    return kRules;
}

const AcctBoxRule& acctBoxRule(AcctBox box) {
    for (const AcctBoxRule& rule : acctBoxRules()) {
        if (rule.box == box) {
            return rule;
        }
    }
    // A box without a row gets the first one, Company, so the returned reference is always usable;
    // a new AcctBox value therefore needs its own row, or its text would be stored as the company
    // name.
    return acctBoxRules().front();
}

std::string salesFigure(double amount) {
    // The amount is rounded to whole units first and the commas go in from the right, so inserting
    // one does not shift the places still to come. 1234567.5 becomes 1234568, takes commas at 4
    // and then 1, and reads 1,234,568. The sign is kept aside, so -1234.4 gives -1,234 and no
    // comma follows the minus.
    const long long whole = std::llround(amount);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return whole < 0 ? "-" + digits : digits;
}

bool mayEditCustomers(const shell::Globals& g) {
    // Only the beginning of the rights text counts, so a longer text that starts with either word
    // passes as well.
    return shell::startsWith(g.gvUserRights, "MASTER") ||
           shell::startsWith(g.gvUserRights, "ADMIN");
}

void EditCustomers(shell::Globals& g, const std::function<void()>& openEditor) {
    if (!mayEditCustomers(g)) {
        g.dialogs().ok("Access to this procedure has been restrictied.",
                       {"you must have Master or Administrative rights to edit this data."});
        return;
    }
    // The caller's place is taken before the customer table is selected and is held until
    // openEditor returns; taken later, it would start from the customer table instead.
    const orders::lines::CallerPlace caller(g);
    g.workAreas().select(Cust::kTable);
    if (openEditor) {
        openEditor();
    }
}

// ---- set-up ----

AcctEditController::AcctEditController(shell::Globals& g, const AcctEditServices& services,
                                       AcctForm form)
    : m_g(g), m_services(services), m_form(form) {
    engine::OpenTable& c = customer();
    g.workAreas().select(Cust::kTable);
    // 0 stands for no record to return to, which done() recognises by its lower bound of 1.
    g.SavedAcctInfoRN = c.eof() ? 0 : c.recno();

    const bool editor = form == AcctForm::Editor;
    m_layout.autoCapsShown = g.gvMkProper;
    // The customer table may lack the taxsw field. This flag decides whether display() reads the
    // tax state from that field or from the Y in taxblswtch.
    m_layout.taxCheckBox = data::hasFieldLike(c.fields(), Cust::taxsw);
    m_layout.taxCatShown = controlSet(g, Co::taxcats);
    m_layout.storeCodeShown = editor && g.gvMultiSite;
    // Without the rights to edit every customer, the editor stays on the customer the search
    // just added: the search would open any other customer's card and credit.
    m_layout.getCustomerShown = editor && mayEditCustomers(g);
    m_layout.addNextShown = editor;
    // The field's presence is part of the condition, so display() and charge2Clicked() can read
    // nochrg2 after testing this flag alone.
    m_layout.charge2Possible =
        editor && controlSet(g, Co::chrg2bycus) && c.fieldIndex(Cust::nochrg2);
    if (editor && g.gvNaltoAcct) {
        m_layout.tabOrder = {"Company", "dear", "firstname", "lastname", "addr1", "addr2"};
        // With zip lookups on, zip comes before city and state, because leaving the zip box can
        // fill both. Without them the usual city, state, zip order holds. For other accounts the
        // tab order is not set here.
        const std::vector<std::string> place =
            g.gvUseZips ? std::vector<std::string>{"zip", "city", "state"}
                        : std::vector<std::string>{"city", "state", "zip"};
        m_layout.tabOrder.insert(m_layout.tabOrder.end(), place.begin(), place.end());
        for (const char* name :
             {"phone", "ext", "Phone2", "Ext2", "fax", "emailaddr", "AcctCat", "MapPage", "Done"}) {
            m_layout.tabOrder.emplace_back(name);
        }
    }
}

engine::OpenTable& AcctEditController::customer() const {
    return m_g.workAreas().required(Cust::kTable, "AcctEdit");
}

bool AcctEditController::onPlaceholder() const {
    const engine::OpenTable& c = customer();
    // No record and an account number that reads as 0 are treated alike, so the pay-by and terms
    // rules also leave an empty table alone.
    return c.eof() || engine::numberValue(c.text(Cust::acctnum)) == 0;
}

bool AcctEditController::writable(AcctBox box) const {
    if (m_form == AcctForm::View) {
        return false;
    }
    // On the placeholder record only boxes whose rule carries the placeholder mark are closed; the
    // others can still be written there.
    return !(onPlaceholder() && acctBoxRule(box).placeholder);
}

std::string AcctEditController::shown(AcctBox box) const {
    const engine::OpenTable& c = customer();
    const AcctBoxRule& rule = acctBoxRule(box);
    // A field the customer table lacks shows as an empty box instead of failing, so one form
    // serves tables with different fields.
    if (c.eof() || !c.fieldIndex(rule.field)) {
        return {};
    }
    if (rule.number) {
        // Numbers take their decimals from the field definition: a field with two decimals shows 5
        // as 5.00.
        return fixed(c.number(rule.field), c.field(rule.field).decimals);
    }
    std::string text = trimmedRight(c.text(rule.field));
    if (box == AcctBox::AcctCat && m_form == AcctForm::View && text.size() > 4) {
        text.resize(4);
    }
    return text;
}

bool AcctEditController::ticked(std::string_view field) const {
    const engine::OpenTable& c = customer();
    return !c.eof() && c.fieldIndex(field) && c.logical(field);
}

// ---- refresh and focus ----

AcctDisplay AcctEditController::focusGained() {
    // The pay-by rule runs before the values are gathered, so a default it has just stored is
    // already in what the form shows.
    if (!customer().eof()) {
        payByRule();
    }
    return display();
}

AcctDisplay AcctEditController::display() {
    // Besides reading, this can write: it brings taxsw into line with taxblswtch before the tick
    // is taken, so the record may change merely by being shown.
    engine::OpenTable& c = customer();
    AcctDisplay shownNow;
    shownNow.placeholder = onPlaceholder();
    if (c.eof()) {
        return shownNow;
    }
    // An older switch that says taxable makes the customer taxable.
    if (m_layout.taxCheckBox && !c.logical(Cust::taxsw) &&
        upperTrimmed(c.text(Cust::taxblswtch)) == "Y") {
        c.replace(Cust::taxsw, true);
    }
    shownNow.taxableTicked =
        m_layout.taxCheckBox ? c.logical(Cust::taxsw) : upperTrimmed(c.text(Cust::taxblswtch)) == "Y";
    shownNow.companyRed = upperTrimmed(c.text(Cust::lockedacct)) == "Y";
    shownNow.lastYearTotal = salesFigure(sumOf(c, kLastYearSales));
    shownNow.currentYearTotal = salesFigure(sumOf(c, kThisYearSales));
    if (m_layout.charge2Possible) {
        shownNow.charge2Shown = true;
        const std::string name = controlText(m_g, Co::chrg2name);
        shownNow.charge2Caption = c.logical(Cust::nochrg2) ? "No " + name : name;
    }

    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    // A card value that cannot be opened is shown as the kUnreadable text and the rest of the form
    // still fills. The functions run on leaving the card boxes recognise that text, so it is not
    // stored as if it had been typed.
    shownNow.cardNumber = shownCardNumber(cards);
    shownNow.cardName = cards.open(c.text(Cust::ccname)).value_or(std::string(kUnreadable));
    if (const std::optional<std::string> expires = cards.open(c.text(Cust::ccexpires))) {
        shownNow.cardExpires = mdy(engine::Date::fromYmd8(*expires));
    } else {
        shownNow.cardExpires = std::string(kUnreadable);
    }
    return shownNow;
}

std::string AcctEditController::shownCardNumber(data::CardFields& cards) const {
    // cardNumberLeft() compares the box with this same result to see whether it was touched, so
    // both must go on using one function for the masked form.
    const std::optional<std::string> number = cards.open(customer().text(Cust::ccnum));
    return number ? data::maskedCardNumber(*number) : std::string(kUnreadable);
}

void AcctEditController::refreshCustomerWindow() {
    if (m_services.windows) {
        m_services.windows->refresh(entry::kAcctFrm);
    }
}

// ---- pay-by and terms ----

void AcctEditController::setDefaultTerms() {
    customer().replace({{Cust::termscd, m_g.gvTermsCd1}, {Cust::terms, m_g.gvTermsDat1}});
}

void AcctEditController::clearTerms() {
    engine::OpenTable& c = customer();
    // The record is written only when there is something to clear, because this runs each time the
    // form gains focus with a pay-by other than terms.
    if (!engine::isBlank(c.text(Cust::termscd)) || !engine::isBlank(c.text(Cust::terms))) {
        c.replace({{Cust::termscd, ""}, {Cust::terms, ""}});
    }
}

void AcctEditController::payByRule() {
    if (onPlaceholder()) {
        return;
    }
    engine::OpenTable& c = customer();
    // A customer must have a pay-by, so a blank one gets the default along with a note. The terms
    // follow from it: a code beginning with TERMS needs terms and gets the default when blank,
    // while with any other code the terms are emptied. The order matters, since the default pay-by
    // may itself be a TERMS code.
    if (engine::isBlank(c.text(Cust::typepaycd))) {
        m_g.dialogs().wait({std::string(kPayByDefaultNote), {}, false, true});
        c.replace({{Cust::typepaycd, m_g.gvPayByCd1}, {Cust::typepay, m_g.gvPayByDat1}});
    }
    if (upperTrimmed(c.text(Cust::typepaycd)).starts_with("TERMS")) {
        if (engine::isBlank(c.text(Cust::termscd))) {
            setDefaultTerms();
        }
    } else {
        clearTerms();
    }
}

void AcctEditController::describeCode(std::string_view cursorName, std::string_view codeField,
                                      std::string_view descriptionField) {
    engine::OpenTable& c = customer();
    const std::string code = upperTrimmed(c.text(codeField));
    std::string description;
    if (engine::OpenTable* cursor = m_g.workAreas().find(cursorName); cursor && !code.empty()) {
        // The search walks the shared list from its top, so the record it stood on is kept and
        // given back afterwards.
        const orders::lines::TablePlace keep(cursor);
        for (cursor->goTop(); !cursor->eof(); cursor->skip()) {
            const std::string row = cursor->text("cddat");
            const std::size_t comma = row.find(',');
            // A row holds code and description parted by the first comma: in NET30, Net 30 days
            // the code is NET30 and the description the rest, trimmed. Later commas stay in the
            // description.
            if (upperTrimmed(row.substr(0, comma)) == code) {
                description = comma == std::string::npos
                                  ? std::string()
                                  : std::string(engine::trim(row.substr(comma + 1)));
                break;
            }
        }
    }
    // A code that is not in the list leaves the description empty, so an old description never
    // stays beside a new code.
    if (trimmedRight(c.text(descriptionField)) != description) {
        c.replace(descriptionField, fitted(c, descriptionField, description));
    }
}

void AcctEditController::termsRule() {
    if (onPlaceholder()) {
        return;
    }
    engine::OpenTable& c = customer();
    if (upperTrimmed(c.text(Cust::typepaycd)).starts_with("TERMS")) {
        // Unlike payByRule(), this tells the user when blank terms are replaced by the default,
        // because here the user has just left the terms box. It does not fill in a blank pay-by.
        if (engine::isBlank(c.text(Cust::termscd))) {
            m_g.dialogs().wait({std::string(kTermsDefaultNote), {}, false, true});
            setDefaultTerms();
        }
    } else {
        clearTerms();
    }
}

// ---- boxes ----

std::string AcctEditController::boxEntered(AcctBox box) {
    if (m_form == AcctForm::View || customer().eof()) {
        return {};
    }
    engine::OpenTable& c = customer();
    switch (box) {
    case AcctBox::PayBy:
    case AcctBox::Terms:
    case AcctBox::TaxCat:
        // openList() sets this flag for the same three boxes; coming back into one of them clears
        // it.
        m_g.gvDoingSubform = false;
        break;
    case AcctBox::State:
        // A blank state starts as the home state, but only where the box can be written, so the
        // placeholder record and the view stay as they are.
        if (writable(box) && engine::isBlank(c.text(Cust::state))) {
            c.replace(Cust::state, fitted(c, Cust::state, engine::upper(m_g.gvHomeState)));
        }
        break;
    case AcctBox::Zip:
        // The old zip is saved before the lookup below may fill one in. A zip found that way
        // therefore counts as changed on leaving, but standardZipLeft() finds it among the city's
        // entries and asks nothing.
        m_g.gvGotFocusValue = engine::Value(c.text(Cust::zip));
        if (m_g.gvUseZips && !m_g.gvNaltoAcct && writable(box)) {
            standardZipEntered();
        }
        break;
    case AcctBox::Phone:
    case AcctBox::Phone2:
    case AcctBox::Fax:
        return std::string(entry::phoneMaskFor(engine::trim(c.text(acctBoxRule(box).field))));
    default:
        break;
    }
    return {};
}

void AcctEditController::boxLeft(AcctBox box, const std::string& text) {
    if (!writable(box) || customer().eof()) {
        return;
    }
    engine::OpenTable& c = customer();
    const AcctBoxRule& rule = acctBoxRule(box);
    // The stored value is kept from before the write, because the follow-up rules need to know
    // whether the code really changed.
    const std::string before = c.text(rule.field);
    std::string value = text;
    // The length cut comes before the number is read, so it also limits digits: a discount typed
    // as 12.345 is cut to four characters, 12.3, and stored as that.
    if (rule.maxLength > 0 && value.size() > static_cast<std::size_t>(rule.maxLength)) {
        value.resize(static_cast<std::size_t>(rule.maxLength));
    }
    if (rule.properCase && m_g.gvMkProper && !m_autoCapsOff) {
        value = entry::properCase(value);
    }
    if (rule.upperCase) {
        value = engine::upper(value);
    }
    if (box == AcctBox::Zip) {
        value = std::string(engine::trim(value));
    }
    if (rule.number) {
        // Text that does not begin with a number reads as 0, so emptying a number box stores 0.
        // The record is written only when the value differs.
        const double number = std::strtod(value.c_str(), nullptr);
        if (number != c.number(rule.field)) {
            c.replace(rule.field, number);
        }
    } else if (trimmedRight(c.text(rule.field)) != trimmedRight(value)) {
        c.replace(rule.field, fitted(c, rule.field, value));
    }

    // The description is looked up only for a code that was typed. A choice from the list has
    // stored code and description together, and leaving the box afterwards must not replace that
    // pair.
    const bool codeTyped = trimmedRight(c.text(rule.field)) != trimmedRight(before);
    switch (box) {
    case AcctBox::PayBy:
        if (codeTyped) {
            describeCode("PAYBY", Cust::typepaycd, Cust::typepay);
        }
        // The rule runs even when the code is unchanged, so a box that was blank and left blank
        // still gets the default.
        payByRule();
        break;
    case AcctBox::Terms:
        if (codeTyped) {
            describeCode("TERMS", Cust::termscd, Cust::terms);
        }
        termsRule();
        break;
    case AcctBox::TaxCat:
        // A tax rate belongs to its category, so clearing the category sets the rate back to 0.
        if (engine::isBlank(c.text(Cust::taxcat)) && c.number(Cust::taxrate) != 0) {
            c.replace(Cust::taxrate, 0.0);
        }
        break;
    case AcctBox::TaxYN:
        if (c.fieldIndex(Cust::taxsw)) {
            // The typed switch is carried over to taxsw at once, so that a change from Y to N also
            // takes the tick away; display() only ever carries a Y over.
            c.replace(Cust::taxsw, upperTrimmed(c.text(Cust::taxblswtch)) == "Y");
        }
        break;
    case AcctBox::Zip:
        if (m_g.gvUseZips) {
            m_g.gvNaltoAcct ? clientZipLeft() : standardZipLeft();
        }
        break;
    case AcctBox::State:
        // Where the client's zip rules apply, state follows zip and city in the tab order, so the
        // check for a new entry waits until all three can have been filled.
        if (m_g.gvUseZips && m_g.gvNaltoAcct) {
            clientStateLeft();
        }
        break;
    default:
        break;
    }
}

void AcctEditController::checkClicked(std::string_view field, bool isTicked) {
    engine::OpenTable& c = customer();
    if (m_form == AcctForm::View || c.eof() || !c.fieldIndex(field)) {
        return;
    }
    c.replace(field, isTicked);
}

void AcctEditController::taxableClicked(bool isTicked) {
    engine::OpenTable& c = customer();
    if (m_form == AcctForm::View || c.eof()) {
        return;
    }
    // The question is whether to leave the tax as it was, so Yes means the customer stays taxable
    // and the tick is put back. Any other answer carries the change through.
    if (!isTicked && m_g.dialogs().ask("You are about to make this customer nontaxable.",
                                       {"Leave tax as it was?"}) == platform::Answer::Yes) {
        isTicked = true;
    }
    // Tick and letter are written together because other parts of the form read one or the other.
    c.replace({{Cust::taxsw, isTicked}, {Cust::taxblswtch, isTicked ? "Y" : "N"}});
}

// ---- card data ----

void AcctEditController::cardNumberLeft(const std::string& text) {
    engine::OpenTable& c = customer();
    // The card boxes have no rules of their own and share the one of the card brand, so they are
    // closed in the view and on the placeholder record.
    if (!writable(AcctBox::CcBrand) || c.eof()) {
        return;
    }
    const std::string typed(engine::trim(text));
    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    // The box holds the masked number, so without this test merely passing through it would seal
    // the mask over the real number.
    if (typed == shownCardNumber(cards)) {
        return; // the number shown, untouched
    }
    const bool unreadable = !cards.open(c.text(Cust::ccnum));
    // Emptying the box clears a number that can be opened. One that cannot be opened is kept,
    // since a blank box says nothing certain about it.
    if (typed.empty() && unreadable) {
        return;
    }
    c.replace(Cust::ccnum, cards.seal(typed));
}

void AcctEditController::cardNameLeft(const std::string& text) {
    engine::OpenTable& c = customer();
    if (!writable(AcctBox::CcBrand) || c.eof()) {
        return;
    }
    const std::string typed(engine::trim(text));
    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    const std::optional<std::string> stored = cards.open(c.text(Cust::ccname));
    // A name that opens is compared with the typed one. For one that does not, a blank box or the
    // unreadable text shown there counts as untouched; anything else replaces it.
    if (stored ? typed == engine::trim(*stored) : typed.empty() || typed == kUnreadable) {
        return;
    }
    c.replace(Cust::ccname, cards.seal(typed));
}

void AcctEditController::cardExpiresLeft(const std::string& text) {
    engine::OpenTable& c = customer();
    if (!writable(AcctBox::CcBrand) || c.eof()) {
        return;
    }
    const std::string typed(engine::trim(text));
    const engine::Date date = parseMdy(typed);
    if (!typed.empty() && date.isEmpty()) {
        return; // not a date: the expiry stays as it was
    }
    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    const std::optional<std::string> stored = cards.open(c.text(Cust::ccexpires));
    if (!stored && typed.empty()) {
        return;
    }
    // The comparison is between dates, not texts, so 1/5/2027 typed over 01/05/2027 causes no
    // write.
    if (stored && engine::Date::fromYmd8(*stored) == date) {
        return;
    }
    // The date is sealed as eight digits, year first, the form display() reads back. An emptied
    // expiry is stored as a plain empty text.
    c.replace(Cust::ccexpires, date.isEmpty() ? std::string() : cards.seal(date.ymd8()));
}

// ---- lists ----

bool AcctEditController::keyOpensList(AcctList list) const {
    if (m_form == AcctForm::View) {
        return false;
    }
    // Typing in the account category box opens its list only for gvNaltoAcct accounts; elsewhere
    // the keys simply go into the box.
    return list != AcctList::AcctCat || m_g.gvNaltoAcct;
}

void AcctEditController::openList(AcctList list, const std::string& typed) {
    engine::OpenTable& c = customer();
    if (m_form == AcctForm::View || c.eof()) {
        return;
    }
    if ((list == AcctList::PayBy || list == AcctList::Terms) && onPlaceholder()) {
        return;
    }
    if (list != AcctList::AcctCat) {
        m_g.nochanges = false;
    }
    if (list == AcctList::PayBy || list == AcctList::Terms || list == AcctList::TaxCat) {
        m_g.gvDoingSubform = true;
    }

    shell::PickList pick(m_g);
    const auto cddat = [](const engine::OpenTable& row) {
        return trimmedRight(row.text("cddat"));
    };
    switch (list) {
    case AcctList::PayBy:
    case AcctList::Terms:
    case AcctList::TaxCat:
        if (engine::OpenTable* cursor = m_g.workAreas().find(
                list == AcctList::PayBy ? "PAYBY" : list == AcctList::Terms ? "TERMS" : "TaxRates")) {
            pick.setRows(*cursor, cddat);
        }
        break;
    case AcctList::AgeCat: {
        engine::OpenTable* cursor = m_g.workAreas().find("AgeCat");
        if (!cursor) {
            // The age categories may exist in the temp folder without being open yet, so they are
            // opened on first need and found as an open table the next time.
            const std::shared_ptr<engine::Store> temp =
                engine::Store::open(m_g.paths().resolve(m_g.tempdir));
            if (temp->hasTable("AgeCat")) {
                cursor = &m_g.workAreas().use(temp, "AgeCat");
            }
        }
        if (cursor) {
            pick.setRows(*cursor, [](const engine::OpenTable& row) {
                return trimmedRight(row.text("ludata"));
            });
        } else {
            // Without the table the list shows a single notice row. It can be picked like any
            // other, which is why the answer is compared with it before being stored.
            pick.setRows({std::string(kNoAgeCatRow)});
        }
        // Opening the age table can leave another work area selected, so the customer table is
        // selected again.
        m_g.workAreas().select(Cust::kTable);
        break;
    }
    case AcctList::AcctCat:
        if (engine::OpenTable* cursor = m_g.workAreas().find("ACCTCAT")) {
            pick.setRows(*cursor, [](const engine::OpenTable& row) {
                return trimmedRight(row.text("lucode"));
            });
        }
        break;
    }
    pick.highlightFirstBeginning(typed);
    // The answer comes back through this shared variable. It is emptied first, or closing the list
    // without a choice would store the answer of an earlier one.
    m_g.gvLkupVal.clear();
    if (m_services.runPickList) {
        m_services.runPickList(pick);
    }
    const std::string answer = m_g.gvLkupVal;
    if (answer.empty()) {
        return;
    }

    // The answer is split at its first comma: CASH,Cash on delivery gives the code CASH and the
    // rest as description. Without a comma the whole answer is the code and the description is
    // empty.
    const std::size_t comma = answer.find(',');
    const std::string before = answer.substr(0, comma);
    const std::string after = comma == std::string::npos ? std::string() : answer.substr(comma + 1);
    switch (list) {
    case AcctList::PayBy:
        c.replace({{Cust::typepaycd, fitted(c, Cust::typepaycd, std::string(engine::trim(before)))},
                   {Cust::typepay, fitted(c, Cust::typepay, std::string(engine::trim(after)))}});
        break;
    case AcctList::Terms:
        c.replace({{Cust::termscd, fitted(c, Cust::termscd, std::string(engine::trim(before)))},
                   {Cust::terms, fitted(c, Cust::terms, std::string(engine::trim(after)))}});
        break;
    case AcctList::TaxCat:
        // Category and rate are stored together, and an answer that cannot be split into both
        // changes neither.
        if (const std::optional<entry::TaxChoice> tax = entry::splitTaxChoice(answer)) {
            c.replace({{Cust::taxcat, fitted(c, Cust::taxcat, std::string(engine::trim(tax->taxcat)))},
                       {Cust::taxrate, tax->taxrate}});
        }
        break;
    case AcctList::AgeCat:
        if (answer != kNoAgeCatRow) {
            c.replace(Cust::agecat, fitted(c, Cust::agecat, upperTrimmed(answer)));
        }
        break;
    case AcctList::AcctCat:
        c.replace(Cust::acctcat, fitted(c, Cust::acctcat, upperTrimmed(answer)));
        break;
    }
}

// ---- zip lookups ----

void AcctEditController::standardZipEntered() {
    engine::OpenTable* zips = m_g.workAreas().find(data::Zip::kTable);
    engine::OpenTable& c = customer();
    // A zip of five or more characters counts as complete and is left alone; a shorter or blank
    // one is looked up from state and city.
    if (!zips || engine::trim(c.text(Cust::zip)).size() >= 5) {
        return;
    }
    const orders::lines::TablePlace keep(zips);
    const std::vector<std::int64_t> entries =
        cityEntries(*zips, c.text(Cust::state), c.text(Cust::city));
    // A single entry leaves nothing to choose, so it is stored without asking. With several, they
    // are offered in turn below.
    if (entries.size() == 1) {
        zips->go(entries.front());
        c.replace(Cust::zip, fitted(c, Cust::zip, std::string(engine::trim(zips->text(data::Zip::zip)))));
        return;
    }
    for (std::size_t n = 0; n < entries.size(); ++n) {
        zips->go(entries[n]);
        const std::string zip(engine::trim(zips->text(data::Zip::zip)));
        const platform::Answer answer = m_g.dialogs().ask(
            "Use this zip code?", {std::string(n == 0 ? "First" : "Next") + " zip code is " + zip},
            platform::Buttons::YesNoCancel, 3);
        // Yes stores the zip offered, No goes on to the next one, and any other answer ends the
        // offers with the customer's zip unchanged.
        if (answer == platform::Answer::Yes) {
            c.replace(Cust::zip, fitted(c, Cust::zip, zip));
            return;
        }
        if (answer != platform::Answer::No) {
            return;
        }
    }
}

void AcctEditController::standardZipLeft() {
    engine::OpenTable* zips = m_g.workAreas().find(data::Zip::kTable);
    engine::OpenTable& c = customer();
    const std::string zip(engine::trim(c.text(Cust::zip)));
    const std::string before =
        m_g.gvGotFocusValue.isText() ? std::string(engine::trim(m_g.gvGotFocusValue.text())) : "";
    // Nothing is asked when the zip is the one saved on entry or is too short to be complete, so
    // merely passing through the box raises no question.
    if (!zips || zip == before || zip.size() < 5) {
        return;
    }
    const orders::lines::TablePlace keep(zips);
    // The whole zip must match an entry of this city. A longer form such as 10001-1234 is not
    // found under 10001, so the user is asked whether to add it.
    for (std::int64_t entry : cityEntries(*zips, c.text(Cust::state), c.text(Cust::city))) {
        zips->go(entry);
        if (engine::trim(zips->text(data::Zip::zip)) == zip) {
            return;
        }
    }
    if (m_g.dialogs().ask("Question", {"Do you want to add this city, state and zip data",
                                       "to your zip code lookup file?"}) ==
        platform::Answer::Yes) {
        appendZip(*zips, zip, trimmedRight(c.text(Cust::city)), trimmedRight(c.text(Cust::state)));
    }
}

void AcctEditController::clientZipLeft() {
    engine::OpenTable* zips = m_g.workAreas().find(data::Zip::kTable);
    engine::OpenTable& c = customer();
    const std::string zip(engine::trim(c.text(Cust::zip)));
    const std::string before =
        m_g.gvGotFocusValue.isText() ? std::string(engine::trim(m_g.gvGotFocusValue.text())) : "";
    if (!zips || zip == before || zip.size() < 5) {
        return;
    }
    const orders::lines::TablePlace keep(zips);
    // This works the opposite way to standardZipLeft(): the zip is given, and city and state are
    // offered from its entries. Declining them all adds nothing here; that question waits for
    // clientStateLeft().
    offerZipEntries(*zips, zipEntries(*zips, zip));
}

bool AcctEditController::offerZipEntries(engine::OpenTable& zips,
                                         const std::vector<std::int64_t>& entries) {
    engine::OpenTable& c = customer();
    // City and state are stored together from one entry, never mixed from two. False means that no
    // entry was accepted, which is also the result for an empty list, and clientStateLeft() then
    // goes on to offer a new entry.
    for (std::int64_t entry : entries) {
        zips.go(entry);
        const std::string city(engine::trim(zips.text(data::Zip::city)));
        const std::string state(engine::trim(zips.text(data::Zip::state)));
        if (m_g.dialogs().ask("Checking existing entries.",
                              {"Use " + city + " " + state + " already on file?"},
                              platform::Buttons::YesNo, 2) == platform::Answer::Yes) {
            c.replace({{Cust::city, fitted(c, Cust::city, city)},
                       {Cust::state, fitted(c, Cust::state, state)}});
            return true;
        }
    }
    return false;
}

void AcctEditController::clientStateLeft() {
    engine::OpenTable* zips = m_g.workAreas().find(data::Zip::kTable);
    engine::OpenTable& c = customer();
    const std::string zip(engine::trim(c.text(Cust::zip)));
    if (!zips || zip.size() < 5) {
        return;
    }
    const orders::lines::TablePlace keep(zips);
    // The customer's city and state are read when this is called, not when it is defined, so a new
    // entry gets what the record holds at that moment.
    const auto add = [&] {
        appendZip(*zips, zip, trimmedRight(c.text(Cust::city)), trimmedRight(c.text(Cust::state)));
    };
    const std::vector<std::int64_t> entries = zipEntries(*zips, zip);
    if (entries.empty()) {
        if (m_g.dialogs().ask("Question",
                              {"Do you want to add this unique zip code to the data base?"}) ==
            platform::Answer::Yes) {
            add();
        }
        return;
    }
    const std::string typedCity(engine::trim(c.text(Cust::city)));
    const std::string typedState(engine::trim(c.text(Cust::state)));
    for (std::int64_t entry : entries) {
        zips->go(entry);
        // The typed text has to begin with the stored one, not the reverse, so a city that was cut
        // to the zip table's width still counts as known. Upper and lower case must agree here.
        if (typedCity.starts_with(engine::trim(zips->text(data::Zip::city))) &&
            typedState.starts_with(engine::trim(zips->text(data::Zip::state)))) {
            return;
        }
    }
    // Known entries are offered before a new one is added, which keeps a mistyped city from
    // becoming a second entry for the same zip. Accepting one corrects the customer instead.
    if (offerZipEntries(*zips, entries)) {
        return;
    }
    if (m_g.dialogs().ask("Question",
                          {"Do you want to add another entry for this zip code to the data base?"}) ==
        platform::Answer::Yes) {
        add();
    }
}

// ---- buttons ----

void AcctEditController::getCustomerRecord() {
    if (!m_layout.getCustomerShown) {
        return;
    }
    // Pending changes are written before the search can move the table to another customer.
    // Nothing here touches SavedAcctInfoRN, so done() still has the record the form started from.
    customer().update();
    m_g.selectedrn = 0;
    if (m_services.openSearch) {
        m_services.openSearch();
    }
    refreshCustomerWindow();
}

bool AcctEditController::addNextCustomer() {
    if (!m_layout.addNextShown) {
        return false;
    }
    engine::OpenTable& c = customer();
    // The current customer's edits are written first, because the numbering that follows may move
    // the table to the new record.
    c.update();

    // The numbering.
    if (!orders::AddAcct(m_g)) {
        m_g.dialogs().ok("Note", {"Abandoning New Customer Creation."});
        return false;
    }

    // The company's defaults, stored at once.
    entry::giveNewCustomerDefaults(m_g, c, true);
    c.setOrder(kAccountTag);

    // The first pay-by of the lookup data.
    if (engine::isBlank(c.text(Cust::typepaycd))) {
        engine::OpenTable* lookup = m_g.workAreas().find("lookup");
        bool found = false;
        if (lookup) {
            const orders::lines::TablePlace keep(lookup);
            lookup->setOrder("catonly");
            std::string key = "PAYBY";
            // The category is padded with blanks to the full field width, so the search by
            // beginning accepts only PAYBY itself and not a longer category that starts the same
            // way.
            key.resize(static_cast<std::size_t>(lookup->field(data::Lookup::lucategory).width), ' ');
            if (lookup->seek(engine::Value(key), engine::SeekMode::Prefix)) {
                found = true;
                c.replace(
                    {{Cust::typepaycd,
                      fitted(c, Cust::typepaycd,
                             std::string(engine::trim(lookup->text(data::Lookup::lucode))))},
                     {Cust::typepay,
                      fitted(c, Cust::typepay,
                             std::string(engine::trim(lookup->text(data::Lookup::ludata))))}});
            }
        }
        if (!found) {
            m_g.dialogs().wait({"Pay Type Entry not found.", {}, false, true});
        }
    }
    // The first pay-by may be a TERMS code, which needs terms as well, and when no entry was found
    // the blank pay-by gets its default here. Both have to happen before the record is written.
    payByRule();
    c.update();
    refreshCustomerWindow();
    return true;
}

void AcctEditController::viewNotes() {
    if (m_form == AcctForm::View) {
        return;
    }
    if (m_services.windows) {
        m_services.windows->open(kAccNotes);
        m_services.windows->activate(kAccNotes);
    }
}

void AcctEditController::charge2Clicked() {
    engine::OpenTable& c = customer();
    if (!m_layout.charge2Possible || c.eof()) {
        return;
    }
    c.replace(Cust::nochrg2, !c.logical(Cust::nochrg2));
    m_g.nochanges = false;
    engine::OpenTable& order = m_g.workAreas().required(data::TmpOrder::kTable, "AcctEdit");
    // The note speaks of the working order, whose own nochrg2 is read but not changed here; only
    // the customer's switch was turned over.
    m_g.dialogs().wait({"Current order includes " +
                            std::string(order.logical(data::Order::nochrg2) ? "No " : "") +
                            controlText(m_g, Co::chrg2name),
                        std::chrono::seconds(2)});
    // The working order's charge 2 starts again from nothing whichever way the customer went.
    order.replace(data::Order::misc_chrg2, 0.0);
    order.update();
    if (m_services.windows) {
        m_services.windows->refresh(shell::kKytItmFm);
    }
}

void AcctEditController::done() {
    engine::OpenTable& c = customer();
    // The edits are written while the table still stands on the edited customer, before it is
    // moved back.
    c.update();
    m_g.dialogs().wait({std::string(kReturningNote), {}, false, true});
    // The remembered number is used only if it lies within the table, so 0 from an empty start, or
    // a number past the last record, leaves the table where it is.
    if (m_g.SavedAcctInfoRN >= 1 && m_g.SavedAcctInfoRN <= c.recordCount()) {
        c.go(m_g.SavedAcctInfoRN);
    }
    refreshCustomerWindow();
}

} // namespace zentu::records
