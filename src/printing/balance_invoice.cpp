#include "printing/balance_invoice.h"

#include "printing/caller_place.h"
#include "printing/print_copies.h"

#include "data/company.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "shell/open_dbfs.h"

#include <optional>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

std::string wsText(shell::Globals& g, std::string_view field) {
    return std::string(engine::trim(d::textOf(g.workAreas().find(d::WS::kTable), field)));
}

// The invoice master's row of the order's number and account, the one posting keeps for this
// customer: after a change of customer the number's first row can be another account's.
bool seekInvoice(OpenTable& invoices, const std::string& number, const std::string& customer) {
    invoices.setOrder("invcacct");
    return invoices.seek(Value(number + customer));
}

} // namespace

void ARBalInvc(shell::Globals& g, const WindowsDownPrints& prints) {
    CallerSelection caller(g);
    auto& areas = g.workAreas();

    // The checks: nothing unsaved, an order chosen, receivables activity on it.
    if (!g.nochanges) {
        g.dialogs().ok("Order/reservation integrity at risk.",
                       {"Order in progress needs to be saved or cleared."});
        return;
    }
    g.selectedrn = 0;
    if (prints.down.windows != nullptr) {
        prints.down.windows->open("GetOrdNo");
    }
    if (g.selectedrn == 0) {
        return;
    }
    OpenTable& order = areas.required(d::Order::kTable, "ARBalInvc");
    order.go(g.selectedrn);
    const std::string number = order.text(d::Order::ordernumbr);
    const std::string customer = order.text(d::Order::custnumbr);
    OpenTable& misc = areas.required(d::MiscData::kTable, "ARBalInvc");
    if (misc.eof()) {
        misc.goTop();
    }
    misc.replace(d::MiscData::search7c, Value(number));
    misc.update();
    bool invoiced = false;
    if (OpenTable* invoices = areas.find(d::IvcMas::kTable)) {
        PlaceGuard invoicesPlace(*invoices);
        invoiced = seekInvoice(*invoices, number, customer);
    }
    if (!invoiced) {
        g.dialogs().ok("No AR activity yet.", {"Use normal Order Actions|Print option."});
        return;
    }

    // The print copy of the order.
    PrintitPrep(g);
    if (!copiesReady(g)) {
        return;
    }
    caller.release();

    // With the windows down: the copies, the workstation and company records, the logo and
    // the invoice's row as it stands now.
    PrintingServices& printing = *prints.printing;
    const auto openSet = [&g, &number, &customer] {
        shell::openTable(g, g.ctrldir, d::WS::kTable, engine::UseMode::Shared,
                         engine::Buffering::None);
        openPrintCopies(g, "ordlnnum");
        OpenTable* invoices =
            shell::openTable(g, g.datadir, d::IvcMas::kTable, engine::UseMode::Shared,
                             engine::Buffering::Row, "invcacct");
        if (invoices != nullptr) {
            seekInvoice(*invoices, number, customer);
        }
        g.workAreas().select(kTmpItmPk);
    };
    const auto print = [&g, &prints, &printing] {
        // The PDF printer named as MakePDF reads it.
        std::string pdfPrinter = wsText(g, d::WS::pdfprinter);
        if (pdfPrinter == "*") {
            pdfPrinter = "PDF995";
        }
        bool pdf = false;
        if (!pdfPrinter.empty() &&
            g.dialogs().ask("User choice", {"Do you want to make a PDF file?"}) ==
                platform::Answer::Yes) {
            if (const std::optional<std::string> installed =
                    printing.printers->findPrefixOf(pdfPrinter)) {
                printing.printers->select(*installed);
                pdf = true;
            } else {
                g.dialogs().ok("Printing.", {"Your PDF Printer specified in your workstation "
                                             "controls must be available!"});
            }
        }
        std::string layout = wsText(g, d::WS::arbivcfrm);
        if (layout.empty()) {
            layout = "invoiceA";
        }
        const MenuSetAside menu(prints);
        // After a PDF the report printer (else the default) is current again, also when the
        // print failed.
        try {
            printLayout(g, printing, layout, true, false, false);
        } catch (...) {
            if (pdf) {
                printing.printers->resetTo(g.gvWsRptPrtr);
            }
            throw;
        }
        if (pdf) {
            printing.printers->resetTo(g.gvWsRptPrtr);
        }
    };
    withWindowsDown(g, prints.down, openSet, print);
}

} // namespace zentu::printing
