/*
 * Tests the cash, refund, invoice history and tax billing reports at three depths: the row filters
 * and the layout choice as plain functions, the forms as a user drives them, and the printed PDF
 * read back as text. Form tests seed rows through the fixture, queue dialog answers before the
 * call that will ask, then compare the listing, the transcript and the selection left behind. T()
 * is the fixture's today, 06/15/2026, and T(n) lies n days after it. The layout tests skip the
 * forms: they store a range or pass the dates, call the run functions and look for totals in
 * printed order.
 */
#include "money_fixture.h"

#include "shell/procedure_registry.h"

#include <array>
#include <cstdio>

namespace zentu::reports::test {
namespace {

using platform::Answer;
using shell::SpinArrow;
using shell::SpinUnit;
namespace fs = std::filesystem;

// --- The filters ------------------------------------------------------------------------------

TEST(CashFilter, EachRowGoesToCashOrRefundsOrNeither) {
    // The range runs from June 15 to June 16 with both ends included: the row on the 16th is
    // taken, those on the 14th and the 17th are not.
    const Date day = Date::fromYmd(2026, 6, 15);
    struct Case {
        const char* name;
        CashRow row;
        bool cash;
        bool refunds;
    };
    // A row moves to the refunds report when its amount is negative and its pay type is a check;
    // Check, CHECK and CHECKS all match. So -10 by CC stays with cash, and so does +10 by CHECK.
    // Invoice 0000000, a blank invoice and a zero amount belong to neither report.
    const Case cases[] = {
        {"opening row", {day, "0000000", 200, "CASH"}, false, false},
        {"zero payment", {day, "0000101", 0, "CASH"}, false, false},
        {"cash payment", {day, "0000101", 10, "CASH"}, true, false},
        {"check payment", {day, "0000101", 10, "CHECK"}, true, false},
        {"cash refund", {day, "0000101", -10, "CASH"}, true, false},
        {"card refund", {day, "0000101", -10, "CC"}, true, false},
        {"Check refund", {day, "0000101", -10, "Check"}, false, true},
        {"CHECKS refund", {day, "0000101", -10, "CHECKS"}, false, true},
        {"blank invoice", {day, "       ", 10, "CASH"}, false, false},
        {"day before", {day.addDays(-1), "0000101", 10, "CASH"}, false, false},
        {"day after", {day.addDays(2), "0000101", -10, "CHECK"}, false, false},
        {"end day", {day.addDays(1), "0000101", -10, "CHECK"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inCashReport(c.row, day, day.addDays(1)), c.cash);
        EXPECT_EQ(inRefundsReport(c.row, day, day.addDays(1)), c.refunds);
    }
}

TEST(CashFilter, WorkstationDefault) {
    // A length of 3 cuts the name to WS1. A length of 10 reaches into the trailing blanks, which
    // must still be trimmed off, and no length at all keeps the whole trimmed name. The flag in
    // the last call wins over the length.
    EXPECT_EQ(cashWorkstationDefault("WS1FRONT  ", 3, false), "WS1");
    EXPECT_EQ(cashWorkstationDefault("WS1FRONT  ", std::nullopt, false), "WS1FRONT");
    EXPECT_EQ(cashWorkstationDefault("WS1FRONT  ", 10, false), "WS1FRONT");
    EXPECT_EQ(cashWorkstationDefault("WS1FRONT", 3, true), "*");
}

TEST(InvoiceHistoryChoice, NineLayoutsByTheSettingsAndTheTwoAnswers) {
    struct Case {
        bool dscntTotal, rental;
        std::optional<bool> discounts;
        bool withoutChrg2;
        std::optional<bool> superSummary;
        const char* layout;
    };
    // The discount question needs both dscntTotal and rental, and the super summary question needs
    // a Yes to the first one. In this table nullopt means the question must not come at all, not
    // that it was left open. The flag withoutChrg2 is the reverse of the company's usechrg2
    // setting.
    const Case cases[] = {
        {true, true, true, true, true, "IvcHisSS"},
        {true, true, true, true, false, "IvcrrsOG"},
        {true, true, true, false, true, "IvcHSS2"},
        {true, true, true, false, false, "IvcrrsWG"},
        {true, true, false, true, std::nullopt, "IvcrrsOD"},
        {true, true, false, false, std::nullopt, "IvcrrsWD"},
        {true, false, std::nullopt, true, std::nullopt, "IvcHisOD"},
        {false, true, std::nullopt, false, std::nullopt, "Ivcrrs"},
        {false, false, std::nullopt, true, std::nullopt, "IvcRecap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // The steps below cannot be reordered: asksSuperSummary looks at the discount answer, and
        // ivcHisLayout at both answers, so each one is stored before the next function is called.
        IvcHisChoice choice{c.dscntTotal, c.rental, c.withoutChrg2, {}, {}};
        EXPECT_EQ(asksDiscounts(choice), c.discounts.has_value());
        choice.withDiscounts = c.discounts;
        EXPECT_EQ(asksSuperSummary(choice), c.superSummary.has_value());
        choice.superSummary = c.superSummary;
        EXPECT_EQ(ivcHisLayout(choice), c.layout);
    }
}

// --- Cash Transactions ------------------------------------------------------------------------

TEST_F(MoneyReports, CashFormOpensOnTodayAndThePrefixOfTheWorkstation) {
    // The company length of 3 shortens the fixture's station WS1FRONT to the WS1 expected below.
    company({{d::CoCtrl::wsidulen, Value(3)}});
    CashForm form(*g, services);
    form.open();
    EXPECT_EQ(form.dates().start(), T());
    EXPECT_EQ(form.dates().end(), T());
    EXPECT_EQ(form.workstation(), "WS1");
    // Opening the same form again works the default out afresh, so the switch takes effect without
    // a new form.
    g->devmode = true;
    form.open();
    EXPECT_EQ(form.workstation(), "*");
}

TEST_F(MoneyReports, CashStartDateSpunOrPickedTakesTheEndWithIt) {
    CashForm form(*g, services);
    form.open();
    // Down moves forward in time: one week on from today puts the start on T(7), and the end
    // follows it.
    form.spin(DateField::Start, SpinArrow::Down, SpinUnit::Weeks);
    EXPECT_EQ(form.dates().end(), T(7));
    form.spin(DateField::End, SpinArrow::Down, SpinUnit::Days);
    EXPECT_EQ(form.dates().start(), T(7)) << "the end spun leaves the start";
    EXPECT_EQ(form.dates().end(), T(8));
    form.dates().setStart(T(1));
    EXPECT_EQ(form.dates().end(), T(8)) << "a typed start leaves the end";
    // These are the dates the calendar will hand back, and an empty list means it is left without
    // one. A picked start pulls the end along even backwards, here from T(8) to T(3).
    calendarAnswers = {T(3)};
    EXPECT_EQ(form.calendar(DateField::Start), FormStep::FocusEnd);
    EXPECT_EQ(form.dates().end(), T(3));
    calendarAnswers = {};
    EXPECT_EQ(form.calendar(DateField::End), FormStep::Stay);
    EXPECT_EQ(form.dates().end(), T(3));
    EXPECT_FALSE(form.closed()) << "an abandoned calendar changes nothing";
}

TEST_F(MoneyReports, CashStartAfterEndIsRefusedAndTheFormStays) {
    postedWeek();
    CashForm form(*g, services);
    form.open();
    // A typed start does not move the end, so the range now runs from tomorrow to today, and print
    // refuses it before any report is made.
    form.dates().setStart(T(1));
    EXPECT_EQ(form.print(), FormStep::FocusStart);
    EXPECT_EQ(dialogs.transcript(), "note Dates set incorrectly.\n");
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(listed(), "(no report)\n");
}

TEST_F(MoneyReports, OneWorkstationPrefixOrAllWithTheirCustomers) {
    postedWeek();
    struct Case {
        const char* field;
        const char* expected;
    };
    // The prefix is compared without regard to case: ws takes WS1FRONT and WS2BACK but not W3. The
    // asterisk takes every station, with W3 first because the character 3 sorts before S. The
    // check refund of -15.00 that postedWeek also holds is left to the refunds report.
    const Case cases[] = {
        {"ws", "cashtrns WS1FRONT CASH 0000101   120.50\nMaple Hall\n"
               "cashtrns WS1FRONT CASH 0000101   -20.00\nMaple Hall\n"
               "cashtrns WS2BACK CC 0000102    80.00\nBrook Catering\n"},
        {"*", "cashtrns W3 CHECK 0000103    55.00\nMaple Hall\n"
              "cashtrns WS1FRONT CASH 0000101   120.50\nMaple Hall\n"
              "cashtrns WS1FRONT CASH 0000101   -20.00\nMaple Hall\n"
              "cashtrns WS2BACK CC 0000102    80.00\nBrook Catering\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        CashForm form(*g, services);
        form.open();
        form.setWorkstation(c.field);
        EXPECT_EQ(form.print(), FormStep::Close);
        EXPECT_EQ(listed(), c.expected);
        EXPECT_TRUE(form.closed());
        EXPECT_EQ(selected(), "ORDER") << "the caller's selection is back";
        EXPECT_EQ(table(d::AcctInfo::kTable).order(), "cbco");
    }
    // The menu bar log is not reset between the two cases, so each print adds one save and one
    // restore, and they must come in pairs.
    EXPECT_EQ(menuBar, (std::vector<std::string>{"save", "restore", "save", "restore"}));
}

TEST_F(MoneyReports, BlankWorkstationAsksForTheSummaryFormats) {
    postedWeek();
    // Answers are used up in the order the questions come: the super summary first, then the
    // individual transactions. The second question comes even after a Yes to the first.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    CashForm form(*g, services);
    form.open();
    form.setWorkstation("  ");
    form.print();
    EXPECT_EQ(dialogs.transcript(),
              "message \"Invoices in order all together.\" [YesNo] Would you like the Super "
              "Summary format? -> Yes\n"
              "message \"\" [YesNo] Do you want to see individual transactions on your summary "
              "report? -> No\n");
    // The summary rows run by pay type, CASH, CC, CHECK, and no longer by station, which is why W3
    // now comes last. A Yes to the first question selects cashss.
    EXPECT_EQ(listed(), "cashss WS1FRONT CASH 0000101   120.50\nMaple Hall\n"
                        "cashss WS1FRONT CASH 0000101   -20.00\nMaple Hall\n"
                        "cashss WS2BACK CC 0000102    80.00\nBrook Catering\n"
                        "cashss W3 CHECK 0000103    55.00\nMaple Hall\n");

    // With the answers swapped the layout becomes cashsum, and the Yes to individual transactions
    // shows as a detail line ahead of each row.
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    CashForm second(*g, services);
    second.open();
    second.setWorkstation("");
    second.print();
    EXPECT_EQ(listed(), "detail\ncashsum WS1FRONT CASH 0000101   120.50\nMaple Hall\n"
                        "detail\ncashsum WS1FRONT CASH 0000101   -20.00\nMaple Hall\n"
                        "detail\ncashsum WS2BACK CC 0000102    80.00\nBrook Catering\n"
                        "detail\ncashsum W3 CHECK 0000103    55.00\nMaple Hall\n");
}

TEST_F(MoneyReports, NothingToReportSaysSoAndCloses) {
    postedWeek();
    CashForm form(*g, services);
    form.open();
    form.setWorkstation("WS9");
    // An empty result closes the form after its message, whereas a wrong date range keeps it open
    // for correction.
    EXPECT_EQ(form.print(), FormStep::Close);
    EXPECT_EQ(dialogs.transcript(), "message \"Note.\" [Ok] No transactions to report. -> Ok\n");
    EXPECT_EQ(listed(), "(no report)\n");
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(selected(), "ORDER");
}

TEST_F(MoneyReports, CashRptTakesTheWorkstationLengthFromTheCompany) {
    company({{d::CoCtrl::wsidulen, Value(4)}});
    shell::ProcedureRegistry procedures;
    int opened = 0;
    // The first callback is the one CashRpt calls. The second can stay empty because this test
    // runs no other procedure.
    addMoneyReportProcedures(procedures, *g, {[&] { ++opened; }, {}});
    procedures.run("CashRpt");
    EXPECT_EQ(g->gvWsIdULen, 4);
    EXPECT_EQ(opened, 1);
}

// --- Refunds by Check -------------------------------------------------------------------------

TEST_F(MoneyReports, RefundsListCheckRefundsWithTheFormsOwnDates) {
    postedWeek();
    cash(0, 14, "WS2BACK", "CHECKS", -30, "0000102", "000102");
    setRange(T(-30), T(-30)); // what an earlier report stored
    RefundsForm form(*g, services);
    form.open();
    EXPECT_EQ(form.workstation(), "WS1FRONT");
    form.setWorkstation("*");
    EXPECT_EQ(form.print(), FormStep::Close);
    // Both printed dates must be the form's own June 15. Had the report read the stored range,
    // thirty days back, they would be 05/16/2026. The stored range must also come through the
    // print unchanged.
    EXPECT_EQ(listed(), "refunds WS1FRONT Check   -15.00\n06/15/2026\n06/15/2026\n"
                        "refunds WS2BACK CHECKS   -30.00\n06/15/2026\n06/15/2026\n");
    EXPECT_EQ(table(d::MiscData::kTable).date(d::MiscData::stdt), T(-30));
    EXPECT_EQ(table(d::MiscData::kTable).date(d::MiscData::endt), T(-30));
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(selected(), "ORDER");

    // A blank station brings a single question here, where the cash form asks two. It selects
    // refundsu, which adds the customer, and the No keeps the detail line out.
    dialogs.answer(Answer::No);
    RefundsForm summary(*g, services);
    summary.open();
    summary.setWorkstation("");
    summary.print();
    EXPECT_EQ(dialogs.transcript(), "message \"\" [YesNo] Do you want to see individual "
                                    "transactions on your summary report? -> No\n");
    EXPECT_EQ(listed(),
              "refundsu WS1FRONT Check   -15.00\n06/15/2026\n06/15/2026\nMaple Hall\n"
              "refundsu WS2BACK CHECKS   -30.00\n06/15/2026\n06/15/2026\nBrook Catering\n");
}

TEST_F(MoneyReports, RefundsFormDatesAndItsEmptyResult) {
    postedWeek();
    RefundsForm form(*g, services);
    form.open();
    form.spin(DateField::Start, SpinArrow::Up, SpinUnit::Days);
    EXPECT_EQ(form.end(), T(-1)) << "the start spun takes the end along";
    form.setStart(T(1));
    EXPECT_EQ(form.end(), T(-1)) << "a typed start does not";
    EXPECT_EQ(form.print(), FormStep::FocusStart);
    EXPECT_FALSE(form.closed());
    // Putting the start back on T(-1) makes a valid one-day range, so the next print passes the
    // date check and goes on to find no rows. That second outcome closes the form.
    form.setStart(T(-1));
    form.setWorkstation("WS2");
    EXPECT_EQ(form.print(), FormStep::Close);
    EXPECT_EQ(dialogs.transcript(), "note Dates set incorrectly.\n"
                                    "message \"Note\" [Ok] No transactions to report. -> Ok\n");
    RefundsForm again(*g, services);
    again.open();
    // This differs from CashForm, which stays open when its calendar is left without a date.
    EXPECT_EQ(again.calendar(DateField::End), FormStep::Close) << "left without a date";
    EXPECT_TRUE(again.closed());
}

// --- Invoice History --------------------------------------------------------------------------

TEST_F(MoneyReports, InvoiceHistoryListsInvoiceRowsOfTheRangeNeverPayments) {
    // The form opens on today alone, so 0000201 and 0000205, one day off on either side, drop out.
    // Of today's rows one counts when it carries an invoice amount or a delivery: 0000202 gets in
    // on its 25 alone, while 0000203 holds nothing but the -50.
    recap("0000201", -1, 100, 0);
    recap("0000202", 0, 0, 25);     // delivery only
    recap("0000203", 0, 0, 0, -50); // a payment
    recap("0000204", 0, 300, 10);
    recap("0000205", 1, 80, 0);
    IvcHisForm form(*g, services);
    form.open();
    EXPECT_EQ(form.print(), FormStep::Close);
    EXPECT_EQ(dialogs.transcript(), "") << "neither discount total nor rental: no question";
    EXPECT_EQ(listed(), "IvcRecap 0000202\nIvcRecap 0000204\n");
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(selected(), "ORDER");
}

TEST_F(MoneyReports, InvoiceHistoryAsksByTheCompanySettings) {
    recap("0000204", 0, 300, 10);
    // The longer text RENTAL & STORE has to count as rental too, otherwise neither question would
    // come. With charge 2 in use, Yes to discounts and No to the super summary lead to IvcrrsWG.
    company({{d::CoCtrl::dscnttotal, Value(true)},
             {d::CoCtrl::oetype, Value("RENTAL & STORE")},
             {d::CoCtrl::usechrg2, Value(true)}});
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    IvcHisForm form(*g, services);
    form.open();
    form.print();
    EXPECT_EQ(dialogs.transcript(),
              "message \"Effective since version 2.0.87 was installed.\" [YesNo] Do you want Rent "
              "and Sale amounts to include discounts. -> Yes\n"
              "message \"Super Summary shows grand totals only.\" [YesNo] Would like the super "
              "summary? -> No\n");
    EXPECT_EQ(listed(), "IvcrrsWG 0000204\n");
}

TEST_F(MoneyReports, InvoiceHistoryEmptyRangePreviewsAnEmptyReport) {
    recap("0000201", -1, 100, 0);
    IvcHisForm form(*g, services);
    form.open();
    form.print();
    // An empty range still produces a document, unlike in the cash report. The listing is then an
    // empty string, while a missing document would read "(no report)".
    ASSERT_EQ(presenter.documents.size(), 1u);
    EXPECT_EQ(listed(), "");
}

TEST_F(MoneyReports, InvoiceHistoryCalendarLeftWithoutDateCloses) {
    IvcHisForm form(*g, services);
    form.open();
    // No calendar answer is queued, so the calendar comes back without a date and the form closes,
    // as the refunds form does.
    EXPECT_EQ(form.calendar(DateField::Start), FormStep::Close);
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(listed(), "(no report)\n");
}

// --- Tax Billing History ---------------------------------------------------------------------

TEST_F(MoneyReports, TaxBillingListsTheInAndPostedOrdersInvoicedInTheRange) {
    // Of these four, 0000303 fails on its status PLACED and 0000304 on its day, five days before
    // the range. 0000302 is invoiced tomorrow and gets in only because the end is moved to T(1)
    // below.
    invoiced("0000301", "POSTED", 0, 100, 107);
    invoiced("0000302", "IN", 1, 50, 53.5);
    invoiced("0000303", "PLACED", 0, 80, 85.6);
    invoiced("0000304", "POSTED", -5, 10, 10.7);
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("ordernumbr");
    orders.goTop();
    // The record number is noted before the run because the report must leave the order table on
    // the same record and in the same index order.
    const std::int64_t at = orders.recno();
    // The question is put the other way round from the cash one: it offers a summary, so No is the
    // answer that prints the detail lines.
    dialogs.answer(Answer::No);
    TaxRpForm form(*g, services);
    form.open();
    form.dates().setEnd(T(1));
    EXPECT_EQ(form.print(), FormStep::Close);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Your Choice\" [YesNo] Do you want a summary report. -> No\n");
    EXPECT_EQ(listed(), "detail\ntax 0000301 POSTED\ndetail\ntax 0000302 IN\n");
    EXPECT_EQ(orders.order(), "ordernumbr");
    EXPECT_EQ(orders.recno(), at);
    EXPECT_EQ(selected(), "ORDER");
}

// --- The shipped layouts, as PDF read back --------------------------------------------------

class MoneyLayouts : public MoneyReports {
protected:
    // The base set-up has to come first, since the removal works on what it has prepared. Without
    // the removal these tests would print through the probe layouts instead of the shipped ones.
    void SetUp() override {
        MoneyReports::SetUp();
        removeProbeLayouts();
    }
    // Writes the latest document as a PDF next to the probe folder, converts it with pdftotext and
    // returns the text. Only the last document is read, so a test that prints several times must
    // call this after each run.
    std::string pdfText() {
        EXPECT_FALSE(presenter.documents.empty());
        // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value. Hence the explicit return, without which back() would be called on an empty
        // vector.
        if (presenter.documents.empty())
            return {};
        const report::Document& document = presenter.documents.back();
        const fs::path pdf = probeFolder.parent_path() / (document.name + ".pdf");
        report::writePdf(document, pdf);
        // The dash sends the text to standard output for the pipe to read, and -layout keeps
        // labels and amounts in their printed places, which the ordered search in expectIn relies
        // on.
        const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> chunk{};
            while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
                text.append(chunk.data(), n);
            // A missing program does not make popen fail, because the shell itself starts. It only
            // shows here, as a non-zero exit status.
            EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
        }
        return text;
    }
    // Checks that the parts occur in the given order. Each search starts where the last match
    // began, not behind it, so the same part given twice in a row is met by one occurrence. A
    // missing part is reported and leaves the position alone, so the remaining parts are still
    // checked.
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

TEST_F(MoneyLayouts, CashTotalsByPayTypeDayAndPeriod) {
    postedWeek();
    // runCashReport takes no dates, so the range has to be stored before it is called.
    setRange(T(), T(1));
    runCashReport(*g, services, "WS1");
    // For WS1 today gives 120.50 - 20.00 = 100.50 in cash and tomorrow 40.00, together 140.50.
    expectIn(pdfText(), {"Fennwick Party Rentals", "CASH TRANSACTIONS", "06/15/2026", "06/16/2026",
                         "Total for pay type", "100.50", "Total for the day", "100.50",
                         "Total for pay type", "40.00", "Total for the period", "140.50"});
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    runCashReport(*g, services, "");
    // With all stations today adds up to 100.50 + 80.00 + 55.00 = 235.50, and tomorrow's 40.00
    // makes 275.50. The check refund of -15.00 is in none of these sums.
    expectIn(pdfText(), {"CASH TRANSACTIONS SUMMARY", "Maple Hall", "120.50", "Total for pay type",
                         "100.50", "Brook Catering", "80.00", "Total for pay type", "80.00",
                         "Total for the day", "235.50", "Total for the period", "275.50"});
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    runCashReport(*g, services, "");
    const std::string super = pdfText();
    // The super summary totals a pay type over the whole period instead of by day, so CASH shows
    // 100.50 + 40.00 = 140.50.
    expectIn(super, {"CASH TRANSACTIONS SUPER SUMMARY", "CASH", "Total for pay type", "140.50",
                     "CHECK", "55.00", "Total for the period", "275.50"});
    EXPECT_EQ(super.find("Maple Hall"), std::string::npos) << "a summary prints no detail";
}

TEST_F(MoneyLayouts, RefundsByStationAndDayWithThePeriod) {
    postedWeek();
    // Tomorrow's refund at a second station gives the report two days and two stations: -15.00 and
    // -30.00, in all -45.00.
    cash(1, 14, "WS2BACK", "CHECKS", -30, "0000102", "000102");
    runRefunds(*g, services, T(), T(1), "*");
    const std::string stations = pdfText();
    expectIn(stations, {"REFUNDS BY CHECK", "06/15/2026", "06/16/2026", "WS1FRONT",
                        "Refunds of the station", "-15.00", "Refunds of the day", "WS2BACK",
                        "-30.00", "Refunds of the period", "-45.00"});
    // The text searched for is also contained in invoice 0000101, so neither form of the number
    // may appear.
    EXPECT_EQ(stations.find("000101"), std::string::npos) << "a summary prints no detail";
    dialogs.answer(Answer::Yes);
    runRefunds(*g, services, T(), T(1), "");
    expectIn(pdfText(), {"REFUNDS BY CHECK SUMMARY", "Maple Hall", "-15.00", "Refunds of the day",
                         "Brook Catering", "-30.00", "Refunds of the period", "-45.00"});
}

TEST_F(MoneyLayouts, TaxBillingByInvoiceDayWithTheTotals) {
    invoiced("0000301", "POSTED", 0, 100, 107);
    invoiced("0000305", "POSTED", 0, 20, 21.4);
    invoiced("0000302", "IN", 1, 50, 53.5);
    setRange(T(), T(1));
    dialogs.answer(Answer::No);
    runTaxBilling(*g, services);
    // Today's two orders make 100 + 20 = 120.00 and 107 + 21.40 = 128.40. Tomorrow's 50 and 53.50
    // bring the period to 170.00 and 181.90 over three orders.
    expectIn(pdfText(),
             {"TAX BILLING HISTORY", "06/15/2026", "06/16/2026", "0000301", "POSTED", "Maple Hall",
              "100.00", "107.00", "Total for the day", "120.00", "128.40", "0000302", "IN",
              "Total for the period", "170.00", "181.90", "Orders", "3"});
}

TEST_F(MoneyLayouts, EveryInvoiceHistoryLayoutTotalsTheRange) {
    recap("0000202", 0, 0, 25);
    recap("0000204", 0, 300, 10);
    recap("0000205", 1, 80, 0);
    setRange(T(), T(1));
    // Discount total, order-entry type, charge 2 by switch; the answers asked for.
    struct Case {
        bool dscntTotal;
        const char* oetype;
        bool chrg2;
        std::vector<Answer> answers;
        const char* title;
    };
    // The rows reach each of the nine layouts once. All must show the same totals from the three
    // recaps: 300 + 80 = 380.00, and with the deliveries of 25 and 10 it is 415.00. Each row
    // queues just the answers its settings call for.
    const Case cases[] = {
        {false, "STORE", false, {}, "INVOICE HISTORY"},
        {false, "RENTAL", false, {}, "INVOICE HISTORY"},
        {true, "STORE", false, {}, "INVOICE HISTORY"},
        {true, "RENTAL", false, {Answer::No}, "INVOICE HISTORY"},
        {true, "RENTAL", false, {Answer::Yes, Answer::No}, "INVOICE HISTORY"},
        {true, "RENTAL", false, {Answer::Yes, Answer::Yes}, "INVOICE HISTORY SUPER SUMMARY"},
        {true, "RENTAL", true, {Answer::No}, "INVOICE HISTORY"},
        {true, "RENTAL", true, {Answer::Yes, Answer::No}, "INVOICE HISTORY"},
        {true, "RENTAL", true, {Answer::Yes, Answer::Yes}, "INVOICE HISTORY SUPER SUMMARY"},
    };
    for (const Case& c : cases) {
        company({{d::CoCtrl::dscnttotal, Value(c.dscntTotal)},
                 {d::CoCtrl::oetype, Value(c.oetype)},
                 {d::CoCtrl::usechrg2, Value(c.chrg2)}});
        for (Answer a : c.answers)
            dialogs.answer(a);
        runInvoiceHistory(*g, services);
        const std::string text = pdfText();
        // The document name is known only after the run, so the trace is set here and not at the
        // top of the loop.
        SCOPED_TRACE(presenter.documents.back().name);
        expectIn(text, {c.title, "06/15/2026", "06/16/2026", "Total for the period", "380.00",
                        "415.00", "Invoices", "3"});
    }
    std::vector<std::string> names;
    for (const report::Document& document : presenter.documents)
        names.push_back(document.name);
    // The presenter keeps the documents of all nine runs, so their names in order show which
    // layout each row above selected.
    EXPECT_EQ(names,
              (std::vector<std::string>{"IvcRecap", "Ivcrrs", "IvcHisOD", "IvcrrsOD", "IvcrrsOG",
                                        "IvcHisSS", "IvcrrsWD", "IvcrrsWG", "IvcHSS2"}));
}

} // namespace
} // namespace zentu::reports::test
