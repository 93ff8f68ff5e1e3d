// The item editor never touches the availability tables: a rental item's day and detail rows
// stay as the orders booked them whatever the editor does to the item, and the orders can
// still release them.
#include "invt_fixture.h"

#include "availability/set_avail.h"
#include "data/availability.h"
#include "records/invt_edit.h"

namespace zentu::records::test {
namespace {

using engine::Date;
using engine::Value;
using platform::Answer;

class InvtEditAvailabilityTest : public InvtFixture {
protected:
    // Every row of the two tables in record order, every field.
    std::string availability() {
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
        availability::ReservationMove m;
        m.item = "TENT";
        m.order = order;
        (book ? m.newOut : m.oldOut) = out;
        (book ? m.newIn : m.oldIn) = in;
        (book ? m.newQty : m.oldQty) = qty;
        return m;
    }
};

TEST_F(InvtEditAvailabilityTest, EditingErasingAndPackingABookedItemLeaveItsBookingsAlone) {
    ws->data->createTable(d::Avail::definition());
    ws->data->createTable(d::AvailDtl::definition());
    g().clock().set(Date::fromYmd(2027, 3, 1));
    addItem("TENT", {{"salescat", Value("RENT")}, {"on_hand", Value(4.0)}});
    const Date d4 = Date::fromYmd(2027, 3, 4), d5 = Date::fromYmd(2027, 3, 5),
               d6 = Date::fromYmd(2027, 3, 6);
    availability::SetAvail(g(), move("0000101", d4, d5, 2, true));
    availability::SetAvail(g(), move("0000102", d5, d6, 1, true));
    const std::string booked = availability();
    ASSERT_NE(booked, "");

    go("TENT");
    auto editor = std::make_unique<InvtEdit>(g(), InvtEditServices{});
    editor->enterField("on_hand");
    EXPECT_TRUE(editor->leaveField("on_hand", "9"));
    EXPECT_TRUE(editor->leaveAddQty("3"));
    editor->next();
    EXPECT_EQ(invt().number(d::Invt::on_hand), 12);
    EXPECT_EQ(availability(), booked);
    dialogs().answer(Answer::Yes);
    editor->erase();
    EXPECT_EQ(availability(), booked);
    dialogs().answer(Answer::Yes);
    editor->removeDeleted();
    editor->done();
    EXPECT_EQ(invt().recordCount(), 0);
    EXPECT_EQ(availability(), booked);

    // The orders still release what they booked, by item number.
    availability::SetAvail(g(), move("0000101", d4, d5, 2, false));
    availability::SetAvail(g(), move("0000102", d5, d6, 1, false));
    engine::OpenTable days(ws->data, d::Avail::kTable);
    std::string ordered;
    for (days.goTop(); !days.eof(); days.skip())
        ordered += std::to_string(static_cast<int>(days.number(d::Avail::ordered))) + " ";
    EXPECT_EQ(ordered, "0 0 0 ");
    engine::OpenTable details(ws->data, d::AvailDtl::kTable);
    double held = 0;
    for (details.goTop(); !details.eof(); details.skip())
        held += details.number(d::AvailDtl::orderqty);
    EXPECT_EQ(held, 0);
}

} // namespace
} // namespace zentu::records::test
