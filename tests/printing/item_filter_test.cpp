/*
 * Checks how a written filter picks records: which order lines a parsed condition lets through,
 * and with which message an unreadable condition is refused. Both tests draw on one in-memory
 * table of four order lines. The first parses a filter against the fields of that table and then
 * walks its records, while the second needs nothing but the fields. Expected items are listed in
 * the order the records are appended, so adding, moving or changing a record means going through
 * the expectations again.
 */
#include "printing/item_filter.h"

#include "engine/text.h"
#include "report/record_source.h"

#include <gtest/gtest.h>

namespace zentu::printing {
namespace {

using engine::Value;

// Four order lines: item, quantity, out date, kit.
report::MemoryRecordSource lines() {
    report::MemoryRecordSource source(
        {engine::charField("partnumbr", 15), engine::numField("orderqnty", 9, 2),
         engine::dateField("outdt"), engine::logicalField("kit"), engine::memoField("xitmtxt")});
    const auto date = [](int day) { return Value(engine::Date::fromYmd(2026, 6, day)); };
    source.append({Value("TENT20X40      "), Value(1.0), date(10), Value(true), Value("stakes")});
    source.append({Value("CHAIR          "), Value(120.0), date(10), Value(false), Value("")});
    source.append({Value("TABLE60        "), Value(12.0), date(12), Value(false), Value("linen")});
    // A quantity of 12.5 beside the 12.0 above tells = 12 from >= 12 and gives > 12.25 a near
    // miss.
    source.append({Value("LINEN          "), Value(12.5), date(14), Value(false), Value("")});
    return source;
}

// The items of the lines that pass.
std::string passing(std::string_view text) {
    report::MemoryRecordSource source = lines();
    // The fields go into the parse because a field's type decides which constants may follow it.
    const RecordFilter filter = RecordFilter::parse(text, source.fields());
    std::string out;
    for (source.first(); !source.atEnd(); source.next()) {
        if (filter.passes(source)) {
            // The value comes back padded to the field's 15 characters, hence the trim. A blank
            // follows the last item too, so the expected strings end in one.
            out += std::string(engine::trimRight(source.value("partnumbr").text())) + " ";
        }
    }
    return out;
}

TEST(RecordFilter, ComparesFieldsWithConstants) {
    struct Case {
        const char* name;
        const char* filter;
        const char* passing;
    };
    // With "or" and "and" mixed, kit = true passes the tent alone and 12 on 06/12 passes the
    // table. Once the parentheses group the "or", the tent drops out because its date is 06/10.
    // MemoContains finds "linen" in the memo of TABLE60; the item LINEN itself has an empty memo.
    const Case cases[] = {
        {"Blank", "  ", "TENT20X40 CHAIR TABLE60 LINEN "},
        {"TextEqualIsAPrefixTest", "partnumbr = \"TENT\"", "TENT20X40 "},
        {"TextNotEqual", "PARTNUMBR <> 'TENT'", "CHAIR TABLE60 LINEN "},
        {"TextLessComparesThePrefix", "partnumbr < \"L\"", "CHAIR "},
        {"Contains", "partnumbr contains \"20X\"", "TENT20X40 "},
        {"MemoContains", "xitmtxt CONTAINS 'lin'", "TABLE60 "},
        {"NumberEqual", "orderqnty = 12", "TABLE60 "},
        {"NumberGreaterOrEqual", "orderqnty >= 12", "CHAIR TABLE60 LINEN "},
        {"NumberWithDecimals", "orderqnty > 12.25", "CHAIR LINEN "},
        {"DateAsMonthDayYear", "outdt = \"06/10/2026\"", "TENT20X40 CHAIR "},
        {"DateAfter", "outdt > '06/11/2026'", "TABLE60 LINEN "},
        {"Logical", "kit = true", "TENT20X40 "},
        {"AndBeforeOr", "kit = true or orderqnty = 12 and outdt = \"06/12/2026\"",
         "TENT20X40 TABLE60 "},
        {"Parentheses", "(kit = true or orderqnty = 12) and outdt = \"06/12/2026\"", "TABLE60 "},
        {"Not", "not (partnumbr = \"T\")", "CHAIR LINEN "},
        {"NotNot", "not not kit = false", "CHAIR TABLE60 LINEN "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(passing(c.filter), c.passing);
    }
}

TEST(RecordFilter, RefusesWhatItCannotReadWithTheReason) {
    struct Case {
        const char* name;
        const char* filter;
        const char* reason;
    };
    // Positions count from 1: partnumbr takes 1 to 9 and a blank 10, so the quote stands at 11. A
    // filter that stops too early is reported one past its end, as "kit = true and" has 14
    // characters and gives 15.
    const Case cases[] = {
        {"UnknownField", "colour = \"RED\"", "unknown field colour"},
        {"NoComparison", "partnumbr \"TENT\"",
         "a comparison (=, <>, <, <=, >, >=, contains) was expected at position 11"},
        {"TextNeedsQuotes", "partnumbr = TENT",
         "the field partnumbr needs quoted text at position 13"},
        {"NumberNeedsANumber", "orderqnty = \"12\"",
         "the field orderqnty needs a number at position 13"},
        {"NotADate", "outdt = \"13/45/2026\"",
         "the field outdt needs a date written \"MM/DD/YYYY\" at position 9"},
        {"LogicalOnlyEqual", "kit > true",
         "the field kit needs = or <> with true or false at position 7"},
        {"UnclosedQuote", "partnumbr = \"TENT",
         "the text starting at position 13 has no closing quote"},
        {"UnclosedParenthesis", "(kit = true", "the parenthesis at position 1 is not closed"},
        {"StrayParenthesis", "kit = true)",
         "a closing parenthesis at position 11 has no opening one"},
        {"MissingJoin", "kit = true kit = false", "and, or or the end was expected at position 12"},
        {"DanglingAnd", "kit = true and", "a field name was expected at position 15"},
        {"Semicolon", "kit = true; delete", "the character ; at position 11 is not understood"},
    };
    const auto fields = lines().fields();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            RecordFilter::parse(c.filter, fields);
            // Reached when the parse throws nothing, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const FilterUnreadable& unreadable) {
            EXPECT_EQ(std::string(unreadable.what()), c.reason);
        }
    }
}

} // namespace
} // namespace zentu::printing
