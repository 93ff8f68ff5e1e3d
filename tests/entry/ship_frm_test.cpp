// The delivery window's rules over the working delivery record, and the saved locations it
// numbers, overwrites and takes off the list.
#include "entry/ship_frm.h"

#include "entry/delivery_locations.h"
#include "orders/set_ship_to.h"
#include "shell/pick_list.h"

#include "delivery_fixture.h"

#include <gtest/gtest.h>

namespace zentu::entry::test {
namespace {

using platform::Answer;

class ShipFrmRules : public DeliveryFixture {
protected:
    ShipFrmController controller() { return ShipFrmController(*g, services); }
};

// ---- numbering ----

struct NumberingCase {
    const char* name;
    std::vector<Location> file;
    std::string venueMode;
    std::string expected; // the new record's line
};

class LocationNumbering : public DeliveryFixture,
                          public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(LocationNumbering, NewAddressTakesOneAboveAnyNumberItsAccountHeld) {
    const NumberingCase& c = GetParam();
    for (const Location& row : c.file) {
        addLocation(row);
    }
    focusCustomer(acme);
    // The mode picks the account to count in: 1 is the customer's own, here 000123, and C is the
    // common account -00001.
    g->gvCommonVenue = c.venueMode;
    auto& t = table("tmpship");
    t.replace({{Ship::company, "NEW PLACE"}, {Ship::intmemo, "gate code 4"}});
    t.update();

    ShipFrmController(*g, services).saveThisAddress();

    auto& shipTo = table("shipto");
    // Cuts the last line out of the listing. Searching back from size - 2 steps over the final
    // newline and finds the one before it: with two lines of 4 characters each, newline included,
    // it finds position 3 and the cut starts at 4. With a single line rfind gives npos, and npos +
    // 1 wraps to 0, the whole text. The record count in front shows that the new record was
    // appended.
    EXPECT_EQ(shipToLines().substr(shipToLines().rfind('\n', shipToLines().size() - 2) + 1),
              std::to_string(shipTo.recordCount()) + " " + c.expected + "\n");
    EXPECT_EQ(ship(), c.expected.substr(0, c.expected.find(' ')) + " " +
                          c.expected.substr(c.expected.find(' ') + 1));
    EXPECT_EQ(shipTo.text(Ship::intmemo), "gate code 4");
    EXPECT_TRUE(shipToSettled());
    EXPECT_EQ(dialogs.transcript(), "");
}

// The next number is one above the highest its own account has held, with removed rows still
// counted. After 1, 2 and a removed 3 comes 4, not 3 again; with a removed 2 between 1 and 3 it is
// also 4, so gaps are not filled. Account -00001 holding 2 goes on to 3 even though customer
// 000123 has reached 7.
INSTANTIATE_TEST_SUITE_P(Cases, LocationNumbering,
                         ::testing::Values(NumberingCase{"FirstLocationOfACustomer",
                                                         {{"000234", "000005", "BETA LOFT"}},
                                                         "1",
                                                         "000123/000001 CS000123 NEW PLACE"},
                                           NumberingCase{"FirstCommonVenue",
                                                         {{"000123", "000004", "HALL ONE"}},
                                                         "C",
                                                         "-00001/000001 CS-00001 NEW PLACE"},
                                           NumberingCase{"RemovedTopIsNeverGivenAgain",
                                                         {{"000123", "000001", "A"},
                                                          {"000123", "000002", "B"},
                                                          {"000123", "000003", "C", "", "", true}},
                                                         "1",
                                                         "000123/000004 CS000123 NEW PLACE"},
                                           NumberingCase{"RemovedLocationBelowTheTopLeavesAGap",
                                                         {{"000123", "000001", "A"},
                                                          {"000123", "000002", "B", "", "", true},
                                                          {"000123", "000003", "C"}},
                                                         "1",
                                                         "000123/000004 CS000123 NEW PLACE"},
                                           NumberingCase{"CommonVenuesCountOnTheirOwn",
                                                         {{"000123", "000007", "A"},
                                                          {"-00001", "000002", "PARK"}},
                                                         "C",
                                                         "-00001/000003 CS-00001 NEW PLACE"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- venue mode, focus and captions ----

TEST_F(ShipFrmRules, WithoutACustomerTheWindowSendsTheUserToFindCustomer) {
    noCustomer();
    auto c = controller();
    EXPECT_FALSE(c.entered());
    c.captionClicked();
    EXPECT_FALSE(c.refresh().enable);
    // The transcript and the log gather over the three calls above, so the counts matter: two
    // notes, and AcctFrm brought forward twice.
    EXPECT_EQ(dialogs.transcript(),
              "note Select customer before entering ship to info. (kept shown)\n"
              "note Select customer before entering ship to info. (kept shown)\n");
    EXPECT_EQ(logText(), "AcctFrm activate\nAcctFrm focus FindBtn\nAcctFrm activate\n");

    focusCustomer(table("acctinfo").recordCount() >= 2 ? 2 : 1); // the cash customer counts
    log.clear();
    dialogs.clearTranscript();
    EXPECT_TRUE(c.entered());
    c.captionClicked();
    EXPECT_TRUE(c.refresh().enable);
    EXPECT_EQ(engine::lower(g->workAreas().selected()->alias()), "tmpship");
    EXPECT_EQ(dialogs.transcript() + logText(), "");
}

TEST_F(ShipFrmRules, VenueButtonCyclesTheModesAndWritesTheirAccount) {
    focusCustomer(acme);
    auto c = controller();
    g->gvCommonVenue.clear(); // as every new or loaded order leaves it
    // An empty mode is taken as customer venues, and refresh stores it as 1 rather than only
    // showing the caption.
    EXPECT_EQ(c.refresh().venueCaption, "Customer Venues");
    EXPECT_EQ(g->gvCommonVenue, "1");
    std::string seen;
    for (int click = 0; click < 3; ++click) {
        // The click has to finish before the mode is read. Within one chain of + the order in
        // which operands are evaluated is not fixed, so the mode could be the one from before the
        // click.
        const std::string caption = c.venueButton();
        seen += caption + " " + g->gvCommonVenue + " [" +
                std::string(engine::trim(table("tmpship").text(Ship::acctnum))) + "]\n";
    }
    // A mode outside 1, C and A shows the customer caption, but refresh does not store 1 for it: a
    // click from 1 leads to Common Venues, while here it leads to Customer Venues.
    g->gvCommonVenue = "Z";
    const std::string shown = c.refresh().venueCaption;
    seen += shown + " then " + c.venueButton() + "\n";
    EXPECT_EQ(seen, "Common Venues C [-00001]\n"
                    "All Venues A []\n"
                    "Customer Venues 1 [000123]\n"
                    "Customer Venues then Customer Venues\n");
}

// ---- Find Delivery Record ----

struct FindCase {
    const char* name;
    std::string venueMode;
    std::int64_t picked; // shipto record
    // Several results in one text: the index and company shipto stood on when the search opened,
    // then the working record's key and company, then its intmemo.
    std::string expected;
};

class FindDeliveryRecord : public ShipFrmRules, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindDeliveryRecord, APickBecomesTheAddressAndOnlyTheModesOwnStaysSaved) {
    const FindCase& c = GetParam();
    addSmallShipTo();
    focusCustomer(acme);
    g->gvCommonVenue = c.venueMode;
    std::string positioned;
    // Runs while the search is open, the moment at which the user's starting position can be seen.
    // It then leaves the picked record number in selectedrn, where the controller looks for it.
    pick = [&] {
        const auto& shipTo = table("shipto");
        positioned = shipTo.order() + "@" +
                     (shipTo.eof() ? std::string("none")
                                   : std::string(engine::trim(shipTo.text(Ship::company))));
        g->selectedrn = c.picked;
    };
    g->nochanges = true;

    controller().findDeliveryRecord();

    const std::string memo = table("tmpship").text(Ship::intmemo);
    EXPECT_EQ(positioned + " -> " + ship() + " | " + memo, c.expected);
    EXPECT_FALSE(g->nochanges);
}

// Record 2 belongs to 000123, so under mode 1 it keeps 000002 and a later save can write over it.
// Record 5 belongs to 000234: its address and memo come in, but account, number and type are
// blank. Mode A stands for no single account, so a pick under it is new as well; record 3 there is
// a location off the list, whose address can still be used.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindDeliveryRecord,
    ::testing::Values(FindCase{"CustomerVenuesKeepTheLocation", "1", 2,
                               "csco@BARN -> 000123/000002 CS000123 BARN | inside BARN"},
                      FindCase{
                          "CommonVenuesKeepTheVenue", "C", 7,
                          "csco@CITY PARK -> -00001/000012 CS-00001 TOWN HALL | inside TOWN HALL"},
                      FindCase{"AllVenuesComeInAsANewAddress", "A", 3,
                               "csco@TOWN HALL -> /  OLD SHED | inside OLD SHED"},
                      FindCase{"AnotherCustomersLocationComesInAsANewAddress", "1", 5,
                               "csco@BARN -> /  BETA LOFT | inside BETA LOFT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipFrmRules, NoChoiceFromTheSearchChangesNothing) {
    addSmallShipTo();
    focusCustomer(acme);
    takeIntoOrder(2);
    // A record number of 0 is how the search reports that nothing was picked.
    pick = [&] { g->selectedrn = 0; };
    g->nochanges = true;
    controller().findDeliveryRecord();
    EXPECT_EQ(ship(), "000123/000002 CS000123 BARN");
    EXPECT_TRUE(g->nochanges);
}

// ---- Save This Address ----

struct SaveCase {
    const char* name;
    bool customer;
    std::string venueMode;
    std::int64_t taken;    // shipto record taken into the order first; 0 for a typed address
    bool venueButtonFirst; // the venue button clicked once after
    bool removedMeanwhile; // the location taken off the list from elsewhere first
    std::string transcript;
    std::string changedLines; // shipto after, compared with before: changed and new lines
};

class SaveThisAddress : public ShipFrmRules, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveThisAddress, SavesNewOrOverwritesTheOwnLocationOnly) {
    const SaveCase& c = GetParam();
    addSmallShipTo();
    c.customer ? focusCustomer(acme) : noCustomer();
    g->gvCommonVenue = c.venueMode;
    auto ctl = controller();
    if (c.taken > 0) {
        takeIntoOrder(c.taken);
    }
    if (c.venueButtonFirst) {
        ctl.venueButton();
    }
    if (c.removedMeanwhile) {
        // Plays a removal made elsewhere: the row stays, its type becomes X and the key accttypnum
        // is rebuilt with it. The blank after X keeps the width of CS, so X 000123 lines up with
        // CS000123. The order still holds the old number.
        auto& shipTo = table("shipto");
        shipTo.go(c.taken);
        shipTo.replace(
            {{Ship::typeabbr, "X"}, {Ship::accttypnum, "X " + shipTo.text(Ship::acctnum)}});
        shipTo.update();
        shipTo.unlock();
    }
    ctl.boxLeft(ShipBox::Company, "EDITED");
    // Taken after the removal, so that the removal does not count as a change made by the save.
    const std::string before = shipToLines();
    if (!c.customer) {
        dialogs.pressKey();
    }
    // Set after the edit, so the check at the end speaks of the save alone: writing to shipto does
    // not mark the order as changed.
    g->nochanges = true;

    ctl.saveThisAddress();

    std::string changed;
    const std::string after = shipToLines();
    std::size_t from = 0;
    // Gathers the lines of the new listing that are nowhere in the old one. Lines carry their
    // record number, so an overwritten record and an appended one both show. The last line must
    // end in a newline: without it find gives npos, npos + 1 wraps to 0 and the loop starts over.
    while (from < after.size()) {
        const std::size_t end = after.find('\n', from) + 1;
        const std::string line = after.substr(from, end - from);
        if (before.find(line) == std::string::npos) {
            changed += line;
        }
        from = end;
    }
    EXPECT_EQ(changed, c.changedLines);
    EXPECT_EQ(dialogs.transcript(), c.transcript);
    EXPECT_TRUE(g->nochanges);
    EXPECT_TRUE(shipToSettled());
}

// The small file has 7 records, so a line starting with 8 was appended and a lower number was
// written over. Customer 000123 and account -00001 have both reached 000012, hence 000013. The
// venue button case is the delicate one: record 4 is the customer's 000012, and after the click
// its account is -00001, where 000012 is TOWN HALL. The save has to add 000013 and leave TOWN HALL
// alone, so a matching account and number do not prove that it is the same location.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveThisAddress,
    ::testing::Values(
        SaveCase{"TypedAddressBecomesTheNextLocation", true, "1", 0, false, false, "",
                 "8 000123/000013 CS000123 EDITED\n"},
        SaveCase{"SavedLocationIsWrittenOver", true, "1", 2, false, false, "",
                 "2 000123/000002 CS000123 EDITED\n"},
        SaveCase{"CommonVenueIsWrittenOver", true, "C", 6, false, false, "",
                 "6 -00001/000001 CS-00001 EDITED\n"},
        SaveCase{"AllVenuesRefuse", true, "A", 2, false, false,
                 "message \"Cannot save when All Venues is selected\" [Ok] Use button to select "
                 "Common Venues or Company Venues. -> Ok\n",
                 ""},
        SaveCase{"NoCustomerRefuses", false, "1", 0, false, false,
                 "note Cannot create a DELIVERY RECORD without a customer specified. (until key) "
                 "-> key\n",
                 ""},
        SaveCase{"LocationGoneFromTheListIsNotFound", true, "1", 2, false, true,
                 "message \"Previously saved Delivery address cannot be found.\" [Ok] You may want "
                 "to reindex files. -> Ok\n",
                 ""},
        SaveCase{"AfterTheVenueButtonTheLocationBecomesAVenue", true, "1", 4, true, false, "",
                 "8 -00001/000013 CS-00001 EDITED\n"},
        SaveCase{"AnotherCustomersLocationBecomesOneOfThisCustomer", true, "1", 5, false, false, "",
                 "8 000123/000013 CS000123 EDITED\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the two remove buttons ----

TEST_F(ShipFrmRules, RemovingTheAddressFromTheOrderAsksWhileOnASavedLocation) {
    addSmallShipTo();
    focusCustomer(acme);
    takeIntoOrder(2);
    auto c = controller();
    g->nochanges = true;

    dialogs.answer(Answer::Cancel);
    c.removeFromOrder();
    EXPECT_EQ(ship(), "000123/000002 CS000123 BARN");
    EXPECT_EQ(table("tmpship").text(Ship::intmemo) + "|" + table("tmpship").text(Ship::extmemo),
              "inside BARN|invoice BARN");
    EXPECT_TRUE(g->nochanges);

    dialogs.answer(Answer::Ok);
    c.removeFromOrder();
    EXPECT_EQ(ship(), "/  ");
    EXPECT_EQ(table("tmpship").text(Ship::intmemo) +
                  std::string(engine::trim(table("tmpship").text(Ship::typeabbr))),
              "");
    EXPECT_FALSE(g->nochanges);

    table("shipto").goBottom();
    table("shipto").skip(); // on no record: no question
    c.removeFromOrder();
    // Three removals but two questions: the last one ran unasked.
    EXPECT_EQ(dialogs.transcript(),
              "message \"Confirmation Request\" [OkCancel] Please confirm that you want to remove "
              "the ship to address from this order. -> Cancel\n"
              "message \"Confirmation Request\" [OkCancel] Please confirm that you want to remove "
              "the ship to address from this order. -> Ok\n");
    EXPECT_TRUE(shipToLines().find("2 000123/000002 CS000123 BARN") != std::string::npos);
}

TEST_F(ShipFrmRules, RemoveFromListTakesOnlyTheOwnLocationOff) {
    addSmallShipTo();
    focusCustomer(acme);
    auto c = controller();
    const std::string before = shipToLines();

    // Declined, then confirmed.
    takeIntoOrder(2);
    dialogs.answer(Answer::No);
    c.removeFromList();
    EXPECT_EQ(shipToLines(), before);
    dialogs.answer(Answer::Yes);
    c.removeFromList();
    // Taking a location off the list keeps its record and changes CS to X. The kept record is what
    // lets its number go on counting, so that it is not given out again.
    EXPECT_NE(shipToLines().find("2 000123/000002 X 000123 BARN\n"), std::string::npos);
    EXPECT_EQ(ship(), "/  ");
    EXPECT_TRUE(shipToSettled());

    // Moved to the common venues by the venue button: venue 000001 is not this location.
    takeIntoOrder(1);
    // Sets the mode so that a single click leads to C. The click rewrites the account but not
    // accttypnum: the order then reads -00001/000001, the number of CITY PARK, while its type key
    // still says CS000123 for HALL ONE. Removal has to notice the mismatch, or it would take CITY
    // PARK off the list.
    g->gvCommonVenue = "1";
    c.venueButton();
    const std::string beforeVenue = shipToLines();
    // The question comes before the lookup, so the user confirms and is then told that the
    // location cannot be found.
    dialogs.answer(Answer::Yes);
    c.removeFromList();
    EXPECT_EQ(shipToLines(), beforeVenue);
    EXPECT_EQ(ship(), "-00001/000001 CS000123 HALL ONE");

    // A typed address has no location: nothing is asked.
    table("tmpship").replace(Ship::locatnum, "000000");
    table("tmpship").update();
    c.removeFromList();

    EXPECT_EQ(dialogs.transcript(),
              "message \"About to remove this entry from the list of delivery locations.\" [YesNo] "
              "Do you confirm you want to do this? -> No\n"
              "message \"About to remove this entry from the list of delivery locations.\" [YesNo] "
              "Do you confirm you want to do this? -> Yes\n"
              "message \"About to remove this entry from the list of delivery locations.\" [YesNo] "
              "Do you confirm you want to do this? -> Yes\n"
              "message \"Previously saved Delivery address cannot be found.\" [Ok] You may want to "
              "reindex files. -> Ok\n");
}

// ---- boxes ----

TEST(ShipFrmBoxRules, PhoneMaskOnlyForBlankOrDashedNumbers) {
    // The number (212)555-0100 has a dash too but gets no mask, so a dash alone does not decide,
    // and ten digits in a row do not earn one either.
    struct Case {
        const char* value;
        std::string_view mask;
    } cases[] = {
        {"", kPhoneMask},      {"   ", kPhoneMask}, {"212-555-0100", kPhoneMask},
        {"(212)555-0100", ""}, {"2125550100", ""},  {"+44 20 7946", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(phoneMaskFor(c.value), c.mask);
    }
}

TEST(ShipFrmBoxRules, TaxChoiceSplitsAtTheFirstComma) {
    // Without a comma the whole text is the category and the rate is 0. A rate that is no number
    // also gives 0, and A,5,9 gives 5, the part up to the second comma. An empty pick gives no
    // choice at all, which differs from a rate of 0.
    struct Case {
        const char* picked;
        std::optional<TaxChoice> choice;
    } cases[] = {
        {"CITY,7.25", TaxChoice{"CITY", 7.25}},
        {"NONE,NONE ON FILE", TaxChoice{"NONE", 0}},
        {"COUNTY", TaxChoice{"COUNTY", 0}},
        {"A,5,9", TaxChoice{"A", 5}},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        EXPECT_EQ(splitTaxChoice(c.picked), c.choice);
    }
}

TEST_F(ShipFrmRules, TaxListSetsCategoryAndRateAndAnAbandonChangesNothing) {
    // The cursor as the lookup rebuild makes it: code, comma, rate.
    engine::TableDef rates;
    rates.name = "TaxRates";
    rates.fields = {engine::charField("lucode", 10), engine::charField("ludata", 40),
                    engine::charField("cddat", 100)};
    temp->createTable(rates);
    auto& cursor = g->workAreas().use(temp, "TaxRates", engine::UseMode::Exclusive);
    // The list shows cddat, the field filled here; the other two stay blank.
    for (const char* row : {"CITY,7.25", "STATE,6"}) {
        cursor.appendBlank();
        cursor.replace("cddat", row);
        cursor.update();
    }
    std::vector<std::string> shown;
    bool subformWhileOpen = false;
    // Index into the rows from 0, so 1 is STATE,6; a negative value abandons the list. The
    // callback holds it by reference, so changing it is enough for the second opening.
    int choose = 1;
    services.runPickList = [&](shell::PickList& list) {
        shown = list.rows();
        // Noted inside the callback, because the flag has to be seen while the list is open.
        subformWhileOpen = g->gvDoingSubform;
        if (choose >= 0) {
            list.highlight(static_cast<std::size_t>(choose));
            list.choose();
        } else {
            list.abandon();
        }
    };
    auto c = controller();
    g->nochanges = true;
    c.openTaxList();
    const auto& t = table("tmpship");
    EXPECT_EQ(shown, (std::vector<std::string>{"CITY,7.25", "STATE,6"}));
    EXPECT_TRUE(subformWhileOpen);
    EXPECT_FALSE(g->nochanges);
    // to_string writes a double with six decimals, hence 6.000000 for the 6 of STATE,6.
    EXPECT_EQ(std::string(engine::trim(t.text(Ship::taxcat))) + " " +
                  std::to_string(t.number(Ship::taxrate)),
              "STATE 6.000000");

    choose = -1;
    c.openTaxList();
    EXPECT_EQ(std::string(engine::trim(t.text(Ship::taxcat))), "STATE");
    c.boxEntered(ShipBox::TaxCat);
    EXPECT_FALSE(g->gvDoingSubform);
}

TEST_F(ShipFrmRules, TypedNamesAreProperCasedUnlessAutoCapsIsOff) {
    focusCustomer(acme);
    g->gvMkProper = true;
    auto c = controller();
    // The casing depends on the box. Company, City and FirstName are proper cased: a double blank
    // is kept and a letter after a dash stays small. State goes to capitals even with autoCapsOff
    // set, CrossSt takes capitals throughout, and Zip stays as typed. Long texts are cut: qx to Q,
    // and the 17 characters of bartholomew-jonas to 15.
    struct Case {
        ShipBox box;
        const char* typed;
        bool capsOff;
        const char* stored;
    } cases[] = {
        {ShipBox::Company, "big TENT co", false, "Big Tent Co"},
        {ShipBox::City, "new  york", false, "New  York"},
        {ShipBox::Company, "big TENT co", true, "big TENT co"},
        {ShipBox::Zip, "ab12", false, "ab12"},
        {ShipBox::MiddleI, "qx", false, "Q"},
        {ShipBox::State, "ny", true, "NY"},
        {ShipBox::CrossSt, "elm st", false, "ELM ST"},
        {ShipBox::FirstName, "bartholomew-jonas", false, "Bartholomew-jon"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Set for each case, as one controller serves them all and would keep the last value.
        c.autoCapsOff = k.capsOff;
        c.boxLeft(k.box, k.typed);
        EXPECT_EQ(engine::trimRight(table("tmpship").text(boxRule(k.box).field)), k.stored);
    }
}

TEST_F(ShipFrmRules, EnteringBoxesMarksChangesFillsHomeStateAndGivesThePhoneMask) {
    focusCustomer(acme);
    g->gvHomeState = "ny ";
    auto c = controller();
    auto& t = table("tmpship");
    t.replace({{Ship::phone2, "(212)555-0100"}, {Ship::fax, ""}});
    t.update();

    // Entering Email and MapPage leaves the flag alone, while entering State, which fills in the
    // home state, clears it.
    g->nochanges = true;
    c.boxEntered(ShipBox::Email);
    c.boxEntered(ShipBox::MapPage);
    EXPECT_TRUE(g->nochanges);
    EXPECT_EQ(c.boxEntered(ShipBox::State), "");
    EXPECT_FALSE(g->nochanges);
    EXPECT_EQ(t.text(Ship::state), "NY");
    // Once the box holds CA, entering it again must not bring back the home state.
    c.boxLeft(ShipBox::State, "ca");
    c.boxEntered(ShipBox::State);
    EXPECT_EQ(t.text(Ship::state), "CA");
    EXPECT_EQ(c.boxEntered(ShipBox::Phone2), "");
    EXPECT_EQ(c.boxEntered(ShipBox::Fax), kPhoneMask);
}

// ---- the address at save ----

class ShipToAtSave : public DeliveryFixture {
protected:
    // The order of steps counts: the locations must be in shipto before one is taken into the
    // order, and the company is changed last. The order then still says BARN while tmpship says
    // BARN TWO, the difference that makes SetShipTo ask and save.
    void SetUp() override {
        DeliveryFixture::SetUp();
        addSmallShipTo();
        focusCustomer(acme);
        setControl({{data::CoCtrl::newshipop2, 2}});
        takeIntoOrder(2);
        auto& order = table("tmporder");
        order.replace({{data::Order::custnumbr, "000123"},
                       {data::Order::shiptonum, "000002"},
                       {data::Order::shipco, "BARN"},
                       {data::Order::shipln, "Jones"},
                       {data::Order::shipphone, "555-111-0002"}});
        order.update();
        auto& t = table("tmpship");
        t.replace(Ship::company, "BARN TWO");
        t.update();
    }
};

TEST_F(ShipToAtSave, LocationIsWrittenBackWhereverASearchLeftTheTable) {
    table("shipto").go(5); // a search since stood on another customer's location
    dialogs.answer(Answer::Yes);
    // Has to find record 2 again instead of writing where the table stands, or BETA LOFT of
    // another customer would be overwritten.
    orders::SetShipTo(*g);
    EXPECT_EQ(shipToLines(), "1 000123/000001 CS000123 HALL ONE\n"
                             "2 000123/000002 CS000123 BARN TWO\n"
                             "3 000123/000003 X 000123 OLD SHED\n"
                             "4 000123/000012 CS000123 GARDEN\n"
                             "5 000234/000001 CS000234 BETA LOFT\n"
                             "6 -00001/000001 CS-00001 CITY PARK\n"
                             "7 -00001/000012 CS-00001 TOWN HALL\n");
    EXPECT_EQ(table("tmporder").text(data::Order::shiptonum), "000002");
    EXPECT_TRUE(shipToSettled());
}

TEST_F(ShipToAtSave, RemovedLocationDetachesTheOrderWithTheMessage) {
    auto& shipTo = table("shipto");
    shipTo.go(2);
    shipTo.replace({{Ship::typeabbr, "X"}, {Ship::accttypnum, "X 000123"}});
    shipTo.update();
    shipTo.unlock();
    // Taken after the removal, so equality at the end shows that SetShipTo neither revived the
    // record nor added one.
    const std::string before = shipToLines();
    dialogs.answer(Answer::Yes);

    orders::SetShipTo(*g);

    const auto& order = table("tmporder");
    EXPECT_EQ(shipToLines(), before);
    // The order keeps the address and loses the tie to the list: BARN TWO stays, the location
    // number is blank and comvenue is off.
    EXPECT_EQ(std::string(engine::trim(order.text(data::Order::shiptonum))) + "|" +
                  std::string(engine::trim(order.text(data::Order::shipco))) + "|" +
                  (order.logical(data::Order::comvenue) ? "venue" : "own"),
              "|BARN TWO|own");
    // Account and number are blanked, while accttypnum keeps CS000123.
    EXPECT_EQ(ship(), "/ CS000123 BARN TWO");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Confirmation requested.\" [YesNo] SHIP TO info has changed.  Okay to use "
              "and save new ship to info? -> Yes\n"
              "message \"Previously saved Delivery address cannot be found.\" [Ok] You may want to "
              "reindex files. -> Ok\n");
}

} // namespace
} // namespace zentu::entry::test
