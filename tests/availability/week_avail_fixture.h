// The rental location of the availability fixture with what the availability windows read:
// MiscData, the WkAvail grid, saved orders and the working order, and helpers that write day
// and detail rows and read the grid and the day list back as lines.
#pragma once

#include "availability/week_avail.h"
#include "availability_fixture.h"
#include "data/control.h"

#include <string>
#include <vector>

namespace zentu::availability::test {

namespace d = zentu::data;
using engine::Value;

// The location of the fixture with the work tables of the availability windows, saved orders
// and the working order, and the item of MiscData.search15c.
class WeekAvailFixture : public AvailabilityFixture {
protected:
    void SetUp() override {
        AvailabilityFixture::SetUp();
        temp->createTable(d::MiscData::definition());
        temp->createTable(d::WkAvail::definition());
        data->createTable(d::Order::definition());
        auto& areas = g->workAreas();
        // MiscData needs its one record before searchFor can write the item into it, and the grid
        // starts with two rows, the dates and the available figures. A multi-site window brings
        // the grid to four rows when it opens.
        areas.use(temp, d::MiscData::kTable, engine::UseMode::Exclusive).appendBlank();
        engine::OpenTable& grid = areas.use(temp, d::WkAvail::kTable, engine::UseMode::Exclusive);
        grid.appendBlank();
        grid.appendBlank();
        areas.use(data, d::Invt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(data, d::Order::kTable);
        searchFor("CHAIR");
        // The dates put the working order in the week of Monday 8 March 2027, which is the week a
        // window shows first unless a test changes them.
        workingOrder("", day(3, 10), day(3, 12), "Working Co");
    }

    void searchFor(const std::string& item) {
        engine::OpenTable& misc = g->workAreas().required("miscdata");
        misc.goTop();
        misc.replace(d::MiscData::search15c, Value(item));
        misc.update();
    }

    void workingOrder(const std::string&, engine::Date out, engine::Date in,
                      const std::string& company) {
        engine::OpenTable& working = g->workAreas().required("tmporder");
        working.goTop();
        working.replace({{d::Order::toshipdt, Value(out)},
                         {d::Order::instoredt, Value(in)},
                         {d::Order::billco, Value(company)}});
        working.update();
    }

    void savedOrder(const std::string& number, const std::string& company, engine::Date out,
                    engine::Date in) {
        // The order table must be open in its work area, as SetUp leaves it. The phone number is
        // the same for each order, and the list test reads it back.
        g->workAreas().required("order").append(
            {{std::string(d::Order::ordernumbr), Value(number)},
             {std::string(d::Order::billco), Value(company)},
             {std::string(d::Order::billphone), Value("555-0100")},
             {std::string(d::Order::toshipdt), Value(out)},
             {std::string(d::Order::instoredt), Value(in)}});
    }

    void dayRow(const std::shared_ptr<engine::Store>& store, std::string_view table,
                const std::string& item, engine::Date date, double owned, double ordered,
                double subrent = 0) {
        // The row goes in through a table object of its own, so the work areas keep their
        // selection and position. The store decides whose figures are written: data for this
        // location, shared for the whole company.
        engine::OpenTable days(store, table);
        days.append({{std::string(d::Avail::date), Value(date)},
                     {std::string(d::Avail::partnumbr), Value(item)},
                     {std::string(d::Avail::owned), Value(owned)},
                     {std::string(d::Avail::ordered), Value(ordered)},
                     {std::string(d::Avail::available), Value(owned - ordered)},
                     {std::string(d::Avail::subrent), Value(subrent)}});
    }

    void detailRow(const std::shared_ptr<engine::Store>& store, std::string_view table,
                   const std::string& item, engine::Date date, const std::string& order,
                   const std::string& wsid, double qty, const std::string& storecd = "MAIN") {
        engine::OpenTable detail(store, table);
        // An order number of blanks makes an unsaved booking, which then belongs to the
        // workstation in wsid. The store code matters for rows in the shared table, where several
        // locations book side by side.
        detail.append({{std::string(d::AvailDtl::date), Value(date)},
                       {std::string(d::AvailDtl::partnumbr), Value(item)},
                       {std::string(d::AvailDtl::ordernumbr), Value(order)},
                       {std::string(d::AvailDtl::wsid), Value(wsid)},
                       {std::string(d::AvailDtl::orderqty), Value(qty)},
                       {std::string(d::AvailDtl::storecd), Value(storecd)}});
    }

    // The grid as lines: the row label and its seven cells, trimmed.
    std::string week(const WkAvailController& window) const {
        std::string out;
        for (int row = 0; row < window.rows(); ++row) {
            out += WkAvailController::rowLabel(row);
            // The columns are the days of one week, 0 for Monday to 6 for Sunday, the same numbers
            // that clickDay takes.
            for (int column = 0; column < 7; ++column)
                out += " " + trimmed(window.cell(row, column));
            out += "\n";
        }
        return out;
    }

    // The list as lines: order, quantity, out date, bill co and store code per row.
    std::string listed() const {
        // The tmpavail area exists once a day click has filled it, so calling this earlier fails
        // in required. The order number is left untrimmed, so an unsaved booking shows seven
        // blanks, and a blank date comes out as its bare slashes. Reading moves the table to its
        // end.
        engine::OpenTable& rows = g->workAreas().required("tmpavail");
        std::string out;
        for (rows.goTop(); !rows.eof(); rows.skip())
            out += "[" + rows.text(d::TmpAvail::ordernumbr) + "] " +
                   whole(rows.number(d::TmpAvail::orderqty)) + " " +
                   trimmed(platform::formatDate(rows.date(d::TmpAvail::outdt))) + " " +
                   rtrimmed(rows.text(d::TmpAvail::billco)) + " @" +
                   trimmed(rows.text(d::TmpAvail::storecd)) + "\n";
        return out;
    }

    AvailabilityServices services() {
        AvailabilityServices s;
        // The callbacks stand in for the real windows and note what was asked for. They hold a
        // pointer to the fixture, so a controller given these services must not outlive the test.
        s.OrdVuPvt = [this](const std::string& number) { viewed.push_back(number); };
        s.showAvailLs = [this] { ++listsShown; };
        return s;
    }

    std::vector<std::string> viewed;
    // Counts how often the day list was asked to open, so a test can tell a click that found
    // bookings from one that did not.
    int listsShown = 0;
};

} // namespace zentu::availability::test
