// Open and overdue orders: the open-order gathering that the item booking and subrental
// reports repeat with their own passes and date tests, the line copies GetOpenItems,
// GetBookedItems and Getitems, the cut-off dialog OpnDtFrm, and OrdStat with its launchers.
//
//   TOpenOrd   the gathered order headers (structure of Order, memo fields left empty), in
//              the temp folder, exclusive; tags toshipdt and ordernumbr. Closed after each run.
//   OpenItem   every line of those orders (structure of OrdItem), exclusive; tags itmdt,
//              descdt, dt and venddesc (see makeOpenItem).
//
// The shared Order and OrdItem are read without locks and never written; their record
// pointers and orders are put back.
#pragma once

#include "reports/report_frame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::reports {

inline constexpr std::string_view kTOpenOrd = "TOpenOrd";
inline constexpr std::string_view kOpenItem = "OpenItem";
inline constexpr const char* kNoOpenOrders = "No open orders to report at this time.";
inline constexpr const char* kStatusUpdate = "Status Update";

// One pass over the Order tag `cleared` (cleared + status + pick): the orders whose key begins
// with `prefix`. A held pass asks once, at its first passing order, whether held orders go in.
struct GatherPass {
    std::string prefix;
    bool held = false;
};
inline const GatherPass kHeldPlaced{" PLACED", true};
inline const GatherPass kClearedPicked{"YPICKED", false};
inline const GatherPass kClearedPlaced{"YPLACED", false};
inline const GatherPass kClearedPosted{"YPOSTED", false};
inline const GatherPass kClearedIn{"YIN", false};

// Whether an order (the Order record it is given) goes in, and which pass it is met in.
using OrderTest = std::function<bool(const engine::OpenTable& order, const GatherPass& pass)>;

// Makes TOpenOrd afresh and copies into it the orders of each pass, in pass order, that pass
// `test`. In a held pass, at the first passing order, "Do you want to include them?" (title
// "There are held orders.", Yes/No) is asked once: No ends that pass with nothing copied.
// Leaves TOpenOrd open and selected in order ordernumbr; returns the number gathered.
std::int64_t gatherOpenOrders(shell::Globals& g, const std::vector<GatherPass>& passes,
                              const OrderTest& test);

// Make OpenItem afresh from the lines of every TOpenOrd order, in that table's current order
// and each order's lines in line order. GetOpenItems keeps X item lines out of the tags itmdt
// and descdt; GetBookedItems keeps them in. Both leave OpenItem open in order itmdt and
// return with TOpenOrd selected. Requires: TOpenOrd open.
void GetOpenItems(shell::Globals& g);
void GetBookedItems(shell::Globals& g);

// Makes TmpItmPk afresh (the print copy's structure, no tags) from the lines of every TmpOrdPk
// order, each line's outdt set to its order's out date at midnight; leaves it open and returns
// with TmpOrdPk selected. Requires: TmpOrdPk open.
void Getitems(shell::Globals& g);

// Removes the OpenItem lines `drop` picks (deleted and packed away).
void dropLines(engine::OpenTable& lines, const std::function<bool(const engine::OpenTable&)>& drop);

// "Open / Overdue Cutoff Date": one date bound to MiscData.endt, set to the workstation date on
// opening. The caller reads the cut-off there after it closes: the empty date = abandoned.
class OpnDtFrm {
public:
    static constexpr const char* kTitle = "Open / Overdue Cutoff Date";

    OpnDtFrm(shell::Globals& g, shell::CalendarRunner calendar);

    void open();
    engine::Date date() const;
    void setDate(engine::Date date);
    void spin(shell::SpinArrow arrow, shell::SpinUnit unit);
    FormStep useThisDate();
    FormStep abandon();
    // A chosen date goes into the field, the focus to "Use This Date"; left without one, the
    // report is abandoned.
    FormStep calendar();
    // Enter: "Use This Date"; Esc: "Abandon Report".
    FormStep key(DateKey key);

private:
    DateForm m_dates;
    shell::Globals& m_g;
    shell::CalendarRunner m_calendar;
};

// The cut-off dialog shown modally; tests give a scripted stand-in.
using CutOffDialog = std::function<void(OpnDtFrm&)>;

// The open-orders report. `what` is "ORDERS" (orders by out date, layout ordstat) or "ITEMS"
// (their lines by item, layout openitem); with gvOpenItem set, the lines of that one item
// (compared exactly). gvOrdStatFor "OVERDUE" keeps only orders due back by the cut-off.
// gvOpenItem is empty afterwards, whatever the outcome; the caller's selection is restored.
void OrdStat(shell::Globals& g, const ReportServices& services, const CutOffDialog& cutOff,
             std::string_view what = {});

// The menu launchers: the customer window forward, the mode, then OrdStat.
void OpnOrdRp(shell::Globals& g, const ReportServices& services, const CutOffDialog& cutOff);
void OverDuRp(shell::Globals& g, const ReportServices& services, const CutOffDialog& cutOff);
void OpnItmRp(shell::Globals& g, const ReportServices& services, const CutOffDialog& cutOff);

} // namespace zentu::reports
