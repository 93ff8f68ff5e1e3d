/*
 * Exercises the low stock report form, its vendor box, the purge of old purchase-order lines and
 * the deletion of one purchase order against the tables of PurchasingFixture. Dialog answers are
 * queued before the call that asks for them, and results are read back from the recorded report,
 * the dialog transcript or the records as rows prints them. In that print a star marks a deleted
 * record, which tells a record that was removed from one that was just marked.
 */
#include "purchasing/low_stock.h"

#include "purchasing_fixture.h"

#include "engine/errors.h"
#include "engine/locks.h"

namespace zentu::purchasing::test {
namespace {

class LowStock : public PurchasingFixture {
public:
    // The item numbers of the low stock report's single run.
    std::string listedItems(LowStockForm& form) {
        form.run();
        std::string out;
        if (presenter.documents.empty())
            return "no run";
        // TearDown leaves the presenter's documents in place, so the last one is taken as the run
        // just made.
        const std::string text = documentText(presenter.documents.size() - 1);
        // The result follows this list and not the page, so the expected strings say nothing about
        // print order. The bars on both sides force a match on a whole text item: the default
        // description "Item AT" does not count as AT.
        for (const char* number : {"AT", "ORDERED", "OVER", "KEEP", "NOQTY", "NOPART", "RENTAL"})
            if (text.find("| " + std::string(number) + " |") != std::string::npos)
                out += std::string(number) + " ";
        return out;
    }
};

TEST_F(LowStock, ListsItemsAtOrUnderTheirLevelOnHand) {
    struct Case {
        const char* name;
        LowStockSource source;
        std::string vendor;
        const char* expected;
    };
    const Case cases[] = {
        {"by item number", LowStockSource::ItemNumber, "", "AT ORDERED NOPART RENTAL "},
        {"by vendor part number", LowStockSource::VendorPartNumber, "", "AT ORDERED RENTAL "},
        {"one vendor", LowStockSource::ItemNumber, "12", "ORDERED "},
        {"a vendor not on file", LowStockSource::ItemNumber, "77", "AT ORDERED NOPART RENTAL "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already called SetUp once, so the loop drops that installation
        // before building a fresh one; otherwise items and vendors of earlier cases would pile up.
        TearDown();
        SetUp();
        // Number 000012, which ORDERED carries and the third case types as 12, takes twelve
        // vendors to reach.
        for (int n = 1; n <= 12; ++n)
            addVendors({{"Vendor " + std::to_string(n), false}});
        // AT sits exactly on its level (6 of 6) and is listed; OVER with 7 is not. ORDERED has 2
        // on hand and 9 on order, 11 together, yet is listed because stock on order is not
        // counted. KEEP drops out through nodeplete, NOQTY through a reorder quantity of 0, and
        // NOPART when the source is the vendor part number.
        addItems({{"AT", 6, 0, 6, 5, "SALE", false, "000001", "P1"},
                  {"ORDERED", 2, 9, 6, 5, "SALE", false, "000012", "P2"},
                  {"OVER", 7, 0, 6, 5, "SALE", false, "", "P3"},
                  {"KEEP", 0, 0, 6, 5, "SALE", true, "", "P4"},
                  {"NOQTY", 0, 0, 6, 0, "SALE", false, "", "P5"},
                  {"NOPART", 0, 0, 6, 5, "SALE", false, "", ""},
                  {"RENTAL", 0, 0, 6, 5, "RENT", false, "", "P7"}});
        LowStockForm form(*g, {}, reportServices);
        form.source = c.source;
        form.typeVendor(c.vendor);
        form.leaveVendor();
        EXPECT_EQ(listedItems(form), c.expected);
        // The report key of the items is left alone.
        EXPECT_EQ(rows(d::Invt::kTable, {d::Invt::vndr_part}).find("P"), std::string::npos);
    }
}

TEST_F(LowStock, TheVendorBoxTellsWhetherTheVendorIsOnFile) {
    for (int n = 1; n <= 12; ++n)
        addVendors({{n == 12 ? "Twelve Supply" : "V", false}});
    LowStockForm form(*g, {}, reportServices);
    form.typeVendor("12");
    form.leaveVendor();
    EXPECT_EQ(form.vendor(), "000012");
    form.typeVendor("77");
    form.leaveVendor();
    // A number not on file empties the box to six blanks, which is why the case with vendor 77
    // above lists the same items as no vendor.
    EXPECT_EQ(form.vendor(), "      ");
    EXPECT_EQ(dialogs.transcript(), "note Vendor set to: Twelve Supply (3000 ms) -> no key\n"
                                    "note Vendor not found. (3000 ms) -> no key\n");
    form.pickVendor('A');
    EXPECT_EQ(dialogs.lines().back(), "message \"Call for setup assistance.\" [Ok] Cannot set "
                                      "vendor code without Vendor file. -> Ok");
}

TEST_F(LowStock, ThePurgeRemovesLinesSavedMoreThan90DaysAgo) {
    // Counted from 15 June 2026, 91 days back is 16 March and 90 days back is 17 March; a line
    // exactly on the limit is kept.
    addPoLine("OLD", "CUPS", 1, 1, {}, g->gvWsDate.addDays(-91));
    addPoLine("EDGE", "CUPS", 1, 1, {}, g->gvWsDate.addDays(-90));
    addPoLine("NEW", "CUPS", 1, 1, {}, g->gvWsDate);
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    DelStkOrd(*g);
    // EDGE and NEW were records 2 and 3 and are now 1 and 2 without a star, so the purge
    // physically removes records.
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::stkordcd}), "1: EDGE\n2: NEW\n");
    EXPECT_NE(dialogs.transcript().find("\"About to delete 1 purchase order items.\" [YesNo] Okay"),
              std::string::npos);
    EXPECT_EQ(table(d::StkOrder::kTable).mode(), engine::UseMode::Shared);
    EXPECT_EQ(table(d::StkOrder::kTable).buffering(), engine::Buffering::Row);
}

TEST_F(LowStock, APurgeRefusedExclusiveUseDeletesNothing) {
    addPoLine("OLD", "CUPS", 1, 1, {}, g->gvWsDate.addDays(-200));
    // A second lock file object on the same path plays another workstation; its shared use is
    // enough to refuse the exclusive use the purge needs.
    engine::LockFile otherWorkstation(data->folder() / "zentu.lck");
    const char holder = 0;
    ASSERT_TRUE(otherWorkstation.acquireUse(data->tableId(d::StkOrder::kTable),
                                            engine::LockFile::Use::Shared, &holder));
    dialogs.answer(Answer::Yes);
    EXPECT_THROW(DelStkOrd(*g), engine::TableInUse);
    EXPECT_EQ(table(d::StkOrder::kTable).recordCount(), 1);
    EXPECT_EQ(table(d::StkOrder::kTable).mode(), engine::UseMode::Shared);
}

TEST_F(LowStock, DeletingOnePoLeavesTheOthers) {
    addPoLine("JUNE", "CUPS", 1);
    addPoLine("JUNE2", "CUPS", 2);
    addPoLine("JUNE", "FORKS", 3);
    Del1PO form(*g, [](OpenTable& names) -> std::optional<std::string> {
        names.goTop();
        return names.text(stkordcd);
    });
    form.selectFromList();
    EXPECT_EQ(form.poName(), "JUNE");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    form.deleteOrder();
    // Both JUNE lines are marked, lose their name and become received, while JUNE2 is untouched:
    // names match in full, not by prefix. Records keep their numbers, unlike after the purge.
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::stkordcd, d::StkOrder::received}),
              "1*:  T\n2: JUNE2 F\n3*:  T\n");
    EXPECT_EQ(form.poName(), "");
    form.typePoName("june");
    form.deleteOrder();
    EXPECT_EQ(
        dialogs.lines().back(),
        "message \"Abandoning request!\" [Ok] No previous Stock Order by name provided. -> Ok");
}

TEST_F(LowStock, EitherNoKeepsThePo) {
    addPoLine("JUNE", "CUPS", 1);
    for (const Answer second : {Answer::No, Answer::Yes}) {
        Del1PO form(*g, {});
        form.typePoName("JUNE");
        // The first pass answers Yes and then No; the second answers a single No, because refusing
        // the first question ends the request.
        dialogs.answer(second == Answer::No ? Answer::Yes : Answer::No);
        if (second == Answer::No)
            dialogs.answer(Answer::No);
        form.deleteOrder();
    }
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::stkordcd}), "1: JUNE\n");
    dialogs.answer(Answer::No);
    Del1StkOrd(*g, [](Del1PO&) { ADD_FAILURE() << "opened"; }, {});
}

} // namespace
} // namespace zentu::purchasing::test
