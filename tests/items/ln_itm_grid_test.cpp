/*
 * Drives the item grid as a user would: a cell is entered, text is typed and the cell is left with
 * a key. The tests then look at the line's fields, the place of the cursor, the log of the host
 * and the quantity that the inventory counts as committed, since one keystroke can change all of
 * them. List and search windows are played by steps queued before the typing, and what they opened
 * on is kept in shown. Tables of cases call fresh() first, so that bookings and switches of one
 * case do not reach the next.
 */
#include "grid_fixture.h"

#include "orders/pole_display.h"

#include <vector>

namespace zentu::items::test {
namespace {

using orders::test::june;

class LnItmGridTest : public GridFixture {};

// What typing into an Item cell finds, opens and books.
TEST_F(LnItmGridTest, ItemCellLooksUpExactlyThroughTheListOrTheSearch) {
    struct Case {
        const char* name;
        const char* booked; // the line's item before typing ("" for a new line)
        const char* typed;
        // What the user does in the windows that open; a case in which none should open leaves
        // both lists of steps empty.
        std::vector<std::function<void(InvtPkList&)>> list;
        std::vector<std::function<void(InvtPkSearch&)>> search;
        const char* shown;
        const char* item; // the line's item after
        const char* committed; // what PLATE commits then
    };
    const auto select = [](InvtPkList& list) { list.select(); };
    const auto abandonList = [](InvtPkList& list) { list.abandon(); };
    const auto abandonSearch = [](InvtPkSearch& search) { search.abandon(); };
    // A full item name is accepted in small letters without a window. PLA is only a beginning, so
    // the list opens on PLATE, and abandoning it hands the typed text to the search. ZZZ leads
    // straight to the search, which starts empty. Clearing a booked cell brings the old item back
    // with its 4 still committed, while CANDLE typed over PLATE releases them.
    const std::vector<Case> cases = {
        {"exact", "", "plate", {}, {}, "", "PLATE", "4"},
        {"list", "", "PLA", {select}, {}, "list 'PLA' on PLATE\n", "PLATE", "4"},
        {"search", "", "ZZZ", {}, {abandonSearch}, "search ''\n", "", "0"},
        {"abandoned", "", "PLA", {abandonList}, {abandonSearch},
         "list 'PLA' on PLATE\nsearch 'PLA'\n", "", "0"},
        {"emptied", "PLATE", "", {}, {}, "", "PLATE", "4"},
        {"other booked", "PLATE", "CANDLE", {}, {}, "", "CANDLE", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (*c.booked) {
            enter(1, c.booked, 4);
            grid->refresh();
        } else {
            // The quantity stands in the line before the item does, so finding PLATE commits 4 at
            // once; a lookup that ends without an item commits nothing.
            setLineFields(1, {{Line::orderqnty, 4.0}});
        }
        for (const auto& step : c.list)
            listSteps.push_back(step);
        for (const auto& step : c.search)
            searchSteps.push_back(step);
        typeInto(1, GridCell::Item, c.typed);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(lineText(1, Line::partnumbr), c.item);
        EXPECT_EQ(orders::test::whole(itemValue("PLATE", data::Invt::committed)), c.committed);
    }
}

TEST_F(LnItmGridTest, ApostropheTakesTheItemOfTheLineAbove) {
    typeInto(1, GridCell::Item, "CHAIR");
    typeInto(2, GridCell::Item, "'");
    EXPECT_EQ(lineText(2, Line::partnumbr), "CHAIR");
    EXPECT_EQ(lineText(2, Line::lastpartno), "CHAIR");

    // On the first row it is looked up as typed, which finds nothing.
    fresh();
    // Queued before the typing, because the search opens and has to be answered while typeInto()
    // is still running.
    searchSteps.push_back([](InvtPkSearch& s) { s.abandon(); });
    typeInto(1, GridCell::Item, "'");
    EXPECT_EQ(shown, "search ''\n");
    EXPECT_EQ(lineText(1, Line::partnumbr), "");
}

TEST_F(LnItmGridTest, ScanGunBooksOneAndPassesToTheNextLineOrAPricelessYItemsPrice) {
    // An item with the price 0 whose name begins with Y. After the scan the cursor waits in its
    // Price cell, where a priced item lets it go on to the next line.
    addItem("Y 1", "SALE", 5, 0);
    table("ws").replace(data::WS::scangun, engine::Value(true));
    table("ws").update();

    typeInto(1, GridCell::Item, "PLATE", CellExit::Tab);
    EXPECT_EQ(lineNumber(1, Line::orderqnty), 1);
    EXPECT_EQ(itemValue("PLATE", data::Invt::committed), 1);
    EXPECT_EQ(grid->line(), 2);
    EXPECT_EQ(grid->cell(), GridCell::Item);

    typeInto(2, GridCell::Item, "Y 1", CellExit::Tab);
    EXPECT_EQ(grid->line(), 2);
    EXPECT_EQ(grid->cell(), GridCell::Price);

    // A line that already had an item gets no quantity from the scan.
    typeInto(1, GridCell::Item, "CANDLE", CellExit::Tab);
    // This 1 is still the quantity of the first scan. The cursor stops in Order, where it can be
    // changed.
    EXPECT_EQ(lineNumber(1, Line::orderqnty), 1);
    EXPECT_EQ(grid->cell(), GridCell::Order);
}

TEST_F(LnItmGridTest, KitWithoutQuantityHandsOverToAddKitButAScannedKitDoesNot) {
    addItem("PARTY", "RENT", 5, 50, {{data::Invt::kit, true}});
    typeInto(1, GridCell::Item, "PARTY");
    // The kit has no quantity yet, so the line is handed over to "addkit". Below, the scan gives
    // it a quantity of 1 and that entry is missing.
    EXPECT_EQ(host->log, "cleartots addkit ");

    // fresh() also takes away the item added above, so the kit has to be added again.
    fresh();
    addItem("PARTY", "RENT", 5, 50, {{data::Invt::kit, true}});
    table("ws").replace(data::WS::scangun, engine::Value(true));
    table("ws").update();
    typeInto(1, GridCell::Item, "PARTY");
    EXPECT_EQ(host->log, "cleartots ");
    EXPECT_EQ(lineNumber(1, Line::orderqnty), 1);
}

TEST_F(LnItmGridTest, FirstValidationOfANewOrderMarksItUnchangedOnlyWithoutAnItem) {
    struct Case {
        const char* name;
        const char* typed;
        bool nochanges;
    };
    for (const Case& c : {Case{"nothing taken", "", true}, Case{"item booked", "PLATE", false}}) {
        SCOPED_TRACE(c.name);
        fresh();
        // Marks a new order whose first validation is still to come. That validation must clear
        // the mark whether or not an item was found.
        g->afterordinit = true;
        // Starts as false, so that the empty case proves the flag is set to true and not just left
        // as it was.
        g->nochanges = false;
        setLineFields(1, {{Line::orderqnty, 2.0}});
        typeInto(1, GridCell::Item, c.typed);
        EXPECT_EQ(g->nochanges, c.nochanges);
        EXPECT_FALSE(g->afterordinit);
    }
}

TEST_F(LnItmGridTest, XTypedOverABookedLineGivesItsBookingBack) {
    typeInto(1, GridCell::Item, "PLATE");
    typeInto(1, GridCell::Order, "3");
    ASSERT_EQ(itemValue("PLATE", data::Invt::committed), 3);
    // The small letter is stored as a capital and turns the line into a text line. The 3 plates
    // committed go back, so the count falls to 0.
    typeInto(1, GridCell::Item, "x");
    EXPECT_EQ(lineText(1, Line::partnumbr), "X");
    EXPECT_EQ(itemValue("PLATE", data::Invt::committed), 0);
}

// The quantity's checks in RENT start mode, and booking when the cursor leaves the cell.
TEST_F(LnItmGridTest, QuantityIsCheckedThenBookedOnLeavingTheCell) {
    struct Case {
        const char* name;
        const char* item;
        FieldList header;
        // Copied to gvNaltoAcct. When it is set, the start and end times are checked as well as
        // the dates.
        bool client;
        const char* transcript; // the message's title, or nothing
        double qty;            // the line's quantity after
    };
    // The date that the "copied dates" case uses for an order whose dates were not yet renewed.
    const engine::Date copy = engine::Date::fromYmd(1990, 1, 1);
    // PLATE is a sale item and is booked without an out date, where CHAIR is refused. In the last
    // case the start, 3 June at 10AM, lies after the end, 1 June at 9AM.
    const std::vector<Case> cases = {
        {"booked", "CHAIR", {}, false, "", 3},
        {"no out date", "CHAIR", {{data::Order::toshipdt, engine::Date()}}, false,
         "Cannot track available items unless OUT date and Proposed IN date are specified.", 0},
        {"copied dates", "CHAIR", {{data::Order::instoredt, copy}}, false,
         "Copied order needs new OUT date and IN date.", 0},
        {"sale line without dates", "PLATE", {{data::Order::toshipdt, engine::Date()}}, false,
         "", 3},
        {"client without times", "CHAIR", {}, true,
         "Cannot track availability unless START and END times are set.", 0},
        {"client start after end", "CHAIR",
         {{data::Order::sttm, "10AM"},
          {data::Order::entm, "9AM"},
          {data::Order::eventst, engine::DateTime(june(3), 0)},
          {data::Order::eventen, engine::DateTime(june(1), 0)}},
         true, "Cannot track availability unless START is before END.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        g->gvNaltoAcct = c.client;
        typeInto(1, GridCell::Item, c.item);
        // The header changes only after the item is in, and the transcript is emptied next, so
        // that what follows is the answer to the quantity alone.
        setOrder(c.header);
        dialogs.clearTranscript();
        grid->enter(1, GridCell::Order);
        grid->type("3");
        grid->leave(CellExit::Tab);
        const std::string transcript = dialogs.transcript();
        if (*c.transcript) {
            EXPECT_NE(transcript.find(c.transcript), std::string::npos) << transcript;
            EXPECT_NE(transcript.find("Resetting Order Qty."), std::string::npos);
        } else {
            EXPECT_EQ(transcript.find("Resetting"), std::string::npos) << transcript;
        }
        EXPECT_EQ(lineNumber(1, Line::orderqnty), c.qty);
        // lastoq follows the quantity both ways: 3 after a booking and 0 after a refusal. If it
        // kept a refused quantity, it would no longer agree with what is booked.
        EXPECT_EQ(lineNumber(1, Line::lastoq), c.qty);
    }
}

TEST_F(LnItmGridTest, QuantityWaitsForLeavingTheCellToBook) {
    typeInto(1, GridCell::Item, "PLATE");
    grid->enter(1, GridCell::Order);
    grid->type("5");
    grid->validateItem(); // a validation of another cell books nothing of the quantity
    EXPECT_EQ(itemValue("PLATE", data::Invt::committed), 0);
    grid->leave(CellExit::Enter);
    EXPECT_EQ(itemValue("PLATE", data::Invt::committed), 5);
    EXPECT_EQ(grid->line(), 1);
    EXPECT_EQ(grid->cell(), GridCell::Desc); // a sale item is priced at a flat rate
    // The extension is worked out on leaving the cell: 5 plates at 2.00 make 10.
    EXPECT_EQ(lineNumber(1, Line::priceext), 10);
    EXPECT_FALSE(g->nochanges);
}

TEST_F(LnItmGridTest, UnitIdIsBlankedForMoreThanOneEvenWhenTheQuantityIsRefused) {
    typeInto(1, GridCell::Item, "CHAIR");
    setLineFields(1, {{Line::unitid, "C-7"}});
    // Without an out date the quantity of 2 is refused and set to 0, but the Id C-7 is gone all
    // the same, as blanking it is not undone by the refusal.
    setHeader({{data::Order::toshipdt, engine::Date()}});
    typeInto(1, GridCell::Order, "2");
    EXPECT_EQ(lineText(1, Line::unitid), "");
    EXPECT_EQ(lineNumber(1, Line::orderqnty), 0);
    EXPECT_NE(dialogs.transcript().find(
                  "Setting serial number/Id to blank for order quantity > 1."),
              std::string::npos);
}

TEST_F(LnItmGridTest, EnteringACellRedirectsTheCursor) {
    struct Case {
        const char* name;
        const char* item;
        FieldList line;
        FieldList company;
        bool flat;
        int at;
        GridCell cell;
        int toLine;
        GridCell to;
    };
    const std::vector<Case> cases = {
        {"Ln# always", "PLATE", {}, {}, false, 3, GridCell::LnNum, 3, GridCell::Item},
        {"Order of an empty line", "", {}, {}, false, 3, GridCell::Order, 3, GridCell::Item},
        {"Order of a text line", "X NOTE", {}, {}, false, 3, GridCell::Order, 3, GridCell::Item},
        {"Order of an item", "PLATE", {}, {}, false, 3, GridCell::Order, 3, GridCell::Order},
        {"Tm Qty at a flat rate", "PLATE", {}, {}, true, 3, GridCell::TimeQty, 3, GridCell::Desc},
        {"Tm Qty of FLAT RATE", "PLATE", {{Line::timeunit, "FLAT RATE"}}, {}, false, 3,
         GridCell::TimeQty, 3, GridCell::Desc},
        {"Tm Unit at a flat rate", "PLATE", {}, {}, true, 3, GridCell::TimeUnit, 3,
         GridCell::Order},
        {"locked description, no unit ids", "PLATE", {{Line::desclock, true}}, {}, false, 3,
         GridCell::Desc, 3, GridCell::Price},
        {"unit ids in use", "PLATE", {}, {{data::CoCtrl::itemuids, true}}, false, 3,
         GridCell::SnId, 3, GridCell::SnId},
        {"item without serial numbers", "PLATE", {{Line::nosns, true}},
         {{data::CoCtrl::itemuids, true}}, false, 3, GridCell::SnId, 3, GridCell::Price},
        {"Price of an empty line", "", {}, {}, false, 3, GridCell::Price, 3, GridCell::Item},
        {"Extension", "PLATE", {}, {}, false, 3, GridCell::Ext, 4, GridCell::Item},
        {"Extension of line 500", "PLATE", {}, {}, false, 500, GridCell::Ext, 500,
         GridCell::Ext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setLineFields(c.at, {{Line::partnumbr, c.item}});
        setLine(c.at, c.line);
        setCompany(c.company);
        g->gvCoFlatRate = c.flat;
        grid->enter(c.at, c.cell);
        EXPECT_EQ(grid->line(), c.toLine);
        EXPECT_EQ(grid->cell(), c.to);
    }
    // Behind another window the cursor stays where it was put.
    host->top = false;
    grid->enter(3, GridCell::LnNum);
    EXPECT_EQ(grid->cell(), GridCell::LnNum);
}

// "Hide Kit Components": the cursor's moves pass over the hidden lines as if they were not
// there, and the last row shown ends the grid.
TEST_F(LnItmGridTest, HiddenKitComponentsArePassedOverByEveryMove) {
    for (const int n : {3, 4, 500})
        setLineFields(n, {{Line::component, true}});
    setLineFields(2, {{Line::orderqnty, 6.0}});
    EXPECT_EQ(grid->rowCount(), 500);
    table("tmpitems").setFilter(
        [](const engine::OpenTable& l) { return !l.logical(Line::component); });
    grid->refresh();
    EXPECT_EQ(grid->rowCount(), 497);

    const struct Move {
        const char* name;
        int at;
        GridCell cell;
        CellExit exit;
        int toLine;
        GridCell to;
    } moves[] = {
        {"Down over them", 2, GridCell::Item, CellExit::Down, 5, GridCell::Item},
        {"Up over them", 5, GridCell::Item, CellExit::Up, 2, GridCell::Item},
        {"Up from the first row", 1, GridCell::Item, CellExit::Up, 1, GridCell::Item},
        {"Shift+Tab back to the row above", 5, GridCell::Item, CellExit::ShiftTab, 2,
         GridCell::TimeQty},
        {"Down from the last row shown", 499, GridCell::Item, CellExit::Down, 499,
         GridCell::Item},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        grid->enter(m.at, m.cell);
        grid->leave(m.exit);
        EXPECT_EQ(grid->line(), m.toLine);
        EXPECT_EQ(grid->cell(), m.to);
    }
    // The Extension cell hands on to the next row shown, but not from the last.
    grid->enter(2, GridCell::Ext);
    EXPECT_EQ(grid->line(), 5);
    EXPECT_EQ(grid->cell(), GridCell::Item);
    grid->enter(499, GridCell::Ext);
    EXPECT_EQ(grid->line(), 499);
    EXPECT_EQ(grid->cell(), GridCell::Ext);
    // The apostrophe takes the quantity of the row shown above.
    setLineFields(5, {{Line::partnumbr, "PLATE"}, {Line::lastpartno, "PLATE"}});
    // The line was given an item first, because the Order cell of an empty line would send the
    // cursor to Item and the apostrophe would not reach the quantity.
    grid->enter(5, GridCell::Order);
    grid->apostropheKey();
    EXPECT_EQ(grid->text(), "6.00");

    table("tmpitems").clearFilter();
    grid->refresh();
    EXPECT_EQ(grid->rowCount(), 500);
    grid->enter(2, GridCell::Item);
    grid->leave(CellExit::Down);
    EXPECT_EQ(grid->line(), 3);
}

TEST_F(LnItmGridTest, RowColoursShowKeptPricesOrSubrentals) {
    struct Case {
        const char* name;
        // Selects what the colour tells. When true only a kept price counts, and a subrental stays
        // white; when false only subrentals count, and a kept price stays white.
        bool lk4;
        FieldList line;
        RowColour colour;
    };
    // For a subrental the vendor number makes the difference between green and yellow, not the
    // count, which is 2 in both cases.
    const std::vector<Case> cases = {
        {"kept price", true, {{data::TmpItems::nonewprice, true}}, kOrange},
        {"copy, confirmed", true, {{Line::subcount, 2.0}}, kWhite},
        {"no subrental", false, {{data::TmpItems::nonewprice, true}}, kWhite},
        {"subrented from a vendor", false, {{Line::subcount, 2.0}, {Line::subvendnum, "  12"}},
         kLightGreen},
        {"subrental without vendor", false, {{Line::subcount, 2.0}}, kLightYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setLine(1, c.line);
        EXPECT_EQ(rowColour(c.lk4, line(1)), c.colour);
    }
}

TEST_F(LnItmGridTest, PriceConfirmedWithTheKeyboardClearsTheOrangeMark) {
    for (int n : {1, 2, 3}) {
        setLineFields(n, {{Line::partnumbr, "PLATE"}, {Line::price1, 2.0}});
        if (n != 2)
            setLineFields(n, {{data::TmpItems::nonewprice, true}});
    }
    g->gvLk4NoNewPrices = true;
    grid->refresh();
    EXPECT_EQ(grid->line(), 1);

    // A mouse click leaves the mark; Enter confirms it and the refresh leads to the next.
    grid->enter(1, GridCell::Price);
    grid->click(2, GridCell::Item);
    grid->refresh();
    EXPECT_EQ(grid->line(), 1);
    grid->enter(1, GridCell::Price);
    grid->leave(CellExit::Enter);
    grid->refresh();
    EXPECT_EQ(grid->line(), 3);
    grid->enter(3, GridCell::Price);
    grid->leave(CellExit::Down);
    grid->refresh();
    // The refresh finds no mark left and ends the mode by itself. The log agrees: three refreshes
    // that still found a mark gave "orange+", and this fourth one gives "orange-".
    EXPECT_FALSE(g->gvLk4NoNewPrices);
    EXPECT_EQ(host->log, "orange+ orange+ orange+ orange- ");
}

TEST_F(LnItmGridTest, ItemCellKeysAndClicks) {
    setLineFields(1, {{Line::orderqnty, 2.0}});
    grid->enter(1, GridCell::Item);
    EXPECT_TRUE(host->altR);
    grid->type("x");
    // Enter accepts the X line at once, before the cell is left, and is the "xitem" at the head of
    // the log.
    grid->enterKey();
    EXPECT_EQ(lineText(1, Line::partnumbr), "X");
    grid->leave(CellExit::Enter);
    EXPECT_EQ(grid->cell(), GridCell::Item); // a text line takes no quantity

    typeInto(2, GridCell::Item, "PLATE");
    EXPECT_EQ(grid->cell(), GridCell::Order);
    // altR is on only while the cursor is in the Item cell, and typing PLATE has moved it on to
    // Order.
    EXPECT_FALSE(host->altR);
    typeInto(2, GridCell::Order, "2");
    grid->enter(3, GridCell::Item);
    grid->type("PLATE");
    grid->leave(CellExit::Tab);
    grid->apostropheKey();
    grid->leave(CellExit::Tab);
    EXPECT_EQ(lineNumber(3, Line::orderqnty), 2);

    grid->rightClick(2, GridCell::Order);
    grid->rightClick(2, GridCell::Item);
    grid->rightClick(2, GridCell::Price);
    grid->doubleClick(2, GridCell::LnNum);
    // The log keeps the order of the calls: the X line, one "cleartots" for each PLATE typed, and
    // then the four mouse actions above.
    EXPECT_EQ(host->log, "xitem cleartots cleartots F7 F8 settings itemdtl ");
}

TEST_F(LnItmGridTest, PoleLineIsTheDescriptionAndTheExtension) {
    // After two control characters come 30 characters of text, cut or filled with blanks, two
    // blanks and the amount set right in 8 places. The literal is split after \x11 because the C
    // of "Chair" would otherwise be read as a further hexadecimal digit.
    EXPECT_EQ(orders::poleLine("Chair, white folding, with a padded seat", 12.5),
              "\x1F\x11" "Chair, white folding, with a p  " "   12.50");
    EXPECT_EQ(orders::poleLine("Tent", -3), "\x1F\x11" "Tent" + std::string(26, ' ') + "  " + "   -3.00");

    g->gvUsePolePtr = true;
    typeInto(1, GridCell::Item, "PLATE");
    typeInto(1, GridCell::Order, "2");
    ASSERT_EQ(host->pole.size(), 2u);
    // One line is sent for the item and one for the quantity. The second shows the new extension,
    // 2 plates at 2.00.
    EXPECT_EQ(host->pole[1], orders::poleLine("PLATE desc", 4));
}

} // namespace
} // namespace zentu::items::test
