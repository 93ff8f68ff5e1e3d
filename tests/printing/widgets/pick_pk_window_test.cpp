// The wiring of the PickPk window: its grid shows the list and its buttons reach the
// controller.
#include "printing/widgets/pick_pk_window.h"

#include "../../support/keyboard.h"
#include "../printing_fixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace zentu::printing::test {
namespace {

// Shows a temporary pick list of three orders in the window's grid and checks that buttons, double
// clicks and keys set or clear the mark in the first column. The fixture must create and fill the
// list before a window is built, since the window finds it through the shared work areas. The
// tests read the marks back from the grid's model as one short string. They also check gvDoProd2,
// which tells whether the user went on to step two.
class PickPkWindowTest : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        // The list borrows the field layout of the order table under its own name. The tags are
        // dropped, so the rows have no index order of their own.
        engine::TableDef def = data->definition(d::Order::kTable);
        def.name = std::string(kTmpOrdPk);
        def.tags = {};
        temp->createTable(def);
        OpenTable& list = g->workAreas().use(temp, kTmpOrdPk, engine::UseMode::Exclusive);
        for (const char* number : {"0000701", "0000702", "0000703"}) {
            list.append({{std::string(d::Order::ordernumbr), Value(number)},
                         {std::string(d::Order::billco), Value(std::string("Co ") + number)}});
        }
        // Appending leaves the list on a later row, so it goes back to the first before a window
        // opens on it.
        list.goTop();
    }

    // Joins one column from top to bottom, with a dot for each empty cell: with just the second of
    // three rows marked, column 0 reads .Y. in one string.
    std::string column(QTableView* grid, int col) {
        std::string out;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString text = grid->model()->index(row, col).data().toString();
            out += (text.isEmpty() ? "." : text.toStdString());
        }
        return out;
    }

    ui::Toolkit toolkit;
};

TEST_F(PickPkWindowTest, GridAndButtonsReachTheList) {
    // Set to true first, so the check after construction proves that opening the window clears it.
    g->gvDoProd2 = true;
    PickPkWindow window(*g, toolkit);
    EXPECT_FALSE(g->gvDoProd2);
    EXPECT_EQ(window.windowTitle(), "Select Items for Picking");
    QTableView* grid = window.grid();
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "X");
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), "Company or Contact Name");
    keyboard::showActive(window);

    grid->setCurrentIndex(grid->model()->index(1, 0));
    window.findChild<QPushButton*>("toggle")->click();
    EXPECT_EQ(column(grid, 0), ".Y.");
    // Toggling must leave the current row alone, otherwise the second click would mark another
    // order instead of clearing this one.
    EXPECT_EQ(grid->currentIndex().row(), 1);
    window.findChild<QPushButton*>("toggle")->click();
    EXPECT_EQ(column(grid, 0), "...");

    const QModelIndex third = grid->model()->index(2, 0);
    grid->setCurrentIndex(third);
    // The signal is emitted by hand with the wanted cell, so the test does not depend on where the
    // cell is drawn.
    emit grid->doubleClicked(third);
    emit grid->doubleClicked(grid->model()->index(0, 4)); // not the "X" cell: no change
    EXPECT_EQ(column(grid, 0), "..Y");

    window.findChild<QPushButton*>("includeAll")->click();
    // Include all also keeps the third row's Y: it sets marks and does not flip them.
    EXPECT_EQ(column(grid, 0), "YYY");

    window.findChild<QPushButton*>("step2")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(g->gvDoProd2);
}

// A few orders, then a busy day's worth that needs the vertical scroll bar.
TEST_F(PickPkWindowTest, EveryColumnShowsWholeWithoutScrolling) {
    // The list outlives each pass, so the second one shows 3 + 40 = 43 rows.
    for (int more : {0, 40}) {
        SCOPED_TRACE(more);
        OpenTable& list = *g->workAreas().find(kTmpOrdPk);
        for (int n = 0; n < more; ++n)
            list.append({{std::string(d::Order::ordernumbr), Value(std::to_string(800 + n))}});
        list.goTop();
        PickPkWindow window(*g, toolkit);
        keyboard::showActive(window);
        QTableView* grid = window.grid();
        ASSERT_EQ(grid->model()->columnCount(), 9);
        EXPECT_EQ(grid->model()->headerData(8, Qt::Horizontal).toString(), "Shipcity");
        EXPECT_EQ(grid->verticalScrollBar()->isVisible(), more > 0);
        const QHeaderView* header = grid->horizontalHeader();
        for (int column = 0; column < 9; ++column) {
            SCOPED_TRACE(column);
            // The left edge plus the width gives the column's right edge, which must lie inside
            // the viewport. The viewport is narrower when the vertical scroll bar takes its share,
            // so the long list is the harder pass.
            EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                      grid->viewport()->width());
        }
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    }
}

TEST_F(PickPkWindowTest, TheXCellTakesYOrBlankAndNothingElse) {
    PickPkWindow window(*g, toolkit);
    keyboard::showActive(window);
    QTableView* grid = window.grid();
    grid->setFocus();
    // The cases build on each other: each expected string includes the marks left by the rows
    // before it, so their order matters.
    const struct {
        int row;
        Qt::Key key;
        const char* text;
        const char* flags;
    } cases[] = {
        {0, Qt::Key_Y, "y", "Y.."},
        {0, Qt::Key_Y, "Y", "Y.."},    // typed again: stays included
        {1, Qt::Key_N, "n", "Y.."},    // any other character is refused
        {1, Qt::Key_C, "C", "Y.."},   // "C" would find the company by search
        {2, Qt::Key_Y, "y", "Y.Y"},
        {0, Qt::Key_Space, " ", "..Y"}, // blank
        {2, Qt::Key_Backspace, "", "..."},
        {1, Qt::Key_Y, "y", ".Y."},
        {1, Qt::Key_Delete, "", "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        grid->setCurrentIndex(grid->model()->index(c.row, 0));
        // The key code and the text are given separately, which lets the table try both y and Y.
        keyboard::press(c.key, Qt::NoModifier, c.text);
        EXPECT_EQ(column(grid, 0), c.flags);
        // An accepted or refused key must not move the selection to another row.
        EXPECT_EQ(grid->currentIndex().row(), c.row);
    }
    // Outside the "X" cell a Y changes nothing.
    grid->setCurrentIndex(grid->model()->index(0, 4));
    keyboard::press(Qt::Key_Y, Qt::NoModifier, "y");
    EXPECT_EQ(column(grid, 0), "...");
}

TEST_F(PickPkWindowTest, CloseAndEscLeaveStepTwoOff) {
    // Both ways out must leave gvDoProd2 false, so that closing the window is not taken for going
    // on.
    for (bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Close");
        PickPkWindow window(*g, toolkit);
        keyboard::showActive(window);
        if (byEsc) {
            keyboard::press(Qt::Key_Escape);
        } else {
            window.findChild<QPushButton*>("close")->click();
        }
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(g->gvDoProd2);
    }
}

} // namespace
} // namespace zentu::printing::test
