/*
 * Runs the two dialogs that find a saved delivery location and leaves the chosen record number in
 * selectedrn, 0 for none. ShipPk drives them in a loop: the search controller turns an option and
 * the typed text into a tag and a key, places shipto's record pointer, and the list controller
 * takes over that same pointer. The venue mode decides which tag is used and which account goes in
 * front of the key. Both controllers clear selectedrn when they are built, so a dialog dismissed
 * without a choice answers 0.
 */
#include "entry/ship_pk.h"

#include "data/control.h"
#include "data/customers.h"
#include "engine/open_table.h"
#include "engine/text.h"

#include <array>

namespace zentu::entry {

namespace {

namespace Ship = data::ShipTo;
using engine::OpenTable;
using engine::Value;

struct OptionRow {
    ShipOption option;
    std::string_view caption;
    std::string_view listedTag; // Customer and Common Venues
    std::string_view allTag;    // All Venues; empty: refused
};
// rowOf indexes this table by the enum's value, so the rows must stay in the order of ShipOption.
constexpr std::array<OptionRow, 6> kOptions{{
    {ShipOption::LocationNumber, "Location Number", "csloc", ""},
    {ShipOption::Company, "Company", "csco", "allco"},
    {ShipOption::LastName, "Last Name", "csln", "allln"},
    {ShipOption::Zip, "Zip", "cszip", "allzip"},
    {ShipOption::Phone, "Phone Number", "csphone", "allphone"},
    {ShipOption::Addr1, "Address Line 1", "csaddr1", "alladdr1"},
}};

const OptionRow& rowOf(ShipOption option) {
    return kOptions[static_cast<std::size_t>(option)];
}

// At eof there is no customer, and the empty account leaves the key with only the typed part.
std::string customerAccount(shell::Globals& g) {
    const OpenTable& customer = g.workAreas().required(data::AcctInfo::kTable, "ShipPk");
    return customer.eof() ? std::string() : customer.text(data::AcctInfo::acctnum);
}

// The search text as a location number: trimmed, zeros on the left, its last six characters.
std::string locationKey(std::string_view text) {
    std::string number(engine::trim(text));
    // "42" becomes "000042". A longer number keeps only its end, so "12345678" becomes "345678".
    if (number.size() < 6) {
        number.insert(0, 6 - number.size(), '0');
    }
    return number.substr(number.size() - 6);
}

} // namespace

std::string_view shipOptionCaption(ShipOption option) {
    return rowOf(option).caption;
}

std::optional<std::string_view> shipOptionTag(ShipOption option, VenueMode mode) {
    const OptionRow& row = rowOf(option);
    const std::string_view tag = mode == VenueMode::All ? row.allTag : row.listedTag;
    if (tag.empty()) {
        return std::nullopt;
    }
    return tag;
}

ShipPkController::ShipPkController(shell::Globals& g)
    : m_g(g), m_shipTo(g.workAreas().required(Ship::kTable, "ShipPk")) {
    m_g.selectedrn = 0;
    setSearchText(" ");
}

void ShipPkController::setSearchText(std::string_view text) {
    m_searchText = std::string(text.substr(0, kShipSearchWidth));
    // The search text is kept only where MiscData is open and stands on a record; the dialog works
    // without it.
    if (OpenTable* misc = m_g.workAreas().find(data::MiscData::kTable); misc && !misc->eof()) {
        misc->replace(data::MiscData::searchval, m_searchText);
        misc->update();
    }
}

void ShipPkController::chooseOption(ShipOption option) {
    const std::optional<std::string_view> tag = shipOptionTag(option, venueMode(m_g.gvCommonVenue));
    if (!tag) {
        m_g.dialogs().ok("", {"Location Number option not available when searching all delivery "
                              "records."});
        // Refused before m_option or the tag is touched, so the earlier choice stays in force.
        return;
    }
    m_option = option;
    m_shipTo.setOrder(*tag);
}

ShipSearchEnd ShipPkController::search() {
    const VenueMode mode = venueMode(m_g.gvCommonVenue);
    // The single blank the dialog opens with trims to empty text here.
    const std::string typed = engine::upper(engine::trim(m_searchText));

    // 1. A customer's location by its number answers at once.
    if (mode == VenueMode::Customer && m_option == ShipOption::LocationNumber &&
        engine::numberValue(typed) > 0) {
        // The direct lookup needs the csloc key, account then six-digit number, whatever tag is in
        // force, so the present tag is noted and put back on a hit and on a miss.
        const std::string before = m_shipTo.order();
        m_shipTo.setOrder("csloc");
        const bool found = m_shipTo.seek(Value(customerAccount(m_g) + locationKey(typed)),
                                         engine::SeekMode::Exact);
        // Read while the seek's result still stands; on a hit the pointer is set to it again once
        // the tag has been put back.
        const std::int64_t recno = m_shipTo.recno();
        m_shipTo.setOrder(before);
        if (!found) {
            m_g.dialogs().wait({"Record not found.", {}, false, true});
            return m_end = ShipSearchEnd::Stay;
        }
        m_shipTo.go(recno);
        m_g.selectedrn = recno;
        return m_end = ShipSearchEnd::Answered;
    }

    // 2. to 4. Otherwise the list, opened on the first key beginning with the mode's account
    // and the typed text (no entry when none does).
    std::string key = typed;
    // With account "1234" and "smith" typed the key is "1234SMITH"; Common Venues puts the venue
    // account in front instead, and All Venues searches for "SMITH" alone.
    if (mode == VenueMode::Customer) {
        key.insert(0, customerAccount(m_g));
    } else if (mode == VenueMode::Common) {
        key.insert(0, Ship::kVenueAccount);
    }
    // With nothing to look for, as in All Venues without any text, the list starts at the top of
    // the tag.
    if (key.empty()) {
        m_shipTo.goTop();
    } else {
        m_shipTo.seek(Value(key));
    }
    return m_end = ShipSearchEnd::List;
}

ShipSearchEnd ShipPkController::quit() {
    m_g.selectedrn = 0;
    return m_end = ShipSearchEnd::Quit;
}

ShipPkLsController::ShipPkLsController(shell::Globals& g, std::string searchText)
    : m_g(g), m_shipTo(g.workAreas().required(Ship::kTable, "ShipPkLs")),
      m_searchText(std::move(searchText)) {
    m_g.selectedrn = 0;
}

const std::vector<ShipPkLsController::Column>& ShipPkLsController::columns() {
    static const std::vector<Column> kColumns = {
        {"Company", Ship::company}, {"Addr 1", Ship::addr1}, {"City", Ship::city},
        {"State", Ship::state},     {"Zip", Ship::zip},      {"Lastname", Ship::lastname},
        {"Phone", Ship::phone},     {"Room", Ship::room},
    };
    return kColumns;
}

bool ShipPkLsController::doubleClickSelects(std::size_t column) {
    // The numbers are positions in columns(): 1 is Addr 1 and 7 is Room. Reordering the columns
    // means changing them here too.
    return column < columns().size() && column != 1 && column != 7;
}

void ShipPkLsController::select() {
    m_reopen = false;
    // The list may have opened on no record, and then there is no number to answer with.
    if (m_shipTo.eof() || m_shipTo.bof()) {
        m_g.selectedrn = 0;
        return;
    }
    m_g.selectedrn = m_shipTo.recno();
    m_g.nochanges = false;
}

void ShipPkLsController::quit() {
    m_g.selectedrn = 0;
    m_reopen = true;
}

void ShipPk(shell::Globals& g, const ShipPkServices& services) {
    // Each turn builds a new search controller, so after Quit in the list the text and the option
    // start afresh. Any other end of either dialog leaves the loop.
    while (true) {
        ShipPkController search(g);
        if (services.showSearch) {
            services.showSearch(search);
        }
        if (search.ended() != ShipSearchEnd::List) {
            return;
        }
        ShipPkLsController list(g, search.searchText());
        if (services.showList) {
            services.showList(list);
        }
        if (!list.reopensSearch()) {
            return;
        }
    }
}

} // namespace zentu::entry
