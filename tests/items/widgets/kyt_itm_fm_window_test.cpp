// The items window offscreen: an order keyed with the keyboard alone reaches the working lines,
// the bookings and the save, and typing into a cell reads no line again.
#include "../grid_fixture.h"
#include "../../support/keyboard.h"

#include "data/customers.h"
#include "items/kyt_itm_fm.h"
#include "orders/ord_place.h"
#include "items/widgets/kyt_itm_fm_window.h"
#include "shell/procedure_registry.h"
#include "ui/key_trap_filter.h"
#include "ui/table_model.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QScrollArea>

namespace zentu::items::test {
namespace {

class KytItmFmWindowTest : public GridFixture {
public:
    void SetUp() override {
        GridFixture::SetUp();
        qApp->installEventFilter(&trapFilter);
        // The save itself: placing with its questions answered as confirmed.
        namespace d = data;
        company->createTable(d::Order::definition());
        company->createTable(d::OrdItem::definition());
        company->createTable(d::ChngLog::definition());
        auto& areas = g->workAreas();
        using engine::Buffering;
        using engine::UseMode;
        areas.use(company, d::Order::kTable, UseMode::Shared, Buffering::Row)
            .append({{std::string(d::Order::ordernumbr), std::string("0000041")},
                     {std::string(d::Order::status), std::string("PLACED")}});
        areas.use(company, d::OrdItem::kTable, UseMode::Shared, Buffering::Row);
        areas.use(company, d::ChngLog::kTable, UseMode::Shared, Buffering::Row)
            .setOrder("ordnumdt");
        areas.use(company, d::AvailDtl::kTable, UseMode::Shared, Buffering::Row);
        g->gvUser = "PAT";
        g->gvUserCd = "PT";
        g->gvWsDate = engine::Date::fromYmd(2027, 5, 20);
        auto& customer = table("acctinfo");
        customer.replace({{d::AcctInfo::acctnum, engine::Value("000101")},
                          {d::AcctInfo::company, engine::Value("Lakeside Hall")},
                          {d::AcctInfo::salesman, engine::Value("JD")}});
        customer.update();
        orders::PlacingServices placing;
        placing.working.procedures = &procedures;
        orders::registerPlacingProcedures(procedures, *g, placing);
        KytItmFmServices s;
        s.keyTraps = &toolkit.keyTraps;
        s.windows = &toolkit.windows;
        s.procedures = &procedures;
        s.booking = services;
        s.picker.runList = [this](InvtPkList& list) {
            shown += "list '" + list.key() + "'\n";
            list.select();
        };
        s.picker.runSearch = [](InvtPkSearch& search) { search.abandon(); };
        line(1); // a new order's lines stand on line 1
        area.resize(1280, 1000);
        window = new KytItmFmWindow(*g, s, toolkit, area);
        keyboard::showActive(area);
        window->show();
        keyboard::settle();
    }

    void TearDown() override {
        delete window;
        qApp->removeEventFilter(&trapFilter);
        GridFixture::TearDown();
    }

    // Enter until the cursor stands in `cell` of line n.
    void enterTo(int n, GridCell cell) {
        for (int i = 0; i < 12; ++i) {
            if (window->controller().grid().line() == n &&
                window->controller().grid().cell() == cell)
                return;
            keyboard::enter();
        }
        FAIL() << "the cursor never reached line " << n;
    }

    // The saved lines: "order/line item xqty".
    std::string savedLines() {
        auto& saved = table("orditem");
        saved.setOrder("ordln");
        std::string out;
        for (saved.goTop(); !saved.eof(); saved.skip()) {
            const std::string item(engine::trim(saved.text(Line::partnumbr)));
            if (item.empty())
                continue;
            out += std::string(engine::trim(saved.text(Line::ordernumbr))) + "/" +
                   std::to_string(saved.integer(Line::linenumbr)) + " " + item + " x" +
                   orders::test::whole(saved.number(Line::orderqnty)) + "\n";
        }
        return out;
    }

    // "n item qty booked-qty" of the lines that hold an item.
    std::string linesKeyed() {
        std::string out;
        for (int n = 1; n <= 8; ++n) {
            const std::string item = lineText(n, Line::partnumbr);
            if (item.empty())
                continue;
            out += std::to_string(n) + " " + item + " " +
                   orders::test::whole(lineNumber(n, Line::orderqnty)) + " " +
                   orders::test::whole(lineNumber(n, Line::lastoq)) + "\n";
        }
        return out;
    }

    ui::Toolkit toolkit;
    ui::KeyTrapFilter trapFilter{toolkit};
    shell::ProcedureRegistry procedures;
    QMdiArea area;
    KytItmFmWindow* window = nullptr;
};

TEST_F(KytItmFmWindowTest, OrderKeyedWithTheKeyboardAloneIsBookedAndSaved) {
    ASSERT_EQ(keyboard::focusedName(), "cellEditor");
    const std::int64_t readAtStart = window->model()->recordsRead();

    // Typing reads nothing; leaving the cell books the item.
    keyboard::type("plat");
    EXPECT_EQ(window->model()->recordsRead(), readAtStart);
    keyboard::type("e");
    keyboard::enter();
    EXPECT_EQ(window->controller().grid().cell(), GridCell::Order);
    keyboard::type("3");
    keyboard::enter();
    EXPECT_EQ(itemValue("PLATE", data::Invt::committed), 3);

    // A description through the picker, which hands on to the quantity.
    enterTo(2, GridCell::Item);
    keyboard::type("CAN");
    keyboard::enter();
    EXPECT_EQ(shown, "list 'CAN'\n");
    EXPECT_EQ(window->controller().grid().cell(), GridCell::Order);
    keyboard::type("2");
    keyboard::enter();

    // A rental with the quantity of the line above, then the item of the line above.
    enterTo(3, GridCell::Item);
    keyboard::type("chair");
    keyboard::enter();
    keyboard::type("'");
    keyboard::enter();
    enterTo(4, GridCell::Item);
    keyboard::type("'");
    keyboard::enter();
    keyboard::type("1");
    keyboard::enter();

    // Alt+I opens a text line before line 4.
    enterTo(5, GridCell::Item);
    keyboard::press(Qt::Key_Up);
    ASSERT_EQ(window->controller().grid().line(), 4);
    keyboard::press(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(linesKeyed(), "1 PLATE 3 3\n2 CANDLE 2 2\n3 CHAIR 2 2\n4 X 0 0\n5 CHAIR 1 1\n");
    EXPECT_EQ(bookings(), "06/01/2027 CHAIR 3/7 sub 0/0\n"
                          "06/01/2027 CHAIR [       |WS1] 3 sub 0/0\n"
                          "06/02/2027 CHAIR 3/7 sub 0/0\n"
                          "06/02/2027 CHAIR [       |WS1] 3 sub 0/0\n"
                          "06/03/2027 CHAIR 3/7 sub 0/0\n"
                          "06/03/2027 CHAIR [       |WS1] 3 sub 0/0\n");

    // F12 goes to the Payment box; Ctrl+S saves from there.
    keyboard::press(Qt::Key_F12);
    EXPECT_EQ(keyboard::focusedName(), "Payment");
    keyboard::press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(g->nochanges);
    EXPECT_EQ(savedLines(), "0000042/1 PLATE x3\n0000042/2 CANDLE x2\n0000042/3 CHAIR x2\n"
                            "0000042/4 X x0\n0000042/5 CHAIR x1\n");
    EXPECT_EQ(bookings(), "06/01/2027 CHAIR 3/7 sub 0/0\n"
                          "06/01/2027 CHAIR [0000042|WS1] 3 sub 0/0\n"
                          "06/02/2027 CHAIR 3/7 sub 0/0\n"
                          "06/02/2027 CHAIR [0000042|WS1] 3 sub 0/0\n"
                          "06/03/2027 CHAIR 3/7 sub 0/0\n"
                          "06/03/2027 CHAIR [0000042|WS1] 3 sub 0/0\n");

    // The lines were read as they were shown and changed, never the whole table again.
    EXPECT_LT(window->model()->recordsRead(), 200);
}

TEST_F(KytItmFmWindowTest, WindowShowsItsCaptionAndModeControls) {
    EXPECT_EQ(window->subWindow()->windowTitle().toStdString(), kytItmFmCaption());
    EXPECT_FALSE(window->subWindow()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->control("WaiverOvrd")->isVisible());
    EXPECT_FALSE(window->control("Cash")->isVisible());
    EXPECT_EQ(qobject_cast<QPushButton*>(window->control("FinalIvcCmd"))->text().toStdString(),
              "Final Invoice");
    EXPECT_FALSE(window->control("saveCmd")->isVisible());
}

// The window's keys act only while the focus is in it: a refresh made while the customer
// search has the focus arms nothing there.
TEST_F(KytItmFmWindowTest, WindowKeysDoNothingWhileAnotherWindowHasTheFocus) {
    std::string ran;
    procedures.add("_s0j08mans", [&] { ran += "Get a Specific Order;"; });
    QDialog search;
    auto* name = new QLineEdit(&search);
    name->setObjectName("SearchName");
    keyboard::showActive(search);
    name->setFocus();
    keyboard::settle();
    window->refresh();
    for (int key : {Qt::Key_A, Qt::Key_W, Qt::Key_S})
        keyboard::press(key, Qt::ControlModifier);
    keyboard::press(Qt::Key_F12);
    EXPECT_EQ(ran, "");
    EXPECT_EQ(keyboard::focusedName(), "SearchName");

    search.hide();
    keyboard::showActive(area);
    window->activate();
    keyboard::settle();
    keyboard::press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ran, "Get a Specific Order;");
}

// Brought forward by F4 with the focus on the window itself, what the user types goes into the
// current line's Item cell, not nowhere.
TEST_F(KytItmFmWindowTest, BroughtForwardItTakesTypingInTheGrid) {
    window->setFocus();
    keyboard::settle();
    window->activate();
    keyboard::settle();
    EXPECT_EQ(keyboard::focusedName(), "cellEditor");
    EXPECT_EQ(window->controller().grid().cell(), GridCell::Item);
}

} // namespace
} // namespace zentu::items::test
namespace zentu::items::test {
namespace {

TEST_F(KytItmFmWindowTest, ANumberCellRefusesWhatIsNotANumber) {
    keyboard::type("plate");
    keyboard::enter();
    keyboard::type("3");
    keyboard::enter();
    enterTo(2, GridCell::Item);
    // Shift+Tab from the Item cell goes back to the Price cell of the line above.
    keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(window->controller().grid().line(), 1);
    ASSERT_EQ(window->controller().grid().cell(), GridCell::Price);
    const QString price = window->cellEditor()->text();
    keyboard::type("chair");
    EXPECT_EQ(window->cellEditor()->text(), price);
    keyboard::press(Qt::Key_Home);
    keyboard::press(Qt::Key_End, Qt::ShiftModifier); // the whole price, to type over
    keyboard::type("12.5");
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(orders::test::money(lineNumber(1, Line::price1)), "12.50");
}

TEST_F(KytItmFmWindowTest, DeleteItemIsReachedByKeysAndTheTotalsLoseTheLine) {
    keyboard::type("plate");
    keyboard::enter();
    keyboard::type("3");
    keyboard::enter();
    ASSERT_EQ(window->controller().grid().line(), 1);
    keyboard::press(Qt::Key_F12);
    ASSERT_EQ(keyboard::focusedName(), "Payment");
    auto* itemTotal = qobject_cast<QLineEdit*>(window->control("ItemTot"));
    EXPECT_NE(itemTotal->text().toStdString(), "0.00");

    std::string passed;
    for (int i = 0; i < 3; ++i) {
        keyboard::press(Qt::Key_Tab);
        passed += keyboard::focusedName() + " ";
    }
    EXPECT_EQ(passed, "AdvanceIvcCmd ClearOrdCmd DelItmCmd ");
    dialogs.answer(platform::Answer::Yes);
    keyboard::press(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(lineText(1, Line::partnumbr), "");
    EXPECT_EQ(itemTotal->text().toStdString(), "0.00");
}

} // namespace
} // namespace zentu::items::test

namespace zentu::items::test {
namespace {

// An order loaded under the cursor: the cell not typed into shows the loaded line.
TEST_F(KytItmFmWindowTest, ACellNotTypedIntoShowsTheOrderLoadedUnderIt) {
    ASSERT_EQ(window->controller().grid().line(), 1);
    setLine(1, {{Line::partnumbr, engine::Value("PLATE")}, {Line::orderqnty, engine::Value(4.0)}});
    line(1);
    toolkit.windows.refresh(kKytItmFm);
    EXPECT_EQ(window->cellEditor()->text().toStdString(), "PLATE");

    // Text being typed stays until the cell is left.
    window->cellEditor()->selectAll();
    keyboard::type("CHA");
    toolkit.windows.refresh(kKytItmFm);
    EXPECT_EQ(window->cellEditor()->text().toStdString(), "CHA");
}

// A new order gives the grid the focus: what was typed over the old one goes with it.
TEST_F(KytItmFmWindowTest, GivingTheGridTheFocusDropsTextTypedOverTheOldOrder) {
    keyboard::type("CHA");
    window->control("ClearOrdCmd")->setFocus();
    toolkit.windows.focusControl(kKytItmFm, "LnItmGrid");
    EXPECT_EQ(keyboard::focusedName(), "cellEditor");
    EXPECT_EQ(window->cellEditor()->text().toStdString(), "");
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(lineText(1, Line::partnumbr), "");
}

// F12 takes the user to the Payment box from wherever the focus is in the window; leaving the
// box with no payment puts the focus on Advance Invoice, from where F12 goes back.
TEST_F(KytItmFmWindowTest, F12ReachesThePaymentBoxFromAButton) {
    for (const char* from : {"ClearOrdCmd", "AdvanceIvcCmd", "ConcealCmd", "ItemTot"}) {
        SCOPED_TRACE(from);
        window->control(from)->setFocus();
        keyboard::settle();
        ASSERT_EQ(keyboard::focusedName(), from);
        keyboard::press(Qt::Key_F12);
        EXPECT_EQ(keyboard::focusedName(), "Payment");
        keyboard::press(Qt::Key_Tab);
        EXPECT_EQ(keyboard::focusedName(), "AdvanceIvcCmd");
    }
}

} // namespace
} // namespace zentu::items::test

namespace zentu::items::test {
namespace {

// In the window area of an 800x600 main window the items window fits whole: its grid, with
// every column, shows without scrolling the window.
TEST_F(KytItmFmWindowTest, FitsTheAreaOfTheSmallestMainWindowWithItsGridWhole) {
    area.resize(800, 582);
    window->show();
    keyboard::settle();
    QMdiSubWindow* frame = window->subWindow();
    EXPECT_TRUE(area.viewport()->rect().contains(frame->geometry()))
        << frame->width() << "x" << frame->height();
    auto* grid = window->findChild<QTableView*>("LnItmGrid");
    ASSERT_NE(grid, nullptr);
    const QRect inFrame(grid->mapTo(frame, QPoint(0, 0)), grid->size());
    EXPECT_TRUE(frame->rect().contains(inFrame))
        << "grid " << inFrame.width() << "x" << inFrame.height() << " at " << inFrame.x() << ","
        << inFrame.y() << " in a frame of " << frame->width() << "x" << frame->height()
        << "; the window wants " << window->minimumSizeHint().width() << "x"
        << window->minimumSizeHint().height();
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        columns += grid->columnWidth(c);
    EXPECT_LE(columns, grid->viewport()->width()) << "the columns run past the grid";
}

// Whether all of `control` shows in the frame of the window, inside what its scroll area shows.
bool showsInFrame(const KytItmFmWindow& window, QWidget* control) {
    auto* scroll = qobject_cast<QScrollArea*>(window.subWindow()->widget());
    const QRect at(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
    return control->isVisible() && scroll->viewport()->rect().contains(at);
}

// In the window area of an 800 by 600 main window the cell the cursor stands in shows whole,
// wherever it goes along a line, and so do the totals and the buttons that finish the order.
TEST_F(KytItmFmWindowTest, ALineAndItsTotalsShowWholeInTheAreaOfAnEightHundredBySixHundredMain) {
    area.resize(800, 578);
    window->show();
    keyboard::settle();
    std::string cut;
    for (const char* name : {"OrdTot", "Payment", "Balance", "Change", "FinalIvcCmd",
                             "AdvanceIvcCmd", "ClearOrdCmd", "DelItmCmd"}) {
        if (!showsInFrame(*window, window->control(name)))
            cut += std::string(name) + " ";
    }
    keyboard::type("plate");
    keyboard::enter();
    keyboard::type("3");
    for (int i = 0; i < 8 && window->controller().grid().line() == 1; ++i) {
        if (!showsInFrame(*window, window->cellEditor()))
            cut += "cell " + std::to_string(static_cast<int>(window->controller().grid().cell())) +
                   " ";
        keyboard::enter();
    }
    EXPECT_EQ(window->controller().grid().line(), 2);
    EXPECT_EQ(cut, "");
}

// A quantity typed into the Order cell counts when a key takes the cursor from the grid to
// the Payment box: the line is booked with it and the totals include it.
TEST_F(KytItmFmWindowTest, AQuantityTypedCountsWhenAKeyGoesToThePayment) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int line;
        const char* qty;
        const char* keyed;
    };
    for (const Case& c : {Case{"Ctrl+P", Qt::Key_P, Qt::ControlModifier, 1, "4", "1 PLATE 4 4\n"},
                          Case{"F12", Qt::Key_F12, Qt::NoModifier, 2, "5",
                               "1 PLATE 4 4\n2 PLATE 5 5\n"}}) {
        SCOPED_TRACE(c.name);
        toolkit.windows.focusControl(kKytItmFm, "LnItmGrid");
        for (int i = 0; i < 4 && window->controller().grid().line() < c.line; ++i)
            keyboard::press(Qt::Key_Down);
        ASSERT_EQ(keyboard::focusedName(), "cellEditor");
        ASSERT_EQ(window->controller().grid().line(), c.line);
        ASSERT_EQ(window->controller().grid().cell(), GridCell::Item);
        keyboard::type("plate");
        keyboard::enter();
        ASSERT_EQ(window->controller().grid().cell(), GridCell::Order);
        window->cellEditor()->selectAll();
        keyboard::type(c.qty);
        keyboard::press(c.key, c.modifiers);
        EXPECT_EQ(keyboard::focusedName(), "Payment");
        EXPECT_EQ(linesKeyed(), c.keyed);
        EXPECT_EQ(orders::test::money(
                      orders::lines::workingHeader(*g).number(data::Order::itemtotal)),
                  orders::test::money(lineNumber(1, Line::priceext) + lineNumber(2, Line::priceext)));
        EXPECT_NE(lineNumber(c.line, Line::priceext), 0);
        keyboard::press(Qt::Key_Tab); // on from the payment, with none
    }
}

} // namespace
} // namespace zentu::items::test

namespace zentu::items::test {
namespace {

// "Hide Kit Components" ticked with the keyboard takes the components' rows out of the grid,
// and the cursor passes over them; unticked, they come back.
TEST_F(KytItmFmWindowTest, HidingKitComponentsTakesTheirRowsOutOfTheGrid) {
    for (const int n : {2, 3})
        setLineFields(n, {{Line::component, true}});
    line(1);
    const auto firstRows = [this] {
        std::string rows;
        for (int r = 0; r < 4; ++r)
            rows += std::to_string(window->model()->recnoAt(r)) + " ";
        return rows;
    };
    ASSERT_EQ(firstRows(), "1 2 3 4 ");
    window->control("ConcealCmd")->setFocus();
    keyboard::press(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(firstRows(), "1 4 5 6 ");

    toolkit.windows.focusControl(kKytItmFm, "LnItmGrid");
    ASSERT_EQ(window->controller().grid().line(), 1);
    keyboard::press(Qt::Key_Down);
    EXPECT_EQ(window->controller().grid().line(), 4);
    EXPECT_EQ(window->grid()->currentIndex().row(), 1);

    window->control("ConcealCmd")->setFocus();
    keyboard::press(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(firstRows(), "1 2 3 4 ");
}

} // namespace
} // namespace zentu::items::test
