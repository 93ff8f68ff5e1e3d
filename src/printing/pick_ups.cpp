/*
 * Copies the orders coming back in a date range, and their lines, into temp tables, previews them
 * as lists, and can then fold the lines into one total per item. StPickUp builds the headers;
 * PickUpSt calls it, adds the lines and prints with the windows down. SuperSum rewrites TmpItmPk
 * itself, so it must follow every print that needs the single lines. Order and OrdItem are just
 * read; the date range is kept in MiscData.
 */
#include "printing/pick_ups.h"

#include "printing/caller_place.h"
#include "printing/print_copies.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "shell/open_dbfs.h"

#include <chrono>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;
using namespace std::chrono_literals;

namespace {

// What the pick-up layouts read after every table was closed: the real company record, the
// copies with the in-date tags of the run.
void openPickUpCopies(shell::Globals& g) {
    using engine::Buffering;
    using engine::UseMode;
    shell::openTable(g, g.datadir, d::CoCtrl::kTable, UseMode::Shared, Buffering::Row, {},
                     std::string(d::CoCtrl::kAlias));
    g.gvUsingTmpCo = false;
    const std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir);
    // Tags are added while the tables are still closed, then each is opened in the order prepckup
    // needs: headers by order number for the lookup, lines by in date. Tag dtco waits for the
    // summary listing.
    temp->addTag(kTmpOrdPk, {"dtco", "date8(instoredt) + billco", ""});
    temp->addTag(kTmpOrdPk, {"ordernumbr", "ordernumbr", ""});
    shell::openTable(g, g.tempdir, kTmpOrdPk, UseMode::Exclusive, Buffering::None, "ordernumbr");
    temp->addTag(kTmpItmPk, {"ordlnnum", "ordernumbr + num(linenumbr, 4)", ""});
    temp->addTag(kTmpItmPk, {"dtordln", "date8(indt) + ordernumbr + num(linenumbr, 4)", ""});
    shell::openTable(g, g.tempdir, kTmpItmPk, UseMode::Exclusive, Buffering::Row, "dtordln");
    g.workAreas().select(kTmpItmPk);
}

// Takes the run by value and adds to the values it already carries, so the account and customer
// set by SuperSum reach the layout beside the date and company.
void previewRun(shell::Globals& g, const WindowsDownPrints& prints, report::ReportRun run,
                report::RecordSource& main) {
    run.preview = true;
    run.values["today"] = Value(g.clock().today());
    run.values["company"] = Value(std::string(
        engine::trim(d::textOf(g.workAreas().find(d::CoCtrl::kAlias), d::CoCtrl::co_name))));
    // Must live until the writer returns, hence a named local and not a temporary.
    const MenuSetAside menu(prints);
    prints.printing->writer->run(run, main);
}

} // namespace

bool StPickUp(shell::Globals& g, const std::function<void()>& getDates) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);
    OpenTable& misc = areas.required(d::MiscData::kTable, "StPickUp");
    if (misc.eof()) {
        misc.goTop();
    }
    // Both dates are preset and saved before the dialog, so without `getDates` the range is the
    // single day gvWsDate.
    misc.replace({{d::MiscData::stdt, Value(g.gvWsDate)}, {d::MiscData::endt, Value(g.gvWsDate)}});
    misc.update();
    if (getDates) {
        getDates();
    }
    const engine::Date start = misc.date(d::MiscData::stdt);
    const engine::Date end = misc.date(d::MiscData::endt);
    // A start after the end is how a quit dialog is recognised. It returns before TmpOrdPk is
    // touched; equal dates are a valid one-day range.
    if (start > end) {
        return false;
    }

    OpenTable& order = areas.required(d::Order::kTable, "StPickUp");
    PlaceGuard orderPlace(order);
    order.setOrder("dtin");
    // The start date itself may have no order, so the place wanted is the first order on or after
    // it. The test further down decides whether that one still falls within the range.
    order.seek(Value(start), engine::SeekMode::Prefix, true);
    const std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir);
    areas.close(kTmpOrdPk);
    engine::StoreTransaction writes(*temp);
    if (temp->hasTable(kTmpOrdPk)) {
        temp->eraseTable(kTmpOrdPk);
    }
    temp->createTable(headerCopyDefinition(order.store()));
    OpenTable& list = areas.use(temp, kTmpOrdPk, engine::UseMode::Exclusive);
    // The empty copy is committed and stays open, and the result is true, because PickUpSt
    // requires TmpOrdPk and finds out for itself that nothing is listed.
    if (order.eof() || order.date(d::Order::instoredt) > end) {
        writes.commit();
        g.dialogs().note("No orders found.", 2s);
        return true;
    }
    for (; !order.eof() && order.date(d::Order::instoredt) <= end; order.skip()) {
        g.dialogs().wait({"Doing Order " + order.text(d::Order::ordernumbr), {}, false, true});
        list.append(order.scatter());
        sealCardValues(g, list);
        // Last name "Doe" and first name "Jane" give "Doe, Jane". Tag dtco sorts on billco, so
        // without this such orders would gather under a blank name. Just the copy is changed.
        if (engine::isBlank(list.text(d::Order::billco))) {
            list.replace(d::Order::billco,
                         Value(std::string(engine::trim(list.text(d::Order::billln))) + ", " +
                               list.text(d::Order::billfn)));
        }
        list.update();
    }
    writes.commit();
    g.dialogs().removeNote();
    list.goTop();
    return true;
}

void PickUpSt(shell::Globals& g, const WindowsDownPrints& prints) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);
    if (!StPickUp(g, prints.getDates)) {
        return;
    }

    // The lines of the listed orders, each with its order's out date.
    OpenTable& list = areas.required(kTmpOrdPk, "PickUpSt");
    OpenTable& items = areas.required(d::OrdItem::kTable, "PickUpSt");
    std::size_t listed = 0;
    {
        PlaceGuard itemsPlace(items);
        const std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir);
        areas.close(kTmpItmPk);
        engine::StoreTransaction writes(*temp);
        if (temp->hasTable(kTmpItmPk)) {
            temp->eraseTable(kTmpItmPk);
        }
        temp->createTable(lineCopyDefinition(items.store()));
        OpenTable& lines =
            areas.use(temp, kTmpItmPk, engine::UseMode::Exclusive, engine::Buffering::Row);
        items.setOrder("ordln");
        for (list.goTop(); !list.eof(); list.skip()) {
            ++listed;
            // Selected afresh for each order because AddrAdj is passed no table to work on.
            areas.select(kTmpOrdPk);
            AddrAdj(g);
            list.update();
            const std::string number = list.text(d::Order::ordernumbr);
            const engine::Date out = list.date(d::Order::toshipdt);
            for (bool found = items.seek(Value(number));
                 found && !items.eof() && items.text(d::OrdItem::ordernumbr) == number;
                 items.skip()) {
                lines.append(items.scatter());
                // The line's own out date is replaced in the copy by the order's toshipdt, so all
                // lines of an order agree; the OrdItem row stays as it was.
                lines.replace(d::OrdItem::outdt, Value(out));
                lines.update();
            }
        }
        writes.commit();
    }
    if (listed == 0) {
        g.dialogs().ok("", {"No orders to be printed."});
        return;
    }
    // From here the run leaves the caller's tables behind: they are closed with the windows, so
    // `list` and `items` must not be used any more.
    caller.release();

    const auto print = [&g, &prints] {
        auto& areas = g.workAreas();
        // Looked up again inside the lambda, since openPickUpCopies has opened the copies anew by
        // the time it runs.
        OpenTable& header = areas.required(kTmpOrdPk, "PickUpSt");
        OpenTable& lines = areas.required(kTmpItmPk, "PickUpSt");
        {
            report::OpenTableSource main(lines);
            report::OpenTableSource related(header);
            report::ReportRun run;
            run.layout = "prepckup";
            // Each line finds its header by order number, which needs TmpOrdPk in tag ordernumbr.
            // The switch to dtco therefore waits until this preview is done.
            run.relations = {{"tmpordpk", &related, "ordernumbr"}};
            lines.goTop();
            previewRun(g, prints, run, main);
        }
        if (g.dialogs().ask("", {"Do you want a summary listing of the orders printed in this "
                                 "batch?"}) == platform::Answer::Yes) {
            header.setOrder("dtco");
            report::OpenTableSource orders(header);
            report::ReportRun run;
            run.layout = "pickups";
            previewRun(g, prints, run, orders);
        }
        // Last of the three prints, because it merges and deletes the rows the first one reads.
        SuperSum(g, prints);
    };
    withWindowsDown(
        g, prints.down, [&g] { openPickUpCopies(g); }, print);
}

void SuperSum(shell::Globals& g, const WindowsDownPrints& prints,
              const SourcedCustomer* sourced) {
    if (g.dialogs().ask("Super Summary means one total for an item.",
                        {"Would you like a Super Summary of the items in this batch of orders?"}) !=
        platform::Answer::Yes) {
        return;
    }
    auto& areas = g.workAreas();
    const int selected = areas.selectedArea();
    OpenTable& lines = areas.required(kTmpItmPk, "SuperSum");

    // One total per item on its first line, in row order.
    lines.setOrder("");
    const std::int64_t count = lines.recordCount();
    for (std::int64_t base = 1; base <= count; ++base) {
        lines.go(base);
        const std::string item = lines.text(d::OrdItem::partnumbr);
        // Rows blanked by an earlier total are passed over here, as are text lines and lines
        // already marked as counted elsewhere.
        if (engine::startsWith(item, "    ") || engine::startsWith(item, "X") ||
            lines.text(note1).find("SEE ABOVE TOTAL") != std::string::npos) {
            continue;
        }
        if (lines.logical(d::OrdItem::kit)) {
            // Blanked instead of deleted at once; the last pass removes it with the other blank
            // rows.
            lines.blankRecord();
            lines.update();
            continue;
        }
        double sum = 0;
        // With one item on rows 1, 4 and 6 and quantities 2, 3 and 5, rows 4 and 6 add up to 8 and
        // are blanked, and row 1 becomes 10 with "(TOTAL)". Blanking keeps an added row from being
        // counted again when `base` reaches it.
        for (std::int64_t later = base + 1; later <= count; ++later) {
            lines.go(later);
            if (lines.text(d::OrdItem::partnumbr) != item) {
                continue;
            }
            sum += lines.number(d::OrdItem::orderqnty);
            lines.blankRecord();
            lines.update();
        }
        // Later quantities that cancel out, such as 3 and -3, leave the first line unmarked; its
        // quantity is already the total.
        if (sum != 0) {
            // The inner loop has moved the record pointer, so the first line must be made current
            // again before it is written.
            lines.go(base);
            lines.replace(
                {{d::OrdItem::orderqnty, Value(lines.number(d::OrdItem::orderqnty) + sum)},
                 {note1, Value("(TOTAL)")}});
            lines.update();
        }
    }

    // The customer the sourcing run was for, for the layout's heading.
    report::NamedValues customer;
    if (sourced != nullptr) {
        OpenTable* accounts = areas.find(d::AcctInfo::kTable);
        if (accounts == nullptr) {
            accounts = shell::openTable(g, g.datadir, d::AcctInfo::kTable, engine::UseMode::Shared,
                                        engine::Buffering::None);
        }
        // A record number outside AcctInfo, such as the default 0, falls back to the account text
        // held in `sourced` with a blank company name.
        if (accounts != nullptr && sourced->record >= 1 &&
            sourced->record <= accounts->recordCount()) {
            accounts->go(sourced->record);
            customer["account"] = Value(trimmed(*accounts, d::AcctInfo::acctnum));
            customer["customer"] = Value(trimmed(*accounts, d::AcctInfo::company));
        } else {
            customer["account"] = Value(sourced->account);
            customer["customer"] = Value("");
        }
    }

    // The lines added to a total and the blank ones go; the rest by description.
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (engine::startsWith(lines.text(d::OrdItem::partnumbr), "   ") ||
            engine::startsWith(lines.text(note1), "(SEE ABOVE")) {
            lines.deleteRecord();
            lines.update();
        }
    }
    lines.pack();
    // The table is closed so the new tag can be added and then reopened in that order. `lines` is
    // finished with here; `summary` takes its place.
    areas.close(kTmpItmPk);
    shell::folderStore(g, g.tempdir)->addTag(kTmpItmPk, {"partdesc", "partdesc", ""});
    OpenTable& summary = *shell::openTable(g, g.tempdir, kTmpItmPk, engine::UseMode::Exclusive,
                                           engine::Buffering::Row, "partdesc");
    summary.goTop();
    {
        report::OpenTableSource main(summary);
        report::ReportRun run;
        run.layout = sourced != nullptr ? "SuperSum" : "PickupSS";
        run.values = customer;
        previewRun(g, prints, run, main);
    }
    // Restores the area that was selected on entry, which the reopening may have changed.
    areas.select(selected);
}

} // namespace zentu::printing
