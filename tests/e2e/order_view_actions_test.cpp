// The Order View Form's actions in the real program: an order keyed and placed at the counter,
// found through View Orders, its Print question declined, and the order made active again.
#include "counter.h"

#include "entry/kyt_ord_fm.h"
#include "items/kyt_itm_fm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

using OrderViewActions = AtTheCounter;

const std::string kItems = items::kytItmFmCaption();
const std::string kView = "Order View Form";

// Types each box in turn in `window`, Tabbing from one to the next, then Tabs on to `then`.
void fillBoxes(Counter& c, const std::string& window,
               const std::vector<std::pair<const char*, QString>>& boxes, const char* then) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const char* next = i + 1 < boxes.size() ? boxes[i + 1].first : then;
        const QString value = boxes[i].second;
        c.step(std::string("type the ") + boxes[i].first, {window, boxes[i].first}, [value, next] {
            type(value);
            tabTo(next);
        });
    }
}

// A new customer with a delivery location, the order's dates, one rental line, placed; the
// screen cleared afterwards.
void placeOrder(Counter& c) {
    c.step("the customer window opens on Find Customer", {" Customer Information ", "FindBtn"},
           [] { enter(); });
    c.step("the search asks for a value", {"Locate A Customer", "SearchValue"},
           [] { tabTo("AddCmd"); });
    c.step("Tab reaches Add New Customer", {"Locate A Customer", "AddCmd"}, [] { enter(); });
    c.step("the editor opens on the new account's company",
           {"Customer Billing Information", "Company"}, [] { tabTo("Company"); });
    fillBoxes(c, "Customer Billing Information",
              {{"Company", "Juniper Hall Weddings"},
               {"firstname", "Ada"},
               {"lastname", "Reyes"},
               {"addr1", "4 Mill Lane"},
               {"city", "Port Ash"},
               {"zip", "66101"},
               {"phone", "2075550177"}},
              "Done");
    c.step("Done closes the editor", {"Customer Billing Information", "Done"}, [] { enter(); });
    c.step("the customer window shows the new customer", {" Customer Information ", "FindBtn"},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the delivery window forward", {"Delivery Information", "company"});
    fillBoxes(c, "Delivery Information",
              {{"company", "Juniper Hall"},
               {"firstname", "Ada"},
               {"lastname", "Reyes"},
               {"addr1", "9 Orchard Road"},
               {"city", "Port Ash"},
               {"zip", "66102"}},
              "SaveCmd");
    c.step("Tab reaches Save This Address", {"Delivery Information", "SaveCmd"}, [] { enter(); });
    c.step("the delivery window stays once the address is saved", {"Delivery Information", ""},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the order header forward and it asks for the dates",
           {"Enter Dates & Times", "datetoship"}, [] { tabTo("datetoship"); });
    fillBoxes(c, "Enter Dates & Times",
              {{"datetoship", "02/12/2027"},
               {"InStoreDt", "02/15/2027"},
               {"EStDt", "02/13/2027"},
               {"StTm", "11:00"},
               {"EEnDt", "02/13/2027"},
               {"EnTm", "18:00"}},
              "UseDates");
    c.step("Tab reaches the button that takes the dates", {"Enter Dates & Times", "UseDates"},
           [] { enter(); });
    c.step("the header takes the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("TimeQty"); });
    c.step("the order is billed for one time unit", {entry::kytOrdFmCaption(), "TimeQty"}, [] {
        type("1");
        tabTo("TimeUnit");
    });
    c.step("a key in the Unit box opens the time units", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { type("W"); });
    c.step("the weekend is chosen from the time units", {"Select One", "ListBox1"}, [] {
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        for (int keys = 0; list && keys < 5; ++keys) {
            if (list->currentItem() && list->currentItem()->text().trimmed() == "WEEKEND") {
                break;
            }
            press(Qt::Key_Down);
        }
        enter();
    });
    c.step("the weekend is the order's unit; F4 goes on to the lines",
           {entry::kytOrdFmCaption(), "TimeUnit"}, [] { press(Qt::Key_F4); });
    c.stepWhen(
        "type a table on line 1", "the items window's grid on line 1 Item",
        [] {
            QWidget* focus = QApplication::focusWidget();
            return focus && gridCursor(windowOf(focus)) == "line 1 Item";
        },
        [] {
            type("TBL60RND");
            press(Qt::Key_Tab);
        });
    c.stepWhen(
        "the item is found and the cursor goes to its quantity",
        "the items window's grid on line 1 Order",
        [] {
            QWidget* focus = QApplication::focusWidget();
            return focus && gridCursor(windowOf(focus)) == "line 1 Order";
        },
        [] {
            type("6");
            press(Qt::Key_Down);
        });
    c.step("Ctrl+S places the order", {kItems, ""}, [] { press(Qt::Key_S, Qt::ControlModifier); });
    c.step("placing asks to keep the delivery address keyed", {"Confirmation requested.", ""},
           [] { enter(); });
    c.step("the order is placed; Ctrl+W clears the screen", {kItems, ""},
           [] { press(Qt::Key_W, Qt::ControlModifier); });
}

// The placed order in the Order View Form, from View Orders "In Invoice Number Order": Print
// asks first and a No keeps the view; Make Active closes it and loads the order again.
TEST_F(OrderViewActions, PlacedOrderViewedPrintDeclinedAndMadeActive) {
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    placeOrder(c);
    c.stepWhen(
        "the screen is clear; Alt+V opens View Orders", "the items window, cleared",
        [&main] {
            return mismatch(main, {kItems, "LnItmGrid"}).empty();
        },
        [&main] {
            openPad(main, 'V');
            chooseInMenu("In Invoice Number Order");
        });
    c.step("In Invoice Number Order asks for the number", {"Enter Order #", "ordernum"}, [] {
        type("1");
        enter();
    });
    auto shown = std::make_shared<std::string>();
    c.step("the view shows the order with its action buttons", {kView, "LnItmGrid", false},
           [shown] {
               QWidget* view = QApplication::activeModalWidget();
               *shown = text(view->findChild<QLineEdit*>("ordernumbr")->text());
               for (const char* caption : {"PRIOR", "NEXT", "Print", "Copy", "eMail", "Make Active",
                                           "Unpost Order", "Reset Status"}) {
                   auto* button = view->findChild<QPushButton*>(caption);
                   *shown += std::string(" ") + caption + (button->isVisible() ? "+" : "-");
               }
               tabTo("Print");
           });
    c.step("Tab reaches Print", {kView, "Print"},
           [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    auto declined = std::make_shared<std::string>();
    c.step("Print asks before it closes the view", {"Printing closes the Order View Window", ""},
           [declined] {
               press(Qt::Key_Tab);
               auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
               *declined = button ? text(button->text().remove('&')) : "(no button)";
               press(Qt::Key_Space, Qt::NoModifier, " ");
           });
    c.step("No keeps the view; Tab reaches Make Active", {kView, "LnItmGrid", false},
           [] { tabTo("Make Active"); });
    c.step("Make Active", {kView, "Make Active"},
           [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.step("the view closes and the header shows the order loaded",
           {entry::kytOrdFmCaption(), "datetoship"});
    const bool played = c.play();
    EXPECT_TRUE(played);
    if (!played) {
        return;
    }
    EXPECT_EQ(*shown, "0000001 PRIOR+ NEXT+ Print+ Copy+ eMail+ Make Active+ Unpost Order- "
                      "Reset Status-")
        << "the view's order and which buttons it shows";
    EXPECT_EQ(*declined, "No") << "the button the Print question was answered with";
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT ordernumbr, trim(status) FROM TmpOrder"), "'0000001' | 'PLACED'\n")
        << "the working order after Make Active";
    EXPECT_EQ(temp.query("SELECT trim(partnumbr), orderqnty FROM TmpItems "
                         "WHERE trim(partnumbr) <> ''"),
              "'TBL60RND' | 6.0\n")
        << "the working lines after Make Active";
}

// The order placed without holds is cleared at once, so it is not held: the Held Orders
// window, from Get An Order, finds none with First (a box) and with Next (a note until a key),
// and stays open beside the order windows.
TEST_F(OrderViewActions, HeldOrdersWindowFindsNoHeldOrderByFirstAndByNext) {
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    placeOrder(c);
    auto note = std::make_shared<std::string>();
    c.stepWhen(
        "the screen is clear; Alt+G opens Get An Order", "the items window, cleared",
        [&main] {
            return mismatch(main, {kItems, "LnItmGrid"}).empty();
        },
        [&main] {
            openPad(main, 'G');
            chooseInMenu("Open/Held Order Control Window");
        });
    c.step("the Held Orders window opens beside the order windows", {"Held Orders", ""}, [] {
        tabTo("First");
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    c.step("First finds none and says so in a box", {"Order Entry", ""}, [] { enter(); });
    // Emptying the working order brought the items window forward; the navigator is brought
    // back as a click on it would.
    c.step("the box closes; the emptied working order's items window is forward", {kItems, ""},
           [this] { m_program->application().toolkit().windows.activate("GotoHeld"); });
    c.step("back in Held Orders, Tab reaches Next", {"Held Orders", ""}, [] {
        tabTo("Next");
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    c.stepWhen(
        "Next finds none either and says so until a key", "the note",
        [note] {
            *note = noteShown();
            return noteWaits();
        },
        [] { press(Qt::Key_Return); });
    c.stepWhen("the note goes; the navigator stays open beside the items window",
               "the items window forward, Held Orders open", [this, &main] {
                   return mismatch(main, {kItems, ""}).empty() &&
                          m_program->application().toolkit().windows.isOpen("GotoHeld");
               });
    const bool played = c.play();
    EXPECT_TRUE(played);
    if (!played) {
        return;
    }
    EXPECT_EQ(*note, "No held orders to access");
    testing::OutsideDatabase data(m_installation.dataFile());
    EXPECT_EQ(data.query("SELECT ordernumbr, trim(status), trim(cleared) FROM \"Order\""),
              "'0000001' | 'PLACED' | 'Y'\n")
        << "the order placed, cleared";
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT trim(heldordnum) FROM MiscData"), "''\n")
        << "nothing loaded from the window";
}

} // namespace
} // namespace zentu::e2e
