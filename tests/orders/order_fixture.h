// A small workstation for the order procedures: its working order in the temp folder (an
// empty header, 500 numbered lines, a delivery record) and the company tables beside it.
#pragma once

#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace zentu::orders::test {

// Builds a temporary workstation on disk for order tests: one store for the working order, another
// for company data, and a Globals whose work areas have both open. SetUp creates the tables and
// the blank records that later code edits in place, and tests then reach them by alias through
// table(). Amounts are compared as text, which the formatter here fixes at two decimals, so 15
// becomes "15.00".
inline std::string money(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

class OrderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.make("data/temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root.path());
        g->KytOEGV();
        // Both folder names must be set before the stores are opened, since resolve() turns them
        // into paths under the temporary root.
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";

        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        company = engine::Store::open(g->paths().resolve(g->datadir));
        temp->createTable(data::TmpOrder::definition());
        temp->createTable(data::TmpItems::definition());
        temp->createTable(data::TmpShip::definition());
        company->createTable(data::CoCtrl::definition());
        company->createTable(data::AcctInfo::definition());
        company->createTable(data::ShipTo::definition());
        company->createTable(data::IvcMas::definition());

        auto& areas = g->workAreas();
        // Given the alias co_ctrl explicitly, unlike the other areas here, which pass none.
        areas
            .use(company, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                 "co_ctrl")
            .appendBlank();
        // The blank customer record is there to be filled by replace(), whereas ShipTo and IvcMas
        // start without records.
        areas.use(company, data::AcctInfo::kTable).appendBlank();
        areas.use(company, data::ShipTo::kTable);
        areas.use(company, data::IvcMas::kTable);
        areas.use(temp, data::TmpShip::kTable, engine::UseMode::Exclusive).appendBlank();
        auto& items = areas.use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            // One transaction covers all the appended lines, and the inner block ends it before
            // the header table is opened.
            engine::StoreTransaction writes(*temp);
            for (int n = 1; n <= data::TmpItems::kLines; ++n) {
                items.appendBlank();
                // Lines are numbered from 1 in append order, so record n holds line n. setLine
                // relies on this when it goes to a line by its number.
                items.replace(data::OrdItem::linenumbr, n);
            }
            // Buffered changes are written out before the commit, so that they belong to the
            // transaction.
            items.update();
            writes.commit();
        }
        areas.use(temp, data::TmpOrder::kTable, engine::UseMode::Exclusive).appendBlank();
    }

    void TearDown() override {
        // Globals goes first because its work areas use tables from both stores. The stores
        // follow, ahead of the folder that holds their files.
        g.reset();
        temp.reset();
        company.reset();
    }

    // The alias must belong to an area already in use, as the result of find() is dereferenced
    // directly.
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }

    // Fills working line n with an item at a price and quantity for one time unit.
    void setLine(int n, const std::string& item, double price, double qty,
                 const char* salescat = "SALE") {
        auto& items = table("tmpitems");
        items.go(n);
        // Ordered and shipped quantities are equal and the time quantity is 1, so the extension is
        // simply price times quantity: 5.00 and 3 give 15.00. Nothing is calculated by the order
        // procedures here.
        items.replace({{data::OrdItem::partnumbr, item},
                       {data::OrdItem::price1, price},
                       {data::OrdItem::orderqnty, qty},
                       {data::OrdItem::shipqnty, qty},
                       {data::OrdItem::timeqty, 1.0},
                       {data::OrdItem::priceext, price * qty},
                       {data::OrdItem::salescat, salescat},
                       {data::OrdItem::taxstatus, "Y"}});
        items.update();
    }

    zentu::testing::TempFolder m_root; // first in, so that it goes last
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> temp;
    std::shared_ptr<engine::Store> company;
};

} // namespace zentu::orders::test
