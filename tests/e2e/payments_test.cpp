// The week's payments in the real program, from the Production pad: the week gathered, a
// payment typed in the grid and posted; the order that did not post reviewed with the posting
// list's procedures; and the posted invoice taken back with Unpost Order in the Order View Form
// under the master login.
#include "counter.h"

#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/store.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

namespace d = data;
using engine::Value;

using Payments = AtTheCounter;

// One order is carried through its whole course: written to the data before the program starts,
// paid in the grid, posted, reviewed and unposted. The steps are queued on a Counter and run by
// play(), and the texts they read are checked afterwards. The grid is a window beside the modal
// form, so it has its own helpers for finding it, reading it and sending it keys, while the other
// windows are reached through the active modal window. The order of the sections matters, as each
// works on what the one before it left: the review loads the order that unposting then has to let
// go.
const std::string kForm = "Record Payments Form ";
const std::string kGrid = "Listed by Order #";
const std::string kNotPosted = "Orders that did NOT POST";
const std::string kView = "Order View Form";

// The date comes from the computer's clock, so the test data moves along with the day it is run.
engine::Date today() {
    const QDate now = QDate::currentDate();
    return engine::Date::fromYmd(now.year(), now.month(), now.day());
}

// The Monday of the week that ended on the last Sunday.
engine::Date lastWeeksMonday() {
    const engine::Date t = today();
    // Sunday counts as day 1, so the first part goes back to the latest Sunday and the 6 to the
    // Monday before it. On Wednesday the 17th, day 4, that is 3 and 6 days back, which gives
    // Monday the 8th. Run on a Sunday, it goes back 6 days and takes the week ending that day.
    return t.addDays(-(t.dayOfWeek() - 1) - 6);
}

// Order 0000801 of the demonstration's first customer, back in from an event last Tuesday and
// not yet paid (a bag of balloons sold, 100.00), and the posting list's note that it did not post.
void addFinishedOrder(const Installation& installation) {
    // The rows are written straight to the store, so this has to run before start(). The store and
    // tables are locals and are gone when the function returns.
    auto data = engine::Store::open(installation.dataFile().parent_path());
    engine::OpenTable orders(data, d::Order::kTable);
    orders.append({{std::string(d::Order::ordernumbr), Value("0000801")},
                   {std::string(d::Order::custnumbr), Value("000002")},
                   {std::string(d::Order::status), Value("IN")},
                   {std::string(d::Order::billco), Value("Quenby Hall")},
                   {std::string(d::Order::billln), Value("Quenby")},
                   {std::string(d::Order::terms), Value("NET 30")},
                   {std::string(d::Order::toshipdt), Value(lastWeeksMonday())},
                   {std::string(d::Order::instoredt), Value(lastWeeksMonday().addDays(1))},
                   {std::string(d::Order::itemtotal), Value(100.0)},
                   {std::string(d::Order::subtotal), Value(100.0)},
                   {std::string(d::Order::ordtot), Value(100.0)},
                   {std::string(d::Order::balance), Value(100.0)}});
    // One bag at 100.00 gives the extended price of 100.00, which agrees with the totals and the
    // balance in the order above.
    engine::OpenTable lines(data, d::OrdItem::kTable);
    lines.append({{std::string(d::OrdItem::ordernumbr), Value("0000801")},
                  {std::string(d::OrdItem::linenumbr), Value(1)},
                  {std::string(d::OrdItem::partnumbr), Value("BALLOONS")},
                  {std::string(d::OrdItem::partdesc), Value("Latex balloons bag of 100")},
                  {std::string(d::OrdItem::salescat), Value("SALE")},
                  {std::string(d::OrdItem::orderqnty), Value(1.0)},
                  {std::string(d::OrdItem::shipqnty), Value(1.0)},
                  {std::string(d::OrdItem::timeqty), Value(1.0)},
                  {std::string(d::OrdItem::price1), Value(100.0)},
                  {std::string(d::OrdItem::priceext), Value(100.0)}});
    // This entry is what the review of orders that did not post works on. Its N is gone at the
    // end, after Set to POST.
    engine::OpenTable list(data, d::ToPost::kTable);
    list.append({{std::string(d::ToPost::ordernumbr), Value("0000801")},
                 {std::string(d::ToPost::posted), Value("N")},
                 {std::string(d::ToPost::shipivctot), Value(100.0)}});
}

// The grid window when it is open.
QWidget* theGrid() {
    // The search goes through the top-level windows because the payments form stays the active
    // modal window while the grid is open. Hidden windows are passed over, so a closed grid counts
    // as absent.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QString::fromStdString(kGrid))
            return top;
    return nullptr;
}

// Whether the grid is open whole over the program, its rows in view.
bool gridShownWhole(const ui::MainWindow& main) {
    QWidget* window = theGrid();
    // A waiting note counts as not ready, and a missing grid is turned away before its frame is
    // asked for.
    if (!window || noteWaits())
        return false;
    auto* view = window->findChild<QTableView*>("grid");
    // At least one row is required, so an empty grid that is already on the screen does not let
    // the step go on too early.
    return view && allowedFrame(main, window).contains(frameOf(window)) &&
           showsWhole(view, window) && view->model()->rowCount() > 0;
}

// A key typed in the grid. The grid is a window of its own beside the payments form, which
// keeps the program's keyboard while it is open (it is modal); the user clicks into the grid
// and types there, so the keys go to the grid's cell, or the editor of the cell being typed.
void keyInGrid(int key, const QString& text = {}) {
    // With no grid open the key is dropped quietly, and it is the next step's condition that shows
    // it.
    QWidget* window = theGrid();
    if (!window)
        return;
    auto* view = window->findChild<QTableView*>("grid");
    // The target is chosen anew for every key. The first digit may go to the grid and open an
    // editor, and the following ones must then go to that editor.
    QWidget* target = view;
    for (QLineEdit* editor : view->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            target = editor;
    // sendEvent delivers at once and does not take ownership, so both events can live on the
    // stack.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

void typeInGrid(const QString& digits) {
    // The key codes of the digits follow one another from Key_0, so the 1 of "100" becomes Key_1.
    // The text must hold digits only, because digitValue gives -1 for other characters.
    for (QChar digit : digits)
        keyInGrid(Qt::Key_0 + digit.digitValue(), QString(digit));
}

// The named columns come back joined by bars, one line per row, as in "0000801 | CASH". The steps
// use it both for waiting and for recording.
std::string gridShown(const std::vector<std::string>& columns) {
    QWidget* window = theGrid();
    return gridRows(window ? window->findChild<QTableView*>("grid") : nullptr, columns);
}

// A waiting note also holds the steps back, even when there is no active modal window.
bool noDialog() {
    return QApplication::activeModalWidget() == nullptr && !noteWaits();
}

bool boxTitled(const QString& title) {
    // The cast gives null when there is no modal window or when it is not a message box, so the
    // answer is then false.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->windowTitle() == title;
}

TEST_F(Payments, AWeeksPaymentPostedReviewedAndUnposted) {
    addFinishedOrder(m_installation);
    start([](Counter& c) { logIn(c, "0"); });
    ui::MainWindow& main = mainWindow();
    Counter c(main);
    auto grid = std::make_shared<std::string>();

    // The week gathered: the form opens on last week, Refresh Data brings up the grid.
    c.stepWhen("the program is ready", "no dialog open", noDialog,
               [] { chooseFromMenu('P', {"Payments - Report and Post"}); });
    c.step("the payments form opens on the week's first day", {kForm, "start"},
           [] { tabTo("refresh"); });
    c.step("Tab reaches Refresh Data", {kForm, "refresh"}, [] { enter(); });
    // The row is recorded before anything is typed, so the later check sees the order unpaid.
    // Return ends the amount and moves on to the next column.
    c.stepWhen(
        "the grid lists the week's order beside the form", "the grid, whole",
        [&main] { return gridShownWhole(main); },
        [grid] {
            *grid = gridShown({"Order #", "Status", "Due", "Payment", "Paid by"});
            typeInGrid("100");
            keyInGrid(Qt::Key_Return);
        });
    c.step("Enter goes on to Paid by, which opens the codes", {"Select One", "ListBox1"},
           [] { enter(); });
    // Esc waits until CASH stands in the row, so the grid is not closed before the chosen code has
    // reached it.
    c.stepWhen(
        "CASH is the row's; Esc closes the grid", "the grid with the payment",
        [] { return gridShown({"Order #", "Paid by"}) == "0000801 | CASH\n"; },
        [] { keyInGrid(Qt::Key_Escape); });

    // Posted.
    c.stepWhen("back in the form, Tab reaches the posting button", "no grid",
               [] { return theGrid() == nullptr; }, [] { tabTo("post"); });
    // The post button has focus from the step before, and Enter sets it off.
    c.step("Post Payments and Refresh Data", {kForm, "post"}, [] { enter(); });
    c.stepWhen(
        "the run asks first", "the question \"About to Update Financials.\"",
        [] { return boxTitled("About to Update Financials."); }, [] { press(Qt::Key_Y); });
    c.stepWhen(
        "the posting is done", "the note \"Posting is DONE.\"",
        [] { return noteShown() == "Posting is DONE."; }, [] { press(Qt::Key_Space); });
    auto posted = std::make_shared<std::string>();
    // The same grid is read a second time, now after the posting, and into a string of its own so
    // that both states can be compared.
    c.stepWhen(
        "the grid comes back by order number, the row posted", "the grid, whole",
        [&main] { return !noteWaits() && gridShownWhole(main); },
        [posted] {
            *posted = gridShown({"Order #", "Status", "Payment", "Paid by"});
            keyInGrid(Qt::Key_Escape);
        });
    c.stepWhen("the grid closes; Esc closes the form too", "no grid",
               [] { return theGrid() == nullptr; }, [] { press(Qt::Key_Escape); });

    // The order that did not post, reviewed: the posting list's procedures are reached from
    // no menu; the program that keeps the list starts them.
    c.stepWhen("the form has closed", "no dialog open", noDialog,
               [this] { m_program->application().procedures().run("_s0j08mapn"); });
    auto review = std::make_shared<std::string>();
    c.step("the review opens; Tab reaches First", {kNotPosted, "", false},
           [] { tabTo("first"); });
    c.step("First loads the order", {kNotPosted, "first"},
           [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.step("the order is loaded and the review stays in front; Tab reaches Next",
           {kNotPosted, ""}, [] {
        tabTo("next");
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    // The list holds a single order, so there is no higher number to go to. The text is stored on
    // each poll, and the last one stored is from the poll that found the note waiting.
    c.stepWhen(
        "Next finds no higher order and says so until a key", "the note",
        [review] {
            *review = noteShown();
            return noteWaits();
        },
        [] { press(Qt::Key_Return); });
    c.step("the note goes, the last order loaded again; Set to POST", {kNotPosted, ""}, [] {
        tabTo("settopost");
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    c.step("View Ship Details", {kNotPosted, ""}, [] {
        tabTo("viewship");
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    // The window is closed through reject(), the way a dialog answers its close box, so this step
    // needs no key.
    c.stepWhen(
        "the cartons window opens, empty without a carton file", "the Cartons window",
        [] {
            QWidget* top = QApplication::activeModalWidget();
            return top && top->windowTitle() == "Cartons" && !noteWaits();
        },
        [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    c.step("its close box closes it; Done", {kNotPosted, ""}, [] {
        tabTo("done");
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    // The procedure works on the order the review left loaded, so it is started after the review
    // window has closed and without loading anything again.
    c.stepWhen("the review has closed", "no NoPostVu window",
               [this] { return !m_program->application().toolkit().windows.isOpen("NoPostVu"); },
               [this] { m_program->application().procedures().run("_s0j08mapq"); });
    c.stepWhen(
        "marking the loaded order asks first", "the question \"Proceed?\"",
        [] { return boxTitled("Marking current order to be posted."); }, [] { press(Qt::Key_Y); });
    auto marked = std::make_shared<std::string>();
    // The order has been in the posting list since before the start, so the program must refuse to
    // add it again.
    c.stepWhen(
        "the order is in the list already", "the note",
        [marked] {
            *marked = noteShown();
            return noteWaits();
        },
        [] { press(Qt::Key_Return); });
    c.stepWhen("the note has gone", "no dialog open", noDialog,
               [this] { m_program->application().procedures().run("_s0j08maps"); });
    c.stepWhen(
        "the order's cartons show", "the Cartons window",
        [] {
            QWidget* top = QApplication::activeModalWidget();
            return top && top->windowTitle() == "Cartons";
        },
        [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });

    // The posted invoice, unposted from the Order View Form.
    c.stepWhen("the cartons have closed", "no dialog open", noDialog, [] {
        chooseFromMenu('O', {"UNPOST a Finaled Order"});
    });
    // The short number 801 is enough to find order 0000801.
    c.step("Unpost asks for the number", {"Enter Order #", "ordernum"}, [] {
        type("801");
        enter();
    });
    // This question comes up because the review's order is still loaded. Without that order the
    // scenario would wait here in vain.
    c.stepWhen(
        "the order the review loaded is let go first", "the question \"Confirmation Request\"",
        [] { return boxTitled("Confirmation Request"); }, [] { enter(); });
    c.step("the view shows the order with Unpost Order", {kView, "", false},
           [] { tabTo("Unpost Order"); });
    c.step("Tab reaches Unpost Order", {kView, "Unpost Order"},
           [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.stepWhen(
        "unposting says what it does", "the box \"Notice\"", [] { return boxTitled("Notice"); },
        [] { press(Qt::Key_Y); });
    // The warning and the question after it concern the 100.00 posted earlier. The warning is
    // closed with Enter, the question answered with Y.
    c.stepWhen(
        "it warns of the payment it moves", "the box \"Warning\"",
        [] { return boxTitled("Warning"); }, [] { enter(); });
    c.stepWhen(
        "and asks to move it", "the question \"Confirmation required.\"",
        [] { return boxTitled("Confirmation required."); }, [] { press(Qt::Key_Y); });
    // The view is closed without pressing Reset Status, which is why the order still reads POSTED
    // in the checks below.
    c.stepWhen(
        "the invoice is unposted; the view stays", "the Order View Form",
        [] {
            QWidget* top = QApplication::activeModalWidget();
            return top && top->windowTitle() == QString::fromStdString(kView);
        },
        [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    c.stepWhen("every window is closed", "no dialog open", noDialog);
    const bool played = c.play();
    EXPECT_TRUE(played);
    if (!played) {
        return;
    }

    // The last column is blank because no payment code had been chosen yet.
    EXPECT_EQ(*grid, "0000801 | IN | 100.00 | 0.00 | \n");
    EXPECT_EQ(*posted, "0000801 | POSTED | 100.00 | CASH\n");
    EXPECT_EQ(*review, "No higher numbered orders that did not post.");
    EXPECT_EQ(*marked, "Order already in posting file. Notify programmer.");
    testing::OutsideDatabase data(m_installation.dataFile());
    EXPECT_EQ(data.query("SELECT trim(status), payment, trim(typepay), ordtot FROM \"Order\" "
                         "WHERE ordernumbr = '0000801'"),
              "'POSTED' | 100.0 | 'CASH' | 0.0\n")
        << "posted, then unposted: the payment back in the order, its total zeroed";
    // Unposting keeps the invoice and payment rows and sets their amounts to zero, so two rows are
    // expected and not an empty result.
    EXPECT_EQ(data.query("SELECT trancode, transamnt FROM ARTrns WHERE invoicenbr = '0000801'"),
              "'IN' | 0.0\n'PY' | 0.0\n")
        << "the receivable rows of the posting, zeroed";
    // The query takes the whole table, so the single row proves that the refused marking added
    // nothing.
    EXPECT_EQ(data.query("SELECT ordernumbr, trim(posted), trim(force) FROM ToPost"),
              "'0000801' | '' | ''\n")
        << "set to post from the review, not added twice";
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    // The week's working table still has the payment as it was posted; the unposting did not
    // change it.
    EXPECT_EQ(temp.query("SELECT ordernumbr, trim(status), statdigit, payment, trim(typepay) "
                         "FROM MstrPay"),
              "'0000801' | 'POSTED' | 8.0 | 100.0 | 'CASH'\n");
}

} // namespace
} // namespace zentu::e2e
