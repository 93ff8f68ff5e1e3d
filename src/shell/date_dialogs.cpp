/*
 * Runs the date range dialog, the single date dialog and the month calendar they share. GetDates
 * and GetDate write straight to MiscData and both use stdt, so a date set in one is what the other
 * starts from. They run the calendar through m_calendar and read its answer from caldate, where an
 * empty date means abandoned and makes them quit as well. A cancelled range is told by its end
 * lying before its start, a cancelled single date by gvExitCode 0. The calendar keeps its position
 * in calyear, calmonth and calday, and fill() must follow each change of month.
 */
#include "shell/date_dialogs.h"

#include "data/control.h"
#include "engine/errors.h"
#include "engine/open_table.h"
#include "shell/globals.h"

#include <array>

namespace zentu::shell {

namespace {

// The fields are bound to the record: each change is written at once.
void writeDate(engine::OpenTable& table, std::string_view field, engine::Date date) {
    table.replace(field, engine::Value(date));
    if (table.buffering() == engine::Buffering::Row) {
        table.update();
    }
}

} // namespace

engine::Date spunDate(engine::Date date, SpinArrow arrow, SpinUnit unit) {
    // The enumerator's value is its number of days. With a unit of 7, Up turns 12/21 into 12/14
    // and Down turns it into 12/28.
    int days = static_cast<int>(unit);
    return date.addDays(arrow == SpinArrow::Up ? -days : days);
}

// GetDates

GetDates::GetDates(Globals& globals, CalendarRunner calendar)
    : m_globals(globals), m_calendar(std::move(calendar)) {}

engine::OpenTable& GetDates::miscData() const {
    return m_globals.workAreas().required(data::MiscData::kTable, "date dialog");
}

engine::Date GetDates::start() const {
    return miscData().date(data::MiscData::stdt);
}

engine::Date GetDates::end() const {
    return miscData().date(data::MiscData::endt);
}

void GetDates::setStart(engine::Date date) {
    writeDate(miscData(), data::MiscData::stdt, date);
}

void GetDates::setEnd(engine::Date date) {
    writeDate(miscData(), data::MiscData::endt, date);
}

void GetDates::spinStart(SpinArrow arrow, SpinUnit unit) {
    setStart(spunDate(start(), arrow, unit));
}

void GetDates::spinEnd(SpinArrow arrow, SpinUnit unit) {
    setEnd(spunDate(end(), arrow, unit));
}

void GetDates::startLeft() {
    // A start of 12/21 with an end of 12/18 moves the end to 12/21. Left alone, such a range would
    // read as cancelled.
    if (start() > end()) {
        setEnd(start());
    }
}

DialogStep GetDates::quit() {
    // The computer's today, not the workstation date: the range reads as cancelled either way.
    engine::Date today = m_globals.clock().today();
    setStart(today);
    // The end one day before the start is the cancel mark: on 12/21 the range becomes 12/21 to
    // 12/20.
    setEnd(today.addDays(-1));
    return DialogStep::Close;
}

DialogStep GetDates::useTheseDates() {
    // Nothing is left to store, since each edit has already reached the record.
    return DialogStep::Close;
}

DialogStep GetDates::startCalendar() {
    m_calendar();
    if (m_globals.caldate.isEmpty()) {
        // Abandoning the calendar abandons the whole range, not just this field.
        return quit();
    }
    setStart(m_globals.caldate);
    // The date came from the calendar and not from typing, so the rule for leaving the start field
    // is applied here.
    startLeft();
    return DialogStep::FocusEnd;
}

DialogStep GetDates::endCalendar() {
    m_calendar();
    if (m_globals.caldate.isEmpty()) {
        return quit();
    }
    setEnd(m_globals.caldate);
    return DialogStep::FocusAccept;
}

// GetDate

GetDate::GetDate(Globals& globals, CalendarRunner calendar)
    : m_globals(globals), m_calendar(std::move(calendar)) {}

engine::OpenTable& GetDate::miscData() const {
    return m_globals.workAreas().required(data::MiscData::kTable, "date dialog");
}

void GetDate::open() {
    m_globals.gvExitCode = 0;
    // Edits go straight to the record, so the old date must be kept before the first one for
    // closeBox() to restore.
    m_opened = date();
}

engine::Date GetDate::date() const {
    return miscData().date(data::MiscData::stdt);
}

void GetDate::setDate(engine::Date date) {
    writeDate(miscData(), data::MiscData::stdt, date);
}

void GetDate::spin(SpinArrow arrow, SpinUnit unit) {
    setDate(spunDate(date(), arrow, unit));
}

DialogStep GetDate::quit() {
    m_globals.gvExitCode = 0;
    // Unlike closeBox(), which brings back the date found on opening, this leaves the
    // workstation's business date in the record.
    setDate(m_globals.gvWsDate);
    return DialogStep::Close;
}

DialogStep GetDate::useThisDate() {
    m_globals.gvExitCode = 1;
    return DialogStep::Close;
}

DialogStep GetDate::closeBox() {
    m_globals.gvExitCode = 0;
    setDate(m_opened);
    return DialogStep::Close;
}

DialogStep GetDate::calendar() {
    m_calendar();
    if (m_globals.caldate.isEmpty()) {
        return quit();
    }
    setDate(m_globals.caldate);
    return DialogStep::Stay;
}

// Calendar

namespace {

engine::Date dateOf(int year, int month, int day) {
    // Day 0 stands for a blank cell. A day the month lacks, such as 31 in April, also gives the
    // empty date.
    if (day <= 0 || !engine::Date::isValidYmd(year, month, day)) {
        return {};
    }
    return engine::Date::fromYmd(year, month, day);
}

} // namespace

Calendar::Calendar(Globals& globals) : m_globals(globals) {}

void Calendar::open() {
    // A date left in caldate decides the month shown first; only an empty one starts at today.
    if (m_globals.caldate.isEmpty()) {
        m_globals.caldate = m_globals.clock().today();
    }
    m_globals.calmonth = m_globals.caldate.month();
    m_globals.calyear = m_globals.caldate.year();
    m_globals.calday = m_globals.caldate.day();
    fill();
}

void Calendar::fill() {
    engine::Date first = engine::Date::fromYmd(m_globals.calyear, m_globals.calmonth, 1);
    // Steps back to the Sunday on or before the 1st. 12/1/2026 is a Tuesday, day 3, so the grid
    // starts two days earlier, on 11/29.
    engine::Date gridStart = first.addDays(-(first.dayOfWeek() - 1));
    // Stays empty when the month has no day calday, as with 31 in April.
    m_focus.reset();
    // Six rows are needed: a month of 31 days that starts on a Saturday takes 6 + 31 = 37 cells,
    // more than five rows hold.
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            engine::Date day = gridStart.addDays(row * 7 + column);
            if (day.month() == m_globals.calmonth) {
                m_grid[row][column] = std::to_string(day.day());
                if (day.day() == m_globals.calday) {
                    m_focus = CalendarCell{row, column};
                }
            } else {
                // Two blanks mark a cell outside the month. cellFocused() and choose() compare
                // with exactly this text, so the three must change together.
                m_grid[row][column] = "  ";
            }
        }
    }
}

std::string Calendar::monthLabel() const {
    static constexpr std::array<const char*, 12> kMonths = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    int month = m_globals.calmonth;
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

std::string Calendar::yearLabel() const {
    return std::to_string(m_globals.calyear);
}

void Calendar::cellFocused(CalendarCell cell) {
    const std::string& text = m_grid.at(cell.row).at(cell.column);
    // std::stoi throws on blanks, so a blank cell is caught first and recorded as day 0.
    m_globals.calday = text == "  " ? 0 : std::stoi(text);
}

DialogStep Calendar::choose(CalendarCell cell) {
    const std::string& text = m_grid.at(cell.row).at(cell.column);
    // Choosing a blank cell still closes the calendar, with the empty date that callers take as
    // abandoned.
    m_globals.caldate = text == "  "
                            ? engine::Date()
                            : dateOf(m_globals.calyear, m_globals.calmonth, std::stoi(text));
    return DialogStep::Close;
}

void Calendar::monthAhead() {
    // December 2026 goes to January 2027. calday is kept, so the same day number gets the focus
    // again if the new month has it.
    if (++m_globals.calmonth > 12) {
        m_globals.calmonth = 1;
        ++m_globals.calyear;
    }
    fill();
}

void Calendar::monthBack() {
    if (--m_globals.calmonth < 1) {
        m_globals.calmonth = 12;
        --m_globals.calyear;
    }
    fill();
}

DialogStep Calendar::useSelectedDate() {
    // calday may be 0 or a day the shown month lacks; dateOf() then yields the empty date, which
    // counts as abandoned.
    m_globals.caldate = dateOf(m_globals.calyear, m_globals.calmonth, m_globals.calday);
    return DialogStep::Close;
}

DialogStep Calendar::abandon() {
    // This also drops the date the calendar was opened with, so the next open() starts at today if
    // caldate is still empty.
    m_globals.caldate = engine::Date();
    return DialogStep::Close;
}

std::string renderCalendarGrid(const Calendar::Grid& grid) {
    std::string text;
    for (const auto& row : grid) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string& cell = row[column];
            // Cells are right-aligned to two characters with bars between them, so a blank, 1 and
            // 2 give "  | 1| 2". The size test keeps the unsigned subtraction from wrapping on a
            // longer cell.
            text += (column ? "|" : "") + std::string(cell.size() < 2 ? 2 - cell.size() : 0, ' ') +
                    cell;
        }
        text += '\n';
    }
    return text;
}

} // namespace zentu::shell
