// More order reports in the real program: the bookings by date forms, the filtered and
// returning items reports and the sales history summary, each reached by keys (the returns from
// other locations and the sales history, which no menu bar of this installation shows, by their
// names), keyed, previewed and closed.
#include "counter.h"

#include "data/availability.h"
#include "data/company.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "shell/globals.h"
#include "shell/open_dbfs.h"

#include <QLineEdit>
#include <QMessageBox>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;
namespace d = zentu::data;
using engine::Value;

using MoreOrderReports = AtTheCounter;

// An order saved as another workstation saves it: out `out` days from the workstation date, in
// two days later, with one rental line of folding chairs.
void saveOrder(shell::Globals& g, const char* number, const char* status, const char* rep,
               const char* account, int out) {
    // Both tables must already be open in the program's work areas, so the tests call this only
    // after start().
    auto& areas = g.workAreas();
    engine::OpenTable& order = areas.required(d::Order::kTable);
    engine::OpenTable& items = areas.required(d::OrdItem::kTable);
    // Dates count from the workstation date, so the test does not age: `out` 0 leaves today and
    // returns in two days, while -2 left two days ago and is due back today.
    const engine::Date day = g.gvWsDate.addDays(out);
    // The blank record comes first because replace fills the record the table stands on; without
    // it the previous order would be overwritten.
    order.appendBlank();
    order.replace({{d::Order::ordernumbr, Value(number)},
                   {d::Order::status, Value(status)},
                   {d::Order::cleared, Value("Y")},
                   {d::Order::billco, Value("Maple Hall")},
                   {d::Order::salesman, Value(rep)},
                   {d::Order::custnumbr, Value(account)},
                   {d::Order::ordtot, Value(180.0)},
                   {d::Order::toshipdt, Value(day)},
                   {d::Order::instoredt, Value(day.addDays(2))}});
    order.update();
    items.appendBlank();
    // The order number repeated here ties the line to its order. The out time is nine hours in
    // seconds, 9 * 3600 = 32400, into the out day.
    items.replace({{d::OrdItem::ordernumbr, Value(number)},
                   {d::OrdItem::linenumbr, Value(1)},
                   {d::OrdItem::partnumbr, Value("CHRWHTFLD")},
                   {d::OrdItem::partdesc, Value("Chair white folding")},
                   {d::OrdItem::orderqnty, Value(40)},
                   {d::OrdItem::salescat, Value("RENT")},
                   {d::OrdItem::outdt, Value(engine::DateTime(day, 9 * 3600))}});
    items.update();
}

// Queues a step that waits until no modal widget is active, so that keys meant for the menu cannot
// land in a dialog still on screen. With empty `keys` it only waits.
void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

// Queues the answer to one question. The whole text has to match, so a question worded otherwise,
// or asked out of turn, is not answered by mistake.
void answered(Counter& c, const std::string& question, Qt::Key key) {
    // The condition keeps its own copy of `question`: it runs later, in play(), when a string
    // built from a literal for this call no longer exists.
    c.stepWhen(
        question, "the question on screen",
        [question] {
            // The cast gives null when nothing modal is up or when it is not a message box, and
            // the condition is then simply not met yet.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->text().toStdString() == question;
        },
        [key] { press(key); });
}

// A preview whose title begins with `layout`, closed by Esc.
void previewed(Counter& c, const std::string& layout) {
    c.stepWhen(
        "the " + layout + " preview", "a preview of " + layout,
        [layout] {
            // The active window is looked at, not the modal widget, and only the start of its
            // title counts, so text after the layout name does no harm.
            QWidget* window = QApplication::activeWindow();
            return window && window->windowTitle().startsWith(QString::fromStdString(layout),
                                                              Qt::CaseInsensitive);
        },
        [] { press(Qt::Key_Escape); });
}

// Three forms run one after the other over the same four orders, which differ in status, rep,
// account and out day. The steps are only queued here; nothing is keyed until play().
TEST_F(MoreOrderReports, BookingsByDateByKeysThroughTheirQuestions) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    // Saved before any step plays, so that the reports find the orders. Between them they cover a
    // rep, a longer code with the same first letter, no rep at all and a cancelled order.
    saveOrder(g, "0000951", "PLACED", "J", "000001", 0);
    saveOrder(g, "0000952", "PLACED", "JA", "000002", 1);
    saveOrder(g, "0000953", "POSTED", "", "000002", 0);
    saveOrder(g, "0000954", "CANCELLED", "J", "000001", 0);
    Counter c(mainWindow());

    // The work of the next days for rep J, order by order, by out date.
    fromMainWindow(c, "Work or Sales from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Work or Sales - Future or Past"}));
    });
    const std::string future = "Future Sales Report Control Form";
    c.step("the form opens on today", {future, "start"}, [] { tabTo("end"); });
    c.step("the end a week on by the week spinner", {future, "end"}, [] {
        tabTo("endWeeks");
        press(Qt::Key_Down);
        tabTo("rep");
    });
    c.step("the rep", {future, "rep"}, [] {
        type("j");
        press(Qt::Key_Tab);
    });
    c.step("Print", {future, "print"}, [] { enter(); });
    // The two answers pick the layout: yes to single orders and no to customers leads to FutureWk
    // here, while yes to both leads to AcFutrWk in the out list below.
    answered(c, "Would you like to see individual orders.", Qt::Key_Y);
    answered(c, "Would you like to see sales by customer instead.", Qt::Key_N);
    previewed(c, "FutureWk");

    // The out list of today by customer.
    fromMainWindow(c, "Out List from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Out List - Orders Going Out"}));
    });
    const std::string outList = "Out List Report Control Form";
    c.step("the out list opens on today", {outList, "start"}, [] { tabTo("print"); });
    c.step("Print", {outList, "print"}, [] { enter(); });
    answered(c, "Would you like to see individual orders.", Qt::Key_Y);
    answered(c, "Would you like to see sales by customer instead.", Qt::Key_Y);
    previewed(c, "AcFutrWk");

    // The reps' out list, the orders without a rep: totals only.
    fromMainWindow(c, "Rep Orders to Go Out from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Rep Orders to Go Out"}));
    });
    const std::string repOut = "Rep Out List Report Control Form";
    c.step("the rep out list opens on today", {repOut, "start"}, [] { tabTo("replist"); });
    c.step("the list of reps left empty", {repOut, "replist"}, [] { tabTo("print"); });
    c.step("Print", {repOut, "print"}, [] { enter(); });
    answered(c, "Would you like to see individual orders.", Qt::Key_N);
    // This form says "customer number" where the other two say "customer", and the full comparison
    // in answered() needs that exact wording.
    answered(c, "Would you like to see sales by customer number instead.", Qt::Key_N);
    previewed(c, "FutureWk");
    // Waits without keys, so play() does not end before the last run has given the main window
    // back.
    fromMainWindow(c, "back at the main window", {});
    EXPECT_TRUE(c.play());
    // Read after play(), these show that the message, phrase and rep list are empty once the three
    // runs are over.
    EXPECT_EQ(g.gvRptMsg1, "");
    EXPECT_EQ(g.gvRepOutRptPhrase, "");
    EXPECT_EQ(g.gvRepList, "");
}

TEST_F(MoreOrderReports, FilteredReturningAndOtherLocationsReportsAndTheSalesHistory) {
    {
        // The filters and sites are written straight to the data folder before start(). The
        // block's end destroys these table objects and this handle to the store before the program
        // comes up.
        auto data = engine::Store::open(m_installation.dataFile().parent_path());
        engine::OpenTable company(data, d::CoCtrl::kTable);
        // Moves to the first company record, the one that replace then writes.
        company.goTop();
        company.replace({{d::CoCtrl::itemfilter, Value("partnumbr = \"CHR\"")},
                         {d::CoCtrl::initemfltr, Value("partdesc contains \"white\"")},
                         {d::CoCtrl::infltrname, Value("White chairs")}});
        // The table may be absent from the installation's data, and creating it only then keeps an
        // existing one.
        if (!data->hasTable(d::SiteInfo::kTable))
            data->createTable(d::SiteInfo::definition());
        engine::OpenTable sites(data, d::SiteInfo::kTable);
        // One site row has a blank account of six spaces, the other the account that order 0000962
        // is saved under.
        for (const char* account : {"      ", "000777"})
            sites.append({{std::string(d::SiteInfo::ourn4them), Value(account)}});
    }
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    saveOrder(g, "0000961", "PLACED", "", "000001", 1);
    saveOrder(g, "0000962", "PICKED", "", "000777", -2); // coming back today
    // Has the same dates as 0000962, but its account is in neither site row.
    saveOrder(g, "0000963", "PICKED", "", "000002", -2);
    Counter c(mainWindow());

    fromMainWindow(c, "the filtered order report from the main menu", [] {
        EXPECT_TRUE(
            chooseFromMenu('R', {"Order Related", "Report Orders with Items Selected by Filter"}));
    });
    c.step("the date asked", {"Enter a Date", "date"}, [] {
        // Selecting the text first makes the typed date replace the one offered instead of being
        // added to it.
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            field->selectAll();
        type("01/01/2020");
        tabTo("use");
    });
    c.step("Use This Date", {"Enter a Date", "use"}, [] { enter(); });
    previewed(c, "FilterLs");

    fromMainWindow(c, "the selected returning items from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", "Selected Returning Items"}));
    });
    // The start is left as it stands, 01/01/2020 from the earlier question. With today as the end,
    // the range takes in the return day of 0000962 and 0000963 but not that of 0000961, three days
    // ahead.
    c.step("the range opens on the date last asked", {"Enter Starting and Ending Dates", "start"},
           [] { tabTo("end"); });
    c.step("the end, today", {"Enter Starting and Ending Dates", "end"}, [&g] {
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            field->selectAll();
        // Formatted from the workstation date when the step plays, so it agrees with the dates
        // saveOrder() worked out.
        type(QString::fromStdString(platform::formatDate(g.gvWsDate)));
        enter();
    });
    previewed(c, "InFilter");

    // A multi-site location's returns: no bar shows them here, so by the procedure's name.
    fromMainWindow(c, "the returns from other locations by name", [this, &g] {
        // Set inside the step, not at the top of the test, so the two reports before it still run
        // with the value the program started with.
        g.gvMultiSite = true;
        g.workAreas().use(shell::folderStore(g, g.datadir), d::SiteInfo::kTable,
                          engine::UseMode::ReadOnly);
        m_program->application().procedures().run("IntInRp");
    });
    c.step("the range", {"Enter Starting and Ending Dates", "start"}, [] { tabTo("end"); });
    c.step("the end", {"Enter Starting and Ending Dates", "end"}, [] { enter(); });
    previewed(c, "IntInByDesc");

    // The sales history summary, opened by its name beside the other windows.
    fromMainWindow(c, "the sales history form by name", [this] {
        EXPECT_TRUE(m_program->application().toolkit().windows.open("SalesFm"));
    });
    const std::string sales = "Sales History Report Control Form";
    c.step("the form opens on today", {sales, "start"}, [] { tabTo("print"); });
    c.step("Print", {sales, "print"}, [] { enter(); });
    previewed(c, "Ivc");
    // A closed preview does not prove that the form behind it has closed, so this waits for both
    // the window and any dialog to go.
    c.stepWhen("the form has gone after its run", "no SalesFm window", [this] {
        return !m_program->application().toolkit().windows.isOpen("SalesFm") &&
               QApplication::activeModalWidget() == nullptr;
    });
    EXPECT_TRUE(c.play());
    // rfind from position 0 can match only at the very start, so this tests the prefix and leaves
    // the rest of the phrase open; a failure prints the whole phrase.
    EXPECT_EQ(g.gvRptPhrase1.rfind("due to return ", 0), 0u) << g.gvRptPhrase1;
}

} // namespace
} // namespace zentu::e2e
