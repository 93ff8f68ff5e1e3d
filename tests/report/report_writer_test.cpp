/*
 * Checks where ReportWriter sends a finished report: to a preview, to the screen, to a printer or
 * nowhere. A ReportRun names the layout and the clauses; the writer finds the layout in its
 * folders, runs it over the sample orders and hands the document on. RecordingPresenter notes the
 * windows asked for, while printed output is looked for as PDF files in a temporary folder.
 */
#include "report_fixture.h"

#include "report/report_writer.h"

#include "platform/temp_folder.h"

#include <gtest/gtest.h>

namespace zentu::report {
namespace {

class FixedPrinterList : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Front Desk", "Office"}; }
    std::string systemDefault() const override { return "Office"; }
};

// Keeps what each run asked the windows to show.
class RecordingPresenter : public ReportPresenter {
public:
    // Only takes a note and leaves the writer alone, so nothing is printed from a preview in these
    // tests.
    void preview(const Document& document, ReportWriter&) override {
        shown.push_back("preview " + document.name + " " + std::to_string(document.pages.size()));
    }
    void show(const Document& document) override { shown.push_back("show " + document.name); }
    std::vector<std::string> shown;
};

class ReportWriterTest : public ::testing::Test {
protected:
    // The appoe folder is never created, so layouts must be found in the second folder of the
    // list.
    ReportWriterTest()
        : m_printers(std::make_shared<FixedPrinterList>()),
          m_writer({m_folder.path() / "appoe", testing::kFixtures}, m_printers, &m_presenter) {
        m_pdfFolder = m_folder.make("pdf");
        m_printers.setPdfPrinter("*", m_pdfFolder);
    }
    // Takes the run by value: the values are set on a copy, and a test can pass the same ReportRun
    // again.
    Document run(ReportRun run) {
        auto orders = testing::orderSource(testing::sampleOrders());
        run.values = {{"gvRptMsg1", ""}};
        return m_writer.run(run, *orders);
    }

    // The order of these members matters: the constructor passes m_folder, m_printers and
    // m_presenter to m_writer, so they must be built before it and destroyed after it.
    zentu::testing::TempFolder m_folder;
    std::filesystem::path m_pdfFolder;
    platform::Printers m_printers;
    RecordingPresenter m_presenter;
    ReportWriter m_writer;
};

TEST_F(ReportWriterTest, ClausesDecideWhereThePagesGo) {
    struct Case {
        const char* name;
        bool preview, toPrinter, noConsole;
        const char* shown;
    };
    // The six sample orders fit on one page, hence the 1 after the layout name.
    const Case cases[] = {
        {"Preview", true, false, false, "preview PageTotals 1"},
        {"PreviewToPrinterLeavesPrintingToTheUser", true, true, false, "preview PageTotals 1"},
        {"ScreenEcho", false, false, false, "show PageTotals"},
        {"NoConsole", false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_presenter.shown.clear();
        ReportRun r;
        // Written in small letters on purpose: the file is PageTotals.zrl, and the document must
        // carry that spelling.
        r.layout = "pagetotals";
        r.preview = c.preview;
        r.toPrinter = c.toPrinter;
        r.noConsole = c.noConsole;
        run(r);
        std::string shown;
        for (const std::string& s : m_presenter.shown) {
            // Joined without a separator, so a second window for the same run would also fail the
            // comparison.
            shown += s;
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(ReportWriterTest, ToPrinterOnThePdfPrinterWritesTheFileIntoThePdfFolder) {
    m_printers.select("pdf995");
    m_printers.setPdfFileName("12");
    ReportRun r;
    r.layout = "PageTotals";
    r.toPrinter = true;
    run(r);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_pdfFolder / "12.pdf"));

    // Without a one-time name the file is named after the layout.
    run(r);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_pdfFolder / "PageTotals.pdf"));
    EXPECT_TRUE(m_presenter.shown.empty());
}

TEST_F(ReportWriterTest, MissingLayoutIsRefusedBeforeAnythingIsShown) {
    ReportRun r;
    r.layout = "NoSuchLayout";
    r.preview = true;
    EXPECT_THROW(run(r), LayoutMissing);
    EXPECT_TRUE(m_presenter.shown.empty());
}

TEST_F(ReportWriterTest, PrintingOnAQueueThePrintSystemDoesNotKnowFails) {
    // The stand-in list names printers that the print system of the test machine lacks.
    m_printers.select("Front Desk");
    ReportRun r;
    r.layout = "PageTotals";
    r.toPrinter = true;
    // Selecting the printer raises nothing, as the list names it; the failure comes only when the
    // pages are sent.
    EXPECT_THROW(run(r), OutputFailed);
}

} // namespace
} // namespace zentu::report
