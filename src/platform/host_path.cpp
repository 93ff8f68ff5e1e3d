/*
 * Builds host paths from drive and folder texts. The constructor parses the drive map once;
 * resolve() then picks a base folder from the drive or the folder's first character and walks the
 * components down from it, matching each against the disk. join() adds a single file name by the
 * same matching. Nothing is created here, so a returned path need not exist.
 */
#include "platform/host_path.h"

#include "platform/environment.h"

#include "engine/text.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

namespace zentu::platform {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string_view> components(std::string_view folder) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs one step past the end so that the last component is taken without a closing
    // separator. Empty components are dropped: "\data\\temp\" gives "data" and "temp".
    for (std::size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || isSeparator(folder[i])) {
            if (i > start) {
                parts.push_back(folder.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return parts;
}

// The entry of `folder` whose name matches `name` in any letter case: the exact name when it
// exists, else the first match in directory order, else `name` as given.
fs::path matchEntry(const fs::path& folder, std::string_view name) {
    // The error-code overloads keep a missing or unreadable folder from throwing; the name is then
    // used as given, which lets paths that are yet to be created pass.
    std::error_code error;
    const fs::path exact = folder / fs::path(std::string(name));
    if (fs::exists(exact, error)) {
        return exact;
    }
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (engine::sameInAnyCase(it->path().filename().string(), name)) {
            return it->path();
        }
    }
    return exact;
}

} // namespace

// A relative start-in folder is bound to the process's current directory at this moment; changing
// that directory later does not move it.
HostPath::HostPath(fs::path startIn, std::string_view driveMap)
    : m_startIn(fs::absolute(std::move(startIn)).lexically_normal()) {
    std::size_t start = 0;
    while (start <= driveMap.size()) {
        auto end = driveMap.find(';', start);
        if (end == std::string_view::npos) {
            end = driveMap.size();
        }
        const std::string_view entry = engine::trim(driveMap.substr(start, end - start));
        // The first "=" splits the entry, so a root may itself contain one. When a letter occurs
        // twice, the later entry replaces the earlier.
        const auto equals = entry.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view drive = engine::trim(entry.substr(0, equals));
            const std::string_view root = engine::trim(entry.substr(equals + 1));
            if (drive.size() == 1 && std::isalpha(static_cast<unsigned char>(drive[0])) &&
                !root.empty()) {
                m_drives[engine::upper(drive[0])] = fs::path(std::string(root)).lexically_normal();
            }
        }
        start = end + 1;
    }
}

HostPath HostPath::fromEnvironment(const Environment& environment, fs::path startIn) {
    return HostPath(std::move(startIn), environment.value("ZENTU_DRIVE_MAP"));
}

void HostPath::setCurrentDrive(char drive) {
    // Blank and NUL are both stored as a blank, the one value resolve() tests for "no current
    // drive".
    m_currentDrive = drive == ' ' || drive == '\0' ? ' ' : engine::upper(drive);
}

fs::path HostPath::driveRoot(char drive) const {
    if (auto it = m_drives.find(engine::upper(drive)); it != m_drives.end()) {
        return it->second;
    }
    return m_startIn;
}

fs::path HostPath::resolve(std::string_view drive, std::string_view folder) const {
    drive = engine::trim(drive);
    if (drive.size() > 1 && drive.back() == ':') {
        drive.remove_suffix(1);
    }
    // A longer drive text is refused rather than cut to its first letter, which could point at a
    // different root.
    if (drive.size() > 1) {
        throw PathRefused("A drive is one letter: \"" + std::string(drive) + "\"");
    }
    folder = engine::trim(folder);

    fs::path base;
    // With a drive named, a leading separator makes no difference, since components() drops it:
    // with "C=/srv/zentu", both "\data\" and "data\" on drive C start from /srv/zentu. The "/"
    // test stands before the current-drive test, so a host path is not moved below the current
    // drive.
    if (!drive.empty()) {
        base = driveRoot(drive[0]);
    } else if (!folder.empty() && folder.front() == '/') {
        base = "/";
    } else if (!folder.empty() && folder.front() == '\\' && m_currentDrive != ' ') {
        base = driveRoot(m_currentDrive);
    } else {
        // A relative folder, or a folder from the root of no drive in particular: both stand
        // in the start-in folder.
        base = m_startIn;
    }

    fs::path result = base;
    for (std::string_view part : components(folder)) {
        // The whole component is compared, so a name such as "a..b" passes.
        if (part == "..") {
            throw PathRefused("A folder may not climb out of its root: \"" + std::string(folder) +
                              "\"");
        }
        if (part == ".") {
            continue;
        }
        // Each match is searched for in the folder found so far, so the letter case found on disk
        // for one component carries into the next lookup.
        result = matchEntry(result, part);
    }
    return result;
}

fs::path HostPath::resolve(std::string_view folderText) const {
    folderText = engine::trim(folderText);
    // "C:data" is split into drive "C" and folder "data"; without a letter and colon in front, the
    // text goes on with a blank drive.
    if (folderText.size() >= 2 && folderText[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(folderText[0]))) {
        return resolve(folderText.substr(0, 1), folderText.substr(2));
    }
    return resolve(std::string_view(), folderText);
}

fs::path HostPath::join(const fs::path& folder, std::string_view fileName) {
    // A NUL is refused because the host's file calls would end the name there and open a different
    // file.
    const bool refused = fileName.empty() || fileName == "." || fileName == ".." ||
                         std::any_of(fileName.begin(), fileName.end(), [](char c) {
                             return isSeparator(c) || c == ':' || c == '\0';
                         });
    if (refused) {
        throw PathRefused("Not a plain file name: \"" + std::string(fileName) + "\"");
    }
    return matchEntry(folder, fileName);
}

} // namespace zentu::platform
