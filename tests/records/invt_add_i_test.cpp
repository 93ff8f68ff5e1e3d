/*
 * Runs the quick item-entry form, and the procedure around it, against a small inventory table. A
 * case queues the answers its message boxes will take, drives the form as a user would, then
 * compares the rows and the dialog transcript as plain text. The answers are used in the order
 * queued, so they must be queued before the call that asks. Record numbers in the expected rows
 * tell a new item from TBL, which SetUp adds as record 1.
 */
#include "invt_fixture.h"

#include "records/invt_add_i.h"

namespace zentu::records::test {
namespace {

using engine::Value;
using platform::Answer;
namespace Invt = d::Invt;

class InvtAddITest : public InvtFixture {
protected:
    void SetUp() override {
        InvtFixture::SetUp();
        // The stock, usage and last-sale fields get values other than zero or blank on purpose: a
        // duplicate that carried one of them over would show it in the new row, where the expected
        // text has 0 or nothing.
        addItem("TBL", {{"desc", Value("Table")},     {"salescat", Value("SALE")},
                        {"price", Value(12.5)},       {"on_hand", Value(8.0)},
                        {"committed", Value(2.0)},    {"on_order", Value(5.0)},
                        {"dedicated", Value(1.0)},    {"onhand_l1", Value(8.0)},
                        {"onhand_l2", Value(7.0)},    {"jan", Value(3.0)},
                        {"pydec", Value(4.0)},        {"ytd_qty", Value(3.0)},
                        {"priorytd", Value(9.0)},     {"kit", Value(true)},
                        {"snrequired", Value(true)},  {"storecd", Value("OLD")},
                        {"contractno", Value("0000042")}, {"vndr_part", Value("KEY")},
                        {"last_sale", Value(engine::Date::fromYmd(2026, 3, 1))},
                        {"message", Value("Fragile")}});
    }
};

TEST_F(InvtAddITest, SuperEasyEntryCopiesTheItemButNotItsHistory) {
    const char* kCopied = "desc=Table salescat=SALE price=12.5 on_hand=8 kit=T snrequired=T";
    // These come out empty for both answers. The message field, "Fragile" in TBL, is emptied too,
    // and storecd becomes ST1 rather than the OLD of the source item, even when the user asks for
    // a duplicate.
    const char* kHistory =
        "committed=0 on_order=0 dedicated=0 onhand_l1=0 onhand_l2=0 jan=0 pydec=0 ytd_qty=0 "
        "priorytd=0 contractno= vndr_part= last_sale=";
    const struct {
        Answer answer;
        std::string expected;
    } cases[] = {
        {Answer::Yes,
         std::string("2 'TB' ") + kCopied + " " + kHistory + " storecd=ST1 message=\n"},
        {Answer::No, "2 'TB' desc= salescat= price=0 on_hand=0 kit=F snrequired=F " +
                         std::string(kHistory) + " storecd=ST1 message=\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::answerName(c.answer));
        // Both cases expect the new item as record 2, so each needs a table holding TBL alone;
        // without the restart the second would find the first one's TB.
        restart();
        InvtAddIForm form(g());
        dialogs().answer(c.answer);
        form.addItem();
        EXPECT_EQ(form.focusRequest(), "part_numbr");
        EXPECT_TRUE(form.itemEnabled());
        form.enterItem();
        // The number is stored in capitals. TB is accepted although TBL begins with it, because
        // the comparison takes the whole number.
        EXPECT_TRUE(form.leaveItem("tb"));
        form.quit();
        const std::string all =
            items({"desc", "salescat", "price", "on_hand", "kit", "snrequired", "committed",
                   "on_order", "dedicated", "onhand_l1", "onhand_l2", "jan", "pydec", "ytd_qty",
                   "priorytd", "contractno", "vndr_part", "last_sale", "storecd", "message"});
        // Rows are listed in item number order and TB sorts before TBL, so the text up to the
        // first newline is the new item.
        EXPECT_EQ(all.substr(0, all.find('\n') + 1), c.expected);
        EXPECT_EQ(dialogs().transcript(),
                  "message \"Super Easy Entry?\" [YesNo] Do you want to duplicate the fields "
                  "from the last item? -> " +
                      platform::answerName(c.answer) + "\n");
    }
}

TEST_F(InvtAddITest, TheNumberTakesAllFifteenCharactersAndDeletedTwinsCount) {
    // The third argument adds TENT already marked deleted; its number still counts as taken.
    addItem("TENT", {}, true);
    InvtAddIForm form(g());
    dialogs().answer(Answer::No);
    form.addItem();
    // Yes answers the refusal of TBL, the next Yes that of tent, and No declines to abandon the
    // addition when the number is blank. The Ok box that follows needs no queued answer.
    dialogs().answer(Answer::Yes);
    dialogs().answer(Answer::Yes);
    dialogs().answer(Answer::No);
    form.enterItem();
    EXPECT_FALSE(form.leaveItem("TBL"));
    EXPECT_FALSE(form.leaveItem("tent"));
    EXPECT_FALSE(form.leaveItem(""));
    EXPECT_TRUE(form.leaveItem("TB"));
    EXPECT_FALSE(form.itemEnabled());
    EXPECT_EQ(items(), "3 'TB'\n1 'TBL'\n2 'TENT' *\n");
    EXPECT_EQ(dialogs().transcript(),
              "message \"Super Easy Entry?\" [YesNo] Do you want to duplicate the fields from the "
              "last item? -> No\n"
              "message \"Cannot add this item.  Item already exists.\" [YesNo] Do you want to "
              "enter another item number. -> Yes\n"
              "message \"Cannot add this item.  Item already exists.\" [YesNo] Do you want to "
              "enter another item number. -> Yes\n"
              "message \"Confirmation required.\" [YesNo] Abandon addition of new item? -> No\n"
              "message \"A blank item number is not permitted.\" [Ok] Please specify new item "
              "number. -> Ok\n");
}

TEST_F(InvtAddITest, AbandoningTheNumberMarksTheNewItemDeleted) {
    InvtAddIForm form(g());
    dialogs().answer(Answer::No);
    form.addItem();
    dialogs().answer(Answer::Yes);
    form.enterItem();
    // Spaces count as a blank number. Abandoning lets the user leave the box, so the result is
    // true, and record 2 remains in the table with an empty number and a deletion mark.
    EXPECT_TRUE(form.leaveItem("  "));
    form.quit();
    EXPECT_EQ(items(), "2 '' *\n1 'TBL'\n");
}

TEST_F(InvtAddITest, AddQtyAddsItsLeadingNumberToOnHand) {
    // On hand starts at 8: "4 more" adds 4 and gives 12, "-3" gives 5. The box goes back to 0 once
    // a number was read, while "abc" changes nothing and stays in the box.
    const struct {
        const char* typed;
        double onHand;
        const char* box;
    } cases[] = {{"-3", 5, "0"}, {"abc", 8, "abc"}, {"4 more", 12, "0"}, {"0", 8, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        restart();
        InvtAddIForm form(g());
        form.leaveAddQty(c.typed);
        form.quit();
        EXPECT_EQ(invt().number(Invt::on_hand), c.onHand);
        EXPECT_EQ(form.addQtyText(), c.box);
    }
}

TEST_F(InvtAddITest, AClerkAddsItemsButCannotChangeTheOneShownFirst) {
    // The rights are set before the form is built, since the form is already expected to refuse
    // edits right after construction.
    g().gvUserRights = "CLERK";
    InvtAddIForm form(g());
    EXPECT_FALSE(form.editable());
    // Both edits aim at TBL and must be dropped; its row still reads Table and 8 at the end. Once
    // addItem has made a new record the same two calls take effect, and on hand goes from 0 to 2.
    form.leaveField(Invt::desc, "Changed");
    form.leaveAddQty("5");
    dialogs().answer(Answer::No);
    form.addItem();
    EXPECT_TRUE(form.editable());
    form.enterItem();
    form.leaveItem("STOOL");
    form.leaveField(Invt::desc, "Bar stool");
    form.leaveAddQty("2");
    form.quit();
    EXPECT_EQ(items({"desc", "on_hand"}),
              "2 'STOOL' desc=Bar stool on_hand=2\n1 'TBL' desc=Table on_hand=8\n");
}

TEST_F(InvtAddITest, TheProcedureGivesTheCallerItsWorkAreaAndOrderBack) {
    g().workAreas().select(d::Kit::kTable);
    ws->table(d::Kit::kTable).setOrder("kititem");
    std::string during;
    // The callback stands in for the window. It changes the kit table's order itself, so the
    // kititem found afterwards proves that the procedure puts the order back, not merely that it
    // left it alone.
    InvtAddI(g(), [&] {
        during = g().workAreas().selected()->alias();
        ws->table(d::Kit::kTable).setOrder("kit");
    });
    EXPECT_EQ(during, "invt");
    EXPECT_EQ(g().workAreas().selected()->alias(), "kit");
    EXPECT_EQ(ws->table(d::Kit::kTable).order(), "kititem");
}

} // namespace
} // namespace zentu::records::test
