#include "settings/widgets/user_master_window.h"

#include "data/control.h"
#include "shell/login.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::settings {

namespace {

constexpr Qt::WindowFlags kFixedFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QLineEdit* lineBox(std::string_view field, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(field.data(), static_cast<int>(field.size())));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

UserMstrWindow::UserMstrWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kFixedFlags), m_toolkit(toolkit),
      m_controller(std::make_unique<UserMstr>(globals, shell::installationKey(globals))),
      m_password(lineBox(data::EUIS::userpswd, kPasswordWidth, this)),
      m_code(lineBox(data::EUIS::usercode, 20, this)),
      m_name(lineBox(data::EUIS::username, 30, this)),
      m_rights(lineBox(data::EUIS::userrights, kRightsWidth, this)) {
    setObjectName("UserMstr");
    setWindowTitle(kUserMstrTitle);
    setModal(true);
    setFixedSize(514, 183);
    m_password->setEchoMode(QLineEdit::Password);

    auto* layout = new QGridLayout(this);
    const std::pair<const char*, QLineEdit*> fields[] = {{kUserMstrCaptions[0], m_password},
                                                         {kUserMstrCaptions[1], m_code},
                                                         {kUserMstrCaptions[2], m_name},
                                                         {kUserMstrCaptions[3], m_rights}};
    int row = 0;
    for (const auto& [caption, edit] : fields) {
        layout->addWidget(new QLabel(caption, this), row, 0);
        layout->addWidget(edit, row, 1, 1, 3);
        ++row;
    }
    int column = 0;
    for (std::size_t i = 4; i < std::size(kUserMstrCaptions); ++i) {
        auto* push = new QPushButton(kUserMstrCaptions[i], this);
        push->setAutoDefault(false);
        const QString caption = push->text();
        // The three maintenance buttons stay out of the tab order.
        if (caption == "Add an Item" || caption.startsWith("Erase") ||
            caption.startsWith("Remove")) {
            push->setFocusPolicy(Qt::ClickFocus);
        }
        layout->addWidget(push, 4 + column / 3, column % 3);
        ++column;
        connect(push, &QPushButton::clicked, this, [this, caption] {
            act([&] {
                UserMstr& form = *m_controller;
                if (caption == "Previous") {
                    form.previous();
                } else if (caption == "Next") {
                    form.next();
                } else if (caption == "Add an Item") {
                    form.addItem();
                } else if (caption.startsWith("Erase")) {
                    form.erase();
                } else if (caption.startsWith("Remove")) {
                    form.removeDeleted();
                } else {
                    accept();
                }
            });
        });
    }

    connect(m_password, &QLineEdit::editingFinished, this, [this] {
        if (m_password->isModified()) {
            const std::string typed = m_password->text().toStdString();
            act([&] { m_controller->passwordLeft(typed); });
        }
    });
    connect(m_code, &QLineEdit::editingFinished, this, [this] {
        if (m_code->isModified()) {
            act([&] { m_controller->codeLeft(m_code->text().toStdString()); });
        }
    });
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        if (m_name->isModified()) {
            act([&] { m_controller->nameLeft(m_name->text().toStdString()); });
        }
    });
    connect(m_rights, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_rights->setText(text.toUpper()); });
    connect(m_rights, &QLineEdit::editingFinished, this, [this] {
        if (m_rights->isModified()) {
            act([&] { m_controller->rightsLeft(m_rights->text().toStdString()); });
        }
    });
    refresh();
}

void UserMstrWindow::run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    UserMstrWindow window(globals, toolkit, parent);
    window.exec();
}

QLineEdit* UserMstrWindow::box(const char* field) const {
    return findChild<QLineEdit*>(field);
}

QPushButton* UserMstrWindow::button(const QString& caption) const {
    for (QPushButton* push : findChildren<QPushButton*>()) {
        if (push->text() == caption) {
            return push;
        }
    }
    return nullptr;
}

void UserMstrWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        act([this] { m_controller->activate(); });
    }
    ui::FormDialog::changeEvent(event);
}

// An action, then the record shown as it now stands; a failed write keeps what was typed.
void UserMstrWindow::act(const std::function<void()>& action) {
    if (m_toolkit.actions.run(action)) {
        refresh();
    }
}

void UserMstrWindow::refresh() {
    UserMstr& form = *m_controller;
    m_password->setText(QString::fromStdString(form.password()));
    m_code->setText(QString::fromStdString(form.code()));
    m_name->setText(QString::fromStdString(form.name()));
    m_rights->setText(QString::fromStdString(form.rights()));
    for (QLineEdit* edit : {m_password, m_code, m_name, m_rights}) {
        edit->setReadOnly(form.readOnly());
    }
    form.rightsEntered();
}

} // namespace zentu::settings
