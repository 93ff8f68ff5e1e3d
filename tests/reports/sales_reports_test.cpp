/*
 * Runs the sales reports and their forms on small tables and compares what was presented with an
 * expected listing. A test adds rows dated by T(n), n days from a fixed day T, queues the answers
 * its dialogs will need, runs the report and reads the result through listed(), the dialog
 * transcript and the selected work area. The date range is shared state, stored by setRange or by
 * a form, so it must be in place before a report runs. Many rows sit just inside or just outside a
 * limit, so moving one by a day can change several listings.
 */
#include "sales_fixture.h"

#include "shell/procedure_registry.h"

namespace zentu::reports::test {
namespace {

using platform::Answer;

// --- Caterer Commissions ----------------------------------------------------------------------

class Commissions : public SalesReports {
protected:
    // Invoices of the range T..T+1 (and one after it), their orders' events around the end.
    void postedCommissions() {
        // The second argument is the invoice day counted from T, the last one the commission. With
        // the range T..T+1 the invoices 0000401 to 0000403 pass by invoice date, while 0000406, at
        // T+2, doesn't.
        catered("0000401", 0, "000007", 12.5); // event on the end day at 23:00
        catered("0000402", 1, "000003", 0);    // no commission, event in range
        catered("0000403", 1, "000007", 8);    // event the day after the end
        catered("0000404", 0, "000000", 5);    // caterer 0
        catered("0000405", 0, "      ", 5);    // no caterer
        catered("0000406", 2, "000003", 9);    // invoiced after the end, event in range
        recap("0000407", 0, 0, 0, -40);        // a payment row
        // An event has a day and an hour. 0000401 at T+1 23:00 still belongs to a range ending on
        // T+1, and 0000403, one hour later at T+2 0:00, doesn't: the end day counts up to
        // midnight.
        event("0000401", 1, 23);
        event("0000402", 0, 9);
        event("0000403", 2, 0);
        event("0000404", 0, 9);
        event("0000405", 0, 9);
        event("0000406", 1, 12);
        setRange(T(), T(1));
    }
};

TEST_F(Commissions, ByInvoiceOrEventDateWithOrWithoutDetail) {
    postedCommissions();
    // The first flag of the choice switches to the detail report CaterDtl, the second from invoice
    // dates to event dates. The expected text doubles as the trace, so a failure shows which case
    // it came from.
    struct Case {
        CommissionChoice choice;
        const char* expected;
    };
    // Both invoice-date cases give 0000402, 0000401, 0000403, since caterer 000003 goes before
    // 000007 whatever the invoice numbers. By event date 0000403 drops out (T+2) and 0000406 comes
    // in (T+1). The 20260616 in the CaterCom1 rows is T+1, T being 15 June 2026, without the
    // event's hour.
    const Case cases[] = {
        {{false, false},
         "For Invoice Dates within\ndetail\nCaterCom 0000402 000003\ndetail\n"
         "CaterCom 0000401 000007\ndetail\nCaterCom 0000403 000007\n"},
        {{true, false},
         "For Invoice Dates within\ndetail\nCaterDtl 0000402 000003\ndetail\n"
         "CaterDtl 0000401 000007\ndetail\nCaterDtl 0000403 000007\n"},
        // The event-date summary leaves out the commission of 0 and goes by caterer, then day.
        {{false, true},
         "For Event Dates within\ndetail\nCaterCom1 0000406 000003 20260616\ndetail\n"
         "CaterCom1 0000401 000007 20260616\n"},
        {{true, true},
         "For Event Dates within\ndetail\nCaterDtl 0000402 000003\ndetail\n"
         "CaterDtl 0000406 000003\ndetail\nCaterDtl 0000401 000007\n"},
    };
    // Gives the orders an order and a position before the first run. The loop doesn't set them
    // again, so each later case runs on what the previous one put back.
    OpenTable& orders = table(d::Order::kTable);
    orders.setOrder("invoicedt");
    orders.goTop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        runCommissions(*g, services, c.choice);
        EXPECT_EQ(listed(), c.expected);
        EXPECT_EQ(selected(), "ORDER") << "the caller's selection is back";
        EXPECT_EQ(orders.order(), "invoicedt") << "the orders' order is put back";
    }
    EXPECT_EQ(g->workAreas().find(kCaterCom1), nullptr) << "the extract is closed after its run";
}

TEST_F(Commissions, FormRefusesAnInvertedRangeAndClosesAfterPrint) {
    postedCommissions();
    // The stored range is T..T+1 here, yet the opened form shows T for both dates. The start moved
    // to T+2 therefore lies past the end, and print must refuse: the form stays open, the focus
    // goes to the start and nothing is presented.
    CommForm form(*g, services);
    form.open();
    EXPECT_EQ(form.dates().start(), T());
    EXPECT_EQ(form.dates().end(), T());
    form.dates().setStart(T(2));
    EXPECT_EQ(form.print(), FormStep::FocusStart);
    EXPECT_EQ(dialogs.transcript(), "note Dates set incorrectly.\n");
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(listed(), "(no report)\n");

    // One answer is queued for each calendar call. A picked date moves the focus on, from the
    // start to the end and from the end to the run step. The range is then T..T+1, which includes
    // 0000401, invoiced on T.
    calendarAnswers = {T()};
    EXPECT_EQ(form.calendar(DateField::Start), FormStep::FocusEnd);
    calendarAnswers = {T(1)};
    EXPECT_EQ(form.calendar(DateField::End), FormStep::FocusRun);
    form.choice.invoiceDetail = true;
    EXPECT_EQ(form.print(), FormStep::Close);
    EXPECT_TRUE(form.closed());
    EXPECT_NE(listed().find("CaterDtl 0000401"), std::string::npos);

    // The queued dates are used up by now, so this calendar returns none, and the form closes
    // instead of going on with the end date it had.
    CommForm abandoned(*g, services);
    abandoned.open();
    EXPECT_EQ(abandoned.calendar(DateField::End), FormStep::Close) << "left without a date";
    EXPECT_TRUE(abandoned.closed());
}

// --- Taxes by Category ------------------------------------------------------------------------

TEST_F(SalesReports, TaxCategoriesReadTheirOwnRateEntryNeverAnotherCategorysCode) {
    // Entries that a loose match would confuse. TX1 also exists under PAYBY, so a search by code
    // alone could return the voucher text; TX is the beginning of TX1 and TX10, so a search by
    // prefix could give it their rates. The right answers are 5.00 for TX and 7.25 for TX1.
    lookup("PAYBY", "TX1", "Paid by tax voucher");
    lookup("TAXRATES", "TX1", "7.25");
    lookup("TAXRATES", "TX10", "9.00");
    lookup("TAXRATES", "TX", "5.00");
    // Adds a recap row, then fills in its category. The second step writes to the current row, so
    // it relies on recap leaving the new row current; nothing may move the table in between.
    const auto taxed = [&](const char* invoice, int day, const char* category, double net) {
        recap(invoice, day, net, 0);
        set(table(d::IvcRecap::kTable), {{d::IvcRecap::taxcat, Value(category)}});
    };
    // The TX row is entered after the first TX1 row, so a listing in entry order would differ from
    // the expected one, which goes by category: TX, TX1, TX9.
    taxed("0000501", 0, "TX1", 100);
    taxed("0000502", 0, "TX", 50);
    taxed("0000503", 0, "TX1", 0);   // no items
    taxed("0000504", -1, "TX1", 80); // before the range
    taxed("0000505", 0, "TX9", 20);  // a category with no entry
    table(d::IvcRecap::kTable).setOrder("ivcnum");
    TaxCatForm form(*g, services);
    form.open();
    EXPECT_EQ(form.print(), FormStep::Close);
    // The rate stands on a line of its own below the invoice. 0000505 has no such line, because
    // TX9 has no entry, but the invoice itself is still listed.
    EXPECT_EQ(listed(), "detail\nTaxCat 0000502 TX\n5.00\n"
                        "detail\nTaxCat 0000501 TX1\n7.25\n"
                        "detail\nTaxCat 0000505 TX9\n");
    EXPECT_EQ(selected(), "ORDER");
    EXPECT_EQ(table(d::IvcRecap::kTable).order(), "ivcnum") << "the recap's order is put back";
}

// --- Item Sales -------------------------------------------------------------------------------

class ItemSales : public SalesReports {
protected:
    // The two numbers after the flag are the out and return days from T. For the range T..T+1 the
    // orders 0000601 (out on T) and 0000602 (out on T+1) are in. 0000604, out on T-1, is not,
    // although it was invoiced on T, and 0000603 fails by its status.
    void soldOrders() {
        const Fields blank = {{d::OrdItem::salescat, Value("")}};
        // Out today, invoiced three days ago: taken by its out date.
        order("0000601", "POSTED", true, 0, 2,
              {{"CHAIR", 10}, {"NAPKIN", 50, sale()}, {"candle", 4, blank}},
              {{d::Order::invoicedt, Value(T(-3))}});
        order("0000602", "POSTED", true, 1, 3, {{"BALLOON", 6, sale()}});
        order("0000603", "IN", true, 0, 1, {{"NAPKIN", 20, sale()}});
        order("0000604", "POSTED", true, -1, 0, {{"NAPKIN", 7, sale()}},
              {{d::Order::invoicedt, Value(T())}});
        // This status counts as posted too: the Apron line is in the listings below, so a test for
        // equality with POSTED would lose it.
        order("0000605", "POSTED!", true, 0, 0, {{"Apron", 2, sale()}});
    }
};

TEST_F(ItemSales, SoldLinesOfPostedOrdersGoingOutInTheRangeByItem) {
    soldOrders();
    setRange(T(), T(1));
    // Selects the order lines instead of the orders, so that the last check shows the form going
    // back to the caller's own selection and not to a fixed table.
    g->workAreas().select(d::OrdItem::kTable);
    // The form is used without open() and takes the stored range as it is: BALLOON, out on T+1, is
    // listed.
    ItmSalesForm form(*g, services);
    EXPECT_EQ(form.run(), FormStep::Close);
    EXPECT_TRUE(form.closed());
    // Three progress notes go up and a single removal follows the last stage.
    EXPECT_EQ(dialogs.transcript(), "note Doing Setup. (kept shown)\n"
                                    "note Collecting Data. (kept shown)\n"
                                    "note Refining and Sorting Data. (kept shown)\n"
                                    "remove note\n");
    // Sorted by item without regard to case: candle comes before NAPKIN, while a comparison by
    // character code would put it last, lower-case letters coming after upper-case ones. The CHAIR
    // of 0000601 is missing although its order qualifies, so lines are chosen one by one and not
    // by whole orders.
    EXPECT_EQ(listed(), "ItmSales 0000605/0000605 Apron SALE\n"
                        "ItmSales 0000602/0000602 BALLOON SALE\n"
                        "ItmSales 0000601/0000601 candle\n"
                        "ItmSales 0000601/0000601 NAPKIN SALE\n");
    EXPECT_EQ(selected(), "ORDITEM");
}

TEST_F(ItemSales, EachLineTakesItsOwnOrderApartFromItsOrdersOtherLinesOrWithoutOne) {
    soldOrders();
    // Lines added later, away from their orders' other lines, and lines of no order at all.
    OpenTable& items = table(d::OrdItem::kTable);
    // The sequence is chosen to expose a join that keeps the previous order. GLITTER follows
    // RIBBON, so after a failed search it could be listed under 0000602; its second line repeats
    // the failed number. TWINE follows BOW of a posted order but belongs to 0000603, whose status
    // is IN. std::pair deduces const char* from literals of any length, which gives the elements
    // one type and lets the braces form a list.
    for (const auto& [number, item] :
         {std::pair{"0000602", "RIBBON"}, std::pair{"0000699", "GLITTER"},
          std::pair{"0000699", "GLITTER"}, std::pair{"0000605", "BOW"},
          std::pair{"0000603", "TWINE"}}) {
        items.appendBlank();
        set(items, {{d::OrdItem::ordernumbr, Value(number)},
                    {d::OrdItem::partnumbr, Value(item)},
                    {d::OrdItem::orderqnty, Value(1)},
                    {d::OrdItem::salescat, Value("SALE")}});
    }
    setRange(T(), T(1));
    ItmSalesForm form(*g, services);
    EXPECT_EQ(form.run(), FormStep::Close);
    // The four rows of the previous test plus RIBBON and BOW, each sorted in by item and shown
    // with its own order number, although they were appended after the other lines.
    EXPECT_EQ(listed(), "ItmSales 0000605/0000605 Apron SALE\n"
                        "ItmSales 0000602/0000602 BALLOON SALE\n"
                        "ItmSales 0000605/0000605 BOW SALE\n"
                        "ItmSales 0000601/0000601 candle\n"
                        "ItmSales 0000601/0000601 NAPKIN SALE\n"
                        "ItmSales 0000602/0000602 RIBBON SALE\n");
}

TEST_F(ItemSales, FormKeysAndItsRangeAsStored) {
    soldOrders();
    setRange(T(1), T(1));
    ItmSalesForm form(*g, services);
    form.dates().setStart(T(3));
    EXPECT_EQ(form.dates().end(), T(3)) << "a start past the end takes the end with it";
    // Moving the end doesn't pull the start along: the start stays at T+3, so the range is
    // inverted from here on. Unlike the commission form, this one runs with it.
    form.dates().setEnd(T(2));
    EXPECT_EQ(form.key(DateField::Start, DateKey::Enter), FormStep::FocusEnd);
    EXPECT_EQ(form.key(DateField::End, DateKey::Enter), FormStep::Close) << "Enter runs";
    // A document without rows is still a document, and listed() gives an empty text for it; "(no
    // report)" would mean that none was presented. Esc further down must leave this count at 1.
    ASSERT_EQ(presenter.documents.size(), 1u);
    EXPECT_EQ(listed(), "") << "an end before the start finds nothing, unasked";

    ItmSalesForm quitting(*g, services);
    EXPECT_EQ(quitting.key(DateField::Start, DateKey::Escape), FormStep::Close);
    EXPECT_TRUE(quitting.closed());
    EXPECT_EQ(presenter.documents.size(), 1u) << "Esc runs nothing";
}

// --- Sales by Zip Code ------------------------------------------------------------------------

class ZipSales : public SalesReports {
protected:
    // Lets order() create the row and then fills in its invoice and billing fields, so the row
    // must still be current at that point. The order goes out the day before its invoice: 0000701,
    // invoiced on T, leaves on T-1 and is still listed for T..T+1, so the out date isn't what the
    // range is compared with.
    void zipOrder(const std::string& number, const char* status, int invoiced, const char* zip,
                  const char* company, bool transfer = false) {
        order(number, status, true, invoiced - 1, invoiced);
        set(table(d::Order::kTable), {{d::Order::invoicedt, Value(T(invoiced))},
                                      {d::Order::billzip, Value(zip)},
                                      {d::Order::billco, Value(company)},
                                      {d::Order::transfer, Value(transfer)}});
    }
    // Makes a date dialog that just stores the given range. The dates are captured by value
    // because the runner is called after range() has returned.
    GetDatesRunner range(Date start, Date end) {
        return [this, start, end] { setRange(start, end); };
    }
};

TEST_F(ZipSales, PostedOrdersByZipLeadingBlanksDroppedTransfersNeverListed) {
    zipOrder("0000701", "POSTED", 0, "12345", "Maple Hall");
    // Listed and sorted as 12345. With its two blanks kept it would come before 02110, since a
    // blank sorts before a digit.
    zipOrder("0000702", "POSTED", 1, "  12345", "Brook Catering");
    zipOrder("0000703", "POSTED", 0, "02110", "Cedar Club");
    zipOrder("0000704", "IN", 0, "02110", "Cedar Club");
    zipOrder("0000705", "POSTED", 0, "02110", "Transfer Co", true);
    zipOrder("0000706", "POSTED", 3, "02110", "Cedar Club");
    // Answers are used in the order they are queued. After No to the customer data no further
    // question follows, so one answer is enough.
    dialogs.answer(Answer::No);
    ZipRp(*g, services, range(T(), T(1)));
    EXPECT_EQ(dialogs.transcript(), std::string("note ") + kZipNote +
                                        " (kept shown)\n"
                                        "remove note\n"
                                        "message \"Decision required\" [YesNo] Show Customer "
                                        "Data? -> No\n");
    EXPECT_EQ(listed(), "ZipRp [02110] 0000703\nZipRp [12345] 0000701\nZipRp [12345] 0000702\n");

    dialogs.clearTranscript();
    // The second Yes goes to the question about order detail, which follows the first Yes. Within
    // a zip code the rows now go by company, so Brook Catering (0000702) stands before Maple Hall
    // (0000701), the reverse of the plain list.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    ZipRp(*g, services, range(T(), T(1)));
    EXPECT_NE(dialogs.transcript().find("message \"Decision required.\" [YesNo] Do you want to "
                                        "see order detail -> Yes"),
              std::string::npos);
    EXPECT_EQ(listed(), "detail\nZipCusRp [02110] Cedar Club 0000703\n"
                        "detail\nZipCusRp [12345] Brook Catering 0000702\n"
                        "detail\nZipCusRp [12345] Maple Hall 0000701\n");
    EXPECT_EQ(selected(), "ORDER");
    EXPECT_EQ(g->workAreas().find(kZipRp), nullptr);
}

TEST_F(ZipSales, NothingPostedOrOnlyTransfers) {
    zipOrder("0000705", "POSTED", 0, "02110", "Transfer Co", true);
    zipOrder("0000704", "IN", 1, "02110", "Cedar Club");
    // Nothing posted in the range, or the dialog quit (a start after the end): not a word more.
    for (const auto& [start, end] : {std::pair{T(1), T(1)}, std::pair{T(1), T()}}) {
        // T+1 holds just 0000704, whose status is IN. No answer is queued in these passes, because
        // the question about customer data must not come up.
        dialogs.clearTranscript();
        ZipRp(*g, services, range(start, end));
        EXPECT_EQ(dialogs.transcript(),
                  std::string("note ") + kZipNote + " (kept shown)\nremove note\n");
        EXPECT_EQ(listed(), "(no report)\n");
    }
    // Only a transfer: it counts for going on, and is never listed.
    dialogs.answer(Answer::No);
    ZipRp(*g, services, range(T(), T()));
    ASSERT_EQ(presenter.documents.size(), 1u);
    EXPECT_EQ(listed(), "");
}

// --- Item Sales by Category -------------------------------------------------------------------

class CategorySales : public SalesReports {
protected:
    // Surrounds the range T..T+1 with rental lines. A line is in when its own time away overlaps
    // the range: TENT, gone from T-2 to T+3, is listed, and the TABLE of 0000801, leaving on T+2,
    // is not. The SALE line stays out of this report.
    void rentals() {
        // Gives a line its times: out at 8:00 (8 * 3600 = 28800 seconds into the day) and back at
        // 20:00 (72000), on days counted from T.
        const auto at = [](int out, int in) {
            return Fields{{d::OrdItem::outdt, Value(engine::DateTime(T(out), 8 * 3600))},
                          {d::OrdItem::indt, Value(engine::DateTime(T(in), 20 * 3600))}};
        };
        order("0000801", "PLACED", true, 0, 1,
              {{"CHAIR", 10, at(0, 1)},
               {"TENT", 1, at(-2, 3)}, // out before the range, back after it
               {"GONE", 2, at(0, 1)},  // no longer an item
               {"X", 1, at(0, 1)},     // a text line
               {"NAPKIN", 5, Fields{{d::OrdItem::salescat, Value("SALE")}}},
               {"TABLE", 3, at(2, 3)}}); // out after the range
        // This quote and the cancelled order after it each have a CHAIR out in the range, yet
        // neither order appears in the listings; the PLACED and POSTED ones do.
        order("0000802", "QUOTE", true, 0, 1, {{"CHAIR", 4, at(0, 1)}});
        order("0000803", "CANCELLED", true, 0, 1, {{"CHAIR", 5, at(0, 1)}});
        order("0000804", "POSTED", true, 0, 1, {{"TABLE", 2, at(0, 1)}, {"CHAIR", 1, at(0, 1)}});
        OpenTable& invt = table(d::Invt::kTable);
        // GONE gets no row here, so no category can be found for it. The report must keep such a
        // line and list it under empty brackets.
        for (const auto& [item, size, category] :
             {std::tuple{"CHAIR", "SEAT", "Seating"}, std::tuple{"TABLE", "TABL", ""},
              std::tuple{"TENT", "STRU", "Canvas tents"}}) {
            invt.appendBlank();
            set(invt, {{d::Invt::part_numbr, Value(item)},
                       {d::Invt::sizecat, Value(size)},
                       {d::Invt::category, Value(category)}});
        }
    }
};

TEST_F(CategorySales, RentalLinesOfTheRangeByTheChosenCategory) {
    rentals();
    const GetDatesRunner dates = [this] { setRange(T(), T(1)); };
    // Choices count from 0: this one picks "1. Size Category", and the 1 further down picks "2.
    // Category".
    dialogs.answerChoice(0);
    dialogs.answer(Answer::No);
    SizeCatRp(*g, services, dates);
    EXPECT_EQ(dialogs.transcript(),
              "note Make A Selection (kept shown)\n"
              "choose \"Item Sales by Category\" 1. Size Category  / 2. Category / 3. Price "
              "Category / 4. Abbr Category / 5. Misc Category -> 1. Size Category \n"
              "remove note\n"
              "message \"User Choice\" [YesNo] Totals Only? -> No\n");
    // Ordered by category, then item, then order, so the CHAIR of 0000801 precedes that of
    // 0000804. The detail marks come from the No to "Totals Only?"; after the Yes in the second
    // run they are gone.
    EXPECT_EQ(listed(), "detail\nsizecat [] GONE 0000801\n"
                        "detail\nsizecat [SEAT] CHAIR 0000801\n"
                        "detail\nsizecat [SEAT] CHAIR 0000804\n"
                        "detail\nsizecat [STRU] TENT 0000801\n"
                        "detail\nsizecat [TABL] TABLE 0000804\n");

    // The category; totals only.
    dialogs.answerChoice(1);
    dialogs.answer(Answer::Yes);
    SizeCatRp(*g, services, dates);
    // Grouped by the other field, TABLE moves from the last group to the one without a name, next
    // to GONE, and Canvas tents now comes before Seating.
    EXPECT_EQ(listed(), "sizecat [] GONE 0000801\nsizecat [] TABLE 0000804\n"
                        "sizecat [Canvas tents] TENT 0000801\n"
                        "sizecat [Seating] CHAIR 0000801\n"
                        "sizecat [Seating] CHAIR 0000804\n");
    EXPECT_EQ(selected(), "ORDER");
    EXPECT_EQ(g->workAreas().find(kSizeCat), nullptr);
}

TEST_F(CategorySales, DatesQuitOrPopUpLeftEndsWithoutAReport) {
    rentals();
    // A start after the end is how the report learns that the date dialog was quit. It must stop
    // before its pop-up, so no choice is queued.
    SizeCatRp(*g, services, [this] { setRange(T(1), T()); });
    EXPECT_EQ(dialogs.transcript(), "") << "the date dialog quit";
    // std::nullopt stands for a pop-up left without a choice. The dates are good this time, so the
    // report gets as far as the pop-up and has to end there.
    dialogs.answerChoice(std::nullopt);
    SizeCatRp(*g, services, [this] { setRange(T(), T(1)); });
    EXPECT_EQ(listed(), "(no report)\n");
    EXPECT_EQ(g->workAreas().find(kSizeCat), nullptr);
    EXPECT_EQ(selected(), "ORDER");
}

// --- Registration -----------------------------------------------------------------------------

TEST_F(SalesReports, EachProcedureReachesItsWindowOrRuns) {
    shell::ProcedureRegistry procedures;
    std::vector<std::string> opened;
    SalesReportOpeners openers;
    // The openers record their names instead of showing windows, so the list proves which one each
    // procedure reaches, and in what order.
    openers.commissions = [&] { opened.push_back("CommFrm"); };
    openers.taxCats = [&] { opened.push_back("TaxCatFm"); };
    openers.itemSales = [&](ItmSalesForm& form) {
        opened.push_back("ItmSales");
        form.quit();
    };
    // Called for ZipRp and again for SizeCatRp, hence the two GetDates in the list; the inverted
    // range ends both.
    openers.getDates = [&] {
        opened.push_back("GetDates");
        setRange(T(1), T()); // quit
    };
    addSalesReportProcedures(procedures, *g, services, openers);
    for (const char* name : {"CommRpt", "TaxCatReport", "ItmSales", "ZipRp", "SizeCatRp"})
        procedures.run(name);
    EXPECT_EQ(opened, (std::vector<std::string>{"CommFrm", "TaxCatFm", "ItmSales", "GetDates",
                                                "GetDates"}));
    EXPECT_EQ(selected(), "ORDER");
}

} // namespace
} // namespace zentu::reports::test
