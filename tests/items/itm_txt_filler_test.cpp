#include "items/itm_txt_filler.h"

#include "grid_fixture.h"

#include <deque>
#include <vector>

namespace zentu::items::test {
namespace {

// Spells out line breaks, so "a\r\n" becomes "a<CR><LF>" and a mismatch shows which character is
// wrong.
std::string shownBreaks(std::string text) {
    std::string out;
    for (const char c : text)
        out += c == '\r'   ? std::string("<CR>")
               : c == '\n' ? std::string("<LF>")
                           : std::string(1, c);
    return out;
}

struct FillCase {
    const char* name;
    std::string text;
    std::vector<std::string> answers;
    std::string labels; // the labels shown, one "[...]" each
    std::string result;
};

class ItmTxtFillerTest : public GridFixture {};

TEST_F(ItmTxtFillerTest, FillsEachFieldFromItsOwnLabel) {
    const std::string longLine = "Please write the names of both of the guests of honour here: ";
    const FillCase cases[] = {
        {"second line loses label and marker",
         "Name: _?_\r\nDate: _?_",
         {"Ann", ""},
         "[Name: ][Date: ]",
         "Name: Ann<CR>"},
        {"two fields on one line",
         "Size _?_ Color _?_",
         {"L", "Red"},
         "[Size ][ Color ]",
         "Size L Color Red<CR>"},
        {"the blank field's own label goes",
         "Guest: _?_\rGuest: _?_",
         {"Ann", " "},
         "[Guest: ][Guest: ]",
         "Guest: Ann<CR>"},
        {"blank lines dropped",
         "Cake\r\n\r\nFlavor: _?_\n\nEnd",
         {"Lemon"},
         "[Flavor: ]",
         "Cake<CR>Flavor: Lemon<CR>End<CR>"},
        {"no field keeps the text", "Cake\r\n\r\nEnd", {}, "", "Cake<CR><LF><CR><LF>End"},
        {"an answer over lines",
         "Note: _?_",
         {"one\r\ntwo\nthree"},
         "[Note: ]",
         "Note: onetwothree<CR>"},
        {"a label past fifty characters",
         longLine + "_?_",
         {"Ann and Bo"},
         "[" + longLine + "]",
         longLine + "Ann and Bo<CR>"},
        {"an answer holding a marker is not asked again",
         "A _?_ B _?_",
         {"_?_", "x"},
         "[A ][ B ]",
         "A _?_ B x<CR>"},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        setLine(3, {{Line::partnumbr, engine::Value(std::string("X"))},
                    {Line::xitmtxt, engine::Value(c.text)}});
        // Answers are used up in order. A filler that scanned its own output would ask again for
        // the typed "_?_" and upset the labels or run out of answers.
        std::deque<std::string> answers(c.answers.begin(), c.answers.end());
        std::string labels;
        line(3);
        ItmTxtFiller(*g, [&] {
            labels += "[" + g->gvFillLbl + "]";
            // A failed ASSERT leaves just this callback, so front() isn't reached on an empty
            // queue, but the filler carries on.
            ASSERT_FALSE(answers.empty());
            g->gvFillDat = answers.front();
            answers.pop_front();
        });
        EXPECT_EQ(c.labels, labels);
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(c.result, shownBreaks(line(3).text(Line::xitmtxt)));
        EXPECT_EQ("", g->gvFillDat);
    }
}

TEST_F(ItmTxtFillerTest, TxtFillHandsBackWhatWasTypedHoweverItCloses) {
    g->gvFillLbl = "Name: ";
    TxtFill fill(*g);
    EXPECT_EQ("Name: ", fill.label());
    fill.close("Ann");
    EXPECT_TRUE(fill.closed());
    EXPECT_EQ("Ann", g->gvFillDat);
}

} // namespace
} // namespace zentu::items::test
