/*
 * Makes, stores and loads the installation's secret key and uses it, through libsodium, to encrypt
 * short texts and to compute keyed digests. A key enters the program through create, which writes
 * a new key file, or load, which checks an existing one before reading it. Either way it lives in
 * a sodium_malloc buffer owned by one SecretKey, which can be moved from but is then empty. Texts
 * sealed by protect can be opened by reveal only with the same key, so losing the file loses them.
 */
#include "data/secrets.h"

#include "engine/text.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zentu::data {

namespace {
void ensureSodium() {
    // sodium_init returns 1 when the library is already running, so calling this for every key is
    // fine; only a negative result is a failure.
    if (sodium_init() < 0)
        throw SecretError("The cryptography library could not be started.");
}
} // namespace

std::filesystem::path secretKeyFile(const std::filesystem::path& dataFolder) {
    std::filesystem::path folder = dataFolder;
    if (!folder.has_filename()) // "/x/Data/" names the folder Data
        folder = folder.parent_path();
    // The key lies beside the data folder, not in it: for "/x/Data" the file is in "/x".
    return folder.parent_path() / std::string(kSecretKeyFileName);
}

// Only allocates the buffer; its content is no key until create or load has filled it. The library
// must be started before sodium_malloc is used.
SecretKey::SecretKey() {
    ensureSodium();
    m_key = static_cast<unsigned char*>(sodium_malloc(crypto_secretbox_KEYBYTES));
    if (!m_key)
        throw SecretError("No memory for the secret key.");
}

SecretKey::~SecretKey() {
    // The pointer is null after a move. sodium_free overwrites the key before giving the memory
    // back.
    if (m_key)
        sodium_free(m_key);
}

SecretKey::SecretKey(SecretKey&& other) noexcept : m_key(other.m_key) {
    other.m_key = nullptr;
}

SecretKey& SecretKey::operator=(SecretKey&& other) noexcept {
    // Without this test, moving an object onto itself would free its key and leave it with none.
    if (this != &other) {
        if (m_key)
            sodium_free(m_key);
        m_key = other.m_key;
        other.m_key = nullptr;
    }
    return *this;
}

namespace {

std::filesystem::path folderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, which stat and open would refuse; "." names the
    // current folder instead.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Takes the error number as an argument so that callers can save errno before clean-up calls
// change it.
std::string systemError(int error) {
    return std::strerror(error);
}

// What to do about a key file that is lost or damaged, in the user's words.
const std::string kPutBack = " Put it back from a backup of the company folder: without it the "
                             "SMTP password and card data cannot be read.";

} // namespace

SecretKey SecretKey::create(const std::filesystem::path& file) {
    const std::string name = file.string();
    const std::filesystem::path folder = folderOf(file);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        throw SecretError("The key file " + name + " cannot be made: " + systemError(errno) + ".");
    struct stat existing {};
    // lstat does not follow links, so even a symbolic link that points nowhere counts as an
    // existing file.
    if (::lstat(file.c_str(), &existing) == 0)
        throw SecretError("The key file " + name + " exists already; a key is never replaced.");

    SecretKey key;
    crypto_secretbox_keygen(key.m_key);

    // 1. The whole key under a temporary name, in the folder's group, flushed to the disk.
    std::string temporary = (folder / ("." + file.filename().string() + ".new-XXXXXX")).string();
    // mkostemp writes the final name into the string itself, which later steps use. The temporary
    // file is in the target's folder because link cannot cross file systems.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // 0600 from the first byte on
    if (fd < 0)
        throw SecretError("The key file " + name + " cannot be made: " + systemError(errno) + ".");
    // Ends every failed step the same way and always throws, so the code after a call to it is not
    // reached. Pass -1 as open once the descriptor has been closed.
    const auto refuse = [&](const std::string& what, int error, int open) {
        if (open >= 0)
            ::close(open);
        ::unlink(temporary.c_str());
        throw SecretError("The key file " + name + " could not be " + what + ": " +
                          systemError(error) + ".");
    };
    // The user id -1 leaves the owner unchanged. The group is set before the mode, so that group
    // rights, once granted, apply to the folder's group and not to the creator's default one.
    if (::fchown(fd, static_cast<uid_t>(-1), folderInfo.st_gid) != 0)
        refuse("given to the group of its folder", errno, fd);
    if (::fchmod(fd, kKeyFileMode) != 0)
        refuse("written", errno, fd);
    size_t written = 0;
    while (written < crypto_secretbox_KEYBYTES) {
        // write may take fewer bytes than asked, so the loop continues from the count reached so
        // far.
        const ssize_t n = ::write(fd, key.m_key + written, crypto_secretbox_KEYBYTES - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so a full disk is reported in that case.
        if (n <= 0)
            refuse("written", n < 0 ? errno : ENOSPC, fd);
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        refuse("written", errno, fd);
    if (::close(fd) != 0)
        refuse("written", errno, -1);

    // 2. Its name, never over a file made meanwhile (link refuses an existing name, where
    // rename would replace it), and the folder's entry on the disk.
    if (::link(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        // Reached when another process made the file after the lstat check above; its key stays
        // untouched.
        if (error == EEXIST)
            throw SecretError("The key file " + name + " exists already; a key is never replaced.");
        throw SecretError("The key file " + name + " cannot be made: " + systemError(error) + ".");
    }
    ::unlink(temporary.c_str());
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folderFd >= 0 && ::fsync(folderFd) == 0;
    // Saved before close can change it. When open failed, fsync was never called and this is still
    // the error from open.
    const int error = errno;
    if (folderFd >= 0)
        ::close(folderFd);
    // The name is removed again so that a later attempt is not refused because the file exists.
    if (!synced) {
        ::unlink(file.c_str());
        throw SecretError("The key file " + name + " could not be written: " + systemError(error) +
                          ".");
    }
    return key;
}

// The checks look at the opened descriptor, so they concern the very file that is read, even if
// its name is given to another one meanwhile. The key buffer is filled only after all of them have
// passed.
SecretKey SecretKey::load(const std::filesystem::path& file) {
    const std::string name = file.string();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw SecretError("The key file " + name + " cannot be read: " + systemError(errno) + ".");
    const auto refuse = [&](const std::string& why) {
        ::close(fd);
        throw SecretError("The key file " + name + " " + why);
    };
    struct stat info {};
    struct stat folderInfo {};
    if (::fstat(fd, &info) != 0 || ::stat(folderOf(file).c_str(), &folderInfo) != 0)
        refuse("cannot be read: " + systemError(errno) + ".");
    if (!S_ISREG(info.st_mode))
        refuse("is not a file.");
    // Only the one who made the installation, or this user, can have written it.
    if (info.st_uid != ::geteuid() && info.st_uid != folderInfo.st_uid)
        refuse("belongs to another user than the owner of its folder.");
    // Group reading is allowed, group writing and any right for others are not: mode 640 passes,
    // 644 fails on the read bit for others.
    if ((info.st_mode & (S_IWGRP | S_IRWXO)) != 0)
        refuse("can be reached by others than its owner and group; it must be readable by "
               "them alone (mode 640).");
    if (info.st_size == 0)
        refuse("is empty: it was cut short when it was written." + kPutBack);
    if (info.st_size != static_cast<off_t>(crypto_secretbox_KEYBYTES))
        refuse("holds " + std::to_string(info.st_size) + " bytes, not a key of " +
               std::to_string(crypto_secretbox_KEYBYTES) + ": it is damaged." + kPutBack);

    SecretKey key;
    // A short read counts as a failure too, so a partly filled key is never returned.
    if (::read(fd, key.m_key, crypto_secretbox_KEYBYTES) !=
        static_cast<ssize_t>(crypto_secretbox_KEYBYTES))
        refuse("cannot be read: " + systemError(errno) + ".");
    ::close(fd);
    return key;
}

// The result is base64 of nonce, authentication tag and ciphertext in that order. Ten characters
// become 24 + 16 + 10 = 50 bytes and so 68 characters of text; a field that stores it needs that
// width. An empty text also gives a non-empty result.
std::string SecretKey::protect(std::string_view plain) const {
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      plain.size());
    // A fresh random nonce each time makes equal texts encrypt differently, so results cannot be
    // compared to find equal values; digest serves for that.
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                          sealed.data(), m_key);
    std::string text(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The computed length includes the closing zero byte, which is cut off here.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Blank input gives an empty string, meaning nothing was stored. No value means that the text is
// not valid base64, is too short, was altered, or was sealed with another key.
std::optional<std::string> SecretKey::reveal(std::string_view protectedText) const {
    const std::string text(engine::trim(protectedText)); // character fields come blank-padded
    if (text.empty())
        return std::string();
    // Decoded bytes are never more than the base64 characters, so this size is enough.
    std::vector<unsigned char> sealed(text.size());
    size_t length = 0;
    // With no end pointer passed, stray characters after the base64 text are an error. The length
    // test keeps the subtractions below from wrapping around.
    if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    const size_t cipherLength = length - crypto_secretbox_NONCEBYTES;
    std::string plain(cipherLength - crypto_secretbox_MACBYTES, '\0');
    // The tag is verified before anything is decrypted, so a failure yields no partial text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   sealed.data() + crypto_secretbox_NONCEBYTES, cipherLength,
                                   sealed.data(), m_key) != 0)
        return std::nullopt;
    return plain;
}

// The same key, purpose and text always give the same digest, and a different purpose gives an
// unrelated one for the same text.
std::array<unsigned char, SecretKey::kDigestBytes> SecretKey::digest(std::string_view purpose,
                                                                     std::string_view text) const {
    static_assert(kDigestBytes >= crypto_generichash_BYTES_MIN);
    // The purpose ends at a zero byte, so that no purpose and text run into another pair.
    crypto_generichash_state state;
    crypto_generichash_init(&state, m_key, crypto_secretbox_KEYBYTES, kDigestBytes);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(purpose.data()),
                              purpose.size());
    const unsigned char end = 0;
    // Without this byte, purpose "ab" with text "c" would give the same digest as "a" with "bc".
    // It works as long as no purpose contains a zero byte itself.
    crypto_generichash_update(&state, &end, 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(text.data()),
                              text.size());
    std::array<unsigned char, kDigestBytes> out{};
    crypto_generichash_final(&state, out.data(), out.size());
    // The state was set up from the key, so it is wiped before the stack memory is reused.
    sodium_memzero(&state, sizeof state);
    return out;
}

} // namespace zentu::data
