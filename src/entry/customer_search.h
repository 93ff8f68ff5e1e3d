// Finding a customer: the search dialog AcctPk "Locate A Customer", the caterer picker CaterPk
// "Locate A Caterer", their shared result list AccPkLst "Entries to Choose From", the in-dialog
// list of acctpklb and the lookup-table list `lookup`.
//
// Each dialog is a controller here and a thin window in entry/widgets/. The controllers work on
// the customer work area acctinfo (row-buffered, shared) and hand their answer over in
// selectedrn: the chosen record's number, or 0 for no choice.
//
// THE RECORD POINTER IS THE LIST. A result list is a view of acctinfo in the tag the search
// set, not a copy: the row in focus is acctinfo's current record, and moving one moves the
// other. While a search dialog is open, records marked deleted are passed over (a number claim
// that was lost leaves a blank deleted record behind); the dialog makes them visible again
// when it goes, as every other user of the work area expects.
#pragma once

#include "orders/line_booking.h"
#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::entry {

inline constexpr std::string_view kAcctPk = "AcctPk";
inline constexpr std::string_view kCaterPk = "CaterPk";
inline constexpr std::string_view kAccPkLst = "AccPkLst";
inline constexpr std::string_view kAcctEdit = "AcctEdit";
inline constexpr std::string_view kAcctFrm = "AcctFrm";

inline constexpr std::string_view kNoRecordsFound = "no records found.";
inline constexpr int kSearchWidth = 15; // MiscData.searchval

// The search options of SearchForGrp, in their order on the dialog.
enum class SearchOption { AccountNumber, Company, LastName, Zip, Phone };
std::string_view optionCaption(SearchOption option);

// The customer tag of an option: with TEMP accounts included the CB tags, else the NT tags.
std::string_view customerTag(SearchOption option, bool tempsIn);
// The caterer tag of an option.
std::string_view catererTag(SearchOption option);

// The account key of a search text: trimmed, zeros added on the left, the last six
// characters ("123" gives "000123", "1234567" gives "234567", "" gives "000000").
std::string accountKey(std::string_view searchText);

// Whether a dialog stays open or closes after a button.
enum class After { Stay, Close };

// What the search dialogs need of the running program. Each member may be empty where a test
// does not reach it.
struct CustomerSearchServices {
    // The customer editor (AcctEdit), the customer window (AcctFrm) and the windows the credit
    // check redraws, by their public names.
    ui::WindowRegistry* windows = nullptr;
    // The credit check that a pick from the result list runs.
    orders::LineBookingServices booking;
    // Shows the result list modally; returns when it closes.
    std::function<void(class ResultListController&)> showList;
};

// The result list AccPkLst over acctinfo as the search left it.
class ResultListController {
public:
    struct Column {
        std::string heading;
        std::string field;
    };

    ResultListController(shell::Globals& g, engine::OpenTable& customers,
                         const CustomerSearchServices& services);

    engine::OpenTable& customers() const { return m_customers; }
    // Company, Address, City, Lastname, Firstname, Phone, Acct #, St, Zip. The address column
    // shows addr2 for the one company whose name holds KYT and whose town holds DUNMERE.
    const std::vector<Column>& columns() const { return m_columns; }
    // Whether a double-click on that column selects: every column but Zip.
    bool doubleClickSelects(std::size_t column) const;

    // Select: the record in focus into selectedrn (0 when the list stands on no record or on
    // the no-customer record); for a customer, the credit check runs on it and the order is
    // marked changed. Closes the list.
    void select();
    // Quit, Esc on Select, the close box, losing the focus: no choice. Closes the list.
    void quit();

private:
    shell::Globals& m_g;
    engine::OpenTable& m_customers;
    CustomerSearchServices m_services;
    std::vector<Column> m_columns;
};

// Shared by the search dialogs: the customer work area, its deleted records passed over, and
// MiscData.searchval.
class SearchDialogBase {
public:
    SearchDialogBase(shell::Globals& g, const CustomerSearchServices& services);
    ~SearchDialogBase();
    SearchDialogBase(const SearchDialogBase&) = delete;
    SearchDialogBase& operator=(const SearchDialogBase&) = delete;

    SearchOption option() const { return m_option; }
    const std::string& searchText() const { return m_searchText; }
    // The search box's text, upper-cased and cut to 15 characters, kept in MiscData.searchval
    // when that table is open.
    void setSearchText(std::string_view text);

    // When the dialog gets the focus back with a choice made in the list, it closes itself.
    bool closesOnFocus() const { return m_g.selectedrn > 0; }

    // Quit and the close box: selectedrn 0, order cbacctnum, on the blank-number record.
    After quit();

protected:
    engine::OpenTable& customers() const { return m_customers; }
    // The exact account search in `tag`: found closes with selectedrn, else the note.
    After seekAccount(std::string_view tag);
    // Positions on the first key of the current tag beginning with the search text and shows
    // the list; closes when the list made a choice.
    After showList();
    void setOptionAndTag(SearchOption option, std::string_view tag);

    shell::Globals& m_g;
    CustomerSearchServices m_services;
    engine::OpenTable& m_customers;
    std::string m_searchText;
    SearchOption m_option = SearchOption::AccountNumber;
};

// What the two customer searches share: the options over the CB or NT tags, the TEMP box, the
// switch of a text that begins with a letter, and whether a customer can be added.
class CustomerTagSearch : public SearchDialogBase {
public:
    bool tempsIn() const { return m_tempsIn; }
    void chooseOption(SearchOption option);
    // Any change of the TEMP box resets the option to "Account #" with a note.
    void setTempsIn(bool tempsIn);
    // Add New Customer is offered only while the customer editor can be opened: a customer
    // numbered here is named and completed there.
    bool canAddCustomer() const;

protected:
    using SearchDialogBase::SearchDialogBase;
    // Starts a search: selectedrn 0, and with "Account #" a text that begins with a letter
    // becomes a company search (a last-name search with LnSearch).
    void beginSearch();

private:
    bool m_tempsIn = true;
};

// The customer search AcctPk.
class CustomerSearchController : public CustomerTagSearch {
public:
    // Opening: selectedrn 0, the search text blank, "Account #" and TEMP accounts in.
    // Requires: acctinfo open.
    CustomerSearchController(shell::Globals& g, const CustomerSearchServices& services);

    After search();
    After addNewCustomer();
};

// The caterer picker CaterPk: the caterer tags only, "Company" at opening.
class CatererSearchController : public SearchDialogBase {
public:
    // Requires: acctinfo open.
    CatererSearchController(shell::Globals& g, const CustomerSearchServices& services);

    // False when the customer table has no caterer tags: every search then says
    // "no records found.".
    bool hasCatererTags() const { return m_hasTags; }
    void chooseOption(SearchOption option);
    After search();

private:
    bool m_hasTags;
};

// acctpklb "Locate A Customer": AcctPk with its list inside the dialog. Opening keeps the
// result and the search text; a name, zip or phone search positions the table and shows the
// inner list; a pick from it runs no credit check; Add New Customer claims no shared number
// and sets no noarbatch default.
class InlineSearchController : public CustomerTagSearch {
public:
    InlineSearchController(shell::Globals& g, const CustomerSearchServices& services);

    // True once a name, zip or phone search has shown the inner list.
    bool listShown() const { return m_listShown; }
    After search();
    // Enter or a click on the entry in focus.
    After pick();
    After addNewCustomer();

private:
    bool m_listShown = false;
};

// `lookup`: the code and description list over the Lookup table as it stands.
class LookupListController {
public:
    // Requires: lookup open.
    explicit LookupListController(shell::Globals& g);
    engine::OpenTable& entries() const { return m_lookup; }
    void select(); // the entry in focus into selectedrn (0 on none); marks the order changed
    void quit();

private:
    shell::Globals& m_g;
    engine::OpenTable& m_lookup;
};

// The company's defaults of a customer just numbered, stored at once: acctcat from AcctCat,
// taxsw from TaxNewAcct with taxblswtch "Y" or "N" to match, and with `withNoarbatch` the
// noarbatch default.
void giveNewCustomerDefaults(shell::Globals& g, engine::OpenTable& customers, bool withNoarbatch);

// The picker procedures "AcctPk" and "CaterPk" for other subsystems: each shows its dialog
// modally through `run` and leaves the answer in selectedrn.
void registerSearchProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                              std::function<void()> runAcctPk, std::function<void()> runCaterPk);

} // namespace zentu::entry
