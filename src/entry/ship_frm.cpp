/*
 * Runs the delivery address window over tmpship, the order's working copy of an address, and moves
 * addresses between it and the saved locations. The venue mode in gvCommonVenue picks the account
 * whose locations are searched and saved. Boxes are cut to width, cased and written as each is
 * left. Before a saved location is overwritten or removed, the account the address came from is
 * compared with the account now in force, so the working record's key fields must stay true to its
 * origin. Saving and removing are handed to saveNewLocation, overwriteLocation and removeLocation.
 */
#include "entry/ship_frm.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/customer_search.h"
#include "entry/delivery_locations.h"
#include "shell/pick_list.h"
#include "shell/window_layout.h"
#include "ui/window_registry.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace zentu::entry {

namespace {

namespace Ship = data::ShipTo;
using engine::OpenTable;

constexpr std::string_view kTaxRates = "taxrates";

// boxRule uses the ShipBox value as the index, so the rows must stand in the order of the
// enumerators; a row out of place would send a box's text to another field. The number is the most
// characters the box takes, 0 meaning no limit of its own, and the flag puts the text in capitals.
const std::array<ShipBoxRule, 22> kBoxes{{
    {ShipBox::Company, Ship::company, 29, false}, {ShipBox::FirstName, Ship::firstname, 15, false},
    {ShipBox::MiddleI, Ship::middlei, 1, true},   {ShipBox::LastName, Ship::lastname, 29, false},
    {ShipBox::Dear, Ship::dear, 10, false},       {ShipBox::JobTitle, Ship::jobtitle, 29, false},
    {ShipBox::Addr1, Ship::addr1, 29, false},     {ShipBox::Addr2, Ship::addr2, 29, false},
    {ShipBox::City, Ship::city, 18, false},       {ShipBox::State, Ship::state, 2, true},
    {ShipBox::Zip, Ship::zip, 10, false},         {ShipBox::Phone, Ship::phone, 0, false},
    {ShipBox::Ext, Ship::ext, 0, false},          {ShipBox::Phone2, Ship::phone2, 0, false},
    {ShipBox::Fax, Ship::fax, 0, false},          {ShipBox::Email, Ship::emailaddr, 0, false},
    {ShipBox::Room, Ship::room, 0, false},        {ShipBox::MapPage, Ship::mappage, 0, true},
    {ShipBox::CrossSt, Ship::crossst, 0, true},   {ShipBox::ExtMemo, Ship::extmemo, 0, false},
    {ShipBox::IntMemo, Ship::intmemo, 0, false},  {ShipBox::TaxCat, Ship::taxcat, 0, false},
}};

// Entering these marks the order changed: what the user types there changes the address.
bool marksChanged(ShipBox box) {
    switch (box) {
    case ShipBox::Email:
    case ShipBox::MapPage:
    case ShipBox::CrossSt:
    case ShipBox::TaxCat:
        return false;
    // A box added later marks the order changed unless it is listed above.
    default:
        return true;
    }
}

bool namesAProperNoun(ShipBox box) {
    switch (box) {
    case ShipBox::Company:
    case ShipBox::FirstName:
    case ShipBox::LastName:
    case ShipBox::JobTitle:
    case ShipBox::Addr1:
    case ShipBox::Addr2:
    case ShipBox::City:
        return true;
    default:
        return false;
    }
}

bool isPhone(ShipBox box) {
    return box == ShipBox::Phone || box == ShipBox::Phone2 || box == ShipBox::Fax;
}

OpenTable& area(shell::Globals& g, std::string_view alias) {
    return g.workAreas().required(alias, "ShipFrm");
}

bool isZero(std::string_view text) {
    return engine::numberValue(engine::trim(text)) == 0;
}

// The account of the location the working record came from (see the header).
std::string ownAccount(const OpenTable& ship) {
    // The kind is tried first because the venue button rewrites acctnum but leaves accttypnum
    // alone. "CS1042" gives 1042; a bare "CS", or another kind, falls back to acctnum.
    const std::string kind = ship.text(Ship::accttypnum);
    if (kind.size() > 2 && engine::upper(kind.substr(0, 2)) == "CS" &&
        !engine::trim(kind.substr(2)).empty()) {
        return std::string(engine::trim(kind.substr(2)));
    }
    return std::string(engine::trim(ship.text(Ship::acctnum)));
}

void blankWorkingRecord(OpenTable& ship) {
    ship.blankRecord();
    ship.update();
}

void cannotBeFound(shell::Globals& g) {
    g.dialogs().ok("Previously saved Delivery address cannot be found.",
                   {"You may want to reindex files."});
}

} // namespace

VenueMode venueMode(std::string_view gvCommonVenue) {
    if (gvCommonVenue == "C") {
        return VenueMode::Common;
    }
    if (gvCommonVenue == "A") {
        return VenueMode::All;
    }
    // Takes in "1", the empty string and any other value.
    return VenueMode::Customer;
}

std::string_view venueCaption(VenueMode mode) {
    switch (mode) {
    case VenueMode::Common:
        return "Common Venues";
    case VenueMode::All:
        return "All Venues";
    case VenueMode::Customer:
        break;
    }
    return "Customer Venues";
}

std::string_view phoneMaskFor(std::string_view value) {
    // A dash in fourth place marks a number already in the masked form: "555-123-4567" keeps the
    // mask, "5551234567" is edited freely. The length is tested first so that value[3] exists.
    if (engine::trim(value).empty() || (value.size() > 3 && value[3] == '-')) {
        return kPhoneMask;
    }
    return {};
}

// Only white space starts a word, and all other letters are made small: "MAIN ST" becomes "Main
// St", but "McDONALD" becomes "Mcdonald" and "smith-jones" becomes "Smith-jones".
std::string properCase(std::string_view text) {
    std::string made(text);
    bool wordStart = true;
    for (char& c : made) {
        // The character functions are undefined for negative values, which accented letters can
        // have as plain char.
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            wordStart = true;
            continue;
        }
        c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
        wordStart = false;
    }
    return made;
}

// "A1, 8.25" gives the category "A1" and the rate 8.25. Without a comma the whole text is the
// category and the rate is 0; a rate that is no number also becomes 0. Empty text gives no choice
// at all, which openTaxList takes as leaving the address alone.
std::optional<TaxChoice> splitTaxChoice(std::string_view picked) {
    if (picked.empty()) {
        return std::nullopt;
    }
    const std::size_t comma = picked.find(',');
    if (comma == std::string_view::npos) {
        return TaxChoice{std::string(picked), 0};
    }
    const std::string rate(engine::trim(picked.substr(comma + 1)));
    return TaxChoice{std::string(picked.substr(0, comma)), std::strtod(rate.c_str(), nullptr)};
}

const ShipBoxRule& boxRule(ShipBox box) {
    return kBoxes[static_cast<std::size_t>(box)];
}

ShipFrmController::ShipFrmController(shell::Globals& g, const ShipFrmServices& services)
    : m_g(g), m_services(services) {}

bool ShipFrmController::customerInFocus() const {
    const OpenTable& customer = area(m_g, data::AcctInfo::kTable);
    return !customer.eof() && engine::numberValue(customer.text(data::AcctInfo::acctnum)) > 0;
}

bool ShipFrmController::showsTaxBoxes() const {
    const OpenTable* co = m_g.workAreas().find(data::CoCtrl::kAlias);
    // The field is looked up before it is read, so a company table without it simply hides the tax
    // boxes.
    return co != nullptr && !co->eof() && co->fieldIndex(data::CoCtrl::taxcats) &&
           co->logical(data::CoCtrl::taxcats);
}

VenueMode ShipFrmController::mode() const {
    return venueMode(m_g.gvCommonVenue);
}

std::string ShipFrmController::customerAccount() const {
    return std::string(
        engine::trim(area(m_g, data::AcctInfo::kTable).text(data::AcctInfo::acctnum)));
}

// In All Venues this still gives the customer's account, which is not a fitting key there, so
// callers test for that mode first.
std::string ShipFrmController::modeAccount() const {
    return mode() == VenueMode::Common ? std::string(Ship::kVenueAccount) : customerAccount();
}

// False means the window may not be used yet: the user is sent to the customer window's find
// button. On true, tmpship is the selected work area.
bool ShipFrmController::entered() {
    if (!customerInFocus()) {
        m_g.dialogs().wait({std::string(kNoCustomerNote), {}, false, true});
        if (m_services.windows) {
            m_services.windows->activate(kAcctFrm);
            m_services.windows->focusControl(kAcctFrm, "FindBtn");
        }
        return false;
    }
    m_g.workAreas().select(data::TmpShip::kTable);
    return true;
}

void ShipFrmController::captionClicked() {
    if (customerInFocus()) {
        return;
    }
    m_g.dialogs().wait({std::string(kNoCustomerNote), {}, false, true});
    if (m_services.windows) {
        m_services.windows->activate(kAcctFrm);
    }
}

ShipView ShipFrmController::refresh() {
    // venueButton looks for "1" exactly. Left empty, the first press would only set "1" and the
    // caption would not move on to Common Venues.
    if (m_g.gvCommonVenue.empty()) {
        m_g.gvCommonVenue = "1";
    }
    return {std::string(venueCaption(mode())), customerInFocus()};
}

// Steps from "1" to "C" to "A" and back to "1". The account stays empty for All Venues, since no
// single account applies there.
std::string ShipFrmController::venueButton() {
    OpenTable& ship = area(m_g, data::TmpShip::kTable);
    std::string account;
    if (m_g.gvCommonVenue == "1") {
        m_g.gvCommonVenue = "C";
        account = Ship::kVenueAccount;
    } else if (m_g.gvCommonVenue == "C") {
        m_g.gvCommonVenue = "A";
    } else {
        m_g.gvCommonVenue = "1";
        account = customerAccount();
    }
    // Only acctnum is changed; locatnum and accttypnum still tell which saved location the address
    // came from, which saving and removing rely on.
    ship.replace(Ship::acctnum, account);
    ship.update();
    return std::string(venueCaption(mode()));
}

std::string ShipFrmController::boxEntered(ShipBox box) {
    if (marksChanged(box)) {
        m_g.nochanges = false;
    }
    OpenTable& ship = area(m_g, data::TmpShip::kTable);
    // A blank state is filled with the home state on entry, so the user finds it there and can
    // type over it.
    if (box == ShipBox::State && engine::trim(ship.text(Ship::state)).empty()) {
        ship.replace(Ship::state, engine::upper(engine::trim(m_g.gvHomeState)));
        ship.update();
    }
    // openTaxList sets this flag before it runs the list; coming back into the box takes it down.
    if (box == ShipBox::TaxCat) {
        m_g.gvDoingSubform = false;
    }
    return isPhone(box)
               ? std::string(phoneMaskFor(engine::trimRight(ship.text(boxRule(box).field))))
               : std::string();
}

void ShipFrmController::boxLeft(ShipBox box, const std::string& text) {
    const ShipBoxRule& rule = boxRule(box);
    std::string value = text;
    // The box's own limit comes first: a city of 20 characters is cut to 18 before it is cased and
    // measured against the field.
    if (rule.entryWidth > 0 && value.size() > static_cast<std::size_t>(rule.entryWidth)) {
        value.resize(static_cast<std::size_t>(rule.entryWidth));
    }
    if (rule.upperCased) {
        // Capitals win over proper case. Proper case needs gvMkProper on and autoCapsOff not set,
        // and applies only to the name and address boxes.
        value = engine::upper(value);
    } else if (namesAProperNoun(box) && m_g.gvMkProper && !autoCapsOff) {
        value = properCase(value);
    }
    OpenTable& ship = area(m_g, data::TmpShip::kTable);
    const engine::FieldDef& def = ship.field(rule.field);
    // The second cut follows the table's real width, the only limit for boxes whose entry width is
    // 0. Fields of other types get the text uncut.
    if (def.type == engine::FieldType::Character &&
        value.size() > static_cast<std::size_t>(def.width)) {
        value.resize(static_cast<std::size_t>(def.width));
    }
    ship.replace(rule.field, value);
    ship.update();
}

void ShipFrmController::openTaxList() {
    // The order counts as changed once the list is opened, even if nothing is picked.
    m_g.nochanges = false;
    shell::PickList pick(m_g);
    if (OpenTable* rates = m_g.workAreas().find(kTaxRates); rates && rates->recordCount() > 0) {
        pick.setRows(*rates, [](const OpenTable& rate) {
            return std::string(engine::trim(rate.text("cddat")));
        });
    }
    if (pick.rows().empty()) {
        // Keeps the list from being empty. Picked, this row splits into the category "NONE" and
        // the rate 0, because the text after the comma is no number.
        pick.setRows({"NONE,NONE ON FILE"});
    }
    // An old value left here would be read below as the user's choice if the list were closed
    // without one.
    m_g.gvLkupVal.clear();
    m_g.gvDoingSubform = true;
    if (m_services.runPickList) {
        m_services.runPickList(pick);
    }
    const std::optional<TaxChoice> choice = splitTaxChoice(m_g.gvLkupVal);
    if (!choice) {
        return;
    }
    OpenTable& ship = area(m_g, data::TmpShip::kTable);
    // Category and rate go in one replace, so the address does not hold the one without the other.
    ship.replace({{Ship::taxcat, choice->taxcat}, {Ship::taxrate, choice->taxrate}});
    ship.update();
}

void ShipFrmController::findDeliveryRecord() {
    OpenTable& shipTo = area(m_g, Ship::kTable);

    // 1. The search starts blank, by company, on the mode's own locations.
    if (OpenTable* misc = m_g.workAreas().find(data::MiscData::kTable); misc && !misc->eof()) {
        misc->replace(data::MiscData::searchval, "");
        misc->update();
    }
    // The order has to be set before the seek, which looks the account up in it. The seek only
    // places the list's start and its result is not tested; in All Venues the position is left
    // alone.
    shipTo.setOrder("csco");
    if (mode() != VenueMode::All) {
        shipTo.seek(engine::Value(modeAccount()));
    }

    // 2. and 3. The search; no choice changes nothing.
    m_g.selectedrn = 0;
    if (m_services.openSearch) {
        m_services.openSearch();
    }
    // The number was zeroed before the search, so closing the search without a pick ends here. A
    // number past the last record is turned away before go.
    if (m_g.selectedrn <= 0 || m_g.selectedrn > shipTo.recordCount()) {
        return;
    }

    // 4. The location picked becomes the order's address. One that is not the mode's own
    // (any pick in All Venues, or another account's listed by scrolling on) comes in as a new
    // address, so that nothing of this window ever writes another account's location.
    shipTo.go(m_g.selectedrn);
    OpenTable& ship = area(m_g, data::TmpShip::kTable);
    ship.gather(shipTo.scatter());
    if (mode() == VenueMode::All || engine::trim(shipTo.text(Ship::acctnum)) != modeAccount()) {
        // accttypnum has to go with the other two: ownAccount reads it first and would otherwise
        // still name the other account.
        ship.replace({{Ship::acctnum, ""}, {Ship::locatnum, ""}, {Ship::accttypnum, ""}});
    }
    ship.update();
    m_g.nochanges = false;
}

// Decides between a new location and writing over a saved one. All Venues is refused because it
// gives no account to save under.
void ShipFrmController::saveThisAddress() {
    // 1. and 2. The refusals.
    if (!customerInFocus()) {
        m_g.dialogs().wait(
            {"Cannot create a DELIVERY RECORD without a customer specified.", {}, true, false});
        return;
    }
    if (mode() == VenueMode::All) {
        m_g.dialogs().ok("Cannot save when All Venues is selected",
                         {"Use button to select Common Venues or Company Venues."});
        return;
    }

    // 3. A new address, or a location of another account than the mode's: a new location.
    OpenTable& ship = area(m_g, data::TmpShip::kTable);
    const std::string account = modeAccount();
    // An address from customer 1042 with the kind "CS1042", saved after switching to Common
    // Venues, has 1042 as its own account and not the venue account: it is added as a new venue
    // location and the customer's stays untouched.
    if (isZero(ship.text(Ship::locatnum)) || ownAccount(ship) != account) {
        saveNewLocation(m_g, account);
        return;
    }

    // 4. A saved location of the mode's account: written over, found by its key.
    if (!overwriteLocation(m_g, account, ship.text(Ship::locatnum))) {
        cannotBeFound(m_g);
    }
}

void ShipFrmController::removeFromOrder() {
    const OpenTable& shipTo = area(m_g, Ship::kTable);
    // The end tests come first so that the number is read only from a real record. The question is
    // asked only if that record has a location number; otherwise the address is cleared at once.
    if (!shipTo.eof() && !shipTo.bof() && !isZero(shipTo.text(Ship::locatnum)) &&
        m_g.dialogs().ask("Confirmation Request",
                          {"Please confirm that you want to remove the ship to address from this "
                           "order."},
                          platform::Buttons::OkCancel) != platform::Answer::Ok) {
        return;
    }
    m_g.nochanges = false;
    // Only the working copy is blanked; the saved location stays in the list.
    blankWorkingRecord(area(m_g, data::TmpShip::kTable));
}

void ShipFrmController::removeFromList() {
    OpenTable& ship = area(m_g, data::TmpShip::kTable);
    // Without both an account and a location number the address has no key in the list, so nothing
    // is asked or removed.
    if (isZero(ship.text(Ship::acctnum)) || isZero(ship.text(Ship::locatnum))) {
        return;
    }
    if (m_g.dialogs().ask("About to remove this entry from the list of delivery locations.",
                          {"Do you confirm you want to do this?"}) != platform::Answer::Yes) {
        return;
    }
    // Only the location the address came from, and only when the venue button has not put
    // the address under another account since.
    const std::string account = ownAccount(ship);
    if (account != engine::trim(ship.text(Ship::acctnum)) ||
        !removeLocation(m_g, account, ship.text(Ship::locatnum))) {
        cannotBeFound(m_g);
        return;
    }
    // Reached only after the removal has succeeded; a failed one leaves the address on the order.
    blankWorkingRecord(ship);
}

} // namespace zentu::entry
