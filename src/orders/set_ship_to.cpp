/*
 * Settles what a changed delivery address does to the order being saved. askShipTo compares the
 * working delivery record with the order's ship-to fields, puts its questions and returns a
 * ShipToChange; applyShipTo turns that value into writes on the order, the working record and, for
 * SaveBack, the saved location. The saved location is sought by key both times, because it may be
 * gone by the time of the write. When it is gone, either step falls back to Detach, so the order
 * still gets the address.
 */
#include "orders/set_ship_to.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/ordrload.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace zentu::orders {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;

// The address fields: the delivery record's on the left, the order's on the right. The location
// number and the extension are compared on their own terms below.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kAddressFields{{
    {d::ShipTo::company, d::Order::shipco},
    {d::ShipTo::addr1, d::Order::shipaddr1},
    {d::ShipTo::addr2, d::Order::shipaddr2},
    {d::ShipTo::city, d::Order::shipcity},
    {d::ShipTo::state, d::Order::shipstate},
    {d::ShipTo::zip, d::Order::shipzip},
    {d::ShipTo::firstname, d::Order::shipfn},
    {d::ShipTo::lastname, d::Order::shipln},
    {d::ShipTo::middlei, d::Order::shipmi},
    {d::ShipTo::phone, d::Order::shipphone},
    {d::ShipTo::phone2, d::Order::shipphone2},
    {d::ShipTo::room, d::Order::shiproom},
    {d::ShipTo::emailaddr, d::Order::shipemail},
    {d::ShipTo::fax, d::Order::shipfax},
    {d::ShipTo::mappage, d::Order::shipmapcd},
    {d::ShipTo::crossst, d::Order::shipcross},
}};

OpenTable& area(shell::Globals& g, std::string_view alias) {
    OpenTable* table = g.workAreas().find(alias);
    if (table == nullptr) {
        throw engine::TableMissing("File is not open", std::string(alias), 0, {}, "SetShipTo");
    }
    return *table;
}

// Reads leading digits only and stops at the first other character: "12A" and "12.7" give 12,
// blank or "-5" gives 0.
double numberOf(std::string_view text) {
    const std::string_view trimmed = engine::trim(text);
    double value = 0;
    for (char c : trimmed) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Texts as kept, trailing blanks aside: two fields of different widths holding one address are
// the same address.
bool sameText(const OpenTable& a, std::string_view fa, const OpenTable& b, std::string_view fb) {
    return engine::trimRight(a.text(fa)) == engine::trimRight(b.text(fb));
}

bool addressChanged(const OpenTable& ship, const OpenTable& order) {
    // Location numbers are compared as numbers, so "0012" equals "12" and a blank equals "0"; a
    // difference of padding alone asks the user nothing.
    if (numberOf(ship.text(d::ShipTo::locatnum)) != numberOf(order.text(d::Order::shiptonum))) {
        return true;
    }
    if (engine::trim(ship.text(d::ShipTo::ext)) != engine::trim(order.text(d::Order::shipext))) {
        return true;
    }
    for (const auto& [shipField, orderField] : kAddressFields) {
        if (!sameText(ship, shipField, order, orderField)) {
            return true;
        }
    }
    return false;
}

// Goes by the account in the working record, which Detach blanks, so applyShipTo has to read it
// before that.
bool isVenue(const OpenTable& ship) {
    return engine::trim(ship.text(d::ShipTo::acctnum)) == d::ShipTo::kVenueAccount;
}

std::string padded(std::string_view text, int width) {
    std::string made(engine::trimRight(text));
    if (made.size() < static_cast<std::size_t>(width)) {
        made.append(static_cast<std::size_t>(width) - made.size(), ' ');
    }
    return made;
}

// The location TmpShip names, listed in shipto; none when the table is not open.
std::optional<std::int64_t> savedLocation(shell::Globals& g, const OpenTable& ship) {
    OpenTable* saved = g.workAreas().find(d::ShipTo::kTable);
    if (saved == nullptr) {
        return std::nullopt;
    }
    return listedLocation(*saved, ship.text(d::ShipTo::acctnum), ship.text(d::ShipTo::locatnum));
}

} // namespace

std::optional<std::int64_t> listedLocation(OpenTable& shipTo, std::string_view acctnum,
                                           std::string_view locatnum) {
    // Both parts are filled to their field widths so that the location begins at a fixed column of
    // the key. Without the filling, account 1 with location 23 and account 12 with location 3
    // would both give "123".
    const std::string key = padded(acctnum, shipTo.field(d::ShipTo::acctnum).width) +
                            padded(locatnum, shipTo.field(d::ShipTo::locatnum).width);
    const std::string before = shipTo.order();
    shipTo.setOrder("csloc");
    const bool found = shipTo.seek(Value(key), engine::SeekMode::Exact);
    // Read before the tag is put back, while the table stands on the match; the go below then
    // returns to that record under the old tag. On a miss the caller's earlier position is not
    // brought back.
    const std::int64_t recno = shipTo.recno();
    shipTo.setOrder(before);
    if (!found) {
        return std::nullopt;
    }
    shipTo.go(recno);
    return recno;
}

ShipToChange askShipTo(shell::Globals& g) {
    // Comes before any table is looked up, so in this mode nothing is compared and nothing is
    // asked.
    if (g.gvNaltoAcct) {
        return ShipToChange::None;
    }
    const OpenTable& ship = area(g, d::TmpShip::kTable);
    const OpenTable& order = area(g, d::TmpOrder::kTable);
    if (!addressChanged(ship, order)) {
        return ShipToChange::None;
    }
    if (g.dialogs().ask("Confirmation requested.",
                        {"SHIP TO info has changed.  Okay to use and save new ship to info?"}) !=
        platform::Answer::Yes) {
        g.dialogs().ok("Note", {"Keeping existing SHIP TO information for this order."});
        return ShipToChange::Keep;
    }
    // A number of 0 means there is no saved location to write over, so the question about the
    // source is skipped and the address goes to the order alone.
    if (numberOf(ship.text(d::ShipTo::locatnum)) <= 0) {
        return ShipToChange::Copy;
    }
    const OpenTable& company = area(g, "co_ctrl");
    // The switch is read as a floating-point number and rounded to the nearest integer: 1.9999
    // selects case 2, where a plain cast would select case 1.
    const int option = static_cast<int>(
        std::lround(company.number(isVenue(ship) ? d::CoCtrl::newshipop1 : d::CoCtrl::newshipop2)));
    bool saveBack = false;
    switch (option) {
    case 1:
        saveBack = g.dialogs().ask("User decision needed.",
                                   {"Save Venue to file (the source)?",
                                    "  Answering NO will separate this order from the venue on "
                                    "file."}) == platform::Answer::Yes;
        break;
    case 2:
        saveBack = true;
        break;
    default: // 3, and any value the company form should not have let through
        break;
    }
    if (!saveBack) {
        return ShipToChange::Detach;
    }
    // A location removed or lost since it was picked: the order keeps its own copy.
    if (!savedLocation(g, ship)) {
        g.dialogs().ok("Previously saved Delivery address cannot be found.",
                       {"You may want to reindex files."});
        return ShipToChange::Detach;
    }
    return ShipToChange::SaveBack;
}

void applyShipTo(shell::Globals& g, ShipToChange change, ui::WindowRegistry* windows) {
    if (change == ShipToChange::None || change == ShipToChange::Keep) {
        return;
    }
    engine::SelectionGuard keep(g.workAreas());
    OpenTable& ship = area(g, d::TmpShip::kTable);
    OpenTable& order = area(g, d::TmpOrder::kTable);

    order.replace(d::Order::comvenue, Value(isVenue(ship)));
    order.replace(d::Order::shiptonum, Value(ship.text(d::ShipTo::locatnum)));
    order.replace(d::Order::shipext, Value(ship.text(d::ShipTo::ext)));
    for (const auto& [shipField, orderField] : kAddressFields) {
        order.replace(orderField, Value(ship.text(shipField)));
    }
    order.replace(d::Order::shipintmem, Value(ship.text(d::ShipTo::intmemo)));
    order.replace(d::Order::shipextmem, Value(ship.text(d::ShipTo::extmemo)));

    if (change == ShipToChange::SaveBack) {
        // Found by its key, never by where shipto stands: a search since the location was
        // picked may have moved the table onto another account's record.
        if (savedLocation(g, ship)) {
            // savedLocation has just left shipto standing on the location, and gather writes to
            // the record it stands on, so nothing may move the table in between.
            OpenTable& saved = area(g, d::ShipTo::kTable);
            saved.gather(ship.scatter());
            saved.update();
            saved.unlock();
        } else {
            logZentuErr(g, "Delivery location " +
                               std::string(engine::trim(ship.text(d::ShipTo::acctnum))) + "/" +
                               std::string(engine::trim(ship.text(d::ShipTo::locatnum))) +
                               " went from the list while the order was saved; the order keeps "
                               "its own copy of the address.");
            // Changing the value here is what sends control into the Detach block below, which is
            // why that block is a separate test and not an else.
            change = ShipToChange::Detach;
        }
    }
    if (change == ShipToChange::Detach) {
        // The address copied above stays in the order; just the link goes. Both location numbers
        // end up blank, so a later comparison finds them equal and does not ask again on their
        // account.
        order.replace({{d::Order::shiptonum, Value("")}, {d::Order::comvenue, Value(false)}});
        ship.replace({{d::ShipTo::acctnum, Value("")}, {d::ShipTo::locatnum, Value("")}});
    }
    order.update();
    ship.update();
    if (windows != nullptr && change != ShipToChange::Copy) {
        windows->refreshAfterCommit(order.store(), "ShipFrm");
    }
}

// The argument is evaluated before applyShipTo starts, so the questions are answered before the
// first write.
void SetShipTo(shell::Globals& g, ui::WindowRegistry* windows) {
    applyShipTo(g, askShipTo(g), windows);
}

} // namespace zentu::orders
