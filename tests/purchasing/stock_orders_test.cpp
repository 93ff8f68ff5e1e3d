/*
 * Follows low items from the selection through the stock order form to Order Stock, and checks
 * what is written to items, PO lines and the working table. `select` sets key and category choice,
 * opens the form with a test's steps as its runForm service and keeps the selection's result in
 * `step`. The steps work on the form's lines while it is open, and questions are answered from a
 * queue filled beforehand. A revisit takes up the working table left by an earlier selection, so
 * its tests call `select` first.
 */
#include "purchasing/stock_orders.h"

#include "purchasing_fixture.h"

namespace zentu::purchasing::test {
namespace {

class StockOrders : public PurchasingFixture {
public:
    // The selection of `key`, the form over LwStkOrd given to `form` while it is open.
    void select(const reports::KeySelection& key, bool salesOnly,
                const std::function<void(StkOrderForm&)>& form) {
        StockOrderServices services;
        services.reports = reportServices;
        // The pickers answer by leaving a record number in the shared globals, as the form expects
        // to find it after the call.
        services.pickVendor = [this](shell::Globals& g) { pickVendor(g); };
        services.pickItem = [this](shell::Globals& g) { g.selectedrn = pickedItem; };
        services.runForm = form;
        LwStkOrdForm selection(*g, services);
        selection.key() = key;
        selection.salesOnly = salesOnly;
        step = selection.create();
    }
    void pickVendor(shell::Globals& g) {
        // Cleared first, so that an earlier choice is not taken for a new one when nothing is
        // picked or the number is not on file.
        g.selectedrn = 0;
        if (pickedVendor.empty())
            return;
        OpenTable& v = table(d::Vendor::kTable);
        v.setOrder("acctnum");
        if (v.seek(Value(pickedVendor)))
            g.selectedrn = v.recno();
    }
    // Walks the lines as the form shows them, so a filter on the form shortens the result. A line
    // with an empty item number adds a single blank. The table is left past its last line.
    std::string lines(StkOrderForm& form) {
        std::string out;
        OpenTable& l = form.lines();
        for (l.goTop(); !l.eof(); l.skip())
            out += std::string(engine::trim(l.text(d::Invt::part_numbr))) + " ";
        return out;
    }
    // Types the quantity of the line of `item`.
    void setQty(StkOrderForm& form, const std::string& item, const std::string& qty) {
        // Edits the first line of the item. An item that has no line changes nothing and raises no
        // error.
        OpenTable& l = form.lines();
        for (l.goTop(); !l.eof(); l.skip())
            if (engine::trim(l.text(d::Invt::part_numbr)) == item) {
                form.edit(l.recno(), d::Invt::reord_qty, qty);
                return;
            }
    }

    SelectionStep step = SelectionStep::Stay;
    std::string pickedVendor;
    // A record number in the item table; 0 stands for no choice.
    std::int64_t pickedItem = 0;
};

// An item is taken when on hand plus on order is at or under its level, it has a quantity to
// reorder and it is depletable. AT has 4 + 2 = 6 against 6 and is in; OVER has 4 + 3 = 7 and is
// out; BLOCK has 0 against 0 and is in.
TEST_F(StockOrders, SelectionTakesTheItemsAtOrUnderTheirLevel) {
    struct Case {
        const char* name;
        reports::KeySelection key;
        bool salesOnly;
        const char* expected;
    };
    // A limit is compared over its own length: up to "B" still takes BELOW and BLOCK, though both
    // sort after "B" alone. The partial key reads two characters from position 2, which are LO in
    // BLOCK but EL in BELOW.
    const Case cases[] = {
        {"all sale items", {}, true, "AT BELOW BLOCK "},
        {"every category", {}, false, "AT BELOW BLOCK RENTAL "},
        {"range up to B", {reports::KeySource::ItemNumber, {}, "", "B"}, false, "AT BELOW BLOCK "},
        {"range from B",
         {reports::KeySource::ItemNumber, {}, "B", ""},
         false,
         "BELOW BLOCK RENTAL "},
        {"part of the number",
         {reports::KeySource::ItemNumber, {true, 2, 2}, "LO", "LO"},
         false,
         "BLOCK "},
        {"description",
         {reports::KeySource::Description, {}, "ITEM B", "ITEM B"},
         true,
         "BELOW BLOCK "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addItems({
            {"AT", 4, 2, 6, 5},                 // level equal to on hand plus on order
            {"BELOW", 1, 0, 6, 5},              // under its level
            {"BLOCK", 0, 0, 0, 3},              // nothing on hand, level 0
            {"OVER", 4, 3, 6, 5},               // what is on order lifts it above
            {"NOQTY", 0, 0, 6, 0},              // nothing to reorder
            {"KEEP", 0, 0, 6, 5, "SALE", true}, // not depletable
            {"RENTAL", 0, 0, 6, 5, "RENT"},
        });
        std::string shown;
        // The lines are copied while the form is open and compared after it has closed.
        select(c.key, c.salesOnly, [&](StkOrderForm& form) { shown = lines(form); });
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(step, SelectionStep::Close);
    }
}

// A partial key of length 0 and one starting at position 16 of a 15 character field are refused,
// with the focus sent to the field at fault. The third selection is valid but finds nothing, as 9
// on hand is above the level of 1.
TEST_F(StockOrders, RefusedPartialKeysAndNothingSelectedSayWhy) {
    addItems({{"OVER", 9, 0, 1, 5}});
    bool opened = false;
    select({reports::KeySource::ItemNumber, {true, 3, 0}, "", ""}, true,
           [&](StkOrderForm&) { opened = true; });
    EXPECT_EQ(step, SelectionStep::FocusLength);
    select({reports::KeySource::Description, {true, 16, 2}, "", ""}, true,
           [&](StkOrderForm&) { opened = true; });
    EXPECT_EQ(step, SelectionStep::FocusPosition);
    select({}, true, [&](StkOrderForm&) { opened = true; });
    EXPECT_EQ(step, SelectionStep::Close);
    // One flag serves all three selections: the form may not open for any of them.
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Partial Key Spec. Problem.\" [Ok] Length must be specified when a "
              "partial key is specified. -> Ok\n"
              "message \"Partial Key Spec. Problem.\" [Ok] Only 15 characters in source field. "
              "-> Ok\n"
              "message \"Ending request.\" [Ok] No records in PO file. -> Ok\n");
}

TEST_F(StockOrders, OrderStockRaisesOnOrderAndSavesTheLinesUnderThePoName) {
    addVendors({{"Acme Supply", false}});
    // The vendor is written once as "1" and once in full. Ordering leaves the short form in the
    // item as it was.
    addItems({{"CUPS", 2, 0, 10, 24, "SALE", false, "1", "C-1", 0.5},
              {"PLATES", 1, 0, 10, 12, "SALE", false, "000001", "P-9", 1.25}});
    dialogs.answer(Answer::Yes);
    select({}, true, [&](StkOrderForm& form) {
        form.typePoName("june");
        // Overrides the proposed 12, so that the order is seen to use the typed quantity.
        setQty(form, "PLATES", "20");
        form.orderStock();
        // Once lines are saved under the name it is locked, or later lines of the same form could
        // go to another order.
        EXPECT_TRUE(form.poNameReadOnly());
        EXPECT_EQ(form.poName(), "JUNE");
    });
    EXPECT_EQ(item("CUPS", {d::Invt::on_order, d::Invt::last_order, d::Invt::vendor_cd1}),
              "24 20260615 1");
    EXPECT_EQ(item("PLATES", {d::Invt::on_order}), "20");
    EXPECT_EQ(rows(d::StkOrder::kTable,
                   {d::StkOrder::stkordcd, d::StkOrder::part_numbr, d::StkOrder::reord_qty,
                    d::StkOrder::applied, d::StkOrder::received}),
              "1: JUNE CUPS 24 T F\n2: JUNE PLATES 20 T F\n");
    // Order Stock prints the order by itself; no step asked for it.
    EXPECT_EQ(presenter.documents.size(), 1u);
    EXPECT_NE(documentText(0).find("Acme Supply"), std::string::npos);
}

TEST_F(StockOrders, ARevisitKeepsThePoNameAndOrdersOnlyNewLines) {
    addItems({{"CUPS", 0, 0, 10, 24}, {"FORKS", 0, 0, 10, 6}});
    dialogs.answer(Answer::Yes);
    select({}, true, [&](StkOrderForm& form) {
        // A quantity of 0 keeps FORKS out of the first order, which leaves it open for the
        // revisit.
        setQty(form, "FORKS", "0");
        form.typePoName("JUNE");
        form.orderStock();
    });
    StockOrderServices services;
    services.reports = reportServices;
    services.runForm = [&](StkOrderForm& form) {
        EXPECT_TRUE(form.poNameReadOnly());
        // Has no effect on the locked name: the new line is saved under JUNE.
        form.typePoName("OTHER");
        setQty(form, "FORKS", "6");
        setQty(form, "CUPS", "99"); // ordered already: put back
        form.orderStock();
    };
    // The second order asks for its own confirmation, and the first answer is used up.
    dialogs.answer(Answer::Yes);
    LwStkOrdForm revisit(*g, services);
    revisit.revisit();
    // Still 24: not 48, which a second order of the same line would give, and not the 99 typed.
    EXPECT_EQ(item("CUPS", {d::Invt::on_order}), "24");
    EXPECT_EQ(item("FORKS", {d::Invt::on_order}), "6");
    EXPECT_EQ(rows(d::StkOrder::kTable,
                   {d::StkOrder::stkordcd, d::StkOrder::part_numbr, d::StkOrder::reord_qty}),
              "1: JUNE CUPS 24\n2: JUNE FORKS 6\n");
    EXPECT_NE(dialogs.transcript().find("note Cannot change values after recorded. (1000 ms)"),
              std::string::npos);
}

TEST_F(StockOrders, DuplicatesOrderOnceAndComeBackEmptyOnARevisit) {
    addItems({{"CUPS", 0, 0, 10, 24}});
    // The record number of CUPS, the one item on file, which the picker hands back.
    pickedItem = 1;
    dialogs.answer(Answer::Yes);
    select({}, true, [&](StkOrderForm& form) {
        form.addItem(); // the same item a second time
        form.typePoName("JUNE");
        form.orderStock();
    });
    // Two lines of 24 raise the quantity on order once, not to 48.
    EXPECT_EQ(item("CUPS", {d::Invt::on_order}), "24");
    EXPECT_NE(dialogs.transcript().find("CUPS has 2 or more entries.  Deleting all but first."),
              std::string::npos);
    StockOrderServices services;
    // The first line gives the name and a blank, the second just a blank: the duplicate is still
    // there but has lost its item.
    services.runForm = [&](StkOrderForm& form) { EXPECT_EQ(lines(form), "CUPS  "); };
    LwStkOrdForm(*g, services).revisit();
}

TEST_F(StockOrders, TheDnrVendorStopsReorderingWithoutOrdering) {
    addVendors({{"Acme Supply", false}, {"Gone Ltd", false}});
    addItems({{"CUPS", 0, 0, 10, 24, "SALE", false, "000001"},
              {"OLD", 0, 0, 10, 8, "SALE", false, "000001"}});
    dialogs.answer(Answer::Yes);
    select({}, true, [&](StkOrderForm& form) {
        form.typeDnr("2");
        // Leaving the field fills the number up with zeros, so "2" becomes 000002.
        form.leaveDnr();
        EXPECT_EQ(form.dnr(), "000002");
        OpenTable& l = form.lines();
        // The lines come in item order, so one step down from the top is OLD.
        l.goTop();
        l.skip();
        form.putDnr(l.recno());
        EXPECT_EQ(l.number(d::Invt::reord_qty), 0);
        form.typePoName("JUNE");
        form.orderStock();
    });
    // OLD now belongs to the DNR vendor, and with a reorder quantity of 0 later selections pass it
    // over. Nothing was ordered for it.
    EXPECT_EQ(item("OLD", {d::Invt::vendor_cd1, d::Invt::reord_qty, d::Invt::on_order}),
              "000002 0 0");
    EXPECT_EQ(item("CUPS", {d::Invt::on_order}), "24");
    // The DNR line is saved with nothing to receive and left out of the report.
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::part_numbr, d::StkOrder::reord_qty}),
              "1: CUPS 24\n2: OLD 0\n");
    EXPECT_EQ(documentText(0).find("OLD"), std::string::npos);
}

// With vendor 000001 shown and 000002 as the DNR number, Order Stock handles the lines of both,
// which makes the 2 items of the question: CUPS is ordered and OLD stops being reordered. PANS
// belongs to neither and stays untouched.
TEST_F(StockOrders, AVendorShownWithADnrNumberOrdersOnlyThatVendorsLines) {
    addVendors({{"Acme Supply", false}, {"Gone Ltd", false}, {"Other Co", false}});
    addItems({{"CUPS", 0, 0, 10, 24, "SALE", false, "000001"},
              {"OLD", 0, 0, 10, 8, "SALE", false, "000002"},
              {"PANS", 0, 0, 10, 3, "SALE", false, "000003"}});
    dialogs.answer(Answer::Yes);
    select({}, true, [&](StkOrderForm& form) {
        form.showOnly().type("1");
        form.showOnly().apply();
        EXPECT_EQ(lines(form), "CUPS ");
        EXPECT_EQ(form.showOnly().name(), "Acme Supply");
        form.typeDnr("000002");
        form.typePoName("JUNE");
        form.orderStock();
        // The wider choice holds during ordering alone; afterwards the form shows the chosen
        // vendor's lines again.
        EXPECT_EQ(lines(form), "CUPS ");
    });
    EXPECT_EQ(dialogs.lines().front(),
              "message \"Confirmation Required\" [YesNo] 2 items to be ordered. / Record order? "
              "-> Yes");
    EXPECT_EQ(item("OLD", {d::Invt::vendor_cd1, d::Invt::reord_qty}), "000002 0");
    EXPECT_EQ(item("PANS", {d::Invt::on_order}), "0");
    // The DNR vendor's line was handled under the combined filter but is not saved in this run.
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::part_numbr}), "1: CUPS\n");
}

TEST_F(StockOrders, AnItemGoneSinceTheSelectionIsSkippedNotSaved) {
    addItems({{"CUPS", 0, 0, 10, 24}, {"GONE", 0, 0, 10, 5}});
    dialogs.answer(Answer::Yes);
    select({}, true, [&](StkOrderForm& form) {
        OpenTable& invt = table(d::Invt::kTable);
        // Renames the second item after its line was made, so the line's number no longer finds
        // it.
        invt.go(2);
        invt.replace(d::Invt::part_numbr, Value("RENAMED"));
        invt.update();
        form.typePoName("JUNE");
        form.orderStock();
        OpenTable& l = form.lines();
        l.go(2);
        // The line stays open, so it is not passed off as ordered, while CUPS before it goes
        // through.
        EXPECT_FALSE(l.logical(applied));
    });
    EXPECT_NE(dialogs.transcript().find("note GONE NOT found. (2000 ms)"), std::string::npos);
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::part_numbr}), "1: CUPS\n");
}

TEST_F(StockOrders, AFailedWriteLeavesItemsLinesAndPoAsTheyWere) {
    addItems({{"CUPS", 0, 0, 10, 24}, {"FORKS", 0, 0, 10, 6}});
    dialogs.answer(Answer::Yes);
    select({}, true, [&](StkOrderForm& form) {
        form.typePoName("JUNE");
        // Two writes succeed before this one fails, so the checks below also cover undoing work
        // already done.
        data->failNthWrite(3);
        EXPECT_ANY_THROW(form.orderStock());
        // Turns the failure off again before the tables are read.
        data->failNthWrite(0);
        // The blank after F is the empty PO name: neither the mark nor the name may stay on a
        // working line whose order was undone.
        EXPECT_EQ(rows(kLwStkOrd, {applied, stkordcd}), "1: F \n2: F \n");
    });
    EXPECT_EQ(item("CUPS", {d::Invt::on_order}), "0");
    EXPECT_EQ(item("FORKS", {d::Invt::on_order}), "0");
    // Counted by record and not by content, so that an appended line left behind would show even
    // if it were blank.
    EXPECT_EQ(table(d::StkOrder::kTable).recordCount(), 0);
}

// The name is checked before the confirmation is asked, so no answer is queued and the refusal is
// the one message shown.
TEST_F(StockOrders, OrderStockWithoutAPoNameRefuses) {
    addItems({{"CUPS", 0, 0, 10, 24}});
    select({}, true, [&](StkOrderForm& form) { form.orderStock(); });
    EXPECT_EQ(dialogs.transcript(),
              "message \"PO Name Required\" [Ok] Abandoning request. -> Ok\n");
    EXPECT_EQ(item("CUPS", {d::Invt::on_order}), "0");
}

} // namespace
} // namespace zentu::purchasing::test
