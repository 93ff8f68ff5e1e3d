/*
 * Turns the text of a layout file into a Layout. findLayout picks the file, load reads it, and
 * parse goes through it line by line: a line is cut into tokens, its first word names a page
 * setting, a group, a band or an element, and an element joins the band opened last, so the order
 * of the lines matters. An error in a line ends the parse with an exception that names the layout
 * and the line.
 */
#include "report/layout.h"

#include "report/picture.h"

#include "engine/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace zentu::report {
namespace {

constexpr std::string_view kLayoutExtension = ".zrl";

struct Token {
    std::string text;
    bool quoted = false; // began with a quote: never an option
};

class LineReader {
public:
    LineReader(const std::string& layoutName, int lineNumber)
        : m_layout(layoutName), m_line(lineNumber) {}

    // Marked noreturn, so callers need no else: past the check for a missing group, for one, the
    // pointer is known to be set.
    [[noreturn]] void fail(const std::string& message) const {
        throw LayoutInvalid("layout " + m_layout + " line " + std::to_string(m_line) + ": " +
                            message);
    }

    // Cuts at blanks outside quotes. Quotes may begin in the middle of a token and are dropped, so
    // picture="99 99" is the one token picture=99 99, while "" gives an empty token. A blank line
    // gives no tokens.
    std::vector<Token> tokens(std::string_view line) const {
        std::vector<Token> out;
        std::size_t i = 0;
        while (i < line.size()) {
            // The cast is needed because a char above 127 may be negative, and isspace is
            // undefined for such values.
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
                ++i;
            }
            if (i >= line.size()) {
                break;
            }
            Token token;
            token.quoted = line[i] == '"';
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                if (line[i] != '"') {
                    token.text += line[i++];
                    continue;
                }
                ++i;
                for (;;) {
                    if (i >= line.size()) {
                        fail("a quote is not closed");
                    }
                    if (line[i] == '"') {
                        // A doubled quote within quotes stands for one: "5"" pipe" becomes 5"
                        // pipe.
                        if (i + 1 < line.size() && line[i + 1] == '"') {
                            token.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    token.text += line[i++];
                }
            }
            out.push_back(std::move(token));
        }
        return out;
    }

    // The whole text must be a number with a dot as decimal sign, whatever the locale: 12.5 and -3
    // pass, 12pt stops at the p and fails, and so does +3, as from_chars takes no plus sign.
    double number(const std::string& text) const {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) {
            fail("\"" + text + "\" is not a number");
        }
        return value;
    }

private:
    std::string m_layout;
    int m_line;
};

struct Statement {
    std::vector<std::string> args;              // positional, after the keyword
    std::map<std::string, std::string> options; // key=value, keys lower-cased
    std::vector<std::string> flags;             // bare words such as bold, newpage
};

// Splits tokens after the keyword into positionals and options; `positionals` are taken
// first, so that an unquoted word among them is never read as a flag.
Statement split(const std::vector<Token>& tokens, std::size_t positionals,
                const LineReader& reader) {
    Statement s;
    // Starts at 1 to pass over the keyword. With 5 positionals, text 10 20 100 12 a=b bold gives
    // the arguments 10, 20, 100, 12 and a=b and the flag bold; a=b is no option because it still
    // falls among the positionals.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (s.args.size() < positionals) {
            s.args.push_back(t.text);
            continue;
        }
        // Cut at the first equals sign, so when=a=b has the key when and the value a=b. A repeated
        // key keeps its last value, and a token that starts with the sign counts as a bare word.
        const std::size_t eq = t.text.find('=');
        if (!t.quoted && eq != std::string::npos && eq > 0) {
            s.options[engine::lower(t.text.substr(0, eq))] = t.text.substr(eq + 1);
        } else if (!t.quoted) {
            s.flags.push_back(engine::lower(t.text));
        } else {
            reader.fail("unexpected \"" + t.text + "\"");
        }
    }
    return s;
}

const std::map<std::string, ElementKind>& elementKeywords() {
    static const std::map<std::string, ElementKind> keywords = {
        {"text", ElementKind::Text},       {"field", ElementKind::Field},
        {"value", ElementKind::Value},     {"sum", ElementKind::Sum},
        {"avg", ElementKind::Average},     {"min", ElementKind::Minimum},
        {"max", ElementKind::Maximum},     {"count", ElementKind::Count},
        {"ratio", ElementKind::Ratio},
        {"page", ElementKind::PageNumber}, {"line", ElementKind::Line},
        {"box", ElementKind::Box},         {"image", ElementKind::Image},
    };
    return keywords;
}

// Holds a name to one folder: logo.png passes, while img/logo.png and .. do not. Both image files
// and layout names are held to it.
bool isBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

Element parseElement(ElementKind kind, const std::vector<Token>& tokens, BandKind band,
                     const LineReader& reader) {
    // Positionals: four numbers, then the text, expression or name where the kind has one.
    const bool takesText = kind == ElementKind::Text || kind == ElementKind::Field ||
                           kind == ElementKind::Value ||
                           (isTotal(kind) && kind != ElementKind::Count);
    const bool optionalText = kind == ElementKind::PageNumber;
    // Text, field, value and the totals other than count and ratio take 5 values; a ratio takes 6,
    // as it adds a divisor; count, line, box and image take just the 4 numbers.
    std::size_t positionals = 4 + (takesText ? 1 : 0) + (kind == ElementKind::Ratio ? 1 : 0);
    // Token 0 is the keyword and 1 to 4 are the numbers, so 5 is the text, but only when quoted.
    // In page 500 760 60 12 bold the last word is a flag, and the text becomes {page}.
    if (optionalText && tokens.size() > 5 && tokens[5].quoted) {
        positionals = 5;
    }
    const Statement s = split(tokens, positionals, reader);
    if (s.args.size() < positionals) {
        reader.fail(tokens[0].text + " needs " + std::to_string(positionals) + " values");
    }
    Element e;
    e.kind = kind;
    e.x = reader.number(s.args[0]);
    e.y = reader.number(s.args[1]);
    e.width = reader.number(s.args[2]);
    e.height = reader.number(s.args[3]);
    if (positionals >= 5) {
        e.text = s.args[4];
    } else if (kind == ElementKind::PageNumber) {
        e.text = "{page}";
    }
    if (kind == ElementKind::Ratio) {
        e.divisor = s.args[5];
    }
    if (isTotal(kind) && band != BandKind::GroupFooter && band != BandKind::Summary &&
        band != BandKind::PageFooter) {
        reader.fail("totals stand in a group footer, the summary or the page footer");
    }

    const bool numeric = isTotal(kind);
    e.align = numeric ? Align::Right : Align::Left;
    for (const auto& [key, value] : s.options) {
        if (key == "picture") {
            e.picture = value;
        } else if (key == "align") {
            const std::string a = engine::lower(value);
            if (a == "left") {
                e.align = Align::Left;
            } else if (a == "right") {
                e.align = Align::Right;
            } else if (a == "center") {
                e.align = Align::Center;
            } else {
                reader.fail("align is left, right or center");
            }
        } else if (key == "size") {
            e.fontSize = reader.number(value);
        } else if (key == "pen") {
            e.pen = reader.number(value);
        } else if (key == "from") {
            e.from = engine::lower(value);
        } else if (key == "when") {
            e.when = value;
        } else if (key == "factor" && kind == ElementKind::Ratio) {
            e.factor = reader.number(value);
        } else if (key == "field" && kind == ElementKind::Image) {
            e.imageField = value;
        } else if (key == "file" && kind == ElementKind::Image) {
            if (!isBareName(value)) {
                reader.fail("an image file is a bare name beside the layout");
            }
            e.text = value;
        } else {
            reader.fail("unknown option " + key);
        }
    }
    // Waits until the options are read, since it depends on both picture and align. An explicit
    // align wins, and a value element does not take its side from the picture.
    if (kind == ElementKind::Field && !s.options.contains("align") && isNumberPicture(e.picture)) {
        e.align = Align::Right;
    }
    for (const std::string& flag : s.flags) {
        if (flag == "bold") {
            e.bold = true;
        } else if (flag == "grow" && (kind == ElementKind::Field || kind == ElementKind::Value ||
                                      kind == ElementKind::Text)) {
            e.grow = true;
        } else {
            reader.fail("unknown word " + flag);
        }
    }
    // Equal means both empty or both filled, and either is refused. For an image, text can only
    // come from file=, as it has no fifth positional.
    if (kind == ElementKind::Image && e.imageField.empty() == e.text.empty()) {
        reader.fail("an image takes either field= or file=");
    }
    return e;
}

// Compares without case, so Region and region are one group. Null when there is none.
Group* findGroup(Layout& layout, const std::string& name) {
    for (Group& g : layout.groups) {
        if (engine::lower(g.name) == engine::lower(name)) {
            return &g;
        }
    }
    return nullptr;
}

} // namespace

// A ratio counts as a total too. In parseElement the answer helps set the number of values, limits
// the bands the element may stand in and aligns it to the right by default.
bool isTotal(ElementKind kind) {
    return kind == ElementKind::Sum || kind == ElementKind::Average ||
           kind == ElementKind::Minimum || kind == ElementKind::Maximum ||
           kind == ElementKind::Count || kind == ElementKind::Ratio;
}

// Works in a single pass. A band line opens its band, which takes the elements below it until the
// next band line. Empty text gives a layout with its defaults and no bands.
Layout Layout::parse(std::string_view text, std::string name, std::filesystem::path folder) {
    Layout layout;
    layout.name = std::move(name);
    layout.folder = std::move(folder);
    Band* band = nullptr;

    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // load reads in binary mode, so a file with CR LF line ends still has the CR here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const LineReader reader(layout.name, lineNumber);
        const std::vector<Token> tokens = reader.tokens(line);
        // An unquoted # makes a comment only at the start of a line; further on it is ordinary
        // text.
        if (tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with('#'))) {
            continue;
        }
        const std::string keyword = engine::lower(tokens[0].text);

        // The word page has two meanings: the paper size before the first band, and a page number
        // element after it.
        if (keyword == "page" && band == nullptr) {
            const Statement s = split(tokens, 1, reader);
            if (s.args.empty()) {
                reader.fail("page needs a size");
            }
            const std::string size = engine::lower(s.args[0]);
            if (size == "letter") {
                layout.pageWidth = 612, layout.pageHeight = 792;
            } else if (size == "legal") {
                layout.pageWidth = 612, layout.pageHeight = 1008;
            } else if (size == "a4") {
                layout.pageWidth = 595.276, layout.pageHeight = 841.89;
            } else {
                // No known size name, so the line is split again with two positionals. For page
                // 300 400 landscape the first split gave the size 300 and the flags 400 and
                // landscape; this one gives width 300 and height 400, and the swap below makes the
                // page 400 by 300.
                const Statement wh = split(tokens, 2, reader);
                if (wh.args.size() < 2) {
                    reader.fail("page is letter, legal, a4 or a width and a height");
                }
                layout.pageWidth = reader.number(wh.args[0]);
                layout.pageHeight = reader.number(wh.args[1]);
            }
            if (std::ranges::find(s.flags, "landscape") != s.flags.end()) {
                std::swap(layout.pageWidth, layout.pageHeight);
            }
            continue;
        }
        if (keyword == "margins") {
            const Statement s = split(tokens, 4, reader);
            if (s.args.size() < 4) {
                reader.fail("margins needs left, top, right and bottom");
            }
            layout.marginLeft = reader.number(s.args[0]);
            layout.marginTop = reader.number(s.args[1]);
            layout.marginRight = reader.number(s.args[2]);
            layout.marginBottom = reader.number(s.args[3]);
            continue;
        }
        if (keyword == "font") {
            const Statement s = split(tokens, 2, reader);
            if (s.args.size() < 2) {
                reader.fail("font needs a family and a size");
            }
            layout.fontFamily = s.args[0];
            layout.fontSize = reader.number(s.args[1]);
            continue;
        }
        if (keyword == "group") {
            const Statement s = split(tokens, 2, reader);
            if (s.args.size() < 2) {
                reader.fail("group needs a name and an expression");
            }
            if (findGroup(layout, s.args[0])) {
                reader.fail("group " + s.args[0] + " is defined twice");
            }
            Group g;
            g.name = s.args[0];
            g.expression = s.args[1];
            g.newPage = std::ranges::find(s.flags, "newpage") != s.flags.end();
            layout.groups.push_back(std::move(g));
            continue;
        }

        static const std::map<std::string, BandKind> bandKeywords = {
            {"title", BandKind::Title},
            {"pageheader", BandKind::PageHeader},
            {"groupheader", BandKind::GroupHeader},
            {"detail", BandKind::Detail},
            {"groupfooter", BandKind::GroupFooter},
            {"summary", BandKind::Summary},
            {"pagefooter", BandKind::PageFooter},
        };
        if (const auto b = bandKeywords.find(keyword); b != bandKeywords.end()) {
            const bool grouped =
                b->second == BandKind::GroupHeader || b->second == BandKind::GroupFooter;
            // A group band names its group before the height, as in groupheader region 20, so the
            // height is argument 1 there and argument 0 in the other bands.
            const Statement s = split(tokens, grouped ? 2 : 1, reader);
            if (s.args.size() < (grouped ? 2u : 1u)) {
                reader.fail(keyword + " needs " + (grouped ? "a group and a height" : "a height"));
            }
            std::optional<Band>* slot = nullptr;
            switch (b->second) {
            case BandKind::Title:
                slot = &layout.title;
                break;
            case BandKind::PageHeader:
                slot = &layout.pageHeader;
                break;
            case BandKind::Detail:
                slot = &layout.detail;
                break;
            case BandKind::Summary:
                slot = &layout.summary;
                break;
            case BandKind::PageFooter:
                slot = &layout.pageFooter;
                break;
            case BandKind::GroupHeader:
            case BandKind::GroupFooter: {
                Group* g = findGroup(layout, s.args[0]);
                if (!g) {
                    reader.fail("no group " + s.args[0]);
                }
                slot = b->second == BandKind::GroupHeader ? &g->header : &g->footer;
                break;
            }
            }
            if (slot->has_value()) {
                reader.fail(keyword + " is defined twice");
            }
            *slot = Band{b->second, reader.number(s.args[grouped ? 1 : 0]), {}};
            band = &**slot;
            continue;
        }

        const auto e = elementKeywords().find(keyword);
        if (e == elementKeywords().end()) {
            reader.fail("unknown word " + tokens[0].text);
        }
        if (band == nullptr) {
            reader.fail(keyword + " stands before any band");
        }
        band->elements.push_back(parseElement(e->second, tokens, band->kind, reader));
    }
    return layout;
}

Layout Layout::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw LayoutMissing("layout file " + file.string() + " cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.stem().string(), file.parent_path());
}

// Matches without case or outer blanks, so " Invoice " finds INVOICE.ZRL. The name comes without
// its extension: invoice.zrl would look for invoice.zrl.zrl. Folders are tried in order and the
// first match wins.
std::filesystem::path findLayout(std::string_view name,
                                 const std::vector<std::filesystem::path>& searchPath) {
    const std::string trimmed(engine::trim(name));
    if (!isBareName(trimmed)) {
        throw LayoutMissing("\"" + std::string(name) + "\" is not a layout name");
    }
    const std::string wanted = engine::lower(trimmed) + std::string(kLayoutExtension);
    for (const std::filesystem::path& folder : searchPath) {
        // With an error code, a folder that cannot be opened ends its own loop instead of
        // throwing, and the search goes on with the next one.
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (engine::lower(it->path().filename().string()) == wanted && it->is_regular_file()) {
                return it->path();
            }
        }
    }
    throw LayoutMissing("layout " + trimmed + " not found");
}

} // namespace zentu::report
