// The order reports in the real program: each reached by keys from the Reports pad's Order
// Related menu, its form keyed, its run previewed and closed.
#include "counter.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/work_areas.h"
#include "shell/globals.h"
#include "shell/open_dbfs.h"

#include <QMessageBox>
#include <QPlainTextEdit>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;
namespace d = zentu::data;
using engine::Value;

using OrderReports = AtTheCounter;

// An order saved as another workstation saves it, going out `out` days from the workstation
// date, with one rental line.
void saveOrder(shell::Globals& g, const char* number, const char* status, const char* billco,
               int out) {
    // The order and its line go through the running program's work areas, which exist only once
    // start() has returned.
    auto& areas = g.workAreas();
    engine::OpenTable& order = areas.required(d::Order::kTable);
    engine::OpenTable& items = areas.required(d::OrdItem::kTable);
    // The day in is two days after the day out: an order saved with `out` 2 comes back four days
    // from the workstation date.
    const engine::Date day = g.gvWsDate.addDays(out);
    order.appendBlank();
    order.replace({{d::Order::ordernumbr, Value(number)},
                   {d::Order::status, Value(status)},
                   {d::Order::cleared, Value("Y")},
                   {d::Order::billco, Value(billco)},
                   {d::Order::toshipdt, Value(day)},
                   {d::Order::instoredt, Value(day.addDays(2))}});
    // update() closes each record's changes before the next record is begun, the order first and
    // then its line.
    order.update();
    items.appendBlank();
    // The line carries the order's number as its link. Its out time is second 0 of the out day, so
    // it starts at midnight.
    items.replace({{d::OrdItem::ordernumbr, Value(number)},
                   {d::OrdItem::linenumbr, Value(1)},
                   {d::OrdItem::partnumbr, Value("CHRWHTFLD")},
                   {d::OrdItem::partdesc, Value("Chair white folding")},
                   {d::OrdItem::orderqnty, Value(40)},
                   {d::OrdItem::salescat, Value("RENT")},
                   {d::OrdItem::outdt, Value(engine::DateTime(day, 0))}});
    items.update();
}

// A step from the main window, with no dialog open: the keys typed there.
void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    // A menu can be keyed only when no modal widget holds the input, so the step waits for that.
    // Called with empty `keys`, it serves as a wait at the end of a run.
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

// A question box showing `question`, answered by `key` (Y or N).
void answered(Counter& c, const std::string& question, Qt::Key key) {
    // Both lambdas capture by value because they run in play(), after this function has returned
    // and its arguments are gone.
    c.stepWhen(
        question, "the question on screen",
        [question] {
            // Any other modal widget, or none, makes the cast null, and the step goes on waiting
            // instead of sending the key to the wrong window.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->text().toStdString() == question;
        },
        [key] { press(key); });
}

// The three orders are set so that each filter has one to drop: the status questions drop the
// quote 0000933, the typed expression drops 0000932 of the other company, and 0000931 is left.
TEST_F(OrderReports, TheBatchPrintOfOrdersSelectedByTheirHeader) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    saveOrder(g, "0000931", "PLACED", "Maple Hall", 0);
    saveOrder(g, "0000932", "PLACED", "Birch Lodge", 0);
    saveOrder(g, "0000933", "QUOTE", "Maple Hall", 0);
    Counter c(mainWindow());

    fromMainWindow(c, "the batch print from the main menu", [] {
        EXPECT_TRUE(
            chooseFromMenu('R', {"Order Related", "Report Orders Selected by Order Info Filter"}));
    });
    c.step("the range opens on today", {"Enter Starting and Ending Dates", "start"}, [] {
        // Both dates stay as offered, today, which is the day all three orders go out.
        tabTo("end");
        enter();
    });
    // The five questions come one by one and must be answered in this order. Only PLACED gets a
    // yes, so the quote is out before the selection form opens.
    answered(c, "Do you want to include orders with a POSTED status?", Qt::Key_N);
    answered(c, "Do you want to include orders with a PLACED status?", Qt::Key_Y);
    answered(c, "Do you want to include orders with a PICK status?", Qt::Key_N);
    answered(c, "Do you want to include CANCELLED orders?", Qt::Key_N);
    answered(c, "Do you want to include QUOTES?", Qt::Key_N);
    std::string offered;
    // `offered` is captured by reference and filled while the steps play, so it has to outlive
    // play() and can be checked only after it.
    c.step("the selection form on the default selection", {"Order Selection Form", "expression"},
           [&offered] {
               auto* box = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
               offered = box ? box->toPlainText().toStdString() : "";
               // The default text is kept in `offered` before it is selected and typed over; the
               // other way round, the check on the default would see the new expression.
               box->selectAll();
               type("billco = \"Maple Hall\"");
               press(Qt::Key_Tab);
           });
    // Tab leaves the title empty on purpose: the check at the end expects the expression to stand
    // in for it.
    c.step("the title, left empty", {"Order Selection Form", "title"}, [] { press(Qt::Key_Tab); });
    c.step("Done takes the selection", {"Order Selection Form", "done"}, [] { enter(); });
    // Compares only the start of the window title, where the steps for other previews name theirs
    // in full.
    c.stepWhen(
        "the invoices of the selected orders are previewed", "an invoice preview",
        [] {
            QWidget* window = QApplication::activeWindow();
            return window && window->windowTitle().startsWith("INVOICE", Qt::CaseInsensitive);
        },
        [] { press(Qt::Key_Escape); });
    // The summary is offered only after the invoice preview is closed, so this answer has to be
    // queued behind the Esc.
    answered(c, "Do you want a summary listing of the orders printed in this batch?", Qt::Key_Y);
    c.step("the summary list is previewed", {"OrdSelLs", ""}, [] { press(Qt::Key_Escape); });
    fromMainWindow(c, "back at the main window", {});
    EXPECT_TRUE(c.play());
    // The first 14 characters are exactly the length of "misc_chrg1 > 0"; what follows in the
    // default selection is not compared.
    EXPECT_EQ(offered.substr(0, 14), "misc_chrg1 > 0");
    EXPECT_EQ(g.gvOrdSelExp, "billco = \"Maple Hall\"");
    // No title was typed, so the title takes the text of the expression.
    EXPECT_EQ(g.gvOrdSelTitle, "billco = \"Maple Hall\"");
    // What was printed: the placed order of that company, not the other nor the quote.
    engine::OpenTable& printed =
        g.workAreas().use(shell::folderStore(g, g.tempdir), "TmpOrdPk", engine::UseMode::Shared);
    std::string numbers;
    // Each number is followed by a space, so a second order would give "0000931 0000932 ".
    // Comparing the whole string catches a missing, an extra and a repeated order alike.
    for (printed.goTop(); !printed.eof(); printed.skip())
        numbers += printed.text(d::Order::ordernumbr) + " ";
    EXPECT_EQ(numbers, "0000931 ");
}

// Runs eight reports in one session, each started from the main window after the one before has
// closed. The orders give two spellings of the cancelled status and one placed order.
TEST_F(OrderReports, CancelledOrdersQuotesChangesAndUnchangedOrders) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    saveOrder(g, "0000941", "CANCELLED", "Maple Hall", 0);
    saveOrder(g, "0000942", "CANCELLED!", "Birch Lodge", 0);
    saveOrder(g, "0000943", "PLACED", "Cedar Barn", 2);
    // The table still stands on the order saved last, 0000943, so the follow-up date goes to that
    // one. Another saveOrder() in between would move the mark to a different order.
    engine::OpenTable& order = g.workAreas().required(d::Order::kTable);
    order.replace(d::Order::followupdt, Value(g.gvWsDate));
    order.update();
    Counter c(mainWindow());

    // Cancelled orders of today: Tab to Print.
    fromMainWindow(c, "Cancelled Orders by Out Date from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Cancelled Orders by Out Date"}));
    });
    const std::string cancelled = "Cancelled Orders Report Control Form";
    c.step("the form opens on today", {cancelled, "start"}, [] { tabTo("print"); });
    c.step("Print", {cancelled, "print"}, [] { enter(); });
    c.step("the cancelled orders are previewed", {"CancelRp", ""}, [] { press(Qt::Key_Escape); });

    // Quotes of today: none, an empty preview.
    fromMainWindow(c, "Quotes from the main menu", [] {
        // None of the three orders has a quote status, so this run covers a report with nothing to
        // list.
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Quotes"}));
    });
    c.step("the quotes form opens on today", {"Quotes Report Control Form", "start"},
           [] { tabTo("print"); });
    c.step("Print", {"Quotes Report Control Form", "print"}, [] { enter(); });
    c.step("the quotes are previewed", {"QuotesRp", ""}, [] { press(Qt::Key_Escape); });

    // The in list of the next three days, by customer.
    fromMainWindow(c, "In List from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "In List -  Orders Coming Back In"}));
    });
    const std::string inList = "In List Report Control Form";
    c.step("the in list opens on today", {inList, "start"}, [] { tabTo("print"); });
    c.step("Print", {inList, "print"}, [] { enter(); });
    // Yes asks for the list by customer; the question must be answered before the preview can come
    // up.
    answered(c, "Would you like to see orders by customer instead.", Qt::Key_Y);
    c.step("the orders coming back are previewed", {"InLst", ""}, [] { press(Qt::Key_Escape); });

    // The change log of today, PLACED ticked (ALL goes), then Print.
    fromMainWindow(c, "Activity by Date from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Activity by Date"}));
    });
    const std::string changes = "Order Change Report Control Form";
    // Tabs past the dates, leaving them on today, to reach the status box.
    c.step("the form opens on today, ALL ticked", {changes, "start"}, [] { tabTo("PLACED"); });
    c.step("PLACED ticked by Space", {changes, "PLACED"}, [] {
        // Space ticks the box that has the focus, so tabTo("PLACED") in the step before has to
        // come first.
        press(Qt::Key_Space);
        tabTo("print");
    });
    c.step("Print", {changes, "print"}, [] { enter(); });
    c.step("the changes are previewed", {"ActRp", ""}, [] { press(Qt::Key_Escape); });

    // One order's changes, by its number without the zeros.
    fromMainWindow(c, "Activity for An Order from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Activity for An Order"}));
    });
    // The form has the same title as the one for activity by date, hence the same constant, but
    // this time it opens on the number field.
    c.step("the number", {changes, "number"}, [] {
        // Three digits are typed for the saved number 0000941, so the form has to fill in the
        // leading zeros itself.
        type("941");
        enter();
    });
    c.step("Print", {changes, "print"}, [] { enter(); });
    c.step("the order's changes are previewed", {"OrdActRp", ""}, [] { press(Qt::Key_Escape); });

    // Placed orders nobody saved in the last week.
    fromMainWindow(c, "Older Cleared & Unchanged Orders from the main menu", [] {
        // The caption's "&" is doubled for the menu, so the two go when the marks are read off.
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Older Cleared  Unchanged Orders"}));
    });
    const std::string unchanged = "Placed Orders  That Have Not Been Changed";
    c.step("the days", {unchanged, "days"}, [] {
        // The same 7 is looked for in gvDayCnt at the end of the test.
        type("7");
        enter();
    });
    c.step("Print", {unchanged, "print"}, [] { enter(); });
    c.step("the unchanged orders are previewed", {"NoChngRp", ""}, [] { press(Qt::Key_Escape); });

    // The follow-ups of today, beside the order windows: quotes too, then Print.
    fromMainWindow(c, "Orders to Follow-Up from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Orders to Follow-Up"}));
    });
    const std::string followUps = "Order Follow-Up Report Control Form";
    c.step("the form opens on today", {followUps, "start"}, [] { tabTo("quotes"); });
    c.step("Include Quotes ticked by Space", {followUps, "quotes"}, [] {
        press(Qt::Key_Space);
        tabTo("print");
    });
    c.step("Print", {followUps, "print"}, [] { enter(); });
    c.step("the follow-ups are previewed", {"Followup", ""}, [] { press(Qt::Key_Escape); });
    // Waits on the window's name as well as on dialogs, because this form is not modal and the
    // main window could look free while it is still open.
    c.stepWhen("the form has gone after its run", "no FollowUp window", [this] {
        return !m_program->application().toolkit().windows.isOpen("FollowUp") &&
               QApplication::activeModalWidget() == nullptr;
    });

    // Sales by source of today, in dollars.
    fromMainWindow(c, "Sales by Source from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Sales by Source"}));
    });
    const std::string bySource = "Source Report Control Form";
    c.step("the form opens on today", {bySource, "start"}, [] { tabTo("count"); });
    c.step("Sales Dollars chosen by the arrow", {bySource, "count"}, [] {
        // The arrow moves the choice within the group that has the focus, which is why the step
        // first tabs to "count" and not straight to Print.
        press(Qt::Key_Down);
        tabTo("print");
    });
    c.step("Print", {bySource, "print"}, [] { enter(); });
    c.step("the sales by source are previewed", {"SourceXT", ""}, [] { press(Qt::Key_Escape); });
    // As this is the last step, it also keeps play() from ending while the form is still closing.
    c.stepWhen("the form has gone after its run", "no SourceXT window", [this] {
        return !m_program->application().toolkit().windows.isOpen("SourceXT") &&
               QApplication::activeModalWidget() == nullptr;
    });
    EXPECT_TRUE(c.play());
    // Still 7 after the later follow-up and source reports, so neither of them changes the count.
    EXPECT_EQ(g.gvDayCnt, 7);
}

} // namespace
} // namespace zentu::e2e
