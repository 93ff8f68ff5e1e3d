/*
 * Looks a name up among the overrides first; an override holding empty text still hides the host's
 * variable.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace zentu::platform {

std::string Environment::value(std::string_view name) const {
    if (auto it = m_overrides.find(name); it != m_overrides.end()) {
        return it->second;
    }
    const char* host = std::getenv(std::string(name).c_str());
    return host ? std::string(host) : std::string();
}

} // namespace zentu::platform
