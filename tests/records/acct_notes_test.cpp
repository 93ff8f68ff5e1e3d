/*
 * Checks the customer notes boxes from typing to storage, and on into a placed order. The first
 * test enters and leaves the memo boxes on a focused customer and reads the result back through a
 * second open of the table. The second types memos first, then books a line and places the order,
 * and looks for the same text in the working order's billing memos. In both, the notes controller
 * works on the current acctinfo record, so the record pointer must be set before a box is left.
 */
#include "records/acct_notes.h"

#include "data/orders.h"
#include "orders/ord_place.h"
#include "shell/procedure_registry.h"

#include "../orders/line_booking_fixture.h"
#include "acct_fixture.h"

#include <gtest/gtest.h>

namespace zentu::records::test {
namespace {

class CustomerNotes : public AcctFixture {};

TEST_F(CustomerNotes, EnteringAMemoMarksTheOrderChangedAndLeavingItStoresIt) {
    const std::int64_t recno = focusOn({"000123", "ACME PARTY"});
    AccNotesController notes(*g, &windows);
    EXPECT_EQ(notes.shown(NotesBox::Company), "ACME PARTY");
    for (NotesBox box : {NotesBox::IntMemo, NotesBox::ExtMemo}) {
        // Set again for each box, so that IntMemo and ExtMemo must each clear the flag on their
        // own.
        g->nochanges = true;
        notes.boxEntered(box);
        EXPECT_FALSE(g->nochanges);
    }
    notes.boxLeft(NotesBox::IntMemo, "gate code 4411\nback door");
    notes.boxLeft(NotesBox::ExtMemo, "Thank you!");
    // Stored at once, as another workstation reads the record.
    EXPECT_EQ(stored(recno, Cust::intmemo), "gate code 4411\nback door");
    EXPECT_EQ(stored(recno, Cust::extmemo), "Thank you!");
    // Leaving the boxes must also have emptied the row buffer, not just written the text.
    EXPECT_FALSE(table("acctinfo").isModified());
    EXPECT_EQ(logText(), "AcctFrm refresh\nAcctFrm refresh\n");

    // The placeholder's memos are the placeholder's own.
    table("acctinfo").go(1);
    // The same controller follows the record pointer: it was built on the new customer, yet this
    // memo must land on record 1 and leave the customer's own memo alone.
    notes.boxLeft(NotesBox::ExtMemo, "left on the placeholder");
    EXPECT_EQ(stored(1, Cust::extmemo), "left on the placeholder");
    EXPECT_EQ(stored(recno, Cust::extmemo), "Thank you!");
}

// A rental workstation that places orders, for the memos' way onto an order.
class NotesOnAnOrder : public orders::test::LineBookingFixture {
protected:
    // The base setup comes first, since the tables below are created in its company data and
    // opened in its work areas.
    void SetUp() override {
        LineBookingFixture::SetUp();
        for (const engine::TableDef& def :
             {data::Order::definition(), data::OrdItem::definition(), data::ChngLog::definition()}) {
            company->createTable(def);
            g->workAreas().use(company, def.name, engine::UseMode::Shared, engine::Buffering::Row);
        }
        table("chnglog").setOrder("ordnumdt");
        g->workAreas().use(company, data::AvailDtl::kTable, engine::UseMode::Shared,
                           engine::Buffering::Row);
        auto& customer = table("acctinfo");
        customer.reopen(engine::UseMode::Shared, engine::Buffering::Row);
        // No customer is added here: the record left current by the base setup becomes 000101, and
        // update() stores it before a test starts.
        customer.replace({{Cust::acctnum, "000101"}, {Cust::company, "Lakeside Hall"}});
        customer.update();
        placing.working.procedures = &procedures;
        g->gvUser = "PAT";
        g->gvWsDate = engine::Date::fromYmd(2027, 5, 20);
        g->workAreas().select("tmpitems");
    }

    orders::PlacingServices placing;
    shell::ProcedureRegistry procedures;
};

TEST_F(NotesOnAnOrder, NotesTypedForTheCustomerRideIntoTheOrdersBillingMemos) {
    AccNotesController notes(*g, nullptr);
    notes.boxEntered(NotesBox::IntMemo);
    notes.boxLeft(NotesBox::IntMemo, "ring the side bell");
    notes.boxLeft(NotesBox::ExtMemo, "Thank you for your order");
    enter(1, "CHAIR", 2);
    // An assertion, because the memo check below means nothing if the order was not placed.
    ASSERT_TRUE(orders::OrdPlace(*g, placing));
    auto& order = table("tmporder");
    // Both memos are joined into one string, so a failure shows the two together and a swap of
    // internal and external text is caught.
    EXPECT_EQ(std::string(engine::trim(order.text(data::Order::billintmem))) + " / " +
                  std::string(engine::trim(order.text(data::Order::billextmem))),
              "ring the side bell / Thank you for your order");
}

} // namespace
} // namespace zentu::records::test
