// Stock orders: the selection form LwStkOrd ("Select Stock Items for Purchasing") that copies
// the low items into the workstation's working table LwStkOrd, and the "Stock Order Form" over
// that table, whose "Order Stock" raises the items' on-order quantities, stamps the ordered
// lines with the PO name and appends them to the shared purchase-order lines StkOrder.
//
// Tables, by work area alias: invt (the items, required), stkorder (the purchase-order lines,
// required for saving), vendor (when the installation has vendors), lwstkord (the working table,
// opened by the selection form). "Order Stock" writes after its question in one step over the
// inventory and temp stores: a failure keeps none of it, neither the items' figures nor the
// lines' marks nor the saved lines. Each item's figures are changed from the record as it
// stands, so two workstations ordering the same item add up.
#pragma once

#include "purchasing/work_tables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zentu::purchasing {

class StkOrderForm;

struct StockOrderServices {
    VendorPicker pickVendor;
    ItemPicker pickItem;
    reports::ReportServices reports;
    // Shows the Stock Order Form modally until it closes.
    std::function<void(StkOrderForm&)> runForm;
};

// The selection form. What a step asks of its window.
enum class SelectionStep { Stay, FocusLength, FocusPosition, Close };

class LwStkOrdForm {
public:
    static constexpr const char* kCaption = "Select Stock Items for Purchasing";
    static constexpr const char* kCreate = "Use Selected Field as Key and Create NEW Purchase Form";
    static constexpr const char* kRevisit = "Revisit Last Purchase Form";

    LwStkOrdForm(shell::Globals& g, StockOrderServices services);

    reports::KeySelection& key() { return m_key; }
    bool salesOnly = true; // "Sales Items Only"

    // Whether an item is low enough to order: depletable, at or under its level with what is on
    // order, a quantity to order, and of the sales categories asked.
    static bool qualifies(const engine::OpenTable& item, bool salesOnly);

    // "Use Selected Field as Key and Create NEW Purchase Form": the items replace LwStkOrd and
    // the Stock Order Form opens over it; none: "No records in PO file.". The form closes after
    // either; a refused partial key keeps it open on the field to mend.
    SelectionStep create();
    // "Revisit Last Purchase Form": the Stock Order Form over the working table left by the
    // last selection; with none, an empty one or one of an old layout, the refusal (the first
    // keeps the form open).
    SelectionStep revisit();
    // "Quit / Done": selectedrn 0.
    SelectionStep quit();

    bool closed() const { return m_closed; }

private:
    SelectionStep runOver(engine::OpenTable& lines);

    shell::Globals& m_g;
    StockOrderServices m_services;
    reports::KeySelection m_key;
    bool m_closed = false;
};

// The menu procedure LowStockOrd: the selection form over invt, the caller's work area and its
// order selected again afterwards.
void LowStockOrd(shell::Globals& g, const std::function<void(LwStkOrdForm&)>& runSelection,
                 const StockOrderServices& services);

class StkOrderForm {
public:
    static constexpr const char* kCaption = "Stock Order Form";
    static constexpr const char* kYellowNote = "Yellow means already included in a pruchase. ";
    static constexpr const char* kDnrLabel =
        "Ctrl-Shift D  ON VENDOR TO CHANGE TO DNR # SPECIFIED BELOW";

    // Over the working table, on its first line: lines removed as duplicates come back empty.
    StkOrderForm(shell::Globals& g, engine::OpenTable& lines, const StockOrderServices& services);

    // The grid's columns, left to right: field, heading, editable.
    struct Column {
        std::string_view field;
        const char* heading;
        bool editable;
    };
    static const std::vector<Column>& columns();
    engine::OpenTable& lines() { return m_lines; }
    // Every cell of an ordered line is yellow.
    static bool yellow(const engine::OpenTable& line);

    // "PO Name": 12 characters in capitals; read-only once a line carries a PO name.
    const std::string& poName() const { return m_poName; }
    bool poNameReadOnly() const { return m_poNameFixed; }
    void typePoName(std::string_view text);
    // The first line with a PO name fixes the box (the form's refresh).
    void refresh();

    VendorFilter& showOnly() { return m_showOnly; }
    // The DNR vendor box: a number above 0 becomes six digits on leaving; a letter, a digit or a
    // right click (key 0) opens the picker, abandoning empties the box.
    const std::string& dnr() const { return m_dnr; }
    void typeDnr(std::string_view text) { m_dnr = std::string(text); }
    void leaveDnr();
    void pickDnr(char key);

    // A cell typed into (and left). On an ordered line nothing changes: the note "Cannot change
    // values after recorded.". The vendor cell keeps six digits (empty for 0); the DNR vendor
    // sets the line's quantity to 0.
    void edit(std::int64_t recno, std::string_view field, std::string_view text);
    // A letter or digit typed into the vendor cell, or a right click (key 0): the picker; a
    // chosen vendor's number goes into the cell.
    void pickLineVendor(std::int64_t recno, char key);
    // Ctrl+Shift+D (or Ctrl+D) in the vendor cell: the DNR vendor's number goes into it.
    void putDnr(std::int64_t recno);

    // "Add an Item to the order": the item picker; a chosen item becomes a new line.
    void addItem();
    // "Order Stock", with its save by name and its report.
    void orderStock();
    // "Exit".
    void exit() { m_closed = true; }
    bool closed() const { return m_closed; }

private:
    bool refusedOnApplied(std::int64_t recno);
    void writeVendorCell(std::string_view typed);
    void reportPurchases();

    shell::Globals& m_g;
    engine::OpenTable& m_lines;
    StockOrderServices m_services;
    VendorFilter m_showOnly;
    std::string m_poName;
    bool m_poNameFixed = false;
    std::string m_dnr;
    bool m_closed = false;
};

} // namespace zentu::purchasing
