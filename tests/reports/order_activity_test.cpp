/*
 * Drives the order activity report forms against a small set of orders and a change log, and
 * compares what comes out as text. The fixture builds the tables and probe layouts whose single
 * line expression turns each reported record into one line of text, so a test sets dates and
 * options on a form, prints, and reads the lines back. Days are written as offsets from T(), which
 * is 06/15/2026. A test that needs other data seeks an order by number and changes it before
 * printing. The later tests swap the probes for the shipped layouts and search the text of the
 * resulting PDF.
 */
#include "reports_fixture.h"

#include "reports/order_activity.h"
#include "reports/sales_by_source.h"

#include "data/company.h"
#include "shell/procedure_registry.h"

#include <array>
#include <cstdio>

namespace zentu::reports::test {
namespace {

namespace fs = std::filesystem;

// The standard orders with another cancellation and quote, and a change log over three days.
class OrderActivity : public ReportsFixture {
protected:
    // The base set-up and the standard orders come first, since the orders added here join that
    // table. The last two arguments of order are the out and in days from T(), so 0000114 goes out
    // on T(3) and comes back on T(5).
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
        order("0000114", "CANCELLED!", true, 3, 5);
        order("0000115", "CANCELLED", true, 20, 22);
        order("0000116", "QUOTE", true, 4, 6);
        order("0000117", "QUOTES", true, 3, 4);
        data->createTable(d::ChngLog::definition());
        g->workAreas().use(data, d::ChngLog::kTable);
        // The rows are deliberately out of time order, so a listing by time cannot come from the
        // order of entry. The last two lie on T(5) and T(-1), outside the T() to T(2) range of the
        // ActRp test, and 0000118 has a blank status.
        const struct {
            const char* number;
            int day;
            int hour;
            const char* status;
        } entries[] = {
            {"0000101", 0, 9, "PLACED"},     {"0000109", 0, 10, "CANCELLED"},
            {"0000114", 1, 8, "CANCELLED!"}, {"0000107", 1, 9, "IN"},
            {"0000106", 2, 9, "POSTED"},     {"0000108", 0, 11, "QUOTE"},
            {"0000118", 0, 12, ""},          {"0000102", 0, 13, "PICKED"},
            {"0000101", 5, 9, "PLACED"},     {"0000101", -1, 9, "PLACED"},
        };
        OpenTable& log = table(d::ChngLog::kTable);
        // The time of day is given in seconds, so hour 9 becomes 9 * 3600 = 32400. Company, out
        // date and total are the same on each row; the shipped change layouts print the company
        // and the total.
        for (const auto& entry : entries) {
            log.appendBlank();
            set(log,
                {{d::ChngLog::ordernumbr, Value(entry.number)},
                 {d::ChngLog::datetime, Value(engine::DateTime(T(entry.day), entry.hour * 3600))},
                 {d::ChngLog::status, Value(entry.status)},
                 {d::ChngLog::company, Value("Maple Hall")},
                 {d::ChngLog::outdate, Value(T(3))},
                 {d::ChngLog::ordtot, Value(125.5)}});
        }
        // CancelRp and QuotesRp share one expression with the out date in it, so a wrong date
        // range shows up in the listing itself.
        for (const char* name : {"CancelRp", "QuotesRp"})
            probe(name, "ordernumbr + \" \" + trim(status) + \" \" + date8(toshipdt)");
        // ActRp reads the change log, so its line leaves out toshipdt, which the log rows here are
        // not given.
        probe("ActRp", "ordernumbr + \" \" + trim(status)");
    }

    // Prints one report through its form and returns the listed lines. The form must close, so
    // this suits only runs that succeed; refusals are tested on a form directly. An answer to a
    // question the report asks has to be queued before the call. With no boxes given, the form
    // gets the default ones, where all is ticked.
    std::string run(ActivityReport report, Date start, Date end, ActRpBoxes boxes = {}) {
        ActivityForm form(*g, services, report);
        form.dates().setStart(start);
        form.dates().setEnd(end);
        form.boxes = boxes;
        EXPECT_EQ(form.print(), FormStep::Close);
        return listed();
    }
};

TEST_F(OrderActivity, CancelledAndQuotedOrdersByOutDateInTheRange) {
    // 0000115 goes out on T(20) and is left out by date. CANCELLED! counts as cancelled here,
    // while the CANCELLED box of ActRp takes only the exact status.
    EXPECT_EQ(run(ActivityReport::CancelRp, T(), T(7)),
              "0000109 CANCELLED 20260618\n0000114 CANCELLED! 20260618\n");
    // One day: the quotes going out that day, a status that begins with QUOTE among them.
    EXPECT_EQ(run(ActivityReport::QuotesRp, T(3), T(3)),
              "0000108 QUOTE 20260618\n0000117 QUOTES 20260618\n");
    // No quote goes out from T(10) to T(12), yet the form still closes, and the menu bar is saved
    // and restored for this run as for the two before it, which makes three pairs.
    EXPECT_EQ(run(ActivityReport::QuotesRp, T(10), T(12)), "");
    EXPECT_EQ(menuBar,
              (std::vector<std::string>{"save", "restore", "save", "restore", "save", "restore"}));
}

TEST_F(OrderActivity, TheFormOpensOnTheWorkstationDateAndRefusesAStartAfterTheEnd) {
    // The workstation date has to be set before the form is built, because the form takes its
    // opening start and end from it.
    g->gvWsDate = T(2);
    ActivityForm form(*g, services, ActivityReport::CancelRp);
    EXPECT_EQ(form.dates().start(), T(2));
    EXPECT_EQ(form.dates().end(), T(2));
    // Only the start moves, so the range becomes T(4) to T(2). The form then asks for the focus on
    // the start date and nothing is printed.
    form.dates().setStart(T(4));
    EXPECT_EQ(form.print(), FormStep::FocusStart);
    EXPECT_EQ(dialogs.transcript(), "note Dates set incorrectly.\n");
    EXPECT_TRUE(presenter.documents.empty());
}

TEST_F(OrderActivity, PrintLeavesTheCallersWorkAreaAndOrderAsTheyWere) {
    // Both tables are parked on a known record with no order set, and OrdItem is selected although
    // the report lists orders. That way a changed selection, order or record number would each be
    // seen on its own.
    OpenTable& items = table(d::OrdItem::kTable);
    items.setOrder("");
    items.go(2);
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("");
    orders.go(4);
    g->workAreas().select(d::OrdItem::kTable);
    run(ActivityReport::CancelRp, T(), T(7));
    EXPECT_EQ(g->workAreas().selected(), &items);
    EXPECT_EQ(items.recno(), 2);
    EXPECT_EQ(orders.order(), "");
    EXPECT_EQ(orders.recno(), 4);
}

struct StatusCase {
    const char* name;
    // The boxes are filled by position: all, placed, posted, cancelled, quote, in. The status list
    // is built in another sequence, with QUOTE before CANCELLED, so the fourth value gives
    // CANCELLED although it stands fourth in the list as well.
    ActRpBoxes boxes;
    const char* list;
    const char* reported;
};

TEST_F(OrderActivity, ActRpReportsTheEntriesOfTheRangeWithTheTickedStatuses) {
    // The first case shows that the list and the filter are separate: the list still names only
    // POSTED, while all lets through the blank status and PICKED, which has no box. With the five
    // status boxes ticked instead, 0000118, 0000102 and 0000114 drop out. With none ticked, the
    // list is empty and even the blank status does not match it.
    const StatusCase cases[] = {
        {"all, whatever else is ticked",
         {true, false, true, false, false, false},
         "POSTED,",
         "0000101 PLACED\n0000109 CANCELLED\n0000108 QUOTE\n0000118\n0000102 PICKED\n"
         "0000114 CANCELLED!\n0000107 IN\n0000106 POSTED\n"},
        {"placed and in",
         {false, true, false, false, false, true},
         "PLACED,IN,",
         "0000101 PLACED\n0000107 IN\n"},
        {"cancelled alone, not CANCELLED!",
         {false, false, false, true, false, false},
         "CANCELLED,",
         "0000109 CANCELLED\n"},
        {"every status box in its order",
         {false, true, true, true, true, true},
         "PLACED,POSTED,QUOTE,CANCELLED,IN,",
         "0000101 PLACED\n0000109 CANCELLED\n0000108 QUOTE\n0000107 IN\n0000106 POSTED\n"},
        {"none ticked", {false, false, false, false, false, false}, "", ""},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(actRpStatusList(c.boxes), c.list);
        EXPECT_EQ(run(ActivityReport::ActRp, T(), T(2), c.boxes), c.reported);
    }
}

TEST_F(OrderActivity, TickingAStatusUnticksAllAndNothingTicksItAgain) {
    ActRpBoxes boxes;
    // The box goes in as a reference to a member of the same object, so setStatus can change that
    // box and clear all in one call.
    boxes.setStatus(boxes.quote, true);
    EXPECT_FALSE(boxes.all);
    boxes.setStatus(boxes.quote, false);
    EXPECT_FALSE(boxes.all);
    // Unticking a status leaves all as it is, in either state; only ticking one clears it.
    boxes.all = true;
    boxes.setStatus(boxes.in, false);
    EXPECT_TRUE(boxes.all);
    // A status must equal a whole entry of the list: PLACE is part of PLACED and N is part of IN,
    // and neither counts. Blanks around the status are ignored.
    EXPECT_FALSE(actRpReports("PLACE", {false, true}));
    EXPECT_FALSE(actRpReports("N", {false, false, false, false, false, true}));
    EXPECT_TRUE(actRpReports("  IN  ", {false, false, false, false, false, true}));
}

TEST_F(OrderActivity, TheMenuProceduresOpenTheirForms) {
    shell::ProcedureRegistry procedures;
    std::string opened;
    ActivityOpeners openers;
    // The openers stand in for showing the forms: they note which form was handed over and what it
    // starts with, and leave it unprinted, which is why no document may exist at the end.
    openers.activity = [&](ActivityForm& form) {
        opened += std::string(activityCaption(form.report())) + "\n";
        EXPECT_EQ(form.dates().start(), T());
        EXPECT_TRUE(form.boxes.all);
    };
    openers.orderChanges = [&](OrdActRp& form) { opened += "OrdActRp [" + form.entry + "]\n"; };
    openers.unchanged = [&](NoChngFm& form) {
        opened += "NoChngFm " + std::to_string(form.days()) + "\n";
        EXPECT_EQ(form.dates().start(), T());
    };
    // NoChngFm takes its opening number of days from gvDayCnt, so the recorded line must end in 7.
    g->gvDayCnt = 7;
    addActivityProcedures(procedures, *g, services, openers);
    // This range must not reach the forms: the openers still expect a start of T(), not T(-5).
    setRange(T(-5), T(5));
    for (const char* name : {"CancelRp", "QuotesRp", "ActRp", "OrdActRp", "NoChngRp"})
        EXPECT_TRUE(procedures.run(name)) << name;
    EXPECT_EQ(opened, "Cancelled Orders Report Control Form\nQuotes Report Control Form\n"
                      "Order Change Report Control Form\nOrdActRp []\nNoChngFm 7\n");
    EXPECT_TRUE(presenter.documents.empty());
}

TEST_F(OrderActivity, OneOrdersChangesOldestFirstByTheNumberEntered) {
    // What is typed becomes a seven character order number: 12 is filled with zeros to 0000012,
    // blanks are dropped, and the leading letter of A0000101 goes. An empty entry stays empty
    // rather than becoming 0000000.
    const std::pair<const char*, const char*> numbers[] = {
        {"12", "0000012"}, {" 101 ", "0000101"}, {"A0000101", "0000101"}, {"", ""}};
    for (const auto& [entry, number] : numbers)
        EXPECT_EQ(orderNumberEntered(entry), number) << entry;
    probe("OrdActRp", "ordernumbr + \" \" + stamp14(datetime) + \" \" + trim(status)");
    // The three changes of 0000101 were added for T(), T(5) and T(-1), in that sequence, and must
    // come out as 06/14, 06/15 and 06/20. No date range applies, so the two that the ActRp test
    // leaves out appear here. An unknown number and an empty one both list nothing and still close
    // the form.
    const std::pair<const char*, const char*> runs[] = {
        {"101", "0000101 20260614090000 PLACED\n0000101 20260615090000 PLACED\n"
                "0000101 20260620090000 PLACED\n"},
        {"999", ""},
        {"", ""},
    };
    for (const auto& [entry, listing] : runs) {
        OrdActRp form(*g, services);
        form.entry = entry;
        EXPECT_EQ(form.print(), FormStep::Close);
        EXPECT_EQ(listed(), listing) << entry;
    }
}

// Today is T: placed orders going out from today, saved before the cut-off day's start.
TEST_F(OrderActivity, PlacedOrdersUnchangedForTheDaysEnteredOnTheComputersDate) {
    data->createTable(d::CoCtrl::definition());
    // The company row decides whether the report may run at all, so it is set up first; the same
    // row is changed to STORE at the end of the test.
    OpenTable& company = g->workAreas().use(data, d::CoCtrl::kTable, engine::UseMode::Shared,
                                            engine::Buffering::None, "co_ctrl");
    company.appendBlank();
    set(company, {{d::CoCtrl::oetype, Value("RENTAL & STORE")}});
    // Every standard order saved today at noon; then the ones under test.
    OpenTable& orders = table(d::Order::kTable);
    // A save today is never before the cut-off, not even with zero days, so the standard orders
    // stay out of both listings and only the orders added below decide the result.
    for (orders.goTop(); !orders.eof(); orders.skip())
        set(orders, {{d::Order::lastentry1, Value(engine::DateTime(T(), 12 * 3600))}});
    const auto saved = [](int day, int hour) {
        return Fields{{d::Order::lastentry1, Value(engine::DateTime(T(day), hour * 3600))}};
    };
    // With 0 days the cut-off is the start of T(), so a save at 08:00 today is too late and one at
    // 23:00 yesterday counts. With 7 days it is the start of T(-7): 0000204, saved at exactly that
    // midnight, drops out, and 0000203 from T(-8) stays. 0000205 has no save time and is in both
    // lists. 0000206 went out yesterday and 0000207 is PICKED, so neither is listed, however old
    // the save.
    order("0000201", "PLACED", true, 0, 2, {}, saved(0, 8));
    order("0000202", "PLACED", true, 1, 2, {}, saved(-1, 23));
    order("0000203", "PLACED", true, 2, 3, {}, saved(-8, 10));
    order("0000204", "PLACED", true, 2, 3, {}, saved(-7, 0));
    order("0000205", "PLACED", true, 3, 4); // never saved
    order("0000206", "PLACED", true, -1, 1, {}, saved(-30, 9));
    order("0000207", "PICKED", true, 1, 2, {}, saved(-30, 9));
    probe("NoChngRp", "ordernumbr + \" \" + date8(toshipdt)");
    // Counting from this date would move the cut-off for 0 days to T(-3) and lose 0000202, and for
    // 7 days to T(-10) and lose 0000203.
    g->gvWsDate = T(-3); // the workstation date plays no part

    const std::pair<int, const char*> runs[] = {
        {0, "0000202 20260616\n0000203 20260617\n0000204 20260617\n0000205 20260618\n"},
        {7, "0000203 20260617\n0000205 20260618\n"},
    };
    for (const auto& [days, listing] : runs) {
        SCOPED_TRACE(days);
        // A leftover message is planted before each run to show that gvRptMsg1 is empty once the
        // report is done.
        g->gvRptMsg1 = "left over";
        NoChngFm form(*g, services);
        form.setDays(days);
        EXPECT_EQ(form.print(), FormStep::Close);
        EXPECT_EQ(listed(), listing);
        EXPECT_EQ(g->gvRptMsg1, "");
    }
    // The number of days of the last run remains in gvDayCnt, the same value a new form starts
    // from.
    EXPECT_EQ(g->gvDayCnt, 7);

    // Below zero: nothing, the form open.
    presenter.documents.clear();
    NoChngFm form(*g, services);
    form.setDays(-1);
    EXPECT_EQ(form.print(), FormStep::Stay);
    EXPECT_TRUE(presenter.documents.empty());

    // Not a rental company: told, no report.
    set(company, {{d::CoCtrl::oetype, Value("STORE")}});
    // The days go back to a valid number so that the company type alone stops the report. Unlike a
    // negative number of days, this closes the form.
    form.setDays(0);
    EXPECT_EQ(form.print(), FormStep::Close);
    EXPECT_TRUE(presenter.documents.empty());
    EXPECT_EQ(
        dialogs.transcript(),
        "message \"Unchanged Orders Report is only for Rental Stores.\" [Ok] No report. -> Ok\n");
}

TEST_F(OrderActivity, FollowUpsOfTheRangeLeaveOutCancelledAndAskForQuotesAndPosted) {
    // Follow-up dates on some of the standard orders (status in the comment).
    const std::pair<const char*, int> followUps[] = {
        {"0000101", 0}, // PLACED
        {"0000106", 1}, // POSTED
        {"0000107", 1}, // IN
        {"0000108", 2}, // QUOTE
        {"0000109", 2}, // CANCELLED
        {"0000114", 0}, // CANCELLED!
        {"0000102", 5}, // PICKED, after the range
    };
    // Seeking by number needs the ordernumbr order to be active. The assertion on each seek ends
    // the test if an order is missing, before the date could be written to some other record.
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("ordernumbr");
    for (const auto& [number, day] : followUps) {
        ASSERT_TRUE(orders.seek(Value(number), engine::SeekMode::Exact)) << number;
        set(orders, {{d::Order::followupdt, Value(T(day))}});
    }
    probe("Followup", "ordernumbr + \" \" + trim(status)");
    // CANCELLED and CANCELLED! have follow-up dates inside the range and still appear in no case.
    // QUOTE and POSTED appear only when their own option is on, and PICKED 0000102 is left out by
    // its date, T(5).
    const struct {
        bool quotes;
        bool posted;
        const char* reported;
    } cases[] = {
        {false, false, "0000101 PLACED\n0000107 IN\n"},
        {true, false, "0000101 PLACED\n0000107 IN\n0000108 QUOTE\n"},
        {false, true, "0000101 PLACED\n0000106 POSTED\n0000107 IN\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.quotes) + std::to_string(c.posted));
        ActivityForm form(*g, services, ActivityReport::FollowUp);
        // Only the end is set; the start keeps the date the form opened with, which lets in
        // 0000101 on T().
        form.dates().setEnd(T(2));
        form.includeQuotes = c.quotes;
        form.includePosted = c.posted;
        EXPECT_EQ(form.print(), FormStep::Close);
        EXPECT_EQ(listed(), c.reported);
    }
}

TEST_F(OrderActivity, TheInListByInDateOrByCustomerLeavesOutCancelledOrdersAndQuotes) {
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("ordernumbr");
    // Three orders get an account so that the two listings differ: 000020 for 0000101 and 0000113,
    // 000010 for 0000106. The remaining orders in the expected list follow after these when sorted
    // by customer.
    for (const auto& [number, account] :
         {std::pair{"0000101", "000020"}, std::pair{"0000113", "000020"},
          std::pair{"0000106", "000010"}}) {
        ASSERT_TRUE(orders.seek(Value(number), engine::SeekMode::Exact));
        set(orders, {{d::Order::custnumbr, Value(account)}});
    }
    probe("InLst", "ordernumbr + \" \" + trim(status)");
    const struct {
        platform::Answer byCustomer;
        const char* listed;
    } runs[] = {
        {platform::Answer::No,
         "0000106 POSTED\n0000107 IN\n0000110 PLACED\n0000111 PLACED\n0000105 PICKED\n"
         "0000112 PICKED\n0000101 PLACED\n0000113 PLACED\n0000103 PLACED\n"},
        // The highest account first, each one's latest out date first.
        {platform::Answer::Yes,
         "0000113 PLACED\n0000101 PLACED\n0000106 POSTED\n0000103 PLACED\n0000105 PICKED\n"
         "0000112 PICKED\n0000111 PLACED\n0000110 PLACED\n0000107 IN\n"},
    };
    g->OEType = "STORE"; // the in list prints for every order-entry type
    for (const auto& r : runs) {
        // The report asks its question while printing, so the answer has to be waiting before run
        // is called.
        dialogs.answer(r.byCustomer);
        // CANCELLED 0000109, CANCELLED! 0000114 and QUOTE 0000108 come back on T+5, QUOTES
        // 0000117 on T+4: a range to T+5 shows them left out.
        EXPECT_EQ(run(ActivityReport::InLstRp, T(-8), T(3)), r.listed);
    }
    dialogs.answer(platform::Answer::No);
    // This is the range that takes in those later in dates; the one in the loop ends at T(3). Of
    // the orders coming back on these two days only 0000104 remains.
    EXPECT_EQ(run(ActivityReport::InLstRp, T(4), T(5)), "0000104 PLACED\n");
    EXPECT_NE(dialogs.transcript().find(
                  "\"About to show orders by date.\" [YesNo] Would you like to see orders by "
                  "customer instead."),
              std::string::npos)
        << dialogs.transcript();
}

// source1 as the layout reads it: source, status, units and the three figures.
std::string source1Rows(OpenTable& source1) {
    // The %g format drops trailing zeros, so a count prints as 1 and an amount as 100.25, and one
    // helper serves both kinds of run.
    const auto figure = [&source1](std::string_view field) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", source1.number(field));
        return std::string(text);
    };
    std::string rows;
    // Rows are read in the table's current order and nothing is sorted here, so the expected text
    // also checks the sequence of the sources. The record pointer is left at the end of the table.
    for (source1.goTop(); !source1.eof(); source1.skip()) {
        rows += "[" + std::string(engine::trim(source1.text(d::Order::source))) + "] " +
                std::string(engine::trim(source1.text("status"))) + " " +
                std::string(engine::trim(source1.text("titleunits"))) + " " + figure("normal") +
                " " + figure("waitlisted") + " " + figure("cancelled") + "\n";
    }
    return rows;
}

TEST_F(OrderActivity, SourceXTCountsOrAddsUpByTheHoldsWhateverTheStatusBlankSourceFirst) {
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("ordernumbr");
    // The holds alone choose the column. No hold is Normal, even for CANCELLED 0000109; hold 1 is
    // Wait Listed; hold 2 is Cancelled, even for QUOTE 0000108. 0000113 has both holds, so it is
    // labelled Cancelled but counts under waitlisted and cancelled alike.
    const struct {
        const char* number;
        const char* source;
        bool hold2;
        double total;
    } marks[] = {
        {"0000101", "RADIO", false, 100.25},                               // PLACED
        {"0000103", "WEB", false, 40},                                     // hold 1, below
        {"0000104", "", false, 60},          {"0000113", "WEB", true, 80}, // hold 1 and hold 2
        {"0000109", "RADIO", false, 35},                                   // CANCELLED, no hold
        {"0000108", "RADIO", true, 20.5},                                  // QUOTE, hold 2
    };
    for (const auto& m : marks) {
        ASSERT_TRUE(orders.seek(Value(m.number), engine::SeekMode::Exact)) << m.number;
        set(orders, {{d::Order::source, Value(m.source)},
                     {d::Order::orderhold2, Value(m.hold2)},
                     {d::Order::ordtot, Value(m.total)}});
    }
    // Hold 1 is set in a second pass, which seeks again because the first loop left the table on
    // another order.
    for (const char* number : {"0000103", "0000113"}) {
        ASSERT_TRUE(orders.seek(Value(number), engine::SeekMode::Exact));
        set(orders, {{d::Order::orderhold1, Value(true)}});
    }
    probe("SourceXT", "trim(source) + \" \" + trim(status)");

    // T+1 to T+3: 103, 104, 113, 108, 109, 114 (CANCELLED!) and 117 (QUOTES), the last two
    // without a source.
    ActivityForm form(*g, services, ActivityReport::SourceXT);
    form.dates().setStart(T(1));
    form.dates().setEnd(T(3));
    EXPECT_EQ(form.print(), FormStep::Close);
    OpenTable& source1 = table(kSource1);
    EXPECT_EQ(source1Rows(source1), "[] Normal Order Count 1 0 0\n"
                                    "[] Normal Order Count 1 0 0\n"
                                    "[] Normal Order Count 1 0 0\n"
                                    "[RADIO] Cancelled Order Count 0 0 1\n"
                                    "[RADIO] Normal Order Count 1 0 0\n"
                                    "[WEB] Wait Listed Order Count 0 1 0\n"
                                    "[WEB] Cancelled Order Count 0 1 1\n");
    // The table's layout follows the kind of run: this field is 11 wide for counts and 13 for
    // dollars, where the next one also has two decimals.
    EXPECT_EQ(source1.store().definition(kSource1).fields.at(6).width, 11);

    // The same form is printed again for today only. 0000101 brings its 100.25 under RADIO, and an
    // order without source or total still gets a row of zeros.
    form.salesDollars = true;
    form.dates().setStart(T());
    form.dates().setEnd(T());
    EXPECT_EQ(form.print(), FormStep::Close);
    // The second run changes the table's definition, so the table is looked up again instead of
    // being read through source1.
    OpenTable& dollars = table(kSource1);
    EXPECT_EQ(source1Rows(dollars), "[] Normal Sales Dollars 0 0 0\n"
                                    "[RADIO] Normal Sales Dollars 100.25 0 0\n");
    const engine::TableDef def = dollars.store().definition(kSource1);
    EXPECT_EQ(def.fields.at(6).width, 13);
    EXPECT_EQ(def.fields.at(7).decimals, 2);

    // Nothing out in the range: told, no layout.
    presenter.documents.clear();
    form.dates().setStart(T(40));
    form.dates().setEnd(T(41));
    EXPECT_EQ(form.print(), FormStep::Close);
    EXPECT_TRUE(presenter.documents.empty());
    EXPECT_NE(dialogs.transcript().find("\"Note\" [Ok] No ordrs were found to report."),
              std::string::npos)
        << dialogs.transcript();
}

// The shipped layouts, to PDF and read back.
std::string pdfText(const report::Document& document, const fs::path& folder) {
    const fs::path pdf = folder / (document.name + ".pdf");
    report::writePdf(document, pdf);
    // The quotes keep a path with spaces in one piece, and the final dash sends the text to
    // standard output, where the pipe picks it up. The layout option keeps the text of a line in
    // its printed position, which the search for parts in sequence relies on.
    const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        // A read of zero bytes ends the loop, and only the n bytes just read are added, since the
        // last block is usually shorter than the buffer.
        while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
            text.append(chunk.data(), n);
        // The pipe opens even when the program is not there, because the shell itself starts; a
        // missing program shows only in this exit status.
        EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
    }
    return text;
}

TEST_F(OrderActivity, TheShippedLayoutsPrintRowsTotalsAndThePeriod) {
    // With the probe layouts gone, the forms print through the shipped ones, so from here on the
    // text comes from the PDF and not from listed lines.
    removeProbeLayouts();
    table(d::Order::kTable).setOrder("");
    // The closing number of each run is the layout's own count: two cancelled orders out by T(7),
    // three quotes on T(3) and T(4), and five changes on T(), the blank status of 0000118 among
    // them.
    const struct {
        ActivityReport report;
        int start;
        int end;
        std::vector<const char*> parts;
    } runs[] = {
        {ActivityReport::CancelRp,
         0,
         7,
         {"CANCELLED ORDERS BY OUT DATE", "06/15/2026", "06/22/2026", "0000109", "CANCELLED",
          "0000114", "CANCELLED!", "Cancelled orders", "2"}},
        {ActivityReport::QuotesRp,
         3,
         4,
         {"QUOTES BY OUT DATE", "06/18/2026", "06/19/2026", "0000108", "0000117", "Going out",
          "0000116", "Quotes", "3"}},
        {ActivityReport::ActRp,
         0,
         0,
         {"ORDER CHANGES BY DATE", "0000101", "PLACED", "Maple Hall", "125.50", "0000118",
          "Changes", "5"}},
    };
    // Exactly one document must be waiting, so each print is preceded by a clear. A failed
    // assertion in here leaves only this lambda, and the test goes on with the next report.
    const auto expectIn = [this](const std::vector<const char*>& parts) {
        ASSERT_EQ(presenter.documents.size(), 1u);
        const std::string text = pdfText(presenter.documents.back(), probeFolder.parent_path());
        std::size_t at = 0;
        for (const char* part : parts) {
            // Each search begins where the last part was found, so the parts must be listed in the
            // sequence of the page. A missing part leaves the position alone, and the ones after
            // it are still checked.
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
            if (found != std::string::npos)
                at = found;
        }
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(static_cast<int>(r.report));
        presenter.documents.clear();
        run(r.report, T(r.start), T(r.end));
        expectIn(r.parts);
    }
    presenter.documents.clear();
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("ordernumbr");
    // The memo is long on purpose: the expected parts include both its beginning and its last
    // words, so a memo cut short on the page would fail.
    ASSERT_TRUE(orders.seek(Value("0000104"), engine::SeekMode::Exact));
    set(orders, {{d::Order::followupdt, Value(T(1))},
                 {d::Order::billco, Value("Maple Hall")},
                 {d::Order::intmemo, Value("Call about the second tent; the hall closes early "
                                           "on Fridays, so the pick-up must be before noon and "
                                           "the crew needs the side gate code.")}});
    ActivityForm followUp(*g, services, ActivityReport::FollowUp);
    followUp.dates().setEnd(T(3));
    followUp.print();
    expectIn({"ORDERS TO FOLLOW UP", "06/15/2026", "06/18/2026", "06/16/2026", "0000104", "PLACED",
              "Maple Hall", "Call about the second tent", "side gate code.", "To follow up", "1",
              "Orders", "1"});
    presenter.documents.clear();
    // The in list asks by date or by customer here too, and No gives the listing by date.
    dialogs.answer(platform::Answer::No);
    run(ActivityReport::InLstRp, T(3), T(4));
    expectIn({"IN LIST - ORDERS COMING BACK IN", "06/18/2026", "06/19/2026", "06/18/2026",
              "0000103", "PLACED", "06/19/2026", "0000104", "Orders coming in", "2"});
    presenter.documents.clear();
    ASSERT_TRUE(orders.seek(Value("0000101"), engine::SeekMode::Exact));
    set(orders, {{d::Order::source, Value("RADIO")}, {d::Order::ordtot, Value(100.25)}});
    // 0000105 also goes out today and has no source. Hold 1 puts its 50 under Wait Listed, beside
    // the 100.25 of 0000101 under Normal, so both columns have a total to print.
    ASSERT_TRUE(orders.seek(Value("0000105"), engine::SeekMode::Exact));
    set(orders, {{d::Order::ordtot, Value(50)}, {d::Order::orderhold1, Value(true)}});
    ActivityForm bySource(*g, services, ActivityReport::SourceXT);
    bySource.salesDollars = true;
    bySource.print();
    expectIn({"SALES BY SOURCE", "06/15/2026", "(no source)", "Wait Listed", "50", "Orders", "1",
              "RADIO", "Normal", "100.25", "Orders", "1", "Sales Dollars", "100.25", "50", "Orders",
              "2"});
    presenter.documents.clear();
    OrdActRp changes(*g, services);
    changes.entry = "101";
    changes.print();
    expectIn({"CHANGES TO AN ORDER", "Order", "0000101", "06/14/2026 09:00", "PLACED", "Maple Hall",
              "125.50", "06/20/2026 09:00", "Changes", "3"});
    presenter.documents.clear();
    // This test writes no save times, and four placed orders going out from today are expected:
    // 0000101 on 06/15, 0000103 and 0000113 together on 06/16, and 0000104.
    NoChngFm unchanged(*g, services);
    unchanged.print();
    expectIn({"PLACED ORDERS THAT HAVE NOT BEEN CHANGED", "0000101", "06/15/2026", "0000103",
              "0000113", "Going out", "06/16/2026", "2", "0000104", "Unchanged orders", "4"});
}

} // namespace
} // namespace zentu::reports::test
