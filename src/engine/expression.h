// The key and filter notation of tags, parsed once and evaluated against records.
//
// Grammar (case-blind keywords and function names):
//   expr     := or
//   or       := and { "or" and }
//   and      := not { "and" not }
//   not      := "not" not | compare
//   compare  := sum [ ("=" | "==" | "<>" | "!=" | "<" | "<=" | ">" | ">=") sum ]
//   sum      := unary { ("+" | "-") unary }
//   unary    := "-" unary | primary
//   primary  := number | "text" | 'text' | true | false | field | func "(" args ")" | "(" expr ")"
// Functions: upper, lower, trim (trailing blanks), ltrim, alltrim, left(x, n), right(x, n),
//   substr(x, start[, n]), date8(d), stamp14(t), stamp19(t), num(x, w), str(x, w[, d]),
//   val(text), zip5(x) (the first five characters once blanks are trimmed), empty(x),
//   recno() (also plain `recno`).
// Semantics, as the program's comparisons have always worked:
//   - a field reads as stored: character fields at their full width, trailing blanks included;
//   - text a = b holds when a begins with b (the right side decides how much counts), so
//     status = "CANCEL" holds for CANCELLED and CANCELLED!; a <> b is its opposite; == is exact
//     once trailing blanks are ignored;
//   - "+" joins texts and adds numbers; "-" subtracts numbers;
//   - empty(x) is true for blank text, the empty date or date-time, 0 and false;
//   - num(x, w) rounds x to a whole number and right-aligns it in w characters;
//   - date8 of the empty date is eight blanks, stamp14/stamp19 of an empty stamp likewise blanks.
#pragma once

#include "engine/schema.h"
#include "engine/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {

// What an expression reads a record through: fields by their index in the bound field list.
class RecordView {
public:
    virtual ~RecordView() = default;
    virtual Value field(std::size_t index) const = 0;
    // The field as the record holds it, read without a copy; null when the record makes its
    // values as they are asked for.
    virtual const Value* fieldInPlace(std::size_t) const { return nullptr; }
    virtual std::int64_t recno() const = 0;
};

enum class KeyType { Text, Date, Number };

class BoundExpression;

// A parsed expression. Cheap to copy (shares its tree).
class Expression {
public:
    Expression() = default; // the empty expression: evaluates to true, binds to anything
    // Throws GeneralFailure, naming the position, on a syntax error, an unknown function, or
    // nesting (of brackets, operators and calls) more than 100 deep, which no key or filter
    // needs and which would otherwise exhaust the stack.
    static Expression parse(std::string_view source);

    bool isEmpty() const { return !m_root; }
    const std::string& source() const { return m_source; }
    // The field names it reads, lower-cased, each once, in order of first appearance.
    std::vector<std::string> fieldNames() const;

    // Resolves field names against a table's fields (any letter case). Throws FieldMissing
    // naming the field when one is not there.
    BoundExpression bind(const std::vector<FieldDef>& fields) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    std::string m_source;
};

// An expression whose fields are resolved to indexes: what tags and filters evaluate.
class BoundExpression {
public:
    BoundExpression() = default;
    Value evaluate(const RecordView& record) const; // empty expression: true
    bool test(const RecordView& record) const;      // logical value of evaluate()
    // Appends evaluate(record).text() to `out`, without the values in between where it can.
    void appendText(const RecordView& record, std::string& out) const;
    // Text key, date key (one date field) or number key (one numeric/currency/integer field).
    KeyType keyType() const { return m_keyType; }

private:
    friend class Expression;
    // A text expression that only joins fields, date8() of fields and texts, as most tag keys
    // are, laid out flat, so that making a key walks no tree (empty for any other expression).
    struct JoinPart {
        enum class Kind { Field, Date8, Text } kind = Kind::Field;
        std::size_t fieldIndex = 0;
        std::string text;
    };
    std::shared_ptr<const Expression::Node> m_root;
    std::vector<FieldDef> m_fields;
    KeyType m_keyType = KeyType::Text;
    std::vector<JoinPart> m_join;
};

} // namespace zentu::engine
