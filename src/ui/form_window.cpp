#include "ui/form_window.h"

#include "ui/bound_controls.h"
#include "ui/form_keys.h"
#include "ui/form_style.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QAbstractItemView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace zentu::ui {

void scrollIntoView(QScrollArea& scroll, QWidget& page, QWidget& control) {
    // The whole box, not only its text cursor as the scroll area's own rule keeps in view.
    constexpr int kMargin = 8;
    const QRect box(control.mapTo(&page, QPoint(0, 0)), control.size());
    scroll.ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + kMargin,
                         box.height() / 2 + kMargin);
}

FormWindow::FormWindow(Toolkit& toolkit, QMdiArea& area, std::string publicName)
    : m_toolkit(toolkit), m_name(std::move(publicName)) {
    installFormKeys();
    installFormStyle();
    setObjectName(QString::fromStdString(m_name));
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The frame scrolls; it is no control of the window's tab order.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(this);
    // A close request to the frame is the form's to decide.
    m_scroll->installEventFilter(this);
    m_sub = area.addSubWindow(m_scroll);
    m_sub->setObjectName(QString::fromStdString(m_name));
    m_sub->hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now != this && isAncestorOf(now)) {
            scrollIntoView(*m_scroll, *this, *now);
            keepFocusInView();
        }
    });
    m_toolkit.windows.add(m_name, *this);
    connect(m_sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates, Qt::WindowStates now) {
                const bool active = now.testFlag(Qt::WindowActive);
                if (active != m_active) {
                    m_active = active;
                    QWidget* before = focusWidget();
                    onActivation(active);
                    QWidget* after = focusWidget();
                    if (active && m_watchingActivation && after != before && after != nullptr &&
                        isAncestorOf(after)) {
                        m_activationFocus = after;
                    }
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

void FormWindow::fitFrame() {
    const QSize wanted = sizeHint().expandedTo(minimumSizeHint()).expandedTo(minimumSize());
    resize(wanted);
    // The frame around the controls: the title bar and the borders.
    const QMargins around = m_sub->contentsMargins();
    QSize frame = wanted + QSize(around.left() + around.right(), around.top() + around.bottom());
    if (QMdiArea* area = m_sub->mdiArea()) {
        const QSize room = area->viewport()->size();
        const bool cutWide = frame.width() > room.width();
        const bool cutTall = frame.height() > room.height();
        // A scroll bar takes room of its own across the other way.
        if (cutTall) {
            frame.rwidth() += m_scroll->verticalScrollBar()->sizeHint().width();
        }
        if (cutWide) {
            frame.rheight() += m_scroll->horizontalScrollBar()->sizeHint().height();
        }
        frame = frame.boundedTo(room);
    }
    m_sub->setFixedSize(frame);
    keepInArea();
    keepFocusInView();
}

void FormWindow::keepFocusInView() {
    // Once the layouts have settled: what the focus arrived with (boxes shown or hidden, the
    // form grown) may have moved the control since.
    QTimer::singleShot(0, this, [this] {
        QWidget* focused = QApplication::focusWidget();
        if (focused != nullptr && focused != this && isAncestorOf(focused)) {
            scrollIntoView(*m_scroll, *this, *focused);
        }
    });
}

void FormWindow::keepInArea() {
    QMdiArea* area = m_sub->mdiArea();
    if (area == nullptr || !area->isVisible()) {
        return;
    }
    const QSize room = area->viewport()->size();
    const QPoint at(std::clamp(m_sub->x(), 0, std::max(0, room.width() - m_sub->width())),
                    std::clamp(m_sub->y(), 0, std::max(0, room.height() - m_sub->height())));
    if (at != m_sub->pos()) {
        m_sub->move(at);
    }
}

bool FormWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (m_sub == nullptr) {
        return handled;
    }
    if (event->type() == QEvent::LayoutRequest && m_sub->isVisible()) {
        fitFrame();
    }
    // The caption a form gives itself is its frame's.
    if (event->type() == QEvent::WindowTitleChange) {
        m_sub->setWindowTitle(windowTitle());
    }
    return handled;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll) {
        if (event->type() == QEvent::Close) {
            QCoreApplication::sendEvent(this, event);
            return true;
        }
        return false;
    }
    return formFilterPassedOn(*watched, *event) || QWidget::eventFilter(watched, event);
}

void FormWindow::show() {
    fitFrame();
    m_sub->show();
    keepInArea();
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
    // The keyboard goes back to the control that last had it, else to the first control,
    // never to the bare form. A grid's cell editor goes with its cell: the grid's own entry
    // rules place the cursor again.
    QWidget* last = focusWidget();
    if (last != nullptr && last != this && last->isVisibleTo(this) && last->isEnabled()) {
        for (QWidget* w = last->parentWidget(); w != nullptr && w != this; w = w->parentWidget()) {
            if (qobject_cast<QAbstractItemView*>(w)) {
                setFocus();
                return;
            }
        }
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus();
}

void FormWindow::activateAt(std::string_view control) {
    m_watchingActivation = true;
    m_activationFocus = nullptr;
    // The form itself first, so that a control its activation focuses shows as a change.
    setFocus(Qt::OtherFocusReason);
    activate();
    m_watchingActivation = false;
    if (m_activationFocus != nullptr) {
        m_activationFocus->setFocus(Qt::OtherFocusReason);
        m_activationFocus = nullptr;
    } else {
        focusControl(control);
    }
}

void FormWindow::refresh() {
    for (BoundControl* control : m_bound) {
        control->refresh();
    }
    refreshForm();
}

void FormWindow::move(WindowPosition position) {
    m_sub->move(position.left, position.top);
    keepInArea();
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
