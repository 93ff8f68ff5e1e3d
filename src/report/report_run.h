// Running a layout over a record source: the records in the source's order, the relations
// positioned for each record, the records a condition passes, into pages.
#pragma once

#include "report/document.h"
#include "report/layout.h"
#include "report/record_source.h"

#include "engine/value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zentu::report {

// A related table: for each record of the main source, `source` is sought (in its own
// order) for the value of `key`, an expression of the main record; elements read it with
// from=<alias>. A key not found leaves it at its end, so its fields print blank.
struct Relation {
    std::string alias;
    RecordSource* source = nullptr;
    std::string key;
};

// Named values by name in any letter case: the heading globals (gvRptMsg1, gvRptPhrase1)
// and the report dates (StDt, EnDt) that layouts print.
using NamedValues = std::map<std::string, engine::Value>;

struct RunOptions {
    bool summary = false;                               // SUMMARY: no detail lines
    std::function<bool(const RecordSource&)> condition; // FOR: records that pass
    std::vector<Relation> relations;
    NamedValues values;
};

// Lays out every record of `main` from its first. The source is left at its end. Throws
// LayoutInvalid before anything is laid out when an expression does not parse or bind, an
// element names a relation or a value the run was not given; engine errors of the sources
// pass through.
Document runLayout(const Layout& layout, RecordSource& main, const RunOptions& options);

} // namespace zentu::report
