// Finding a saved order: the bars of "Get An Order" and "View Orders", the customer's order list
// GetCusOr "Select an Order", the number dialogs GetOrder "Get a Specific Order" and GetOrdNo
// "Enter Order #", and the one way into the Order View Form.
//
// VIEW OR LOAD. A finished order (POSTED, IN, CANCELLED!) is only ever shown, read-only, in the
// Order View Form; any other order found from "Get An Order" is loaded into the working order,
// and only after SafeExit has let the working order go. "View Orders" loads nothing itself.
//
// The procedures work on the work areas order, orditem, acctinfo and tmporder. Each gives the
// caller's selected work area and its tag back when it ends, except after a load, which leaves
// them as Ordrload does.
#pragma once

#include "orders/working_order.h"
#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
}
namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::views {

inline constexpr std::string_view kOrdVuFrm = "OrdVuFrm";

// Whether a dialog stays open or closes after a button.
enum class After { Stay, Close };

// The order key of a typed number: "*" when the trimmed text begins with it (the latest order),
// else the trimmed text with zeros in front, cut to its last seven characters ("123" gives
// "0000123", "" gives "0000000", "12345678" gives "2345678").
std::string orderKey(std::string_view text);

class GetCusOrController;
class OrderNumberDialog;
class OrdPkLstController;
class OrdNumPkController;

// What the finders need of the running program. Each member may be empty where a test does not
// reach it; an empty window opener is a window closed without a choice.
struct ViewServices {
    orders::WorkingOrderServices working; // SafeExit, and loadOrder (Ordrload)
    // AcctPk "Locate A Customer" and AccHisRp, the account history report, by name.
    const shell::ProcedureRegistry* procedures = nullptr;
    // The application's menu bar: off while the Order View Form is open.
    std::function<void(bool on)> menuBar;
    // The Order View Form, modally, on the Order record in focus, PRIOR and NEXT following
    // Order's tag; returns when it closes.
    std::function<void(shell::Globals&)> showView;
    std::function<void(GetCusOrController&)> showCustomerOrders;
    std::function<void(OrderNumberDialog&)> showOrderNumber; // GetOrder and GetOrdNo
    std::function<void(OrdPkLstController&)> showOrderList;
    std::function<void(OrdNumPkController&)> showOrderNumberPicker;
    // GotoHeld "Held Orders", modeless: opens it (or brings it forward) and returns at once.
    std::function<void(shell::Globals&)> showHeldOrders;
};

// Opens the Order View Form on the Order record in focus, PRIOR and NEXT following `tag`: the
// menu bar off, VuItems made in the temp folder when missing and opened exclusively when not
// open, orditem in tag ordln, the window, the menu bar on again. The caller's selected work
// area and its tag come back; Order keeps `tag` and the record the view ended on.
void openView(shell::Globals& g, const ViewServices& services, std::string_view tag);

// The customer's order list "Select an Order": the orders of the customer acctinfo stands on,
// in tag acctdt (latest out date first, none last), records marked deleted passed over. The
// list is read as it is shown: the controller reads none of it.
class GetCusOrController {
public:
    struct Column {
        std::string heading;
        std::string field;
    };

    // Order in tag acctdt, on the customer's first order, passing over deleted records until
    // the list lets it go (its choice, its report, or its end).
    GetCusOrController(shell::Globals& g, const ViewServices& services);
    ~GetCusOrController();
    GetCusOrController(const GetCusOrController&) = delete;
    GetCusOrController& operator=(const GetCusOrController&) = delete;

    // False when no customer is active: the window closes at once.
    bool opens() const { return m_opens; }
    std::string customerNumber() const { return m_customer; }
    // Order #, PO #, Ordered, Status, Date Out, Date In, Deliver to.
    static const std::vector<Column>& columns();
    // The work area listed, and the key its rows begin with: the customer number as Order
    // holds it.
    engine::OpenTable& orders() const;
    const std::string& listKey() const { return m_key; }
    // The Order records listed, top to bottom.
    std::vector<std::int64_t> rows() const;
    // The Order record of the current row (0: none), which Order stands on.
    std::int64_t currentOrder() const { return m_current; }
    void setCurrentOrder(std::int64_t recno);
    // "Print Report" is offered only while the account history report exists.
    bool canPrintReport() const;

    // "Select Order": the current row's order, viewed when finished (tag custord), else
    // loaded after SafeExit. With no row: "Order not Found". The list closes in every case.
    void selectOrder();
    // "Quit w/o Selecting".
    void quit() {}
    // "Print Report": the account history report of the customer.
    void printReport();

private:
    // Order shows deleted records again as it did before the list.
    void letGo();

    shell::Globals& m_g;
    ViewServices m_services;
    bool m_opens = false;
    std::string m_customer;
    std::string m_key;
    std::int64_t m_current = 0;
    std::optional<bool> m_showedDeleted; // while the list holds Order
};

// The text box and the key rule shared by GetOrder and GetOrdNo.
class OrderNumberDialog {
public:
    virtual ~OrderNumberDialog() = default;
    virtual std::string title() const = 0;
    virtual std::string actionCaption() const = 0; // "Get Order" / "Use Order #"
    static constexpr std::string_view kLastOrderCaption =
        "Enter an * above or click here for last new order.";

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    // The main button ("Get Order" / "Use Order #"), and Enter in the box.
    virtual After act() = 0;
    // The last-order button: "*" into the box, then the main button.
    After lastOrder() {
        m_text = "*";
        return act();
    }
    virtual After quit() = 0;

protected:
    OrderNumberDialog(shell::Globals& g, const ViewServices& services)
        : m_g(g), m_services(services) {}
    shell::Globals& m_g;
    ViewServices m_services;
    std::string m_text;
};

// GetOrder "Get a Specific Order": Order searched in tag ordernumbr; a finished order is viewed
// there, any other loaded. SafeExit runs before either, so the working order is let go even
// for a view. A damaged index is logged in ZentuErr and the order looked for record by record.
class GetOrderController : public OrderNumberDialog {
public:
    GetOrderController(shell::Globals& g, const ViewServices& services)
        : OrderNumberDialog(g, services) {}
    std::string title() const override { return "Get a Specific Order"; }
    std::string actionCaption() const override { return "Get Order"; }
    After act() override;
    After quit() override; // selects acctinfo
};

// GetOrdNo "Enter Order #": hands back the chosen Order record in selectedrn (0 for none, with
// no message) and its number in gvTestOrdNum, Order standing on it in tag ordernumbr. SafeExit
// runs first; kept changes leave the dialog open.
class GetOrdNoController : public OrderNumberDialog {
public:
    GetOrdNoController(shell::Globals& g, const ViewServices& services);
    std::string title() const override { return "Enter Order #"; }
    std::string actionCaption() const override { return "Use Order #"; }
    After act() override;
    After quit() override;
};

// The bars.
void GetCustomerOrder(shell::Globals& g, const ViewServices& services); // "Get Customer's Order"
void GetOrderNumber(shell::Globals& g,
                    const ViewServices& services); // "Get A Specific Order Number"
void GetByDtOut(shell::Globals& g, const ViewServices& services);
void GetCusLO(shell::Globals& g, const ViewServices& services);
void VuAccOrd(shell::Globals& g, const ViewServices& services);
void VuOrders(shell::Globals& g, const ViewServices& services);
void ViewOpenOrders(shell::Globals& g, const ViewServices& services); // "That are Open(Uncleared)"
void ViewPickedOrders(shell::Globals& g, const ViewServices& services); // "That are Picked"
// "UNPOST a Finaled Order": MASTER only; GetOrdNo, then a finished order in the view in cancel
// mode (tag ordernumbr, no PRIOR or NEXT). cancelmode is false again when the view closes.
void CanOrder(shell::Globals& g, const ViewServices& services);

// Registers the bars above under the names the menu calls, the held orders bar _s0j08manv, and
// OrdRcalc with OrdNumPk as its
// picker and the view in tag ordernumbr as its viewer.
void registerViewProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                            const ViewServices& services);

} // namespace zentu::views
