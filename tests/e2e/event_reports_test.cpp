// The client edition's event reports in the real program: each reached by keys from the Reports
// pad, its form beside the order windows, its run previewed and the form gone; and an event order
// with item lines keyed in the event order window and the items window.
#include "counter.h"

#include "data/company.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "entry/nalto_frm.h"
#include "shell/globals.h"

#include <QLineEdit>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;
namespace d = zentu::data;
using engine::Value;

class EventReports : public AtTheCounter {
protected:
    // The company runs the client edition from its next start, pricing at a flat rate when
    // `flatRate`.
    void clientEdition(bool flatRate = false) {
        const auto data = m_installation.startIn() / "Company1" / "Quillar" / "Data";
        auto store = engine::Store::open(data, false);
        engine::OpenTable co(store, d::CoCtrl::kTable);
        co.go(1);
        co.replace(d::CoCtrl::naltoacct, true);
        co.replace(d::CoCtrl::coflatrate, flatRate);
        co.update();
    }
    // Start-up in the client edition: logged in, the note of the pay-by default let go.
    void startClient(bool flatRate = false) {
        clientEdition(flatRate);
        start([](Counter& c) { logIn(c, "0"); });
    }
    void passStartNote(Counter& c) {
        c.stepWhen(
            "a note may say the pay-by default was taken", "the customer window or a note",
            [this] {
                return !noteShown().empty() ||
                       mismatch(mainWindow(), {" Customer Information ", "FindBtn"}).empty();
            },
            [] {
                if (noteWaits()) {
                    press(Qt::Key_Shift);
                }
            });
    }
};

// An event saved as another workstation saves it, going out today, taken today, with one
// non-fee line of 10 x 3 over 2 days less 15% and a fee line.
void saveEvent(shell::Globals& g, const char* number, const char* status, bool waitListed) {
    auto& areas = g.workAreas();
    engine::OpenTable& order = areas.required(d::Order::kTable);
    engine::OpenTable& items = areas.required(d::OrdItem::kTable);
    engine::OpenTable& log = areas.required(d::ChngLog::kTable);
    const engine::Date today = g.gvWsDate;
    order.appendBlank();
    order.replace({{d::Order::ordernumbr, Value(number)},
                   {d::Order::status, Value(status)},
                   {d::Order::orderdt, Value(today)},
                   {d::Order::billln, Value("Reyes")},
                   {d::Order::honoree, Value("Ada Reyes")},
                   {d::Order::toshipdt, Value(today)},
                   {d::Order::instoredt, Value(today.addDays(1))},
                   {d::Order::orderhold1, Value(waitListed)},
                   {d::Order::dscnttotal, Value(true)}});
    order.update();
    int line = 0;
    for (const char* item : {"00-NAPKIN", "0-CUP"}) {
        items.appendBlank();
        items.replace({{d::OrdItem::ordernumbr, Value(number)},
                       {d::OrdItem::linenumbr, Value(++line)},
                       {d::OrdItem::partnumbr, Value(item)},
                       {d::OrdItem::partdesc, Value("Linen napkin")},
                       {d::OrdItem::price1, Value(10)},
                       {d::OrdItem::shipqnty, Value(3)},
                       {d::OrdItem::timeqty, Value(2)},
                       {d::OrdItem::discount, Value(15)},
                       {d::OrdItem::priceext, Value(60)},
                       {d::OrdItem::outdt, Value(engine::DateTime(today, 0))}});
        items.update();
    }
    log.appendBlank();
    log.replace({{d::ChngLog::ordernumbr, Value(number)},
                 {d::ChngLog::datetime, Value(engine::DateTime(today, 16 * 3600))},
                 {d::ChngLog::status, Value(status)}});
    log.update();
}

// A step from the main window, with no dialog or report form in front.
void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

TEST_F(EventReports, TheFiveEventReportsByKeysFromTheReportsPad) {
    startClient();
    shell::Globals& g = m_program->application().globals();
    saveEvent(g, "0000951", "PLACED", false);
    saveEvent(g, "0000952", "CANCELLED!", false);
    saveEvent(g, "0000953", "PLACED", true);
    Counter c(mainWindow());
    passStartNote(c);
    const auto& windows = m_program->application().toolkit().windows;

    const struct {
        std::vector<std::string> menu;
        const char* caption;
        const char* layout;
        const char* form;
    } reports[] = {
        {{"Order Related", "Activity Report"}, "Activity Report Control Form", "NaltoAct",
         "NaltoAct"},
        {{"Order Related", "Cancellations Report"},
         "Wait Listed and Cancelled Orders Report Control Form", "NaltoCan", "NaltoCan"},
        {{"Order Related", "Order Tracking Report"}, "Order Change Report Control Form",
         "NaltoTrk", "NaltoTrk"},
        {{"Order Related", "Newly Entered Orders"}, "New Orders Report Control Form", "NaltoNew",
         "NaltoNew"},
        {{"Item Related", "Non-Fee Items Activity Report"},
         "Non-Fee Items Activity Report Control Form", "NaltoFre", "NaltoFre"},
    };
    for (const auto& report : reports) {
        const std::string caption = report.caption;
        const std::string form = report.form;
        fromMainWindow(c, report.menu.back() + " from the Reports pad",
                       [menu = report.menu] { EXPECT_TRUE(chooseFromMenu('R', menu)); });
        if (form == "NaltoNew") {
            c.step("the form opens on today", {caption, "start"}, [] { tabTo("quotes"); });
            c.step("Include Quotes ticked by Space", {caption, "quotes"}, [] {
                press(Qt::Key_Space);
                tabTo("print");
            });
        } else {
            c.step("the form opens on today", {caption, "start"}, [] { tabTo("print"); });
        }
        c.step("Print", {caption, "print"}, [] { enter(); });
        if (form == "NaltoFre") {
            c.stepWhen(
                "the collection is done and waits for a key", "the note that waits for a key",
                [] { return noteShown() == "Collection Done. Indexing Results." && noteWaits(); },
                [] { press(Qt::Key_Shift); });
        }
        c.step("the report is previewed", {report.layout, ""}, [] { press(Qt::Key_Escape); });
        c.stepWhen("the form has gone after its run", "no " + form + " window",
                   [&windows, form] {
                       return !windows.isOpen(form) && QApplication::activeModalWidget() == nullptr;
                   });
    }
    EXPECT_TRUE(c.play());

    // The non-fee line of the order that is neither cancelled nor wait-listed, at its amount
    // after discount over both days.
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT ordernumbr, trim(partnumbr), itemamt FROM NaltoFre"),
              "'0000951' | '00-NAPKIN' | 51.0\n");
}

// What the box named `name` of the window with the focus shows.
std::string shown(const char* name) {
    QWidget* window = windowOf(QApplication::focusWidget());
    auto* box = window ? window->findChild<QLineEdit*>(name) : nullptr;
    return box ? text(box->text().trimmed()) : "(no box)";
}

TEST_F(EventReports, ItemLinesAreKeyedForTheEventAndFollowItsEnd) {
    // Flat rates: the event's lines take the item's price without a time unit of the order.
    startClient(true);
    const std::string window = entry::naltoFrmCaption();
    Counter c(mainWindow());
    passStartNote(c);
    c.step("the customer window is in front", {" Customer Information ", "FindBtn"},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the event order window forward on the event start", {window, "EStDt"},
           [] {
               press(Qt::Key_Home);
               press(Qt::Key_End, Qt::ShiftModifier);
               type("03/12/2027");
               tabTo("StTm");
           });
    fill(c, window, {{"StTm", "10:00 AM"}, {"EEnDt", "03/13/2027"}, {"EnTm", "4:00 PM"}},
         "Honoree");
    c.step("the event stands; F4 goes on to the items window", {window, "Honoree"},
           [] { press(Qt::Key_F4); });
    auto seen = std::make_shared<std::string>();
    keyLine(c, 1, "TBL60RND", "6", seen);
    keyLine(c, 2, "CHRWHTFLD", "40", seen);
    inGrid(c, "the two lines are keyed; F4 to the customer window", "line 3 Item",
           [] { press(Qt::Key_F4); }, seen);
    c.step("the customer window, F4 again", {" Customer Information ", ""},
           [] { press(Qt::Key_F4); });
    auto cut = std::make_shared<std::string>();
    c.step("the event order window over the order with lines", {window, "EStDt"}, [cut] {
        // Whole in its frame, up to the boxes of its last column.
        QWidget* frame = windowOf(QApplication::focusWidget());
        for (const char* name : {"EStDt", "InvoiceDt", "EventType", "Source", "PriceFactr"}) {
            auto* control = frame->findChild<QWidget*>(name);
            if (!control || !showsWhole(control, frame)) {
                *cut += std::string(name) + " ";
            }
        }
        tabTo("EEnDt");
    });
    c.step("the event ends a day later", {window, "EEnDt"}, [] {
        press(Qt::Key_Home);
        press(Qt::Key_End, Qt::ShiftModifier);
        type("03/14/2027");
        tabTo("EnTm");
    });
    c.step("the new end is taken", {window, "EnTm"}, [] {
        EXPECT_EQ(shown("EStDt") + " " + shown("EEnDt"), "03/12/2027 03/14/2027");
        press(Qt::Key_F4);
    });
    c.step("F4 goes on to the items window", {kItems, ""});
    EXPECT_TRUE(c.play()) << *seen;
    EXPECT_EQ(*cut, "") << "controls of the event order window not shown whole";

    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    EXPECT_EQ(temp.query("SELECT toshipdt, instoredt, eventst, eventen FROM TmpOrder"),
              "'2027-03-12' | '2027-03-14' | '2027-03-12 10:00:00' | '2027-03-14 16:00:00'\n")
        << "the working order's dates follow the event";
    EXPECT_EQ(temp.query("SELECT trim(partnumbr), orderqnty, date(outdt) FROM TmpItems "
                         "WHERE trim(partnumbr) <> '' ORDER BY rowid"),
              "'TBL60RND' | 6.0 | '2027-03-12'\n'CHRWHTFLD' | 40.0 | '2027-03-12'\n")
        << "the lines keyed go out at the event start";
    testing::OutsideDatabase data(m_installation.dataFile());
    // One booking a day: the move took the old days off as it put the new ones on.
    EXPECT_EQ(data.query("SELECT min(date), max(date), count(*), trim(partnumbr), orderqty "
                         "FROM AvailDtl WHERE deleted = 0 GROUP BY partnumbr, orderqty "
                         "ORDER BY partnumbr"),
              "'2027-03-12' | '2027-03-14' | 3 | 'CHRWHTFLD' | 40.0\n"
              "'2027-03-12' | '2027-03-14' | 3 | 'TBL60RND' | 6.0\n")
        << "the lines are booked over the event's new dates";
}

} // namespace
} // namespace zentu::e2e
