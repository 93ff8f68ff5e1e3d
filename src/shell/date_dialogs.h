// The shared date dialogs, as controllers without windows: GetDates asks a starting and an
// ending date, GetDate one date, Calendar lets the user pick a day of a month. Their windows
// (shell/widgets/date_dialogs_widgets.h) lay out the controls and call these methods.
//
// Answers go where callers read them after the dialog has closed:
// - GetDates edits MiscData.stdt and endt in place; an end before the start means the user
//   cancelled ("Quit" leaves today and yesterday there).
// - GetDate edits MiscData.stdt; gvExitCode is 1 after "Use This Date", else 0; its close
//   box puts back the date it opened with.
// - Calendar answers in caldate, the empty date when the user abandoned; calday, calmonth
//   and calyear keep the month last shown.
// Requires: MiscData open in a work area (start-up holds it open for the whole run); a
// dialog opened without it throws engine::TableMissing.
#pragma once

#include "engine/value.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::shell {

class Globals;

// The spinners beside a date: the up arrow goes earlier, the down arrow later, by a day or by
// a week.
enum class SpinArrow { Up, Down };
enum class SpinUnit { Days = 1, Weeks = 7 };
engine::Date spunDate(engine::Date date, SpinArrow arrow, SpinUnit unit);

// What the window does after a step.
enum class DialogStep {
    Stay,        // stays open, focus where it was
    FocusEnd,    // focus to the ending date
    FocusAccept, // focus to "Use These Dates"
    Close,       // the dialog closes
};

// Runs the Calendar dialog modally; the answer is in caldate when it returns.
using CalendarRunner = std::function<void()>;

class GetDates {
public:
    static constexpr const char* kTitle = "Enter Starting and Ending Dates";

    GetDates(Globals& globals, CalendarRunner calendar);

    engine::Date start() const;
    engine::Date end() const;
    // A typed date (the bound fields write through these).
    void setStart(engine::Date date);
    void setEnd(engine::Date date);
    void spinStart(SpinArrow arrow, SpinUnit unit);
    void spinEnd(SpinArrow arrow, SpinUnit unit);
    // The start field or one of its spinners lost the focus: the end follows a later start.
    void startLeft();

    DialogStep quit();          // today and yesterday: the caller reads a cancel
    DialogStep useTheseDates(); // the fields already hold the dates
    DialogStep startCalendar(); // an abandoned calendar quits
    DialogStep endCalendar();
    // The title-bar close box keeps both dates, as "Use These Dates" does.
    DialogStep closeBox() { return DialogStep::Close; }

private:
    engine::OpenTable& miscData() const;

    Globals& m_globals;
    CalendarRunner m_calendar;
};

class GetDate {
public:
    static constexpr const char* kTitle = "Enter a Date";

    GetDate(Globals& globals, CalendarRunner calendar);

    // On opening: gvExitCode := 0, and the date it opened with is kept for the close box.
    void open();
    engine::Date date() const;
    void setDate(engine::Date date);
    void spin(SpinArrow arrow, SpinUnit unit);

    DialogStep quit();        // back to the workstation date, gvExitCode 0
    DialogStep useThisDate(); // gvExitCode 1
    DialogStep calendar();    // an abandoned calendar quits
    // The close box is a cancel: the date goes back to what it was when the dialog opened,
    // gvExitCode stays 0.
    DialogStep closeBox();

private:
    engine::OpenTable& miscData() const;

    Globals& m_globals;
    CalendarRunner m_calendar;
    engine::Date m_opened;
};

// A calendar cell: week row 0..5 and weekday column 0 (Sunday) .. 6 (Saturday).
struct CalendarCell {
    int row = 0;
    int column = 0;
    bool operator==(const CalendarCell&) const = default;
};

class Calendar {
public:
    static constexpr const char* kTitle = "To select a date, double click on it.";
    using Grid = std::array<std::array<std::string, 7>, 6>;

    explicit Calendar(Globals& globals);

    // On opening: an empty caldate becomes today; the month of caldate is shown with its
    // day focused.
    void open();

    // The six week rows, Sunday first: "1" to "31" for days of the month shown, two blanks
    // for the days around it.
    const Grid& grid() const { return m_grid; }
    // The cell of calday in the month shown; none when that month has no such day.
    std::optional<CalendarCell> focusCell() const { return m_focus; }
    std::string monthLabel() const; // "January"
    std::string yearLabel() const;  // "2027"

    // A cell received the focus: calday := its day, 0 for a blank cell.
    void cellFocused(CalendarCell cell);
    // A click, a double click or Enter on a cell: caldate := that day, empty for a blank
    // cell. The dialog closes.
    DialogStep choose(CalendarCell cell);
    // D and U (and the month spinner): another month, calday kept.
    void monthAhead();
    void monthBack();
    // caldate := calday of the month shown, empty when that month has no such day.
    DialogStep useSelectedDate();
    DialogStep abandon();

private:
    void fill();

    Globals& m_globals;
    Grid m_grid;
    std::optional<CalendarCell> m_focus;
};

// The grid as text, one line per week row, cells separated by "|": "  |  |  | 1| 2| 3| 4".
std::string renderCalendarGrid(const Calendar::Grid& grid);

} // namespace zentu::shell
