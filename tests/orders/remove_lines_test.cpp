// RmvItm and RmvAll: removing lines gives back what they book.
#include "line_booking_fixture.h"

#include "availability/overbooking.h"
#include "orders/remove_lines.h"

#include <functional>

namespace zentu::orders {
namespace {

using platform::Answer;
namespace Line = data::OrdItem;

// The helpers are public because the cases' functions reach them through a RemoveLinesTest
// reference; from the test's own derived class, protected members could not be used that way.
class RemoveLinesTest : public test::LineBookingFixture {
public:
    // Line 1 of order 0000301: 10 chairs out 6/1 and in 6/3, 4 of them subrented with a vendor.
    void chairsWithSubrental(double subrented) {
        setItem("CHAIR", {{data::Invt::on_hand, 20.0}});
        setHeader({{data::Order::ordernumbr, "0000301"}});
        enter(1, "CHAIR", 10);
        if (subrented > 0) {
            // The subrental is put in by hand after the line is entered: first the line's own
            // fields, then the availability rows for the same days, order and vendor. Both must
            // agree, as the removal is expected to leave no row of either kind.
            setLineFields(1, {{Line::subcount, subrented}, {Line::subvendnum, "000007"}});
            // The rows carry the subrental as the subrent form would have left them.
            lines::workingLines(*g).go(1);
            availability::adjavlsr(*g, "CHAIR", "0000301", test::june(1), test::june(3), subrented,
                                   "000007");
        }
    }

    // Order number, line number, item in brackets, quantity and origpartno, in one string. An
    // emptied line reads "0000301 1 [] 0 X": it keeps its place in the order, and origpartno holds
    // an X.
    std::string lineState() {
        auto& l = line(1);
        return std::string(engine::trim(l.text(Line::ordernumbr))) + " " +
               test::whole(l.integer(Line::linenumbr)) + " [" +
               std::string(engine::trim(l.text(Line::partnumbr))) + "] " +
               test::whole(l.number(Line::orderqnty)) + " " +
               std::string(engine::trim(l.text(Line::origpartno)));
    }
};

// The set-up runs on a fresh fixture and may book units; held and shown then describe what is left
// and what was said after the line is removed.
struct RemoveCase {
    const char* name;
    std::function<void(RemoveLinesTest&)> setUp;
    const char* held;  // holdings() after RmvItm, CHAIR rows and the PLATE commitment
    const char* shown; // what RmvItm said
};

TEST_F(RemoveLinesTest, RmvItmGivesBackWhatTheLineBooksAndEmptiesIt) {
    const std::vector<RemoveCase> cases = {
        {"a rental line releases every day under the order's number",
         [](RemoveLinesTest& t) { t.chairsWithSubrental(0); }, "committed PLATE 0\n", ""},
        {"a subrented line releases its subrented and vendor-booked units too",
         [](RemoveLinesTest& t) { t.chairsWithSubrental(4); }, "committed PLATE 0\n", ""},
        {"a QUOTE order's rental line releases nothing",
         [](RemoveLinesTest& t) {
             // A quote books nothing on entry, so its removal must not give units back either;
             // doing so would leave a CHAIR row in the result.
             t.setHeader({{data::Order::status, "QUOTE"}});
             t.enter(1, "CHAIR", 10);
         },
         "committed PLATE 0\n", ""},
        {"a sale line never takes committed below 0",
         [](RemoveLinesTest& t) {
             t.enter(1, "PLATE", 3);
             // Committed is lowered to 2 behind the line's back. Giving back its 3 would make -1,
             // and the result must stop at 0.
             t.setItem("PLATE", {{data::Invt::committed, 2.0}});
         },
         "committed PLATE 0\n", ""},
        {"outside RENT start mode a rental line is warned about and left booked",
         [](RemoveLinesTest& t) {
             t.enter(1, "CHAIR", 2);
             // The mode changes after the chairs were booked in RENT, so there are rows to leave
             // behind: 2 chairs on each of the three days. The line itself is still emptied, as
             // the last check of the loop shows.
             t.globals().gvStartMode = "STORE";
         },
         "06/01/2027 CHAIR 2/8 sub 0/0\n06/01/2027 CHAIR [       |WS1] 2 sub 0/0\n"
         "06/02/2027 CHAIR 2/8 sub 0/0\n06/02/2027 CHAIR [       |WS1] 2 sub 0/0\n"
         "06/03/2027 CHAIR 2/8 sub 0/0\n06/03/2027 CHAIR [       |WS1] 2 sub 0/0\n"
         "committed PLATE 0\n",
         "message \"Warning: availability posting is being skipped.\" [Ok] Cannot set "
         "availability by date when not in RENT mode. -> Ok\n"},
        {"a line without an item is emptied without a word",
         [](RemoveLinesTest& t) {
             t.setLineFields(1, {{Line::orderqnty, 2.0}});
         },
         "committed PLATE 0\n", ""},
        {"an item no longer in stock is told about",
         [](RemoveLinesTest& t) {
             // The item number is written straight into the line, with no stock record behind it.
             // The removal reports it and goes on to empty the line.
             t.setLineFields(1, {{Line::partnumbr, "GONE"}});
         },
         "committed PLATE 0\n",
         "message \"Note for Programmer: RLIKEY\" [Ok] Item GONE not found -> Ok\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.setUp(*this);
        // Entering lines may show dialogs too; from here on the transcript belongs to RmvItm.
        dialogs.clearTranscript();
        // Gives the line an order number in every case, so that the check at the end can show it
        // survives the emptying.
        setLineFields(1, {{Line::ordernumbr, "0000301"}});
        RmvItm(*g, services);
        std::string held;
        std::istringstream in(holdings());
        // Keeps the dated CHAIR rows and whatever concerns PLATE, and drops the committed count of
        // CHAIR, which the cases do not state.
        for (std::string row; std::getline(in, row);) {
            if ((row.find("CHAIR") != std::string::npos && !row.starts_with("committed")) ||
                row.find("PLATE") != std::string::npos) {
                held += row + "\n";
            }
        }
        EXPECT_EQ(c.held, held);
        EXPECT_EQ(c.shown, dialogs.transcript());
        EXPECT_EQ("0000301 1 [] 0 X", lineState());
    }
}

TEST_F(RemoveLinesTest, RmvAllAnsweredCancelChangesNothing) {
    enter(1, "CHAIR", 3);
    enter(2, "PLATE", 2);
    // A rental and a sale line are both entered before this picture is taken, so it covers dated
    // rows as well as committed units.
    const std::string held = holdings();
    dialogs.answer(Answer::Cancel);
    RmvAll(*g, services);
    EXPECT_EQ(held, holdings());
    EXPECT_EQ("CHAIR", std::string(engine::trim(line(1).text(Line::partnumbr))));
}

TEST_F(RemoveLinesTest, RmvAllAnsweredOkLeavesEmptyLinesAndNoBooking) {
    // Taken before anything is entered: removing all lines must bring the bookings back to exactly
    // this.
    const std::string before = holdings();
    enter(1, "CHAIR", 3);
    enter(2, "PLATE", 2);
    enter(3, "TENT", 1);
    dialogs.answer(Answer::Ok);
    RmvAll(*g, services);
    EXPECT_EQ(before, holdings());
    auto& lines = table("tmpitems");
    // Lines are emptied, not deleted, so the table still has its 500 records.
    EXPECT_EQ(500, lines.recordCount());
    int used = 0;
    // Record numbers start at 1. The whole table is walked, not just the three lines entered, to
    // show that no item is left anywhere.
    for (std::int64_t n = 1; n <= lines.recordCount(); ++n) {
        lines.go(n);
        used += engine::isBlank(lines.text(Line::partnumbr)) ? 0 : 1;
    }
    EXPECT_EQ(0, used);
}

} // namespace
} // namespace zentu::orders
