// The pick-up run: every placed or picked order coming back in a date range goes onto the
// pick-up lists, then on request onto a summary listing. It changes no order.
#pragma once

#include "printing/windows_down.h"

#include "engine/value.h"
#include "shell/globals.h"

#include <cstdint>
#include <string>

namespace zentu::printing {

// The customer a sourcing run works for, as the customer window showed it when the run began,
// and the date of the working order it started from (out date going, in date returning).
struct SourcedCustomer {
    std::int64_t record = 0; // in AcctInfo
    std::string account;
    engine::Date date;
};

// Asks the date range (GetDates, `getDates`) and lists the orders of tag dtin coming back in
// it in TmpOrdPk, a bill company left blank becoming "Last, First". False when the dates were
// quit (nothing built); true otherwise, the list possibly empty ("No orders found.").
bool StPickUp(shell::Globals& g, const std::function<void()>& getDates);

// Production bar 5 once the working order may go: StPickUp, then the lines of the listed
// orders into TmpItmPk, and with the windows down the pick-up lists prepckup (by each line's
// in date), when asked for the summary pickups (by in date and company), then the item
// summary. An empty list ends with "No orders to be printed." and the windows as they were.
void PickUpSt(shell::Globals& g, const WindowsDownPrints& prints);

// The item summary of a pick-up or a sourcing run, when the user asks for it: TmpItmPk (open
// for exclusive use) is rewritten so that the first line of each item carries the item's total
// over the run ("(TOTAL)" when other lines were added to it), kit lines and the lines added go,
// text lines (item numbers beginning with "X") stay one by one; then it is ordered by
// description and previewed: PickupSS for a pick-up run (`sourced` null), else SuperSum with
// the sourced customer's record current in AcctInfo. OrdItem is not touched.
void SuperSum(shell::Globals& g, const WindowsDownPrints& prints,
              const SourcedCustomer* sourced = nullptr);

} // namespace zentu::printing
