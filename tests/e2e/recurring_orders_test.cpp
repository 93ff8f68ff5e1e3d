// Recurring orders in the real program, every step from the Recurring Orders Menu of the Misc.
// pad: the schedule edited, the order that is due made, posted, its posting list reviewed, its
// invoice printed, and the schedules reported; and the year-end roll of a new year's first start.
#include "counter.h"

#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/store.h"

#include <QCheckBox>
#include <QDate>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

namespace d = data;
using engine::Value;

using RecurringOrders = AtTheCounter;

engine::Date today() {
    const QDate now = QDate::currentDate();
    return engine::Date::fromYmd(now.year(), now.month(), now.day());
}

// A saved order of ten rented tables for the demonstration's first customer, and a weekly
// schedule for it that is due today.
void addTemplateAndSchedule(const Installation& installation) {
    auto data = engine::Store::open(installation.dataFile().parent_path());
    engine::OpenTable orders(data, d::Order::kTable);
    orders.append({{std::string(d::Order::ordernumbr), Value("0000900")},
                   {std::string(d::Order::custnumbr), Value("000002")},
                   {std::string(d::Order::status), Value("POSTED")},
                   {std::string(d::Order::toshipdt), Value(today().addDays(-30))},
                   {std::string(d::Order::instoredt), Value(today().addDays(-28))}});
    engine::OpenTable lines(data, d::OrdItem::kTable);
    // The figures agree: 10 tables at 9.00 with a timeqty of 1 give the 90.00 of priceext.
    lines.append({{std::string(d::OrdItem::ordernumbr), Value("0000900")},
                  {std::string(d::OrdItem::linenumbr), Value(1)},
                  {std::string(d::OrdItem::partnumbr), Value("TBL6RECT")},
                  {std::string(d::OrdItem::partdesc), Value("Table 6 ft rectangular")},
                  {std::string(d::OrdItem::salescat), Value("RENT")},
                  {std::string(d::OrdItem::orderqnty), Value(10.0)},
                  {std::string(d::OrdItem::shipqnty), Value(10.0)},
                  {std::string(d::OrdItem::timeqty), Value(1.0)},
                  {std::string(d::OrdItem::price1), Value(9.0)},
                  {std::string(d::OrdItem::priceext), Value(90.0)}});
    engine::OpenTable repeats(data, d::Repeats::kTable);
    // The numbers are left short, 900 and 2; the test expects 0000900 and 000002 once the schedule
    // has been through the program. The name is the one the editor step replaces, and a nextbkdt
    // of today is what makes the schedule due.
    repeats.append({{std::string(d::Repeats::order2copy), Value("900")},
                    {std::string(d::Repeats::acctnum), Value("2")},
                    {std::string(d::Repeats::acctnam), Value("Quenby tables")},
                    {std::string(d::Repeats::frequency), Value(1.0)},
                    {std::string(d::Repeats::periodname), Value("WEEK")},
                    {std::string(d::Repeats::perioddesc), Value("Tables START_DATE to END___DATE")},
                    {std::string(d::Repeats::nextbkdt), Value(today())}});
}

// Misc., then the Recurring Orders Menu, then its bar `bar`.
void recurringBar(ui::MainWindow& main, const char* bar) {
    // Each call opens the menu that the next one chooses from, so their order is fixed, and no
    // dialog may be in front when the first key is sent.
    openPad(main, 'M');
    chooseInMenu("Recurring Orders Menu");
    chooseInMenu(bar);
}

// The steps depend on one another: the posting needs the order just made, and the list and the
// print form need that posting, so a step moved or taken out stops those after it.
TEST_F(RecurringOrders, ScheduleMadePostedReviewedPrintedAndReported) {
    addTemplateAndSchedule(m_installation);
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    const std::string editor = "Schedule for Recurring Invoices";

    // The schedule, edited.
    c.step("the customer window is forward", {" Customer Information ", "FindBtn"},
           [&main] { recurringBar(main, "Edit Schedule of Recurring Orders"); });
    c.step("the editor opens on the schedule", {editor, "order2copy", false},
           [] { tabTo("edit"); });
    // The name is typed over only after Edit, so Enter on the button comes before the Tab to
    // acctnam.
    c.step("Tab reaches the record bar's Edit", {editor, "edit"}, [] {
        enter();
        tabTo("acctnam");
    });
    // This name takes the place of Quenby tables and is looked for later in Repeats, NewReps and
    // PostList, which shows that the new order came from the edited schedule.
    c.step("the name takes typing after Edit", {editor, "acctnam"}, [] {
        type("Quenby weekly tables");
        tabTo("exit");
    });
    c.step("Tab reaches Exit", {editor, "exit"}, [] { enter(); });

    // The order that is due, made.
    c.stepWhen(
        "the editor has closed", "no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; },
        [&main] { recurringBar(main, "Make Recurring Orders That Are Due"); });
    // The note is compared whole, its spaces included, so a count of 0 or 2 is no match and the
    // step does not pass.
    c.stepWhen(
        "the count of the orders made shows", "the note \"Orders created:     1\"",
        [] { return noteShown() == "Orders created:     1"; }, [] { press(Qt::Key_Space); });

    // Posted.
    c.stepWhen(
        "the note has gone", "no note waiting", [] { return !noteWaits(); },
        [&main] { recurringBar(main, "Post Invoices for Recurring Orders NOT Yet Posted"); });
    c.stepWhen(
        "the posting is done", "the note \"Posting is DONE.\"",
        [] { return noteShown() == "Posting is DONE."; }, [] { press(Qt::Key_Space); });

    // The posting list, reviewed.
    c.stepWhen(
        "the posting note has gone", "no note waiting", [] { return !noteWaits(); },
        [&main] { recurringBar(main, "Review Posting List Last Created By Above Posting"); });
    c.step("the posting list shows its row", {"POSTLIST", "ordernumbr", false},
           [] { tabTo("exit"); });
    c.step("Tab reaches Exit", {"POSTLIST", "exit"}, [] { enter(); });

    // The invoice, printed.
    c.stepWhen(
        "the list has closed", "no POSTLIST window",
        [this] { return !m_program->application().toolkit().windows.isOpen("PostList"); },
        [&main] { recurringBar(main, "Print The Invoices That Were Most Recently Posted Above"); });
    const std::string printForm = "Invoices from Recurring Orders  Print Form";
    // With printall left unticked, the form asks about the order before it prints, and the next
    // step answers.
    c.step("the print form opens with Print All Invoices unticked", {printForm, "printall"},
           [] { tabTo("print"); });
    c.step("Tab reaches the print button", {printForm, "print"}, [] { enter(); });
    // The caption is matched by its ending alone, so the test need not know what comes before it.
    // The cast gives null for another kind of window or none, and the step goes on waiting.
    c.stepWhen(
        "the order is asked about", "the question of the posted order",
        [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->windowTitle().endsWith(" has been posted.");
        },
        [] { press(Qt::Key_N); });

    // The schedules, reported.
    c.stepWhen(
        "the print form has closed", "no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; },
        [&main] { recurringBar(main, "Report Recurring Orders"); });
    c.step("the report form opens on its button", {"Recurring Orders Print Form", "print"},
           [] { enter(); });
    // A modal window with any caption but the form's own counts as the preview. It is closed by
    // done() and not by a key, and has to be a QDialog for the cast to hold.
    c.stepWhen(
        "the report's preview opens", "a preview over the main window",
        [] {
            QWidget* top = QApplication::activeModalWidget();
            return top && top->windowTitle() != "Recurring Orders Print Form";
        },
        [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->done(QDialog::Rejected); });
    c.stepWhen("every window is closed", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());

    testing::OutsideDatabase data(m_installation.dataFile());
    // query shows text in quotes and ends a row with a newline. A quoted number of 7 digits takes
    // 1 + 7 + 1 = 9 characters, so substr(0, 9) drops the newline and leaves the new order's
    // number, which the schedule must now hold.
    EXPECT_EQ(data.query("SELECT trim(acctnam), acctnum, order2copy, ordernumbr FROM Repeats"),
              "'Quenby weekly tables' | '000002' | '0000900' | " +
                  data.query("SELECT ordernumbr FROM NewReps").substr(0, 9) + "\n")
        << "the schedule, edited and moved on";
    EXPECT_EQ(data.query("SELECT custnumbr, trim(custname) FROM NewReps"),
              "'000002' | 'Quenby weekly tables'\n");
    // Order is an SQL keyword, so the table's name is quoted. The inner query relies on NewReps
    // holding a single row, which the check above settles.
    EXPECT_EQ(data.query("SELECT trim(status) FROM \"Order\" WHERE ordernumbr = "
                         "(SELECT ordernumbr FROM NewReps)"),
              "'POSTED'\n");
    // PostList is read from the workstation's own database under Temp, not from the company's
    // data.
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT acctnum, trim(acctnam) FROM PostList"),
              "'000002' | 'Quenby weekly tables'\n");
}

// The first start after the company's last roll year: start-up asks, and Yes rolls the items
// and the customers and writes the day of the roll.
TEST_F(RecurringOrders, TheFirstStartOfANewYearRollsTheFiguresOnYes) {
    {
        engine::OpenTable company(engine::Store::open(m_installation.dataFile().parent_path()),
                                  "Co-Ctrl");
        company.go(1);
        // 1 January of last year falls in an earlier year whatever today is: a run in 2025 writes
        // 2024-01-01.
        company.replace("lastrolldt", Value(engine::Date::fromYmd(today().year() - 1, 1, 1)));
        company.update();
    }
    // The question comes while start is still running, so its answer is queued together with the
    // log-in; queued after start, it would come too late.
    start([](Counter& c) {
        logIn(c, "0");
        c.stepWhen(
            "start-up asks whether to roll the year", "the question \"A new year is starting.\"",
            [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->windowTitle() == "A new year is starting.";
            },
            [] { press(Qt::Key_Y); });
    });
    testing::OutsideDatabase data(m_installation.dataFile());
    // The quotes serve twice: they make the day an SQL literal in the conditions below, and they
    // match the way query shows a value.
    const std::string stamp = "'" + QDate::currentDate().toString("yyyy-MM-dd").toStdString() + "'";
    EXPECT_EQ(data.query("SELECT lastrolldt FROM \"Co-Ctrl\""), stamp + "\n");
    // IS NOT also counts a row whose rolldate is null, which <> would pass over, so 0 means that
    // no row was missed.
    EXPECT_EQ(data.query("SELECT count(*) FROM AcctInfo WHERE rolldate IS NOT " + stamp), "0\n")
        << "every customer rolled, the placeholder and the cash customer too";
    EXPECT_EQ(data.query("SELECT count(*) FROM Invt WHERE rolldate IS NOT " + stamp), "0\n");
    // With no items at all the count above would be 0 as well, so this makes sure there were some
    // to roll.
    EXPECT_NE(data.query("SELECT count(*) FROM Invt"), "0\n");
}

} // namespace
} // namespace zentu::e2e
