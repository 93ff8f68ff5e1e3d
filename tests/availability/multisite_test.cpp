// Booking in multi-site operation: the company-wide tables in the shared folder, the store
// overbooking acknowledgement, and the transfer files of internal transfer orders.
#include "availability_fixture.h"

#include <vector>

namespace zentu::availability::test {
namespace {

// Adds the shared company tables to the base fixture, so one SetAvail call can be checked in the
// store's own tables and in the company-wide ones.
class MultiSiteTest : public AvailabilityFixture {
protected:
    void SetUp() override {
        AvailabilityFixture::SetUp();
        makeMultiSite();
        // The company detail rows are expected to repeat this customer number and billing name, so
        // they are set in the order header before any booking.
        auto& header = *g->workAreas().find("tmporder");
        header.replace({{data::Order::toshipdt, day(3, 2)},
                        {data::Order::instoredt, day(3, 3)},
                        {data::Order::custnumbr, std::string("000042")},
                        {data::Order::billco, std::string("Garden Party Inc")}});
    }

    // Prints one line per company detail row: store, day, item, [order|wsid], quantity, out and in
    // dates, account. The order number is left untrimmed, so a booking without one shows as seven
    // blanks.
    std::string companyDetails() const {
        engine::OpenTable t(shared, data::CmAvlDtl::kTable);
        std::string out;
        for (t.goTop(); !t.eof(); t.skip())
            out += rtrimmed(t.text(data::CmAvlDtl::storecd)) + " " +
                   platform::formatDate(t.date(data::CmAvlDtl::date)) + " " +
                   trimmed(t.text(data::CmAvlDtl::partnumbr)) + " [" +
                   t.text(data::CmAvlDtl::ordernumbr) + "|" +
                   trimmed(t.text(data::CmAvlDtl::wsid)) + "] " +
                   whole(t.number(data::CmAvlDtl::orderqty)) + " " +
                   platform::formatDate(t.date(data::CmAvlDtl::orderout)) + "-" +
                   platform::formatDate(t.date(data::CmAvlDtl::orderin)) + " " +
                   t.text(data::CmAvlDtl::acctnum) + " " +
                   rtrimmed(t.text(data::CmAvlDtl::acctname)) + "\n";
        return out;
    }
};

TEST_F(MultiSiteTest, BookingWritesTheCompanyWideRowsOfThisStore) {
    SetAvail(*g, booking("CHAIR", "", day(3, 2), day(3, 3), 3));
    // Each day reads owned/ordered/available: the company owns 12 and 3 are booked, leaving 9,
    // while the store's own 5 leave 2 further down.
    EXPECT_EQ(days(shared, "CmAvail"), "03/02/2027 CHAIR 12/3/9 sub 0/0\n"
                                       "03/03/2027 CHAIR 12/3/9 sub 0/0\n");
    EXPECT_EQ(
        companyDetails(),
        "MAIN 03/02/2027 CHAIR [       |WS1] 3 03/02/2027-03/03/2027 000042 Garden Party Inc\n"
        "MAIN 03/03/2027 CHAIR [       |WS1] 3 03/02/2027-03/03/2027 000042 Garden Party Inc\n");
    EXPECT_EQ(days(data, "Avail"), "03/02/2027 CHAIR 5/3/2 sub 0/0\n"
                                   "03/03/2027 CHAIR 5/3/2 sub 0/0\n");
}

TEST_F(MultiSiteTest, ReleaseTouchesOnlyThisStoresCompanyRows) {
    // Two stores book the same day, 2 for north and 1 for MAIN. MAIN then releases 5, but only its
    // own 1 can go, so the company row ends at 2 ordered and 12 - 2 = 10 available.
    g->gvStoreCd = "north";
    SetAvail(*g, booking("CHAIR", "", day(3, 2), day(3, 2), 2));
    g->gvStoreCd = "MAIN ";
    SetAvail(*g, booking("CHAIR", "", day(3, 2), day(3, 2), 1));
    SetAvail(*g, release("CHAIR", "", day(3, 2), day(3, 2), 5));
    EXPECT_EQ(days(shared, "CmAvail"), "03/02/2027 CHAIR 12/2/10 sub 0/0\n");
    EXPECT_EQ(sumFaults(shared, "CmAvail", "CmAvlDtl"), "");
}

TEST_F(MultiSiteTest, OverbookingIsMeasuredCompanyWide) {
    // One unit is owned in the store and one in the company. This booking uses it up and the next
    // 2 make 3 ordered, so both levels end 2 short and gvCoWideOvBk is 2.
    SetAvail(*g, booking("TENT", "0000101", day(3, 2), day(3, 2), 1));
    ReservationMove move = booking("TENT", "0000102", day(3, 2), day(3, 2), 2);
    move.showMessages = true;
    SetAvail(*g, move);
    EXPECT_EQ(g->gvCoWideOvBk, 2);
    EXPECT_EQ(dialogs.transcript(),
              "message \"ITEM OVERBOOKED\" [Ok] TENT: Frame tent / 2 wanted from 03/02/2027 to "
              "03/02/2027 / 1 owned 3 ordered 2 overbooked IN STORE. / 1 owned 3 ordered 2 "
              "overbooked IN COMPANY. -> Ok\n");
}

// The store overbooking acknowledgement opens before the message when the store is short,
// the company is less short, the item asks for it and the window is near.
TEST_F(MultiSiteTest, StoreOverbookingAsksForAcknowledgementWhenItIsNear) {
    struct Case {
        const char* name;
        bool ovbAck;
        int outInDays; // from today
        bool asked;
    } cases[] = {
        {"out tomorrow", true, 1, true},
        {"out a week ahead", true, 7, true},
        {"out eight days ahead", true, 8, false},
        {"item does not ask", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs untouched stores, so the fixture is torn down and rebuilt here; Google
        // Test itself does that only once per test. The last SetUp is matched by the framework's
        // own TearDown.
        TearDown();
        SetUp();
        // With 3 booked, the store's 1 leaves it 2 short while the company's 6 leave 3 spare.
        // These figures are the same in all cases, so only the item's flag and the distance in
        // days decide whether the acknowledgement opens.
        addItem(data, "LINEN", "Linen", 1, c.ovbAck);
        addItem(shared, "LINEN", "Linen", 6);
        std::vector<std::string> opened;
        const Date out = g->clock().today().addDays(c.outInDays);
        ReservationMove move = booking("LINEN", "0000101", out, out, 3);
        move.showMessages = true;
        SetAvail(*g, move, [&](shell::Globals&, Date from, Date to) {
            opened.push_back(platform::formatDate(from) + "-" + platform::formatDate(to));
            // An empty transcript at this moment shows that the acknowledgement runs before the
            // overbooking message.
            EXPECT_EQ(dialogs.transcript(), "");
        });
        const std::string window = platform::formatDate(out) + "-" + platform::formatDate(out);
        EXPECT_EQ(opened, c.asked ? std::vector<std::string>{window} : std::vector<std::string>{});
        EXPECT_EQ(dialogs.transcript(),
                  "message \"ITEM OVERBOOKED\" [Ok] LINEN: Linen / 3 wanted from " +
                      platform::formatDate(out) + " to " + platform::formatDate(out) +
                      " / 1 owned 3 ordered 2 overbooked IN STORE. / 6 owned 3 ordered 3 "
                      "available IN COMPANY. -> Ok\n");
        EXPECT_EQ(g->gvCoWideOvBk, 0);
    }
}

// An internal transfer books the transfer account's files instead of the company-wide ones;
// only an account of exactly six digits names files.
TEST_F(MultiSiteTest, TransferOrdersBookTheTransferFilesOfTheirAccount) {
    // The account of zeros has six digits as well but counts as no account, so it names no files.
    struct Case {
        const char* name;
        const char* account;
        bool files;
    } cases[] = {
        {"six digits", "000123", true},  {"five digits", "12345", false},
        {"letters", "12A456", false},    {"path characters", "../123", false},
        {"no account", "000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g->gvTransfer = true;
        g->gvTransferAcct = c.account;
        ReservationMove move = booking("TENT", "0000101", day(3, 2), day(3, 3), 2);
        move.showMessages = true;
        SetAvail(*g, move);
        // The company-wide table stays empty in every case, even when the account names no files:
        // gvTransfer alone turns those rows off, and the message has no company line.
        EXPECT_EQ(days(shared, "CmAvail"), "");
        EXPECT_EQ(days(data, "Avail"), "03/02/2027 TENT 1/2/-1 sub 0/0\n"
                                       "03/03/2027 TENT 1/2/-1 sub 0/0\n");
        EXPECT_EQ(g->gvCoWideOvBk, 0);
        EXPECT_EQ(dialogs.transcript(),
                  "message \"ITEM OVERBOOKED\" [Ok] TENT: Frame tent / 2 wanted from 03/02/2027 "
                  "to 03/03/2027 / 1 owned 2 ordered 1 overbooked IN STORE. -> Ok\n");
        const std::vector<std::string> tables = data->tableNames();
        const bool made = std::find(tables.begin(), tables.end(), "AV000123") != tables.end();
        EXPECT_EQ(made, c.files);
        // A usable account adds two tables to the store's four, AV for the days and AD for the
        // details, each followed by the account number.
        EXPECT_EQ(tables.size(), c.files ? 6u : 4u);
        if (c.files) {
            EXPECT_EQ(days(data, "AV000123"), "03/02/2027 TENT 1/2/-1 sub 0/0\n"
                                              "03/03/2027 TENT 1/2/-1 sub 0/0\n");
            // The release brings ordered back to 0 but keeps the day rows.
            SetAvail(*g, release("TENT", "0000101", day(3, 2), day(3, 3), 2));
            EXPECT_EQ(days(data, "AV000123"), "03/02/2027 TENT 1/0/1 sub 0/0\n"
                                              "03/03/2027 TENT 1/0/1 sub 0/0\n");
            EXPECT_EQ(sumFaults(data, "AV000123", "AD000123"), "");
        }
    }
}

TEST_F(MultiSiteTest, MissingCompanyItemIsLoggedForDaysFromToday) {
    addItem(data, "LOCAL", "Local only", 2);
    // The item exists in the store only, so the company rows count 0 owned and go to -1. Both days
    // get a row, but only 03/01 is logged, as 02/28 is already past on the fixture's clock.
    SetAvail(*g, booking("LOCAL", "0000101", day(2, 28), day(3, 1), 1));
    EXPECT_EQ(days(shared, "CmAvail"), "02/28/2027 LOCAL 0/1/-1 sub 0/0\n"
                                       "03/01/2027 LOCAL 0/1/-1 sub 0/0\n");
    engine::OpenTable log(temp, data::ErrorLog::kTable);
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(rtrimmed(log.text(data::ErrorLog::error)),
              "Setting Avail: on 03/01/2027 Part(LOCAL) not found in combined inventory. Order "
              "is: MAIN  0000101");
}

} // namespace
} // namespace zentu::availability::test
