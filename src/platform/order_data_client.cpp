/*
 * Holds the calling end of a line conversation over a Unix stream socket. The constructor
 * connects, initiate() opens a topic, request() fetches items and terminate() ends it; these three
 * go through exchange(), which writes one line and waits for one answer line. Bytes read past that
 * line stay in m_pending for the next call, so calls must follow one another and not overlap. m_fd
 * is -1 once the conversation is closed.
 */
#include "platform/order_data_client.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zentu::platform {

namespace {

[[noreturn]] void refused(const std::string& step, int error) {
    throw OrderDataError(step + ": " + std::strerror(error));
}

} // namespace

OrderDataClient::OrderDataClient(const std::filesystem::path& socket,
                                 std::chrono::milliseconds timeout)
    : m_timeout(timeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = socket.native();
    if (text.empty() || text.size() >= sizeof(address.sun_path)) {
        throw OrderDataError("The socket path is too long for a socket address: " + text);
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);

    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        refused("Cannot make a socket", errno);
    }
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here,
        // with errno saved first because close may overwrite it.
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        refused("No order data service answers at " + text, error);
    }
}

std::optional<unsigned> OrderDataClient::peerUserId() const {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (m_fd < 0 || ::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return std::nullopt;
    }
    return credentials.uid;
}

OrderDataClient::~OrderDataClient() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::string OrderDataClient::exchange(std::string_view line) {
    if (m_fd < 0) {
        throw OrderDataError("The conversation is closed.");
    }
    // The line must hold no line feed of its own: the service would see two lines, and the second
    // answer would be taken for that of the next call.
    std::string out(line);
    out += '\n';
    std::size_t sent = 0;
    while (sent < out.size()) {
        const ssize_t n = ::send(m_fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            refused("The order data service has gone", errno);
        }
        sent += static_cast<std::size_t>(n);
    }

    // One deadline covers the whole answer, so a service that sends it byte by byte cannot stretch
    // the wait. Time spent sending does not count.
    const auto deadline = std::chrono::steady_clock::now() + m_timeout;
    std::size_t newline;
    while ((newline = m_pending.find('\n')) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{m_fd, POLLIN, 0};
        // Once the deadline has passed the rest is negative, which poll would take as waiting
        // forever; hence the floor of 0.
        const int polled = ::poll(&ready, 1, static_cast<int>(std::max<long>(0, left.count())));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            throw OrderDataError("The order data service gave no answer.");
        }
        char buffer[4096];
        const ssize_t got = ::read(m_fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            throw OrderDataError("The order data service closed the conversation.");
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
    // With "OK\nDATA" pending the line feed is at 2: "OK" is returned and "DATA" stays for the
    // next call.
    std::string answer = m_pending.substr(0, newline);
    m_pending.erase(0, newline + 1);
    return answer;
}

void OrderDataClient::expectOk(std::string_view line) {
    const std::string answer = exchange(line);
    if (answer != "OK") {
        throw OrderDataError("The order data service refused: " + answer);
    }
}

void OrderDataClient::initiate(std::string_view service, std::string_view topic) {
    expectOk("INITIATE " + std::string(service) + " " + std::string(topic));
}

std::optional<std::string> OrderDataClient::request(std::string_view item) {
    const std::string answer = exchange("REQUEST " + std::string(item));
    // The closing blank belongs to the prefix, so an empty text still matches: for the item
    // "price" the text starts at 11, even if nothing follows.
    const std::string data = "DATA " + std::string(item) + " ";
    if (answer.starts_with(data)) {
        return unescapeAnswer(std::string_view(answer).substr(data.size()));
    }
    if (answer == "NODATA " + std::string(item)) {
        return std::nullopt;
    }
    throw OrderDataError("The order data service refused: " + answer);
}

void OrderDataClient::terminate() {
    // A refusal throws before this point and leaves the connection open for the destructor to
    // close.
    expectOk("TERMINATE");
    ::close(m_fd);
    m_fd = -1;
}

} // namespace zentu::platform
