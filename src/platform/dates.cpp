/*
 * Converts between date or time values and the fixed text forms. Parsing walks one position
 * through month, slash, day, slash and year, and gives up with the empty date at the first
 * mismatch.
 */
#include "platform/dates.h"

#include "engine/text.h"

#include <cctype>
#include <cstdio>
#include <optional>

namespace zentu::platform {

namespace {

// Reads 1..maxDigits digits at `pos` and moves past them.
std::optional<int> readNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits,
                              std::size_t* digitsRead = nullptr) {
    const std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && pos - start < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    // The count tells "26" from "0026", which have the same value but not the same meaning as a
    // year.
    if (digitsRead) {
        *digitsRead = pos - start;
    }
    return pos == start ? std::nullopt : std::optional<int>(value);
}

} // namespace

int expandTwoDigitYear(int year) {
    return year >= 80 ? 1900 + year : 2000 + year;
}

std::string formatDate(engine::Date date) {
    if (date.isEmpty()) {
        return "  /  /    ";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(), date.year());
    return text;
}

engine::Date parseDate(std::string_view text) {
    text = engine::trim(text);
    if (text.empty()) {
        return {};
    }

    std::size_t pos = 0;
    const auto month = readNumber(text, pos, 2);
    // The bounds test must come before text[pos++], which both checks the slash and steps past it.
    // The blank form ends here too: trimmed, it begins with a slash and has no month digits.
    if (!month || pos >= text.size() || text[pos++] != '/') {
        return {};
    }
    const auto day = readNumber(text, pos, 2);
    if (!day || pos >= text.size() || text[pos++] != '/') {
        return {};
    }
    std::size_t yearDigits = 0;
    auto year = readNumber(text, pos, 4, &yearDigits);
    // Trailing text is refused, and so is a year of one or three digits: "1/2/026" gives the empty
    // date.
    if (!year || pos != text.size() || (yearDigits != 2 && yearDigits != 4)) {
        return {};
    }
    if (yearDigits == 2) {
        year = expandTwoDigitYear(*year);
    }
    // Checked after the century is added, because leap years depend on it: "2/29/24" is tested as
    // 2024 and accepted.
    if (!engine::Date::isValidYmd(*year, *month, *day)) {
        return {};
    }
    return engine::Date::fromYmd(*year, *month, *day);
}

std::string formatTime(int secondsOfDay) {
    char text[16];
    // For example, 3661 gives "01:01:01".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", secondsOfDay / 3600, secondsOfDay / 60 % 60,
                  secondsOfDay % 60);
    return text;
}

} // namespace zentu::platform
