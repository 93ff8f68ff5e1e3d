/*
 * Runs report previews for the availability windows and builds their scratch tables. previewLayout
 * gathers layout, filter, relations and named values into one ReportRun and hands it to the writer
 * with the caller's table as record source. makeWorkTable replaces a table in the temp folder and
 * returns it open, ready to be filled and previewed.
 */
#include "availability/availability_services.h"

#include "data/control.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "shell/globals.h"

namespace zentu::availability {

namespace d = zentu::data;
using engine::Date;
using engine::OpenTable;
using engine::Value;

void previewLayout(shell::Globals& g, const AvailabilityServices& services, OpenTable& table,
                   const LayoutPreview& preview) {
    report::ReportWriter* writer = services.writer ? services.writer() : nullptr;
    if (writer == nullptr)
        return;
    report::ReportRun run;
    run.layout = preview.layout;
    run.preview = true;
    run.summary = preview.summary;
    run.relations = preview.relations;
    if (preview.condition)
        run.condition = [&table, condition = preview.condition](const report::RecordSource&) {
            // The condition is asked about the table itself, not the source passed in; both stand
            // on the same record because the source reads this very table.
            return condition(table);
        };
    Date start, end;
    if (OpenTable* misc = g.workAreas().find(d::MiscData::kTable)) {
        // A MiscData left past its end is moved to its first record; if it is empty, both dates
        // stay empty.
        if (misc->eof())
            misc->goTop();
        if (!misc->eof()) {
            start = misc->date(d::MiscData::stdt);
            end = misc->date(d::MiscData::endt);
        }
    }
    run.values = {{"company", Value(g.gvCompany)}, {"today", Value(g.clock().today())},
                  {"StDt", Value(start)},          {"EnDt", Value(end)},
                  {"gvRptMsg1", Value(g.gvRptMsg1)}};
    report::OpenTableSource source(table);
    if (services.saveMenuBar)
        services.saveMenuBar();
    // The menu bar is put back on failure too, and the exception then goes on to the caller.
    try {
        writer->run(run, source);
    } catch (...) {
        if (services.restoreMenuBar)
            services.restoreMenuBar();
        throw;
    }
    if (services.restoreMenuBar)
        services.restoreMenuBar();
}

OpenTable& makeWorkTable(shell::Globals& g, const engine::TableDef& def) {
    auto temp = engine::Store::open(g.paths().resolve(g.tempdir));
    // The table is closed both by store and by alias, since erasing it needs it closed and opening
    // it again needs the name free.
    g.workAreas().closeTable(*temp, def.name);
    g.workAreas().close(def.name);
    if (temp->hasTable(def.name))
        temp->eraseTable(def.name);
    temp->createTable(def);
    engine::SelectionGuard selection(g.workAreas());
    return g.workAreas().use(temp, def.name, engine::UseMode::Exclusive);
}

} // namespace zentu::availability
