#include "data/secrets.h"

#include "engine/text.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zentu::data {

namespace {
void ensureSodium() {
    if (sodium_init() < 0)
        throw SecretError("The cryptography library could not be started.");
}
} // namespace

std::filesystem::path secretKeyFile(const std::filesystem::path& dataFolder) {
    std::filesystem::path folder = dataFolder;
    if (!folder.has_filename()) // "/x/Data/" names the folder Data
        folder = folder.parent_path();
    return folder.parent_path() / std::string(kSecretKeyFileName);
}

SecretKey::SecretKey() {
    ensureSodium();
    m_key = static_cast<unsigned char*>(sodium_malloc(crypto_secretbox_KEYBYTES));
    if (!m_key)
        throw SecretError("No memory for the secret key.");
}

SecretKey::~SecretKey() {
    if (m_key)
        sodium_free(m_key);
}

SecretKey::SecretKey(SecretKey&& other) noexcept : m_key(other.m_key) {
    other.m_key = nullptr;
}

SecretKey& SecretKey::operator=(SecretKey&& other) noexcept {
    if (this != &other) {
        if (m_key)
            sodium_free(m_key);
        m_key = other.m_key;
        other.m_key = nullptr;
    }
    return *this;
}

SecretKey SecretKey::create(const std::filesystem::path& file) {
    SecretKey key;
    crypto_secretbox_keygen(key.m_key);
    // O_EXCL: an existing key is never overwritten; 0600 from the first byte on.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw SecretError("The key file " + file.string() +
                          " cannot be made: " + std::strerror(errno) + ".");
    ssize_t written = ::write(fd, key.m_key, crypto_secretbox_KEYBYTES);
    bool closed = ::close(fd) == 0;
    if (written != static_cast<ssize_t>(crypto_secretbox_KEYBYTES) || !closed) {
        std::filesystem::remove(file);
        throw SecretError("The key file " + file.string() + " could not be written.");
    }
    return key;
}

SecretKey SecretKey::load(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw SecretError("The key file " + file.string() +
                          " cannot be read: " + std::strerror(errno) + ".");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0 ||
        info.st_uid != ::geteuid()) {
        ::close(fd);
        throw SecretError("The key file " + file.string() +
                          " must belong to this user and be readable by no one else.");
    }
    SecretKey key;
    std::array<unsigned char, crypto_secretbox_KEYBYTES + 1> buffer{};
    ssize_t got = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (got != static_cast<ssize_t>(crypto_secretbox_KEYBYTES)) {
        sodium_memzero(buffer.data(), buffer.size());
        throw SecretError("The key file " + file.string() + " does not hold a key.");
    }
    std::memcpy(key.m_key, buffer.data(), crypto_secretbox_KEYBYTES);
    sodium_memzero(buffer.data(), buffer.size());
    return key;
}

std::string SecretKey::protect(std::string_view plain) const {
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      plain.size());
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                          sealed.data(), m_key);
    std::string text(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::optional<std::string> SecretKey::reveal(std::string_view protectedText) const {
    const std::string text(engine::trim(protectedText)); // character fields come blank-padded
    if (text.empty())
        return std::string();
    std::vector<unsigned char> sealed(text.size());
    size_t length = 0;
    if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    const size_t cipherLength = length - crypto_secretbox_NONCEBYTES;
    std::string plain(cipherLength - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   sealed.data() + crypto_secretbox_NONCEBYTES, cipherLength,
                                   sealed.data(), m_key) != 0)
        return std::nullopt;
    return plain;
}

} // namespace zentu::data
