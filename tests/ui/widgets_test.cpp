// The toolkit's widgets, offscreen: the main window and its windows, key traps, the message
// boxes and the wait window, masked input and bound controls.
#include "../support/keyboard.h"

#include "engine/errors.h"
#include "ui/bound_controls.h"
#include "ui/form_dialog.h"
#include "ui/form_window.h"
#include "ui/main_window.h"
#include "ui/masked_input.h"
#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentu::ui {
namespace {

// Delivers the key straight to the widget and returns once it is handled, so no window has to be
// active. Only the press is sent, not the release.
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

// deleteLater() leaves the deletion to a running event loop, and these tests mostly run without
// one. Sending the deferred deletes here makes such windows really go before the next check.
void deleteReleasedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MainWindowTest : public ::testing::Test {
protected:
    // The 1000 by 700 size matters to the tests below that make a form too tall, too wide or
    // placed past the edge.
    MainWindowTest() : window(toolkit) {
        window.resize(1000, 700);
        window.show();
    }
    // Makes a form that toolkit.windows knows by its name but does not show yet. Its one box is
    // called "first", which the key tests look up to send keys to.
    FormWindow* addForm(const std::string& name) {
        auto* form = new FormWindow(toolkit, *window.windowArea(), name);
        auto* edit = new QLineEdit(form);
        edit->setObjectName("first");
        return form;
    }
    // Declared before the window, which is built with it and so is destroyed before it.
    Toolkit toolkit;
    MainWindow window;
};

TEST_F(MainWindowTest, CaptionNamesTheProgramAndTheLocation) {
    // Trailing blanks of the location are dropped; a location of nothing but blanks takes the dash
    // away with it.
    EXPECT_EQ(mainWindowCaption("Order Entry", "Main Street  ").toStdString(),
              "Order Entry - Main Street");
    EXPECT_EQ(mainWindowCaption("Order Entry", "   ").toStdString(), "Order Entry");
}

TEST_F(MainWindowTest, WindowOnTopIsTheOneShownOrActivatedLast) {
    addForm("AcctFrm");
    addForm("KytItmFm");
    // Forms that have been made but not shown do not count as on top, so the answer is empty.
    EXPECT_EQ(toolkit.windows.topmostName(), "");
    toolkit.windows.show("AcctFrm");
    toolkit.windows.show("KytItmFm");
    EXPECT_EQ(toolkit.windows.topmostName(), "KytItmFm");
    // Names are matched without regard to case, and the answer comes back in the spelling the form
    // was made with.
    toolkit.windows.activate("acctfrm");
    EXPECT_EQ(toolkit.windows.topmostName(), "AcctFrm");
}

TEST_F(MainWindowTest, ModalDialogIsOnTopWhileItIsOpen) {
    addForm("AcctFrm");
    toolkit.windows.show("AcctFrm");
    std::string whileOpen;
    QDialog dialog(&window);
    dialog.setObjectName("lkupform");
    // exec() blocks in its own event loop, so the check is queued first and runs inside it. The
    // accept() there is what lets exec() return.
    QTimer::singleShot(0, &dialog, [&] {
        whileOpen = toolkit.windows.topmostName();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(whileOpen, "lkupform");
    // With the dialog closed, the form shown before it is on top again.
    EXPECT_EQ(toolkit.windows.topmostName(), "AcctFrm");
}

TEST_F(MainWindowTest, WindowPositionsCountFromTheWindowArea) {
    addForm("ShipFrm");
    toolkit.windows.move("ShipFrm", {46, 194});
    // Moving a form that is not shown keeps the position but does not show the form.
    EXPECT_EQ(toolkit.windows.position("ShipFrm"), (WindowPosition{46, 194}));
    EXPECT_FALSE(toolkit.windows.isShown("ShipFrm"));
    toolkit.windows.show("ShipFrm");
    EXPECT_TRUE(toolkit.windows.isShown("ShipFrm"));
}

TEST_F(MainWindowTest, ReleasedOrDestroyedWindowLeavesTheRegistry) {
    addForm("AcctFrm");
    FormWindow* items = addForm("KytItmFm");
    // The name leaves the registry at once, even though the frame may be deleted later; isOpen()
    // is therefore asked before the deferred deletes run.
    EXPECT_TRUE(toolkit.windows.release("AcctFrm"));
    EXPECT_FALSE(toolkit.windows.isOpen("AcctFrm"));
    deleteReleasedWindows();
    // The second way out: destroying the frame takes the form with it, and the registry must
    // forget the name without a call to release().
    delete items->subWindow();
    EXPECT_FALSE(toolkit.windows.isOpen("KytItmFm"));
    EXPECT_TRUE(window.windowArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, CloseBoxOfAProgramWindowDoesNotDestroyIt) {
    FormWindow* customer = addForm("AcctFrm");
    toolkit.windows.show("AcctFrm");
    // close() returns false when the window refuses the close event.
    EXPECT_FALSE(customer->subWindow()->close());
    // Had the close scheduled a deletion, it would happen here and the checks below would fail.
    deleteReleasedWindows();
    EXPECT_TRUE(toolkit.windows.isOpen("AcctFrm"));
    EXPECT_TRUE(toolkit.windows.isShown("AcctFrm"));
}

// A form of `rows` boxes laid out one under the other; the boxes are named "box1" on.
FormWindow* tallForm(Toolkit& toolkit, QMdiArea& area, const std::string& name, int rows) {
    auto* form = new FormWindow(toolkit, area, name);
    auto* layout = new QVBoxLayout(form);
    for (int n = 1; n <= rows; ++n) {
        auto* box = new QLineEdit(form);
        box->setObjectName(QString("box%1").arg(n));
        layout->addWidget(box);
    }
    return form;
}

// Where `widget` stands inside the window area's viewport.
QRect inArea(QWidget* widget, QMdiArea& area) {
    // The place is worked out from the widget's position whether or not it is scrolled out of
    // sight, so contains() on the result tells if it is in view. The viewport has to be an
    // ancestor of the widget, as mapTo() requires.
    return QRect(widget->mapTo(area.viewport(), QPoint(0, 0)), widget->size());
}

TEST_F(MainWindowTest, FrameShowsTheWholeFormAndFollowsItsLayout) {
    FormWindow* form = tallForm(toolkit, *window.windowArea(), "InvtCatE", 6);
    toolkit.windows.show("InvtCatE");
    QApplication::processEvents();
    QWidget* last = form->findChild<QWidget*>("box6");
    const QRect area = window.windowArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(inArea(form->subWindow(), *window.windowArea())));
    // The frame lying inside the area is not enough: the last box must also lie inside the frame,
    // or the form would be cut off.
    EXPECT_TRUE(inArea(form->subWindow(), *window.windowArea())
                    .contains(inArea(last, *window.windowArea())));

    // A control shown later makes the frame grow to hold it.
    auto* added = new QLineEdit(form);
    form->layout()->addWidget(added);
    // Taken before events are processed, because the layout shows the new box and asks for more
    // room only when they run.
    const int before = form->subWindow()->height();
    QApplication::processEvents();
    EXPECT_GT(form->subWindow()->height(), before);
    EXPECT_TRUE(inArea(form->subWindow(), *window.windowArea())
                    .contains(inArea(added, *window.windowArea())));
}

// Eighty boxes cannot fit in a main window 700 high, so the frame has to stop at the area's size
// and scroll its content.
TEST_F(MainWindowTest, FormTallerThanTheAreaScrollsToTheFocusedBox) {
    FormWindow* form = tallForm(toolkit, *window.windowArea(), "WsFrm", 80);
    toolkit.windows.show("WsFrm");
    QApplication::processEvents();
    const QRect area = window.windowArea()->viewport()->rect();
    // Kept from before the focus moves: the content must scroll under a frame that stays where it
    // is.
    const QRect frame = inArea(form->subWindow(), *window.windowArea());
    EXPECT_TRUE(area.contains(frame));
    QWidget* last = form->findChild<QWidget*>("box80");
    // Shows that the last box really starts out of view; otherwise the check after setFocus()
    // would prove nothing.
    EXPECT_FALSE(frame.contains(inArea(last, *window.windowArea())));
    last->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(frame.contains(inArea(last, *window.windowArea())));
}

TEST_F(MainWindowTest, FocusedBoxStaysInViewWhenTheFormGrowsAroundIt) {
    FormWindow* form = tallForm(toolkit, *window.windowArea(), "WsFrm", 80);
    toolkit.windows.show("WsFrm");
    QWidget* last = form->findChild<QWidget*>("box80");
    last->setFocus();
    QApplication::processEvents();
    auto* layout = static_cast<QVBoxLayout*>(form->layout());
    for (int n = 0; n < 20; ++n) {
        auto* added = new QLineEdit(form);
        // Each box goes in at the top, so the focused box is pushed down by twenty rows while the
        // focus itself does not change.
        layout->insertWidget(0, added);
        added->show();
    }
    QApplication::processEvents();
    // Handling the first round can post further events, such as those of a changed layout; the
    // second round delivers them.
    QApplication::processEvents();
    const QRect frame = inArea(form->subWindow(), *window.windowArea());
    EXPECT_TRUE(frame.contains(inArea(last, *window.windowArea())));
}

TEST_F(MainWindowTest, FormWiderThanTheAreaScrollsTheWholeFocusedBoxIntoView) {
    auto* form = new FormWindow(toolkit, *window.windowArea(), "KytItmFm");
    auto* layout = new QHBoxLayout(form);
    for (int n = 1; n <= 8; ++n) {
        auto* box = new QLineEdit(form);
        box->setObjectName(QString("box%1").arg(n));
        // Eight boxes of at least 150 make 1200, wider than the main window's 1000.
        box->setMinimumWidth(150);
        layout->addWidget(box);
    }
    toolkit.windows.show("KytItmFm");
    QApplication::processEvents();
    QWidget* last = form->findChild<QWidget*>("box8");
    last->setFocus();
    QApplication::processEvents();
    const QRect frame = inArea(form->subWindow(), *window.windowArea());
    // The whole rectangle must be in view, not just the edge where the text cursor stands.
    EXPECT_TRUE(frame.contains(inArea(last, *window.windowArea())));
}

TEST_F(MainWindowTest, WindowPlacedPastTheEdgeOfTheAreaStandsWholeInsideIt) {
    FormWindow* items = tallForm(toolkit, *window.windowArea(), "KytItmFm", 6);
    // 975 is below the bottom of a main window 700 high, so the frame cannot stand where it is
    // asked to.
    toolkit.windows.move("KytItmFm", {650, 975});
    toolkit.windows.show("KytItmFm");
    QApplication::processEvents();
    const QRect area = window.windowArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(inArea(items->subWindow(), *window.windowArea())))
        << "frame at " << items->subWindow()->x() << "," << items->subWindow()->y();
    toolkit.windows.move("KytItmFm", {25, 25});
    // A position that leaves the frame inside the area is kept exactly as given.
    EXPECT_EQ(toolkit.windows.position("KytItmFm"), (WindowPosition{25, 25}));
}

TEST_F(MainWindowTest, DialogTallerThanTheMainWindowScrollsInsideItToTheFocusedBox) {
    window.resize(800, 600);
    FormDialog detail(&window);
    auto* layout = new QVBoxLayout(&detail);
    for (int n = 1; n <= 60; ++n) {
        auto* box = new QLineEdit(&detail);
        box->setObjectName(QString("box%1").arg(n));
        layout->addWidget(box);
    }
    detail.show();
    // QApplication::focusWidget() gives a widget only while one of the application's windows is
    // active.
    detail.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), detail.findChild<QLineEdit*>("box1"))
        << "the dialog opens on its first box, not on the frame it scrolls in";
    EXPECT_LE(detail.frameGeometry().height(), window.frameGeometry().height());
    EXPECT_TRUE(window.frameGeometry().contains(detail.frameGeometry()));
    auto* last = detail.findChild<QLineEdit*>("box60");
    // The dialog's own rectangle, in its own coordinates; the boxes are mapped into the same ones,
    // so their place counts any scrolling in between.
    const QRect shown = detail.rect();
    EXPECT_FALSE(shown.contains(QRect(last->mapTo(&detail, QPoint(0, 0)), last->size())));
    last->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(shown.contains(QRect(last->mapTo(&detail, QPoint(0, 0)), last->size())));

    // The dialog's own Tab order stands on the scrolled page: box3 set to follow box1.
    FormDialog ordered(&window);
    auto* column = new QVBoxLayout(&ordered);
    std::vector<QLineEdit*> boxes;
    for (int n = 1; n <= 60; ++n) {
        boxes.push_back(new QLineEdit(&ordered));
        column->addWidget(boxes.back());
    }
    // setTabOrder() puts its second widget right after the first, so the chain becomes box1, box3,
    // box2. It is set before the dialog is shown, and has to survive the move of the controls onto
    // the scrolled page.
    QWidget::setTabOrder(boxes[0], boxes[2]);
    QWidget::setTabOrder(boxes[2], boxes[1]);
    ordered.show();
    QApplication::processEvents();
    // A changed parent shows that the controls were moved; without that, the two checks below
    // would not test the scrolled case.
    ASSERT_NE(boxes[0]->parentWidget(), &ordered) << "the dialog scrolls";
    EXPECT_EQ(boxes[0]->nextInFocusChain(), boxes[2]);
    EXPECT_EQ(boxes[2]->nextInFocusChain(), boxes[1]);
    ordered.hide();

    FormDialog small(&window);
    auto* box = new QLineEdit(&small);
    (new QVBoxLayout(&small))->addWidget(box);
    small.show();
    QApplication::processEvents();
    EXPECT_EQ(box->parentWidget(), &small) << "a dialog that fits keeps its controls as they are";
}

// A list dialog that asks for more room than the main window has stands inside it; its list
// scrolls.
TEST_F(MainWindowTest, DialogSizedPastTheMainWindowStandsInsideIt) {
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    FormDialog list(&window);
    auto* rows = new QTableView(&list);
    (new QVBoxLayout(&list))->addWidget(rows);
    // Asks for 960 in a main window 800 wide. The height of 420 would fit, so it is the width that
    // has to give way.
    list.resize(960, 420);
    list.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.frameGeometry().contains(list.frameGeometry()))
        << list.frameGeometry().width() << "x" << list.frameGeometry().height() << " at "
        << list.frameGeometry().x() << "," << list.frameGeometry().y();
    EXPECT_EQ(rows->parentWidget(), &list) << "the list scrolls itself, not on a scrolled page";
}

TEST_F(MainWindowTest, DialogOpensWithItsFirstControlFocusedUnlessItNamesOne) {
    // The four cases pair a dialog that fits and one that scrolls with a focus left to the dialog
    // and a focus it sets itself.
    struct Case {
        const char* name;
        int rows;            // boxes under the caption; enough of them make the dialog scroll
        const char* named;   // the control the dialog focuses itself, if any
        const char* focused;
    };
    const Case cases[] = {
        {"FirstInTabOrder", 3, "", "box1"},
        {"ScrolledDialog", 60, "", "box1"},
        {"NamedControl", 3, "box3", "box3"},
        {"NamedControlOfAScrolledDialog", 60, "box3", "box3"},
    };
    window.resize(800, 600);
    keyboard::showActive(window);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FormDialog dialog(&window);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel("Caption", &dialog));
        // A disabled box ahead of "box1" cannot take the focus, so the dialog has to pass over it,
        // and over the caption, to find its first control.
        auto* off = new QLineEdit(&dialog);
        off->setEnabled(false);
        layout->addWidget(off);
        for (int n = 1; n <= row.rows; ++n) {
            auto* box = new QLineEdit(&dialog);
            box->setObjectName(QString("box%1").arg(n));
            layout->addWidget(box);
        }
        layout->addWidget(new QPushButton("Quit", &dialog));
        // The focus is asked for before the dialog is shown. Qt remembers the widget for that
        // window, and the dialog must not replace it with its first control when it opens.
        if (*row.named != '\0') {
            dialog.findChild<QLineEdit*>(row.named)->setFocus();
        }
        keyboard::showActive(dialog);
        EXPECT_EQ(keyboard::focusedName(), row.focused);
    }
}

TEST_F(MainWindowTest, FrameTakesTheCaptionTheFormGivesItself) {
    FormWindow* form = addForm("InvtCatE");
    // The title is set when the form already stands in its frame, so the frame has to follow a
    // later change.
    form->setWindowTitle("Inventory Category Form");
    EXPECT_EQ(form->subWindow()->windowTitle().toStdString(), "Inventory Category Form");
}

TEST_F(MainWindowTest, FocusGoesToTheNamedControl) {
    FormWindow* order = addForm("KytOrdFm");
    auto* outDate = new QLineEdit(order);
    outDate->setObjectName("datetoship");
    toolkit.windows.activate("KytOrdFm");
    toolkit.windows.focusControl("KytOrdFm", "datetoship");
    // hasFocus() is true only in an active window. The second half accepts the form's own
    // remembered focus widget, for a platform where the window is not activated.
    EXPECT_TRUE(outDate->hasFocus() || order->focusWidget() == outDate);
}

TEST_F(MainWindowTest, TrappedKeyRunsItsHandlerWhereverTheFocusIs) {
    FormWindow* customer = addForm("AcctFrm");
    std::string ran;
    // The trap is for F4 with no modifier, so the Shift+F4 sent below is a different chord and
    // must not run it.
    toolkit.keyTraps.set({TrapKey::F4}, [&] { ran += "F4;"; });
    QWidget* field = customer->findChild<QLineEdit*>("first");
    pressKey(field, Qt::Key_F4);
    pressKey(field, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(ran, "F4;");
}

TEST_F(MainWindowTest, TrappedLetterChordClaimsItsShortcutAndLeavesTypingAlone) {
    FormWindow* items = addForm("KytItmFm");
    std::string ran;
    toolkit.keyTraps.set({TrapKey::R, kAlt}, [&] { ran += "Alt+R;"; });
    toolkit.keyTraps.set({TrapKey::S, kCtrl}, [&] { ran += "Ctrl+S;"; });
    auto* field = items->findChild<QLineEdit*>("first");

    // The menu bar's own Alt+R never sees the chord while it is trapped.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_R, Qt::AltModifier);
    // A new event counts as accepted, so it is ignored first; being accepted afterwards then
    // proves that the trap claimed it. Qt sends ShortcutOverride before it tries shortcuts, and
    // accepting it turns the chord into an ordinary key press.
    override.ignore();
    QApplication::sendEvent(field, &override);
    EXPECT_TRUE(override.isAccepted());

    pressKey(field, Qt::Key_R, Qt::AltModifier);
    pressKey(field, Qt::Key_S, Qt::ControlModifier);
    // The same letter without Alt is typing: it must reach the box and run no handler.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, "r");
    QApplication::sendEvent(field, &typed);
    EXPECT_EQ(ran, "Alt+R;Ctrl+S;");
    EXPECT_EQ(field->text().toStdString(), "r");
}

TEST_F(MainWindowTest, TrapOfAWindowRunsOnlyWhileTheFocusIsInThatWindow) {
    FormWindow* customer = addForm("AcctFrm");
    FormWindow* items = addForm("KytItmFm");
    QDialog search(&window);
    auto* searchBox = new QLineEdit(&search);
    std::string ran;
    // The last argument ties the trap to one window. The F4 trap below names none and so runs
    // wherever the focus is.
    toolkit.keyTraps.set(
        {TrapKey::A, kCtrl}, [&] { ran += "items;"; }, "KytItmFm");
    toolkit.keyTraps.set({TrapKey::F4}, [&] { ran += "F4;"; });
    // Ctrl+A and F4 go to the first form, the search box and the items form in turn. Only the
    // items form answers to Ctrl+A, which gives "F4;", "F4;" and then "items;F4;".
    for (QWidget* field : {customer->findChild<QWidget*>("first"), static_cast<QWidget*>(searchBox),
                           items->findChild<QWidget*>("first")}) {
        pressKey(field, Qt::Key_A, Qt::ControlModifier);
        pressKey(field, Qt::Key_F4);
    }
    EXPECT_EQ(ran, "F4;F4;items;F4;");

    // A dialog that takes the key over has it wherever the focus is, and gives it back.
    {
        // The override lasts as long as this object. When the block ends the earlier trap is back
        // with its limit to one window, so the next Ctrl+A in the search box adds nothing and the
        // one in the items form adds "items;".
        KeyTrapOverride dialogKey(toolkit.keyTraps, {TrapKey::A, kCtrl}, [&] { ran += "dialog;"; });
        pressKey(searchBox, Qt::Key_A, Qt::ControlModifier);
    }
    pressKey(searchBox, Qt::Key_A, Qt::ControlModifier);
    pressKey(items->findChild<QWidget*>("first"), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ran, "F4;F4;items;F4;dialog;items;");
}

TEST_F(MainWindowTest, UntrappedKeyReachesItsWidget) {
    FormWindow* customer = addForm("AcctFrm");
    auto* field = customer->findChild<QLineEdit*>("first");
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // With no trap set, the event must pass through to the box and be typed as usual.
    QApplication::sendEvent(field, &typed);
    EXPECT_EQ(field->text().toStdString(), "a");
}

TEST_F(MainWindowTest, FailureInATrappedKeyReachesTheHandler) {
    FormWindow* customer = addForm("AcctFrm");
    std::string handled;
    // A failure arrives as an exception_ptr, which describeFailure() turns into the text compared
    // below.
    toolkit.actions.setFailureHandler(
        [&](std::exception_ptr failure) { handled = describeFailure(failure); });
    toolkit.keyTraps.set({TrapKey::F4},
                         [] { throw engine::RecordInUse("Record is in use", "Invt", 3); });
    // The exception thrown by the trap must stop at the handler: Qt does not support exceptions
    // passing through its event delivery, and here one would also end the test.
    pressKey(customer, Qt::Key_F4);
    // The message, table and record come from the arguments of the RecordInUse thrown above.
    EXPECT_EQ(handled, "Error 109: Record is in use (table Invt, record 3)");
}

TEST_F(MainWindowTest, CloseRequestRunsTheHandlerAndKeepsTheWindow) {
    int requests = 0;
    window.setCloseRequestHandler([&] { ++requests; });
    // With a handler set, the close is refused and the handler is told instead, so the program
    // decides what happens next.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(window.isVisible());
    // An empty handler takes the refusal away, and the next close goes through.
    window.setCloseRequestHandler({});
    EXPECT_TRUE(window.close());
}

// Message boxes and the wait window

TEST(MessageBoxTest, BoxCarriesTitleLinesAndTheButtonsOfItsSet) {
    // The last argument is the default button counted from one, so 2 of Yes, No and Cancel is No.
    // The lines are joined with a line break to make the box's text.
    std::unique_ptr<QMessageBox> box = makeMessageBox(
        {"Place Order?", {"Order not saved.", "Save it now?"}, platform::Buttons::YesNoCancel, 2});
    EXPECT_EQ(box->windowTitle().toStdString(), "Place Order?");
    EXPECT_EQ(box->text().toStdString(), "Order not saved.\nSave it now?");
    ASSERT_EQ(box->buttons().size(), 3);
    EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No);
    // The box is never shown; the button that would have been pressed is handed to answerOf()
    // directly.
    EXPECT_EQ(answerOf(*box, box->button(QMessageBox::Yes), platform::Buttons::YesNoCancel),
              platform::Answer::Yes);
}

TEST(MessageBoxTest, TitleThatIsTheSentenceIsShownWholeInTheBody) {
    std::unique_ptr<QMessageBox> box =
        makeMessageBox({"Printer is not ready.  Check that it is on and has paper.", {"Okay?"}});
    EXPECT_EQ(box->windowTitle().toStdString(),
              "Printer is not ready.  Check that it is on and has paper.");
    EXPECT_EQ(box->text().toStdString(),
              "Printer is not ready.  Check that it is on and has paper.");
    EXPECT_EQ(box->informativeText().toStdString(), "Okay?");
}

TEST(MessageBoxTest, BoxClosedWithoutAButtonIsCancelOrItsOnlyButton) {
    struct Case {
        const char* name;
        platform::Buttons buttons;
        platform::Answer closed;
    };
    const Case cases[] = {
        {"Ok", platform::Buttons::Ok, platform::Answer::Ok},
        {"OkCancel", platform::Buttons::OkCancel, platform::Answer::Cancel},
        {"RetryCancel", platform::Buttons::RetryCancel, platform::Answer::Cancel},
        {"YesNoCancel", platform::Buttons::YesNoCancel, platform::Answer::Cancel},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QMessageBox> box = makeMessageBox({"Note", {"x"}, row.buttons});
        // Null stands for no button pressed. A set with a Cancel button then answers Cancel, while
        // Ok on its own can only answer Ok.
        EXPECT_EQ(answerOf(*box, nullptr, row.buttons), row.closed);
    }
}

TEST(MessageBoxTest, QtDialogsReturnTheButtonPressed) {
    QtUserDialogs dialogs;
    // ask() blocks until the box is answered, so the click is queued first and runs in the box's
    // own event loop.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test around it.
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.ask("Layout Setup", {"Use enhanced item form?"}), platform::Answer::No);
}

TEST(MessageBoxTest, EnterPressesTheDefaultButtonOrTheOneTabbedTo) {
    struct Case {
        const char* name;
        platform::Buttons buttons;
        // Counted from one among the buttons of the set: 2 of Yes and No is No.
        int defaultButton;
        // Sent one after the other. In "TabToTheOther" the default is No; Tab moves the focus to
        // Yes, and Return must press the focused button, not the default one.
        std::vector<int> keys;
        platform::Answer answer;
    };
    const Case cases[] = {
        {"FirstIsDefault", platform::Buttons::YesNo, 1, {Qt::Key_Return}, platform::Answer::Yes},
        {"SecondIsDefault", platform::Buttons::YesNo, 2, {Qt::Key_Return}, platform::Answer::No},
        {"CancelIsDefault",
         platform::Buttons::YesNoCancel,
         3,
         {Qt::Key_Enter},
         platform::Answer::Cancel},
        {"TabToTheOther",
         platform::Buttons::YesNo,
         2,
         {Qt::Key_Tab, Qt::Key_Return},
         platform::Answer::Yes},
        {"EscIsCancel", platform::Buttons::OkCancel, 1, {Qt::Key_Escape}, platform::Answer::Cancel},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QtUserDialogs dialogs;
        // Holding the row by reference is sound because ask() returns, with the timer already run,
        // before the loop goes on to the next row.
        QTimer::singleShot(0, [&row] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            keyboard::showActive(*box);
            for (int key : row.keys) {
                // Qt::Key_Enter is the key on the number pad, and Qt marks it with the keypad
                // modifier; the main key is Qt::Key_Return.
                keyboard::press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            }
            // If the keys did not answer the box, ask() would never return, so the failure is
            // recorded and the box closed to let the test finish.
            if (box->isVisible()) {
                ADD_FAILURE() << "the keys left the box open";
                box->close();
            }
        });
        EXPECT_EQ(dialogs.ask("Confirmation required.", {"Are you sure?"}, row.buttons,
                              row.defaultButton),
                  row.answer);
    }
}

TEST(WaitWindowTest, NoteKeptShownStaysUntilRemoved) {
    QtUserDialogs dialogs;
    // This note asks for no key, so wait() comes back at once with false and leaves the note on
    // screen until removeNote().
    EXPECT_FALSE(dialogs.wait({"Rebuilding indexes...", {}, false, true}));
    EXPECT_TRUE(dialogs.waitWindow()->isVisible());
    EXPECT_EQ(dialogs.waitWindow()->text().toStdString(), "Rebuilding indexes...");
    dialogs.removeNote();
    EXPECT_FALSE(dialogs.waitWindow()->isVisible());
}

TEST(WaitWindowTest, KeyEndsTheWaitAndIsReported) {
    QWidget somewhere;
    QtUserDialogs dialogs;
    bool waited = false;
    // wait() blocks until a key comes, so the key is queued beforehand; waiting() is read just
    // before it is sent, while the wait is still on.
    QTimer::singleShot(0, &somewhere, [&] {
        waited = dialogs.waitWindow()->waiting();
        // The key goes to a widget that has nothing to do with the note, and must still end the
        // wait.
        pressKey(&somewhere, Qt::Key_Space);
    });
    EXPECT_TRUE(dialogs.wait({"Press a key", {}, true, false}));
    EXPECT_TRUE(waited) << "while it waits, the note says it waits for a key";
    // Once the key has come, the note neither waits nor stays visible, with no call to
    // removeNote().
    EXPECT_FALSE(dialogs.waitWindow()->waiting());
    EXPECT_FALSE(dialogs.waitWindow()->isVisible());
}

// Masked input and bound controls

TEST(MaskedInputTest, TypedTextIsMaskedAndTakenOnce) {
    MaskedInput input;
    EXPECT_EQ(input.echoMode(), QLineEdit::Password);
    input.setText("Secret 1");
    // takeText() hands the text over and empties the box, so the typed text does not stay behind
    // in the widget.
    EXPECT_EQ(input.takeText(), "Secret 1");
    EXPECT_EQ(input.text().toStdString(), "");
}

TEST(BoundControlTest, RefreshShowsTheGlobalAndValidWritesIt) {
    ActionWrapper actions;
    // The binding writes to this variable itself, so it is declared before the control and
    // outlives it.
    engine::Date caldate = engine::Date::fromYmd(2027, 3, 9);
    int checks = 0;
    BoundLineEdit edit(Binding::global(caldate, "caldate"), actions, TextFormat::Date);
    // Runs once per commit, also when the text is no date; refresh() does not run it. Two commits
    // below therefore give a count of 2.
    edit.setValidHandler([&] { ++checks; });
    edit.refresh();
    EXPECT_EQ(edit.text().toStdString(), "03/09/2027");
    // A short date with a two-digit year: commit() stores 1 April 2027 and rewrites the box in the
    // full form, 04/01/2027.
    edit.setText("4/1/27");
    edit.commit();
    EXPECT_EQ(caldate.ymd8(), "20270401");
    EXPECT_EQ(edit.text().toStdString(), "04/01/2027");
    // There is no month 13, so the commit stores an empty date instead of keeping the earlier one.
    edit.setText("13/45/27");
    edit.commit();
    EXPECT_TRUE(caldate.isEmpty());
    EXPECT_EQ(checks, 2);
}

TEST(BoundControlTest, FailedWriteReachesTheHandlerAndShowsWhatIsStored) {
    ActionWrapper actions;
    std::string handled;
    actions.setFailureHandler(
        [&](std::exception_ptr failure) { handled = describeFailure(failure); });
    // Holds no open table, so the alias cannot be found and the write fails.
    engine::WorkAreas areas;
    BoundLineEdit edit(Binding::field(areas, "MiscData", "searchval"), actions);
    edit.setText("SMITH");
    // The failure goes to the handler and not out of commit(). The box is then filled again from
    // what is stored, which here is nothing, so "SMITH" does not stay in it.
    edit.commit();
    EXPECT_EQ(handled, "Error 1: Alias 'MiscData' is not found (table MiscData, record 0)");
    EXPECT_EQ(edit.text().toStdString(), "");
}

TEST_F(MainWindowTest, RegistryRefreshShowsTheBoundValuesAgain) {
    FormWindow* items = addForm("KytItmFm");
    std::string gvTod = "9AM";
    // The form is the control's Qt parent and owns it, so the test does not delete it.
    auto* edit = new BoundLineEdit(Binding::global(gvTod, "gvTod"), toolkit.actions,
                                   TextFormat::Text, items);
    // Puts the control among those the form refreshes; being a child of the form is a separate
    // matter.
    items->addBoundControl(*edit);
    // Changing the variable does not touch the box by itself; the refresh by window name brings
    // the new value in.
    gvTod = "10:30AM";
    toolkit.windows.refresh("KytItmFm");
    EXPECT_EQ(edit->text().toStdString(), "10:30AM");
}

} // namespace
} // namespace zentu::ui
