// A second program for the engine's two-process tests: a forked child that runs a body and
// talks to the test over two pipes, one byte per message. Every wait of the test side is
// bounded, so a child that hangs or dies fails the test instead of stalling it; a child whose
// test goes away sees its pipe close and ends, and it dies with the test process in any case.
//
// Fork before the test opens any store: a child must never use a database connection or a
// lock file description that it inherited.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <exception>
#include <functional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zentu::engine::testing {

// The child's end of the pipes.
class ParentChannel {
public:
    ParentChannel(int in, int out) : m_in(in), m_out(out) {}
    // The next byte from the test; the child ends when the test has gone.
    char receive() {
        char c = 0;
        while (true) {
            const ssize_t n = ::read(m_in, &c, 1);
            if (n == 1)
                return c;
            if (n == 0 || errno != EINTR)
                ::_exit(3);
        }
    }
    void send(char c) {
        while (::write(m_out, &c, 1) != 1 && errno == EINTR) {
        }
    }
    void send(bool flag) { send(flag ? '1' : '0'); }

private:
    int m_in;
    int m_out;
};

class ChildProcess {
public:
    // A body that throws sends 'E' and ends the child with status 2; one that returns ends it
    // with status 0.
    explicit ChildProcess(const std::function<void(ParentChannel&)>& body) {
        int toChild[2];
        int toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0)
            throw std::runtime_error("pipe failed");
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid < 0)
            throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(3);
            ::close(toChild[1]);
            ::close(toParent[0]);
            ParentChannel channel(toChild[0], toParent[1]);
            try {
                body(channel);
            } catch (...) {
                channel.send('E');
                ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        m_out = toChild[1];
        m_in = toParent[0];
    }

    ~ChildProcess() {
        if (m_pid > 0)
            kill();
        ::close(m_in);
        ::close(m_out);
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The child's next byte, or 'T' when none came within the limit, 'X' when it ended.
    char receive(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        pollfd p{m_in, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(limit.count()));
        if (ready <= 0)
            return 'T';
        char c = 0;
        return ::read(m_in, &c, 1) == 1 ? c : 'X';
    }
    void send(char c) { ASSERT_EQ(1, ::write(m_out, &c, 1)); }

    // Kills the child at once (as a crash or a power cut would end a workstation's program)
    // and reaps it: the kernel has dropped its locks when this returns.
    void kill() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    // The child's exit status once it ends (killing it after the limit): -1 when killed.
    int wait(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

} // namespace zentu::engine::testing
