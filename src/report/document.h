// A report laid out into pages: what a run of a layout produces and what every output (the
// preview, a printer, a PDF file, the text capture) paints, so that each shows the same pages.
#pragma once

#include "report/layout.h"

#include <QImage>

#include <string>
#include <vector>

namespace zentu::report {

struct PageItem {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    // Points from the page's top-left corner. A line runs from (x, y) to (x2, y2).
    double x = 0, y = 0, width = 0, height = 0;
    double x2 = 0, y2 = 0;
    std::string text;
    Align align = Align::Left;
    double fontSize = 10;
    bool bold = false;
    double pen = 0.5;
    QImage image;
};

struct Page {
    std::vector<PageItem> items;
};

struct Document {
    std::string name; // the layout's
    // The file name (without ".pdf") the pages take when printed on the PDF printer; empty:
    // the layout's name.
    std::string pdfFileName;
    double pageWidth = 612, pageHeight = 792;
    std::string fontFamily;
    std::vector<Page> pages;
};

} // namespace zentu::report
