// The window of the production printing choices NaltoPrd "Production Printing Controls"
// (entry/nalto_prd.h): modal, two groups of option buttons and three buttons; its close box
// abandons.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "entry/nalto_prd.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QButtonGroup;

namespace zentu::entry {

class NaltoPrdDialog : public ui::FormDialog {
    Q_OBJECT
public:
    NaltoPrdDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    static void run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

    NaltoPrdController& controller() { return m_choices; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(void (NaltoPrdController::*button)());

    ui::Toolkit& m_toolkit;
    NaltoPrdController m_choices;
    bool m_answered = false;
};

} // namespace zentu::entry
