/*
 * Shows two modal dialogs, one for acknowledging an overbooking and one for settling a subrent
 * change, both leaving the decisions to their controllers. Widget signals are passed to the
 * controller through the toolkit's action runner, and a dialog closes only when the controller's
 * answer allows it. Both use an event filter to return the focus to the employee box for as long
 * as the controller asks for it. The dialogs have no close button, so the ordinary way out is
 * through their own buttons.
 */
#include "availability/widgets/overbooking_dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace zentu::availability {

namespace {

// Modal, with a title and no close, minimize or maximize button.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    // Keeps Enter in an edit box from pressing a button, which matters here because the buttons
    // can close the dialog.
    result->setAutoDefault(false);
    return result;
}

QLineEdit* box(int maxLength, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

// StoreOvbDialog

StoreOvbDialog::StoreOvbDialog(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_toolkit(toolkit), m_controller(globals),
      m_initials(box(10, "ovbokemp", this)),
      m_acknowledge(button(StoreOvbController::kButton, "acknowledged", this)) {
    setObjectName("StoreOvb");
    setWindowTitle(StoreOvbController::kCaption);
    setModal(true);
    QString warning;
    // Each sentence is followed by a space to separate it from the next; the one left at the end
    // is trimmed below.
    for (const std::string& sentence : StoreOvbController::warning())
        warning += QString::fromStdString(sentence) + " ";
    auto* paragraph = new QLabel(warning.trimmed(), this);
    paragraph->setWordWrap(true);
    auto* footnote = new QLabel(StoreOvbController::kFootnote, this);
    footnote->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(paragraph, 0, 0, 1, 2);
    layout->addWidget(footnote, 1, 0, 1, 2);
    layout->addWidget(new QLabel("Employee", this), 2, 0);
    layout->addWidget(m_initials, 2, 1);
    layout->addWidget(m_acknowledge, 3, 0, 1, 2);

    connect(m_initials, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_toolkit.actions.run([&] {
            m_controller.typeInitials(text.toStdString());
            // The controller may alter what was typed, so its version is written back. setText()
            // does not emit textEdited, so this handler is not called again by it.
            m_initials->setText(QString::fromStdString(m_controller.initials()));
        });
    });
    connect(m_initials, &QLineEdit::editingFinished, this,
            [this] { m_toolkit.actions.run([this] { m_controller.leaveInitials(); }); });
    connect(m_acknowledge, &QPushButton::clicked, this, [this] {
        // Starts as false so that the dialog stays open unless acknowledge() has run and returned
        // true.
        bool close = false;
        m_toolkit.actions.run([&] { close = m_controller.acknowledge(); });
        if (close)
            accept();
    });
    // An event filter receives events only from objects it is installed on, and eventFilter()
    // below depends on the button's FocusIn.
    m_acknowledge->installEventFilter(this);
}

bool StoreOvbDialog::eventFilter(QObject* watched, QEvent* event) {
    // The controller is asked each time the button gains focus, so the button becomes reachable as
    // soon as the condition no longer holds. Returning true keeps the button from handling the
    // focus event itself.
    if (watched == m_acknowledge && event->type() == QEvent::FocusIn &&
        m_controller.buttonSendsFocusBack()) {
        m_initials->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

StoreOvbOpener StoreOvbDialog::opener(ui::Toolkit& toolkit, QWidget* parent) {
    // The two dates are part of the opener's signature but are not used here. The toolkit is
    // captured by reference and must outlive the opener; the call blocks until the dialog is
    // closed.
    return [&toolkit, parent](shell::Globals& globals, engine::Date, engine::Date) {
        StoreOvbDialog dialog(globals, toolkit, parent);
        dialog.exec();
    };
}

// SubRentDialog

SubRentDialog::SubRentDialog(shell::Globals& globals, ui::Toolkit& toolkit,
                             SubRentController::VendorPicker pickVendor, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_toolkit(toolkit),
      m_controller(globals, std::move(pickVendor)), m_initials(box(10, "subemp", this)),
      m_vendor(box(6, "subvendnum", this)), m_company(new QLabel(this)), m_delta(new QLabel(this)),
      m_getVendor(button("Get Vendor Record", "getvendor", this)),
      m_addVendor(button("Add Next Vendor", "addvendor", this)),
      m_reject(button("Reject Change to SubRent", "reject", this)),
      m_okay(button("SubRent Okay", "okay", this)) {
    setObjectName("SubRent");
    setWindowTitle(SubRentController::kCaption);
    setModal(true);
    m_company->setObjectName("company");
    m_delta->setObjectName("delta");
    // A label takes no focus by default. With this policy it can be clicked or tabbed into, so the
    // filter installed below sees its FocusIn as well.
    m_delta->setFocusPolicy(Qt::StrongFocus);
    // Set once, when the dialog is built, and rounded to a whole number: 2.5 is shown as 3.
    m_delta->setText(QString::number(std::llround(m_controller.delta())));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Employee", this), 0, 0);
    layout->addWidget(m_initials, 0, 1);
    layout->addWidget(new QLabel("Vendor #", this), 1, 0);
    layout->addWidget(m_vendor, 1, 1);
    layout->addWidget(m_company, 1, 2);
    layout->addWidget(new QLabel(SubRentController::kDeltaLabel, this), 2, 0);
    layout->addWidget(m_delta, 2, 1);
    layout->addWidget(m_getVendor, 3, 0);
    layout->addWidget(m_addVendor, 3, 1);
    layout->addWidget(m_reject, 4, 0);
    layout->addWidget(m_okay, 4, 1);
    showVendor();

    connect(m_initials, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Unlike in StoreOvbDialog, the controller's initials are not written back into the box
        // while typing.
        m_toolkit.actions.run([&] { m_controller.typeInitials(text.toStdString()); });
    });
    connect(m_initials, &QLineEdit::editingFinished, this,
            [this] { m_toolkit.actions.run([this] { m_controller.leaveInitials(); }); });
    connect(m_vendor, &QLineEdit::editingFinished, this, [this] {
        m_toolkit.actions.run([this] { m_controller.typeVendor(m_vendor->text().toStdString()); });
    });
    connect(m_getVendor, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_controller.getVendor(); });
        // getVendor() changes the controller only, so the vendor number and company have to be
        // copied to the widgets afterwards.
        showVendor();
    });
    connect(m_addVendor, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_controller.addNextVendor(); });
        showVendor();
        // Puts the user in the vendor box straight away, ready to enter or correct the number.
        m_vendor->setFocus();
    });
    connect(m_reject, &QPushButton::clicked, this, [this] {
        // As in the other dialog, false is the starting value, so a rejection that the controller
        // does not complete leaves the dialog open. The okay button works the same way.
        bool close = false;
        m_toolkit.actions.run([&] { close = m_controller.reject(); });
        if (close)
            accept();
    });
    connect(m_okay, &QPushButton::clicked, this, [this] {
        bool close = false;
        m_toolkit.actions.run([&] { close = m_controller.okay(); });
        if (close)
            accept();
    });
    // A widget added to the dialog has to be listed here too if it is to send the focus back to
    // the initials.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_getVendor, m_addVendor, m_reject, m_okay, m_delta})
        w->installEventFilter(this);
}

void SubRentDialog::showVendor() {
    // Trimmed because padding around the number would use up the box's six characters.
    m_vendor->setText(QString::fromStdString(m_controller.vendor()).trimmed());
    m_company->setText(QString::fromStdString(m_controller.vendorCompany()));
}

bool SubRentDialog::eventFilter(QObject* watched, QEvent* event) {
    // The initials box is exempt because it is the target: sending the focus there from its own
    // FocusIn would swallow the event it needs.
    if (watched != m_initials && event->type() == QEvent::FocusIn &&
        m_controller.sendsFocusBack()) {
        m_initials->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zentu::availability
