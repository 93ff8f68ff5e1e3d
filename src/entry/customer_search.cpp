/*
 * Runs the customer search dialogs: the typed text and the chosen option become an index order and
 * a seek on the customer table. The outcome travels in the shared selectedrn, a record number or 0
 * for no choice, while the returned After tells the dialog whether to close. An account number is
 * sought exactly; other options seek a prefix and leave the choice to a list. Searches therefore
 * clear selectedrn first, and showList judges by it whether a record was picked. The dialogs also
 * share the customer table's order and position, so a tag must be set before the seek that depends
 * on it.
 */
#include "entry/customer_search.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "orders/number_claims.h"
#include "orders/stat_updt.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <cassert>
#include <chrono>

namespace zentu::entry {

namespace {

namespace Cust = data::AcctInfo;

constexpr std::string_view kAccountTag = "cbacctnum";

// Gives nullptr both when the control table is not open and when it stands on no record, so
// callers need one test before reading a setting.
const engine::OpenTable* companyControls(shell::Globals& g) {
    const engine::OpenTable* co = g.workAreas().find(data::CoCtrl::kAlias);
    return co && !co->eof() ? co : nullptr;
}

// A control table without the field counts as the setting being off; the field is looked for
// before it is read.
bool controlSet(shell::Globals& g, std::string_view field) {
    const engine::OpenTable* co = companyControls(g);
    return co && co->fieldIndex(field) && co->logical(field);
}

void noteWithoutWaiting(shell::Globals& g, const std::string& text) {
    g.dialogs().wait({text, std::chrono::milliseconds(0), false, true});
}

// The working order's hold ticks, one letter each.
std::string holdTicks(shell::Globals& g) {
    const engine::OpenTable& header = orders::lines::workingHeader(g);
    std::string ticks;
    for (int n = 1; n <= data::Order::kHolds; ++n) {
        ticks += header.logical(data::Order::orderhold(n)) ? 'Y' : 'N';
    }
    return ticks;
}

// The placeholder customer: the record with the blank account number.
void goToNoCustomer(engine::OpenTable& customers) {
    customers.setOrder(kAccountTag);
    if (!customers.seek(std::string(6, ' '), engine::SeekMode::Exact)) {
        customers.goTop();
    }
}

} // namespace

std::string_view optionCaption(SearchOption option) {
    switch (option) {
    case SearchOption::AccountNumber:
        return "Account #";
    case SearchOption::Company:
        return "Company";
    case SearchOption::LastName:
        return "Last Name";
    case SearchOption::Zip:
        return "Zip";
    case SearchOption::Phone:
        return "Phone #";
    }
    return {};
}

// Apart from the account number, which has one tag for both cases, each option has a pair of tags
// and `tempsIn` picks between them. The order must therefore be set again when that switch
// changes.
std::string_view customerTag(SearchOption option, bool tempsIn) {
    switch (option) {
    case SearchOption::AccountNumber:
        return kAccountTag;
    case SearchOption::Company:
        return tempsIn ? "CBCo" : "NTCo";
    case SearchOption::LastName:
        return tempsIn ? "CBLn" : "NTLn";
    case SearchOption::Zip:
        return tempsIn ? "CBZip" : "NTZip";
    case SearchOption::Phone:
        return tempsIn ? "CBPhone" : "NTPhone";
    }
    return kAccountTag;
}

std::string_view catererTag(SearchOption option) {
    switch (option) {
    case SearchOption::AccountNumber:
        return "CaterAccNo";
    case SearchOption::Company:
        return "CaterCo";
    case SearchOption::LastName:
        return "CaterLN";
    case SearchOption::Zip:
        return "CaterZip";
    case SearchOption::Phone:
        return "CaterPhone";
    }
    return "CaterCo";
}

// Pads with zeros on the left and keeps the last six characters: "42" gives "000042" and "1234567"
// gives "234567". An empty text gives "000000", so it does not land on the blank-numbered record
// that goToNoCustomer seeks.
std::string accountKey(std::string_view searchText) {
    const std::string key = "000000" + std::string(engine::trim(searchText));
    return key.substr(key.size() - 6);
}

// ---- the result list ----

ResultListController::ResultListController(shell::Globals& g, engine::OpenTable& customers,
                                           const CustomerSearchServices& services)
    : m_g(g), m_customers(customers), m_services(services) {
    const engine::OpenTable* co = companyControls(g);
    // Both the name and the city must match, in any letter case, for the list to show the second
    // address line; otherwise, or without a control record, it shows the first.
    const bool secondLine =
        co && engine::upper(co->text(data::CoCtrl::co_name)).find("KYT") != std::string::npos &&
        engine::upper(co->text(data::CoCtrl::city)).find("DUNMERE") != std::string::npos;
    m_columns = {{"Company", std::string(Cust::company)},
                 {"Address", std::string(secondLine ? Cust::addr2 : Cust::addr1)},
                 {"City", std::string(Cust::city)},
                 {"Lastname", std::string(Cust::lastname)},
                 {"Firstname", std::string(Cust::firstname)},
                 {"Phone", std::string(Cust::phone)},
                 {"Acct #", std::string(Cust::acctnum)},
                 {"St", std::string(Cust::state)},
                 {"Zip", std::string(Cust::zip)}};
}

// Goes by the heading text set in the constructor, so renaming the "Zip" column there would make
// it selectable. A column past the end selects nothing.
bool ResultListController::doubleClickSelects(std::size_t column) const {
    return column < m_columns.size() && m_columns[column].heading != "Zip";
}

void ResultListController::select() {
    // A search whose key nothing begins with leaves the list on no record, and the
    // no-customer record is no customer: neither is a choice.
    if (m_customers.eof() || m_customers.bof() ||
        engine::isBlank(m_customers.text(Cust::acctnum))) {
        m_g.selectedrn = 0;
        return;
    }
    m_g.selectedrn = m_customers.recno();
    // ChkCredit runs with the customer table's area selected, and the caller's area is selected
    // again afterwards.
    const int area = m_g.workAreas().selectedArea();
    m_g.workAreas().select(m_customers.alias());
    orders::ChkCredit(m_g, m_services.booking);
    m_g.workAreas().select(area);
    // A pick from the list counts as a change to the order. CustomerSearchController::search()
    // overrides this after an exact account match.
    m_g.nochanges = false;
}

void ResultListController::quit() {
    m_g.selectedrn = 0;
}

// ---- shared by the search dialogs ----

SearchDialogBase::SearchDialogBase(shell::Globals& g, const CustomerSearchServices& services)
    : m_g(g), m_services(services),
      m_customers(g.workAreas().required(Cust::kTable, "Locate A Customer")) {
    // Deleted customers stay hidden for as long as the dialog lives; the destructor shows them
    // again, whatever the setting was before. The table must stay open for that whole time, since
    // m_customers is a reference to it.
    m_customers.setShowDeleted(false);
}

SearchDialogBase::~SearchDialogBase() {
    m_customers.setShowDeleted(true);
}

// Besides being cut to width and upper-cased, the text is stored in the misc record, if there is
// one. InlineSearchController reads it from there when it opens, so an empty text set by another
// dialog clears that memory too.
void SearchDialogBase::setSearchText(std::string_view text) {
    m_searchText = engine::upper(text.substr(0, std::min<std::size_t>(text.size(), kSearchWidth)));
    if (engine::OpenTable* misc = m_g.workAreas().find(data::MiscData::kTable);
        misc && !misc->eof()) {
        misc->replace(data::MiscData::searchval, m_searchText);
        misc->update();
    }
}

void SearchDialogBase::setOptionAndTag(SearchOption option, std::string_view tag) {
    m_option = option;
    m_customers.setOrder(tag);
}

// A miss leaves selectedrn as it was, which is why the searches set it to 0 before they call this.
After SearchDialogBase::seekAccount(std::string_view tag) {
    m_customers.setOrder(tag);
    if (m_customers.seek(accountKey(m_searchText), engine::SeekMode::Exact)) {
        m_g.selectedrn = m_customers.recno();
        return After::Close;
    }
    noteWithoutWaiting(m_g, std::string(kNoRecordsFound));
    return After::Stay;
}

// An empty key lists from the top. The seek's result is not tested: a miss leaves the list on no
// record, which ResultListController::select() refuses as a choice.
After SearchDialogBase::showList() {
    const std::string key(engine::trim(m_searchText));
    if (key.empty()) {
        m_customers.goTop();
    } else {
        m_customers.seek(key, engine::SeekMode::Prefix);
    }
    ResultListController list(m_g, m_customers, m_services);
    // The callback must not return before the user has chosen or quit, because selectedrn is read
    // right after it. Without a callback nothing is chosen and the dialog stays.
    if (m_services.showList) {
        m_services.showList(list);
    }
    return m_g.selectedrn > 0 ? After::Close : After::Stay;
}

// Leaves the customer table on the blank-numbered record, or on the first one if there is none, so
// the record last browsed does not stay current.
After SearchDialogBase::quit() {
    m_g.selectedrn = 0;
    goToNoCustomer(m_customers);
    return After::Close;
}

// ---- AcctPk ----

CustomerSearchController::CustomerSearchController(shell::Globals& g,
                                                   const CustomerSearchServices& services)
    : CustomerTagSearch(g, services) {
    g.selectedrn = 0;
    setSearchText("");
    setOptionAndTag(SearchOption::AccountNumber, kAccountTag);
}

void CustomerTagSearch::chooseOption(SearchOption option) {
    setOptionAndTag(option, customerTag(option, m_tempsIn));
}

// The tag in use belongs to the old setting, so the option falls back to the account number, whose
// tag is the same either way, and the user is asked to choose again. Setting the same value again
// does nothing.
void CustomerTagSearch::setTempsIn(bool tempsIn) {
    if (tempsIn == m_tempsIn) {
        return;
    }
    m_tempsIn = tempsIn;
    setOptionAndTag(SearchOption::AccountNumber, kAccountTag);
    noteWithoutWaiting(m_g, "Resetting lookup method.  Please select lookup method again.");
}

// addCustomer uses the window registry without a test of its own, so both addNewCustomer methods
// ask this first.
bool CustomerTagSearch::canAddCustomer() const {
    return m_services.windows && m_services.windows->hasOpener(kAcctEdit);
}

void CustomerTagSearch::beginSearch() {
    m_g.selectedrn = 0;
    // A text that begins with a letter is a name, whatever the option says.
    if (m_option == SearchOption::AccountNumber && !m_searchText.empty() &&
        engine::upper(m_searchText[0]) >= 'A') {
        chooseOption(controlSet(m_g, data::CoCtrl::lnsearch) ? SearchOption::LastName
                                                             : SearchOption::Company);
    }
}

After CustomerSearchController::search() {
    beginSearch();
    if (m_option == SearchOption::AccountNumber) {
        // The exact number is as good a pick as the list's: a locked customer gets its
        // CREDIT holds however it was found.
        if (seekAccount(kAccountTag) == After::Stay) {
            return After::Stay;
        }
        // Found by its number, the customer alone is no change to the order; the holds a
        // locked account sets are.
        const bool unchanged = m_g.nochanges;
        const std::string holds = holdTicks(m_g);
        ResultListController(m_g, m_customers, m_services).select();
        m_g.nochanges = unchanged && holdTicks(m_g) == holds;
        return After::Close;
    }
    return showList();
}

// Writes into the record the customer table stands on. Without a control record the category is
// empty and the customer not taxable. The tax answer is kept twice, as a logical and as "Y" or
// "N", so the two must be set together.
void giveNewCustomerDefaults(shell::Globals& g, engine::OpenTable& customers, bool withNoarbatch) {
    const engine::OpenTable* co = companyControls(g);
    const bool taxable = co && co->logical(data::CoCtrl::taxnewacct);
    customers.replace({{Cust::acctcat, co ? co->text(data::CoCtrl::acctcat) : std::string()},
                       {Cust::taxsw, taxable},
                       {Cust::taxblswtch, taxable ? "Y" : "N"}});
    if (withNoarbatch) {
        customers.replace(Cust::noarbatch, co && co->logical(data::CoCtrl::noarbatch));
    }
    customers.update();
}

namespace {

// Add New Customer of both search dialogs: the claim, the company's defaults stored at once,
// then the editor. False when the claim was abandoned.
// withSharedNumber: AcctPk's form, which also records the number company-wide and sets the
// noarbatch default; without it, acctpklb's.
bool addCustomer(shell::Globals& g, const CustomerSearchServices& services,
                 engine::OpenTable& customers, bool withSharedNumber) {
    // The numbering.
    if (!orders::AddAcct(g)) {
        g.dialogs().ok("Note", {"Abandoning New Customer Creation."});
        return false;
    }
    // AddAcct has to leave the customer table on the new record: its number is read from there,
    // and the defaults below go into the same record.
    const std::string acctnum = customers.text(Cust::acctnum);
    if (withSharedNumber && g.gvMultiSite) {
        orders::NumUpdt(g, "Customer", acctnum);
    }

    giveNewCustomerDefaults(g, customers, withSharedNumber);

    // The editor names and completes the customer. The in-dialog search shows the new
    // customer in the customer window first and always opens the editor anew.
    customers.setOrder(kAccountTag);
    if (!withSharedNumber) {
        services.windows->refresh(kAcctFrm);
        services.windows->release(kAcctEdit);
        services.windows->open(kAcctEdit);
    } else if (services.windows->isShown(kAcctEdit)) {
        services.windows->activate(kAcctEdit);
    } else {
        services.windows->open(kAcctEdit);
    }
    return true;
}

} // namespace

After CustomerSearchController::addNewCustomer() {
    assert(canAddCustomer());
    if (!canAddCustomer() || !addCustomer(m_g, m_services, m_customers, true)) {
        return After::Stay;
    }
    // The new customer is not handed back as a pick: the dialog closes with 0 and the editor
    // carries on with the record.
    m_g.selectedrn = 0;
    return After::Close;
}

// ---- CaterPk ----

CatererSearchController::CatererSearchController(shell::Globals& g,
                                                 const CustomerSearchServices& services)
    : SearchDialogBase(g, services),
      m_hasTags(customers().hasTag(catererTag(SearchOption::Company))) {
    g.selectedrn = 0;
    setSearchText("");
    m_option = SearchOption::Company;
    // The company tag stands for the whole set of caterer tags: when the table lacks it, no order
    // is set here or in chooseOption, and search() only reports that nothing was found.
    if (m_hasTags) {
        customers().setOrder(catererTag(m_option));
    }
}

void CatererSearchController::chooseOption(SearchOption option) {
    m_option = option;
    if (m_hasTags) {
        customers().setOrder(catererTag(option));
    }
}

After CatererSearchController::search() {
    m_g.selectedrn = 0;
    if (!m_hasTags) {
        noteWithoutWaiting(m_g, std::string(kNoRecordsFound));
        return After::Stay;
    }
    // A text that begins with a digit is an account number; one that begins with a letter
    // never changes the option.
    const char first = m_searchText.empty() ? ' ' : m_searchText[0];
    // "42" typed under the company option switches to the account number and is sought as
    // "000042". The switch goes through chooseOption, so the dialog's option follows.
    if (first >= '0' && first <= '9' && m_option != SearchOption::AccountNumber) {
        chooseOption(SearchOption::AccountNumber);
    }
    // An exact match closes the dialog straight from seekAccount, without
    // ResultListController::select(), so no credit check runs and nochanges keeps its value.
    if (m_option == SearchOption::AccountNumber) {
        return seekAccount(catererTag(SearchOption::AccountNumber));
    }
    return showList();
}

// ---- acctpklb ----

InlineSearchController::InlineSearchController(shell::Globals& g,
                                               const CustomerSearchServices& services)
    : CustomerTagSearch(g, services) {
    if (const engine::OpenTable* misc = g.workAreas().find(data::MiscData::kTable);
        misc && !misc->eof()) {
        // Starts from the text of the last search instead of clearing it. The trimmed view is
        // copied into a string within the same statement, so it cannot outlive the text it points
        // into.
        m_searchText = std::string(engine::trimRight(misc->text(data::MiscData::searchval)));
    }
    setOptionAndTag(SearchOption::AccountNumber, kAccountTag);
}

// Unlike showList(), this does not wait for a choice: it places the customer table, marks the list
// as shown and stays open. The choice comes later through pick(), which reads the record the table
// then stands on.
After InlineSearchController::search() {
    beginSearch();
    if (m_option == SearchOption::AccountNumber) {
        return seekAccount(kAccountTag);
    }
    const std::string key(engine::trim(m_searchText));
    if (key.empty()) {
        m_customers.goTop();
    } else {
        m_customers.seek(key, engine::SeekMode::Prefix);
    }
    m_listShown = true;
    return After::Stay;
}

After InlineSearchController::pick() {
    if (m_customers.eof() || m_customers.bof()) {
        m_g.selectedrn = 0;
        return After::Stay;
    }
    m_g.selectedrn = m_customers.recno();
    // The list may have been in name, zip or phone order; the customer table is left in account
    // order once the record number is taken.
    m_customers.setOrder(kAccountTag);
    return After::Close;
}

After InlineSearchController::addNewCustomer() {
    assert(canAddCustomer());
    if (!canAddCustomer()) {
        return After::Stay;
    }
    // False selects the form that neither records the number company-wide nor sets the noarbatch
    // default, and that opens the editor anew.
    if (!addCustomer(m_g, m_services, m_customers, false)) {
        return After::Stay;
    }
    m_g.selectedrn = 0;
    return After::Close;
}

// ---- lookup ----

LookupListController::LookupListController(shell::Globals& g)
    : m_g(g), m_lookup(g.workAreas().required(data::Lookup::kTable, "Entries to Choose From")) {}

void LookupListController::select() {
    // On no record the choice is 0, yet nochanges is cleared all the same; quit() leaves it alone.
    m_g.selectedrn = m_lookup.eof() || m_lookup.bof() ? 0 : m_lookup.recno();
    m_g.nochanges = false;
}

void LookupListController::quit() {
    m_g.selectedrn = 0;
}

void registerSearchProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                              std::function<void()> runAcctPk, std::function<void()> runCaterPk) {
    // The procedures hold `g` by reference, so it must outlive the registry's use of them, while
    // the callbacks are copied. Clearing selectedrn first means that a dialog which ends without a
    // choice leaves 0 and not an earlier pick.
    registry.add(kAcctPk, [&g, runAcctPk] {
        g.selectedrn = 0;
        runAcctPk();
    });
    registry.add(kCaterPk, [&g, runCaterPk] {
        g.selectedrn = 0;
        runCaterPk();
    });
}

} // namespace zentu::entry
