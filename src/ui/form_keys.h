// The keys of every program window and dialog, in one place, so that counter staff can key a
// whole order without the mouse. They hold in the program's own windows (ui/form_dialog.h,
// ui/form_window.h), and so in every window built on them:
//
// - Enter (Return or the keypad's Enter) without Shift, Ctrl or Alt in a text box, check box,
//   combo box, spin box or any other control that is not a button, grid or multi-line edit
//   leaves it exactly as Tab does: the control is sent the Tab key. Its leave and valid rules
//   therefore run as they run for Tab, a box that refuses its value keeps the focus, and a
//   control that Tab skips is skipped by Enter too.
// - Enter on a focused button presses it (Space presses it too, as the toolkit always does).
// - In a grid (and the editor open in one of its cells) or a multi-line edit, Enter keeps its
//   own meaning.
// - A control whose window gives Enter an action of its own (closing the dialog, pressing a
//   button) runs that action instead: setEnterAction(), or the form's own event filter on the
//   control. A form's filter sees Enter before these rules do: what it does not take it hands
//   on to FormDialog::eventFilter or FormWindow::eventFilter, and the rules run there.
// - Enter with Shift, Ctrl or Alt in a box or on a button does nothing, so no valid rule runs
//   without the box being left. (A key trap on such a chord still runs: key traps come first.)
//
// Esc belongs to each dialog (FormDialog::escape). Windows that are not the program's own (the
// Qt message boxes, the input boxes) keep Qt's keys: Enter presses the focused button, which is
// the default button when a message box opens.
//
// In every window the focused control is drawn as focused in the program's style, also when the
// program or the mouse moved the focus there, so the user always sees where the next key goes.
#pragma once

#include <functional>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace zentu::ui {

// Installs the keys on the application, once; later calls do nothing. Requires: a
// QApplication exists. The main window, every FormDialog and every FormWindow call it.
void installFormKeys();

// Enter without Shift, Ctrl or Alt in `control` runs `action` in place of moving on; the
// action is kept with the control and goes with it. A later call replaces the action.
void setEnterAction(QWidget& control, std::function<void()> action);

// Whether none of Shift, Ctrl and Alt is held (the keypad and Meta do not count).
bool withoutShiftCtrlAlt(const QKeyEvent& key);

// The end of a form's own event filter (FormDialog::eventFilter, FormWindow::eventFilter): an
// Enter its filter on `watched` left runs the rules above. Returns whether the event was taken.
bool formFilterPassedOn(QObject& watched, QEvent& event);

} // namespace zentu::ui
