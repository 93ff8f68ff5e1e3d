// The time unit dialog NewTmU "New Time Unit  Form": after the order's Billing Time Qty changed,
// the lines that still carry the old quantity with the order's unit take the new quantity and a
// unit that may be new too, or the change of the quantity is abandoned.
//
// A line follows only when its unit is the order's unit at the field's full width, letter case
// kept: a DAY order never changes its DAYS lines. The count the dialog states is made by that
// same test, so "N out of M" is exactly what Apply Change changes.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <string>

namespace zentu::entry {

inline constexpr const char* kNewTmUCaption = "New Time Unit  Form";

// The item lines (a part number) at time quantity `quantity` whose unit is `unit` exactly, as
// stored: the lines Apply Change changes.
int matchingLines(shell::Globals& g, double quantity, const std::string& unit);

class NewTmUController {
public:
    // `lookupTimeUnit` shows the time-unit list (LkupTmU), its answer in gvLkupVal.
    // Requires: tmporder and tmpitems open; OriginalValue holds the old quantity.
    NewTmUController(shell::Globals& g, std::function<void()> lookupTimeUnit);

    // Opening: the counts and the three boxes.
    void opened();
    const std::string& message() const { return m_message; }
    double originalQuantity() const { return m_originalQuantity; }
    const std::string& originalUnit() const { return m_originalUnit; }
    const std::string& newUnit() const { return m_newUnit; }

    // The unit boxes as typed (up to 10 characters, upper case).
    void setOriginalUnit(const std::string& text);
    void setNewUnit(const std::string& text);
    // A key or right click in either unit box: the list; a non-blank choice becomes the new
    // unit.
    void unitList();

    // Apply Change: the matching lines take the new quantity and unit (extensions worked out
    // again), and the order takes the new unit.
    void apply();
    // Abandon Change: the order's quantity goes back to the old one; nothing else changes.
    void abandon();

private:
    std::string fieldWide(const std::string& unit) const;

    shell::Globals& m_g;
    std::function<void()> m_lookupTimeUnit;
    std::string m_message;
    double m_originalQuantity = 0;
    std::string m_originalUnit;
    std::string m_newUnit;
};

} // namespace zentu::entry
