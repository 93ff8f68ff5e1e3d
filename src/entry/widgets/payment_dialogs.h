// The windows of the dialogs Deposit, UTypPay and ShowChng (entry/payment_dialogs.h), modal,
// and their openers by name.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "entry/payment_dialogs.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <map>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zentu::entry {

class DepositDialog : public ui::FormDialog {
    Q_OBJECT
public:
    DepositDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    QWidget* box(std::string_view field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave(std::string_view field);
    ui::Toolkit& m_toolkit;
    DepositController m_deposit;
    std::map<std::string, QWidget*, std::less<>> m_boxes;
};

class UTypPayDialog : public ui::FormDialog {
    Q_OBJECT
public:
    UTypPayDialog(shell::Globals& g, ui::Toolkit& toolkit,
                  std::function<void(shell::PickList&)> runPickList, QWidget* parent = nullptr);
    QLineEdit* typeBox() const { return m_type; }
    QLineEdit* referenceBox() const { return m_reference; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseType();
    ui::Toolkit& m_toolkit;
    UTypPayController m_types;
    std::function<void(shell::PickList&)> m_runPickList;
    QLineEdit* m_type;
    QLineEdit* m_reference;
};

// Any key closes it: the button has the focus from the start and is the only control that
// can take it.
class ShowChngDialog : public ui::FormDialog {
    Q_OBJECT
public:
    ShowChngDialog(shell::Globals& g, QWidget* parent = nullptr);
    QPushButton* proceed() const { return m_proceed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_proceed;
};

// Sets the openers of "Deposit", "UTypPay" and "ShowChng" in the toolkit's window registry.
void registerPaymentDialogs(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                            std::function<void(shell::PickList&)> runPickList);

} // namespace zentu::entry
