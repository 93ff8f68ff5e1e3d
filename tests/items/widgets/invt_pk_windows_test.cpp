// The picker's windows, offscreen: keys, clicks and the grid reach their controllers, and the
// windows close only when their controller is done.
#include "../items_fixture.h"
#include "items/widgets/invt_pk_windows.h"
#include "ui/key_trap_filter.h"
#include "ui/table_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zentu::items::test {
namespace {

// Drives the item search and list dialogs with sent key presses, clicks and emitted signals, then
// reads the outcome from the controller behind the dialog. A test builds the controller first and
// the dialog over it second, acts on a widget, and checks both whether the dialog still shows and
// what the controller recorded. The controllers' services and the application-wide key filter
// share one toolkit, so both work from the same key traps. A sent key is handled before pressKey
// returns, so expectations can follow it directly.
void pressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

class InvtPkWindowsTest : public ItemsFixture {
public:
    void SetUp() override {
        ItemsFixture::SetUp();
        qApp->installEventFilter(&trapFilter);
    }
    // Undoes SetUp in reverse. qApp is shared by all tests while the filter belongs to this
    // fixture, so it comes off before the base state goes.
    void TearDown() override {
        qApp->removeEventFilter(&trapFilter);
        ItemsFixture::TearDown();
    }

    InvtPkServices windowServices() {
        InvtPkServices s = services();
        // Must be the toolkit that trapFilter was built on; with another one, traps set through
        // these services would be unknown to the filter.
        s.keyTraps = &toolkit.keyTraps;
        return s;
    }

    ui::Toolkit toolkit;
    // Declared after toolkit because it is constructed from it; members are built in this order
    // and destroyed in reverse.
    ui::KeyTrapFilter trapFilter{toolkit};
};

TEST_F(InvtPkWindowsTest, EnterSearchesAndEscAbandonsInTheSearchField) {
    const InvtPkServices s = windowServices();
    {
        InvtPkSearch search(*g, s, "desc");
        InvtPkSearchDialog dialog(search, toolkit);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Inventory Item");
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.categoryButton()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.field()->maxLength(), 15);
        dialog.field()->setText("200");
        // setText does not emit textEdited, which Qt keeps for edits by the user, so the signal is
        // emitted by hand.
        emit dialog.field()->textEdited("200");
        pressKey(dialog.field(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(search.hit(), std::optional<std::int64_t>(3));
    }
    {
        InvtPkSearch search(*g, s, "desc");
        InvtPkSearchDialog dialog(search, toolkit);
        dialog.show();
        dialog.reject(); // the title bar's close: refused
        EXPECT_TRUE(dialog.isVisible());
        pressKey(dialog.field(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(search.closed());
        // Abandoning leaves neither a found record nor a request to open the list.
        EXPECT_FALSE(search.hit() || search.listRequest());
    }
}

TEST_F(InvtPkWindowsTest, TheListStandsOnTheMatchAndTakesF3AndADoubleClick) {
    const InvtPkServices s = windowServices();
    engine::OpenTable& invt = table("invt");
    // The order and the stored search text are set before the list is built, as it is expected to
    // stand on its match as soon as it shows.
    invt.setOrder("desc");
    setMisc(data::MiscData::search15c, "CH");
    InvtPkList list(*g, s, ListRequest{"CH"});
    InvtPkListDialog dialog(list, invt, toolkit);
    dialog.show();
    QApplication::processEvents();

    QStringList headings;
    for (int column = 0; column < dialog.model()->columnCount(); ++column)
        headings << dialog.model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headings.join("|").toStdString(),
              "Part_numbr|Status|Salescat|Desc - F3 or right click on a description to see "
              "RizeZara.|Weight|Price|Per_qty|Taxable|On_hand");
    EXPECT_EQ(dialog.keyField()->text().toStdString(), "CH");
    EXPECT_FALSE(dialog.keyField()->isEnabled());
    const QModelIndex current = dialog.grid()->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(dialog.model()->recnoAt(current.row()), 4);
    EXPECT_EQ(dialog.model()->data(current).toString().toStdString(), "CHAIR");

    pressKey(dialog.grid(), Qt::Key_F3);
    EXPECT_EQ(dialogs.transcript(), "message \"Note.\" [Ok] No RizeZara file yet. -> Ok\n");
    EXPECT_TRUE(dialog.isVisible());

    // The row is looked up from record 3 because rows follow the table's order. The current row is
    // still record 4, so a selection of 3 proves that the clicked index counts, not the cursor.
    const QModelIndex padded = dialog.model()->index(*dialog.model()->rowOf(3), 3);
    emit dialog.grid()->doubleClicked(padded);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(list.selected(), std::optional<std::int64_t>(3));
}

TEST_F(InvtPkWindowsTest, AListThatFoundNothingHasNoRowAndEnterInTheItemColumnSelects) {
    const InvtPkServices s = windowServices();
    engine::OpenTable& invt = table("invt");
    invt.setOrder("itemnum");
    InvtPkList list(*g, s, ListRequest{std::nullopt});
    InvtPkListDialog dialog(list, invt, toolkit);
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.grid()->currentIndex().isValid());
    // With no current row there is nothing to select, so the button must leave the window open.
    dialog.selectButton()->click();
    EXPECT_TRUE(dialog.isVisible());

    // Row 1 is the second row by item number: '*' sorts before '1', which puts *STAR in row 0.
    dialog.grid()->setCurrentIndex(dialog.model()->index(1, 0));
    pressKey(dialog.grid(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(list.selected(), std::optional<std::int64_t>(2)); // 100, after *STAR
}

} // namespace
} // namespace zentu::items::test
