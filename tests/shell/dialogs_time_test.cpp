// The time dialogs without windows: their rows and what each choice leaves in gvTod.
#include "dialogs_fixture.h"

#include "shell/time_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentu::shell {
namespace {

using dialogs_fixture::ShellDialogsTest;

// The blank goes in front of a row only once there is text, so the result has no blank at either
// end and a missing, doubled or misplaced row shows in one comparison.
std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += (text.empty() ? "" : " ") + row;
    }
    return text;
}

// Row numbers follow from this order: NONE is row 0, 5AM row 1 and 10AM row 11. A whole hour is
// written without minutes.
TEST(TimeRowsTest, TimeSetListsNoneAndTheHalfHoursFromFiveAmToHalfPastElevenPm) {
    EXPECT_EQ(joined(timeSetRows()),
              "NONE 5AM 5:30AM 6AM 6:30AM 7AM 7:30AM 8AM 8:30AM 9AM 9:30AM 10AM 10:30AM 11AM "
              "11:30AM 12PM 12:30PM 1PM 1:30PM 2PM 2:30PM 3PM 3:30PM 4PM 4:30PM 5PM 5:30PM 6PM "
              "6:30PM 7PM 7:30PM 8PM 8:30PM 9PM 9:30PM 10PM 10:30PM 11PM 11:30PM");
}

// The morning list opens with NONE and the afternoon list does not, so the same clock text has
// different row numbers: 5:00 is row 11 in the morning and row 10 in the afternoon.
TEST(TimeRowsTest, TimeSet2ListsTheWholeDayInTwoHalves) {
    EXPECT_EQ(joined(timeSet2AmRows()),
              "NONE Midnight 12:30 1:00 1:30 2:00 2:30 3:00 3:30 4:00 4:30 5:00 5:30 6:00 6:30 "
              "7:00 7:30 8:00 8:30 9:00 9:30 10:00 10:30 11:00 11:30");
    EXPECT_EQ(joined(timeSet2PmRows()),
              "Noon 12:30 1:00 1:30 2:00 2:30 3:00 3:30 4:00 4:30 5:00 5:30 6:00 6:30 7:00 7:30 "
              "8:00 8:30 9:00 9:30 10:00 10:30 11:00 11:30");
}

class TimeChoiceTest : public ShellDialogsTest {};

TEST_F(TimeChoiceTest, ChoicesLeaveTheTimeTextOrNothing) {
    struct Case {
        const char* name;
        std::function<void(Globals&)> act;
        const char* gvTod;
    };
    auto set = [](const char* text) {
        // The returned callable outlives this call, so it holds the pointer by value; the texts
        // passed in are literals and last as long as the program.
        return [text](Globals& g) {
            TimeSet times(g);
            const auto& rows = times.rows();
            // The row is found by its text. A text missing from the list would give rows.size(),
            // one past the last row.
            times.choose(std::find(rows.begin(), rows.end(), text) - rows.begin());
        };
    };
    auto am = [](std::size_t row) { return [row](Globals& g) { TimeSet2(g).chooseAm(row); }; };
    auto pm = [](std::size_t row) { return [row](Globals& g) { TimeSet2(g).choosePm(row); }; };
    const Case cases[] = {
        {"TimeSetWholeHour", set("10AM"), "10AM"},
        {"TimeSetNoon", set("12PM"), "12PM"},
        {"TimeSetHalfHour", set("5:30AM"), "5:30AM"},
        {"TimeSetNone", set("NONE"), ""},
        {"TimeSetEscape", [](Globals& g) { TimeSet(g).escape(); }, ""},
        {"TimeSetCloseBox", [](Globals& g) { TimeSet(g).closeBox(); }, ""},
        {"TimeSet2None", am(0), ""},
        {"TimeSet2Midnight", am(1), "12:00AM"},
        {"TimeSet2HalfPastMidnight", am(2), "12:30AM"},
        {"TimeSet2LastMorning", am(24), "11:30AM"},
        {"TimeSet2Noon", pm(0), "12:00PM"},
        {"TimeSet2Afternoon", pm(10), "5:00PM"},
        {"TimeSet2LastEvening", pm(23), "11:30PM"},
        {"TimeSet2Escape", [](Globals& g) { TimeSet2(g).escape(); }, ""},
        {"TimeSet2CloseBox", [](Globals& g) { TimeSet2(g).closeBox(); }, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        g->gvTod = "7PM"; // a stale answer of an earlier dialog
        row.act(*g);
        // What is stored can differ from the row's label: Midnight leaves 12:00AM, and afternoon
        // row 10, labelled 5:00, leaves 5:00PM.
        EXPECT_EQ(g->gvTod, row.gvTod);
    }
}

} // namespace
} // namespace zentu::shell
