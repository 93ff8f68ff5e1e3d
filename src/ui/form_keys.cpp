#include "ui/form_keys.h"

#include "ui/form_dialog.h"
#include "ui/form_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QVariant>

namespace zentu::ui {

namespace {

const char* const kFilterName = "zentuFormKeys";
const char* const kEnterActionName = "zentuEnterAction";
// Set on a control whose form's own event filter hands on what it does not take.
const char* const kFormFiltered = "zentuFormFiltered";

// What Enter does in a control.
enum class EnterRole {
    Own,     // the control's own meaning (a grid, a memo), or not a control of the program's forms
    MovesOn, // leaves it as Tab does
    Presses, // presses the button
};

class EnterAction : public QObject {
public:
    EnterAction(QWidget& control, std::function<void()> action)
        : QObject(&control), m_action(std::move(action)) {
        setObjectName(kEnterActionName);
    }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void run() const { m_action(); }

private:
    std::function<void()> m_action;
};

EnterAction* enterActionOf(QObject& control) {
    return dynamic_cast<EnterAction*>(
        control.findChild<QObject*>(kEnterActionName, Qt::FindDirectChildrenOnly));
}

bool isProgramForm(QWidget* widget) {
    return qobject_cast<FormDialog*>(widget) != nullptr ||
           qobject_cast<FormWindow*>(widget) != nullptr;
}

bool keepsItsOwnEnter(QWidget* widget) {
    return qobject_cast<QAbstractItemView*>(widget) != nullptr ||
           qobject_cast<QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<QTextEdit*>(widget) != nullptr;
}

EnterRole roleOf(QWidget& control) {
    if (isProgramForm(&control) || keepsItsOwnEnter(&control)) {
        return EnterRole::Own;
    }
    // Up to the program's form; an editor open in a grid's cell belongs to the grid.
    for (QWidget* above = control.parentWidget(); above != nullptr; above = above->parentWidget()) {
        if (keepsItsOwnEnter(above)) {
            return EnterRole::Own;
        }
        if (isProgramForm(above)) {
            auto* button = qobject_cast<QAbstractButton*>(&control);
            const bool box = qobject_cast<QCheckBox*>(&control) != nullptr ||
                             qobject_cast<QRadioButton*>(&control) != nullptr;
            return button != nullptr && !box ? EnterRole::Presses : EnterRole::MovesOn;
        }
        if (above->isWindow()) {
            break;
        }
    }
    return EnterRole::Own;
}

// Returns whether the Enter key was taken.
bool enterPressed(QWidget& control, const QKeyEvent& key) {
    if (EnterAction* action = enterActionOf(control)) {
        if (withoutShiftCtrlAlt(key)) {
            action->run();
        }
        return true;
    }
    // Only the control that has the focus: an Enter that a grid left unused travels on to the
    // widgets around it, which are no controls of their own.
    if (control.window()->focusWidget() != &control) {
        return false;
    }
    const EnterRole role = roleOf(control);
    if (role == EnterRole::Own) {
        return false;
    }
    if (!withoutShiftCtrlAlt(key)) {
        return true;
    }
    if (role == EnterRole::Presses) {
        static_cast<QAbstractButton&>(control).click();
        return true;
    }
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &tab);
    return true;
}

class FormKeys : public QObject {
public:
    explicit FormKeys(QObject* parent) : QObject(parent) { setObjectName(kFilterName); }

    // Called for every event of the application: the two kinds it looks at are tested first.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            // The style draws the focus frame only once the keyboard has moved the focus in a
            // window; here it always has.
            static_cast<QWidget*>(watched)->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            return false;
        }
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The form's own filter looks first; it hands on to formFilterPassedOn().
                if (watched->property(kFormFiltered).toBool() &&
                    enterActionOf(*watched) == nullptr) {
                    return false;
                }
                return enterPressed(*static_cast<QWidget*>(watched), *key);
            }
        }
        return false;
    }
};

} // namespace

void installFormKeys() {
    Q_ASSERT(qApp != nullptr);
    if (qApp->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    qApp->installEventFilter(new FormKeys(qApp));
}

void setEnterAction(QWidget& control, std::function<void()> action) {
    if (EnterAction* existing = enterActionOf(control)) {
        existing->setAction(std::move(action));
        return;
    }
    new EnterAction(control, std::move(action));
}

bool formFilterPassedOn(QObject& watched, QEvent& event) {
    if (!watched.isWidgetType()) {
        return false;
    }
    if (!watched.property(kFormFiltered).toBool()) {
        watched.setProperty(kFormFiltered, true);
    }
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) {
        return false;
    }
    return enterPressed(static_cast<QWidget&>(watched), key);
}

bool withoutShiftCtrlAlt(const QKeyEvent& key) {
    return (key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
           Qt::NoModifier;
}

} // namespace zentu::ui
