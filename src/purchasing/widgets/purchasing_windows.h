// The windows of purchasing and the vendors, each a thin layer over its controller: the three
// key-range selection forms (purchasing, receiving, low stock), the Stock Order Form and the
// Stock Receiving Form, "Delete A Stock Order", the vendor search and its list, the vendor
// editor, the item vendor data and the vendor listing. Every action goes through the toolkit's
// action wrapper to its controller; a dialog closes when its controller says it is closed.
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zentu::report {
class ReportWriter;
}
namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::ui {
class TableModel;
}

// The controllers are only named here: the window code's meta-object compiler reads this header
// without the program's C++20 headers.
namespace zentu::purchasing {

class LwStkOrdForm;
class RcvStkForm;
class LowStockForm;
class StkOrderForm;
class ReceivingForm;
class Del1PO;
class VendorPk;
class VndPkLst;
class VendorEditor;
class VendLsFm;
class VendData;
struct KeyControls;

// What a step of a selection form asks of its window.
enum class After { Stay, FocusLength, FocusPosition, FocusGet, FocusQuit, Close };

// The key-range selection forms: the partial-key block, "Sales Items Only", the PO name box or
// the vendor box where the form has one, and its buttons. The hooks reach the form's controller.
struct SelectionHooks {
    std::string objectName;
    std::string caption;
    std::vector<std::string> sources; // "Select the Source Field"
    bool salesOnly = false;
    // The key block as typed, before a button runs.
    std::function<void(int source, bool part, int position, int length, const std::string& from,
                       const std::string& to, bool salesOnly)>
        readKey;
    // "Stock Order Name" (receiving) or the vendor box (low stock); null when the form has none.
    std::function<void(const std::string&)> typeBox;
    std::function<std::string()> boxText;
    std::function<void(char key)> pickVendor; // the vendor box: a letter, a right click (0)
    std::function<void()> leaveBox;
    std::function<After()> enterInBox; // Enter in the PO name box
    std::vector<std::pair<std::string, std::function<After()>>> buttons;
    std::function<After()> quit; // "Quit / Done", Esc, the close box
    std::function<bool()> closed;
};

class SelectionDialog : public ui::FormDialog {
public:
    SelectionDialog(SelectionHooks hooks, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~SelectionDialog() override;

    QPushButton* button(const std::string& caption) const { return m_buttons.at(caption); }
    // "position", "length", "from", "to", "box".
    QLineEdit* box(const std::string& name) const;
    QCheckBox* salesOnly() const { return m_sales; }
    QCheckBox* partBox() const;

    void reject() override;

protected:
    void escape() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readKey();
    void act(const std::function<After()>& action);

    SelectionHooks m_hooks;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<KeyControls> m_key;
    QCheckBox* m_sales = nullptr;
    QLineEdit* m_box = nullptr;
    std::map<std::string, QPushButton*> m_buttons;
};

// The Stock Order Form and the Stock Receiving Form: a grid over the working table, the vendor
// filter, and their buttons.
class PurchaseGridDialog : public ui::FormDialog {
public:
    PurchaseGridDialog(StkOrderForm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    PurchaseGridDialog(ReceivingForm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~PurchaseGridDialog() override;

    QTableView* grid() const { return m_grid; }
    ui::TableModel* model() const { return m_model.get(); }
    QPushButton* button(const std::string& caption) const { return m_buttons.at(caption); }
    QLineEdit* box(const std::string& name) const { return m_boxes.at(name); }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const std::string& caption,
               const std::vector<std::pair<std::string, std::string>>& columns,
               const std::vector<bool>& editable);
    QLineEdit* addBox(const std::string& name, int width);
    QPushButton* addButton(const std::string& caption);
    void act(const std::function<void()>& action);
    void refresh();
    std::int64_t currentRecno() const;
    std::string columnField(int column) const;

    StkOrderForm* m_order = nullptr;
    ReceivingForm* m_receiving = nullptr;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid = nullptr;
    QLabel* m_vendorName = nullptr;
    std::map<std::string, QLineEdit*> m_boxes;
    std::map<std::string, QPushButton*> m_buttons;
    std::vector<std::string> m_fields;
};

class Del1PODialog : public ui::FormDialog {
public:
    Del1PODialog(Del1PO& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QLineEdit* poName() const { return m_name; }
    QPushButton* button(const std::string& caption) const { return m_buttons.at(caption); }
    void reject() override;

protected:
    // Enter in the PO name box does nothing: the deletion asks only from its button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    Del1PO& m_form;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_name;
    std::map<std::string, QPushButton*> m_buttons;
};

class VendorPkDialog : public ui::FormDialog {
public:
    VendorPkDialog(VendorPk& search, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QButtonGroup* options() const { return m_options; }
    QPushButton* button(const std::string& caption) const { return m_buttons.at(caption); }
    void reject() override {}

protected:
    void escape() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    VendorPk& m_search;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_field;
    QButtonGroup* m_options;
    std::map<std::string, QPushButton*> m_buttons;
};

class VndPkLstDialog : public ui::FormDialog {
public:
    VndPkLstDialog(VndPkLst& list, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~VndPkLstDialog() override;
    QTableView* grid() const { return m_grid; }
    void reject() override {}

protected:
    void escape() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void selectCurrent();
    VndPkLst& m_list;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid;
};

class VendorEditorDialog : public ui::FormDialog {
public:
    VendorEditorDialog(VendorEditor& editor, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QLineEdit* box(const std::string& field) const { return m_boxes.at(field); }
    QPushButton* button(const std::string& caption) const { return m_buttons.at(caption); }
    QCheckBox* autoCapsOff() const { return m_autoCaps; }
    // The monthly amounts: this year's twelve and total, then last year's.
    QLineEdit* amount(int year, int month) const {
        return m_months.at(static_cast<std::size_t>(year * 13 + month));
    }
    // The window has no close box: "Done" is the only way out.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void refresh();
    VendorEditor& m_editor;
    ui::Toolkit& m_toolkit;
    std::map<std::string, QLineEdit*> m_boxes;
    std::map<std::string, QPushButton*> m_buttons;
    QCheckBox* m_autoCaps;
    // The monthly amounts, this year's row then last year's, each with its total last.
    std::vector<QLineEdit*> m_months;
};

class VendDataDialog : public ui::FormDialog {
public:
    VendDataDialog(VendData& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QLineEdit* box(int index) const { return m_boxes.at(static_cast<std::size_t>(index)); }

private:
    std::vector<QLineEdit*> m_boxes;
};

class VendLsFmDialog : public ui::FormDialog {
public:
    VendLsFmDialog(VendLsFm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QPushButton* button(const std::string& caption) const { return m_buttons.at(caption); }

private:
    std::map<std::string, QPushButton*> m_buttons;
};

// The procedures LowStockOrd, ReceiveStock, DelStkOrd, Del1StkOrd, VendEdit, VendLsRp, LowStock
// and VendPk, and the windows VendPk, Vendor and VendData opened by name, modal over `parent`.
// `writer` gives the report writer once start-up has made it; `menuBar` saves and restores the
// main menu bar around a layout.
void registerPurchasing(shell::ProcedureRegistry& procedures, shell::Globals& g,
                        ui::Toolkit& toolkit, QWidget* parent,
                        std::function<report::ReportWriter*()> writer,
                        std::function<void()> saveMenuBar, std::function<void()> restoreMenuBar);

// The vendor picker of the running program, for the windows of other folders (the subrental
// form): selectedrn at the chosen vendor, or 0.
std::function<void(shell::Globals&)> vendorPicker(shell::Globals& g, ui::Toolkit& toolkit,
                                                  QWidget* parent);

} // namespace zentu::purchasing
