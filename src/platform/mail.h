// Sending one e-mail message over SMTP, with file attachments.
//
// PASSWORD TRAP. The SMTP password is handed to the sender in the clear, because the server
// needs it so; it goes to the SMTP client and nowhere else: it is never part of an error text,
// never logged, and never crosses the network unencrypted (a server that offers no TLS gets no
// password and no message). The caller reveals it from its protected form just before the send
// and drops it right after.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace zentu::platform {

struct SmtpSettings {
    std::string host;
    std::string user;
    std::string password;   // the clear password; empty: no authentication
    std::string authMethod; // e.g. "LOGIN" or "PLAIN"; blank: whatever the server offers
    // TLS from the connect (port 0 means 465); otherwise plain SMTP (port 0 means 25) that
    // upgrades with STARTTLS when the server offers it, and requires it when `startTls` is set
    // or a password is given.
    bool ssl = false;
    bool startTls = false;
    int port = 0;
    std::chrono::milliseconds connectTimeout{30'000};
    // The longest a whole send may take, so a server that stops answering fails the send.
    std::chrono::milliseconds transferTimeout{300'000};
};

enum class RecipientKind { To, Cc, Bcc };

struct MailRecipient {
    RecipientKind kind = RecipientKind::To;
    std::string name;
    std::string address;
};

struct MailMessage {
    std::string fromName;
    std::string fromAddress; // also the envelope sender
    std::string subject;
    std::string body;
    std::vector<std::filesystem::path> attachments;
    std::vector<MailRecipient> recipients;
};

struct MailResult {
    bool sent = false;
    // When not sent: what went wrong, in words, with the server's last reply when there was
    // one; never the conversation, never the password.
    std::string errorText;
};

// True when `address` is one plain address: not empty, no blank or other control character,
// no ",", "<" or ">".
bool isSingleAddress(const std::string& address);

// Sends `message`. Every address (the sender's and each recipient's) must be a single
// address and every attachment a readable file, else nothing connects and the error names
// the address or the file. The envelope goes to every recipient; Bcc ones appear in no
// header. CR and LF are dropped from names and the subject. Certificates and host names are
// always verified.
MailResult sendMail(const SmtpSettings& settings, const MailMessage& message);

} // namespace zentu::platform
