/*
 * Exercises the cut-off date dialog, the item and unit selection forms and the registration of the
 * report procedures. The selection forms share one controller and one dialog class, and
 * selectionFormKind() decides their title, their fields and whether they stay open after a run.
 * Tests set the kept range first, since the forms open on it, and queue answers for questions and
 * calendars before the action that asks for them. The results are read from listed(), the dialog
 * log and the menu bar log.
 */
#include "reports/reports_fixture.h"
#include "support/keyboard.h"

#include "reports/report_forms.h"
#include "reports/widgets/report_windows.h"

#include "shell/main_menu.h"
#include "shell/procedure_registry.h"
#include "ui/bound_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zentu::reports::test {
namespace {

using platform::Answer;

class ReportWindows : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
    }
    ui::Toolkit toolkit;
};

TEST_F(ReportWindows, TheCutOffDialogTakesATypedDateByEnterAndAbandonsByEsc) {
    OpnDtFrm form(*g, services.calendar);
    // open() comes before the dialog, which then shows today as the cut-off date.
    form.open();
    {
        OpnDtFrmDialog dialog(form, *g, toolkit);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Open / Overdue Cutoff Date");
        keyboard::showActive(dialog);
        EXPECT_EQ(dialog.dateField()->text().toStdString(), "06/15/2026");
        EXPECT_EQ(keyboard::focusedName(), "date");
        // Selecting the old date makes the typing replace it.
        dialog.dateField()->selectAll();
        keyboard::type("06/20/2026");
        keyboard::enter();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(form.date(), T(5));
    }
    // The same form is used again and still holds 20 June, so the empty date below comes from the
    // Escape.
    OpnDtFrmDialog again(form, *g, toolkit);
    keyboard::showActive(again);
    keyboard::press(Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    // An empty date is how the form tells that the dialog was abandoned; the earlier date is not
    // kept.
    EXPECT_TRUE(form.date().isEmpty());
}

TEST_F(ReportWindows, TheStockItemFormRunsItsKeyAndStaysOpen) {
    setRange(T(), T(2));
    SelectionForm form(*g, services, selectionFormKind("ItemBkRp"));
    SelectionFormDialog dialog(form, *g, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Stock Items for Bookings Report");
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "start");
    EXPECT_FALSE(dialog.positionField()->isVisible());
    // The position is shown only while the part box is ticked.
    dialog.partBox()->setChecked(true);
    EXPECT_TRUE(dialog.positionField()->isVisible());
    // Position 1 with length 4 compares the first four characters, all of TENT, and the limits
    // match whatever their case.
    dialog.positionField()->setText("1");
    dialog.lengthField()->setText("4");
    dialog.fromField()->setText("tent");
    dialog.toField()->setText("TENT");
    dialog.outDateBox()->setChecked(true);
    // The run asks a question, so its answer has to be waiting before the click.
    dialogs.answer(Answer::Yes);
    dialog.runButton()->click();
    keyboard::settle();
    EXPECT_TRUE(dialog.isVisible());
    // Out in the range: the held tents of the 16th, not the picked one out on the 14th.
    EXPECT_EQ(listed(), "0000103 TENT    1\n0000113 TENT    1\n");
    // The menu bar is saved once and restored once around the report.
    EXPECT_EQ(menuBar, (std::vector<std::string>{"save", "restore"}));

    // A start typed after the end moves the end with it; Enter in the end runs again.
    dialog.startField()->setFocus();
    dialog.startField()->selectAll();
    keyboard::type("06/25/2026");
    // The end follows when the start is left: 25 June is past the old end of 17 June, so both
    // become the 25th.
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(dialog.endField()->text().toStdString(), "06/25/2026");
    dialog.endField()->setFocus();
    dialogs.answer(Answer::Ok);
    keyboard::enter();
    EXPECT_EQ(dialogs.lines().back(),
              "message \"Status Update\" [Ok] No open orders to report at this time. -> Ok");
    // Position 0 with the part ticked is the whole field; length 0 after position 3 is refused.
    dialog.positionField()->setText("3");
    dialog.lengthField()->setText("0");
    dialogs.answer(Answer::Ok);
    dialog.runButton()->click();
    EXPECT_EQ(keyboard::focusedName(), "length");
    // Escape is pressed from another field to leave the form after the refusal.
    dialog.startField()->setFocus();
    keyboard::press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ReportWindows, TheUnitUseFormClosesAfterItsRunAndTheCalendarComesOnD) {
    setRange(T(-3), T(3));
    SelectionForm form(*g, services, selectionFormKind("UnitUse"));
    SelectionFormDialog dialog(form, *g, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select and Sort Unit for Usage Report");
    // This kind has no partial key, so the box pointer is null; other code using the dialog has to
    // allow for that.
    EXPECT_EQ(dialog.partBox(), nullptr);
    keyboard::showActive(dialog);
    // The single answer, 14 June, is used by the D key. None is left for the second dialog's
    // calendar, which makes that one abandoned.
    calendarAnswers = {T(-1)};
    keyboard::press(Qt::Key_D, Qt::NoModifier, "d");
    EXPECT_EQ(dialog.startField()->text().toStdString(), "06/14/2026");
    // A date taken from the calendar moves the focus on to the end.
    EXPECT_EQ(keyboard::focusedName(), "end");
    dialog.runButton()->click();
    keyboard::settle();
    // Unlike the stock item form, this one closes once its report has run.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(listed(), "TENT T-01\n1\nTENT T-02\n2\n");
    // An abandoned calendar closes the form.
    SelectionFormDialog second(form, *g, toolkit);
    keyboard::showActive(second);
    second.findChild<QPushButton*>("endCalendar")->click();
    EXPECT_FALSE(second.isVisible());
}

TEST_F(ReportWindows, OrdStatByNameReportsTheItemTheEditorHandsOver) {
    shell::ProcedureRegistry procedures;
    registerReportProcedures(
        procedures, *g, toolkit, nullptr, [this] { return writer.get(); },
        [this] { menuBar.push_back("save"); }, [this] { menuBar.push_back("restore"); });
    // What the item editor's "Show Open Status" does: the item, then the window by name.
    g->gvOpenItem = "CHAIR";
    // The modal window blocks open(), so the click is queued first and runs inside the window's
    // own event loop. Without it open() would not return.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton*>("use")->click();
    });
    toolkit.windows.open("OrdStat");
    EXPECT_EQ(listed(), "0000111 CHAIR    1\n0000101 CHAIR   10\n");
    // The item is cleared after use, so the next opening does not start with CHAIR.
    EXPECT_EQ(g->gvOpenItem, "");
}

TEST_F(ReportWindows, EveryBarOfTheseReportsHasItsProcedure) {
    shell::ProcedureRegistry procedures;
    // No parent window, writer or menu callbacks are given, since the procedures are only looked
    // up here and not run.
    registerReportProcedures(procedures, *g, toolkit, nullptr, {}, {}, {});
    shell::MainMenuInputs in;
    // The menu is built with rental mode, several sites and every company flag turned on, and then
    // searched for bars that lack a procedure.
    in.gvStartMode = "RENT";
    in.gvMultiSite = true;
    in.company = {true, true, true, true, true, true};
    const char* const ours[] = {"OpnOrdRp",  "OverDuRp", "OpnItmRp",      "ItemBkRp",
                                "SalItmRp",  "XfrItmRp", "XItmBkRp",      "XItmUseRp",
                                "SubRentHs", "XSubRpt",  "SubRentReport", "UnitUse"};
    // Other bars may still lack a procedure; a line fails the test only if it points to one of the
    // names above.
    for (const std::string& line : shell::barsWithoutProcedure(shell::KytOEM1(in), procedures)) {
        for (const char* name : ours)
            EXPECT_EQ(line.find(std::string("-> ") + name), std::string::npos) << line;
    }
    // The loop above would also pass for a name that is on no bar at all, so each one is checked
    // in the registry as well.
    for (const char* name : ours)
        EXPECT_TRUE(procedures.isRegistered(name)) << name;
    EXPECT_TRUE(procedures.isRegistered("Getitems"));
}

} // namespace
} // namespace zentu::reports::test
