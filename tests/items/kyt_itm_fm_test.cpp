/*
 * Drives the items window's controller with key presses, grid edits and direct commands, then
 * checks what it opened, said, showed and stored. The fixture's registries append each opened
 * window or run procedure to log, messages land in the dialogs transcript, and pick lists are
 * written to shown and answered from pickAnswer. A test first sets the globals, company and order,
 * then calls init(), gainFocus() or refresh() so that the window works from them. Tests that loop
 * over cases call fresh() between them, because log and the tables carry over otherwise.
 */
#include "grid_fixture.h"

#include "data/customers.h"
#include "data/master_schedule.h"
#include "items/kyt_itm_fm.h"
#include "items/line_cells.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <vector>

namespace zentu::items::test {
namespace {

using ui::KeyChord;
using ui::TrapKey;
namespace Hdr = data::Order;

// The items window over the grid fixture: every window and procedure it reaches by name is a
// recording opener, so the log shows what each command opened or ran.
class KytItmFmTest : public GridFixture {
public:
    // The base goes first because makeWindow() uses its g and services. The registries and key
    // traps must also exist by then, since makeWindow() hands the window their raw pointers.
    // Clearing log here lets a restarted fixture begin with an empty record.
    void SetUp() override {
        GridFixture::SetUp();
        log.clear();
        windows = std::make_unique<ui::WindowRegistry>();
        procedures = std::make_unique<shell::ProcedureRegistry>();
        keyTraps = std::make_unique<ui::KeyTraps>();
        for (const char* name : {"InvtVue", "ItemDtl", "XItmFrm", "ItmDtlLs", "LnItmHlp",
                                 "Addendum", "WkAvail", "InvtEdit", "InvtInfo", "InvtLoss",
                                 "OrdVuFrm", "Deposit"}) {
            // The trailing space is part of the record, so two openings read "InvtInfo InvtVue "
            // and expected strings must end in a space too. The lambda may keep the bare name
            // pointer because it points at a string literal.
            windows->setOpener(name, [this, name] { log += std::string(name) + " "; });
        }
        for (const char* name : {"OrdPlace", "TestandClear", "_s0j08mans", "AddKit"})
            procedures->add(name, [this, name] { log += std::string(name) + " "; });
        makeWindow();
    }

    // The window goes before the base fixture is torn down, because it was built on the fixture's
    // globals and services.
    void TearDown() override {
        window.reset();
        GridFixture::TearDown();
    }

    void makeWindow() {
        KytItmFmServices s;
        s.keyTraps = keyTraps.get();
        s.windows = windows.get();
        s.procedures = procedures.get();
        s.booking = services;
        // Reports success without loading anything, so a command that reloads the order shows up
        // in log as "Ordrload ".
        s.working.loadOrder = [this](shell::Globals&) {
            log += "Ordrload ";
            return true;
        };
        // Stands in for the user at a pick list. The rows are recorded as "pick [first] [second]"
        // and pickAnswer is handed back through gvLkupVal without checking that it is one of them,
        // so a test must spell the row exactly. An empty pickAnswer plays the part of Esc.
        s.picker.runPickList = [this](shell::PickList& pick) {
            shown += "pick";
            for (const auto& row : pick.rows())
                shown += " [" + row + "]";
            shown += "\n";
            g->gvLkupVal = pickAnswer;
        };
        window = std::make_unique<KytItmFm>(*g, s);
    }

    // Passes on the result of the key traps, which is false when nothing holds the chord. The
    // Alt+R test depends on that.
    bool press(TrapKey key, unsigned modifiers = ui::kNoModifier) {
        return keyTraps->press(KeyChord{key, modifiers});
    }

    // The trapped chords among those the window may trap.
    std::string trapped() {
        std::string out;
        const std::vector<std::pair<KeyChord, const char*>> chords = {
            {{TrapKey::F1}, "F1"},   {{TrapKey::F2}, "F2"},   {{TrapKey::F3}, "F3"},
            {{TrapKey::F5}, "F5"},   {{TrapKey::F6}, "F6"},   {{TrapKey::F7}, "F7"},
            {{TrapKey::F8}, "F8"},   {{TrapKey::F9}, "F9"},   {{TrapKey::F10}, "F10"},
            {{TrapKey::F11}, "F11"}, {{TrapKey::F12}, "F12"}, {{TrapKey::I, ui::kAlt}, "Alt+I"},
            {{TrapKey::S, ui::kCtrl}, "Ctrl+S"}, {{TrapKey::W, ui::kCtrl}, "Ctrl+W"},
            {{TrapKey::A, ui::kCtrl}, "Ctrl+A"}, {{TrapKey::N, ui::kCtrl}, "Ctrl+N"},
            {{TrapKey::R, ui::kAlt}, "Alt+R"},
        };
        for (const auto& [chord, name] : chords)
            if (keyTraps->isTrapped(chord))
                out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }

    // Names come back in the order the caller passed them, separated by single spaces, so the
    // expected string must follow the caller's list.
    std::string visible(const std::vector<const char*>& controls) {
        std::string out;
        for (const char* control : controls)
            if (window->state().isShown(control))
                out += std::string(out.empty() ? "" : " ") + control;
        return out;
    }

    // Names in the order they were opened or run. Comparing the whole string also catches an extra
    // or repeated opening.
    std::string log;
    std::string pickAnswer;
    std::unique_ptr<ui::WindowRegistry> windows;
    std::unique_ptr<shell::ProcedureRegistry> procedures;
    std::unique_ptr<ui::KeyTraps> keyTraps;
    // Declared after the registries and traps it points into, so it is destroyed before them even
    // if TearDown() did not reset it.
    std::unique_ptr<KytItmFm> window;
};

// The routes that set traps do not set the same ones. refresh() and gainFocus() each give the full
// list, while entering a cell with nothing trapped gives F2, F5 to F9, F12 and Alt+I, plus Alt+R
// in the Item cell. Leaving the cell drops just Alt+R.
TEST_F(KytItmFmTest, TrapsAreSetByRefreshFocusAndCellsAndClearedWhenTheFocusGoes) {
    const std::string all = "F1 F2 F3 F5 F6 F7 F8 F9 F10 F11 F12 Alt+I Ctrl+S Ctrl+W Ctrl+A";
    window->refresh();
    EXPECT_EQ(trapped(), all);
    window->loseFocus();
    EXPECT_EQ(trapped(), "");
    window->gainFocus();
    EXPECT_EQ(trapped(), all);

    // A dialog took F2 and F12 away; entering a cell gives them back, and the Item cell holds
    // Alt+R until it is left.
    window->loseFocus();
    window->grid().enter(1, GridCell::Item);
    EXPECT_EQ(trapped(), "F2 F5 F6 F7 F8 F9 F12 Alt+I Alt+R");
    window->grid().leave(CellExit::Click);
    EXPECT_EQ(trapped(), "F2 F5 F6 F7 F8 F9 F12 Alt+I");

    // Ctrl+N only while the company uses addendum numbers.
    setCompany({{data::CoCtrl::picktools1, true}});
    // The company flag is changed first so that this call can trap Ctrl+N from it. The empty list
    // after loseFocus() shows the optional chord is released with the rest.
    window->gainFocus();
    EXPECT_TRUE(press(TrapKey::N, ui::kCtrl));
    EXPECT_EQ(log, "Addendum ");
    window->loseFocus();
    EXPECT_EQ(trapped(), "");
}

// gainFocus() and refresh() bind Ctrl+S to different actions, and the later call wins. The order
// stays POSTED throughout: the first binding refuses it with a message and runs nothing, the
// second runs OrdPlace.
TEST_F(KytItmFmTest, CtrlSSavesWithWhatSetItLast) {
    setOrder({{Hdr::status, "POSTED"}});
    window->gainFocus();
    press(TrapKey::S, ui::kCtrl);
    EXPECT_EQ(log, "");
    EXPECT_NE(dialogs.transcript().find("Order is already posted."), std::string::npos);

    window->refresh();
    press(TrapKey::S, ui::kCtrl);
    EXPECT_EQ(log, "OrdPlace ");
}

// refresh() leaves Alt+R untrapped, so the first press reports false. Entering the Item cell is
// what adds the chord.
TEST_F(KytItmFmTest, AltROpensTheItemDetailOnlyFromTheItemCell) {
    window->refresh();
    EXPECT_FALSE(press(TrapKey::R, ui::kAlt));
    window->grid().enter(1, GridCell::Item);
    EXPECT_TRUE(press(TrapKey::R, ui::kAlt));
    EXPECT_EQ(log, "ItemDtl ");
}

TEST_F(KytItmFmTest, F11AndF12CalculateAndGoToTheirBoxes) {
    struct Case {
        const char* name;
        const char* mode;
        bool oneTotal;
        TrapKey key;
        const char* focus;
        bool storeNote;
    };
    // F11 goes to PrcntDscnt in STORE. In RENT it goes to UserSetDscnt when the order has one
    // total discount, and nowhere when discounts are per item. F12 goes to Payment in both modes
    // but adds the note about F11 in STORE.
    const std::vector<Case> cases = {
        {"F11 in STORE", "STORE", false, TrapKey::F11, "PrcntDscnt", false},
        {"F11 in RENT, one total", "RENT", true, TrapKey::F11, "UserSetDscnt", false},
        {"F11 in RENT, item discounts", "RENT", false, TrapKey::F11, "", false},
        {"F12 in STORE", "STORE", false, TrapKey::F12, "Payment", true},
        {"F12 in RENT", "RENT", false, TrapKey::F12, "Payment", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        g->gvStartMode = c.mode;
        setOrder({{Hdr::dscnttotal, c.oneTotal}});
        window->init();
        window->gainFocus();
        // Drops any focus request left by init() or gainFocus(). The RENT case with item discounts
        // expects an empty string after F11, which an old request would spoil.
        window->takeFocus();
        press(c.key);
        EXPECT_EQ(window->takeFocus(), c.focus);
        EXPECT_EQ(dialogs.transcript().find("Note: Use F11 to enter a discount first.") !=
                      std::string::npos,
                  c.storeNote);
    }
}

TEST_F(KytItmFmTest, LineCommandsDependOnTheKindOfLine) {
    struct Case {
        const char* name;
        const char* item;
        TrapKey key;
        const char* log;
        const char* said; // a message or note, or nothing
    };
    // The commands judge a line differently. F8 opens the text editor for an item of exactly "X",
    // while "X NOTE" goes to ItemDtl, yet F5 and F7 refuse "X NOTE" as not being inventory. For an
    // unknown item F6 gives a message, with the number padded, and F5 opens nothing.
    const std::vector<Case> cases = {
        {"F8 empty", "", TrapKey::F8, "", ""},
        {"F8 text", "X", TrapKey::F8, "XItmFrm ", ""},
        {"F8 text-prefixed", "X NOTE", TrapKey::F8, "ItemDtl ", ""},
        {"F8 item", "PLATE", TrapKey::F8, "ItemDtl ", ""},
        {"F7 item", "PLATE", TrapKey::F7, "WkAvail ", ""},
        {"F7 text-prefixed", "X NOTE", TrapKey::F7, "",
         "Cannot view availability of non inventory items."},
        {"F5 item", "PLATE", TrapKey::F5, "InvtEdit ", ""},
        {"F5 text", "X NOTE", TrapKey::F5, "", "Only Inventory Items can be edited."},
        {"F5 unknown", "NOPE", TrapKey::F5, "", ""},
        {"F6 item", "PLATE", TrapKey::F6, "InvtVue ", ""},
        {"F6 unknown", "NOPE", TrapKey::F6, "", "NOPE            not found in inventory."},
        {"F3 without the file", "PLATE", TrapKey::F3, "", "No RizeZara file yet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setLine(1, {{Line::partnumbr, c.item}});
        line(1);
        window->refresh();
        press(c.key);
        EXPECT_EQ(log, c.log);
        // An empty said means the transcript is left unchecked, not that it must be empty. Such a
        // case proves only what was opened.
        if (*c.said) {
            EXPECT_NE(dialogs.transcript().find(c.said), std::string::npos)
                << dialogs.transcript();
        }
    }
    // The X item editor refuses an inventory line and turns an empty one into a text line.
    fresh();
    setLine(1, {{Line::partnumbr, "PLATE"}});
    line(1);
    window->XItemCmd();
    EXPECT_NE(dialogs.transcript().find("Can't use X item editor on this item."),
              std::string::npos);
    line(2);
    window->XItemCmd();
    EXPECT_EQ(lineText(2, Line::partnumbr), "X");
    EXPECT_EQ(log, "XItmFrm ");
}

// PLATE has a row in the material table and PLATES does not. Since one number begins with the
// other, a lookup that accepted a partial match would open PLATE's material for PLATES instead of
// giving the message.
TEST_F(KytItmFmTest, RizeZaraMaterialIsTheItemsOwnOrANote) {
    company->createTable(data::InvtInfo::definition());
    g->workAreas()
        .use(company, data::InvtInfo::kTable)
        .append({{std::string(data::InvtInfo::partnumbr), std::string("PLATE")}});
    addItem("PLATES", "SALE", 5, 1);
    window->grid().enter(1, GridCell::Item);
    window->grid().type("PLATE");
    window->grid().leave(CellExit::Tab);
    window->grid().enter(2, GridCell::Item);
    window->grid().type("PLATES");
    window->grid().leave(CellExit::Tab);
    pickAnswer = "F3) View Inventory RizeZara Material";
    window->grid().rightClick(1, GridCell::Desc);
    window->grid().rightClick(2, GridCell::Desc);
    pickAnswer = "F6) View Inventory Item Details";
    window->grid().rightClick(1, GridCell::Desc);
    EXPECT_EQ(log, "InvtInfo InvtVue ");
    EXPECT_NE(dialogs.transcript().find("PLATES desc(PLATES) not found in RizeZara."),
              std::string::npos)
        << dialogs.transcript();
}

TEST_F(KytItmFmTest, DeleteItemAsksThenReleasesAndBlanksTheLine) {
    typeInto(1, GridCell::Item, "PLATE");
    typeInto(1, GridCell::Order, "3");
    setLine(2, {{Line::partnumbr, "X NOTE"}, {Line::partdesc, "Call first"}});
    g->nochanges = true;

    // DelItmCmd() deletes the current line, so a line is selected before each call and the answer
    // queued before the question comes. Answering No must leave both the item and the total alone.
    line(1);
    dialogs.answer(platform::Answer::No);
    window->DelItmCmd();
    EXPECT_EQ(lineText(1, Line::partnumbr), "PLATE");
    auto itemTotal = [this] {
        return orders::test::money(table("tmporder").number(data::Order::itemtotal));
    };
    EXPECT_EQ(itemTotal(), "6.00");

    line(1);
    dialogs.answer(platform::Answer::Yes);
    window->DelItmCmd();
    line(2);
    dialogs.answer(platform::Answer::Yes);
    window->DelItmCmd();
    EXPECT_EQ(itemValue("PLATE", data::Invt::committed), 0);
    // Deleting empties a line but does not remove it. The item number becomes blank, origpartno
    // becomes "X" and the line number stays, so the lines after it are not renumbered.
    for (int n : {1, 2}) {
        EXPECT_EQ(lineText(n, Line::partnumbr), "");
        EXPECT_EQ(lineText(n, Line::origpartno), "X");
        EXPECT_EQ(lineNumber(n, Line::linenumbr), n);
    }
    EXPECT_EQ(lineText(2, Line::partdesc), "");
    EXPECT_EQ(itemTotal(), "0.00"); // the totals follow at once
    EXPECT_FALSE(g->nochanges);
    // The question names the item for PLATE, but for the text line it gives the line number
    // instead.
    const std::string transcript = dialogs.transcript();
    EXPECT_NE(transcript.find("Do you want item PLATE deleted?"), std::string::npos);
    EXPECT_NE(transcript.find("Do you want item on line 2 deleted?"), std::string::npos);
}

// The keys are pressed in the order of the names expected in log, which ties each chord to its
// target: Ctrl+W to TestandClear, Ctrl+A to _s0j08mans, F1 to LnItmHlp, F9 to ItmDtlLs and F10 to
// InvtLoss.
TEST_F(KytItmFmTest, CommandsByNameReachTheirProcedures) {
    window->refresh();
    press(TrapKey::W, ui::kCtrl);
    press(TrapKey::A, ui::kCtrl);
    press(TrapKey::F1);
    press(TrapKey::F9);
    dialogs.answer(platform::Answer::Yes);
    setLine(1, {{Line::partnumbr, "PLATE"}, {Line::orderqnty, 4.0}});
    line(1);
    press(TrapKey::F10);
    EXPECT_EQ(log, "TestandClear _s0j08mans LnItmHlp ItmDtlLs InvtLoss ");
    // F10 passes the current line's item on through globals. The quantity passed is 0 even though
    // the line orders 4.
    EXPECT_EQ(std::string(engine::trim(g->gvItItemNum)), "PLATE");
    EXPECT_EQ(g->gvItQty, 0);
    EXPECT_EQ(g->gvItAcctType, "C");

    // Alt+I opens a line before the current one.
    setLine(2, {{Line::partnumbr, "CANDLE"}});
    line(2);
    press(TrapKey::I, ui::kAlt);
    EXPECT_EQ(lineText(2, Line::partnumbr), "X");
    EXPECT_EQ(lineText(3, Line::partnumbr), "CANDLE");
}

// Which controls show over the start mode, the drawer, the client flag, the store code, the
// order's discount layout, charge 2 and the payment.
TEST_F(KytItmFmTest, VisibilityFollowsModeSettingsAndOrder) {
    struct Case {
        const char* name;
        const char* mode;
        const char* drawer;
        bool client;
        FieldList company;
        FieldList order;
        std::string shown;
    };
    // visible() keeps this order, so each expected string below has to name its controls in the
    // same sequence.
    const std::vector<const char*> controls = {
        "Cash",       "CC",          "Check",        "ChkNum",      "CommAmt",
        "usetComAmt", "shipfrght",   "WghtTot",      "WaiverOvrd",  "AdvanceIvcCmd",
        "PmtCmd",     "OpenDrawerCmd", "FinalIvcCmd", "MSOrdBtn",   "PrcntDscnt",
        "UserSetDscnt", "OrderDscnt", "ItemDscnts",  "miscchrg2",   "ResetCrBal"};
    // The controls RENT and SERVICE share, before any discount layout is added. FinalIvcCmd must
    // stay last, because the client case cuts the final 12 characters, a space and the 11 letters
    // of that name, and puts MSOrdBtn there instead.
    const std::string rent =
        "CommAmt usetComAmt shipfrght WghtTot WaiverOvrd AdvanceIvcCmd PmtCmd FinalIvcCmd";
    // Each case after the first few changes one setting from plain RENT. One total discount swaps
    // ItemDscnts for UserSetDscnt and OrderDscnt. A company name for charge 2 shows miscchrg2, but
    // nochrg2 on the order keeps it hidden even with amounts of 5 and 3 present.
    const std::vector<Case> cases = {
        {"RENT", "RENT", "", false, {}, {}, (rent + " ItemDscnts")},
        {"SERVICE", "SERVICE", "", false, {}, {}, (rent + " ItemDscnts")},
        {"STORE", "STORE", "", false, {}, {},
         "Cash CC Check PmtCmd FinalIvcCmd PrcntDscnt ItemDscnts"},
        {"STORE with a drawer", "STORE", "DRAWER", false, {}, {},
         "Cash CC Check PmtCmd OpenDrawerCmd FinalIvcCmd PrcntDscnt ItemDscnts"},
        {"client", "RENT", "", true, {}, {},
         (rent.substr(0, rent.size() - 12) + " MSOrdBtn ItemDscnts")},
        {"one total", "RENT", "", false, {}, {{Hdr::dscnttotal, true}},
         (rent + " UserSetDscnt OrderDscnt")},
        {"charge 2 named", "RENT", "", false, {{data::CoCtrl::chrg2name, "Fuel"}}, {},
         (rent + " ItemDscnts miscchrg2")},
        {"no charge 2 on the order", "RENT", "", false, {{data::CoCtrl::misc_chrg2, 5.0}},
         {{Hdr::nochrg2, true}, {Hdr::misc_chrg2, 3.0}}, (rent + " ItemDscnts")},
        {"payment owed back", "RENT", "", false, {},
         {{Hdr::payment, 20.0}, {Hdr::change, 5.0}},
         (rent + " ItemDscnts ResetCrBal")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        g->gvStartMode = c.mode;
        g->gvWsDrawer = c.drawer;
        g->gvNaltoAcct = c.client;
        setCompany(c.company);
        setOrder(c.order);
        // Mode, drawer, client flag, company and order are all in place before the window works
        // out what to show.
        window->init();
        window->gainFocus();
        window->refresh();
        EXPECT_EQ(visible(controls), c.shown);
    }
}

TEST_F(KytItmFmTest, FinishButtonCaptionAndChargeTwoRules) {
    g->gvStartMode = "STORE";
    window->init();
    EXPECT_EQ(window->state().captions["FinalIvcCmd"], "RECORD SALE");
    EXPECT_FALSE(window->state().miscchrg2Editable);

    fresh();
    setCompany({{data::CoCtrl::chrg2name, "Fuel"}});
    // The order carries a charge of 3 and also the flag that rules charge 2 out. init() settles
    // the conflict by setting the amount to 0.
    setOrder({{Hdr::misc_chrg2, 3.0}, {Hdr::nochrg2, true}});
    window->init();
    EXPECT_EQ(window->state().captions["FinalIvcCmd"], "Final Invoice");
    EXPECT_EQ(table("tmporder").number(Hdr::misc_chrg2), 0);
    // With the flag lifted, refresh() alone is enough: the box becomes editable and the company's
    // name for the charge is copied to the order.
    setOrder({{Hdr::nochrg2, false}});
    window->refresh();
    EXPECT_TRUE(window->state().miscchrg2Editable);
    EXPECT_EQ(std::string(engine::trim(table("tmporder").text(Hdr::chrg2name))), "Fuel");
}

// The first focus finds no discount on the order and copies the customer's 10. The second finds 5
// and leaves it, though the customer still has 10, so a discount already given is not overwritten
// on every return to the window.
TEST_F(KytItmFmTest, GainingFocusTakesTheCustomersDiscountOnlyForAnOrderWithoutOne) {
    auto& customer = table("acctinfo");
    customer.replace(data::AcctInfo::pctdiscnt, engine::Value(10.0));
    customer.update();
    window->gainFocus();
    EXPECT_EQ(table("tmporder").number(Hdr::prcntdscnt), 10);

    setOrder({{Hdr::prcntdscnt, 5.0}});
    window->gainFocus();
    EXPECT_EQ(table("tmporder").number(Hdr::prcntdscnt), 5);
}

TEST_F(KytItmFmTest, TimeUnitListShowsCentsAndTheLineTakesTheStoredPrice) {
    setItem("LINEN", {{data::Invt::tmuprice(1), 25.5}, {data::Invt::tmuprice(2), 90.0}});
    {
        auto& invt = orders::lines::inventory(*g);
        ASSERT_TRUE(orders::lines::findItem(invt, "LINEN"));
        // Units are listed from the higher slot down, so WEEK from slot 2 comes before DAY from
        // slot 1, and items without a price in the other slots show no row for them. Prices are
        // padded and given two decimals, so 25.5 reads "25.50".
        EXPECT_EQ(timeUnitEntries(invt),
                  (std::vector<std::string>{"WEEK,     90.00", "DAY,     25.50"}));
    }
    typeInto(1, GridCell::Item, "LINEN");
    // The picked row holds both unit and price, yet the line receives just "DAY" as its unit and
    // 25.5 as its price.
    pickAnswer = "DAY,     25.50";
    window->grid().rightClick(1, GridCell::TimeUnit);
    EXPECT_EQ(lineText(1, Line::timeunit), "DAY");
    EXPECT_EQ(lineNumber(1, Line::price1), 25.5);

    // An item without units: the message, the company's list, and a price to correct.
    typeInto(2, GridCell::Item, "PLATE");
    pickAnswer = "HOUR";
    window->grid().rightClick(2, GridCell::TimeUnit);
    EXPECT_NE(dialogs.transcript().find("No time units in inventory for this item."),
              std::string::npos);
    EXPECT_EQ(lineText(2, Line::timeunit), "HOUR");
    EXPECT_EQ(lineNumber(2, Line::price1), 999999.99);

    // Esc changes nothing; a flat-rate company never opens the list.
    pickAnswer = "";
    window->grid().rightClick(1, GridCell::TimeUnit);
    EXPECT_EQ(lineText(1, Line::timeunit), "DAY");
    g->gvCoFlatRate = true;
    // Earlier right clicks have already written to shown, so it is emptied before checking that
    // the flat-rate call opens no list.
    shown.clear();
    window->timeUnitList();
    EXPECT_EQ(shown, "");
}

TEST_F(KytItmFmTest, TotalsStayClearedAfterTheFirstItemUntilTheQuantityIsWorkedOut) {
    g->afterordinit = true;
    window->grid().enter(1, GridCell::Item);
    window->grid().type("PLATE");
    window->grid().leave(CellExit::Enter);
    EXPECT_TRUE(window->totals().blanked());
    // There is no enter() call here: leaving the Item cell with Enter has moved the grid on to the
    // quantity, so this text lands there. 2 at 2.00 gives the total of 4.
    window->grid().type("2");
    window->grid().leave(CellExit::Enter);
    EXPECT_FALSE(window->totals().blanked());
    EXPECT_EQ(table("tmporder").number(Hdr::itemtotal), 4);
}

// The window as the registry reaches it: its published members are the controller's.
class PublishingStandIn : public ui::ProgramWindow {
public:
    explicit PublishingStandIn(KytItmFm& controller) : m_controller(controller) {}
    void show() override {}
    void hide() override {}
    void activate() override {}
    void refresh() override { m_controller.refresh(); }
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {}; }
    bool isShown() const override { return true; }
    void focusControl(std::string_view) override {}
    void setIcon(const std::string&) override {}
    void release() override {}
    // An empty optional means the controller does not publish that member, which differs from
    // false for one that is published but hidden.
    std::optional<bool> memberShown(std::string_view member) const override {
        return m_controller.memberShown(member);
    }
    void showMember(std::string_view member, bool shown) override {
        m_controller.showMember(member, shown);
    }
    std::optional<std::string> memberValue(std::string_view member) const override {
        return m_controller.memberValue(member);
    }
    void setMemberValue(std::string_view member, const std::string& value) override {
        m_controller.setMemberValue(member, value);
    }

private:
    // Held by reference and not owned, so the controller must outlive this object.
    KytItmFm& m_controller;
};

TEST_F(KytItmFmTest, PublishedMembersReachTheMiscBarAndANewOrder) {
    window->init();
    PublishingStandIn standIn(*window);
    windows->add(kKytItmFm, standIn);
    EXPECT_EQ(windows->memberShown(kKytItmFm, "MSOrdBtn"), std::optional<bool>(false));
    windows->showMember(kKytItmFm, "MSOrdBtn", true);
    EXPECT_TRUE(window->state().isShown("MSOrdBtn"));
    // CommAmt is a control of the window but not a published member, so the answer is empty and
    // not false.
    EXPECT_EQ(windows->memberShown(kKytItmFm, "CommAmt"), std::nullopt);

    // A new order unticks the payment kinds and hides them and the check number outside STORE.
    for (const char* kind : {"Cash", "CC", "Check", "ChkNum", "ChkNumLbl"})
        window->showMember(kind, true);
    window->setMemberValue("Check", "1");
    orders::WorkingOrderServices working;
    working.windows = windows.get();
    // OrdInit is given nothing but the window registry. It finds the items window there by name
    // and changes it through the published members, so the "1" set on Check above comes back as
    // "0".
    orders::OrdInit(*g, working);
    EXPECT_EQ(windows->memberValue(kKytItmFm, "Check"), std::optional<std::string>("0"));
    EXPECT_EQ(visible({"Cash", "CC", "Check", "ChkNum", "ChkNumLbl"}), "");
    windows->remove(kKytItmFm, standIn);
}

// With a quantity of 2 the command stops at the message. The empty shown proves that no pick list
// was opened first.
TEST_F(KytItmFmTest, UnitIdPickerWantsAQuantityOfOne) {
    setLine(1, {{Line::partnumbr, "CHAIR"}, {Line::orderqnty, 2.0}});
    line(1);
    window->F2Cmd();
    EXPECT_NE(dialogs.transcript().find(
                  "Order quantity must be one to assign a serial number or id."),
              std::string::npos);
    EXPECT_EQ(shown, "");
}

} // namespace
} // namespace zentu::items::test
