// The overbooking reports: OverBkRp, the Reports menu's "Overbookings" (every overbooked day of
// a period, or each item's deepest overbooking with the orders that hold it, here or
// company-wide), and overbyloss, the check after a stock loss of the future days the item is
// now overbooked on. An item is overbooked on a day when its available figure is below 0.
//
// The day and detail tables are read through work areas of their own, so the booking
// procedures' work areas keep their records and orders. The work tables AvailMx, AvailDx and
// LossOverages are made afresh in the temp folder by every run, each written in one step.
#pragma once

#include "availability/availability_services.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentu::availability {

inline constexpr const char* kSelectReport = "Select Report";

// The report choices: the first two single-site, all five multi-site.
std::vector<std::string> overbookingChoices(bool multiSite);

// OverBkRp: refused outside the RENT start modes; the date range through GetDates (the
// workstation date offered for both); then the choice of report, shown again after each one
// until Esc.
void OverBkRp(shell::Globals& g, const AvailabilityServices& services);

// Choice 2 (`companyWide` false) or 4 (true) without its questions: AvailMx filled with the
// period's overbooked rows of Avail (CmAvail), one per item, its deepest; AvailDx with the
// period's bookings of those items from `detailTable` (AvailDtl or CmAvlDtl), one per item and
// order in the order of avldx1 (company-wide avldx2, with each item's description). Both are
// left open. The range is MiscData's.
void fillItemMaxima(shell::Globals& g, bool companyWide, std::string_view detailTable);

// overbyloss: after the item's on hand was lowered by a loss or a count, LossOverages lists
// every day from today on whose bookings now exceed it, with the saved orders booked on it, and
// is previewed when there is such a day (empty when all its bookings are unsaved). Company-wide
// in multi-site operation. `quantity` (the loss or count typed) has no part in the result.
// The caller's selected work area, its order and the item table's record stay as they were.
void overbyloss(shell::Globals& g, const AvailabilityServices& services, std::string_view item,
                double quantity);

// Registers OverBkRp for the two "Overbookings" bars. `g` must outlive the registry.
void registerOverbookingReports(shell::ProcedureRegistry& registry, shell::Globals& g,
                                AvailabilityServices services);

} // namespace zentu::availability
