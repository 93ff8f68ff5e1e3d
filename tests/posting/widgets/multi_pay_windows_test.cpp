// The payments form, its grid and the payments report, offscreen.
#include "posting/widgets/multi_pay_windows.h"

#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/settings.h"
#include "data/shipped_layouts.h"
#include "engine/text.h"
#include "platform/printers.h"
#include "platform/scripted_dialogs.h"
#include "report/render.h"
#include "report/report_writer.h"
#include "shell/pick_list.h"
#include "ui/bound_controls.h"
#include "ui/table_model.h"

#include "../../platform/temp_folder.h"
#include "../../support/keyboard.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace zentu::posting {
namespace {

namespace d = data;
namespace Hdr = data::Order;
namespace M = data::MstrPay;
using engine::Value;

// A work table of three orders ending 12/21 and 12/22/2026: 0000702 (Acme) and 0000701
// (Bayside) open, 0000703 posted; customer 000101 has no terms.
struct MultiPayWindowsTest : ::testing::Test {
    MultiPayWindowsTest() {
        // Both folders are made before the stores are opened on them; data holds the customer,
        // temp the work table and the codes.
        root.make("data");
        root.make("temp");
        g.datadir = "data\\";
        g.tempdir = "temp\\";
        // Today lies after the end date of all three orders, so the 12/21 to 12/22 range expected
        // later can only come from the rows, not from the clock.
        g.clock().set(engine::Date::fromYmd(2026, 12, 30), 9, 0, 0);
        auto data = engine::Store::open(root.path() / "data");
        temp = engine::Store::open(root.path() / "temp");
        data->createTable(d::AcctInfo::definition());
        g.workAreas()
            .use(data, d::AcctInfo::kTable)
            .append({{std::string(d::AcctInfo::acctnum), Value("000101")},
                     {std::string(d::AcctInfo::typepay), Value("CASH")}});
        temp->createTable(M::definition());
        // The alias is the link between fixture and code under test: the report test finds this
        // same area again through kMstrPayAlias and changes its rows there.
        auto& rows = g.workAreas().use(temp, M::kTable, engine::UseMode::Shared,
                                       engine::Buffering::None, kMstrPayAlias);
        // Appended by order number, which makes 0000701 record 1 and 0000702 record 2. By date the
        // two change places, so a grid left in record order would fail the tests.
        const struct {
            const char* number;
            const char* status;
            int day;
            const char* billco;
            double due;
        } orders[] = {{"0000701", "IN", 22, "Bayside", 100},
                      {"0000702", "PLACED", 21, "Acme", 50},
                      {"0000703", "POSTED", 21, "Corner", 0}};
        for (const auto& o : orders)
            rows.append({{std::string(Hdr::ordernumbr), Value(o.number)},
                         {std::string(Hdr::custnumbr), Value("000101")},
                         {std::string(Hdr::status), Value(o.status)},
                         {std::string(Hdr::instoredt), Value(engine::Date::fromYmd(2026, 12, o.day))},
                         {std::string(Hdr::billco), Value(o.billco)},
                         {std::string(Hdr::billln), Value("Lee")},
                         {std::string(M::due), Value(o.due)},
                         {std::string(Hdr::balance), Value(o.due)},
                         {std::string(Hdr::payment), Value(o.due == 0 ? 60.0 : 0.0)},
                         {std::string(M::statdigit), Value(o.due == 0 ? 8 : 1)}});
        // The codes table borrows the lookup table's columns and changes only the name. CASH is
        // appended ahead of CHECK, and both begin with C, which the typed-letter test relies on.
        engine::TableDef codes = d::Lookup::definition();
        codes.name = "PAYOP";
        temp->createTable(codes);
        auto& payop = g.workAreas().use(temp, "PAYOP", engine::UseMode::Exclusive);
        for (const char* code : {"CASH", "CHECK"})
            payop.append({{std::string(d::Lookup::lucode), Value(code)}});
        // Stands in for the user at the pick list. It notes which row the list came up on, then
        // answers through gvLkupVal, with that row or with the code a test has put in `picked`.
        // The highlighted position is dereferenced without a test, so the list must arrive with a
        // row highlighted.
        services.runPickList = [this](shell::PickList& list) {
            ++pickLists;
            highlighted = engine::trim(list.rows().at(*list.highlighted()));
            g.gvLkupVal = picked.empty() ? highlighted : picked;
        };
        // The day given back, 12/14, is outside the table's range, so a date box that shows it
        // must have been filled from the calendar.
        services.calendar = [this] {
            ++calendars;
            g.caldate = engine::Date::fromYmd(2026, 12, 14);
        };
    }

    // A press of `button` at `at` in `widget`, as the mouse gives it.
    static void pressMouse(QWidget* widget, Qt::MouseButton button, QPoint at = {2, 2}) {
        // Only a press is sent, with no release. The button is passed twice because Qt wants both
        // the button that caused the event and the set of buttons held down at that moment.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at),
                          widget->mapToGlobal(QPointF(at)), button, button, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        // Lets work queued by the press finish, so callers can check its effects on the next line.
        keyboard::settle();
    }

    std::string cellText(QTableView& grid, int row, int column) {
        return grid.model()->index(row, column).data().toString().toStdString();
    }

    // Order matters from here: g is built from dialogs and root, so both must be declared above
    // it. Members are destroyed in reverse, so g is also gone before the folder is.
    platform::ScriptedDialogs dialogs;
    zentu::testing::TempFolder root;
    shell::Globals g{dialogs, platform::Environment(), root.path()};
    std::shared_ptr<engine::Store> temp;
    ui::Toolkit toolkit;
    MultiPayServices services;
    // Counts openings of the pick list, so a test can tell a list that opened by itself from one
    // that did not open.
    int pickLists = 0;
    // The row the last list came up on, trimmed, whatever was then chosen.
    std::string highlighted;
    std::string picked; // empty: the highlighted row
    int calendars = 0;
};

TEST_F(MultiPayWindowsTest, TheFormOpensOnTheTablesRangeWithTheGridByCompany) {
    // The form and the window are separate objects: the window is built on the form and must not
    // outlive it, which declaring the form first ensures.
    MstrPay form(g, services);
    MstrPayWindow window(form, toolkit);
    keyboard::showActive(window);
    EXPECT_EQ(window.windowTitle().toStdString(), "Record Payments Form ");
    EXPECT_EQ(window.startBox()->text().toStdString(), "12/21/2026");
    EXPECT_EQ(window.endBox()->text().toStdString(), "12/22/2026");
    // Hidden buttons are passed over, so the string pins what the user sees and the order in which
    // the buttons are found.
    std::string captions;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->isVisible())
            captions += b->text().toStdString() + "|";
    EXPECT_EQ(captions, "Refresh Data|Post Payments and Refresh Data|Show by Order#|"
                        "Show by Co/Ln|Print Report|");

    // The grid came up at once, by date and company, the posted row last and yellow.
    MPayFrmWindow* grid = window.grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->windowTitle().toStdString(), "Listed by Order #");
    EXPECT_FALSE(grid->isModal());
    QTableView& view = *grid->grid();
    std::string headings;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        headings += view.model()->headerData(c, Qt::Horizontal).toString().toStdString() + "|";
    EXPECT_EQ(headings, "Ended|Order #|Status|Company|Lastname|Due|Payment|Balance|Paid by|Check #|");
    ASSERT_EQ(view.model()->rowCount(), 3);
    EXPECT_EQ(cellText(view, 0, 1), "0000702");
    EXPECT_EQ(cellText(view, 1, 1), "0000701");
    // 0000703 ends on 12/21 and by date and company would come second, after Acme. Being posted
    // outweighs the date and puts it below the 12/22 row.
    EXPECT_EQ(cellText(view, 2, 1), "0000703");
    EXPECT_EQ(view.model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
    EXPECT_EQ(view.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::white));
    // Whether Payment can be edited is decided row by row: the same column 6 is closed on the
    // posted row and open on the first.
    EXPECT_FALSE(view.model()->flags(view.model()->index(2, 6)) & Qt::ItemIsEditable);
    EXPECT_TRUE(view.model()->flags(view.model()->index(0, 6)) & Qt::ItemIsEditable);
    // The posted row's 60.00 counts in the total; the two open rows still add 0.
    EXPECT_EQ(grid->totalBox()->text().toStdString(), "60.00");
    // Column 6 is Payment, where the cursor waits from the start.
    EXPECT_EQ(view.currentIndex().column(), 6);

    // D in a date box opens the calendar; its day replaces the box's.
    window.activateWindow();
    // The grid is a window of its own and came up after the form, so the form is made active and
    // events are settled before a key is sent to its box.
    window.startBox()->setFocus();
    keyboard::settle();
    keyboard::press(Qt::Key_D);
    EXPECT_EQ(calendars, 1);
    EXPECT_EQ(window.startBox()->text().toStdString(), "12/14/2026");
    // A right-click is the second way to the calendar, tried here on the other date box.
    pressMouse(window.endBox(), Qt::RightButton);
    EXPECT_EQ(calendars, 2);

    // Show by Order# opens the grid again in order-number order; closing the form closes it.
    window.button("byorder")->click();
    keyboard::settle();
    // Asked for afresh, because the pointer taken earlier belongs to the grid that was open before
    // the button was pressed.
    ASSERT_NE(window.grid(), nullptr);
    // By number 0000701 leads, where 0000702 led by date.
    EXPECT_EQ(cellText(*window.grid()->grid(), 0, 1), "0000701");
    MPayFrmWindow* shown = window.grid();
    window.reject();
    keyboard::settle();
    // Closing may either destroy the grid or only hide it, and both pass. The null test has to
    // come first: it keeps `shown` from being used once the window no longer has a grid.
    EXPECT_TRUE(window.grid() == nullptr || !shown->isVisible());
}

TEST_F(MultiPayWindowsTest, TheGridIsWorkedByKeyboardFromPaymentToCheckNumber) {
    MstrPay form(g, services);
    MstrPayWindow window(form, toolkit);
    keyboard::showActive(window);
    MPayFrmWindow* grid = window.grid();
    ASSERT_NE(grid, nullptr);
    // The grid itself is made active, since the keys that follow are meant for its cells and not
    // for the form.
    keyboard::showActive(*grid);
    QTableView& view = *grid->grid();
    view.setFocus();
    keyboard::settle();
    // A cell that takes no entry hands the cursor to Payment.
    view.setCurrentIndex(view.model()->index(0, 2));
    // The cell asked for was column 2, Status; the cursor ends on 6 in the same row.
    EXPECT_EQ(view.currentIndex().column(), 6);
    keyboard::type("20");
    // Enter writes the payment and goes on to Paid by, which opens the list at once as the
    // row is paid and has no paid-by: CASH is chosen, and the next row's Payment follows.
    keyboard::enter();
    keyboard::settle();
    EXPECT_EQ(cellText(view, 0, 6), "20.00");
    // Due 50.00 less the 20.00 just entered.
    EXPECT_EQ(cellText(view, 0, 7), "30.00");
    // The posted row's 60.00 plus the new 20.00.
    EXPECT_EQ(grid->totalBox()->text().toStdString(), "80.00");
    EXPECT_EQ(pickLists, 1);
    EXPECT_EQ(cellText(view, 0, 8), "CASH");
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(view.currentIndex().column(), 6);
    // A right-click pays in full; typing on Paid by picks out the code typed.
    const QRect payment = view.visualRect(view.model()->index(1, 6));
    // The press goes to the viewport and not to the view, because visualRect gives its rectangle
    // in viewport coordinates.
    pressMouse(view.viewport(), Qt::RightButton, payment.center());
    keyboard::settle();
    // The whole amount due on 0000701, with nothing typed.
    EXPECT_EQ(cellText(view, 1, 6), "100.00");
    EXPECT_EQ(pickLists, 2); // paid in full, so Paid by opened the list
    EXPECT_EQ(cellText(view, 1, 8), "CASH");
    // Row 2 is the posted order: the cursor moves on to it even though it takes no entry.
    EXPECT_EQ(view.currentIndex().row(), 2);
    // A typed letter opens the list on the first code it begins; CHECK chosen there sends the
    // cursor to the check number.
    view.setCurrentIndex(view.model()->index(1, 8));
    picked = "CHECK";
    keyboard::type("C");
    keyboard::settle();
    EXPECT_EQ(pickLists, 3);
    EXPECT_EQ(highlighted, "CASH");
    EXPECT_EQ(cellText(view, 1, 8), "CHECK");
    // Column 9 is Check #. After CASH the cursor went to the next row instead, so the code chosen
    // decides the next stop.
    EXPECT_EQ(view.currentIndex().column(), 9);
    keyboard::type("1042");
    keyboard::enter();
    keyboard::settle();
    EXPECT_EQ(cellText(view, 1, 9), "1042");
    // With the check number entered the row is finished, and the cursor goes to Payment one row
    // down.
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(view.currentIndex().column(), 6);
    // The posted row takes nothing typed.
    keyboard::type("5");
    keyboard::settle();
    EXPECT_EQ(cellText(view, 2, 6), "60.00");
    // 20.00 and 100.00 entered here plus the 60.00 already posted; the 5 typed on the posted row
    // added nothing.
    EXPECT_EQ(grid->totalBox()->text().toStdString(), "180.00");
}

TEST_F(MultiPayWindowsTest, ShowForDevIsOfferedInDeveloperModeAndListsTheRows) {
    // Switched on before the form and window are built, so that both see it from the start.
    g.devmode = true;
    MstrPay form(g, services);
    services.showForDev = [](MstrPay&) {};
    MstrPayWindow window(form, toolkit);
    keyboard::showActive(window);
    ASSERT_TRUE(window.button("dev")->isVisible());
    DevPayList list(form, toolkit, &window);
    EXPECT_EQ(list.windowTitle().toStdString(),
              "Payments for 12/21/2026 thru 12/22/2026. Press Esc to exit.");
    QAbstractItemModel& rows = *list.grid()->model();
    std::string headings;
    for (int c = 0; c < rows.columnCount(); ++c)
        headings += rows.headerData(c, Qt::Horizontal).toString().toStdString() + "|";
    EXPECT_EQ(headings, "Order#|Lastname|Amount|payment|Paid By|balance|Confirmed|Starts|Ends|");
    ASSERT_EQ(rows.rowCount(), 3);
    // Only the payment and the paid-by of an open row take typing.
    for (int c = 0; c < rows.columnCount(); ++c)
        EXPECT_EQ(static_cast<bool>(rows.flags(rows.index(0, c)) & Qt::ItemIsEditable),
                  c == 3 || c == 4)
            << c;
    EXPECT_FALSE(rows.flags(rows.index(2, 3)) & Qt::ItemIsEditable);
    // VISA is not among the PAYOP codes, CASH and CHECK, yet it stays: a value set through this
    // model is not held to the code list.
    rows.setData(rows.index(0, 4), "VISA", Qt::EditRole);
    EXPECT_EQ(rows.index(0, 4).data().toString().toStdString(), "VISA");
}

// Offers a single made-up printer that is also the default, so the report does not depend on the
// printers of the machine that runs the test.
class ShippedLayoutPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Office Laser"}; }
    std::string systemDefault() const override { return "Office Laser"; }
};

// Keeps a copy of each finished document in place of showing it. Preview and show fill the same
// vector, so a test need not know which of the two the writer used.
class KeptPages : public report::ReportPresenter {
public:
    void preview(const report::Document& document, report::ReportWriter&) override {
        documents.push_back(document);
    }
    void show(const report::Document& document) override { documents.push_back(document); }
    std::vector<report::Document> documents;
};

TEST_F(MultiPayWindowsTest, TheReportPrintsTheRowsInTheGridsOrderWithTheirSum) {
    platform::Printers printers(std::make_shared<ShippedLayoutPrinters>());
    KeptPages presenter;
    // Holds the address of the presenter and is given the printers, so both are declared above it
    // and live longer.
    report::ReportWriter writer({data::shippedLayoutFolder()}, printers, &presenter);
    // Hands out the address of a local, so it is good only until this test ends.
    services.writer = [&writer] { return &writer; };
    auto& rows = *g.workAreas().find(kMstrPayAlias);
    // Record 1 is 0000701, paid in full, with its balance set to 0 by hand because the grid, which
    // would have worked it out, is not used here.
    rows.go(1);
    rows.replace({{Hdr::payment, Value(100.0)},
                  {Hdr::balance, Value(0.0)},
                  {Hdr::typepay, Value("CHECK")},
                  {Hdr::cnum, Value("1042")}});
    rows.go(2);
    // Balance is left at 50.00 on purpose of the check below: the report is expected to print
    // 50.00 beside a payment of 20.50, that is, the stored balance and not one it works out.
    rows.replace({{Hdr::payment, Value(20.5)}, {Hdr::typepay, Value("CASH")}});
    MstrPay form(g, services);
    // Set on the work area the report reads. The lines then come as 0000702, 0000701, 0000703,
    // while the records stand as 701, 702, 703.
    rows.setOrder("dtcoln");
    form.printReport();
    ASSERT_EQ(presenter.documents.size(), 1u);
    const std::vector<std::string> pages =
        report::pagesAsText(report::captureText(presenter.documents[0]), 1, 9 * 1233.0 / 2048);
    const std::string& page = pages.at(0);
    EXPECT_NE(page.find("PAYMENTS FOR EVENTS ENDING        12/21/2026   THROUGH     12/22/2026"),
              std::string::npos)
        << page;
    // The three lines are searched for as one string, so they must follow each other directly, in
    // this order and with these column positions. A line between them or a shifted column fails
    // the test.
    EXPECT_NE(page.find("\n       12/21/2026 0000702  PLACED     Acme                         Lee"
                        "                      50.00       20.50       50.00  CASH\n"
                        "       12/22/2026 0000701  IN         Bayside                      Lee"
                        "                     100.00      100.00        0.00  CHECK    1042\n"
                        "       12/21/2026 0000703  POSTED     Corner                       Lee"
                        "                       0.00       60.00        0.00\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Orders                  3"), std::string::npos) << page;
    // 20.50 + 100.00 + 60.00, the posted row included, as in the grid's total.
    EXPECT_NE(page.find("Total payments      180.50"), std::string::npos) << page;
}

} // namespace
} // namespace zentu::posting
