/*
 * Decides which document an order is printed as and runs its layout. PrintIt calls printCopy,
 * which has PrintitPrep build the print copies and then picks invoice, pick list, quote or card
 * form by the first letter of a MiscData field. Apart from raw receipts, these all end in
 * printLayout and from there in runOrderLayout, which gathers the related tables and named values
 * and hands the run to the report writer. layOutOrder shares that last step but works on copies
 * that already stand and returns the pages. The one-time printer and layout in the globals steer a
 * single print and are cleared when it ends.
 */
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
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "report/picture.h"
#include "report/record_source.h"

#include <cstdio>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// Printer and layout names are compared in this form, so case and surrounding blanks make no
// difference.
std::string upperTrimmed(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// The card number of the header copy as it may be printed: its last four digits at most.
std::string maskedCard(shell::Globals& g, const OpenTable& header) {
    // A missing field, a blank value and a value that cannot be opened all give empty text; the
    // stored form itself is never returned.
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

// The charges the order's total holds, one row each under the caption the company gives it,
// packed from the top: Sub Total, the discount (as taken off), charge 2, the damage waiver,
// the delivery and the tax with its rate. Their amounts add up to ordtot.
struct ChargeRow {
    std::string caption;
    double amount = 0;
};

// A caption of blanks counts as no caption, so the caller's own wording is used.
std::string captionOf(const OpenTable* co, int charge, const std::string& otherwise) {
    const std::string name(engine::trim(d::textOf(co, d::CoCtrl::chrgname(charge))));
    return name.empty() ? otherwise : name;
}

// The three decimals lose their trailing zeros and then a bare point: 8.25 gives "8.250" and
// "8.25%", 10 gives "10.000", "10." and "10%". The text always holds a point, which stops the
// erasing before it can reach the zeros of a whole number.
std::string percent(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", rate);
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') {
        out.pop_back();
    }
    return out + "%";
}

// Sub Total is listed even at 0, the others only when they have an amount, so no gaps arise. With
// items of 100, a discount of 10 and delivery of 25, the rows are 100, -10 and 25, and delivery
// stands third.
std::vector<ChargeRow> chargeRows(const OpenTable& header, const OpenTable* co) {
    std::vector<ChargeRow> rows{{"Sub Total", header.number(d::Order::itemtotal)}};
    const auto add = [&rows](std::string caption, double amount) {
        if (amount != 0) {
            rows.push_back({std::move(caption), amount});
        }
    };
    // The order holds the discount as a positive figure; the sign is turned so that the rows can
    // simply be added up.
    add("Discount", -header.number(d::Order::orderdscnt));
    // The caption is looked for in three places: the company's name for charge 2, then the name on
    // the order itself, then the fixed "Charge 2".
    std::string charge2 =
        captionOf(co, 2, std::string(engine::trim(header.text(d::Order::chrg2name))));
    add(charge2.empty() ? "Charge 2" : charge2, header.number(d::Order::misc_chrg2));
    add("Damage Waiver", header.number(d::Order::waiverchrg));
    add(captionOf(co, 5, "Delivery"), header.number(d::Order::freight));
    // Charge 1 is the sales tax when the company names it so.
    const std::string taxName(engine::trim(d::textOf(co, d::CoCtrl::chrgname(1))));
    const std::string tax = taxName.empty() ? "Tax" : taxName;
    // An order with taxcats set carries its own rate. Otherwise the company's rate for charge 1
    // applies, or 0 when there is no company row to read.
    const double rate =
        header.logical(d::Order::taxcats)
            ? header.number(d::Order::taxrate)
            : (co != nullptr && !co->eof() ? co->number(d::CoCtrl::misc_chrg(1)) : 0);
    const double taxAmount = header.number(d::Order::misc_chrg1);
    // A tax of 0 is still shown when the company's own caption contains "TAX". The test uses
    // taxName, not the fallback caption, so a company without a caption gets no row for a zero
    // amount.
    if (taxAmount != 0 || engine::upper(taxName).find("TAX") != std::string::npos) {
        rows.push_back({tax + " " + percent(rate), taxAmount});
    }
    return rows;
}

// When the invoice is due: the date posting gave it, else the invoice date (today before the
// final invoice) and the terms.
engine::Date invoiceDueDate(shell::Globals& g, const OpenTable& header) {
    if (!header.date(d::Order::duedate).isEmpty()) {
        return header.date(d::Order::duedate);
    }
    // While an order has no invoice date, the due date is reckoned from the day of printing and so
    // moves with it.
    const engine::Date invoiced = header.date(d::Order::invoicedt).isEmpty()
                                      ? g.clock().today()
                                      : header.date(d::Order::invoicedt);
    return d::Order::dueDate(header.text(d::Order::typepay), header.text(d::Order::terms),
                             invoiced);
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
    // The workstation's name only has to be the beginning of the chosen one: "FRONT" accepts
    // "FRONT DESK". A blank workstation name is an empty beginning, which is why the branch also
    // covers that case and takes the current printer.
    if (engine::startsWith(printer, upperTrimmed(g.gvWsIvcPrtr))) {
        const std::string queue = engine::isBlank(g.gvWsIvcPrtr)
                                      ? services.printers->current()
                                      : std::string(engine::trim(g.gvWsIvcPrtr));
        const std::unique_ptr<platform::RawPrinter> raw = services.rawPrinter(queue);
        star ? StarInvc(g, *raw) : prtrcpt(g, *raw);
        return;
    }
    // Previews unless nopreview is set, in which case it goes straight to the printer.
    printLayout(g, services, modeDefault(g), !nopreview, nopreview, false);
}

// The one-time printer and layout are used up by every print, also one that fails, and a mode
// default chosen for the workstation's layout holds for that print only.
class OneTimeSettings {
public:
    // The layout name is saved at construction, so the object has to exist before printInvoice can
    // write a default into gvWsIvcFrm.
    explicit OneTimeSettings(shell::Globals& g) : m_g(g), m_workstationForm(g.gvWsIvcFrm) {}
    ~OneTimeSettings() {
        m_g.gvTmpPrtr.clear();
        m_g.gvTmpFrm.clear();
        m_g.gvWsIvcFrm = m_workstationForm;
    }
    // A copy would clear and restore the globals a second time at its own end, possibly in the
    // middle of a print.
    OneTimeSettings(const OneTimeSettings&) = delete;
    OneTimeSettings& operator=(const OneTimeSettings&) = delete;

private:
    shell::Globals& m_g;
    std::string m_workstationForm;
};

// A one-time layout wins over the order type. Without one, SERVICE is tested before RENT and
// STORE, so a type holding both words prints as service, and a type with none of the three prints
// nothing.
void printInvoice(shell::Globals& g, PrintingServices& services, bool nopreview) {
    // Printer: the one-time printer, else the workstation's invoice printer.
    if (engine::isBlank(g.gvTmpPrtr) && !engine::isBlank(g.gvWsIvcPrtr)) {
        // Filling the one-time printer here also serves receiptOrLayout, which compares it with
        // the workstation's printer: with no other printer chosen the two agree and the raw
        // receipt is allowed.
        g.gvTmpPrtr = g.gvWsIvcPrtr;
    }
    if (!engine::isBlank(g.gvTmpPrtr)) {
        services.printers->select(g.gvTmpPrtr);
    }

    if (!engine::isBlank(g.gvTmpFrm)) {
        const std::string form = upperTrimmed(g.gvTmpFrm);
        // An X anywhere in the name turns on express mode: "LOADLSX" has one, "LOADLS" does not.
        // The totals are written into the line copy itself, so this has to happen before the
        // layout reads it.
        if (form.find("LOADL") != std::string::npos) {
            LoadLsAdj(g, form.find('X') != std::string::npos);
        }
        printLayout(g, services, engine::trim(g.gvTmpFrm), !nopreview, nopreview, false);
        g.workAreas().required(kTmpItmPk, "PrintIt").setOrder("ordlnnum");
    } else {
        const std::string type = engine::upper(g.OEType);
        if (type.find("SERVICE") != std::string::npos) {
            if (engine::isBlank(g.gvWsIvcFrm)) {
                // Written to the global and not to a local; OneTimeSettings puts the blank back
                // after the print.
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
                // Without a preview the run goes to the printer with noConsole set. The other
                // branch only previews, and its toPrinter is false.
                printLayout(g, services, engine::trim(g.gvWsIvcFrm), false, true, true);
            } else {
                printLayout(g, services, engine::trim(g.gvWsIvcFrm), true, false, false);
            }
        }
    }
}

// Only a one-time printer is selected here; the workstation's invoice printer plays no part. All
// three ways through show a preview and leave toPrinter false.
void printPickList(shell::Globals& g, PrintingServices& services) {
    if (!engine::isBlank(g.gvTmpPrtr)) {
        services.printers->select(g.gvTmpPrtr);
    }
    if (engine::isBlank(g.gvTmpFrm)) {
        printLayout(g, services, "pickx", true, false, false);
        return;
    }
    // runOrderLayout passes this text to the layout, so one left from an earlier addendum print
    // would appear on a list that has none.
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
    // Addenda 2 to 4 give "Addenda 2 - 4"; first and last both 3 give "Addendum 3".
    g.gvAddendumMsg = first != last
                          ? "Addenda " + std::to_string(first) + " - " + std::to_string(last)
                          : "Addendum " + std::to_string(first);
    // The condition keeps lines whose addendum lies between the two numbers, both ends included.
    // The numbers are captured by value, so the test does not depend on the globals during the
    // run.
    printLayout(g, services, "PickAAA", true, false, false,
                [first, last](const report::RecordSource& line) {
                    const double addendum = line.value(d::OrdItem::addendum).number();
                    return addendum >= first && addendum <= last;
                });
}

// The print copy, printed as the kind names it; false when there was no copy to print.
bool printCopy(shell::Globals& g, PrintingServices& services, bool nopreview) {
    // Created before PrintitPrep, so that the one-time settings are also used up when no copy
    // could be made.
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
        // printInvoice may have selected another printer, so the report printer is set again.
        // Quote and card form select none and need no reset.
        services.printers->resetTo(g.gvWsRptPrtr);
        break;
    case 'P':
        printPickList(g, services);
        services.printers->resetTo(g.gvWsRptPrtr);
        break;
    case 'Q':
        // Quotes, like card forms and pick lists, are previewed whatever nopreview says; only
        // invoices follow it.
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

// A blank rule gives the layout's name and a rule beginning with "*" gives the number of the order
// in the header copy. Other text is itself the file name, the same for each order.
std::string pdfFileName(shell::Globals& g, std::string_view layout) {
    const std::string rule(
        engine::trim(d::textOf(g.workAreas().find(d::WS::kTable), d::WS::pdffname)));
    if (rule.empty()) {
        return std::string(engine::trim(layout));
    }
    if (rule.front() != '*') {
        return rule;
    }
    const OpenTable* header = g.workAreas().find(kTmpOrdPk);
    return std::to_string(engine::numberValue(d::textOf(header, d::Order::ordernumbr)));
}

namespace {

// The run of layout `name` over `main` (lines of the line copy) for the header row TmpOrdPk
// stands on.
report::Document runOrderLayout(shell::Globals& g, PrintingServices& services,
                                std::string_view name, bool preview, bool toPrinter,
                                bool noConsole,
                                std::function<bool(const report::RecordSource&)> condition,
                                report::RecordSource& main) {
    // The related sources below are locals handed to the run by pointer. They have to live until
    // the writer returns, which is why the run is started here and not passed back to the caller.
    auto& areas = g.workAreas();
    OpenTable& header = areas.required(kTmpOrdPk, "printing");

    report::ReportRun run;
    run.layout = std::string(name);
    run.preview = preview;
    run.toPrinter = toPrinter;
    run.noConsole = noConsole;
    run.condition = std::move(condition);
    report::OpenTableSource related(header);
    // The expression is taken from the line being printed, so a line finds its header through its
    // order number.
    run.relations.push_back({"tmpordpk", &related, "ordernumbr"});
    // The logo: the picture of the record Pictures stands on, for every line alike.
    report::MemoryRecordSource logo(
        {engine::binaryField(std::string(d::Pictures::picture)), engine::charField("logo", 1)});
    // The source holds at most one row, under the key "L", and the relation below looks up the
    // constant "L". That way the lines share one picture without having a field that points to it.
    logo.setKeyField("logo");
    const OpenTable* pictures = areas.find(d::Pictures::kTable);
    if (pictures != nullptr && !pictures->eof()) {
        logo.append({pictures->value(d::Pictures::picture), Value("L")});
    }
    run.relations.push_back({"pictures", &logo, "\"L\""});
    // True only when the picture table is not open. An open table standing at its end leaves the
    // logo source empty but this value false.
    run.values["nologo"] = Value(pictures == nullptr);
    // The invoice's row of the invoice master where the caller put IvcMas on it: the balance
    // as it stands now. Another invoice's row is never shown with this order.
    const OpenTable* invoices = areas.find(d::IvcMas::kTable);
    // When the invoice master is not open its standard definition supplies the fields, so a layout
    // naming them still finds them, only without a row.
    std::vector<engine::FieldDef> invoiceFields =
        invoices != nullptr ? invoices->fields() : d::IvcMas::definition().fields;
    invoiceFields.push_back(engine::charField("invoicekey", 1));
    report::MemoryRecordSource invoice(invoiceFields);
    invoice.setKeyField("invoicekey");
    // Both numbers are trimmed before comparing, since the two fields may be padded differently.
    // Without a match the source stays empty.
    if (invoices != nullptr && !invoices->eof() && !header.eof() &&
        engine::trim(invoices->text(d::IvcMas::invoicenbr)) ==
            engine::trim(header.text(d::Order::ordernumbr))) {
        std::vector<Value> row;
        // The key field was added last, so the loop stops one short of the end and the "I" is
        // appended in its place. Values have to follow the order of invoiceFields.
        for (std::size_t n = 0; n + 1 < invoiceFields.size(); ++n) {
            row.push_back(invoices->value(invoiceFields[n].name));
        }
        row.emplace_back("I");
        invoice.append(std::move(row));
    }
    run.relations.push_back({"ivcmas", &invoice, "\"I\""});
    const OpenTable* co = areas.find("co_ctrl");
    for (int n = 1; n <= 6; ++n) {
        run.values["ivccoln" + std::to_string(n)] =
            Value(std::string(engine::trimRight(d::textOf(co, d::CoCtrl::ivccoln(n)))));
    }
    run.values["gvAddendumMsg"] = Value(g.gvAddendumMsg);
    run.values["ccmasked"] = Value(maskedCard(g, header));
    run.values["today"] = Value(g.clock().today());
    const std::vector<ChargeRow> charges =
        header.eof() ? std::vector<ChargeRow>() : chargeRows(header, co);
    // All slots are set, also those past the last charge, so a layout may name any of them: with 3
    // charges, slot 4 holds empty text. Amounts are passed as formatted text because a number
    // would print a zero in an unused slot.
    for (std::size_t n = 1; n <= kChargeRows; ++n) {
        const bool shown = n <= charges.size();
        run.values["chargecap" + std::to_string(n)] = Value(shown ? charges[n - 1].caption : "");
        run.values["chargeamt" + std::to_string(n)] =
            Value(shown ? report::formatValue(Value(charges[n - 1].amount), "$$$,$$9.99") : "");
    }
    run.values["duedate"] = Value(header.eof() ? engine::Date() : invoiceDueDate(g, header));
    run.pdfFileName = pdfFileName(g, name);
    return services.writer->run(run, main);
}

} // namespace

// Prints from the first header row and reads the lines straight from the open table, in whatever
// order is set on it; PrintitPrep and LoadLsAdj both leave it in ordlnnum.
void printLayout(shell::Globals& g, PrintingServices& services, std::string_view name, bool preview,
                 bool toPrinter, bool noConsole,
                 std::function<bool(const report::RecordSource&)> condition) {
    auto& areas = g.workAreas();
    OpenTable& lines = areas.required(kTmpItmPk, "printing");
    OpenTable& header = areas.required(kTmpOrdPk, "printing");
    header.setOrder("ordernumbr");
    header.goTop();
    report::OpenTableSource main(lines);
    runOrderLayout(g, services, name, preview, toPrinter, noConsole, std::move(condition), main);
    // The run has moved through the lines, so both tables go back to the top for whatever uses the
    // copies next.
    lines.goTop();
    header.goTop();
}

// Lays out the order the header copy stands on, not the first one, and returns the pages with
// neither preview nor printer asked for. The copies must already be open; nothing is rebuilt here.
report::Document layOutOrder(shell::Globals& g, PrintingServices& services,
                             std::string_view name) {
    auto& areas = g.workAreas();
    OpenTable& lines = areas.required(kTmpItmPk, "printing");
    OpenTable& header = areas.required(kTmpOrdPk, "printing");
    // The number is taken before the order changes, and the row is then looked up again by it. An
    // empty number leads to a run without lines.
    const std::string number = header.eof() ? std::string() : header.text(d::Order::ordernumbr);
    header.setOrder("ordernumbr");
    if (!number.empty()) {
        header.seek(Value(number), engine::SeekMode::Exact);
    }
    // The order's own lines in line order, so that a batch reads each line once.
    report::MemoryRecordSource main(lines.fields());
    {
        // The guard covers only the reading. By the time the layout runs the rows are in memory
        // and the line table is no longer needed.
        PlaceGuard linesPlace(lines);
        lines.setOrder("ordlnnum");
        // The ordlnnum key begins with the order number, so a seek with the number alone stops at
        // its first line and the rest follow in line order.
        for (bool found = !number.empty() && lines.seek(Value(number));
             found && !lines.eof() && lines.text(d::OrdItem::ordernumbr) == number;
             lines.skip()) {
            std::vector<Value> row;
            // main was built from the same field list, so walking it again keeps the values in
            // matching order.
            for (const engine::FieldDef& field : lines.fields()) {
                row.push_back(lines.value(field.name));
            }
            main.append(std::move(row));
        }
    }
    report::Document pages =
        runOrderLayout(g, services, name, false, false, true, {}, main);
    return pages;
}

void PrintIt(shell::Globals& g, PrintingServices& services, bool nopreview) {
    // PrintitPrep releases its own hold on the selection when it succeeds, so this outer one
    // returns the caller to its table. Being declared first, it is undone last, after CoAddr has
    // run.
    CallerSelection caller(g);
    // When no copy was made, PrintitPrep returned before it could set a rep's heading, so there is
    // no heading to put back.
    if (!printCopy(g, services, nopreview)) {
        return;
    }
    // The real company record and its own heading lines, after a rep's heading.
    if (d::flagOf(g.workAreas().find("co_ctrl"), d::CoCtrl::altpricing)) {
        CoAddr(g);
    }
}

} // namespace zentu::printing
