// The keyboard save: which orders it refuses, and how it hands a savable one to placing.
#include "orders/pre_place.h"

#include "order_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Value;

// An order that must not be saved, with the exact dialog text that says why. The name also becomes
// the last part of the test's name, so it may hold letters and digits but no blanks.
struct RefusalCase {
    const char* name;
    const char* status;
    engine::Date out;
    const char* acctnum;
    std::string transcript;
};

// GoogleTest finds this by the argument's type and prints the case by its name instead of dumping
// the bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

const engine::Date kOut = engine::Date::fromYmd(2026, 6, 12);

class PrePlaceTest : public test::OrderFixture {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        // Takes the place of the real placing and notes the total and the message flag as they are
        // at that moment. A total worked out too late, or a flag switched off for the call, would
        // show in the text.
        procedures.add("OrdPlace", [this] {
            placed += "placed at " + test::money(table("tmporder").number(d::Order::ordtot)) +
                      (g->gvShowPaymentMsg ? " with payment messages\n" : "\n");
        });
        g->gvShowPaymentMsg = true;
        // The starting order can be saved, so a refusal comes from what the case itself changes.
        setOrder("OPEN", kOut, "000012");
    }
    void setOrder(const char* status, engine::Date out, const char* acctnum) {
        table("tmporder")
            .replace({{d::Order::status, Value(status)}, {d::Order::toshipdt, Value(out)}});
        table("tmporder").update();
        table("acctinfo").replace(d::AcctInfo::acctnum, Value(acctnum));
        table("acctinfo").update();
    }

    shell::ProcedureRegistry procedures;
    std::string placed;
};

class PrePlaceRefusal : public PrePlaceTest, public ::testing::WithParamInterface<RefusalCase> {};

// An empty placed proves that the refusal comes before the placing procedure is run, not merely
// that a message was shown.
TEST_P(PrePlaceRefusal, SavesNothing) {
    const RefusalCase& c = GetParam();
    setOrder(c.status, c.out, c.acctnum);
    PrePlace(*g, procedures);
    EXPECT_EQ(dialogs.transcript(), c.transcript);
    EXPECT_EQ(placed, "");
}

// The buttons, text and answer shared by the three posted refusals; the title in front differs.
const std::string kPosted = "[Ok] Order status prevents saving this way. / Use the Order Actions "
                            "menu. -> Ok\n";

// IN PROCESS is refused with the same title as POSTED. The exclamation mark matters: CANCELLED!
// counts as posted, while plain CANCELLED is saved in the test below. The date limit is tested
// from both sides: 31 December 1989 counts as no date, 1 January 1990 as a real one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrePlaceRefusal,
    ::testing::Values(
        RefusalCase{"Posted", "POSTED", kOut, "000012",
                    "message \"Order is already posted.\" " + kPosted},
        RefusalCase{"Invoiced", "IN PROCESS", kOut, "000012",
                    "message \"Order is already posted.\" " + kPosted},
        RefusalCase{"PostedCancelled", "CANCELLED!", kOut, "000012",
                    "message \"Order is posted as CANCELLED!.\" " + kPosted},
        RefusalCase{"NoOutDate", "OPEN", engine::Date(), "000012",
                    "message \"\" [Ok] No OUT DATE yet.  Dates must be specified before you can "
                    "invoice. -> Ok\n"},
        RefusalCase{"OutDateBefore1990", "OPEN", engine::Date::fromYmd(1989, 12, 31), "000012",
                    "message \"\" [Ok] No OUT DATE yet.  Dates must be specified before you can "
                    "invoice. -> Ok\n"},
        RefusalCase{"NoCustomer", "OPEN", kOut, "",
                    "message \"\" [Ok] Customer must be selected to place an order. -> Ok\n"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The charges are worked out before placing; placing itself runs with the payment messages as
// the user has them.
TEST_F(PrePlaceTest, RecalculatesThenPlacesAndRestoresTheCaller) {
    struct Case {
        const char* name;
        const char* status;
        engine::Date out;
    };
    // A cancelled (not posted) order and a copied order dated 1 January 1990 are saved.
    const Case cases[] = {
        {"open", "OPEN", kOut},
        {"cancelled, not posted", "CANCELLED", kOut},
        {"copied order of 1990", "OPEN", engine::Date::fromYmd(1990, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placed.clear();
        // One line of 10.0 and 2.0 gives the 20.00 that the placing procedure must already find in
        // the order.
        setLine(1, "CHAIR", 10.0, 2.0);
        setOrder(c.status, c.out, "000012");
        // Another table is selected and given an order of its own, so that a save which left
        // either changed behind it would be caught.
        g->workAreas().select("shipto");
        table("shipto").setOrder("csloc");
        PrePlace(*g, procedures);
        // Comparing the whole text also proves that placing ran once: a second run would add a
        // second line.
        EXPECT_EQ(placed, "placed at 20.00 with payment messages\n");
        EXPECT_TRUE(g->gvShowPaymentMsg);
        EXPECT_EQ(g->workAreas().selected(), &table("shipto"));
        EXPECT_EQ(table("shipto").order(), "csloc");
    }
    EXPECT_EQ(dialogs.unexpected().size(), 0u);
}

} // namespace
} // namespace zentu::orders
