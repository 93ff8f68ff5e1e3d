// The transit days of the working order's shipping method: one, two or three days by the
// ship-via code, or the carrier's ground days for the delivery zip's zone.
#pragma once

#include "shell/globals.h"

namespace zentu::printing {

// The days for TmpOrder's ship-via code: "1D", "2D", "3D" (tested in that order) give 1, 2 and
// 3; "UPS" the ground days of the zone of the zip code (the delivery location's when it has
// one, else the customer's) in UPSZip of the data folder, the zone with the highest prefix not
// above the zip's first three characters (none: 0 days); anything else, or "UPS" without a zip
// code, 0 days with the note that the zip code and method need correcting. The caller's work
// area and order are left as they were.
int ShipDays(shell::Globals& g);

} // namespace zentu::printing
