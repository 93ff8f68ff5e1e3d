/*
 * Starts child programs with posix_spawn and collects how they ended through waitpid.
 * startProgram() hands back a pid, which the caller keeps and passes either to exitStatus() for a
 * look without waiting or to waitForExit() to block. Both turn the raw wait status into one number
 * the same way.
 */
#include "platform/process.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zentu::platform {

namespace {

// A child that exits with 3 gives 3; one killed by signal 9 gives 128 + 9 = 137.
std::optional<int> statusOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return std::nullopt;
}

} // namespace

void sleepFor(std::chrono::milliseconds duration) {
    if (duration.count() > 0) {
        std::this_thread::sleep_for(duration);
    }
}

bool isExecutable(const std::filesystem::path& file) {
    struct stat info {};
    // The regular file test is needed because a folder may also carry execute permission.
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(file.c_str(), X_OK) == 0;
}

StartResult startProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::optional<std::filesystem::path>& workingFolder) {
    StartResult result;
    if (!isExecutable(program)) {
        result.failure = "Not an executable program: " + program.string();
        return result;
    }

    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(program.string());
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers are taken only once texts is complete: a later insertion could move the strings
    // and leave argv pointing at freed memory. The list must end with a null pointer.
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (workingFolder) {
        // The folder change takes place in the child, so this program's own working folder stays
        // as it is.
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder->c_str());
    }
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    // posix_spawn returns the error number itself, so errno is not consulted.
    if (error != 0) {
        result.failure = std::strerror(error);
        return result;
    }
    result.started = true;
    result.pid = pid;
    return result;
}

std::optional<int> exitStatus(pid_t pid) {
    int status = 0;
    // waitpid gives 0 while the child runs and -1 when there is no such child; both become
    // nullopt. The status can be collected once, so a caller must keep the first value it gets.
    if (::waitpid(pid, &status, WNOHANG) == pid) {
        return statusOf(status);
    }
    return std::nullopt;
}

std::optional<int> waitForExit(pid_t pid) {
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(pid, &status, 0);
    } while (done == -1 && errno == EINTR);
    return done == pid ? statusOf(status) : std::nullopt;
}

} // namespace zentu::platform
