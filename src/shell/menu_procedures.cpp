/*
 * Carries out small menu actions that show a message box, toggle a button in an open window or
 * start another program of the installation. Actions are free functions working on the shared
 * Globals or on the MenuWindows interface, and registerMenuProcedures binds them to the names by
 * which menu bars refer to them. Both the version display and the program starts go through
 * installationFile, which builds a path without testing that the file exists. That test falls to
 * its users: runSibling checks before starting, and fileVersion returns an empty string when the
 * file cannot be opened.
 */
#include "shell/menu_procedures.h"

#include "platform/dialogs.h"
#include "platform/process.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zentu::shell {

#ifdef ZENTU_FILE_VERSION
// The program's own file version, found by fileVersion() in the executable's bytes.
[[gnu::used]] static const char kEmbeddedFileVersion[] = "ZENTU-FILE-VERSION=" ZENTU_FILE_VERSION;
#endif

namespace {

std::string trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    // Text made only of blanks must leave here, since substr with npos as its start would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// Strips spaces only, at the end only: "WS1  " has its last non-blank at index 2, so 3 characters
// are kept. For empty or all-blank text npos + 1 wraps to 0 and the result is empty.
std::string withoutTrailingBlanks(const std::string& text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string upperCased(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Holds a view and bare pointers, not copies, so the texts must outlive the call; the callers pass
// constants and literals.
struct SiblingProgram {
    std::string_view file;
    const char* missingMessage;
    const char* startFailedMessage;
};

void runSibling(Globals& globals, const SiblingProgram& sibling,
                const std::vector<std::string>& arguments) {
    std::filesystem::path program = installationFile(globals, sibling.file);
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing, as does a directory.
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error)) {
        globals.dialogs().ok("", {sibling.missingMessage});
        return;
    }
    // No hold is kept on the process: choosing the bar again starts another copy, and this
    // program ending does not end it.
    platform::StartResult started = platform::startProgram(program, arguments);
    if (!started.started) {
        globals.dialogs().ok("", {sibling.startFailedMessage, started.failure});
    }
}

} // namespace

std::string fileVersion(const std::filesystem::path& executable) {
    std::ifstream in(executable, std::ios::binary);
    if (!in) {
        return {};
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Spelled in two pieces so that this search text is not itself a version entry.
    const std::string marker = std::string("ZENTU-FILE-") + "VERSION=";
    // A marker with a blank version is passed over and the search resumes one byte further. With
    // the 19-byte marker at 100 and " 2.1 " after it, start is 119, the NUL is at 124 and "2.1" is
    // returned.
    for (std::size_t at = bytes.find(marker); at != std::string::npos;
         at = bytes.find(marker, at + 1)) {
        std::size_t start = at + marker.size();
        std::size_t end = bytes.find('\0', start);
        // Without a NUL after this marker there is none after a later one either, so searching on
        // is pointless.
        if (end == std::string::npos) {
            break;
        }
        std::string version = trimmed(std::string_view(bytes).substr(start, end - start));
        if (!version.empty()) {
            return version;
        }
    }
    return {};
}

std::filesystem::path installationFile(const Globals& globals, std::string_view fileName) {
    auto folder =
        platform::HostPath::join(globals.paths().resolve(globals.pgmdir), kProgramSubfolder);
    return platform::HostPath::join(folder, fileName);
}

// Nothing is cached: each call reads the whole executable again.
std::string pgmver(const Globals& globals) {
    return fileVersion(installationFile(globals, kProgramFile));
}

void ShowVer(Globals& globals) {
    // When no version can be read, the line ends after the colon.
    globals.dialogs().ok("System Information", {"Version is: " + pgmver(globals)});
}

void ShowFile(Globals& globals) {
    globals.dialogs().ok("File Information",
                         {
                             "Your temporary files are in " + globals.tempdir,
                             "Your programs files are in " + globals.pgmdir,
                             "Your start-in files are in " + globals.ctrldir,
                             "Your data files are in " + globals.datadir,
                             "Your shared files are in " + globals.shareddir,
                             "Your central inventory files are in " + globals.IDataDir,
                         });
}

void TopWinId(Globals& globals, const MenuWindows& windows) {
    globals.dialogs().ok("", {"Window on top is: " + upperCased(windows.topWindowName())});
}

void MSOrdBtn(MenuWindows& windows) {
    // The condition tests whether the optional holds a value, not the value itself, so a hidden
    // button (false) still gets in and is shown.
    if (std::optional<bool> shown = windows.memberShown("KytItmFm", "MSOrdBtn")) {
        windows.showMember("KytItmFm", "MSOrdBtn", !*shown);
    }
}

void RunDStat(Globals& globals) {
    runSibling(globals,
               {kDailyStatusProgram, "Daily Status Program not found.",
                "Daily Status Program could not be started."},
               {});
}

// The id is always passed as one argument, even when trimming leaves it empty.
void RunMSchd(Globals& globals) {
    runSibling(globals,
               {kMasterScheduleProgram, "Master Schedule Program not found.",
                "Master Schedule Program could not be started."},
               {withoutTrailingBlanks(globals.gvWsId)});
}

void CopyHelp(Globals& globals) {
    globals.dialogs().ok("Note", {
                                     "Select View Orders from the top menu to display the Order "
                                     "View Form",
                                     "for the order you want to copy.  Then use the Copy button",
                                     "at the top of this form to start making the copy.",
                                 });
}

void registerMenuProcedures(ProcedureRegistry& registry, const ShellMenuServices& services) {
    // The lambdas refer to the Globals and MenuWindows objects themselves, so those must outlive
    // every registered call, while the services struct may go sooner.
    Globals& globals = services.globals;
    MenuWindows& windows = services.windows;
    registry.add("ShowVer", [&globals] { ShowVer(globals); });
    registry.add("ShowFile", [&globals] { ShowFile(globals); });
    registry.add("TopWinId", [&globals, &windows] { TopWinId(globals, windows); });
    registry.add("MSOrdBtn", [&windows] { MSOrdBtn(windows); });
    registry.add("RunDStat", [&globals] { RunDStat(globals); });
    registry.add("RunMSchd", [&globals] { RunMSchd(globals); });
    registry.add("CopyHelp", [&globals] { CopyHelp(globals); });
    // An empty std::function throws when called, so the name is registered only when there is
    // something to run.
    if (services.login) {
        registry.add("LoginUser", services.login);
    }
}

} // namespace zentu::shell
