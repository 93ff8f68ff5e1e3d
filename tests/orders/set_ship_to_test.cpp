// The delivery address at save: what is asked, and what the order, the working delivery record
// and the saved locations hold afterwards.
#include "orders/set_ship_to.h"

#include "order_fixture.h"

#include "engine/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Value;
using platform::Answer;

// The first question, without its answer; a test adds " -> Yes" or " -> No" to match the
// transcript.
const std::string kChanged =
    "message \"Confirmation requested.\" [YesNo] SHIP TO info has changed.  Okay to use and "
    "save new ship to info?";
// The second question, put when a common venue was changed and newshipop1 is 1.
const std::string kSaveVenue =
    "message \"User decision needed.\" [YesNo] Save Venue to file (the source)? /   Answering NO "
    "will separate this order from the venue on file.";

class SetShipToTest : public test::OrderFixture {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        // The order was saved with location 000004 of customer 000010.
        table("tmporder")
            .replace({{d::Order::shiptonum, Value("000004")},
                      {d::Order::shipco, Value("HALL OF OAKS")},
                      {d::Order::shipaddr1, Value("1 OAK ROAD")},
                      {d::Order::shipext, Value("12")},
                      {d::Order::shipintmem, Value("old gate code")}});
        table("tmporder").update();
        auto& saved = table("shipto");
        // The same location number is saved under the customer and under the common venue account,
        // with the same address. The number alone therefore cannot tell the two apart; account and
        // number together can. The customer's is record 1 and the venue's record 2.
        for (const char* account : {"000010", d::ShipTo::kVenueAccount.data()}) {
            saved.appendBlank();
            saved.replace({{d::ShipTo::acctnum, Value(account)},
                           {d::ShipTo::locatnum, Value("000004")},
                           {d::ShipTo::typeabbr, Value("CS")},
                           {d::ShipTo::company, Value("HALL OF OAKS")},
                           {d::ShipTo::addr1, Value("1 OAK ROAD")}});
            saved.update();
        }
    }

    // The delivery window chose location 000004 of `account` and the user changed it.
    void chooseLocation(const std::string& account, const std::string& company) {
        auto& saved = table("shipto");
        saved.setOrder("csloc");
        // The key in csloc order is the account followed directly by the number, as in
        // "000010000004".
        ASSERT_TRUE(saved.seek(Value(account + "000004")));
        auto& ship = table("tmpship");
        // The whole saved record is copied first, which gives the working delivery record the
        // account and number that point back to the list. The changes come after it, or the copy
        // would overwrite them.
        ship.gather(saved.scatter());
        // The extension equals the order's own 12, so the difference comes from the company and
        // the internal memo.
        ship.replace({{d::ShipTo::company, Value(company)},
                      {d::ShipTo::ext, Value("12")},
                      {d::ShipTo::intmemo, Value("new gate code")}});
        ship.update();
    }

    // Location number, venue or own, company and internal memo, parted by bars. An order cut loose
    // from its saved location starts with an empty number, as in "|own|OAK BARN|new gate code".
    std::string orderShipTo() {
        auto& order = table("tmporder");
        return std::string(engine::trim(order.text(d::Order::shiptonum))) + "|" +
               (order.logical(d::Order::comvenue) ? "venue" : "own") + "|" +
               std::string(engine::trim(order.text(d::Order::shipco))) + "|" +
               std::string(engine::trim(order.text(d::Order::shipintmem)));
    }
    std::string savedLocations() {
        auto& saved = table("shipto");
        std::string out;
        // Clearing the order walks the list as its records were added, customer before venue,
        // whatever order a test or the code under test left set.
        for (saved.setOrder({}), saved.goTop(); !saved.eof(); saved.skip()) {
            out += std::string(engine::trim(saved.text(d::ShipTo::acctnum))) + " " +
                   std::string(engine::trim(saved.text(d::ShipTo::company))) + "\n";
        }
        return out;
    }
    // The saved location the working delivery record points to, as account/number; a bare "/"
    // means it points to none.
    std::string shipPointer() {
        auto& ship = table("tmpship");
        return std::string(engine::trim(ship.text(d::ShipTo::acctnum))) + "/" +
               std::string(engine::trim(ship.text(d::ShipTo::locatnum)));
    }
};

const std::string kUnchangedList = "000010 HALL OF OAKS\n-00001 HALL OF OAKS\n";

// A changed saved location, the company's two switches, the answers in the order they are asked,
// and the four results to compare: what was said, the order, the list and the delivery record's
// pointer.
struct SwitchCase {
    const char* name;
    const char* account;
    // Applies to a location of the common venue account; newshipop2 applies to one of the
    // customer's own.
    int newshipop1;
    int newshipop2;
    std::vector<Answer> answers;
    std::string transcript;
    std::string order;
    std::string list;
    std::string pointer;
};

// Lets a failure name its case rather than print the struct byte by byte.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangedSavedLocation : public SetShipToTest,
                             public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ChangedSavedLocation, FollowsTheCompanySwitch) {
    const SwitchCase& c = GetParam();
    table("co_ctrl").replace({{d::CoCtrl::newshipop1, Value(c.newshipop1)},
                              {d::CoCtrl::newshipop2, Value(c.newshipop2)}});
    table("co_ctrl").update();
    chooseLocation(c.account, "OAK BARN");
    // Answers are queued before the call because the dialogs are answered while it runs.
    for (Answer answer : c.answers) {
        dialogs.answer(answer);
    }
    SetShipTo(*g);
    EXPECT_EQ(dialogs.transcript(), c.transcript);
    EXPECT_EQ(orderShipTo(), c.order);
    EXPECT_EQ(savedLocations(), c.list);
    EXPECT_EQ(shipPointer(), c.pointer);
}

// After Yes to the first question the switch decides about the list: 1 asks, shown here for a
// venue, 2 saves unasked and 3 detaches unasked, shown for the customer's own location. An unknown
// value such as 7 acts like 3. Detaching gives the order the new address but clears its location
// number and the pointer, and leaves the list alone. After No the order keeps address and memo,
// and nothing is saved even though switch 2 would have done so.
INSTANTIATE_TEST_SUITE_P(
    Switches, ChangedSavedLocation,
    ::testing::Values(SwitchCase{"VenueSwitch1SavedToTheList",
                                 d::ShipTo::kVenueAccount.data(),
                                 1,
                                 3,
                                 {Answer::Yes, Answer::Yes},
                                 kChanged + " -> Yes\n" + kSaveVenue + " -> Yes\n",
                                 "000004|venue|OAK BARN|new gate code",
                                 "000010 HALL OF OAKS\n-00001 OAK BARN\n",
                                 "-00001/000004"},
                      SwitchCase{"VenueSwitch1NoDetaches",
                                 d::ShipTo::kVenueAccount.data(),
                                 1,
                                 2,
                                 {Answer::Yes, Answer::No},
                                 kChanged + " -> Yes\n" + kSaveVenue + " -> No\n",
                                 "|own|OAK BARN|new gate code",
                                 kUnchangedList,
                                 "/"},
                      SwitchCase{"OwnSwitch2SavesUnasked",
                                 "000010",
                                 3,
                                 2,
                                 {Answer::Yes},
                                 kChanged + " -> Yes\n",
                                 "000004|own|OAK BARN|new gate code",
                                 "000010 OAK BARN\n-00001 HALL OF OAKS\n",
                                 "000010/000004"},
                      SwitchCase{"OwnSwitch3DetachesUnasked",
                                 "000010",
                                 1,
                                 3,
                                 {Answer::Yes},
                                 kChanged + " -> Yes\n",
                                 "|own|OAK BARN|new gate code",
                                 kUnchangedList,
                                 "/"},
                      SwitchCase{"OwnUnknownSwitchDetaches",
                                 "000010",
                                 1,
                                 7,
                                 {Answer::Yes},
                                 kChanged + " -> Yes\n",
                                 "|own|OAK BARN|new gate code",
                                 kUnchangedList,
                                 "/"},
                      SwitchCase{"NoKeepsTheOrdersAddress",
                                 "000010",
                                 2,
                                 2,
                                 {Answer::No},
                                 kChanged +
                                     " -> No\nmessage \"Note\" [Ok] Keeping existing SHIP TO "
                                     "information for this order. -> Ok\n",
                                 "000004|own|HALL OF OAKS|old gate code",
                                 kUnchangedList,
                                 "000010/000004"}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// A choice that must count as no change: the company and extension given to the working delivery
// record, and whether gvNaltoAcct is set.
struct SameCase {
    const char* name;
    const char* company;
    const char* ext;
    bool clientEdition;
};

void PrintTo(const SameCase& c, std::ostream* os) {
    *os << c.name;
}

class UnchangedAddress : public SetShipToTest, public ::testing::WithParamInterface<SameCase> {};

TEST_P(UnchangedAddress, AsksNothingAndKeepsTheOrder) {
    const SameCase& c = GetParam();
    g->gvNaltoAcct = c.clientEdition;
    chooseLocation("000010", c.company);
    // Replaces the extension and memo set by chooseLocation. The memo is now blank while the order
    // has "old gate code", so these cases also show that such a difference raises no question and
    // does not wipe the order's memo.
    table("tmpship").replace({{d::ShipTo::ext, Value(c.ext)}, {d::ShipTo::intmemo, Value("")}});
    table("tmpship").update();
    // The question is tried by itself first, then as part of the whole step; neither may show a
    // dialog, which the empty transcript below covers for both.
    EXPECT_EQ(askShipTo(*g), ShipToChange::None);
    SetShipTo(*g);
    EXPECT_EQ(dialogs.transcript(), "");
    EXPECT_EQ(orderShipTo(), "000004|own|HALL OF OAKS|old gate code");
    EXPECT_EQ(savedLocations(), kUnchangedList);
}

// " 12 " equals "12" because outer blanks are ignored. In the last case the company really
// differs, OAK BARN against HALL OF OAKS, and the flag alone keeps the order as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnchangedAddress,
    ::testing::Values(SameCase{"SameAddress", "HALL OF OAKS", "12", false},
                      SameCase{"ExtensionDiffersOnlyInBlanks", "HALL OF OAKS", " 12 ", false},
                      SameCase{"ClientEditionNeverTouchesTheOrder", "OAK BARN", "12", true}),
    [](const ::testing::TestParamInfo<SameCase>& info) { return std::string(info.param.name); });

TEST_F(SetShipToTest, HandTypedAddressIsCopiedWithoutAskingAboutTheList) {
    auto& ship = table("tmpship");
    // Location number 000000 marks an address that is not from the list, so there is nothing to
    // save back and the second question is left out.
    ship.replace(
        {{d::ShipTo::company, Value("BACK GARDEN")}, {d::ShipTo::locatnum, Value("000000")}});
    ship.update();
    dialogs.answer(Answer::Yes);
    SetShipTo(*g);
    EXPECT_EQ(dialogs.transcript(), kChanged + " -> Yes\n");
    // The order takes over 000000 in place of 000004, and its old gate code gives way to the blank
    // memo of the typed address.
    EXPECT_EQ(orderShipTo(), "000000|own|BACK GARDEN|");
    EXPECT_EQ(savedLocations(), kUnchangedList);
}

// The location is found by its key: standing on the common venue of the same number (a search
// moved the list) neither skips the write nor writes over the venue.
TEST_F(SetShipToTest, SaveBackFindsTheLocationByItsKeyWhereverTheListStands) {
    // With 2 the customer's location is saved without a second question, so the one Yes queued
    // below is enough.
    table("co_ctrl").replace(d::CoCtrl::newshipop2, Value(2));
    table("co_ctrl").update();
    chooseLocation("000010", "OAK BARN");
    // Record 2 is the venue with the same number 000004. A write to the current record would
    // change the venue, and a check of the number alone would not notice the wrong account.
    table("shipto").go(2);
    dialogs.answer(Answer::Yes);
    SetShipTo(*g);
    EXPECT_EQ(orderShipTo(), "000004|own|OAK BARN|new gate code");
    EXPECT_EQ(savedLocations(), "000010 OAK BARN\n-00001 HALL OF OAKS\n");
}

} // namespace
} // namespace zentu::orders
