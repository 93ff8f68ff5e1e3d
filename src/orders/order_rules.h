// The business's rules about order and line records: which statuses are finished, open or
// held, what a hold reason means, and the line markers. Every test here is a prefix test, as
// the business compares texts: "CANCELLED!" passes a test for "CANCELLED", and "CANCEL"
// matches both.
#pragma once

#include "engine/value.h"

#include <string_view>

namespace zentu::orders {

// Statuses.
bool isFinished(std::string_view status); // POSTED, IN or CANCELLED!: opened read-only
bool isOpen(std::string_view status);     // PLACED or PICKED
bool isHeld(std::string_view status, std::string_view cleared); // PLACED and not cleared "Y"
bool isCancelled(std::string_view status);                      // CANCELLED or CANCELLED!
bool isQuote(std::string_view status);
// Quotes and cancelled orders hold no bookings.
bool booksNothing(std::string_view status);

// Hold reasons.
bool isCancelReason(std::string_view reason); // begins with CANCEL
bool isQuoteReason(std::string_view reason);  // PRICE QUOTE ONLY
bool isCreditReason(std::string_view reason); // begins with CREDIT

// Dates. 1/1/1990 is the out and in date of a copied order whose dates are still to be set: a
// window with it books nothing, and it passes as an out date. An empty out date, or one before
// it, is no out date yet.
engine::Date noDate();
bool lacksOutDate(engine::Date out);

// Line markers.
bool isEmptyLine(std::string_view partnumbr); // a blank item number: a free line
bool isXItem(std::string_view partnumbr);     // "X": a non-inventory item
// "X " (X and a blank, "X" padded included): never booked, committed or priced from stock.
bool isUnbookedXLine(std::string_view partnumbr);
inline constexpr int kSpareLineNumber = 9999; // set aside while lines are compressed at saving
inline constexpr int kSwapLineNumber = 999;   // used for a moment to swap two working lines

} // namespace zentu::orders
