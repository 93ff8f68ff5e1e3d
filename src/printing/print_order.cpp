/*
 * Turns the answers of the order number dialog into printed pages, a report of filtered lines, a
 * PDF file or an e-mail. The dialog's controller leaves its answers in the MiscData record and in
 * globals, and PrtOrder reads them back once the dialog has closed. The filtered report and the
 * e-mail each make the print copies afresh through PrintitPrep and stop when copiesReady says no.
 * MakePDF works on copies that already stand, so emailOrder prepares them before calling it.
 */
#include "printing/print_order.h"

#include "printing/caller_place.h"
#include "printing/item_filter.h"
#include "printing/print_copies.h"

#include "data/company.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/pictures.h"
#include "engine/open_table.h"
#include "engine/text.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPrinting = "Printing.";
constexpr const char* kAbandoned = "Emailing abandoned.";

// Trimmed, so that a blank-padded field compares equal to "" or "*", the values the callers treat
// specially.
std::string wsText(shell::Globals& g, std::string_view field) {
    return std::string(engine::trim(d::textOf(g.workAreas().find(d::WS::kTable), field)));
}

// A blank name stays blank here; MakePDF tests for that and refuses with a message.
std::string pdfPrinterName(shell::Globals& g) {
    const std::string name = wsText(g, d::WS::pdfprinter);
    return name == "*" ? "PDF995" : name;
}

bool askYes(shell::Globals& g, const std::string& question) {
    return g.dialogs().ask(kPrinting, {question}) == platform::Answer::Yes;
}

// One address is enough, billing or delivery. It is read from the first row of the header copy, so
// the copies must be open.
bool hasEmailAddress(shell::Globals& g) {
    OpenTable& header = g.workAreas().required(kTmpOrdPk, "PrtOrder");
    header.goTop();
    return !engine::isBlank(d::textOf(&header, d::Order::billemail)) ||
           !engine::isBlank(d::textOf(&header, d::Order::shipemail));
}

// The PDF of the order in MiscData, handed to the e-mail.
void emailOrder(shell::Globals& g, PrintingServices& services, bool needAddress) {
    // With e-mail chosen in the dialog nothing has been printed before, so the copies are made
    // here and not taken over from an earlier step.
    PrintitPrep(g);
    if (!copiesReady(g)) {
        return;
    }
    const std::string path = MakePDF(g, services);
    if (path.empty()) {
        return;
    }
    // The address is tested after the PDF is made: without one the file stays in its folder and
    // only the sending is dropped. The e-mail offered after printing passes false and skips this
    // test.
    if (needAddress && !hasEmailAddress(g)) {
        g.dialogs().ok("PDF print done. Emailing abandoned.",
                       {"You must fill in a billing or a delivery email address."});
        return;
    }
    // Calling an empty function would throw; PrtOrder checks services.email before either path
    // leads here.
    services.email(path);
}

} // namespace

void filteredReport(shell::Globals& g, PrintingServices& services) {
    PrintitPrep(g);
    if (!copiesReady(g)) {
        return;
    }
    const OpenTable* co = g.workAreas().find("co_ctrl");
    OpenTable& lines = g.workAreas().required(kTmpItmPk, "PrtOrder");
    std::optional<RecordFilter> filter;
    // The filter text is parsed against the fields of the line copy, so the copy has to be open
    // first. An unreadable filter ends the report here, before any layout runs.
    try {
        filter = RecordFilter::parse(d::textOf(co, d::CoCtrl::itemfilter), lines.fields());
    } catch (const FilterUnreadable& unreadable) {
        g.dialogs().ok(kPrinting,
                       {"The item filter cannot be read: " + std::string(unreadable.what())});
        return;
    }
    // The condition holds its own copy of the parsed filter and so does not depend on the local
    // variable.
    printLayout(
        g, services, "Filtered", d::flagOf(co, d::CoCtrl::prevufiltr), false, false,
        [filter = *filter](const report::RecordSource& line) { return filter.passes(line); });
}

// Both forms come from one text: host is the resolved path used for file access, text is what
// messages show. A blank field gives g.tempdir in both roles.
PdfFolder pdfFolder(shell::Globals& g) {
    const std::string text = wsText(g, d::WS::pdffolder);
    if (text.empty()) {
        return {g.paths().resolve(g.tempdir), g.tempdir};
    }
    const std::string folder = text == "*" ? "C:\\PDF995\\Output" : text;
    return {g.paths().resolve(folder), folder};
}

void configurePdfPrinter(shell::Globals& g, platform::Printers& printers) {
    printers.setPdfPrinter(pdfPrinterName(g), pdfFolder(g).host);
}

std::string MakePDF(shell::Globals& g, PrintingServices& services) {
    CallerSelection caller(g);
    platform::Printers& printers = *services.printers;

    // Checks: the folder, the printer named, the printer available.
    const PdfFolder folder = pdfFolder(g);
    // The error code form does not throw: a folder that is missing or cannot be examined gives
    // false and leads to the message.
    std::error_code error;
    if (!fs::is_directory(folder.host, error)) {
        g.dialogs().ok(kAbandoned, {"You must create the pdf destination folder: " + folder.text,
                                    "to hold your email file."});
        return {};
    }
    const std::string printer = pdfPrinterName(g);
    if (printer.empty()) {
        g.dialogs().ok(kAbandoned,
                       {"You must specify in your workstation controls a printer that makes PDF "
                        "files!"});
        return {};
    }
    // The workstation's name need only be the beginning of an installed printer's name; the full
    // name found is the one selected below.
    const std::optional<std::string> installed = printers.findPrefixOf(printer);
    if (!installed) {
        g.dialogs().ok(kAbandoned, {"Your PDF Printer specified in your workstation controls "
                                    "must be available!"});
        return {};
    }

    // The layout and the file's name.
    OpenTable& header = g.workAreas().required(kTmpOrdPk, "MakePDF");
    // pdfFileName may take the order number from the row the header copy stands on, so the first
    // row is made current before the name is built.
    header.goTop();
    std::string layout = wsText(g, d::WS::pdffrmnam);
    if (layout.empty()) {
        layout = "InvoiceP";
    }
    const std::string name = pdfFileName(g, layout);

    // Straight to the PDF printer, in the folder the workstation names.
    printers.setPdfPrinter(printers.pdfPrinter(), folder.host);
    printers.select(*installed);
    printLayout(g, services, layout, false, true, true);
    printers.resetTo(g.gvWsRptPrtr);

    g.workAreas().select(kTmpOrdPk);
    header.goTop();
    // On success TmpOrdPk is to stay selected, so the restoring of the caller's selection is
    // called off. The refusals above return without this and do restore it.
    caller.release();
    return (folder.host / (name + ".pdf")).string();
}

void PrtOrder(shell::Globals& g, PrintingServices& services) {
    CallerSelection caller(g);
    auto& areas = g.workAreas();
    OpenTable& misc = areas.required(d::MiscData::kTable, "PrtOrder");
    // MiscData is the selected table while the dialog runs.
    areas.select(d::MiscData::kTable);
    services.printOrd();
    // A blank order number means the dialog was cancelled: quit() writes seven blanks into this
    // field.
    if (misc.eof() || engine::isBlank(misc.text(d::MiscData::search7c))) {
        return;
    }
    // The kind is read before printing and kept as one letter, so the e-mail questions at the end
    // use the same answer as the printing questions.
    const std::string kindText = misc.text(d::MiscData::search15c);
    const char kind = kindText.empty() ? ' ' : kindText.front();
    const OpenTable* co = areas.find("co_ctrl");

    // E-mail instead of paper.
    if (services.email &&
        engine::startsWith(engine::upper(engine::trim(misc.text(d::MiscData::search5c))),
                           "EMAIL")) {
        emailOrder(g, services, true);
        return;
    }

    // The logo of the slot chosen.
    if (g.gvLogoRn < 1) {
        g.gvLogoRn = 1;
    }
    // Moves only when Pictures stands elsewhere and has that record. With logo 3 and five records
    // it goes to 3 and the choice falls back to 1 for the next order; with two records it stays
    // where it is.
    if (OpenTable* pictures = areas.find(d::Pictures::kTable);
        pictures != nullptr && (pictures->eof() || pictures->recno() != g.gvLogoRn) &&
        g.gvLogoRn <= pictures->recordCount()) {
        pictures->go(g.gvLogoRn);
        g.gvLogoRn = 1;
    }

    // The questions asked before printing.
    bool secondCopy = false;
    // The forcing flag is tested first, so when it is set the user is not asked. Other kinds and
    // other start modes get one copy.
    if (kind == 'I' && engine::startsWith(g.gvStartMode, "RENT")) {
        secondCopy =
            d::flagOf(co, d::CoCtrl::forceivcx2) ||
            (d::flagOf(co, d::CoCtrl::ivcx2q) && askYes(g, "Would you like two(2) copies?"));
    } else if (kind == 'I' && (engine::startsWith(g.gvStartMode, "STORE") ||
                               engine::startsWith(g.gvStartMode, "SALE"))) {
        secondCopy =
            d::flagOf(co, d::CoCtrl::saleivcx2) ||
            (d::flagOf(co, d::CoCtrl::saleivcx2q) && askYes(g, "Would you like two(2) copies?"));
    }
    bool filtered = false;
    if (kind == 'I') {
        // Here the question wins over the fixed setting: with both flags on, answering No drops
        // the report.
        filtered = d::flagOf(co, d::CoCtrl::rpfiltered);
        if (d::flagOf(co, d::CoCtrl::rpfilterq)) {
            filtered = askYes(g, "Would you like a special report of filtered items?");
        }
    }

    // Printing.
    PrintIt(g, services);
    // The second copy passes nopreview, so it goes straight out where the path allows it.
    if (secondCopy) {
        PrintIt(g, services, true);
    }
    if (filtered) {
        filteredReport(g, services);
    }

    // The e-mail, asked after printing.
    if (!services.email) {
        return;
    }
    // Looked up again because PrintIt may have closed and reopened the company record, which would
    // leave the earlier pointer stale.
    co = areas.find("co_ctrl");
    bool email = false;
    if (kind == 'I') {
        // As with the filtered report, a question that is switched on overrides the forced value.
        email = d::flagOf(co, d::CoCtrl::forceemail);
        if (d::flagOf(co, d::CoCtrl::emailivcq)) {
            email = askYes(g, "Would you like to send an email of this order?");
        }
    } else if (kind == 'Q' && d::flagOf(co, d::CoCtrl::emailquotq)) {
        email = askYes(g, "Would you like to send an email of this order?");
    }
    if (email) {
        emailOrder(g, services, false);
    }
}

// ---- the PrintOrd dialog ----------------------------------------------------------------------

PrintOrdController::PrintOrdController(shell::Globals& g, platform::Printers& printers,
                                       bool emailAvailable)
    : m_g(g), m_printers(printers), m_emailAvailable(emailAvailable) {}

// Stands on a record before anything is read or replaced; at end of file it goes to the first one.
OpenTable& PrintOrdController::misc() const {
    OpenTable& misc = m_g.workAreas().required(d::MiscData::kTable, "PrintOrd");
    if (misc.eof()) {
        misc.goTop();
    }
    return misc;
}

void PrintOrdController::open() {
    const OpenTable* working = m_g.workAreas().find(d::TmpOrder::kTable);
    std::string number = d::textOf(working, d::Order::ordernumbr);
    // Seven blanks is the same value quit() writes, so printing without typing a number counts as
    // cancelled.
    if (number.empty()) {
        number = std::string(7, ' ');
    }
    OpenTable& m = misc();
    m.replace({{d::MiscData::search7c, Value(number)},
               {d::MiscData::search15c, Value("Invoice")},
               {d::MiscData::search5c, Value("")}});
    m.update();
    const OpenTable* co = m_g.workAreas().find("co_ctrl");
    // The e-mail choice starts visible only for a service company; showEmailOption can reveal it
    // later, but not when the program has no e-mail.
    m_emailShown =
        m_emailAvailable &&
        engine::upper(d::textOf(co, d::CoCtrl::oetype)).find("SERVICE") != std::string::npos;
}

std::string PrintOrdController::orderNumber() const {
    return misc().text(d::MiscData::search7c);
}

void PrintOrdController::leaveOrderNumber(const std::string& typed) {
    std::string value = typed;
    // "123" becomes "0000123". Seven is a minimum width, so a longer number keeps all its digits;
    // a blank entry is stored as typed.
    if (!engine::isBlank(typed)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%07lld", engine::numberValue(engine::trim(typed)));
        value = buffer;
    }
    OpenTable& m = misc();
    m.replace(d::MiscData::search7c, Value(value));
    m.update();
}

std::string PrintOrdController::kind() const {
    return std::string(engine::trimRight(misc().text(d::MiscData::search15c)));
}

void PrintOrdController::chooseKind(const std::string& caption) {
    OpenTable& m = misc();
    m.replace(d::MiscData::search15c, Value(caption));
    m.update();
}

void PrintOrdController::choosePrinter() {
    const std::vector<std::string> printers = m_printers.installed();
    const std::optional<std::size_t> chosen =
        m_g.dialogs().choose("Select Printer to use for this request", printers);
    // The index is checked against the list before use; a cancelled choice clears any printer
    // chosen earlier.
    m_g.gvTmpPrtr = chosen && *chosen < printers.size() ? printers[*chosen] : std::string();
}

void PrintOrdController::leaveFormName(const std::string& typed) {
    m_formName = std::string(engine::trim(typed));
    m_g.gvTmpFrm = m_formName;
}

std::vector<PrintOrdController::Slot> PrintOrdController::printerSlots() const {
    const OpenTable* ws = m_g.workAreas().find(d::WS::kTable);
    // The presence of the field for slot 4 decides for all of 4 to 6, so a workstation table
    // without it gives three slots.
    const int count = ws != nullptr && ws->fieldIndex(d::WS::knownas(4)) ? 6 : 3;
    std::vector<Slot> out;
    for (int n = 1; n <= count; ++n) {
        const std::string name(engine::trim(d::textOf(ws, d::WS::knownas(n))));
        out.push_back({n, name.empty() ? " " : name, !name.empty()});
    }
    return out;
}

bool PrintOrdController::clickSlot(int number) {
    const std::vector<Slot> all = printerSlots();
    // Slot numbers start at 1 and the vector at 0; the range is tested before the element is read.
    if (number < 1 || number > static_cast<int>(all.size()) || !all[number - 1].named) {
        return false;
    }
    const OpenTable* ws = m_g.workAreas().find(d::WS::kTable);
    leaveFormName(d::textOf(ws, d::WS::formname(number)));
    m_g.gvTmpPrtr = std::string(engine::trim(d::textOf(ws, d::WS::sysname(number))));
    // Reset first, so a logo from an earlier click does not survive. Only slots 1 to 3 look for a
    // logo field; PrtOrder turns the -1 into record 1.
    m_g.gvLogoRn = -1;
    if (number <= 3 && ws != nullptr && !ws->eof() && ws->fieldIndex(d::WS::logorn(number))) {
        m_g.gvLogoRn = static_cast<std::int64_t>(ws->number(d::WS::logorn(number)));
    }
    return true;
}

void PrintOrdController::showEmailOption() {
    m_emailShown = m_emailAvailable;
}

void PrintOrdController::chooseEmail() {
    OpenTable& m = misc();
    m.replace(d::MiscData::search5c, Value("Email"));
    m.update();
}

// The one-time printer and layout are cleared too, or they would apply to the next print.
void PrintOrdController::quit() {
    m_g.gvTmpPrtr.clear();
    m_g.gvTmpFrm.clear();
    m_formName.clear();
    m_g.dialogs().note("Temporary Printer will not be used.", std::chrono::seconds(2));
    OpenTable& m = misc();
    m.replace(d::MiscData::search7c, Value(std::string(7, ' ')));
    m.update();
}

} // namespace zentu::printing
