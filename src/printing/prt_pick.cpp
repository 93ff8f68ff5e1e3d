/*
 * Runs a production pick: it collects the orders going out in a date range into the print copies,
 * prints the production documents from them and stamps the real orders as picked. A batch number
 * is claimed first in the company record's nwbatchnum and becomes batchnum only when Set2Pic has
 * stamped at least one order; the early ends give the claim back. A sourcing run claims no number,
 * uses copies already gathered and stamps nothing. Printing happens inside withWindowsDown, which
 * opens the copies, runs the documents and then settles the statuses or the claim.
 */
#include "printing/prt_pick.h"

#include "printing/caller_place.h"
#include "printing/print_copies.h"
#include "printing/print_dispatch.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/pictures.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/dates.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "shell/open_dbfs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <optional>
#include <set>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;
using namespace std::chrono_literals;

namespace {

constexpr const char* kAskTitle = "User reponse required.";

// Makes the comparisons below independent of case and padding.
std::string upperTrimmed(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// Whether the order the table stands on is still one the run's tag holds.
bool passesRunTag(const OpenTable& order, bool includePicked) {
    // A status of "Placed" passes with pick "y"; "Picked" passes only when the user chose to
    // include picked orders. Set2Pic applies this to the record as it stands under the lock.
    const std::string status = upperTrimmed(order.text(d::Order::status));
    return upperTrimmed(order.text(d::Order::pick)) == "Y" &&
           (status == "PLACED" || (includePicked && status == "PICKED"));
}

// The production invoice defaults: by the company's order-entry type and the start mode.
std::string productionInvoiceDefault(shell::Globals& g) {
    // The order of the tests matters: a type holding both SERVICE and RENT gets the service
    // layout. For RENT or STORE types a start mode beginning with STORE decides next, and only
    // then the company's dscnttotal flag.
    const std::string type = engine::upper(g.OEType);
    if (type.find("SERVICE") != std::string::npos) {
        return "svcinvc";
    }
    if (type.find("RENT") != std::string::npos || type.find("STORE") != std::string::npos) {
        if (engine::startsWith(engine::upper(g.gvStartMode), "STORE")) {
            return "StorRcpt";
        }
        return d::flagOf(g.workAreas().find("co_ctrl"), d::CoCtrl::dscnttotal) ? "INVOICEY"
                                                                               : "INVOICEX";
    }
    return "INVOICEY";
}

} // namespace

// Walks the lines, not the headers, so the invoices come in the order the line copy has at the
// moment. It relies on layOutOrder putting the line copy back on its record, or the walk would
// lose its place.
report::Document previewEachOrder(shell::Globals& g, const WindowsDownPrints& prints,
                                  const std::string& layout) {
    auto& areas = g.workAreas();
    OpenTable& header = areas.required(kTmpOrdPk, "PrtPick");
    OpenTable& lines = areas.required(kTmpItmPk, "PrtPick");
    report::Document invoices;
    std::set<std::string> done;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const std::string number = lines.text(d::OrdItem::ordernumbr);
        // An order has many lines; insert() reports whether the number is new, so each order is
        // laid out at its first line and passed over at the rest.
        if (!done.insert(number).second) {
            continue;
        }
        header.setOrder("ordernumbr");
        if (!header.seek(Value(number), engine::SeekMode::Exact)) {
            continue;
        }
        report::Document one = layOutOrder(g, *prints.printing, layout);
        // The first document with pages is taken whole; from later ones only the pages are added.
        if (invoices.pages.empty()) {
            invoices = one;
        } else {
            invoices.pages.insert(invoices.pages.end(), one.pages.begin(), one.pages.end());
        }
    }
    // With no pages the preview is not opened, and offerPrinter in turn ignores the empty document
    // that is returned.
    if (!invoices.pages.empty() && prints.preview) {
        const MenuSetAside menu(prints);
        prints.preview(invoices);
    }
    return invoices;
}

namespace {

// A layout over the line copy in its current order, the header copy related, previewed.
report::Document previewOverLines(shell::Globals& g, const WindowsDownPrints& prints,
                                  const char* layout, report::NamedValues values) {
    auto& areas = g.workAreas();
    OpenTable& header = areas.required(kTmpOrdPk, "PrtPick");
    OpenTable& lines = areas.required(kTmpItmPk, "PrtPick");
    // The relation looks the header up by order number, which needs this index to be the current
    // one.
    header.setOrder("ordernumbr");
    report::OpenTableSource main(lines);
    report::OpenTableSource related(header);
    report::ReportRun run;
    run.layout = layout;
    run.preview = true;
    run.relations = {{"tmpordpk", &related, "ordernumbr"}};
    run.values = std::move(values);
    // Held to the end of the function, so the menu is set aside for as long as the preview runs.
    const MenuSetAside menu(prints);
    lines.goTop();
    report::Document pages = prints.printing->writer->run(run, main);
    // Leaves the lines at the top for the next document, since the run has moved through them.
    lines.goTop();
    return pages;
}

} // namespace

// "041" gives "042", a blank field gives "001", and "999" wraps to "000". Base 10 is stated
// because a leading zero would otherwise mean octal, and "008" would be misread.
std::string nextBatchNumber(std::string_view last) {
    const std::string text(engine::trim(last));
    const long value = text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
    char out[24];
    std::snprintf(out, sizeof out, "%03ld", (value + 1) % 1000);
    return out;
}

// Returns the claimed number, or an empty text when the user declines. Only nwbatchnum is written;
// batchnum stays until Set2Pic finishes, so a number given back is offered again. With batchnum
// "041" and no claim standing, nwbatchnum becomes "042".
std::string claimBatchNumber(shell::Globals& g) {
    OpenTable& company = g.workAreas().required(d::CoCtrl::kAlias, "PrtPick");
    if (company.eof()) {
        company.goTop();
    }
    // The counters as they stand now, under the record's lock: a claim goes in when none
    // stands, or over the one the user agreed to clear when it still stands.
    std::string seenInProcess;
    for (;;) {
        std::string claimed;
        std::string standing;
        // The function receives the record as it is under the lock, and an empty result writes
        // nothing. On the first pass seenInProcess is empty, so a claim goes in only if nwbatchnum
        // is blank; later passes replace just the claim the user was asked about.
        company.replaceLocked([&](const OpenTable& now) -> engine::RecordValues {
            standing = std::string(engine::trim(now.text(d::CoCtrl::nwbatchnum)));
            if (standing != seenInProcess) {
                return {};
            }
            claimed = nextBatchNumber(now.text(d::CoCtrl::batchnum));
            return {{std::string(d::CoCtrl::nwbatchnum), Value(claimed)}};
        });
        // No claim stood before, so there is nothing to tell the user.
        if (!claimed.empty() && standing.empty()) {
            return claimed;
        }
        if (!claimed.empty()) {
            // The user agreed to clear the batch in process: the claim replaced it.
            g.dialogs().note("Clearing batch in process.", 5s);
            return claimed;
        }
        // A claim stands (or changed meanwhile): ask about the one standing now.
        seenInProcess = standing;
        // This number is only for the question; the one actually claimed is worked out again under
        // the lock. After a Yes the loop tries once more, and asks anew if the standing claim has
        // changed in the meantime.
        const std::string next = nextBatchNumber(company.text(d::CoCtrl::batchnum));
        if (g.dialogs().ask("System shows batch " + standing + " is still in porcess.",
                            {"New Batch will be " + next + ".  Accept this batch number"}) !=
            platform::Answer::Yes) {
            g.dialogs().wait({"NOT CLEARING batch in process.  Abandoning pick.  Make manual "
                              "change on Co. Control Form and retry.",
                              {},
                              true});
            return {};
        }
    }
}

// Blanks nwbatchnum only while it still holds `batch`, so a claim with a different number is left
// alone. batchnum is not touched.
void freeBatchNumber(shell::Globals& g, const std::string& batch) {
    OpenTable& company = g.workAreas().required(d::CoCtrl::kAlias, "PrtPick");
    if (company.eof()) {
        company.goTop();
    }
    company.replaceLocked([&batch](const OpenTable& now) -> engine::RecordValues {
        if (std::string(engine::trim(now.text(d::CoCtrl::nwbatchnum))) != batch) {
            return {};
        }
        return {{std::string(d::CoCtrl::nwbatchnum), Value("")}};
    });
}

namespace {

// With Co-Ctrl.prodprom the production layouts, once previewed, print on a printer the user
// picks from the installed ones; the printer current before comes back after.
void offerPrinter(shell::Globals& g, const WindowsDownPrints& prints,
                  const report::Document& document) {
    // Nothing is offered for an empty document or when the company does not ask for it; the
    // preview has then been the whole output.
    if (document.pages.empty() ||
        !d::flagOf(g.workAreas().find(d::CoCtrl::kAlias), d::CoCtrl::prodprom)) {
        return;
    }
    platform::Printers& printers = *prints.printing->printers;
    const std::vector<std::string> installed = printers.installed();
    const std::optional<std::size_t> chosen =
        g.dialogs().choose("Select Printer to use for this request", installed);
    if (!chosen || *chosen >= installed.size()) {
        return;
    }
    // Remembered before the switch so that both ways out, normal and by exception, can go back to
    // it. An empty name means there was no current printer to return to.
    const std::string before = printers.current();
    printers.select(installed[*chosen]);
    try {
        prints.printing->writer->print(document);
    } catch (...) {
        if (!before.empty()) {
            printers.select(before);
        }
        throw;
    }
    if (!before.empty()) {
        printers.select(before);
    }
}

// The batch in process of the company record, for a run that claims no number: cleared when
// the user agrees; false when it stands and the user would not clear it.
bool clearBatchInProcess(shell::Globals& g) {
    OpenTable& company = g.workAreas().required(d::CoCtrl::kAlias, "PrtPick");
    if (company.eof()) {
        company.goTop();
    }
    // A sourcing run calls this in place of claimBatchNumber: it settles an old claim without
    // putting a new one in its place.
    const std::string standing(engine::trim(company.text(d::CoCtrl::nwbatchnum)));
    if (standing.empty()) {
        return true;
    }
    if (g.dialogs().ask("System shows batch " + standing + " is still in porcess.",
                        {"New Batch will be " + nextBatchNumber(company.text(d::CoCtrl::batchnum)) +
                         ".  Accept this batch number"}) != platform::Answer::Yes) {
        g.dialogs().wait({"NOT CLEARING batch in process.  Abandoning pick.  Make manual "
                          "change on Co. Control Form and retry.",
                          {},
                          true});
        return false;
    }
    g.dialogs().note("Clearing batch in process.", 5s);
    // freeBatchNumber compares again under the lock, so a claim that changed to another number
    // while the question was open is not wiped.
    freeBatchNumber(g, standing);
    return true;
}

// The orders of the copies once each, by out date, bill company and bill last name.
std::vector<std::string> orderlst(OpenTable& header) {
    std::vector<std::pair<std::string, std::string>> keyed;
    std::set<std::string> seen;
    // Walking by order number also settles ties: the sort below is stable, so orders with equal
    // keys stay in number order.
    header.setOrder("ordernumbr");
    for (header.goTop(); !header.eof(); header.skip()) {
        const std::string number = header.text(d::Order::ordernumbr);
        if (!seen.insert(number).second) {
            continue;
        }
        // The date comes first as year, month, day text, so comparing the keys as text puts
        // earlier dates first; company and name are put in capitals so that case does not affect
        // the order.
        keyed.emplace_back(header.date(d::Order::toshipdt).ymd8() +
                               engine::upper(header.text(d::Order::billco)) +
                               engine::upper(header.text(d::Order::billln)),
                           number);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the numbers are handed back, since the caller finds each order again by its number.
    std::vector<std::string> numbers;
    for (const auto& entry : keyed) {
        numbers.push_back(entry.second);
    }
    return numbers;
}

// A client document for each order of `numbers`, straight to the printer (previewed in
// developer mode), `times` over.
void printForEachOrder(shell::Globals& g, const WindowsDownPrints& prints,
                       const std::vector<std::string>& numbers, const std::string& layout,
                       int times) {
    OpenTable& header = g.workAreas().required(kTmpOrdPk, "PrtPick");
    // The seeks below are by order number and need this index.
    header.setOrder("ordernumbr");
    for (const std::string& number : numbers) {
        if (!header.seek(Value(number), engine::SeekMode::Exact)) {
            continue;
        }
        // Laid out once and sent `times` over, so the copies are identical.
        const report::Document pages = layOutOrder(g, *prints.printing, layout);
        for (int n = 0; n < times; ++n) {
            // In developer mode nothing goes to the printer; without a preview function nothing is
            // shown either.
            if (g.devmode) {
                if (prints.preview) {
                    const MenuSetAside menu(prints);
                    prints.preview(pages);
                }
            } else {
                prints.printing->writer->print(pages);
            }
        }
    }
}

} // namespace

void PrtPick(shell::Globals& g, const WindowsDownPrints& prints, const SourcedCustomer* sourced) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);
    // Read once, so the run stays of one kind from here to the end, whatever later steps do to the
    // global.
    const bool sourcing = g.gvSubSourcing;

    // The date range of the selection.
    OpenTable& misc = areas.required(d::MiscData::kTable, "PrtPick");
    if (misc.eof()) {
        misc.goTop();
    }
    const engine::Date start = misc.date(d::MiscData::stdt);
    const engine::Date end = misc.date(d::MiscData::endt);
    // Equal dates are allowed and mean a single day.
    if (start > end) {
        g.dialogs().ok("Dates need to be set.",
                       {"To set dates run Production|Select Orders to Pick"});
        return;
    }
    // A run coming straight from the selection of orders has just had its dates set and is not
    // asked. The flag is cleared below so that the next run started by itself does ask.
    if (!g.gvDoProd2 && g.dialogs().ask("To set dates run Production|Select Orders to Pick",
                                        {"Use dates " + platform::formatDate(start) + " - " +
                                         platform::formatDate(end)}) != platform::Answer::Yes) {
        return;
    }
    g.gvDoProd2 = false;

    // The batch number, claimed from the real company record; the sourcing form claims none
    // but still settles a batch left in process.
    if (g.gvUsingTmpCo) {
        // The claim must go into the shared company record, not a temporary copy, so the table
        // under this alias is exchanged before any batch number is read.
        areas.close(d::CoCtrl::kAlias);
        shell::openTable(g, g.datadir, d::CoCtrl::kTable, engine::UseMode::Shared,
                         engine::Buffering::Row, {}, std::string(d::CoCtrl::kAlias));
        g.gvUsingTmpCo = false;
    }
    PickRun run;
    run.end = end;
    // run.batch stays empty in this branch. The later tests for an empty batch depend on that to
    // leave the company record alone.
    if (sourcing) {
        if (!clearBatchInProcess(g)) {
            return;
        }
        const OpenTable* gathered = areas.find(kTmpOrdPk);
        if (gathered == nullptr || gathered->recordCount() == 0) {
            g.dialogs().ok("", {"No orders to be printed were found."});
            return;
        }
    } else {
        run.batch = claimBatchNumber(g);
        if (run.batch.empty()) {
            return;
        }
    }
    // From here a number may be claimed, so every way out before printing has to give it back; the
    // handler below does so for exceptions.
    try {
        if (!sourcing) {
            // The orders: flagged ones going out in the range.
            run.includePicked =
                g.dialogs().ask("Pick Report Option",
                                {"Do you want to include orders already picked?"}) ==
                platform::Answer::Yes;
            OpenTable& order = areas.required(d::Order::kTable, "PrtPick");
            OpenTable& items = areas.required(d::OrdItem::kTable, "PrtPick");
            // The guards put both tables back where they stood once the copies are filled or the
            // block is left early.
            PlaceGuard orderPlace(order);
            PlaceGuard itemsPlace(items);
            // Two indexes serve the two choices: one for orders still to pick, the other also for
            // those already picked. Both are searched by out date.
            order.setOrder(run.includePicked ? "inpick" : "topick");
            // The search may stop at a later date when none matches the start exactly. The two
            // tests below tell the cases apart: nothing on or after the start, or a first order
            // beyond the end.
            order.seek(Value(start.ymd8()), engine::SeekMode::Prefix, true);
            if (order.eof()) {
                g.dialogs().note("No cleared orders found. End of file encountered.", 4s);
                freeBatchNumber(g, run.batch);
                return;
            }
            if (order.date(d::Order::toshipdt) > end) {
                g.dialogs().note("No orders for pick were found.  First date found is " +
                                     platform::formatDate(order.date(d::Order::toshipdt)),
                                 4s);
                freeBatchNumber(g, run.batch);
                return;
            }

            // The print copies, every row showing the batch it goes out in.
            const std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir);
            // The old copies must be closed before their tables can be erased and created anew.
            areas.close(kTmpOrdPk);
            areas.close(kTmpItmPk);
            {
                // Erasing, creating and filling form one transaction, committed only after the
                // last order is copied.
                engine::StoreTransaction writes(*temp);
                for (std::string_view name : {kTmpOrdPk, kTmpItmPk}) {
                    if (temp->hasTable(name)) {
                        temp->eraseTable(name);
                    }
                }
                temp->createTable(headerCopyDefinition(order.store()));
                temp->createTable(lineCopyDefinition(items.store()));
                OpenTable& header = areas.use(temp, kTmpOrdPk, engine::UseMode::Exclusive);
                OpenTable& lines = areas.use(temp, kTmpItmPk, engine::UseMode::Exclusive,
                                             engine::Buffering::Row);
                items.setOrder("ordln");
                for (; !order.eof() && order.date(d::Order::toshipdt) <= end; order.skip()) {
                    const std::string number = order.text(d::Order::ordernumbr);
                    const engine::Date out = order.date(d::Order::toshipdt);
                    header.append(order.scatter());
                    // Done right after the row is appended and before update(), so card values are
                    // dealt with before the row is stored.
                    sealCardValues(g, header);
                    // These values go into the copy only, so the documents show the batch as
                    // picked while the real order is unchanged until Set2Pic.
                    header.replace({{d::Order::batchnum, Value(run.batch)},
                                    {d::Order::status, Value("PICKED")},
                                    {d::Order::weardt, Value(out)}});
                    // AddrAdj is given no table, so the header copy is selected for it; update()
                    // follows, to store what it changed.
                    areas.select(kTmpOrdPk);
                    AddrAdj(g, "NOCO");
                    header.update();
                    run.numbers.push_back(number);
                    // In this index the lines of an order stand together, so the walk starts at
                    // the first match and ends when the number changes.
                    for (bool found = items.seek(Value(number));
                         found && !items.eof() && items.text(d::OrdItem::ordernumbr) == number;
                         items.skip()) {
                        lines.append(items.scatter());
                        lines.replace(d::OrdItem::outdt, Value(out));
                        // A deleted line is copied and marked deleted in the copy as well, so it
                        // does not turn into a live line there.
                        if (items.isDeleted()) {
                            lines.deleteRecord();
                        }
                        lines.update();
                    }
                }
                writes.commit();
            }
            if (run.numbers.empty()) {
                g.dialogs().ok("", {"No orders to be printed were found."});
                freeBatchNumber(g, run.batch);
                return;
            }
        }
    } catch (...) {
        // Half-filled copies are closed so that nothing goes on to print from them; then the claim
        // goes back and the error travels on.
        areas.close(kTmpOrdPk);
        areas.close(kTmpItmPk);
        if (!run.batch.empty()) {
            freeBatchNumber(g, run.batch);
        }
        throw;
    }
    // Kept in a local that the printing below shares; when blank, it is filled there from the
    // invoice layout in use.
    std::string internalLayout(
        engine::trim(d::textOf(areas.find(d::WS::kTable), d::WS::proivcfrm)));
    caller.release();

    // The documents, with the windows down; then the statuses, before the windows return.
    bool printed = false;
    // Decides what the last step does: stamp the orders, or give the claim back. It starts false
    // for sourcing, and the choices of the client edition can turn it off.
    bool setStatuses = !sourcing;
    bool nologo = true;
    // Opens the copies in the index "dtordln" and notes whether a logo is missing, which selects
    // the layouts further down.
    const auto openSet = [&g, &nologo] { nologo = openPrintCopies(g, "dtordln"); };
    const auto print = [&] {
        // Looked up here and not before, because openSet has opened the copies just ahead of this
        // step.
        OpenTable& header = areas.required(kTmpOrdPk, "PrtPick");
        OpenTable& lines = areas.required(kTmpItmPk, "PrtPick");
        const Value companyName(std::string(
            engine::trim(d::textOf(areas.find(d::CoCtrl::kAlias), d::CoCtrl::co_name))));
        bool summaryOnly = false;

        if (!g.gvNaltoAcct) {
            // A normal run makes its pick list without asking; a sourcing run asks first and uses
            // another layout.
            if (!sourcing) {
                offerPrinter(g, prints,
                             previewOverLines(g, prints, "prepickx",
                                              {{"today", Value(g.clock().today())},
                                               {"company", companyName}}));
            } else if (g.dialogs().ask("For all orders selected", {"Do PICK LISTs?"}) ==
                       platform::Answer::Yes) {
                offerPrinter(g, prints,
                             previewOverLines(g, prints, "prepicky",
                                              {{"today", Value(g.clock().today())},
                                               {"company", companyName}}));
            }

            // The default is stored in the global itself, so it stays in force after this run.
            if (engine::isBlank(g.gvWsIvcFrm)) {
                g.gvWsIvcFrm = productionInvoiceDefault(g);
            }
            if (internalLayout.empty()) {
                internalLayout = std::string(engine::trim(g.gvWsIvcFrm));
            }
            if (g.dialogs().ask(kAskTitle,
                                {"Do you want to print the Production Compact Overview?"}) ==
                platform::Answer::Yes) {
                // The sum of ordtot over all header rows, handed to the layout as a value: orders
                // of 100 and 250 give 350.
                double grandtotal = 0;
                for (header.goTop(); !header.eof(); header.skip()) {
                    grandtotal += header.number(d::Order::ordtot);
                }
                // The overview needs its lines in another order. It is set back afterwards because
                // previewEachOrder takes its sequence from the line copy's current order.
                lines.setOrder("ordlnnum");
                offerPrinter(g, prints,
                             previewOverLines(g, prints, "ProdComp",
                                              {{"today", Value(g.clock().today())},
                                               {"grandtotal", Value(grandtotal)}}));
                lines.setOrder("dtordln");
            }
            if (d::flagOf(areas.find(d::CoCtrl::kAlias), d::CoCtrl::prodivcs)) {
                if (g.dialogs().ask(kAskTitle,
                                    {"Do you want to print invoices FOR INTERNAL USE?"}) ==
                    platform::Answer::Yes) {
                    offerPrinter(g, prints, previewEachOrder(g, prints, internalLayout));
                }
                if (g.dialogs().ask(kAskTitle, {"Do you want to print invoices FOR CUSTOMERS"}) ==
                    platform::Answer::Yes) {
                    offerPrinter(g, prints,
                                 previewEachOrder(g, prints,
                                                  std::string(engine::trim(g.gvWsIvcFrm))));
                }
            }
            g.IvcCopies = 1;
            g.NaltoIvcFormat = "1";
        } else {
            // The client edition: the choices of the production printing controls. A program
            // without them has nothing to print by, and the run is abandoned.
            if (areas.find(d::AcctInfo::kTable) == nullptr) {
                shell::openTable(g, g.datadir, d::AcctInfo::kTable, engine::UseMode::Shared,
                                 engine::Buffering::None);
            }
            // The window answers through IvcCopies and NaltoIvcFormat, which are read right after
            // it. Without it the zeros set here take the early return below.
            if (prints.down.windows != nullptr && prints.down.windows->hasOpener("NaltoPrd")) {
                prints.down.windows->open("NaltoPrd");
            } else {
                g.IvcCopies = 0;
                g.NaltoIvcFormat = "0";
            }
            const std::string format(engine::trim(g.NaltoIvcFormat));
            // Leaving here keeps setStatuses false, so the last step gives the batch number back
            // and no order is stamped.
            if (g.IvcCopies == 0 || format == "0") {
                setStatuses = false;
                return;
            }
            // Both values must be 9: the documents and tickets are then skipped, the summary runs
            // without a question and no status is set.
            summaryOnly = g.IvcCopies == 9 && format == "9";
            if (summaryOnly) {
                setStatuses = false;
            } else {
                std::string layout;
                OpenTable* pictures = areas.find(d::Pictures::kTable);
                if (format == "2") {
                    layout = nologo ? "NalEInp" : "NaltoEI";
                    // The layout draws the logo from the record Pictures stands on, so it is
                    // placed before any page is laid out. This format prefers record 2 and falls
                    // back to 1 when there is only one.
                    if (pictures != nullptr && pictures->recordCount() >= 1) {
                        pictures->go(pictures->recordCount() >= 2 ? 2 : 1);
                    }
                } else {
                    layout = nologo ? "NalIvcnp" : "NaltoIvc";
                    if (pictures != nullptr && pictures->recordCount() >= 1) {
                        pictures->go(1);
                    }
                }
                // The list is made before printing because laying out moves the header copy about;
                // the three document sets below share this one sequence.
                const std::vector<std::string> numbers = orderlst(header);
                if (g.devmode) {
                    g.dialogs().wait(
                        {"Development Mode will cause previews to appear.", {}, true});
                }
                // One copy for 1, two for 2; from 3 upwards no invoices are printed and the run
                // goes on to the tickets.
                if (g.IvcCopies < 3) {
                    printForEachOrder(g, prints, numbers, layout, g.IvcCopies == 2 ? 2 : 1);
                }
                if (g.dialogs().ask("Your Final Answer Is",
                                    {"Do you want DELIVERY tickets printed?"}) ==
                    platform::Answer::Yes) {
                    printForEachOrder(g, prints, numbers, "Naltodlv", 1);
                }
                if (g.dialogs().ask("Your Final Answer Is",
                                    {"Do you want PICKUP tickets printed?"}) ==
                    platform::Answer::Yes) {
                    printForEachOrder(g, prints, numbers, "NaltoPku", 1);
                }
            }
        }

        // The summary listing, then for a sourcing run the item summary.
        if (summaryOnly ||
            g.dialogs().ask("", {"Do you want a summary listing of the orders printed in this "
                                 "batch?"}) == platform::Answer::Yes) {
            // Sets the sequence of the summary, which runs over the headers alone, without the
            // lines.
            header.setOrder("dtco");
            report::ReportRun summary;
            summary.layout = sourcing ? "SubSum" : g.gvNaltoAcct ? "NaltoPks" : "picksum";
            summary.preview = true;
            summary.values["today"] = Value(g.clock().today());
            summary.values["batch"] = Value(run.batch);
            summary.values["company"] = companyName;
            report::OpenTableSource orders(header);
            report::Document pages;
            {
                // The block ends the setting aside of the menu before offerPrinter opens its
                // dialog.
                const MenuSetAside menu(prints);
                pages = prints.printing->writer->run(summary, orders);
            }
            if (sourcing) {
                offerPrinter(g, prints, pages);
            }
        }
        if (sourcing) {
            SuperSum(g, prints, sourced);
        }
        // Reached only when all documents went through. It tells the handler below whether a
        // failure came before the statuses were settled.
        printed = true;
    };
    try {
        // The order is fixed: open the copies, print, then settle the batch. The last step runs
        // after the abandoned run as well, and that is where its claim is given back.
        withWindowsDown(g, prints.down, openSet, print, [&] {
            if (setStatuses) {
                Set2Pic(g, run);
            } else if (!run.batch.empty()) {
                freeBatchNumber(g, run.batch);
            }
        });
    } catch (...) {
        // After a failure before the end of printing the claim goes back. Once printing is done,
        // Set2Pic has its own handling, which may keep the claim on purpose, so it is not undone
        // here.
        if (!printed && !run.batch.empty() && areas.find(d::CoCtrl::kAlias) != nullptr) {
            freeBatchNumber(g, run.batch);
        }
        throw;
    }
}

void Set2Pic(shell::Globals& g, const PickRun& run) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);
    // Declining gives the number back although it may be on printed pages; batchnum has not moved,
    // so the next run gets the same one.
    if (g.dialogs().ask("", {"Do you want the STATUS of orders in this batch set to PICKED?"}) !=
        platform::Answer::Yes) {
        freeBatchNumber(g, run.batch);
        return;
    }
    g.dialogs().wait({"Setting status to PICKED for orders just processed.", {}, false, true});

    // Each order is stored as soon as it is stamped, so that an interruption leaves the orders
    // done so far picked and the claim standing: the next run then asks about the batch in
    // process instead of giving its number again.
    OpenTable& order = areas.required(d::Order::kTable, "Set2Pic");
    OpenTable& company = areas.required(d::CoCtrl::kAlias, "Set2Pic");
    if (company.eof()) {
        company.goTop();
    }
    const engine::Date today = g.clock().today();
    std::size_t stamped = 0;
    try {
        PlaceGuard orderPlace(order);
        order.setOrder("ordernumbr");
        for (const std::string& number : run.numbers) {
            // An order that can no longer be found is passed over, and the others are still
            // stamped.
            if (!order.seek(Value(number), engine::SeekMode::Exact)) {
                continue;
            }
            // Set inside the locked write and counted only after the commit, so `stamped` covers
            // stored orders only.
            bool stampedThis = false;
            {
                engine::StoreTransaction write(order.store());
                order.replaceLocked([&](const OpenTable& now) -> engine::RecordValues {
                    // The order may have changed since it was copied: one no longer flagged, with
                    // another status or moved past the end date is left as it is.
                    if (!passesRunTag(now, run.includePicked) ||
                        now.date(d::Order::toshipdt) > run.end) {
                        return {};
                    }
                    stampedThis = true;
                    return {{std::string(d::Order::batchnum), Value(run.batch)},
                            {std::string(d::Order::status), Value("PICKED")},
                            {std::string(d::Order::pickdt), Value(today)},
                            {std::string(d::Order::weardt), Value(now.date(d::Order::toshipdt))}};
                });
                write.commit();
            }
            stamped += stampedThis ? 1 : 0;
        }
        // The number counts as used from here: batchnum takes it and the claim is blanked in the
        // same write. After "042" the next run claims "043".
        if (stamped > 0) {
            company.replaceLocked([&run](const OpenTable&) -> engine::RecordValues {
                return {{std::string(d::CoCtrl::batchnum), Value(run.batch)},
                        {std::string(d::CoCtrl::nwbatchnum), Value("")}};
            });
        }
    } catch (...) {
        g.dialogs().removeNote();
        // With nothing stamped the number was not used and goes back; otherwise the claim
        // stays to show the run did not finish.
        if (stamped == 0) {
            freeBatchNumber(g, run.batch);
        }
        throw;
    }
    g.dialogs().removeNote();
    // All orders were passed over, so no order carries the number and it is given back for the
    // next run.
    if (stamped == 0) {
        freeBatchNumber(g, run.batch);
        g.dialogs().ok("", {"No order of this batch could be set to PICKED."});
        return;
    }
    g.dialogs().note("Done. Status has been updated.", 2s);
}

} // namespace zentu::printing
