/*
 * Checks what the inventory return and account history reports select, sort, compute and say,
 * using small hand-built tables. Each fixture runs its base SetUp first, because its own rows go
 * into tables and globals reached through the base. InventoryRoi reads the ROI work table after a
 * run, while AccountHistory reads rows listed by a probe layout. The two layout fixtures derived
 * from them remove the probes last, so the shipped layouts print, and the text comes back through
 * a PDF and pdftotext to expectIn. Dates are day offsets from T, which puts boundary cases one day
 * apart.
 */
#include "reports_fixture.h"

#include "reports/account_history.h"
#include "reports/inventory_roi.h"

#include "data/customers.h"
#include "printing/print_copies.h"

#include <array>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace zentu::reports::test {
namespace {

using platform::Answer;
namespace fs = std::filesystem;

// Fixed notation with two decimals makes doubles comparable as exact text: 1.5 becomes "1.50" and
// 0 becomes "0.00".
std::string money(double value) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << value;
    return out.str();
}

// Items of two categories and a short description; orders of June by out date (T is 15 June)
// and invoice date, priced per unit or by time, some discounted.
class InventoryRoi : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        struct Item {
            const char* number;
            const char* desc;
            const char* cat;
        };
        // Each item has a role: CHAIRW has a lower-case description to show that keys are
        // capitalised, AB has one too short for a partial key, and IDLE is on no order, so it must
        // never reach ROI.
        for (const Item& item :
             {Item{"TENT20", "Canopy tent", "TENT"}, Item{"CHAIRW", "chair white", "FURN"},
              Item{"BENCH", "Bench oak", "FURN"}, Item{"AB", "Ab", "MISC"},
              Item{"IDLE", "Idle stock", "MISC"}}) {
            // The inventory cost of 999 matches no line cost, so a report that took its cost from
            // the item instead of the order line would show at once.
            OpenTable& invt = table(d::Invt::kTable);
            invt.appendBlank();
            set(invt, {{d::Invt::part_numbr, Value(item.number)},
                       {d::Invt::desc, Value(item.desc)},
                       {d::Invt::abbrcat, Value(item.cat)},
                       {d::Invt::cost, Value(999.0)}});
        }
        // The default period is 1 to 30 June 2026; tests that need 1 July included widen it to
        // T(16).
        setRange(T(-14), T(15));
    }

    // A line: item, quantity, unit price, extension, discount percent and line cost.
    static Line line(const char* item, double qty, double price, double ext, double discount,
                     double cost) {
        // The extension is given rather than computed, so a line can state either the full price
        // (4 x 10 = 40) or one already discounted (30).
        return {item,
                qty,
                {{d::OrdItem::price1, Value(price)},
                 {d::OrdItem::priceext, Value(ext)},
                 {d::OrdItem::discount, Value(discount)},
                 {d::OrdItem::itemcost, Value(cost)}}};
    }
    void roiOrder(const std::string& number, const char* status, int out, int invoiced,
                  const std::vector<Line>& lines) {
        // The out and invoice dates are set apart because Rent selects by the first and Sales by
        // the second; the in date is just two days after the out date.
        order(number, status, true, out, out + 2, lines,
              {{d::Order::invoicedt, Value(T(invoiced))}});
    }
    void addRoiOrders() {
        // Out on the first day of the period but invoiced the day after its end: in for Rent, out
        // for Sales.
        roiOrder("0000201", "POSTED", -14, 16,
                 {line("TENT20", 1, 200, 200, 0, 150), line("CHAIRW", 10, 2, 20, 0, 1.5)});
        // Both CHAIRW lines have 25 percent off 4 x 10, the first with the extension still at 40,
        // the second already at 30. GONE has no inventory row.
        roiOrder("0000202", "PLACED", 0, 0,
                 {line("CHAIRW", 4, 10, 40, 25, 1.5), line("CHAIRW", 4, 10, 30, 25, 1.5),
                  line("GONE", 1, 5, 5, 0, 1)});
        // This order and the next have both dates inside the period, so only their status can keep
        // them out.
        roiOrder("0000203", "CANCELLED!", 1, 1, {line("BENCH", 1, 50, 50, 0, 20)});
        roiOrder("0000204", "QUOTE", 2, 2, {line("BENCH", 2, 50, 100, 0, 20)});
        // Both dates fall on the last day of the period, which must count as inside.
        roiOrder("0000205", "IN", 15, 15, {line("BENCH", 3, 40, 120, 0, 20)});
        // The reverse of 0000201: out one day after the end but invoiced within the period, so
        // Sales takes it and Rent does not.
        roiOrder("0000206", "POSTED", 16, -1, {line("AB", 1, 8, 8, 0, 0)});
    }

    // ROI in its order: key, item, order, cost, extension and discount.
    std::string roiRows() {
        OpenTable* roi = g->workAreas().find(kROI);
        // Returning a marker makes a run that left no ROI table fail as a readable mismatch, and
        // keeps it distinct from an empty table, which gives an empty string.
        if (roi == nullptr)
            return "(no ROI)\n";
        std::string out;
        for (roi->goTop(); !roi->eof(); roi->skip()) {
            // ROI reuses inventory and order field names: the grouping key sits in vndr_part and
            // the line cost in cost.
            out += std::string(engine::trim(roi->text(d::Invt::vndr_part))) + " " +
                   std::string(engine::trim(roi->text(d::Invt::part_numbr))) + " " +
                   roi->text(d::Order::ordernumbr) + " " + money(roi->number(d::Invt::cost)) + " " +
                   money(roi->number(d::OrdItem::priceext)) + " " +
                   money(roi->number(d::OrdItem::discount)) + "\n";
        }
        return out;
    }

    // Builds a fresh form for each call, so no key or bound carries over; the ROI table and the
    // presented documents do outlive it.
    FormStep run(RoiKeyField field, RoiFormula formula, int position = 0, int length = 0,
                 const char* from = "", const char* to = "") {
        InvtRoiForm form(*g, services);
        form.field = field;
        form.formula = formula;
        form.position = position;
        form.length = length;
        form.from = from;
        form.to = to;
        return form.run();
    }
};

TEST_F(InventoryRoi, RentJoinsLinesOutInThePeriodCostOncePerItemDiscountsAsAmounts) {
    addRoiOrders();
    // On the first line of 0000202, 25 percent of 40 is 10, so the row shows 30.00 with a discount
    // of 10.00. The second line already stands at 30 and shows 25.00, its percentage unchanged.
    EXPECT_EQ(run(RoiKeyField::PartNumber, RoiFormula::Rent), FormStep::Close);
    // Out on the start date and on the end date in; cancelled and quoted orders, the line of
    // a missing item and the order out after the end left out. CHAIRW's three lines carry its
    // line cost once; the per-unit line at full price is discounted, the one already
    // discounted keeps its percentage.
    EXPECT_EQ(roiRows(), "BENCH BENCH 0000205 20.00 120.00 0.00\n"
                         "CHAIRW CHAIRW 0000201 1.50 20.00 0.00\n"
                         "CHAIRW CHAIRW 0000202 0.00 30.00 10.00\n"
                         "CHAIRW CHAIRW 0000202 0.00 30.00 25.00\n"
                         "TENT20 TENT20 0000201 150.00 200.00 0.00\n");
    // Two lines of 0000201, three of 0000202 and one of 0000205 make six. The GONE line is still
    // counted here and drops out only when the lines meet the inventory, leaving five ROI rows.
    EXPECT_EQ(g->workAreas().find(kROIItems)->recordCount(), 6);
    EXPECT_EQ(dialogs.transcript(), "note Doing Setup. (kept shown)\n"
                                    "note Collecting Data Phase 1. (kept shown)\n"
                                    "note Collecting Data Phase 2. (kept shown)\n"
                                    "note Refining and Sorting Data. (kept shown)\n"
                                    "remove note\n");
    // A summary, with the main menu bar left alone; no key is written into the items.
    ASSERT_EQ(presenter.documents.size(), 1u);
    EXPECT_TRUE(menuBar.empty());
    OpenTable& invt = table(d::Invt::kTable);
    for (invt.goTop(); !invt.eof(); invt.skip())
        EXPECT_EQ(engine::trim(invt.text(d::Invt::vndr_part)), "");
}

TEST_F(InventoryRoi, SalesTakesInvoiceDatesAndKeysByCategoryWithinBounds) {
    addRoiOrders();
    // Invoiced on the end date (0000205) in, invoiced after it (0000201) out; category keys
    // group their items, lower-case bounds compare in capitals.
    run(RoiKeyField::AbbreviatedCategory, RoiFormula::Sales);
    // With 0000201 out of the period, the first CHAIRW line of 0000202 now carries the 1.50, so
    // the cost goes to the first line selected. Within FURN the rows follow the order number, not
    // the item.
    EXPECT_EQ(roiRows(), "FURN CHAIRW 0000202 1.50 30.00 10.00\n"
                         "FURN CHAIRW 0000202 0.00 30.00 25.00\n"
                         "FURN BENCH 0000205 20.00 120.00 0.00\n"
                         "MISC AB 0000206 0.00 8.00 0.00\n");
    // FURN equals the upper bound and is kept, so the bounds are inclusive; MISC lies above it and
    // goes.
    run(RoiKeyField::AbbreviatedCategory, RoiFormula::Sales, 0, 0, "f", "furn");
    EXPECT_EQ(roiRows(), "FURN CHAIRW 0000202 1.50 30.00 10.00\n"
                         "FURN CHAIRW 0000202 0.00 30.00 25.00\n"
                         "FURN BENCH 0000205 20.00 120.00 0.00\n");
    // A start after the end finds nothing: an empty summary, no message.
    setRange(T(15), T(-14));
    run(RoiKeyField::AbbreviatedCategory, RoiFormula::Sales);
    EXPECT_EQ(roiRows(), "");
    // One document for each of the three runs, the one without rows included.
    EXPECT_EQ(presenter.documents.size(), 3u);
}

TEST_F(InventoryRoi, PartialDescriptionKeyDropsItemsBlankThere) {
    addRoiOrders();
    // The end moves to 1 July so that 0000206 is within the period; AB can then be missing only
    // because its key is blank.
    setRange(T(-14), T(16));
    // Third to sixth characters of the description, in capitals; "Ab" has none.
    run(RoiKeyField::Description, RoiFormula::Rent, 3, 4);
    // "chair white" gives "air " and "Bench oak" gives "nch ", capitalised and trimmed here, while
    // "Canopy tent" gives NOPY. Rows sort by this key, so CHAIRW comes before BENCH.
    EXPECT_EQ(roiRows(), "AIR CHAIRW 0000201 1.50 20.00 0.00\n"
                         "AIR CHAIRW 0000202 0.00 30.00 10.00\n"
                         "AIR CHAIRW 0000202 0.00 30.00 25.00\n"
                         "NCH BENCH 0000205 20.00 120.00 0.00\n"
                         "NOPY TENT20 0000201 150.00 200.00 0.00\n");
}

TEST_F(InventoryRoi, ALineKeyedInLowerCaseJoinsItsItem) {
    roiOrder("0000301", "PLACED", 0, 0, {line("bench", 1, 50, 50, 0, 20)});
    run(RoiKeyField::PartNumber, RoiFormula::Rent);
    EXPECT_EQ(roiRows(), "BENCH BENCH 0000301 20.00 50.00 0.00\n");
}

TEST_F(InventoryRoi, RefusedPartialKeysLeaveTheFormOpen) {
    struct Case {
        RoiKeyField field;
        int position;
        int length;
        FormStep step;
        const char* message;
    };
    // Positions count from 1 and the last character taken must lie within the field: position 2
    // with length 4 ends at 5, past the four of MiscCategory, and position 1 with length 6 ends at
    // 6, past the five of LedgerCode. The step names the entry that gets the focus.
    const Case cases[] = {
        {RoiKeyField::Description, 3, 0, FormStep::FocusKeyLength,
         "Length must be specified when a partial key is specified."},
        {RoiKeyField::MiscCategory, 2, 4, FormStep::FocusKeyPosition,
         "Only four characters in source field."},
        {RoiKeyField::PartNumber, 16, 1, FormStep::FocusKeyPosition,
         "Only 15 characters in source field."},
        {RoiKeyField::LedgerCode, 1, 6, FormStep::FocusKeyPosition,
         "Only five characters in source field."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.field, RoiFormula::Rent, c.position, c.length), c.step) << c.message;
        EXPECT_EQ(dialogs.transcript(),
                  std::string("message \"") + kPartialKeyTitle + "\" [Ok] " + c.message +
                      " -> Ok\n");
        // The transcript accumulates, so without clearing it the next case would be compared with
        // this message as well.
        dialogs.clearTranscript();
    }
    // A refusal comes before any printing, so none of the four cases may have presented a
    // document.
    EXPECT_TRUE(presenter.documents.empty());
    // The description has no limit of its own.
    EXPECT_EQ(run(RoiKeyField::Description, RoiFormula::Rent, 20, 10), FormStep::Close);
}

TEST_F(InventoryRoi, EnterInTheEndDateRunsEscapeQuits) {
    InvtRoiForm form(*g, services);
    // A value other than zero, so that the zero seen after Escape proves a reset.
    g->selectedrn = 5;
    EXPECT_EQ(form.key(DateField::End, DateKey::Enter), FormStep::Close);
    EXPECT_EQ(presenter.documents.size(), 1u);
    EXPECT_EQ(form.key(DateField::Start, DateKey::Escape), FormStep::Close);
    EXPECT_EQ(g->selectedrn, 0);
    // Still the one document from Enter: Escape closes the form without running the report.
    EXPECT_EQ(presenter.documents.size(), 1u);
}

// The customers: the blank record, the cash customer and one with orders of June.
class AccountHistory : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        data->createTable(d::AcctInfo::definition());
        OpenTable& customers = g->workAreas().use(data, d::AcctInfo::kTable);
        // The order of these rows matters, because atCustomer goes by record number: 1 is blank, 2
        // is the cash customer and 3 is Maple Hall.
        for (const auto& [number, company] : {std::pair{"      ", ""}, std::pair{"000001", "CASH"},
                                              std::pair{"000042", "Maple Hall"}}) {
            customers.appendBlank();
            set(customers,
                {{d::AcctInfo::acctnum, Value(number)}, {d::AcctInfo::company, Value(company)}});
        }
        // The orders have no lines, since the history lists orders only. Each memo contains its
        // own number, which shows later that memos were copied with the right order.
        const auto add = [this](const char* number, const char* customer, const char* status,
                                int out, int in) {
            order(number, status, true, out, in, {},
                  {{d::Order::custnumbr, Value(customer)},
                   {d::Order::intmemo, Value(std::string("memo of ") + number)}});
        };
        add("0000301", "000042", "POSTED", -3, -1); // back before the start
        add("0000302", "000042", "POSTED", -2, 0);  // back on the start date
        add("0000303", "000042", "IN", 1, 3);
        add("0000304", "000042", "CANCELLED!", 2, 4);
        add("0000305", "000042", "POSTED", 3, 7); // back on the end date
        add("0000306", "000042", "PLACED", 4, 8); // back after the end
        add("0000307", "000043", "POSTED", 1, 2); // another customer's
        // The probe prints the order number and status of each row, which is what the expected
        // lists below consist of.
        probe("AccHisRp", "ordernumbr + \" \" + trim(status)");
        // A leftover phrase from another report: a dated run must replace it and a run over all
        // history must leave it alone.
        g->gvRptPhrase1 = "earlier report";
    }
    void atCustomer(int recno) { table(d::AcctInfo::kTable).go(recno); }

    // The form over the current customer as AccHisRp opens it, its dates set.
    std::string printed(bool dated, bool posted, Date start = T(), Date end = T(7)) {
        std::string out;
        // The form exists only inside the callback, so the dates, the tick and the printing all
        // happen there. If the customer is refused the callback is not called and the result stays
        // empty.
        AccHisRp(*g, services, [&](AccHisForm& form) {
            form.dates().setStart(start);
            form.dates().setEnd(end);
            form.postedOnly = posted;
            EXPECT_EQ(dated ? form.printForDates() : form.printAll(), FormStep::Close);
            out = listed();
        });
        return out;
    }
};

TEST_F(AccountHistory, RefusesTheBlankRecordAllowsTheCashCustomer) {
    // The refusal comes before the form is opened, so the callback must not run at all.
    atCustomer(1);
    bool shown = false;
    AccHisRp(*g, services, [&](AccHisForm&) { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(
        dialogs.transcript(),
        "message \"Account needs to be selected\" [Ok] Cannot print Account History. -> Ok\n");
    atCustomer(2);
    std::string caption;
    AccHisRp(*g, services, [&](AccHisForm& form) {
        // Caption and dates are read while the form is alive; both dates start out as today, which
        // is T here.
        caption = form.caption();
        EXPECT_EQ(form.dates().start(), T());
        EXPECT_EQ(form.dates().end(), T());
    });
    EXPECT_EQ(caption, "Account History 000001 CASH");
}

TEST_F(AccountHistory, DatedByInDateBothDaysInPostedOnlyWhenTicked) {
    atCustomer(3);
    // In dates from T to T(7) take 0000302 to 0000305. 0000301 came back a day early, 0000306 a
    // day late, and 0000307 belongs to customer 000043.
    EXPECT_EQ(printed(true, false),
              "0000305 POSTED\n0000304 CANCELLED!\n0000303 IN\n0000302 POSTED\n");
    EXPECT_EQ(g->gvRptPhrase1, "06/15/2026 - 06/22/2026");
    EXPECT_EQ(printed(true, true), "0000305 POSTED\n0000302 POSTED\n");
    // The copy held every order of the customer, memos too, latest out date first; it is
    // closed after printing.
    EXPECT_EQ(g->workAreas().find(printing::kTmpOrdPk), nullptr);
    // The last run printed just two orders, yet the copy holds six. Dates and the posted tick
    // therefore filter the printing, not the copying, and only the customer limits the copy.
    OpenTable copy(tempStore(*g), printing::kTmpOrdPk, engine::UseMode::Shared);
    std::string copied;
    for (copy.goTop(); !copy.eof(); copy.skip())
        copied += copy.text(d::Order::ordernumbr) + " " + copy.text(d::Order::intmemo) + "\n";
    EXPECT_EQ(copied,
              "0000306 memo of 0000306\n0000305 memo of 0000305\n0000304 memo of 0000304\n"
              "0000303 memo of 0000303\n0000302 memo of 0000302\n0000301 memo of 0000301\n");
    EXPECT_EQ(menuBar.size(), 4u);
}

TEST_F(AccountHistory, AllHistoryKeepsTheEarlierPhraseWrongDatesRefused) {
    atCustomer(3);
    // The posted tick is on and the default dates are set, yet all six orders appear: printAll
    // heeds neither.
    EXPECT_EQ(printed(false, true), "0000306 PLACED\n0000305 POSTED\n0000304 CANCELLED!\n"
                                    "0000303 IN\n0000302 POSTED\n0000301 POSTED\n");
    EXPECT_EQ(g->gvRptPhrase1, "earlier report");

    // Drops the document printed above, so that the emptiness check below speaks for the refused
    // run alone.
    presenter.documents.clear();
    AccHisRp(*g, services, [&](AccHisForm& form) {
        form.dates().setStart(T(1));
        form.dates().setEnd(T());
        // A start one day after the end is refused with a note, and the form stays open with the
        // focus on the start date.
        EXPECT_EQ(form.printForDates(), FormStep::FocusStart);
    });
    EXPECT_TRUE(presenter.documents.empty());
    EXPECT_EQ(dialogs.transcript(), "note Dates set incorrectly.\n");
}

// The text of the last document written to a PDF file and read back with pdftotext.
std::string pdfText(const RecordingPresenter& presenter, const fs::path& folder) {
    // ASSERT macros return void and cannot be used in a function that returns a string, so the
    // check is an EXPECT followed by an early return that keeps back() off an empty vector.
    EXPECT_FALSE(presenter.documents.empty());
    if (presenter.documents.empty())
        return {};
    const report::Document& document = presenter.documents.back();
    const fs::path pdf = folder / (document.name + ".pdf");
    report::writePdf(document, pdf);
    // The -layout option keeps text of one printed row together, which the ordered search relies
    // on, and the final dash sends the text to standard output for the pipe.
    const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        // fread returns 0 at the end of the output, which ends the loop; only the n bytes read are
        // appended, as the chunk is not null-terminated.
        while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
            text.append(chunk.data(), n);
        // The shell exits with a nonzero status when it cannot find the command, so a missing tool
        // is reported here by name.
        EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
    }
    return text;
}

void expectIn(const std::string& text, std::initializer_list<const char*> parts) {
    std::size_t at = 0;
    for (const char* part : parts) {
        // Each search starts where the previous match began, so the parts must appear in the order
        // given. A missing part leaves the position alone, and the rest are still checked.
        const std::size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
        if (found != std::string::npos)
            at = found;
    }
}

// The shipped layouts, read back from their PDF.
class RoiHistoryLayouts : public InventoryRoi {
protected:
    void SetUp() override {
        InventoryRoi::SetUp();
        removeProbeLayouts();
    }
    // This member hides the free function of the same name, so the call has to be qualified with
    // test::.
    std::string pdfText() { return test::pdfText(presenter, probeFolder.parent_path()); }
};

TEST_F(RoiHistoryLayouts, KeyGroupsWithTheirRatiosAndThePeriod) {
    addRoiOrders();
    setRange(T(-14), T(16));
    run(RoiKeyField::AbbreviatedCategory, RoiFormula::Rent);
    // FURN: 20 + 30 + 30 + 120 over 1.50 + 20; MISC has no cost: its ratio blank.
    std::string text = pdfText();
    // Each group lists lines, quantity, income, cost and ratio. FURN has 10 + 4 + 4 + 3 = 21 units
    // and 200 / 21.50 = 930.23 percent. The last row divides the sums, 408 / 171.50 = 237.90, and
    // does not average the group ratios.
    expectIn(text, {"Fennwick Party Rentals",
                    "RETURN ON RENTAL INVENTORY",
                    "06/01/2026",
                    "-",
                    "07/01/2026",
                    "FURN",
                    "4",
                    "21.00",
                    "200.00",
                    "21.50",
                    "930.23",
                    "MISC",
                    "1",
                    "1.00",
                    "8.00",
                    "0.00",
                    "TENT",
                    "1",
                    "1.00",
                    "200.00",
                    "150.00",
                    "133.33",
                    "All keys",
                    "6",
                    "408.00",
                    "171.50",
                    "237.90"});
    EXPECT_EQ(text.find("BENCH"), std::string::npos) << "summary only:\n" << text;
    // All four orders are also invoiced within this wider period, so only the formula changes:
    // (200 - 21.50) / 21.50 gives 830.23 percent, and TENT (200 - 150) / 150 gives 33.33.
    run(RoiKeyField::AbbreviatedCategory, RoiFormula::Sales);
    // Invoiced from the start to the end: the same lines, income less cost over cost.
    expectIn(pdfText(), {"RETURN ON SALES INVENTORY", "FURN", "4", "200.00", "21.50", "830.23",
                         "MISC", "TENT", "33.33", "All keys", "6", "408.00", "171.50", "137.90"});
}

class AccountHistoryLayout : public AccountHistory {
protected:
    void SetUp() override {
        AccountHistory::SetUp();
        removeProbeLayouts();
    }
};

TEST_F(AccountHistoryLayout, CustomerPeriodOrdersAndTotals) {
    atCustomer(3);
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("ordernumbr");
    // The total and site must land on 0000305, so the test stops here if the seek fails rather
    // than changing another order.
    ASSERT_TRUE(orders.seek(Value("0000305")));
    set(orders, {{d::Order::ordtot, Value(250.0)}, {d::Order::shipco, Value("Maple Hall Lawn")}});
    // Prints 0000305 and 0000302; only the first was given a total, so the sum for both orders is
    // 250.00.
    printed(true, true);
    expectIn(pdfText(presenter, probeFolder.parent_path()),
             {"ACCOUNT HISTORY", "000042 Maple Hall", "06/15/2026 - 06/22/2026", "0000305",
              "POSTED", "06/18/2026", "06/22/2026", "Maple Hall Lawn", "250.00", "0000302",
              "Orders", "2", "250.00"});
    // Without dates the heading reads "All history" where the period stood, and all six orders of
    // the customer are counted.
    printed(false, false);
    const std::string all = pdfText(presenter, probeFolder.parent_path());
    expectIn(all, {"000042 Maple Hall", "All history", "0000306", "0000301", "Orders", "6"});
    EXPECT_EQ(all.find("earlier report"), std::string::npos) << all;
}

} // namespace
} // namespace zentu::reports::test
