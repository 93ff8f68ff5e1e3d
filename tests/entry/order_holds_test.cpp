// The hold boxes of the order header: credit holds of a locked customer, the time stamps, what
// a cancel hold books and releases, Clear Holds, and OrdInit reaching it by name.
#include "header_fixture.h"

#include "data/customers.h"
#include "entry/order_holds.h"
#include "orders/working_order.h"
#include "shell/procedure_registry.h"

namespace zentu::entry::test {
namespace {

namespace Cust = data::AcctInfo;

// Bookings are checked by comparison, not by figures: holdings() is captured once before anything
// is booked and once after bookChairs(), and availability() names whichever of the two the present
// state equals.
class OrderHoldsTest : public HeaderFixture {
public:
    void SetUp() override {
        HeaderFixture::SetUp();
        // This must follow the base SetUp(), which prepares the order, and come before any
        // booking, or "released" would mean the wrong state.
        m_released = holdings();
    }

    // The position in the list is the hold number, so an empty text is needed to skip a box.
    void reasons(std::initializer_list<const char*> texts) {
        int n = 1;
        for (const char* text : texts) {
            setHeader({{Hdr::whyhold(n++), text}});
        }
    }

    // Box n as the click left it in its bound field, then the click.
    void click(int n, bool ticked) {
        // The field is written first because holdClicked() is handed only the box number and has
        // to find the new tick in the order.
        setHeader({{Hdr::orderhold(n), ticked}});
        holdClicked(*g, services, n);
    }

    // "TF.... 1:- 2:09:30" : the six ticks, then each stamped hold's time.
    std::string boxes() {
        std::string ticks;
        std::string stamps;
        for (int n = 1; n <= 6; ++n) {
            ticks += working().logical(Hdr::orderhold(n)) ? "T" : "-";
            // Only the number of a stamped hold goes into the text, so no expectation depends on
            // the time of day.
            const engine::DateTime at = working().value(Hdr::ordholdtm(n)).dateTime();
            if (!at.isEmpty()) {
                stamps += " " + std::to_string(n);
            }
        }
        return ticks + " stamped" + stamps + " cleared [" + field(Hdr::cleared) + "]";
    }

    std::string availability() {
        const std::string held = holdings();
        // A state that is neither of the two, such as a double release, comes back as the raw
        // holdings and shows in the failure message.
        return held == m_released ? "released" : held == m_booked ? "booked" : held;
    }

    void bookChairs() {
        enter(1, "CHAIR", 3);
        m_booked = holdings();
    }

    std::string m_released;
    std::string m_booked;
};

TEST_F(OrderHoldsTest, ACreditHoldOfALockedCustomerCannotBeUnticked) {
    const struct Case {
        const char* name;
        const char* reason;
        const char* lockedacct;
        std::string expected;
    } cases[] = {
        {"CREDIT with a small y lock", "CREDIT HOLD", "y",
         "T----- stamped cleared []\nnote Credit not able to be cleared.  Delete lock in Customer "
         "Billing window to allow clear.. (2000 ms) -> no key\nFinFrm open\n"},
        {"Credit in small letters is no credit hold", "Credit check", "y",
         "------ stamped 1 cleared [Y]\n"},
        {"an unlocked customer", "CREDIT HOLD", "N", "------ stamped 1 cleared [Y]\n"},
    };
    // CREDIT is matched by letter case while the customer's lock is not, as "y" locks. A refused
    // untick puts the tick back, stamps nothing and opens FinFrm; an accepted one leaves no box
    // ticked, so cleared becomes Y.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        customer({{Cust::acctnum, "000123"}, {Cust::lockedacct, c.lockedacct}});
        reasons({c.reason});
        setHeader({{Hdr::orderhold(1), true}});
        dialogs.clearTranscript();
        click(1, false);
        EXPECT_EQ(boxes() + "\n" + dialogs.transcript() + logText(), c.expected);
    }
}

TEST_F(OrderHoldsTest, OnlyUntickingStampsTheHold) {
    reasons({"OTHER", "DEPOSIT"});
    click(2, true);
    EXPECT_EQ(boxes(), "-T---- stamped cleared []");
    // Ticking records who set the status but no time; the stamp and the clearing date wait for the
    // untick.
    EXPECT_EQ(field(Hdr::statsetby2), "ABC");
    click(2, false);
    EXPECT_EQ(boxes(), "------ stamped 2 cleared [Y]");
    EXPECT_EQ(field(Hdr::cleardt), "05/20/2027");
}

TEST_F(OrderHoldsTest, ACancelHoldReleasesTheBookingsOnceHoweverOftenBoxesAreClicked) {
    reasons({"CANCELLED", "OTHER"});
    bookChairs();
    click(1, true);
    EXPECT_EQ(field(Hdr::status) + " " + availability(), "CANCELLED released");
    // Each click on box 2 runs the hold handling again while the cancel hold is still ticked, and
    // that must not release the chairs a second time.
    click(2, true);
    click(2, false);
    click(2, true);
    EXPECT_EQ(field(Hdr::status) + " " + availability(), "CANCELLED released");

    // An order never saved goes back to a blank status, booked again.
    click(1, false);
    EXPECT_EQ("[" + field(Hdr::status) + "] " + availability(), "[] booked");
}

TEST_F(OrderHoldsTest, UntickingTheCancelHoldOfASavedOrderPlacesItOnTheWorkstationDate) {
    reasons({"CANCELLED"});
    // The order number is what makes this a saved order, so unticking gives PLACED instead of a
    // blank status. The old date of 1 May lets the new order date be seen; it differs from the
    // 05/20/2027 that clearing a hold records.
    setHeader({{Hdr::ordernumbr, "0000101"}, {Hdr::orderdt, may(1)}});
    bookChairs();
    click(1, true);
    click(1, false);
    EXPECT_EQ(field(Hdr::status) + " " + field(Hdr::orderdt) + " " + availability(),
              "PLACED 05/24/2027 booked");
}

TEST_F(OrderHoldsTest, ClearHoldsKeepsCreditLocksAndTheStampsOfCancelAndQuoteReasons) {
    customer({{Cust::acctnum, "000123"}, {Cust::lockedacct, "Y"}});
    reasons({"CANCELLED", "PRICE QUOTE ONLY", "CREDIT", "OTHER", "", "Cancelled by phone"});
    setHeader({{Hdr::orderhold(3), true}, {Hdr::orderhold(4), true}});
    AllOK(*g, services);
    // Box 3 keeps its tick because of the lock yet is stamped, and so is box 5, which has no
    // reason and was never ticked. Boxes 1, 2 and 6 get no stamp; "Cancelled by phone" counts as a
    // cancel reason despite its case and extra words. The remaining tick keeps cleared blank.
    EXPECT_EQ(boxes(), "--T--- stamped 3 4 5 cleared []");
    EXPECT_EQ(dialogs.transcript(), "note Credit not able to be cleared.  Account has a credit "
                                    "lock. (2000 ms) -> no key\n");
    EXPECT_EQ(logText(), "FinFrm open\n");
    EXPECT_FALSE(g->nochanges);
}

TEST_F(OrderHoldsTest, EnteringABoxGivesTheOrderTheCompanysReasonWhenItHasNone) {
    control({{data::CoCtrl::whyhold(1), "DEPOSIT"}, {data::CoCtrl::whyhold(2), "CREDIT"}});
    reasons({"", "OWN REASON"});
    g->nochanges = true;
    holdEntered(*g, 1);
    holdEntered(*g, 2);
    // The company's text fills only a blank reason; box 2 has its own and does not take CREDIT.
    EXPECT_EQ(field(Hdr::whyhold1) + "/" + field(Hdr::whyhold2), "DEPOSIT/OWN REASON");
    EXPECT_FALSE(g->nochanges);
}

TEST_F(OrderHoldsTest, ANewOrderFromOrdInitHasItsHoldsClearedByAllOK) {
    control({{data::CoCtrl::whyhold(1), "DEPOSIT"}, {data::CoCtrl::holdstart(1), true},
             {data::CoCtrl::whyhold(2), "CANCELLED"}, {data::CoCtrl::holdstart(2), true}});
    shell::ProcedureRegistry procedures;
    // OrdInit reaches AllOK through this registry, so the procedures have to be registered before
    // it runs.
    registerHeaderProcedures(procedures, *g, services);
    orders::WorkingOrderServices working;
    working.windows = &windows;
    working.procedures = &procedures;
    orders::OrdInit(*g, working);
    // Both starting holds end unticked, but box 2 has a cancel reason and so goes without a stamp.
    EXPECT_EQ(boxes(), "------ stamped 1 3 4 5 6 cleared [Y]");
    EXPECT_EQ(field(Hdr::statsetby1) + "/" + field(Hdr::statsetby2), "ABC/ABC");
    EXPECT_NE(logText().find("KytOrdFm refresh\nKytOrdFm refresh\n"), std::string::npos);
}

} // namespace
} // namespace zentu::entry::test
