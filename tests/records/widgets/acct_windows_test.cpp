/*
 * Drives the customer billing window and the notes window with focus changes, keys and clicks,
 * then checks what the boxes show and what reaches the customer record. Each test starts on one
 * account stored by the fixture. In the editor a value goes from the box to the record's buffer
 * when the box is left, and to the table on Done, so tests read `field` for the buffer and
 * `stored` for the table. Tests that move the real focus must first show and activate their
 * window.
 */
#include "records/widgets/acct_windows.h"

#include "records/acct_edit.h"
#include "records/acct_notes.h"

#include "../acct_fixture.h"
#include "../../support/keyboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zentu::records::test {
namespace {

class AcctWindows : public AcctFixture {
protected:
    void SetUp() override {
        AcctFixture::SetUp();
        // The record number is kept so that a test can read the stored row back after its window
        // has finished.
        recno = focusOn({"000123", "ACME PARTY"},
                        {{Cust::typepaycd, "CASH"}, {Cust::acctcat, "BANQUETHAL"}});
    }

    // Sends the event straight to the box, so the window need not be shown or active. The handler
    // has run by the time this returns.
    static void leave(QWidget* box) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    // Like leave(), this goes directly to one widget and ignores where the focus is, so it can
    // also be aimed at a greyed box.
    static void press(QWidget* box, int key, const QString& text, Qt::KeyboardModifiers held = {}) {
        QKeyEvent down(QEvent::KeyPress, key, held, text);
        QApplication::sendEvent(box, &down);
    }
    // The cast is unchecked: the name looked up must belong to a line edit.
    static QString text(QWidget* box) { return static_cast<QLineEdit*>(box)->text(); }

    ui::Toolkit toolkit;
    std::int64_t recno = 0;
};

TEST_F(AcctWindows, TheEditorBindsItsBoxesListsAndDone) {
    AcctEditWindow window(*g, toolkit, services, false);
    EXPECT_EQ(window.windowTitle(), "Customer Billing Information");
    EXPECT_TRUE(toolkit.windows.isOpen(kAcctEdit));
    EXPECT_EQ(text(window.control("Company")), "ACME PARTY");
    EXPECT_EQ(text(window.control("AcctCat")), "BANQUETHAL");

    // A box left is written into the record's buffer.
    static_cast<QLineEdit*>(window.control("Company"))->setText("ACME TENTS");
    leave(window.control("Company"));
    EXPECT_EQ(field(Cust::company), "ACME TENTS");

    // A printable key opens the list and is not typed; a shifted one is typed.
    pickAnswers = {"TERMS,On account"};
    press(window.control("typepaycd"), Qt::Key_T, "t");
    // One pick fills two boxes: the part before the comma goes to the code box and the rest to its
    // description.
    EXPECT_EQ(listsSeen.size(), 1u);
    EXPECT_EQ(text(window.control("typepaycd")), "TERMS");
    EXPECT_EQ(text(window.control("typepay")), "On account");
    // Emptied first, or the letter would be added to BANQUETHAL.
    static_cast<QLineEdit*>(window.control("AcctCat"))->clear();
    press(window.control("AcctCat"), Qt::Key_C, "c");
    EXPECT_EQ(listsSeen.size(), 1u); // typed in the standard edition
    EXPECT_EQ(text(window.control("AcctCat")), "c");

    static_cast<QPushButton*>(window.control("Done"))->click();
    EXPECT_EQ(stored(recno, Cust::company), "ACME TENTS");
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// The home state the editor fills into a blank State box on entry is the one the box shows,
// so leaving the box keeps it.
TEST_F(AcctWindows, ABlankStateEnteredShowsAndKeepsTheHomeState) {
    // Lower case here, so that the check for "KS" also covers the change to capitals.
    g->gvHomeState = "ks";
    AcctEditWindow window(*g, toolkit, services, false);
    keyboard::showActive(window);
    QWidget* state = window.control("state");
    state->setFocus();
    // Focus handlers run as events arrive, so each move of the focus is settled before its result
    // is read.
    keyboard::settle();
    ASSERT_TRUE(state->hasFocus());
    EXPECT_EQ(text(state), "KS");
    window.control("zip")->setFocus();
    keyboard::settle();
    EXPECT_EQ(field(Cust::state), "KS");
}

TEST_F(AcctWindows, TheViewShowsEverythingGreyedWithOnlyDone) {
    AcctEditWindow window(*g, toolkit, services, true);
    EXPECT_TRUE(toolkit.windows.isOpen(kAcctVu));
    // The view cuts the category to four characters; the editor shows the same record's BANQUETHAL
    // in full.
    EXPECT_EQ(text(window.control("AcctCat")), "BANQ");
    for (const char* absent : {"crossst", "noarbatch"}) {
        EXPECT_EQ(window.control(absent), nullptr) << absent;
    }
    for (const char* hidden : {"GetCust", "AddNext", "Charge2", "storecd"}) {
        // isHidden() tells a box hidden on purpose from the others even though this window is
        // never shown. These boxes exist, unlike the absent ones above, which give null.
        EXPECT_TRUE(window.control(hidden)->isHidden()) << hidden;
    }
    for (const char* greyed : {"Company", "typepaycd", "ccnum", "caterer", "ViewNotes"}) {
        EXPECT_FALSE(window.control(greyed)->isEnabled()) << greyed;
    }
    EXPECT_TRUE(window.control("Done")->isEnabled());
    // A key sent straight to the greyed box must not open its list either.
    press(window.control("typepaycd"), Qt::Key_T, "t");
    EXPECT_TRUE(listsSeen.empty());
}

TEST_F(AcctWindows, TheEditorAndTheViewStandInsideAnEightHundredBySixHundredMainWindow) {
    for (bool view : {false, true}) {
        SCOPED_TRACE(view ? "AcctVu" : "AcctEdit");
        QWidget main;
        main.resize(800, 600);
        keyboard::showActive(main);
        AcctEditWindow window(*g, toolkit, services, view, &main);
        keyboard::showActive(window);
        // The frames are compared, not the client areas, so the title bar and borders have to fit
        // as well. The size is printed on failure.
        EXPECT_TRUE(main.frameGeometry().contains(window.frameGeometry()))
            << window.frameGeometry().width() << "x" << window.frameGeometry().height();
        QWidget* done = window.control("Done");
        done->setFocus();
        keyboard::settle();
        // The button's position is relative to its parent, so it is mapped into the window before
        // the whole rectangle is tested.
        EXPECT_TRUE(window.rect().contains(QRect(done->mapTo(&window, QPoint(0, 0)), done->size())));
    }
}

TEST_F(AcctWindows, NotesAreStoredWhenTheirBoxIsLeft) {
    // Made with new because the window deletes itself on closing; a local object would be
    // destroyed twice.
    auto* notes = new AccNotesWindow(*g, toolkit);
    EXPECT_EQ(notes->windowTitle(), "Edit Customer Notes");
    EXPECT_EQ(notes->company()->text(), "ACME PARTY");
    notes->intMemo()->setPlainText("side gate");
    leave(notes->intMemo());
    // Leaving the box writes straight to the table, with no Done step as in the editor.
    EXPECT_EQ(stored(recno, Cust::intmemo), "side gate");
    notes->extMemo()->setPlainText("thanks");
    notes->show();
    notes->close(); // stores what it shows, then deletes itself
    EXPECT_EQ(stored(recno, Cust::extmemo), "thanks");
    // Deferred deletion waits for an event loop, which does not run here, so it is forced. `notes`
    // must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(toolkit.windows.isOpen(kAccNotes));
}

} // namespace
} // namespace zentu::records::test

namespace zentu::records::test {
namespace {

// The client edition's Tab goes through its own boxes in its own order, the zip before the
// city while the zip lookup is in use.
TEST_F(AcctWindows, TheClientEditionsTabFollowsItsOwnOrder) {
    // Switches the editor to the client edition before any window is built.
    g->gvNaltoAcct = true;
    for (const bool zips : {false, true}) {
        g->gvUseZips = zips;
        AcctEditWindow window(*g, toolkit, services, false);
        keyboard::showActive(window);
        window.control("Company")->setFocus();
        keyboard::settle();
        std::string visited = keyboard::focusedName();
        // There are 17 stops besides Company, so the 18th Tab must come back to it. This proves
        // that the order closes into a ring.
        for (int tabs = 0; tabs < 18; ++tabs) {
            keyboard::press(Qt::Key_Tab);
            visited += " " + keyboard::focusedName();
        }
        EXPECT_EQ(visited, std::string("Company dear firstname lastname addr1 addr2 ") +
                               (zips ? "zip city state" : "city state zip") +
                               " phone ext Phone2 Ext2 fax emailaddr AcctCat MapPage Done Company")
            << (zips ? "with the zip lookup" : "without it");
        // Finishes this pass's window before the next one is built on the same account.
        static_cast<QPushButton*>(window.control("Done"))->click();
    }
}

} // namespace
} // namespace zentu::records::test
