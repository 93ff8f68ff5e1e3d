/*
 * Lays out labelled boxes bound to the fields of one work area and keeps them in step with a
 * record bar. The bar calls back into refresh(), which rereads the boxes and locks them unless the
 * bar is editing. Rows are placed by running counters, so the order of the add calls is the
 * layout, and addBar() belongs after the last row.
 */
#include "posting/widgets/record_form.h"

#include "engine/open_table.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace zentu::posting {

RecordForm::RecordForm(engine::WorkAreas& areas, std::string alias, ui::RecordBar& bar,
                       ui::ActionWrapper& actions, std::function<void()> exit, QWidget* parent)
    : QWidget(parent), m_areas(areas), m_alias(std::move(alias)), m_bar(bar), m_actions(actions),
      m_exit(std::move(exit)), m_grid(new QGridLayout(this)) {
    // The callback holds this form, so the bar must not call it once the form is destroyed.
    m_bar.setShown([this] { refresh(); });
}

void RecordForm::addBox(const QString& label, const std::string& field, bool hidden) {
    const engine::FieldDef& def = m_areas.required(m_alias, "record form").field(field);
    ui::TextFormat format = ui::TextFormat::Text;
    if (def.type == engine::FieldType::Date) {
        format = ui::TextFormat::Date;
    } else if (def.type == engine::FieldType::Numeric || def.type == engine::FieldType::Integer) {
        format = ui::TextFormat::Number;
    }
    auto* edit =
        new ui::BoundLineEdit(ui::Binding::field(m_areas, m_alias, field), m_actions, format, this);
    edit->setObjectName(QString::fromStdString(field));
    // A character box holds its field's full width in blanks: typing replaces what it shows.
    edit->setSelectOnEntry(true);
    if (format == ui::TextFormat::Number) {
        edit->setDecimals(def.decimals);
    }
    if (def.type == engine::FieldType::Character) {
        edit->setMaxLength(def.width);
    }
    // Hidden boxes are registered too, so they are refreshed and found by box(), though they take
    // no row. Adding a field twice keeps both boxes refreshed, but box() finds the later one.
    m_boxes.push_back(edit);
    m_byField[field] = edit;
    if (hidden) {
        edit->hide();
        return;
    }
    addRow(label, edit);
}

void RecordForm::addRow(const QString& label, QWidget* control) {
    auto* caption = new QLabel(label, this);
    caption->setBuddy(control);
    m_grid->addWidget(caption, m_rows, m_column);
    m_grid->addWidget(control, m_rows, m_column + 1);
    ++m_rows;
    // Remembers the longest column: with five rows, a break and three rows, m_rows ends at 3 but
    // the bar goes in row 5, below both.
    m_deepest = std::max(m_deepest, m_rows);
}

void RecordForm::addColumnBreak() {
    m_column += 2;
    m_rows = 0;
}

void RecordForm::addBar() {
    m_barWidget = new ui::RecordBarWidget(m_bar, m_actions, m_exit, this);
    // Spans every column pair: after one break m_column is 2, so the bar is four cells wide.
    m_grid->addWidget(m_barWidget, m_deepest, 0, 1, m_column + 2);
}

void RecordForm::refresh() {
    for (ui::BoundLineEdit* box : m_boxes) {
        box->refresh();
        box->setReadOnly(!m_bar.editing());
    }
    if (m_refreshed) {
        m_refreshed();
    }
}

QWidget* RecordForm::box(const std::string& field) const {
    const auto found = m_byField.find(field);
    return found == m_byField.end() ? nullptr : found->second;
}

} // namespace zentu::posting
