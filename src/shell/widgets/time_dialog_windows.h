// The windows of the time dialogs "Times": TimeSet (one list) and TimeSet2 (an AM and a PM
// list). A click on a row or Enter chooses it; the arrow keys only move the highlight; Esc and
// the close box answer the empty text. run() shows one modally; the caller then reads gvTod.
#pragma once

#include "shell/time_dialogs.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QListWidget;

namespace zentu::shell {

class Globals;

class TimeSetDialog : public ui::FormDialog {
    Q_OBJECT
public:
    TimeSetDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    static void run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    QListWidget* list() const { return m_list; }
    // The close box.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;

private:
    void choose(int row);

    ui::Toolkit& m_toolkit;
    TimeSet m_times;
    QListWidget* m_list;
};

class TimeSet2Dialog : public ui::FormDialog {
    Q_OBJECT
public:
    TimeSet2Dialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    static void run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    QListWidget* amList() const { return m_am; }
    QListWidget* pmList() const { return m_pm; }
    // The close box.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;

private:
    void choose(QListWidget* list, int row);

    ui::Toolkit& m_toolkit;
    TimeSet2 m_times;
    QListWidget* m_am;
    QListWidget* m_pm;
};

} // namespace zentu::shell
