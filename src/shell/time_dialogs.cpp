/*
 * Builds the row texts that the time dialogs list and turns a picked row into the text left in
 * gvTod. The rows are made once, at construction, and a choice arrives as an index into them, so
 * the index must come from the same list the dialog showed. Each way out writes gvTod, whether by
 * a choice, Esc or the close box.
 */
#include "shell/time_dialogs.h"

#include "shell/globals.h"

#include <cassert>

namespace zentu::shell {

std::vector<std::string> timeSetRows() {
    std::vector<std::string> rows = {"NONE"};
    for (int hour = 5; hour <= 23; ++hour) {
        // Noon stays 12 and counts as PM, because only hours below 12 are AM: 12 gives "12PM" and
        // "12:30PM", 13 gives "1PM".
        int shown = hour > 12 ? hour - 12 : hour;
        std::string half = hour < 12 ? "AM" : "PM";
        rows.push_back(std::to_string(shown) + half);
        rows.push_back(std::to_string(shown) + ":30" + half);
    }
    return rows;
}

namespace {

// "12:30", then "1:00" to "11:30" by half hours.
void addHalfHours(std::vector<std::string>& rows) {
    rows.push_back("12:30");
    for (int hour = 1; hour <= 11; ++hour) {
        rows.push_back(std::to_string(hour) + ":00");
        rows.push_back(std::to_string(hour) + ":30");
    }
}

} // namespace

std::vector<std::string> timeSet2AmRows() {
    std::vector<std::string> rows = {"NONE", "Midnight"};
    addHalfHours(rows);
    return rows;
}

std::vector<std::string> timeSet2PmRows() {
    std::vector<std::string> rows = {"Noon"};
    addHalfHours(rows);
    return rows;
}

TimeSet::TimeSet(Globals& globals) : m_globals(globals), m_rows(timeSetRows()) {}

void TimeSet::choose(std::size_t row) {
    // In a build without assertions a bad row still stops at the at() below, which throws
    // std::out_of_range.
    assert(row < m_rows.size());
    const std::string& text = m_rows.at(row);
    m_globals.gvTod = text == "NONE" ? std::string() : text;
}

void TimeSet::escape() {
    m_globals.gvTod.clear();
}

void TimeSet::closeBox() {
    m_globals.gvTod.clear();
}

TimeSet2::TimeSet2(Globals& globals)
    : m_globals(globals), m_am(timeSet2AmRows()), m_pm(timeSet2PmRows()) {}

void TimeSet2::chooseAm(std::size_t row) {
    assert(row < m_am.size());
    const std::string& text = m_am.at(row);
    if (text == "NONE") {
        m_globals.gvTod.clear();
    } else if (text == "Midnight") {
        // The word has no digits to put a suffix on, so it is spelled out. Other rows take "AM" as
        // they are: "12:30" becomes "12:30AM", half past midnight.
        m_globals.gvTod = "12:00AM";
    } else {
        m_globals.gvTod = text + "AM";
    }
}

void TimeSet2::choosePm(std::size_t row) {
    assert(row < m_pm.size());
    const std::string& text = m_pm.at(row);
    m_globals.gvTod = text == "Noon" ? std::string("12:00PM") : text + "PM";
}

void TimeSet2::escape() {
    m_globals.gvTod.clear();
}

void TimeSet2::closeBox() {
    m_globals.gvTod.clear();
}

} // namespace zentu::shell
