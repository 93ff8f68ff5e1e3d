/*
 * Turns the folder record in the selected work area into the folder texts held in Globals, and
 * answers folder questions from those texts. setdirs runs first: it sets defaults, overwrites them
 * from the record and closes the work area. applyInventoryFolderRule then derives IDataDir from
 * the shareddir and datadir it left; setdirs itself does not touch IDataDir, so the rule has to
 * follow it. folderOf, companyFolder and historyFolder only read the results, so they reflect
 * whatever the last run stored.
 */
#include "shell/folders.h"

#include "data/control.h"
#include "engine/errors.h"
#include "engine/text.h"
#include "platform/host_path.h"

#include <cassert>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace zentu::shell {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
namespace DirList = data::DirList;

std::string trimRight(std::string text) {
    // For an all-blank text the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string trimBoth(std::string text) {
    text = trimRight(std::move(text));
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// The drive letter of a drive field; blank when none is given.
std::string driveOf(const engine::OpenTable& dirList, std::string_view field) {
    const std::string drive = trimBoth(dirList.text(field));
    return drive.empty() ? drive : drive.substr(0, 1);
}

bool folderExists(const Globals& g, const std::string& folder) {
    std::error_code error;
    // With the error_code overload a failed query answers false instead of throwing, so a folder
    // that cannot be examined counts as missing. An exception from resolve still reaches the
    // caller.
    return std::filesystem::is_directory(g.paths().resolve(folder), error);
}

// A shared folder named with its drive, or the data folder in its place when it is missing.
// `label` names it in the notes: "Shared" or "Local Shared".
std::string existingOrData(Globals& g, const std::string& folder, const std::string& dataFolder,
                           const std::string& label) {
    if (folderExists(g, folder)) {
        return folder;
    }
    std::string upperLabel;
    for (char c : label) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values other than EOF.
        upperLabel += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    g.dialogs().note(label + " folder " + folder + " not found.", 500ms);
    g.dialogs().note("Temporarily setting " + upperLabel + " folder to DATA folder.", 500ms);
    return dataFolder;
}

} // namespace

void setdirs(Globals& g) {
    engine::OpenTable* dirList = g.workAreas().selected();
    assert(dirList && "setdirs needs DirList open and selected");
    if (!dirList) {
        throw engine::GeneralFailure("The folder record is not open", std::string(DirList::kTable));
    }

    // 1. The defaults.
    g.pgmdir = "\\zentu\\apppgms\\";
    g.ctrldir.clear();
    g.datadir = "data\\";
    g.tempdir = "data\\temp\\";

    // 2. The control drive becomes the current drive.
    const std::string ctrldrv = driveOf(*dirList, DirList::ctrldrv);
    // A blank drive field leaves the current drive as it was.
    if (!ctrldrv.empty()) {
        g.paths().setCurrentDrive(ctrldrv.front());
    }

    // 3. to 5. Program, control and data folders.
    const auto withDrive = [&](std::string_view driveField, std::string_view folderField,
                               std::string& global) {
        const std::string folder = trimRight(dirList->text(folderField));
        // A blank folder field keeps the default even when its drive field is filled. Otherwise
        // drive "F" and folder "\acct\" give "F:\acct\".
        if (trimBoth(folder).empty()) {
            return;
        }
        const std::string drive = driveOf(*dirList, driveField);
        global = drive.empty() ? folder : drive + ":" + folder;
    };
    withDrive(DirList::pgmdrv, DirList::pgmdir, g.pgmdir);
    // No drive is put in front of the control folder, since step 2 has already made its drive the
    // current one.
    if (const std::string folder = trimRight(dirList->text(DirList::ctrldir));
        !trimBoth(folder).empty()) {
        g.ctrldir = folder;
    }
    withDrive(DirList::datadrv, DirList::datadir, g.datadir);
    // Copied only after the record's data folder is applied, so both shared folders fall back to
    // that folder and not to the default "data\".
    const std::string dataFolder = g.datadir;

    // 6. The shared folder; tested only when its drive is given.
    g.shareddir = dataFolder;
    if (const std::string folder = trimRight(dirList->text(DirList::shareddir));
        !trimBoth(folder).empty()) {
        const std::string drive = driveOf(*dirList, DirList::shareddrv);
        g.shareddir = drive.empty()
                          ? folder
                          : existingOrData(g, drive + ":" + trimBoth(folder), dataFolder, "Shared");
    }

    // 7. The local shared folder; older folder records lack its fields.
    std::string localShared = dataFolder;
    // Both fields are checked before either is read; if one is lacking, the local shared folder
    // stays the data folder.
    if (dirList->fieldIndex(DirList::lshareddrv) && dirList->fieldIndex(DirList::lshareddir)) {
        if (const std::string folder = trimBoth(dirList->text(DirList::lshareddir));
            !folder.empty()) {
            const std::string drive = driveOf(*dirList, DirList::lshareddrv);
            localShared = drive.empty()
                              ? folder
                              : existingOrData(g, drive + ":" + folder, dataFolder, "Local Shared");
        }
    }

    // 8. The temp folder.
    withDrive(DirList::tempdrv, DirList::tempdir, g.tempdir);

    // 9. The folder record is closed; callers that need it open it again.
    g.workAreas().closeArea(g.workAreas().selectedArea());
    // Trimmed here because the fallback copy of the data folder may still carry leading blanks.
    g.LSharedDir = trimBoth(localShared);
}

void applyInventoryFolderRule(Globals& g, bool shareInventory, bool multiSite) {
    // The conflict is tested before anything is assigned, so IDataDir is unchanged when ProgramEnd
    // is thrown.
    if (shareInventory && multiSite) {
        g.dialogs().ok(
            "Must stop program.",
            {"Conflict between Share Inventory and Multi-Site operations. Cannot be both!"});
        throw ProgramEnd{1};
    }
    if (shareInventory) {
        std::string folder = trimBoth(g.shareddir);
        // Either kind of slash counts as an ending: "F:\shared" becomes "F:\shared\", while
        // "F:/shared/" stays as it is.
        if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) {
            folder += '\\';
        }
        g.IDataDir = folder;
    } else {
        g.IDataDir = g.datadir;
    }
}

std::string folderOf(const Globals& g, data::Folder folder) {
    switch (folder) {
    case data::Folder::StartIn:
        return {};
    case data::Folder::Program:
        return g.pgmdir;
    case data::Folder::Control:
        return g.ctrldir;
    case data::Folder::Data:
        return g.datadir;
    case data::Folder::Inventory:
        return g.IDataDir.empty() ? g.datadir : g.IDataDir;
    case data::Folder::Shared:
        return g.shareddir;
    case data::Folder::LocalShared:
        return g.LSharedDir;
    case data::Folder::Temp:
        return g.tempdir;
    }
    // Reached only by a value that matches none of the cases above.
    return g.datadir;
}

fs::path companyFolder(const Globals& g) {
    // The text up to the first folder named Quillar.
    const std::string& text = g.datadir;
    // Walks the text piece by piece between separators. For "F:\quillar\data\" the piece "F:"
    // fails, then the piece starting at 3 matches and "F:\" is resolved. A match at 0 has no text
    // before it, so the start-in folder is returned.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (engine::sameInAnyCase(text.substr(start, end - start), "QUILLAR")) {
            return start == 0 ? g.paths().startIn() : g.paths().resolve(text.substr(0, start));
        }
        start = end + 1;
    }
    const fs::path data = g.paths().resolve(g.datadir).lexically_normal();
    // A path ending in a separator has no filename, so its first parent_path only drops that
    // separator. Both "/srv/data" and "/srv/data/" therefore give "/srv".
    return (data.has_filename() ? data : data.parent_path()).parent_path();
}

fs::path historyFolder(const Globals& g) {
    return platform::HostPath::join(companyFolder(g), "History");
}

} // namespace zentu::shell
