/*
 * Adds kits to an order and checks the component lines, quantities, prices, bookings and messages
 * that result. The fixture sets up the kit table and an opener for the KitAdd dialog that runs a
 * function in place of the user. A test hands that function to addKit, which enters the kit line,
 * makes it current and calls AddKit; the dialog then opens through the window registry and the
 * function answers it. The order lines are compared as text built by lines(), and the messages by
 * the dialogs' transcript.
 */
#include "items/add_kit.h"

#include "grid_fixture.h"
#include "orders/remove_lines.h"
#include "ui/window_registry.h"

#include <functional>

namespace zentu::items::test {
namespace {

// A rented kit PARTY of two CHAIRs and one PLATE, and the dialog KitAdd as a script of the
// user's step.
class AddKitTest : public GridFixture {
public:
    // The base fixture goes first, since the items and the company's tables used here build on it.
    // EMPTYKIT is marked as a kit in the inventory but gets no rows, for the refusal test.
    void SetUp() override {
        GridFixture::SetUp();
        addItem("PARTY", "RENT", 10, 40, {{data::Invt::kit, true}});
        addItem("EMPTYKIT", "RENT", 10, 40, {{data::Invt::kit, true}});
        company->createTable(data::Kit::definition());
        kits = &g->workAreas().use(company, data::Kit::kTable);
        kits->setOrder("kititem");
        // The sequence codes leave a gap, so a test can put a row between CHAIR at 10 and PLATE at
        // 20.
        addRow("PARTY", "10", "CHAIR", 2);
        addRow("PARTY", "20", "PLATE", 1);
        windows.setOpener(kKitAdd, [this] {
            KitAdd dialog(*g, services, &windows);
            caption = dialog.caption();
            // An empty `step` means the test expects no dialog, so opening one fails here. The
            // assertion leaves only this opener, and the dialog goes unanswered.
            ASSERT_TRUE(step) << "an unexpected KitAdd";
            step(dialog);
        });
        services.windows = &windows;
    }

    void addRow(const std::string& kit, const std::string& seq, const std::string& item, double qty,
                bool zeroprice = false, bool notoninvc = false) {
        kits->append({{std::string(data::Kit::kit), kit},
                      {std::string(data::Kit::seqcode), seq},
                      {std::string(data::Kit::item), item},
                      {std::string(data::Kit::qty), qty},
                      {std::string(data::Kit::zeroprice), zeroprice},
                      {std::string(data::Kit::notoninvc), notoninvc}});
    }

    // The kit typed on line n with no quantity, as the items grid hands it over.
    void addKit(int n, const std::string& kit, std::function<void(KitAdd&)> user) {
        // The quantity is 0 because the number of kits is asked for in the dialog.
        enter(n, kit, 0);
        step = std::move(user);
        // AddKit is given no line number, so the kit line has to be made the current one first.
        line(n);
        AddKit(*g, &windows);
        // Cleared so that a dialog opened later without a script is reported as unexpected.
        step = nullptr;
    }

    // Lines from..to: item, quantity, component mark, kit code, price1/price2/extension.
    std::string lines(int from, int to) {
        std::string out;
        for (int n = from; n <= to; ++n) {
            auto& l = line(n);
            out += std::to_string(n) + " " + std::string(engine::trim(l.text(Line::partnumbr))) +
                   " " + orders::test::whole(l.number(Line::orderqnty)) +
                   (l.logical(Line::component) ? " C" : "") + " [" +
                   std::string(engine::trim(l.text(Line::kitcode))) + "] " +
                   orders::test::money(l.number(Line::price1)) + "/" +
                   orders::test::money(l.number(Line::price2)) + "/" +
                   orders::test::money(l.number(Line::priceext)) +
                   (l.logical(Line::zeroprice) ? " zero" : "") +
                   (l.logical(Line::notoninvc) ? " noinvc" : "") + "\n";
        }
        return out;
    }

    // A number above zero closes the dialog by itself, even when the kit is then refused.
    static void adds(KitAdd& dialog, double n) {
        dialog.add(n);
        EXPECT_TRUE(dialog.closed());
    }

    engine::OpenTable* kits = nullptr;
    ui::WindowRegistry windows;
    std::function<void(KitAdd&)> step;
    std::string caption;
};

TEST_F(AddKitTest, ThreeKitsInsertTheirComponentsBelowTheKitLineAndBookThem) {
    enter(6, "CANDLE", 1);
    enter(7, "TENT", 1);
    addKit(5, "PARTY", [](KitAdd& dialog) { adds(dialog, 3); });
    EXPECT_EQ("Adding KIT: PARTY, PARTY desc", caption);
    // A row's quantity is multiplied by the number of kits: 2 chairs times 3 is 6, at 5.00 makes
    // 30.00, and 1 plate times 3 is 3, at 2.00 makes 6.00. The kit line has its own price, 3 times
    // 40.00.
    EXPECT_EQ("5 PARTY 3 [] 40.00/40.00/120.00\n"
              "6 CHAIR 6 C [1] 5.00/5.00/30.00\n"
              "7 PLATE 3 C [1] 2.00/2.00/6.00\n"
              "8 CANDLE 1 [] 1.00/1.00/1.00\n"
              "9 TENT 1 [] 100.00/100.00/100.00\n",
              lines(5, 9));
    // The first 70 characters are exactly the two CHAIR lines of the bookings; what follows is not
    // compared here.
    EXPECT_EQ("06/01/2027 CHAIR 6/4 sub 0/0\n06/01/2027 CHAIR [       |WS1] 6 sub 0/0\n",
              bookings().substr(0, 70));
    EXPECT_EQ("3", orders::test::whole(itemValue("PLATE", data::Invt::committed)));
    EXPECT_EQ("", dialogs.transcript());
}

TEST_F(AddKitTest, KitNumbersCountUpAndTheHighestIsTakenAgainOnceItsLinesGo) {
    addKit(1, "PARTY", [](KitAdd& dialog) { adds(dialog, 1); });
    addKit(4, "PARTY", [](KitAdd& dialog) { adds(dialog, 1); });
    EXPECT_EQ("1 PARTY 1 [] 40.00/40.00/40.00\n2 CHAIR 2 C [1] 5.00/5.00/10.00\n"
              "3 PLATE 1 C [1] 2.00/2.00/2.00\n4 PARTY 1 [] 40.00/40.00/40.00\n"
              "5 CHAIR 2 C [2] 5.00/5.00/10.00\n6 PLATE 1 C [2] 2.00/2.00/2.00\n",
              lines(1, 6));
    for (int n : {4, 5, 6}) {
        line(n);
        orders::RmvItm(*g, services);
    }
    // With the second kit's lines gone the highest number in use is 1, so the next is 2 again.
    EXPECT_EQ(2, nextKitNumber(*g));
    // A first character that is no digit reads as no kit.
    setLine(9, {{Line::kitcode, engine::Value(std::string("A"))}});
    addKit(7, "PARTY", [](KitAdd& dialog) { adds(dialog, 1); });
    EXPECT_EQ("8 CHAIR 2 C [2] 5.00/5.00/10.00\n", lines(8, 8));
}

TEST_F(AddKitTest, RefusalsAndTheirMessages) {
    // One refusal per entry. `before` may be null when nothing has to be prepared, and `user` is
    // null when AddKit must stop before the dialog opens. An empty `lines` marks the kit on the
    // last line, which has no next line to compare.
    struct Case {
        const char* name;
        int line;
        std::string kit;
        std::function<void(AddKitTest&)> before;
        std::function<void(KitAdd&)> user;
        std::string transcript;
        std::string lines; // the kit line and the next
    };
    // Kit numbers end at 9, so a 9 in use leaves none to give: the kit line still takes its
    // quantity, 2 times 40.00, but no components follow. The entry that closes the kit table
    // stands last because SetUp opens that table once for the whole test.
    const Case cases[] = {
        {"kit number 9 in use", 5, "PARTY",
         [](AddKitTest& t) {
             t.setLine(20, {{Line::kitcode, engine::Value(std::string("9"))}});
         },
         [](KitAdd& d) { adds(d, 2); },
         "message \"Abandoning kit.\" [Ok] Highest number of kits already used. -> Ok\n",
         "5 PARTY 2 [] 40.00/40.00/80.00\n6  0 [] 0.00/0.00/0.00\n"},
        {"kit on the last line", 500, "PARTY", nullptr, [](KitAdd& d) { adds(d, 1); },
         "message \"Insert Line Aborted.\" [Ok] Focus on line before which to insert. -> Ok\n"
         "message \"Please check results carefully.\" [Ok] Adding Kit was NOT successful. -> Ok\n",
         ""},
        {"quit without adding", 5, "PARTY", nullptr, [](KitAdd& d) { d.quit(); }, "",
         "5 PARTY 0 [] 40.00/40.00/0.00\n6  0 [] 0.00/0.00/0.00\n"},
        {"no kits asked for", 5, "PARTY", nullptr,
         [](KitAdd& d) {
             // Zero is refused with a message and the dialog stays open for another try, so this
             // user has to quit to get out.
             d.add(0);
             EXPECT_FALSE(d.closed());
             d.quit();
         },
         "message \"Qty must be greater than zero.\" [Ok] Cannot process this request. -> Ok\n",
         "5 PARTY 0 [] 40.00/40.00/0.00\n6  0 [] 0.00/0.00/0.00\n"},
        {"a kit without rows", 5, "EMPTYKIT", nullptr, nullptr,
         "message \"Process Abandoned.\" [Ok] Kit not found in Kit File. -> Ok\n",
         "5 EMPTYKIT 0 [] 40.00/40.00/0.00\n6  0 [] 0.00/0.00/0.00\n"},
        {"no kit table", 5, "PARTY", [](AddKitTest& t) { t.globals().workAreas().close("kit"); },
         nullptr, "message \"Cannot Edit Kits.\" [Ok] Kit file is missing. -> Ok\n",
         "5 PARTY 0 [] 40.00/40.00/0.00\n6  0 [] 0.00/0.00/0.00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each entry on a new order, so that lines and kit codes of the one before cannot
        // change its outcome.
        fresh();
        if (c.before)
            c.before(*this);
        // Cleared after the preparation, so that only messages from adding the kit are compared.
        dialogs.clearTranscript();
        addKit(c.line, c.kit, c.user);
        EXPECT_EQ(c.transcript, dialogs.transcript());
        if (!c.lines.empty())
            EXPECT_EQ(c.lines, lines(c.line, c.line + 1));
        else
            EXPECT_EQ("500 PARTY 1 [] 40.00/40.00/40.00\n", lines(500, 500));
    }
}

TEST_F(AddKitTest, RowMarksGiveZeroPricedUninvoicedLinesAndBlankComponentsAreSkipped) {
    // The first row in the table's kit order is CHAIR, so the two marks below go to the chair and
    // not to the plate.
    kits->goTop();
    kits->replace(data::Kit::zeroprice, engine::Value(true));
    kits->replace(data::Kit::notoninvc, engine::Value(true));
    kits->update();
    addRow("PARTY", "15", "", 4);
    addKit(1, "PARTY", [](KitAdd& dialog) { adds(dialog, 2); });
    // For 2 kits the chair line has 4 pieces. Zero pricing clears price1 and the extension but
    // keeps 5.00 in price2, while the unmarked plate is priced as usual.
    EXPECT_EQ("1 PARTY 2 [] 40.00/40.00/80.00\n"
              "2 CHAIR 4 C [1] 0.00/5.00/0.00 zero noinvc\n"
              "3 PLATE 2 C [1] 2.00/2.00/4.00\n"
              "4  0 [] 0.00/0.00/0.00\n",
              lines(1, 4));
}

} // namespace
} // namespace zentu::items::test
