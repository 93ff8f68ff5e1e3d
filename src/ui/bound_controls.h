// Controls bound to a field or a global (ui/binding.h): a window's refresh shows the bound
// value, and the control's valid event (leaving it after a change, by Tab, Enter or the mouse)
// writes what the user typed back through the binding, inside the action wrapper. A check the
// window needs after the write (the end date following the start) is given as the valid handler.
#pragma once

#include "ui/action_wrapper.h"
#include "ui/binding.h"

#include <QCheckBox>
#include <QLineEdit>

#include <functional>

namespace zentu::ui {

class BoundControl {
public:
    virtual ~BoundControl() = default;
    // Shows the bound value again.
    virtual void refresh() = 0;
};

// How a line edit shows and reads its value.
enum class TextFormat {
    Text,   // as stored (a character field keeps its blanks)
    Date,   // "MM/DD/YYYY"; text that is not a date writes the empty date
    Number, // the number with the control's decimals
};

class BoundLineEdit : public QLineEdit, public BoundControl {
    Q_OBJECT
public:
    BoundLineEdit(Binding binding, ActionWrapper& actions, TextFormat format = TextFormat::Text,
                  QWidget* parent = nullptr);

    void setDecimals(int decimals) { m_decimals = decimals; }
    // Runs after each write, inside the same wrapped action.
    void setValidHandler(std::function<void()> handler) { m_onValid = std::move(handler); }
    // Selects the whole text when the control receives the focus.
    void setSelectOnEntry(bool select) { m_selectOnEntry = select; }

    const Binding& binding() const { return m_binding; }
    void refresh() override;
    // Shows the bound value after the window filled the field as the box was entered: a value
    // that changed is accepted when the box is left, as if the user had typed it.
    void refreshEntered();
    // Writes the typed text through the binding (what the valid event does).
    void commit();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QString shown(const engine::Value& value) const;
    engine::Value typed() const;

    Binding m_binding;
    ActionWrapper& m_actions;
    TextFormat m_format;
    int m_decimals = 2;
    bool m_selectOnEntry = false;
    std::function<void()> m_onValid;
};

class BoundCheckBox : public QCheckBox, public BoundControl {
    Q_OBJECT
public:
    BoundCheckBox(Binding binding, ActionWrapper& actions, const QString& caption,
                  QWidget* parent = nullptr);

    void refresh() override;

private:
    Binding m_binding;
    ActionWrapper& m_actions;
};

} // namespace zentu::ui
