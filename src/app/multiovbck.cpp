// multiovbck: the developer's check of the other locations' availability files, started by
// itself in a location's start-in folder, outside the menu and without arguments. It opens
// SiteInfo in the folder's data and, read-only, each other location's Avail and AvailDtl
// (AvailB, AvailDtlB, AvailC, ...), lists them with their record counts and, once Enter closes
// the list, closes them.
#include "availability/multi_ovbck.h"
#include "shell/globals.h"
#include "ui/qt_dialogs.h"

#include <QApplication>

#include <filesystem>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("multiovbck");
    zentu::ui::QtUserDialogs dialogs;
    zentu::shell::Globals g(dialogs, zentu::platform::Environment(),
                            std::filesystem::current_path());
    g.datadir = "data\\";
    g.gvUseStoreCd = true;
    g.gvExclusive = true;
    const zentu::availability::MultiOvbckCheck check = zentu::availability::openMultiOvbck(g);
    if (!check.complete) {
        zentu::availability::closeMultiOvbck(g);
        return 1;
    }
    std::vector<std::string> lines = check.opened;
    lines.push_back("Enter closes them.");
    dialogs.ok("Other locations' availability files", lines);
    zentu::availability::closeMultiOvbck(g);
    return 0;
}
