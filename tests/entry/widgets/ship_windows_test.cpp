// The delivery window and its searches on screen: registration, refreshes from the order
// procedures, enabling, F4, and the boxes' wiring to the controller.
#include "entry/widgets/ship_windows.h"

#include "entry/ship_frm.h"
#include "entry/ship_pk.h"
#include "orders/working_order.h"
#include "shell/pick_list.h"
#include "shell/window_layout.h"
#include "ui/main_window.h"

#include "../delivery_fixture.h"
#include "../../support/keyboard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace zentu::entry::test {
namespace {

// A window area whose topmost window is whatever the test writes into `top`, so the window cycle
// can be tried without real windows being stacked. The size is fixed and plays no part in the
// checks.
class TopWindow : public ui::WindowArea {
public:
    std::string topmostName() const override { return top; }
    int width() const override { return 1000; }
    int height() const override { return 700; }
    std::string top;
};

class ShipWindows : public DeliveryFixture {
protected:
    // Runs a box's handling of being entered without moving the real focus; leave() is its
    // counterpart. The two belong in pairs, with the text set between them, because the boxes
    // prepare themselves on entry and store on leaving.
    static void enter(QWidget* box) {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
    }
    static void leave(QWidget* box) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    static void press(QWidget* box, int key, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &down);
    }
    // The cast is not checked, so the name must belong to a line edit; any other control would be
    // used as the wrong type.
    QLineEdit* line(ShipFrmWindow& window, const char* name) {
        return static_cast<QLineEdit*>(window.control(name));
    }

    ui::Toolkit toolkit;
};

// Follows one registered window through the registry: opened by name, redrawn by the order
// procedures, enabled by a customer and left by the window cycle.
TEST_F(ShipWindows, RegisteredOpenerRefreshedByOrdInitEnabledWithACustomerAndF4GoesOn) {
    ui::MainWindow main(toolkit);
    registerShipWindows(*g, toolkit, main);
    ASSERT_TRUE(toolkit.windows.hasOpener("ShipFrm"));
    ASSERT_TRUE(toolkit.windows.open("ShipFrm"));
    // The registry hands back its general window type, and the checks below need the delivery
    // window itself.
    auto* window = dynamic_cast<ShipFrmWindow*>(toolkit.windows.find("ShipFrm"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->subWindow()->windowTitle().toStdString(), "Delivery Information");
    // The frame offers no close and no maximize button but can still be minimized.
    EXPECT_FALSE(window->subWindow()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window->subWindow()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->subWindow()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    // A new order after a common venue: the caption goes back to the customer's venues.
    noCustomer();
    g->gvCommonVenue = "C";
    // Starts the window disabled. OrdInit redraws it but must leave it so while there is no
    // customer; the refresh after focusCustomer is what enables it.
    window->setEnabled(false);
    orders::WorkingOrderServices working;
    // The registry is the only service OrdInit is given, so the new caption can only come from the
    // window being reached by its name.
    working.windows = &toolkit.windows;
    orders::OrdInit(*g, working);
    EXPECT_EQ(window->venueButton()->text().toStdString(), "Customer Venues");
    EXPECT_FALSE(window->isEnabled()); // no customer yet
    focusCustomer(acme);
    toolkit.windows.refresh("ShipFrm");
    EXPECT_TRUE(window->isEnabled());

    // F4 from the delivery window goes on to the order header's out date.
    TopWindow area;
    // The cycle starts from the window the area reports as topmost, so this line decides that it
    // sets out from the delivery window.
    area.top = "ShipFrm";
    toolkit.windows.setArea(&area);
    std::vector<std::string> headerLog;
    // A recorder takes the place of the order header and logs what it is asked to do, so the check
    // can tell that the focus went to the out date and not merely that the header came forward.
    RecordingWindow header("KytOrdFm", headerLog);
    toolkit.windows.add("KytOrdFm", header);
    shell::WindowLayout(*g, toolkit.windows).NextWin();
    EXPECT_NE(std::find(headerLog.begin(), headerLog.end(), "KytOrdFm focus datetoship"),
              headerLog.end());
    // The recorder and the area are locals that go before `main` and before the toolkit, so both
    // are taken out of the registry; otherwise it would keep pointers to destroyed objects.
    toolkit.windows.remove("KytOrdFm", header);
    toolkit.windows.setArea(nullptr);
}

TEST_F(ShipWindows, BoxesFollowTheirRulesAndTheButtonsTheController) {
    QMdiArea area;
    addSmallShipTo();
    focusCustomer(acme);
    // Turns proper-casing on for the names typed below. Tax categories are switched off on the
    // next line, which hides the tax boxes.
    g->gvMkProper = true;
    setControl({{data::CoCtrl::taxcats, false}});
    // Stands for the user's choice in the search: it answers with record 2, which is BARN,
    // location 000002.
    pick = [this] { g->selectedrn = 2; };
    ShipFrmWindow window(*g, toolkit, area, services);
    window.refresh();

    // Shown-only boxes, entry widths, hidden tax boxes.
    EXPECT_FALSE(window.control("acctnum")->isEnabled());
    // A box that is only shown must also refuse the focus, so that neither Tab nor a click stops
    // on it.
    EXPECT_EQ(window.control("acctnum")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window.control("accttype")->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(window.control("locatnum")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(line(window, "company")->maxLength(), 29);
    EXPECT_EQ(line(window, "city")->maxLength(), 18);
    // isHidden tells whether the box itself was hidden. isVisible would also be false for a box in
    // a window that is not on screen.
    EXPECT_TRUE(window.control("taxcat")->isHidden());
    EXPECT_TRUE(window.control("TaxRateLbl")->isHidden());

    // Find puts the location in the boxes.
    window.findButton()->click();
    EXPECT_EQ(line(window, "company")->text().toStdString(), "BARN");
    EXPECT_EQ(line(window, "locatnum")->text().toStdString(), "000002");

    // A typed name is proper-cased when left; with Auto Caps Off as typed.
    auto* company = line(window, "company");
    enter(company);
    company->setText("red barn");
    leave(company);
    EXPECT_EQ(company->text().toStdString(), "Red Barn");
    // The switch overrules gvMkProper for names left from now on: the same "red barn" is stored as
    // typed this time, where it became "Red Barn" before.
    window.autoCapsOff()->setChecked(true);
    enter(company);
    company->setText("red barn");
    leave(company);
    EXPECT_EQ(std::string(engine::trimRight(table("tmpship").text(Ship::company))), "red barn");

    // The fax takes the mask when blank, the second phone keeps its own form.
    auto* fax = line(window, "fax");
    enter(fax);
    // Only the twelve characters of the pattern are compared, because Qt can return the mask with
    // its blank character added behind a semicolon.
    EXPECT_EQ(fax->inputMask().left(12).toStdString(), "999-999-9999");
    leave(fax);
    // Leaving the masked box without typing must store a blank and not the two dashes that the
    // mask puts there.
    EXPECT_EQ(std::string(engine::trim(table("tmpship").text(Ship::fax))), "");
    // A number with parentheses does not fit the 999-999-9999 pattern, and the mask would reshape
    // it. So a box that already holds a value is entered without a mask and keeps its text.
    table("tmpship").replace(Ship::phone2, "(212)555-0100"); // as an order loaded it
    table("tmpship").update();
    window.refresh();
    auto* phone2 = line(window, "phone2");
    enter(phone2);
    EXPECT_EQ(phone2->text().toStdString(), "(212)555-0100");
    EXPECT_TRUE(phone2->inputMask().isEmpty());
    leave(phone2);

    // The venue button shows the next mode.
    window.venueButton()->click();
    // The account box follows the mode along with the caption and shows -00001 after the click.
    EXPECT_EQ(window.venueButton()->text().toStdString(), "Common Venues");
    EXPECT_EQ(line(window, "acctnum")->text().toStdString(), "-00001");
}

TEST_F(ShipWindows, BroughtForwardItTakesTypingAndTabLeadsThroughTheBoxes) {
    QMdiArea area;
    focusCustomer(acme);
    // Given in small letters on purpose: the state box is to show it as TX.
    g->gvHomeState = "tx";
    setControl({{data::CoCtrl::taxcats, false}});
    ShipFrmWindow window(*g, toolkit, area, services);
    keyboard::showActive(area);
    // Activating the window must bring the focus to the company box, where typing can start
    // without a click.
    window.activate(); // as the window cycle brings it forward
    keyboard::settle();
    ASSERT_EQ(keyboard::focusedName(), "company");
    keyboard::type("hall");

    std::string passed;
    // Nine steps from the company box end on the state box. Each name is noted after its Tab, so
    // the string gives the tab order, with city coming directly before state.
    for (int i = 0; i < 9; ++i) {
        keyboard::press(Qt::Key_Tab);
        passed += keyboard::focusedName() + " ";
    }
    EXPECT_EQ(passed, "firstname middlei lastname dear jobtitle addr1 addr2 city state ");
    // The blank state takes the home state on entry, shows it, and keeps it when left.
    EXPECT_EQ(line(window, "state")->text().toStdString(), "TX");
    // The tenth Tab leaves the state box, and only then is the filled-in state put to the test: it
    // has to be in the stored record beside the typed company.
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(keyboard::focusedName(), "zip");
    const auto& ship = table("tmpship");
    EXPECT_EQ(std::string(engine::trim(ship.text(Ship::company))) + "|" +
                  std::string(engine::trim(ship.text(Ship::state))),
              "hall|TX");
}

TEST_F(ShipWindows, TabbingThroughMapCodeAndCrossStreetLeavesTheOrderUnchanged) {
    QMdiArea area;
    focusCustomer(acme);
    setControl({{data::CoCtrl::taxcats, false}});
    ShipFrmWindow window(*g, toolkit, area, services);
    keyboard::showActive(area);
    window.show();
    area.setActiveSubWindow(window.subWindow());
    window.control("room")->setFocus();
    keyboard::settle();
    // Set only after the window has settled with the focus on the room box, so that nothing done
    // while opening counts. From here on, entering and leaving the boxes without typing must not
    // mark the order as changed.
    g->nochanges = true;
    std::string passed;
    // Three Tabs leave the room, map code and cross street boxes in turn and end on the Auto Caps
    // switch.
    for (int i = 0; i < 3; ++i) {
        keyboard::press(Qt::Key_Tab);
        passed += keyboard::focusedName() + " ";
    }
    EXPECT_EQ(passed, "mappage crossst AutoCapsOff ");
    EXPECT_TRUE(g->nochanges);
}

TEST_F(ShipWindows, TaxBoxOpensTheListOnAKeyAndShowsTheChoice) {
    QMdiArea area;
    focusCustomer(acme);
    setControl({{data::CoCtrl::taxcats, true}});
    int opened = 0;
    // Replaced before the window is built, since the window is handed the services in its
    // constructor. It counts the openings and chooses the row the list stands on.
    services.runPickList = [&](shell::PickList& list) {
        ++opened;
        list.choose(); // the only row: the placeholder of an empty category
    };
    ShipFrmWindow window(*g, toolkit, area, services);
    window.refresh();
    EXPECT_FALSE(window.control("taxcat")->isHidden());
    // The key opens the list instead of being typed into the box. Choosing the placeholder gives
    // the category NONE together with the rate 0.00.
    press(window.control("taxcat"), Qt::Key_C, "c");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(line(window, "taxcat")->text().toStdString(), "NONE");
    EXPECT_EQ(line(window, "taxrate")->text().toStdString(), "0.00");
}

TEST_F(ShipWindows, SearchDialogKeysAndTheListsRow) {
    addSmallShipTo();
    focusCustomer(acme);
    // Sets the venue mode and the index the search starts from; the dialog then opens with the
    // search by location number marked.
    g->gvCommonVenue = "1";
    table("shipto").setOrder("csco");
    ShipPkController search(*g);
    ShipPkDialog dialog(search, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Locate A Ship To Record");
    EXPECT_TRUE(
        dialog.options()->button(static_cast<int>(ShipOption::LocationNumber))->isChecked());
    EXPECT_EQ(dialog.searchBox()->maxLength(), 14);
    dialog.searchBox()->setText("b");
    // setText does not send textEdited, which Qt keeps for the user's own typing, so the signal is
    // sent by hand.
    emit dialog.searchBox()->textEdited("b");
    press(dialog.searchBox(), Qt::Key_Return);
    EXPECT_EQ(search.ended(), ShipSearchEnd::List);

    // The search text is all that passes from the search to the list. The list uses it to place
    // its current row, which for "b" is BARN.
    ShipPkLsController list(*g, search.searchText());
    ShipPkLsDialog shown(list, toolkit);
    auto* grid = shown.grid();
    ASSERT_TRUE(grid->currentIndex().isValid());
    EXPECT_EQ(grid->model()->headerData(7, Qt::Horizontal).toString().toStdString(), "Room");
    EXPECT_EQ(grid->model()
                  ->index(grid->currentIndex().row(), 0)
                  .data()
                  .toString()
                  .trimmed()
                  .toStdString(),
              "BARN");
    // Select hands the record number of the current row back through selectedrn, here 2.
    shown.selectButton()->click();
    EXPECT_EQ(g->selectedrn, 2);

    // A leftover number from an earlier search. Escape must set it to 0, or the caller would take
    // it for a choice.
    g->selectedrn = 9;
    ShipPkController again(*g);
    ShipPkDialog second(again, toolkit);
    press(second.searchBox(), Qt::Key_Escape);
    EXPECT_EQ(g->selectedrn, 0);
    EXPECT_EQ(second.result(), QDialog::Rejected);

    // A search that found nothing: no row, and Select answers no record.
    ShipPkController none(*g);
    none.setSearchText("ZZZ");
    // Run directly on the controller, as no dialog is needed to get a search text that matches
    // nothing. The list then has no current row, and Select must answer 0 instead of reading a
    // record from it.
    none.search();
    ShipPkLsController empty(*g, none.searchText());
    ShipPkLsDialog nothing(empty, toolkit);
    EXPECT_FALSE(nothing.grid()->currentIndex().isValid());
    nothing.selectButton()->click();
    EXPECT_EQ(g->selectedrn, 0);
}

} // namespace
} // namespace zentu::entry::test

namespace zentu::entry::test {
namespace {

// Tries the two keys on both buttons through the real keyboard path, where the dialog must be
// active and the button must hold the focus.
TEST_F(ShipWindows, EnterOrSpaceOnAFocusedSearchButtonPressesIt) {
    addSmallShipTo();
    focusCustomer(acme);
    table("shipto").setOrder("csco");
    const struct {
        const char* name;
        int key;
        QString text;
    } keys[] = {{"Enter", Qt::Key_Return, "\r"}, {"Space", Qt::Key_Space, " "}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        // Each pass takes new controllers and dialogs, because a controller remembers how its
        // search ended.
        ShipPkController search(*g);
        ShipPkDialog dialog(search, toolkit);
        keyboard::showActive(dialog);
        // Typed before the focus moves to the button, so the letter goes into the search box where
        // the dialog opens.
        keyboard::type("b");
        dialog.searchButton()->setFocus();
        keyboard::press(key.key, Qt::NoModifier, key.text);
        EXPECT_EQ(search.ended(), ShipSearchEnd::List);

        ShipPkController quit(*g);
        ShipPkDialog second(quit, toolkit);
        keyboard::showActive(second);
        second.quitButton()->setFocus();
        keyboard::press(key.key, Qt::NoModifier, key.text);
        // Quit has to take the dialog off the screen and leave it rejected.
        EXPECT_FALSE(second.isVisible());
        EXPECT_EQ(second.result(), QDialog::Rejected);
    }
}

} // namespace
} // namespace zentu::entry::test
