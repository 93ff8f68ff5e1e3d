// Table structure: fields, tags, and the definition a table is created from.
#pragma once

#include "engine/value.h"

#include <optional>
#include <string>
#include <vector>

namespace zentu::engine {

enum class FieldType {
    Character, // width characters, padded with blanks
    Numeric,   // width and decimals, rounded half away from zero when stored
    Integer,
    Currency,  // four decimals
    Date,
    DateTime,
    Logical,
    Memo,      // text of any length
    Binary,    // bytes of any length (pictures)
};

struct FieldDef {
    std::string name; // at most ten characters; matched in any letter case
    FieldType type = FieldType::Character;
    int width = 0;    // Character and Numeric; the others take their natural width
    int decimals = 0; // Numeric only

    bool operator==(const FieldDef&) const = default;
};

// Shorthands for table definitions.
inline FieldDef charField(std::string name, int width) {
    return {std::move(name), FieldType::Character, width, 0};
}
inline FieldDef numField(std::string name, int width, int decimals = 0) {
    return {std::move(name), FieldType::Numeric, width, decimals};
}
inline FieldDef intField(std::string name) { return {std::move(name), FieldType::Integer, 4, 0}; }
inline FieldDef currencyField(std::string name) {
    return {std::move(name), FieldType::Currency, 8, 4};
}
inline FieldDef dateField(std::string name) { return {std::move(name), FieldType::Date, 8, 0}; }
inline FieldDef dateTimeField(std::string name) {
    return {std::move(name), FieldType::DateTime, 8, 0};
}
inline FieldDef logicalField(std::string name) {
    return {std::move(name), FieldType::Logical, 1, 0};
}
inline FieldDef memoField(std::string name) { return {std::move(name), FieldType::Memo, 4, 0}; }
inline FieldDef binaryField(std::string name) {
    return {std::move(name), FieldType::Binary, 4, 0};
}

// A named order of a table. `key` and `filter` are expressions in the engine's key notation
// (see engine/expression.h), e.g. key "date8(invoicedt) + custnumbr + invoicenbr" and filter
// `upper(typeabbr) = "CB" and not nolkup`. An empty filter admits every record.
//
// A key that is one date field is a date key, one numeric, currency or integer field a number
// key; every other key is a text key ordered by character code.
struct TagDef {
    std::string name; // matched in any letter case
    std::string key;
    std::string filter;
    bool unique = false;     // only the first record, in record order, of each key value
    bool descending = false; // from the highest key down

    bool operator==(const TagDef&) const = default;
};

struct TableDef {
    std::string name; // matched in any letter case
    std::vector<FieldDef> fields;
    std::vector<TagDef> tags;
};

// A change of one field for Store::alterFields. Exactly one of the kinds applies.
struct FieldChange {
    enum class Kind { Add, Alter, Drop, Rename };
    Kind kind = Kind::Add;
    std::string name;   // the field changed (Alter, Drop, Rename); unused for Add
    FieldDef field;     // the new definition (Add, Alter); for Rename only field.name is read
    std::string after;  // Add: insert after this field; empty appends at the end
};

} // namespace zentu::engine
