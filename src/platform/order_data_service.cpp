/*
 * Answers line requests from programs of the same user over a Unix socket, in short turns on the
 * caller's thread. After listen(), serviceOnce() runs one turn: it closes idle clients, accepts
 * new ones and, while time lasts, calls serve() for each. Bytes go from readSome() through
 * answerLines() to handleLine() and the topic's procedure; answers collect in the connection's
 * output until flush() sends them. One epoll set holds the sockets, an eventfd for leftover work
 * and a timerfd for idle clients. flush() and drop() may destroy a Connection, so a reference to
 * it must not be trusted after them.
 */
#include "platform/order_data_service.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zentu::platform {

namespace {

// The error number is a parameter because closing a descriptor before the call may overwrite
// errno.
[[noreturn]] void refused(const std::string& step, int error) {
    throw OrderDataError(step + ": " + std::strerror(error));
}

std::string upper(std::string_view text) {
    std::string result(text);
    // toupper is undefined for negative values, so each byte goes in as unsigned char.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// The words of a line, split at runs of blanks.
std::vector<std::string_view> words(std::string_view line) {
    // The views point into the caller's text and last no longer than it does. "REQUEST  price "
    // gives "REQUEST" (0 to 7) and "price" (9 to 14); the search from 14 then finds only a blank
    // and stops.
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        // After the last word find returns npos, the largest value, so the smaller of the two is
        // the end of the line.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        result.push_back(line.substr(start, end - start));
        at = end;
    }
    return result;
}

sockaddr_un socketAddress(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = socket.native();
    // The ending zero is copied too, so a path may fill all but one byte of sun_path. An empty
    // path would leave a leading zero byte, which on Linux does not name a file.
    if (text.empty() || text.size() >= sizeof(address.sun_path)) {
        throw OrderDataError("The socket path is too long for a socket address: " + text);
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// Whether a live program accepts connections on the socket file.
bool someoneListens(const std::filesystem::path& socket) {
    const sockaddr_un address = socketAddress(socket);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        refused("Cannot make a socket", errno);
    }
    // A connect to a listening socket succeeds before the other side accepts it, so a live but
    // busy service still counts as answering.
    const bool answered =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(probe);
    return answered;
}

} // namespace

// The session's own runtime folder is taken only if it is a real directory of this user with no
// rights for group or others; otherwise, without an error, a folder under the temporary directory
// is made or reused. Failures there do throw.
std::filesystem::path privateRuntimeFolder(const Environment& environment) {
    const uid_t self = ::geteuid();
    const std::string runtime = environment.value("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
        struct stat info {};
        // lstat does not follow a link, so a link to a directory fails the directory test. Mode
        // 0700 leaves 0 under the mask 077, while 0750 leaves 050 and is passed over.
        if (::lstat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == self &&
            (info.st_mode & 077) == 0) {
            return runtime;
        }
    }

    std::string temp = environment.value("TMPDIR");
    if (temp.empty()) {
        temp = "/tmp";
    }
    // The user id in the name keeps users who share one temporary directory apart, as in
    // /tmp/zentu-runtime-1000.
    const std::filesystem::path folder =
        std::filesystem::path(temp) / ("zentu-runtime-" + std::to_string(self));
    // A folder that exists already is no failure here, but nothing is known about it yet: the
    // type, owner and mode checks below must stay.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        refused("Cannot make the folder " + folder.string(), errno);
    }
    // Someone else may have made it first, or planted a link there: only our own directory
    // will do.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        refused("Cannot read the folder " + folder.string(), errno);
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != self) {
        throw OrderDataError("The folder " + folder.string() +
                             " is not a private folder of this user.");
    }
    // Our own directory with looser rights is narrowed rather than refused. This comes after the
    // owner check, so only a folder of this user is changed.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        refused("Cannot close the folder " + folder.string() + " to other users", errno);
    }
    return folder;
}

std::filesystem::path serviceSocketPath(const Environment& environment, std::string_view service) {
    // The service name goes in as given, so its case counts here, although INITIATE ignores it.
    return privateRuntimeFolder(environment) / (std::string(service) + ".sock");
}

// An answer must fit on one line, so line ends are written as two visible characters. The
// backslash is doubled as well, or a text that already holds a backslash and an "n" would come
// back as a line feed.
std::string escapeAnswer(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string unescapeAnswer(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char next = text[++i];
        // Any character other than "n" and "r" stands for itself, which also turns a doubled
        // backslash back into one.
        result += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return result;
}

// The state of one client. It does not close its descriptor itself: drop() or the service's
// destructor does that.
struct OrderDataService::Connection {
    int fd = -1;
    int channel = 0;
    std::string topic; // in capitals; empty until INITIATE
    std::string input;
    std::string output;
    bool answered = false;
    bool ended = false;    // the peer writes no more; not read again
    bool closing = false;  // drop once the output is written
    bool readable = false; // it may hold bytes to read (new, or epoll said so)
    std::uint32_t watched = EPOLLIN | EPOLLRDHUP; // the events epoll reports for it
    engine::DateTime lastActivity;                // when a byte last moved either way

    // Whether a line read waits to be answered and its answer would be taken now.
    bool canAnswer() const {
        // An ended client counts even without a whole line, so that it gets another turn in which
        // serve() can close it. With too many unsent answers it waits for EPOLLOUT instead.
        return !closing && output.size() < kMaxUnsentAnswers &&
               (ended || input.find('\n') != std::string::npos);
    }
};

namespace {

// The epoll set names each descriptor by a number: connections by their channel (from 1).
constexpr std::uint64_t kListenerId = 0;
// The two highest numbers cannot meet a channel, which is a positive int.
constexpr std::uint64_t kWakeId = ~std::uint64_t{0};
constexpr std::uint64_t kTimerId = ~std::uint64_t{0} - 1;

// Negative when `to` is the earlier. From 23:59:50 to 00:00:10 on the next day it is 86400 + 10 -
// 86390 = 20.
long long secondsBetween(const engine::DateTime& from, const engine::DateTime& to) {
    return from.date().daysUntil(to.date()) * 86400 + to.secondsOfDay() - from.secondsOfDay();
}

// Empties an eventfd or timerfd, so that it is ready again only for new news.
void takeNotice(int fd) {
    // One read of eight bytes resets the counter. Both descriptors are non-blocking, so with
    // nothing to take the read fails with EAGAIN and the loop ends.
    std::uint64_t count = 0;
    while (::read(fd, &count, sizeof(count)) < 0 && errno == EINTR) {
    }
}

} // namespace

OrderDataService::OrderDataService(std::string service)
    : m_service(std::move(service)), m_clock(&m_systemClock) {
    // A constructor that throws gets no destructor call, so what was opened so far is closed here.
    // errno is saved before the closes can change it.
    const auto fail = [this](const char* step) {
        const int error = errno;
        for (const int fd : {m_epoll, m_wake, m_timer}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        refused(step, error);
    };
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_epoll < 0) {
        fail("Cannot make the event set of the order data service");
    }
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_wake < 0 || m_timer < 0) {
        fail("Cannot make the timers of the order data service");
    }
    for (const auto& [fd, id] : {std::pair{m_wake, kWakeId}, std::pair{m_timer, kTimerId}}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = id;
        if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0) {
            fail("Cannot watch the timers of the order data service");
        }
    }
}

OrderDataService::OrderDataService(std::string service, const Clock& clock)
    : OrderDataService(std::move(service)) {
    // Only the address is kept, so the clock must outlive the service.
    m_clock = &clock;
}

OrderDataService::~OrderDataService() {
    for (const auto& [channel, connection] : m_connections) {
        ::close(connection->fd);
    }
    if (m_listener >= 0) {
        ::close(m_listener);
        // Only our own socket file goes: another copy may have bound the name since.
        struct stat info {};
        // The inode was noted by listen() right after the bind; a different one means the name now
        // belongs to another socket.
        if (::lstat(m_socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
            info.st_ino == m_socketInode) {
            ::unlink(m_socketPath.c_str());
        }
    }
    ::close(m_timer);
    ::close(m_wake);
    ::close(m_epoll);
}

void OrderDataService::defineTopic(std::string_view topic, TopicProcedure procedure) {
    // Keys are kept in capitals, so "Prices" and "PRICES" are one topic and the later definition
    // replaces the earlier.
    m_topics[upper(topic)] = std::move(procedure);
}

// To be called once per object. The members are set only after every step has succeeded, so after
// a failure the object is still not listening and the destructor leaves the path alone.
OrderDataService::ListenResult OrderDataService::listen(const std::filesystem::path& socket) {
    assert(m_listener < 0);
    const sockaddr_un address = socketAddress(socket);

    // A socket file is left behind by a program that died; one that answers is alive.
    struct stat info {};
    // lstat looks at the name itself, so a link is refused as another file even if it leads to a
    // socket.
    if (::lstat(socket.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            throw OrderDataError("The path " + socket.string() + " is taken by another file.");
        }
        if (someoneListens(socket)) {
            return ListenResult::AlreadyServed;
        }
        if (::unlink(socket.c_str()) != 0) {
            refused("Cannot remove the old socket " + socket.string(), errno);
        }
    }

    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        refused("Cannot make a socket", errno);
    }
    const auto fail = [&](const std::string& step) {
        const int error = errno;
        ::close(listener);
        refused(step, error);
    };
    // The path is not removed when the bind fails, since a file there now would be someone else's.
    // The later failures do remove it, because by then it is ours.
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        fail("Cannot bind the socket " + socket.string());
    }
    // The rights are narrowed between bind and listen: until listen is called a connect is
    // refused, so no client gets in under the wider mode. The same step reads the inode for the
    // destructor.
    if (::chmod(socket.c_str(), 0600) != 0 || ::lstat(socket.c_str(), &info) != 0) {
        const int error = errno;
        ::unlink(socket.c_str());
        ::close(listener);
        refused("Cannot close the socket " + socket.string() + " to other users", error);
    }
    if (::listen(listener, 16) != 0) {
        ::unlink(socket.c_str());
        fail("Cannot listen on the socket " + socket.string());
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenerId;
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, listener, &event) != 0) {
        ::unlink(socket.c_str());
        fail("Cannot watch the socket " + socket.string());
    }
    m_listener = listener;
    m_socketPath = socket;
    m_socketInode = info.st_ino;
    return ListenResult::Listening;
}

void OrderDataService::serviceOnce() {
    // One end time is handed down to accepting, reading and answering. It is checked between
    // steps, so a slow topic procedure can still overrun it.
    const TurnEnd turnEnd = std::chrono::steady_clock::now() + kTurnTime;
    // However the turn ends, a topic procedure's failure included, work left over must keep
    // fd() ready and the next quiet connection must still be closed on time.
    struct NextTurn {
        OrderDataService& service;
        ~NextTurn() { service.prepareNextTurn(); }
    } nextTurn{*this};
    // Both notices are cleared before the work, not after it, so that what prepareNextTurn() sets
    // at the end of this turn still stands for the next.
    takeNotice(m_wake);
    takeNotice(m_timer);
    closeQuiet();

    // The spare places cover the listener, the eventfd and the timer, so one call can report every
    // descriptor. The timeout of 0 means the turn never waits here.
    std::array<epoll_event, kMaxConnections + 8> events{};
    const int count = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), 0);
    if (count < 0) {
        if (errno == EINTR) {
            return;
        }
        refused("Cannot read the event set of the order data service", errno);
    }
    bool newcomers = false;
    for (int i = 0; i < count; ++i) {
        const epoll_event& event = events[static_cast<std::size_t>(i)];
        if (event.data.u64 == kListenerId) {
            newcomers = true;
        } else if (event.data.u64 != kWakeId && event.data.u64 != kTimerId) {
            const auto found = m_connections.find(static_cast<int>(event.data.u64));
            if (found != m_connections.end() &&
                (event.events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP))) {
                // Only marked here; the reading is done in serve(). EPOLLOUT needs no mark,
                // because serve() sends owed output first in any case.
                found->second->readable = true;
            }
        }
    }
    if (newcomers) {
        acceptAll(turnEnd);
    }

    // Every connection gets its share, starting after the one where the last turn ran out of
    // time, so that a busy client cannot keep the same others waiting turn after turn.
    std::vector<int> order;
    order.reserve(m_connections.size());
    for (auto at = m_connections.upper_bound(m_resumeAfter); at != m_connections.end(); ++at) {
        order.push_back(at->first);
    }
    // With clients 1 to 4 and a last turn that stopped after 2, the order is 3, 4, 1, 2. With
    // m_resumeAfter at 0 the first loop takes them all.
    for (auto at = m_connections.begin(); at != m_connections.end() && at->first <= m_resumeAfter;
         ++at) {
        order.push_back(at->first);
    }
    // If time is up before anyone is served, the old starting point is kept instead of going back
    // to the first client.
    int lastServed = m_resumeAfter;
    m_resumeAfter = 0;
    for (const int channel : order) {
        if (std::chrono::steady_clock::now() >= turnEnd) {
            m_resumeAfter = lastServed;
            break;
        }
        // A connection dropped earlier in this turn has nothing left to do.
        if (const auto found = m_connections.find(channel); found != m_connections.end()) {
            serve(*found->second, turnEnd); // may drop the connection
        }
        lastServed = channel;
    }
}

void OrderDataService::closeQuiet() {
    const engine::DateTime now = m_clock->now();
    // The channels are gathered first, because drop() erases from the map that the loop walks
    // through.
    std::vector<int> quiet;
    for (const auto& [channel, connection] : m_connections) {
        const long long seconds = secondsBetween(connection->lastActivity, now);
        if (seconds >= kIdleSeconds) {
            quiet.push_back(channel);
        } else if (seconds < 0) {
            connection->lastActivity = now; // the clock was set back: count from now
        }
    }
    for (const int channel : quiet) {
        drop(channel);
    }
}

void OrderDataService::acceptAll(TurnEnd turnEnd) {
    // Newcomers beyond the time limit stay in the listen queue, and the listener is reported again
    // next turn.
    while (std::chrono::steady_clock::now() < turnEnd) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return; // EAGAIN: no one else is waiting; other errors: try again next turn
        }
        // The peer check: another user's program is closed unheard, whatever the file
        // permissions let through.
        ucred peer{};
        socklen_t size = sizeof(peer);
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        if (m_connections.size() >= kMaxConnections) {
            // The first of the quietest is the one that has waited longest of them.
            const auto quietest = std::min_element(
                m_connections.begin(), m_connections.end(), [](const auto& a, const auto& b) {
                    return a.second->lastActivity < b.second->lastActivity;
                });
            // A full house gives up its quietest client rather than turning the newcomer away.
            drop(quietest->first);
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        // Numbers go up with each client, so a dropped client's number does not pass to the next
        // one, even when the kernel reuses the descriptor.
        connection->channel = m_nextChannel++;
        connection->lastActivity = m_clock->now();
        connection->readable = true; // it may have asked already
        epoll_event event{};
        event.events = connection->watched;
        event.data.u64 = static_cast<std::uint64_t>(connection->channel);
        if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        m_connections[connection->channel] = std::move(connection);
    }
}

// Sends, answers, reads at most once, answers what was read, then decides on closing and sends
// again. The last flush() may destroy the connection, so nothing may touch it afterwards.
void OrderDataService::serve(Connection& connection, TurnEnd turnEnd) {
    // Answers already owed go first: sending them may make room for more.
    if (const int channel = connection.channel; !connection.output.empty()) {
        flush(connection); // may drop the connection
        if (!m_connections.contains(channel)) {
            return;
        }
    }
    answerLines(connection, turnEnd);
    // More is read only when every whole line read is answered and the answers are taken.
    if (connection.readable && !connection.ended && !connection.closing &&
        connection.output.size() < kMaxUnsentAnswers &&
        connection.input.find('\n') == std::string::npos &&
        std::chrono::steady_clock::now() < turnEnd) {
        readSome(connection);
        answerLines(connection, turnEnd);
    }
    // The mark can go even if bytes remain: the epoll set is level-triggered and reports them
    // again while reading is watched.
    connection.readable = false;

    // Without this check a client that never sends a line feed could make the input grow without
    // end. Whole lines that are too long are caught in handleLine().
    if (!connection.closing && connection.input.size() > kMaxLineLength &&
        connection.input.find('\n') == std::string::npos) {
        connection.output += "ERROR line too long\n";
        connection.closing = true;
    }
    // The peer has stopped writing: once its last line is answered it may read what it asked.
    if (connection.ended && connection.input.find('\n') == std::string::npos) {
        connection.closing = true;
    }
    if (connection.closing) {
        connection.input.clear();
    }
    flush(connection);
}

void OrderDataService::readSome(Connection& connection) {
    std::array<char, 4096> buffer{};
    // The limit per turn keeps one fast sender from holding up the others; the rest stays in the
    // socket.
    std::size_t room = kReadPerTurn;
    while (room > 0) {
        const ssize_t got = ::read(connection.fd, buffer.data(), std::min(buffer.size(), room));
        if (got > 0) {
            connection.input.append(buffer.data(), static_cast<std::size_t>(got));
            connection.lastActivity = m_clock->now();
            room -= static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // No bytes means end of file. EAGAIN only means nothing more for now, and any other error
        // is treated like the end.
        connection.ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        return;
    }
}

void OrderDataService::answerLines(Connection& connection, TurnEnd turnEnd) {
    // The lines are taken out first: a topic procedure that throws drops the connection.
    std::string pending = std::move(connection.input);
    connection.input.clear();
    std::size_t at = 0;
    std::size_t newline = 0;
    // The output limit is tested before each line, so the last answer taken may carry the output
    // past it. Lines not reached stay in the input for a later turn.
    while (!connection.closing && connection.output.size() < kMaxUnsentAnswers &&
           std::chrono::steady_clock::now() < turnEnd &&
           (newline = pending.find('\n', at)) != std::string::npos) {
        // The view points into the local text, not into the connection. With "A\r\nB\nC" the lines
        // are "A" and "B", `at` ends at 5, and "C" goes back to wait for its line feed.
        std::string_view line(pending.data() + at, newline - at);
        at = newline + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        handleLine(connection, line);
    }
    pending.erase(0, at);
    connection.input = std::move(pending);
}

void OrderDataService::handleLine(Connection& connection, std::string_view line) {
    if (line.size() > kMaxLineLength) {
        connection.output += "ERROR line too long\n";
        connection.closing = true;
        return;
    }
    const std::vector<std::string_view> parts = words(line);
    // A blank line has no words and so gets the answer for an unknown action; it is not skipped.
    const std::string action = parts.empty() ? std::string() : upper(parts[0]);

    if (action == "INITIATE") {
        if (!connection.topic.empty()) {
            connection.output += "ERROR conversation already open\n";
            return;
        }
        const auto topic = parts.size() == 3 ? m_topics.find(upper(parts[2])) : m_topics.end();
        // Service and topic match in any case, and all three mistakes get the same answer.
        if (parts.size() != 3 || upper(parts[1]) != upper(m_service) || topic == m_topics.end()) {
            connection.output += "ERROR no such service or topic\n";
            return;
        }
        // The procedure may refuse the conversation. m_answering is not set at this point, so
        // answer() must not be called from here.
        if (!topic->second(*this, {connection.channel, action, {}})) {
            connection.output += "ERROR refused\n";
            return;
        }
        // Set only after consent, so a refused client may try INITIATE again on the same
        // connection.
        connection.topic = topic->first;
        connection.output += "OK\n";
        return;
    }

    const bool takesItem = action == "REQUEST" || action == "ADVISE" || action == "UNADVISE";
    if (!takesItem && action != "TERMINATE") {
        connection.output += "ERROR unknown action\n";
        return;
    }
    if (connection.topic.empty()) {
        connection.output += "ERROR no conversation\n";
        return;
    }
    if (takesItem && parts.size() != 2) {
        connection.output += "ERROR an item is one word\n";
        return;
    }
    const std::string item = takesItem ? std::string(parts[1]) : std::string();
    const TopicProcedure& procedure = m_topics.at(connection.topic);

    // Cleared for each action, or an earlier REQUEST's answer would hide that this one got none.
    connection.answered = false;
    m_answering = &connection;
    try {
        procedure(*this, {connection.channel, action, item});
    } catch (...) {
        m_answering = nullptr;
        connection.output += "ERROR request failed\n";
        connection.closing = true;
        // The exception skips the flush at the end of serve(), so the error line is sent from
        // here. The connection may be gone afterwards; lines still waiting are lost with the local
        // text in answerLines().
        flush(connection);
        throw;
    }
    m_answering = nullptr;

    if (action == "REQUEST") {
        if (!connection.answered) {
            connection.output += "NODATA " + item + "\n";
        }
    } else {
        // The procedure's return value is not looked at here; apart from INITIATE, only an
        // exception makes an action fail.
        connection.output += "OK\n";
        connection.closing = action == "TERMINATE";
    }
}

void OrderDataService::answer(int channel, std::string_view item, std::string_view text) {
    // Answers are taken only while the procedure runs for this very channel. The text is just
    // queued; flush() sends it later.
    assert(m_answering && m_answering->channel == channel);
    const auto found = m_connections.find(channel);
    if (found == m_connections.end()) {
        return; // the client has gone
    }
    Connection& connection = *found->second;
    connection.output += "DATA " + std::string(item) + " " + escapeAnswer(text) + "\n";
    connection.answered = true;
}

void OrderDataService::flush(Connection& connection) {
    while (!connection.output.empty()) {
        const ssize_t sent =
            ::send(connection.fd, connection.output.data(), connection.output.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            // The socket may take only part of the text, so what was taken is cut off and the rest
            // is tried again until the socket is full.
            connection.output.erase(0, static_cast<std::size_t>(sent));
            connection.lastActivity = m_clock->now();
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        drop(connection.channel); // the peer is gone
        return;
    }
    // A closing connection lives until its last answer has been sent, and only then is dropped.
    if (connection.output.empty() && connection.closing) {
        drop(connection.channel);
        return;
    }
    // A connection that has ended is not read any more: its end of file would wake the loop
    // forever. One whose answers pile up is not read until the client takes them.
    const bool reading =
        !connection.closing && !connection.ended && connection.output.size() < kMaxUnsentAnswers;
    // EPOLLOUT is watched only while output is left: a socket with room is ready nearly all the
    // time and would keep waking the loop.
    const std::uint32_t wanted =
        (reading ? EPOLLIN | EPOLLRDHUP : 0u) | (connection.output.empty() ? 0u : EPOLLOUT);
    if (wanted != connection.watched) {
        epoll_event event{};
        event.events = wanted;
        event.data.u64 = static_cast<std::uint64_t>(connection.channel);
        if (::epoll_ctl(m_epoll, EPOLL_CTL_MOD, connection.fd, &event) != 0) {
            drop(connection.channel);
            return;
        }
        connection.watched = wanted;
    }
}

// Does nothing for a channel already dropped. The erase destroys the Connection, so every
// reference to it ends here.
void OrderDataService::drop(int channel) {
    const auto found = m_connections.find(channel);
    if (found == m_connections.end()) {
        return;
    }
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, found->second->fd, nullptr);
    ::close(found->second->fd);
    if (m_answering == found->second.get()) {
        m_answering = nullptr;
    }
    m_connections.erase(found);
}

// Counts text held in both directions. Input that answerLines() has taken out is not counted until
// it is put back.
std::size_t OrderDataService::bufferedBytes() const {
    std::size_t total = 0;
    for (const auto& [channel, connection] : m_connections) {
        total += connection->input.size() + connection->output.size();
    }
    return total;
}

void OrderDataService::prepareNextTurn() {
    // Bytes already read raise no epoll event, so without the eventfd the lines left over would
    // wait until the client sent something more.
    const bool workLeft = std::any_of(m_connections.begin(), m_connections.end(),
                                      [](const auto& entry) { return entry.second->canAnswer(); });
    if (workLeft) {
        const std::uint64_t one = 1;
        while (::write(m_wake, &one, sizeof(one)) < 0 && errno == EINTR) {
        }
    }
    // Wake for the connection whose quiet minute ends first; never sooner than a second, so a
    // clock that stands still (as in tests) cannot make the loop spin.
    itimerspec when{};
    // With no clients the timer value stays zero, which disarms it.
    if (!m_connections.empty()) {
        const engine::DateTime now = m_clock->now();
        long long seconds = kIdleSeconds;
        for (const auto& [channel, connection] : m_connections) {
            // A client 20 seconds quiet leaves kIdleSeconds - 20. If the clock was set back the
            // difference is negative, and the starting value keeps the wait from exceeding
            // kIdleSeconds.
            seconds =
                std::min(seconds, kIdleSeconds - secondsBetween(connection->lastActivity, now));
        }
        when.it_value.tv_sec = static_cast<time_t>(std::max(seconds, 1LL));
    }
    ::timerfd_settime(m_timer, 0, &when, nullptr);
}

} // namespace zentu::platform
