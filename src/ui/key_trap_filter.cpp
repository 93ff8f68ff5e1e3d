#include "ui/key_trap_filter.h"

#include <QKeyEvent>

namespace zentu::ui {

std::optional<KeyChord> chordOf(const QKeyEvent& event) {
    std::optional<TrapKey> key;
    int code = event.key();
    if (code >= Qt::Key_F1 && code <= Qt::Key_F12) {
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
    if (!key) {
        return std::nullopt;
    }
    unsigned modifiers = kNoModifier;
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
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    std::optional<KeyChord> chord = chordOf(*static_cast<QKeyEvent*>(event));
    if (!chord || !m_toolkit.keyTraps.isTrapped(*chord)) {
        return false;
    }
    m_toolkit.actions.run([&] { m_toolkit.keyTraps.press(*chord); });
    return true;
}

} // namespace zentu::ui
