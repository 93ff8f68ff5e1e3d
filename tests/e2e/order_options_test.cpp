// The order header's options in the real program, by keys: the order-wide discount, the
// additional order information, the calculation options and the caterer search, each reached
// from the header.
#include "counter.h"

#include "shell/procedure_registry.h"
#include "shell/widgets/application.h"

#include "entry/event_pk.h"
#include "entry/kyt_old_or.h"
#include "entry/kyt_ord_fm.h"
#include "entry/ord_info2.h"
#include "entry/order_ops.h"

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

using OrderOptions = AtTheCounter;

// From the customer window to the header of a new order for no customer yet, its dates taken.
void toTheHeader(Counter& c) {
    c.step("the customer window opens", {" Customer Information ", "FindBtn"},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the order header forward and it asks for the dates",
           {"Enter Dates & Times", "datetoship"}, [] { tabTo("UseDates"); });
    c.step("Tab reaches the button that takes the dates", {"Enter Dates & Times", "UseDates"},
           [] { enter(); });
    c.step("the header takes the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("PrcntDscnt"); });
}

TEST_F(OrderOptions, HeaderDiscountAdditionalInformationAndCalculationOptionsByKeys) {
    start([](Counter& c) { logIn(c, "0"); });
    Counter c(mainWindow());
    toTheHeader(c);
    c.step("Tab reaches % Discount", {entry::kytOrdFmCaption(), "PrcntDscnt"},
           [] { type("150"); press(Qt::Key_Tab); });
    c.step("a new percent asks whether every line follows", {"You have changed the discount %.", ""},
           [] { enter(); });
    c.step("back in the header, on to Additional Order Information",
           {entry::kytOrdFmCaption(), ""}, [] { tabTo("Command3"); });
    c.step("Tab reaches Additional Order Information", {entry::kytOrdFmCaption(), "Command3"},
           [] { press(Qt::Key_Space); });
    c.step("the dialog opens on the honoree", {entry::kOrdInfo2Caption, "honoree"},
           [] { type("mary ann"); tabTo("Age"); });
    for (const char* box : {"Age", "area", "MapPage", "EventType", "source", "IntMemo", "ExtMemo",
                            "Edit1", "Edit2", "Text1", "Text2", "SalesPerson", "StoreCdtb",
                            "Pswdtb"}) {
        c.step(std::string("every box shows whole: ") + box, {entry::kOrdInfo2Caption, box, false});
    }
    c.step("Tab reaches the honoree's age", {entry::kOrdInfo2Caption, "Age"},
           [] { type("42"); tabTo("Text1"); });
    c.step("the billing e-mail address", {entry::kOrdInfo2Caption, "Text1"},
           [] { type("nora@harbor.example"); tabTo("SalesPerson"); });
    c.step("the sales person", {entry::kOrdInfo2Caption, "SalesPerson"},
           [] { type("kb"); tabTo("Command1"); });
    c.step("Tab reaches Done", {entry::kOrdInfo2Caption, "Command1"}, [] { enter(); });
    c.step("Done closes it and the header is back", {entry::kytOrdFmCaption(), "Command3"},
           [] { tabTo("Command4"); });
    c.step("Tab reaches Set Calculation Options", {entry::kytOrdFmCaption(), "Command4"},
           [] { press(Qt::Key_Space); });
    c.step("the options open on Tax Rentals, which the company sets", {entry::kOrderOpsCaption, "TaxRentals"},
           [] { press(Qt::Key_Space); });
    for (const char* control : {"DscntTotal", "TaxChrg2", "RentDscnt", "TaxDscnt", "Chrg2Name"}) {
        c.step(std::string("every control shows whole: ") + control,
               {entry::kOrderOpsCaption, control, false});
    }
    c.step("the close box closes it", {entry::kOrderOpsCaption, "TaxRentals"},
           [] { QApplication::activeModalWidget()->close(); });
    c.step("the header is back, on to Lookup Caterer", {entry::kytOrdFmCaption(), ""},
           [] { tabTo("Command1"); });
    c.step("Tab reaches Lookup Caterer", {entry::kytOrdFmCaption(), "Command1"},
           [] { press(Qt::Key_Space); });
    c.step("the caterer search opens", {"Locate A Caterer", ""},
           [] { QApplication::activeModalWidget()->close(); });
    c.step("the header is back once more", {entry::kytOrdFmCaption(), ""});
    EXPECT_TRUE(c.play());

    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT prcntdscnt, trim(honoree), age, trim(billemail), "
                         "trim(salesman), taxrentals FROM TmpOrder"),
              "100.0 | 'mary ann' | 42.0 | 'nora@harbor.example' | 'KB' | 0\n")
        << "the working order's header";
}

// The event search, the event name and the older header have no menu pad or button: each is
// opened by its name, as a procedure of the program would, and then keyed.
TEST_F(OrderOptions, EventSearchEventNameAndTheOlderHeaderOpenedByName) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Application& application = m_program->application();
    Counter c(mainWindow());
    c.step("the customer window opens", {" Customer Information ", "FindBtn"}, [&application] {
        application.globals().selectedrn = 2;
        application.procedures().run(entry::kEventPk);
    });
    c.step("the event search opens on its text", {entry::kEventPkCaption, "SearchValue"},
           [] { type("no such event"); enter(); });
    c.step("nothing found: the list opens on Quit", {entry::kEventPkLstCaption, "QuitCmd"});
    for (const char* control : {"grid", "SelectCmd"}) {
        c.step(std::string("the list shows whole: ") + control,
               {entry::kEventPkLstCaption, control, false});
    }
    c.step("Enter on Quit", {entry::kEventPkLstCaption, "QuitCmd"}, [] { enter(); });
    c.step("Quit brings the search back", {entry::kEventPkCaption, "SearchValue"},
           [] { press(Qt::Key_Escape); });
    c.step("Esc abandons the search", {" Customer Information ", ""}, [&application] {
        application.toolkit().windows.open(entry::kEventName);
    });
    c.step("the event name dialog opens on its box", {entry::kEventNameCaption, "eventname"},
           [] { type("Harbor Gala"); tabTo("Command1"); });
    c.step("Tab reaches Done", {entry::kEventNameCaption, "Command1"}, [] { enter(); });
    c.step("Done closes it", {" Customer Information ", ""}, [&application] {
        application.toolkit().windows.open(entry::kKytOldOr);
    });
    c.step("the older header opens on its Out date", {entry::kytOrdFmCaption(), "datetoship"});
    for (const char* control : {"InStoreDt", "Spinner2", "Spinner1", "Label16", "EStDt", "EnTm",
                                "Check7", "Check10", "allok", "PrcntDscnt", "Command3"}) {
        c.step(std::string("the older header shows whole: ") + control,
               {entry::kytOrdFmCaption(), control, false});
    }
    c.step("the Out date is typed in place", {entry::kytOrdFmCaption(), "datetoship"},
           [] { type("03/02/2027"); press(Qt::Key_Tab); });
    c.step("Tab goes on to the In date", {entry::kytOrdFmCaption(), "InStoreDt"});
    EXPECT_TRUE(c.play());
    EXPECT_EQ(application.globals().selectedrn, 0);

    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT trim(eventname), toshipdt FROM TmpOrder"),
              "'Harbor Gala' | '2027-03-02'\n")
        << "the working order's event and Out date";
}

} // namespace
} // namespace zentu::e2e
