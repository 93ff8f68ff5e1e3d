// The year-end rolls: once a calendar year the twelve month figures of every item (quantities)
// and every customer (amounts) move into last year's months and start again at zero, and the
// year-to-date figure becomes last year's total, whose old value moves one year further back.
//
// A record takes part when the year of its rolldate differs from the year of the workstation
// date (an empty rolldate always differs, a later year too); deleted records, the placeholder
// and the cash customer roll like any other. The roll stamps rolldate with the workstation
// date, so a second run in the same year finds nothing to do. The year-to-date figures ytd_qty
// and ytdsales keep their values: last year's total takes them as they stand at the roll.
//
// Each roll is one transaction of its table's store: it keeps every record rolled or none. A
// workstation stopped between the two rolls finds, at the next start, the items stamped this
// year and rolls the customers only.
#pragma once

#include "engine/value.h"
#include "shell/globals.h"

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::posting {

// Rolls the items of the work area invt, with the note "Doing year rollover for inventory."
// shown while it runs. Nothing when invt is not open. The caller's selected work area, and
// invt's tag, record and deleted-record setting, come back.
void InvtRoll(shell::Globals& g);

// Rolls the customers of the work area acctinfo in the same way, with the note "Doing year
// rollover for customers.".
void CustRoll(shell::Globals& g);

// Registers InvtRoll and CustRoll, which start-up runs by name.
void registerYearRolls(shell::ProcedureRegistry& registry, shell::Globals& g);

} // namespace zentu::posting
