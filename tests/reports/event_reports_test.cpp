/*
 * Checks the five event reports: activity, wait-listed and cancelled orders, order changes,
 * non-fee items and new orders. The fixture builds seven orders and five change records on and
 * around the edges of the range T to T+2, and probe layouts print what a report selects as plain
 * lines. Most tests set up an EventReportForm, print it and compare the listing. The non-fee
 * report first collects its lines in a table of its own, so it has further tests for the amounts,
 * the table's fields, a failed write and the clean-up after the run.
 */
#include "reports_fixture.h"

#include "reports/event_reports.h"

#include "engine/errors.h"
#include "shell/procedure_registry.h"

namespace zentu::reports::test {
namespace {

// Events around the range T to T+2, each taken on `taken` days from T:
//
//   number   status      held   out   taken  lines
//   0000201  PLACED      no     T     T      00-NAPKIN 10 x 3 x 2 days, 15%; 0-CUP; CHAIR
//   0000202  CANCELLED!  no     T     T      00-NAPKIN
//   0000203  PLACED      hold1  T+1   T      00-NAPKIN
//   0000204  QUOTE       no     T+1   T+1
//   0000205  PLACED      no     T+2   T-1    00-BOWL, extension 12.34 (discount on each line)
//   0000206  PLACED      no     T+3   T+2    00-BOWL
//   0000207  CANCELLED   hold1  T-1   T+3
class EventReports : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        const Value yes(true);
        // The last argument is the extension stored on the line. For 0000205 price, quantity and
        // discount would give 2 x 7 less 10% = 12.60, but 12.34 is stored, so a report that shows
        // 12.34 has taken the stored figure.
        const auto line = [](const char* item, double price, double qty, double days,
                             double discount, double ext = 0) {
            return Line{item,
                        qty,
                        {{d::OrdItem::price1, Value(price)},
                         {d::OrdItem::shipqnty, Value(qty)},
                         {d::OrdItem::timeqty, Value(days)},
                         {d::OrdItem::discount, Value(discount)},
                         {d::OrdItem::priceext, Value(ext)}}};
        };
        // Adds the day the order was taken to the other fields an order needs. The list is passed
        // by value, so it can be extended and returned without touching the caller's.
        const auto taken = [](int day, Fields more = {}) {
            more.emplace_back(d::Order::orderdt, Value(T(day)));
            return more;
        };
        order("0000201", "PLACED", true, 0, 1,
              {line("00-NAPKIN", 10, 3, 2, 15, 60), line("0-CUP", 1, 5, 1, 0, 5),
               line("CHAIR", 2, 10, 1, 0, 20)},
              taken(0, {{d::Order::dscnttotal, yes}}));
        order("0000202", "CANCELLED!", true, 0, 1, {line("00-NAPKIN", 1, 1, 1, 0, 1)}, taken(0));
        order("0000203", "PLACED", false, 1, 2, {line("00-NAPKIN", 1, 1, 1, 0, 1)},
              taken(0, {{d::Order::orderhold1, yes}}));
        order("0000204", "QUOTE", true, 1, 2, {}, taken(1));
        order("0000205", "PLACED", true, 2, 3, {line("00-BOWL", 2, 7, 1, 10, 12.34)}, taken(-1));
        order("0000206", "PLACED", true, 3, 4, {line("00-BOWL", 2, 1, 1, 0, 2)}, taken(2));
        order("0000207", "CANCELLED", false, -1, 0, {}, taken(3, {{d::Order::orderhold1, yes}}));

        data->createTable(d::ChngLog::definition());
        g->workAreas().use(data, d::ChngLog::kTable);
        // Entered out of sequence, so that a sorted listing is the work of the report. One minute
        // before T and midnight of T+3 lie just outside the range at either end. 0000199 is not
        // among the orders added above, yet its change is to be listed.
        const struct {
            const char* number;
            int day;
            int minutes;
        } changes[] = {
            {"0000205", 2, 16 * 60}, // 4 PM on the end date
            {"0000201", 0, 9 * 60},  {"0000205", 3, 0}, {"0000201", -1, 23 * 60 + 59},
            {"0000199", 1, 10 * 60},
        };
        OpenTable& log = table(d::ChngLog::kTable);
        // Times are given in minutes and stored in seconds: 16 * 60 minutes become 57600 seconds,
        // which the probe layout prints as 160000 after the date.
        for (const auto& change : changes) {
            log.appendBlank();
            set(log, {{d::ChngLog::ordernumbr, Value(change.number)},
                      {d::ChngLog::datetime,
                       Value(engine::DateTime(T(change.day), change.minutes * 60))}});
        }
        for (const char* name : {"NaltoAct", "NaltoCan", "NaltoNew"})
            probe(name, "ordernumbr + \" \" + trim(status)");
        probe("NaltoTrk", "ordernumbr + \" \" + stamp14(datetime)");
        probe("NaltoFre", "trim(partnumbr) + \" \" + ordernumbr + \" \" + str(itemamt, 8, 2)");
    }

    // Goes through the form as a user would. A report whose dates are refused fails here, as
    // print() then does not return Close.
    std::string run(EventReport report, Date start, Date end, bool quotes = false) {
        EventReportForm form(*g, services, report);
        form.dates().setStart(start);
        form.dates().setEnd(end);
        form.includeQuotes = quotes;
        EXPECT_EQ(form.print(), FormStep::Close);
        return listed();
    }
};

// The date that counts differs by report. 0000205 goes out on T+2 but was taken on T-1, so it is
// an activity and not a new order; 0000206 goes out on T+3 but was taken on T+2, so it is the
// reverse. A held order is left out of the activity and still counts as a new order.
TEST_F(EventReports, EachFormListsWhatItSelectsOverTheRange) {
    const struct {
        const char* name;
        EventReport report;
        bool quotes;
        const char* listed;
    } cases[] = {
        {"activity: not wait-listed, cancelled nor quoted", EventReport::NaltoAct, false,
         "0000201 PLACED\n0000205 PLACED\n"},
        {"wait-listed or cancelled, CANCELLED! among them", EventReport::NaltoCan, false,
         "0000202 CANCELLED!\n0000203 PLACED\n"},
        {"changes by order, the one at 4 PM on the end date in", EventReport::NaltoTrk, false,
         "0000199 20260616100000\n0000201 20260615090000\n0000205 20260617160000\n"},
        {"non-fee lines by item, 00- and not 0-", EventReport::NaltoFre, false,
         "00-BOWL 0000205    12.34\n00-NAPKIN 0000201    51.00\n"},
        {"new orders without the quote", EventReport::NaltoNew, false,
         "0000201 PLACED\n0000203 PLACED\n0000206 PLACED\n"},
        {"new orders with the quote", EventReport::NaltoNew, true,
         "0000201 PLACED\n0000203 PLACED\n0000204 QUOTE\n0000206 PLACED\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.report, T(), T(2), c.quotes), c.listed);
    }
    // Each print that goes through leaves two entries here; a refused one leaves none, as the test
    // of the wrong dates shows.
    EXPECT_EQ(menuBar.size(), 2 * std::size(cases));
}

TEST_F(EventReports, PrintAtOnceReportsTheWorkstationDateAlone) {
    g->gvWsDate = T(1);
    // A wide range is left behind on purpose: the forms have to start from the workstation date
    // and not take this one over.
    setRange(T(-30), T(30));
    // On T+1 alone the activity finds just a held order and a quote, and takes neither. The one
    // order taken that day is the quote, which the new orders leave out unless asked.
    const std::pair<EventReport, const char*> cases[] = {
        {EventReport::NaltoAct, ""},
        {EventReport::NaltoCan, "0000203 PLACED\n"},
        {EventReport::NaltoTrk, "0000199 20260616100000\n"},
        {EventReport::NaltoNew, ""},
    };
    for (const auto& [report, listing] : cases) {
        SCOPED_TRACE(eventReportName(report));
        EventReportForm form(*g, services, report);
        EXPECT_EQ(form.dates().start(), T(1));
        EXPECT_EQ(form.dates().end(), T(1));
        EXPECT_FALSE(form.includeQuotes);
        EXPECT_EQ(form.print(), FormStep::Close);
        EXPECT_EQ(listed(), listing);
    }
}

TEST_F(EventReports, AStartAfterTheEndIsRefusedInEveryForm) {
    for (EventReport report : {EventReport::NaltoAct, EventReport::NaltoCan, EventReport::NaltoTrk,
                               EventReport::NaltoFre, EventReport::NaltoNew}) {
        SCOPED_TRACE(eventReportName(report));
        dialogs.clearTranscript();
        EventReportForm form(*g, services, report);
        form.dates().setStart(T(3));
        form.dates().setEnd(T(2));
        // The focus goes back to the start date and the form stays open. Neither a document nor a
        // menu bar entry may come of it, which is checked after the loop.
        EXPECT_EQ(form.print(), FormStep::FocusStart);
        EXPECT_EQ(dialogs.transcript(), "note Dates set incorrectly.\n");
    }
    EXPECT_TRUE(presenter.documents.empty());
    EXPECT_TRUE(menuBar.empty());
}

TEST_F(EventReports, TheNonFeeAmountFollowsTheDiscountTotalAndTheFlatRate) {
    // 10 x 3 less 15%, over 2 days: 51.00; at a flat rate the days do not count.
    g->gvCoFlatRate = true;
    // At the flat rate 10 x 3 = 30.00 less 15% gives 25.50. The bowl stays at 12.34, since its
    // order does not discount the total and the stored extension is used as it is.
    EXPECT_EQ(run(EventReport::NaltoFre, T(), T(2)),
              "00-BOWL 0000205    12.34\n00-NAPKIN 0000201    25.50\n");
    EXPECT_EQ(dialogs.transcript(),
              "note Starting Collection of Data. (2000 ms) -> no key\n"
              "note Collection Done. Indexing Results. (until key) -> no key\n");
}

TEST_F(EventReports, TheNonFeeTableHoldsTheOrderAndLineFieldsAndIsClosedAfterTheRun) {
    // Start and end are the same day here, which leaves the napkin line of 0000201 as the single
    // record; the cup and the chair on the same order do not begin with 00-.
    OpenTable& extract = buildNaltoFre(*g, T(), T(0));
    EXPECT_EQ(extract.mode(), engine::UseMode::Exclusive);
    EXPECT_EQ(extract.order(), "itemord");
    EXPECT_EQ(extract.field(d::OrdItem::partnumbr), table(d::OrdItem::kTable).field("partnumbr"));
    EXPECT_EQ(extract.field(d::Order::honoree), table(d::Order::kTable).field("honoree"));
    EXPECT_EQ(extract.field(kItemAmt), engine::numField("itemamt", 11, 2));
    EXPECT_EQ(extract.recordCount(), 1);
    EXPECT_EQ(extract.text(d::Order::ordernumbr), "0000201");
    EXPECT_EQ(extract.number(d::OrdItem::timeqty), 2);
    EXPECT_TRUE(extract.logical(d::Order::dscnttotal));

    // A run replaces the table, and leaves it closed behind it.
    run(EventReport::NaltoFre, T(2), T(3));
    // Order 0000201 is gone from the listing, so nothing of the first table was carried over. The
    // extract reference must not be used from here on, as its table has been closed.
    EXPECT_EQ(listed(), "00-BOWL 0000205    12.34\n00-BOWL 0000206     2.00\n");
    EXPECT_EQ(g->workAreas().find(kNaltoFre), nullptr);
}

TEST_F(EventReports, AFailedCollectionLeavesNoHalfFilledTable) {
    buildNaltoFre(*g, T(), T(2));
    g->workAreas().close(kNaltoFre);
    // Three lines fall between T and T+3, so the second write fails midway. The count of 0
    // afterwards rules out both the row already written and the two rows of the earlier build.
    temp->failNthWrite(2);
    EXPECT_THROW(buildNaltoFre(*g, T(), T(3)), engine::GeneralFailure);
    EXPECT_EQ(table(kNaltoFre).recordCount(), 0);
}

TEST_F(EventReports, PrintLeavesTheCallersWorkAreaAndOrderAsTheyWere) {
    // Order and record are set to values a run would be unlikely to leave by chance. The non-fee
    // report is tried as well because it opens and closes a table of its own.
    OpenTable& items = table(d::OrdItem::kTable);
    items.setOrder("partord");
    items.go(2);
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("");
    orders.go(4);
    g->workAreas().select(d::OrdItem::kTable);
    for (EventReport report : {EventReport::NaltoAct, EventReport::NaltoFre}) {
        run(report, T(), T(2));
        EXPECT_EQ(g->workAreas().selected(), &items);
        EXPECT_EQ(items.order(), "partord");
        EXPECT_EQ(items.recno(), 2);
        EXPECT_EQ(orders.order(), "");
        EXPECT_EQ(orders.recno(), 4);
    }
}

TEST_F(EventReports, TheLaunchersOpenTheirFormsAndRunNothing) {
    shell::ProcedureRegistry procedures;
    std::string opened;
    addEventReportProcedures(procedures, *g, services,
                             [&](std::shared_ptr<EventReportForm> form) {
                                 opened += std::string(eventReportCaption(form->report())) + "\n";
                                 EXPECT_EQ(form->dates().start(), T());
                             });
    // The forms must not pick up this range; the opener above expects each to start at T.
    setRange(T(-5), T(5));
    for (const char* name : {"NaltoAct", "NaltoCan", "NaltoTrk", "NaltoFre", "NaltoNew"})
        EXPECT_TRUE(procedures.run(name)) << name;
    EXPECT_EQ(opened, "Activity Report Control Form\n"
                      "Wait Listed and Cancelled Orders Report Control Form\n"
                      "Order Change Report Control Form\n"
                      "Non-Fee Items Activity Report Control Form\n"
                      "New Orders Report Control Form\n");
    EXPECT_TRUE(presenter.documents.empty());
}

// The shipped layouts, read back as the text they draw.
TEST_F(EventReports, TheShippedLayoutsPrintTheirOrders) {
    // From here on the listing is the text drawn by the shipped layouts, with titles and totals
    // around the orders.
    removeProbeLayouts();
    // The parts have to appear in the sequence given. 0000203 has the status PLACED, but its hold
    // makes the layout print WAIT LISTED. The non-fee total is 12.34 + 51.00 = 63.34.
    const std::pair<EventReport, std::vector<const char*>> cases[] = {
        {EventReport::NaltoAct, {"EVENT ACTIVITY", "0000201", "0000205", "Events"}},
        {EventReport::NaltoCan,
         {"WAIT LISTED AND CANCELLED ORDERS", "BASED ON DELIVERY DATE", "0000202", "CANCELLED!",
          "0000203", "WAIT LISTED"}},
        {EventReport::NaltoTrk, {"ORDER CHANGES", "0000199", "0000201", "0000205", "Changes"}},
        {EventReport::NaltoFre,
         {"NON-FEE ITEMS ACTIVITY", "00-BOWL", "12.34", "Total for", "00-NAPKIN", "51.00",
          "63.34"}},
        {EventReport::NaltoNew, {"NEW ORDERS", "0000201", "0000203", "0000206", "New orders"}},
    };
    for (const auto& [report, parts] : cases) {
        SCOPED_TRACE(eventReportName(report));
        const std::string text = run(report, T(), T(2));
        std::size_t at = 0;
        for (const char* part : parts) {
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
            if (found != std::string::npos)
                at = found;
        }
    }
}

} // namespace
} // namespace zentu::reports::test
