// The windows of the item editor and quick add: InvtEditWindow "Inventory Data Form",
// ItmNumOpDialog "Item Sequence Number Options" and InvtAddIWindow "Inventory Quick Add Form".
// Each box is named after the field it shows; getting the focus and being left go to the
// controller (records/invt_edit.h, records/invt_add_i.h) through the toolkit's action wrapper,
// and a refused value keeps the focus in its box. The windows hold no rules of their own.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell

namespace zentu::items {
struct InvtPkServices;
}

namespace zentu::records {

class InvtEdit;
class InvtAddIForm;
class ItmNumOp;
struct InvtEditServices;

// Registers the bars "EditInventory" and "InvtAddI" and the opener of "InvtEdit", which tests
// the user's rights for every caller. "Find an  Item" runs the item picker with `picker`.
void registerItemEditor(shell::ProcedureRegistry& procedures, shell::Globals& g,
                        ui::Toolkit& toolkit, QWidget* parent, const items::InvtPkServices& picker);

// The editor's services in the running program: the pick lists, ItmNumOp, the item search with
// `picker`, the company password and the time units over `parent`, the linked windows by name.
InvtEditServices invtEditServices(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                                  const items::InvtPkServices& picker);

// Boxes and buttons found by name, for the windows below and their tests.
class ItemForm : public ui::FormDialog {
    Q_OBJECT
public:
    ItemForm(ui::Toolkit& toolkit, QWidget* parent);

    QLineEdit* box(const std::string& field) const;
    QPushButton* button(const QString& caption) const;

protected:
    // `action`, then the window shown again; a failure goes to the error handler.
    void act(const std::function<void()>& action);
    virtual void showRecord() = 0;
    // A box bound to `field`; `leave` returns false to keep the focus in it.
    QLineEdit* lineBox(const std::string& field, int maxLength,
                       std::function<void()> enter,
                       std::function<bool(const std::string&)> leave);
    QPushButton* actionButton(const QString& caption, std::function<void()> action);
    bool eventFilter(QObject* watched, QEvent* event) override;

    ui::Toolkit& m_toolkit;
    std::map<std::string, QLineEdit*> m_boxes;
    std::map<QObject*, std::function<void()>> m_entries;
    std::map<QObject*, std::function<bool(const std::string&)>> m_leaves;
    std::map<QObject*, std::function<bool(QKeyEvent*)>> m_keys;
    bool m_refocusing = false;
};

class InvtEditWindow : public ItemForm {
    Q_OBJECT
public:
    InvtEditWindow(InvtEdit& editor, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    // The window on the current item, modal until it closes.
    static void run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                    const items::InvtPkServices& picker);

    QCheckBox* check(const std::string& field) const;
    QRadioButton* snOption(int n) const { return m_sn[n]; }
    QLabel* currentYearTotal() const { return m_currentTotal; }

    void reject() override;

protected:
    void showRecord() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void addCheck(const std::string& field, const QString& caption, std::function<void(bool)> set);
    void showBox(const std::string& field, bool shown);

    InvtEdit& m_editor;
    std::map<std::string, QCheckBox*> m_checks;
    std::map<std::string, QLabel*> m_labels;
    QRadioButton* m_sn[3];
    QRadioButton* m_bySku;
    QRadioButton* m_byDesc;
    QCheckBox* m_invoice;
    QCheckBox* m_screen;
    QPlainTextEdit* m_message;
    QPlainTextEdit* m_pickMessage;
    QLabel* m_currentTotal;
    QLabel* m_lastTotal;
    QWidget* m_timeUnits;
    QWidget* m_categoryRow;
};

class ItmNumOpDialog : public ui::FormDialog {
    Q_OBJECT
public:
    ItmNumOpDialog(ItmNumOp& dialog, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QPushButton* lowestButton() const { return m_lowest; }
    QPushButton* highestButton() const { return m_highest; }
    void reject() override;

private:
    void act(const std::function<void()>& action);
    ItmNumOp& m_dialog;
    ui::Toolkit& m_toolkit;
    QPushButton* m_lowest;
    QPushButton* m_highest;
};

class InvtAddIWindow : public ItemForm {
    Q_OBJECT
public:
    InvtAddIWindow(InvtAddIForm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    static void run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);
    void reject() override;

protected:
    void showRecord() override;
    void closeEvent(QCloseEvent* event) override;

private:
    InvtAddIForm& m_form;
};

} // namespace zentu::records
