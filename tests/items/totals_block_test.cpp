#include "grid_fixture.h"

#include "data/master_schedule.h"
#include "items/totals_block.h"
#include "ui/window_registry.h"

#include <cstdio>

namespace zentu::items::test {
namespace {

namespace Hdr = data::Order;

class TotalsBlockTest : public GridFixture {
public:
    void SetUp() override {
        GridFixture::SetUp();
        log.clear();
        // The block gets a raw pointer to this registry and a reference to *g, so both must exist
        // before it is built.
        windows = std::make_unique<ui::WindowRegistry>();
        windows->setOpener("OrdVuFrm", [this] { log += "OrdVuFrm "; });
        TotalsServices s;
        s.windows = windows.get();
        // Logs the number on the current row of the order table, so the log shows which order was
        // selected when the load was asked for.
        s.working.loadOrder = [this](shell::Globals&) {
            log += "Ordrload " + std::string(engine::trim(table("order").text(Hdr::ordernumbr))) +
                   " ";
            return true;
        };
        s.systemMenu = [this](bool on) { log += on ? "menu+ " : "menu- "; };
        totals = std::make_unique<TotalsBlock>(*g, s);
    }

    // Five priced lines: three plain, one without a base price, one partly subrented.
    void fiveLines() {
        // Each line starts at 2 x 10.00 = 20.00 less 4 percent, giving 19.20. Any repricing
        // therefore shows up in both the discount and the extension.
        for (int n = 1; n <= 5; ++n) {
            setLine(n, {{Line::partnumbr, "CHAIR"},
                        {Line::salescat, "RENT"},
                        {Line::price1, 10.0},
                        {Line::price2, n == 4 ? 0.0 : 10.0},
                        {Line::orderqnty, 2.0},
                        {Line::shipqnty, 2.0},
                        {Line::timeqty, 1.0},
                        {Line::discount, 4.0},
                        {Line::priceext, 19.2},
                        {Line::subcount, n == 5 ? 1.0 : 0.0}});
        }
    }

    // "n discount extension" for lines 1 to 5.
    std::string linesShown() {
        std::string out;
        for (int n = 1; n <= 5; ++n) {
            char row[64];
            std::snprintf(row, sizeof row, "%d %.2f %.2f\n", n, lineNumber(n, Line::discount),
                          lineNumber(n, Line::priceext));
            out += row;
        }
        return out;
    }

    // Compared as a whole string, including the space after each word, so a missing, extra or
    // reordered call fails the test.
    std::string log;
    std::unique_ptr<ui::WindowRegistry> windows;
    std::unique_ptr<TotalsBlock> totals;
};

TEST_F(TotalsBlockTest, OverridesRepriceTheLinesOnlyWhenTheUserSaysYes) {
    const std::string untouched = "1 4.00 19.20\n2 4.00 19.20\n3 4.00 19.20\n4 4.00 19.20\n"
                                  "5 4.00 19.20\n";
    struct Case {
        const char* name;
        bool percent;
        bool yes;
        // nullptr means the lines must still match the untouched text.
        const char* lines;
        double prcntdscnt;
        double usetdscnt;
    };
    const std::vector<Case> cases = {
        // The subrented unit of line 5 takes no discount (half of the line's units: 5 percent),
        // and its extension agrees with that; line 4 has no base price and keeps its extension.
        {"percent, yes", true, true,
         "1 10.00 18.00\n2 10.00 18.00\n3 10.00 18.00\n4 4.00 19.20\n5 5.00 19.00\n", 10, 0},
        {"percent, no", true, false, nullptr, 10, 7},
        {"override, yes", false, true,
         "1 0.00 20.00\n2 0.00 20.00\n3 0.00 20.00\n4 4.00 19.20\n5 0.00 20.00\n", 0, 12},
        {"override, no", false, false, nullptr, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fiveLines();
        setOrder({{Hdr::prcntdscnt, 3.0}, {Hdr::usetdscnt, 7.0}});
        dialogs.answer(c.yes ? platform::Answer::Yes : platform::Answer::No);
        if (c.percent) {
            // The enter call comes first, as the leave handler is given only the new value and the
            // old one has to be known for comparing or restoring.
            totals->enterPrcntDscnt();
            totals->leavePrcntDscnt(10);
        } else {
            totals->enterUserSetDscnt();
            totals->leaveUserSetDscnt(12);
        }
        EXPECT_EQ(linesShown(), c.lines ? c.lines : untouched);
        EXPECT_EQ(table("tmporder").number(Hdr::prcntdscnt), c.prcntdscnt);
        EXPECT_EQ(table("tmporder").number(Hdr::usetdscnt), c.usetdscnt);
        // The order counts as changed in all four cases, even when the user answers No.
        EXPECT_FALSE(g->nochanges);
    }
    EXPECT_NE(dialogs.transcript().find("Restoring original discount override value!"),
              std::string::npos);
}

TEST_F(TotalsBlockTest, OtherOverridesMarkTheOrderChangedOnlyWithANewValue) {
    // Leaving with the value already there, here 0, must not clear nochanges; the later 25 must.
    totals->enterShipfrght();
    totals->leaveShipfrght(0);
    totals->enterUsetComAmt();
    totals->leaveUsetComAmt(0);
    EXPECT_TRUE(g->nochanges);
    totals->enterUsetComAmt();
    totals->leaveUsetComAmt(25);
    EXPECT_FALSE(g->nochanges);

    // Set again because the commission amount has already cleared it; otherwise the waiver check
    // would pass without the waiver doing anything.
    g->nochanges = true;
    totals->enterWaiverOvrd();
    totals->leaveWaiverOvrd(12);
    EXPECT_FALSE(g->nochanges);
    EXPECT_NE(dialogs.transcript().find("Please make sure the damage wiaver is correct."),
              std::string::npos);

    // Clear Totals blanks the boxes and leaves the stored totals.
    setOrder({{Hdr::ordtot, 55.0}});
    totals->cleartots();
    EXPECT_TRUE(totals->blanked());
    EXPECT_EQ(table("tmporder").number(Hdr::ordtot), 55);
}

TEST_F(TotalsBlockTest, MasterScheduleOrderIsOpenedByItsNumber) {
    struct Case {
        const char* name;
        bool file;
        // Used only when file is true. "103" is expected to load 0000103, so short numbers must be
        // matched to the seven-digit stored form.
        const char* handed;
        const char* log;
        const char* said;
    };
    // A posted order opens in the view window with the system menu off around it, while placed and
    // cancelled orders go through loadOrder. A number that matches no order, or is not a number,
    // gives the message and leaves the log empty.
    const std::vector<Case> cases = {
        {"no file", false, "", "", TotalsBlock::kNotAvailable},
        {"posted", true, "101", "menu- OrdVuFrm menu+ ", ""},
        {"open", true, "0000102", "Ordrload 0000102 ", ""},
        {"cancelled", true, "103", "Ordrload 0000103 ", ""},
        {"not on file", true, "999", "", "Order not Found"},
        {"bad number", true, "1' OR 1", "", "Order not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        company->createTable(data::Order::definition());
        company->createTable(data::OrdItem::definition());
        auto& orders = g->workAreas().use(company, data::Order::kTable);
        g->workAreas().use(company, data::OrdItem::kTable);
        for (const auto& [number, status] : std::vector<std::pair<const char*, const char*>>{
                 {"0000101", "POSTED"}, {"0000102", "PLACED"}, {"0000103", "CANCELLED!"}}) {
            orders.append({{std::string(Hdr::ordernumbr), std::string(number)},
                           {std::string(Hdr::status), std::string(status)}});
        }
        // Without this the temp table is never created, which is the "no file" case. The handOver
        // object goes out of scope before the button handler runs.
        if (c.file) {
            temp->createTable(data::MSOrdNum::definition());
            engine::OpenTable handOver(temp, data::MSOrdNum::kTable);
            handOver.append({{std::string(data::MSOrdNum::ordernumbr), std::string(c.handed)}});
        }
        totals->MSOrdBtn();
        EXPECT_EQ(log, c.log);
        // An empty string means that no message is looked for, not that the dialogs must have
        // stayed silent.
        if (*c.said) {
            EXPECT_NE(dialogs.transcript().find(c.said), std::string::npos)
                << dialogs.transcript();
        }
    }
}

} // namespace
} // namespace zentu::items::test
