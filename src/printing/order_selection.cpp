/*
 * Picks orders by out date, status and a typed filter, and prints them. OrdSelRp copies the
 * matching orders into the temporary table TmpOrdPk, removes the rows the filter rejects and hands
 * over to PrtTmpOrd, which previews the invoices and then offers a summary list. The steps share
 * that table and the globals gvOrdSelExp, gvOrdSelTitle and gvIvcFrm. Only the copies are changed,
 * so an order's own record keeps its values.
 */
#include "printing/order_selection.h"

#include "printing/caller_place.h"
#include "printing/item_filter.h"
#include "printing/print_copies.h"

#include "data/company.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "shell/open_dbfs.h"

#include <array>
#include <optional>
#include <set>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

constexpr const char* kBuilding = "Building list of orders to select.";

// The statuses asked for, in the order the questions come, and how a status begins.
struct StatusChoice {
    // `begins` is matched against the start of the status, so "CANCEL" takes CANCELLED too.
    const char* question;
    const char* begins;
};
constexpr std::array<StatusChoice, 5> kStatusChoices{{
    {"Do you want to include orders with a POSTED status?", "POSTED"},
    {"Do you want to include orders with a PLACED status?", "PLACED"},
    {"Do you want to include orders with a PICK status?", "PICKED"},
    {"Do you want to include CANCELLED orders?", "CANCEL"},
    {"Do you want to include QUOTES?", "QUOTE"},
}};

// TmpOrdPk made anew, empty, with the structure of Order as it stands, open for exclusive use.
OpenTable& emptyHeaderCopy(shell::Globals& g, const OpenTable& order) {
    auto& areas = g.workAreas();
    // The old copy may still be open from an earlier run and has to be closed before its table is
    // erased. The definition comes from the open Order table, which lets whole records be appended
    // to the copy; its tags are replaced by the one on the order number.
    areas.close(kTmpOrdPk);
    const std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir);
    if (temp->hasTable(kTmpOrdPk)) {
        temp->eraseTable(kTmpOrdPk);
    }
    engine::TableDef def = order.store().definition(d::Order::kTable);
    def.name = std::string(kTmpOrdPk);
    def.tags = {{"ordernumbr", "ordernumbr", ""}};
    temp->createTable(def);
    return areas.use(temp, kTmpOrdPk, engine::UseMode::Exclusive);
}

} // namespace

std::string defaultOrderSelection(shell::Globals& g) {
    // With TX as the company's state this gives misc_chrg1 > 0 and (shipstate = "TX" or (shipstate
    // = "  " and billstate = "TX")). The billing state counts only where the shipping state is
    // blank. The result has to stay readable for RecordFilter::parse.
    const std::string home =
        engine::upper(engine::trim(d::textOf(g.workAreas().find("co_ctrl"), d::CoCtrl::state)));
    return "misc_chrg1 > 0 and (shipstate = \"" + home + "\" or (shipstate = \"  \" and " +
           "billstate = \"" + home + "\"))";
}

void OrdSelRp(shell::Globals& g, const WindowsDownPrints& prints) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);

    // The date range; a start after the end is a cancel.
    OpenTable& misc = areas.required(d::MiscData::kTable, "OrdSelRp");
    if (misc.eof()) {
        misc.goTop();
    }
    // Both dates are stored before getDates runs and read back after it, so the record in MiscData
    // carries the answer. Without getDates the range is the single day gvWsDate.
    misc.replace({{d::MiscData::stdt, Value(g.gvWsDate)}, {d::MiscData::endt, Value(g.gvWsDate)}});
    misc.update();
    if (prints.getDates) {
        prints.getDates();
    }
    const engine::Date start = misc.date(d::MiscData::stdt);
    const engine::Date end = misc.date(d::MiscData::endt);
    // Leaves before TmpOrdPk is rebuilt, so a cancel keeps the previous copy.
    if (start > end) {
        return;
    }

    // The statuses wanted.
    std::vector<std::string> wanted;
    // With no status accepted the list stays empty, and the run ends below with the note that
    // nothing was found.
    for (const StatusChoice& choice : kStatusChoices) {
        if (g.dialogs().ask(kBuilding, {choice.question}) == platform::Answer::Yes) {
            wanted.emplace_back(choice.begins);
        }
    }

    // The orders going out in the range with a status wanted, in out-date order.
    OpenTable& order = areas.required(d::Order::kTable, "OrdSelRp");
    OpenTable& header = emptyHeaderCopy(g, order);
    std::size_t selected = 0;
    {
        PlaceGuard orderPlace(order);
        // The loop depends on this order: it starts at the first order on or after the start day
        // and stops at the first one past the end day, or at one without an out date. In another
        // order it would stop too early.
        order.setOrder("outaccor");
        // A soft seek: the first order going out on the start day or after it.
        order.seek(Value(start.ymd8()), engine::SeekMode::Prefix, true);
        engine::StoreTransaction writes(header.store());
        for (; !order.eof() && !order.date(d::Order::toshipdt).isEmpty() &&
               order.date(d::Order::toshipdt) <= end;
             order.skip()) {
            const std::string status(engine::trim(order.text(d::Order::status)));
            bool take = false;
            for (const std::string& begins : wanted) {
                take = take || engine::startsWith(status, begins);
            }
            if (!take) {
                continue;
            }
            g.dialogs().wait({"Doing Order " + order.text(d::Order::ordernumbr), {}, false, true});
            header.append(order.scatter());
            header.update();
            ++selected;
        }
        writes.commit();
    }
    g.dialogs().removeNote();
    if (selected == 0) {
        g.dialogs().note("No orders orders found.", std::chrono::seconds(2));
        return;
    }

    // "Last, First" for a customer without a company, as the selection reads it.
    {
        // Done before the filter runs, so that a selection on billco also finds customers without
        // a company.
        engine::StoreTransaction writes(header.store());
        for (header.goTop(); !header.eof(); header.skip()) {
            if (engine::isBlank(header.text(d::Order::billco))) {
                header.replace(d::Order::billco,
                               Value(std::string(engine::trim(header.text(d::Order::billln))) +
                                     ", " + header.text(d::Order::billfn)));
                header.update();
            }
        }
        writes.commit();
    }

    // The selection and its title, kept for the next run.
    if (engine::isBlank(g.gvOrdSelExp)) {
        g.gvOrdSelExp = defaultOrderSelection(g);
    }
    // The window comes after the default is filled in and before the title and filter are read, so
    // what it leaves in the two globals is what this run uses. Without windows the values already
    // there apply.
    if (prints.down.windows != nullptr) {
        prints.down.windows->open("OrdSelFm");
    }
    g.gvOrdSelTitle = std::string(
        engine::trim(engine::isBlank(g.gvOrdSelTitle) ? g.gvOrdSelExp : g.gvOrdSelTitle));
    std::optional<RecordFilter> selection;
    try {
        selection = RecordFilter::parse(g.gvOrdSelExp, header.fields());
    } catch (const FilterUnreadable& unreadable) {
        // Nothing has been deleted yet: TmpOrdPk still holds all orders of the date range and
        // statuses.
        g.dialogs().ok("Printing.",
                       {"The selection cannot be read: " + std::string(unreadable.what())});
        return;
    }

    // The rows that pass, print-ready; the others go.
    areas.select(kTmpOrdPk);
    std::size_t left = 0;
    {
        engine::StoreTransaction writes(header.store());
        for (header.goTop(); !header.eof(); header.skip()) {
            if (selection->passes(header)) {
                AddrAdj(g);
                ++left;
            } else {
                header.deleteRecord();
            }
            header.update();
        }
        writes.commit();
    }
    // Rejected rows were only marked as deleted; packing removes them before Getitems runs.
    header.pack();
    if (prints.down.procedures != nullptr) {
        prints.down.procedures->run("Getitems");
    }
    // The workstation's own invoice layout wins, with "InvoiceY" where it has none. PrtTmpOrd
    // reads the name from gvIvcFrm.
    std::string layout(engine::trim(d::textOf(areas.find(d::WS::kTable), d::WS::wsivcfrm)));
    g.gvIvcFrm = layout.empty() ? "InvoiceY" : layout;
    if (left == 0) {
        g.dialogs().ok("", {"No orders to be printed were found."});
        return;
    }
    caller.release();
    PrtTmpOrd(g, prints);
}

// Prints what TmpOrdPk and TmpItmPk hold. prints.printing must be set, while preview may be empty.
// Both steps capture locals by reference, so they may run only during withWindowsDown, and openSet
// has to come first because it sets nologo for the print step.
void PrtTmpOrd(shell::Globals& g, const WindowsDownPrints& prints) {
    PrintingServices& printing = *prints.printing;
    bool nologo = true;
    const auto openSet = [&g, &nologo] { nologo = openPrintCopies(g, "dtordln"); };
    const auto print = [&g, &prints, &printing, &nologo] {
        auto& areas = g.workAreas();
        OpenTable& header = areas.required(kTmpOrdPk, "PrtTmpOrd");
        OpenTable& lines = areas.required(kTmpItmPk, "PrtTmpOrd");

        // The invoices, in the order the lines go out, each on pages of its own.
        report::Document invoices;
        std::set<std::string> done;
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            const std::string number = lines.text(d::OrdItem::ordernumbr);
            // An order appears once per line but is laid out once: lines of orders 101, 101 and
            // 102 give two invoices. The number is noted even when its header is missing, so it is
            // looked up only once.
            if (!done.insert(number).second) {
                continue;
            }
            // Set on every round, so the seek does not depend on the order left by the previous
            // layout. The seek also puts the header on the record to print, as layOutOrder is
            // given no order number.
            header.setOrder("ordernumbr");
            if (!header.seek(Value(number), engine::SeekMode::Exact)) {
                continue;
            }
            report::Document one = layOutOrder(g, printing, g.gvIvcFrm);
            // The first invoice is taken over whole, later ones add only their pages.
            if (invoices.pages.empty()) {
                invoices = one;
            } else {
                invoices.pages.insert(invoices.pages.end(), one.pages.begin(), one.pages.end());
            }
        }
        if (!invoices.pages.empty() && prints.preview) {
            const MenuSetAside menu(prints);
            prints.preview(invoices);
        }

        // The summary list.
        if (g.dialogs().ask("", {"Do you want a summary listing of the orders printed in this "
                                 "batch?"}) != platform::Answer::Yes) {
            return;
        }
        // The list reads the headers themselves, so an order without lines, which got no invoice,
        // is still among its records.
        header.setOrder("dtco");
        report::ReportRun run;
        run.layout = "OrdSelLs";
        run.preview = true;
        run.values["gvOrdSelTitle"] = Value(g.gvOrdSelTitle);
        run.values["today"] = Value(g.clock().today());
        run.values["nologo"] = Value(nologo);
        run.values["company"] = Value(std::string(
            engine::trim(d::textOf(areas.find("co_ctrl"), d::CoCtrl::co_name))));
        report::OpenTableSource orders(header);
        const MenuSetAside menu(prints);
        printing.writer->run(run, orders);
    };
    withWindowsDown(g, prints.down, openSet, print);
}

} // namespace zentu::printing
