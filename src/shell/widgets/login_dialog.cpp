/*
 * Builds four modal password windows and turns clicks, focus changes and Enter into calls on their
 * controllers, each made inside m_toolkit.actions.run(). In LoginDialog and GetUserDialog the
 * controller answers button presses and a left field with a LoginStep, which apply() turns into a
 * focus move or a close; an event filter on the password field reports when the user leaves it.
 * GetPswd1Dialog and GetPswd2Dialog have no steps: Continue, or the close box by way of reject(),
 * makes one controller call and ends the dialog. Each constructor runs the controller's open()
 * before asking for the focus.
 */
#include "shell/widgets/login_dialog.h"

#include "shell/globals.h"
#include "ui/form_keys.h"
#include "ui/masked_input.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::shell {

namespace {

// Modal, with a title and no minimize or maximize button.
constexpr Qt::WindowFlags kClosableFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// CustomizeWindowHint drops the default title bar hints, so leaving out the close button hint here
// removes the close box. The two dialogs that use these flags also have an empty reject(), which
// leaves done() as their way out.
constexpr Qt::WindowFlags kNotClosableFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Shared by the four dialogs, since passwordInput() builds the field of each; an eleventh
// character is not accepted.
constexpr int kPasswordLength = 10;

ui::MaskedInput* passwordInput(const char* name, QWidget* parent) {
    auto* field = new ui::MaskedInput(parent);
    field->setObjectName(name);
    field->setMaxLength(kPasswordLength);
    field->setStyleSheet("lineedit-password-character: 42"); // each typed character shows "*"
    return field;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default, so Enter in a field could press one. With
    // that off, Enter does not click a button unless it is wired to, as setEnterAction() does
    // below.
    result->setAutoDefault(false);
    return result;
}

// A shown-only field, skipped by Tab.
QLineEdit* shownField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    // This stops mouse clicks as well: clicking the shown name or code leaves the focus in the
    // password field, so no lookup is set off.
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

// A focus change within the dialog, not the window losing or regaining its activation.
bool userMovedFocus(const QEvent* event) {
    // The cast holds only for focus events, so callers must test the event type first, as both
    // filters do through the order of their && conditions.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    // Opening the field's context menu is a pop-up focus change. Without this test, that or
    // switching to another window would take out a half-typed password and submit it.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// LoginDialog

LoginDialog::LoginDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNotClosableFlags), m_toolkit(toolkit), m_login(globals),
      m_password(passwordInput("password", this)), m_name(shownField("name", this)),
      m_code(shownField("code", this)), m_okay(button("Okay", "okay", this)),
      m_quit(button("Quit", "quit", this)) {
    setObjectName("login");
    setWindowTitle(Login::kTitle);
    setModal(true);
    // Okay is reached by the lookup or the mouse, never by Tab.
    m_okay->setFocusPolicy(Qt::ClickFocus);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Enter your user password: ", this), 0, 0);
    layout->addWidget(m_password, 0, 1);
    layout->addWidget(new QLabel("Name: ", this), 1, 0);
    layout->addWidget(m_name, 1, 1);
    layout->addWidget(new QLabel("Code: ", this), 2, 0);
    layout->addWidget(m_code, 2, 1);
    layout->addWidget(m_quit, 3, 0);
    layout->addWidget(m_okay, 3, 1);

    m_password->installEventFilter(this);
    connect(m_okay, &QPushButton::clicked, this, [this] {
        // This value stands if run() returns without the assignment having happened: the login
        // then goes back to the password. Quit starts from Close instead, so in the same case it
        // still shuts the window.
        LoginStep step = LoginStep::FocusPassword;
        m_toolkit.actions.run([&] { step = m_login.okay(); });
        apply(step);
    });
    connect(m_quit, &QPushButton::clicked, this, [this] {
        LoginStep step = LoginStep::Close;
        m_toolkit.actions.run([&] { step = m_login.quit(); });
        apply(step);
    });

    m_toolkit.actions.run([this] { m_login.open(); });
    m_password->setFocus();
}

void LoginDialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    LoginDialog dialog(globals, toolkit, parent);
    // The result of exec() is dropped because it says nothing: Okay and Quit both end in Accepted.
    dialog.exec();
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_password && event->type() == QEvent::FocusIn && userMovedFocus(event)) {
        passwordEntered();
    } else if (watched == m_password && event->type() == QEvent::FocusOut &&
               userMovedFocus(event)) {
        passwordLeft();
    }
    // The filter sees the event before the field does, and passing it on lets the field still do
    // its own focus handling.
    return QDialog::eventFilter(watched, event);
}

// Starts a fresh entry: the name and code of the previous lookup are blanked along with the
// password, so they are never shown beside a new, unchecked one.
void LoginDialog::passwordEntered() {
    m_password->clear();
    m_toolkit.actions.run([this] { m_login.passwordFocused(); });
    m_name->clear();
    m_code->clear();
}

// Reached by Tab and also by a click that moves the focus to a button, in which case this lookup
// runs before that button's own handler.
void LoginDialog::passwordLeft() {
    LoginStep step = LoginStep::FocusPassword;
    // takeText() empties the field as it hands the text over, so a second call would find nothing
    // to check.
    m_toolkit.actions.run([&] { step = m_login.passwordLeft(m_password->takeText()); });
    m_name->setText(QString::fromStdString(m_login.name()));
    m_code->setText(QString::fromStdString(m_login.code()));
    // Shown from their first letter: the name and code come padded to their field's width.
    m_name->setCursorPosition(0);
    m_code->setCursorPosition(0);
    apply(step);
}

void LoginDialog::apply(LoginStep step) {
    switch (step) {
    case LoginStep::FocusPassword:
        // The field may hold the focus still (Okay clicked with the mouse, Okay never taking
        // the focus), when no focus event would blank it.
        passwordEntered();
        // If the focus had moved away, this brings a focus-in event whose reason passes
        // userMovedFocus(), and passwordEntered() runs a second time. passwordFocused() can
        // therefore be called twice in a row.
        m_password->setFocus();
        break;
    case LoginStep::FocusOkay:
        m_okay->setFocus();
        break;
    case LoginStep::Close:
        // done() does not go through reject(), so it closes the window even though reject() is
        // empty here.
        done(QDialog::Accepted);
        break;
    }
}

// GetUserDialog

GetUserDialog::GetUserDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kNotClosableFlags), m_toolkit(toolkit), m_getUser(globals),
      m_employee(passwordInput("employee", this)),
      m_activate(button("Activate Employee ", "activate", this)),
      m_abandon(button("Abandon Save", "abandon", this)) {
    setObjectName("GetUser");
    setWindowTitle(GetUser::kTitle);
    setModal(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Employee", this), 0, 0);
    layout->addWidget(m_employee, 0, 1);
    layout->addWidget(m_activate, 1, 0);
    layout->addWidget(m_abandon, 1, 1);

    m_employee->installEventFilter(this);
    connect(m_activate, &QPushButton::clicked, this, [this] {
        LoginStep step = LoginStep::FocusPassword;
        m_toolkit.actions.run([&] { step = m_getUser.activateEmployee(); });
        apply(step);
    });
    connect(m_abandon, &QPushButton::clicked, this, [this] {
        LoginStep step = LoginStep::Close;
        m_toolkit.actions.run([&] { step = m_getUser.abandonSave(); });
        apply(step);
    });

    m_toolkit.actions.run([this] { m_getUser.open(); });
    m_employee->setFocus();
}

void GetUserDialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    GetUserDialog dialog(globals, toolkit, parent);
    dialog.exec();
}

bool GetUserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_employee && event->type() == QEvent::FocusIn) {
        // Done for any focus reason, unlike the login, which blanks its field. Text is still there
        // when the window was deactivated or a pop-up opened, because employeeLeft() was skipped
        // then; selecting it lets new typing replace it.
        m_employee->selectAll();
    } else if (watched == m_employee && event->type() == QEvent::FocusOut &&
               userMovedFocus(event)) {
        employeeLeft();
    }
    return QDialog::eventFilter(watched, event);
}

// Hands the entry to the controller as soon as the field is left. An answer of Close ends the
// dialog from within the focus change, before any button is clicked.
void GetUserDialog::employeeLeft() {
    LoginStep step = LoginStep::FocusPassword;
    m_toolkit.actions.run([&] { step = m_getUser.employeeLeft(m_employee->takeText()); });
    apply(step);
}

void GetUserDialog::apply(LoginStep step) {
    switch (step) {
    case LoginStep::FocusPassword:
    // Nothing here sends the focus to the Activate button, so both focus steps lead back to the
    // field. Its contents are not cleared, as employeeLeft() has already taken them out.
    case LoginStep::FocusOkay:
        m_employee->setFocus();
        break;
    case LoginStep::Close:
        done(QDialog::Accepted);
        break;
    }
}

// GetPswd1Dialog

GetPswd1Dialog::GetPswd1Dialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kClosableFlags), m_toolkit(toolkit), m_getPswd1(globals),
      m_password(passwordInput("password", this)),
      m_continue(button("Continue", "continue", this)) {
    setObjectName("GetPswd1");
    setWindowTitle(GetPswd1::kTitle);
    setModal(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Enter password ", this), 0, 0);
    layout->addWidget(m_password, 0, 1);
    layout->addWidget(m_continue, 1, 1);

    // Enter goes through click(), so it takes the same path as the mouse, including the closing of
    // the dialog.
    ui::setEnterAction(*m_password, [this] { m_continue->click(); });
    connect(m_continue, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_getPswd1.continueWith(m_password->takeText()); });
        // Closes whatever the controller made of the password; there is no second try within one
        // showing, and the outcome is not in the dialog's result.
        done(QDialog::Accepted);
    });

    m_toolkit.actions.run([this] { m_getPswd1.open(); });
    m_password->setFocus();
}

void GetPswd1Dialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    GetPswd1Dialog dialog(globals, toolkit, parent);
    dialog.exec();
}

// Runs for the close box but not after Continue, since done() bypasses it; the controller thus
// hears either continueWith() or closed(). The field is cleared first because nobody will take its
// text.
void GetPswd1Dialog::reject() {
    m_password->clear();
    m_toolkit.actions.run([this] { m_getPswd1.closed(); });
    QDialog::reject();
}

// GetPswd2Dialog

GetPswd2Dialog::GetPswd2Dialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kClosableFlags), m_toolkit(toolkit), m_getPswd2(globals),
      m_password(passwordInput("password", this)),
      m_continue(button("Continue", "continue", this)) {
    setObjectName("GetPswd2");
    setWindowTitle(GetPswd2::kTitle);
    setModal(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Enter level 2 password", this), 0, 0);
    layout->addWidget(m_password, 0, 1);
    layout->addWidget(m_continue, 1, 1);

    ui::setEnterAction(*m_password, [this] { m_continue->click(); });
    connect(m_continue, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run(
            [this] { m_matched = m_getPswd2.continueWith(m_password->takeText()); });
        done(QDialog::Accepted);
    });

    m_toolkit.actions.run([this] { m_getPswd2.open(); });
    m_password->setFocus();
}

bool GetPswd2Dialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    GetPswd2Dialog dialog(globals, toolkit, parent);
    dialog.exec();
    // Read while the dialog is still on the stack; exec() has returned by now, so either Continue
    // or reject() has had its chance to set the answer.
    return dialog.matched();
}

void GetPswd2Dialog::reject() {
    m_password->clear();
    // The controller decides what closing counts as, and its answer must be stored before
    // QDialog::reject() ends exec() and run() reads it.
    m_toolkit.actions.run([this] { m_matched = m_getPswd2.closed(); });
    QDialog::reject();
}

} // namespace zentu::shell
