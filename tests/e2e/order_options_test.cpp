// The order header's options in the real program, by keys: the order-wide discount, the
// additional order information, the calculation options and the caterer search, each reached
// from the header.
#include "counter.h"

#include "shell/procedure_registry.h"
#include "shell/widgets/application.h"

#include "entry/event_pk.h"
#include "entry/kyt_old_or.h"
#include "entry/kyt_ord_fm.h"
#include "entry/ord_info2.h"
#include "entry/order_ops.h"

#include "data/company.h"
#include "data/passwords.h"
#include "engine/open_table.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

using OrderOptions = AtTheCounter;

// From the customer window to the header of a new order for no customer yet, its dates taken.
void toTheHeader(Counter& c) {
    // Each step names the window and control it waits for, then presses the keys that bring about
    // the state the next step waits for. Dropping a step or changing its keys therefore leaves the
    // one after it waiting for the wrong place.
    c.step("the customer window opens", {" Customer Information ", "FindBtn"},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the order header forward and it asks for the dates",
           {"Enter Dates & Times", "datetoship"}, [] { tabTo("UseDates"); });
    c.step("Tab reaches the button that takes the dates", {"Enter Dates & Times", "UseDates"},
           [] { enter(); });
    // The last keys tab on to PrcntDscnt, so a caller's first step after this helper has to start
    // there and not on Long Term.
    c.step("the header takes the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("PrcntDscnt"); });
}

// The order has neither customer nor lines, so the test follows the header values alone: it keys
// them through the header and its two dialogs, then compares the TmpOrder row with what was typed.
// Every step is laid down first, and the row is read after play() has run them.
TEST_F(OrderOptions, HeaderDiscountAdditionalInformationAndCalculationOptionsByKeys) {
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    toTheHeader(c);
    // 150 is more than a whole discount on purpose. The row read at the end holds 100.0, so the
    // entry is expected to be cut to 100 and not kept or refused.
    c.step("Tab reaches % Discount", {entry::kytOrdFmCaption(), "PrcntDscnt"},
           [] { type("150"); press(Qt::Key_Tab); });
    c.step("a new percent asks whether every line follows", {"You have changed the discount %.", ""},
           [] { enter(); });
    c.step("back in the header, on to Additional Order Information",
           {entry::kytOrdFmCaption(), ""}, [] { tabTo("Command3"); });
    c.step("Tab reaches Additional Order Information", {entry::kytOrdFmCaption(), "Command3"},
           [] { press(Qt::Key_Space); });
    c.step("the dialog opens on the honoree", {entry::kOrdInfo2Caption, "honoree"},
           [] { type("mary ann"); tabTo("Age"); });
    // These steps press nothing, and the focus stays on Age throughout. The other boxes are looked
    // for by name with false as the third value, because they do not have the focus. The next step
    // relies on Age still having it.
    for (const char* box : {"Age", "area", "MapPage", "EventType", "source", "IntMemo", "ExtMemo",
                            "Edit1", "Edit2", "Text1", "Text2", "SalesPerson", "StoreCdtb",
                            "Pswdtb"}) {
        c.step(std::string("every box shows whole: ") + box, {entry::kOrdInfo2Caption, box, false});
    }
    c.step("Tab reaches the honoree's age", {entry::kOrdInfo2Caption, "Age"},
           [] { type("42"); tabTo("Text1"); });
    c.step("the billing e-mail address", {entry::kOrdInfo2Caption, "Text1"},
           [] { type("nora@harbor.example"); tabTo("SalesPerson"); });
    // Typed in small letters and expected back as 'KB', so the sales person is kept in capitals,
    // while the honoree "mary ann" is stored as typed.
    c.step("the sales person", {entry::kOrdInfo2Caption, "SalesPerson"},
           [] { type("kb"); tabTo("Command1"); });
    c.step("Tab reaches Done", {entry::kOrdInfo2Caption, "Command1"}, [] { enter(); });
    c.step("Done closes it and the header is back", {entry::kytOrdFmCaption(), "Command3"},
           [] { tabTo("Command4"); });
    c.step("Tab reaches Set Calculation Options", {entry::kytOrdFmCaption(), "Command4"},
           [] { press(Qt::Key_Space); });
    // Space takes off a tick that is on when the dialog opens, so taxrentals is expected to read 0
    // at the end. The dialog is later shut by its close box, with no button pressed to accept it,
    // so the change has to reach the order without one.
    c.step("the options open on Tax Rentals, which the company sets", {entry::kOrderOpsCaption, "TaxRentals"},
           [] { press(Qt::Key_Space); });
    for (const char* control : {"DscntTotal", "TaxChrg2", "RentDscnt", "TaxDscnt", "Chrg2Name"}) {
        c.step(std::string("every control shows whole: ") + control,
               {entry::kOrderOpsCaption, control, false});
    }
    c.step("the close box closes it", {entry::kOrderOpsCaption, "TaxRentals"},
           [] { QApplication::activeModalWidget()->close(); });
    c.step("the header is back, on to Lookup Caterer", {entry::kytOrdFmCaption(), ""},
           [] { tabTo("Command1"); });
    c.step("Tab reaches Lookup Caterer", {entry::kytOrdFmCaption(), "Command1"},
           [] { press(Qt::Key_Space); });
    c.step("the caterer search opens", {"Locate A Caterer", ""},
           [] { QApplication::activeModalWidget()->close(); });
    c.step("the header is back once more", {entry::kytOrdFmCaption(), ""});
    EXPECT_TRUE(c.play());

    // The working tables are read as another program would read them, while the program under test
    // is still running. What is compared is therefore what has reached the file, not what the
    // header's boxes show.
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT prcntdscnt, trim(honoree), age, trim(billemail), "
                         "trim(salesman), taxrentals FROM TmpOrder"),
              "100.0 | 'mary ann' | 42.0 | 'nora@harbor.example' | 'KB' | 0\n")
        << "the working order's header";
}

// The event search, the event name and the older header have no menu pad or button: each is
// opened by its name, as a procedure of the program would, and then keyed.
TEST_F(OrderOptions, EventSearchEventNameAndTheOlderHeaderOpenedByName) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Application& application = m_program->application();
    Counter c(mainWindow());
    c.step("the customer window opens", {" Customer Information ", "FindBtn"}, [&application] {
        // The selection starts at 2 so that the 0 expected after play() proves that abandoning the
        // search cleared it. Had it started at 0, a search that left it alone would pass as well.
        application.globals().selectedrn = 2;
        application.procedures().run(entry::kEventPk);
    });
    c.step("the event search opens on its text", {entry::kEventPkCaption, "SearchValue"},
           [] { type("no such event"); enter(); });
    c.step("nothing found: the list opens on Quit", {entry::kEventPkLstCaption, "QuitCmd"});
    for (const char* control : {"grid", "SelectCmd"}) {
        c.step(std::string("the list shows whole: ") + control,
               {entry::kEventPkLstCaption, control, false});
    }
    c.step("Enter on Quit", {entry::kEventPkLstCaption, "QuitCmd"}, [] { enter(); });
    c.step("Quit brings the search back", {entry::kEventPkCaption, "SearchValue"},
           [] { press(Qt::Key_Escape); });
    c.step("Esc abandons the search", {" Customer Information ", ""}, [&application] {
        application.toolkit().windows.open(entry::kEventName);
    });
    c.step("the event name dialog opens on its box", {entry::kEventNameCaption, "eventname"},
           [] { type("Harbor Gala"); tabTo("Command1"); });
    c.step("Tab reaches Done", {entry::kEventNameCaption, "Command1"}, [] { enter(); });
    c.step("Done closes it", {" Customer Information ", ""}, [&application] {
        application.toolkit().windows.open(entry::kKytOldOr);
    });
    // The older header is waited for under the same caption as the ordinary one, so the caption
    // does not tell them apart. The step also names the control that should have the focus,
    // datetoship.
    c.step("the older header opens on its Out date", {entry::kytOrdFmCaption(), "datetoship"});
    for (const char* control : {"InStoreDt", "Spinner2", "Spinner1", "Label16", "EStDt", "EnTm",
                                "Check7", "Check10", "allok", "PrcntDscnt", "Command3"}) {
        c.step(std::string("the older header shows whole: ") + control,
               {entry::kytOrdFmCaption(), control, false});
    }
    // The date is typed month first: 03/02/2027 is expected in TmpOrder as 2027-03-02, the second
    // of March. Tab leaves the box, and the next step sees the focus arrive in InStoreDt.
    c.step("the Out date is typed in place", {entry::kytOrdFmCaption(), "datetoship"},
           [] { type("03/02/2027"); press(Qt::Key_Tab); });
    c.step("Tab goes on to the In date", {entry::kytOrdFmCaption(), "InStoreDt"});
    EXPECT_TRUE(c.play());
    EXPECT_EQ(application.globals().selectedrn, 0);

    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT trim(eventname), toshipdt FROM TmpOrder"),
              "'Harbor Gala' | '2027-03-02'\n")
        << "the working order's event and Out date";
}

// The company's level-2 password as the settings window keeps it, and the second charge made
// one a customer's order may go without.
void companyAllowsStoreCodeAndNoSecondCharge(shell::Globals& g, const std::string& password) {
    // This works on the company table the running program has open, so it must be called after
    // start(). The tests call it before play(), so the settings are in place before a dialog that
    // depends on them opens.
    engine::OpenTable& co = *g.workAreas().find(data::CoCtrl::kAlias);
    // The password is stored as the verifier computed from it, not as the text itself, which is
    // why a test has to pass the plain password here and type the same one later. The name "Fuel
    // Fee" comes back in the caption of the second-charge button.
    co.replace({{data::CoCtrl::pswd2, engine::Value(data::companyPasswordVerifier(password))},
                {data::CoCtrl::chrg2bycus, engine::Value(true)},
                {data::CoCtrl::chrg2name, engine::Value(std::string("Fuel Fee"))}});
    co.update();
}

// A "Select One" list: Down until the row `wanted`, then Enter.
std::function<void()> choose(const QString& wanted) {
    // The list is looked up when the step runs, since it does not exist while the steps are being
    // laid down. `wanted` is captured by value for the same reason: the caller's string is gone by
    // then.
    return [wanted] {
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        // At most ten Downs are pressed, so a missing row cannot keep the loop going. Enter is
        // pressed in any case and takes whatever row is current, so a wrong choice shows up in a
        // later comparison and not here. The search goes downwards, so a row above the starting
        // one is not found.
        for (int keys = 0; list && keys < 10; ++keys) {
            if (list->currentItem() && list->currentItem()->text().trimmed() == wanted) {
                break;
            }
            press(Qt::Key_Down);
        }
        enter();
    };
}

// From Long Term in the header, the order billed for one weekend; then F4 to the lines.
void billedForAWeekend(Counter& c) {
    c.step("the header has the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("TimeQty"); });
    c.step("the order is billed for one time unit", {entry::kytOrdFmCaption(), "TimeQty"},
           [] { type("1"); tabTo("TimeUnit"); });
    c.step("a key in the Unit box opens the time units", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { type("W"); });
    c.step("the time units to choose from", {"Select One", "ListBox1"}, choose("WEEKEND"));
    c.step("the weekend is the order's unit; F4 goes on to the lines",
           {entry::kytOrdFmCaption(), "TimeUnit"}, [] { press(Qt::Key_F4); });
}

// The working tables of the counter's workstation.
std::filesystem::path workFile(const Installation& installation) {
    return installation.startIn() / "Temp" / "WS1" / "zentu.db";
}

// A customer's order with a line, re-priced from the header by its price factor and billing
// time, its additional information keyed with the event lists and the store code the level-2
// password opens, and its second charge taken off in the calculation options.
TEST_F(OrderOptions, CustomersOrderRepricedWithStoreCodeEventListsAndNoSecondCharge) {
    start([](Counter& c) { logIn(c, "0"); });
    // The later steps depend on this spelling: "gate two" has to be refused and "Gate Two"
    // accepted.
    companyAllowsStoreCodeAndNoSecondCharge(m_program->application().globals(), "Gate Two");
    // These strings are filled while the steps run and read after play(). They are shared so that
    // the steps' functions and the test body hold the same text.
    auto seen = std::make_shared<std::string>();
    auto priced = std::make_shared<std::string>();
    Counter c(mainWindow());
    addCustomer(c);
    keyDates(c);
    billedForAWeekend(c);
    keyLine(c, 1, "TBL60RND", "10", seen);
    inGrid(c, "the line is in; F4 goes on to the customer window", "line 2 Item", [this, priced] {
        *priced = gridRows(itemsGrid(mainWindow()), {"Ln#", "Item", "Order", "Price", "Extension"});
        press(Qt::Key_F4);
    }, seen);
    c.step("F4 from the customer window", {" Customer Information ", ""},
           [] { press(Qt::Key_F4); });
    c.step("F4 from the delivery window", {"Delivery Information", ""}, [] { press(Qt::Key_F4); });
    c.step("the header is forward again", {entry::kytOrdFmCaption(), ""},
           [] { tabTo("PriceFactor"); });
    // The factor turns the line's price of 16 into 16 x 1.5 = 24, the price1 expected at the end.
    // That holds only if the Enter in the next step lets the prices follow the new factor.
    c.step("Tab reaches Price Factor", {entry::kytOrdFmCaption(), "PriceFactor"},
           [] { type("1.5"); press(Qt::Key_Tab); });
    c.step("a new factor asks whether every price follows",
           {"You have changed the price factor for the order.", ""}, [] { enter(); });
    c.step("back in the header, on to Billing Time Qty", {entry::kytOrdFmCaption(), ""},
           [] { tabTo("TimeQty"); });
    c.step("Tab reaches Billing Time Qty", {entry::kytOrdFmCaption(), "TimeQty"},
           [] {
               press(Qt::Key_A, Qt::ControlModifier); // the quantity shown, replaced
               type("2");
               press(Qt::Key_Tab);
           });
    // Changing the quantity from 1 to 2 does not re-bill the lines by itself: this form asks
    // first, and its Apply Change button does it. The offered unit is kept, so the extension
    // becomes 10 x 24 x 2 = 480.
    c.step("the new quantity asks for the lines' unit, the order's offered",
           {"New Time Unit  Form", "TimeUnit"}, [] { tabTo("Command1"); });
    c.step("Tab reaches Apply Change", {"New Time Unit  Form", "Command1"}, [] { enter(); });
    c.step("the lines are billed for two units; on to Additional Order Information",
           {entry::kytOrdFmCaption(), ""}, [] { tabTo("Command3"); });
    c.step("Tab reaches Additional Order Information", {entry::kytOrdFmCaption(), "Command3"},
           [] { press(Qt::Key_Space); });
    c.step("the dialog opens on the honoree", {entry::kOrdInfo2Caption, "honoree"},
           [] { tabTo("EventType"); });
    c.step("a key in Event Type opens its list", {entry::kOrdInfo2Caption, "EventType"},
           [] { type("w"); });
    c.step("the event types to choose from", {"Select One", "ListBox1"}, choose("Wedding"));
    c.step("the event type is chosen; on to Ad/Source", {entry::kOrdInfo2Caption, "EventType"},
           [] { tabTo("source"); });
    c.step("a key in Ad/Source opens its list", {entry::kOrdInfo2Caption, "source"},
           [] { type("r"); });
    c.step("the sources to choose from", {"Select One", "ListBox1"}, choose("Referral"));
    c.step("the source is chosen; on to the password", {entry::kOrdInfo2Caption, "source"},
           [] { tabTo("Pswdtb"); });
    // The wrong password differs from the right one in capitals alone, so the step also checks
    // that the comparison minds upper and lower case.
    c.step("a wrong password", {entry::kOrdInfo2Caption, "Pswdtb"},
           [] { type("gate two"); enter(); });
    // The refusal is a note and not a window with a caption and a focused control, so the step
    // waits on the note's text. The Space that dismisses it must not press Done as well: the next
    // step expects the dialog still open, with the focus on Done.
    c.stepWhen("it is refused until a key",
               std::string("the note \"") + entry::kPasswordIncorrect + "\"",
               [] { return noteShown() == entry::kPasswordIncorrect; },
               [] { press(Qt::Key_Space); });
    c.step("the key goes on to Done; back to the password", {entry::kOrdInfo2Caption, "Command1"},
           [] { press(Qt::Key_Backtab); });
    // The box must have been emptied by the refusal, because the right password is typed straight
    // into it. Text left over would be mixed with the new entry. The check does not stop the step,
    // so the keys still follow.
    c.step("the password box is empty again", {entry::kOrdInfo2Caption, "Pswdtb"}, [] {
        EXPECT_EQ(text(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text()), "")
            << "the password box after a wrong password";
        type("Gate Two");
        enter();
    });
    c.step("the level-2 password opens the store code", {entry::kOrdInfo2Caption, "Command1"},
           [] {
               // Shift+Tab is repeated until the store code has the focus, three times at most. If
               // the password has not opened the box, the loop ends elsewhere and the next step,
               // which waits for StoreCdtb, is not met.
               for (int keys = 0; keys < 3 && keyboard::focusedName() != "StoreCdtb"; ++keys) {
                   press(Qt::Key_Backtab);
               }
           });
    c.step("Shift+Tab back to the store code", {entry::kOrdInfo2Caption, "StoreCdtb"},
           [] { type("00002"); tabTo("Command1"); });
    c.step("leaving the store code; Tab reaches Done", {entry::kOrdInfo2Caption, "Command1"},
           [] { enter(); });
    c.step("Done closes it and the header is back", {entry::kytOrdFmCaption(), "Command3"},
           [] { tabTo("Command4"); });
    c.step("Tab reaches Set Calculation Options", {entry::kytOrdFmCaption(), "Command4"},
           [] { press(Qt::Key_Space); });
    auto captions = std::make_shared<std::string>();
    // The caption is noted before the button is pressed and again after, joined by "then", so one
    // comparison covers both. A missing button puts "(no button)" in the text instead of ending
    // the run on a null pointer.
    c.step("the options open", {entry::kOrderOpsCaption, "TaxRentals"}, [captions] {
        auto* button = QApplication::activeModalWidget()->findChild<QPushButton*>("NoChrg2cmd");
        *captions = button ? text(button->text()) : "(no button)";
        tabTo("NoChrg2cmd");
    });
    c.step("Tab reaches the second-charge button", {entry::kOrderOpsCaption, "NoChrg2cmd"},
           [captions] {
               press(Qt::Key_Space, Qt::NoModifier, " ");
               auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
               *captions += " then " + text(button->text());
               QApplication::activeModalWidget()->close();
           });
    c.step("the header is back", {entry::kytOrdFmCaption(), ""});
    const bool played = c.play();
    EXPECT_TRUE(played) << "last seen: " << *seen;
    // If the steps stopped early, the noted texts are incomplete and the tables half changed.
    // Comparing them would add failures that say nothing about the cause, so the test ends with
    // the last grid seen.
    if (!played) {
        return;
    }
    EXPECT_EQ(*priced, "1 | TBL60RND | 10.00 | 16.000 | 160.00\n") << "the line as keyed";
    testing::OutsideDatabase temp(workFile(m_installation));
    // The factor and the quantity are the ones typed in the header. nochrg2 at 1 and misc_chrg2 at
    // 0.0 together show that the second charge was switched off and adds no amount.
    EXPECT_EQ(temp.query("SELECT pricefactr, timeqty, trim(eventtype), trim(source), "
                         "trim(storecd), nochrg2, misc_chrg2 FROM TmpOrder"),
              "1.5 | 2.0 | 'Wedding' | 'Referral' | '00002' | 1 | 0.0\n")
        << "the working order's header";
    // The re-priced line traced: 16.0 x factor 1.5 = 24.0 in price1, and 24.0 x 10 pieces x 2 time
    // units = 480.0 in priceext. price2 is expected to read 16.0.
    EXPECT_EQ(temp.query("SELECT linenumbr, trim(partnumbr), orderqnty, price1, price2, priceext "
                         "FROM TmpItems WHERE trim(partnumbr) <> ''"),
              "1.0 | 'TBL60RND' | 10.0 | 24.0 | 16.0 | 480.0\n")
        << "the line once re-priced";
    EXPECT_EQ(*captions, "Fuel Fee then No Fuel Fee")
        << "the second-charge button before and after";
    // This reads the company's data file, not the workstation's working tables. The store code
    // keyed for the order must also be on the customer's account there, with storcdlock set.
    testing::OutsideDatabase data(m_installation.dataFile());
    EXPECT_EQ(data.query("SELECT acctnum, trim(storecd), storcdlock FROM AcctInfo "
                         "WHERE company LIKE 'Harbor Lights%'"),
              "'000034' | '00002' | 1\n")
        << "the customer's store code";
}

// Clicks the control `name` of the window with the focus, as the mouse does.
std::function<void()> click(const char* name) {
    // The result can be handed to a step as its action, as with Check1, or called at once inside
    // another action, as with Label16. The pointer itself is captured, not the characters, so
    // `name` must outlive the step; the string literals passed here do.
    return [name] {
        QWidget* focus = QApplication::focusWidget();
        // The control is searched for in the window that holds the focus, so the same name in
        // another open window is not clicked by mistake. With no focused control, the active
        // window is used.
        QWidget* window = focus ? windowOf(focus) : QApplication::activeWindow();
        auto* control = window ? window->findChild<QWidget*>(name) : nullptr;
        // A check box without a caption takes a click on its box, at its left.
        auto* box = qobject_cast<QCheckBox*>(control);
        // The click on a check box lands 6 pixels from its left edge, halfway down. For other
        // controls no point is given, and clickOn chooses its own.
        clickOn(control, box ? std::optional<QPoint>(QPoint(6, control->height() / 2))
                             : std::nullopt);
    };
}

// The bookings of the order's lines over their dates.
std::string bookings(const Installation& installation) {
    testing::OutsideDatabase data(installation.dataFile());
    // The days of a booking are folded into one line for each part and quantity, showing the first
    // and last date: 10 tables from the 15th to the 18th of January give a single line. Rows
    // marked deleted are left out, so days given up by a move do not count. A day missing in
    // between would not show.
    return data.query("SELECT min(date), max(date), trim(partnumbr), orderqty FROM AvailDtl "
                      "WHERE deleted = 0 GROUP BY partnumbr, orderqty");
}

// A customer's order with an event name is placed, found again by part of its event name in
// the event search and selected; then the older header moves its dates, typed, spun and picked
// in the calendar, shows its hints and time list, and holds and clears the order.
TEST_F(OrderOptions, PlacedOrderFoundByItsEventAndItsDatesMovedInTheOlderHeader) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Application& application = m_program->application();
    auto seen = std::make_shared<std::string>();
    Counter c(mainWindow());
    addCustomer(c);
    keyDates(c);
    billedForAWeekend(c);
    keyLine(c, 1, "TBL60RND", "10", seen);
    inGrid(c, "the line is in; the event name is asked for", "line 2 Item",
           [&application] { application.toolkit().windows.open(entry::kEventName); }, seen);
    c.step("the event name dialog opens on its box", {entry::kEventNameCaption, "eventname"},
           [] { type("Harbor Gala"); tabTo("Command1"); });
    c.step("Tab reaches Done", {entry::kEventNameCaption, "Command1"}, [] { enter(); });
    c.step("Done closes it; Ctrl+S places the order", {kItems, ""},
           [] { press(Qt::Key_S, Qt::ControlModifier); });
    c.step("placing asks to keep the delivery address keyed", {"Confirmation requested.", ""},
           [] { enter(); });
    auto placed = std::make_shared<std::string>();
    // The bookings are copied at this moment because each later date change replaces them. The
    // same is done after every move, so that play() can run to the end before anything is
    // compared.
    c.step("the order is placed; the event search is run", {kItems, ""},
           [this, &application, placed] {
               *placed = bookings(m_installation);
               // 2 is a selection the search must overwrite: the order chosen in the list is
               // expected to leave 1 here.
               application.globals().selectedrn = 2;
               application.procedures().run(entry::kEventPk);
           });
    // The text is in small letters and covers just the start of "Harbor Gala", so finding the
    // order shows that the search ignores case and accepts a beginning.
    c.step("the event search opens on its text", {entry::kEventPkCaption, "SearchValue"},
           [] { type("harbor"); enter(); });
    auto listed = std::make_shared<std::string>();
    c.step("part of the name: the list opens on the orders whose event begins so",
           {entry::kEventPkLstCaption, ""}, [listed] {
               // The whole grid is copied, a line for each row with its cells trimmed and parted
               // by bars, so an extra order in the list would fail the comparison as well as a
               // missing one.
               auto* grid = QApplication::activeModalWidget()->findChild<QTableView*>("grid");
               for (int r = 0; grid && r < grid->model()->rowCount(); ++r) {
                   for (int col = 0; col < grid->model()->columnCount(); ++col) {
                       *listed += (col ? " | " : "") +
                                  text(grid->model()->index(r, col).data().toString().trimmed());
                   }
                   *listed += "\n";
               }
               tabTo("SelectCmd");
           });
    c.step("Tab reaches Select", {entry::kEventPkLstCaption, "SelectCmd"}, [] { enter(); });
    // -1 is neither the 2 set before the search nor the 1 expected after it, so a step that never
    // ran can be told from a wrong selection.
    auto selected = std::make_shared<int>(-1);
    c.step("Select answers with the order", {kItems, ""}, [&application, selected] {
        *selected = application.globals().selectedrn;
        application.toolkit().windows.open(entry::kKytOldOr);
    });
    c.step("the older header opens on its Out date", {entry::kytOrdFmCaption(), "datetoship"},
           [] { type("01/14/2027"); press(Qt::Key_Tab); });
    auto moved = std::make_shared<std::string>();
    // The Tab out of the Out date is what moves the bookings, so they are read once the focus has
    // reached InStoreDt. The arrow is looked up inside Spinner2, so that "up" means that spinner's
    // own. It takes the date from the 14th to the 13th.
    c.step("the typed Out date moves the bookings; the Out spinner's up arrow",
           {entry::kytOrdFmCaption(), "InStoreDt"}, [this, moved] {
               *moved = bookings(m_installation);
               QWidget* window = windowOf(QApplication::focusWidget());
               clickOn(window->findChild<QWidget*>("Spinner2")->findChild<QWidget*>("up"));
           });
    auto spun = std::make_shared<std::string>();
    c.step("the spinner moves the Out date a day earlier; the hint letter is clicked",
           {entry::kytOrdFmCaption(), "InStoreDt"}, [this, spun] {
               *spun = bookings(m_installation);
               click("Label16")();
           });
    c.stepWhen("the date hint shows", "the note of the date hint",
               [] { return noteShown() == entry::kDateHint; }, [] { press(Qt::Key_Space); });
    // The focus is still on the In date after the hint, so Shift+Tab goes back to the Out date
    // first. The "d" has to be typed there to open the calendar for that date.
    c.step("D in the Out date opens the calendar", {entry::kytOrdFmCaption(), "InStoreDt"},
           [] { press(Qt::Key_Backtab); type("d"); });
    c.step("the calendar opens on the Out date; a day earlier is picked",
           {"To select a date, double click on it.", "grid"}, [] { press(Qt::Key_Left); enter(); });
    auto picked = std::make_shared<std::string>();
    auto pickedDate = std::make_shared<std::string>();
    c.step("the picked date moves the bookings; on to the event's start time",
           {entry::kytOrdFmCaption(), "datetoship"}, [this, &application, picked, pickedDate] {
               *picked = bookings(m_installation);
               // The date the calendar left in the globals is written the way the query prints
               // dates, quotes included, so it can be put directly in front of the expected
               // bookings. The result has 12 characters, which fit the 16 of the buffer with its
               // closing zero.
               const engine::Date date = application.globals().caldate;
               char iso[16];
               std::snprintf(iso, sizeof iso, "'%04d-%02d-%02d'", date.year(), date.month(),
                             date.day());
               *pickedDate = iso;
               tabTo("StTm");
           });
    c.step("T in the start time opens the time list", {entry::kytOrdFmCaption(), "StTm"},
           [] { type("t"); });
    c.step("the times to choose from; the one after the current is picked", {"Times", "times"},
           [] { press(Qt::Key_Down); enter(); });
    auto time = std::make_shared<std::string>();
    c.step("the picked time is the start time; its hint letter is clicked",
           {entry::kytOrdFmCaption(), "StTm"}, [time] {
               auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
               *time = text(box->text().trimmed());
               click("Label20")();
           });
    c.stepWhen("the time hint shows", "the note of the time hint",
               [] { return noteShown() == entry::kTimeHint; }, [] { press(Qt::Key_Space); });
    c.step("the note is gone; the first hold is clicked", {entry::kytOrdFmCaption(), "StTm"},
           click("Check1"));
    auto held = std::make_shared<std::string>();
    // The hold is read from the working tables before Clear Holds is clicked in the same step,
    // because afterwards orderhold1 is expected to be 0 again.
    c.step("the order is held; Clear Holds is clicked", {entry::kytOrdFmCaption(), ""},
           [this, held] {
               testing::OutsideDatabase temp(workFile(m_installation));
               *held = temp.query("SELECT orderhold1, trim(statsetby1) FROM TmpOrder");
               click("allok")();
           });
    c.step("the holds are cleared", {entry::kytOrdFmCaption(), ""});
    const bool played = c.play();
    EXPECT_TRUE(played) << "last seen: " << *seen;
    if (!played) {
        return;
    }
    EXPECT_EQ(*placed, "'2027-01-15' | '2027-01-18' | 'TBL60RND' | 10.0\n")
        << "the bookings as placed";
    EXPECT_EQ(*listed,
              "01/15/2027 | 0000001 | PLACED | 000034 | Harbor Gala | Harbor Lights Events | "
              "217.80\n")
        << "the events listed";
    EXPECT_EQ(*selected, 1) << "the order selected";
    EXPECT_EQ(*moved, "'2027-01-14' | '2027-01-18' | 'TBL60RND' | 10.0\n")
        << "the bookings once the Out date was typed";
    EXPECT_EQ(*spun, "'2027-01-13' | '2027-01-18' | 'TBL60RND' | 10.0\n")
        << "the bookings once the Out date was spun";
    // The expected bookings below are built from the picked date itself, so they would also match
    // if the calendar had changed nothing. This check rules that out: the pick must differ from
    // the 13th, where the spinner left the date.
    EXPECT_NE(*pickedDate, "'2027-01-13'") << "the calendar's pick is another date";
    EXPECT_EQ(*picked, *pickedDate + " | '2027-01-18' | 'TBL60RND' | 10.0\n")
        << "the bookings once the Out date was picked in the calendar";
    EXPECT_EQ(*time, "5AM") << "the start time picked";
    EXPECT_EQ(*held, "1 | 'Pro'\n") << "the hold clicked";
    testing::OutsideDatabase temp(workFile(m_installation));
    // sttm is read without trimming, so the comparison includes its padding: "5AM" followed by
    // seven spaces, ten characters in all. orderhold1 is back to 0 after the 1 noted while the
    // order was held.
    EXPECT_EQ(temp.query("SELECT toshipdt, sttm, orderhold1, trim(eventname) FROM TmpOrder"),
              *pickedDate + " | '5AM       ' | 0 | 'Harbor Gala'\n")
        << "the working order once the holds were cleared";
}

} // namespace
} // namespace zentu::e2e
