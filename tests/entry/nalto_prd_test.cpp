// The production printing choices: what the two globals hold once each button closes the
// dialog, at a first run and at runs after earlier answers.
#include "entry_fixture.h"

#include "entry/nalto_prd.h"

namespace zentu::entry::test {
namespace {

using NaltoPrdTest = EntryFixture;

TEST_F(NaltoPrdTest, EachButtonLeavesItsNumbersForTheProductionRun) {
    enum class Press { Start, Abandon, Summary, TitleBar };
    const struct Case {
        const char* name;
        int copiesBefore;      // what the run before left
        int copiesOpenedOn;    // the copies button shown on opening
        int copies;            // the copies button chosen, 0: none
        int format;            // the format button chosen, 0: none
        Press press;
        int ivcCopies;
        const char* ivcFormat;
    } cases[] = {
        {"first run, Start at once", 1, 1, 0, 0, Press::Start, 1, "1"},
        {"2 times", 1, 1, 2, 0, Press::Start, 2, "1"},
        {"after 2 times, Start at once", 2, 2, 0, 0, Press::Start, 2, "1"},
        {"0 times gives 3", 1, 1, 3, 0, Press::Start, 3, "1"},
        {"full page", 1, 1, 1, 2, Press::Start, 1, "2"},
        {"Abandon", 2, 2, 2, 2, Press::Abandon, 0, "0"},
        {"summary only", 1, 1, 0, 0, Press::Summary, 9, "9"},
        {"after an abandon", 0, 1, 0, 0, Press::Start, 1, "1"},
        {"after a summary", 9, 1, 0, 0, Press::Start, 1, "1"},
        {"the title bar", 1, 1, 2, 0, Press::TitleBar, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::Globals& g = *this->g;
        g.IvcCopies = c.copiesBefore;
        g.NaltoIvcFormat = "2"; // the last run's format never carries over
        NaltoPrdController dialog(g);
        EXPECT_EQ(dialog.copiesChosen(), c.copiesOpenedOn);
        EXPECT_EQ(dialog.formatChosen(), 1);
        if (c.copies) {
            dialog.chooseCopies(c.copies);
        }
        if (c.format) {
            dialog.chooseFormat(c.format);
        }
        switch (c.press) {
        case Press::Start:
            dialog.startPrinting();
            break;
        case Press::Summary:
            dialog.summaryOnly();
            break;
        case Press::Abandon:
        case Press::TitleBar:
            dialog.abandon();
            break;
        }
        EXPECT_EQ(std::to_string(g.IvcCopies) + " " + g.NaltoIvcFormat,
                  std::to_string(c.ivcCopies) + " " + c.ivcFormat);
    }
}

} // namespace
} // namespace zentu::entry::test
