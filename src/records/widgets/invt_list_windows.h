// The windows of the item lists and checks, each a thin layer over its controller: the modeless
// category window InvtCatE, the multi-item editor's search window and grid, the browse that
// shows DUPS and the ledger code fix, and the picture viewer InvtInfo. Every action goes
// through the toolkit's action wrapper to its controller; a dialog closes when its controller
// says it is closed.
#pragma once

#include "ui/browse_dialog.h"
#include "ui/form_dialog.h"
#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zentu::engine {
class OpenTable;
}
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
namespace zentu::records {

class InvtCatForm;
class InvtPkBy;
class InvtEdLs;
class InvtInfoView;

// Where "Print List" and the duplicate listing go: the program's report writer once start-up
// has made it, else null.
using WriterSource = std::function<report::ReportWriter*()>;

class InvtCatEWindow : public ui::FormWindow {
    Q_OBJECT
public:
    InvtCatEWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                   report::ReportWriter* writer);
    ~InvtCatEWindow() override;

    QLineEdit* box(const std::string& field) const { return m_boxes.at(field); }
    QPushButton* button(const std::string& caption) const { return m_buttons.at(caption); }
    QRadioButton* sortOption(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refreshForm() override;

private:
    void act(const std::function<void()>& action);

    std::unique_ptr<InvtCatForm> m_form;
    std::map<std::string, QLineEdit*> m_boxes;
    std::map<std::string, QPushButton*> m_buttons;
    QButtonGroup* m_sorts;
};

class InvtPkByDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtPkByDialog(InvtPkBy& search, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QRadioButton* option(int index) const;
    QPushButton* doneButton() const { return m_done; }

    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);

    InvtPkBy& m_search;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_field;
    QButtonGroup* m_options;
    QPushButton* m_done;
};

class InvtEdLsDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtEdLsDialog(InvtEdLs& grid, engine::OpenTable& invt, ui::Toolkit& toolkit,
                   QWidget* parent = nullptr);
    ~InvtEdLsDialog() override;

    QLineEdit* keyField() const { return m_key; }
    QTableView* grid() const { return m_grid; }
    ui::TableModel* model() const { return m_model.get(); }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* doneButton() const { return m_done; }

    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);

    InvtEdLs& m_gridState;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QLineEdit* m_key;
    QTableView* m_grid;
    QPushButton* m_select;
    QPushButton* m_done;
};

// The browse of the DUPS listing and the ledger code fix: the forms toolkit's.
using BrowseDialog = ui::BrowseDialog;

class InvtInfoDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtInfoDialog(InvtInfoView& view, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QLabel* picture() const { return m_picture; }
    QPlainTextEdit* notes() const { return m_notes; }
    QPushButton* doneButton() const { return m_done; }

    // The close box closes it as Done does.
    void reject() override;

private:
    void finish();

    InvtInfoView& m_view;
    ui::Toolkit& m_toolkit;
    QLabel* m_picture;
    QPlainTextEdit* m_notes;
    QPushButton* m_done;
};

// Registers the procedures InvtCatEd, EditPNs, InvtDupChk and ILCFix and the window openers
// InvtCatE (in `area`) and InvtInfo (modal over `parent`).
void registerItemLists(shell::ProcedureRegistry& procedures, shell::Globals& g,
                       ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                       WriterSource writer);

} // namespace zentu::records
