// The order workstation with a rental location behind it: an inventory of rented and sold
// items, the location's availability tables, and an unsaved working order out 6/1/2027 and in
// 6/3/2027 in RENT start mode.
#pragma once

#include "data/availability.h"
#include "data/inventory.h"
#include "engine/text.h"
#include "order_fixture.h"
#include "orders/itm_chng.h"
#include "orders/line_booking.h"
#include "platform/dates.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace zentu::orders::test {

inline engine::Date june(int day) {
    return engine::Date::fromYmd(2027, 6, day);
}

// Rounds to the nearest whole number, halves away from zero, and keeps the sign: -1.0 becomes
// "-1", as overbooked days need.
inline std::string whole(double value) {
    return std::to_string(std::llround(value));
}

using Fields = std::initializer_list<std::pair<std::string_view, engine::Value>>;

// Its helpers are public so that tables of cases can drive them from their rows.
class LineBookingFixture : public OrderFixture {
public:
    // The tables have to exist before addItem can fill them. Derived fixtures call this first and
    // then add their own records.
    void SetUp() override {
        OrderFixture::SetUp();
        g->gvWsId = "WS1";
        // Today is set before the out date of 6/1/2027, so the order lies wholly in the future
        // whatever the real date is.
        g->clock().set(engine::Date::fromYmd(2027, 5, 20));
        company->createTable(data::Invt::definition());
        company->createTable(data::Avail::definition());
        company->createTable(data::AvailDtl::definition());
        // The last two arguments are the quantity on hand and the price. Many expected values rest
        // on them: 3 of 10 chairs leave 7, and a third tent is one more than the location owns.
        addItem("CHAIR", "RENT", 10, 5);
        addItem("TENT", "RENT", 2, 100);
        addItem("PLATE", "SALE", 20, 2);
        addItem("CANDLE", "SALE", 2, 1);
        // The one item priced by time: 8.00 a day or 30.00 a week, with no price for other units.
        addItem("LINEN", "RENT", 30, 9,
                {{data::Invt::tmupricing, true},
                 {data::Invt::timeunit(1), "DAY"},
                 {data::Invt::tmuprice(1), 8.0},
                 {data::Invt::timeunit(2), "WEEK"},
                 {data::Invt::tmuprice(2), 30.0}});
        setHeader({{data::Order::toshipdt, june(1)}, {data::Order::instoredt, june(3)}});
    }

    // The fields in more are written last, so they can add to the basic values or replace them.
    void addItem(const std::string& item, const std::string& salescat, double onHand, double price,
                 Fields more = {}) {
        engine::OpenTable items(company, data::Invt::kTable);
        items.append({{std::string(data::Invt::part_numbr), item},
                      {std::string(data::Invt::desc), item + " desc"},
                      {std::string(data::Invt::salescat), salescat},
                      {std::string(data::Invt::on_hand), onHand},
                      {std::string(data::Invt::price), price},
                      {std::string(data::Invt::taxsw), true}});
        items.replace(more);
    }

    void setItem(const std::string& item, Fields values) {
        engine::OpenTable items(company, data::Invt::kTable);
        items.setOrder("itemnum");
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on with the item unchanged.
        ASSERT_TRUE(items.seek(engine::Value(item)));
        items.replace(values);
    }

    double itemValue(const std::string& item, std::string_view field) {
        engine::OpenTable items(company, data::Invt::kTable);
        items.setOrder("itemnum");
        // ASSERT cannot be used in a function that returns a value, so a missing item is reported
        // and the read still goes ahead.
        EXPECT_TRUE(items.seek(engine::Value(item)));
        return items.number(field);
    }

    void setHeader(Fields values) {
        auto& header = table("tmporder");
        header.go(1);
        header.replace(values);
        header.update();
    }

    // Returns the shared tmpitems table moved to record n, not a copy of the line. A later call
    // with another number also moves a reference obtained earlier, so read the values before
    // asking for the next line.
    engine::OpenTable& line(int n) {
        auto& items = table("tmpitems");
        items.go(n);
        return items;
    }

    // Leaves tmpitems on line n, which is what lets a test call ItmChng again for the same line
    // without naming it.
    void setLineFields(int n, Fields values) {
        auto& items = line(n);
        items.replace(values);
        items.update();
    }

    // Types an item number and quantity on line n, as the items window does, and runs ItmChng.
    void enter(int n, const std::string& item, double qty) {
        // Item and quantity are written together, so ItmChng sees one change rather than two.
        setLineFields(n, {{data::OrdItem::partnumbr, item}, {data::OrdItem::orderqnty, qty}});
        ItmChng(*g, services);
    }

    // What the location holds, one line each, sorted: day rows that hold something
    // ("06/01/2027 CHAIR 3/7 sub 0/0": ordered/available), detail rows that book something
    // ("06/01/2027 CHAIR [0000101|WS1] 3 sub 0/0") and the committed quantity of every item.
    std::string holdings() {
        std::vector<std::string> rows;
        {
            engine::OpenTable days(company, data::Avail::kTable);
            for (days.goTop(); !days.eof(); days.skip()) {
                const double ordered = days.number(data::Avail::ordered);
                const double subrent = days.number(data::Avail::subrent);
                const double subbooked = days.number(data::Avail::subbooked);
                // A day counts as empty only if nothing is ordered or subrented and the available
                // quantity is back at the owned one. A booking that was fully released therefore
                // disappears from the text, while a wrong available count still shows.
                if (ordered == 0 && subrent == 0 && subbooked == 0 &&
                    days.number(data::Avail::available) == days.number(data::Avail::owned)) {
                    continue;
                }
                rows.push_back(platform::formatDate(days.date(data::Avail::date)) + " " +
                               std::string(engine::trim(days.text(data::Avail::partnumbr))) + " " +
                               whole(ordered) + "/" + whole(days.number(data::Avail::available)) +
                               " sub " + whole(subrent) + "/" + whole(subbooked));
            }
        }
        {
            engine::OpenTable detail(company, data::AvailDtl::kTable);
            for (detail.goTop(); !detail.eof(); detail.skip()) {
                const double qty = detail.number(data::AvailDtl::orderqty);
                const double subrent = detail.number(data::AvailDtl::subrent);
                const double subbooked = detail.number(data::AvailDtl::subbooked);
                if (qty == 0 && subrent == 0 && subbooked == 0) {
                    continue;
                }
                // The order number is not trimmed. An unsaved order shows as seven blanks, as in
                // "[       |WS1]".
                rows.push_back(platform::formatDate(detail.date(data::AvailDtl::date)) + " " +
                               std::string(engine::trim(detail.text(data::AvailDtl::partnumbr))) +
                               " [" + detail.text(data::AvailDtl::ordernumbr) + "|" +
                               std::string(engine::trim(detail.text(data::AvailDtl::wsid))) + "] " +
                               whole(qty) + " sub " + whole(subrent) + "/" + whole(subbooked));
            }
        }
        {
            engine::OpenTable items(company, data::Invt::kTable);
            for (items.goTop(); !items.eof(); items.skip()) {
                // Written for items with nothing committed too, so the text has one such row for
                // each inventory record.
                rows.push_back("committed " +
                               std::string(engine::trim(items.text(data::Invt::part_numbr))) + " " +
                               whole(items.number(data::Invt::committed)));
            }
        }
        // Makes the text independent of record order. Within a day and item the totals come before
        // the detail, because a digit or minus sign sorts before "[", and the committed rows come
        // last.
        std::sort(rows.begin(), rows.end());
        std::string out;
        for (const auto& row : rows) {
            out += row + "\n";
        }
        return out;
    }

    // The rows of one item's booking by this order, without the committed lines.
    std::string bookings() {
        std::string out;
        std::istringstream in(holdings());
        for (std::string row; std::getline(in, row);) {
            if (!row.starts_with("committed")) {
                out += row + "\n";
            }
        }
        return out;
    }

    // Gives case rows that hold only a fixture reference a way to the globals, for example to
    // change the start mode.
    shell::Globals& globals() { return *g; }

    // A fresh installation for the next row of a table of cases.
    void fresh() {
        // The order matters: the old installation is torn down before its files are deleted, and
        // SetUp then creates the tables in the emptied folder. SetUp is virtual, so a derived
        // fixture's own records come back too.
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(m_root.path())) {
            std::filesystem::remove_all(entry.path());
        }
        dialogs = platform::ScriptedDialogs(); // nothing shown or queued by the row before
        SetUp();
    }

    // Passed to each ItmChng call. A test can fill it in first, for example with the windows
    // ItmChng may open.
    LineBookingServices services;
};

} // namespace zentu::orders::test
