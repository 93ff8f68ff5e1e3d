// Parsing and evaluation of the key and filter notation (see expression.h).
//
// Keys are computed on every write of every record, so evaluation is typed: bind() resolves
// each field to its index and works out every node's type once, and text nodes append into one
// output string instead of building a value per node.
#include "engine/expression.h"

#include "engine/errors.h"
#include "engine/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zentu::engine {

namespace {

// What a node yields. Bytes can only stand alone or be tested with empty(); the binder refuses it
// in comparisons, sums and the other functions.
enum class Type { Unknown, Text, Number, Date, DateTime, Logical, Bytes };

// The parser never makes a Recno node: it makes a call of Function::Recno, which the binder turns
// into this kind.
enum class Kind { Literal, Field, Recno, Not, Negate, And, Or, Compare, Add, Subtract, Call };

// Equal and Exact differ for text only: "TERMSX" = "TERMS" holds, "TERMSX" == "TERMS" does not.
enum class CompareOp { Equal, Exact, NotEqual, Less, LessEqual, Greater, GreaterEqual };

enum class Function {
    Upper,
    Lower,
    Trim,
    Ltrim,
    Alltrim,
    Left,
    Right,
    Substr,
    Date8,
    Stamp14,
    Stamp19,
    Num,
    Str,
    Val,
    Empty,
    Recno,
    Zip5,
};

// The parser checks the argument count against these limits, so the binder and the evaluator index
// the arguments without checking again.
struct FunctionInfo {
    std::string_view name;
    Function function;
    std::size_t minArgs;
    std::size_t maxArgs;
};

// Names must be in lower case, because parseName() lower-cases the word before it searches here. A
// new function also needs its type in Binder::typeOfCall() and its result in the Evaluator method
// for that type.
constexpr FunctionInfo kFunctions[] = {
    {"upper", Function::Upper, 1, 1},     {"lower", Function::Lower, 1, 1},
    {"trim", Function::Trim, 1, 1},       {"ltrim", Function::Ltrim, 1, 1},
    {"alltrim", Function::Alltrim, 1, 1}, {"left", Function::Left, 2, 2},
    {"right", Function::Right, 2, 2},     {"substr", Function::Substr, 2, 3},
    {"date8", Function::Date8, 1, 1},     {"stamp14", Function::Stamp14, 1, 1},
    {"stamp19", Function::Stamp19, 1, 1}, {"num", Function::Num, 2, 2},
    {"str", Function::Str, 2, 3},         {"val", Function::Val, 1, 1},
    {"empty", Function::Empty, 1, 1},     {"recno", Function::Recno, 0, 0},
    {"zip5", Function::Zip5, 1, 1},
};

} // namespace

// The parser fills in everything but the type and the field index. Those two mean nothing until
// Binder has set them, on a copy of the tree that belongs to one field list.
struct Expression::Node {
    Kind kind = Kind::Literal;
    CompareOp op = CompareOp::Equal;
    Function function = Function::Upper;
    Type type = Type::Unknown; // known once bound
    Value literal;
    std::string name; // a field's name, lower-cased
    std::size_t fieldIndex = 0;
    std::size_t position = 0; // 1-based, for messages
    std::size_t height = 1;   // the longest path down to a leaf, this node included
    std::vector<Node> args;
};

using Node = Expression::Node;

namespace {

// How deep an expression may nest (brackets, operators, function calls). Every key and filter
// the program defines stays far below it; only a damaged or hand-edited catalog comes near, and
// binding, evaluating and even destroying so deep a tree recurses until the stack overflows.
constexpr std::size_t kMaxDepth = 100;

// The source as messages quote it: a damaged catalog's expression may be very long.
std::string quoted(std::string_view source) {
    constexpr std::size_t kShown = 80;
    // The limit counts bytes: a source of 80 is quoted whole, one of 81 loses its last byte to the
    // dots.
    if (source.size() <= kShown)
        return "\"" + std::string(source) + "\"";
    return "\"" + std::string(source.substr(0, kShown)) + "...\"";
}

// ---- parsing ----------------------------------------------------------------------------------

enum class Token { End, Number, Text, Name, Open, Close, Comma, Operator };

// Recursive descent, one method per precedence level, loosest first: or, and, not, comparison,
// sum, unary minus, primary. Each method starts with its first token already read and stops at the
// first token it cannot use. So a + b = "X" and not c becomes And(Compare(Add(a, b), "X"),
// Not(c)). The tokens are views into the source, which must outlive the parser.
class Parser {
public:
    // Reads the first token, so a bad first character throws from the constructor.
    explicit Parser(std::string_view source) : m_source(source) { next(); }

    // The grammar stops quietly at a token it has no use for, so the check for End is what refuses
    // the second word of "a b" or a stray closing bracket.
    Node parseAll() {
        Node root = parseOr();
        if (m_token != Token::End)
            fail("unexpected " + describe());
        return root;
    }

private:
    // Reports the start of the current token, counted from 1. A caller that has read past the
    // culprit sets m_start back first.
    [[noreturn]] void fail(const std::string& what) const {
        throw GeneralFailure("Syntax error at position " + std::to_string(m_start + 1) + " of " +
                                 quoted(m_source) + ": " + what,
                             {}, 0, {}, "parse expression");
    }

    // One level of the parser's own recursion (brackets, function arguments, "not", unary "-").
    class Nesting {
    public:
        // parseOr() takes one level for the whole expression and one for each bracket or argument,
        // so 99 nested brackets pass and the hundredth is refused. Brackets leave no node behind,
        // so the height check in make() could not catch them. If this throws, the destructor does
        // not run, but the exception abandons the parser and its count as well.
        explicit Nesting(Parser& parser) : m_parser(parser) {
            if (++m_parser.m_depth > kMaxDepth)
                m_parser.fail("nested more than " + std::to_string(kMaxDepth) + " deep");
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

    std::string describe() const {
        if (m_token == Token::End)
            return "end";
        std::string quoted = "\"";
        quoted += m_text;
        quoted += '"';
        return quoted;
    }

    // Keywords match in either case; `word` itself must be given in lower case. Quoted text never
    // matches, being a Text token.
    bool isKeyword(std::string_view word) const {
        return m_token == Token::Name && lower(m_text) == word;
    }
    bool isOperator(std::string_view op) const {
        return m_token == Token::Operator && m_text == op;
    }

    // Reads one token: m_start is left at its first byte, m_pos just past its last, and m_text
    // covers it, quotes included.
    void next() {
        while (m_pos < m_source.size() && (m_source[m_pos] == ' ' || m_source[m_pos] == '\t' ||
                                           m_source[m_pos] == '\n' || m_source[m_pos] == '\r'))
            ++m_pos;
        m_start = m_pos;
        if (m_pos >= m_source.size()) {
            m_token = Token::End;
            m_text = {};
            return;
        }
        const char c = m_source[m_pos];
        const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
        const auto isNameChar = [&](char ch) {
            return isDigit(ch) || ch == '_' || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        };
        // A sign is not part of a number: "-5" is an operator and a number. A point starts a
        // number only when a digit follows, and a second point ends it, so "1.2.3" reads as "1.2"
        // and ".3", which the grammar then refuses.
        if (isDigit(c) ||
            (c == '.' && m_pos + 1 < m_source.size() && isDigit(m_source[m_pos + 1]))) {
            bool point = false;
            while (m_pos < m_source.size() &&
                   (isDigit(m_source[m_pos]) || (m_source[m_pos] == '.' && !point))) {
                point = point || m_source[m_pos] == '.';
                ++m_pos;
            }
            m_token = Token::Number;
        } else if (c == '"' || c == '\'') {
            // There is no escape: the text runs to the next quote of the same kind, so a text
            // holding a double quote must be put in single quotes.
            const std::size_t close = m_source.find(c, m_pos + 1);
            if (close == std::string_view::npos)
                fail("text without its closing quote");
            m_pos = close + 1;
            m_token = Token::Text;
        } else if (isNameChar(c)) {
            // Digits were taken by the number branch above, so a name cannot begin with one; "5a"
            // reads as the number 5 and the name a.
            while (m_pos < m_source.size() && isNameChar(m_source[m_pos]))
                ++m_pos;
            m_token = Token::Name;
        } else if (c == '(' || c == ')' || c == ',') {
            ++m_pos;
            m_token = c == '(' ? Token::Open : c == ')' ? Token::Close : Token::Comma;
        } else {
            static constexpr std::string_view kTwo[] = {"==", "<>", "!=", "<=", ">="};
            const std::string_view rest = m_source.substr(m_pos);
            // Pairs are tried before single characters, or "<=" would be read as "<" followed by
            // "=".
            const auto two = std::find_if(std::begin(kTwo), std::end(kTwo),
                                          [&](auto op) { return rest.substr(0, 2) == op; });
            if (two != std::end(kTwo)) {
                m_pos += 2;
            } else if (c == '=' || c == '<' || c == '>' || c == '+' || c == '-') {
                ++m_pos;
            } else {
                // m_start is still at the bad character, so the message points to it.
                m_text = m_source.substr(m_start, 1);
                fail("unexpected \"" + std::string(m_text) + "\"");
            }
            m_token = Token::Operator;
        }
        m_text = m_source.substr(m_start, m_pos - m_start);
    }

    // Builds an inner node or a leaf. `position` counts from 0, as m_start does; the node keeps it
    // counted from 1.
    Node make(Kind kind, std::vector<Node> args, std::size_t position) {
        Node node;
        node.kind = kind;
        node.args = std::move(args);
        node.position = position + 1;
        // A leaf has height 1 and a + b + c, nested to the left, has height 3. A run of 100 terms
        // therefore just passes and one of 101 is refused.
        for (const Node& arg : node.args)
            node.height = std::max(node.height, arg.height + 1);
        // A long run of one operator nests without recursing here: its tree is checked instead.
        if (node.height > kMaxDepth)
            fail("nested more than " + std::to_string(kMaxDepth) + " deep");
        return node;
    }

    // The entry point for the whole expression, for the inside of brackets and for each argument,
    // which is why the nesting is counted here.
    Node parseOr() {
        const Nesting nesting(*this);
        Node left = parseAnd();
        while (isKeyword("or")) {
            const std::size_t at = m_start;
            next();
            // Each further operand wraps what was read so far, so a run nests to the left.
            left = make(Kind::Or, {std::move(left), parseAnd()}, at);
        }
        return left;
    }

    Node parseAnd() {
        Node left = parseNot();
        while (isKeyword("and")) {
            const std::size_t at = m_start;
            next();
            left = make(Kind::And, {std::move(left), parseNot()}, at);
        }
        return left;
    }

    // Binds looser than a comparison: not a = b means not (a = b). After a comparison or sum
    // operator "not" is refused unless bracketed, because parseName() does not accept it as a
    // name.
    Node parseNot() {
        if (isKeyword("not")) {
            const Nesting nesting(*this);
            const std::size_t at = m_start;
            next();
            return make(Kind::Not, {parseNot()}, at);
        }
        return parseCompare();
    }

    // Takes at most one comparison. In a = b = c the second "=" is left unread and refused by the
    // caller, unless brackets make one side a logical value.
    Node parseCompare() {
        Node left = parseSum();
        static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
            {"=", CompareOp::Equal},     {"==", CompareOp::Exact},
            {"<>", CompareOp::NotEqual}, {"!=", CompareOp::NotEqual},
            {"<", CompareOp::Less},      {"<=", CompareOp::LessEqual},
            {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
        };
        for (const auto& [text, op] : kOps) {
            if (!isOperator(text))
                continue;
            // Keeps the operator's own position, so that a type mismatch between the two sides is
            // reported there.
            const std::size_t at = m_start;
            next();
            Node node = make(Kind::Compare, {std::move(left), parseSum()}, at);
            node.op = op;
            return node;
        }
        return left;
    }

    // Groups from the left, so a - b - c is (a - b) - c. Whether "+" adds numbers or joins texts
    // is settled when binding.
    Node parseSum() {
        Node left = parseUnary();
        while (isOperator("+") || isOperator("-")) {
            const Kind kind = isOperator("+") ? Kind::Add : Kind::Subtract;
            const std::size_t at = m_start;
            next();
            left = make(kind, {std::move(left), parseUnary()}, at);
        }
        return left;
    }

    // Binds tighter than the sum: -a + b is (-a) + b. The nesting guard stops a long run of signs
    // on the way down, before make() sees any node of it.
    Node parseUnary() {
        if (isOperator("-")) {
            const Nesting nesting(*this);
            const std::size_t at = m_start;
            next();
            return make(Kind::Negate, {parseUnary()}, at);
        }
        return parsePrimary();
    }

    Node parsePrimary() {
        const std::size_t at = m_start;
        switch (m_token) {
        case Token::Number: {
            double number = 0;
            // from_chars() reads the decimal point the same way in any locale.
            std::from_chars(m_text.data(), m_text.data() + m_text.size(), number);
            Node node = make(Kind::Literal, {}, at);
            node.literal = Value(number);
            next();
            return node;
        }
        case Token::Text: {
            Node node = make(Kind::Literal, {}, at);
            // Drops the quotes at both ends; a pair with nothing between them gives the empty
            // text.
            node.literal = Value(m_text.substr(1, m_text.size() - 2));
            next();
            return node;
        }
        case Token::Open: {
            next();
            // The brackets only shape the tree and leave no node of their own.
            Node inner = parseOr();
            if (m_token != Token::Close)
                fail("expected \")\" but found " + describe());
            next();
            return inner;
        }
        case Token::Name:
            return parseName();
        default:
            fail("unexpected " + describe());
        }
    }

    // The token after the word decides: before "(" it must be a known function, otherwise it is a
    // constant, the record number or a field. A field called left can therefore be used, while one
    // called recno, true or false is hidden by the built-in meaning.
    Node parseName() {
        const std::size_t at = m_start;
        const std::string word = lower(m_text);
        next();
        if (m_token == Token::Open) {
            const auto info = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                           [&](const FunctionInfo& f) { return f.name == word; });
            if (info == std::end(kFunctions)) {
                // Goes back to the name, since the current token is already the bracket.
                m_start = at;
                fail("unknown function " + word);
            }
            next();
            std::vector<Node> args;
            // A closing bracket straight away means no arguments, as in recno().
            if (m_token != Token::Close) {
                args.push_back(parseOr());
                while (m_token == Token::Comma) {
                    next();
                    args.push_back(parseOr());
                }
            }
            if (m_token != Token::Close)
                fail("expected \")\" but found " + describe());
            if (args.size() < info->minArgs || args.size() > info->maxArgs) {
                m_start = at;
                fail(word + "() takes " + std::to_string(info->minArgs) +
                     (info->maxArgs != info->minArgs ? " to " + std::to_string(info->maxArgs)
                                                     : std::string()) +
                     " argument(s)");
            }
            next();
            Node node = make(Kind::Call, std::move(args), at);
            node.function = info->function;
            return node;
        }
        if (word == "and" || word == "or" || word == "not") {
            // Reached when a keyword stands where a value is due, as in a + and b.
            m_start = at;
            fail("unexpected \"" + word + "\"");
        }
        if (word == "true" || word == "false") {
            Node node = make(Kind::Literal, {}, at);
            node.literal = Value(word == "true");
            return node;
        }
        // Bare recno gives the same node as recno().
        if (word == "recno") {
            Node node = make(Kind::Call, {}, at);
            node.function = Function::Recno;
            return node;
        }
        // Accepted whatever the name, since no field list is known here; bind() throws
        // FieldMissing when the table lacks it.
        Node node = make(Kind::Field, {}, at);
        node.name = word;
        return node;
    }

    std::string_view m_source;
    // m_pos is the first byte not yet read, m_start the first byte of the current token; both
    // count from 0.
    std::size_t m_pos = 0;
    std::size_t m_start = 0;
    std::size_t m_depth = 0;
    Token m_token = Token::End;
    std::string_view m_text;
};

// Lists each name once, in order of first appearance, in the lower case the parser gave it.
void collectFieldNames(const Node& node, std::vector<std::string>& names) {
    if (node.kind == Kind::Field && std::find(names.begin(), names.end(), node.name) == names.end())
        names.push_back(node.name);
    for (const Node& arg : node.args)
        collectFieldNames(arg, names);
}

// ---- binding: field indexes and types ---------------------------------------------------------

Type typeOfField(FieldType type) {
    // Numeric, integer and currency fields share one type, so they can be added to and compared
    // with each other.
    switch (type) {
    case FieldType::Character:
    case FieldType::Memo:
        return Type::Text;
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::Currency:
        return Type::Number;
    case FieldType::Date:
        return Type::Date;
    case FieldType::DateTime:
        return Type::DateTime;
    case FieldType::Logical:
        return Type::Logical;
    case FieldType::Binary:
        return Type::Bytes;
    }
    return Type::Unknown;
}

Type typeOfValue(const Value& v) {
    if (v.isText())
        return Type::Text;
    if (v.isNumber())
        return Type::Number;
    if (v.isLogical())
        return Type::Logical;
    return Type::Unknown;
}

// Types the tree in place and resolves field names. The evaluator relies on it: it reads arguments
// and literals without checking their types again.
class Binder {
public:
    Binder(const std::vector<FieldDef>& fields, const std::string& source)
        : m_fields(fields), m_source(source) {}

    void bind(Node& node) {
        // Arguments first, because typeOf() decides from their types.
        for (Node& arg : node.args)
            bind(arg);
        node.type = typeOf(node);
    }

private:
    [[noreturn]] void mismatch(const Node& node) const {
        throw GeneralFailure("Operator/operand type mismatch at position " +
                                 std::to_string(node.position) + " of " + quoted(m_source),
                             {}, 0, {}, "bind expression");
    }

    // Blames the argument, so the message gives its position; a clash between two operands is
    // reported at their operator instead.
    void expect(const Node& node, std::initializer_list<Type> types) const {
        if (std::find(types.begin(), types.end(), node.type) == types.end())
            mismatch(node);
    }

    Type typeOf(Node& node) {
        std::vector<Node>& a = node.args;
        switch (node.kind) {
        case Kind::Literal:
            return typeOfValue(node.literal);
        case Kind::Field: {
            // Case is ignored and the first field of that name wins. The index is a position in
            // this list, so the bound tree fits only records whose fields stand in the same order.
            for (std::size_t i = 0; i < m_fields.size(); ++i) {
                if (lower(m_fields[i].name) == node.name) {
                    node.fieldIndex = i;
                    return typeOfField(m_fields[i].type);
                }
            }
            throw FieldMissing("Variable '" + node.name + "' is not found", {}, 0, node.name,
                               "bind expression");
        }
        case Kind::Recno:
            return Type::Number;
        case Kind::Not:
            expect(a[0], {Type::Logical});
            return Type::Logical;
        case Kind::Negate:
            expect(a[0], {Type::Number});
            return Type::Number;
        case Kind::And:
        case Kind::Or:
            expect(a[0], {Type::Logical});
            expect(a[1], {Type::Logical});
            return Type::Logical;
        case Kind::Compare:
            // Nothing is converted: even a date and a date with time do not compare.
            if (a[0].type != a[1].type || a[0].type == Type::Bytes)
                mismatch(node);
            // Logical values can be equal or different but have no order.
            if (a[0].type == Type::Logical && node.op != CompareOp::Equal &&
                node.op != CompareOp::Exact && node.op != CompareOp::NotEqual)
                mismatch(node);
            return Type::Logical;
        case Kind::Add:
            // The first operand settles whether this is a sum or a join and the second must agree.
            // This is why a key joins num(recno, 5) to a text: recno alone would be refused.
            expect(a[0], {Type::Text, Type::Number});
            if (a[1].type != a[0].type)
                mismatch(node);
            return a[0].type;
        case Kind::Subtract:
            expect(a[0], {Type::Number});
            expect(a[1], {Type::Number});
            return Type::Number;
        case Kind::Call:
            return typeOfCall(node);
        }
        return Type::Unknown;
    }

    Type typeOfCall(Node& node) {
        std::vector<Node>& a = node.args;
        switch (node.function) {
        case Function::Upper:
        case Function::Lower:
        case Function::Trim:
        case Function::Ltrim:
        case Function::Alltrim:
        case Function::Zip5:
            expect(a[0], {Type::Text});
            return Type::Text;
        case Function::Left:
        case Function::Right:
        case Function::Substr:
            expect(a[0], {Type::Text});
            for (std::size_t i = 1; i < a.size(); ++i)
                expect(a[i], {Type::Number});
            return Type::Text;
        case Function::Date8:
        case Function::Stamp14:
        case Function::Stamp19:
            expect(a[0], {Type::Date, Type::DateTime});
            return Type::Text;
        case Function::Num:
        case Function::Str:
            for (const Node& arg : a)
                expect(arg, {Type::Number});
            return Type::Text;
        case Function::Val:
            expect(a[0], {Type::Text});
            return Type::Number;
        case Function::Empty:
            // Any type will do, since the evaluator's empty() has a test for each.
            return Type::Logical;
        case Function::Recno:
            // Changes the kind so that number() finds the record number in its own case and not
            // among the calls.
            node.kind = Kind::Recno;
            return Type::Number;
        }
        return Type::Unknown;
    }

    const std::vector<FieldDef>& m_fields;
    const std::string& m_source;
};

// ---- evaluation -------------------------------------------------------------------------------

bool isUtf8Start(char c) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character. In "é" (C3 A9) only C3 counts, so
    // countChars() gives 1.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The byte offset `count` characters after byte `from` of `text` (its end when shorter).
std::size_t advanceChars(std::string_view text, std::size_t from, std::int64_t count) {
    // `from` must be the start of a character. One step over "é" moves two bytes, so a cut never
    // splits a character; a count of 0 or less returns `from` unchanged.
    std::size_t i = from;
    while (count > 0 && i < text.size()) {
        ++i;
        while (i < text.size() && !isUtf8Start(text[i]))
            ++i;
        --count;
    }
    return i;
}

std::size_t countChars(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), isUtf8Start));
}

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Text order as `=` sees it: only as many characters of a as b has count.
int compareTexts(std::string_view a, std::string_view b) {
    // "TERMSX" against "TERMS" gives 0, while the shorter "TER" comes out less. An empty b equals
    // any a. The cut applies to the ordering operators as well, so "ABC" is not greater than "AB".
    const int c = a.size() >= b.size() ? a.substr(0, b.size()).compare(b) : a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Exact means plain equality here: compare() deals with exact texts before it gets this far.
bool holds(CompareOp op, int order) {
    switch (op) {
    case CompareOp::Equal:
    case CompareOp::Exact:
        return order == 0;
    case CompareOp::NotEqual:
        return order != 0;
    case CompareOp::Less:
        return order < 0;
    case CompareOp::LessEqual:
        return order <= 0;
    case CompareOp::Greater:
        return order > 0;
    case CompareOp::GreaterEqual:
        return order >= 0;
    }
    return false;
}

// Needs only "<" of the type; two values of which neither is less count as equal.
template <typename T> int order(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// A whole number right-aligned in `width`; a number wider than that keeps all its digits, so
// that distinct numbers never share a key.
void appendNum(double number, double width, std::string& out) {
    // NaN and infinity are written as 0, and the test below turns a negative zero into plain 0, so
    // equal numbers give equal keys.
    const double rounded = std::isfinite(number) ? roundHalfAway(number, 0) : 0.0;
    char buf[400];
    const int length = std::snprintf(buf, sizeof buf, "%.0f", rounded == 0.0 ? 0.0 : rounded);
    const auto w = static_cast<std::int64_t>(width);
    // num(7, 5) gives "    7", so positive whole numbers of up to five digits sort as text in
    // numeric order; num(123456, 5) gives "123456".
    if (w > length)
        out.append(static_cast<std::size_t>(w - length), ' ');
    out.append(buf, static_cast<std::size_t>(length));
}

// str(): right-aligned in `width` with `decimals` places; decimals give way first when the
// number does not fit, and a number whose whole part does not fit shows as asterisks.
void appendStr(double number, int width, int decimals, std::string& out) {
    // A width below 1 becomes 1. With at most 18 decimals, the longest double still fits the
    // buffer below.
    width = std::clamp(width, 1, 255);
    decimals = std::clamp(decimals, 0, 18);
    if (!std::isfinite(number))
        number = 0.0;
    // str(123.456, 5, 2) tries "123.46", six characters, then "123.5", which fits. str(123456, 5)
    // has no decimals to give up and ends as "*****".
    for (int d = decimals; d >= 0; --d) {
        // Rounds the original number on each pass: 1.46 rounded to 1.5 and then to a whole number
        // would give 2 instead of 1.
        const double rounded = roundHalfAway(number, d);
        char buf[400];
        const int length =
            std::snprintf(buf, sizeof buf, "%.*f", d, rounded == 0.0 ? 0.0 : rounded);
        if (length <= width) {
            out.append(static_cast<std::size_t>(width - length), ' ');
            out.append(buf, static_cast<std::size_t>(length));
            return;
        }
    }
    out.append(static_cast<std::size_t>(width), '*');
}

void appendStamp(const Value& v, Function function, std::string& out) {
    DateTime stamp;
    // A plain date gets a time of 0; an empty one leaves the default DateTime in place.
    if (v.isDate()) {
        if (!v.date().isEmpty())
            stamp = DateTime(v.date(), 0);
    } else {
        stamp = v.dateTime();
    }
    out += function == Function::Stamp14 ? stamp.stamp14() : stamp.stamp19();
}

// Computes a bound tree for one record. value() picks the method for a node's type, and text(),
// number() and logical() call each other for arguments of other types. It keeps a reference to the
// record, which must outlive it.
class Evaluator {
public:
    explicit Evaluator(const RecordView& record) : m_record(record) {}

    // Calls `use` with field `index`, copied only when the record cannot lend it.
    template <class Use> auto withField(std::size_t index, Use&& use) const {
        // `use` must not keep the reference it gets: the copy made below dies on return.
        if (const Value* held = m_record.fieldInPlace(index))
            return use(*held);
        const Value copy = m_record.field(index);
        return use(copy);
    }

    Value value(const Node& node) const {
        // No operator or function yields a date or bytes, so those types leave through here and
        // never reach the switch below.
        if (node.kind == Kind::Field)
            return m_record.field(node.fieldIndex);
        if (node.kind == Kind::Literal)
            return node.literal;
        switch (node.type) {
        case Type::Text:
            return Value(text(node));
        case Type::Number:
            return Value(number(node));
        case Type::Logical:
            return Value(logical(node));
        default:
            return {};
        }
    }

    std::string text(const Node& node) const {
        std::string out;
        appendText(node, out);
        return out;
    }

    // Adds to what `out` already holds and leaves that untouched, so a join runs through one
    // string without a temporary for each side.
    void appendText(const Node& node, std::string& out) const {
        switch (node.kind) {
        case Kind::Literal:
            // The binder gave this node type Text, so the literal does hold a string; std::get
            // would throw otherwise.
            out += std::get<std::string>(node.literal.storage());
            return;
        case Kind::Field:
            withField(node.fieldIndex, [&](const Value& v) {
                if (const auto* s = std::get_if<std::string>(&v.storage()))
                    out += *s;
                else
                    out += v.text();
            });
            return;
        case Kind::Add:
            appendText(node.args[0], out);
            appendText(node.args[1], out);
            return;
        case Kind::Call:
            appendCall(node, out);
            return;
        default:
            out += value(node).text();
            return;
        }
    }

    double number(const Node& node) const {
        switch (node.kind) {
        case Kind::Literal:
            return node.literal.number();
        case Kind::Field:
            return withField(node.fieldIndex, [](const Value& v) { return v.number(); });
        case Kind::Recno:
            return static_cast<double>(m_record.recno());
        case Kind::Negate:
            return -number(node.args[0]);
        case Kind::Add:
            return number(node.args[0]) + number(node.args[1]);
        case Kind::Subtract:
            return number(node.args[0]) - number(node.args[1]);
        case Kind::Call:
            // The reading of the text as a number is left to Value::number().
            if (node.function == Function::Val)
                return Value(text(node.args[0])).number();
            break;
        default:
            break;
        }
        return 0.0;
    }

    bool logical(const Node& node) const {
        switch (node.kind) {
        case Kind::Literal:
            return node.literal.logical();
        case Kind::Field:
            return withField(node.fieldIndex, [](const Value& v) { return v.logical(); });
        case Kind::Not:
            return !logical(node.args[0]);
        case Kind::And:
            // The right side is not evaluated when the left one settles the answer; the same goes
            // for "or".
            return logical(node.args[0]) && logical(node.args[1]);
        case Kind::Or:
            return logical(node.args[0]) || logical(node.args[1]);
        case Kind::Compare:
            return compare(node);
        case Kind::Call:
            if (node.function == Function::Empty)
                return empty(node.args[0]);
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool compare(const Node& node) const {
        const Node& left = node.args[0];
        const Node& right = node.args[1];
        // The left type is enough, since the binder refused operands of different types.
        switch (left.type) {
        case Type::Text: {
            const std::string a = text(left);
            std::string owned;
            const std::string* b = &owned;
            // A literal on the right, the usual shape of a filter, is used where it stands in the
            // tree instead of being copied for each record.
            if (right.kind == Kind::Literal)
                b = &std::get<std::string>(right.literal.storage());
            else
                owned = text(right);
            // Trailing blanks on either side do not count here. With "=" they count on the right:
            // "TERMS" is less than "TERMS  ", because the shorter left side is compared whole.
            if (node.op == CompareOp::Exact)
                return trimRight(a) == trimRight(*b);
            return holds(node.op, compareTexts(a, *b));
        }
        case Type::Number:
            return holds(node.op, order(number(left), number(right)));
        case Type::Date:
            return holds(node.op, order(value(left).date(), value(right).date()));
        case Type::DateTime:
            return holds(node.op, order(value(left).dateTime(), value(right).dateTime()));
        case Type::Logical:
            return holds(node.op, order(logical(left), logical(right)));
        default:
            return false;
        }
    }

    // Text of nothing but white space is empty, and so are 0 and false.
    bool empty(const Node& node) const {
        switch (node.type) {
        case Type::Text: {
            const std::string t = text(node);
            return std::all_of(t.begin(), t.end(), isWhiteSpace);
        }
        case Type::Number:
            return number(node) == 0.0;
        case Type::Logical:
            return !logical(node);
        case Type::Date:
            return value(node).date().isEmpty();
        case Type::DateTime:
            return value(node).dateTime().isEmpty();
        case Type::Bytes:
            return value(node).bytes().empty();
        default:
            return true;
        }
    }

    void appendCall(const Node& node, std::string& out) const {
        const std::vector<Node>& a = node.args;
        // Bytes before `start` belong to the caller; functions that work in place must change only
        // what follows.
        const std::size_t start = out.size();
        switch (node.function) {
        case Function::Upper:
        case Function::Lower: {
            appendText(a[0], out);
            const bool toUpper = node.function == Function::Upper;
            for (std::size_t i = start; i < out.size(); ++i)
                out[i] = toUpper ? upper(out[i]) : lower(out[i]);
            return;
        }
        case Function::Trim:
        case Function::Ltrim:
        case Function::Alltrim:
        case Function::Zip5: {
            const std::string t = text(a[0]);
            std::string_view v = t;
            // trim() cuts the right end, ltrim() the left, alltrim() and zip5() both. zip5() then
            // keeps five characters, so " 12345-6789" gives "12345", as left(alltrim(zip), 5)
            // would.
            if (node.function != Function::Ltrim)
                v = trimRight(v);
            if (node.function != Function::Trim)
                v = trimLeft(v);
            if (node.function == Function::Zip5)
                v = v.substr(0, advanceChars(v, 0, 5));
            out += v;
            return;
        }
        case Function::Left: {
            appendText(a[0], out);
            const auto n = static_cast<std::int64_t>(number(a[1]));
            // Counts from `start`, not from the beginning of `out`. A count of 0 or less takes the
            // whole piece away again; one past the end keeps it all.
            out.resize(advanceChars(out, start, n));
            return;
        }
        case Function::Right: {
            const std::string t = text(a[0]);
            const auto n = static_cast<std::int64_t>(number(a[1]));
            const auto total = static_cast<std::int64_t>(countChars(t));
            // right("ABCDE", 2) skips 5 - 2 = 3 characters and leaves "DE". A count above the
            // length skips nothing and gives the whole text; a negative one is taken as 0 and
            // gives none.
            out += std::string_view(t).substr(
                advanceChars(t, 0, total - std::max<std::int64_t>(n, 0)));
            return;
        }
        case Function::Substr: {
            const std::string t = text(a[0]);
            const auto from = static_cast<std::int64_t>(number(a[1]));
            // Positions count from 1, and anything lower gives no text. substr("ABCDE", 2, 3)
            // takes bytes 1 to 4, "BCD"; a start past the end gives nothing, and without a length
            // the rest is taken.
            if (from < 1)
                return;
            const std::size_t begin = advanceChars(t, 0, from - 1);
            const std::size_t end =
                a.size() > 2 ? advanceChars(t, begin, static_cast<std::int64_t>(number(a[2])))
                             : t.size();
            out += std::string_view(t).substr(begin, end - begin);
            return;
        }
        case Function::Date8: {
            // A date with time gives its date part only. BoundExpression::appendText() has the
            // same rule for joins and must stay in step with it.
            const auto append = [&](const Value& v) {
                out += (v.isDate() ? v.date() : v.dateTime().date()).ymd8();
            };
            if (a[0].kind == Kind::Field)
                withField(a[0].fieldIndex, append);
            else
                append(value(a[0]));
            return;
        }
        case Function::Stamp14:
        case Function::Stamp19:
            appendStamp(value(a[0]), node.function, out);
            return;
        case Function::Num:
            appendNum(number(a[0]), number(a[1]), out);
            return;
        case Function::Str:
            appendStr(number(a[0]), static_cast<int>(number(a[1])),
                      a.size() > 2 ? static_cast<int>(number(a[2])) : 0, out);
            return;
        default:
            // A function of type Text needs its own case above: value() would send it back here
            // through text() and appendText().
            out += value(node).text();
            return;
        }
    }

    const RecordView& m_record;
};

} // namespace

// ---- Expression and BoundExpression -----------------------------------------------------------

Expression Expression::parse(std::string_view source) {
    Expression expression;
    expression.m_source = std::string(source);
    // A blank source leaves no tree. As a filter this accepts each record, since evaluate() and
    // test() then answer true; the tables write "" for a tag without a filter.
    if (std::all_of(source.begin(), source.end(), isWhiteSpace))
        return expression;
    // The tree is const and shared, so copying an Expression does not copy its nodes.
    expression.m_root = std::make_shared<const Node>(Parser(source).parseAll());
    return expression;
}

std::vector<std::string> Expression::fieldNames() const {
    std::vector<std::string> names;
    if (m_root)
        collectFieldNames(*m_root, names);
    return names;
}

namespace {

// Lays out a join of fields, date8() of fields and texts as the parts appendText() appends in
// turn; false for anything else.
template <class Part> bool flattenJoin(const Node& node, std::vector<Part>& parts) {
    // Goes left before right, so the parts come out in reading order: lucategory + lucode gives
    // two field parts. One upper() in the join makes the whole answer false, and `parts` may then
    // hold a partial list that the caller must drop. bind() calls this only for a text root, so an
    // addition of numbers never gets here.
    switch (node.kind) {
    case Kind::Literal:
        if (const auto* text = std::get_if<std::string>(&node.literal.storage())) {
            parts.push_back({Part::Kind::Text, 0, *text});
            return true;
        }
        return false;
    case Kind::Field:
        parts.push_back({Part::Kind::Field, node.fieldIndex, {}});
        return true;
    case Kind::Add:
        return flattenJoin(node.args[0], parts) && flattenJoin(node.args[1], parts);
    case Kind::Call:
        if (node.function == Function::Date8 && node.args.size() == 1 &&
            node.args[0].kind == Kind::Field) {
            parts.push_back({Part::Kind::Date8, node.args[0].fieldIndex, {}});
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

BoundExpression Expression::bind(const std::vector<FieldDef>& fields) const {
    BoundExpression bound;
    bound.m_fields = fields;
    if (!m_root)
        return bound;
    // Binds a copy, because the parsed tree is shared and const; one Expression can so be bound to
    // several field lists.
    Node root = *m_root;
    Binder(fields, m_source).bind(root);
    // Only a key that is a single date or number field gets a typed key. A computed one, such as
    // the sum of two numbers, keeps the default key type.
    if (root.kind == Kind::Field) {
        const FieldType type = fields[root.fieldIndex].type;
        if (type == FieldType::Date)
            bound.m_keyType = KeyType::Date;
        else if (type == FieldType::Numeric || type == FieldType::Currency ||
                 type == FieldType::Integer)
            bound.m_keyType = KeyType::Number;
    }
    // An empty m_join tells appendText() to use the evaluator, so parts left by a failed attempt
    // must be cleared, or keys would be built from half the expression.
    if (root.type == Type::Text && !flattenJoin(root, bound.m_join))
        bound.m_join.clear();
    bound.m_root = std::make_shared<const Node>(std::move(root));
    return bound;
}

Value BoundExpression::evaluate(const RecordView& record) const {
    if (!m_root)
        return Value(true);
    return Evaluator(record).value(*m_root);
}

void BoundExpression::appendText(const RecordView& record, std::string& out) const {
    // The quick path for plain joins. It must give byte for byte what the evaluator would, or the
    // same key expression would yield two different keys.
    if (!m_join.empty()) {
        // As the evaluator appends each part (see Evaluator::appendText).
        for (const JoinPart& part : m_join) {
            if (part.kind == JoinPart::Kind::Text) {
                out += part.text;
                continue;
            }
            // `held` points either into the record or at `copy`, which lives until the end of this
            // pass.
            const Value* held = record.fieldInPlace(part.fieldIndex);
            Value copy;
            if (!held) {
                copy = record.field(part.fieldIndex);
                held = &copy;
            }
            if (part.kind == JoinPart::Kind::Date8)
                out += (held->isDate() ? held->date() : held->dateTime().date()).ymd8();
            else if (const auto* text = std::get_if<std::string>(&held->storage()))
                out += *text;
            else
                out += held->text();
        }
        return;
    }
    // A key that is not text is computed as a Value and written in that value's own text form.
    if (m_root && m_root->type == Type::Text)
        Evaluator(record).appendText(*m_root, out);
    else
        out += evaluate(record).text();
}

bool BoundExpression::test(const RecordView& record) const {
    if (!m_root)
        return true;
    // Answers directly for a logical root, without wrapping the result in a Value; other types are
    // left to Value::logical().
    if (m_root->type == Type::Logical)
        return Evaluator(record).logical(*m_root);
    return evaluate(record).logical();
}

} // namespace zentu::engine
