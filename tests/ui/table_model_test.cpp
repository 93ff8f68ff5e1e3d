/*
 * Runs the table model behind a grid against a real store in a temporary folder, checking which
 * rows it reads, what its cells say and how its window of rows grows. The first fixture fills a
 * 3000-row table and mostly calls the model directly. The second drives a QTableView with key
 * events and compares the rows on screen with the order's own list. The model works on the
 * caller's open table, so order and current record are set before it is built, and tests check
 * that record and pending change survive its reads.
 */
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "ui/table_model.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <unordered_set>

namespace zentu::ui {
namespace {

// A long item table: only what the grid shows is read.
class TableModelTest : public ::testing::Test {
protected:
    // Record n holds values worked out from n, so a test can tell the cells from the record
    // number: record 12 is P12, "item 12", 18.00. Record 7 alone has a description starting with
    // "50% off", and record 1 alone has a sale date and a true kit flag.
    void SetUp() override {
        // The tag's key is upper(desc), so the tests seek with upper-case text such as "ITEM 12"
        // although the field holds "item 12".
        m_store->createTable({"Invt",
                              {engine::charField("part_numbr", 15), engine::charField("desc", 30),
                               engine::numField("price", 8, 2), engine::dateField("last_sale"),
                               engine::logicalField("kit")},
                              {{"desc", "upper(desc)", ""}}});
        m_table = std::make_unique<engine::OpenTable>(m_store, "invt");
        // One transaction spans all 3000 appends; the commit comes before the order is set and
        // before a test reads.
        engine::StoreTransaction writes(*m_store);
        for (int n = 1; n <= kItems; ++n) {
            const std::string number = std::to_string(n);
            m_table->append({{"part_numbr", "P" + number},
                             {"desc", (n == 7 ? "50% off " : "item ") + number},
                             {"price", n * 1.5},
                             {"last_sale", n == 1 ? engine::Date::fromYmd(2027, 3, 9) : engine::Date()},
                             {"kit", n == 1}});
        }
        writes.commit();
        m_table->setOrder("desc");
    }

    // Far more rows than a screen holds, so the limits of 100 and 200 reads below tell a windowed
    // read from a full one.
    static constexpr int kItems = 3000;
    // Members are destroyed in reverse order: the table closes first, then the store is let go,
    // and the folder goes last. The store is also opened from m_folder.path(), so the folder has
    // to be declared before it.
    zentu::testing::TempFolder m_folder;
    std::shared_ptr<engine::Store> m_store = engine::Store::open(m_folder.path());
    std::unique_ptr<engine::OpenTable> m_table;
    // Tests address cells by position here: 0 is the part number, 1 the description, 2 the price,
    // 3 the date and 4 the logical field.
    std::vector<TableColumn> m_columns = {{"part_numbr", "Part"}, {"desc", "Desc"},
                                          {"price", "Price"}, {"last_sale", "Sold"},
                                          {"kit", "Kit"}};
};

TEST_F(TableModelTest, AGridReadsOnlyTheRowsItShows) {
    TableModel model(*m_table, m_columns);
    QTableView view;
    view.resize(400, 200);
    setTableModel(view, model);
    view.show();
    // The view lays out and paints while events are processed, and that is when it asks the model
    // for cells; the counts below mean nothing before this.
    QApplication::processEvents();
    EXPECT_LT(model.rowCount(), 100);
    EXPECT_GT(model.recordsRead(), 0);
    EXPECT_LT(model.recordsRead(), 100);
    // The scroll bar's maximum covers the rows known so far, not all 3000, so the jump may bring
    // in another batch but must not read the whole order.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LT(model.recordsRead(), 200);
}

TEST_F(TableModelTest, AListOpenedAtARecordReadsAScreenFromItAndMoreAboveWhenAsked) {
    const std::vector<std::int64_t> order = m_table->recordNumbersInOrder();
    const std::size_t at = 1500;
    // The model opens at the table's current record, so the table is moved before the model is
    // built.
    m_table->go(order[at]);
    TableModel model(*m_table, m_columns);
    const std::optional<int> row = model.rowOf(order[at]);
    ASSERT_TRUE(row);
    // From the record down, the model must hold 20 to 39 rows: enough for a screen, far fewer than
    // the 1500 that follow in the order.
    EXPECT_GE(model.rowCount() - *row, 20);
    EXPECT_LT(model.rowCount() - *row, 40);
    ASSERT_TRUE(model.canFetchBefore());
    const int added = model.fetchBefore(50);
    // A fetch may bring more rows than asked for, so the count it returns is used from here on,
    // not 50.
    EXPECT_GE(added, 50);
    // Rows added on top push the record from row to row + added, so window row 0 lies that far
    // before it in the order. With row 0 and 50 rows added, the window starts at order[1450].
    const std::size_t first = at - static_cast<std::size_t>(*row + added);
    for (int shown = 0; shown < model.rowCount(); ++shown) {
        const std::int64_t recno = order[first + static_cast<std::size_t>(shown)];
        ASSERT_EQ(model.recnoAt(shown), recno) << shown;
        // Records were appended to an empty table in counting order, so the part number is "P" and
        // the record number.
        EXPECT_EQ(model.data(model.index(shown, 0)).toString().toStdString(),
                  "P" + std::to_string(recno));
    }
    // Reading 1500 places into the order and fetching above must leave the caller's table on its
    // own record.
    EXPECT_EQ(m_table->recno(), order[at]);
}

TEST_F(TableModelTest, RowsFollowTheTagAndShowTheFieldsAsTheUserReadsThem) {
    m_table->go(1);
    // Row buffering holds a replace back as a pending change until it is written or reverted. The
    // reopened table still stands on record 1, which the replace then changes.
    m_table->reopen(engine::UseMode::Shared, engine::Buffering::Row);
    m_table->replace("price", 9.0); // pending on the caller's record
    TableModel model(*m_table, m_columns);
    // Joins a row's cells with bars, so an empty cell shows as two bars side by side.
    const auto rowText = [&model](int row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.data(model.index(row, column)).toString();
        return cells.join("|").toStdString();
    };
    // Record 7 comes first because "5" sorts before "I". Its price is 7 * 1.5, shown with the
    // field's two decimals; the empty date shows as nothing and false as N.
    EXPECT_EQ(rowText(0), "P7|50% off 7|10.50||N");
    // The stored price of record 1 is 1.50; the 9.00 here is the caller's pending value.
    EXPECT_EQ(rowText(1), "P1|item 1|9.00|03/09/2027|Y");
    EXPECT_EQ(model.data(model.index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    // Showing other rows must neither move the caller nor write or drop its change, which is why
    // isModified() is asked before the revert.
    EXPECT_EQ(m_table->recno(), 1);
    EXPECT_TRUE(m_table->isModified());
    m_table->revert();
}

TEST_F(TableModelTest, TheCallersRecordShowsAsStoredUntilItsChangeIsPending) {
    // Sought, not read: the grid reads the shown fields of the caller's record itself.
    m_table->reopen(engine::UseMode::Shared, engine::Buffering::Row);
    // "ITEM 12" also begins "ITEM 120", but the shorter key sorts first, so the seek lands on
    // record 12 with price 12 * 1.5 = 18.00.
    ASSERT_TRUE(m_table->seek(engine::Value("ITEM 12")));
    const std::int64_t recno = m_table->recno();
    TableModel model(*m_table, m_columns);
    const std::optional<int> row = model.rowOf(recno);
    ASSERT_TRUE(row);
    EXPECT_EQ(model.data(model.index(*row, 0)).toString().toStdString(), "P12");
    EXPECT_EQ(model.data(model.index(*row, 2)).toString().toStdString(), "18.00");
    m_table->replace("price", 4.0);
    // Makes the next data() call read the record afresh, now with the pending 4.00. The same call
    // follows the revert, to bring the stored 18.00 back.
    model.forgetRecord(recno);
    EXPECT_EQ(model.data(model.index(*row, 2)).toString().toStdString(), "4.00");
    EXPECT_EQ(m_table->recno(), recno);
    m_table->revert();
    model.forgetRecord(recno);
    EXPECT_EQ(model.data(model.index(*row, 2)).toString().toStdString(), "18.00");
}

TEST_F(TableModelTest, SeekingFindsTheFirstKeyThatBeginsWithTheTextTakenLiterally) {
    TableModel model(*m_table, m_columns);
    const struct Case {
        const char* key;
        // Empty when no key begins with the text.
        std::optional<std::int64_t> recno;
    } cases[] = {
        {"ITEM 2", 2},   // "item 2" comes before "item 20"
        {"50%", 7},      // the percent sign is itself
        {"5_%", std::nullopt},
        {"ITEM 9999", std::nullopt},
        {"", 7},         // the first row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Were the text taken as a pattern, "5_%" would match "50% OFF 7"; taken literally it
        // matches nothing.
        const std::optional<int> row = model.seekRow(engine::Value(c.key));
        // The row number depends on which rows the model holds, so the result is turned into a
        // record number before it is compared.
        EXPECT_EQ(row ? std::optional<std::int64_t>(model.recnoAt(*row)) : std::nullopt, c.recno);
        // The seek moves the caller's table too: it stands at end of file after a miss and not
        // after a hit.
        EXPECT_EQ(m_table->eof(), !c.recno);
    }
}


// Customers in a filtered tag of tied keys, some deleted: what the grid shows as the user
// walks it, a key at a time and a page at a time, must be the order's own rows.
class WindowedGridTest : public ::testing::Test {
protected:
    // Names run from "Co 0" to "Co 49". A multiple of 5 gives a name that is itself a multiple of
    // 5, so names such as "Co 30" are wholly outside the filter and 320 records remain. Every
    // seventh record is deleted, 46 of them among those 320, which leaves 274 rows to show.
    void SetUp() override {
        m_store->createTable({"Acct",
                              {engine::charField("company", 20), engine::charField("state", 2)},
                              {{"company", "upper(company)", R"(state <> "XX")"}}});
        m_table = std::make_unique<engine::OpenTable>(m_store, "acct");
        engine::StoreTransaction writes(*m_store);
        for (int n = 1; n <= 400; ++n) {
            // Eight records to a name, and every fifth outside the tag's filter.
            m_table->append({{"company", "Co " + std::to_string(n % 50)},
                             {"state", n % 5 == 0 ? "XX" : "NY"}});
            if (n % 7 == 0)
                m_table->deleteRecord();
        }
        writes.commit();
        m_table->setOrder("company");
        m_table->setShowDeleted(false);
        m_view.resize(300, 200);
        m_view.show();
        QApplication::processEvents();
    }

    // Today's rows: every record the order visits, in one pass, as "recno name".
    std::vector<std::string> orderRows() {
        // A second work area reads the names, so m_table supplies the order, with its tag and
        // hidden deleted records, without being moved from its record.
        engine::OpenTable reader(m_store, "acct", engine::UseMode::ReadOnly);
        std::vector<std::string> rows;
        for (const std::int64_t recno : m_table->recordNumbersInOrder()) {
            reader.go(recno);
            rows.push_back(std::to_string(recno) + " " +
                           std::string(engine::trimRight(reader.text("company"))));
        }
        return rows;
    }

    // Same form as orderRows(), so the two can be compared; the record number tells apart rows
    // with the same name.
    std::string rowText(int row) const {
        return std::to_string(m_model->recnoAt(row)) + " " +
               m_model->data(m_model->index(row, 0)).toString().toStdString();
    }

    // Events are processed after the key so that scrolling and any further fetch are done before
    // the caller looks at the grid.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&m_view, &down);
        QApplication::processEvents();
    }

    // The rows the grid shows, screen after screen, while `key` moves it until it stops.
    std::vector<std::string> walk(Qt::Key key) {
        std::vector<std::string> shown;
        std::unordered_set<std::string> seen;
        // The limit only stops a grid that never comes to rest; 274 rows fit well within it even
        // one key at a time.
        for (int pressed = 0; pressed < 1000; ++pressed) {
            // The screen in the direction walked; the first from the current row on.
            const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
            const int current = m_view.currentIndex().row();
            int top = std::max(0, m_view.rowAt(0));
            int last = m_view.rowAt(m_view.viewport()->height() - 1);
            // rowAt() gives -1 below the last row, when the rows do not fill the viewport; the
            // screen then ends at the model's last row.
            if (last < 0)
                last = m_model->rowCount() - 1;
            if (pressed == 0)
                (up ? last : top) = current;
            std::vector<std::string> screen;
            for (int row = top; row <= last; ++row)
                screen.push_back(rowText(row));
            if (up)
                std::reverse(screen.begin(), screen.end());
            // Successive screens overlap, so rows already seen are dropped. A row the grid skips
            // is still missing from the result and makes the comparison fail.
            for (const std::string& row : screen)
                if (seen.insert(row).second)
                    shown.push_back(row);
            // Compares record numbers, not row numbers: rows read in above the window shift the
            // row number of the same record.
            const std::int64_t before = m_model->recnoAt(m_view.currentIndex().row());
            press(key);
            if (m_model->recnoAt(m_view.currentIndex().row()) == before)
                break;
        }
        return shown;
    }

    // The rows from `from` to the end of `rows`, in the direction walked.
    static std::vector<std::string> onFrom(const std::vector<std::string>& rows,
                                           const std::string& from, bool down) {
        const auto at = std::find(rows.begin(), rows.end(), from);
        // A row that is not in the order gives an empty list, so the caller's comparison or size
        // check fails.
        if (at == rows.end())
            return {};
        if (down)
            return {at, rows.end()};
        // at + 1 keeps the starting row itself: from c in a, b, c, d the way up is c, b, a and the
        // way down is c, d.
        std::vector<std::string> up(rows.begin(), at + 1);
        std::reverse(up.begin(), up.end());
        return up;
    }

    std::string currentRow() const { return rowText(m_view.currentIndex().row()); }

    zentu::testing::TempFolder m_folder;
    std::shared_ptr<engine::Store> m_store = engine::Store::open(m_folder.path());
    std::unique_ptr<engine::OpenTable> m_table;
    std::unique_ptr<TableModel> m_model;
    // Declared last so that it is destroyed first, before the model it shows and the table that
    // model reads.
    QTableView m_view;
};

TEST_F(WindowedGridTest, WalkingTheGridBothWaysShowsTheOrderAsItStands) {
    const std::vector<std::string> today = orderRows();
    ASSERT_GT(today.size(), 200u);
    // Opened on a record in the middle, as a search list opens on what it found.
    m_table->seek(engine::Value("CO 3"));
    // Keys sort as text, so "CO 3" comes after "CO 29" and the grid opens with many rows on both
    // sides.
    m_model = std::make_unique<TableModel>(*m_table, std::vector<TableColumn>{{"company", "Co"}});
    setTableModel(m_view, *m_model);
    showRecordAtTop(m_view, *m_model, m_table->recno());
    EXPECT_LT(m_model->rowCount(), static_cast<int>(today.size()));
    const std::string start = currentRow();

    const struct Walk {
        const char* name;
        Qt::Key key;
        bool down;
    } walks[] = {
        {"key down to the last", Qt::Key_Down, true},
        {"page up to the first", Qt::Key_PageUp, false},
        {"page down to the last", Qt::Key_PageDown, true},
        {"key up to the first", Qt::Key_Up, false},
    };
    // A walk starts where the one before it stopped, so after the first, which begins mid-order,
    // each covers the whole order from one end to the other.
    std::string from = start;
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(walk(w.key), onFrom(today, from, w.down));
        from = currentRow();
    }
    EXPECT_EQ(from, today.front());

    // Ctrl+End and Ctrl+Home go to the ends of the order, not of the rows read.
    showRecordAtTop(m_view, *m_model, m_table->recno());
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), today.back());
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(currentRow(), today.front());
}

TEST_F(WindowedGridTest, AfterAnotherWorkAreaAddsAndDeletesTheReloadedGridShowsTheNewOrder) {
    m_table->seek(engine::Value("CO 3"));
    m_model = std::make_unique<TableModel>(*m_table, std::vector<TableColumn>{{"company", "Co"}});
    setTableModel(m_view, *m_model);
    showRecordAtTop(m_view, *m_model, m_table->recno());
    for (int n = 0; n < 30; ++n)
        press(Qt::Key_Down);

    // Another work area adds ties of the names on screen and before, and deletes some shown.
    engine::OpenTable other(m_store, "acct");
    // The existing "Co 30" records are all outside the filter, so the two added here are the first
    // of that name to show, between "Co 3" and "Co 31".
    for (const char* name : {"Co 3", "Co 30", "Co 31", "Co 1", "Co 49", "Co 30"})
        other.append({{"company", name}, {"state", "NY"}});
    // This one fails the tag's filter and must not appear after the reload.
    other.append({{"company", "Co 30"}, {"state", "XX"}});
    // Row numbers of the window as it stands before the reload: near its top, near the current
    // row, and its last row.
    for (const int row : {3, 5, 31, m_model->rowCount() - 1}) {
        other.go(m_model->recnoAt(row));
        other.deleteRecord();
    }
    m_model->reload();
    const std::vector<std::string> today = orderRows();

    // The window read again holds the order's rows from its first on.
    ASSERT_GT(m_model->rowCount(), 0);
    std::vector<std::string> window;
    for (int row = 0; row < m_model->rowCount(); ++row)
        window.push_back(rowText(row));
    const std::vector<std::string> from = onFrom(today, window.front(), true);
    // Also guards the iterator arithmetic below, which would run past the end if fewer rows were
    // left than the window holds.
    ASSERT_GE(from.size(), window.size());
    EXPECT_EQ(window, std::vector<std::string>(from.begin(), from.begin() + window.size()));

    // And the user walks it to either end.
    m_view.setCurrentIndex(m_model->index(m_model->rowCount() / 2, 0));
    const std::string middle = currentRow();
    EXPECT_EQ(walk(Qt::Key_PageUp), onFrom(today, middle, false));
    // Page Up has left the grid on the first row, so the walk down must give the whole order.
    EXPECT_EQ(walk(Qt::Key_PageDown), today);
}

// A record another work area adds, then the grid reloaded as a list is after an add: the new
// row shows where it sorts, beside the rows the user was looking at, wherever the grid stood.
TEST_F(WindowedGridTest, AReloadAfterAnAddShowsTheNewRowWhereItSorts) {
    const struct Case {
        const char* name;
        Qt::Key key; // how the user came to where the grid stands
        int presses;
        // Null means the name of the row the grid stands on, which makes the new record a tie.
        const char* added;
    } cases[] = {
        {"first, at the top", Qt::Key_Home, 1, "Aa"},
        {"last, at the end", Qt::Key_End, 1, "Zz"},
        {"a tie of the current row, in the middle", Qt::Key_Down, 40, nullptr},
        {"last, the whole order read to its end", Qt::Key_PageDown, 200, "Zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_table->seek(engine::Value("CO 3"));
        m_model =
            std::make_unique<TableModel>(*m_table, std::vector<TableColumn>{{"company", "Co"}});
        setTableModel(m_view, *m_model);
        showRecordAtTop(m_view, *m_model, m_table->recno());
        // Home and End are pressed with Ctrl, which takes the grid to the ends of the order.
        const bool ends = c.key == Qt::Key_Home || c.key == Qt::Key_End;
        for (int n = 0; n < c.presses; ++n)
            press(c.key, ends ? Qt::ControlModifier : Qt::NoModifier);
        const std::string current = m_model->data(m_view.currentIndex()).toString().toStdString();

        engine::OpenTable other(m_store, "acct");
        other.append({{"company", c.added ? std::string(c.added) : current}, {"state", "NY"}});
        // After the append the second work area stands on the new record, so its number and name
        // identify the row to look for.
        const std::string added = std::to_string(other.recno()) + " " +
                                  std::string(engine::trimRight(other.text("company")));
        m_model->reload();
        QApplication::processEvents();

        // Taken anew for each case, since records added by earlier cases stay in the table.
        const std::vector<std::string> today = orderRows();
        std::vector<std::string> window;
        for (int row = 0; row < m_model->rowCount(); ++row)
            window.push_back(rowText(row));
        ASSERT_FALSE(window.empty());
        const std::vector<std::string> from = onFrom(today, window.front(), true);
        ASSERT_GE(from.size(), window.size());
        EXPECT_EQ(window, std::vector<std::string>(from.begin(), from.begin() + window.size()));
        EXPECT_NE(std::find(window.begin(), window.end(), added), window.end()) << added;
        // The view lets go of the model before the model is destroyed; the next case builds a new
        // one on the same table.
        m_view.setModel(nullptr);
        m_model.reset();
        m_table->setOrder("company");
    }
}

} // namespace
} // namespace zentu::ui
