// The windows of the event picker (entry/event_pk.h): the search dialog EventPk "Select Event",
// the result list EventPkLst "Entries to Choose From" over a ui::TableModel, and the dialog
// EventName "Enter Event Name". All three are modal and opened by name.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "entry/event_pk.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zentu::ui {
class BoundLineEdit;
class TableModel;
} // namespace zentu::ui

namespace zentu::entry {

class EventPkDialog : public ui::FormDialog {
    Q_OBJECT
public:
    EventPkDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    EventPkController& controller() { return m_search; }
    QWidget* control(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void abandon();

    ui::Toolkit& m_toolkit;
    EventPkController m_search;
    ui::BoundLineEdit* m_text = nullptr;
    QCheckBox* m_openOnly = nullptr;
};

class EventPkLstDialog : public ui::FormDialog {
    Q_OBJECT
public:
    EventPkLstDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~EventPkLstDialog() override;

    EventPkLstController& controller() { return m_list; }
    QTableView* grid() const { return m_grid; }
    QWidget* control(const QString& name) const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select();
    void quit();

    ui::Toolkit& m_toolkit;
    EventPkLstController m_list;
    QTableView* m_grid;
    std::unique_ptr<ui::TableModel> m_model;
    QPushButton* m_select;
    QPushButton* m_quit;
    bool m_closing = false;
};

class EventNameDialog : public ui::FormDialog {
    Q_OBJECT
public:
    EventNameDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);
};

// Registers the openers "EventPk", "EventPkLst" and "EventName".
void registerEventPkDialogs(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

} // namespace zentu::entry
