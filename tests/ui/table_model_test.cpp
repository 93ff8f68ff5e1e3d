#include "engine/open_table.h"
#include "engine/store.h"
#include "ui/table_model.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

namespace zentu::ui {
namespace {

// A long item table: only what the grid shows is read.
class TableModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_store->createTable({"Invt",
                              {engine::charField("part_numbr", 15), engine::charField("desc", 30),
                               engine::numField("price", 8, 2), engine::dateField("last_sale"),
                               engine::logicalField("kit")},
                              {{"desc", "upper(desc)", ""}}});
        m_table = std::make_unique<engine::OpenTable>(m_store, "invt");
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

    static constexpr int kItems = 3000;
    zentu::testing::TempFolder m_folder;
    std::shared_ptr<engine::Store> m_store = engine::Store::open(m_folder.path());
    std::unique_ptr<engine::OpenTable> m_table;
    std::vector<TableColumn> m_columns = {{"part_numbr", "Part"}, {"desc", "Desc"},
                                          {"price", "Price"}, {"last_sale", "Sold"},
                                          {"kit", "Kit"}};
};

TEST_F(TableModelTest, AGridReadsOnlyTheRowsItShows) {
    TableModel model(*m_table, m_columns);
    QTableView view;
    view.resize(400, 200);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(model.rowCount(), kItems);
    EXPECT_GT(model.recordsRead(), 0);
    EXPECT_LT(model.recordsRead(), 50);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LT(model.recordsRead(), 100);
}

TEST_F(TableModelTest, RowsFollowTheTagAndShowTheFieldsAsTheUserReadsThem) {
    m_table->go(1);
    m_table->reopen(engine::UseMode::Shared, engine::Buffering::Row);
    m_table->replace("price", 9.0); // pending on the caller's record
    TableModel model(*m_table, m_columns);
    const auto rowText = [&model](int row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.data(model.index(row, column)).toString();
        return cells.join("|").toStdString();
    };
    EXPECT_EQ(rowText(0), "P7|50% off 7|10.50||N");
    EXPECT_EQ(rowText(1), "P1|item 1|9.00|03/09/2027|Y");
    EXPECT_EQ(model.data(model.index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(m_table->recno(), 1);
    EXPECT_TRUE(m_table->isModified());
    m_table->revert();
}

TEST_F(TableModelTest, SeekingFindsTheFirstKeyThatBeginsWithTheTextTakenLiterally) {
    TableModel model(*m_table, m_columns);
    const struct Case {
        const char* key;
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
        const std::optional<int> row = model.seekRow(engine::Value(c.key));
        EXPECT_EQ(row ? std::optional<std::int64_t>(model.recnoAt(*row)) : std::nullopt, c.recno);
        EXPECT_EQ(m_table->eof(), !c.recno);
    }
}

} // namespace
} // namespace zentu::ui
