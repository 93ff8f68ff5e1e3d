// The date dialogs without windows: GetDates, GetDate and the calendar's month fill.
#include "dialogs_fixture.h"

#include "platform/dates.h"
#include "shell/date_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentu::shell {
namespace {

using dialogs_fixture::ShellDialogsTest;

// The range being edited lives in the misc record, not in the dialog, so these tests prepare it
// there and read the outcome back from there. Calendars are replaced by functions that only set
// the shared date.
class DateDialogsTest : public ShellDialogsTest {
protected:
    // Writes both dates straight to the record, so none of the dialog's own handling, such as
    // moving the end after the start, takes place.
    void setRange(engine::Date start, engine::Date end) {
        misc->replace({{data::MiscData::stdt, engine::Value(start)},
                       {data::MiscData::endt, engine::Value(end)}});
    }
    std::string range() const {
        return platform::formatDate(misc->date(data::MiscData::stdt)) + " - " +
               platform::formatDate(misc->date(data::MiscData::endt));
    }
    // A calendar that answers `answer` when run, as if the user had picked it (or abandoned).
    CalendarRunner calendarAnswering(engine::Date answer) {
        // The picked day is handed back through g->caldate, the same field the real calendar uses,
        // and an empty date stands for an abandoned calendar. The function captures the fixture,
        // so it must not outlive the test.
        return [this, answer] {
            ++calendarRuns;
            g->caldate = answer;
        };
    }
    // Lets a test check that a button ran the calendar exactly once.
    int calendarRuns = 0;
};

// Calendar

struct MonthCase {
    const char* name;
    int year;
    int month;
    // Six lines of seven cells, Sunday first. Each cell is two characters wide with the day
    // right-aligned, and is blank where the month has no day.
    const char* grid;
};

// GoogleTest finds this overload through the namespace of MonthCase, so the two must stay
// together. Without it a failing case would be printed as raw bytes.
void PrintTo(const MonthCase& row, std::ostream* out) {
    *out << row.name;
}

class CalendarMonthTest : public ShellDialogsTest,
                          public ::testing::WithParamInterface<MonthCase> {};

TEST_P(CalendarMonthTest, FillsSixWeekRowsFromTheSundayOnOrBeforeTheFirst) {
    const MonthCase& row = GetParam();
    // The month has to be set before open(), which takes the month to show from g->caldate.
    g->caldate = date(row.year, row.month, 1);
    Calendar calendar(*g);
    calendar.open();
    EXPECT_EQ(renderCalendarGrid(calendar.grid()), row.grid);
}

// The number of rows used follows from the blanks before the first plus the length of the month.
// January 2027 starts on a Friday, so 5 blanks and 31 days make 36 cells, one more than five rows
// hold. February 2100 has 28 days because a century year not divisible by 400 is no leap year.
INSTANTIATE_TEST_SUITE_P(Months, CalendarMonthTest,
                         ::testing::Values(
                             // 31 days from a Friday: all six rows.
                             MonthCase{"ThirtyOneDaysFromFriday", 2027, 1,
                                       "  |  |  |  |  | 1| 2\n"
                                       " 3| 4| 5| 6| 7| 8| 9\n"
                                       "10|11|12|13|14|15|16\n"
                                       "17|18|19|20|21|22|23\n"
                                       "24|25|26|27|28|29|30\n"
                                       "31|  |  |  |  |  |  \n"},
                             MonthCase{"ThirtyOneDaysFromSaturday", 2027, 5,
                                       "  |  |  |  |  |  | 1\n"
                                       " 2| 3| 4| 5| 6| 7| 8\n"
                                       " 9|10|11|12|13|14|15\n"
                                       "16|17|18|19|20|21|22\n"
                                       "23|24|25|26|27|28|29\n"
                                       "30|31|  |  |  |  |  \n"},
                             // 30 days from a Saturday: all six rows.
                             MonthCase{"ThirtyDaysFromSaturday", 2024, 6,
                                       "  |  |  |  |  |  | 1\n"
                                       " 2| 3| 4| 5| 6| 7| 8\n"
                                       " 9|10|11|12|13|14|15\n"
                                       "16|17|18|19|20|21|22\n"
                                       "23|24|25|26|27|28|29\n"
                                       "30|  |  |  |  |  |  \n"},
                             // February of a common year from a Sunday: four rows, two blank.
                             MonthCase{"CommonFebruaryFromSunday", 2026, 2,
                                       " 1| 2| 3| 4| 5| 6| 7\n"
                                       " 8| 9|10|11|12|13|14\n"
                                       "15|16|17|18|19|20|21\n"
                                       "22|23|24|25|26|27|28\n"
                                       "  |  |  |  |  |  |  \n"
                                       "  |  |  |  |  |  |  \n"},
                             MonthCase{"LeapFebruary", 2028, 2,
                                       "  |  | 1| 2| 3| 4| 5\n"
                                       " 6| 7| 8| 9|10|11|12\n"
                                       "13|14|15|16|17|18|19\n"
                                       "20|21|22|23|24|25|26\n"
                                       "27|28|29|  |  |  |  \n"
                                       "  |  |  |  |  |  |  \n"},
                             MonthCase{"CenturyNotLeap", 2100, 2,
                                       "  | 1| 2| 3| 4| 5| 6\n"
                                       " 7| 8| 9|10|11|12|13\n"
                                       "14|15|16|17|18|19|20\n"
                                       "21|22|23|24|25|26|27\n"
                                       "28|  |  |  |  |  |  \n"
                                       "  |  |  |  |  |  |  \n"}),
                         [](const ::testing::TestParamInfo<MonthCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // may hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST_F(DateDialogsTest, CalendarOpensOnTodayWhenCaldateIsEmpty) {
    Calendar calendar(*g);
    calendar.open();
    // Opening writes today's date, 9 March 2027 in the fixture, into the shared field before
    // anything is picked.
    EXPECT_EQ(platform::formatDate(g->caldate), "03/09/2027");
    EXPECT_EQ(calendar.monthLabel() + " " + calendar.yearLabel(), "March 2027");
    // A stop is needed here rather than a plain check, because the next line dereferences the
    // cell.
    ASSERT_TRUE(calendar.focusCell().has_value());
    EXPECT_EQ(calendar.grid()[calendar.focusCell()->row][calendar.focusCell()->column], "9");
}

TEST_F(DateDialogsTest, CalendarOpensOnTheDayPickedLastAndOnTodayAfterAnAbandon) {
    {
        Calendar calendar(*g);
        calendar.open();
        calendar.monthAhead();
        // Rows and columns count from zero. April 2027 starts on a Thursday, so row 2 begins with
        // Sunday the 11th and column 3 is the 14th.
        ASSERT_EQ(calendar.choose({2, 3}), DialogStep::Close); // Wednesday of week 3
    }
    EXPECT_EQ(platform::formatDate(g->caldate), "04/14/2027");
    {
        // This is a new object, so the April day can only have come through g->caldate. Abandoning
        // empties that field, which is why the third calendar opens on today's month again.
        Calendar calendar(*g);
        calendar.open();
        EXPECT_EQ(calendar.monthLabel(), "April");
        EXPECT_EQ(calendar.focusCell(), (CalendarCell{2, 3}));
        calendar.abandon();
    }
    EXPECT_TRUE(g->caldate.isEmpty());
    Calendar calendar(*g);
    calendar.open();
    EXPECT_EQ(calendar.monthLabel(), "March");
}

TEST_F(DateDialogsTest, MonthsWrapAtTheYearAndKeepTheDay) {
    g->caldate = date(2027, 1, 15);
    Calendar calendar(*g);
    calendar.open();
    // Going back from January also changes the year. The two steps ahead cross the same boundary
    // the other way, and the day stays 15 throughout.
    calendar.monthBack();
    EXPECT_EQ(calendar.monthLabel() + " " + calendar.yearLabel(), "December 2026");
    calendar.monthAhead();
    calendar.monthAhead();
    EXPECT_EQ(calendar.monthLabel() + " " + calendar.yearLabel(), "February 2027");
    // Joins the kept day with the month now shown and stores the result in g->caldate.
    calendar.useSelectedDate();
    EXPECT_EQ(platform::formatDate(g->caldate), "02/15/2027");
}

TEST_F(DateDialogsTest, DayThirtyOneMovedIntoFebruaryHasNoCellAndUsesTheEmptyDate) {
    g->caldate = date(2027, 1, 31);
    Calendar calendar(*g);
    calendar.open();
    // The day is not cut back to the 28th. It stays 31, which has no cell in February, and using
    // it gives the empty date instead of a day in March.
    calendar.monthAhead();
    EXPECT_FALSE(calendar.focusCell().has_value());
    EXPECT_EQ(g->calday, 31);
    calendar.useSelectedDate();
    EXPECT_TRUE(g->caldate.isEmpty());
}

TEST_F(DateDialogsTest, FocusedCellSetsTheDayAndABlankCellChoosesNoDate) {
    g->caldate = date(2027, 1, 20);
    Calendar calendar(*g);
    calendar.open();
    calendar.cellFocused({0, 0}); // blank: before January 1st
    // A blank cell sets the day to 0, and no date can be made from that, so using it empties
    // g->caldate.
    EXPECT_EQ(g->calday, 0);
    calendar.useSelectedDate();
    EXPECT_TRUE(g->caldate.isEmpty());

    // The calendar still shows January after the empty result. Its second row begins with Sunday
    // the 3rd, so column 2 is the 5th.
    calendar.cellFocused({1, 2});
    EXPECT_EQ(g->calday, 5);
    calendar.choose({5, 1}); // blank: after January 31st
    EXPECT_TRUE(g->caldate.isEmpty());
}

// GetDates

TEST_F(DateDialogsTest, EndFollowsAStartMovedPastItWhenTheStartIsLeft) {
    setRange(date(2027, 3, 1), date(2027, 3, 5));
    GetDates dates(*g, calendarAnswering({}));
    // Changing the start leaves the end alone, so the range may be reversed while the field is
    // being edited. Only leaving the field pulls the end up to the start.
    dates.setStart(date(2027, 3, 10));
    EXPECT_EQ(range(), "03/10/2027 - 03/05/2027");
    dates.startLeft();
    EXPECT_EQ(range(), "03/10/2027 - 03/10/2027");
}

TEST_F(DateDialogsTest, AnEndBeforeTheStartIsReturnedAsItStands) {
    setRange(date(2027, 3, 10), date(2027, 3, 12));
    GetDates dates(*g, calendarAnswering({}));
    // One week up from 12 March is 5 March, which lies before the start on the 10th. Accepting
    // closes the dialog without correcting it, so code that reads the range must be ready for an
    // end before the start.
    dates.spinEnd(SpinArrow::Up, SpinUnit::Weeks);
    EXPECT_EQ(dates.useTheseDates(), DialogStep::Close);
    EXPECT_EQ(range(), "03/10/2027 - 03/05/2027");
}

TEST_F(DateDialogsTest, SpinnerUpArrowGoesEarlierAndDownArrowLater) {
    setRange(date(2027, 3, 10), date(2027, 4, 30));
    GetDates dates(*g, calendarAnswering({}));
    dates.spinStart(SpinArrow::Up, SpinUnit::Days);
    // Seven days after 30 April is 7 May, so the step also covers the change of month.
    dates.spinEnd(SpinArrow::Down, SpinUnit::Weeks);
    EXPECT_EQ(range(), "03/09/2027 - 05/07/2027");
}

TEST_F(DateDialogsTest, QuitLeavesTodayAndYesterdayOfTheComputerCalendar) {
    setRange(date(2027, 5, 1), date(2027, 5, 31));
    GetDates dates(*g, calendarAnswering({}));
    // Quitting does not bring back the earlier range. It stores today as the start and yesterday
    // as the end, which leaves the range reversed.
    EXPECT_EQ(dates.quit(), DialogStep::Close);
    EXPECT_EQ(range(), "03/09/2027 - 03/08/2027");
}

TEST_F(DateDialogsTest, StartCalendarSetsTheStartAndTheEndFollows) {
    setRange(date(2027, 3, 1), date(2027, 3, 5));
    GetDates dates(*g, calendarAnswering(date(2027, 3, 20)));
    // A start picked from the calendar moves the end at once, without startLeft(): the 20th lies
    // past the old end on the 5th. Focus then goes to the end field.
    EXPECT_EQ(dates.startCalendar(), DialogStep::FocusEnd);
    EXPECT_EQ(range(), "03/20/2027 - 03/20/2027");
}

TEST_F(DateDialogsTest, AnAbandonedCalendarQuitsTheRange) {
    setRange(date(2027, 5, 1), date(2027, 5, 31));
    GetDates dates(*g, calendarAnswering({}));
    // An empty date from the calendar is treated like the quit button, so both dates are replaced
    // even though only the end was being picked.
    EXPECT_EQ(dates.endCalendar(), DialogStep::Close);
    EXPECT_EQ(range(), "03/09/2027 - 03/08/2027");
    EXPECT_EQ(calendarRuns, 1);
}

TEST_F(DateDialogsTest, EndCalendarSetsOnlyTheEnd) {
    setRange(date(2027, 3, 10), date(2027, 3, 12));
    GetDates dates(*g, calendarAnswering(date(2027, 3, 2)));
    // Unlike a picked start, a picked end changes nothing else. The 2nd is stored although the
    // range starts on the 10th.
    EXPECT_EQ(dates.endCalendar(), DialogStep::FocusAccept);
    EXPECT_EQ(range(), "03/10/2027 - 03/02/2027");
}

TEST_F(DateDialogsTest, DialogWithoutMiscDataIsAnEngineFailure) {
    // The dialog is built after the table is closed and outside the throw check, so construction
    // has to succeed. The missing table shows up only when quit() needs the record.
    g->workAreas().close(data::MiscData::kTable);
    GetDates dates(*g, calendarAnswering({}));
    EXPECT_THROW(dates.quit(), engine::TableMissing);
}

// GetDate

TEST_F(DateDialogsTest, GetDateExitCodeByButton) {
    // Holding the button as a function lets the three ways out share one sequence of steps and
    // checks.
    struct Case {
        const char* name;
        std::function<DialogStep(GetDate&)> press;
        int exitCode;
        const char* date;
    };
    const Case cases[] = {
        {"UseThisDate", [](GetDate& d) { return d.useThisDate(); }, 1, "03/20/2027"},
        {"QuitGoesBackToTheWorkstationDate", [](GetDate& d) { return d.quit(); }, 0, "03/01/2027"},
        {"CloseBoxPutsBackTheOpeningDate", [](GetDate& d) { return d.closeBox(); }, 0,
         "02/02/2027"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The value 7 is neither of the expected exit codes, so a button that fails to set one is
        // noticed.
        g->gvExitCode = 7;
        // The dialog takes its opening date from this record, so it is set before open(), and
        // again for each row because an earlier row may have changed it.
        misc->replace(data::MiscData::stdt, engine::Value(date(2027, 2, 2)));
        GetDate dialog(*g, calendarAnswering({}));
        dialog.open();
        // The entered date differs from both the opening date and the workstation date, 1 March.
        // The final date therefore tells whether the button kept the entry, went back to the
        // workstation date or restored the opening one.
        dialog.setDate(date(2027, 3, 20));
        EXPECT_EQ(row.press(dialog), DialogStep::Close);
        EXPECT_EQ(g->gvExitCode, row.exitCode);
        EXPECT_EQ(platform::formatDate(dialog.date()), row.date);
    }
}

TEST_F(DateDialogsTest, GetDateCalendarTakesTheDayOrQuits) {
    GetDate picked(*g, calendarAnswering(date(2027, 6, 2)));
    picked.open();
    // A picked day changes the date but leaves the dialog open, so the user still has to accept
    // it.
    EXPECT_EQ(picked.calendar(), DialogStep::Stay);
    EXPECT_EQ(platform::formatDate(picked.date()), "06/02/2027");

    GetDate abandoned(*g, calendarAnswering({}));
    abandoned.open();
    // An abandoned calendar ends this dialog as quit() does, with the workstation date and exit
    // code 0.
    EXPECT_EQ(abandoned.calendar(), DialogStep::Close);
    EXPECT_EQ(platform::formatDate(abandoned.date()), "03/01/2027");
    EXPECT_EQ(g->gvExitCode, 0);
}

} // namespace
} // namespace zentu::shell
