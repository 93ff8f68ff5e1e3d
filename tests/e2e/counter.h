// A user at the counter, for the end-to-end tests: the program as main() composes it, on a
// fresh demonstration installation, driven by keys sent where the focus is.
//
// The program asks most of its questions in modal dialogs, each running its own event loop
// until it closes, so a test cannot wait for one in straight-line code. A scene is therefore a
// list of steps played from the event loop that is running: each step waits, with a limit, for
// the window it expects (the window with the focus, lying whole in the main window's area,
// with the named control visible and focused), then types its keys. The next step is polled
// before the keys go, so it runs in the loop of a dialog those keys open, or of a note that
// waits for a key.
#pragma once

#include "app/composition.h"
#include "entry/kyt_ord_fm.h"
#include "items/kyt_itm_fm.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"
#include "support/keyboard.h"
#include "support/outside_sqlite.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QObject>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentu::e2e {

// The window a control lives in: its sub-window of the window area, or its dialog.
inline QWidget* windowOf(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow()) {
            return w;
        }
    }
    return nullptr;
}

inline std::string text(const QString& s) { return s.toStdString(); }

inline std::string rectText(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
           std::to_string(r.x()) + "," + std::to_string(r.y());
}

// The rectangle a window must lie in: the window area for its sub-windows, else the main
// window's frame, or the screen when that is larger.
inline QRect allowedFrame(const ui::MainWindow& main, QWidget* window) {
    if (qobject_cast<QMdiSubWindow*>(window)) {
        return main.windowArea()->viewport()->rect();
    }
    QRect screen = main.screen() ? main.screen()->geometry() : QRect();
    return main.frameGeometry().united(screen);
}

// The frame of `window` in the coordinates allowedFrame() uses.
inline QRect frameOf(QWidget* window) {
    if (qobject_cast<QMdiSubWindow*>(window)) {
        return window->geometry();
    }
    return window->frameGeometry();
}

// Whether all of `control` shows inside `window` (not clipped by a collapsed frame).
inline bool showsWhole(QWidget* control, QWidget* window) {
    if (!control->isVisible()) {
        return false;
    }
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    return window->rect().contains(inWindow);
}

// The wait window while it waits for a key (or its timeout); nullptr when no note waits.
inline ui::WaitWindow* waitingNote() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* note = qobject_cast<ui::WaitWindow*>(top); note && note->waiting()) {
            return note;
        }
    }
    return nullptr;
}

// What the program waits in for the user: the note of the wait window, else the modal dialog
// on top; nullptr when the program waits in its own event loop.
inline QWidget* waitingForTheUser() {
    if (ui::WaitWindow* note = waitingNote()) {
        return note;
    }
    return QApplication::activeModalWidget();
}

// The text of the transient note shown now (defined with the note helpers below).
inline std::string noteShown();

// The cell the items grid's cursor stands in, as the screen shows it: the line number and the
// column heading under the cell editor, "line 2 Order"; empty when no cell editor shows.
inline std::string gridCursor(const ui::MainWindow& main) {
    auto* grid = main.findChild<QTableView*>("LnItmGrid");
    auto* editor = grid ? grid->findChild<QWidget*>("cellEditor") : nullptr;
    if (!editor || !editor->isVisible()) {
        return {};
    }
    const QModelIndex cell = grid->indexAt(editor->geometry().center());
    const QAbstractItemModel& lines = *grid->model();
    return "line " + text(lines.index(cell.row(), 0).data().toString()) + " " +
           text(lines.headerData(cell.column(), Qt::Horizontal).toString());
}

// What is on screen, for a failure message: the window and control with the focus, every
// visible dialog and sub-window with its frame, the text of a message box, and where the items
// grid's cursor stands.
inline std::string describeScreen(const ui::MainWindow& main) {
    std::string out;
    QWidget* focus = QApplication::focusWidget();
    QWidget* window = focus ? windowOf(focus) : nullptr;
    out += "focus: " + (focus ? text(focus->objectName()) + " (" + focus->metaObject()->className() + ")"
                              : std::string("(none)"));
    out += " in \"" + (window ? text(window->windowTitle()) : std::string()) + "\"";
    QWidget* active = QApplication::activeWindow();
    out += ", active window \"" + (active ? text(active->windowTitle()) : std::string("(none)")) +
           "\"\n";
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top == &main) {
            continue;
        }
        if (top->objectName() == "WaitWindow") {
            out += "  note \"" + noteShown() + "\"\n";
            continue;
        }
        out += "  dialog \"" + text(top->windowTitle()) + "\" " + rectText(top->frameGeometry());
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            out += ": " + text(box->text());
        }
        if (auto* note = qobject_cast<ui::WaitWindow*>(top)) {
            out += ": " + text(note->text()) + (note->waiting() ? " (waiting)" : "");
        }
        out += "\n";
    }
    for (QMdiSubWindow* sub : main.windowArea()->subWindowList()) {
        if (sub->isVisible()) {
            out += "  window \"" + text(sub->windowTitle()) + "\" " + rectText(sub->geometry()) +
                   (sub == main.windowArea()->activeSubWindow() ? " (active)" : "") + "\n";
        }
    }
    out += "  window area " + rectText(main.windowArea()->viewport()->rect()) + "\n";
    if (const std::string cursor = gridCursor(main); !cursor.empty()) {
        out += "  the items grid's cursor in " + cursor + "\n";
    }
    return out;
}

// Tabs, as a user watching the screen does, until the control `name` has the focus; stops
// after as many Tabs as a window has controls, leaving the step that follows to say where
// the focus went.
inline void tabTo(const char* name) {
    for (int tabs = 0; tabs < 60 && keyboard::focusedName() != name; ++tabs) {
        keyboard::press(Qt::Key_Tab);
    }
}

// What a step waits for: the window with the focus (its caption) and the control of that
// window (its object name) that must show whole; with `focused`, the control has the focus.
// No control: the window alone (a message box).
struct Expect {
    std::string window;
    std::string control;
    bool focused = true;
};

// Empty when the screen shows `expect`, else what differs.
inline std::string mismatch(const ui::MainWindow& main, const Expect& expect) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* window = focus ? windowOf(focus) : QApplication::activeWindow();
    if (!window || text(window->windowTitle()) != expect.window) {
        return "the focus is not in that window";
    }
    const QRect allowed = allowedFrame(main, window);
    if (!allowed.contains(frameOf(window))) {
        return "the window " + rectText(frameOf(window)) + " runs past " + rectText(allowed);
    }
    if (expect.control.empty()) {
        return {};
    }
    QWidget* control = window->findChild<QWidget*>(QString::fromStdString(expect.control));
    if (!control) {
        return "the window has no control of that name";
    }
    if (expect.focused && control != focus && !control->isAncestorOf(focus)) {
        return "that control does not have the focus";
    }
    if (!showsWhole(control, window)) {
        return "that control does not show whole";
    }
    return {};
}

class Counter {
public:
    // How long a step waits for its window before it fails: a limit for a broken key path,
    // far above what the slowest machine takes.
    static constexpr int kStepLimitMs = 20000;

    explicit Counter(ui::MainWindow& main) : m_main(main) {}

    // Waits for `expect`, then runs `keys` (typing where the focus is).
    void step(std::string name, Expect expect, std::function<void()> keys = {}) {
        m_steps.push_back({std::move(name), std::move(expect), {}, std::move(keys)});
    }
    // Waits until `ready` holds (a state no window shows, such as a window gone), then runs
    // `keys`.
    void stepWhen(std::string name, std::string what, std::function<bool()> ready,
                  std::function<void()> keys = {}) {
        Step s{std::move(name), {std::move(what), {}}, std::move(ready), std::move(keys)};
        m_steps.push_back(std::move(s));
    }

    // Plays the steps while `body` runs (body may open modal dialogs, start-up does), then
    // waits for the steps left. A failed step is reported with what was on screen, and every
    // dialog left open is closed so that `body` returns. True when every step ran.
    bool play(const std::function<void()>& body = {}) {
        m_next = 0;
        m_failed = false;
        m_deadline = QDeadlineTimer(kStepLimitMs);
        schedulePoll();
        if (body) {
            body();
        }
        QEventLoop loop;
        m_loop = &loop;
        if (!done()) {
            loop.exec();
        }
        m_loop = nullptr;
        m_steps.clear();
        return !m_failed;
    }

    ui::MainWindow& mainWindow() { return m_main; }

private:
    struct Step {
        std::string name;
        Expect expect;
        std::function<bool()> ready; // set for stepWhen; else the screen must show `expect`
        std::function<void()> keys;
    };

    bool done() const { return m_failed || m_next >= m_steps.size(); }

    // Each poll is owned by m_timers, so that one still waiting when this counter is gone (a
    // start-up counter once start-up returned) never runs.
    void schedulePoll() { QTimer::singleShot(5, &m_timers, [this] { poll(); }); }

    void poll() {
        if (m_failed) {
            closeDialogs();
            return;
        }
        // A step's keys let the event loop run between two of them; the next step waits
        // until they are all typed, unless they opened a dialog or a waiting note whose loop
        // they wait in.
        if (!m_typingUnder.empty() && waitingForTheUser() == m_typingUnder.back()) {
            schedulePoll();
            return;
        }
        if (m_next >= m_steps.size()) {
            if (m_loop) {
                m_loop->quit();
            }
            return;
        }
        // A window manager gives the keyboard to a modal dialog when it opens and back to the
        // main window when it closes; the offscreen platform does neither reliably.
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner && m_main.isVisible()) {
            owner = &m_main;
        }
        // A modeless dialog the user is working in (the notes) keeps the keyboard.
        QWidget* active = QApplication::activeWindow();
        const bool modeless = active && active != &m_main && qobject_cast<QDialog*>(active) &&
                              !QApplication::activeModalWidget();
        if (owner && active != owner && !modeless) {
            owner->activateWindow();
            schedulePoll();
            return;
        }
        Step& s = m_steps[m_next];
        const std::string differs =
            s.ready ? (s.ready() ? std::string() : std::string("not yet")) : mismatch(m_main, s.expect);
        if (!differs.empty()) {
            if (m_deadline.hasExpired()) {
                fail(s, differs);
                return;
            }
            schedulePoll();
            return;
        }
        ++m_next;
        m_deadline = QDeadlineTimer(kStepLimitMs);
        schedulePoll(); // before the keys: they may open a dialog with a loop of its own
        if (s.keys) {
            const auto keys = s.keys; // the steps may be cleared once the keys have run
            m_typingUnder.emplace_back(waitingForTheUser());
            keys();
            m_typingUnder.pop_back();
        }
    }

    void fail(const Step& s, const std::string& differs) {
        m_failed = true;
        std::string expected = "\"" + s.expect.window + "\"";
        if (!s.expect.control.empty()) {
            expected += " with " + s.expect.control + (s.expect.focused ? " focused" : " shown");
        }
        ADD_FAILURE() << "step " << m_next + 1 << " \"" << s.name << "\": expected " << expected
                      << "; " << differs << ". Found " << describeScreen(m_main);
        closeDialogs();
        if (m_loop) {
            m_loop->quit();
        }
    }

    // Closes the waiting notes and the modal dialogs one at a time, each from the loop under
    // it.
    void closeDialogs() {
        if (ui::WaitWindow* note = waitingNote()) {
            note->removeNote();
            QTimer::singleShot(5, &m_timers, [this] { closeDialogs(); });
        } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->done(QDialog::Rejected);
            QTimer::singleShot(5, &m_timers, [this] { closeDialogs(); });
        }
    }

    ui::MainWindow& m_main;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_failed = false;
    QDeadlineTimer m_deadline;
    QEventLoop* m_loop = nullptr;
    // What the program waited in when each running step's keys began to be typed, innermost
    // last.
    std::vector<QPointer<QWidget>> m_typingUnder;
    // Owns every poll still pending, so that none runs once the counter is gone: play()
    // returns as soon as its last step has run, often with the next poll already queued,
    // and the program's next event loop would run it on a counter that no longer exists.
    QObject m_timers;
};

// A fresh demonstration installation in a temporary folder, made as `zentu --demo DIR` makes
// it, and the program over it.
class Installation {
public:
    Installation() : m_start(std::filesystem::path(m_dir.path().toStdString()) / "demo") {
        app::makeDemoWhenMissing(m_start);
    }
    const std::filesystem::path& startIn() const { return m_start; }
    // The company's tables, read as another program reads them.
    std::filesystem::path dataFile() const {
        return m_start / "Company1" / "Quillar" / "Data" / "zentu.db";
    }

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_start;
};

// The program as main() composes it over a fresh demonstration installation.
class AtTheCounter : public ::testing::Test {
protected:
    // The program as main() makes it over the installation, started with `steps` played
    // through start-up's dialogs. Fails the test when start-up ended the program.
    void start(const std::function<void(Counter&)>& steps) {
        m_program = std::make_unique<app::Program>(m_installation.startIn());
        Counter counter(m_program->application().mainWindow());
        steps(counter);
        std::optional<int> ended;
        counter.play([&] { ended = m_program->start(); });
        ASSERT_FALSE(ended) << "start-up ended the program with " << *ended;
    }

    ui::MainWindow& mainWindow() { return m_program->application().mainWindow(); }

    // Login with the initial password and, on the day's first start, the day opened with
    // `opening` in the drawer (none: the day is open already).
    static void logIn(Counter& c, const QString& opening) {
        c.step("the first start says the initial password", {"Your users need to be set up.", ""},
               [] { keyboard::enter(); });
        c.step("the login asks for the password", {"User Information Form", "password"},
               [] { keyboard::type("KB7"); keyboard::enter(); });
        c.step("Okay takes the focus once the password is known", {"User Information Form", "okay"},
               [] { keyboard::enter(); });
        if (opening.isEmpty()) {
            return;
        }
        c.step("the day is opened with the cash in the drawer", {"Daily Setup", "balance"},
               [opening] { keyboard::type(opening); keyboard::enter(); });
        c.step("Okay takes the focus once the balance is in", {"Daily Setup", "okay"},
               [] { keyboard::enter(); });
    }

    Installation m_installation;
    std::unique_ptr<app::Program> m_program;
};

// Where the cursor of the grid `LnItmGrid` of `window` stands, as the user sees it: "line N
// Header" from the row and column under the focused cell editor; "(not in the grid)" when the
// focus is elsewhere.
inline std::string gridCursor(QWidget* window) {
    auto* grid = window ? window->findChild<QTableView*>("LnItmGrid") : nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (!grid || !focus || !grid->viewport()->isAncestorOf(focus)) {
        return "(not in the grid)";
    }
    const QModelIndex at = grid->indexAt(focus->geometry().center());
    if (!at.isValid()) {
        return "(between cells)";
    }
    return "line " + text(grid->model()->index(at.row(), 0).data().toString().trimmed()) + " " +
           text(grid->model()->headerData(at.column(), Qt::Horizontal).toString());
}

// The rows of a grid whose second column of `columns` (by header) holds something, one line
// each: the cells trimmed and separated by " | ".
inline std::string gridRows(QTableView* grid, const std::vector<std::string>& columns) {
    if (!grid) {
        return "(no grid)";
    }
    QAbstractItemModel* model = grid->model();
    std::vector<int> picked;
    for (const std::string& name : columns) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (text(model->headerData(c, Qt::Horizontal).toString()) == name) {
                picked.push_back(c);
            }
        }
    }
    std::string out;
    for (int r = 0; r < model->rowCount(); ++r) {
        std::string row;
        bool filled = false;
        for (std::size_t n = 0; n < picked.size(); ++n) {
            const std::string cell = text(model->index(r, picked[n]).data().toString().trimmed());
            filled = filled || (n == 1 && !cell.empty());
            row += (n ? " | " : "") + cell;
        }
        if (filled) {
            out += row + "\n";
        }
    }
    return out;
}

// Presses `key` as the window system delivers it: a shortcut (the menu bar's Alt+letter) sees
// it first, and an open menu takes it before the control with the focus.
inline void pressAsTheSystemDoes(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target) {
        target = keyboard::focused() ? keyboard::focused() : QApplication::activeWindow();
    }
    if (target) {
        QTest::keyClick(target, key, modifiers);
    }
}

// Opens the menu-bar pad whose access key is `pad` (Alt+letter) and runs its bar `bar`
// (1 = the first shown), by the arrow keys and Enter as a user does.
inline void runMenuBar(Qt::Key pad, int bar) {
    pressAsTheSystemDoes(pad, Qt::AltModifier);
    for (int down = 1; down < bar; ++down) {
        pressAsTheSystemDoes(Qt::Key_Down);
    }
    pressAsTheSystemDoes(Qt::Key_Return);
}

// Shift+Tabs back until the control `name` has the focus, as tabTo() goes forward.
inline void backTabTo(const char* name) {
    for (int tabs = 0; tabs < 60 && keyboard::focusedName() != name; ++tabs) {
        keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
    }
}

// The text of a PDF file as pdftotext (poppler-utils) reads it, laid out as on the page; empty
// when the file cannot be read.
inline std::string pdfText(const std::filesystem::path& pdf) {
    const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
            out.append(chunk, n);
        }
        pclose(pipe);
    }
    return out;
}


// The pop-up menu that is down now (the innermost one), or null.
inline QMenu* menuDown() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Presses `key` in the menu that is down, where a key pressed while a menu is open goes.
inline void pressInMenu(int key) {
    if (QMenu* menu = menuDown()) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(menu, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        if (QMenu* now = menuDown()) {
            QApplication::sendEvent(now, &up);
        }
        keyboard::settle();
    }
}

// Opens the pad of the main menu bar whose access key is `key` (Alt with it), as a user does.
inline void openPad(ui::MainWindow& main, char key) {
    main.activateWindow();
    keyboard::settle();
    const QString mark = QString("&") + QChar(key);
    for (QAction* pad : main.menuBar()->actions()) {
        if (pad->isVisible() && pad->text().contains(mark, Qt::CaseInsensitive)) {
            main.menuBar()->setActiveAction(pad); // what Alt and the access key do
            keyboard::settle();
            return;
        }
    }
}

// Moves down the menu that is down with the arrow key until its entry `caption` (without its
// access-key mark) is the active one, then presses Enter on it: a sub-menu opens, a bar runs.
// Stops after as many presses as the menu has entries.
inline void chooseInMenu(const QString& caption) {
    QMenu* menu = menuDown();
    if (!menu) {
        return;
    }
    const int entries = static_cast<int>(menu->actions().size());
    for (int n = 0; n <= entries; ++n) {
        QAction* active = menu->activeAction();
        if (active && active->text().remove('&') == caption) {
            pressInMenu(Qt::Key_Return);
            return;
        }
        pressInMenu(Qt::Key_Down);
    }
}

// The text of the transient note shown now (the wait window), empty when none shows.
inline std::string noteShown() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* note = qobject_cast<ui::WaitWindow*>(widget); note && note->isVisible()) {
            return note->text().toStdString();
        }
    }
    return {};
}

// Whether a transient note waits now, in a loop of its own, for a key or its time.
inline bool noteWaits() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* note = qobject_cast<ui::WaitWindow*>(widget);
            note && note->isVisible() && note->waiting()) {
            return true;
        }
    }
    return false;
}

} // namespace zentu::e2e

#include <QKeyEvent>
#include <QMenu>

#include <cctype>

// The toolkit's own entry for a key that may be a shortcut, as its test library uses it: true
// when a shortcut (a pad's Alt+letter) took the key.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                  const QString& text, bool autorep, ushort count);

namespace zentu::e2e {

// A key as the keyboard gives it while the menu bar is in play: a pad's Alt+letter reaches the
// menu bar through the toolkit's shortcuts, and while a pad's menu is open every key goes to
// that menu; otherwise the key goes where the focus is.
inline void pressForMenus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                          const QString& text = {}) {
    if (QWidget* menu = QApplication::activePopupWidget()) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(menu, &down);
        keyboard::settle();
        return;
    }
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                  : QApplication::activeWindow();
    if (target && qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1)) {
        keyboard::settle();
        return;
    }
    keyboard::press(key, modifiers, text);
}

// Chooses a bar of the main menu by keys: Alt+`padKey` opens the pad, then in each menu Down
// moves to the caption and Enter opens its pop-up or runs its bar (which may open a dialog
// and wait in its loop: call it as a step's keys). False, with the menus closed, when a
// caption is not in its menu.
inline bool chooseFromMenu(char padKey, const std::vector<std::string>& captions) {
    pressForMenus(Qt::Key_A + (std::toupper(padKey) - 'A'), Qt::AltModifier);
    for (const std::string& caption : captions) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            return false;
        }
        const auto shown = [&] {
            return menu->activeAction() &&
                   menu->activeAction()->text().remove('&').toStdString() == caption;
        };
        for (int downs = 0; downs < 40 && !shown(); ++downs) {
            pressForMenus(Qt::Key_Down);
        }
        if (!shown()) {
            while (QApplication::activePopupWidget()) {
                pressForMenus(Qt::Key_Escape);
            }
            return false;
        }
        pressForMenus(Qt::Key_Return);
    }
    return true;
}

// Clicks `control` with the left button, as the mouse does (a press, then a release): in its
// middle, or `where` in its coordinates (a check box's box); then lets what the click set going
// run.
inline void clickOn(QWidget* control, std::optional<QPoint> where = std::nullopt) {
    if (!control) {
        return;
    }
    const QPointF at = where ? QPointF(*where) : QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(at);
    QPointer<QWidget> target = control;
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    if (target) {
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    }
    keyboard::settle();
}

// ---- Keying a customer, an order's dates and its lines, as the counter does.

// One box of a window and what is typed into it.
struct Typed {
    const char* control;
    QString text;
};

// Types each box of `boxes` in turn in `window`, Tabbing from one to the next as a user does,
// and then Tabs on to `then`: a step a box, each waiting for its box to have the focus.
inline void fill(Counter& c, const std::string& window, const std::vector<Typed>& boxes,
                 const char* then) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const char* next = i + 1 < boxes.size() ? boxes[i + 1].control : then;
        const QString value = boxes[i].text;
        c.step(std::string("type the ") + boxes[i].control, {window, boxes[i].control},
               [value, next] { keyboard::type(value); tabTo(next); });
    }
}

// The customer window's Find Customer, then the search's Add New Customer: the new account in
// the customer editor, then its delivery location saved from the delivery window.
inline void addCustomer(Counter& c) {
    c.step("the customer window opens on Find Customer", {" Customer Information ", "FindBtn"},
           [] { keyboard::enter(); });
    c.step("the search asks for a value", {"Locate A Customer", "SearchValue"},
           [] { tabTo("AddCmd"); });
    c.step("Tab reaches Add New Customer", {"Locate A Customer", "AddCmd"},
           [] { keyboard::enter(); });
    c.step("the editor opens on the new account's company",
           {"Customer Billing Information", "Company"}, [] { tabTo("Company"); });
    fill(c, "Customer Billing Information",
         {{"Company", "Harbor Lights Events"},
          {"firstname", "Nora"},
          {"lastname", "Vale"},
          {"addr1", "12 Pier Road"},
          {"city", "Port Ash"},
          {"zip", "66101"},
          {"phone", "2075550142"}},
         "Done");
    c.step("Done closes the editor", {"Customer Billing Information", "Done"},
           [] { keyboard::enter(); });
    c.step("the customer window shows the new customer", {" Customer Information ", "FindBtn"},
           [] { keyboard::press(Qt::Key_F4); });
    c.step("F4 brings the delivery window forward on its first box",
           {"Delivery Information", "company"});
    fill(c, "Delivery Information",
         {{"company", "Cliffside Pavilion"},
          {"firstname", "Ike"},
          {"lastname", "Moss"},
          {"addr1", "300 Bluff Way"},
          {"city", "Port Ash"},
          {"zip", "66102"}},
         "SaveCmd");
    c.step("Tab reaches Save This Address", {"Delivery Information", "SaveCmd"},
           [] { keyboard::enter(); });
    c.step("the address is saved and the focus stays", {"Delivery Information", ""});
}

// From the delivery window the user goes on to the order header, which asks for the out and
// due dates with the event's times, and leaves the focus on Long Term.
inline void keyDates(Counter& c) {
    c.step("the delivery window stays once the address is saved", {"Delivery Information", ""},
           [] { keyboard::press(Qt::Key_F4); });
    c.step("F4 brings the order header forward and it asks for the dates",
           {"Enter Dates & Times", "datetoship"}, [] { tabTo("datetoship"); });
    fill(c, "Enter Dates & Times",
         {{"datetoship", "01/15/2027"},
          {"InStoreDt", "01/18/2027"},
          {"EStDt", "01/16/2027"},
          {"StTm", "10:00"},
          {"EEnDt", "01/16/2027"},
          {"EnTm", "16:00"}},
         "UseDates");
    c.step("Tab reaches the button that takes the dates", {"Enter Dates & Times", "UseDates"},
           [] { keyboard::enter(); });
    c.step("the header takes the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"});
}

inline const std::string kItems = items::kytItmFmCaption();

// The items window, found by its caption, and its grid of lines.
inline QWidget* itemsWindow(ui::MainWindow& main) {
    for (QMdiSubWindow* sub : main.windowArea()->subWindowList()) {
        if (text(sub->windowTitle()) == items::kytItmFmCaption()) {
            return sub;
        }
    }
    return nullptr;
}
inline QTableView* itemsGrid(ui::MainWindow& main) {
    QWidget* window = itemsWindow(main);
    return window ? window->findChild<QTableView*>("LnItmGrid") : nullptr;
}

// A step in the items window's grid: it waits for the window with the grid's cursor on `cell`
// ("line 2 Order"); `seen` keeps what the last look found, for the failure message.
inline void inGrid(Counter& c, std::string name, const std::string& cell,
                   std::function<void()> keys, std::shared_ptr<std::string> seen) {
    ui::MainWindow& main = c.mainWindow();
    c.stepWhen(std::move(name), "the items window with the grid's cursor on " + cell,
               [&main, cell, seen] {
                   const std::string differs = mismatch(main, {kItems, "LnItmGrid"});
                   *seen = differs.empty() ? "the cursor on " + gridCursor(itemsWindow(main))
                                           : "in the items window, " + differs;
                   return differs.empty() && gridCursor(itemsWindow(main)) == cell;
               },
               std::move(keys));
}

// Moves the grid's cursor by `key` (Tab, Up, Down) until it stands on `cell`, as a user
// watching the grid does; stops after a line's cells, leaving the next step to say where it is.
inline std::function<void()> moveTo(const std::string& cell, int key = Qt::Key_Tab) {
    return [cell, key] {
        for (int keys = 0; keys < 12; ++keys) {
            QWidget* focus = QApplication::focusWidget();
            if (focus && gridCursor(windowOf(focus)) == cell) {
                return;
            }
            keyboard::press(key);
        }
    };
}

// One line keyed as the counter does: the item number into the Item cell, its quantity into
// the Order cell, then on to the next line's Item cell.
inline void keyLine(Counter& c, int line, const QString& item, const QString& qty,
                    std::shared_ptr<std::string> seen) {
    const std::string n = std::to_string(line);
    inGrid(c, "type item " + item.toStdString() + " on line " + n, "line " + n + " Item",
           [item] { keyboard::type(item); keyboard::press(Qt::Key_Tab); }, seen);
    inGrid(c, "the item is found and the cursor goes to its quantity", "line " + n + " Order",
           [qty, next = "line " + std::to_string(line + 1) + " Item"] {
               keyboard::type(qty);
               moveTo(next)();
           },
           seen);
}

// A new customer with a delivery location, the order's dates, one rental line, placed; the
// screen cleared afterwards.
inline void placeOrder(Counter& c) {
    c.step("the customer window opens on Find Customer", {" Customer Information ", "FindBtn"},
           [] { keyboard::enter(); });
    c.step("the search asks for a value", {"Locate A Customer", "SearchValue"},
           [] { tabTo("AddCmd"); });
    c.step("Tab reaches Add New Customer", {"Locate A Customer", "AddCmd"},
           [] { keyboard::enter(); });
    c.step("the editor opens on the new account's company",
           {"Customer Billing Information", "Company"}, [] { tabTo("Company"); });
    fill(c, "Customer Billing Information",
         {{"Company", "Juniper Hall Weddings"},
          {"firstname", "Ada"},
          {"lastname", "Reyes"},
          {"addr1", "4 Mill Lane"},
          {"city", "Port Ash"},
          {"zip", "66101"},
          {"phone", "2075550177"}},
         "Done");
    c.step("Done closes the editor", {"Customer Billing Information", "Done"},
           [] { keyboard::enter(); });
    c.step("the customer window shows the new customer", {" Customer Information ", "FindBtn"},
           [] { keyboard::press(Qt::Key_F4); });
    c.step("F4 brings the delivery window forward", {"Delivery Information", "company"});
    fill(c, "Delivery Information",
         {{"company", "Juniper Hall"},
          {"firstname", "Ada"},
          {"lastname", "Reyes"},
          {"addr1", "9 Orchard Road"},
          {"city", "Port Ash"},
          {"zip", "66102"}},
         "SaveCmd");
    c.step("Tab reaches Save This Address", {"Delivery Information", "SaveCmd"},
           [] { keyboard::enter(); });
    c.step("the delivery window stays once the address is saved", {"Delivery Information", ""},
           [] { keyboard::press(Qt::Key_F4); });
    c.step("F4 brings the order header forward and it asks for the dates",
           {"Enter Dates & Times", "datetoship"}, [] { tabTo("datetoship"); });
    fill(c, "Enter Dates & Times",
         {{"datetoship", "02/12/2027"},
          {"InStoreDt", "02/15/2027"},
          {"EStDt", "02/13/2027"},
          {"StTm", "11:00"},
          {"EEnDt", "02/13/2027"},
          {"EnTm", "18:00"}},
         "UseDates");
    c.step("Tab reaches the button that takes the dates", {"Enter Dates & Times", "UseDates"},
           [] { keyboard::enter(); });
    c.step("the header takes the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("TimeQty"); });
    c.step("the order is billed for one time unit", {entry::kytOrdFmCaption(), "TimeQty"}, [] {
        keyboard::type("1");
        tabTo("TimeUnit");
    });
    c.step("a key in the Unit box opens the time units", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { keyboard::type("W"); });
    c.step("the weekend is chosen from the time units", {"Select One", "ListBox1"}, [] {
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        for (int keys = 0; list && keys < 5; ++keys) {
            if (list->currentItem() && list->currentItem()->text().trimmed() == "WEEKEND") {
                break;
            }
            keyboard::press(Qt::Key_Down);
        }
        keyboard::enter();
    });
    c.step("the weekend is the order's unit; F4 goes on to the lines",
           {entry::kytOrdFmCaption(), "TimeUnit"}, [] { keyboard::press(Qt::Key_F4); });
    c.stepWhen(
        "type a table on line 1", "the items window's grid on line 1 Item",
        [] {
            QWidget* focus = QApplication::focusWidget();
            return focus && gridCursor(windowOf(focus)) == "line 1 Item";
        },
        [] {
            keyboard::type("TBL60RND");
            keyboard::press(Qt::Key_Tab);
        });
    c.stepWhen(
        "the item is found and the cursor goes to its quantity",
        "the items window's grid on line 1 Order",
        [] {
            QWidget* focus = QApplication::focusWidget();
            return focus && gridCursor(windowOf(focus)) == "line 1 Order";
        },
        [] {
            keyboard::type("6");
            keyboard::press(Qt::Key_Down);
        });
    c.step("Ctrl+S places the order", {kItems, ""},
           [] { keyboard::press(Qt::Key_S, Qt::ControlModifier); });
    c.step("placing asks to keep the delivery address keyed", {"Confirmation requested.", ""},
           [] { keyboard::enter(); });
    c.step("the order is placed; Ctrl+W clears the screen", {kItems, ""},
           [] { keyboard::press(Qt::Key_W, Qt::ControlModifier); });
}

} // namespace zentu::e2e
