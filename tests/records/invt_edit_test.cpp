/*
 * Drives the item editor through the calls its window would make: entering and leaving boxes,
 * moving between items, adding, erasing, undeleting and packing. Pick lists, the number dialog and
 * linked windows are replaced by functions that take prepared choices from queues and write down
 * what they were shown. Edits stay in a row buffer until the editor writes them, so tests call
 * done() or move on before they read stored rows. Most table-driven cases call restart() to begin
 * with fresh tables, and set company options and global settings before opening the editor, which
 * looks at them from then on.
 */
#include "invt_fixture.h"

#include "../engine/child_process.h"

#include "data/availability.h"
#include "records/invt_edit.h"
#include "ui/window_registry.h"

#include <deque>
#include <functional>
#include <optional>

namespace zentu::records::test {
namespace {

using engine::Value;
using platform::Answer;
namespace Invt = d::Invt;

// The transcript without its notes.
std::string withoutNotes(const std::string& transcript) {
    // Goes through the text line by line. The transcript has to end with a newline, since each
    // step resumes one past the newline it found.
    std::string out;
    for (std::size_t at = 0; at < transcript.size();) {
        const std::size_t end = transcript.find('\n', at);
        const std::string line = transcript.substr(at, end - at + 1);
        // Searching backwards from position 0 can match at the start of the line alone, so the
        // word note inside a message does not count.
        if (line.rfind("note ", 0) != 0)
            out += line;
        at = end + 1;
    }
    return out;
}

// Keeps the prepared choices and the record of what was opened. The services refer to these
// members, so an editor made by open() must be gone before the fixture is.
class InvtEditTest : public InvtFixture {
protected:
    // The rows chosen in "Select One" lists (nullopt abandons) and the buttons pressed in
    // ItmNumOp, in the order they open; what each showed is recorded in `shown`.
    std::deque<std::optional<std::string>> picks;
    // Functions rather than plain answers, so that a case can press several buttons and check the
    // dialog between them.
    std::deque<std::function<void(ItmNumOp&)>> numberChoices;
    std::string shown;
    ui::WindowRegistry windows;
    // Names of the linked windows in the order they were opened, each followed by a blank.
    std::string opened;

    InvtEditServices services() {
        InvtEditServices s;
        s.runPickList = [this](shell::PickList& list) {
            shown += "pick '" + list.caption + "'\n";
            // A failed ASSERT returns from this lambda and not from the test: the list is then
            // neither chosen nor abandoned, and the test goes on with a failure recorded.
            ASSERT_FALSE(picks.empty()) << "an unexpected pick list";
            const std::optional<std::string> answer = picks.front();
            picks.pop_front();
            if (!answer) {
                list.abandon();
                return;
            }
            // Rows are compared without their trailing blanks. If none equals the answer, the
            // highlight stays where the list put it and that row is chosen, so a misspelt answer
            // shows up in later checks.
            for (std::size_t row = 0; row < list.rows().size(); ++row)
                if (engine::trimRight(list.rows()[row]) == *answer)
                    list.highlight(row);
            list.choose();
        };
        s.runItmNumOp = [this](ItmNumOp& dialog) {
            // Writes for example "numbers 2 100 (off)": the lowest free number, then the one after
            // the highest, with (off) after a choice whose button is disabled.
            shown += "numbers " + std::to_string(dialog.lowest()) +
                     (dialog.lowestEnabled() ? "" : " (off)") + " " +
                     std::to_string(dialog.afterHighest()) +
                     (dialog.highestEnabled() ? "" : " (off)") + "\n";
            ASSERT_FALSE(numberChoices.empty()) << "an unexpected ItmNumOp";
            auto choice = std::move(numberChoices.front());
            // The choice is moved out and removed before it runs, so the queue already stands at
            // the next dialog.
            numberChoices.pop_front();
            choice(dialog);
        };
        s.windows = &windows;
        // The name is captured by value, because the loop variable has changed by the time a
        // window opens.
        for (const char* name : {"WkAvail", "OrdStat", "ItmHisRp", "VendData", "InvtTrkM"})
            windows.setOpener(name, [this, name] { opened += std::string(name) + " "; });
        return s;
    }
    // The editor starts on the current record of the inventory table, so a test picks the item by
    // adding it last or by calling go() first.
    std::unique_ptr<InvtEdit> open() { return std::make_unique<InvtEdit>(g(), services()); }
};

TEST_F(InvtEditTest, OnlyMasterAndAdminOpenTheEditorAndTheSearchTextIsEmptiedForThem) {
    // Rights are compared without trailing blanks, so the padded ADMIN is let in, while an empty
    // text counts as no rights.
    const struct {
        const char* rights;
        bool opens;
    } cases[] = {{"MASTER", true}, {"ADMIN     ", true}, {"CLERK", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        restart();
        g().gvUserRights = c.rights;
        // Seeds the search text so the two outcomes differ: it is emptied for a user let in and
        // still reads CHAIR for one turned away.
        ws->table("miscdata").replace(d::MiscData::search15c, Value("CHAIR"));
        ws->table("miscdata").update();
        g().workAreas().select(d::Kit::kTable);
        ws->table(d::Kit::kTable).setOrder("kititem");
        bool openedWindow = false;
        EditInventory(g(), [&] {
            openedWindow = true;
            // The callback selects another work area and clears the kit order, as a window might.
            // Both must be back after EditInventory returns.
            g().workAreas().select(Invt::kTable);
            ws->table(d::Kit::kTable).setOrder("");
        });
        EXPECT_EQ(openedWindow, c.opens);
        EXPECT_EQ(dialogs().transcript(),
                  c.opens ? ""
                          : "message \"Access to this procedure has been restrictied.\" [Ok] you "
                            "must have Master or Administrative rights to edit this data. -> Ok\n");
        EXPECT_EQ(std::string(engine::trim(ws->table("miscdata").text(d::MiscData::search15c))),
                  c.opens ? "" : "CHAIR");
        EXPECT_EQ(g().workAreas().selected()->alias(), "kit");
        EXPECT_EQ(ws->table(d::Kit::kTable).order(), "kititem");
        dialogs().clearTranscript();
        EXPECT_EQ(mayEditInventory(g()), c.opens);
    }
}

TEST_F(InvtEditTest, OnHandPriceAndCostChecks) {
    // The limit question comes first, then the zero rule. Answering No brings back the 10 the item
    // started with. A refused zero instead stays in the box, which is why those cases expect 0
    // with accepted false.
    const struct Case {
        const char* name;
        std::string field;
        // While on hand is locked, RENT may hold zero, but SALE and a blank category may not.
        const char* salescat;
        bool locked;
        // Zero means that there is no limit. The same setting serves price, cost and on order as
        // well as on hand. A value above it is questioned only if it was changed: the 10 left as
        // it was with a limit of 5 asks nothing.
        double limit;
        // A negative entry is the way to store a zero on purpose: -4 passes the zero rule and is
        // stored as 0, whereas a typed 0 is refused.
        std::string typed;
        std::vector<Answer> answers;
        bool accepted;
        std::string stored;
        std::string transcript;
    } cases[] = {
        {"over the limit, No restores", "on_hand", "RENT", false, 500, "600", {Answer::No}, false,
         "10",
         "message \"On Hand amount is over warning limit.\" [YesNo] Confirm value is okay. -> "
         "No\n"},
        {"over the limit, Yes keeps", "on_hand", "RENT", false, 500, "600", {Answer::Yes}, true,
         "600",
         "message \"On Hand amount is over warning limit.\" [YesNo] Confirm value is okay. -> "
         "Yes\n"},
        {"over the limit, Yes skips the zero rule", "price", "SALE", true, 5, "600",
         {Answer::Yes}, true, "600",
         "message \"Amount is over warning limit.\" [YesNo] Confirm value is okay. -> Yes\n"},
        {"unchanged over the limit asks nothing", "on_hand", "RENT", false, 5, "10", {}, true,
         "10", ""},
        {"no limit", "cost", "RENT", false, 0, "9000", {}, true, "9000", ""},
        {"locked sale price zero refused", "price", "SALE", true, 0, "0", {}, false, "0",
         "message \"Price cannot be left as zero.\" [Ok] Set the correct value or enter a "
         "negative value to have it set to zero. -> Ok\n"},
        {"locked sale negative becomes zero", "price", "SALE", true, 0, "-4", {}, true, "0", ""},
        {"locked on hand zero refused", "on_hand", "SALE", true, 0, "0", {}, false, "0",
         "message \"On Hand Value cannot be left as zero.\" [Ok] Set the correct value or enter "
         "a negative value to have it set to zero. -> Ok\n"},
        {"locked cost zero refused", "cost", "", true, 0, "0", {}, false, "0",
         "message \"Cost cannot be left as zero.\" [Ok] Set the correct value or enter a "
         "negative value to have it set to zero. -> Ok\n"},
        {"locked rental takes zero", "price", "RENT", true, 0, "0", {}, true, "0", ""},
        {"unlocked sale takes zero", "on_hand", "SALE", false, 0, "0", {}, true, "0", ""},
        {"on order over the limit", "on_order", "SALE", true, 20, "30", {Answer::No}, false,
         "10", "message \"Amount is over warning limit.\" [YesNo] Confirm value is okay. -> No\n"},
        {"on order takes zero while locked", "on_order", "SALE", true, 0, "0", {}, true, "0", ""},
        {"on order below zero becomes zero", "on_order", "SALE", false, 0, "-3", {}, true, "0",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        addItem("CHAIR", {{"salescat", Value(c.salescat)},
                          {c.field, Value(10.0)}});
        ws->setCompany(d::CoCtrl::lockonhand, Value(c.locked));
        g().gvMaxOnHandAmt = c.limit;
        auto editor = open();
        for (Answer a : c.answers)
            dialogs().answer(a);
        editor->enterField(c.field);
        EXPECT_EQ(editor->leaveField(c.field, c.typed), c.accepted);
        // Cuts the shown text at its decimal point, so 600 and 600.00 compare alike; a text
        // without a point is taken whole.
        EXPECT_EQ(editor->shown(c.field).substr(0, editor->shown(c.field).find('.')), c.stored);
        EXPECT_EQ(dialogs().transcript(), c.transcript);
        // Catches a case that queued an answer for a question which was not asked.
        EXPECT_TRUE(dialogs().allAnswersUsed());
    }
}

// While the editor shows an item, a posting on another workstation takes 3 of its 10 on hand;
// the user then leaves the On Hand box and changes the price.
TEST_F(InvtEditTest, StockTakenElsewhereWhileTheItemIsShownStays) {
    // On leaving the box the editor applies the difference between the typed value and the one it
    // showed, not the typed value itself. Stock is 7 by then: typing 10 again changes nothing,
    // while 12 means 2 more and gives 9.
    const struct Case {
        const char* name;
        std::string onHandTyped;
        std::string stored;
    } cases[] = {
        {"On Hand left as shown", "10", "1 'CUP' on_hand=7 price=12.5\n"},
        {"On Hand raised by 2", "12", "1 'CUP' on_hand=9 price=12.5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        addItem("CUP",
                {{"salescat", Value("SALE")}, {"on_hand", Value(10.0)}, {"price", Value(9.0)}});
        // The test's own workstation is closed before the second process is started and opened
        // again after it, so the two processes share no open tables.
        ws.reset();
        const std::filesystem::path root = m_root->path();
        engine::testing::ChildProcess other([root](engine::testing::ParentChannel& parent) {
            Workstation posting(root);
            // Waits for the go signal, which comes once the editor is open; the editor has
            // therefore already read 10 when the 3 are taken.
            parent.receive();
            engine::OpenTable& items = posting.table(d::Invt::kTable);
            items.goTop();
            items.add(Invt::on_hand, -3);
            parent.send('1');
            // Stays alive with its tables open while the editor writes, as a real second
            // workstation would.
            parent.receive();
        });
        ws = std::make_unique<Workstation>(root);
        auto editor = open();
        other.send('g');
        // The edit must not begin before the posting is finished, otherwise the cases would depend
        // on which process is faster.
        ASSERT_EQ(other.receive(), '1');
        editor->enterField(Invt::on_hand);
        EXPECT_TRUE(editor->leaveField(Invt::on_hand, c.onHandTyped));
        // A later change to a different field also writes the record; it must not bring the old
        // on-hand quantity back.
        editor->enterField(Invt::price);
        EXPECT_TRUE(editor->leaveField(Invt::price, "12.50"));
        editor->done();
        other.send('q');
        // An exit code of 0 shows that the other process ended without an error.
        EXPECT_EQ(other.wait(), 0);
        EXPECT_EQ(items({"on_hand", "price"}), c.stored);
    }
}

TEST_F(InvtEditTest, AddQtyMovesStockFromOnOrderToOnHand) {
    // What is added to on hand is taken from on order: 5 turns 10 and 3 into 15 and -2, so on
    // order may fall below zero. A negative amount works the other way and gives 6 and 7.
    const struct Case {
        const char* name;
        // The limit is compared with the resulting stock, not the amount typed: 10 plus 5 is over
        // 12, so the user is asked. No leaves both quantities and the typed 5 as they were.
        double limit;
        std::string typed;
        std::vector<Answer> answers;
        bool accepted;
        std::string after; // on hand / on order / the box
    } cases[] = {
        {"five received", 0, "5", {}, true, "15/-2/0"},
        {"a negative", 0, "-4", {}, true, "6/7/0"},
        {"zero leaves the text", 0, "0", {}, true, "10/3/0"},
        {"letters count as zero", 0, "abc", {}, true, "10/3/abc"},
        {"over the limit, No keeps the focus", 12, "5", {Answer::No}, false, "10/3/5"},
        {"over the limit, Yes adds", 12, "5", {Answer::Yes}, true, "15/-2/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        addItem("CHAIR", {{"salescat", Value("SALE")}, {"on_hand", Value(10.0)},
                          {"on_order", Value(3.0)}});
        g().gvMaxOnHandAmt = c.limit;
        auto editor = open();
        for (Answer a : c.answers)
            dialogs().answer(a);
        EXPECT_EQ(editor->leaveAddQty(c.typed), c.accepted);
        editor->done();
        EXPECT_EQ(items({"on_hand", "on_order"}),
                  "1 'CHAIR' on_hand=" + c.after.substr(0, c.after.find('/')) + " on_order=" +
                      c.after.substr(c.after.find('/') + 1, c.after.rfind('/') - c.after.find('/') - 1) +
                      "\n");
        // The part after the last slash. The box returns to 0 after an addition, but text without
        // a number stays as typed.
        EXPECT_EQ(editor->addQtyText(), c.after.substr(c.after.rfind('/') + 1));
        EXPECT_TRUE(dialogs().allAnswersUsed());
    }
}

TEST_F(InvtEditTest, CommittedOpensOnlyToTheCompanyPasswordAndStaysOpenAcrossItems) {
    addItem("A", {{"salescat", Value("SALE")}, {"committed", Value(4.0)}});
    addItem("B", {{"salescat", Value("SALE")}, {"committed", Value(6.0)}});
    go("A");
    auto editor = open();
    EXPECT_TRUE(editor->view().committedShown);
    // Dropped because no password has been given yet; item A still has 4 in the final rows.
    editor->leaveField("committed", "9");
    EXPECT_EQ(editor->shown("committed"), "4");
    // Neither a wrong nor a blank password opens the box, and neither brings up a message, as the
    // empty transcript at the end confirms. Blanks around the right one are ignored.
    editor->leavePassword("wrong");
    editor->leavePassword("  ");
    EXPECT_FALSE(editor->view().committedEditable);
    editor->leavePassword(" OPEN SESAME ");
    EXPECT_TRUE(editor->view().committedEditable);
    // The permission belongs to the editor and not to the item, so it still holds on B. The -2
    // entered there is stored as 0.
    editor->next();
    EXPECT_TRUE(editor->view().committedEditable);
    editor->leaveField("committed", "-2");
    editor->done();
    EXPECT_EQ(items({"committed"}), "1 'A' committed=4\n2 'B' committed=0\n");
    EXPECT_EQ(dialogs().transcript(), "");
}

TEST_F(InvtEditTest, RefreshShowsTheFieldsOfTheSalesCategoryAndTheLocation) {
    // Every case spells out the state of seven controls, plus or minus, so that a control changed
    // by accident shows as well as the intended one.
    const struct Case {
        const char* name;
        const char* salescat;
        // The lock affects rentals here: it disables On Hand and hides Add Qty for RENT, and
        // leaves both available for SALE.
        bool locked;
        bool siteList;
        bool master;
        bool multiSite;
        std::string expected;
    } cases[] = {
        {"rental", "RENT", false, false, false, false,
         "committed- onhand+ addqty+ count- ifsold+ waiver+ location- overbook-"},
        {"rental locked", "RENT", true, false, false, false,
         "committed- onhand- addqty- count- ifsold+ waiver+ location- overbook-"},
        {"sale locked", "SALE", true, false, false, false,
         "committed+ onhand+ addqty+ count+ ifsold- waiver- location- overbook-"},
        {"rental at a site, master", "RENT", false, true, true, true,
         "committed- onhand+ addqty+ count- ifsold+ waiver+ location+ Delete from inventory in "
         "this location only. overbook+"},
        {"rental at a site", "RENT", false, true, false, true,
         "committed- onhand+ addqty+ count- ifsold+ waiver+ location+ Inventory available in "
         "store only. overbook+"},
        {"sale at a site", "SALE", false, true, false, true,
         "committed+ onhand+ addqty+ count+ ifsold- waiver- location- overbook+"},
        {"no category keeps the quantities as they were", "", false, false, false, false,
         "committed- onhand+ addqty+ count+ ifsold- waiver- location- overbook-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        addItem("ITEM", {{"salescat", Value(c.salescat)}});
        ws->setCompany(d::CoCtrl::lockonhand, Value(c.locked));
        // The site table is opened only for the cases at a site. There a rental shows the location
        // box, with a caption that depends on whether this is the master location; a sale item
        // shows overbooking but no location.
        if (c.siteList) {
            ws->data->createTable(d::SiteInfo::definition());
            g().workAreas().use(ws->data, d::SiteInfo::kTable);
        }
        g().gvMasterLoc = c.master;
        g().gvMultiSite = c.multiSite;
        auto editor = open();
        // A reference is enough, as nothing changes the view between here and the comparison.
        const InvtEditView& v = editor->view();
        auto flag = [](bool on) { return std::string(on ? "+" : "-"); };
        std::string got = "committed" + flag(v.committedShown) + " onhand" +
                          flag(v.onHandEnabled) + " addqty" + flag(v.addQtyShown) + " count" +
                          flag(v.physicalCountShown) + " ifsold" + flag(v.priceIfSoldShown) +
                          " waiver" + flag(v.damageWaiverShown) + " location" +
                          flag(v.locationShown);
        if (v.locationShown)
            got += " " + v.locationCaption;
        got += " overbook" + flag(v.overbookingShown);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(InvtEditTest, SnOptionsSetTheFlagsAndKeepTheUnitIds) {
    // The same open table the editor works on. Its order may have been changed by the editor, so
    // the test clears it before each listing to read by record number.
    engine::OpenTable& ids = ws->table(d::ItemUId::kTable);
    auto unitIds = [&] {
        std::string out;
        for (ids.goTop(); !ids.eof(); ids.skip())
            out += std::to_string(ids.recno()) + " '" +
                   std::string(engine::trimRight(ids.text(d::ItemUId::part_numbr))) + "' " +
                   std::string(engine::trimRight(ids.text(d::ItemUId::unitid))) +
                   (ids.isDeleted() ? " *" : "") + "\n";
        return out;
    };
    ids.setOrder("");
    addItem("OTHER");
    // An ID of another item, already deleted, so that the listing shows what the choices for TENT
    // do to rows that are not TENT's.
    ids.append({{"part_numbr", Value("OTHER")}, {"unitid", Value("GONE")}});
    ids.deleteRecord();
    ids.update();
    addItem("TENT");
    auto editor = open();
    // An item with neither snrequired nor nosns set counts as optional.
    EXPECT_EQ(editor->view().sn, SnChoice::Optional);

    // TENT has no IDs yet, so this brings up the Ok message and no question.
    editor->chooseSn(SnChoice::None);
    EXPECT_EQ(editor->view().sn, SnChoice::None);
    // Requiring IDs gives TENT a first one, #1. Going back to optional keeps it and adds no
    // second.
    editor->chooseSn(SnChoice::Required);
    editor->chooseSn(SnChoice::Optional);
    EXPECT_EQ(editor->view().sn, SnChoice::Optional);
    ids.setOrder("");
    EXPECT_EQ(unitIds(), "1 'OTHER' GONE *\n2 'TENT' #1\n");

    // One ID exists now, so choosing None asks first. Yes marks #1 deleted and blanks its item
    // number; the row deleted earlier has a blank number afterwards too.
    dialogs().answer(Answer::Yes);
    editor->chooseSn(SnChoice::None);
    editor->done();
    ids.setOrder("");
    EXPECT_EQ(unitIds(), "1 '' GONE *\n2 '' #1 *\n");
    EXPECT_EQ(items({"snrequired", "nosns"}),
              "1 'OTHER' snrequired=F nosns=F\n2 'TENT' snrequired=F nosns=T\n");
    EXPECT_EQ(dialogs().transcript(),
              "message \"\" [Ok] No SN/IDs to delete -> Ok\n"
              "message \"1 SN/IDs exist for item: TENT.\" [YesNo] Do you want to remove any and "
              "all existing SN/IDs for this item? -> Yes\n");
}

TEST_F(InvtEditTest, TheKitBoxAddsTheKitsFirstRowOnce) {
    addItem("PARTY", {{"desc", Value("Party pack")}});
    auto editor = open();
    // The second round finds the kit's row already there and must not add another.
    for (int twice = 0; twice < 2; ++twice) {
        editor->setKit(true);
        editor->leaveKit();
    }
    engine::OpenTable& kits = ws->table(d::Kit::kTable);
    EXPECT_EQ(kits.recordCount(), 1);
    kits.goTop();
    EXPECT_EQ(std::string(engine::trimRight(kits.text(d::Kit::kit))) + "/" +
                  std::string(engine::trimRight(kits.text(d::Kit::kitdesc))),
              "PARTY/Party pack");
    EXPECT_EQ(kits.order(), "kit");

    // With the kit table closed, ticking the box brings up a message and the box falls back to
    // unticked.
    g().workAreas().close(d::Kit::kTable);
    editor->setKit(true);
    editor->leaveKit();
    EXPECT_EQ(editor->shown("kit"), "0");
    // A blank number is refused before the kit table is looked for: that table is still closed,
    // yet the note is about the number.
    addItem("");
    auto blank = open();
    blank->setKit(true);
    blank->leaveKit();
    EXPECT_EQ(blank->shown("kit"), "0");
    EXPECT_EQ(dialogs().transcript(),
              "message \"Cannot create a new kit.\" [Ok] Kit file is missing. -> Ok\n"
              "note Cannot make kit for empty part number is empty. (kept shown)\n");
}

TEST_F(InvtEditTest, AVendorNumberIsPaddedAndLookedUp) {
    engine::OpenTable& vendors = ws->table(d::Vendor::kTable);
    vendors.append({{"acctnum", Value("000012")}, {"company", Value("Linen Supply")}});
    vendors.update();
    addItem("CLOTH");
    // A typed number is padded with zeros to six digits before the search, so 12 finds 000012. A
    // number not on file empties the box, and 0 empties it without a search or a note. The box can
    // be left in each case.
    const struct {
        const char* typed;
        const char* stored;
        const char* transcript;
    } cases[] = {
        {"12", "000012", "note Vendor set to: Linen Supply (3000 ms) -> no key\n"},
        {"13", "", "note Vendor not found. (3000 ms) -> no key\n"},
        {"0", "", ""},
    };
    auto editor = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs().clearTranscript();
        editor->enterVendor();
        EXPECT_TRUE(editor->leaveField("vendor_cd1", c.typed));
        EXPECT_EQ(editor->shown("vendor_cd1"), c.stored);
        EXPECT_EQ(dialogs().transcript(), c.transcript);
    }
}

TEST_F(InvtEditTest, CleanUpHoursThatLookExtendedAreRefusedWhileATransferDayIsSet) {
    // The refused values are those above 24 that lie 2 to 7 hours past a whole number of days: 26
    // and 31 after one day, 50 and 55 after two. 25 and 48 fall outside that span, and a plain 2
    // is below one day.
    const struct {
        double hours;
        bool refusedWithTransferDay;
    } cases[] = {{25, false}, {26, true}, {31, true}, {48, false}, {50, true}, {55, true},
                 {2, false}};
    for (const auto& c : cases) {
        // -1 stands for no transfer day, and then every value in the table is accepted.
        for (int xferDow : {-1, 4}) {
            SCOPED_TRACE(std::to_string(c.hours) + " transfer day " + std::to_string(xferDow));
            restart();
            addItem("TENT", {{"cleanuphrs", Value(12.0)}});
            g().gvXferDow = xferDow;
            auto editor = open();
            editor->enterField("cleanuphrs");
            const bool refused = xferDow != -1 && c.refusedWithTransferDay;
            EXPECT_EQ(editor->leaveField("cleanuphrs", std::to_string(c.hours)), !refused);
            editor->done();
            // A refusal brings back the 12 the item was added with, so done() has nothing new to
            // store.
            EXPECT_EQ(invt().number(Invt::cleanuphrs), refused ? 12 : c.hours);
            EXPECT_EQ(dialogs().transcript(),
                      refused ? "message \"Clean-up hours not accepted.\" [Ok] While a transfer "
                                "day is in use, clean-up hours of 26 to 31, 50 to 55 and so on "
                                "cannot be used. -> Ok\n"
                              : "");
        }
    }
}

TEST_F(InvtEditTest, TheLinkedWindowsRefuseTextLinesAndBlankNumbers) {
    // A number of just X marks a text line, and it is treated like a blank one; X1 is an ordinary
    // item. The history window declines without a note, so two notes are expected for three calls.
    const struct {
        const char* number;
        const char* opened;
        const char* transcript;
    } cases[] = {
        {"CHAIR", "WkAvail OrdStat ItmHisRp ", ""},
        {"X", "",
         "note Cannot view availability of non inventory items. (kept shown)\n"
         "note Cannot report open item details of non inventory items. (kept shown)\n"},
        {"", "",
         "note Cannot view availability of non inventory items. (kept shown)\n"
         "note Cannot report open item details of non inventory items. (kept shown)\n"},
        {"X1", "WkAvail OrdStat ItmHisRp ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        restart();
        // Collected across the cases, so it has to be emptied by hand.
        opened.clear();
        addItem(c.number);
        auto editor = open();
        editor->showAvailability();
        editor->showOpenStatus();
        editor->showHistory();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(dialogs().transcript(), c.transcript);
        // When windows were opened, the item number must have been handed to them both as the
        // stored search text and as the open item.
        if (*c.opened) {
            EXPECT_EQ(std::string(engine::trim(ws->table("miscdata").text(d::MiscData::search15c))),
                      c.number);
            EXPECT_EQ(g().gvOpenItem, c.number);
        }
    }
}

TEST_F(InvtEditTest, SalesCategoryMustBeRentOrSale) {
    addItem("CHAIR", {{"salescat", Value("SALE")}});
    auto editor = open();
    // Lower case is accepted, and the view follows at once: committed quantities are hidden for a
    // rental.
    EXPECT_TRUE(editor->leaveField("salescat", "rent"));
    EXPECT_FALSE(editor->view().committedShown);
    // An unknown category opens the pick list. Abandoning it keeps the user in the box, and
    // choosing SALE lets the second attempt through.
    picks = {std::nullopt, std::string("SALE")};
    EXPECT_FALSE(editor->leaveField("salescat", "XX"));
    EXPECT_TRUE(editor->leaveField("salescat", "XX"));
    EXPECT_EQ(editor->shown("salescat"), "SALE");
    EXPECT_TRUE(editor->view().committedShown);
    EXPECT_EQ(shown, "pick 'Select A Sales Cat.'\npick 'Select A Sales Cat.'\n");
}

TEST_F(InvtEditTest, PreviousAndNextStayAtTheEndsAndUndeleteShowsOnDeletedRecords) {
    addItem("A");
    // Moving does not skip deleted records; they are shown with the Undelete button, written as u
    // in the path.
    addItem("B", {}, true);
    addItem("C");
    go("A");
    auto editor = open();
    std::string path;
    // Takes the move as a pointer to a member function, so one helper can make either step and
    // record the item reached.
    auto step = [&](void (InvtEdit::*move)()) {
        (editor.get()->*move)();
        path += std::string(engine::trimRight(invt().text(Invt::part_numbr))) +
                (editor->view().undeleteShown ? "u " : " ");
    };
    // The first previous() is already at the top and the third next() at the bottom, so A and the
    // second C are repeats of the current item.
    step(&InvtEdit::previous);
    step(&InvtEdit::next);
    step(&InvtEdit::next);
    step(&InvtEdit::next);
    step(&InvtEdit::previous);
    EXPECT_EQ(path, "A Bu C C Bu ");
}

TEST_F(InvtEditTest, DoneWritesTheRecordLeftInTheBuffer) {
    addItem("CHAIR");
    auto editor = open();
    editor->leaveField("desc", "Folding chair");
    editor->leaveField("sizecat", "lg");
    editor->setShowOn(true, true);
    editor->setTaxable(true);
    // The edits are still in the row buffer, so the stored row shows no description until done()
    // writes it.
    EXPECT_EQ(items({"desc"}), "1 'CHAIR' desc=\n");
    editor->done();
    EXPECT_TRUE(editor->closed());
    // Showing the note in both places is stored as B, and the tax box sets two fields together,
    // taxable to Y and taxsw to T.
    EXPECT_EQ(items({"desc", "sizecat", "shoitmmsg", "taxable", "taxsw"}),
              "1 'CHAIR' desc=Folding chair sizecat=LG shoitmmsg=B taxable=Y taxsw=T\n");
}

TEST_F(InvtEditTest, NotDepletableOnlyAfterTheWarningIsAnsweredYes) {
    addItem("TENT");
    auto editor = open();
    // Answering No puts the box back to unticked. Clearing it later asks nothing, which is why the
    // transcript holds two warnings for three calls.
    dialogs().answer(Answer::No);
    editor->setNotDepletable(true);
    EXPECT_EQ(editor->shown("nodeplete"), "0");
    dialogs().answer(Answer::Yes);
    editor->setNotDepletable(true);
    EXPECT_EQ(editor->shown("nodeplete"), "1");
    editor->setNotDepletable(false);
    EXPECT_EQ(editor->shown("nodeplete"), "0");
    EXPECT_EQ(dialogs().transcript(),
              "message \"Warning!\" [YesNo] Respond yes and this item will not be reserved. / "
                  "No matter how many you rent it will appear there are always more available. / "
                  "Are you sure you want to make this item not depletable? -> No\n"
                  "message \"Warning!\" [YesNo] Respond yes and this item will not be reserved. / "
                  "No matter how many you rent it will appear there are always more available. / "
                  "Are you sure you want to make this item not depletable? -> Yes\n");
}

TEST_F(InvtEditTest, TrackingDataNeedsTheCompanyPasswordWhileOnHandIsLocked) {
    const struct {
        const char* name;
        bool locked;
        // The dialog reports through selectedrn: 2 means that the password matched, 0 that it did
        // not.
        std::int64_t password; // what GetPswd1 answers
        bool opens;
    } cases[] = {{"unlocked", false, 0, true},
                 {"locked, refused", true, 0, false},
                 {"locked, matched", true, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        opened.clear();
        addItem("TENT", {{"desc", Value("Frame tent")}});
        ws->setCompany(d::CoCtrl::lockonhand, Value(c.locked));
        // Left over from an earlier item. The tracking window must start with an empty number and
        // a quantity of 0, but a refused request leaves these as they were.
        g().gvItItemNum = "OLD";
        g().gvItQty = 3;
        InvtEditServices s = services();
        int asked = 0;
        s.getPswd1 = [&] {
            ++asked;
            g().selectedrn = c.password;
        };
        InvtEdit editor(g(), s);
        // An edit not yet written. Opening the tracking window closes the editor, and that has to
        // store the edit first.
        editor.leaveField("desc", "Pole tent");
        editor.trackingData();
        EXPECT_EQ(asked, c.locked ? 1 : 0);
        EXPECT_EQ(opened, c.opens ? "InvtTrkM " : "");
        EXPECT_EQ(editor.closed(), c.opens);
        EXPECT_EQ(g().gvItItemNum + "/" + std::to_string(static_cast<int>(g().gvItQty)),
                  c.opens ? "/0" : "OLD/3");
        if (c.opens)
            EXPECT_EQ(items({"desc"}), "1 'TENT' desc=Pole tent\n");
    }
}

// ---- Numbering --------------------------------------------------------------------------------

TEST_F(InvtEditTest, TheScanOffersTheLowestFreeAndTheNumberAfterTheHighest) {
    // The lowest is the first number free within the range, counting deleted items as used: 1, 2
    // and 5 give 3. The other is one past the highest: 6. CH-12 is narrower than the four digits
    // of 9999, so it does not count towards the gap but still raises the highest to 12.
    const struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> existing; // number, deleted
        std::string expected;
    } cases[] = {
        {"a gap", {{"CH-0001", false}, {"CH-0002", false}, {"CH-0005", false}}, "3 6"},
        {"none", {}, "1 1"},
        {"another width takes no part in the gap",
         {{"CH-0001", false}, {"CH-0003", false}, {"CH-12", false}}, "2 13"},
        {"a deleted number stays in use", {{"CH-0001", true}, {"CH-0002", false}}, "3 3"},
        {"other categories", {{"CHX-0001", false}, {"C-0001", false}}, "1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        for (const auto& [number, deleted] : c.existing)
            addItem(number, {}, deleted);
        // The abbreviation is trimmed and put in capitals before the separator is added, which
        // gives CH-. Items of C and CHX do not begin with that and are passed over.
        const CategoryNumbering numbering = scanCategory(invt(), "ch  ", "-", 1, 9999);
        EXPECT_EQ(numbering.prefix, "CH-");
        EXPECT_EQ(std::to_string(numbering.lowest) + " " + std::to_string(numbering.afterHighest),
                  c.expected);
    }
}

TEST_F(InvtEditTest, AddingFromACategoryWritesTheChosenNumber) {
    const auto lowest = [](ItmNumOp& d) { d.useLowest(); };
    const auto highest = [](ItmNumOp& d) { d.useHighest(); };
    const auto quit = [](ItmNumOp& d) { d.quit(); };
    // Taking a number finishes the numbering, so the focus moves on to the sales category.
    // Quitting leaves just the prefix, and the item box stays open for the user to complete it.
    const struct Case {
        const char* name;
        std::function<void(ItmNumOp&)> choice;
        std::string numbered;
        std::string focus;
        std::string shown;
    } cases[] = {
        {"the lowest", lowest, "CH-0003", "salescat", "numbers 3 6\n"},
        {"after the highest", highest, "CH-0006", "salescat", "numbers 3 6\n"},
        {"quit leaves the prefix to complete", quit, "CH-", "part_numbr", "numbers 3 6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        shown.clear();
        // The upper limit 9999 sets the width, so 3 is written as 0003.
        addCategory("CH", "CHAIRS", "-", 1, 9999);
        for (const char* n : {"CH-0001", "CH-0002", "CH-0005"})
            addItem(n);
        // With the list sorted by description a row reads description, comma, abbreviation. The
        // answer must have that form to be found.
        picks = {std::string("CHAIRS,CH")};
        numberChoices = {c.choice};
        auto editor = open();
        editor->setByDescription(true);
        editor->addNewItem();
        EXPECT_EQ(shown, "pick 'Select One'\n" + c.shown);
        EXPECT_EQ(editor->focusRequest(), c.focus);
        EXPECT_EQ(editor->view().itemEnabled, c.focus == "part_numbr");
        // Once a number is settled the choice by description is reset; it stays on while the
        // number is still to be completed.
        EXPECT_EQ(editor->view().byDescription, c.focus == "part_numbr");
        // Three items were added before, so the new one is record 4.
        EXPECT_EQ(invt().recno(), 4);
        invt().go(4);
        EXPECT_EQ(std::string(engine::trimRight(invt().text(Invt::part_numbr))) + " " +
                      std::string(engine::trimRight(invt().text(Invt::abbrcat))) + " " +
                      std::string(engine::trimRight(invt().text(Invt::category))) + " " +
                      std::string(engine::trimRight(invt().text(Invt::storecd))),
                  c.numbered + " CH CHAIRS ST1");
    }
}

TEST_F(InvtEditTest, ASequenceWiderThanTheWidthIsNeverOffered) {
    // An upper limit of 99 allows two digits. With 99 in use the next would be 100, which does not
    // fit, so that button is off; 2 is free and is written as 02.
    addCategory("CH", "CHAIRS", "-", 1, 99);
    addItem("CH-01");
    addItem("CH-99");
    picks = {std::string("CHAIRS,CH")};
    numberChoices = {[](ItmNumOp& d) {
        d.useHighest(); // disabled: nothing happens
        EXPECT_FALSE(d.closed());
        d.useLowest();
    }};
    auto editor = open();
    editor->addNewItem();
    EXPECT_EQ(shown, "pick 'Select One'\nnumbers 2 100 (off)\n");
    EXPECT_EQ(std::string(engine::trimRight(invt().text(Invt::part_numbr))), "CH-02");
}

TEST_F(InvtEditTest, TypedNumbersAreTestedAgainstEveryOtherRecord) {
    const struct Case {
        // Here ch-1 is accepted although CH-10 begins with it, since whole numbers are compared.
        // CH-5 is refused even though its record is deleted. Giving up, after a duplicate or a
        // blank, lets the user leave and marks the new record 2 deleted with an empty number.
        const char* name;
        std::vector<std::string> typed;
        std::vector<Answer> answers;
        std::vector<bool> accepted;
        std::string table;
        std::string transcript;
    } cases[] = {
        {"the start of an existing number", {"ch-1"}, {}, {true},
         "2 'CH-1'\n1 'CH-10'\n3 'CH-5' *\n", ""},
        {"a deleted item's number, then another", {"CH-5", "CH-6"}, {Answer::Yes}, {false, true},
         "1 'CH-10'\n3 'CH-5' *\n2 'CH-6'\n",
         "message \"Cannot add!  Item/Entry exists in file.\" [YesNo] Do you want to enter "
         "another item number. -> Yes\n"},
        {"an existing number given up", {"CH-10"}, {Answer::No}, {true},
         "2 '' *\n1 'CH-10'\n3 'CH-5' *\n",
         "message \"Cannot add!  Item/Entry exists in file.\" [YesNo] Do you want to enter "
         "another item number. -> No\n"},
        {"blank, not abandoned, then a number", {"", "CH-7"}, {Answer::No}, {false, true},
         "1 'CH-10'\n3 'CH-5' *\n2 'CH-7'\n",
         "message \"Confirmation required.\" [YesNo] Abandon addition of new item? -> No\n"
         "message \"A blank item number is not permitted.\" [Ok] Please specify new item "
         "number. -> Ok\n"},
        {"blank, abandoned", {""}, {Answer::Yes}, {true}, "2 '' *\n1 'CH-10'\n3 'CH-5' *\n",
         "message \"Confirmation required.\" [YesNo] Abandon addition of new item? -> Yes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // With categories switched off, addNewItem() goes straight to the number box and opens no
        // pick list.
        ws->setCompany(d::CoCtrl::invtcats, Value(false));
        addItem("CH-10");
        auto editor = open();
        editor->addNewItem();
        addItem("CH-5", {}, true); // another workstation's meanwhile
        // Adding CH-5 moved the pointer to record 3; the editor must be back on record 2, the one
        // being numbered.
        invt().go(2);
        EXPECT_EQ(editor->focusRequest(), "part_numbr");
        for (Answer a : c.answers)
            dialogs().answer(a);
        for (std::size_t n = 0; n < c.typed.size(); ++n) {
            editor->enterField("part_numbr");
            EXPECT_EQ(editor->leaveField("part_numbr", c.typed[n]), c.accepted[n]) << n;
        }
        // However the last attempt ended, with a number or by giving up, the box is closed and the
        // addition is no longer in progress.
        EXPECT_FALSE(editor->view().itemEnabled);
        EXPECT_FALSE(g().gvInvtAddInProgress);
        editor->done();
        EXPECT_EQ(items(), c.table);
        EXPECT_EQ(withoutNotes(dialogs().transcript()), c.transcript);
        EXPECT_TRUE(dialogs().allAnswersUsed());
    }
}

TEST_F(InvtEditTest, NoCategoryChosenAsksWhetherToAbandon) {
    // No category is picked either time. Yes then abandons before a record is added, so the count
    // stays 0; No adds a blank record that waits for its number.
    picks = {std::nullopt, std::nullopt};
    dialogs().answer(Answer::Yes);
    dialogs().answer(Answer::No);
    auto editor = open();
    editor->addNewItem();
    EXPECT_EQ(invt().recordCount(), 0);
    editor->addNewItem();
    EXPECT_EQ(invt().recordCount(), 1);
    EXPECT_EQ(editor->focusRequest(), "part_numbr");
    EXPECT_TRUE(g().gvInvtAddInProgress);
    EXPECT_EQ(items({"storecd", "nosns"}), "1 '' storecd=ST1 nosns=F\n");
}

// ---- Erase, undelete, pack --------------------------------------------------------------------

TEST_F(InvtEditTest, EraseBlanksTheItemAndOnlyADeletedItemWithItsNumberComesBack) {
    engine::OpenTable& ids = ws->table(d::ItemUId::kTable);
    addItem("TENT", {{"desc", Value("Frame tent")}, {"snrequired", Value(true)}});
    ids.append({{"part_numbr", Value("TENT")}, {"unitid", Value("T1")}});
    ids.update();
    addItem("CHAIR", {{"desc", Value("Chair")}}, true);
    go("CHAIR");
    auto editor = open();
    EXPECT_TRUE(editor->view().undeleteShown);
    // CHAIR is deleted but still has its number, so it can be brought back.
    editor->undelete();
    EXPECT_FALSE(editor->view().undeleteShown);

    // This moves the table without the editor knowing. Stepping back to CHAIR and forward again
    // makes the editor itself show TENT.
    go("TENT");
    editor->previous();
    editor->next();
    dialogs().answer(Answer::No);
    editor->erase();
    // The first Yes confirms the erasing and the second removes the item's serial numbers.
    dialogs().answer(Answer::Yes);
    dialogs().answer(Answer::Yes);
    editor->erase();
    EXPECT_TRUE(editor->view().undeleteShown);
    // Erasing blanked the number, so there is nothing left to restore; the editor says so and the
    // record stays deleted.
    editor->undelete();
    EXPECT_EQ(items({"desc"}), "1 '' * desc=\n2 'CHAIR' desc=Chair\n");
    ids.goTop();
    EXPECT_EQ("'" + std::string(engine::trimRight(ids.text(d::ItemUId::part_numbr))) + "'" +
                  (ids.isDeleted() ? " *" : ""),
              "'' *");
    EXPECT_EQ(dialogs().transcript(),
              "message \"You are about to eliminate this item.\" [YesNo] Are you sure you want "
              "to erase this item now? -> No\n"
              "message \"You are about to eliminate this item.\" [YesNo] Are you sure you want "
              "to erase this item now? -> Yes\n"
              "message \"S/Ns exist for this item.\" [YesNo] Do you want to remove any/all "
              "existing S/Ns for this item? -> Yes\n"
              "message \"Undelete Status\" [Ok] Cannot undelete blanked item. -> Ok\n");
}

TEST_F(InvtEditTest, RemovingDeletedItemsPacksAndFindsTheItemAgain) {
    // A live item is found again under its new record number. B is removed by the pack, and the
    // editor then shows D, which now has the record number 2 that B had.
    const struct {
        const char* current;
        const char* after;
    } cases[] = {{"C", "C"}, {"B", "D"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        restart();
        addItem("A", {}, true);
        addItem("B", {}, true);
        addItem("C");
        addItem("D");
        go(c.current);
        auto editor = open();
        dialogs().answer(Answer::Yes);
        editor->removeDeleted();
        EXPECT_EQ(items(), "1 'C'\n2 'D'\n");
        EXPECT_EQ(std::string(engine::trimRight(invt().text(Invt::part_numbr))), c.after);
        // After the pack the table must be shared and row-buffered as before, and both tables need
        // their orders back for the editor's searches.
        EXPECT_EQ(invt().mode(), engine::UseMode::Shared);
        EXPECT_EQ(invt().buffering(), engine::Buffering::Row);
        EXPECT_EQ(invt().order(), "itemnum");
        EXPECT_EQ(ws->table(d::ItemUId::kTable).order(), "itemuid");
        // Skips the confirmation: the text "-> Yes" with its newline is seven characters long, so
        // what remains is the closing note.
        EXPECT_EQ(dialogs().transcript().substr(dialogs().transcript().rfind("-> Yes\n") + 7),
                  "note All empty/deleted records have been removed. (kept shown)\n");
    }
}

} // namespace
} // namespace zentu::records::test
