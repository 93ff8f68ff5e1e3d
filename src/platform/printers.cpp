/*
 * Keeps the name of the current printer and turns it into a destination when a job is printed.
 * Each listing asks CUPS afresh and holds the answer in a wrapper that frees it; the PDF printer's
 * name is then added to the result. Selecting by name goes through that merged list, while the
 * default comes straight from the print system. When a job starts, targetFor() uses up the
 * one-time file name and compares the current name with the PDF printer's to decide between a
 * queue and a file.
 */
#include "platform/printers.h"

#include "engine/text.h"

#include <cups/cups.h>

#include <algorithm>
#include <utility>

namespace zentu::platform {
namespace {

constexpr std::string_view kPdfPrinterStandIn = "PDF995";

// A connection to the named server, or the default one (nullptr) when no server is named.
// Empty optional: the named server cannot be reached.
struct CupsConnection {
    // An empty server leaves http at the default connection and failed at false. Otherwise the
    // text is split at its last colon: "printhost:8631" gives host "printhost" and port 8631, and
    // "printhost" alone gets the port from ippPort(). The connection attempt is given 3000 ms.
    explicit CupsConnection(const std::string& server) {
        if (server.empty()) {
            return;
        }
        const std::size_t colon = server.rfind(':');
        const std::string host = colon == std::string::npos ? server : server.substr(0, colon);
        const int port =
            colon == std::string::npos ? ippPort() : std::stoi(server.substr(colon + 1));
        http = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                            3000, nullptr);
        failed = http == nullptr;
    }
    // CUPS_HTTP_DEFAULT is a null pointer, so the shared default connection is not closed here,
    // only one opened by the constructor.
    ~CupsConnection() {
        if (http) {
            httpClose(http);
        }
    }
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    http_t* http = CUPS_HTTP_DEFAULT;
    bool failed = false;
};

// Owns the array CUPS allocates. The connection is needed only while the list is fetched and
// closes at the end of the constructor. After a failed connection count stays 0 and dests null, so
// the callers' loops do nothing and the destructor has nothing to free.
struct Destinations {
    explicit Destinations(const std::string& server) {
        CupsConnection connection(server);
        if (!connection.failed) {
            count = cupsGetDests2(connection.http, &dests);
        }
    }
    ~Destinations() { cupsFreeDests(count, dests); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    cups_dest_t* dests = nullptr;
    int count = 0;
};

} // namespace

CupsPrinterList::CupsPrinterList(std::string server) : m_server(std::move(server)) {}

std::vector<std::string> CupsPrinterList::installed() const {
    const Destinations destinations(m_server);
    std::vector<std::string> names;
    for (int i = 0; i < destinations.count; ++i) {
        // Instances (printer/instance) are option sets of one queue, not printers.
        if (destinations.dests[i].instance == nullptr) {
            // The name is copied into a string because the CUPS array is freed when this method
            // returns.
            names.emplace_back(destinations.dests[i].name);
        }
    }
    return names;
}

std::string CupsPrinterList::systemDefault() const {
    const Destinations destinations(m_server);
    for (int i = 0; i < destinations.count; ++i) {
        if (destinations.dests[i].is_default) {
            return destinations.dests[i].name;
        }
    }
    return {};
}

Printers::Printers(std::shared_ptr<const PrinterList> list) : m_list(std::move(list)) {}

void Printers::setPdfPrinter(std::string_view name, std::filesystem::path folder) {
    const std::string given(engine::trim(name));
    m_pdfPrinter = given == "*" ? std::string(kPdfPrinterStandIn) : given;
    m_pdfFolder = std::move(folder);
}

std::vector<std::string> Printers::installed() const {
    std::vector<std::string> names = m_list->installed();
    if (!m_pdfPrinter.empty()) {
        names.push_back(m_pdfPrinter);
    }
    return names;
}

// Returns the list's own spelling, not the caller's: with "Office" installed, " OFFICE " gives
// "Office". A blank name is refused before the list is fetched.
std::optional<std::string> Printers::find(std::string_view name) const {
    const std::string wanted = engine::lower(engine::trim(name));
    if (wanted.empty()) {
        return std::nullopt;
    }
    for (const std::string& printer : installed()) {
        if (engine::lower(engine::trim(printer)) == wanted) {
            return printer;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Printers::findPrefixOf(std::string_view name) const {
    const std::string wanted = engine::lower(engine::trim(name));
    for (const std::string& printer : installed()) {
        const std::string entry = engine::lower(engine::trim(printer));
        // An empty entry must be skipped, since every text starts with the empty text. With
        // "Office" installed, "office on COM1" finds "Office". The first match in list order is
        // returned, so installed queues come before the PDF printer.
        if (!entry.empty() && wanted.starts_with(entry)) {
            return printer;
        }
    }
    return std::nullopt;
}

void Printers::select(std::string_view name) {
    const std::optional<std::string> printer = find(name);
    if (!printer) {
        throw PrinterUnavailable("printer " + std::string(engine::trim(name)) +
                                 " is not installed");
    }
    m_current = *printer;
}

void Printers::selectDefault() {
    m_current = m_list->systemDefault();
}

void Printers::resetTo(std::string_view reportPrinter) {
    if (engine::isBlank(reportPrinter)) {
        selectDefault();
    } else {
        select(reportPrinter);
    }
}

void Printers::setPdfFileName(std::string_view name) {
    const std::string given(engine::trim(name));
    // The name is later joined to the PDF folder, so separators and dot names are refused to keep
    // the file directly inside it. A refused name leaves the earlier one in place.
    if (given.empty() || given == "." || given == ".." ||
        given.find_first_of("/\\:") != std::string::npos) {
        throw PrinterUnavailable("\"" + given + "\" is not a file name for a PDF file");
    }
    m_pdfFileName = given;
}

PrintTarget Printers::targetFor(std::string_view jobName) {
    // The one-time name is used up by this job wherever it goes.
    std::string name = std::exchange(m_pdfFileName, {});
    if (m_current.empty()) {
        throw PrinterUnavailable(
            "no printer is chosen. Name one under File Maintenance, Edit Workstation Control "
            "Data, in the box INVOICE PRINTER NAME or DEFAULT PRINTER NAME (PDF for PDF "
            "files), or choose one with Select Printer in Print an Order");
    }
    PrintTarget target;
    // The choice goes by name alone: a current printer that bears the PDF printer's name in any
    // case is written as a file.
    if (m_pdfPrinter.empty() || !engine::sameInAnyCase(m_current, m_pdfPrinter)) {
        target.kind = PrintTarget::Kind::Queue;
        target.printer = m_current;
        return target;
    }
    if (name.empty()) {
        // The job name passes the same check as a given name, so a job called "12/7" throws here.
        // The checked name is taken out of the field at once, leaving nothing for the next job.
        setPdfFileName(jobName);
        name = std::exchange(m_pdfFileName, {});
    }
    std::error_code error;
    if (!std::filesystem::is_directory(m_pdfFolder, error)) {
        throw PrinterUnavailable("the PDF folder " + m_pdfFolder.string() + " does not exist");
    }
    target.kind = PrintTarget::Kind::PdfFile;
    target.printer = m_current;
    target.file = m_pdfFolder / (name + ".pdf");
    return target;
}

} // namespace zentu::platform
