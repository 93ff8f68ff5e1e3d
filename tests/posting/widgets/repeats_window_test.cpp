/*
 * Checks the schedule window and its ReInvcEd entry point against real tables in a temporary
 * folder. The fixture writes three schedule records before a test builds its window, which then
 * opens on the first of them through the shared globals. The tests drive the window by its record
 * bar, its order buttons and simulated typing. They then compare the boxes, the files read afresh,
 * or the dialog transcript.
 */
#include "posting/widgets/repeats_window.h"

#include "data/posting.h"
#include "engine/store.h"
#include "platform/dates.h"
#include "platform/scripted_dialogs.h"

#include "../../platform/temp_folder.h"
#include "../../support/keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace zentu::posting {
namespace {

namespace R = data::Repeats;
using engine::Value;

// A data folder with three schedules: B due 6/10, a deleted one, A due 6/3.
struct RepeatsWindowTest : ::testing::Test {
    // Leaves record 1 as B, record 2 deleted and record 3 as A. File order therefore differs from
    // date order, and the deleted record lies between the two live ones, which the record bar test
    // depends on.
    RepeatsWindowTest() {
        root.make("data");
        g.datadir = "data\\";
        auto store = engine::Store::open(root.path() / "data");
        store->createTable(R::definition());
        engine::OpenTable repeats(store, R::kTable);
        repeats.append({{std::string(R::acctnam), Value("B weekly")},
                        {std::string(R::nextbkdt), Value(engine::Date::fromYmd(2027, 6, 10))},
                        {std::string(R::perioddesc), Value("Linens START_DATE")}});
        repeats.append({{std::string(R::acctnam), Value("gone")}});
        repeats.deleteRecord();
        repeats.update();
        repeats.append({{std::string(R::acctnam), Value("A monthly")},
                        {std::string(R::nextbkdt), Value(engine::Date::fromYmd(2027, 6, 3))}});
    }
    // Trimmed, so the comparison ignores blanks around the name in the box. The cast gives null if
    // that box is not a line edit.
    std::string shownName(RepeatsWindow& window) {
        auto* box = qobject_cast<QLineEdit*>(window.form()->box(std::string(R::acctnam)));
        return box->text().trimmed().toStdString();
    }

    // Members are built in this order and destroyed in reverse: g is constructed from dialogs and
    // root.path(), so both must stand above it.
    platform::ScriptedDialogs dialogs;
    zentu::testing::TempFolder root;
    shell::Globals g{dialogs, platform::Environment(), root.path()};
    ui::Toolkit toolkit;
};

TEST_F(RepeatsWindowTest, ShowsTheScheduleBoxesInScreenOrderWithTwoHidden) {
    RepeatsWindow window(g, toolkit);
    keyboard::showActive(window);
    EXPECT_EQ(window.windowTitle().toStdString(), "Schedule for Recurring Invoices");
    EXPECT_TRUE(window.isModal());
    std::string labels;
    // Labels are joined in the order findChildren returns them and hidden ones are left out, so a
    // missing, extra or reordered visible label changes the string.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            labels += label->text().toStdString() + "|";
        }
    }
    EXPECT_EQ(labels, "Order to copy:|Acct #:|Acctnam:|Frequency:|Periodname:|Perioddesc:|"
                      "Book Days Offset:|Next Booking Date:|Next Start Date:|Next End Date:|"
                      "Order #:|Booking Date:|Invoice Date:|Stdt:|Endt:|");
    for (const char* hidden : {"ivcoffset", "nextivcdt"}) {
        // A hidden box must still exist, and the assertion stops the test before a null pointer is
        // used on the next line.
        ASSERT_NE(window.form()->box(hidden), nullptr);
        EXPECT_FALSE(window.form()->box(hidden)->isVisible());
    }
    EXPECT_EQ(window.bookingOrder()->text().toStdString(), "Booking Date Order ");
    EXPECT_EQ(window.invoiceOrder()->text().toStdString(), "Invoice Date Order");
    EXPECT_EQ(shownName(window), "B weekly");
    EXPECT_EQ(window.memo()->toPlainText().toStdString(), "Linens START_DATE");
    EXPECT_TRUE(window.memo()->isReadOnly());
}

TEST_F(RepeatsWindowTest, TheRecordBarMovesPastDeletedSchedulesAndTheOrderButtonsSort) {
    RepeatsWindow window(g, toolkit);
    keyboard::showActive(window);
    // One step from record 1 lands on record 3, because record 2 is deleted.
    window.form()->recordBar()->button("next")->click();
    EXPECT_EQ(shownName(window), "A monthly");
    window.bookingOrder()->click();
    EXPECT_EQ(shownName(window), "A monthly"); // 6/3 comes first
    window.form()->recordBar()->button("next")->click();
    EXPECT_EQ(shownName(window), "B weekly");
    window.form()->recordBar()->button("exit")->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RepeatsWindowTest, EditMakesTheBoxesTakeTypingAndLeavingWritesThem) {
    {
        // The inner block destroys the window before the checks below, so they see what was
        // written and which work areas remain after it is gone.
        RepeatsWindow window(g, toolkit);
        keyboard::showActive(window);
        auto* name = qobject_cast<QLineEdit*>(window.form()->box(std::string(R::acctnam)));
        EXPECT_TRUE(name->isReadOnly());
        window.form()->recordBar()->button("edit")->click();
        EXPECT_FALSE(name->isReadOnly());
        name->setFocus(); // entering the box selects what it shows
        keyboard::settle();
        keyboard::type("Hall weekly");
        keyboard::press(Qt::Key_Tab);
        window.memo()->setFocus();
        // The memo's old text is selected explicitly so that typing replaces it instead of being
        // added to it.
        window.memo()->selectAll();
        keyboard::type("Chairs END___DATE");
        keyboard::press(Qt::Key_Tab);
    }
    EXPECT_EQ(g.workAreas().find(kRepeatsEditorAlias), nullptr); // closed with the window
    // Reads through a newly opened table, not the window's own work area, so the edits must have
    // reached the file.
    engine::OpenTable repeats(engine::Store::open(root.path() / "data"), R::kTable);
    repeats.go(1);
    // "Hall weekly" is 11 characters long; whatever follows it in the field is not compared.
    EXPECT_EQ(repeats.text(R::acctnam).substr(0, 11), "Hall weekly");
    EXPECT_EQ(repeats.text(R::perioddesc), "Chairs END___DATE");
}

TEST_F(RepeatsWindowTest, ReInvcEdWithoutTheScheduleFileSaysSo) {
    // This folder exists but stays empty, so the schedule table is missing while the data folder
    // itself is present.
    g.datadir = "elsewhere\\";
    root.make("elsewhere");
    bool opened = false;
    ReInvcEd(g, [&] { opened = true; });
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs.transcript(), "note No file found for this operation. (5000 ms) -> no key\n");
    g.datadir = "data\\";
    // The same call now finds the table and runs the callback, which shows that the earlier
    // refusal depended on the folder alone.
    ReInvcEd(g, [&] { opened = true; });
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace zentu::posting
