// Two workstations on one inventory folder: one records additions while the other records
// reductions and books and releases the item around each. No movement is lost, doubled or out
// of step with the one before it.
#include "invt_fixture.h"

#include "../engine/child_process.h"

#include "availability/set_avail.h"
#include "data/availability.h"
#include "records/stock_entries.h"

#include <map>

namespace zentu::records::test {
namespace {

namespace T = d::InvtTrac;
using engine::Date;
using engine::Value;

// Both sides record this many entries of one unit each, so the additions and reductions cancel out
// and on hand must end at its starting figure.
constexpr int kEntries = 50;

// A workstation with the journal and the availability tables open as start-up opens them.
void openStockTables(Workstation& ws) {
    auto& areas = ws.g->workAreas();
    // Row buffering with a shared open lets both workstations keep this table open together. The
    // item order set here is also the one the final check walks.
    areas.use(ws.data, T::kTable, engine::UseMode::Shared, engine::Buffering::Row)
        .setOrder("itemnumtm");
    areas.use(ws.data, d::Avail::kTable, engine::UseMode::Shared, engine::Buffering::Row)
        .setOrder("dtpart");
    areas.use(ws.data, d::AvailDtl::kTable, engine::UseMode::Shared, engine::Buffering::Row)
        .setOrder("dtpartord");
    ws.g->gvWsDate = Date::fromYmd(2027, 3, 10);
}

// Puts the shared item table on TENT before recording, then passes an entry of one unit. The
// quantity is positive for both kinds; the kind alone tells an addition from a reduction.
void recordOne(Workstation& ws, StockEntryKind kind) {
    engine::OpenTable& items = ws.table(d::Invt::kTable);
    items.setOrder("itemnum");
    items.seek(Value("TENT"), engine::SeekMode::Exact);
    StockEntry entry;
    entry.kind = kind;
    entry.item = "TENT";
    entry.quantity = 1;
    entry.date = Date::fromYmd(2027, 3, 10);
    entry.acctName = kind == StockEntryKind::Addition ? "Ace" : "Harbor";
    recordStockEntry(*ws.g, entry, {});
}

TEST(StockTwoProcesses, AdditionsAgainstReductionsThatBookAndRelease) {
    zentu::testing::TempFolder root;
    const std::filesystem::path folder = root.path();
    // The child is started before this process has made the folder's tables, so its body must
    // touch nothing until 'g' arrives. Any other byte ends it with no entries made, and the wait
    // for 'd' then fails.
    engine::testing::ChildProcess other([folder](engine::testing::ParentChannel& parent) {
        if (parent.receive() != 'g')
            return;
        Workstation ws(folder);
        ws.g->gvWsId = "WS2";
        openStockTables(ws);
        for (int i = 0; i < kEntries; ++i)
            recordOne(ws, StockEntryKind::Addition);
        parent.send('d');
    });

    makeInventoryInstallation(folder);
    {
        // The inner block ends this store handle and the item table before the workstation below
        // opens the same folder.
        auto data = engine::Store::open(folder / "data");
        data->createTable(d::InvtTrac::definition());
        data->createTable(d::Avail::definition());
        data->createTable(d::AvailDtl::definition());
        engine::OpenTable items(data, d::Invt::kTable);
        // Committed starts below the 50 reductions to come, so the later check for 0 also covers
        // the floor: 20 - 50 would be -30.
        items.append({{std::string(d::Invt::part_numbr), Value("TENT")},
                      {std::string(d::Invt::on_hand), Value(100)},
                      {std::string(d::Invt::committed), Value(20)}});
    }
    Workstation ws(folder);
    openStockTables(ws);
    // Sent only once this side's tables are open, so that the two loops run against each other and
    // not one after the other.
    other.send('g');
    for (int i = 0; i < kEntries; ++i) {
        availability::ReservationMove book;
        book.item = "TENT";
        // The numbers run from 0000110 to 0000119 and then repeat. As 10 is a multiple of 5, an
        // order gets the same dates each time: 0000113 goes out on 4 April and comes back on 6
        // April.
        book.order = "00001" + std::to_string(10 + i % 10);
        book.newOut = Value(Date::fromYmd(2027, 4, 1 + i % 5));
        book.newIn = Value(Date::fromYmd(2027, 4, 3 + i % 5));
        book.newQty = 2;
        availability::SetAvail(*ws.g, book);
        recordOne(ws, StockEntryKind::Reduction);
        // Even passes always meet the orders ending in 0, 2, 4, 6 or 8, so those are released each
        // time. The odd ones stay booked, which leaves rows for the availability check at the end.
        if (i % 2 == 0) {
            // A release is the booking turned round: what was new becomes old, and the new side
            // has empty dates and quantity 0.
            availability::ReservationMove release = book;
            release.oldOut = book.newOut;
            release.oldIn = book.newIn;
            release.oldQty = book.newQty;
            release.newOut = Value();
            release.newIn = Value();
            release.newQty = 0;
            availability::SetAvail(*ws.g, release);
        }
    }
    // The checks below mean nothing while the other side is still writing, so a missing 'd' ends
    // the test here.
    ASSERT_EQ(other.receive(std::chrono::seconds(120)), 'd');
    EXPECT_EQ(other.wait(), 0);

    // The item: on hand as summed, committed down to 0 and not below.
    engine::OpenTable items(ws.data, d::Invt::kTable);
    // 100 + 50 - 50; one lost or doubled movement would show as 99 or 101.
    EXPECT_EQ(items.number(d::Invt::on_hand), 100);
    EXPECT_EQ(items.number(d::Invt::committed), 0);

    // The journal: every entry there, each starting from the row before it.
    engine::OpenTable rows(ws.data, T::kTable);
    rows.setOrder("itemnumtm");
    std::map<std::string, int> kinds;
    double before = 0;
    int n = 0;
    for (rows.goTop(); !rows.eof(); rows.skip(), ++n) {
        SCOPED_TRACE("row " + std::to_string(rows.recno()));
        const std::string kind(engine::trim(rows.text(T::vendorcust)));
        ++kinds[kind];
        // A row of kind "S" has its starting figure in another field, so the chain is followed
        // through that one.
        const double start = kind == "S" ? rows.number(T::trackstart) : rows.number(T::storestart);
        // The first row has no row before it to compare with.
        if (n > 0)
            EXPECT_EQ(start, before);
        before = rows.number(T::newbalance);
    }
    EXPECT_EQ(before, 100);
    EXPECT_EQ(kinds["V"], kEntries);
    EXPECT_EQ(kinds["C"], kEntries);
    EXPECT_LE(kinds["S"], 1) << "only the item's first entry syncs, from no row";

    // Availability: each day's ordered quantity is the sum of its detail rows.
    engine::OpenTable days(ws.data, d::Avail::kTable);
    engine::OpenTable detail(ws.data, d::AvailDtl::kTable);
    // Keyed by day number. A day row with no detail left reads as 0 from the map, so a fully
    // released day must show 0 ordered.
    std::map<std::int64_t, double> booked;
    for (detail.goTop(); !detail.eof(); detail.skip())
        booked[detail.date(d::AvailDtl::date).dayNumber()] += detail.number(d::AvailDtl::orderqty);
    int dayRows = 0;
    for (days.goTop(); !days.eof(); days.skip(), ++dayRows) {
        SCOPED_TRACE(days.date(d::Avail::date).ymd8());
        EXPECT_EQ(days.number(d::Avail::ordered), booked[days.date(d::Avail::date).dayNumber()]);
    }
    // Without this an empty table would pass the loop above unchecked.
    EXPECT_GT(dayRows, 0);
}

} // namespace
} // namespace zentu::records::test
