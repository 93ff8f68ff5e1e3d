#include "records/acct_notes.h"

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
        g->nochanges = true;
        notes.boxEntered(box);
        EXPECT_FALSE(g->nochanges);
    }
    notes.boxLeft(NotesBox::IntMemo, "gate code 4411\nback door");
    notes.boxLeft(NotesBox::ExtMemo, "Thank you!");
    // Stored at once, as another workstation reads the record.
    EXPECT_EQ(stored(recno, Cust::intmemo), "gate code 4411\nback door");
    EXPECT_EQ(stored(recno, Cust::extmemo), "Thank you!");
    EXPECT_FALSE(table("acctinfo").isModified());
    EXPECT_EQ(logText(), "AcctFrm refresh\nAcctFrm refresh\n");

    // The placeholder's memos are the placeholder's own.
    table("acctinfo").go(1);
    notes.boxLeft(NotesBox::ExtMemo, "left on the placeholder");
    EXPECT_EQ(stored(1, Cust::extmemo), "left on the placeholder");
    EXPECT_EQ(stored(recno, Cust::extmemo), "Thank you!");
}

} // namespace
} // namespace zentu::records::test
