#include "views_fixture.h"

#include "data/posting.h"
#include "engine/store.h"
#include "views/ord_vu_pvt.h"

#include <algorithm>

namespace zentu::views::test {
namespace {

namespace Ln = data::OrdItem;

class OrdVuPvtTest : public ViewsFixture {
public:
    void SetUp() override {
        ViewsFixture::SetUp();
        lineWindows.itemDetail = [this](shell::Globals&, bool noUpdate) {
            log.push_back(std::string("ItmDtlPV") + (noUpdate ? " NOUPDATE" : ""));
        };
        lineWindows.xItem = [this](shell::Globals&) { log.push_back("XItmVuP"); };
    }

    // Every work area of the program: alias, record, tag, eof, pending change, and which is
    // selected.
    std::string programAreas() {
        std::string out;
        auto& areas = g->workAreas();
        areas.forEach([&](const engine::OpenTable& t) {
            out += t.alias() + "@" + std::to_string(t.recno()) + " " + t.order() +
                   (t.eof() ? " eof" : "") + (t.isModified() ? " modified" : "") +
                   (t.filter() ? " filtered" : "") + "; ";
        });
        return out + "selected " + std::to_string(areas.selectedArea());
    }

    std::string savedText(std::string_view table, std::int64_t recno, std::string_view field) {
        engine::OpenTable rows(company, table);
        rows.go(recno);
        return std::string(engine::trim(rows.text(field)));
    }

    OrderViewServices lineWindows;
};

TEST_F(OrdVuPvtTest, ViewsTheOrderInItsOwnWorkAreasAndLeavesTheProgramsAsTheyWere) {
    company->createTable(data::IvcRecap::definition());
    engine::OpenTable recap(company, data::IvcRecap::kTable);
    recap.append({{std::string(data::IvcRecap::invoicenbr), "0000102"},
                  {std::string(data::IvcRecap::salesman), "OLD"}});
    saveOrder("0000101", {},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "TENT"}}});
    saveOrder("0000102", {{std::string(Ord::salesman), "OLD"}},
              {{{std::string(Ln::linenumbr), 3}, {std::string(Ln::partnumbr), "X"}},
               {{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}}});

    auto& invoices = table("ivcmas");
    invoices.append({{std::string(data::IvcMas::invoicenbr), "0000102"},
                     {std::string(data::IvcMas::custnumbr), "000123"},
                     {std::string(data::IvcMas::balance), 42.5}});
    invoices.goTop();

    // The program stands somewhere else: Order row-buffered with a change pending on 0000101 in
    // tag custord, OrdItem in record order, a filter on the customers, another area selected.
    auto& areas = g->workAreas();
    auto& order = table("order");
    order.reopen(engine::UseMode::Shared, engine::Buffering::Row);
    order.setOrder("custord");
    order.goTop();
    order.replace(Ord::billco, engine::Value("PENDING"));
    table("orditem").setOrder("");
    table("orditem").go(2);
    table("acctinfo").setFilter([](const engine::OpenTable&) { return true; });
    areas.select("acctinfo");
    const std::string before = programAreas();

    OrdVuPvt(*g, "0000102", lineWindows, [&](OrdVuFrmController& view) {
        EXPECT_EQ("Order View From Availability", view.source().caption);
        EXPECT_EQ("0000102", number(view.header()));
        auto& lines = view.lineTable();
        std::string shown;
        for (std::int64_t recno : view.lines()) {
            lines.go(recno);
            shown += std::to_string(lines.integer(Ln::linenumbr)) + " " +
                     std::string(engine::trim(lines.text(Ln::partnumbr))) + "; ";
        }
        EXPECT_EQ("1 CHAIR; 3 X; ", shown);
        EXPECT_EQ(ViewButtons{}, view.buttons());
        // The receivables come from the view's own IvcMas.
        ASSERT_TRUE(view.receivables());
        EXPECT_EQ(42.5, view.receivables()->balance);

        // The X line opens the X item view from both its cells; the other line the detail.
        view.lineNumberEnter(2);
        view.itemNumberClicked(2);
        view.lineNumberClicked(2);
        view.itemNumberClicked(1);

        // The edits reach the shared order at once; the initials stay out of IvcRecap.
        view.setBillEmail("bill@example.test");
        view.salesmanEntered();
        view.salesmanLeft("JRB");
        EXPECT_EQ("bill@example.test", savedText(Ord::kTable, 2, Ord::billemail));
        EXPECT_EQ("JRB", savedText(Ord::kTable, 2, Ord::salesman));
        EXPECT_EQ("OLD", savedText(data::IvcRecap::kTable, 1, data::IvcRecap::salesman));

        // The view steps nowhere and picks no event type.
        view.next();
        EXPECT_EQ("0000102", number(view.header()));
        view.pickEventType();
        EXPECT_TRUE(g->nochanges);
    });

    EXPECT_EQ("XItmVuP\nXItmVuP\nXItmVuP\nItmDtlPV NOUPDATE\n", logText());
    // The note of the Ln# click names VuItemsP and does not wait: it goes with the line's window.
    const std::string file = (g->paths().resolve(g->tempdir) / "VuItemsP").string();
    EXPECT_EQ("note " + file + " record #:         2 (kept shown)\nremove note\n",
              dialogs.transcript());
    EXPECT_EQ(before, programAreas());
    EXPECT_EQ("PENDING", engine::trim(order.text(Ord::billco)));
    EXPECT_EQ("", savedText(Ord::kTable, 1, Ord::billco));
    EXPECT_TRUE(temp->hasTable(kVuItemsP));
}

TEST_F(OrdVuPvtTest, ANumberNotOnFileShowsAnEmptyView) {
    saveOrder("0000101", {},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "TENT"}}});
    // A blank number (a booking not yet saved), an unknown one, and a prefix of a saved one.
    for (const char* sought : {"", "       ", "0000999", "00001"}) {
        SCOPED_TRACE(std::string("'") + sought + "'");
        bool shown = false;
        OrdVuPvt(*g, sought, lineWindows, [&](OrdVuFrmController& view) {
            shown = true;
            EXPECT_TRUE(view.header().eof());
            EXPECT_TRUE(view.lines().empty());
            EXPECT_FALSE(view.receivables());
        });
        EXPECT_TRUE(shown);
    }
}

TEST_F(OrdVuPvtTest, VuItemsPIsMadeAnewWithTheFieldsOfOrdItem) {
    // An earlier VuItemsP of another shape, with a row of its own.
    temp->createTable({std::string(kVuItemsP), {engine::charField("stale", 4)}, {}});
    engine::OpenTable(temp, kVuItemsP).append({{"stale", engine::Value("OLD")}});
    saveOrder("0000101", {}, {});
    OrdVuPvt(*g, "0000101", lineWindows, [&](OrdVuFrmController& view) {
        EXPECT_TRUE(view.lines().empty());
        EXPECT_FALSE(g->workAreas().find("vuitemsp")); // only in the view's own work areas
    });
    std::vector<std::string> made, lines;
    for (const auto& f : temp->definition(kVuItemsP).fields) {
        made.push_back(f.name);
    }
    for (const auto& f : company->definition(Ln::kTable).fields) {
        lines.push_back(f.name);
    }
    EXPECT_EQ(lines, made);
}

// Each opening shows only its own order's lines, whatever an earlier opening left in VuItemsP.
TEST_F(OrdVuPvtTest, EachOpeningShowsOnlyItsOwnOrdersLines) {
    saveOrder("0000101", {},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "TENT"}}});
    saveOrder("0000102", {},
              {{{std::string(Ln::linenumbr), 1}, {std::string(Ln::partnumbr), "CHAIR"}},
               {{std::string(Ln::linenumbr), 2}, {std::string(Ln::partnumbr), "PLATE"}}});
    const std::pair<const char*, const char*> cases[] = {{"0000102", "CHAIR PLATE "},
                                                         {"0000101", "TENT "},
                                                         {"0000999", ""},
                                                         {"0000102", "CHAIR PLATE "}};
    for (const auto& [number, shown] : cases) {
        SCOPED_TRACE(number);
        std::string items;
        OrdVuPvt(*g, number, lineWindows, [&](OrdVuFrmController& view) {
            for (const std::int64_t recno : view.lines()) {
                view.lineTable().go(recno);
                items += std::string(engine::trim(view.lineTable().text(Ln::partnumbr))) + " ";
            }
        });
        EXPECT_EQ(items, shown);
        EXPECT_EQ(engine::OpenTable(temp, kVuItemsP).recordCount(),
                  static_cast<std::int64_t>(std::count(items.begin(), items.end(), ' ')));
    }
}

} // namespace
} // namespace zentu::views::test
