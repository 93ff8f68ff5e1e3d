/*
 * Builds the modal schedule dialog and hands what the user does in it to the controller, which
 * supplies the record bar and does the data work. The memo for the period sits among the boxes of
 * the record form but is filled and written here. Data comes in through the form's refresh
 * callback; it goes out when the memo loses focus or an order button is clicked, in each case
 * through the toolkit's action runner.
 */
#include "posting/widgets/repeats_window.h"

#include "data/posting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zentu::posting {

// The form is built with the controller's bar, so m_controller has to stay declared ahead of
// m_form in the class.
RepeatsWindow::RepeatsWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit), m_controller(g),
      m_form(new RecordForm(
          g.workAreas(), kRepeatsEditorAlias, m_controller.bar(), toolkit.actions,
          [this] { close(); }, this)),
      m_memo(new QPlainTextEdit(this)), m_booking(new QRadioButton("Booking Date Order ", this)),
      m_invoice(new QRadioButton("Invoice Date Order", this)) {
    setObjectName("Repeats");
    setWindowTitle(kRepeatsTitle);
    setModal(true);
    m_memo->setObjectName(QString::fromStdString(std::string(data::Repeats::perioddesc)));
    m_memo->setTabChangesFocus(true);
    m_memo->setFixedHeight(60);
    m_memo->installEventFilter(this);
    m_booking->setObjectName("bookingorder");
    m_invoice->setObjectName("invoiceorder");

    for (const ScheduleBox& box : kScheduleBoxes) {
        // The template and its period on the left, the dates of the schedule on the right.
        if (box.field == data::Repeats::nextbkdt) {
            m_form->addColumnBreak();
        }
        if (box.field == data::Repeats::perioddesc) {
            m_form->addRow(box.label, m_memo);
        } else {
            m_form->addBox(box.label, std::string(box.field), box.hidden);
        }
    }
    m_form->addBar();
    // The form's own boxes do not include the memo, so it is loaded here; being read-only outside
    // editing is also what eventFilter tests before it writes.
    m_form->setRefreshed([this] {
        m_memo->setPlainText(QString::fromStdString(m_controller.periodDescription()));
        m_memo->setReadOnly(!m_controller.bar().editing());
    });

    auto* orders = new QHBoxLayout;
    orders->addWidget(m_booking);
    orders->addWidget(m_invoice);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(orders);
    layout->addWidget(m_form);
    connect(m_booking, &QRadioButton::clicked, this,
            [this] { m_toolkit.actions.run([this] { m_controller.bookingDateOrder(); }); });
    connect(m_invoice, &QRadioButton::clicked, this,
            [this] { m_toolkit.actions.run([this] { m_controller.invoiceDateOrder(); }); });
    // Called last, so that the callback set above already fills the memo when the window opens.
    m_form->refresh();
}

// The memo is written when it is left, as the boxes are.
bool RepeatsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_memo && event->type() == QEvent::FocusOut && !m_memo->isReadOnly()) {
        m_toolkit.actions.run(
            [this] { m_controller.periodDescriptionLeft(m_memo->toPlainText().toStdString()); });
    }
    // The event is passed on, so the memo still handles its own loss of focus.
    return ui::FormDialog::eventFilter(watched, event);
}

void RepeatsWindow::run(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent) {
    RepeatsWindow window(g, toolkit, parent);
    window.exec();
}

} // namespace zentu::posting
