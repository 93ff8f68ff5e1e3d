/*
 * Builds the main window around its window area, puts the form keys, the style and the key traps
 * on the application, and registers itself with the window registry. The destructor takes back the
 * trap filter and the registration. In between, topmostName answers from Qt's present state, and
 * close requests go to the installed handler.
 */
#include "ui/main_window.h"

#include "ui/form_keys.h"
#include "ui/form_style.h"
#include "ui/form_window.h"
#include "ui/key_trap_filter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zentu::ui {

QString mainWindowCaption(const std::string& appName, const std::string& location) {
    QString caption = QString::fromStdString(appName).trimmed();
    QString place = QString::fromStdString(location).trimmed();
    // Tested after trimming, so a location of blanks leaves no dangling " - ".
    if (!place.isEmpty()) {
        caption += " - " + place;
    }
    return caption;
}

MainWindow::MainWindow(Toolkit& toolkit, QWidget* parent)
    : QMainWindow(parent), m_toolkit(toolkit), m_area(new QMdiArea(this)),
      m_keyFilter(new KeyTrapFilter(toolkit, this)) {
    setObjectName("MainWindow");
    m_area->setObjectName("WindowArea");
    setCentralWidget(m_area);
    // The key traps after the form keys, so that a trapped key is looked at first.
    installFormKeys();
    installFormStyle();
    // Qt asks the filter installed last before the earlier ones.
    qApp->installEventFilter(m_keyFilter);
    m_toolkit.windows.setArea(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(m_keyFilter);
    // Another area may have registered since; its registration must stay.
    if (m_toolkit.windows.area() == this) {
        m_toolkit.windows.setArea(nullptr);
    }
}

std::string MainWindow::topmostName() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal->objectName().toStdString();
    }
    // The current sub-window, unlike the active one, remains known while the application is in the
    // background. It may be hidden, and then no window is on top.
    QMdiSubWindow* active = m_area->currentSubWindow();
    if (!active || !active->isVisible()) {
        return {};
    }
    // The form sits inside the sub-window's scroll area, so the search must go deeper than direct
    // children, as findChild does.
    if (auto* form = active->findChild<FormWindow*>()) {
        return form->publicName();
    }
    return active->objectName().toStdString();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_closeRequest) {
        QMainWindow::closeEvent(event);
        return;
    }
    // Refused before the handler runs: the window stays open unless the handler itself ends the
    // program.
    event->ignore();
    m_toolkit.actions.run(m_closeRequest);
}

} // namespace zentu::ui
