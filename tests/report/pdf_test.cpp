#include "report_fixture.h"

#include "report/layout.h"
#include "report/render.h"
#include "report/report_run.h"

#include "platform/temp_folder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zentu::report {
namespace {

// Each page's lines with runs of blanks made one and empty lines left out, so that texts
// placed by two tools compare by what they say and in which order.
std::vector<std::string> normalised(const std::vector<std::string>& pages) {
    std::vector<std::string> out;
    for (const std::string& page : pages) {
        std::istringstream lines(page);
        std::string line, text;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string word, joined;
            while (words >> word) {
                joined += (joined.empty() ? "" : " ") + word;
            }
            if (!joined.empty()) {
                text += joined + "\n";
            }
        }
        out.push_back(text);
    }
    return out;
}

std::vector<std::string> pdfPages(const std::filesystem::path& file) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", QString::fromStdString(file.string()), "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext (poppler-utils) must be installed";
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    const std::string text = pdftotext.readAllStandardOutput().toStdString();
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        pages.push_back(text.substr(start, end - start));
    }
    return pages;
}

TEST(PdfTest, PdfFileShowsTheSameTextsAsThePagesCaptured) {
    zentu::testing::TempFolder folder;
    const Layout layout = Layout::load(testing::kFixtures / "OrdersByCustomer.zrl");
    auto orders = testing::orderSource(testing::sampleOrders());
    auto customers = testing::customerSource();
    RunOptions options;
    options.relations = {{"customer", customers.get(), "acctnum"}};
    options.values = {{"gvRptMsg1", "March 2026"}};
    const Document document = runLayout(layout, *orders, options);

    const std::filesystem::path file = folder.path() / "orders.pdf";
    writePdf(document, file);

    const std::vector<std::string> captured = normalised(testing::pageTexts(document));
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(normalised(pdfPages(file)), captured);
}

// The words pdftotext finds in a PDF file, with the left and right ends of each, in points.
struct PdfWord {
    std::string text;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

std::vector<PdfWord> pdfWords(const std::filesystem::path& file) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", QString::fromStdString(file.string()), "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext (poppler-utils) must be installed";
    const std::string html = pdftotext.readAllStandardOutput().toStdString();
    std::vector<PdfWord> words;
    const std::string open = "<word xMin=\"";
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        PdfWord word;
        word.left = std::stod(html.substr(at + open.size()));
        const std::size_t xMax = html.find("xMax=\"", at);
        word.right = std::stod(html.substr(xMax + 6));
        word.top = std::stod(html.substr(html.find("yMin=\"", at) + 6));
        word.bottom = std::stod(html.substr(html.find("yMax=\"", at) + 6));
        const std::size_t start = html.find('>', at) + 1;
        word.text = html.substr(start, html.find("</word>", start) - start);
        words.push_back(word);
    }
    return words;
}

// Texts shaped once and reused, in three alignments, two weights and two sizes, with blanks
// before and after, and texts drawText lays out itself (a tab, a right-to-left word): each
// word of the PDF sits where the painter put its text for the capture.
TEST(PdfTest, PdfTextsSitWhereThePainterPutThem) {
    zentu::testing::TempFolder folder;
    Document document;
    document.name = "Places";
    document.fontFamily = "DejaVu Sans";
    auto text = [](double x, double y, double width, std::string text, Align align,
                   double size = 10, bool bold = false) {
        PageItem item;
        item.x = x;
        item.y = y;
        item.width = width;
        item.height = 14;
        item.text = std::move(text);
        item.align = align;
        item.fontSize = size;
        item.bold = bold;
        return item;
    };
    Page page;
    double y = 40;
    for (const char* words : {"Walnut", "  Walnut", "Walnut  ", "Tables & Chairs"}) {
        page.items.push_back(text(40, y, 150, words, Align::Left));
        page.items.push_back(text(220, y, 150, words, Align::Right, 10, true));
        page.items.push_back(text(400, y, 150, words, Align::Center, 14));
        y += 20;
    }
    PageItem line;
    line.kind = PageItem::Kind::Line;
    line.x = 40;
    line.y = y;
    line.x2 = 550;
    line.y2 = y;
    page.items.push_back(line);
    page.items.push_back(text(40, y + 10, 150, "Walnut", Align::Right));
    page.items.push_back(text(220, y + 10, 150, "Tab\there", Align::Left));
    page.items.push_back(text(400, y + 10, 150, "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", Align::Right));
    document.pages = {page, page};

    const std::filesystem::path file = folder.path() / "places.pdf";
    writePdf(document, file);
    const std::vector<PdfWord> words = pdfWords(file);

    // Whether a word of the PDF starts or ends at x on the line of a baseline. Its right end
    // is read through the file's widths of the glyphs, kept to a thousandth of an em.
    auto wordAt = [&](const std::string& text, double x, double baseline,
                      bool left) -> const PdfWord* {
        for (const PdfWord& word : words) {
            if (word.text == text && word.top < baseline && baseline < word.bottom &&
                std::abs((left ? word.left : word.right) - x) < (left ? 0.01 : 0.05)) {
                return &word;
            }
        }
        return nullptr;
    };
    // In the left column (10 points, regular) and for the text with a tab in it, laid out
    // by drawText itself: how far each word's box reaches below its baseline.
    std::vector<double> belowBaseline;
    std::size_t matched = 0;
    for (const TextItem& item : captureText(document)) {
        const std::size_t first = item.text.find_first_not_of(' ');
        const std::size_t last = item.text.find_last_not_of(' ');
        if (static_cast<unsigned char>(item.text[first]) >= 0x80) {
            continue; // the right-to-left word: pdftotext orders its letters its own way
        }
        const std::size_t firstEnd = item.text.find_first_of(" \t", first);
        const std::size_t lastStart = item.text.find_last_of(" \t", last);
        const std::string firstWord = item.text.substr(first, firstEnd - first);
        const std::string lastWord = item.text.substr(lastStart + 1, last - lastStart);
        if (first == 0) {
            const PdfWord* word = wordAt(firstWord, item.x, item.baseline, true);
            EXPECT_NE(word, nullptr) << item.text;
            if (word && (item.x == 40 || firstWord == "Tab")) {
                belowBaseline.push_back(word->bottom - item.baseline);
            }
        }
        if (last + 1 == item.text.size()) {
            EXPECT_NE(wordAt(lastWord, item.x + item.width, item.baseline, false), nullptr)
                << item.text;
        }
        ++matched;
    }
    EXPECT_EQ(matched, 2u * 14);
    ASSERT_FALSE(belowBaseline.empty());
    for (double below : belowBaseline) {
        EXPECT_NEAR(below, belowBaseline.back(), 0.01);
    }
}

TEST(PdfTest, UnwritableFileIsAnOutputFailure) {
    zentu::testing::TempFolder folder;
    Document document;
    document.pages.emplace_back();
    EXPECT_THROW(writePdf(document, folder.path() / "missing" / "x.pdf"), OutputFailed);
}

// A small file system of its own, mounted in a temp folder for the test: it fills up after a
// few dozen kilobytes.
class SmallDisk {
public:
    SmallDisk() : m_mount(m_folder.path() / "disk") {
        std::filesystem::create_directories(m_mount);
        const std::string command =
            "mount -t tmpfs -o size=96k zentu-small-disk '" + m_mount.string() + "' 2>/dev/null";
        m_mounted = std::system(command.c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) {
            std::system(("umount '" + m_mount.string() + "'").c_str());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const std::filesystem::path& path() const { return m_mount; }

private:
    zentu::testing::TempFolder m_folder;
    std::filesystem::path m_mount;
    bool m_mounted = false;
};

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Pages of text enough to outgrow the small disk.
Document manyPages(int pages) {
    Document document;
    document.name = "big";
    document.fontFamily = "DejaVu Sans Mono";
    for (int p = 0; p < pages; ++p) {
        Page page;
        for (int line = 0; line < 60; ++line) {
            PageItem item;
            item.x = 36;
            item.y = 36 + line * 12;
            item.width = 540;
            item.height = 12;
            item.text = "page " + std::to_string(p) + " line " + std::to_string(line) +
                        " of a report that will not fit on the disk";
            page.items.push_back(item);
        }
        document.pages.push_back(std::move(page));
    }
    return document;
}

TEST(PdfTest, APdfTheDiskCannotHoldFailsAndLeavesTheEarlierFile) {
    SmallDisk disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << "mounting a small file system needs the right to mount";
    }
    const std::filesystem::path file = disk.path() / "1234.pdf";
    writePdf(manyPages(1), file);
    const std::string earlier = contents(file);
    ASSERT_FALSE(earlier.empty());

    std::string message;
    EXPECT_THROW(
        {
            try {
                writePdf(manyPages(400), file);
            } catch (const OutputFailed& failure) {
                message = failure.message();
                throw;
            }
        },
        OutputFailed);
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_EQ(contents(file), earlier);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disk.path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"1234.pdf"});
}

} // namespace
} // namespace zentu::report
