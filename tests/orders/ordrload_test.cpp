#include "orders/ordrload.h"

#include "order_fixture.h"

#include "engine/open_table.h"
#include "engine/store.h"

#include <string>
#include <vector>

namespace zentu::orders::test {
namespace {

class ZentuErrLogTest : public OrderFixture {};

// Every entry read back as "errtime|errmsg", in record order.
std::vector<std::string> entries(const std::shared_ptr<engine::Store>& store) {
    engine::OpenTable log(store, data::ZentuErr::kTable, engine::UseMode::ReadOnly);
    std::vector<std::string> rows;
    for (log.goTop(); !log.eof(); log.skip()) {
        rows.push_back(log.value(data::ZentuErr::errtime).text() + "|" +
                       log.value(data::ZentuErr::errmsg).text());
    }
    return rows;
}

TEST_F(ZentuErrLogTest, FirstWriterMakesTheTableAndLaterEntriesAppend) {
    ASSERT_FALSE(company->hasTable(data::ZentuErr::kTable));
    g->workAreas().select("tmporder");
    const int selected = g->workAreas().selectedArea();

    g->clock().set(engine::DateTime(engine::Date::fromYmd(2026, 3, 14), 9 * 3600 + 5 * 60 + 7));
    logZentuErr(*g, "Customer 000123 with SEEK problem, found with LOCATE.");
    g->clock().set(engine::DateTime(engine::Date::fromYmd(2026, 3, 14), 17 * 3600));
    logZentuErr(*g, "Order 004711items with SEEK problem, found with LOCATE.");

    const std::vector<std::string> expected = {
        "2026-03-14T09:05:07 |Customer 000123 with SEEK problem, found with LOCATE.",
        "2026-03-14T17:00:00 |Order 004711items with SEEK problem, found with LOCATE.",
    };
    EXPECT_EQ(entries(company), expected);
    EXPECT_EQ(g->workAreas().selectedArea(), selected);
    EXPECT_EQ(g->workAreas().find("zentuerr"), nullptr);
}

} // namespace
} // namespace zentu::orders::test
