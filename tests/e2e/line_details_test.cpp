// The items window's line windows in the real program, each reached by its key from the grid:
// the inventory view (F6), the item detail (F8), the line settings (F9), the key help (F1), the
// X item editor with its category choice, a kit with its components, an item text filled in,
// and an addendum number (Ctrl+N); then the working lines as another program reads them.
#include "counter.h"

#include "data/company.h"
#include "data/installation.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "items/add_kit.h"
#include "items/item_dtl.h"
#include "items/itm_txt_filler.h"
#include "items/line_settings.h"
#include "items/widgets/invt_vue_window.h"
#include "items/x_itm_frm.h"

#include <QLineEdit>
#include <QListWidget>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
using keyboard::type;

class LineDetails : public AtTheCounter {
protected:
    // The demonstration company with addendum numbers in use, and a sold item whose text asks
    // for a colour on the invoice.
    void SetUp() override {
        auto data = engine::Store::open(m_installation.dataFile().parent_path());
        engine::OpenTable co(data, data::CoCtrl::kTable);
        co.goTop();
        co.replace(data::CoCtrl::picktools1, engine::Value(true));
        co.update();
        engine::OpenTable invt(data, data::Invt::kTable);
        invt.setOrder("itemnum");
        ASSERT_TRUE(invt.seek(engine::Value(std::string("BALLOONS"))));
        invt.replace(data::Invt::message, engine::Value(std::string("Color: _?_")));
        invt.replace(data::Invt::shoitmmsg, engine::Value(std::string("I")));
        invt.update();
    }

    ui::Toolkit& toolkit() { return m_program->application().toolkit(); }

    // The sub-window of the window area captioned `caption`; null when none is.
    QMdiSubWindow* subWindow(const std::string& caption) {
        for (QMdiSubWindow* sub : mainWindow().windowArea()->subWindowList())
            if (text(sub->windowTitle()) == caption && sub->isVisible())
                return sub;
        return nullptr;
    }
};

TEST_F(LineDetails, EachLineWindowByItsKeyFromTheItemsGrid) {
    start([](Counter& c) { logIn(c, "0"); });
    auto seen = std::make_shared<std::string>();
    Counter c(mainWindow());
    addCustomer(c);
    keyDates(c);
    c.step("the header has the focus on Long Term", {entry::kytOrdFmCaption(), "LongTerm"},
           [] { tabTo("TimeQty"); });
    c.step("the order is billed for one time unit", {entry::kytOrdFmCaption(), "TimeQty"}, [] {
        type("1");
        tabTo("TimeUnit");
    });
    c.step("a key in the Unit box opens the time units", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { type("W"); });
    c.step("the weekend is chosen", {"Select One", "ListBox1"}, [] {
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        for (int keys = 0; list && keys < 5; ++keys) {
            if (list->currentItem() && list->currentItem()->text().trimmed() == "WEEKEND")
                break;
            press(Qt::Key_Down);
        }
        enter();
    });
    c.step("F4 brings the items window forward", {entry::kytOrdFmCaption(), "TimeUnit"},
           [] { press(Qt::Key_F4); });
    keyLine(c, 1, "TBL60RND", "2", seen);
    inGrid(c, "back up to line 1", "line 2 Item", moveTo("line 1 Item", Qt::Key_Up), seen);

    // F6: the inventory view of the line's item, beside the items window.
    inGrid(
        c, "F6 views the item of line 1", "line 1 Item", [] { press(Qt::Key_F6); }, seen);
    std::string viewed;
    c.stepWhen(
        "the inventory view shows the table, whole in the window area",
        "INVENTORY, VIEW ONLY shown",
        [this] {
            QMdiSubWindow* sub = subWindow(items::InvtVue::kCaption);
            return sub && allowedFrame(mainWindow(), sub).contains(frameOf(sub));
        },
        [this, &viewed] {
            auto* view =
                dynamic_cast<items::InvtVueWindow*>(toolkit().windows.find(items::kInvtVue));
            viewed = text(static_cast<QLineEdit*>(view->box("part_numbr"))->text()) + " " +
                     text(static_cast<QLineEdit*>(view->box("desc"))->text());
            subWindow(items::InvtVue::kCaption)->close(); // its close box
        });

    // F8: the item detail; a discount typed and Esc.
    inGrid(
        c, "F8 opens the line's detail", "line 1 Item", [] { press(Qt::Key_F8); }, seen);
    c.step("the detail opens on the discount", {items::ItemDtl::kCaption, "discount"}, [] {
        type("10");
        press(Qt::Key_Escape);
    });

    // F9: the line settings; Esc quits them and recalculates.
    inGrid(
        c, "F9 opens the line settings", "line 1 Item", [] { press(Qt::Key_F9); }, seen);
    c.step("the settings grid over the lines", {items::ItmDtlLs::kCaption, "grid"},
           [] { press(Qt::Key_Escape); });

    // F1: the key help; Esc in it closes it through its trap.
    inGrid(
        c, "F1 opens the key help", "line 1 Item", [] { press(Qt::Key_F1); }, seen);
    c.step("the help shows the keys", {items::LnItmHlp::kCaption, "lnitem"},
           [] { press(Qt::Key_Escape); });

    // Ctrl+N: the addendum number of line 1.
    inGrid(
        c, "Ctrl+N asks for line 1's addendum number", "line 1 Item",
        [] { press(Qt::Key_N, Qt::ControlModifier); }, seen);
    c.step("the addendum number", {items::Addendum::kCaption, "addendum"}, [] {
        type("3");
        enter();
    });

    // An X line: "X" in the Item cell opens the editor; closing it asks for the category.
    inGrid(c, "down to line 2", "line 1 Item", moveTo("line 2 Item", Qt::Key_Down), seen);
    inGrid(
        c, "an X on line 2", "line 2 Item",
        [] {
            type("X");
            enter();
        },
        seen);
    c.step("the X item editor opens on the text", {items::XItmFrm::kCaption, "xitmtxt"}, [] {
        type("Welcome banner");
        tabTo("orderqnty");
        type("1");
        tabTo("price1");
        type("25");
        enter();
    });
    c.step("a priced line of no category asks for one", {items::PickSCat::kCaption, "Rent"},
           [] { enter(); });

    // A kit with no quantity brings its components.
    inGrid(c, "down to line 3", "line 2 Item", moveTo("line 3 Item", Qt::Key_Down), seen);
    inGrid(
        c, "the kit on line 3", "line 3 Item",
        [] {
            type("KITGARDEN50");
            enter();
        },
        seen);
    c.step("the kit dialog asks how many", {"Adding KIT: KITGARDEN50, Garden party for 50", "kits"},
           [] {
               type("1");
               enter();
           });
    c.step("the kit itself is not stock of its own: the overbooking is noted",
           {"ITEM OVERBOOKED", ""}, [] { enter(); });

    // The item whose text asks for a colour, once its quantity is in.
    inGrid(c, "the kit is in", "line 3 Order", moveTo("line 8 Item", Qt::Key_Down), seen);
    inGrid(
        c, "the balloons on line 8", "line 8 Item",
        [] {
            type("BALLOONS");
            enter();
        },
        seen);
    inGrid(
        c, "their quantity", "line 8 Order",
        [] {
            type("2");
            enter();
        },
        seen);
    c.step("the text asks for its colour", {items::TxtFill::kCaption, "gvFillDat"}, [] {
        type("Red");
        enter();
    });
    inGrid(
        c, "the line is in", "line 8 Description", [] {}, seen);
    EXPECT_TRUE(c.play()) << *seen;

    EXPECT_EQ("TBL60RND Table 60 in round", viewed);
    testing::OutsideDatabase temp(m_installation.startIn() / "Temp" / "WS1" / "zentu.db");
    // Weekend prices: the order is billed for one weekend.
    EXPECT_EQ(temp.query("SELECT linenumbr, trim(partnumbr), orderqnty, discount, trim(kitcode), "
                         "trim(salescat), priceext, addendum, xitmtxt FROM TmpItems "
                         "WHERE trim(partnumbr) <> '' ORDER BY linenumbr"),
              "1.0 | 'TBL60RND' | 2.0 | 10.0 | '' | 'RENT' | 28.8 | 3.0 | ''\n"
              "2.0 | 'X' | 1.0 | 0.0 | '' | 'RENT' | 25.0 | 0.0 | 'Welcome banner'\n"
              "3.0 | 'KITGARDEN50' | 1.0 | 0.0 | '' | 'RENT' | 495.0 | 0.0 | ''\n"
              "4.0 | 'TENT2040' | 1.0 | 0.0 | '1' | 'RENT' | 820.0 | 0.0 | ''\n"
              "5.0 | 'TBL60RND' | 6.0 | 0.0 | '1' | 'RENT' | 96.0 | 0.0 | ''\n"
              "6.0 | 'CHRWHTFLD' | 50.0 | 0.0 | '1' | 'RENT' | 150.0 | 0.0 | ''\n"
              "7.0 | 'LIN90RND' | 6.0 | 0.0 | '1' | 'RENT' | 84.0 | 0.0 | ''\n"
              "8.0 | 'BALLOONS' | 2.0 | 0.0 | '' | 'SALE' | 24.0 | 0.0 | 'Color: Red\r'\n");
    EXPECT_FALSE(toolkit().keyTraps.isTrapped({ui::TrapKey::Escape})) << "the help's Esc trap";
}

} // namespace
} // namespace zentu::e2e
