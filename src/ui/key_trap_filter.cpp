/*
 * Sees key events before the widgets do. chordOf reduces a Qt key event to a chord,
 * programWindowOf names the program window around the receiving widget, and the toolkit's key
 * traps say whether that chord is trapped there. A key can arrive first as a shortcut override and
 * then as a key press: both pass the same test, but only the press runs the handler. The filter
 * keeps nothing between the two.
 */
#include "ui/key_trap_filter.h"

#include "ui/form_window.h"

#include <QKeyEvent>

namespace zentu::ui {

namespace {

// The public name of the program window that holds `focused`; blank in a dialog.
std::string programWindowOf(QWidget* focused) {
    for (QWidget* widget = focused; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* form = qobject_cast<FormWindow*>(widget)) {
            return form->publicName();
        }
        // A dialog may have a form as its parent widget. Without this stop the walk would climb
        // out of the dialog into that form, and the form's own traps would act in the dialog.
        if (widget->isWindow()) {
            break;
        }
    }
    return {};
}

} // namespace

std::optional<KeyChord> chordOf(const QKeyEvent& event) {
    std::optional<TrapKey> key;
    int code = event.key();
    if (code >= Qt::Key_F1 && code <= Qt::Key_F12) {
        // Mapped by offset: F4 is Key_F1 + 3 and becomes TrapKey::F1 + 3. F1 to F12 must therefore
        // stay consecutive and in order in TrapKey.
        key = static_cast<TrapKey>(static_cast<int>(TrapKey::F1) + (code - Qt::Key_F1));
    } else {
        switch (code) {
        case Qt::Key_Escape:
            key = TrapKey::Escape;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = TrapKey::Enter;
            break;
        case Qt::Key_Insert:
            key = TrapKey::Insert;
            break;
        case Qt::Key_Delete:
            key = TrapKey::Delete;
            break;
        case Qt::Key_Home:
            key = TrapKey::Home;
            break;
        case Qt::Key_End:
            key = TrapKey::End;
            break;
        case Qt::Key_PageUp:
            key = TrapKey::PageUp;
            break;
        case Qt::Key_PageDown:
            key = TrapKey::PageDown;
            break;
        default:
            break;
        }
    }
    // Shift alone does not count here: Shift+A stays typing and yields no chord, while
    // Ctrl+Shift+A yields A with modifiers 1 + 2 = 3.
    const bool withCtrlOrAlt = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!key && withCtrlOrAlt) {
        switch (code) {
        case Qt::Key_A:
            key = TrapKey::A;
            break;
        case Qt::Key_I:
            key = TrapKey::I;
            break;
        case Qt::Key_N:
            key = TrapKey::N;
            break;
        case Qt::Key_R:
            key = TrapKey::R;
            break;
        case Qt::Key_S:
            key = TrapKey::S;
            break;
        case Qt::Key_W:
            key = TrapKey::W;
            break;
        default:
            break;
        }
    }
    if (!key) {
        return std::nullopt;
    }
    unsigned modifiers = kNoModifier;
    // Chords match only when their modifiers are equal, so the keypad and Meta flags are left out;
    // with the keypad flag kept, the keypad's Enter would miss a trap set on plain Enter.
    Qt::KeyboardModifiers held = event.modifiers();
    if (held & Qt::ShiftModifier) {
        modifiers |= kShift;
    }
    if (held & Qt::ControlModifier) {
        modifiers |= kCtrl;
    }
    if (held & Qt::AltModifier) {
        modifiers |= kAlt;
    }
    return KeyChord{*key, modifiers};
}

KeyTrapFilter::KeyTrapFilter(Toolkit& toolkit, QObject* parent)
    : QObject(parent), m_toolkit(toolkit) {}

bool KeyTrapFilter::eventFilter(QObject* watched, QEvent* event) {
    const bool override = event->type() == QEvent::ShortcutOverride;
    // Qt also sends keys to its window objects, which are no widgets. Passing those by keeps one
    // press from running the trap twice and makes the cast to QWidget below valid.
    if ((event->type() != QEvent::KeyPress && !override) || !watched->isWidgetType()) {
        return false;
    }
    std::optional<KeyChord> chord = chordOf(*static_cast<QKeyEvent*>(event));
    if (!chord ||
        !m_toolkit.keyTraps.trapsIn(*chord, programWindowOf(static_cast<QWidget*>(watched)))) {
        return false;
    }
    // A trapped chord claims the key from the shortcuts (the menu bar's Alt letters), so that it
    // arrives as the key press trapped below.
    if (override) {
        event->accept();
        return true;
    }
    // The key is consumed whatever the action wrapper returns, so the widget does not act on a key
    // whose handler failed.
    m_toolkit.actions.run([&] { m_toolkit.keyTraps.press(*chord); });
    return true;
}

} // namespace zentu::ui
