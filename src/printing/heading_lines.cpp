/*
 * Swaps the table open as co_ctrl for a fresh opening of the company record, or for a temporary
 * copy of it when a rep is given, and then writes the heading lines into whichever is open. The
 * rep's phone, fax and web line come from repValues, which gives them only when two other tables
 * agree on the rep. gvUsingTmpCo follows each swap.
 */
#include "printing/heading_lines.h"

#include "printing/caller_place.h"

#include "data/company.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// The rep's own heading values, when the rep is the working order's and AltPricing stands on
// the rep's row.
d::CoCtrl::HeadingRep repValues(shell::Globals& g, const std::string& rep) {
    d::CoCtrl::HeadingRep values;
    if (rep.empty()) {
        return values;
    }
    const OpenTable* working = g.workAreas().find(d::TmpOrder::kTable);
    const OpenTable* alt = g.workAreas().find(d::AltPricing::kTable);
    // A table that is not open or stands past its end counts as no match, so the values go back
    // unfilled.
    if (working == nullptr || working->eof() || alt == nullptr || alt->eof() ||
        trimmed(*working, d::Order::salesman) != rep ||
        trimmed(*alt, d::AltPricing::altcode) != rep) {
        return values;
    }
    // Phone and fax get their label here, the web line gets none. A blank field leaves its value
    // as constructed.
    if (!engine::isBlank(alt->text(d::AltPricing::altphone))) {
        values.phone = "Phone " + alt->text(d::AltPricing::altphone);
    }
    if (!engine::isBlank(alt->text(d::AltPricing::altfax))) {
        values.fax = "Fax " + alt->text(d::AltPricing::altfax);
    }
    if (!engine::isBlank(alt->text(d::AltPricing::altwebinfo))) {
        values.web = alt->text(d::AltPricing::altwebinfo);
    }
    return values;
}

} // namespace

void CoAddr(shell::Globals& g, std::string_view repCode) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);
    const std::string rep(engine::trim(repCode));

    // The real company record, in the work area the company had.
    const int area = areas.areaOf("co_ctrl");
    areas.close("co_ctrl");
    const auto data = engine::Store::open(g.paths().resolve(g.datadir));
    OpenTable* co = &areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared,
                               engine::Buffering::Row, "co_ctrl", area);
    co->goTop();
    g.gvUsingTmpCo = false;

    // The rep's heading goes into a copy, never into the company record.
    if (!rep.empty()) {
        const auto temp = engine::Store::open(g.paths().resolve(g.tempdir));
        if (temp->hasTable(kTmpCo)) {
            temp->eraseTable(kTmpCo);
        }
        data->copyTable(d::CoCtrl::kTable, *temp, kTmpCo);
        // The area is read before the close so that the copy takes the same one. `co` still refers
        // to the table just closed until the next statement replaces it.
        const int coArea = areas.areaOf("co_ctrl");
        areas.close("co_ctrl");
        co = &areas.use(temp, kTmpCo, engine::UseMode::Exclusive, engine::Buffering::Row, "co_ctrl",
                        coArea);
        co->goTop();
        g.gvUsingTmpCo = true;
    }

    if (!co->eof() && d::CoCtrl::writeHeadingLines(*co, repValues(g, rep))) {
        co->update();
    }
}

} // namespace zentu::printing
