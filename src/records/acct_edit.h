// The customer editor AcctEdit "Customer Billing Information" and its read-only form AcctVu, the
// caterer view of the order header: the controller of both, and the menu procedure that opens
// the editor.
//
// Both work on the record in focus of acctinfo, which is also the customer window's record:
// moving the editor to another customer moves the customer window with it, and Done puts
// acctinfo back on the record in SavedAcctInfoRN.
//
// BUFFERING. acctinfo is shared with row buffering: what the user types is written into the
// record's buffer as each box is left, which locks the record, and reaches the table when the
// editor commits it (Done, Add Next Customer, Get Customer Record) or when the record in focus
// changes. Every commit runs before the pointer moves, so that a lock held by another
// workstation is reported (by the error handler the window action hands it to) while the
// editor still stands on the record, and the editor stays open.
//
// CARD DATA. Number, name and expiry of the card on file are kept sealed (data/card_fields.h).
// The number is only ever shown masked but for its last four digits; typing a number replaces
// the whole of it. A sealed value that does not open here shows "(unreadable)" and is kept
// until a new value is typed: a blank never overwrites it.
#pragma once

#include "data/customers.h"
#include "shell/globals.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::data {
class CardFields;
}
namespace zentu::engine {
class OpenTable;
}
namespace zentu::shell {
class PickList;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::records {

inline constexpr std::string_view kAcctEdit = "AcctEdit";
inline constexpr std::string_view kAcctVu = "AcctVu";
inline constexpr std::string_view kEditCustomers = "EditCustomers";
inline constexpr std::string_view kAcctEditCaption = "Customer Billing Information";
inline constexpr std::string_view kUnreadable = "(unreadable)";
inline constexpr std::string_view kNoAgeCatRow = "No AgeCat File.  Press Esc.";
inline constexpr std::string_view kReturningNote = "returning to activate customer.";

// The editor, or the view that shows a record without letting the user change it.
enum class AcctForm { Editor, View };

// The boxes that take typing (the card boxes have their own calls).
enum class AcctBox {
    Company,
    Dear,
    FirstName,
    MiddleI,
    LastName,
    JobTitle,
    Addr1,
    Addr2,
    City,
    State,
    Zip,
    CrossSt,
    MapPage,
    Phone,
    Ext,
    Phone2,
    Ext2,
    Fax,
    Email,
    PayBy,
    Terms,
    CcBrand,
    CrLimit,
    Locked,
    Discount,
    TaxYN,
    TaxCat,
    Commission,
    AcctCat,
    AgeCat,
    Salesman,
};

struct AcctBoxRule {
    AcctBox box;
    std::string_view control; // the control's name in the window
    std::string_view field;
    int maxLength = 0;        // 0: the field's width
    bool placeholder = false; // read-only while the placeholder record is in focus
    bool properCase = false;
    bool upperCase = false;
    bool number = false;
};
const std::vector<AcctBoxRule>& acctBoxRules();
const AcctBoxRule& acctBoxRule(AcctBox box);

// The lists of the editor.
enum class AcctList { PayBy, Terms, TaxCat, AgeCat, AcctCat };

struct AcctEditServices {
    // The windows this one drives by name: AcctFrm, KytItmFm, AccNotes.
    ui::WindowRegistry* windows = nullptr;
    // Shows the run-time pick list "Select One"; gvLkupVal holds the answer when it returns.
    std::function<void(shell::PickList&)> runPickList;
    // Shows the customer search AcctPk modally.
    std::function<void()> openSearch;
};

// What the window shows and hides, fixed when it opens.
struct AcctLayout {
    bool autoCapsShown = false;
    bool taxCheckBox = true; // false: the Taxable Y/N box with its label
    bool taxCatShown = false;
    bool storeCodeShown = false;
    bool getCustomerShown = false;
    bool addNextShown = false;
    bool charge2Possible = false; // the company lets charge 2 be turned off per customer
    // The client edition's tab order by control name; empty for the standard order.
    std::vector<std::string> tabOrder;
};

// What a refresh draws.
struct AcctDisplay {
    bool placeholder = false; // the placeholder controls are read-only
    bool companyRed = false;
    bool taxableTicked = false;
    bool charge2Shown = false;
    std::string charge2Caption;
    std::string lastYearTotal;
    std::string currentYearTotal;
    std::string cardNumber; // masked, or "(unreadable)"
    std::string cardName;
    std::string cardExpires; // MM/DD/YYYY
};

// The sales figures of the year, January to December, and of the year before.
inline constexpr std::array<std::string_view, 12> kThisYearSales = {
    data::AcctInfo::jan, data::AcctInfo::feb, data::AcctInfo::mar, data::AcctInfo::apr,
    data::AcctInfo::may, data::AcctInfo::jun, data::AcctInfo::jul, data::AcctInfo::aug,
    data::AcctInfo::sep, data::AcctInfo::oct, data::AcctInfo::nov, data::AcctInfo::dec};
inline constexpr std::array<std::string_view, 12> kLastYearSales = {
    data::AcctInfo::pyjan, data::AcctInfo::pyfeb, data::AcctInfo::pymar, data::AcctInfo::pyapr,
    data::AcctInfo::pymay, data::AcctInfo::pyjun, data::AcctInfo::pyjul, data::AcctInfo::pyaug,
    data::AcctInfo::pysep, data::AcctInfo::pyoct, data::AcctInfo::pynov, data::AcctInfo::pydec};

// "9,999,999": whole numbers with thousands separators.
std::string salesFigure(double amount);

class AcctEditController {
public:
    // Set-up: selects acctinfo and keeps its record in SavedAcctInfoRN.
    // Requires: acctinfo and co_ctrl open.
    AcctEditController(shell::Globals& g, const AcctEditServices& services,
                       AcctForm form = AcctForm::Editor);

    AcctForm form() const { return m_form; }
    const AcctLayout& layout() const { return m_layout; }
    engine::OpenTable& customer() const;
    bool onPlaceholder() const;

    // What a box shows: the field's text, trimmed on the right; numbers with their decimals;
    // in the view the category cut to four characters.
    std::string shown(AcctBox box) const;
    bool ticked(std::string_view field) const;

    // The window got the focus (opening, or back from another window): the pay-by rule, then
    // a refresh.
    AcctDisplay focusGained();
    // A refresh: the taxable rule's first step, the totals, the charge-2 caption.
    AcctDisplay display();

    // A box gets the focus. Returns the mask the box takes ("999-999-9999" for a phone under
    // the mask rule), else empty.
    std::string boxEntered(AcctBox box);
    // A box is left with what it holds: written into the record's buffer as its rule says,
    // then the box's rule (pay-by, terms, tax category, zip lookups).
    void boxLeft(AcctBox box, const std::string& text);
    // A check box of the record ("nowaiver", "caterer", ...) clicked.
    void checkClicked(std::string_view field, bool ticked);
    // The "Taxable" check box clicked: clearing it asks whether to leave the tax as it was.
    void taxableClicked(bool ticked);
    void setAutoCapsOff(bool off) { m_autoCapsOff = off; }

    // The card boxes left with what they hold. A number that is the masked one shown (or
    // "(unreadable)") is no new number; a blank one keeps an unreadable card.
    void cardNumberLeft(const std::string& text);
    void cardNameLeft(const std::string& text);
    // "MM/DD/YYYY"; anything else that is not blank leaves the expiry as it was.
    void cardExpiresLeft(const std::string& text);

    // Whether a printable key in that box opens its list instead of being typed.
    bool keyOpensList(AcctList list) const;
    // Opens a list; after a choice the field holds it. Does nothing where the list is closed.
    // `typed`, the key that opened it, highlights the first row that begins with it (in any
    // letter case), so that the key is not lost.
    void openList(AcctList list, const std::string& typed = {});

    void getCustomerRecord();
    // False when the numbering was abandoned.
    bool addNextCustomer();
    void viewNotes();
    void charge2Clicked();
    // Commits the record, shows the note, goes back to SavedAcctInfoRN. Throws the engine's
    // errors of the commit before anything moves.
    void done();

private:
    void payByRule();
    void termsRule();
    // A code typed in the Pay By or Terms box takes its description from the list (cursor
    // PAYBY or TERMS); a code not in the list has none.
    void describeCode(std::string_view cursor, std::string_view codeField,
                      std::string_view descriptionField);
    void setDefaultTerms();
    void clearTerms();
    void standardZipEntered();
    void standardZipLeft();
    void clientZipLeft();
    void clientStateLeft();
    // Offers the zip entries one by one; Yes copies the entry's city and state. Whether one
    // was taken.
    bool offerZipEntries(engine::OpenTable& zips, const std::vector<std::int64_t>& entries);
    bool writable(AcctBox box) const;
    void refreshCustomerWindow();
    // The card number as the window shows it: masked, or "(unreadable)".
    std::string shownCardNumber(data::CardFields& cards) const;

    shell::Globals& m_g;
    AcctEditServices m_services;
    AcctForm m_form;
    AcctLayout m_layout;
    bool m_autoCapsOff = false;
};

// The menu command "Edit Customer Data": refuses users whose rights begin with neither MASTER
// nor ADMIN; otherwise selects acctinfo, runs `openEditor` (which returns when the editor has
// closed) and selects the caller's table and order again.
void EditCustomers(shell::Globals& g, const std::function<void()>& openEditor);

// Whether the user's rights begin with MASTER or ADMIN.
bool mayEditCustomers(const shell::Globals& g);

} // namespace zentu::records
