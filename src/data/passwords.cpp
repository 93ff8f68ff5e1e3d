#include "data/passwords.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace zentu::data {

namespace {

void startSodium() {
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

std::string hashed(const std::string& prepared) {
    startSodium();
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), prepared.data(), prepared.size(), kPasswordOpsLimit,
                          kPasswordMemLimit) != 0)
        throw PasswordError("No memory to make a password verifier.");
    return std::string(out.data());
}

bool verifies(std::string_view verifier, const std::string& prepared) {
    const std::string stored = trimmed(verifier);
    if (stored.empty())
        return false;
    startSodium();
    return crypto_pwhash_str_verify(stored.c_str(), prepared.data(), prepared.size()) == 0;
}

} // namespace

std::string prepareUserPassword(std::string_view typed) {
    std::string text = trimmed(typed);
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

std::string companyPasswordVerifier(std::string_view typed) {
    const std::string prepared = prepareCompanyPassword(typed);
    return prepared.empty() ? std::string() : hashed(prepared);
}

bool companyPasswordMatches(std::string_view verifier, std::string_view typed) {
    const std::string prepared = prepareCompanyPassword(typed);
    if (trimmed(verifier).empty())
        return prepared.empty();
    return !prepared.empty() && verifies(verifier, prepared);
}

} // namespace zentu::data
