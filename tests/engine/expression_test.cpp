// The key and filter notation: every function and operator over one small record.
#include "engine/errors.h"
#include "engine/expression.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zentu::engine {
namespace {

using testing::repeated;

// Parses key and filter expressions, binds them to the field list below and checks the value,
// truth, key type or error that results. The list is shared by nearly all of it: binding looks
// names up in it, and TestRecord holds one value per entry in the same order, so a bound
// expression's field index fits both. A value or filter case fills a record through recordWith,
// goes through parse, bind and evaluate or test, and is compared as text or as a truth value.
// Failure cases end at parse or bind, where helpers turn the exception into a comparable string.
const std::vector<FieldDef> kFields = {
    charField("status", 10),     charField("TypeAbbr", 2),    charField("acctcat", 9),
    logicalField("nolkup"),      charField("salesman", 4),    charField("cateraccno", 6),
    logicalField("caterer"),     logicalField("received"),    currencyField("balance"),
    dateField("invoicedt"),      dateField("followupdt"),     charField("custnumbr", 6),
    charField("invoicenbr", 6),  charField("lucategory", 10), charField("kit", 4),
    charField("seqcode", 2),     charField("item", 4),        charField("ordernumbr", 6),
    numField("linenumbr", 6, 1), charField("wsid", 12),       charField("typepay", 3),
    charField("acctnum", 6),     charField("zip", 10),        intField("ordversion"),
    dateTimeField("timestamp"),  charField("state", 3),       charField("city", 8),
    charField("trancode", 2),    charField("cleared", 1),     memoField("notes"),
    binaryField("picture"),      charField("company", 8),     dateField("date"),
    charField("desc", 4),
};

// Month and day have one digit each, so the expected keys also show the zero padding: date8 gives
// 20260304.
Date march4() {
    return Date::fromYmd(2026, 3, 4);
}
// The second argument is seconds since midnight, 47109 here, which the stamp functions write as
// 130509 or 13:05:09.
DateTime march4At130509() {
    return DateTime(march4(), 13 * 3600 + 5 * 60 + 9);
}

// Cuts or pads a text to `width` characters (not bytes), as character fields keep it.
std::string padded(const std::string& text, int width) {
    std::string out;
    // Counts the characters begun so far; the byte length of the output may be greater.
    int chars = 0;
    for (const char c : text) {
        // In UTF-8 a byte of the form 10xxxxxx continues a character; any other byte begins one.
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // The limit is tested only where a character begins, so the last one kept is copied whole.
        // With width 3, "Zoë Café" reaches 3 at the first byte of ë, still takes its second byte
        // and stops at the blank.
        if (starts && chars == width)
            break;
        chars += starts ? 1 : 0;
        out += c;
    }
    // The loop never counts past the width, so the difference cannot go negative and become a huge
    // size. "Kyt ÉVE" is 7 characters in 8 bytes and still gets one blank at width 8.
    out.append(static_cast<std::size_t>(width - chars), ' ');
    return out;
}

// One record of kFields: every field empty (characters as blanks) until set.
class TestRecord final : public RecordView {
public:
    // Each entry of kFields must add exactly one value. A field type without a case here would add
    // none and shift every later field to the wrong index.
    TestRecord() {
        for (const FieldDef& f : kFields) {
            switch (f.type) {
            case FieldType::Character:
                m_values.emplace_back(std::string(static_cast<std::size_t>(f.width), ' '));
                break;
            case FieldType::Numeric:
            case FieldType::Currency:
                // Numeric and currency fields both start as a floating-point zero; integer fields
                // get a 64-bit integer instead.
                m_values.emplace_back(0.0);
                break;
            case FieldType::Integer:
                m_values.emplace_back(std::int64_t{0});
                break;
            case FieldType::Date:
                // An empty date still has its place in a key: date8 gives eight blanks for it, as
                // the second key case expects.
                m_values.emplace_back(Date());
                break;
            case FieldType::DateTime:
                m_values.emplace_back(DateTime());
                break;
            case FieldType::Logical:
                m_values.emplace_back(false);
                break;
            case FieldType::Memo:
                m_values.emplace_back(std::string());
                break;
            case FieldType::Binary:
                m_values.emplace_back(Value::Bytes{});
                break;
            }
        }
    }

    // Character values are padded to the field's width, as the table keeps them.
    void set(const std::string& name, Value v) {
        // Names must match the list's spelling exactly, "TypeAbbr" included, although the
        // expressions under test may write them in any case.
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            if (kFields[i].name != name)
                continue;
            // A character field must be given a text value, because its text is read here to be
            // cut or padded. Memo text is stored as given.
            if (kFields[i].type == FieldType::Character)
                v = Value(padded(v.text(), kFields[i].width));
            m_values[i] = std::move(v);
            return;
        }
        // A mistyped name in a case marks the test as failed but does not stop it; the record
        // stays unchanged.
        ADD_FAILURE() << "no field " << name;
    }
    void setRecno(std::int64_t recno) { m_recno = recno; }

    // An index outside the list throws instead of reading past the values.
    Value field(std::size_t index) const override { return m_values.at(index); }
    std::int64_t recno() const override { return m_recno; }

private:
    // Parallel to kFields: the value at index i belongs to the field at index i.
    std::vector<Value> m_values;
    std::int64_t m_recno = 1;
};

using Settings = std::vector<std::pair<std::string, Value>>;

// Fields not named in the settings stay empty, so a case lists only what matters to it. Settings
// apply in order, and the last one wins if a name repeats.
TestRecord recordWith(const Settings& settings, std::int64_t recno = 1) {
    TestRecord record;
    record.setRecno(recno);
    for (const auto& [name, value] : settings)
        record.set(name, value);
    return record;
}

// A value as the cases write it: texts quoted so that blanks show.
std::string show(const Value& v) {
    // Differs from the shared testing helper of the same name: logicals read true and false here,
    // not T and F. Numbers use their own text, such as 13.5.
    if (v.isText())
        return "'" + v.text() + "'";
    if (v.isLogical())
        return v.logical() ? "true" : "false";
    return v.text();
}

std::string evaluate(const std::string& source, const TestRecord& record) {
    return show(Expression::parse(source).bind(kFields).evaluate(record));
}

// The record number comes last and has a default, so only cases that use recno need to give it.
struct ValueCase {
    std::string source;
    Settings settings;
    std::string expected;
    std::int64_t recno = 1;
};

// Each field joins at its full width, so keys line up by column: the first case is 8 date
// characters plus 6 for "C1" and 6 for "I9", 20 in all.
TEST(ExpressionTest, KeysJoinFieldsAtFullWidthThroughEveryFunction) {
    // Halves round away from zero in num: 2.5 gives 3 and -2.5 gives -3. A number too wide for num
    // is written in full, while str first drops decimals (123.4 in 4 places gives " 123") and then
    // fills with stars. Case changes leave É alone, and left, right and substr count characters,
    // not bytes. zip5 skips leading blanks: "  12345-6789" is cut to ten characters when set and
    // still gives 12345.
    const ValueCase cases[] = {
        {"date8(invoicedt) + custnumbr + invoicenbr",
         {{"invoicedt", march4()}, {"custnumbr", "C1"}, {"invoicenbr", "I9"}},
         "'20260304C1    I9    '"},
        {"date8(invoicedt) + custnumbr", {{"custnumbr", "C1"}}, "'        C1    '"},
        {"date8(timestamp)", {{"timestamp", march4At130509()}}, "'20260304'"},
        {"upper(lucategory) + num(recno, 5)", {{"lucategory", "Terms"}}, "'TERMS        42'", 42},
        {"num(recno(), 3)", {}, "'  7'", 7},
        {"upper(kit + seqcode + item)",
         {{"kit", "k1"}, {"seqcode", "a"}, {"item", "chr"}},
         "'K1  A CHR '"},
        {"ordernumbr + num(linenumbr, 4)",
         {{"ordernumbr", "1001"}, {"linenumbr", 7.0}},
         "'1001     7'"},
        {"num(linenumbr, 4)", {{"linenumbr", 2.5}}, "'   3'"},
        {"num(linenumbr, 4)", {{"linenumbr", -2.5}}, "'  -3'"},
        {"num(linenumbr, 4)", {{"linenumbr", 2.4}}, "'   2'"},
        {"num(linenumbr, 3)", {{"linenumbr", 12345.0}}, "'12345'"},
        {"upper(left(wsid, 10) + typepay) + acctnum + invoicenbr",
         {{"wsid", "front-desk-two"}, {"typepay", "vi"}, {"acctnum", "A7"}, {"invoicenbr", "9"}},
         "'FRONT-DESKVI A7    9     '"},
        {"zip5(zip)", {{"zip", "  12345-6789"}}, "'12345'"},
        {"zip5(zip)", {{"zip", "98101-4400"}}, "'98101'"},
        {"zip5(zip)", {{"zip", "123"}}, "'123'"},
        {"ordernumbr + num(ordversion, 3) + stamp19(timestamp)",
         {{"ordernumbr", "77"}, {"ordversion", 2}, {"timestamp", march4At130509()}},
         "'77      22026-03-04T13:05:09'"},
        {"date8(date) + upper(desc)", {{"date", march4()}, {"desc", "chr"}}, "'20260304CHR '"},
        {"stamp14(timestamp)", {{"timestamp", march4At130509()}}, "'20260304130509'"},
        {"stamp19(timestamp)", {}, "'                   '"},
        {"stamp14(invoicedt)", {{"invoicedt", march4()}}, "'20260304000000'"},
        {"upper(left(state, 2) + city) + zip",
         {{"state", "wax"}, {"city", "Dunmere"}, {"zip", "12345"}},
         "'WADUNMERE 12345     '"},
        {"lower(company)", {{"company", "Kyt ÉVE"}}, "'kyt Éve '"},
        {"left(company, 3) + '|' + right(company, 3)", {{"company", "Zoë Café"}}, "'Zoë|afé'"},
        {"substr(company, 2, 3) + '|' + substr(company, 6)",
         {{"company", "Zoë Café"}},
         "'oë |afé'"},
        {"left(company, 0) + substr(company, 0, 2) + right(company, -1)", {{"company", "x"}}, "''"},
        {"'[' + trim(city) + '][' + ltrim(zip) + '][' + alltrim(zip) + ']'",
         {{"city", "Ely"}, {"zip", "  99 "}},
         "'[Ely][99      ][99]'"},
        {"str(balance, 8, 2)", {{"balance", 12.345}}, "'   12.35'"},
        {"str(balance, 4, 2)", {{"balance", 123.4}}, "' 123'"},
        {"str(balance, 2)", {{"balance", 123.4}}, "'**'"},
        {"str(balance, 6)", {{"balance", -5.0}}, "'    -5'"},
        {"val(cateraccno) + 1", {{"cateraccno", " 12.5x"}}, "13.5"},
        {"balance - 1.25 + -balance", {{"balance", 10.0}}, "-1.25"},
        {"ordversion", {{"ordversion", 3}}, "3"},
        {"recno", {}, "9", 9},
        {"\"a\" + 'b\"c'", {}, "'ab\"c'"},
    };
    for (const ValueCase& c : cases) {
        // All cases share the check below, so the trace tells which expression failed.
        SCOPED_TRACE(c.source);
        EXPECT_EQ(c.expected, evaluate(c.source, recordWith(c.settings, c.recno)));
    }
}

// There is no record number here; filters run on record 1, which is why empty(recno) is false.
struct FilterCase {
    std::string source;
    Settings settings;
    bool expected;
};

// A single = compares only as far as the right side reaches, so "CANCELLED!" equals "CANCEL" and
// everything equals "". The order operators follow the same rule: "CANCELLED" is neither below nor
// above "CANCEL". A double == needs the whole text to match, apart from trailing blanks.
TEST(ExpressionTest, FiltersCompareTextByPrefixAndTestEmptiness) {
    // A left side shorter than the right is not padded: trim(status) gives "IN", which does not
    // equal "IN ". The word and binds tighter than or: with cleared "n" and status "picked", the
    // form without brackets is true through its last part alone. The word not covers the whole
    // comparison after it. An empty date sorts before any real one.
    const FilterCase cases[] = {
        {"status <> \"CANCEL\"", {{"status", "CANCELLED"}}, false},
        {"status <> \"CANCEL\"", {{"status", "CANCELLED!"}}, false},
        {"status <> \"CANCEL\"", {{"status", "PLACED"}}, true},
        {"status != \"CANCEL\"", {{"status", "CANC"}}, true},
        {"status = \"CANCEL\"", {{"status", "CANCELLED!"}}, true},
        {"status = \"cancel\"", {{"status", "CANCELLED!"}}, false},
        {"status = \"\"", {{"status", "IN"}}, true},
        {"status = \"IN \"", {{"status", "IN"}}, true},
        {"trim(status) = \"IN \"", {{"status", "IN"}}, false},
        {"status == \"CANCEL\"", {{"status", "CANCELLED"}}, false},
        {"status == \"CANCEL\"", {{"status", "CANCEL"}}, true},
        {"status == trim(status)", {{"status", "IN"}}, true},
        {"upper(TYPEABBR) = \"CB\"", {{"TypeAbbr", "cb"}}, true},
        {"upper(typeabbr) = \"CB\"", {{"TypeAbbr", "CS"}}, false},
        {"upper(acctcat) <> \"TEMP\" and not nolkup", {{"acctcat", "temporary"}}, false},
        {"upper(acctcat) <> \"TEMP\" and not nolkup", {{"acctcat", "regular"}}, true},
        {"upper(acctcat) <> \"TEMP\" and not nolkup",
         {{"acctcat", "regular"}, {"nolkup", true}},
         false},
        {"not empty(salesman)", {}, false},
        {"not empty(salesman)", {{"salesman", "JO"}}, true},
        {"val(cateraccno) <> 0", {{"cateraccno", "000"}}, false},
        {"val(cateraccno) <> 0", {{"cateraccno", "12"}}, true},
        {"val(cateraccno) <> 0", {}, false},
        {"caterer", {{"caterer", true}}, true},
        {"not received", {{"received", true}}, false},
        {"balance <> 0", {{"balance", 0.01}}, true},
        {"balance <> 0", {}, false},
        {"trancode = \"PY\" or trancode = \"DS\"", {{"trancode", "DS"}}, true},
        {"trancode = \"PY\" or trancode = \"DS\"", {{"trancode", "CK"}}, false},
        {"not empty(followupdt)", {}, false},
        {"not empty(followupdt)", {{"followupdt", march4()}}, true},
        {"upper(cleared) = \"Y\" and (upper(status) = \"PLACED\" or upper(status) = \"PICKED\")",
         {{"cleared", "y"}, {"status", "picked"}},
         true},
        {"upper(cleared) = \"Y\" and upper(status) = \"PLACED\" or upper(status) = \"PICKED\"",
         {{"cleared", "n"}, {"status", "picked"}},
         true},
        {"not status = \"IN\" and not status = \"POSTED\"", {{"status", "POSTED"}}, false},
        {"not not caterer", {{"caterer", true}}, true},
        {"status < \"CANCEM\" and status > \"CANCEK\"", {{"status", "CANCELLED"}}, true},
        {"status <= \"CANCEL\" and status >= \"CANCEL\"", {{"status", "CANCELLED"}}, true},
        {"status < \"CANCEL\"", {{"status", "CAN"}}, true},
        {"upper(company) > \"ZOO\"", {{"company", "zoo"}}, false},
        {"balance >= 2 and balance < 2.5 and -balance <= -2", {{"balance", 2.0}}, true},
        {"balance > 2", {{"balance", 2.0}}, false},
        {"invoicedt > followupdt", {{"invoicedt", march4()}}, true},
        {"invoicedt <= followupdt", {{"invoicedt", march4()}}, false},
        {"timestamp >= timestamp", {}, true},
        {"caterer = received and caterer <> true", {}, true},
        {"empty(notes) and empty(picture) and empty(balance) and empty(timestamp)", {}, true},
        {"empty(notes)", {{"notes", " \t"}}, true},
        {"empty(picture)", {{"picture", Value::Bytes{"\x89PNG"}}}, false},
        {"empty(ordversion) or empty(caterer)", {{"ordversion", 1}, {"caterer", true}}, false},
        {"empty(recno)", {}, false},
        {"TRUE AND True or false", {}, true},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.source);
        // The parsed expression is a temporary that is gone after this statement, while the bound
        // filter is used twice below.
        const BoundExpression filter = Expression::parse(c.source).bind(kFields);
        const TestRecord record = recordWith(c.settings);
        EXPECT_EQ(c.expected, filter.test(record));
        // Evaluating must agree with testing and must yield a logical: a number 1 would show as
        // "1", not "true".
        EXPECT_EQ(show(Value(c.expected)), show(filter.evaluate(record)));
    }
}

// Only a field standing alone, brackets allowed, gets a date or number key. Any computation makes
// it text, even linenumbr + 1, and so do a date-time field, recno and the blank expression.
TEST(ExpressionTest, OneDateFieldIsADateKeyAndOneNumberFieldANumberKey) {
    const std::pair<std::string, std::string> cases[] = {
        {"invoicedt", "date"},   {"(followupdt)", "date"},  {"balance", "number"},
        {"linenumbr", "number"}, {"ordversion", "number"},  {"date8(invoicedt)", "text"},
        {"timestamp", "text"},   {"linenumbr + 1", "text"}, {"custnumbr", "text"},
        {"upper(zip)", "text"},  {"recno", "text"},         {"", "text"},
    };
    for (const auto& [source, expected] : cases) {
        SCOPED_TRACE(source);
        const KeyType type = Expression::parse(source).bind(kFields).keyType();
        // Any key type other than Date and Number reads as "text" here.
        EXPECT_EQ(expected, type == KeyType::Date     ? "date"
                            : type == KeyType::Number ? "number"
                                                      : "text");
    }
}

TEST(ExpressionTest, FieldNamesAreLowerCasedOnceInOrder) {
    // Kit and kit count as one name, placed where it first appears, and recno is left out because
    // it is not a field. The source keeps its original spelling.
    const Expression e = Expression::parse("upper(Kit + SEQCODE + kit) + num(recno, 3) + item");
    std::string names;
    for (const std::string& name : e.fieldNames())
        names += name + ";";
    EXPECT_EQ("kit;seqcode;item;", names);
    EXPECT_EQ("upper(Kit + SEQCODE + kit) + num(recno, 3) + item", e.source());
}

TEST(ExpressionTest, BlankSourceIsTheEmptyExpressionThatAdmitsEverything) {
    const Expression e = Expression::parse("   ");
    EXPECT_TRUE(e.isEmpty());
    // Binding to an empty field list succeeds because a blank expression has no names to look up.
    const BoundExpression bound = e.bind({});
    const TestRecord record;
    EXPECT_TRUE(bound.test(record));
    // Evaluating the blank expression gives a logical true, not an empty text.
    EXPECT_EQ("true", show(bound.evaluate(record)));
}

std::string parseFailure(const std::string& source) {
    try {
        // Only GeneralFailure is turned into text; any other exception leaves the helper and fails
        // the calling test.
        Expression::parse(source);
    } catch (const GeneralFailure& e) {
        return e.message();
    }
    // Matches no expected message, so a source that wrongly parses fails the comparison.
    return "parsed";
}

// The number, field and message of the failure to bind `e`.
std::string missingField(const Expression& e) {
    try {
        e.bind(kFields);
    } catch (const FieldMissing& failure) {
        // Joins all three parts so that one comparison covers them, as in "12 nosuch: Variable
        // 'nosuch' is not found".
        return std::to_string(failure.number()) + " " + failure.field() + ": " + failure.message();
    }
    return "bound";
}

// Positions count from 1, and a missing end is reported one past the last character:
// "upper(status" has 12 characters and fails at 13. An unclosed text is reported at its opening
// quote, and a wrong argument count at the function's name.
TEST(ExpressionTest, SyntaxErrorsNameThePosition) {
    const std::pair<std::string, std::string> cases[] = {
        {"upper(status", "Syntax error at position 13 of \"upper(status\": expected \")\" but "
                         "found end"},
        {"status = ", "Syntax error at position 10 of \"status = \": unexpected end"},
        {"status = \"PY", "Syntax error at position 10 of \"status = \"PY\": text without its "
                          "closing quote"},
        {"status $ 1", "Syntax error at position 8 of \"status $ 1\": unexpected \"$\""},
        {"soundex(city)",
         "Syntax error at position 1 of \"soundex(city)\": unknown function soundex"},
        {"zip + left(zip)",
         "Syntax error at position 7 of \"zip + left(zip)\": left() takes 2 argument(s)"},
        {"substr(zip)",
         "Syntax error at position 1 of \"substr(zip)\": substr() takes 2 to 3 argument(s)"},
        {"and caterer", "Syntax error at position 1 of \"and caterer\": unexpected \"and\""},
        {"zip zip", "Syntax error at position 5 of \"zip zip\": unexpected \"zip\""},
        {"(zip", "Syntax error at position 5 of \"(zip\": expected \")\" but found end"},
        {"num(recno, 5))", "Syntax error at position 14 of \"num(recno, 5))\": unexpected \")\""},
    };
    for (const auto& [source, message] : cases) {
        SCOPED_TRACE(source);
        // Each source is parsed twice, first for the exception's type and then for its exact
        // message.
        EXPECT_THROW(Expression::parse(source), GeneralFailure);
        EXPECT_EQ(message, parseFailure(source));
    }
}

// Nesting is refused past a depth no key or filter needs, whichever way it nests, instead of
// overflowing the stack; an expression well inside it works as any other.
TEST(ExpressionTest, NestingPastTheLimitIsASyntaxError) {
    // Flat runs of joins or ors count as nesting too, though they contain no brackets.
    const std::pair<std::string, std::string> tooDeep[] = {
        {"brackets", repeated("(", 200000) + "zip" + repeated(")", 200000)},
        {"function calls", repeated("upper(", 200000) + "zip" + repeated(")", 200000)},
        {"nots", repeated("not ", 200000) + "caterer"},
        {"minus signs", repeated("-", 200000) + "balance"},
        {"a run of joins", repeated("zip + ", 200000) + "zip"},
        {"a run of ors", repeated("caterer or ", 200000) + "caterer"},
    };
    for (const auto& [name, source] : tooDeep) {
        SCOPED_TRACE(name);
        const std::string message = parseFailure(source);
        // Only the ending is compared, because the position and the quoted start of the source
        // differ from case to case.
        EXPECT_TRUE(message.ends_with("...\": nested more than 100 deep")) << message;
    }
    const TestRecord record = recordWith({{"zip", Value("55401")}});
    // Ninety brackets and one call stay under the limit of 100.
    EXPECT_EQ(evaluate(repeated("(", 90) + "left(zip, 2)" + repeated(")", 90), record), "'55'");
    // Ninety joins pass as well; the result is "55" ninety times, then the zip field at its full
    // ten characters.
    EXPECT_EQ(evaluate(repeated("left(zip, 2) + ", 90) + "zip", record),
              "'" + repeated("55", 90) + "55401     '");
}

TEST(ExpressionTest, BindingRefusesUnknownFieldsAndMismatchedTypes) {
    // Parsing accepts any field name; the lookup happens at binding, which reports the name in
    // lower case.
    const Expression unknown = Expression::parse("upper(NoSuch) + zip");
    EXPECT_THROW(unknown.bind(kFields), FieldMissing);
    EXPECT_EQ("12 nosuch: Variable 'nosuch' is not found", missingField(unknown));

    // Each source parses by its grammar but joins types that do not fit. Logicals can be tested
    // for equality but have no order, a date does not compare with a date-time, binary fields do
    // not compare even with themselves, and minus does not apply to text.
    const std::string mismatches[] = {
        "zip + 1",           "balance = \"0\"",     "not zip",          "upper(balance)",
        "date8(zip)",        "num(zip, 4)",         "left(zip, \"2\")", "-zip",
        "zip - zip",         "caterer < received",  "val(balance)",     "invoicedt = timestamp",
        "picture = picture", "caterer and balance",
    };
    for (const std::string& source : mismatches) {
        SCOPED_TRACE(source);
        EXPECT_THROW(Expression::parse(source).bind(kFields), GeneralFailure);
    }
}

} // namespace
} // namespace zentu::engine
