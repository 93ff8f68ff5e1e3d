/*
 * Plays the server side of SMTP on a background thread: wait for a connection, hold one scripted
 * dialogue on it, close it, wait again. Command lines and received messages go into two vectors
 * under one mutex; the test's thread gets copies of them or sleeps on a condition variable until
 * enough messages are in. Waits on sockets are short polls, so a stop flag set by the destructor
 * ends the thread even in mid-dialogue. The free functions at the end pick headers and attachments
 * out of a message's text.
 */
#include "smtp_peer.h"

#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace zentu::testing {

namespace {

// Bounds each wait before the stop flag is read again, so destroying a peer with an idle client
// takes about this long.
constexpr int kPollMs = 20;

// A listening socket on a free port of 127.0.0.1 with four digits at most, as the company
// controls keep the mail server's port in four digits.
int loopbackListener(int& port) {
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<int> ports(2000, 9999);
    for (int attempt = 0; attempt < 200; ++attempt) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            throw std::runtime_error("cannot make a socket");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int candidate = ports(pick);
        address.sin_port = htons(static_cast<uint16_t>(candidate));
        // A port already in use makes bind or listen fail; the descriptor is then closed and
        // another port drawn. `port` is written only on success.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd, 4) == 0) {
            port = candidate;
            return fd;
        }
        ::close(fd);
    }
    throw std::runtime_error("no free port on 127.0.0.1");
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string insideBrackets(const std::string& line) {
    size_t open = line.find('<');
    size_t close = line.find('>', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    return line.substr(open + 1, close - open - 1);
}

// Collects six bits per character and emits a byte once eight are there: "TWFu" has 12 bits after
// "TW", gives 'M' and keeps 4, and ends as "Man". Line breaks and '=' are skipped, and bits left
// over at the end are dropped.
std::string decodeBase64(const std::string& text) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else
            continue;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    return out;
}

} // namespace

SmtpPeer::SmtpPeer(SmtpPeerOptions options) : m_options(std::move(options)) {
    // The socket must be listening before the thread starts, since serve() reads m_listener
    // without a lock. A client may connect as soon as the constructor returns; the kernel queues
    // it until the thread accepts.
    m_listener = loopbackListener(m_port);
    m_thread = std::thread([this] { serve(); });
}

SmtpPeer::~SmtpPeer() {
    // Flag, join, close, in this order: the thread polls the listener until it has ended, so
    // closing it sooner would leave the thread using a dead or reused descriptor.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

std::vector<SmtpEnvelope> SmtpPeer::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<std::string> SmtpPeer::commands() const {
    std::lock_guard lock(m_mutex);
    return m_commands;
}

bool SmtpPeer::waitForMessages(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    // The condition is checked before sleeping, so messages that came before the call count, and a
    // `count` of 0 returns true at once.
    return m_arrived.wait_for(lock, limit, [&] { return m_messages.size() >= count; });
}

void SmtpPeer::serve() {
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // The thread stays in here until the dialogue ends, so a second client waits in the listen
        // queue without a greeting.
        talk(client);
        ::close(client);
    }
}

void SmtpPeer::talk(int client) {
    std::string pending;
    // The next line from the client; false when it hangs up or the peer is stopped.
    auto readLine = [&](std::string& line) {
        while (!m_stop) {
            // One recv may bring half a line or several. For "NOOP\r\nQUIT\r\n" the first call
            // returns "NOOP" and leaves "QUIT\r\n" in `pending` for the next, with no further read
            // of the socket.
            size_t end = pending.find("\r\n");
            if (end != std::string::npos) {
                line = pending.substr(0, end);
                pending.erase(0, end + 2);
                return true;
            }
            pollfd waiting{client, POLLIN, 0};
            if (::poll(&waiting, 1, kPollMs) <= 0)
                continue;
            char buffer[4096];
            ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            pending.append(buffer, static_cast<size_t>(got));
        }
        return false;
    };
    // MSG_NOSIGNAL matters when the client has already hung up: a plain send could raise SIGPIPE,
    // which by default ends the whole test process.
    auto reply = [&](const std::string& text) {
        std::string line = text + "\r\n";
        ::send(client, line.data(), line.size(), MSG_NOSIGNAL);
    };

    // Reading on keeps the connection open without even a greeting, so the client has to run into
    // its own timeout. These lines are not recorded in m_commands.
    if (m_options.silent) {
        std::string ignored;
        while (readLine(ignored)) {
        }
        return;
    }
    reply("220 localhost ESMTP test peer");
    SmtpEnvelope envelope;
    std::string line;
    while (readLine(line)) {
        {
            std::lock_guard lock(m_mutex);
            // Recorded before the reply goes out, so a client that has its answer can count on
            // commands() showing the line. Lines of a message body are read in the DATA branch and
            // do not appear there.
            m_commands.push_back(line);
        }
        const std::string verb = upper(line.substr(0, line.find(' ')));
        if (verb == "EHLO") {
            reply("250-localhost");
            // In a reply of several lines a hyphen after the code means more follows, and a space
            // marks the last line; the 8BITMIME line must therefore stay last.
            if (m_options.offerAuth)
                reply("250-AUTH PLAIN LOGIN");
            reply("250 8BITMIME");
        } else if (verb == "HELO" || verb == "NOOP") {
            reply("250 OK");
        } else if (verb == "RSET") {
            envelope = {};
            reply("250 OK");
        } else if (verb == "MAIL") {
            // Starts from an empty envelope, or recipients of the previous message on this
            // connection would be carried into this one.
            envelope = {};
            envelope.mailFrom = insideBrackets(line);
            reply("250 OK");
        } else if (verb == "RCPT") {
            std::string address = insideBrackets(line);
            // The address is compared exactly, case included. A refused one stays out of the
            // envelope, though its RCPT line is in m_commands.
            if (m_options.refuseRcpt == "*" || m_options.refuseRcpt == address) {
                reply("550 5.1.1 No such user here");
            } else {
                envelope.rcptTo.push_back(address);
                reply("250 OK");
            }
        } else if (verb == "DATA") {
            if (m_options.refuseData) {
                reply("554 5.7.1 Message refused");
                continue;
            }
            reply("354 End data with <CR><LF>.<CR><LF>");
            std::string data;
            std::string dataLine;
            while (readLine(dataLine) && dataLine != ".") {
                // Undoes the client's dot-stuffing: "..x" becomes ".x". The loop condition has
                // already taken a lone "." as the end of the data.
                if (!dataLine.empty() && dataLine.front() == '.')
                    dataLine.erase(0, 1);
                data += dataLine + "\r\n";
            }
            envelope.data = data;
            {
                std::lock_guard lock(m_mutex);
                m_messages.push_back(envelope);
            }
            // The lock is released first so that a woken waiter can take it at once. The message
            // is stored before the 250, so a client told "queued" finds it in messages().
            m_arrived.notify_all();
            reply("250 OK queued");
        } else if (verb == "AUTH") {
            // Success comes at once, whatever credentials the line carries and whether or not EHLO
            // offered AUTH.
            reply("235 2.7.0 Authentication successful");
        } else if (verb == "QUIT") {
            reply("221 Bye");
            return;
        } else {
            reply("502 Command not implemented");
        }
    }
}

int closedLoopbackPort() {
    int port = 0;
    int fd = loopbackListener(port);
    ::close(fd);
    return port;
}

std::optional<std::string> mailHeader(const std::string& message, const std::string& name) {
    // The colon is part of the comparison, so "To" finds "to: x" but not "Topic: x".
    const std::string wanted = upper(name) + ":";
    size_t start = 0;
    while (start < message.size()) {
        size_t end = message.find("\r\n", start);
        if (end == std::string::npos)
            end = message.size();
        if (end == start)
            return std::nullopt; // the blank line ends the headers
        std::string line = message.substr(start, end - start);
        if (upper(line.substr(0, wanted.size())) == wanted) {
            std::string value = line.substr(wanted.size());
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            return value;
        }
        start = end + 2;
    }
    return std::nullopt;
}

std::vector<std::string> mailAttachmentNames(const std::string& message) {
    std::vector<std::string> names;
    const std::string marker = "filename=\"";
    for (size_t at = message.find(marker); at != std::string::npos;
         at = message.find(marker, at + 1)) {
        size_t begin = at + marker.size();
        names.push_back(message.substr(begin, message.find('"', begin) - begin));
    }
    return names;
}

std::optional<std::string> mailAttachment(const std::string& message, const std::string& fileName) {
    size_t at = message.find("filename=\"" + fileName + "\"");
    if (at == std::string::npos)
        return std::nullopt;
    // The blank line after the file name ends that part's headers; the content starts behind its
    // four characters.
    size_t body = message.find("\r\n\r\n", at);
    if (body == std::string::npos)
        return std::nullopt;
    body += 4;
    // A boundary line starts with "--", and '-' is not in the base64 alphabet decoded here, so the
    // content cannot end early. With no boundary, the rest of the message is taken.
    size_t end = message.find("\r\n--", body);
    return decodeBase64(message.substr(body, end == std::string::npos ? end : end - body));
}

} // namespace zentu::testing
