// The host's environment variables as the program reads them (User, UserCd, the drive map).
// Values set here override the host's for this program only, so that tests and settings can
// give a value without touching the process environment.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zentu::platform {

class Environment {
public:
    // The override when one is set, else the host's variable; empty when neither is set.
    std::string value(std::string_view name) const;
    void set(std::string name, std::string value) {
        m_overrides[std::move(name)] = std::move(value);
    }

private:
    std::map<std::string, std::string, std::less<>> m_overrides;
};

} // namespace zentu::platform
