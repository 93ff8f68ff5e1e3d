/*
 * Moves the month and year figures of items and customers back by one year. One routine does the
 * work for both tables; the two public rolls give it the alias, the names of the year fields and
 * the note to show. It remembers the table's tag, position and deleted-record setting, walks the
 * table inside one transaction and then puts them back.
 */
#include "posting/year_roll.h"

#include "data/customers.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "shell/procedure_registry.h"

#include <array>
#include <chrono>
#include <string>

namespace zentu::posting {

namespace {

using engine::OpenTable;
using engine::Value;

// The fields one roll moves, by their role.
struct RollFields {
    std::string_view yearToDate;
    std::string_view lastYear;
    std::string_view yearBeforeLast;
    std::string_view rolldate;
};

void roll(shell::Globals& g, std::string_view alias, const RollFields& fields,
          const std::string& note) {
    auto& areas = g.workAreas();
    OpenTable* table = areas.find(alias);
    if (table == nullptr) {
        return;
    }
    engine::SelectionGuard keepSelection(areas);
    const std::string tag = table->order();
    const bool atEnd = table->eof();
    const std::int64_t here = table->recno();
    const bool showedDeleted = table->showsDeleted();
    g.dialogs().wait({note, std::chrono::milliseconds(0), false, true});

    const int year = g.gvWsDate.year();
    // With no tag set and deleted records shown, the walk reaches every record, and the fields
    // written cannot move a record within the order being walked.
    table->setOrder({});
    table->setShowDeleted(true);
    {
        engine::StoreTransaction writes(table->store());
        for (table->goTop(); !table->eof(); table->skip()) {
            const engine::Date rolled = table->date(fields.rolldate);
            if (!rolled.isEmpty() && rolled.year() == year) {
                continue;
            }
            // Last year's months, then this year's from zero, then the totals one year back
            // (items and customers name their months alike).
            for (int month = 1; month <= 12; ++month) {
                // The old month has to be copied before the next line clears it.
                table->replace(data::Invt::pymonth(month), table->value(data::Invt::month(month)));
                table->replace(data::Invt::month(month), Value(0.0));
            }
            // The oldest total is written first, or a value would be lost: with 500 this year, 400
            // last year and 300 before, the fields end as 500, 500 and 400.
            table->replace(fields.yearBeforeLast, table->value(fields.lastYear));
            table->replace(fields.lastYear, table->value(fields.yearToDate));
            table->replace(fields.rolldate, Value(g.gvWsDate));
            table->update();
            table->unlock();
        }
        writes.commit();
    }

    table->setShowDeleted(showedDeleted);
    table->setOrder(tag);
    // The end of the table is no record to go back to, so it is reached again by stepping past the
    // last one; an empty table is there already.
    if (atEnd) {
        table->goBottom();
        if (!table->eof()) {
            table->skip();
        }
    } else {
        table->go(here);
    }
    g.dialogs().removeNote();
}

} // namespace

void InvtRoll(shell::Globals& g) {
    namespace I = data::Invt;
    roll(g, "invt", {I::ytd_qty, I::priorytd, I::b4priorytd, I::rolldate},
         "Doing year rollover for inventory.");
}

void CustRoll(shell::Globals& g) {
    namespace A = data::AcctInfo;
    roll(g, "acctinfo", {A::ytdsales, A::lastytd, A::yrbfrytd, A::rolldate},
         "Doing year rollover for customers.");
}

void registerYearRolls(shell::ProcedureRegistry& registry, shell::Globals& g) {
    registry.add("InvtRoll", [&g] { InvtRoll(g); });
    registry.add("CustRoll", [&g] { CustRoll(g); });
}

} // namespace zentu::posting
