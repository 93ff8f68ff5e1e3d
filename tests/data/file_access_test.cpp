// Who may reach an installation's files: a new installation's modes whatever the umask, the
// journals SQLite makes beside a table, an older installation brought to its group's modes,
// and the store files that others can still open, refused by name.
#include "data/file_access.h"

#include "data/control.h"
#include "data/installation.h"
#include "data/secrets.h"
#include "engine/open_table.h"
#include "engine/store.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zentu::data {
namespace {

namespace fs = std::filesystem;

// A group that the test may give files to and that they do not start with: "nogroup" when
// the test runs as root, else the user's own.
gid_t otherGroup() {
    return ::geteuid() == 0 ? 65534 : ::getegid();
}

struct stat statOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The access of a file as one line: "kind mode", and "other group" when it is not `group`'s.
std::string accessOf(const fs::path& path, gid_t group) {
    const struct stat info = statOf(path);
    const std::string kind = S_ISDIR(info.st_mode)                   ? "folder"
                             : isStoreFile(path)                     ? "store file"
                             : path.filename() == kSecretKeyFileName ? "key file"
                                                                     : "file";
    return kind + " " + octal(info.st_mode) + (info.st_gid == group ? "" : " other group");
}

// Every kind of access found in the tree under `top` (itself included), one line each.
std::string accessesIn(const fs::path& top, gid_t group) {
    std::set<std::string> seen{accessOf(top, group)};
    for (const auto& entry : fs::recursive_directory_iterator(top))
        seen.insert(accessOf(entry.path(), group));
    std::string text;
    for (const std::string& line : seen)
        text += line + "\n";
    return text;
}

const char* const kInLine = "file 0640\nfolder 2770\nkey file 0640\nstore file 0660\n";

class FileAccess : public ::testing::Test {
protected:
    // An empty start-in folder made beforehand, in the group the installation is to have.
    fs::path emptyRoot() {
        const fs::path root = m_folder.make("zentu");
        EXPECT_EQ(::chown(root.c_str(), static_cast<uid_t>(-1), otherGroup()), 0);
        return root;
    }

    zentu::testing::TempFolder m_folder;
};

TEST_F(FileAccess, ANewInstallationIsItsGroupsAloneWhateverTheUmask) {
    for (const mode_t umask : {mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE("umask " + octal(umask));
        fs::remove_all(m_folder.path() / "zentu");
        const mode_t before = ::umask(umask);
        const InstallationLayout layout = makeInstallation(emptyRoot(), InstallationKind::New);
        EXPECT_EQ(accessesIn(layout.startIn, otherGroup()), kInLine);

        // A table written to: SQLite's journals beside it, and a store made later in a folder
        // made later, take the same access.
        {
            auto data = engine::Store::open(layout.data, false);
            engine::OpenTable users(data, EUIS::kTable);
            users.replace(EUIS::username, engine::Value("Ann"));
            fs::create_directories(layout.data / "Later");
            auto later = engine::Store::open(layout.data / "Later", true);
            EXPECT_EQ(accessOf(layout.data / "zentu.db-wal", otherGroup()), "store file 0660");
            EXPECT_EQ(accessOf(layout.data / "zentu.db-shm", otherGroup()), "store file 0660");
            EXPECT_EQ(accessOf(layout.data / "Later" / "zentu.db", otherGroup()),
                      "store file 0660");
            EXPECT_EQ(accessOf(layout.data / "Later" / "zentu.lck", otherGroup()),
                      "store file 0660");
        }
        ::umask(before);
    }
}

TEST_F(FileAccess, AnOlderInstallationIsBroughtToTheModesOfItsGroup) {
    const InstallationLayout layout = makeInstallation(emptyRoot(), InstallationKind::New);
    // A shared folder outside the installation, named by its folder record.
    const fs::path shared = m_folder.make("shared");
    engine::Store::open(shared, true);
    ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);

    // As an earlier version left it: its folders, tables and key open to all, in the maker's
    // own group (it shipped no other files).
    std::vector<fs::path> all{layout.startIn};
    for (const auto& entry : fs::recursive_directory_iterator(layout.startIn))
        if (entry.is_directory() || isStoreFile(entry.path()) || entry.path() == layout.keyFile)
            all.push_back(entry.path());
    for (const fs::path& path : all) {
        const bool folder = fs::is_directory(path);
        ASSERT_EQ(::chmod(path.c_str(), folder ? 0755 : path == layout.keyFile ? 0600 : 0644), 0);
        ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), ::getegid()), 0);
    }
    ASSERT_EQ(::chown(layout.startIn.c_str(), static_cast<uid_t>(-1), otherGroup()), 0);
    ASSERT_EQ(::chmod((shared / "zentu.db").c_str(), 0644), 0);

    EXPECT_EQ(bringAccessInLine(layout.startIn,
                                {layout.program, layout.control, layout.data, layout.temp,
                                 layout.history, shared},
                                layout.keyFile),
              std::nullopt);
    EXPECT_EQ(accessesIn(layout.startIn, otherGroup()), kInLine);
    // The folder outside is left as it is; its store files are brought all the same.
    EXPECT_EQ(accessOf(shared, ::getegid()), "folder 0755");
    EXPECT_EQ(accessOf(shared / "zentu.db", otherGroup()), "store file 0660");
}

TEST_F(FileAccess, AStoreFileOthersCanStillOpenIsRefusedByName) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the test a file of another user";
    const InstallationLayout layout = makeInstallation(emptyRoot(), InstallationKind::New);
    const fs::path lock = layout.data / "zentu.lck";
    const fs::path outside = m_folder.path() / "elsewhere";
    const std::string refused =
        "The file " + lock.string() +
        " can be opened by users outside the group nogroup that the installation belongs to, "
        "and it is not this user's to change. Its owner must give it to that group with the "
        "mode 660 (owner and group only) before the program can start.";
    const struct {
        const char* name;
        uid_t owner;
        mode_t mode;
        bool link; // the lock file is a link to a file outside, of that owner and mode
        std::optional<std::string> outcome;
        const char* after;
    } cases[] = {
        {"another user's, readable by others", 65534, 0644, false, refused, "0644"},
        {"another user's, writable by others", 65534, 0662, false, refused, "0662"},
        {"another user's, the group's alone", 65534, 0660, false, std::nullopt, "0660"},
        {"this user's, readable by others: brought", 0, 0644, false, std::nullopt, "0660"},
        {"a link is never followed to change a file", 0, 0644, true, refused, "0644"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(lock);
        fs::remove(outside);
        const fs::path file = c.link ? outside : lock;
        std::FILE* made = std::fopen(file.c_str(), "w");
        ASSERT_NE(made, nullptr);
        std::fclose(made);
        ASSERT_EQ(::chown(file.c_str(), c.owner, otherGroup()), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.link)
            fs::create_symlink(outside, lock);

        EXPECT_EQ(bringAccessInLine(layout.startIn, {layout.data}, layout.keyFile), c.outcome);
        EXPECT_EQ(octal(statOf(file).st_mode), c.after);
    }
}

} // namespace
} // namespace zentu::data
