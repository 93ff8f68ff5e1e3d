// The return on inventory investment: what the order lines of a period brought in set against
// what their items cost, grouped by a key taken from an item field.
//
// A run builds two temp-folder tables. ROIItems holds the order lines of the period with their
// order's data; ROI joins them with their items, keyed. The key is computed for the run and
// kept in ROI's vndr_part column: it is never written into the shared item table, so another
// workstation's key-range report cannot change which items this run joins.
//
// After a run, ROI's cost carries one line cost per item (on that item's first row, the others
// 0), so that a key's summed cost counts each item once however often it was ordered; priceext
// is the discounted extension, and discount the discount as an amount where the line was priced
// per unit at full price (a percentage still where the discount was already taken off).
#pragma once

#include "reports/report_frame.h"

#include <string>
#include <string_view>

namespace zentu::reports {

inline constexpr std::string_view kROIItems = "ROIItems";
inline constexpr std::string_view kROI = "ROI";
// The line's own "not depleted" flag in ROI, where the item's takes the name nodeplete.
inline constexpr std::string_view kLineNoDeplete = "lnodeplete";

// "Select the Key Field", in the order the form offers it.
enum class RoiKeyField {
    SalesCategory,
    AbbreviatedCategory,
    PriceCategory,
    MiscCategory,
    SizeCategory,
    PartNumber,
    LedgerCode,
    Description,
};
inline constexpr const char* kRoiKeyCaptions[] = {
    "Sales Category", "Abbreviated Category", "Price Category", "Misc. Category",
    "Size Category",  "Item/Part Number",     "Ledger Code",    "Item Description",
};

// RentROI: income over cost; SalesROI: income less cost over cost (both in percent).
enum class RoiFormula { Rent, Sales };

// The form InvtRoi, "Select and Sort Inventory for ROI Report". Its dates are those of the
// selection forms, bound to MiscData.stdt and endt.
class InvtRoiForm {
public:
    static constexpr const char* kTitle = "Select and Sort Inventory for ROI Report";

    InvtRoiForm(shell::Globals& g, const ReportServices& services);

    DateForm& dates() { return m_dates; }

    RoiKeyField field = RoiKeyField::PartNumber;
    // "Use only part of the selected field." shows or hides the numbers; a position above 0
    // applies whether it is ticked or not.
    bool partShown = false;
    int position = 0;
    int length = 0;
    std::string from; // "Greater than or equal to"
    std::string to;   // "and Less than or equal to"
    RoiFormula formula = RoiFormula::Rent;

    // "Run Report": a refused partial key gives the field to mend and the form stays open;
    // otherwise the summary of the formula's layout is previewed and the form closes. A start
    // after the end selects no lines (an empty summary).
    FormStep run();
    // "Quit / Done": selectedrn 0.
    FormStep quit() { return m_dates.quit(); }
    // A date field's keys: Esc quits, Enter in the end field runs, D opens the calendar.
    FormStep key(DateField field, DateKey key);

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
    DateForm m_dates;
};

} // namespace zentu::reports
