// The money reports of the Financial pad in the real program: the cash of the workstations,
// the refunds paid by check, the invoice history and the tax billing history, each form
// reached by keys from the main menu, run, and its preview closed.
#include "counter.h"

#include "data/company.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <QMessageBox>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;
namespace d = zentu::data;
using engine::Value;

using MoneyReports = AtTheCounter;

// The day's postings as posting writes them: two payments at this workstation, a check refund,
// and an invoice with its payment in the recap.
void postToday(shell::Globals& g) {
    auto& areas = g.workAreas();
    engine::OpenTable& cash = areas.required(d::CashTrns::kTable);
    const auto pay = [&](const char* type, double amount, int hour) {
        cash.appendBlank();
        cash.replace({{d::CashTrns::timestamp, Value(engine::DateTime(g.gvWsDate, hour * 3600))},
                      {d::CashTrns::wsid, Value(g.gvWsId)},
                      {d::CashTrns::typepay, Value(type)},
                      {d::CashTrns::payment, Value(amount)},
                      {d::CashTrns::invoicenbr, Value("0000901")},
                      {d::CashTrns::acctnum, Value("000001")}});
        cash.update();
    };
    pay("CASH", 150, 10);
    pay("CC", 75.25, 11);
    pay("CHECK", -20, 12);
    engine::OpenTable& recap = areas.required(d::IvcRecap::kTable);
    for (const auto& [net, payment] : {std::pair{310.0, 0.0}, std::pair{0.0, -150.0}}) {
        recap.appendBlank();
        recap.replace({{d::IvcRecap::invoicenbr, Value("0000901")},
                       {d::IvcRecap::custnumbr, Value("000001")},
                       {d::IvcRecap::invoicedt, Value(g.gvWsDate)},
                       {d::IvcRecap::netsaleamt, Value(net)},
                       {d::IvcRecap::rentamt, Value(net)},
                       {d::IvcRecap::total, Value(net)},
                       {d::IvcRecap::payment, Value(payment)},
                       {d::IvcRecap::billaddr1, Value("Maple Hall")}});
        recap.update();
    }
}

void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

// Waits for the question whose text holds `words`, then answers it with `key`.
void answered(Counter& c, const std::string& name, const QString& words, Qt::Key key) {
    c.stepWhen(
        name, "a message box saying " + words.toStdString(),
        [words] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && (box->windowTitle() + box->text()).contains(words);
        },
        [key] { press(key); });
}

void previewClosed(Counter& c, const std::string& layout) {
    c.step(layout + " is previewed", {layout, ""}, [] { press(Qt::Key_Escape); });
}

// The cash form from the Financial pad: its workstation field typed over, then Print.
void cashReport(Counter& c, const std::string& name, const QString& workstation) {
    const std::string form = "Cash Transactions - Report Setup";
    fromMainWindow(c, name, [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Cash Transactions"}));
    });
    c.step("the cash form opens on today's start", {form, "Starting"}, [] { tabTo("WSId"); });
    c.step("the workstation field, its text selected", {form, "WSId"}, [workstation] {
        if (workstation.isEmpty())
            press(Qt::Key_Delete);
        else
            type(workstation);
        tabTo("print");
    });
    c.step("Print is reached by Tab", {form, "print"}, [] { enter(); });
}

TEST_F(MoneyReports, EachMoneyReportByKeysFromTheFinancialPad) {
    {
        // The company shows the discount as one total, as its controls form would set it.
        auto data = engine::Store::open(m_installation.dataFile().parent_path(), false);
        engine::OpenTable company(data, d::CoCtrl::kTable);
        company.replace(d::CoCtrl::dscnttotal, Value(true));
        company.replace(d::CoCtrl::oetype, Value("RENTAL & STORE"));
        company.update();
    }
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    postToday(g);
    Counter c(mainWindow());

    // All workstations: the two payments, the check refund left out.
    cashReport(c, "Cash Transactions for all workstations", "*");
    previewClosed(c, "cashtrns");

    // All workstations, blank: the summary questions, then the summary with its transactions.
    cashReport(c, "Cash Transactions summary", "");
    answered(c, "not the super summary (Enter takes No)", "Super Summary format", Qt::Key_Return);
    answered(c, "with the individual transactions", "individual transactions", Qt::Key_Y);
    previewClosed(c, "cashsum");

    // A workstation with no postings says so and the form closes.
    cashReport(c, "Cash Transactions for another workstation", "ZZ");
    c.step("nothing posted there", {"Note.", ""}, [] { enter(); });

    // Refunds by check of every workstation: the refund the cash report left out.
    const std::string refunds = "Refunds by Check - Report Setup";
    fromMainWindow(c, "Refunds by Check from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Refunds by Check"}));
    });
    c.step("the refunds form opens on today's start", {refunds, "Starting"}, [] { tabTo("WSId"); });
    c.step("all workstations", {refunds, "WSId"}, [] {
        type("*");
        tabTo("print");
    });
    c.step("Print is reached by Tab", {refunds, "print"}, [] { enter(); });
    previewClosed(c, "refunds");

    // Invoice history: rent and sale with discounts, grand totals only.
    const std::string history = "Invoice History Report Control Form";
    fromMainWindow(c, "Invoice History from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Invoice History"}));
    });
    c.step("the history form opens on today's start", {history, "Starting"},
           [] { tabTo("print"); });
    c.step("Print is reached by Tab", {history, "print"}, [] { enter(); });
    answered(c, "amounts with discounts", "include discounts", Qt::Key_Y);
    answered(c, "the super summary", "grand totals only", Qt::Key_Y);
    previewClosed(c, "IvcHisSS");

    // Tax billing history: nothing invoiced today, an empty preview, as a summary.
    const std::string tax = "Tax Billing History Report Control Form";
    fromMainWindow(c, "Tax Billing History from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Tax Billing History"}));
    });
    c.step("the tax form opens on today's start", {tax, "Starting"}, [] { tabTo("print"); });
    c.step("Print is reached by Tab", {tax, "print"}, [] { enter(); });
    answered(c, "a summary", "Your Choice", Qt::Key_Y);
    previewClosed(c, "tax");
    c.stepWhen("back at the main window with every form closed", "no form open", [this] {
        auto& windows = m_program->application().toolkit().windows;
        return QApplication::activeModalWidget() == nullptr && !windows.isOpen("CashFrm") &&
               !windows.isOpen("Refunds") && !windows.isOpen("IvcHisFm") &&
               !windows.isOpen("TaxRp");
    });
    EXPECT_TRUE(c.play());
}

} // namespace
} // namespace zentu::e2e
