/*
 * Byte-wise text helpers that keep no state and ignore the locale: only the ASCII letters change
 * case, and only the space character counts as blank, so tabs and bytes above 127 stay as they
 * are. The case functions build new strings. The trimming ones return views into the caller's
 * characters, which must outlive the result.
 */
#include "engine/text.h"

#include <algorithm>

namespace zentu::engine {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = upper(c);
    return result;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = lower(c);
    return result;
}

std::string_view trimLeft(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view trimRight(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    // The position becomes a length, hence the + 1: "ab  " finds 1 and keeps 2 characters.
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view trim(std::string_view text) {
    return trimLeft(trimRight(text));
}

// Empty text counts as blank too.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

bool sameInAnyCase(std::string_view a, std::string_view b) {
    // Names are mostly written as they were defined: compared whole first.
    if (a == b)
        return true;
    // Texts of different length are never equal; trailing spaces count.
    return std::ranges::equal(a, b, [](char x, char y) { return upper(x) == upper(y); });
}

// Reads leading digits and stops at the first other character: " -12.5" gives -12, while "", "abc"
// and "- 5" give 0.
long long numberValue(std::string_view text) {
    text = trimLeft(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

} // namespace zentu::engine
