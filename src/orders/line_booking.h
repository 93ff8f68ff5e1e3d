// What the line booking procedures share: the windows they open, the inventory record they
// move, the order's moments and the clean-up days of a line side.
//
// ONE BOOKING, ONE COMMIT. Every reservation move of a line is one SetAvail call, which commits
// its own rows, and every change of an item's committed quantity is written to the shared Invt
// record at once, unless the caller holds a step over their stores, which then takes them in.
// OrdBook does, so a whole order books as one (see ord_book.h); the other procedures that move
// many lines (RmvAll, the restore at clearing) leave the lines before a failure moved and the
// rest as they were, and another workstation sees such an order half moved while they run. No
// procedure here holds a transaction while it asks the user something.
#pragma once

#include "availability/set_avail.h"
#include "engine/open_table.h"
#include "engine/value.h"
#include "orders/working_order.h"
#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::orders {

// The windows the line procedures open or redraw; either may be empty (then nothing opens and
// the line keeps what it holds).
struct LineBookingServices {
    // PickSCat ("Select a Category"), SubRent ("SubRent Authorization Form") and the items
    // window KytItmFm, by their public names. The two dialogs are modal: their openers return
    // when they close.
    ui::WindowRegistry* windows = nullptr;
    // The store overbooking acknowledgement that a booking may ask for.
    availability::StoreOvbOpener storeOvb;
};

// The order's date at its time text ("5:30AM", "12PM", "10:00 pm", "14:30", "Noon",
// "Midnight"); midnight when the text is blank or cannot be read. Empty for an empty date.
engine::DateTime orderMoment(engine::Date date, std::string_view timeText);

// The identity of the working order (tmporder) as its lines book under it.
OrderIdentity workingIdentity(shell::Globals& g);

namespace lines {

engine::OpenTable& workingLines(shell::Globals& g);
engine::OpenTable& workingHeader(shell::Globals& g);
// The inventory (invt) on its item-number tag, opened from the inventory folder when needed.
engine::OpenTable& inventory(shell::Globals& g);
// Seeks an item number, blank-padded to the key width. False for a blank key.
bool findItem(engine::OpenTable& invt, std::string_view item);

// Where a table stands (tag and record, or before the first or past the last), put back when
// this goes out of scope.
class TablePlace {
public:
    explicit TablePlace(engine::OpenTable* table);
    ~TablePlace();
    TablePlace(const TablePlace&) = delete;
    TablePlace& operator=(const TablePlace&) = delete;

private:
    engine::OpenTable* m_table;
    std::string m_order;
    std::int64_t m_recno = 0;
    bool m_eof = false;
};

// The selected work area and its tag, put back when this goes out of scope.
class CallerPlace {
public:
    explicit CallerPlace(shell::Globals& g);
    ~CallerPlace();
    CallerPlace(const CallerPlace&) = delete;
    CallerPlace& operator=(const CallerPlace&) = delete;

private:
    shell::Globals& m_g;
    int m_area;
    std::string m_order;
};

bool inRentMode(const shell::Globals& g);
bool isRentCategory(std::string_view salescat); // RENT, any case
bool isSaleCategory(std::string_view salescat); // SALE, any case
// No inventory item behind it: "X" followed by blanks or another text line mark, or a
// number that begins with four blanks.
bool isNoStockKey(std::string_view item);

// "Cannot set availability by date when not in RENT mode."
void warnNotRentMode(shell::Globals& g);

// Clean-up days of the current working line: SetCleanUp first adjusts its hours to the
// transfer day for a line without unit ids, then hours / 24 rounded half up; 0 otherwise.
int lineCleanUpDays(shell::Globals& g);
// The same for a side that ended on `inDate` with hours `hours`, without touching the line.
int sideCleanUpDays(const shell::Globals& g, bool nosns, double hours, engine::Date inDate);

// One SetAvail call with gvTransfer set to the order's transfer flag for its duration.
void moveReservation(shell::Globals& g, bool transfer, const availability::ReservationMove& move,
                     const availability::StoreOvbOpener& storeOvb = {});

// Changes a figure that other workstations move too (a committed quantity, a last number) on
// the record `table` stands on, from what the record holds under its lock, never from what the
// work area read when it moved onto it (engine::OpenTable::replaceLocked): `change` gets the
// record as it is and returns the fields to write. A lock another workstation keeps past the
// bounded wait goes to the error handler's lock question, whose Retry repeats the whole read
// and write; inside a transaction of the table's store, which may not wait on the user, the
// failure goes to the caller with the transaction.
void changeFigure(shell::Globals& g, engine::OpenTable& table, std::string_view procedure,
                  const std::function<engine::RecordValues(const engine::OpenTable&)>& change);

// The item's committed quantity (invt stands on the item), raised or lowered (never below 0)
// and written at once, by changeFigure.
void addCommitted(shell::Globals& g, engine::OpenTable& invt, double qty);
void releaseCommitted(shell::Globals& g, engine::OpenTable& invt, double qty);

// The subrented count a line may carry: at most its quantity, never below 0 (a return never
// subrents).
double subcountWithinQuantity(double subcount, double qty);

// Gives the current working line the subrented count `count`: its booked side follows, and the
// order's rows of the item over the order's window (plus `cleanUpDays`) move by the change, so
// that the rows always carry what the lines subrent.
void setLineSubcount(shell::Globals& g, double count, int cleanUpDays);

// "Item Nr  not found": the programmer's note of the restore and release procedures.
void notFound(shell::Globals& g, const std::string& what, std::string_view item,
              std::string_view key);

} // namespace lines
} // namespace zentu::orders
