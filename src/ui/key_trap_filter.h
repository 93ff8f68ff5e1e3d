// Turns key presses anywhere in the application into the toolkit's key traps: a trapped key
// runs its handler (through the action wrapper) and goes no further; every other key reaches
// its widget as usual.
#pragma once

#include "ui/toolkit.h"

#include <QObject>

#include <optional>

class QKeyEvent;

namespace zentu::ui {

class KeyTrapFilter : public QObject {
    Q_OBJECT
public:
    KeyTrapFilter(Toolkit& toolkit, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Toolkit& m_toolkit;
};

// The chord of a key event; nullopt for keys that cannot be trapped.
std::optional<KeyChord> chordOf(const QKeyEvent& event);

} // namespace zentu::ui
