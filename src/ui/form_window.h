// A program window that lives in the main window's window area, registered by its public name
// for as long as it exists. Its controls answer the keys of the forms toolkit (ui/form_keys.h).
//
// How a window of a subsystem is built: its controller (plain C++) holds the fields, the rules
// of its events and what it asks and writes; a FormWindow subclass lays out the controls, binds
// them (bound_controls.h), and forwards each event to the controller through action() so that
// a failure reaches the error handler instead of leaving the slot.
//
// The window's frame (its sub-window of the window area) is sized here, for every window: to
// what the controls ask for when it is shown and again whenever the form's layout changes (a
// control shown or hidden), never larger than the window area. What does not fit then scrolls
// inside the frame, and the focused control is scrolled into view. A form only lays out its
// controls; it never sizes its own frame.
#pragma once

#include "ui/toolkit.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QScrollArea;

namespace zentu::ui {

class BoundControl;

// Scrolls `scroll`, whose page is `page`, so that all of `control` (on the page) shows, as far
// as it fits.
void scrollIntoView(QScrollArea& scroll, QWidget& page, QWidget& control);

class FormWindow : public QWidget, public ProgramWindow {
    Q_OBJECT
public:
    // Creates the window in `area` (hidden until shown) and registers it as `publicName`.
    FormWindow(Toolkit& toolkit, QMdiArea& area, std::string publicName);
    ~FormWindow() override;

    const std::string& publicName() const { return m_name; }
    Toolkit& toolkit() const { return m_toolkit; }
    QMdiSubWindow* subWindow() const { return m_sub; }

    // Refreshing shows again what each bound control holds; the form's own refresh() is
    // called afterwards.
    void addBoundControl(BoundControl& control);

    // Runs `action` through the toolkit's action wrapper.
    bool action(const std::function<void()>& action) { return m_toolkit.actions.run(action); }

    // ProgramWindow.
    void show() override;
    void hide() override;
    void activate() override;
    void refresh() override;
    void move(WindowPosition position) override;
    WindowPosition position() const override;
    bool isShown() const override;
    void focusControl(std::string_view name) override;
    void activateAt(std::string_view control) override;
    void setIcon(const std::string& iconFile) override;
    void release() override;

protected:
    // What the form shows beyond its bound controls; called by refresh().
    virtual void refreshForm() {}
    // The window became the active one of the window area, or stopped being it; called once
    // for each change.
    virtual void onActivation(bool /*active*/) {}
    // The program's windows live until they are released: a close request (the close box,
    // Ctrl+F4) is ignored unless a form decides otherwise.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // A form's own filter hands here what it does not take: Enter then follows the toolkit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unregister();
    // Sizes the frame to the controls, within the window area.
    void fitFrame();
    // Moves the frame back inside the window area as far as it stands outside it.
    void keepInArea();
    // Scrolls the control with the focus into view once the layouts have settled.
    void keepFocusInView();

    Toolkit& m_toolkit;
    std::string m_name;
    QScrollArea* m_scroll = nullptr;
    QMdiSubWindow* m_sub = nullptr;
    std::vector<BoundControl*> m_bound;
    bool m_registered = true;
    bool m_active = false;
    // While activateAt runs: the control the form's activation gave the focus, if any.
    bool m_watchingActivation = false;
    QWidget* m_activationFocus = nullptr;
};

} // namespace zentu::ui
