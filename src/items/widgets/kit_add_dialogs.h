// The two dialogs of line entry's fill-ins: KitAdd, "Adding KIT: ..." (how many kits; modal),
// and TxtFill, "Enter Item Info" (one field of an item text; modal).
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zentu::shell {
class Globals;
}
namespace zentu::orders {
struct LineBookingServices;
}

namespace zentu::items {

class KitAdd;
class TxtFill;

class KitAddDialog : public ui::FormDialog {
    Q_OBJECT
public:
    KitAddDialog(shell::Globals& g, const orders::LineBookingServices& booking,
                 ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~KitAddDialog() override;

    KitAdd& controller() { return *m_controller; }
    QLineEdit* kits() const { return m_kits; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* quitButton() const { return m_quit; }

    // The close box: Quit Without Adding.
    void reject() override;

private:
    void add();

    ui::Toolkit& m_toolkit;
    std::unique_ptr<KitAdd> m_controller;
    QLineEdit* m_kits = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_quit = nullptr;
};

class TxtFillDialog : public ui::FormDialog {
    Q_OBJECT
public:
    TxtFillDialog(shell::Globals& g, QWidget* parent = nullptr);
    ~TxtFillDialog() override;

    QLineEdit* label() const { return m_label; }
    QLineEdit* value() const { return m_value; }
    QPushButton* doneButton() const { return m_done; }

    // However it closes, the value typed is handed back.
    void done(int result) override;

private:
    std::unique_ptr<TxtFill> m_controller;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_value = nullptr;
    QPushButton* m_done = nullptr;
};

} // namespace zentu::items
