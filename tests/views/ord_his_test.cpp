/*
 * Checks the dialog that opens a saved version of an order, and the viewer's Previous, Next and
 * Print actions. The fixture writes version tables into the order's history folder, and
 * displayVersion reads them and calls the showViewer hook. That hook builds a real viewer
 * controller, logs what it holds and runs one queued press in place of the user. A press may ask
 * for another version, in which case the dialog opens the viewer again; without a request the
 * dialog waits. The printing tests add a report writer and record what reaches its presenter.
 */
#include "views_fixture.h"

#include "data/printing.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "printing/print_copies.h"
#include "printing/print_dispatch.h"
#include "report/document.h"
#include "report/report_writer.h"
#include "shell/folders.h"
#include "views/ord_his.h"
#include "views/ord_vu_frm.h"

#include <deque>
#include <filesystem>
#include <fstream>

namespace zentu::views::test {
namespace {

namespace Ln = data::OrdItem;
namespace fs = std::filesystem;
using engine::Value;

class OrdHisTest : public ViewsFixture {
public:
    void SetUp() override {
        ViewsFixture::SetUp();
        versions.showViewer = [this](shell::Globals& g) {
            OrdVuFrmController viewer(g, viewerHooks, ViewSource::version());
            auto& lines = viewer.lineTable();
            std::string shown = "viewer " + g.gvVerOrdNum + " v" + g.gvVerNum + " " +
                                std::string(engine::trim(viewer.header().text(Ord::billemail)));
            for (std::int64_t recno : viewer.lines()) {
                lines.go(recno);
                shown += " " + std::string(engine::trim(lines.text(Ln::partnumbr)));
            }
            log.push_back(shown);
            // One press is taken for each opening. The queue is popped before the press runs, and
            // an empty queue acts like closing the viewer without a request.
            if (!presses.empty()) {
                auto press = presses.front();
                presses.pop_front();
                press(viewer);
            }
        };
        // The null printing services leave the version buttons in place but give the viewer no
        // print action.
        addVersionActions(viewerHooks, nullptr);
    }

    // The folder that holds all the saved versions of one order.
    fs::path block(const std::string& number) {
        return shell::historyFolder(*g) / data::VerHist::blockFolder(number);
    }

    // A snapshot as the writer leaves it: the header with ivcform, the lines in line order.
    void saveVersion(const std::string& number, int version, const std::string& email,
                     std::vector<std::string> items, const std::string& ivcform = {}) {
        // The folder is made first because the store is opened inside it; for a second version of
        // the same order it already exists.
        fs::create_directories(block(number));
        const auto store = engine::Store::open(block(number));
        const std::string master = data::VerHist::masterName(number, version);
        // The version's tables take their fields from the company's own order tables, under a name
        // made of order number and version.
        store->createTable(
            data::VerHist::masterDefinition(company->definition(Ord::kTable), master));
        engine::OpenTable(store, master)
            .append({{std::string(Ord::ordernumbr), Value(number)},
                     {std::string(Ord::ordversion), Value(double(version))},
                     {std::string(Ord::billemail), Value(email)},
                     {std::string(data::VerHist::ivcform), Value(ivcform)}});
        const std::string detail = data::VerHist::detailName(number, version);
        store->createTable(
            data::VerHist::detailDefinition(company->definition(Ln::kTable), detail));
        engine::OpenTable lines(store, detail);
        int n = 0;
        // Lines are numbered from 1 in the order given, which is the order the log shows them in.
        for (const std::string& item : items) {
            lines.append({{std::string(Ln::ordernumbr), Value(number)},
                          {std::string(Ln::linenumbr), Value(double(++n))},
                          {std::string(Ln::partnumbr), Value(item)}});
        }
    }

    VersionServices versions;
    OrderViewServices viewerHooks;
    // Queued user actions, consumed from the front by the showViewer hook.
    std::deque<std::function<void(OrdVuFrmController&)>> presses;
};

// An order number is kept as seven digits: short ones get zeros in front, and 12345678 loses its
// first digit. Reading stops at the first character that is no digit, so " 42x" gives 0000042, and
// text without a number or a negative one gives zeros.
TEST_F(OrdHisTest, TheDialogKeepsNumbersAsItShowsThem) {
    const std::pair<const char*, const char*> orders[] = {
        {"123", "0000123"}, {"12345678", "2345678"}, {"ab", "0000000"},
        {" 42x", "0000042"}, {"", "0000000"},       {"-5", "0000000"}};
    for (const auto& [typed, kept] : orders) {
        EXPECT_EQ(kept, versionOrderNumber(typed)) << typed;
    }
    // A version has at least two digits and at most the last three: 1234 becomes 234, and 1000
    // becomes 00. A typed minus sign is dropped.
    const std::pair<const char*, const char*> typedVersions[] = {
        {"7", "07"}, {"-3", "03"}, {"123", "123"}, {"1234", "234"}, {"abc", "00"}, {"1000", "00"}};
    OrdHis1Controller dialog(*g, versions);
    for (const auto& [typed, kept] : typedVersions) {
        dialog.versionLeft(typed);
        EXPECT_EQ(kept, dialog.version()) << typed;
    }
    // Spinning differs from typing: 00 down gives -1 with its sign, and 999 up gives 000 where a
    // typed 1000 gives 00.
    const struct {
        const char* shown;
        int step;
        const char* spun;
    } spins[] = {{"07", 1, "08"},  {"99", 1, "100"}, {"999", 1, "000"}, {"00", -1, "-1"},
                 {"100", -1, "99"}, {"-1", 1, "00"}, {"10", -1, "09"}};
    for (const auto& s : spins) {
        EXPECT_EQ(s.spun, spunVersion(s.shown, s.step)) << s.shown << " " << s.step;
    }
}

// Each attempt gets one step further than the last: no History folder, then no folder for the
// order, then a folder that lacks the version. The order of the three messages proves the order of
// the checks.
TEST_F(OrdHisTest, WhatIsMissingIsSaidAndNothingOpens) {
    OrdHis1Controller dialog(*g, versions);
    dialog.orderNumberLeft("123");
    dialog.versionLeft("1");
    dialog.displayVersion(); // no History folder yet
    fs::create_directories(shell::historyFolder(*g));
    dialog.displayVersion(); // no block folder of the order
    saveVersion("0000123", 2, "two@example.test", {"TENT"});
    dialog.displayVersion(); // version 1 was never saved
    const std::string box = "message \"Cannot display historical order version.\" [Ok] ";
    EXPECT_EQ(box + "History folder not found. -> Ok\n" + box +
                  "History subfolder not found. -> Ok\n" + box +
                  "History Master or Detail file not found. -> Ok\n",
              dialogs.transcript());
    // A failed display keeps what was entered, in its padded form.
    EXPECT_EQ("0000123 01", dialog.orderNumber() + " " + dialog.version());
    EXPECT_EQ("", logText());

    // A header without its lines: still not shown, though Histv now holds the header.
    const auto store = engine::Store::open(block("0000123"));
    // Only the detail table goes; the master of version 2 stays. The header is copied to histv
    // before the missing lines stop the display, so the e-mail is found there although no viewer
    // was logged.
    store->eraseTable(data::VerHist::detailName("0000123", 2));
    dialog.versionLeft("2");
    dialog.displayVersion();
    EXPECT_EQ("", logText());
    EXPECT_EQ("two@example.test",
              engine::trim(g->workAreas().required("histv").text(Ord::billemail)));
}

TEST_F(OrdHisTest, PreviousAndNextOpenTheViewerAgainOnTheVersionAskedFor) {
    // Version v gets v chairs, so the log shows that the lines were exchanged along with the
    // header.
    for (int v = 1; v <= 3; ++v) {
        saveVersion("0000123", v, "v" + std::to_string(v) + "@example.test",
                    std::vector<std::string>(v, "CHAIR"));
    }
    // These two sit on either side of the change from two to three digits in a version number.
    saveVersion("0000123", 99, "v99@example.test", {"TENT"});
    saveVersion("0000123", 100, "v100@example.test", {"TENT", "X"});
    OrdHis1Controller dialog(*g, versions);
    dialog.orderNumberLeft("123");
    dialog.versionLeft("2");
    // Two of these run, at 02 and at 01. The third stays queued, since version 0 opens no viewer,
    // and the next assignment discards it.
    presses = {versionPrevious, versionPrevious, versionPrevious};
    dialog.displayVersion();
    // Previous at 01 gives 0, which is no request: the dialog waits on it.
    EXPECT_EQ("viewer 0000123 v02 v2@example.test CHAIR CHAIR\n"
              "viewer 0000123 v01 v1@example.test CHAIR\n",
              logText());
    EXPECT_EQ("0", dialog.version());

    // Next from the newest version: the version above is not on file.
    log.clear();
    dialog.versionLeft("3");
    presses = {versionNext};
    dialog.displayVersion();
    EXPECT_EQ("viewer 0000123 v03 v3@example.test CHAIR CHAIR CHAIR\n", logText());
    // The dialog takes over the requested number before the tables are looked for, so it shows 04
    // although the viewer did not open again.
    EXPECT_EQ("04", dialog.version());
    EXPECT_NE(std::string::npos,
              dialogs.transcript().find("History Master or Detail file not found."));

    // Next at 99 goes on to version 100; the viewer's close box leaves the dialog waiting.
    log.clear();
    dialog.versionLeft("99");
    presses = {versionNext, [](OrdVuFrmController&) {}};
    dialog.displayVersion();
    EXPECT_EQ("viewer 0000123 v99 v99@example.test TENT\n"
              "viewer 0000123 v100 v100@example.test TENT X\n",
              logText());
    EXPECT_EQ("100", dialog.version());
}

// The first focus opens nothing, as no version was asked for. Spinning down from 00 gives -1, and
// the next focus takes the negative number as a request for version 1; the dialog then holds 01,
// so the sign is gone.
TEST_F(OrdHisTest, ANegativeVersionIsDisplayedWhenTheDialogGetsTheFocus) {
    saveVersion("0000123", 1, "v1@example.test", {"TENT"});
    OrdHis1Controller dialog(*g, versions);
    dialog.orderNumberLeft("0000123");
    dialog.focused();
    EXPECT_EQ("", logText());
    dialog.spin(-1);
    EXPECT_EQ("-1", dialog.version());
    dialog.focused();
    EXPECT_EQ("viewer 0000123 v01 v1@example.test TENT\n", logText());
    EXPECT_EQ("01", dialog.version());
}

TEST_F(OrdHisTest, HistvSeedsTheNextOpeningAndTheViewersEditsStayInIt) {
    // The live order gets its own e-mail, so a write that reached it instead of histv would show
    // at the end.
    saveOrder("0000123", {{std::string(Ord::billemail), "saved@example.test"}}, {});
    saveVersion("0000123", 5, "v5@example.test", {"TENT"});
    {
        OrdHis1Controller dialog(*g, versions);
        dialog.orderNumberLeft("123");
        dialog.versionLeft("5");
        // Entering comes before leaving, as with a real field. The buttons are checked inside the
        // press because the viewer exists only while the hook runs.
        presses = {[](OrdVuFrmController& viewer) {
            viewer.setBillEmail("typed@example.test");
            viewer.salesmanEntered();
            viewer.salesmanLeft("JRB");
            EXPECT_FALSE(viewer.receivables());
            EXPECT_EQ(ViewButtons{}.print, viewer.buttons().print); // no printing given
            EXPECT_TRUE(viewer.buttons().previousVersion && viewer.buttons().nextVersion);
        }};
        dialog.displayVersion();
    }
    // The inner block has ended the dialog, which must take both work areas out of use.
    EXPECT_FALSE(g->workAreas().find("histv"));
    EXPECT_FALSE(g->workAreas().find(data::VuItems::kTable));
    // The histv table itself stays in the temp store with the viewer's edits, so it can be opened
    // again from there.
    engine::OpenTable histv(temp, kHistv);
    EXPECT_EQ("typed@example.test JRB",
              std::string(engine::trim(histv.text(Ord::billemail))) + " " +
                  std::string(engine::trim(histv.text(Ord::salesman))));
    engine::OpenTable saved(company, Ord::kTable);
    EXPECT_EQ("saved@example.test", engine::trim(saved.text(Ord::billemail)));
    EXPECT_EQ("", engine::trim(saved.text(Ord::salesman)));

    // A new dialog with nothing entered starts from the order and version left in histv.
    OrdHis1Controller again(*g, versions);
    EXPECT_EQ("0000123 05", again.orderNumber() + " " + again.version());
}

// Print over a report writer whose one layout prints the copied header's e-mail and each line.
class OrdHisPrintTest : public OrdHisTest {
public:
    // Office is the default and also selected in SetUp, so choosing entry 0, Front Desk, is a
    // visible change.
    class FixedPrinters : public platform::PrinterList {
    public:
        std::vector<std::string> installed() const override { return {"Front Desk", "Office"}; }
        std::string systemDefault() const override { return "Office"; }
    };
    // Keeps a preview as one text: layout name, the printer current at that moment, then the texts
    // of the first page. Reading the printer during the call matters, because it is switched back
    // afterwards.
    class Presenter : public report::ReportPresenter {
    public:
        explicit Presenter(platform::Printers& printers) : m_printers(printers) {}
        void preview(const report::Document& document, report::ReportWriter&) override {
            std::string text;
            for (const auto& item : document.pages.at(0).items) {
                text += item.text.empty() ? "" : item.text + " ";
            }
            runs.push_back(document.name + " on " + m_printers.current() + ": " + text);
        }
        void show(const report::Document&) override {}
        std::vector<std::string> runs;

    private:
        platform::Printers& m_printers;
    };

    void SetUp() override {
        // The base set-up installs showViewer, which reads viewerHooks on each opening; that is
        // why the hooks can still be exchanged below.
        OrdHisTest::SetUp();
        layouts = g->paths().resolve(g->datadir) / "layouts";
        fs::create_directories(layouts);
        // The three layouts differ only in the name they print, so the output tells which one was
        // used. The e-mail field reads from tmpordpk, the copied header.
        for (const char* name : {"VERFORM", "WSFORM", "INVOICEX"}) {
            std::ofstream(layouts / (std::string(name) + ".zrl"))
                << "page letter\nfont \"DejaVu Sans Mono\" 9\npageheader 14\n  text 0 0 100 12 \""
                << name << "\"\n  field 110 0 200 12 billemail from=tmpordpk\ndetail 14\n"
                << "  field 0 0 100 12 partnumbr\n";
        }
        printers = std::make_unique<platform::Printers>(std::make_shared<FixedPrinters>());
        printers->select("Office");
        presenter = std::make_unique<Presenter>(*printers);
        // The writer uses the printers and the presenter, so both are made first; as members
        // declared before it they are also destroyed after it.
        writer = std::make_unique<report::ReportWriter>(std::vector<fs::path>{layouts}, *printers,
                                                        presenter.get());
        printing.writer = writer.get();
        printing.printers = printers.get();
        // Clears the actions that the base added without printing, then adds them again with it.
        viewerHooks = {};
        addVersionActions(viewerHooks, &printing);
    }

    fs::path layouts;
    std::unique_ptr<platform::Printers> printers;
    std::unique_ptr<Presenter> presenter;
    std::unique_ptr<report::ReportWriter> writer;
    printing::PrintingServices printing;
};

// The version's own ivcform wins if it names an existing layout. A path or an unknown name falls
// back to the workstation's form, and with both empty INVOICEX is used.
TEST_F(OrdHisPrintTest, PrintsTheVersionWithItsOwnLayoutOnThePrinterChosen) {
    const struct {
        const char* ivcform;
        const char* workstation;
        const char* layout;
    } cases[] = {{"VERFORM", "WSFORM", "VERFORM"},
                 {"..\\layouts\\VERFORM", "WSFORM", "WSFORM"}, // a path is no layout name
                 {"NOSUCH", "WSFORM", "WSFORM"},
                 {"", "", "INVOICEX"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ivcform);
        saveVersion("0000123", 1, "v1@example.test", {"TENT", "CHAIR"}, c.ivcform);
        g->gvWsIvcFrm = c.workstation;
        g->gvWsRptPrtr = "Office";
        presenter->runs.clear();
        // Answers the printer choice with the first entry, Front Desk.
        dialogs.answerChoice(0);
        OrdHis1Controller dialog(*g, versions);
        dialog.orderNumberLeft("123");
        dialog.versionLeft("1");
        presses = {[this](OrdVuFrmController& viewer) {
            // The address is changed before printing to show that the print takes the viewer's
            // current header, not the v1 address on file.
            viewer.setBillEmail("typed@example.test");
            EXPECT_TRUE(viewer.buttons().print);
            EXPECT_EQ(After::Close, versionPrint(viewer, printing));
        }};
        dialog.displayVersion();
        ASSERT_EQ(1u, presenter->runs.size());
        // The first page carries the layout's name, the typed e-mail and then one part number for
        // each line.
        EXPECT_EQ(std::string(c.layout) + " on Front Desk: " + c.layout +
                      " typed@example.test TENT CHAIR ",
                  presenter->runs[0]);
        // The printer chosen for this print must not remain selected.
        EXPECT_EQ("Office", printers->current());
        // The next case saves version 1 of the same order again, so its tables have to go first.
        fs::remove_all(block("0000123"));
    }
    // The copied header is still open in its work area after the dialog has gone.
    EXPECT_EQ("typed@example.test",
              engine::trim(g->workAreas().required(printing::kTmpOrdPk).text(Ord::billemail)));
    engine::OpenTable saved(company, Ord::kTable);
    // No order was ever saved here, so an empty table shows that neither the edit nor the print
    // wrote one.
    EXPECT_TRUE(saved.eof());
}

// An empty choice stands for cancel. versionPrint then answers Stay instead of Close, nothing
// reaches the presenter, the selected printer is unchanged and the dialog remains on version 01.
TEST_F(OrdHisPrintTest, ACancelledPrinterChoicePrintsNothingAndTheViewerStays) {
    saveVersion("0000123", 1, "v1@example.test", {"TENT"}, "VERFORM");
    dialogs.answerChoice(std::nullopt);
    OrdHis1Controller dialog(*g, versions);
    dialog.orderNumberLeft("123");
    dialog.versionLeft("1");
    presses = {[this](OrdVuFrmController& viewer) {
        EXPECT_EQ(After::Stay, versionPrint(viewer, printing));
    }};
    dialog.displayVersion();
    EXPECT_TRUE(presenter->runs.empty());
    EXPECT_EQ("Office", printers->current());
    EXPECT_EQ("01", dialog.version());
}

} // namespace
} // namespace zentu::views::test
