// The client edition's event order at the counter: the company switched to it, the event order
// window reached by F4 from the customer window, the event, its times, the honoree and the
// place keyed there, and the order's out and in dates following the event.
#include "counter.h"

#include "data/company.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "entry/nalto_frm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace zentu::e2e {
namespace {

using keyboard::press;
using keyboard::type;

class EventOrder : public AtTheCounter {
protected:
    // The company runs the client edition from its next start.
    void clientEdition() {
        const auto data = m_installation.startIn() / "Company1" / "Quillar" / "Data";
        // The flag is written straight into the company's tables. The store and the table are
        // locals, so both are gone by the time this returns and the program starts.
        auto store = engine::Store::open(data, false);
        engine::OpenTable co(store, data::CoCtrl::kTable);
        co.go(1);
        co.replace(data::CoCtrl::naltoacct, true);
        co.update();
    }
};

// What the box named `name` of the window with the focus shows.
std::string shown(const char* name) {
    // With no focused widget, or no such box in its window, the result is "(no box)", so a
    // comparison fails with readable text instead of dereferencing null.
    QWidget* window = windowOf(QApplication::focusWidget());
    auto* box = window ? window->findChild<QLineEdit*>(name) : nullptr;
    return box ? text(box->text().trimmed()) : "(no box)";
}

TEST_F(EventOrder, TheEventIsKeyedInTheEventOrderWindowAndTheOrderDatesFollowIt) {
    // Has to come before start(), as the edition is taken up at start-up.
    clientEdition();
    start([](Counter& c) { logIn(c, "0"); });
    const std::string window = entry::naltoFrmCaption();
    // Shared, because the step that fills it runs inside play() and the value is compared after
    // that.
    auto proposed = std::make_shared<std::string>();
    Counter c(mainWindow());
    // Either state lets the step go on. Shift is pressed only when a note waits for a key; on its
    // own it types nothing into a box.
    c.stepWhen("a note may say the pay-by default was taken", "the customer window or a note",
               [&] { return !noteShown().empty() || mismatch(mainWindow(), {" Customer Information ", "FindBtn"}).empty(); },
               [] {
                   if (noteWaits()) {
                       press(Qt::Key_Shift);
                   }
               });
    c.step("the customer window is in front", {" Customer Information ", "FindBtn"},
           [] { press(Qt::Key_F4); });
    c.step("F4 brings the event order window forward on the event start", {window, "EStDt"},
           [proposed] {
               // The day is read before the date is overtyped: the expected Saturday belongs to
               // the proposed date, whereas 01/15/2027 is a Friday.
               QWidget* form = windowOf(QApplication::focusWidget());
               *proposed = text(form->findChild<QLabel*>("EStDtDay")->text());
               // Home, then Shift+End, selects the whole date, so the typing replaces it rather
               // than adding to it.
               press(Qt::Key_Home);
               press(Qt::Key_End, Qt::ShiftModifier);
               type("01/15/2027");
               tabTo("StTm");
           });
    fill(c, window, {{"StTm", "10:00 AM"}, {"EEnDt", "01/16/2027"}}, "EnTm");
    auto picked = std::make_shared<std::string>();
    c.step("T in the end time opens the time list", {window, "EnTm"}, [] { type("t"); });
    c.step("the times to choose from", {"Times", "times"}, [picked] {
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        // The current row is tested before each Down, so a list already on 4PM needs no key. The
        // bound of 40 ends the search when 4PM is not there; the row then current is noted and the
        // check on `picked` fails.
        for (int down = 0; list && down < 40; ++down) {
            if (list->currentItem() && list->currentItem()->text().trimmed() == "4PM") {
                break;
            }
            press(Qt::Key_Down);
        }
        *picked = list && list->currentItem() ? text(list->currentItem()->text().trimmed()) : "";
        // The choice is noted before Enter, which gives the focus back to the end time.
        keyboard::enter();
    });
    c.step("the chosen time is the end time", {window, "EnTm"}, [] { tabTo("Honoree"); });
    fill(c, window, {{"Honoree", "Ada Lane"}}, "ShipAddr1");
    c.step("the place of the event", {window, "ShipAddr1"}, [] {
        type("300 Bluff Way");
        tabTo("Area");
        type("Port Ash");
        tabTo("PrcntDscnt");
    });
    c.step("the event stands in the window", {window, "PrcntDscnt"}, [] {
        // Read before F4, because shown() looks in whichever window has the focus.
        EXPECT_EQ(shown("StTm") + " " + shown("EnTm"), "10:00 AM 4PM");
        EXPECT_EQ(shown("EStDt") + " " + shown("EEnDt"), "01/15/2027 01/16/2027");
        press(Qt::Key_F4);
    });
    // No keys here: the step only confirms where F4 led.
    c.step("F4 goes on to the items window", {kItems, ""});
    // The steps above run here, so the noted values are compared only afterwards.
    EXPECT_TRUE(c.play());
    EXPECT_EQ(*proposed, "Saturday") << "the new order's proposed event start";
    EXPECT_EQ(*picked, "4PM") << "the time chosen from the list";

    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    // The end date 01/16/2027 and the chosen 4PM join as 2027-01-16 16:00:00, while the start time
    // also stays as keyed. Only the area was typed, yet the city holds Port Ash too.
    EXPECT_EQ(temp.query("SELECT estdt, eendt, toshipdt, instoredt, eventst, eventen, trim(sttm), "
                         "trim(honoree), trim(shipaddr1), trim(area), trim(shipcity) FROM TmpOrder"),
              "'2027-01-15' | '2027-01-16' | '2027-01-15' | '2027-01-16' | '2027-01-15 10:00:00' | "
              "'2027-01-16 16:00:00' | '10:00 AM' | 'Ada Lane' | '300 Bluff Way' | 'Port Ash' | "
              "'Port Ash'\n")
        << "the working order's event and dates";
}

} // namespace
} // namespace zentu::e2e
