// The party letters in the real program: the letter window reached by keys from both bars of
// the Reports pad, an event type picked from its list by a key, the list printed and the
// mail-merge workbook made, and the workbook left in the temp folder read back.
#include "counter.h"

#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "reports/letters.h"
#include "shell/globals.h"
#include "support/workbook_reader.h"

#include <sstream>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;
namespace d = zentu::data;
using engine::Value;

using PartyLetters = AtTheCounter;

// Two scenarios drive the letter window, one with parties that match and one with none. The first
// saves four orders around the default week, leaves the window's dates alone and narrows by event
// type, so the orders and the window must work from the same week. It then follows the count
// through the note, the preview and the workbook. The second asks for a zip that finds nothing and
// checks that the window comes back with the entry kept. Both end by reading the selection row
// from the program's own work area.
constexpr const char* kWindow = reports::LtrCtrlForm::kCaption;
// The same bar text stands under Order Related and under External Operations, and each test takes
// one of the two ways.
constexpr const char* kBar = "Report/Export Orders Based on Events (for Mail Merge)";

bool noDialogOpen() {
    return QApplication::activeModalWidget() == nullptr;
}

// Parties saved as another workstation saves them: a wedding and a birthday on the two Sundays
// of the default week, a wedding the day after it.
void saveParties(shell::Globals& g) {
    // The week is worked out from the program's own date, so the saved parties fall where the
    // window's default dates look for them.
    const reports::LetterWeek week = reports::defaultLetterWeek(g.gvWsDate);
    engine::OpenTable& order = g.workAreas().required(d::Order::kTable);
    // The blank record becomes the current one, and replace then fills that record, so the append
    // has to come first.
    const auto save = [&](const char* number, const char* event, engine::Date out) {
        order.appendBlank();
        order.replace({{d::Order::ordernumbr, Value(number)},
                       {d::Order::status, Value("PLACED")},
                       {d::Order::eventtype, Value(event)},
                       {d::Order::billco, Value("Maple Hall")},
                       {d::Order::toshipdt, Value(out)}});
        order.update();
    };
    // Orders 0000951 and 0000953 sit on the last and first day, which tests both ends of the
    // range. 0000952 fails on the event type and 0000954 on the date, one day late, so two records
    // remain.
    save("0000951", "WEDDING", week.end);
    save("0000952", "BIRTHDAY", week.start);
    save("0000953", "WEDDING", week.start);
    save("0000954", "WEDDING", week.end.addDays(1));
}

// The order numbers of ToList.xls, row by row.
std::string listedOrders(const std::filesystem::path& workbook) {
    std::istringstream lines(
        testing::workbooks::renderExcel5(testing::workbooks::readFile(workbook)));
    std::string column;
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        // The column is found by its heading. From "0,3 text ordernumbr" it takes "3", and a later
        // "1,3 text 0000953" then yields 0000953. The comma in the search keeps column 13 from
        // passing for column 3. Without the heading the result is empty.
        if (column.empty() && line.rfind("0,", 0) == 0 && line.ends_with(" text ordernumbr")) {
            column = line.substr(2, line.find(' ') - 2);
        } else if (!column.empty() && line.rfind("0,", 0) != 0 &&
                   line.find("," + column + " text ") != std::string::npos) {
            out += line.substr(line.find(" text ") + 6) + "\n";
        }
    }
    return out;
}

TEST_F(PartyLetters, AWeeksWeddingsPrintedAndMadeIntoTheMailMergeFile) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    saveParties(g);
    const std::filesystem::path temp = g.paths().resolve(g.tempdir);
    // An earlier workbook is removed, so the file found at the end was made by this run.
    std::filesystem::remove(temp / "ToList.xls");
    // With no selection table at the start, the row read at the end must have been written during
    // the test.
    ASSERT_FALSE(engine::Store::open(temp)->hasTable(d::LtrCtrl::kTable))
        << "the demonstration starts without a letter selection";
    Counter c(mainWindow());

    c.stepWhen("Order Related from the main menu", "the main window with no dialog open",
               noDialogOpen, [] {
                   EXPECT_TRUE(chooseFromMenu('R', {"Order Related", kBar}));
               });
    c.step("the window opens on the week's start", {kWindow, "stdt"}, [] { tabTo("eventtype"); });
    c.step("the event type", {kWindow, "eventtype"}, [] { press(Qt::Key_W, Qt::NoModifier, "w"); });
    c.step("the key opens the list of event types",
           {reports::LtrCtrlForm::kEventTypeCaption, "ListBox1"}, [] { enter(); });
    c.step("WEDDING is in; on to the print button", {kWindow, "eventtype"}, [] { tabTo("print"); });
    c.step("Print/View", {kWindow, "print"}, [] { press(Qt::Key_Space); });
    // The note closes by itself after two seconds; a slow machine may find the preview already.
    const auto previewShown = [] {
        // The title is compared as well, since the letter window is itself a modal window before
        // the preview opens.
        QWidget* top = QApplication::activeModalWidget();
        return top && top->windowTitle() == "ELtrList";
    };
    c.stepWhen(
        "the count is noted", "the note of the count, or the preview after it",
        [previewShown] {
            return noteShown() == "2 records have been copied for report." || previewShown();
        },
        [previewShown] {
            // The preview is asked for again at this point, so that no key is sent into it if it
            // came up in the meantime.
            if (!previewShown())
                press(Qt::Key_Shift); // any key ends the note; Shift alone does nothing after it
        });
    c.step("the list is previewed", {"ELtrList", ""}, [] { press(Qt::Key_Escape); });
    c.step("the window stays for the file", {kWindow, ""}, [] { tabTo("makefile"); });
    c.step("Make File", {kWindow, "makefile"}, [] { press(Qt::Key_Space); });
    c.step("the count and the folder are shown", {"Results", ""}, [] { enter(); });
    c.stepWhen("back at the main window", "no dialog open", noDialogOpen);
    EXPECT_TRUE(c.play());

    // The assertion stops the test here if there is no file, before the reader tries to open it.
    ASSERT_TRUE(std::filesystem::exists(temp / "ToList.xls"));
    // 0000953 has the earlier date and is expected first, so a list in order number sequence would
    // fail.
    EXPECT_EQ(listedOrders(temp / "ToList.xls"), "0000953\n0000951\n");
    engine::OpenTable& kept = g.workAreas().required(d::LtrCtrl::kTable);
    kept.goTop();
    EXPECT_EQ(engine::trim(kept.text(d::LtrCtrl::eventtype)), "WEDDING");
}

TEST_F(PartyLetters, NothingFoundAsksAgainFromTheExternalOperationsBar) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    // No parties are saved in this test, and the zip is the one field filled in.
    const QString zip = "00000";
    Counter c(mainWindow());

    c.stepWhen("External Operations from the main menu", "the main window with no dialog open",
               noDialogOpen, [] {
                   EXPECT_TRUE(chooseFromMenu('R', {"External Operations", kBar}));
               });
    c.step("the window opens", {kWindow, "stdt"}, [] { tabTo("zip"); });
    c.step("a zip no party has", {kWindow, "zip"}, [zip] {
        type(zip);
        tabTo("makefile");
    });
    c.step("Make File", {kWindow, "makefile"}, [] { press(Qt::Key_Space); });
    // Two boxes follow one another: the count under Results, then the Note that nothing matched.
    // Each takes its own Enter.
    c.step("no record copied", {"Results", ""}, [] { enter(); });
    c.step("nothing matched", {"Note", ""}, [] { enter(); });
    c.step("the window again, the zip kept", {kWindow, ""}, [] { tabTo("done"); });
    c.step("Done", {kWindow, "done"}, [] { press(Qt::Key_Space); });
    c.stepWhen("back at the main window", "no dialog open", noDialogOpen);
    EXPECT_TRUE(c.play());

    engine::OpenTable& kept = g.workAreas().required(d::LtrCtrl::kTable);
    kept.goTop();
    // The selection is stored even though it found nothing.
    EXPECT_EQ(engine::trim(kept.text(d::LtrCtrl::zip)), "00000");
    EXPECT_EQ(g.selectedrn, 0);
}

} // namespace
} // namespace zentu::e2e
