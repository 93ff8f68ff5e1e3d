// Random sequences of line changes, removals, restores and whole-order bookings: clearing the
// order afterwards leaves the location as it found it, and a placed order holds exactly what
// its saved lines book.
#include "line_booking_fixture.h"

#include "availability/set_avail.h"
#include "orders/line_restore.h"
#include "orders/ord_book.h"
#include "orders/ord_place.h"
#include "orders/remove_lines.h"
#include "orders/working_order.h"

#include <random>

namespace zentu::orders {
namespace {

namespace Line = data::OrdItem;

// Drives the line and order routines with seeded random steps and compares holdings() before and
// after, so a booking that is lost, doubled or left behind shows as a difference. One test clears
// an order that was never placed and expects the starting state. The other places the order,
// checks that releasing it by number gives the starting state, then changes it again and expects
// clearing to return to the placed state. Bookings of order 0000101 are in place from SetUp, so
// the steps run against stock that is partly taken.
class LineInvariantTest : public test::LineBookingFixture,
                          public ::testing::WithParamInterface<unsigned> {
public:
    void SetUp() override {
        LineBookingFixture::SetUp();
        random.seed(GetParam());
        // Another order's booking and commitment that every step must leave alone.
        setItem("TENT", {{data::Invt::cleanuphrs, 12.0}, {data::Invt::nosns, true}});
        // A commitment that starts above zero shows up a release that clears the figure instead of
        // subtracting its own quantity.
        setItem("PLATE", {{data::Invt::committed, 5.0}});
        availability::ReservationMove other;
        other.item = "CHAIR";
        other.order = "0000101";
        other.newOut = test::june(2);
        other.newIn = test::june(6);
        other.newQty = 4;
        availability::SetAvail(*g, other);
        availability::SetAvail(*g, [] {
            availability::ReservationMove move;
            move.item = "TENT";
            move.order = "0000101";
            move.newOut = test::june(1);
            move.newIn = test::june(2);
            move.newQty = 1;
            return move;
        }());
        clearing.restoreLine = restoreLine;

        company->createTable(data::Order::definition());
        company->createTable(data::OrdItem::definition());
        auto& areas = g->workAreas();
        areas.use(company, data::Order::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(company, data::OrdItem::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        table("acctinfo").replace(data::AcctInfo::acctnum, engine::Value("000101"));
        table("acctinfo").update();
        // Leaves the working lines as the current work area, whichever area the opens above
        // selected.
        areas.select("tmpitems");
    }

    // Gives 0 to n - 1; n must be above zero. The plain remainder keeps a seed's sequence the same
    // across standard libraries, which the standard distributions do not promise.
    int pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    void changeALine() {
        static const char* items[] = {"CHAIR", "TENT", "PLATE", "CANDLE", "LINEN", "X", "NOSUCH"};
        const int n = 1 + pick(6);
        // pick comes first, so the draw is made whether or not the line is blank.
        if (pick(3) == 0 && !engine::isBlank(line(n).text(Line::partnumbr))) {
            const double qty = pick(5);
            enter(n, line(n).text(Line::partnumbr), qty); // the quantity only
        } else {
            // Item and quantity are drawn in separate statements because C++ leaves the evaluation
            // order of call arguments open, and one seed could then give different steps.
            const char* item = items[pick(7)];
            const double qty = pick(5);
            enter(n, item, qty);
        }
    }

    void moveTheDates() {
        // The release runs while the header still has the old dates; the new ones are written only
        // after it. Draws of 9 and 3 then book June 10 to June 13.
        OrdBook(*g, services, table("tmporder").text(data::Order::ordernumbr), "REMOVE");
        const engine::Date out = test::june(1 + pick(10));
        const engine::Date in = out.addDays(pick(4));
        setHeader({{data::Order::toshipdt, out}, {data::Order::instoredt, in}});
        OrdBook(*g, services, table("tmporder").text(data::Order::ordernumbr), "ADD", out, in);
    }

    // One random step; `saved` keeps to the steps that clearing undoes line by line.
    void randomStep(bool saved) {
        // Values 0 to 4 and 9 change a line, and so do 7 and 8 once the order is saved.
        // changeALine draws its own line, so n counts only for steps 5 to 7.
        const int what = pick(10);
        const int n = 1 + pick(6);
        SCOPED_TRACE("step " + std::to_string(what) + " on line " + std::to_string(n));
        if (what < 5) {
            changeALine();
        } else if (what == 5) {
            // RstrLast is given no line number, so the line is made current first.
            line(n);
            RstrLast(*g);
        } else if (what == 6) {
            line(n);
            ItmRstor(*g, workingIdentity(*g));
        } else if (what == 7 && !saved) {
            line(n);
            RmvItm(*g, services);
        } else if (what == 8 && !saved) {
            moveTheDates();
        } else {
            changeALine();
        }
    }

    // Places the order; returns its number.
    std::string save() {
        g->nochanges = false;
        EXPECT_TRUE(OrdPlace(*g, {})) << dialogs.transcript();
        // The next steps expect the working lines to be the current area after placing.
        g->workAreas().select("tmpitems");
        return std::string(engine::trim(table("tmporder").text(data::Order::ordernumbr)));
    }

    std::mt19937 random;
    WorkingOrderServices clearing;
};

TEST_P(LineInvariantTest, ClearingAnUnsavedOrderPutsTheLocationBack) {
    const std::string before = holdings();
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        randomStep(false);
    }
    g->notupdatingforms = true;
    OrdInit(*g, clearing);
    EXPECT_EQ(before, holdings());
}

TEST_P(LineInvariantTest, ASavedOrderHoldsWhatItsLinesBookAndClearingKeepsIt) {
    const std::string before = holdings();
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE("before saving, step " + std::to_string(step));
        randomStep(false);
    }
    const std::string number = save();

    // Releasing the saved lines under the number leaves only what others hold. Booking them
    // again books them afresh: a release frees the lines' subrentals, so only the overbooking
    // that remains is subrented again.
    OrdBook(*g, services, number, "REMOVE");
    EXPECT_EQ(before, holdings());
    OrdBook(*g, services, number, "ADD");
    // Placed again so that the saved lines match the fresh booking, whose subrentals may differ;
    // only then is the state to compare with taken.
    save();
    const std::string saved = holdings();

    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE("after saving, step " + std::to_string(step));
        // Passing true leaves out RmvItm and the moving of dates.
        randomStep(true);
    }
    g->notupdatingforms = true;
    OrdInit(*g, clearing);
    // Compared with the placed state, not with `before`: clearing undoes the later changes but
    // keeps the order's own booking.
    EXPECT_EQ(saved, holdings());
}

// The range excludes its end, so the seeds are 1 to 12. The test name carries the seed, which lets
// a failing sequence be run again by name.
INSTANTIATE_TEST_SUITE_P(Seeds, LineInvariantTest, ::testing::Range(1u, 13u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

} // namespace
} // namespace zentu::orders
