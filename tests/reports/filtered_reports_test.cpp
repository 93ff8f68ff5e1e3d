/*
 * Runs the filtered order reports FilterRp, FltrInRp and IntInRp against the standard orders and
 * checks what they list, ask and tell. The fixture's openers drive the date dialogs from `dates`
 * and `quit`, which a test sets before each run. A report then writes into `presenter`, and
 * `listed()` reads the rows back through small probe layouts, while `dialogs` keeps a transcript
 * of the messages and notes. Both collect across runs, so tests that run several reports clear
 * them in between or expect the sum. One test removes the probes and reads real PDF text instead.
 */
#include "reports_fixture.h"

#include "reports/filtered_reports.h"

#include "printing/print_copies.h"

#include "data/company.h"
#include "shell/date_dialogs.h"
#include "shell/procedure_registry.h"

#include <array>
#include <cstdio>

namespace zentu::reports::test {
namespace {

namespace fs = std::filesystem;

// The standard orders, the company record with its filters, and the dialogs as stand-ins: the
// date asked is `dates` (start, end), or the dialog is quit.
class FilteredReports : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
        data->createTable(d::CoCtrl::definition());
        OpenTable& company = g->workAreas().use(data, d::CoCtrl::kTable, engine::UseMode::Shared,
                                                engine::Buffering::None, "co_ctrl");
        company.appendBlank();
        set(company, {{d::CoCtrl::itemfilter, Value("partnumbr = \"TENT\"")},
                      {d::CoCtrl::initemfltr, Value("partnumbr = \"CHAIR\"")},
                      {d::CoCtrl::infltrname, Value("Chairs coming back  ")}});
        // Opening the company table changes the selected work area. OrdItem is selected again
        // because the tests later expect to find it selected after a report.
        g->workAreas().select(d::OrdItem::kTable);
        // The opener reads `quit` and `dates` when the report calls it, not when it is set up, so
        // a test can change them between runs.
        openers.getDate = [this] {
            asked += "GetDate\n";
            shell::GetDate dialog(*g, {});
            dialog.open();
            if (quit) {
                dialog.quit();
            } else {
                dialog.setDate(T(dates.first));
                dialog.useThisDate();
            }
        };
        openers.getDates = [this] {
            asked += "GetDates\n";
            shell::GetDates dialog(*g, {});
            if (quit) {
                dialog.quit();
            } else {
                dialog.setStart(T(dates.first));
                dialog.setEnd(T(dates.second));
            }
        };
        // The probes reduce each layout to the values under test. FilterRp prints FilterLs,
        // FltrInRp prints InFilter and IntInRp prints IntInByDesc.
        probe("FilterLs", "ordernumbr + \" \" + trim(partnumbr)");
        // Append mode keeps the layout that probe() has just written. The added field takes the
        // status from the Order table, so each FilterLs row is listed as two lines, such as
        // "0000103 TENT" and "PLACED".
        std::ofstream(probeFolder / "FilterLs.zrl", std::ios::app)
            << "  field 300 0 100 10 status from=Order\n";
        // The quantity is padded to three places, so 10 gives two blanks after the description and
        // 4 gives three.
        probe("InFilter", "ordernumbr + \" \" + trim(partdesc) + \" \" + str(orderqnty, 3)");
        probe("IntInByDesc", "ordernumbr + \" \" + trim(partdesc)");
    }

    // Changes just the given fields of the company record; filters set earlier in the same test
    // stay in force.
    void company(const Fields& fields) { set(table("co_ctrl"), fields); }

    FilteredOpeners openers;
    // Day offsets that T() turns into dates. A report that asks for a single date uses `first`
    // alone.
    std::pair<int, int> dates{0, 0};
    bool quit = false;
    // One line for each date dialog opened. It stays empty when a report stops before asking.
    std::string asked;
};

// Each run changes the starting day. T+4 lies past the latest TENT order, which goes out on T+3,
// so that run lists nothing. 0000112 has two TENT lines but must appear once.
TEST_F(FilteredReports, FilterRpListsEachOrderOnceWhoseKeptLineGoesOutFromTheDate) {
    // TENT lines: 0000103 and 0000113 out T+1, the quote 0000108 out T+3, 0000112 (two lines)
    // out T-1.
    const struct {
        const char* name;
        bool quit;
        int day;
        const char* listed;
    } runs[] = {
        {"from T", false, 0, "0000103 TENT\nPLACED\n0000108 TENT\nQUOTE\n0000113 TENT\nPLACED\n"},
        {"quit: from the workstation date T-1", true, 5,
         "0000103 TENT\nPLACED\n0000108 TENT\nQUOTE\n0000112 TENT\nPICKED\n0000113 TENT\nPLACED\n"},
        {"after every line", false, 4, ""},
    };
    // Set a day before T so that the quit run differs from the run from T: it also brings in
    // 0000112. That run's day 5 must have no effect, since a quit dialog never receives it.
    g->gvWsDate = T(-1);
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        quit = r.quit;
        dates.first = r.day;
        presenter.documents.clear();
        FilterRp(*g, services, openers);
        EXPECT_EQ(listed(), r.listed);
    }
    // The menu bar stays as it is around this run; the caller's selection comes back.
    EXPECT_TRUE(menuBar.empty());
    EXPECT_EQ(g->workAreas().selected(), &table(d::OrdItem::kTable));
    // The work area holding the filtered lines must be closed when the report ends.
    EXPECT_EQ(g->workAreas().find(kFiltered), nullptr);
    std::string notes;
    // The transcript is not cleared between the runs, so it holds the note and its removal three
    // times, even for the run that lists nothing.
    for (int i = 0; i < 3; ++i)
        notes += "note Orders with delivery before the date entered will not be reported. (kept "
                 "shown)\nremove note\n";
    EXPECT_EQ(dialogs.transcript(), notes);
}

// A filter of blanks counts as not set. One that cannot be parsed, names an unknown field or
// carries a second statement is refused with a message. In each case the report ends before the
// date dialog and before its temporary tables are made.
TEST_F(FilteredReports, ABlankOrUnreadableFilterStopsBeforeAnythingIsCopied) {
    const struct {
        std::string_view field;
        const char* filter;
        void (*report)(shell::Globals&, const ReportServices&, const FilteredOpeners&);
        const char* told;
    } cases[] = {
        {d::CoCtrl::itemfilter, "   ", FilterRp, "No filter set for this report."},
        {d::CoCtrl::initemfltr, "", FltrInRp, "No filter set for Returning Items Report."},
        {d::CoCtrl::itemfilter, "colour = \"red\"", FilterRp,
         "The company filter cannot be used: unknown field colour"},
        {d::CoCtrl::initemfltr, "partnumbr = \"TENT\" or (1 = 1", FltrInRp,
         "The company filter cannot be used: "},
        {d::CoCtrl::itemfilter, "partnumbr = \"X\"; delete from OrdItem", FilterRp,
         "The company filter cannot be used: "},
    };
    // Taken before the cases so that the end of the test can show that the "delete from OrdItem"
    // text removed no lines.
    const std::int64_t lines = table(d::OrdItem::kTable).recordCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        company({{c.field, Value(c.filter)}});
        dialogs.clearTranscript();
        c.report(*g, services, openers);
        const std::string told = dialogs.transcript();
        // rfind with position 0 matches at the start only, so this is a "begins with" test. Two
        // cases give just the fixed beginning of the message and leave the parser's own wording
        // open.
        EXPECT_EQ(told.rfind("message \"Filter is set in Company Control File.\" [Ok] " +
                                 std::string(c.told),
                             0),
                  0u)
            << told;
        // One line in the transcript means one message and nothing after it.
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    }
    EXPECT_EQ(asked, "");
    EXPECT_TRUE(presenter.documents.empty());
    EXPECT_FALSE(temp->hasTable(kFiltered));
    EXPECT_FALSE(temp->hasTable(printing::kTmpOrdPk));
    EXPECT_EQ(table(d::OrdItem::kTable).recordCount(), lines);
}

TEST_F(FilteredReports, FltrInRpListsThePassingLinesOfClearedOrdersComingBack) {
    // An unusual index and record are chosen on purpose: the report moves through the orders and
    // must put both back, as checked below.
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("custord");
    orders.go(5);
    // In T to T+4: 0000111 (T), 0000112 (T+1), 0000101 (T+2) cleared; 0000105, 0000113,
    // 0000103 and 0000104 held. CHAIR takes CHAIRS too.
    dates = {0, 4};
    FltrInRp(*g, services, openers);
    EXPECT_EQ(listed(),
              "0000101 CHAIR desc  10\n0000101 CHAIRS desc   4\n0000111 CHAIR desc   1\n");
    EXPECT_EQ(menuBar, (std::vector<std::string>{"save", "restore"}));
    // The three picked lines are still in the temporary table after the report has ended.
    EXPECT_EQ(table(printing::kTmpOrdPk).recordCount(), 3);
    EXPECT_EQ(orders.order(), "custord");
    EXPECT_EQ(orders.recno(), 5);
    EXPECT_EQ(g->workAreas().selected(), &table(d::OrdItem::kTable));

    // When no line passes, a message replaces the document. Its first two numbers count the orders
    // in the range and their items before the filter, the last one the lines that passed. 0000102
    // therefore gives 1 order, 2 items and 0 entries.
    const struct {
        const char* name;
        bool quit;
        std::pair<int, int> range;
        const char* told;
    } counts[] = {
        {"quit", true, {0, 0}, "\"0 return orders with 0 items.\" [Ok] 0 entries for Chairs"},
        // The last order of the in-date order, 0000102 on T+9, with no chair.
        {"to the end of the orders",
         false,
         {5, 30},
         "\"1 return orders with 2 items.\" [Ok] 0 entries for Chairs"},
        {"none coming back",
         false,
         {40, 41},
         "\"0 return orders with 0 items.\" [Ok] 0 entries for Chairs"},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.name);
        quit = c.quit;
        dates = c.range;
        presenter.documents.clear();
        dialogs.clearTranscript();
        FltrInRp(*g, services, openers);
        EXPECT_TRUE(presenter.documents.empty());
        EXPECT_NE(
            dialogs.transcript().find("message " + std::string(c.told) + " coming back -> Ok\n"),
            std::string::npos)
            << dialogs.transcript();
    }
}

// The checks run in the order the report makes them: multi-site switched on, SiteInfo present,
// then an account of another location. Each step of the test removes one obstacle and expects the
// next message.
TEST_F(FilteredReports, IntInRpListsTheOtherLocationsReturnsByDescription) {
    const auto told = [this] {
        dialogs.clearTranscript();
        IntInRp(*g, services, openers);
        return dialogs.transcript();
    };
    EXPECT_EQ(told(), "message \"Zentu programming needed re v3.0.150-1\" [Ok] users shoulder "
                      "never see this message. -> Ok\n");
    g->gvMultiSite = true;
    EXPECT_EQ(told(), "message \"Zentu programming needed re v3.0.150-2\" [Ok] users shoulder "
                      "never see this message. -> Ok\n");
    data->createTable(d::SiteInfo::definition());
    OpenTable& sites = g->workAreas().use(data, d::SiteInfo::kTable);
    // Record 1 has a real account, record 2 zeros and record 3 blanks. None of them counts as
    // another location, so the report still refuses.
    for (const char* account : {"000777", "000000", "      "}) {
        sites.appendBlank();
        set(sites, {{d::SiteInfo::ourn4them, Value(account)}});
    }
    // This location's own account in record 1 does not count.
    EXPECT_EQ(told(), "message \"Call the support line for help.\" [Ok] SiteInfo file does not "
                      "contain any other location account numbers. -> Ok\n");
    EXPECT_EQ(asked, "");
    sites.go(3);
    set(sites, {{d::SiteInfo::ourn4them, Value("000777")}});

    const Fields other{{d::Order::custnumbr, Value("000777")}};
    // TENT is entered before CHAIR, yet CHAIR must be listed first because the rows go by
    // description. The marked lines with "<<<" or "***" and the line with a blank description must
    // be left out.
    order("0000120", "PLACED", true, -1, 1,
          {{"TENT", 1},
           {"X", 0, {{d::OrdItem::partdesc, Value("<<< Setup >>>")}}},
           {"X", 0, {{d::OrdItem::partdesc, Value("Bring *** ladders")}}},
           {"", 0, {{d::OrdItem::partdesc, Value("")}}},
           {"CHAIR", 20}},
          other);
    order("0000121", "PLACED", false, -1, 1, {{"LINEN", 4}}, other); // held
    order("0000122", "PLACED", true, -1, 5, {{"TABLE", 2}}, other);  // after the range
    dates = {0, 2};
    EXPECT_EQ(told(), "note Orders with IN dates outside range will not be reported. (kept "
                      "shown)\nremove note\n");
    EXPECT_EQ(listed(), "0000120 CHAIR desc\n0000120 TENT desc\n");
    // The phrase shows the dates asked for, T to T+2, and not the dates of the orders found.
    EXPECT_EQ(g->gvRptPhrase1, "due to return 06/15/2026 - 06/17/2026");

    quit = true;
    EXPECT_NE(told().find("message \"0 return orders with 0 items.\" [Ok] 0 entries for Chairs "
                          "coming back -> Ok"),
              std::string::npos);
}

// Prints with the shipped layouts instead of the probes, so a field or total missing from a layout
// shows up here.
TEST_F(FilteredReports, TheShippedLayoutsPrintTheOrdersAndLines) {
    removeProbeLayouts();
    // Turns the single waiting document into a PDF, returns its text and empties the presenter so
    // that the next report can be counted from zero.
    const auto pdfText = [this] {
        EXPECT_EQ(presenter.documents.size(), 1u);
        const report::Document& document = presenter.documents.back();
        const fs::path pdf = probeFolder.parent_path() / (document.name + ".pdf");
        report::writePdf(document, pdf);
        std::string text;
        if (FILE* pipe = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
            std::array<char, 4096> chunk{};
            // fread gives 0 at the end of the output, which ends the loop. The length is passed on
            // because the chunk has no terminating zero.
            while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
                text.append(chunk.data(), n);
            // pclose returns the exit status of the command, so a missing or failing pdftotext is
            // reported here.
            EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
        }
        presenter.documents.clear();
        return text;
    };
    // Looks for the parts in order, each from where the last match began. A part that is not found
    // leaves the position alone, so the later ones are still checked.
    const auto expectIn = [](const std::string& text, const std::vector<const char*>& parts) {
        std::size_t at = 0;
        for (const char* part : parts) {
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
            if (found != std::string::npos)
                at = found;
        }
    };
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("ordernumbr");
    // seek works on the active index, hence setOrder first. A failed seek must end the test, or
    // the values would go into the wrong record.
    ASSERT_TRUE(orders.seek(Value("0000101"), engine::SeekMode::Exact));
    set(orders, {{d::Order::billco, Value("Maple Hall")},
                 {d::Order::ordtot, Value(310.0)},
                 {d::Order::custnumbr, Value("000777")}});
    ASSERT_TRUE(orders.seek(Value("0000103"), engine::SeekMode::Exact));
    set(orders, {{d::Order::billco, Value("Birch Lodge")}});

    FilterRp(*g, services, openers);
    // The 3 is the number of orders from T on: 0000103, 0000108 and 0000113.
    expectIn(pdfText(), {"ORDERS WITH ITEMS SELECTED BY FILTER", "0000103", "PLACED", "06/16/2026",
                         "Birch Lodge", "TENT", "0000108", "QUOTE", "Orders", "3"});
    dates = {0, 4};
    FltrInRp(*g, services, openers);
    // Three lines with a total quantity of 10 + 4 + 1 = 15.
    expectIn(pdfText(), {"SELECTED RETURNING ITEMS", "06/15/2026", "06/19/2026", "0000101",
                         "06/17/2026", "Maple Hall", "10", "CHAIR desc", "4", "CHAIRS desc",
                         "0000111", "CHAIR desc", "Lines", "3", "15"});
    g->gvMultiSite = true;
    data->createTable(d::SiteInfo::definition());
    OpenTable& sites = g->workAreas().use(data, d::SiteInfo::kTable);
    // The other location's account goes into record 2, since record 1 is this location's own.
    for (const char* account : {"      ", "000777"}) {
        sites.appendBlank();
        set(sites, {{d::SiteInfo::ourn4them, Value(account)}});
    }
    IntInRp(*g, services, openers);
    // Four lines are counted, but the quantities make 10 + 4 + 50 = 64: the setup line is listed
    // and adds nothing to the total.
    expectIn(pdfText(), {"RETURNING ITEMS FROM OTHER LOCATIONS",
                         "due to return 06/15/2026 - 06/19/2026", "CHAIR desc", "0000101", "000777",
                         "Maple Hall", "06/17/26", "10", "Coming back", "10", "CHAIRS desc", "4",
                         "NAPKIN desc", "50", "Setup on the lawn", "Lines", "4", "64"});
}

// With both filters empty and multi-site off, each procedure stops at its first message. That
// gives three transcript lines and shows that the names reach the reports without any data being
// printed.
TEST_F(FilteredReports, TheProceduresAreRegisteredByTheirMenuNames) {
    shell::ProcedureRegistry procedures;
    addFilteredReportProcedures(procedures, *g, services, openers);
    company({{d::CoCtrl::itemfilter, Value("")}, {d::CoCtrl::initemfltr, Value("")}});
    for (const char* name : {"FilterRp", "FltrInRp", "IntInRp"})
        EXPECT_TRUE(procedures.run(name)) << name;
    EXPECT_EQ(dialogs.lines().size(), 3u) << dialogs.transcript();
}

} // namespace
} // namespace zentu::reports::test
