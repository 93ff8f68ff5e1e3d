// Production in the real program: two orders flagged for picking go out today; Process Orders
// for Picking, reached by keys from the Production menu, previews their pick lists, the compact
// overview and the summary as batch 001, and sets both to PICKED with the windows back after.
// Select Orders to Pick lists the day's orders in its window, where the third is flagged by
// keys before Go To Step 2 runs the same processing over all three. Select Orders to Pick Up
// previews the pick-up list, the summary and the item summary of an order coming back today.
#include "counter.h"

#include "data/company.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
namespace d = zentu::data;
using engine::Value;

using PickBatch = AtTheCounter;

// Two cleared orders going out today, flagged for picking, and one not flagged.
void saveFlaggedOrders(shell::Globals& g) {
    auto& areas = g.workAreas();
    engine::OpenTable& order = areas.required(d::Order::kTable);
    // The third row has a blank pick value, so a run over flagged orders should leave 0000953
    // alone, while a test that flags it by keys still finds it among the day's orders.
    const struct {
        const char* number;
        const char* company;
        const char* pick;
    } orders[] = {{"0000951", "Heron Lake Club", "Y"},
                  {"0000952", "Juniper Hall", "Y"},
                  {"0000953", "Not Flagged Co", ""}};
    for (const auto& o : orders) {
        order.appendBlank();
        // The shipping date is the program's own working date, not the system clock's, so the
        // orders fall within a date range that opens on today.
        order.replace({{d::Order::ordernumbr, Value(o.number)},
                       {d::Order::status, Value("PLACED")},
                       {d::Order::cleared, Value("Y")},
                       {d::Order::pick, Value(o.pick)},
                       {d::Order::billco, Value(o.company)},
                       {d::Order::toshipdt, Value(g.gvWsDate)},
                       {d::Order::ordtot, Value(120.0)}});
        order.update();
    }
    // Start and end of the stored date range are the same day, which makes the range exactly
    // today.
    engine::OpenTable& misc = areas.required(d::MiscData::kTable);
    misc.goTop();
    misc.replace({{d::MiscData::stdt, Value(g.gvWsDate)}, {d::MiscData::endt, Value(g.gvWsDate)}});
    misc.update();
    // The last batch number is blanked so that numbering starts afresh; the tests that process a
    // batch expect 001 and would depend on earlier data without this.
    engine::OpenTable& company = areas.required(d::CoCtrl::kAlias);
    company.goTop();
    company.replace({{d::CoCtrl::batchnum, Value("")}, {d::CoCtrl::prodivcs, Value(false)}});
    company.update();
}

// A question whose text holds `words`, answered with its default button (Yes).
void answerYes(Counter& c, const std::string& name, const QString& words) {
    // The question is known by its text rather than its title. The words are copied into the
    // condition because it is evaluated later, when the caller's temporary string may be gone. The
    // match is case-sensitive and needs only part of the label, so pass a fragment that no
    // neighbouring question shares.
    c.stepWhen(
        name, "a question holding \"" + words.toStdString() + "\"",
        [words] {
            QWidget* box = QApplication::activeModalWidget();
            // With no dialog up yet the step is simply not ready.
            if (box == nullptr) {
                return false;
            }
            // A dialog can hold several labels, an icon's among them, so one label with the words
            // is enough.
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().contains(words)) {
                    return true;
                }
            }
            return false;
        },
        [] { enter(); });
}

// The processing step from its first question on, every answer Yes, every preview closed.
void processBatch(Counter& c, ui::WindowRegistry& windows, std::string& windowsWhilePreviewed) {
    // The steps are queued in the order the program asks its questions. A question added, dropped
    // or moved in the processing needs the same change here, or the run waits for a dialog that
    // doesn't come.
    answerYes(c, "orders already picked are let in", "include orders already picked");
    // This action runs during play(), after this function has returned. It writes through
    // references to the caller's string and registry, so both must outlive the play() call.
    c.step("the pick lists of the batch are previewed", {"prepickx", ""}, [&] {
        for (const char* name : {"KytItmFm", "AcctFrm", "ShipFrm", "KytOrdFm"}) {
            // Each order window still open adds its name and a space, so "AcctFrm KytOrdFm " would
            // mean those two were left open and an empty string means all four were closed.
            windowsWhilePreviewed += windows.isOpen(name) ? std::string(name) + " " : "";
        }
        // The preview has to be closed before the next question can be answered.
        press(Qt::Key_Escape);
    });
    answerYes(c, "the compact overview is asked for", "Production Compact Overview");
    c.step("the compact overview is previewed", {"ProdComp", ""}, [] { press(Qt::Key_Escape); });
    answerYes(c, "the summary is asked for", "summary listing of the orders");
    c.step("the summary is previewed", {"picksum", ""}, [] { press(Qt::Key_Escape); });
    answerYes(c, "the statuses are to be set", "set to PICKED");
    // Waiting for all four windows, with no dialog or note left, keeps the run from ending while
    // the processing is still putting the screen back.
    c.stepWhen("the order windows are back", "the items, customer, delivery and header windows",
               [&windows] {
                   return QApplication::activeModalWidget() == nullptr && !waitingNote() &&
                          windows.isOpen("KytItmFm") && windows.isOpen("AcctFrm") &&
                          windows.isOpen("ShipFrm") && windows.isOpen("KytOrdFm");
               });
}

// "number status batch" of the three orders.
std::string stamps(shell::Globals& g) {
    engine::OpenTable& order = g.workAreas().required(d::Order::kTable);
    // The seek below looks up order numbers, so the table must be in that order first.
    order.setOrder("ordernumbr");
    std::string out;
    for (const char* number : {"0000951", "0000952", "0000953"}) {
        // A missing order replaces the whole result, for example "0000952 missing", so the
        // caller's comparison fails and its message names the order.
        if (!order.seek(Value(number), engine::SeekMode::Exact)) {
            return std::string(number) + " missing";
        }
        // Both fields are trimmed of padding. A blank batch still leaves the separating space,
        // hence "0000953 PLACED " with a trailing space in the expected text.
        out += std::string(number) + " " + std::string(engine::trim(order.text(d::Order::status))) +
               " " + std::string(engine::trim(order.text(d::Order::batchnum))) + "\n";
    }
    return out;
}

TEST_F(PickBatch, FlaggedOrdersArePrintedAsOneBatchAndSetPicked) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    // The orders are saved through the running program's work areas, so this comes after start()
    // and before the keys are played.
    saveFlaggedOrders(g);
    ui::WindowRegistry& windows = m_program->application().toolkit().windows;
    Counter c(mainWindow());

    c.stepWhen(
        "Production's Process Orders for Picking", "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr && !waitingNote(); },
        [] { EXPECT_TRUE(chooseFromMenu('P', {"Process Orders for Picking"})); });
    // The fragment stops before the dates themselves, which change with the day of the run.
    answerYes(c, "the dates of the selection are confirmed", "Use dates ");
    std::string windowsWhilePreviewed;
    processBatch(c, windows, windowsWhilePreviewed);
    // The checks below mean nothing after a run that stopped halfway, so a failure ends the test
    // here and describes the screen it stopped on.
    ASSERT_TRUE(c.play()) << describeScreen(mainWindow());

    EXPECT_EQ(windowsWhilePreviewed, "");
    // The unflagged order keeps its PLACED status and gets no batch number.
    EXPECT_EQ(stamps(g), "0000951 PICKED 001\n0000952 PICKED 001\n0000953 PLACED \n");
    // The company record should now carry the batch number just used, with nothing left in
    // nwbatchnum.
    engine::OpenTable& company = g.workAreas().required(d::CoCtrl::kAlias);
    company.goTop();
    EXPECT_EQ(std::string(engine::trim(company.text(d::CoCtrl::batchnum))), "001");
    EXPECT_EQ(std::string(engine::trim(company.text(d::CoCtrl::nwbatchnum))), "");
}

TEST_F(PickBatch, OrdersAreFlaggedInTheirWindowAndStepTwoPrintsThem) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    saveFlaggedOrders(g);
    ui::WindowRegistry& windows = m_program->application().toolkit().windows;
    Counter c(mainWindow());

    c.stepWhen(
        "Production's Select Orders to Pick", "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr && !waitingNote(); },
        [] { EXPECT_TRUE(chooseFromMenu('P', {"Select Orders to Pick"})); });
    c.stepWhen(
        "the date range opens on today", "the GetDates dialog",
        [] {
            QWidget* dialog = QApplication::activeModalWidget();
            return dialog != nullptr && dialog->objectName() == "GetDates";
        },
        [] {
            tabTo("use");
            enter();
        });
    // These words differ from "include orders already picked", the question processBatch waits for
    // later, so neither step can take the other's dialog.
    answerYes(c, "picked orders are let in", "include picked orders");
    std::string listed;
    bool whole = false;
    // Focus on the grid is part of the condition because the Down keys go to whichever widget has
    // the focus.
    c.stepWhen(
        "the orders of the day are listed", "the Select Items for Picking window on its grid",
        [] {
            QWidget* window = QApplication::activeModalWidget();
            return window != nullptr && window->windowTitle() == "Select Items for Picking" &&
                   QApplication::focusWidget() != nullptr &&
                   QApplication::focusWidget()->objectName() == "grid";
        },
        [&] {
            QWidget* window = QApplication::activeModalWidget();
            auto* grid = window->findChild<QTableView*>("grid");
            // The rows are read before the toggle, so the third is recorded with its X column
            // still blank.
            listed = gridRows(grid, {"X", "Order #", "Company or Contact Name"});
            // The result is carried through the loop over the buttons, so a single clipped button,
            // or a clipped grid, makes it false.
            whole = showsWhole(grid, window);
            for (auto* button : window->findChildren<QPushButton*>()) {
                whole = whole && showsWhole(button, window);
            }
            // Two steps down from the first row reach the third, 0000953; the toggle then acts on
            // that row. A change in the sort order or the number of saved orders changes this
            // count.
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            tabTo("toggle");
            enter();
        });
    // Step two is pressed only once the grid has the focus again after the toggle.
    c.step("the third order is flagged", {"Select Items for Picking", "grid"}, [] {
        tabTo("step2");
        enter();
    });
    std::string windowsWhilePreviewed;
    processBatch(c, windows, windowsWhilePreviewed);
    ASSERT_TRUE(c.play()) << describeScreen(mainWindow());

    EXPECT_TRUE(whole);
    EXPECT_EQ(listed, "Y | 0000951 | Heron Lake Club\nY | 0000952 | Juniper Hall\n"
                      " | 0000953 | Not Flagged Co\n");
    EXPECT_EQ(windowsWhilePreviewed, "");
    // Order 0000953 differs from the first test's result: flagged by keys, it joins the same
    // batch.
    EXPECT_EQ(stamps(g), "0000951 PICKED 001\n0000952 PICKED 001\n0000953 PICKED 001\n");
}

TEST_F(PickBatch, OrdersComingBackTodayArePrintedForPickUp) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    engine::OpenTable& order = g.workAreas().required(d::Order::kTable);
    order.appendBlank();
    // The order went out two days ago and comes back today, so only its return date lies in
    // today's range; a selection by shipping date would miss it.
    order.replace({{d::Order::ordernumbr, Value("0000961")},
                   {d::Order::status, Value("PICKED")},
                   {d::Order::billco, Value("Osprey Point Inn")},
                   {d::Order::toshipdt, Value(g.gvWsDate.addDays(-2))},
                   {d::Order::instoredt, Value(g.gvWsDate)}});
    order.update();
    engine::OpenTable& items = g.workAreas().required(d::OrdItem::kTable);
    items.appendBlank();
    // The shared order number ties this line to the order, giving the item summary something to
    // list.
    items.replace({{d::OrdItem::ordernumbr, Value("0000961")},
                   {d::OrdItem::linenumbr, Value(1)},
                   {d::OrdItem::partnumbr, Value("TBL60RND")},
                   {d::OrdItem::partdesc, Value("Table 60 in round")},
                   {d::OrdItem::orderqnty, Value(6)}});
    items.update();
    ui::WindowRegistry& windows = m_program->application().toolkit().windows;
    Counter c(mainWindow());

    c.stepWhen(
        "Production's Select Orders to Pick Up", "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr && !waitingNote(); },
        [] { EXPECT_TRUE(chooseFromMenu('P', {"Select Orders to Pick Up"})); });
    c.stepWhen(
        "the date range opens on today", "the GetDates dialog",
        [] {
            QWidget* dialog = QApplication::activeModalWidget();
            return dialog != nullptr && dialog->objectName() == "GetDates";
        },
        [] {
            // No date is typed, so the range is the one the dialog opens with.
            tabTo("use");
            enter();
        });
    std::string windowsWhilePreviewed;
    c.step("the pick-up lists are previewed", {"prepckup", ""}, [&] {
        for (const char* name : {"KytItmFm", "AcctFrm", "ShipFrm", "KytOrdFm"}) {
            windowsWhilePreviewed += windows.isOpen(name) ? std::string(name) + " " : "";
        }
        press(Qt::Key_Escape);
    });
    answerYes(c, "the summary is asked for", "summary listing of the orders");
    c.step("the summary is previewed", {"pickups", ""}, [] { press(Qt::Key_Escape); });
    answerYes(c, "the item summary is asked for", "Super Summary of the items");
    c.step("the item summary is previewed", {"PickupSS", ""}, [] { press(Qt::Key_Escape); });
    c.stepWhen("the order windows are back", "the items, customer, delivery and header windows",
               [&windows] {
                   return QApplication::activeModalWidget() == nullptr && !waitingNote() &&
                          windows.isOpen("KytItmFm") && windows.isOpen("AcctFrm") &&
                          windows.isOpen("ShipFrm") && windows.isOpen("KytOrdFm");
               });
    ASSERT_TRUE(c.play()) << describeScreen(mainWindow());
    EXPECT_EQ(windowsWhilePreviewed, "");
    // The run changes no order (the tables were opened again: the work area is new).
    engine::OpenTable& after = g.workAreas().required(d::Order::kTable);
    after.setOrder("ordernumbr");
    // The status is read from the record the seek lands on, so a failed seek must end the test
    // first.
    ASSERT_TRUE(after.seek(Value("0000961"), engine::SeekMode::Exact));
    EXPECT_EQ(std::string(engine::trim(after.text(d::Order::status))), "PICKED");
}

} // namespace
} // namespace zentu::e2e
