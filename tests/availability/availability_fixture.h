// A small rental location for the booking procedures: an inventory with a few items, the
// location's availability tables, the working order, and, on demand, a shared folder with the
// company-wide tables of a multi-site installation.
#pragma once

#include "availability/availability_tables.h"
#include "availability/set_avail.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/dates.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdlib.h>
#include <string>
#include <tuple>

namespace zentu::availability::test {

using engine::Date;

// Takes the month first, unlike Date::fromYmd: day(3, 1) is 1 March 2027.
inline Date day(int month, int dayOfMonth, int year = 2027) {
    return Date::fromYmd(year, month, dayOfMonth);
}

// Rounds to the nearest whole number, halves away from zero, so 2.5 prints as "3" and a small
// fraction does not show in the listings.
inline std::string whole(double value) {
    return std::to_string(std::llround(value));
}

// Gives each test its own temporary folder, globals and stores. Tests build moves with booking()
// and release() and read the tables back as text through days() and details(), while sumFaults()
// checks the two kinds of table against each other.
class AvailabilityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so it needs this writable
        // string, which then holds the real path.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zentu-avail-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // Creates data along with temp; both folders must exist before the stores are opened on
        // them.
        std::filesystem::create_directories(m_root / "data" / "temp");
        // The dialogs object outlives g, and a test may call SetUp again, so messages of an
        // earlier run are dropped here.
        dialogs.clearTranscript();
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS1";
        g->gvStoreCd = "MAIN ";
        // A fixed date keeps the results independent of the day the tests run.
        g->clock().set(day(3, 1));

        data = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        data->createTable(data::Invt::definition());
        data->createTable(data::Avail::definition());
        data->createTable(data::AvailDtl::definition());
        data->createTable(data::CoCtrl::definition());
        temp->createTable(data::TmpOrder::definition());
        temp->createTable(data::TmpItems::definition());

        auto& areas = g->workAreas();
        areas
            .use(data, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                 std::string(data::CoCtrl::kAlias))
            .append({{std::string(data::CoCtrl::storecd), std::string("MAIN")}});
        // Order and items each start with one blank record, so there is a current record to write
        // to.
        areas.use(temp, data::TmpOrder::kTable, engine::UseMode::Exclusive).appendBlank();
        areas.use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive).appendBlank();
        // Stock on hand is 5 chairs, 2 tables and 1 tent. The rows go in through a table opened
        // just for that, so the inventory is not left in use in the work areas.
        addItem(data, "CHAIR", "White folding chair", 5);
        addItem(data, "TABLE", "Round table", 2);
        addItem(data, "TENT", "Frame tent", 1);
    }

    // The globals go before the stores their work areas use, and the folder goes last. Resetting
    // an empty pointer does nothing, so this may run more than once, and the error code keeps a
    // failed removal from throwing.
    void TearDown() override {
        g.reset();
        data.reset();
        temp.reset();
        shared.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // An item of the location's inventory, or of the company-wide one in the shared folder.
    void addItem(const std::shared_ptr<engine::Store>& store, const std::string& item,
                 const std::string& desc, double onHand, bool ovbAck = false) {
        // The store alone decides the table. Until makeMultiSite() runs, `shared` is null, so an
        // open store gets the location's inventory.
        engine::OpenTable items(store, store == shared ? data::CmInvt::kTable : data::Invt::kTable);
        items.append({{std::string(data::Invt::part_numbr), item},
                      {std::string(data::Invt::desc), desc},
                      {std::string(data::Invt::on_hand), onHand},
                      {std::string(data::Invt::salescat), std::string("RENT")},
                      {std::string(data::Invt::invtovback), ovbAck}});
    }

    // Opens the location's inventory table whichever store is given, and fails the test if the
    // item is not there.
    void setOnHand(const std::shared_ptr<engine::Store>& store, const std::string& item,
                   double onHand) {
        engine::OpenTable items(store, data::Invt::kTable);
        // The seek looks the item up in this index, so the order has to be set first.
        items.setOrder("itemnum");
        ASSERT_TRUE(items.seek(engine::Value(item)));
        items.replace(data::Invt::on_hand, onHand);
    }

    // Turns multi-site operation on with a shared folder holding the company-wide tables.
    void makeMultiSite() {
        std::filesystem::create_directories(m_root / "shared");
        g->shareddir = "shared\\";
        g->gvMultiSite = true;
        // Must be assigned before the addItem() calls below, which compare their store with it to
        // pick the company-wide table.
        shared = engine::Store::open(g->paths().resolve(g->shareddir));
        makeCompanyWideTables(*shared);
        // Chairs and tables differ from the location's stock (12 against 5, 4 against 2), so a
        // result shows which inventory was read.
        addItem(shared, "CHAIR", "White folding chair", 12);
        addItem(shared, "TABLE", "Round table", 4);
        addItem(shared, "TENT", "Frame tent", 1);
    }

    // Fills only the new half of the move; the old half keeps its defaults, so nothing is given
    // back.
    ReservationMove booking(const std::string& item, const std::string& order, Date out, Date in,
                            double qty) const {
        ReservationMove move;
        move.item = item;
        move.order = order;
        move.newOut = out;
        move.newIn = in;
        move.newQty = qty;
        return move;
    }
    // The mirror of booking(): only the old half is filled, so the move takes a reservation away
    // without making another.
    ReservationMove release(const std::string& item, const std::string& order, Date out, Date in,
                            double qty) const {
        ReservationMove move;
        move.item = item;
        move.order = order;
        move.oldOut = out;
        move.oldIn = in;
        move.oldQty = qty;
        return move;
    }

    // The day rows of a table, one line per row in date order:
    // "MM/DD/YYYY ITEM owned/ordered/available sub subrent/subbooked".
    std::string days(const std::shared_ptr<engine::Store>& store, std::string_view table) const {
        engine::OpenTable t(store, table);
        t.setOrder("partdt");
        std::string out;
        for (t.goTop(); !t.eof(); t.skip()) {
            out += platform::formatDate(t.date(data::Avail::date)) + " " +
                   trimmed(t.text(data::Avail::partnumbr)) + " " +
                   whole(t.number(data::Avail::owned)) + "/" +
                   whole(t.number(data::Avail::ordered)) + "/" +
                   whole(t.number(data::Avail::available));
            // The subrent figures are added only for tables that have the field. A row with 5
            // owned and 2 ordered reads "03/01/2027 CHAIR 5/2/3", followed by " sub 0/0" where the
            // field exists.
            if (t.fieldIndex(data::Avail::subrent))
                out += " sub " + whole(t.number(data::Avail::subrent)) + "/" +
                       whole(t.number(data::Avail::subbooked));
            out += "\n";
        }
        return out;
    }

    // The detail rows of a table in record order: "MM/DD/YYYY ITEM [order|wsid] qty sub s/b".
    std::string details(const std::shared_ptr<engine::Store>& store, std::string_view table) const {
        // No order is set, so rows come as they were appended. The order number is printed
        // untrimmed, and any padding shows inside the brackets.
        engine::OpenTable t(store, table);
        std::string out;
        for (t.goTop(); !t.eof(); t.skip()) {
            out += platform::formatDate(t.date(data::AvailDtl::date)) + " " +
                   trimmed(t.text(data::AvailDtl::partnumbr)) + " [" +
                   t.text(data::AvailDtl::ordernumbr) + "|" +
                   trimmed(t.text(data::AvailDtl::wsid)) + "] " +
                   whole(t.number(data::AvailDtl::orderqty));
            if (t.fieldIndex(data::AvailDtl::subrent))
                out += " sub " + whole(t.number(data::AvailDtl::subrent)) + "/" +
                       whole(t.number(data::AvailDtl::subbooked));
            out += "\n";
        }
        return out;
    }

    // Where a day's ordered, subrent or subbooked differs from the sum of its detail rows,
    // one line per fault; empty when the tables agree.
    std::string sumFaults(const std::shared_ptr<engine::Store>& store, std::string_view dayTable,
                          std::string_view detailTable) const {
        using Sums = std::tuple<double, double, double>;
        std::map<std::string, Sums> sums;
        engine::OpenTable d(store, detailTable);
        for (d.goTop(); !d.eof(); d.skip()) {
            // The key is the date as eight digits followed by the item, such as 20270301CHAIR. The
            // item is not trimmed here or below, so both tables must give it in the same form. A
            // new key starts from zero sums.
            Sums& s = sums[d.date(data::AvailDtl::date).ymd8() + d.text(data::AvailDtl::partnumbr)];
            std::get<0>(s) += d.number(data::AvailDtl::orderqty);
            std::get<1>(s) += d.number(data::AvailDtl::subrent);
            std::get<2>(s) += d.number(data::AvailDtl::subbooked);
        }
        std::string faults;
        engine::OpenTable t(store, dayTable);
        for (t.goTop(); !t.eof(); t.skip()) {
            const std::string key =
                t.date(data::Avail::date).ymd8() + t.text(data::Avail::partnumbr);
            // A day without detail rows is compared with zeros: nothing ordered is no fault, while
            // 2 ordered gives "ordered 2 details 0".
            const Sums s = sums.count(key) ? sums[key] : Sums{};
            const Sums rowSums{t.number(data::Avail::ordered), t.number(data::Avail::subrent),
                               t.number(data::Avail::subbooked)};
            // All three figures are compared exactly, but the message prints only the ordered
            // ones. A fault in subrent or subbooked alone therefore shows two equal numbers.
            if (rowSums != s)
                faults += key + " ordered " + whole(std::get<0>(rowSums)) + " details " +
                          whole(std::get<0>(s)) + "\n";
            // What remains after the loop has no day row. A second day row with the same key would
            // be compared with zeros.
            sums.erase(key);
        }
        // Detail rows that add up to zero need no day row and are passed over.
        for (const auto& [key, s] : sums)
            if (s != Sums{})
                faults += key + " has detail rows but no day row\n";
        return faults;
    }

    // Declared before g, which is built with it, so it is destroyed after g.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data;
    std::shared_ptr<engine::Store> temp;
    // Null until makeMultiSite() opens it.
    std::shared_ptr<engine::Store> shared;
    std::filesystem::path m_root;
};

} // namespace zentu::availability::test
