// Today's date and the time of day, as the program asks for them. The application uses the
// system clock; tests set it, so that every rule about "today" can be shown.
#pragma once

#include "engine/value.h"

#include <optional>

namespace zentu::platform {

class Clock {
public:
    // The system clock, in local time.
    Clock() = default;

    engine::Date today() const;
    engine::DateTime now() const;
    int secondsOfDay() const { return now().secondsOfDay(); }

    // Fixes the clock at a moment; it then stands still until set again (or advanced).
    void set(engine::DateTime moment) { m_fixed = moment; }
    void set(engine::Date date, int hour = 9, int minute = 0, int second = 0) {
        m_fixed = engine::DateTime(date, hour * 3600 + minute * 60 + second);
    }
    void advance(int seconds);
    void useSystemClock() { m_fixed.reset(); }
    bool isFixed() const { return m_fixed.has_value(); }

private:
    std::optional<engine::DateTime> m_fixed;
};

} // namespace zentu::platform
