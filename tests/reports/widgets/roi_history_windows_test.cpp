/*
 * Works the inventory ROI dialog and the account history dialog by key presses and clicks, then
 * compares the rows they select. SetUp lays down the standard orders and one customer, and gives
 * three of those orders to that customer. The ROI test builds its dialog directly, while the
 * history test goes through the procedure registry, where run does not return until the modal
 * dialog has closed.
 */
#include "reports/reports_fixture.h"
#include "support/keyboard.h"

#include "reports/account_history.h"
#include "reports/inventory_roi.h"
#include "reports/widgets/inventory_report_windows.h"
#include "reports/widgets/roi_history_windows.h"

#include "data/customers.h"
#include "shell/procedure_registry.h"
#include "ui/bound_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zentu::reports::test {
namespace {

class RoiHistoryWindows : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
        // This expression shapes each probed line as order number, blank, trimmed status, such as
        // "0000106 POSTED".
        probe("AccHisRp", "ordernumbr + \" \" + trim(status)");
        data->createTable(d::AcctInfo::definition());
        OpenTable& customers = g->workAreas().use(data, d::AcctInfo::kTable);
        customers.appendBlank();
        set(customers,
            {{d::AcctInfo::acctnum, Value("000042")}, {d::AcctInfo::company, Value("Maple Hall")}});
        OpenTable& orders = table(d::Order::kTable);
        // seek looks in the current order, so ordernumbr has to be set before the numbers are
        // looked up. A missing standard order ends SetUp at the ASSERT and the test body does not
        // run.
        orders.setOrder("ordernumbr");
        for (const char* number : {"0000101", "0000106", "0000107"}) {
            ASSERT_TRUE(orders.seek(Value(number)));
            set(orders, {{d::Order::custnumbr, Value("000042")}});
        }
    }
    // Lists the ROI cursor from top to end as part and order number. With no such work area open
    // it gives an empty string, so a report that did not run shows up as a text difference.
    std::string roiItems() {
        std::string out;
        if (OpenTable* roi = g->workAreas().find(kROI))
            for (roi->goTop(); !roi->eof(); roi->skip())
                out += std::string(engine::trim(roi->text(d::Invt::vndr_part))) + " " +
                       roi->text(d::Order::ordernumbr) + "\n";
        return out;
    }
    ui::Toolkit toolkit;
};

TEST_F(RoiHistoryWindows, TheRoiFormKeysByTheChosenFieldAndRunsFromTheEndDate) {
    // T(0) is 06/15/2026, so this range runs from the 14th to the 17th, and the dialog takes its
    // start date from it.
    setRange(T(-1), T(2));
    InvtRoiForm form(*g, services);
    InvtRoiDialog dialog(form, *g, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select and Sort Inventory for ROI Report");
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "field5"); // "Item/Part Number"
    EXPECT_EQ(dialog.startField()->text().toStdString(), "06/14/2026");
    EXPECT_FALSE(dialog.positionField()->isVisible());
    // A refused part shows the numbers to mend.
    dialog.positionField()->setText("3");
    dialog.runButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.positionField()->isVisible());
    EXPECT_EQ(keyboard::focusedName(), "length");
    // The description from its first character for 5, from the end date by Enter.
    dialog.keyFields()->button(static_cast<int>(RoiKeyField::Description))->click();
    dialog.positionField()->setText("1");
    dialog.lengthField()->setText("5");
    dialog.toField()->setText("chair");
    // Enter goes to the widget with the focus, and setText does not move it, so the end field is
    // focused by hand.
    dialog.endField()->setFocus();
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    // Out from the 14th to the 17th, not cancelled or quoted: the chairs of 0000101 (CHAIRS
    // keys as CHAIR too), 0000104 and 0000105.
    EXPECT_EQ(roiItems(), "CHAIR 0000101\nCHAIR 0000101\nCHAIR 0000104\nCHAIR 0000105\n");
    EXPECT_TRUE(menuBar.empty());

    InvtRoiForm second(*g, services);
    InvtRoiDialog again(second, *g, toolkit);
    keyboard::showActive(again);
    // A value other than 0 goes in first, so that the 0 after Escape can only come from the
    // cancel.
    g->selectedrn = 3;
    again.startField()->setFocus();
    keyboard::press(Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(g->selectedrn, 0);
}

TEST_F(RoiHistoryWindows, TheAccountHistoryByProcedureRefusesWrongDatesThenPrints) {
    shell::ProcedureRegistry procedures;
    registerInventoryReports(
        procedures, *g, toolkit, nullptr, [this] { return writer.get(); },
        [this] { menuBar.push_back("save"); }, [this] { menuBar.push_back("restore"); });
    ASSERT_TRUE(procedures.isRegistered("InvtRoi"));
    table(d::AcctInfo::kTable).goTop();
    std::string caption;
    bool refusedStayedOpen = false;
    // The timer is queued before run blocks, and fires inside the modal dialog's own event loop.
    // The caption and the flag are copied out there and judged once run has returned.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<AccHisDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle().toStdString();
        keyboard::showActive(*dialog);
        dialog->startField()->setFocus();
        dialog->startField()->selectAll();
        // The 20th lies past the end date of the 15th, so the dates are refused and the focus
        // returns to the start field.
        keyboard::type("06/20/2026");
        dialog->datesButton()->click();
        refusedStayedOpen = dialog->isVisible() && keyboard::focusedName() == "start";
        dialog->startField()->selectAll();
        keyboard::type("06/05/2026");
        dialog->postedBox()->setChecked(true);
        dialog->datesButton()->click();
    });
    procedures.run("AccHisRp");
    EXPECT_EQ(caption, "Account History 000042 Maple Hall");
    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(listed(), "0000106 POSTED\n");
    EXPECT_EQ(g->gvRptPhrase1, "06/05/2026 - 06/15/2026");
}

} // namespace
} // namespace zentu::reports::test
