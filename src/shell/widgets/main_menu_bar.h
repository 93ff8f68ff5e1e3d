// The main window's Qt menu bar, built from the main menu model and the procedure registry.
//
// What the user sees is the model less every bar whose procedure is not registered, less every
// pop-up (and the pad or bar that opens it) left with nothing to choose, so that every bar
// that shows works. The toolkit's Edit pad stays last and acts on the focused text widget.
//
// Trap: a procedure run from a bar may rebuild the bar (switching mode or location rebuilds
// Production and Misc. while the Misc. bar that chose it is still emitting its signal). The Qt
// menus and actions of one build therefore belong to one holder object that a rebuild detaches
// from the bar and deletes later, from the event loop, never while one of its actions runs.
#pragma once

#include "shell/main_menu.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QMenu;
class QMenuBar;

namespace zentu::ui {
class ActionWrapper;
}

namespace zentu::shell {

class ProcedureRegistry;

class MainMenuBar : public QObject {
    Q_OBJECT

public:
    // A chosen bar runs its procedure through `actions`, the window action wrapper, so that
    // its failures reach the error handler and nothing is thrown out of a Qt slot. The bar,
    // the registry and the wrapper must outlive this object.
    MainMenuBar(QMenuBar& bar, const ProcedureRegistry& registry, ui::ActionWrapper& actions,
                QObject* parent = nullptr);
    ~MainMenuBar() override;

    // Replaces what the bar shows with `menu` (kept here as the bar's model).
    void show(const MainMenu& menu);
    const MainMenu& menu() const { return m_menu; }

    // Switching mode or location: Production and Misc. built again for `in`, then shown.
    void rebuildModePads(const MainMenuInputs& in);

    // The whole bar off (no pad can be chosen, Alt keys included) and on again, as a window
    // that must not be left by the menu asks while it runs.
    void switchOff();
    void switchOn();
    bool isSwitchedOn() const;

    // The bar as it stands, to put back after something (a report preview) that may change
    // or switch it.
    struct Saved {
        MainMenu menu;
        bool switchedOn = true;
    };
    Saved save() const;
    void restore(const Saved& saved);

private:
    // nullptr when nothing of the pop-up would show.
    QMenu* buildPopup(const MenuPopup& popup, QWidget* holder);
    void addEditPad(QWidget* holder);
    void runProcedure(const std::string& name);

    QMenuBar& m_bar;
    const ProcedureRegistry& m_registry;
    ui::ActionWrapper& m_actions;
    MainMenu m_menu;
    QPointer<QWidget> m_holder; // owns the menus and actions of the current build
};

} // namespace zentu::shell
