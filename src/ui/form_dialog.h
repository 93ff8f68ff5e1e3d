// A dialog of the program. It answers the keys of the forms toolkit (ui/form_keys.h): Enter in
// a box moves on or runs the box's own action, Enter on a button presses it, and an Enter that
// no control used never presses a hidden default button. Esc runs escape(), which does nothing
// unless the dialog's rules give Esc an action (pressing Quit, abandoning a list); the close box
// runs reject(), as for any dialog.
//
// A dialog taller or wider than the main window it opens over (the screen, with no parent)
// keeps its frame within it when it is shown: its controls then scroll inside the frame, to
// the control that has the focus. A dialog only lays out its controls.
//
// A dialog opens with the focus on the control it focused before it was shown, else on its
// first control in tab order (enabled, shown, taking Tab).
#pragma once

#include <QDialog>

class QScrollArea;

namespace zentu::ui {

class FormDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    void setVisible(bool visible) override;

protected:
    // Esc without Shift, Ctrl or Alt that no control of the dialog took.
    virtual void escape() {}
    void keyPressEvent(QKeyEvent* event) override;
    // A dialog's own filter hands here what it does not take: Enter then follows the toolkit.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Where the dialog must stand: the main window it opens over, else the screen.
    QRect room() const;
    // Puts the controls in a scroll area when the dialog does not fit its room.
    void fitRoom();
    // Focuses `named`, or the first control in tab order when it is null.
    void giveOpeningFocus(QWidget* named);

    QScrollArea* m_scroll = nullptr;
};

} // namespace zentu::ui
