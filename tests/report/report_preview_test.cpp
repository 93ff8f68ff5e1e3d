/*
 * Opens ReportPreview windows on small documents and checks their page count, buttons, placement
 * and printing. The documents come from runLayout with the PageTotals layout and an order source
 * made in the test. In the printing test a click on the button passes through the guard to the
 * ReportWriter and the selected PDF printer, and the test then looks for the file on disk.
 */
#include "report_fixture.h"

#include "report/report_run.h"
#include "report/widgets/report_preview.h"

#include "platform/temp_folder.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zentu::report {
namespace {

TEST(ReportPreviewTest, ShowsEveryPageAndOffersPrintOnlyWithAWriter) {
    const Layout layout = Layout::load(testing::kFixtures / "PageTotals.zrl");
    std::vector<testing::OrderRow> rows;
    // The layout holds seven order lines on a page, so nine orders give two pages. One-digit
    // numbers keep ordernumbr at its seven characters.
    for (int i = 1; i <= 9; ++i) {
        rows.push_back({"000101", "000000" + std::to_string(i), testing::day(3, i), 1.0});
    }
    auto orders = testing::orderSource(rows);
    const Document document = runLayout(layout, *orders, RunOptions{});
    ASSERT_EQ(document.pages.size(), 2u);

    const ActionGuard guard = [](const std::function<void()>& action) { action(); };
    ReportPreview echo(document, nullptr, guard);
    echo.show();
    QApplication::processEvents();
    EXPECT_EQ(echo.pageCount(), 2);
    std::vector<std::string> buttons;
    for (const QPushButton* button : echo.findChildren<QPushButton*>()) {
        buttons.push_back(button->text().toStdString());
    }
    // The whole list is compared, so even a disabled Print button would fail here.
    EXPECT_EQ(buttons, std::vector<std::string>{"Close"});
}

TEST(ReportPreviewTest, StandsWholeOverTheSmallerWindowItOpensFrom) {
    const Layout layout = Layout::load(testing::kFixtures / "PageTotals.zrl");
    auto orders = testing::orderSource({});
    const Document document = runLayout(layout, *orders, RunOptions{});
    // Declared before the preview that has it as parent: the preview is then destroyed first and
    // leaves the parent's child list, so it is not deleted twice.
    QWidget main;
    main.resize(800, 600);
    main.show();
    ReportPreview preview(document, nullptr, [](const std::function<void()>& a) { a(); }, &main);
    preview.show();
    QApplication::processEvents();
    const QRect frame = preview.frameGeometry();
    EXPECT_TRUE(main.frameGeometry().contains(frame))
        << frame.width() << "x" << frame.height() << " at " << frame.x() << "," << frame.y();
}

// Names no printers, so the PDF printer set by the test is the only one to choose.
class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {}; }
    std::string systemDefault() const override { return {}; }
};

TEST(ReportPreviewTest, PrintButtonPrintsOnTheCurrentPrinterAndCloses) {
    zentu::testing::TempFolder folder;
    platform::Printers printers(std::make_shared<NoPrinters>());
    printers.setPdfPrinter("PDF Maker", folder.path());
    // Differs in case from the name set above and must still select that printer.
    printers.select("pdf maker");
    ReportWriter writer({testing::kFixtures}, printers, nullptr);
    const Layout layout = Layout::load(testing::kFixtures / "PageTotals.zrl");
    auto orders = testing::orderSource({});
    const Document document = runLayout(layout, *orders, RunOptions{});

    std::vector<std::string> guarded;
    ReportPreview preview(document, &writer, [&](const std::function<void()>& action) {
        guarded.push_back("print");
        action();
    });
    preview.show();
    QPushButton* print = nullptr;
    for (QPushButton* button : preview.findChildren<QPushButton*>()) {
        if (button->text() == "Print") {
            print = button;
        }
    }
    ASSERT_NE(print, nullptr);
    print->click();
    EXPECT_EQ(guarded, std::vector<std::string>{"print"});
    // No file name was set on the printers, so the PDF takes the layout's name.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "PageTotals.pdf"));
    EXPECT_EQ(preview.result(), QDialog::Accepted);
}

} // namespace
} // namespace zentu::report
