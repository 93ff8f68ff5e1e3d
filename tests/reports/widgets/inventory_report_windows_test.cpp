/*
 * Drives the inventory detail and tracking dialogs through their fields, buttons and keys, and
 * checks the rows their reports print. The fixture opens the tracking table and gives each report
 * a probe, whose expression becomes the printed line that listed() returns. Each test builds a
 * controller over the fixture's globals and services and then a dialog over that controller, so
 * the dialog is destroyed first.
 */
#include "reports/reports_fixture.h"
#include "support/keyboard.h"

#include "reports/inventory_reports.h"
#include "reports/widgets/inventory_report_windows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::reports::test {
namespace {

class InventoryReportWindows : public ReportsFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first because data and g, used below, come from it.
        ReportsFixture::SetUp();
        addStandardOrders();
        data->createTable(d::InvtTrac::definition());
        g->workAreas().use(data, d::InvtTrac::kTable);
        probe("InvtCat", "trim(rptkey) + \" \" + trim(part_numbr)");
        probe("InvtTrSI", "trim(itemnum)");
    }
    ui::Toolkit toolkit;
};

TEST_F(InventoryReportWindows, TheDetailShowsAHiddenNumberToMendAndStaysOpenAfterItsRun) {
    InvtDtlRpForm form(*g, services);
    InvtDtlRpDialog dialog(form, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "source5"); // "Part Number"
    EXPECT_FALSE(dialog.positionField()->isVisible());
    // A position left while the box was cleared still applies: refused, shown to mend.
    dialog.partBox()->setChecked(true);
    dialog.positionField()->setText("3");
    dialog.partBox()->setChecked(false);
    dialog.runButton()->click();
    EXPECT_EQ(dialogs.lines().back(), "message \"Partial Key Spec. Problem.\" [Ok] Length must be "
                                      "specified when a partial key is specified. -> Ok");
    EXPECT_TRUE(dialog.partBox()->isChecked());
    EXPECT_EQ(keyboard::focusedName(), "length");
    // Keys go to whatever holds the focus, so this relies on the refusal having moved it to the
    // length. Position 3 with length 2 then compares characters 3 and 4.
    keyboard::type("2");
    // The limits are typed in lower case and still match the upper-case part numbers.
    dialog.fromField()->setText("bl");
    dialog.toField()->setText("ch");
    dialog.runButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    // The third and fourth characters: TABLE's BL in, CHAIR's AI and TENT's NT out.
    EXPECT_EQ(listed(), "BL TABLE\n");
    dialog.quitButton()->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(InventoryReportWindows, TheTrackingChoiceLocksAndReportCloses) {
    OpenTable& journal = table(d::InvtTrac::kTable);
    // One movement dated today, which lies after the form's 01/01/2026 start, gives the report a
    // single row to list.
    journal.appendBlank();
    set(journal, {{d::InvtTrac::itemnum, Value("TENT")},
                  {d::InvtTrac::trandate, Value(T())},
                  {d::InvtTrac::timestamp, Value(engine::DateTime(T(), 3600))}});
    InvtTrRpForm form(*g, services, {});
    InvtTrRpDialog dialog(form, *g, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "start");
    EXPECT_EQ(dialog.startField()->text().toStdString(), "01/01/2026");
    EXPECT_FALSE(dialog.fromField()->isVisible());
    // Picking the first choice brings up its range and locks the second choice.
    dialog.choice(0)->click();
    EXPECT_TRUE(dialog.fromField()->isVisible());
    EXPECT_FALSE(dialog.choice(1)->isEnabled());
    EXPECT_FALSE(dialog.nameField()->isVisible());
    dialog.orders()->button(1)->click(); // "Item Number"
    dialog.reportButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(listed(), "TENT\n");
}

} // namespace
} // namespace zentu::reports::test
