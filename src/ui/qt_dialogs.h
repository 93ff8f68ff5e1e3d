// The user dialogs of platform/dialogs.h on Qt: modal message boxes with a title and the
// program's button sets, the wait window, a read-only text window, input of one value and a
// choice from a list. The application installs one for the whole run.
//
// Each box is built by a function a test can call without running it modally
// (makeMessageBox, answerOf), so its texts and buttons can be checked offscreen.
#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QEventLoop;
class QLabel;
class QMessageBox;

namespace zentu::ui {

// The wait window: a small note at the top right of its anchor (the main window). While it
// waits (a timeout, until a key, or both), a key press or a mouse click anywhere ends the wait.
class WaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* anchor = nullptr);

    // Shows the note and, unless it keepShown, waits as the note says; returns whether a key
    // ended the wait. A note with neither timeout nor untilKey waits for a key.
    bool showNote(const platform::WaitNote& note);
    void removeNote();
    QString text() const;
    // Whether the note shown waits, in a loop of its own, for a key or its time.
    bool waiting() const { return m_loop != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
    QLabel* m_label;
    QEventLoop* m_loop = nullptr;
    bool m_keyPressed = false;
};

class QtUserDialogs : public platform::UserDialogs {
public:
    // Boxes open over `parent` (the main window), which may be null.
    explicit QtUserDialogs(QWidget* parent = nullptr);
    ~QtUserDialogs() override;

    platform::Answer message(const platform::MessageBox& box) override;
    bool wait(const platform::WaitNote& note) override;
    void removeNote() override;
    void showText(const std::string& title, const std::string& text) override;
    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& initial = {}) override;
    std::optional<std::size_t> choose(const std::string& title,
                                      const std::vector<std::string>& entries) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& extension,
                                          const std::string& startIn,
                                          const std::string& openCaption = {}) override;

    WaitWindow* waitWindow() const { return m_wait.get(); }

private:
    QPointer<QWidget> m_parent;
    std::unique_ptr<WaitWindow> m_wait;
};

// The message box for `box`, not yet shown: its title, the lines one under the other, the
// buttons of the set in their order with the default one, and the icon. A title wider than
// every line stands in the body as well, above the lines (informativeText), so it is read
// whole.
std::unique_ptr<QMessageBox> makeMessageBox(const platform::MessageBox& box,
                                            QWidget* parent = nullptr);
// The answer for the button clicked in a box from makeMessageBox; a box closed without a
// button is Cancel where the set has one, else its only button.
platform::Answer answerOf(const QMessageBox& box, const QAbstractButton* clicked,
                          platform::Buttons buttons);

} // namespace zentu::ui
