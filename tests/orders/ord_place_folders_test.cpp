// Placing when the order's files lie in several folders: the inventory folder apart from the data
// folder and, in multi-site operation, the company-wide bookings in the shared folder. A
// workstation killed at any write of the save, or at any file operation of its commit, leaves
// every folder's file as before the save or every one as after it.
#include "orders/ord_place.h"

#include "folders_fixture.h"
#include "order_tables.h"

#include "data/availability.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/store.h"
#include "engine/text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Buffering;
using engine::UseMode;
using engine::Value;
using test::kFolders;

const engine::Date kOut = engine::Date::fromYmd(2027, 6, 1);

// The workstation with a new order of one tent line, booked while it was entered (its day rows
// are unsaved, under no order number, in both booking files).
struct Workstation : test::FoldersWorkstation {
    explicit Workstation(const std::filesystem::path& root) : FoldersWorkstation(root) {
        auto& areas = g->workAreas();
        for (std::string_view table : {d::AcctInfo::kTable, d::ShipTo::kTable, d::IvcMas::kTable,
                                       d::Order::kTable, d::OrdItem::kTable, d::ChngLog::kTable}) {
            areas.use(stores[0], table, UseMode::Shared, Buffering::Row);
        }
        areas.use(stores[1], d::AvailDtl::kTable, UseMode::Shared, Buffering::Row);
        areas.use(stores[2], d::CmAvlDtl::kTable, UseMode::Shared, Buffering::Row);
        table("acctinfo").setOrder("cbacctnum");
        table("acctinfo").seek(Value("000101"));
        areas.use(stores[3], d::TmpShip::kTable, UseMode::Exclusive);
        areas.use(stores[3], d::TmpItems::kTable, UseMode::Exclusive);
        areas.use(stores[3], d::TmpOrder::kTable, UseMode::Exclusive);
        g->nochanges = false;
    }
};

class PlacingAcrossFolders : public test::FoldersFixture {
protected:
    void SetUp() override {
        for (const char* folder : kFolders) {
            m_root.make(folder);
        }
        {
            auto data = engine::Store::open(m_root.path() / "data");
            test::makePlacingTables(data);
            const auto unsaved = [](std::shared_ptr<engine::Store> store,
                                    const engine::TableDef& def) {
                store->createTable(def);
                engine::OpenTable(store, def.name)
                    .append({{std::string(d::AvailDtl::wsid), Value("WS1")},
                             {std::string(d::AvailDtl::storecd), Value("NORTH")},
                             {std::string(d::AvailDtl::partnumbr), Value("TENT")},
                             {std::string(d::AvailDtl::date), Value(kOut)},
                             {std::string(d::AvailDtl::orderqty), Value(2.0)}});
            };
            unsaved(engine::Store::open(m_root.path() / "inventory"), d::AvailDtl::definition());
            unsaved(engine::Store::open(m_root.path() / "shared"), d::CmAvlDtl::definition());
            auto temp = engine::Store::open(m_root.path() / "temp1");
            temp->createTable(d::TmpOrder::definition());
            temp->createTable(d::TmpItems::definition());
            temp->createTable(d::TmpShip::definition());
            engine::OpenTable(temp, d::TmpShip::kTable).appendBlank();
            engine::OpenTable header(temp, d::TmpOrder::kTable);
            header.append({{std::string(d::Order::toshipdt), Value(kOut)},
                           {std::string(d::Order::instoredt), Value(kOut)}});
            engine::OpenTable lines(temp, d::TmpItems::kTable);
            engine::StoreTransaction writes(*temp);
            for (int n = 1; n <= d::TmpItems::kLines; ++n) {
                lines.append({{std::string(d::OrdItem::linenumbr), Value(n)}});
                if (n == 1) {
                    lines.replace({{d::OrdItem::partnumbr, Value("TENT")},
                                   {d::OrdItem::salescat, Value("RENT")},
                                   {d::OrdItem::orderqnty, Value(2.0)}});
                }
            }
            lines.update();
            writes.commit();
        }
        // Every store is closed again before a child is forked.
        keepCopy();
    }

    // Every file the save writes, read by a program of its own: the placed orders (number and
    // status; the record a claimed number holds before its save has no status) and lines in the
    // data folder, the order numbers of the booking rows in the
    // inventory and shared folders, and the working order's number in the temp folder.
    std::string files() const {
        const auto number = [](const engine::OpenTable& t) {
            const std::string n(engine::trim(t.text(d::Order::ordernumbr)));
            return n.empty() ? std::string("-") : n;
        };
        const auto each = [&](const char* folder, std::string_view table,
                              const std::function<std::string(const engine::OpenTable&)>& show) {
            engine::OpenTable t(engine::Store::open(m_root.path() / folder), table);
            std::string out;
            for (t.goTop(); !t.eof(); t.skip()) {
                const std::string shown = show(t);
                out += shown.empty() ? "" : " " + shown;
            }
            return out;
        };
        return "order:" +
               each("data", d::Order::kTable,
                    [&](const engine::OpenTable& t) {
                        const std::string status(engine::trim(t.text(d::Order::status)));
                        return status.empty() ? status : number(t) + " " + status;
                    }) +
               " | lines:" + each("data", d::OrdItem::kTable, number) +
               " | inventory:" + each("inventory", d::AvailDtl::kTable, number) +
               " | shared:" + each("shared", d::CmAvlDtl::kTable, number) +
               " | working:" + each("temp1", d::TmpOrder::kTable, number);
    }

    // Places the order in a child that `arm` may make end part way. True when it was killed.
    bool killedWhilePlacing(const std::function<void(Workstation&)>& arm, int* left = nullptr) {
        return killedWhile(
            [&] {
                Workstation ws(m_root.path());
                arm(ws);
                return OrdPlace(*ws.g, {});
            },
            left);
    }
};

const char* const kBefore = "order: | lines: | inventory: - | shared: - | working: -";
const char* const kAfter =
    "order: 0000001 PLACED | lines: 0000001 | inventory: 0000001 | shared: 0000001 | "
    "working: 0000001";

TEST_F(PlacingAcrossFolders, KilledAtAnyWriteOfTheSaveLeavesEveryFolderAsBefore) {
    // Each file's first writes one by one, then a spread of the rest, until a save is let run.
    const char* const names[] = {"data", "inventory", "shared", "temp"};
    for (std::size_t store = 0; store < 4; ++store) {
        int n = 1;
        for (;; n += std::max(1, n / 6)) {
            SCOPED_TRACE(std::string(names[store]) + " write " + std::to_string(n));
            startAgain();
            const bool killed = killedWhilePlacing([&](Workstation& ws) {
                ws.stores[store]->atNthWrite(n, [] { ::raise(SIGKILL); });
            });
            if (!killed) {
                break;
            }
            EXPECT_EQ(kBefore, files());
            ASSERT_LT(n, 5000);
        }
        EXPECT_EQ(kAfter, files()) << names[store];
        EXPECT_GT(n, 1) << names[store] << " is written by the save";
    }
}

TEST_F(PlacingAcrossFolders, KilledAtAnyFileOperationOfTheSaveLeavesEveryFolderBeforeOrAfter) {
    int left = 0;
    constexpr int kUncounted = 1 << 30;
    ASSERT_FALSE(killedWhilePlacing(
        [&](Workstation&) { engine::testing::g_crashCountdown = kUncounted; }, &left));
    const int count = kUncounted - left;
    int after = 0;
    for (const int n : killPoints(count, 80)) {
        SCOPED_TRACE("file operation " + std::to_string(n) + " of " + std::to_string(count));
        startAgain();
        ASSERT_TRUE(
            killedWhilePlacing([&](Workstation&) { engine::testing::g_crashCountdown = n; }));
        const std::string seen = files();
        if (seen == kAfter) {
            ++after;
        } else {
            EXPECT_EQ(kBefore, seen);
        }
    }
    // The last operations come after the commit point: those runs show the whole save.
    EXPECT_GT(after, 0);
}

} // namespace
} // namespace zentu::orders
