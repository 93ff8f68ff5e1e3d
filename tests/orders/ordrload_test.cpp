/*
 * Tests loading a saved order into the working tables, and the error log that the load writes to
 * when an index leads it astray. A typical test saves an order, positions the order table on it,
 * runs Ordrload and reads back the working header and lines, the dialogs shown and the log. Tests
 * with a table of cases call fresh() for each one, so that no record, flag or transcript carries
 * over. The last test goes further and discards a changed order, comparing what is booked before
 * and after.
 */
#include "orders/ordrload.h"

#include "load_fixture.h"
#include "order_fixture.h"

#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "orders/line_restore.h"
#include "orders/ord_book.h"
#include "shell/error_handler.h"
#include "ui/window_registry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentu::orders::test {
namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;

using Values = engine::RecordValues;

class ZentuErrLogTest : public OrderFixture {};

// Every entry read back as "errtime|errmsg", in record order; none when there is no log.
std::vector<std::string> entries(const std::shared_ptr<engine::Store>& store) {
    std::vector<std::string> rows;
    // The log table exists only once something has been logged, so its absence counts as an empty
    // log and is not a failure.
    if (!store->hasTable(data::ZentuErr::kTable)) {
        return rows;
    }
    engine::OpenTable log(store, data::ZentuErr::kTable, engine::UseMode::ReadOnly);
    for (log.goTop(); !log.eof(); log.skip()) {
        rows.push_back(log.value(data::ZentuErr::errtime).text() + "|" +
                       log.value(data::ZentuErr::errmsg).text());
    }
    return rows;
}

TEST_F(ZentuErrLogTest, FirstWriterMakesTheTableAndLaterEntriesAppend) {
    ASSERT_FALSE(company->hasTable(data::ZentuErr::kTable));
    // A known area is selected first, so the checks at the end can show that logging puts the
    // selection back and leaves no area of its own open.
    g->workAreas().select("tmporder");
    const int selected = g->workAreas().selectedArea();

    // The time is given in seconds of the day: 9 * 3600 + 5 * 60 + 7 is 09:05:07.
    g->clock().set(engine::DateTime(engine::Date::fromYmd(2026, 3, 14), 9 * 3600 + 5 * 60 + 7));
    logZentuErr(*g, "Customer 000123 with SEEK problem, found with LOCATE.");
    g->clock().set(engine::DateTime(engine::Date::fromYmd(2026, 3, 14), 17 * 3600));
    logZentuErr(*g, "Order 004711items with SEEK problem, found with LOCATE.");

    // The blank before the bar belongs to the errtime text, which is one character longer than the
    // time itself.
    const std::vector<std::string> expected = {
        "2026-03-14T09:05:07 |Customer 000123 with SEEK problem, found with LOCATE.",
        "2026-03-14T17:00:00 |Order 004711items with SEEK problem, found with LOCATE.",
    };
    EXPECT_EQ(entries(company), expected);
    EXPECT_EQ(g->workAreas().selectedArea(), selected);
    EXPECT_EQ(g->workAreas().find("zentuerr"), nullptr);
}

class OrdrloadTest : public LoadFixture {
public:
    // The lines of order 0000201: a subrented rental line saved with a ship quantity of its
    // own, a sale line, and a spare record that placing set aside.
    void saveTwoLineOrder(Values header = {}) {
        // The extended prices are 3 x 5 = 15 and 4 x 2 = 8, so a recalculated item total is 23;
        // several tests below count on that. The chair line is saved with 3 ordered but 1 to ship,
        // so that a load which kept the saved ship quantity would be noticed.
        saveOrder("0000201", std::move(header),
                  {{{std::string(Line::linenumbr), 1},
                    {std::string(Line::partnumbr), "CHAIR"},
                    {std::string(Line::salescat), "RENT"},
                    {std::string(Line::orderqnty), 3.0},
                    {std::string(Line::shipqnty), 1.0},
                    {std::string(Line::price1), 5.0},
                    {std::string(Line::priceext), 15.0},
                    {std::string(Line::timeqty), 1.0},
                    {std::string(Line::subcount), 1.0},
                    {std::string(Line::subvendnum), "V00001"},
                    {std::string(Line::lastoutdt), engine::DateTime(june(2), 0)},
                    {std::string(Line::xitmtxt), "white, folding"}},
                   {{std::string(Line::linenumbr), 2},
                    {std::string(Line::partnumbr), "PLATE"},
                    {std::string(Line::salescat), "SALE"},
                    {std::string(Line::orderqnty), 4.0},
                    {std::string(Line::shipqnty), 4.0},
                    {std::string(Line::price1), 2.0},
                    {std::string(Line::priceext), 8.0},
                    {std::string(Line::timeqty), 1.0}},
                   {{std::string(Line::linenumbr), Line::kSpareLine},
                    {std::string(Line::partnumbr), "TENT"},
                    {std::string(Line::orderqnty), 9.0}}});
    }

    // Ordrload takes the order on which the order table stands, so the table is positioned first.
    // The default services bring no windows and no line restoring.
    bool load(const std::string& number) {
        positionOn(number);
        return Ordrload(*g, WorkingOrderServices{});
    }
};

TEST_F(OrdrloadTest, LoadsHeaderDeliveryAndLinesWithBothSidesAsSaved) {
    // The hold and the initials of who set it are given for hold 2, to be found again in the
    // header's orighold and origstby fields.
    saveTwoLineOrder({{std::string(Hdr::orderhold(2)), true},
                      {std::string(Hdr::statsetby(2)), "ABC"},
                      {std::string(Hdr::intmemo), "call before delivery"},
                      {std::string(Hdr::shipco), "Hall of Oaks"},
                      {std::string(Hdr::shipintmem), "back door"}});
    saveOrder("0000202", {},
              {{{std::string(Line::linenumbr), 3}, {std::string(Line::partnumbr), "LINEN"}}});
    // The expected number matches the order to be loaded, so no search or message follows, and the
    // load empties it when done. nochanges starts false so that the load is seen to set it.
    g->gvTestOrdNum = "0000201";
    g->nochanges = false;

    ASSERT_TRUE(load("0000201"));

    // Each line shows its present state, then the original side and the last side. The chairs read
    // 3/3 although 1 was saved as the ship quantity, since the load sets it to the ordered 3. The
    // last date comes from the line's lastoutdt, and a dash stands for none. The spare tent record
    // is not loaded.
    EXPECT_EQ("1: CHAIR 3/3 sub 1V00001 | orig CHAIR 3/3 sub 1V00001 06/01/2027..06/03/2027 | "
              "last CHAIR 3/3 sub 1V00001 06/02/2027\n"
              "2: PLATE 4/4 sub 0 | orig PLATE 4/4 sub 0 06/01/2027..06/03/2027 | "
              "last PLATE 4/4 sub 0 -\n",
              workingLines());
    EXPECT_EQ("white, folding", line(1).text(Line::xitmtxt));
    EXPECT_EQ("ordernumbr=0000201 custnumbr=000123 orighold2=T origstby2=ABC "
              "intmemo=call before delivery itemtotal=23 ",
              header({Hdr::ordernumbr, Hdr::custnumbr, Hdr::orighold(2), Hdr::origstby(2),
                      Hdr::intmemo, Hdr::itemtotal}));
    // The header passed in gives a company and memo but no location number; both reach tmpship
    // under location 000000.
    auto& ship = table("tmpship");
    EXPECT_EQ("000000|Hall of Oaks|back door",
              ship.text(data::ShipTo::locatnum) + "|" +
                  std::string(engine::trim(ship.text(data::ShipTo::company))) + "|" +
                  ship.text(data::ShipTo::intmemo));
    EXPECT_TRUE(g->nochanges);
    EXPECT_FALSE(g->orderLinesMissing);
    EXPECT_EQ("", g->gvTestOrdNum);
    // Callers find the header selected and the items table on its first record after a complete
    // load.
    EXPECT_EQ("tmporder", g->workAreas().selected()->alias());
    EXPECT_EQ(1, table("tmpitems").recno());
    EXPECT_EQ("", dialogs.transcript());
    EXPECT_EQ(std::vector<std::string>{}, entries(company));
}

struct DeliveryCase {
    const char* name;
    Values header;
    const char* delivery; // locatnum|company of tmpship, then gvCommonVenue
    const char* shown;
};

// Covers the three outcomes for an order that names a delivery location. A location that can't be
// found shows a message but does not stop the load, which still returns true.
TEST_F(OrdrloadTest, DeliveryComesFromTheSavedLocationOrTheVenue) {
    const std::vector<DeliveryCase> cases = {
        {"customer location", {{std::string(Hdr::shiptonum), "000007"}}, "000007|Home|", ""},
        {"common venue",
         {{std::string(Hdr::shiptonum), "000007"}, {std::string(Hdr::comvenue), true}},
         "000007|Grand Hall|C",
         ""},
        {"location no longer on file",
         {{std::string(Hdr::shiptonum), "000008"}},
         "|Left as it was|",
         "message \"Notify Programmer\" [Ok] ship to not found in ship to file. -> Ok\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        engine::OpenTable locations(company, data::ShipTo::kTable);
        // Both records have location number 000007 and differ in account: 000123 is the customer's
        // own, -00001 holds the common venues. With the number the same, only the order's comvenue
        // mark can decide between "Home" and "Grand Hall".
        for (const auto& [account, name] :
             {std::pair{"000123", "Home"}, {"-00001", "Grand Hall"}}) {
            locations.append({{std::string(data::ShipTo::acctnum), account},
                              {std::string(data::ShipTo::locatnum), "000007"},
                              {std::string(data::ShipTo::typeabbr), "CS"},
                              {std::string(data::ShipTo::company), name}});
        }
        // A company name is put in beforehand, so the case with location 000008, which neither
        // record has, can show that tmpship is not touched.
        table("tmpship").go(1);
        table("tmpship").replace(data::ShipTo::company, "Left as it was");
        saveTwoLineOrder(c.header);
        ASSERT_TRUE(load("0000201"));
        auto& ship = table("tmpship");
        EXPECT_EQ(c.delivery, std::string(engine::trim(ship.text(data::ShipTo::locatnum))) + "|" +
                                  std::string(engine::trim(ship.text(data::ShipTo::company))) +
                                  "|" + g->gvCommonVenue);
        EXPECT_EQ(c.shown, dialogs.transcript());
    }
}

// The index keys are altered while the records stay right, so the load has to notice that a record
// does not match its key and then search the table without the index.
TEST_F(OrdrloadTest, StaleCustomerAndLineKeysAreLoggedAndTheRecordsFoundOneByOne) {
    g->clock().set(engine::DateTime(june(1), 8 * 3600));
    // The index sends 000123 to another customer's record, and its real record away.
    const std::int64_t other = addCustomer("000999");
    // The two keys are changed as a pair. A seek for 000123 lands on the record of 000999, and the
    // true record, number 2, is filed under 000998 where that seek can't reach it.
    damageKey(data::AcctInfo::kTable, "cbacctnum", other, "000123");
    damageKey(data::AcctInfo::kTable, "cbacctnum", 2, "000998");
    saveTwoLineOrder();
    // The three records are the two lines and the spare one. None is filed under order 0000201 any
    // more, and the record number at the end keeps the new keys apart.
    for (std::int64_t recno = 1; recno <= 3; ++recno) {
        damageKey(data::OrdItem::kTable, "ordln", recno, "9999998   " + std::to_string(recno));
    }

    ASSERT_TRUE(load("0000201"));

    // Customer and lines give two entries each: first the mismatch after the seek, then the
    // success of the search without the index.
    const std::vector<std::string> logged = {
        "2027-06-01T08:00:00 |Customer 000123 found with SEEK, but a record with a different "
        "customer number got focus.",
        "2027-06-01T08:00:00 |Customer 000123 with SEEK problem, found with LOCATE.",
        "2027-06-01T08:00:00 |Order 0000201 found with SEEK, but a record with a different order "
        "number got focus.",
        "2027-06-01T08:00:00 |Order 0000201items with SEEK problem, found with LOCATE.",
    };
    EXPECT_EQ(logged, entries(company));
    EXPECT_EQ("000123", table("acctinfo").text(data::AcctInfo::acctnum));
    EXPECT_EQ("CHAIR|PLATE", std::string(engine::trim(line(1).text(Line::partnumbr))) + "|" +
                                 std::string(engine::trim(line(2).text(Line::partnumbr))));
    // A load that repairs its way around the index counts as complete: no missing lines are marked
    // and the user sees no message.
    EXPECT_FALSE(g->orderLinesMissing);
    EXPECT_EQ("", dialogs.transcript());
}

// One way for a load to fail, with what it must leave behind. A "%s" in shown stands for the
// advice text shared by the two index messages.
struct StopCase {
    const char* name;
    std::function<void(OrdrloadTest&)> damage; // after the order is saved
    const char* shown;
    std::vector<std::string> logged; // without their times
    const char* headerAfter;         // the working header's number
    bool linesMissing;
};

TEST_F(OrdrloadTest, ALoadThatCannotFindItsCustomerOrLinesStops) {
    const char* index =
        "Try getting order another way. / If problem persists run the Daily File Refresher.";
    const std::vector<StopCase> cases = {
        {"customer not on file",
         [](OrdrloadTest& t) {
             // Customer 000555 exists neither in the index nor in the table, so the load stops
             // with a message and logs nothing.
             t.saveOrder("0000301", {{"custnumbr", "000555"}}, {});
         },
         "message \"Notify Programmer\" [Ok] Customer not found in AcctInfo file. -> Ok\n",
         {},
         "",
         false},
        {"customer index leads elsewhere and the customer is gone",
         [](OrdrloadTest& t) {
             // Here the key of record 2, customer 000123, is changed to 000555. The seek succeeds
             // but the record disagrees, and the search finds no such customer either, hence two
             // log entries.
             t.saveOrder("0000301", {{"custnumbr", "000555"}}, {});
             t.damageKey(data::AcctInfo::kTable, "cbacctnum", 2, "000555");
         },
         "message \"Customer index has a problem.\" [Ok] %s -> Ok\n",
         {"Customer 000555 found with SEEK, but a record with a different customer number got "
          "focus.",
          "Customer 000555 with SEEK problem, NOT found with LOCATE."},
         "",
         false},
        {"no line of the order anywhere",
         [](OrdrloadTest& t) { t.saveOrder("0000301", {}, {}); },
         "message \"Order index has a problem.\" [Ok] %s -> Ok\n",
         {"Order 0000301 found with SEEK, but a record with a different order number got focus.",
          "Order 0000301 not found with LOCATE in Order Items file."},
         "0000301",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.damage(*this);
        // An area the load has no reason to end on is selected, to check below that a stopped load
        // returns to the caller's area.
        g->workAreas().select("co_ctrl");

        positionOn("0000301");
        EXPECT_FALSE(Ordrload(*g, WorkingOrderServices{}));

        std::string shown = c.shown;
        if (const auto at = shown.find("%s"); at != std::string::npos) {
            shown.replace(at, 2, index);
        }
        EXPECT_EQ(shown, dialogs.transcript());
        std::vector<std::string> logged;
        for (const auto& entry : entries(company)) {
            // Everything up to the first bar is the time, which is cut off because this test does
            // not set the clock.
            logged.push_back(entry.substr(entry.find('|') + 1));
        }
        EXPECT_EQ(c.logged, logged);
        EXPECT_EQ(c.headerAfter,
                  std::string(engine::trim(table("tmporder").value(Hdr::ordernumbr).text())));
        EXPECT_EQ(c.linesMissing, g->orderLinesMissing);
        EXPECT_EQ("co_ctrl", g->workAreas().selected()->alias());
    }
}

TEST_F(OrdrloadTest, ACompleteLoadClearsTheMissingLinesMark) {
    // The mark is set by hand, as an earlier load that stopped for want of lines would leave it.
    g->orderLinesMissing = true;
    saveTwoLineOrder();
    ASSERT_TRUE(load("0000201"));
    EXPECT_FALSE(g->orderLinesMissing);
}

TEST_F(OrdrloadTest, ALineWithoutAWorkingPlaceGoesToTheErrorHandlerAndEmptiesTheOrder) {
    saveOrder("0000201", {},
              {{{std::string(Line::linenumbr), 1}, {std::string(Line::partnumbr), "CHAIR"}},
               {{std::string(Line::linenumbr), 600}, {std::string(Line::partnumbr), "PLATE"}}});
    std::vector<std::string> failures;
    // The handler keeps the message and answers Continue, so control comes back to the load and
    // its cleaning up can be checked.
    g->errorHandler = [&](shell::Globals&, const shell::Failure& failure) {
        failures.push_back(failure.message + " (" + failure.program + ")");
        return shell::FailureOutcome::Continue;
    };

    EXPECT_FALSE(load("0000201"));

    ASSERT_EQ(1u, failures.size());
    // Only the start of the message is compared; a find result of 0 means the text begins there.
    EXPECT_EQ(0u, failures[0].find("Order#: 0000201  Line #: 600 for item not in tmpitems file."))
        << failures[0];
    EXPECT_EQ("", workingLines());
    EXPECT_EQ("ordernumbr= ", header({Hdr::ordernumbr}));
}

struct TermsCase {
    const char* name;
    const char* status;
    const char* orderPayBy;
    const char* orderTerms;
    const char* expected; // typepaycd, typepay, termscd, terms, itemtotal
};

// An order that is still open follows the customer's present terms unless it is already a TERMS
// order with terms of its own. Finished orders keep both their payment fields and their total.
TEST_F(OrdrloadTest, AnOpenOrderTakesTheCustomersTermsAndIsRecalculated) {
    const std::vector<TermsCase> cases = {
        {"open order becomes TERMS", "PLACED", "CASH", "",
         "typepaycd=terms typepay=On account termscd=NET30 terms=Net 30 days itemtotal=23 "},
        {"TERMS order keeps its own terms", "PLACED", "TERMS", "Net 60 days",
         "typepaycd=TERMS typepay=Cash termscd= terms=Net 60 days itemtotal=23 "},
        {"picked order is open", "PICKED", "CASH", "",
         "typepaycd=terms typepay=On account termscd=NET30 terms=Net 30 days itemtotal=23 "},
        {"posted order is left", "POSTED", "CASH", "",
         "typepaycd=CASH typepay=Cash termscd= terms= itemtotal=1 "},
        {"invoiced order is left", "IN", "CASH", "",
         "typepaycd=CASH typepay=Cash termscd= terms= itemtotal=1 "},
        {"closed cancelled order is left", "CANCELLED!", "CASH", "",
         "typepaycd=CASH typepay=Cash termscd= terms= itemtotal=1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The customer's code is in small letters, so the expected "terms" can only have come from
        // the customer, while "TERMS" is the order's own.
        addCustomer("000124", {{std::string(data::AcctInfo::typepaycd), "terms"},
                               {std::string(data::AcctInfo::typepay), "On account"},
                               {std::string(data::AcctInfo::termscd), "NET30"},
                               {std::string(data::AcctInfo::terms), "Net 30 days"}});
        // The saved item total of 1 is wrong on purpose, as the lines add up to 23. A result of 23
        // shows that the order was recalculated, and 1 that it was left alone.
        saveTwoLineOrder({{std::string(Hdr::custnumbr), "000124"},
                          {std::string(Hdr::status), c.status},
                          {std::string(Hdr::typepaycd), c.orderPayBy},
                          {std::string(Hdr::typepay), "Cash"},
                          {std::string(Hdr::terms), c.orderTerms},
                          {std::string(Hdr::itemtotal), 1.0}});
        ASSERT_TRUE(load("0000201"));
        EXPECT_EQ(c.expected,
                  header({Hdr::typepaycd, Hdr::typepay, Hdr::termscd, Hdr::terms, Hdr::itemtotal}));
    }
}

// The counterpart to the TERMS case above: with its terms empty, the order takes code and text
// from the customer. Its typepaycd stays TERMS even though the customer's is CHECK.
TEST_F(OrdrloadTest, ATermsOrderWithoutTermsTakesTheCustomers) {
    addCustomer("000124", {{std::string(data::AcctInfo::typepaycd), "CHECK"},
                           {std::string(data::AcctInfo::termscd), "NET10"},
                           {std::string(data::AcctInfo::terms), "Net 10 days"}});
    saveTwoLineOrder(
        {{std::string(Hdr::custnumbr), "000124"}, {std::string(Hdr::typepaycd), "TERMS"}});
    ASSERT_TRUE(load("0000201"));
    EXPECT_EQ("typepaycd=TERMS termscd=NET10 terms=Net 10 days ",
              header({Hdr::typepaycd, Hdr::termscd, Hdr::terms}));
}

struct DiscountCase {
    const char* name;
    bool dscntsubs;
    double lineDiscount;
    const char* shown;
};

// The warning needs two things together: the line's discount equals the order's percent, here 10
// and 10, and the order is not meant to discount subrented lines. A line at 5 percent differs from
// the order's 10 and passes without a message.
TEST_F(OrdrloadTest, ASubrentedLineWithTheOrdersDiscountIsWarnedAbout) {
    const char* warning = "message \"Warning - subrent discount % may be wrong.\" [Ok] Make sure "
                          "discount is correct. -> Ok\n";
    const std::vector<DiscountCase> cases = {
        {"order's percent on a subrented line", false, 10, warning},
        {"order discounts subrented lines", true, 10, ""},
        {"line has a discount of its own", false, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        saveOrder(
            "0000201",
            {{std::string(Hdr::prcntdscnt), 10.0}, {std::string(Hdr::dscntsubs), c.dscntsubs}},
            {{{std::string(Line::linenumbr), 1},
              {std::string(Line::partnumbr), "TENT"},
              {std::string(Line::salescat), "rent"},
              {std::string(Line::source), "SUB"},
              {std::string(Line::discount), c.lineDiscount}}});
        ASSERT_TRUE(load("0000201"));
        EXPECT_EQ(c.shown, dialogs.transcript());
    }
}

// gvTestOrdNum is not set here, so there is nothing to compare with, and the order the table
// stands on is loaded without a message.
TEST_F(OrdrloadTest, AnEmptyExpectedNumberLoadsWhateverOrderStandsThere) {
    saveTwoLineOrder();
    saveOrder("0000202", {},
              {{{std::string(Line::linenumbr), 1}, {std::string(Line::partnumbr), "LINEN"}}});
    ASSERT_TRUE(load("0000202"));
    EXPECT_EQ("ordernumbr=0000202 ", header({Hdr::ordernumbr}));
    EXPECT_EQ("", dialogs.transcript());
}

// The table stands on 0000202 both times while another number is expected. An expected order that
// exists is found and loaded instead, after a message; one that does not exist ends the program.
TEST_F(OrdrloadTest, AnotherOrderThanExpectedIsSearchedForOrEndsTheProgram) {
    saveTwoLineOrder();
    saveOrder("0000202", {},
              {{{std::string(Line::linenumbr), 1}, {std::string(Line::partnumbr), "LINEN"}}});
    const std::string restart = "message \"Potential problem detected!!\" [Ok] You need to "
                                "RESTART PROGRAM at your earliest conveniance. -> Ok\n";

    g->gvTestOrdNum = "0000201";
    ASSERT_TRUE(load("0000202"));
    EXPECT_EQ("ordernumbr=0000201 ", header({Hdr::ordernumbr}));
    EXPECT_EQ(restart, dialogs.transcript());

    // The transcript is emptied so that the second part compares only its own messages. The
    // restart message comes again first, then the one naming order 0000999, and ProgramEnd is
    // thrown.
    dialogs.clearTranscript();
    g->gvTestOrdNum = "0000999";
    EXPECT_THROW(load("0000202"), shell::ProgramEnd);
    EXPECT_EQ(restart + "message \"ERROR detected\" [Ok] Problem is preventing order 0000999 from "
                        "being loaded. / You must restart program now!  Please call to report "
                        "issue. -> Ok\n",
              dialogs.transcript());
}

struct EventDatesCase {
    const char* name;
    bool eventEdition;
    Values header;
    const char* expected;
};

// Event start and end dates are filled only while empty. The source is normally the event times,
// but with gvNaltoAcct set it is the order's out and in dates, June 1 and 3 here, even though
// event times are present.
TEST_F(OrdrloadTest, EmptyEventDatesAreFilledFromTheOrder) {
    const engine::DateTime start(june(5), 10 * 3600);
    const engine::DateTime end(june(6), 22 * 3600);
    const std::vector<EventDatesCase> cases = {
        {"from the event times",
         false,
         {{std::string(Hdr::eventst), start}, {std::string(Hdr::eventen), end}},
         "estdt=20270605 eendt=20270606 "},
        {"event edition, from the out and in dates",
         true,
         {{std::string(Hdr::eventst), start}, {std::string(Hdr::eventen), end}},
         "estdt=20270601 eendt=20270603 "},
        {"dates of their own stay",
         false,
         {{std::string(Hdr::estdt), june(4)}, {std::string(Hdr::eventst), start}},
         "estdt=20270604 eendt= "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        g->gvNaltoAcct = c.eventEdition;
        saveTwoLineOrder(c.header);
        ASSERT_TRUE(load("0000201"));
        EXPECT_EQ(c.expected, header({Hdr::estdt, Hdr::eendt}));
    }
}

// The price file named here does not exist, so the warning serves as proof that the load tried to
// open it. No message means that it did not try, which is expected when either the company switch
// is off or the order has no sales person.
TEST_F(OrdrloadTest, TheSalesPersonsPriceFileIsOpenedWhereTheCompanyPricesSo) {
    const std::string missing = "message \"Warning\" [Ok] Specified alternate price file NOT FOUND "
                                "for: REP       JD         -> Ok\n";
    const struct {
        const char* name;
        bool altpricing;
        const char* salesman;
        std::string shown;
    } cases[] = {
        {"company prices by sales person", true, "JD", missing},
        {"company does not", false, "JD", ""},
        {"order without a sales person", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        company->createTable(data::AltPricing::definition());
        g->workAreas()
            .use(company, data::AltPricing::kTable)
            .append({{std::string(data::AltPricing::alttype), "REP"},
                     {std::string(data::AltPricing::altcode), "JD"},
                     {std::string(data::AltPricing::altfspec), "PRICES\\NOFILE"}});
        table("co_ctrl").replace(data::CoCtrl::altpricing, c.altpricing);
        saveTwoLineOrder({{std::string(Hdr::salesman), c.salesman}});
        ASSERT_TRUE(load("0000201"));
        EXPECT_EQ(c.shown, dialogs.transcript());
    }
}

// A window that writes down what is asked of it.
class WindowLog : public ui::ProgramWindow {
public:
    // All windows write to one string held by reference, which keeps the order of calls across
    // windows; the string must therefore outlive them.
    WindowLog(std::string name, std::string& log) : m_name(std::move(name)), m_log(log) {}
    void show() override { m_log += "show " + m_name + "\n"; }
    void hide() override { m_log += "hide " + m_name + "\n"; }
    void activate() override { m_log += "activate " + m_name + "\n"; }
    void refresh() override { m_log += "refresh " + m_name + "\n"; }
    void move(ui::WindowPosition) override { m_log += "move " + m_name + "\n"; }
    ui::WindowPosition position() const override { return {}; }
    bool isShown() const override { return false; }
    void focusControl(std::string_view control) override {
        m_log += "focus " + m_name + "." + std::string(control) + "\n";
    }
    void setIcon(const std::string&) override {}
    void release() override {}

private:
    std::string m_name;
    std::string& m_log;
};

// The load redraws the open windows in a fixed order and puts the focus on a field of the order
// window. NaltoFrm is registered too, but nothing is asked of it.
TEST_F(OrdrloadTest, TheOrderWindowsFollowUnlessTheLoadRunsInTheBackground) {
    std::string log;
    // The windows are held through pointers because the registry is handed references to them, and
    // these must stay good while the vector grows.
    std::vector<std::unique_ptr<WindowLog>> open;
    ui::WindowRegistry windows;
    for (const char* name : {"AcctFrm", "ShipFrm", "KytOrdFm", "KytItmFm", "NaltoFrm"}) {
        open.push_back(std::make_unique<WindowLog>(name, log));
        windows.add(name, *open.back());
    }
    WorkingOrderServices withWindows;
    withWindows.windows = &windows;
    saveTwoLineOrder();

    positionOn("0000201");
    ASSERT_TRUE(Ordrload(*g, withWindows));
    // The second redraw of the items window is the recalculation's.
    EXPECT_EQ("refresh AcctFrm\nrefresh ShipFrm\nrefresh KytOrdFm\nfocus KytOrdFm.datetoship\n"
              "show KytItmFm\nrefresh KytItmFm\nrefresh KytItmFm\n",
              log);

    // The same order is loaded again with notupdatingforms set. The log is emptied first, so a
    // single call to any window would show.
    log.clear();
    g->notupdatingforms = true;
    positionOn("0000201");
    ASSERT_TRUE(Ordrload(*g, withWindows));
    EXPECT_EQ("", log);
}

// Follows a saved order through load, changes and SafeExit, with the bookings compared at each
// stage.
TEST_F(OrdrloadTest, DiscardingAChangedSavedOrderLeavesItsBookingsAsSaved) {
    setHeader({{Hdr::ordernumbr, "0000201"}, {Hdr::custnumbr, "000123"}});
    enter(1, "CHAIR", 3);
    enter(2, "PLATE", 4);
    enter(3, "TENT", 1);
    saveWorkingOrder();
    const std::string saved = holdings();
    WorkingOrderServices base;
    base.restoreLine = restoreLine;
    const WorkingOrderServices working = withLoading(base, services);

    positionOn("0000201");
    ASSERT_TRUE(working.loadOrder(*g));
    // Loading alone must leave the bookings as they are, or the comparison after the discard would
    // start from a wrong state.
    ASSERT_EQ(saved, holdings());

    // Lines and dates changed on the screen, each booked at once; the tent line only moves
    // with the dates.
    enter(1, "CHAIR", 5);
    enter(2, "CANDLE", 1);
    enter(4, "LINEN", 2);
    // The bookings come off under the old dates before the header changes, then go back on for
    // June 10 to 12. This moves the tent as well, though its line was not entered again, so the
    // discard must bring back dates as well as quantities.
    OrdBook(*g, services, "0000201", "REMOVE");
    setHeader({{Hdr::toshipdt, june(10)}, {Hdr::instoredt, june(12)}});
    OrdBook(*g, services, "0000201", "ADD");
    ASSERT_NE(saved, holdings());
    // Unlike the order number or dates, these flags are not set by the test: they show that the
    // changes above marked the order as changed, with its availability affected.
    ASSERT_FALSE(g->nochanges);
    ASSERT_TRUE(g->availchange);

    dialogs.clearTranscript();
    // The answer is queued before SafeExit, which asks before it discards.
    dialogs.answer(platform::Answer::Ok);
    ASSERT_TRUE(SafeExit(*g, working));
    EXPECT_EQ(saved, holdings());
    EXPECT_EQ("", workingLines());
}

} // namespace
} // namespace zentu::orders::test
