/*
 * Runs the order selection form and the change, cancellation, unchanged-order and follow-up report
 * forms, mostly by keys, against the standard orders. The dialogs are built directly over their
 * controllers, while the follow-up form and the batch print's selection form are opened through
 * registered procedures or window names. Typed values reach the globals or the controller, and a
 * run is judged by listed(), the dialog log and whether the form has closed. Tests that need a
 * change log create that table themselves, before the form that reads it.
 */
#include "reports/reports_fixture.h"
#include "support/keyboard.h"

#include "reports/order_activity.h"
#include "reports/widgets/order_activity_windows.h"
#include "reports/widgets/report_windows.h"

#include "ui/bound_controls.h"

#include "printing/printing_procedures.h"
#include "shell/procedure_registry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

namespace zentu::reports::test {
namespace {

class OrderActivityWindows : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
    }
    ui::Toolkit toolkit;
    // Declared after the toolkit, so the area is destroyed before it.
    QMdiArea area;
};

TEST_F(OrderActivityWindows, OrdSelFmEditsTheSelectionAndTitleByKeysAndTouchesNoTable) {
    g->gvOrdSelExp = "misc_chrg1 > 0";
    OpenTable& order = table(d::Order::kTable);
    // A distinctive state is set up to be compared afterwards: no index order, record 3, and
    // another table selected. Any movement by the form would disturb one of them.
    order.setOrder("");
    order.go(3);
    g->workAreas().select(d::OrdItem::kTable);

    OrdSelFm form(*g);
    {
        OrdSelFmDialog dialog(form, toolkit);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Order Selection Form");
        keyboard::showActive(dialog);
        EXPECT_EQ(keyboard::focusedName(), "expression");
        EXPECT_EQ(dialog.expressionBox()->toPlainText().toStdString(), "misc_chrg1 > 0");
        EXPECT_EQ(dialog.titleField()->text().toStdString(), "");
        // Enter is a new line in the expression; Tab moves on to the title, then to Done.
        dialog.expressionBox()->moveCursor(QTextCursor::End);
        keyboard::enter();
        keyboard::type("and ordtot > 100 ");
        keyboard::press(Qt::Key_Tab);
        EXPECT_EQ(keyboard::focusedName(), "title");
        keyboard::type("Big orders");
        keyboard::press(Qt::Key_Tab);
        EXPECT_EQ(keyboard::focusedName(), "done");
        keyboard::enter();
        EXPECT_FALSE(dialog.isVisible());
    }
    // Kept as typed, nothing checked; the caller's tables where they were.
    EXPECT_EQ(g->gvOrdSelExp, "misc_chrg1 > 0\nand ordtot > 100 ");
    EXPECT_EQ(g->gvOrdSelTitle, "Big orders");
    EXPECT_EQ(g->workAreas().selected(), &table(d::OrdItem::kTable));
    EXPECT_EQ(order.recno(), 3);
    EXPECT_EQ(order.order(), "");

    // Opened again it shows what was kept; emptied and closed by its close box, it stays empty.
    OrdSelFmDialog again(form, toolkit);
    keyboard::showActive(again);
    EXPECT_EQ(again.titleField()->text().toStdString(), "Big orders");
    again.titleField()->clear();
    // The close box keeps the edits just as Done does; it does not cancel them.
    again.close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(g->gvOrdSelTitle, "");
}

TEST_F(OrderActivityWindows, TheBatchPrintOfSelectedOrdersIsThereOnceOrdSelFmCanOpen) {
    shell::ProcedureRegistry procedures;
    registerReportProcedures(procedures, *g, toolkit, nullptr, {}, {}, {});
    printing::WindowsDownPrints prints;
    // The prints look up windows in the same toolkit that the procedures register with; this link
    // is what lets the registration find OrdSelFm.
    prints.down.windows = &toolkit.windows;
    // Registering the other report procedures is not enough: the selection is turned down until
    // OrdSelFm can be opened.
    EXPECT_FALSE(printing::registerOrderSelection(procedures, *g, prints));

    registerOrderActivityReports(procedures, *g, toolkit, nullptr, area, {}, {}, {});
    EXPECT_TRUE(printing::registerOrderSelection(procedures, *g, prints));

    // By name, as the print opens it: modal, over the globals.
    g->gvOrdSelTitle = "Kept";
    std::string shown;
    // Queued before the window is opened, because open() does not return while the modal dialog is
    // up. The dialog's own event loop runs this, and the click on Done lets open() return.
    QTimer::singleShot(0, [&shown] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->windowTitle().toStdString() + " / " +
                    dialog->findChild<QLineEdit*>("title")->text().toStdString();
            dialog->findChild<QPushButton*>("done")->click();
        }
    });
    toolkit.windows.open("OrdSelFm");
    EXPECT_EQ(shown, "Order Selection Form / Kept");
}

TEST_F(OrderActivityWindows, ActRpsBoxesUntickAllAndPrintReportsTheTickedStatusesOfTheDates) {
    // The log is not among the tables the fixture's set-up adds, so it is created and opened here.
    data->createTable(d::ChngLog::definition());
    OpenTable& log = g->workAreas().use(data, d::ChngLog::kTable);
    // The cancelled order 0000109 is logged before 0000107, so the listing below can only come out
    // in number order if the report sorts it.
    for (const auto& [number, status] :
         {std::pair{"0000101", "PLACED"}, std::pair{"0000109", "CANCELLED"},
          std::pair{"0000107", "IN"}}) {
        log.appendBlank();
        set(log, {{d::ChngLog::ordernumbr, Value(number)},
                  {d::ChngLog::datetime, Value(engine::DateTime(T(1), 3600))},
                  {d::ChngLog::status, Value(status)}});
    }
    probe("ActRp", "ordernumbr + \" \" + trim(status)");
    ActivityForm form(*g, services, ActivityReport::ActRp);
    ActivityFormDialog dialog(form, *g, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Order Change Report Control Form");
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "start");
    EXPECT_EQ(dialog.startField()->text().toStdString(), "06/15/2026");
    EXPECT_TRUE(dialog.statusBox("ALL")->isChecked());
    // The first status ticked takes the tick off ALL, and the second is added to it. Order
    // 0000101, which is PLACED, therefore stays out of the listing.
    dialog.statusBox("CANCELLED")->click();
    dialog.statusBox("IN")->click();
    EXPECT_FALSE(dialog.statusBox("ALL")->isChecked());
    EXPECT_TRUE(dialog.statusBox("IN")->isChecked());

    // The end typed, then Print by keys.
    dialog.endField()->setFocus();
    // The old date is selected so that typing replaces it.
    dialog.endField()->selectAll();
    keyboard::type("06/16/2026");
    dialog.printButton()->setFocus();
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    // One time, so by order number.
    EXPECT_EQ(listed(), "0000107 IN\n0000109 CANCELLED\n");
}

TEST_F(OrderActivityWindows, CancelRpRefusesAStartAfterTheEndAndStaysOpenOnTheStart) {
    ActivityForm form(*g, services, ActivityReport::CancelRp);
    ActivityFormDialog dialog(form, *g, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Cancelled Orders Report Control Form");
    keyboard::showActive(dialog);
    // The cancellation form has no status boxes, so the lookup returns null; check for that before
    // using one.
    EXPECT_EQ(dialog.statusBox("ALL"), nullptr);
    // The start holds the focus when the form opens and takes the typed date, which is later than
    // the end.
    keyboard::type("06/20/2026");
    dialog.printButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(keyboard::focusedName(), "start");
    // The whole transcript is compared, so the refusal shows one note and asks nothing else.
    EXPECT_EQ(dialogs.transcript(), "note Dates set incorrectly.\n");
    dialog.quitButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(presenter.documents.empty());
}

TEST_F(OrderActivityWindows, OneOrdersChangesAndTheUnchangedOrdersByKeys) {
    data->createTable(d::ChngLog::definition());
    OpenTable& log = g->workAreas().use(data, d::ChngLog::kTable);
    // 0000120 also contains the digits 12, so it shows that the number is matched whole.
    for (const char* number : {"0000012", "0000120"}) {
        log.appendBlank();
        set(log, {{d::ChngLog::ordernumbr, Value(number)},
                  {d::ChngLog::datetime, Value(engine::DateTime(T(), 3600))}});
    }
    probe("OrdActRp", "ordernumbr");
    OrdActRp changes(*g, services);
    OrdActRpDialog changesDialog(changes, toolkit);
    EXPECT_EQ(changesDialog.windowTitle().toStdString(), "Order Change Report Control Form");
    keyboard::showActive(changesDialog);
    EXPECT_EQ(keyboard::focusedName(), "number");
    // The short entry is filled up with zeros to the seven digits of an order number: 12 becomes
    // 0000012.
    keyboard::type("12");
    // The first Enter only moves on to Print; the second one runs the report.
    keyboard::enter();
    EXPECT_EQ(keyboard::focusedName(), "print");
    keyboard::enter();
    EXPECT_FALSE(changesDialog.isVisible());
    EXPECT_EQ(listed(), "0000012\n");

    // The days, selected whole on entry, replaced by what is typed and kept.
    probe("NoChngRp", "ordernumbr");
    g->gvDayCnt = 30;
    NoChngFm unchanged(*g, services);
    NoChngFmDialog unchangedDialog(unchanged, toolkit);
    EXPECT_EQ(unchangedDialog.windowTitle().toStdString(),
              "Placed Orders  That Have Not Been Changed");
    keyboard::showActive(unchangedDialog);
    EXPECT_EQ(keyboard::focusedName(), "days");
    EXPECT_EQ(unchangedDialog.daysField()->text().toStdString(), "30");
    EXPECT_EQ(unchangedDialog.daysField()->selectedText().toStdString(), "30");
    // With 30 selected, the 7 replaces it; otherwise the field would hold both. The global changes
    // at once, before any Enter.
    keyboard::type("7");
    EXPECT_EQ(g->gvDayCnt, 7);
    // As above, one Enter leaves the field and the next one prints.
    keyboard::enter();
    keyboard::enter();
    EXPECT_FALSE(unchangedDialog.isVisible());
    // Never saved, placed, going out from today.
    EXPECT_EQ(listed(), "0000101\n0000103\n0000113\n0000104\n");
}

TEST_F(OrderActivityWindows, FollowUpOpensBesideTheOtherWindowsAndGoesAfterItsRun) {
    shell::ProcedureRegistry procedures;
    registerOrderActivityReports(procedures, *g, toolkit, nullptr, area,
                                 [this] { return writer.get(); }, {}, {});
    OpenTable& orders = table(d::Order::kTable);
    // seek() searches by the order in force, so the order number index is set first.
    orders.setOrder("ordernumbr");
    for (const char* number : {"0000101", "0000108"}) {
        // The test stops if an order is not found, since set() would otherwise write to whatever
        // record is current.
        ASSERT_TRUE(orders.seek(Value(number), engine::SeekMode::Exact));
        set(orders, {{d::Order::followupdt, Value(T())}});
    }
    probe("Followup", "ordernumbr");
    area.show();
    // Unlike the modal forms, this one needs no timer: the window is open in the area when run()
    // returns, and the test works on it directly.
    EXPECT_TRUE(procedures.run("FollowUp")); // returns at once
    auto* window = dynamic_cast<ActivityWindow*>(toolkit.windows.find(kFollowUpWindow));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Order Follow-Up Report Control Form");
    EXPECT_EQ(window->startField()->text().toStdString(), "06/15/2026");
    EXPECT_FALSE(window->box("quotes")->isChecked());
    // Quotes are left out by default, so the box is ticked before printing.
    window->box("quotes")->click();
    window->printButton()->click();
    EXPECT_EQ(listed(), "0000101\n0000108\n");
    EXPECT_FALSE(toolkit.windows.isOpen(kFollowUpWindow));
}

} // namespace
} // namespace zentu::reports::test
