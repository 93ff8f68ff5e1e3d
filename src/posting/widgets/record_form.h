// The body shared by the one-record windows of recurring orders: a column of labelled boxes
// bound to fields of one work area, above the record bar. The boxes take typing only while the
// record bar edits (after Add or Edit).
#pragma once

#include <QWidget>

#include "engine/schema.h"
#include "engine/work_areas.h"
#include "ui/bound_controls.h"
#include "ui/record_bar.h"
#include "ui/record_bar_widget.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class QGridLayout;

namespace zentu::posting {

class RecordForm : public QWidget {
    Q_OBJECT
public:
    RecordForm(engine::WorkAreas& areas, std::string alias, ui::RecordBar& bar,
               ui::ActionWrapper& actions, std::function<void()> exit, QWidget* parent = nullptr);

    // A labelled box bound to `field` (shown by its type); hidden boxes are on the form but not
    // shown. The box's object name is the field's name.
    void addBox(const QString& label, const std::string& field, bool hidden = false);
    // Any other control in the column, with its label.
    void addRow(const QString& label, QWidget* control);
    // The boxes after this one stand in a column of their own, to the right.
    void addColumnBreak();
    // The record bar's row, last.
    void addBar();

    // Shows the record again; the boxes are editable while the bar edits.
    void refresh();
    // Runs after each refresh, for the window's own controls.
    void setRefreshed(std::function<void()> refreshed) { m_refreshed = std::move(refreshed); }

    QWidget* box(const std::string& field) const;
    ui::RecordBarWidget* recordBar() const { return m_barWidget; }

private:
    engine::WorkAreas& m_areas;
    std::string m_alias;
    ui::RecordBar& m_bar;
    ui::ActionWrapper& m_actions;
    std::function<void()> m_exit;
    QGridLayout* m_grid;
    int m_rows = 0;
    int m_column = 0;
    int m_deepest = 0;
    std::vector<ui::BoundLineEdit*> m_boxes;
    std::map<std::string, QWidget*> m_byField;
    ui::RecordBarWidget* m_barWidget = nullptr;
    std::function<void()> m_refreshed;
};

} // namespace zentu::posting
