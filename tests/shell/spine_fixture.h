// What the tests of the run-time spine share: a fresh installation folder, scripted dialogs,
// a fixed clock, a recording stand-in for the main window, and the program's globals built
// over them.
#pragma once

#include "../platform/temp_folder.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <vector>

namespace zentu::shell::fixture {

using TempFolder = zentu::testing::TempFolder;

// The main window as shutdown sees it: every call is recorded as a line.
class RecordingHost : public ApplicationHost {
public:
    int mainWindowWidth() const override { return 1024; }
    int mainWindowHeight() const override { return 768; }
    void clearMainWindow() override { calls.push_back("clear main window"); }
    void resizeMainWindow(int width, int height) override {
        calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void releaseAllWindows() override { calls.push_back("release windows"); }
    void removeKeyTraps() override { calls.push_back("remove key traps"); }
    void restoreDefaultMenuBar() override { calls.push_back("default menu bar"); }
    void developerBreak() override { calls.push_back("developer break"); }

    std::string transcript() const {
        std::string text;
        for (const std::string& call : calls) {
            text += call + "\n";
        }
        return text;
    }
    std::vector<std::string> calls;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The exit code when `action` ends the program; nullopt when it returns.
inline std::optional<int> exitCodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    }
    return std::nullopt;
}

// An installation in a temporary folder: the start-in folder "start" (with data/temp inside),
// drive C mapped to "cdrive" and D to "ddrive". The globals are declared, the clock stands at
// 12/21/2026 17:05:09 and the environment has no User or UserCd.
class SpineTest : public ::testing::Test {
protected:
    SpineTest() {
        folder.make("start/data/temp");
        folder.make("cdrive");
        folder.make("ddrive");
        environment.set("User", "");
        environment.set("UserCd", "");
        environment.set("ZENTU_DRIVE_MAP", "C=" + (folder.path() / "cdrive").string() +
                                               ";D=" + (folder.path() / "ddrive").string());
        g = std::make_unique<Globals>(dialogs, environment, folder.path() / "start");
        g->setHost(&host);
        g->clock().set(engine::Date::fromYmd(2026, 12, 21), 17, 5, 9);
        g->KytOEGV();
    }

    std::filesystem::path startIn() const { return folder.path() / "start"; }

    TempFolder folder;
    platform::ScriptedDialogs dialogs;
    platform::Environment environment;
    RecordingHost host;
    std::unique_ptr<Globals> g;
};

} // namespace zentu::shell::fixture
