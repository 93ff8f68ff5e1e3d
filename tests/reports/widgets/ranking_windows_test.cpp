// The bookings, rep, store and ranking forms offscreen: opened by their procedures as windows
// of the window area, their controls reaching the controllers, gone once printed or quit.
#include "reports/rankings_fixture.h"
#include "support/keyboard.h"

#include "reports/widgets/ranking_windows.h"

#include "shell/procedure_registry.h"
#include "ui/bound_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>

namespace zentu::reports::test {
namespace {

// Opens the sales report forms in a real window area by their procedures. They share one window
// class, SalesFormWindow, and differ in title, list field and check boxes, so the tests look at
// those first and then print.
class RankingWindows : public Rankings {
protected:
    void SetUp() override {
        Rankings::SetUp();
        main = std::make_unique<QMainWindow>();
        // The area belongs to the main window and is gone once main is reset.
        area = new QMdiArea(main.get());
        main->setCentralWidget(area);
        // The callback hands over the fixture's writer when a report needs it; the other two log
        // the menu bar being saved and restored.
        registerRankingReports(
            procedures, *g, toolkit, *area, main.get(), [this] { return writer.get(); },
            [this] { menuBar.push_back("save"); }, [this] { menuBar.push_back("restore"); });
        main->show();
    }
    void TearDown() override {
        // The forms go with the main window, before the base fixture clears the state they were
        // built over.
        main.reset();
        Rankings::TearDown();
    }
    SalesFormWindow* window(const char* name) {
        return dynamic_cast<SalesFormWindow*>(toolkit.windows.find(name));
    }
    // The fixture's services, for a window made here rather than by its procedure.
    std::shared_ptr<const ReportServices> testServices() {
        // The shared pointer does not own the services, which are a fixture member, so its deleter
        // is empty.
        return std::shared_ptr<const ReportServices>(&services, [](const ReportServices*) {});
    }
    // Gives one line per check box, the object name and then the visible text, in the order
    // findChildren returns them. A box that is added, removed, renamed or moved changes the
    // result.
    static std::vector<std::string> captions(QWidget* form) {
        std::vector<std::string> out;
        for (auto* box : form->findChildren<QCheckBox*>())
            out.push_back(box->objectName().toStdString() + " " + box->text().toStdString());
        return out;
    }

    ui::Toolkit toolkit;
    shell::ProcedureRegistry procedures;
    std::unique_ptr<QMainWindow> main;
    QMdiArea* area = nullptr;
};

TEST_F(RankingWindows, RepBookingsFormTakesTheTypedRepsAndTheDetailBox) {
    // Two orders alike except for number, rep and sales name, so the listing shows which rep was
    // picked.
    booked("0000201", "AB", "SALLY", "POSTED", 0, 1);
    booked("0000202", "CD", "ALAN", "POSTED", 0, 1);
    // The list kept from an earlier run fills the field when the form opens.
    g->gvRepList = "CD";
    procedures.run("RepBooked");
    SalesFormWindow* form = window("RepBooked");
    ASSERT_NE(form, nullptr);
    keyboard::settle();
    EXPECT_EQ(form->windowTitle().toStdString(), "Rep New Orders Report Control Form");
    EXPECT_EQ(form->startField()->text().toStdString(), "06/15/2026");
    ASSERT_NE(form->listField(), nullptr);
    EXPECT_EQ(form->listField()->objectName().toStdString(), "Reps");
    EXPECT_EQ(form->listField()->text().toStdString(), "CD");
    EXPECT_EQ(form->closeButton()->text().toStdString(), "Quit");
    EXPECT_EQ(captions(form), (std::vector<std::string>{"IvcDtlcb Show Invoice Detail"}));
    procedures.run("RepBooked");
    EXPECT_EQ(window("RepBooked"), form) << "a second launch brings the same form";

    // Spaces and case do not matter for the match: this finds rep AB and leaves out CD. The global
    // then keeps the entry trimmed but still in lower case, as ab.
    form->listField()->setText(" ab ");
    form->findChild<QCheckBox*>("IvcDtlcb")->setChecked(true);
    form->printButton()->click();
    EXPECT_EQ(rows(), "rep AB 0000201 OPEN\n");
    EXPECT_FALSE(presenter.documents.empty());
    EXPECT_EQ(g->gvRepList, "ab");
    EXPECT_EQ(window("RepBooked"), nullptr);

    // Nothing found keeps the form; Quit closes it.
    procedures.run("SABooked");
    // The earlier form closed after its print, so the pointer has to be fetched again.
    form = window("SABooked");
    ASSERT_NE(form, nullptr);
    // No order carries this name, so the report has nothing to print.
    form->listField()->setText("ZED");
    form->printButton()->click();
    EXPECT_EQ(dialogs.lines().back(), "message \"Notice\" [Ok] No orders found. -> Ok");
    ASSERT_EQ(window("SABooked"), form);
    form->closeButton()->click();
    EXPECT_EQ(window("SABooked"), nullptr);
}

TEST_F(RankingWindows, CategoryFormRanksByItsBoxes) {
    postedSales();
    // The form takes its dates from this kept range, which is why the end reads 17 June and not
    // today.
    setRange(T(), T(2));
    procedures.run("CusTypRp");
    SalesFormWindow* form = window("CusTypFm");
    ASSERT_NE(form, nullptr);
    keyboard::settle();
    EXPECT_EQ(form->windowTitle().toStdString(), "Customer Catagory Report Control Form");
    EXPECT_EQ(form->endField()->text().toStdString(), "06/17/2026");
    // Not every kind of form has a list field; for this one the pointer is null.
    EXPECT_EQ(form->listField(), nullptr);
    EXPECT_EQ(captions(form),
              (std::vector<std::string>{"ExcludeCaterer Exclude Catered Events",
                                        "summarycb Show Just Categories - No Customer Data",
                                        "salesordercb Show in order of Sales "}));
    form->findChild<QCheckBox*>("ExcludeCaterer")->setChecked(true);
    form->printButton()->click();
    // The total is left in the globals by the run and can still be read once the form has closed.
    EXPECT_EQ(g->gvCateredTot, 150);
    EXPECT_EQ(window("CusTypFm"), nullptr);

    // The store form over the test's calendar.
    form = new SalesFormWindow(*g, toolkit, *area, testServices(), SalesForm::StoreRpt);
    form->show();
    ASSERT_EQ(window("StoreRpt"), form);
    EXPECT_EQ(form->listField()->objectName().toStdString(), "StoreCds");
    EXPECT_NE(form->findChild<QPushButton*>("StartingCalendar"), nullptr);
    // Only one answer is queued. The start's calendar uses it up, so the end's calendar below
    // finds none and counts as abandoned.
    calendarAnswers = {T(1)};
    form->findChild<QPushButton*>("StartingCalendar")->click();
    EXPECT_EQ(form->startField()->text().toStdString(), "06/16/2026");
    form->findChild<QPushButton*>("EndingCalendar")->click();
    EXPECT_EQ(window("StoreRpt"), nullptr) << "an abandoned calendar closes the form";
}

} // namespace
} // namespace zentu::reports::test
