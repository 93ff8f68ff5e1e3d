/*
 * Exercises the week grid, the list of orders behind a clicked day, and the opener that runs the
 * week dialog from another place. Bookings are written to the tables before a window is built, and
 * the grid cells are then compared with them. Clicks on a cell go out through the fixture's
 * services, which record what was listed or viewed instead of opening further windows. Focus and
 * Escape are checked with simulated keys on a shown window.
 */
#include "../../support/keyboard.h"
#include "../week_avail_fixture.h"
#include "availability/widgets/week_avail_windows.h"
#include "shell/widgets/date_dialog_windows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

namespace zentu::availability::test {
namespace {

class WeekAvailWindowsTest : public WeekAvailFixture {
protected:
    // Joins the trimmed cells of one row with bars, so a whole week compares as one string. Every
    // column of the row must already hold an item, because item() returns null for an empty cell.
    static std::string row(QTableWidget* grid, int r) {
        std::string out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out += (c ? "|" : "") + grid->item(r, c)->text().trimmed().toStdString();
        return out;
    }

    ui::Toolkit toolkit;
    QMdiArea area;
};

TEST_F(WeekAvailWindowsTest, TheWeekShowsItsRowsSpinsAndListsAClickedDay) {
    dayRow(data, d::Avail::kTable, "CHAIR", day(3, 10), 5, 3);
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 10), "0000042", "WS1", 3);
    WkAvailDialog dialog(*g, toolkit, services());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Item Availability");
    EXPECT_TRUE(dialog.isModal());
    QTableWidget* grid = dialog.grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(6)->text().toStdString(), "Sunday");
    EXPECT_EQ(grid->verticalHeaderItem(1)->text().toStdString(), "AVAILABLE");
    // The columns run from Monday to Sunday, so Wednesday the 10th is column 2. It shows 2, the 5
    // chairs less the 3 booked, and the other days keep 5.
    EXPECT_EQ(row(grid, 1), "5|5|2|5|5|5|5");
    EXPECT_EQ(dialog.itemBox()->text().toStdString(), "CHAIR");
    EXPECT_EQ(dialog.dateBox()->text().toStdString(), "03/08/2027");
    EXPECT_TRUE(dialog.descriptionBox()->isReadOnly());
    EXPECT_TRUE(dialog.ownedBox()->isReadOnly());
    EXPECT_TRUE(dialog.inCompanyBox()->isHidden());
    EXPECT_TRUE(dialog.companyOwnedBox()->isHidden());

    // Down moves a week forward, from 03/08 to 03/15. Up then returns to the first week, so that
    // column 2 is again the 10th, the day that has the booking.
    emit dialog.spinner()->spun(shell::SpinArrow::Down);
    EXPECT_EQ(dialog.dateBox()->text().toStdString(), "03/15/2027");
    emit dialog.spinner()->spun(shell::SpinArrow::Up);
    emit grid->cellClicked(1, 2); // Wednesday's AVAILABLE cell lists Wednesday
    EXPECT_EQ(listsShown, 1);
    EXPECT_EQ(listed(), "[0000042] 3 /  /  @MAIN\n");
}

TEST_F(WeekAvailWindowsTest, MultiSiteShowsFourRowsAndTheCompanyBoxes) {
    // The multi-site setting and the shared stock table must be in place before the dialog is
    // built, because the row count and the company boxes are checked straight after construction.
    makeMultiSite();
    g->workAreas().use(shared, d::CmInvt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
    WkAvailDialog dialog(*g, toolkit, services());
    ASSERT_EQ(dialog.grid()->rowCount(), 4);
    EXPECT_EQ(dialog.grid()->verticalHeaderItem(3)->text().toStdString(), "NEEDED");
    EXPECT_FALSE(dialog.inCompanyBox()->isHidden());
    EXPECT_TRUE(dialog.inStoreBox()->isChecked());
    EXPECT_EQ(dialog.companyOwnedBox()->text().toStdString(), "12");
    // The company and store boxes exclude each other. Ticking the company box clears the store box
    // and changes the AVAILABLE row to the company's 12 for each day.
    dialog.inCompanyBox()->click();
    EXPECT_FALSE(dialog.inStoreBox()->isChecked());
    EXPECT_EQ(row(dialog.grid(), 1), "12|12|12|12|12|12|12");
}

TEST_F(WeekAvailWindowsTest, EscInTheItemBoxClosesTheWeekAndEnterOnACellListsIt) {
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 9), "0000042", "WS1", 1);
    WkAvailDialog dialog(*g, toolkit, services());
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "item");
    dialog.grid()->setFocus();
    // Column 1 is Tuesday the 9th, the day of the booking written above.
    dialog.grid()->setCurrentCell(0, 1);
    keyboard::enter();
    EXPECT_EQ(listsShown, 1);
    dialog.itemBox()->setFocus();
    keyboard::press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(WeekAvailWindowsTest, TheListOpensTheOrderViewFromItsOrderCellsOnly) {
    // The blank order number sorts ahead of 0000042, so this booking becomes row 0 and gives the
    // list an order cell with nothing to open.
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 9), "       ", "WS1", 1);
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 9), "0000042", "WS1", 2);
    ASSERT_TRUE(AvailLs(*g, services(), day(3, 9), false));
    // QPointer turns null when the window is destroyed, which lets the end of the test check for
    // deletion without touching a dead object.
    QPointer<AvailLsWindow> list = new AvailLsWindow(*g, toolkit, area, services());
    EXPECT_EQ(list->windowTitle().toStdString(), "List of Orders with Item Booked");
    EXPECT_EQ(toolkit.windows.find("AvailLs"), list.data());
    EXPECT_EQ(list->itemBox()->text().toStdString(), "CHAIR");
    ASSERT_EQ(list->grid()->rowCount(), 2);
    EXPECT_EQ(list->grid()->horizontalHeaderItem(0)->text().toStdString(), "Order#");
    EXPECT_EQ(list->grid()->horizontalHeaderItem(9)->text().toStdString(), "Bill Phone");
    // Row 0 has a blank order number, and column 2 of row 1 is not the order column, so neither
    // click may open a view. Row 1, column 0 meets both conditions.
    emit list->grid()->cellClicked(0, 0);
    emit list->grid()->cellClicked(1, 2);
    EXPECT_TRUE(viewed.empty());
    emit list->grid()->cellClicked(1, 0);
    EXPECT_EQ(viewed, (std::vector<std::string>{"0000042"}));
    list->refreshButton()->click();
    EXPECT_NE(dialogs.transcript().find("record count is          2"), std::string::npos);

    list->grid()->setCurrentCell(1, 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list->grid(), &esc);
    keyboard::settle();
    // Qt holds back deferred deletions until control returns to a suitable event loop, which does
    // not happen inside a test body. Sending them explicitly destroys the closed window before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_FALSE(toolkit.windows.isOpen("AvailLs"));
}

TEST_F(WeekAvailWindowsTest, TheOpenerGivesTheCallerItsSelectedAreaAndOrderBack) {
    engine::OpenTable& order = g->workAreas().required("order");
    order.setOrder("custord");
    g->workAreas().select("order");
    // The dialog closes itself as soon as it runs.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            qobject_cast<QDialog*>(modal)->accept();
    });
    WkAvailDialog::opener(*g, toolkit, services(), nullptr)();
    // Comparing addresses proves that the very same open table is selected again, not just one
    // with the same name.
    EXPECT_EQ(g->workAreas().selected(), &order);
    EXPECT_EQ(order.order(), "custord");
    EXPECT_EQ(g->workAreas().required("invt").order(), "itemnum");
}

} // namespace
} // namespace zentu::availability::test
