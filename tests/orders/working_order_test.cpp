/*
 * Checks how a working order is emptied, given its defaults and left, by running OrdInit, SafeExit
 * and poleGreeting on the fixture's tables. A test first writes the header, lines and flags it
 * needs, then makes the call and reads the same tables back. Work that belongs elsewhere goes
 * through the callbacks in WorkingOrderServices, which the tests replace with lambdas that record
 * what they were given. Dialog answers are queued before the call that asks, and the transcript
 * shows what was asked.
 */
#include "orders/working_order.h"

#include "order_fixture.h"

namespace zentu::orders {
namespace {

using platform::Answer;

// Adds company settings to the base fixture for the defaults that OrdInit copies into the header.
// Tests that need other settings change them before they call OrdInit.
class WorkingOrderTest : public test::OrderFixture {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        auto& co = table("co_ctrl");
        // Reasons 1, 2 and 4 are filled in here. Hold 1 starts ticked and hold 2 clear, while hold
        // 4 gets no start state, so that one test can drop its field altogether.
        co.replace({{data::CoCtrl::waiveprcnt, 8.0},
                    {data::CoCtrl::taxrentals, true},
                    {data::CoCtrl::whyhold(1), "CREDIT CHECK"},
                    {data::CoCtrl::whyhold(2), "CANCELLED"},
                    {data::CoCtrl::whyhold(4), "PRICE QUOTE ONLY"},
                    {data::CoCtrl::holdstart(1), true},
                    {data::CoCtrl::holdstart(2), false}});
        co.update();
    }

    // The six hold boxes of the working header: reason initial or '-', then ticked or not.
    std::string holds() {
        auto& hdr = table("tmporder");
        std::string text;
        for (int n = 1; n <= 6; ++n) {
            const auto reason = hdr.text("whyhold" + std::to_string(n));
            // Text fields come back padded with blanks, so a blank first character means that the
            // reason is empty.
            text += reason[0] == ' ' ? '-' : reason[0];
            // The current tick comes first and the original one second. CREDIT CHECK with both set
            // reads "Cxx", and an empty reason with both clear reads "-oo".
            text += hdr.logical("orderhold" + std::to_string(n)) ? 'x' : 'o';
            text += hdr.logical("orighold" + std::to_string(n)) ? 'x' : 'o';
            text += ' ';
        }
        return text;
    }

    // Callbacks that a test does not set stay empty, and OrdInit and SafeExit must run without
    // them.
    WorkingOrderServices services;
};

TEST_F(WorkingOrderTest, OrdInitGivesTheCompanyDefaultsAndHoldStartStates) {
    // An older company record has no start state for hold 4.
    company->alterFields(data::CoCtrl::kTable,
                         {{engine::FieldChange::Kind::Drop, data::CoCtrl::holdstart(4)}});
    // A used line and a false nochanges give OrdInit something to reset, so the checks below
    // cannot pass on untouched state.
    setLine(3, "CHAIR", 2, 10);
    g->nochanges = false;
    g->notupdatingforms = true;
    OrdInit(*g, services);

    auto& hdr = table("tmporder");
    EXPECT_EQ(1, hdr.recordCount());
    EXPECT_EQ("8.00 1 1", test::money(hdr.number(data::Order::waiveprcnt)) + " " +
                              std::to_string(hdr.logical(data::Order::taxrentals)) + " " +
                              std::to_string(hdr.logical(data::Order::newwaivrnd)));
    // A reason without a start-state field starts ticked; a blank reason always clear.
    EXPECT_EQ("Cxx Coo -oo Pxx -oo -oo ", holds());
    EXPECT_TRUE(g->nochanges);
    EXPECT_TRUE(g->afterordinit);
    EXPECT_EQ("tmpitems", g->workAreas().selected()->alias());

    auto& items = table("tmpitems");
    EXPECT_EQ(500, items.recordCount());
    EXPECT_EQ("linenumbr", items.order());
    std::string numbering;
    int expected = 1;
    // Walking in linenumbr order while comparing recno as well proves that line n sits in record
    // n. Deviations are gathered in one text, which keeps a broken table from printing hundreds of
    // failures.
    for (items.goTop(); !items.eof(); items.skip(1), ++expected) {
        if (items.integer(data::OrdItem::linenumbr) != expected || items.recno() != expected ||
            items.text(data::OrdItem::partnumbr) != std::string(15, ' ')) {
            numbering += "line " + std::to_string(expected) + " is wrong\n";
        }
    }
    EXPECT_EQ("", numbering);
    // The counter ends one past the last line. Without this check an empty walk would also leave
    // the numbering text blank.
    EXPECT_EQ(501, expected);

    auto& ship = table("tmpship");
    // Each field is cut to a fixed width to drop padding; the last keeps eight characters, "CS"
    // and six blanks.
    EXPECT_EQ("SHIPTO|CS|CS      ", ship.text(data::ShipTo::accttype).substr(0, 6) + "|" +
                                        ship.text(data::ShipTo::typeabbr).substr(0, 2) + "|" +
                                        ship.text(data::ShipTo::accttypnum).substr(0, 8));
}

TEST_F(WorkingOrderTest, OrdInitUndoesEveryChangedLineUnderTheOrdersNumber) {
    auto& hdr = table("tmporder");
    hdr.replace({{data::Order::ordernumbr, "0000123"}, {data::Order::status, "PLACED"}});
    hdr.update();
    setLine(1, "TENT20", 100, 1, "RENT"); // new since the save
    setLine(2, "CHAIR", 2, 10);
    auto& items = table("tmpitems");
    items.go(2); // saved as it is now: no change to undo
    items.replace({{data::OrdItem::origpartno, "CHAIR"},
                   {data::OrdItem::origoq, 10.0},
                   {data::OrdItem::origsq, 10.0}});
    items.update();

    std::string restored;
    // The callback must see the number and status the order had on entry, although OrdInit empties
    // the header as well.
    services.restoreLine = [&](shell::Globals&, std::int64_t line, const OrderIdentity& order) {
        restored += std::to_string(line) + " " + order.ordernumbr + " " + order.status.substr(0, 6) +
                    "\n";
    };
    OrdInit(*g, services);
    EXPECT_EQ("1 0000123 PLACED\n", restored);
}

TEST_F(WorkingOrderTest, PoleGreetingPrefersTheWorkstationsMessages) {
    struct Case {
        const char* name;
        const char *coTop, *coBottom, *wsTop, *wsBottom;
        std::string expected;
    } cases[] = {
        {"no messages", "", "", "", "", "\x1f\x11|"},
        {"company only", "WELCOME", "THANK YOU", "", "",
         "\x1f\x11|WELCOME\x14|\x1b\x06THANK YOU\r|"},
        {"workstation wins", "WELCOME", "", "HELLO", "", "\x1f\x11|HELLO\x14|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string joined;
        // The bar after each piece shows where one write ends and the next begins. With no
        // messages there is still one write, the bytes that open every greeting here.
        for (const auto& bytes : poleGreeting(c.coTop, c.coBottom, c.wsTop, c.wsBottom)) {
            joined += bytes + "|";
        }
        EXPECT_EQ(c.expected, joined);
    }
}

TEST_F(WorkingOrderTest, OrdInitGreetsOnThePoleDisplayWhenOneIsSet) {
    g->gvUsePolePtr = true;
    g->gvUsePoleName = false; // on a port: an empty write follows each output
    std::string sent;
    services.poleDisplay = [&](const std::string& bytes) { sent += "[" + bytes + "]"; };
    OrdInit(*g, services);
    // With no messages set the greeting is a single write, and the empty pair of brackets is the
    // extra write made for a port.
    EXPECT_EQ("[\x1f\x11][]", sent);
}

TEST_F(WorkingOrderTest, SafeExitCancelKeepsTheWorkingOrder) {
    setLine(4, "CHAIR", 2, 10);
    g->nochanges = false;
    // Selecting another table first shows that a cancelled exit also puts the selected work area
    // back or leaves it alone.
    g->workAreas().select("co_ctrl");
    dialogs.answer(Answer::Cancel);
    EXPECT_FALSE(SafeExit(*g, services));
    EXPECT_EQ("message \"Confirmation Request\" [OkCancel] Work area has changes in progress.  "
              "Discard Changes? -> Cancel\n",
              dialogs.transcript());
    auto& items = table("tmpitems");
    items.go(4);
    EXPECT_EQ("CHAIR", items.text(data::OrdItem::partnumbr).substr(0, 5));
    EXPECT_EQ("co_ctrl", g->workAreas().selected()->alias());
}

TEST_F(WorkingOrderTest, SafeExitBooksAChangedSavedOrderAgainBeforeEmptyingIt) {
    auto& hdr = table("tmporder");
    hdr.replace(data::Order::ordernumbr, "0000042");
    hdr.update();
    g->nochanges = false;
    g->availchange = true;
    std::string rebooked;
    // The number is captured here because the header is blank again by the time SafeExit returns.
    // Rebooking after the emptying would have no number to pass.
    services.rebookSaved = [&](shell::Globals&, const std::string& number) { rebooked = number; };
    dialogs.answer(Answer::Ok);
    EXPECT_TRUE(SafeExit(*g, services));
    EXPECT_EQ("0000042", rebooked);
    EXPECT_EQ(std::string(7, ' '), hdr.text(data::Order::ordernumbr));
    EXPECT_FALSE(g->availchange);
}

// The fixture's own nochanges flag is kept here, where the two tests above clear it to bring up
// the question.
TEST_F(WorkingOrderTest, SafeExitWithoutChangesAsksNothing) {
    EXPECT_TRUE(SafeExit(*g, services));
    EXPECT_EQ("", dialogs.transcript());
}

} // namespace
} // namespace zentu::orders
