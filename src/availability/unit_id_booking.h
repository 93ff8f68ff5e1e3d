// IdDayBooked and IdTimeBooked: whether one serial unit of an item is already taken in a
// period, on another line of the working order or on another live order.
//
// Tables, by work area alias, used where open and opened (shared, row buffering) where not:
// tmporder and tmpitems (the working order), availdtl (tag partdtord, inventory folder) to
// find the orders that book the item on the days asked, order (tag ordernumbr) and orditem
// (tag partord) of the data folder for their saved lines. Every table read, and the selected
// work area, is put back on its former tag and record before the test returns.
#pragma once

#include "engine/value.h"
#include "shell/globals.h"

#include <cstdint>
#include <string_view>

namespace zentu::availability {

// The unit asked about and where it is wanted.
struct UnitRequest {
    std::string_view item;   // item number
    std::string_view unitId; // the unit's id; compared trimmed and in any case
    engine::DateTime start;  // a date alone is its first moment (midnight)
    engine::DateTime end;
    std::string_view order;   // the working order's number; seven blanks while unsaved
    std::int64_t ownLine = 0; // the working line (tmpitems record) being tested; 0 for none
};

// Whole days: another order meets the period when its out date is not after the end and its
// in date is not before the start (each date taken as its midnight). A booking whose order has
// no record still counts, and its lines are searched. True = the unit is taken.
//
// Never a conflict: the caller's own line, every line of a working order that is a quote or
// cancelled, the bookings of the working order itself and this workstation's unsaved
// bookings, rows with nothing booked, and orders that are quotes or cancelled.
bool IdDayBooked(shell::Globals& g, const UnitRequest& request);

// Event times: another order's line with the unit takes it when the line's period (the
// order's event start less the line's set-up hours to its event end plus its clean-up hours)
// meets the period asked, both ends included. A booking whose order has no record has no event
// times and never takes the unit. Otherwise as IdDayBooked.
bool IdTimeBooked(shell::Globals& g, const UnitRequest& request);

} // namespace zentu::availability
