#include "printing/print_dispatch.h"

#include "printing/caller_place.h"
#include "printing/heading_lines.h"
#include "printing/print_copies.h"
#include "printing/raw_receipts.h"

#include "data/card_fields.h"
#include "data/company.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/pictures.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "report/record_source.h"

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

std::string upperTrimmed(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// The card number of the header copy as it may be printed: its last four digits at most.
std::string maskedCard(shell::Globals& g, const OpenTable& header) {
    if (header.eof() || !header.fieldIndex(d::Order::ccnum)) {
        return {};
    }
    const std::string stored = header.text(d::Order::ccnum);
    if (engine::isBlank(stored)) {
        return {};
    }
    const std::optional<std::string> number =
        d::CardFields(g.paths().resolve(g.datadir)).open(stored);
    return number ? d::maskedCardNumber(*number) : std::string();
}

// The default invoice of the start mode.
std::string modeDefault(shell::Globals& g) {
    if (engine::startsWith(g.gvStartMode, "STORE")) {
        return "StorRcpt";
    }
    return d::flagOf(g.workAreas().find("co_ctrl"), d::CoCtrl::dscnttotal) ? "INVOICEY"
                                                                           : "INVOICEX";
}

// A raw receipt goes only to the workstation's own invoice printer; otherwise the mode's
// default layout prints in its place.
void receiptOrLayout(shell::Globals& g, PrintingServices& services, bool nopreview, bool star) {
    const std::string printer = upperTrimmed(g.gvTmpPrtr);
    if (engine::startsWith(printer, upperTrimmed(g.gvWsIvcPrtr))) {
        const std::string queue = engine::isBlank(g.gvWsIvcPrtr)
                                      ? services.printers->current()
                                      : std::string(engine::trim(g.gvWsIvcPrtr));
        const std::unique_ptr<platform::RawPrinter> raw = services.rawPrinter(queue);
        star ? StarInvc(g, *raw) : prtrcpt(g, *raw);
        return;
    }
    printLayout(g, services, modeDefault(g), !nopreview, nopreview, false);
}

// The one-time printer and layout are used up by every print, also one that fails, and a mode
// default chosen for the workstation's layout holds for that print only.
class OneTimeSettings {
public:
    explicit OneTimeSettings(shell::Globals& g) : m_g(g), m_workstationForm(g.gvWsIvcFrm) {}
    ~OneTimeSettings() {
        m_g.gvTmpPrtr.clear();
        m_g.gvTmpFrm.clear();
        m_g.gvWsIvcFrm = m_workstationForm;
    }
    OneTimeSettings(const OneTimeSettings&) = delete;
    OneTimeSettings& operator=(const OneTimeSettings&) = delete;

private:
    shell::Globals& m_g;
    std::string m_workstationForm;
};

void printInvoice(shell::Globals& g, PrintingServices& services, bool nopreview) {
    // Printer: the one-time printer, else the workstation's invoice printer.
    if (engine::isBlank(g.gvTmpPrtr) && !engine::isBlank(g.gvWsIvcPrtr)) {
        g.gvTmpPrtr = g.gvWsIvcPrtr;
    }
    if (!engine::isBlank(g.gvTmpPrtr)) {
        services.printers->select(g.gvTmpPrtr);
    }

    if (!engine::isBlank(g.gvTmpFrm)) {
        const std::string form = upperTrimmed(g.gvTmpFrm);
        if (form.find("LOADL") != std::string::npos) {
            LoadLsAdj(g, form.find('X') != std::string::npos);
        }
        printLayout(g, services, engine::trim(g.gvTmpFrm), !nopreview, nopreview, false);
        g.workAreas().required(kTmpItmPk, "PrintIt").setOrder("ordlnnum");
    } else {
        const std::string type = engine::upper(g.OEType);
        if (type.find("SERVICE") != std::string::npos) {
            if (engine::isBlank(g.gvWsIvcFrm)) {
                g.gvWsIvcFrm = "SvcInvc";
            }
            printLayout(g, services, engine::trim(g.gvWsIvcFrm), !nopreview, nopreview, false);
        } else if (type.find("RENT") != std::string::npos ||
                   type.find("STORE") != std::string::npos) {
            if (engine::isBlank(g.gvWsIvcFrm)) {
                g.gvWsIvcFrm = modeDefault(g);
            }
            const std::string form = upperTrimmed(g.gvWsIvcFrm);
            if (engine::startsWith(form, "RCPT40")) {
                receiptOrLayout(g, services, nopreview, false);
            } else if (engine::startsWith(form, "STARINVC")) {
                receiptOrLayout(g, services, nopreview, true);
            } else if (g.gvSkipPrevu || nopreview) {
                printLayout(g, services, engine::trim(g.gvWsIvcFrm), false, true, true);
            } else {
                printLayout(g, services, engine::trim(g.gvWsIvcFrm), true, false, false);
            }
        }
    }
}

void printPickList(shell::Globals& g, PrintingServices& services) {
    if (!engine::isBlank(g.gvTmpPrtr)) {
        services.printers->select(g.gvTmpPrtr);
    }
    if (engine::isBlank(g.gvTmpFrm)) {
        printLayout(g, services, "pickx", true, false, false);
        return;
    }
    g.gvAddendumMsg.clear();
    const bool addenda = engine::startsWith(upperTrimmed(g.gvTmpFrm), "PICKAAA") &&
                         d::flagOf(g.workAreas().find("co_ctrl"), d::CoCtrl::picktools1) &&
                         g.gvStAddendum > 0;
    if (!addenda) {
        printLayout(g, services, engine::trim(g.gvTmpFrm), true, false, false);
        return;
    }
    const int first = g.gvStAddendum;
    const int last = g.gvEnAddendum;
    g.gvAddendumMsg = first != last
                          ? "Addenda " + std::to_string(first) + " - " + std::to_string(last)
                          : "Addendum " + std::to_string(first);
    printLayout(g, services, "PickAAA", true, false, false,
                [first, last](const report::RecordSource& line) {
                    const double addendum = line.value(d::OrdItem::addendum).number();
                    return addendum >= first && addendum <= last;
                });
}

// The print copy, printed as the kind names it; false when there was no copy to print.
bool printCopy(shell::Globals& g, PrintingServices& services, bool nopreview) {
    OneTimeSettings oneTime(g);
    PrintitPrep(g);
    if (!copiesReady(g)) {
        return false;
    }
    OpenTable& misc = g.workAreas().required(d::MiscData::kTable, "PrintIt");
    const std::string kind = misc.text(d::MiscData::search15c);

    // The kind is the first letter, as written.
    switch (kind.empty() ? ' ' : kind.front()) {
    case 'I':
        printInvoice(g, services, nopreview);
        services.printers->resetTo(g.gvWsRptPrtr);
        break;
    case 'P':
        printPickList(g, services);
        services.printers->resetTo(g.gvWsRptPrtr);
        break;
    case 'Q':
        printLayout(g, services, "Quote", true, false, false);
        break;
    case 'C':
        printLayout(g, services, "ccform", true, false, false);
        break;
    default:
        break;
    }
    return true;
}

} // namespace

void printLayout(shell::Globals& g, PrintingServices& services, std::string_view name, bool preview,
                 bool toPrinter, bool noConsole,
                 std::function<bool(const report::RecordSource&)> condition) {
    auto& areas = g.workAreas();
    OpenTable& lines = areas.required(kTmpItmPk, "printing");
    OpenTable& header = areas.required(kTmpOrdPk, "printing");
    header.setOrder("ordernumbr");
    header.goTop();

    report::ReportRun run;
    run.layout = std::string(name);
    run.preview = preview;
    run.toPrinter = toPrinter;
    run.noConsole = noConsole;
    run.condition = std::move(condition);
    report::OpenTableSource main(lines);
    report::OpenTableSource related(header);
    run.relations.push_back({"tmpordpk", &related, "ordernumbr"});
    // The logo: the picture of the record Pictures stands on, for every line alike.
    report::MemoryRecordSource logo(
        {engine::binaryField(std::string(d::Pictures::picture)), engine::charField("logo", 1)});
    logo.setKeyField("logo");
    if (const OpenTable* pictures = areas.find(d::Pictures::kTable);
        pictures != nullptr && !pictures->eof()) {
        logo.append({pictures->value(d::Pictures::picture), Value("L")});
    }
    run.relations.push_back({"pictures", &logo, "\"L\""});
    const OpenTable* co = areas.find("co_ctrl");
    for (int n = 1; n <= 6; ++n) {
        run.values["ivccoln" + std::to_string(n)] =
            Value(std::string(engine::trimRight(d::textOf(co, d::CoCtrl::ivccoln(n)))));
    }
    run.values["gvAddendumMsg"] = Value(g.gvAddendumMsg);
    run.values["ccmasked"] = Value(maskedCard(g, header));
    run.values["today"] = Value(g.clock().today());
    services.writer->run(run, main);
    lines.goTop();
    header.goTop();
}

void PrintIt(shell::Globals& g, PrintingServices& services, bool nopreview) {
    CallerSelection caller(g);
    if (!printCopy(g, services, nopreview)) {
        return;
    }
    // The real company record and its own heading lines, after a rep's heading.
    if (d::flagOf(g.workAreas().find("co_ctrl"), d::CoCtrl::altpricing)) {
        CoAddr(g);
    }
}

} // namespace zentu::printing
