/*
 * Keeps at most one trap for each chord. Asking and running are separate: trapsIn weighs the
 * window with the focus, press does not, so a caller to whom the window matters asks first.
 * KeyTrapOverride copies the present trap before it replaces it, and sets the copy again at its
 * end.
 */
#include "ui/key_traps.h"

namespace zentu::ui {

void KeyTraps::set(KeyChord chord, Handler handler, std::string window) {
    if (!handler) {
        m_traps.erase(chord);
        return;
    }
    m_traps[chord] = Trap{std::move(handler), std::move(window)};
}

void KeyTraps::clear(KeyChord chord) {
    m_traps.erase(chord);
}

void KeyTraps::clearAll() {
    m_traps.clear();
}

bool KeyTraps::isTrapped(KeyChord chord) const {
    return m_traps.contains(chord);
}

bool KeyTraps::trapsIn(KeyChord chord, std::string_view focusWindow) const {
    auto it = m_traps.find(chord);
    // A trap bound to a window never matches a blank focusWindow, so it stays quiet in dialogs.
    return it != m_traps.end() && (it->second.window.empty() || it->second.window == focusWindow);
}

KeyTraps::Trap KeyTraps::trap(KeyChord chord) const {
    auto it = m_traps.find(chord);
    return it == m_traps.end() ? Trap() : it->second;
}

bool KeyTraps::press(KeyChord chord) const {
    auto it = m_traps.find(chord);
    if (it == m_traps.end()) {
        return false;
    }
    // A copy runs: the handler may change the traps (a dialog opened by it takes a key over).
    Handler handler = it->second.handler;
    handler();
    return true;
}

KeyTrapOverride::KeyTrapOverride(KeyTraps& traps, KeyChord chord, KeyTraps::Handler handler)
    : m_traps(traps), m_chord(chord), m_previous(traps.trap(chord)) {
    m_traps.set(chord, std::move(handler));
}

KeyTrapOverride::~KeyTrapOverride() {
    // If the chord was free before, the saved handler is empty and set() erases the trap.
    // Overrides of one chord must end in the reverse order of their making, since each puts back
    // what it found.
    m_traps.set(m_chord, std::move(m_previous.handler), std::move(m_previous.window));
}

} // namespace zentu::ui
