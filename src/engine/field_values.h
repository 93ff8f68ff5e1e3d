// How values meet fields: the empty value of each type, the conversion of a written value to
// what the field keeps (padding, rounding, the overflow check), and the checks on the names and
// definitions that reach the database.
#pragma once

#include "engine/schema.h"
#include "engine/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentu::engine {

// What a field reads as when nothing was written, and at eof.
Value emptyValue(const FieldDef& field);
// Makes `into` the field's empty value, into the text it holds when it holds one: the empty
// record of a work area at eof is made again and again.
void assignEmptyValue(const FieldDef& field, Value& into);

// The value `field` keeps when `value` is written to it. Character values are cut or padded
// with blanks to the width in characters; numbers are rounded to their decimals. Throws
// NumericOverflow naming table, field and record when a number does not fit.
Value fieldValue(const FieldDef& field, const Value& value, const std::string& table,
                 std::int64_t recno);

// fieldValue made in `into`, into the text it holds when it holds one, so that values fitted
// again and again in the same place make no new strings. Throws as fieldValue does, leaving
// `into` as it was. Requires: `into` is not `value`.
void fitValue(const FieldDef& field, const Value& value, const std::string& table,
              std::int64_t recno, Value& into);

// `text` cut or padded with blanks to `width` characters (UTF-8; a cut never splits one).
std::string fitToWidth(std::string_view text, int width);
// Number of characters (not bytes) of UTF-8 text.
std::size_t characterCount(std::string_view text);

// Names that may reach the catalog: table names of letters, digits, underscore and hyphen,
// not starting with an underscore (those are the catalog's own); field names of letters,
// digits and underscore, starting with a letter, at most ten characters; tag names like
// field names of any length.
bool isValidTableName(std::string_view name);
bool isValidFieldName(std::string_view name);
bool isValidTagName(std::string_view name);

// The widest character field; longer text goes in a memo.
inline constexpr int kMaxCharacterWidth = 254;

// Throws GeneralFailure naming the table when a field is malformed (name, type, width,
// decimals).
void checkFieldDef(const FieldDef& field, const std::string& table);
// Throws GeneralFailure naming the table when a table could not be created so: its name, each
// field (checkFieldDef), a field named twice, a tag name not allowed or given twice. The tags'
// expressions are checked where they are parsed (prepareTable).
void checkTableDef(const TableDef& def);

} // namespace zentu::engine
