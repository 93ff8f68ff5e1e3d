/*
 * Checks the yearly roll of item and customer figures: this year's months move to the prior-year
 * fields, the yearly totals shift back one place, and the record is stamped with the workstation
 * date. Each test appends records with known figures, runs the roll on the work areas opened by
 * the fixture and compares every row as text. Further tests post after a roll, make a write fail,
 * and kill a process between the two rolls. The stamp decides whether a record rolls, so running a
 * roll again in the same year changes nothing.
 */
#include "posting/year_roll.h"

#include "data/customers.h"
#include "data/inventory.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "posting/post_records.h"
#include "shell/procedure_registry.h"

#include "../engine/child_process.h"
#include "posting_fixture.h"

#include <csignal>

namespace zentu::posting::test {
namespace {

namespace I = data::Invt;
namespace A = data::AcctInfo;
using engine::Value;

// A workstation whose data folder holds the items and the customers, each open in its work
// area, and the workstation date in 2027.
class YearRollTest : public ::testing::Test {
protected:
    // The tables must exist before workstation() opens them. The store is then taken from the open
    // work area, so a failure set on data strikes the store the roll writes through.
    void SetUp() override {
        m_root.make("data");
        auto store = engine::Store::open(m_root.path() / "data");
        store->createTable(I::definition());
        store->createTable(A::definition());
        g = workstation();
        data = g->workAreas().find("invt")->storePtr();
    }

    // The workstation's globals with the items and customers open, as start-up leaves them.
    std::unique_ptr<shell::Globals> workstation() {
        // Builds a complete, independent set of globals on the same folder, so the killed child
        // process can have its own beside the fixture's.
        auto ws = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root.path());
        ws->KytOEGV();
        ws->datadir = "data\\";
        ws->gvWsDate = day(2027, 1, 4);
        auto store = engine::Store::open(ws->paths().resolve(ws->datadir));
        ws->workAreas().use(store, I::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        ws->workAreas().use(store, A::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        return ws;
    }
    // The work areas close before the globals go, and the store is released last. The temporary
    // folder, a member, outlives all three.
    void TearDown() override {
        g->workAreas().closeAll();
        g.reset();
        data.reset();
    }

    // Valid only while the work areas are open: the result of find is dereferenced unchecked.
    engine::OpenTable& items() { return *g->workAreas().find("invt"); }
    engine::OpenTable& customers() { return *g->workAreas().find("acctinfo"); }

    // A record with January 3, June 7 and December 11 this year, 21 to date, 15 last year and 9
    // the year before.
    static engine::RecordValues figures(std::string_view key, std::string_view keyField,
                                        std::string_view ytd, std::string_view last,
                                        std::string_view before, engine::Date rolldate) {
        // pyjan=99 and pymar=98 are stale values a roll must overwrite: pyjan takes January's 3,
        // and pymar becomes 0 because March was never filled. The months not listed here stay
        // empty.
        return {{std::string(keyField), Value(std::string(key))},
                {"jan", Value(3.0)},
                {"jun", Value(7.0)},
                {"dec", Value(11.0)},
                {"pyjan", Value(99.0)},
                {"pymar", Value(98.0)},
                {std::string(ytd), Value(21.0)},
                {std::string(last), Value(15.0)},
                {std::string(before), Value(9.0)},
                {"rolldate", Value(rolldate)}};
    }

    static std::string rolled(engine::OpenTable& t, std::string_view ytd, std::string_view last,
                              std::string_view before) {
        // The field order must match the text built by months() followed by the totals and the
        // stamp, since the tests compare whole strings.
        return rows(t, {"jan", "jun", "dec", "pyjan", "pymar", "pyjun", "pydec", ytd, last, before,
                        "rolldate"});
    }

    zentu::testing::TempFolder m_root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data;
};

// The month fields as the rows show them: item quantities whole, customer amounts in cents.
std::string months(bool rolledOver, bool cents) {
    // With cents set, a rolled record reads "pyjan=3.00 pymar=0.00"; without it, "pyjan=3
    // pymar=0". The untouched variant shows pyjun and pydec as 0 because figures() does not set
    // them.
    const std::string z = cents ? ".00" : "";
    return rolledOver ? " jan=0" + z + " jun=0" + z + " dec=0" + z + " pyjan=3" + z + " pymar=0" +
                            z + " pyjun=7" + z + " pydec=11" + z
                      : " jan=3" + z + " jun=7" + z + " dec=11" + z + " pyjan=99" + z +
                            " pymar=98" + z + " pyjun=0" + z + " pydec=0" + z;
}
const std::string kRolled2027 = months(true, false);
const std::string kUntouched = months(false, false);
const std::string kCustomerRolled = months(true, true);
const std::string kCustomerUntouched = months(false, true);

TEST_F(YearRollTest, RecordsOfAnotherYearRollOnceAndThoseStampedThisYearStay) {
    struct Case {
        const char* name;
        engine::Date rolldate;
        bool deleted;
        bool rolls;
    };
    // The workstation date is in 2027, so stamps from 2026 and 2028 and an empty stamp all count
    // as another year. Only the stamp of 2027-01-02 holds a record back, and deletion does not.
    const Case cases[] = {
        {"last year", day(2026, 1, 2), false, true},
        {"never rolled", engine::Date(), false, true},
        {"a later year", day(2028, 1, 3), false, true},
        {"deleted", day(2026, 1, 2), true, true},
        {"rolled this year", day(2027, 1, 2), false, false},
    };
    for (const Case& c : cases) {
        items().append(
            figures(c.name, I::part_numbr, I::ytd_qty, I::priorytd, I::b4priorytd, c.rolldate));
        if (c.deleted) {
            items().deleteRecord();
        }
    }
    // Sets an order and a position that the roll has to put back, checked at the end of the test.
    items().setOrder("itemnum");
    items().go(2);
    dialogs.clearTranscript();

    InvtRoll(*g);
    InvtRoll(*g); // the same workstation date again: nothing more

    std::string expected;
    int n = 0;
    // In a rolled record ytd_qty stays 21, priorytd takes that 21, b4priorytd takes the old 15,
    // and the old 9 drops out. A second roll would have made b4priorytd 21, so the text also
    // proves that each record rolled once.
    for (const Case& c : cases) {
        expected +=
            std::to_string(++n) +
            (c.rolls ? kRolled2027 + " ytd_qty=21 priorytd=21 b4priorytd=15 rolldate=2027-01-04"
                     : kUntouched + " ytd_qty=21 priorytd=15 b4priorytd=9 rolldate=2027-01-02") +
            "\n";
    }
    EXPECT_EQ(rolled(items(), I::ytd_qty, I::priorytd, I::b4priorytd), expected);
    EXPECT_EQ(dialogs.transcript(), "note Doing year rollover for inventory. (kept shown)\n"
                                    "remove note\n"
                                    "note Doing year rollover for inventory. (kept shown)\n"
                                    "remove note\n");
    // The caller's place in the items comes back.
    EXPECT_EQ(items().order(), "itemnum");
    EXPECT_EQ(items().recno(), 2);
}

TEST_F(YearRollTest, EveryCustomerRollsThePlaceholderAndTheCashCustomerToo) {
    // A blank account number and 000001 stand beside an ordinary account, and all three must end
    // with the same figures.
    for (const char* account : {"      ", "000001", "000101"}) {
        customers().append(
            figures(account, A::acctnum, A::ytdsales, A::lastytd, A::yrbfrytd, day(2026, 1, 2)));
    }
    CustRoll(*g);
    const std::string row =
        kCustomerRolled + " ytdsales=21.00 lastytd=21.00 yrbfrytd=15.00 rolldate=2027-01-04\n";
    EXPECT_EQ(rolled(customers(), A::ytdsales, A::lastytd, A::yrbfrytd),
              "1" + row + "2" + row + "3" + row);
}

TEST_F(YearRollTest, PostingAfterTheRollAddsToTheKeptYearToDateAndTheNewMonth) {
    engine::RecordValues customer =
        figures("000101", A::acctnum, A::ytdsales, A::lastytd, A::yrbfrytd, day(2026, 1, 2));
    customer.emplace_back(std::string(A::typeabbr), Value("CB"));
    customers().append(customer);
    customers().setOrder("cbacctnum");
    CustRoll(*g);
    ASSERT_TRUE(PostCust(customers(), "000101", "IN", dollars(5), day(2027, 1, 4)));
    // January was emptied by the roll and holds only the new 5.00, while the year to date goes
    // from 21.00 to 26.00. The old January of 3.00 and last year's 21.00 are not touched by the
    // posting.
    EXPECT_EQ(rows(customers(), {A::jan, A::pyjan, A::ytdsales, A::lastytd}),
              "1 jan=5.00 pyjan=3.00 ytdsales=26.00 lastytd=21.00\n");
}

TEST_F(YearRollTest, AFailedWriteKeepsNoRecordOfTheRollHalfDone) {
    for (const char* item : {"A", "B", "C"}) {
        items().append(
            figures(item, I::part_numbr, I::ytd_qty, I::priorytd, I::b4priorytd, day(2026, 1, 2)));
    }
    // The second write fails, so at least one write has already gone through. Finding all three
    // records unchanged afterwards shows that the roll is undone as a whole.
    data->failNthWrite(2);
    EXPECT_THROW(InvtRoll(*g), engine::GeneralFailure);
    // Set back to 0 before the figures are read and the fixture is torn down.
    data->failNthWrite(0);
    const std::string row =
        kUntouched + " ytd_qty=21 priorytd=15 b4priorytd=9 rolldate=2026-01-02\n";
    EXPECT_EQ(rolled(items(), I::ytd_qty, I::priorytd, I::b4priorytd),
              "1" + row + "2" + row + "3" + row);
}

// A workstation stopped after the item roll: the next start rolls the customers only, since
// the items carry this year's stamp.
TEST_F(YearRollTest, AWorkstationKilledBetweenTheRollsLeavesTheCustomersForTheNextStart) {
    items().append(
        figures("A", I::part_numbr, I::ytd_qty, I::priorytd, I::b4priorytd, day(2026, 1, 2)));
    customers().append(
        figures("000101", A::acctnum, A::ytdsales, A::lastytd, A::yrbfrytd, day(2026, 1, 2)));
    shell::ProcedureRegistry procedures;
    registerYearRolls(procedures, *g);
    // The child opens a workstation of its own on the same files and kills itself after the item
    // roll, so its customer roll is never reached.
    engine::testing::ChildProcess child([&](engine::testing::ParentChannel&) {
        auto ws = workstation();
        shell::ProcedureRegistry its;
        registerYearRolls(its, *ws);
        its.run("InvtRoll");
        ::raise(SIGKILL);
        its.run("CustRoll");
    });
    // A wait result of -1 stands for a child ended by the signal and not by a normal return.
    EXPECT_EQ(child.wait(), -1);
    // The parent opened these areas before the child wrote, so both are positioned anew before
    // their rows are compared.
    items().goTop();
    customers().goTop();
    const std::string itemRow =
        kRolled2027 + " ytd_qty=21 priorytd=21 b4priorytd=15 rolldate=2027-01-04\n";
    const std::string customerLeft =
        kCustomerUntouched + " ytdsales=21.00 lastytd=15.00 yrbfrytd=9.00 rolldate=2026-01-02\n";
    EXPECT_EQ(rolled(items(), I::ytd_qty, I::priorytd, I::b4priorytd), "1" + itemRow);
    EXPECT_EQ(rolled(customers(), A::ytdsales, A::lastytd, A::yrbfrytd), "1" + customerLeft);

    // Plays the next start. The items already carry 2027-01-04 and stay as they are, while the
    // customers still carry 2026-01-02 and roll now.
    procedures.run("InvtRoll");
    procedures.run("CustRoll");
    EXPECT_EQ(rolled(items(), I::ytd_qty, I::priorytd, I::b4priorytd), "1" + itemRow);
    EXPECT_EQ(rolled(customers(), A::ytdsales, A::lastytd, A::yrbfrytd),
              "1" + kCustomerRolled +
                  " ytdsales=21.00 lastytd=21.00 yrbfrytd=15.00 rolldate=2027-01-04\n");
}

} // namespace
} // namespace zentu::posting::test
