// What the availability windows and reports use of the running program, set where the program
// is composed (the program's composition, app/composition.cpp); tests give recording
// stand-ins. Availability links neither the items nor the views subsystem: what it needs of
// them comes through here. Any service left empty does nothing.
#pragma once

#include "engine/open_table.h"
#include "report/report_run.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::report {
class ReportWriter;
}
namespace zentu::shell {
class Globals;
}

namespace zentu::availability {

struct AvailabilityServices {
    // OrdVuPvt: the saved order of that number (seven characters) shown read-only.
    std::function<void(const std::string&)> OrdVuPvt;
    // Shows the list window over TmpAvail (opened, or brought forward and refreshed).
    std::function<void()> showAvailLs;
    // GetDates over MiscData.stdt and endt (an end before the start: cancelled).
    std::function<void()> GetDates;
    // InvtPk: the item search; selectedrn 0 when abandoned, else Invt is on the chosen item.
    std::function<void()> InvtPk;
    // GetPswd1: the company password of level 1; selectedrn 0 for a wrong one.
    std::function<void()> GetPswd1;
    // The program's report writer once start-up has made it; null before.
    std::function<report::ReportWriter*()> writer;
    // The main menu bar saved before a preview and put back after it.
    std::function<void()> saveMenuBar;
    std::function<void()> restoreMenuBar;
};

// A layout previewed over `table` from its first record in its current order, with the
// company, today, the report dates (MiscData.stdt, endt) and gvRptMsg1 as named values, the
// main menu bar saved and put back around it. `summary`: group and total lines only. Does
// nothing before start-up has made the writer.
struct LayoutPreview {
    std::string layout;
    std::vector<report::Relation> relations;
    std::function<bool(const engine::OpenTable&)> condition;
    bool summary = false;
};
void previewLayout(shell::Globals& g, const AvailabilityServices& services,
                   engine::OpenTable& table, const LayoutPreview& preview);

// Makes `def` afresh in the workstation's temp folder (closing an open work area of it and
// erasing the old table) and opens it for exclusive use under its name. The selected work area
// is left as it was.
engine::OpenTable& makeWorkTable(shell::Globals& g, const engine::TableDef& def);

} // namespace zentu::availability
