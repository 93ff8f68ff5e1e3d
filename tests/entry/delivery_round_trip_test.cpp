// A common venue picked in the delivery window, saved with the order and loaded again.
#include "entry/ship_frm.h"

#include "data/company.h"
#include "orders/ordrload.h"
#include "orders/set_ship_to.h"
#include "orders/working_order.h"
#include "ui/window_registry.h"

#include "../orders/load_fixture.h"

#include <gtest/gtest.h>

namespace zentu::entry {
namespace {

namespace Ship = data::ShipTo;
namespace Hdr = data::Order;

// Follows one delivery address through its whole path: picked by the window's search, written with
// the order, cleared by a new order and read back by a load. Two shipto records share a location
// number, so the number alone cannot tell them apart and the venue flag on the order has to
// decide. The window controller stays alive throughout, and its caption is read after the reset
// and again after the load.
class DeliveryRoundTrip : public orders::test::LoadFixture {};

TEST_F(DeliveryRoundTrip, PickedVenueComesBackAsTheVenueInCommonVenues) {
    table("acctinfo").go(addCustomer("000124"));
    auto& shipTo = table("shipto");
    // Both records get location 000012; only the account differs. The common venue under -00001 is
    // appended last, so recno() after the loop is its record.
    for (const char* account : {"000124", "-00001"}) {
        shipTo.append({{std::string(Ship::acctnum), account},
                       {std::string(Ship::locatnum), "000012"},
                       {std::string(Ship::typeabbr), "CS"},
                       {std::string(Ship::accttypnum), std::string("CS") + account},
                       {std::string(Ship::company), std::string("HALL OF ") + account}});
    }
    const std::int64_t venue = shipTo.recno();
    auto& co = table("co_ctrl");
    co.replace(data::CoCtrl::newshipop1, 2);
    co.update();

    // Picked in Common Venues.
    ShipFrmServices services;
    services.openSearch = [&] { g->selectedrn = venue; };
    ShipFrmController window(*g, services);
    // Must be set before the find, which runs for the venue list chosen here.
    g->gvCommonVenue = "C";
    window.findDeliveryRecord();

    // Saved with the order.
    auto& header = table("tmporder");
    header.replace({{Hdr::ordernumbr, "0000042"}, {Hdr::custnumbr, "000124"}});
    header.update();
    enter(1, "CHAIR", 2);
    // Queued ahead of the calls below, since a scripted dialog needs its answer before the
    // question comes.
    dialogs.answer(platform::Answer::Yes);
    orders::SetShipTo(*g);
    saveWorkingOrder();
    positionOn("0000042");
    const auto& saved = table("order");
    EXPECT_EQ(std::string(saved.logical(Hdr::comvenue) ? "venue " : "own ") +
                  saved.text(Hdr::shiptonum),
              "venue 000012");

    // A new order, then the saved one loaded again.
    ui::WindowRegistry windows;
    orders::WorkingOrderServices working;
    working.windows = &windows;
    orders::OrdInit(*g, working);
    // Shows that the new order put the caption back, so Common Venues at the end must come from
    // the load.
    EXPECT_EQ(window.refresh().venueCaption, "Customer Venues");
    positionOn("0000042");
    ASSERT_TRUE(orders::Ordrload(*g, orders::WorkingOrderServices{})) << dialogs.transcript();
    const auto& ship = table("tmpship");
    // A load that went by number alone could bring back 000124/000012, the customer's own hall.
    EXPECT_EQ(std::string(engine::trim(ship.text(Ship::acctnum))) + "/" +
                  ship.text(Ship::locatnum) + " " +
                  std::string(engine::trim(ship.text(Ship::company))),
              "-00001/000012 HALL OF -00001");
    EXPECT_EQ(window.refresh().venueCaption, "Common Venues");
}

} // namespace
} // namespace zentu::entry
