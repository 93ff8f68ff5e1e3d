// The program's windows by their public names (AcctFrm, ShipFrm, KytOrdFm, KytItmFm,
// NaltoFrm, ...), so that procedures can show, hide, move, refresh and release them without
// holding a window. Plain C++: procedures and controllers use it without any window code; the
// Qt windows (ui/form_window.h) register themselves, and tests register recording stand-ins.
//
// Every operation on a name that no open window carries does nothing and reports so: a
// procedure that refreshes the items window before it exists, or after a batch print released
// it, is not a fault. Names are matched in any letter case.
#pragma once

#include "engine/store.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::ui {

// Top and left in pixels from the top-left corner of the main window's window area.
struct WindowPosition {
    int top = 0;
    int left = 0;
    bool operator==(const WindowPosition&) const = default;
};

// What the registry asks of a window. A window leaves the registry itself when it is
// destroyed (WindowRegistry::remove), so the registry never holds a dangling entry.
class ProgramWindow {
public:
    virtual ~ProgramWindow() = default;
    // Makes it visible and puts it in front of the other windows.
    virtual void show() = 0;
    virtual void hide() = 0;
    // Shows it, puts it in front and gives it the keyboard.
    virtual void activate() = 0;
    // Shows again what its bound controls hold.
    virtual void refresh() = 0;
    virtual void move(WindowPosition position) = 0;
    virtual WindowPosition position() const = 0;
    virtual bool isShown() const = 0;
    // Gives the focus to the control of that name; does nothing when it has none.
    virtual void focusControl(std::string_view name) = 0;
    // Activates it with the focus on the control of that name, unless its own activation gave
    // the focus to a control (Long Term, after the dates dialog the header opens).
    virtual void activateAt(std::string_view control) {
        activate();
        focusControl(control);
    }
    // Lets the user work in it again after it was shown greyed out. A window that is never
    // greyed out has nothing to do.
    virtual void enable() {}
    // The window's icon, a host path; a missing file leaves the icon as it was.
    virtual void setIcon(const std::string& iconFile) = 0;
    // Closes and destroys the window; it leaves the registry before this returns.
    virtual void release() = 0;

    // Members a window publishes to procedures by name (the items window's MSOrdBtn for the
    // Misc bar, its payment boxes for a new order): whether one is shown, and a check box's
    // value as "1" or "0". None for a member the window does not publish; showing or setting
    // such a member does nothing.
    virtual std::optional<bool> memberShown(std::string_view) const { return std::nullopt; }
    virtual void showMember(std::string_view, bool) {}
    virtual std::optional<std::string> memberValue(std::string_view) const {
        return std::nullopt;
    }
    virtual void setMemberValue(std::string_view, const std::string&) {}
};

// The area the windows live in: the main window, or a test's stand-in.
class WindowArea {
public:
    virtual ~WindowArea() = default;
    // The public name of the window on top: a modal dialog's name when one is open, else
    // the active window of the area; empty when there is none.
    virtual std::string topmostName() const = 0;
    // The main window's current inside size.
    virtual int width() const = 0;
    virtual int height() const = 0;
};

class WindowRegistry {
public:
    // Registers `window` under `name`, replacing an entry of that name. Not owned: the window
    // calls remove() when it goes.
    void add(std::string_view name, ProgramWindow& window);
    // Removes the entry of `name` if it is `window` (a replaced window leaving late does not
    // remove its successor).
    void remove(std::string_view name, const ProgramWindow& window);

    ProgramWindow* find(std::string_view name) const;
    bool isOpen(std::string_view name) const { return find(name) != nullptr; }
    // The names of the open windows, in any-case order.
    std::vector<std::string> openNames() const;

    // How a window is opened when a procedure asks for it by name: the subsystem that owns
    // the window registers this once. Replaces an opener of that name.
    void setOpener(std::string_view name, std::function<void()> opener);
    // Opens the window when it is not open and an opener exists; true when it is open after.
    bool open(std::string_view name);
    // Whether an opener of that name is registered (the window may exist yet or not).
    bool hasOpener(std::string_view name) const;
    // The names an opener is registered for, upper-cased, in order.
    std::vector<std::string> openerNames() const;

    // Each does nothing and returns false when no window carries the name.
    bool show(std::string_view name);
    bool hide(std::string_view name);
    bool activate(std::string_view name);
    bool enable(std::string_view name);
    bool refresh(std::string_view name);
    bool move(std::string_view name, WindowPosition position);
    bool focusControl(std::string_view name, std::string_view control);
    bool activateAt(std::string_view name, std::string_view control);
    bool setIcon(std::string_view name, const std::string& iconFile);
    bool release(std::string_view name);
    std::optional<WindowPosition> position(std::string_view name) const;
    bool isShown(std::string_view name) const;
    // A published member of an open window (ProgramWindow::memberShown and the rest); none,
    // or nothing done, when no open window carries the name.
    std::optional<bool> memberShown(std::string_view name, std::string_view member) const;
    bool showMember(std::string_view name, std::string_view member, bool shown);
    std::optional<std::string> memberValue(std::string_view name, std::string_view member) const;
    bool setMemberValue(std::string_view name, std::string_view member, const std::string& value);

    // Refreshes the window once the running transaction of `store` commits (at once when
    // none runs); a rolled-back step refreshes nothing, so no window shows unsaved values.
    // The name is looked up when the refresh runs.
    void refreshAfterCommit(engine::Store& store, std::string_view name);

    // The area; null until the application (or a test) sets it. Not owned.
    void setArea(WindowArea* area) { m_area = area; }
    WindowArea* area() const { return m_area; }
    // The name of the window on top; empty without an area.
    std::string topmostName() const;

private:
    struct Entry {
        std::string name; // as registered
        ProgramWindow* window = nullptr;
    };
    std::map<std::string, Entry, std::less<>> m_windows;                 // by upper-cased name
    std::map<std::string, std::function<void()>, std::less<>> m_openers; // by upper-cased name
    WindowArea* m_area = nullptr;
};

// Whether two public names are the same window name (any letter case).
bool sameWindowName(std::string_view a, std::string_view b);

} // namespace zentu::ui
