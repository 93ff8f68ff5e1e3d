/*
 * Checks the item detail and X item views over rows of the temporary vuitems table: which parts
 * they show, what a click says and what source they display. Each test appends its rows, sets
 * globals or the company record, and moves to the row the controller should read. The stored
 * fields are read again after clicks and after source, because neither may write to the row.
 */
#include "views_fixture.h"

#include "data/company.h"
#include "views/line_views.h"

namespace zentu::views::test {
namespace {

namespace Ln = data::OrdItem;

class LineViewsTest : public ViewsFixture {
public:
    // vuitems starts with no rows, unlike a table opened with a blank record; each test adds its
    // own through addLine, and go(1) and go(2) then follow the order of adding.
    void SetUp() override {
        ViewsFixture::SetUp();
        temp->createTable(data::VuItems::definition());
        g->workAreas().use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
    }

    engine::OpenTable& addLine(engine::RecordValues values) {
        auto& lines = table("vuitems");
        lines.append(values);
        return lines;
    }
};

// The memo is hidden in one combination only: client edition and opened from the item number
// (noUpdate true). The overbooking employee follows the multi-site setting, whatever the argument.
// The line number 1234 is shown with a thousands separator in every case.
TEST_F(LineViewsTest, ItemDetailShowsItsRowsByArgumentEditionAndSites) {
    addLine({{std::string(Ln::linenumbr), 1234}});
    const struct {
        const char* name;
        bool noUpdate;
        bool clientEdition;
        bool multiSite;
        bool pickListMemo;
        bool overbookingEmployee;
    } cases[] = {
        {"from the line number", false, false, false, true, false},
        {"client edition, from the line number", false, true, false, true, false},
        {"client edition, from the item number", true, true, false, false, false},
        {"from the item number", true, false, false, true, false},
        {"multi-site, no argument", false, false, true, true, true},
        {"multi-site, from the item number", true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g->gvNaltoAcct = c.clientEdition;
        g->gvMultiSite = c.multiSite;
        ItmDtlVuController detail(*g, data::VuItems::kTable, c.noUpdate);
        EXPECT_EQ(c.pickListMemo, detail.showsPickListMemo());
        EXPECT_EQ(c.overbookingEmployee, detail.showsOverbookingEmployee());
        EXPECT_EQ("1,234", detail.lineNumberText());
    }
}

// Row 2 has a sub count of 2 for a ship quantity of 2, which is allowed and says nothing. Row 1
// has 3 for 2 and brings the first note; the no-deplete click brings the second.
TEST_F(LineViewsTest, ItemDetailClicksTellAndChangeNothing) {
    addLine({{std::string(Ln::subcount), 3.0}, {std::string(Ln::shipqnty), 2.0}});
    addLine({{std::string(Ln::subcount), 2.0}, {std::string(Ln::shipqnty), 2.0}});
    ItmDtlVuController detail(*g, data::VuItems::kTable, false);
    table("vuitems").go(2);
    detail.subCountClicked();
    table("vuitems").go(1);
    detail.subCountClicked();
    detail.noDepleteClicked();
    EXPECT_EQ("message \"Note\" [Ok] Sub count cannot exceed ship quantity. -> Ok\n"
              "message \"Note!\" [Ok] This setting comes from the inventory file. / Make sure "
              "inventory has correct setting. / Then delete this line item and re-enter it. -> "
              "Ok\n",
              dialogs.transcript());
    // The note only informs: the count of 3 is not lowered to the quantity.
    EXPECT_EQ(3.0, table("vuitems").number(Ln::subcount));
}

// The first row has no xitmtxt, the second has one, and both store SHOP. SUBRENTED appears only
// when the text is empty and mkxsubrent is on.
TEST_F(LineViewsTest, XItemSourceShowsSubrentedForAnEmptyTextWhileTheCompanyAsks) {
    addLine({{std::string(Ln::partnumbr), "X"}, {std::string(Ln::source), "SHOP"}});
    addLine({{std::string(Ln::partnumbr), "X"},
             {std::string(Ln::source), "SHOP"},
             {std::string(Ln::xitmtxt), "Balloon arch"}});
    const struct {
        const char* name;
        std::int64_t line;
        bool mkxsubrent;
        const char* source;
    } cases[] = {{"no text, option on", 1, true, "SUBRENTED"},
                 {"no text, option off", 1, false, "SHOP"},
                 {"text, option on", 2, true, "SHOP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The option is read from the company record, so it is rewritten there for each case
        // before the controller is built.
        auto& company = table("co_ctrl");
        company.go(1);
        company.replace(data::CoCtrl::mkxsubrent, c.mkxsubrent);
        company.update();
        table("vuitems").go(c.line);
        EXPECT_EQ(c.source, XItmVuController(*g, data::VuItems::kTable).source());
        // SUBRENTED is a display value; the row must still hold SHOP.
        EXPECT_EQ("SHOP", engine::trim(table("vuitems").text(Ln::source)));
    }
    // Enter in the text field must not close the view, while in the quantity field it does.
    EXPECT_FALSE(XItmVuController::enterCloses(Ln::xitmtxt));
    EXPECT_TRUE(XItmVuController::enterCloses(Ln::orderqnty));
}

} // namespace
} // namespace zentu::views::test
