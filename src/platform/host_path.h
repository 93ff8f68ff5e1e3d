// Turning the program's folder settings into host paths.
//
// The tables keep folders the way the business has always written them: a drive letter and a
// folder such as "\zentu\apppgms\" or "data\temp\", or both in one text ("C:\data\"). This is
// the one place that turns such a pair into a path of this host:
// - a drive letter names a root from the drive map ("C=/srv/zentu;D=/mnt/d", from the
//   environment setting ZENTU_DRIVE_MAP); a drive the map does not name is rooted at the
//   start-in folder;
// - backslashes and slashes both separate folders;
// - a folder beginning with a separator starts at the root of its drive (the current drive
//   when the drive is blank); with a blank drive a folder beginning with "/" is a host path as
//   it stands;
// - any other folder is relative to the start-in folder;
// - every component is matched in any letter case against what exists, so "DATA\Temp\" finds
//   "data/temp"; components that do not exist yet keep the letters given.
// No component may be "..": a folder setting or a file name never climbs out of its root.
// File names from outside input go through join(), which accepts a bare name only.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zentu::platform {

class Environment;

// A folder or file name that would leave its folder (".." or, for a file name, a separator,
// a drive or an absolute name). Nothing is touched when it is thrown.
class PathRefused : public std::runtime_error {
public:
    explicit PathRefused(const std::string& what) : std::runtime_error(what) {}
};

class HostPath {
public:
    // `driveMap` as in ZENTU_DRIVE_MAP; malformed entries (no "=", no single letter) are
    // ignored. The start-in folder is made absolute.
    explicit HostPath(std::filesystem::path startIn, std::string_view driveMap = {});
    // The drive map from the environment setting ZENTU_DRIVE_MAP.
    static HostPath fromEnvironment(const Environment& environment, std::filesystem::path startIn);

    const std::filesystem::path& startIn() const { return m_startIn; }

    // The drive that a folder with a blank drive and a leading separator starts on; blank
    // means the start-in folder. Letters are kept upper-cased.
    void setCurrentDrive(char drive);
    char currentDrive() const { return m_currentDrive; }
    std::filesystem::path driveRoot(char drive) const;

    // A drive (one letter, or blank) and a folder. Throws PathRefused for a ".." component.
    std::filesystem::path resolve(std::string_view drive, std::string_view folder) const;
    // A folder text that may begin with its drive ("C:\data\", "data\", "/srv/x").
    std::filesystem::path resolve(std::string_view folderText) const;

    // A bare file name inside a host folder, matched in any letter case when it exists.
    // Throws PathRefused for an empty name, ".", "..", a separator, a drive or a NUL.
    static std::filesystem::path join(const std::filesystem::path& folder,
                                      std::string_view fileName);
    // A file in a folder given as the program writes it (resolve, then join).
    std::filesystem::path file(std::string_view folderText, std::string_view fileName) const {
        return join(resolve(folderText), fileName);
    }

private:
    std::filesystem::path m_startIn;
    std::map<char, std::filesystem::path> m_drives;
    char m_currentDrive = ' ';
};

} // namespace zentu::platform
