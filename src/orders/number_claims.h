// Claiming the next order number and the next account number, and the two tests that guard the
// claims.
//
// HOW A CLAIM STAYS UNIQUE BETWEEN WORKSTATIONS. There is no counter record: the next number is
// the highest number in the number tag plus 1. Keys that are not numbers (an account "SMITH1"
// typed by hand sorts after every number) are passed over, and a last key of that kind is
// written to ZentuErr. The claimant appends a record carrying the candidate,
// number and record in one write and at once (never inside a longer transaction, so the other
// workstations see it), then seeks the candidate again. Of two records with one number the tag
// finds the one appended first, which is the one whose number reached the table first, because a
// record never takes a number after it was appended. The later claimant therefore sees a record
// that is not its own: it blanks and deletes its record and claims again with a fresh one. (Moving
// its own, earlier record to the next number would let it win a number that a later claimant had
// already checked and taken.) A number once claimed is never given again, even when the save
// that claimed it fails afterwards: its record stays, blank but for the number. Each fresh claim
// goes past the number it lost, and a claim gives up after 100 lost numbers (written to ZentuErr);
// a number that no longer fits its width is refused with a message, never cut.
#pragma once

#include "shell/globals.h"

#include <optional>
#include <string>

namespace zentu::orders {

// Whether the last record appended to AcctInfo is also the last in tag cbacctnum, looking twice
// (another workstation may append between the two reads). When not, shows "Rebuilding indices is
// needed." (title "Account File Test") and returns false; callers go on either way.
// Requires: AcctInfo open (alias acctinfo). Leaves it selected, with tag cbacctnum, on its last
// record in that tag.
bool AcctFileOK(shell::Globals& g);

// The same test on Order with tag ordernumbr (title "Order File Test").
// Requires: Order open (alias order). Leaves it selected, with tag ordernumbr, on its last record.
bool OrderFileOK(shell::Globals& g);

// Appends a new customer record holding only its six-digit account number and kind fields
// (CUSTOMER, CB, CB + number). True: AcctInfo is selected with tag cbacctnum on the new record;
// the caller fills the rest. False: the user gave up after the number could not be found again
// ("Customer FILE ERROR! Customer has NOT been created." was shown); a record appended after
// "cannot find" keeps its number. Also false, with the user told, after account 999999 or when
// other workstations kept taking the numbers. Requires: AcctInfo open (alias acctinfo), no
// transaction open on its store (the claim must be seen by other workstations at once).
bool AddAcct(shell::Globals& g);

// Appends a blank Order record with the next seven-digit order number ("0000001" for an empty
// table), makes sure the number is this workstation's own and records it with NumUpdt. Returns
// the number claimed, or nullopt when the user gave up after it could not be found again ("ORDER
// FILE ERROR! Order has NOT been saved." was shown), after order 9999999, or when other
// workstations kept taking the numbers (the user is told). On success Order stands on the claimed
// record. Requires: Order open (alias order), no transaction open on its store.
std::optional<std::string> claimOrderNumber(shell::Globals& g);

// Records the last customer ("A..." or "C...") or order ("O...") number given at this location
// in the one SeqNums record: the number is written only when it is above the one held there,
// read under the record's lock, so that a workstation recording its number late never puts an
// earlier one back. Does nothing outside multi-site operation, without SeqNums, or for another
// type. The caller's work area stays selected.
void NumUpdt(shell::Globals& g, const std::string& type, const std::string& number);

} // namespace zentu::orders
