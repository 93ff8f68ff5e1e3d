/*
 * Checks the order and filters of the stock order and vendor tags, and the placeholder vendor
 * record. Tag cases each run in a table of their own; the placeholder test writes its record
 * through Vendor and reads it back from the open table.
 */
#include "data/purchasing.h"

#include "tag_check.h"

namespace zentu::data {
namespace {

using engine::Value;
using tagcheck::TableFixture;

class PurchasingTables : public TableFixture {};

TEST_F(PurchasingTables, TagsOrderAndFilterTheirRecords) {
    // In ucode the received lines drop out before the one line per order is chosen. PO-A is
    // therefore represented by record 2, not by the received record 1, record 3 repeats its key,
    // and PO-B has nothing left.
    checkTags({
        {"ucode holds one line per stock order that still has lines to receive",
         StkOrder::definition(),
         {{{"stkordcd", Value("PO-A")}, {"part_numbr", Value("TENT")}, {"received", Value(true)}},
          {{"stkordcd", Value("PO-A")}, {"part_numbr", Value("CHAIR")}},
          {{"stkordcd", Value("PO-A")}, {"part_numbr", Value("TABLE")}},
          {{"stkordcd", Value("PO-B")}, {"part_numbr", Value("LINEN")}, {"received", Value(true)}},
          {{"stkordcd", Value("PO-0")}, {"part_numbr", Value("GLASS")}}},
         "ucode",
         "part_numbr",
         "5:GLASS 2:CHAIR"},
        {"codeitem orders an order's lines by item",
         StkOrder::definition(),
         {{{"stkordcd", Value("PO-A")}, {"part_numbr", Value("TENT")}},
          {{"stkordcd", Value("PO-A")}, {"part_numbr", Value("CHAIR")}}},
         "codeitem",
         "part_numbr",
         "2:CHAIR 1:TENT"},
        {"ln and co ignore case",
         Vendor::definition(),
         {{{"lastname", Value("smith")}}, {{"lastname", Value("Adams")}}},
         "ln",
         "lastname",
         "2:Adams 1:smith"},
    });
}

// The placeholder stands first in account order: its blank number reads as 0.
TEST_F(PurchasingTables, PlaceholderVendorHasABlankAccountNumber) {
    auto table = create(Vendor::definition());
    append(*table, {{{"acctnum", Value("000001")}, {"company", Value("Tent Supply")}}});
    // Written second, the placeholder is record 2, so finding it at the top proves the tag's order
    // and not the order of entry.
    Vendor::writePlaceholder(*table);
    table->setOrder("acctnum");
    table->goTop();
    EXPECT_EQ(table->recno(), 2);
    // The values come back padded to their field widths. The account number is six blanks, and
    // accttypnum is the abbreviation VN followed by those six.
    EXPECT_EQ(table->text("acctnum") + "|" + table->text("accttype") + "|" +
                  table->text("typeabbr") + "|" + table->text("accttypnum"),
              "      |VENDOR    |VN|VN      ");
}

} // namespace
} // namespace zentu::data
