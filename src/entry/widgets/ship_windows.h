// The delivery window ShipFrm "Delivery Information" in the window area, and its searches
// ShipPk and ShipPkLs "Locate A Ship To Record" as modal dialogs. Each lays out its controls
// and hands every event to its controller (entry/ship_frm.h, entry/ship_pk.h) through the
// action wrapper.
#pragma once

#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <QDialog>

#include <map>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zentu::shell {
class Globals;
}
namespace zentu::ui {
class TableModel;
class MainWindow;
} // namespace zentu::ui

// The controllers are only named here: the meta-object compiler reads this header without the
// program's C++20 headers.
namespace zentu::entry {

class ShipFrmController;
class ShipPkController;
class ShipPkLsController;
struct ShipFrmServices;

class ShipFrmWindow : public ui::FormWindow {
    Q_OBJECT
public:
    ShipFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                  const ShipFrmServices& services);
    ~ShipFrmWindow() override;

    ShipFrmController& controller() const { return *m_controller; }
    // The control of a name: a field's box by the field ("company", "taxcat", ...), a caption
    // by its text's name ("LocationLbl", "TypeLbl", "TaxCatLbl", "TaxRateLbl"); null for none.
    QWidget* control(const std::string& name) const;
    QPushButton* venueButton() const { return m_venue; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* removeFromOrderButton() const { return m_removeFromOrder; }
    QPushButton* removeFromListButton() const { return m_removeFromList; }
    QCheckBox* autoCapsOff() const { return m_autoCapsOff; }

    void enable() override;

protected:
    void refreshForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* shownBox(std::string_view field, const char* name);
    void onActivation(bool active) override;
    // The record's values in the boxes, except in the box being typed into; `entered`, the box
    // that is getting the focus, is drawn too, since entering it may have filled it.
    void showRecord(const QWidget* entered = nullptr);
    void button(QPushButton* pressed, void (ShipFrmController::*step)());

    shell::Globals& m_g;
    std::unique_ptr<ShipFrmController> m_controller;
    std::map<std::string, QWidget*> m_controls;
    std::map<QObject*, int> m_boxes; // box -> ShipBox
    QPushButton* m_venue;
    QPushButton* m_find;
    QPushButton* m_save;
    QPushButton* m_removeFromOrder;
    QPushButton* m_removeFromList;
    QCheckBox* m_autoCapsOff;
};

class ShipPkDialog : public QDialog {
    Q_OBJECT
public:
    ShipPkDialog(ShipPkController& search, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QLineEdit* searchBox() const { return m_text; }
    QButtonGroup* options() const { return m_options; }
    QPushButton* searchButton() const { return m_search; }
    QPushButton* quitButton() const { return m_quit; }

    // The close box is Quit.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();

    ShipPkController& m_searchController;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_text;
    QButtonGroup* m_options;
    QPushButton* m_search;
    QPushButton* m_quit;
};

class ShipPkLsDialog : public QDialog {
    Q_OBJECT
public:
    ShipPkLsDialog(ShipPkLsController& list, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~ShipPkLsDialog() override;

    QTableView* grid() const { return m_grid; }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* quitButton() const { return m_quit; }

private:
    void select();

    ShipPkLsController& m_list;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid;
    QPushButton* m_select;
    QPushButton* m_quit;
};

// Shows ShipPk (and its list) modally; the answer is in selectedrn.
void runShipPk(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

// Registers the opener of ShipFrm; its search and tax list are the dialogs above and the
// "Select One" window.
void registerShipWindows(shell::Globals& g, ui::Toolkit& toolkit, ui::MainWindow& mainWindow);

} // namespace zentu::entry
