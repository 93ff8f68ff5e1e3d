// The open-order, item booking, subrental and overbooking reports in the real program: each
// form reached by keys from the main menu's Reports pad, run, and its preview closed.
#include "counter.h"

#include "data/availability.h"
#include "data/catalog.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "report/widgets/report_preview.h"
#include "reports/open_orders.h"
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

using Reports = AtTheCounter;

// Two orders saved as another workstation saves them: one cleared and going out today with a
// subrented rental line and an X item line, one held going out tomorrow; and an overbooking
// that today's reset removed. With `transfer`, a cleared transfer order to another store going
// out tomorrow as well.
void saveOrders(shell::Globals& g, bool transfer = false) {
    auto& areas = g.workAreas();
    engine::OpenTable& order = areas.required(d::Order::kTable);
    engine::OpenTable& items = areas.required(d::OrdItem::kTable);
    const engine::Date today = g.gvWsDate;
    struct Line {
        const char* item;
        const char* desc;
        double qty;
        double sub;
    };
    const auto save = [&](const char* number, const char* cleared, int out,
                          std::vector<Line> lines, bool transfer = false) {
        order.appendBlank();
        order.replace({{d::Order::ordernumbr, Value(number)},
                       {d::Order::status, Value("PLACED")},
                       {d::Order::cleared, Value(cleared)},
                       {d::Order::billco, Value(transfer ? "Riverside store" : "Maple Hall")},
                       {d::Order::transfer, Value(transfer)},
                       {d::Order::toshipdt, Value(today.addDays(out))},
                       {d::Order::instoredt, Value(today.addDays(out + 2))}});
        order.update();
        int n = 0;
        for (const Line& line : lines) {
            items.appendBlank();
            items.replace({{d::OrdItem::ordernumbr, Value(number)},
                           {d::OrdItem::linenumbr, Value(++n)},
                           {d::OrdItem::partnumbr, Value(line.item)},
                           {d::OrdItem::partdesc, Value(line.desc)},
                           {d::OrdItem::orderqnty, Value(line.qty)},
                           {d::OrdItem::salescat, Value("RENT")},
                           {d::OrdItem::subcount, Value(line.sub)},
                           {d::OrdItem::subvendnum, Value(line.sub > 0 ? "12" : "")},
                           {d::OrdItem::unitid, Value(n == 1 ? "U-01" : "")},
                           {d::OrdItem::outdt, Value(engine::DateTime(today.addDays(out), 0))}});
            items.update();
        }
    };
    save("0000901", "Y", 0,
         {{"CHRWHTFLD", "Chair white folding", 120, 20}, {"X", "Setup crew", 1, 0}});
    save("0000902", " ", 1, {{"TENT2020", "Frame tent 20 x 20", 1, 0}});
    if (transfer) {
        save("0000903", "Y", 1, {{"CHRWHTFLD", "Chair white folding", 40, 0}}, true);
    }
    engine::OpenTable& log = areas.required(d::XSubRent::kTable);
    log.appendBlank();
    log.replace({{d::Avail::partnumbr, Value("TENT2020")},
                 {d::Avail::date, Value(today)},
                 {d::XSubRent::xsubdate, Value(today)},
                 {d::Avail::available, Value(0)},
                 {d::Avail::prioravail, Value(-2)}});
    log.update();
}

// The steps of a report previewed: its preview window shown, then closed with Esc.
void previewClosed(Counter& c, const std::string& layout) {
    c.step(layout + " is previewed", {layout, ""}, [] { press(Qt::Key_Escape); });
}

// A step from the main window, with no dialog open: the keys typed there.
void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

// Yes to the held orders, by Enter on the box's first button.
void heldOrdersIn(Counter& c) {
    c.step("the held order is asked about once", {"There are held orders.", ""}, [] { enter(); });
}

// A selection form reached from Item Related: the range typed, Enter in the end runs it.
void selectionForm(Counter& c, const std::string& bar, const std::string& caption,
                   const QString& start, const QString& end) {
    fromMainWindow(c, bar + " from the main menu", [bar] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", bar})) << bar;
    });
    c.step(caption + " opens on its start date", {caption, "start"}, [start] {
        type(start);
        tabTo("end");
    });
    c.step("the end date, Enter runs the report", {caption, "end"}, [end] {
        type(end);
        enter();
    });
}

TEST_F(Reports, EachReportFormByKeysFromTheMainMenu) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    saveOrders(g);
    const QString today = QString::fromStdString(platform::formatDate(g.gvWsDate));
    const QString later = QString::fromStdString(platform::formatDate(g.gvWsDate.addDays(3)));
    Counter c(mainWindow());

    // Open Orders: the cut-off dialog, the held question, the preview.
    fromMainWindow(c, "Open Orders from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Open Orders"}));
    });
    c.step("the cut-off opens on today", {"Open / Overdue Cutoff Date", "date"}, [later] {
        type(later);
        enter();
    });
    heldOrdersIn(c);
    previewClosed(c, "ordstat");

    // Overdue Orders: nothing is due back by today.
    fromMainWindow(c, "Overdue Orders from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Order Related", "Overdue Orders"}));
    });
    c.step("the cut-off for overdue orders", {"Open / Overdue Cutoff Date", "date"},
           [] { enter(); });
    c.step("no order is overdue", {"Status Update", ""}, [] { enter(); });

    // Open Items.
    fromMainWindow(c, "Open Items from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", "Open Items"}));
    });
    c.step("the cut-off for open items", {"Open / Overdue Cutoff Date", "date"}, [later] {
        type(later);
        enter();
    });
    heldOrdersIn(c);
    previewClosed(c, "openitem");

    // The key-range forms stay open after their run: Esc in a date field closes them.
    const std::pair<const char*, const char*> keyForms[][2] = {
        {{"Stock Item Open Bookings", "Select Stock Items for Bookings Report"}, {"ItemBkRp", ""}},
        {{"Sale Items", "Select Sale Items to Report"}, {"SaleItem", ""}},
        {{"Subrented Items by Vendor", "Select for SubRent Report"}, {"SubRentRp", ""}},
        {{"Subrented Items History", "Select for SubRent Report"}, {"SubRentHs", ""}},
    };
    for (const auto& form : keyForms) {
        const std::string caption = form[0].second;
        selectionForm(c, form[0].first, caption, today, later);
        heldOrdersIn(c);
        previewClosed(c, form[1].first);
        c.step(caption + " stays open for another run", {caption, "end"},
               [] { press(Qt::Key_Escape); });
    }

    // The X item forms close after their run.
    selectionForm(c, "X Item Open Bookings", "X Item Bookings Report", today, later);
    heldOrdersIn(c);
    c.step("just the rented X items", {"Your choice", ""}, [] { enter(); });
    previewClosed(c, "XItmBkRp");
    selectionForm(c, "X Item Booked Usage", "X Item Booked Usage Report", today, later);
    c.step("no finished order in the range", {"Status Update", ""}, [] { enter(); });

    // Reduced Overboookings: the date dialog, then the choice of four reports.
    fromMainWindow(c, "Reduced Overboookings from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Item Related", "Reduced Overboookings"}));
    });
    c.step("the dates open on today", {"Enter Starting and Ending Dates", "start"}, [] {
        tabTo("end");
        enter();
    });
    c.step("the four reports", {"Reduced Overboookings", ""}, [] { enter(); });
    previewClosed(c, "WasOvrRD");
    c.stepWhen("back at the main window", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());
    EXPECT_EQ(g.gvOpenItem, "");
    EXPECT_EQ(g.gvOrdStatFor, "ALL OPEN");
}

TEST_F(Reports, UnitUseWhenTheCompanyKeepsUnitIds) {
    {
        // The company keeps unit ids, as its controls form would set it before this start.
        auto data = engine::Store::open(m_installation.dataFile().parent_path(), false);
        engine::OpenTable company(data, d::CoCtrl::kTable);
        company.replace(d::CoCtrl::itemuids, Value(true));
        company.update();
    }
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    saveOrders(g);
    const QString today = QString::fromStdString(platform::formatDate(g.gvWsDate));
    const QString later = QString::fromStdString(platform::formatDate(g.gvWsDate.addDays(3)));
    Counter c(mainWindow());
    selectionForm(c, "Item/Unit Usage", "Select and Sort Unit for Usage Report", today, later);
    previewClosed(c, "UnitUse");
    c.stepWhen("the form closes after its run", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());
}

// The company runs several sites, as its controls form would set it before this start; with
// `companyFiles`, the company-wide files are in the shared folder (the data folder in the
// demonstration).
void setMultiSite(const Installation& installation, bool companyFiles) {
    auto data = engine::Store::open(installation.dataFile().parent_path(), false);
    {
        engine::OpenTable company(data, d::CoCtrl::kTable);
        company.replace(d::CoCtrl::multisite, Value(true));
        company.update();
    }
    if (!companyFiles) {
        return;
    }
    for (std::string_view table : {d::CmAvail::kTable, d::CmAvlDtl::kTable, d::CmInvt::kTable,
                                   d::SiteInfo::kTable, d::zip2store::kTable}) {
        data->createTable(d::findTable(table)->definition({}));
    }
}

// Waits for the message box whose caption or text holds `words`, then answers it with Enter.
void boxAnswered(Counter& c, const std::string& name, const QString& words) {
    c.stepWhen(
        name, "a message box saying " + words.toStdString(),
        [words] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && (box->windowTitle() + box->text() + box->informativeText() +
                           box->detailedText())
                              .contains(words);
        },
        [] { enter(); });
}

// A company set to run several sites whose shared folder lacks the company-wide files: start-up
// names the folder, asks the shutdown question and ends, so the Transfer Items bar needs them.
TEST_F(Reports, MultiSiteWithoutTheCompanyWideFilesEndsAtStartUp) {
    setMultiSite(m_installation, false);
    m_program = std::make_unique<app::Program>(m_installation.startIn());
    Counter c(m_program->application().mainWindow());
    logIn(c, "0");
    boxAnswered(c, "the company-wide files are missing",
                "Company control file setting for Multiple Sites is on.");
    boxAnswered(c, "the shutdown question", "Leave now?");
    std::optional<int> ended;
    EXPECT_TRUE(c.play([&] { ended = m_program->start(); }));
    EXPECT_TRUE(ended) << "start-up goes on without the company-wide files";
}

TEST_F(Reports, TransferItemsWhenTheCompanyRunsSeveralSites) {
    setMultiSite(m_installation, true);
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    ASSERT_TRUE(g.gvMultiSite);
    saveOrders(g, true);
    const QString today = QString::fromStdString(platform::formatDate(g.gvWsDate));
    const QString later = QString::fromStdString(platform::formatDate(g.gvWsDate.addDays(3)));
    Counter c(mainWindow());
    const std::string caption = "Select Transfer Items to Report";
    selectionForm(c, "Transfer Items", caption, today, later);
    // What the preview shows: the transfer order's line alone, with its order's header, on one
    // page.
    std::string rows;
    int pages = 0;
    c.stepWhen(
        "XfrItem is previewed", "the XfrItem preview",
        [&] {
            auto* preview = qobject_cast<report::ReportPreview*>(QApplication::activeModalWidget());
            if (!preview || preview->windowTitle() != "XfrItem") {
                return false;
            }
            pages = preview->pageCount();
            const auto trim = [](std::string t) {
                t.erase(t.find_last_not_of(' ') + 1);
                return t;
            };
            engine::OpenTable* lines = g.workAreas().find(reports::kOpenItem);
            engine::OpenTable* orders = g.workAreas().find(reports::kTOpenOrd);
            if (lines && orders) {
                for (lines->goTop(); !lines->eof(); lines->skip()) {
                    const std::string number = trim(lines->text(d::OrdItem::ordernumbr));
                    std::string billTo;
                    for (orders->goTop(); !orders->eof(); orders->skip()) {
                        if (trim(orders->text(d::Order::ordernumbr)) == number) {
                            billTo = trim(orders->text(d::Order::billco));
                        }
                    }
                    rows += number + " " + trim(lines->text(d::OrdItem::partnumbr)) + " " +
                            std::to_string(std::lround(lines->number(d::OrdItem::orderqnty))) +
                            " " + billTo + "\n";
                }
            }
            return true;
        },
        [] { press(Qt::Key_Escape); });
    c.step(caption + " stays open for another run", {caption, "end"},
           [] { press(Qt::Key_Escape); });
    c.stepWhen("back at the main window", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(rows, "0000903 CHRWHTFLD 40 Riverside store\n");
}

// Tabs to the button captioned `caption` of the window with the focus; false when Tab never
// reaches it.
bool tabToButton(const QString& caption) {
    for (int tabs = 0; tabs < 80; ++tabs) {
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            button && button->text() == caption) {
            return true;
        }
        press(Qt::Key_Tab);
    }
    return false;
}

TEST_F(Reports, ShowOpenStatusFromTheItemEditor) {
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    saveOrders(g);
    Counter c(mainWindow());
    fromMainWindow(c, "Edit Inventory Data from the main menu",
                   [] { EXPECT_TRUE(chooseFromMenu('F', {"Edit Inventory Data"})); });
    c.stepWhen(
        "the item editor is up", "the Inventory Data Form active",
        [] {
            QWidget* active = QApplication::activeModalWidget();
            return active && active->windowTitle() == "Inventory Data Form";
        },
        [] {
            EXPECT_TRUE(tabToButton("Show Open Status"));
            press(Qt::Key_Space);
        });
    c.step("the cut-off for the item's open status", {"Open / Overdue Cutoff Date", "date"},
           [] { enter(); });
    std::string shown;
    c.stepWhen(
        "the item's lines are previewed or it is out on no order", "a preview or a note",
        [&shown] {
            QWidget* active = QApplication::activeModalWidget();
            if (!active)
                return false;
            shown = active->windowTitle().toStdString();
            return shown == "openitem" || shown == "Open Item Status";
        },
        [] { press(Qt::Key_Escape); });
    c.stepWhen(
        "back in the item editor", "the Inventory Data Form active",
        [] {
            QWidget* active = QApplication::activeModalWidget();
            return active && active->windowTitle() == "Inventory Data Form";
        },
        [] {
            EXPECT_TRUE(tabToButton("Done"));
            press(Qt::Key_Space);
        });
    c.stepWhen("back at the main window", "no dialog open",
               [] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(c.play());
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(g.gvOpenItem, "") << "the editor's item is not kept after the report";
}

} // namespace
} // namespace zentu::e2e
