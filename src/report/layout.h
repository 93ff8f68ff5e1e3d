// Report layouts: one plain-text file per layout, "<name>.zrl", found by name in any letter
// case along a search path of folders (the program folder's appoe, appsubs and apputils).
//
// A layout file, line by line ('#' starts a comment line; quoted tokens may hold blanks, ""
// is a quote inside them; options are key=value):
//
//   page letter [landscape]          or "page a4", "page legal", "page <width> <height>"
//   margins <left> <top> <right> <bottom>
//   font "<family>" <size>
//   group <name> <expression> [newpage]   groups nest in the order given, outermost first
//   title <height>                   once, at the top of the first page
//   pageheader <height>              at the top of every page
//   groupheader <group> <height>     when the group's expression changes
//   detail <height>                  once per record (left out by SUMMARY)
//   groupfooter <group> <height>     when the group ends
//   summary <height>                 once, after the last record
//   pagefooter <height>              at the bottom of every page
//
// Elements belong to the band above them; positions and sizes are points (1/72 inch) from
// the band's top-left corner inside the margins:
//   text  x y w h "<literal>"
//   field x y w h <expression>       an expression of the record, as tag keys are written
//   value x y w h <name>             a named value the run is given (heading globals, dates)
//   sum|avg|min|max x y w h <expression>   a total over the group (in its footer), the page
//   count x y w h                          (in the page footer) or the report (in the summary)
//   ratio x y w h <expression> <divisor expression> [factor=<number>]
//                                          the first expression's total over the second's,
//                                          times the factor (1 unless given); blank where the
//                                          divisor totals 0
//   page  x y w h ["<format>"]       page numbers: {page} and {pages} in the format
//   line  x1 y1 x2 y2
//   box   x y w h
//   image x y w h field=<field> | file=<bare file name beside the layout>
// Options: picture="<format picture>" (see picture.h), align=left|right|center (numbers and
// totals default to right), size=<points>, bold, pen=<points>, from=<alias of a related table>,
// when=<logical expression of the element's record>: the element prints only where it holds,
// grow (text elements): a text longer than the width wraps at its blanks onto further lines of
// the element's height, and the band grows by them, moving down what stands below the element.
#pragma once

#include "engine/errors.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::report {

// A layout that cannot be read: names the layout and the line.
class LayoutInvalid : public engine::EngineError {
public:
    explicit LayoutInvalid(std::string message,
                           std::source_location where = std::source_location::current())
        : engine::EngineError(engine::kErrGeneral, std::move(message), {}, 0, {}, "report", where) {
    }
};

// No layout of that name along the search path (or a name that is not a bare name).
class LayoutMissing : public engine::EngineError {
public:
    explicit LayoutMissing(std::string message,
                           std::source_location where = std::source_location::current())
        : engine::EngineError(engine::kErrTableMissing, std::move(message), {}, 0, {}, "report",
                              where) {}
};

enum class Align { Left, Right, Center };

enum class ElementKind {
    Text,
    Field,
    Value,
    Sum,
    Average,
    Minimum,
    Maximum,
    Count,
    Ratio,
    PageNumber,
    Line,
    Box,
    Image
};

// Sums, averages, minimums, maximums, counts and ratios.
bool isTotal(ElementKind kind);

struct Element {
    ElementKind kind = ElementKind::Text;
    double x = 0, y = 0, width = 0, height = 0; // a line runs from (x, y) to (width, height)
    std::string text; // literal, expression, value name, page format, or image file
    std::string divisor; // a ratio's divisor expression
    double factor = 1;   // what a ratio is multiplied by
    std::string imageField;
    std::string from; // alias of a related source; empty: the main source
    std::string picture;
    Align align = Align::Left;
    double fontSize = 0; // 0: the layout's
    bool bold = false;
    double pen = 0.5;
    std::string when; // empty: always
    bool grow = false;
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct Band {
    BandKind kind = BandKind::Detail;
    double height = 0;
    std::vector<Element> elements;
};

struct Group {
    std::string name;
    std::string expression;
    bool newPage = false;
    std::optional<Band> header;
    std::optional<Band> footer;
};

struct Layout {
    std::string name;
    std::filesystem::path folder; // where image files named by the layout are looked for
    double pageWidth = 612, pageHeight = 792;
    double marginLeft = 36, marginTop = 36, marginRight = 36, marginBottom = 36;
    std::string fontFamily = "DejaVu Sans Mono";
    double fontSize = 10;
    std::vector<Group> groups; // outermost first
    std::optional<Band> title, pageHeader, detail, summary, pageFooter;

    // Throws LayoutInvalid naming the line.
    static Layout parse(std::string_view text, std::string name, std::filesystem::path folder = {});
    // Throws LayoutMissing when the file cannot be read, LayoutInvalid when it is not a layout.
    static Layout load(const std::filesystem::path& file);
};

// The file of layout `name` (without ".zrl"), matched in any letter case, in the first
// folder of `searchPath` that holds it. Throws LayoutMissing when none does, or when the name
// is not a bare name (separators, "..", a drive), so that a name typed by a user or kept in a
// setting never reaches outside the layout folders.
std::filesystem::path findLayout(std::string_view name,
                                 const std::vector<std::filesystem::path>& searchPath);

} // namespace zentu::report
