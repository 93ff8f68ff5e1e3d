// The caterer view as the header's Show Info opens it.
#include "records/acct_edit.h"

#include "entry/kyt_ord_fm.h"

#include "acct_fixture.h"

#include <gtest/gtest.h>

namespace zentu::records::test {
namespace {

// Runs the caterer view from inside showCaterer(): the opener registered in SetUp acts as the
// user, and what it saw is left in seen for the test to check afterwards.
class CatererView : public AcctFixture {
protected:
    void SetUp() override {
        AcctFixture::SetUp();
        orderCustomer = focusOn({"000123", "ACME PARTY"});
        header.windows = &windows;
        // The view as the user meets it: opened, looked at, closed with Done.
        windows.setOpener(kAcctVu, [this] {
            AcctEditController view(*g, services, AcctForm::View);
            const AcctDisplay shown = view.focusGained();
            // Sums up the view in one line: account number, "red " if the company is flagged, the
            // category in brackets, then the buttons. Any one of the three editor flags is enough
            // to give "with editor buttons".
            seen = std::string(engine::trim(table("acctinfo").text(Cust::acctnum))) + " " +
                   (shown.companyRed ? "red " : "") + "[" + view.shown(AcctBox::AcctCat) + "] " +
                   (view.layout().getCustomerShown || view.layout().addNextShown ||
                            view.layout().charge2Possible
                        ? "with editor buttons"
                        : "view buttons");
            // Nothing typed in the view reaches the record.
            view.boxLeft(AcctBox::Company, "Changed");
            // Asks for a pick list from the view; the test expects listsSeen to stay empty.
            view.openList(AcctList::PayBy);
            view.done();
        });
    }

    // Names the caterer on the working order and commits it, so that showCaterer() finds it there.
    void setCaterer(const std::string& number) {
        auto& order = table("tmporder");
        order.replace(data::Order::cateraccno, number);
        order.update();
    }

    entry::HeaderServices header;
    std::int64_t orderCustomer = 0;
    // Stays empty unless the view was opened, which is how a test tells that it was not.
    std::string seen;
};

// Blank, zero and an unknown number must all give the same warning, open no view, and leave both
// the current customer and the selected work area as they were.
TEST_F(CatererView, NoCatererOrOneNotOnFileShowsNothing) {
    for (const char* number : {"", "0", "999999"}) {
        SCOPED_TRACE(number);
        // Without this the second number would be compared against two warnings instead of one.
        dialogs.clearTranscript();
        setCaterer(number);
        // SetUp leaves another work area selected, so finding tmpitems afterwards shows that the
        // selection was kept.
        g->workAreas().select(data::TmpItems::kTable);
        entry::KytOrdFmController(*g, header).showCaterer();
        EXPECT_EQ(seen, "");
        EXPECT_EQ(dialogs.transcript(), "message \"Warning\" [Ok] No caterer to show. -> Ok\n");
        EXPECT_EQ(table("acctinfo").recno(), orderCustomer);
        EXPECT_EQ(g->workAreas().selected()->alias(), "tmpitems");
    }
}

TEST_F(CatererView, TheViewDefaultsThePayByCommitsItAndGivesTheOrdersCustomerBack) {
    const std::int64_t caterer =
        addCustomer({"234567", "CATER CO", "Baker", "", "", "BANQUETHALL", true});
    auto& c = table("acctinfo");
    c.go(caterer);
    // The caterer starts with terms but no pay-by code, so the view has a default to fill in. Once
    // CASH is set, the terms code NET10 is expected to be blank.
    c.replace({{Cust::lockedacct, "y"}, {Cust::termscd, "NET10"}, {Cust::terms, "Net 10"}});
    c.update();
    // An index order and a current record are set up front, because both must be back in place
    // after the view has moved to the caterer.
    c.setOrder("cbacctnum");
    c.go(orderCustomer);
    setCaterer("234567");
    g->workAreas().select(data::TmpItems::kTable);
    table("tmpitems").setOrder("");

    entry::KytOrdFmController(*g, header).showCaterer();

    // The category given as BANQUETHALL shows as BANQ in the view.
    EXPECT_EQ(seen, "234567 red [BANQ] view buttons");
    // CASH and Cash come from the fixture's pay-by defaults. Reading through stored() proves they
    // were committed, and CATER CO proves that the typed "Changed" was dropped.
    EXPECT_EQ(stored(caterer, Cust::typepaycd) + " " + stored(caterer, Cust::typepay) + " [" +
                  stored(caterer, Cust::termscd) + "] " + stored(caterer, Cust::company),
              "CASH Cash [] CATER CO");
    // The order matters too: the default is announced while the caterer is up, the return to the
    // customer after it.
    EXPECT_EQ(dialogs.transcript(),
              "note PAY BY being set to default.  You can change default using File "
              "Maintenance|Edit List of Valid Data. (kept shown)\n"
              "note returning to activate customer. (kept shown)\n");
    EXPECT_EQ(c.recno(), orderCustomer);
    EXPECT_EQ(c.order(), "cbacctnum");
    EXPECT_EQ(g->workAreas().selected()->alias(), "tmpitems");
    // The customer window was redrawn on the caterer by Done, then on the order's customer.
    EXPECT_EQ(logText(), "AcctFrm refresh\nAcctFrm refresh\n");
    EXPECT_TRUE(listsSeen.empty());
}

} // namespace
} // namespace zentu::records::test
