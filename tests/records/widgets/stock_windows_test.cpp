// The stock windows offscreen: the tracking window and the three entry windows opened by name,
// their boxes and buttons reaching the controllers.
#include "../stock_fixture.h"

#include "records/widgets/stock_windows.h"
#include "shell/procedure_registry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace zentu::records::test {
namespace {

// Both steps are needed: setText changes what the box holds, and the emitted signal tells the
// listeners that it was edited.
void typeInto(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->textEdited(text);
}

// Only the event is sent; the focus itself stays where it was.
void leaveBox(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Runs `steps` on the modal window that the next statement opens, once it is up.
void onModal(std::function<void(QWidget&)> steps) {
    // A zero timer waits for the next event loop, here the one started by the modal window. Each
    // call serves one window, so it is repeated before every opening.
    QTimer::singleShot(0, [steps] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(nullptr, modal) << "no modal window opened";
        steps(*modal);
    });
}

// An exact match on the caption; null if the window has no such button.
QPushButton* buttonOf(QWidget& window, const QString& caption) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Stands on one item with one matching addition, so that the expected totals can be worked out by
// hand: 5 units at 2.00.
class StockWindowsTest : public StockFixture {
public:
    void SetUp() override {
        StockFixture::SetUp();
        main = std::make_unique<QMainWindow>();
        area = new QMdiArea(main.get());
        main->setCentralWidget(area);
        StockWindowServices services;
        services.findItem = [this] { g().selectedrn = 0; };
        // Stands in for the real check by writing down each call, with the padding of the item
        // trimmed and the quantity cut to a whole number. A loss of 2 is noted as "TENT 2".
        services.overbyloss = [this](shell::Globals&, const std::string& item, double qty) {
            checks += std::string(engine::trimRight(item)) + " " +
                      std::to_string(static_cast<long>(qty)) + "\n";
        };
        registerStockWindows(procedures, g(), toolkit, *area, main.get(), services);
        item("TENT", 5);
        row("TENT", "A", "V", 5, 5, engine::Date::fromYmd(2027, 1, 5), 0, "", 2, "Ace");
        // Makes TENT the current item; the windows are opened by name and show the item that is
        // current.
        go("TENT");
    }
    void TearDown() override {
        // Destroys the windows before the base fixture removes the data they show.
        main.reset();
        StockFixture::TearDown();
    }

    // Searches all descendants of the main window, so it finds the tracking window inside the MDI
    // area, and gives null when none is open.
    InvtTrkWindow* tracking() {
        return main->findChild<InvtTrkWindow*>();
    }

    ui::Toolkit toolkit;
    shell::ProcedureRegistry procedures;
    std::unique_ptr<QMainWindow> main;
    QMdiArea* area = nullptr;
};

TEST_F(StockWindowsTest, TrackingWindowShowsTheItemAndRecordsAReduction) {
    ASSERT_TRUE(procedures.run("InvtTrk"));
    InvtTrkWindow* window = tracking();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Inventory Tracking Form");
    EXPECT_EQ(window->box("item")->text(), "TENT  TENT desc");
    // Five units in the single addition at 2.00 each give the value of 10.00.
    EXPECT_EQ(window->box("starting")->text(), "5");
    EXPECT_EQ(window->box("lastprice")->text(), "2.00");
    EXPECT_EQ(window->box("value")->text(), "10.00");
    ASSERT_NE(window->additions()->model(), nullptr);
    EXPECT_EQ(window->additions()->model()->rowCount(), 1);
    EXPECT_EQ(window->additions()->model()->headerData(2, Qt::Horizontal).toString(), "Price");
    EXPECT_EQ(window->additions()->model()->index(0, 2).data().toString(), "2.00");
    EXPECT_EQ(window->reductions()->model()->rowCount(), 0);

    bool sawReduction = false;
    onModal([&](QWidget& modal) {
        sawReduction = true;
        EXPECT_EQ(modal.windowTitle(), "Inventory Item Reductions");
        auto* order = modal.findChild<QLineEdit*>("ordernum");
        ASSERT_NE(order, nullptr);
        EXPECT_FALSE(order->isVisibleTo(&modal)) << "no order handed over";
        auto* quantity = modal.findChild<QLineEdit*>("quantity");
        typeInto(quantity, "2");
        // The quantity is typed and then left before recording, as a user would do when moving on
        // to the button.
        leaveBox(quantity);
        buttonOf(modal, "Record This Entry and Clear for Next")->click();
        // Recording clears the form but keeps it open, so Done is still needed to end the modal
        // loop and let the test go on.
        EXPECT_EQ(modal.findChild<QLineEdit*>("itemnum")->text(), "");
        buttonOf(modal, "Done")->click();
    });
    window->button("Record New Reduction")->click();
    EXPECT_TRUE(sawReduction);
    // The addition of 5 stays as it was, and the reduction of 2 is added with what remains: 5 - 2
    // = 3.
    EXPECT_EQ(journal(), "TENT AV 5=5 from 0/0/0 'Ace' @2.00000\n"
                         "TENT LC 2=3 from 5/5/0\n");
    EXPECT_EQ(checks, "TENT 2\n");
    // The tracking window stayed open behind the modal one, so these boxes and the grid show that
    // it was refreshed after the reduction.
    EXPECT_EQ(window->box("losses")->text(), "2");
    EXPECT_EQ(window->box("unknown")->text(), "2");
    EXPECT_EQ(window->reductions()->model()->rowCount(), 1);

    window->button("Done")->click();
    // Queued events are run before asking whether the window is gone.
    QApplication::processEvents();
    EXPECT_FALSE(toolkit.windows.isOpen("InvtTrkM"));
}

TEST_F(StockWindowsTest, AdditionAndCountWindowsOpenOnTheCurrentItem) {
    // The two windows share their checks and differ in name, title and the box that has the focus
    // at opening.
    struct Opening {
        const char* name;
        const char* title;
        const char* focus;
    } openings[] = {
        {"InvtAdd", "Inventory Item Additions Form", "findvendor"},
        {"InvtCnt", "Inventory Item Physical Count Entry Form", "quantity"},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.name);
        bool seen = false;
        onModal([&](QWidget& modal) {
            seen = true;
            EXPECT_EQ(modal.windowTitle(), o.title);
            EXPECT_EQ(modal.findChild<QLineEdit*>("itemnum")->text(), "TENT");
            EXPECT_EQ(modal.findChild<QLineEdit*>("date")->text(), "03/10/2027");
            // Asks the window for its own focus child, which is known even when the window is not
            // the active one.
            QWidget* focus = modal.focusWidget();
            EXPECT_EQ(focus ? focus->objectName().toStdString() : "", o.focus);
            buttonOf(modal, "Done")->click();
        });
        toolkit.windows.open(o.name);
        EXPECT_TRUE(seen);
    }
}

TEST_F(StockWindowsTest, CountWindowSetsTheOnHand) {
    onModal([&](QWidget& modal) {
        auto* quantity = modal.findChild<QLineEdit*>("quantity");
        // The count replaces the quantity on hand: 5 before, 9 after, not 14.
        typeInto(quantity, "9");
        leaveBox(quantity);
        buttonOf(modal, "Record This Entry and Clear for Next")->click();
        buttonOf(modal, "Done")->click();
    });
    toolkit.windows.open("InvtCnt");
    EXPECT_EQ(items({d::Invt::on_hand}), "1 'TENT' on_hand=9\n");
    // A count above the quantity on hand is not a loss, so the check recorded by the fixture is
    // not called.
    EXPECT_EQ(checks, "");
}

} // namespace
} // namespace zentu::records::test
