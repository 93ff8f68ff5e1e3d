// ItmChng: the price of a changed line, and what it books.
#include "line_booking_fixture.h"

#include "data/availability.h"
#include "ui/window_registry.h"

#include <functional>

namespace zentu::orders {
namespace {

using platform::Answer;
namespace Line = data::OrdItem;
namespace Hdr = data::Order;

class LineChangeTest : public test::LineBookingFixture {
public:
    // "price1 price2 priceext timeqty timeunit" of line 1.
    std::string priced() {
        // Of the two prices, price1 includes the order's price factor and price2 is the price
        // before it.
        auto& l = line(1);
        return test::money(l.number(Line::price1)) + " " + test::money(l.number(Line::price2)) +
               " " + test::money(l.number(Line::priceext)) + " " +
               test::whole(l.number(Line::timeqty)) + " " +
               std::string(engine::trim(l.text(Line::timeunit)));
    }
};

struct PriceCase {
    const char* name;
    std::function<void(LineChangeTest&)> change; // sets up and runs the change of line 1
    std::vector<Answer> answers;
    const char* priced;
    const char* shown; // the dialogs' transcript
};

// Price and extension are worked out from the item, the header and what was on the line before. A
// typed price survives a quantity change, while a new item or category is priced again.
TEST_F(LineChangeTest, PricesTheLineFromTheItemOrKeepsWhatTheUserTyped) {
    const std::vector<PriceCase> cases = {
        {"a new item takes its flat price",
         [](LineChangeTest& t) { t.enter(1, "CHAIR", 3); },
         {},
         "5.00 5.00 15.00 1 FLAT RATE",
         ""},
        {"the price factor applies to the price before it",
         [](LineChangeTest& t) {
             // 5.00 x 1.5 gives 7.50, and two of them give 15.00. The 5.00 is kept in price2 for
             // the next change.
             t.setHeader({{"pricefactr", 1.5}});
             t.enter(1, "CHAIR", 2);
         },
         {},
         "7.50 5.00 15.00 1 FLAT RATE",
         ""},
        {"without a factor a quantity change keeps a typed price",
         [](LineChangeTest& t) {
             t.enter(1, "CHAIR", 2);
             // Only the quantity changes after this, so the item's 5.00 does not come back: 3 x
             // 4.00 gives 12.00.
             t.setLineFields(1, {{"price1", 4.0}});
             t.enter(1, "CHAIR", 3);
         },
         {},
         "4.00 4.00 12.00 1 FLAT RATE",
         ""},
        {"with a factor repeated quantity changes give the same price",
         [](LineChangeTest& t) {
             // Each change has to start again from price2. Applying the factor to price1 would
             // give 11.25 at the second change, instead of 7.50 each time and 5 x 7.50 = 37.50 at
             // the end.
             t.setHeader({{"pricefactr", 1.5}});
             t.enter(1, "CHAIR", 2);
             t.enter(1, "CHAIR", 4);
             t.enter(1, "CHAIR", 5);
         },
         {},
         "7.50 5.00 37.50 1 FLAT RATE",
         ""},
        {"with a factor a typed price is the price before the factor",
         [](LineChangeTest& t) {
             t.setHeader({{"pricefactr", 1.5}});
             t.enter(1, "CHAIR", 2);
             // 6.00 differs from the 7.50 worked out before, so it is taken as a new price before
             // the factor: 6.00 x 1.5 = 9.00, and 3 x 9.00 = 27.00.
             t.setLineFields(1, {{"price1", 6.0}});
             t.enter(1, "CHAIR", 3);
         },
         {},
         "9.00 6.00 27.00 1 FLAT RATE",
         ""},
        {"the order's time unit picks the item's price for it",
         [](LineChangeTest& t) {
             // WEEK is the item's second time unit, so all of them have to be searched. The
             // extension also counts the weeks: 3 x 30.00 x 2 = 180.00.
             t.setHeader({{"timeunit", "WEEK"}, {"timeqty", 2.0}});
             t.enter(1, "LINEN", 3);
         },
         {},
         "30.00 30.00 180.00 2 WEEK",
         ""},
        {"a time unit the item has no price for leaves the marker price",
         [](LineChangeTest& t) {
             // LINEN has prices for DAY and WEEK only. The line gets a price nobody could mistake
             // for a real one, and the user is told to type it in.
             t.setHeader({{"timeunit", "MONTH"}, {"timeqty", 1.0}});
             t.enter(1, "LINEN", 1);
         },
         {},
         "999999.99 999999.99 999999.99 1 MONTH",
         "message \"Warning!\" [Ok] No unit of time for this inventory item matches /  the unit "
         "of time entered for this order. / Time unit and/or price need to be typed in. -> Ok\n"},
        {"the order's discount comes off the extension",
         [](LineChangeTest& t) {
             // 4 x 5.00 = 20.00, less 10 percent, gives 18.00. Both unit prices stay undiscounted.
             t.setHeader({{"prcntdscnt", 10.0}});
             t.enter(1, "CHAIR", 4);
         },
         {},
         "5.00 5.00 18.00 1 FLAT RATE",
         ""},
        {"one total discount leaves the extension at full price",
         [](LineChangeTest& t) {
             // With dscnttotal set, the same 10 percent does not touch the line, so the extension
             // stays at 20.00.
             t.setHeader({{"prcntdscnt", 10.0}, {"dscnttotal", true}});
             t.enter(1, "CHAIR", 4);
         },
         {},
         "5.00 5.00 20.00 1 FLAT RATE",
         ""},
        {"a rented item sold on the line costs 4 times its rent price",
         [](LineChangeTest& t) {
             t.enter(1, "CHAIR", 2);
             // The item stays the same and only the category becomes SALE. CHAIR has no selling
             // price, so the line takes 4 x 5.00 = 20.00, and three of them come to 60.00.
             t.setLineFields(1, {{"salescat", "SALE"}});
             t.enter(1, "CHAIR", 3);
         },
         {Answer::No},
         "20.00 20.00 60.00 1 FLAT RATE",
         "message \"Warning: NO SELLING PRICE SET\" [YesNo] Setting selling price in this order "
         "to 4 times rental price. / Set this selling price in the inventory record for next "
         "timt? -> No\n"},
        {"a rented item with a selling price on file sells at it",
         [](LineChangeTest& t) {
             t.setItem("CHAIR", {{"saleprice", 12.5}});
             t.enter(1, "CHAIR", 2);
             t.setLineFields(1, {{"salescat", "SALE"}});
             // The quantity is 2 both times, so the new category alone has to set off the
             // repricing: 2 x 12.50 = 25.00, with no question asked.
             t.enter(1, "CHAIR", 2);
         },
         {},
         "12.50 12.50 25.00 1 FLAT RATE",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Queued after fresh, which replaces the dialogs and would throw away answers given
        // earlier.
        for (auto a : c.answers) {
            dialogs.answer(a);
        }
        c.change(*this);
        EXPECT_EQ(c.priced, priced());
        EXPECT_EQ(c.shown, dialogs.transcript());
        // An answer left over would mean that an expected question was never asked.
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
}

// The counterpart of the row answered No: here the 4 x 5.00 is also written to the inventory
// record, where the next sale finds it.
TEST_F(LineChangeTest, YesKeepsFourTimesTheRentPriceAsTheItemsSellingPrice) {
    enter(1, "CHAIR", 2);
    setLineFields(1, {{"salescat", "SALE"}});
    dialogs.answer(Answer::Yes);
    enter(1, "CHAIR", 3);
    EXPECT_EQ("20.00", test::money(itemValue("CHAIR", data::Invt::saleprice)));
}

TEST_F(LineChangeTest, AnItemNotInStockBlanksTheLineAndBooksNothing) {
    enter(1, "CHAIR", 3);
    // The chairs booked a moment before have to be released even though the new number is unknown.
    // What the user typed stays on the line, while category, last found item and price are
    // cleared.
    enter(1, "NOSUCH", 4);
    auto& l = line(1);
    EXPECT_EQ("NOSUCH 4 [] [] 0.00", std::string(engine::trim(l.text(Line::partnumbr))) + " " +
                                         test::whole(l.number(Line::orderqnty)) + " [" +
                                         std::string(engine::trim(l.text(Line::salescat))) + "] [" +
                                         std::string(engine::trim(l.text(Line::lastitmfnd))) +
                                         "] " + test::money(l.number(Line::price1)));
    EXPECT_EQ("", bookings());
    // The failed lookup must not leave another work area selected, since later steps act on the
    // selected one.
    EXPECT_EQ("tmpitems", g->workAreas().selected()->alias());
}

// What a line books, by its category, mode, order status and clean-up hours.
struct BookingCase {
    const char* name;
    std::function<void(LineChangeTest&)> change;
    const char* booked; // bookings() after the change
    const char* shown;
};

TEST_F(LineChangeTest, BooksARentalLineDayByDayOnlyWhereItMay) {
    // Both the out date and the in date are booked, so 6/1 to 6/3 makes three days. Each has a
    // totals row, 3 ordered and 10 - 3 = 7 available, and a detail row for this workstation's
    // unsaved order.
    const char* chairThreeDays = "06/01/2027 CHAIR 3/7 sub 0/0\n"
                                 "06/01/2027 CHAIR [       |WS1] 3 sub 0/0\n"
                                 "06/02/2027 CHAIR 3/7 sub 0/0\n"
                                 "06/02/2027 CHAIR [       |WS1] 3 sub 0/0\n"
                                 "06/03/2027 CHAIR 3/7 sub 0/0\n"
                                 "06/03/2027 CHAIR [       |WS1] 3 sub 0/0\n";
    const std::vector<BookingCase> cases = {
        {"a rental line books out date to in date",
         [](LineChangeTest& t) { t.enter(1, "CHAIR", 3); }, chairThreeDays, ""},
        {"a quantity change releases the old quantity first",
         [](LineChangeTest& t) {
             // Without the release the days would show 8 ordered and 2 available. The expected
             // text is the one for a first entry of 3.
             t.enter(1, "CHAIR", 5);
             t.enter(1, "CHAIR", 3);
         },
         chairThreeDays, ""},
        {"an item change releases the old item",
         [](LineChangeTest& t) {
             // The tent's days must return to nothing ordered and everything available, or they
             // would show up beside the chairs.
             t.enter(1, "TENT", 1);
             t.enter(1, "CHAIR", 3);
         },
         chairThreeDays, ""},
        {"12 clean-up hours without unit ids add a day",
         [](LineChangeTest& t) {
             // Twelve hours is the least that adds a day here, with nosns set: 6/4 is booked as
             // well. The next row has 11 hours and ends on 6/3.
             t.setItem("CHAIR", {{"cleanuphrs", 12.0}, {"nosns", true}});
             t.enter(1, "CHAIR", 3);
         },
         "06/01/2027 CHAIR 3/7 sub 0/0\n06/01/2027 CHAIR [       |WS1] 3 sub 0/0\n"
         "06/02/2027 CHAIR 3/7 sub 0/0\n06/02/2027 CHAIR [       |WS1] 3 sub 0/0\n"
         "06/03/2027 CHAIR 3/7 sub 0/0\n06/03/2027 CHAIR [       |WS1] 3 sub 0/0\n"
         "06/04/2027 CHAIR 3/7 sub 0/0\n06/04/2027 CHAIR [       |WS1] 3 sub 0/0\n",
         ""},
        {"11 clean-up hours add none",
         [](LineChangeTest& t) {
             t.setItem("CHAIR", {{"cleanuphrs", 11.0}, {"nosns", true}});
             t.enter(1, "CHAIR", 3);
         },
         chairThreeDays, ""},
        {"a QUOTE order is priced and not booked",
         [](LineChangeTest& t) {
             // The second entry checks that a quantity change does not release chairs that were
             // never booked, which would leave a wrong available count.
             t.setHeader({{"status", "QUOTE"}});
             t.enter(1, "CHAIR", 3);
             t.enter(1, "CHAIR", 4);
         },
         "", ""},
        {"a CANCELLED order is priced and not booked",
         [](LineChangeTest& t) {
             t.setHeader({{"status", "CANCELLED"}});
             t.enter(1, "CHAIR", 3);
         },
         "", ""},
        {"a line marked nodeplete books nothing",
         [](LineChangeTest& t) {
             // The flag is set on the inventory record before the item is entered, and the line
             // books nothing because of it.
             t.setItem("CHAIR", {{"nodeplete", true}});
             t.enter(1, "CHAIR", 3);
         },
         "", ""},
        {"outside RENT start mode a rental line is only warned about",
         [](LineChangeTest& t) {
             // The user is told, since the line is accepted without holding any units for its
             // dates.
             t.globals().gvStartMode = "STORE";
             t.enter(1, "CHAIR", 3);
         },
         "",
         "message \"Warning: availability posting is being skipped.\" [Ok] Cannot set "
         "availability by date when not in RENT mode. -> Ok\n"},
        {"the X item books nothing", [](LineChangeTest& t) { t.enter(1, "X", 3); }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.change(*this);
        EXPECT_EQ(c.booked, bookings());
        EXPECT_EQ(c.shown, dialogs.transcript());
    }
}

// Shows the two halves in one test: the factor gives 5.00 x 2.0 = 10.00 and 3 x 10.00 = 30.00, yet
// no day is booked.
TEST_F(LineChangeTest, AQuoteLineIsRepricedButNotBooked) {
    setHeader({{"status", "QUOTE"}, {"pricefactr", 2.0}});
    enter(1, "CHAIR", 3);
    EXPECT_EQ("10.00 5.00 30.00 1 FLAT RATE", priced());
    EXPECT_EQ("", bookings());
}

TEST_F(LineChangeTest, ASaleLineCommitsItsQuantityOncePerChange) {
    enter(1, "PLATE", 4);
    EXPECT_EQ("4", test::whole(itemValue("PLATE", data::Invt::committed)));
    // Priced again without a change: nothing more is committed.
    ItmChng(*g, services);
    EXPECT_EQ("4", test::whole(itemValue("PLATE", data::Invt::committed)));
    // The old 4 are taken back before the 6 are committed, otherwise the item would stand at 10.
    enter(1, "PLATE", 6);
    EXPECT_EQ("6", test::whole(itemValue("PLATE", data::Invt::committed)));
    setHeader({{"status", "QUOTE"}});
    enter(2, "PLATE", 5);
    EXPECT_EQ("6", test::whole(itemValue("PLATE", data::Invt::committed)));
    EXPECT_EQ("", dialogs.transcript());
}

// Only 2 candles are on hand, so 3 bring the warning. The second ItmChng finds nothing changed and
// stays silent. The sale is not cut down: all 3 are committed.
TEST_F(LineChangeTest, ASaleBeyondTheStockWarnsOncePerChange) {
    enter(1, "CANDLE", 3);
    ItmChng(*g, services);
    EXPECT_EQ("message \"Warning.\" [Ok] Low stock detected. -> Ok\n", dialogs.transcript());
    EXPECT_EQ("3", test::whole(itemValue("CANDLE", data::Invt::committed)));
}

// The count is held between 0 and the ordered quantity. Five subrented of 2 ordered becomes 2, and
// with a returned quantity of -3 the result is 0 whatever was typed.
TEST_F(LineChangeTest, TheSubrentedCountStaysWithinTheQuantity) {
    struct Case {
        const char* name;
        double qty;
        double subcount;
        const char* expected;
    };
    const Case cases[] = {
        {"more subrented than ordered", 2, 5, "2"},
        {"a return never subrents", -3, -5, "0"},
        {"a return keeps no negative count", -3, -1, "0"},
        {"within the quantity it stays", 4, 1, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The item is entered first, so that the last entry is a plain quantity change with the
        // typed count already on the line.
        enter(1, "CHAIR", 1);
        setLineFields(1, {{"subcount", c.subcount}});
        enter(1, "CHAIR", c.qty);
        EXPECT_EQ(c.expected, test::whole(line(1).number(Line::subcount)));
        // lastsubc has to follow the corrected count, not the typed one.
        EXPECT_EQ(c.expected, test::whole(line(1).number(Line::lastsubc)));
    }
}

// The location owns 2 tents, so 3 leave -1 available on each day. The missing one is recorded as
// subrented in the day totals, in the detail rows and on the line itself.
TEST_F(LineChangeTest, AnOverbookingBecomesTheLinesSubrental) {
    enter(1, "TENT", 3);
    auto& l = line(1);
    EXPECT_EQ("1 1",
              test::whole(l.number(Line::subcount)) + " " + test::whole(l.number(Line::lastsubc)));
    EXPECT_EQ("06/01/2027 TENT 3/-1 sub 1/0\n06/01/2027 TENT [       |WS1] 3 sub 1/0\n"
              "06/02/2027 TENT 3/-1 sub 1/0\n06/02/2027 TENT [       |WS1] 3 sub 1/0\n"
              "06/03/2027 TENT 3/-1 sub 1/0\n06/03/2027 TENT [       |WS1] 3 sub 1/0\n",
              bookings());
    EXPECT_TRUE(g->availchange);
}

// BALLOON has no category in the inventory, so ItmChng opens the PickSCat window. The category
// chosen there decides how the line is booked: as a sale, its 6 units are committed.
TEST_F(LineChangeTest, ALineOfNoCategoryAsksForOneAndBooksByTheAnswer) {
    addItem("BALLOON", "", 50, 1);
    auto& co = table("co_ctrl");
    co.replace(data::CoCtrl::oetype, "RENTAL & STORE");
    co.update();
    ui::WindowRegistry windows;
    int asked = 0;
    // Stands in for the user's choice by writing the category to the current line, where ItmChng
    // reads it once the window closes. The counter shows that it was opened only once.
    windows.setOpener("PickSCat", [&] {
        ++asked;
        auto& l = table("tmpitems");
        l.replace(Line::salescat, "SALE");
        l.update();
    });
    services.windows = &windows;
    enter(1, "BALLOON", 6);
    EXPECT_EQ(1, asked);
    EXPECT_EQ("6", test::whole(itemValue("BALLOON", data::Invt::committed)));
}

TEST_F(LineChangeTest, AnOpenAlternatePriceFileGivesTheItemsPrice) {
    company->createTable(data::PriceFile::definition("RepJD", "item"));
    engine::OpenTable prices(company, "RepJD");
    prices.append({{std::string(data::PriceFile::partnumbr), std::string("CHAIR")},
                   {std::string(data::PriceFile::price), 3.25}});
    // The price file is opened under the alias altprice, and gvAltPriceFn holds that alias, not
    // the file name RepJD.
    g->workAreas()
        .use(company, "RepJD", engine::UseMode::Shared, engine::Buffering::None, "altprice")
        .setOrder("item");
    auto& co = table("co_ctrl");
    co.replace(data::CoCtrl::altpricing, true);
    co.update();
    g->gvAltPriceFn = "altprice";
    // The file's 3.25 is used instead of the item's own 5.00, and 2 x 3.25 gives 6.50.
    enter(1, "CHAIR", 2);
    EXPECT_EQ("3.25 3.25 6.50", test::money(line(1).number(Line::price1)) + " " +
                                    test::money(line(1).number(Line::price2)) + " " +
                                    test::money(line(1).number(Line::priceext)));
    // TENT is not in the price file. The note appears twice for this one entry.
    enter(2, "TENT", 1);
    EXPECT_EQ("note TENT alternate price not found. (1 ms) -> no key\n"
              "note TENT alternate price not found. (1 ms) -> no key\n",
              dialogs.transcript());
}

} // namespace
} // namespace zentu::orders

namespace zentu::orders {
namespace {

// Noon and midnight are the edge cases of the 12-hour clock: 12PM stays 12 and 12AM becomes 0. An
// hour of 13 with PM, 75 minutes or an unknown word does not fail. The moment keeps its date and
// starts at midnight.
TEST(OrderMomentTest, ReadsTheOrdersTimeTextsAndFallsBackToMidnight) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"5:30AM", "05:30:00"}, {"12PM", "12:00:00"},     {"12AM", "00:00:00"},
        {"Noon", "12:00:00"},   {"Midnight", "00:00:00"}, {"10:00 pm", "22:00:00"},
        {"14:30", "14:30:00"},  {"", "00:00:00"},         {"late", "00:00:00"},
        {"13PM", "00:00:00"},   {"9:75", "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto moment = orderMoment(test::june(1), c.text);
        EXPECT_EQ(std::string("06/01/2027 ") + c.expected,
                  platform::formatDate(moment.date()) + " " +
                      platform::formatTime(moment.secondsOfDay()));
    }
    // Without a date there is no moment at all, even when the time can be read.
    EXPECT_TRUE(orderMoment(engine::Date(), "5PM").isEmpty());
}

} // namespace
} // namespace zentu::orders
