// The program's entry point: makes an installation when asked, builds the application object,
// the main window with its menu, and runs the event loop.
//
//   zentu --new-installation DIR   makes an empty installation in DIR and ends
//   zentu --demo DIR               makes the demonstration installation in DIR when it has
//                                  none, then starts in it
//   zentu [START-IN]               starts in START-IN (default: the current folder)
#include "app/composition.h"
#include "data/installation.h"

#include <QApplication>
#include <QMessageBox>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace zentu;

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
        try {
            app::makeDemoWhenMissing(startIn);
        } catch (const std::exception& failure) {
            std::cerr << failure.what() << "\n";
            return 1;
        }
    } else if (argc == 2 && std::string(argv[1]).rfind("--", 0) != 0) {
        startIn = argv[1];
    } else if (argc != 1) {
        return usage();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Zentu");

    try {
        app::Program program(startIn);
        if (const std::optional<int> ended = program.start()) {
            return *ended; // start-up ended the program
        }
        return app.exec();
    } catch (const std::exception& failure) {
        // What neither start-up nor a window action could report (the application object
        // failing to be made): said in a box of the toolkit, since the program's own are gone.
        const std::string text = "Zentu cannot go on: " + std::string(failure.what());
        std::cerr << text << "\n";
        QMessageBox::critical(nullptr, "Zentu", QString::fromStdString(text));
        return 1;
    }
}
