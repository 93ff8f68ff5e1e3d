// The order view from availability and the version viewer, offscreen: what each twin shows of
// the Order View Form, and the dialog's buttons handing the viewer back and forth.
#include "views/widgets/view_windows.h"

#include "data/availability.h"
#include "data/printing.h"
#include "engine/store.h"
#include "shell/folders.h"
#include "shell/procedure_registry.h"
#include "ui/toolkit.h"
#include "ui/window_registry.h"
#include "views/ord_his.h"
#include "views/ord_vu_frm.h"
#include "views/ord_vu_pvt.h"

#include "../views_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace zentu::views::test {
namespace {

namespace Ln = data::OrdItem;
namespace fs = std::filesystem;
using engine::Value;

// Tests windows whose opening call does not return until the view is closed. A test therefore
// hands its checks to onEveryView, which runs them from a timer while the opening call is still
// waiting.
class VersionWindows : public ViewsFixture {
protected:
    // Runs `each` on every modal view that comes up while `open` runs (the count from 0); each
    // must close its view.
    void onEveryView(const std::function<void(OrdVuFrmWindow&, int)>& each,
                     const std::function<void()>& open) {
        // The timer has to be running before open() is called: a modal view blocks there, and its
        // own event loop is what delivers the ticks that reach the view.
        int seen = 0;
        int polls = 0;
        QTimer poll;
        // A QPointer turns null when its window is destroyed, so a later view created at the same
        // address is not taken for the one already handled.
        QPointer<QWidget> last;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* view = qobject_cast<OrdVuFrmWindow*>(QApplication::activeModalWidget());
            // Ticks keep coming while a view is up; comparing with last hands each view over once,
            // and the visibility test waits until it is really shown.
            if (view && view != last && view->isVisible()) {
                last = view;
                each(*view, seen++);
            }
            // Polling gives up after 2000 ticks of 5 ms, about ten seconds.
            if (++polls > 2000) {
                poll.stop();
            }
        });
        poll.start(5);
        open();
        poll.stop();
    }

    static bool shows(QWidget* window, const char* caption) {
        for (auto* label : window->findChildren<QLabel*>()) {
            // The whole caption must match, trailing blanks included, which is why the caller asks
            // for "Event Type " with its blank.
            if (label->text() == caption) {
                return true;
            }
        }
        return false;
    }

    ui::Toolkit toolkit;
};

TEST_F(VersionWindows, TheViewFromAvailabilityShowsTheOrderWithoutButtonsOrItsOwnFields) {
    saveOrder("0000102", {{std::string(Ord::status), "POSTED"}},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}},
               {{std::string(Ln::linenumbr), 2}, {std::string(Ln::partnumbr), "X"}}});
    // Stays empty if no view comes up, so the comparison after the call also proves that the
    // checks ran.
    std::string seen;
    onEveryView(
        [&](OrdVuFrmWindow& view, int) {
            seen = view.objectName().toStdString() + " \"" + view.windowTitle().toStdString() +
                   "\" " + view.box(std::string(Ord::ordernumbr))->text().toStdString() + " " +
                   std::to_string(view.lineGrid()->model()->rowCount()) + " lines";
            // Only visible buttons sitting directly on the view are collected. Buttons inside
            // nested widgets are passed over, and a single one found here would lengthen the text
            // and fail the comparison.
            for (auto* button : view.findChildren<QPushButton*>()) {
                if (button->isVisibleTo(&view) && button->parent() == &view) {
                    seen += " button " + button->text().toStdString();
                }
            }
            // A null box means this twin has no such field at all, unlike eventtype below, which
            // is there but read-only.
            EXPECT_EQ(nullptr, view.box(std::string(Ord::followupdt)));
            EXPECT_EQ(nullptr, view.box(std::string(Ord::storecd)));
            EXPECT_TRUE(view.box(std::string(Ord::eventtype))->isReadOnly());
            EXPECT_FALSE(view.box(std::string(Ord::billemail))->isReadOnly());
            EXPECT_TRUE(shows(&view, "Event Type "));
            view.reject();
        },
        [&] { openOrdVuPvt(*g, toolkit, nullptr, "0000102"); });
    EXPECT_EQ("OrdVuPvt \"Order View From Availability\" 0000102 2 lines", seen);
    // Checked after the view has closed: its work area must not stay open behind it.
    EXPECT_FALSE(g->workAreas().find("vuitemsp"));
}

TEST_F(VersionWindows, TheOpenerTakesTheOrderOfTheAvailabilityListsRow) {
    saveOrder("0000102", {}, {});
    shell::ProcedureRegistry procedures;
    registerVersionWindows(toolkit.windows, procedures, *g, toolkit, nullptr, nullptr);
    EXPECT_TRUE(procedures.isRegistered("ordhis_1"));
    // The opener is called by name and gets no order number, so the row appended here, current in
    // its work area, is its source for 0000102.
    temp->createTable(data::TmpAvail::definition());
    g->workAreas()
        .use(temp, data::TmpAvail::kTable, engine::UseMode::Exclusive)
        .append({{std::string(data::TmpAvail::ordernumbr), Value("0000102")}});
    std::string seen;
    onEveryView(
        [&](OrdVuFrmWindow& view, int) {
            seen = view.box(std::string(Ord::ordernumbr))->text().toStdString();
            view.reject();
        },
        [&] { toolkit.windows.open(kOrdVuPvt); });
    EXPECT_EQ("0000102", seen);
}

TEST_F(VersionWindows, TheVersionDialogShowsTheViewerAndTakesItsPreviousBack) {
    // Each version gets a master with one record and a detail with as many lines as the version
    // number: one for version 1, two for version 2. The line count in the view thus tells which
    // version's detail was read.
    for (int version : {1, 2}) {
        const std::string number = "0000123";
        const fs::path block = shell::historyFolder(*g) / data::VerHist::blockFolder(number);
        fs::create_directories(block);
        const auto store = engine::Store::open(block);
        const std::string master = data::VerHist::masterName(number, version);
        store->createTable(
            data::VerHist::masterDefinition(company->definition(Ord::kTable), master));
        engine::OpenTable(store, master)
            .append({{std::string(Ord::ordernumbr), Value(number)},
                     {std::string(Ord::ordversion), Value(double(version))}});
        const std::string detail = data::VerHist::detailName(number, version);
        store->createTable(
            data::VerHist::detailDefinition(company->definition(Ln::kTable), detail));
        engine::OpenTable lines(store, detail);
        for (int n = 1; n <= version; ++n) {
            lines.append({{std::string(Ln::ordernumbr), Value(number)},
                          {std::string(Ln::linenumbr), Value(double(n))},
                          {std::string(Ln::partnumbr), Value("TENT")}});
        }
    }
    OrdHis1Window dialog(*g, toolkit, nullptr);
    dialog.show();
    EXPECT_EQ("Specify Order Version to View ", dialog.windowTitle().toStdString());
    EXPECT_EQ("0000000 00", dialog.orderBox()->text().toStdString() + " " +
                                dialog.versionBox()->text().toStdString());
    dialog.orderBox()->setText("123");
    dialog.versionBox()->setText("2");
    // setText does not emit editingFinished, so the signal is sent by hand to let the dialog take
    // the typed values as if the user had left the box.
    Q_EMIT dialog.versionBox()->editingFinished();
    std::vector<std::string> seen;
    onEveryView(
        [&](OrdVuFrmWindow& view, int n) {
            std::string buttons;
            // isVisibleTo asks whether a button would show together with its view, so the captions
            // collected are the ones this twin offers.
            for (const char* caption : {"PRIOR", "NEXT", "Print", "Copy", "Previous", "Next"}) {
                if (view.button(caption)->isVisibleTo(&view)) {
                    buttons += std::string(" ") + caption;
                }
            }
            // The first view, n = 0, is left through Previous and the second through reject, so
            // two entries are expected: version 2 with two lines, then version 1 with one.
            seen.push_back(view.objectName().toStdString() + " " +
                           view.box(std::string(Ord::ordversion))->text().toStdString() + " " +
                           std::to_string(view.lineGrid()->model()->rowCount()) + " lines" +
                           buttons);
            // The second view is closed by its close box: the dialog waits.
            n == 0 ? view.button("Previous")->click() : view.reject();
        },
        [&] { dialog.displayButton()->click(); });
    EXPECT_EQ((std::vector<std::string>{"OrdHisVu 2 2 lines Previous Next",
                                        "OrdHisVu 1 1 lines Previous Next"}),
              seen);
    // The typed 123 and 2 have become 0000123 and 01: the number is padded to seven digits, and
    // Previous moved the dialog's version from 2 down to 1.
    EXPECT_EQ("0000123 01", dialog.orderBox()->text().toStdString() + " " +
                                dialog.versionBox()->text().toStdString());
}

} // namespace
} // namespace zentu::views::test
