/*
 * Drives the order view controller against small tables and checks what it shows, where it steps
 * and what it writes back. A test saves orders, stands the "order" work area on one of them with
 * showOn, and only then builds the controller, which takes its order from that position. The
 * controller copies the order's lines into the shared "vuitems" work area, and the helpers read
 * them back from there. Line windows are replaced by callbacks that write to a log, so a test can
 * compare which window was asked for and on which line.
 */
#include "views_fixture.h"

#include "data/card_fields.h"
#include "data/posting.h"
#include "data/settings.h"
#include "shell/pick_list.h"
#include "shell/procedure_registry.h"
#include "views/ord_vu_frm.h"

namespace zentu::views::test {
namespace {

using orders::test::june;
namespace Ln = data::OrdItem;

// Holds the "vuitems" area and the callbacks that the tests share. Two controllers built in one
// test fill the same "vuitems", so the lines there belong to whichever one filled it last.
class OrdVuFrmTest : public ViewsFixture {
public:
    // The base SetUp has to run first, because temp, g and the open tables used below come from
    // it. "vuitems" must be in a work area before lineAt or shownLines looks it up.
    void SetUp() override {
        ViewsFixture::SetUp();
        temp->createTable(data::VuItems::definition());
        g->workAreas().use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
        table("orditem").setOrder("ordln");
        // Logs the record that "vuitems" stands on at the moment of the call, so a controller that
        // opened the window before moving to the line would log the wrong one.
        view.itemDetail = [this](shell::Globals&, bool noUpdate) {
            log.push_back("ItmDtlVu" + std::string(noUpdate ? " NOUPDATE" : "") + " on " +
                          lineAt());
        };
        view.xItem = [this](shell::Globals&) { log.push_back("XItmVu on " + lineAt()); };
    }

    // Orders of two customers, statuses and clearance flags apart, and a deleted one.
    void addStepOrders() {
        // The numbers interleave the customers: 0000101 and 0000103 belong to 000123, 0000102 and
        // 0000104 to 000200. The deleted 0000105 has the highest number, so a step that failed to
        // skip it would run past 0000104 in number order or past 0000103 among the orders of
        // 000123.
        addCustomer("000200");
        addOrder("0000101", "000123", "PLACED");
        addOrder("0000102", "000200", "PLACED");
        addOrder("0000103", "000123", "POSTED");
        addOrder("0000104", "000200", "PICKED", {}, {{std::string(Ord::cleared), "Y"}});
        deleteOrder(addOrder("0000105", "000123", "POSTED"));
    }

    // Seeks by number first and switches to the wanted tag afterwards, since the number can only
    // be sought under "ordernumbr" and the record stays current across the switch. A failed
    // ASSERT_TRUE leaves only this helper, so the calling test would carry on with the order area
    // misplaced.
    void showOn(const std::string& number, std::string_view tag) {
        auto& order = table("order");
        order.setOrder("ordernumbr");
        ASSERT_TRUE(order.seek(engine::Value(number)));
        order.setOrder(tag);
    }

    // Gives "eof" or the line number and trimmed part number of the current record, such as "1
    // CHAIR".
    std::string lineAt() {
        auto& lines = table("vuitems");
        return lines.eof() ? "eof"
                           : std::to_string(lines.integer(Ln::linenumbr)) + " " +
                                 std::string(engine::trim(lines.text(Ln::partnumbr)));
    }

    // Joins the shown lines in display order, as in "1 CHAIR; 2 TENT; ", and gives an empty string
    // for an empty view. It moves the "vuitems" pointer, so a check of where the controller left
    // that pointer has to come before this call.
    std::string shownLines(const OrdVuFrmController& form) {
        auto& lines = table("vuitems");
        std::string out;
        // The list holds record numbers of "vuitems", not line numbers, which is why go is used
        // and no seek.
        for (std::int64_t recno : form.lines()) {
            lines.go(recno);
            out += lineAt() + "; ";
        }
        return out;
    }

    // Passed to the controllers as the windows and actions they may use. Actions a test leaves
    // unset count as not available, which the button test relies on.
    OrderViewServices view;
};

TEST_F(OrdVuFrmTest, LinesOfTheShownOrderFillVuItemsAgainAtEveryStep) {
    // Saved as 5, 1, 2 so that the expected 1, 2, 5 can only come from sorting by line number.
    saveOrder("0000101", {},
              {{{std::string(Ln::linenumbr), 5}, {std::string(Ln::partnumbr), "X"}},
               {{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}},
               {{std::string(Ln::linenumbr), 2}, {std::string(Ln::partnumbr), "TENT"}}});
    // An order without lines between two that have some shows that a step empties the view instead
    // of keeping the previous lines.
    saveOrder("0000102", {}, {});
    saveOrder("0000103", {},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "PLATE"}}});
    showOn("0000101", "ordernumbr");
    OrdVuFrmController form(*g, view);
    // Building the controller leaves "vuitems" on the first shown line. This is checked before
    // shownLines moves the pointer.
    EXPECT_EQ("1 CHAIR", lineAt());
    EXPECT_EQ("1 CHAIR; 2 TENT; 5 X; ", shownLines(form));
    form.next();
    EXPECT_EQ("", shownLines(form));
    form.next();
    EXPECT_EQ("1 PLATE; ", shownLines(form));

    // A caller that left Order past the end: an empty view, and NEXT goes to the last order.
    auto& order = table("order");
    // Going to the last record and skipping once more puts the area at end of file.
    order.goBottom();
    order.skip();
    OrdVuFrmController unplaced(*g, view);
    EXPECT_EQ("", shownLines(unplaced));
    unplaced.next();
    EXPECT_EQ("0000103", number(order));
    EXPECT_EQ("1 PLATE; ", shownLines(unplaced));
}

// Deleted lines are never shown, whether the lines' work area hides deleted records or not:
// one inside the order, one at its end and the next order's first line, deleted.
TEST_F(OrdVuFrmTest, DeletedLinesAreLeftOutAndTheNextOrdersLinesStayOut) {
    // These four lines become records 1 to 4 of the line table, and the two of the next order
    // records 5 and 6.
    saveOrder("0000101", {},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}},
               {{std::string(Ln::linenumbr), 2}, {std::string(Ln::partnumbr), "TENT"}},
               {{std::string(Ln::linenumbr), 3}, {std::string(Ln::partnumbr), "TABLE"}},
               {{std::string(Ln::linenumbr), 4}, {std::string(Ln::partnumbr), "LINEN"}}});
    saveOrder("0000102", {},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "PLATE"}},
               {{std::string(Ln::linenumbr), 2}, {std::string(Ln::partnumbr), "CUP"}}});
    {
        // A separate opening of the table leaves the pointer of the "orditem" work area alone, and
        // the block closes it before any form is built. Records 2, 4 and 5 are TENT, LINEN and
        // PLATE.
        engine::OpenTable items(company, Ln::kTable);
        for (const std::int64_t recno : {2, 4, 5}) {
            items.go(recno);
            items.deleteRecord();
        }
    }
    // With deleted records hidden the engine skips them by itself. With them shown, the controller
    // has to leave them out, and the result must be the same.
    for (const bool showDeleted : {false, true}) {
        SCOPED_TRACE(showDeleted ? "deleted records shown" : "deleted records hidden");
        table("orditem").setShowDeleted(showDeleted);
        showOn("0000101", "ordernumbr");
        OrdVuFrmController form(*g, view);
        EXPECT_EQ("1 CHAIR; 3 TABLE; ", shownLines(form));
        form.next();
        EXPECT_EQ("2 CUP; ", shownLines(form));
    }
}

// A step that has nowhere to go stays on its order. Under "custord", NEXT from 0000101 passes over
// 0000102 to 0000103 of the same customer, and from there it stays rather than enter the orders of
// 000200. Under "cleared", NEXT from 0000102 reaches neither the posted 0000103 nor 0000104, whose
// flag is Y.
TEST_F(OrdVuFrmTest, PriorAndNextStopWhereTheTagSays) {
    addStepOrders();
    const struct {
        const char* tag;
        const char* from;
        int direction;
        const char* reached;
    } cases[] = {
        {"custord", "0000101", 1, "0000103"},     {"custord", "0000103", 1, "0000103"},
        {"custord", "0000102", -1, "0000102"},    {"custord", "0000101", -1, "0000101"},
        {"custord", "0000104", 1, "0000104"},     {"cleared", "0000101", 1, "0000102"},
        {"cleared", "0000102", 1, "0000102"},     {"cleared", "0000104", -1, "0000104"},
        {"ordernumbr", "0000102", 1, "0000103"},  {"ordernumbr", "0000104", 1, "0000104"},
        {"ordernumbr", "0000101", -1, "0000101"}, {"ordernumbr", "0000104", -1, "0000103"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.from + (c.direction > 0 ? " NEXT" : " PRIOR"));
        showOn(c.from, c.tag);
        OrdVuFrmController form(*g, view);
        if (c.direction > 0) {
            form.next();
        } else {
            form.prior();
        }
        EXPECT_EQ(c.reached, number(table("order")));
        // Stepping must leave the caller's tag in force. The name is lowered so that the case in
        // which the engine reports it does not matter.
        EXPECT_EQ(c.tag, engine::lower(table("order").order()));
    }
}

TEST_F(OrdVuFrmTest, ReceivablesShowOnlyForTheInvoiceOfTheOrdersCustomer) {
    addOrder("0000101", "000123", "POSTED");
    addOrder("0000102", "000123", "POSTED");
    addOrder("0000103", "000123", "POSTED");
    auto& invoices = table("ivcmas");
    // This row has a date but no balance, and the next one a balance but no date. The block
    // expected for 0000101 joins the two, 42.50 with 06/04/2027, so the date comes from another
    // invoice of the same customer.
    invoices.append({{std::string(data::IvcMas::invoicenbr), "0000900"},
                     {std::string(data::IvcMas::custnumbr), "000123"},
                     {std::string(data::IvcMas::agingdt), june(4)}});
    invoices.append({{std::string(data::IvcMas::invoicenbr), "0000101"},
                     {std::string(data::IvcMas::custnumbr), "000123"},
                     {std::string(data::IvcMas::balance), 42.5}});
    // The number matches order 0000102 but the customer does not, so that order must show no
    // receivables.
    invoices.append({{std::string(data::IvcMas::invoicenbr), "0000102"},
                     {std::string(data::IvcMas::custnumbr), "000999"},
                     {std::string(data::IvcMas::balance), 7.0}});
    // Selected here so that the check at the end of the loop can tell whether receivables() left
    // another area selected.
    g->workAreas().select("order");
    const struct {
        const char* order;
        const char* block;
    } cases[] = {{"0000101", "42.50 06/04/2027"}, {"0000102", "none"}, {"0000103", "none"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        showOn(c.order, "ordernumbr");
        OrdVuFrmController form(*g, view);
        const auto block = form.receivables();
        EXPECT_EQ(c.block, block ? orders::test::money(block->balance) + " " +
                                       platform::formatDate(block->lastUpdated)
                                 : std::string("none"));
        EXPECT_EQ("order", g->workAreas().selected()->alias());
    }
}

TEST_F(OrdVuFrmTest, RowsAndTheTransferNumberAreColoured) {
    // The count decides first: with 0 the row is white even though a vendor number is present.
    // With 2, the all-zero number gives the open colour and "000012" the placed one.
    const struct {
        double subcount;
        const char* subvendnum;
        Rgb colour;
    } cases[] = {{2, "000000", kSubrentOpen}, {2, "000012", kSubrentPlaced}, {0, "000012", kWhite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.subcount) + " " + c.subvendnum);
        EXPECT_EQ(c.colour, OrdVuFrmController::lineColour(c.subcount, c.subvendnum));
    }
    addOrder("0000101", "000123", "POSTED", {}, {{std::string(Ord::transfer), true}});
    addOrder("0000102", "000123", "POSTED");
    showOn("0000101", "ordernumbr");
    OrdVuFrmController form(*g, view);
    EXPECT_EQ(kTransferNumber, form.orderNumberColour());
    // The colour follows the order now shown: 0000102 has no transfer flag, so the number turns
    // plain after the step.
    form.next();
    EXPECT_EQ(kPlainNumber, form.orderNumberColour());
}

TEST_F(OrdVuFrmTest, ButtonsFollowTheModeTheStatusAndTheActionsThatExist) {
    addOrder("0000101", "000123", "PLACED");
    addOrder("0000102", "000123", "POSTED");
    addOrder("0000103", "000123", "CANCELLED!");
    // The two registries differ only in ZeroOrd. The services refer to them by address, so both
    // are declared ahead of the forms and outlive them.
    shell::ProcedureRegistry withZeroOrd;
    withZeroOrd.add("ZeroOrd", [] {});
    const shell::ProcedureRegistry withoutZeroOrd;
    OrderViewServices withActions = view;
    // Never run here; for the buttons it only matters that an action is set.
    auto none = [](OrdVuFrmController&) { return After::Stay; };
    withActions.print = withActions.copy = withActions.email = none;
    withActions.makeActive = withActions.unpost = withActions.resetStatus = none;
    withActions.procedures = &withZeroOrd;
    OrderViewServices noUnposting = withActions;
    noUnposting.procedures = &withoutZeroOrd;
    // prior, next, print, copy, email, makeActive, unpost, resetStatus
    const struct {
        const char* name;
        bool cancelmode;
        const char* order;
        // False takes the bare services without actions, so only the step buttons can appear, and
        // not even those while unposting.
        bool actions;
        bool resetShown;
        ViewButtons shown;
        // Defaults to true, so only the two rows that test a missing ZeroOrd name it. Without it
        // the unpost button goes for a posted order but stays for a cancelled one.
        bool zeroOrd = true;
    } cases[] = {
        {"placed",
         false,
         "0000101",
         true,
         false,
         {true, true, true, true, true, true, false, false}},
        {"posted",
         false,
         "0000102",
         true,
         false,
         {true, true, true, true, true, false, false, false}},
        {"unposting",
         true,
         "0000102",
         true,
         false,
         {false, false, true, true, true, false, true, false}},
        {"unposted",
         true,
         "0000102",
         true,
         true,
         {false, false, true, true, true, false, true, true}},
        {"unposting without ZeroOrd",
         true,
         "0000102",
         true,
         false,
         {false, false, true, true, true, false, false, false},
         false},
        {"a cancelled order needs no ZeroOrd",
         true,
         "0000103",
         true,
         false,
         {false, false, true, true, true, false, true, false},
         false},
        {"no actions yet", false, "0000101", false, true, {true, true}},
        {"no actions, unposting", true, "0000102", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every pass because g is shared by the rows; a true left over from an earlier row
        // would hide the step buttons.
        g->cancelmode = c.cancelmode;
        showOn(c.order, "ordernumbr");
        OrdVuFrmController form(*g, !c.actions ? view : c.zeroOrd ? withActions : noUnposting);
        // The reset button depends on this call as well as on the mode: "unposting" and "unposted"
        // differ in nothing else.
        if (c.resetShown) {
            form.showResetStatus();
        }
        EXPECT_EQ(c.shown, form.buttons());
    }
}

TEST_F(OrdVuFrmTest, NewInitialsRewriteTheOrderAndEveryRecapRowOfItsInvoice) {
    company->createTable(data::IvcRecap::definition());
    auto& recap = g->workAreas().use(company, data::IvcRecap::kTable);
    // The second row has the same invoice but another customer, and the third another invoice. The
    // expected "JRB JRB OLD " shows that rows are matched by invoice number alone.
    for (const auto& [invoice, customer] :
         {std::pair{"0000101", "000123"}, {"0000101", "000999"}, {"0000102", "000123"}}) {
        recap.append({{std::string(data::IvcRecap::invoicenbr), invoice},
                      {std::string(data::IvcRecap::custnumbr), customer},
                      {std::string(data::IvcRecap::salesman), "OLD"}});
    }
    addOrder("0000101", "000123", "POSTED", {}, {{std::string(Ord::salesman), "OLD"}});
    // Reads through its own opening, so it sees what is stored in the table and does not move the
    // recap work area.
    auto recapText = [&] {
        engine::OpenTable rows(company, data::IvcRecap::kTable);
        std::string out;
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            out += std::string(engine::trim(rows.text(data::IvcRecap::salesman))) + " ";
        }
        return out;
    };
    showOn("0000101", "ordernumbr");
    OrdVuFrmController form(*g, view);
    // Entering and leaving come as a pair, as focus would bring them. Leaving with the same
    // initials must change no row.
    form.salesmanEntered();
    form.salesmanLeft("OLD");
    EXPECT_EQ("OLD OLD OLD ", recapText());

    form.salesmanEntered();
    form.salesmanLeft("JRB");
    EXPECT_EQ("JRB JRB OLD ", recapText());
    // Nothing may stay pending in the work area, and the second opening below confirms that the
    // new initials reached the table.
    EXPECT_FALSE(table("order").isModified());
    engine::OpenTable saved(company, Ord::kTable);
    saved.go(1);
    EXPECT_EQ("JRB", engine::trim(saved.text(Ord::salesman)));
}

TEST_F(OrdVuFrmTest, EditsAreWrittenToTheSavedOrderAtOnce) {
    addOrder("0000101", "000123", "POSTED");
    showOn("0000101", "ordernumbr");
    OrdVuFrmController form(*g, view);
    form.setFollowUp(june(12));
    form.setBillEmail("bill@example.test");
    form.setShipEmail("ship@example.test");
    EXPECT_FALSE(table("order").isModified());
    // A fresh opening does not share the work area's buffer, so it finds only values that were
    // really written. Record 1 is the only order saved.
    engine::OpenTable saved(company, Ord::kTable);
    saved.go(1);
    EXPECT_EQ(june(12), saved.date(Ord::followupdt));
    EXPECT_EQ("bill@example.test ship@example.test",
              std::string(engine::trim(saved.text(Ord::billemail))) + " " +
                  std::string(engine::trim(saved.text(Ord::shipemail))));
}

TEST_F(OrdVuFrmTest, EventTypeListMarksTheWorkingOrderChangedEvenWhenAbandoned) {
    // Borrows the field layout of the lookup table under another name. With no tags the rows keep
    // the order of appending, which makes PICNIC index 1.
    engine::TableDef types = data::Lookup::definition();
    types.name = "ETYPE";
    types.tags.clear();
    temp->createTable(types);
    auto& cursor = g->workAreas().use(temp, "ETYPE", engine::UseMode::Exclusive);
    cursor.append({{std::string(data::Lookup::ludata), "WEDDING"}});
    cursor.append({{std::string(data::Lookup::ludata), "PICNIC"}});
    addOrder("0000101", "000123", "POSTED", {}, {{std::string(Ord::eventtype), "PARTY"}});
    showOn("0000101", "ordernumbr");

    // Empty means the list is abandoned, and a value is the zero-based row to choose. The callback
    // captures it by reference, so changing it between two picks changes the answer.
    std::optional<std::size_t> pick;
    std::vector<std::string> offered;
    view.showPickList = [&](shell::PickList& list) {
        offered = list.rows();
        if (pick) {
            list.highlight(*pick);
            list.choose();
        } else {
            list.abandon();
        }
    };
    OrdVuFrmController form(*g, view);
    form.pickEventType();
    // The abandoned pick clears nochanges although the event type is still PARTY.
    EXPECT_FALSE(g->nochanges);
    EXPECT_EQ("PARTY", engine::trim(table("order").text(Ord::eventtype)));
    ASSERT_EQ(2u, offered.size());
    EXPECT_EQ("PICNIC", engine::trim(offered[1]));

    pick = 1;
    form.pickEventType();
    engine::OpenTable saved(company, Ord::kTable);
    saved.go(1);
    EXPECT_EQ("PICNIC", engine::trim(saved.text(Ord::eventtype)));
}

TEST_F(OrdVuFrmTest, LineDetailsOpenTheViewTheLineAndTheClickAskFor) {
    // The part numbers X and X1 show that only the exact X opens the X item view, not a number
    // that merely begins with it.
    saveOrder("0000101", {},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "X"}},
               {{std::string(Ln::linenumbr), 2}, {std::string(Ln::partnumbr), "X1"}}});
    showOn("0000101", "ordernumbr");
    OrdVuFrmController form(*g, view);
    form.lineNumberEnter(1);
    form.lineNumberEnter(2);
    // Clicking the item number opens the plain detail without updates even on the X line, where
    // Enter on the line number opened the X item view.
    form.itemNumberClicked(1);
    form.lineNumberClicked(2);
    EXPECT_EQ("XItmVu on 1 X\nItmDtlVu on 2 X1\nItmDtlVu NOUPDATE on 1 X\nItmDtlVu on 2 X1\n",
              logText());
    // The note gives the full path of the scratch table, so it is built from the same temporary
    // directory. One note is expected for four calls: only the click on the line number shows it.
    const std::string file = (g->paths().resolve(g->tempdir) / "VuItems").string();
    EXPECT_EQ("note " + file + " record #:         2 (until key) -> no key\n",
              dialogs.transcript());
}

TEST_F(OrdVuFrmTest, CardDataShowsMaskedOnly) {
    // Seals the values under the data directory in use, so that the controller can read them back.
    data::CardFields cards(g->paths().resolve(g->datadir));
    addOrder("0000101", "000123", "POSTED", {},
             {{std::string(Ord::ccnum), cards.seal("4111 1111 1111 1234")},
              {std::string(Ord::ccname), cards.seal("PAT DOE")},
              {std::string(Ord::ccexpires), cards.seal("20291231")}});
    addOrder("0000102", "000123", "POSTED");
    showOn("0000101", "ordernumbr");
    OrdVuFrmController form(*g, view);
    // The number keeps its last four digits. The seven-character name shows as eight asterisks, so
    // the mask does not give away its length.
    EXPECT_EQ("************1234 ******** **/****",
              form.cardNumber() + " " + form.cardName() + " " + form.cardExpires());
    form.next();
    // An order without card data gives three empty strings, leaving just the two joining blanks
    // and no mask.
    EXPECT_EQ("  ", form.cardNumber() + " " + form.cardName() + " " + form.cardExpires());
}

} // namespace
} // namespace zentu::views::test
