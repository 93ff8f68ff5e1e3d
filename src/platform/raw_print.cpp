#include "platform/raw_print.h"

#include "engine/text.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace zentu::platform {
namespace {

std::string lastCupsError() {
    const char* text = cupsLastErrorString();
    return text ? text : "unknown error";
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
    http_status_t status = cupsSendRequest(http, request, resource.c_str(), CUPS_LENGTH_VARIABLE);
    if (status == HTTP_STATUS_CONTINUE && !bytes.empty()) {
        status = cupsWriteRequestData(http, bytes.data(), bytes.size());
    }
    ipp_t* response = cupsGetResponse(http, resource.c_str());
    const bool accepted = status == HTTP_STATUS_CONTINUE && response != nullptr &&
                          ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(response);
    ippDelete(request);
    if (!accepted) {
        throw PrinterUnavailable("printer " + m_queue +
                                 " did not take the job: " + lastCupsError());
    }
}

bool isPrinterDevicePath(std::string_view path) {
    static const std::regex devices(R"(/dev/(ttyS[0-9]+|ttyUSB[0-9]+|usb/lp[0-9]+|lp[0-9]+))");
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
    return (serial ? "/dev/ttyS" : "/dev/lp") + std::to_string(number - 1);
}

DeviceRawPrinter::DeviceRawPrinter(std::string path) : m_path(std::move(path)) {
    if (!isPrinterDevicePath(m_path)) {
        throw PathRefused("\"" + m_path + "\" is not a serial port or printer device");
    }
}

void DeviceRawPrinter::send(std::string_view bytes, std::string_view) {
    // Not blocking on open: a serial port without carrier would otherwise hang here.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw PrinterUnavailable("device " + m_path + " cannot be opened: " + std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
        throw PathRefused("\"" + m_path + "\" is not a device");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw PrinterUnavailable("device " + m_path +
                                     " did not take the job: " + std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

FileRawPrinter::FileRawPrinter(std::filesystem::path file) : m_file(std::move(file)) {}

void FileRawPrinter::send(std::string_view bytes, std::string_view) {
    std::ofstream out(m_file, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
        throw PrinterUnavailable("file " + m_file.string() + " cannot be written");
    }
}

} // namespace zentu::platform
