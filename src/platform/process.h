// Sleeping, and starting the program's sibling programs. A program is started from its path
// with an argument vector, never through a shell, so no text of the program's tables or of
// the user can become a command.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zentu::platform {

void sleepFor(std::chrono::milliseconds duration);

// True when `file` is a regular file that this user may execute.
bool isExecutable(const std::filesystem::path& file);

struct StartResult {
    bool started = false;
    pid_t pid = 0;       // when started
    std::string failure; // when not: the host's reason, for the user's message
};

// Starts `program` with `arguments` (argv[1]...; argv[0] is the program's path), in
// `workingFolder` when given, and returns without waiting. A finished child stays a zombie
// until exitStatus() or waitForExit() collects it; the program starts few siblings, so it
// may also leave them to be collected when it ends.
StartResult startProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::optional<std::filesystem::path>& workingFolder = {});

// The exit status of a started child that has finished (collecting it); nullopt while it
// runs. A child killed by a signal reports 128 + the signal number.
std::optional<int> exitStatus(pid_t pid);
// Waits until the child ends and returns its exit status as above; nullopt when `pid` is
// not a child of this program.
std::optional<int> waitForExit(pid_t pid);

} // namespace zentu::platform
