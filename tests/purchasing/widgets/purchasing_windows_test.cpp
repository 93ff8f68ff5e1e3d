/*
 * Runs the purchasing windows as real Qt dialogs over their forms and works them through their
 * widgets. Where a form opens a window through a services callback, the test builds the dialog
 * inside that callback, clicks and types, and returns; the form's own call then carries on as
 * after a closed window. What reached the data is checked afterwards in the tables, which shows
 * that the widgets passed their input on to the form. Other tests build a dialog directly over a
 * form or over a set of hooks.
 */
#include "purchasing/widgets/purchasing_windows.h"

#include "purchasing/low_stock.h"
#include "purchasing/receiving.h"
#include "purchasing/stock_orders.h"
#include "purchasing/vendors.h"
#include "ui/table_model.h"

#include "../../support/keyboard.h"
#include "../purchasing_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zentu::purchasing::test {
namespace {

class PurchasingWindows : public PurchasingFixture {
protected:
    // Sends the key press straight to the widget and returns once it is handled, so neither a
    // visible window nor the keyboard focus is needed. No key release follows.
    static void press(QWidget* to, int key, const QString& text = {},
                      Qt::KeyboardModifiers held = {}) {
        QKeyEvent down(QEvent::KeyPress, key, held, text);
        QApplication::sendEvent(to, &down);
    }
    ui::Toolkit toolkit;
};

TEST_F(PurchasingWindows, TheStockOrderGridEditsThroughItsFormAndPaintsOrderedLinesYellow) {
    addVendors({{"Acme Supply", false}});
    addItems({{"CUPS", 0, 0, 10, 24}, {"FORKS", 0, 0, 10, 6}});
    StockOrderServices services;
    services.reports = reportServices;
    // Stands in for the vendor picker: it moves the vendor table and reports the same record.
    // Record 1 is the placeholder, so Acme Supply with number 000001 is record 2.
    services.pickVendor = [](shell::Globals& g) {
        g.workAreas().required("vendor").go(2);
        g.selectedrn = 2;
    };
    // The callback runs inside selection.create() below; a failed ASSERT leaves only the callback,
    // and create() still finishes.
    services.runForm = [&](StkOrderForm& form) {
        PurchaseGridDialog dialog(form, toolkit);
        EXPECT_EQ(dialog.windowTitle(), "Stock Order Form");
        ui::TableModel& model = *dialog.model();
        ASSERT_EQ(model.columnCount(), 11);
        EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), "Qty");
        EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
        EXPECT_TRUE(model.flags(model.index(0, 5)) & Qt::ItemIsEditable);
        // Row 1 is FORKS. The 8 typed here is the quantity that must turn up in on_order once the
        // order has been placed.
        model.setData(model.index(1, 5), "8", Qt::EditRole);
        EXPECT_EQ(model.data(model.index(1, 5)).toString(), "8");
        // A digit in the vendor cell opens the picker.
        dialog.grid()->setCurrentIndex(model.index(0, 9));
        press(dialog.grid(), Qt::Key_1, "1");
        EXPECT_EQ(model.data(model.index(0, 9)).toString(), "000001");
        dialog.box("StkOrdCode")->setText("JUNE");
        // Qt sends textEdited only for a user's typing, not for setText, so the test sends it by
        // hand; otherwise the form would not hear of the order code.
        emit dialog.box("StkOrdCode")->textEdited("JUNE");
        // The answer is queued before the click, because the click runs the whole order, question
        // included, before it returns.
        dialogs.answer(Answer::Yes);
        dialog.button("Order Stock")->click();
        EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>(),
                  QColor(255, 255, 0));
        // Once the stock is ordered the code can no longer be changed, as the ordered lines are
        // filed under it.
        EXPECT_TRUE(dialog.box("StkOrdCode")->isReadOnly());
        dialog.button("Exit")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };
    LwStkOrdForm selection(*g, services);
    selection.create();
    EXPECT_EQ(item("FORKS", {d::Invt::on_order}), "8");
    EXPECT_EQ(item("CUPS", {d::Invt::vendor_cd1}), "000001");
}

TEST_F(PurchasingWindows, TheSelectionFormHandsItsKeyBlockToTheFormAndFocusesTheFieldToMend) {
    addItems({{"CUPS", 0, 0, 10, 24}});
    StockOrderServices services;
    LwStkOrdForm form(*g, services);
    SelectionHooks hooks;
    hooks.caption = LwStkOrdForm::kCaption;
    hooks.sources = {"Item Number", "Description"};
    hooks.salesOnly = true;
    // The dialog knows only these hooks and not the form: readKey carries the widget values over,
    // and the After value returned by a button decides whether the window closes or a field gets
    // the focus.
    hooks.readKey = [&](int source, bool part, int position, int length, const std::string& from,
                        const std::string& to, bool sales) {
        // The index counts the entries of hooks.sources, so 0 is the item number and 1 the
        // description; a changed order there must be followed here.
        form.key().source =
            source == 1 ? reports::KeySource::Description : reports::KeySource::ItemNumber;
        form.key().part = {part, position, length};
        form.key().from = from;
        form.key().to = to;
        form.salesOnly = sales;
    };
    hooks.buttons = {{LwStkOrdForm::kCreate, [&] {
                          return form.create() == SelectionStep::FocusLength ? After::FocusLength
                                                                             : After::Close;
                      }}};
    hooks.quit = [&] {
        form.quit();
        return After::Close;
    };
    hooks.closed = [&] { return form.closed(); };
    SelectionDialog dialog(hooks, toolkit);
    dialog.show();
    dialog.partBox()->setChecked(true);
    EXPECT_TRUE(dialog.box("length")->isVisible());
    dialog.box("position")->setText("3");
    // A part of length 0 cannot select anything, so create() asks for the length again and the
    // window stays open. The position was handed over before that, as the 3 below shows.
    dialog.box("length")->setText("0");
    dialog.button(LwStkOrdForm::kCreate)->click();
    // Some platforms give a test window no focus at all; then there is no focus widget, and that
    // is accepted too.
    EXPECT_TRUE(dialog.box("length")->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(form.key().part.position, 3);
    // The box is changed after the failed attempt, so the false expected in the form shows that
    // quitting reads the widgets as well.
    dialog.salesOnly()->setChecked(false);
    dialog.button("Quit / Done")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(form.salesOnly);
}

TEST_F(PurchasingWindows, TheReceivingGridShowsThePoInItsCaption) {
    addItems({{"CUPS", 0, 5}});
    addPoLine("JUNE", "CUPS", 5);
    ReceivingServices services;
    services.reports = reportServices;
    services.runForm = [&](ReceivingForm& form) {
        PurchaseGridDialog dialog(form, toolkit);
        EXPECT_EQ(dialog.windowTitle(), "Stock Receiving Form - for order JUNE");
        ui::TableModel& model = *dialog.model();
        EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), "Received");
        // "Cancel" is a check box: ticking it moves the quantity received into on order.
        ASSERT_TRUE(model.flags(model.index(0, 6)) & Qt::ItemIsUserCheckable);
        model.setData(model.index(0, 6), Qt::Checked, Qt::CheckStateRole);
        EXPECT_EQ(model.data(model.index(0, 6), Qt::CheckStateRole).toInt(), Qt::Checked);
        // While the line is cancelled nothing counts as received. The tick is taken off again
        // before the 5 is typed, and that 5 is what on_hand shows after recording.
        EXPECT_EQ(model.data(model.index(0, 5)).toString(), "0");
        model.setData(model.index(0, 6), Qt::Unchecked, Qt::CheckStateRole);
        model.setData(model.index(0, 5), "5", Qt::EditRole);
        dialogs.answer(Answer::Yes);
        dialog.button(ReceivingForm::kRecord)->click();
        EXPECT_EQ(
            dialog.model()->data(dialog.model()->index(0, 0), Qt::BackgroundRole).value<QColor>(),
            QColor(255, 255, 0));
    };
    RcvStkForm selection(*g, services);
    // The name must be typed before getNamed(), which looks the order up and opens the grid
    // through runForm.
    selection.typePoName("JUNE");
    selection.getNamed();
    EXPECT_EQ(item("CUPS", {d::Invt::on_hand}), "5");
}

TEST_F(PurchasingWindows, TheVendorSearchAndListAnswerEnterAndEsc) {
    addVendors({{"Acme Supply", false}, {"Zeta Rentals", false}});
    VendorServices services;
    // The two counters script two rounds. In the first, Return opens the list, Escape leaves it,
    // the search opens again and is quit: two searches and no vendor. For the second round only
    // searches is set back; lists stays at 1, so the list now gets Return and picks Zeta Rentals
    // on record 3, behind the placeholder and Acme Supply.
    int searches = 0;
    services.runSearch = [&](VendorPk& search) {
        VendorPkDialog dialog(search, toolkit);
        if (searches++ == 0) {
            dialog.field()->setText("zeta");
            emit dialog.field()->textEdited("zeta");
            press(dialog.field(), Qt::Key_Return);
            EXPECT_TRUE(search.closed());
        } else {
            dialog.button("Quit")->click();
        }
    };
    int lists = 0;
    services.runList = [&](VndPkLst& list) {
        VndPkLstDialog dialog(list, toolkit);
        EXPECT_EQ(dialog.windowTitle(), "Entries to Choose From");
        press(dialog.grid(), lists++ == 0 ? Qt::Key_Escape : Qt::Key_Return);
    };
    g->selectedrn = 2;
    VendPk(*g, services);
    EXPECT_EQ(g->selectedrn, 0);
    EXPECT_EQ(searches, 2);
    searches = 0;
    g->selectedrn = 2;
    VendPk(*g, services);
    EXPECT_EQ(g->selectedrn, 3);
}

TEST_F(PurchasingWindows, TheVendorEditorShowsThePlaceholderReadOnly) {
    VendorServices services;
    // The table has to stand on the placeholder before the editor is built. The same dialog then
    // follows the editor to the new vendor, without being opened again.
    table(d::Vendor::kTable).go(1);
    VendorEditor editor(*g, services);
    VendorEditorDialog dialog(editor, toolkit);
    EXPECT_EQ(dialog.windowTitle(), "Vendor Information");
    EXPECT_TRUE(dialog.box("company")->isReadOnly());
    dialog.button("Add Next Vendor")->click();
    EXPECT_FALSE(dialog.box("company")->isReadOnly());
    EXPECT_EQ(dialog.box("acctnum")->text(), "000001");
    dialog.button("Done")->click();
    EXPECT_TRUE(editor.closed());
}

} // namespace
} // namespace zentu::purchasing::test

namespace zentu::purchasing::test {
namespace {

TEST_F(PurchasingWindows, EnterInTheDeletionsNameBoxAsksNothing) {
    addPoLine("JUNE", "CUPS", 1);
    Del1PO form(*g, {});
    Del1PODialog dialog(form, toolkit);
    EXPECT_EQ(dialog.windowTitle(), "Delete A Stock Order");
    // The box takes the focus by a click only, so tabbing through the window passes it by.
    EXPECT_EQ(dialog.poName()->focusPolicy(), Qt::ClickFocus);
    dialog.poName()->setText("june");
    emit dialog.poName()->textEdited("june");
    EXPECT_EQ(dialog.poName()->text(), "JUNE");
    // Return must not set off the deletion; the empty transcript proves that no question was
    // asked.
    press(dialog.poName(), Qt::Key_Return);
    EXPECT_EQ(dialogs.transcript(), "");
    // The deletion asks twice. Both answers wait until the check above is done, since the click
    // uses them at once.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    dialog.button("Delete This Stock Order")->click();
    EXPECT_EQ(rows(d::StkOrder::kTable, {d::StkOrder::received}), "1*: T\n");
}

} // namespace
} // namespace zentu::purchasing::test

namespace zentu::purchasing::test {
namespace {

TEST_F(PurchasingWindows, TheVendorEditorRunsThePayByRuleWhenItIsActivated) {
    g->gvPayByCd1 = "CASH";
    g->gvPayByDat1 = "Cash";
    OpenTable& vendors = table(d::Vendor::kTable);
    d::Vendor::claimNextVendor(vendors);
    vendors.replace({{d::Vendor::month(1), Value(1200.0)},
                     {d::Vendor::month(2), Value(34.0)},
                     {d::Vendor::pymonth(12), Value(7.0)}});
    VendorServices services;
    VendorEditor editor(*g, services);
    VendorEditorDialog dialog(editor, toolkit);
    // Building the dialog does not run the pay-by rule yet; the code is still blank until the
    // window is activated.
    EXPECT_EQ(dialog.box("typepaycd")->text(), "");
    dialog.show();
    QEvent activate(QEvent::WindowActivate);
    // The activation is sent by hand, so the test does not depend on the window system activating
    // the window.
    QApplication::sendEvent(&dialog, &activate);
    EXPECT_EQ(dialog.box("typepaycd")->text(), "CASH");
    EXPECT_EQ(dialog.box("typepay")->text(), "Cash");
    EXPECT_TRUE(dialog.box("typepay")->isReadOnly());
    // Row 0 holds the month fields and row 1 the pymonth fields. Columns 0 to 11 are the months
    // and column 12 their sum: 1200 + 34 gives 1,234, and the single 7 in the twelfth month is its
    // row's whole sum.
    EXPECT_EQ(dialog.amount(0, 0)->text(), "1,200");
    EXPECT_EQ(dialog.amount(0, 12)->text(), "1,234");
    EXPECT_EQ(dialog.amount(1, 12)->text(), "7");
}

} // namespace
} // namespace zentu::purchasing::test

namespace zentu::purchasing::test {
namespace {

// The client edition keys a vendor's name, address and phones only; the zip comes before the
// city while the zip lookup is in use.
TEST_F(PurchasingWindows, TheClientEditionsTabVisitsTheNameAddressAndPhonesOnly) {
    g->gvNaltoAcct = true;
    d::Vendor::claimNextVendor(table(d::Vendor::kTable));
    VendorServices services;
    for (const bool zips : {false, true}) {
        // Set before the editor and the dialog are built, because each pass needs a window with
        // its own tab order.
        g->gvUseZips = zips;
        VendorEditor editor(*g, services);
        VendorEditorDialog dialog(editor, toolkit);
        keyboard::showActive(dialog);
        dialog.box("company")->setFocus();
        keyboard::settle();
        std::string visited = keyboard::focusedName();
        // The ring has fifteen stops, so fifteen tabs from company must end on company again. A
        // field too many or too few would shift the last names.
        for (int tabs = 0; tabs < 15; ++tabs) {
            keyboard::press(Qt::Key_Tab);
            visited += " " + keyboard::focusedName();
        }
        EXPECT_EQ(visited, std::string("company dear firstname lastname addr1 addr2 ") +
                               (zips ? "zip city state" : "city state zip") +
                               " phone ext phone2 ext2 fax Done company")
            << (zips ? "with the zip lookup" : "without it");
        // Going back from company reaches Done, so the ring is closed in both directions.
        keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(keyboard::focusedName(), "Done");
    }
}

} // namespace
} // namespace zentu::purchasing::test
