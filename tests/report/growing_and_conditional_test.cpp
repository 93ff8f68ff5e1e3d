// Texts that grow with what they hold, and elements printed only where their condition holds.
#include "report_fixture.h"

#include "report/layout.h"
#include "report/report_run.h"

#include <gtest/gtest.h>

namespace zentu::report {
namespace {

// Two lines of an order: an item with a long note, a text line without one.
std::vector<std::string> run(const char* layoutText) {
    MemoryRecordSource lines({engine::charField("partnumbr", 8), engine::memoField("note"),
                              engine::numField("qty", 5, 0)});
    lines.append({"TENT    ", "Stake down on the north lawn, keep the exits clear", 2.0});
    lines.append({"X       ", "", 0.0});
    const Layout layout = Layout::parse(layoutText, "lines");
    return testing::pageTexts(runLayout(layout, lines, {}));
}

TEST(GrowingAndConditional, AGrowingTextWrapsAndPushesDownWhatIsBelowIt) {
    const std::vector<std::string> pages = run(R"(page 300 400
margins 0 0 0 0
font "DejaVu Sans Mono" 10
detail 28
  field 0 0 48 14 partnumbr
  field 60 0 120 14 note grow
  text 0 14 48 14 "--"
  field 200 0 40 14 qty picture="999" when=qty>0
)");
    ASSERT_EQ(pages.size(), 1u);
    // 120 points hold 20 characters: the note takes three lines, and the rule that stood under
    // the item moves down by the two lines added. The text line shows no quantity.
    EXPECT_EQ(pages[0], "TENT      Stake down on the            2\n"
                        "          north lawn, keep the\n"
                        "          exits clear\n"
                        "--\n"
                        "X\n"
                        "--\n");
}

TEST(GrowingAndConditional, ABadConditionIsRefusedBeforeAnythingIsLaidOut) {
    EXPECT_THROW(run("detail 14\n  text 0 0 40 14 \"x\" when=colour=1\n"), LayoutInvalid);
    EXPECT_THROW(Layout::parse("detail 14\n  line 0 0 40 0 grow\n", "bad"), LayoutInvalid);
}

} // namespace
} // namespace zentu::report
