// The program's entry point: makes an installation when asked, builds the application object,
// the main window with its menu, and runs the event loop.
//
//   zentu --new-installation DIR   makes an empty installation in DIR and ends
//   zentu --demo DIR               makes the demonstration installation in DIR when it has
//                                  none, then starts in it
//   zentu [START-IN]               starts in START-IN (default: the current folder)
#include "data/installation.h"
#include "engine/errors.h"
#include "shell/error_handler.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/menu_procedures.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/main_menu_bar.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"
#include "ui/toolkit.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using namespace zentu;

// The windows the shell's menu procedures ask about, over the window registry.
class RegistryMenuWindows : public shell::MenuWindows {
public:
    explicit RegistryMenuWindows(ui::WindowRegistry& windows) : m_windows(windows) {}
    std::string topWindowName() const override { return m_windows.topmostName(); }
    // The program windows do not publish their members yet.
    std::optional<bool> memberShown(std::string_view, std::string_view) const override {
        return std::nullopt;
    }
    void showMember(std::string_view, std::string_view, bool) override {}

private:
    ui::WindowRegistry& m_windows;
};

// The folder record lives in the start-in folder: its presence says an installation is there.
bool holdsInstallation(const std::filesystem::path& folder) {
    return std::filesystem::exists(data::InstallationLayout::under(folder).startIn / "zentu.db");
}

int usage() {
    std::cerr << "usage: zentu [--new-installation DIR | --demo DIR | START-IN]\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    std::filesystem::path startIn = std::filesystem::current_path();
    if (argc == 3 && std::string(argv[1]) == "--new-installation") {
        try {
            auto layout = data::makeInstallation(argv[2], data::InstallationKind::New);
            std::cout << "New installation made in " << layout.startIn.string() << "\n";
            return 0;
        } catch (const std::exception& failure) {
            std::cerr << failure.what() << "\n";
            return 1;
        }
    }
    if (argc == 3 && std::string(argv[1]) == "--demo") {
        startIn = argv[2];
        if (!holdsInstallation(startIn)) {
            try {
                data::makeInstallation(startIn, data::InstallationKind::Demo);
            } catch (const std::exception& failure) {
                std::cerr << failure.what() << "\n";
                return 1;
            }
        }
    } else if (argc == 2 && std::string(argv[1]).rfind("--", 0) != 0) {
        startIn = argv[1];
    } else if (argc != 1) {
        return usage();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Zentu");

    ui::Toolkit toolkit;
    ui::MainWindow window(toolkit);
    ui::QtUserDialogs dialogs(&window);
    shell::Globals g(dialogs, platform::Environment(), startIn);
    g.KytOEGV();

    // Whatever a window action throws reaches here: the end of the program leaves the event
    // loop, everything else is reported and the program goes on.
    toolkit.actions.setFailureHandler([&app](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const shell::ProgramEnd& end) {
            app.exit(end.exitCode);
        } catch (...) {
            std::cerr << ui::describeFailure(std::current_exception()) << "\n";
        }
    });

    shell::ProcedureRegistry procedures;
    RegistryMenuWindows menuWindows(toolkit.windows);
    shell::registerMenuProcedures(procedures, {g, menuWindows, {}});
    shell::MainMenuBar menuBar(*window.menuBar(), procedures, toolkit.actions);
    menuBar.show(shell::KytOEM1(shell::menuInputs(g)));

    window.setWindowTitle(ui::mainWindowCaption(g.gvAppName, {}));
    window.showMaximized();
    return app.exec();
}
