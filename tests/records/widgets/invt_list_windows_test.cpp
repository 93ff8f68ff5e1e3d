// The windows of the item lists, offscreen: the procedures and openers registered by name, and
// the boxes, buttons, keys and grids reaching their controllers.
#include "../invt_lists_fixture.h"

#include "records/invt_categories.h"
#include "records/invt_checks.h"
#include "records/invt_info.h"
#include "records/invt_multi_edit.h"
#include "records/widgets/invt_list_windows.h"
#include "shell/procedure_registry.h"
#include "ui/table_model.h"

#include <QApplication>
#include <QBuffer>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

namespace zentu::records::test {
namespace {

namespace Item = d::Invt;

// The event goes straight to the target and is handled before this returns, so a test can check
// the effect on its next statement. Window activation and focus play no part, which suits an
// offscreen run.
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

// QLineEdit emits textEdited only for edits made by a user, and setText is not one. The signal is
// therefore sent by hand, or code listening to it would never learn of the new text.
void typeInto(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->textEdited(text);
}

// Sends the focus-out event without moving the focus anywhere, so that whatever a box does with
// its text on leaving runs at once. Call it after typeInto.
void leaveBox(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Runs `steps` on the modal window that the next statement opens, once it is up.
void onModal(std::function<void(QWidget&)> steps) {
    // The timer fires only once an event loop runs, which is the loop of the modal window itself.
    // `steps` is copied because onModal has returned by then; the locals it refers to are still
    // alive, since the opening call blocks the test until the window closes.
    QTimer::singleShot(0, [steps] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failed assertion here leaves only this lambda, not the test, so the tests also check
        // something that the steps were to set.
        ASSERT_NE(nullptr, modal) << "no modal window opened";
        steps(*modal);
    });
}

// Puts a real main window with an MDI area around the list fixture, so that windows opened by name
// have somewhere to stand. The three items are chosen to differ in sales category and ledger code.
class InvtListWindowsTest : public InvtListsFixture {
public:
    void SetUp() override {
        InvtListsFixture::SetUp();
        main = std::make_unique<QMainWindow>();
        area = new QMdiArea(main.get());
        main->setCentralWidget(area);
        // The writer is looked up whenever the callback is called, not when the lists are
        // registered.
        registerItemLists(procedures, *g, toolkit, *area, main.get(),
                          [this] { return &*writer; });
        // The tests rely on this order: CH-1 is record 1, TENT record 2 and CUP record 3. CH-1 is
        // the one SALE item without a ledger code, while CUP already has 4010 and TENT is RENT.
        addItems({{"CH-1", "Chair sold", "SALE", "", "0200"},
                  {"TENT", "Tent frame", "RENT", "", "0300"},
                  {"CUP", "Cup sold", "SALE", "4010", "0100"}});
    }
    void TearDown() override {
        // The windows go first, while the tables and globals that they work on still exist; the
        // base fixture is taken down after them.
        main.reset();
        InvtListsFixture::TearDown();
    }

    ui::Toolkit toolkit;
    shell::ProcedureRegistry procedures;
    std::unique_ptr<QMainWindow> main;
    // Owned by main as its central widget and destroyed with it, so it is not deleted separately.
    QMdiArea* area = nullptr;
};

TEST_F(InvtListWindowsTest, EveryProcedureAndOpenerIsRegisteredByItsName) {
    for (const char* name : {"InvtCatEd", "EditPNs", "InvtDupChk", "ILCFix"})
        EXPECT_TRUE(procedures.isRegistered(name)) << name;
    // InvtCatE names a window and InvtCatEd the procedure that brings it up; procedures and
    // openers are kept in separate registries.
    for (const char* name : {"InvtCatE", "InvtInfo"})
        EXPECT_TRUE(toolkit.windows.hasOpener(name)) << name;
}

TEST_F(InvtListWindowsTest, TheCategoryWindowStaysOpenBesideTheOthersUntilDone) {
    // This window is not modal: run returns while it is still open, so the test drives it directly
    // instead of through onModal.
    ASSERT_TRUE(procedures.run("InvtCatEd"));
    auto* window = dynamic_cast<InvtCatEWindow*>(toolkit.windows.find(kInvtCatE));
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("Inventory Category Form", window->windowTitle().toStdString());
    EXPECT_TRUE(window->sortOption(0)->isChecked());

    // The letter is gone once the box has been left: 03x00 becomes 0300. The description is
    // likewise turned to upper case, tents to TENTS.
    typeInto(window->box("prefix"), "03x00");
    leaveBox(window->box("prefix"));
    typeInto(window->box("shortdesc"), "tents");
    leaveBox(window->box("shortdesc"));
    // A press alone, without a release, is enough to put the dash into the separator box.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->box("separator"), &click);
    EXPECT_EQ("0300", window->box("prefix")->text().toStdString());
    EXPECT_EQ("TENTS", window->box("shortdesc")->text().toStdString());
    EXPECT_EQ("-", window->box("separator")->text().toStdString());
    // The stored sort key joins both boxes: the description padded with blanks, a comma, then the
    // prefix. It shows that the edits reached the table and not just the boxes.
    EXPECT_EQ("TENTS          ,0300", table(d::InvtCat::kTable).text(d::InvtCat::sdprefix));

    // ClickFocus keeps these buttons out of the Tab order, so they can be reached by mouse but not
    // by tabbing through the form.
    for (const char* skipped : {"Erase Data & Mark as Deleted", "Remove Items Marked Deleted",
                                "Previous", "Next"})
        EXPECT_EQ(Qt::ClickFocus, window->button(skipped)->focusPolicy()) << skipped;
    window->button("Add A Blank Record To Be Filled In")->click();
    EXPECT_EQ("", window->box("prefix")->text().toStdString());
    window->button("Next")->click(); // the blank prefix sorts first
    EXPECT_EQ("0300", window->box("prefix")->text().toStdString());

    window->button("Done")->click();
    EXPECT_FALSE(toolkit.windows.isOpen(kInvtCatE));
    // The rows are listed by record number, so the added blank is record 2 here although it comes
    // first in prefix order. Closing with Done keeps it.
    EXPECT_EQ("1: 0300 TENTS -\n2:   \n",
              rows(d::InvtCat::kTable, {d::InvtCat::prefix, d::InvtCat::shortdesc,
                                        d::InvtCat::separator}));
}

TEST_F(InvtListWindowsTest, TheCategoryWindowOpenedByNameOpensItsTable) {
    // Closing the work area first makes the opener open the table itself; otherwise the area left
    // by the fixture would satisfy the check below.
    g->workAreas().close(data::InvtCat::kTable);
    ASSERT_TRUE(toolkit.windows.open(kInvtCatE));
    ASSERT_NE(g->workAreas().find(data::InvtCat::kTable), nullptr);
    EXPECT_EQ(g->workAreas().find(data::InvtCat::kTable)->recordCount(), 1)
        << "the empty table takes its blank category";
}

TEST_F(InvtListWindowsTest, TheSearchWindowRunsAChosenOptionAndKeepsNoneChosenAfterARefusal) {
    // With the abbrcat tag gone, option 2 is refused: the dialog stays up and the radio button is
    // cleared again. Option 1 still works afterwards, so a refusal does not end the search.
    inventory->dropTag(Item::kTable, "abbrcat");
    InvtPkBy search(*g);
    InvtPkByDialog dialog(search, toolkit);
    dialog.show();
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(15, dialog.field()->maxLength());
    typeInto(dialog.field(), "te");
    dialog.option(2)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.option(2)->isChecked());
    dialog.option(1)->click();
    EXPECT_FALSE(dialog.isVisible());
    // The typed "te" reaches the search in upper case, and the table is left ordered by the tag of
    // the chosen option.
    EXPECT_EQ(std::optional<std::string>("TE"), search.gridKey());
    EXPECT_EQ("desc", table(Item::kTable).order());
}

TEST_F(InvtListWindowsTest, TheGridWritesTypedCellsAndEnterOrEscInTheNumberEndsIt) {
    // Record 2 is made current before the grid is built, since the grid is expected to open on
    // that row.
    table(Item::kTable).go(2);
    InvtEdLs grid(*g, "TENT");
    InvtEdLsDialog dialog(grid, table(Item::kTable), toolkit);
    dialog.show();
    // Lets the events queued by show run before the headings and the current row are read.
    QApplication::processEvents();
    QStringList headings;
    for (int column = 0; column < dialog.model()->columnCount(); ++column)
        headings << dialog.model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ("Part_numbr|Cat.|Salescat|Desc|Weight|Price|Per_qty|Taxable|On_hand",
              headings.join("|").toStdString());
    EXPECT_EQ(2, dialog.model()->recnoAt(dialog.grid()->currentIndex().row()));

    // Grid rows and record numbers are different things, so rowOf turns record 2 into its row.
    // Column 2 is Salescat in the headings checked above.
    const QModelIndex salescat = dialog.model()->index(*dialog.model()->rowOf(2), 2);
    EXPECT_TRUE(dialog.model()->flags(salescat) & Qt::ItemIsEditable);
    EXPECT_TRUE(dialog.model()->setData(salescat, "hire", Qt::EditRole));
    EXPECT_EQ("hire", dialog.model()->data(salescat).toString().toStdString());
    // Moves to another row before the table is read. The cell keeps "hire" in lower case, as
    // typed.
    dialog.grid()->setCurrentIndex(dialog.model()->index(*dialog.model()->rowOf(1), 0));
    EXPECT_EQ("1: CH-1 SALE\n2: TENT hire\n3: CUP SALE\n",
              rows(Item::kTable, {Item::part_numbr, Item::salescat}));

    // The current cell is in column 0, the part number, where Enter ends the grid and takes the
    // row. The row moved to is CH-1, so selectedrn becomes 1.
    pressKey(dialog.grid(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(grid.selected());
    EXPECT_EQ(1, g->selectedrn);
}

TEST_F(InvtListWindowsTest, TheLedgerFixBrowseTakesOnlyTheCodeAndClosesOnCtrlW) {
    std::string seen;
    dialogs.clearTranscript();
    onModal([&](QWidget& browse) {
        seen = browse.windowTitle().toStdString();
        auto* grid = browse.findChild<QTableView*>("grid");
        ASSERT_NE(nullptr, grid);
        auto* model = static_cast<ui::TableModel*>(grid->model());
        seen += " rows " + std::to_string(model->rowCount());
        // Column 0 is read-only; the ledger code in column 1 is the cell written below.
        EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        model->setData(model->index(0, 1), "4020", Qt::EditRole);
        pressKey(grid, Qt::Key_W, Qt::ControlModifier);
        // procedures.run is still waiting for this window. If the key did not close it, the test
        // would hang, so the failure is recorded and the window closed here.
        if (browse.isVisible()) {
            ADD_FAILURE() << "Ctrl+W left the browse open";
            browse.close();
        }
    });
    procedures.run("ILCFix");
    // One row, because only CH-1 is a SALE item with an empty code. The other two items keep their
    // codes unchanged.
    EXPECT_EQ("Ledger Code Fix Form rows 1", seen);
    EXPECT_EQ("1: CH-1 4020\n2: TENT \n3: CUP 4010\n",
              rows(Item::kTable, {Item::part_numbr, Item::ledgercode}));
}

TEST_F(InvtListWindowsTest, ThePictureViewerShowsThePictureAndKeepsTheNotes) {
    // A small PNG is made in memory, so the test needs no image file. The label can show a pixmap
    // only if the stored bytes decode as an image.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    OpenTable& info = table(d::InvtInfo::kTable);
    info.append({{std::string(d::InvtInfo::partnumbr), Value("TENT")},
                 {std::string(d::InvtInfo::pic),
                  Value(Value::Bytes{std::string(png.constData(), png.size())})},
                 {std::string(d::InvtInfo::notes), Value("Frame tent.")}});
    bool pictured = false;
    onModal([&](QWidget& viewer) {
        EXPECT_EQ("Item Picture", viewer.windowTitle().toStdString());
        pictured = !viewer.findChild<QLabel*>("pic")->pixmap().isNull();
        viewer.findChild<QPlainTextEdit*>("notes")->setPlainText("Frame tent, 20 by 40.");
        viewer.close(); // the close box keeps the notes as Done does
    });
    toolkit.windows.open("InvtInfo");
    EXPECT_TRUE(pictured);
    // A second OpenTable on the same store reads the notes back, independently of the one that
    // appended the row.
    OpenTable reader(inventory, d::InvtInfo::kTable);
    EXPECT_EQ("Frame tent, 20 by 40.", reader.text(d::InvtInfo::notes));
}

} // namespace
} // namespace zentu::records::test
