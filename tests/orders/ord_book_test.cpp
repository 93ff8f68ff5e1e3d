// OrdBook, SetTmpItemsMoney and the subrent follow-up of a booking.
#include "line_booking_fixture.h"

#include "orders/ord_book.h"
#include "orders/sub_rent_check.h"
#include "ui/window_registry.h"

#include <functional>

namespace zentu::orders {
namespace {

using platform::Answer;
namespace Line = data::OrdItem;

// Puts a working order through booking, pricing and subrental routines, then compares the
// holdings, line fields and dialog transcript with literal text. Lines are entered first, which
// already books them, so a test usually releases them with REMOVE before it looks at what ADD
// does. A move to other dates follows the same path: REMOVE under the old header dates, change the
// header, then ADD. The table-driven tests call fresh() where cases must not inherit each other's
// bookings, and the transcript is cleared just before the call under test so that messages from
// entering lines don't count.
class OrderBookingTest : public test::LineBookingFixture {
public:
    // A saved order 0000201 with a rental line of 3 chairs and a sale line of 4 plates, booked.
    void savedOrder() {
        // The number goes in before the lines, because the detail rows booked on entry carry it,
        // as in [0000201|WS1].
        setHeader({{data::Order::ordernumbr, "0000201"}});
        enter(1, "CHAIR", 3);
        // The sale line makes no day rows; its quantity shows up as "committed PLATE 4".
        enter(2, "PLATE", 4);
    }
};

// Each call gets the fixture as an argument instead of capturing it, so the table can be built
// before the order it works on exists.
struct CallCase {
    const char* name;
    std::function<void(OrderBookingTest&)> call; // after savedOrder()
    const char* held;                            // holdings() of CHAIR and PLATE afterwards
    const char* shown;
};

// Only CHAIR rows and the PLATE commitment are of interest here.
std::string chairsAndPlates(const std::string& holdings) {
    std::string out;
    std::istringstream in(holdings);
    // getline drops the line end, so it is put back on each row kept; the result then compares
    // with the expected text exactly.
    for (std::string row; std::getline(in, row);) {
        if (row.find("CHAIR") != std::string::npos || row.find("PLATE") != std::string::npos) {
            out += row + "\n";
        }
    }
    return out;
}

TEST_F(OrderBookingTest, BooksAndReleasesEveryLineAsItsCallerAsks) {
    // A day row shows the quantity ordered and what is left of stock: 3 chairs out of 10 give 3/7.
    // The row after it is the order's own share of that day. The header's dates run from June 1 to
    // June 3, hence three pairs.
    const char* booked = "06/01/2027 CHAIR 3/7 sub 0/0\n06/01/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
                         "06/02/2027 CHAIR 3/7 sub 0/0\n06/02/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
                         "06/03/2027 CHAIR 3/7 sub 0/0\n06/03/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
                         "committed CHAIR 0\ncommitted PLATE 4\n";
    // Released day rows disappear altogether rather than staying at 0/10, so just the commitment
    // lines remain.
    const char* released = "committed CHAIR 0\ncommitted PLATE 0\n";
    const std::vector<CallCase> cases = {
        {"REMOVE releases rentals and commitments",
         [](OrderBookingTest& t) { OrdBook(t.globals(), t.services, "0000201", "REMOVE"); },
         released, ""},
        {"SUBTRACT is REMOVE",
         [](OrderBookingTest& t) { OrdBook(t.globals(), t.services, "0000201", "SUBTRACT"); },
         released, ""},
        {"REMOVE then ADD books the order again",
         [](OrderBookingTest& t) {
             // The order is already booked here, so it is emptied first; ending up equal to the
             // booked text then shows that ADD puts back both the rental rows and the commitment.
             OrdBook(t.globals(), t.services, "0000201", "REMOVE");
             OrdBook(t.globals(), t.services, "0000201", "ADD");
         },
         booked, ""},
        {"ADD over new dates books the new window and moves the lines' dates",
         [](OrderBookingTest& t) {
             // No window is passed, so the release goes by the header's dates and has to come
             // before they are changed. The other way round, the rows of June 1 to 3 would be left
             // behind.
             OrdBook(t.globals(), t.services, "0000201", "REMOVE");
             t.setHeader({{data::Order::toshipdt, test::june(10)},
                          {data::Order::instoredt, test::june(11)}});
             OrdBook(t.globals(), t.services, "0000201", "ADD", test::june(10), test::june(11));
             // The holdings don't show the dates stored on the line itself, so they are checked
             // here, inside the call.
             EXPECT_EQ("06/10/2027 06/11/2027",
                       platform::formatDate(t.line(1).date(Line::outdt)) + " " +
                           platform::formatDate(t.line(1).date(Line::indt)));
         },
         "06/10/2027 CHAIR 3/7 sub 0/0\n06/10/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
         "06/11/2027 CHAIR 3/7 sub 0/0\n06/11/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
         "committed CHAIR 0\ncommitted PLATE 4\n",
         ""},
        {"an unknown operator books nothing",
         [](OrderBookingTest& t) { OrdBook(t.globals(), t.services, "0000201", "DOUBLE"); }, booked,
         "message \"Please notify Zentu support staff.\" [Ok] OrdBook routine received an "
         "invalid Operator. -> Ok\n"},
        {"a window of 1/1/1990 books nothing",
         [](OrderBookingTest& t) {
             OrdBook(t.globals(), t.services, "0000201", "REMOVE",
                     engine::Date::fromYmd(1990, 1, 1));
         },
         booked, ""},
        {"an order without dates books nothing",
         [](OrderBookingTest& t) {
             // One missing date is enough: the in-store date is still set, yet the bookings stay
             // as they were and no message appears.
             t.setHeader({{data::Order::toshipdt, engine::Date()}});
             OrdBook(t.globals(), t.services, "0000201", "REMOVE");
         },
         booked, ""},
        {"a QUOTE order moves neither rentals nor commitments",
         [](OrderBookingTest& t) {
             // The lines are released while the order is not yet a quote. The empty holdings
             // expected at the end then show that the ADD under QUOTE booked nothing.
             OrdBook(t.globals(), t.services, "0000201", "REMOVE");
             t.setHeader({{data::Order::status, "QUOTE"}});
             OrdBook(t.globals(), t.services, "0000201", "ADD");
         },
         released, ""},
        {"an X line and a nodeplete line take no part",
         [](OrderBookingTest& t) {
             // Either exemption is tried on a line that holds something: the chairs' day rows and
             // the 4 committed plates must both survive the REMOVE.
             t.setLineFields(1, {{Line::nodeplete, true}});
             t.setLineFields(2, {{Line::partnumbr, "X PLATE"}});
             OrdBook(t.globals(), t.services, "0000201", "REMOVE");
         },
         booked, ""},
        {"outside RENT start mode a rental line is warned about",
         [](OrderBookingTest& t) {
             // The warning concerns the rental line alone. The chairs keep their day rows, while
             // the sale line is still released and PLATE goes from 4 to 0.
             t.globals().gvStartMode = "STORE";
             OrdBook(t.globals(), t.services, "0000201", "REMOVE");
         },
         "06/01/2027 CHAIR 3/7 sub 0/0\n06/01/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
         "06/02/2027 CHAIR 3/7 sub 0/0\n06/02/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
         "06/03/2027 CHAIR 3/7 sub 0/0\n06/03/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
         "committed CHAIR 0\ncommitted PLATE 0\n",
         "message \"Warning: availability posting is being skipped.\" [Ok] Cannot set "
         "availability by date when not in RENT mode. -> Ok\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        savedOrder();
        dialogs.clearTranscript();
        c.call(*this);
        EXPECT_EQ(c.held, chairsAndPlates(holdings()));
        EXPECT_EQ(c.shown, dialogs.transcript());
    }
}

TEST_F(OrderBookingTest, ReleasingASubrentedLineFreesItsSubrentalWithANote) {
    setHeader({{data::Order::ordernumbr, "0000201"}});
    enter(1, "TENT", 5);
    // 5 tents are wanted and 2 are owned, so 3 are subrented. This must hold before the release,
    // or the note about 3 freed units would have nothing to report.
    ASSERT_EQ("3", test::whole(line(1).number(Line::subcount)));
    dialogs.clearTranscript();
    OrdBook(*g, services, "0000201", "REMOVE");
    EXPECT_EQ("message \"Note\" [Ok] TENT desc: Removing reservation for 3 units has freed "
              "inventory that can replace subrentals. -> Ok\n",
              dialogs.transcript());
    EXPECT_EQ("0", test::whole(line(1).number(Line::subcount)));
    // Freeing the subrental must not leave a day row behind with zero quantities.
    EXPECT_EQ("", bookings());
}

TEST_F(OrderBookingTest, ALongOrderIsWarnedAboutOnceUnlessLongTerm) {
    setHeader({{data::Order::ordernumbr, "0000201"}, {data::Order::instoredt, engine::Date()}});
    // Three rental lines share the window, so a warning given per line instead of per order would
    // be counted three times.
    enter(1, "CHAIR", 1);
    enter(2, "TENT", 1);
    enter(3, "LINEN", 1);
    const std::string warning = "WARNING: Out and In dates span more than a month in order "
                                "0000201.";
    for (bool longTerm : {false, true}) {
        SCOPED_TRACE(longTerm ? "long term" : "not long term");
        setHeader({{data::Order::longterm, longTerm}});
        dialogs.clearTranscript();
        // June 1 to July 10 is 39 days. The window is passed in because the header has no in-store
        // date.
        OrdBook(*g, services, "0000201", "ADD", test::june(1), engine::Date::fromYmd(2027, 7, 10));
        const std::string shown = dialogs.transcript();
        std::size_t count = 0;
        // Counting occurrences instead of comparing the whole transcript leaves room for other
        // messages the booking may show.
        for (auto at = shown.find(warning); at != std::string::npos;
             at = shown.find(warning, at + 1)) {
            ++count;
        }
        EXPECT_EQ(longTerm ? 0u : 1u, count) << shown;
        // The second round runs without fresh(), so this booking is taken back over the same
        // explicit window.
        OrdBook(*g, services, "0000201", "REMOVE", test::june(1),
                engine::Date::fromYmd(2027, 7, 10));
    }
}

TEST_F(OrderBookingTest, SetTmpItemsMoneyWorksTheExtensionFromPrice1) {
    struct Case {
        const char* name;
        bool totalDiscount;
        bool flatRate;
        const char* expected; // "price2 priceext"
    };
    // The extension starts from price1: 6.00 x 4 x 2 = 48.00, less 10% = 43.20. Without the line
    // discount it stays 48.00; without the time quantity it is 6.00 x 4 = 24.00, less 10% = 21.60.
    // price2 is 6.00 / 1.5 = 4.00 throughout and does not enter the extension.
    const Case cases[] = {
        {"line discount and time quantity", false, false, "4.00 43.20"},
        {"one total discount ignores the line's", true, false, "4.00 48.00"},
        {"flat rate ignores the time quantity", false, true, "4.00 21.60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setHeader({{data::Order::dscnttotal, c.totalDiscount}, {data::Order::pricefactr, 1.5}});
        g->gvCoFlatRate = c.flatRate;
        setLineFields(1, {{Line::price1, 6.0},
                          {Line::orderqnty, 4.0},
                          {Line::timeqty, 2.0},
                          {Line::discount, 10.0}});
        // SetTmpItemsMoney receives nothing but the globals, so the lines table is made the
        // selected work area first.
        g->workAreas().select("tmpitems");
        SetTmpItemsMoney(*g);
        EXPECT_EQ(c.expected, test::money(line(1).number(Line::price2)) + " " +
                                  test::money(line(1).number(Line::priceext)));
    }
}

TEST_F(OrderBookingTest, ARejectedSubrentalCutsTheQuantityToWhatStockCovers) {
    struct Case {
        const char* name;
        double qty;
        double rejected; // the overbooking the line caused
        const char* expected;
    };
    // The new quantity is the old one less the rejection, never below zero: 2 - 3 stops at 0, and
    // 10 - 3 gives 7.
    const Case cases[] = {
        {"a line smaller than the rejection goes to 0", 2, 3, "0"},
        {"a larger line keeps what stock covers", 10, 3, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        enter(1, "CHAIR", c.qty);
        // These two globals are how a rejection reaches SubRentChk: the flag says that there was
        // one, the delta by how many units the line overbooked.
        g->gvResetSubRent = true;
        g->gvCoWideOvBkDelta = c.rejected;
        SubRentChk(*g, services);
        EXPECT_EQ(c.expected, test::whole(line(1).number(Line::orderqnty)));
        // The flag has to be cleared once handled, or the next line checked would be cut as well.
        EXPECT_FALSE(g->gvResetSubRent);
        // The line is booked at its new quantity.
        std::string held = bookings();
        // Just the first day row is compared. With no bookings find() returns npos, and adding 0
        // instead of 1 keeps it from wrapping round to 0; a line cut to 0 must leave no row at
        // all.
        EXPECT_EQ(std::string(c.expected) == "0" ? "" : "06/01/2027 CHAIR 7/3 sub 0/0\n",
                  held.substr(0, held.find('\n') + (held.empty() ? 0 : 1)));
    }
}

TEST_F(OrderBookingTest, ASubrentalRejectedPartWayCutsItsLineAndTheOrderBooksOn) {
    setHeader({{data::Order::ordernumbr, "0000201"}});
    enter(1, "TENT", 5);
    enter(2, "CHAIR", 3);
    enter(3, "PLATE", 4);
    OrdBook(*g, services, "0000201", "REMOVE");
    auto& co = table("co_ctrl");
    // The subrental window is switched on after the lines are entered and released, so it comes
    // into play in the ADD below.
    co.replace(data::CoCtrl::subrentfrm, true);
    co.update();
    ui::WindowRegistry windows;
    std::string asked;
    // Stands in for the user turning the subrental down. It also copies the transcript as it is
    // when the window opens, which is what proves that the overbooking message came first.
    windows.setOpener("SubRent", [&] {
        asked += dialogs.transcript() + "SubRent for " +
                 std::string(engine::trim(line(1).text(Line::partnumbr))) + "\n";
        g->gvResetSubRent = true;
    });
    // services keeps a plain pointer to this local registry, so the registry must outlive the
    // OrdBook call.
    services.windows = &windows;
    dialogs.clearTranscript();
    OrdBook(*g, services, "0000201", "ADD");

    // The overbooking is told before the question; the 2 tents in stock stay on the order, and
    // the lines after it are booked all the same.
    const std::string overbooked =
        "message \"ITEM OVERBOOKED\" [Ok] TENT: TENT desc / 5 wanted from 06/01/2027 to "
        "06/03/2027 / 2 owned 5 ordered 3 overbooked IN STORE. -> Ok\n";
    EXPECT_EQ(overbooked + "SubRent for TENT\n", asked);
    // 5 wanted less the 3 rejected leaves the 2 owned, and nothing remains to subrent.
    EXPECT_EQ("2 0", test::whole(line(1).number(Line::orderqnty)) + " " +
                         test::whole(line(1).number(Line::subcount)));
    // The tents are booked at 2/0, not 5/-3, and the chairs and plates entered after them are held
    // in full.
    EXPECT_EQ("06/01/2027 CHAIR 3/7 sub 0/0\n06/01/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
              "06/01/2027 TENT 2/0 sub 0/0\n06/01/2027 TENT [0000201|WS1] 2 sub 0/0\n"
              "06/02/2027 CHAIR 3/7 sub 0/0\n06/02/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
              "06/02/2027 TENT 2/0 sub 0/0\n06/02/2027 TENT [0000201|WS1] 2 sub 0/0\n"
              "06/03/2027 CHAIR 3/7 sub 0/0\n06/03/2027 CHAIR [0000201|WS1] 3 sub 0/0\n"
              "06/03/2027 TENT 2/0 sub 0/0\n06/03/2027 TENT [0000201|WS1] 2 sub 0/0\n"
              "committed CANDLE 0\ncommitted CHAIR 0\ncommitted LINEN 0\ncommitted PLATE 4\n"
              "committed TENT 0\n",
              holdings());
    EXPECT_EQ(overbooked + "message \"TENT desc(TENT) subrental has been reduced in this order.\" "
                           "[Ok] by 2 unit(s). -> Ok\n",
              dialogs.transcript());
}

// A whole order moved to new dates, with what sits between its lines' moves putting the day
// and detail tables on other tags: a subrental the tent deepens between the chairs and the
// linen, and the caller's day table selected on its own tag. The second chair line adds to
// the first's rows.
TEST_F(OrderBookingTest, MovingAnOrderBooksEveryLineWhateverTagsItsTablesAreLeftOn) {
    struct Case {
        const char* name;
        const char* selected;
        const char* tag;
    };
    const Case cases[] = {
        {"the working lines selected", "tmpitems", ""},
        {"the caller's day table selected on its own tag", "avail", "partdt"},
    };
    std::string expected;
    for (const char* day : {"06/10/2027", "06/11/2027"}) {
        // Both chair lines share one day row and one detail row, 3 + 2 = 5 out of 10. The tents go
        // 3 below the 2 owned, which the subrental of 3 makes up.
        expected += std::string(day) + " CHAIR 5/5 sub 0/0\n" + day +
                    " CHAIR [0000201|WS1] 5 sub 0/0\n" + day + " LINEN 4/26 sub 0/0\n" + day +
                    " LINEN [0000201|WS1] 4 sub 0/0\n" + day + " TENT 5/-3 sub 3/0\n" + day +
                    " TENT [0000201|WS1] 5 sub 3/0\n";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setHeader({{data::Order::ordernumbr, "0000201"}});
        enter(1, "CHAIR", 3);
        enter(2, "TENT", 5);
        enter(3, "LINEN", 4);
        enter(4, "CHAIR", 2);
        // The selection is made after the lines are entered, so it is the state OrdBook finds when
        // it is called.
        g->workAreas().select(c.selected);
        table(c.selected).setOrder(c.tag);
        OrdBook(*g, services, "0000201", "REMOVE");
        // Stops here if anything is left, since leftovers would make the comparison after the move
        // meaningless.
        ASSERT_EQ("", bookings());
        setHeader(
            {{data::Order::toshipdt, test::june(10)}, {data::Order::instoredt, test::june(11)}});
        OrdBook(*g, services, "0000201", "ADD", test::june(10), test::june(11));

        EXPECT_EQ(expected, bookings());
        EXPECT_EQ("3", test::whole(line(2).number(Line::subcount)));
        // OrdBook must hand back the caller's selected table on the tag it had, although it works
        // through other tables in between.
        EXPECT_EQ(std::string(c.selected) + " " + c.tag,
                  g->workAreas().selected()->alias() + " " + g->workAreas().selected()->order());
    }
}

TEST_F(OrderBookingTest, WithoutARejectionSubRentChkOnlyWorksOutTheCharges) {
    enter(1, "CHAIR", 4);
    const std::string held = holdings();
    SubRentChk(*g, services);
    EXPECT_EQ("4", test::whole(line(1).number(Line::orderqnty)));
    // Without the rejection flag the bookings must stay untouched; what changes is the order's
    // item total, 20.00 for 4 chairs.
    EXPECT_EQ(held, holdings());
    EXPECT_EQ("20.00", test::money(table("tmporder").number(data::Order::itemtotal)));
}

} // namespace
} // namespace zentu::orders

namespace zentu::orders {
namespace {

TEST_F(OrderBookingTest, AnEventOrdersUnitLineBooksWithoutTheOverbookingMessage) {
    company->createTable(data::Order::definition());
    company->createTable(data::OrdItem::definition());
    g->gvNaltoAcct = true;
    g->gvProSwap = true;
    setHeader({{data::Order::ordernumbr, "0000201"}});
    enter(1, "TENT", 3);
    // Both lines exceed stock, the tents by 1 and the chairs by 2. The chairs have no unit id and
    // act as the control: their message shows that overbooking is still reported.
    enter(2, "CHAIR", 12);
    setLineFields(1, {{data::OrdItem::unitid, "T-7"}});
    OrdBook(*g, services, "0000201", "REMOVE");
    // Entering and releasing the lines may have shown messages of their own, so the transcript
    // starts empty for the ADD.
    dialogs.clearTranscript();
    OrdBook(*g, services, "0000201", "ADD");
    const std::string shown = dialogs.transcript();
    EXPECT_EQ(std::string::npos, shown.find("TENT")) << shown;
    EXPECT_NE(std::string::npos, shown.find("CHAIR")) << shown;
}

} // namespace
} // namespace zentu::orders

namespace zentu::orders {
namespace {

TEST_F(OrderBookingTest, RebookingASavedOrderPutsItsReservationsBackOnTheSavedDates) {
    company->createTable(data::Order::definition());
    // rebookSaved needs the saved order's record to be found, so the table is opened under the
    // alias "order" with a record of that number.
    g->workAreas()
        .use(company, data::Order::kTable, engine::UseMode::Shared, engine::Buffering::None,
             "order")
        .append({{std::string(data::Order::ordernumbr), std::string("0000201")}});
    savedOrder();
    const std::string saved = holdings();
    // The dates were moved on the screen, and the bookings with them.
    OrdBook(*g, services, "0000201", "REMOVE");
    setHeader({{data::Order::toshipdt, test::june(20)}, {data::Order::instoredt, test::june(21)}});
    OrdBook(*g, services, "0000201", "ADD");
    // If the move had changed nothing, the final comparison with the saved holdings would pass
    // without proving anything.
    ASSERT_NE(saved, holdings());

    std::string seen;
    // The callback plays the part of reloading the saved order: it puts the saved dates back in
    // the header. It also notes the state it is called in, with forms not updating and the order's
    // record current.
    rebookSaved(*g, services, "0000201", [&](shell::Globals& globals) {
        seen = std::string(globals.notupdatingforms ? "background " : "windows ") +
               globals.gvTestOrdNum + " " +
               std::string(
                   engine::trim(globals.workAreas().find("order")->text(data::Order::ordernumbr)));
        setHeader(
            {{data::Order::toshipdt, test::june(1)}, {data::Order::instoredt, test::june(3)}});
    });
    EXPECT_EQ("background 0000201 0000201", seen);
    // The background flag is up just while rebooking runs and must be down again for the caller.
    EXPECT_FALSE(g->notupdatingforms);
    // Equality covers both halves: the rows of June 20 and 21 are gone, and those of June 1 to 3
    // are back.
    EXPECT_EQ(saved, holdings());
}

} // namespace
} // namespace zentu::orders
