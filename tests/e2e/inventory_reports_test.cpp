// The inventory list, detail, no-deplete list and tracking report in the real program: each form
// reached by keys from the main menu's Item Related pad, run, and its preview closed.
#include "counter.h"

#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "reports/report_frame.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace zentu::e2e {
namespace {

using keyboard::press;
using keyboard::type;
namespace d = zentu::data;
using engine::Value;

using InventoryReports = AtTheCounter;

// Two journal entries of today, as the stock forms of another workstation record them.
void recordMovements(shell::Globals& g) {
    // The rows go in through the running program's own work areas, so the program has to be
    // started before this is called; the tracking report run at the end of the test then has
    // movements of today to print.
    engine::OpenTable& journal = g.workAreas().required(d::InvtTrac::kTable);
    const engine::Date today = g.clock().today();
    // Counted in minutes of the day and raised before use, so the two rows get different times:
    // 541 * 60 = 32460 for the first and 542 * 60 = 32520 for the second, a minute apart.
    int minute = 9 * 60;
    for (const char* item : {"CHRWHTFLD", "TENT2020"}) {
        journal.appendBlank();
        journal.replace({{d::InvtTrac::itemnum, Value(item)},
                         {d::InvtTrac::vendorcust, Value("V")},
                         {d::InvtTrac::acctname, Value("Lakeside Tent Co")},
                         {d::InvtTrac::trancode, Value("A")},
                         {d::InvtTrac::tranamt, Value(4)},
                         {d::InvtTrac::trandate, Value(today)},
                         {d::InvtTrac::timestamp, Value(engine::DateTime(today, ++minute * 60))}});
        // Each pass appends, fills and updates its own row, so the first item's row is finished
        // before the second one is appended.
        journal.update();
    }
}

// Holds the keys back until no modal dialog is left. A menu choice made while a form or preview
// was still closing would go to that dialog and not to the main window's menu.
void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

// Esc is sent once the preview named by the layout is up. What the program returns to is left to
// the caller's next step, since some forms stay open after a preview and others close.
void previewClosed(Counter& c, const std::string& layout) {
    c.step(layout + " is previewed", {layout, ""}, [] { press(Qt::Key_Escape); });
}

// The reports share one login and one Counter, and each section has to leave the main window free
// of dialogs, because the next one begins by waiting for that. The steps are queued first and
// played together at the end, so a form left open holds up the sections after it.
TEST_F(InventoryReports, EachInventoryFormByKeysFromTheMainMenu) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    // Done ahead of the queued steps, so the journal rows are there before the tracking report is
    // reached.
    recordMovements(g);
    Counter c(mainWindow());

    // The inventory list: items up to M as a price list, then their stock value; the form
    // stays open after each preview.
    fromMainWindow(c, "Inventory List from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", "Inventory List"}));
    });
    // The lower bound is left as the form proposes it; only the upper bound is keyed.
    c.step("the list opens on the lower bound", {"Inventory Report", "from"}, [] {
        tabTo("to");
        type("M");
        tabTo("print");
        press(Qt::Key_Space);
    });
    previewClosed(c, "InvtLs");
    // Finding the focus on Print shows that the form outlived its preview. Down from the first
    // kind moves the choice to the next one, which is why the same Print button now brings up the
    // InvtVal layout instead of InvtLs.
    c.step("the form stays open for a stock value", {"Inventory Report", "print"}, [] {
        tabTo("kind0");
        press(Qt::Key_Down);
        tabTo("print");
        press(Qt::Key_Space);
    });
    previewClosed(c, "InvtVal");
    c.step("Esc closes the list's form", {"Inventory Report", "print"},
           [] { press(Qt::Key_Escape); });

    // The inventory detail: a partial key without a length is refused, then mended; the form
    // stays open after its preview.
    const std::string detail = "Select Sort Order for Inventory Detail Report";
    fromMainWindow(c, "Inventory Detail from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", "Inventory Detail"}));
    });
    // Space turns the partial key on, and the position is filled while the length is left alone,
    // so the first run has to be refused.
    c.step("the detail opens on its source field", {detail, "source5"}, [] {
        tabTo("part");
        press(Qt::Key_Space);
        tabTo("position");
        type("3");
        tabTo("run");
        press(Qt::Key_Space);
    });
    // The title comes from the reports' own constant, so the step follows the program if the
    // wording changes. Enter closes the message.
    c.step("a part without a length is refused", {reports::kPartialKeyTitle, ""},
           [] { keyboard::enter(); });
    // The program itself must put the focus on the length after the refusal; the step types
    // without tabbing there. The position keyed before is not entered again.
    c.step("the focus on the length to mend", {detail, "length"}, [] {
        type("2");
        tabTo("run");
        press(Qt::Key_Space);
    });
    previewClosed(c, "InvtCat");
    c.step("the detail stays open for another run", {detail, "run"},
           [] { press(Qt::Key_Escape); });

    // The items that do not deplete.
    const std::string noDeplete = "Inventory No Deplete Report Control Form";
    fromMainWindow(c, "Iventory Items Marked No Deplete from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", "Iventory Items Marked No Deplete"}));
    });
    // The form starts with the focus on its Print button, so Space alone runs the report.
    c.step("the no deplete form opens on Print", {noDeplete, "print"},
           [] { press(Qt::Key_Space); });
    previewClosed(c, "InvtNoDe");
    c.step("the no deplete form stays open", {noDeplete, "print"}, [] { press(Qt::Key_Escape); });

    // The customer listing of one rep's customers: the form closes after its preview.
    fromMainWindow(c, "Customer Listing from the main menu", [] {
        // The driver reads a caption without its ampersands ("Customers && Vendors").
        EXPECT_TRUE(chooseFromMenu('R', {"Customers  Vendors", "Customer Listing"}));
    });
    c.step("the listing opens on the sales rep", {" List Customer", "rep"}, [] {
        type("a");
        tabTo("print");
        press(Qt::Key_Space);
    });
    previewClosed(c, "CustLs");

    // The tracking report: Items chosen (the choice locks the group), by item number.
    fromMainWindow(c, "Inventory Tracking from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", "Inventory Tracking"}));
    });
    // The dates stay as the form proposes them; the check on gvItEnDt after the play relies on
    // that.
    c.step("the tracking form opens on its start date",
           {"Inventory Tracking Report Control Form", "start"}, [] {
               tabTo("items");
               press(Qt::Key_Space);
           });
    c.step("Items shows the fields and bounds", {"Inventory Tracking Report Control Form", "items"},
           [] {
               // The button is looked up through the focused widget's window, which at this point
               // is the tracking form. A failed ASSERT leaves only this lambda, so the remaining
               // keys are not sent and the preview awaited next does not come from them.
               auto* customer = QApplication::focusWidget()->window()->findChild<QAbstractButton*>(
                   "customer");
               ASSERT_NE(customer, nullptr);
               EXPECT_FALSE(customer->isEnabled());
               // Down from the first order button selects the next one, the order by item number.
               tabTo("order0");
               press(Qt::Key_Down);
               tabTo("report");
               press(Qt::Key_Space);
           });
    previewClosed(c, "InvtTrSI");
    // The checks below read what the run leaves behind, so the form has to be gone before the play
    // ends.
    c.stepWhen("the tracking form closes after its run", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    // The queued steps run here; the state checked below exists only after this call.
    EXPECT_TRUE(c.play());
    // No end date was keyed, so today's date here is the one the form proposed and handed on to
    // the run.
    EXPECT_EQ(g.gvItEnDt, g.clock().today());
    // The report's working table must not stay open in the work areas once the run is over.
    EXPECT_EQ(g.workAreas().find("InvtTrSm"), nullptr);
}

// Finds a button by its caption where its object name is not used. The focus is tested before each
// Tab, so a button that already has it is found without a key. After 80 Tabs the search gives up
// with false, which keeps a missing button from looping forever; the focus has moved by then. The
// text must match exactly, including any mnemonic ampersand.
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

// True only while the item editor is the active modal window, so it turns false when the history's
// dialogs or preview lie over it and true again when they are closed.
bool itemEditorUp() {
    QWidget* active = QApplication::activeModalWidget();
    return active && active->windowTitle() == "Inventory Data Form";
}

// The order is written while the editor is already open, because only then is it known which item
// is on screen. That item's number is kept in a local the step captures by reference and is
// checked after the play.
TEST_F(InventoryReports, ShowHistoryFromTheItemEditor) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    Counter c(mainWindow());
    std::string item;
    fromMainWindow(c, "Edit Inventory Data from the main menu",
                   [] { EXPECT_TRUE(chooseFromMenu('F', {"Edit Inventory Data"})); });
    c.stepWhen("the item editor is up", "the Inventory Data Form active", itemEditorUp, [&] {
        // An order of the item shown, out yesterday and back tomorrow, as another workstation
        // saves it.
        item = g.workAreas().required(d::Invt::kTable).text(d::Invt::part_numbr);
        // Yesterday to tomorrow puts today inside the rental.
        const engine::Date today = g.gvWsDate;
        engine::OpenTable& order = g.workAreas().required(d::Order::kTable);
        order.appendBlank();
        order.replace({{d::Order::ordernumbr, Value("0000951")},
                       {d::Order::status, Value("PLACED")},
                       {d::Order::toshipdt, Value(today.addDays(-1))},
                       {d::Order::instoredt, Value(today.addDays(1))}});
        order.update();
        // The line is tied to its order by the number 0000951 and to the history by the item's
        // number, so both must match what was written and read above.
        engine::OpenTable& lines = g.workAreas().required(d::OrdItem::kTable);
        lines.appendBlank();
        lines.replace({{d::OrdItem::ordernumbr, Value("0000951")},
                       {d::OrdItem::linenumbr, Value(1)},
                       {d::OrdItem::partnumbr, Value(item)},
                       {d::OrdItem::orderqnty, Value(2)}});
        lines.update();
        EXPECT_TRUE(tabToButton("Show History"));
        press(Qt::Key_Space);
    });
    // Both proposed dates are accepted unchanged; Enter in the end date finishes the dialog.
    c.step("the history asks its dates", {"Enter Starting and Ending Dates", "start"}, [] {
        tabTo("end");
        keyboard::enter();
    });
    // Two questions come up one after the other under the same caption, so only their order tells
    // them apart; each needs its own Enter.
    c.step("cancelled orders left out", {"Limit report.", ""}, [] { keyboard::enter(); });
    c.step("quotes left out", {"Limit report.", ""}, [] { keyboard::enter(); });
    previewClosed(c, "OrdItem");
    c.stepWhen("back in the item editor", "the Inventory Data Form active", itemEditorUp, [] {
        EXPECT_TRUE(tabToButton("Done"));
        press(Qt::Key_Space);
    });
    c.stepWhen("back at the main window", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());
    // A blank number would mean the order line was written for no item.
    EXPECT_FALSE(engine::isBlank(item));
}

TEST_F(InventoryReports, CategoryReportWhenTheCompanyKeepsCategories) {
    {
        // The company keeps inventory categories, as its controls form would set it.
        auto data = engine::Store::open(m_installation.dataFile().parent_path(), false);
        // The table and the store live only in this block, so both are closed before the program
        // starts and reads the setting.
        engine::OpenTable company(data, d::CoCtrl::kTable);
        company.replace(d::CoCtrl::invtcats, Value(true));
        company.update();
    }
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    // The setting had to be in place before the start, but the category itself can be added
    // through the running program, as long as it is there before the pick list opens.
    engine::OpenTable& categories = g.workAreas().required(d::InvtCat::kTable);
    categories.appendBlank();
    categories.replace({{d::InvtCat::shortdesc, Value("CHAIRS")},
                        {d::InvtCat::prefix, Value("CHR")},
                        {d::InvtCat::sdprefix, Value("CHAIRS,CHR")}});
    categories.update();
    Counter c(mainWindow());
    const std::string form = "Inventory Category Report Control Form";
    fromMainWindow(c, "Inventory Category Reports from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", "Inventory Category Reports"}));
    });
    c.step("the form opens on Select The Category", {form, "select"},
           [] { press(Qt::Key_Space); });
    c.step("the categories to pick from", {"Select One", ""}, [] { keyboard::enter(); });
    c.step("the category chosen, a price list printed", {form, "select"}, [] {
        auto* category =
            QApplication::focusWidget()->window()->findChild<QLineEdit*>("category");
        ASSERT_NE(category, nullptr);
        // The field takes the category's prefix, CHR, and not its description, CHAIRS.
        EXPECT_EQ(category->text().toStdString(), "CHR");
        tabTo("print");
        press(Qt::Key_Space);
    });
    // The category price list uses the same layout as the inventory list.
    previewClosed(c, "InvtLs");
    c.step("the category form stays open", {form, "print"}, [] { press(Qt::Key_Escape); });
    c.stepWhen("back at the main window", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());
}

} // namespace
} // namespace zentu::e2e
