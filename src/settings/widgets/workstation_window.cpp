/*
 * Turns the controller's list of controls into widgets: a check box, a memo or a line edit for
 * each entry. The field name is the key throughout: m_controls stores the widget under it, and
 * fieldLeft(), setPrinter() and text() are called with it. Changes go to the controller through
 * act(), after which refresh() walks the map and reads each value back as text. Closing the window
 * calls the controller's close() before the dialog ends.
 */
#include "settings/widgets/workstation_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentu::settings {

namespace {

// The memo box writes its text when the user leaves it.
class MemoBox : public QPlainTextEdit {
public:
    MemoBox(QWidget* parent, std::function<void(const std::string&)> left)
        : QPlainTextEdit(parent), m_left(std::move(left)) {}

protected:
    void focusOutEvent(QFocusEvent* event) override {
        if (document()->isModified()) {
            // Cleared before the callback, so a second loss of focus while it runs does not send
            // the same text again.
            document()->setModified(false);
            m_left(toPlainText().toStdString());
        }
        QPlainTextEdit::focusOutEvent(event);
    }

private:
    std::function<void(const std::string&)> m_left;
};

} // namespace

WsWindow::WsWindow(shell::Globals& globals, ui::Toolkit& toolkit,
                   const platform::PrinterList& printers, QWidget* parent)
    : SettingsForm(toolkit, parent), m_controller(std::make_unique<WsForm>(globals, printers)) {
    setObjectName("WS");
    setWindowTitle(kWsTitle);

    // The form is taller than the main window: the toolkit scrolls it to the focused box.
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(kWsLegends[0], this));
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    outer->addWidget(page);

    WsForm& form = *m_controller;
    // Counts grid rows, not controls, since slot numbers and legends take rows of their own.
    int row = 0;
    for (const WsControl& c : form.controls()) {
        const std::string field = c.field;
        // The slot number heads each printer slot's row of fields.
        if (field.size() == 9 && field.rfind("p", 0) == 0 && field.substr(2) == "knownas") {
            // The test accepts "p", one character and "knownas", nine in all: for "p3knownas" the
            // label is field[1], "3".
            grid->addWidget(new QLabel(QString(QChar(field[1])), page), row++, 0);
        }
        if (field == "pdfprinter") {
            grid->addWidget(new QLabel(kWsLegends[1], page), row++, 0);
        }
        QWidget* widget = nullptr;
        if (c.kind == WsControl::Kind::Logical) {
            auto* box = new QCheckBox(shownCaption(QString::fromStdString(c.label)), page);
            connect(box, &QCheckBox::clicked, this, [this, field](bool checked) {
                // Logical values travel as text, "1" or "0", and refresh() checks the box for
                // exactly "1".
                act([&] { m_controller->fieldLeft(field, checked ? "1" : "0"); });
            });
            grid->addWidget(box, row, 1, 1, 2);
            widget = box;
        } else if (c.kind == WsControl::Kind::Memo) {
            widget = new MemoBox(page, [this, field](const std::string& text) {
                act([&] { m_controller->fieldLeft(field, text); });
            });
            grid->addWidget(widget, row, 1, 1, 2);
        } else {
            if (!c.label.empty()) {
                grid->addWidget(new QLabel(QString::fromStdString(c.label), page), row, 0);
            }
            // 32767 is QLineEdit's own default limit, so a typedWidth of 0 or less adds no limit
            // of its own.
            QLineEdit* edit = lineBox(field, c.typedWidth > 0 ? c.typedWidth : 32767);
            // lineBox() makes the edit a child of the dialog, while the grid belongs to page.
            // box() still finds it there, because findChild() searches nested children too.
            edit->setParent(page);
            if (c.upper) {
                upperCaseTyping(edit);
            }
            // onLeft() wraps the callback in act() itself, unlike the check box and memo callbacks
            // above, which have to call it.
            onLeft(edit, [this, field](const std::string& typed) {
                m_controller->fieldLeft(field, typed);
            });
            grid->addWidget(edit, row, 1);
            widget = edit;
            if (c.printer) {
                // Every such button has the caption "SET", so the captured field is what tells
                // setPrinter() which printer is meant.
                QPushButton* set =
                    actionButton("SET", [this, field] { m_controller->setPrinter(field); });
                set->setParent(page);
                grid->addWidget(set, row, 2);
            }
        }
        if (field == "pdffolder") {
            // The legend goes under its box, and the ++row at the end of the loop steps past it: a
            // box in row 20 puts the legend in row 21 and the next control in row 22.
            grid->addWidget(new QLabel(kWsLegends[2], page), ++row, 1);
        } else if (field == "pdffname") {
            grid->addWidget(new QLabel(kWsLegends[3], page), ++row, 1);
        }
        // Field names must be distinct: a repeated one would replace the earlier widget here, and
        // refresh() would no longer fill it.
        m_controls[field] = widget;
        ++row;
    }
    outer->addWidget(actionButton("Done", [this] { accept(); }));
    refresh();
}

void WsWindow::run(shell::Globals& globals, ui::Toolkit& toolkit,
                   const platform::PrinterList& printers, QWidget* parent) {
    WsWindow window(globals, toolkit, printers, parent);
    window.exec();
}

QWidget* WsWindow::control(const std::string& field) const {
    // find() rather than [], which would add a null widget for an unknown name.
    const auto found = m_controls.find(field);
    return found == m_controls.end() ? nullptr : found->second;
}

// "Done" and the close box alike end with the warning.
void WsWindow::done(int result) {
    act([this] { m_controller->close(); });
    SettingsForm::done(result);
}

void WsWindow::refresh() {
    for (const auto& [field, widget] : m_controls) {
        const QString text = QString::fromStdString(m_controller->text(field));
        // The widget's class decides how the text is shown. A MemoBox is reached through its base
        // class QPlainTextEdit.
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            box->setChecked(text == "1");
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(text);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            // Setting equal text again would still reset the cursor and the undo history.
            if (memo->toPlainText() != text) {
                memo->setPlainText(text);
            }
            memo->document()->setModified(false);
        }
    }
}

} // namespace zentu::settings
