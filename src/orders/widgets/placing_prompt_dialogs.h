// The three modal prompts of placing: GetZipDialog "Enter Zip Code", NeedRepDialog "Sales
// Person Required" and GetDelFeeDialog "Fee for delivery is zero.". Each lays out its box (and
// button) and hands every key, focus change and click to its controller
// (orders/placing_prompts.h) through the action wrapper. GetZip and NeedRep have no close box:
// only a valid entry closes them. GetDelFee has a close box, and Enter in its box is "Done".
// Enter elsewhere leaves the box as Tab does; Esc does nothing in any of them.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "orders/placing_prompts.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QLineEdit;
class QPushButton;

namespace zentu::orders {

class GetZipDialog : public ui::FormDialog {
    Q_OBJECT
public:
    GetZipDialog(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The opener TestandClear takes: shows the dialog modally until a valid zip is entered.
    static GetZipOpener opener(ui::Toolkit& toolkit, QWidget* parent);

    GetZipController& controller() { return m_controller; }
    QLineEdit* zipBox() const { return m_zip; }

    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Toolkit& m_toolkit;
    GetZipController m_controller;
    QLineEdit* m_zip;
};

class NeedRepDialog : public ui::FormDialog {
    Q_OBJECT
public:
    NeedRepDialog(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The opener OrdPlace takes: selectedrn starts at 0, and the answer is whether it became 1.
    static NeedRepOpener opener(ui::Toolkit& toolkit, QWidget* parent);

    NeedRepController& controller() { return m_controller; }
    QLineEdit* initialsBox() const { return m_initials; }
    QPushButton* okayButton() const { return m_okay; }

    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Toolkit& m_toolkit;
    NeedRepController m_controller;
    QLineEdit* m_initials;
    QPushButton* m_okay;
};

class GetDelFeeDialog : public ui::FormDialog {
    Q_OBJECT
public:
    GetDelFeeDialog(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The opener OrdPlace takes; Done refreshes the items window through the toolkit's registry.
    static GetDelFeeOpener opener(ui::Toolkit& toolkit, QWidget* parent);

    GetDelFeeController& controller() { return m_controller; }
    QLineEdit* feeBox() const { return m_fee; }
    QPushButton* doneButton() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Toolkit& m_toolkit;
    GetDelFeeController m_controller;
    QLineEdit* m_fee;
    QPushButton* m_done;
};

} // namespace zentu::orders
