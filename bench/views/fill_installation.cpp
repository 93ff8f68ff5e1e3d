// Makes the demonstration installation in an empty folder and fills it to the size of a large
// business, for timing the program as a user meets it: 100,000 customers, 100,000 orders over
// two years of delivery dates, and order 0200000 of 500 lines, posted, so that getting it
// opens its view.
//
//   fill_installation ROOT
#include "data/customers.h"
#include "data/installation.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "../sample_names.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

using namespace zentu;
namespace Cust = data::AcctInfo;
namespace Ord = data::Order;
namespace Ln = data::OrdItem;

constexpr int kCustomers = 100000;
constexpr int kOrders = 100000;
constexpr int kBigOrderLines = 500;
// Equals the last order's own number, 100000 + kOrders in seven digits. It must change with
// kOrders: with more orders, an earlier one would already have this number.
const char* const kBigOrder = "0200000";

// Pads with zeros to the width but does not cut a longer number: digits(7, 4) is 0007, and 100001
// is 100001 in six places and 0100001 in seven.
std::string digits(int n, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, n);
    return buffer;
}

using zentu::bench::companyName;

// Repeats every ten orders, so PLACED, POSTED and IN get a fifth of them each and the other four a
// tenth each. n must not be negative, as it would index before the array.
const char* status(int n) {
    static const char* const kStatuses[] = {"PLACED", "PICKED", "POSTED", "IN",         "CANCELLED",
                                            "QUOTE",  "PLACED", "POSTED", "CANCELLED!", "IN"};
    return kStatuses[n % 10];
}

void addCustomers(const std::shared_ptr<engine::Store>& store) {
    engine::OpenTable customers(store, Cust::kTable, engine::UseMode::Exclusive);
    engine::StoreTransaction writes(*store);
    // The demonstration's customers run from 000002; these follow them.
    for (int n = 1; n <= kCustomers; ++n) {
        const std::string account = digits(100000 + n, 6);
        // 31 shares no factor with 9973, so last names repeat only after 9,973 customers: n = 1 is
        // LAST31 and n = 322 is LAST9. House numbers run from 1 to 900, and phone numbers start
        // again after 10,000 customers.
        customers.append({{std::string(Cust::acctnum), account},
                          {std::string(Cust::accttype), "CUSTOMER"},
                          {std::string(Cust::typeabbr), "CB"},
                          {std::string(Cust::accttypnum), "CB" + account},
                          {std::string(Cust::company), companyName(n)},
                          {std::string(Cust::firstname), "ANA"},
                          {std::string(Cust::lastname), "LAST" + std::to_string(n * 31 % 9973)},
                          {std::string(Cust::addr1), std::to_string(n % 900 + 1) + " MAIN ST"},
                          {std::string(Cust::city), "FENNWICK"},
                          {std::string(Cust::state), "KS"},
                          {std::string(Cust::zip), "66011"},
                          {std::string(Cust::phone), "555-" + digits(n % 10000, 4)},
                          {std::string(Cust::acctcat), "RESIDENT"},
                          {std::string(Cust::typepaycd), "CREDITCARD"}});
    }
    writes.commit();
}

void addOrders(const std::shared_ptr<engine::Store>& store) {
    engine::OpenTable orders(store, Ord::kTable, engine::UseMode::Exclusive);
    engine::OpenTable lines(store, Ln::kTable, engine::UseMode::Exclusive);
    engine::StoreTransaction writes(*store);
    // Every line comes to 10 x 2.5 = 25. The order totals below are written out from that, 75 for
    // three lines and 12,500 for 500, so a change of price, quantity or line count must be carried
    // over to them.
    const auto line = [&lines](const std::string& number, int n) {
        lines.append({{std::string(Ln::ordernumbr), number},
                      {std::string(Ln::linenumbr), n},
                      {std::string(Ln::partnumbr), "CHAIR"},
                      {std::string(Ln::partdesc), "Folding chair"},
                      {std::string(Ln::orderqnty), 10.0},
                      {std::string(Ln::price1), 2.5},
                      {std::string(Ln::priceext), 25.0}});
    };
    for (int n = 1; n <= kOrders; ++n) {
        const std::string number = digits(100000 + n, 7);
        const bool big = n == kOrders;
        // Days stop at 28, so every month can take them. The dates repeat every 84 orders: n = 1
        // gives 2027-02-02, n = 2 gives 2026-03-03 and n = 84 gives 2026-01-01. Even n falls in
        // 2026 and odd n in 2027.
        const engine::Date out = engine::Date::fromYmd(2026 + n % 2, 1 + n % 12, 1 + n % 28);
        // The customer number and the company name both come from n % kCustomers + 1, the n that
        // addCustomers counted with, so each order names a customer that was made: n = 1 is for
        // 100002 and n = 100,000 for 100001. By its n the last order would be PLACED, so its
        // status is set apart.
        orders.append({{std::string(Ord::ordernumbr), big ? std::string(kBigOrder) : number},
                       {std::string(Ord::custnumbr), digits(100000 + n % kCustomers + 1, 6)},
                       {std::string(Ord::status), big ? "POSTED" : status(n)},
                       {std::string(Ord::toshipdt), out},
                       {std::string(Ord::orderdt), engine::Date::fromYmd(2025, 12, 1)},
                       {std::string(Ord::billco), companyName(n % kCustomers + 1)},
                       {std::string(Ord::shipco), "SHIP CO"},
                       {std::string(Ord::ordtot), big ? 12500.0 : 75.0},
                       {std::string(Ord::placer1), "USR"}});
        const int count = big ? kBigOrderLines : 3;
        for (int l = 1; l <= count; ++l)
            line(big ? std::string(kBigOrder) : number, l);
    }
    // One transaction covers both tables: 100,000 orders and 99,999 x 3 + 500 = 300,497 lines.
    writes.commit();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fill_installation ROOT\n";
        return 2;
    }
    try {
        const data::InstallationLayout layout =
            data::makeInstallation(argv[1], data::InstallationKind::Demo);
        const std::shared_ptr<engine::Store> store = engine::Store::open(layout.data);
        addCustomers(store);
        addOrders(store);
        std::cout << "Installation of " << kCustomers << " customers and " << kOrders
                  << " orders made in " << layout.startIn.string() << "; order " << kBigOrder
                  << " has " << kBigOrderLines << " lines\n";
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    }
    return 0;
}
