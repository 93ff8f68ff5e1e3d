/*
 * Runs the actions that find an order, by typed number, from a customer or from a list, and checks
 * the outcome: a finished order is viewed, an unfinished one is usually loaded as the working
 * order, and a miss gives a message or nothing. They share the globals g, the hooks in services
 * and two recordings: log for menu, view and load steps, dialogs for what the user was told. Hooks
 * and answers must be in place before an action runs. Loops that compare the recordings clear both
 * first, since a comparison takes the whole text.
 */
#include "views_fixture.h"

#include "shell/procedure_registry.h"
#include "views/order_pick_lists.h"

namespace zentu::views::test {
namespace {

using orders::test::june;

class OrderFindingTest : public ViewsFixture {};

// Blanks around the number are dropped, short numbers are filled with zeros on the left and long
// ones lose their leading digits: "  45 " becomes 0000045 and 12345678 becomes 2345678. An empty
// box still gives a key, 0000000. A leading star wins over whatever follows it, so "*12" is just
// "*".
TEST(OrderKeyTest, TypedNumbersBecomeSevenDigitKeys) {
    const struct {
        const char* typed;
        const char* key;
    } cases[] = {{"123", "0000123"}, {"12345678", "2345678"}, {"", "0000000"}, {"*", "*"},
                 {"*12", "*"},       {"  45 ", "0000045"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(c.key, orderKey(c.typed));
    }
}

// GetOrder: a finished order is viewed in ordernumbr, any other loaded, both after SafeExit
// emptied the working order.
TEST_F(OrderFindingTest, GetOrderViewsFinishedOrdersAndLoadsTheOthers) {
    addOrder("0000101", "000123", "POSTED");
    addOrder("0000102", "000123", "IN");
    // The exclamation mark decides: "CANCELLED!" counts as finished and is viewed, while plain
    // "CANCELLED" can still be loaded. A comparison by the first nine letters would mix the two
    // up.
    addOrder("0000103", "000123", "CANCELLED!");
    addOrder("0000104", "000123", "CANCELLED");
    addOrder("0000105", "000123", "PLACED");
    // The highest number on file, which the star case must find. It is also what remains of
    // 10000123 once the leading digit goes.
    addOrder("0000123", "000123", "PICKED");
    const struct {
        const char* name;
        const char* typed;
        const char* shown;
        const char* log;
        const char* dialogs;
    } cases[] = {
        {"posted", "101", "0000101",
         "menu off\nview 0000101 @ordernumbr vuitems orditem@ordln\nmenu on\n", ""},
        {"invoiced", "0000102", "0000102",
         "menu off\nview 0000102 @ordernumbr vuitems orditem@ordln\nmenu on\n", ""},
        {"cancelled for good", "103", "0000103",
         "menu off\nview 0000103 @ordernumbr vuitems orditem@ordln\nmenu on\n", ""},
        {"cancelled, not finished", "104", "0000104", "load 0000104 at 0000104\n", ""},
        {"placed", "105", "0000105", "load 0000105 at 0000105\n", ""},
        {"eight digits keep the last seven", "10000123", "0000123", "load 0000123 at 0000123\n",
         ""},
        {"star is the latest order", "*12", "0000123", "load 0000123 at 0000123\n", ""},
        {"empty box", "", "0000000", "", "message \"Note\" [Ok] Order not Found -> Ok\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dialogs.clearTranscript();
        // Puts the caller in a known area and tag before each case, so that the checks at the end
        // of the loop can tell whether the view gave both back.
        table("acctinfo").setOrder("cbacctnum");
        ASSERT_TRUE(g->workAreas().select("acctinfo"));
        GetOrderController dialog(*g, services);
        dialog.setText(c.typed);
        // The dialog closes even for the empty box, where the message is the only result. The box
        // itself is rewritten with the number looked for: 101 becomes 0000101, and a star becomes
        // the number of the order it found.
        EXPECT_EQ(After::Close, dialog.act());
        EXPECT_EQ(c.shown, dialog.text());
        EXPECT_EQ(c.log, logText());
        EXPECT_EQ(c.dialogs, dialogs.transcript());
        // True when the expected log starts with "menu", which here means the cases that open a
        // view. Only those are checked for the restored area and tag.
        if (std::string(c.log).rfind("menu", 0) == 0) {
            EXPECT_EQ("acctinfo", g->workAreas().selected()->alias());
            EXPECT_EQ("cbacctnum", engine::lower(g->workAreas().selected()->order()));
        }
    }
}

TEST_F(OrderFindingTest, KeptChangesLoadNothingAndKeepTheNumberDialogsOpen) {
    addOrder("0000101", "000123", "POSTED");
    addOrder("0000102", "000123", "PLACED");
    g->nochanges = false;
    // Order 101 is finished and 102 is not, yet both are stopped, so the question about unsaved
    // changes comes before the choice between viewing and loading.
    for (const char* typed : {"101", "102"}) {
        SCOPED_TRACE(typed);
        // Each dialog asks its own question, so one Cancel is queued for each. The allAnswersUsed
        // check at the end fails if either dialog skips the question.
        dialogs.answer(platform::Answer::Cancel);
        GetOrderController getOrder(*g, services);
        getOrder.setText(typed);
        EXPECT_EQ(After::Stay, getOrder.act());

        dialogs.answer(platform::Answer::Cancel);
        // A leftover record number from an earlier choice. It must be back at 0 after the refusal,
        // or the caller would take record 5 as the user's pick.
        g->selectedrn = 5;
        GetOrdNoController getOrdNo(*g, services);
        getOrdNo.setText(typed);
        EXPECT_EQ(After::Stay, getOrdNo.act());
        EXPECT_EQ(0, g->selectedrn);
    }
    EXPECT_EQ("", logText());
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// A damaged ordernumbr tag: the order is looked for record by record and each step logged.
TEST_F(OrderFindingTest, DamagedOrderIndexFallsBackToTheRecordSearch) {
    addOrder("0000101", "000123", "PLACED");
    addOrder("0000102", "000123", "POSTED");
    // Record 1 holds order 0000101, but its key in the tag now reads 0000102. A seek for 0000102
    // therefore succeeds on the wrong order, which shows only when the number in the record is
    // compared with the one asked for.
    damageKey(Ord::kTable, "ordernumbr", 1, "0000102");

    GetOrderController found(*g, services);
    found.setText("102");
    EXPECT_EQ(After::Close, found.act());
    // The view opens just as it would with a sound index, still in the ordernumbr tag. The trouble
    // is told only in the error text below.
    EXPECT_EQ("menu off\nview 0000102 @ordernumbr vuitems orditem@ordln\nmenu on\n", logText());
    EXPECT_EQ("Order 0000102 found with SEEK, but a record with a different order number got "
              "focus.\n"
              "Order 0000102 with SEEK problem, found with LOCATE.\n",
              zentuErr());

    // A key that leads to another order while no order has that number.
    damageKey(Ord::kTable, "ordernumbr", 2, "0000150");
    log.clear();
    GetOrderController lost(*g, services);
    lost.setText("150");
    // Unlike a plain miss, which closes the dialog, a damaged index keeps it open, and nothing is
    // viewed or loaded.
    EXPECT_EQ(After::Stay, lost.act());
    EXPECT_EQ("", logText());
    EXPECT_EQ("message \"Order index has a problem.\" [Ok] Try getting order another way. / If "
              "problem persists run the Daily File Refresher. -> Ok\n",
              dialogs.transcript());
    // The error text keeps growing over both lookups, since clearing log does not touch it. The
    // first two lines are from the search for 0000102, the last two from the one for 0000150.
    EXPECT_EQ("Order 0000102 found with SEEK, but a record with a different order number got "
              "focus.\n"
              "Order 0000102 with SEEK problem, found with LOCATE.\n"
              "Order 0000150 found with SEEK, but a record with a different order number got "
              "focus.\n"
              "Order 0000150 not found with LOCATE.\n",
              zentuErr());
}

// The result travels in two globals: selectedrn takes the record number and gvTestOrdNum the
// seven-digit number. A miss such as 777 also closes the dialog, with 0 and an empty string as the
// sign that nothing was found.
TEST_F(OrderFindingTest, GetOrdNoHandsBackTheRecordOrNothingSilently) {
    addOrder("0000101", "000123", "POSTED");
    const std::int64_t placed = addOrder("0000105", "000123", "PLACED");
    // The highest number belongs to a deleted record, so the star has to pass over it and settle
    // on 0000105.
    deleteOrder(addOrder("0000106", "000123", ""));
    const struct {
        const char* typed;
        std::int64_t selectedrn;
        const char* gvTestOrdNum;
    } cases[] = {{"105", placed, "0000105"}, {"*", placed, "0000105"}, {"777", 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        GetOrdNoController dialog(*g, services);
        dialog.setText(c.typed);
        EXPECT_EQ(After::Close, dialog.act());
        EXPECT_EQ(c.selectedrn, g->selectedrn);
        EXPECT_EQ(c.gvTestOrdNum, g->gvTestOrdNum);
    }
    EXPECT_EQ("", dialogs.transcript());

    // "In Invoice Number Order" opens nothing for a number not on file, the view for one that is.
    auto show = [this](const std::string& typed) {
        // The number is captured by value because the hook stays in services after show has
        // returned, when the parameter is gone.
        services.showOrderNumber = [typed](OrderNumberDialog& dialog) {
            dialog.setText(typed);
            dialog.act();
        };
        // VuOrders calls the hook just set, then goes by what the dialog left behind. The hook
        // must therefore be replaced before this call.
        VuOrders(*g, services);
    };
    show("777");
    EXPECT_EQ("", logText());
    show("101");
    EXPECT_EQ("menu off\nview 0000101 @ordernumbr vuitems orditem@ordln\nmenu on\n", logText());
}

// The customer's order list: latest out date first, none last, deleted records passed over.
TEST_F(OrderFindingTest, CustomerOrderListViewsOrLoadsTheRowChosen) {
    addCustomer("000200");
    addOrder("0000101", "000123", "POSTED", june(5));
    addOrder("0000102", "000123", "PLACED", {});
    addOrder("0000103", "000123", "IN", june(9));
    // This order has the latest date of the customer's orders, so it would head the list if
    // deleted records were let in.
    deleteOrder(addOrder("0000104", "000123", "", june(20)));
    addOrder("0000105", "000200", "PLACED", june(30));
    activate("000123");

    GetCusOrController list(*g, services);
    ASSERT_TRUE(list.opens());
    std::string rows;
    // The list holds record numbers, not order numbers, so each one is turned into a number by
    // going to its record in the order table.
    for (std::int64_t recno : list.rows()) {
        auto& order = table("order");
        order.go(recno);
        rows += number(order) + " ";
    }
    EXPECT_EQ("0000103 0000101 0000102 ", rows);

    // Row 1 is 0000101, which is posted and so viewed in the custord tag. Row 2 is 0000102, which
    // is placed and so loaded. The two log entries appear in the order of the choices.
    list.setCurrentOrder(list.rows()[1]);
    list.selectOrder();
    list.setCurrentOrder(list.rows()[2]);
    list.selectOrder();
    EXPECT_EQ("menu off\nview 0000101 @custord vuitems orditem@ordln\nmenu on\n"
              "load 0000102 at 0000102\n",
              logText());

    // A customer without orders: Select Order says so.
    activate("000200");
    // Record 5 is 0000105, the only order of customer 000200. With it deleted the list is empty,
    // which must be handled both by Select Order and by the report button's test.
    table("order").go(5);
    deleteOrder(5);
    GetCusOrController empty(*g, services);
    EXPECT_TRUE(empty.rows().empty());
    empty.selectOrder();
    EXPECT_EQ("message \"Note\" [Ok] Order not Found -> Ok\n", dialogs.transcript());
    EXPECT_FALSE(empty.canPrintReport());

    // No customer active: the list does not open.
    table("acctinfo").go(1);
    EXPECT_FALSE(GetCusOrController(*g, services).opens());
}

TEST_F(OrderFindingTest, CustomersLatestOrderStartsOnTheLatestOutDate) {
    addCustomer("000200");
    addCustomer("000300");
    addOrder("0000101", "000123", "POSTED", june(5));
    addOrder("0000102", "000123", "IN", june(9));
    addOrder("0000103", "000200", "PLACED", june(2));
    // The higher number has the earlier date, so 0000103 of June 2 must win over 0000104 of June
    // 1. A search by highest number would pick the wrong one.
    addOrder("0000104", "000200", "IN", june(1));
    const struct {
        const char* customer;
        const char* log;
        const char* dialogs;
    } cases[] = {
        {"000123", "menu off\nview 0000102 @acctdt vuitems orditem@ordln\nmenu on\n", ""},
        {"000200", "load 0000103 at 0000103\n", ""},
        {"000300", "", "message \"Note\" [Ok] No order found for customer. -> Ok\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        log.clear();
        dialogs.clearTranscript();
        // The action takes no customer argument; it works from the customer made active here, so
        // this has to come before the call.
        activate(c.customer);
        GetCusLO(*g, services);
        EXPECT_EQ(c.log, logText());
        EXPECT_EQ(c.dialogs, dialogs.transcript());
    }
}

// The winner 0000107 is neither the last order added nor the highest number on file: 0000109 is
// deleted, 0000108 belongs to another customer and 0000103 was added later. It is viewed although
// it is only PLACED, so this action does not choose between view and load.
TEST_F(OrderFindingTest, ForTheCustomerOpensOnTheHighestOrderNumber) {
    addCustomer("000200");
    addOrder("0000101", "000123", "POSTED");
    addOrder("0000107", "000123", "PLACED");
    deleteOrder(addOrder("0000109", "000123", ""));
    addOrder("0000103", "000123", "IN");
    addOrder("0000108", "000200", "IN");
    activate("000123");
    VuAccOrd(*g, services);
    EXPECT_EQ("menu off\nview 0000107 @custord vuitems orditem@ordln\nmenu on\n", logText());

    log.clear();
    addCustomer("000300");
    activate("000300");
    VuAccOrd(*g, services);
    EXPECT_EQ("", logText());
    EXPECT_EQ("note Customer or Customer+Order not found. (until key) -> no key\n",
              dialogs.transcript());
}

// Status and the cleared flag must both fit. Open orders start on 0000103, PLACED with a blank
// flag; picked orders start on 0000104, PICKED with "Y". The first two orders each have one half
// of the condition wrong for either search.
TEST_F(OrderFindingTest, OpenAndPickedOrdersStartOnTheFirstOfTheirKind) {
    addOrder("0000101", "000123", "PICKED", {}, {{std::string(Ord::cleared), ""}});
    addOrder("0000102", "000123", "PLACED", {}, {{std::string(Ord::cleared), "Y"}});
    addOrder("0000103", "000123", "PLACED", {}, {{std::string(Ord::cleared), ""}});
    addOrder("0000104", "000123", "PICKED", {}, {{std::string(Ord::cleared), "Y"}});
    ViewOpenOrders(*g, services);
    ViewPickedOrders(*g, services);
    EXPECT_EQ("menu off\nview 0000103 @cleared vuitems orditem@ordln\nmenu on\n"
              "menu off\nview 0000104 @cleared vuitems orditem@ordln\nmenu on\n",
              logText());

    log.clear();
    // The flags of records 3 and 4 are swapped through a second handle on the table and saved. Now
    // 0000103 is PLACED with "Y" and 0000104 is PICKED with a blank, so neither search has a match
    // and each shows its own note.
    engine::OpenTable orders(company, Ord::kTable);
    orders.go(3);
    orders.replace(Ord::cleared, "Y");
    orders.go(4);
    orders.replace(Ord::cleared, "");
    orders.update();
    ViewOpenOrders(*g, services);
    ViewPickedOrders(*g, services);
    EXPECT_EQ("", logText());
    EXPECT_EQ("note No Open(Uncleared) Orders found. (until key) -> no key\n"
              "note No PICKED Orders found. (until key) -> no key\n",
              dialogs.transcript());
}

TEST_F(OrderFindingTest, DeliveryDateListViewsFinishedOrdersAndLoadsOthersAfterSafeExit) {
    addOrder("0000101", "000123", "POSTED", june(5));
    const std::int64_t placed = addOrder("0000102", "000123", "PLACED", june(9));
    auto choose = [this](std::int64_t recno) {
        // Stands in for the user's click on column 0, the date column, of the given record's row.
        // GetByDtOut then acts on the record chosen there.
        services.showOrderList = [recno](OrdPkLstController& list) { list.click(recno, 0); };
        GetByDtOut(*g, services);
    };
    choose(1);
    EXPECT_EQ("menu off\nview 0000101 @dtoutl1 vuitems orditem@ordln\nmenu on\n", logText());

    log.clear();
    g->nochanges = false;
    dialogs.answer(platform::Answer::Cancel);
    choose(placed);
    EXPECT_EQ("", logText());
    // The Cancel before left the changes unsaved, so the same choice asks again. This time Ok lets
    // the load go ahead.
    dialogs.answer(platform::Answer::Ok);
    choose(placed);
    EXPECT_EQ("load 0000102 at 0000102\n", logText());
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// The bars under the names the menu calls, and the recalculation with the number picker as its
// way to choose an order and the view as its way to show it.
TEST_F(OrderFindingTest, RegisteredRecalculationPicksByNumberAndViewsInOrderNumberOrder) {
    addOrder("0000101", "000123", "PLACED");
    shell::ProcedureRegistry procedures;
    services.showOrderNumberPicker = [](OrdNumPkController& picker) {
        picker.setText("101");
        picker.getTheOrder();
    };
    registerViewProcedures(procedures, *g, services);
    std::string names;
    for (const std::string& name : procedures.names()) {
        names += name + " ";
    }
    // The whole set of names is compared, so a procedure added, dropped or renamed at registration
    // changes this string. The names starting with an underscore come last because that character
    // sorts after the capital letters.
    EXPECT_EQ(
        "CanOrder GetByDtOut GetCusLO GetCustomerOrder GetOrderNumber OrdRcalc ViewOpenOrders "
        "ViewPickedOrders VuAccOrd VuOrders _s0j08mans _s0j08manv ",
        names);
    // The items window's Ctrl+A opens the same number dialog, in order-number order.
    bool numberDialog = false;
    services.showOrderNumber = [&numberDialog](OrderNumberDialog&) { numberDialog = true; };
    shell::ProcedureRegistry fromItemsWindow;
    registerViewProcedures(fromItemsWindow, *g, services);
    EXPECT_TRUE(fromItemsWindow.run("_s0j08mans"));
    EXPECT_TRUE(numberDialog);
    EXPECT_EQ("ordernumbr", g->workAreas().find("order")->order());

    // Selected beforehand so that the last check can show that the recalculation returns to the
    // caller's area after working on the orders.
    ASSERT_TRUE(g->workAreas().select("acctinfo"));
    // The picker chooses 0000101, which is only PLACED. Its totals are reset when it is placed
    // again, so the user gets a note and nothing is recalculated in the view.
    EXPECT_TRUE(procedures.run("OrdRcalc"));
    EXPECT_EQ("note You can get this order.  When you place it the totals will be reset "
              "automatically. (until key) -> no key\n",
              dialogs.transcript());
    EXPECT_EQ("acctinfo", g->workAreas().selected()->alias());
}

// "UNPOST a Finaled Order": MASTER only; a finished order opens in cancel mode, in number order.
TEST_F(OrderFindingTest, CanOrderOpensAFinishedOrderInCancelModeForMasterOnly) {
    addOrder("0000101", "000123", "POSTED");
    addOrder("0000102", "000123", "PLACED");
    // Cancel mode has to be read while the view is open, because it is off again by the time
    // CanOrder returns. This hook therefore writes it into the log line.
    services.showView = [this](shell::Globals& g) {
        log.push_back("view " + number(table("order")) + " @" +
                      engine::lower(table("order").order()) + (g.cancelmode ? " cancel mode" : ""));
    };
    const struct {
        const char* name;
        const char* rights;
        const char* typed; // nullptr: the number dialog does not open
        std::string said;
        std::string log;
    } cases[] = {
        {"clerk", "CLERK", nullptr,
         "message \"Access to this procedure is restrictied.\" [Ok] You must have Master rights "
         "to cancel an order. -> Ok\n",
         ""},
        {"admin", "ADMIN", nullptr,
         "message \"Access to this procedure is restrictied.\" [Ok] You must have Master rights "
         "to cancel an order. -> Ok\n",
         ""},
        {"unknown number", "MASTER", "777", "", ""},
        {"unfinished", "MASTER", "102",
         "message \"No need to cancel order 0000102.\" [Ok] Order not posted.  It can still be "
         "changed. -> Ok\n",
         ""},
        {"posted", "MASTER", "101", "",
         "menu off\nview 0000101 @ordernumbr cancel mode\nmenu on\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dialogs.clearTranscript();
        g->gvUserRights = c.rights;
        bool asked = false;
        // The hook refers to this pass's case and flag, so it is good for this pass only; the next
        // one replaces it before calling CanOrder.
        services.showOrderNumber = [&c, &asked](OrderNumberDialog& dialog) {
            asked = true;
            dialog.setText(c.typed ? c.typed : "");
            dialog.act();
        };
        // Starts in another tag, so that "@ordernumbr" in the log proves that CanOrder changed it.
        table("order").setOrder("custord");
        ASSERT_TRUE(g->workAreas().select("acctinfo"));
        CanOrder(*g, services);
        // Tells a refusal before the question from one after it: clerk and admin never see the
        // number dialog, while 777 and 102 are turned down once a number was given.
        EXPECT_EQ(c.typed != nullptr, asked);
        EXPECT_EQ(c.said, dialogs.transcript());
        EXPECT_EQ(c.log, logText());
        EXPECT_FALSE(g->cancelmode);
        EXPECT_EQ("acctinfo", g->workAreas().selected()->alias());
    }
}

} // namespace
} // namespace zentu::views::test
