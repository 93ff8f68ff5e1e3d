// Order placing writes a version snapshot through the registered printing procedures, and a
// snapshot that fails leaves the order saved.
#include "printing/printing_procedures.h"

#include "orders/line_booking_fixture.h"
#include "orders/ord_place.h"

#include "data/control.h"
#include "data/printing.h"
#include "shell/error_handler.h"

#include <gtest/gtest.h>

namespace zentu::printing {
namespace {

namespace d = zentu::data;
namespace fs = std::filesystem;
using engine::Value;

// Sets up what placing an order needs beyond booking its lines: the order, item and change log
// tables, a customer, and the printing procedures through which the snapshot is written. Tests
// enter lines, call OrdPlace and then look into the history folder.
class PlacingSnapshots : public orders::test::LineBookingFixture {
protected:
    void SetUp() override {
        LineBookingFixture::SetUp();
        company->createTable(d::Order::definition());
        company->createTable(d::OrdItem::definition());
        company->createTable(d::ChngLog::definition());
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        areas.use(company, d::Order::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(company, d::OrdItem::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(company, d::ChngLog::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("ordnumdt");
        areas.use(company, d::AvailDtl::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        // The scratch table gets one blank record, so there is a current record to write to.
        areas.use(temp, d::MiscData::kTable).appendBlank();
        auto& customer = table("acctinfo");
        customer.replace({{d::AcctInfo::acctnum, Value("000101")},
                          {d::AcctInfo::company, Value("Lakeside Hall")}});
        customer.update();
        g->gvUser = "PAT";
        g->gvUserCd = "PT";
        g->gvWsIvcFrm = "INVOICEX";
        // Collects the message and lets the program go on, so a failed snapshot can be checked
        // after OrdPlace has returned.
        g->errorHandler = [this](shell::Globals&, const shell::Failure& failure) {
            failures.push_back(failure.message);
            return shell::FailureOutcome::Continue;
        };
        registerPrintingProcedures(procedures, *g, services);
        // Placing reaches the snapshot through this registry, so the procedures are registered in
        // it before a test places an order.
        placing.working.procedures = &procedures;
        g->workAreas().select("tmpitems");
    }

    // The data folder has no Quillar folder: History lies beside it, in the start-in folder.
    fs::path block() { return m_root.path() / "History" / "0000000-0000099"; }

    // Tells a history folder that was never made, "(none)", from one that exists but holds no
    // tables, an empty string.
    std::string snapshots() {
        if (!fs::exists(block())) {
            return "(none)";
        }
        std::string out;
        for (const std::string& name : engine::Store::open(block())->tableNames()) {
            out += name + " ";
        }
        return out;
    }

    orders::PlacingServices placing;
    shell::ProcedureRegistry procedures;
    PrintingServices services;
    std::vector<std::string> failures;
};

TEST_F(PlacingSnapshots, EverySaveThatRaisesTheVersionLeavesASnapshot) {
    enter(1, "PLATE", 2);
    // Marks the order as changed. A save sets the flag back to true, so it has to be cleared again
    // before each save that should raise the version.
    g->nochanges = false;
    ASSERT_TRUE(orders::OrdPlace(*g, placing));
    EXPECT_EQ(snapshots(), "0000001V01MASTER 0000001V01DETAIL ");
    const auto store = engine::Store::open(block());
    engine::OpenTable detail(store, "0000001V01DETAIL");
    EXPECT_EQ(engine::trimRight(detail.text(d::OrdItem::partnumbr)), "PLATE");
    engine::OpenTable master(store, "0000001V01MASTER");
    EXPECT_EQ(engine::trimRight(master.text(d::VerHist::ivcform)), "INVOICEX");

    ASSERT_TRUE(orders::OrdPlace(*g, placing)); // nothing changed: no version
    enter(2, "CANDLE", 1);
    g->nochanges = false;
    ASSERT_TRUE(orders::OrdPlace(*g, placing));
    // Version 2 is added beside version 1, whose two tables stay. The second OrdPlace left no
    // trace, or the candle would have come out as V03.
    EXPECT_EQ(snapshots(), "0000001V01MASTER 0000001V01DETAIL 0000001V02MASTER 0000001V02DETAIL ");
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(PlacingSnapshots, AFailedSnapshotGoesToTheErrorHandlerAndTheOrderStaysSaved) {
    // The folder is made by hand so that its store can be opened, and told to fail, before the
    // first snapshot is written.
    fs::create_directories(block());
    const auto store = engine::Store::open(block());
    // Failing the second write and not the first interrupts the snapshot after it has begun, which
    // is the case where something could be left behind.
    store->failNthWrite(2);
    enter(1, "PLATE", 2);
    g->nochanges = false;
    ASSERT_TRUE(orders::OrdPlace(*g, placing));
    store->failNthWrite(0);
    // The folder exists but holds no table, so what had been written of the snapshot is gone
    // again. The order is saved all the same, and counts as unchanged from then on.
    EXPECT_EQ(snapshots(), "");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(table("order").recordCount(), 1);
    EXPECT_TRUE(g->nochanges);
}

} // namespace
} // namespace zentu::printing
