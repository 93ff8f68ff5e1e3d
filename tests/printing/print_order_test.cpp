/*
 * Runs the order printing procedure against scripted dialogs and a recording presenter, and
 * compares what was asked and what came out as exact text. The first tests go through prtOrder(),
 * where a test scripts the print dialog by replacing dialogAnswer, and previews, PDF files and
 * e-mails are gathered into one string. The MakePDF tests call that function directly on an order
 * that prepare() has set up. The last tests drive PrintOrdController alone and read its choices
 * back from the shared globals. Table tests run their cases on one workstation, so what a case
 * leaves behind must be cleared or overwritten.
 */
#include "printing_fixture.h"

#include "printing/print_order.h"

namespace zentu::printing::test {
namespace {

namespace fs = std::filesystem;
using platform::Answer;

// Adds the two services that the base fixture leaves empty, e-mail and the print dialog, so that
// PrtOrder can run from the dialog to the last file without a window.
class PrintOrder : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        addStandardOrders();
        // The default is Office Laser. Quotes and the previewed filtered report are expected
        // there, while invoices go to the printer named in gvWsIvcPrtr, so the expected texts show
        // which of the two was used.
        printers->selectDefault();
        g->gvWsIvcPrtr = "PDF995"; // copies printed straight out land in the PDF folder
        set(d::WS::kTable, {{d::WS::pdfprinter, Value("*")}, {d::WS::pdffolder, Value("pdf")}});
        // Keeps the file name without its folder, because the literal texts in the case tables
        // cannot name a temp folder.
        services.email = [this](const std::string& path) {
            emailed.push_back(fs::path(path).filename().string());
        };
        // The dialog is built anew on each call and looks at services.email at that moment, so a
        // test that clears the e-mail service after SetUp gets a dialog without e-mail.
        services.printOrd = [this] {
            PrintOrdController dialog(*g, *printers, static_cast<bool>(services.email));
            dialog.open();
            dialogAnswer(dialog);
        };
    }

    // Runs PrtOrder: what the dialogs showed and asked, and what was printed and e-mailed.
    std::pair<std::string, std::string> prtOrder() {
        // A table test comes here once per case, so the three records are emptied first and the
        // texts hold one run.
        dialogs.clearTranscript();
        presenter->runs.clear();
        emailed.clear();
        PrtOrder(*g, services);
        std::string printed;
        for (const std::string& run : presenter->runs) {
            printed += run + "\n";
        }
        // Listing the folder also brings out a file that nobody expected. The listing has no fixed
        // order, which does not matter while a case makes at most one file; a case with two would
        // need them sorted.
        for (const auto& file : fs::directory_iterator(pdfFolder)) {
            printed += "file " + file.path().filename().string() + "\n";
        }
        for (const std::string& mail : emailed) {
            printed += "email " + mail + "\n";
        }
        // An answer still waiting means that an expected question was not asked. Unnoticed, it
        // could be taken by a question of a later case.
        EXPECT_TRUE(dialogs.allAnswersUsed());
        // The folder is made again under the same path, the one the PDF printer was given in
        // SetUp. Without the removal a file from one case would be listed again in the next.
        fs::remove_all(pdfFolder);
        fs::create_directories(pdfFolder);
        return {dialogs.transcript(), printed};
    }

    // The lambda reads kind when the dialog runs, so a test can change that member between runs
    // instead of replacing the whole lambda.
    std::function<void(PrintOrdController&)> dialogAnswer = [this](PrintOrdController& dialog) {
        dialog.leaveOrderNumber("101");
        dialog.chooseKind(kind);
    };
    std::string kind = "Invoice";
    std::vector<std::string> emailed;

    // The note that says where a PDF file went.
    std::string made(const std::string& file) const {
        return "message \"PDF file made.\" [Ok] The file " + file + " is written in the / folder " +
               pdfFolder.string() + ". -> Ok\n";
    }
};

TEST_F(PrintOrder, TheCompanyControlsDecideCopiesFilteredReportAndEmail) {
    // The expected questions are joined from the pieces below and from made(), which is why asked
    // is a std::string while the fixed texts are plain literals.
    struct Case {
        const char* name;
        const char* mode;
        const char* kind;
        Fields company;
        std::vector<Answer> answers;
        std::string asked;
        const char* printed;
    };
    const std::string copies = "message \"Printing.\" [YesNo] Would you like two(2) copies? -> ";
    const std::string filtered =
        "message \"Printing.\" [YesNo] Would you like a special report of filtered items? -> ";
    const std::string email =
        "message \"Printing.\" [YesNo] Would you like to send an email of this order? -> ";
    // The preview line is the first copy; a second copy goes straight to PDF995 and so appears as
    // INVOICEX.pdf with its note. For copies, forcing wins over the question: with both switches
    // on nothing is asked. For e-mail the question wins: forceemail with emailivcq answered No
    // sends nothing. Store mode with both copy questions switched on asks once, and service mode
    // makes no second copy although both forcing switches are on.
    const Case cases[] = {
        {"PlainInvoice", "RENT", "Invoice", {}, {}, "", "preview INVOICEX on PDF995\n"},
        {"ForcedSecondCopyIsNotAsked",
         "RENT",
         "Invoice",
         {{d::CoCtrl::forceivcx2, Value(true)}, {d::CoCtrl::ivcx2q, Value(true)}},
         {},
         made("INVOICEX.pdf"),
         "preview INVOICEX on PDF995\nfile INVOICEX.pdf\n"},
        {"SecondCopyAsked",
         "RENT",
         "Invoice",
         {{d::CoCtrl::ivcx2q, Value(true)}},
         {Answer::Yes},
         copies + "Yes\n" + made("INVOICEX.pdf"),
         "preview INVOICEX on PDF995\nfile INVOICEX.pdf\n"},
        {"StoreModeAsksByItsOwnSwitch",
         "STORE",
         "Invoice",
         {{d::CoCtrl::ivcx2q, Value(true)}, {d::CoCtrl::saleivcx2q, Value(true)}},
         {Answer::No},
         copies + "No\n",
         "preview StorRcpt on PDF995\n"},
        {"ServiceModeNeverMakesASecondCopy",
         "SERVICE",
         "Invoice",
         {{d::CoCtrl::forceivcx2, Value(true)}, {d::CoCtrl::saleivcx2, Value(true)}},
         {},
         "",
         "preview INVOICEX on PDF995\n"},
        {"FilteredReportAnsweredNo",
         "RENT",
         "Invoice",
         {{d::CoCtrl::rpfiltered, Value(true)}, {d::CoCtrl::rpfilterq, Value(true)}},
         {Answer::No},
         filtered + "No\n",
         "preview INVOICEX on PDF995\n"},
        {"FilteredReportOnTheScreen",
         "RENT",
         "Invoice",
         {{d::CoCtrl::rpfiltered, Value(true)},
          {d::CoCtrl::itemfilter, Value("partnumbr = \"CHAIR\"")}},
         {},
         "",
         "preview INVOICEX on PDF995\nshow Filtered\n"},
        {"FilteredReportPreviewed",
         "RENT",
         "Invoice",
         {{d::CoCtrl::rpfiltered, Value(true)}, {d::CoCtrl::prevufiltr, Value(true)}},
         {},
         "",
         "preview INVOICEX on PDF995\npreview Filtered on Office Laser\n"},
        {"UnreadableFilterIsReportedAndSkipped",
         "RENT",
         "Invoice",
         {{d::CoCtrl::rpfiltered, Value(true)}, {d::CoCtrl::itemfilter, Value("colour = 1")}},
         {},
         "message \"Printing.\" [Ok] The item filter cannot be read: unknown field colour -> Ok\n",
         "preview INVOICEX on PDF995\n"},
        {"ForcedEmailOfAnInvoice",
         "RENT",
         "Invoice",
         {{d::CoCtrl::forceemail, Value(true)}},
         {},
         made("InvoiceP.pdf"),
         "preview INVOICEX on PDF995\nfile InvoiceP.pdf\nemail InvoiceP.pdf\n"},
        {"EmailQuestionDecidesOverForcing",
         "RENT",
         "Invoice",
         {{d::CoCtrl::forceemail, Value(true)}, {d::CoCtrl::emailivcq, Value(true)}},
         {Answer::No},
         email + "No\n",
         "preview INVOICEX on PDF995\n"},
        {"QuoteIsNeverForced",
         "RENT",
         "Quote",
         {{d::CoCtrl::forceemail, Value(true)}},
         {},
         "",
         "preview Quote on Office Laser\n"},
        {"QuoteEmailAsked",
         "RENT",
         "Quote",
         {{d::CoCtrl::emailquotq, Value(true)}},
         {Answer::Yes},
         email + "Yes\n" + made("InvoiceP.pdf"),
         "preview Quote on Office Laser\nfile InvoiceP.pdf\nemail InvoiceP.pdf\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTable& co = company();
        // set() writes just the fields it is given, so a flag turned on by one case would stay on.
        // For example, forceivcx2 from the second case would suppress the question that the third
        // case expects.
        for (std::string_view flag :
             {d::CoCtrl::forceivcx2, d::CoCtrl::ivcx2q, d::CoCtrl::saleivcx2, d::CoCtrl::saleivcx2q,
              d::CoCtrl::rpfiltered, d::CoCtrl::rpfilterq, d::CoCtrl::prevufiltr,
              d::CoCtrl::forceemail, d::CoCtrl::emailivcq, d::CoCtrl::emailquotq}) {
            co.replace(flag, Value(false));
        }
        // The filter is text and cannot go through the loop of flags. Left in place, the CHAIR
        // filter of the screen case would still apply to the previewed report after it.
        co.replace(d::CoCtrl::itemfilter, Value(""));
        co.update();
        set("co_ctrl", c.company);
        g->gvStartMode = c.mode;
        kind = c.kind;
        // Answers are queued before the run, since nothing can be supplied while PrtOrder has
        // control.
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        const auto [asked, printed] = prtOrder();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(printed, c.printed);
    }
}

TEST_F(PrintOrder, TheSlotsLogoRecordIsPrintedAndSlotsWithoutOneTakeTheFirst) {
    // Blank records are enough here, because the test looks at record numbers and not at pictures.
    OpenTable& pictures = table(d::Pictures::kTable);
    for (int n = 0; n < 3; ++n) {
        pictures.appendBlank();
        pictures.update();
    }
    struct Case {
        const char* name;
        std::int64_t logo;
        std::int64_t shown;
    };
    // With three records, logo 3 moves the table to record 3 and -1 takes record 1. Logo 9 lies
    // past the end, so the table stays on record 1, where the loop put it.
    const Case cases[] = {{"SlotWithLogoThree", 3, 3},
                          {"SlotsFourToSixGiveMinusOne", -1, 1},
                          {"BeyondTheRecordsStaysWhereItIs", 9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the table on record 3. A known start is what lets the last case
        // show that nothing moved.
        pictures.go(1);
        g->gvLogoRn = c.logo;
        prtOrder();
        EXPECT_EQ(pictures.recno(), c.shown);
        // A run with logo 3 or -1 leaves the global at 1, while the 9 that matched no record is
        // left as it was.
        EXPECT_EQ(g->gvLogoRn, c.logo > 3 ? c.logo : 1);
    }
}

TEST_F(PrintOrder, WithoutEmailNoEmailIsOfferedOrAsked) {
    // This alone must switch e-mail off: the company settings below ask for it by forcing, by
    // question and by service mode.
    services.email = nullptr;
    set("co_ctrl", {{d::CoCtrl::forceemail, Value(true)},
                    {d::CoCtrl::emailivcq, Value(true)},
                    {d::CoCtrl::oetype, Value("SERVICE")}});
    // Starts as true so that the test fails if the dialog lambda is not run at all.
    bool shown = true;
    dialogAnswer = [&](PrintOrdController& dialog) {
        dialog.leaveOrderNumber("101");
        shown = dialog.emailShown();
        dialog.showEmailOption();
        shown = shown || dialog.emailShown();
    };
    const auto [asked, printed] = prtOrder();
    EXPECT_FALSE(shown);
    EXPECT_EQ(asked, "");
    EXPECT_EQ(printed, "preview INVOICEX on PDF995\n");
}

TEST_F(PrintOrder, EmailChosenInTheDialogMakesOnlyThePdf) {
    struct Case {
        const char* name;
        const char* number;
        std::string asked;
        const char* printed;
    };
    // Order 101 has a billing e-mail address and 102 has none. The note about the file comes
    // before the complaint about the address, so the PDF exists in both cases. No preview line is
    // expected, as e-mail takes the place of the ordinary print.
    const Case cases[] = {
        {"WithAnAddress", "101", made("InvoiceP.pdf"), "file InvoiceP.pdf\nemail InvoiceP.pdf\n"},
        {"WithoutAnAddress", "102",
         made("InvoiceP.pdf") +
             "message \"PDF print done. Emailing abandoned.\" [Ok] You must fill in a billing or a "
             "delivery email address. -> Ok\n",
         "file InvoiceP.pdf\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogAnswer = [&](PrintOrdController& dialog) {
            dialog.leaveOrderNumber(c.number);
            dialog.chooseEmail();
        };
        const auto [asked, printed] = prtOrder();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(printed, c.printed);
    }
}

TEST_F(PrintOrder, QuitOrABlankNumberPrintsNothing) {
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "Quit" : "BlankNumber");
        dialogAnswer = [&](PrintOrdController& dialog) {
            // The layout is typed before either way out, so that the two can be told apart
            // afterwards: a blank number leaves it in gvTmpFrm.
            dialog.leaveFormName("PickAAA");
            if (quit) {
                dialog.quit();
            } else {
                dialog.leaveOrderNumber("   ");
            }
        };
        const auto [asked, printed] = prtOrder();
        EXPECT_EQ(asked,
                  quit ? "note Temporary Printer will not be used. (2000 ms) -> no key\n" : "");
        EXPECT_EQ(printed, "");
        // Quit also gives up the one-time layout typed before it.
        EXPECT_EQ(g->gvTmpFrm, quit ? "" : "PickAAA");
        g->gvTmpFrm.clear();
    }
}

// ---- MakePDF ----------------------------------------------------------------------------------

TEST_F(PrintOrder, MakePdfRefusesWhatCannotMakeTheFile) {
    struct Case {
        const char* name;
        const char* folder;
        const char* printer;
        const char* refusal;
    };
    // The folder cases use a printer setting that raises no complaint, and the printer cases a
    // blank folder that raises none, so each case meets one refusal. A star as folder appears in
    // the message as the path it stands for.
    const Case cases[] = {
        {"NoFolder", "nowhere", "*",
         "message \"Emailing abandoned.\" [Ok] You must create the pdf destination folder: "
         "nowhere / to hold your email file. -> Ok\n"},
        {"StarFolderThroughTheDriveMap", "*", "*",
         "message \"Emailing abandoned.\" [Ok] You must create the pdf destination folder: "
         "C:\\PDF995\\Output / to hold your email file. -> Ok\n"},
        {"NoPrinter", "", "",
         "message \"Emailing abandoned.\" [Ok] You must specify in your workstation controls a "
         "printer that makes PDF files! -> Ok\n"},
        {"PrinterNotAvailable", "", "Nowhere Writer",
         "message \"Emailing abandoned.\" [Ok] Your PDF Printer specified in your workstation "
         "controls must be available! -> Ok\n"},
    };
    // MakePDF takes no order number, so the order has to be prepared beforehand; one preparation
    // serves all the cases.
    prepare(kRental);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(d::WS::kTable,
            {{d::WS::pdffolder, Value(c.folder)}, {d::WS::pdfprinter, Value(c.printer)}});
        // A refusal must leave the caller's work area selected, which the last check of the loop
        // can show only if the area is known here.
        g->workAreas().select(d::Order::kTable);
        dialogs.clearTranscript();
        EXPECT_EQ(MakePDF(*g, services), "");
        EXPECT_EQ(dialogs.transcript(), c.refusal);
        EXPECT_EQ(g->workAreas().selected()->alias(), "order");
    }
}

TEST_F(PrintOrder, MakePdfNamesTheFileAfterTheWorkstationsSettings) {
    struct Case {
        const char* name;
        const char* layout;
        const char* fileName;
        const char* file;
    };
    // The file name setting comes first, then the layout, then InvoiceP. A star turns order
    // 0000101 into 101.pdf.
    const Case cases[] = {
        {"BlankNameAndLayout", "", "", "InvoiceP.pdf"},
        {"BlankNameTakesTheLayout", "Quote", "", "Quote.pdf"},
        {"StarIsTheOrderNumberWithoutZeros", "", "*", "101.pdf"},
        {"NameAsGiven", "", "maple", "maple.pdf"},
    };
    prepare(kRental);
    // A missing folder would be refused. The setting holds the bare name pdfout, which is expected
    // to resolve against the root given to Globals.
    fs::create_directories(m_root.path() / "pdfout");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(d::WS::kTable, {{d::WS::pdffolder, Value("pdfout")},
                            {d::WS::pdffrmnam, Value(c.layout)},
                            {d::WS::pdffname, Value(c.fileName)}});
        const std::string path = MakePDF(*g, services);
        EXPECT_EQ(path, (m_root.path() / "pdfout" / c.file).string());
        EXPECT_TRUE(fs::exists(path));
        // Success leaves tmpordpk selected, unlike a refusal, and the default printer from SetUp
        // is current again whichever printer made the file.
        EXPECT_EQ(g->workAreas().selected()->alias(), "tmpordpk");
        EXPECT_EQ(printers->current(), "Office Laser");
    }
}

} // namespace
} // namespace zentu::printing::test

namespace zentu::printing::test {
namespace {

// ---- the PrintOrd dialog ----------------------------------------------------------------------

class PrintOrdDialog : public PrintingFixture {
protected:
    // Slots 2 and 5 are filled and the rest stay blank, so named slots can be tested among unnamed
    // ones. Slot 5 is one of those the fixture adds without a logo field.
    void SetUp() override {
        PrintingFixture::SetUp();
        set(d::WS::kTable, {{d::WS::knownas(2), Value("Warehouse")},
                            {d::WS::sysname(2), Value("Front Desk")},
                            {d::WS::formname(2), Value("PickAAA")},
                            {d::WS::logorn(2), Value(3)},
                            {d::WS::knownas(5), Value("Labels")},
                            {d::WS::sysname(5), Value("Office Laser")},
                            {d::WS::formname(5), Value("pickx")}});
        set(d::TmpOrder::kTable, {{d::Order::ordernumbr, Value("0000042")}});
        // The last argument says that e-mail is available, so whether the option shows depends on
        // the mode and on the request.
        controller = std::make_unique<PrintOrdController>(*g, *printers, true);
    }
    std::unique_ptr<PrintOrdController> controller;
};

TEST_F(PrintOrdDialog, OpensOnTheWorkingOrderAndPadsTheNumberTyped) {
    controller->open();
    EXPECT_EQ(controller->orderNumber(), "0000042");
    EXPECT_EQ(controller->kind(), "Invoice");
    // The blank is dropped and six zeros fill the number up to seven characters.
    controller->leaveOrderNumber(" 7");
    EXPECT_EQ(controller->orderNumber(), "0000007");
    controller->chooseKind("Pick Listing");
    EXPECT_EQ(table(d::MiscData::kTable).text(d::MiscData::search15c).substr(0, 1), "P");
}

TEST_F(PrintOrdDialog, SlotsShowTheirOwnNamesAndANamedSlotPrintsAtOnce) {
    controller->open();
    std::string captions;
    for (const auto& slot : controller->printerSlots()) {
        captions += "[" + slot.caption + "]";
    }
    EXPECT_EQ(captions, "[ ][Warehouse][ ][ ][Labels][ ]");

    // Slots count from 1. An unnamed one returns false and leaves the printer global empty; a
    // named one returns true and fills printer, layout and logo together.
    EXPECT_FALSE(controller->clickSlot(1));
    EXPECT_EQ(g->gvTmpPrtr, "");
    EXPECT_TRUE(controller->clickSlot(2));
    EXPECT_EQ(g->gvTmpPrtr + "/" + g->gvTmpFrm + "/" + std::to_string(g->gvLogoRn),
              "Front Desk/PickAAA/3");
    EXPECT_EQ(controller->formName(), "PickAAA");
    // The second click must overwrite all three globals. Slot 5 has no logo, so -1 replaces the 3
    // left by slot 2.
    EXPECT_TRUE(controller->clickSlot(5));
    EXPECT_EQ(g->gvTmpPrtr + "/" + g->gvTmpFrm + "/" + std::to_string(g->gvLogoRn),
              "Office Laser/pickx/-1");
}

TEST_F(PrintOrdDialog, ThePrinterChoiceOffersTheInstalledPrinters) {
    // Choices count from 0, so 1 picks the second name in the list.
    dialogs.answerChoice(1);
    controller->choosePrinter();
    EXPECT_EQ(g->gvTmpPrtr, "Front Desk");
    // No value stands for a cancelled choice, which clears the printer chosen before instead of
    // keeping it.
    dialogs.answerChoice(std::nullopt);
    controller->choosePrinter();
    EXPECT_EQ(g->gvTmpPrtr, "");
    EXPECT_EQ(dialogs.lines()[0],
              "choose \"Select Printer to use for this request\" "
              "Counter Receipt / Front Desk / Office Laser / PDF995 -> Front Desk");
}

TEST_F(PrintOrdDialog, TheEmailOptionShowsInServiceModeOrWhenAskedFor) {
    controller->open();
    EXPECT_FALSE(controller->emailShown());
    controller->showEmailOption();
    // The option was asked for by hand; the mode below is written in lower case, where another
    // test uses capitals.
    EXPECT_TRUE(controller->emailShown());
    set("co_ctrl", {{d::CoCtrl::oetype, Value("service")}});
    controller->open();
    EXPECT_TRUE(controller->emailShown());
}

} // namespace
} // namespace zentu::printing::test
