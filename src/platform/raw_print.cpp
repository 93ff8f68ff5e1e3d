/*
 * Sends ready-made bytes to a CUPS queue, a device or a file, without formatting them. Devices are
 * opened non-blocking and written by writeBefore(), which bounds the wait with a deadline so that
 * a stopped printer or display cannot hang the program. The printers throw when a job is not
 * taken, whereas the pole display returns false and reports only the first failure of a row. A
 * path must pass isPrinterDevicePath() before a device object for it can be built.
 */
#include "platform/raw_print.h"

#include "engine/text.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace zentu::platform {
namespace {

std::string lastCupsError() {
    const char* text = cupsLastErrorString();
    return text ? text : "unknown error";
}

// Opens a device for writing without waiting: a serial port without carrier would otherwise
// hang in open. The descriptor stays non-blocking.
int openDevice(const std::string& path) {
    // O_NOCTTY keeps a serial line from becoming the program's controlling terminal, and O_CLOEXEC
    // keeps the descriptor out of programs started later.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw PrinterUnavailable("device " + path + " cannot be opened: " + std::strerror(errno));
    }
    struct stat info {};
    // The check is made on the open descriptor, so it concerns the very file that will be written,
    // whatever the path names by then.
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
        ::close(fd);
        throw PathRefused("\"" + path + "\" is not a device");
    }
    return fd;
}

// Writes `bytes` to the non-blocking `fd`, waiting for the device to take them until
// `deadline` and no longer. 0 when it took them all, ETIMEDOUT when the deadline came first,
// else the host's error.
int writeBefore(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
    // A device may take only part of the bytes, so done advances by what each write accepted. The
    // write comes before the look at the clock: even with a deadline already reached, one attempt
    // is made.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // A write that takes nothing without an error sets no errno, so it is reported as EIO
            // instead of looping.
            return n == 0 ? EIO : errno;
        }
        // Rounded up so that 0.4 ms left waits 1 ms; rounding down would give 0 and end the wait
        // early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return ETIMEDOUT;
        }
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// "device X did not take the job within 2000 ms", or with the host's reason.
std::string notTaken(const std::string& device, std::string_view what, int error,
                     std::chrono::milliseconds deadline) {
    return "device " + device + " did not take " + std::string(what) +
           (error == ETIMEDOUT ? " within " + std::to_string(deadline.count()) + " ms"
                               : std::string(": ") + std::strerror(error));
}

} // namespace

CupsRawPrinter::CupsRawPrinter(std::string queue, std::string server)
    : m_queue(std::move(queue)), m_server(std::move(server)) {}

void CupsRawPrinter::send(std::string_view bytes, std::string_view jobName) {
    // The queue's name goes into the request's path: only a plain queue name may.
    if (m_queue.empty() || m_queue.find_first_of("/?#%\\ \t\r\n") != std::string::npos) {
        throw PrinterUnavailable("\"" + m_queue + "\" is not a print queue name");
    }
    http_t* http = CUPS_HTTP_DEFAULT;
    std::string host = "localhost";
    int port = ippPort();
    if (!m_server.empty()) {
        const std::size_t colon = m_server.rfind(':');
        // Without a colon the position is npos and substr() returns the whole text, so the port
        // stays at ippPort().
        host = m_server.substr(0, colon);
        if (colon != std::string::npos) {
            port = std::atoi(m_server.c_str() + colon + 1);
        }
        http = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                            3000, nullptr);
        if (http == nullptr) {
            throw PrinterUnavailable("print server " + m_server + " cannot be reached");
        }
    }
    // Closes a connection opened here on each way out, including the throw below. The default
    // connection is null and is left open.
    struct Closer {
        http_t* http;
        ~Closer() {
            if (http) {
                httpClose(http);
            }
        }
    } closer{http};

    // One Print-Job request in the raw format: the queue's filters pass the bytes through.
    const std::string resource = "/printers/" + m_queue;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, host.c_str(), port, "%s",
                     resource.c_str());
    const std::string title(jobName);
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_RAW);
    // The length is declared as variable, so the document follows the request in chunks.
    // HTTP_STATUS_CONTINUE means the server is ready for them.
    http_status_t status = cupsSendRequest(http, request, resource.c_str(), CUPS_LENGTH_VARIABLE);
    if (status == HTTP_STATUS_CONTINUE && !bytes.empty()) {
        status = cupsWriteRequestData(http, bytes.data(), bytes.size());
    }
    // The answer is fetched only after the document has been written, as it closes the exchange on
    // this connection.
    ipp_t* response = cupsGetResponse(http, resource.c_str());
    // Acceptance needs both layers: the transfer must have stayed at CONTINUE, and the IPP status
    // must lie in the success range that ends at IPP_STATUS_OK_CONFLICTING.
    const bool accepted = status == HTTP_STATUS_CONTINUE && response != nullptr &&
                          ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(response);
    // cupsSendRequest() does not free the request, unlike cupsDoRequest(), so it is released here.
    ippDelete(request);
    if (!accepted) {
        throw PrinterUnavailable("printer " + m_queue +
                                 " did not take the job: " + lastCupsError());
    }
}

bool isPrinterDevicePath(std::string_view path) {
    static const std::regex devices(R"(/dev/(ttyS[0-9]+|ttyUSB[0-9]+|usb/lp[0-9]+|lp[0-9]+))");
    // The whole path must match, so nothing may precede or follow the device name: "/dev/usb/lp0"
    // passes and "/dev/lp0/../sda" does not.
    return std::regex_match(path.begin(), path.end(), devices);
}

std::optional<std::string> portDevice(std::string_view port) {
    static const std::regex ports(R"(\s*(COM|LPT)([1-9][0-9]?):?\s*)", std::regex::icase);
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(port.begin(), port.end(), match, ports)) {
        return std::nullopt;
    }
    const int number = std::stoi(match[2].str());
    const bool serial = engine::upper(match[1].str()[0]) == 'C';
    // Port names count from 1 and devices from 0: "COM1:" gives /dev/ttyS0 and "lpt2" gives
    // /dev/lp1. The pattern admits 1 to 99, so the number cannot fall below 0 here.
    return (serial ? "/dev/ttyS" : "/dev/lp") + std::to_string(number - 1);
}

DeviceRawPrinter::DeviceRawPrinter(std::string path, std::chrono::milliseconds deadline)
    : m_path(std::move(path)), m_deadline(deadline) {
    if (!isPrinterDevicePath(m_path)) {
        throw PathRefused("\"" + m_path + "\" is not a serial port or printer device");
    }
}

void DeviceRawPrinter::send(std::string_view bytes, std::string_view) {
    const int fd = openDevice(m_path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (const int error = writeBefore(fd, bytes, std::chrono::steady_clock::now() + m_deadline)) {
        // Closing would wait for the queued rest to go out: a stopped device keeps it.
        ::tcflush(fd, TCOFLUSH);
        throw PrinterUnavailable(notTaken(m_path, "the job", error, m_deadline));
    }
}

// m_name is copied from the member because the parameter has been moved from by then; this relies
// on m_device being declared before m_name.
PoleDisplay::PoleDisplay(std::string device, Report report, std::chrono::milliseconds deadline)
    : m_device(std::move(device)), m_name(m_device), m_report(std::move(report)),
      m_deadline(deadline) {
    if (!isPrinterDevicePath(m_device)) {
        throw PathRefused("\"" + m_device + "\" is not a serial port or printer device");
    }
}

// Takes over an open descriptor and closes it in the end. m_device stays empty, so show() cannot
// reopen the device once it is closed. Non-blocking mode is set because writeBefore() depends on
// it to keep its deadline.
PoleDisplay::PoleDisplay(int fd, std::string name, Report report,
                         std::chrono::milliseconds deadline)
    : m_name(std::move(name)), m_report(std::move(report)), m_deadline(deadline), m_fd(fd) {
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
}

PoleDisplay::~PoleDisplay() {
    closeDevice();
}

// Unsent output is discarded first, since closing could wait for a stopped device to take it. The
// -1 makes a second call harmless and tells show() to open the device again.
void PoleDisplay::closeDevice() {
    if (m_fd >= 0) {
        ::tcflush(m_fd, TCOFLUSH);
        ::close(m_fd);
        m_fd = -1;
    }
}

// Once a text has failed, m_stalled cuts the wait to zero: later texts get one attempt each, so a
// dead display does not cost the full deadline every time. The first success restores the normal
// wait.
bool PoleDisplay::show(std::string_view bytes) {
    const auto deadline =
        std::chrono::steady_clock::now() + (m_stalled ? std::chrono::milliseconds(0) : m_deadline);
    std::string problem;
    if (m_fd < 0 && m_device.empty()) {
        problem = "device " + m_name + " is closed";
    } else if (m_fd < 0) {
        try {
            m_fd = openDevice(m_device);
        } catch (const PrinterUnavailable& failure) {
            problem = failure.message();
        } catch (const PathRefused& failure) {
            problem = failure.what();
        }
    }
    if (m_fd >= 0) {
        const int error = writeBefore(m_fd, bytes, deadline);
        if (error == 0) {
            m_stalled = false;
            return true;
        }
        problem = notTaken(m_name, "the text", error, m_deadline);
        // After a timeout the descriptor stays open, as the device may only be slow and can take a
        // later text.
        if (error != ETIMEDOUT) {
            closeDevice(); // the host gave up on it; a fresh open may find it back
        }
    }
    // Reported once per row of failures. The reported time is right because m_stalled is still
    // false here, so the full m_deadline was in force.
    if (!m_stalled && m_report) {
        m_report(problem);
    }
    m_stalled = true;
    return false;
}

FileRawPrinter::FileRawPrinter(std::filesystem::path file) : m_file(std::move(file)) {}

void FileRawPrinter::send(std::string_view bytes, std::string_view) {
    // Jobs are appended, so a second job follows the first in the same file.
    std::ofstream out(m_file, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so the test below also sees a failure that comes
    // only then, such as a full disk.
    out.close();
    if (!out) {
        throw PrinterUnavailable("file " + m_file.string() + " cannot be written");
    }
}

} // namespace zentu::platform
