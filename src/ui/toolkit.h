// The forms toolkit's run-wide parts: the window registry, the key traps and the action
// wrapper. The application creates one and hands it to every window and to the procedures that
// drive windows; each test creates its own. Plain C++.
#pragma once

#include "ui/action_wrapper.h"
#include "ui/key_traps.h"
#include "ui/window_registry.h"

namespace zentu::ui {

struct Toolkit {
    WindowRegistry windows;
    KeyTraps keyTraps;
    ActionWrapper actions;
};

} // namespace zentu::ui
