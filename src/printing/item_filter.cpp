/*
 * Turns a typed filter into a tree of comparisons and tests rows against it. tokens() cuts the
 * text into pieces, Parser builds the tree by recursive descent with one method per level of
 * precedence, and evaluate() walks it for each row, with holds() deciding the single comparisons.
 * Field names and constants are checked while parsing, so evaluation relies on each constant
 * having the type of its field. Each error is thrown as FilterUnreadable during the parse, before
 * a row is read.
 */
#include "printing/item_filter.h"

#include "engine/open_table.h"
#include "engine/text.h"
#include "platform/dates.h"
#include "report/record_source.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace zentu::printing {

using engine::FieldType;
using engine::Value;

// Contains is for text fields only; constantFor() refuses it for the other types.
enum class Comparison { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

// One node of the parsed tree. And, Or and Not use the branches; Compare uses field, comparison
// and constant instead. `field` is an index into the field list given to parse, which the filter
// keeps a copy of, so the two must stay together. Nodes are const once linked, which lets copies
// of a filter share one tree.
struct RecordFilter::Node {
    enum class Kind { And, Or, Not, Compare };
    Kind kind = Kind::Compare;
    std::shared_ptr<const Node> left, right; // Not: left only
    std::size_t field = 0;
    Comparison comparison = Comparison::Equal;
    Value constant;
};

namespace {

using Node = RecordFilter::Node;

struct Token {
    enum class Kind { Word, Number, Text, Operator, Open, Close, End };
    Kind kind = Kind::End;
    std::string text;
    std::size_t at = 0; // 1-based position in the filter
};

// Cuts the filter into tokens, each with its position for the error messages. Keywords are not
// told apart from field names here: both are Word, and the parser decides by where they stand.
// Example: partnumbr<>"A B" gives Word partnumbr at 1, Operator <> at 10 and Text A B at 12,
// followed by End.
std::vector<Token> tokens(std::string_view text) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const std::size_t at = i + 1;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '(' || c == ')') {
            out.push_back(
                {c == '(' ? Token::Kind::Open : Token::Kind::Close, std::string(1, c), at});
            ++i;
        } else if (c == '"' || c == '\'') {
            // The text runs to the next quote of the same kind, so "5' pole" may hold an
            // apostrophe. There is no escape for the quote that opened it.
            const std::size_t end = text.find(c, i + 1);
            if (end == std::string_view::npos) {
                throw FilterUnreadable("the text starting at position " + std::to_string(at) +
                                       " has no closing quote");
            }
            out.push_back({Token::Kind::Text, std::string(text.substr(i + 1, end - i - 1)), at});
            i = end + 1;
        } else if (c == '=' || c == '<' || c == '>') {
            std::string op(1, c);
            // Two characters are taken together where they can be, so <= does not become < and a
            // stray =. This also lets == through as one operator, which comparisonOf() then
            // refuses.
            if (i + 1 < text.size() && (text[i + 1] == '=' || (c == '<' && text[i + 1] == '>'))) {
                op += text[i + 1];
            }
            out.push_back({Token::Kind::Operator, op, at});
            i += op.size();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
            // Digits and dots are gathered without checking that they form a number. A lone "-" or
            // "1.2.3" passes here and is refused in constantFor(). A minus is accepted only as the
            // first character.
            std::size_t end = i + 1;
            while (end < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) {
                ++end;
            }
            out.push_back({Token::Kind::Number, std::string(text.substr(i, end - i)), at});
            i = end;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = i + 1;
            while (end < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
                ++end;
            }
            out.push_back({Token::Kind::Word, std::string(text.substr(i, end - i)), at});
            i = end;
        } else {
            throw FilterUnreadable("the character " + std::string(1, c) + " at position " +
                                   std::to_string(at) + " is not understood");
        }
    }
    // The closing End token lets the parser look ahead without testing for the end of the list.
    // Its position is one past the last character.
    out.push_back({Token::Kind::End, {}, text.size() + 1});
    return out;
}

bool isWord(const Token& token, std::string_view word) {
    return token.kind == Token::Kind::Word && engine::sameInAnyCase(token.text, word);
}

class Parser {
public:
    Parser(std::vector<Token> tokens, const std::vector<engine::FieldDef>& fields)
        : m_tokens(std::move(tokens)), m_fields(fields) {}

    // The whole text has to be used up: whatever follows a complete expression is an error. A
    // stray closing parenthesis gets a message of its own.
    std::shared_ptr<const Node> filter() {
        auto root = orTerm();
        if (peek().kind == Token::Kind::Close) {
            throw FilterUnreadable("a closing parenthesis at position " +
                                   std::to_string(peek().at) + " has no opening one");
        }
        if (peek().kind != Token::Kind::End) {
            throw FilterUnreadable("and, or or the end was expected at position " +
                                   std::to_string(peek().at));
        }
        return root;
    }

private:
    // m_next stays within the list because End is never stepped over: the callers that take a
    // token without looking at it first throw when it is End.
    const Token& peek() const { return m_tokens[m_next]; }
    const Token& take() { return m_tokens[m_next++]; }

    static std::shared_ptr<const Node> join(Node::Kind kind, std::shared_ptr<const Node> left,
                                            std::shared_ptr<const Node> right) {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // Lowest precedence, joined from the left. a = 1 or b = 2 and c = 3 becomes Or(a, And(b, c)),
    // because andTerm() has already gathered the second half before this loop sees its next word.
    std::shared_ptr<const Node> orTerm() {
        auto left = andTerm();
        while (isWord(peek(), "or")) {
            take();
            left = join(Node::Kind::Or, left, andTerm());
        }
        return left;
    }

    std::shared_ptr<const Node> andTerm() {
        auto left = notTerm();
        while (isWord(peek(), "and")) {
            take();
            left = join(Node::Kind::And, left, notTerm());
        }
        return left;
    }

    // "not" binds tighter than "and": not a = 1 and b = 2 negates the first comparison only. It
    // calls itself for a repeated "not", and a parenthesis starts again at the lowest level.
    std::shared_ptr<const Node> notTerm() {
        if (isWord(peek(), "not")) {
            take();
            return join(Node::Kind::Not, notTerm(), nullptr);
        }
        if (peek().kind == Token::Kind::Open) {
            const std::size_t at = take().at;
            auto inner = orTerm();
            if (peek().kind != Token::Kind::Close) {
                throw FilterUnreadable("the parenthesis at position " + std::to_string(at) +
                                       " is not closed");
            }
            take();
            return inner;
        }
        return comparison();
    }

    std::shared_ptr<const Node> comparison() {
        const Token& name = take();
        if (name.kind != Token::Kind::Word) {
            throw FilterUnreadable("a field name was expected at position " +
                                   std::to_string(name.at));
        }
        std::optional<std::size_t> field;
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (engine::sameInAnyCase(m_fields[i].name, name.text)) {
                field = i;
            }
        }
        if (!field) {
            throw FilterUnreadable("unknown field " + name.text);
        }
        auto node = std::make_shared<Node>();
        node->field = *field;
        // The two take() calls stand in separate statements because the operator has to be read
        // before the constant.
        node->comparison = comparisonOf(take());
        node->constant = constantFor(m_fields[*field], node->comparison, take());
        return node;
    }

    static Comparison comparisonOf(const Token& token) {
        if (isWord(token, "contains")) {
            return Comparison::Contains;
        }
        if (token.kind == Token::Kind::Operator) {
            static const std::pair<std::string_view, Comparison> kOperators[] = {
                {"=", Comparison::Equal},   {"<>", Comparison::NotEqual},
                {"<", Comparison::Less},    {"<=", Comparison::LessEqual},
                {">", Comparison::Greater}, {">=", Comparison::GreaterEqual}};
            for (const auto& [text, comparison] : kOperators) {
                if (token.text == text) {
                    return comparison;
                }
            }
        }
        throw FilterUnreadable("a comparison (=, <>, <, <=, >, >=, contains) was expected at "
                               "position " +
                               std::to_string(token.at));
    }

    // Converts the constant to the type of the field, or refuses it. The comparison is passed in
    // because some types allow only part of the operators. Text keeps its blanks and letter case
    // as typed.
    static Value constantFor(const engine::FieldDef& field, Comparison comparison,
                             const Token& token) {
        const auto refuse = [&](std::string_view what) {
            return FilterUnreadable("the field " + field.name + " needs " + std::string(what) +
                                    " at position " + std::to_string(token.at));
        };
        switch (field.type) {
        case FieldType::Character:
        case FieldType::Memo:
            if (token.kind != Token::Kind::Text) {
                throw refuse("quoted text");
            }
            return Value(token.text);
        case FieldType::Numeric:
        case FieldType::Integer:
        case FieldType::Currency: {
            double number = 0;
            const char* end = token.text.data() + token.text.size();
            // from_chars has to consume the whole token: on "1.2.3" it stops at the second dot, so
            // the constant is refused instead of being read as 1.2.
            if (token.kind != Token::Kind::Number || comparison == Comparison::Contains ||
                std::from_chars(token.text.data(), end, number).ptr != end) {
                throw refuse("a number");
            }
            return Value(number);
        }
        case FieldType::Date: {
            // Text that gives no date leaves an empty one, refused below like a constant of the
            // wrong kind. An unquoted date does not get this far, since tokens() rejects its
            // slash.
            const engine::Date date =
                token.kind == Token::Kind::Text ? platform::parseDate(token.text) : engine::Date();
            if (date.isEmpty() || comparison == Comparison::Contains) {
                throw refuse("a date written \"MM/DD/YYYY\"");
            }
            return Value(date);
        }
        case FieldType::Logical:
            if ((!isWord(token, "true") && !isWord(token, "false")) ||
                (comparison != Comparison::Equal && comparison != Comparison::NotEqual)) {
                throw refuse("= or <> with true or false");
            }
            return Value(isWord(token, "true"));
        default:
            throw FilterUnreadable("the field " + field.name + " cannot be compared");
        }
    }

    std::vector<Token> m_tokens;
    const std::vector<engine::FieldDef>& m_fields;
    std::size_t m_next = 0;
};

// Contains has no meaning for these ordered comparisons; holds() settles it for text before coming
// here.
template <class T> bool compare(const T& a, Comparison comparison, const T& b) {
    switch (comparison) {
    case Comparison::Equal:
        return a == b;
    case Comparison::NotEqual:
        return a != b;
    case Comparison::Less:
        return a < b;
    case Comparison::LessEqual:
        return a <= b;
    case Comparison::Greater:
        return a > b;
    case Comparison::GreaterEqual:
        return a >= b;
    case Comparison::Contains:
        return false;
    }
    return false;
}

// Tests one value against the node's constant by field type. Text is cut to the length of the
// constant first: TENT20X40 against "TENT" is equal, so = and <= hold while <> and > fail. A value
// shorter than the constant is compared whole, so TENT is less than "TENT20". Letter case counts,
// and an empty constant makes = and contains hold for every row.
bool holds(const Node& node, const engine::FieldDef& field, const Value& value) {
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo: {
        const std::string text = value.text();
        const std::string constant = node.constant.text();
        if (node.comparison == Comparison::Contains) {
            return text.find(constant) != std::string::npos;
        }
        // The constant decides how far the comparison goes.
        return compare(std::string_view(text).substr(0, constant.size()), node.comparison,
                       std::string_view(constant));
    }
    case FieldType::Date:
        // A value that is not a date counts as the empty date, and below one that is not logical
        // counts as false.
        return compare(value.isDate() ? value.date() : engine::Date(), node.comparison,
                       node.constant.date());
    case FieldType::Logical:
        return compare(value.isLogical() && value.logical(), node.comparison,
                       node.constant.logical());
    default:
        // A null counts as zero, so it passes = 0 and < 1.
        return compare(value.isNull() ? 0.0 : value.number(), node.comparison,
                       node.constant.number());
    }
}

// The right branch is read only when the left one has not settled the result, so valueOf may not
// be called for every field in the filter.
bool evaluate(const Node& node, const std::vector<engine::FieldDef>& fields,
              const RecordFilter::FieldValue& valueOf) {
    switch (node.kind) {
    case Node::Kind::And:
        return evaluate(*node.left, fields, valueOf) && evaluate(*node.right, fields, valueOf);
    case Node::Kind::Or:
        return evaluate(*node.left, fields, valueOf) || evaluate(*node.right, fields, valueOf);
    case Node::Kind::Not:
        return !evaluate(*node.left, fields, valueOf);
    case Node::Kind::Compare:
        return holds(node, fields[node.field], valueOf(node.field));
    }
    return false;
}

} // namespace

RecordFilter RecordFilter::parse(std::string_view text,
                                 const std::vector<engine::FieldDef>& fields) {
    RecordFilter filter;
    filter.m_fields = fields;
    if (!engine::isBlank(text)) {
        // The parser refers to the filter's own copy of the fields, so the copy has to be filled
        // before this.
        filter.m_root = Parser(tokens(text), filter.m_fields).filter();
    }
    return filter;
}

bool RecordFilter::passes(const FieldValue& valueOf) const {
    return !m_root || evaluate(*m_root, m_fields, valueOf);
}

bool RecordFilter::passes(const engine::OpenTable& table) const {
    // The index leads to a name and the name to the column, so the table's fields need not be in
    // the order of those given to parse.
    return passes([&](std::size_t index) { return table.value(m_fields[index].name); });
}

bool RecordFilter::passes(const report::RecordSource& source) const {
    return passes([&](std::size_t index) { return source.value(m_fields[index].name); });
}

} // namespace zentu::printing
