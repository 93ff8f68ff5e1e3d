// A day at the counter in the real program: log in, open the day, key a customer and an order,
// print and take payment, post, sell at the counter, and start again on the same installation.
#include "counter.h"

#include "entry/kyt_ord_fm.h"
#include "items/kyt_itm_fm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

using DayAtTheCounter = AtTheCounter;

// The pads of the main menu bar, as shown, separated by " | ".
std::string menuPads(ui::MainWindow& main) {
    // Builds the list from visible pads alone, so a hidden pad leaves no gap or double separator.
    // The ampersand Qt uses to mark a mnemonic is stripped from the label, which lets the test
    // compare against the words as a user reads them. A bar with no visible pad gives an empty
    // string.
    std::string out;
    for (QAction* pad : main.menuBar()->actions()) {
        if (pad->isVisible()) {
            out += (out.empty() ? "" : " | ") + pad->text().remove('&').toStdString();
        }
    }
    return out;
}

// The day's opening cash rows, as the next start reads them to know the day is open.
std::string openingCash(const Installation& installation) {
    // Reads the data file through its own connection, not through the program's open tables, so
    // the result is what has reached the file. The query text has columns parted by " | ", strings
    // in quotes and a newline after each row. typepay is not trimmed, which is why callers expect
    // CASH with its padding.
    testing::OutsideDatabase data(installation.dataFile());
    return data.query("SELECT typepay, acctnum, payment FROM CashTrns");
}

// The amount keyed at login, 125.50, must end up as a single cash row. The number is compared as
// the query prints it, 125.5, without the trailing zero.
TEST_F(DayAtTheCounter, LoginDailySetupAndTheMainMenu) {
    start([](Counter& c) { logIn(c, "125.50"); });
    ui::MainWindow& main = m_program->application().mainWindow();
    EXPECT_EQ(menuPads(main),
              "Quit | Get An Order | View Orders | Order Actions | File Maintenance | Reports | "
              "Production | Misc. | Edit");
    Counter c(main);
    // This step has no keys of its own. It makes play() succeed only if the customer window comes
    // forward with its Find button as the target.
    c.step("the main menu brings the customer window forward",
           {" Customer Information ", "FindBtn"});
    EXPECT_TRUE(c.play());
    EXPECT_EQ(openingCash(m_installation), "'CASH      ' | '000000' | 125.5\n")
        << "the day's opening cash row";
}

// Checks both rows that addCustomer leaves behind: the customer itself in AcctInfo and its
// delivery location in ShipTo. The two are tied by acctnum, so the number is read back from the
// first to check the second.
TEST_F(DayAtTheCounter, NewCustomerThroughTheSearchWithADeliveryLocation) {
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    addCustomer(c);
    EXPECT_TRUE(c.play());
    testing::OutsideDatabase data(m_installation.dataFile());
    // The query result ends with a newline. The ShipTo expectation below cuts that last character
    // off, so the quoted account number can be followed by the rest of the row on the same line.
    const std::string customer = data.query(
        "SELECT acctnum FROM AcctInfo WHERE company LIKE 'Harbor Lights Events%'");
    EXPECT_EQ(data.query("SELECT trim(company), trim(firstname), trim(lastname), trim(addr1), "
                         "trim(city), trim(state), trim(zip), trim(phone) FROM AcctInfo "
                         "WHERE company LIKE 'Harbor%'"),
              "'Harbor Lights Events' | 'Nora' | 'Vale' | '12 Pier Road' | 'Port Ash' | 'KS' | "
              "'66101' | '207-555-0142'\n")
        << "the new customer's row";
    // The location is looked up through the customer's account number and not by its own name. A
    // location saved under another account would give an empty result here, and one customer with
    // two locations would give two rows.
    EXPECT_EQ(data.query("SELECT acctnum, locatnum, typeabbr, trim(company), trim(lastname), "
                         "trim(addr1), trim(state), trim(zip) FROM ShipTo WHERE acctnum = "
                         "(SELECT acctnum FROM AcctInfo WHERE company LIKE 'Harbor%')"),
              customer.substr(0, customer.size() - 1) +
                  " | '000001' | 'CS' | 'Cliffside Pavilion' | 'Moss' | '300 Bluff Way' | 'KS' | "
                  "'66102'\n")
        << "the customer's first delivery location";
}

// The new customer's rental order, keyed from the delivery window on: its out and due dates
// with the event's times, then the header.
TEST_F(DayAtTheCounter, RentalOrderKeyedFromTheDeliveryWindowTakesItsDatesAndEventTimes) {
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    addCustomer(c);
    // keyDates carries on from where addCustomer leaves the focus, so the two must be called in
    // this order and on the same counter.
    keyDates(c);
    EXPECT_TRUE(c.play());
    // The order has only been keyed, not placed, so the check reads the working table TmpOrder in
    // the workstation's Temp folder instead of the Order table in the main data file.
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT custnumbr, toshipdt, instoredt, eventst, eventen FROM TmpOrder"),
              "'000034' | '2027-01-15' | '2027-01-18' | '2027-01-16 10:00:00' | "
              "'2027-01-16 16:00:00'\n")
        << "the working order's dates";
}

// Grid columns are picked by their captions. The same list is used before placing and after
// loading back, so both readings have the same shape and can be compared with one expected text.
const std::vector<std::string> kLineColumns = {"Ln#", "Item", "Order", "Price", "Extension"};

// The item and order totals the items window shows.
std::string totalsShown(ui::MainWindow& main) {
    // A missing window or box turns into the text "(no box)" instead of a null dereference, so a
    // failure shows up as a readable difference in the comparison.
    QWidget* window = itemsWindow(main);
    const auto shown = [window](const char* name) {
        auto* box = window ? window->findChild<QLineEdit*>(name) : nullptr;
        return box ? text(box->text().trimmed()) : std::string("(no box)");
    };
    return "item total " + shown("ItemTot") + ", order total " + shown("OrdTot");
}

// The order as saved: its header and its lines as the tables hold them.
std::string savedOrder(const Installation& installation) {
    testing::OutsideDatabase data(installation.dataFile());
    // Two results are joined into one text: the header row first, then the lines sorted by line
    // number. Order is quoted because it is an SQL keyword. Rows with a blank part number are left
    // out, so an empty line saved with the order would not upset the comparison.
    return data.query("SELECT ordernumbr, custnumbr, toshipdt, instoredt, eventst, eventen, "
                      "timeqty, trim(timeunit), trim(status) FROM \"Order\"") +
           data.query("SELECT ordernumbr, linenumbr, trim(partnumbr), orderqnty, trim(salescat) "
                      "FROM OrdItem WHERE trim(partnumbr) <> '' ORDER BY linenumbr");
}

// The customer's rental order keyed to the end: four rental lines and a sale line, a quantity
// changed and a line deleted, placed; the screen cleared, the order found again through the
// order views and Get An Order, and loaded back as it was saved.
TEST_F(DayAtTheCounter, RentalOrderWithItsLinesIsPlacedFoundAgainAndLoadedBackUnchanged) {
    start([](Counter& c) { logIn(c, "0"); });
    // The steps' actions write what they see into shared strings, held by shared pointers that the
    // actions copy. The values are read after play() has returned; this one holds the last grid
    // state for the failure message.
    auto seen = std::make_shared<std::string>();
    Counter c(mainWindow());
    addCustomer(c);
    keyDates(c);
    c.step("the header has the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("TimeQty"); });
    c.step("the order is billed for one time unit", {entry::kytOrdFmCaption(), "TimeQty"},
           [] { type("1"); tabTo("TimeUnit"); });
    c.step("a key in the Unit box opens the time units", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { type("W"); });
    c.step("the time units to choose from", {"Select One", "ListBox1"}, [] {
        // Walks down at most five rows until WEEKEND is current, then takes the current row. The
        // limit keeps the loop from running on if the unit is not listed; the wrong unit is then
        // caught by the check in the next step.
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        for (int keys = 0; list && keys < 5; ++keys) {
            if (list->currentItem() && list->currentItem()->text().trimmed() == "WEEKEND") {
                break;
            }
            press(Qt::Key_Down);
        }
        enter();
    });
    c.step("the weekend is the order's unit", {entry::kytOrdFmCaption(), "TimeUnit"}, [] {
        EXPECT_EQ(text(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text().trimmed()),
                  "WEEKEND")
            << "the header's Unit";
        press(Qt::Key_F4);
    });
    keyLine(c, 1, "TBL60RND", "10", seen);
    keyLine(c, 2, "CHRCHIAV", "80", seen);
    keyLine(c, 3, "LIN90RND", "10", seen);
    keyLine(c, 4, "TENT2040", "1", seen);
    keyLine(c, 5, "FUELCAN", "12", seen);
    inGrid(c, "the five lines are in; back up to line 3", "line 6 Item",
           moveTo("line 3 Item", Qt::Key_Up), seen);
    inGrid(c, "on to line 3's quantity", "line 3 Item", moveTo("line 3 Order"), seen);
    inGrid(c, "the quantity of line 3 changed", "line 3 Order",
           [] { type("12"); press(Qt::Key_Down); }, seen);
    inGrid(c, "down to the tent on line 4; F12 goes to the payment", "line 4 Order",
           [] { press(Qt::Key_F12); }, seen);
    c.step("Tab from the payment reaches Delete Item", {kItems, "Payment"},
           [] { tabTo("DelItmCmd"); });
    c.step("Delete Item deletes the line the cursor was on", {kItems, "DelItmCmd"},
           [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.step("the deletion is confirmed", {"Confirmation required.", ""}, [] { enter(); });
    auto totals = std::make_shared<std::string>();
    auto lines = std::make_shared<std::string>();
    // Totals and rows are copied before Ctrl+S, so they record the screen as keyed. They are
    // compared later with the same order after it has been saved and loaded again.
    c.step("the line is gone; Ctrl+S places the order", {kItems, ""}, [this, totals, lines] {
        *totals = totalsShown(mainWindow());
        *lines = gridRows(itemsGrid(mainWindow()), kLineColumns);
        press(Qt::Key_S, Qt::ControlModifier);
    });
    c.step("placing asks to keep the delivery address keyed", {"Confirmation requested.", ""},
           [] { enter(); });
    // Clearing the screen matters for the proof at the end: without it, the rows seen after Get a
    // Specific Order could simply be the ones left from keying.
    c.step("the order is placed; Ctrl+W clears the screen for the next order", {kItems, ""},
           [] { press(Qt::Key_W, Qt::ControlModifier); });
    inGrid(c, "the screen is clear; Alt+V opens View Orders", "line 1 Item",
           [] { press(Qt::Key_V, Qt::AltModifier, "v"); }, seen);
    // A dropped-down menu is recognised by Qt's active popup, so this step waits on a condition of
    // its own instead of a window caption and a focused widget.
    c.stepWhen("View Orders drops down", "the View Orders menu",
               [] { return QApplication::activePopupWidget() != nullptr; },
               [] { press(Qt::Key_Down); enter(); });
    c.step("In Invoice Number Order asks for the number", {"Enter Order #", "ordernum"},
           [] { type("1"); enter(); });
    auto viewed = std::make_shared<std::string>();
    c.step("the Order View Form shows the order", {"Order View Form", "LnItmGrid", false},
           [viewed] {
               // The view is modal, and its contents are copied into the string before Escape
               // closes it. After that key the widgets should not be touched.
               QWidget* view = QApplication::activeModalWidget();
               auto* number = view->findChild<QLineEdit*>("ordernumbr");
               *viewed = "order " + text(number->text()) + "\n" +
                         gridRows(view->findChild<QTableView*>("LnItmGrid"),
                                  {"Ln#", "Item #", "Ordered", "Unit Price", "Line Total"});
               press(Qt::Key_Escape);
           });
    c.step("Esc closes the view; Ctrl+A in the items window gets a specific order",
           {kItems, ""}, [] { press(Qt::Key_A, Qt::ControlModifier); });
    c.step("Get a Specific Order asks for the number", {"Get a Specific Order", "ordernum"},
           [] { type("1"); enter(); });
    // Loading puts the focus on the out date in the header, not on Long Term as a newly keyed
    // order does. F4 is then needed to get to the lines.
    c.step("the order is loaded back and the header shows it; F4 goes on to its lines",
           {entry::kytOrdFmCaption(), "datetoship"}, [] { press(Qt::Key_F4); });
    auto cell = std::make_shared<std::string>();
    inGrid(c, "the items window shows the loaded order", "line 1 Item", [cell] {
        *cell = text(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text().trimmed());
    }, seen);
    // If the script stopped part way, the test ends here with the last grid state seen. The
    // comparisons below would otherwise add failures that only repeat the first one.
    const bool played = c.play();
    EXPECT_TRUE(played) << "last seen: " << *seen;
    if (!played) {
        return;
    }
    const std::string keyed = "1 | TBL60RND | 10.00 | 16.000 | 160.00\n"
                              "2 | CHRCHIAV | 80.00 | 10.000 | 800.00\n"
                              "3 | LIN90RND | 12.00 | 14.000 | 168.00\n"
                              "5 | FUELCAN | 12.00 | 2.500 | 30.00\n";
    EXPECT_EQ(*lines, keyed) << "the lines keyed";
    EXPECT_EQ(*totals, "item total 1158.00, order total 1350.24")
        << "the totals once the tent was deleted";
    EXPECT_EQ(savedOrder(m_installation),
              "'0000001' | '000034' | '2027-01-15' | '2027-01-18' | '2027-01-16 10:00:00' | "
              "'2027-01-16 16:00:00' | 1.0 | 'WEEKEND' | 'PLACED'\n"
              "'0000001' | 1.0 | 'TBL60RND' | 10.0 | 'RENT'\n"
              "'0000001' | 2.0 | 'CHRCHIAV' | 80.0 | 'RENT'\n"
              "'0000001' | 3.0 | 'LIN90RND' | 12.0 | 'RENT'\n"
              "'0000001' | 5.0 | 'FUELCAN' | 12.0 | 'SALE'\n")
        << "the order and its lines as placed";
    EXPECT_EQ(*viewed, "order 0000001\n"
                       "1 | TBL60RND | 10.00 | 16.000 | 160.00\n"
                       "2 | CHRCHIAV | 80.00 | 10.000 | 800.00\n"
                       "3 | LIN90RND | 12.00 | 14.000 | 168.00\n"
                       "5 | FUELCAN | 12.00 | 2.500 | 30.00\n")
        << "the order as the Order View Form shows it";
    // This reads the grid that is on screen now, after the load, and holds it against the very
    // text used for the keyed lines. Any change of quantity, price or line number on the way
    // through the tables would show here.
    EXPECT_EQ(gridRows(itemsGrid(mainWindow()), kLineColumns), keyed) << "the lines loaded back";
    EXPECT_EQ(totalsShown(mainWindow()), *totals) << "the totals loaded back";
    EXPECT_EQ(*cell, "TBL60RND") << "the Item cell the cursor stands in after the load";
}

// The program ended and started again on the same installation: the day stays open (no
// Daily Setup), its opening cash is the one row, and the order placed before, got by its
// number, comes back with its line and its customer.
TEST_F(DayAtTheCounter, RestartOnTheSameInstallation) {
    start([](Counter& c) { logIn(c, "40"); });
    {
        // The counter works on the main window of the running program, so it is kept in a block of
        // its own and is gone before that program is destroyed below.
        Counter c(mainWindow());
        addCustomer(c);
        c.step("the delivery window stays once the address is saved", {"Delivery Information", ""},
               [] { press(Qt::Key_F4); });
        c.step("F4 brings the order header forward and it asks for the dates",
               {"Enter Dates & Times", "datetoship"}, [] { tabTo("datetoship"); });
        // Only the out and in-store dates are keyed here, without event times. They differ from
        // the dates in the other order test and are recognised again after the restart.
        fill(c, "Enter Dates & Times", {{"datetoship", "02/05/2027"}, {"InStoreDt", "02/07/2027"}},
             "UseDates");
        c.step("Tab reaches the button that takes the dates", {"Enter Dates & Times", "UseDates"},
               [] { enter(); });
        c.step("the header takes the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
               [] { press(Qt::Key_F4); });
        c.step("F4 brings the items window forward", {items::kytItmFmCaption(), "cellEditor"},
               [] {
                   type("FUELCAN");
                   enter();
                   type("10");
                   enter();
                   press(Qt::Key_S, Qt::ControlModifier);
               });
        c.step("Ctrl+S asks to keep the delivery address with the order",
               {"Confirmation requested.", ""}, [] { enter(); });
        c.step("the order is placed and the items window stays", {items::kytItmFmCaption(), ""});
        EXPECT_TRUE(c.play());
    }
    // Destroys the first program while m_installation stays, so the next start finds the same data
    // files. The order has to be placed before this point, since the check is that it comes back
    // from what was stored.
    m_program.reset();

    start([](Counter& c) { logIn(c, ""); });
    Counter c(mainWindow());
    c.step("the main menu brings the customer window forward again",
           {" Customer Information ", "FindBtn"}, [] { press(Qt::Key_F4); });
    // The note appears while the focus is moving to the header and has to be dismissed before the
    // date form can be reached. The condition tests for a note first, because waitingNote() can
    // return null.
    c.stepWhen("F4 with no customer goes to the order header, which notes its pay-by",
               "the note of the default pay-by, waiting",
               [] { return waitingNote() && waitingNote()->text().startsWith("PAY BY"); },
               [] { press(Qt::Key_Escape); });
    c.step("the header asks for the dates", {"Enter Dates & Times", "datetoship"},
           [] { press(Qt::Key_F4); });
    // These dates belong to the blank order on screen and are only passed through. Loading order 1
    // replaces them, which the TmpOrder check at the end confirms.
    c.step("F4 takes the dates offered", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the items window forward", {items::kytItmFmCaption(), "cellEditor"},
           [] { press(Qt::Key_A, Qt::ControlModifier); });
    c.step("Ctrl+A asks for the order's number", {"Get a Specific Order", "ordernum"}, [] {
        type("1");
        enter();
    });
    c.step("the order comes back on its out date in the header",
           {entry::kytOrdFmCaption(), "datetoship"}, [] { press(Qt::Key_F4); });
    c.step("F4 shows its lines", {items::kytItmFmCaption(), "cellEditor"},
           [] { press(Qt::Key_F4); });
    std::string company;
    // The name is taken from the active window while this step is current. If the box is not
    // found, the string stays empty and the comparison after play() fails.
    c.step("F4 shows the order's customer", {" Customer Information ", ""}, [&company] {
        if (auto* box = QApplication::activeWindow()->findChild<QLineEdit*>("Company")) {
            company = text(box->text().trimmed());
        }
    });
    EXPECT_TRUE(c.play());
    EXPECT_EQ(company, "Harbor Lights Events") << "the customer window after the order came back";
    // One row with 40.0 is the proof that the second start did not open the day again; another
    // opening would have added a row or changed the amount.
    EXPECT_EQ(openingCash(m_installation), "'CASH      ' | '000000' | 40.0\n");
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    // The dates keyed as 02/05/2027 and 02/07/2027 are stored year first, 2027-02-05 and
    // 2027-02-07. Status PLACED and number 0000001 show that the working order now holds the saved
    // order, not the blank one begun after the restart.
    EXPECT_EQ(temp.query("SELECT ordernumbr, custnumbr, trim(status), toshipdt, instoredt "
                         "FROM TmpOrder"),
              "'0000001' | '000034' | 'PLACED' | '2027-02-05' | '2027-02-07'\n")
        << "the order placed before the restart, loaded into the working order";
    EXPECT_EQ(temp.query("SELECT linenumbr, trim(partnumbr), orderqnty FROM TmpItems "
                         "WHERE trim(partnumbr) <> ''"),
              "1.0 | 'FUELCAN' | 10.0\n")
        << "its line";
}

} // namespace
} // namespace zentu::e2e
