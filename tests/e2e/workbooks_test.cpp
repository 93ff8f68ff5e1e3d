// The workbooks of Reports > External Operations in the real program: each reached by keys from
// the main menu, run, and the workbook it left in the temp folder read back.
#include "counter.h"

#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "platform/workbook.h"
#include "engine/text.h"
#include "reports/exports.h"
#include "shell/globals.h"
#include "support/workbook_reader.h"

#include <QMessageBox>

#include <sstream>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;
namespace d = zentu::data;
using engine::Value;

using Workbooks = AtTheCounter;

// A step from the main window, with no dialog open: the keys typed there.
void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    // The step waits until no modal dialog is active, because menu keys typed while a dialog is
    // still up would go to that dialog and not to the main window.
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

// Orders saved as another workstation saves them, going out `out` days from today.
void saveOrders(shell::Globals& g) {
    engine::OpenTable& order = g.workAreas().required(d::Order::kTable);
    // Ship dates count from gvWsDate, the date the test also types as the start of the range, so
    // the orders keep their places in the range on whatever day the test runs.
    const auto save = [&](const char* number, const char* status, int out) {
        order.appendBlank();
        order.replace({{d::Order::ordernumbr, Value(number)},
                       {d::Order::status, Value(status)},
                       {d::Order::billco, Value("Maple Hall")},
                       {d::Order::toshipdt, Value(g.gvWsDate.addDays(out))}});
        order.update();
    };
    // For a range from today to seven days on, 0000931 and 0000934 belong in the workbook. 0000932
    // drops out as a quote, 0000933 as cancelled, and 0000935 because nine days lies past the end.
    save("0000931", "PLACED", 2);
    save("0000932", "QUOTE", 1);
    save("0000933", "CANCELLED", 1);
    save("0000934", "PICKED", 1);
    save("0000935", "PLACED", 9);
}

// The first column of each workbook row after the field names.
std::string firstColumn(const std::filesystem::path& workbook) {
    std::istringstream lines(testing::workbooks::renderExcel2(testing::workbooks::readFile(workbook)));
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        const auto space = line.find(' ');
        // A rendered line holds one cell as row, column, kind and value. Column 0 is kept unless
        // the row is 0, the field names. The value starts after the second space, so "1,0 text
        // 0000934" gives "0000934", and a value with spaces in it stays whole.
        if (line.find(",0 ") != std::string::npos && line.rfind("0,", 0) != 0 &&
            space != std::string::npos) {
            out += line.substr(line.find(' ', space + 1) + 1) + "\n";
        }
    }
    return out;
}

// The text of one column of each workbook row after the field names, found by its field name.
std::string columnNamed(const std::filesystem::path& workbook, const std::string& field) {
    std::istringstream lines(testing::workbooks::renderExcel2(testing::workbooks::readFile(workbook)));
    std::string column;
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        // The heading must come before the data, since cells are passed over until the column is
        // known. For "0,3 text part_numbr" the column becomes "3", the characters between the
        // comma and the first space.
        if (column.empty() && line.rfind("0,", 0) == 0 && line.ends_with(" text " + field)) {
            column = line.substr(2, line.find(' ') - 2);
        } else if (!column.empty() && line.rfind("0,", 0) != 0 &&
                   line.find("," + column + " text ") != std::string::npos) {
            // The comma in the search keeps column 3 from matching column 13. From "1,3 text T100"
            // the part after " text " is taken, "T100"; a cell of another kind adds nothing.
            out += line.substr(line.find(" text ") + 6) + "\n";
        }
    }
    // A field name that is not among the headings gives an empty string, so a caller must not
    // expect an empty result by accident.
    return out;
}

TEST_F(Workbooks, OrderHistoryByKeysFromTheExternalOperationsMenu) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    saveOrders(g);
    const std::filesystem::path workbook = g.paths().resolve(g.tempdir) / "OrdHist.xls";
    // A workbook left by an earlier run would satisfy the check for its existence, so it is
    // removed before the export starts.
    std::filesystem::remove(workbook);
    // Both ends of the range are typed in the form that formatDate gives. The end is seven days
    // on, which takes in the orders one and two days out and leaves out the one at nine.
    const QString today = QString::fromStdString(platform::formatDate(g.gvWsDate));
    const QString later = QString::fromStdString(platform::formatDate(g.gvWsDate.addDays(7)));
    Counter c(mainWindow());

    fromMainWindow(c, "Export Order History from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"External Operations", "Export Order History to Excel"}));
    });
    // N chooses delivery dates. The saved orders carry a toshipdt and no event date, so the other
    // answer would not test the range against them.
    c.step("delivery dates, not event dates", {"Date to use needs to be set.", ""},
           [] { press(Qt::Key_N); });
    c.step("the dates are asked", {"Enter Starting and Ending Dates", "start"}, [today] {
        type(today);
        tabTo("end");
    });
    c.step("the end date, Enter takes the range", {"Enter Starting and Ending Dates", "end"},
           [later] {
               type(later);
               enter();
           });
    // Y is what keeps 0000932 out of the workbook: its date is within the range and its status is
    // QUOTE.
    c.step("the quotes are removed", {"User Choice.", ""}, [] { press(Qt::Key_Y); });
    c.step("the workbook is announced", {"Note.", ""}, [] { enter(); });
    // No keys belong to this step; it makes the play wait until the note has closed.
    c.stepWhen("back at the main window", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    // The workbook is read after the play has ended, because the steps above are what make the
    // program write it.
    EXPECT_TRUE(c.play());

    ASSERT_TRUE(std::filesystem::exists(workbook));
    // The comparison covers the order too: 0000934 goes out in one day and 0000931 in two, so the
    // later number comes first.
    EXPECT_EQ(firstColumn(workbook), "0000934\n0000931\n");
}

TEST_F(Workbooks, InventoryByKeysFromTheExternalOperationsMenu) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    const std::filesystem::path workbook = g.paths().resolve(g.tempdir) / "Invt.xls";
    std::filesystem::remove(workbook);
    Counter c(mainWindow());

    fromMainWindow(c, "Export Inventory from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"External Operations", "Export Inventory to Excel"}));
    });
    // Only the lower bound is typed, so the export should run from T to the end of the items.
    c.step("the form opens on the lower bound", {reports::Invt2Xl::kCaption, "from"}, [] {
        type("T");
        tabTo("export");
    });
    c.step("Export", {reports::Invt2Xl::kCaption, "export"}, [] { press(Qt::Key_Space); });
    c.stepWhen("the form has closed", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());

    // The demonstration's items from T on, by item number.
    auto& invt = g.workAreas().required(d::Invt::kTable);
    // The expected text is one string built in itemnum order, so the export must match in sequence
    // as well as in content.
    invt.setOrder("itemnum");
    std::string expected;
    for (invt.goTop(); !invt.eof(); invt.skip()) {
        const std::string number(engine::trim(invt.text(d::Invt::part_numbr)));
        // Deleted records are left out, and a small first letter counts as its capital. A blank
        // number gives an empty first letter, which sorts before "T" and drops out.
        if (!invt.isDeleted() && engine::upper(number.substr(0, 1)) >= "T") {
            expected += number + "\n";
        }
    }
    // An empty expectation would equal the empty string that columnNamed returns for a missing
    // column, and the test would pass without proving anything.
    ASSERT_FALSE(expected.empty()) << "the demonstration has items from T on";
    ASSERT_TRUE(std::filesystem::exists(workbook));
    EXPECT_EQ(columnNamed(workbook, "part_numbr"), expected);
}

TEST_F(Workbooks, CustomersByKeysFromTheExternalOperationsMenu) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    const std::filesystem::path workbook = g.paths().resolve(g.tempdir) / "custlist.xls";
    std::filesystem::remove(workbook);
    Counter c(mainWindow());

    fromMainWindow(c, "Export Customer Data from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"External Operations", "Export Customer Data to Excel"}));
    });
    // The form is recognised by its caption alone, whichever control has the focus; tabTo then
    // moves to the export button.
    c.stepWhen(
        "the form opens", "the customer export form",
        [] {
            QWidget* form = QApplication::activeModalWidget();
            return form && form->windowTitle() == reports::AcctLs::kCaption;
        },
        [] { tabTo("export"); });
    c.step("Export and Exit", {reports::AcctLs::kCaption, "export"}, [] { press(Qt::Key_Space); });
    // No bounds were typed, so the program asks before it exports every customer.
    c.step("every customer, asked first", {"Please confirm.", ""}, [] { press(Qt::Key_Y); });
    c.step("the count is announced", {"Note.", ""}, [] { enter(); });
    c.stepWhen("the form has closed", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());

    ASSERT_TRUE(std::filesystem::exists(workbook));
    const std::string cells =
        testing::workbooks::renderExcel2(testing::workbooks::readFile(workbook));
    // The line break in the search makes the whole cell match, so a longer name that starts with
    // "acctnum" does not count. The same holds for ccnum, which must not be a column of the
    // workbook.
    EXPECT_NE(cells.find(" text acctnum\n"), std::string::npos);
    EXPECT_NE(cells.find(" text saledtlast\n"), std::string::npos);
    EXPECT_EQ(cells.find(" text ccnum\n"), std::string::npos);
}

} // namespace
} // namespace zentu::e2e
