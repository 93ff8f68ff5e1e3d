// Purchasing and the vendors in the real program, by keys: a vendor added in the vendor
// editor, a low item ordered under a PO name in the Stock Order Form with its vendor picked in
// the grid, the PO received into stock and printed, the PO deleted by name from the list of
// names, the purge of old POs, the low stock report and the vendor listing.
#include "counter.h"

#include "data/inventory.h"
#include "data/purchasing.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "purchasing/low_stock.h"
#include "purchasing/receiving.h"
#include "purchasing/stock_orders.h"
#include "shell/globals.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;
namespace d = zentu::data;
using engine::Value;

using Purchasing = AtTheCounter;

// A sale item at its reorder level, as the item editor would have saved it.
void lowItem(shell::Globals& g) {
    engine::OpenTable& invt = g.workAreas().required(d::Invt::kTable, "the scenario");
    invt.append({{std::string(d::Invt::part_numbr), Value("NAPKINRED")},
                 {std::string(d::Invt::desc), Value("Napkin red linen")},
                 {std::string(d::Invt::salescat), Value("SALE")},
                 {std::string(d::Invt::on_hand), Value(2)},
                 {std::string(d::Invt::reord_levl), Value(10)},
                 {std::string(d::Invt::reord_qty), Value(50)},
                 {std::string(d::Invt::cost), Value(0.25)}});
    invt.update();
}

std::string itemFigures(shell::Globals& g) {
    engine::OpenTable& invt = g.workAreas().required(d::Invt::kTable, "the scenario");
    engine::OpenTable reader(invt.storePtr(), invt.tableName());
    reader.setOrder("itemnum");
    if (!reader.seek(Value("NAPKINRED")))
        return "missing";
    return std::to_string(reader.integer(d::Invt::on_hand)) + " on hand, " +
           std::to_string(reader.integer(d::Invt::on_order)) + " on order, vendor " +
           std::string(engine::trim(reader.text(d::Invt::vendor_cd1)));
}

void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr && !noteWaits(); },
        std::move(keys));
}

// A question answered Yes by its Y key.
void yes(Counter& c, const std::string& title) {
    c.step(title + " is answered Yes", {title, ""}, [] { press(Qt::Key_Y); });
}

// A note that waits its time, passed by a key.
void notePassed(Counter& c, const std::string& name) {
    c.stepWhen(
        name, "a note waiting", [] { return noteWaits(); }, [] { press(Qt::Key_Space); });
}

// Tabs until the button captioned `caption` has the focus (the item editor's buttons go by
// their captions).
void tabToButton(const QString& caption) {
    for (int tabs = 0; tabs < 80; ++tabs) {
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (button && button->text().remove('&') == caption)
            return;
        press(Qt::Key_Tab);
    }
}

void previewClosed(Counter& c, const std::string& layout) {
    c.step(layout + " is previewed", {layout, ""}, [] { press(Qt::Key_Escape); });
}

TEST_F(Purchasing, OrderReceiveAndDeleteAPoByKeys) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    lowItem(g);
    Counter c(mainWindow());

    // A vendor added in the vendor editor.
    fromMainWindow(c, "Edit Vendor Data from the main menu",
                   [] { EXPECT_TRUE(chooseFromMenu('F', {"Edit Vendor Data"})); });
    c.step("the editor opens on the placeholder", {"Vendor Information", ""},
           [] { tabTo("Add Next Vendor"); });
    c.step("Add Next Vendor", {"Vendor Information", "Add Next Vendor"}, [] { enter(); });
    c.step("the new vendor's company", {"Vendor Information", "company"}, [] {
        type("Linen Supply");
        tabTo("Done");
    });
    c.step("Done writes the vendor", {"Vendor Information", "Done"}, [] { enter(); });

    // The item vendor data from the item editor, closed with its close box.
    fromMainWindow(c, "Edit Inventory Data from the main menu",
                   [] { EXPECT_TRUE(chooseFromMenu('F', {"Edit Inventory Data"})); });
    c.step("the item editor", {"Inventory Data Form", ""}, [] {
        tabToButton("Old Vendor Data");
        enter();
    });
    c.step("the item's vendor data", {"Vendor Information", "vendor_cd1"},
           [] { QApplication::activeModalWidget()->close(); });
    c.step("back in the item editor", {"Inventory Data Form", ""}, [] {
        tabToButton("Done");
        enter();
    });

    // The low item ordered under the PO name JUNE, its vendor picked in the grid.
    fromMainWindow(c, "Low Stock Order Form from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('M', {"Purchasing", "Low Stock Order Form"}));
    });
    c.step("the selection form", {purchasing::LwStkOrdForm::kCaption, ""},
           [] { tabTo(purchasing::LwStkOrdForm::kCreate); });
    c.step("a new purchase form",
           {purchasing::LwStkOrdForm::kCaption, purchasing::LwStkOrdForm::kCreate},
           [] { enter(); });
    c.step("the Stock Order Form on its grid", {"Stock Order Form", "grid"}, [] {
        for (int n = 0; n < 9; ++n)
            press(Qt::Key_Right);
        type("L");
    });
    c.step("the vendor search starts with the letter", {"Locate A Vendor", "searchval"},
           [] { enter(); });
    c.step("the list of vendors by company", {"Entries to Choose From", "grid"}, [] { enter(); });
    c.step("back in the grid", {"Stock Order Form", "grid"}, [] {
        tabTo("StkOrdCode");
        type("june");
        tabTo("Order Stock");
    });
    c.step("Order Stock", {"Stock Order Form", "Order Stock"}, [] { enter(); });
    yes(c, "Confirmation Required");
    notePassed(c, "the lines added to the order");
    previewClosed(c, "Purchases");
    c.step("the form again, the PO name fixed", {"Stock Order Form", ""}, [] { tabTo("Exit"); });
    c.step("Exit", {"Stock Order Form", "Exit"}, [] { enter(); });

    // The PO received.
    fromMainWindow(c, "Receive Purchases from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('M', {"Purchasing", "Receive Purchases"}));
    });
    c.step("the receiving selection", {purchasing::RcvStkForm::kCaption, ""}, [] {
        tabTo("StkOrdCode");
        type("JUNE");
        enter();
    });
    const std::string receiving = "Stock Receiving Form - for order JUNE";
    c.step("the PO's lines", {receiving, "grid"},
           [] { tabTo(purchasing::ReceivingForm::kRecord); });
    c.step("record", {receiving, purchasing::ReceivingForm::kRecord}, [] { enter(); });
    yes(c, "Confirmation Required");
    previewClosed(c, "Received");
    c.step("Print PO", {receiving, ""}, [] {
        tabTo("Print PO");
        enter();
    });
    yes(c, "User Option");
    previewClosed(c, "Purchases2");
    c.step("Exit the receiving form", {receiving, ""}, [] {
        tabTo("Exit");
        enter();
    });

    // The PO deleted by its name, chosen from the list of names.
    fromMainWindow(c, "Delete A Purchase Order from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('M', {"Purchasing", "Delete A Purchase Order"}));
    });
    yes(c, "Warning");
    c.step("the deletion form", {"Delete A Stock Order", ""}, [] {
        tabTo("Select Stock Order From List");
        enter();
    });
    c.step("the names of the POs", {"Open Stock Order Names", "grid"},
           [] { press(Qt::Key_W, Qt::ControlModifier); });
    c.step("the name taken, the focus on Quit / Done", {"Delete A Stock Order", "Quit / Done"}, [] {
        tabTo("Delete This Stock Order");
        enter();
    });
    yes(c, "Confirmation needed!");
    yes(c, "LAST CHANCE!");
    c.step("Quit / Done", {"Delete A Stock Order", "Quit / Done"}, [] { enter(); });

    // The purge of POs saved more than 90 days ago: none.
    fromMainWindow(c, "Delete Old Purchase Orders from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('M', {"Purchasing", "Delete Old Purchase Orders"}));
    });
    yes(c, "Exclusive use of the purchase order file is needed.");
    yes(c, "About to delete 0 purchase order items.");
    notePassed(c, "Done");

    // The low stock report.
    fromMainWindow(c, "Low Stock from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", "Low Stock"}));
    });
    c.step("the low stock form", {purchasing::LowStockForm::kCaption, ""}, [] {
        tabTo(purchasing::LowStockForm::kRun);
        enter();
    });
    previewClosed(c, "lowstock");

    // The vendor listing.
    fromMainWindow(c, "Vendor Listing from the main menu", [] {
        // The menu helper compares captions with every "&" taken out.
        EXPECT_TRUE(chooseFromMenu('R', {"Customers  Vendors", "Vendor Listing"}));
    });
    c.stepWhen(
        "the listing form", "\" List Vendors\" open",
        [] {
            QWidget* active = QApplication::activeWindow();
            return active && active->windowTitle() == " List Vendors";
        },
        [] {
            tabTo("Print");
            enter();
        });
    previewClosed(c, "VendLs");
    c.stepWhen("back at the main window", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());

    EXPECT_EQ(itemFigures(g).substr(0, 22), "52 on hand, 0 on order");
    EXPECT_EQ(itemFigures(g).substr(22), ", vendor 000001");
    // The deleted PO's lines were marked deleted, then packed away by the purge.
    EXPECT_EQ(g.workAreas().required(d::StkOrder::kTable, "the scenario").recordCount(), 0);
}

} // namespace
} // namespace zentu::e2e
