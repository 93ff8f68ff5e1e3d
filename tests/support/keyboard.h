// The keyboard as a user meets it, for window tests offscreen: the window shown and active, and
// each key going to whichever control has the focus at that moment, as a real key press does.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

namespace zentu::keyboard {

// Runs what is waiting, and what that set going (the focus arriving in a box, then the box
// selecting its text), as the event loop does before the user's next key.
inline void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Shows `window`, makes it the active window and lets it put the focus where it opens it.
inline void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    settle();
}

// The control with the focus; nullptr when none has.
inline QWidget* focused() {
    return QApplication::focusWidget();
}

// The objectName of the control with the focus; "(none)" when none has.
inline std::string focusedName() {
    QWidget* widget = focused();
    return widget ? widget->objectName().toStdString() : "(none)";
}

// Presses and releases `key` where the focus is (the active window when no control has it; an
// open menu, which holds the keyboard while it is up), and lets what the key set going run, as
// the event loop does between two keys.
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = {}) {
    QPointer<QWidget> target = QApplication::activePopupWidget();
    if (!target) {
        target = focused() ? focused() : QApplication::activeWindow();
    }
    if (!target) {
        return;
    }
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    // The release goes where the focus is then (the press may have moved it).
    if (QWidget* menu = QApplication::activePopupWidget()) {
        target = menu;
    } else if (QWidget* now = focused()) {
        target = now;
    }
    if (target) {
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &up);
    }
    settle();
}

inline void enter(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    press(Qt::Key_Return, modifiers, "\r");
}

// Types `text` one key at a time where the focus is.
inline void type(const QString& text) {
    for (QChar c : text) {
        press(c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
}

} // namespace zentu::keyboard
