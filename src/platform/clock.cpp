/*
 * Reads the local date and time from the fixed moment when one is set, else from the system, and
 * moves the fixed moment by seconds.
 */
#include "platform/clock.h"

#include <algorithm>
#include <ctime>

namespace zentu::platform {

engine::DateTime Clock::now() const {
    if (m_fixed) {
        return *m_fixed;
    }
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // A leap second (60) is cut to 59, so 23:59:60 cannot reach 86400, which is outside the day.
    return engine::DateTime(
        engine::Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
        local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59));
}

engine::Date Clock::today() const {
    return now().date();
}

void Clock::advance(int seconds) {
    if (!m_fixed) {
        m_fixed = now();
    }
    const long long total = static_cast<long long>(m_fixed->secondsOfDay()) + seconds;
    long long days = total / 86400;
    long long rest = total % 86400;
    // C++ division truncates toward zero, so a negative rest borrows a day: 00:00:10 advanced by
    // -20 gives days 0, rest -10, which becomes 86390 (23:59:50) of the day before.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    m_fixed = engine::DateTime(m_fixed->date().addDays(days), static_cast<int>(rest));
}

} // namespace zentu::platform
