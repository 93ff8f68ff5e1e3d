#include "ui/key_traps.h"

namespace zentu::ui {

void KeyTraps::set(KeyChord chord, Handler handler) {
    if (!handler) {
        m_handlers.erase(chord);
        return;
    }
    m_handlers[chord] = std::move(handler);
}

void KeyTraps::clear(KeyChord chord) {
    m_handlers.erase(chord);
}

void KeyTraps::clearAll() {
    m_handlers.clear();
}

bool KeyTraps::isTrapped(KeyChord chord) const {
    return m_handlers.contains(chord);
}

KeyTraps::Handler KeyTraps::handler(KeyChord chord) const {
    auto it = m_handlers.find(chord);
    return it == m_handlers.end() ? Handler() : it->second;
}

bool KeyTraps::press(KeyChord chord) const {
    auto it = m_handlers.find(chord);
    if (it == m_handlers.end()) {
        return false;
    }
    // A copy runs: the handler may change the traps (a dialog opened by it takes a key over).
    Handler handler = it->second;
    handler();
    return true;
}

KeyTrapOverride::KeyTrapOverride(KeyTraps& traps, KeyChord chord, KeyTraps::Handler handler)
    : m_traps(traps), m_chord(chord), m_previous(traps.handler(chord)) {
    m_traps.set(chord, std::move(handler));
}

KeyTrapOverride::~KeyTrapOverride() {
    m_traps.set(m_chord, std::move(m_previous));
}

} // namespace zentu::ui
