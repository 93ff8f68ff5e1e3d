// The order header window's controller: activation and Refresh, the pick-list codes, the
// pay-by and terms rules, the caterer and the internal transfer.
#include "header_fixture.h"

#include "data/availability.h"
#include "data/card_fields.h"
#include "data/customers.h"

namespace zentu::entry::test {
namespace {

namespace Cust = data::AcctInfo;
using platform::Answer;

// Adds a one-line summary of the header and a blank order to the shared fixture. The tests call a
// KytOrdFmController directly and then read the working header, the dialog transcript and the
// window log, so an expectation pins both the stored values and the exact wording shown.
class KytOrdFmTest : public HeaderFixture {
public:
    // "out in | cust | pay | terms | ship | disc cat waiver" of the working header.
    std::string dates() {
        // Empty fields keep their separators: a missing customer reads "|  |", and an empty
        // category leaves two blanks, as in "0.00  10.00". Expected strings have to match those
        // blanks exactly.
        return field(Hdr::toshipdt) + " " + field(Hdr::instoredt) + " | " + field(Hdr::custnumbr) +
               " | " + field(Hdr::typepaycd) + "/" + field(Hdr::typepay) + " | " +
               field(Hdr::termscd) + "/" + field(Hdr::terms) + " | " + field(Hdr::shipviacd) + "/" +
               field(Hdr::shipvia) + " | " + field(Hdr::prcntdscnt) + " " + field(Hdr::acctcat) +
               " " + field(Hdr::waiveprcnt);
    }

    // Blank dates let activation propose its own. The waiver of 10.00 is there to be seen
    // changing: a customer with nowaiver brings it to 0.00 on a new order, while a copied order
    // keeps it.
    void newOrder() {
        setHeader({{Hdr::toshipdt, engine::Date()}, {Hdr::instoredt, engine::Date()},
                   {Hdr::waiveprcnt, 10.0}});
    }
};

// A new order takes the workstation date as its out date and the next Monday after it as its in
// date: Monday 05/24 gives 05/31, seven days on, and Sunday 05/23 gives 05/24. A copied order
// keeps its 1990 dates. Whether the dates dialog opens depends on the layout and the express flag,
// and the rows pin that it opens no more than once.
TEST_F(KytOrdFmTest, ActivationGivesNewAndCopiedOrdersTheirDatesAndDefaults) {
    const struct Case {
        const char* name;
        engine::Date wsDate;
        // When false, no customer supplies a pay by, so CASH and its note are expected. When true,
        // the customer's own pay by is taken and no note appears.
        bool termsCustomer;
        bool copied;
        bool express;
        double layout;
        // Holds dates(), then the dialog lines, then the window log. A note therefore stands
        // before "DtChange open" whichever of the two came first in time.
        std::string expected;
    } cases[] = {
        {"a Monday, no customer", may(24), false, false, false, 1,
         "05/24/2027 05/31/2027 |  | CASH/Cash | / | TRUCK/Our truck | 0.00  10.00\n"
         "note PAY BY being set to default.  You can change default using File "
         "Maintenance|Edit List of Valid Data. (2000 ms) -> no key\nDtChange open\n"},
        {"a Sunday goes back the next day", may(23), false, false, false, 1,
         "05/23/2027 05/24/2027 |  | CASH/Cash | / | TRUCK/Our truck | 0.00  10.00\n"
         "note PAY BY being set to default.  You can change default using File "
         "Maintenance|Edit List of Valid Data. (2000 ms) -> no key\nDtChange open\n"},
        {"a TERMS customer", may(24), true, false, false, 1,
         "05/24/2027 05/31/2027 | 000123 | TERMS/ON ACCOUNT | NET10/Net 10 days | TRUCK/Our "
         "truck | 5.00 RETAIL 0.00\nDtChange open\n"},
        {"layout 2 opens no dates dialog", may(24), true, false, false, 2,
         "05/24/2027 05/31/2027 | 000123 | TERMS/ON ACCOUNT | NET10/Net 10 days | TRUCK/Our "
         "truck | 5.00 RETAIL 0.00\n"},
        {"a copied order asks for its dates", may(24), true, true, false, 1,
         "01/01/1990 01/01/1990 | 000123 | TERMS/ON ACCOUNT | NET10/Net 10 days | TRUCK/Our "
         "truck | 0.00  10.00\n"
         "message \"Action needed.\" [Ok] In and Out Dates of copied order need to be set. -> Ok\n"},
        {"an express copy opens the dialog from Refresh, not again at activation", may(24), true,
         true, true,
         1,
         "01/01/1990 01/01/1990 | 000123 | TERMS/ON ACCOUNT | NET10/Net 10 days | TRUCK/Our "
         "truck | 0.00  10.00\nDtChange open\n"},
        {"an express copy in layout 2: only Refresh opens it", may(24), true, true, true, 2,
         "01/01/1990 01/01/1990 | 000123 | TERMS/ON ACCOUNT | NET10/Net 10 days | TRUCK/Our "
         "truck | 0.00  10.00\nDtChange open\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        newOrder();
        g->gvWsDate = c.wsDate;
        control({{data::CoCtrl::layout, c.layout}});
        auto& ws = table("ws");
        ws.replace(data::WS::xprescopy, c.express);
        ws.update();
        if (c.copied) {
            // 1 January 1990 in both dates marks a copied order. The customer's number, pay by and
            // terms still reach it, but its discount stays 0.00, its category empty and its waiver
            // 10.00, where a new order gets 5.00, RETAIL and 0.00 from the same customer.
            const engine::Date mark = engine::Date::fromYmd(1990, 1, 1);
            setHeader({{Hdr::toshipdt, mark}, {Hdr::instoredt, mark}});
        }
        // The pay by is given in lower case and expected back in capitals, as TERMS/ON ACCOUNT,
        // whereas the terms text "Net 10 days" keeps its case.
        if (c.termsCustomer) {
            customer({{Cust::acctnum, "000123"}, {Cust::pctdiscnt, 5.0}, {Cust::acctcat, "RETAIL"},
                      {Cust::nowaiver, true}, {Cust::typepaycd, "terms"},
                      {Cust::typepay, "on account"}, {Cust::termscd, "NET10"},
                      {Cust::terms, "Net 10 days"}});
        } else {
            // Gives the customer table a definite position. The expected header has an empty
            // customer number, so activation must take nothing from here.
            table("acctinfo").go(1);
        }
        // Cleared after the setup, so that the comparison holds just what activation says.
        dialogs.clearTranscript();
        KytOrdFmController header(*g, headerServices());
        // Refresh is not called separately: the dialog an express copy opens through it has to
        // come out of this one call.
        header.activated();
        std::string shown;
        for (const std::string& line : dialogs.lines()) {
            shown += line + "\n";
        }
        EXPECT_EQ(dates() + "\n" + shown + logText(), c.expected);
    }
}

// Refresh answers in two ways: colours and visibility come back in the HeaderView, while the clear
// date is written into the working header. CANCELLED matches with or without its exclamation mark,
// and a blank status shares 128,255,255 with PLACED.
TEST_F(KytOrdFmTest, RefreshColoursTheStatusAndTransferAndFillsTheClearedDate) {
    const struct Case {
        const char* name;
        const char* status;
        bool transfer;
        // Goes into the third hold box. While that box is on, the clear date stays empty; the rows
        // without it expect 05/24/2027.
        bool held;
        bool multiSite;
        double layout;
        std::string expected; // background, order number, dates shown, transfer shown, cleardt
    } cases[] = {
        {"cancelled", "CANCELLED", false, false, false, 1, "255,128,192 236,233,216 dates - 05/24/2027"},
        {"cancelled!", "CANCELLED!", false, false, false, 1, "255,128,192 236,233,216 dates - 05/24/2027"},
        {"quote", "QUOTE", false, false, false, 1, "255,128,64 236,233,216 dates - 05/24/2027"},
        {"placed", "PLACED", false, false, false, 1, "128,255,255 236,233,216 dates - 05/24/2027"},
        {"blank", "", false, false, false, 1, "128,255,255 236,233,216 dates - 05/24/2027"},
        {"a transfer in multi-site operation", "PLACED", true, false, true, 1,
         "128,255,255 255,255,0 dates transfer 05/24/2027"},
        {"a held order stays uncleared", "PLACED", false, true, false, 1,
         "128,255,255 236,233,216 dates - "},
        {"layout 2 hides the dates", "PLACED", false, false, false, 2,
         "128,255,255 236,233,216 - - 05/24/2027"},
    };
    auto rgb = [](Rgb c) {
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        g->gvMultiSite = c.multiSite;
        control({{data::CoCtrl::layout, c.layout}});
        setHeader({{Hdr::status, c.status}, {Hdr::transfer, c.transfer}, {Hdr::orderhold(3), c.held}});
        KytOrdFmController header(*g, headerServices());
        const HeaderView view = header.refresh();
        // The clear date comes last, so the held order's expected text ends in a blank. That
        // trailing blank is part of the comparison.
        EXPECT_EQ(rgb(view.background) + " " + rgb(view.orderNumberBackground) + " " +
                      (view.datesShown ? "dates" : "-") + " " +
                      (view.transferShown ? "transfer" : "-") + " " + field(Hdr::cleardt),
                  c.expected);
    }
}

// Both halves are trimmed after the split, so "UPS , United Parcel " stores UPS and United Parcel.
// An answer without a comma goes whole into the code and empties the second field; for a tax
// category that field is a number, so EXEMPT leaves a rate of 0.00.
TEST_F(KytOrdFmTest, APickListAnswerIsSplitAtItsFirstComma) {
    const struct Case {
        const char* name;
        PickField field;
        std::string answer;
        std::string expected; // the list shown, then code/second field
    } cases[] = {
        {"ship via, trimmed", PickField::ShipVia, "UPS , United Parcel ",
         "pick TRUCK,Our truck|UPS , United Parcel\nUPS/United Parcel"},
        {"terms", PickField::Terms, "NET30,Net 30 days", "pick NET30,Net 30 days\nNET30/Net 30 days"},
        {"pay by without a comma", PickField::PayBy, "CHECK",
         "pick CASH,Cash|CREDITCARD,Card|TERMS,On account\nCHECK/"},
        {"tax category and its rate", PickField::TaxCat, "TX1,8.25", "pick TX1,8.25|EXEMPT\nTX1/8.25"},
        {"tax category without a rate", PickField::TaxCat, "EXEMPT", "pick TX1,8.25|EXEMPT\nEXEMPT/0.00"},
        {"abandoned changes nothing", PickField::ShipVia, "",
         "pick TRUCK,Our truck|UPS , United Parcel\nOLD/Old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The old pair is what the abandoned row must find untouched. For the ship via row that is
        // answered, it also shows that both fields are overwritten.
        setHeader({{Hdr::shipviacd, "OLD"}, {Hdr::shipvia, "Old"}});
        pickAnswers = {c.answer};
        KytOrdFmController header(*g, headerServices());
        // Raised beforehand so that the check below can see pick() lower it. It is lowered for an
        // abandoned list too, although no field changes then.
        g->nochanges = true;
        header.pick(c.field);
        // Finds the two header fields the picked value lands in. The return type has to be spelled
        // out, as a lambda cannot deduce one from a braced pair. The last two cases break to the
        // final return, so each path yields a pair.
        const auto [code, second] = [&]() -> std::pair<std::string_view, std::string_view> {
            switch (c.field) {
            case PickField::ShipVia: return {Hdr::shipviacd, Hdr::shipvia};
            case PickField::Terms: return {Hdr::termscd, Hdr::terms};
            case PickField::PayBy: return {Hdr::typepaycd, Hdr::typepay};
            case PickField::TaxCat:
            case PickField::TimeUnit: break;
            }
            return {Hdr::taxcat, Hdr::taxrate};
        }();
        EXPECT_EQ(logText() + field(code) + "/" + field(second), c.expected);
        EXPECT_FALSE(g->nochanges);
        // The flag for an open dialog must be down again after pick(), or the window would go on
        // behaving as if its list were still showing.
        EXPECT_FALSE(g->gvDoingSubform);
    }
}

// The billing time's unit is picked from the time-unit codes; the lines keep theirs.
TEST_F(KytOrdFmTest, TheUnitIsPickedFromTheTimeUnitCodes) {
    // This pick has one target field, so nothing is split. With no records in the code table the
    // list offers the single entry NONE, which is stored like any other answer.
    const struct Case {
        const char* name;
        std::vector<const char*> codes;
        std::string answer;
        std::string expected; // the list shown, then the order's unit
    } cases[] = {
        {"a code chosen", {"DAY", "WEEKEND"}, "WEEKEND", "pick DAY|WEEKEND\nWEEKEND"},
        {"abandoned changes nothing", {"DAY", "WEEKEND"}, "", "pick DAY|WEEKEND\nWEEK"},
        {"no codes kept", {}, "NONE", "pick NONE\nNONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The code table is created anew for each row, after fresh() and before the controller
        // picks from it. A row without codes leaves it existing but empty, which is the case that
        // yields NONE.
        temp->createTable({"timeunit",
                           {engine::charField("lucode", 10), engine::charField("ludata", 30)},
                           {}});
        auto& units = g->workAreas().use(temp, "timeunit");
        for (const char* code : c.codes) {
            units.append({{"lucode", code}});
        }
        // WEEK is not among the codes offered, so finding it afterwards proves that the abandoned
        // list left the order's unit alone.
        setHeader({{Hdr::timeunit, "WEEK"}});
        // The line starts with DAY while the order ends with WEEKEND, WEEK or NONE, so a unit
        // spread from the order to its lines would show.
        setLineFields(1, {{data::OrdItem::partnumbr, "CHAIR"}, {data::OrdItem::timeunit, "DAY"}});
        pickAnswers = {c.answer};
        KytOrdFmController header(*g, headerServices());
        g->nochanges = true;
        header.pick(PickField::TimeUnit);
        EXPECT_EQ(logText() + field(Hdr::timeunit), c.expected);
        EXPECT_EQ(engine::trim(line(1).text(data::OrdItem::timeunit)), "DAY");
        EXPECT_FALSE(g->nochanges);
    }
}

// Two conditions must both hold for the copy: the pay by changes to CREDITCARD from something
// else, and the order has no name on its card. The second row breaks the latter, the third the
// former, and both leave brand and number empty.
TEST_F(KytOrdFmTest, ACreditCardPayByCopiesTheCustomersCardOnlyIntoAnOrderWithoutOne) {
    const struct Case {
        const char* name;
        const char* payBefore;
        const char* orderName;
        bool copied;
    } cases[] = {
        {"no card on the order", "CASH", "", true},
        {"the order has a name on its card", "CASH", "J SMITH", false},
        {"already paid by card", "CREDITCARD", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The stored card values are copied as they stand: "sealed-number" must reach the order
        // unchanged, with no unsealing or sealing again on the way.
        customer({{Cust::acctnum, "000123"}, {Cust::ccbrand, "VISA"}, {Cust::ccnum, "sealed-number"},
                  {Cust::ccname, "sealed-name"}, {Cust::ccexpires, "sealed-expiry"}});
        setHeader({{Hdr::typepaycd, c.payBefore}, {Hdr::ccname, c.orderName}});
        pickAnswers = {"CREDITCARD,Card"};
        KytOrdFmController header(*g, headerServices());
        header.pick(PickField::PayBy);
        // With nothing copied the brand and number are empty, which leaves the two blanks after
        // CREDITCARD.
        EXPECT_EQ(field(Hdr::typepaycd) + " " + field(Hdr::ccbrand) + " " + field(Hdr::ccnum),
                  c.copied ? "CREDITCARD VISA sealed-number" : "CREDITCARD  ");
    }
}

// One order goes through three states: the customer's NET10 arrives at activation, picking CASH
// and leaving the pay by empties the terms, and a return to TERMS brings the default. The steps
// build on each other, so their order matters.
TEST_F(KytOrdFmTest, TermsFollowATermsPayByAndGoWhenCashIsPicked) {
    setHeader({{Hdr::toshipdt, engine::Date()}});
    customer({{Cust::acctnum, "000123"}, {Cust::typepaycd, "TERMS"}, {Cust::typepay, "On account"},
              {Cust::termscd, "NET10"}, {Cust::terms, "Net 10 days"}});
    KytOrdFmController header(*g, headerServices());
    header.activated();
    EXPECT_EQ(field(Hdr::typepaycd) + " " + field(Hdr::termscd) + "/" + field(Hdr::terms),
              "TERMS NET10/Net 10 days");

    pickAnswers = {"CASH,Cash"};
    // Picking and leaving are called one after the other, as at the window. The terms are compared
    // after both, since a pay by without TERMS must not keep a terms code.
    header.pick(PickField::PayBy);
    header.payByLeft();
    EXPECT_EQ(field(Hdr::typepaycd) + " [" + field(Hdr::termscd) + "/" + field(Hdr::terms) + "]",
              "CASH [/]");

    // Back to TERMS with the terms emptied: leaving the terms code brings the default.
    setHeader({{Hdr::typepaycd, "TERMS"}});
    dialogs.clearTranscript();
    // The default is NET30, not the customer's NET10: leaving an empty terms code does not go back
    // to the customer record that activation used.
    header.termsLeft();
    EXPECT_EQ(field(Hdr::termscd) + "/" + field(Hdr::terms), "NET30/Net 30 days");
    EXPECT_EQ(dialogs.transcript(),
              "note Terms being set to default.  You can change default using File "
              "Maintenance|Edit List of Valid Data. (2000 ms) -> no key\n");
}

// The lookup borrows the customer table that the order itself stands on, so its record and index
// order must be the same afterwards. Four calls to showCaterer cover no caterer, a found one, a
// removed one and an unknown number; the three failures give the same warning.
TEST_F(KytOrdFmTest, TheCatererIsLookedUpShownAndRemovedWithAcctinfoPutBack) {
    customer({{Cust::acctnum, "234567"}, {Cust::company, "CATER CO"}, {Cust::caterer, true},
              {Cust::caterprcnt, 12.5}, {Cust::comonlystk, true}});
    customer({{Cust::acctnum, "000123"}, {Cust::company, "ACME"}});
    auto& customers = table("acctinfo");
    customers.setOrder("cbacctnum");
    customers.seek(engine::Value("000123"));
    // Reports the table's position as number and index order, such as "000123@cbacctnum".
    // Comparing both catches a restored record under a wrong order.
    auto where = [&] {
        return std::string(engine::trim(customers.text(Cust::acctnum))) + "@" +
               engine::lower(customers.order());
    };
    // Plays the user's choice. The window is expected to open under the cateraccno order, and it
    // hands its selection back as a record number in selectedrn, while moving the table away from
    // the order's customer.
    windows.setOpener("CaterPk", [&] {
        log.push_back("CaterPk open, order " + engine::lower(customers.order()));
        customers.seek(engine::Value("234567"));
        g->selectedrn = customers.recno();
    });
    // Notes where the table stands while the account window is open: on the caterer 234567, back
    // under cbacctnum.
    windows.setOpener("AcctVu", [&] { log.push_back("AcctVu open on " + where()); });
    KytOrdFmController header(*g, headerServices());

    header.showCaterer();
    header.lookupCaterer();
    EXPECT_EQ(where(), "000123@cbacctnum");
    EXPECT_EQ(field(Hdr::cateraccno) + " " + field(Hdr::caterco) + " " + field(Hdr::caterprcnt) +
                  " " + field(Hdr::comonlystk),
              "234567 CATER CO 12.50 T");
    header.showCaterer();
    EXPECT_EQ(where(), "000123@cbacctnum");

    g->nochanges = true;
    header.removeCaterer();
    EXPECT_FALSE(g->nochanges);
    // Reads the raw text instead of field(), to show that the removed number is held as blanks.
    // The percentage and the flag copied with it are reset as well.
    EXPECT_EQ("[" + working().text(Hdr::cateraccno).substr(0, 2) + "] " + field(Hdr::caterprcnt) +
                  " " + field(Hdr::comonlystk),
              "[  ] 0.00 F");
    header.showCaterer();

    // A caterer gone from the customer file.
    setHeader({{Hdr::cateraccno, "999999"}});
    header.showCaterer();
    // One AcctVu entry for four calls: the failing ones must stop before the account window opens.
    EXPECT_EQ(logText(), "CaterPk open, order cateraccno\nAcctVu open on 234567@cbacctnum\n");
    EXPECT_EQ(dialogs.transcript(), "message \"Warning\" [Ok] No caterer to show. -> Ok\n"
                                    "message \"Warning\" [Ok] No caterer to show. -> Ok\n"
                                    "message \"Warning\" [Ok] No caterer to show. -> Ok\n");
}

// The checks run in sequence: a customer number, a site file, a record other than the first naming
// that customer, then the confirmation. A failure at any of the first three puts the box back off
// after a message. The number 123 matches 000123, so leading zeros do not matter.
TEST_F(KytOrdFmTest, InternalTransferNeedsACustomerThatStandsForAnotherLocation) {
    const struct Case {
        const char* name;
        const char* custnumbr;
        int siteRecords; // -1: no SiteInfo file; record 1 always names the customer
        // Without a value no question is expected, because an earlier check has already refused
        // the change.
        std::optional<Answer> answer;
        bool before;
        std::string expected;
    } cases[] = {
        {"no customer", "", 2, std::nullopt, false,
         "off message \"User input needed.\" [Ok] Customer assigned as one of your other locations needs to be "
         "specified. -> Ok\n"},
        {"no site file", "000123", -1, std::nullopt, false,
         "off message \"Customer suppport is needed.\" [Ok] Your other locations are not defined in a SiteInfo "
         "file. -> Ok\n"},
        {"the customer stands only in record 1", "000123", 1, std::nullopt, false,
         "off message \"Customer suppport is needed.\" [Ok] SiteInfo file does not contain the current customer "
         "as one of your other locations. -> Ok\n"},
        {"confirmed", "123", 2, Answer::Yes, false,
         "on message \"Critical change requested.\" [YesNo] Please confirm that you want to change the internal "
         "transfer status of this order. / This change effects what is entered after the change. / "
         "It does not redo or undo reservations for items already entered. / When Resetting "
         "Multi-Site Availability all items will be effected by this new setting. / Do you want "
         "to make this change? -> Yes\n"},
        {"No puts the box back on", "123", 2, Answer::No, true, "on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.siteRecords >= 0) {
            company->createTable(data::SiteInfo::definition());
            engine::OpenTable sites(company, data::SiteInfo::kTable);
            for (int n = 1; n <= c.siteRecords; ++n) {
                sites.append({{std::string(data::SiteInfo::ourn4them), "000123"}});
            }
            // With two records the first is renamed to 000001, so the customer is found in record
            // 2 alone and counts as another location. With one record the match stays in record 1
            // and is refused.
            if (c.siteRecords == 2) {
                sites.go(1);
                sites.replace(data::SiteInfo::ourn4them, "000001");
                sites.update();
            }
        }
        // The box has just been clicked to the other value.
        setHeader({{Hdr::custnumbr, c.custnumbr}, {Hdr::transfer, !c.before}});
        // The answer is queued before transferChanged(), which asks its question during the call.
        if (c.answer) {
            dialogs.answer(*c.answer);
        }
        KytOrdFmController header(*g, headerServices());
        header.transferChanged();
        std::string text = dialogs.transcript();
        // The question's wording is compared in the confirmed row. Here just the restored box
        // counts, so the text is dropped.
        if (c.answer == Answer::No) {
            text.clear();
        }
        EXPECT_EQ(std::string(working().logical(Hdr::transfer) ? "on" : "off") +
                      (text.empty() ? "" : " " + text),
                  c.expected);
    }
}

// An out date of 06/01/2027 less seven days gives the 05/25/2027 expected on entry.
TEST_F(KytOrdFmTest, TheFollowUpDateStartsAWeekBeforeTheOutDateAndTakesTheCalendarsDay) {
    KytOrdFmController header(*g, headerServices());
    header.followUpEntered();
    EXPECT_EQ(field(Hdr::followupdt), "05/25/2027");
    // Two calendar answers are used up in order. The empty one stands for a calendar closed
    // without a day and must leave 05/25 in place; the second sets 06/20.
    calendarAnswers = {engine::Date(), june(20)};
    header.followUpCalendar();
    EXPECT_EQ(field(Hdr::followupdt), "05/25/2027");
    header.followUpCalendar();
    EXPECT_EQ(field(Hdr::followupdt), "06/20/2027");
}

// Three views of one value: the masked text drops the blanks and shows twelve stars before 1234,
// cardValue() returns the number as typed, blanks included, and the header field holds sealed text
// in which 1234 cannot be found.
TEST_F(KytOrdFmTest, TheCardNumberShowsOnlyItsLastFourDigitsAndIsKeptSealed) {
    KytOrdFmController header(*g, headerServices());
    header.cardValueAccepted(Hdr::ccnum, "4111 1111 1111 1234");
    EXPECT_EQ(header.cardNumberShown(), "************1234");
    EXPECT_EQ(header.cardValue(Hdr::ccnum), "4111 1111 1111 1234");
    EXPECT_EQ(working().text(Hdr::ccnum).find("1234"), std::string::npos);
    EXPECT_TRUE(data::isSealed(working().text(Hdr::ccnum)));
}

} // namespace
} // namespace zentu::entry::test
