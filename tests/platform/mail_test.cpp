/*
 * Checks sendMail against a small SMTP server that runs inside the test and records the commands,
 * envelopes and data it receives. Each test starts from the same plain letter and loopback
 * settings and changes the part it is about. Successful sends are judged by what the server
 * received. Failed ones are judged by the result's error text and by what the server did not
 * receive, down to no command at all when the message is rejected before connecting.
 */
#include "platform/mail.h"

#include "smtp_peer.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace zentu::platform {
namespace {

using testing::SmtpPeer;
using testing::SmtpPeerOptions;
using namespace std::chrono_literals;

// Settings for the test server on this machine. The timeouts are short so that a send that hangs
// ends the test in seconds.
SmtpSettings loopback(int port) {
    SmtpSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.connectTimeout = 2s;
    settings.transferTimeout = 5s;
    return settings;
}

// A complete, valid message with one recipient. Tests that want a failure spoil one thing in it,
// so the failure can be put down to that.
MailMessage letter() {
    MailMessage message;
    message.fromName = "Party Store";
    message.fromAddress = "store@example.com";
    message.subject = "Invoice";
    message.body = "Invoice is attached.";
    message.recipients = {{RecipientKind::To, "Ann Smith", "a@example.com"}};
    return message;
}

// The server refuses this one recipient address and accepts others, which allows a message that is
// only partly deliverable.
SmtpPeerOptions refusing(std::string address) {
    SmtpPeerOptions options;
    options.refuseRcpt = std::move(address);
    return options;
}

SmtpPeerOptions refusingData() {
    SmtpPeerOptions options;
    options.refuseData = true;
    return options;
}

SmtpPeerOptions silent() {
    SmtpPeerOptions options;
    options.silent = true;
    return options;
}

// Binary mode keeps the bytes as given; text mode may translate line ends on some platforms.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The envelope decides who gets the mail and the headers what the readers see. Bcc recipients must
// therefore be in the first and absent from the second.
TEST(SendMail, EnvelopeGoesToEveryAddressAndOnlyToAndCcAreInTheHeaders) {
    SmtpPeer peer;
    MailMessage message = letter();
    message.recipients = {{RecipientKind::To, "Ann Smith", "a@example.com"},
                          {RecipientKind::Cc, "   ", "b@example.com"},
                          {RecipientKind::Bcc, "Cy", "c@example.com"},
                          {RecipientKind::Bcc, "", "d@example.com"}};

    MailResult result = sendMail(loopback(peer.port()), message);

    // Stops here on failure, because the lines below read the first message and there would be
    // none.
    ASSERT_TRUE(result.sent) << result.errorText;
    ASSERT_EQ(peer.messages().size(), 1u);
    const testing::SmtpEnvelope got = peer.messages().front();
    EXPECT_EQ(got.mailFrom, "store@example.com");
    EXPECT_EQ(got.rcptTo, (std::vector<std::string>{"a@example.com", "b@example.com",
                                                    "c@example.com", "d@example.com"}));
    EXPECT_EQ(testing::mailHeader(got.data, "To"), "\"Ann Smith\" <a@example.com>");
    // A name of blanks is still a name and is quoted as it stands.
    EXPECT_EQ(testing::mailHeader(got.data, "Cc"), "\"   \" <b@example.com>");
    EXPECT_EQ(testing::mailHeader(got.data, "From"), "\"Party Store\" <store@example.com>");
    EXPECT_EQ(testing::mailHeader(got.data, "Subject"), "Invoice");
    EXPECT_FALSE(testing::mailHeader(got.data, "Bcc"));
    // Searching the whole data, and not just the Bcc header, also catches an address that slipped
    // into another header or the body.
    EXPECT_EQ(got.data.find("c@example.com"), std::string::npos);
    EXPECT_EQ(got.data.find("d@example.com"), std::string::npos);
    EXPECT_NE(got.data.find("Invoice is attached."), std::string::npos);
}

TEST(SendMail, AttachmentsKeepTheirBytes) {
    zentu::testing::TempFolder folder;
    // Holds the 256 byte values once each, including NUL, CR and LF, so an encoding that loses or
    // changes one of them is noticed.
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    writeFile(folder.path() / "order.pdf", "%PDF-1.4\r\n" + everyByte);
    // A line with a lone dot ends the data in SMTP, so this attachment would be cut short if it
    // were sent unprotected.
    writeFile(folder.path() / "notes.txt", "line one\r\n.\r\nline three");
    SmtpPeer peer;
    MailMessage message = letter();
    message.attachments = {folder.path() / "order.pdf", folder.path() / "notes.txt"};

    MailResult result = sendMail(loopback(peer.port()), message);

    ASSERT_TRUE(result.sent) << result.errorText;
    const std::string data = peer.messages().at(0).data;
    EXPECT_EQ(testing::mailAttachmentNames(data),
              (std::vector<std::string>{"order.pdf", "notes.txt"}));
    EXPECT_EQ(testing::mailAttachment(data, "order.pdf"), "%PDF-1.4\r\n" + everyByte);
    EXPECT_EQ(testing::mailAttachment(data, "notes.txt"), "line one\r\n.\r\nline three");
}

TEST(SendMail, LineBreaksAreDroppedFromNamesAndTheSubject) {
    SmtpPeer peer;
    MailMessage message = letter();
    message.subject = "Invoice\r\nBcc: x@evil.example";
    message.fromName = "Store\nReply-To: x@evil.example";
    message.recipients = {{RecipientKind::To, "Ann\r\nCc: y@evil.example", "a@example.com"}};

    ASSERT_TRUE(sendMail(loopback(peer.port()), message).sent);

    const std::string data = peer.messages().at(0).data;
    EXPECT_EQ(testing::mailHeader(data, "Subject"), "InvoiceBcc: x@evil.example");
    EXPECT_EQ(testing::mailHeader(data, "To"), "\"AnnCc: y@evil.example\" <a@example.com>");
    EXPECT_FALSE(testing::mailHeader(data, "Bcc"));
    EXPECT_FALSE(testing::mailHeader(data, "Cc"));
    EXPECT_FALSE(testing::mailHeader(data, "Reply-To"));
    EXPECT_EQ(peer.messages().at(0).rcptTo, std::vector<std::string>{"a@example.com"});
}

TEST(SendMail, AnAddressThatIsNotOneAddressFailsBeforeConnectingAndIsNamed) {
    struct Case {
        bool sender;
        std::string address;
    };
    // The flag tells whether the address is used as sender or as recipient. The texts are empty,
    // hold a blank, hold two addresses, carry a name or a stray bracket, or contain a line break.
    const Case cases[] = {
        {false, ""},
        {false, "a @example.com"},
        {false, "a@example.com,b@example.com"},
        {false, "Ann <a@example.com>"},
        {false, "a@example.com>"},
        {false, "a@example.com\r\nRCPT TO:<x@evil.example>"},
        {true, ""},
        {true, "store@example.com\nDATA"},
    };
    SmtpPeer peer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        MailMessage message = letter();
        if (c.sender)
            message.fromAddress = c.address;
        else
            message.recipients.push_back({RecipientKind::Cc, "", c.address});

        MailResult result = sendMail(loopback(peer.port()), message);

        EXPECT_FALSE(result.sent);
        std::string named = c.address;
        // The error text quotes the address without its line breaks, so the expected text drops
        // them too. For an empty address it must contain just the two quotes.
        std::erase_if(named, [](char ch) { return ch == '\r' || ch == '\n'; });
        EXPECT_NE(result.errorText.find("\"" + named + "\""), std::string::npos)
            << result.errorText;
    }
    // One server is shared by the whole loop, so this covers the cases together: none of them got
    // as far as a command.
    EXPECT_TRUE(peer.commands().empty());
}

TEST(SendMail, AMissingAttachmentFailsBeforeConnectingAndIsNamed) {
    zentu::testing::TempFolder folder;
    writeFile(folder.path() / "order.pdf", "%PDF");
    SmtpPeer peer;
    MailMessage message = letter();
    // The first file exists and the second does not. The message is not sent without the missing
    // file; the send fails and names its full path.
    message.attachments = {folder.path() / "order.pdf", folder.path() / "gone.pdf"};

    MailResult result = sendMail(loopback(peer.port()), message);

    EXPECT_FALSE(result.sent);
    EXPECT_NE(result.errorText.find((folder.path() / "gone.pdf").string()), std::string::npos);
    EXPECT_TRUE(peer.commands().empty());
}

TEST(SendMail, RefusalsAndSilenceFailTheSendWithAReason) {
    struct Case {
        const char* what;
        SmtpPeerOptions options;
        bool serverListens;
        const char* inError; // part of the error text
    };
    // An empty inError is found in any text, so the case without a server only requires that there
    // is some reason. Its wording is left open.
    const Case cases[] = {
        {"refused recipient", refusing("b@example.com"), true, "550"},
        {"refused data", refusingData(), true, "554"},
        {"no server", {}, false, ""},
        {"silent server", silent(), true, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpPeer peer(c.options);
        // The server object exists in every case, but the case without one sends to a port on
        // which nobody listens.
        SmtpSettings settings =
            loopback(c.serverListens ? peer.port() : testing::closedLoopbackPort());
        // Keeps the silent case to a fraction of a second in place of the usual five.
        settings.transferTimeout = 300ms;
        MailMessage message = letter();
        // The first recipient is accepted and this one is refused in the first case. That alone
        // fails the send, and the accepted recipient gets nothing either.
        message.recipients.push_back({RecipientKind::Cc, "", "b@example.com"});

        MailResult result = sendMail(settings, message);

        EXPECT_FALSE(result.sent);
        EXPECT_FALSE(result.errorText.empty());
        EXPECT_NE(result.errorText.find(c.inError), std::string::npos) << result.errorText;
        EXPECT_TRUE(peer.messages().empty());
    }
}

TEST(SendMail, WithoutTlsOfferedAPasswordOrRequiredStartTlsSendsNothing) {
    struct Case {
        const char* what;
        std::string password;
        bool startTls;
    };
    const Case cases[] = {{"password", "Pa55word", false}, {"required STARTTLS", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server offers a login but no TLS, so a client that did not insist on encryption
        // could go ahead and send the password in the clear.
        SmtpPeerOptions offeringAuth;
        offeringAuth.offerAuth = true;
        SmtpPeer peer(offeringAuth);
        SmtpSettings settings = loopback(peer.port());
        settings.user = "store";
        settings.password = c.password;
        settings.startTls = c.startTls;

        MailResult result = sendMail(settings, letter());

        EXPECT_FALSE(result.sent);
        EXPECT_TRUE(peer.messages().empty());
        for (const std::string& command : peer.commands()) {
            // rfind with position 0 returns 0 just when the command starts with the word. No login
            // and no sender may have been sent, whatever else was said before giving up.
            EXPECT_NE(command.rfind("AUTH", 0), 0u) << command;
            EXPECT_NE(command.rfind("MAIL", 0), 0u) << command;
        }
        // Searching for an empty password would match at position 0, so the check applies to the
        // case that has one.
        if (!c.password.empty()) {
            EXPECT_EQ(result.errorText.find(c.password), std::string::npos);
        }
    }
}

TEST(SendMail, AHostThatIsNotAHostNameIsRefused) {
    SmtpSettings settings = loopback(25);
    // An empty host and hosts with a slash, an at sign or a blank must fail the send, since none
    // of them is a plain host name.
    for (const char* host : {"", "127.0.0.1/evil", "user@127.0.0.1", "a b"}) {
        settings.host = host;
        EXPECT_FALSE(sendMail(settings, letter()).sent) << host;
    }
}

} // namespace
} // namespace zentu::platform
