// A sale at the counter of a STORE-mode workstation, in the real program: items keyed into the
// line grid by keys alone, paid in CASH and recorded with RECORD SALE, then the rows the sale
// wrote, read back as another program reads them.
#include "counter.h"

#include "data/company.h"
#include "data/installation.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "entry/payment_dialogs.h"
#include "items/kyt_itm_fm.h"

#include <QLineEdit>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

// Fixture for a sale in STORE mode. The steps a test adds to its Counter do not act when they are
// added: they wait in order, and play() runs them against the live windows. That is why values a
// step collects are compared only after play().
class StoreSale : public AtTheCounter {
protected:
    // The installation's one workstation made a counter, as Workstation Controls leave it:
    // start-up reads the start mode from the workstation record.
    void SetUp() override {
        engine::OpenTable ws(
            engine::Store::open(data::InstallationLayout::under(m_installation.startIn()).control),
            data::WS::kTable);
        // replace() writes into the current record, so the table is first placed on its first
        // record, which is the workstation's. The change has to be stored here, before the test
        // body calls start().
        ws.goTop();
        ws.replace(data::WS::startmode, engine::Value(std::string("STORE")));
        ws.update();
    }

    // Waits for the grid's cursor in `cell` ("line 1 Order") of the items window, which has the
    // focus and shows whole, then types `keys`.
    void inCell(Counter& c, std::string name, std::string cell, std::function<void()> keys) {
        ui::MainWindow& main = mainWindow();
        // The condition runs long after inCell has returned, so cell is captured by value. main is
        // a reference to the window itself, which is still there when the step plays.
        c.stepWhen(std::move(name), items::kytItmFmCaption() + " with the cursor in " + cell,
                   [&main, cell] {
                       // Both halves are needed: the focus being in cellEditor does not tell which
                       // cell is being edited, and the cursor's name alone does not tell that the
                       // items window has the focus.
                       return mismatch(main, {items::kytItmFmCaption(), "cellEditor"}).empty() &&
                              gridCursor(main) == cell;
                   },
                   std::move(keys));
    }
};

TEST_F(StoreSale, CounterSaleKeyedAndRecordedPostsToTheCashCustomer) {
    // The 100 keyed at log-in is the day's opening cash, which comes back as the first CashTrns
    // row checked at the end.
    start([](Counter& c) { logIn(c, "100"); });
    Counter c(mainWindow());
    const std::string itemsWindow = items::kytItmFmCaption();
    c.step("a counter opens on the customer window", {" Customer Information ", ""},
           [] { press(Qt::Key_F4); });
    // Three plates come to 18.00 and one set of balloons to 12.00, so the goods are 30.00. With
    // 2.10 tax the sale is 32.10, the figure behind the checks below.
    inCell(c, "F4 brings the items window forward on line 1's Item cell", "line 1 Item",
           [] { type("PLATEPAPER"); enter(); });
    inCell(c, "the item found, the cursor asks for its quantity", "line 1 Order",
           [] { type("3"); enter(); });
    inCell(c, "a sale line goes on to its description", "line 1 Description", [] { enter(); });
    inCell(c, "then its price", "line 1 Price", [] { enter(); });
    inCell(c, "past the price the next line's item", "line 2 Item",
           [] { type("BALLOONS"); enter(); });
    // Ctrl+P is pressed while the quantity is still in the cell's editor, with no Enter before it.
    // The second order line read back below, with a quantity of 1, shows that the figure was taken
    // all the same.
    inCell(c, "the second item's quantity", "line 2 Order", [] {
        type("1");
        press(Qt::Key_P, Qt::ControlModifier);
    });
    // The tender is more than the total, so that there is change to check: 50.00 less 32.10 leaves
    // 17.90.
    c.step("Ctrl+P totals the sale and asks for the payment", {itemsWindow, "Payment"},
           [] { type("50"); tabTo("Cash"); });
    c.step("Tab reaches CASH", {itemsWindow, "Cash"}, [] {
        press(Qt::Key_Space);
        tabTo("FinalIvcCmd");
    });
    c.step("Tab reaches RECORD SALE", {itemsWindow, "FinalIvcCmd"}, [] { enter(); });
    // waitingNote() gives null while no note waits, so it is tested before its text is read.
    c.stepWhen("the sale is posted", "the note \"Posting is DONE.\" waiting for a key",
               [] { return waitingNote() && waitingNote()->text() == "Posting is DONE."; },
               [] { press(Qt::Key_Space, Qt::NoModifier, " "); });
    c.step("the receipt goes to the workstation's PDF printer", {"PDF file made.", ""},
           [] { enter(); });
    std::string changeShown;
    // The amount is copied out while the dialog is up, because Enter closes it. If there were no
    // Change box, changeShown would stay empty and the comparison after play() would fail.
    c.step("the sale is recorded and the change shown", {entry::kShowChngCaption, "Proceed"},
           [&changeShown] {
               if (auto* change = qobject_cast<QLineEdit*>(QApplication::activeModalWidget()
                                                               ->findChild<QWidget*>("Change"))) {
                   changeShown = text(change->text().trimmed());
               }
               enter();
           });
    // No keys are given: the step only checks that the cursor has come back to the first line.
    inCell(c, "the counter is cleared for the next customer", "line 1 Item", {});
    EXPECT_TRUE(c.play());
    EXPECT_EQ(changeShown, "17.90") << "the change the sale's dialog showed";
    EXPECT_TRUE(std::filesystem::exists(m_installation.startIn() / "Temp" / "WS1" / "1.pdf"))
        << "the receipt printed to the workstation's PDF printer";

    // The sale is posted to the cash customer as order and invoice 0000001, paid in full.
    testing::OutsideDatabase data(m_installation.dataFile());
    // The comparison of the two dates comes back as 1 when they are equal, so the expected text
    // holds no date of the day the test runs.
    EXPECT_EQ(data.query("SELECT ordernumbr, custnumbr, trim(status), invoicedt = orderdt, ordtot, "
                         "payment, priorpmt, change, balance, trim(typepay) FROM \"Order\""),
              "'0000001' | '000001' | 'POSTED' | 1 | 32.1 | 0.0 | 32.1 | 0.0 | 0.0 | 'CASH'\n")
        << "the sale's order, its payment moved to the prior payment";
    // Lines with a blank item are left out, so only the two lines keyed are compared.
    EXPECT_EQ(data.query("SELECT linenumbr, trim(partnumbr), orderqnty, priceext, trim(ledgercode) "
                         "FROM OrdItem WHERE ordernumbr = '0000001' AND trim(partnumbr) <> '' "
                         "ORDER BY linenumbr"),
              "1.0 | 'PLATEPAPER' | 3.0 | 18.0 | '4100'\n2.0 | 'BALLOONS' | 1.0 | 12.0 | '4100'\n")
        << "the sale's lines";
    // 120 less 3 leaves 117 and 80 less 1 leaves 79. Nothing stays committed, since the goods left
    // with the sale.
    EXPECT_EQ(data.query("SELECT trim(part_numbr), on_hand, committed FROM Invt "
                         "WHERE trim(part_numbr) IN ('PLATEPAPER', 'BALLOONS') ORDER BY 1"),
              "'BALLOONS' | 79.0 | 0.0\n'PLATEPAPER' | 117.0 | 0.0\n")
        << "the stock sold taken off what is on hand (120 plates, 80 balloons before)";
    EXPECT_EQ(data.query("SELECT invoicenbr, custnumbr, invoicetot, cumpaymnts, balance FROM IvcMas"),
              "'0000001' | '000001' | 32.1 | -32.1 | 0.0\n")
        << "the invoice, paid";
    EXPECT_EQ(data.query("SELECT invoicenbr, custnumbr, trancode, transamnt FROM ARTrns"),
              "'0000001' | '000001' | 'IN' | 32.1\n'0000001' | '000001' | 'PY' | -32.1\n")
        << "the receivable and its payment";
    // The amounts add up to nothing: -30.0 and -2.1 against 32.1. The sales entry's quantity of 4
    // is the 3 plates and the 1 set of balloons together.
    EXPECT_EQ(data.query("SELECT trim(lc), quantity, amount, ivcnum, acctnum FROM Ledger"),
              "'4100' | 4.0 | -30.0 | '0000001' | '000001'\n"
              "'2200' | 1.0 | -2.1 | '0000001' | '000001'\n"
              "'1000' | 1.0 | 32.1 | '0000001' | '000001'\n")
        << "the ledger: sales, tax and the cash kept, in balance";
    // The tender is kept whole with its change beside it: 50.0 less 17.9 is the 32.1 that the
    // ledger has as cash.
    EXPECT_EQ(data.query("SELECT invoicenbr, acctnum, payment, trim(typepay), change FROM CashTrns"),
              "'0000000' | '000000' | 100.0 | 'CASH' | 0.0\n"
              "'0000001' | '000001' | 50.0 | 'CASH' | 17.9\n")
        << "the day's opening cash, then the sale's tender and change";
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT trim(ordernumbr), trim(custnumbr), ordtot FROM TmpOrder"),
              "'' | '' | 0.0\n")
        << "a new empty order for the next customer";
}

} // namespace
} // namespace zentu::e2e
