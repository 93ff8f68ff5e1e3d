/*
 * Keeps a map from upper-cased procedure names to callbacks, with the spelling first given kept
 * beside each one for messages and listings. Registering, looking up and running fold the name in
 * the same way, so letter case makes no difference between them. The menu check reads the rendered
 * menu text and looks up the name at the end of each line that has one.
 */
#include "shell/procedure_registry.h"

#include "shell/main_menu.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace zentu::shell {

namespace {

std::string upperCased(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

} // namespace

void ProcedureRegistry::add(std::string_view name, Procedure procedure) {
    if (!procedure) {
        throw std::invalid_argument("procedure registry: empty procedure for " + std::string(name));
    }
    auto [it, added] =
        m_entries.try_emplace(upperCased(name), Entry{std::string(name), std::move(procedure)});
    if (!added) {
        throw std::invalid_argument("procedure registry: " + std::string(name) +
                                    " is already registered as " + it->second.name);
    }
}

bool ProcedureRegistry::isRegistered(std::string_view name) const {
    return m_entries.find(upperCased(name)) != m_entries.end();
}

bool ProcedureRegistry::run(std::string_view name) const {
    auto it = m_entries.find(upperCased(name));
    if (it == m_entries.end()) {
        return false;
    }
    it->second.procedure();
    return true;
}

std::vector<std::string> ProcedureRegistry::names() const {
    std::vector<std::string> names;
    for (const auto& [key, entry] : m_entries) {
        names.push_back(entry.name);
    }
    return names;
}

std::vector<std::string> barsWithoutProcedure(const MainMenu& menu,
                                              const ProcedureRegistry& registry) {
    std::vector<std::string> missing;
    std::istringstream lines(renderMainMenu(menu));
    std::string line;
    while (std::getline(lines, line)) {
        // The last arrow is taken, so an arrow inside a caption does no harm; + 4 skips the four
        // characters of " -> ". Lines without an arrow run no procedure and are passed over.
        std::size_t arrow = line.rfind(" -> ");
        if (arrow != std::string::npos && !registry.isRegistered(line.substr(arrow + 4))) {
            missing.push_back(line);
        }
    }
    return missing;
}

} // namespace zentu::shell
