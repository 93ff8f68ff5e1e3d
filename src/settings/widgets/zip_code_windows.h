// The windows of the zip editor ZipEdit and the zip-to-store editor Zip2Store: their boxes and
// buttons, every event handed to the controller (settings/zip_codes.h).
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "report/report_writer.h"
#include "settings/widgets/settings_form.h"
#include "settings/zip_codes.h"
#include "ui/table_model.h"

#include <memory>

class QCheckBox;
class QLabel;
class QTableView;

namespace zentu::settings {

class ZipEditWindow : public SettingsForm {
    Q_OBJECT
public:
    ZipEditWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~ZipEditWindow() override;

    // The form of the bar "Edit Zip Code List", shown modally until it closes.
    static void run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    ZipEdit& controller() { return *m_controller; }
    QLineEdit* codeBox() const { return m_code; }
    QCheckBox* deletedBox() const { return m_deleted; }
    QTableView* list() const { return m_list; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;
    void refresh() override;

private:
    void typedInList(const QString& typed);

    std::unique_ptr<ZipEdit> m_controller;
    std::unique_ptr<ui::TableModel> m_model;
    QLineEdit* m_code;
    QLineEdit* m_city;
    QLineEdit* m_state;
    QCheckBox* m_deleted;
    QTableView* m_list;
    QString m_typed;       // what was typed in the list since a row was last chosen
    bool m_showing = false; // refresh() moving the list's row
};

class Zip2StoreWindow : public SettingsForm {
    Q_OBJECT
public:
    Zip2StoreWindow(shell::Globals& globals, ui::Toolkit& toolkit, report::ReportWriter* writer,
                    QWidget* parent = nullptr);

    static void run(shell::Globals& globals, ui::Toolkit& toolkit, report::ReportWriter* writer,
                    QWidget* parent);

    Zip2Store& controller() { return *m_controller; }
    QLineEdit* storeBox() const { return m_store; }
    QLineEdit* findBox() const { return m_find; }
    QLabel* zipShown() const { return m_zip; }
    QLabel* status() const { return m_status; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refresh() override;

private:
    void storeLeft();

    std::unique_ptr<Zip2Store> m_controller;
    report::ReportWriter* m_writer;
    QLabel* m_zip;
    QLineEdit* m_store;
    QLineEdit* m_find;
    QLabel* m_status;
};

} // namespace zentu::settings
