/*
 * Lays out a modal dialog and passes what is typed or clicked to a controller it holds by
 * reference. The constructor wires every control and ends with refresh(), which copies the
 * controller's state back into the widgets. Some buttons only change that state, while others also
 * close the dialog. The choices stay in the controller, which must therefore outlive the dialog.
 */
#include "printing/widgets/print_ord_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zentu::printing {

namespace {

// Auto-default is switched off because Enter in the number box has its own handler, and an
// auto-default button could be clicked by the same key press.
QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setAutoDefault(false);
    return result;
}

// The number as the box shows it: no order is an empty box, ready for typing.
QString shownNumber(const PrintOrdController& controller) {
    return QString::fromStdString(controller.orderNumber()).trimmed();
}

} // namespace

PrintOrdDialog::PrintOrdDialog(PrintOrdController& controller, ui::Toolkit& toolkit,
                               QWidget* parent)
    : QDialog(parent), m_controller(controller), m_toolkit(toolkit) {
    setWindowTitle(PrintOrdController::kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel("Order Number: ", this));
    m_number = new QLineEdit(this);
    m_number->setObjectName("ordernumber");
    m_number->setMaxLength(7);
    numberRow->addWidget(m_number);
    layout->addLayout(numberRow);
    // The box is rewritten with the number the controller now holds, which need not be what was
    // typed. Setting the text from code does not emit editingFinished, so this does not call
    // itself again.
    connect(m_number, &QLineEdit::editingFinished, this, [this] {
        act([this] { m_controller.leaveOrderNumber(m_number->text().toStdString()); });
        m_number->setText(shownNumber(m_controller));
    });
    // Qt emits editingFinished for Enter as well, so leaveOrderNumber can get the same number more
    // than once for one key press and must tolerate the repeat.
    connect(m_number, &QLineEdit::returnPressed, this, [this] {
        act([this] { m_controller.leaveOrderNumber(m_number->text().toStdString()); });
        accept();
    });

    auto* kinds = new QGroupBox("Select Form to Print", this);
    auto* kindsLayout = new QHBoxLayout(kinds);
    // The caption serves as label, object name and the value given to chooseKind, and refresh()
    // compares it with kind(). Changing how it is displayed would break that match.
    for (const std::string& caption : PrintOrdController::kKinds) {
        auto* option = new QRadioButton(QString::fromStdString(caption), kinds);
        option->setObjectName(QString::fromStdString(caption));
        kindsLayout->addWidget(option);
        m_kinds.push_back(option);
        // The signal clicked comes from the user's action and not from setChecked, so refresh()
        // can set the buttons without calling chooseKind.
        connect(option, &QRadioButton::clicked, this,
                [this, caption] { act([this, caption] { m_controller.chooseKind(caption); }); });
    }
    layout->addWidget(kinds);

    auto* printer = button("Select Printer to use for this request", "printer", this);
    layout->addWidget(printer);
    connect(printer, &QPushButton::clicked, this,
            [this] { act([this] { m_controller.choosePrinter(); }); });

    auto* formRow = new QHBoxLayout;
    formRow->addWidget(new QLabel("Name of Form to Use: ", this));
    m_form = new QLineEdit(this);
    m_form->setObjectName("formname");
    m_form->setMaxLength(12);
    formRow->addWidget(m_form);
    layout->addLayout(formRow);
    connect(m_form, &QLineEdit::editingFinished, this,
            [this] { act([this] { m_controller.leaveFormName(m_form->text().toStdString()); }); });

    auto* slotsBox = new QGroupBox(
        "Select Entry below to Print Using Form and Printer as set in the Workstation Control File",
        this);
    auto* slotsLayout = new QGridLayout(slotsBox);
    for (const PrintOrdController::Slot& slot : m_controller.printerSlots()) {
        auto* entry = button(QString::fromStdString(slot.caption),
                             "P" + QString::number(slot.number), slotsBox);
        // Slots are numbered from 1 and laid out three to a row: slot 5 goes to row (5 - 1) / 3 =
        // 1 and column (5 - 1) % 3 = 1, the middle of the second row.
        slotsLayout->addWidget(entry, (slot.number - 1) / 3, (slot.number - 1) % 3);
        m_slots.push_back(entry);
        // Copied because the handler runs long after the loop variable slot has gone.
        const int number = slot.number;
        connect(entry, &QPushButton::clicked, this, [this, number] {
            // Starts as false so that the dialog stays open unless clickSlot itself returned true.
            bool print = false;
            act([this, number, &print] { print = m_controller.clickSlot(number); });
            if (print) {
                accept();
            }
        });
    }
    layout->addWidget(slotsBox);

    auto* buttons = new QHBoxLayout;
    m_email = button("Email / Send Copy", "email", this);
    m_showEmail = button("Show email option", "showemail", this);
    auto* print = button("Print", "print", this);
    auto* quit = button("Quit", "quit", this);
    for (QPushButton* b : {m_email, m_showEmail, print, quit}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_email, &QPushButton::clicked, this, [this] {
        act([this] { m_controller.chooseEmail(); });
        accept();
    });
    connect(m_showEmail, &QPushButton::clicked, this, [this] {
        act([this] { m_controller.showEmailOption(); });
        refresh();
    });
    // Hands over the form name as it stands in the box, so the latest typing counts without
    // relying on the box having lost the focus first.
    connect(print, &QPushButton::clicked, this, [this] {
        act([this] { m_controller.leaveFormName(m_form->text().toStdString()); });
        accept();
    });
    connect(quit, &QPushButton::clicked, this, &PrintOrdDialog::reject);

    refresh();
}

void PrintOrdDialog::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
}

// Overwrites both boxes with the controller's values, so typing that has not been passed on yet is
// lost.
void PrintOrdDialog::refresh() {
    m_number->setText(shownNumber(m_controller));
    m_form->setText(QString::fromStdString(m_controller.formName()));
    for (QRadioButton* option : m_kinds) {
        // Qt ignores unchecking the checked button of an exclusive set, so the old choice clears
        // when the matching button is checked. A kind that matches no caption leaves the selection
        // as it was.
        option->setChecked(option->text().toStdString() == m_controller.kind());
    }
    m_email->setVisible(m_controller.emailShown());
    // The two email buttons are never visible together: this one needs email to be available and
    // the option not yet shown. If neither holds, both are hidden.
    m_showEmail->setVisible(m_controller.emailAvailable() && !m_controller.emailShown());
}

// The Quit button, Esc and the window's close box all end here, so the controller hears of the
// quit before the dialog closes.
void PrintOrdDialog::reject() {
    act([this] { m_controller.quit(); });
    QDialog::reject();
}

// Email availability is asked at each opening, and an empty function counts as no, since calling
// it would throw. The controller is opened before the dialog is built, because the constructor
// already reads its slots and values, and it is declared first so that it is destroyed last.
std::function<void()> PrintOrdDialog::opener(shell::Globals& g, platform::Printers& printers,
                                             std::function<bool()> emailAvailable,
                                             ui::Toolkit& toolkit, QWidget* parent) {
    return [&g, &printers, emailAvailable, &toolkit, parent] {
        PrintOrdController controller(g, printers, emailAvailable && emailAvailable());
        controller.open();
        PrintOrdDialog dialog(controller, toolkit, parent);
        dialog.exec();
    };
}

} // namespace zentu::printing
