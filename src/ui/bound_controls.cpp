/*
 * Moves values between Qt controls and their bindings. refresh() reads the binding into the
 * control; a finished edit or a click writes back inside the action wrapper, then refreshes so the
 * control shows what was stored. Line edits convert through shown() and typed(), which must agree
 * on the format, and rely on Qt's modified flag to tell user edits from program updates.
 */
#include "ui/bound_controls.h"

#include "platform/dates.h"

#include <QTimer>

namespace zentu::ui {

BoundLineEdit::BoundLineEdit(Binding binding, ActionWrapper& actions, TextFormat format,
                             QWidget* parent)
    : QLineEdit(parent), m_binding(std::move(binding)), m_actions(actions), m_format(format) {
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // editingFinished can come twice for one edit, on Enter and again on leaving. commit()
        // ends in refresh(), which clears the flag, so the second signal writes nothing.
        if (isModified()) {
            commit();
        }
    });
}

QString BoundLineEdit::shown(const engine::Value& value) const {
    switch (m_format) {
    case TextFormat::Text:
        return QString::fromStdString(value.text());
    case TextFormat::Date:
        return value.isNull() ? QString()
                              : QString::fromStdString(platform::formatDate(value.date()));
    case TextFormat::Number:
        // With two decimals, 2.5 shows as "2.50"; null shows as blank rather than zero.
        return value.isNull() ? QString() : QString::number(value.number(), 'f', m_decimals);
    }
    return {};
}

engine::Value BoundLineEdit::typed() const {
    std::string entered = text().toStdString();
    switch (m_format) {
    case TextFormat::Text:
        return engine::Value(entered);
    case TextFormat::Date:
        return engine::Value(platform::parseDate(entered));
    case TextFormat::Number:
        return engine::Value(text().trimmed().toDouble());
    }
    return {};
}

void BoundLineEdit::refresh() {
    setText(shown(m_binding.read()));
    setModified(false);
}

void BoundLineEdit::refreshEntered() {
    const QString before = text();
    refresh();
    // refresh() has just cleared the flag, so it is set last; otherwise leaving the box would not
    // commit the filled value.
    setModified(text() != before);
}

void BoundLineEdit::commit() {
    m_actions.run([this] {
        m_binding.write(typed());
        // Reached only when the write did not throw. If the failure handler asks for another run,
        // the write is repeated as well.
        if (m_onValid) {
            m_onValid();
        }
    });
    // What was stored is shown, as the field holds it (a date the user mistyped shows blank).
    refresh();
}

void BoundLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_selectOnEntry) {
        // After the mouse press that brought the focus, which would place the cursor.
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
}

BoundCheckBox::BoundCheckBox(Binding binding, ActionWrapper& actions, const QString& caption,
                             QWidget* parent)
    : QCheckBox(caption, parent), m_binding(std::move(binding)), m_actions(actions) {
    // clicked comes from the user and not from setChecked(), so refresh() can't trigger another
    // write.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        m_actions.run([this, checked] { m_binding.write(engine::Value(checked)); });
        refresh();
    });
}

void BoundCheckBox::refresh() {
    setChecked(m_binding.read().logical());
}

} // namespace zentu::ui
