// The bookings by rep and associate, the sales by rep and store, and the rankings of customers
// in their categories and caterers, over a small posted installation read through probe
// layouts, and the shipped layouts as PDF read back.
#include "rankings_fixture.h"

#include "shell/procedure_registry.h"

#include <array>
#include <cstdio>

namespace zentu::reports::test {
namespace {

using platform::Answer;
namespace fs = std::filesystem;

// --- Pure rules ---------------------------------------------------------------------------------

TEST(BookedStatus, ByTheInDateAndWhetherPosted) {
    // The date is handed to bookedStatus, so these cases don't depend on any clock. inDay counts
    // days from it.
    const Date today = Date::fromYmd(2026, 6, 15);
    struct Case {
        const char* name;
        int inDay;
        const char* status;
        BookedStatus expected;
    };
    // An in date after today gives OPEN whatever the status says. From today backwards, POSTED
    // stays POSTED and the other statuses tried become LOST, so an order due in today already
    // counts as past. The first half of the result is a sort key: blank, 1, 2 puts OPEN before
    // POSTED before LOST, the order the booking rows further down rely on.
    const Case cases[] = {
        {"in tomorrow, already posted", 1, "POSTED", {"", "OPEN"}},
        {"in tomorrow, a quote", 1, "QUOTE", {"", "OPEN"}},
        {"in today, posted", 0, "POSTED", {"1", "POSTED"}},
        {"in today, returned not posted", 0, "IN", {"2", "LOST"}},
        {"in yesterday, a quote", -1, "QUOTE", {"2", "LOST"}},
        {"in yesterday, cancelled", -1, "CANCELLED!", {"2", "LOST"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bookedStatus(today.addDays(c.inDay), c.status, today), c.expected);
    }
}

TEST(BookedStatus, AssociatesAreFoundByContainment) {
    struct Case {
        const char* placer;
        const char* list;
        bool taken;
    };
    // The list is cut at the commas without trimming, and an item takes a placer whose name
    // contains it, case ignored. "BOB, AL" gives "BOB" and " AL": ALAN holds neither, while AL BOB
    // holds the first. A wholly empty list takes everybody, unlike an empty item between two
    // commas.
    const Case cases[] = {
        {"SALLY", "AL", true},       {"Alan", "al", true},       {"BOB", "AL", false},
        {"BOB", "", true},           {"ALAN", "BOB, AL", false}, // the blank after the comma counts
        {"AL BOB", "BOB, AL", true}, {"BOB", "X,,Y", false},     // an empty item takes nobody
        {"BOB", "X,BO", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placer) + " in '" + c.list + "'");
        EXPECT_EQ(placedByListed(c.placer, c.list), c.taken);
    }
}

// Puts block, rank, group and name on one line per entry, so a single string comparison checks the
// order and both numberings together. An entry without a group shows as two blanks before its
// name.
std::string walked(const std::vector<RankEntry>& entries) {
    std::string out;
    for (const RankEntry& e : entries) {
        out += std::to_string(e.block) + " " + std::to_string(e.rank) + " " + e.groupName + " " +
               e.name + "\n";
    }
    return out;
}

TEST(RankingWalk, BySalesEveryTieListedByNameANegativeTotalLast) {
    // The third value is the group's total, repeated on each of its entries: RES has 100 + 100 +
    // 150 - 50 = 300. The entries are given out of order on purpose, Zeta before Alpha, so that a
    // walk which merely kept the input order would fail.
    const std::vector<RankEntry> entries = {
        {"RES", "RES", 300, "000001", "Zeta", 100},
        {"RES", "RES", 300, "000002", "Alpha", 100}, // a tie of Zeta's total
        {"RES", "RES", 300, "000003", "Mid", 150},
        {"RES", "RES", 300, "000004", "Refund", -50},
        {"CORP", "CORP", 900, "000005", "Big", 900},
        {"", "", 10, "000006", "Nobody", 10},
        {"CORP", "CORP", 900, "000007", "Alpha", 0},
    };
    // Groups come by falling total, then customers by falling total within the group, equal totals
    // by name. The block counts groups, while the rank runs on across them: CORP takes 1 and 2, so
    // RES starts at 3 with Mid.
    EXPECT_EQ(walked(rankingWalk(entries, true)), "1 1 CORP Big\n"
                                                  "1 2 CORP Alpha\n"
                                                  "2 3 RES Mid\n"
                                                  "2 4 RES Alpha\n"
                                                  "2 5 RES Zeta\n"
                                                  "2 6 RES Refund\n"
                                                  "3 7  Nobody\n");
    // With false the totals play no part: groups and customers come alphabetically, the blank
    // group first because an empty text sorts before any code. Block and rank are then numbered
    // along that order.
    EXPECT_EQ(walked(rankingWalk(entries, false)), "1 1  Nobody\n"
                                                   "2 2 CORP Alpha\n"
                                                   "2 3 CORP Big\n"
                                                   "3 4 RES Alpha\n"
                                                   "3 5 RES Mid\n"
                                                   "3 6 RES Refund\n"
                                                   "3 7 RES Zeta\n");
}

// --- The runs over a small installation ---------------------------------------------------------

TEST_F(Rankings, RepBookingsMarkEachOrderByTheComputersDateInRepStatusAndDateOrder) {
    // The business date lags the computer's: the status follows the computer's.
    g->gvWsDate = T(-30);
    // The two numbers after the status are the placed and the in date as days from T. The optional
    // last one is the out date.
    booked("0000201", "AB", "SALLY", "POSTED", -3, 1);     // in tomorrow: OPEN though posted
    booked("0000202", "AB", "SALLY", "POSTED", -4, 0);     // POSTED
    booked("0000203", "AB", "ALAN", "IN", -5, -1);         // LOST
    booked("0000204", "CD", "BOB", "QUOTE", -2, -1);       // LOST
    booked("0000205", "B", "BOB", "PLACED", -2, 3);        // B is not AB
    booked("0000206", "", "BOB", "PLACED", -2, 3);         // no rep
    booked("0000207", "AB", "SALLY", "CANCELLED", -9, 3);  // placed before the range
    booked("0000208", "AB", "SALLY", "POSTED", -4, 0, -6); // an earlier out date, same keys
    setRange(T(-7), T());
    // Blanks around the items and their case don't matter for reps, so " cd " finds CD, but a code
    // must match whole: rep B is left out though "AB" contains it. The associate list is looser,
    // as it goes by containment.
    g->gvRepList = "  AB, cd ";
    EXPECT_TRUE(runRepBookings(*g, services, false, false));
    EXPECT_EQ(g->gvRepList, "AB, cd") << "the list is kept trimmed";
    // Within rep AB the status key decides first, then the placed date, then the out date. 0000208
    // and 0000202 share rep, status and placed date, so the earlier out date puts 0000208 ahead
    // although it was added last.
    EXPECT_EQ(rows(), "rep AB 0000201 OPEN\n"
                      "rep AB 0000208 POSTED 1\n"
                      "rep AB 0000202 POSTED 1\n"
                      "rep AB 0000203 LOST 2\n"
                      "rep CD 0000204 LOST 2\n");
    EXPECT_EQ(presenter.documents.back().name, "RepBooked");

    g->gvRepList = "";
    // The first flag chooses placers instead of reps, the second the detail print instead of the
    // summary. An empty list takes every rep, the blank one included, which sorts first. The date
    // range still holds, so 0000207 stays out.
    EXPECT_TRUE(runRepBookings(*g, services, false, true));
    EXPECT_EQ(rows(), "rep  0000206 OPEN\n"
                      "rep AB 0000201 OPEN\n"
                      "rep AB 0000208 POSTED 1\n"
                      "rep AB 0000202 POSTED 1\n"
                      "rep AB 0000203 LOST 2\n"
                      "rep B 0000205 OPEN\n"
                      "rep CD 0000204 LOST 2\n");
    EXPECT_EQ(selected(), "ORDER");
    EXPECT_EQ(g->workAreas().find("RepBooked"), nullptr) << "the extract is closed";
}

TEST_F(Rankings, AssociateBookingsByPlacerAndNoOrdersFound) {
    booked("0000201", "AB", "SALLY", "POSTED", -3, 1);
    booked("0000202", "AB", "ALAN", "PLACED", -1, 2);
    booked("0000203", "CD", "BOB", "PLACED", -2, 2);
    setRange(T(-7), T());
    // AL is contained in both ALAN and SALLY but not in BOB. The rows come by placer, so ALAN's
    // order precedes SALLY's lower number.
    g->gvRepList = "AL";
    EXPECT_TRUE(runRepBookings(*g, services, true, false));
    EXPECT_EQ(rows(), "sa ALAN 0000202 OPEN\nsa SALLY 0000201 OPEN\n");

    // The same run through its form: no placer contains ZED, so print tells the user and answers
    // Stay. The form remains open for another list to be tried.
    SalesReportForm form(*g, services, SalesForm::SABooked);
    form.open();
    form.setList("ZED");
    EXPECT_EQ(form.print(), FormStep::Stay);
    EXPECT_EQ(dialogs.transcript(), "message \"Notice\" [Ok] No orders found. -> Ok\n");
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(selected(), "ORDER");
}

TEST_F(Rankings, RepAndStoreSalesTakeTheListedCodesOnly) {
    ivc("0000301", "000101", "Maple Hall", 0, 100,
        {{d::IvcRecap::salesman, Value("AB")}, {d::IvcRecap::storecd, Value("N1")}});
    payment("0000301", "000101", 0, 100,
            {{d::IvcRecap::salesman, Value("AB")}, {d::IvcRecap::storecd, Value("N1")}});
    ivc("0000302", "000102", "Brook", 0, 50,
        {{d::IvcRecap::salesman, Value("B")}, {d::IvcRecap::storecd, Value("1")}});
    ivc("0000303", "000103", "Ann", 1, 30, {{d::IvcRecap::salesman, Value("CD")}});
    ivc("0000304", "000104", "Old", -1, 70,
        {{d::IvcRecap::salesman, Value("AB")}, {d::IvcRecap::storecd, Value("N1")}});
    // Both ends of the range belong to it: 0000303 on T+1 is taken, 0000304 on T-1 is not.
    setRange(T(), T(1));
    g->gvRepList = "AB,CD";
    runRepSales(*g, services, false);
    // A payment appears as a row of its own under its invoice's number with sales of 0.00, so it
    // doesn't raise the rep's sales. B's invoice is missing because codes are compared whole.
    EXPECT_EQ(rows(), "SRSales AB|N1 0000301   100.00\n"
                      "SRSales AB|N1 0000301     0.00\n"
                      "SRSales CD| 0000303    30.00\n");
    g->gvRepList = "";
    runRepSales(*g, services, true);
    EXPECT_EQ(rows(), "RepDtl AB|N1 0000301   100.00\n"
                      "RepDtl AB|N1 0000301     0.00\n"
                      "RepDtl B|1 0000302    50.00\n"
                      "RepDtl CD| 0000303    30.00\n")
        << "every rep, B too, and nothing before the range";

    // Store 1 tests whole codes again, since "1" is contained in "N1".
    g->gvStoreList = "N1";
    runStoreSales(*g, services, false);
    EXPECT_EQ(rows(), "StoreSales AB|N1 0000301   100.00\n") << "payments and store 1 left out";
    g->gvStoreList = "";
    runStoreSales(*g, services, true);
    // The rows now come by store: blank, then 1, then N1. That is the reverse of the rep order
    // above, so a run still sorted by rep would fail here.
    EXPECT_EQ(rows(), "StoreSales CD| 0000303    30.00\n"
                      "StoreSales B|1 0000302    50.00\n"
                      "StoreSales AB|N1 0000301   100.00\n");
    EXPECT_EQ(selected(), "ORDER");
}

TEST_F(Rankings, CategorySalesCountEachInvoiceOnceAndKeepCustomersApart) {
    postedSales();
    setRange(T(), T(2));
    // The three flags are, in order: leave catered invoices out, print a summary, and rank by
    // sales instead of by name.
    EXPECT_TRUE(runCustomerCategorySales(*g, services, {false, false, true}));
    // The group totals add up to the company total on the first closing line: 290 + 120 + 40 =
    // 450. The second closing line is the catered total left out, here 0. The two Maple Halls keep
    // separate ranks because customers are told apart by number, not name.
    EXPECT_EQ(rows(), "1 CORP   290.00: 1 000102 Maple Hall   170.00\n"
                      "1 CORP   290.00: 2 000101 Maple Hall   120.00\n"
                      "2 PRIVATE   120.00: 3 000103    140.00\n"
                      "2 PRIVATE   120.00: 4 000104    -20.00\n"
                      "3     40.00: 5 000999 Gone Ltd    40.00\n"
                      "450\n0\n06/15/2026\n");
    EXPECT_EQ(g->gvCateredTot, 0);

    // Catered invoices left out, their total kept apart; by name within the categories.
    EXPECT_TRUE(runCustomerCategorySales(*g, services, {true, false, false}));
    // Against the first run, 000102 loses 90 (170 to 80) and 000103 loses 60 (140 to 80). That is
    // the 150 kept apart, and 300 + 150 gives the 450 of before.
    EXPECT_EQ(rows(), "1     40.00: 1 000999 Gone Ltd    40.00\n"
                      "2 CORP   200.00: 2 000101 Maple Hall   120.00\n"
                      "2 CORP   200.00: 3 000102 Maple Hall    80.00\n"
                      "3 PRIVATE    60.00: 4 000103     80.00\n"
                      "3 PRIVATE    60.00: 5 000104    -20.00\n"
                      "300\n150\n06/15/2026\n");
    EXPECT_EQ(g->gvCateredTot, 150);
    EXPECT_EQ(selected(), "ORDER");
    EXPECT_EQ(table(d::AcctInfo::kTable).order(), "cbco");
    for (const char* closed : {"IvcMsSS", "CoCUSDat", "CoCatDat"})
        EXPECT_EQ(g->workAreas().find(closed), nullptr) << closed;
}

TEST_F(Rankings, CaterersRankTheirCateredCustomersAgainstTheWholeCompany) {
    postedSales();
    // Both additions count towards the company total, 450 + 30 + 10 = 490. The padded caterer
    // number of zero means no caterer, so the second invoice gets no row in spite of the name
    // None.
    ivc("0000410", "000101", "Maple Hall", 1, 30, caterer("000022", "Bistro"));
    ivc("0000411", "000104", "", 1, 10, caterer("     0", "None"));
    setRange(T(), T(2));
    EXPECT_TRUE(runCaterersSales(*g, services, {false, false, true}));
    EXPECT_EQ(rows(), "1 Fine Foods    90.00: 1 000102 Maple Hall    90.00\n"
                      "2 Fine Foods    60.00: 2 000103     60.00\n"
                      "3 Bistro    30.00: 3 000101 Maple Hall    30.00\n"
                      "490\n")
        << "two caterers of one name stay apart; the company total holds every invoice";
}

TEST_F(Rankings, RankingWithNothingInTheRangeSaysSoAndStays) {
    // A payment inside the range is not a sale, so the ranking finds nothing although a record
    // exists for the period.
    payment("0000401", "000101", 0, 120);
    setRange(T(), T(2));
    SalesReportForm form(*g, services, SalesForm::CusTypFm);
    form.open();
    EXPECT_EQ(form.dates().start(), T()) << "the stored range, not the workstation date";
    EXPECT_EQ(form.print(), FormStep::Stay);
    EXPECT_EQ(dialogs.transcript(), "message \"Note\" [Ok] No entries to report. -> Ok\n");
    EXPECT_EQ(listed(), "(no report)\n");
    EXPECT_EQ(g->workAreas().find("IvcMsSS"), nullptr);
}

TEST_F(Rankings, FormsOpenOnTheirDatesRefuseAWrongRangeAndCloseOnAnAbandonedCalendar) {
    setRange(T(-3), T(-2));
    // The workstation date and the stored range differ, so the start date a form opens on tells
    // which of the two it was taken from.
    g->gvWsDate = T(4);
    struct Case {
        SalesForm form;
        Date opensOn;
    };
    const Case cases[] = {{SalesForm::RepBooked, T(4)}, {SalesForm::SABooked, T(4)},
                          {SalesForm::SRFrm, T(4)},     {SalesForm::StoreRpt, T(4)},
                          {SalesForm::CusTypFm, T(-3)}, {SalesForm::CatererFm, T(-3)}};
    for (const Case& c : cases) {
        // Set afresh for every form, so that no case depends on dates left behind by the form
        // before it.
        setRange(T(-3), T(-2));
        SalesReportForm form(*g, services, c.form);
        SCOPED_TRACE(form.text().name);
        form.open();
        EXPECT_EQ(form.dates().start(), c.opensOn);
        // The start lies one day after the end. The form must send the user back to the start date
        // and print nothing, which the empty report list after the loop confirms.
        form.dates().setStart(T(9));
        form.dates().setEnd(T(8));
        EXPECT_EQ(form.print(), FormStep::FocusStart);
        EXPECT_FALSE(form.closed());
        // One answer serves two calendar calls. The first takes T(1) and moves on to the end date;
        // the second finds the queue empty and gets an empty date, which counts as abandoning the
        // calendar and closes the form.
        calendarAnswers = {T(1)};
        EXPECT_EQ(form.calendar(DateField::Start), FormStep::FocusEnd);
        EXPECT_EQ(form.dates().start(), T(1));
        EXPECT_EQ(form.calendar(DateField::End), FormStep::Close);
        EXPECT_TRUE(form.closed());
    }
    EXPECT_EQ(listed(), "(no report)\n");
}

TEST_F(Rankings, TheStoreFormBindsTheStoreListAndTheOthersTheRepList) {
    g->gvRepList = "AB";
    g->gvStoreList = "N1";
    SalesReportForm store(*g, services, SalesForm::StoreRpt);
    SalesReportForm reps(*g, services, SalesForm::RepBooked);
    EXPECT_EQ(store.list(), "N1");
    EXPECT_EQ(reps.list(), "AB");
    // The list is written straight through to the global it is bound to, without waiting for
    // print. The store list must stay untouched.
    reps.setList("CD");
    EXPECT_EQ(g->gvRepList, "CD");
    EXPECT_EQ(g->gvStoreList, "N1");
}

TEST_F(Rankings, EachLauncherOpensItsForm) {
    shell::ProcedureRegistry procedures;
    std::vector<std::string> opened;
    addRankingProcedures(procedures,
                         [&](SalesForm form) { opened.emplace_back(salesFormText(form).name); });
    // Three launchers are named differently from their forms: SRRpt opens SRFrm, CusTypRp opens
    // CusTypFm and CatererRp opens CatererFm. The opened names are compared as a sequence, so this
    // list and the expected one must keep the same order.
    for (const char* name : {"RepBooked", "SABooked", "SRRpt", "StoreRpt", "CusTypRp", "CatererRp"})
        procedures.run(name);
    EXPECT_EQ(opened, (std::vector<std::string>{"RepBooked", "SABooked", "SRFrm", "StoreRpt",
                                                "CusTypFm", "CatererFm"}));
}

// --- The shipped layouts, as PDF read back ------------------------------------------------------

class RankingLayouts : public Rankings {
protected:
    void SetUp() override {
        // The base set-up has to run first because it writes the probe layouts. Once they are
        // deleted, the writer finds the shipped ones further along its path.
        Rankings::SetUp();
        removeProbeLayouts();
    }
    // Writes the last presented document as PDF and returns its text as pdftotext reads it, so the
    // checks see what was really printed.
    std::string pdfText() {
        EXPECT_FALSE(presenter.documents.empty());
        // EXPECT_FALSE records the failure but doesn't leave the method, so this return keeps
        // back() from being called on an empty vector.
        if (presenter.documents.empty())
            return {};
        const report::Document& document = presenter.documents.back();
        // The PDF goes beside the probe folder, not into it, since SetUp has removed that folder.
        const fs::path pdf = probeFolder.parent_path() / (document.name + ".pdf");
        report::writePdf(document, pdf);
        // The -layout option keeps the columns of a printed line together, and the final dash
        // sends the text to standard output, where the pipe picks it up.
        const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> chunk{};
            // fread returns the number of bytes read and 0 at the end. The chunk has no
            // terminating zero, so exactly n bytes are appended.
            while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
                text.append(chunk.data(), n);
            EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
        }
        return text;
    }
    // Looks for the parts from the top down, each search starting from the last part found. A
    // missing part is reported and leaves the position alone, so the rest are still checked.
    void expectIn(const std::string& text, std::initializer_list<const char*> parts) {
        std::size_t at = 0;
        for (const char* part : parts) {
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
            if (found != std::string::npos)
                at = found;
        }
    }
};

TEST_F(RankingLayouts, RankingsPrintRankNameGroupTotalsAndThePeriod) {
    postedSales();
    setRange(T(), T(2));
    // Catered invoices are out and the order is by sales, so 000101 with 120 comes before 000102,
    // whose 170 has shrunk to 80.
    runCustomerCategorySales(*g, services, {true, false, true});
    expectIn(pdfText(), {"CUSTOMER CATEGORY SALES",
                         "06/15/2026",
                         "06/17/2026",
                         "Category",
                         "CORP",
                         "1",
                         "000101",
                         "Maple Hall",
                         "120.00",
                         "2",
                         "000102",
                         "80.00",
                         "CORP total",
                         "200.00",
                         "PRIVATE",
                         "PRIVATE total",
                         "60.00",
                         "Gone Ltd",
                         "Company total",
                         "300.00",
                         "Catered events left out",
                         "150.00"});
    // A summary in name order: both caterers are called Fine Foods, and the one with 60 comes
    // before the one with 90, which a ranking by sales would reverse.
    runCaterersSales(*g, services, {false, true, false});
    const std::string caterers = pdfText();
    expectIn(caterers,
             {"CATERERS' SALES", "06/15/2026", "Caterer", "Fine Foods", "Fine Foods total", "60.00",
              "Fine Foods", "Fine Foods total", "90.00", "Company total", "450.00"});
    EXPECT_EQ(caterers.find("000102"), std::string::npos) << "a summary prints no customer";
}

TEST_F(RankingLayouts, BookingsAndSalesTotalByRepStatusAndStore) {
    booked("0000201", "AB", "SALLY", "POSTED", -3, 1);
    booked("0000202", "AB", "SALLY", "POSTED", -4, 0);
    booked("0000203", "CD", "ALAN", "IN", -5, -1);
    for (const char* number : {"0000201", "0000202", "0000203"}) {
        OpenTable& orders = table(d::Order::kTable);
        // The order by number must be set before the seek, which searches by the table's current
        // order. With 100 on each order the totals mirror the counts: 2 orders and 200 for AB, 3
        // and 300 for the period.
        orders.setOrder("ordernumbr");
        orders.seek(Value(number));
        set(orders, {{d::Order::ordtot, Value(100)}, {d::Order::billco, Value("Maple Hall")}});
    }
    setRange(T(-7), T());
    runRepBookings(*g, services, false, true);
    expectIn(pdfText(), {"SALES REP BOOKINGS",
                         "06/08/2026",
                         "06/15/2026",
                         "Rep",
                         "AB",
                         "0000201",
                         "AB OPEN",
                         "Orders",
                         "1",
                         "100.00",
                         "AB POSTED",
                         "AB",
                         "Total",
                         "2",
                         "200.00",
                         "CD",
                         "0000203",
                         "CD LOST",
                         "Total for the period",
                         "3",
                         "300.00"});
    // The same three orders grouped by placer: SALLY has one open and one posted, 200 together,
    // and ALAN the lost one.
    runRepBookings(*g, services, true, false);
    const std::string associates = pdfText();
    expectIn(associates, {"SALES ASSOCIATE BOOKINGS", "ALAN LOST", "100.00", "SALLY OPEN",
                          "SALLY POSTED", "SALLY", "200.00", "Total for the period", "300.00"});
    EXPECT_EQ(associates.find("0000201"), std::string::npos) << "a summary prints no order";

    ivc("0000301", "000101", "Maple Hall", 0, 100,
        {{d::IvcRecap::salesman, Value("AB")}, {d::IvcRecap::storecd, Value("N1")}});
    payment("0000301", "000101", 0, 40,
            {{d::IvcRecap::salesman, Value("AB")}, {d::IvcRecap::storecd, Value("N1")}});
    ivc("0000302", "000102", "Brook", 0, 50,
        {{d::IvcRecap::salesman, Value("CD")}, {d::IvcRecap::storecd, Value("S2")}});
    // A range of a single day, its start equal to its end, is valid.
    setRange(T(), T());
    runRepSales(*g, services, false);
    // The payment prints as -40.00 in a total of its own and is not taken off the sales, which
    // stay at 100 + 50 = 150 for the period.
    expectIn(pdfText(), {"SALES BY SALES REP", "Total for rep AB", "100.00", "-40.00",
                         "Total for rep CD", "50.00", "Total for the period", "150.00", "-40.00"});
    runRepSales(*g, services, true);
    expectIn(pdfText(), {"SALES BY SALES REP - DETAIL", "AB", "0000301", "Maple Hall", "100.00",
                         "Total for rep AB", "CD", "0000302", "Brook", "Total for the period"});
    runStoreSales(*g, services, true);
    expectIn(pdfText(),
             {"SALES BY STORE", "N1", "0000301", "Total for store N1", "100.00", "S2", "0000302",
              "Total for store S2", "50.00", "Total for the period", "150.00"});
}

} // namespace
} // namespace zentu::reports::test
