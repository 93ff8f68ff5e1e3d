// A rental workstation with a template order, its schedule and the posting tables, for the
// tests of making and posting recurring orders.
#pragma once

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

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

namespace zentu::posting::test {

namespace rf {
namespace d = data;
namespace R = data::Repeats;
using engine::Date;
using engine::Value;
} // namespace rf
using namespace rf;

inline Date ymd(int y, int m, int day) {
    return Date::fromYmd(y, m, day);
}

// An empty date prints as a dash, so the expected strings can tell a date that was never set from
// one that was.
inline std::string text(Date date) {
    return date.isEmpty() ? "-" : platform::formatDate(date);
}

// Booking date, then start and end joined by a dash; with all three empty this reads "- ---".
inline std::string text(const ScheduleDates& dates) {
    return text(dates.nextbkdt) + " " + text(dates.nextstdt) + "-" + text(dates.nextendt);
}

// One rental workstation of the company: the shared tables open as start-up opens them and its
// working order in a temp folder of its own; today and the workstation date 5/20/2027.
struct Workstation {
    // The data folder and its tables must exist already, as SetUp makes them; the constructor
    // creates only the working tables. The number goes into both the temp folder and the
    // workstation id, so two workstations can share one root without sharing a working order.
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
        // The clock and gvWsDate are set to the same day, so the due test gets one answer
        // whichever of them it reads.
        g->clock().set(ymd(2027, 5, 20), 9, 0, 0);
        company = engine::Store::open(g->paths().resolve(g->datadir));
        working = engine::Store::open(g->paths().resolve(g->tempdir), true);
        auto& areas = g->workAreas();
        // The alias is given explicitly because tests look the control row up as "co_ctrl". SetUp
        // appends a single row, and go(1) leaves the area standing on it.
        areas
            .use(company, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                 "co_ctrl")
            .go(1);
        for (std::string_view table :
             {d::AcctInfo::kTable, d::ShipTo::kTable, d::IvcMas::kTable, d::Order::kTable,
              d::OrdItem::kTable, d::ChngLog::kTable, d::AvailDtl::kTable, d::Invt::kTable,
              d::IvcRecap::kTable, d::ARTrns::kTable, d::ARRecap::kTable, d::CashTrns::kTable,
              d::Ledger::kTable, d::LdgrMstr::kTable}) {
            areas.use(company, table, engine::UseMode::Shared, engine::Buffering::Row);
        }
        // Opened apart from the loop above because it uses no buffering, where those tables use
        // row buffering.
        areas.use(company, R::kTable, engine::UseMode::Shared, engine::Buffering::None);
        working->createTable(d::TmpOrder::definition());
        working->createTable(d::TmpItems::definition());
        working->createTable(d::TmpShip::definition());
        areas.use(working, d::TmpShip::kTable, engine::UseMode::Exclusive).appendBlank();
        auto& lines = areas.use(working, d::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            // The numbered blank lines are written in one transaction. The working order thus
            // starts with a full set of slots, 1 to kLines, instead of growing line by line.
            engine::StoreTransaction writes(*working);
            for (int n = 1; n <= d::TmpItems::kLines; ++n) {
                lines.appendBlank();
                lines.replace(d::OrdItem::linenumbr, n);
            }
            lines.update();
            writes.commit();
        }
        // The tag must exist before setOrder can select it. From then on the working lines are
        // walked by line number rather than by record order.
        working->addTag(d::TmpItems::kTable, {"linenumbr", "linenumbr", "", false, false});
        lines.setOrder("linenumbr");
        areas.use(working, d::TmpOrder::kTable, engine::UseMode::Exclusive).appendBlank();

        orders::WorkingOrderServices base;
        base.restoreLine = orders::restoreLine;
        // Loading is wrapped around the base services and given this workstation's own booking
        // service. A test that needs another callback replaces it in services before calling
        // run().
        services.placing.working = orders::withLoading(base, services.booking);
    }
    ~Workstation() {
        // Globals goes first because its work areas hold tables opened on the two stores. Left to
        // the default reverse order of members, company and working would be released before it.
        g.reset();
        company.reset();
        working.reset();
    }
    // The result of find is dereferenced unchecked, so the alias must be one the constructor
    // opened.
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }
    // Repeated calls go through the same globals, stores and services, so a later run starts from
    // what the earlier one left behind.
    void run() { ReInvc(*g, services); }

    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> company;
    std::shared_ptr<engine::Store> working;
    RecurringServices services;
};

// A company with chairs to rent and plates to sell, customers 000101 and 000202, the template
// order 0000041 of 000101 (3 chairs, 10 plates, out 4/1 and in 4/3) and a weekly schedule for
// 000202 from it, due today.
class RecurringFixture : public ::testing::Test {
protected:
    // Tables and rows come first and the workstation last, because its constructor opens the
    // tables and goes to the control row. Tests that change a row do so afterwards, through ws.
    void SetUp() override {
        m_root.make("data");
        auto data = engine::Store::open(m_root.path() / "data");
        for (const engine::TableDef& def :
             {d::CoCtrl::definition(), d::AcctInfo::definition(), d::ShipTo::definition(),
              d::IvcMas::definition(), d::Order::definition(), d::OrdItem::definition(),
              d::ChngLog::definition(), d::Invt::definition(), d::Avail::definition(),
              d::AvailDtl::definition(), R::definition(), d::IvcRecap::definition(),
              d::ARTrns::definition(), d::ARRecap::definition(), d::CashTrns::definition(),
              d::Ledger::definition(), d::LdgrMstr::definition()}) {
            data->createTable(def);
        }
        namespace C = d::CoCtrl;
        engine::OpenTable(data, C::kTable)
            .append({{std::string(C::lc_rent), Value("40000")},
                     {std::string(C::lc_sale), Value("41000")},
                     {std::string(C::lc_tax), Value("21000")},
                     {std::string(C::lc_cash), Value("11500")},
                     {std::string(C::lc_ar), Value("12000")}});
        engine::OpenTable customers(data, d::AcctInfo::kTable);
        // Two customers, one for the template and one for the schedule, so a new order that
        // wrongly kept the template's customer would show.
        for (const char* account : {"000101", "000202"}) {
            customers.append(
                {{std::string(d::AcctInfo::acctnum), Value(account)},
                 {std::string(d::AcctInfo::accttype), Value("CUSTOMER")},
                 {std::string(d::AcctInfo::typeabbr), Value("CB")},
                 {std::string(d::AcctInfo::company), Value("Hall " + std::string(account))}});
        }
        engine::OpenTable items(data, d::Invt::kTable);
        // The order of these two appends matters: bookings() reads the plates as record 2.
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
        // The order is already POSTED and held, so a copy that took over its status or its hold
        // would differ from the expected text.
        orders.append({{std::string(d::Order::ordernumbr), Value("0000041")},
                       {std::string(d::Order::custnumbr), Value("000101")},
                       {std::string(d::Order::status), Value("POSTED")},
                       {std::string(d::Order::billco), Value("Hall 000101")},
                       {std::string(d::Order::toshipdt), Value(ymd(2027, 4, 1))},
                       {std::string(d::Order::instoredt), Value(ymd(2027, 4, 3))},
                       {std::string(d::Order::orderhold(2)), Value(true)}});
        engine::OpenTable lines(data, d::OrdItem::kTable);
        int n = 0;
        for (const auto& [item, cat, qty] :
             {std::tuple{"CHAIR", "RENT", 3.0}, std::tuple{"PLATE", "SALE", 10.0}}) {
            // Quantity, price and extension agree: 3 chairs at 5.0 give 15.0 and 10 plates at 1.0
            // give 10.0. The category's first letter picks the price, and ++n numbers the lines
            // from 1.
            lines.append(
                {{std::string(d::OrdItem::ordernumbr), Value("0000041")},
                 {std::string(d::OrdItem::linenumbr), Value(++n)},
                 {std::string(d::OrdItem::partnumbr), Value(item)},
                 {std::string(d::OrdItem::salescat), Value(cat)},
                 {std::string(d::OrdItem::orderqnty), Value(qty)},
                 {std::string(d::OrdItem::shipqnty), Value(qty)},
                 {std::string(d::OrdItem::timeqty), Value(1.0)},
                 {std::string(d::OrdItem::price1), Value(cat[0] == 'R' ? 5.0 : 1.0)},
                 {std::string(d::OrdItem::priceext), Value(qty * (cat[0] == 'R' ? 5.0 : 1.0))}});
        }
        engine::OpenTable repeats(data, R::kTable);
        // The order and customer numbers are given short, as "41" and "202", while the tests
        // expect 0000041 and 000202 after a run. The next start and end are left out, so the run
        // has to work them out: one week from 5/20 gives 5/20 to 5/27.
        repeats.append({{std::string(R::order2copy), Value("41")},
                        {std::string(R::acctnum), Value("202")},
                        {std::string(R::acctnam), Value("Lakeside Hall weekly")},
                        {std::string(R::frequency), Value(1.0)},
                        {std::string(R::periodname), Value("WEEK")},
                        {std::string(R::perioddesc), Value("Linens START_DATE to END___DATE")},
                        {std::string(R::nextbkdt), Value(ymd(2027, 5, 20))}});
        ws = std::make_unique<Workstation>(m_root.path(), dialogs, 1);
    }
    // Releases the workstation while the temp folder still exists. It may be called again after a
    // test has called it by hand, since resetting an empty pointer does nothing.
    void TearDown() override { ws.reset(); }

    // Changes only the named fields of the one schedule and writes them through the workstation's
    // own area, so call it before run().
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
        // Clearing the order on both areas gives record order, so orders print in the sequence
        // they were added whatever tag the run left selected. The areas' positions and orders are
        // not put back afterwards.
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
                // The lines are scanned from the top for every order, which needs no index or
                // relation. Lines without a part number are left out of the text.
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

    // The order number is printed untrimmed, so a schedule that has made nothing shows seven
    // blanks after "last", then "- ---" for its three empty dates.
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
        // The constructor gives NewReps no work area, so the table is opened on the company store
        // for the length of this call.
        engine::OpenTable rows(ws->company, d::NewReps::kTable);
        std::string out;
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            out += rows.text(d::NewReps::ordernumbr) + " " + rows.text(d::NewReps::custnumbr) +
                   " " + std::string(engine::trim(rows.text(d::NewReps::custname))) + " " +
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
            // Days whose quantity is zero are skipped, so a detail row that books nothing does not
            // count as a difference.
            if (detail.number(d::AvailDtl::orderqty) != 0) {
                out += text(detail.date(d::AvailDtl::date)) + " " +
                       detail.text(d::AvailDtl::ordernumbr) + " " +
                       std::to_string(static_cast<int>(detail.number(d::AvailDtl::orderqty))) +
                       "\n";
            }
        }
        engine::OpenTable items(ws->company, d::Invt::kTable);
        // Record 2 is PLATE. Its line is added even when no chair is booked, so the result is
        // never empty.
        items.go(2);
        return out + "plates committed " +
               std::to_string(static_cast<int>(items.number(d::Invt::committed))) + "\n";
    }

    // Builds the text bookings() should give for the template's 3 chairs. The count includes the
    // first day: from 5/20, 8 days end on 5/27.
    std::string chairDays(const std::string& number, Date from, int days) {
        std::string out;
        for (int n = 0; n < days; ++n) {
            out += text(from.addDays(n)) + " " + number + " 3\n";
        }
        return out;
    }

    // The order of these members matters: they are destroyed from the last up, so the workstation
    // goes before the dialogs it refers to and before the folder that holds its files.
    zentu::testing::TempFolder m_root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<Workstation> ws;
};

} // namespace zentu::posting::test
