// Key traps: keys that run a handler wherever the focus is (F4 runs NextWin; the items window
// traps its function keys). A dialog that needs a trapped key for itself takes it over for
// the time it is open and gives it back when it closes (KeyTrapOverride), so F4 cycles the
// windows again once the dates dialog has closed. A trapped Ctrl or Alt chord wins over the
// menu bar's own shortcut of that chord (Alt+R in the items window's Item cell, not the Reports
// pad). Plain C++: the Qt side (ui/key_trap_filter.h)
// turns key presses into press() calls.
#pragma once

#include <functional>
#include <map>

namespace zentu::ui {

enum class TrapKey {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Escape,
    Enter,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    // Letters, trapped only with Ctrl or Alt (a letter alone is typing).
    A,
    I,
    N,
    R,
    S,
    W,
};

enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

struct KeyChord {
    TrapKey key = TrapKey::F1;
    unsigned modifiers = kNoModifier;
    auto operator<=>(const KeyChord&) const = default;
};

class KeyTraps {
public:
    using Handler = std::function<void()>;

    // Traps `chord`, replacing what it ran; an empty handler removes the trap.
    void set(KeyChord chord, Handler handler);
    void clear(KeyChord chord);
    void clearAll();
    bool isTrapped(KeyChord chord) const;
    // The handler now trapped on `chord`; empty when none.
    Handler handler(KeyChord chord) const;

    // Runs the trap of `chord`; false (and nothing runs) when the key is not trapped.
    // Whatever the handler throws reaches the caller.
    bool press(KeyChord chord) const;

private:
    std::map<KeyChord, Handler> m_handlers;
};

// Takes a key over for a scope: traps `chord` with `handler` and, when it goes, puts back what
// the key ran before (nothing, if it ran nothing).
class KeyTrapOverride {
public:
    KeyTrapOverride(KeyTraps& traps, KeyChord chord, KeyTraps::Handler handler);
    ~KeyTrapOverride();
    KeyTrapOverride(const KeyTrapOverride&) = delete;
    KeyTrapOverride& operator=(const KeyTrapOverride&) = delete;

private:
    KeyTraps& m_traps;
    KeyChord m_chord;
    KeyTraps::Handler m_previous;
};

} // namespace zentu::ui
