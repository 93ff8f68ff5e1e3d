// The windows of the e-mail of an order document: the "Email / Fax Control Form" and the
// "Email To Address Entry Form". They lay out the controls of EmailOrFax and EAddrEntry and
// forward their events; every rule is the controllers'.
#pragma once

#include "printing/chilkat_email.h"

#include "ui/toolkit.h"

#include <QDialog>
#include <QPlainTextEdit>

#include <functional>

class QLabel;
class QLineEdit;

namespace zentu::printing {

// A memo box that says when the focus leaves it.
class MemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
signals:
    void left();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class EAddrEntryDialog : public QDialog {
    Q_OBJECT
public:
    EAddrEntryDialog(EAddrEntry& controller, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    // Esc is Abandon.
    void reject() override;

private:
    void act(const std::function<void()>& action);
    void take();
    void refresh();

    EAddrEntry& m_controller;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_address = nullptr;
};

class EmailOrFaxDialog : public QDialog {
    Q_OBJECT
public:
    EmailOrFaxDialog(EmailOrFax& controller, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    // Esc is Abandon.
    void reject() override;

private:
    void act(const std::function<void()>& action);
    void take();
    void refresh();

    EmailOrFax& m_controller;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_timestamp = nullptr;
    QLineEdit* m_fromName = nullptr;
    QLineEdit* m_fromAddr = nullptr;
    MemoBox* m_toName = nullptr;
    MemoBox* m_toAddr = nullptr;
    QLabel* m_subjectLabel = nullptr;
    QLineEdit* m_subject = nullptr;
    MemoBox* m_body = nullptr;
    QLineEdit* m_type = nullptr;
    MemoBox* m_attached = nullptr;
};

// The dialogs ChilKatEmail runs, modal over `parent`, and the SMTP client.
EmailServices emailServices(ui::Toolkit& toolkit, QWidget* parent);

} // namespace zentu::printing
