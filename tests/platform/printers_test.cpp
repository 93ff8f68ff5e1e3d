/*
 * Checks how Printers matches a typed name to an installed printer, keeps the current choice and
 * turns a job name into a target, which is either a queue or a PDF file. The fixture supplies a
 * fixed printer list and a real temporary folder, so results do not depend on the machine. Tests
 * choose a printer with select or resetTo before calling targetFor, since the target follows the
 * current printer. The last test uses the CUPS list against an address where no server answers.
 */
#include "platform/printers.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace zentu::platform {
namespace {

class FixedPrinterList : public PrinterList {
public:
    std::vector<std::string> installed() const override {
        return {"Front_Desk", "Office Laser", "  "};
    }
    std::string systemDefault() const override { return "Office Laser"; }
};

class PrintersTest : public ::testing::Test {
protected:
    PrintersTest() : m_printers(std::make_shared<FixedPrinterList>()) {
        // Created up front because targetFor throws when the PDF printer's folder does not exist.
        m_pdfFolder = m_folder.make("pdf");
        m_printers.setPdfPrinter(" * ", m_pdfFolder);
    }
    testing::TempFolder m_folder;
    std::filesystem::path m_pdfFolder;
    Printers m_printers;
};

TEST_F(PrintersTest, FindsInstalledPrintersIgnoringCaseAndOuterBlanks) {
    struct Case {
        const char* asked;
        const char* found; // empty: not found
    };
    const Case cases[] = {
        {"office laser", "Office Laser"},
        {"  FRONT_DESK ", "Front_Desk"},
        {"PDF995", "PDF995"},
        {"Office", ""},
        {"", ""},
        {"Office Laser 2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(m_printers.find(c.asked).value_or(""), c.found);
    }
}

TEST_F(PrintersTest, FindsTheInstalledPrinterANameBeginsWith) {
    // The match ignores case and outer blanks, and the text after the printer's name, here "on
    // PDF:", is dropped.
    EXPECT_EQ(m_printers.findPrefixOf(" pdf995 on PDF: ").value_or(""), "PDF995");
    EXPECT_EQ(m_printers.findPrefixOf("Office Laser").value_or(""), "Office Laser");
    // A blank entry of the list never matches everything.
    EXPECT_EQ(m_printers.findPrefixOf("Receipt").value_or(""), "");
}

TEST_F(PrintersTest, SelectingAPrinterThatIsNotInstalledFailsAndKeepsTheCurrentOne) {
    m_printers.select("front_desk");
    EXPECT_THROW(m_printers.select("Warehouse"), PrinterUnavailable);
    EXPECT_EQ(m_printers.current(), "Front_Desk");
}

TEST_F(PrintersTest, ResetGoesToTheReportPrinterElseTheSystemDefault) {
    m_printers.select("PDF995");
    m_printers.resetTo("front_desk");
    EXPECT_EQ(m_printers.current(), "Front_Desk");
    // A blank report printer counts as none, so this falls back to the system default.
    m_printers.resetTo("   ");
    EXPECT_EQ(m_printers.current(), "Office Laser");
}

TEST_F(PrintersTest, JobsOnAQueueGoToThatQueue) {
    m_printers.select("office laser");
    const PrintTarget target = m_printers.targetFor("InvoiceX");
    EXPECT_EQ(target.kind, PrintTarget::Kind::Queue);
    EXPECT_EQ(target.printer, "Office Laser");
}

TEST_F(PrintersTest, PdfPrinterWritesIntoItsFolderUnderTheOneTimeNameThenTheJobName) {
    m_printers.select("pdf995");
    m_printers.setPdfFileName(" 1234 ");
    const PrintTarget first = m_printers.targetFor("InvoiceP");
    EXPECT_EQ(first.kind, PrintTarget::Kind::PdfFile);
    EXPECT_EQ(first.file, m_pdfFolder / "1234.pdf");
    // The first targetFor used up "1234", so the same job now gets its own name, InvoiceP.pdf.
    EXPECT_EQ(m_printers.targetFor("InvoiceP").file, m_pdfFolder / "InvoiceP.pdf");
}

TEST_F(PrintersTest, PdfFileNamesNeverLeaveThePdfFolder) {
    for (const char* name : {"../1234", "sub/1234", "C:1234", "a\\b", "..", "  "}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(m_printers.setPdfFileName(name), PrinterUnavailable);
    }
    // The job name becomes the file name when no one-time name is set, so it has to pass the same
    // check.
    m_printers.select("pdf995");
    EXPECT_THROW(m_printers.targetFor("../InvoiceP"), PrinterUnavailable);
}

TEST_F(PrintersTest, PdfPrinterWithoutItsFolderOrNoPrinterAtAllFails) {
    EXPECT_THROW(m_printers.targetFor("InvoiceP"), PrinterUnavailable); // none chosen yet
    // A missing folder is accepted here and by select; the failure comes with targetFor.
    m_printers.setPdfPrinter("PDF Maker", m_folder.path() / "missing");
    m_printers.select("pdf maker");
    EXPECT_THROW(m_printers.targetFor("InvoiceP"), PrinterUnavailable);
}

TEST(CupsPrinterListTest, UnreachableServerListsNoPrinters) {
    // Port 1 on loopback: nothing listens there.
    const CupsPrinterList list("127.0.0.1:1");
    EXPECT_EQ(list.installed(), std::vector<std::string>{});
    EXPECT_EQ(list.systemDefault(), "");
}

} // namespace
} // namespace zentu::platform
