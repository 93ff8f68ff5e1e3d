// An order's life on the demonstration installation as the running program opens it: start-up
// with its real tables and tags, then an order placed, cleared, got back, changed and thrown
// away, with the procedures registered by name as the program registers them.
#include "../platform/temp_folder.h"

#include "data/availability.h"
#include "data/customers.h"
#include "data/installation.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/clearing.h"
#include "orders/itm_chng.h"
#include "orders/line_restore.h"
#include "orders/number_claims.h"
#include "orders/ord_place.h"
#include "orders/ordrload.h"
#include "orders/unsaved_leftovers.h"
#include "platform/scripted_dialogs.h"
#include "shell/daily_setup.h"
#include "shell/login.h"
#include "shell/procedure_registry.h"
#include "shell/startup.h"
#include "shell/startup_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Value;
using platform::Answer;

// A fixed day keeps the run independent of the real calendar and puts the event of 4 to 6 June in
// the future.
const engine::Date kToday = engine::Date::fromYmd(2027, 5, 20);

// Builds a demo installation in a temp folder and runs the real start-up over it, with the login
// and daily setup driven by code instead of a user. The test then works on the tables start-up
// opened and calls the procedures by their registered names.
class DemoOrder : public ::testing::Test {
protected:
    void SetUp() override {
        layout = d::makeInstallation(m_root.path() / "demo", d::InstallationKind::Demo);
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), layout.startIn);
        g->clock().set(kToday, 9, 0, 0);

        // The order matters here. The loading services are built on the base ones, and both
        // placing and clearing are registered with the finished `working`. The registry may still
        // be empty when its address is taken, since it is filled before start-up runs.
        WorkingOrderServices base;
        base.procedures = &procedures;
        base.restoreLine = restoreLine;
        working = withLoading(base, booking);
        PlacingServices placing;
        placing.working = working;
        registerPlacingProcedures(procedures, *g, placing);
        registerClearingProcedures(procedures, *g, working, {});
        procedures.add("ReleaseLeftUnsavedBookings", [this] { releaseLeftUnsavedBookings(*g); });

        services.procedures = &procedures;
        services.OrderFileOK = OrderFileOK;
        services.AcctFileOK = AcctFileOK;
        services.runLogin = [this] {
            shell::Login login(*g);
            login.open();
            login.passwordLeft("KB7");
            login.okay();
        };
        services.runDailySetup = [this] {
            shell::DailySetup setup(*g);
            setup.open();
            setup.okay();
            return setup.outcome();
        };
        // No menu is shown, so runStartup comes back to the test with the tables open.
        services.showMainMenu = [](const shell::MainMenu&) {};
        try {
            // Start-up signals that the program should end by throwing. Catching it here reports
            // the exit code and the dialogs shown, and a fatal failure in SetUp keeps the test
            // body from running.
            shell::runStartup(*g, services);
        } catch (const shell::ProgramEnd& end) {
            FAIL() << "start-up ended the program: " << end.exitCode << "\n"
                   << dialogs.transcript();
        }
        dialogs.clearTranscript();
    }

    void TearDown() override {
        // SetUp may have stopped before the globals were created, and TearDown still runs then.
        if (g) {
            g->workAreas().closeAll();
        }
    }

    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }

    // ItmChng is given no line number, so the line must be current, and its item and quantity
    // written, before the call.
    void enter(int n, const std::string& item, double qty) {
        auto& lines = table("tmpitems");
        lines.go(n);
        lines.replace({{d::OrdItem::partnumbr, Value(item)}, {d::OrdItem::orderqnty, Value(qty)}});
        lines.update();
        ItmChng(*g, booking);
    }

    // What the location holds for the demo's chairs and tents, and the plates committed.
    std::string holdings() {
        std::string out;
        // A second cursor over the same store, so that walking the rows does not move the record
        // the program's own availdtl work area stands on.
        engine::OpenTable detail(table("availdtl").storePtr(), d::AvailDtl::kTable);
        for (detail.goTop(); !detail.eof(); detail.skip()) {
            // Rows with a zero quantity are skipped, so a booking reduced to nothing reads the
            // same as one that has no row.
            if (detail.number(d::AvailDtl::orderqty) != 0) {
                out += std::string(engine::trim(detail.text(d::AvailDtl::partnumbr))) + " [" +
                       std::string(engine::trim(detail.text(d::AvailDtl::ordernumbr))) + "] " +
                       std::to_string(static_cast<int>(detail.number(d::AvailDtl::orderqty))) +
                       "\n";
            }
        }
        auto& items = table("invt");
        items.setOrder("itemnum");
        items.seek(Value("PLATEPAPER"));
        return out + "plates committed " +
               std::to_string(static_cast<int>(items.number(d::Invt::committed))) + "\n";
    }

    // Members are destroyed in reverse order, so the folder goes last, after the globals that have
    // files open in it. The dialogs likewise outlive the globals that were constructed with them.
    zentu::testing::TempFolder m_root;
    platform::ScriptedDialogs dialogs;
    d::InstallationLayout layout;
    std::unique_ptr<shell::Globals> g;
    shell::ProcedureRegistry procedures;
    shell::StartupServices services;
    LineBookingServices booking;
    WorkingOrderServices working;
};

TEST_F(DemoOrder, PlacedClearedGotBackChangedAndThrownAway) {
    // The customer the user picked, the event's dates, two rentals and a sale.
    auto& customer = table("acctinfo");
    customer.setOrder("cbacctnum");
    ASSERT_TRUE(customer.seek(Value("000003")));
    auto& header = table("tmporder");
    header.go(1);
    // The dates are written before the items are entered because rentals are booked by day.
    header.replace({{d::Order::toshipdt, Value(engine::Date::fromYmd(2027, 6, 4))},
                    {d::Order::instoredt, Value(engine::Date::fromYmd(2027, 6, 6))}});
    header.update();
    enter(1, "CHRWHTFLD", 120);
    enter(2, "TENT2020", 2);
    enter(3, "PLATEPAPER", 5);
    // Marks the order as having unsaved work; a successful OrdPlace must turn the flag back on.
    g->nochanges = false;

    ASSERT_TRUE(procedures.run("OrdPlace"));
    ASSERT_TRUE(g->nochanges) << dialogs.transcript();
    const std::string number(engine::trim(table("tmporder").text(d::Order::ordernumbr)));
    EXPECT_EQ(number, "0000001");
    const std::string placed = holdings();
    // The event covers 4, 5 and 6 June, both ends included, so each rental has three rows. The
    // plates are a sale: they have no daily rows and only raise the committed count by 5.
    EXPECT_EQ(placed, "CHRWHTFLD [0000001] 120\nCHRWHTFLD [0000001] 120\nCHRWHTFLD [0000001] 120\n"
                      "TENT2020 [0000001] 2\nTENT2020 [0000001] 2\nTENT2020 [0000001] 2\n"
                      "plates committed 5\n");
    EXPECT_EQ(table("chnglog").recordCount(), 1);

    // Cleared for the next customer, then got back.
    procedures.run("TestandClear");
    EXPECT_TRUE(engine::isBlank(table("tmporder").text(d::Order::ordernumbr)));
    auto& saved = table("order");
    saved.setOrder("ordernumbr");
    // loadOrder is given no order number, so the order table must stand on the wanted record
    // first.
    ASSERT_TRUE(saved.seek(Value(number)));
    ASSERT_TRUE(working.loadOrder(*g)) << dialogs.transcript();
    EXPECT_EQ(std::string(engine::trim(table("tmporder").text(d::Order::billco))),
              std::string(engine::trim(customer.text(d::AcctInfo::company))));
    // Loading the order back must not book its items a second time.
    EXPECT_EQ(holdings(), placed);

    // More chairs and plates, then the user throws the changes away.
    enter(1, "CHRWHTFLD", 150);
    enter(3, "PLATEPAPER", 9);
    // Makes sure the edits really moved the bookings; otherwise the final comparison would pass
    // without proving anything.
    ASSERT_NE(holdings(), placed);
    dialogs.answer(Answer::No);  // "Place Order?"
    dialogs.answer(Answer::Yes); // "Clear Order"
    procedures.run("TestandClear");
    // Discarding returns to the placed quantities, 120 chairs and 5 plates, and not to zero, since
    // the saved order still holds them.
    EXPECT_EQ(holdings(), placed);
    // Shows that both questions were really asked.
    EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
}

} // namespace
} // namespace zentu::orders
