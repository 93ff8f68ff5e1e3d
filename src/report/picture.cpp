/*
 * Turns engine values into printed text under a picture. formatValue picks the route by the
 * value's type: dates go to formatDate, which builds its result from left to right along the
 * picture, and numbers go to formatNumber when isNumberPicture finds a digit position, otherwise
 * to their plain text. formatNumber overwrites a copy of the picture in place, so its result keeps
 * the picture's width. Nothing is kept between calls.
 */
#include "report/picture.h"

#include "engine/text.h"

#include <cmath>
#include <cstdio>

namespace zentu::report {
namespace {

bool isDigitPosition(char c) {
    return c == '9' || c == '#' || c == '$';
}

std::string stars(std::size_t width) {
    return std::string(width, '*');
}

std::string formatNumber(double value, std::string_view picture) {
    bool blankZero = false;
    if (picture.starts_with("@Z ") || picture.starts_with("@z ")) {
        blankZero = true;
        picture.remove_prefix(3);
    }
    // Measured once the "@Z " prefix is gone, so the prefix takes no room in the output.
    const std::size_t width = picture.size();
    const std::size_t point = picture.find('.');
    const std::size_t intEnd = point == std::string_view::npos ? width : point;
    int decimals = 0;
    for (std::size_t i = intEnd; i < width; ++i) {
        if (isDigitPosition(picture[i])) {
            ++decimals;
        }
    }
    // Rounding comes before the zero and sign tests so that they judge what will be printed:
    // -0.004 with two decimals becomes 0, gets no minus sign, and prints blank under "@Z ".
    const double rounded = engine::roundHalfAway(std::fabs(value), decimals);
    if (blankZero && rounded == 0.0) {
        return std::string(width, ' ');
    }
    const bool negative = value < 0 && rounded != 0.0;

    // Room for the 309 whole digits of the largest double, the point and up to 89 decimals.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    const std::string digits = buffer;
    const std::size_t digitsPoint = digits.find('.');
    std::string whole = digits.substr(0, digitsPoint);
    const std::string fraction =
        digitsPoint == std::string::npos ? std::string() : digits.substr(digitsPoint + 1);

    std::string out(picture);
    // Decimals, left to right after the point.
    std::size_t f = 0;
    for (std::size_t i = intEnd; i < width; ++i) {
        if (isDigitPosition(picture[i])) {
            out[i] = f < fraction.size() ? fraction[f++] : '0';
        }
    }
    // The whole part, right to left from the point; a lone 0 may vanish when the picture has
    // no place for it.
    bool hasWholePosition = false;
    for (std::size_t i = 0; i < intEnd; ++i) {
        hasWholePosition = hasWholePosition || isDigitPosition(picture[i]);
    }
    // Under ".99" the value 0.5 prints ".50"; a 0 kept here would count as a digit that found no
    // place and turn the result into stars.
    if (!hasWholePosition && whole == "0") {
        whole.clear();
    }
    std::ptrdiff_t next = static_cast<std::ptrdiff_t>(whole.size()) - 1;
    std::ptrdiff_t firstDigit = static_cast<std::ptrdiff_t>(intEnd);
    bool hasCurrency = false;
    // Digits are placed from the right, so next >= 0 tells whether more stand to the left. 234.5
    // in "$$$,$$9.99" runs out before the comma, which becomes a blank that can then hold the
    // currency sign: "   $234.50".
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(intEnd) - 1; i >= 0; --i) {
        const char c = picture[i];
        if (c == '$') {
            hasCurrency = true;
        }
        if (isDigitPosition(c)) {
            if (next >= 0) {
                out[i] = whole[next--];
                firstDigit = i;
            } else {
                out[i] = ' ';
            }
        } else if (c == ',') {
            out[i] = next >= 0 ? ',' : ' ';
        }
    }
    // Digits left over mean the whole part is too wide: 1000 in "999" ends with its 1 unplaced.
    if (next >= 0) {
        return stars(width);
    }
    // Floating signs go into the blanks just before the first digit.
    std::ptrdiff_t at = firstDigit - 1;
    // The currency sign goes first because each sign moves `at` one place left, which puts the
    // minus outside it: -1234.5 in "$$$,$$9.99" gives "-$1,234.50". For -12345.5 the $ takes the
    // last free place and the minus turns the result into stars.
    for (const char sign : {hasCurrency ? '$' : '\0', negative ? '-' : '\0'}) {
        if (sign == '\0') {
            continue;
        }
        if (at < 0 || out[at] != ' ') {
            return stars(width);
        }
        out[at--] = sign;
    }
    return out;
}

// Date parts match in capitals only; any other character, a small "mm" included, is copied.
std::string formatDate(const engine::Date& date, std::string_view picture) {
    if (date.isEmpty()) {
        return std::string(picture.size(), ' ');
    }
    auto twoDigits = [](int n) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", n % 100);
        return std::string(b);
    };
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        const std::string_view rest = picture.substr(i);
        // Must be tested before YY, or 2024 under YYYY would match YY twice and print "2424".
        if (rest.starts_with("YYYY")) {
            char b[8];
            std::snprintf(b, sizeof b, "%04d", date.year());
            out += b;
            i += 4;
        } else if (rest.starts_with("YY")) {
            out += twoDigits(date.year());
            i += 2;
        } else if (rest.starts_with("MM")) {
            out += twoDigits(date.month());
            i += 2;
        } else if (rest.starts_with("DD")) {
            out += twoDigits(date.day());
            i += 2;
        } else {
            out += picture[i++];
        }
    }
    return out;
}

constexpr std::string_view kDefaultDatePicture = "MM/DD/YYYY";

} // namespace

bool isNumberPicture(std::string_view picture) {
    if (picture.starts_with("@Z ") || picture.starts_with("@z ")) {
        picture.remove_prefix(3);
    }
    bool anyDigit = false;
    for (const char c : picture) {
        anyDigit = anyDigit || isDigitPosition(c);
    }
    return anyDigit;
}

std::string formatValue(const engine::Value& value, std::string_view picture) {
    if (value.isDate() || value.isDateTime()) {
        const engine::Date date = value.isDate() ? value.date() : value.dateTime().date();
        std::string out = formatDate(date, picture.empty() ? kDefaultDatePicture : picture);
        // The time is added only under the default picture; an explicit picture prints just the
        // date part, and an empty date gets no time after its blanks.
        if (value.isDateTime() && picture.empty() && !date.isEmpty()) {
            const engine::DateTime stamp = value.dateTime();
            char b[32];
            std::snprintf(b, sizeof b, " %02d:%02d:%02d", stamp.hour(), stamp.minute(),
                          stamp.second());
            out += b;
        }
        return out;
    }
    if (value.isNumber()) {
        if (isNumberPicture(picture)) {
            return formatNumber(value.number(), picture);
        }
        return value.text();
    }
    if (value.isLogical()) {
        return value.logical() ? "Y" : "N";
    }
    if (value.isBytes()) {
        return {};
    }
    std::string text = value.text();
    if (picture == "@!") {
        // Text under a number picture is converted by value.number() and follows the number rules,
        // stars included.
        text = engine::upper(text);
    } else if (isNumberPicture(picture)) {
        return formatNumber(value.number(), picture);
    }
    return std::string(engine::trimRight(text));
}

} // namespace zentu::report
