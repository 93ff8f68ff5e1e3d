/*
 * Drives the order windows through their real widgets and checks both what they show and what they
 * leave behind in the work areas, the globals and the shared log. Most tests save orders, position
 * the order work area or open a working table, and then build a window directly or let a service
 * build it. Windows built directly are shown without a modal loop, so clicks and key events run to
 * their end before the next check. The last test opens a modal view by name and must reach it from
 * a timer. Position matters throughout: the view starts on the current order and its NEXT button
 * moves that same work area.
 */
#include "views/widgets/view_windows.h"

#include "ui/toolkit.h"
#include "ui/window_registry.h"
#include "views/ord_vu_frm.h"
#include "views/order_finding.h"
#include "views/order_pick_lists.h"
#include "views/view_actions.h"

#include "data/control.h"
#include "shell/procedure_registry.h"

#include "../../support/keyboard.h"
#include "../views_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace zentu::views::test {
namespace {

namespace Ln = data::OrdItem;
using orders::test::june;

// Holds the toolkit that the tests pass to their windows; the saved orders, services and log come
// from ViewsFixture.
class ViewWindows : public ViewsFixture {
protected:
    static void pressEnter(QWidget* box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key at once, so whatever Enter triggers has finished when this
        // returns and the caller can check the result straight away.
        QApplication::sendEvent(box, &press);
    }

    ui::Toolkit toolkit;
};

// "Get A Specific Order Number" on a posted order: the view opens with the menu bar off, NEXT
// shows the next order and its lines, and closing gives the menu bar back.
TEST_F(ViewWindows, PostedOrderFromTheNumberDialogOpensTheViewAndSteps) {
    saveOrder("0000101", {{std::string(Ord::status), "POSTED"}, {std::string(Ord::transfer), true}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}}});
    // The second order differs in status and line count, and its LINEN line has a subcount of 1,
    // so stepping to it changes the number, the rows and a row colour.
    saveOrder("0000102", {{std::string(Ord::status), "IN"}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "TENT"}},
               {{std::string(Ln::linenumbr), 2},
                {std::string(Ln::partnumbr), "LINEN"},
                {std::string(Ln::subcount), 1.0}}});
    // The recording showView is emptied before the services are handed over; the menu bar recorder
    // stays and supplies the "menu off" and "menu on" lines.
    services.showView = {};
    services = viewWindowServices(toolkit, nullptr, services);
    // Replaces the number dialog's service so that the test itself types and presses Enter. The
    // short entry 101 has to find order 0000101.
    services.showOrderNumber = [this](OrderNumberDialog& dialog) {
        OrderNumberWindow window(dialog, toolkit);
        window.show();
        EXPECT_EQ("Get a Specific Order", window.windowTitle().toStdString());
        window.box()->setText("101");
        pressEnter(window.box());
        EXPECT_EQ(QDialog::Accepted, window.result());
    };
    // Set after viewWindowServices, so this function is the one GetOrderNumber ends up calling.
    // Its log line has to fall between the two menu bar lines.
    services.showView = [this](shell::Globals& g) {
        log.push_back("view opens");
        OrderViewServices none;
        OrdVuFrmWindow window(g, none, toolkit);
        window.show();
        EXPECT_EQ("Order View Form", window.windowTitle().toStdString());
        EXPECT_EQ(5, window.pages()->count());
        EXPECT_EQ("0000101", window.box(std::string(Ord::ordernumbr))->text().toStdString());
        EXPECT_EQ(1, window.lineGrid()->model()->rowCount());
        EXPECT_TRUE(window.button("NEXT")->isVisibleTo(&window));
        EXPECT_FALSE(window.button("Make Active")->isVisibleTo(&window));
        window.button("NEXT")->click();
        EXPECT_EQ("0000102", window.box(std::string(Ord::ordernumbr))->text().toStdString());
        EXPECT_EQ(2, window.lineGrid()->model()->rowCount());
        // Row index 1 is the LINEN line, whose subcount of 1 gives the pale yellow.
        EXPECT_EQ(QColor(255, 255, 128), window.lineGrid()
                                             ->model()
                                             ->index(1, 0)
                                             .data(Qt::BackgroundRole)
                                             .value<QBrush>()
                                             .color());
        window.reject();
    };
    GetOrderNumber(*g, services);
    EXPECT_EQ("menu off\nview opens\nmenu on\n", logText());
    // NEXT moved the shared work area, and closing the view does not move it back to 0000101.
    EXPECT_EQ("0000102", number(table("order")));
    EXPECT_EQ("", dialogs.transcript());
}

// A large order's view reads its lines as the grid shows them, and shows, scrolled to its end,
// every line the view lists in the same order and colours; NEXT shows the next order's lines
// from its first.
TEST_F(ViewWindows, LineGridShowsTheListedLinesInOrderAsItReadsOn) {
    std::vector<engine::RecordValues> lines;
    for (int n = 1; n <= 90; ++n) {
        lines.push_back({{std::string(Ln::linenumbr), n},
                         {std::string(Ln::partnumbr), "ITEM" + std::to_string(n)},
                         {std::string(Ln::subcount), n % 7 == 0 ? 1.0 : 0.0},
                         {std::string(Ln::subvendnum), n % 14 == 0 ? "12" : ""}});
    }
    saveOrder("0000101", {{std::string(Ord::status), "POSTED"}}, lines);
    saveOrder("0000102", {{std::string(Ord::status), "IN"}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "TENT"}}});
    {
        // Deleted lines are not the order's.
        engine::OpenTable items(company, Ln::kTable);
        for (std::int64_t recno : {3, 40, 41}) {
            items.go(recno);
            items.deleteRecord();
        }
    }
    // What the grid showed when it was filled whole: each listed line, top to bottom.
    auto listed = [](shell::Globals& g, OrdVuFrmController& form) {
        auto& view = g.workAreas().required(data::VuItems::kTable, "test");
        std::vector<std::string> rows;
        for (std::int64_t recno : form.lines()) {
            view.go(recno);
            const Rgb colour = OrdVuFrmController::lineColour(view.number(Ln::subcount),
                                                              view.text(Ln::subvendnum));
            rows.push_back(std::to_string(view.integer(Ln::linenumbr)) + " " +
                           std::string(engine::trim(view.text(Ln::partnumbr))) + " " +
                           QColor(colour.red, colour.green, colour.blue).name().toStdString());
        }
        return rows;
    };
    auto shown = [](QTableView& grid) {
        QAbstractItemModel& model = *grid.model();
        // The model adds rows in portions, as scrolling would make it do; fetching until nothing
        // is left gives the same rows as a grid scrolled to its end.
        while (model.canFetchMore({})) {
            model.fetchMore({});
        }
        std::vector<std::string> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            rows.push_back(model.index(row, 0).data().toString().toStdString() + " " +
                           model.index(row, 1).data().toString().toStdString() + " " +
                           model.index(row, 0)
                               .data(Qt::BackgroundRole)
                               .value<QBrush>()
                               .color()
                               .name()
                               .toStdString());
        }
        return rows;
    };
    services.showView = [&](shell::Globals& g) {
        OrderViewServices none;
        OrdVuFrmWindow window(g, none, toolkit);
        window.show();
        // Must come before shown(), which reads everything: fewer than 87 rows here proves that
        // the grid did not load the whole order on opening.
        EXPECT_LT(window.lineGrid()->model()->rowCount(), 87);
        const std::vector<std::string> first = listed(g, window.controller());
        ASSERT_EQ(87u, first.size());
        EXPECT_EQ("1 ITEM1 #ffffff", first.front());
        EXPECT_EQ("7 ITEM7 #ffff80", first[5]);
        EXPECT_EQ("14 ITEM14 #80ff80", first[12]);
        EXPECT_EQ(first, shown(*window.lineGrid()));
        window.button("NEXT")->click();
        // Both sides are worked out again after NEXT, so rows left over from the 87 of the first
        // order would show up as a difference.
        EXPECT_EQ(listed(g, window.controller()), shown(*window.lineGrid()));
        EXPECT_EQ(1, window.lineGrid()->model()->rowCount());
        window.reject();
    };
    auto& order = table("order");
    order.setOrder("ordernumbr");
    // The view shows whichever order is current, so the seek has to succeed before openView is
    // called.
    ASSERT_TRUE(order.seek(engine::Value("0000101")));
    openView(*g, services, "ordernumbr");
    EXPECT_EQ("0000102", number(order));
}

// The customer's order list reads its rows as the grid shows them and shows, read to its end,
// the customer's orders as the list gives them: latest out date first, ties in record order,
// deleted ones passed over, the neighbouring customers' orders left out; Ctrl+End and Ctrl+Home
// reach the customer's last and first; the row chosen is the order selected.
TEST_F(ViewWindows, CustomerOrderGridShowsTheCustomersOrdersInOrderAsItReadsOn) {
    // The neighbours sort directly before and after 000123, so a list that runs one customer too
    // far at either end would pick up their orders.
    for (const char* neighbour : {"000122", "000124"}) {
        for (int n = 0; n < 3; ++n) {
            addOrder(std::string(neighbour).substr(3) + std::to_string(n), neighbour, "PLACED",
                     june(n + 1));
        }
    }
    for (int n = 0; n < 80; ++n) {
        // Room for seven digits and the terminating zero; the numbers run from 0001000 to 0001079.
        char number[8];
        std::snprintf(number, sizeof number, "%07d", 1000 + n);
        const std::int64_t recno =
            addOrder(number, "000123", "POSTED", n % 9 == 0 ? engine::Date() : june(1 + n % 20));
        // Hits n = 3, 14, 25, 36, 47, 58 and 69: seven deleted orders, so 73 of the 80 remain.
        if (n % 11 == 3) {
            deleteOrder(recno);
        }
    }
    activate("000123");
    // Reads through a cursor of its own, so turning record numbers into order numbers does not
    // disturb the order work area that the list is using.
    auto numbers = [this](const std::vector<std::int64_t>& recnos) {
        engine::OpenTable orders(company, Ord::kTable);
        std::vector<std::string> listed;
        for (std::int64_t recno : recnos) {
            orders.go(recno);
            listed.push_back(number(orders));
        }
        return listed;
    };
    {
        GetCusOrController list(*g, services);
        const std::vector<std::string> expected = numbers(list.rows());
        ASSERT_EQ(73u, expected.size());
        CustomerOrdersWindow window(list, toolkit);
        window.show();
        QTableView& grid = *window.grid();
        QAbstractItemModel& model = *grid.model();
        // The grid has to start with only part of the 73 rows; the loop below then reads the rest.
        EXPECT_LT(model.rowCount(), 73);
        while (model.canFetchMore({})) {
            model.fetchMore({});
        }
        std::vector<std::string> shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            shown.push_back(model.index(row, 0).data().toString().toStdString());
        }
        EXPECT_EQ(expected, shown);

        // Sends Ctrl with the key to the grid itself and returns the text of the cell that is
        // current afterwards.
        auto press = [&grid](Qt::Key key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
            QApplication::sendEvent(&grid, &event);
            return grid.currentIndex().data().toString().toStdString();
        };
        EXPECT_EQ(expected.back(), press(Qt::Key_End));
        EXPECT_EQ(expected.front(), press(Qt::Key_Home));
        // Choosing row 40 has two effects to check: the controller reports that row's record as
        // its current order, and the order work area stands on it.
        grid.setCurrentIndex(model.index(40, 0));
        EXPECT_EQ(list.rows()[40], list.currentOrder());
        EXPECT_EQ(expected[40], number(table("order")));
    }
    // Once the list is gone, the work area must show deleted records again, or later code using it
    // would miss them.
    EXPECT_TRUE(table("order").showsDeleted());
}

// Esc closes the order number dialog, the order list and the view, wherever they open the focus.
TEST_F(ViewWindows, EscClosesTheNumberDialogTheOrderListAndTheView) {
    saveOrder("0000101", {{std::string(Ord::status), "POSTED"}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}}});
    // Needs a focused widget first, because Esc is sent to the focus and not to the dialog. A
    // failed ASSERT returns from this lambda alone, and SCOPED_TRACE tells which window it was.
    auto escCloses = [](QDialog& window) {
        keyboard::showActive(window);
        ASSERT_NE(keyboard::focused(), nullptr);
        keyboard::press(Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
    };
    {
        SCOPED_TRACE("Get a Specific Order");
        GetOrderController number(*g, services);
        OrderNumberWindow window(number, toolkit);
        escCloses(window);
    }
    {
        SCOPED_TRACE("Entries to Choose From");
        table("order").setOrder("dtoutl1");
        // Starts from a value other than 0, so the 0 expected after Esc cannot simply be what was
        // there before.
        g->selectedrn = 9;
        OrdPkLstController list(*g);
        OrdPkLstWindow window(list, toolkit);
        escCloses(window);
        EXPECT_EQ(g->selectedrn, 0);
    }
    {
        SCOPED_TRACE("Order View Form");
        services.showView = {};
        services = viewWindowServices(toolkit, nullptr, services);
        services.showOrderNumber = [this](OrderNumberDialog& dialog) {
            OrderNumberWindow window(dialog, toolkit);
            window.show();
            window.box()->setText("101");
            pressEnter(window.box());
        };
        // The checks for the view sit inside a callback; without this flag the test would pass
        // even if the view were never opened.
        bool viewed = false;
        services.showView = [&](shell::Globals& g) {
            OrderViewServices none;
            OrdVuFrmWindow window(g, none, toolkit);
            escCloses(window);
            viewed = true;
        };
        GetOrderNumber(*g, services);
        EXPECT_TRUE(viewed);
    }
}

// The item detail, taller than the 800x600 main window, stands inside it and scrolls to the box
// in focus.
TEST_F(ViewWindows, ItemDetailFitsTheMainWindowAndScrollsToTheFocusedBox) {
    // The detail window reads the line that is current in vuitems. No view has filled that table
    // here, so the test creates it and appends one line.
    temp->createTable(data::VuItems::definition());
    g->workAreas().use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
    table("vuitems").append({{std::string(Ln::linenumbr), 1}});
    QWidget main;
    main.resize(800, 600);
    // The main window is shown first, so its position and frame are settled before the detail
    // window is placed over it.
    keyboard::showActive(main);
    ItemDetailWindow detail(*g, std::string(data::VuItems::kTable), false, toolkit, &main);
    keyboard::showActive(detail);
    ASSERT_NE(detail.findChild<QScrollArea*>(), nullptr) << "taller than the main window";
    // Frame geometry takes in the title bar and borders, and for top-level windows it is in screen
    // coordinates, so the two rectangles can be compared directly.
    EXPECT_TRUE(main.frameGeometry().contains(detail.frameGeometry()));
    // The box is looked up by object name, which is the name of its field.
    QLineEdit* last = detail.findChild<QLineEdit*>(QString::fromUtf8(Ln::cleanuphrs.data()));
    ASSERT_NE(last, nullptr);
    last->setFocus();
    // Lets the pending events run, so the scrolling caused by the focus change is done before the
    // box is measured.
    keyboard::settle();
    // mapTo turns the box's corner into the detail window's coordinates; contains then demands the
    // whole box, not just a part of it.
    EXPECT_TRUE(detail.rect().contains(QRect(last->mapTo(&detail, QPoint(0, 0)), last->size())));
}

// Over the 800x600 main window the Order View Form shows its line grid whole, without
// scrolling the form.
TEST_F(ViewWindows, OrderViewShowsItsLineGridWholeOverTheSmallestMainWindow) {
    saveOrder("0000101", {{std::string(Ord::status), "PLACED"}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}}});
    temp->createTable(data::VuItems::definition());
    g->workAreas().use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
    // The window is built directly, without openView, so the test has to put the order work area
    // on a record itself.
    table("order").goTop();
    QWidget main;
    main.resize(800, 600);
    keyboard::showActive(main);
    OrderViewServices none;
    OrdVuFrmWindow view(*g, none, toolkit, &main);
    keyboard::showActive(view);
    EXPECT_TRUE(main.frameGeometry().contains(view.frameGeometry()))
        << view.frameGeometry().width() << "x" << view.frameGeometry().height();
    QTableView* grid = view.lineGrid();
    // The grid's own position is relative to its parent widget, so it is mapped to the form before
    // being compared with the form's rectangle.
    const QRect inView(grid->mapTo(&view, QPoint(0, 0)), grid->size());
    // A hidden grid still has a size and a position, so the rectangle check below would prove
    // little without this one.
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(view.rect().contains(inView))
        << "grid " << inView.width() << "x" << inView.height() << " at " << inView.x() << ","
        << inView.y() << " in " << view.width() << "x" << view.height() << "; the form wants "
        << view.layout()->totalSizeHint().width() << "x" << view.layout()->totalSizeHint().height();
}

// The action buttons run their actions: a declined Print keeps the view, Unpost Order shows
// Reset Status once ZeroOrd left the money at 0, and Reset Status closes the view and loads.
TEST_F(ViewWindows, ActionButtonsRunTheirActionsAndCloseTheViewWhenTheyClose) {
    // This test skips openView too, so it opens the working tables and sets the orditem order
    // itself.
    temp->createTable(data::VuItems::definition());
    g->workAreas().use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
    temp->createTable(data::MiscData::definition());
    g->workAreas().use(temp, data::MiscData::kTable, engine::UseMode::Exclusive).appendBlank();
    table("orditem").setOrder("ordln");
    // Starts with 40 in ordtot, so there is money left for ZeroOrd to clear.
    addOrder("0000101", "000123", "POSTED", {}, {{std::string(Ord::ordtot), 40.0}});
    shell::ProcedureRegistry procedures;
    // Takes ordtot from 40 to 0 and saves it. The log line shows that the Unpost Order button
    // reached the procedure through the registry.
    procedures.add("ZeroOrd", [this] {
        auto& order = table("order");
        order.replace(Ord::ordtot, engine::Value(0));
        order.update();
        log.push_back("ZeroOrd");
    });
    ViewActionServices actions;
    // The actions hold just a pointer, so the registry has to live as long as buttons can be
    // clicked; it is declared before the window and is therefore destroyed after it.
    actions.procedures = &procedures;
    actions.working.loadOrder = [this](shell::Globals& g) {
        log.push_back("load " + g.gvTestOrdNum);
        return true;
    };
    actions.printIt = [this](shell::Globals&) { log.push_back("PrintIt"); };
    OrderViewServices hooks;
    // Fills the hooks that the window is built with, so it has to come before the constructor.
    addViewActions(hooks, actions);
    auto& order = table("order");
    order.setOrder("ordernumbr");
    ASSERT_TRUE(order.seek(engine::Value("0000101")));
    g->cancelmode = true;
    OrdVuFrmWindow window(*g, hooks, toolkit);
    window.show();
    EXPECT_FALSE(window.button("eMail")->isVisibleTo(&window));
    EXPECT_FALSE(window.button("PRIOR")->isVisibleTo(&window));
    EXPECT_TRUE(window.button("Unpost Order")->isVisibleTo(&window));
    // Reset Status is hidden while ordtot is still 40 and is looked for again after ZeroOrd has
    // run.
    EXPECT_FALSE(window.button("Reset Status")->isVisibleTo(&window));

    // The answer is queued before the click, because the question is asked and answered while
    // click() is running.
    dialogs.answer(platform::Answer::No);
    window.button("Print")->click();
    EXPECT_TRUE(window.isVisible());

    window.button("Unpost Order")->click();
    EXPECT_TRUE(window.isVisible());
    // The open window has to refresh its buttons after the procedure; nothing reopens it between
    // the click and this check.
    EXPECT_TRUE(window.button("Reset Status")->isVisibleTo(&window));

    window.button("Reset Status")->click();
    EXPECT_FALSE(window.isVisible());
    // Closing through an action counts as a rejection, the same result that Esc gives.
    EXPECT_EQ(QDialog::Rejected, window.result());
    // The exact text also shows that the declined Print never called printIt, since there is no
    // PrintIt line.
    EXPECT_EQ("ZeroOrd\nload 0000101\n", logText());
    EXPECT_EQ("PLACED", std::string(engine::trim(order.text(Ord::status))));
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// The held orders navigator: its buttons load through the controller and its options write
// heldop, checked as heldop holds it when it opens.
TEST_F(ViewWindows, HeldOrdersButtonsLoadAndTheOptionsChooseTheRmaRule) {
    temp->createTable(data::MiscData::definition());
    g->workAreas().use(temp, data::MiscData::kTable, engine::UseMode::Exclusive).appendBlank();
    addOrder("0000101", "000123", "PLACED");
    // The later order has a ponumbr starting with RMA, so Last goes to 0000102 with RMAs included
    // and back to 0000101 with them excluded.
    addOrder("0000102", "000123", "PLACED", {}, {{std::string(Ord::ponumbr), "RMA 1"}});
    QMdiArea area;
    GotoHeldWindow::open(*g, services.working, toolkit, area);
    ASSERT_EQ(1, area.subWindowList().size());
    // A second open with the same area must not add another window, so the count stays at 1.
    GotoHeldWindow::open(*g, services.working, toolkit, area);
    EXPECT_EQ(1, area.subWindowList().size()) << "the bar brings the open one forward";
    auto& window = *area.findChild<GotoHeldWindow*>();
    EXPECT_EQ("Held Orders", window.windowTitle().toStdString());
    auto* include = window.findChild<QRadioButton*>("Include RMAs");
    ASSERT_NE(nullptr, include);
    // The blank miscdata record opens the window with Include RMAs checked.
    EXPECT_TRUE(include->isChecked());
    window.button("Last")->click();
    // The next Last already follows the new option, so the click must take effect at once, without
    // reopening the window.
    window.findChild<QRadioButton*>("Exclude RMAs")->click();
    window.button("Last")->click();
    // Each line gives the number to be loaded and then the order the work area stands on; they
    // agree, so the controller moves there before it loads.
    EXPECT_EQ("load 0000102 at 0000102\nload 0000101 at 0000101\n", logText());
    EXPECT_EQ("E", std::string(engine::trim(table("miscdata").text(data::MiscData::heldop))));
}

// Opened by name, as the master schedule opens it, the Order View Form shows the order its
// caller positioned, with that order's lines, and gives the menu bar back when it closes.
TEST_F(ViewWindows, OrderViewOpensByNameOnThePositionedOrder) {
    saveOrder("0000101", {{std::string(Ord::status), "POSTED"}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}}});
    saveOrder("0000102", {{std::string(Ord::status), "POSTED"}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "TENT"}},
               {{std::string(Ln::linenumbr), 2}, {std::string(Ln::partnumbr), "LINEN"}}});
    services.showView = {};
    services = viewWindowServices(toolkit, nullptr, services);
    registerViewWindows(toolkit.windows, *g, services);
    engine::OpenTable& order = table("order");
    // Steps record by record instead of seeking, so the order set on the work area stays as it
    // was, and the view has to respect the position it is given.
    order.goTop();
    while (!order.eof() && number(order) != "0000102") {
        order.skip(1);
    }
    ASSERT_FALSE(order.eof());
    std::string shown;
    // Starts at -1, a count no grid can have, so a view that never appeared cannot pass for an
    // empty one.
    int lines = -1;
    int polls = 0;
    QTimer poll;
    // Runs inside the modal view's event loop. It copies what the view shows before reject(),
    // since the window may be gone once open() returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* view = qobject_cast<OrdVuFrmWindow*>(QApplication::activeModalWidget());
        if (view) {
            shown = view->windowTitle().toStdString() + " " +
                    view->box(std::string(Ord::ordernumbr))->text().toStdString();
            lines = view->lineGrid()->model()->rowCount();
            view->reject();
        }
        // Stops after the first view, or after about 500 ticks of 5 ms, some two and a half
        // seconds.
        if (view || ++polls > 500) {
            poll.stop();
        }
    });
    poll.start(5);
    toolkit.windows.open(kOrdVuFrm); // returns once the modal view is closed
    EXPECT_EQ("Order View Form 0000102", shown);
    EXPECT_EQ(2, lines);
    // There is no "view" line, so the window came from the registered services and not from the
    // recording showView that was emptied above.
    EXPECT_EQ("menu off\nmenu on\n", logText());
}

} // namespace
} // namespace zentu::views::test
