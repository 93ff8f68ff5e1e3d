// The program's text rules, shared by every folder: letter case is ASCII only (other bytes,
// UTF-8 included, pass through unchanged), a blank is the space character, and one text
// "equals" another when it begins with it.
#pragma once

#include <string>
#include <string_view>

namespace zentu::engine {

std::string upper(std::string_view text);
std::string lower(std::string_view text);
char upper(char c);
char lower(char c);

// Views into `text` without its leading, trailing or both kinds of blanks. They point into
// `text`, so `text` must outlive them: keep a std::string of the result when the argument is a
// temporary.
std::string_view trim(std::string_view text);
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);

// Empty or nothing but blanks.
bool isBlank(std::string_view text);

// The program's text comparison: `text` begins with `prefix`, letter case counting.
bool startsWith(std::string_view text, std::string_view prefix);

// The same text in any letter case, as names of tables, fields and windows are matched.
bool sameInAnyCase(std::string_view a, std::string_view b);

// The whole number a text begins with, after leading blanks and an optional sign, as order and
// account numbers are read ("0000042" is 42); 0 when no digit comes first.
long long numberValue(std::string_view text);

} // namespace zentu::engine
