// The order-entry workstation of entry_fixture.h with a small delivery file: two customers with
// their own locations (one removed), and two common venues.
#pragma once

#include "data/customers.h"
#include "data/orders.h"
#include "entry/ship_frm.h"

#include "entry_fixture.h"

#include <functional>
#include <string>

namespace zentu::entry::test {

namespace Ship = data::ShipTo;

struct Location {
    std::string acctnum;
    std::string locatnum;
    std::string company;
    std::string lastname;
    std::string phone;
    bool removed = false;
};

class DeliveryFixture : public EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        // shipto as start-up opens it: shared, row-buffered.
        g->workAreas().close(Ship::kTable);
        g->workAreas().use(company, Ship::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        acme = addCustomer({"000123", "ACME PARTY", "Zeller", "10001", "", ""});
        beta = addCustomer({"000234", "BETA EVENTS", "Adams", "20002", "", ""});
        services.windows = &windows;
        services.openSearch = [this] {
            if (pick) {
                pick();
            }
        };
    }

    std::int64_t addLocation(const Location& row) {
        auto& shipTo = table("shipto");
        shipTo.appendBlank();
        const std::string kind = row.removed ? "X" : "CS";
        shipTo.replace({{Ship::acctnum, row.acctnum},
                        {Ship::locatnum, row.locatnum},
                        {Ship::accttype, "SHIPTO"},
                        {Ship::typeabbr, kind},
                        {Ship::accttypnum, (row.removed ? "X " : "CS") + row.acctnum},
                        {Ship::company, row.company},
                        {Ship::lastname, row.lastname},
                        {Ship::phone, row.phone},
                        {Ship::intmemo, "inside " + row.company},
                        {Ship::extmemo, "invoice " + row.company}});
        shipTo.update();
        shipTo.unlock();
        return shipTo.recno();
    }

    // Records 1 to 7.
    void addSmallShipTo() {
        addLocation({"000123", "000001", "HALL ONE", "Smith", "555-111-0001"});
        addLocation({"000123", "000002", "BARN", "Jones", "555-111-0002"});
        addLocation({"000123", "000003", "OLD SHED", "Brown", "555-111-0003", true});
        addLocation({"000123", "000012", "GARDEN", "Green", "(555)111-0012"});
        addLocation({"000234", "000001", "BETA LOFT", "Adams", "555-222-0001"});
        addLocation({"-00001", "000001", "CITY PARK", "Park", "555-333-0001"});
        addLocation({"-00001", "000012", "TOWN HALL", "Hall", "555-000-0012"});
    }

    void focusCustomer(std::int64_t recno) { table("acctinfo").go(recno); }
    void noCustomer() { table("acctinfo").go(1); }

    // The working delivery record: "<acctnum>/<locatnum> <accttypnum> <company>".
    std::string ship() {
        const auto& t = table("tmpship");
        return std::string(engine::trim(t.text(Ship::acctnum))) + "/" +
               std::string(engine::trim(t.text(Ship::locatnum))) + " " +
               std::string(engine::trim(t.text(Ship::accttypnum))) + " " +
               std::string(engine::trim(t.text(Ship::company)));
    }

    // Every shipto record in record order, one line each:
    // "<recno> <acctnum>/<locatnum> <accttypnum> <company>".
    std::string shipToLines() {
        auto& t = table("shipto");
        const std::string order = t.order();
        const std::int64_t at = t.recno();
        t.setOrder({});
        std::string lines;
        for (t.goTop(); !t.eof(); t.skip()) {
            lines += std::to_string(t.recno()) + " " +
                     std::string(engine::trim(t.text(Ship::acctnum))) + "/" +
                     std::string(engine::trim(t.text(Ship::locatnum))) + " " +
                     std::string(engine::trim(t.text(Ship::accttypnum))) + " " +
                     std::string(engine::trim(t.text(Ship::company))) + "\n";
        }
        t.setOrder(order);
        if (at >= 1 && at <= t.recordCount()) {
            t.go(at);
        }
        return lines;
    }

    // Whether shipto holds a change pending or a lock: nothing of the window may wait there.
    bool shipToSettled() {
        auto& t = table("shipto");
        for (std::int64_t n = 1; n <= t.recordCount(); ++n) {
            if (t.holdsLock(n)) {
                return false;
            }
        }
        return !t.isModified();
    }

    // Fills tmpship from a shipto record, as a pick or a load does.
    void takeIntoOrder(std::int64_t recno) {
        auto& shipTo = table("shipto");
        shipTo.go(recno);
        auto& t = table("tmpship");
        t.gather(shipTo.scatter());
        t.update();
    }

    ShipFrmServices services;
    std::function<void()> pick; // what the search does when Find opens it
    std::int64_t acme = 0;
    std::int64_t beta = 0;
};

} // namespace zentu::entry::test
