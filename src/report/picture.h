// Format pictures: how a layout turns a value into the characters it prints.
//
// Number pictures keep their width whatever the value:
//   9 or #   a digit position; leading positions without a digit print blank, the position
//            just before the decimal point prints 0 for values below 1
//   $        a digit position too; the currency sign floats into the blank position just
//            before the first digit ("$$$,$$9.99" prints 1234.5 as " $1,234.50")
//   ,        a thousands comma, printed only when a digit stands to its left
//   .        the decimal point; the digits after it fix the decimals (rounded half away)
//   other    copied as they stand
// A negative number gets a minus sign just before its first digit (before the currency sign).
// A value that does not fit, sign and currency sign included, prints as '*' across the whole
// width, so that a wrong amount is never shown. The prefix "@Z " prints a zero as blanks.
//
// Date pictures are made of MM, DD, YYYY and YY with any separators ("MM/DD/YYYY", the
// default); the empty date prints as blanks of the picture's width. "@!" prints text in
// capitals. Without a picture a text prints without its trailing blanks and a number in its
// plain decimal form.
#pragma once

#include "engine/value.h"

#include <string>
#include <string_view>

namespace zentu::report {

std::string formatValue(const engine::Value& value, std::string_view picture);

// Whether the picture formats numbers: it has a digit place (9, # or $).
bool isNumberPicture(std::string_view picture);

} // namespace zentu::report
