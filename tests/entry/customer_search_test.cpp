/*
 * Exercises the customer search dialogs: the main search, the caterer search, the search built
 * into another dialog, the result list and the lookup list. A test sets an option and a text, runs
 * search(), and then reads the answer from three places: the returned After, the record number in
 * g->selectedrn, and where acctinfo stands. The result list is replaced by a callback that notes
 * what it was given and then selects or quits. The tables, log and dialogs are shared by the rows
 * of a case table, so the loops reset what an earlier row could have left behind.
 */
#include "entry/customer_search.h"

#include "entry_fixture.h"

#include <gtest/gtest.h>

namespace zentu::entry::test {
namespace {

using orders::test::OrderFixture;

// place() gives the account number and the active tag, such as "000123@cbco", with "blank" for the
// no-customer record and "eof" for no row.
class CustomerSearch : public EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        addSearchCustomers();
        services.windows = &windows;
        services.booking.windows = &windows;
        // The list as the user meets it: where it opened, every row of its tag, then a choice.
        services.showList = [this](ResultListController& list) {
            // rows() has to put the pointer back, because select() below acts on the row the list
            // stands on.
            listSeen = place() + " rows " + rows(list.customers());
            if (pickInList) {
                list.select();
            } else {
                list.quit();
            }
        };
    }

    // The account numbers of the list's tag from its top; the pointer comes back.
    static std::string rows(engine::OpenTable& customers) {
        // Record number 0 stands for end of file here, since there is no record to go back to.
        const std::int64_t at = customers.eof() ? 0 : customers.recno();
        std::string text;
        for (customers.goTop(); !customers.eof(); customers.skip()) {
            const std::string acct(engine::trim(customers.text(Cust::acctnum)));
            text += (acct.empty() ? "blank" : acct) + " ";
        }
        if (at > 0) {
            customers.go(at);
        } else {
            // End of file is reached again by stepping once past the last row.
            customers.goBottom();
            customers.skip();
        }
        return text;
    }

    // Leaves acctinfo on the locked customer in account number order and gives the working order a
    // hold reason, the setting in which the credit check tests run.
    void lockCustomer(const std::string& acctnum) {
        auto& c = table("acctinfo");
        c.setOrder("cbacctnum");
        ASSERT_TRUE(c.seek(acctnum));
        c.replace(Cust::lockedacct, "Y");
        c.update();
        auto& header = table("tmporder");
        header.replace(data::Order::whyhold1, "CREDIT");
        header.update();
    }

    CustomerSearchServices services;
    std::string listSeen;
    bool pickInList = false;
};

TEST(AccountKey, PadsWithZerosAndKeepsTheLastSixCharacters) {
    EXPECT_EQ(accountKey("123"), "000123");
    // The front is dropped, not the end: 1234567 gives 234567.
    EXPECT_EQ(accountKey("1234567"), "234567");
    EXPECT_EQ(accountKey(""), "000000");
    // Blanks around the digits go before the zeros are added.
    EXPECT_EQ(accountKey("  42 "), "000042");
}

TEST_F(CustomerSearch, AccountNumberSearch) {
    struct Case {
        const char* name;
        const char* text;
        bool lnsearch;
        After after;
        std::string result; // selectedrn>0 or 0, where acctinfo stands, the list when shown
        const char* transcript;
    };
    // The option is left at its default. Digits, an empty text and "(212" are looked up as account
    // numbers, and a hit closes the dialog at once. A first letter turns the search into a company
    // list, or a last name list when lnsearch is set, and the dialog stays open because the
    // callback quits the list.
    const Case cases[] = {
        {"three digits", "123", false, After::Close, "picked 000123@cbacctnum", ""},
        {"seven digits keep the last six", "1234567", false, After::Close,
         "picked 234567@cbacctnum", ""},
        {"empty looks for 000000", "", false, After::Stay, "none eof@cbacctnum",
         "note no records found. (kept shown)\n"},
        {"a parenthesis stays a number", "(212", false, After::Stay, "none eof@cbacctnum",
         "note no records found. (kept shown)\n"},
        {"a TEMP customer by number", "234", false, After::Close, "picked 000234@cbacctnum", ""},
        {"a customer left out of lookups by number", "300", false, After::Close,
         "picked 000300@cbacctnum", ""},
        {"a letter searches companies", "acme", false, After::Stay,
         "none ACME PARTY list 000123@cbco", ""},
        {"a letter searches last names with LnSearch", "mil", true, After::Stay,
         "none ACME TENTS list 000500@cbln", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setControl({{data::CoCtrl::lnsearch, c.lnsearch}});
        dialogs.clearTranscript();
        listSeen.clear();
        CustomerSearchController search(*g, services);
        search.setSearchText(c.text);
        EXPECT_EQ(search.search(), c.after);
        // The row before may have picked a customer, so "none" also shows that an unsuccessful
        // search puts selectedrn back to 0.
        std::string result = g->selectedrn > 0 ? "picked " : "none ";
        if (!listSeen.empty()) {
            result += std::string(engine::trim(table("acctinfo").text(Cust::company))) + " list ";
            // Keeps the opening position and drops the rows, which have a test of their own.
            result += listSeen.substr(0, listSeen.find(' '));
        } else {
            result += place();
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
    }
}

TEST_F(CustomerSearch, EachListHoldsItsTagsCustomersInKeyOrder) {
    rebuildTagsWithoutLookupExclusions();
    struct Case {
        const char* name;
        SearchOption option;
        // Chooses between two sets of tags: cbco holds the TEMP customers and ntco does not.
        // Without them 000500 and 000234 drop out of the company list.
        bool tempsIn;
        std::string list;
    };
    // The deleted blank record is passed over; the TEMP customers (TEMP, TEMPORARY) leave
    // with the box; the customer marked nolkup is in no name list.
    const Case cases[] = {
        {"company with TEMP", SearchOption::Company, true,
         "blank@cbco rows blank 000123 000500 000234 000001 234567 "},
        {"company without TEMP", SearchOption::Company, false,
         "blank@ntco rows blank 000123 000001 234567 "},
        {"last name without TEMP", SearchOption::LastName, false,
         "blank@ntln rows blank 000001 234567 000123 "},
        {"zip with TEMP", SearchOption::Zip, true,
         "blank@cbzip rows blank 000001 000123 000500 000234 234567 "},
        {"phone without TEMP", SearchOption::Phone, false,
         "blank@ntphone rows blank 000001 000123 234567 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.answer(platform::Answer::Ok);
        CustomerSearchController search(*g, services);
        // The box is set before the option, because changing it puts the option back to the
        // account number.
        search.setTempsIn(c.tempsIn);
        search.chooseOption(c.option);
        // An empty text matches from the top of the tag, so the lists open on the blank record.
        search.setSearchText("");
        EXPECT_EQ(search.search(), After::Stay);
        EXPECT_EQ(listSeen, c.list);
    }
}

TEST_F(CustomerSearch, TheListOpensOnTheFirstKeyBeginningWithTheTextOrOnNoRow) {
    CustomerSearchController search(*g, services);
    search.chooseOption(SearchOption::Company);
    // The text is matched in upper case as the beginning of a key: "ACME T" passes over ACME PARTY
    // and stops at ACME TENTS, which is 000500.
    search.setSearchText("acme t");
    search.search();
    EXPECT_EQ(listSeen.substr(0, listSeen.find(' ')), "000500@cbco");

    // No key begins with the text: the list opens on no row, and Select answers 0 without
    // a credit check.
    lockCustomer("000500");
    // 000500 is locked now, so a credit check run on it by mistake would show in the log, which
    // has to stay empty.
    services.showList = [this](ResultListController& list) {
        listSeen = place();
        list.select();
    };
    CustomerSearchController again(*g, services);
    again.chooseOption(SearchOption::Company);
    again.setSearchText("ZZZ");
    EXPECT_EQ(again.search(), After::Stay);
    EXPECT_EQ(listSeen, "eof@cbco");
    EXPECT_EQ(g->selectedrn, 0);
    EXPECT_EQ(logText(), "");

    // The no-customer record heads the name lists; choosing it is no choice either.
    services.showList = [](ResultListController& list) {
        list.customers().goTop();
        list.select();
    };
    CustomerSearchController blank(*g, services);
    blank.chooseOption(SearchOption::Company);
    EXPECT_EQ(blank.search(), After::Stay);
    EXPECT_EQ(g->selectedrn, 0);
}

TEST_F(CustomerSearch, APickRunsTheCreditCheckHoweverTheCustomerWasFound) {
    lockCustomer("000123");
    pickInList = true;
    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case& c : {Case{"from the list", "ACME P"}, Case{"by exact number", "123"}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto& header = table("tmporder");
        // Takes back the hold set in the round before, so each way of finding the customer has to
        // set it again.
        header.replace(data::Order::orderhold1, false);
        header.update();
        g->nochanges = true;
        CustomerSearchController search(*g, services);
        search.setSearchText(c.text);
        EXPECT_EQ(search.search(), After::Close);
        // The tag after the @ is left out, since the two ways of finding the customer need not end
        // in the same order.
        EXPECT_EQ(place().substr(0, 6), "000123");
        EXPECT_EQ(g->selectedrn, table("acctinfo").recno());
        EXPECT_TRUE(table("tmporder").logical(data::Order::orderhold1));
        EXPECT_NE(logText().find("FinFrm open"), std::string::npos) << logText();
        // The hold changes the order, so nochanges falls here even for an exact number. For a
        // customer who is not locked, only the pick from the list does that.
        EXPECT_FALSE(g->nochanges);
    }
}

TEST_F(CustomerSearch, OnlyAPickFromTheListMarksTheOrderChanged) {
    pickInList = true;
    struct Case {
        const char* name;
        const char* text;
        bool changed;
    };
    // 000123 is not locked in this test, so no hold interferes and nochanges shows the effect of
    // the pick alone.
    for (const Case& c :
         {Case{"from the list", "ACME P", true}, Case{"by exact number", "123", false}}) {
        SCOPED_TRACE(c.name);
        g->nochanges = true;
        CustomerSearchController search(*g, services);
        search.setSearchText(c.text);
        EXPECT_EQ(search.search(), After::Close);
        EXPECT_EQ(place().substr(0, 6), "000123");
        EXPECT_EQ(!g->nochanges, c.changed);
    }
}

TEST_F(CustomerSearch, ChangingTheTempBoxResetsTheOption) {
    CustomerSearchController search(*g, services);
    search.chooseOption(SearchOption::Company);
    // Compares the tag only; the record the table stands on is of no interest here.
    EXPECT_EQ(place().substr(place().find('@')), "@cbco");
    search.setTempsIn(false);
    EXPECT_EQ(search.option(), SearchOption::AccountNumber);
    EXPECT_EQ(place().substr(place().find('@')), "@cbacctnum");
    EXPECT_EQ(dialogs.transcript(),
              "note Resetting lookup method.  Please select lookup method again. (kept "
              "shown)\n");
}

TEST_F(CustomerSearch, QuitStandsOnTheNoCustomerRecord) {
    CustomerSearchController search(*g, services);
    search.chooseOption(SearchOption::Zip);
    search.setSearchText("3");
    search.search();
    // A leftover value, so that the 0 expected after quit() must have been written by it.
    g->selectedrn = 7;
    EXPECT_EQ(search.quit(), After::Close);
    EXPECT_EQ(g->selectedrn, 0);
    // Quitting also leaves the zip order for the account number order, besides moving to record 1.
    EXPECT_EQ(place(), "blank@cbacctnum");
    EXPECT_EQ(table("acctinfo").recno(), 1);
}

TEST_F(CustomerSearch, SearchTextIsKeptUpperCasedInMiscData) {
    CustomerSearchController search(*g, services);
    search.setSearchText("acme party tents and more");
    // The text is cut at 15 characters, which loses the S of TENTS, and the box and the stored
    // field show the same result.
    EXPECT_EQ(search.searchText(), "ACME PARTY TENT");
    EXPECT_EQ(table("miscdata").text(data::MiscData::searchval), "ACME PARTY TENT");
}

// Registers an opener for the customer editor that logs the account acctinfo stands on, so the log
// tells whether the new record was already there and current when the editor opened. The control
// settings are the defaults a new customer should take over.
class AddNewCustomer : public CustomerSearch {
protected:
    void SetUp() override {
        CustomerSearch::SetUp();
        windows.setOpener(kAcctEdit, [this] {
            log.push_back("AcctEdit open on " +
                          std::string(engine::trim(table("acctinfo").text(Cust::acctnum))));
        });
        setControl({{data::CoCtrl::acctcat, "RETAIL"},
                    {data::CoCtrl::taxnewacct, true},
                    {data::CoCtrl::noarbatch, true}});
    }
};

TEST_F(AddNewCustomer, IsOfferedOnlyWhileTheEditorCanOpen) {
    ui::WindowRegistry none;
    // Only the copy of the services points at the empty registry; the fixture's own services still
    // have the editor, which gives the second check its contrast.
    CustomerSearchServices without = services;
    without.windows = &none;
    EXPECT_FALSE(CustomerSearchController(*g, without).canAddCustomer());
    EXPECT_TRUE(CustomerSearchController(*g, services).canAddCustomer());
}

TEST_F(AddNewCustomer, NumbersTheCustomerWithTheCompanysDefaults) {
    struct Case {
        const char* name;
        bool multiSite;
        bool taxable;
        std::string customer; // acctcat|taxsw|taxblswtch|noarbatch
        std::string shared;   // SeqNums.acctnum
    };
    // Both rows work on the same tables. The first adds a customer after 234567, so the second
    // ends two above it, at 234569, and records that number in SeqNums because it is multi-site.
    // Swapping the rows would change the number.
    const Case cases[] = {
        {"single site, taxable", false, true, "RETAIL|1|Y|1", ""},
        {"multi-site, not taxable", true, false, "RETAIL|0|N|1", "234569"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        g->gvMultiSite = c.multiSite;
        setControl({{data::CoCtrl::taxnewacct, c.taxable}});
        CustomerSearchController search(*g, services);
        EXPECT_EQ(search.addNewCustomer(), After::Close);
        auto& added = table("acctinfo");
        const std::string acct(engine::trim(added.text(Cust::acctnum)));
        // The dialog closes without a selection: the new customer is handed on as the current
        // record of acctinfo, not through selectedrn.
        EXPECT_EQ(g->selectedrn, 0);
        // The expected number is read from the record acctinfo stands on now, so this also proves
        // the editor opened on that same record.
        EXPECT_EQ(logText(), "AcctEdit open on " + acct + "\n");
        EXPECT_EQ(std::string(engine::trim(added.text(Cust::acctcat))) + "|" +
                      (added.logical(Cust::taxsw) ? "1" : "0") + "|" +
                      added.text(Cust::taxblswtch) + "|" +
                      (added.logical(Cust::noarbatch) ? "1" : "0"),
                  c.customer);
        // A single site leaves the shared number blank; numbering then relies on the customer
        // table alone.
        auto& shared = table("seqnums");
        shared.go(1);
        EXPECT_EQ(std::string(engine::trim(shared.text(data::SeqNums::acctnum))), c.shared);
    }
}

class CatererSearch : public CustomerSearch {};

TEST_F(CatererSearch, FindsOnlyCaterers) {
    struct Case {
        const char* name;
        SearchOption option;
        const char* text;
        After after;
        std::string result;
    };
    // The switching differs from the main search. A digit still moves to the account number, but a
    // letter leaves the option as it is, so "CA" is looked up as a number and not found. 000123
    // exists but is in no caterer tag, which is why it ends at eof.
    const Case cases[] = {
        {"a digit switches to the account number", SearchOption::Company, "234567", After::Close,
         "234567@cateraccno"},
        {"a customer who is no caterer is not found", SearchOption::Company, "123", After::Stay,
         "eof@cateraccno"},
        {"a letter never switches", SearchOption::AccountNumber, "CA", After::Stay,
         "eof@cateraccno"},
        {"company list", SearchOption::Company, "cat", After::Stay,
         "list 234567@caterco rows 234567 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listSeen.clear();
        CatererSearchController search(*g, services);
        search.chooseOption(c.option);
        search.setSearchText(c.text);
        EXPECT_EQ(search.search(), c.after);
        // listSeen is filled only when the list was shown, so it also tells a list result from a
        // direct lookup.
        EXPECT_EQ(listSeen.empty() ? place() : "list " + listSeen, c.result);
    }
}

TEST_F(CatererSearch, WithoutCatererTagsNothingIsFound) {
    // Takes the tags from the table itself, as in a company whose index lacks them. The search
    // then has to end in the ordinary not-found note instead of failing on an order that does not
    // exist.
    for (const char* tag : {"cateraccno", "caterco", "caterln", "caterzip", "caterphone"}) {
        company->dropTag(Cust::kTable, tag);
    }
    CatererSearchController search(*g, services);
    EXPECT_FALSE(search.hasCatererTags());
    search.setSearchText("CATER");
    EXPECT_EQ(search.search(), After::Stay);
    EXPECT_EQ(dialogs.transcript(), "note no records found. (kept shown)\n");
}

TEST_F(CustomerSearch, TheAddressColumnShowsTheSecondLineForOneCompanyOnly) {
    struct Case {
        const char* name;
        const char* company;
        const char* city;
        const char* field;
    };
    // Name and town must both match, without regard to case; either one alone keeps the first
    // address line.
    const Case cases[] = {
        {"both words in any case", "Kyt Rentals", "dunmere", "addr2"},
        {"name only", "KYT RENTALS", "ALBANY", "addr1"},
        {"town only", "PARTY CO", "DUNMERE", "addr1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setControl({{data::CoCtrl::co_name, c.company}, {data::CoCtrl::city, c.city}});
        ResultListController list(*g, table("acctinfo"), services);
        EXPECT_EQ(list.columns()[1].heading, "Address");
        EXPECT_EQ(list.columns()[1].field, c.field);
    }
}

TEST_F(CustomerSearch, TheInDialogSearchKeepsItsTextAndPicksWithoutACreditCheck) {
    lockCustomer("000123");
    auto& misc = table("miscdata");
    misc.replace(data::MiscData::searchval, "ACME");
    misc.update();
    // Building the search must leave this value alone, as it must the saved text. It changes only
    // with the pick.
    g->selectedrn = 5;
    InlineSearchController search(*g, services);
    EXPECT_EQ(search.searchText(), "ACME");
    EXPECT_EQ(g->selectedrn, 5);
    search.chooseOption(SearchOption::Company);
    EXPECT_EQ(search.search(), After::Stay);
    // This search shows its rows inside the dialog, so services.showList plays no part and the
    // pick is a separate call.
    EXPECT_TRUE(search.listShown());
    EXPECT_EQ(place(), "000123@cbco");
    EXPECT_EQ(search.pick(), After::Close);
    EXPECT_EQ(g->selectedrn, table("acctinfo").recno());
    // The pick keeps the record but goes back to account number order, so the tag changes from
    // cbco while 000123 stays.
    EXPECT_EQ(place(), "000123@cbacctnum");
    // The customer is locked and the order has a hold reason, so an empty log and no hold show
    // that the credit check was skipped, not that it found nothing.
    EXPECT_EQ(logText(), "");
    EXPECT_FALSE(table("tmporder").logical(data::Order::orderhold1));
}

TEST_F(AddNewCustomer, TheInDialogSearchShowsTheNewCustomerFirstAndClaimsNoSharedNumber) {
    g->gvMultiSite = true;
    InlineSearchController search(*g, services);
    EXPECT_EQ(search.addNewCustomer(), After::Close);
    auto& added = table("acctinfo");
    // The order of the two entries matters: the customer window is refreshed on the new record
    // before the editor opens over it.
    EXPECT_EQ(logText(), "AcctFrm refresh\nAcctEdit open on " +
                             std::string(engine::trim(added.text(Cust::acctnum))) + "\n");
    // The noarbatch default is on in the settings, yet this way of adding does not copy it, while
    // the category below is copied.
    EXPECT_FALSE(added.logical(Cust::noarbatch));
    EXPECT_EQ(std::string(engine::trim(added.text(Cust::acctcat))), "RETAIL");
    auto& shared = table("seqnums");
    shared.go(1);
    // Still blank although gvMultiSite is set, unlike after the main search's addNewCustomer().
    EXPECT_EQ(std::string(engine::trim(shared.text(data::SeqNums::acctnum))), "");
}

TEST_F(CustomerSearch, TheLookupListAnswersTheEntryInFocus) {
    auto& lookup = table("lookup");
    lookup.appendBlank();
    lookup.appendBlank();
    g->nochanges = true;
    LookupListController list(*g);
    lookup.go(2);
    list.select();
    EXPECT_EQ(g->selectedrn, 2);
    EXPECT_FALSE(g->nochanges);
    // Puts the list past its last row, where select() has no record to answer and must give 0
    // instead of the earlier 2.
    lookup.goBottom();
    lookup.skip();
    list.select();
    EXPECT_EQ(g->selectedrn, 0);
    // Set by hand so that quit() has something to clear.
    g->selectedrn = 2;
    list.quit();
    EXPECT_EQ(g->selectedrn, 0);
}

} // namespace
} // namespace zentu::entry::test
