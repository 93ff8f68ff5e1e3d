// The window of the Addendums dialog "Addendum Selection Form": lays out the boxes of
// AddendumsController and forwards their events to it; every rule is the controller's.
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace zentu::shell {
class Globals;
}

namespace zentu::printing {

class AddendumsController;

class AddendumsDialog : public ui::FormDialog {
    Q_OBJECT
public:
    AddendumsDialog(AddendumsController& controller, ui::Toolkit& toolkit,
                    QWidget* parent = nullptr);

    // The opener PrtAddendum takes: the dialog, modal, over a fresh controller.
    static std::function<void()> opener(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

    // The close box closes it as it stands, as DONE does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void done();

    AddendumsController& m_controller;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QLineEdit* m_number = nullptr;
};

} // namespace zentu::printing
