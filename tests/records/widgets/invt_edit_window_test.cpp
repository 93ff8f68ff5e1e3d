// The item windows offscreen: their boxes reach the controllers, a refused value keeps the box,
// Esc and the close box write the record, and the openers are wired.
#include "../invt_fixture.h"

#include "items/invt_pk.h"
#include "records/invt_add_i.h"
#include "records/invt_edit.h"
#include "records/widgets/invt_edit_window.h"
#include "shell/procedure_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zentu::records::test {
namespace {

using engine::Value;
using platform::Answer;
namespace Invt = d::Invt;

// Replaces the whole text and then sends the loss of focus, which is what makes the editor take
// the value. The box need not have the real focus.
void leave(QLineEdit* box, const QString& text) {
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

void press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

// `shown` logs the caption of each pick list run, so a test can tell that a list opened even when
// the box's text does not change.
class InvtEditWindowTest : public InvtFixture {
protected:
    ui::Toolkit toolkit;
    std::string shown;

    // Answers a pick list at once by choosing its highlighted row, so no list waits for a user.
    // The windows pointer refers to the fixture's toolkit, which outlives the editors made inside
    // a test.
    InvtEditServices services() {
        InvtEditServices s;
        s.runPickList = [this](shell::PickList& list) {
            shown += "pick '" + list.caption + "'\n";
            list.highlight(1);
            list.choose();
        };
        s.windows = &toolkit.windows;
        return s;
    }
};

TEST_F(InvtEditWindowTest, BoxesShowTheItemAndARefusedValueStaysOnScreen) {
    addItem("CHAIR", {{"desc", Value("Folding chair")}, {"salescat", Value("SALE")},
                      {"price", Value(4.5)}});
    ws->setCompany(d::CoCtrl::lockonhand, Value(true));
    // Declared before the window that works on it, so that it is destroyed after it. The tests
    // below keep the same order.
    InvtEdit editor(g(), services());
    InvtEditWindow window(editor, toolkit);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle().toStdString(), "Inventory Data Form");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window.box("desc")->text().toStdString(), "Folding chair");
    // Prices are shown with two decimals, so the stored 4.5 reads 4.50.
    EXPECT_EQ(window.box("price")->text().toStdString(), "4.50");
    EXPECT_FALSE(window.box("part_numbr")->isEnabled());
    EXPECT_TRUE(window.box("committed")->isVisibleTo(&window));
    EXPECT_TRUE(window.box("committed")->isReadOnly());
    EXPECT_FALSE(window.button("Undelete")->isVisibleTo(&window));
    EXPECT_TRUE(window.button("Show Availability")->isVisibleTo(&window));

    // Entering the box is sent as well as leaving it, so that the editor sees a whole visit.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(window.box("price"), &in);
    leave(window.box("price"), "0");
    EXPECT_EQ(window.box("price")->text().toStdString(), "0.00");
    EXPECT_EQ(dialogs().transcript(),
              "message \"Price cannot be left as zero.\" [Ok] Set the correct value or enter a "
              "negative value to have it set to zero. -> Ok\n");

    // The box holds SALE before and after, so the log is what proves that the list ran. The text
    // also shows that the "r" was not typed.
    press(window.box("salescat"), Qt::Key_R, "r");
    EXPECT_EQ(shown, "pick 'Select A Sales Cat.'\n");
    EXPECT_EQ(window.box("salescat")->text().toStdString(), "SALE");

    leave(window.box("desc"), "Padded chair");
    press(window.box("desc"), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Esc writes the record as it stands: the new description, and also the 0 that drew the
    // message.
    EXPECT_EQ(items({"desc", "price"}), "1 'CHAIR' desc=Padded chair price=0\n");
}

TEST_F(InvtEditWindowTest, ButtonsReachTheEditorAndTheCloseBoxWritesTheRecord) {
    addItem("A");
    // Stored as deleted, which is why Undelete appears once Next reaches it.
    addItem("B", {}, true);
    // Starts the editor on A, so that Next has B to move to.
    go("A");
    InvtEdit editor(g(), services());
    InvtEditWindow window(editor, toolkit);
    window.show();
    window.button("Next")->click();
    EXPECT_EQ(window.box("part_numbr")->text().toStdString(), "B");
    EXPECT_TRUE(window.button("Undelete")->isVisibleTo(&window));
    window.button("Undelete")->click();
    EXPECT_FALSE(window.button("Undelete")->isVisibleTo(&window));
    // Nothing but the close box follows this click, so finding kit=T stored shows that closing
    // writes the record.
    window.check("kit")->click();
    window.close();
    EXPECT_TRUE(editor.closed());
    EXPECT_EQ(items({"kit"}), "1 'A' kit=F\n2 'B' kit=T\n");
}

// Tab in the two message boxes goes on towards the buttons instead of typing a tab into the
// item's message.
TEST_F(InvtEditWindowTest, TabLeavesTheMessageBoxesWithoutTypingIntoThem) {
    addItem("CHAIR", {{"message", Value("Handle with care")}});
    InvtEdit editor(g(), services());
    InvtEditWindow window(editor, toolkit);
    window.show();
    // The focus has to move for real in this test, so the window must be active and pending events
    // are run after each step.
    window.activateWindow();
    QApplication::processEvents();
    for (const char* name : {"message", "pickmsg"}) {
        SCOPED_TRACE(name);
        auto* memo = window.findChild<QPlainTextEdit*>(name);
        // Stops here if no box has that name, since the pointer is used straight after.
        ASSERT_NE(memo, nullptr);
        const QString before = memo->toPlainText();
        memo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The key carries a tab character as its text, which a plain text box would insert by
        // default. The unchanged text and the moved focus together show that the key was used to
        // move on.
        press(memo, Qt::Key_Tab, "\t");
        QApplication::processEvents();
        EXPECT_EQ(memo->toPlainText(), before);
        EXPECT_NE(QApplication::focusWidget(), memo);
    }
}

TEST_F(InvtEditWindowTest, ItmNumOpDisablesANumberTooWideForTheCategory) {
    CategoryNumbering numbering;
    numbering.prefix = "CH-";
    // Two digits reach 99, so an afterHighest of 100 does not fit and its button is disabled. The
    // lowest number, 3, fits and can still be chosen.
    numbering.width = 2;
    numbering.lowest = 3;
    numbering.afterHighest = 100;
    ItmNumOp dialog(g(), numbering);
    ItmNumOpDialog window(dialog, toolkit);
    EXPECT_EQ(window.windowTitle().toStdString(), "Item Sequence Number Options");
    EXPECT_FALSE(window.highestButton()->isEnabled());
    window.lowestButton()->click();
    EXPECT_TRUE(dialog.closed());
    // The choice comes back through selectedrn, which here carries a sequence number and not a
    // record number.
    EXPECT_EQ(g().selectedrn, 3);
}

TEST_F(InvtEditWindowTest, QuickAddShowsTheFirstItemReadOnlyToAClerk) {
    addItem("TBL", {{"desc", Value("Table")}});
    // Set before the form is built, so the first item is shown with a clerk's rights.
    g().gvUserRights = "CLERK";
    InvtAddIForm form(g());
    InvtAddIWindow window(form, toolkit);
    window.show();
    EXPECT_EQ(window.windowTitle().toStdString(), "Inventory Quick Add Form");
    EXPECT_TRUE(window.box("desc")->isReadOnly());
    EXPECT_FALSE(window.box("part_numbr")->isEnabled());
    // Adding an item asks a question, so its answer is made ready before the click.
    dialogs().answer(Answer::No);
    window.button("Add an Item")->click();
    // The new item's boxes open even for a clerk; only the existing item was closed to changes.
    EXPECT_TRUE(window.box("part_numbr")->isEnabled());
    EXPECT_FALSE(window.box("desc")->isReadOnly());
    leave(window.box("part_numbr"), "STOOL");
    leave(window.box("desc"), "Bar stool");
    window.button("Quit")->click();
    EXPECT_FALSE(window.isVisible());
    // The listing follows the item number, so STOOL, record 2, comes before TBL, record 1. Quit
    // has stored the new row.
    EXPECT_EQ(items({"desc"}), "2 'STOOL' desc=Bar stool\n1 'TBL' desc=Table\n");
}

TEST_F(InvtEditWindowTest, TheOpenerTestsTheRightsOfEveryCaller) {
    shell::ProcedureRegistry procedures;
    // One call makes both procedures and the window opener known by name.
    registerItemEditor(procedures, g(), toolkit, nullptr, {});
    EXPECT_TRUE(procedures.isRegistered("EditInventory"));
    EXPECT_TRUE(procedures.isRegistered("InvtAddI"));
    EXPECT_TRUE(toolkit.windows.hasOpener("InvtEdit"));
    // Lowered after the opener was registered, so the refusal shows that the rights are tested at
    // each opening and not once at registration.
    g().gvUserRights = "CLERK";
    toolkit.windows.open("InvtEdit");
    EXPECT_EQ(dialogs().transcript(),
              "message \"Access to this procedure has been restrictied.\" [Ok] you must have "
              "Master or Administrative rights to edit this data. -> Ok\n");
}

} // namespace
} // namespace zentu::records::test
