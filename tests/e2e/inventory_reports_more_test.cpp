// The return on inventory report and the account history in the real program: an order keyed
// and placed at the counter, the return on inventory over its month from Reports > Financial,
// then the customer's account history from the customer's order list ("Print Report") and
// from Reports > Customers & Vendors.
#include "counter.h"

#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "items/kyt_itm_fm.h"
#include "shell/globals.h"

#include <QDialog>

namespace zentu::e2e {
namespace {

using keyboard::press;
using keyboard::type;
namespace d = zentu::data;

using InventoryReportsMore = AtTheCounter;

void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

void previewClosed(Counter& c, const std::string& layout) {
    c.step(layout + " is previewed", {layout, ""}, [] { press(Qt::Key_Escape); });
}

// The account history form of the customer, its caption kept; the focus on its start date.
void accountHistoryOpens(Counter& c, const std::string& name, std::shared_ptr<std::string> caption,
                         std::function<void()> keys) {
    c.stepWhen(
        name, "the Account History form with the focus on its start date",
        [caption] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != "AccHisFm" ||
                keyboard::focusedName() != "start") {
                return false;
            }
            *caption = text(dialog->windowTitle());
            return true;
        },
        std::move(keys));
}

TEST_F(InventoryReportsMore, ReturnOnInventoryAndTheAccountHistoryByKeys) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    Counter c(mainWindow());
    placeOrder(c);

    // The return on inventory of February by item number: the table placed out on the 12th.
    const std::string roi = "Select and Sort Inventory for ROI Report";
    ui::MainWindow& main = mainWindow();
    c.stepWhen(
        "the screen is clear; Alt+R opens Reports", "the items window, cleared",
        [&main] {
            return mismatch(main, {kItems, "LnItmGrid"}).empty();
        },
        [&main] {
            openPad(main, 'R');
            chooseInMenu("Financial");
            chooseInMenu("Return on Inventory Investments");
        });
    c.step("the form opens on Item/Part Number", {roi, "field5"}, [] {
        tabTo("start");
        type("02/01/2027");
        tabTo("end");
        type("02/28/2027");
        keyboard::enter();
    });
    auto roiRows = std::make_shared<std::string>();
    c.step("Enter in the end date runs the rent summary", {"RentROI", ""}, [&g, roiRows] {
        if (engine::OpenTable* rows = g.workAreas().find("ROI"))
            for (rows->goTop(); !rows->eof(); rows->skip())
                *roiRows += std::string(engine::trim(rows->text(d::Invt::vndr_part))) + "\n";
        press(Qt::Key_Escape);
    });

    // The customer's order list, its customer found by name; "Print Report" runs the history.
    auto listCaption = std::make_shared<std::string>();
    fromMainWindow(c, "Get Customer's Order from the main menu",
                   [] { EXPECT_TRUE(chooseFromMenu('G', {"Get Customer's Order"})); });
    c.step("no customer is active: the search asks for one", {"Locate A Customer", "SearchValue"},
           [] {
               type("Juniper");
               keyboard::enter();
           });
    c.step("the customer found is listed", {"Entries to Choose From", "grid"},
           [] { keyboard::enter(); });
    c.step("the customer's orders with Print Report", {"Select an Order", "Print Report", false},
           [] {
               tabTo("Print Report");
               press(Qt::Key_Space, Qt::NoModifier, " ");
           });
    accountHistoryOpens(c, "Print Report opens the account history", listCaption, [] {
        tabTo("all");
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    previewClosed(c, "AccHisRp");

    // The same customer's history by its in dates, from the Reports menu.
    auto menuCaption = std::make_shared<std::string>();
    fromMainWindow(c, "Customer Account History from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Customers  Vendors", "Customer Account History"}));
    });
    accountHistoryOpens(c, "the history opens on the workstation date", menuCaption, [] {
        type("02/01/2027");
        tabTo("end");
        type("02/28/2027");
        tabTo("dates");
        press(Qt::Key_Space, Qt::NoModifier, " ");
    });
    previewClosed(c, "AccHisRp");
    c.stepWhen("the history closes after its run", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());
    EXPECT_EQ(*roiRows, "TBL60RND\n");
    EXPECT_TRUE(listCaption->starts_with("Account History ")) << *listCaption;
    EXPECT_TRUE(listCaption->ends_with(" Juniper Hall Weddings")) << *listCaption;
    EXPECT_EQ(*menuCaption, *listCaption);
    EXPECT_EQ(g.gvRptPhrase1, "02/01/2027 - 02/28/2027");
    EXPECT_EQ(g.workAreas().find("TmpOrdPk"), nullptr);
}

} // namespace
} // namespace zentu::e2e
