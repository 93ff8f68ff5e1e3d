// Receiving purchases: the selection form RcvStk ("Select Stock Items for Receiving") that
// builds the workstation's working table StkOrd from the items on order or from the lines of one
// saved purchase order, and the "Stock Receiving Form" over it, whose recording raises on hand,
// lowers on order, averages costs, applies the back-order rule and marks the lines received.
//
// Tables, by work area alias: invt (required), stkorder (the purchase-order lines), vendor and
// co_ctrl (the back-order and averaging settings), stkord (the working table). Recording writes
// after its question in one step over the inventory and temp stores: a failure keeps nothing.
// Each item is changed from its record as it stands (on order and on hand relative to it, the
// average from the on hand and cost it holds), so receipts of two workstations add up. A line
// made from a purchase order keeps the record number of its StkOrder line and marks that line,
// so no line is received twice or taken from another order.
#pragma once

#include "purchasing/stock_orders.h"

#include <optional>

namespace zentu::purchasing {

class ReceivingForm;

struct ReceivingServices {
    VendorPicker pickVendor;
    reports::ReportServices reports;
    std::function<void(ReceivingForm&)> runForm;
    // The browse "Open Stock Order Names" over ucodes; the name under the cursor when it
    // closed, none when the list was empty.
    std::function<std::optional<std::string>(engine::OpenTable& ucodes)> browseNames;
};

// ucodes afresh from the purchase-order lines that `take` passes, one name per row in its tag
// code; the browse's choice, the table closed again. Shared with the deletion of one order.
std::optional<std::string>
pickPoName(shell::Globals& g, const std::function<bool(const engine::OpenTable&)>& take,
           const std::function<std::optional<std::string>(engine::OpenTable&)>& browse);

// A PO name as typed and as stored compare in capitals, trailing blanks ignored.
bool samePoName(std::string_view stored, std::string_view typed);

enum class ReceivingStep { Stay, FocusLength, FocusPosition, FocusGet, Close };

class RcvStkForm {
public:
    static constexpr const char* kCaption = "Select Stock Items for Receiving";
    static constexpr const char* kCreate =
        "Use Selected Field as Key and Create NEW Receiving Form";
    static constexpr const char* kGet = "Get Stock Order Named Above";
    static constexpr const char* kList = "Select Stock Order From List";

    RcvStkForm(shell::Globals& g, ReceivingServices services);

    reports::KeySelection& key() { return m_key; }
    bool salesOnly = true;
    // "Stock Order Name": 12 characters in capitals.
    const std::string& poName() const { return m_poName; }
    void typePoName(std::string_view text);

    static bool qualifies(const engine::OpenTable& item, bool salesOnly);

    ReceivingStep createFromItems();
    // "Select Stock Order From List": open orders only or all, then the browse.
    ReceivingStep selectFromList();
    // "Get Stock Order Named Above", Enter in the name box: the lines of that PO name (an
    // empty box: every line).
    ReceivingStep getNamed();
    ReceivingStep quit();
    bool closed() const { return m_closed; }

private:
    ReceivingStep runOver(engine::OpenTable& lines);

    shell::Globals& m_g;
    ReceivingServices m_services;
    reports::KeySelection m_key;
    std::string m_poName;
    bool m_closed = false;
};

void ReceiveStock(shell::Globals& g, const std::function<void(RcvStkForm&)>& runSelection,
                  const ReceivingServices& services);

class ReceivingForm {
public:
    static constexpr const char* kCaption = "Stock Receiving Form";
    static constexpr const char* kRecord =
        "Add Received Quantities to Inventory and Create A Report";

    ReceivingForm(shell::Globals& g, engine::OpenTable& lines, const ReceivingServices& services);

    struct Column {
        std::string_view field;
        const char* heading;
        bool editable;
    };
    static const std::vector<Column>& columns();
    engine::OpenTable& lines() { return m_lines; }
    static bool yellow(const engine::OpenTable& line);
    // "Stock Receiving Form", with " - for order " and the PO name of the current line.
    std::string caption() const;

    VendorFilter& showOnly() { return m_showOnly; }
    // A cell typed into and left: a received line keeps its values but the reorder level; the
    // cancel mark moves the quantity received into on order; a quantity above 999 is confirmed
    // until the answer is Yes; the vendor cell keeps six digits.
    void edit(std::int64_t recno, std::string_view field, std::string_view text);
    void pickLineVendor(std::int64_t recno, char key);

    // "Add Received Quantities to Inventory and Create A Report".
    void record();
    // "Print PO".
    void printPo();
    void exit() { m_closed = true; }
    bool closed() const { return m_closed; }

private:
    bool refusedOnReceived(std::int64_t recno, std::string_view field);
    void reportReceived();

    shell::Globals& m_g;
    engine::OpenTable& m_lines;
    ReceivingServices m_services;
    VendorFilter m_showOnly;
    bool m_closed = false;
};

} // namespace zentu::purchasing
