// Making recurring orders: the dates of a schedule, the due test, the period line, and ReInvc
// on a rental workstation with a template order and its schedules.
#include "posting/re_invc.h"

#include "data/availability.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/line_restore.h"
#include "orders/ordrload.h"
#include "platform/dates.h"
#include "platform/scripted_dialogs.h"

#include "../engine/child_process.h"
#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

namespace zentu::posting {
namespace {

namespace d = data;
namespace R = data::Repeats;
using engine::Date;
using engine::Value;

Date ymd(int y, int m, int day) {
    return Date::fromYmd(y, m, day);
}

std::string text(Date date) {
    return date.isEmpty() ? "-" : platform::formatDate(date);
}

std::string text(const ScheduleDates& dates) {
    return text(dates.nextbkdt) + " " + text(dates.nextstdt) + "-" + text(dates.nextendt);
}

TEST(ScheduleDates, FirstOrderAndEachAdvanceByPeriod) {
    struct Case {
        const char* name;
        const char* period;
        int frequency;
        Date first;
        const char* dates; // first order, then two advances
    };
    const Case cases[] = {
        {"daily", "DAY", 1, ymd(2025, 3, 1),
         "03/01/2025 03/01/2025-03/02/2025 | 03/02/2025 03/02/2025-03/03/2025 | "
         "03/03/2025 03/03/2025-03/04/2025"},
        {"every two weeks", "Weekly", 2, ymd(2025, 3, 1),
         "03/01/2025 03/01/2025-03/15/2025 | 03/15/2025 03/15/2025-03/29/2025 | "
         "03/29/2025 03/29/2025-04/12/2025"},
        {"monthly from the 31st drifts to the 28th", "MONTH", 1, ymd(2025, 1, 31),
         "01/31/2025 01/31/2025-02/27/2025 | 02/28/2025 02/28/2025-03/30/2025 | "
         "03/28/2025 03/28/2025-04/27/2025"},
        {"quarterly over the year's end", "month", 3, ymd(2025, 11, 30),
         "11/30/2025 11/30/2025-02/27/2026 | 02/28/2026 02/28/2026-05/29/2026 | "
         "05/28/2026 05/28/2026-08/27/2026"},
        {"yearly from 29 February", "YEAR", 1, ymd(2024, 2, 29),
         "02/29/2024 02/29/2024-02/28/2025 | 02/28/2025 02/28/2025-02/28/2026 | "
         "02/28/2026 02/28/2026-02/28/2027"},
        {"another period name counts days", "FORTNIGHT", 3, ymd(2025, 3, 1),
         "03/01/2025 03/01/2025-03/04/2025 | 03/04/2025 03/04/2025-03/07/2025 | "
         "03/07/2025 03/07/2025-03/10/2025"},
        {"frequency 0 stays", "WEEK", 0, ymd(2025, 3, 1),
         "03/01/2025 03/01/2025-03/01/2025 | 03/01/2025 03/01/2025-03/01/2025 | "
         "03/01/2025 03/01/2025-03/01/2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleDates dates = firstOrderDates(c.period, c.frequency, c.first);
        std::string shown = text(dates);
        for (int n = 0; n < 2; ++n) {
            dates = advancedDates(c.period, c.frequency, dates);
            shown += " | " + text(dates);
        }
        EXPECT_EQ(shown, c.dates);
    }
}

TEST(ScheduleDates, YearsAndMonthsKeepTheDayOrTakeTheMonthsLast) {
    EXPECT_EQ(text(goYear(ymd(2024, 2, 29), 1)), "02/28/2025");
    EXPECT_EQ(text(goYear(ymd(2024, 2, 29), 4)), "02/29/2028");
    EXPECT_EQ(text(goYear(ymd(2025, 7, 4), -1)), "07/04/2024");
    EXPECT_EQ(text(moveMonths(ymd(2025, 1, 31), 1)), "02/28/2025");
    EXPECT_EQ(text(moveMonths(ymd(2024, 1, 31), 1)), "02/29/2024");
    EXPECT_EQ(text(moveMonths(ymd(2025, 12, 15), 2)), "02/15/2026");
    EXPECT_EQ(text(goYear(Date(), 1)), "-");
}

TEST(PeriodLine, PlaceholdersNoneOneOrBoth) {
    const Date out = ymd(2025, 3, 1);
    const Date in = ymd(2025, 3, 8);
    EXPECT_EQ(periodLine("Weekly linens", out, in), std::nullopt);
    EXPECT_EQ(periodLine("From START_DATE", out, in), "From 03/01/2025");
    EXPECT_EQ(periodLine("Until END___DATE", out, in), "Until 03/08/2025");
    EXPECT_EQ(periodLine("START_DATE to END___DATE, again START_DATE", out, in),
              "03/01/2025 to 03/08/2025, again START_DATE");
}

TEST(ScheduleDue, TheNextBookingDatePlusItsOffsetAgainstToday) {
    zentu::testing::TempFolder folder;
    auto store = engine::Store::open(folder.path());
    store->createTable(R::definition());
    engine::OpenTable repeats(store, R::kTable);
    struct Case {
        const char* name;
        Date nextbkdt;
        double bkoffset;
        bool deleted;
        bool due;
    };
    const Date today = ymd(2027, 5, 20);
    const Case cases[] = {
        {"today", today, 0, false, true},
        {"overdue", today.addDays(-30), 0, false, true},
        {"tomorrow", today.addDays(1), 0, false, false},
        {"three days ago, offset 3", today.addDays(-3), 3, false, true},
        {"four days ago, offset 3: due", today.addDays(-4), 3, false, true},
        {"two days ago, offset 3", today.addDays(-2), 3, false, false},
        {"empty date", Date(), 0, false, false},
        {"1/1/1990", ymd(1990, 1, 1), 0, false, false},
        {"deleted", today, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        repeats.append({{std::string(R::nextbkdt), Value(c.nextbkdt)},
                        {std::string(R::bkoffset), Value(c.bkoffset)}});
        if (c.deleted) {
            repeats.deleteRecord();
        }
        EXPECT_EQ(scheduleDue(repeats, today), c.due);
    }
}

// One rental workstation of the company: the shared tables open as start-up opens them and its
// working order in a temp folder of its own; today and the workstation date 5/20/2027.
struct Workstation {
    Workstation(const std::filesystem::path& root, platform::ScriptedDialogs& dialogs, int number) {
        const std::string temp = "temp" + std::to_string(number);
        std::filesystem::create_directories(root / temp);
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = temp + "\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS" + std::to_string(number);
        g->gvUser = "PAT";
        g->gvWsDate = ymd(2027, 5, 20);
        g->clock().set(ymd(2027, 5, 20), 9, 0, 0);
        company = engine::Store::open(g->paths().resolve(g->datadir));
        working = engine::Store::open(g->paths().resolve(g->tempdir), true);
        auto& areas = g->workAreas();
        areas.use(company, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  "co_ctrl")
            .go(1);
        for (std::string_view table : {d::AcctInfo::kTable, d::ShipTo::kTable, d::IvcMas::kTable,
                                       d::Order::kTable, d::OrdItem::kTable, d::ChngLog::kTable,
                                       d::AvailDtl::kTable}) {
            areas.use(company, table, engine::UseMode::Shared, engine::Buffering::Row);
        }
        areas.use(company, R::kTable, engine::UseMode::Shared, engine::Buffering::None);
        working->createTable(d::TmpOrder::definition());
        working->createTable(d::TmpItems::definition());
        working->createTable(d::TmpShip::definition());
        areas.use(working, d::TmpShip::kTable, engine::UseMode::Exclusive).appendBlank();
        auto& lines = areas.use(working, d::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            engine::StoreTransaction writes(*working);
            for (int n = 1; n <= d::TmpItems::kLines; ++n) {
                lines.appendBlank();
                lines.replace(d::OrdItem::linenumbr, n);
            }
            lines.update();
            writes.commit();
        }
        working->addTag(d::TmpItems::kTable, {"linenumbr", "linenumbr", "", false, false});
        lines.setOrder("linenumbr");
        areas.use(working, d::TmpOrder::kTable, engine::UseMode::Exclusive).appendBlank();

        orders::WorkingOrderServices base;
        base.restoreLine = orders::restoreLine;
        services.placing.working = orders::withLoading(base, services.booking);
    }
    ~Workstation() {
        g.reset();
        company.reset();
        working.reset();
    }
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }
    void run() { ReInvc(*g, services); }

    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> company;
    std::shared_ptr<engine::Store> working;
    RecurringServices services;
};

// A company with chairs to rent and plates to sell, customers 000101 and 000202, the template
// order 0000041 of 000101 (3 chairs, 10 plates, out 4/1 and in 4/3) and a weekly schedule for
// 000202 from it, due today.
class ReInvcTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.make("data");
        auto data = engine::Store::open(m_root.path() / "data");
        for (const engine::TableDef& def :
             {d::CoCtrl::definition(), d::AcctInfo::definition(), d::ShipTo::definition(),
              d::IvcMas::definition(), d::Order::definition(), d::OrdItem::definition(),
              d::ChngLog::definition(), d::Invt::definition(), d::Avail::definition(),
              d::AvailDtl::definition(), R::definition()}) {
            data->createTable(def);
        }
        engine::OpenTable(data, d::CoCtrl::kTable).appendBlank();
        engine::OpenTable customers(data, d::AcctInfo::kTable);
        for (const char* account : {"000101", "000202"}) {
            customers.append({{std::string(d::AcctInfo::acctnum), Value(account)},
                              {std::string(d::AcctInfo::accttype), Value("CUSTOMER")},
                              {std::string(d::AcctInfo::typeabbr), Value("CB")},
                              {std::string(d::AcctInfo::company), Value("Hall " + std::string(account))}});
        }
        engine::OpenTable items(data, d::Invt::kTable);
        items.append({{std::string(d::Invt::part_numbr), Value("CHAIR")},
                      {std::string(d::Invt::desc), Value("CHAIR desc")},
                      {std::string(d::Invt::salescat), Value("RENT")},
                      {std::string(d::Invt::on_hand), Value(10.0)},
                      {std::string(d::Invt::price), Value(5.0)}});
        items.append({{std::string(d::Invt::part_numbr), Value("PLATE")},
                      {std::string(d::Invt::desc), Value("PLATE desc")},
                      {std::string(d::Invt::salescat), Value("SALE")},
                      {std::string(d::Invt::on_hand), Value(50.0)},
                      {std::string(d::Invt::price), Value(1.0)}});
        engine::OpenTable orders(data, d::Order::kTable);
        orders.append({{std::string(d::Order::ordernumbr), Value("0000041")},
                       {std::string(d::Order::custnumbr), Value("000101")},
                       {std::string(d::Order::status), Value("POSTED")},
                       {std::string(d::Order::billco), Value("Hall 000101")},
                       {std::string(d::Order::toshipdt), Value(ymd(2027, 4, 1))},
                       {std::string(d::Order::instoredt), Value(ymd(2027, 4, 3))},
                       {std::string(d::Order::orderhold(2)), Value(true)}});
        engine::OpenTable lines(data, d::OrdItem::kTable);
        int n = 0;
        for (const auto& [item, cat, qty] : {std::tuple{"CHAIR", "RENT", 3.0},
                                            std::tuple{"PLATE", "SALE", 10.0}}) {
            lines.append({{std::string(d::OrdItem::ordernumbr), Value("0000041")},
                          {std::string(d::OrdItem::linenumbr), Value(++n)},
                          {std::string(d::OrdItem::partnumbr), Value(item)},
                          {std::string(d::OrdItem::salescat), Value(cat)},
                          {std::string(d::OrdItem::orderqnty), Value(qty)},
                          {std::string(d::OrdItem::shipqnty), Value(qty)},
                          {std::string(d::OrdItem::timeqty), Value(1.0)}});
        }
        engine::OpenTable repeats(data, R::kTable);
        repeats.append({{std::string(R::order2copy), Value("41")},
                        {std::string(R::acctnum), Value("202")},
                        {std::string(R::acctnam), Value("Lakeside Hall weekly")},
                        {std::string(R::frequency), Value(1.0)},
                        {std::string(R::periodname), Value("WEEK")},
                        {std::string(R::perioddesc), Value("Linens START_DATE to END___DATE")},
                        {std::string(R::nextbkdt), Value(ymd(2027, 5, 20))}});
        ws = std::make_unique<Workstation>(m_root.path(), dialogs, 1);
    }
    void TearDown() override { ws.reset(); }

    void setSchedule(std::initializer_list<std::pair<std::string_view, Value>> values) {
        auto& repeats = ws->table("repeats");
        repeats.go(1);
        repeats.replace(values);
        repeats.update();
    }

    // The saved orders: number, customer, status, dates and lines.
    std::string savedOrders() {
        auto& orders = ws->table("order");
        auto& lines = ws->table("orditem");
        orders.setOrder({});
        lines.setOrder({});
        std::string out;
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            const std::string number = orders.text(d::Order::ordernumbr);
            out += number + " " + orders.text(d::Order::custnumbr) + " " +
                   std::string(engine::trim(orders.text(d::Order::status))) + " " +
                   text(orders.date(d::Order::toshipdt)) + "-" +
                   text(orders.date(d::Order::instoredt)) +
                   (orders.logical(d::Order::orderhold(2)) ? " held" : "") + "\n";
            for (lines.goTop(); !lines.eof(); lines.skip()) {
                if (lines.text(d::OrdItem::ordernumbr) != number ||
                    engine::isBlank(lines.text(d::OrdItem::partnumbr))) {
                    continue;
                }
                out += "  " + std::to_string(lines.integer(d::OrdItem::linenumbr)) + " " +
                       std::string(engine::trim(lines.text(d::OrdItem::partnumbr))) + " x" +
                       std::to_string(static_cast<int>(lines.number(d::OrdItem::orderqnty))) + " " +
                       std::string(engine::trim(lines.text(d::OrdItem::partdesc))) + "\n";
            }
        }
        return out;
    }

    std::string schedule() {
        auto& repeats = ws->table("repeats");
        repeats.go(1);
        return repeats.text(R::order2copy) + " " + repeats.text(R::acctnum) + " last " +
               repeats.text(R::ordernumbr) + " " + text(repeats.date(R::bkdt)) + " " +
               text(repeats.date(R::stdt)) + "-" + text(repeats.date(R::endt)) + " next " +
               text(repeats.date(R::nextbkdt)) + " " + text(repeats.date(R::nextstdt)) + "-" +
               text(repeats.date(R::nextendt));
    }

    std::string newReps() {
        engine::OpenTable rows(ws->company, d::NewReps::kTable);
        std::string out;
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            out += rows.text(d::NewReps::ordernumbr) + " " + rows.text(d::NewReps::custnumbr) + " " +
                   std::string(engine::trim(rows.text(d::NewReps::custname))) + " " +
                   text(rows.date(d::NewReps::startdate)) + "-" +
                   text(rows.date(d::NewReps::enddate)) + "\n";
        }
        return out;
    }

    // The chairs booked per day and order, and the plates committed.
    std::string bookings() {
        std::string out;
        engine::OpenTable detail(ws->company, d::AvailDtl::kTable);
        for (detail.goTop(); !detail.eof(); detail.skip()) {
            if (detail.number(d::AvailDtl::orderqty) != 0) {
                out += text(detail.date(d::AvailDtl::date)) + " " +
                       detail.text(d::AvailDtl::ordernumbr) + " " +
                       std::to_string(static_cast<int>(detail.number(d::AvailDtl::orderqty))) + "\n";
            }
        }
        engine::OpenTable items(ws->company, d::Invt::kTable);
        items.go(2);
        return out + "plates committed " +
               std::to_string(static_cast<int>(items.number(d::Invt::committed))) + "\n";
    }

    std::string chairDays(const std::string& number, Date from, int days) {
        std::string out;
        for (int n = 0; n < days; ++n) {
            out += text(from.addDays(n)) + " " + number + " 3\n";
        }
        return out;
    }

    zentu::testing::TempFolder m_root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<Workstation> ws;
};

const std::string kTemplate = "0000041 000101 POSTED 04/01/2027-04/03/2027 held\n"
                              "  1 CHAIR x3 \n"
                              "  2 PLATE x10 \n";

TEST_F(ReInvcTest, ADueScheduleMakesAPlacedOrderWithItsBookingsAndPeriodLine) {
    ws->run();

    EXPECT_EQ(savedOrders(), kTemplate + "0000042 000202 PLACED 05/20/2027-05/27/2027\n"
                                         "  1 CHAIR x3 \n"
                                         "  2 PLATE x10 \n"
                                         "  3 X x0 Linens 05/20/2027 to 05/27/2027\n");
    EXPECT_EQ(schedule(), "0000041 000202 last 0000042 05/20/2027 05/20/2027-05/27/2027 next "
                          "05/27/2027 05/27/2027-06/03/2027");
    EXPECT_EQ(newReps(), "0000042 000202 Lakeside Hall weekly 05/20/2027-05/27/2027\n");
    // Rented days from out to in under the new number, the plates committed.
    const std::string chairs = chairDays("0000042", ymd(2027, 5, 20), 8);
    EXPECT_EQ(bookings().substr(0, chairs.size()), chairs);
    EXPECT_NE(bookings().find("plates committed 10"), std::string::npos);
    EXPECT_NE(dialogs.transcript().find("note Orders created:     1 (10000 ms)"), std::string::npos)
        << dialogs.transcript();
    EXPECT_TRUE(ws->g->nochanges);
}

TEST_F(ReInvcTest, AMissingTemplateMakesNothingAndTheScheduleStaysDue) {
    setSchedule({{R::order2copy, Value("99")}});
    ws->run();
    EXPECT_EQ(savedOrders(), kTemplate);
    EXPECT_EQ(schedule(), "0000099 000202 last         - --- next 05/20/2027 05/20/2027-05/27/2027");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Order not found.\" [Ok] Cannot make repeat for order: 0000099 -> Ok\n"
              "note Orders created:     0 (10000 ms) -> no key\n");
}

TEST_F(ReInvcTest, ARefusedSaveAdvancesNothingAndLeavesTheStockAsItWas) {
    auto& company = ws->table("co_ctrl");
    company.replace(d::CoCtrl::repneeded, Value(true));
    company.update();
    ws->services.placing.needRep = [](shell::Globals&) { return false; };
    const std::string before = bookings();

    ws->run();

    EXPECT_EQ(savedOrders(), kTemplate);
    EXPECT_EQ(bookings(), before);
    EXPECT_EQ(schedule(), "0000041 000202 last         - --- next 05/20/2027 05/20/2027-05/27/2027");
    EXPECT_EQ(newReps(), "");
    EXPECT_NE(dialogs.transcript().find("note Orders created:     0"), std::string::npos);
}

TEST_F(ReInvcTest, ThreeOverduePeriodsTakeThreeRuns) {
    setSchedule({{R::nextbkdt, Value(ymd(2027, 5, 6))}});
    for (int run = 0; run < 4; ++run) {
        ws->run();
    }
    EXPECT_EQ(newReps(), "0000042 000202 Lakeside Hall weekly 05/06/2027-05/13/2027\n"
                         "0000043 000202 Lakeside Hall weekly 05/13/2027-05/20/2027\n"
                         "0000044 000202 Lakeside Hall weekly 05/20/2027-05/27/2027\n");
    EXPECT_EQ(schedule(), "0000041 000202 last 0000044 05/20/2027 05/20/2027-05/27/2027 next "
                          "05/27/2027 05/27/2027-06/03/2027");
}

TEST_F(ReInvcTest, AKeptWorkingOrderEndsTheRunWithNothingMade) {
    ws->g->nochanges = false;
    dialogs.answer(platform::Answer::Cancel);
    ws->run();
    EXPECT_EQ(savedOrders(), kTemplate);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Confirmation Request\" [OkCancel] Work area has changes in progress.  "
              "Discard Changes? -> Cancel\n");
}

// A workstation killed at any write of the run keeps the new order together with its
// schedule's advance and its NewReps row, or none of them.
TEST_F(ReInvcTest, AWorkstationKilledInTheSaveKeepsOrderAndAdvanceBothOrNeither) {
    int kept = 0;
    int lost = 0;
    for (int write : {1, 4, 8, 16, 32, 64, 128, 100000}) {
        SCOPED_TRACE(write);
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(m_root.path())) {
            std::filesystem::remove_all(entry.path());
        }
        SetUp();
        engine::testing::ChildProcess child([&](engine::testing::ParentChannel&) {
            Workstation other(m_root.path(), dialogs, 2);
            other.company->atNthWrite(write, [] { ::raise(SIGKILL); });
            other.run();
        });
        child.wait();
        const std::string orders = savedOrders();
        // A number claimed before the kill stays claimed (a blank record); the order is made
        // when its record holds the order.
        const bool made = orders.find("0000042 000202 PLACED") != std::string::npos;
        EXPECT_EQ(schedule().find("last 0000042") != std::string::npos, made) << orders;
        EXPECT_EQ(newReps(), made ? "0000042 000202 Lakeside Hall weekly 05/20/2027-05/27/2027\n"
                                  : std::string());
        (made ? kept : lost) += 1;
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(lost, 0);
}

} // namespace
} // namespace zentu::posting
