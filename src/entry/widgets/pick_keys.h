// The keys that open a pick list in the order windows' code and unit boxes: any key from the
// blank to a small z, pressed without Shift, Ctrl or Alt.
#pragma once

#include <QKeyEvent>

namespace zentu::entry {

inline bool opensPickList(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held != Qt::NoModifier || key.text().size() != 1) {
        return false;
    }
    const ushort code = key.text().at(0).unicode();
    return code >= 32 && code <= 122;
}

} // namespace zentu::entry
