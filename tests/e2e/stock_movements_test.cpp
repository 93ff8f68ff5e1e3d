// Stock movements in the real program: the tracking window reached by keys from File
// Maintenance, a reduction, an addition and a physical count recorded through their windows,
// and the journal and the item as another program then reads them.
#include "counter.h"

#include "data/company.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

using StockMovements = AtTheCounter;

// Tabs to the button captioned `caption` of the window with the focus; false when Tab never
// reaches it.
bool tabToButton(const QString& caption) {
    for (int tabs = 0; tabs < 80; ++tabs) {
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            button && button->text() == caption) {
            return true;
        }
        press(Qt::Key_Tab);
    }
    return false;
}

// The active window has this title (a dialog or a window of the area).
bool activeIs(const QString& title) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* window = focus ? windowOf(focus) : nullptr;
    return window && window->windowTitle() == title;
}

// One entry window, from the tracking window's button to its Done: the quantity typed where
// the window puts it, `more` for what else the entry needs, Record, then Done.
void entryWindow(Counter& c, const QString& button, const std::string& caption,
                 const std::string& opensOn, const QString& quantity,
                 const std::function<void(Counter&)>& more = {}) {
    c.stepWhen(
        caption + " from the tracking window", "the tracking window active",
        [] { return QApplication::activeModalWidget() == nullptr && activeIs("Inventory Tracking Form"); },
        [button] {
            EXPECT_TRUE(tabToButton(button)) << button.toStdString();
            press(Qt::Key_Space);
        });
    c.step(caption + " opens", {caption, opensOn}, [quantity] {
        tabTo("quantity");
        type(quantity);
    });
    if (more) {
        more(c);
    }
    c.step(caption + ": the quantity is in", {caption, ""}, [] {
        EXPECT_TRUE(tabToButton("Record This Entry and Clear for Next"));
        press(Qt::Key_Space);
    });
    // A journal out of step with the item is brought into step with a message first.
    c.stepWhen(
        caption + " recorded", "the entry window cleared for the next entry",
        [caption] {
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                enter(); // OK, read
                return false;
            }
            auto* item = QApplication::activeModalWidget()
                             ? QApplication::activeModalWidget()->findChild<QLineEdit*>("itemnum")
                             : nullptr;
            return item && item->text().isEmpty() && activeIs(QString::fromStdString(caption));
        },
        [] {
            EXPECT_TRUE(tabToButton("Done"));
            press(Qt::Key_Space);
        });
}

TEST_F(StockMovements, TrackingWindowAndItsThreeEntriesByKeys) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    // The item the menu opens the tracking window on: where the item table stands.
    engine::OpenTable& items = g.workAreas().required(data::Invt::kTable);
    items.setOrder("itemnum");
    ASSERT_TRUE(items.seek(engine::Value("TENT2020"), engine::SeekMode::Exact));
    const double onHand = items.number(data::Invt::on_hand);
    Counter c(mainWindow());

    c.stepWhen(
        "Edit Inventory Tracking Data from the main menu", "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; },
        [] { EXPECT_TRUE(chooseFromMenu('F', {"Edit Inventory Tracking Data"})); });
    c.step("the tracking window opens on its period", {"Inventory Tracking Form", "start"});

    entryWindow(c, "Record New Reduction", "Inventory Item Reductions", "acctnum", "1",
                [](Counter& c) {
                    c.step("the reason from its list", {"Inventory Item Reductions", "quantity"},
                           [] {
                               tabTo("reason");
                               type("d");
                           });
                    c.step("the reasons are offered", {"Select One", ""}, [] { enter(); });
                });
    entryWindow(c, "Record New Addition", "Inventory Item Additions Form", "findvendor", "5");
    entryWindow(c, "Record Physical Count", "Inventory Item Physical Count Entry Form", "quantity",
                "7");
    c.stepWhen(
        "the tracking window shows the period's movements", "the tracking window active",
        [] { return QApplication::activeModalWidget() == nullptr && activeIs("Inventory Tracking Form"); },
        [] {
            EXPECT_TRUE(tabToButton("Done"));
            press(Qt::Key_Space);
        });
    c.stepWhen("the tracking window is closed", "no tracking window",
               [this] { return !m_program->application().toolkit().windows.isOpen("InvtTrkM"); });
    EXPECT_TRUE(c.play());

    testing::OutsideDatabase data(m_installation.dataFile());
    char start[16];
    std::snprintf(start, sizeof start, "%.0f", onHand);
    EXPECT_EQ(data.query("SELECT trim(acctname), vendorcust, trancode, CAST(tranamt AS INTEGER), "
                         "CAST(newbalance AS INTEGER), "
                         "trim(reason) FROM InvtTrac WHERE itemnum = 'TENT2020       ' AND "
                         "vendorcust <> 'S' ORDER BY rowid"),
              "'' | 'C' | 'L' | 1 | " + std::to_string(static_cast<long>(onHand) - 1) +
                  " | 'DAMAGE WAIVER'\n"
                  "'' | 'V' | 'A' | 5 | " + std::to_string(static_cast<long>(onHand) + 4) +
                  " | ''\n"
                  "'PHYSICAL COUNT' | 'P' | " + (onHand + 4 > 7 ? "'L'" : "'A'") + " | " +
                  std::to_string(static_cast<long>(std::abs(onHand + 4 - 7))) + " | 7 | ''\n")
        << "from an on hand of " << start;
    EXPECT_EQ(data.query("SELECT CAST(on_hand AS INTEGER) FROM Invt WHERE part_numbr = 'TENT2020       '"), "7\n");
}

// A one-row window reached from a bar of File Maintenance: it opens, shows whole with the
// focus where its rules put it, and closes with Done.
void recordWindow(Counter& c, const std::string& bar, const std::string& caption,
                  const std::string& opensOn) {
    c.stepWhen(
        bar + " from the main menu", "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; },
        [bar] { EXPECT_TRUE(chooseFromMenu('F', {bar})) << bar; });
    c.step(caption + " opens", {caption, opensOn}, [] {
        EXPECT_TRUE(tabToButton("Done"));
        press(Qt::Key_Space);
    });
}

TEST_F(StockMovements, UnitIdsKitsAndTheTrackingDataByKeys) {
    // The company keeps unit ids, so that File Maintenance offers their bar.
    {
        auto data = engine::Store::open(m_installation.dataFile().parent_path(), false);
        engine::OpenTable company(data, data::CoCtrl::kTable);
        company.replace(data::CoCtrl::itemuids, engine::Value(true));
    }
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    engine::OpenTable& items = g.workAreas().required(data::Invt::kTable);
    items.setOrder("itemnum");
    ASSERT_TRUE(items.seek(engine::Value("TENT2020"), engine::SeekMode::Exact));
    Counter c(mainWindow());

    recordWindow(c, "Edit Serial Numbers/Unit Ids", "File Maintenance Form for Serial #s / Unit Ids",
                 "unitid");
    recordWindow(c, "Edit Inventory Kits", "File Maintenance Form for KITS", "qty");

    // The tracking data editor, from the tracking window.
    c.stepWhen(
        "Edit Inventory Tracking Data from the main menu", "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; },
        [] { EXPECT_TRUE(chooseFromMenu('F', {"Edit Inventory Tracking Data"})); });
    c.step("the tracking window opens", {"Inventory Tracking Form", "start"}, [] {
        EXPECT_TRUE(tabToButton("Edit Tracking Data"));
        press(Qt::Key_Space);
    });
    c.step("the tracking data editor opens", {"Inventory Tracking Data Form", "acctname"}, [] {
        EXPECT_TRUE(tabToButton("Done"));
        press(Qt::Key_Space);
    });
    c.stepWhen(
        "back in the tracking window", "the tracking window active",
        [] { return QApplication::activeModalWidget() == nullptr && activeIs("Inventory Tracking Form"); },
        [] {
            EXPECT_TRUE(tabToButton("Done"));
            press(Qt::Key_Space);
        });
    c.stepWhen("the tracking window is closed", "no tracking window",
               [this] { return !m_program->application().toolkit().windows.isOpen("InvtTrkM"); });
    EXPECT_TRUE(c.play());
}

} // namespace
} // namespace zentu::e2e
