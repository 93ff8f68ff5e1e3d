// A small SMTP server on 127.0.0.1 for the tests: it takes one connection at a time on a port
// of its own, records each envelope and message, and refuses or falls silent on demand. It
// speaks no TLS, so it never offers STARTTLS.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zentu::testing {

struct SmtpPeerOptions {
    bool offerAuth = false; // EHLO offers AUTH PLAIN LOGIN
    bool silent = false;    // accepts the connection and never answers
    // A RCPT of this address is refused with 550; "*" refuses every RCPT.
    std::string refuseRcpt;
    bool refuseData = false; // DATA is refused with 554
};

struct SmtpEnvelope {
    std::string mailFrom;            // the address inside MAIL FROM:<...>
    std::vector<std::string> rcptTo; // the addresses inside RCPT TO:<...>, in order
    std::string data;                // the message as sent, dot-stuffing undone
};

class SmtpPeer {
public:
    explicit SmtpPeer(SmtpPeerOptions options = {});
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    int port() const { return m_port; }
    std::vector<SmtpEnvelope> messages() const;
    // Every command line the clients sent, as sent (AUTH lines included).
    std::vector<std::string> commands() const;
    // True once `count` messages have arrived, false when `limit` passes first.
    bool waitForMessages(size_t count, std::chrono::milliseconds limit) const;

private:
    void serve();
    void talk(int client);

    SmtpPeerOptions m_options;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::vector<SmtpEnvelope> m_messages;
    std::vector<std::string> m_commands;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed again).
int closedLoopbackPort();

// The header `name` of a message (its first line's value), nullopt when absent.
std::optional<std::string> mailHeader(const std::string& message, const std::string& name);
// The decoded bytes of the base64 part whose file name is `fileName`; nullopt when none.
std::optional<std::string> mailAttachment(const std::string& message, const std::string& fileName);
// The names of the files attached, in order.
std::vector<std::string> mailAttachmentNames(const std::string& message);

} // namespace zentu::testing
