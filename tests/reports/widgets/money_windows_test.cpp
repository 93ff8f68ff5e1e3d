// The money report forms offscreen: opened by their procedures as windows of the window area,
// their controls reaching the controllers, gone once printed or done.
#include "reports/money_fixture.h"
#include "support/keyboard.h"

#include "reports/widgets/money_windows.h"

#include "shell/procedure_registry.h"
#include "ui/bound_controls.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>

namespace zentu::reports::test {
namespace {

using platform::Answer;

// Gives the money forms a real main window and window area to open in. Tests launch a form by its
// procedure name and then look it up by its window name, which may differ, as with IvcHisRp and
// IvcHisFm.
class MoneyWindows : public MoneyReports {
protected:
    void SetUp() override {
        MoneyReports::SetUp();
        main = std::make_unique<QMainWindow>();
        // The main window owns the area as its child, so area is a plain pointer that is valid
        // only while main lives.
        area = new QMdiArea(main.get());
        main->setCentralWidget(area);
        // The writer is fetched through a callback at the time of use, so the procedures get the
        // one the fixture holds then.
        registerMoneyReports(
            procedures, *g, toolkit, *area, main.get(), [this] { return writer.get(); },
            [this] { menuBar.push_back("save"); }, [this] { menuBar.push_back("restore"); });
        main->show();
    }
    void TearDown() override {
        // Deleting the main window takes the area and the forms in it along while the fixture's
        // state still exists.
        main.reset();
        MoneyReports::TearDown();
    }
    // The fixture's services, for a window made here rather than by its procedure.
    std::shared_ptr<const ReportServices> testServices() {
        // The deleter does nothing because services is a member of the fixture; the pointer must
        // not outlive the test.
        return std::shared_ptr<const ReportServices>(&services, [](const ReportServices*) {});
    }
    template <typename Window> Window* window(const char* name) {
        // The result is null both when no window has that name and when the open one is of another
        // type.
        return dynamic_cast<Window*>(toolkit.windows.find(name));
    }

    ui::Toolkit toolkit;
    shell::ProcedureRegistry procedures;
    std::unique_ptr<QMainWindow> main;
    QMdiArea* area = nullptr;
};

TEST_F(MoneyWindows, CashFormSpinsTheStartWithTheEndAndPrintsTheWorkstation) {
    postedWeek();
    procedures.run("CashRpt");
    auto* form = window<CashFrmWindow>("CashFrm");
    ASSERT_NE(form, nullptr);
    keyboard::settle();
    EXPECT_EQ(form->windowTitle().toStdString(), "Cash Transactions - Report Setup");
    EXPECT_EQ(form->startField()->text().toStdString(), "06/15/2026");
    EXPECT_EQ(form->workstationField()->text().toStdString(), "WS1FRONT");
    procedures.run("CashRpt");
    EXPECT_EQ(window<CashFrmWindow>("CashFrm"), form) << "a second launch brings the same form";
    form->doneButton()->click();
    EXPECT_EQ(toolkit.windows.find("CashFrm"), nullptr);

    // The same window over the test's calendar.
    form = new CashFrmWindow(*g, toolkit, *area, testServices());
    form->show();
    keyboard::settle();

    // The start's week spinner takes the end along; the end's does not take the start.
    auto* startWeeks = form->findChild<QAbstractSpinBox*>("StartingWeeks");
    ASSERT_NE(startWeeks, nullptr);
    // The spinner runs against the calendar: one step down goes a week forward, from 15 to 22
    // June.
    startWeeks->stepBy(-1);
    EXPECT_EQ(form->startField()->text().toStdString(), "06/22/2026");
    EXPECT_EQ(form->endField()->text().toStdString(), "06/22/2026");
    // A step up goes a day back, so the end falls to 21 June, before the start, and sets up the
    // refusal below.
    form->findChild<QAbstractSpinBox*>("EndingDays")->stepBy(1);
    EXPECT_EQ(form->startField()->text().toStdString(), "06/22/2026");
    EXPECT_EQ(form->endField()->text().toStdString(), "06/21/2026");

    // Refused dates keep the form open; mended, Print runs for the typed workstation.
    form->printButton()->click();
    EXPECT_EQ(dialogs.lines().back(), "note Dates set incorrectly.");
    ASSERT_EQ(window<CashFrmWindow>("CashFrm"), form);
    calendarAnswers = {T()};
    // The calendar on the start also takes the end along, from 21 back to 15 June, which makes the
    // range valid again.
    form->findChild<QPushButton*>("StartingCalendar")->click();
    EXPECT_EQ(form->endField()->text().toStdString(), "06/15/2026");
    // The short lower-case entry is enough to report on WS2BACK.
    form->workstationField()->setText("ws2");
    form->printButton()->click();
    EXPECT_EQ(listed(), "cashtrns WS2BACK CC 0000102    80.00\nBrook Catering\n");
    EXPECT_EQ(toolkit.windows.find("CashFrm"), nullptr);
}

TEST_F(MoneyWindows, RefundsFormKeepsItsDatesToItself) {
    postedWeek();
    // The kept range is set to 16 May, well away from today, so a form that read or wrote it would
    // show up below.
    setRange(T(-30), T(-30));
    procedures.run("Refunds");
    auto* form = window<RefundsWindow>("Refunds");
    ASSERT_NE(form, nullptr);
    keyboard::settle();
    EXPECT_EQ(form->windowTitle().toStdString(), "Refunds by Check - Report Setup");
    EXPECT_EQ(form->workstationField()->text().toStdString(), "WS1FRONT");
    // The start goes back a day from 15 to 14 June and takes the end with it.
    form->findChild<QAbstractSpinBox*>("StartingDays")->stepBy(1);
    EXPECT_EQ(form->endField()->text().toStdString(), "06/14/2026");
    form->endField()->setText("06/16/2026");
    form->workstationField()->setText("*");
    form->printButton()->click();
    EXPECT_EQ(listed(), "refunds WS1FRONT Check   -15.00\n06/14/2026\n06/16/2026\n");
    // The kept start is still 16 May although the report ran from 14 to 16 June.
    EXPECT_EQ(table(d::MiscData::kTable).date(d::MiscData::stdt), T(-30));
    EXPECT_EQ(toolkit.windows.find("Refunds"), nullptr);
}

TEST_F(MoneyWindows, InvoiceHistoryAndTaxBillingFormsPrintAndDoneCloses) {
    recap("0000204", 0, 300, 10);
    procedures.run("IvcHisRp");
    auto* form = window<DatedFormWindow>("IvcHisFm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().toStdString(), "Invoice History Report Control Form");
    form->printButton()->click();
    EXPECT_EQ(listed(), "IvcRecap 0000204\n");
    EXPECT_EQ(toolkit.windows.find("IvcHisFm"), nullptr);
    procedures.run("IvcHisRp");
    window<DatedFormWindow>("IvcHisFm")->doneButton()->click();
    EXPECT_EQ(toolkit.windows.find("IvcHisFm"), nullptr);
    // Still one document: Done closed the second form without printing.
    EXPECT_EQ(presenter.documents.size(), 1u);

    procedures.run("TaxRp");
    auto* tax = window<DatedFormWindow>("TaxRp");
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(tax->windowTitle().toStdString(), "Tax Billing History Report Control Form");
    // The answer is queued before the click because the print asks its question while the click is
    // being handled.
    dialogs.answer(Answer::Yes);
    tax->printButton()->click();
    EXPECT_EQ(presenter.documents.size(), 2u);
    EXPECT_EQ(toolkit.windows.find("TaxRp"), nullptr);
}

} // namespace
} // namespace zentu::reports::test
