// Copying a saved order: what the copy keeps and loses, re-pricing from the inventory, and that
// a copy thrown away before its dates are set leaves the source's bookings as they were.
#include "orders/copy_ord.h"

#include "order_actions_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zentu::orders {
namespace {

namespace d = data;
namespace L = data::OrdItem;
using platform::Answer;

// Each test saves a source order through the fixture, runs CopyOrd on the working order and then
// reads the working tables back as text. The expected strings therefore show both what was carried
// over and what was reset, and one comparison covers a whole line or header.
class CopyOrdTest : public test::OrderActionsFixture {
public:
    // Order 0000201: three chairs, two plates, a text line and an item no longer stocked.
    void saveSource(const std::string& status, test::Fields more = {}) {
        setHeader({{d::Order::ordernumbr, "0000201"}, {d::Order::status, status}});
        enter(1, "CHAIR", 3);
        enter(2, "PLATE", 2);
        setLineFields(3, {{L::partnumbr, "X"},
                          {L::partdesc, "Balloons"},
                          {L::price1, 4.0},
                          {L::orderqnty, 1.0}});
        setLineFields(4, {{L::partnumbr, "GONE"}, {L::price1, 7.0}, {L::orderqnty, 1.0}});
        saveAs("0000201", status, more);
    }

    // Sets the two switches that stand in for the user's answers. With xprescopy on, CopyOrd asks
    // neither whether to proceed nor whether to re-price, and xcupdtqa decides the prices. Both
    // must be set before CopyOrd runs.
    void express(bool newPrices) {
        auto& ws = table("ws");
        ws.replace(d::WS::xprescopy, true);
        ws.update();
        auto& co = table("co_ctrl");
        co.replace(d::CoCtrl::xcupdtqa, newPrices);
        co.update();
    }

    // Lines 1 to 4: item, quantity, price, subrental, order number and the dates of each side.
    std::string copiedLines() {
        // An unbooked chair line reads "CHAIR x3 @5.00 sub 0// order[] 01/01/1990 01/01/1990
        // 01/01/1990". The part after "sub" is the count, employee and vendor, so "0//" means that
        // no subrental is left on the line.
        std::string out;
        for (int n = 1; n <= 4; ++n) {
            auto& items = line(n);
            // An empty moment prints as "-", which keeps a blank date distinguishable from the
            // 01/01/1990 that a fresh copy carries.
            auto day = [&](std::string_view field) {
                const auto moment = items.dateTime(field);
                return moment.isEmpty() ? std::string("-") : platform::formatDate(moment.date());
            };
            out += std::string(engine::trim(items.text(L::partnumbr))) + " x" +
                   test::whole(items.number(L::orderqnty)) + " @" +
                   test::money(items.number(L::price1)) + " sub " +
                   test::whole(items.number(L::subcount)) + "/" +
                   std::string(engine::trim(items.text(L::subemp))) + "/" +
                   std::string(engine::trim(items.text(L::subvendnum))) + " order[" +
                   std::string(engine::trim(items.text(L::ordernumbr))) + "] " + day(L::outdt) +
                   " " + day(L::origoutdt) + " " + day(L::lastindt) +
                   (items.logical(d::TmpItems::nonewprice) ? " nonewprice" : "") + "\n";
        }
        return out;
    }
};

TEST_F(CopyOrdTest, ACopyOfAPostedOrderIsANewOrderOfTodayByTheCurrentUser) {
    setLineFields(1, {{L::subcount, 1.0}, {L::subemp, "JD"}, {L::subvendnum, "V01"}});
    // These header values differ from what a new order would hold, so a field that is wrongly kept
    // or wrongly reset shows up. Version 3 must become 0 and the January order date must change,
    // while the customer, the original placer and the 10 percent discount must survive.
    saveSource("POSTED", {{d::Order::custnumbr, "000101"},
                          {d::Order::ordversion, 3},
                          {d::Order::orderdt, engine::Date::fromYmd(2027, 1, 5)},
                          {d::Order::invoicedt, test::june(4)},
                          {d::Order::shippeddt, test::june(1)},
                          {d::Order::origplacer, "ANN"},
                          {d::Order::placer(1), "BOB"},
                          {d::Order::placer(2), "ANN"},
                          {d::Order::lastentry(2), engine::DateTime(test::june(1), 3600)},
                          {d::Order::prcntdscnt, 10.0}});
    express(false);
    // 36000 seconds is 10:00, which gives the entry stamp 20270521100000 expected below. The order
    // date expected is still 05/20/2027, so moving the clock to the 21st tells the two sources of
    // "today" apart.
    g->clock().set(engine::DateTime(engine::Date::fromYmd(2027, 5, 21), 36000));

    CopyOrd(*g, working, services);

    // In express mode the only output is this note; no question is asked.
    EXPECT_EQ("note Prices are NOT being updated. (kept shown)\n", dialogs.transcript());
    auto& header = table("tmporder");
    header.go(1);
    std::vector<std::string> placers;
    for (int n = 1; n <= 5; ++n) {
        placers.push_back(std::string(engine::trim(header.text(d::Order::placer(n)))) + "@" +
                          header.dateTime(d::Order::lastentry(n)).stamp14());
    }
    EXPECT_EQ("number[] status[] out 01/01/1990 in 01/01/1990 invoiced[  /  /    ] shipped[  /  /  "
              "  ] ordered "
              "05/20/2027 version 0",
              "number[" + headerText(d::Order::ordernumbr) + "] status[" +
                  headerText(d::Order::status) + "] out " +
                  platform::formatDate(header.date(d::Order::toshipdt)) + " in " +
                  platform::formatDate(header.date(d::Order::instoredt)) + " invoiced[" +
                  platform::formatDate(header.date(d::Order::invoicedt)) + "] shipped[" +
                  platform::formatDate(header.date(d::Order::shippeddt)) + "] ordered " +
                  platform::formatDate(header.date(d::Order::orderdt)) + " version " +
                  test::whole(header.number(d::Order::ordversion)));
    // Only the first of the five placer slots is filled, with the current user and the clock's
    // time. BOB and ANN from the source are gone, and an empty time stamps as fourteen spaces.
    EXPECT_EQ((std::vector<std::string>{"PAT@20270521100000", "@" + std::string(14, ' '),
                                        "@" + std::string(14, ' '), "@" + std::string(14, ' '),
                                        "@" + std::string(14, ' ')}),
              placers);
    EXPECT_EQ("000101 ANN 10.00", headerText(d::Order::custnumbr) + " " +
                                      headerText(d::Order::origplacer) + " " +
                                      test::money(header.number(d::Order::prcntdscnt)));
    EXPECT_EQ("CHAIR x3 @5.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n"
              "PLATE x2 @2.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n"
              "X x1 @4.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n"
              "GONE x1 @7.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n",
              copiedLines());
    // A copy at its old prices does not count as a change in progress. The re-priced copy in the
    // next test does.
    EXPECT_TRUE(g->nochanges);
    EXPECT_EQ(1, table("order").recno()) << "Order stays on the source";
}

TEST_F(CopyOrdTest, RepricingTakesTodaysPricesAndMarksTheLinesThatKeepTheirs) {
    // `kept` is the expected gvLk4NoNewPrices, which is set only when the user takes current
    // prices. `nochanges` is its opposite in both cases, because re-pricing leaves the copy with
    // changes in progress.
    struct Case {
        const char* name;
        Answer prices;
        std::string lines;
        bool kept;
        bool nochanges;
    } cases[] = {
        {"re-priced", Answer::Yes,
         "CHAIR x3 @6.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n"
         "PLATE x2 @2.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990 nonewprice\n"
         "X x1 @4.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990 nonewprice\n"
         "GONE x1 @7.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n",
         true, false},
        {"old prices", Answer::No,
         "CHAIR x3 @5.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n"
         "PLATE x2 @2.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n"
         "X x1 @4.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n"
         "GONE x1 @7.00 sub 0// order[] 01/01/1990 01/01/1990 01/01/1990\n",
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh start the second case would save its chairs at the 6.00 the first case
        // put in the inventory, and not at the 5.00 it expects.
        fresh();
        saveSource("PLACED");
        // The inventory changes after the order is saved, so the saved and current prices differ.
        // Chairs go from 5.00 to 6.00. Plates now have a price of zero, which is not taken: the
        // line keeps 2.00 and is marked nonewprice.
        setItem("CHAIR", {{d::Invt::price, 6.0}});
        setItem("PLATE", {{d::Invt::price, 0.0}});
        // Answers are used in the order they are queued: first whether to proceed, then whether to
        // re-price. The closing message about dates has only an Ok button and needs no queued
        // answer.
        dialogs.answer(Answer::Yes);
        dialogs.answer(c.prices);
        dialogs.clearTranscript();

        CopyOrd(*g, working, services);

        EXPECT_EQ("message \"About to make a copy of order 0000201.\" [YesNo] Do you want to "
                  "proceed? -> Yes\n"
                  "message \"Prices may be out of date.\" [YesNo] Do you want to change prices "
                  "to current prices from your local inventory? -> " +
                      platform::answerName(c.prices) +
                      "\n"
                      "message \"Order items are not reserved yet.\" [Ok] You will have to SET "
                      "the OUT and IN DATES to reserve the line items in this order. -> Ok\n",
                  dialogs.transcript());
        EXPECT_EQ(c.lines, copiedLines());
        EXPECT_EQ(c.kept, g->gvLk4NoNewPrices);
        EXPECT_EQ(c.nochanges, g->nochanges);
    }
}

TEST_F(CopyOrdTest, ACopyThrownAwayBeforeItsDatesAreSetLeavesTheSourcesBookings) {
    struct Case {
        const char* name;
        bool express;
        bool newPrices;
        bool lineChanged;
    } cases[] = {
        {"asked, old prices", false, false, false},
        {"express, new prices", true, true, false},
        {"a line changed before the dates", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        saveSource("PLACED");
        setItem("CHAIR", {{d::Invt::price, 6.0}});
        // Taken after the save and before the copy, so it holds the source's bookings alone and is
        // the state that must return at the end.
        const std::string saved = holdings();
        if (c.express) {
            express(c.newPrices);
        } else {
            dialogs.answer(Answer::Yes);
            dialogs.answer(c.newPrices ? Answer::Yes : Answer::No);
        }
        CopyOrd(*g, working, services);
        // The copy has no real dates yet, so changing chairs from 3 to 4 and plates from 2 to 1
        // must not touch any day's bookings.
        if (c.lineChanged) {
            enter(1, "CHAIR", 4);
            enter(2, "PLATE", 1);
        }
        // Rows starting with "committed" are filtered out of the saved text, because only the
        // bookings by day are compared while the copy is still open. The committed figures are
        // checked after SafeExit, when the full text must match again.
        EXPECT_EQ(bookings(), [&] {
            std::string days;
            std::istringstream in(saved);
            for (std::string row; std::getline(in, row);) {
                if (!row.starts_with("committed")) {
                    days += row + "\n";
                }
            }
            return days;
        }()) << "the copy rents nothing on any day";

        // SafeExit asks about discarding only when changes are in progress, so the answer is
        // queued only then.
        if (!g->nochanges) {
            dialogs.answer(Answer::Ok); // the re-priced copy's changes are discarded
        }
        ASSERT_TRUE(SafeExit(*g, working));
        EXPECT_EQ(saved, holdings());
    }
}

TEST_F(CopyOrdTest, KeepingTheCurrentOrdersChangesCopiesNothing) {
    saveSource("PLACED");
    enter(1, "TENT", 1);
    // Taken after the tent is entered, so the check at the end also covers whatever the unsaved
    // line holds.
    const std::string held = holdings();
    dialogs.answer(Answer::Yes);
    // The second question is the one about discarding changes. Cancelling it must stop the copy
    // before anything is cleared or loaded.
    dialogs.answer(Answer::Cancel);
    dialogs.clearTranscript();

    CopyOrd(*g, working, services);

    EXPECT_EQ("message \"About to make a copy of order 0000201.\" [YesNo] Do you want to "
              "proceed? -> Yes\n"
              "message \"Confirmation Request\" [OkCancel] Work area has changes in progress.  "
              "Discard Changes? -> Cancel\n",
              dialogs.transcript());
    EXPECT_EQ("TENT", std::string(engine::trim(line(1).text(L::partnumbr))));
    EXPECT_EQ("", std::string(engine::trim(line(2).text(L::partnumbr))));
    EXPECT_FALSE(g->nochanges);
    EXPECT_EQ(held, holdings());
}

TEST_F(CopyOrdTest, ASourceThatCannotBeLoadedWholeLeavesAnEmptyWorkingOrder) {
    saveSource("PLACED");
    const std::string held = holdings();
    express(true);
    // Replaces the loader with one that fills a customer and a chair line and then reports
    // failure, as a load that stops half way would. CopyOrd has to clear these leftovers itself,
    // and it must do so without showing a message.
    working.loadOrder = [this](shell::Globals&) {
        setHeader({{d::Order::custnumbr, "000101"}});
        setLineFields(1, {{L::partnumbr, "CHAIR"}, {L::orderqnty, 3.0}});
        return false;
    };
    CopyOrd(*g, working, services);
    EXPECT_EQ("", dialogs.transcript());
    EXPECT_EQ("", headerText(d::Order::custnumbr));
    EXPECT_EQ("", std::string(engine::trim(line(1).text(L::partnumbr))));
    // The source's own bookings must survive the clean-up: the three chairs cleared from the
    // working order belong to the half-loaded line, not to a booking that may be released.
    EXPECT_EQ(held, holdings());
}

} // namespace
} // namespace zentu::orders
