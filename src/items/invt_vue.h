// InvtVue, "INVENTORY, VIEW ONLY": one item of Invt, every box read-only. The view reads the
// record once, when it opens, and keeps what it read: line entry moves invt on while the view
// stays open beside the items window, and the view must go on showing the item it was opened
// for, never some fields of one item and some of another. Plain C++: the Qt window
// (items/widgets/invt_vue_window.h) shows what this holds.
#pragma once

#include "shell/globals.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zentu::items {

inline constexpr const char* kInvtVue = "InvtVue";

class InvtVue {
public:
    static constexpr const char* kCaption = "INVENTORY, VIEW ONLY";

    struct Box {
        std::string label; // as the window shows it; the message box has none
        std::string field; // the field of Invt shown
        std::string text;  // the value as shown
    };

    // Reads the current invt record. Requires: invt open on the item.
    explicit InvtVue(shell::Globals& g);

    std::int64_t recno() const { return m_recno; }
    // The boxes of the window, in its order: item, abbrcat, description, size, the stock row,
    // the price row, the reorder row, taxable, unit, sales category, ledger code, message.
    const std::vector<Box>& boxes() const { return m_boxes; }
    // The text of the box showing `field` (desc or desc27_1 for the description); empty when
    // no box shows it.
    std::string text(const std::string& field) const;

    static const std::array<const char*, 12>& monthHeadings();
    // The twelve months and their total, shown as 9,999,999.
    const std::array<std::string, 13>& lastYear() const { return m_lastYear; }
    const std::array<std::string, 13>& currentYear() const { return m_currentYear; }

private:
    std::int64_t m_recno = 0;
    std::vector<Box> m_boxes;
    std::array<std::string, 13> m_lastYear;
    std::array<std::string, 13> m_currentYear;
};

} // namespace zentu::items
