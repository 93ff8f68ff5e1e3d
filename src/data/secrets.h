// The installation's secret key and the protected forms of the secrets kept in the tables.
//
// Two kinds of secret live in the tables, never in the clear:
// - passwords of users and of the company, as salted verifiers (data/passwords.h): they can
//   only be checked, never read back;
// - values the program must read back (the SMTP password, card data), protected with the
//   installation's secret key (SecretKey::protect): base64 text of a random nonce followed by
//   the authenticated ciphertext, so a damaged or foreign value is refused, not misread.
//
// KEY FILE TRAP. The key lives in one file of the installation, outside every table: written
// once by its owner, readable by the installation's group (every workstation's user) and by
// nobody else. Whoever has the file can read every protected value; losing it makes them
// unreadable for good (they must be typed again). Never copy it beside the data folder's
// backups, never log it. It is written under a temporary name, flushed to the disk and only
// then given its name, so that a power cut leaves either no key file or a whole one.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zentu::data {

// A key file that is missing, empty, of the wrong size, open to others, or cannot be written.
// The message names the file and says which.
class SecretError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kSecretKeyFileName = "zentu.key";
// Its owner reads and writes it, the installation's group reads it, nobody else may.
inline constexpr mode_t kKeyFileMode = 0640;

// The key file of the company whose data folder is `dataFolder`: beside the data folder, in the
// company folder, so that a copy of the data folder does not carry the key with it.
std::filesystem::path secretKeyFile(const std::filesystem::path& dataFolder);

class SecretKey {
public:
    // Makes a new random key and writes it to `file`: mode 0640 whatever the umask, in the
    // group of the folder that holds it, on the disk before the call returns. Throws
    // SecretError when the file exists already, even empty (a key is never replaced), or
    // cannot be written; nothing is left under its name then.
    static SecretKey create(const std::filesystem::path& file);
    // Reads the key of `file`. Throws SecretError when it is missing, empty, not a key, owned
    // by someone but the owner of its folder or this user, writable by anyone but its owner,
    // or readable by others than its owner and group.
    static SecretKey load(const std::filesystem::path& file);

    // The protected form of `plain`: a fresh nonce each time, so equal values differ.
    std::string protect(std::string_view plain) const;
    // The value back; nullopt when the text was not protected with this key or was altered.
    // An empty text reads as the empty value (a field never set).
    std::optional<std::string> reveal(std::string_view protectedText) const;

    // A keyed digest of `text` (BLAKE2b keyed with this key): one text gives one digest under
    // one key and `purpose`, and without the key the digest tells nothing of the text. Other
    // purposes give unrelated digests, so one key serves several lookups.
    static constexpr std::size_t kDigestBytes = 16;
    std::array<unsigned char, kDigestBytes> digest(std::string_view purpose,
                                                   std::string_view text) const;

    ~SecretKey();
    SecretKey(SecretKey&& other) noexcept;
    SecretKey& operator=(SecretKey&& other) noexcept;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;

private:
    SecretKey();
    unsigned char* m_key; // in memory locked away from swap, wiped when dropped
};

// Width of a character field that holds the protected form of up to `plainLength` bytes.
constexpr int protectedWidth(int plainLength) {
    return 4 * ((24 + 16 + plainLength + 2) / 3);
}

} // namespace zentu::data
