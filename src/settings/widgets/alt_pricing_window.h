// The window AltPricing ("Alternate Pricing Form"): the source's boxes, its record number and
// the buttons, every event handed to the controller (settings/alt_pricing.h). Closed with its
// close box.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "settings/alt_pricing.h"
#include "settings/widgets/settings_form.h"

#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace zentu::settings {

class AltPricingWindow : public SettingsForm {
    Q_OBJECT
public:
    AltPricingWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    static void run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    AltPricingForm& controller() { return *m_controller; }
    QPlainTextEdit* pathBox() const { return m_path; }
    QLabel* recordNumber() const { return m_record; }

protected:
    void escape() override { reject(); } // the close box, by keys
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refresh() override;

private:
    std::unique_ptr<AltPricingForm> m_controller;
    std::vector<std::pair<std::string_view, QLineEdit*>> m_boxes;
    QPlainTextEdit* m_path;
    QLabel* m_record;
};

} // namespace zentu::settings
