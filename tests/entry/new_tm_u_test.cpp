// The time unit dialog: what it counts, what Apply Change changes, and Abandon Change.
#include "header_fixture.h"

#include "entry/new_tm_u.h"

namespace zentu::entry::test {
namespace {

namespace Line = data::OrdItem;

// Each test puts the order in place, calls opened(), edits, then ends with apply() or abandon(),
// and reads the result from the lines and the header. The header already holds the new quantity
// when the dialog opens, so the old one that a line must still have is taken from
// g->OriginalValue.
class NewTmUTest : public HeaderFixture {
public:
    // Five item lines: three at 1 DAY, one at 1 DAYS, one at 2 DAY; the order now 2 DAY, was 1.
    void fiveLines() {
        const char* units[] = {"DAY", "DAY", "DAYS", "DAY", "DAY"};
        const double quantities[] = {1, 1, 1, 2, 1};
        for (int n = 1; n <= 5; ++n) {
            setLine(n, "ITEM" + std::to_string(n), 10, 1);
            setLineFields(n, {{Line::timeunit, units[n - 1]}, {Line::timeqty, quantities[n - 1]}});
        }
        setHeader({{Hdr::timeqty, 2.0}, {Hdr::timeunit, "DAY"}});
        g->OriginalValue = engine::Value(1.0);
    }

    // "qty unit ext" of lines 1 to 5.
    std::string lines() {
        std::string out;
        for (int n = 1; n <= 5; ++n) {
            auto& l = line(n);
            out += orders::test::money(l.number(Line::timeqty)) + " " +
                   std::string(engine::trim(l.text(Line::timeunit))) + " " +
                   orders::test::money(l.number(Line::priceext)) + "\n";
        }
        return out;
    }

    NewTmUController dialog() {
        // The callback reads unitAnswer when it is called, so a test can change the answer between
        // two unitList() calls on one dialog.
        return NewTmUController(*g, [this] {
            log.push_back("LkupTmU");
            g->gvLkupVal = unitAnswer;
        });
    }

    std::string unitAnswer;
};

TEST_F(NewTmUTest, ApplyChangesExactlyTheLinesItCounts) {
    fiveLines();
    NewTmUController d = dialog();
    d.opened();
    EXPECT_EQ(d.message(), "Based on matching Original Time Quantities and Time Units, there are 3 "
                           "out of 5 items that will be changed.");
    d.apply();
    EXPECT_EQ(lines(), "2.00 DAY 20.00\n"
                       "2.00 DAY 20.00\n"
                       "1.00 DAYS 10.00\n"
                       "2.00 DAY 10.00\n"
                       "2.00 DAY 20.00\n");
    EXPECT_EQ(field(Hdr::timeunit), "DAY");
}

TEST_F(NewTmUTest, ANewUnitFromTheListGoesToTheLinesAndTheOrder) {
    fiveLines();
    NewTmUController d = dialog();
    d.opened();
    // An empty answer means the list was left without a choice, and the unit stays as it was.
    unitAnswer = "";
    d.unitList();
    EXPECT_EQ(d.newUnit(), "DAY");
    unitAnswer = "WEEK";
    d.unitList();
    d.apply();
    // Lines are still matched on the old unit DAY; WEEK is only what the matching ones receive.
    EXPECT_EQ(lines(), "2.00 WEEK 20.00\n"
                       "2.00 WEEK 20.00\n"
                       "1.00 DAYS 10.00\n"
                       "2.00 DAY 10.00\n"
                       "2.00 WEEK 20.00\n");
    EXPECT_EQ(field(Hdr::timeunit), "WEEK");
    EXPECT_EQ(logText(), "LkupTmU\nLkupTmU\n");
}

TEST_F(NewTmUTest, AbandonPutsTheOldQuantityBackAndChangesNoLine) {
    fiveLines();
    const std::string before = lines();
    NewTmUController d = dialog();
    d.opened();
    d.setNewUnit("week");
    d.abandon();
    // The quantity comes back from OriginalValue, and the typed unit never reaches the order.
    EXPECT_EQ(field(Hdr::timeqty) + " " + field(Hdr::timeunit), "1.00 DAY");
    EXPECT_EQ(lines(), before);
}

TEST_F(NewTmUTest, TheExtensionFollowsTheOrdersDiscountDisplay) {
    const struct Case {
        const char* name;
        bool discountTotal;
        const char* expected;
    } cases[] = {
        {"line discounts", false, "540.00"},
        {"one total discount", true, "600.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setLine(1, "CHAIR", 50, 4);
        setLineFields(1, {{Line::timeunit, "DAY"}, {Line::discount, 10.0}});
        setHeader({{Hdr::timeqty, 3.0}, {Hdr::timeunit, "DAY"}, {Hdr::dscnttotal, c.discountTotal}});
        g->OriginalValue = engine::Value(1.0);
        NewTmUController d = dialog();
        d.opened();
        d.apply();
        // Both cases start from 50 x 4 x 3 = 600. The line's 10 percent comes off, giving 540,
        // only when the order does not use one total discount.
        EXPECT_EQ(orders::test::money(line(1).number(Line::priceext)), c.expected);
    }
}

} // namespace
} // namespace zentu::entry::test
