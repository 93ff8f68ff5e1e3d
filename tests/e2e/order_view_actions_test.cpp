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
