// The dialog ItemDtl, "Item Detail (Esc to close form)": modal, centred, bound to the current
// working line. Each edited box is written into the line when it is left.
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <QDialog>

#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace zentu::shell {
class Globals;
}

namespace zentu::items {

class ItemDtl;
struct ItemDtlServices;

class ItemDtlDialog : public ui::FormDialog {
    Q_OBJECT
public:
    ItemDtlDialog(shell::Globals& g, const ItemDtlServices& services, ui::Toolkit& toolkit,
                  QWidget* parent = nullptr);
    ~ItemDtlDialog() override;

    ItemDtl& controller() { return *m_controller; }
    // The box or check box bound to `field`; null when the dialog has none.
    QWidget* control(const std::string& field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void showLine();
    void leave(const std::string& field);

    shell::Globals& m_g;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<ItemDtl> m_controller;
    std::map<std::string, QWidget*> m_controls;
    std::map<QObject*, std::string> m_fieldOf;
    // The sub count box takes the focus back after a refusal without asking the password again.
    bool m_subCountPassed = false;
    bool m_inSalesCatList = false;
};

} // namespace zentu::items
