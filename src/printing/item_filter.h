// The filters users type into settings and dialogs (the company's item filter over order
// lines, the order selection expression): comparisons of a field with a constant, joined by
// and, or, not and parentheses. A filter is parsed once against the fields of the table it
// reads and evaluated row by row; it is never run as a command or expression of any engine,
// so a filter can read fields and nothing else.
//
//   filter     := or
//   or         := and { "or" and }
//   and        := not { "and" not }
//   not        := "not" not | "(" filter ")" | comparison
//   comparison := field ( "=" | "<>" | "<" | "<=" | ">" | ">=" | "contains" ) constant
//   constant   := number | "text" | 'text' | true | false
//
// Keywords and field names in any letter case. A text field compares with text by the
// program's prefix rule: the constant decides how far the comparison goes, so partnumbr =
// "TENT" holds for TENT20X40, and <, >, ... compare that many leading characters; contains
// looks for the constant anywhere. A date field takes its constant as quoted MM/DD/YYYY text;
// a numeric field a number; a logical field true or false with = or <> only.
#pragma once

#include "engine/schema.h"
#include "engine/value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
}
namespace zentu::report {
class RecordSource;
}

namespace zentu::printing {

// A filter that cannot be read; what() is the reason in the user's words ("unknown field
// colour", "a closing parenthesis is missing").
class FilterUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RecordFilter {
public:
    // Throws FilterUnreadable. A blank text is a filter every row passes.
    static RecordFilter parse(std::string_view text, const std::vector<engine::FieldDef>& fields);

    // The row's value of field `index` (an index into the fields given to parse).
    using FieldValue = std::function<engine::Value(std::size_t index)>;
    bool passes(const FieldValue& valueOf) const;
    // The current record; fields are found by name, so the table may have more fields.
    bool passes(const engine::OpenTable& table) const;
    bool passes(const report::RecordSource& source) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root; // null: every row passes
    std::vector<engine::FieldDef> m_fields;
};

} // namespace zentu::printing
