// Dispatch of menu bars by procedure name. Each subsystem registers the procedures its bars
// run; the menu bar asks which names are registered, so that a bar whose procedure does not
// exist yet is left out of what the user sees while the menu model keeps it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::shell {

class MainMenu;

class ProcedureRegistry {
public:
    using Procedure = std::function<void()>;

    // Registers `procedure` under `name` (matched in any letter case, as the program's names
    // always were). Throws std::invalid_argument when the name is already taken or the
    // procedure is empty: two subsystems claiming one bar is a wiring fault to see at start-up.
    void add(std::string_view name, Procedure procedure);

    bool isRegistered(std::string_view name) const;

    // Runs the procedure; false when none is registered under the name. Whatever the procedure
    // throws reaches the caller (the window action wrapper hands it to the error handler).
    bool run(std::string_view name) const;

    // The registered names as they were given, in letter-case-blind order.
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        Procedure procedure;
    };
    std::map<std::string, Entry, std::less<>> m_entries; // keyed by the upper-cased name
};

// The bars (and the Quit pad) of the model whose procedure is not registered, one line each as
// renderMainMenu writes it, top to bottom. Bars that open a sub-pop-up are not listed.
std::vector<std::string> barsWithoutProcedure(const MainMenu& menu,
                                              const ProcedureRegistry& registry);

} // namespace zentu::shell
