/*
 * Checks the key file and what is done with the key it holds: protecting and revealing values, and
 * computing digests. Each test creates its own key in a temporary folder, and some load it again
 * from the file to show that the file alone carries the key. Loading is tested against wrong
 * modes, a foreign owner and damaged content, with the exact message expected for each.
 */
#include "data/secrets.h"

#include "tag_check.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zentu::data {
namespace {

namespace fs = std::filesystem;

class Secrets : public tagcheck::TableFixture {
protected:
    fs::path keyFile() const { return m_folder / "zentu.key"; }
};

TEST_F(Secrets, ProtectedValuesReadBackWithTheirKeyOnly) {
    const SecretKey key = SecretKey::create(keyFile());
    // A result of reveal without a value becomes "refused" in these checks, which keeps a refusal
    // apart from a value that is really empty.
    const std::string card = key.protect("4111111111111111");
    EXPECT_EQ(card.find("4111"), std::string::npos);
    EXPECT_NE(key.protect("4111111111111111"), card); // a fresh nonce each time
    EXPECT_EQ(key.reveal(card).value_or("refused"), "4111111111111111");
    // A fixed-width character field pads its value with blanks, so trailing blanks must not spoil
    // the stored text.
    EXPECT_EQ(key.reveal(card + "   ").value_or("refused"), "4111111111111111");
    EXPECT_EQ(key.reveal("").value_or("refused"), "");
    // protectedWidth gives an upper bound for the protected form of a text of that length, so a
    // field of that width can hold it.
    EXPECT_LE(static_cast<int>(key.protect(std::string(50, 'n')).size()), protectedWidth(50));

    std::string altered = card;
    // The replacement depends on the character found there, so the text is sure to change by
    // exactly one character.
    altered[40] = altered[40] == 'A' ? 'B' : 'A';
    EXPECT_EQ(key.reveal(altered).value_or("refused"), "refused");
    EXPECT_EQ(key.reveal("not a protected value").value_or("refused"), "refused");

    const SecretKey other = SecretKey::create(m_folder / "other.key");
    EXPECT_EQ(other.reveal(card).value_or("refused"), "refused");
    EXPECT_EQ(SecretKey::load(keyFile()).reveal(card).value_or("refused"), "4111111111111111");
}

// The message of the SecretError that loading `file` throws; "loads" when it loads.
std::string loadOutcome(const fs::path& file) {
    try {
        SecretKey::load(file);
        return "loads";
    } catch (const SecretError& error) {
        return error.what();
    }
}

TEST_F(Secrets, KeyFileIsReadByItsGroupAndNobodyElse) {
    // A group the test folder does not start with, when the test may give it one.
    if (::geteuid() == 0) {
        // An owner of -1 leaves the owner as it is and changes the group alone.
        ASSERT_EQ(::chown(m_folder.c_str(), static_cast<uid_t>(-1), 65534), 0);
    }
    // A mask of 077 would take the group's read bit from a file created with mode 640, so the
    // check below fails if creation relies on the mask in force. The former mask is put back
    // straight after.
    const mode_t umask = ::umask(077); // the key's mode does not depend on the umask
    SecretKey::create(keyFile());
    ::umask(umask);
    EXPECT_EQ(fs::status(keyFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat key {
    }, folder{};
    ASSERT_EQ(::stat(keyFile().c_str(), &key), 0);
    ASSERT_EQ(::stat(m_folder.c_str(), &folder), 0);
    EXPECT_EQ(key.st_gid, folder.st_gid) << "the key belongs to the group of its folder";
    // A second create on the same path throws, so an existing key is not overwritten.
    EXPECT_THROW(SecretKey::create(keyFile()), SecretError);

    const std::string open = "The key file " + keyFile().string() +
                             " can be reached by others than its owner and group; it must be "
                             "readable by them alone (mode 640).";
    // Mode 600 is stricter than 640 and loads too. A write bit for the group, or a read or write
    // bit for others, is enough for a refusal.
    const struct {
        const char* name;
        mode_t mode;
        std::string outcome;
    } cases[] = {
        {"owner and group read", 0640, "loads"}, {"its owner alone", 0600, "loads"},
        {"the group may write", 0660, open},     {"others may read", 0644, open},
        {"others may write", 0602, open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(keyFile().c_str(), c.mode), 0);
        EXPECT_EQ(loadOutcome(keyFile()), c.outcome);
    }
    // The last case left mode 602, which would be refused for its mode before or instead of its
    // owner, so a permitted mode is set first.
    ASSERT_EQ(::chmod(keyFile().c_str(), 0640), 0);
    if (::geteuid() == 0) {
        // Planted by a third user: neither this user's nor the folder owner's.
        ASSERT_EQ(::chown(keyFile().c_str(), 65534, static_cast<gid_t>(-1)), 0);
        EXPECT_EQ(loadOutcome(keyFile()), "The key file " + keyFile().string() +
                                              " belongs to another user than the owner of its "
                                              "folder.");
    }
}

TEST_F(Secrets, AKeyFileCutShortIsToldAndNeverReplaced) {
    const std::string putBack = " Put it back from a backup of the company folder: without it "
                                "the SMTP password and card data cannot be read.";
    // The outcome is the part of the message after the file's path. An empty string as content
    // makes an empty file, whereas nullptr makes none, and the two are told apart in the message.
    const struct {
        const char* name;
        const char* content; // nullptr: no file
        std::string outcome;
    } cases[] = {
        {"empty after a power cut", "",
         "is empty: it was cut short when it was written." + putBack},
        {"short", "abc", "holds 3 bytes, not a key of 32: it is damaged." + putBack},
        {"missing", nullptr, "cannot be read: No such file or directory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(keyFile());
        if (c.content) {
            // The unnamed stream closes at the end of this statement, so the content is on file
            // before its mode is set and it is loaded.
            std::ofstream(keyFile()) << c.content;
            // With a permitted mode the load gets as far as the content, and the message is about
            // its length and not about access.
            fs::permissions(keyFile(), fs::perms::owner_read | fs::perms::owner_write);
        }
        EXPECT_EQ(loadOutcome(keyFile()), "The key file " + keyFile().string() + " " + c.outcome);
        if (c.content) {
            // Even a damaged file blocks create, and its size must be unchanged afterwards: 0
            // bytes stay 0 and 3 stay 3.
            EXPECT_THROW(SecretKey::create(keyFile()), SecretError);
            EXPECT_EQ(fs::file_size(keyFile()), std::string(c.content).size());
        }
    }
    // Nothing is left under a temporary name beside it.
    for (const auto& entry : fs::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().filename().string().find(".zentu.key"), std::string::npos)
            << entry.path();
}

TEST_F(Secrets, DigestsNeedTheKeyAndKeepPurposesApart) {
    const SecretKey key = SecretKey::create(keyFile());
    const SecretKey other = SecretKey::create(m_folder / "other.key");
    // The digest is repeatable under one key, even after loading it again. The checks that follow
    // change one input at a time: the key, the text, then the purpose.
    const auto digest = key.digest("user password", "KB7");
    EXPECT_EQ(SecretKey::load(keyFile()).digest("user password", "KB7"), digest);
    EXPECT_NE(other.digest("user password", "KB7"), digest);
    EXPECT_NE(key.digest("user password", "KB8"), digest);
    EXPECT_NE(key.digest("card", "KB7"), digest);
    // The purpose ends where the text begins.
    EXPECT_NE(key.digest("user passwordK", "B7"), digest);
}

} // namespace
} // namespace zentu::data
