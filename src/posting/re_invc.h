// Recurring orders: ReInvc (the Recurring Orders Menu's "Make Recurring Orders That Are Due")
// makes one new order with MkRepeat for every schedule of Repeats that is due, from the
// schedule's template order, and moves the schedule on by one period.
//
// ONE ORDER, ONE STEP. The new order's save, its schedule's advance and its NewReps row are
// written in the save's one transaction (the placing hook PlacingServices::inSaveStep): a
// workstation killed in the middle keeps all three or none, so no period is ever made twice or
// lost. A save that placing refuses advances nothing, counts nothing and releases what was
// booked for the new order under the blank number.
//
// THE TEMPLATE IS ONLY READ. The template is loaded for the schedule's customer by giving the
// load the schedule's account (Ordrload's account form); nothing of it is written, so no other
// workstation ever sees it under another customer.
#pragma once

#include "engine/value.h"
#include "orders/line_booking.h"
#include "orders/ord_place.h"
#include "shell/globals.h"

#include <optional>
#include <string>

namespace zentu::engine {
class OpenTable;
}
namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::posting {

inline constexpr const char* kRepeatsAlias = "repeats";
inline constexpr const char* kNewRepsAlias = "newreps";

// What making orders uses of the program: placing (with its dialogs and the working order's
// services, which must load orders: withLoading) and the booking of the new order's lines.
struct RecurringServices {
    orders::PlacingServices placing;
    orders::LineBookingServices booking;
};

// The date with the same month and day `years` later, read back from its MM/DD/YYYY text; 29
// February into a year without it gives 28 February, as a move by months does.
engine::Date goYear(engine::Date date, int years);
// The date `months` later with the same day of the month, or the last day of the target month
// when that is shorter (31 January plus one month is the last day of February).
engine::Date moveMonths(engine::Date date, int months);

// The next dates of a schedule.
struct ScheduleDates {
    engine::Date nextbkdt;
    engine::Date nextstdt;
    engine::Date nextendt;
};
// The out and in dates of a schedule's first order, from its next booking date.
ScheduleDates firstOrderDates(const std::string& periodname, int frequency, engine::Date nextbkdt);
// The next dates after an order was made for `made`, one period on.
ScheduleDates advancedDates(const std::string& periodname, int frequency,
                            const ScheduleDates& made);

// Whether the current record of `repeats` is due on `today`: not deleted, a next booking date
// after 1/1/1990, and that date plus bkoffset on or before today.
bool scheduleDue(const engine::OpenTable& repeats, engine::Date today);

// The period line of a new order: perioddesc with its first "START_DATE" and first
// "END___DATE" replaced by the out and in dates (MM/DD/YYYY); none when it holds neither.
std::optional<std::string> periodLine(const std::string& perioddesc, engine::Date out,
                                      engine::Date in);

// Makes one order from the current record of the work area repeats (see the top of the file).
// Returns the new order's number, or nothing when no order was made (a deleted schedule, a
// missing template, a load or save that did not go through). Requires: the working order empty;
// order, orditem, acctinfo, co_ctrl, the working order and newreps open. Order's tag and
// record come back.
std::optional<std::string> MkRepeat(shell::Globals& g, const RecurringServices& services);

// The whole run: the note "No file found for this operation." when the data folder holds no
// Repeats; SafeExit (a kept working order ends the run with nothing made); NewReps opened, made
// first when missing; every due schedule in record order through MkRepeat; the note
// "Orders created: " with the count right-aligned in 5 places (10 seconds). Due is judged by
// the computer's date.
void ReInvc(shell::Globals& g, const RecurringServices& services);

// Registers ReInvc and MkRepeat (on the schedule repeats stands on).
void registerRecurringOrders(shell::ProcedureRegistry& registry, shell::Globals& g,
                             RecurringServices services);

} // namespace zentu::posting
