/*
 * Turns typed passwords into stored verifiers and checks them later, using libsodium's salted
 * password hash. User and company passwords each pass through their own prepare function before
 * hashing and before checking, so both sides see the same bytes. A short keyed tag sits beside
 * this: comparing two tags can show that a user password differs without running the slow hash.
 */
#include "data/passwords.h"

#include "data/control.h"
#include "data/secrets.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace zentu::data {

// The build stops if the header's limits drift from libsodium's interactive presets.
static_assert(kPasswordOpsLimit == crypto_pwhash_OPSLIMIT_INTERACTIVE);
static_assert(kPasswordMemLimit == crypto_pwhash_MEMLIMIT_INTERACTIVE);

namespace {

constexpr std::size_t kTagHalf = 2; // bytes of the key mark, and of the password's digest
// Two halves of kTagHalf bytes, two hex digits per byte: 4 * 2 = 8 characters.
static_assert(4 * kTagHalf == EUIS::kTagWidth);

void startSodium() {
    // sodium_init returns 1 when already initialised, so calling this before each use is harmless;
    // only a negative result is a failure.
    if (sodium_init() < 0)
        throw PasswordError("The password library could not be started.");
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string hex(const std::array<unsigned char, SecretKey::kDigestBytes>& digest) {
    // Two bytes become four digits, plus one place for the terminating zero that sodium_bin2hex
    // writes.
    std::array<char, 2 * kTagHalf + 1> text{};
    sodium_bin2hex(text.data(), text.size(), digest.data(), kTagHalf);
    return std::string(text.data());
}

// A fresh salt goes into each result, so hashing one password twice gives different strings;
// compare through verifies, never with ==.
std::string hashed(const std::string& prepared) {
    startSodium();
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), prepared.data(), prepared.size(), kPasswordOpsLimit,
                          kPasswordMemLimit) != 0)
        throw PasswordError("No memory to make a password verifier.");
    return std::string(out.data());
}

bool verifies(std::string_view verifier, const std::string& prepared) {
    // The copy drops padding spaces and supplies the terminating zero that a string_view does not
    // promise.
    const std::string stored = trimmed(verifier);
    if (stored.empty())
        return false;
    startSodium();
    return crypto_pwhash_str_verify(stored.c_str(), prepared.data(), prepared.size()) == 0;
}

} // namespace

std::string prepareUserPassword(std::string_view typed) {
    std::string text = trimmed(typed);
    // Makes user passwords case-insensitive. Changing this step would stop existing verifiers and
    // tags from matching. Taking unsigned char keeps bytes above 127 valid for toupper.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string prepareCompanyPassword(std::string_view typed) {
    return trimmed(typed);
}

std::string userPasswordVerifier(std::string_view typed) {
    const std::string prepared = prepareUserPassword(typed);
    return prepared.empty() ? std::string() : hashed(prepared);
}

bool userPasswordMatches(std::string_view verifier, std::string_view typed) {
    const std::string prepared = prepareUserPassword(typed);
    return !prepared.empty() && verifies(verifier, prepared);
}

bool userPasswordVerifierIsOld(std::string_view verifier) {
    const std::string stored = trimmed(verifier);
    if (stored.empty())
        return false;
    startSodium();
    // Any nonzero result counts as old, including the -1 given for a string libsodium cannot
    // parse.
    return crypto_pwhash_str_needs_rehash(stored.c_str(), kPasswordOpsLimit, kPasswordMemLimit) !=
           0;
}

std::string userPasswordTag(const SecretKey& key, std::string_view typed) {
    const std::string prepared = prepareUserPassword(typed);
    if (prepared.empty())
        return {};
    // The first half depends on the key alone, the second on key and password.
    return hex(key.digest("installation key mark", {})) +
           hex(key.digest("user password", prepared));
}

// True means the password is certainly different: equal first halves show the same key, and the
// second halves disagree. False settles nothing, since truncated digests can collide, so the
// verifier must still be checked.
bool tagRulesOut(std::string_view storedTag, std::string_view typedTag) {
    const std::string stored = trimmed(storedTag);
    const std::size_t half = 2 * kTagHalf;
    if (stored.size() != 2 * half || typedTag.size() != 2 * half)
        return false;
    return stored.substr(0, half) == typedTag.substr(0, half) &&
           stored.substr(half) != typedTag.substr(half);
}

std::string companyPasswordVerifier(std::string_view typed) {
    const std::string prepared = prepareCompanyPassword(typed);
    return prepared.empty() ? std::string() : hashed(prepared);
}

bool companyPasswordMatches(std::string_view verifier, std::string_view typed) {
    const std::string prepared = prepareCompanyPassword(typed);
    // A blank verifier means no company password is set, and only blank input matches it;
    // userPasswordMatches refuses blank input in every case.
    if (trimmed(verifier).empty())
        return prepared.empty();
    return !prepared.empty() && verifies(verifier, prepared);
}

} // namespace zentu::data
