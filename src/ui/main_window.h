// The program's main window: maximized, with the caption the application gives it and a
// window area in which the program's windows live. It is the area the window registry asks
// for the window on top and for the main window's size.
//
// A close request (the title-bar close box, the system's end of session) never closes the
// window by itself while a close-request handler is installed: the handler decides, through
// the action wrapper, and ends the program when it means to. Without a handler the window
// closes as any window does.
#pragma once

#include "ui/toolkit.h"

#include <QMainWindow>

#include <functional>

class QMdiArea;

namespace zentu::ui {

class MainWindow : public QMainWindow, public WindowArea {
    Q_OBJECT
public:
    // Registers itself as the area of `toolkit.windows` and installs the form keys, the form
    // style and the key-trap filter on the application, so they hold in every window and dialog.
    explicit MainWindow(Toolkit& toolkit, QWidget* parent = nullptr);
    ~MainWindow() override;

    Toolkit& toolkit() const { return m_toolkit; }
    QMdiArea* windowArea() const { return m_area; }

    void setCloseRequestHandler(std::function<void()> handler) {
        m_closeRequest = std::move(handler);
    }

    // WindowArea.
    std::string topmostName() const override;
    int width() const override { return QMainWindow::width(); }
    int height() const override { return QMainWindow::height(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Toolkit& m_toolkit;
    QMdiArea* m_area;
    QObject* m_keyFilter;
    std::function<void()> m_closeRequest;
};

// The caption of the main window: the application's name, then the location's name when
// there is one ("Order Entry - Main Street").
QString mainWindowCaption(const std::string& appName, const std::string& location);

} // namespace zentu::ui
