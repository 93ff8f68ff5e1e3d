// The windows of the customer: AcctFrm " Customer Information " in the window area, its credit
// pop-up FinFrm, the searches AcctPk "Locate A Customer" and CaterPk "Locate A Caterer", and
// their result list AccPkLst "Entries to Choose From", whose grid is a ui::TableModel over
// acctinfo in the search's order. Each lays out its controls and hands every event to its
// controller (entry/customer_window.h, entry/customer_search.h) through the action wrapper.
#pragma once

#include "ui/form_dialog.h"
#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::ui {
class TableModel;
class MainWindow;
} // namespace zentu::ui

// The controllers are only named here: the meta-object compiler reads this header without the
// program's C++20 headers.
namespace zentu::entry {

class CustomerWindowController;
class SearchDialogBase;
class CustomerSearchController;
class CatererSearchController;
class ResultListController;
struct CustomerWindowServices;
struct CustomerSearchServices;

class AcctFrmWindow : public ui::FormWindow {
    Q_OBJECT
public:
    AcctFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                  const CustomerWindowServices& services);
    ~AcctFrmWindow() override;

    CustomerWindowController& controller() const { return *m_controller; }
    // The box of a control name ("Company", "AcctNum", "Locked", "intmemo", ...); null for none.
    QWidget* control(const std::string& name) const;
    QPushButton* findButton() const { return m_find; }
    QPushButton* agingButton() const { return m_aging; }
    QPushButton* importButton() const { return m_import; }

protected:
    void refreshForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* shownBox(const char* name, int width);
    void onActivation(bool active) override;

    shell::Globals& m_g;
    std::unique_ptr<CustomerWindowController> m_controller;
    std::map<std::string, QWidget*> m_controls;
    std::map<QObject*, int> m_edited; // box -> EditBox
    QPushButton* m_find;
    QPushButton* m_aging;
    QPushButton* m_import;
};

class FinFrmWindow : public QDialog, public ui::ProgramWindow {
    Q_OBJECT
public:
    FinFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~FinFrmWindow() override;

    QLineEdit* box(const std::string& label) const;

    // ProgramWindow.
    void show() override;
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
    void changeEvent(QEvent* event) override;

private:
    shell::Globals& m_g;
    ui::Toolkit& m_toolkit;
    std::map<std::string, QLineEdit*> m_boxes;
};

// AcctPk and CaterPk: one layout, the TEMP box and Add New Customer only for customers.
class SearchDialog : public ui::FormDialog {
    Q_OBJECT
public:
    SearchDialog(CustomerSearchController& search, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    SearchDialog(CatererSearchController& search, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QLineEdit* searchBox() const { return m_text; }
    QButtonGroup* options() const { return m_options; }
    QCheckBox* tempsIn() const { return m_temps; }
    QPushButton* searchButton() const { return m_search; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* quitButton() const { return m_quit; }

    // The close box is Quit.
    void reject() override;

protected:
    void escape() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(bool customers);
    void after(int closes);

    SearchDialogBase& m_base;
    CustomerSearchController* m_customers = nullptr;
    CatererSearchController* m_caterers = nullptr;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_text = nullptr;
    QButtonGroup* m_options = nullptr;
    QCheckBox* m_temps = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_quit = nullptr;
};

class ResultListDialog : public ui::FormDialog {
    Q_OBJECT
public:
    ResultListDialog(ResultListController& list, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~ResultListDialog() override;

    QTableView* grid() const { return m_grid; }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* quitButton() const { return m_quit; }

    // The close box is Quit.
    void reject() override;

protected:
    void escape() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void select();

    ResultListController& m_list;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid;
    QPushButton* m_select;
    QPushButton* m_quit;
    bool m_closing = false;
};

// The search services of the running program: the list shown as a modal dialog.
CustomerSearchServices searchServices(ui::Toolkit& toolkit, const CustomerSearchServices& base,
                                      QWidget* parent);
// Shows AcctPk or CaterPk modally; the answer is in selectedrn.
void runAcctPk(shell::Globals& g, ui::Toolkit& toolkit, const CustomerSearchServices& services,
               QWidget* parent);
void runCaterPk(shell::Globals& g, ui::Toolkit& toolkit, const CustomerSearchServices& services,
                QWidget* parent);

// Registers the openers of AcctFrm and FinFrm and the procedures AcctPk and CaterPk.
void registerCustomerWindows(shell::Globals& g, ui::Toolkit& toolkit, ui::MainWindow& mainWindow,
                             shell::ProcedureRegistry& procedures,
                             const CustomerWindowServices& windowServices,
                             const CustomerSearchServices& searchServices);

} // namespace zentu::entry
