// The shell's own small actions behind main-menu bars: the program's version, its folders, the
// name of the window on top, the items window's master-schedule button, the two sibling
// programs of the installation, logging in as another user, and a note on copying orders.
// Each takes what it needs, shows its messages through the user dialogs (OK only) and returns.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::shell {

class Globals;
class ProcedureRegistry;

// What these procedures need of the open windows. The application gives the registry of open
// windows; tests give a stand-in.
class MenuWindows {
public:
    virtual ~MenuWindows() = default;
    // The public name of the frontmost program window ("KytItmFm"); empty when none is open.
    virtual std::string topWindowName() const = 0;
    // Whether a member (button, box) of a window is shown; nullopt when the window is not open.
    virtual std::optional<bool> memberShown(std::string_view window,
                                            std::string_view member) const = 0;
    // Shows or hides a member; nothing when the window is not open.
    virtual void showMember(std::string_view window, std::string_view member, bool shown) = 0;
};

// Files of the installation in the subfolder appoe of the program folder pgmdir.
inline constexpr std::string_view kProgramSubfolder = "appoe";
inline constexpr std::string_view kProgramFile = "zentu";
inline constexpr std::string_view kDailyStatusProgram = "zentu-daily-status";
inline constexpr std::string_view kMasterScheduleProgram = "zentu-master-schedule";

// An executable of the installation carries its file version as the text
// "ZENTU-FILE-VERSION=" followed by the version and a NUL byte, somewhere in its bytes; the
// program embeds it when built with ZENTU_FILE_VERSION defined. The version read is the first
// such text with a non-blank version, blanks trimmed; "" when the file is missing, unreadable
// or carries none.
std::string fileVersion(const std::filesystem::path& executable);

// The path of a file of the installation: pgmdir, then appoe, then `fileName`, each folder
// matched in any letter case.
std::filesystem::path installationFile(const Globals& globals, std::string_view fileName);

// The file version of the program's own executable under pgmdir (not the folder the running
// program started from); "" when it cannot be read.
std::string pgmver(const Globals& globals);

// "Version is: " + pgmver, title "System Information".
void ShowVer(Globals& globals);
// Six lines naming tempdir, pgmdir, ctrldir, datadir, shareddir and IDataDir as held.
void ShowFile(Globals& globals);
// "Window on top is: " + the frontmost window's name, upper-cased as the program addresses it.
void TopWinId(Globals& globals, const MenuWindows& windows);
// Shows a hidden, hides a shown "Get Mstr. Sched. Order" button MSOrdBtn of the items window
// KytItmFm; nothing when the items window is not open.
void MSOrdBtn(MenuWindows& windows);
// Start the daily status program (no argument) or the master schedule program (the
// workstation id without trailing blanks) from the installation's program folder, without
// waiting and keeping no hold on it. A missing program gives its "not found" message and
// starts nothing; one that is there but cannot be started says so with the host's reason.
void RunDStat(Globals& globals);
void RunMSchd(Globals& globals);
// The note on how to copy an order from the Order View Form.
void CopyHelp(Globals& globals);

struct ShellMenuServices {
    Globals& globals;
    MenuWindows& windows;
    // Opens the login dialog modally; the dialog itself makes the user it finds current.
    // Empty while no login dialog is given: the login bar then has no procedure.
    std::function<void()> login;
};

// Registers ShowVer, ShowFile, TopWinId, MSOrdBtn, RunDStat, RunMSchd, CopyHelp and, when a
// login dialog is given, LoginUser. The services must outlive the registry's use.
void registerMenuProcedures(ProcedureRegistry& registry, const ShellMenuServices& services);

} // namespace zentu::shell
