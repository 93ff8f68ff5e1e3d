// Sales by source: the orders going out in a date range counted, or their totals added up, by
// the order's ad source, in three columns by the holds: normal, wait-listed (hold 1) and
// cancelled (hold 2). The status of the order plays no part.
#pragma once

#include "reports/report_frame.h"

namespace zentu::reports {

inline constexpr const char* kSource1 = "source1";

// Builds source1 in the temp store afresh from the orders out from `start` to `end` (both
// included) and previews the layout SourceXT over it in the order of its source. Each order's
// figure is 1, or its total with `dollars`; hold 1 puts it under waitlisted, hold 2 under
// cancelled (both holds: both columns, status "Cancelled"), neither under normal. No order in
// the range: "No ordrs were found to report." and no layout.
void SourceXT(shell::Globals& g, const ReportServices& services, engine::Date start,
              engine::Date end, bool dollars);

// SalesFm's layout: discounts shown as one total take the OD layouts, a rental company the
// Ivcrrs ones (IvcrrsOD, IvcHisOD, Ivcrrs, IvcRecap).
const char* salesFmLayout(bool discountTotal, bool rental);

// Previews SalesFm's layout as a summary over every IvcRecap row invoiced from `start` to `end`
// (both included), payment rows too, in the order of histrpt. It never refuses to print; no row
// gives an empty preview.
void SalesFm(shell::Globals& g, const ReportServices& services, engine::Date start,
             engine::Date end);

} // namespace zentu::reports
