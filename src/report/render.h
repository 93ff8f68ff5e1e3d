// Painting a laid-out report. Every output goes through paintDocument(), so the preview, a
// printer, a PDF file and the text capture show the same pages.
#pragma once

#include "report/document.h"

#include <QPainter>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QPrinter;

namespace zentu::report {

// A report that could not be written or printed; goes to the global error handler.
class OutputFailed : public engine::EngineError {
public:
    explicit OutputFailed(std::string message,
                          std::source_location where = std::source_location::current())
        : engine::EngineError(engine::kErrPrinterSpooler, std::move(message), {}, 0, {}, "report",
                              where) {}
};

// Paints every page; `newPage` is called between pages. The painter's device must be at
// the page's top-left corner (no printer margins).
void paintDocument(QPainter& painter, const Document& document,
                   const std::function<void()>& newPage);

// Writes the document as a PDF file, replacing one of that name only once the new file is
// whole on the disk. Throws OutputFailed naming the file when it cannot be written whole; an
// earlier file of that name is then left as it was.
void writePdf(const Document& document, const std::filesystem::path& file);

// Gives a printer the document's page size with no margins (the layout has its own).
void setUpPrinter(const Document& document, QPrinter& printer);
// Prints on a printer (set up first here). Throws OutputFailed when it cannot start, or when
// the printer did not take every page.
void printDocument(const Document& document, QPrinter& printer);

// Prints on the printer of that name. Throws OutputFailed when no such printer is known to
// the print system.
void printToPrinter(const Document& document, const std::string& printerName);

// What the pages show, as the painter drew it: each run of text with its page (from 0), the
// left end of its baseline and its width, in points.
struct TextItem {
    std::size_t page = 0;
    double x = 0;
    double baseline = 0;
    double width = 0;
    std::string text;
};
std::vector<TextItem> captureText(const Document& document);

// The captured texts of each page as lines of characters: one line per baseline from the top,
// the column of a text its x divided by `cellWidth` (the advance of one character in a fixed
// pitch font), blanks trimmed at the right of each line.
std::vector<std::string> pagesAsText(const std::vector<TextItem>& items, std::size_t pages,
                                     double cellWidth);

} // namespace zentu::report
