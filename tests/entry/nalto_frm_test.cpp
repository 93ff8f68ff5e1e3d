// The event order window of the client edition: the event dates as the order's rental window,
// the event times, the holds, the re-pricing, the pay-by and terms, the pick lists and the
// place fields.
#include "header_fixture.h"

#include "entry/nalto_frm.h"
#include "orders/ord_book.h"

#include <cstdio>

namespace zentu::entry::test {
namespace {

namespace Line = data::OrdItem;
namespace Cust = data::AcctInfo;
using platform::Answer;

// Extends the shared fixture with the event window's code lists, its services and a way to work
// out expected bookings. Holdings are compared as text, before against after or moved against
// freshly booked.
class NaltoFrmTest : public HeaderFixture {
public:
    void SetUp() override {
        // The base setup has to run first, as the lines below use the globals and tables it
        // prepares.
        HeaderFixture::SetUp();
        // Tests that call fresh() set this flag again afterwards, since this setup runs once per
        // test and not once per row.
        g->gvNaltoAcct = true;
        cursor("etype", {"WED,Wedding", "BDAY"});
        // Created empty and then given a record with a code alone, so the source list shows
        // "RADIO" without a comma or description.
        cursor("source", {});
        auto& source = table("source");
        source.append({{"lucode", "RADIO"}});
    }

    NaltoServices naltoServices() {
        const HeaderServices header = headerServices();
        NaltoServices s;
        s.booking = services;
        s.booking.windows = &windows;
        s.runPickList = header.runPickList;
        s.calendar = header.calendar;
        // The answer is read from the fixture when the list opens, not when the services are
        // built, and it travels through gvTod instead of a return value.
        s.timeList = [this] { g->gvTod = timeAnswer; };
        return s;
    }

    // An event over 6/1 to 6/3 with three chairs booked over it.
    void bookedEvent() {
        setHeader({{Hdr::estdt, june(1)}, {Hdr::eendt, june(3)}});
        enter(1, "CHAIR", 3);
    }

    // What a fresh booking of the same lines over `start` to `end` holds.
    std::string freshBooking(engine::Date start, engine::Date end) {
        // Expects the lines to be booked over 6/1 to 6/3 and leaves them so. The booking is
        // removed while the header still has the dates it was made with; the new dates go in
        // before it is added again. The second half undoes this in the same way, after the result
        // has been kept.
        orders::OrdBook(*g, services, "", "REMOVE");
        setHeader({{Hdr::toshipdt, start}, {Hdr::instoredt, end}});
        orders::OrdBook(*g, services, "", "ADD");
        const std::string held = holdings();
        orders::OrdBook(*g, services, "", "REMOVE");
        setHeader({{Hdr::toshipdt, june(1)}, {Hdr::instoredt, june(3)}});
        orders::OrdBook(*g, services, "", "ADD");
        return held;
    }

    std::string dates() {
        return field(Hdr::estdt) + "-" + field(Hdr::eendt) + " out " + field(Hdr::toshipdt) +
               "-" + field(Hdr::instoredt);
    }

    std::string timeAnswer;
};

// The Saturday is strictly later than the given date: a Friday proposes the next day, but Saturday
// 05/22 proposes 05/29, a full week on.
TEST_F(NaltoFrmTest, ANewOrderProposesTheFirstSaturdayAfterTheWorkstationDate) {
    const struct Case {
        const char* name;
        engine::Date workstation;
        engine::Date proposed;
    } cases[] = {
        {"Friday", engine::Date::fromYmd(2027, 5, 21), engine::Date::fromYmd(2027, 5, 22)},
        {"Saturday", engine::Date::fromYmd(2027, 5, 22), engine::Date::fromYmd(2027, 5, 29)},
        {"Monday", engine::Date::fromYmd(2027, 5, 24), engine::Date::fromYmd(2027, 5, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(proposedEventStart(c.workstation), c.proposed);
    }
    // Entering the empty start takes the proposal; leaving puts it into the out date and books
    // nothing, as the order had no start to move from.
    enter(1, "CHAIR", 3);
    // Taken before the dates are touched. The out date moves to 05/29 below, yet the bookings must
    // still equal this text.
    const std::string held = holdings();
    NaltoFrmController form(*g, naltoServices());
    // Entering comes before leaving because the date found on entry is what leaving moves the
    // bookings from. Here it was empty, so there is nothing to move. The end date stays blank and
    // the in date keeps its 06/03.
    form.dateEntered(EventEnd::Start);
    form.dateLeft(EventEnd::Start);
    EXPECT_EQ(dates(), "05/29/2027- out 05/29/2027-06/03/2027");
    EXPECT_EQ(holdings(), held);
}

// Four moves in a row must leave no trace of the steps between: the start goes to 6/2 and back to
// 6/1, the end to 6/4 and on to 6/5. The result has to equal one booking made over 6/1 to 6/5.
TEST_F(NaltoFrmTest, MovingAnEventDateMovesTheBookingsAsAFreshBookingWould) {
    bookedEvent();
    // Both expectations are worked out before the form exists, and freshBooking() returns the
    // event to 6/1 to 6/3 after each.
    const std::string laterStart = freshBooking(june(2), june(3));
    const std::string laterEnd = freshBooking(june(1), june(5));
    NaltoFrmController form(*g, naltoServices());

    form.dateEntered(EventEnd::Start);
    setHeader({{Hdr::estdt, june(2)}});
    form.dateLeft(EventEnd::Start);
    EXPECT_EQ(holdings(), laterStart);
    EXPECT_EQ(dates(), "06/02/2027-06/03/2027 out 06/02/2027-06/03/2027");

    // The spinners: the upper arrow a day earlier, the lower a day later, each step moved.
    form.spin(EventEnd::Start, -1);
    form.dateEntered(EventEnd::End);
    setHeader({{Hdr::eendt, june(4)}});
    form.dateLeft(EventEnd::End);
    form.spin(EventEnd::End, 1);
    EXPECT_EQ(holdings(), laterEnd);
    EXPECT_EQ(dates(), "06/01/2027-06/05/2027 out 06/01/2027-06/05/2027");
    // The combined date and time of the event's end must follow the end date, not just the in
    // date.
    EXPECT_EQ(working().value(Hdr::eventen).dateTime().date(), june(5));
}

// Refusal restores the date found on entry and leaves the out and in dates and the bookings as
// they were. A blank end counts as before the start. Without lines nothing is booked, so a start
// of 6/4 past an end of 6/3 is accepted and the out date follows it.
TEST_F(NaltoFrmTest, AnEndBeforeTheStartIsRefusedOnlyWhenTheOrderHasStockLines) {
    const struct Case {
        const char* name;
        bool lines;
        EventEnd which;
        engine::Date typed;
        std::string dates;
        std::string shown;
    } cases[] = {
        {"start past the end", true, EventEnd::Start, june(4),
         "06/01/2027-06/03/2027 out 06/01/2027-06/03/2027",
         "message \"Resetting Date.\" [Ok] To make event later set ending date later first. -> Ok\n"},
        {"end before the start", true, EventEnd::End, engine::Date::fromYmd(2027, 5, 30),
         "06/01/2027-06/03/2027 out 06/01/2027-06/03/2027",
         "message \"Resetting Date.\" [Ok] To make event sooner set starting date earlier first. -> Ok\n"},
        {"blank end", true, EventEnd::End, engine::Date(),
         "06/01/2027-06/03/2027 out 06/01/2027-06/03/2027",
         "message \"Resetting Date.\" [Ok] To make event sooner set starting date earlier first. -> Ok\n"},
        {"start past the end without lines", false, EventEnd::Start, june(4),
         "06/04/2027-06/03/2027 out 06/04/2027-06/03/2027", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        g->gvNaltoAcct = true;
        setHeader({{Hdr::estdt, june(1)}, {Hdr::eendt, june(3)}});
        if (c.lines) {
            enter(1, "CHAIR", 3);
        }
        // Equality with this holds for two reasons: refused rows move nothing, and the row without
        // lines has nothing to move.
        const std::string held = holdings();
        NaltoFrmController form(*g, naltoServices());
        form.dateEntered(c.which);
        setHeader({{c.which == EventEnd::Start ? Hdr::estdt : Hdr::eendt, c.typed}});
        dialogs.clearTranscript();
        form.dateLeft(c.which);
        EXPECT_EQ(dates(), c.dates);
        EXPECT_EQ(dialogs.transcript(), c.shown);
        EXPECT_EQ(holdings(), held);
    }
}

TEST_F(NaltoFrmTest, DatesNotYetSetMoveNoBookings) {
    // An empty end takes the start and moves nothing, whatever the previous order left.
    enter(1, "CHAIR", 3);
    const std::string held = holdings();
    setHeader({{Hdr::estdt, june(1)}});
    // A leftover end of 6/9 from another order. If it were used as the date to move from, the
    // holdings would change.
    g->gvOrigEstInDt = engine::Value(june(9));
    NaltoFrmController form(*g, naltoServices());
    // Entering alone fills the end with 06/01 and brings the in date from 06/03 to 06/01, while
    // the bookings stay as they were.
    form.dateEntered(EventEnd::End);
    EXPECT_EQ(dates(), "06/01/2027-06/01/2027 out 06/01/2027-06/01/2027");
    EXPECT_EQ(holdings(), held);

    // A previous start not after 1 January 1990 (a copied order) moves nothing either.
    setHeader({{Hdr::estdt, engine::Date::fromYmd(1990, 1, 1)}, {Hdr::eendt, june(3)}});
    form.dateEntered(EventEnd::Start);
    setHeader({{Hdr::estdt, june(2)}});
    form.dateLeft(EventEnd::Start);
    EXPECT_EQ(holdings(), held);
}

// The out and in dates are copied from the event dates on leaving, and the start is joined with
// its time: 6/2 at 10:00 AM becomes 20270602100000, read as year, month, day, hour, minute and
// second.
TEST_F(NaltoFrmTest, LeavingTheWindowBringsTheOutAndInDatesIntoLine) {
    setHeader({{Hdr::estdt, june(2)}, {Hdr::eendt, june(6)}, {Hdr::sttm, "10:00 AM"}});
    NaltoFrmController form(*g, naltoServices());
    g->nochanges = true;
    form.left();
    EXPECT_EQ(dates(), "06/02/2027-06/06/2027 out 06/02/2027-06/06/2027");
    EXPECT_EQ(field(Hdr::eventst), "20270602100000");
    EXPECT_FALSE(g->nochanges);
    // While a dialog of the window is open, leaving changes nothing.
    setHeader({{Hdr::estdt, june(3)}});
    // With the flag up the out date must remain 06/02 although the event now starts on 06/03.
    g->gvDoingSubform = true;
    form.left();
    EXPECT_EQ(field(Hdr::toshipdt), "06/02/2027");
}

// The time on entry is remembered and compared on leaving. An unchanged 9:00 AM leaves the line at
// hour 0, which shows that the lines are not rewritten. A leading T is stripped before the time is
// stored, so "T2:00 PM" becomes 2:00 PM and hour 14 on the line.
TEST_F(NaltoFrmTest, OnlyAChangedTimeRetimesTheLinesAndNeitherTimeKeepsTheListKey) {
    setHeader({{Hdr::estdt, june(1)}, {Hdr::eendt, june(3)}, {Hdr::sttm, "9:00 AM"}});
    setLineFields(2, {{Line::outdt, engine::DateTime(june(1), 0)}});
    NaltoFrmController form(*g, naltoServices());
    auto lineOut = [&] { return platform::formatDate(line(2).value(Line::outdt).dateTime().date()) +
                                " " + std::to_string(line(2).value(Line::outdt).dateTime().hour()); };

    form.timeEntered(EventEnd::Start);
    form.timeLeft(EventEnd::Start);
    EXPECT_EQ(lineOut(), "06/01/2027 0");

    // Entered again so that the comparison starts from the present 9:00 AM.
    form.timeEntered(EventEnd::Start);
    setHeader({{Hdr::sttm, "T2:00 PM"}});
    form.timeLeft(EventEnd::Start);
    EXPECT_EQ(field(Hdr::sttm), "2:00 PM");
    EXPECT_EQ(lineOut(), "06/01/2027 14");

    form.timeEntered(EventEnd::End);
    setHeader({{Hdr::entm, "T5:00 PM"}});
    form.timeLeft(EventEnd::End);
    EXPECT_EQ(field(Hdr::entm), "5:00 PM");
    // The end time goes to the line's in time, as the start time went to its out time: 5:00 PM is
    // hour 17.
    EXPECT_EQ(line(2).value(Line::indt).dateTime().hour(), 17);
}

// The credit hold is recognised by its reason text, not by its position, and a lower case "y" is
// enough to lock the account. Of boxes 1, 2, 3 and 5 just the second survives, giving "-T----".
// Box 5 is cleared although this test gives it no reason.
TEST_F(NaltoFrmTest, ClearAllKeepsALockedCustomersCreditHoldAndClearsTheOthers) {
    customer({{Cust::acctnum, "000123"}, {Cust::lockedacct, "y"}});
    setHeader({{Hdr::whyhold(1), "OTHER"}, {Hdr::whyhold(2), "CREDIT CHECK NEEDED"},
               {Hdr::whyhold(3), "DEPOSIT"}, {Hdr::orderhold(1), true}, {Hdr::orderhold(2), true},
               {Hdr::orderhold(3), true}, {Hdr::orderhold(5), true}});
    NaltoFrmController form(*g, naltoServices());
    form.clearAll();
    std::string boxes;
    for (int n = 1; n <= 6; ++n) {
        boxes += working().logical(Hdr::orderhold(n)) ? "T" : "-";
    }
    EXPECT_EQ(boxes, "-T----");
    EXPECT_EQ(dialogs.transcript(), "note Credit not able to be cleared.  Account has a credit "
                                    "lock. (2000 ms) -> no key\n");
    EXPECT_EQ(logText(), "FinFrm open\n");
    // Clearing a hold also stamps its time, checked here on the third box.
    EXPECT_FALSE(working().value(Hdr::ordholdtm(3)).dateTime().date().isEmpty());
}

// Two pieces at 10.00 for one time unit extend to 20.00, and ten percent off gives 18.00. Shown as
// a total, the line still records 10.00 as its discount but keeps the full 20.00. Answering No
// leaves the lines alone, though the order keeps its new percentage.
TEST_F(NaltoFrmTest, ADiscountChangeRepricesEveryPricedSlotOnceConfirmed) {
    auto priced = [&](int n, double price2) {
        setLineFields(n, {{Line::partnumbr, "CHAIR"}, {Line::salescat, "RENT"}, {Line::price1, 10.0},
                          {Line::price2, price2}, {Line::shipqnty, 2.0}, {Line::timeqty, 1.0},
                          {Line::priceext, 20.0}});
    };
    const struct Case {
        const char* name;
        Answer answer;
        bool total;
        std::string lines;
    } cases[] = {
        {"yes", Answer::Yes, false, "1 10.00 18.00|2 0.00 20.00|500 10.00 18.00|order 10.00"},
        {"yes, shown as a total", Answer::Yes, true, "1 10.00 20.00|2 0.00 20.00|500 10.00 20.00|order 10.00"},
        {"no", Answer::No, false, "1 0.00 20.00|2 0.00 20.00|500 0.00 20.00|order 10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        g->gvNaltoAcct = true;
        priced(1, 10.0);
        priced(2, 0.0); // no list price: left alone
        // A slot far from the first two, with a gap between, so re-pricing that stopped at the
        // first unused slot would miss it.
        priced(500, 10.0);
        setHeader({{Hdr::dscnttotal, c.total}});
        NaltoFrmController form(*g, naltoServices());
        // Notes the percentage before the change; the question on leaving depends on the two being
        // different.
        form.discountEntered();
        setHeader({{Hdr::prcntdscnt, 10.0}});
        dialogs.answer(c.answer);
        form.discountLeft();
        std::string shown;
        for (int n : {1, 2, 500}) {
            char row[64];
            std::snprintf(row, sizeof row, "%d %.2f %.2f|", n, line(n).number(Line::discount),
                          line(n).number(Line::priceext));
            shown += row;
        }
        EXPECT_EQ(shown + "order " + field(Hdr::prcntdscnt), c.lines);
        EXPECT_EQ(dialogs.transcript(),
                  std::string("message \"You have changed the discount %.\" [YesNo] Do you want all "
                              "the item discounts changed. -> ") +
                      (c.answer == Answer::Yes ? "Yes" : "No") + "\n");
    }
}

// Leaving an empty pay by brings CASH and no terms. Leaving it as TERMS takes NET10 from the
// customer, while leaving an emptied terms code brings the general default NET30 instead.
TEST_F(NaltoFrmTest, PayByAndTermsTakeTheirDefaultsAndFollowEachOther) {
    customer({{Cust::acctnum, "000123"}, {Cust::termscd, "NET10"}, {Cust::terms, "Net 10"}});
    NaltoFrmController form(*g, naltoServices());
    form.payByLeft();
    EXPECT_EQ(field(Hdr::typepaycd) + "/" + field(Hdr::typepay) + "/" + field(Hdr::termscd), "CASH/Cash/");
    EXPECT_EQ(dialogs.transcript(), "note PAY BY being set to default.  You can change default using "
                                    "File Maintenance|Edit List of Valid Data. (2000 ms, until key) -> no key\n");

    pickAnswers = {"TERMS,On account"};
    form.pick(NaltoPick::PayBy);
    form.payByLeft();
    EXPECT_EQ(field(Hdr::typepaycd) + "/" + field(Hdr::termscd) + "/" + field(Hdr::terms), "TERMS/NET10/Net 10");
    setHeader({{Hdr::termscd, ""}, {Hdr::terms, ""}});
    dialogs.clearTranscript();
    form.termsLeft();
    EXPECT_EQ(field(Hdr::termscd), "NET30");
    EXPECT_EQ(dialogs.transcript(), "note Terms being set to default.  You can change default using "
                                    "File Maintenance|Edit List of Valid Data. (2000 ms, until key) -> no key\n");
}

// The fields treat a missing comma differently: an event type repeats its code as the description,
// a pay by leaves the description empty, and a source has one field, named twice in its row. A tax
// category keeps its leading blank.
TEST_F(NaltoFrmTest, PickListsSplitTheirAnswerByField) {
    NaltoFrmController form(*g, naltoServices());
    const struct Case {
        NaltoPick field;
        const char* answer;
        std::string_view first;
        std::string_view second;
        std::string shown;
    } cases[] = {
        {NaltoPick::EventType, "WED,Wedding", Hdr::eventtype, Hdr::eventdesc, "WED|Wedding"},
        {NaltoPick::EventType, " BDAY ", Hdr::eventtype, Hdr::eventdesc, "BDAY|BDAY"},
        {NaltoPick::Source, " RADIO ", Hdr::source, Hdr::source, "RADIO|RADIO"},
        {NaltoPick::PayBy, "CASH", Hdr::typepaycd, Hdr::typepay, "CASH|"},
        {NaltoPick::TaxCat, " TX1,8.25", Hdr::taxcat, Hdr::taxrate, "[ TX1] 8.25"},
        {NaltoPick::TaxCat, "", Hdr::taxcat, Hdr::taxrate, "[ TX1] 8.25"}, // abandoned
    };
    // No fresh() between rows, on purpose of the last one: it abandons the list and must find the
    // tax category and rate stored by the row before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        pickAnswers = {c.answer};
        g->nochanges = true;
        form.pick(c.field);
        EXPECT_FALSE(g->nochanges);
        // The tax category is trimmed on the right alone, so that its leading blank shows between
        // the brackets.
        const std::string shown =
            c.field == NaltoPick::TaxCat
                ? "[" + std::string(engine::trimRight(working().text(Hdr::taxcat))) + "] " + field(Hdr::taxrate)
                : field(c.first) + "|" + field(c.second);
        EXPECT_EQ(shown, c.shown);
    }
    EXPECT_NE(logText().find("pick WED,Wedding|BDAY"), std::string::npos);
    EXPECT_NE(logText().find("pick RADIO"), std::string::npos);
}

// Blank place fields are filled and filled ones kept: the area stays Hilltop although the
// customer's city is Springfield. The extension is not part of this refresh, so it is still empty
// in the first comparison.
TEST_F(NaltoFrmTest, ThePlaceComesFromTheCustomerWhereBlank) {
    customer({{Cust::acctnum, "000123"}, {Cust::addr1, "1 Main St"}, {Cust::city, "Springfield"},
              {Cust::mappage, "12A"}, {Cust::phone, "555-123-4567"}, {Cust::ext, "22"}});
    setHeader({{Hdr::area, "Hilltop"}});
    NaltoFrmController form(*g, naltoServices());
    // Queued first, because refreshPlace() asks before it replaces anything.
    dialogs.answer(Answer::Yes);
    form.refreshPlace();
    EXPECT_EQ(field(Hdr::shipaddr1) + "|" + field(Hdr::area) + "|" + field(Hdr::mappage) + "|" +
                  field(Hdr::shipphone) + "|" + field(Hdr::shipext),
              "1 Main St|Hilltop|12A|555-123-4567|");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Note.\" [YesNo] About to replace Location, Area, Map Page and Phone #  / on "
              "this form if they are blank with  / customer billing data. / Continue? -> Yes\n");

    // Entering the window also copies the extension, and a new order takes the customer's number.
    setHeader({{Hdr::shipphone, ""}});
    EXPECT_TRUE(form.activated());
    EXPECT_EQ(field(Hdr::shipext) + "|" + field(Hdr::custnumbr) + "|" + field(Hdr::shipviacd), "22|000123|TRUCK");

    setHeader({{Hdr::area, "Lakeside"}});
    // Leaving the area copies it into the city, and leaving a filled confirmer sets the confirmed
    // flag.
    form.areaLeft();
    EXPECT_EQ(field(Hdr::shipcity), "Lakeside");
    setHeader({{Hdr::confirmer, "Pat"}});
    form.confirmerLeft();
    EXPECT_EQ(field(Hdr::confirmed), "T");
}

} // namespace
} // namespace zentu::entry::test
