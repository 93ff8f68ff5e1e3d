/*
 * Posts the recurring orders in one run and serves the list of what was posted. PostMany walks the
 * schedule, takes each eligible order through load, status change, save and posting in postOne,
 * and adds the posted ones to a temp-folder table that it builds anew for the run. Review, list
 * printing and invoice printing work from that table afterwards, so they cover the latest run
 * only. Orders pass through the shared working order, so a run begins only after SafeExit agrees.
 * The remaining functions report on the schedule itself and register the run under a name.
 */
#include "posting/post_many.h"

#include "data/control.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "orders/ordrload.h"
#include "orders/working_order.h"
#include "posting/oe_post.h"
#include "posting/re_invc.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "shell/open_dbfs.h"
#include "shell/procedure_registry.h"

#include <chrono>
#include <cstdio>

namespace zentu::posting {

namespace {

namespace R = data::Repeats;
namespace P = data::PostList;
namespace Hdr = data::Order;
using engine::OpenTable;
using engine::Value;

// Saving a recurring order on its way to the books: no payment messages, and no question about
// an order past PLACED.
bool placeQuietly(shell::Globals& g, const orders::PlacingServices& placing) {
    // The payment flag goes back to what it was, on a throw too, while showordplacewarning is
    // turned on again whatever it held before.
    const bool payments = g.gvShowPaymentMsg;
    g.gvShowPaymentMsg = false;
    g.showordplacewarning = false;
    bool placed = false;
    try {
        placed = orders::OrdPlace(g, placing);
    } catch (...) {
        g.showordplacewarning = true;
        g.gvShowPaymentMsg = payments;
        throw;
    }
    g.showordplacewarning = true;
    g.gvShowPaymentMsg = payments;
    return placed;
}

// No invoice amount is posted on the order yet: no invoice row of its number, or a first one
// with a total of 0 (an advance payment alone).
bool notInvoiced(shell::Globals& g, const std::string& number) {
    OpenTable* invoices = g.workAreas().find(data::IvcMas::kTable);
    if (invoices == nullptr) {
        // With the invoice table not open, the order counts as not invoiced.
        return true;
    }
    const std::string tag = invoices->order();
    invoices->setOrder("invcacct");
    const bool found = invoices->seek(Value(number));
    const bool open = !found || invoices->number(data::IvcMas::invoicetot) == 0;
    invoices->setOrder(tag);
    return open;
}

// Gives the form in which order numbers are sought: "42" becomes "0000042". Fractions are cut off,
// a negative number gives zeros, and an eight-digit number keeps all its digits.
std::string padded7(const std::string& text) {
    const auto value = static_cast<long long>(Value(text).number());
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%07lld", value < 0 ? 0 : value);
    return buffer;
}

// Posts the saved order Order stands on; true when it ended POSTED.
bool postOne(shell::Globals& g, const RecurringPostingServices& services) {
    const orders::WorkingOrderServices& working = services.placing.working;
    const bool quiet = g.notupdatingforms;
    g.notupdatingforms = true;
    orders::OrdInit(g, working);
    const bool loaded = orders::Ordrload(g, working);
    g.notupdatingforms = quiet;
    if (!loaded) {
        return false;
    }
    OpenTable& header = g.workAreas().required(data::TmpOrder::kTable, "PostMany");
    header.go(1);
    header.replace(Hdr::status, Value("IN"));
    header.update();
    g.nochanges = false;
    if (!placeQuietly(g, services.placing)) {
        return false;
    }
    if (OEPost(g, "INVOICE", services.windows) != PostOutcome::Posted) {
        return false;
    }
    // The result is not checked: the posting is committed by now, and the order counts as posted
    // whatever this save returns.
    placeQuietly(g, services.placing);
    return true;
}

bool tempHolds(shell::Globals& g, std::string_view table) {
    return shell::folderHolds(g, g.tempdir, table);
}

// Leaves an alias that is already open as it is, and needs the table to exist: PostMany creates it
// just before, the other callers test tempHolds first.
void openPostList(shell::Globals& g) {
    if (!g.workAreas().find(kPostListAlias)) {
        g.workAreas().use(shell::folderStore(g, g.tempdir), P::kTable, engine::UseMode::Shared,
                          engine::Buffering::None, kPostListAlias);
    }
}

} // namespace

void PostMany(shell::Globals& g, const RecurringPostingServices& services) {
    auto& areas = g.workAreas();
    OpenTable* schedule = areas.find(kRepeatsAlias);
    if (schedule == nullptr) {
        g.dialogs().ok("File of Recurring Orders NOT FOUND!", {"Abandoning procedure."});
        return;
    }
    // A refusal here leaves the list of the previous run in place, as nothing has been erased yet.
    if (!orders::SafeExit(g, services.placing.working)) {
        return;
    }
    engine::SelectionGuard keepSelection(areas);
    const std::string scheduleTag = schedule->order();

    // The list made anew.
    areas.close(kPostListAlias);
    // The alias has to be closed before this point: the table is about to be erased, and
    // openPostList would keep an open alias instead of opening the new table.
    const auto temp = shell::folderStore(g, g.tempdir, true);
    if (temp->hasTable(P::kTable)) {
        temp->eraseTable(P::kTable);
    }
    temp->createTable(P::definition());
    openPostList(g);
    OpenTable& list = areas.required(kPostListAlias, "PostMany");

    OpenTable& order = areas.required(Hdr::kTable, "PostMany");
    const std::string orderTag = order.order();
    // Walks without a tag, so that rewriting ordernumbr below does not move a row to another place
    // in the walk.
    schedule->setOrder({});
    for (schedule->goTop(); !schedule->eof(); schedule->skip()) {
        if (schedule->isDeleted() || Value(schedule->text(R::ordernumbr)).number() <= 0) {
            continue;
        }
        // Stored back in padded form even when the order is then passed over.
        const std::string number = padded7(schedule->text(R::ordernumbr));
        schedule->replace(R::ordernumbr, Value(number));
        schedule->update();

        // Set on every pass, because postOne runs loading, saving and posting code that may leave
        // Order on another tag.
        order.setOrder("ordernumbr");
        if (!order.seek(Value(number), engine::SeekMode::Exact)) {
            // Ends the whole run, not just this row. Orders posted so far stay posted and listed,
            // and the tags are still put back below.
            g.dialogs().ok("Posting STOPPED!   Order not found.", {"Cannot post order: " + number});
            break;
        }
        // Keeps a repeated run from invoicing an order twice, since a posted order is no longer
        // PLACED. Such orders are passed over without a message.
        if (!notInvoiced(g, number) ||
            engine::upper(std::string(engine::trim(order.text(Hdr::status)))) != "PLACED") {
            continue;
        }
        if (!postOne(g, services)) {
            continue;
        }
        // Reached only after a posting, so an order that was refused or failed gets neither a new
        // ivcdt nor a list entry.
        schedule->replace(R::ivcdt, Value(g.clock().today()));
        schedule->update();
        list.append({{std::string(P::ordernumbr), Value(number)},
                     {std::string(P::acctnam), Value(schedule->text(R::acctnam).substr(0, 33))},
                     {std::string(P::acctnum), schedule->value(R::acctnum)}});
        list.update();
    }
    order.setOrder(orderTag);
    schedule->setOrder(scheduleTag);

    const bool quiet = g.notupdatingforms;
    g.notupdatingforms = true;
    orders::OrdInit(g, services.placing.working);
    g.notupdatingforms = quiet;
}

void ReVuReIn(shell::Globals& g, const std::function<void()>& openBrowser) {
    // Looks for the table in the folder rather than for the alias, so a list whose work area has
    // been closed can still be opened.
    if (!tempHolds(g, P::kTable)) {
        g.dialogs().note("No recurring orders in posting list yet.", std::chrono::seconds(5));
        return;
    }
    openPostList(g);
    openBrowser();
}

void PrPostLs(shell::Globals& g, const std::function<void()>& openPrintForm) {
    if (!tempHolds(g, P::kTable)) {
        g.dialogs().ok("Operation halted.", {"No posted orders on file."});
        return;
    }
    openPostList(g);
    openPrintForm();
}

RepInvcs::RepInvcs(shell::Globals& g, std::function<void()> printIt)
    : m_g(g), m_printIt(std::move(printIt)) {}

void RepInvcs::printInvoices() {
    auto& areas = m_g.workAreas();
    OpenTable& list = areas.required(kPostListAlias, "RepInvcs");
    OpenTable& misc = areas.required(data::MiscData::kTable, "RepInvcs");
    const std::string tag = list.order();
    list.setOrder({});
    for (list.goTop(); !list.eof(); list.skip()) {
        if (list.isDeleted()) {
            continue;
        }
        const std::string number = list.text(P::ordernumbr);
        const platform::Answer answer = m_g.dialogs().ask(
            number + " has been posted.",
            {"This order is for " + std::string(engine::trimRight(list.text(P::acctnam))) + ".",
             "Do you want to print it?"});
        // m_printAll is looked at after the question, so the invoice is printed even on a No while
        // it is set.
        if (answer != platform::Answer::Yes && !m_printAll) {
            continue;
        }
        // The print callback may move the list, so the position is kept and restored before the
        // next skip; otherwise rows could be missed or asked about twice.
        const std::int64_t here = list.recno();
        // At end of file there is no current row to take the search values.
        if (misc.eof()) {
            misc.goTop();
        }
        misc.replace({{data::MiscData::search7c, Value(number)},
                      {data::MiscData::search15c, Value("INVOICE")}});
        // The callback takes no arguments: the number and the kind are left in this row, which has
        // to be updated before the call.
        misc.update();
        m_printIt();
        list.go(here);
    }
    list.setOrder(tag);
}

void RepRpt(shell::Globals& g, const std::function<void()>& openForm) {
    if (!shell::folderHolds(g, g.datadir, R::kTable)) {
        g.dialogs().ok("Cannot report.", {"No repeating orders found."});
        return;
    }
    auto& areas = g.workAreas();
    if (!areas.find(kRepeatsAlias)) {
        areas.use(shell::folderStore(g, g.datadir), R::kTable, engine::UseMode::Shared,
                  engine::Buffering::None, kRepeatsAlias);
    }
    // The form opens with the schedule selected, whether it was open already or opened just now.
    areas.select(kRepeatsAlias);
    openForm();
}

void printRecurringOrders(shell::Globals& g, report::ReportWriter& writer) {
    OpenTable& schedule = g.workAreas().required(kRepeatsAlias, "RepRpt");
    // At end of file there is no record to return to; 0 marks that, and the final go is skipped.
    const bool atEnd = schedule.eof();
    const std::int64_t here = atEnd ? 0 : schedule.recno();
    const bool showedDeleted = schedule.showsDeleted();
    // Keeps deleted rows off the report. The old setting comes back on a throw as well, since the
    // work area stays open for other code.
    schedule.setShowDeleted(false);
    report::ReportRun run;
    run.layout = kRepeatsLayout;
    run.preview = true;
    run.values["today"] = Value(g.clock().today());
    report::OpenTableSource source(schedule);
    try {
        writer.run(run, source);
    } catch (...) {
        schedule.setShowDeleted(showedDeleted);
        throw;
    }
    schedule.setShowDeleted(showedDeleted);
    // Comes after the setting is restored, since the row to return to may itself be a deleted one.
    if (here > 0) {
        schedule.go(here);
    }
}

void registerRecurringPosting(shell::ProcedureRegistry& registry, shell::Globals& g,
                              RecurringPostingServices services) {
    // The registered action shares ownership of the services, so they outlive this call; g is held
    // by reference and must outlive the action.
    auto shared = std::make_shared<const RecurringPostingServices>(std::move(services));
    registry.add("PostMany", [&g, shared] { PostMany(g, *shared); });
}

} // namespace zentu::posting
