/*
 * A password line edit that turns off dragging and input methods, passes on the copy and cut keys,
 * and empties itself when its text is taken.
 */
#include "ui/masked_input.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

namespace zentu::ui {

MaskedInput::MaskedInput(QWidget* parent) : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

std::string MaskedInput::takeText() {
    std::string typed = text().toStdString();
    clear();
    return typed;
}

void MaskedInput::contextMenuEvent(QContextMenuEvent* event) {
    // Ignored, the request goes to the parent widget, and the line edit's own menu does not open.
    event->ignore();
}

void MaskedInput::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace zentu::ui
