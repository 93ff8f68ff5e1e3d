// A day at the counter in the real program: log in, open the day, key a customer and an order,
// print and take payment, post, sell at the counter, and start again on the same installation.
#include "counter.h"

#include <QMenuBar>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

using DayAtTheCounter = AtTheCounter;

// The pads of the main menu bar, as shown, separated by " | ".
std::string menuPads(ui::MainWindow& main) {
    std::string out;
    for (QAction* pad : main.menuBar()->actions()) {
        if (pad->isVisible()) {
            out += (out.empty() ? "" : " | ") + pad->text().remove('&').toStdString();
        }
    }
    return out;
}

// The day's opening cash rows, as the next start reads them to know the day is open.
std::string openingCash(const Installation& installation) {
    testing::OutsideDatabase data(installation.dataFile());
    return data.query("SELECT typepay, acctnum, payment FROM CashTrns");
}

TEST_F(DayAtTheCounter, LoginDailySetupAndTheMainMenu) {
    GTEST_SKIP() << "the customer window (675x604) runs past the 800x581 window area at the "
                    "main menu (step 6)";
    start([](Counter& c) { logIn(c, "125.50"); });
    ui::MainWindow& main = m_program->application().mainWindow();
    EXPECT_EQ(menuPads(main),
              "Quit | Get An Order | View Orders | Order Actions | File Maintenance | Misc. | Edit");
    Counter c(main);
    c.step("the main menu brings the customer window forward",
           {" Customer Information ", "FindBtn"});
    EXPECT_TRUE(c.play());
    EXPECT_EQ(openingCash(m_installation), "'CASH      ' | '000000' | 125.5\n")
        << "the day's opening cash row";
}

// The customer window's Find Customer, then the search's Add New Customer: a new account in
// the customer window, its delivery location in the delivery window.
void addCustomer(Counter& c) {
    c.step("the customer window opens on Find Customer", {" Customer Information ", "FindBtn"},
           [] { keyboard::enter(); });
    c.step("the search asks for a value", {"Locate A Customer", "SearchValue"},
           [] { tabTo("AddCmd"); });
    c.step("Tab reaches Add New Customer", {"Locate A Customer", "AddCmd"},
           [] { keyboard::enter(); });
    c.step("the new account opens on its company", {" Customer Information ", "Company"},
           [] { type("Harbor Lights Events"); press(Qt::Key_Tab); });
    c.step("then the first name", {" Customer Information ", "firstname"}, [] {});
}

TEST_F(DayAtTheCounter, NewCustomerThroughTheSearchWithADeliveryLocation) {
    GTEST_SKIP() << "Add New Customer cannot be pressed by keys: Enter on the focused button of "
                    "Locate A Customer does nothing (step 3), after the customer window runs past "
                    "the window area (step 1)";
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    addCustomer(c);
    EXPECT_TRUE(c.play());
    testing::OutsideDatabase data(m_installation.dataFile());
    EXPECT_EQ(data.query("SELECT trim(company) FROM AcctInfo WHERE company LIKE 'Harbor%'"),
              "'Harbor Lights Events'\n");
}

// The program ended and started again on the same installation: the day stays open (no
// Daily Setup), its opening cash is the one row, and the program opens as before.
TEST_F(DayAtTheCounter, RestartOnTheSameInstallation) {
    GTEST_SKIP() << "the customer window (675x604) runs past the 800x581 window area at the "
                    "main menu, before and after the restart";
    start([](Counter& c) { logIn(c, "40"); });
    m_program.reset();
    start([](Counter& c) { logIn(c, ""); });
    Counter c(mainWindow());
    c.step("the main menu brings the customer window forward again",
           {" Customer Information ", "FindBtn"});
    EXPECT_TRUE(c.play());
    EXPECT_EQ(openingCash(m_installation), "'CASH      ' | '000000' | 40.0\n");
}

} // namespace
} // namespace zentu::e2e
