// The installation's secret key and the protected forms of the secrets kept in the tables.
//
// Two kinds of secret live in the tables, never in the clear:
// - passwords of users and of the company, as salted verifiers (data/passwords.h): they can
//   only be checked, never read back;
// - values the program must read back (the SMTP password, card data), protected with the
//   installation's secret key (SecretKey::protect): base64 text of a random nonce followed by
//   the authenticated ciphertext, so a damaged or foreign value is refused, not misread.
//
// KEY FILE TRAP. The key lives in one file of the installation, outside every table, readable
// and writable by its owner alone. Whoever has the file can read every protected value; losing
// it makes them unreadable for good (they must be typed again). Never copy it beside the data
// folder's backups, never log it.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zentu::data {

// A key file that is missing, of the wrong size, open to others, or cannot be written.
class SecretError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kSecretKeyFileName = "zentu.key";

// The key file of the company whose data folder is `dataFolder`: beside the data folder, in the
// company folder, so that a copy of the data folder does not carry the key with it.
std::filesystem::path secretKeyFile(const std::filesystem::path& dataFolder);

class SecretKey {
public:
    // Makes a new random key and writes it to `file` with owner-only permissions. Throws
    // SecretError when the file exists already (a key is never replaced silently) or cannot
    // be written.
    static SecretKey create(const std::filesystem::path& file);
    // Reads the key of `file`. Throws SecretError when it is missing, not a key, or readable
    // or writable by anyone but its owner.
    static SecretKey load(const std::filesystem::path& file);

    // The protected form of `plain`: a fresh nonce each time, so equal values differ.
    std::string protect(std::string_view plain) const;
    // The value back; nullopt when the text was not protected with this key or was altered.
    // An empty text reads as the empty value (a field never set).
    std::optional<std::string> reveal(std::string_view protectedText) const;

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
