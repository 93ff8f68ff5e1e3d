/*
 * The same report is run twice, over records in memory and over tables in a store, and the pages
 * must come out equal. The fixture fills the store with the sample orders in reverse, so the
 * tables must be read through their tags to match. The test takes the in-memory pages as the
 * expected result, then swaps both sources and keeps the layout and values unchanged.
 */
#include "report_fixture.h"

#include "report/layout.h"
#include "report/report_run.h"

#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentu::report {
namespace {

// The same orders and customers as the in-memory samples, kept in a store and written in
// another order than the tags give.
class OpenTableSourceTest : public ::testing::Test {
protected:
    // The store is opened in the folder's path, so m_folder has to be declared before m_store:
    // members are initialised in the order of their declaration.
    OpenTableSourceTest() : m_store(engine::Store::open(m_folder.path())) {
        // The tag sorts by account and then by order number, which keeps the orders of one
        // customer together for the report.
        m_store->createTable({"Order",
                              {engine::charField("acctnum", 6), engine::charField("ordernumbr", 7),
                               engine::dateField("ordered"), engine::numField("ordtot", 10, 2)},
                              {{"acctord", "acctnum + ordernumbr", "", false, false}}});
        m_store->createTable({"AcctInfo",
                              {engine::charField("acctnum", 6), engine::charField("custname", 30)},
                              {{"acctnum", "acctnum", "", false, false}}});
        engine::OpenTable orders(m_store, "Order");
        std::vector<testing::OrderRow> rows = testing::sampleOrders();
        // Record order is now the opposite of the samples' order, so a run that ignored the tag
        // would give different pages.
        std::reverse(rows.begin(), rows.end());
        for (const testing::OrderRow& r : rows) {
            orders.appendBlank();
            orders.replace({{"acctnum", r.acctnum},
                            {"ordernumbr", r.ordernumbr},
                            {"ordered", r.ordered},
                            {"ordtot", r.ordtot}});
        }
        engine::OpenTable customers(m_store, "AcctInfo");
        for (const char* name : {"Avery Events", "Baker Hall"}) {
            customers.appendBlank();
            // The first letter of the name picks the account: Avery Events gets 000101 and Baker
            // Hall 000205.
            customers.replace(
                {{"acctnum", name[0] == 'A' ? "000101" : "000205"}, {"custname", name}});
        }
    }

    zentu::testing::TempFolder m_folder;
    std::shared_ptr<engine::Store> m_store;
};

TEST_F(OpenTableSourceTest, RunsOverTheTableInItsTagWithRelatedTableSought) {
    const Layout layout = Layout::load(testing::kFixtures / "OrdersByCustomer.zrl");
    RunOptions options;
    options.values = {{"gvRptMsg1", "March 2026"}};

    auto memoryOrders = testing::orderSource(testing::sampleOrders());
    auto memoryCustomers = testing::customerSource();
    // The relation looks up the customer by the order's acctnum. Its name must be the one that the
    // layout uses for the related table.
    options.relations = {{"customer", memoryCustomers.get(), "acctnum"}};
    const std::vector<std::string> expected =
        testing::pageTexts(runLayout(layout, *memoryOrders, options));

    engine::OpenTable orders(m_store, "Order");
    orders.setOrder("acctord");
    engine::OpenTable customers(m_store, "AcctInfo");
    // The customer table is put in its acctnum tag, as the relation seeks by that key.
    customers.setOrder("acctnum");
    OpenTableSource orderSource(orders);
    OpenTableSource customerSource(customers);
    // Replaces the in-memory relation; the options are otherwise those of the first run.
    options.relations = {{"customer", &customerSource, "acctnum"}};
    EXPECT_EQ(testing::pageTexts(runLayout(layout, orderSource, options)), expected);
    // The run moves the table itself and leaves it past its last record.
    EXPECT_TRUE(orders.eof());
}

} // namespace
} // namespace zentu::report
