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
