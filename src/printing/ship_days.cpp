#include "printing/ship_days.h"

#include "printing/caller_place.h"

#include "data/carrier_zones.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "shell/open_dbfs.h"

#include <optional>
#include <string>

namespace zentu::printing {

using engine::OpenTable;
namespace d = zentu::data;

namespace {

// The zip code of the current record of `alias`, when its numeric value is at least one.
std::optional<std::string> zipOf(shell::Globals& g, std::string_view alias) {
    const OpenTable* table = g.workAreas().find(alias);
    if (table == nullptr || table->eof() || table->bof()) {
        return std::nullopt;
    }
    const std::string zip = trimmed(*table, d::AcctInfo::zip);
    if (engine::numberValue(zip) < 1) {
        return std::nullopt;
    }
    return zip;
}

// The ground days of the zone of `zip`: the zone with the highest prefix not above the zip's
// first three characters; 0 when the zip lies below every zone or there is no table.
int groundDays(shell::Globals& g, const std::string& zip) {
    if (!shell::folderHolds(g, g.datadir, d::UPSZip::kTable)) {
        return 0;
    }
    OpenTable zones(shell::folderStore(g, g.datadir), d::UPSZip::kTable, engine::UseMode::Shared);
    zones.setOrder("lowzip");
    const std::string prefix = zip.substr(0, 3);
    int days = 0;
    for (zones.goTop(); !zones.eof(); zones.skip()) {
        if (trimmed(zones, d::UPSZip::lowzip) > prefix) {
            break;
        }
        days = static_cast<int>(zones.number(d::UPSZip::grnddays));
    }
    return days;
}

} // namespace

int ShipDays(shell::Globals& g) {
    CallerSelection caller(g);
    std::optional<std::string> zip = zipOf(g, d::ShipTo::kTable);
    if (!zip) {
        zip = zipOf(g, d::AcctInfo::kTable);
    }
    const OpenTable* working = g.workAreas().find(d::TmpOrder::kTable);
    const std::string via =
        working != nullptr && !working->eof() ? engine::upper(working->text(d::Order::shipviacd))
                                              : std::string();
    if (via.find("1D") != std::string::npos) {
        return 1;
    }
    if (via.find("2D") != std::string::npos) {
        return 2;
    }
    if (via.find("3D") != std::string::npos) {
        return 3;
    }
    if (via.find("UPS") != std::string::npos && zip) {
        return groundDays(g, *zip);
    }
    g.dialogs().wait({"SHIPDAY PROBLEM.  MAKE SURE ZIP CODE AND METHOD OF SHIPPING ARE SPECIFIED "
                      "CORRECTLY.",
                      {},
                      true});
    return 0;
}

} // namespace zentu::printing
