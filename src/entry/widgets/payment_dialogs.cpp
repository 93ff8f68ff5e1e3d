/*
 * Builds three modal dialogs for payments: a form of deposit fields, a choice of payment type with
 * a reference number, and a display of the change due. The deposit form takes its boxes from a
 * list the controller supplies and passes each one through the controller as the focus enters and
 * leaves it. The payment type is chosen from a pick list, and that choice can itself close the
 * dialog. Each dialog is made anew by its opener and destroyed when it closes, so nothing carries
 * over in the widgets.
 */
#include "entry/widgets/payment_dialogs.h"

#include "data/orders.h"
#include "entry/widgets/pick_keys.h"
#include "shell/pick_list.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace zentu::entry {

namespace Hdr = data::Order;

// ---- Deposit -----------------------------------------------------------------------------

DepositDialog::DepositDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit), m_deposit(g) {
    setObjectName(kDeposit);
    setWindowTitle(kDepositCaption);
    setModal(true);
    auto* layout = new QGridLayout(this);
    int row = 0;
    // The controller's list decides which boxes exist and in what order they stand, one row each.
    for (const auto& entry : DepositController::boxes()) {
        const std::string field(entry.field);
        QWidget* widget = nullptr;
        // This one field gets a box of several lines; leave() therefore has to handle both kinds
        // of control.
        if (entry.field == Hdr::depdispo) {
            auto* memo = new QPlainTextEdit(QString::fromStdString(m_deposit.shown(field)), this);
            // Tab leaves the memo instead of being typed into it, so the form can be walked
            // through by keyboard.
            memo->setTabChangesFocus(true);
            widget = memo;
        } else {
            auto* edit = new QLineEdit(QString::fromStdString(m_deposit.shown(field)), this);
            widget = edit;
        }
        // The object name is the field name: the event filter gets from a watched control back to
        // its field through it, so the two must stay the same.
        widget->setObjectName(QString::fromStdString(field));
        widget->installEventFilter(this);
        m_boxes[field] = widget;
        layout->addWidget(new QLabel(entry.label, this), row, 0);
        layout->addWidget(widget, row++, 1);
    }
    auto* quit = new QPushButton("Quit", this);
    quit->setObjectName("Quit");
    // Keeps Enter in a line edit from pressing Quit and closing the form.
    quit->setAutoDefault(false);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(quit, row, 1);
}

// Null for a name that is not one of the form's fields, which the event filter uses as its test.
// The map's transparent comparison finds a string_view without making a string of it.
QWidget* DepositDialog::box(std::string_view field) const {
    const auto found = m_boxes.find(field);
    return found == m_boxes.end() ? nullptr : found->second;
}

// Hands the text of a box to the controller as the focus leaves, then shows what the controller
// now has for the field. An entry it changed or did not take is thus replaced by the value in
// force.
void DepositDialog::leave(std::string_view field) {
    QWidget* widget = box(field);
    std::string typed;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        typed = edit->text().toStdString();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        typed = memo->toPlainText().toStdString();
    m_toolkit.actions.run([&] { m_deposit.accept(field, typed); });
    const QString shown = QString::fromStdString(m_deposit.shown(field));
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(shown);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        memo->setPlainText(shown);
}

bool DepositDialog::eventFilter(QObject* watched, QEvent* event) {
    const std::string field = watched->objectName().toStdString();
    if (box(field) && event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // The text to edit comes from editStart, which need not equal the form shown at rest;
            // leave() brings that one back. The memo keeps its text on entry.
            edit->setText(QString::fromStdString(m_deposit.editStart(field)));
            // What is typed first replaces what the box shows, however the focus came.
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
    } else if (box(field) && event->type() == QEvent::FocusOut) {
        leave(field);
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- UTypPay -----------------------------------------------------------------------------

UTypPayDialog::UTypPayDialog(shell::Globals& g, ui::Toolkit& toolkit,
                             std::function<void(shell::PickList&)> runPickList, QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit), m_types(g),
      m_runPickList(std::move(runPickList)), m_type(new QLineEdit(this)),
      m_reference(new QLineEdit(this)) {
    setObjectName(kUTypPay);
    setWindowTitle(kUTypPayCaption);
    setModal(true);
    m_type->setObjectName("UTypPay");
    // The type is not typed: a click or a character key opens the list through the event filter.
    m_type->setReadOnly(true);
    m_type->installEventFilter(this);
    m_reference->setObjectName("ChkNum");
    m_reference->setMaxLength(10);
    // The reference goes to the controller at each edit, so closing the dialog by any way needs no
    // further step to keep it.
    connect(m_reference, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_toolkit.actions.run([&] { m_types.setReference(text.toStdString()); });
    });
    auto* done = new QPushButton("Done", this);
    done->setObjectName("Done");
    // Enter in the reference box does not press Done.
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Type of Payment", this), 0, 0);
    layout->addWidget(m_type, 0, 1);
    layout->addWidget(new QLabel("Reference Number", this), 1, 0);
    layout->addWidget(m_reference, 1, 1);
    layout->addWidget(done, 2, 1);
}

// Runs the pick list through the controller and shows the type that results. The controller
// answers whether the choice completes the dialog, and only then is it closed as accepted.
void UTypPayDialog::chooseType() {
    bool closes = false;
    m_toolkit.actions.run([&] { closes = m_types.chooseType(m_runPickList); });
    // Set on either outcome, so the box agrees with the controller when the dialog stays open.
    m_type->setText(QString::fromStdString(m_types.typePay()));
    if (closes)
        accept();
}

bool UTypPayDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only the type box is watched for picks; everything else takes the base class's course.
    if (watched != m_type)
        return ui::FormDialog::eventFilter(watched, event);
    // The type test stands before the cast, since only a KeyPress is a QKeyEvent. Tab has a text
    // below the blank, so it does not open the list and still moves the focus.
    const bool opens =
        event->type() == QEvent::MouseButtonPress ||
        event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::ContextMenu ||
        (event->type() == QEvent::KeyPress &&
         opensPickList(static_cast<const QKeyEvent&>(*event)));
    if (!opens)
        return ui::FormDialog::eventFilter(watched, event);
    chooseType();
    return true;
}

// ---- ShowChng ----------------------------------------------------------------------------

ShowChngDialog::ShowChngDialog(shell::Globals& g, QWidget* parent)
    : ui::FormDialog(parent), m_proceed(new QPushButton("Proceed. ", this)) {
    setObjectName(kShowChng);
    setWindowTitle(kShowChngCaption);
    setModal(true);
    // Worked out once as the dialog is built; the amount does not follow later changes to the
    // globals.
    auto* change = new QLineEdit(QString::fromStdString(changeShown(g)), this);
    change->setObjectName("Change");
    change->setEnabled(false);
    change->setFocusPolicy(Qt::NoFocus);
    change->setAlignment(Qt::AlignRight);
    m_proceed->setObjectName("Proceed");
    m_proceed->installEventFilter(this);
    connect(m_proceed, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Change", this), 0, 0);
    layout->addWidget(change, 0, 1);
    layout->addWidget(m_proceed, 1, 1);
    m_proceed->setFocus();
}

bool ShowChngDialog::eventFilter(QObject* watched, QEvent* event) {
    // Any key press reaching the button counts as Proceed, Escape and Tab included. The event
    // stops here, so the button does not act on the same key again.
    if (watched == m_proceed && event->type() == QEvent::KeyPress) {
        accept();
        return true;
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// The openers refer to the globals, the toolkit and the parent, which must outlive them; the
// function that runs a pick list is copied into its opener.
void registerPaymentDialogs(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent,
                            std::function<void(shell::PickList&)> runPickList) {
    toolkit.windows.setOpener(kDeposit, [&g, &toolkit, parent] {
        DepositDialog dialog(g, toolkit, parent);
        dialog.exec();
    });
    toolkit.windows.setOpener(kUTypPay, [&g, &toolkit, parent, runPickList] {
        UTypPayDialog dialog(g, toolkit, runPickList, parent);
        dialog.exec();
    });
    toolkit.windows.setOpener(kShowChng, [&g, parent] {
        ShowChngDialog dialog(g, parent);
        dialog.exec();
    });
}

} // namespace zentu::entry
