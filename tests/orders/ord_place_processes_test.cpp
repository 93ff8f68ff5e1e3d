// Placing from several workstations at once, each a process of its own on one company folder:
// new orders get consecutive numbers, two saves of one order never mix, a workstation killed
// in the middle of a save leaves the saved order as it was, sale lines changed at once on two
// workstations lose no change of the item's committed stock, and a change of it that meets
// another workstation's lock is made again whole when the user retries.
#include "orders/ord_place.h"

#include "availability/recommit.h"
#include "orders/itm_chng.h"
#include "orders/line_booking.h"
#include "shell/error_handler.h"

#include "../engine/child_process.h"
#include "../platform/temp_folder.h"
#include "order_tables.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Buffering;
using engine::UseMode;
using engine::Value;
using engine::testing::ChildProcess;
using engine::testing::ParentChannel;

const engine::Date kOut = engine::Date::fromYmd(2027, 6, 1);

// One workstation of the company: the shared tables opened as start-up opens them, and its own
// working order in its own temp folder.
struct Workstation {
    Workstation(const std::filesystem::path& root, int number) {
        const std::string temp = "temp" + std::to_string(number);
        std::filesystem::create_directories(root / temp);
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = temp + "\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS" + std::to_string(number);
        g->gvUser = "USER" + std::to_string(number);
        company = engine::Store::open(g->paths().resolve(g->datadir));
        working = engine::Store::open(g->paths().resolve(g->tempdir), true);
        auto& areas = g->workAreas();
        areas.use(company, d::CoCtrl::kTable, UseMode::Shared, Buffering::None, "co_ctrl");
        for (std::string_view table : {d::AcctInfo::kTable, d::ShipTo::kTable, d::IvcMas::kTable,
                                       d::Order::kTable, d::OrdItem::kTable, d::ChngLog::kTable}) {
            areas.use(company, table, UseMode::Shared, Buffering::Row);
        }
        table("acctinfo").setOrder("cbacctnum");
        table("acctinfo").seek(Value("000101"));
        working->createTable(d::TmpOrder::definition());
        working->createTable(d::TmpItems::definition());
        working->createTable(d::TmpShip::definition());
        areas.use(working, d::TmpShip::kTable, UseMode::Exclusive).appendBlank();
        auto& lines = areas.use(working, d::TmpItems::kTable, UseMode::Exclusive);
        {
            engine::StoreTransaction writes(*working);
            for (int n = 1; n <= d::TmpItems::kLines; ++n) {
                lines.appendBlank();
                lines.replace(d::OrdItem::linenumbr, n);
            }
            lines.update();
            writes.commit();
        }
        areas.use(working, d::TmpOrder::kTable, UseMode::Exclusive).appendBlank();
    }
    ~Workstation() {
        g.reset();
        company.reset();
        working.reset();
    }
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }

    // A new order of `lines` plate lines, each of `qty`.
    void newOrder(int lines, double qty) {
        auto& header = table("tmporder");
        header.go(1);
        header.blankRecord();
        header.replace({{d::Order::toshipdt, Value(kOut)}, {d::Order::instoredt, Value(kOut)}});
        header.update();
        auto& items = table("tmpitems");
        for (int n = 1; n <= d::TmpItems::kLines; ++n) {
            items.go(n);
            items.blankRecord();
            items.replace({{d::OrdItem::linenumbr, Value(n)},
                           {d::OrdItem::partnumbr, Value(n <= lines ? "PLATE" : "")},
                           {d::OrdItem::salescat, Value(n <= lines ? "SALE" : "")},
                           {d::OrdItem::orderqnty, Value(n <= lines ? qty : 0.0)}});
            items.update();
        }
        g->nochanges = false;
    }

    // The saved order into the working order, as loading leaves it: lines with their saved and
    // booked sides equal to what they hold.
    void load(const std::string& number) {
        auto& saved = table("order");
        saved.setOrder("ordernumbr");
        ASSERT_TRUE(saved.seek(Value(number)));
        auto& header = table("tmporder");
        header.go(1);
        header.gather(saved.scatter());
        header.update();
        auto& savedLines = table("orditem");
        savedLines.setOrder("ordln");
        auto& items = table("tmpitems");
        for (savedLines.seek(Value(number));
             !savedLines.eof() && engine::trim(savedLines.text(d::OrdItem::ordernumbr)) == number;
             savedLines.skip()) {
            items.go(savedLines.integer(d::OrdItem::linenumbr));
            items.gather(savedLines.scatter());
            items.replace({{d::OrdItem::origpartno, savedLines.value(d::OrdItem::partnumbr)},
                           {d::OrdItem::origoq, savedLines.value(d::OrdItem::orderqnty)}});
            items.update();
        }
        g->nochanges = true;
    }

    void setQuantities(int lines, double qty) {
        auto& items = table("tmpitems");
        for (int n = 1; n <= lines; ++n) {
            items.go(n);
            items.replace(d::OrdItem::orderqnty, Value(qty));
            items.update();
        }
        g->nochanges = false;
    }

    bool place() { return OrdPlace(*g, {}); }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> company;
    std::shared_ptr<engine::Store> working;
};

class PlacingProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.make("data");
        auto store = engine::Store::open(m_root.path() / "data", true);
        test::makePlacingTables(store);
        // Every store is closed again before a child is forked.
    }

    // One line per saved line of the order: line and quantity.
    std::string savedLines(Workstation& ws, const std::string& number) {
        auto& saved = ws.table("orditem");
        saved.setOrder("ordln");
        std::map<double, int> quantities; // quantity -> lines holding it
        for (saved.seek(Value(number));
             !saved.eof() && engine::trim(saved.text(d::OrdItem::ordernumbr)) == number;
             saved.skip()) {
            ++quantities[saved.number(d::OrdItem::orderqnty)];
        }
        std::string out;
        for (const auto& [qty, lines] : quantities) {
            out += std::to_string(lines) + " x" + std::to_string(static_cast<int>(qty)) + " ";
        }
        return out;
    }

    // Lets the children, each ready ('R'), go at once ('G'), and waits for each to end well.
    static void runAtOnce(const std::vector<std::unique_ptr<ChildProcess>>& children) {
        for (const auto& child : children) {
            ASSERT_EQ(child->receive(), 'R');
        }
        for (const auto& child : children) {
            child->send('G');
        }
        for (const auto& child : children) {
            EXPECT_EQ(child->wait(std::chrono::seconds(60)), 0);
        }
    }

    // The inventory with one sale item, PLATE, holding `more`.
    void addPlates(engine::RecordValues more) {
        auto store = engine::Store::open(m_root.path() / "data");
        store->createTable(d::Invt::definition());
        more.insert(more.begin(), {{std::string(d::Invt::part_numbr), Value("PLATE")},
                                   {std::string(d::Invt::salescat), Value("SALE")}});
        engine::OpenTable(store, d::Invt::kTable).append(more);
    }

    zentu::testing::TempFolder m_root;
};

TEST_F(PlacingProcesses, NewOrdersPlacedAtOnceGetConsecutiveNumbersAndTheirOwnLines) {
    constexpr int kProcesses = 4;
    constexpr int kOrders = 6;
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int p = 1; p <= kProcesses; ++p) {
        children.push_back(std::make_unique<ChildProcess>([this, p](ParentChannel& parent) {
            Workstation ws(m_root.path(), p);
            parent.send('R');
            parent.receive();
            for (int n = 1; n <= kOrders; ++n) {
                const int tag = p * 100 + n; // each order's lines carry a quantity of its own
                ws.newOrder(3, tag);
                if (!ws.place()) {
                    ::_exit(4);
                }
                std::ofstream(m_root.path() / ("placed" + std::to_string(tag)))
                    << engine::trim(ws.table("tmporder").text(d::Order::ordernumbr));
            }
        }));
    }
    runAtOnce(children);

    Workstation ws(m_root.path(), 9);
    std::set<std::string> numbers;
    for (int p = 1; p <= kProcesses; ++p) {
        for (int n = 1; n <= kOrders; ++n) {
            const int tag = p * 100 + n;
            std::ifstream in(m_root.path() / ("placed" + std::to_string(tag)));
            std::string number;
            in >> number;
            numbers.insert(number);
            EXPECT_EQ(savedLines(ws, number), "3 x" + std::to_string(tag) + " ") << number;
        }
    }
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kProcesses * kOrders));
    EXPECT_EQ(*numbers.begin() + ".." + *numbers.rbegin(), "0000001..0000024");
    EXPECT_EQ(ws.table("chnglog").recordCount(), kProcesses * kOrders);
}

TEST_F(PlacingProcesses, TwoSavesOfOneOrderNeverMix) {
    {
        Workstation first(m_root.path(), 1);
        first.newOrder(40, 1);
        ASSERT_TRUE(first.place()) << first.dialogs.transcript();
    }
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int p = 2; p <= 3; ++p) {
        children.push_back(std::make_unique<ChildProcess>([this, p](ParentChannel& parent) {
            Workstation ws(m_root.path(), p);
            ws.load("0000001");
            ws.setQuantities(40, p);
            parent.send('L');
            parent.receive();
            parent.send(ws.place());
        }));
    }
    for (auto& child : children) {
        ASSERT_EQ(child->receive(), 'L');
    }
    for (auto& child : children) {
        child->send('G');
    }
    std::string results;
    for (auto& child : children) {
        results += child->receive();
        EXPECT_EQ(child->wait(), 0);
    }
    ASSERT_TRUE(results == "10" || results == "01") << results;
    const int winner = results == "10" ? 2 : 3;

    // The winner's save is whole; the other workstation was told and wrote nothing.
    Workstation ws(m_root.path(), 9);
    EXPECT_EQ(savedLines(ws, "0000001"), "40 x" + std::to_string(winner) + " ");
    EXPECT_EQ(ws.table("chnglog").recordCount(), 2);
    auto& saved = ws.table("order");
    saved.setOrder("ordernumbr");
    ASSERT_TRUE(saved.seek(Value("0000001")));
    EXPECT_EQ(std::string(engine::trim(saved.text(d::Order::placer1))),
              "USER" + std::to_string(winner));
}

TEST_F(PlacingProcesses, AWorkstationKilledInTheMiddleOfASaveLeavesTheOrderAsItWas) {
    {
        Workstation first(m_root.path(), 1);
        first.newOrder(300, 1);
        ASSERT_TRUE(first.place()) << first.dialogs.transcript();
    }
    ChildProcess child([this](ParentChannel& parent) {
        Workstation ws(m_root.path(), 2);
        ws.load("0000001");
        ws.setQuantities(300, 5);
        // The program ends like a power cut when half the lines are written.
        ws.company->atNthWrite(150, [] { ::raise(SIGKILL); });
        parent.send('S');
        ws.place();
        parent.send('F'); // never reached
    });
    ASSERT_EQ(child.receive(), 'S');
    EXPECT_EQ(child.wait(), -1);

    Workstation ws(m_root.path(), 9);
    EXPECT_EQ(savedLines(ws, "0000001"), "300 x1 ");
    EXPECT_EQ(ws.table("chnglog").recordCount(), 1);
    // Nothing stays locked: the order can be saved again at once.
    ws.load("0000001");
    ws.setQuantities(300, 7);
    ASSERT_TRUE(ws.place());
    EXPECT_EQ(savedLines(ws, "0000001"), "300 x7 ");
}

TEST_F(PlacingProcesses, SaleLinesChangedOnTwoWorkstationsAtOnceLoseNoCommittedStock) {
    constexpr int kChanges = 300; // each a release of the line's quantity and a new booking
    addPlates({{std::string(d::Invt::on_hand), Value(100000.0)}});
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int p = 1; p <= 2; ++p) {
        children.push_back(std::make_unique<ChildProcess>([this, p](ParentChannel& parent) {
            Workstation ws(m_root.path(), p);
            ws.newOrder(0, 0);
            auto& line = ws.table("tmpitems");
            std::mt19937 random(static_cast<unsigned>(p));
            parent.send('R');
            parent.receive();
            for (int n = 1; n <= kChanges; ++n) {
                line.go(1);
                line.replace({{d::OrdItem::partnumbr, Value("PLATE")},
                              {d::OrdItem::orderqnty, Value(1.0 + random() % 9)}});
                line.update();
                ItmChng(*ws.g, {});
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
            }
            if (!ws.place()) {
                ::_exit(4);
            }
        }));
    }
    runAtOnce(children);

    // What the two saved orders' lines hold, against what the changes left committed.
    Workstation ws(m_root.path(), 9);
    double held = 0;
    auto& saved = ws.table("orditem");
    for (saved.goTop(); !saved.eof(); saved.skip()) {
        held += saved.number(d::OrdItem::orderqnty);
    }
    const auto committed = [&] {
        engine::OpenTable items(ws.company, d::Invt::kTable);
        return items.number(d::Invt::committed);
    };
    const double changed = committed();
    ASSERT_TRUE(availability::ReCommit(*ws.g)) << ws.dialogs.transcript();
    EXPECT_EQ(changed, held);
    EXPECT_EQ(changed, committed());
}

TEST_F(PlacingProcesses, ACommittedChangeThatMeetsALockIsMadeAgainWholeOnRetry) {
    addPlates({{std::string(d::Invt::committed), Value(10.0)}});
    // The other workstation holds the item's record, and on 'a' adds 5 to it and lets it go.
    ChildProcess other([this](ParentChannel& parent) {
        Workstation ws(m_root.path(), 2);
        engine::OpenTable items(ws.company, d::Invt::kTable);
        if (!items.lock()) {
            ::_exit(4);
        }
        parent.send('L');
        parent.receive();
        items.add(d::Invt::committed, 5);
        items.unlockAll();
        parent.send('U');
        parent.receive();
    });
    ASSERT_EQ(other.receive(), 'L');

    Workstation ws(m_root.path(), 1);
    auto& invt = lines::inventory(*ws.g);
    ASSERT_TRUE(lines::findItem(invt, "PLATE"));
    std::string asked;
    ws.g->errorHandler = [&](shell::Globals&, const shell::Failure& failure) {
        asked += std::to_string(failure.number) + " " + failure.message + "; ";
        other.send('a');
        EXPECT_EQ(other.receive(), 'U');
        return shell::FailureOutcome::Retry;
    };
    lines::addCommitted(*ws.g, invt, 2);

    EXPECT_EQ(asked, "109 Record is in use by another; ");
    engine::OpenTable items(ws.company, d::Invt::kTable);
    EXPECT_EQ(items.number(d::Invt::committed), 17);
    other.send('x');
    EXPECT_EQ(other.wait(), 0);
}

} // namespace
} // namespace zentu::orders
