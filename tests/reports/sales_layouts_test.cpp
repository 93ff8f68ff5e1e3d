// The shipped layouts of the commission, tax, item and zip sales reports, as PDF read back.
#include "sales_fixture.h"

namespace zentu::reports::test {
namespace {

using platform::Answer;

TEST_F(SalesLayouts, CommissionsTotalByCatererAndPeriod) {
    catered("0000401", 0, "000007", 12.5, 200);
    catered("0000403", 1, "000007", 8, 100);
    catered("0000402", 1, "000003", 4, 50);
    // An event at 23:00 on the last day of the range must still count, so the end date has to
    // cover the whole day and not stop at midnight.
    event("0000401", 1, 23);
    event("0000403", 1, 10);
    event("0000402", 0, 9);
    setRange(T(), T(1));

    runCommissions(*g, services, {false, false});
    expectIn(pdfText(), {"Fennwick Party Rentals", "CATERER COMMISSIONS",
                         "For Invoice Dates within", "06/15/2026", "06/16/2026", "000003",
                         "Caterer 000003", "1", "50.00", "4.00", "000007", "Caterer 000007", "2",
                         "300.00", "20.50", "Total for the period", "3", "350.00", "24.50"});

    // The first flag asks for the invoices under each caterer, the second for grouping by event
    // date.
    runCommissions(*g, services, {true, false});
    expectIn(pdfText(), {"CATERER COMMISSIONS DETAIL",
                         "For Invoice Dates within",
                         "000003",
                         "0000402",
                         "Maple Hall",
                         "4.00",
                         "Total for the caterer",
                         "4.00",
                         "000007",
                         "0000401",
                         "12.50",
                         "0000403",
                         "8.00",
                         "Total for the caterer",
                         "300.00",
                         "20.50",
                         "Total for the period",
                         "350.00",
                         "24.50",
                         "Invoices",
                         "3"});

    runCommissions(*g, services, {false, true});
    // 0000401 was invoiced on 15 June but its event is on the 16th, so here it joins 0000403 under
    // 06/16/2026. Their hours differ, 23 and 10, yet they form one row of two invoices.
    expectIn(pdfText(), {"CATERER COMMISSIONS BY EVENT DATE", "For Event Dates within", "000003",
                         "06/15/2026", "4.00", "Total for the caterer", "4.00", "000007",
                         "06/16/2026", "2", "300.00", "20.50", "Total for the caterer", "20.50",
                         "Total for the period", "3", "350.00", "24.50"});
}

TEST_F(SalesLayouts, TaxesByCategoryWithTheRateAndTotals) {
    // The same code under another category, added before the rate: a lookup by code alone would
    // find this text first. The last check of the test makes sure that it is not printed.
    lookup("PAYBY", "TX1", "Paid by voucher");
    lookup("TAXRATES", "TX1", "7.25");
    // TX is the beginning of TX1, so the codes must match in full for each category to get its own
    // rate, 5.00 and 7.25.
    lookup("TAXRATES", "TX", "5.00");
    // The tax is stored on the row and the report only adds it up; the amounts are chosen to agree
    // with the rates, such as 7.25 percent of 200 = 14.50.
    const auto taxed = [&](const char* invoice, const char* category, double net, double tax) {
        recap(invoice, 0, net, 0);
        set(table(d::IvcRecap::kTable), {{d::IvcRecap::taxcat, Value(category)},
                                         {d::IvcRecap::tax, Value(tax)},
                                         {d::IvcRecap::total, Value(net + tax)}});
    };
    taxed("0000501", "TX1", 100, 7.25);
    taxed("0000503", "TX1", 200, 14.5);
    taxed("0000502", "TX", 40, 2);
    setRange(T(), T());
    runTaxCats(*g, services);
    const std::string text = pdfText();
    // TX1 adds up to 300 + 21.75 = 321.75, and with the 42.00 of TX the period comes to 363.75.
    expectIn(text, {"TAXES BY CATEGORY",
                    "06/15/2026",
                    "TX",
                    "Rate",
                    "5.00",
                    "0000502",
                    "40.00",
                    "Total for the category",
                    "2.00",
                    "42.00",
                    "TX1",
                    "Rate",
                    "7.25",
                    "0000501",
                    "0000503",
                    "Total for the category",
                    "300.00",
                    "21.75",
                    "321.75",
                    "Total for the period",
                    "340.00",
                    "23.75",
                    "363.75",
                    "Invoices",
                    "3"});
    EXPECT_EQ(text.find("Paid by voucher"), std::string::npos);
}

TEST_F(SalesLayouts, ItemSalesTotalsByItem) {
    // Only the extension and cost vary between lines; the sales category is the same for all
    // three.
    const auto priced = [](double ext, double cost) {
        return Fields{{d::OrdItem::salescat, Value("SALE")},
                      {d::OrdItem::priceext, Value(ext)},
                      {d::OrdItem::itemcost, Value(cost)}};
    };
    order("0000601", "POSTED", true, 0, 1,
          {{"NAPKIN", 50, priced(25, 0.1)}, {"BALLOON", 6, priced(12, 1)}});
    order("0000602", "POSTED", true, 1, 2, {{"NAPKIN", 20, priced(10, 0.1)}});
    setRange(T(), T(1));
    runItemSales(*g, services);
    const std::string text = pdfText();
    // NAPKIN combines both orders, 50 + 20 = 70 units and 25 + 10 = 35.00, and follows BALLOON
    // although it was entered first.
    expectIn(text, {"ITEM SALES", "06/15/2026", "06/16/2026", "BALLOON", "6.00", "12.00", "NAPKIN",
                    "70.00", "35.00", "Total for the period", "76.00", "47.00", "Lines", "3"});
    EXPECT_EQ(text.find("0000601"), std::string::npos) << "a summary prints no detail";
}

TEST_F(SalesLayouts, ZipSalesByZipAndByCustomer) {
    const auto zipOrder = [&](const std::string& number, const char* zip, const char* company,
                              double total) {
        // The orders go out the day before the one-day range while their invoice date lies in it,
        // so they cannot be selected by out date.
        order(number, "POSTED", true, -1, 0);
        set(table(d::Order::kTable), {{d::Order::invoicedt, Value(T())},
                                      {d::Order::billzip, Value(zip)},
                                      {d::Order::billcity, Value("Springfield")},
                                      {d::Order::billco, Value(company)},
                                      {d::Order::ordtot, Value(total)}});
    };
    zipOrder("0000701", "12345", "Maple Hall", 100);
    // The leading blank is deliberate: this order must fall into the same group as 12345, making
    // two orders and 150.00.
    zipOrder("0000702", " 12345", "Maple Hall", 50);
    zipOrder("0000703", "02110", "Cedar Club", 30);
    // Takes the place of the date dialog: the report calls it when it needs a range, and it sets T
    // for both ends.
    const GetDatesRunner today = [this] { setRange(T(), T()); };
    // Answers are queued before the call because the report asks its questions while it runs. No
    // gives the plain list by zip code.
    dialogs.answer(Answer::No);
    ZipRp(*g, services, today);
    expectIn(pdfText(),
             {"SALES BY ZIP CODE", "06/15/2026", "02110", "Springfield", "1", "30.00", "12345",
              "Springfield", "2", "150.00", "Total for the period", "3", "180.00"});
    // Yes to the first question selects the layout by customer and brings a second question, so
    // two answers are queued.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    ZipRp(*g, services, today);
    expectIn(pdfText(), {"SALES BY ZIP CODE AND CUSTOMER", "02110", "0000703", "30.00",
                         "Cedar Club", "Total for the zip code", "30.00", "12345", "0000701",
                         "100.00", "0000702", "50.00", "Maple Hall", "2", "150.00",
                         "Total for the zip code", "150.00", "Total for the period", "180.00"});
}

TEST_F(SalesLayouts, ItemSalesByCategoryTotals) {
    // The lines carry their own out and in times, at eight o'clock on the first and the last day
    // of the range.
    const auto at = [](double ext) {
        return Fields{{d::OrdItem::outdt, Value(engine::DateTime(T(), 8 * 3600))},
                      {d::OrdItem::indt, Value(engine::DateTime(T(1), 8 * 3600))},
                      {d::OrdItem::priceext, Value(ext)}};
    };
    order("0000801", "PLACED", true, 0, 1, {{"CHAIR", 10, at(20)}, {"TENT", 1, at(300)}});
    order("0000802", "POSTED", true, 0, 1, {{"CHAIR", 5, at(10)}});
    OpenTable& invt = table(d::Invt::kTable);
    // The category comes from the inventory and not from the order line, so each item sold needs a
    // row here.
    for (const auto& [item, size] : {std::pair{"CHAIR", "SEAT"}, std::pair{"TENT", "STRU"}}) {
        invt.appendBlank();
        set(invt, {{d::Invt::part_numbr, Value(item)}, {d::Invt::sizecat, Value(size)}});
    }
    dialogs.answerChoice(0);
    dialogs.answer(Answer::No);
    SizeCatRp(*g, services, [this] { setRange(T(), T(1)); });
    // CHAIR adds up the placed and the posted order, 10 + 5 = 15 units and 20 + 10 = 30.00; with
    // the tent that makes 16 units and 330.00.
    expectIn(pdfText(), {"ITEM SALES BY CATEGORY", "06/15/2026", "06/16/2026", "CHAIR", "0000801",
                         "CHAIR", "0000802", "SEAT", "Total for the category", "15.00", "30.00",
                         "TENT", "STRU", "300.00", "Total for the period", "16.00", "330.00"});
}

} // namespace
} // namespace zentu::reports::test
