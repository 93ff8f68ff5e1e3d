/*
 * Drives the controllers of three prompts, for a zip code, a salesperson's initials and a delivery
 * fee, through the steps a user takes: type, leave the box, press a key or a button. What a
 * controller accepts is read back from the working order's header, the customer record or
 * g->selectedrn, and what it says from the transcript of the scripted dialogs. The order of calls
 * matters: initials become valid when the box is left, so okay() refuses before that, while a fee
 * is written on plain Enter as well as on leaving its box.
 */
#include "orders/placing_prompts.h"
#include "placing_prompts_fixture.h"

namespace zentu::orders::test {
namespace {

using engine::Value;

class PlacingPromptsTest : public PlacingPromptsFixture {};

// GetZip

TEST_F(PlacingPromptsTest, GetZipClosesOnlyOnANonZeroFiveDigitZip) {
    struct Case {
        const char* name;
        const char* typed;
        bool closes;
    };
    // The length must be exactly five, so a nine digit zip is refused like a short one. 02134
    // passes because the text is judged, not a number that would lose its leading zero; 00000 has
    // the right length and is still refused.
    const Case cases[] = {
        {"five digits", "60614", true},
        {"four digits", "6061", false},
        {"six digits", "606145", false},
        {"five zeros", "00000", false},
        {"nine digits", "606141234", false},
        {"leading zero", "02134", true},
        {"blank", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one order. Without blanking the zip here, one stored by an earlier case
        // would still be in the header when a refused zip is expected to leave it blank.
        setHeader(data::Order::billzip, Value(""));
        dialogs.clearTranscript();
        GetZipController zip(*g);
        zip.typeZip(c.typed);
        EXPECT_EQ(zip.leaveZip(), c.closes);
        EXPECT_EQ(headerText(data::Order::billzip), c.closes ? c.typed : "");
        EXPECT_EQ(dialogs.transcript(),
                  c.closes ? "" : "note 5 Digit Zip Code is REQUIRED. (kept shown)\n");
    }
}

TEST_F(PlacingPromptsTest, GetZipTakesDigitsOnlyAndItsNoteStaysUntilTheNextKey) {
    setHeader(data::Order::billzip, Value(" 1234 "));
    GetZipController zip(*g);
    EXPECT_EQ(zip.zip(), "1234");
    // Of the 17 digits typed, the first 15 are kept; the hyphen, the letter and the blank are
    // dropped and take up no room.
    zip.typeZip("12-a34 5678901234567");
    EXPECT_EQ(zip.zip(), "123456789012345");

    EXPECT_FALSE(zip.leaveZip());
    // The first key takes the note away and the second finds none, so the transcript holds a
    // single "remove note".
    zip.keyPressed();
    zip.keyPressed();
    zip.typeZip("60614");
    EXPECT_TRUE(zip.leaveZip());
    EXPECT_EQ(dialogs.transcript(), "note 5 Digit Zip Code is REQUIRED. (kept shown)\n"
                                    "remove note\n");
}

// NeedRep

TEST_F(PlacingPromptsTest, NeedRepStoresInitialsUpperCasedAndOkayConfirms) {
    NeedRepController rep(*g);
    rep.enterBox();
    rep.typeInitials("jdx9");
    EXPECT_EQ(rep.initials(), "JDX");
    rep.leaveBox();
    EXPECT_FALSE(rep.buttonSendsFocusBack());
    EXPECT_TRUE(rep.okay());
    EXPECT_EQ(g->selectedrn, 1);
    EXPECT_EQ(headerText(data::Order::salesman), "JDX");
}

TEST_F(PlacingPromptsTest, NeedRepBlankInitialsAreToldAndKeepItOpen) {
    NeedRepController rep(*g);
    rep.enterBox();
    rep.typeInitials("   ");
    // The early okay() adds no note of its own: the transcript below holds one note for the whole
    // sequence.
    EXPECT_FALSE(rep.okay()); // never left the box: not valid yet
    rep.leaveBox();
    EXPECT_TRUE(rep.buttonSendsFocusBack());
    EXPECT_FALSE(rep.okay());
    EXPECT_EQ(g->selectedrn, 0);
    EXPECT_EQ(dialogs.transcript(), "note Please enter salesperson's initials. You must enter "
                                    "something to proceed. (4000 ms) -> no key\n");
}

TEST_F(PlacingPromptsTest, NeedRepWritesTheCustomerWhenRequiredAndOpensTheRepsPricesOnAChange) {
    struct Case {
        const char* name;
        bool reprqrd;
        const char* onEntry; // the order's initials when the dialog opens
        const char* typed;
        const char* customer;
        const char* transcript;
    };
    // This is told when the initials differ from those on entry and their price row names a
    // missing file. The fixture has such a row for JD, but none for AB.
    const char* const kNotFound = "message \"Warning\" [Ok] Specified alternate price file NOT "
                                  "FOUND for: REP       JD         -> Ok\n";
    // Writing to the customer and opening the prices are decided apart. With JD on entry and JD
    // typed, the customer still gets JD but no price file is opened; with the switch off, a change
    // to JD opens the prices and leaves the customer blank.
    const Case cases[] = {
        {"required, changed", true, "", "jd", "JD", kNotFound},
        {"not required, changed", false, "", "jd", "", kNotFound},
        {"required, unchanged", true, "JD", "JD", "JD", ""},
        {"a rep without a price row", true, "JD", "AB", "AB", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCompanySwitch(data::CoCtrl::reprqrd, c.reprqrd);
        setHeader(data::Order::salesman, Value(c.onEntry));
        engine::OpenTable& customer = table("acctinfo");
        // Blanked so that initials written by the case before cannot pass for a write of this one.
        customer.replace(data::AcctInfo::salesman, Value(""));
        customer.update();
        dialogs.clearTranscript();

        NeedRepController rep(*g);
        rep.enterBox();
        rep.typeInitials(c.typed);
        rep.leaveBox();
        EXPECT_EQ(std::string(engine::trim(customer.text(data::AcctInfo::salesman))), c.customer);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
    }
}

// GetDelFee

TEST_F(PlacingPromptsTest, GetDelFeeKeepsSixDigitsAndTwoDecimals) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Extra characters are dropped, not rounded: 12.345 keeps 12.34. In 1234567.5 the seventh
    // whole digit goes but the decimals still follow, and in 1a2.5.6 the second point goes, so the
    // 6 becomes the second decimal.
    const Case cases[] = {
        {"45.5", "45.5"},     {"12.345", "12.34"}, {"1234567.5", "123456.5"},
        {"1a2.5.6", "12.56"}, {"-20", "20"},       {"", ""},
    };
    GetDelFeeController fee(*g, &windows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fee.typeFee(c.typed);
        EXPECT_EQ(fee.fee(), c.kept);
    }
}

TEST_F(PlacingPromptsTest, GetDelFeeEnterIsDoneAndRefreshesTheItemsWindow) {
    // A value other than 0, to show that making the controller resets it.
    g->selectedrn = 7;
    GetDelFeeController fee(*g, &windows);
    EXPECT_EQ(g->selectedrn, 0);
    EXPECT_EQ(fee.fee(), "0.00");
    fee.typeFee("45.50");
    // Enter with Shift does not count as done, so the order's fee is still 0.00 after it.
    EXPECT_FALSE(fee.keyInBox({ui::TrapKey::Enter, ui::kShift}));
    EXPECT_EQ(money(table("tmporder").number(data::Order::shipfrght)), "0.00");
    EXPECT_TRUE(fee.keyInBox({ui::TrapKey::Enter, ui::kNoModifier}));
    EXPECT_EQ(money(table("tmporder").number(data::Order::shipfrght)), "45.50");
    EXPECT_EQ(itemsWindow.refreshes, 1);
}

TEST_F(PlacingPromptsTest, GetDelFeeLeftWithoutDoneWritesTheFeeButRefreshesNothing) {
    setHeader(data::Order::shipfrght, Value(12.5));
    GetDelFeeController fee(*g, &windows);
    EXPECT_EQ(fee.fee(), "12.50");
    // An emptied box means a fee of zero: leaving it replaces the stored 12.50 rather than keeping
    // it.
    fee.typeFee("");
    fee.leaveFee();
    EXPECT_EQ(money(table("tmporder").number(data::Order::shipfrght)), "0.00");
    EXPECT_EQ(itemsWindow.refreshes, 0);
}

} // namespace
} // namespace zentu::orders::test
