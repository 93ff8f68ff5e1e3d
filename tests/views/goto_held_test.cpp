/*
 * Checks how the First, Prior, Next and Last buttons find a held order, and what the user is told
 * when there is none. The fixture fills the order table with held and not held orders and keeps
 * one miscdata row, where the remembered order number and the RMA option live. A test sets that
 * row with remember, runs a button through press, and compares the returned text; remembered then
 * shows whether the row moved. Since press builds a new controller for each button, a step can
 * start from the last order only through state kept outside the controller.
 */
#include "views_fixture.h"

#include "data/catalog.h"
#include "data/control.h"
#include "views/goto_held.h"

namespace zentu::views::test {
namespace {

namespace Misc = data::MiscData;
using Go = GotoHeldController::Go;

class GotoHeldTest : public ViewsFixture {
public:
    // The base set-up comes first, as the temp store and the globals used here come from it. The
    // blank miscdata row is needed because remember replaces fields in the current row and does
    // not append one.
    void SetUp() override {
        ViewsFixture::SetUp();
        temp->createTable(data::MiscData::definition());
        g->workAreas().use(temp, Misc::kTable, engine::UseMode::Exclusive).appendBlank();
        // Held: 101, 102 (an RMA inside a word), 105 (an RMA); 103 is cleared, 104 posted,
        // 106 deleted.
        addOrder("0000101", "000123", "PLACED");
        addOrder("0000102", "000123", "PLACED", {}, {{std::string(Ord::ponumbr), "Farmall"}});
        addOrder("0000103", "000123", "PLACED", {}, {{std::string(Ord::cleared), "Y"}});
        addOrder("0000104", "000123", "POSTED");
        addOrder("0000105", "000123", "PLACED", {}, {{std::string(Ord::ponumbr), "rma 7"}});
        deleteOrder(addOrder("0000106", "000123", "PLACED"));
    }

    void remember(const std::string& number, const std::string& option = "I") {
        auto& misc = table("miscdata");
        misc.replace(
            {{Misc::heldordnum, engine::Value(number)}, {Misc::heldop, engine::Value(option)}});
        misc.update();
    }

    // Trimmed, so a padded field compares equal to the plain seven digits.
    std::string remembered() {
        return std::string(engine::trim(table("miscdata").text(Misc::heldordnum)));
    }

    // What a press loaded ("load N at N"), or the note or box that said none.
    std::string press(Go button) {
        // Both records are emptied first, so the result covers this press alone. Loads come first
        // in the text, then notes and boxes.
        log.clear();
        dialogs.clearTranscript();
        GotoHeldController(*g, services.working).go(button);
        return logText() + dialogs.transcript();
    }
};

// First reports an empty result in a message box; the other three buttons use a passing note.
const std::string kNoneBox = "message \"Order Entry\" [Ok] No held orders to access -> Ok\n";
const std::string kNoneNote = "note No held orders to access (until key) -> no key\n";

TEST_F(GotoHeldTest, ButtonsByRmaOption) {
    // Held are 101, 102 and 105, of which 102 and 105 are RMAs. Excluding RMAs leaves 101 as both
    // first and last; only RMAs gives 102 and 105.
    const struct {
        const char* option;
        std::string first, last;
    } cases[] = {
        {"Include RMAs", "load 0000101 at 0000101\n", "load 0000105 at 0000105\n"},
        {"Exclude RMAs", "load 0000101 at 0000101\n", "load 0000101 at 0000101\n"},
        {"Only RMAs", "load 0000102 at 0000102\n", "load 0000105 at 0000105\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // The option is set on this controller but the presses use their own, so it has to be
        // stored where a later controller finds it.
        GotoHeldController held(*g, services.working);
        held.setOption(c.option);
        EXPECT_EQ(c.option, held.option());
        EXPECT_EQ(c.first, press(Go::First));
        EXPECT_EQ(c.last, press(Go::Last));
        // "load " takes five characters, so substr(5, 7) cuts the order number out of the expected
        // text.
        EXPECT_EQ(c.last.substr(5, 7), remembered());
        EXPECT_EQ(c.last.substr(5, 7), g->gvTestOrdNum);
    }
    // From 102, Next passes over the RMA 105 when RMAs are excluded.
    remember("0000101", "E");
    // Starting at 101 with RMAs excluded, 102 and 105 are both skipped and nothing is left above.
    EXPECT_EQ(kNoneNote, press(Go::Next));
    remember("0000101", "O");
    EXPECT_EQ("load 0000102 at 0000102\n", press(Go::Next));
    EXPECT_EQ("load 0000105 at 0000105\n", press(Go::Next));
    EXPECT_EQ(kNoneNote, press(Go::Next));
    // The failed Next must not move the starting point, or the Prior below would not step from 105
    // back to 102.
    EXPECT_EQ("0000105", remembered()) << "none found keeps the remembered order";
    EXPECT_EQ("load 0000102 at 0000102\n", press(Go::Prior));
    EXPECT_EQ(kNoneNote, press(Go::Prior));
}

// The starting point is a number, not a record that must still be held. From 103, Next skips the
// posted 104 and reaches 105; from 104, Prior skips the cleared 103 and reaches 102. The empty
// number is set twice because the first press stores 101.
TEST_F(GotoHeldTest, NextAndPriorStepFromTheRememberedOrderEvenWhenItLeftTheTag) {
    remember("");
    EXPECT_EQ("load 0000101 at 0000101\n", press(Go::Next)) << "nothing remembered";
    remember("");
    EXPECT_EQ(kNoneNote, press(Go::Prior)) << "nothing remembered";
    remember("0000103"); // cleared since it was loaded
    EXPECT_EQ("load 0000105 at 0000105\n", press(Go::Next));
    remember("0000104"); // posted since
    EXPECT_EQ("load 0000102 at 0000102\n", press(Go::Prior));
}

TEST_F(GotoHeldTest, NoneFoundSaysSoByButtonAfterTheWorkingOrderWentEmpty) {
    // The option is chosen while RMAs are still held; the block below then blanks the purchase
    // order number of 102 and 105, which leaves no RMA for any button.
    GotoHeldController(*g, services.working).setOption("Only RMAs");
    {
        engine::OpenTable orders(company, Ord::kTable);
        // seek looks a number up through the active order, so it has to be set before the loop.
        orders.setOrder("ordernumbr");
        for (const char* number : {"0000102", "0000105"}) {
            ASSERT_TRUE(orders.seek(engine::Value(number)));
            orders.replace(Ord::ponumbr, engine::Value(""));
            orders.update();
        }
    }
    remember("0000101", "O");
    for (Go button : {Go::Next, Go::Last, Go::Prior}) {
        EXPECT_EQ(kNoneNote, press(button));
    }
    EXPECT_EQ(kNoneBox, press(Go::First));
    EXPECT_EQ("0000101", remembered());
}

// With nochanges false, go has to ask before it leaves the order. Cancel must stop it before any
// load, with the remembered order and the flag as they were.
TEST_F(GotoHeldTest, DecliningTheDiscardChangesNothing) {
    remember("0000101");
    g->nochanges = false;
    dialogs.answer(platform::Answer::Cancel);
    EXPECT_EQ("message \"Confirmation Request\" [OkCancel] Work area has changes in progress.  "
              "Discard Changes? -> Cancel\n",
              press(Go::Next));
    EXPECT_EQ("0000101", remembered());
    EXPECT_FALSE(g->nochanges);
}

// The one installation's tag holds cleared placed orders too: uncleared first, then cleared,
// each by number; Next and Prior step among the cleared ones.
TEST_F(GotoHeldTest, TheOneInstallationStepsAmongClearedOrders) {
    // The catalog gives a "held" tag that depends on company and city. The globals get the same
    // names, so the controller and the tag are set for the same installation.
    data::CatalogContext installation;
    installation.company = g->gvCompany = "Kyt Party Rentals";
    installation.city = g->gvCity = "Dunmere";
    for (const auto& tag : data::Order::definition(installation).tags) {
        if (tag.name == "held") {
            company->addTag(Ord::kTable, tag);
        }
    }
    addOrder("0000107", "000123", "PLACED", {}, {{std::string(Ord::cleared), "Y"}});
    // The tag now runs 101, 102, 105, 103, 107, so the last entry is the highest cleared order.
    EXPECT_EQ("load 0000101 at 0000101\n", press(Go::First));
    EXPECT_EQ("load 0000107 at 0000107\n", press(Go::Last));
    remember("0000101");
    // From 101 the next entry in the tag would be 102, yet Next goes to the first cleared order
    // above 101.
    EXPECT_EQ("load 0000103 at 0000103\n", press(Go::Next));
    EXPECT_EQ("load 0000107 at 0000107\n", press(Go::Next));
    remember("0000103");
    EXPECT_EQ("load 0000105 at 0000105\n", press(Go::Prior))
        << "before the lowest cleared one, the highest uncleared one";
}

// The three letters must stand together: "R M A" and "RAM" fail. "RMRMA" and "RMB RMA" check that
// the search starts again after a partial match.
TEST(IsRma, RmaAnywhereInAnyCase) {
    const struct {
        const char* ponumbr;
        bool rma;
    } cases[] = {
        {"", false},       {"RM", false},       {"RMA", true},   {"rmA 7", true},
        {"Farmall", true}, {"PO 12 RM", false}, {"RMRMA", true}, {"R M A", false},
        {"RMB RMA", true}, {"RAM", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rma, isRma(c.ponumbr)) << c.ponumbr;
    }
}

} // namespace
} // namespace zentu::views::test
