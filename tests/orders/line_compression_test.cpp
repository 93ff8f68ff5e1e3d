// Removing unused lines at saving: the working lines close up and the saved lines follow,
// reusing the order's records.
#include "orders/line_compression.h"

#include "order_fixture.h"

#include "engine/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Value;

// Checks compressLines against the two tables it changes: tmpitems, where used lines move up over
// unused ones, and orditem, where the order's records are refilled. Each test seeds orditem
// through saveRecords, fills some working lines, compresses order 0000042 and compares a text
// rendering of the tables. Saved records start with the item OLD, so one that still shows it was
// not rewritten.
class LineCompression : public test::OrderFixture {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        company->createTable(d::OrdItem::definition());
        g->workAreas().use(company, d::OrdItem::kTable, engine::UseMode::Shared,
                           engine::Buffering::Row);
        g->gvCompressItems = 1;
    }
    void saveRecords(const std::vector<std::pair<const char*, int>>& records) {
        auto& saved = table("orditem");
        for (const auto& [order, line] : records) {
            saved.append({{std::string(d::OrdItem::ordernumbr), Value(order)},
                          {std::string(d::OrdItem::linenumbr), Value(line)},
                          {std::string(d::OrdItem::partnumbr), Value("OLD")}});
            saved.unlock();
        }
    }
    // Record order: recno order line item, "-" for blank.
    std::string savedRecords() {
        auto& saved = table("orditem");
        std::string out;
        // With no index order set, the walk goes by record number, which shows the record each
        // line landed in. goTop has to follow setOrder so that the walk starts at the first record
        // of that order.
        for (saved.setOrder({}), saved.goTop(); !saved.eof(); saved.skip()) {
            const std::string order(engine::trim(saved.text(d::OrdItem::ordernumbr)));
            const std::string item(engine::trim(saved.text(d::OrdItem::partnumbr)));
            out += std::to_string(saved.recno()) + " " + (order.empty() ? "-" : order) + " " +
                   std::to_string(saved.integer(d::OrdItem::linenumbr)) + " " +
                   (item.empty() ? "-" : item) + "\n";
        }
        return out;
    }
    // The first `count` working lines: line number and item.
    std::string workingLines(int count) {
        auto& lines = table("tmpitems");
        std::string out;
        for (int n = 1; n <= count; ++n) {
            lines.go(n);
            out += std::to_string(lines.integer(d::OrdItem::linenumbr)) + ":" +
                   std::string(engine::trim(lines.text(d::OrdItem::partnumbr))) + " ";
        }
        return out;
    }
};

TEST_F(LineCompression, UsedLinesCloseUpAndReuseTheSavedRecords) {
    saveRecords({{"0000042", 1}, {"0000042", 2}, {"0000043", 1}, {"0000042", 3}, {"0000042", 4}});
    setLine(1, "TENT", 100, 1);
    setLine(3, "CHAIR", 2, 50);
    // An X line with no description, quantity or price is unused; a priced blank item is not.
    auto& lines = table("tmpitems");
    lines.go(4);
    lines.replace(d::OrdItem::partnumbr, Value("X"));
    lines.update();
    setLine(6, "", 15, 0);
    setLine(7, "LINEN", 3, 10);

    compressLines(*g, "0000042");

    EXPECT_EQ(table("tmpitems").recno(), 1);
    EXPECT_EQ(workingLines(6), "1:TENT 2:CHAIR 3: 4:LINEN 5: 6: ");
    EXPECT_EQ(savedRecords(), "1 0000042 1 TENT\n"
                              "2 0000042 2 CHAIR\n"
                              "3 0000043 1 OLD\n"
                              "4 0000042 3 -\n"
                              "5 0000042 4 LINEN\n");
    EXPECT_EQ(g->gvCompressItems, 0);
}

TEST_F(LineCompression, LeftoverSparesBelongToNoOrderAndMissingOnesAreAppended) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> saved;
        std::vector<int> used; // working lines holding an item
        std::string after;
    };
    const Case cases[] = {
        {"fewer lines than records",
         {{"0000042", 1}, {"0000042", 2}, {"0000042", 3}},
         {2},
         "1 0000042 1 ITEM2\n2 - 0 -\n3 - 0 -\n"},
        {"more lines than records",
         {{"0000042", 5}},
         {1, 9},
         "1 0000042 1 ITEM1\n2 0000042 2 ITEM9\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& areas = g->workAreas();
        areas.close("orditem");
        // Zap needs exclusive use. Emptying the table restarts record numbers at 1, which the
        // expected texts count on.
        areas.use(company, d::OrdItem::kTable, engine::UseMode::Exclusive).zap();
        areas.close("orditem");
        areas.use(company, d::OrdItem::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        for (int n = 1; n <= 10; ++n) {
            setLine(n, "", 0, 0);
        }
        saveRecords(c.saved);
        for (int n : c.used) {
            setLine(n, "ITEM" + std::to_string(n), 1, 1);
        }
        compressLines(*g, "0000042");
        EXPECT_EQ(savedRecords(), c.after);
    }
}

} // namespace
} // namespace zentu::orders
