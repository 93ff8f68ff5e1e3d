// A day at the counter in the real program: log in, open the day, key a customer and an order,
// print and take payment, post, sell at the counter, and start again on the same installation.
#include "counter.h"

#include "entry/kyt_ord_fm.h"
#include "items/kyt_itm_fm.h"

#include <QLineEdit>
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

// One box of a window and what is typed into it.
struct Typed {
    const char* control;
    QString text;
};

// Types each box of `boxes` in turn in `window`, Tabbing from one to the next as a user does,
// and then Tabs on to `then`: a step a box, each waiting for its box to have the focus.
void fill(Counter& c, const std::string& window, const std::vector<Typed>& boxes,
          const char* then) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const char* next = i + 1 < boxes.size() ? boxes[i + 1].control : then;
        const QString value = boxes[i].text;
        c.step(std::string("type the ") + boxes[i].control, {window, boxes[i].control},
               [value, next] { type(value); tabTo(next); });
    }
}

// The customer window's Find Customer, then the search's Add New Customer: the new account in
// the customer editor, then its delivery location saved from the delivery window.
void addCustomer(Counter& c) {
    c.step("the customer window opens on Find Customer", {" Customer Information ", "FindBtn"},
           [] { enter(); });
    c.step("the search asks for a value", {"Locate A Customer", "SearchValue"},
           [] { tabTo("AddCmd"); });
    c.step("Tab reaches Add New Customer", {"Locate A Customer", "AddCmd"}, [] { enter(); });
    c.step("the editor opens on the new account's company",
           {"Customer Billing Information", "Company"}, [] { tabTo("Company"); });
    fill(c, "Customer Billing Information",
         {{"Company", "Harbor Lights Events"},
          {"firstname", "Nora"},
          {"lastname", "Vale"},
          {"addr1", "12 Pier Road"},
          {"city", "Port Ash"},
          {"zip", "66101"},
          {"phone", "2075550142"}},
         "Done");
    c.step("Done closes the editor", {"Customer Billing Information", "Done"}, [] { enter(); });
    c.step("the customer window shows the new customer", {" Customer Information ", "FindBtn"},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the delivery window forward on its first box",
           {"Delivery Information", "company"});
    fill(c, "Delivery Information",
         {{"company", "Cliffside Pavilion"},
          {"firstname", "Ike"},
          {"lastname", "Moss"},
          {"addr1", "300 Bluff Way"},
          {"city", "Port Ash"},
          {"zip", "66102"}},
         "SaveCmd");
    c.step("Tab reaches Save This Address", {"Delivery Information", "SaveCmd"},
           [] { enter(); });
    c.step("the address is saved and the focus stays", {"Delivery Information", ""});
}

TEST_F(DayAtTheCounter, NewCustomerThroughTheSearchWithADeliveryLocation) {
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    addCustomer(c);
    EXPECT_TRUE(c.play());
    testing::OutsideDatabase data(m_installation.dataFile());
    const std::string customer = data.query(
        "SELECT acctnum FROM AcctInfo WHERE company LIKE 'Harbor Lights Events%'");
    EXPECT_EQ(data.query("SELECT trim(company), trim(firstname), trim(lastname), trim(addr1), "
                         "trim(city), trim(state), trim(zip), trim(phone) FROM AcctInfo "
                         "WHERE company LIKE 'Harbor%'"),
              "'Harbor Lights Events' | 'Nora' | 'Vale' | '12 Pier Road' | 'Port Ash' | 'KS' | "
              "'66101' | '207-555-0142'\n")
        << "the new customer's row";
    EXPECT_EQ(data.query("SELECT acctnum, locatnum, typeabbr, trim(company), trim(lastname), "
                         "trim(addr1), trim(state), trim(zip) FROM ShipTo WHERE acctnum = "
                         "(SELECT acctnum FROM AcctInfo WHERE company LIKE 'Harbor%')"),
              customer.substr(0, customer.size() - 1) +
                  " | '000001' | 'CS' | 'Cliffside Pavilion' | 'Moss' | '300 Bluff Way' | 'KS' | "
                  "'66102'\n")
        << "the customer's first delivery location";
}

// The new customer's rental order, keyed from the delivery window on: its out and due dates
// with the event's times, then the header.
TEST_F(DayAtTheCounter, RentalOrderKeyedFromTheDeliveryWindowTakesItsDatesAndEventTimes) {
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    addCustomer(c);
    c.step("the delivery window stays once the address is saved", {"Delivery Information", ""},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the order header forward and it asks for the dates",
           {"Enter Dates & Times", "datetoship"}, [] { tabTo("datetoship"); });
    fill(c, "Enter Dates & Times",
         {{"datetoship", "01/15/2027"},
          {"InStoreDt", "01/18/2027"},
          {"EStDt", "01/16/2027"},
          {"StTm", "10:00"},
          {"EEnDt", "01/16/2027"},
          {"EnTm", "16:00"}},
         "UseDates");
    c.step("Tab reaches the button that takes the dates", {"Enter Dates & Times", "UseDates"},
           [] { enter(); });
    c.step("the header takes the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"});
    EXPECT_TRUE(c.play());
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT custnumbr, toshipdt, instoredt, eventst, eventen FROM TmpOrder"),
              "'000034' | '2027-01-15' | '2027-01-18' | '2027-01-16 10:00:00' | "
              "'2027-01-16 16:00:00'\n")
        << "the working order's dates";
}

// The program ended and started again on the same installation: the day stays open (no
// Daily Setup), its opening cash is the one row, and the order placed before, got by its
// number, comes back with its line and its customer.
TEST_F(DayAtTheCounter, RestartOnTheSameInstallation) {
    start([](Counter& c) { logIn(c, "40"); });
    {
        Counter c(mainWindow());
        addCustomer(c);
        c.step("the delivery window stays once the address is saved", {"Delivery Information", ""},
               [] { press(Qt::Key_F4); });
        c.step("F4 brings the order header forward and it asks for the dates",
               {"Enter Dates & Times", "datetoship"}, [] { tabTo("datetoship"); });
        fill(c, "Enter Dates & Times", {{"datetoship", "02/05/2027"}, {"InStoreDt", "02/07/2027"}},
             "UseDates");
        c.step("Tab reaches the button that takes the dates", {"Enter Dates & Times", "UseDates"},
               [] { enter(); });
        c.step("the header takes the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
               [] { press(Qt::Key_F4); });
        c.step("F4 brings the items window forward", {items::kytItmFmCaption(), "cellEditor"},
               [] {
                   type("FUELCAN");
                   enter();
                   type("10");
                   enter();
                   press(Qt::Key_S, Qt::ControlModifier);
               });
        c.step("Ctrl+S asks to keep the delivery address with the order",
               {"Confirmation requested.", ""}, [] { enter(); });
        c.step("the order is placed and the items window stays", {items::kytItmFmCaption(), ""});
        EXPECT_TRUE(c.play());
    }
    m_program.reset();

    start([](Counter& c) { logIn(c, ""); });
    Counter c(mainWindow());
    c.step("the main menu brings the customer window forward again",
           {" Customer Information ", "FindBtn"}, [] { press(Qt::Key_F4); });
    c.stepWhen("F4 with no customer goes to the order header, which notes its pay-by",
               "the note of the default pay-by, waiting",
               [] { return waitingNote() && waitingNote()->text().startsWith("PAY BY"); },
               [] { press(Qt::Key_Escape); });
    c.step("the header asks for the dates", {"Enter Dates & Times", "datetoship"},
           [] { press(Qt::Key_F4); });
    c.step("F4 takes the dates offered", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the items window forward", {items::kytItmFmCaption(), "cellEditor"},
           [] { press(Qt::Key_A, Qt::ControlModifier); });
    c.step("Ctrl+A asks for the order's number", {"Get a Specific Order", "ordernum"}, [] {
        type("1");
        enter();
    });
    c.step("the order comes back on its out date in the header",
           {entry::kytOrdFmCaption(), "datetoship"}, [] { press(Qt::Key_F4); });
    c.step("F4 shows its lines", {items::kytItmFmCaption(), "cellEditor"},
           [] { press(Qt::Key_F4); });
    std::string company;
    c.step("F4 shows the order's customer", {" Customer Information ", ""}, [&company] {
        if (auto* box = QApplication::activeWindow()->findChild<QLineEdit*>("Company")) {
            company = text(box->text().trimmed());
        }
    });
    EXPECT_TRUE(c.play());
    EXPECT_EQ(company, "Harbor Lights Events") << "the customer window after the order came back";
    EXPECT_EQ(openingCash(m_installation), "'CASH      ' | '000000' | 40.0\n");
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT ordernumbr, custnumbr, trim(status), toshipdt, instoredt "
                         "FROM TmpOrder"),
              "'0000001' | '000034' | 'PLACED' | '2027-02-05' | '2027-02-07'\n")
        << "the order placed before the restart, loaded into the working order";
    EXPECT_EQ(temp.query("SELECT linenumbr, trim(partnumbr), orderqnty FROM TmpItems "
                         "WHERE trim(partnumbr) <> ''"),
              "1.0 | 'FUELCAN' | 10.0\n")
        << "its line";
}

} // namespace
} // namespace zentu::e2e
