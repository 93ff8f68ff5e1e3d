// The bookings, sales and ranking reports of the Financial pad in the real program: the rep and
// associate bookings, the sales by rep and by store, and the customer and caterer rankings,
// each form reached by keys, run, and its preview closed.
#include "counter.h"

#include "data/availability.h"
#include "data/catalog.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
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

using Rankings = AtTheCounter;

// An order booked today by rep AB and associate SALLY, and two invoices of today, one catered.
void bookAndInvoiceToday(shell::Globals& g) {
    // The rows go in through the running program's own work areas, so the program has to be
    // started before this is called.
    auto& areas = g.workAreas();
    engine::OpenTable& orders = areas.required(d::Order::kTable);
    orders.appendBlank();
    // The dates run from today: booked on day 0, shipped on day 1, back in store on day 2. The rep
    // stands in salesman and the associate in origplacer, so one order carries both names.
    orders.replace({{d::Order::ordernumbr, Value("0009901")},
                    {d::Order::status, Value("PLACED")},
                    {d::Order::salesman, Value("AB")},
                    {d::Order::origplacer, Value("SALLY")},
                    {d::Order::orderdt, Value(g.gvWsDate)},
                    {d::Order::toshipdt, Value(g.gvWsDate.addDays(1))},
                    {d::Order::instoredt, Value(g.gvWsDate.addDays(2))}});
    orders.update();
    engine::OpenTable& recap = areas.required(d::IvcRecap::kTable);
    // Both invoices are for rep AB and store N1, 310.00 and 120.00, or 430.00 together; only
    // 0000902 names a caterer, so the catered part is 120.00.
    for (const auto& [invoice, total, caterer] :
         {std::tuple{"0000901", 310.0, ""}, std::tuple{"0000902", 120.0, "000020"}}) {
        recap.appendBlank();
        // caterer is a C string, so *caterer looks at its first character: the end mark of ""
        // leaves caterco blank, while the digit '0' of "000020" is not zero and gives the name.
        recap.replace({{d::IvcRecap::invoicenbr, Value(invoice)},
                       {d::IvcRecap::custnumbr, Value("000001")},
                       {d::IvcRecap::invoicedt, Value(g.gvWsDate)},
                       {d::IvcRecap::netsaleamt, Value(total)},
                       {d::IvcRecap::total, Value(total)},
                       {d::IvcRecap::salesman, Value("AB")},
                       {d::IvcRecap::storecd, Value("N1")},
                       {d::IvcRecap::cateraccno, Value(caterer)},
                       {d::IvcRecap::caterco, Value(*caterer ? "Fine Foods" : "")},
                       {d::IvcRecap::billaddr1, Value("Maple Hall")}});
        recap.update();
    }
}

// The keys wait until the last preview or form has gone; sent sooner, they would reach that dialog
// and not the menu.
void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

void previewClosed(Counter& c, const std::string& layout) {
    c.step(layout + " is previewed", {layout, ""}, [] { press(Qt::Key_Escape); });
}

// A form from its bar: its list typed over (when it has one), a box ticked, then Print.
void runForm(Counter& c, const std::string& bar, const std::string& caption, const char* list,
             const QString& typed, const char* box, const std::string& layout) {
    // bar is copied into the lambda, as the keys run later, in play(), when runForm has already
    // returned.
    fromMainWindow(c, bar + " from the main menu", [bar] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", bar}));
    });
    // Without a list the Tab goes straight to the box and the list step below is left out, so the
    // step after it still finds the focus on the box.
    c.step(caption + " opens on its start date", {caption, "Starting"},
           [list, box] { tabTo(list != nullptr ? list : box); });
    if (list != nullptr) {
        c.step("the list field, its text selected", {caption, list}, [typed, box] {
            type(typed);
            tabTo(box);
        });
    }
    c.step("the box is reached by Tab", {caption, box}, [] {
        press(Qt::Key_Space);
        tabTo("print");
    });
    c.step("Print is reached by Tab", {caption, "print"}, [] { enter(); });
    previewClosed(c, layout);
}

// The log-in plays inside start; the rows are then written, the steps of the forms queued on a
// second Counter, and play() runs them in that order. Each form begins at the main window, so one
// that fails to close holds up the next.
TEST_F(Rankings, EachBookingSalesAndRankingFormByKeysFromTheFinancialPad) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    bookAndInvoiceToday(g);
    Counter c(mainWindow());

    runForm(c, "Sales Rep Bookings", "Rep New Orders Report Control Form", "Reps", "ab", "IvcDtlcb",
            "RepBooked");
    // "sal" is the beginning of SALLY, the associate of the booked order, typed in lower case.
    runForm(c, "Sales Associate Bookings", "Sales Associate New Orders Report Control Form", "Reps",
            "sal", "IvcDtlcb", "saBooked");
    runForm(c, "Sales by Sales Rep", "Sales Rep Report Control Form", "Reps", "AB", "IvcDtlcb",
            "RepDtl");
    runForm(c, "Customer Category Sales", "Customer Catagory Report Control Form", nullptr, "",
            "salesordercb", "CatCusRp");
    // The caption is the same as for Customer Category Sales; the box summarycb and the preview
    // CaterRp tell the two apart.
    runForm(c, "Caterers' Sales", "Customer Catagory Report Control Form", nullptr, "", "summarycb",
            "CaterRp");

    // Quit closes a bookings form without a run.
    fromMainWindow(c, "Sales Rep Bookings again", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Sales Rep Bookings"}));
    });
    c.step("the bookings form is back", {"Rep New Orders Report Control Form", "Starting"},
           [] { tabTo("done"); });
    c.step("Quit is reached by Tab", {"Rep New Orders Report Control Form", "done"},
           [] { enter(); });
    c.stepWhen("back at the main window with every form closed", "no form open", [this] {
        auto& windows = m_program->application().toolkit().windows;
        // These are window names, not the captions the steps look for; one of them still open
        // keeps the step waiting.
        for (const char* name :
             {"RepBooked", "SABooked", "SRFrm", "StoreRpt", "CusTypFm", "CatererFm"}) {
            if (windows.isOpen(name))
                return false;
        }
        return QApplication::activeModalWidget() == nullptr;
    });
    EXPECT_TRUE(c.play());
    // Three forms typed into Reps, in the order ab, sal, AB; the associates' sal must not be what
    // is left.
    EXPECT_EQ(g.gvRepList, "AB");
    // A catered total left over from invoice 0000902, 120.00, would show here.
    EXPECT_EQ(g.gvCateredTot, 0);
}

// A company of several sites, its zip-to-store map kept with its data: the store bar shows.
void keepStores(const Installation& installation) {
    auto data = engine::Store::open(installation.dataFile().parent_path(), false);
    {
        // The inner block closes the company table before the new tables are created.
        engine::OpenTable company(data, d::CoCtrl::kTable);
        company.replace({{d::CoCtrl::multisite, Value(true)}});
        company.update();
    }
    // With multisite on and these tables absent, start-up shows a message and ends before the main
    // window can be used.
    for (std::string_view table : {d::CmAvail::kTable, d::CmAvlDtl::kTable, d::CmInvt::kTable,
                                   d::SiteInfo::kTable, d::zip2store::kTable}) {
        data->createTable(d::findTable(table)->definition({}));
    }
}

TEST_F(Rankings, SalesByStoreFromItsBarWhereStoresAreKept) {
    // This has to come before start, as the setting and the tables are looked at while the program
    // starts up.
    keepStores(m_installation);
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    bookAndInvoiceToday(g);
    Counter c(mainWindow());
    const std::string store = "Store Sales Report Control Form";
    fromMainWindow(c, "Sales by Store from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Sales by Store"}));
    });
    c.step("the store form opens on its start date", {store, "Starting"},
           [] { tabTo("StoreCds"); });
    c.step("the store codes", {store, "StoreCds"}, [] {
        type("N1, S2");
        tabTo("IvcDtlcb");
    });
    c.step("the invoice detail box", {store, "IvcDtlcb"}, [] {
        press(Qt::Key_Space);
        tabTo("print");
    });
    c.step("Print is reached by Tab", {store, "print"}, [] { enter(); });
    previewClosed(c, "StoreSales");
    c.stepWhen("the form has closed", "no form open", [this] {
        return QApplication::activeModalWidget() == nullptr &&
               !m_program->application().toolkit().windows.isOpen("StoreRpt");
    });
    EXPECT_TRUE(c.play());
    // The list is kept as typed, with its comma and space.
    EXPECT_EQ(g.gvStoreList, "N1, S2");
}

} // namespace
} // namespace zentu::e2e
