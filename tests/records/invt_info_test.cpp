/*
 * Covers the notes viewer over the InvtInfo area that the fixture opens. The area's current record
 * decides what InvtInfoView shows, so positioned is asked first, and what the view saves is read
 * back through a second OpenTable.
 */
#include "records/invt_info.h"

#include "invt_lists_fixture.h"

namespace zentu::records::test {
namespace {

namespace Info = d::InvtInfo;

class InvtInfoTest : public InvtListsFixture {};

TEST_F(InvtInfoTest, TheViewerShowsThePositionedRecordAndKeepsChangedNotes) {
    OpenTable& info = table(Info::kTable);
    info.append({{std::string(Info::partnumbr), Value("CH-1")},
                 {std::string(Info::pic), Value(Value::Bytes{std::string("\x89PNG", 4)})},
                 {std::string(Info::notes), Value("White folding chair.")}});
    info.append({{std::string(Info::partnumbr), Value("TENT")}});
    info.seek(Value("CH-1"), engine::SeekMode::Exact);
    ASSERT_TRUE(InvtInfoView::positioned(*g));

    InvtInfoView view(*g);
    EXPECT_EQ("CH-1", view.item());
    EXPECT_EQ(std::string("\x89PNG", 4), view.picture());
    EXPECT_EQ("White folding chair.", view.notes());
    // The area moves to TENT while the view is open. The edit must still land on CH-1, the record
    // the view was built on, so record 2 keeps its empty notes.
    info.go(2);
    view.editNotes("White folding chair.\nStacks by ten.");
    view.done();
    EXPECT_TRUE(view.closed());
    OpenTable reader(inventory, Info::kTable);
    EXPECT_EQ("White folding chair.\nStacks by ten.", reader.text(Info::notes));
    reader.go(2);
    EXPECT_EQ("", reader.text(Info::notes));
}

TEST_F(InvtInfoTest, NoRecordStoodOnMeansNothingToShow) {
    EXPECT_FALSE(InvtInfoView::positioned(*g));
    g->workAreas().close(Info::kTable);
    EXPECT_FALSE(InvtInfoView::positioned(*g));
}

} // namespace
} // namespace zentu::records::test
