// Start-up's step of access: an older installation's files brought to its group's modes, a
// store file that others can still open ending the start with its name, and a key file cut
// short told while the start goes on.
#include "spine_fixture.h"

#include "data/control.h"
#include "data/file_access.h"
#include "data/installation.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "shell/folders.h"
#include "shell/installation_access.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zentu::shell {
namespace {

namespace fs = std::filesystem;

// Builds a complete new installation instead of a bare store, because the checks concern the modes
// of real files and folders.
class InstallationAccessTest : public ::testing::Test {
protected:
    InstallationAccessTest()
        : layout(data::makeInstallation(folder.path() / "zentu", data::InstallationKind::New)),
          g(std::make_unique<Globals>(dialogs, environment, layout.startIn)) {
        g->setHost(&host);
    }

    // The folder globals from the folder record, as start-up's folder-record phase sets them.
    void setFolders() {
        // KytOEGV has to come first, since it would put the default folders back over those from
        // the record. setdirs gets nothing but the globals, so the folder table must be the
        // selected area and stand on record 1.
        g->KytOEGV();
        g->workAreas().use(engine::Store::open(layout.startIn, false), data::DirList::kTable);
        g->workAreas().selected()->go(1);
        setdirs(*g);
    }

    static std::string modeOf(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        // The mask drops the file type and keeps the permission bits with the set-id and sticky
        // bits. The result is decimal text, so callers compare it with std::to_string of an octal
        // literal: 0660 gives 432 on both sides.
        return std::to_string(info.st_mode & 07777);
    }

    // The order of these members matters: layout is built from folder, and g from dialogs,
    // environment and layout. Being last, g is also destroyed first, while the host it points to
    // still exists.
    fixture::TempFolder folder;
    data::InstallationLayout layout;
    platform::ScriptedDialogs dialogs;
    platform::Environment environment;
    fixture::RecordingHost host;
    std::unique_ptr<Globals> g;
};

// Covers modes that are too wide as well as one that is too narrow: the key file goes from 0600 to
// 0640 so that the group can read it. The leading 2 on the data folder makes new files there take
// the folder's group. The correction is silent.
TEST_F(InstallationAccessTest, AnOlderInstallationsFilesAreBroughtToTheGroupsModes) {
    ASSERT_EQ(::chmod((layout.temp / "zentu.lck").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(layout.data.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(layout.keyFile.c_str(), 0600), 0);
    setFolders();
    bringInstallationAccessInLine(*g);
    EXPECT_EQ(modeOf(layout.temp / "zentu.lck"), std::to_string(0660));
    EXPECT_EQ(modeOf(layout.data), std::to_string(02770));
    EXPECT_EQ(modeOf(layout.keyFile), std::to_string(0640));
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(InstallationAccessTest, AStoreFileOthersCanOpenEndsTheStartWithItsName) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the test a file of another user";
    // Another user's lock file, left readable by all: its read locks would block every write.
    const fs::path lock = layout.temp / "zentu.lck";
    // A group of -1 leaves the group as it is, so only the owner changes.
    ASSERT_EQ(::chown(lock.c_str(), 65534, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);

    // Runs the whole start-up, which sets the folder globals itself, so setFolders() is not called
    // here.
    EXPECT_EQ(fixture::exitCodeOf([&] { runStartup(*g, StartupServices{}); }), 1);
    struct stat root {};
    // The group name depends on the account that runs the test, so it is taken from the start
    // folder instead of being written out.
    ASSERT_EQ(::stat(layout.startIn.c_str(), &root), 0);
    EXPECT_EQ(dialogs.transcript(),
              "message \"\" [Ok] The file " + lock.string() +
                  " can be opened by users outside the group " + data::groupName(root.st_gid) +
                  " that the installation belongs to, and it is not this user's to change. Its "
                  "owner must give it to that group with the mode 660 (owner and group only) "
                  "before the program can start. -> Ok\n"
                  "note Leaving Program (10000 ms, until key) -> no key\n");
    // The refused file must be left exactly as it was found.
    EXPECT_EQ(modeOf(lock), std::to_string(0644));
}

TEST_F(InstallationAccessTest, AKeyFileCutShortIsToldAndTheStartGoesOn) {
    // Opening with trunc empties the file, and the temporary stream closes it at the end of the
    // statement, before the access step looks at it.
    std::ofstream(layout.keyFile, std::ios::trunc).flush();
    setFolders();
    // Called without exitCodeOf, because this step has to return normally after its message.
    bringInstallationAccessInLine(*g);
    EXPECT_EQ(dialogs.transcript(),
              "message \"The key file cannot be used.\" [Ok] The key file " +
                  layout.keyFile.string() +
                  " is empty: it was cut short when it was written. Put it back from a backup of "
                  "the company folder: without it the SMTP password and card data cannot be "
                  "read. -> Ok\n");
}

} // namespace
} // namespace zentu::shell
