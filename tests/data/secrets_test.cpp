#include "data/secrets.h"

#include "tag_check.h"

#include <fstream>
#include <sys/stat.h>

namespace zentu::data {
namespace {

namespace fs = std::filesystem;

class Secrets : public tagcheck::TableFixture {
protected:
    fs::path keyFile() const { return m_folder / "zentu.key"; }
};

TEST_F(Secrets, ProtectedValuesReadBackWithTheirKeyOnly) {
    const SecretKey key = SecretKey::create(keyFile());
    const std::string card = key.protect("4111111111111111");
    EXPECT_EQ(card.find("4111"), std::string::npos);
    EXPECT_NE(key.protect("4111111111111111"), card); // a fresh nonce each time
    EXPECT_EQ(key.reveal(card).value_or("refused"), "4111111111111111");
    EXPECT_EQ(key.reveal(card + "   ").value_or("refused"), "4111111111111111");
    EXPECT_EQ(key.reveal("").value_or("refused"), "");
    EXPECT_LE(static_cast<int>(key.protect(std::string(50, 'n')).size()), protectedWidth(50));

    std::string altered = card;
    altered[40] = altered[40] == 'A' ? 'B' : 'A';
    EXPECT_EQ(key.reveal(altered).value_or("refused"), "refused");
    EXPECT_EQ(key.reveal("not a protected value").value_or("refused"), "refused");

    const SecretKey other = SecretKey::create(m_folder / "other.key");
    EXPECT_EQ(other.reveal(card).value_or("refused"), "refused");
    EXPECT_EQ(SecretKey::load(keyFile()).reveal(card).value_or("refused"), "4111111111111111");
}

TEST_F(Secrets, KeyFileIsTheOwnersAlone) {
    SecretKey::create(keyFile());
    EXPECT_EQ(fs::status(keyFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THROW(SecretKey::create(keyFile()), SecretError);

    fs::permissions(keyFile(), fs::perms::group_read, fs::perm_options::add);
    EXPECT_THROW(SecretKey::load(keyFile()), SecretError);
    EXPECT_THROW(SecretKey::load(m_folder / "missing.key"), SecretError);

    const fs::path shortKey = m_folder / "short.key";
    std::ofstream(shortKey) << "abc";
    fs::permissions(shortKey, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THROW(SecretKey::load(shortKey), SecretError);
}

} // namespace
} // namespace zentu::data
