// Values of the table engine: the calendar date (with the empty date), the date-time, and the
// one variant type that every field is read and written as.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace zentu::engine {

// A calendar date, or the empty date. The empty date is distinct from every real date and
// sorts before all of them.
class Date {
public:
    Date() = default; // the empty date
    // Requires: a real calendar date (year 1..9999); asserted.
    static Date fromYmd(int year, int month, int day);
    static bool isValidYmd(int year, int month, int day);
    // Day number 1 is 0001-01-01 (proleptic Gregorian). 0 is the empty date.
    static Date fromDayNumber(std::int64_t dayNumber);

    bool isEmpty() const { return m_day == 0; }
    std::int64_t dayNumber() const { return m_day; }
    int year() const;
    int month() const;
    int day() const;
    int dayOfWeek() const; // 1 = Sunday ... 7 = Saturday; 0 for the empty date

    Date addDays(std::int64_t days) const; // the empty date stays empty
    std::int64_t daysUntil(Date later) const; // later - this

    // "YYYYMMDD", or eight blanks for the empty date.
    std::string ymd8() const;
    // Reads "YYYYMMDD"; blanks or an invalid date give the empty date.
    static Date fromYmd8(std::string_view text);

    auto operator<=>(const Date&) const = default;

private:
    std::int64_t m_day = 0;
};

// A date and a time of day to the second, or the empty date-time.
class DateTime {
public:
    DateTime() = default; // empty
    DateTime(Date date, int secondsOfDay); // Requires: 0 <= secondsOfDay < 86400

    bool isEmpty() const { return m_date.isEmpty(); }
    Date date() const { return m_date; }
    int secondsOfDay() const { return m_seconds; }
    int hour() const { return m_seconds / 3600; }
    int minute() const { return m_seconds / 60 % 60; }
    int second() const { return m_seconds % 60; }

    // "YYYYMMDDhhmmss" (14 blanks when empty) and "YYYY-MM-DDThh:mm:ss" (19 blanks when empty).
    std::string stamp14() const;
    std::string stamp19() const;
    static DateTime fromStamp14(std::string_view text); // blanks or invalid give empty

    auto operator<=>(const DateTime&) const = default;

private:
    Date m_date;
    int m_seconds = 0;
};

// A field's value. Character and memo fields read as Text, binary fields as Bytes (the raw
// bytes in a std::string), numeric and currency as Number, integer as Integer. Null is what an
// unset value is before it meets a field; a field never reads as Null.
class Value {
public:
    struct Bytes {
        std::string data;
        bool operator==(const Bytes&) const = default;
    };
    using Storage =
        std::variant<std::monostate, std::string, double, std::int64_t, Date, DateTime, bool, Bytes>;

    Value() = default;
    Value(std::string text) : m_v(std::move(text)) {}
    Value(std::string_view text) : m_v(std::string(text)) {}
    Value(const char* text) : m_v(std::string(text)) {}
    Value(double number) : m_v(number) {}
    Value(int number) : m_v(static_cast<std::int64_t>(number)) {}
    Value(std::int64_t number) : m_v(number) {}
    Value(Date date) : m_v(date) {}
    Value(DateTime stamp) : m_v(stamp) {}
    Value(bool flag) : m_v(flag) {}
    Value(Bytes bytes) : m_v(std::move(bytes)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isText() const { return std::holds_alternative<std::string>(m_v); }
    bool isNumber() const { return std::holds_alternative<double>(m_v) || isInteger(); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_v); }
    bool isDate() const { return std::holds_alternative<Date>(m_v); }
    bool isDateTime() const { return std::holds_alternative<DateTime>(m_v); }
    bool isLogical() const { return std::holds_alternative<bool>(m_v); }
    bool isBytes() const { return std::holds_alternative<Bytes>(m_v); }

    // Conversions are lenient where the program's old habits are: a number asked of a text
    // reads its leading number (as the program's val() does), text of a number is its plain
    // decimal form. A conversion with no sensible answer gives the empty form of the target.
    std::string text() const;
    double number() const;
    std::int64_t integer() const;
    Date date() const;
    DateTime dateTime() const;
    bool logical() const;
    const std::string& bytes() const; // Requires: isBytes() or isText()

    const Storage& storage() const { return m_v; }
    // Makes the value the text `text`, into the text it holds when it holds one: values read
    // into again and again, as the rows of a run of skips are, then make no new strings.
    void assignText(std::string_view text) {
        if (auto* held = std::get_if<std::string>(&m_v))
            held->assign(text);
        else
            m_v.emplace<std::string>(text);
    }
    // Makes the value an empty text, keeping the storage of the text it holds, to be filled.
    std::string& emptiedText() {
        if (auto* held = std::get_if<std::string>(&m_v)) {
            held->clear();
            return *held;
        }
        return m_v.emplace<std::string>();
    }
    bool operator==(const Value&) const = default;
    // Values of the same kind swap what they hold in place (a text its storage), without the
    // three moves of a general swap: rows keep and put back values by swapping them.
    friend void swap(Value& a, Value& b) noexcept { a.m_v.swap(b.m_v); }

private:
    Storage m_v;
};

// Rounds half away from zero to `decimals` places, correcting the binary representation error
// first, so that 2.675 rounds to 2.68 and -2.5 to -3.
double roundHalfAway(double value, int decimals);

} // namespace zentu::engine
