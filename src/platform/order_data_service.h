// The order data service: other programs of the same user on this machine ask the running
// program for named items (fields of the current saved order) over a Unix domain socket.
//
// WHO MAY ASK. Only the user running the program. Three fences hold, each on its own: the
// socket lives in the user's private runtime folder (mode 0700), the socket file itself is
// 0600, and every connection's peer is checked with SO_PEERCRED when it is accepted: a peer
// whose user id differs from ours is closed before a single line of it is read. A file system
// that ignores permissions (or a caller that loosens them) leaves the peer check standing.
//
// THE CONVERSATION. Lines of text ending in "\n", one answer line per line asked, in order:
//   INITIATE <service> <topic>   -> OK | ERROR <reason>     (opens the conversation)
//   REQUEST <item>               -> DATA <item> <text> | NODATA <item>
//   ADVISE <item>                -> OK                      (accepted; no change notice is sent)
//   UNADVISE <item>              -> OK
//   TERMINATE                    -> OK, and the connection is closed
// Actions and service and topic names are compared in capitals. An item is one word; the
// answer carries it back as the client wrote it. In <text> a backslash is written "\\", a
// line feed "\n" and a carriage return "\r", so that every answer stays one line. A line
// longer than kMaxLineLength closes the connection after "ERROR line too long".
//
// THE LOOP. The service never blocks and starts no thread: it keeps the listening socket and
// every connection in one epoll set, whose descriptor (fd()) becomes readable whenever there is
// work. The application watches that descriptor (a QSocketNotifier) and calls serviceOnce(),
// which does a bounded share of the work that can be done now and returns; whatever is left
// keeps the descriptor ready, so the window's own events run between two turns.
//
// A CLIENT THAT MISBEHAVES must not freeze the window or starve the others, even one of our own
// user's programs gone wrong:
// - One that asks and never reads: once a connection's unsent answers reach kMaxUnsentAnswers,
//   the service stops reading it (its requests wait in the host's socket buffers, not in ours)
//   and reads it again when the client has taken enough for the answers to fall below.
// - One that floods: a turn reads at most kReadPerTurn bytes from each connection and ends
//   after kTurnTime; the next turn starts with the connections the last one did not reach.
// - One that connects and says nothing: a connection through which no byte has moved either
//   way for kIdleSeconds by the clock is closed. When every place is taken, a newcomer takes
//   the place of the connection quiet the longest, so idle connections never lock anyone out.
#pragma once

#include "platform/clock.h"
#include "platform/environment.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zentu::platform {

// The host refused a step of the service or the client (a folder, a socket, a connection).
// The message names the step and the host's reason.
class OrderDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder for this user's sockets: $XDG_RUNTIME_DIR when it is a directory owned by this
// user and closed to others; otherwise "zentu-runtime-<uid>" in the temporary folder, made
// with mode 0700 when missing. Throws OrderDataError when that folder exists but is not a
// directory of this user's (a link, another user's folder), and closes it to others (0700)
// when it is this user's but open to them.
std::filesystem::path privateRuntimeFolder(const Environment& environment);

// Where the service of that name listens: "<service>.sock" in the private runtime folder.
std::filesystem::path serviceSocketPath(const Environment& environment, std::string_view service);

// Escapes and unescapes the answer text of a DATA line (see THE CONVERSATION).
std::string escapeAnswer(std::string_view text);
std::string unescapeAnswer(std::string_view text);

// One call of a topic's procedure: the conversation's channel, the action in capitals
// ("INITIATE", "REQUEST", "ADVISE", "UNADVISE", "TERMINATE") and the item as the client
// wrote it (empty for INITIATE and TERMINATE).
struct TopicCall {
    int channel = 0;
    std::string action;
    std::string item;
};

class OrderDataService {
public:
    static constexpr std::size_t kMaxLineLength = 1024;
    static constexpr std::size_t kMaxConnections = 32;
    static constexpr std::size_t kMaxUnsentAnswers = 64 * 1024;
    static constexpr std::size_t kReadPerTurn = 16 * 1024;
    static constexpr std::chrono::milliseconds kTurnTime{10};
    static constexpr int kIdleSeconds = 60;

    // Answers a call; a REQUEST answers by calling answer() for the call's channel before it
    // returns (a request left unanswered gets NODATA). False refuses an INITIATE (ERROR
    // refused); for the other actions the result is not sent on.
    using TopicProcedure = std::function<bool(OrderDataService&, const TopicCall&)>;

    // Times quiet connections by the system clock.
    explicit OrderDataService(std::string service);
    // Times quiet connections by `clock`, which must outlive the service.
    OrderDataService(std::string service, const Clock& clock);
    ~OrderDataService(); // closes every connection and removes the socket file
    OrderDataService(const OrderDataService&) = delete;
    OrderDataService& operator=(const OrderDataService&) = delete;

    const std::string& service() const { return m_service; }
    // Serves a topic (its name compared in capitals) with `procedure`, replacing an earlier one.
    void defineTopic(std::string_view topic, TopicProcedure procedure);

    enum class ListenResult {
        Listening,
        AlreadyServed, // another live program answers on that socket; it is left alone
    };
    // Binds and listens on `socket` (a socket file left by a program that died is removed
    // first) and makes it 0600. Throws OrderDataError when the host refuses, or when the
    // path is too long for a socket address. Requires: not listening yet.
    ListenResult listen(const std::filesystem::path& socket);
    bool listening() const { return m_listener >= 0; }
    const std::filesystem::path& socketPath() const { return m_socketPath; }

    // The descriptor to watch for reading: ready whenever serviceOnce() has work.
    int fd() const { return m_epoll; }
    // One turn: closes the connections quiet for kIdleSeconds, then accepts, reads, answers
    // and writes what can be done without waiting, within the bounds of A CLIENT THAT
    // MISBEHAVES. Work left over keeps fd() ready. Whatever a topic procedure throws reaches
    // the caller, after the asking connection got "ERROR request failed".
    void serviceOnce();

    // Sends the answer to a request on `channel`, under the item name as the client wrote it.
    // Requires: called from the topic procedure of that channel's REQUEST.
    void answer(int channel, std::string_view item, std::string_view text);

    std::size_t connectionCount() const { return m_connections.size(); }
    // What the connections hold in memory: lines read and not yet answered, answers not yet
    // sent. One connection holds at most kReadPerTurn + kMaxLineLength of the first and
    // kMaxUnsentAnswers plus one answer line of the second.
    std::size_t bufferedBytes() const;

private:
    struct Connection;

    using TurnEnd = std::chrono::steady_clock::time_point;

    void closeQuiet();
    void acceptAll(TurnEnd turnEnd);
    void serve(Connection& connection, TurnEnd turnEnd);
    void readSome(Connection& connection);
    void answerLines(Connection& connection, TurnEnd turnEnd);
    void handleLine(Connection& connection, std::string_view line);
    void flush(Connection& connection);
    void drop(int channel);
    void prepareNextTurn();

    std::string m_service;
    Clock m_systemClock;
    const Clock* m_clock;
    std::map<std::string, TopicProcedure, std::less<>> m_topics; // keyed by the name in capitals
    std::filesystem::path m_socketPath;
    int m_listener = -1;
    int m_epoll = -1;
    int m_wake = -1;  // an eventfd: ready while lines read are left to answer
    int m_timer = -1; // a timerfd: ready when the quietest connection's time is up
    int m_nextChannel = 1;
    int m_resumeAfter = 0; // the last channel served before a turn ran out of time
    std::uint64_t m_socketInode = 0;
    std::map<int, std::unique_ptr<Connection>> m_connections; // by channel
    Connection* m_answering = nullptr; // the connection whose REQUEST is being answered
};

} // namespace zentu::platform
