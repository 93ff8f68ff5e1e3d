/*
 * Exercises the controller behind the customer editor without any window. A test puts the acctinfo
 * table on a customer, builds a controller there and reports events to it, such as a box entered
 * or left, a list opened or a button clicked. The controller changes the record's buffer, which
 * field() reads, while stored() reads what has been written; edits wait in the buffer until done()
 * commits them and goes back to the customer the editor was opened on. Table-driven tests
 * therefore revert the buffer between cases. Questions, list picks and searches are answered by
 * scripts set up beforehand.
 */
#include "records/acct_edit.h"

#include "data/card_fields.h"
#include "entry/customer_search.h"

#include "acct_fixture.h"

#include <gtest/gtest.h>

namespace zentu::records::test {
namespace {

using platform::Answer;

// Shared by the tests in which a blank pay-by falls back to the program default. The transcript is
// compared as a whole, so the text must match to the letter.
constexpr const char* kPayByNote =
    "note PAY BY being set to default.  You can change default using File Maintenance|Edit List "
    "of Valid Data. (kept shown)\n";

class AcctEdit : public AcctFixture {
protected:
    // Builds a new controller at each call, on the record the table stands on at that moment, so
    // the table has to be moved first. A test that needs state to last from one event to the next
    // keeps the result in a variable.
    AcctEditController editor(AcctForm form = AcctForm::Editor) {
        return AcctEditController(*g, services, form);
    }
};

TEST_F(AcctEdit, OnlyMasterAndAdminRightsReachEveryCustomer) {
    struct Case {
        const char* rights;
        bool editorFromMenu;
        bool getCustomerShown;
    };
    // ADMIN carries trailing blanks, as a field of fixed width would give it, and must still
    // count. Empty rights are treated like those of a clerk.
    const Case cases[] = {
        {"MASTER", true, true},
        {"ADMIN     ", true, true},
        {"CLERK", false, false},
        {"", false, false},
    };
    focusOn({"000123", "ACME PARTY"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        dialogs.clearTranscript();
        g->gvUserRights = c.rights;
        // Another table is selected beforehand, so that the checks below can tell that acctinfo is
        // selected only while the editor is open and that the earlier choice comes back, also
        // after a refusal.
        g->workAreas().select(data::TmpOrder::kTable);
        table("tmporder").setOrder("");
        bool opened = false;
        std::string selectedWhileOpen;
        EditCustomers(*g, [&] {
            opened = true;
            selectedWhileOpen = g->workAreas().selected()->alias();
        });
        EXPECT_EQ(opened, c.editorFromMenu);
        EXPECT_EQ(opened ? selectedWhileOpen : "", opened ? "acctinfo" : "");
        EXPECT_EQ(g->workAreas().selected()->alias(), "tmporder");
        EXPECT_EQ(dialogs.transcript(),
                  c.editorFromMenu
                      ? ""
                      : "message \"Access to this procedure has been restrictied.\" [Ok] you must "
                        "have Master or Administrative rights to edit this data. -> Ok\n");
        // Add New Customer opens the editor for everyone; only the search is kept from them.
        EXPECT_EQ(editor().layout().getCustomerShown, c.getCustomerShown);
    }
}

// The placeholder is record 1. Its company, pay-by, terms, card number and older tax switch refuse
// changes, while the categories, the map page, the second charge and the taxable box accept them.
TEST_F(AcctEdit, PlaceholderKeepsItsIdentityButTheOtherControlsWork) {
    setControl({{data::CoCtrl::chrg2bycus, true}, {data::CoCtrl::chrg2name, "Delivery"}});
    table("acctinfo").go(1);
    AcctEditController edit = editor();
    EXPECT_TRUE(edit.focusGained().placeholder);
    edit.boxLeft(AcctBox::Company, "Somebody");
    edit.boxLeft(AcctBox::PayBy, "");
    edit.boxLeft(AcctBox::Terms, "");
    // These two lists must not open at all. If one did, it would show in listsSeen, where exactly
    // the three category lists are expected.
    edit.openList(AcctList::PayBy);
    edit.openList(AcctList::Terms);
    edit.cardNumberLeft("4111111111111111");
    // The picks are used up in the order in which lists open: the tax category first, then the
    // aging and the account category.
    pickAnswers = {"COUNTY,7.25", "RETAIL", "TEMP"};
    edit.openList(AcctList::TaxCat);
    edit.openList(AcctList::AgeCat);
    edit.openList(AcctList::AcctCat);
    edit.boxLeft(AcctBox::MapPage, "b7");
    edit.charge2Clicked();
    edit.taxableClicked(true);
    edit.boxLeft(AcctBox::TaxYN, "N"); // the older switch is the placeholder's own
    EXPECT_EQ(listsSeen.size(), 3u);
    // The three empty parts at the front are the refused fields. The TY at the end comes from the
    // click on the taxable box; the N typed afterwards left the Y alone.
    EXPECT_EQ(field(Cust::company) + "|" + field(Cust::typepaycd) + "|" + field(Cust::ccnum) +
                  "|" + field(Cust::taxcat) + " " + field(Cust::taxrate) + "|" +
                  field(Cust::agecat) + "|" + field(Cust::acctcat) + "|" + field(Cust::mappage) +
                  "|" + field(Cust::nochrg2) + "|" + field(Cust::taxsw) + field(Cust::taxblswtch),
              "|||COUNTY 7.25|RETAIL|TEMP|B7|T|TY");
}

TEST_F(AcctEdit, PayByAndTermsDefaultsWhenTheEditorGetsTheFocus) {
    struct Case {
        const char* name;
        const char* paycd;
        const char* termscd;
        const char* result; // typepaycd typepay / termscd terms
        bool note;
    };
    // Terms go with the pay-by code TERMS alone: that code gets NET30 when it has no terms and
    // keeps those it has, and any other code loses them. Only the default for a blank pay-by is
    // announced.
    const Case cases[] = {
        {"blank pay-by", "", "NET10", "CASH Cash /  ", true},
        {"terms without terms", "TERMS", "", "TERMS On account / NET30 Net 30 days", false},
        {"terms kept", "TERMS", "NET10", "TERMS On account / NET10 Net 10 days", false},
        {"other pay-by loses its terms", "CHECK", "NET10", "CHECK Check /  ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // The blank case starts with the description Check, so the expected Cash shows that the
        // description is replaced along with the code.
        const std::int64_t recno = focusOn(
            {"000123", "ACME"},
            {{Cust::typepaycd, c.paycd},
             {Cust::typepay, std::string(c.paycd) == "TERMS" ? "On account" : "Check"},
             {Cust::termscd, c.termscd},
             {Cust::terms, std::string(c.termscd).empty() ? "" : "Net 10 days"}});
        editor().focusGained();
        EXPECT_EQ(field(Cust::typepaycd) + " " + field(Cust::typepay) + " / " +
                      field(Cust::termscd) + " " + field(Cust::terms),
                  c.result);
        EXPECT_EQ(dialogs.transcript(), c.note ? kPayByNote : "");
        EXPECT_EQ(stored(recno, Cust::typepaycd), c.paycd); // waits in the buffer for Done
        // Drops the buffered defaults, so that the next case does not start with unsaved changes.
        table("acctinfo").revert();
    }
}

TEST_F(AcctEdit, LeavingTheTermsCodeBlankUnderTermsGivesTheDefaultWithItsNote) {
    focusOn({"000123", "ACME"}, {{Cust::typepaycd, "TERMS"}, {Cust::termscd, "NET10"}});
    AcctEditController edit = editor();
    // Here the default comes with a note, whereas the same default given when the editor gets the
    // focus is silent.
    edit.boxLeft(AcctBox::Terms, "");
    EXPECT_EQ(field(Cust::termscd) + " " + field(Cust::terms), "NET30 Net 30 days");
    EXPECT_EQ(dialogs.transcript(),
              "note Terms being set to default.  You can change default using File "
              "Maintenance|Edit List of Valid Data. (kept shown)\n");
    // The code is stored in capitals, and leaving TERMS clears the terms that were just filled in.
    edit.boxLeft(AcctBox::PayBy, "cash");
    EXPECT_EQ(field(Cust::typepaycd) + "[" + field(Cust::termscd) + "]", "CASH[]");
}

TEST_F(AcctEdit, TheKeyThatOpensAListPicksOutTheFirstRowItBegins) {
    struct Case {
        const char* name;
        const char* typed;
        const char* highlighted;
    };
    // Case does not matter, and of several matches the first row wins: C stands on CASH, although
    // CREDITCARD begins with it too. A key that fits no row leaves the highlight on the first one.
    const Case cases[] = {
        {"small letter", "t", "TERMS,On account"},
        {"capital", "C", "CASH,Cash"},
        {"no row begins with it", "z", "CASH,Cash"},
    };
    std::string highlighted;
    // Replaces the scripted picks for this test, so that the highlight can be read before Enter
    // takes the highlighted row.
    services.runPickList = [&highlighted](shell::PickList& list) {
        highlighted = list.highlighted() ? list.rows()[*list.highlighted()] : "none";
        list.choose(); // Enter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The customer starts with CHECK, so each expected value can only have come from the list.
        focusOn({"000123", "ACME"}, {{Cust::typepaycd, "CHECK"}, {Cust::typepay, "Check"}});
        editor().openList(AcctList::PayBy, c.typed);
        EXPECT_EQ(highlighted, c.highlighted);
        EXPECT_EQ(field(Cust::typepaycd) + "," + field(Cust::typepay), c.highlighted);
        table("acctinfo").revert();
    }
}

TEST_F(AcctEdit, ACodeTypedTakesItsDescriptionFromTheList) {
    struct Case {
        const char* name;
        const char* typed;
        const char* result; // typepaycd typepay / termscd terms
    };
    // A code typed is put in capitals and looked up. One the list lacks is still accepted, with an
    // empty description. A code equal to the present one is no change, so a description of the
    // customer's own survives; looked up again it would have become Cash.
    const Case cases[] = {
        {"terms", "terms", "TERMS On account / NET30 Net 30 days"},
        {"a code of the list", "creditcard", "CREDITCARD Card /  "},
        {"a code the list lacks", "barter", "BARTER  /  "},
        {"the same code keeps its description", "cash", "CASH Paid at the counter /  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focusOn({"000123", "ACME"},
                {{Cust::typepaycd, "CASH"}, {Cust::typepay, "Paid at the counter"}});
        editor().boxLeft(AcctBox::PayBy, c.typed);
        EXPECT_EQ(field(Cust::typepaycd) + " " + field(Cust::typepay) + " / " +
                      field(Cust::termscd) + " " + field(Cust::terms),
                  c.result);
        table("acctinfo").revert();
    }
}

TEST_F(AcctEdit, ListChoicesAreSplitAtTheFirstComma) {
    // These two rows have no comma in the text the list shows, so there is no second part: the
    // pay-by then gets an empty description and the tax category a rate of 0.00.
    table("PAYBY").append({{"lucode", engine::Value("CHECK")}, {"cddat", engine::Value("CHECK")}});
    table("TaxRates").append({{"lucode", engine::Value("STATE")}, {"cddat", engine::Value("STATE")}});
    struct Case {
        const char* name;
        AcctList list;
        std::optional<std::string> pick;
        const char* fields; // typepaycd/typepay taxcat/taxrate agecat
    };
    const Case cases[] = {
        {"pay-by", AcctList::PayBy, "CREDITCARD,Card", "CREDITCARD/Card OLD/1.00 OLD"},
        {"pay-by without a comma", AcctList::PayBy, "CHECK", "CHECK/ OLD/1.00 OLD"},
        {"tax rate text", AcctList::TaxCat, "COUNTY,7.25", "TERMS/On account COUNTY/7.25 OLD"},
        {"tax without a comma", AcctList::TaxCat, "STATE", "TERMS/On account STATE/0.00 OLD"},
        {"aging category", AcctList::AgeCat, "WHOLESALE", "TERMS/On account OLD/1.00 WHOLESALE"},
        {"abandoned", AcctList::PayBy, std::nullopt, "TERMS/On account OLD/1.00 OLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focusOn({"000123", "ACME"}, {{Cust::typepaycd, "TERMS"},
                                     {Cust::typepay, "On account"},
                                     {Cust::taxcat, "OLD"},
                                     {Cust::taxrate, 1.0},
                                     {Cust::agecat, "OLD"}});
        // Set to true first, so that the check after the list means something. Opening a list
        // counts as a change even when it is abandoned, as the last case shows.
        g->nochanges = true;
        pickAnswers = {c.pick};
        editor().openList(c.list);
        EXPECT_FALSE(g->nochanges);
        EXPECT_EQ(field(Cust::typepaycd) + "/" + field(Cust::typepay) + " " + field(Cust::taxcat) +
                      "/" + field(Cust::taxrate) + " " + field(Cust::agecat),
                  c.fields);
        table("acctinfo").revert();
    }
    // The rows appear in table order and show the cddat text, so the CHECK row added above stands
    // at the end without a comma.
    EXPECT_EQ(listsSeen.front(), "CASH,Cash | TERMS,On account | CREDITCARD,Card | CHECK");
}

TEST_F(AcctEdit, WithoutTheAgingCursorTheListSaysSoAndChangesNothing) {
    // A temp folder without the cursor.
    g->workAreas().close("AgeCat");
    std::filesystem::create_directories(m_root.path() / "data" / "bare");
    // Closing the cursor is not enough, because it could be opened again from the temp folder; an
    // empty folder leaves nothing to open.
    g->tempdir = "data\\bare\\";
    focusOn({"000123", "ACME"}, {{Cust::agecat, "OLD"}});
    // The message stands in the list as a row and can be picked like any other. Picking it must
    // count as no choice, or the text would end up as the customer's category.
    pickAnswers = {std::string(kNoAgeCatRow)};
    editor().openList(AcctList::AgeCat);
    EXPECT_EQ(listsSeen.front(), kNoAgeCatRow);
    EXPECT_EQ(field(Cust::agecat), "OLD");
}

TEST_F(AcctEdit, ClearingTaxableAsksAndBothSwitchesFollowTheBox) {
    struct Case {
        Answer answer;
        const char* result;
    };
    // The answer decides, not the click: Yes keeps the customer taxable and the box ticked, and No
    // clears it. Both switches change together, as T with Y or F with N.
    for (const Case& c : {Case{Answer::Yes, "T Y"}, Case{Answer::No, "F N"}}) {
        SCOPED_TRACE(c.result);
        focusOn({"000123", "ACME"}, {{Cust::taxsw, true}, {Cust::taxblswtch, "Y"}});
        dialogs.answer(c.answer);
        AcctEditController edit = editor();
        edit.taxableClicked(false);
        EXPECT_EQ(field(Cust::taxsw) + " " + field(Cust::taxblswtch), c.result);
        EXPECT_EQ(edit.display().taxableTicked, c.answer == Answer::Yes);
        table("acctinfo").revert();
    }
    // The older switch that says taxable ticks the box at a refresh.
    focusOn({"000124", "BETA"}, {{Cust::taxsw, false}, {Cust::taxblswtch, "y"}});
    // Reading the display also repairs the record: the y of the older switch, in either case, puts
    // T into taxsw. The order of this check and the next one matters for that reason.
    EXPECT_TRUE(editor().display().taxableTicked);
    EXPECT_EQ(field(Cust::taxsw), "T");
}

TEST_F(AcctEdit, NamesTakeProperCaseUnlessAutoCapsIsOff) {
    focusOn({"000123", ""});
    g->gvMkProper = true;
    AcctEditController edit = editor();
    EXPECT_TRUE(edit.layout().autoCapsShown);
    // The whole name is recased, capitals inside a word included, so mcDONALD becomes Mcdonald.
    edit.boxLeft(AcctBox::Company, "mcDONALD party RENTALS");
    edit.boxLeft(AcctBox::MiddleI, "q");
    // From here on the city stays as typed. The middle initial does not depend on the switch and
    // becomes a capital before and after it.
    edit.setAutoCapsOff(true);
    edit.boxLeft(AcctBox::City, "new YORK");
    edit.boxLeft(AcctBox::MiddleI, "r");
    // An empty state takes the company's.
    g->gvHomeState = "ny";
    edit.boxEntered(AcctBox::State);
    EXPECT_EQ(field(Cust::company) + "|" + field(Cust::city) + "|" + field(Cust::middlei) + "|" +
                  field(Cust::state),
              "Mcdonald Party Rentals|new YORK|R|NY");
    // With gvMkProper off nothing is recased and the switch that turns it off is not offered
    // either.
    g->gvMkProper = false;
    AcctEditController plain = editor();
    EXPECT_FALSE(plain.layout().autoCapsShown);
    plain.boxLeft(AcctBox::Addr1, "12 main st");
    EXPECT_EQ(field(Cust::addr1), "12 main st");
}

TEST_F(AcctEdit, PhonesTakeTheMaskWhenEmptyOrDashedAtTheFourthCharacter) {
    // Only the fourth character counts. In 212-555-0100 it is a dash; in (212)555-0100 it is the
    // second 2, and the dash further on does not help. Without the mask the number can be typed in
    // any form.
    const std::pair<const char*, const char*> cases[] = {
        {"", "999-999-9999"}, {"212-555-0100", "999-999-9999"}, {"(212)555-0100", ""},
        {"+44 20 7946", ""}};
    for (const auto& [phone, mask] : cases) {
        SCOPED_TRACE(phone);
        focusOn({"000123", "ACME", "", "", phone}, {{Cust::fax, phone}});
        AcctEditController edit = editor();
        EXPECT_EQ(edit.boxEntered(AcctBox::Phone), mask);
        EXPECT_EQ(edit.boxEntered(AcctBox::Fax), mask);
    }
}

TEST_F(AcctEdit, StandardZipLookupOffersTheCitysZipsAndAddsNewOnes) {
    // City and state are compared without regard to case, so NEW YORK is offered along with New
    // York. The whole name has to match: New York City is left out, and the questions end at
    // 10003.
    zip("10001", "New York", "NY");
    zip("10002", "NEW YORK", "NY");
    zip("10003", "New York", "NY");
    zip("10004", "New York City", "NY");
    zip("30301", "Atlanta", "GA");
    struct Case {
        const char* name;
        const char* city;
        std::vector<Answer> answers;
        const char* zip;
        const char* transcript;
    };
    // A single match fills the zip without asking. With several, the question goes through them in
    // turn; No moves on to the next and Cancel stops with the zip still empty.
    const Case cases[] = {
        {"one entry fills", "atlanta", {}, "30301", ""},
        {"three entries, the third taken",
         "New York",
         {Answer::No, Answer::No, Answer::Yes},
         "10003",
         "message \"Use this zip code?\" [YesNoCancel] First zip code is 10001 -> No\n"
         "message \"Use this zip code?\" [YesNoCancel] Next zip code is 10002 -> No\n"
         "message \"Use this zip code?\" [YesNoCancel] Next zip code is 10003 -> Yes\n"},
        {"cancel on the first",
         "New York",
         {Answer::Cancel},
         "",
         "message \"Use this zip code?\" [YesNoCancel] First zip code is 10001 -> Cancel\n"},
        {"no entry", "Boston", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        focusOn({"000123", "ACME"}, {{Cust::city, c.city}, {Cust::state, "ny"}});
        if (std::string(c.city) == "atlanta") {
            // The cases share the state ny, so the Atlanta case gets its own; without it the city
            // would match but the state would not.
            table("acctinfo").replace(Cust::state, "GA");
        }
        for (Answer answer : c.answers) {
            dialogs.answer(answer);
        }
        editor().boxEntered(AcctBox::Zip);
        EXPECT_EQ(field(Cust::zip), c.zip);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
        table("acctinfo").revert();
    }

    // Leaving: four characters are never looked up; a new zip of the city may be added.
    dialogs.clearTranscript();
    focusOn({"000123", "ACME"}, {{Cust::city, "Boston"}, {Cust::state, "MA"}});
    AcctEditController edit = editor();
    edit.boxEntered(AcctBox::Zip);
    edit.boxLeft(AcctBox::Zip, "0210");
    // The first answer is for 10001 and the second for 02108. The four characters left before must
    // ask nothing, or they would use up an answer and shift the rest. The question depends on
    // city, state and zip together: 10001 is on file, but not for Boston.
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    edit.boxLeft(AcctBox::Zip, "10001");
    edit.boxLeft(AcctBox::Zip, " 02108 ");
    EXPECT_EQ(field(Cust::zip), "02108");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Question\" [YesNo] Do you want to add this city, state and zip data / "
              "to your zip code lookup file? -> No\n"
              "message \"Question\" [YesNo] Do you want to add this city, state and zip data / "
              "to your zip code lookup file? -> Yes\n");
    auto& zips = table("zip");
    // An added entry is the last record of the table, and its zip is stored without the blanks
    // typed around it.
    zips.goBottom();
    EXPECT_EQ(std::string(engine::trimRight(zips.text(data::Zip::zip))) + " " +
                  std::string(engine::trimRight(zips.text(data::Zip::city))) + " " +
                  zips.text(data::Zip::state),
              "02108 Boston MA");
}

TEST_F(AcctEdit, ClientEditionLooksTheZipUpFirstAndOffersToAddIt) {
    g->gvNaltoAcct = true;
    zip("60601", "Chicago", "IL");
    zip("60601", "Chicago Loop", "IL");
    focusOn({"000123", "ACME"});
    AcctEditController edit = editor();
    EXPECT_EQ(edit.layout().tabOrder,
              (std::vector<std::string>{"Company", "dear", "firstname", "lastname", "addr1",
                                        "addr2", "zip", "city", "state", "phone", "ext",
                                        "Phone2", "Ext2", "fax", "emailaddr", "AcctCat",
                                        "MapPage", "Done"}));
    // Two cities share the zip 60601, so the first answer turns down Chicago and the second takes
    // Chicago Loop.
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    edit.boxEntered(AcctBox::Zip);
    edit.boxLeft(AcctBox::Zip, "60601");
    EXPECT_EQ(field(Cust::city) + " " + field(Cust::state), "Chicago Loop IL");
    // The typed city and state are on file: nothing more.
    edit.boxLeft(AcctBox::State, "IL");
    // A zip of its own is offered to the zip table.
    dialogs.answer(Answer::Yes);
    // This zip is not on file, so one question follows, and the Yes queued for it brings the table
    // from two entries to three.
    edit.boxLeft(AcctBox::Zip, "60699");
    edit.boxLeft(AcctBox::State, "IL");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Checking existing entries.\" [YesNo] Use Chicago IL already on file? -> "
              "No\n"
              "message \"Checking existing entries.\" [YesNo] Use Chicago Loop IL already on "
              "file? -> Yes\n"
              "message \"Question\" [YesNo] Do you want to add this unique zip code to the data "
              "base? -> Yes\n");
    EXPECT_EQ(table("zip").recordCount(), 3);
}

TEST_F(AcctEdit, AddNextCustomerGivesTheCompanyDefaultsAndTheFirstPayBy) {
    setControl({{data::CoCtrl::acctcat, "RETAIL"},
                {data::CoCtrl::taxnewacct, true},
                {data::CoCtrl::noarbatch, true}});
    auto& lookup = table("lookup");
    // The TERMS row comes first and CHECK stands before CASH, so the expected CHECK shows that the
    // first row of the category PAYBY is taken, neither the first row of the table nor the program
    // default.
    for (const auto& [category, code, text] :
         {std::tuple{"TERMS", "NET30", "Net 30"}, std::tuple{"PAYBY", "CHECK", "Check"},
          std::tuple{"PAYBY", "CASH", "Cash"}}) {
        lookup.append({{std::string(data::Lookup::lucategory), engine::Value(category)},
                       {std::string(data::Lookup::lucode), engine::Value(code)},
                       {std::string(data::Lookup::ludata), engine::Value(text)}});
    }
    const std::int64_t opened = focusOn({"000123", "ACME"});
    AcctEditController edit = editor();
    // The new customer takes the number after the highest, 000124 after 000123, and its category,
    // tax and batch settings from the company's control record.
    ASSERT_TRUE(edit.addNextCustomer());
    EXPECT_EQ(field(Cust::acctnum) + " " + field(Cust::acctcat) + " " + field(Cust::taxsw) +
                  field(Cust::taxblswtch) + " " + field(Cust::noarbatch) + " " +
                  field(Cust::typepaycd) + " " + field(Cust::typepay),
              "000124 RETAIL TY T CHECK Check");
    EXPECT_EQ(table("acctinfo").order(), "cbacctnum");
    // Unlike later edits, the new record is written at once, pay-by included, and does not wait
    // for Done.
    EXPECT_EQ(stored(table("acctinfo").recno(), Cust::typepaycd), "CHECK");
    EXPECT_EQ(dialogs.transcript(), "");
    // No record in the company-wide numbering.
    EXPECT_TRUE(engine::isBlank(table("seqnums").text(data::SeqNums::acctnum)));

    // With no pay-by in the lookup data the program default is taken.
    lookup.goTop();
    // Renames the category of each row, so that no PAYBY entry is left to find.
    while (!lookup.eof()) {
        lookup.replace(data::Lookup::lucategory, "OTHER");
        lookup.update();
        lookup.skip();
    }
    ASSERT_TRUE(edit.addNextCustomer());
    EXPECT_EQ(field(Cust::acctnum) + " " + field(Cust::typepaycd), "000125 CASH");
    // Two notes come in this order: first that no pay type was found, then that the default was
    // used instead.
    EXPECT_EQ(dialogs.transcript(), std::string("note Pay Type Entry not found. (kept shown)\n") +
                                        kPayByNote);
    edit.done();
    // Done goes back to the customer on which the editor was opened, even after two new ones were
    // added in between.
    EXPECT_EQ(table("acctinfo").recno(), opened);
}

TEST_F(AcctEdit, AFailedNumberingAbandonsTheNewCustomer) {
    // 999999 is the highest number six digits can hold, so there is no next one. The attempt must
    // leave no half-made record behind, hence the count taken before it.
    focusOn({"999999", "LAST"});
    const std::int64_t count = table("acctinfo").recordCount();
    EXPECT_FALSE(editor().addNextCustomer());
    EXPECT_EQ(table("acctinfo").recordCount(), count);
    // Only this closing message is looked for, since the failed numbering may have put text of its
    // own before it.
    EXPECT_NE(dialogs.transcript().find("message \"Note\" [Ok] Abandoning New Customer "
                                        "Creation. -> Ok\n"),
              std::string::npos);
}

TEST_F(AcctEdit, TheChargeTwoButtonTogglesTheCustomerAndZeroesTheOrderEachTime) {
    setControl({{data::CoCtrl::chrg2bycus, true}, {data::CoCtrl::chrg2name, " Fuel "}});
    focusOn({"000123", "ACME"});
    auto& order = table("tmporder");
    // The order's own flag is true from the start and has to stay so: the button changes the
    // customer's flag only. That is why the note speaks of No Fuel after both presses, while the
    // caption follows the customer.
    order.replace({{data::Order::nochrg2, true}});
    AcctEditController edit = editor();
    EXPECT_EQ(edit.display().charge2Caption, "Fuel");
    std::string seen;
    for (int press = 0; press < 2; ++press) {
        // The amount is put back before each press, so both zeros are the work of the press just
        // made. The same goes for nochanges.
        order.replace(data::Order::misc_chrg2, 12.5);
        order.update();
        g->nochanges = true;
        edit.charge2Clicked();
        seen += field(Cust::nochrg2) + " " + orders::test::money(order.number(data::Order::misc_chrg2)) +
                " " + (g->nochanges ? "unchanged" : "changed") + " [" +
                edit.display().charge2Caption + "]\n";
    }
    EXPECT_EQ(seen, "T 0.00 changed [No Fuel]\nF 0.00 changed [Fuel]\n");
    EXPECT_TRUE(order.logical(data::Order::nochrg2));
    EXPECT_EQ(dialogs.transcript(), "note Current order includes No Fuel (2000 ms) -> no key\n"
                                    "note Current order includes No Fuel (2000 ms) -> no key\n");
    EXPECT_EQ(logText(), "KytItmFm refresh\nKytItmFm refresh\n");
}

TEST_F(AcctEdit, DoneCommitsAndGoesBackToTheSavedCustomer) {
    const std::int64_t other = addCustomer({"000124", "BETA"});
    const std::int64_t opened = focusOn({"000123", "ACME"}, {{Cust::typepaycd, "CASH"}});
    AcctEditController edit = editor();
    // The record to come back to is noted when the editor is built, before any search can move the
    // table.
    EXPECT_EQ(g->SavedAcctInfoRN, opened);
    edit.boxLeft(AcctBox::Company, "ACME TENTS");
    EXPECT_EQ(stored(opened, Cust::company), "ACME");
    edit.done();
    EXPECT_EQ(stored(opened, Cust::company), "ACME TENTS");
    EXPECT_EQ(table("acctinfo").recno(), opened);
    EXPECT_EQ(dialogs.transcript(), "note returning to activate customer. (kept shown)\n");
    EXPECT_EQ(logText(), "AcctFrm refresh\n");

    // The search moved the editor to another customer; Done comes back all the same.
    services.openSearch = [&] { table("acctinfo").go(other); };
    AcctEditController again = editor();
    again.getCustomerRecord();
    // The editor gets the focus back when the search closes, and from then on works on the
    // customer found there. Done first commits that customer and only then returns to the one
    // opened first; the other way round, the change would not reach the right record.
    again.focusGained();
    again.boxLeft(AcctBox::Dear, "Bea");
    again.done();
    EXPECT_EQ(stored(other, Cust::dear), "Bea");
    EXPECT_EQ(table("acctinfo").recno(), opened);
}

TEST_F(AcctEdit, ACommitThatFailsLeavesTheEditorOnItsRecord) {
    const std::int64_t other = addCustomer({"000124", "BETA"});
    const std::int64_t opened = focusOn({"000123", "ACME"}, {{Cust::typepaycd, "CASH"}});
    services.openSearch = [&] { table("acctinfo").go(other); };
    AcctEditController edit = editor();
    edit.getCustomerRecord();
    edit.boxLeft(AcctBox::Dear, "Bea");
    // Makes the next write to the company data fail, which is the commit in done(). The exception
    // must come before the move back and its note, so the user still sees the record with the
    // change that was not stored.
    company->failNthWrite(1);
    EXPECT_THROW(edit.done(), engine::GeneralFailure);
    // Write failures are switched off again, so that later writes in the fixture are not hit.
    company->failNthWrite(0);
    EXPECT_EQ(table("acctinfo").recno(), other);
    EXPECT_EQ(dialogs.transcript(), "");
    // The way back is still known, so Done can be tried again.
    EXPECT_EQ(g->SavedAcctInfoRN, opened);
}

TEST_F(AcctEdit, TheCardIsKeptSealedAndShownMasked) {
    const std::int64_t recno = focusOn({"000123", "ACME"});
    AcctEditController edit = editor();
    // The blanks between the groups are dropped: the mask below has twelve stars and the last four
    // of sixteen digits.
    edit.cardNumberLeft("4111 1111 1111 1234");
    edit.cardNameLeft("Ann Smith");
    edit.cardExpiresLeft("09/30/2029");
    edit.done();
    const std::string sealed = stored(recno, Cust::ccnum);
    EXPECT_TRUE(data::isSealed(sealed));
    // Not even the last four digits, which the display shows, may be readable in the stored field.
    EXPECT_EQ(sealed.find("1234"), std::string::npos);
    EXPECT_TRUE(data::isSealed(stored(recno, Cust::ccname)));
    AcctDisplay shown = edit.display();
    EXPECT_EQ(shown.cardNumber + " " + shown.cardName + " " + shown.cardExpires,
              "************1234 Ann Smith 09/30/2029");
    // The masked number left untouched is no new number; a typed one replaces it.
    edit.cardNumberLeft(shown.cardNumber);
    EXPECT_EQ(stored(recno, Cust::ccnum), sealed);
    edit.cardNumberLeft("5500000000000004");
    EXPECT_EQ(edit.display().cardNumber, "************0004");

    // A value that does not open is kept until a new one is typed.
    auto& c = table("acctinfo");
    c.replace(Cust::ccnum, data::CardFields(g->paths().resolve(g->datadir)).seal("4000000000000002"));
    c.update();
    // The value was sealed with the key kept in the data folder; with the key file gone it can no
    // longer be opened. The field itself is untouched, and its text is copied next for the
    // comparison at the end.
    std::filesystem::remove(data::secretKeyFile(g->paths().resolve(g->datadir)));
    const std::string unreadable = c.text(Cust::ccnum);
    AcctEditController later = editor();
    EXPECT_EQ(later.display().cardNumber, kUnreadable);
    // Leaving the box empty, or with the marker still in it, is not a new number. Sealing either
    // one would overwrite a value that could be opened again once its key is back.
    later.cardNumberLeft("");
    later.cardNumberLeft(std::string(kUnreadable));
    EXPECT_EQ(c.text(Cust::ccnum), unreadable);
}

} // namespace
} // namespace zentu::records::test
