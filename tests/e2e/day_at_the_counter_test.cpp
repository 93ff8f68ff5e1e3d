// A day at the counter in the real program: log in, open the day, key a customer and an order,
// print and take payment, post, sell at the counter, and start again on the same installation.
#include "counter.h"

#include <QMenuBar>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

class DayAtTheCounter : public ::testing::Test {
protected:
    // The program as main() makes it over the installation, started with `steps` played
    // through start-up's dialogs. Fails the test when start-up ended the program.
    void start(const std::function<void(Counter&)>& steps) {
        m_program = std::make_unique<app::Program>(m_installation.startIn());
        Counter counter(m_program->application().mainWindow());
        steps(counter);
        std::optional<int> ended;
        counter.play([&] { ended = m_program->start(); });
        ASSERT_FALSE(ended) << "start-up ended the program with " << *ended;
    }

    // Login with the initial password and the day opened with `opening` in the drawer.
    static void logIn(Counter& c, const QString& opening) {
        c.step("the first start says the initial password", {"Your users need to be set up.", ""},
               [] { enter(); });
        c.step("the login asks for the password", {"User Information Form", "password"},
               [] { type("KB7"); enter(); });
        c.step("Okay takes the focus once the password is known", {"User Information Form", "okay"},
               [] { enter(); });
        c.step("the day is opened with the cash in the drawer", {"Daily Setup", "balance"},
               [opening] { type(opening); enter(); });
        c.step("Okay takes the focus once the balance is in", {"Daily Setup", "okay"},
               [] { enter(); });
    }

    Installation m_installation;
    std::unique_ptr<app::Program> m_program;
};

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

TEST_F(DayAtTheCounter, LoginDailySetupAndTheMainMenu) {
    start([](Counter& c) { logIn(c, "125.50"); });
    ui::MainWindow& main = m_program->application().mainWindow();
    EXPECT_EQ(menuPads(main),
              "Quit | Get An Order | View Orders | Order Actions | File Maintenance | Misc. | Edit");
    Counter c(main);
    c.step("the main menu brings the customer window forward",
           {" Customer Information ", "FindBtn"});
    EXPECT_TRUE(c.play());
    testing::OutsideDatabase data(m_installation.dataFile());
    EXPECT_EQ(data.query("SELECT typepay, acctnum, payment FROM CashTrns"),
              "'CASH      ' | '000000' | 125.5\n")
        << "the day's opening cash row";
}

} // namespace
} // namespace zentu::e2e
