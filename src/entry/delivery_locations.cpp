#include "entry/delivery_locations.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/ordrload.h"
#include "orders/set_ship_to.h"

#include <cstdio>
#include <functional>

namespace zentu::entry {

namespace {

namespace Ship = data::ShipTo;
using engine::OpenTable;
using engine::Value;

constexpr long long kLastNumber = 999999;
// Claims lost to other workstations before a save gives up; far more than workstations saving
// a location of one account at one moment.
constexpr int kMostLostClaims = 100;
constexpr const char* kNotSavedTitle = "Delivery address NOT saved.";

std::string sixDigits(long long number) {
    char text[32];
    std::snprintf(text, sizeof text, "%06lld", number);
    return text;
}

// Visits every record of `account` in record order, removed ones and lost claims included;
// the table's order and position are put back afterwards.
void forEachOfAccount(OpenTable& shipTo, std::string_view account,
                      const std::function<void(const OpenTable&)>& visit) {
    const std::string before = shipTo.order();
    const std::int64_t at = shipTo.recno();
    shipTo.setOrder({});
    for (shipTo.goTop(); !shipTo.eof(); shipTo.skip()) {
        if (engine::trim(shipTo.text(Ship::acctnum)) == account) {
            visit(shipTo);
        }
    }
    shipTo.setOrder(before);
    if (at >= 1 && at <= shipTo.recordCount()) {
        shipTo.go(at);
    }
}

long long highestNumber(OpenTable& shipTo, std::string_view account) {
    long long highest = 0;
    forEachOfAccount(shipTo, account, [&](const OpenTable& t) {
        highest =
            std::max(highest, static_cast<long long>(engine::numberValue(t.text(Ship::locatnum))));
    });
    return highest;
}

// The first record, in the order the claims reached the table, holding `locatnum`.
std::int64_t firstHolder(OpenTable& shipTo, std::string_view account, std::string_view locatnum) {
    std::int64_t first = 0;
    forEachOfAccount(shipTo, account, [&](const OpenTable& t) {
        if (first == 0 && engine::trim(t.text(Ship::locatnum)) == locatnum) {
            first = t.recno();
        }
    });
    return first;
}

void markRemoved(OpenTable& shipTo, std::string_view account) {
    shipTo.replace({{Ship::typeabbr, "X"}, {Ship::accttypnum, "X " + std::string(account)}});
    shipTo.update();
    shipTo.unlock();
}

// The claimed number's record, shipto standing on it; none when the user was told why not.
std::optional<std::string> claimLocation(shell::Globals& g, OpenTable& shipTo,
                                         std::string_view account) {
    for (int lost = 0; lost <= kMostLostClaims; ++lost) {
        const long long highest = highestNumber(shipTo, account);
        if (highest >= kLastNumber) {
            g.dialogs().ok(kNotSavedTitle, {"No location number is left after " +
                                            sixDigits(highest) + " for this account."});
            return std::nullopt;
        }
        const std::string candidate = sixDigits(highest + 1);
        shipTo.append({{std::string(Ship::acctnum), Value(std::string(account))},
                       {std::string(Ship::locatnum), Value(candidate)},
                       {std::string(Ship::accttype), Value("SHIPTO")},
                       {std::string(Ship::typeabbr), Value("CS")},
                       {std::string(Ship::accttypnum), Value("CS" + std::string(account))}});
        shipTo.unlock();
        const std::int64_t mine = shipTo.recno();
        if (firstHolder(shipTo, account, candidate) == mine) {
            return candidate;
        }
        // Another workstation reached the table first; this record keeps the number it lost.
        shipTo.go(mine);
        markRemoved(shipTo, account);
    }
    orders::logZentuErr(g, "Location number claim for account " + std::string(account) +
                               " gave up after " + std::to_string(kMostLostClaims) +
                               " numbers were taken by other workstations.");
    g.dialogs().ok(kNotSavedTitle,
                   {"Other workstations kept taking the location numbers.", "Please try again."});
    return std::nullopt;
}

OpenTable& area(shell::Globals& g, std::string_view alias) {
    return g.workAreas().required(alias, "ShipFrm");
}

} // namespace

std::optional<std::string> saveNewLocation(shell::Globals& g, std::string_view account) {
    OpenTable& shipTo = area(g, Ship::kTable);
    OpenTable& ship = area(g, data::TmpShip::kTable);
    const std::string acct(engine::trim(account));

    // The number.
    const std::optional<std::string> number = claimLocation(g, shipTo, acct);
    if (!number) {
        return std::nullopt;
    }

    // The working record names the new location, and the location takes all of it.
    const std::int64_t claimed = shipTo.recno();
    ship.replace({{Ship::acctnum, acct},
                  {Ship::locatnum, *number},
                  {Ship::accttype, "SHIPTO"},
                  {Ship::typeabbr, "CS"},
                  {Ship::accttypnum, "CS" + acct}});
    ship.update();
    shipTo.go(claimed);
    shipTo.gather(ship.scatter());
    shipTo.update();
    shipTo.unlock();
    return number;
}

bool overwriteLocation(shell::Globals& g, std::string_view account, std::string_view locatnum) {
    OpenTable& shipTo = area(g, Ship::kTable);
    const OpenTable& ship = area(g, data::TmpShip::kTable);
    if (!orders::listedLocation(shipTo, account, locatnum)) {
        return false;
    }
    // The location stays what it is: its account, number and kind are never the working
    // record's to change.
    const std::string acct(engine::trim(account));
    const std::string number = shipTo.text(Ship::locatnum);
    shipTo.gather(ship.scatter());
    shipTo.replace({{Ship::acctnum, acct},
                    {Ship::locatnum, number},
                    {Ship::accttype, "SHIPTO"},
                    {Ship::typeabbr, "CS"},
                    {Ship::accttypnum, "CS" + acct}});
    shipTo.update();
    shipTo.unlock();
    return true;
}

bool removeLocation(shell::Globals& g, std::string_view account, std::string_view locatnum) {
    OpenTable& shipTo = area(g, Ship::kTable);
    if (!orders::listedLocation(shipTo, account, locatnum)) {
        return false;
    }
    markRemoved(shipTo, engine::trim(account));
    return true;
}

} // namespace zentu::entry
