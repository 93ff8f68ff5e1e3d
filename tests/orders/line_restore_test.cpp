// ItmRstor and RstrLast: a line put back to its saved or booked side books what that side
// booked.
#include "line_booking_fixture.h"

#include "orders/line_restore.h"

#include <functional>

namespace zentu::orders {
namespace {

namespace Line = data::OrdItem;

// Puts changed lines back and checks both the stock and the line itself. A line carries three
// sides: the present fields, the orig fields as saved, and the last fields as booked. ItmRstor
// returns to the saved side and moves the booking with it, while RstrLast returns to the booked
// side and leaves the booking as it is. The tests build a line with loadedLine or enter, change
// it, restore it, then compare holdings() and lineSides().
class LineRestoreTest : public test::LineBookingFixture {
public:
    // Order 0000401 as loaded: line 1 holds `item` x `qty`, booked and saved.
    void loadedLine(const std::string& item, double qty) {
        // The number is set before the item is entered so that the booking is made under 0000401,
        // as the expected holdings show.
        setHeader({{data::Order::ordernumbr, "0000401"}});
        enter(1, item, qty);
        auto& l = line(1);
        // Copies the present side to the saved side, so the line starts with nothing changed since
        // loading.
        l.replace({{Line::origpartno, l.value(Line::partnumbr)},
                   {Line::origoq, l.value(Line::orderqnty)},
                   {Line::origsq, l.value(Line::shipqnty)},
                   {Line::origoutdt, l.value(Line::outdt)},
                   {Line::origindt, l.value(Line::indt)},
                   {Line::origsubc, l.value(Line::subcount)},
                   {Line::origsubv, l.value(Line::subvendnum)}});
        l.update();
    }

    std::string lineSides() {
        auto& l = line(1);
        auto side = [](const std::string& item, double qty) {
            return std::string(engine::trim(item)) + " " + test::whole(qty);
        };
        return side(l.text(Line::partnumbr), l.number(Line::orderqnty)) + " | last " +
               side(l.text(Line::lastpartno), l.number(Line::lastoq)) + " | " +
               std::string(engine::trim(l.text(Line::salescat)));
    }
};

// One change to the loaded chairs and the state expected after ItmRstor; an empty `shown` means
// that no dialog may appear.
struct RestoreCase {
    const char* name;
    std::function<void(LineRestoreTest&)> change; // after loadedLine("CHAIR", 3)
    const char* held;                             // holdings() after ItmRstor
    const char* sides;
    const char* shown;
};

TEST_F(LineRestoreTest, ItmRstorBooksTheSavedSideAgain) {
    // Three chairs on each day from June 1 to 3, once for the item and once for the order, with no
    // commitments.
    const char* savedChairs =
        "06/01/2027 CHAIR 3/7 sub 0/0\n06/01/2027 CHAIR [0000401|WS1] 3 sub 0/0\n"
        "06/02/2027 CHAIR 3/7 sub 0/0\n06/02/2027 CHAIR [0000401|WS1] 3 sub 0/0\n"
        "06/03/2027 CHAIR 3/7 sub 0/0\n06/03/2027 CHAIR [0000401|WS1] 3 sub 0/0\n"
        "committed CANDLE 0\ncommitted CHAIR 0\ncommitted LINEN 0\ncommitted PLATE 0\n"
        "committed TENT 0\n";
    const std::vector<RestoreCase> cases = {
        {"a changed quantity goes back", [](LineRestoreTest& t) { t.enter(1, "CHAIR", 7); },
         savedChairs, "CHAIR 3 | last CHAIR 3 | RENT", ""},
        {"an item sold instead goes back to the rented item, its commitment released",
         [](LineRestoreTest& t) { t.enter(1, "PLATE", 5); }, savedChairs,
         "CHAIR 3 | last CHAIR 3 | RENT", ""},
        {"a line removed since it was loaded is not booked again",
         [](LineRestoreTest& t) {
             t.enter(1, "TENT", 1);
             // With XMAS as the saved item, the restore releases the tent and puts XMAS 3 on the
             // line, but books nothing for it.
             t.setLineFields(1, {{Line::origpartno, "XMAS"}});
         },
         "committed CANDLE 0\ncommitted CHAIR 0\ncommitted LINEN 0\ncommitted PLATE 0\n"
         "committed TENT 0\n",
         "XMAS 3 | last XMAS 3 | RENT", ""},
        {"an item gone from the inventory is told about and its booking left alone",
         [](LineRestoreTest& t) {
             t.enter(1, "TENT", 1);
             // Renaming the item after it was booked leaves the booking under TENT without an
             // inventory record. The chairs are booked again, the tent's days stay, and the
             // commitment list shows TENT2.
             t.setItem("TENT", {{data::Invt::part_numbr, "TENT2"}});
         },
         "06/01/2027 CHAIR 3/7 sub 0/0\n06/01/2027 CHAIR [0000401|WS1] 3 sub 0/0\n"
         "06/01/2027 TENT 1/1 sub 0/0\n06/01/2027 TENT [0000401|WS1] 1 sub 0/0\n"
         "06/02/2027 CHAIR 3/7 sub 0/0\n06/02/2027 CHAIR [0000401|WS1] 3 sub 0/0\n"
         "06/02/2027 TENT 1/1 sub 0/0\n06/02/2027 TENT [0000401|WS1] 1 sub 0/0\n"
         "06/03/2027 CHAIR 3/7 sub 0/0\n06/03/2027 CHAIR [0000401|WS1] 3 sub 0/0\n"
         "06/03/2027 TENT 1/1 sub 0/0\n06/03/2027 TENT [0000401|WS1] 1 sub 0/0\n"
         "committed CANDLE 0\ncommitted CHAIR 0\ncommitted LINEN 0\ncommitted PLATE 0\n"
         "committed TENT2 0\n",
         "CHAIR 3 | last CHAIR 3 | RENT",
         "message \"Note for Programmer: ROIKEY\" [Ok] Current Item TENT not found -> Ok\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new start, or bookings of the one before would add to its holdings.
        fresh();
        loadedLine("CHAIR", 3);
        c.change(*this);
        // Drops dialogs raised by loading and changing, so the transcript holds only those of
        // ItmRstor.
        dialogs.clearTranscript();
        line(1);
        ItmRstor(*g, workingIdentity(*g));
        EXPECT_EQ(c.held, holdings());
        EXPECT_EQ(c.sides, lineSides());
        EXPECT_EQ(c.shown, dialogs.transcript());
    }
}

// The reverse of the sold-item case: the two chairs leave no booked days behind and the commitment
// of 4 plates returns, with the category back to SALE.
TEST_F(LineRestoreTest, ASoldLineGoesBackToItsCommitment) {
    loadedLine("PLATE", 4);
    enter(1, "CHAIR", 2);
    line(1);
    ItmRstor(*g, workingIdentity(*g));
    EXPECT_EQ("committed CANDLE 0\ncommitted CHAIR 0\ncommitted LINEN 0\ncommitted PLATE 4\n"
              "committed TENT 0\n",
              holdings());
    EXPECT_EQ("PLATE 4 | last PLATE 4 | SALE", lineSides());
}

TEST_F(LineRestoreTest, ClearingTheOrderRestoresEveryChangedLine) {
    loadedLine("CHAIR", 3);
    const std::string saved = holdings();
    enter(1, "TENT", 2);
    enter(2, "PLATE", 3);
    WorkingOrderServices clearing;
    clearing.restoreLine = restoreLine;
    g->notupdatingforms = true;
    OrdInit(*g, clearing);
    EXPECT_EQ(saved, holdings());
}

TEST_F(LineRestoreTest, RstrLastPutsTheLineBackToWhatItBooks) {
    enter(1, "CHAIR", 3);
    const std::string booked = holdings();
    // Typed over without the change being applied yet.
    setLineFields(1, {{Line::orderqnty, 8.0}});
    RstrLast(*g);
    EXPECT_EQ(booked, holdings());
    EXPECT_EQ("CHAIR 3 | last CHAIR 3 | RENT", lineSides());
}

} // namespace
} // namespace zentu::orders
