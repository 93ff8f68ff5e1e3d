// Key traps: keys that run a handler wherever the focus is (F4 runs NextWin), or only while the
// focus is in one program window (the items window's function keys, which must not act in the
// customer search or any other window over or beside it). A dialog that needs a trapped key for
// itself takes it over for the time it is open and gives it back when it closes (KeyTrapOverride),
// so F4 cycles the windows again once the dates dialog has closed. A trapped Ctrl or Alt chord wins
// over the menu bar's own shortcut of that chord (Alt+R in the items window's Item cell, not the
// Reports pad). Plain C++: the Qt side (ui/key_trap_filter.h) turns key presses into press() calls.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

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

    // A handler, and the public name of the window that must hold the focus for it to run
    // (blank: wherever the focus is).
    struct Trap {
        Handler handler;
        std::string window;
    };

    // Traps `chord`, replacing what it ran; an empty handler removes the trap. With `window`
    // the trap holds only while the focus is in that program window.
    void set(KeyChord chord, Handler handler, std::string window = {});
    void clear(KeyChord chord);
    void clearAll();
    // Whether `chord` is trapped at all, in whichever window.
    bool isTrapped(KeyChord chord) const;
    // Whether `chord` runs its trap while the focus is in the program window named
    // `focusWindow` (blank: in no program window, as in a dialog).
    bool trapsIn(KeyChord chord, std::string_view focusWindow) const;
    // The trap now set on `chord`; an empty handler when none.
    Trap trap(KeyChord chord) const;

    // Runs the trap of `chord`; false (and nothing runs) when the key is not trapped.
    // Whatever the handler throws reaches the caller.
    bool press(KeyChord chord) const;

private:
    std::map<KeyChord, Trap> m_traps;
};

// Takes a key over for a scope: traps `chord` with `handler` wherever the focus is and, when it
// goes, puts back what the key ran before (nothing, if it ran nothing).
class KeyTrapOverride {
public:
    KeyTrapOverride(KeyTraps& traps, KeyChord chord, KeyTraps::Handler handler);
    ~KeyTrapOverride();
    KeyTrapOverride(const KeyTrapOverride&) = delete;
    KeyTrapOverride& operator=(const KeyTrapOverride&) = delete;

private:
    KeyTraps& m_traps;
    KeyChord m_chord;
    KeyTraps::Trap m_previous;
};

} // namespace zentu::ui
