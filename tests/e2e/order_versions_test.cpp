// Saved versions and an unposted order in the real program: an order keyed and placed at the
// counter leaves its first version in the History folder, and View Orders "Historical Version
// Specific" shows it in the version viewer; the spinner steps to a version never saved, which is
// said in a box. The same order, posted, is unposted from Order Actions by the MASTER user and
// its status reset.
#include "counter.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/work_areas.h"
#include "entry/kyt_ord_fm.h"
#include "items/kyt_itm_fm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

using OrderVersions = AtTheCounter;

const std::string kItems = items::kytItmFmCaption();
const std::string kDialog = "Specify Order Version to View ";
const std::string kViewer = "Order View Form";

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

TEST_F(OrderVersions, PlacedOrdersFirstVersionShownFromItsBarAndAVersionNeverSavedRefused) {
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    placeOrder(c);
    c.stepWhen(
        "the screen is clear; Alt+V opens View Orders", "the items window, cleared",
        [&main] { return mismatch(main, {kItems, "LnItmGrid"}).empty(); },
        [&main] {
            openPad(main, 'V');
            chooseInMenu("Historical Version Specific");
        });
    c.step("the dialog opens on the order number", {kDialog, "gvVerOrdNum"}, [] {
        type("1");
        tabTo("gvVerNum");
    });
    c.step("Tab reaches the version", {kDialog, "gvVerNum"}, [] {
        type("1");
        tabTo("Display version");
    });
    c.step("Tab reaches Display version", {kDialog, "Display version"},
           [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    auto shown = std::make_shared<std::string>();
    c.step("the viewer shows the version with its own buttons", {kViewer, "LnItmGrid", false},
           [shown] {
               QWidget* viewer = QApplication::activeModalWidget();
               *shown = text(viewer->objectName()) + " " +
                        text(viewer->findChild<QLineEdit*>("ordernumbr")->text()) + " v" +
                        text(viewer->findChild<QLineEdit*>("ordversion")->text()) + " " +
                        std::to_string(
                            viewer->findChild<QTableView*>("LnItmGrid")->model()->rowCount()) +
                        " lines";
               for (const char* caption : {"PRIOR", "NEXT", "Print", "Copy", "eMail",
                                           "Make Active", "Previous", "Next"}) {
                   auto* button = viewer->findChild<QPushButton*>(caption);
                   *shown += std::string(" ") + caption + (button->isVisible() ? "+" : "-");
               }
               press(Qt::Key_Escape);
           });
    c.step("Esc closes the viewer; the dialog waits on the version",
           {kDialog, "Display version"}, [] {
               press(Qt::Key_Tab, Qt::ShiftModifier);
               press(Qt::Key_Up);
               tabTo("Display version");
           });
    auto stepped = std::make_shared<std::string>();
    c.step("the spinner went up one; Display version", {kDialog, "Display version"},
           [stepped] {
               QWidget* dialog = QApplication::activeModalWidget();
               *stepped = text(dialog->findChild<QLineEdit*>("gvVerNum")->text());
               press(Qt::Key_Space, Qt::NoModifier, " ");
           });
    c.step("version 02 was never saved: a box says so",
           {"Cannot display historical order version.", ""}, [] { enter(); });
    c.step("the box closes on the dialog; Esc closes it", {kDialog, ""},
           [] { press(Qt::Key_Escape); });
    c.stepWhen("the dialog closes on the items window", "the items window",
               [&main] { return mismatch(main, {kItems, ""}).empty(); });
    const bool played = c.play();
    EXPECT_TRUE(played);
    if (!played) {
        return;
    }
    EXPECT_EQ(*shown, "OrdHisVu 0000001 v1 1 lines PRIOR- NEXT- Print+ Copy- eMail- "
                      "Make Active- Previous+ Next+")
        << "the version viewer, its order and its buttons";
    EXPECT_EQ(*stepped, "02") << "the version after the spinner's Up";
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT ordernumbr, ordversion, trim(billco) FROM Histv"),
              "'0000001' | 1.0 | 'Juniper Hall Weddings'\n")
        << "the version copy kept for the next opening";
    EXPECT_EQ(temp.query("SELECT trim(partnumbr), orderqnty FROM VuItems"), "'TBL60RND' | 6.0\n")
        << "the version's lines";
}

// The placed order, posted (as posting leaves it), is unposted from "UNPOST a Finaled Order":
// the view opens in cancel mode, Unpost Order zeroes it after the Notice, Reset Status makes it
// PLACED again and loads it into the working order.
TEST_F(OrderVersions, PostedOrderUnpostedAndItsStatusReset) {
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    shell::Globals& g = m_program->application().globals();
    Counter c(main);
    placeOrder(c);
    c.stepWhen(
        "the screen is clear; the order is posted; Alt+O opens Order Actions",
        "the items window, cleared",
        [&main] { return mismatch(main, {kItems, "LnItmGrid"}).empty(); },
        [&main, &g] {
            engine::OpenTable& order = g.workAreas().required(data::Order::kTable, "the scene");
            order.setOrder("ordernumbr");
            ASSERT_TRUE(order.seek(engine::Value("0000001")));
            order.replaceLocked([](const engine::OpenTable&) {
                return engine::RecordValues{{std::string(data::Order::status),
                                             engine::Value("POSTED")}};
            });
            openPad(main, 'O');
            chooseInMenu("UNPOST a Finaled Order");
        });
    c.step("UNPOST a Finaled Order asks for the number", {"Enter Order #", "ordernum"}, [] {
        type("1");
        enter();
    });
    auto shown = std::make_shared<std::string>();
    c.step("the view opens in cancel mode", {kViewer, "LnItmGrid", false}, [shown] {
        QWidget* view = QApplication::activeModalWidget();
        for (const char* caption : {"PRIOR", "NEXT", "Print", "Copy", "Make Active",
                                    "Unpost Order", "Reset Status"}) {
            auto* button = view->findChild<QPushButton*>(caption);
            *shown += std::string(caption) + (button->isVisible() ? "+ " : "- ");
        }
        tabTo("Unpost Order");
    });
    c.step("Tab reaches Unpost Order", {kViewer, "Unpost Order"},
           [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.step("unposting explains itself first", {"Notice", ""}, [] {
        for (int tabs = 0; tabs < 4; ++tabs) {
            auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (button && button->text().remove('&') == "Yes") {
                break;
            }
            press(Qt::Key_Tab);
        }
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    // Each record the unposting did not find is said in a box of its own; each is read and
    // closed with Enter until the view is back with Reset Status.
    auto boxes = std::make_shared<std::vector<std::string>>();
    auto lastBox = std::make_shared<QPointer<QWidget>>();
    c.stepWhen(
        "the notes of the unposting are read; the view shows Reset Status",
        "the view with Reset Status",
        [boxes, lastBox] {
            QWidget* top = QApplication::activeModalWidget();
            if (!top) {
                return false;
            }
            if (text(top->windowTitle()) == kViewer) {
                auto* reset = top->findChild<QPushButton*>("Reset Status");
                return reset && reset->isVisible();
            }
            if (*lastBox != top) {
                *lastBox = top;
                std::string said;
                for (auto* label : top->findChildren<QLabel*>()) {
                    said += text(label->text());
                }
                boxes->push_back(said);
                QTimer::singleShot(0, top, [] { enter(); });
            }
            return false;
        },
        [] { tabTo("Reset Status"); });
    c.step("Tab reaches Reset Status", {kViewer, "Reset Status"},
           [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.stepWhen("the view closes on the order windows, the order loaded", "the order windows",
               [&main] { return !QApplication::activeModalWidget() && main.isActiveWindow(); });
    const bool played = c.play();
    EXPECT_TRUE(played);
    if (!played) {
        return;
    }
    EXPECT_EQ(*shown, "PRIOR- NEXT- Print+ Copy+ Make Active- Unpost Order+ Reset Status- ")
        << "the buttons of the view in cancel mode";
    EXPECT_EQ(*boxes, (std::vector<std::string>{
                          "No Invoice Master record found for invoice to be cancelled.",
                          "No Invoice Recap record found for invoice to be cancelled.",
                          "No A/R Transaction record found for invoice to be cancelled.",
                          "No A/R Recap record found for invoice to be cancelled.",
                          "No Ledger record found for invoice to be cancelled."}))
        << "the unposting says each record of the invoice it did not find";
    testing::OutsideDatabase data(m_installation.dataFile());
    EXPECT_EQ(data.query("SELECT ordernumbr, trim(status), trim(cleared), ordtot FROM \"Order\""),
              "'0000001' | 'PLACED' | 'Y' | 0.0\n")
        << "the order unposted and placed again";
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT ordernumbr, trim(status) FROM TmpOrder"), "'0000001' | 'PLACED'\n")
        << "the working order after Reset Status";
}

} // namespace
} // namespace zentu::e2e
