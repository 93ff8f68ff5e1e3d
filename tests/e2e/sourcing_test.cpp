// Sourcing in the real program: a company that sources another location keys that location as
// a customer, whose orders going out today and coming back today are then printed from the
// Misc. menu, by keys: their pick lists, the compact overview, the summary and the item
// summary, with the order windows down, and no order changed.
#include "counter.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <QLabel>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
namespace d = zentu::data;
using engine::Value;

// A question whose text holds `words`, answered by `key` (Return: its default button).
void answer(Counter& c, const std::string& name, const QString& words, Qt::Key key) {
    c.stepWhen(
        name, "a question holding \"" + words.toStdString() + "\"",
        [words] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) {
                return false;
            }
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().contains(words)) {
                    return true;
                }
            }
            return false;
        },
        [key] { press(key); });
}

// The location's two orders, out two days ago and today, both back today, and another
// customer's order out today.
void saveLocationOrders(shell::Globals& g, const std::string& account) {
    auto& areas = g.workAreas();
    engine::OpenTable& order = areas.required(d::Order::kTable);
    engine::OpenTable& items = areas.required(d::OrdItem::kTable);
    const struct {
        const char* number;
        std::string account;
        int outDaysAgo;
        const char* item;
        double qty;
    } orders[] = {{"0000971", account, 0, "CHAIRWHT", 40},
                  {"0000972", account, 2, "CHAIRWHT", 60},
                  {"0000973", "000999", 0, "TBL60RND", 5}};
    for (const auto& o : orders) {
        order.appendBlank();
        order.replace({{d::Order::ordernumbr, Value(o.number)},
                       {d::Order::custnumbr, Value(o.account)},
                       {d::Order::status, Value("PLACED")},
                       {d::Order::cleared, Value("Y")},
                       {d::Order::billco, Value("Location " + std::string(o.number))},
                       {d::Order::toshipdt, Value(g.gvWsDate.addDays(-o.outDaysAgo))},
                       {d::Order::instoredt, Value(g.gvWsDate)},
                       {d::Order::ordtot, Value(80.0)}});
        order.update();
        items.appendBlank();
        items.replace({{d::OrdItem::ordernumbr, Value(o.number)},
                       {d::OrdItem::linenumbr, Value(1)},
                       {d::OrdItem::partnumbr, Value(o.item)},
                       {d::OrdItem::partdesc, Value("Chair white folding")},
                       {d::OrdItem::orderqnty, Value(o.qty)}});
        items.update();
    }
    engine::OpenTable& misc = areas.required(d::MiscData::kTable);
    misc.goTop();
    misc.replace({{d::MiscData::stdt, Value(g.gvWsDate)}, {d::MiscData::endt, Value(g.gvWsDate)}});
    misc.update();
}

// "number status batch" of the three orders.
std::string statuses(shell::Globals& g) {
    engine::OpenTable& order = g.workAreas().required(d::Order::kTable);
    order.setOrder("ordernumbr");
    std::string out;
    for (const char* number : {"0000971", "0000972", "0000973"}) {
        if (!order.seek(Value(number), engine::SeekMode::Exact)) {
            return std::string(number) + " missing";
        }
        out += std::string(number) + " " + std::string(engine::trim(order.text(d::Order::status))) +
               " " + std::string(engine::trim(order.text(d::Order::batchnum))) + "\n";
    }
    return out;
}

// What the item summary printed: "item quantity note" per line of the summary's copy.
std::string itemSummary(shell::Globals& g) {
    engine::OpenTable summary(engine::Store::open(g.paths().resolve(g.tempdir)), "TmpItmPk",
                              engine::UseMode::Shared);
    std::string lines;
    for (summary.goTop(); !summary.eof(); summary.skip()) {
        lines += std::string(engine::trim(summary.text(d::OrdItem::partnumbr))) + " " +
                 std::to_string(static_cast<int>(summary.number(d::OrdItem::orderqnty))) + " " +
                 std::string(engine::trim(summary.text("note1"))) + "\n";
    }
    return lines;
}

void datesOfToday(Counter& c) {
    c.stepWhen(
        "the date range opens", "the GetDates dialog",
        [] {
            QWidget* dialog = QApplication::activeModalWidget();
            return dialog != nullptr && dialog->objectName() == "GetDates";
        },
        [] {
            tabTo("use");
            enter();
        });
}

void windowsBack(Counter& c, ui::WindowRegistry& windows) {
    c.stepWhen("the order windows are back", "the items, customer, delivery and header windows",
               [&windows] {
                   return QApplication::activeModalWidget() == nullptr && !waitingNote() &&
                          windows.isOpen("KytItmFm") && windows.isOpen("AcctFrm") &&
                          windows.isOpen("ShipFrm") && windows.isOpen("KytOrdFm");
               });
}

// The program started for a company that sources another location, the location keyed as a
// customer and shown in the customer window, its orders saved.
class SourcingRun : public AtTheCounter {
protected:
    void startWithLocation() {
        {
            // The company sources another location, as its controls form would set it.
            auto data = engine::Store::open(m_installation.dataFile().parent_path(), false);
            engine::OpenTable company(data, d::CoCtrl::kTable);
            company.replace(d::CoCtrl::subsource, Value(true));
            company.update();
        }
        start([](Counter& c) { logIn(c, "0"); });
        Counter c(mainWindow());
        addCustomer(c);
        ASSERT_TRUE(c.play()) << describeScreen(mainWindow());
        shell::Globals& g = m_program->application().globals();
        const std::string account(engine::trim(
            g.workAreas().required(d::AcctInfo::kTable).text(d::AcctInfo::acctnum)));
        ASSERT_FALSE(account.empty());
        saveLocationOrders(g, account);
    }

    // The Misc. bar, then the working order let go and the range of today taken.
    void fromMisc(Counter& c, const char* bar) {
        c.stepWhen(
            std::string("Misc.'s ") + bar, "the main window with no dialog open",
            [] { return QApplication::activeModalWidget() == nullptr && !waitingNote(); },
            [bar] { EXPECT_TRUE(chooseFromMenu('M', {bar})); });
        answer(c, "the work area's changes may go", "Discard Changes?", Qt::Key_Return);
        datesOfToday(c);
    }

    shell::Globals& globals() { return m_program->application().globals(); }
    ui::WindowRegistry& windows() { return m_program->application().toolkit().windows; }
};

TEST_F(SourcingRun, TheLocationsOrdersGoingOutArePrintedWithTheWindowsDown) {
    startWithLocation();
    ui::WindowRegistry& open = windows();
    std::string windowsWhilePreviewed;
    Counter c(mainWindow());
    fromMisc(c, "Produce Info for Multiple Orders going to customer.");
    answer(c, "the pick lists are asked for, Yes the default", "Do PICK LISTs?", Qt::Key_Return);
    c.step("the location's pick lists are previewed", {"prepicky", ""}, [&] {
        for (const char* name : {"KytItmFm", "AcctFrm", "ShipFrm", "KytOrdFm"}) {
            windowsWhilePreviewed += open.isOpen(name) ? std::string(name) + " " : "";
        }
        press(Qt::Key_Escape);
    });
    answer(c, "the compact overview is asked for", "Production Compact Overview", Qt::Key_Return);
    c.step("the compact overview is previewed", {"ProdComp", ""}, [] { press(Qt::Key_Escape); });
    answer(c, "the summary is asked for", "summary listing of the orders", Qt::Key_Return);
    c.step("the location's summary is previewed", {"SubSum", ""}, [] { press(Qt::Key_Escape); });
    answer(c, "the item summary is asked for", "Super Summary of the items", Qt::Key_Return);
    c.step("the item summary is previewed", {"SuperSum", ""}, [] { press(Qt::Key_Escape); });
    windowsBack(c, open);
    ASSERT_TRUE(c.play()) << describeScreen(mainWindow());

    EXPECT_EQ(windowsWhilePreviewed, "");
    EXPECT_EQ(statuses(globals()), "0000971 PLACED \n0000972 PLACED \n0000973 PLACED \n");
    EXPECT_EQ(itemSummary(globals()), "CHAIRWHT 40 \n");
}

TEST_F(SourcingRun, TheLocationsOrdersComingBackAreTotalledByItem) {
    startWithLocation();
    Counter c(mainWindow());
    fromMisc(c, "Produce Info for Multiple Orders being returned by a customer.");
    answer(c, "the pick lists are left out", "Do PICK LISTs?", Qt::Key_N);
    answer(c, "the compact overview is left out", "Production Compact Overview", Qt::Key_N);
    answer(c, "the summary is asked for", "summary listing of the orders", Qt::Key_Return);
    c.step("the summary of what comes back is previewed", {"SubSum", ""},
           [] { press(Qt::Key_Escape); });
    answer(c, "the item summary is asked for", "Super Summary of the items", Qt::Key_Return);
    c.step("the item summary is previewed", {"SuperSum", ""}, [] { press(Qt::Key_Escape); });
    windowsBack(c, windows());
    ASSERT_TRUE(c.play()) << describeScreen(mainWindow());

    EXPECT_EQ(statuses(globals()), "0000971 PLACED \n0000972 PLACED \n0000973 PLACED \n");
    // Both orders of the location in one total; the other customer's order left out.
    EXPECT_EQ(itemSummary(globals()), "CHAIRWHT 100 (TOTAL)\n");
}

} // namespace
} // namespace zentu::e2e
