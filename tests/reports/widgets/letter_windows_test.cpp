/*
 * Checks the letter control dialog: what it shows from its LtrCtrl record, how its fields open
 * pick lists and calendars, and how it ends. The fixture prepares the event type codes and the
 * control record before it builds the form, and hands the form a callback that stands in for
 * showing a pick list. A test sets the answer, sends a key or a right click to a field, then reads
 * the field and the log of lists. The chosen value travels through g->gvLkupVal, and g->selectedrn
 * tells how the dialog was left.
 */
#include "reports/reports_fixture.h"
#include "support/keyboard.h"

#include "reports/widgets/letter_windows.h"
#include "shell/pick_list.h"
#include "ui/toolkit.h"

#include <QContextMenuEvent>
#include <QRadioButton>

namespace zentu::reports::test {
namespace {

// The window over a LtrCtrl record on the week of Sunday 7 June through Sunday 14 June 2026.
class LetterWindow : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        temp->createTable({"ETYPE", {engine::charField("lucode", 10)}, {}});
        // The codes are appended in alphabetical order, so BIRTHDAY is row 0 and WEDDING row 1 in
        // the positions the lists log.
        OpenTable& codes = g->workAreas().use(temp, "ETYPE", engine::UseMode::Exclusive);
        for (const char* code : {"BIRTHDAY", "WEDDING"})
            codes.append({{"lucode", Value(code)}});
        OpenTable& ctrl = letterControl(*g);
        ctrl.replace({{d::LtrCtrl::stdt, Value(T(-8))},
                      {d::LtrCtrl::endt, Value(T(-1))},
                      {d::LtrCtrl::incnormal, Value(true)},
                      {d::LtrCtrl::copies, Value(1.0)},
                      {d::LtrCtrl::relationop, Value(3.0)}});
        // The record is filled before the form is made, so the dialogs open on these dates and
        // settings.
        ctrl.update();
        m_form = std::make_unique<LtrCtrlForm>(*g, services, [this](shell::PickList& list) {
            // 99 marks a list that opened with no row highlighted; it is far above the row numbers
            // used here.
            lists.push_back(list.caption + " at " +
                            std::to_string(list.highlighted().value_or(99)));
            g->gvLkupVal = answer;
        });
    }
    void TearDown() override {
        // The form was built over g, so it goes before the base fixture takes its state down.
        m_form.reset();
        ReportsFixture::TearDown();
    }
    std::vector<std::string> lists; // caption and the row the key picked out, per list shown
    std::string answer;
    ui::Toolkit toolkit;
    std::unique_ptr<LtrCtrlForm> m_form;
};

TEST_F(LetterWindow, ShowsTheRecordWithTheKeptControlsDisabledAndNoCloseBox) {
    LtrCtrlDialog dialog(*m_form, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Letter Control Window");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog.startField()->text().toStdString(), "06/07/2026");
    EXPECT_EQ(dialog.endField()->text().toStdString(), "06/14/2026");
    EXPECT_TRUE(dialog.standardBox()->isChecked());
    EXPECT_FALSE(dialog.cancelledBox()->isChecked());
    EXPECT_EQ(dialog.printButton()->text().toStdString(),
              "Print/View Report  of Orders for Excel/Word Merge File");
    // These controls are looked up by object name. The null check stops the test before a missing
    // one is dereferenced.
    for (const char* kept : {"copies", "rentcount", "relationop1", "relationop2", "relationop3"}) {
        auto* control = dialog.findChild<QWidget*>(kept);
        ASSERT_NE(control, nullptr) << kept;
        EXPECT_FALSE(control->isEnabled()) << kept;
    }
    // The record's relationop of 3 still picks its button, although the group is disabled.
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("relationop3")->isChecked());

    dialog.close(); // the close request does nothing
    EXPECT_TRUE(dialog.isVisible());
    keyboard::press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Leaving by Escape gives 0, where making the file gives 1.
    EXPECT_EQ(g->selectedrn, 0);
}

TEST_F(LetterWindow, ListsOpenByKeyOrClickAndDatesTakeTheCalendar) {
    LtrCtrlDialog dialog(*m_form, toolkit);
    keyboard::showActive(dialog);

    answer = "WEDDING";
    dialog.eventTypeField()->setFocus();
    // The letter both opens the list and picks its starting row: w lands on WEDDING, row 1.
    keyboard::press(Qt::Key_W, Qt::NoModifier, "w");
    EXPECT_EQ(dialog.eventTypeField()->text().toStdString(), "WEDDING");
    answer = "";
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    // The event is sent straight to the field, so neither the focus nor the mouse position
    // matters. With no letter typed the list starts at row 0.
    QApplication::sendEvent(dialog.eventTypeField(), &rightClick);
    EXPECT_EQ(dialog.eventTypeField()->text().toStdString(), "");
    keyboard::press(Qt::Key_Tab); // Tab moves on without a list
    answer = "CORP";
    QApplication::sendEvent(dialog.acctTypeField(), &rightClick);
    EXPECT_EQ(dialog.acctTypeField()->text().toStdString(), "CORP");
    // Three entries for four actions: the Tab added none. The account type list opened with no row
    // highlighted, hence 99.
    EXPECT_EQ(lists, (std::vector<std::string>{"Select Entry at 1", "Select Entry at 0",
                                               "Select One at 99"}));

    // One answer for each calendar opened, in order: 17 June for the start, 24 June for the end.
    calendarAnswers = {T(2), T(9)};
    QApplication::sendEvent(dialog.startField(), &rightClick);
    EXPECT_EQ(dialog.startField()->text().toStdString(), "06/17/2026");
    dialog.endField()->setFocus();
    keyboard::press(Qt::Key_D, Qt::NoModifier, "d");
    EXPECT_EQ(dialog.endField()->text().toStdString(), "06/24/2026");

    // An emptied start becomes the next Saturday when the field is entered again.
    dialog.startField()->setFocus();
    dialog.startField()->clear();
    // The empty field has to be left and entered again, since the date is filled in on entry.
    // Today is Monday the 15th, so the next Saturday is the 20th.
    keyboard::press(Qt::Key_Tab);
    dialog.startField()->setFocus();
    EXPECT_EQ(dialog.startField()->text().toStdString(), "06/20/2026");

    dialog.zipField()->setText("12345");
    dialog.cancelledBox()->click();
    dialog.makeFileButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(g->selectedrn, 1);
    EXPECT_EQ(m_form->zip(), "12345");
    EXPECT_TRUE(m_form->cancelled());
    EXPECT_TRUE(std::filesystem::exists(g->paths().resolve(g->tempdir) / "ToList.xls"));
}

} // namespace
} // namespace zentu::reports::test
