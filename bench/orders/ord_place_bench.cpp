// Placing a rental order of 500 lines: a later save with changes (every line and the header
// written, one change-log row), and a first save (the number claimed and the order's 1,500
// unsaved booking rows renamed as well), with the booking rows in the data folder and with them
// in an inventory folder apart (the save then writes three database files, committed as one).
#include "data/availability.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
#include "orders/ord_place.h"
#include "platform/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace zentu;
using engine::Buffering;
using engine::UseMode;
using engine::Value;

// Builds a throwaway data tree on disk holding one working order, then times the order save
// against it. The constructor of Workstation makes the stores and tables, opens them in the work
// areas of one Globals and fills them; place() and unsave() then act on those same open tables.
// One benchmark saves once before its loop so that the timed saves are later ones, while the other
// calls unsave() with the clock stopped so that each timed save starts from a new order.
constexpr int kLines = 500;
// Each line is out on 1, 2 and 3 June 2027, so 500 lines give 500 x 3 = 1,500 booking rows. The
// header's in date is written as out.addDays(2) and has to change along with this.
constexpr int kDays = 3;

class Workstation {
public:
    explicit Workstation(bool inventoryApart = false)
        : m_root(std::filesystem::temp_directory_path() /
                 ("zentu-place-bench-" + std::to_string(getpid()))) {
        namespace fs = std::filesystem;
        // The root is named by the process id, so leftovers of an earlier process with the same id
        // are cleared here; for the same reason two workstations must not be alive at once in one
        // process.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data" / "temp");
        fs::create_directories(m_root / "inventory");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS1";
        g->gvUser = "PAT";
        g->IDataDir = inventoryApart ? "inventory\\" : "data\\";
        temp = engine::Store::open(m_root / "data" / "temp");
        company = engine::Store::open(m_root / "data");
        // IDataDir is text with a trailing backslash, so the path resolver turns it into the
        // folder to open.
        inventory = engine::Store::open(g->paths().resolve(g->IDataDir));
        for (const engine::TableDef& def :
             {data::CoCtrl::definition(), data::AcctInfo::definition(), data::ShipTo::definition(),
              data::IvcMas::definition(), data::Order::definition(), data::OrdItem::definition(),
              data::ChngLog::definition()}) {
            company->createTable(def);
        }
        inventory->createTable(data::AvailDtl::definition());
        temp->createTable(data::TmpOrder::definition());
        temp->createTable(data::TmpItems::definition());
        temp->createTable(data::TmpShip::definition());
        auto& areas = g->workAreas();
        areas.use(company, data::CoCtrl::kTable, UseMode::Shared, Buffering::None, "co_ctrl")
            .appendBlank();
        for (std::string_view table :
             {data::AcctInfo::kTable, data::ShipTo::kTable, data::IvcMas::kTable,
              data::Order::kTable, data::OrdItem::kTable, data::ChngLog::kTable}) {
            areas.use(company, table, UseMode::Shared, Buffering::Row);
        }
        areas.use(inventory, data::AvailDtl::kTable, UseMode::Shared, Buffering::Row);
        areas.find("acctinfo")->append({{std::string(data::AcctInfo::acctnum), Value("000101")}});
        areas.use(temp, data::TmpShip::kTable, UseMode::Exclusive).appendBlank();
        auto& lines = areas.use(temp, data::TmpItems::kTable, UseMode::Exclusive);
        const engine::Date out = engine::Date::fromYmd(2027, 6, 1);
        {
            // One transaction covers all 500 lines, and update() comes before commit() so that the
            // last line's values are in it.
            engine::StoreTransaction writes(*temp);
            for (int n = 1; n <= kLines; ++n) {
                lines.appendBlank();
                lines.replace({{data::OrdItem::linenumbr, n},
                               {data::OrdItem::partnumbr, "ITEM" + std::to_string(n)},
                               {data::OrdItem::salescat, "RENT"},
                               {data::OrdItem::orderqnty, 2.0},
                               {data::OrdItem::price1, 4.5},
                               {data::OrdItem::outdt, engine::DateTime(out, 0)},
                               {data::OrdItem::indt, engine::DateTime(out.addDays(kDays - 1), 0)}});
            }
            lines.update();
            writes.commit();
        }
        auto& header = areas.use(temp, data::TmpOrder::kTable, UseMode::Exclusive);
        header.appendBlank();
        header.replace({{data::Order::toshipdt, out}, {data::Order::instoredt, out.addDays(2)}});
        header.update();
        auto& bookings = *areas.find("availdtl");
        engine::StoreTransaction writes(*inventory);
        for (int n = 1; n <= kLines; ++n) {
            for (int day = 0; day < kDays; ++day) {
                // The rows carry the workstation's id, the same WS1 as gvWsId, and no order
                // number, as bookings stand before their order is saved. The 2 units match each
                // line's quantity.
                bookings.append(
                    {{std::string(data::AvailDtl::partnumbr), "ITEM" + std::to_string(n)},
                     {std::string(data::AvailDtl::date), out.addDays(day)},
                     {std::string(data::AvailDtl::wsid), "WS1"},
                     {std::string(data::AvailDtl::orderqty), 2.0}});
            }
        }
        bookings.unlock();
        writes.commit();
    }
    // The Globals go first because their work areas use the stores, and the folder goes last, once
    // the stores have been let go.
    ~Workstation() {
        g.reset();
        temp.reset();
        company.reset();
        inventory.reset();
        std::filesystem::remove_all(m_root);
    }

    // Returns whether the save went through. The flag is cleared each time so that a value left by
    // the previous save does not reach this one, and the transcript is emptied so that it does not
    // grow over the iterations.
    bool place() {
        g->nochanges = false;
        dialogs.clearTranscript();
        return orders::OrdPlace(*g, {});
    }

    // The working order back to a new order, and its bookings back to unsaved.
    void unsave() {
        auto& header = *g->workAreas().find("tmporder");
        header.go(1);
        header.replace(data::Order::ordernumbr, Value(""));
        header.update();
        auto& bookings = *g->workAreas().find("availdtl");
        engine::StoreTransaction writes(*inventory);
        // No filter is needed, since the table holds only this order's bookings.
        for (bookings.goTop(); !bookings.eof(); bookings.skip()) {
            bookings.replace(data::AvailDtl::ordernumbr, Value(""));
        }
        bookings.update();
        bookings.unlock();
        writes.commit();
    }

    std::filesystem::path m_root;
    // Declared before g, which is built on it, so that it is made earlier and destroyed later.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> temp;
    std::shared_ptr<engine::Store> company;
    std::shared_ptr<engine::Store> inventory; // the data folder's store unless apart
};

void BM_PlaceChanged500LineRentalOrder(benchmark::State& state) {
    Workstation ws;
    if (!ws.place()) {
        state.SkipWithError("the first save was refused");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ws.place());
    }
}
BENCHMARK(BM_PlaceChanged500LineRentalOrder)->Unit(benchmark::kMillisecond);

void BM_FirstSaveOf500LineRentalOrder(benchmark::State& state) {
    Workstation ws(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        // On the first pass the order is still new and its bookings unsaved; on later passes this
        // undoes the save just timed, outside the measured time.
        ws.unsave();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ws.place());
    }
}
// Argument: 1 with the inventory folder apart from the data folder.
BENCHMARK(BM_FirstSaveOf500LineRentalOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
