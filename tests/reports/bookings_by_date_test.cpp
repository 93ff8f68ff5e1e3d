/*
 * Checks the three bookings reports from the form down to the printed page: which layout and tag a
 * run picks, which orders it takes, which headings it prints. The fixture puts probe layouts in
 * place that print one line of text per order, so the selection cases can compare a plain listing.
 * A run queues its dialog answers, prints through an ActivityForm and leaves its result in the
 * presenter's documents. The company record steers it: oetype decides whether a report comes out,
 * misc_chrg2 which layout is used. Tests of the shipped layouts have to remove the probe layouts
 * before they print.
 */
#include "reports_fixture.h"

#include "reports/bookings_by_date.h"
#include "reports/order_activity.h"

#include "data/company.h"
#include "shell/procedure_registry.h"

#include <array>
#include <cstdio>

namespace zentu::reports::test {
namespace {

namespace fs = std::filesystem;
using platform::Answer;

// The standard orders with reps J (0000101), JA (0000102) and AB (0000104), a CANCELLED!
// order, and the company record of a rental business.
class BookingsByDate : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
        order("0000114", "CANCELLED!", true, 3, 5);
        OpenTable& orders = table(d::Order::kTable);
        // The exact seeks below look for order numbers, so the ordernumbr order has to be active
        // for them. It is switched off again after the loop.
        orders.setOrder("ordernumbr");
        for (const auto& [number, rep] :
             {std::pair{"0000101", "J"}, std::pair{"0000102", "JA"}, std::pair{"0000104", "AB"}}) {
            EXPECT_TRUE(orders.seek(Value(number), engine::SeekMode::Exact));
            set(orders, {{d::Order::salesman, Value(rep)}});
        }
        orders.setOrder("");
        data->createTable(d::CoCtrl::definition());
        OpenTable& company = g->workAreas().use(data, d::CoCtrl::kTable, engine::UseMode::Shared,
                                                engine::Buffering::None, "co_ctrl");
        company.appendBlank();
        set(company, {{d::CoCtrl::oetype, Value("RENTAL & STORE")}});
        // The selection cases expect this table to be selected still after a run, although the run
        // itself works on other tables.
        g->workAreas().select(d::OrdItem::kTable);
        // Every bookings layout lists its orders and prints its heading lines at the end.
        for (const char* name : {"AcFuture", "AcFut2", "Future", "Fut2", "AcFutrWk", "AcFutWk2",
                                 "FutureWk", "FutWk2"}) {
            probe(name, "ordernumbr + \" \" + trim(status) + \" \" + trim(salesman)");
            // Opened for append, because probe() has just written the file and its order line must
            // stay. The two values print the heading for the sales rep field and the one for the
            // rep list; the cases below fill one of them at most.
            std::ofstream(probeFolder / (std::string(name) + ".zrl"), std::ios::app)
                << "summary 10\n  value 0 0 250 10 gvRptMsg1\n"
                   "  value 250 0 250 10 gvRepOutRptPhrase\n";
        }
    }

    // The settings of one run. Start and end count days from T, so -10 and 7 stand for T-10 to
    // T+7. The rep goes into the single rep field and the list into the rep list field, which
    // match codes differently.
    struct Run {
        ActivityReport report;
        int start;
        int end;
        bool detail = true;
        bool byCustomer = false;
        bool inDate = false;
        std::string rep = {};
        const char* list = "";
    };
    // Both answers are queued before print, in the order the form asks: individual orders first,
    // then the grouping. Emptying the documents ties the listing to this run, so a refused run
    // reads "(no report)" and not the previous listing. The rep heading must be empty again after
    // the print, or it could turn up in the next report.
    std::string run(const Run& r) {
        ActivityForm form(*g, services, r.report);
        form.dates().setStart(T(r.start));
        form.dates().setEnd(T(r.end));
        form.inDate = r.inDate;
        form.rep = r.rep;
        form.setRepList(r.list);
        dialogs.answer(r.detail ? Answer::Yes : Answer::No);
        dialogs.answer(r.byCustomer ? Answer::Yes : Answer::No);
        presenter.documents.clear();
        EXPECT_EQ(form.print(), FormStep::Close);
        EXPECT_EQ(g->gvRepOutRptPhrase, "");
        return listed();
    }
    // Gives an empty name when nothing was printed, so a caller can compare it without reading
    // from an empty list.
    std::string layoutRun() {
        return presenter.documents.empty() ? "" : presenter.documents.back().name;
    }
};

// Tries the four pairs of date kind and grouping with a zero, a positive and a negative charge 2.
// The charge has no part in the tag: grouping by customer uses acctdt for both date kinds,
// grouping by date has a tag of its own for each.
TEST_F(BookingsByDate, TheLayoutAndTagByDateGroupingAndChargeTwo) {
    const struct {
        bool inDate;
        bool byCustomer;
        const char* zero;
        const char* other;
        const char* tag;
    } choices[] = {
        {true, true, "AcFuture", "AcFut2", "acctdt"},
        {true, false, "Future", "Fut2", "dtaccord"},
        {false, true, "AcFutrWk", "AcFutWk2", "acctdt"},
        {false, false, "FutureWk", "FutWk2", "outaccor"},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.zero);
        EXPECT_STREQ(bookingsLayout(c.inDate, c.byCustomer, 0), c.zero);
        EXPECT_STREQ(bookingsLayout(c.inDate, c.byCustomer, 2.5), c.other);
        // A negative charge 2 is a charge 2 all the same.
        EXPECT_STREQ(bookingsLayout(c.inDate, c.byCustomer, -1), c.other);
        EXPECT_STREQ(bookingsTag(c.inDate, c.byCustomer), c.tag);
    }
    // The totals question defaults to No only in FutureFm; so does its grouping question.
    EXPECT_EQ(detailQuestion(BookingsReport::FutureFm).defaultButton, 2);
    EXPECT_EQ(groupingQuestion(BookingsReport::FutureFm).defaultButton, 2);
    for (BookingsReport report : {BookingsReport::OutLstFm, BookingsReport::RepOutFm}) {
        EXPECT_EQ(detailQuestion(report).defaultButton, 1);
        EXPECT_EQ(groupingQuestion(report).defaultButton, 1);
    }
    // The rep out list asks about "customer number" where the other two forms ask about
    // "customer"; the refusal test below compares both wordings in full.
    EXPECT_STREQ(groupingQuestion(BookingsReport::RepOutFm).text,
                 "Would you like to see sales by customer number instead.");

    // The run takes the company's charge 2 as it stands.
    set(table("co_ctrl"), {{d::CoCtrl::misc_chrg2, Value(-1.5)}});
    // Out dates grouped by date with a charge of -1.5 lead to FutWk2. The second run, in dates by
    // customer with a charge of 0, leads to AcFuture.
    run({ActivityReport::OutLstFm, 0, 0});
    EXPECT_EQ(layoutRun(), "FutWk2");
    set(table("co_ctrl"), {{d::CoCtrl::misc_chrg2, Value(0)}});
    run({ActivityReport::FutureFm, 0, 0, true, true, true});
    EXPECT_EQ(layoutRun(), "AcFuture");
}

// An expected listing fixes which orders are taken, their sequence and the heading after them. The
// rep field is trimmed, put in capitals and matched against the start of a code, so " j " takes J
// and JA. The rep list compares whole codes, so "j, ab" takes J and AB and leaves out JA, though
// order 0000102 goes out within the same range.
TEST_F(BookingsByDate, TheOrdersOfTheRangeByStatusAndRep) {
    const struct {
        const char* name;
        Run run;
        const char* listed;
    } cases[] = {
        {"future by out date: finished orders in, cancelled and quotes out",
         {ActivityReport::FutureFm, -10, 7},
         "0000106 POSTED\n0000107 IN\n0000110 PLACED\n0000111 PLACED\n0000112 PICKED\n"
         "0000101 PLACED J\n0000105 PICKED\n0000103 PLACED\n0000113 PLACED\n"
         "0000104 PLACED AB\n0000102 PICKED JA\n"},
        {"future by in date, one day",
         {ActivityReport::FutureFm, -8, -8, true, false, true},
         "0000106 POSTED\n"},
        {"future, rep J takes J and JA, latest first by customer",
         {ActivityReport::FutureFm, -10, 7, true, true, false, " j "},
         "0000102 PICKED JA\n0000101 PLACED J\nfor Sales Rep: J\n"},
        {"out list", {ActivityReport::OutLstFm, -10, -5}, "0000106 POSTED\n0000107 IN\n"},
        {"rep out list, empty list: orders without a rep not yet finaled",
         {ActivityReport::RepOutFm, -10, 7},
         "0000110 PLACED\n0000111 PLACED\n0000112 PICKED\n0000105 PICKED\n0000103 PLACED\n"
         "0000113 PLACED\nfor REP:\n"},
        {"rep out list, whole codes of the list",
         {ActivityReport::RepOutFm, -10, 7, true, false, false, "", "j, ab"},
         "0000101 PLACED J\n0000104 PLACED AB\nfor REP: J, AB\n"},
        {"totals only: the headings and no order",
         {ActivityReport::FutureFm, -10, 7, false, false, false, "J"},
         "for Sales Rep: J\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A stale message is planted before each run. A run without a sales rep has to blank it,
        // or it would be printed as a heading.
        g->gvRptMsg1 = "left over";
        EXPECT_EQ(run(c.run), c.listed);
        EXPECT_EQ(g->gvRptMsg1, c.run.report == ActivityReport::FutureFm && !c.run.rep.empty()
                                    ? "for Sales Rep: J"
                                    : "");
        // The caller's selection is back.
        EXPECT_EQ(g->workAreas().selected(), &table(d::OrdItem::kTable));
        // The list field edits the list the rep reports share, as typed.
        EXPECT_EQ(g->gvRepList, c.run.list);
    }
}

// The refusal comes after both questions, so the transcript holds three messages for each form.
// The form still ends with Close, which run() checks.
TEST_F(BookingsByDate, OnlyARentalCompanyGetsAReportAfterBothQuestions) {
    set(table("co_ctrl"), {{d::CoCtrl::oetype, Value("STORE")}});
    for (ActivityReport report :
         {ActivityReport::FutureFm, ActivityReport::OutLstFm, ActivityReport::RepOutFm}) {
        SCOPED_TRACE(activityCaption(report));
        // The transcript is compared as a whole, so what the previous form left in it has to go
        // first.
        dialogs.clearTranscript();
        EXPECT_EQ(run({report, -10, 7}), "(no report)\n");
        const std::string grouping = report == ActivityReport::RepOutFm
                                         ? "Would you like to see sales by customer number instead."
                                         : "Would you like to see sales by customer instead.";
        EXPECT_EQ(dialogs.transcript(),
                  "message \"About to show totals only.\" [YesNo] Would you like to see "
                  "individual orders. -> Yes\n"
                  "message \"About to show sales by date.\" [YesNo] " +
                      grouping +
                      " -> No\n"
                      "message \"Future Bookings is only for Rental Stores.\" [Ok] No report. -> "
                      "Ok\n");
    }
}

TEST_F(BookingsByDate, TheFormsAreOpenedByTheirMenuProcedures) {
    shell::ProcedureRegistry procedures;
    std::string opened;
    ActivityOpeners openers;
    // Stands in for the window: each procedure is judged by the form it hands over, which must
    // start at T, on out dates and with no rep.
    openers.activity = [&](ActivityForm& form) {
        opened += std::string(activityCaption(form.report())) + "\n";
        EXPECT_EQ(form.dates().start(), T());
        EXPECT_FALSE(form.inDate);
        EXPECT_EQ(form.rep, "");
    };
    addActivityProcedures(procedures, *g, services, openers);
    for (const char* name : {"FutureRp", "OutLstRp", "RepOutLs"})
        EXPECT_TRUE(procedures.run(name)) << name;
    // Captions are collected in the order the procedures ran, so a form that is missing, opened
    // twice or mixed up with another shows here.
    EXPECT_EQ(opened, "Future Sales Report Control Form\nOut List Report Control Form\n"
                      "Rep Out List Report Control Form\n");
}

TEST_F(BookingsByDate, TheShippedLayoutsPrintOrdersTotalsAndHeadings) {
    removeProbeLayouts();
    // Writes the one document of the last run as a PDF and has pdftotext turn it back into text,
    // so the PDF writer is tested along with the layout. It has to be called after run(), which
    // empties the documents first.
    const auto pdfText = [this] {
        EXPECT_EQ(presenter.documents.size(), 1u);
        const report::Document& document = presenter.documents.back();
        const fs::path pdf = probeFolder.parent_path() / (document.name + ".pdf");
        report::writePdf(document, pdf);
        std::string text;
        if (FILE* pipe = popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
            std::array<char, 4096> chunk{};
            // fread returns 0 at the end of the output and so ends the loop. A chunk may be
            // shorter than 4096 bytes, so it is appended by the length actually read.
            while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
                text.append(chunk.data(), n);
            EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
        }
        return text;
    };
    // Each search starts where the previous part was found, so text further up the page does not
    // count. A missing part leaves the position as it was, and the parts after it are still
    // checked.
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
    // The higher customer number goes to the lower order number; the customer layout is expected
    // to print 000020 before 000010. The comparison goes through std::string because two character
    // pointers would be compared by address.
    for (const auto& [number, total, charge] :
         {std::tuple{"0000101", 250.0, 12.5}, std::tuple{"0000102", 100.0, 5.0}}) {
        ASSERT_TRUE(orders.seek(Value(number), engine::SeekMode::Exact));
        set(orders,
            {{d::Order::ordtot, Value(total)},
             {d::Order::misc_chrg2, Value(charge)},
             {d::Order::custnumbr, Value(number == std::string("0000101") ? "000020" : "000010")}});
    }
    // The rep field J takes J and JA: two orders, 250.00 + 100.00 = 350.00, and charges of 12.50 +
    // 5.00 = 17.50. The rep list J takes 0000101 alone: one order and 250.00. The company's charge
    // of 7 merely picks a layout with the Chrg 2 column; the amounts in it are those of the
    // orders.
    const struct {
        Run run;
        double charge2;
        std::vector<const char*> parts;
    } runs[] = {
        {{ActivityReport::FutureFm, 0, 7, true, false, false, "J"},
         0,
         {"BOOKINGS BY OUT DATE", "06/15/2026", "06/22/2026", "for Sales Rep: J", "0000101",
          "250.00", "Orders", "1", "0000102", "100.00", "Orders of the period", "2", "350.00"}},
        {{ActivityReport::FutureFm, 0, 9, true, true, true, "J"},
         7,
         {"BOOKINGS BY CUSTOMER, IN DATES", "Chrg 2", "000020", "0000101", "12.50", "250.00",
          "000010", "0000102", "5.00", "100.00", "Orders of the period", "17.50", "350.00"}},
        {{ActivityReport::RepOutFm, 0, 7, false, false, false, "", "J"},
         0,
         {"BOOKINGS BY OUT DATE", "for REP: J", "Out on", "06/15/2026", "250.00",
          "Orders of the period", "1", "250.00"}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.parts.front());
        set(table("co_ctrl"), {{d::CoCtrl::misc_chrg2, Value(r.charge2)}});
        run(r.run);
        const std::string text = pdfText();
        expectIn(text, r.parts);
        // With totals only, the order still counts in the line of its day, but its number must not
        // be printed.
        if (!r.run.detail)
            EXPECT_EQ(text.find("0000101"), std::string::npos) << text;
    }
}

// Two date kinds, two groupings and two charges make 2 x 2 x 2 = 8 runs, which reach each of the
// eight layouts once.
TEST_F(BookingsByDate, EveryShippedBookingsLayoutPrintsItsOrdersAndItsChargeTwoColumn) {
    removeProbeLayouts();
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("ordernumbr");
    ASSERT_TRUE(orders.seek(Value("0000103"), engine::SeekMode::Exact));
    set(orders, {{d::Order::ordtot, Value(75.0)}, {d::Order::misc_chrg2, Value(4.25)}});
    for (const bool inDate : {false, true}) {
        for (const bool byCustomer : {false, true}) {
            for (const double charge2 : {0.0, 3.0}) {
                const std::string layout = bookingsLayout(inDate, byCustomer, charge2);
                SCOPED_TRACE(layout);
                set(table("co_ctrl"), {{d::CoCtrl::misc_chrg2, Value(charge2)}});
                // 0000103 goes out on T+1 and comes back on T+3.
                run({ActivityReport::FutureFm, inDate ? 3 : 1, inDate ? 3 : 1, true, byCustomer,
                     inDate});
                // Ends the test when the wrong layout or none was printed, because the next line
                // reads the last document and needs one to be there.
                ASSERT_EQ(layoutRun(), layout);
                const report::Document& document = presenter.documents.back();
                const fs::path pdf = probeFolder.parent_path() / (layout + ".pdf");
                report::writePdf(document, pdf);
                std::string text;
                if (FILE* pipe =
                        popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
                    std::array<char, 4096> chunk{};
                    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
                        text.append(chunk.data(), n);
                    EXPECT_EQ(pclose(pipe), 0);
                }
                EXPECT_NE(text.find(inDate ? "IN DATE" : "OUT DATE"), std::string::npos) << text;
                EXPECT_NE(text.find("0000103"), std::string::npos) << text;
                EXPECT_NE(text.find("75.00"), std::string::npos) << text;
                // The order carries a charge of 4.25 in all eight runs, so whether column and
                // amount appear depends on the company's charge alone.
                EXPECT_EQ(text.find("Chrg 2") != std::string::npos, charge2 != 0) << text;
                EXPECT_EQ(text.find("4.25") != std::string::npos, charge2 != 0) << text;
            }
        }
    }
}

} // namespace
} // namespace zentu::reports::test
