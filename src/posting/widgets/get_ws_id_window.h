// The window of GetWsID, "Enter One-Time Workstation ID": the ID box and its two buttons, each
// event handed to the controller (posting/post_on_dt.h) through the action wrapper. It is not
// modal; open() shows it and returns.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "posting/post_on_dt.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QLineEdit;
class QPushButton;

namespace zentu::posting {

class GetWsIDWindow : public ui::FormDialog {
    Q_OBJECT
public:
    GetWsIDWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // Shows a new window, which deletes itself when closed.
    static GetWsIDWindow* open(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

    QLineEdit* idBox() const { return m_id; }
    QPushButton* useButton() const { return m_use; }
    QPushButton* doNotUseButton() const { return m_doNotUse; }

private:
    ui::Toolkit& m_toolkit;
    GetWsID m_controller;
    QLineEdit* m_id;
    QPushButton* m_use;
    QPushButton* m_doNotUse;
};

} // namespace zentu::posting
