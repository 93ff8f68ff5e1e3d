// A first save gives this workstation's unsaved bookings the new number, and only those.
#include "orders/unsaved_bookings.h"

#include "order_fixture.h"

#include "data/availability.h"
#include "engine/text.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Value;

// Fills both booking tables with the same five rows, so that a test can compare which rows take
// the new number in each. rows() turns a table into text, one line per record.
class UnsavedBookings : public test::OrderFixture {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        company->createTable(d::AvailDtl::definition());
        company->createTable(d::CmAvlDtl::definition());
        g->workAreas().use(company, d::AvailDtl::kTable, engine::UseMode::Shared,
                           engine::Buffering::Row);
        g->workAreas().use(company, d::CmAvlDtl::kTable, engine::UseMode::Shared,
                           engine::Buffering::Row);
        g->gvWsId = "WS2";
        // In lower case on purpose of the comparison: the rows say NORTH, so the tests pass only
        // if the store code is matched regardless of case.
        g->gvStoreCd = "north";
        // Rows as workstation, store code, order number, item.
        for (auto alias : {"availdtl", "cmavldtl"}) {
            auto& rows = table(alias);
            // Rows 1 and 5 are unsaved bookings of this workstation and store. Each of the others
            // differs in one respect: row 2 has another workstation, row 3 already has a number,
            // row 4 has another store. Two matching rows with others between them show that the
            // renaming goes on after its first hit.
            for (const auto& [wsid, store, order, item] :
                 {std::tuple{"WS2", "NORTH", "", "TENT"}, std::tuple{"WS1", "NORTH", "", "TENT"},
                  std::tuple{"WS2", "NORTH", "0000007", "CHAIR"},
                  std::tuple{"WS2", "SOUTH", "", "TABLE"},
                  std::tuple{"WS2", "NORTH", "", "LINEN"}}) {
                rows.appendBlank();
                rows.replace({{d::AvailDtl::wsid, Value(wsid)},
                              {d::AvailDtl::storecd, Value(store)},
                              {d::AvailDtl::ordernumbr, Value(order)},
                              {d::AvailDtl::partnumbr, Value(item)}});
                // The rows are written and unlocked before the next is added, so no pending change
                // or lock of the setup is left when the renaming starts.
                rows.update();
                rows.unlock();
            }
        }
        // Selected last, so a test can check that the renaming gives the selection back.
        g->workAreas().select("tmporder");
    }

    // Record order: number, workstation, store, order number, item.
    std::string rows(const char* alias) {
        auto& t = table(alias);
        std::string out;
        // The index order is switched off first, so rows come in record order. The renaming
        // changes the order number, and the listing must not depend on that.
        for (t.setOrder({}), t.goTop(); !t.eof(); t.skip()) {
            out += std::to_string(t.recno());
            for (auto field : {d::AvailDtl::wsid, d::AvailDtl::storecd, d::AvailDtl::ordernumbr,
                               d::AvailDtl::partnumbr}) {
                const std::string value(engine::trim(t.text(field)));
                out += " " + (value.empty() ? "-" : value);
            }
            out += "\n";
        }
        return out;
    }
};

TEST_F(UnsavedBookings, OnlyThisWorkstationsUnsavedRowsTakeTheNumber) {
    // Needed for the company-wide table to be renamed at all. Row 4 then shows the difference:
    // availdtl ignores the store and numbers it, cmavldtl does not.
    g->gvMultiSite = true;
    renameUnsavedBookings(*g, "0000042");
    EXPECT_EQ(rows("availdtl"), "1 WS2 NORTH 0000042 TENT\n"
                                "2 WS1 NORTH - TENT\n"
                                "3 WS2 NORTH 0000007 CHAIR\n"
                                "4 WS2 SOUTH 0000042 TABLE\n"
                                "5 WS2 NORTH 0000042 LINEN\n");
    // Company-wide rows belong to a location: another store's unsaved row stays unsaved.
    EXPECT_EQ(rows("cmavldtl"), "1 WS2 NORTH 0000042 TENT\n"
                                "2 WS1 NORTH - TENT\n"
                                "3 WS2 NORTH 0000007 CHAIR\n"
                                "4 WS2 SOUTH - TABLE\n"
                                "5 WS2 NORTH 0000042 LINEN\n");
    EXPECT_EQ(g->workAreas().selected(), &table("tmporder"));
}

// Without gvMultiSite, even rows 1 and 5, which match in all respects, keep a blank number in the
// company-wide table.
TEST_F(UnsavedBookings, SingleSiteLeavesTheCompanyWideRows) {
    renameUnsavedBookings(*g, "0000042");
    EXPECT_EQ(rows("cmavldtl"), "1 WS2 NORTH - TENT\n"
                                "2 WS1 NORTH - TENT\n"
                                "3 WS2 NORTH 0000007 CHAIR\n"
                                "4 WS2 SOUTH - TABLE\n"
                                "5 WS2 NORTH - LINEN\n");
}

TEST_F(UnsavedBookings, AFailedSaveLeavesTheRowsUnsaved) {
    {
        // The transaction is never committed, so leaving the block undoes the renaming. The rows
        // must be read after the block, since inside it they could still show the new number.
        engine::StoreTransaction save(*company);
        renameUnsavedBookings(*g, "0000042");
    }
    EXPECT_EQ(rows("availdtl"), "1 WS2 NORTH - TENT\n"
                                "2 WS1 NORTH - TENT\n"
                                "3 WS2 NORTH 0000007 CHAIR\n"
                                "4 WS2 SOUTH - TABLE\n"
                                "5 WS2 NORTH - LINEN\n");
}

} // namespace
} // namespace zentu::orders
