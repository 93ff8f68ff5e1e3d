/*
 * Checks how drive letters and backslash folders become paths on the host. A temporary folder
 * holds a start-in folder and two folders that stand for drives, and HostPath is built on them
 * from a drive map text. The tests resolve drive and folder pairs, then join bare file names to a
 * folder. Names are matched to what is on disk without regard to case, and texts that could lead
 * elsewhere raise PathRefused.
 */
#include "platform/environment.h"
#include "platform/host_path.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zentu::platform {
namespace {

namespace fs = std::filesystem;

// Paths are shown relative to the test's folder so that a failure prints something readable.
std::string shown(const fs::path& path, const fs::path& root) {
    const std::string text = path.string();
    const std::string prefix = root.string();
    // A path outside the root is returned whole, so a wrong result is still recognisable in the
    // failure.
    if (text.compare(0, prefix.size(), prefix) == 0) {
        return "<root>" + text.substr(prefix.size());
    }
    return text;
}

class HostPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders have mixed-case names and the tests ask in other cases. The expected text
        // has the spelling on disk, which shows that the lookup found the real folder.
        folder.make("start/Data/Temp");
        folder.make("cdrive/Zentu/AppPgms");
        folder.make("ddrive/Shared");
        std::ofstream(folder.path() / "start/Data/MiscData.db") << "x";
    }
    HostPath paths() const {
        // The map is untidy on purpose: blanks around an entry, a lower-case letter, an entry
        // without an equals sign and one with two letters. C and D must still work.
        const std::string map = "C=" + (folder.path() / "cdrive").string() +
                                "; d = " + (folder.path() / "ddrive").string() +
                                ";junk;XY=/nowhere";
        return HostPath(folder.path() / "start", map);
    }
    zentu::testing::TempFolder folder;
};

TEST_F(HostPathTest, ResolvesDriveAndFolderPairs) {
    struct Case {
        const char* name;
        const char* drive;
        const char* folder;
        const char* expected;
    };
    // Drive E is not in the map, so its folder is taken from the start-in folder. In
    // "data\NewOne\" the first part takes the disk's spelling, Data, and the second, which does
    // not exist, keeps its own.
    const Case cases[] = {
        {"mapped drive, any case", "c", "\\ZENTU\\apppgms\\", "<root>/cdrive/Zentu/AppPgms"},
        {"mapped drive with colon", "D:", "\\shared\\", "<root>/ddrive/Shared"},
        {"slashes separate too", "C", "/zentu/AppPgms/", "<root>/cdrive/Zentu/AppPgms"},
        {"mixed separators", "C", "zentu/apppgms\\", "<root>/cdrive/Zentu/AppPgms"},
        {"unmapped drive roots at start-in", "E", "\\data\\", "<root>/start/Data"},
        {"blank drive, relative folder", "", "data\\temp\\", "<root>/start/Data/Temp"},
        {"blank drive, backslash folder", " ", "\\data\\", "<root>/start/Data"},
        {"missing components keep their letters", "", "data\\NewOne\\", "<root>/start/Data/NewOne"},
        {"dot components are skipped", "", ".\\data\\.\\temp", "<root>/start/Data/Temp"},
        {"blank folder is the root", "C", "", "<root>/cdrive"},
    };
    const HostPath host = paths();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(host.resolve(c.drive, c.folder), folder.path()), c.expected);
    }
}

// With a blank drive, a leading slash means a complete host path, whereas a leading backslash is
// rooted at the start-in folder. The trailing slash is dropped.
TEST_F(HostPathTest, BlankDriveWithSlashIsAHostPath) {
    const HostPath host = paths();
    const fs::path target = folder.path() / "ddrive" / "Shared";
    EXPECT_EQ(host.resolve("", target.string() + "/").string(), target.string());
}

// The one-argument form splits off a drive such as "C:" itself; without one, the text is taken as
// a folder relative to the start-in folder.
TEST_F(HostPathTest, FolderTextMayCarryItsDrive) {
    const HostPath host = paths();
    EXPECT_EQ(shown(host.resolve("C:\\zentu\\apppgms\\"), folder.path()),
              "<root>/cdrive/Zentu/AppPgms");
    EXPECT_EQ(shown(host.resolve("data\\temp\\"), folder.path()), "<root>/start/Data/Temp");
}

TEST_F(HostPathTest, CurrentDriveRootsBackslashFolders) {
    HostPath host = paths();
    // The letter is given in lower case and still finds the D entry of the map.
    host.setCurrentDrive('d');
    EXPECT_EQ(shown(host.resolve("", "\\shared\\"), folder.path()), "<root>/ddrive/Shared");
    // A relative folder stays in the start-in folder whatever the current drive.
    EXPECT_EQ(shown(host.resolve("", "data\\"), folder.path()), "<root>/start/Data");
}

TEST_F(HostPathTest, DriveMapComesFromTheEnvironment) {
    Environment environment;
    environment.set("ZENTU_DRIVE_MAP", "C=" + (folder.path() / "cdrive").string());
    const HostPath host = HostPath::fromEnvironment(environment, folder.path() / "start");
    EXPECT_EQ(shown(host.resolve("C", "\\zentu\\"), folder.path()), "<root>/cdrive/Zentu");
}

TEST_F(HostPathTest, RefusesFoldersThatClimbOut) {
    const HostPath host = paths();
    // Any ".." part is refused, even in "data/..", which would end up back in the start-in folder.
    // The check is on the parts and not on where the path would lead.
    const char* folders[] = {"..\\", "data\\..\\..\\etc", "/srv/../etc", "data/..", "\\..\\x"};
    for (const char* f : folders) {
        SCOPED_TRACE(f);
        EXPECT_THROW(host.resolve("", f), PathRefused);
    }
    // A drive is one letter, with or without a colon, so two letters are refused as well.
    EXPECT_THROW(host.resolve("CD", "\\x\\"), PathRefused);
}

TEST_F(HostPathTest, JoinsOnlyBareFileNames) {
    const fs::path data = folder.path() / "start" / "Data";
    // An existing file is found whatever the case and returned with its name on disk. The next
    // check uses a file that does not exist, whose name is kept as given.
    EXPECT_EQ(shown(HostPath::join(data, "miscdata.DB"), folder.path()),
              "<root>/start/Data/MiscData.db");
    EXPECT_EQ(shown(HostPath::join(data, "apperror.txt"), folder.path()),
              "<root>/start/Data/apperror.txt");

    struct Case {
        const char* name;
        std::string fileName;
    };
    // The names are std::string because the last one contains a NUL. Its length of 3 is passed
    // explicitly, since a plain literal would end at the "a".
    const Case refused[] = {
        {"empty", ""},
        {"dot", "."},
        {"dot dot", ".."},
        {"climbs out", "../passwd"},
        {"backslash", "temp\\x.txt"},
        {"slash", "temp/x.txt"},
        {"absolute", "/etc/passwd"},
        {"drive", "C:x.txt"},
        {"nul", std::string("a\0b", 3)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(HostPath::join(data, c.fileName), PathRefused);
    }
}

} // namespace
} // namespace zentu::platform
