/*
 * Drives the forms that edit unit ids and kits by calling their methods directly, then reads back
 * the stored rows, the dialog transcript and the rows offered in pick lists. The fixture stores
 * the starting rows and supplies a scripted pick list, so a test names its choice first and then
 * calls the form's find method. Answers to questions are likewise set before the call that asks.
 * Forms show rows in sorted order while the table dump uses record order, so the two differ on
 * purpose. One test has a second process hold the kit table to show that a pack needs it alone.
 */
#include "invt_fixture.h"

#include "engine/errors.h"
#include "records/kits.h"
#include "records/unit_ids.h"

#include "../engine/child_process.h"

namespace zentu::records::test {
namespace {

using engine::Value;
using platform::Answer;

// Three members work together here: a test sets `choose`, the form runs `runPickList`, and
// `offered` then holds the rows of the last list shown.
class UnitIdsAndKits : public InvtFixture {
protected:
    void SetUp() override {
        InvtFixture::SetUp();
        // Plays the user at a pick list. The row beginning with `choose` goes to gvLkupVal, so
        // "TENT" takes "TENT, Frame tent". An empty `choose` or no match leaves gvLkupVal empty,
        // as if nothing had been picked; if several rows match, the last one wins.
        runPickList = [this](shell::PickList& list) {
            offered = list.rows();
            g().gvLkupVal.clear();
            for (const std::string& row : offered)
                if (!choose.empty() && row.rfind(choose, 0) == 0)
                    g().gvLkupVal = row;
        };
    }
    engine::OpenTable& uids() { return ws->table(d::ItemUId::kTable); }
    engine::OpenTable& kits() { return ws->table(d::Kit::kTable); }

    void uid(const std::string& item, const std::string& id, bool deleted = false) {
        uids().append({{std::string(d::ItemUId::part_numbr), Value(item)},
                       {std::string(d::ItemUId::unitid), Value(id)}});
        // Marked before update(), so that one update covers both the new row and its deletion
        // mark.
        if (deleted)
            uids().deleteRecord();
        uids().update();
    }
    // The description is made from the kit name, so "PARTY" gives "PARTY set". That is the text
    // the Find A Kit list is later checked for.
    void kitRow(const std::string& kit, const std::string& item, const std::string& seq,
                double qty = 1, bool deleted = false) {
        kits().append({{std::string(d::Kit::kit), Value(kit)},
                       {std::string(d::Kit::kitdesc), Value(kit + " set")},
                       {std::string(d::Kit::item), Value(item)},
                       {std::string(d::Kit::seqcode), Value(seq)},
                       {std::string(d::Kit::qty), Value(qty)}});
        if (deleted)
            kits().deleteRecord();
        kits().update();
    }
    // The table in record order: "recno item id [*]".
    std::string table(std::string_view name, std::initializer_list<std::string_view> fields) {
        // A separate open with no order set gives record order and leaves the form's own position
        // alone. Deleted rows are listed too and end in a star.
        engine::OpenTable view(ws->data, name);
        std::string out;
        for (view.goTop(); !view.eof(); view.skip()) {
            out += std::to_string(view.recno());
            for (std::string_view f : fields)
                out += " '" + std::string(engine::trimRight(view.value(f).text())) + "'";
            out += view.isDeleted() ? " *\n" : "\n";
        }
        return out;
    }

    std::function<void(shell::PickList&)> runPickList;
    std::vector<std::string> offered;
    std::string choose;
};

// ---- Unit ids ---------------------------------------------------------------------------------

TEST_F(UnitIdsAndKits, EditSNsRefusesWithoutTheTableOrTheRights) {
    // Counts runs of the opener. The first call has the table but not the rights, the second the
    // rights but not the table, so each message has a single cause.
    int opened = 0;
    g().gvUserRights = "CLERK";
    EditSNs(g(), [&] { ++opened; });
    g().workAreas().close(d::ItemUId::kTable);
    g().gvUserRights = "MASTER";
    EditSNs(g(), [&] { ++opened; });
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(dialogs().transcript(),
              "message \"Restricted Operation Requested.\" [Ok] You must have Master or "
              "Administrative rights to edit the requested data. -> Ok\n"
              "message \"Cannot Edit Unit Ids.\" [Ok] Unit id file is missing. -> Ok\n");
}

TEST_F(UnitIdsAndKits, UnitIdsFindAddEraseAndPack) {
    addItem("TENT", {{std::string(d::Invt::desc), Value("Frame tent")}});
    addItem("CHAIR", {{std::string(d::Invt::desc), Value("White chair")}});
    // Stored out of order on purpose: sorted, the rows run blank, CHAIR C-1, TENT T-1, TENT T-2.
    uid("TENT", "T-2");
    uid("CHAIR", "C-1");
    uid("TENT", "T-1");
    uid("", "", true); // an erased row
    SNEditForm form(g(), runPickList);
    EXPECT_EQ(form.item(), "") << "erased rows sort first";
    EXPECT_TRUE(form.deleted());

    // Adding to an erased row is refused.
    form.add();
    // Still four records: the refusal came before anything was appended.
    EXPECT_EQ(table(d::ItemUId::kTable, {d::ItemUId::part_numbr}),
              "1 'TENT'\n2 'CHAIR'\n3 'TENT'\n4 '' *\n");
    EXPECT_EQ(dialogs().transcript(), "message \"Deleted Record. Cannot add blank category.\" "
                                      "[Ok] No addition made. -> Ok\n");

    // The Find list: one entry per item, the erased row's beginning with the comma.
    choose = "TENT";
    form.findItem();
    // TENT has two unit rows but is offered once. The erased row has neither item nor description,
    // which leaves just the comma and space between them.
    EXPECT_EQ(offered, (std::vector<std::string>{", ", "CHAIR, White chair", "TENT, Frame tent"}));
    // Find lands on the first TENT row in sorted order, T-1, although T-2 was stored before it.
    EXPECT_EQ(form.item() + " " + form.unitId() + " " + form.description(), "TENT T-1 Frame tent");

    // Ids are typed in upper case; a new one goes next to the item shown.
    form.add();
    // The new row takes its item from the row shown, and the id sorts after T-2. That is why
    // Previous reaches T-2 and Next comes back to T-3B.
    form.typeUnitId("t-3b");
    form.previous();
    EXPECT_EQ(form.item() + " " + form.unitId(), "TENT T-2");
    form.next();
    EXPECT_EQ(form.item() + " " + form.unitId(), "TENT T-3B");
    form.next();
    EXPECT_EQ(form.item() + " " + form.unitId(), "TENT T-3B") << "Next stays on the last row";

    // Erase, No to the pack, then Yes.
    dialogs().answer(Answer::Yes);
    // This is record 5, the row just added. Erasing blanks its item and id as well as marking it,
    // so the dump shows two blank starred rows until the pack is agreed to.
    form.erase();
    dialogs().answer(Answer::No);
    form.removeDeleted();
    EXPECT_EQ(table(d::ItemUId::kTable, {d::ItemUId::part_numbr, d::ItemUId::unitid}),
              "1 'TENT' 'T-2'\n2 'CHAIR' 'C-1'\n3 'TENT' 'T-1'\n4 '' '' *\n5 '' '' *\n");
    dialogs().answer(Answer::Yes);
    form.removeDeleted();
    EXPECT_EQ(table(d::ItemUId::kTable, {d::ItemUId::part_numbr, d::ItemUId::unitid}),
              "1 'TENT' 'T-2'\n2 'CHAIR' 'C-1'\n3 'TENT' 'T-1'\n");
    // With the blank rows gone, the form is back on the first row in sorted order.
    EXPECT_EQ(form.item() + " " + form.unitId(), "CHAIR C-1");
    EXPECT_EQ(dialogs().lines().back(), "note All empty/deleted records have been removed. (kept shown)");
}

TEST_F(UnitIdsAndKits, AnEmptyUnitTableTakesABlankRow) {
    SNEditForm form(g(), runPickList);
    // There is no row to copy an item from, so the new one is stored with a blank item number.
    form.add();
    EXPECT_EQ(table(d::ItemUId::kTable, {d::ItemUId::part_numbr}), "1 ''\n");
}

// ---- Kits -------------------------------------------------------------------------------------

TEST_F(UnitIdsAndKits, KitsListAndOrderTheirComponents) {
    addItem("PARTY", {{std::string(d::Invt::desc), Value("Party set")},
                      {std::string(d::Invt::kit), Value(true)}});
    addItem("GONE", {{std::string(d::Invt::desc), Value("Gone set")},
                     {std::string(d::Invt::kit), Value(true)}});
    addItem("CHAIR", {{std::string(d::Invt::desc), Value("White chair")}});
    kitRow("PARTY", "", "");        // the first row as the item editor makes it
    kitRow("PARTY", "CUP", "2");
    kitRow("PARTY", "TABLE", "10");
    kitRow("GONE", "CUP", "1", 1, true); // its first stored row deleted
    // A live row does not bring GONE into the list, because the kit's first stored row is deleted.
    kitRow("GONE", "PLATE", "2");
    KitEditServices services;
    services.runPickList = runPickList;
    // The item finder hands its choice back as a record number in selectedrn, after moving the
    // item table to the item named by `choose`.
    services.findItem = [this] {
        go(choose);
        g().selectedrn = invt().recno();
    };
    KitEditForm form(g(), services);
    // The form opens on the first row by kit and sequence, and deleted rows count: this is GONE's
    // deleted one.
    EXPECT_EQ(form.kit() + "|" + form.component() + "|" + form.sequence(), "GONE|CUP|1");

    // Find A Kit: GONE is left out; PARTY's first row, with no component yet, is listed.
    choose = "PARTY";
    form.findKit();
    EXPECT_EQ(offered, (std::vector<std::string>{"PARTY, PARTY set"}));
    EXPECT_EQ(form.kit() + "|" + form.component(), "PARTY|");
    EXPECT_EQ(form.kitDescription(), "PARTY set");
    // Sequence codes compare as text: 10 before 2.
    form.next();
    EXPECT_EQ(form.component() + " " + form.sequence(), "TABLE 10");
    form.next();
    EXPECT_EQ(form.component() + " " + form.sequence(), "CUP 2");
    form.next();
    EXPECT_EQ(form.component(), "CUP") << "Next on the last row keeps it";

    // A kit as a component is refused; an ordinary item is taken.
    choose = "GONE";
    form.findComponent();
    // The refused pick leaves the component as it was. GONE is refused because its item row has
    // the kit flag set.
    EXPECT_EQ(form.component(), "CUP");
    choose = "CHAIR";
    form.findComponent();
    // The description shown is that of the CHAIR item just picked; the kit row itself held none.
    EXPECT_EQ(form.component() + " " + form.componentDescription(), "CHAIR White chair");
    EXPECT_NE(dialogs().transcript().find(
                  "message \"Note\" [Ok] Cannot add kit into another kit, yet. -> Ok"),
              std::string::npos);
}

TEST_F(UnitIdsAndKits, KitRowsAddedErasedAndPacked) {
    addItem("PARTY", {{std::string(d::Invt::desc), Value("Party set")}});
    kitRow("PARTY", "CUP", "1");
    KitEditServices services;
    services.runPickList = runPickList;
    KitEditForm form(g(), services);
    // The new row joins the kit of the row shown, PARTY, with no component yet.
    form.addBlank();
    // Only the leading number counts: "12x" is stored as 12.
    form.typeQuantity("12x");
    // Sorts the new row after CUP's "1", so that Previous below steps back to the CUP row.
    form.typeSequence("2");
    form.setZeroPrice(true);
    dialogs().answer(Answer::Yes);
    form.previous();
    form.erase(); // the CUP row: blanked, out of its kit
    EXPECT_TRUE(form.deleted());
    form.addBlank();
    // No item finder was supplied, and the last dialog line is still the refusal from addBlank. On
    // a deleted row this call therefore neither picks nor reports anything.
    form.findComponent();
    EXPECT_EQ(dialogs().lines().back(),
              "message \"Deleted Record. Cannot add blank Kit.\" [Ok] No addition made. -> Ok");
    // A blank-numbered row not yet deleted is marked before the question, and stays marked
    // after No.
    kitRow("", "", "");
    dialogs().answer(Answer::No);
    form.removeErased();
    // Erasing set the first row's quantity to 0, while the third, marked by the pack itself, keeps
    // its 1.
    EXPECT_EQ(table(d::Kit::kTable, {d::Kit::kit, d::Kit::item, d::Kit::qty, d::Kit::zeroprice}),
              "1 '' '' '0' 'F' *\n2 'PARTY' '' '12' 'T'\n3 '' '' '1' 'F' *\n");
    dialogs().answer(Answer::Yes);
    form.removeErased();
    // Packing renumbers what is left: record 2 has become record 1.
    EXPECT_EQ(table(d::Kit::kTable, {d::Kit::kit, d::Kit::qty}), "1 'PARTY' '12'\n");
    EXPECT_EQ(form.kit(), "PARTY");
}

// Another workstation holding the kit table: the pack is refused with nothing removed.
TEST(KitPacking, APackIsRefusedWhileAnotherProgramHoldsTheTable) {
    zentu::testing::TempFolder root;
    const std::filesystem::path folder = root.path();
    // The processes take turns by single letters: 'g' lets the child open the table, 'h' says it
    // is held, 'd' lets the child finish and release it.
    engine::testing::ChildProcess other([folder](engine::testing::ParentChannel& parent) {
        if (parent.receive() != 'g')
            return;
        auto store = engine::Store::open(folder / "data");
        // Even a shared open in another process is enough to stop the pack.
        engine::OpenTable held(store, d::Kit::kTable, engine::UseMode::Shared);
        parent.send('h');
        parent.receive(); // until the test has tried
    });
    makeInventoryInstallation(folder);
    Workstation ws(folder);
    engine::OpenTable& kits = ws.table(d::Kit::kTable);
    // Gives the pack a row to remove, so that a count still at 1 proves it did nothing.
    kits.append({{std::string(d::Kit::kit), Value("")}});
    kits.deleteRecord();
    kits.update();
    other.send('g');
    ASSERT_EQ(other.receive(), 'h');

    KitEditForm form(*ws.g, KitEditServices{});
    // With Yes ready, the call gets past its question and the refusal can only come from the held
    // table.
    ws.dialogs.answer(Answer::Yes);
    EXPECT_THROW(form.removeErased(), engine::TableInUse);
    other.send('d');
    EXPECT_EQ(other.wait(), 0);
    engine::OpenTable view(ws.data, d::Kit::kTable);
    EXPECT_EQ(view.recordCount(), 1);
    EXPECT_TRUE(view.isDeleted());
    // Shared with row buffering as before: the window goes on.
    EXPECT_EQ(kits.mode(), engine::UseMode::Shared);
    EXPECT_EQ(kits.buffering(), engine::Buffering::Row);
    form.addBlank();
}

TEST_F(UnitIdsAndKits, EditKitsRefusesWithoutTheTableOrTheRights) {
    int opened = 0;
    g().gvUserRights = "CLERK";
    EditKits(g(), [&] { ++opened; });
    g().gvUserRights = "ADMIN";
    // The only call with both the rights and the table, hence the count of 1. The rights stay
    // ADMIN for the third call, so that one fails for the closed table alone.
    EditKits(g(), [&] { ++opened; });
    g().workAreas().close(d::Kit::kTable);
    EditKits(g(), [&] { ++opened; });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dialogs().transcript(),
              "message \"Restricted Operation Requested.\" [Ok] You must have Master or "
              "Administrative rights to edit the requested data. -> Ok\n"
              "message \"Cannot Edit Kits.\" [Ok] Kit file is missing. -> Ok\n");
}

} // namespace
} // namespace zentu::records::test
