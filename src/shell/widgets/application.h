// The real application, wired together: the main window and its window area, the Qt user
// dialogs, the program's globals over them, the main window as the shell's ApplicationHost,
// the procedure registry with the shell's own procedures, the menu bar, and the start-up
// services that reach the login, Daily Setup and first-number dialogs.
//
// main() makes the QApplication first, then one Application, calls start(), and enters the
// event loop unless start-up ended the program. Failures of window actions reach the global
// error handler through the toolkit's action wrapper (shell::actionFailed): its dialogs, the
// entry in apperror.txt, and Retry running the action again; a ProgramEnd leaves the event
// loop with its exit code.
#pragma once

#include "platform/order_data_service.h"
#include "platform/printers.h"
#include "shell/globals.h"
#include "shell/menu_procedures.h"
#include "shell/procedure_registry.h"
#include "shell/startup_services.h"
#include "shell/switch_location.h"
#include "shell/widgets/main_menu_bar.h"
#include "shell/widgets/main_window_host.h"
#include "shell/window_layout.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"
#include "ui/toolkit.h"

#include <QPointer>
#include <QSocketNotifier>

#include <filesystem>
#include <memory>
#include <optional>

namespace zentu::shell {

class Application {
public:
    // Requires: a QApplication exists. Nothing is opened yet.
    explicit Application(std::filesystem::path startIn);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the main window maximized and runs start-up. nullopt: ready for the event loop;
    // otherwise the exit code of a program that ended during start-up.
    std::optional<int> start();

    // For the subsystems built after the shell: register their procedures and window openers
    // here, and fill the upgrade and index hooks of the services, before start().
    Globals& globals() { return *m_globals; }
    ui::Toolkit& toolkit() { return m_toolkit; }
    ui::MainWindow& mainWindow() { return m_window; }
    ProcedureRegistry& procedures() { return m_procedures; }
    StartupServices& services() { return m_services; }
    // What switching mode or location uses; the order procedures fill in OrdInit.
    SwitchServices& switchServices() { return m_switch; }
    // The main menu bar, for what must save and restore it around a report preview.
    MainMenuBar& menuBar() { return m_menuBar; }

private:
    class RegistryMenuWindows : public MenuWindows {
    public:
        explicit RegistryMenuWindows(ui::WindowRegistry& windows) : m_windows(windows) {}
        std::string topWindowName() const override { return m_windows.topmostName(); }
        // The members the windows publish (the items window's MSOrdBtn).
        std::optional<bool> memberShown(std::string_view window,
                                        std::string_view member) const override {
            return m_windows.memberShown(window, member);
        }
        void showMember(std::string_view window, std::string_view member, bool shown) override {
            m_windows.showMember(window, member, shown);
        }

    private:
        ui::WindowRegistry& m_windows;
    };

    ui::Toolkit m_toolkit;
    ui::MainWindow m_window;
    ui::QtUserDialogs m_dialogs;
    std::unique_ptr<Globals> m_globals;
    MainWindowHost m_host;
    platform::CupsPrinterList m_printers;
    ProcedureRegistry m_procedures;
    RegistryMenuWindows m_menuWindows;
    WindowLayout m_layout;
    MainMenuBar m_menuBar;
    StartupServices m_services;
    SwitchServices m_switch;
    // The order data service answers from the event loop; it goes before the globals it reads.
    std::unique_ptr<platform::OrderDataService> m_orderData;
    std::unique_ptr<QSocketNotifier> m_orderDataNotifier;
};

} // namespace zentu::shell
