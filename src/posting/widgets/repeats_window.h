// The editor Repeats, "Schedule for Recurring Invoices" (posting/repeats_editor.h): the boxes
// of a schedule in screen order, the memo box of the period line, the two order buttons and the
// record bar. Modal.
#pragma once

#include <QDialog>

#include "posting/repeats_editor.h"
#include "posting/widgets/record_form.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QPlainTextEdit;
class QRadioButton;

namespace zentu::posting {

class RepeatsWindow : public ui::FormDialog {
    Q_OBJECT
public:
    RepeatsWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    static void run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent);

    RepeatsEditor& controller() { return m_controller; }
    RecordForm* form() const { return m_form; }
    QPlainTextEdit* memo() const { return m_memo; }
    QRadioButton* bookingOrder() const { return m_booking; }
    QRadioButton* invoiceOrder() const { return m_invoice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Toolkit& m_toolkit;
    RepeatsEditor m_controller;
    RecordForm* m_form;
    QPlainTextEdit* m_memo;
    QRadioButton* m_booking;
    QRadioButton* m_invoice;
};

} // namespace zentu::posting
