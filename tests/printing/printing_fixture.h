// A small workstation for the printing procedures: the company's data folder (orders, lines,
// company controls, alternate price sources, pictures, the workstation record) under
// Company1/Quillar/Data, the temp folder beside it, and a set of saved orders that show the
// cases the documents must handle. The report writer runs the shipped layouts over a recording
// presenter and printers of a fixed list whose PDF printer writes into a temp folder.
#pragma once

#include "printing/print_copies.h"
#include "printing/print_dispatch.h"

#include "data/card_fields.h"
#include "data/company.h"
#include "data/control.h"
#include "data/orders.h"
#include "data/pictures.h"
#include "data/posting.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "report/render.h"
#include "report/report_writer.h"
#include "shell/error_handler.h"
#include "shell/globals.h"

#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zentu::printing::test {

namespace d = zentu::data;
using engine::OpenTable;
using engine::Value;
using Fields = std::initializer_list<std::pair<std::string_view, Value>>;

// The whole list of installed printers that the tests see. The PDF printer is not in it; SetUp
// names that one separately, and it then appears in the printer choice as a fourth entry.
class FakePrinterList : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override {
        return {"Counter Receipt", "Front Desk", "Office Laser"};
    }
    // This is one of the installed names, so choosing the default leads to a printer that is in
    // the list.
    std::string systemDefault() const override { return "Office Laser"; }
};

// What each run asked the windows to show, with the printer current at the time.
class RecordingPresenter : public report::ReportPresenter {
public:
    explicit RecordingPresenter(platform::Printers& printers) : m_printers(printers) {}
    void preview(const report::Document& document, report::ReportWriter& writer) override {
        // The printer is read at the moment of the preview, so a run that switches printers and
        // switches back afterwards is still recorded with the one it used.
        runs.push_back("preview " + document.name + " on " + m_printers.current());
        documents.push_back(document);
        // Printing goes back through the writer that asked for the preview, as it would when the
        // user presses Print in the window. It is off by default, so a preview on its own makes no
        // printed output.
        if (pressPrint) {
            writer.print(document);
        }
    }
    // A report shown on the screen is recorded without a printer name, which is how the tests tell
    // it from a preview.
    void show(const report::Document& document) override {
        runs.push_back("show " + document.name);
        documents.push_back(document);
    }
    std::vector<std::string> runs;
    // Copies, in the same order as runs, so a test can look into a document after the run that
    // made it has ended.
    std::vector<report::Document> documents;
    bool pressPrint = false; // the preview's Print is pressed

private:
    // Held by reference, so the printers must outlive the presenter. The fixture declares them in
    // that order.
    platform::Printers& m_printers;
};

// A raw printer that keeps every job.
class RecordingRawPrinter : public platform::RawPrinter {
public:
    // The job list belongs to the caller and is shared by reference. Printers made for different
    // queues can therefore write to one list, and the jobs remain after the printer is gone.
    explicit RecordingRawPrinter(std::vector<std::string>& jobs, std::string queue)
        : m_jobs(jobs), m_queue(std::move(queue)) {}
    // The bytes are copied into a string of their own, because the view need not stay valid after
    // the call. The queue name goes in front, as in "queue:bytes"; the second argument is not
    // recorded.
    void send(std::string_view bytes, std::string_view) override {
        m_jobs.push_back(m_queue + ":" + std::string(bytes));
    }

private:
    std::vector<std::string>& m_jobs;
    std::string m_queue;
};

// The plain text of the number that the rental order stores sealed, kept here so that tests can
// compare against it.
inline constexpr const char* kCardNumber = "4111 1111 1111 1234";

// The text pdftotext (poppler-utils) reads back from `document` written as the PDF file `pdf`,
// laid out as on the page, each run of blanks closed up to one and empty lines left out.
inline std::string readBackPdf(const report::Document& document, const std::filesystem::path& pdf) {
    report::writePdf(document, pdf);
    std::string text;
    // The quotes keep a path with blanks together as one argument, and the final dash sends the
    // text to standard output, where the pipe reads it.
    if (FILE* pipe = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
        std::array<char, 4096> chunk{};
        // fread returns 0 at the end of the output, which ends the loop. A short read is normal,
        // so exactly n characters are appended and not the whole chunk.
        while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
            text.append(chunk.data(), n);
        }
        // A shell that cannot find pdftotext also ends with a status other than 0, so a missing
        // tool is reported here and not just as a text that differs.
        EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
    }
    std::string closed;
    for (char ch : text) {
        // A character is dropped when it repeats the blank or line break just kept: "a", three
        // blanks, "b" becomes "a b", and two line breaks become one. A blank next to a line break
        // is not a repeat, so both stay.
        if ((ch == ' ' || ch == '\n') && !closed.empty() && closed.back() == ch) {
            continue;
        }
        closed += ch;
    }
    return closed;
}

// Base of the printing tests. SetUp builds the workstation from the folders up: globals, stores,
// tables, open work areas, printers, and last the services handed to the procedures. A test then
// adds the orders it needs, adjusts settings with set(), and either calls prepare() for one order
// or runs a procedure through services. Tests read the results from presenter, rawJobs, failures,
// dialogs and pdfFolder.
class PrintingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.make("Company1/Quillar/Data");
        m_root.make("Temp");
        m_root.make("apppgms/appoe");
        pdfFolder = m_root.make("pdf");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root.path());
        // Comes before the assignments below, so that the folders, modes and handler of the test
        // stand whatever this call sets.
        g->KytOEGV();
        // Folder settings are written with backslashes and a closing one. They go through
        // paths().resolve(), which finds the folders made above under the test root.
        g->datadir = "Company1\\Quillar\\Data\\";
        g->tempdir = "Temp\\";
        g->tmppgmdir = "apppgms\\";
        g->gvStartMode = "RENT";
        g->OEType = "RENTAL & STORE";
        // A fixed day keeps dates in the documents the same on each run. The batch orders go out
        // from 06/20, after this day.
        g->clock().set(engine::Date::fromYmd(2026, 6, 15));
        // A failure is noted and the procedure goes on. It does not fail the test by itself; a
        // test that cares has to look at failures.
        g->errorHandler = [this](shell::Globals&, const shell::Failure& failure) {
            failures.push_back(failure.message);
            return shell::FailureOutcome::Continue;
        };

        data = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        // The tables must exist in the store before the work areas below can open them.
        for (const engine::TableDef& def :
             {d::Order::definition(), d::OrdItem::definition(), d::CoCtrl::definition(),
              d::AltPricing::definition(), d::Pictures::definition()}) {
            data->createTable(def);
        }
        // The workstation record with the printer slots 4 to 6 that an upgrade adds.
        engine::TableDef ws = d::WS::definition();
        // The added slots get a name, a printer and a layout but no logo field. The dialog tests
        // rely on that: slot 5 gives logo -1.
        for (int n = 4; n <= 6; ++n) {
            ws.fields.push_back(engine::charField(d::WS::knownas(n), 25));
            ws.fields.push_back(engine::charField(d::WS::sysname(n), 75));
            ws.fields.push_back(engine::charField(d::WS::formname(n), 8));
        }
        data->createTable(ws);
        temp->createTable(d::MiscData::definition());
        temp->createTable(d::TmpOrder::definition());

        auto& areas = g->workAreas();
        areas.use(data, d::Order::kTable);
        areas.use(data, d::OrdItem::kTable);
        // The alias is given outright because company() and the tests find this table as co_ctrl.
        // The blank record added here is the one the company settings go into.
        areas
            .use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                 "co_ctrl")
            .appendBlank();
        company().replace({{d::CoCtrl::co_name, Value("Fennwick Party Rentals")},
                           {d::CoCtrl::addrline1, Value("2150 Industrial Pkwy")},
                           {d::CoCtrl::city, Value("Fennwick")},
                           {d::CoCtrl::state, Value("KS")},
                           {d::CoCtrl::zip, Value("66011")},
                           {d::CoCtrl::phone_1, Value("555-201-0000")},
                           {d::CoCtrl::fax, Value("555-201-0001")}});
        company().update();
        areas.use(data, d::AltPricing::kTable);
        areas.use(data, d::Pictures::kTable);
        // The tables from here on hold one working record each, so it is added at once; set()
        // changes the current record and adds none.
        areas.use(data, d::WS::kTable).appendBlank();
        areas.use(temp, d::TmpOrder::kTable, engine::UseMode::Exclusive).appendBlank();
        areas.use(temp, d::MiscData::kTable).appendBlank();

        // The presenter and the writer below both refer to the printers, so these are made first.
        printers = std::make_unique<platform::Printers>(std::make_shared<FakePrinterList>());
        printers->setPdfPrinter("PDF995", pdfFolder);
        presenter = std::make_unique<RecordingPresenter>(*printers);
        // The layout folder under the test root is listed ahead of the shipped layouts. The
        // presenter and the dialogs are passed as plain pointers, so the fixture has to keep both
        // alive while the writer is in use.
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{m_root.path() / "apppgms/appoe", ZENTU_LAYOUTS},
            *printers, presenter.get(), &dialogs);
        // The services hold plain pointers to objects the fixture owns. The e-mail and dialog
        // services stay empty here; a test that needs them sets them itself.
        services.writer = writer.get();
        services.printers = printers.get();
        // A new printer is made for each request, yet all of them write to rawJobs, so jobs for
        // several queues stay in the order they were sent.
        services.rawPrinter = [this](const std::string& queue) {
            return std::make_unique<RecordingRawPrinter>(rawJobs, queue);
        };
    }

    // Globals goes first because its work areas are open on the stores. Left to the destructors,
    // data and temp would be released before it, as members go in reverse order of declaration.
    void TearDown() override {
        g.reset();
        data.reset();
        temp.reset();
    }

    OpenTable& table(std::string_view alias) { return g->workAreas().required(alias); }
    OpenTable& company() { return table("co_ctrl"); }

    // Changes the current record, and just the fields named; the others keep what an earlier call
    // wrote. A loop over cases therefore has to reset what the previous case set.
    void set(std::string_view alias, Fields fields) {
        OpenTable& t = table(alias);
        // A table standing past its last record has no row to write to, so it is moved back to the
        // first one.
        if (t.eof()) {
            t.goTop();
        }
        t.replace(fields);
        t.update();
    }

    // A saved order: its header, then its lines in line order from 1.
    struct Line {
        std::string item;
        double qty = 1;
        // Written after the standard fields of the line, so an entry here can also replace one of
        // them.
        Fields more = {};
    };
    // Adds the header as version 1 and then the fields in header, which may override the number or
    // version since they are written second. It works in the order and line tables through their
    // work areas and leaves both on the last record added.
    void addOrder(const std::string& number, Fields header, const std::vector<Line>& lines = {}) {
        OpenTable& order = table(d::Order::kTable);
        order.appendBlank();
        order.replace({{d::Order::ordernumbr, Value(number)}, {d::Order::ordversion, Value(1)}});
        order.replace(header);
        order.update();
        OpenTable& items = table(d::OrdItem::kTable);
        int n = 0;
        for (const Line& line : lines) {
            items.appendBlank();
            items.replace({{d::OrdItem::ordernumbr, Value(number)},
                           {d::OrdItem::linenumbr, Value(++n)},
                           {d::OrdItem::partnumbr, Value(line.item)},
                           {d::OrdItem::orderqnty, Value(line.qty)}});
            items.replace(line.more);
            items.update();
        }
    }

    // The standard orders.
    static constexpr const char* kRental = "0000101";
    // Has no e-mail address, which the e-mail test uses for its abandoned case.
    static constexpr const char* kQuote = "0000102";
    static constexpr const char* kPosted = "0000103";
    static constexpr const char* kNoLines = "0000104";
    // Has a first and a last name but no company, and no status either.
    static constexpr const char* kNoCompany = "0000105";
    // Its salesman code JD matches the alternate price source added together with the orders.
    static constexpr const char* kRepOrder = "0000106";

    void addStandardOrders() {
        // Card number and holder name are sealed with the data folder of this test, so the order
        // stores them as the program would read them back and not as plain text.
        d::CardFields cards(g->paths().resolve(g->datadir));
        // The totals agree with one another: 180.00 for items plus 12.60 in charge 1 is 192.60,
        // and less the payment of 100.00 leaves 92.60. They are given and not summed from the
        // lines, whose extended prices come to 16.00. The lines cover a text line with quantity 0,
        // a kit, a repeated item and a blank item.
        addOrder(
            kRental,
            {{d::Order::status, Value("PLACED")},
             {d::Order::billco, Value("Maple Hall")},
             {d::Order::billaddr1, Value("14 Elm St")},
             {d::Order::billcity, Value("Fennwick")},
             {d::Order::billstate, Value("KS")},
             {d::Order::billzip, Value("66011")},
             {d::Order::billemail, Value("events@maple.example")},
             {d::Order::ccbrand, Value("VISA")},
             {d::Order::ccnum, Value(cards.seal(kCardNumber))},
             {d::Order::ccname, Value(cards.seal("Ann Maple"))},
             {d::Order::itemtotal, Value(180.0)},
             {d::Order::misc_chrg1, Value(12.6)},
             {d::Order::ordtot, Value(192.6)},
             {d::Order::payment, Value(100.0)},
             {d::Order::balance, Value(92.6)},
             {d::Order::typepay, Value("VISA")}},
            {{"X", 0, {{d::OrdItem::xitmtxt, Value("Setup on the lawn")}}},
             {"TENTKIT", 1, {{d::OrdItem::kit, Value(true)}, {d::OrdItem::addendum, Value(1)}}},
             {"CHAIR",
              2,
              {{d::OrdItem::partdesc, Value("White folding chair")},
               {d::OrdItem::price1, Value(2.0)},
               {d::OrdItem::priceext, Value(4.0)},
               {d::OrdItem::addendum, Value(2)}}},
             {"TABLE",
              1,
              {{d::OrdItem::partdesc, Value("Round table 60in")},
               {d::OrdItem::price1, Value(12.0)},
               {d::OrdItem::priceext, Value(12.0)},
               {d::OrdItem::addendum, Value(3)}}},
             {"CHAIR", 3, {{d::OrdItem::addendum, Value(4)}}},
             {"", 0},
             {"CHAIR", 5, {{d::OrdItem::addendum, Value(5)}}}});
        addOrder(kQuote,
                 {{d::Order::status, Value("QUOTE")}, {d::Order::billco, Value("Quote Co")}},
                 {{"TABLE", 4}});
        addOrder(kPosted,
                 {{d::Order::status, Value("POSTED")}, {d::Order::billco, Value("Posted Co")}},
                 {{"CHAIR", 10}});
        addOrder(kNoLines,
                 {{d::Order::status, Value("PLACED")}, {d::Order::billco, Value("Empty Co")}});
        addOrder(kNoCompany, {{d::Order::billfn, Value("Ann ")}, {d::Order::billln, Value("Lee")}},
                 {{"CHAIR", 1}});
        addOrder(kRepOrder,
                 {{d::Order::salesman, Value("JD")}, {d::Order::billco, Value("Rep Co")}},
                 {{"TABLE", 2}});
        // The type REP and the code JD tie this row to the salesman of the last order, so that its
        // phone and web address can be told from the company's own.
        OpenTable& alt = table(d::AltPricing::kTable);
        alt.appendBlank();
        alt.replace({{d::AltPricing::alttype, Value("REP")},
                     {d::AltPricing::altcode, Value("JD")},
                     {d::AltPricing::altphone, Value("555-777-1000")},
                     {d::AltPricing::altwebinfo, Value("www.jd-events.example")}});
        alt.update();
    }

    // The orders of a batch print: for each out date 06/20, 06/21 and 06/22/2026 one order of
    // each status of kSelectionStatuses, numbered "00002" + date (1..3) + status (1..6), one
    // line each, delivered in KS with 5.00 in charge 1, except: 0000221 has no charge 1,
    // 0000222 is billed to Ann Lee without a company, 0000212 has no delivery state and is
    // billed in KS, 0000213 has none and is billed in MO, the orders of 06/22 go to MO. And
    // 0000241, placed, going out the day after, 06/23.
    static constexpr std::array<const char*, 6> kSelectionStatuses = {
        "PLACED", "POSTED", "PICKED", "CANCELLED", "CANCELLED!", "QUOTE"};
    // Date 2 and status 1 give "0000221". Both parts must be single digits, or the number would
    // grow past seven characters.
    static std::string selectionOrder(int date, int status) {
        return "00002" + std::to_string(date) + std::to_string(status);
    }
    void addSelectionOrders() {
        const auto add = [this](int date, int status, const std::string& statusText) {
            const std::string number = selectionOrder(date, status);
            // A vector, because one entry is changed and two are added below, which an initializer
            // list does not allow. The out date is 19 plus the date number: 1 gives 06/20 and 4
            // gives 06/23.
            std::vector<std::pair<std::string_view, Value>> header = {
                {d::Order::status, Value(statusText)},
                {d::Order::toshipdt, Value(engine::Date::fromYmd(2026, 6, 19 + date))},
                {d::Order::instoredt, Value(engine::Date::fromYmd(2026, 6, 25))},
                {d::Order::billco, Value("Party " + number)},
                {d::Order::billcity, Value("Fennwick")},
                {d::Order::billstate, Value(date == 1 && status == 3 ? "MO" : "KS")},
                {d::Order::shipco, Value("Hall " + number)},
                {d::Order::shipcity, Value("Ashby")},
                {d::Order::shipstate,
                 Value(date == 1 && (status == 2 || status == 3) ? "" : date == 3 ? "MO" : "KS")},
                {d::Order::misc_chrg1, Value(date == 2 && status == 1 ? 0.0 : 5.0)},
                {d::Order::ordtot, Value(100.0 + status)}};
            // Entry 3 is the billing company, counted from 0 in the list above. A field put in
            // ahead of it there would shift the index and blank the wrong one.
            if (date == 2 && status == 2) {
                header[3] = {d::Order::billco, Value("")};
                header.push_back({d::Order::billfn, Value("Ann")});
                header.push_back({d::Order::billln, Value("Lee")});
            }
            OpenTable& order = table(d::Order::kTable);
            // The order is saved with an empty header, since addOrder takes an initializer list
            // and not a vector. The quantity equals the status number, so a line shows which order
            // it came from.
            addOrder(number, {}, {{"CHAIR", double(status)}});
            // Finds the new record by its full number before the header is written, so the fields
            // do not depend on where addOrder left the table.
            order.setOrder("ordernumbr");
            order.seek(Value(number), engine::SeekMode::Exact);
            for (const auto& [field, value] : header) {
                order.replace(field, value);
            }
            order.update();
        };
        for (int date = 1; date <= 3; ++date) {
            for (int status = 1; status <= 6; ++status) {
                // Statuses count from 1 so that they can serve as the last digit of the number,
                // hence the minus 1 for the array.
                add(date, status, kSelectionStatuses[status - 1]);
            }
        }
        add(4, 1, "PLACED");
    }

    // Orders with receivables activity, in the invoice master IvcMas (made and opened here):
    // kInvoiced for account 000200 (invoiced 300.00, paid 100.00, owing 200.00), and
    // kChangedCustomer, whose advance of 50.00 was posted to account 000100 before the order
    // went to account 000300, invoiced there for 500.00 and owing it all.
    static constexpr const char* kInvoiced = "0000301";
    static constexpr const char* kChangedCustomer = "0000302";
    // Makes and opens the invoice master itself, so a test that does not call this has no such
    // table. It is meant to be called once in a test, after SetUp.
    void addInvoicedOrders() {
        data->createTable(d::IvcMas::definition());
        OpenTable& invoices = g->workAreas().use(data, d::IvcMas::kTable, engine::UseMode::Shared,
                                                 engine::Buffering::Row);
        // Payments are stored as negative amounts, while the balance is the total less what was
        // paid: 300.00 and 100.00 give -100.00 paid and 200.00 owing.
        const auto invoice = [&invoices](const char* number, const char* account, double total,
                                         double paid) {
            invoices.appendBlank();
            invoices.replace({{d::IvcMas::invoicenbr, Value(number)},
                              {d::IvcMas::custnumbr, Value(account)},
                              {d::IvcMas::invoicetot, Value(total)},
                              {d::IvcMas::cumpaymnts, Value(-paid)},
                              {d::IvcMas::balance, Value(total - paid)}});
            invoices.update();
        };
        addOrder(kInvoiced,
                 {{d::Order::status, Value("POSTED")},
                  {d::Order::custnumbr, Value("000200")},
                  {d::Order::billco, Value("Birch Events")},
                  {d::Order::ordtot, Value(300.0)}},
                 {{"TABLE", 5, {{d::OrdItem::partdesc, Value("Round table 60in")}}}});
        invoice(kInvoiced, "000200", 300.0, 100.0);
        addOrder(kChangedCustomer,
                 {{d::Order::status, Value("POSTED")},
                  {d::Order::custnumbr, Value("000300")},
                  {d::Order::billco, Value("Cedar Club")},
                  {d::Order::ordtot, Value(500.0)}},
                 {{"CHAIR", 50}});
        // This row ends with a balance of -50.00, a credit on the old account. It shares its
        // invoice number with the next row, so a search by number alone cannot tell the two
        // accounts apart.
        invoice(kChangedCustomer, "000100", 0.0, 50.0);
        invoice(kChangedCustomer, "000300", 500.0, 0.0);
    }

    // PrintitPrep of one order.
    void prepare(const std::string& number) {
        set(d::MiscData::kTable, {{d::MiscData::search7c, Value(number)}});
        PrintitPrep(*g);
    }

    // The line copy in its current order: "line item qty note" per row.
    std::string lineCopy() {
        OpenTable& lines = table(kTmpItmPk);
        std::string out;
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            // Six significant digits with sign and exponent take at most 13 characters, so 16 are
            // enough. The format drops trailing zeros, and a quantity of 2 prints as "2".
            char qty[16];
            std::snprintf(qty, sizeof qty, "%g", lines.number(d::OrdItem::orderqnty));
            out += std::to_string(lines.integer(d::OrdItem::linenumbr)) + " " +
                   std::string(engine::trimRight(lines.text(d::OrdItem::partnumbr))) + " " + qty +
                   " " + std::string(engine::trimRight(lines.text(note1))) + "\n";
        }
        return out;
    }

    zentu::testing::TempFolder m_root; // first in, so that it goes last
    std::filesystem::path pdfFolder;
    // Declared before Globals, which is given the dialogs and must not outlive them.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data;
    std::shared_ptr<engine::Store> temp;
    // Declared ahead of the presenter and the writer, which refer to it; they are destroyed before
    // it.
    std::unique_ptr<platform::Printers> printers;
    std::unique_ptr<RecordingPresenter> presenter;
    std::unique_ptr<report::ReportWriter> writer;
    PrintingServices services;
    std::vector<std::string> rawJobs;
    std::vector<std::string> failures;
};

} // namespace zentu::printing::test
