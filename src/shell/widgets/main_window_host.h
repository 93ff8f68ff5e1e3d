// The program's main window as the shell's procedures see it (ApplicationHost): its size, and
// what shutdown does to it: release every window, remove the key traps, put the menu bar back
// and clear the window area.
#pragma once

#include <QObject>

#include "shell/globals.h"
#include "ui/main_window.h"

#include <functional>

namespace zentu::shell {

class MainWindowHost : public ApplicationHost {
public:
    MainWindowHost(ui::MainWindow& window, ui::Toolkit& toolkit);

    // What "the default menu bar" is: the application gives the main menu's own restore;
    // without one the bar is emptied.
    void setRestoreMenuBar(std::function<void()> restore) { m_restoreMenuBar = std::move(restore); }

    int mainWindowWidth() const override;
    int mainWindowHeight() const override;
    void clearMainWindow() override;
    void resizeMainWindow(int width, int height) override;
    void releaseAllWindows() override;
    void removeKeyTraps() override;
    void restoreDefaultMenuBar() override;
    void developerBreak() override;

private:
    ui::MainWindow& m_window;
    ui::Toolkit& m_toolkit;
    std::function<void()> m_restoreMenuBar;
};

} // namespace zentu::shell
