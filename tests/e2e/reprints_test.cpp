// Reprints from Order Actions in the real program: the invoice of a posted order with its
// balance as the invoice master holds it now, printed to a PDF and read back, the order
// windows gone while it prints and back after; then the pick list of two of its addenda.
#include "counter.h"

#include "data/company.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <QMessageBox>

#include <sstream>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;
namespace d = zentu::data;
using engine::Value;

using Reprints = AtTheCounter;

constexpr const char* kOrder = "0000905";

// The company's picklist tools switched on before the program builds its menu.
void switchPickToolsOn(const Installation& installation) {
    const auto store = engine::Store::open(installation.dataFile().parent_path());
    engine::OpenTable company(store, d::CoCtrl::kTable, engine::UseMode::Exclusive);
    company.goTop();
    company.replace(d::CoCtrl::picktools1, Value(true));
    company.update();
}

// A posted order as the counter of another workstation left it: three lines, two of them
// added later as addenda 1 and 2, invoiced for 250.00 of which 100.00 is paid.
void savePostedOrder(shell::Globals& g) {
    auto& areas = g.workAreas();
    engine::OpenTable& order = areas.required(d::Order::kTable);
    order.appendBlank();
    order.replace({{d::Order::ordernumbr, Value(kOrder)},
                   {d::Order::status, Value("POSTED")},
                   {d::Order::custnumbr, Value("000120")},
                   {d::Order::billco, Value("Larkspur Gardens")},
                   {d::Order::toshipdt, Value(g.gvWsDate)},
                   {d::Order::instoredt, Value(g.gvWsDate.addDays(2))},
                   {d::Order::ordtot, Value(250.0)}});
    order.update();
    engine::OpenTable& items = areas.required(d::OrdItem::kTable);
    const struct {
        const char* item;
        const char* desc;
        double qty;
        int addendum;
    } lines[] = {{"TENT2020", "Frame tent 20 x 20", 1, 0},
                 {"CHRWHTFLD", "Chair white folding", 40, 1},
                 {"TBL60RND", "Table 60 in round", 5, 2}};
    int n = 0;
    for (const auto& line : lines) {
        items.appendBlank();
        items.replace({{d::OrdItem::ordernumbr, Value(kOrder)},
                       {d::OrdItem::linenumbr, Value(++n)},
                       {d::OrdItem::partnumbr, Value(line.item)},
                       {d::OrdItem::partdesc, Value(line.desc)},
                       {d::OrdItem::orderqnty, Value(line.qty)},
                       {d::OrdItem::addendum, Value(line.addendum)}});
        items.update();
    }
    engine::OpenTable& invoices = areas.required(d::IvcMas::kTable);
    invoices.appendBlank();
    invoices.replace({{d::IvcMas::invoicenbr, Value(kOrder)},
                      {d::IvcMas::custnumbr, Value("000120")},
                      {d::IvcMas::invoicetot, Value(250.0)},
                      {d::IvcMas::cumpaymnts, Value(-100.0)},
                      {d::IvcMas::balance, Value(150.0)}});
    invoices.update();
}

// A step from the main window, with no dialog open.
void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr && !waitingNote(); },
        std::move(keys));
}

// The lines of `text` holding `word`, each run of blanks made one.
std::string linesWith(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.find(word) == std::string::npos) {
            continue;
        }
        std::istringstream words(line);
        std::string squeezed;
        for (std::string w; words >> w;) {
            squeezed += (squeezed.empty() ? "" : " ") + w;
        }
        out += squeezed + "\n";
    }
    return out;
}

TEST_F(Reprints, BalanceInvoiceOfAPostedOrderAndItsAddendaFromOrderActions) {
    switchPickToolsOn(m_installation);
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    savePostedOrder(g);
    ui::WindowRegistry& windows = m_program->application().toolkit().windows;
    Counter c(mainWindow());

    // The balance invoice: the order asked for, a PDF made, the windows down while it shows.
    fromMainWindow(c, "Order Actions' Print Invoice with Up-To-Date Balance", [] {
        EXPECT_TRUE(chooseFromMenu('O', {"Print Invoice with Up-To-Date Balance"}));
    });
    c.step("the order number is asked for", {"Enter Order #", "ordernum"}, [] {
        type("905");
        enter();
    });
    c.step("a PDF file is offered", {"User choice", ""}, [] { enter(); });
    std::string windowsWhilePreviewed;
    c.step("the invoice with its balance is previewed", {"invoiceA", ""}, [&] {
        for (const char* name : {"KytItmFm", "AcctFrm", "ShipFrm", "KytOrdFm"}) {
            windowsWhilePreviewed += windows.isOpen(name) ? std::string(name) + " " : "";
        }
        tabTo("Print");
    });
    c.step("Tab reaches Print", {"invoiceA", "Print"}, [] { enter(); });
    std::string printed;
    c.step("a note says where the PDF file went", {"PDF file made.", ""}, [&] {
        printed = pdfText(m_installation.startIn() / "Temp" / "WS1" / "905.pdf");
        enter();
    });
    c.stepWhen("the order windows are back", "the items, customer, delivery and header windows",
               [&windows] {
                   return QApplication::activeModalWidget() == nullptr &&
                          windows.isOpen("KytItmFm") && windows.isOpen("AcctFrm") &&
                          windows.isOpen("ShipFrm") && windows.isOpen("KytOrdFm");
               });

    // The addenda: 1 to 2 of the same order, through the Addendum Selection Form.
    fromMainWindow(c, "Order Actions' Print order addendum(s)", [] {
        EXPECT_TRUE(chooseFromMenu('O', {"Print order addendum(s)"}));
    });
    c.step("the form opens on the starting number", {"Addendum Selection Form", "stAddendum"},
           [] {
               type("1");
               press(Qt::Key_Tab);
           });
    c.step("the ending number", {"Addendum Selection Form", "enAddendum"}, [] {
        type("2");
        press(Qt::Key_Tab);
    });
    c.step("the order number", {"Addendum Selection Form", "search7c"}, [] {
        type("905");
        press(Qt::Key_Tab);
    });
    c.step("Tab reaches DONE", {"Addendum Selection Form", "done"}, [] { enter(); });
    c.step("the pick list of the two addenda is previewed", {"PickAAA", ""},
           [] { press(Qt::Key_Escape); });
    fromMainWindow(c, "the preview closed", {});
    ASSERT_TRUE(c.play()) << describeScreen(mainWindow());

    EXPECT_EQ(windowsWhilePreviewed, "");
    EXPECT_EQ(linesWith(printed, "to date") + linesWith(printed, "Balance Due"),
              "Invoiced to date $250.00\nPayments to date $100.00\nBalance Due $150.00\n")
        << printed;
    EXPECT_NE(printed.find("Larkspur Gardens"), std::string::npos) << printed;
    EXPECT_EQ(g.gvStAddendum, -1);
    EXPECT_EQ(g.gvEnAddendum, -1);
    EXPECT_TRUE(g.nochanges);
}

} // namespace
} // namespace zentu::e2e
