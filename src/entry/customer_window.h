// The customer window AcctFrm " Customer Information " and its credit pop-up FinFrm: the
// controllers of what the user does there, and the import of a contact from the contact
// manager ("Get from Goldmine").
//
// The window is no copy: it shows the record in focus of acctinfo, and that record is the
// working order's customer (the blank-number record: no customer; "000001": the cash customer).
// EVERY EDITED BOX IS STORED WHEN IT IS LEFT. The customer table is shared with row buffering;
// a change left pending in the buffer would ride into whatever transaction next writes the
// table, or be lost when the pointer moves under another window. So each box writes its field
// and updates the record at once, and nothing of this window waits in the buffer.
#pragma once

#include "availability/alt_prices.h"
#include "entry/customer_search.h"
#include "orders/working_order.h"
#include "shell/globals.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zentu::platform {
class ContactManagerLink;
}

namespace zentu::entry {

inline constexpr std::string_view kFinFrm = "FinFrm";
inline constexpr std::string_view kAcctFrmCaption = " Customer Information ";
// "Credit" at both ends of the title bar, 67 blanks between.
std::string finFrmCaption();

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kLockedRed{255, 0, 0};

// The controls a locked customer draws red.
inline constexpr std::array<std::string_view, 12> kLockedControls = {
    "Company", "Locked",    "addr1",    "addr2",   "city", "state",
    "zip",     "firstname", "lastname", "middlei", "dear", "JobTitle"};

// The background of FinFrm for the customer in focus: green, then pink when the total is over
// the credit limit, red with money over 120 days, light red with money over 90 days, each
// later test replacing the earlier colour.
Rgb agingColour(double allperiods, double crlimit, double over90, double over120);

// Whether a customer record is locked for payments past due: lockedacct, trimmed, upper-cased,
// begins with Y.
bool isLocked(std::string_view lockedacct);

// The boxes of the window that the user edits, each stored when left.
enum class EditBox { Locked, SalesRep, MapPage, CrossSt, IntMemo, ExtMemo };

struct CustomerWindowServices {
    // The windows this one drives by name: ShipFrm, KytOrdFm, KytItmFm, NaltoFrm, AcctFrm.
    ui::WindowRegistry* windows = nullptr;
    // SafeExit of the clear-screen path.
    orders::WorkingOrderServices working;
    // Re-pricing the lines from a sales person's price file.
    availability::RepriceServices reprice;
    // Shows the customer search AcctPk modally; returns when it closes.
    std::function<void()> openSearch;
    // Opens the conversation with the contact manager; throws ContactManagerUnavailable.
    std::function<std::unique_ptr<platform::ContactManagerLink>()> contactManager;
};

// What a refresh draws.
struct CustomerView {
    bool locked = false;
    Rgb textColour = kBlack;
};

class CustomerWindowController {
public:
    // Requires: acctinfo, tmporder, tmpitems, tmpship and co_ctrl open.
    CustomerWindowController(shell::Globals& g, const CustomerWindowServices& services);

    // Whether a customer is in focus (account number above 0; the cash customer counts).
    bool customerInFocus() const;
    // "Get from Goldmine" exists only in SERVICE order entry.
    bool contactImportOffered() const;
    // "Memo to go on invoice"; in the client edition "Memo to go on delivery ticket".
    std::string extMemoCaption() const;

    // Find Customer.
    void findCustomer();
    // Show Aging: the pop-up, without the next loss of focus testing the sales person.
    void showAging();
    // The window gets the focus: the record is remembered in SavedAcctInfoRN and shown.
    void entered();
    // The window loses the focus. False when the user must stay (the sales person is required).
    bool left();
    // What the window draws; says "This customer has payments past due." for a locked one and
    // enables the delivery window for a customer.
    CustomerView refresh();

    // Entering an edited box: Locked and the memos mark the order changed, the Sales Person
    // box too and remembers its value.
    void boxEntered(EditBox box);
    // Leaving an edited box with its text: stored at once, upper-cased where the box says so.
    // Unlocking needs MASTER or ADMIN rights; refused, the field keeps its value and false
    // comes back. Nothing is stored on the blank-number record.
    bool boxLeft(EditBox box, const std::string& text);

    // Get from Goldmine.
    void importFromContactManager();

private:
    engine::OpenTable& customer() const;
    void leaveSalesPerson(const std::string& value);

    shell::Globals& m_g;
    CustomerWindowServices m_services;
    std::string m_salesRepOnEntry;
};

// The credit pop-up FinFrm over the customer in focus.
class CreditPopupController {
public:
    struct Line {
        std::string label;
        std::string field;
    };
    explicit CreditPopupController(shell::Globals& g);
    // Current, Over 30, Over 60, Over 90, Over 120, Total, Credit Limit, As of.
    static const std::array<Line, 8>& lines();
    // The background for the customer in focus now.
    Rgb background() const;

private:
    shell::Globals& m_g;
};

} // namespace zentu::entry
