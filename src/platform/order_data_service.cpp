#include "platform/order_data_service.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zentu::platform {

namespace {

[[noreturn]] void refused(const std::string& step, int error) {
    throw OrderDataError(step + ": " + std::strerror(error));
}

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// The words of a line, split at runs of blanks.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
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
    const bool answered =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(probe);
    return answered;
}

} // namespace

std::filesystem::path privateRuntimeFolder(const Environment& environment) {
    const uid_t self = ::geteuid();
    const std::string runtime = environment.value("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
        struct stat info {};
        if (::lstat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == self &&
            (info.st_mode & 077) == 0) {
            return runtime;
        }
    }

    std::string temp = environment.value("TMPDIR");
    if (temp.empty()) {
        temp = "/tmp";
    }
    const std::filesystem::path folder =
        std::filesystem::path(temp) / ("zentu-runtime-" + std::to_string(self));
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
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        refused("Cannot close the folder " + folder.string() + " to other users", errno);
    }
    return folder;
}

std::filesystem::path serviceSocketPath(const Environment& environment, std::string_view service) {
    return privateRuntimeFolder(environment) / (std::string(service) + ".sock");
}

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
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char next = text[++i];
        result += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return result;
}

struct OrderDataService::Connection {
    int fd = -1;
    int channel = 0;
    std::string topic; // in capitals; empty until INITIATE
    std::string input;
    std::string output;
    bool answered = false;
    bool closing = false;                         // drop once the output is written
    std::uint32_t watched = EPOLLIN | EPOLLRDHUP; // the events epoll reports for it
};

OrderDataService::OrderDataService(std::string service) : m_service(std::move(service)) {
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_epoll < 0) {
        refused("Cannot make the event set of the order data service", errno);
    }
}

OrderDataService::~OrderDataService() {
    for (const auto& [channel, connection] : m_connections) {
        ::close(connection->fd);
    }
    if (m_listener >= 0) {
        ::close(m_listener);
        // Only our own socket file goes: another copy may have bound the name since.
        struct stat info {};
        if (::lstat(m_socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
            info.st_ino == m_socketInode) {
            ::unlink(m_socketPath.c_str());
        }
    }
    ::close(m_epoll);
}

void OrderDataService::defineTopic(std::string_view topic, TopicProcedure procedure) {
    m_topics[upper(topic)] = std::move(procedure);
}

OrderDataService::ListenResult OrderDataService::listen(const std::filesystem::path& socket) {
    assert(m_listener < 0);
    const sockaddr_un address = socketAddress(socket);

    // A socket file is left behind by a program that died; one that answers is alive.
    struct stat info {};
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
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        fail("Cannot bind the socket " + socket.string());
    }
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
    event.data.u64 = 0; // channel 0: the listener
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
    std::array<epoll_event, 32> events{};
    const int count = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), 0);
    if (count < 0) {
        if (errno == EINTR) {
            return;
        }
        refused("Cannot read the event set of the order data service", errno);
    }
    for (int i = 0; i < count; ++i) {
        const int channel = static_cast<int>(events[static_cast<std::size_t>(i)].data.u64);
        if (channel == 0) {
            acceptAll();
            continue;
        }
        // A connection dropped earlier in this round has nothing left to do.
        const auto found = m_connections.find(channel);
        if (found == m_connections.end()) {
            continue;
        }
        Connection& connection = *found->second;
        const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
        if (what & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)) {
            readFrom(connection); // may drop the connection
        } else if (what & EPOLLOUT) {
            flush(connection);
        }
    }
}

void OrderDataService::acceptAll() {
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return; // EAGAIN: no one else is waiting; other errors: try again next round
        }
        // The peer check: another user's program is closed unheard, whatever the file
        // permissions let through.
        ucred peer{};
        socklen_t size = sizeof(peer);
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid() || m_connections.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->channel = m_nextChannel++;
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.u64 = static_cast<std::uint64_t>(connection->channel);
        if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        m_connections[connection->channel] = std::move(connection);
    }
}

void OrderDataService::readFrom(Connection& connection) {
    bool ended = false;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(connection.fd, buffer.data(), buffer.size());
        if (got > 0) {
            connection.input.append(buffer.data(), static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }

    std::size_t newline = 0;
    while (!connection.closing && (newline = connection.input.find('\n')) != std::string::npos) {
        std::string line = connection.input.substr(0, newline);
        connection.input.erase(0, newline + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        handleLine(connection, line); // a throwing topic procedure drops the connection first
    }
    if (!connection.closing && connection.input.size() > kMaxLineLength) {
        connection.output += "ERROR line too long\n";
        connection.closing = true;
    }
    if (connection.closing) {
        connection.input.clear();
    }
    if (ended) {
        // The peer has stopped writing; it may still read what it asked for.
        connection.closing = true;
    }
    flush(connection);
}

void OrderDataService::handleLine(Connection& connection, std::string_view line) {
    if (line.size() > kMaxLineLength) {
        connection.output += "ERROR line too long\n";
        connection.closing = true;
        return;
    }
    const std::vector<std::string_view> parts = words(line);
    const std::string action = parts.empty() ? std::string() : upper(parts[0]);

    if (action == "INITIATE") {
        if (!connection.topic.empty()) {
            connection.output += "ERROR conversation already open\n";
            return;
        }
        const auto topic = parts.size() == 3 ? m_topics.find(upper(parts[2])) : m_topics.end();
        if (parts.size() != 3 || upper(parts[1]) != upper(m_service) || topic == m_topics.end()) {
            connection.output += "ERROR no such service or topic\n";
            return;
        }
        if (!topic->second(*this, {connection.channel, action, {}})) {
            connection.output += "ERROR refused\n";
            return;
        }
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

    connection.answered = false;
    m_answering = &connection;
    try {
        procedure(*this, {connection.channel, action, item});
    } catch (...) {
        m_answering = nullptr;
        connection.output += "ERROR request failed\n";
        connection.closing = true;
        flush(connection);
        throw;
    }
    m_answering = nullptr;

    if (action == "REQUEST") {
        if (!connection.answered) {
            connection.output += "NODATA " + item + "\n";
        }
    } else {
        connection.output += "OK\n";
        connection.closing = action == "TERMINATE";
    }
}

void OrderDataService::answer(int channel, std::string_view item, std::string_view text) {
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
            connection.output.erase(0, static_cast<std::size_t>(sent));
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
    if (connection.output.empty() && connection.closing) {
        drop(connection.channel);
        return;
    }
    // A closing connection is not read any more: its end of file would wake the loop forever.
    const std::uint32_t wanted = connection.closing          ? EPOLLOUT
                                 : connection.output.empty() ? EPOLLIN | EPOLLRDHUP
                                                             : EPOLLIN | EPOLLRDHUP | EPOLLOUT;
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

} // namespace zentu::platform
