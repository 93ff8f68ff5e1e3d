#include "report_fixture.h"

#include "report/layout.h"
#include "report/render.h"
#include "report/report_run.h"

#include "platform/temp_folder.h"

#include <QProcess>

#include <gtest/gtest.h>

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

} // namespace
} // namespace zentu::report
