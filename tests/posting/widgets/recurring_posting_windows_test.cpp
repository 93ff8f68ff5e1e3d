/*
 * Tests the windows and the printed report for recurring orders: the posting list browser, the
 * invoices form, the report form and the schedule report. The windows get their printing as a
 * callback, so the tests only record that it was called and what it found. Browser and invoices
 * form share the posting list and the MiscData record through the work areas, and both must pass
 * over a deleted row. The schedule report instead runs on RecurringFixture and is compared as page
 * text.
 */
#include "posting/widgets/recurring_posting_windows.h"

#include "data/control.h"
#include "data/shipped_layouts.h"
#include "platform/printers.h"
#include "report/render.h"
#include "report/report_writer.h"

#include "../../support/keyboard.h"
#include "../recurring_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace zentu::posting::test {
namespace {

namespace P = data::PostList;

// A temp folder with a posting list of three rows, the second deleted, and MiscData.
struct PostingWindowsTest : ::testing::Test {
    PostingWindowsTest() {
        root.make("temp");
        g.tempdir = "temp\\";
        // This handle is local, but the work areas opened below go on using the same store after
        // the constructor ends.
        auto temp = engine::Store::open(root.path() / "temp");
        temp->createTable(P::definition());
        temp->createTable(d::MiscData::definition());
        engine::OpenTable list(temp, P::kTable);
        for (const char* row : {"0000042", "0000043", "0000044"}) {
            list.append({{std::string(P::ordernumbr), Value(row)},
                         {std::string(P::acctnum), Value("000202")},
                         {std::string(P::acctnam), Value(std::string("Hall ") + row)}});
        }
        // Record 2 is 0000043. With a live row on either side, a step from the first to the third
        // shows that deleted rows are skipped.
        list.go(2);
        list.deleteRecord();
        list.update();
        // Opened under the alias "miscdata", by which the invoices test looks it up, and given the
        // one record the form needs to write in.
        g.workAreas()
            .use(temp, d::MiscData::kTable, engine::UseMode::Exclusive, engine::Buffering::None,
                 "miscdata")
            .appendBlank();
        g.workAreas().use(temp, P::kTable, engine::UseMode::Shared, engine::Buffering::None,
                          kPostListAlias);
    }
    platform::ScriptedDialogs dialogs;
    zentu::testing::TempFolder root;
    shell::Globals g{dialogs, platform::Environment(), root.path()};
    ui::Toolkit toolkit;
};

TEST_F(PostingWindowsTest, ThePostListBrowserShowsOneRowAtATimeWithTheRecordBar) {
    QMdiArea area;
    area.resize(900, 700);
    keyboard::showActive(area);
    PostListWindow::open(g, toolkit, area);
    keyboard::settle();
    auto* window = dynamic_cast<PostListWindow*>(toolkit.windows.find("PostList"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->subWindow()->windowTitle().toStdString(), "POSTLIST");
    EXPECT_EQ(window->findChild<QLabel*>("heading")->text().toStdString(), "POSTLIST");
    std::string labels;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        labels += label->text().toStdString() + "|";
    }
    // The heading is found last, although it stands at the top of the window; its place is
    // therefore checked by position, not by this order.
    EXPECT_EQ(labels, "Ordernumbr:|Acctnum:|Acctnam:|POSTLIST|");
    EXPECT_LT(window->findChild<QLabel*>("heading")->y(), window->form()->y()); // heading on top
    auto* number = qobject_cast<QLineEdit*>(window->form()->box("ordernumbr"));
    EXPECT_EQ(number->text().toStdString(), "0000042");
    window->form()->recordBar()->button("next")->click();
    // One step goes from 0000042 to 0000044, over the deleted 0000043.
    EXPECT_EQ(number->text().toStdString(), "0000044");
    PostListWindow::open(g, toolkit, area); // the one open comes forward
    EXPECT_EQ(area.subWindowList().size(), 1);
    // Exit must also take the window off the toolkit's list, since open looks there for one to
    // bring forward.
    window->form()->recordBar()->button("exit")->click();
    EXPECT_FALSE(toolkit.windows.isOpen("PostList"));
}

TEST_F(PostingWindowsTest, TheInvoicesFormPrintsWhatTheUserChoosesAndCloses) {
    std::string printed;
    // Called for each invoice. It learns which order to print only from search7c in MiscData, so
    // the form has to write the number there before every call.
    RepInvcsWindow window(g, toolkit, [&] {
        printed += g.workAreas().find("miscdata")->text(d::MiscData::search7c) + "\n";
    });
    keyboard::showActive(window);
    EXPECT_EQ(window.windowTitle().toStdString(), "Invoices from Recurring Orders  Print Form");
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.printAll()->text().toStdString(), "Print All Invoices");
    EXPECT_FALSE(window.printAll()->isChecked());
    EXPECT_EQ(window.printButton()->text().toStdString(), "Press to Print Invoices");
    EXPECT_EQ(window.quitButton()->text().toStdString(), "Quit");
    window.printAll()->click();
    // Answers are queued before the click, because the questions come up while the click is still
    // being handled.
    dialogs.answer(platform::Answer::No);
    dialogs.answer(platform::Answer::No);
    window.printButton()->click();
    // One line for each live row in list order; the deleted 0000043 is not printed.
    EXPECT_EQ(printed, "0000042\n0000044\n");
    EXPECT_FALSE(window.isVisible());

    // A second window, as the first closed itself after printing. Its callback would add a line to
    // `printed`, so the unchanged text at the end proves that Quit prints nothing.
    RepInvcsWindow again(g, toolkit, [&] { printed += "again\n"; });
    keyboard::showActive(again);
    again.quitButton()->click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(printed, "0000042\n0000044\n");
}

TEST_F(PostingWindowsTest, TheReportFormPrintsOnceAndCloses) {
    int prints = 0;
    // Counts calls, so that printing twice on one press would fail as surely as not printing.
    RepRptWindow window(toolkit, [&] { ++prints; });
    keyboard::showActive(window);
    EXPECT_EQ(window.windowTitle().toStdString(), "Recurring Orders Print Form");
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.printButton()->text().toStdString(), "Press to Print Recurring Orders Report");
    window.printButton()->click();
    EXPECT_EQ(prints, 1);
    EXPECT_FALSE(window.isVisible());
}

// Gives the report test a suite name of its own over the shared recurring fixture.
class ScheduleReport : public RecurringFixture {};

// One fixed printer, also the default, keeps the report apart from the printers of the machine.
class ShippedLayoutPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Office Laser"}; }
    std::string systemDefault() const override { return "Office Laser"; }
};

// Collects documents from both preview and show, so the count checked below covers either way out
// of the writer.
class KeptPages : public report::ReportPresenter {
public:
    void preview(const report::Document& document, report::ReportWriter&) override {
        documents.push_back(document);
    }
    void show(const report::Document& document) override { documents.push_back(document); }
    std::vector<report::Document> documents;
};

TEST_F(ScheduleReport, TheScheduleReportPrintsEveryLiveScheduleInTheTablesOrder) {
    // Runs before the rows below are added, so those two schedules stay as written here. The
    // 000202 line expected in the report comes from the fixture.
    ws->run();
    auto& repeats = ws->table("repeats");
    repeats.append(
        {{std::string(R::acctnum), Value("000303")}, {std::string(R::acctnam), Value("Gone")}});
    // No move is needed first: append leaves the new row current, so this deletes "Gone" and not
    // the fixture's schedule.
    repeats.deleteRecord();
    repeats.update();
    // Only the next booking date is filled in. Its report line therefore ends after 06/01/2027,
    // where the fixture's goes on with two more dates and an order number.
    repeats.append({{std::string(R::acctnum), Value("000404")},
                    {std::string(R::acctnam), Value("Corner Cafe monthly")},
                    {std::string(R::order2copy), Value("0000041")},
                    {std::string(R::frequency), Value(1.0)},
                    {std::string(R::periodname), Value("MONTH")},
                    {std::string(R::nextbkdt), Value(ymd(2027, 6, 1))}});
    bool opened = false;
    // Only opens the form, through the callback; the printing is called separately below.
    RepRpt(*ws->g, [&] { opened = true; });
    ASSERT_TRUE(opened);

    platform::Printers printers(std::make_shared<ShippedLayoutPrinters>());
    KeptPages presenter;
    report::ReportWriter writer({data::shippedLayoutFolder()}, printers, &presenter);
    printRecurringOrders(*ws->g, writer);

    ASSERT_EQ(presenter.documents.size(), 1u);
    const std::vector<std::string> pages =
        report::pagesAsText(report::captureText(presenter.documents[0]), 1, 9 * 1233.0 / 2048);
    const std::string page = pages[0];
    const std::size_t heading = page.find("Acct");
    ASSERT_NE(heading, std::string::npos) << page;
    EXPECT_NE(page.find("RECURRING ORDERS"), std::string::npos) << page;
    EXPECT_EQ(page.find("Gone"), std::string::npos) << page;
    const std::size_t first = page.find("000202 Lakeside Hall weekly");
    const std::size_t second = page.find("000404 Corner Cafe monthly");
    ASSERT_NE(first, std::string::npos) << page;
    ASSERT_NE(second, std::string::npos) << page;
    // 000202 stands before 000404 in the table, and the page keeps that order.
    EXPECT_LT(first, second);
    // Both lines are matched as one string, so the deleted schedule between them in the table may
    // not leave even an empty line on the page.
    EXPECT_NE(page.find("\n       000202 Lakeside Hall weekly                 0000041    1 WEEK  "
                        "      05/27/2027 05/27/2027  06/03/2027  0000042\n"
                        "       000404 Corner Cafe monthly                  0000041    1 MONTH "
                        "      06/01/2027\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Schedules"), std::string::npos) << page;
}

} // namespace
} // namespace zentu::posting::test
