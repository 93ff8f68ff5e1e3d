// The event report forms offscreen: opened by their launchers as windows of the window area,
// their controls reaching the controllers, gone once printed.
#include "reports/reports_fixture.h"
#include "support/keyboard.h"

#include "reports/event_reports.h"
#include "reports/widgets/event_report_windows.h"

#include "shell/procedure_registry.h"
#include "ui/bound_controls.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>

namespace zentu::reports::test {
namespace {

// Puts three orders taken on T into the table, a placed one and a quote going out on T and a
// cancelled one going out on T+1, and registers the event reports with a real main window. Running
// a procedure opens its form, window() finds it by name, and the report's rows come back through
// listed().
class EventReportWindows : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        order("0000301", "PLACED", true, 0, 1, {}, {{d::Order::orderdt, Value(T())}});
        order("0000302", "QUOTE", true, 0, 1, {}, {{d::Order::orderdt, Value(T())}});
        order("0000303", "CANCELLED", true, 1, 2, {}, {{d::Order::orderdt, Value(T())}});
        for (const char* name : {"NaltoNew", "NaltoCan"})
            probe(name, "ordernumbr + \" \" + trim(status)");
        main = std::make_unique<QMainWindow>();
        // Owned by main, as its child and central widget, so the raw pointer needs no delete and
        // is dead once main is reset.
        area = new QMdiArea(main.get());
        main->setCentralWidget(area);
        registerEventReports(
            procedures, *g, toolkit, main.get(), *area, [this] { return writer.get(); },
            [this] { menuBar.push_back("save"); }, [this] { menuBar.push_back("restore"); });
        main->show();
    }
    // main goes first and takes area and any form still open with it, while the base fixture's
    // state, which the forms refer to, is still in place.
    void TearDown() override {
        main.reset();
        ReportsFixture::TearDown();
    }
    // Null when no such window is open or when it has another type. The tests call it again after
    // printing to see that the form is gone, instead of touching the old pointer.
    EventReportWindow* window(const char* name) {
        return dynamic_cast<EventReportWindow*>(toolkit.windows.find(name));
    }
    // Puts a bar after each text, so that a search for "|text|" matches a complete label and not a
    // part of one. The first label has no bar before it and can't be found that way.
    std::string labels(QWidget& form) {
        std::string out;
        for (QLabel* label : form.findChildren<QLabel*>())
            out += label->text().toStdString() + "|";
        return out;
    }

    ui::Toolkit toolkit;
    shell::ProcedureRegistry procedures;
    std::unique_ptr<QMainWindow> main;
    QMdiArea* area = nullptr;
};

TEST_F(EventReportWindows, NewOrdersFormTicksQuotesAndGoesAfterPrint) {
    procedures.run("NaltoNew");
    EventReportWindow* form = window("NaltoNew");
    ASSERT_NE(form, nullptr);
    keyboard::settle();
    EXPECT_EQ(form->windowTitle().toStdString(), "New Orders Report Control Form");
    EXPECT_EQ(labels(*form), "Date to Start with |D|Days|Weeks|Date to End with |D|Days|Weeks|");
    for (QPushButton* button : form->findChildren<QPushButton*>())
        EXPECT_NE(button->text().toStdString(), "Calendar");
    EXPECT_EQ(form->startField()->text().toStdString(), "06/15/2026");
    ASSERT_NE(form->quotesBox(), nullptr);
    EXPECT_EQ(form->quotesBox()->text().toStdString(), "Include Quotes");
    EXPECT_FALSE(form->quotesBox()->isChecked());
    // Ticking the box lets the quote 0000302 into the list. 0000303 was ordered on the same day
    // but is cancelled and stays out.
    form->quotesBox()->click();
    form->printButton()->click();
    EXPECT_EQ(listed(), "0000301 PLACED\n0000302 QUOTE\n");
    EXPECT_EQ(window("NaltoNew"), nullptr);
}

TEST_F(EventReportWindows, CancellationsFormSaysItsBasisAndStaysOpenOnRefusedDates) {
    procedures.run("NaltoCan");
    EventReportWindow* form = window("NaltoCan");
    ASSERT_NE(form, nullptr);
    keyboard::settle();
    EXPECT_EQ(form->windowTitle().toStdString(),
              "Wait Listed and Cancelled Orders Report Control Form");
    EXPECT_NE(labels(*form).find("|BASED ON DELIVERY DATE|"), std::string::npos);
    EXPECT_EQ(form->quotesBox(), nullptr);
    // The start's down arrow moves it a day later, past the end.
    form->findChild<QAbstractSpinBox*>("startDays")->stepBy(-1);
    EXPECT_EQ(form->startField()->text().toStdString(), "06/16/2026");
    form->printButton()->click();
    EXPECT_EQ(dialogs.lines().back(), "note Dates set incorrectly.");
    // The same pointer as before, so the refused form was kept and not replaced by a new one. Its
    // dates are still 16 June to 15 June.
    ASSERT_EQ(window("NaltoCan"), form);
    EXPECT_TRUE(presenter.documents.empty());
    // Stepping down moves the end a week later, from 15 to 22 June, which makes the range valid:
    // 16 to 22 June. 0000303 was ordered on 15 June and goes out on the 16th, so its listing shows
    // that the order date isn't what counts.
    form->findChild<QAbstractSpinBox*>("endWeeks")->stepBy(-1);
    form->printButton()->click();
    EXPECT_EQ(listed(), "0000303 CANCELLED\n");
    EXPECT_EQ(window("NaltoCan"), nullptr);
}

TEST_F(EventReportWindows, TheCalendarOpensFromTheDateFieldsAndLeftWithoutADateCloses) {
    // Over the test's calendar.
    auto* form = new EventReportWindow(
        std::make_shared<EventReportForm>(*g, services, EventReport::NaltoTrk), *g, toolkit,
        *area);
    form->show();
    // Puts the focus on the start field, where the letter d typed below has to arrive.
    form->activateAt("start");
    keyboard::settle();
    EXPECT_EQ(form->windowTitle().toStdString(), "Order Change Report Control Form");
    // One date for two calendar requests. The d takes it, giving 13 June, and the focus moves on
    // to the end; the right click there gets no date.
    calendarAnswers = {T(-2)};
    keyboard::type("d");
    EXPECT_EQ(form->startField()->text().toStdString(), "06/13/2026");
    EXPECT_EQ(keyboard::focusedName(), "end");
    // sendEvent delivers at once and doesn't take ownership, so the event can live on the stack.
    // The form has closed when it returns and isn't used again.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2));
    QApplication::sendEvent(form->endField(), &rightClick);
    EXPECT_EQ(window("NaltoTrk"), nullptr);
    EXPECT_TRUE(presenter.documents.empty());
}

} // namespace
} // namespace zentu::reports::test
