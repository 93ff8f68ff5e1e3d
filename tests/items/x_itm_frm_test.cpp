/*
 * Checks how an X line is worked out when its editor opens and closes, and how the choice between
 * RENT and SALE is written back. Starting values go into the order, company, item and line
 * records, and the editor and the chooser are then built on the same globals and read them from
 * there. Opening fills in a new line, leaving a box stores its text, and closing settles category,
 * discount and extension. The chooser is tried alone first and then through a line change that
 * reaches it by the window registry. Because both work on the current records, the tables have to
 * be positioned before either is used.
 */
#include "items/x_itm_frm.h"

#include "grid_fixture.h"
#include "ui/window_registry.h"

#include <cstdio>
#include <functional>

namespace zentu::items::test {
namespace {

namespace Hdr = data::Order;

class XItmFrmTest : public GridFixture {
public:
    // The editor opened on line 1 as the items window opens it ("X" written first), the
    // user's steps, and its closing.
    std::string edit(const std::function<void(XItmFrm&)>& steps) {
        setLine(1, {{Line::partnumbr, engine::Value(std::string("X"))}});
        g->workAreas().select("tmpitems");
        XItmFrmServices s;
        // Notes that the category was asked for and answers RENT, so a case can tell a category
        // the user typed from one the chooser supplied.
        s.pickSCat = [this] {
            picked += "PickSCat ";
            PickSCat choice(*g);
            choice.choose(true);
        };
        XItmFrm editor(*g, s);
        editor.open();
        steps(editor);
        editor.close();
        // Were the closing sums applied twice, a price of 20 with a factor of 1.5 would end at
        // 45.00 and not at 30.00.
        editor.close(); // a second close does nothing more
        return shown(1);
    }

    // Puts the line into one text with fixed decimals and trimmed fields, so each comparison also
    // covers the fields a case is not aimed at.
    std::string shown(int n) {
        auto& l = line(n);
        char discount[16];
        std::snprintf(discount, sizeof discount, "%.2f", l.number(Line::discount));
        return "cat=" + std::string(engine::trim(l.text(Line::salescat))) +
               " src=" + std::string(engine::trim(l.text(Line::source))) + " disc=" + discount +
               " p1=" + orders::test::money(l.number(Line::price1)) +
               " p2=" + orders::test::money(l.number(Line::price2)) +
               " ext=" + orders::test::money(l.number(Line::priceext)) +
               " ship=" + orders::test::whole(l.number(Line::shipqnty)) +
               " ded=" + orders::test::whole(l.number(Line::dedicated)) +
               " tu=" + std::string(engine::trim(l.text(Line::timeunit))) + "/" +
               orders::test::whole(l.number(Line::timeqty)) + " desc='" +
               std::string(engine::trim(l.text(Line::partdesc))) + "'";
    }

    std::string picked;
};

TEST_F(XItmFrmTest, OpeningAndClosingWorkOutTheLine) {
    // A null before step is skipped, but steps is called unconditionally and must be set. An empty
    // picked means that the chooser must not have been asked.
    struct Case {
        const char* name;
        std::function<void(XItmFrmTest&)> before;
        std::function<void(XItmFrm&)> steps;
        std::string line;
        std::string picked = "";
    };
    // The returned function holds its own copy of the boxes, since the parameter is gone by the
    // time the editor runs it. Boxes are left in the order listed.
    const auto typed = [](std::vector<std::pair<std::string_view, std::string>> boxes) {
        return [boxes](XItmFrm& x) {
            for (const auto& [field, text] : boxes)
                x.fieldLeft(field, text);
        };
    };
    const Case cases[] = {
        {"a new line takes the order's discount",
         [](XItmFrmTest& t) {
             // With nothing typed the order's 10 percent is copied to the line, while the category
             // stays blank and the chooser is not asked.
             t.setOrder({{Hdr::prcntdscnt, 10.0}});
         },
         [](XItmFrm&) {},
         "cat= src= disc=10.00 p1=0.00 p2=0.00 ext=0.00 ship=0 ded=0 tu=FLAT RATE/1 desc=''"},
        {"new X lines subrented",
         [](XItmFrmTest& t) {
             t.setOrder({{Hdr::prcntdscnt, 10.0}});
             // The setting marks the new line SUBRENTED, and the order's discount is then not
             // applied: 1 x 10 stays 10.00 despite the 10 percent.
             t.setCompany({{data::CoCtrl::mkxsubrent, true}});
         },
         typed({{Line::xitmtxt, "Arch"},
                {Line::salescat, "RENT"},
                {Line::orderqnty, "1"},
                {Line::price1, "10"}}),
         "cat=RENT src=SUBRENTED disc=0.00 p1=10.00 p2=10.00 ext=10.00 ship=1 ded=1 "
         "tu=FLAT RATE/1 desc='Arch'"},
        {"STORE mode sells", [](XItmFrmTest& t) { t.globals().gvStartMode = "STORE"; },
         typed({{Line::xitmtxt, "Banner"}, {Line::orderqnty, "2"}, {Line::price1, "50"}}),
         "cat=SALE src= disc=0.00 p1=50.00 p2=50.00 ext=100.00 ship=2 ded=2 tu=FLAT RATE/1 "
         "desc='Banner'"},
        {"RENT mode asks", nullptr,
         typed({{Line::xitmtxt, "Banner"}, {Line::orderqnty, "2"}, {Line::price1, "50"}}),
         "cat=RENT src= disc=0.00 p1=50.00 p2=50.00 ext=100.00 ship=2 ded=2 tu=FLAT RATE/1 "
         "desc='Banner'",
         "PickSCat "},
        {"a subrented share lowers the discount",
         [](XItmFrmTest& t) {
             // One of four pieces is subrented, so only three quarters of the discount count: 10 x
             // 3/4 = 7.50, and 4 x 10 less 7.5 percent is 37.00. The lower-case category also
             // comes out as RENT.
             t.setOrder({{Hdr::prcntdscnt, 10.0}});
             t.setLine(
                 1, {{Line::xitmtxt, engine::Value(std::string("Arch"))}, {Line::shipqnty, 4.0}});
         },
         typed({{Line::salescat, "rent"},
                {Line::orderqnty, "4"},
                {Line::price1, "10"},
                {Line::subcount, "1"}}),
         "cat=RENT src= disc=7.50 p1=10.00 p2=10.00 ext=37.00 ship=4 ded=4 tu=FLAT RATE/1 "
         "desc='Arch'"},
        {"no ship quantity yet: the quantity stands in",
         [](XItmFrmTest& t) {
             // The line starts without a ship quantity, so the typed quantity of 4 is what the
             // subrented piece is measured against, giving the same 7.50 and 37.00.
             t.setOrder({{Hdr::prcntdscnt, 10.0}});
         },
         typed({{Line::xitmtxt, "Arch"},
                {Line::salescat, "RENT"},
                {Line::orderqnty, "4"},
                {Line::price1, "10"},
                {Line::subcount, "1"}}),
         "cat=RENT src= disc=7.50 p1=10.00 p2=10.00 ext=37.00 ship=4 ded=4 tu=FLAT RATE/1 "
         "desc='Arch'"},
        {"no quantity at all: the whole discount",
         [](XItmFrmTest& t) {
             // With both quantities at zero there is nothing to divide the subrented piece by, so
             // the discount stays at 10.00.
             t.setOrder({{Hdr::prcntdscnt, 10.0}});
         },
         typed({{Line::xitmtxt, "Arch"}, {Line::salescat, "RENT"}, {Line::subcount, "1"}}),
         "cat=RENT src= disc=10.00 p1=0.00 p2=0.00 ext=0.00 ship=0 ded=0 tu=FLAT RATE/1 "
         "desc='Arch'"},
        {"a sold subrental loses its source",
         [](XItmFrmTest& t) {
             // A SALE line cannot keep a subrental source, so the typed one is cleared and the
             // full discount applies: 10 less 10 percent is 9.00.
             t.setOrder({{Hdr::prcntdscnt, 10.0}});
         },
         typed({{Line::xitmtxt, "Arch"},
                {Line::salescat, "SALE"},
                {Line::source, "sub"},
                {Line::orderqnty, "1"},
                {Line::price1, "10"}}),
         "cat=SALE src= disc=10.00 p1=10.00 p2=10.00 ext=9.00 ship=1 ded=1 tu=FLAT RATE/1 "
         "desc='Arch'"},
        {"price factor 1.5",
         [](XItmFrmTest& t) {
             // The factor goes into price1 only: 20 x 1.5 = 30, extended 2 x 30 = 60. price2 keeps
             // the price as typed.
             t.setOrder({{Hdr::pricefactr, 1.5}});
         },
         typed({{Line::xitmtxt, "Arch"},
                {Line::salescat, "SALE"},
                {Line::orderqnty, "2"},
                {Line::price1, "20"}}),
         "cat=SALE src= disc=0.00 p1=30.00 p2=20.00 ext=60.00 ship=2 ded=2 tu=FLAT RATE/1 "
         "desc='Arch'"},
        {"the order's time unit",
         [](XItmFrmTest& t) {
             // The line takes over the order's two weeks, and the time quantity multiplies the
             // extension: 2 x 20 x 2 = 80.
             t.setOrder({{Hdr::timeunit, engine::Value(std::string("WEEK"))}, {Hdr::timeqty, 2.0}});
         },
         typed({{Line::xitmtxt, "Arch"},
                {Line::salescat, "SALE"},
                {Line::orderqnty, "2"},
                {Line::price1, "20"}}),
         "cat=SALE src= disc=0.00 p1=20.00 p2=20.00 ext=80.00 ship=2 ded=2 tu=WEEK/2 "
         "desc='Arch'"},
        {"flat rate keeps one",
         [](XItmFrmTest& t) {
             // The company's flat rate overrides the order's two weeks, so the line stays at one
             // FLAT RATE and extends to 2 x 20 = 40.
             t.globals().gvCoFlatRate = true;
             t.setOrder({{Hdr::timeunit, engine::Value(std::string("WEEK"))}, {Hdr::timeqty, 2.0}});
         },
         typed({{Line::xitmtxt, "Arch"},
                {Line::salescat, "SALE"},
                {Line::orderqnty, "2"},
                {Line::price1, "20"}}),
         "cat=SALE src= disc=0.00 p1=20.00 p2=20.00 ext=40.00 ship=2 ded=2 tu=FLAT RATE/1 "
         "desc='Arch'"},
        {"the first text line, however long the text", nullptr,
         typed({{Line::xitmtxt, "Balloon arch in the club colours\r\nwith ribbons\r\nand bows"},
                {Line::salescat, "SALE"}}),
         "cat=SALE src= disc=0.00 p1=0.00 p2=0.00 ext=0.00 ship=0 ded=0 tu=FLAT RATE/1 "
         "desc='Balloon arch in the club colours'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records and globals are renewed for each case so that no setting carries over.
        // picked belongs to this fixture and is cleared separately, and the before step has to
        // follow both.
        fresh();
        picked.clear();
        if (c.before)
            c.before(*this);
        // The edit happens inside this comparison, so picked is filled only once it has run.
        EXPECT_EQ(c.line, edit(c.steps));
        EXPECT_EQ(c.picked, picked);
        EXPECT_FALSE(g->nochanges);
    }
}

TEST_F(XItmFrmTest, ANewSubrentedLineOpensWithoutTheOrdersDiscount) {
    setOrder({{Hdr::prcntdscnt, 10.0}});
    setCompany({{data::CoCtrl::mkxsubrent, true}});
    setLine(1, {{Line::partnumbr, engine::Value(std::string("X"))}});
    XItmFrm editor(*g, {});
    // Nothing is closed before the comparison, so the line shows what opening alone wrote.
    editor.open();
    EXPECT_EQ("cat= src=SUBRENTED disc=0.00 p1=0.00 p2=0.00 ext=0.00 ship=0 ded=0 "
              "tu=FLAT RATE/1 desc=''",
              shown(1));
    // A line with a text is no new line: its source and discount stay.
    setLine(1, {{Line::xitmtxt, engine::Value(std::string("Arch"))},
                {Line::source, engine::Value(std::string())},
                {Line::discount, 5.0}});
    XItmFrm again(*g, {});
    // The order's 10 percent and the subrental setting still apply, so a line mistaken for a new
    // one would show SUBRENTED and 0.00 here.
    again.open();
    EXPECT_EQ("cat= src= disc=5.00 p1=0.00 p2=0.00 ext=0.00 ship=0 ded=0 tu=FLAT RATE/1 desc=''",
              shown(1));
}

TEST_F(XItmFrmTest, BoxRulesWhileEditing) {
    setLine(1, {{Line::partnumbr, engine::Value(std::string("X"))},
                {Line::taxstatus, engine::Value(std::string("y"))},
                {data::TmpItems::nonewprice, true},
                {Line::price1, 5.0},
                {Line::price2, 5.0}});
    XItmFrm editor(*g, {});
    editor.open();
    EXPECT_TRUE(editor.timeEditable());
    EXPECT_FALSE(editor.showsNotOnPick());
    // The tick follows the tax status while it is off.
    EXPECT_TRUE(editor.taxableShown());
    // Unticking writes N to the line at once, without waiting for the editor to close.
    editor.taxableTicked(false);
    EXPECT_EQ("N", line(1).text(Line::taxstatus));
    // Leaving the price unchanged still clears the kept-price mark; price2 only on a change.
    editor.fieldLeft(Line::price1, "5");
    EXPECT_FALSE(line(1).logical(data::TmpItems::nonewprice));
    EXPECT_EQ("5.00", orders::test::money(line(1).number(Line::price2)));
    editor.fieldLeft(Line::price1, "7.25");
    EXPECT_EQ("7.25", orders::test::money(line(1).number(Line::price2)));
    editor.fieldLeft(Line::orderqnty, "3");
    // The limit is inclusive: with a quantity of 3, a count of 4 is refused with a message and 3
    // is accepted without one.
    EXPECT_FALSE(editor.subCountTyped("4"));
    EXPECT_TRUE(editor.subCountTyped("3"));
    EXPECT_EQ("message \"Note\" [Ok] Sub count cannot exceed ship quantity. -> Ok\n",
              dialogs.transcript());
    EXPECT_EQ("3", orders::test::whole(line(1).number(Line::subcount)));
    // The setting changes while the editor is open and the answer changes with it, so it is looked
    // up at each call and not kept from opening.
    setCompany({{data::CoCtrl::picktools1, true}});
    EXPECT_TRUE(editor.showsNotOnPick());
}

TEST_F(XItmFrmTest, PickSCatWritesTheLineAndTheItemOfAnInventoryLineOnly) {
    setItem("CHAIR", {{data::Invt::salescat, engine::Value(std::string())}});
    struct Case {
        const char* name;
        std::string item;
        // The chooser finds its item through the current invt record, so this can differ from the
        // item on the line.
        std::string invtOn; // where the caller left invt
        bool rent;
        std::string expected; // line category, item category, shows item
    };
    const Case cases[] = {
        {"inventory line, sold", "CHAIR", "CHAIR", false, "SALE SALE shown"},
        {"X line, rented", "X", "CHAIR", true, "RENT  hidden"},
        {"invt left on another item", "CHAIR", "TENT", true, "RENT  shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case writes SALE to the chair, so its category is blanked again before each
        // case.
        setItem("CHAIR", {{data::Invt::salescat, engine::Value(std::string())}});
        setLine(2, {{Line::partnumbr, engine::Value(c.item)},
                    {Line::salescat, engine::Value(std::string())}});
        auto& invt = orders::lines::inventory(*g);
        ASSERT_TRUE(orders::lines::findItem(invt, c.invtOn));
        // Stands for the caller's selected work area, which the chooser must leave as it was.
        g->workAreas().select("co_ctrl");
        line(2);
        PickSCat choice(*g);
        const bool shows = choice.showsItem();
        // The number shown is that of the current invt record, so in the last case it is TENT
        // although the line holds CHAIR.
        if (shows)
            EXPECT_EQ(c.invtOn, std::string(engine::trim(choice.itemNumber())));
        choice.choose(c.rent);
        EXPECT_TRUE(choice.closed());
        std::string chair;
        {
            // A separate opening of the table reads the stored record without moving the invt area
            // the chooser works on.
            engine::OpenTable items(company, data::Invt::kTable);
            items.setOrder("itemnum");
            ASSERT_TRUE(items.seek(engine::Value(std::string("CHAIR"))));
            chair = std::string(engine::trim(items.text(data::Invt::salescat)));
        }
        // A blank item category leaves two spaces in a row, as in "RENT  hidden". That is how the
        // X line and the mismatched item show that the chair was not written to.
        EXPECT_EQ(c.expected, std::string(engine::trim(line(2).text(Line::salescat))) + " " +
                                  chair + " " + (shows ? "shown" : "hidden"));
        EXPECT_EQ("co_ctrl", engine::lower(g->workAreas().selected()->alias()));
    }
}

} // namespace
} // namespace zentu::items::test

namespace zentu::items::test {
namespace {

TEST_F(XItmFrmTest, TheLineChangeAsksForACategoryAndTheItemKeepsTheAnswer) {
    addItem("BALLOON", "", 50, 1);
    setCompany({{data::CoCtrl::oetype, engine::Value(std::string("RENTAL & STORE"))}});
    ui::WindowRegistry windows;
    std::string asked;
    // Registered under the name the line change opens, this plays the user and answers SALE. It
    // notes the item number to show that invt stood on the right item when the question came.
    windows.setOpener(kPickSCat, [&] {
        PickSCat choice(*g);
        asked += std::string(engine::trim(choice.itemNumber())) + " ";
        choice.choose(false);
    });
    // The services hold a plain pointer to this local registry, so lines may be entered only while
    // it is in scope.
    services.windows = &windows;
    // Another item's line first leaves invt elsewhere.
    enter(1, "CHAIR", 1);
    enter(2, "BALLOON", 6);
    // One entry means that the chair's line did not ask and the balloon's line asked only once.
    EXPECT_EQ("BALLOON ", asked);
    EXPECT_EQ("SALE", std::string(engine::trim(line(2).text(Line::salescat))));
    // The 6 committed and the SALE category both have to end up on the item, so neither write may
    // undo the other.
    EXPECT_EQ("6", orders::test::whole(itemValue("BALLOON", data::Invt::committed)));
    engine::OpenTable items(company, data::Invt::kTable);
    items.setOrder("itemnum");
    ASSERT_TRUE(items.seek(engine::Value(std::string("BALLOON"))));
    EXPECT_EQ("SALE", std::string(engine::trim(items.text(data::Invt::salescat))));
}

} // namespace
} // namespace zentu::items::test
