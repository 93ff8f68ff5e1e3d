// The window of the company controls form Company: the header fields with "Print Info" and
// "Done" above a frame of thirteen pages, every control laid out from the controller's table
// (settings/company_form.h) and every event handed to the controller.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "settings/company_form.h"
#include "settings/widgets/settings_form.h"

#include <map>
#include <memory>
#include <string>

class QGridLayout;
class QLabel;
class QTabWidget;

namespace zentu::settings {

class CompanyWindow : public SettingsForm {
    Q_OBJECT
public:
    // How "Print Info" shows its pages (the report writer's preview); empty: not shown.
    using ShowReport = std::function<void(const report::Document&)>;

    CompanyWindow(shell::Globals& globals, ui::Toolkit& toolkit, ShowReport showReport = {},
                  QWidget* parent = nullptr);

    // The form of the bar "Edit Company Control Data", shown modally until it closes.
    static void run(shell::Globals& globals, ui::Toolkit& toolkit, ShowReport showReport,
                    QWidget* parent);

    CompanyForm& controller() { return *m_controller; }
    QTabWidget* pages() const { return m_pages; }
    QWidget* control(const std::string& field) const;

    void done(int result) override;

protected:
    void refresh() override;

private:
    QWidget* makeControl(const CompanyControl& c, QWidget* page, QGridLayout* grid, int row,
                         int column);
    void editMemo(const std::string& field, const QString& caption);

    shell::Globals& m_globals;
    std::unique_ptr<CompanyForm> m_controller;
    ShowReport m_showReport;
    QTabWidget* m_pages;
    QLabel* m_internetLabel = nullptr;
    QLabel* m_chrg2Label = nullptr;
    std::map<std::string, QWidget*> m_controls;
};

} // namespace zentu::settings
