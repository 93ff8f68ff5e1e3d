// The print dispatch: the one entry through which a single order is printed. The caller names
// the order in MiscData.search7c and the kind of document by the first letter of
// MiscData.search15c ("I" invoice, "P" pick list or addendum, "Q" quote, "C" card form, case
// counts); gvTmpPrtr and gvTmpFrm name a printer and a layout for this print only.
#pragma once

#include "platform/printers.h"
#include "platform/raw_print.h"
#include "report/report_writer.h"
#include "shell/globals.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zentu::printing {

// What printing uses of the running program. The application gives its one report writer and
// its printers; tests give a writer over a recording presenter and a fake printer list.
struct PrintingServices {
    report::ReportWriter* writer = nullptr;
    platform::Printers* printers = nullptr;
    // The raw receipt printer of that name (CUPS queues in the application).
    std::function<std::unique_ptr<platform::RawPrinter>(const std::string& printer)> rawPrinter;
    // Sends the order's PDF by e-mail; empty while the program has no e-mail, and then no
    // e-mail is offered or asked about.
    std::function<void(const std::string& pdfPath)> email;
    // Opens the PrintOrd dialog modally; it answers through MiscData and the globals.
    std::function<void()> printOrd;
};

// How many charge rows the order layouts have room for.
inline constexpr std::size_t kChargeRows = 6;

// The name (without ".pdf") of the PDF file of layout `layout` made from the print copy, by
// the workstation's rule WS.pdffname: blank, the layout's name; beginning with "*", the order
// number of TmpOrdPk without leading zeros; else the name itself.
std::string pdfFileName(shell::Globals& g, std::string_view layout);

// Runs layout `name` over the line copy TmpItmPk (its current order, from the top) with the
// header copy related as "tmpordpk", the logo (the Pictures record it stands on) as
// "pictures", and as values: the heading lines (ivccoln1 .. ivccoln6), the addendum heading
// (gvAddendumMsg), the card number masked to its last four digits (ccmasked), today as
// "today", "nologo" (true when Pictures is not open), the invoice master's row IvcMas stands
// on as "ivcmas" when it is this order's invoice (blank otherwise), the invoice's due date (duedate: posting's, else by the terms from the invoice
// date or today), and the charges the order's total holds as rows chargecap1/chargeamt1 ..
// chargecap6/chargeamt6 packed from the top (Sub Total, Discount taken off, charge 2, Damage
// Waiver, delivery, tax with its rate; captions from the company record; amounts formatted,
// adding up to ordtot). Only the lines that `condition` passes print. Printed on the PDF
// printer, the file is named by pdfFileName().
void printLayout(shell::Globals& g, PrintingServices& services, std::string_view name, bool preview,
                 bool toPrinter, bool noConsole,
                 std::function<bool(const report::RecordSource&)> condition = {});

// Lays out `name` as printLayout runs it, for the one order of the header row TmpOrdPk stands
// on: its lines of TmpItmPk in line order, its charges, due date and card. The pages are
// handed back without being shown or printed, so that a batch shows its invoices in one
// preview, each numbered on its own pages. TmpItmPk keeps its order and record.
report::Document layOutOrder(shell::Globals& g, PrintingServices& services, std::string_view name);

// Makes the print copy and prints it as MiscData names it; `nopreview` prints the paths that
// allow it straight out. Afterwards the printer is the report printer (else the default),
// gvTmpPrtr and gvTmpFrm are blank, gvWsIvcFrm is as before, the real company record is open
// again when alternate pricing is on, and the caller's selection is restored. An unknown
// order prints nothing (PrintitPrep's note).
void PrintIt(shell::Globals& g, PrintingServices& services, bool nopreview = false);

} // namespace zentu::printing
