// The dialogs XItmFrm, "X Item Form" (modal; its closing work runs however it closes), and
// PickSCat, "Select a Category" (modal, no close box).
#pragma once

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <QDialog>

#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QPushButton;

namespace zentu::shell {
class Globals;
}

namespace zentu::items {

class XItmFrm;
class PickSCat;
struct XItmFrmServices;

// Editor for the working line. The child widgets belong to Qt's parent tree, so the raw pointers
// here do not own them.
class XItmFrmDialog : public ui::FormDialog {
    Q_OBJECT
public:
    XItmFrmDialog(shell::Globals& g, const XItmFrmServices& services, ui::Toolkit& toolkit,
                  QWidget* parent = nullptr);
    // Defined in the source file, where XItmFrm is a complete type; the unique_ptr cannot delete
    // it from the forward declaration here.
    ~XItmFrmDialog() override;

    XItmFrm& controller() { return *m_controller; }
    QWidget* control(const std::string& field) const;
    QPlainTextEdit* text() const { return m_text; }
    QCheckBox* taxable() const { return m_taxable; }
    QPushButton* doneButton() const { return m_done; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void showLine();
    // Takes any watched object, and does nothing for one without a field.
    void leave(QObject* box);

    // Held by reference, as is the toolkit, so both must outlive the dialog.
    shell::Globals& m_g;
    ui::Toolkit& m_toolkit;
    std::unique_ptr<XItmFrm> m_controller;
    QPlainTextEdit* m_text = nullptr;
    QCheckBox* m_taxable = nullptr;
    QCheckBox* m_notOnPick = nullptr;
    QPushButton* m_done = nullptr;
    // Field name to text box. The memo is absent, so showLine() and control() treat it separately.
    std::map<std::string, QLineEdit*> m_boxes;
    // The way back from widget to field name, memo included. A widget has to be entered here as
    // well as given the event filter, or its keys and focus changes are passed over.
    std::map<QObject*, std::string> m_fieldOf;
};

// Modal choice that ends through accept() alone, once the controller has closed.
class PickSCatDialog : public ui::FormDialog {
    Q_OBJECT
public:
    PickSCatDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    // Out of line for the same reason as above: PickSCat is incomplete in this header.
    ~PickSCatDialog() override;

    PickSCat& controller() { return *m_controller; }
    QRadioButton* saleButton() const { return m_sale; }
    QRadioButton* rentButton() const { return m_rent; }
    QPushButton* quitButton() const { return m_quit; }
    QLineEdit* itemBox() const { return m_item; }

    // No way out but a choice.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True means Rent, false Sale.
    void choose(bool rent);

    ui::Toolkit& m_toolkit;
    std::unique_ptr<PickSCat> m_controller;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_desc = nullptr;
    QRadioButton* m_sale = nullptr;
    QRadioButton* m_rent = nullptr;
    QPushButton* m_quit = nullptr;
};

} // namespace zentu::items
