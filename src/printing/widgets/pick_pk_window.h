// The window PickPk "Select Items for Picking": the list of orders to pick in a grid, with its
// four buttons; every rule is the PickPk controller's.
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include "printing/st_prod.h"

#include <functional>
#include <memory>

class QPushButton;
class QTableView;

namespace zentu::ui {
class TableModel;
}

namespace zentu::printing {

class PickPkWindow : public ui::FormDialog {
    Q_OBJECT
public:
    PickPkWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~PickPkWindow() override;

    // The opener StProd takes: the window, modal, over the list TmpOrdPk.
    static std::function<void()> opener(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

    QTableView* grid() const { return m_grid; }
    PickPk& controller() { return m_controller; }

protected:
    // Esc closes the window, as "Close" and its close box do.
    void escape() override { reject(); }
    // Keys typed into the "X" cell set its flag.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void toggleCurrent();
    void typeCurrent(bool include);

    PickPk m_controller;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid;
};

} // namespace zentu::printing
