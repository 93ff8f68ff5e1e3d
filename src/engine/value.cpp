/*
 * Converts dates, times and field values between day numbers, fixed-width digit texts, numbers and
 * logicals. A Date holds just a day number, 0 being the empty date, so its year, month and day are
 * worked out by civilFromDays when asked for, and daysFromCivil goes the other way. DateTime adds
 * seconds to a Date and builds its stamps on ymd8 and fromYmd8. Value's conversions test what the
 * variant holds and lean on these, or on leadingNumber and roundHalfAway for numbers.
 */
#include "engine/value.h"

#include "engine/text.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zentu::engine {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (the civil-from-days algorithm).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end, where it shifts no later month.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, 0 for March 1. For May 1 the month term is 2 and (153 * 2 + 2)
    // / 5 = 61, the 31 days of March plus the 30 of April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Ymd {
    int year;
    int month;
    int day;
};

Ymd civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Taking out the leap days passed so far lets a plain division by 365 give the year. The last
    // term keeps day 146096, the leap day that closes the era, in year 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// daysFromCivil(1, 1, 1) is -719162, so the offset is -719163 and 1970-01-01 becomes day 719163.
// Day 0 is no real date, which frees it to mean empty.
constexpr std::int64_t kEpochOffset = daysFromCivil(1, 1, 1) - 1; // so that 0001-01-01 is day 1
constexpr std::int64_t kLastDay = daysFromCivil(9999, 12, 31) - kEpochOffset;

// Reads exactly `count` digits; a short text or any other character, a blank or sign included,
// fails. After a failure `out` may hold part of a number.
bool readDigits(std::string_view text, std::size_t from, std::size_t count, int& out) {
    if (from + count > text.size())
        return false;
    out = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

std::string twoDigits(int n) {
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// The leading number of a text, as the program's val() reads it: blanks, a sign, digits with
// at most one decimal point; anything else ends it.
double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        number += text[i++];
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is no number. "-.5" reads as -0.5, "12.5.3" stops at the second
    // point and reads as 12.5, "1e5" stops at the letter and reads as 1.
    if (!digits)
        return 0.0;
    return std::strtod(number.c_str(), nullptr);
}

std::int64_t roundToInteger(double number) {
    if (!std::isfinite(number))
        return 0;
    const double rounded = roundHalfAway(number, 0);
    // Converting a double beyond the range of int64 is undefined, so sizes just short of that
    // limit (about 9.22e18) already give 0.
    if (rounded >= 9.2e18 || rounded <= -9.2e18)
        return 0;
    return static_cast<std::int64_t>(rounded);
}

} // namespace

bool Date::isValidYmd(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = month == 2 && leap ? 29 : kDays[month - 1];
    return day <= last;
}

Date Date::fromYmd(int year, int month, int day) {
    assert(isValidYmd(year, month, day));
    if (!isValidYmd(year, month, day))
        return {};
    Date d;
    d.m_day = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
              kEpochOffset;
    return d;
}

Date Date::fromDayNumber(std::int64_t dayNumber) {
    Date d;
    // A number outside the calendar becomes the empty date, and addDays relies on this: one day
    // before 0001-01-01 is empty.
    d.m_day = dayNumber >= 1 && dayNumber <= kLastDay ? dayNumber : 0;
    return d;
}

int Date::year() const {
    return isEmpty() ? 0 : civilFromDays(m_day + kEpochOffset).year;
}
int Date::month() const {
    return isEmpty() ? 0 : civilFromDays(m_day + kEpochOffset).month;
}
int Date::day() const {
    return isEmpty() ? 0 : civilFromDays(m_day + kEpochOffset).day;
}

// Day 1 gives 1 % 7 + 1 = 2, Monday, and day 7 gives 1, Sunday.
int Date::dayOfWeek() const {
    if (isEmpty())
        return 0;
    // Day 1 (0001-01-01) was a Monday.
    return static_cast<int>(m_day % 7) + 1;
}

Date Date::addDays(std::int64_t days) const {
    return isEmpty() ? Date() : fromDayNumber(m_day + days);
}

// Nothing is checked here: an empty date counts as day 0, so from empty to a real date the result
// is that date's day number.
std::int64_t Date::daysUntil(Date later) const {
    return later.m_day - m_day;
}

std::string Date::ymd8() const {
    if (isEmpty())
        return std::string(8, ' ');
    // Written digit by digit: every tag key on a date and every day of a booking prints one.
    // The keys of one record mostly print the same date, so the last one is kept.
    thread_local std::int64_t lastDay = 0;
    // One cache for each thread, so no locking is needed. lastDay starts as the empty date, which
    // has returned above, so the buffer is filled before its first use.
    thread_local std::array<char, 8> last{};
    if (m_day != lastDay) {
        const Ymd ymd = civilFromDays(m_day + kEpochOffset);
        for (int i = 3, year = ymd.year; i >= 0; --i, year /= 10)
            last[static_cast<std::size_t>(i)] = static_cast<char>('0' + year % 10);
        last[4] = static_cast<char>('0' + ymd.month / 10);
        last[5] = static_cast<char>('0' + ymd.month % 10);
        last[6] = static_cast<char>('0' + ymd.day / 10);
        last[7] = static_cast<char>('0' + ymd.day % 10);
        lastDay = m_day;
    }
    return std::string(last.data(), last.size());
}

Date Date::fromYmd8(std::string_view text) {
    int y = 0, m = 0, d = 0;
    if (text.size() != 8 || !readDigits(text, 0, 4, y) || !readDigits(text, 4, 2, m) ||
        !readDigits(text, 6, 2, d) || !isValidYmd(y, m, d))
        return {};
    return fromYmd(y, m, d);
}

DateTime::DateTime(Date date, int secondsOfDay) : m_date(date), m_seconds(secondsOfDay) {
    assert(secondsOfDay >= 0 && secondsOfDay < 86400);
    // An empty date drops its time, so that empty date-times compare equal.
    if (secondsOfDay < 0 || secondsOfDay >= 86400 || date.isEmpty())
        m_seconds = 0;
}

std::string DateTime::stamp14() const {
    if (isEmpty())
        return std::string(14, ' ');
    return m_date.ymd8() + twoDigits(hour()) + twoDigits(minute()) + twoDigits(second());
}

std::string DateTime::stamp19() const {
    if (isEmpty())
        return std::string(19, ' ');
    const std::string ymd = m_date.ymd8();
    return ymd.substr(0, 4) + "-" + ymd.substr(4, 2) + "-" + ymd.substr(6, 2) + "T" +
           twoDigits(hour()) + ":" + twoDigits(minute()) + ":" + twoDigits(second());
}

DateTime DateTime::fromStamp14(std::string_view text) {
    int h = 0, mi = 0, s = 0;
    if (text.size() != 14 || isBlank(text))
        return {};
    const Date date = Date::fromYmd8(text.substr(0, 8));
    if (date.isEmpty() || !readDigits(text, 8, 2, h) || !readDigits(text, 10, 2, mi) ||
        !readDigits(text, 12, 2, s) || h > 23 || mi > 59 || s > 59)
        return {};
    // With the ranges checked, the seconds stay below 86400: 133005 gives 13 * 3600 + 30 * 60 + 5
    // = 48605.
    return DateTime(date, h * 3600 + mi * 60 + s);
}

std::string Value::text() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(double d) const {
            if (!std::isfinite(d))
                return {};
            // Fixed format writes no exponent, so the largest doubles take over 300 characters.
            // The digits are the fewest that read back as the same double (0.1 gives "0.1"), and
            // the test against 0.0 turns negative zero into plain "0".
            char buf[400];
            const auto result =
                std::to_chars(buf, buf + sizeof buf, d == 0.0 ? 0.0 : d, std::chars_format::fixed);
            return std::string(buf, result.ptr);
        }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(Date d) const { return d.ymd8(); }
        std::string operator()(DateTime t) const { return t.stamp14(); }
        std::string operator()(bool b) const { return b ? "T" : "F"; }
        std::string operator()(const Bytes& b) const { return b.data; }
    };
    return std::visit(Visitor{}, m_v);
}

double Value::number() const {
    if (const auto* d = std::get_if<double>(&m_v))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&m_v))
        return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(&m_v))
        return leadingNumber(*s);
    if (const auto* b = std::get_if<bool>(&m_v))
        return *b ? 1.0 : 0.0;
    return 0.0;
}

// An integer is returned as stored, since a trip through double would lose digits above 2^53.
// Other kinds go through number() and are rounded half away from zero: the text "2.5" gives 3.
std::int64_t Value::integer() const {
    if (const auto* i = std::get_if<std::int64_t>(&m_v))
        return *i;
    return roundToInteger(number());
}

Date Value::date() const {
    if (const auto* d = std::get_if<Date>(&m_v))
        return *d;
    if (const auto* t = std::get_if<DateTime>(&m_v))
        return t->date();
    // A longer text is cut to its first eight characters, so a 14-digit stamp gives its date; a
    // shorter one fails the length check in fromYmd8.
    if (const auto* s = std::get_if<std::string>(&m_v))
        return Date::fromYmd8(s->size() >= 8 ? std::string_view(*s).substr(0, 8) : *s);
    return {};
}

DateTime Value::dateTime() const {
    if (const auto* t = std::get_if<DateTime>(&m_v))
        return *t;
    if (const auto* d = std::get_if<Date>(&m_v))
        return DateTime(*d, 0);
    // The text must be a full 14-digit stamp; eight digits alone, which date() accepts, give the
    // empty date-time.
    if (const auto* s = std::get_if<std::string>(&m_v))
        return DateTime::fromStamp14(*s);
    return {};
}

bool Value::logical() const {
    if (const auto* b = std::get_if<bool>(&m_v))
        return *b;
    if (const auto* s = std::get_if<std::string>(&m_v)) {
        // Skipping dots as well as blanks lets ".T." read as true. Digits do not count: the text
        // "1" is false while the number 1 is true.
        const auto first = s->find_first_not_of(" .");
        return first != std::string::npos && ((*s)[first] == 'T' || (*s)[first] == 't' ||
                                              (*s)[first] == 'Y' || (*s)[first] == 'y');
    }
    if (isNumber())
        return number() != 0.0;
    return false;
}

const std::string& Value::bytes() const {
    assert(isBytes() || isText());
    if (const auto* b = std::get_if<Bytes>(&m_v))
        return b->data;
    if (const auto* s = std::get_if<std::string>(&m_v))
        return *s;
    static const std::string kNone;
    return kNone;
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        return value;
    static constexpr double kScales[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scale = kScales[decimals];
    const double scaled = value * scale;
    // Past 15 significant digits a double carries no fraction worth rounding.
    if (std::fabs(scaled) >= 1e15)
        return value;
    // The nearest 15-digit decimal is the value the user meant: 2.675 is stored as
    // 2.67499999..., and 267.49999... read back at 15 digits is 267.5. A whole number of the
    // last places (a quantity, an amount in cents) is that decimal already.
    double rounded = scaled;
    if (scaled != std::trunc(scaled)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", scaled);
        rounded = std::round(std::strtod(buf, nullptr));
    }
    // Rounding -0.004 to two places goes through -0.4 to negative zero; returning 0.0 drops the
    // sign.
    if (rounded == 0.0)
        return 0.0;
    return rounded / scale;
}

} // namespace zentu::engine
