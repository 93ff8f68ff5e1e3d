// An item's week of availability ("Item Availability", the grid WkAvail) and the bookings of
// one of its days (AvailLs, "List of Orders with Item Booked", over TmpAvail). Nothing here
// changes a booking: the day and detail tables are read through work areas of their own, so
// the record pointers and orders of the booking procedures' work areas stay as they were.
//
// The item comes in MiscData.search15c, the first week from the working order's out date.
#pragma once

#include "availability/availability_services.h"
#include "engine/value.h"
#include "shell/date_dialogs.h"
#include "shell/globals.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::availability {

inline constexpr const char* kWkAvailCaption = "Item Availability";
inline constexpr const char* kAvailLsCaption = "List of Orders with Item Booked";
inline constexpr const char* kNoDetail = "No detail for item and date.";
inline constexpr const char* kNoDetailTitle = "Item Availability Detail";
inline constexpr const char* kDepleteNote =
    "Deplete status can only be changed via File Maintenance.";

// The Monday of the week `date` lies in: a Sunday belongs to the week that began six days
// before it. The empty date stays empty.
engine::Date mondayOf(engine::Date date);

// AvailLs (date, in company): gathers the bookings of the item in MiscData.search15c on `date`
// from AvailDtl (CmAvlDtl when `inCompany`) into TmpAvail, in order number order, and shows
// the list window. A day without bookings says "No detail for item and date." and changes
// nothing. Returns whether the list was filled.
//
// The order data of a row: "from " and the store code for another location's company-wide
// row; the saved order's for a saved number (none when the order is gone); the working
// order's for an unsaved booking of this workstation; none for another workstation's unsaved
// booking, which is not the order this workstation has open.
bool AvailLs(shell::Globals& g, const AvailabilityServices& services, engine::Date date,
             bool inCompany);

// The controller of "Item Availability". Opening it reads MiscData.search15c and the working
// order's out date; every change of the item, the date, the spinner or "In Company" runs
// Update Display, which rewrites the WkAvail grid.
class WkAvailController {
public:
    WkAvailController(shell::Globals& g, AvailabilityServices services);

    // Opening: the four rows of a multi-site grid, the item and date taken in, the display
    // updated unless the item is blank or a text item.
    void open();

    bool multiSite() const;
    int rows() const { return multiSite() ? 4 : 2; }
    static const char* rowLabel(int row); // "DATE", "AVAILABLE", "SUBRENTED", "NEEDED"
    static const char* dayCaption(int column); // "Monday" ... "Sunday"

    const std::string& item() const { return m_item; }
    engine::Date date() const { return m_date; }
    bool inCompany() const { return m_inCompany; }

    // The item box or the date box left with a value; both redraw the week.
    void setItem(std::string_view item);
    void setDate(engine::Date date);
    // The week spinner: down is a week later, up a week earlier.
    void spin(shell::SpinArrow arrow);
    // "In Store" (false) or "In Company" (true) clicked.
    void setInCompany(bool inCompany);
    void updateDisplay();

    // The grid's cell of `row` (0 = DATE) and `column` (0 = Monday), as WkAvail holds it.
    std::string cell(int row, int column) const;
    // The boxes beside the grid, from the item's records; empty for an item not on file.
    std::string description() const { return m_desc; }
    std::string owned() const { return m_owned; }
    std::string companyOwned() const { return m_coOwned; }
    bool notDepletable() const { return m_noDeplete; }

    // "Not Depletable" clicked: it stays as it is, with a note saying where it is changed.
    void notDepletableClicked();
    // A click in any row of a day's column: that day's bookings listed.
    void clickDay(int column);

private:
    engine::OpenTable& grid() const;

    shell::Globals& m_g;
    AvailabilityServices m_services;
    std::string m_item;
    engine::Date m_date;
    bool m_inCompany = false;
    std::string m_desc;
    std::string m_owned;
    std::string m_coOwned;
    bool m_noDeplete = false;
};

// The controller of the list window "List of Orders with Item Booked" over TmpAvail.
class AvailLsController {
public:
    AvailLsController(shell::Globals& g, AvailabilityServices services);

    static const char* columnCaption(int column); // "Order#" ... "Bill Phone"
    static constexpr int kColumns = 10;
    // The rows of TmpAvail in their order, each as its ten cells.
    int rowCount() const;
    std::string cell(int row, int column) const;
    std::string item() const; // the first row's item

    // A left or right click on the "Order#" cell of `row`: the order view for a number above
    // zero; nothing for an unsaved booking.
    void orderClicked(int row);
    // "Print Report": availdtl (avldtlms in multi-site operation) over every row, previewed.
    void printReport();
    // "Refresh Grid": the note of the record count for four seconds.
    void refreshGrid();

private:
    engine::OpenTable* rows() const;

    shell::Globals& m_g;
    AvailabilityServices m_services;
};

// The work tables the windows read: WkAvail and TmpAvail of the temp folder, opened for
// exclusive use when not open yet (TmpAvail made when missing).
engine::OpenTable& wkAvailTable(shell::Globals& g);
engine::OpenTable& tmpAvailTable(shell::Globals& g);

} // namespace zentu::availability
