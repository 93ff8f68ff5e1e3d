// Every shipped layout rendered to PDF over the standard orders and read back as text.
#include "printing_fixture.h"

#include "printing/heading_lines.h"

#include "data/installation.h"
#include "data/shipped_layouts.h"

#include <QBuffer>
#include <QImage>

#include <array>
#include <cstdio>

namespace zentu::printing::test {
namespace {

namespace fs = std::filesystem;

const char* const kLayouts[] = {"INVOICEX", "INVOICEY", "SvcInvc", "StorRcpt", "InvoiceP",
                                "pickx",    "PickAAA",  "Quote",   "ccform",   "Filtered"};

class Layouts : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        addStandardOrders();
        CoAddr(*g);
        // A logo in the pictures table.
        QImage logo(24, 16, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        OpenTable& pictures = table(d::Pictures::kTable);
        pictures.appendBlank();
        pictures.replace(d::Pictures::picture,
                         Value(engine::Value::Bytes{std::string(png.constData(), png.size())}));
        pictures.update();
    }

    // The text pdftotext reads from the layout run over the rental, as a PDF file.
    std::string pdfText(const std::string& layout) {
        prepare(kRental);
        presenter->documents.clear();
        printLayout(*g, services, layout, true, false, false);
        EXPECT_EQ(presenter->documents.size(), 1u);
        const fs::path pdf = pdfFolder / (layout + ".pdf");
        report::writePdf(presenter->documents.at(0), pdf);
        const fs::path text = pdfFolder / (layout + ".txt");
        const std::string command =
            "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(text);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST_F(Layouts, EveryLayoutPrintsTheHeadingAndNoFullCardNumber) {
    for (const char* layout : kLayouts) {
        SCOPED_TRACE(layout);
        const std::string text = pdfText(layout);
        EXPECT_NE(text.find("Fennwick Party Rentals"), std::string::npos) << text;
        EXPECT_NE(text.find("0000101"), std::string::npos) << text;
        EXPECT_NE(text.find("Maple Hall"), std::string::npos) << text;
        EXPECT_EQ(text.find("4111"), std::string::npos) << text;
        EXPECT_EQ(text.find("Ann Maple"), std::string::npos) << text;
        const report::Document& document = presenter->documents.at(0);
        EXPECT_EQ(document.pageWidth, 612);
        EXPECT_EQ(document.pageHeight, 792);
        bool logo = false;
        for (const report::PageItem& item : document.pages.at(0).items) {
            logo = logo || item.kind == report::PageItem::Kind::Image;
            // Inside the printable width of A4 (a quarter inch from its edge) as of letter.
            const bool line = item.kind == report::PageItem::Kind::Line;
            EXPECT_LE(line ? item.x2 : item.x + item.width, 595 - 18) << item.text;
        }
        EXPECT_TRUE(logo);
    }
}

TEST_F(Layouts, NoLayoutReadsTheCardNumberNameOrExpiry) {
    for (const char* name : kLayouts) {
        SCOPED_TRACE(name);
        std::ifstream in(fs::path(ZENTU_LAYOUTS) / (std::string(name) + ".zrl"));
        const std::string text =
            engine::lower(std::string((std::istreambuf_iterator<char>(in)), {}));
        for (const char* field :
             {"ccnum", "ccname", "ccexpires", "depccnum", "depccname", "depccexpdt"}) {
            EXPECT_EQ(text.find(field), std::string::npos) << field;
        }
    }
}

TEST_F(Layouts, TheInvoiceShowsLinesTextAndTotals) {
    const std::string text = pdfText("INVOICEX");
    for (const char* shown : {"INVOICE", "White folding chair", "Setup on the lawn", "$192.60",
                              "Balance Due", "$92.60", "14 Elm St", "Fennwick KS 66011"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
}

TEST_F(Layouts, TheCardFormShowsTheBrandAndTheLastFourDigitsOnly) {
    const std::string text = pdfText("ccform");
    EXPECT_NE(text.find("VISA"), std::string::npos) << text;
    EXPECT_NE(text.find("************1234"), std::string::npos) << text;
}

TEST_F(Layouts, TheAddendaPickListIsHeadedWithItsRange) {
    set("co_ctrl", {{d::CoCtrl::picktools1, Value(true)}});
    set(d::MiscData::kTable,
        {{d::MiscData::search7c, Value(kRental)}, {d::MiscData::search15c, Value("Pick Listing")}});
    g->gvTmpFrm = "PickAAA";
    g->gvStAddendum = 2;
    g->gvEnAddendum = 4;
    PrintIt(*g, services);
    ASSERT_EQ(presenter->documents.size(), 1u);
    const fs::path pdf = pdfFolder / "addenda.pdf";
    report::writePdf(presenter->documents[0], pdf);
    const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
            text.append(chunk.data(), n);
        }
        pclose(pipe);
    }
    EXPECT_NE(text.find("Addenda 2 - 4"), std::string::npos) << text;
    EXPECT_NE(text.find("Round table 60in"), std::string::npos) << text;
    EXPECT_EQ(text.find("TENTKIT"), std::string::npos) << text;
}

TEST_F(Layouts, ANewInstallationGetsTheShippedLayoutsInItsAppoe) {
    const d::InstallationLayout layout =
        d::makeInstallation(m_root.path() / "new", d::InstallationKind::New);
    for (const char* name : kLayouts) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::exists(layout.program / "appoe" / (std::string(name) + ".zrl")));
    }
    EXPECT_TRUE(fs::is_directory(layout.history));
}

} // namespace
} // namespace zentu::printing::test
