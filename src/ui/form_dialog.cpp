#include "ui/form_dialog.h"

#include "ui/form_keys.h"
#include "ui/form_style.h"
#include "ui/form_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <vector>

namespace zentu::ui {

FormDialog::FormDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    installFormKeys();
    installFormStyle();
}

void FormDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // The control the dialog focused itself, before its controls may move.
        QPointer<QWidget> named = focusWidget();
        // Before the controls are shown, so that they show on the scrolled page as they would
        // have.
        if (m_scroll == nullptr) {
            fitRoom();
        }
        giveOpeningFocus(named != nullptr && isAncestorOf(named) ? named.data() : nullptr);
    }
    QDialog::setVisible(visible);
}

void FormDialog::giveOpeningFocus(QWidget* named) {
    if (named != nullptr) {
        named->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if (isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->isVisibleTo(this)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QRect FormDialog::room() const {
    const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (over != nullptr) {
        return over->frameGeometry();
    }
    return screen() != nullptr ? screen()->availableGeometry() : QRect();
}

void FormDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Framed now: what the frame adds is known, and a scrolled dialog, or one whose frame
    // still runs past the room, takes it off its size.
    const QRect within = room();
    const QSize excess = (frameGeometry().size() - within.size()).expandedTo(QSize(0, 0));
    if (m_scroll == nullptr && (excess.isNull() || within.isEmpty())) {
        return;
    }
    if (!excess.isNull()) {
        resize(size() - excess);
    }
    move(within.topLeft() + QPoint((within.width() - frameGeometry().width()) / 2,
                                   (within.height() - frameGeometry().height()) / 2));
}

void FormDialog::fitRoom() {
    QLayout* controls = layout();
    if (controls == nullptr) {
        return;
    }
    const QRect room = this->room();
    // The title bar and borders around the controls (a title bar's height before the window
    // system has framed the dialog).
    QSize around = frameGeometry().size() - geometry().size();
    if (around.isNull()) {
        around = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    }
    const QSize wanted = controls->totalSizeHint();
    if (room.isEmpty()) {
        return;
    }
    if (wanted.width() + around.width() <= room.width() &&
        wanted.height() + around.height() <= room.height()) {
        // Controls that fit, in a dialog that sized itself past the room (a list asking for
        // wide columns): the dialog is brought inside it, and its lists scroll themselves.
        const QSize most = room.size() - around;
        if (width() > most.width() || height() > most.height()) {
            resize(size().boundedTo(most));
        }
        return;
    }
    // The layout moves, with every control in it, onto the scrolled page. Moving a control
    // puts it back into the focus chain in layout order, so the dialog's own Tab order is
    // taken first and set again after.
    std::vector<QPointer<QWidget>> tabOrder;
    for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if (isAncestorOf(next) && next->focusPolicy() != Qt::NoFocus) {
            tabOrder.emplace_back(next);
        }
    }
    auto* page = new QWidget;
    page->setLayout(controls);
    for (std::size_t n = 1; n < tabOrder.size(); ++n) {
        if (tabOrder[n - 1] && tabOrder[n]) {
            setTabOrder(tabOrder[n - 1], tabOrder[n]);
        }
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The frame scrolls; it is no control of the dialog's tab order.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(page);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scroll);
    const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
    const QSize fitted =
        QSize(wanted.width() + bar, wanted.height() + bar).boundedTo(room.size() - around);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(fitted);
    move(room.topLeft() + QPoint((room.width() - fitted.width() - around.width()) / 2,
                                 (room.height() - fitted.height() - around.height()) / 2));
    connect(qApp, &QApplication::focusChanged, this, [this, page](QWidget*, QWidget* now) {
        if (now != nullptr && page->isAncestorOf(now)) {
            scrollIntoView(*m_scroll, *page, *now);
        }
    });
}

bool FormDialog::eventFilter(QObject* watched, QEvent* event) {
    return formFilterPassedOn(*watched, *event) || QDialog::eventFilter(watched, event);
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        if (withoutShiftCtrlAlt(*event)) {
            escape();
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace zentu::ui
