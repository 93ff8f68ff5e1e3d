// Three small tools of purchasing: the low stock report (form LowStock, "Select Items for Low
// Stock Report"), the purge of purchase-order lines saved more than 90 days ago (DelStkOrd) and
// the deletion of one purchase order by its PO name (Del1StkOrd, form Del1PO, "Delete A Stock
// Order").
//
// The low stock report computes its key per run and writes nothing into the items: a second
// workstation running a key-range report at the same moment changes neither run's list. The
// purge needs the purchase-order lines for exclusive use; a refusal goes to the error handler
// and deletes nothing.
#pragma once

#include "purchasing/work_tables.h"

#include <optional>

namespace zentu::purchasing {

enum class LowStockSource { ItemNumber, Description, VendorPartNumber };

class LowStockForm {
public:
    static constexpr const char* kCaption = "Select Items for Low Stock Report";
    static constexpr const char* kRun = "Use Selected Field as Key and Run Report";
    static constexpr const char* kVendorLabel =
        "Further limit report to just the following vendor:";

    LowStockForm(shell::Globals& g, VendorPicker pick, reports::ReportServices reports);

    LowStockSource source = LowStockSource::ItemNumber;
    reports::PartialKey part;
    std::string from;
    std::string to;

    // The vendor box: digits typed, a letter or a right click (key 0) opens the picker.
    const std::string& vendor() const { return m_vendor; }
    void typeVendor(std::string_view text) { m_vendor = std::string(text); }
    void pickVendor(char key);
    // Leaving the box: 0 becomes six blanks; a number six digits, told whether it is on file
    // (not on file: the box empties).
    void leaveVendor();

    // Whether an item is listed: depletable, at or under its level on hand (what is on order
    // plays no part), a quantity to order, a source value, its key in range and of the vendor.
    bool listed(const engine::OpenTable& item) const;
    // "Use Selected Field as Key and Run Report": the layout lowstock (VndLowStk by vendor part
    // number) over invt in its order, for the items listed. A refused key keeps the form open.
    reports::FormStep run();
    reports::FormStep quit();
    bool closed() const { return m_closed; }

private:
    std::string_view sourceField() const;

    shell::Globals& m_g;
    VendorPicker m_pick;
    reports::ReportServices m_reports;
    std::string m_vendor;
    bool m_closed = false;
};

// "Delete Old Purchase Orders": after the question, stkorder for exclusive use, the count of
// lines saved more than 90 days before the workstation date, the question, their deletion and a
// pack; the table is opened shared with row buffering again either way.
void DelStkOrd(shell::Globals& g);

class Del1PO {
public:
    static constexpr const char* kCaption = "Delete A Stock Order";

    Del1PO(shell::Globals& g,
           std::function<std::optional<std::string>(engine::OpenTable&)> browseNames);

    const std::string& poName() const { return m_poName; }
    void typePoName(std::string_view text);
    // "Select Stock Order From List": every line's name, the browse's choice in the box.
    void selectFromList();
    // "Delete This Stock Order": the lines of that name exactly (capitals, trailing blanks
    // ignored), after two questions: marked deleted, their name emptied and received set.
    void deleteOrder();
    void quit();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    std::function<std::optional<std::string>(engine::OpenTable&)> m_browse;
    std::string m_poName;
    bool m_closed = false;
};

// The menu procedure: the warning first; only Yes opens the form.
void Del1StkOrd(shell::Globals& g, const std::function<void(Del1PO&)>& runForm,
                std::function<std::optional<std::string>(engine::OpenTable&)> browseNames);

} // namespace zentu::purchasing
