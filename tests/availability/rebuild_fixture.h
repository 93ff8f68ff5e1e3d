// The availability fixture with saved orders: Order and OrdItem in the data folder, orders and
// lines made in a few words, and each saved order booked line by line as order processing
// books it.
#pragma once

#include "availability_fixture.h"
#include "data/orders.h"

#include <string>

namespace zentu::availability::test {

// An order line before it is stored. Tests fill it by position, as in {"NAPKIN", 10, "SALE", "",
// 0, 0, true}, so reordering the fields would change what they mean. Item and quantity alone give
// a rental line.
struct SavedLine {
    std::string item;
    double qty = 1;
    std::string salescat = "RENT";
    std::string unitid;
    double setuphrs = 0;
    double cleanuphrs = 0;
    bool nodeplete = false;
};

class RebuildFixture : public AvailabilityFixture {
protected:
    // The base set-up provides the store behind data, so the two tables can only be added after
    // it.
    void SetUp() override {
        AvailabilityFixture::SetUp();
        data->createTable(data::Order::definition());
        data->createTable(data::OrdItem::definition());
    }

    // Stores the order row alone and books nothing, so a test can leave the availability to the
    // rebuild or call bookLine itself.
    void addOrder(const std::string& number, const std::string& cleared, const std::string& status,
                  Date out, Date in, engine::DateTime eventStart = {},
                  engine::DateTime eventEnd = {}) {
        engine::OpenTable orders(data, data::Order::kTable);
        orders.append({{std::string(data::Order::ordernumbr), number},
                       {std::string(data::Order::cleared), cleared},
                       {std::string(data::Order::status), status},
                       {std::string(data::Order::toshipdt), out},
                       {std::string(data::Order::instoredt), in},
                       {std::string(data::Order::longterm), true},
                       {std::string(data::Order::eventst), eventStart},
                       {std::string(data::Order::eventen), eventEnd}});
    }

    // The item needs no inventory row: the recount test stores a line for one that Invt lacks.
    void addLine(const std::string& order, int line, const SavedLine& l) {
        engine::OpenTable lines(data, data::OrdItem::kTable);
        lines.append({{std::string(data::OrdItem::ordernumbr), order},
                      {std::string(data::OrdItem::linenumbr), line},
                      {std::string(data::OrdItem::partnumbr), l.item},
                      {std::string(data::OrdItem::orderqnty), l.qty},
                      {std::string(data::OrdItem::salescat), l.salescat},
                      {std::string(data::OrdItem::unitid), l.unitid},
                      {std::string(data::OrdItem::setuphrs), l.setuphrs},
                      {std::string(data::OrdItem::cleanuphrs), l.cleanuphrs},
                      {std::string(data::OrdItem::nodeplete), l.nodeplete}});
    }

    // Books one rented line of a saved order as the line booking does: its whole window.
    void bookLine(const std::string& order, const std::string& item, Date out, Date in,
                  double qty) {
        SetAvail(*g, booking(item, order, out, in, qty));
    }

    // Overwrites the committed figure directly, so a test can plant a wrong value for the recount
    // to correct. The item must exist; if it does not, the ASSERT leaves only this helper and the
    // calling test goes on.
    void setItemCommitted(const std::string& item, double committed, const std::string& salescat) {
        engine::OpenTable items(data, data::Invt::kTable);
        items.setOrder("itemnum");
        ASSERT_TRUE(items.seek(engine::Value(item)));
        items.replace({{data::Invt::committed, committed}, {data::Invt::salescat, salescat}});
    }

    // Invt's committed quantities, one "ITEM committed" line per item in item order.
    std::string committed() const {
        engine::OpenTable items(data, data::Invt::kTable);
        items.setOrder("itemnum");
        std::string out;
        for (items.goTop(); !items.eof(); items.skip())
            out += trimmed(items.text(data::Invt::part_numbr)) + " " +
                   whole(items.number(data::Invt::committed)) + "\n";
        return out;
    }
};

// Turns a clock time into seconds after midnight: 9:30 becomes 9 * 3600 + 30 * 60 = 34200.
inline engine::DateTime at(Date date, int hour, int minute = 0) {
    return engine::DateTime(date, hour * 3600 + minute * 60);
}

} // namespace zentu::availability::test
