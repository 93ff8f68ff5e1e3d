// The workstation's printers by name: the installed ones, the current one, and the PDF
// printer of the workstation record.
//
// The PDF printer is not a print queue: the program makes its PDF files itself. Its name
// counts as installed, choosing it as the current printer is allowed like any other, and a
// report printed while it is current is written as a PDF file into the PDF folder, named by
// the one-time file name given before the job (else after the job), and replacing a file of
// that name.
#pragma once

#include "engine/errors.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::platform {

// A printer that is not installed, or a print job the print system refused. Goes to the
// global error handler.
class PrinterUnavailable : public engine::EngineError {
public:
    explicit PrinterUnavailable(std::string message,
                                std::source_location where = std::source_location::current())
        : engine::EngineError(engine::kErrPrinterSpooler, std::move(message), {}, 0, {}, "print",
                              where) {}
};

// The print system's list of printers.
class PrinterList {
public:
    virtual ~PrinterList() = default;
    virtual std::vector<std::string> installed() const = 0;
    virtual std::string systemDefault() const = 0; // empty when there is none
};

// The CUPS destinations of the given server ("host:port"; empty: the user's default
// server). A server that cannot be reached lists no printers.
class CupsPrinterList : public PrinterList {
public:
    explicit CupsPrinterList(std::string server = {});
    std::vector<std::string> installed() const override;
    std::string systemDefault() const override;

private:
    std::string m_server;
};

// Where a job for the current printer goes.
struct PrintTarget {
    enum class Kind { Queue, PdfFile };
    Kind kind = Kind::Queue;
    std::string printer;        // Queue: the installed printer's name
    std::filesystem::path file; // PdfFile: the file to write
};

class Printers {
public:
    explicit Printers(std::shared_ptr<const PrinterList> list);

    // The workstation's PDF printer ("*" stands for PDF995) and its folder; a blank name
    // means the workstation has none.
    void setPdfPrinter(std::string_view name, std::filesystem::path folder);
    const std::string& pdfPrinter() const { return m_pdfPrinter; }

    // The installed printers, the PDF printer last when there is one.
    std::vector<std::string> installed() const;
    // The installed printer of that name, ignoring case and outer blanks.
    std::optional<std::string> find(std::string_view name) const;
    // The installed printer whose name `name` begins with (ignoring case and outer blanks),
    // as a printer name typed with a port or a note after it is still found.
    std::optional<std::string> findPrefixOf(std::string_view name) const;

    // Makes the printer of that name current. Throws PrinterUnavailable (and keeps the
    // current printer) when it is not installed.
    void select(std::string_view name);
    // The system's default printer, or none when there is no default.
    void selectDefault();
    // After a one-time printer: the report printer when one is named, else the default.
    void resetTo(std::string_view reportPrinter);
    const std::string& current() const { return m_current; }

    // The file name (without ".pdf") the PDF printer uses for the next job only. Throws
    // PrinterUnavailable for a name that is not a bare file name.
    void setPdfFileName(std::string_view name);

    // The destination of a job named `jobName` on the current printer, consuming the one-time
    // PDF file name. Throws PrinterUnavailable when no printer is current, or when the PDF
    // folder does not exist.
    PrintTarget targetFor(std::string_view jobName);

private:
    std::shared_ptr<const PrinterList> m_list;
    std::string m_pdfPrinter;
    std::filesystem::path m_pdfFolder;
    std::string m_pdfFileName;
    std::string m_current;
};

} // namespace zentu::platform
