// The unit-id, kit and tracking data windows offscreen: opened by their bars and names, the
// boxes and buttons reaching their controllers.
#include "../stock_fixture.h"

#include "records/widgets/record_windows.h"
#include "shell/procedure_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zentu::records::test {
namespace {

using engine::Value;

// setText leaves textEdited silent, as the change is not made by a user, so the signal is emitted
// here to reach the window's controller.
void typeInto(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->textEdited(text);
}

// Must be called before the statement that opens the window, because that statement does not
// return until the window is closed. The zero timer then runs inside the window's own event loop.
void onModal(std::function<void(QWidget&)> steps) {
    QTimer::singleShot(0, [steps] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(nullptr, modal) << "no modal window opened";
        steps(*modal);
    });
}

// Compares the whole caption exactly and gives the first match, or null when there is none.
QPushButton* buttonOf(QWidget& window, const QString& caption) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Registers the windows once for each test, on a fresh toolkit and registry. The tests add the
// unit id, kit or tracking rows that they need before opening a window.
class RecordWindowsTest : public StockFixture {
public:
    void SetUp() override {
        StockFixture::SetUp();
        // No parent window is given. The first callback leaves selectedrn at 0 and the second
        // returns null, so neither puts up a window of its own.
        registerRecordWindows(procedures, g(), toolkit, nullptr,
                              [this] { g().selectedrn = 0; }, [] { return nullptr; });
        // The description given here is what the three windows show beside the part number, as
        // none of the rows added later carries it.
        addItem("TENT", {{std::string(d::Invt::desc), Value("Frame tent")}});
    }
    ui::Toolkit toolkit;
    shell::ProcedureRegistry procedures;
};

TEST_F(RecordWindowsTest, UnitIdWindowTypesAnUpperCaseIdIntoTheRow) {
    engine::OpenTable& uids = ws->table(d::ItemUId::kTable);
    uids.append({{std::string(d::ItemUId::part_numbr), Value("TENT")},
                 {std::string(d::ItemUId::unitid), Value("#1")}});
    uids.update();
    // Set inside the steps and checked after the run: if no window opened, the expectations in the
    // steps would be skipped without a failure of their own.
    bool seen = false;
    onModal([&](QWidget& modal) {
        seen = true;
        EXPECT_EQ(modal.windowTitle(), "File Maintenance Form for Serial #s / Unit Ids");
        EXPECT_EQ(modal.findChild<QLineEdit*>("desc")->text(), "Frame tent");
        EXPECT_EQ(buttonOf(modal, "Remove Items Marked Deleted")->focusPolicy(), Qt::ClickFocus);
        // Typed in lower case and stored as SN-77. The row began with #1, so the final check also
        // proves that the existing id was replaced.
        typeInto(modal.findChild<QLineEdit*>("unitid"), "sn-77");
        buttonOf(modal, "Done")->click();
    });
    ASSERT_TRUE(procedures.run("EditSNs"));
    EXPECT_TRUE(seen);
    // Read through a separate view of the table, with trailing blanks trimmed before the
    // comparison.
    engine::OpenTable view(ws->data, d::ItemUId::kTable);
    EXPECT_EQ(std::string(engine::trimRight(view.text(d::ItemUId::unitid))), "SN-77");
}

TEST_F(RecordWindowsTest, KitWindowShowsTheKitAndTakesTheQuantity) {
    engine::OpenTable& kits = ws->table(d::Kit::kTable);
    // The item of the kit row is blank, so the description shown can come only from looking up the
    // kit's own number, TENT.
    kits.append({{std::string(d::Kit::kit), Value("TENT")}, {std::string(d::Kit::item), Value("")}});
    kits.update();
    bool seen = false;
    onModal([&](QWidget& modal) {
        seen = true;
        EXPECT_EQ(modal.windowTitle(), "File Maintenance Form for KITS");
        EXPECT_EQ(modal.findChild<QLineEdit*>("kitdesc")->text(), "Frame tent") << "come to kit";
        EXPECT_NE(modal.findChild<QLabel*>(), nullptr);
        typeInto(modal.findChild<QLineEdit*>("qty"), "3");
        // The new row sets no zeroprice, so one click turns it from false to true.
        modal.findChild<QCheckBox*>("zeroprice")->click();
        buttonOf(modal, "Done")->click();
    });
    ASSERT_TRUE(procedures.run("EditKits"));
    EXPECT_TRUE(seen);
    engine::OpenTable view(ws->data, d::Kit::kTable);
    EXPECT_EQ(view.integer(d::Kit::qty), 3);
    EXPECT_TRUE(view.logical(d::Kit::zeroprice));
}

TEST_F(RecordWindowsTest, TrackingDataEditorHidesTheCompanyBoxOutsideMultiSite) {
    row("TENT", "A", "V", 2, 2, engine::Date::fromYmd(2027, 1, 2), 0, "", 0, "Ace");
    // Both the journal and the item are positioned before the window is opened, as it is opened by
    // name alone and told nothing about which row to show.
    journalArea().goTop();
    go("TENT");
    bool seen = false;
    onModal([&](QWidget& modal) {
        seen = true;
        EXPECT_EQ(modal.windowTitle(), "Inventory Tracking Data Form");
        EXPECT_EQ(modal.findChild<QLineEdit*>("item")->text(), "TENT  Frame tent");
        EXPECT_EQ(modal.findChild<QLineEdit*>("acctname")->text(), "Ace");
        // isVisibleTo asks whether the box would show if the window did, so the answer tells of
        // the box itself and not of the window's state.
        EXPECT_FALSE(modal.findChild<QLineEdit*>("costart")->isVisibleTo(&modal));
        typeInto(modal.findChild<QLineEdit*>("reason"), "checked");
        buttonOf(modal, "Done")->click();
    });
    toolkit.windows.open("InvtTrac");
    EXPECT_TRUE(seen);
    // The reason reaches the journal in parentheses.
    EXPECT_NE(journal().find("(checked)"), std::string::npos) << journal();
}

} // namespace
} // namespace zentu::records::test
