// The items window on screen: the line grid (a ui::TableModel on tmpitems, which reads only the
// rows shown, through its own cursor), one line editor laid over the cell the cursor stands in,
// the totals boxes with their overrides, the option boxes, hint labels and buttons. Every event
// goes through the toolkit's action wrapper to the KytItmFm controller; after each the window
// shows what the controller's state says and puts the editor where the grid's cursor now is.
//
// The payment boxes, the pay-type boxes and the payment and invoicing buttons go to the
// controller's payment area (items/payment_area.h).
#pragma once

#include "ui/form_window.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTableView;

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
}
namespace zentu::ui {
class TableModel;
}

// Named only: the meta-object compiler reads this header without the program's C++20 headers.
namespace zentu::items {
class KytItmFm;
struct KytItmFmServices;

class KytItmFmWindow : public ui::FormWindow {
    Q_OBJECT
public:
    KytItmFmWindow(shell::Globals& g, const KytItmFmServices& services, ui::Toolkit& toolkit,
                   QMdiArea& area);
    ~KytItmFmWindow() override;

    KytItmFm& controller() { return *m_controller; }
    QTableView* grid() const { return m_grid; }
    ui::TableModel* model() const { return m_model.get(); }
    QLineEdit* cellEditor() const { return m_editor; }
    // A control by its public name (a box, a button, a check box, a label); null when none.
    QWidget* control(const std::string& name) const;

    // ProgramWindow's published members, as the controller keeps them.
    std::optional<bool> memberShown(std::string_view member) const override;
    void showMember(std::string_view member, bool shown) override;
    std::optional<std::string> memberValue(std::string_view member) const override;
    void setMemberValue(std::string_view member, const std::string& value) override;
    // The grid ("LnItmGrid") takes the focus with the cursor in the Item cell of its line.
    void focusControl(std::string_view name) override;
    // Brought forward with no control of its own focused, the window puts the cursor in the
    // grid, so that what the user types goes into the current line.
    void activate() override;

    // The window gained or lost the focus (the window area's activation).
    void focusGained();
    void focusLost();

protected:
    void refreshForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void showState();
    void placeEditor(bool scrollToCursor = true);
    void applyFocus();
    bool cellKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    QLineEdit* box(const std::string& name, bool editable);
    QPushButton* button(const std::string& name, const QString& caption,
                        const std::function<void()>& onClick);

    shell::Globals& m_g;
    std::unique_ptr<KytItmFm> m_controller;
    std::unique_ptr<ui::TableModel> m_model;
    QTableView* m_grid = nullptr;
    QLineEdit* m_editor = nullptr;
    std::map<std::string, QWidget*> m_controls;
    bool m_active = false;
};

// The opener of "KytItmFm": makes the window in the toolkit's main window area once.
std::function<void()> kytItmFmOpener(shell::Globals& g, const KytItmFmServices& services,
                                     ui::Toolkit& toolkit, QMdiArea& area);

} // namespace zentu::items
