// The read-only windows of one line of an order being viewed: the item detail view ItmDtlVu
// "Item Detail (Esc to close form)" and the X item view XItmVu "X Item View Form". Each is one
// class given its line table: over vuitems they are ItmDtlVu and XItmVu, over the availability
// view's vuitemsp they are ItmDtlPV and XItmVuP. The line shown is the line table's current
// record; neither window writes anything or moves the pointer.
#pragma once

#include "shell/globals.h"

#include <string>
#include <string_view>

namespace zentu::engine {
class OpenTable;
class WorkAreas;
} // namespace zentu::engine

namespace zentu::views {

class ItmDtlVuController {
public:
    static constexpr std::string_view kTitle = "Item Detail (Esc to close form)";

    // `noUpdate`: opened with the argument "NOUPDATE" (from the item-number cell).
    ItmDtlVuController(shell::Globals& g, std::string_view lineTable, bool noUpdate);
    // Over the line table of other work areas (the availability view's own).
    ItmDtlVuController(shell::Globals& g, engine::WorkAreas& areas, std::string_view lineTable,
                       bool noUpdate);

    engine::OpenTable& line() const { return m_line; }
    // The client edition hides the pick list memo when the view was opened with the argument.
    bool showsPickListMemo() const { return !(m_noUpdate && m_g.gvNaltoAcct); }
    // The overbooking employee belongs to multi-site operation only.
    bool showsOverbookingEmployee() const { return m_g.gvMultiSite; }
    // "Line #:" with a thousands separator.
    std::string lineNumberText() const;

    // A click on "Sub Count:" tells when the sub count exceeds the ship quantity.
    void subCountClicked() const;
    // A click on "No Deplete" says where the setting comes from; the box keeps its value.
    void noDepleteClicked() const;

private:
    shell::Globals& m_g;
    engine::OpenTable& m_line;
    bool m_noUpdate;
};

class XItmVuController {
public:
    static constexpr std::string_view kTitle = "X Item View Form";

    XItmVuController(shell::Globals& g, std::string_view lineTable);
    // Over the line table of other work areas; the company option is still the program's.
    XItmVuController(shell::Globals& g, engine::WorkAreas& areas, std::string_view lineTable);

    engine::OpenTable& line() const { return m_line; }
    // "Source ": SUBRENTED for a line without text while the company marks X items subrented,
    // else the stored source.
    std::string source() const;
    // Enter closes the window from every box but the text memo.
    static bool enterCloses(std::string_view field);

private:
    shell::Globals& m_g;
    engine::OpenTable& m_line;
};

} // namespace zentu::views
