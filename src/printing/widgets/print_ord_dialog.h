// The window of the PrintOrd dialog "Enter Order Number to Print": lays out the controls of
// PrintOrdController and forwards their events to it; every rule is the controller's.
#pragma once

#include "printing/print_order.h"

#include "ui/toolkit.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zentu::printing {

class PrintOrdDialog : public QDialog {
    Q_OBJECT
public:
    PrintOrdDialog(PrintOrdController& controller, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The opener PrtOrder takes: the dialog, modal, over a fresh controller.
    static std::function<void()> opener(shell::Globals& g, platform::Printers& printers,
                                        std::function<bool()> emailAvailable, ui::Toolkit& toolkit,
                                        QWidget* parent);

    // Esc is Quit.
    void reject() override;

private:
    void act(const std::function<void()>& action);
    void refresh();

    PrintOrdController& m_controller;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_form = nullptr;
    std::vector<QRadioButton*> m_kinds;
    std::vector<QPushButton*> m_slots;
    QPushButton* m_email = nullptr;
    QPushButton* m_showEmail = nullptr;
};

} // namespace zentu::printing
