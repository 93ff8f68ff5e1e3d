/*
 * Runs a browse dialog over a one-column table, first empty and then with three records. The
 * grid's current row decides which record number the dialog reports, while an edit made through
 * the model goes to the column's callback with the record number of the edited row. The dialog is
 * closed by a key press sent to the grid, and the record must still be readable afterwards.
 */
#include "engine/open_table.h"
#include "engine/store.h"
#include "ui/browse_dialog.h"
#include "ui/table_model.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace zentu::ui {
namespace {

TEST(BrowseDialogTest, ClosingGivesTheRowUnderTheCursorAndEditsGoToTheirColumn) {
    testing::TempFolder folder;
    auto store = engine::Store::open(folder.path());
    store->createTable({"names", {engine::charField("name", 12)}, {}});
    engine::OpenTable names(store, "names");
    Toolkit toolkit;
    {
        BrowseDialog empty("Open Stock Order Names", names, {{"name", "Name", {}}}, toolkit);
        EXPECT_EQ(empty.recnoUnderCursor(), std::nullopt);
    }
    for (const char* name : {"JUNE", "JUNE2", "JULY"})
        names.append({{"name", engine::Value(name)}});
    std::vector<std::string> typed;
    BrowseDialog browse("Open Stock Order Names", names,
                        {{"name", "Name",
                          [&](std::int64_t recno, const std::string& text) {
                              typed.push_back(std::to_string(recno) + " " + text);
                          }}},
                        toolkit);
    EXPECT_EQ(browse.windowTitle(), "Open Stock Order Names");
    EXPECT_EQ(browse.recnoUnderCursor(), 1);
    // Row 2 counts from 0 and is record 3; the edit below is in row 1, record 2, and must not move
    // the cursor.
    browse.grid()->setCurrentIndex(browse.model()->index(2, 0));
    browse.model()->setData(browse.model()->index(1, 0), "AUGUST", Qt::EditRole);
    browse.show();
    QKeyEvent close(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
    QApplication::sendEvent(browse.grid(), &close);
    EXPECT_FALSE(browse.isVisible());
    EXPECT_EQ(browse.recnoUnderCursor(), 3);
    EXPECT_EQ(typed, std::vector<std::string>{"2 AUGUST"});
}

} // namespace
} // namespace zentu::ui
