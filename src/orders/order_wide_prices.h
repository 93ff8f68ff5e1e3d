// The order-wide changes of the working order's prices: the order's discount percent, its
// price factor and the discount override, each re-pricing every line at once. The header
// windows and the items window share the walk, so a line comes out the same whichever window
// changed the order.
//
// THE WALK VISITS RECORDS, NOT LINES. tmpitems keeps one record per line position (1 to
// maxivclns); the walk goes by record number, used or not, so a line is found by its position
// whatever the table's tag, and the selected work area and its tag are put back afterwards.
#pragma once

#include "shell/globals.h"

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::orders {

// How each priced line (price2 not 0) is worked out again.
enum class LinePricing {
    // ItmDscnt gives the line its discount from the order's percent.
    OrderDiscount,
    // The line's discount becomes 0 (a discount override replaces the line discounts).
    NoDiscount,
    // The line's discount becomes the order's percent as it stands, subrented or not (the older
    // header's rule; ItmDscnt does not run).
    OrderPercent,
    // price1 becomes price2 times the order's factor, unrounded; a factor of 0 means no factor.
    // The line's discount stays.
    PriceFactor,
};

// Lines 1 to maxivclns: each priced line takes its discount or price as `pricing` says and its
// extension price1 x shipqnty x timeqty (timeqty left out with flat-rate pricing), less the
// line's own discount unless the order shows its discount as one total (dscnttotal). Text
// lines and unpriced lines are left alone. Then tmpitems stands on line 1 and CalcChrg runs
// once.
// Requires: tmporder and tmpitems open.
void repriceOrderLines(shell::Globals& g, LinePricing pricing, ui::WindowRegistry* windows);

// % Discount of a header window was entered: its value is noted in initvalue and the order
// counts as changed.
void PrcntDscntEntered(shell::Globals& g);
// % Discount was left, its typed value already in tmporder. Nothing when initvalue is null
// (the dates dialog opened meanwhile); above 100 the note and 100; a value unlike the one
// noted asks, and Yes clears the discount override and re-prices every line. True when the
// lines were re-priced.
bool PrcntDscntLeft(shell::Globals& g, ui::WindowRegistry* windows);

// Price Factor was entered: its value is noted in initvalue and the order counts as changed.
void PriceFactorEntered(shell::Globals& g);
// Price Factor was left with its typed value in tmporder: a value unlike the one noted asks,
// and Yes prices every priced line at its list price times the factor. True when re-priced.
bool PriceFactorLeft(shell::Globals& g, ui::WindowRegistry* windows);

inline constexpr const char* kDiscountTooHigh =
    "Value too high. Resetting discount percent to maximum of 100%";

} // namespace zentu::orders
