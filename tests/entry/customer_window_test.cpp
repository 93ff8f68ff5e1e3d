/*
 * Tests the customer window from finding a customer through to leaving the window, including its
 * edit boxes and its colours. findCustomer() first decides whether an order in process may change
 * hands, then opens the search, and finally copies the picked customer's settings into the working
 * order or restores the old customer. The tests replace the search with a callback that picks a
 * prepared record, and they read the outcome from the tmporder header, the dialog transcript and
 * the window log. Focus means the record acctinfo stands on, so a test sets it before it calls the
 * controller.
 */
#include "entry/customer_window.h"

#include "data/posting.h"
#include "data/settings.h"

#include "entry_fixture.h"

#include <gtest/gtest.h>

namespace zentu::entry::test {
namespace {

namespace Hdr = data::Order;

class CustomerWindow : public EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        addSearchCustomers();
        // A customer with everything that passes into an order.
        card = addCustomer({"000600", "CARD HOLDER", "Holder", "50005", "", "CORP"});
        // The card fields hold plain marker texts. The tests only check whether such a text
        // arrives in the order unchanged.
        auto& c = table("acctinfo");
        c.replace({{Cust::typepaycd, "CREDITCARD"},
                   {Cust::typepay, "Visa"},
                   {Cust::ccbrand, "VISA"},
                   {Cust::ccnum, "sealed-number"},
                   {Cust::ccname, "sealed-name"},
                   {Cust::ccexpires, "sealed-date"},
                   {Cust::pctdiscnt, 10.0},
                   {Cust::taxsw, true},
                   {Cust::nowaiver, true},
                   {Cust::termscd, "NET30"},
                   {Cust::terms, "Net 30"},
                   {Cust::salesman, "JD"}});
        c.update();
        services.windows = &windows;
        services.working.windows = &windows;
        // The search: picks `pick` (a record number; 0 abandons) as the dialog would leave it.
        services.openSearch = [this] {
            // Logged before the choice is looked at, so the entry shows that the search was opened
            // even when it is abandoned.
            log.push_back("AcctPk open");
            auto& customers = table("acctinfo");
            if (pick > 0) {
                customers.go(pick);
                g->selectedrn = pick;
            } else {
                // An abandoned search leaves acctinfo on the no-customer record, so it is up to
                // the window to bring the earlier customer back.
                customers.setOrder("cbacctnum");
                customers.seek(std::string(6, ' '), engine::SeekMode::Exact);
            }
        };
    }

    // An empty number finds the no-customer record, whose account number is blank. The assertion
    // covers that case too.
    void focusOn(const std::string& acctnum) {
        auto& c = table("acctinfo");
        c.setOrder("cbacctnum");
        ASSERT_TRUE(c.seek(acctnum, engine::SeekMode::Exact)) << acctnum;
    }

    void setHeader(std::initializer_list<std::pair<std::string_view, engine::Value>> values) {
        auto& header = table("tmporder");
        header.replace(values);
        header.update();
    }

    std::string headerText(std::string_view field) {
        return std::string(engine::trim(table("tmporder").text(field)));
    }

    CustomerWindowServices services;
    std::int64_t card = 0;
    std::int64_t pick = 0;
};

TEST_F(CustomerWindow, FindCustomerAsksFirstWhenAnOrderIsInProcess) {
    struct Case {
        const char* name;
        const char* focus;      // account in focus ("" none)
        const char* ordernumbr; // of the working order
        bool acctChngOK;
        std::vector<platform::Answer> answers;
        std::string transcript;
        bool searched;
    };
    // An order counts as in process when a customer is in focus or the order has a number.
    // acctchngok then decides the question: off, the user may only clear the screen; on, the
    // customer may be changed. Answering No ends it before the search in either case.
    const Case cases[] = {
        {"nothing in process searches at once", "", "", false, {}, "", true},
        {"the cash customer is in process",
         "000001",
         "",
         false,
         {platform::Answer::No},
         "message \"Order in process.\" [YesNo] Do you want to clear the screen for a new "
         "order? -> No\n",
         false},
        {"a numbered order is in process",
         "",
         "0000042",
         true,
         {platform::Answer::No},
         "message \"Order in process.\" [YesNo] Allow new customer to be specified? -> No\n",
         false},
        {"allowed change",
         "000123",
         "0000042",
         true,
         {platform::Answer::Yes},
         "message \"Order in process.\" [YesNo] Allow new customer to be specified? -> Yes\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dialogs.clearTranscript();
        setControl({{data::CoCtrl::acctchngok, c.acctChngOK}});
        setHeader({{Hdr::ordernumbr, c.ordernumbr}});
        if (*c.focus) {
            focusOn(c.focus);
        } else {
            focusOn("");
        }
        for (platform::Answer answer : c.answers) {
            dialogs.answer(answer);
        }
        CustomerWindowController window(*g, services);
        window.findCustomer();
        // Compares only the beginning, because an abandoned search can add further messages after
        // the question.
        EXPECT_EQ(dialogs.transcript().substr(0, c.transcript.size()), c.transcript);
        EXPECT_EQ(logText().find("AcctPk open") != std::string::npos, c.searched) << logText();
    }
}

TEST_F(CustomerWindow, MoneyOnTheInvoiceRefusesTheChange) {
    setControl({{data::CoCtrl::acctchngok, true}});
    struct Case {
        const char* name;
        double invoicetot;
        double balance;
        bool refused;
    };
    // A balance of -3 refuses the change as well, so what counts is an amount other than zero, not
    // money still owed.
    const Case cases[] = {
        {"no money", 0, 0, false},
        {"an invoice total", 12.5, 0, true},
        {"a balance", 0, -3, true},
    };
    auto& invoices = table("ivcmas");
    invoices.appendBlank();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Customer and number repeat those of the working order set below, which is what ties the
        // invoice to it.
        invoices.replace({{data::IvcMas::custnumbr, "000123"},
                          {data::IvcMas::invoicenbr, "0000042"},
                          {data::IvcMas::invoicetot, c.invoicetot},
                          {data::IvcMas::balance, c.balance}});
        invoices.update();
        setHeader({{Hdr::ordernumbr, "0000042"}});
        focusOn("000123");
        log.clear();
        dialogs.clearTranscript();
        // The user agrees to the change, so a refusal can come only from the money.
        dialogs.answer(platform::Answer::Yes);
        CustomerWindowController(*g, services).findCustomer();
        EXPECT_EQ(dialogs.transcript().find(
                      "Cannot change customer when money has been applied.") != std::string::npos,
                  c.refused);
        EXPECT_EQ(logText().find("AcctPk open") == std::string::npos, c.refused);
    }
}

TEST_F(CustomerWindow, ChangingTheCustomerBlanksTheLocationNumberAndKeepsTheAddress) {
    setControl({{data::CoCtrl::acctchngok, true}});
    setHeader({{Hdr::shiptonum, "000003"}, {Hdr::ordernumbr, "0000042"}});
    auto& ship = table("tmpship");
    // The location number is stored twice, in the order header and in the delivery record, and
    // both copies have to be blanked.
    ship.replace({{data::ShipTo::locatnum, "000003"}, {data::ShipTo::addr1, "1 Main St"}});
    ship.update();
    focusOn("000123");
    dialogs.answer(platform::Answer::Yes);
    g->nochanges = true;
    // pick is 0, so the search is abandoned. The location number is erased all the same: it goes
    // with the decision to change, not with the arrival of another customer.
    CustomerWindowController(*g, services).findCustomer();
    EXPECT_EQ(dialogs.lines().at(1),
              "message \"Saving Delivery Information.\" [Ok] Delivery Information is saved but "
              "location number is being erased. -> Ok");
    EXPECT_EQ(headerText(Hdr::shiptonum), "");
    EXPECT_EQ(std::string(engine::trim(ship.text(data::ShipTo::locatnum))), "");
    EXPECT_EQ(std::string(engine::trim(ship.text(data::ShipTo::addr1))), "1 Main St");
    EXPECT_FALSE(g->nochanges);
}

TEST_F(CustomerWindow, TheClearPathEmptiesTheOrderOnceOrIsRefused) {
    struct Case {
        const char* name;
        platform::Answer discard;
        std::string ordernumbr; // afterwards
        bool searched;
        const char* lastLine;
    };
    // In the first row the order is emptied and the search opens. In the second the user keeps the
    // order, so the number survives and the search is never reached.
    const Case cases[] = {
        {"cleared", platform::Answer::Ok, "", true,
         "message \"\" [Ok] Restoring originally specified customer. -> Ok"},
        {"kept", platform::Answer::Cancel, "0000042", false,
         "note Cannot clear form AcctFrm. (until key) -> no key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dialogs.clearTranscript();
        setHeader({{Hdr::ordernumbr, "0000042"}});
        focusOn("000123");
        // With changes pending, clearing asks a second question. The Yes below answers the first
        // one and c.discard the second.
        g->nochanges = false;
        dialogs.answer(platform::Answer::Yes);
        dialogs.answer(c.discard);
        CustomerWindowController(*g, services).findCustomer();
        EXPECT_EQ(headerText(Hdr::ordernumbr), c.ordernumbr);
        EXPECT_EQ(logText().find("AcctPk open") != std::string::npos, c.searched);
        EXPECT_EQ(dialogs.lines().back(), c.lastLine);
        // The abandoned search brings the customer back, the order staying empty.
        EXPECT_EQ(place(), "000123@cbacctnum");
    }
}

TEST_F(CustomerWindow, APickPassesItsSettingsIntoTheOrder) {
    struct Case {
        const char* name;
        const char* typepaycd;
        const char* typepay;
        const char* custnumbr;  // of the order before
        double orderDiscount;   // of the order before
        std::string afterwards; // custnumbr|discount|paycd|ccbrand|ccnum|termscd
    };
    // Three separate rules meet in these rows. The discount is taken over only where the order has
    // none: 0 becomes 10.0, while 5 stays. The pay-by decides the rest: a card fills the card
    // fields and leaves the terms, "terms" in any case fills the terms and blanks the card, and
    // anything else blanks both. None of this happens when the order already belongs to the
    // customer.
    const Case cases[] = {
        {"card customer keeps the order's terms", "CREDITCARD", "Visa", "", 0,
         "000600|10.0|CREDITCARD|VISA|sealed-number|OLD"},
        {"CC pay-by counts as a card", "OTHER", "  cc amex", "", 0,
         "000600|10.0|OTHER|VISA|sealed-number|OLD"},
        {"terms customer", "terms", "Net", "", 0, "000600|10.0|terms|||NET30"},
        {"other pay-by blanks card and terms", "CHECK", "Check", "", 0, "000600|10.0|CHECK|||"},
        {"a discount of the order is kept", "CHECK", "Check", "", 5, "000600|5.0|CHECK|||"},
        {"the same customer copies none of it", "CHECK", "Check", "000600", 0,
         "000600|0.0|OLDPAY|OLDBRAND|old-number|OLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& customer = table("acctinfo");
        customer.go(card);
        // The card data stays on the customer in every row, so blank card fields in the order come
        // from the rule and not from a lack of data.
        customer.replace({{Cust::typepaycd, c.typepaycd}, {Cust::typepay, c.typepay}});
        customer.update();
        // The OLD values make three outcomes distinguishable afterwards: copied from the customer,
        // blanked, or left alone.
        setHeader({{Hdr::custnumbr, c.custnumbr},
                   {Hdr::prcntdscnt, c.orderDiscount},
                   {Hdr::typepaycd, "OLDPAY"},
                   {Hdr::ccbrand, "OLDBRAND"},
                   {Hdr::ccnum, "old-number"},
                   {Hdr::termscd, "OLD"},
                   {Hdr::waiveprcnt, 0.0}});
        // With no customer in focus nothing is in process, so the search opens without a question
        // and no answer has to be queued.
        focusOn("");
        pick = card;
        CustomerWindowController(*g, services).findCustomer();
        char discount[16];
        std::snprintf(discount, sizeof discount, "%.1f", table("tmporder").number(Hdr::prcntdscnt));
        EXPECT_EQ(headerText(Hdr::custnumbr) + "|" + discount + "|" + headerText(Hdr::typepaycd) +
                      "|" + headerText(Hdr::ccbrand) + "|" + headerText(Hdr::ccnum) + "|" +
                      headerText(Hdr::termscd),
                  c.afterwards);
    }
}

TEST_F(CustomerWindow, APickOfAnotherCustomerNumbersEveryWorkingLine) {
    focusOn("");
    pick = card;
    CustomerWindowController(*g, services).findCustomer();
    auto& lines = table("tmpitems");
    int numbered = 0;
    // Walks the whole table, since the new number has to reach the lines that are not on screen or
    // not current as well.
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        numbered += lines.text(data::OrdItem::custnumbr) == "000600";
    }
    // Comparing with the fixed number of working lines fails both when a line was skipped and when
    // the table lost one.
    EXPECT_EQ(numbered, data::TmpItems::kLines);
}

TEST_F(CustomerWindow, WaiverAndTaxFollowThePickedCustomer) {
    // Both tax settings are on, which leaves the customer's own tax status to decide the two flags
    // of the order.
    setControl({{data::CoCtrl::taxdeliver, true},
                {data::CoCtrl::taxwaiver, true},
                {data::CoCtrl::acctchngok, true}});
    focusOn("000123"); // not taxable
    // The waiver needs a rate other than zero, so that setting it to 0 for a customer with
    // nowaiver is a visible change and brings its note.
    setHeader({{Hdr::waiveprcnt, 8.0}, {Hdr::ordernumbr, ""}});
    dialogs.answer(platform::Answer::Yes);
    pick = card; // nowaiver, taxable
    CustomerWindowController(*g, services).findCustomer();
    auto& header = table("tmporder");
    EXPECT_EQ(header.number(Hdr::waiveprcnt), 0);
    EXPECT_TRUE(header.logical(Hdr::taxdeliver));
    EXPECT_TRUE(header.logical(Hdr::taxwaiver));
    const std::string transcript = dialogs.transcript();
    // The messages are searched for one by one, because the question about the order in process
    // stands before them in the transcript.
    EXPECT_NE(transcript.find("note damage waiver is being set to zero for the selected customer. "
                              "(3000 ms, kept shown)"),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("message \"Tax status has changed with customer slection\" [Ok] Use "
                              "F9 in Line Items form to review item tax settings. -> Ok"),
              std::string::npos)
        << transcript;
}

TEST_F(CustomerWindow, LeavingCopiesTheBillToOrStopsForTheSalesPerson) {
    // With this setting on, a customer without a sales person cannot be left; 000123 has none and
    // 000600 has JD.
    setControl({{data::CoCtrl::reprqrd, true}});
    focusOn("000123");
    CustomerWindowController window(*g, services);

    // Opening a dialog of the window is not leaving it.
    g->gvDoingSubform = true;
    EXPECT_TRUE(window.left());
    // The flag is good for one leaving only. Because it is reset here, the next left() runs the
    // full checks on the same customer.
    EXPECT_FALSE(g->gvDoingSubform);
    EXPECT_EQ(dialogs.transcript(), "");

    EXPECT_FALSE(window.left());
    EXPECT_EQ(dialogs.transcript(), "message \"Company policy dictates\" [Ok] Sales Person's "
                                    "initials must be entered. -> Ok\n");
    EXPECT_EQ(logText(), "AcctFrm focus SalesRep\n");
    // The refusal comes before the copying, so the bill-to fields are still blank.
    EXPECT_EQ(headerText(Hdr::billco), "");

    focusOn("000600");
    EXPECT_TRUE(window.left());
    EXPECT_EQ(headerText(Hdr::billco) + "|" + headerText(Hdr::billln) + "|" +
                  headerText(Hdr::salesman),
              "CARD HOLDER|Holder|JD");
}

TEST_F(CustomerWindow, TheSalesPersonBoxOpensThePriceFileOfANewValueOnly) {
    company->createTable(data::AltPricing::definition());
    auto& prices = g->workAreas().use(company, data::AltPricing::kTable);
    prices.appendBlank();
    // The price file named here does not exist. An attempt to open it therefore puts NOT FOUND in
    // the transcript, which is how the loop below tells that the file was tried.
    prices.replace({{data::AltPricing::alttype, "REP"},
                    {data::AltPricing::altcode, "KL"},
                    {data::AltPricing::altfspec, "PRICES\\NONE"}});
    prices.update();
    focusOn("000600");
    CustomerWindowController window(*g, services);
    struct Case {
        const char* name;
        const char* typed;
        std::string salesman; // of the order afterwards
        bool priceFileTried;
    };
    // JD is the customer's sales person at the start, so "jd" is no new value once case is
    // ignored. "kl" is stored in upper case and matches the REP row above.
    const Case cases[] = {
        {"the same again", "jd", "", false},
        {"blank", "", "", false},
        {"another", "kl", "KL", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // Blanked in each round, so the order shows a sales person only if this round's boxLeft()
        // wrote it.
        setHeader({{Hdr::salesman, ""}});
        window.boxEntered(EditBox::SalesRep);
        EXPECT_TRUE(window.boxLeft(EditBox::SalesRep, c.typed));
        EXPECT_EQ(headerText(Hdr::salesman), c.salesman);
        EXPECT_EQ(dialogs.transcript().find("NOT FOUND") != std::string::npos, c.priceFileTried)
            << dialogs.transcript();
    }
    // The new initials go to the customer as well as to the order.
    EXPECT_EQ(std::string(engine::trim(table("acctinfo").text(Cust::salesman))), "KL");
}

TEST_F(CustomerWindow, OnlyTheBoxesOfTheOrderMarkItChangedWhenEntered) {
    focusOn("000123");
    CustomerWindowController window(*g, services);
    const struct Case {
        const char* name;
        EditBox box;
        bool marks;
    } cases[] = {
        {"Locked", EditBox::Locked, true},     {"Sales Person", EditBox::SalesRep, true},
        {"Map Code", EditBox::MapPage, false}, {"Cross St.", EditBox::CrossSt, false},
        {"internal memo", EditBox::IntMemo, true}, {"invoice memo", EditBox::ExtMemo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entering a box can only turn this off, so it has to be set again before the next one.
        g->nochanges = true;
        window.boxEntered(c.box);
        EXPECT_EQ(!g->nochanges, c.marks);
    }
}

TEST_F(CustomerWindow, UnlockingNeedsRightsAndLockingDoesNot) {
    struct Case {
        const char* name;
        const char* rights;
        const char* before;
        const char* typed;
        bool accepted;
        const char* stored;
    };
    // A lock counts in either case, so a clerk cannot get past "y". A refused edit leaves the
    // stored letter exactly as it was, while an accepted one is stored in upper case. Setting a
    // lock needs no special rights.
    const Case cases[] = {
        {"a clerk locks", "CLERK", "", "y", true, "Y"},
        {"a clerk cannot unlock", "CLERK", "Y", "", false, "Y"},
        {"a clerk cannot unlock a lower-case lock", "CLERK", "y", "N", false, "y"},
        {"a master unlocks", "MASTER", "Y", "", true, ""},
        {"an administrator unlocks", "ADMIN", "Y", "N", true, "N"},
    };
    focusOn("000123");
    auto& c = table("acctinfo");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        dialogs.clearTranscript();
        // Written straight to the table, so the starting value does not depend on the rights being
        // tested.
        c.replace(Cust::lockedacct, row.before);
        c.update();
        g->gvUserRights = row.rights;
        CustomerWindowController window(*g, services);
        window.boxEntered(EditBox::Locked);
        EXPECT_EQ(window.boxLeft(EditBox::Locked, row.typed), row.accepted);
        // Holds for both outcomes: an accepted value has been written, and a refused one leaves no
        // edit pending on the record.
        EXPECT_FALSE(c.isModified());
        EXPECT_EQ(std::string(engine::trim(c.text(Cust::lockedacct))), row.stored);
        EXPECT_EQ(dialogs.transcript(),
                  row.accepted ? ""
                               : "message \"Access to this procedure has been restrictied.\" [Ok] "
                                 "you must have Master or Administrative rights to edit this "
                                 "data. -> Ok\n");
    }
}

TEST_F(CustomerWindow, EachEditedBoxIsStoredWhenLeft) {
    // With row buffering a changed record stays pending until it is written, so isModified() below
    // can show whether boxLeft() really stored it. The focus is set after reopening, on the table
    // as it is now used.
    table("acctinfo").reopen(engine::UseMode::Shared, engine::Buffering::Row);
    focusOn("000123");
    CustomerWindowController window(*g, services);
    window.boxLeft(EditBox::CrossSt, "elm and a very long cross street name");
    window.boxLeft(EditBox::IntMemo, "call first");
    auto& c = table("acctinfo");
    EXPECT_FALSE(c.isModified());
    // The cross street is put in upper case and cut to 25 characters; the memo keeps its case.
    EXPECT_EQ(c.text(Cust::crossst), "ELM AND A VERY LONG CROSS");
    EXPECT_EQ(c.text(Cust::intmemo), "call first");

    // Nothing is stored on the no-customer record.
    focusOn("");
    window.boxLeft(EditBox::MapPage, "12B");
    EXPECT_EQ(std::string(engine::trim(c.text(Cust::mappage))), "");
}

TEST_F(CustomerWindow, RefreshColoursALockedCustomerAndEnablesTheDeliveryWindow) {
    struct Case {
        const char* name;
        const char* focus;
        const char* lockedacct;
        bool locked;
        std::string log;
    };
    // The delivery window is enabled only with a customer in focus, while the Find button gets the
    // focus in all three rows. The lower-case "y" must colour the text and bring the note just as
    // "Y" would.
    const Case cases[] = {
        {"a locked customer in lower case", "000123", "y", true,
         "ShipFrm enable\nAcctFrm focus FindBtn\n"},
        {"not locked", "000123", "N", false, "ShipFrm enable\nAcctFrm focus FindBtn\n"},
        {"no customer", "", "", false, "AcctFrm focus FindBtn\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dialogs.clearTranscript();
        focusOn(c.focus);
        auto& customer = table("acctinfo");
        customer.replace(Cust::lockedacct, c.lockedacct);
        customer.update();
        const CustomerView view = CustomerWindowController(*g, services).refresh();
        EXPECT_EQ(view.locked, c.locked);
        EXPECT_EQ(view.textColour, c.locked ? kLockedRed : kBlack);
        EXPECT_EQ(dialogs.transcript(),
                  c.locked ? "note This customer has payments past due. (kept shown)\n" : "");
        EXPECT_EQ(logText(), c.log);
    }
}

TEST_F(CustomerWindow, EnteringRemembersTheCustomerRecord) {
    focusOn("000600");
    CustomerWindowController(*g, services).entered();
    // card is the record number from addCustomer(), not the account number 000600.
    EXPECT_EQ(g->SavedAcctInfoRN, card);
}

TEST(AgingColour, LaterTestsReplaceEarlierColours) {
    struct Case {
        const char* name;
        double total, limit, over90, over120;
        Rgb colour;
    };
    // The colours show which test wins. An amount over 90 days replaces both the over-120 colour
    // and the over-limit colour, so it is tested after them: with 30 over 90 and 50 over 120, the
    // result is the over-90 colour. A limit of 0 does not mean unlimited, as one cent already
    // exceeds it.
    const Case cases[] = {
        {"within the limit", 100, 500, 0, 0, {125, 255, 125}},
        {"a limit of 0 and a cent", 0.01, 0, 0, 0, {255, 200, 200}},
        {"over 120 only", 50, 500, 0, 50, {255, 0, 0}},
        {"over 90 and 120", 80, 500, 30, 50, {255, 100, 100}},
        {"over 90 beyond the limit", 800, 500, 30, 0, {255, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(agingColour(c.total, c.limit, c.over90, c.over120), c.colour);
    }
}

} // namespace
} // namespace zentu::entry::test
