// Placing the working order: what stops a save (and that a stopped save writes nothing), a first
// save and a second one, the lines as saved, the change log, the customer kept on Cancel, and a
// save whose write fails.
#include "orders/ord_place.h"

#include "line_booking_fixture.h"
#include "other_workstation.h"

#include "data/availability.h"
#include "data/card_fields.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/text.h"
#include "orders/itm_chng.h"
#include "orders/line_restore.h"
#include "orders/ordrload.h"
#include "orders/working_order.h"
#include "platform/dates.h"
#include "shell/procedure_registry.h"

#include "../support/raw_columns.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Buffering;
using engine::UseMode;
using engine::Value;
using platform::Answer;

// Fixture for the save tests. SetUp opens the shared order, order line, change log and
// availability tables beside the working order, tests type lines with enter() and change the
// header with setHeader(), and place() runs the save. The result is then read back as short text:
// header() for the working order, savedLines() for the shared lines, written() for what a stopped
// save must leave alone. These helpers use the same work areas as the save and move their record
// pointers, so a test that depends on a position has to seek again.
class Placing : public test::LineBookingFixture {
public:
    using OrderFixture::company;
    using OrderFixture::dialogs; // for the tables of cases
    using OrderFixture::table;

    // The base fixture goes first because company and g, used from here on, come from it.
    void SetUp() override {
        LineBookingFixture::SetUp();
        company->createTable(d::Order::definition());
        company->createTable(d::OrdItem::definition());
        company->createTable(d::ChngLog::definition());
        auto& areas = g->workAreas();
        areas.use(company, d::Order::kTable, UseMode::Shared, Buffering::Row);
        areas.use(company, d::OrdItem::kTable, UseMode::Shared, Buffering::Row);
        areas.use(company, d::ChngLog::kTable, UseMode::Shared, Buffering::Row)
            .setOrder("ordnumdt");
        areas.use(company, d::AvailDtl::kTable, UseMode::Shared, Buffering::Row);
        // Later expectations repeat these values: PAT is the placer in the header, PT the user
        // code stamped on saved lines, and 20 May 2027 the log and clearing date.
        g->gvUser = "PAT";
        g->gvUserCd = "PT";
        g->gvWsDate = engine::Date::fromYmd(2027, 5, 20);
        addOrder("0000041"); // an earlier order: the next number is 42

        // The one customer of these tests. The first save copies the company, zip and memo into
        // the order's billing fields, and the salesman is filled so that only the case that blanks
        // it runs into the missing salesperson check.
        auto& customer = table("acctinfo");
        customer.replace({{d::AcctInfo::acctnum, Value("000101")},
                          {d::AcctInfo::company, Value("Lakeside Hall")},
                          {d::AcctInfo::firstname, Value("Ann")},
                          {d::AcctInfo::zip, Value("55401")},
                          {d::AcctInfo::intmemo, Value("gate code 1234")},
                          {d::AcctInfo::salesman, Value("JD")}});
        customer.update();
        // A pointer to the fixture's own registry, so procedures a test adds after SetUp are still
        // seen by the save.
        placing.working.procedures = &procedures;
        // Saves start with the working lines selected. A finished save leaves tmporder selected
        // instead, which two tests check.
        areas.select("tmpitems");
    }

    // Adds a bare placed order to the shared table. The unlock ends the setup's hold on the new
    // record, so the save under test does not meet it.
    void addOrder(const std::string& number) {
        auto& orders = table("order");
        orders.append({{std::string(d::Order::ordernumbr), Value(number)},
                       {std::string(d::Order::status), Value("PLACED")}});
        orders.unlock();
    }

    // True means the order was saved, false that the save was stopped or failed.
    bool place() { return OrdPlace(*g, placing); }

    // Order 0000042 placed with PLATE x2, and the saved order's work area on its record.
    engine::OpenTable& placedPlates() {
        enter(1, "PLATE", 2);
        EXPECT_TRUE(place());
        auto& saved = table("order");
        // The tag stays set on the shared work area, so callers can seek 0000042 again through the
        // returned reference without choosing it anew.
        saved.setOrder("ordernumbr");
        EXPECT_TRUE(saved.seek(Value("0000042")));
        return saved;
    }

    // Order 0000042 was saved with PLATE x2 and written elsewhere since; the user makes it x5
    // and saves: refused as saved elsewhere, the saved lines stay and the user's copy too.
    void expectResaveRefused(platform::ScriptedDialogs& shown) {
        enter(1, "PLATE", 5);
        g->nochanges = false;
        // The transcript is compared whole below, so whatever the first save showed has to go.
        shown.clearTranscript();

        EXPECT_FALSE(place());

        EXPECT_EQ(shown.transcript(),
                  "message \"Order NOT SAVED!\" [Ok] Order 0000042 was saved at another "
                  "workstation after it was loaded here. / Your changes have NOT been saved.  Get "
                  "the order again to change it. -> Ok\n");
        EXPECT_EQ(savedLines(), "0000042/1 PLATE x2\n");
        // The changes still count as unsaved after a refusal; a true here would let the user leave
        // without a warning that the x5 was never written.
        EXPECT_FALSE(g->nochanges);
        table("tmpitems").go(1);
        EXPECT_EQ(test::whole(table("tmpitems").number(d::OrdItem::orderqnty)), "5");
    }

    // Reads a header field as trimmed text from record 1, the working order's only header row.
    // Logical fields come out as "T" or "F" and an empty field as "".
    std::string header(std::string_view field) {
        auto& order = table("tmporder");
        order.go(1);
        return std::string(engine::trim(order.text(field)));
    }

    // The saved lines of every order, in tag order: order, line, item and quantity; records
    // blank but for their numbers read "(blank)".
    std::string savedLines() {
        auto& saved = table("orditem");
        // Leaves orditem on the ordln tag and past its last record. Tests that seek a line by
        // number and line right after calling this rely on the tag.
        saved.setOrder("ordln");
        std::string out;
        for (saved.goTop(); !saved.eof(); saved.skip()) {
            const std::string number(engine::trim(saved.text(d::OrdItem::ordernumbr)));
            // A record without an order number belongs to no order and is passed over, so it shows
            // only in the record count, not in this text.
            if (number.empty()) {
                continue;
            }
            const std::string item(engine::trim(saved.text(d::OrdItem::partnumbr)));
            // A line with an item reads like "0000042/1 PLATE x2", one without like "0000042/1
            // (blank)", whatever quantity it holds.
            out += number + "/" + std::to_string(saved.integer(d::OrdItem::linenumbr)) + " " +
                   (item.empty() ? "(blank)"
                                 : item + " x" + test::whole(saved.number(d::OrdItem::orderqnty))) +
                   "\n";
        }
        return out;
    }

    // Everything a save writes: the shared tables' records and the location's holdings.
    std::string written() {
        std::string out;
        // Counts take in blank records too, so a claimed but empty order record shows up as one
        // more. The contents are not compared, only how many records there are. "order" comes
        // first, which lets the failed write test cut it off and compare the rest.
        for (auto alias : {"order", "orditem", "chnglog", "acctinfo", "availdtl"}) {
            auto& t = table(alias);
            out += std::string(alias) + " " + std::to_string(t.recordCount()) + "\n";
        }
        auto& customer = table("acctinfo");
        // These two customer fields are ones a save may fill in, from the zip code and from the
        // salesperson prompt, so a stopped save must show them unchanged.
        out += "customer store " + std::string(engine::trim(customer.text(d::AcctInfo::storecd))) +
               " rep " + std::string(engine::trim(customer.text(d::AcctInfo::salesman))) + "\n";
        return out + holdings();
    }

    // Changes the current company control record. The update writes the buffered change out before
    // the save reads its switches.
    void setCompany(test::Fields values) {
        auto& co = table("co_ctrl");
        co.replace(values);
        co.update();
    }

    // The calls a save makes to ask for a delivery fee, a user or a salesperson. A case assigns
    // the one it needs, in place of a screen.
    PlacingServices placing;
    shell::ProcedureRegistry procedures;
};

struct Stop {
    const char* name;
    std::function<void(Placing&)> arrange;
    // Compared with the last transcript line, without its newline. An empty string means the save
    // stopped without showing anything.
    std::string message; // the last thing the user was told
};

// Lets the test framework print the case name on failure instead of the raw bytes of the struct.
void PrintTo(const Stop& c, std::ostream* os) {
    *os << c.name;
}

class PlacingStop : public Placing, public ::testing::WithParamInterface<Stop> {};

// Each case has to stop the save and leave the tables, the holdings, the order number and the
// unsaved changes mark as they were.
TEST_P(PlacingStop, WritesNothing) {
    enter(1, "CHAIR", 4);
    // Set to false first, so the check after the save shows that a stop does not mark the changes
    // as saved.
    g->nochanges = false;
    GetParam().arrange(*this);
    // Taken after the arrangement, because some cases write to the customer record themselves and
    // that must not count as a write of the save.
    const std::string before = written();
    const std::string numberBefore = header(d::Order::ordernumbr);
    dialogs.clearTranscript();

    EXPECT_FALSE(place());

    // The newline in front gives rfind something to find when only one line was shown: "\nA\n"
    // loses its last character and yields "A". With an empty transcript the text becomes "", rfind
    // returns npos, npos + 1 wraps to 0 and the result is "", which is what the silent case
    // expects.
    std::string transcript = "\n" + dialogs.transcript();
    transcript.pop_back();
    EXPECT_EQ(transcript.substr(transcript.rfind('\n') + 1), GetParam().message);
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(g->nochanges);
    // A new order must stay without a number; the case with 0000077 must keep that number although
    // the order file does not have it.
    EXPECT_EQ(header(d::Order::ordernumbr), numberBefore);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    EachCheck, PlacingStop,
    ::testing::Values(
        Stop{"NoOutDate",
             [](Placing& p) {
                 // A default-made date is an empty one, which here stands for an order with no out
                 // date entered.
                 p.setHeader({{d::Order::toshipdt, engine::Date()}});
             },
             "message \"\" [Ok] No OUT DATE yet.  Dates must be specified before order is "
             "saved. -> Ok"},
        Stop{"LinesNotRead", [](Placing& p) { p.globals().orderLinesMissing = true; },
             "message \"Order NOT SAVED!\" [Ok] The lines of this order could not be read. / "
             "Get the order again before saving it. -> Ok"},
        Stop{"InProcessAnsweredNo",
             [](Placing& p) {
                 // An order already being picked brings a question first. The No is what stops the
                 // save, and the message checked is the one that follows the question.
                 p.setHeader({{d::Order::status, Value("PICKED")}});
                 p.dialogs.answer(Answer::No);
             },
             "message \"User decision.\" [Ok] Changes are NOT being saved. -> Ok"},
        Stop{"CancelBoxOnAPlacedOrder",
             [](Placing& p) {
                 // The cancelled mark is set while the status stays as it was, so the two disagree
                 // and the save refuses to choose between them.
                 p.setHeader({{d::Order::whyhold3, Value("cancelled by client")},
                              {d::Order::orderhold3, Value(true)}});
             },
             "message \"Warning: incorrect setting detected!\" [Ok] You are trying to save an "
             "order that has the CANCELLED box marked,  / but the order status is not "
             "CANCELLED. / Make the status agree with the CANCELLED box mark and try again. / "
             "Order not saved. -> Ok"},
        Stop{"BackToThePaymentAfterTheFee",
             [](Placing& p) {
                 p.setCompany({{d::CoCtrl::delprompt, Value(true)}});
                 // The fee arrives in the middle of the save: the call puts 25.00 of freight on
                 // the header of an order whose balance was zero with 20.00 paid. The Yes sends
                 // the user back to the payment, so the last thing shown is the question itself.
                 p.placing.getDelFee = [&p](shell::Globals&) {
                     p.setHeader({{d::Order::shipfrght, Value(25.0)}});
                 };
                 p.setHeader({{d::Order::payment, Value(20.0)}});
                 p.dialogs.answer(Answer::Yes);
             },
             "message \"Warning\" [YesNo] Balance was zero.   / Delivery fee changes this. / Do "
             "you want to return to change the payment amount before proceeding? -> Yes"},
        Stop{"NoCustomer",
             [](Placing& p) {
                 // Account number 000000 counts as no customer, even though the acctinfo work area
                 // still has a current record.
                 p.table("acctinfo").replace(d::AcctInfo::acctnum, Value("000000"));
                 p.table("acctinfo").update();
             },
             "message \"Warning - Action Aborted.\" [Ok] Customer needs to be selected to place "
             "an order. -> Ok"},
        Stop{"UserAbandonsTheSave",
             [](Placing& p) {
                 p.setCompany({{d::CoCtrl::user4order, Value(true)}});
                 // The user backs out of the activation. That was the user's own choice, so no
                 // message follows it.
                 p.placing.getUser = [](shell::Globals&) { return false; };
             },
             ""},
        Stop{"NoSalesperson",
             [](Placing& p) {
                 // Three things have to come together: the company requires a salesperson, the
                 // customer has none, and the prompt for one returns false.
                 p.setCompany({{d::CoCtrl::repneeded, Value(true)}});
                 p.table("acctinfo").replace(d::AcctInfo::salesman, Value(""));
                 p.table("acctinfo").update();
                 p.placing.needRep = [](shell::Globals&) { return false; };
             },
             "message \"Order NOT SAVED!\" [Ok] Salesperson not specified. -> Ok"},
        Stop{"CardDataTooLongToKeepSealed",
             [](Placing& p) {
                 // The name is 30 + 1 + 29 = 60 characters long. It is the protected form that no
                 // longer fits the field, and the save stops instead of cutting it off or keeping
                 // it in the clear.
                 p.setHeader({{d::Order::typepaycd, Value("CREDITCARD")},
                              {d::Order::ccnum, Value("4111111111111111")},
                              {d::Order::ccname,
                               Value(std::string(30, 'N') + " " + std::string(29, 'M'))}});
             },
             "message \"Order NOT SAVED!\" [Ok] The card data of this order cannot be kept "
             "protected. / The card data in field ccname of TmpOrder does not fit the field once "
             "protected. / Your changes have NOT been saved. -> Ok"},
        Stop{"NumberNotInTheOrderFileSaveAnyway",
             [](Placing& p) {
                 // The Ok answers the first question and asks to go on. The save still refuses,
                 // because there is no saved record under that number to write to.
                 p.setHeader({{d::Order::ordernumbr, Value("0000077")}});
                 p.dialogs.answer(Answer::Ok);
             },
             "message \"Order NOT SAVED!\" [Ok] Order 0000077 is not in the order file, so it "
             "was not saved. -> Ok"}),
    [](const auto& info) { return std::string(info.param.name); });

// A new order with two lines, saved while another workstation holds a booking for the same item
// and days, also with no order number yet. Only the workstation id tells the two apart.
TEST_F(Placing, FirstSaveTakesTheNextNumberAndRenamesOnlyThisWorkstationsBookings) {
    enter(1, "CHAIR", 4);
    enter(2, "PLATE", 3);
    // Another workstation's new order books the same day under its own id.
    g->gvWsId = "WS2";
    enter(9, "CHAIR", 1);
    setLineFields(9, {{d::OrdItem::partnumbr, Value("")},
                      {d::OrdItem::orderqnty, Value(0.0)},
                      {d::OrdItem::lastpartno, Value("")},
                      {d::OrdItem::lastoq, Value(0.0)}});
    g->gvWsId = "WS1";
    g->nochanges = false;

    ASSERT_TRUE(place());

    // One more than the earlier order 0000041.
    EXPECT_EQ(header(d::Order::ordernumbr), "0000042");
    EXPECT_EQ(header(d::Order::status), "PLACED");
    // Without a hold the order is cleared at once; a held one keeps this field empty.
    EXPECT_EQ(header(d::Order::cleared), "Y");
    EXPECT_EQ(header(d::Order::origplacer) + " " + header(d::Order::placer1), "PAT PAT");
    EXPECT_EQ(header(d::Order::billco) + " " + header(d::Order::billzip), "Lakeside Hall 55401");
    EXPECT_EQ(header(d::Order::billintmem), "gate code 1234");
    EXPECT_EQ(header(d::Order::ordversion), "1");
    EXPECT_EQ(savedLines(), "0000042/1 CHAIR x4\n"
                            "0000042/2 PLATE x3\n");
    // On each of the three days 4 chairs are booked here and 1 by WS2, so 5 are taken and 5 of 10
    // are left. The save puts its number on the WS1 rows only, and WS2's rows stay unnumbered.
    // PLATE x3 adds no rows.
    EXPECT_EQ(bookings(), "06/01/2027 CHAIR 5/5 sub 0/0\n"
                          "06/01/2027 CHAIR [       |WS2] 1 sub 0/0\n"
                          "06/01/2027 CHAIR [0000042|WS1] 4 sub 0/0\n"
                          "06/02/2027 CHAIR 5/5 sub 0/0\n"
                          "06/02/2027 CHAIR [       |WS2] 1 sub 0/0\n"
                          "06/02/2027 CHAIR [0000042|WS1] 4 sub 0/0\n"
                          "06/03/2027 CHAIR 5/5 sub 0/0\n"
                          "06/03/2027 CHAIR [       |WS2] 1 sub 0/0\n"
                          "06/03/2027 CHAIR [0000042|WS1] 4 sub 0/0\n");

    // The saved record carries the header, the line the order's own moments.
    auto& saved = table("order");
    saved.setOrder("ordernumbr");
    ASSERT_TRUE(saved.seek(Value("0000042")));
    EXPECT_EQ(std::string(engine::trim(saved.text(d::Order::billco))), "Lakeside Hall");
    EXPECT_EQ(saved.date(d::Order::logdate), engine::Date::fromYmd(2027, 5, 20));
    auto& line = table("orditem");
    ASSERT_TRUE(line.seek(Value(std::string("0000042   1")), engine::SeekMode::Exact));
    EXPECT_EQ(line.dateTime(d::OrdItem::outdt), engine::DateTime(test::june(1), 0));
    EXPECT_EQ(std::string(engine::trim(line.text(d::OrdItem::custnumbr))), "000101");

    // The working lines now start from what was saved.
    auto& first = this->line(1);
    // The saved quantity and item become the starting point of the line, against which the next
    // save can tell what changed.
    EXPECT_EQ(first.number(d::OrdItem::origoq), 4);
    EXPECT_EQ(std::string(engine::trim(first.text(d::OrdItem::origpartno))), "CHAIR");
    EXPECT_TRUE(g->nochanges);
    // The number of the order in progress, as an integer. While it stays set, a further save of
    // this order does not ask for the user again.
    EXPECT_EQ(g->gvOip, 42);
    EXPECT_EQ(g->workAreas().selected()->alias(), "tmporder");
    EXPECT_NE(dialogs.transcript().find("note ORDER HAS BEEN PLACED.  "), std::string::npos);
    auto& log = table("chnglog");
    // One entry for the save, not one for each line.
    ASSERT_EQ(log.recordCount(), 1);
    log.goTop();
    EXPECT_EQ(std::string(engine::trim(log.text(d::ChngLog::ordernumbr))) + " " +
                  std::string(engine::trim(log.text(d::ChngLog::status))) + " " +
                  std::string(engine::trim(log.text(d::ChngLog::company))) + " " +
                  platform::formatDate(log.date(d::ChngLog::outdate)),
              "0000042 PLACED Lakeside Hall 06/01/2027");
}

// Six saves by six users, of which only the first has changes, and then a seventh with a larger
// quantity.
TEST_F(Placing, LaterSavesRaiseTheVersionOnlyWithChangesAndKeepFiveEntries) {
    enter(1, "CHAIR", 2);
    g->nochanges = false;
    ASSERT_TRUE(place());
    // The first save left nochanges true and nothing is entered in the loop, so these are saves
    // without changes.
    for (const char* user : {"BO", "CY", "DI", "ED", "FLO"}) {
        g->gvUser = user;
        // Moves the clock on by a minute, so no two saves share a moment.
        g->clock().set(engine::DateTime(g->clock().today(), g->clock().secondsOfDay() + 60));
        ASSERT_TRUE(place()) << user;
    }
    EXPECT_EQ(header(d::Order::ordversion), "1");
    EXPECT_EQ(header(d::Order::origplacer), "PAT");
    // The newest placer comes first and the others move down. After PAT, BO, CY, DI, ED and FLO
    // the five places hold FLO, ED, DI, CY and BO; PAT has dropped off and remains only as the
    // original placer.
    EXPECT_EQ(header(d::Order::placer1) + header(d::Order::placer2) + header(d::Order::placer3) +
                  header(d::Order::placer4) + header(d::Order::placer5),
              "FLOEDDICYBO");

    enter(1, "CHAIR", 3);
    g->nochanges = false;
    ASSERT_TRUE(place());
    EXPECT_EQ(header(d::Order::ordversion), "2");
    // One entry from the first save, five from the unchanged ones and one from the last: the log
    // grows with each save here, while the version has gone up only once.
    EXPECT_EQ(table("chnglog").recordCount(), 7);
    EXPECT_EQ(savedLines(), "0000042/1 CHAIR x3\n");
    // The line went from 2 to 3, so 3 are booked and 7 left. Booking the new quantity on top of
    // the old one would show 5.
    EXPECT_EQ(bookings(), "06/01/2027 CHAIR 3/7 sub 0/0\n"
                          "06/01/2027 CHAIR [0000042|WS1] 3 sub 0/0\n"
                          "06/02/2027 CHAIR 3/7 sub 0/0\n"
                          "06/02/2027 CHAIR [0000042|WS1] 3 sub 0/0\n"
                          "06/03/2027 CHAIR 3/7 sub 0/0\n"
                          "06/03/2027 CHAIR [0000042|WS1] 3 sub 0/0\n");
}

// Three saves of one order: on hold, released with stock already transferred, and with a larger
// quantity than was transferred.
TEST_F(Placing, AHeldOrderStaysUnclearedAndAGrownLineUndoesTheTransfer) {
    setHeader({{d::Order::orderhold2, Value(true)}, {d::Order::whyhold2, Value("CREDIT CHECK")}});
    enter(1, "PLATE", 2);
    ASSERT_TRUE(place());
    EXPECT_EQ(header(d::Order::cleared), "");

    // Stock was moved to the order since; a save without growth keeps the mark.
    setHeader({{d::Order::orderhold2, Value(false)}, {d::Order::xfrmade, Value(true)}});
    // The quantity is still 2, so what was moved covers the order and the transfer mark stays.
    ASSERT_TRUE(place());
    EXPECT_EQ(header(d::Order::xfrmade), "T");
    // Going from 2 to 5 means the transferred stock no longer covers the line, so the save has to
    // take the mark off in both the working and the saved order.
    enter(1, "PLATE", 5);
    ASSERT_TRUE(place());
    EXPECT_EQ(header(d::Order::cleared), "Y");
    EXPECT_EQ(header(d::Order::xfrmade), "F");
    auto& saved = table("order");
    saved.setOrder("ordernumbr");
    ASSERT_TRUE(saved.seek(Value("0000042")));
    EXPECT_FALSE(saved.logical(d::Order::xfrmade));
    EXPECT_EQ(saved.date(d::Order::cleardt), engine::Date::fromYmd(2027, 5, 20));
}

TEST_F(Placing, EmptiedLinesAndDuplicateRecordsLeaveOnlyTheirNumbers) {
    enter(1, "PLATE", 2);
    enter(2, "CANDLE", 1);
    ASSERT_TRUE(place());
    // A stray second record of line 2, as an interrupted save of old could leave.
    auto& saved = table("orditem");
    saved.append({{std::string(d::OrdItem::ordernumbr), Value("0000042")},
                  {std::string(d::OrdItem::linenumbr), Value(2)},
                  {std::string(d::OrdItem::partnumbr), Value("TENT")}});
    saved.unlock();
    // Clears the item and quantity only; the line keeps its dates, which the last check finds in
    // the saved record.
    setLineFields(1, {{d::OrdItem::partnumbr, Value("")}, {d::OrdItem::orderqnty, Value(0.0)}});

    ASSERT_TRUE(place());
    EXPECT_EQ(savedLines(), "0000042/1 (blank)\n0000042/2 CANDLE x1\n");
    auto& blank = table("orditem");
    ASSERT_TRUE(blank.seek(Value(std::string("0000042   1")), engine::SeekMode::Exact));
    // "(blank)" stands for a line without an item, not for a record without data: the return date
    // is still filled in.
    EXPECT_EQ(blank.dateTime(d::OrdItem::indt), engine::DateTime(test::june(3), 0));
}

// Who saved a line, when and for whom: the saved record and the working line alike, on the
// first save (lines appended) and a later one (lines found again); an emptied line keeps what
// its working line had.
TEST_F(Placing, SavedAndWorkingLinesCarryTheSaverTheMomentAndTheCustomer) {
    enter(1, "PLATE", 2);
    enter(2, "CANDLE", 1);
    ASSERT_TRUE(place());
    // The second save has another user code and another moment, so a stamp left over from the
    // first save can be told from a new one.
    g->gvUserCd = "JO";
    g->clock().set(engine::Date::fromYmd(2027, 5, 21), 14, 30);
    enter(1, "PLATE", 3);
    setLineFields(2, {{d::OrdItem::partnumbr, Value("")}, {d::OrdItem::orderqnty, Value(0.0)}});
    g->nochanges = false;
    ASSERT_TRUE(place());

    // Joins user code, moment and customer in one string, such as "JO 20270521143000 000101" for
    // 14:30 on 21 May 2027.
    auto stamp = [](const engine::OpenTable& t) {
        return std::string(engine::trim(t.text(d::OrdItem::lastuser))) + " " +
               t.dateTime(d::OrdItem::lastentry).stamp14() + " " +
               std::string(engine::trim(t.text(d::OrdItem::custnumbr)));
    };
    auto& saved = table("orditem");
    saved.setOrder("ordln");
    ASSERT_TRUE(saved.seek(Value(std::string("0000042   1")), engine::SeekMode::Exact));
    EXPECT_EQ(stamp(saved), "JO 20270521143000 000101");
    EXPECT_EQ(stamp(line(1)), "JO 20270521143000 000101");
    EXPECT_EQ(stamp(line(2)), "PT 20270520090000 000101");
    // A line that was never used gets no stamp.
    EXPECT_EQ(std::string(engine::trim(line(3).text(d::OrdItem::lastuser))), "");
}

TEST_F(Placing, RemovingBlankLinesMovesTheUsedOnesUpAndReusesTheRecords) {
    enter(1, "PLATE", 2);
    enter(3, "CANDLE", 1);
    // The item X marks a line of text with no quantity. Its description is what makes it worth
    // keeping when blank lines are removed.
    setLineFields(5, {{d::OrdItem::partnumbr, Value("X")},
                      {d::OrdItem::partdesc, Value("Deliver to the back door")}});
    setLineFields(7, {{d::OrdItem::partnumbr, Value("X")}}); // a text line with nothing in it
    ASSERT_TRUE(place());
    // Counted with the gaps still in place, to show later that closing them neither adds nor drops
    // records.
    const std::int64_t records = table("orditem").recordCount();

    // Asks the next save to offer removing the blank lines. A No still saves the order but leaves
    // the lines where they are.
    g->gvCompressItems = 1;
    dialogs.answer(Answer::No);
    ASSERT_TRUE(place());
    EXPECT_EQ(g->gvCompressItems, 1) << "the question comes again at the next save";

    dialogs.answer(Answer::Yes);
    ASSERT_TRUE(place());
    EXPECT_EQ(g->gvCompressItems, 0);
    EXPECT_EQ(savedLines(), "0000042/1 PLATE x2\n"
                            "0000042/2 CANDLE x1\n"
                            "0000042/3 X x0\n");
    EXPECT_EQ(table("orditem").recordCount(), records);
    EXPECT_EQ(g->workAreas().find("tmpitems")->recno(), 1);
    EXPECT_EQ(std::string(engine::trim(line(3).text(d::OrdItem::partdesc))),
              "Deliver to the back door");
}

// The working order names customer 000077 while 000101 is the current one. Cancel keeps the former
// for the whole save: header, lines and pay-by alike.
TEST_F(Placing, CancelOnAChangedCustomerKeepsTheOldOneThroughout) {
    setHeader({{d::Order::custnumbr, Value("000077")},
               {d::Order::billco, Value("Old Mill")},
               {d::Order::billintmem, Value("old memo")}});
    // With the switch on and both store codes empty, a save that went on to use the current
    // customer would have reason to look up a store from the zip. After Cancel that customer must
    // stay untouched.
    setCompany({{d::CoCtrl::usezip2sto, Value(true)}});
    table("acctinfo")
        .replace({{d::AcctInfo::typepay, Value("CHECK")},
                  {d::AcctInfo::typepaycd, Value("CHECK")},
                  {d::AcctInfo::storecd, Value("")}});
    table("acctinfo").update();
    enter(1, "PLATE", 1);
    dialogs.answer(Answer::Cancel);

    ASSERT_TRUE(place());

    EXPECT_NE(dialogs.transcript().find("Keeping existing customer information for this order."),
              std::string::npos);
    // The expected text ends in a space because typepay is empty: CHECK from the customer who was
    // turned down must not reach the order.
    EXPECT_EQ(header(d::Order::custnumbr) + " " + header(d::Order::billco) + " " +
                  header(d::Order::billintmem) + " " + header(d::Order::typepay),
              "000077 Old Mill old memo ");
    auto& saved = table("orditem");
    ASSERT_TRUE(saved.seek(Value(std::string("0000042   1")), engine::SeekMode::Exact));
    // The saved lines carry the customer of the header, not the one whose record is current in
    // acctinfo.
    EXPECT_EQ(std::string(engine::trim(saved.text(d::OrdItem::custnumbr))), "000077");
    auto& customer = table("acctinfo");
    EXPECT_EQ(std::string(engine::trim(customer.text(d::AcctInfo::storecd))), "");
    EXPECT_EQ(std::string(engine::trim(customer.text(d::AcctInfo::typepay))), "CHECK");
}

// Pay-by details pass in both directions: an order without any takes the customer's, and an order
// with terms gives its code to a customer without any.
TEST_F(Placing, CustomerTakesTheOrdersPayByAndTheOrderTheCustomers) {
    struct Case {
        const char* name;
        const char* orderCode;
        const char* customerText;
        std::string orderPayBy; // the order's typepay after the save
        std::string customerCode;
    } cases[] = {
        {"CustomerCardSpelledOut", "", "Credit Card", "CC", ""},
        {"CustomerCheck", "", "CHECK", "CHECK", ""},
        {"OrderTermsToACustomerWithout", "TERMS", "", "NET 30", "TERMS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new setup, since a save leaves both an order and a changed
        // customer behind.
        fresh();
        table("acctinfo")
            .replace({{d::AcctInfo::typepay, Value(c.customerText)},
                      {d::AcctInfo::typepaycd, Value(c.customerText)}});
        table("acctinfo").update();
        setHeader({{d::Order::typepaycd, Value(c.orderCode)},
                   {d::Order::typepay, Value(*c.orderCode ? "NET 30" : "")},
                   {d::Order::terms, Value(*c.orderCode ? "NET 30" : "")}});
        enter(1, "PLATE", 1);
        ASSERT_TRUE(place());
        EXPECT_EQ(header(d::Order::typepay), c.orderPayBy);
        // An empty customerCode means the customer's code is not checked, not that it has to be
        // empty.
        if (!c.customerCode.empty()) {
            EXPECT_EQ(std::string(engine::trim(table("acctinfo").text(d::AcctInfo::typepaycd))),
                      c.customerCode);
        }
    }
}

// A first save that breaks off between its lines. The tables and the working order go back to what
// they were, apart from the number already taken, and a second try succeeds.
TEST_F(Placing, AFailedWriteKeepsNothingAndTheWorkingOrderAsItWas) {
    enter(1, "CHAIR", 4);
    enter(2, "PLATE", 3);
    g->nochanges = false;
    const std::string before = written();
    const std::string headerBefore = header(d::Order::placer1) + "|" + header(d::Order::status);

    company->failNthWrite(4); // the second line
    EXPECT_FALSE(place());
    // Zero switches the failure off again, so the retry below can write.
    company->failNthWrite(0);

    EXPECT_NE(dialogs.transcript().find("message \"Order NOT SAVED!\" [Ok] The order has NOT been "
                                        "saved: "),
              std::string::npos);
    EXPECT_EQ(dialogs.transcript().find("ORDER HAS BEEN PLACED."), std::string::npos);
    const std::string after = written();
    // The claimed number stays claimed (its record is blank); nothing else of the save is kept.
    EXPECT_EQ(after.substr(after.find("orditem")), before.substr(before.find("orditem")));
    EXPECT_EQ(header(d::Order::ordernumbr), "");
    EXPECT_EQ(header(d::Order::placer1) + "|" + header(d::Order::status), headerBefore);
    // Still 0 and not 4: the line must not take a quantity as saved when the save was undone.
    EXPECT_EQ(line(1).number(d::OrdItem::origoq), 0);
    EXPECT_FALSE(g->nochanges);

    // Trying again saves under the next number; the lines' bookings follow it.
    ASSERT_TRUE(place());
    // 0000042 was used up by the failed attempt and is not handed out again.
    EXPECT_EQ(header(d::Order::ordernumbr), "0000043");
    EXPECT_EQ(savedLines(), "0000043/1 CHAIR x4\n0000043/2 PLATE x3\n");
    EXPECT_NE(bookings().find("[0000043|WS1] 4"), std::string::npos);
}

// A re-save of a loaded order whose Nth write fails, for every write the save makes: once the
// work areas have moved and closed, the saved order is the one loaded, and no record stays locked
// that was not locked before.
TEST_F(Placing, AFailedReSaveLeavesTheSavedOrderAndItsLocksAsTheyWere) {
    // Lists the locked records of each open work area as "alias:record ", so two moments can be
    // compared as plain text.
    const auto heldLocks = [this] {
        std::string out;
        g->workAreas().forEach([&out](engine::OpenTable& t) {
            for (std::int64_t r = 1; r <= t.recordCount(); ++r) {
                if (t.holdsLock(r)) {
                    out += t.alias() + ":" + std::to_string(r) + " ";
                }
            }
        });
        return out;
    };
    // Read through work areas of its own, so that it sees what the tables hold.
    const auto savedOrder = [this] {
        engine::OpenTable orders(company, d::Order::kTable);
        orders.setOrder("ordernumbr");
        EXPECT_TRUE(orders.seek(Value("0000042")));
        std::string out =
            "version " + std::string(engine::trim(orders.text(d::Order::ordversion))) + " placer " +
            std::string(engine::trim(orders.text(d::Order::placer1))) + "\n";
        engine::OpenTable saved(company, d::OrdItem::kTable);
        saved.setOrder("ordln");
        for (saved.goTop(); !saved.eof(); saved.skip()) {
            out += std::string(engine::trim(saved.text(d::OrdItem::ordernumbr))) + "/" +
                   std::to_string(saved.integer(d::OrdItem::linenumbr)) + " " +
                   std::string(engine::trim(saved.text(d::OrdItem::partnumbr))) + " x" +
                   test::whole(saved.number(d::OrdItem::orderqnty)) + "\n";
        }
        engine::OpenTable log(company, d::ChngLog::kTable);
        // Includes the number of log entries, so an entry left behind by a failed save shows up as
        // well.
        return out + "change log " + std::to_string(log.recordCount()) + "\n";
    };

    bool savedInTheEnd = false;
    // Fails write 1, then write 2 and so on, until n is past the last write and the save succeeds.
    // The 40 only keeps a save that never succeeds from looping for ever.
    for (int n = 1; n <= 40 && !savedInTheEnd; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " fails");
        fresh();
        WorkingOrderServices base;
        base.procedures = &procedures;
        base.restoreLine = restoreLine;
        // Adds loading to the working order services, so the order can be read back from the
        // tables as a user would get it, not just left over from the first save.
        const WorkingOrderServices working = withLoading(base, services);
        table("acctinfo")
            .replace({{d::AcctInfo::typeabbr, Value("CB")},
                      {d::AcctInfo::accttypnum, Value("CB000101")}});
        table("acctinfo").update();
        enter(1, "CHAIR", 3);
        enter(2, "PLATE", 3);
        g->nochanges = false;
        ASSERT_TRUE(place());
        OrdInit(*g, working);
        // loadOrder is given no number, so the shared order work area has to stand on 0000042
        // before the call.
        ASSERT_TRUE(table("order").seek(Value("0000042")));
        ASSERT_TRUE(working.loadOrder(*g)) << dialogs.transcript();
        g->gvUser = "BO";
        enter(1, "CHAIR", 7);
        enter(2, "PLATE", 9);
        g->nochanges = false;
        // Taken after loading and typing, which may hold locks of their own; only a lock the
        // failed save adds counts as left over.
        const std::string locks = heldLocks();
        const std::string order = savedOrder();
        const std::string held = holdings();

        // Armed only now, so that n counts the writes of the second save and not those of the
        // setup.
        company->failNthWrite(n);
        savedInTheEnd = place();
        company->failNthWrite(0);
        if (savedInTheEnd) {
            // The save makes fewer writes than n: every one of them was failed in turn.
            EXPECT_GT(n, 3);
            g->workAreas().closeAll();
            // The first save made version 1 with one log entry, so a good second one gives version
            // 2, BO as placer and two entries.
            EXPECT_EQ(savedOrder(), "version 2 placer BO\n0000042/1 CHAIR x7\n"
                                    "0000042/2 PLATE x9\nchange log 2\n");
            break;
        }
        EXPECT_EQ(heldLocks(), locks);
        // Moves each work area off its record before the locks are compared again and everything
        // is closed. A change still pending in a buffer would reach the tables on the way and show
        // up in savedOrder().
        g->workAreas().forEach([](engine::OpenTable& t) {
            t.goTop();
            t.goBottom();
        });
        EXPECT_EQ(heldLocks(), locks);
        g->workAreas().closeAll();
        EXPECT_EQ(savedOrder(), order);
        EXPECT_EQ(holdings(), held);
    }
    // Fails when none of the 40 rounds ended in a save, in which case the success branch was never
    // checked.
    EXPECT_TRUE(savedInTheEnd);
}

TEST_F(Placing, ASaveMadeElsewhereSinceLoadingIsNotOverwritten) {
    auto& saved = placedPlates();
    // Another workstation saves the same order meanwhile.
    saved.replace({{d::Order::placer1, Value("SAM")}, {d::Order::eventname, Value("Theirs")}});
    saved.update();
    saved.unlock();
    expectResaveRefused(dialogs);
    ASSERT_TRUE(saved.seek(Value("0000042")));
    EXPECT_EQ(std::string(engine::trim(saved.text(d::Order::eventname))), "Theirs");
}

// Another workstation writes one field of the saved order while this one holds it: the order
// view's e-mail or event type, or the cancelling of old orders.
struct WriteElsewhere {
    const char* name;
    std::string_view field;
    const char* text;
};

void PrintTo(const WriteElsewhere& c, std::ostream* os) {
    *os << c.name;
}

class PlacingAfterAWriteElsewhere : public test::WithOtherWorkstation<Placing>,
                                    public ::testing::WithParamInterface<WriteElsewhere> {};

TEST_P(PlacingAfterAWriteElsewhere, TheSaveOfTheOlderCopyIsRefused) {
    auto& saved = placedPlates();
    // Goes through the other workstation and straight to the record by its number, so this
    // workstation's working order knows nothing of the change.
    ASSERT_TRUE(
        other->write("Order", saved.recno(), std::string(GetParam().field), GetParam().text));
    // Passes asked and not dialogs, because with two workstations the questions of this one are
    // recorded there.
    expectResaveRefused(asked);
    ASSERT_TRUE(saved.seek(Value("0000042")));
    // Had the refused save written its older copy, the field would have gone back to its former
    // value.
    EXPECT_EQ(std::string(engine::trim(saved.text(GetParam().field))), GetParam().text);
}

// The empty first argument leaves out a group name, so the tests run under the class name alone.
INSTANTIATE_TEST_SUITE_P(
    , PlacingAfterAWriteElsewhere,
    ::testing::Values(WriteElsewhere{"BillEmail", d::Order::billemail, "ann@lakeside.example"},
                      WriteElsewhere{"EventType", d::Order::eventtype, "WEDDING"},
                      WriteElsewhere{"Cancelled", d::Order::status, "CANCELLED"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the BillEmail case: the same field gets the same value, but the working copy
// has it too, so the two agree and the save is not refused.
TEST_F(Placing, AWriteOfThisWorkstationIntoBothCopiesStillSaves) {
    auto& saved = placedPlates();
    // As a posting here writes the saved order and the working one alike.
    saved.replace(d::Order::billemail, Value("ann@lakeside.example"));
    saved.update();
    saved.unlock();
    auto& working = table("tmporder");
    working.go(1);
    working.replace(d::Order::billemail, Value("ann@lakeside.example"));
    working.update();
    enter(1, "PLATE", 5);
    g->nochanges = false;

    EXPECT_TRUE(place()) << dialogs.transcript();

    EXPECT_EQ(savedLines(), "0000042/1 PLATE x5\n");
}

TEST_F(Placing, TermsAPostingHereGaveTheSavedOrderStillLetItBeSaved) {
    auto& saved = placedPlates();
    saved.replace(d::Order::typepay, Value("TERMS"));
    saved.update();
    saved.unlock();
    // Only the saved order received the new pay-by, so without this call the difference would look
    // like a write from elsewhere. It notes the saved values of the two fields as the ones this
    // order was loaded with.
    keepAsLoaded(*g, saved, {d::Order::typepay, d::Order::terms});
    enter(1, "PLATE", 5);
    g->nochanges = false;

    EXPECT_TRUE(place()) << dialogs.transcript();

    EXPECT_EQ(savedLines(), "0000042/1 PLATE x5\n");
}

TEST_F(Placing, TheWorkingLinesKeepTheirFilterAndCurrentLine) {
    enter(1, "PLATE", 2);
    enter(2, "CANDLE", 1);
    auto& lines = table("tmpitems");
    // The items window hides a line from view; placing still saves it.
    lines.setFilter([](const engine::OpenTable& t) {
        return engine::trim(t.text(d::OrdItem::partnumbr)) != "CANDLE";
    });
    lines.go(7);
    ASSERT_TRUE(place());
    EXPECT_EQ(savedLines(), "0000042/1 PLATE x2\n0000042/2 CANDLE x1\n");
    EXPECT_EQ(lines.recno(), 7);
    lines.goTop();
    lines.skip();
    EXPECT_EQ(lines.recno(), 3) << "line 2 is still hidden";
}

TEST_F(Placing, VersionFilesAreMadeOnlyForARaisedVersionOfAnOrderThePrintCopyFound) {
    temp->createTable(d::MiscData::definition());
    // The blank record gives the save a place to put the order number, which the print procedure
    // below reads back from search7c.
    g->workAreas().use(temp, d::MiscData::kTable).appendBlank();
    // An empty table of the same shape as the working lines, in the part of the print copy's
    // lines.
    temp->copyTable(d::TmpItems::kTable, *temp, "TmpItmPk");
    std::string made;
    bool found = false;
    // The procedure tells the save whether the order was found only through the work area it
    // leaves selected: tmpitmpk for found, tmpitems for not found.
    procedures.add("PrintitPrep", [&] {
        made += "prep " + std::string(engine::trim(table("miscdata").text(d::MiscData::search7c))) +
                " ";
        if (found) {
            if (!g->workAreas().find("tmpitmpk")) {
                g->workAreas().use(temp, "TmpItmPk");
            }
            g->workAreas().select("tmpitmpk");
        } else {
            g->workAreas().select("tmpitems"); // the print copy did not find the order
        }
    });
    procedures.add("MakeVerHist", [&] { made += "history "; });
    enter(1, "PLATE", 2);
    g->nochanges = false;
    // Three saves: a new version without a found copy, no new version, and a new version with one.
    // They give "prep" alone, nothing, and "prep" followed by "history".
    ASSERT_TRUE(place());
    ASSERT_TRUE(place()); // no change: no version
    found = true;
    g->nochanges = false;
    ASSERT_TRUE(place());
    EXPECT_EQ(made, "prep 0000042 prep 0000042 history ");
    // The print procedure changes the selected work area, and the save has to set it back before
    // it returns.
    EXPECT_EQ(g->workAreas().selected()->alias(), "tmporder");
}

TEST_F(Placing, AUserIsActivatedOncePerOrderUntilItIsCleared) {
    setCompany({{d::CoCtrl::user4order, Value(true)}});
    int asked = 0;
    placing.getUser = [&](shell::Globals&) {
        ++asked;
        return true;
    };
    enter(1, "PLATE", 1);
    ASSERT_TRUE(place());
    // The order is still the one in progress, so the user given at the first save stands and the
    // count remains 1.
    ASSERT_TRUE(place());
    EXPECT_EQ(asked, 1);
    g->gvOip = 0; // the order was cleared and got back
    ASSERT_TRUE(place());
    EXPECT_EQ(asked, 2);
}

TEST_F(Placing, CardDataTypedInTheClearIsKeptSealedInTheOrderAndTheCustomer) {
    enter(1, "PLATE", 1);
    setHeader({{d::Order::typepaycd, Value("CREDITCARD")},
               {d::Order::typepay, Value("CC")},
               {d::Order::ccbrand, Value("VISA")},
               {d::Order::ccnum, Value("4111111111111111")},
               {d::Order::ccexpires, Value("20291231")},
               {d::Order::ccname, Value("ANN LAKE")},
               {d::Order::depccnum, Value("5500005555555559")}});

    ASSERT_TRUE(place()) << dialogs.transcript();

    // Each card value as the database files hold it: sealed (no run of digits a card number
    // could show through) and what it opens to, or in the clear.
    d::CardFields cards(company->folder());
    // Reads the column as stored, past any opening the program does on the way. A value counts as
    // sealed only if it is marked so and shows no run of 13 or more digits, so a mark put in front
    // of a readable number would be reported as clear.
    const auto kept = [&](engine::Store& store, const char* table, std::string_view field) {
        std::string out;
        for (const std::string& raw : zentu::testing::rawColumn(store, table, field)) {
            // Records without card data add nothing, such as the earlier order 0000041.
            if (engine::isBlank(raw)) {
                continue;
            }
            out += std::string(table) + " " + std::string(field) + " ";
            out += d::isSealed(raw) && zentu::testing::longestDigitRun(raw) < 13
                       ? "sealed " + cards.open(raw).value_or("unreadable")
                       : "clear " + std::string(engine::trim(raw));
            out += "\n";
        }
        return out;
    };
    std::string stored;
    // The brand is listed among the sealed fields on purpose: it is no secret, and the expected
    // text has it in the clear.
    for (std::string_view field : {d::Order::ccnum, d::Order::ccexpires, d::Order::ccname,
                                   d::Order::depccnum, d::Order::ccbrand}) {
        stored += kept(*company, "Order", field) + kept(*temp, "TmpOrder", field);
    }
    for (std::string_view field :
         {d::AcctInfo::ccnum, d::AcctInfo::ccexpires, d::AcctInfo::ccname, d::AcctInfo::ccbrand}) {
        stored += kept(*company, "AcctInfo", field);
    }
    EXPECT_EQ(stored, "Order ccnum sealed 4111111111111111\n"
                      "TmpOrder ccnum sealed 4111111111111111\n"
                      "Order ccexpires sealed 20291231\n"
                      "TmpOrder ccexpires sealed 20291231\n"
                      "Order ccname sealed ANN LAKE\n"
                      "TmpOrder ccname sealed ANN LAKE\n"
                      "Order depccnum sealed 5500005555555559\n"
                      "TmpOrder depccnum sealed 5500005555555559\n"
                      "Order ccbrand clear VISA\n"
                      "TmpOrder ccbrand clear VISA\n"
                      "AcctInfo ccnum sealed 4111111111111111\n"
                      "AcctInfo ccexpires sealed 20291231\n"
                      "AcctInfo ccname sealed ANN LAKE\n"
                      "AcctInfo ccbrand clear VISA\n");

    // The card on file sealed afresh is still the order's card: nothing is asked.
    auto& customer = table("acctinfo");
    // A second sealing of the same number. The save has to compare what the two values open to;
    // comparing the stored text could take one card for two and ask about it.
    customer.replace(d::AcctInfo::ccnum, Value(cards.seal("4111111111111111")));
    customer.update();
    dialogs.clearTranscript();
    ASSERT_TRUE(place());
    EXPECT_EQ(dialogs.transcript().find("credit card"), std::string::npos) << dialogs.transcript();
}

// The questions and notes a save may bring, and what the answers give the order and customer.
struct Prompt {
    const char* name;
    std::function<void(Placing&)> arrange;
    std::vector<Answer> answers;
    // Looked for as a whole line anywhere in the transcript. When empty, the transcript is not
    // searched.
    std::string shown; // a line the user saw
    std::function<std::string(Placing&)> result;
    std::string expected;
};

TEST_F(Placing, PromptsOfASaveAndWhatTheAnswersGive) {
    // These helpers return functions, not values, because the fields have to be read after the
    // save and the table is built before it.
    const auto customerField = [](std::string_view field) {
        return [field](Placing& p) {
            return std::string(engine::trim(p.table("acctinfo").text(field)));
        };
    };
    const auto orderField = [](std::string_view field) {
        return [field](Placing& p) { return p.header(field); };
    };
    // The card on file, opened: placing keeps it sealed.
    const auto customerCard = [](Placing& p) {
        return d::CardFields(p.company->folder())
            .open(p.table("acctinfo").text(d::AcctInfo::ccnum))
            .value_or("unreadable");
    };
    // Gives the customer one card and the order another, 4111 with authorization A77, so that the
    // save has to ask which to keep on file.
    const auto card = [](const char* customerNumber) {
        return [customerNumber](Placing& p) {
            p.table("acctinfo").replace(d::AcctInfo::ccnum, Value(customerNumber));
            p.table("acctinfo").update();
            p.setHeader({{d::Order::typepaycd, Value("CREDITCARD")},
                         {d::Order::typepay, Value("CC")},
                         {d::Order::ccnum, Value("4111")},
                         {d::Order::authorized, Value("A77")}});
        };
    };
    const Prompt prompts[] = {
        {"WillCallWithChargesIsWarnedTwiceAndSaved",
         [](Placing& p) {
             p.setCompany(
                 {{d::CoCtrl::delprompt, Value(true)}, {d::CoCtrl::chrg2name, Value("Setup")}});
             // The way of shipping is typed in small letters and still taken as WILL CALL. The
             // freight and the extra charge each bring a warning; the one looked for names the
             // charge by the company's own word for it, Setup.
             p.setHeader({{d::Order::shipvia, Value("will call")},
                          {d::Order::shipfrght, Value(20.0)},
                          {d::Order::misc_chrg2, Value(5.0)}});
         },
         {},
         "message \"Warning!\" [Ok] This is a WILL CALL order, but it has a Setup charge. -> Ok",
         orderField(d::Order::status),
         "PLACED"},
        {"UnrecordedPaymentIsNoted",
         [](Placing& p) {
             p.setHeader({{d::Order::payment, Value(1.0)}});
         },
         {},
         "message \"Warning.\" [Ok] Placing order with a payment that has not been recorded. -> "
         "Ok",
         orderField(d::Order::status),
         "PLACED"},
        {"ActivatedUserConfirms",
         [](Placing& p) {
             p.setCompany({{d::CoCtrl::user4order, Value(true)}});
             // The call changes the current user code during the save, and the confirmer has to be
             // that new code, ZZ, not PT from the setup.
             p.placing.getUser = [](shell::Globals& g) {
                 g.gvUserCd = "ZZ";
                 g.dialogs().ok("User Activation", {"activated"});
                 return true;
             };
         },
         {},
         "message \"User Activation\" [Ok] activated -> Ok",
         orderField(d::Order::confirmer),
         "ZZ"},
        {"DifferentCardSavedWithTheCustomer",
         card("5555"),
         {Answer::Yes},
         "message \"Customer and Order credit card info are different.\" [YesNo] Do you want to "
         "SAVE CREDIT CARD info from this order in the customer's file. -> Yes",
         [customerCard](Placing& p) {
             return customerCard(p) + " " +
                    std::string(engine::trim(p.table("acctinfo").text(d::AcctInfo::authorized))) +
                    " " + p.header(d::Order::noentered);
         },
         "4111 A77 F"},
        {"DifferentCardKeptFromTheCustomer",
         card("5555"),
         {Answer::No},
         "message \"Customer and Order credit card info are different.\" [YesNo] Do you want to "
         "SAVE CREDIT CARD info from this order in the customer's file. -> No",
         [customerCard](Placing& p) {
             return customerCard(p) + " " + p.header(d::Order::noentered);
         },
         "5555 T"},
        {"StoreCodeFromTheCustomersZip",
         [](Placing& p) {
             p.company->createTable(d::zip2store::definition());
             auto& zips = p.globals().workAreas().use(p.company, d::zip2store::kTable);
             // Maps the customer's zip 55401 to store NORTH. Both the order and the customer are
             // without a store code, and both get it.
             zips.append({{std::string(d::zip2store::zip), Value("55401")},
                          {std::string(d::zip2store::storecd), Value("NORTH")}});
             zips.setOrder("zip");
             p.setCompany({{d::CoCtrl::usezip2sto, Value(true)}});
             // Opening the zip table may have changed the selected work area, and a save is
             // started from the working lines.
             p.globals().workAreas().select("tmpitems");
         },
         {},
         "",
         [customerField](Placing& p) {
             return p.header(d::Order::storecd) + " " + customerField(d::AcctInfo::storecd)(p);
         },
         "NORTH NORTH"},
        {"NoInProcessQuestionWhenSwitchedOff",
         [](Placing& p) {
             // The same status stops the save in InProcessAnsweredNo. With the warning switched
             // off no answer is lined up, the save goes through and the status stays PICKED.
             p.setHeader({{d::Order::status, Value("PICKED")}});
             p.globals().showordplacewarning = false;
         },
         {},
         "",
         orderField(d::Order::status),
         "PICKED"},
    };
    for (const Prompt& c : prompts) {
        SCOPED_TRACE(c.name);
        fresh();
        enter(1, "PLATE", 1);
        c.arrange(*this);
        // Answers are lined up before the save, in the order in which the questions will come.
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        ASSERT_TRUE(place()) << dialogs.transcript();
        if (!c.shown.empty()) {
            EXPECT_NE(dialogs.transcript().find(c.shown + "\n"), std::string::npos)
                << dialogs.transcript();
        }
        // An answer left over means that a question the case counts on was never asked.
        EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
        EXPECT_EQ(c.result(*this), c.expected);
    }
}

} // namespace
} // namespace zentu::orders
