/*
 * Carries out the shell's requests on the main window by handing each one to the Qt window or to
 * the toolkit's registries. Only references are held, so the window and the toolkit must outlive
 * this object. The one piece of state is the menu bar restore, which is looked up at the moment
 * the default bar is asked for.
 */
#include "shell/widgets/main_window_host.h"

#include <QMdiArea>
#include <QMenuBar>

#include <csignal>
#include <fstream>
#include <string>

namespace zentu::shell {

namespace {

// Linux says in /proc/self/status whether a debugger is attached (a non-zero TracerPid).
bool debuggerAttached() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The label is ten characters long, so substr(10) leaves the number: a value of 0 gives
        // false, 4321 gives true.
        if (line.rfind("TracerPid:", 0) == 0) {
            return std::stol(line.substr(10)) != 0;
        }
    }
    return false;
}

} // namespace

MainWindowHost::MainWindowHost(ui::MainWindow& window, ui::Toolkit& toolkit)
    : m_window(window), m_toolkit(toolkit) {}

int MainWindowHost::mainWindowWidth() const {
    return m_window.width();
}

int MainWindowHost::mainWindowHeight() const {
    return m_window.height();
}

void MainWindowHost::clearMainWindow() {
    m_window.windowArea()->closeAllSubWindows();
}

void MainWindowHost::resizeMainWindow(int width, int height) {
    if (m_window.isMaximized()) {
        m_window.showNormal();
    }
    m_window.resize(width, height);
}

void MainWindowHost::releaseAllWindows() {
    for (const std::string& name : m_toolkit.windows.openNames()) {
        m_toolkit.windows.hide(name);
        m_toolkit.windows.release(name);
    }
}

void MainWindowHost::removeKeyTraps() {
    m_toolkit.keyTraps.clearAll();
}

void MainWindowHost::restoreDefaultMenuBar() {
    if (m_restoreMenuBar) {
        m_restoreMenuBar();
    } else {
        m_window.menuBar()->clear();
    }
}

void MainWindowHost::developerBreak() {
    // An unhandled SIGTRAP ends the process, so it is raised only with a debugger there to catch
    // it.
    if (debuggerAttached()) {
        std::raise(SIGTRAP);
    }
}

} // namespace zentu::shell
