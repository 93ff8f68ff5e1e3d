// Every window and dialog the program can open by name, opened in the running program: each
// shows whole, inside the main window's area (a dialog inside the main window or the screen),
// with its first control focused.
#include "counter.h"

#include "data/customers.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "shell/open_dbfs.h"
#include "shell/tables_made_when_missing.h"
#include "ui/form_window.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

#include <map>

namespace zentu::e2e {
namespace {

// Windows whose rules name the control they open on, in place of the first in tab order: the
// order header comes forward on its out date; the event list opens on Select (Quit with no
// current entry), so that the grid never chooses a row by itself.
const std::map<std::string, std::vector<std::string>> kOpensOn = {
    {"KYTORDFM", {"datetoship"}},
    {"KYTOLDOR", {"datetoship"}},
    {"EVENTPKLST", {"SelectCmd", "QuitCmd"}},
};

// The first control Tab reaches in `window` from its `content`: visible, enabled and taking the
// focus by Tab.
QWidget* firstControl(QWidget* window, QWidget* content) {
    for (QWidget* w = content->nextInFocusChain(); w && w != content; w = w->nextInFocusChain()) {
        if (w != window && window->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            return w;
        }
    }
    return nullptr;
}

std::string nameOf(QWidget* w) {
    return w ? text(w->objectName()) + " (" + w->metaObject()->className() + ")" : "(none)";
}

// Empty when `window` (a dialog, or the sub-window of a window of the area) shows whole with
// its first control focused (a grid's cell editor is in its grid); else what is wrong.
std::string shownWhole(ui::MainWindow& main, QWidget* window, const std::string& opener) {
    QWidget* content = window;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
        content = sub->widget();
    }
    const QRect inWindow =
        content ? QRect(content->mapTo(window, QPoint(0, 0)), content->size()) : QRect();
    if (!content || !window->rect().contains(inWindow) ||
        content->height() < content->minimumSizeHint().height()) {
        return "its contents do not show whole in its frame " + rectText(frameOf(window));
    }
    const QRect allowed = allowedFrame(main, window);
    if (!allowed.contains(frameOf(window))) {
        return rectText(frameOf(window)) + " runs past " + rectText(allowed);
    }
    QWidget* first = firstControl(window, content);
    QWidget* focus = QApplication::focusWidget();
    if (const auto named = kOpensOn.find(opener); named != kOpensOn.end()) {
        for (const std::string& control : named->second) {
            if (focus && window->isAncestorOf(focus) && text(focus->objectName()) == control) {
                return {};
            }
        }
        return "opens on " + named->second.front() + ", focus on " + nameOf(focus);
    }
    if (!first || !focus || (first != focus && !first->isAncestorOf(focus))) {
        return "first control " + nameOf(first) + ", focus on " + nameOf(focus);
    }
    return {};
}

using EveryWindow = AtTheCounter;

// What windows that rightly open nothing without their data need, put in the program's tables:
// a customer in focus (the delivery window), a category (the category form) and an item's
// picture in focus (the picture viewer).
void seedTheWindowsData(shell::Globals& g) {
    using engine::Value;
    engine::OpenTable& customers = g.workAreas().required(data::AcctInfo::kTable, "the walk");
    customers.goTop();
    while (!customers.eof() && engine::numberValue(customers.text(data::AcctInfo::acctnum)) <= 0) {
        customers.skip(1);
    }
    ASSERT_FALSE(customers.eof()) << "the demonstration company keeps no customer";
    if (!g.workAreas().find(data::InvtCat::kTable)) {
        // As start-up makes them for a company that keeps categories.
        shell::makeInvtCatWhenMissing(g, *shell::folderStore(g, g.IDataDir, true), true);
        ASSERT_TRUE(shell::openTable(g, g.IDataDir, data::InvtCat::kTable,
                                     engine::UseMode::Shared, engine::Buffering::Row,
                                     "shortdesc"));
    }
    engine::OpenTable& categories = g.workAreas().required(data::InvtCat::kTable, "the walk");
    categories.append({{std::string(data::InvtCat::prefix), Value("0300")},
                       {std::string(data::InvtCat::shortdesc), Value("TENTS")},
                       {std::string(data::InvtCat::sdprefix), Value("TENTS          ,0300")}});
    categories.update();
    if (!g.workAreas().find(data::InvtInfo::kTable)) {
        // The pictures' table, where start-up opens it when the company's folder holds it.
        auto store = shell::folderStore(g, g.datadir, true);
        if (!store->hasTable(data::InvtInfo::kTable)) {
            store->createTable(data::InvtInfo::definition());
        }
        ASSERT_TRUE(shell::openTable(g, g.datadir, data::InvtInfo::kTable,
                                     engine::UseMode::Shared, engine::Buffering::None, "ItemNum"));
    }
    engine::OpenTable& pictures = g.workAreas().required(data::InvtInfo::kTable, "the walk");
    const std::string png = "\x89PNG\r\n\x1a\n"; // the viewer shows what the bytes hold
    pictures.append({{std::string(data::InvtInfo::partnumbr), Value("TENT")},
                     {std::string(data::InvtInfo::pic), Value(Value::Bytes{png})},
                     {std::string(data::InvtInfo::notes), Value("Frame tent.")}});
    if (pictures.buffering() != engine::Buffering::None) {
        pictures.update();
    }
}


// Openers that open a dialog of their own name rather than a window of the opener's name.
bool opensAs(const std::string& opener, const std::string& dialog) {
    static const std::map<std::string, std::string> kOpensDialog = {
        // The order status view asks for the date range first.
        {"ORDSTAT", "OpnDtFrm"},
        // The vendor picker opens on its search dialog.
        {"VENDPK", "VendorPk"},
        // The item history asks for its date range first.
        {"ITMHISRP", "GetDates"},
    };
    const auto it = kOpensDialog.find(opener);
    return ui::sameWindowName(dialog, opener) ||
           (it != kOpensDialog.end() && ui::sameWindowName(dialog, it->second));
}

TEST_F(EveryWindow, ShowsWholeWithItsFirstControlFocused) {
    start([](Counter& c) { logIn(c, "0"); });
    seedTheWindowsData(m_program->application().globals());
    ui::WindowRegistry& registry = m_program->application().toolkit().windows;
    const std::vector<std::string> names = registry.openerNames();
    ASSERT_FALSE(names.empty());
    std::string faults;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Counter c(mainWindow());
        bool returned = false;
        std::string seen;
        QPointer<QWidget> pending; // a window left open, measured once it is active
        c.stepWhen(name + " opens", "a dialog over the main window, or the window open",
                   [&] { return QApplication::activeModalWidget() || returned; },
                   [&] {
                       if (QWidget* dialog = QApplication::activeModalWidget()) {
                           seen = shownWhole(mainWindow(), dialog, name);
                           if (!opensAs(name, text(dialog->objectName()))) {
                               seen += " a dialog of another name opened first";
                           }
                           if (!seen.empty()) {
                               seen = "dialog " + text(dialog->objectName()) + " \"" +
                                      text(dialog->windowTitle()) + "\": " + seen;
                           }
                           qobject_cast<QDialog*>(dialog)->done(QDialog::Rejected);
                           return;
                       }
                       // Measured once active, as shown: a window's frame is fitted to its
                       // controls when it shows. Activating it runs its rules of entry (the
                       // order header's pay-by note and dates, passed below).
                       ui::ProgramWindow* opened = registry.find(name);
                       if (auto* dialog = dynamic_cast<QDialog*>(opened)) {
                           // A modeless dialog (the notes, the credit pop-up) is measured as a
                           // dialog: its frame inside the main window or the screen.
                           pending = dialog;
                       } else if (auto* window = dynamic_cast<ui::FormWindow*>(opened)) {
                           pending = window->subWindow();
                       } else {
                           seen = "no window open by that name";
                           return;
                       }
                       // Brought forward as the program brings it, on its named control.
                       if (const auto on = kOpensOn.find(name); on != kOpensOn.end()) {
                           opened->activateAt(on->second.front());
                       } else {
                           opened->activate();
                       }
                   });
        c.stepWhen(name + " is active", "the window opened by name active",
                   [&] {
                       return !pending || QApplication::activeWindow() == pending->window();
                   },
                   [&] {
                       if (!pending) {
                           return;
                       }
                       seen = shownWhole(mainWindow(), pending, name);
                       if (!seen.empty() && !qobject_cast<QMdiSubWindow*>(pending.data())) {
                           seen = "dialog " + text(pending->objectName()) + ": " + seen;
                       }
                   });
        // What opening it left over it (the error handler's questions) is closed in turn.
        int closed = 0;
        c.stepWhen(name + " closes", "no dialog left open", [&] {
            // The order header asks for the dates again each time it is entered without them,
            // and it is entered again when a dialog over it closes: F4 takes the dates offered.
            if (QApplication::activeModalWidget() && ++closed > 3) {
                seen += " (a dialog opens again each time it is closed)";
                keyboard::press(Qt::Key_F4);
                return false;
            }
            // A note that waits for a key (the header's pay-by note) is read and passed.
            if (ui::WaitWindow* note = waitingNote()) {
                note->removeNote();
                return false;
            }
            // The error handler's "No to continue program" keeps the program running.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box && box->button(QMessageBox::No)) {
                box->button(QMessageBox::No)->click();
                return false;
            }
            if (auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                left->done(QDialog::Rejected);
                return false;
            }
            return returned;
        });
        EXPECT_TRUE(c.play([&] {
            // As a procedure opens it: a failure reaches the error handler.
            m_program->application().toolkit().actions.run([&] { registry.open(name); });
            returned = true;
        }));
        if (!seen.empty()) {
            faults += name + ": " + seen + "\n";
        }
        registry.hide(name);
    }
    EXPECT_EQ(faults, "");
}

} // namespace
} // namespace zentu::e2e
