/*
 * Drives the customer window, the credit popup, the search dialog and its result list, and reads
 * the outcome back from the acctinfo table and from g. The windows share that table's current
 * record: a search moves it, a row chosen in the list moves it, and the windows show it. The
 * fixture leaves customer 000123 current before a test begins, so windows can be built at once.
 * Some tests send key and focus events straight to a widget; others use the keyboard helpers,
 * which act on whatever has the focus and so need the dialog shown and active first.
 */
#include "entry/widgets/customer_windows.h"

#include "entry/customer_search.h"
#include "entry/customer_window.h"

#include "../entry_fixture.h"
#include "../../support/keyboard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace zentu::entry::test {
namespace {

// Holds a locked customer with an old balance and the helpers that imitate focus and key events.
class CustomerWindows : public EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        addSearchCustomers();
        auto& c = table("acctinfo");
        c.setOrder("cbacctnum");
        // replace writes to the current record, so 000123 has to be found before its fields are
        // set. It then stays current for the tests.
        c.seek("000123");
        c.replace({{Cust::lockedacct, "Y"},
                   {Cust::allperiods, 50.0},
                   {Cust::period5amt, 50.0},
                   {Cust::crlimit, 500.0}});
        c.update();
    }

    // sendEvent runs the handlers before it returns, so a test can look at the result on its next
    // line. The application's real focus does not move.
    static void leave(QWidget* box) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    static void enter(QWidget* box) {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
    }
    // The event carries no text, so it suits keys such as Return and Escape but would not insert a
    // character.
    static void press(QWidget* box, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &down);
    }

    // Windows are locals of the test bodies, so they are destroyed before the toolkit and the area
    // they were given.
    ui::Toolkit toolkit;
    QMdiArea area;
};

TEST_F(CustomerWindows, AcctFrmShowsTheCustomerInFocusAndColoursALockedOne) {
    CustomerWindowServices services;
    bool searched = false;
    services.openSearch = [&searched] { searched = true; };
    AcctFrmWindow window(*g, toolkit, area, services);
    window.refresh();
    auto* company = static_cast<QLineEdit*>(window.control("Company"));
    EXPECT_EQ(company->text().toStdString(), "ACME PARTY");
    EXPECT_EQ(static_cast<QLineEdit*>(window.control("AcctNum"))->text().toStdString(), "000123");
    EXPECT_FALSE(window.control("AcctNum")->isEnabled());
    EXPECT_EQ(company->palette().color(QPalette::Text), QColor(255, 0, 0));
    // The phone box keeps the default text colour, so the red is not spread over the whole window.
    EXPECT_EQ(window.control("phone")->palette().color(QPalette::Text),
              QWidget().palette().color(QPalette::Text));
    EXPECT_TRUE(window.importButton()->isHidden());
    EXPECT_EQ(window.subWindow()->windowTitle().toStdString(), " Customer Information ");

    g->gvDoingSubform = false;
    // The answer is queued first, because click runs the handler, question included, before it
    // returns.
    dialogs.answer(platform::Answer::No);
    window.findButton()->click();
    EXPECT_FALSE(searched); // a customer is in focus: the question came first and was refused
    EXPECT_EQ(dialogs.lines().back(), "message \"Order in process.\" [YesNo] Do you want to clear "
                                      "the screen for a new order? -> No");
}

TEST_F(CustomerWindows, AcctFrmStoresAnEditedBoxWhenItIsLeft) {
    // Set before the window is built: with this order type the import button shows, while the test
    // above, which does not set it, finds it hidden.
    g->OEType = "SERVICE";
    AcctFrmWindow window(*g, toolkit, area, {});
    window.refresh();
    EXPECT_FALSE(window.importButton()->isHidden());

    auto* crossst = static_cast<QLineEdit*>(window.control("crossst"));
    enter(crossst);
    // setText clears QLineEdit's modified flag, so the store checked here does not rest on
    // isModified. The box ends up showing the stored capitals, not the text as typed.
    crossst->setText("elm st");
    leave(crossst);
    EXPECT_EQ(std::string(engine::trim(table("acctinfo").text(Cust::crossst))), "ELM ST");
    EXPECT_EQ(crossst->text().toStdString(), "ELM ST");

    // A clerk's unlock is refused and the box shows the lock again.
    g->gvUserRights = "CLERK";
    auto* locked = static_cast<QLineEdit*>(window.control("Locked"));
    enter(locked);
    locked->setText("");
    leave(locked);
    EXPECT_EQ(locked->text().toStdString(), "Y");

    auto* memo = static_cast<QPlainTextEdit*>(window.control("intmemo"));
    // Tab has to leave the memo instead of inserting a tab character, since leaving is what stores
    // the text.
    EXPECT_TRUE(memo->tabChangesFocus());
    memo->setPlainText("deliver to the back door");
    leave(memo);
    // Unlike the cross street, the memo keeps its lower case.
    EXPECT_EQ(table("acctinfo").text(Cust::intmemo), "deliver to the back door");
}

TEST_F(CustomerWindows, FinFrmShowsTheAgingOnItsColour) {
    // There is no refresh or show: building the popup is enough to fill it from the current
    // customer and to enter it in the window registry.
    FinFrmWindow popup(*g, toolkit);
    EXPECT_EQ(popup.windowTitle().toStdString(), "Credit" + std::string(67, ' ') + "Credit");
    EXPECT_EQ(popup.box("Over 120")->text().toStdString(), "50.00");
    EXPECT_EQ(popup.box("Credit Limit")->text().toStdString(), "500.00");
    EXPECT_EQ(popup.palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(toolkit.windows.isOpen("FinFrm"));
}

TEST_F(CustomerWindows, TheSearchDialogRunsItsControllerFromItsKeys) {
    CustomerSearchServices services;
    services.windows = &windows;
    std::string listedAt;
    services.showList = [this, &listedAt](ResultListController& list) {
        // The position is read inside the callback, while the list would be open, because quitting
        // may move the record afterwards.
        listedAt = place();
        list.quit();
    };
    CustomerSearchController search(*g, services);
    SearchDialog dialog(search, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Locate A Customer");
    EXPECT_TRUE(dialog.addButton()->isHidden()); // no customer editor yet
    dialog.searchBox()->setText("acme");
    // setText does not emit textEdited, the signal that real typing gives, so the test emits it by
    // hand.
    emit dialog.searchBox()->textEdited("acme");
    EXPECT_EQ(dialog.searchBox()->text().toStdString(), "ACME");
    press(dialog.searchBox(), Qt::Key_Return);
    EXPECT_EQ(listedAt, "000123@cbco");
    EXPECT_TRUE(dialog.options()->button(static_cast<int>(SearchOption::Company))->isChecked());

    // Clearing the TEMP box also drops the company option and returns to the account number.
    dialog.tempsIn()->setChecked(false);
    EXPECT_TRUE(
        dialog.options()->button(static_cast<int>(SearchOption::AccountNumber))->isChecked());

    press(dialog.searchBox(), Qt::Key_Escape);
    // Escape does more than close the dialog: it leaves the no-customer record current, in account
    // order.
    EXPECT_EQ(place(), "blank@cbacctnum");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(CustomerWindows, TheSearchOptionsAndTheTempBoxAreChosenByKeys) {
    CustomerSearchServices services;
    services.windows = &windows;
    services.showList = [](ResultListController& list) { list.quit(); };
    CustomerSearchController search(*g, services);
    SearchDialog dialog(search, toolkit);
    // The keyboard helpers act on the focused widget, so the dialog must be active before a key is
    // sent.
    keyboard::showActive(dialog);
    ASSERT_EQ(keyboard::focusedName(), "SearchValue");
    keyboard::type("a");
    // The search opens a list that quits at once, so the dialog is still there for the keys that
    // follow.
    keyboard::enter();
    ASSERT_EQ(search.option(), SearchOption::Company);

    // Tab reaches the options; the arrows lead to "Account #", Space chooses it and the
    // focus goes back to the text.
    QAbstractButton* account = dialog.options()->button(static_cast<int>(SearchOption::AccountNumber));
    keyboard::press(Qt::Key_Tab);
    // The limit turns a focus chain that never reaches the option into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 5 && keyboard::focused() != account; ++i) {
        keyboard::press(Qt::Key_Up);
    }
    ASSERT_EQ(keyboard::focused(), account);
    keyboard::press(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(search.option(), SearchOption::AccountNumber);
    // Only the part after "@" is compared, because the choice is expected to change the order and
    // the record does not matter here.
    EXPECT_EQ(place().substr(place().find('@')), "@cbacctnum");
    EXPECT_EQ(keyboard::focusedName(), "SearchValue");

    // On to the TEMP box.
    for (int i = 0; i < 7 && keyboard::focusedName() != "TempsIn"; ++i) {
        keyboard::press(Qt::Key_Tab);
    }
    ASSERT_EQ(keyboard::focusedName(), "TempsIn");
    keyboard::press(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_FALSE(dialog.tempsIn()->isChecked());
    EXPECT_EQ(search.option(), SearchOption::AccountNumber);
}

// Works both ways: the dialog opens on the row of the record already found, and moving to a row
// moves the table's record.
TEST_F(CustomerWindows, TheListsRowIsTheRecordInFocus) {
    CustomerSearchServices services;
    auto& customers = table("acctinfo");
    customers.setShowDeleted(false);
    customers.setOrder("cbco");
    customers.seek("ACME T");
    ResultListController list(*g, customers, services);
    ResultListDialog dialog(list, toolkit);
    auto* grid = dialog.grid();
    ASSERT_TRUE(grid->currentIndex().isValid());
    // Column 6 holds the account number. The seek for "ACME T" stopped at 000500, so that must be
    // the row the grid opened on.
    EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 6).data().toString().toStdString(),
              "000500");

    grid->setCurrentIndex(grid->model()->index(0, 0)); // the no-customer record, first in cbco
    EXPECT_EQ(customers.recno(), 1);
    // Row 1 is ACME PARTY, 000123, which sorts ahead of the "ACME T" record because P comes before
    // T.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    dialog.selectButton()->click();
    EXPECT_EQ(g->selectedrn, customers.recno());
    EXPECT_EQ(std::string(engine::trim(customers.text(Cust::acctnum))), "000123");
}

TEST_F(CustomerWindows, AListOverNoMatchOpensOnNoRow) {
    CustomerSearchServices services;
    auto& customers = table("acctinfo");
    customers.setOrder("cbco");
    customers.seek("ZZZ");
    ResultListController list(*g, customers, services);
    ResultListDialog dialog(list, toolkit);
    dialog.show();
    // A table view that gains the focus without a current index normally moves to its first cell.
    // Showing the dialog and running its events gives that a chance to happen, and the table must
    // still be at end of file.
    QApplication::processEvents();
    EXPECT_FALSE(dialog.grid()->currentIndex().isValid());
    EXPECT_TRUE(customers.eof());
    // The stale 9 shows that selecting with no row writes 0 and does not merely leave the old
    // answer.
    g->selectedrn = 9;
    dialog.selectButton()->click();
    EXPECT_EQ(g->selectedrn, 0);
}

} // namespace
} // namespace zentu::entry::test

namespace zentu::entry::test {
namespace {

// Enter or Space on a focused button presses it, in the search and in its list.
struct ButtonKey {
    const char* name;
    int key;
    // A real key press carries the character as well as the key code, and the keyboard helper
    // passes both on.
    QString text;
};
const ButtonKey kButtonKeys[] = {{"Enter", Qt::Key_Return, "\r"}, {"Space", Qt::Key_Space, " "}};

TEST_F(CustomerWindows, EnterOrSpaceOnAFocusedSearchButtonPressesIt) {
    for (const ButtonKey& key : kButtonKeys) {
        SCOPED_TRACE(key.name);
        CustomerSearchServices services;
        services.windows = &windows;
        // Starts empty in each pass, so a key that fails to press the button cannot match the
        // expected position.
        std::string listedAt;
        services.showList = [this, &listedAt](ResultListController& list) {
            listedAt = place();
            list.quit();
        };
        CustomerSearchController search(*g, services);
        SearchDialog dialog(search, toolkit);
        keyboard::showActive(dialog);
        keyboard::type("acme");
        dialog.searchButton()->setFocus();
        keyboard::press(key.key, Qt::NoModifier, key.text);
        EXPECT_EQ(listedAt, "000123@cbco");

        // The list callback quit its list, so the search is still open and its other button can be
        // tried in the same pass.
        dialog.quitButton()->setFocus();
        keyboard::press(key.key, Qt::NoModifier, key.text);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

TEST_F(CustomerWindows, EnterOrSpaceOnAFocusedListButtonPressesIt) {
    for (const ButtonKey& key : kButtonKeys) {
        SCOPED_TRACE(key.name);
        CustomerSearchServices services;
        auto& customers = table("acctinfo");
        // Order and position are set again for each key, so the second pass does not depend on
        // where the first left the table.
        customers.setOrder("cbco");
        customers.seek("ACME T");
        ResultListController list(*g, customers, services);
        ResultListDialog chosen(list, toolkit);
        keyboard::showActive(chosen);
        // The grid has the focus when the list opens, so the buttons must be given it before the
        // key is pressed.
        EXPECT_EQ(keyboard::focused(), chosen.grid());
        g->selectedrn = 0;
        chosen.selectButton()->setFocus();
        keyboard::press(key.key, Qt::NoModifier, key.text);
        EXPECT_EQ(chosen.result(), QDialog::Accepted);
        EXPECT_EQ(g->selectedrn, customers.recno());

        // A second dialog over the same controller is needed, since selecting has already closed
        // the first.
        ResultListDialog quit(list, toolkit);
        keyboard::showActive(quit);
        quit.quitButton()->setFocus();
        keyboard::press(key.key, Qt::NoModifier, key.text);
        EXPECT_FALSE(quit.isVisible());
        EXPECT_EQ(quit.result(), QDialog::Rejected);
    }
}

} // namespace
} // namespace zentu::entry::test
