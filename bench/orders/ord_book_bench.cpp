// Booking and then releasing a whole rental order of 500 lines over 3 days with OrdBook (ADD,
// then REMOVE), each line a different item: with the bookings in the data folder, and with the
// inventory folder apart and the company-wide bookings of multi-site operation in a shared
// folder (every step then writes four database files, committed as one).
#include "../availability/bench_location.h"
#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "orders/ord_book.h"
#include "platform/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace zentu;
using availability::bench::itemNumber;
using engine::Buffering;
using engine::UseMode;
using engine::Value;

// Used both for the items put in stock and for the order's lines, so line n always has its item n
// to book.
constexpr int kLines = 500;

// Builds a complete folder of tables with one rental order in its constructor, lets book() run on
// that order, and removes the folder at the end. Only the choice of foldersApart changes the
// layout.
struct Workstation {
    explicit Workstation(bool foldersApart) : m_root(availability::bench::freshFolder("book")) {
        for (const char* folder : {"inventory", "shared"}) {
            std::filesystem::create_directories(m_root / folder);
        }
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        // Decides where the inventory and availability tables are made, since the inventory store
        // is opened below from this very setting. When the folders are not apart, it names the
        // same folder as the company data.
        g->IDataDir = foldersApart ? "inventory\\" : "data\\";
        g->shareddir = "shared\\";
        g->gvMultiSite = foldersApart;
        g->gvStoreCd = "NORTH";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS1";
        auto company = engine::Store::open(m_root / "data");
        auto temp = engine::Store::open(m_root / "data" / "temp");
        auto inventory = engine::Store::open(g->paths().resolve(g->IDataDir));
        company->createTable(data::CoCtrl::definition());
        for (const engine::TableDef& def :
             {data::Invt::definition(), data::Avail::definition(), data::AvailDtl::definition()}) {
            inventory->createTable(def);
        }
        addItems(inventory, data::Invt::kTable);
        if (foldersApart) {
            auto shared = engine::Store::open(m_root / "shared");
            availability::makeCompanyWideTables(*shared);
            addItems(shared, data::CmInvt::kTable);
        }
        temp->createTable(data::TmpOrder::definition());
        temp->createTable(data::TmpItems::definition());
        auto& areas = g->workAreas();
        // The store code matches gvStoreCd above.
        areas.use(company, data::CoCtrl::kTable, UseMode::Shared, Buffering::None, "co_ctrl")
            .append({{std::string(data::CoCtrl::storecd), Value("NORTH")}});
        auto& lines = areas.use(temp, data::TmpItems::kTable, UseMode::Exclusive);
        {
            // Groups the 500 lines into one commit; update() runs before it, so its writes are
            // included.
            engine::StoreTransaction writes(*temp);
            for (int n = 1; n <= kLines; ++n) {
                lines.appendBlank();
                // Each line asks for 2 of an item that addItems() stocks at 100, so the order is
                // far below what is on hand.
                lines.replace({{data::OrdItem::linenumbr, n},
                               {data::OrdItem::partnumbr, itemNumber(n)},
                               {data::OrdItem::salescat, "RENT"},
                               {data::OrdItem::orderqnty, 2.0},
                               {data::OrdItem::price1, 4.5}});
            }
            lines.update();
            writes.commit();
        }
        // Going out on 1 June and coming back two days later, on 3 June, makes three days with
        // both ends counted.
        const engine::Date out = engine::Date::fromYmd(2027, 6, 1);
        auto& header = areas.use(temp, data::TmpOrder::kTable, UseMode::Exclusive);
        header.appendBlank();
        // This number has to stay the same as the one book() passes to OrdBook.
        header.replace({{data::Order::ordernumbr, "0000301"},
                        {data::Order::toshipdt, out},
                        {data::Order::instoredt, out.addDays(2)}});
        header.update();
    }
    // The globals own the work areas with the open tables, so they are let go before the folder is
    // deleted. Left to the normal destruction of members, that would happen only after this body
    // had run.
    ~Workstation() {
        g.reset();
        std::filesystem::remove_all(m_root);
    }

    void book(std::string_view op) { orders::OrdBook(*g, {}, "0000301", op); }

    // Fills the inventory table and, with the folders apart, the company-wide one too. It uses the
    // field names of the inventory table for both, so the two must go on sharing these names.
    static void addItems(const std::shared_ptr<engine::Store>& store, std::string_view table) {
        engine::OpenTable items(store, table);
        engine::StoreTransaction writes(*store);
        for (int n = 1; n <= kLines; ++n) {
            items.append({{std::string(data::Invt::part_numbr), itemNumber(n)},
                          {std::string(data::Invt::salescat), "RENT"},
                          {std::string(data::Invt::on_hand), 100.0}});
        }
        writes.commit();
    }

    std::filesystem::path m_root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
};

// The tables are built once, before timing starts. Each pass times the pair together: REMOVE takes
// back what ADD booked, so bookings do not pile up from pass to pass and the order of the two
// calls matters.
void BM_BookAndRelease500LineRentalOrder(benchmark::State& state) {
    Workstation ws(state.range(0) != 0);
    for (auto _ : state) {
        ws.book("ADD");
        ws.book("REMOVE");
    }
}
// Argument: 1 with the inventory folder apart and the company-wide bookings in a shared folder.
BENCHMARK(BM_BookAndRelease500LineRentalOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
