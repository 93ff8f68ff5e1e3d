// The window "Internal Sales Reporting Form" (modal): the default rule, the 15 special rules
// and the six accounts to report, each box editing the IntSales record as it is left (there is
// no separate save or cancel), every box selecting its contents on entry. Its controller is
// availability/internal_sales.h.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "availability/internal_sales.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <functional>
#include <map>
#include <set>
#include <string>

class QLineEdit;
class QPushButton;

namespace zentu::availability {

class IntSalesWindow : public ui::FormDialog {
    Q_OBJECT
public:
    IntSalesWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    // Shows the form modally; the IntSales procedure's openForm.
    static std::function<void()> opener(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

    IntSalesForm& controller() { return m_form; }
    // The box of a field (reg1cd, spc01pcnt, acct1num, ...), and the name beside account n.
    QLineEdit* box(const std::string& field) const { return m_boxes.at(field); }
    QLineEdit* accountName(int n) const { return m_names.at(n); }
    QPushButton* doneButton() const { return m_done; }

    // Shows again what the record holds.
    void showRecord();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Text, Amount, Account };
    QLineEdit* addBox(const std::string& field, Kind kind, int maxLength);

    ui::Toolkit& m_toolkit;
    IntSalesForm m_form;
    std::map<std::string, QLineEdit*> m_boxes;
    std::set<std::string> m_amounts;
    std::map<int, QLineEdit*> m_names;
    QPushButton* m_done = nullptr;
};

} // namespace zentu::availability
