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
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"
#include "support/keyboard.h"
#include "support/outside_sqlite.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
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

// What is on screen, for a failure message: the window and control with the focus, every
// visible dialog and sub-window with its frame, and the text of a message box.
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
        out += "  dialog \"" + text(top->windowTitle()) + "\" " + rectText(top->frameGeometry());
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            out += ": " + text(box->text());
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
    return out;
}

// The note shown that waits for a key (as "Posting is DONE." does), or nullptr.
inline ui::WaitWindow* noteWaitingForKey() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* note = qobject_cast<ui::WaitWindow*>(top);
        if (note != nullptr && note->isVisible() && note->waitsForKey()) {
            return note;
        }
    }
    return nullptr;
}

// What the keys typed now wait in until it closes: a note waiting for its key, else the modal
// dialog on top (none: the main window).
inline QWidget* waitingOnTop() {
    if (QWidget* note = noteWaitingForKey()) {
        return note;
    }
    return QApplication::activeModalWidget();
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
        // until they are all typed, unless they opened a dialog whose loop they wait in.
        if (!m_typingUnder.empty() && waitingOnTop() == m_typingUnder.back()) {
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
        if (owner && QApplication::activeWindow() != owner) {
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
            m_typingUnder.emplace_back(waitingOnTop());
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

    // Closes the modal dialogs one at a time, each from the loop under it.
    void closeDialogs() {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->done(QDialog::Rejected);
            QTimer::singleShot(5, &m_timers, [this] { closeDialogs(); });
        }
    }

    ui::MainWindow& m_main;
    QObject m_timers;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_failed = false;
    QDeadlineTimer m_deadline;
    QEventLoop* m_loop = nullptr;
    // The dialog on top when each running step's keys began to be typed, innermost last.
    std::vector<QPointer<QWidget>> m_typingUnder;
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

} // namespace zentu::e2e
