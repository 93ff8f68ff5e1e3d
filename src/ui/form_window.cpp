#include "ui/form_window.h"

#include "ui/bound_controls.h"
#include "ui/form_keys.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zentu::ui {

FormWindow::FormWindow(Toolkit& toolkit, QMdiArea& area, std::string publicName)
    : m_toolkit(toolkit), m_name(std::move(publicName)) {
    installFormKeys();
    setObjectName(QString::fromStdString(m_name));
    m_sub = area.addSubWindow(this);
    m_sub->setObjectName(QString::fromStdString(m_name));
    m_sub->hide();
    m_toolkit.windows.add(m_name, *this);
    connect(m_sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates, Qt::WindowStates now) {
                const bool active = now.testFlag(Qt::WindowActive);
                if (active != m_active) {
                    m_active = active;
                    onActivation(active);
                }
            });
}

FormWindow::~FormWindow() {
    unregister();
}

void FormWindow::unregister() {
    if (m_registered) {
        m_registered = false;
        m_toolkit.windows.remove(m_name, *this);
    }
}

void FormWindow::addBoundControl(BoundControl& control) {
    m_bound.push_back(&control);
}

void FormWindow::show() {
    m_sub->show();
    m_sub->raise();
    if (QMdiArea* area = m_sub->mdiArea()) {
        area->setActiveSubWindow(m_sub);
    }
}

void FormWindow::hide() {
    m_sub->hide();
}

void FormWindow::activate() {
    show();
    m_sub->activateWindow();
    setFocus();
}

void FormWindow::refresh() {
    for (BoundControl* control : m_bound) {
        control->refresh();
    }
    refreshForm();
}

void FormWindow::move(WindowPosition position) {
    m_sub->move(position.left, position.top);
}

WindowPosition FormWindow::position() const {
    return {m_sub->y(), m_sub->x()};
}

bool FormWindow::isShown() const {
    return m_sub->isVisible();
}

void FormWindow::focusControl(std::string_view name) {
    if (auto* control = findChild<QWidget*>(QString::fromUtf8(name.data(), name.size()))) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

void FormWindow::setIcon(const std::string& iconFile) {
    QString file = QString::fromStdString(iconFile);
    if (QFileInfo::exists(file)) {
        m_sub->setWindowIcon(QIcon(file));
    }
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void FormWindow::release() {
    // Out of the registry at once; the window itself goes when control is back in the event
    // loop, since a window may release itself from one of its own events.
    unregister();
    m_sub->hide();
    m_sub->deleteLater();
}

} // namespace zentu::ui
