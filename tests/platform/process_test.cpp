/*
 * Runs real programs to check that startProgram passes arguments untouched, that waitForExit
 * collects each exit status once, and that unusable paths come back as a failure text instead of a
 * started process.
 */
#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace zentu::platform {
namespace {

TEST(ProcessTest, StartsAProgramWithItsArgumentsAndNoShell) {
    zentu::testing::TempFolder folder;
    // Shell text in an argument stays one literal argument.
    const std::string argument = "x; touch " + (folder.path() / "injected").string();
    // After the -c script, "sh" becomes $0 and the argument becomes $1. The relative out.txt lands
    // in the temporary folder because that is passed as the working directory.
    const StartResult result = startProgram(
        "/bin/sh", {"-c", "printf '%s' \"$1\" > out.txt", "sh", argument}, folder.path());
    ASSERT_TRUE(result.started) << result.failure;
    // Waiting first guarantees that the shell has finished writing out.txt before it is read.
    EXPECT_EQ(waitForExit(result.pid), std::optional<int>(0));
    std::ifstream out(folder.path() / "out.txt");
    std::stringstream text;
    text << out.rdbuf();
    EXPECT_EQ(text.str(), argument);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "injected"));
}

TEST(ProcessTest, ReportsExitStatus) {
    const StartResult ok = startProgram("/bin/true", {});
    const StartResult failed = startProgram("/bin/false", {});
    ASSERT_TRUE(ok.started && failed.started);
    EXPECT_EQ(waitForExit(ok.pid), std::optional<int>(0));
    EXPECT_EQ(waitForExit(failed.pid), std::optional<int>(1));
    EXPECT_EQ(waitForExit(ok.pid), std::nullopt); // already collected
}

TEST(ProcessTest, RefusesWhatIsNotExecutable) {
    zentu::testing::TempFolder folder;
    const auto script = folder.path() / "daily.sh";
    // The temporary stream closes at the end of this statement, leaving a complete file without
    // execute permission.
    std::ofstream(script) << "#!/bin/sh\n";
    struct Case {
        const char* name;
        std::filesystem::path program;
    };
    const Case cases[] = {
        {"missing", folder.path() / "nothing"},
        {"a folder", folder.path()},
        {"not marked executable", script},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(isExecutable(c.program));
        const StartResult result = startProgram(c.program, {});
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.failure.empty());
    }
    ::chmod(script.c_str(), 0755);
    // Same file, new mode: the missing permission was the reason for the refusal.
    EXPECT_TRUE(isExecutable(script));
}

} // namespace
} // namespace zentu::platform
