// What the settings editors' windows share: a fixed modal dialog whose every event runs through
// the action wrapper and then shows the record again, and the look-ups of its boxes and buttons
// by field and caption.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <functional>
#include <string_view>

class QLineEdit;
class QPushButton;

namespace zentu::settings {

class SettingsForm : public ui::FormDialog {
    Q_OBJECT
public:
    SettingsForm(ui::Toolkit& toolkit, QWidget* parent);

    QLineEdit* box(const char* field) const; // by the field it is bound to
    QPushButton* button(const QString& caption) const;

    // A caption as a button or box shows it: "&" stands for itself, not for a shortcut key.
    static QString shownCaption(const QString& caption);
    // The caption back from what a button or box shows.
    static QString captionOf(const QString& shown);

protected:
    // A box bound to `field`, `maxLength` characters at most.
    QLineEdit* lineBox(std::string_view field, int maxLength);
    // A button that runs `action` through act().
    QPushButton* actionButton(const char* caption, std::function<void()> action);
    // `action`, then the record shown again; a failure keeps what was typed on screen.
    void act(const std::function<void()>& action);
    // What the user types in `edit` appears in upper case.
    static void upperCaseTyping(QLineEdit* edit);
    // Runs `left` with the typed text when a box the user changed is left.
    void onLeft(QLineEdit* edit, std::function<void(const std::string&)> left);
    virtual void refresh() = 0;

private:
    ui::Toolkit& m_toolkit;
};

} // namespace zentu::settings
