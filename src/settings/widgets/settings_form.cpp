/*
 * Supplies the wiring shared by the settings windows: boxes and buttons are created as children of
 * the dialog, found again by object name or caption, and connected so that user events reach a
 * window's callback through act(). That runs the callback in the toolkit's wrapper and calls the
 * window's refresh() only when the wrapper returns true. A line edit's modified flag separates
 * typing from text set by the program.
 */
#include "settings/widgets/settings_form.h"

#include <QLineEdit>
#include <QPushButton>

namespace zentu::settings {

SettingsForm::SettingsForm(ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint),
      m_toolkit(toolkit) {
    setModal(true);
}

QLineEdit* SettingsForm::box(const char* field) const {
    // Matches the object name given in lineBox(); null when no box has it.
    return findChild<QLineEdit*>(field);
}

QPushButton* SettingsForm::button(const QString& caption) const {
    for (QPushButton* push : findChildren<QPushButton*>()) {
        if (captionOf(push->text()) == caption) {
            return push;
        }
    }
    return nullptr;
}

QString SettingsForm::shownCaption(const QString& caption) {
    QString shown = caption;
    return shown.replace("&", "&&");
}

QString SettingsForm::captionOf(const QString& shown) {
    QString caption = shown;
    return caption.replace("&&", "&");
}

QLineEdit* SettingsForm::lineBox(std::string_view field, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8(field.data(), static_cast<int>(field.size())));
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* SettingsForm::actionButton(const char* caption, std::function<void()> action) {
    auto* push = new QPushButton(shownCaption(caption), this);
    // In a dialog, Enter typed in a box would otherwise press an auto-default button.
    push->setAutoDefault(false);
    connect(push, &QPushButton::clicked, this, [this, action = std::move(action)] { act(action); });
    return push;
}

void SettingsForm::act(const std::function<void()>& action) {
    if (m_toolkit.actions.run(action)) {
        refresh();
    }
}

void SettingsForm::upperCaseTyping(QLineEdit* edit) {
    // textEdited comes from user edits, not from setText(), so this handler does not trigger
    // itself.
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int cursor = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setModified(true); // setText clears it, and the box must still count as changed
        edit->setCursorPosition(cursor);
    });
}

void SettingsForm::onLeft(QLineEdit* edit, std::function<void(const std::string&)> left) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, left = std::move(left)] {
        // editingFinished also comes when an untouched box is left.
        if (edit->isModified()) {
            const std::string typed = edit->text().toStdString();
            act([&] { left(typed); });
        }
    });
}

} // namespace zentu::settings
