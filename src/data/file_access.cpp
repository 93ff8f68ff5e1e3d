#include "data/file_access.h"

#include "data/secrets.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zentu::data {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 5> kStoreFiles = {"zentu.db", "zentu.db-wal", "zentu.db-shm",
                                                         "zentu.db-journal", "zentu.lck"};

struct Reach {
    bool exact = true;         // the mode and the group asked for (or nothing there)
    bool openToOthers = false; // someone outside the owner and the group may open it
};

bool openToOthers(const struct stat& info, gid_t group) {
    return (info.st_mode & S_IRWXO) != 0 || (info.st_gid != group && (info.st_mode & S_IRWXG) != 0);
}

// Gives `path` to `group` with `mode` when it is this user's and not a link, through a
// descriptor of the very file examined, so that nothing swapped in meanwhile is changed.
Reach bringInLine(const fs::path& path, mode_t mode, gid_t group) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0)
        return {};
    const bool exact = (link.st_mode & 07777) == mode && link.st_gid == group;
    if (!S_ISLNK(link.st_mode) && !exact && link.st_uid == ::geteuid()) {
        const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                          (S_ISDIR(link.st_mode) ? O_DIRECTORY : 0);
        const int fd = ::open(path.c_str(), flags);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_ino == link.st_ino &&
            info.st_dev == link.st_dev) {
            const bool grouped =
                info.st_gid == group || ::fchown(fd, static_cast<uid_t>(-1), group) == 0;
            if (grouped && (info.st_mode & 07777) != mode)
                ::fchmod(fd, mode);
        }
        if (fd >= 0)
            ::close(fd);
    }
    // What it is now, through a link too: a table reached by a link is opened all the same.
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0)
        return {};
    return {!S_ISLNK(link.st_mode) && (now.st_mode & 07777) == mode && now.st_gid == group,
            openToOthers(now, group)};
}

// What bringing a set of files in line found: the first that did not take its mode and group,
// and the first store file that users outside the group can still open.
struct Findings {
    gid_t group = 0;
    std::optional<fs::path> notInLine;
    std::optional<fs::path> openStoreFile;
};

void bring(const fs::path& path, mode_t mode, Findings& findings, bool storeFile) {
    const Reach reach = bringInLine(path, mode, findings.group);
    if (!reach.exact && !findings.notInLine)
        findings.notInLine = path;
    if (storeFile && reach.openToOthers && !findings.openStoreFile)
        findings.openStoreFile = path;
}

void bringStoreFiles(const fs::path& folder, Findings& findings) {
    for (std::string_view name : kStoreFiles)
        bring(folder / name, kDataFileMode, findings, true);
}

// `top`, and below it every folder (links are not followed), store file and key file; with
// `shipped`, every other file too, as a new installation ships it.
void bringTree(const fs::path& top, Findings& findings, bool shipped = false) {
    bring(top, kInstallationFolderMode, findings, false);
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(top, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (it->is_directory(error) && !it->is_symlink(error))
            bring(path, kInstallationFolderMode, findings, false);
        else if (isStoreFile(path))
            bring(path, kDataFileMode, findings, true);
        else if (path.filename() == kSecretKeyFileName)
            bring(path, kKeyFileMode, findings, false);
        else if (shipped && it->is_regular_file(error) && !it->is_symlink(error))
            bring(path, kShippedFileMode, findings, false);
    }
    if (error && !findings.notInLine)
        findings.notInLine = top;
}

// Whether `folder` is `base` or lies below it (both without links or "..").
bool within(const fs::path& folder, const fs::path& base) {
    const auto [end, rest] = std::mismatch(base.begin(), base.end(), folder.begin(), folder.end());
    return end == base.end();
}

fs::path plain(const fs::path& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return (error ? fs::absolute(path) : canonical).lexically_normal();
}

} // namespace

std::string groupName(gid_t group) {
    std::array<char, 4096> buffer{};
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->gr_name;
    return std::to_string(group);
}

bool isStoreFile(const fs::path& file) {
    const std::string name = file.filename().string();
    return std::find(kStoreFiles.begin(), kStoreFiles.end(), name) != kStoreFiles.end();
}

std::optional<fs::path> giveToGroup(const fs::path& top, gid_t group) {
    Findings findings{group, {}, {}};
    bringTree(top, findings, true);
    return findings.notInLine;
}

std::optional<std::string> bringAccessInLine(const fs::path& startIn,
                                             const std::vector<fs::path>& folders,
                                             const fs::path& keyFile) {
    const fs::path base = plain(startIn);
    struct stat root {};
    if (::stat(base.c_str(), &root) != 0)
        return std::nullopt; // no start-in folder, no installation to bring
    Findings findings{root.st_gid, {}, {}};

    // The start-in folder and its folder record; then each folder of the folder record, and
    // the company folder of the key file. One that lies within the start-in folder is the
    // installation's own: it is brought whole, with the folders on the way down to it. Any
    // other (the start-in folder itself among them) may hold files of other programs: only
    // its store files are.
    bring(base, kInstallationFolderMode, findings, false);
    bringStoreFiles(base, findings);
    std::vector<fs::path> named = folders;
    named.push_back(keyFile.parent_path());
    std::set<fs::path> done;
    for (const fs::path& each : named) {
        const fs::path folder = plain(each);
        if (!done.insert(folder).second)
            continue;
        if (!within(folder, base) || folder == base) {
            bringStoreFiles(folder, findings);
            continue;
        }
        fs::path step = base;
        for (const fs::path& part : folder.lexically_relative(base)) {
            step /= part;
            if (step != folder)
                bring(step, kInstallationFolderMode, findings, false);
        }
        bringTree(folder, findings);
    }
    bring(keyFile, kKeyFileMode, findings, false);

    if (!findings.openStoreFile)
        return std::nullopt;
    return "The file " + findings.openStoreFile->string() +
           " can be opened by users outside the group " + groupName(findings.group) +
           " that the installation belongs to, and it is not this user's to change. Its owner "
           "must give it to that group with the mode 660 (owner and group only) before the "
           "program can start.";
}

} // namespace zentu::data
