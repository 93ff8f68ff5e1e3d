/*
 * Runs whole prints through PrintIt and compares what came out, as a preview, a raw job or a PDF
 * file, with one line of text per print. The order number and the kind of print travel in the
 * MiscData record, while layout, printer and preview are settled from globals and the company
 * record. Settings for one print, gvTmpPrtr and gvTmpFrm, are used up by each call, even one that
 * prints nothing or fails, so tests set them again before the next. After a print the default
 * printer must be current again.
 */
#include "printing_fixture.h"

namespace zentu::printing::test {
namespace {

namespace fs = std::filesystem;

class Dispatch : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        addStandardOrders();
        // Makes the default printer current, the one the expected texts name after "then".
        printers->selectDefault();
        // Two load-list layouts of the workstation, in the program folder's appoe.
        for (const char* name : {"LOADLX", "LOADL1"}) {
            // The stream is a temporary that closes at the end of the statement, so the layout
            // file is complete before a print reads it.
            std::ofstream(m_root.path() / "apppgms/appoe" / (std::string(name) + ".zrl"))
                << "detail 12\n  field 0 0 100 12 partnumbr\n";
        }
    }

    // What one PrintIt did: the windows shown (with the printer then current), the raw jobs
    // (by queue), the PDF files written, and what it left behind.
    std::string printIt(const char* kind, bool nopreview = false) {
        // Runs, raw jobs and files are emptied so the result describes this print alone. The
        // presenter's documents are not cleared here; a test that counts them does so itself.
        presenter->runs.clear();
        rawJobs.clear();
        fs::remove_all(pdfFolder);
        fs::create_directories(pdfFolder);
        set(d::MiscData::kTable,
            {{d::MiscData::search7c, Value(kRental)}, {d::MiscData::search15c, Value(kind)}});
        g->workAreas().select(d::Order::kTable);
        PrintIt(*g, services, nopreview);
        std::string out;
        for (const std::string& run : presenter->runs) {
            out += run + "; ";
        }
        for (const std::string& job : rawJobs) {
            // A job's text starts with its queue name and a colon, so the part before the colon is
            // the printer. A \x07 byte in the job tells a star receipt from a plain one.
            out += "raw " + job.substr(0, job.find(':')) +
                   (job.find('\x07') != std::string::npos ? " star" : "") + "; ";
        }
        // Directory order is not defined, which does not matter while a print writes at most one
        // file.
        for (const auto& file : fs::directory_iterator(pdfFolder)) {
            out += "file " + file.path().filename().string() + "; ";
        }
        out += "then " + printers->current();
        // This part appears only when a one-time setting has survived, so an expected text without
        // it also checks that both were used up.
        if (!g->gvTmpPrtr.empty() || !g->gvTmpFrm.empty()) {
            out += " one-time [" + g->gvTmpPrtr + "][" + g->gvTmpFrm + "]";
        }
        // The workstation's own layout is a lasting setting and must still be there after the
        // print.
        if (!g->gvWsIvcFrm.empty()) {
            out += " form " + g->gvWsIvcFrm;
        }
        // This has to be EXPECT_EQ, since the ASSERT macros return without a value and cannot be
        // used in a function that returns a string.
        EXPECT_EQ(g->workAreas().selected()->alias(), "order");
        return out;
    }
};

// The one-time printer and layout win over the workstation's, and those over the defaults. With no
// layout given, the start mode, the order type and the discount setting choose one: StorRcpt in
// store mode, INVOICEX or INVOICEY in rent mode, SvcInvc for a service order. A type that is none
// of these prints nothing even though a printer is set.
TEST_F(Dispatch, InvoicesChooseLayoutPrinterAndPreview) {
    struct Case {
        const char* name;
        const char* type;
        const char* mode;
        bool discountTotal;
        const char* ivcPrtr;
        const char* ivcFrm;
        bool skipPrevu;
        const char* tmpPrtr;
        const char* tmpFrm;
        bool nopreview;
        const char* printed;
    };
    // A receipt layout goes out raw, without a preview, on the printer set for invoices. Sent to
    // Front Desk for one print, RCPT40 gives way to INVOICEX with a preview. gvSkipPrevu
    // suppresses the preview for the workstation's layout but not for the one-time INVOICEY in the
    // last case.
    const Case cases[] = {
        {"StoreModeDefault", "RENTAL & STORE", "STORE", false, "Front Desk", "", false, "", "",
         false, "preview StorRcpt on Front Desk; then Office Laser"},
        {"RentModeDefault", "RENTAL & STORE", "RENT", false, "", "", false, "", "", false,
         "preview INVOICEX on Office Laser; then Office Laser"},
        {"RentModeDiscountTotal", "RENTAL", "RENT", true, "", "", false, "", "", false,
         "preview INVOICEY on Office Laser; then Office Laser"},
        {"Service", "SERVICE", "RENT", false, "", "", false, "", "", false,
         "preview SvcInvc on Office Laser; then Office Laser"},
        {"NoKnownTypePrintsNothing", "WHOLESALE", "RENT", false, "Front Desk", "", false, "", "",
         false, "then Office Laser"},
        {"ReceiptOnTheInvoicePrinter", "STORE", "STORE", false, "Counter Receipt", "RCPT40", false,
         "", "", false, "raw Counter Receipt; then Office Laser form RCPT40"},
        {"ReceiptElsewherePrintsTheDefaultLayout", "STORE", "RENT", false, "Counter Receipt",
         "RCPT40", false, "Front Desk", "", false,
         "preview INVOICEX on Front Desk; then Office Laser form RCPT40"},
        {"StarReceipt", "STORE", "STORE", false, "Counter Receipt", "STARINVC", false, "", "",
         false, "raw Counter Receipt star; then Office Laser form STARINVC"},
        {"SkipPreviewPrintsStraightOut", "RENTAL", "RENT", false, "PDF995", "INVOICEX", true, "",
         "", false, "file INVOICEX.pdf; then Office Laser form INVOICEX"},
        {"NoPreviewPrintsStraightOut", "RENTAL", "RENT", false, "PDF995", "INVOICEX", false, "", "",
         true, "file INVOICEX.pdf; then Office Laser form INVOICEX"},
        {"AOneTimeLayoutIsStillPreviewed", "RENTAL", "RENT", false, "", "INVOICEX", true,
         "Front Desk", "INVOICEY", false,
         "preview INVOICEY on Front Desk; then Office Laser form INVOICEX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every input is set in each pass because the globals keep their values from one case to
        // the next.
        g->OEType = c.type;
        g->gvStartMode = c.mode;
        set("co_ctrl", {{d::CoCtrl::dscnttotal, Value(c.discountTotal)}});
        g->gvWsIvcPrtr = c.ivcPrtr;
        g->gvWsIvcFrm = c.ivcFrm;
        g->gvSkipPrevu = c.skipPrevu;
        g->gvTmpPrtr = c.tmpPrtr;
        g->gvTmpFrm = c.tmpFrm;
        EXPECT_EQ(printIt("Invoice", c.nopreview), c.printed);
    }
}

TEST_F(Dispatch, PrintInThePreviewWritesThePdfAtOnceUnderTheWorkstationsNameAndSaysWhere) {
    struct Case {
        const char* name;
        const char* rule;
        const char* file;
    };
    const Case cases[] = {
        {"StarIsTheOrderNumber", "*", "101.pdf"},
        {"BlankIsTheLayout", "", "INVOICEX.pdf"},
        {"ANameAsGiven", "maple", "maple.pdf"},
    };
    g->gvWsIvcPrtr = "PDF995";
    // The presenter now acts as if Print were pressed in the preview, so each result holds both
    // the preview and the file it produced.
    presenter->pressPrint = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(d::WS::kTable, {{d::WS::pdffname, Value(c.rule)}});
        dialogs.clearTranscript();
        EXPECT_EQ(printIt("Invoice"), "preview INVOICEX on PDF995; file " + std::string(c.file) +
                                          "; then Office Laser");
        // The message has to give the file name and the folder, since the PDF is written without
        // asking where.
        EXPECT_EQ(dialogs.transcript(), "message \"PDF file made.\" [Ok] The file " +
                                            std::string(c.file) + " is written in the / folder " +
                                            pdfFolder.string() + ". -> Ok\n");
    }
}

TEST_F(Dispatch, NoPrinterChosenSaysWhereToChooseOne) {
    class NoPrinters : public platform::PrinterList {
    public:
        std::vector<std::string> installed() const override { return {}; }
        std::string systemDefault() const override { return {}; }
    };
    // With no printers installed and no system default, selectDefault passes quietly; the refusal
    // comes when a layout asks for its target.
    platform::Printers none(std::make_shared<NoPrinters>());
    none.selectDefault();
    std::string message;
    EXPECT_THROW(
        {
            try {
                none.targetFor("INVOICEX");
            } catch (const platform::PrinterUnavailable& refusal) {
                // The text is kept for the checks below and the exception is thrown on, because
                // EXPECT_THROW must still see it.
                message = refusal.message();
                throw;
            }
        },
        platform::PrinterUnavailable);
    // The message has to name the screen, its two fields and the menu choice, so the user knows
    // where a printer can be set.
    for (const char* named : {"Edit Workstation Control Data", "INVOICE PRINTER NAME",
                              "DEFAULT PRINTER NAME", "Select Printer"}) {
        EXPECT_NE(message.find(named), std::string::npos) << message;
    }
}

// The adjustment follows from the layout name: LOADLX gets the express form of LoadLsAdj and
// LOADL1 the normal one.
TEST_F(Dispatch, LoadListLayoutsGetTheirAdjustmentFirst) {
    g->gvTmpFrm = "LOADLX";
    EXPECT_EQ(printIt("INVOICE"), "preview LOADLX on Office Laser; then Office Laser");
    EXPECT_EQ(lineCopy(),
              "1 X 0 \n2 CHAIR 10 (TOTAL FOR ORDER)\n3 TABLE 1 \n4  0 \n5  0 \n6  0 \n7  0 \n");
    // The layout is set again because the first print used it up; lower case shows that the name
    // is matched regardless of case. The kit and the separate chair lines are back, so each print
    // starts from a new copy of the order.
    g->gvTmpFrm = "loadl1";
    printIt("INVOICE");
    EXPECT_EQ(lineCopy(), "1 X 0 \n2 TENTKIT 1 \n3 CHAIR 10 (TOTAL FOR ORDER)\n4 TABLE 1 \n"
                          "5 CHAIR 0 (SEE ABOVE TOTAL)\n6  0 \n7 CHAIR 0 (SEE ABOVE TOTAL)\n");
}

// Lines are limited to the addendum range only when the layout is PickAAA and picktools1 is on: 2
// to 4 leaves three of the seven lines, 3 to 3 leaves one. Any other one-time layout blanks the
// heading, and a print without one leaves gvAddendumMsg as it was.
TEST_F(Dispatch, PickListsAndAddenda) {
    struct Case {
        const char* name;
        const char* tmpFrm;
        bool pickTools;
        int first, last;
        const char* printed;
        const char* heading;
        std::size_t lines;
    };
    const Case cases[] = {
        {"NoOneTimeLayout", "", true, 2, 4, "preview pickx on Office Laser; then Office Laser",
         "(kept)", 7},
        {"OtherLayoutBlanksTheHeading", "pickx", true, 2, 4,
         "preview pickx on Front Desk; then Office Laser", "", 7},
        {"AddendaRange", "PickAAA", true, 2, 4, "preview PickAAA on Front Desk; then Office Laser",
         "Addenda 2 - 4", 3},
        {"OneAddendum", "pickaaa", true, 3, 3, "preview PickAAA on Front Desk; then Office Laser",
         "Addendum 3", 1},
        {"WithoutPickTools", "PickAAA", false, 2, 4,
         "preview PickAAA on Front Desk; then Office Laser", "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set("co_ctrl", {{d::CoCtrl::picktools1, Value(c.pickTools)}});
        g->gvStAddendum = c.first;
        g->gvEnAddendum = c.last;
        g->gvAddendumMsg = "(kept)";
        g->gvTmpFrm = c.tmpFrm;
        g->gvTmpPrtr = *c.tmpFrm ? "Front Desk" : "";
        // Cleared by hand so that the single document checked below is the one this case printed.
        presenter->documents.clear();
        EXPECT_EQ(printIt("Pick Listing"), c.printed);
        EXPECT_EQ(g->gvAddendumMsg, c.heading);
        ASSERT_EQ(presenter->documents.size(), 1u);
        const std::string text = report::pagesAsText(report::captureText(presenter->documents[0]),
                                                     1, 9 * 1233.0 / 2048)[0];
        std::size_t boxes = 0;
        for (const auto& item : presenter->documents[0].pages[0].items) {
            // The comparison counts as 1 or 0, so this adds up the boxes on the first page.
            boxes += item.kind == report::PageItem::Kind::Box;
        }
        EXPECT_EQ(boxes, c.lines - (c.lines == 7 ? 2 : 0)) << text; // no box on text or empty lines
    }
}

// Quotes and card forms have fixed layouts and ignore both one-time settings, but these must still
// be cleared, or they would redirect the next invoice.
TEST_F(Dispatch, QuotesAndCardFormsUseTheCurrentPrinterAndUseUpTheOneTimeSettings) {
    for (const char* kind : {"Quote", "CC Form"}) {
        SCOPED_TRACE(kind);
        g->gvTmpPrtr = "Front Desk";
        g->gvTmpFrm = "INVOICEY";
        EXPECT_EQ(printIt(kind), std::string("preview ") + (*kind == 'Q' ? "Quote" : "ccform") +
                                     " on Office Laser; then Office Laser");
    }
}

// The kind is not matched in lower case: "invoice" prints nothing, whereas "Invoice" and "INVOICE"
// are accepted elsewhere in these tests.
TEST_F(Dispatch, NothingPrintsForAnUnknownKindOrOrder) {
    g->gvTmpPrtr = "Front Desk";
    EXPECT_EQ(printIt("invoice"), "then Office Laser");
    set(d::MiscData::kTable, {{d::MiscData::search7c, Value("0009999")}});
    presenter->runs.clear();
    g->gvTmpFrm = "INVOICEY";
    // PrintIt is called directly because the helper would put the rental's number back into
    // search7c.
    PrintIt(*g, services);
    EXPECT_TRUE(presenter->runs.empty());
    EXPECT_EQ(g->gvTmpFrm, "");
}

TEST_F(Dispatch, APrinterThatIsNotInstalledFailsThePrintAndStillUsesUpTheOneTimeSettings) {
    g->gvWsIvcFrm = "";
    g->gvTmpPrtr = "Basement Laser";
    g->gvTmpFrm = "INVOICEY";
    set(d::MiscData::kTable,
        {{d::MiscData::search7c, Value(kRental)}, {d::MiscData::search15c, Value("Invoice")}});
    // The exception reaches the caller, so the one-time settings have to be cleared on the way out
    // as well; otherwise the missing printer would be tried again on the next print.
    EXPECT_THROW(PrintIt(*g, services), platform::PrinterUnavailable);
    // The three strings are joined, so the result is empty only if each of them is.
    EXPECT_EQ(g->gvTmpPrtr + g->gvTmpFrm + g->gvWsIvcFrm, "");
    EXPECT_TRUE(presenter->runs.empty());
}

TEST_F(Dispatch, WithAlternatePricingTheRealCompanyRecordComesBackAfterEveryPrint) {
    set("co_ctrl", {{d::CoCtrl::altpricing, Value(true)}});
    set(d::TmpOrder::kTable, {{d::Order::salesman, Value("JD")}});
    table(d::AltPricing::kTable).goTop();
    set(d::MiscData::kTable,
        {{d::MiscData::search7c, Value(kRepOrder)}, {d::MiscData::search15c, Value("Quote")}});
    PrintIt(*g, services);
    ASSERT_EQ(presenter->documents.size(), 1u);
    const std::string page =
        report::pagesAsText(report::captureText(presenter->documents[0]), 1, 9 * 1233.0 / 2048)[0];
    EXPECT_NE(page.find("Phone 555-777-1000"), std::string::npos) << page;
    EXPECT_FALSE(g->gvUsingTmpCo);
    EXPECT_EQ(table("co_ctrl").tableName(), "Co-Ctrl");
    EXPECT_EQ(engine::trimRight(company().text(d::CoCtrl::ivccoln(4))),
              "Phone 555-201-0000 Fax 555-201-0001");
}

} // namespace
} // namespace zentu::printing::test
