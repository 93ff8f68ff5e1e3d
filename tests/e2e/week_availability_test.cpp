// An item's week of availability in the real program: F7 on a rental line of the order being
// keyed shows the week of the order's out date, a day of it lists the bookings there, and the
// list prints and closes, all by keys.
#include "counter.h"

#include "availability/availability_tables.h"
#include "availability/week_avail.h"
#include "data/inventory.h"
#include "data/availability.h"
#include "data/company.h"
#include "engine/store.h"
#include "engine/open_table.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QTableWidget>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
namespace d = zentu::data;
using engine::Value;

using WeekAvailability = AtTheCounter;

// The cells of a row of the grid named "grid" in the window that has the focus, trimmed and
// joined with "|".
std::string focusedGridRow(int row) {
    // With no focus, no window or no such grid, the result is a text that no expected row equals,
    // so a check fails with a readable message instead of reading through a null pointer.
    QWidget* focus = QApplication::focusWidget();
    QWidget* window = focus ? windowOf(focus) : nullptr;
    auto* grid = window ? window->findChild<QTableWidget*>("grid") : nullptr;
    if (!grid || row >= grid->rowCount())
        return "(no grid row)";
    std::string out;
    // A cell without an item adds an empty text but keeps its bar, so the position between bars is
    // always the column. A row whose first cell is empty therefore begins with "|".
    for (int c = 0; c < grid->columnCount(); ++c)
        out += (c ? "|" : "") +
               (grid->item(row, c) ? text(grid->item(row, c)->text().trimmed()) : std::string());
    return out;
}

// Tabs to the button of that caption in the window with the focus; false when none comes.
bool tabToButton(const QString& caption) {
    // The focus is looked at before each Tab, so a button that already has it costs no key. The
    // limit of 80 ends the search in a window without such a button. The caption has to match in
    // full, including an ampersand if the button's text has one.
    for (int tabs = 0; tabs < 80; ++tabs) {
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            button && button->text() == caption)
            return true;
        press(Qt::Key_Tab);
    }
    return false;
}

// Follows one unsaved order from its header to the availability windows. The order is never
// recorded, so the booking seen in the day's list can only come from the order still being keyed.
TEST_F(WeekAvailability, F7ShowsTheWeekAndADayListsTheOrderBeingKeyed) {
    start([](Counter& c) { logIn(c, "0"); });
    // Shared by the grid steps and the end of the test, which prints it when the play stops early,
    // to tell where the cursor was.
    auto seen = std::make_shared<std::string>();
    Counter c(mainWindow());
    // The customer and the dates come first: the out date decides which week F7 opens, and both
    // show in the day's list row checked further down.
    addCustomer(c);
    keyDates(c);
    c.step("the header has the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("TimeQty"); });
    c.step("the order is billed for one time unit", {entry::kytOrdFmCaption(), "TimeQty"},
           [] { keyboard::type("1"); tabTo("TimeUnit"); });
    c.step("a key in the Unit box opens the time units", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { keyboard::type("W"); });
    // Moves down until WEEKEND is the current choice, five keys at most. A focus that is not a
    // list skips the loop, and a list without a current row is handled by testing currentItem()
    // before its text.
    c.step("the weekend is chosen", {"Select One", "ListBox1"}, [] {
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        for (int keys = 0; list && keys < 5; ++keys) {
            if (list->currentItem() && list->currentItem()->text().trimmed() == "WEEKEND")
                break;
            press(Qt::Key_Down);
        }
        enter();
    });
    c.step("F4 goes on to the items window", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { press(Qt::Key_F4); });
    keyLine(c, 1, "TENT2040", "1", seen);
    inGrid(c, "back up to the tent", "line 2 Item", moveTo("line 1 Item", Qt::Key_Up), seen);
    inGrid(c, "F7 on the tent's line", "line 1 Item", [] { press(Qt::Key_F7); }, seen);
    c.step("Item Availability opens on the item, in the week of the out date",
           {availability::kWkAvailCaption, "item"}, [] {
               auto* item = qobject_cast<QLineEdit*>(QApplication::focusWidget());
               EXPECT_EQ(text(item->text()), "TENT2040");
               // 01/15/2027, the out date, is a Friday: its week began on the Monday before.
               EXPECT_EQ(focusedGridRow(0), "01/11/2027|01/12/2027|01/13/2027|01/14/2027|"
                                            "01/15/2027|01/16/2027|01/17/2027");
               tabTo("grid");
           });
    // Row 0 of the grid holds the dates and row 1 what is available. The columns run from Monday
    // as 0, so Friday is column 4 and Thursday column 3.
    c.step("the grid takes the focus; Enter on Friday lists it",
           {availability::kWkAvailCaption, "grid"}, [] {
               // Nothing else books the tent that week: Friday has one fewer than Thursday.
               QStringList available = QString::fromStdString(focusedGridRow(1)).split('|');
               // A failed ASSERT leaves only this step's function, before its Enter is sent. It
               // also keeps the indexes 3 and 4 inside the list when the row is not the seven days
               // expected.
               ASSERT_EQ(available.size(), 7);
               EXPECT_EQ(available[4].toInt(), available[3].toInt() - 1) << focusedGridRow(1);
               auto* grid = qobject_cast<QTableWidget*>(QApplication::focusWidget());
               grid->setCurrentCell(1, 4);
               enter();
           });
    // Enter has asked for the day's list, but the week's window still has the focus, so it is
    // closed before the list is looked for.
    c.step("Esc in the grid closes the week; the list of the day's orders stays",
           {availability::kWkAvailCaption, "grid"}, [] { press(Qt::Key_Escape); });
    // The row begins with an empty cell where a saved order has its number, as the last booking
    // test shows with 0000901. The quantity of 1 is the one keyed on the tent's line.
    c.step("the list, whole, shows the unsaved booking of the order being keyed",
           {availability::kAvailLsCaption, "grid"}, [] {
               EXPECT_EQ(focusedGridRow(0), "|01/15/2027|1|0|01/15/2027|01/16/2027 10:00|"
                                            "01/16/2027 16:00|01/18/2027|Harbor Lights Events|");
               tabTo("printreport");
           });
    c.step("Print Report previews the list", {availability::kAvailLsCaption, "printreport"},
           [] { enter(); });
    // Esc closes the preview and gives the focus back to the button that opened it, which is where
    // the next step expects it.
    c.step("availdtl is previewed", {"availdtl", ""}, [] { press(Qt::Key_Escape); });
    c.step("back in the list, Refresh Grid counts its rows",
           {availability::kAvailLsCaption, "printreport"}, [] { tabTo("refreshgrid"); enter(); });
    // The number is padded with blanks on the left, so the wait looks for the words only and the
    // step then compares the whole note, blanks included.
    c.stepWhen(
        "the count is noted", "the record count note",
        [] { return noteShown().find("record count is") != std::string::npos; },
        [] { EXPECT_EQ(noteShown(), "record count is          1"); });
    // The steps run inside play(), so its result is taken first and the last cell seen is read for
    // the message only afterwards.
    const bool played = c.play();
    EXPECT_TRUE(played) << "last seen: " << *seen;
}

// An overbooking today of an item, with the saved order that holds it, as the booking
// procedures leave it.
void overbookToday(shell::Globals& g) {
    // Needs a program already started, because the records go into the tables it holds open in its
    // work areas. Each record is made the same way: a blank one is appended and becomes current,
    // replace() fills it, and update() stores it.
    auto& areas = g.workAreas();
    engine::OpenTable& days = areas.required(d::Avail::kTable);
    days.appendBlank();
    // The figures have to agree with each other: 1 owned less 3 ordered is -2 available, and the
    // detail record below accounts for the same 3 under one order.
    days.replace({{d::Avail::date, Value(g.gvWsDate)},
                  {d::Avail::partnumbr, Value("TENT2040")},
                  {d::Avail::owned, Value(1)},
                  {d::Avail::ordered, Value(3)},
                  {d::Avail::available, Value(-2)}});
    days.update();
    engine::OpenTable& detail = areas.required(d::AvailDtl::kTable);
    detail.appendBlank();
    detail.replace({{d::AvailDtl::date, Value(g.gvWsDate)},
                    {d::AvailDtl::partnumbr, Value("TENT2040")},
                    {d::AvailDtl::ordernumbr, Value("0000901")},
                    {d::AvailDtl::orderqty, Value(3)}});
    detail.update();
}

// Runs both reports from one menu choice. The overbooking is filed before any key is played and
// for the workstation's date, so the dates the dialog opens on cover it and can be accepted as
// they stand.
TEST_F(WeekAvailability, OverbookingsFromTheReportsMenuDailyAndItemMaxima) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    overbookToday(g);
    Counter c(mainWindow());
    // The menu can be reached only when no modal dialog is in front of the main window, so the
    // step waits for that and not for a particular focus.
    c.stepWhen("Overbookings from the main menu", "the main window with no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; },
               [] { EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Overbookings"})); });
    c.step("the dates open on today", {"Enter Starting and Ending Dates", "start"}, [] {
        tabTo("end");
        enter();
    });
    c.step("the reports to choose from; Enter takes the daily list", {"Select Report", ""},
           [] { enter(); });
    c.step("Avail is previewed", {"Avail", ""}, [] { press(Qt::Key_Escape); });
    // The choice of report comes back after each preview. The daily list is the first entry, so
    // Enter alone took it before, and one Down reaches the item maxima.
    c.step("the choice comes back; Down and Enter take the item maxima", {"Select Report", ""},
           [] {
               press(Qt::Key_Down);
               enter();
           });
    c.step("AvailDx is previewed", {"AvailDx", ""}, [] { press(Qt::Key_Escape); });
    c.step("Esc in the choice ends the report", {"Select Report", ""},
           [] { press(Qt::Key_Escape); });
    c.stepWhen("back at the main window", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());
}

// Fills in the form, checks what it made of the entries, and then runs the report over a day
// without orders, which has to end in two notes and not in a preview.
TEST_F(WeekAvailability, InternalSalesFormThenItsReportFindsNoOrders) {
    {
        // The company sources other locations, as its controls form would set it before this start.
        auto data = engine::Store::open(m_installation.dataFile().parent_path(), false);
        engine::OpenTable company(data, d::CoCtrl::kTable);
        company.replace(d::CoCtrl::subsource, Value(true));
        company.update();
    }
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    c.stepWhen("Internal Sales from the Misc. menu", "the main window with no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; }, [] {
                   EXPECT_TRUE(
                       chooseFromMenu('M', {"Produce Internal Sales Report for a customer."}));
               });
    c.step("the form opens on the default code", {"Internal Sales Reporting Form", "reg1cd"},
           [] {
               keyboard::type("rent");
               tabTo("reg1prcnt");
           });
    c.step("the percent, then the first account", {"Internal Sales Reporting Form", "reg1prcnt"},
           [] {
               keyboard::type("50");
               // Past the 60 boxes of the 15 rules.
               tabTo("acct1num");
               tabTo("acct1num");
           });
    // The short account is checked one step later, when the focus has left the box: by then 123
    // has been filled with zeros to the six digits 000123. The code typed as "rent" is likewise
    // read back in capitals.
    c.step("the account typed short", {"Internal Sales Reporting Form", "acct1num"}, [] {
        keyboard::type("123");
        tabTo("done");
    });
    c.step("DONE closes the form", {"Internal Sales Reporting Form", "done"}, [] {
        QWidget* window = windowOf(QApplication::focusWidget());
        EXPECT_EQ(text(window->findChild<QLineEdit*>("acct1num")->text()), "000123");
        EXPECT_EQ(text(window->findChild<QLineEdit*>("reg1cd")->text()), "RENT");
        enter();
    });
    c.step("the dates of the report", {"Enter Starting and Ending Dates", "start"}, [] {
        tabTo("end");
        enter();
    });
    // The two notes come one after the other and each is answered with a key, so each needs its
    // own step.
    c.stepWhen(
        "no order comes back today", "the note of no orders",
        [] { return noteShown() == "No cleared orders found."; },
        [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.stepWhen(
        "nothing to process", "the note of nothing to process",
        [] { return noteShown() == "NO ORDERS TO PROCESS IN TIME PERIOD."; },
        [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    // Both are tested because a note is looked up apart from Qt's modal dialogs: with only the
    // first test, the step could pass while the last note was still showing.
    c.stepWhen("back at the main window", "no dialog or note open", [] {
        return QApplication::activeModalWidget() == nullptr && noteShown().empty();
    });
    EXPECT_TRUE(c.play());
}

// Goes from the item editor to the week, from there to the day's list, and on to the order. Unlike
// the first test, the booking is a stored one with an order number, so Enter on its row has an
// order to open.
TEST_F(WeekAvailability, ASavedBookingOpensTheOrderViewFromTheDayList) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    overbookToday(g);
    // The days from this week's Monday to today are the grid column: 0 on a Monday, 2 on a
    // Wednesday, 6 on a Sunday. The booking is filed under gvWsDate, so the test relies on that
    // being the clock's today.
    const int todaysColumn =
        static_cast<int>(availability::mondayOf(g.clock().today()).daysUntil(g.clock().today()));
    Counter c(mainWindow());
    c.stepWhen("Edit Inventory Data from the main menu", "the main window with no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; },
               [] { EXPECT_TRUE(chooseFromMenu('F', {"Edit Inventory Data"})); });
    // tabToButton only moves the focus. Space then presses the button, as it does for any focused
    // Qt button.
    c.stepWhen("the item editor is up", "the Inventory Data Form active", [] {
        QWidget* active = QApplication::activeModalWidget();
        return active && active->windowTitle() == "Inventory Data Form";
    }, [] {
        EXPECT_TRUE(tabToButton("Show Availability"));
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    // The box may already hold the editor's item, so its text is selected first and the typing
    // replaces it. Leaving the box for the grid puts the tent's week there.
    c.step("the week opens on the item box; the tent is typed there",
           {availability::kWkAvailCaption, "item"}, [] {
               qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectAll();
               keyboard::type("TENT2040");
               tabTo("grid");
           });
    // The -2 is the figure overbookToday filed. Setting the current cell decides which day Enter
    // lists.
    c.step("this week shows the tent overbooked today; Enter lists today",
           {availability::kWkAvailCaption, "grid"}, [todaysColumn] {
               auto* grid = qobject_cast<QTableWidget*>(QApplication::focusWidget());
               EXPECT_EQ(text(grid->item(1, todaysColumn)->text().trimmed()), "-2");
               grid->setCurrentCell(1, todaysColumn);
               enter();
           });
    c.step("Esc closes the week", {availability::kWkAvailCaption, "grid"},
           [] { press(Qt::Key_Escape); });
    // The list asked for in the week does not come up yet: the item editor is in front again and
    // has to be closed before the list takes the focus.
    c.stepWhen("back in the item editor; Done closes it", "the Inventory Data Form active", [] {
        QWidget* active = QApplication::activeModalWidget();
        return active && active->windowTitle() == "Inventory Data Form";
    }, [] {
        EXPECT_TRUE(tabToButton("Done"));
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    // The eight characters are the seven digits and the bar after them, so the whole first cell is
    // compared and not just its beginning.
    c.step("the list of the day, on the saved order's number; Enter opens it",
           {availability::kAvailLsCaption, "grid"}, [] {
               EXPECT_EQ(focusedGridRow(0).substr(0, 8), "0000901|");
               enter();
           });
    // The window is closed directly and not by a key, so the step does not depend on where its
    // focus is. The condition has just found a modal window, so the pointer is not null here.
    c.stepWhen(
        "the order view from availability opens", "Order View From Availability",
        [] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && text(modal->windowTitle()) == "Order View From Availability";
        },
        [] { QApplication::activeModalWidget()->close(); });
    c.step("back in the list", {availability::kAvailLsCaption, "grid"});
    EXPECT_TRUE(c.play());
}

// The demonstration company as one location of two: the company-wide files in its shared folder
// (its data folder) and a second location's data folder beside it, with an inventory of its own.
void makeMultiSite(const Installation& installation) {
    // Has to run before start(), which finds out from these tables that there is more than one
    // location. The SiteInfo table is made before its two records are added, and the folder before
    // a store is opened in it.
    const std::filesystem::path dataFolder = installation.dataFile().parent_path();
    auto data = engine::Store::open(dataFolder, false);
    availability::makeCompanyWideTables(*data);
    availability::makeSiteInfo(*data);
    const std::filesystem::path other = installation.startIn() / "Riverside";
    std::filesystem::create_directories(other);
    // The second location gets the inventory table but no items, so whatever the test later finds
    // there was put in by publishing.
    engine::Store::open(other)->createTable(d::Invt::definition());
    engine::OpenTable sites(data, d::SiteInfo::kTable);
    sites.append({{std::string(d::SiteInfo::directory), Value(dataFolder.string())},
                  {std::string(d::SiteInfo::storecd), Value("MAIN")}});
    sites.append({{std::string(d::SiteInfo::directory), Value(other.string())},
                  {std::string(d::SiteInfo::storecd), Value("RIVER")}});
}

// Publishes one item from the menu, looks at its week with the company's figures, and finally
// reads both the other location's inventory and the company's to see what publishing wrote.
TEST_F(WeekAvailability, MultiSitePublishingOneItemThenTheCompanysWeekFromTheItemEditor) {
    makeMultiSite(m_installation);
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    ASSERT_TRUE(g.gvMultiSite);
    // This is the program's own open table and not a copy, so the seek puts the program itself on
    // the tent and makes it the item the question offers. The order is set first because seek()
    // looks the value up in the current order.
    engine::OpenTable& invt = g.workAreas().required(d::Invt::kTable);
    invt.setOrder("itemnum");
    ASSERT_TRUE(invt.seek(Value("TENT2040")));
    Counter c(mainWindow());
    c.stepWhen("publishing from File Maintenance", "the main window with no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; }, [] {
                   EXPECT_TRUE(chooseFromMenu(
                       'F', {"Make Sure Rental Inventory from Here is Available Company-Wide"}));
               });
    c.step("one item at a time", {"Doing all items requires the password.", ""},
           [] { enter(); });
    c.stepWhen(
        "the item at hand is the tent; Yes publishes it", "the question of the tent",
        [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && text(box->text()).find("DO you want to do item TENT2040") !=
                              std::string::npos;
        },
        [] { enter(); });
    // The new question has the same wording as the first, so the text alone does not show that the
    // work is over. The step also waits until the note saying "done." has gone.
    c.stepWhen(
        "the tent is published and the question comes again", "the item question again",
        [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && text(box->text()).find("DO you want to do item") != std::string::npos &&
                   noteShown().find("done.") == std::string::npos;
        },
        [] {
            // Enter would take Yes again, so Tab moves to No and Space presses it.
            press(Qt::Key_Tab);
            press(Qt::Key_Space, Qt::NoModifier, " ");
        });
    // The search is recognised as a modal window that is not a message box, which tells it from
    // the question just answered.
    c.stepWhen(
        "No opens the item search; Esc abandons it", "the item search",
        [] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && !qobject_cast<QMessageBox*>(modal);
        },
        [] { press(Qt::Key_Escape); });
    c.stepWhen("back at the main window", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; },
               [] { EXPECT_TRUE(chooseFromMenu('F', {"Edit Inventory Data"})); });
    c.stepWhen("the item editor is up", "the Inventory Data Form active", [] {
        QWidget* active = QApplication::activeModalWidget();
        return active && active->windowTitle() == "Inventory Data Form";
    }, [] {
        EXPECT_TRUE(tabToButton("Show Availability"));
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    // Rows 0 to 3 are expected, so reading row 3 also shows that the company's rows are there.
    // Only the first character is compared: Monday's figure has to begin with 0.
    c.step("the week with the company's rows", {availability::kWkAvailCaption, "item"}, [] {
        EXPECT_EQ(focusedGridRow(3).substr(0, 1), "0") << "NEEDED: " << focusedGridRow(3);
        QWidget* window = windowOf(QApplication::focusWidget());
        EXPECT_EQ(window->findChild<QTableWidget*>("grid")->rowCount(), 4);
        tabTo("InCo");
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    // The two boxes exclude each other: ticking InCo has to clear InStore and bring up the
    // company's fields, of which CoOwned stands for the rest.
    c.step("In Company shows the company's figures; Esc closes the week",
           {availability::kWkAvailCaption, "InCo"}, [] {
               QWidget* window = windowOf(QApplication::focusWidget());
               EXPECT_FALSE(window->findChild<QCheckBox*>("InStore")->isChecked());
               EXPECT_TRUE(window->findChild<QLineEdit*>("CoOwned")->isVisible());
               tabTo("item");
               press(Qt::Key_Escape);
           });
    c.stepWhen("back in the item editor", "the Inventory Data Form active", [] {
        QWidget* active = QApplication::activeModalWidget();
        return active && active->windowTitle() == "Inventory Data Form";
    }, [] {
        EXPECT_TRUE(tabToButton("Done"));
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    c.stepWhen("the editor is closed", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());

    // The other location has the tent with nothing on hand; the company has it with ours.
    auto other = engine::Store::open(m_installation.startIn() / "Riverside", false);
    // The other location is read through a table opened here, straight from its folder, so the
    // check sees what was stored there and not what the program has in hand.
    engine::OpenTable copy(other, d::Invt::kTable);
    copy.setOrder("itemnum");
    ASSERT_TRUE(copy.seek(Value("TENT2040")));
    EXPECT_EQ(copy.number(d::Invt::on_hand), 0);
    // A second OpenTable on the same store has its own order and position, so this seek does not
    // move the program's record in its work area.
    engine::OpenTable company(g.workAreas().required(d::CmInvt::kTable).storePtr(),
                              d::CmInvt::kTable);
    company.setOrder("itemnum");
    ASSERT_TRUE(company.seek(Value("TENT2040")));
    // invt still has to be on the tent, where the seek before the play put it. The company's table
    // uses the same field name for the stock, so one constant reads both.
    EXPECT_EQ(company.number(d::Invt::on_hand), invt.number(d::Invt::on_hand));
}

} // namespace
} // namespace zentu::e2e
