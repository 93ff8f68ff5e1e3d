// The tracking data editor and the kit report, over the shipped layouts.
#include "invt_lists_fixture.h"

#include "records/invt_trac.h"
#include "records/kits.h"

namespace zentu::records::test {
namespace {

namespace T = d::InvtTrac;

// Adds the tracking journal and the kits to the base installation. Rows of several items share the
// one journal, so the form relies on its caller to filter and order the area first, which handOver
// does here.
class JournalEditor : public InvtListsFixture {
public:
    void SetUp() override {
        InvtListsFixture::SetUp();
        inventory->createTable(d::InvtTrac::definition());
        inventory->createTable(d::Kit::definition());
        g->workAreas()
            .use(inventory, d::InvtTrac::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("itemnumtm");
        g->workAreas()
            .use(inventory, d::Kit::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("kititem");
        addItems({{"TENT", "Frame tent"}, {"TENT10", "Ten tent"}, {"CUP", "Cup"}});
    }
    // The minute becomes seconds after midnight on 1 June, so the itemnumtm order follows it
    // within an item. The area is row buffered, hence the update.
    void row(const std::string& item, const std::string& acct, int minute) {
        OpenTable& rows = table(T::kTable);
        rows.append({{std::string(T::itemnum), Value(item)},
                     {std::string(T::acctname), Value(acct)},
                     {std::string(T::trancode), Value("A")},
                     {std::string(T::tranamt), Value(1)},
                     {std::string(T::timestamp),
                      Value(engine::DateTime(engine::Date::fromYmd(2026, 6, 1), minute * 60))}});
        rows.update();
    }
    // As the tracking window hands the journal over: the item's own 15 characters, time order.
    void handOver(const std::string& item) {
        // Stored text is padded to the field width, so TENT must be compared as TENT and 11
        // blanks. A match on the four letters alone would let TENT10 through.
        std::string key = item;
        key.resize(15, ' ');
        OpenTable& rows = table(T::kTable);
        // The key is captured by value because the filter outlives this call.
        rows.setFilter([key](const OpenTable& r) { return r.text(T::itemnum) == key; });
        rows.setOrder("itemnumtm");
        rows.goTop();
    }
};

TEST_F(JournalEditor, StepsThroughTheItemsOwnRowsOnly) {
    row("TENT", "first", 1);
    row("TENT10", "other item", 2);
    row("TENT", "second", 3);
    handOver("TENT");
    table(d::Invt::kTable).goTop();
    table(d::Invt::kTable).seek(Value("TENT"), engine::SeekMode::Exact);
    InvtTracForm form(*g, &*writer);
    EXPECT_EQ(form.itemText(), "TENT  Frame tent");
    EXPECT_EQ(form.box(T::acctname), "first");
    // Already on the first row, previous stays there and gives the top note; the second next below
    // does the same at the bottom.
    form.previous();
    form.next();
    EXPECT_EQ(form.box(T::acctname), "second");
    form.next();
    EXPECT_EQ(form.box(T::acctname), "second");
    EXPECT_EQ(dialogs.transcript(), "note At top (2000 ms) -> no key\n"
                                    "note At bottom (2000 ms) -> no key\n");
    // What is typed is fitted to its field: vendorcust goes to capitals, and 12.345678 is held to
    // five decimals as 12.34568.
    form.type(T::vendorcust, "v");
    form.type(T::price, "12.345678");
    form.done();
    EXPECT_EQ(rows(T::kTable, {T::itemnum, T::acctname, T::vendorcust}),
              "1: TENT first \n2: TENT10 other item \n3: TENT second V\n");
    EXPECT_EQ(table(T::kTable).number(T::price), 12.34568);
}

TEST_F(JournalEditor, EraseThenPurgeKeepsTheFilterAndOrder) {
    row("TENT", "first", 1);
    row("TENT10", "other item", 2);
    row("TENT", "second", 3);
    handOver("TENT");
    InvtTracForm form(*g, &*writer);
    dialogs.answer(Answer::Yes);
    form.erase();
    EXPECT_TRUE(form.deleted());
    // Erase marks the record deleted and blanks its item number but removes nothing, so the record
    // numbers stand until the purge.
    EXPECT_EQ(rows(T::kTable, {T::itemnum}), "1*: \n2: TENT10\n3: TENT\n");
    form.printList();
    ASSERT_EQ(presenter.documents.size(), 1u);
    EXPECT_EQ(engine::lower(presenter.documents[0].name), "invttrac");
    EXPECT_EQ(documentText(0).find("other item"), std::string::npos) << documentText(0);
    EXPECT_NE(documentText(0).find("second"), std::string::npos) << documentText(0);

    dialogs.answer(Answer::Yes);
    form.purge();
    // Purge drops record 1 and the others move up, TENT10 to 1 and TENT to 2. The form must land
    // on the row left for TENT, and next must not reach TENT10, which needs the filter still set.
    EXPECT_EQ(rows(T::kTable, {T::itemnum}), "1: TENT10\n2: TENT\n");
    EXPECT_EQ(form.box(T::acctname), "second");
    form.next();
    EXPECT_EQ(form.box(T::acctname), "second") << "never another item's row";
}

TEST_F(JournalEditor, KitReportReadsTheShownKitsComponents) {
    OpenTable& kits = table(d::Kit::kTable);
    // The sequence code is text, so 10 sorts before 2 and the tent comes first. The component
    // descriptions are set only in Invt, so the report has to fetch them by item.
    for (auto [kit, item, seq] : {std::tuple{"PARTY", "CUP", "2"}, std::tuple{"PARTY", "TENT", "10"},
                                  std::tuple{"OTHER", "TENT10", "1"}}) {
        kits.append({{std::string(d::Kit::kit), Value(kit)},
                     {std::string(d::Kit::kitdesc), Value("Party set")},
                     {std::string(d::Kit::item), Value(item)},
                     {std::string(d::Kit::seqcode), Value(seq)},
                     {std::string(d::Kit::qty), Value(4)}});
        kits.update();
    }
    KitEditServices services;
    services.writer = &*writer;
    KitEditForm form(*g, services);
    // The seek picks the kit to print, and it comes after the form is built, so the report must
    // follow the area's current record.
    kits.seek(Value("PARTY"), engine::SeekMode::Prefix);
    form.printReport();
    ASSERT_EQ(presenter.documents.size(), 1u);
    EXPECT_EQ(engine::lower(presenter.documents[0].name), "kit");
    const std::string text = documentText(0);
    EXPECT_LT(text.find("Frame tent"), text.find("Cup")) << "10 before 2: " << text;
    EXPECT_EQ(text.find("Ten tent"), std::string::npos) << text;
    EXPECT_NE(text.find("PARTY"), std::string::npos) << text;
}

} // namespace
} // namespace zentu::records::test
