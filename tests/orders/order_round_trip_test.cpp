// A placed order loaded again, changed on the screen (lines, dates, holds) and then thrown away
// by each way of discarding: the location holds exactly what the placed order booked.
#include "line_booking_fixture.h"

#include "data/customers.h"
#include "data/orders.h"
#include "orders/clearing.h"
#include "orders/line_restore.h"
#include "orders/ord_book.h"
#include "orders/ord_place.h"
#include "orders/ordrload.h"
#include "orders/stat_updt.h"
#include "orders/working_order.h"
#include "shell/procedure_registry.h"

#include <functional>
#include <string>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Buffering;
using engine::UseMode;
using engine::Value;
using platform::Answer;

// Adds placing, clearing and loading to the booking fixture, so one test can place an order, load
// it, change it and discard it over the same tables.
class OrderRoundTrip : public test::LineBookingFixture {
public:
    using OrderFixture::dialogs; // for the table of cases

    void SetUp() override {
        LineBookingFixture::SetUp();
        procedures = shell::ProcedureRegistry(); // fresh() sets up again
        company->createTable(d::Order::definition());
        company->createTable(d::OrdItem::definition());
        auto& areas = g->workAreas();
        areas.use(company, d::Order::kTable, UseMode::Shared, Buffering::Row);
        areas.use(company, d::OrdItem::kTable, UseMode::Shared, Buffering::Row);
        areas.use(company, d::AvailDtl::kTable, UseMode::Shared, Buffering::Row);
        auto& customer = table("acctinfo");
        customer.replace({{d::AcctInfo::acctnum, Value("000101")},
                          {d::AcctInfo::typeabbr, Value("CB")},
                          {d::AcctInfo::accttypnum, Value("CB000101")}});
        customer.update();

        // base is filled before withLoading builds working from it, and placing and clearing are
        // both registered with that one result.
        WorkingOrderServices base;
        base.procedures = &procedures;
        base.restoreLine = restoreLine;
        working = withLoading(base, services);
        PlacingServices placing;
        placing.working = working;
        registerPlacingProcedures(procedures, *g, placing);
        registerClearingProcedures(procedures, *g, working, {});
        areas.select("tmpitems");
    }

    // Turning nochanges off first makes the later check mean something: placing itself must have
    // set it. The number is copied out of tmporder before OrdInit starts the working order anew,
    // and the saved order is then found by it.
    std::string placeAndLoad() {
        enter(1, "CHAIR", 3);
        enter(2, "PLATE", 4);
        enter(3, "TENT", 1);
        g->nochanges = false;
        EXPECT_TRUE(procedures.run("OrdPlace"));
        EXPECT_TRUE(g->nochanges) << dialogs.transcript();
        const std::string number(engine::trim(table("tmporder").text(d::Order::ordernumbr)));
        OrdInit(*g, working);
        auto& saved = table("order");
        saved.setOrder("ordernumbr");
        EXPECT_TRUE(saved.seek(Value(number)));
        EXPECT_TRUE(working.loadOrder(*g)) << dialogs.transcript();
        return number;
    }

    // The order is taken off the books while the header still has the old dates, and put back on
    // under the new ones. Both flags are set by hand, so the discard meets a changed order.
    void moveDates(const std::string& number, int out, int in) {
        OrdBook(*g, services, number, "REMOVE");
        setHeader({{d::Order::toshipdt, test::june(out)}, {d::Order::instoredt, test::june(in)}});
        OrdBook(*g, services, number, "ADD");
        g->nochanges = false;
        g->availchange = true;
    }

    // Reason and tick are written together, before StatUpdt works on the header.
    void tickHold(int n, const char* reason) {
        setHeader({{d::Order::whyhold(n), Value(reason)}, {d::Order::orderhold(n), Value(true)}});
        StatUpdt(*g, services);
    }

    // Five lines cover the highest line number a case enters. Each adds a bar even when empty, so
    // an emptied order reads "|||||".
    std::string workingItems() {
        std::string out;
        for (int n = 1; n <= 5; ++n) {
            out += std::string(engine::trim(line(n).text(d::OrdItem::partnumbr))) + "|";
        }
        return out;
    }

    shell::ProcedureRegistry procedures;
    WorkingOrderServices working;
};

struct Trip {
    const char* name;
    std::function<void(OrderRoundTrip&, const std::string& number)> change;
    std::function<void(OrderRoundTrip&)> discard;
};

void discardBySafeExit(OrderRoundTrip& t) {
    t.dialogs.answer(Answer::Ok);
    EXPECT_TRUE(SafeExit(t.globals(), t.working));
}

void discardByClearing(OrderRoundTrip& t) {
    t.dialogs.answer(Answer::No);  // "Place Order?"
    t.dialogs.answer(Answer::Yes); // "Clear Order"
    t.procedures.run("TestandClear");
}

TEST_F(OrderRoundTrip, DiscardingTheChangesLeavesWhatThePlacedOrderBooked) {
    const Trip trips[] = {
        {"lines, then SafeExit",
         [](OrderRoundTrip& t, const std::string&) {
             t.enter(1, "CHAIR", 6);
             t.enter(2, "CANDLE", 2);
             t.enter(4, "LINEN", 1);
         },
         discardBySafeExit},
        {"dates and lines, then clearing",
         [](OrderRoundTrip& t, const std::string& number) {
             t.moveDates(number, 8, 11);
             t.enter(3, "TENT", 2);
             t.enter(5, "PLATE", 1);
         },
         discardByClearing},
        {"a cancel hold, then clearing",
         [](OrderRoundTrip& t, const std::string&) { t.tickHold(2, "CANCELLED BY CLIENT"); },
         discardByClearing},
        {"lines, dates and a quote hold, then SafeExit",
         [](OrderRoundTrip& t, const std::string& number) {
             // Here a line shrinks, from 3 chairs to 1, before the dates move and the hold is
             // ticked.
             t.enter(1, "CHAIR", 1);
             t.moveDates(number, 4, 5);
             t.tickHold(4, "PRICE QUOTE ONLY");
         },
         discardBySafeExit},
    };
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.name);
        fresh();
        const std::string number = placeAndLoad();
        const std::string saved = holdings();
        // Without any bookings, the comparisons below would hold for an order that booked nothing.
        ASSERT_NE(bookings(), "");

        trip.change(*this, number);
        // The change must show in the holdings first, or finding them as saved after the discard
        // would prove nothing.
        ASSERT_NE(holdings(), saved);
        trip.discard(*this);

        EXPECT_EQ(holdings(), saved);
        EXPECT_EQ(workingItems(), "|||||");
        // Loaded again, the order is as it was placed.
        auto& order = table("order");
        ASSERT_TRUE(order.seek(Value(number)));
        ASSERT_TRUE(working.loadOrder(*g));
        EXPECT_EQ(workingItems(), "CHAIR|PLATE|TENT|||");
        EXPECT_EQ(std::string(engine::trim(table("tmporder").text(d::Order::status))), "PLACED");
    }
}

} // namespace
} // namespace zentu::orders
