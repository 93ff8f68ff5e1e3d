// The windows of the customer records: the editor AcctEdit "Customer Billing Information", its
// read-only form AcctVu, and the notes window AccNotes "Edit Customer Notes". Each lays out its
// controls and hands every event to its controller (records/acct_edit.h,
// records/acct_notes.h) through the action wrapper.
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::ui {
class MainWindow;
}

// The controllers are only named here: the meta-object compiler reads this header without the
// program's C++20 headers.
namespace zentu::records {

class AcctEditController;
class AccNotesController;
struct AcctEditServices;

class AcctEditWindow : public ui::FormDialog, public ui::ProgramWindow {
    Q_OBJECT
public:
    // `view`: the read-only AcctVu.
    AcctEditWindow(shell::Globals& g, ui::Toolkit& toolkit, const AcctEditServices& services,
                   bool view, QWidget* parent = nullptr);
    ~AcctEditWindow() override;

    AcctEditController& controller() const { return *m_controller; }
    // False when the set-up failed (reported by the error handler): nothing to show.
    bool ready() const { return m_controller != nullptr; }
    // A control by its name ("Company", "typepaycd", "ccnum", "Done", ...); null for none.
    QWidget* control(const std::string& name) const;

    // ProgramWindow.
    void show() override { QDialog::show(); }
    void hide() override { QDialog::hide(); }
    void activate() override;
    void refresh() override { refreshForm(); }
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {pos().y(), pos().x()}; }
    bool isShown() const override { return isVisible(); }
    void focusControl(std::string_view name) override;
    void setIcon(const std::string&) override {}
    void release() override { done(0); }

    // Done: the record committed, the window closed; it stays open when the commit failed.
    void pressDone();
    // Done is the only exit.
    void reject() override {}

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool action(const std::function<void()>& run) { return m_toolkit.actions.run(run); }
    QLineEdit* box(const std::string& name, int width);
    void refreshForm();

    shell::Globals& m_g;
    ui::Toolkit& m_toolkit;
    std::string m_name;
    std::unique_ptr<AcctEditController> m_controller;
    std::map<std::string, QWidget*> m_controls;
    std::map<QObject*, int> m_boxes; // box -> AcctBox
    std::map<QObject*, int> m_lists; // box -> AcctList
    std::map<std::string, QCheckBox*> m_checks; // field -> check box
    bool m_refreshing = false;
};

// Opened from a modal editor it is that editor's child, so that it takes input while the editor
// is open; it then closes with the editor, storing what it shows.
class AccNotesWindow : public ui::FormDialog, public ui::ProgramWindow {
    Q_OBJECT
public:
    AccNotesWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~AccNotesWindow() override;

    QPlainTextEdit* intMemo() const { return m_int; }
    QPlainTextEdit* extMemo() const { return m_ext; }
    QLineEdit* company() const { return m_company; }
    QPushButton* doneButton() const { return m_done; }

    // ProgramWindow.
    void show() override { QDialog::show(); }
    void hide() override { QDialog::hide(); }
    void activate() override;
    void refresh() override;
    void move(ui::WindowPosition position) override { QDialog::move(position.left, position.top); }
    ui::WindowPosition position() const override { return {pos().y(), pos().x()}; }
    bool isShown() const override { return isVisible(); }
    void focusControl(std::string_view) override {}
    void setIcon(const std::string&) override {}
    void release() override { close(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void store(QPlainTextEdit* memo);

    ui::Toolkit& m_toolkit;
    std::unique_ptr<AccNotesController> m_controller;
    QPlainTextEdit* m_int;
    QPlainTextEdit* m_ext;
    QLineEdit* m_company;
    QPushButton* m_done;
};

// Registers the openers "AcctEdit", "AcctVu" and "AccNotes" and the menu procedure
// "EditCustomers"; Get Customer Record runs the procedure "AcctPk".
void registerCustomerRecords(shell::Globals& g, ui::Toolkit& toolkit, ui::MainWindow& mainWindow,
                             shell::ProcedureRegistry& procedures);

} // namespace zentu::records
