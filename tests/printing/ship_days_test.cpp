// Transit days of the working order's shipping method.
#include "printing_fixture.h"

#include "printing/ship_days.h"

#include "data/carrier_zones.h"
#include "data/customers.h"

namespace zentu::printing::test {
namespace {

class ShipDaysTest : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        data->createTable(d::ShipTo::definition());
        data->createTable(d::AcctInfo::definition());
        g->workAreas().use(data, d::ShipTo::kTable).appendBlank();
        g->workAreas().use(data, d::AcctInfo::kTable).appendBlank();
        data->createTable(d::UPSZip::definition());
        engine::OpenTable zones(data, d::UPSZip::kTable);
        // Out of prefix order on purpose: the zones are read by prefix.
        for (const auto& [low, days] :
             {std::pair{"661", 3}, std::pair{"010", 1}, std::pair{"900", 5}, std::pair{"300", 2}}) {
            zones.appendBlank();
            zones.replace({{d::UPSZip::lowzip, Value(low)}, {d::UPSZip::grnddays, Value(days)}});
            zones.update();
        }
    }
};

TEST_F(ShipDaysTest, ByTheCodeThenByTheZoneOfTheZip) {
    const struct {
        const char* via;
        const char* shipZip;
        const char* customerZip;
        int days;
        bool note;
    } cases[] = {
        {"UPS 2D", "66102", "", 2, false},  // the day code comes first
        {"1D AIR", "", "", 1, false},       // whatever the zip codes
        {"3d", "", "", 3, false},
        {"UPS", "66102", "30301", 3, false}, // the delivery zip's zone
        {"UPS", "00000", "30301", 2, false}, // a zip of no value: the customer's
        {"UPS", "30000", "", 2, false},      // on a zone's lowest prefix
        {"UPS", "29999", "", 1, false},      // below it: the zone before
        {"UPS", "99950", "", 5, false},      // above every zone: the last
        {"UPS", "00501", "", 0, false},      // below every zone: none
        {"UPS", "", "", 0, true},
        {"FEDEX", "66102", "", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.via) + " " + c.shipZip + " " + c.customerZip);
        dialogs.clearTranscript();
        set(d::TmpOrder::kTable, {{d::Order::shipviacd, Value(c.via)}});
        set(d::ShipTo::kTable, {{d::ShipTo::zip, Value(c.shipZip)}});
        set(d::AcctInfo::kTable, {{d::AcctInfo::zip, Value(c.customerZip)}});
        g->workAreas().select(d::Order::kTable);
        EXPECT_EQ(ShipDays(*g), c.days);
        EXPECT_EQ(dialogs.transcript().find("SHIPDAY PROBLEM.") != std::string::npos, c.note)
            << dialogs.transcript();
        EXPECT_EQ(g->workAreas().selected()->alias(), table(d::Order::kTable).alias());
    }
}

TEST_F(ShipDaysTest, WithoutTheZoneTableUpsGivesNoDays) {
    data->eraseTable(d::UPSZip::kTable);
    set(d::TmpOrder::kTable, {{d::Order::shipviacd, Value("UPS")}});
    set(d::ShipTo::kTable, {{d::ShipTo::zip, Value("66102")}});
    EXPECT_EQ(ShipDays(*g), 0);
}

} // namespace
} // namespace zentu::printing::test
