// The window of the run-time pick list (lkupform): the list ListBox1, the "Esc/Abandon" button
// EscBtn and, in developer mode, the "Info" button InfoCmdBtn1. It has no close box; Enter in
// the list chooses and Esc abandons; on a button Enter or Space presses it and Esc does nothing.
// run() shows it modally; the caller then reads gvLkupVal (and a table source stands on the
// chosen record).
#pragma once

#include "shell/pick_list.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QListWidget;
class QPushButton;

namespace zentu::shell {

class PickListWindow : public ui::FormDialog {
    Q_OBJECT
public:
    // `iconFile` is a host path; a missing file leaves the default icon.
    PickListWindow(PickList& list, ui::Toolkit& toolkit, QWidget* parent = nullptr,
                   const QString& iconFile = {});
    static void run(PickList& list, ui::Toolkit& toolkit, QWidget* parent,
                    const QString& iconFile = {});

    QListWidget* listBox() const { return m_listBox; }
    QPushButton* escButton() const { return m_escButton; }
    QPushButton* infoButton() const { return m_infoButton; }

    // The window closes only by a choice or an abandon.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose();
    void abandon();

    PickList& m_pick;
    ui::Toolkit& m_toolkit;
    QListWidget* m_listBox;
    QPushButton* m_escButton;
    QPushButton* m_infoButton = nullptr;
};

} // namespace zentu::shell
