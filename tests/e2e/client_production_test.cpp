// Production in the client edition, in the real program: Process Orders for Picking, reached
// by keys from the Production menu, opens the production printing controls once the orders
// are gathered; "Print Summary Report Only" previews the batch summary alone, sets no status
// and uses no batch number, and the order windows come back.
#include "counter.h"

#include "data/company.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
namespace d = zentu::data;
using engine::Value;

// Seeds the company's data, drives the real program by keys, then reads the same tables back to
// see what the run left. The edition flag goes to disk before the program starts, while the
// orders, the dates and the batch number go in afterwards through the program's own work areas.
// The steps are only queued until play() runs them, so what they observe is kept in locals
// captured by reference and checked once play() has returned.
class ClientProduction : public AtTheCounter {
protected:
    // The company runs the client edition from its next start.
    void clientEdition() {
        // The fixture's m_installation has already made the demonstration data, so the file exists
        // here. Store and table are locals, released before the test goes on to start().
        auto store = engine::Store::open(m_installation.dataFile().parent_path(), false);
        engine::OpenTable co(store, d::CoCtrl::kTable);
        co.go(1);
        co.replace(d::CoCtrl::naltoacct, Value(true));
        co.update();
    }
};

// A question whose text holds `words`, answered with its default button (Yes).
void answerYes(Counter& c, const std::string& name, const QString& words) {
    // A plain step() compares only the caption and focus, so the label text is searched instead.
    // While an earlier question is still up its text lacks `words`, and the step keeps polling
    // rather than answering the wrong one.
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
        [] { enter(); });
}

TEST_F(ClientProduction, TheSummaryAloneIsPrintedAndNoOrderIsPicked) {
    clientEdition();
    // "0" is not an empty opening, so logIn() also queues the two Daily Setup steps.
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    ASSERT_TRUE(g.gvNaltoAcct);
    auto& areas = g.workAreas();
    engine::OpenTable& order = areas.required(d::Order::kTable);
    for (const char* number : {"0000981", "0000982"}) {
        order.appendBlank();
        // Both orders get toshipdt from gvWsDate, the same day written to stdt and endt below, so
        // a range of that single day covers them.
        order.replace({{d::Order::ordernumbr, Value(number)},
                       {d::Order::status, Value("PLACED")},
                       {d::Order::cleared, Value("Y")},
                       {d::Order::pick, Value("Y")},
                       {d::Order::billco, Value(std::string("Gala ") + number)},
                       {d::Order::toshipdt, Value(g.gvWsDate)},
                       {d::Order::ordtot, Value(300.0)}});
        order.update();
    }
    engine::OpenTable& misc = areas.required(d::MiscData::kTable);
    misc.goTop();
    misc.replace({{d::MiscData::stdt, Value(g.gvWsDate)}, {d::MiscData::endt, Value(g.gvWsDate)}});
    misc.update();
    engine::OpenTable& company = areas.required(d::CoCtrl::kAlias);
    company.goTop();
    // A known value, so the check at the end can tell an untouched number from a used one.
    company.replace({{d::CoCtrl::batchnum, Value("020")}});
    company.update();
    ui::WindowRegistry& windows = m_program->application().toolkit().windows;
    Counter c(mainWindow());

    // The Enter that runs the bar may not return until the dialogs it opens have closed; the steps
    // queued below can play inside that call.
    c.stepWhen(
        "Production's Process Orders for Picking", "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr && !waitingNote(); },
        [] { EXPECT_TRUE(chooseFromMenu('P', {"Process Orders for Picking"})); });
    answerYes(c, "the dates of the selection are confirmed", "Use dates ");
    answerYes(c, "orders already picked are let in", "include orders already picked");
    std::string choices;
    // Starts false and turns true only inside the step, so it cannot pass unless the dialog was
    // inspected.
    bool whole = false;
    std::string windowsWhileChoosing;
    c.stepWhen(
        "the production printing controls open", "the NaltoPrd dialog",
        [] {
            QWidget* dialog = QApplication::activeModalWidget();
            return dialog != nullptr && dialog->objectName() == "NaltoPrd";
        },
        [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            whole = true;
            for (auto* option : dialog->findChildren<QRadioButton*>()) {
                // A checked option gets a star, as in "1 time* | 2 times | ". Two stars in the
                // expected text mean two independent groups of options.
                choices += text(option->text()) + (option->isChecked() ? "*" : "") + " | ";
                whole = whole && showsWhole(option, dialog);
            }
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                whole = whole && showsWhole(button, dialog);
            }
            // Collects the names of windows still open behind the dialog; an empty string means
            // none of the three was.
            for (const char* name : {"KytItmFm", "AcctFrm", "NaltoFrm"}) {
                windowsWhileChoosing += windows.isOpen(name) ? std::string(name) + " " : "";
            }
            // tabTo() gives up silently after 60 Tabs, so it is the next step, waiting for
            // NaltoPks, that shows whether Enter reached the right button.
            tabTo("SummaryCmd");
            enter();
        });
    // With no control named, only the caption and frame are checked. A question appearing first
    // would hold the focus and make this step time out.
    c.step("the batch summary is previewed without a question", {"NaltoPks", ""},
           [] { press(Qt::Key_Escape); });
    // Has no keys: it just keeps play() waiting until the preview has gone and the windows have
    // returned.
    c.stepWhen("the order windows are back", "the items, customer and event order windows",
               [&windows] {
                   return QApplication::activeModalWidget() == nullptr && !waitingNote() &&
                          windows.isOpen("KytItmFm") && windows.isOpen("AcctFrm");
               });
    ASSERT_TRUE(c.play()) << describeScreen(mainWindow());

    EXPECT_TRUE(whole);
    EXPECT_EQ(choices, "1 time* | 2 times | 0 times | Nalto Velk (half page)* | "
                       "Nalto Events (full page) | ");
    EXPECT_EQ(windowsWhileChoosing, "");
    engine::OpenTable& after = g.workAreas().required(d::Order::kTable);
    after.setOrder("ordernumbr");
    for (const char* number : {"0000981", "0000982"}) {
        ASSERT_TRUE(after.seek(Value(number), engine::SeekMode::Exact));
        EXPECT_EQ(std::string(engine::trim(after.text(d::Order::status))), "PLACED") << number;
    }
    engine::OpenTable& counters = g.workAreas().required(d::CoCtrl::kAlias);
    counters.goTop();
    EXPECT_EQ(std::string(engine::trim(counters.text(d::CoCtrl::batchnum))), "020");
    // The test never writes this column, so it must be blank in the demonstration data and stay so
    // through the run.
    EXPECT_EQ(std::string(engine::trim(counters.text(d::CoCtrl::nwbatchnum))), "");
}

} // namespace
} // namespace zentu::e2e
