#include "views/widgets/view_windows.h"

#include "ui/toolkit.h"
#include "views/ord_vu_frm.h"
#include "views/order_finding.h"
#include "views/order_pick_lists.h"

#include "../views_fixture.h"
#include "../../support/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>

namespace zentu::views::test {
namespace {

namespace Ln = data::OrdItem;

class ViewWindows : public ViewsFixture {
protected:
    static void pressEnter(QWidget* box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    }

    ui::Toolkit toolkit;
};

// "Get A Specific Order Number" on a posted order: the view opens with the menu bar off, NEXT
// shows the next order and its lines, and closing gives the menu bar back.
TEST_F(ViewWindows, PostedOrderFromTheNumberDialogOpensTheViewAndSteps) {
    saveOrder("0000101", {{std::string(Ord::status), "POSTED"}, {std::string(Ord::transfer), true}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}}});
    saveOrder("0000102", {{std::string(Ord::status), "IN"}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "TENT"}},
               {{std::string(Ln::linenumbr), 2},
                {std::string(Ln::partnumbr), "LINEN"},
                {std::string(Ln::subcount), 1.0}}});
    services.showView = {};
    services = viewWindowServices(*g, toolkit, nullptr, services);
    services.showOrderNumber = [this](OrderNumberDialog& dialog) {
        OrderNumberWindow window(dialog, toolkit);
        window.show();
        EXPECT_EQ("Get a Specific Order", window.windowTitle().toStdString());
        window.box()->setText("101");
        pressEnter(window.box());
        EXPECT_EQ(QDialog::Accepted, window.result());
    };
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
    EXPECT_EQ("0000102", number(table("order")));
    EXPECT_EQ("", dialogs.transcript());
}

// Esc closes the order number dialog, the order list and the view, wherever they open the focus.
TEST_F(ViewWindows, EscClosesTheNumberDialogTheOrderListAndTheView) {
    saveOrder("0000101", {{std::string(Ord::status), "POSTED"}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}}});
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
        g->selectedrn = 9;
        OrdPkLstController list(*g);
        OrdPkLstWindow window(list, toolkit);
        escCloses(window);
        EXPECT_EQ(g->selectedrn, 0);
    }
    {
        SCOPED_TRACE("Order View Form");
        services.showView = {};
        services = viewWindowServices(*g, toolkit, nullptr, services);
        services.showOrderNumber = [this](OrderNumberDialog& dialog) {
            OrderNumberWindow window(dialog, toolkit);
            window.show();
            window.box()->setText("101");
            pressEnter(window.box());
        };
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
    temp->createTable(data::VuItems::definition());
    g->workAreas().use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
    table("vuitems").append({{std::string(Ln::linenumbr), 1}});
    QWidget main;
    main.resize(800, 600);
    keyboard::showActive(main);
    ItemDetailWindow detail(*g, std::string(data::VuItems::kTable), false, toolkit, &main);
    keyboard::showActive(detail);
    ASSERT_NE(detail.findChild<QScrollArea*>(), nullptr) << "taller than the main window";
    EXPECT_TRUE(main.frameGeometry().contains(detail.frameGeometry()));
    QLineEdit* last = detail.findChild<QLineEdit*>(QString::fromUtf8(Ln::cleanuphrs.data()));
    ASSERT_NE(last, nullptr);
    last->setFocus();
    keyboard::settle();
    EXPECT_TRUE(detail.rect().contains(QRect(last->mapTo(&detail, QPoint(0, 0)), last->size())));
}

} // namespace
} // namespace zentu::views::test
