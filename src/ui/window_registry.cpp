/*
 * Keeps two maps keyed by upper-cased name, one of open windows and one of functions that open
 * them, so that callers can drive a window knowing only its name. The window map holds bare
 * pointers, so a window must stay alive until remove() or release() takes its entry out. Window
 * operations look the name up afresh, pass the request on and report whether a window was found,
 * not whether the request had an effect. open() joins the maps: it succeeds only if the opener it
 * runs leads to add() under the same name.
 */
#include "ui/window_registry.h"

#include "engine/text.h"

#include <algorithm>

namespace zentu::ui {

// Public names are matched in any letter case.
using engine::upper;

bool sameWindowName(std::string_view a, std::string_view b) {
    return engine::sameInAnyCase(a, b);
}

void WindowRegistry::add(std::string_view name, ProgramWindow& window) {
    // The key is upper-cased for lookup while the entry keeps the caller's spelling for
    // openNames(): "ShipFrm" is stored under "SHIPFRM". Replacing an entry does not notify the
    // window it held.
    m_windows[upper(name)] = Entry{std::string(name), &window};
}

void WindowRegistry::remove(std::string_view name, const ProgramWindow& window) {
    auto it = m_windows.find(upper(name));
    if (it != m_windows.end() && it->second.window == &window) {
        m_windows.erase(it);
    }
}

ProgramWindow* WindowRegistry::find(std::string_view name) const {
    auto it = m_windows.find(upper(name));
    return it == m_windows.end() ? nullptr : it->second.window;
}

std::vector<std::string> WindowRegistry::openNames() const {
    std::vector<std::string> names;
    for (const auto& [key, entry] : m_windows) {
        names.push_back(entry.name);
    }
    return names;
}

void WindowRegistry::setOpener(std::string_view name, std::function<void()> opener) {
    // An empty function still takes the entry, but open(), hasOpener() and openerNames() treat it
    // as no opener, so passing one withdraws the name.
    m_openers[upper(name)] = std::move(opener);
}

bool WindowRegistry::open(std::string_view name) {
    // A window already open counts as success without running its opener; it is neither shown nor
    // brought to the front here.
    if (isOpen(name)) {
        return true;
    }
    auto it = m_openers.find(upper(name));
    if (it == m_openers.end() || !it->second) {
        return false;
    }
    // Copied first: an opener may replace the openers while it runs.
    auto opener = it->second;
    opener();
    // An opener returns nothing, so the registry is asked again whether the window has registered
    // itself.
    return isOpen(name);
}

bool WindowRegistry::hasOpener(std::string_view name) const {
    auto it = m_openers.find(upper(name));
    return it != m_openers.end() && it->second;
}

std::vector<std::string> WindowRegistry::openerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, opener] : m_openers) {
        if (opener) {
            names.push_back(name);
        }
    }
    return names;
}

bool WindowRegistry::enable(std::string_view name) {
    ProgramWindow* window = find(name);
    if (window) {
        window->enable();
    }
    return window != nullptr;
}

bool WindowRegistry::show(std::string_view name) {
    ProgramWindow* window = find(name);
    if (window) {
        window->show();
    }
    return window != nullptr;
}

bool WindowRegistry::hide(std::string_view name) {
    ProgramWindow* window = find(name);
    if (window) {
        window->hide();
    }
    return window != nullptr;
}

bool WindowRegistry::activate(std::string_view name) {
    ProgramWindow* window = find(name);
    if (window) {
        window->activate();
    }
    return window != nullptr;
}

bool WindowRegistry::refresh(std::string_view name) {
    ProgramWindow* window = find(name);
    if (window) {
        window->refresh();
    }
    return window != nullptr;
}

bool WindowRegistry::move(std::string_view name, WindowPosition position) {
    ProgramWindow* window = find(name);
    if (window) {
        window->move(position);
    }
    return window != nullptr;
}

bool WindowRegistry::activateAt(std::string_view name, std::string_view control) {
    ProgramWindow* window = find(name);
    if (window) {
        window->activateAt(control);
    }
    return window != nullptr;
}

bool WindowRegistry::focusControl(std::string_view name, std::string_view control) {
    ProgramWindow* window = find(name);
    if (window) {
        window->focusControl(control);
    }
    return window != nullptr;
}

bool WindowRegistry::setIcon(std::string_view name, const std::string& iconFile) {
    ProgramWindow* window = find(name);
    if (window) {
        window->setIcon(iconFile);
    }
    return window != nullptr;
}

bool WindowRegistry::release(std::string_view name) {
    ProgramWindow* window = find(name);
    if (!window) {
        return false;
    }
    window->release();
    // A window that did not leave by itself must not stay behind as a dangling entry.
    auto it = m_windows.find(upper(name));
    // The name is looked up again because release() normally removes the entry, which would leave
    // an earlier iterator invalid. The window may be destroyed by now, so its pointer is only
    // compared, not followed.
    if (it != m_windows.end() && it->second.window == window) {
        m_windows.erase(it);
    }
    return true;
}

std::optional<WindowPosition> WindowRegistry::position(std::string_view name) const {
    ProgramWindow* window = find(name);
    if (!window) {
        return std::nullopt;
    }
    return window->position();
}

bool WindowRegistry::isShown(std::string_view name) const {
    ProgramWindow* window = find(name);
    return window && window->isShown();
}

void WindowRegistry::refreshAfterCommit(engine::Store& store, std::string_view name) {
    // The callback owns a copy of the name, since the caller's text may be gone by the commit. It
    // also holds this registry, which must therefore outlive the pending callback.
    engine::StoreTransaction::afterCommit(store,
                                          [this, name = std::string(name)] { refresh(name); });
}

std::string WindowRegistry::topmostName() const {
    return m_area ? m_area->topmostName() : std::string();
}

std::optional<bool> WindowRegistry::memberShown(std::string_view name,
                                                std::string_view member) const {
    const ProgramWindow* window = find(name);
    // None can mean either that no window is open under the name or that the window does not
    // publish the member; isOpen() tells them apart.
    return window ? window->memberShown(member) : std::nullopt;
}

bool WindowRegistry::showMember(std::string_view name, std::string_view member, bool shown) {
    ProgramWindow* window = find(name);
    if (window)
        window->showMember(member, shown);
    // True says only that the window is open, even when it does not publish the member and so did
    // nothing.
    return window != nullptr;
}

std::optional<std::string> WindowRegistry::memberValue(std::string_view name,
                                                       std::string_view member) const {
    const ProgramWindow* window = find(name);
    return window ? window->memberValue(member) : std::nullopt;
}

bool WindowRegistry::setMemberValue(std::string_view name, std::string_view member,
                                    const std::string& value) {
    ProgramWindow* window = find(name);
    if (window)
        window->setMemberValue(member, value);
    return window != nullptr;
}

} // namespace zentu::ui
