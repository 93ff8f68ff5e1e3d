// The item editor never touches the availability tables: a rental item's day and detail rows
// stay as the orders booked them whatever the editor does to the item, and the orders can
// still release them.
#include "invt_fixture.h"

#include "availability/reset_avail.h"
#include "availability/set_avail.h"
#include "data/availability.h"
#include "data/orders.h"
#include "records/invt_edit.h"

namespace zentu::records::test {
namespace {

using engine::Date;
using engine::Value;
using platform::Answer;

// Supplies text snapshots of the two availability tables, so that a test can compare their state
// before and after an edit with one string comparison, and builds the moves that book or release
// an order.
class InvtEditAvailabilityTest : public InvtFixture {
protected:
    // Every row of the two tables in record order, every field.
    std::string availability() {
        // The tables are opened separately here, so reading them does not move a record pointer
        // that the editor may be using.
        std::string out;
        for (std::string_view table : {d::Avail::kTable, d::AvailDtl::kTable}) {
            engine::OpenTable rows(ws->data, table);
            for (rows.goTop(); !rows.eof(); rows.skip()) {
                out += std::string(table) + ":";
                for (const auto& [field, value] : rows.scatter())
                    out += " " + std::string(engine::trimRight(value.text()));
                out += "\n";
            }
        }
        return out;
    }
    availability::ReservationMove move(const std::string& order, Date out, Date in, double qty,
                                       bool book) {
        // Booking fills the new dates and quantity, releasing fills the old ones, and the other
        // side keeps its defaults. SetAvail therefore sees either a reservation that begins or one
        // that ends.
        availability::ReservationMove m;
        m.item = "TENT";
        m.order = order;
        (book ? m.newOut : m.oldOut) = out;
        (book ? m.newIn : m.oldIn) = in;
        (book ? m.newQty : m.oldQty) = qty;
        return m;
    }
    // Each day's ordered quantity, in date order.
    std::string ordered() {
        // Gives text such as "4:2 5:3 ", the day of the month before the colon. The month is left
        // out and quantities are cut to whole numbers, which suits the few March days used here.
        engine::OpenTable days(ws->data, d::Avail::kTable);
        days.setOrder("dtpart");
        std::string out;
        for (days.goTop(); !days.eof(); days.skip())
            out += std::to_string(days.date(d::Avail::date).day()) + ":" +
                   std::to_string(static_cast<int>(days.number(d::Avail::ordered))) + " ";
        return out;
    }
};

TEST_F(InvtEditAvailabilityTest, EditingErasingAndPackingABookedItemLeaveItsBookingsAlone) {
    ws->data->createTable(d::Avail::definition());
    ws->data->createTable(d::AvailDtl::definition());
    // The clock is set before anything is booked, so that the orders of 4 to 6 March lie ahead
    // whatever day the test runs.
    g().clock().set(Date::fromYmd(2027, 3, 1));
    addItem("TENT", {{"salescat", Value("RENT")}, {"on_hand", Value(4.0)}});
    const Date d4 = Date::fromYmd(2027, 3, 4), d5 = Date::fromYmd(2027, 3, 5),
               d6 = Date::fromYmd(2027, 3, 6);
    availability::SetAvail(g(), move("0000101", d4, d5, 2, true));
    availability::SetAvail(g(), move("0000102", d5, d6, 1, true));
    const std::string booked = availability();
    // If nothing had been booked, the comparisons below would hold between empty strings and prove
    // nothing.
    ASSERT_NE(booked, "");

    go("TENT");
    auto editor = std::make_unique<InvtEdit>(g(), InvtEditServices{});
    editor->enterField("on_hand");
    EXPECT_TRUE(editor->leaveField("on_hand", "9"));
    // Add Qty works on the value just typed: 9 plus 3 makes the 12 checked below.
    EXPECT_TRUE(editor->leaveAddQty("3"));
    // TENT is the sole item, so next() has nowhere to go and TENT stays current for the check.
    editor->next();
    EXPECT_EQ(invt().number(d::Invt::on_hand), 12);
    EXPECT_EQ(availability(), booked);
    // The item has no unit numbers, so erasing asks one question. Packing asks its own, which is
    // why another Yes is queued before it.
    dialogs().answer(Answer::Yes);
    editor->erase();
    EXPECT_EQ(availability(), booked);
    dialogs().answer(Answer::Yes);
    editor->removeDeleted();
    editor->done();
    // The item's record is gone by now, while the day and detail rows still carry its number. The
    // releases that follow depend on exactly that.
    EXPECT_EQ(invt().recordCount(), 0);
    EXPECT_EQ(availability(), booked);

    // The orders still release what they booked, by item number.
    availability::SetAvail(g(), move("0000101", d4, d5, 2, false));
    availability::SetAvail(g(), move("0000102", d5, d6, 1, false));
    engine::OpenTable days(ws->data, d::Avail::kTable);
    std::string ordered;
    for (days.goTop(); !days.eof(); days.skip())
        ordered += std::to_string(static_cast<int>(days.number(d::Avail::ordered))) + " ";
    // The three day rows remain with nothing ordered; releasing empties them but does not remove
    // them.
    EXPECT_EQ(ordered, "0 0 0 ");
    engine::OpenTable details(ws->data, d::AvailDtl::kTable);
    // Adding up the details makes the check independent of whether released rows are kept with 0
    // or taken out.
    double held = 0;
    for (details.goTop(); !details.eof(); details.skip())
        held += details.number(d::AvailDtl::orderqty);
    EXPECT_EQ(held, 0);
}

TEST_F(InvtEditAvailabilityTest, ARebuildAfterAnOnHandChangeBooksTheSameQuantities) {
    ws->data->createTable(d::Avail::definition());
    ws->data->createTable(d::AvailDtl::definition());
    // The rebuild works from saved orders, so this test also needs the order and line tables,
    // which the test above did without.
    ws->data->createTable(d::Order::definition());
    ws->data->createTable(d::OrdItem::definition());
    g().clock().set(Date::fromYmd(2027, 3, 1));
    addItem("TENT", {{"salescat", Value("RENT")}, {"on_hand", Value(4.0)}});
    const Date d4 = Date::fromYmd(2027, 3, 4), d5 = Date::fromYmd(2027, 3, 5),
               d6 = Date::fromYmd(2027, 3, 6);
    const struct {
        const char* number;
        Date out;
        Date in;
        double qty;
    } orders[] = {{"0000101", d4, d5, 2}, {"0000102", d5, d6, 1}};
    // Every order is stored as rows and also booked through SetAvail. The direct bookings give the
    // figures that the rebuild has to reach from the rows.
    for (const auto& o : orders) {
        // Both tables are opened inside the loop body and closed at its end, so none of them is
        // still open when the rebuild starts.
        engine::OpenTable saved(ws->data, d::Order::kTable);
        saved.append({{std::string(d::Order::ordernumbr), Value(o.number)},
                      {std::string(d::Order::cleared), Value("Y")},
                      {std::string(d::Order::status), Value("PLACED")},
                      {std::string(d::Order::toshipdt), Value(o.out)},
                      {std::string(d::Order::instoredt), Value(o.in)}});
        engine::OpenTable lines(ws->data, d::OrdItem::kTable);
        lines.append({{std::string(d::OrdItem::ordernumbr), Value(o.number)},
                      {std::string(d::OrdItem::linenumbr), Value(1)},
                      {std::string(d::OrdItem::partnumbr), Value("TENT")},
                      {std::string(d::OrdItem::orderqnty), Value(o.qty)},
                      {std::string(d::OrdItem::salescat), Value("RENT")}});
        availability::SetAvail(g(), move(o.number, o.out, o.in, o.qty, true));
    }
    const std::string booked = ordered();
    // Day 5 is shared by both orders, 2 plus 1; days 4 and 6 belong to one order each.
    EXPECT_EQ(booked, "4:2 5:3 6:1 ");

    go("TENT");
    {
        // The inner block ends the editor before the rebuild. The on-hand quantity has gone from 4
        // to 12 by then, and the ordered quantities must not follow it.
        InvtEdit editor(g(), InvtEditServices{});
        editor.enterField("on_hand");
        editor.leaveField("on_hand", "9");
        editor.leaveAddQty("3");
        editor.done();
    }
    availability::ReAvailOptions quiet;
    // Without messages the rebuild can run with no answers queued.
    quiet.showMsgs = false;
    EXPECT_EQ(availability::ReAvail(g(), quiet), availability::RebuildOutcome::Rebuilt);
    // Compares the quantity of each day and not whole rows, because a rebuild may write its rows
    // in another order than the bookings did.
    EXPECT_EQ(ordered(), booked);
}

} // namespace
} // namespace zentu::records::test
