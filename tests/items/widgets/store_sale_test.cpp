// A sale at a STORE counter, offscreen on the demonstration installation as start-up opens it:
// an item keyed, paid in CASH and recorded with RECORD SALE, with the real save, posting and
// receipt; the receipt printer and the pole display are files.
#include "../../support/demo_startup.h"
#include "../../support/keyboard.h"
#include "../../platform/temp_folder.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/installation.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/shipped_layouts.h"
#include "engine/text.h"
#include "items/kyt_itm_fm.h"
#include "items/payment_services.h"
#include "items/widgets/kyt_itm_fm_window.h"
#include "orders/clearing.h"
#include "orders/line_restore.h"
#include "orders/ord_place.h"
#include "orders/ordrload.h"
#include "orders/pole_display.h"
#include "platform/raw_print.h"
#include "platform/scripted_dialogs.h"
#include "report/report_writer.h"
#include "shell/procedure_registry.h"
#include "shell/startup_services.h"
#include "ui/key_trap_filter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zentu::items::test {
namespace {

namespace d = data;
using engine::Value;

// Two fixed printers. The list must hold the name that SetUp writes into wsivcprtr, and the system
// default is the other one, so the workstation's choice stays distinct from the default.
class CounterPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Counter Receipt", "Office"}; }
    std::string systemDefault() const override { return "Office"; }
};

// Both entry points note the document's name and return, so no report window opens during an
// offscreen run.
class NoScreen : public report::ReportPresenter {
public:
    void preview(const report::Document& document, report::ReportWriter&) override {
        shown.push_back(document.name);
    }
    void show(const report::Document& document) override { shown.push_back(document.name); }
    std::vector<std::string> shown;
};

// Binary mode keeps the control bytes of the receipt and the pole display unchanged. A file that
// cannot be opened gives an empty string, so a receipt that was never printed fails at the search
// for its text.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// SetUp builds the whole counter in dependency order: installation files, workstation record,
// globals, order services, start-up, printing, and last the window. The tests then work through
// keys and buttons and read the results from the tables and from the two output files.
class StoreSale : public ::testing::Test {
protected:
    // SetUp calls this after construction, so an override in a derived fixture takes effect before
    // the workstation record is written.
    virtual std::string startMode() const { return "STORE"; }

    void SetUp() override {
        layout = d::makeInstallation(root.path() / "demo", d::InstallationKind::Demo);
        {
            // A counter workstation: a receipt printer and a pole display on COM1.
            engine::OpenTable ws(engine::Store::open(layout.control), d::WS::kTable);
            ws.goTop();
            // The mode has to be in the record before start-up runs, because gvStartMode is
            // checked against it afterwards. The enclosing block also ends the table's lifetime
            // before the globals are created.
            ws.replace({{d::WS::startmode, Value(startMode())},
                        {d::WS::poleptrpor, Value(std::string("COM1"))},
                        {d::WS::wsivcfrm, Value(std::string("RCPT40"))},
                        {d::WS::wsivcprtr, Value(std::string("Counter Receipt"))}});
            ws.update();
        }
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), layout.startIn);
        // A fixed clock keeps the dates repeatable. The order dates used further down, 21 and 24
        // May 2027, both lie after this day.
        g->clock().set(engine::Date::fromYmd(2027, 5, 20), 9, 0, 0);

        // Each call reopens the file in append mode, so successive messages stay in the order they
        // were sent. The workstation's COM1 is expected to arrive here as /dev/ttyS0; another
        // device gets a text back instead of an empty string.
        outlets.toDevice = [this](const std::string& device, std::string_view bytes) {
            std::ofstream(root.path() / "pole.bin", std::ios::binary | std::ios::app) << bytes;
            return device == "/dev/ttyS0" ? std::string() : "not the counter's port";
        };
        pole = std::make_unique<orders::PoleSender>(*g, outlets);
        orders::WorkingOrderServices base;
        base.procedures = &procedures;
        base.windows = &toolkit.windows;
        base.restoreLine = orders::restoreLine;
        base.poleDisplay = [this](const std::string& bytes) { pole->send(bytes); };
        // The services are layered: base restores lines and feeds the pole, withLoading adds the
        // booking, and the result goes into placing before the placing procedures are registered
        // with it.
        working = orders::withLoading(base, booking);
        placing.working = working;
        orders::registerPlacingProcedures(procedures, *g, placing);
        orders::registerClearingProcedures(procedures, *g, working, {});

        // Both sets of procedures are in the registry before start-up is handed it. A fatal
        // failure in the checks below ends SetUp and skips the test body, but TearDown still runs.
        zentu::testing::startAsFirstUser(*g, procedures, startup);
        ASSERT_EQ(g->gvStartMode, startMode());
        ASSERT_EQ(g->gvUsePolePtr, startMode() == "STORE"); // the pole is the counter's

        printerList = std::make_shared<CounterPrinters>();
        printers = std::make_unique<platform::Printers>(printerList);
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{d::shippedLayoutFolder()}, *printers, &screen);
        printing.writer = writer.get();
        printing.printers = printers.get();
        // The printer name is ignored, so raw output for whichever printer is asked for goes to
        // receipt.prn.
        printing.rawPrinter = [this](const std::string&) {
            return std::make_unique<platform::FileRawPrinter>(root.path() / "receipt.prn");
        };
        // The opener only notes the name instead of opening a window. The trailing blank separates
        // entries, so a second opening would show up in the comparison.
        toolkit.windows.setOpener("ShowChng", [this] { opened += "ShowChng "; });

        KytItmFmServices s;
        s.keyTraps = &toolkit.keyTraps;
        s.windows = &toolkit.windows;
        s.procedures = &procedures;
        s.booking = booking;
        s.working = working;
        // The pick list is answered with select and the search is given up, so neither waits for a
        // user.
        s.picker.runList = [](InvtPkList& list) { list.select(); };
        s.picker.runSearch = [](InvtPkSearch& search) { search.abandon(); };
        s.payment = paymentServices(*g, placing, printing, procedures, toolkit.windows);
        // The capture copies the real post function before the assignment replaces it; calling
        // s.payment.post inside the lambda would call the lambda itself. The hook runs after the
        // real posting, whether or not it succeeded, and before the caller sees the result.
        s.payment.post = [post = s.payment.post, this](std::string_view trantype) {
            const bool posted = post(trantype);
            if (afterPosting)
                afterPosting();
            return posted;
        };
        // A filter on the application object sees the events of all widgets. It is a member of
        // this fixture, so TearDown must remove it before the fixture is destroyed.
        qApp->installEventFilter(&trapFilter);
        table("tmpitems").go(1); // a new order's lines stand on line 1
        area.resize(1280, 1000);
        window = new KytItmFmWindow(*g, s, toolkit, area);
        keyboard::showActive(area);
        window->show();
        keyboard::settle();
        // Start-up and opening may have left dialog entries; from here the transcript holds only
        // what the test itself causes.
        dialogs.clearTranscript();
    }

    void TearDown() override {
        // The window goes first, while the globals, services and toolkit it was built with still
        // exist. Members are destroyed only after TearDown returns.
        delete window;
        qApp->removeEventFilter(&trapFilter);
    }

    // The alias must name an open work area, because the result of find is dereferenced directly.
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }
    std::string text(engine::OpenTable& t, std::string_view field) {
        return std::string(engine::trim(t.text(field)));
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives everything
    // that has files in it.
    zentu::testing::TempFolder root;
    platform::ScriptedDialogs dialogs;
    d::InstallationLayout layout;
    std::unique_ptr<shell::Globals> g;
    orders::PoleOutlets outlets;
    std::unique_ptr<orders::PoleSender> pole;
    shell::ProcedureRegistry procedures;
    shell::StartupServices startup;
    orders::LineBookingServices booking;
    orders::WorkingOrderServices working;
    orders::PlacingServices placing;
    std::shared_ptr<CounterPrinters> printerList;
    std::unique_ptr<platform::Printers> printers;
    NoScreen screen;
    std::unique_ptr<report::ReportWriter> writer;
    printing::PrintingServices printing;
    std::string opened;
    std::function<void()> afterPosting; // what a posting leaves behind in the working tables
    ui::Toolkit toolkit;
    ui::KeyTrapFilter trapFilter{toolkit};
    QMdiArea area;
    // Null until SetUp reaches the window, so that TearDown can delete it even when SetUp stopped
    // early.
    KytItmFmWindow* window = nullptr;
};

TEST_F(StoreSale, TypedPaidCashAndRecorded) {
    // No customer: the placeholder record.
    table(d::AcctInfo::kTable).go(1);
    ASSERT_EQ(text(table(d::AcctInfo::kTable), d::AcctInfo::acctnum), "");
    EXPECT_EQ(qobject_cast<QPushButton*>(window->control("FinalIvcCmd"))->text().toStdString(),
              "RECORD SALE");

    // Two packs of plates found by their description, then the payment. The demo company
    // looks letters up as item numbers; this counter looks them up by description.
    engine::OpenTable& company = table("co_ctrl");
    company.replace(d::CoCtrl::pnstarters, engine::Value(""));
    company.update();
    ASSERT_EQ(keyboard::focusedName(), "cellEditor");
    keyboard::type("paper plates");
    keyboard::enter();
    keyboard::type("2");
    keyboard::enter();
    auto& lines = table("tmpitems");
    lines.go(1);
    ASSERT_EQ(text(lines, d::OrdItem::partnumbr), "PLATEPAPER") << dialogs.transcript();
    keyboard::press(Qt::Key_F12); // calculates and goes to Payment
    ASSERT_EQ(keyboard::focusedName(), "Payment");
    // The total is read rather than written down, so the change follows from it: a total of 12.00
    // would give 8.00 back from 20.
    const double total = table("tmporder").number(d::Order::ordtot);
    ASSERT_GE(total, 12) << dialogs.transcript();
    keyboard::type("20");
    // Leaving the Payment box is what brings the change into the order, so it is checked only
    // after this key.
    keyboard::press(Qt::Key_Tab);
    const double change = 20 - total;
    EXPECT_NEAR(table("tmporder").number(d::Order::change), change, 0.001);
    qobject_cast<QCheckBox*>(window->control("Cash"))->click();
    qobject_cast<QPushButton*>(window->control("FinalIvcCmd"))->click();
    keyboard::settle();

    // Posted to the cash customer, with its cash row.
    auto& saved = table(d::Order::kTable);
    // seek searches by the current index, so the order number index has to be chosen first.
    saved.setOrder("ordernumbr");
    ASSERT_TRUE(saved.seek(Value(std::string("0000001")))) << dialogs.transcript();
    EXPECT_EQ(text(saved, d::Order::status), "POSTED") << dialogs.transcript();
    EXPECT_EQ(text(saved, d::Order::custnumbr), "000001");
    auto& receivable = table(d::ARTrns::kTable);
    std::string codes;
    for (receivable.goTop(); !receivable.eof(); receivable.skip())
        codes += text(receivable, d::ARTrns::trancode) + " ";
    // The exact string also proves the count and the sequence: one IN row followed by one PY row,
    // and nothing else.
    EXPECT_EQ(codes, "IN PY ");
    auto& cash = table(d::CashTrns::kTable);
    std::string cashRows;
    for (cash.goTop(); !cash.eof(); cash.skip()) {
        if (text(cash, d::CashTrns::invoicenbr) != "0000001")
            continue; // the day's opening cash
        char row[96];
        // The row keeps the full 20.00 handed over, with the change in its own field. Comparing
        // the joined text also fails if the sale wrote two cash rows or none.
        std::snprintf(row, sizeof row, "%s %s %.2f %.2f\n", text(cash, d::CashTrns::acctnum).c_str(),
                      text(cash, d::CashTrns::typepay).c_str(),
                      cash.number(d::CashTrns::payment), cash.number(d::CashTrns::change));
        cashRows += row;
    }
    char expected[96];
    std::snprintf(expected, sizeof expected, "000001 CASH 20.00 %.2f\n", change);
    EXPECT_EQ(cashRows, expected);

    // The receipt went to the receipt printer, the change was shown, and the counter is ready.
    const std::string receipt = fileText(root.path() / "receipt.prn");
    EXPECT_NE(receipt.find("PLATEPAPER"), std::string::npos) << receipt;
    EXPECT_EQ(opened, "ShowChng ");
    auto& next = table("tmporder");
    next.go(1);
    // The working order is blank again, which shows that the counter moved on to a new sale
    // instead of keeping the posted one.
    EXPECT_EQ(text(next, d::Order::ordernumbr), "");
    EXPECT_EQ(next.number(d::Order::payment), 0);
    EXPECT_TRUE(window->control("Cash")->isVisible());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(window->control("Cash"))->isChecked());

    // The display saw the line, the totals on entering and leaving Payment, and the greeting.
    const std::string shown = fileText(root.path() / "pole.bin");
    const std::string line = orders::poleLine("Paper plates pack of 50", 12);
    // Entering Payment shows the whole total still due, and leaving it after 20 was typed shows 0
    // due. The positions compared below prove that sequence.
    const std::string before = orders::poleTotals(total, total);
    const std::string after = orders::poleTotals(total, 0);
    const auto at = [&](const std::string& bytes) { return shown.find(bytes); };
    ASSERT_NE(at(line), std::string::npos) << shown;
    ASSERT_NE(at(before), std::string::npos) << shown;
    ASSERT_NE(at(after), std::string::npos) << shown;
    EXPECT_LT(at(line), at(before));
    EXPECT_LT(at(before), at(after));
    // substr throws when the text is shorter than two bytes; the assertions above stop the test
    // first if the display received nothing.
    EXPECT_EQ(shown.substr(shown.size() - 2), "\x1f\x11"); // a new sale greets
}

} // namespace
} // namespace zentu::items::test

namespace zentu::items::test {
namespace {

// The same set-up with RENT in the workstation record. SetUp then also expects the pole display to
// be off.
class RentCounter : public StoreSale {
protected:
    std::string startMode() const override { return "RENT"; }

    // The order dated and free of holds, for a charge customer of the demonstration company.
    void datedAndCleared() {
        auto& customers = table(d::AcctInfo::kTable);
        // atoi gives 0 for the blank placeholder and 1 for the cash customer 000001, so the loop
        // stops at the first account above both. The table is left standing on that customer,
        // which is how the order gets one.
        for (customers.goTop(); !customers.eof(); customers.skip())
            if (std::atoi(text(customers, d::AcctInfo::acctnum).c_str()) > 1)
                break;
        ASSERT_FALSE(customers.eof()) << "the demonstration company has a charge customer";
        auto& order = table("tmporder");
        order.go(1);
        order.replace({{d::Order::toshipdt, Value(engine::Date::fromYmd(2027, 5, 21))},
                       {d::Order::instoredt, Value(engine::Date::fromYmd(2027, 5, 24))},
                       {d::Order::cleared, Value(std::string("Y"))}});
        order.update();
    }

    // Two packs of plates keyed on line 1, found by their description.
    void twoPacksOfPlates() {
        // The keys go to whichever widget has the focus, so this must run while the cursor is
        // still in the cell editor.
        engine::OpenTable& company = table("co_ctrl");
        company.replace(d::CoCtrl::pnstarters, engine::Value(""));
        company.update();
        keyboard::type("paper plates");
        keyboard::enter();
        keyboard::type("2");
        keyboard::enter();
    }
};

// A payment recorded for a charge customer: the boxes show what was posted, not what was typed.
TEST_F(RentCounter, RecordedPaymentShowsAsPriorPayment) {
    datedAndCleared();
    twoPacksOfPlates();
    keyboard::press(Qt::Key_F12);
    ASSERT_EQ(keyboard::focusedName(), "Payment");
    keyboard::type("5");
    keyboard::press(Qt::Key_Tab);
    qobject_cast<QCheckBox*>(window->control("Cash"))->click();
    // The answer is queued before the button is pressed, because the question comes up while the
    // press is being handled.
    dialogs.answer(platform::Answer::Yes); // save order and post
    auto* record = qobject_cast<QPushButton*>(window->control("PmtCmd"));
    // The space key goes to the focused widget, so the button needs the focus first.
    record->setFocus();
    keyboard::press(Qt::Key_Space, Qt::NoModifier, " ");
    ASSERT_NEAR(table("tmporder").number(d::Order::priorpmt), 5, 0.001) << dialogs.transcript();
    const auto shown = [this](const char* box) {
        return qobject_cast<QLineEdit*>(window->control(box))->text().toStdString();
    };
    EXPECT_EQ(shown("Payment"), "0.00");
    EXPECT_EQ(shown("PriorPmt"), "5.00");
}

// Final Invoice saves and posts the order, and the posting may leave the working lines on
// their last line; the cursor stays on the line the user was on.
TEST_F(RentCounter, FinalInvoiceLeavesTheCursorOnItsLine) {
    // Simulates a posting that moves the working lines to their last record, so the window has to
    // bring its own line back.
    afterPosting = [this] {
        auto& lines = table("tmpitems");
        lines.go(lines.recordCount());
    };
    datedAndCleared();
    auto& order = table("tmporder");
    twoPacksOfPlates();
    const std::int64_t line = window->controller().grid().line();
    // The check needs a cursor near the top: were it already on the last line, the hook's jump
    // would move nothing.
    ASSERT_LT(line, 3);
    keyboard::press(Qt::Key_F12);
    ASSERT_EQ(keyboard::focusedName(), "Payment");
    // Paying the exact total, to two decimals, leaves no balance on the invoice.
    keyboard::type(QString::number(order.number(d::Order::ordtot), 'f', 2));
    keyboard::press(Qt::Key_Tab);
    qobject_cast<QCheckBox*>(window->control("Cash"))->click();
    dialogs.answer(platform::Answer::Yes); // the order is IN: save and post
    qobject_cast<QPushButton*>(window->control("FinalIvcCmd"))->click();
    keyboard::settle();
    ASSERT_EQ(text(order, d::Order::status), "POSTED") << dialogs.transcript();
    EXPECT_EQ(window->controller().grid().line(), line);
    EXPECT_EQ(window->grid()->currentIndex().row() + 1, line);
}

} // namespace
} // namespace zentu::items::test
