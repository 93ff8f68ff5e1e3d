// Who may reach an installation's files.
//
// WHO MAY REACH THE DATA. An installation belongs to one group: the group of its start-in
// folder. Every workstation's user is a member of it (the README says so), and nobody else may
// open its files: another user could otherwise read the password verifiers with any SQLite
// tool, or hold read locks on a lock file that make every record write of the workstations
// fail as "in use by another" and every start say "Program is already running.". So:
// - its folders are 2770: owner and group only, and set-group-ID, so that a file that any
//   member makes later (a journal, a new store) belongs to the group too;
// - every database, journal and lock file is 0660: the engine makes them so whatever the umask,
//   and SQLite gives a database's journals the database file's mode;
// - the key file is 0640 (data/secrets.h): written once by its owner, read by the group;
// - the other files a new installation ships (the report layouts) are 0640 too: read by the
//   group, changed only by whoever installs the program.
// A new installation is made so (data/installation.h); start-up brings the files of an older
// one to these modes (bringAccessInLine). Links are never followed to change what they name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zentu::data {

inline constexpr mode_t kInstallationFolderMode = 02770;
inline constexpr mode_t kDataFileMode = 0660; // databases, their journals, lock files
inline constexpr mode_t kShippedFileMode = 0640; // the other files a new installation ships

// The name of a group of users, or its number when it has none.
std::string groupName(gid_t group);

// Whether `file` is one of the files the engine keeps a store in: the database, its journals
// and the lock file.
bool isStoreFile(const std::filesystem::path& file);

// Gives `top`, a new installation being made, every folder below it and every file in them,
// all this user's, to `group` with their modes. Returns the first one that could not be given; nullopt
// when all were.
std::optional<std::filesystem::path> giveToGroup(const std::filesystem::path& top, gid_t group);

// Brings the files of an installation, perhaps made by an older version, to the access above,
// in the group of `startIn`. `folders` are the folders of the folder record; the company folder
// is the one of `keyFile`. Each of them that lies within `startIn` is the installation's own
// and is brought whole (its folders, store files and key file, below it too), with the
// folders on the way down to it; any other, and `startIn` itself, may hold files of other
// programs, so only the store files directly in it are brought. Only what this user owns is
// changed, whoever runs the program. Returns the message naming the first store file that
// users outside the group can still open; nullopt when none is left. A key file open to
// others is refused where it is read (SecretKey::load).
std::optional<std::string> bringAccessInLine(const std::filesystem::path& startIn,
                                             const std::vector<std::filesystem::path>& folders,
                                             const std::filesystem::path& keyFile);

} // namespace zentu::data
