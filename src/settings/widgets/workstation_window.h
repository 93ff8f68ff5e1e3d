// The window of the workstation controls form WS: one row per control of the controller
// (settings/workstation_form.h) in a scrolled area, a "SET" button beside each printer, and the
// warning on every close.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "settings/widgets/settings_form.h"
#include "settings/workstation_form.h"

#include <map>
#include <memory>
#include <string>

namespace zentu::settings {

class WsWindow : public SettingsForm {
    Q_OBJECT
public:
    WsWindow(shell::Globals& globals, ui::Toolkit& toolkit, const platform::PrinterList& printers,
             QWidget* parent = nullptr);

    // The form of the bar "Edit Workstation Control Data", shown modally until it closes.
    static void run(shell::Globals& globals, ui::Toolkit& toolkit,
                    const platform::PrinterList& printers, QWidget* parent);

    WsForm& controller() { return *m_controller; }
    QWidget* control(const std::string& field) const;

    void done(int result) override;

protected:
    void refresh() override;

private:
    std::unique_ptr<WsForm> m_controller;
    std::map<std::string, QWidget*> m_controls;
};

} // namespace zentu::settings
