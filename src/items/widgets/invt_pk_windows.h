// The two windows of the item picker, both modal and captioned "Select Inventory Item", neither
// closable from the title bar: the search dialog over InvtPkSearch and the result list over
// InvtPkList, whose grid is a ui::TableModel on invt in its current order (the table's rows are
// read as they are shown, never all of them). Every action goes through the toolkit's action
// wrapper to its controller; a window closes when its controller says it is closed.
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zentu::engine {
class OpenTable;
}
namespace zentu::shell {
class Globals;
}
namespace zentu::ui {
class TableModel;
}

// The controllers are only named here: the window code's meta-object compiler reads this header
// without the program's C++20 headers.
namespace zentu::items {

class InvtPkSearch;
class InvtPkList;
struct InvtPkServices;

class InvtPkSearchDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtPkSearchDialog(InvtPkSearch& search, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* searchButton() const { return m_search; }
    QPushButton* abandonButton() const { return m_abandon; }
    QPushButton* categoryButton() const { return m_category; }
    QLineEdit* categoryDescription() const { return m_description; }
    QLineEdit* categoryPrefix() const { return m_prefix; }

    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void showState();

    InvtPkSearch& m_searchState;
    ui::Toolkit& m_toolkit;
    QLabel* m_label;
    QLineEdit* m_field;
    QPushButton* m_search;
    QPushButton* m_abandon;
    QPushButton* m_category;
    QLineEdit* m_description;
    QLineEdit* m_prefix;
    bool m_focusedOnce = false;
};

class InvtPkListDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtPkListDialog(InvtPkList& list, engine::OpenTable& invt, ui::Toolkit& toolkit,
                     QWidget* parent = nullptr);
    ~InvtPkListDialog() override;

    QLineEdit* keyField() const { return m_key; }
    QTableView* grid() const { return m_grid; }
    ui::TableModel* model() const { return m_model.get(); }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* abandonButton() const { return m_abandon; }
    QLabel* marker() const { return m_marker; }

    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);

    InvtPkList& m_list;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QLineEdit* m_key;
    QTableView* m_grid;
    QPushButton* m_select;
    QPushButton* m_abandon;
    QLabel* m_marker;
};

// The picker's services in the running program: its two windows and the "Select One" list
// over `parent`, F3 taken on the toolkit's key traps, the item information window by name in
// its registry.
InvtPkServices invtPkServices(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

} // namespace zentu::items
