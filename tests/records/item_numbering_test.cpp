/*
 * Runs item numbering and the item editor against a store on disk, then checks the rows, notes and
 * questions they leave. The first tests call NextSKU directly on an item with a blank number. The
 * later ones start a child process with its own workstation on the same folder and pass one-letter
 * messages to fix who acts first. There the parent closes its workstation before the child starts
 * and opens a new one afterwards, so neither process works through files the other opened.
 */
#include "invt_fixture.h"

#include "records/invt_edit.h"
#include "records/item_numbering.h"

#include "../engine/child_process.h"

#include <functional>
#include <string>

namespace zentu::records::test {
namespace {

using engine::Value;
using engine::testing::ChildProcess;
using engine::testing::ParentChannel;
using platform::Answer;
namespace Invt = d::Invt;

// An editor whose category list takes `category` and whose ItmNumOp runs `choose`.
InvtEditServices scripted(std::string category, std::function<void(ItmNumOp&)> choose) {
    InvtEditServices s;
    s.runPickList = [category](shell::PickList& list) {
        // With no matching row the highlight stays where the list had it, and choose() still runs.
        for (std::size_t row = 0; row < list.rows().size(); ++row)
            if (engine::trimRight(list.rows()[row]) == category)
                list.highlight(row);
        list.choose();
    };
    s.runItmNumOp = std::move(choose);
    return s;
}

class ItemNumberingTest : public InvtFixture {};

TEST_F(ItemNumberingTest, NextSkuTakesTheFirstFreeNumberOfTheCategory) {
    // CHX-0001 begins with the same letters as CH but must not count as one of its numbers, so
    // that case starts at CH-0001. The category 4.0 is not text and is refused.
    const struct Case {
        const char* name;
        std::vector<std::string> existing;
        Value category;
        std::string numbered;
        std::string transcript;
    } cases[] = {
        {"a gap", {"CH-0001", "CH-0002", "CH-0004"}, Value("CH"), "CH-0003",
         "note Part Number set to CH-0003 (kept shown)\n"},
        {"none yet", {"CHX-0001"}, Value("CH"), "CH-0001",
         "note Setting SKU to 0001 in category (kept shown)\n"},
        {"no category", {"CH-0001"}, Value(4.0), "",
         "note Must have a category to add the next part number. (kept shown)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        for (const std::string& n : c.existing)
            addItem(n);
        const std::int64_t self = addItem("");
        // An order other than itemnum is set first, so the check below can tell a numbering run,
        // which leaves itemnum set, from a refusal, which leaves desc alone.
        invt().setOrder("desc");
        NextSKU(g(), c.category);
        // The position is checked before go(self), which would hide a lost one.
        EXPECT_EQ(invt().recno(), self);
        EXPECT_EQ(invt().order(), c.category.isText() ? "itemnum" : "desc");
        invt().go(self);
        EXPECT_EQ(std::string(engine::trimRight(invt().text(Invt::part_numbr))), c.numbered);
        EXPECT_EQ(dialogs().transcript(), c.transcript);
    }
}

TEST_F(ItemNumberingTest, NextSkuPast9999WritesNothing) {
    {
        // One transaction holds the 9999 appends, so CH-0001 to CH-9999 are committed together and
        // no number is left for the blank item added next.
        engine::StoreTransaction transaction(*ws->data);
        char number[16];
        for (int n = 1; n <= 9999; ++n) {
            std::snprintf(number, sizeof number, "CH-%04d", n);
            invt().append({{std::string(Invt::part_numbr), Value(std::string(number))}});
        }
        invt().update();
        transaction.commit();
    }
    const std::int64_t self = addItem("");
    NextSKU(g(), Value("CH"));
    invt().go(self);
    EXPECT_EQ(std::string(engine::trimRight(invt().text(Invt::part_numbr))), "");
    EXPECT_EQ(dialogs().transcript(), "note No part number left in category CH. (kept shown)\n");
}

// Two workstations adding chairs at the same moment are offered the same number; the one that
// claims it second is told, offered again, and gets the next.
TEST_F(ItemNumberingTest, TwoProgramsNumberingOneCategoryGetTwoNumbers) {
    addCategory("CH", "CHAIRS", "-", 1, 9999);
    addItem("CH-0001");
    ws.reset();
    const std::filesystem::path root = m_root->path();
    ChildProcess other([root](ParentChannel& parent) {
        Workstation mine(root);
        // Waiting here keeps the child from taking a number before the parent has been offered
        // one.
        parent.receive();
        InvtEdit editor(*mine.g,
                        scripted("CHAIRS,CH", [](ItmNumOp& dialog) { dialog.useLowest(); }));
        editor.addNewItem();
        parent.send('1');
        parent.receive();
    });
    ws = std::make_unique<Workstation>(root);
    std::string offers;
    InvtEdit editor(g(), scripted("CHAIRS,CH", [&](ItmNumOp& dialog) {
                        offers += std::to_string(dialog.lowest()) + " ";
                        // offers equals "2 " on the first call alone, so the child is released
                        // once. It takes CH-0002 while the parent still holds its offer of 2, so
                        // the parent's useLowest() is turned down and the Yes queued below leads
                        // to the offer of 3.
                        if (offers == "2 ") {
                            other.send('g'); // the other program numbers its chair now
                            EXPECT_EQ(other.receive(), '1');
                        }
                        dialog.useLowest();
                    }));
    dialogs().answer(Answer::Yes);
    editor.addNewItem();
    other.send('q');
    EXPECT_EQ(other.wait(), 0);
    EXPECT_EQ(offers, "2 3 ");
    // The parent's row is record 2 because it was added before its number was claimed; the child's
    // is record 3 although it holds the lower number.
    EXPECT_EQ(items(), "1 'CH-0001'\n3 'CH-0002'\n2 'CH-0003'\n");
    EXPECT_EQ(dialogs().transcript(),
              "note RESETTING Order by SKU (kept shown)\n"
              "message \"Cannot add!  Item/Entry exists in file.\" [YesNo] Do you want to enter "
              "another item number. -> Yes\n"
              "note RESETTING Order by SKU (kept shown)\n");
}

TEST_F(ItemNumberingTest, OfTwoProgramsTypingOneNumberOneIsRefused) {
    ws->setCompany(d::CoCtrl::invtcats, Value(false));
    ws.reset();
    const std::filesystem::path root = m_root->path();
    ChildProcess other([root](ParentChannel& parent) {
        Workstation mine(root);
        InvtEdit editor(*mine.g, {});
        editor.addNewItem();
        editor.enterField(Invt::part_numbr);
        parent.send('r');
        parent.receive();
        parent.send(editor.leaveField(Invt::part_numbr, "TENT-5"));
        parent.receive();
    });
    ws = std::make_unique<Workstation>(root);
    ASSERT_EQ(other.receive(), 'r');
    InvtEdit editor(g(), {});
    editor.addNewItem();
    editor.enterField(Invt::part_numbr);
    other.send('g');
    EXPECT_EQ(other.receive(), '1');
    dialogs().answer(Answer::No);
    EXPECT_TRUE(editor.leaveField(Invt::part_numbr, "TENT-5"));
    other.send('q');
    EXPECT_EQ(other.wait(), 0);
    // Answering No leaves the parent's row with a blank number and marked deleted, which the star
    // shows.
    EXPECT_EQ(items(), "2 '' *\n1 'TENT-5'\n");
}

TEST_F(ItemNumberingTest, APackWhileAnotherProgramHasTheItemsOpenPacksNothing) {
    addItem("A", {}, true);
    addItem("B");
    ws.reset();
    const std::filesystem::path root = m_root->path();
    ChildProcess other([root](ParentChannel& parent) {
        Workstation mine(root);
        parent.send('o');
        parent.receive();
    });
    ASSERT_EQ(other.receive(), 'o');
    ws = std::make_unique<Workstation>(root);
    // B is not the first row, so the last check on the item number shows that the position
    // survives the refused pack.
    go("B");
    InvtEdit editor(g(), {});
    dialogs().answer(Answer::Yes);
    editor.removeDeleted();
    EXPECT_EQ(ws->failures, "File is in use by another ItemUId\n");
    EXPECT_EQ(items(), "1 'A' *\n2 'B'\n");
    // A refused pack must put both tables back into shared, row-buffered use, or this workstation
    // would go on holding them in another mode.
    for (std::string_view alias : {Invt::kTable, d::ItemUId::kTable}) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(ws->table(alias).mode(), engine::UseMode::Shared);
        EXPECT_EQ(ws->table(alias).buffering(), engine::Buffering::Row);
    }
    EXPECT_EQ(std::string(engine::trimRight(invt().text(Invt::part_numbr))), "B");
    other.send('q');
    EXPECT_EQ(other.wait(), 0);
}

} // namespace
} // namespace zentu::records::test
