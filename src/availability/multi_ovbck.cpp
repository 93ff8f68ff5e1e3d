/*
 * Opens the availability tables of the other locations for inspection and reports what was opened,
 * stopping at the first location that does not qualify. openMultiOvbck walks SiteInfo and gives
 * each location a letter that ends its aliases; closeMultiOvbck later rebuilds the same aliases
 * from the letters, so both must form them alike.
 */
#include "availability/multi_ovbck.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "engine/errors.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "platform/host_path.h"

#include <filesystem>

namespace zentu::availability {

namespace d = zentu::data;
using engine::OpenTable;

namespace {

// The letter of the Nth other location's aliases: B for the first.
std::string letter(int n) {
    // Counts from zero: 0 gives B, 1 gives C and 24 gives Z.
    return std::string(1, static_cast<char>('B' + n));
}

} // namespace

MultiOvbckCheck openMultiOvbck(shell::Globals& g) {
    MultiOvbckCheck check;
    engine::WorkAreas& areas = g.workAreas();
    const auto invalid = [&g] {
        g.dialogs().ok("Cannot continue.", {"SiteInfo file has invalid entry."});
    };
    std::shared_ptr<engine::Store> data;
    try {
        data = engine::Store::open(g.paths().resolve(g.datadir), false);
    } catch (const engine::StoreUnavailable&) {
        invalid();
        return check;
    }
    if (!data->hasTable(d::SiteInfo::kTable)) {
        invalid();
        return check;
    }
    OpenTable& sites = areas.use(data, d::SiteInfo::kTable, engine::UseMode::ReadOnly);
    int other = 0;
    // The first record is stepped over, and `other` advances together with the record, so record 2
    // gets letter B and record 3 gets C. With a single record the loop does not run and the check
    // is complete.
    for (sites.go(1), sites.skip(); !sites.eof(); sites.skip(), ++other) {
        // Left null by a refused folder and by an unavailable store alike, so both end in the same
        // message below.
        std::shared_ptr<engine::Store> store;
        try {
            const std::filesystem::path folder =
                g.paths().resolve(trimmed(sites.text(d::SiteInfo::drive)),
                                  rtrimmed(sites.text(d::SiteInfo::directory)));
            store = engine::Store::open(folder, false);
        } catch (const platform::PathRefused&) {
        } catch (const engine::StoreUnavailable&) {
        }
        // Both tables are checked before either is opened, so a location is not left with one of
        // its two open. Tables of earlier locations stay open after the return.
        if (!store || !store->hasTable(d::Avail::kTable) || !store->hasTable(d::AvailDtl::kTable)) {
            invalid();
            return check;
        }
        for (const std::string_view table : {d::Avail::kTable, d::AvailDtl::kTable}) {
            const std::string alias = std::string(table) + letter(other);
            OpenTable& open = areas.use(store, table, engine::UseMode::ReadOnly,
                                        engine::Buffering::None, alias);
            check.opened.push_back(alias + "  " + store->folder().string() + "  " +
                                   std::to_string(open.recordCount()) + " records");
        }
    }
    check.complete = true;
    return check;
}

void closeMultiOvbck(shell::Globals& g) {
    engine::WorkAreas& areas = g.workAreas();
    // The number of locations opened is not kept, so the 25 letters B to Z are all gone through.
    for (int other = 0; other < 25; ++other)
        for (const std::string_view table : {d::Avail::kTable, d::AvailDtl::kTable})
            areas.close(std::string(table) + letter(other));
    areas.close(d::SiteInfo::kTable);
}

} // namespace zentu::availability
