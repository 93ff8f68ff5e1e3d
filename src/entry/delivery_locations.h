// The saved delivery locations of shipto: numbering a new location, writing the working
// delivery record (tmpship) over a listed one, and taking one off the list.
//
// HOW A LOCATION NUMBER STAYS UNIQUE. Numbers are counted per account. A new location takes one
// above the highest number that any record of its account holds, removed locations and lost
// claims included, so a number is never given twice: an order that kept the number of a removed
// location can never load another address under it. The claimant appends a listed record
// carrying the account and the number in one write, unlocks it at once (never inside a longer
// transaction, so other workstations see it) and then looks again: when an earlier record of
// the account holds the same number, another workstation won it, and this claim's record is
// taken off the list (kept, as every shipto record is) and the claim starts again past it.
//
// NOTHING WAITS IN THE ROW BUFFER. shipto is shared with row buffering; a change left pending
// would keep the record locked while the user works on and ride into whatever next moves the
// table. Every write here is updated and unlocked before it returns.
#pragma once

#include "shell/globals.h"

#include <optional>
#include <string>
#include <string_view>

namespace zentu::entry {

// Appends tmpship as a new listed location of `account` ("-00001" for a common venue): the
// number claimed as above, every field of tmpship written, memos included, with the account,
// the number, accttype "SHIPTO", typeabbr "CS" and accttypnum "CS" + account; tmpship takes
// the same kind fields. Returns the number, or none when the account has no six-digit number
// left or other workstations kept taking them (the user is told; tmpship unchanged).
// shipto is left on the new record. Requires: shipto and tmpship open, no transaction open.
std::optional<std::string> saveNewLocation(shell::Globals& g, std::string_view account);

// Writes every field of tmpship over the listed location of `account` + `locatnum`. False,
// writing nothing, when no listed location holds that key.
bool overwriteLocation(shell::Globals& g, std::string_view account, std::string_view locatnum);

// Takes the listed location of `account` + `locatnum` off the list: typeabbr "X", accttypnum
// "X " + account, every other field kept. False, changing nothing, when it is not listed.
bool removeLocation(shell::Globals& g, std::string_view account, std::string_view locatnum);

} // namespace zentu::entry
