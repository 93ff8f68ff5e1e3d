// OpenAltPrice and ResetAltPrices: a sales person's price file in place of the list prices.
//
// A price file is a table in a store of its own, named in AltPricing.altfspec as a folder and
// a table name ("PRICES\REPJD": table REPJD in the folder PRICES). THE NAME COMES FROM A TABLE
// ANYONE CAN EDIT, so it is never trusted as a path: the folder is always taken under the data
// folder, one component at a time through HostPath::join, and a name with "..", a drive or a
// leading separator is treated as a file that does not exist. The tag in AltPricing.alttag
// must be one of the file's own tags and the file must have its price field, or the file is
// not used. Files are opened shared and read-only under aliases ALTPRICE1, ALTPRICE2, ... and
// recorded in altpricesources so that one file serves every key that names it; the list is
// emptied by whatever closes all tables.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <string_view>

namespace zentu::availability {

// Names in gvAltPriceFn the open price file of `type` and `code` (any case, trimmed, widened
// to 10), opening it when no key or file of the list has it yet; blank when AltPricing is not
// open, has no row for them, or the row's file cannot be used. Says "Alternate price file
// will be used." when there is a file, and "Specified alternate price file NOT FOUND for: "
// with the type and code when the row names one that cannot be used. AltPricing is left on
// the row found; the selected work area comes back.
void OpenAltPrice(shell::Globals& g, std::string_view type, std::string_view code);

// The order procedures that re-pricing a line and the order runs.
struct RepriceServices {
    std::function<void(shell::Globals&)> setTmpItemsMoney; // price2 and priceext of the line
    std::function<void(shell::Globals&)> calcChrg;         // the order's totals
};

// Re-prices every working line (tmpitems, record n line n) whose item the price file in
// gvAltPriceFn holds, after asking; nothing is asked when every line's prices are 0. Lines
// without an item, text lines "X" and items missing from the file keep their prices. Requires:
// gvAltPriceFn names an open price file (asserted; in release nothing is changed). tmpitems
// comes back to its record and the selected work area comes back.
void ResetAltPrices(shell::Globals& g, const RepriceServices& services);

// Whether OpenAltPrice would take `fspec` as a price file under the data folder: false for an
// empty name and for one with "..", a drive or a leading separator.
bool priceFileUnderDataFolder(const shell::Globals& g, const std::string& fspec);

} // namespace zentu::availability
