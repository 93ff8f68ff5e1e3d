/*
 * Shows a modal form with two one-digit boxes and an order number box, and hands what is typed to
 * the controller. Leaving a box sends its text through act, and the order number box then shows
 * the controller's value again. DONE, the close box, and Enter or Esc in the second digit box take
 * the boxes as they stand, while CANCEL calls the controller's cancel instead. The controller is
 * held by reference and must outlive the dialog.
 */
#include "printing/widgets/addendums_dialog.h"

#include "printing/addenda.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zentu::printing {

namespace {

// An emptied box is not acceptable to the validator, so leaving it emits no editingFinished. The
// empty text reaches the controller through done, which reads the boxes directly.
QLineEdit* digitBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(1);
    box->setValidator(new QIntValidator(0, 9, box));
    return box;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    // Keeps Enter in a text box from pressing a button.
    result->setAutoDefault(false);
    return result;
}

// Zero means no digit and shows as an empty box: 3 gives "3", 0 gives "".
QString shown(int digit) {
    return digit > 0 ? QString::number(digit) : QString();
}

} // namespace

AddendumsDialog::AddendumsDialog(AddendumsController& controller, ui::Toolkit& toolkit,
                                 QWidget* parent)
    : ui::FormDialog(parent), m_controller(controller), m_toolkit(toolkit) {
    setWindowTitle(AddendumsController::kCaption);
    setObjectName("Addendums");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    m_start = digitBox("stAddendum", this);
    m_end = digitBox("enAddendum", this);
    m_number = new QLineEdit(this);
    m_number->setObjectName("search7c");
    m_number->setMaxLength(7);
    boxes->addWidget(new QLabel("Enter Starting Number: ", this), 0, 0);
    boxes->addWidget(m_start, 0, 1);
    boxes->addWidget(new QLabel("Ending Number: ", this), 1, 0);
    boxes->addWidget(m_end, 1, 1);
    boxes->addWidget(new QLabel("Order Number: ", this), 2, 0);
    boxes->addWidget(m_number, 2, 1);
    layout->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    auto* doneButton = button("DONE", "done", this);
    auto* cancelButton = button("CANCEL", "cancel", this);
    buttons->addWidget(doneButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    setTabOrder(m_start, m_end);
    setTabOrder(m_end, m_number);
    setTabOrder(m_number, doneButton);
    setTabOrder(doneButton, cancelButton);

    m_start->setText(shown(m_controller.start()));
    m_end->setText(shown(m_controller.end()));
    // setText clears the box's modified flag, so done sends the number only when the user has
    // typed in it.
    m_number->setText(QString::fromStdString(m_controller.orderNumber()).trimmed());
    connect(m_start, &QLineEdit::editingFinished, this,
            [this] { act([this] { m_controller.setStart(m_start->text().toStdString()); }); });
    connect(m_end, &QLineEdit::editingFinished, this,
            [this] { act([this] { m_controller.setEnd(m_end->text().toStdString()); }); });
    connect(m_number, &QLineEdit::editingFinished, this, [this] {
        act([this] { m_controller.leaveOrderNumber(m_number->text().toStdString()); });
        // Shows what the controller made of the entry. It also clears the modified flag, so
        // closing with DONE does not send the same number twice.
        m_number->setText(QString::fromStdString(m_controller.orderNumber()).trimmed());
    });
    m_end->installEventFilter(this);
    m_number->installEventFilter(this);
    connect(doneButton, &QPushButton::clicked, this, &AddendumsDialog::done);
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        // The box left as the dialog closes must not bring its digit back.
        for (QLineEdit* box : {m_start, m_end, m_number}) {
            box->blockSignals(true);
        }
        act([this] { m_controller.cancel(); });
        // Not reject, which runs done here and would store the boxes after the cancel.
        accept();
    });
    m_start->setFocus();
}

bool AddendumsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_end && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true below stops the key here, so neither the box nor the dialog acts on it a
        // second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            done();
            return true;
        }
    }
    // The order number's text is selected on entry, so that typing replaces it.
    if (watched == m_number && event->type() == QEvent::FocusIn) {
        // The zero timer waits until the current event is handled; otherwise the mouse press that
        // brought the focus would drop the selection again. With the box as context, the call
        // lapses if the box is destroyed first.
        QTimer::singleShot(0, m_number, [box = m_number] { box->selectAll(); });
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Calls that change the controller go through the toolkit's action runner here.
void AddendumsDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
}

// What the boxes hold is taken as their leaving would take it, then the dialog closes.
void AddendumsDialog::done() {
    act([this] {
        m_controller.setStart(m_start->text().toStdString());
        m_controller.setEnd(m_end->text().toStdString());
        // An untouched number is not passed on, so the controller's step for leaving that box does
        // not run for it.
        if (m_number->isModified()) {
            m_controller.leaveOrderNumber(m_number->text().toStdString());
        }
    });
    accept();
}

// The base reject is not called: done ends in accept, so exec reports an accepted dialog on this
// path too.
void AddendumsDialog::reject() {
    done();
}

std::function<void()> AddendumsDialog::opener(shell::Globals& g, ui::Toolkit& toolkit,
                                              QWidget* parent) {
    // The returned function keeps references to g and toolkit, which must outlive it. The
    // controller is declared before the dialog and so is destroyed after it.
    return [&g, &toolkit, parent] {
        AddendumsController controller(g);
        AddendumsDialog dialog(controller, toolkit, parent);
        dialog.exec();
    };
}

} // namespace zentu::printing
