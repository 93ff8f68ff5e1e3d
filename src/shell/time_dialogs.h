// The time dialogs "Times", as controllers without windows. TimeSet lists "NONE" and the half
// hours from 5AM to 11:30PM; TimeSet2 has an AM list and a PM list covering the whole day.
// Both answer in gvTod: the chosen time as text, or the empty text for "NONE", Esc and the
// title-bar close box, so a caller never puts a stale time into its field. A caller copies a
// non-empty gvTod into its time field.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zentu::shell {

class Globals;

// "NONE", "5AM", "5:30AM", ..., "12PM", ..., "11:30PM" (39 rows).
std::vector<std::string> timeSetRows();
// "NONE", "Midnight", "12:30", "1:00", ..., "11:30" (25 rows).
std::vector<std::string> timeSet2AmRows();
// "Noon", "12:30", "1:00", ..., "11:30" (24 rows).
std::vector<std::string> timeSet2PmRows();

class TimeSet {
public:
    static constexpr const char* kTitle = "Times";

    explicit TimeSet(Globals& globals);

    const std::vector<std::string>& rows() const { return m_rows; }
    // A click on a row, or Enter on the highlighted row. Requires: row < rows().size().
    void choose(std::size_t row);
    void escape();
    void closeBox();

private:
    Globals& m_globals;
    std::vector<std::string> m_rows;
};

class TimeSet2 {
public:
    static constexpr const char* kTitle = "Times";

    explicit TimeSet2(Globals& globals);

    const std::vector<std::string>& amRows() const { return m_am; }
    const std::vector<std::string>& pmRows() const { return m_pm; }
    // Requires: row < the list's size.
    void chooseAm(std::size_t row);
    void choosePm(std::size_t row);
    void escape();
    void closeBox();

private:
    Globals& m_globals;
    std::vector<std::string> m_am;
    std::vector<std::string> m_pm;
};

} // namespace zentu::shell
