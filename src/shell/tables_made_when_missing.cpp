/*
 * Creates tables the program can make for itself, some with blank records to start from. There are
 * two policies: makeWhenMissing leaves an existing table untouched, while makeAnew erases it
 * first, for tables that last one run. Both end in make, which runs under guarded, so a failure
 * comes back as false.
 */
#include "shell/tables_made_when_missing.h"

#include "data/availability.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/printing.h"
#include "data/purchasing.h"
#include "engine/open_table.h"
#include "shell/error_handler.h"

namespace zentu::shell {

using engine::OpenTable;
using engine::Store;
using engine::TableDef;

namespace {

// Makes the table and appends `blankRecords` blank records, in one guarded step.
bool make(Globals& g, Store& store, const TableDef& def, int blankRecords = 0) {
    return guarded(g, "make " + def.name, [&] {
        store.createTable(def);
        if (blankRecords > 0) {
            // The table is closed at the end of this block, which frees the exclusive use.
            // shared_from_this requires that a shared_ptr already owns the store.
            OpenTable table(store.shared_from_this(), def.name, engine::UseMode::Exclusive);
            for (int n = 0; n < blankRecords; ++n)
                table.appendBlank();
        }
    });
}

// True only when the table was made just now; false covers both an existing table and a failed
// creation.
bool makeWhenMissing(Globals& g, Store& store, const TableDef& def, int blankRecords = 0) {
    if (store.hasTable(def.name))
        return false;
    return make(g, store, def, blankRecords);
}

// A table the program keeps only for this run: any old one goes first.
bool makeAnew(Globals& g, Store& store, const TableDef& def, int blankRecords = 0) {
    // When the old table cannot be erased, nothing is created and it stays as it was.
    if (store.hasTable(def.name) &&
        !guarded(g, "make " + def.name, [&] { store.eraseTable(def.name); }))
        return false;
    return make(g, store, def, blankRecords);
}

} // namespace

// The parameter `data` does not hide the namespace: a name before :: is looked up among namespaces
// and types only.
bool makeDebugSwsWhenMissing(Globals& g, Store& data) {
    return makeWhenMissing(g, data, data::DebugSws::definition(), 1);
}

bool makeChngLogWhenMissing(Globals& g, Store& data) {
    return makeWhenMissing(g, data, data::ChngLog::definition());
}

bool makeInvtTracWhenMissing(Globals& g, Store& inventory) {
    return makeWhenMissing(g, inventory, data::InvtTrac::definitionAsMade());
}

// With invtcats false the store is not even asked.
bool makeInvtCatWhenMissing(Globals& g, Store& inventory, bool invtcats) {
    return invtcats && makeWhenMissing(g, inventory, data::InvtCat::definitionAsMade());
}

bool makeEmailHistWhenMissing(Globals& g, Store& data) {
    return makeWhenMissing(g, data, data::EmailHist::definition());
}

bool makeTmpAvail(Globals& g, Store& temp) {
    return makeAnew(g, temp, data::TmpAvail::definition());
}

bool makeWkAvail(Globals& g, Store& temp) {
    return makeAnew(g, temp, data::WkAvail::definition(), 2);
}

bool makeXSubRentWhenMissing(Globals& g, Store& target, Store& days, std::string_view dayTable) {
    if (target.hasTable(data::XSubRent::kTable))
        return false;
    return guarded(g, "make XSubRent", [&] {
        // The layout is derived from the day table inside the guarded step and before createTable,
        // so a failure to read it creates nothing.
        const TableDef def = data::XSubRent::definitionFrom(days.definition(dayTable));
        target.createTable(def);
    });
}

bool makeSeqNumsWhenMissing(Globals& g, Store& localShared) {
    return makeWhenMissing(g, localShared, data::SeqNums::definition(), 1);
}

bool makeStkOrderWhenMissing(Globals& g, Store& inventory) {
    return makeWhenMissing(g, inventory, data::StkOrder::definition());
}

bool makeIntSalesWhenMissing(Globals& g, Store& data) {
    return makeWhenMissing(g, data, data::IntSales::definition(), 1);
}

} // namespace zentu::shell
