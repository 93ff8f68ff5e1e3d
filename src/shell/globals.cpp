/*
 * Sets up and resets the values shared across the program, and reads the installation's settings
 * from the environment. The constructor fixes the environment, paths and settings once; KytOEGV
 * and releaseGlobals then replace just the GlobalValues part, which can be done repeatedly. The
 * developer words read at construction are what isDeveloperName later tests a user name against.
 */
#include "shell/globals.h"

#include "platform/process.h"

#include <algorithm>
#include <cctype>

namespace zentu::shell {

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

} // namespace

InstallationSettings
InstallationSettings::fromEnvironment(const platform::Environment& environment) {
    InstallationSettings settings;
    const std::string words = environment.value("ZENTU_DEVMODE_WORDS");
    // Split at the first semicolon: "red;blue" gives "red" and "blue", while "red;" or a text
    // without a semicolon leaves the default words.
    if (const auto split = words.find(';'); split != std::string::npos) {
        std::string first = words.substr(0, split);
        std::string second = words.substr(split + 1);
        // Two blank words would make every name a developer's.
        if (!first.empty() && !second.empty()) {
            settings.developerWords = {std::move(first), std::move(second)};
        }
    }
    return settings;
}

// The other members read m_environment, not the moved-from parameter, so the class must declare
// m_environment before m_paths and m_settings.
Globals::Globals(platform::UserDialogs& dialogs, platform::Environment environment,
                 std::filesystem::path startIn)
    : m_dialogs(&dialogs), m_environment(std::move(environment)),
      m_paths(platform::HostPath::fromEnvironment(m_environment, std::move(startIn))),
      m_settings(InstallationSettings::fromEnvironment(m_environment)) {}

void Globals::KytOEGV() {
    // Assigning through the base resets the GlobalValues part alone, so it must come before the
    // values filled in below.
    static_cast<GlobalValues&>(*this) = GlobalValues{};
    gvUser = m_environment.value("User");
    if (gvUser.empty()) {
        gvUser = "User not yet set.";
    }
    gvUserCd = m_environment.value("UserCd");
    if (gvUserCd.empty()) {
        gvUserCd = "***";
    }
    if (m_host) {
        gvScreenWidthIn = m_host->mainWindowWidth();
        gvScreenHeightIn = m_host->mainWindowHeight();
    }
    m_declared = true;
}

void Globals::releaseGlobals() {
    static_cast<GlobalValues&>(*this) = GlobalValues{};
    m_declared = false;
}

void Globals::pause(std::chrono::milliseconds duration) {
    if (m_clock.isFixed()) {
        // A fixed clock is advanced without sleeping, in whole seconds rounded up: 500 ms counts
        // as 1, 1001 ms as 2.
        m_clock.advance(static_cast<int>((duration.count() + 999) / 1000));
    } else {
        platform::sleepFor(duration);
    }
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isDeveloperName(const InstallationSettings& settings, std::string_view userName) {
    const std::string name = upper(userName);
    return std::all_of(settings.developerWords.begin(), settings.developerWords.end(),
                       [&](const std::string& word) {
                           // Every word must occur somewhere in the name, in any case. A blank
                           // word fails outright, because find would locate it in any name.
                           return !word.empty() && name.find(upper(word)) != std::string::npos;
                       });
}

} // namespace zentu::shell
