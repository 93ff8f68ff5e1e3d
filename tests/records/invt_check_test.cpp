/*
 * Covers two checks on the inventory table: the search for repeated item numbers, which fills the
 * DUPS table, shows it and offers to print it, and the form that fills in ledger codes for sale
 * items without one. The services passed in replace the browse window with a function that writes
 * the rows down. The tests put the inventory table in a known order and position with another work
 * area selected, to see that a run gives these back.
 */
#include "records/invt_checks.h"

#include "invt_lists_fixture.h"

#include <QGuiApplication>

#include <filesystem>

namespace zentu::records::test {
namespace {

namespace Item = d::Invt;

// Printing lays out its pages with the fonts of a Qt application, which this suite's plain main
// does not make; one offscreen for the run.
void ensureGuiApplication() {
    // A process can have one application object, so an existing one is kept. A platform chosen
    // through the environment also wins over offscreen.
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for as long as the application lives, so these are
    // static like the application itself.
    static int argc = 1;
    static char name[] = "records_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

class InvtCheckTest : public InvtListsFixture {
public:
    // The browse's rows, as the user saw them.
    std::string browsed;
    DupChkServices services() {
        // The functions and pointer set here refer to the fixture, so the services must not
        // outlive it. The browse text keeps growing until a test clears it.
        DupChkServices s;
        s.browse = [this](OpenTable& dups) {
            for (dups.goTop(); !dups.eof(); dups.skip()) {
                browsed += std::string(engine::trimRight(dups.text(Dups::item))) + " " +
                           std::to_string(dups.integer(Dups::rn1)) + " " +
                           std::to_string(dups.integer(Dups::rn2)) + "\n";
            }
        };
        s.writer = &*writer;
        return s;
    }
    void deleteRecords(const std::vector<std::int64_t>& recnos) {
        OpenTable& invt = table(Item::kTable);
        for (std::int64_t recno : recnos) {
            invt.go(recno);
            invt.deleteRecord();
            // Writes the deletion mark before the pointer moves on. The last record deleted stays
            // current, so callers position the table again if that matters.
            invt.update();
        }
    }
};

// An empty rows text means that no repeat is expected, which also selects the other message and
// leaves the print question unasked.
struct DupCase {
    const char* name;
    std::vector<std::string> numbers;
    std::vector<std::int64_t> deleted;
    std::string rows;
};

TEST_F(InvtCheckTest, RepeatedNumbersOfLiveRecordsAreListed) {
    // Each repeat is paired with the live record of that number before it, not with the first:
    // records 1, 2 and 4 give 1 2 and 2 4. When record 2 is deleted, 1 is paired with 3.
    const std::vector<DupCase> cases = {
        {"two live records with one number give one row", {"CH-1", "TENT", "CH-1"}, {},
         "CH-1 1 3\n"},
        {"a deleted twin is skipped", {"CH-1", "TENT", "CH-1"}, {3}, ""},
        {"three records with one number give two rows", {"CH-1", "CH-1", "TENT", "CH-1"}, {},
         "CH-1 1 2\nCH-1 2 4\n"},
        {"a deleted record between twins leaves them repeated", {"CH-1", "CH-1", "CH-1"}, {2},
         "CH-1 1 3\n"},
        {"blank numbers are no repeats", {"", "TENT", ""}, {}, ""},
        {"numbers alike but for the case differ", {"ch-1", "CH-1"}, {}, ""},
    };
    for (const DupCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<TestItem> items;
        for (const std::string& number : c.numbers)
            items.push_back({number, "Item " + number});
        addItems(items);
        deleteRecords(c.deleted);
        // Order, position and work area are set to values a search would disturb, and are compared
        // again after the run.
        table(Item::kTable).setOrder("desc");
        table(Item::kTable).go(2);
        g->workAreas().select("miscdata");
        browsed.clear();
        if (!c.rows.empty())
            dialogs.answer(Answer::No);
        InvtDupChk(*g, services());
        EXPECT_EQ(c.rows, browsed);
        EXPECT_EQ(c.rows.empty() ? "message \"Results of search\" [Ok] No Dups found. -> Ok\n"
                                 : "message \"Option to print\" [YesNo] Print info? -> No\n",
                  dialogs.transcript());
        EXPECT_EQ("miscdata", g->workAreas().selected()->alias());
        EXPECT_EQ("desc", table(Item::kTable).order());
        EXPECT_EQ(2, table(Item::kTable).recno());
    }
}

TEST_F(InvtCheckTest, EachRunMakesDupsAnewAndYesPrintsTheList) {
    ensureGuiApplication();
    addItems({{"CH-1", "Chair"}, {"CH-1", "Chair"}, {"TENT", "Tent"}, {"TENT", "Tent"}});
    dialogs.answer(Answer::No);
    InvtDupChk(*g, services());
    EXPECT_EQ(2, table(Dups::kTable).recordCount());

    // Record 4 is the second TENT, so one pair remains. Had DUPS been added to instead of made
    // anew, the earlier rows would still be counted.
    deleteRecords({4});
    browsed.clear();
    dialogs.answer(Answer::Yes);
    InvtDupChk(*g, services());
    EXPECT_EQ("CH-1 1 2\n", browsed);
    EXPECT_EQ(1, table(Dups::kTable).recordCount());
    int printed = 0;
    // The first run was answered No, so the one PDF comes from the second.
    for (const auto& entry : std::filesystem::directory_iterator(pdfFolder))
        printed += entry.path().extension() == ".pdf";
    EXPECT_EQ(1, printed);
}

// DUPS is made and filled as one: a write that fails part way leaves the previous run's DUPS.
TEST_F(InvtCheckTest, ARunThatFailsPartWayLeavesThePreviousDups) {
    addItems({{"CH-1", "Chair"}, {"CH-1", "Chair"}, {"TENT", "Tent"}, {"TENT", "Tent"}});
    dialogs.answer(Answer::No);
    InvtDupChk(*g, services());
    addItems({{"CUP", "Cup"}, {"CUP", "Cup"}});

    // The new run would list three pairs, CUP included. Its fourth write fails, and 0 switches the
    // failure off so that the table can be read again.
    temp->failNthWrite(4);
    EXPECT_THROW(InvtDupChk(*g, services()), engine::GeneralFailure);
    temp->failNthWrite(0);
    // The failed run leaves DUPS out of the work areas, so the test opens the table itself; the
    // two rows are those of the first run.
    EXPECT_EQ(g->workAreas().find(Dups::kTable), nullptr);
    OpenTable previous(temp, Dups::kTable);
    EXPECT_EQ(2, previous.recordCount());
}

TEST_F(InvtCheckTest, TheLedgerFixListsSaleItemsWithoutACodeAndWritesEachCodeTyped) {
    // Records 1 and 4 qualify: both are sale items, and a code of five blanks counts the same as
    // an empty one. TENT is a rental and CUP has a code.
    addItems({{"CH-1", "Chair sold", "SALE", "     "},
              {"TENT", "Tent hired", "RENT", ""},
              {"CUP", "Cup sold", "SALE", "4010"},
              {"NAPKIN", "Napkin sold", "SALE", ""}});
    table(Item::kTable).setOrder("desc");
    g->workAreas().select("miscdata");
    std::string listed;
    ILCFix(*g, [&](LedgerCodeFix& fix) {
        OpenTable& items = fix.items();
        for (items.goTop(); !items.eof(); items.skip())
            listed += std::to_string(items.recno()) + " ";
        // The code field holds five characters, so 4020-99 is stored as 4020-. Record 4 then drops
        // out of the list at once, as the second walk shows.
        fix.setCode(4, "4020-99");
        listed += "|";
        for (items.goTop(); !items.eof(); items.skip())
            listed += std::to_string(items.recno()) + " ";
    });
    EXPECT_EQ("1 4 |1 ", listed);
    EXPECT_EQ("1: CH-1 \n2: TENT \n3: CUP 4010\n4: NAPKIN 4020-\n",
              rows(Item::kTable, {Item::part_numbr, Item::ledgercode}));
    EXPECT_EQ("message \"\" [Ok] Use Ctrl-W to close the Ledger Code Fix Form you are about to "
              "see. -> Ok\n",
              dialogs.transcript());
    EXPECT_EQ("miscdata", g->workAreas().selected()->alias());
}

} // namespace
} // namespace zentu::records::test
