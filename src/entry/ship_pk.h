// Finding a saved delivery location: the search dialog ShipPk and its result list ShipPkLs,
// both "Locate A Ship To Record", as controllers; their windows are in entry/widgets/.
//
// The search follows the delivery window's venue mode (gvCommonVenue, read only): the
// customer's listed locations, the listed common venues, or every record of shipto, removed
// ones included. THE RECORD POINTER IS THE LIST: the list is shipto in the tag the search set,
// and the row in focus is shipto's current record. The answer is the chosen record's number in
// selectedrn, 0 for none; the tag last set stays in force after the dialogs close.
#pragma once

#include "entry/ship_frm.h"
#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::entry {

inline constexpr std::string_view kShipPk = "ShipPk";
inline constexpr std::string_view kShipPkLs = "ShipPkLs";
inline constexpr std::string_view kShipPkCaption = "Locate A Ship To Record";
inline constexpr int kShipSearchWidth = 14;

// The options of "Select What to Search for", in their order on the dialog.
enum class ShipOption { LocationNumber, Company, LastName, Zip, Phone, Addr1 };
std::string_view shipOptionCaption(ShipOption option);
// The shipto tag of an option in a venue mode; none for "Location Number" in All Venues.
std::optional<std::string_view> shipOptionTag(ShipOption option, VenueMode mode);

// How a search ended.
enum class ShipSearchEnd {
    Stay,     // the dialog stays open
    Answered, // a location number hit: selectedrn holds it
    List,     // shipto positioned (or at eof): the list opens
    Quit,     // no choice
};

// The search dialog ShipPk.
class ShipPkController {
public:
    // Opening: selectedrn 0, the search text one blank, "Location Number" shown.
    // Requires: shipto and acctinfo open.
    explicit ShipPkController(shell::Globals& g);

    ShipOption option() const { return m_option; }
    const std::string& searchText() const { return m_searchText; }
    // The search box: cut to 14 characters, kept in MiscData.searchval.
    void setSearchText(std::string_view text);
    // An option click: its tag becomes shipto's; "Location Number" in All Venues is refused
    // with a message and changes nothing.
    void chooseOption(ShipOption option);
    // Search, or Enter in the search box.
    ShipSearchEnd search();
    // Quit, Esc and the close box.
    ShipSearchEnd quit();
    // How the dialog closed: Quit until a search ends otherwise.
    ShipSearchEnd ended() const { return m_end; }

private:
    shell::Globals& m_g;
    engine::OpenTable& m_shipTo;
    std::string m_searchText = " ";
    ShipOption m_option = ShipOption::LocationNumber;
    ShipSearchEnd m_end = ShipSearchEnd::Quit;
};

// The result list ShipPkLs over shipto as the search left it.
class ShipPkLsController {
public:
    struct Column {
        std::string heading;
        std::string_view field;
    };
    // Opening: selectedrn 0. Requires: shipto open.
    ShipPkLsController(shell::Globals& g, std::string searchText);

    engine::OpenTable& shipTo() const { return m_shipTo; }
    const std::string& searchText() const { return m_searchText; }
    // Company, Addr 1, City, State, Zip, Lastname, Phone, Room.
    static const std::vector<Column>& columns();
    // Double-clicking Company, City, State, Zip, Lastname or Phone selects.
    static bool doubleClickSelects(std::size_t column);
    // Select: the record in focus into selectedrn (0 when the list stands on none) and, for a
    // record, the order marked changed. The list closes.
    void select();
    // Quit: no choice, and a fresh search dialog opens. The close box: no choice.
    void quit();
    bool reopensSearch() const { return m_reopen; }

private:
    shell::Globals& m_g;
    engine::OpenTable& m_shipTo;
    std::string m_searchText;
    bool m_reopen = false;
};

// The two dialogs' windows in the running program, or a test's script: each shows its dialog
// modally and returns when it closes.
struct ShipPkServices {
    std::function<void(ShipPkController&)> showSearch;
    std::function<void(ShipPkLsController&)> showList;
};

// ShipPk as the delivery window runs it: the search, the list when the search asks for it,
// and a fresh search after each Quit of the list. The answer is in selectedrn.
void ShipPk(shell::Globals& g, const ShipPkServices& services);

} // namespace zentu::entry
