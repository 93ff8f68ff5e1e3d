/*
 * Converts loose values into exactly what a field of a given type holds, and checks table
 * definitions before such fields are relied on. A value enters through fieldValue or fitValue,
 * where null becomes the type's empty value, text is cut or padded, and numbers are rounded and
 * then range-checked. Numbers that do not fit raise NumericOverflow carrying the table, record and
 * field. The width arithmetic relies on the limits that checkFieldDef enforces, so a definition
 * should pass checkTableDef before values are fitted to it. Apart from one constant string of
 * blanks, no state is kept between calls.
 */
#include "engine/field_values.h"

#include "engine/errors.h"
#include "engine/text.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

namespace zentu::engine {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx. In "é" (C3 A9), C3 masks to
// C0 and starts the character, while A9 masks to 80 and continues it.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Spelled out instead of using isalpha, whose answer depends on the locale, so the same names are
// accepted everywhere.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a rounded number fits a fixed-width field of `width` and `decimals`: the sign and the
// decimal point take places of their own, a whole part of 0 takes none.
bool fitsWidth(double rounded, int width, int decimals) {
    // A number well inside the whole places fits without printing it: it stays below 10^n
    // whichever way its last decimal prints.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // For width 8 with 2 decimals, -1234.50 has 8 - 2 - 1 = 5 places less one for the sign, so 4,
    // and being under 9999 it passes at once.
    const int wholePlaces = (decimals > 0 ? width - decimals - 1 : width) - (rounded < 0 ? 1 : 0);
    // The 1 to 15 check also keeps the index inside the table; anything else is settled by
    // printing.
    if (wholePlaces >= 1 && wholePlaces <= 15 && std::fabs(rounded) < kPowersOfTen[wholePlaces] - 1)
        return true;
    // Holds any finite double: at most 309 whole digits plus the few decimals a checked field
    // allows. Callers refuse infinities and NaN first.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(rounded));
    std::string whole(buf);
    if (const auto point = whole.find('.'); point != std::string::npos)
        whole.resize(point);
    // With width 3 and 1 decimal, -0.5 prints a whole part of "0", which costs nothing; the sign
    // takes one place and the room is 3 - 1 - 1 = 1, so it fits.
    int places = whole == "0" && decimals > 0 ? 0 : static_cast<int>(whole.size());
    if (rounded < 0)
        ++places;
    const int room = decimals > 0 ? width - decimals - 1 : width;
    return places <= room;
}

// Appends `text` cut or padded with blanks to `width` characters to `out`.
void appendFitted(std::string_view text, int width, std::string& out) {
    // Width counts characters, not bytes, so the result can be longer than `width` bytes when the
    // text is not plain ASCII.
    const auto wanted = static_cast<std::size_t>(width < 0 ? 0 : width);
    // Most texts fit: their characters are counted in one pass with no early exit.
    std::size_t continuations = 0;
    for (const char c : text)
        continuations += isContinuationByte(c) ? 1 : 0;
    if (text.size() - continuations <= wanted) {
        out.reserve(out.size() + text.size() + (wanted - (text.size() - continuations)));
        out.append(text);
        out.append(wanted - (text.size() - continuations), ' ');
        return;
    }
    std::size_t chars = 0;
    std::size_t end = 0;
    // Reached only when the text is too long. It stops at the first byte of the character after
    // the last wanted one, so no character is split: "añb" at width 2 keeps three bytes, "añ".
    while (end < text.size()) {
        if (!isContinuationByte(text[end])) {
            if (chars == wanted)
                break;
            ++chars;
        }
        ++end;
    }
    out.reserve(out.size() + end + (wanted - chars));
    out.append(text.substr(0, end));
    out.append(wanted - chars, ' ');
}

// Reports the value as it was given, before rounding. It never returns, so callers need no branch
// after it.
[[noreturn]] void overflow(const FieldDef& field, const Value& value, const std::string& table,
                           std::int64_t recno) {
    throw NumericOverflow("Numeric overflow: " + value.text() + " does not fit " + field.name,
                          table, recno, field.name, "replace");
}

} // namespace

Value emptyValue(const FieldDef& field) {
    switch (field.type) {
    case FieldType::Character:
        return std::string(static_cast<std::size_t>(field.width), ' ');
    case FieldType::Numeric:
    case FieldType::Currency:
        return 0.0;
    case FieldType::Integer:
        return std::int64_t{0};
    case FieldType::Date:
        return Date();
    case FieldType::DateTime:
        return DateTime();
    case FieldType::Logical:
        return false;
    case FieldType::Memo:
        return std::string();
    case FieldType::Binary:
        return Value::Bytes{};
    }
    return {};
}

// Gives the same result as emptyValue, but takes blanks from one shared string instead of building
// a new one for each call.
void assignEmptyValue(const FieldDef& field, Value& into) {
    static const std::string blanks(static_cast<std::size_t>(kMaxCharacterWidth), ' ');
    if (field.type == FieldType::Character && field.width >= 0 && field.width <= kMaxCharacterWidth)
        into.assignText(std::string_view(blanks).substr(0, static_cast<std::size_t>(field.width)));
    else if (field.type == FieldType::Memo)
        into.assignText({});
    else
        into = emptyValue(field);
}

Value fieldValue(const FieldDef& field, const Value& value, const std::string& table,
                 std::int64_t recno) {
    if (value.isNull())
        return emptyValue(field);
    switch (field.type) {
    case FieldType::Character:
        return fitToWidth(value.text(), field.width);
    case FieldType::Numeric: {
        // Rounding comes before the width check because it can add a digit: 99.996 in width 5 with
        // 2 decimals becomes 100.00, which needs three whole places where there are two, and
        // overflows.
        const double rounded = roundHalfAway(value.number(), field.decimals);
        if (!std::isfinite(rounded) || !fitsWidth(rounded, field.width, field.decimals))
            overflow(field, value, table, recno);
        return rounded;
    }
    case FieldType::Currency: {
        const double rounded = roundHalfAway(value.number(), 4);
        // Currency is kept as a 64-bit count of ten-thousandths.
        if (!std::isfinite(rounded) || std::fabs(rounded) > 922337203685477.0)
            overflow(field, value, table, recno);
        return rounded;
    }
    case FieldType::Integer: {
        const double asNumber = value.isInteger() ? 0.0 : value.number();
        // Bounds a fractional or huge number before it is converted to an integer. The limit is
        // deliberately loose: 3e9 passes here and is refused by the exact 32-bit check below.
        if (!value.isInteger() && (!std::isfinite(asNumber) || std::fabs(asNumber) > 4e9))
            overflow(field, value, table, recno);
        const std::int64_t n = value.integer();
        // Four bytes, as the field's width says.
        if (n < std::numeric_limits<std::int32_t>::min() ||
            n > std::numeric_limits<std::int32_t>::max())
            overflow(field, value, table, recno);
        return n;
    }
    case FieldType::Date:
        return value.date();
    case FieldType::DateTime:
        return value.dateTime();
    case FieldType::Logical:
        return value.logical();
    case FieldType::Memo:
        return value.isBytes() ? value.bytes() : value.text();
    case FieldType::Binary:
        return Value::Bytes{value.isBytes() || value.isText() ? value.bytes() : value.text()};
    }
    return value;
}

// Gives what fieldValue gives, but writes text for character and memo fields straight into `into`.
// Everything else goes through fieldValue; if that throws, `into` has not yet been assigned.
void fitValue(const FieldDef& field, const Value& value, const std::string& table,
              std::int64_t recno, Value& into) {
    if (field.type == FieldType::Character) {
        if (value.isNull()) {
            assignEmptyValue(field, into);
            return;
        }
        if (const auto* text = std::get_if<std::string>(&value.storage())) {
            appendFitted(*text, field.width, into.emptiedText());
            return;
        }
    } else if (field.type == FieldType::Memo) {
        if (const auto* text = std::get_if<std::string>(&value.storage())) {
            into.assignText(*text);
            return;
        }
    }
    into = fieldValue(field, value, table, recno);
}

// Counts every byte that does not continue a character, without checking that the text is
// well-formed UTF-8: "café" is five bytes and gives 4.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += isContinuationByte(c) ? 0 : 1;
    return count;
}

std::string fitToWidth(std::string_view text, int width) {
    std::string result;
    appendFitted(text, width, result);
    return result;
}

// Unlike tags and fields, a table name may start with a digit and contain hyphens.
bool isValidTableName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '_' || name.front() == '-')
        return false;
    for (const char c : name)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_' && c != '-')
            return false;
    return true;
}

bool isValidTagName(std::string_view name) {
    if (name.empty() || name.size() > 128 || !isAsciiLetter(name.front()))
        return false;
    for (const char c : name)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_')
            return false;
    return true;
}

// Only ASCII passes the tag rules, so the limit of 10 bytes is also 10 characters.
bool isValidFieldName(std::string_view name) {
    return name.size() <= 10 && isValidTagName(name);
}

void checkFieldDef(const FieldDef& field, const std::string& table) {
    const auto fail = [&](const std::string& why) {
        throw GeneralFailure("Field " + field.name + " " + why, table, 0, field.name,
                             "define field");
    };
    if (!isValidFieldName(field.name))
        fail("has a name that is not allowed");
    switch (field.type) {
    case FieldType::Character:
        if (field.width < 1 || field.width > kMaxCharacterWidth)
            fail("needs a width of 1 to " + std::to_string(kMaxCharacterWidth));
        break;
    case FieldType::Numeric:
        // Decimals must leave room for the point and one whole digit: width 5 allows at most 3, as
        // in 9.999. fitsWidth counts on this.
        if (field.width < 1 || field.width > 20 || field.decimals < 0 ||
            (field.decimals > 0 && field.decimals > field.width - 2))
            fail("has a width or decimals that do not fit");
        break;
    case FieldType::Integer:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Logical:
    case FieldType::Memo:
    case FieldType::Binary:
        break;
    default:
        fail("has an unknown type " + std::to_string(static_cast<int>(field.type)));
    }
}

void checkTableDef(const TableDef& def) {
    if (!isValidTableName(def.name))
        throw GeneralFailure("Table name " + def.name + " is not allowed", def.name, 0, {},
                             "define table");
    std::set<std::string> names;
    for (const FieldDef& f : def.fields) {
        checkFieldDef(f, def.name);
        // Names are compared in lower case, so "Name" and "NAME" clash.
        if (!names.insert(lower(f.name)).second)
            throw GeneralFailure("Field " + f.name + " is defined twice", def.name, 0, f.name,
                                 "define table");
    }
    // Tags are checked for duplicates only among themselves, so a tag may share its name with a
    // field.
    names.clear();
    for (const TagDef& t : def.tags) {
        if (!isValidTagName(t.name) || !names.insert(lower(t.name)).second)
            throw GeneralFailure("Tag name " + t.name + " is not allowed or defined twice",
                                 def.name, 0, {}, "define table");
    }
}

} // namespace zentu::engine
