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

// Both tests queue steps on a Counter, and play() then runs them against the program that start()
// opened. A step names the window and control it waits for and the keys it sends, so the last key
// of one step must bring about what the next one expects. What the steps read from the screen goes
// into shared strings and lists, which are checked once play() has returned. The database files
// are queried last, to compare what the program stored with what it showed.
const std::string kItems = items::kytItmFmCaption();
const std::string kDialog = "Specify Order Version to View ";
const std::string kViewer = "Order View Form";

TEST_F(OrderVersions, PlacedOrdersFirstVersionShownFromItsBarAndAVersionNeverSavedRefused) {
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    placeOrder(c);
    // The condition compares the main window with the cleared items window, and an empty mismatch
    // means they agree. Opening the pad before that would send Alt+V while the placing of the
    // order is still finishing.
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
    // Shared ownership lets the queued step fill the string during play() and the check below read
    // it afterwards.
    auto shown = std::make_shared<std::string>();
    // The viewer is read before Esc is sent, since its fields and buttons are looked up through
    // the active modal window.
    c.step("the viewer shows the version with its own buttons", {kViewer, "LnItmGrid", false},
           [shown] {
               QWidget* viewer = QApplication::activeModalWidget();
               *shown = text(viewer->objectName()) + " " +
                        text(viewer->findChild<QLineEdit*>("ordernumbr")->text()) + " v" +
                        text(viewer->findChild<QLineEdit*>("ordversion")->text()) + " " +
                        std::to_string(
                            viewer->findChild<QTableView*>("LnItmGrid")->model()->rowCount()) +
                        " lines";
               // findChild matches object names by case, so NEXT and Next are two different
               // buttons here. A plus marks a visible button and a minus a hidden one.
               for (const char* caption : {"PRIOR", "NEXT", "Print", "Copy", "eMail",
                                           "Make Active", "Previous", "Next"}) {
                   auto* button = viewer->findChild<QPushButton*>(caption);
                   *shown += std::string(" ") + caption + (button->isVisible() ? "+" : "-");
               }
               press(Qt::Key_Escape);
           });
    // Focus is still on Display version, so Shift+Tab goes back to the version field. Up raises it
    // from 1 to 2, and the Tabs return to the button for the second try.
    c.step("Esc closes the viewer; the dialog waits on the version",
           {kDialog, "Display version"}, [] {
               press(Qt::Key_Tab, Qt::ShiftModifier);
               press(Qt::Key_Up);
               tabTo("Display version");
           });
    auto stepped = std::make_shared<std::string>();
    c.step("the spinner went up one; Display version", {kDialog, "Display version"},
           [stepped] {
               // The version is read before Space, because Space brings up the refusal box, which
               // then becomes the active modal window.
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
    // A scenario that broke off leaves the strings and tables half filled, and checking them would
    // bury the step that failed under further failures.
    if (!played) {
        return;
    }
    // The typed 1 appears as the full number 0000001, followed by version 1, its single line and
    // the eight buttons in the order of the loop.
    EXPECT_EQ(*shown, "OrdHisVu 0000001 v1 1 lines PRIOR- NEXT- Print+ Copy- eMail- "
                      "Make Active- Previous+ Next+")
        << "the version viewer, its order and its buttons";
    EXPECT_EQ(*stepped, "02") << "the version after the spinner's Up";
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    // The query has no WHERE clause, so the one expected row also shows that the refused version
    // 02 left no row here.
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
            // The status is changed in the program's own work area while the scenario plays, after
            // the order was placed and before the menu is opened. No invoice, receivable or ledger
            // rows are written with it, which is why the unposting later reports five missing
            // records.
            engine::OpenTable& order = g.workAreas().required(data::Order::kTable, "the scene");
            // The seek goes by order number, so that order has to be selected first.
            order.setOrder("ordernumbr");
            // A failed ASSERT_TRUE leaves just this lambda. The menu is then not opened, and the
            // next step does not get the window it waits for.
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
        // Focus is checked before a Tab is sent, so a Yes button that already has it is not passed
        // over. The mnemonic mark is removed before the caption is compared.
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
    // QPointer turns null when its box is destroyed, so a later box that happens to get the same
    // address still counts as new.
    auto lastBox = std::make_shared<QPointer<QWidget>>();
    // The condition does the work here. It is asked repeatedly, notes and closes one box at a
    // time, and stays false until the view is back with its new button.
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
                // Reset Status was hidden when the view opened, so its being visible tells that
                // the unposting is through.
                return reset && reset->isVisible();
            }
            // The same box may be seen on several polls; it is recorded and answered once.
            if (*lastBox != top) {
                *lastBox = top;
                std::string said;
                for (auto* label : top->findChildren<QLabel*>()) {
                    said += text(label->text());
                }
                boxes->push_back(said);
                // The Enter is queued, so the box closes after this condition has returned. With
                // the box as context, the call is dropped if the box is destroyed first.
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
    // The blank at the end comes from the loop, which adds one after every caption.
    EXPECT_EQ(*shown, "PRIOR- NEXT- Print+ Copy+ Make Active- Unpost Order+ Reset Status- ")
        << "the buttons of the view in cancel mode";
    // The comparison covers the order of the boxes as well as their texts.
    EXPECT_EQ(*boxes, (std::vector<std::string>{
                          "No Invoice Master record found for invoice to be cancelled.",
                          "No Invoice Recap record found for invoice to be cancelled.",
                          "No A/R Transaction record found for invoice to be cancelled.",
                          "No A/R Recap record found for invoice to be cancelled.",
                          "No Ledger record found for invoice to be cancelled."}))
        << "the unposting says each record of the invoice it did not find";
    testing::OutsideDatabase data(m_installation.dataFile());
    // The table name is quoted because ORDER is an SQL keyword. The total of 0.0 is left by the
    // unposting and the PLACED status by Reset Status.
    EXPECT_EQ(data.query("SELECT ordernumbr, trim(status), trim(cleared), ordtot FROM \"Order\""),
              "'0000001' | 'PLACED' | 'Y' | 0.0\n")
        << "the order unposted and placed again";
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT ordernumbr, trim(status) FROM TmpOrder"), "'0000001' | 'PLACED'\n")
        << "the working order after Reset Status";
}

} // namespace
} // namespace zentu::e2e
