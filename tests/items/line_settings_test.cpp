#include "items/invt_vue.h"
#include "items/line_settings.h"

#include "grid_fixture.h"
#include "ui/window_registry.h"

namespace zentu::items::test {
namespace {

namespace Hdr = data::Order;
using Column = ItmDtlLs::Column;

class LineSettingsTest : public GridFixture {};

// The full amount is 2 x 3 x 10 = 60, and 15 % off leaves 51. Under a flat rate the time quantity
// is left out, so 2 x 10 = 20 becomes 17. With one total discount the line keeps its 15 but the
// extension stays 60. With an override in use the typed discount is put back to 0.
TEST_F(LineSettingsTest, ItmDtlLsDiscountAndTaxCells) {
    struct Case {
        const char* name;
        double override_;
        bool oneTotal;
        bool flatRate;
        std::string typed;
        std::string line; // discount and extension
        std::string transcript;
    };
    // Quantity 2, time quantity 3, price 10.
    const Case cases[] = {
        {"15 % of 60", 0, false, false, "15", "15.0 51.00", ""},
        {"an override in use", 25, false, false, "15", "0.0 60.00",
         "note Item discount must be zero when discount override is in use. (until key) -> "
         "no key\n"},
        {"one total discount", 0, true, false, "15", "15.0 60.00", ""},
        {"flat rate", 0, false, true, "15", "15.0 17.00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The transcript is compared as a whole, so the note from the override case must not carry
        // over to the next.
        dialogs.clearTranscript();
        g->gvCoFlatRate = c.flatRate;
        setOrder({{Hdr::usetdscnt, c.override_}, {Hdr::dscnttotal, c.oneTotal}});
        setLine(3, {{Line::partnumbr, engine::Value(std::string("X"))},
                    {Line::orderqnty, 2.0},
                    {Line::timeqty, 3.0},
                    {Line::price1, 10.0}});
        ItmDtlLs settings(*g, nullptr);
        settings.cellLeft(3, Column::Discount, c.typed);
        char discount[16];
        std::snprintf(discount, sizeof discount, "%.1f", line(3).number(Line::discount));
        EXPECT_EQ(c.line, std::string(discount) + " " +
                              orders::test::money(line(3).number(Line::priceext)));
        EXPECT_EQ(c.transcript, dialogs.transcript());
    }
    g->gvCoFlatRate = false;
    ItmDtlLs settings(*g, nullptr);
    // The typed letter is stored as it stands, but only a capital "Y" turns the tax switch on. A
    // small "y" is kept in taxstatus with the switch off.
    for (const auto& [typed, taxsw] :
         std::vector<std::pair<std::string, bool>>{{"y", false}, {"Y", true}, {"N", false}}) {
        settings.cellLeft(4, Column::Tax, typed);
        EXPECT_EQ(taxsw, line(4).logical(Line::taxsw)) << typed;
        EXPECT_EQ(typed, line(4).text(Line::taxstatus));
    }
    settings.cellLeft(4, Column::Weight, "2.5");
    settings.skipWaiver(4, true);
    // std::to_string gives six decimals, "2.500000", and the first five characters are compared.
    EXPECT_EQ("2.500 Y", std::to_string(line(4).number(Line::weight)).substr(0, 5) + " " +
                             (line(4).logical(Line::skipwaiver) ? "Y" : "N"));
}

TEST_F(LineSettingsTest, QuittingItmDtlLsRunsCalculate) {
    int calculated = 0;
    // The callback counts its runs. Quitting must trigger it exactly once, so the order is not
    // recalculated twice.
    ItmDtlLs settings(*g, [&] { ++calculated; });
    EXPECT_EQ("Line# Item# Description Tax Discount % Weight Skip Waiver ", [] {
        std::string headings;
        for (const auto& column : ItmDtlLs::columns())
            headings += std::string(column.heading) + " ";
        return headings;
    }());
    settings.quit();
    EXPECT_TRUE(settings.closed());
    EXPECT_EQ(1, calculated);
}

// A window area whose top window the test names.
class NamedArea : public ui::WindowArea {
public:
    std::string top;
    std::string topmostName() const override { return top; }
    int width() const override { return 800; }
    int height() const override { return 600; }
};

// A stand-in window that records its release.
class StandIn : public ui::ProgramWindow {
public:
    // Adds itself to the registry on construction, so the registry has to outlive it. release()
    // takes the entry out again.
    StandIn(ui::WindowRegistry& registry, std::string name) : m_registry(registry), m_name(name) {
        registry.add(m_name, *this);
    }
    void show() override {}
    void hide() override {}
    void activate() override {}
    void refresh() override {}
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {}; }
    bool isShown() const override { return true; }
    void focusControl(std::string_view) override {}
    void setIcon(const std::string&) override {}
    void release() override {
        released = true;
        m_registry.remove(m_name, *this);
    }
    // Stays readable after release(), because the test owns the object and releasing it does not
    // destroy it.
    bool released = false;

private:
    ui::WindowRegistry& m_registry;
    std::string m_name;
};

TEST_F(LineSettingsTest, TheHelpsEscClosesItOnlyWhenItIsOnTop) {
    company->createTable(data::Help::definition());
    g->workAreas()
        .use(company, data::Help::kTable)
        .append({{std::string(data::Help::lnitem), std::string("F1 shows this help.")}});
    struct Case {
        const char* name;
        std::string top;
        bool released;
    };
    const Case cases[] = {
        {"Esc in the help", "LnItmHlp", true},
        {"Esc in the items window", "KytItmFm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::WindowRegistry windows;
        NamedArea area;
        area.top = c.top;
        windows.setArea(&area);
        ui::KeyTraps keys;
        int before = 0;
        // Set before the help opens, so that the help's own Esc trap covers this one and has
        // something to give back.
        keys.set({ui::TrapKey::Escape}, [&] { ++before; });
        HelpEscTrap trap;
        StandIn help(windows, kLnItmHlp);
        // The controller takes over Esc as it is built. On Esc, CloseActiveWin gives the trap up
        // in both cases but releases the help window only if the area names it as topmost.
        LnItmHlp controller(*g, trap, keys, [&] { CloseActiveWin(trap, windows); });
        EXPECT_EQ("F1 shows this help.", controller.text());
        EXPECT_TRUE(keys.press({ui::TrapKey::Escape}));
        EXPECT_EQ(c.released, help.released);
        EXPECT_FALSE(trap.armed());
        // The trap is gone: a later Esc runs what it ran before the help opened.
        keys.press({ui::TrapKey::Escape});
        // The first Esc went to the help and did not count here. Only the second reaches the
        // earlier action, so the count is 1 and not 2.
        EXPECT_EQ(1, before);
    }
    // Quit releases the trap too.
    ui::KeyTraps keys;
    // These traps had no earlier Esc action, so after quit() the key must be left untrapped
    // altogether.
    HelpEscTrap trap;
    LnItmHlp controller(*g, trap, keys, [] {});
    EXPECT_TRUE(keys.isTrapped({ui::TrapKey::Escape}));
    controller.quit();
    EXPECT_FALSE(keys.isTrapped({ui::TrapKey::Escape}));
    EXPECT_TRUE(controller.closed());
}

TEST_F(LineSettingsTest, AddendumKeepsTheDigitTyped) {
    line(2);
    Addendum addendum(*g);
    // The entries build on each other. "7" is stored, then "x" and "12" are refused and leave the
    // 7 in place, an empty entry stores 0, and "3" replaces it.
    for (const auto& [typed, kept] : std::vector<std::pair<std::string, std::string>>{
             {"7", "7"}, {"x", "7"}, {"12", "7"}, {"", "0"}, {"3", "3"}}) {
        addendum.typed(typed);
        EXPECT_EQ(kept, orders::test::whole(line(2).number(Line::addendum))) << typed;
    }
    addendum.done();
    EXPECT_TRUE(addendum.closed());
    EXPECT_EQ("3", orders::test::whole(line(2).number(Line::addendum)));
}

// The view copies the record when it is built, so moving the inventory table on to TENT afterwards
// must not alter what it shows.
TEST_F(LineSettingsTest, InvtVueShowsTheRecordItOpenedOn) {
    setItem("CHAIR", {{data::Invt::desc,
                       engine::Value(std::string("Chair, white folding, padded seat and back"))},
                      {data::Invt::desc27_1, engine::Value(std::string("Short chair"))},
                      {data::Invt::cost, 1234.5},
                      {data::Invt::committed, 1234567.0},
                      {data::Invt::month(1), 3.0},
                      {data::Invt::month(12), 4.0},
                      {data::Invt::pymonth(6), 1200.0}});
    auto& invt = orders::lines::inventory(*g);
    struct Case {
        const char* name;
        std::string oeType;
        std::string desc;
    };
    const Case cases[] = {
        {"own description cut to 27", "RENTAL & STORE", "Chair, white folding, padde"},
        {"service", "SERVICE", "Chair, white folding, padde"},
        {"none of the three words", "EVENTS", "Short chair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->OEType = c.oeType;
        ASSERT_TRUE(orders::lines::findItem(invt, "CHAIR"));
        InvtVue view(*g);
        // Line entry moving invt on changes nothing shown.
        ASSERT_TRUE(orders::lines::findItem(invt, "TENT"));
        // The item's own description is cut to its first 27 characters, ending in "padde". For the
        // "EVENTS" type the text comes from desc27_1 instead.
        EXPECT_EQ(c.desc, view.text(c.oeType == "EVENTS" ? "desc27_1" : "desc"));
        EXPECT_EQ("CHAIR 1,234,567 1,234.50000 5.00",
                  view.text("part_numbr") + " " + view.text("committed") + " " + view.text("cost") +
                      " " + view.text("price"));
        // Twelve months from index 0 are followed by their total at index 12, here 3 + 4 = 7.
        // Months without a value show "0", not a blank.
        EXPECT_EQ("3 0 0 0 0 0 0 0 0 0 0 4 7", [&] {
            std::string row;
            for (const std::string& month : view.currentYear())
                row += month + " ";
            return row.substr(0, row.size() - 1);
        }());
        // Month 6 of last year sits at index 5. As the only month filled it equals the total at
        // index 12.
        EXPECT_EQ("1,200", view.lastYear()[5]);
        EXPECT_EQ("1,200", view.lastYear()[12]);
    }
    // TENT has no monthly figures, so both totals must come out as "0" and nothing may remain from
    // CHAIR.
    ASSERT_TRUE(orders::lines::findItem(invt, "TENT"));
    InvtVue empty(*g);
    EXPECT_EQ("0", empty.currentYear()[12]);
    EXPECT_EQ("0", empty.lastYear()[12]);
    EXPECT_EQ("0", empty.lastYear()[0]);
}

} // namespace
} // namespace zentu::items::test
