// The item booking, subrental and unit usage reports of the Item Related pad: each gathers
// orders into TOpenOrd with its own passes and date test (MiscData.stdt to endt), copies their
// lines into OpenItem, narrows the lines and previews a layout over them with each line's
// order header through the relation to TOpenOrd. The subrental log reports (XSubRpt) read
// XSubRent; the unit usage report makes the temp table UnitUse.
//
// The key-range reports return the field to focus when a partial-key check refused the run,
// nothing when it ran (or ended with its message).
#pragma once

#include "reports/report_frame.h"

#include <optional>
#include <string_view>

namespace zentu::reports {

// Stock Item Open Bookings: rented stock lines of open orders. Without `outDateOnly` an order
// passes when its rental window meets the range, with it when it goes out in the range.
std::optional<KeyFocus> ItemBkRp(shell::Globals& g, const ReportServices& services,
                                 const KeySelection& key, bool outDateOnly);
// Sale Items: the lines of open orders that are not rented.
std::optional<KeyFocus> SalItmRp(shell::Globals& g, const ReportServices& services,
                                 const KeySelection& key, bool outDateOnly);
// Transfer Items: every line of posted, picked and placed transfer orders (cleared only).
std::optional<KeyFocus> XfrItmRp(shell::Globals& g, const ReportServices& services,
                                 const KeySelection& key, bool outDateOnly);
// X Item Open Bookings and X Item Booked Usage: X item lines of orders going out in the range,
// asking "Just RENT items?".
void XItmBkRp(shell::Globals& g, const ReportServices& services);
void XItmUseRp(shell::Globals& g, const ReportServices& services);

// Subrented Items by Vendor and Subrented Items History: the subrented rental lines of open
// orders whose window meets the range.
std::optional<KeyFocus> SubRentRp(shell::Globals& g, const ReportServices& services,
                                  const KeySelection& key);
std::optional<KeyFocus> SubRentHs(shell::Globals& g, const ReportServices& services,
                                  const KeySelection& key);

// Reduced Overboookings: in RENT start modes, the range asked with GetDates (`getDates` runs
// it modally over MiscData), then one of four reports over XSubRent chosen from a pop-up.
inline constexpr const char* kXSubRptBars[] = {
    "Eliminated Subrentals By Rental Date", "Eliminated Subrentals By Date When Eliminated",
    "Reduced Subrentals By Rental Date", "Reduced Subrentals By Date When Reduced"};
void XSubRpt(shell::Globals& g, const ReportServices& services,
             const std::function<void()>& getDates);

// Item/Unit Usage: every unit-id line of the orders going out in the range that are not
// cancelled and hold neither hold 1 nor hold 2, into UnitUse, summarised by item and unit.
inline constexpr std::string_view kUnitUse = "UnitUse";
void runUnitUse(shell::Globals& g, const ReportServices& services);

} // namespace zentu::reports
