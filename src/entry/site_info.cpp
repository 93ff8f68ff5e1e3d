/*
 * Tells whether a customer account stands for another of the company's locations, by walking
 * SiteInfo from its second record.
 */
#include "entry/site_info.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/line_booking.h"

namespace zentu::entry {

SiteMatch otherLocationFor(shell::Globals& g, std::string_view custnumbr) {
    namespace Site = data::SiteInfo;
    // Only a table that is not open needs the folder asked, and a folder without it is answered
    // before useArea is called.
    if (!g.workAreas().find(Site::kTable)) {
        const auto store = engine::Store::open(g.paths().resolve(g.datadir));
        if (!store->hasTable(Site::kTable)) {
            return SiteMatch::NoSiteFile;
        }
    }
    engine::OpenTable& sites = availability::useArea(g, Site::kTable, g.datadir, Site::kTable, "");
    // Taken before the first go, so the place is held for both returns below.
    orders::lines::TablePlace place(&sites);
    // Compared as numbers, so "0012" matches "12".
    const long long wanted = engine::numberValue(custnumbr);
    for (std::int64_t n = 2; n <= sites.recordCount(); ++n) {
        sites.go(n);
        if (engine::numberValue(sites.text(Site::ourn4them)) == wanted) {
            return SiteMatch::OtherLocation;
        }
    }
    return SiteMatch::NotASite;
}

} // namespace zentu::entry
