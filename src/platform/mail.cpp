/*
 * Sends one plain-text message with attachments over SMTP through libcurl. sendMail() first checks
 * host, addresses and files, then sets up the connection, the envelope that decides who receives
 * the message, the headers that readers see, and the MIME body, before one blocking transfer. The
 * small helpers make each piece of text fit for the place it is put in. Refused input and failed
 * transfers come back as a MailResult with a text, while running out of memory for a list throws.
 */
#include "platform/mail.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <curl/curl.h>
#include <fstream>
#include <memory>
#include <mutex>

namespace zentu::platform {

namespace {

void initialiseCurlOnce() {
    // curl_global_init must run before other libcurl calls and is not thread-safe in every build;
    // the flag makes concurrent first sends wait for a single initialisation.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A line break inside a header value would end that header and start another, so names and the
// subject pass through here first.
std::string withoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

bool isPlainAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string base64(const std::string& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte from 0x80 up would otherwise extend its
        // sign over the neighbouring bits.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over, padded with "=" to four characters: "A" gives "QQ==" and
    // "AB" gives "QUI=".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A header text as it may stand in a header: non-ASCII text as an encoded word.
std::string headerText(const std::string& text) {
    if (isPlainAscii(text))
        return text;
    return "=?UTF-8?B?" + base64(text) + "?=";
}

std::string mailbox(const std::string& name, const std::string& address) {
    std::string clean = withoutLineBreaks(name);
    // Tested after cleaning, so a name made up of nothing but line breaks also yields the bare
    // address.
    if (clean.empty())
        return "<" + address + ">";
    if (!isPlainAscii(clean))
        return headerText(clean) + " <" + address + ">";
    // Quoting lets a comma stand in a name without splitting the address list. Quotes and
    // backslashes inside are escaped: A"B becomes "A\"B".
    std::string quoted = "\"";
    for (char c : clean) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\" <" + address + ">";
}

// A host name or an IPv4 address, or an IPv6 one in brackets: nothing that could change the
// URL the host is put into.
bool isHostName(const std::string& host) {
    if (host.empty())
        return false;
    // The brackets are needed because an IPv6 address contains colons, which would otherwise read
    // as the start of the port. The size test refuses an empty "[]".
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
               });
    // A colon is refused here, so a port cannot be written into the host; it comes from
    // settings.port.
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

std::string rfc2822Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S %z", &local);
    return text;
}

bool isReadableFile(const std::filesystem::path& file) {
    std::error_code error;
    // Folders fail this test, and the error code makes a missing file a plain false instead of an
    // exception. Opening the file then shows whether this user may read it.
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    std::ifstream in(file, std::ios::binary);
    return in.good();
}

std::string contentTypeOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".pdf")
        return "application/pdf";
    if (extension == ".txt")
        return "text/plain";
    return "application/octet-stream";
}

// Keeps the server's last reply line, for the error text; nothing the client sends is kept.
int keepLastReply(CURL*, curl_infotype type, char* data, size_t size, void* lastReply) {
    // Server replies arrive as CURLINFO_HEADER_IN; the client's commands, the login among them,
    // come under other types and are dropped. The data has no closing NUL, hence the explicit size
    // below.
    if (type != CURLINFO_HEADER_IN)
        return 0;
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (!line.empty())
        *static_cast<std::string*>(lastReply) = line;
    return 0;
}

void wipe(std::string& secret) {
    // Writing through a volatile pointer keeps the optimiser from dropping the zeroing as useless
    // just before the clear.
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        p[i] = 0;
    secret.clear();
}

// One deleter for the three libcurl handle kinds; the pointer's type selects the matching free
// function.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void append(std::unique_ptr<curl_slist, CurlDeleter>& list, const std::string& text) {
    curl_slist* grown = curl_slist_append(list.get(), text.c_str());
    if (grown == nullptr)
        throw std::bad_alloc();
    // On failure libcurl leaves the old list intact, so the owner keeps it until the append has
    // succeeded. The release must come before the reset: appending to a non-empty list returns the
    // same head, and reset alone would free it.
    list.release();
    list.reset(grown);
}

MailResult failure(std::string text) {
    return MailResult{false, std::move(text)};
}

} // namespace

// Refuses the characters that could break out of the angle brackets or turn one address into
// several: blanks, control characters, commas and the brackets themselves.
bool isSingleAddress(const std::string& address) {
    if (address.empty())
        return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == ',' || c == '<' || c == '>';
    });
}

MailResult sendMail(const SmtpSettings& settings, const MailMessage& message) {
    // The checks: nothing connects before every address and file is known good.
    if (!isHostName(settings.host))
        return failure("The mail server \"" + withoutLineBreaks(settings.host) +
                       "\" is not a host name.");
    if (!isSingleAddress(message.fromAddress))
        return failure("The sender address \"" + withoutLineBreaks(message.fromAddress) +
                       "\" is not a single e-mail address.");
    if (message.recipients.empty())
        return failure("The message has no recipient.");
    for (const MailRecipient& recipient : message.recipients)
        if (!isSingleAddress(recipient.address))
            return failure("The recipient address \"" + withoutLineBreaks(recipient.address) +
                           "\" is not a single e-mail address.");
    for (const std::filesystem::path& file : message.attachments)
        if (!isReadableFile(file))
            return failure("The attachment \"" + file.string() + "\" cannot be read.");

    initialiseCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return failure("The mail client could not be started.");
    CURL* c = curl.get();

    // The connection.
    const int port = settings.port > 0 ? settings.port : (settings.ssl ? 465 : 25);
    // Without a port above 0, the URL ends in ":465" for ssl and ":25" otherwise. "smtps" starts
    // TLS at connection; "smtp" begins in plain text and may be upgraded below.
    const std::string url = std::string(settings.ssl ? "smtps://" : "smtp://") + settings.host +
                            ":" + std::to_string(port);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Zero is not "at once" to libcurl: here it selects the built-in connect timeout, and for the
    // whole transfer below it means no limit.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.transferTimeout.count()));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A password forces STARTTLS even when startTls is off, so the login is not sent in plain
    // text. With neither, TLS is tried and the mail goes on unencrypted if the server does not
    // offer it.
    if (!settings.ssl)
        curl_easy_setopt(c, CURLOPT_USE_SSL,
                         settings.startTls || !settings.password.empty()
                             ? static_cast<long>(CURLUSESSL_ALL)
                             : static_cast<long>(CURLUSESSL_TRY));
    // Without a password no login is set up, even when a user name is given.
    if (!settings.password.empty()) {
        std::string password = settings.password;
        curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str()); // libcurl keeps its own copy
        wipe(password);
        // An empty method leaves the choice among the server's offers to libcurl; "PLAIN" gives
        // "AUTH=PLAIN" and limits it to that one.
        if (!settings.authMethod.empty()) {
            const std::string options = "AUTH=" + withoutLineBreaks(settings.authMethod);
            curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, options.c_str());
        }
    }
    std::string lastReply;
    // libcurl calls this function only while CURLOPT_VERBOSE is on, and it takes the place of the
    // usual trace on stderr.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, keepLastReply);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &lastReply);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L); // only feeds keepLastReply
    // Zeroed because libcurl may fail without writing a text; the first character then tells the
    // error path to use the general message for the code.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

    // The envelope: every recipient, Bcc ones included.
    const std::string mailFrom = "<" + message.fromAddress + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    std::unique_ptr<curl_slist, CurlDeleter> envelope;
    for (const MailRecipient& recipient : message.recipients)
        append(envelope, "<" + recipient.address + ">");
    // libcurl keeps the pointer and does not copy the list, so envelope must live until the
    // transfer has returned. The same holds for headers.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, envelope.get());

    // The headers: To and Cc only.
    std::string to, cc;
    for (const MailRecipient& recipient : message.recipients) {
        // A Bcc recipient is served by the envelope alone; naming it in a header would show it to
        // the others.
        if (recipient.kind == RecipientKind::Bcc)
            continue;
        std::string& line = recipient.kind == RecipientKind::To ? to : cc;
        if (!line.empty())
            line += ", ";
        line += mailbox(recipient.name, recipient.address);
    }
    std::unique_ptr<curl_slist, CurlDeleter> headers;
    append(headers, "Date: " + rfc2822Now());
    append(headers, "From: " + mailbox(message.fromName, message.fromAddress));
    if (!to.empty())
        append(headers, "To: " + to);
    if (!cc.empty())
        append(headers, "Cc: " + cc);
    append(headers, "Subject: " + headerText(withoutLineBreaks(message.subject)));
    // libcurl adds the MIME headers itself from the parts below, so they are not listed here.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    // The body and the attachments.
    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    // The size is passed, so a NUL in the body does not cut it short; libcurl copies the data.
    curl_mime_data(text, message.body.data(), message.body.size());
    curl_mime_type(text, "text/plain; charset=utf-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const std::filesystem::path& file : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // This also gives the part the file's base name as its attachment name. The contents are
        // read during the transfer, so a file that disappears after the check above still makes
        // the send fail.
        curl_mime_filedata(part, file.c_str());
        curl_mime_type(part, contentTypeOf(file).c_str());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // The send.
    const CURLcode result = curl_easy_perform(c);
    // Success means the server took the message, not that it reached a mailbox. By default libcurl
    // gives up the whole send when one recipient is refused.
    if (result == CURLE_OK)
        return MailResult{true, {}};
    std::string error =
        errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
    // The server's own words often say more than libcurl's text, as in "(server: 550 No such
    // user)".
    if (!lastReply.empty())
        error += " (server: " + lastReply + ")";
    return failure(error);
}

} // namespace zentu::platform
