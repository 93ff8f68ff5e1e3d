/*
 * Takes ordered stock through selection, receiving form, recording and printing, with dialog
 * answers queued beforehand. fromItems and fromPo keep a test's steps in onForm and open a
 * selection, whose runForm service calls them while the form is open. The steps type into working
 * lines found by item number and then record or print. Results are read back as text from the
 * items, the PO lines and the working table, which recording has to keep in agreement. Tests with
 * a table of cases rebuild the fixture for each case.
 */
#include "purchasing/receiving.h"

#include "purchasing_fixture.h"

#include "report/layout.h"

namespace zentu::purchasing::test {
namespace {

class Receiving : public PurchasingFixture {
public:
    ReceivingServices services() {
        ReceivingServices s;
        s.reports = reportServices;
        s.runForm = [this](ReceivingForm& form) {
            // A selection opened without steps leaves this empty, and calling an empty
            // std::function throws.
            if (onForm)
                onForm(form);
        };
        // Plays the list of open orders: notes every name offered in `listed`, then picks the
        // first, or nothing when the list is empty.
        s.browseNames = [this](OpenTable& names) -> std::optional<std::string> {
            listed.clear();
            for (names.goTop(); !names.eof(); names.skip())
                listed += std::string(engine::trim(names.text(stkordcd))) + ",";
            // The loop has run to the end of the table, so the first name has to be sought again
            // before it is returned.
            names.goTop();
            return names.eof() ? std::nullopt : std::optional<std::string>(names.text(stkordcd));
        };
        return s;
    }
    // The receiving form over the items on order.
    void fromItems(const std::function<void(ReceivingForm&)>& form) {
        onForm = form;
        RcvStkForm selection(*g, services());
        // Items of other categories are to be shown too; the rental case of the cost test needs
        // this.
        selection.salesOnly = false;
        selection.createFromItems();
    }
    void fromPo(const std::string& name, const std::function<void(ReceivingForm&)>& form) {
        onForm = form;
        RcvStkForm selection(*g, services());
        selection.typePoName(name);
        // Kept for the tests that check what the selection does when no form opens.
        step = selection.getNamed();
    }
    // Types into the field of the line of `item` (the first one unless `nth`).
    void type(ReceivingForm& form, const std::string& item, std::string_view field,
              const std::string& text, int nth = 1) {
        OpenTable& l = form.lines();
        // The count goes down on matching lines alone, because the item is compared first. With
        // nth 2, the first match brings it to 1 and the second to 0, which is the line edited.
        for (l.goTop(); !l.eof(); l.skip())
            if (engine::trim(l.text(d::Invt::part_numbr)) == item && --nth == 0) {
                form.edit(l.recno(), field, text);
                return;
            }
        // Ends this method only; the steps that called it go on.
        FAIL() << item;
    }

    std::function<void(ReceivingForm&)> onForm;
    std::string listed;
    ReceivingStep step = ReceivingStep::Stay;
};

// Five pieces at 3 arrive on an item that cost 2. With 10 on hand the average is (10 x 2 + 5 x 3)
// / 15 = 2.33333. In the other cases the new cost simply replaces the old one, also with -2 on
// hand, where an average would mean nothing.
TEST_F(Receiving, TheCostAveragesOnlyOverStockOnHandOfSaleItems) {
    struct Case {
        const char* name;
        double onHand;
        bool averaging;
        const char* salescat;
        const char* expected; // on hand, cost
    };
    const Case cases[] = {
        {"averaged", 10, true, "SALE", "15 2.33333"},
        {"nothing on hand", 0, true, "SALE", "5 3.00000"},
        {"below zero", -2, true, "SALE", "3 3.00000"},
        {"averaging off", 10, false, "SALE", "15 3.00000"},
        {"rental item", 10, true, "RENT", "15 3.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand so that no item or setting of the last case remains. The framework's own
        // calls pair with the first SetUp and the last TearDown.
        TearDown();
        SetUp();
        company(d::CoCtrl::costavreg, c.averaging);
        company(d::CoCtrl::backorders, true);
        addItems({{"CUPS", c.onHand, 5, 0, 0, c.salescat, false, "", "", 2.0}});
        dialogs.answer(Answer::Yes);
        fromItems([&](ReceivingForm& form) {
            type(form, "CUPS", d::Invt::cost, "3");
            form.record();
        });
        EXPECT_EQ(item("CUPS", {d::Invt::on_hand, d::Invt::cost}), c.expected);
        // The whole 5 ordered came in, so nothing stays on order, and the receipt carries the
        // working date.
        EXPECT_EQ(item("CUPS", {d::Invt::on_order, d::Invt::last_rcpt}), "0 20260615");
    }
}

// Of 10 ordered 3 arrive, leaving 7 if back orders are allowed and 0 if not. The vendor's own
// setting goes before the company's, which counts when the line has no vendor, an unknown one, or
// there is no vendor table.
TEST_F(Receiving, WhatIsLeftOnOrderFollowsTheBackOrderRule) {
    struct Case {
        const char* name;
        bool vendorTable;
        const char* vendor; // of the line
        bool companyBackOrders;
        const char* onOrder;
    };
    const Case cases[] = {
        {"vendor allows", true, "000001", false, "7"},
        {"vendor refuses", true, "000002", true, "0"},
        {"not on file, company allows", true, "000099", true, "7"},
        {"not on file, company refuses", true, "000099", false, "0"},
        {"no vendor, company allows", true, "", true, "7"},
        {"no vendor, company refuses", true, "", false, "0"},
        {"no vendor table, company allows", false, "000001", true, "7"},
        {"no vendor table, company refuses", false, "000001", false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The vendors get the numbers 000001 and 000002 in this order, which the cases refer to;
        // 000099 is on nobody.
        addVendors({{"Takes Back Orders", true}, {"Ships Once", false}});
        if (!c.vendorTable)
            g->workAreas().close(d::Vendor::kTable);
        company(d::CoCtrl::backorders, c.companyBackOrders);
        addItems({{"CUPS", 0, 10, 0, 0, "SALE", false, c.vendor}});
        dialogs.answer(Answer::Yes);
        fromItems([&](ReceivingForm& form) {
            type(form, "CUPS", d::Invt::reord_qty, "3");
            form.record();
        });
        EXPECT_EQ(item("CUPS", {d::Invt::on_hand, d::Invt::on_order}),
                  std::string("3 ") + c.onOrder);
    }
}

TEST_F(Receiving, OverReceiptCancelsAndZeroQuantities) {
    company(d::CoCtrl::backorders, true);
    addItems({{"OVER", 0, 4}, {"CANCEL", 0, 10}, {"ZERO", 0, 6}});
    dialogs.answer(Answer::Yes);
    fromItems([&](ReceivingForm& form) {
        type(form, "OVER", d::Invt::reord_qty, "9");
        type(form, "CANCEL", d::Invt::reord_qty, "4");
        // Cancelling turns the typed 4 into the quantity to take off the order and sets the
        // quantity received to 0.
        type(form, "CANCEL", d::Invt::kit, "Y");
        type(form, "CANCEL", d::Invt::reord_qty, "5"); // stays 0 while cancelled
        type(form, "ZERO", d::Invt::reord_qty, "0");
        form.record();
        // The ZERO line stays unmarked, so it can still be received later, while the cancelled
        // line counts as dealt with.
        EXPECT_EQ(rows(kStkOrd, {d::Invt::part_numbr, d::Invt::reord_qty, d::Invt::on_order,
                                 d::Invt::kit, received}),
                  "1: CANCEL 0 4 T T\n2: OVER 9 4 F T\n3: ZERO 0 6 F F\n");
    });
    EXPECT_EQ(dialogs.lines().front(), "message \"Confirmation Required\" [YesNo] About to "
                                       "record 2 items received. Continue? -> Yes");
    // 9 received against 4 ordered leaves 0 on order, not -5.
    EXPECT_EQ(item("OVER", {d::Invt::on_hand, d::Invt::on_order}), "9 0");
    // The cancelled 4 come off the 10 on order and nothing is added to stock.
    EXPECT_EQ(item("CANCEL", {d::Invt::on_hand, d::Invt::on_order}), "0 6");
    EXPECT_EQ(item("ZERO", {d::Invt::on_hand, d::Invt::on_order}), "0 6");
}

TEST_F(Receiving, APoNameTakesItsOwnLinesOnly) {
    addItems({{"CUPS", 0, 30}, {"FORKS", 0, 5}});
    addPoLine("JUNE", "CUPS", 10);
    addPoLine("JUNE2", "CUPS", 20);
    addPoLine("JUNE", "FORKS", 5);
    std::string shown;
    // Small letters and a trailing blank still find JUNE, yet the name must match whole: JUNE2 is
    // not taken along.
    fromPo("june ", [&](ReceivingForm& form) {
        EXPECT_EQ(form.caption(), "Stock Receiving Form - for order JUNE");
        for (form.lines().goTop(); !form.lines().eof(); form.lines().skip())
            shown += std::string(engine::trim(form.lines().text(d::Invt::part_numbr))) + " ";
    });
    EXPECT_EQ(shown, "CUPS FORKS ");
    fromPo("JULY", [&](ReceivingForm&) { ADD_FAILURE() << "opened"; });
    EXPECT_EQ(step, ReceivingStep::Stay);
    EXPECT_EQ(
        dialogs.lines().back(),
        "message \"Abandoning request!\" [Ok] No previous Stock Order by name provided. -> Ok");
    // An empty name stands for no limit, so the lines of both orders are shown.
    fromPo("", [&](ReceivingForm& form) { EXPECT_EQ(form.lines().recordCount(), 3); });
}

// Two lines of one order name the same item, so item and PO name together cannot tell them apart.
// With the first set to 0, just the line of 20 may be marked, and the stock on hand must be 20.
TEST_F(Receiving, EachWorkingLineMarksItsOwnPoLine) {
    addItems({{"CUPS", 0, 30}});
    addPoLine("JUNE", "CUPS", 10);
    addPoLine("JUNE", "CUPS", 20);
    addPoLine("JUNE2", "CUPS", 7);
    dialogs.answer(Answer::Yes);
    fromPo("JUNE", [&](ReceivingForm& form) {
        type(form, "CUPS", d::Invt::reord_qty, "0", 1);
        form.record();
    });
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::stkordcd, d::StkOrder::received}),
              "1: JUNE F\n2: JUNE T\n3: JUNE2 F\n");
    EXPECT_EQ(item("CUPS", {d::Invt::on_hand}), "20");
    // The list of open orders still offers both names.
    dialogs.answer(Answer::Yes);
    RcvStkForm selection(*g, services());
    // Picking a name fills it in and moves on to the Get button; the form is not opened yet.
    EXPECT_EQ(selection.selectFromList(), ReceivingStep::FocusGet);
    EXPECT_EQ(listed, "JUNE,JUNE2,");
    EXPECT_EQ(selection.poName(), "JUNE");
}

TEST_F(Receiving, AMissingItemIsToldAndItsLineStaysOpen) {
    addItems({{"CUPS", 0, 5}});
    addPoLine("JUNE", "CUPS", 5);
    addPoLine("JUNE", "GONE", 3);
    dialogs.answer(Answer::Yes);
    fromPo("JUNE", [&](ReceivingForm& form) {
        // The missing item must not stop the lines around it: CUPS is recorded in the same run.
        form.record();
        EXPECT_EQ(rows(kStkOrd, {d::Invt::part_numbr, received}), "1: CUPS T\n2: GONE F\n");
    });
    EXPECT_NE(dialogs.transcript().find("note GONE NOT found. (2000 ms)"), std::string::npos);
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::received}), "1: T\n2: F\n");
}

TEST_F(Receiving, ALargeQuantityIsAskedUntilConfirmedAndKept) {
    addItems({{"CUPS", 0, 5}});
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    fromItems([&](ReceivingForm& form) {
        // This one entry uses up all three answers, because the question comes back after every
        // No. The quantity is kept as typed.
        type(form, "CUPS", d::Invt::reord_qty, "1200");
        EXPECT_EQ(rows(kStkOrd, {d::Invt::reord_qty}), "1: 1200\n");
    });
    EXPECT_EQ(dialogs.lines().size(), 3u);
    EXPECT_EQ(dialogs.lines().back(),
              "message \"Warning\" [YesNo] Quantity may be too large. / Please double check "
              "quantity. / Have you checked it? -> Yes");
}

TEST_F(Receiving, AReceivedLineKeepsItsValuesButTheLevel) {
    addItems({{"CUPS", 0, 5}});
    dialogs.answer(Answer::Yes);
    fromItems([&](ReceivingForm& form) {
        form.record();
        // After recording, the quantity would no longer match what went into stock, so 3 is
        // refused and 5 stays; the level is still open to change.
        type(form, "CUPS", d::Invt::reord_qty, "3");
        type(form, "CUPS", d::Invt::reord_levl, "8");
        EXPECT_EQ(rows(kStkOrd, {d::Invt::reord_qty, d::Invt::reord_levl}), "1: 5 8\n");
    });
    EXPECT_NE(dialogs.transcript().find("note Cannot change values after recorded."),
              std::string::npos);
}

TEST_F(Receiving, AFailedWriteChangesNothing) {
    addItems({{"CUPS", 0, 5}, {"FORKS", 0, 6}});
    addPoLine("JUNE", "CUPS", 5);
    addPoLine("JUNE", "FORKS", 6);
    dialogs.answer(Answer::Yes);
    fromPo("JUNE", [&](ReceivingForm& form) {
        // Failing the third write lets two go through first, so the test shows that these are
        // taken back as well.
        data->failNthWrite(3);
        EXPECT_ANY_THROW(form.record());
        // Zero turns the failure off before the tables are read again.
        data->failNthWrite(0);
        // The working lines must stay open too; marked as received, they could not be recorded on
        // a second try.
        EXPECT_EQ(rows(kStkOrd, {received}), "1: F\n2: F\n");
    });
    EXPECT_EQ(item("CUPS", {d::Invt::on_hand, d::Invt::on_order}), "0 5");
    EXPECT_EQ(item("FORKS", {d::Invt::on_hand, d::Invt::on_order}), "0 6");
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::received}), "1: F\n2: F\n");
}

} // namespace
} // namespace zentu::purchasing::test

namespace zentu::purchasing::test {
namespace {

// The two calls share the five answers. The third is the No to the vendor confirmation, and two
// documents still come out, so that No does not give up the printing.
TEST_F(Receiving, PrintPoInScreenOrderOrByVendorAfterConfirming) {
    addVendors({{"Acme Supply", false}});
    addItems({{"CUPS", 0, 5}});
    addPoLine("JUNE", "CUPS", 5, 1, "000001");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    fromPo("JUNE", [&](ReceivingForm& form) {
        form.printPo();
        form.printPo();
    });
    ASSERT_EQ(presenter.documents.size(), 2u);
    EXPECT_NE(documentText(0).find("PURCHASE ORDER | "), std::string::npos);
    EXPECT_NE(documentText(1).find("PURCHASES | "), std::string::npos);
    EXPECT_NE(documentText(1).find("Acme Supply"), std::string::npos);
    EXPECT_EQ(dialogs.lines().at(2), "message \"Confirmation needed.\" [YesNo] Confirm vendor "
                                     "order for printing. -> No");
}

TEST_F(Receiving, EveryPurchasingLayoutReadsBackAsALayout) {
    for (const char* name :
         {"Purchases", "Purchases2", "Received", "lowstock", "VndLowStk", "VendLs"}) {
        SCOPED_TRACE(name);
        const auto file = d::shippedLayoutFolder() / (std::string(name) + ".zrl");
        // Checked apart from loading, so that a layout that is not there is told from one that
        // cannot be read.
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_NO_THROW(report::Layout::load(file));
    }
}

} // namespace
} // namespace zentu::purchasing::test
