/*
 * Drives the item detail dialog on one booked line, a CHAIR with quantity 4, and checks what its
 * handlers write to that line and which messages they raise. The password dialog and the sales
 * category list are replaced by callbacks that read the test's password and pick members. The
 * fixture is not rebuilt between the cases of a table, so each loop puts back the fields,
 * transcript and flags its checks depend on.
 */
#include "items/item_dtl.h"

#include "grid_fixture.h"

#include <optional>

namespace zentu::items::test {
namespace {

namespace Hdr = data::Order;

// Holds the booked line and the answers to the two windows the dialog can open. An answer left
// unset means that its window must not open, and opening it fails the test.
class ItemDtlTest : public GridFixture {
public:
    void SetUp() override {
        GridFixture::SetUp();
        enter(1, "CHAIR", 4);
        dialogs.clearTranscript();
        // Starts as true so that a handler that records a change is seen by its turning false.
        g->nochanges = true;
        line(1);
    }

    // The company password dialog as the user answers it: a match or not.
    std::optional<bool> password;
    std::optional<std::string> pick; // the "Select A Sales Cat." answer; empty: Esc

    // Builds a new dialog on the current line. The callbacks capture this, so they read password
    // and pick when a window opens, not when the dialog is made.
    ItemDtl dialog() {
        ItemDtlServices s;
        s.getPswd1 = [this] {
            ASSERT_TRUE(password.has_value()) << "an unexpected password dialog";
            // The password dialog answers through selectedrn: 2 for a match, 0 for none.
            g->selectedrn = *password ? 2 : 0;
        };
        s.runPickList = [this](shell::PickList& list) {
            shown += list.caption + " on " + list.rows()[*list.highlighted()] + "\n";
            ASSERT_TRUE(pick.has_value()) << "an unexpected pick list";
            // An empty string is Esc, which differs from an unset pick, the failure caught just
            // above.
            if (pick->empty()) {
                list.abandon();
                return;
            }
            // RENT is row 0; any other non-empty answer takes row 1, which the tests use for SALE.
            list.highlight(*pick == "RENT" ? 0 : 1);
            list.choose();
        };
        return ItemDtl(*g, s);
    }
};

TEST_F(ItemDtlTest, TheSubCountIsGuardedByTheCompanyPassword) {
    struct Case {
        const char* name;
        bool matched;
        std::string typed;
        // The results of subCountEntered and subCountTyped. When the password is wrong nothing is
        // typed, so kept is not looked at in that row.
        bool entered, kept;
        std::string transcript;
        std::string subcount;
    };
    const Case cases[] = {
        {"password matched", true, "2", true, true,
         "note Password required to change the subrented amount. (kept shown)\nremove note\n", "2"},
        {"password wrong", false, "", false, true,
         "note Password required to change the subrented amount. (kept shown)\nremove note\n"
         "message \"\" [Ok] Incorrect Password. -> Ok\n",
         "0"},
        {"above the ship quantity", true, "5", true, false,
         "note Password required to change the subrented amount. (kept shown)\nremove note\n"
         "message \"Note\" [Ok] Sub count cannot exceed ship quantity. -> Ok\n",
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line lives on from case to case; without this the 2 accepted in the first case would
        // still be there when the others expect 0.
        setLine(1, {{Line::subcount, 0.0}});
        dialogs.clearTranscript();
        password = c.matched;
        ItemDtl dtl = dialog();
        EXPECT_EQ(c.entered, dtl.subCountEntered());
        if (c.entered)
            EXPECT_EQ(c.kept, dtl.subCountTyped(c.typed));
        EXPECT_EQ(c.transcript, dialogs.transcript());
        // The line has a ship quantity of 4: 2 is accepted and stored, while 5 is refused and the
        // stored 0 stays.
        EXPECT_EQ(c.subcount, orders::test::whole(line(1).number(Line::subcount)));
    }
}

TEST_F(ItemDtlTest, TheSalesCategoryComesFromItsListOnly) {
    struct Case {
        const char* name;
        double subcount;
        std::optional<std::string> answer;
        std::string shown;
        std::string transcript;
        std::string category;
        // Whether nochanges was turned off. Esc counts as a change although the category stays
        // RENT; the refusal does not.
        bool changed;
    };
    const Case cases[] = {
        {"a letter opens the list", 0, "SALE", "Select A Sales Cat. on RENT\n", "", "SALE", true},
        {"Esc leaves it", 0, "", "Select A Sales Cat. on RENT\n", "", "RENT", true},
        {"a subrented line is refused", 1, std::nullopt, "",
         "message \"Noye\" [Ok] Cannot change Sales Category of a subrented item. -> Ok\n", "RENT",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLine(1, {{Line::subcount, c.subcount},
                    {Line::salescat, engine::Value(std::string("RENT"))}});
        dialogs.clearTranscript();
        shown.clear();
        g->nochanges = true;
        // Unset for the subrented line, so the case also proves that the refusal comes before any
        // list opens.
        pick = c.answer;
        ItemDtl dtl = dialog();
        dtl.salesCatList();
        EXPECT_EQ(c.shown, shown);
        EXPECT_EQ(c.transcript, dialogs.transcript());
        EXPECT_EQ(c.category, std::string(engine::trim(line(1).text(Line::salescat))));
        EXPECT_EQ(c.changed, !g->nochanges);
    }
    // Leaving a box of no category asks; with a subrented quantity it stays empty.
    setLine(1, {{Line::salescat, engine::Value(std::string())}, {Line::subcount, 1.0}});
    dialogs.clearTranscript();
    // pick is still unset from the last case, so a list opening here would fail the test.
    dialog().salesCatLeft();
    EXPECT_EQ("", std::string(engine::trim(line(1).text(Line::salescat))));
    EXPECT_EQ("message \"Noye\" [Ok] Cannot change Sales Category of a subrented item. -> Ok\n",
              dialogs.transcript());
    // A line booked as a rental keeps its booking when sold here.
    const std::string booked = bookings();
    // Lifts the subrented quantity that blocked the list, so that leaving the still empty box now
    // asks for a category.
    setLine(1, {{Line::subcount, 0.0}});
    pick = "SALE";
    dialog().salesCatLeft();
    EXPECT_EQ("SALE", std::string(engine::trim(line(1).text(Line::salescat))));
    EXPECT_EQ(booked, bookings());
}

TEST_F(ItemDtlTest, ADiscountSetsTheExtensionAndTheMarksLeaveThePrices) {
    // The extension is price times quantity times time quantity: 5.00 x 4 x 3 = 60.00, and 15 %
    // off leaves 51.00.
    setLine(1, {{Line::timeqty, 3.0}});
    struct Case {
        const char* name;
        std::string typed;
        bool oneTotal;
        std::string extension;
    };
    // CHAIR at 5.00, quantity 4, time quantity 3.
    const Case cases[] = {
        {"15 %", "15", false, "51.00"},
        {"back to 0", "0", false, "60.00"},
        {"one total discount", "15", true, "60.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With one discount for the whole order, the 15 typed on the line must leave its extension
        // at 60.00. The last case leaves this switched on for the checks after the loop.
        setOrder({{Hdr::dscnttotal, c.oneTotal}});
        ItemDtl dtl = dialog();
        dtl.fieldLeft(Line::discount, c.typed);
        EXPECT_EQ(c.extension, orders::test::money(line(1).number(Line::priceext)));
    }
    ItemDtl dtl = dialog();
    // Sets the mark alone: both prices stay 5.00 and the extension 60.00. The category typed as
    // "ab" is stored in capitals.
    dtl.checkBox(Line::zeroprice, true);
    dtl.fieldLeft(Line::abbrcat, "ab");
    EXPECT_EQ("5.00 5.00 60.00 Y AB", orders::test::money(line(1).number(Line::price1)) + " " +
                                          orders::test::money(line(1).number(Line::price2)) + " " +
                                          orders::test::money(line(1).number(Line::priceext)) +
                                          " " + (line(1).logical(Line::zeroprice) ? "Y" : "N") +
                                          " " +
                                          std::string(engine::trim(line(1).text(Line::abbrcat))));
    dialogs.clearTranscript();
    // Answers with an explanation, because the setting belongs to the inventory record and not to
    // this line.
    dtl.noDepleteClicked();
    EXPECT_EQ("message \"Note!\" [Ok] This setting comes from the inventory file. / Make sure "
              "inventory has correct setting. / Then delete this line item and re-enter it. -> "
              "Ok\n",
              dialogs.transcript());
}

TEST_F(ItemDtlTest, EscAndTheOverbookingEmployee) {
    // escCloses depends on the field name alone and needs no dialog. Esc does not close from the
    // fields in this first list, and does from those in the second.
    for (std::string_view field : {Line::source, Line::subcount, Line::subvendnum, Line::subemp,
                                   Line::misccat, Line::ovbokemp})
        EXPECT_FALSE(ItemDtl::escCloses(field)) << field;
    for (std::string_view field : {Line::discount, Line::partdesc, Line::xitmtxt, Line::salescat})
        EXPECT_TRUE(ItemDtl::escCloses(field)) << field;
    EXPECT_FALSE(dialog().showsOverbookingEmployee());
    g->gvMultiSite = true;
    // A new dialog is made after the flag changes, so the check does not depend on when the dialog
    // reads gvMultiSite.
    EXPECT_TRUE(dialog().showsOverbookingEmployee());
}

} // namespace
} // namespace zentu::items::test
