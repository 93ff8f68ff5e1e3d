/*
 * Checks how a stock entry changes an item's on hand, its tracking journal and, in multi-site use,
 * the company-wide record. Tests set up the rows, put invt on an item, call recordStockEntry or
 * work a StockEntryForm, and compare what is left as text: journal lines, item values, dialogs
 * shown and loss checks made. When the journal disagrees with the on hand, a sync row comes before
 * the entry's own row. Writes reach two stores, the inventory and the shared one, and must succeed
 * or be undone together.
 */
#include "stock_fixture.h"

#include "engine/errors.h"

#include <random>

namespace zentu::records::test {
namespace {

using engine::Date;
using platform::Answer;
using Kind = StockEntryKind;

using StockEntries = StockFixture;

const Date kMar10 = Date::fromYmd(2027, 3, 10);

struct EntryCase {
    const char* name;
    Kind kind;
    double onHand;
    double committed;
    // An item without rows differs from one whose journal stands at 0. With an on hand of 0, the
    // first still gets a sync row before the entry, and the second gets none.
    std::optional<double> journalBefore; // the item's last journal balance, none: no rows
    std::optional<double> companyBefore; // multi-site with this company-wide on hand
    double quantity;
    double price;
    std::vector<Answer> answers;
    // What the entry left.
    const char* journal;
    const char* item; // on_hand committed cost
    // "missing" is also an input: it turns multi-site on without creating a company record.
    // Single-site cases leave this empty and it is not compared.
    const char* companyAfter;
    const char* shown;
    const char* checks;
};

// A journal line such as "TENT AS 2=7 from 5/7/0" reads: code A, kind S, amount 2, new balance 7,
// journal before 5, store before 7, company before 0. A adds and L takes away; S is a sync, P a
// count. A first line "AV n=n from 0/0/0" without a name is the row seeded from journalBefore. In
// ReductionOf5From3IsCapped the 5 becomes 3, so on hand goes to 0, committed from 4 to 1, and the
// loss check is given 3.
const EntryCase kEntries[] = {
    {"FirstAdditionWithoutRowsSyncsFromZeroSilently", Kind::Addition, 0, 0, std::nullopt,
     std::nullopt, 4, 2.5, {},
     "TENT LS 0=0 from 0/0/0 'Adjusting to match store count' @2.50000\n"
     "TENT AV 4=4 from 0/0/0 'Ace Rentals' @2.50000\n",
     "4 0 2.5", "", "", ""},
    {"FirstCountWithoutRowsSyncsWithTheCount", Kind::Count, 0, 0, std::nullopt, std::nullopt, 5,
     0, {},
     "TENT S  5=0 from 0/0/0 'Adjusting to match store count'\n"
     "TENT AP 5=5 from 0/0/0 'PHYSICAL COUNT'\n",
     "5 0 1", "", "", ""},
    {"ReductionOf5From3IsCapped", Kind::Reduction, 3, 4, 3.0, std::nullopt, 5, 0, {},
     "TENT AV 3=3 from 0/0/0\n"
     "TENT LC 3=0 from 3/3/0 'Ace Rentals' (DAMAGE WAIVER)\n",
     "0 1 1", "",
     "message \"Error!\" [Ok] Cannot reduce inventory by more than you have on record in this "
     "location. / Quantity changed accordingly. -> Ok\n",
     "TENT 3\n"},
    {"ReductionOf2From0RecordsZeroAndStillChecks", Kind::Reduction, 0, 0, 0.0, std::nullopt, 2,
     0, {},
     "TENT AV 0=0 from 0/0/0\n"
     "TENT LC 0=0 from 0/0/0 'Ace Rentals' (DAMAGE WAIVER)\n",
     "0 0 1", "",
     "message \"Error!\" [Ok] Cannot reduce inventory by more than you have on record in this "
     "location. / Quantity changed accordingly. -> Ok\n",
     "TENT 0\n"},
    {"CommittedBelowTheReductionGoesToZero", Kind::Reduction, 10, 2, 10.0, std::nullopt, 3, 0,
     {},
     "TENT AV 10=10 from 0/0/0\n"
     "TENT LC 3=7 from 10/10/0 'Ace Rentals' (DAMAGE WAIVER)\n",
     "7 0 1", "", "", "TENT 3\n"},
    {"CountEqualToOnHandDatesTheCountWithoutACheck", Kind::Count, 6, 0, 6.0, std::nullopt, 6, 0,
     {},
     "TENT AV 6=6 from 0/0/0\n"
     "TENT AP 0=6 from 6/6/0 'PHYSICAL COUNT'\n",
     "6 0 1", "", "", ""},
    {"ConfirmedZeroCountFrom7", Kind::Count, 7, 1, 7.0, std::nullopt, 0, 0, {Answer::Yes},
     "TENT AV 7=7 from 0/0/0\n"
     "TENT LP 7=0 from 7/7/0 'PHYSICAL COUNT'\n",
     "0 1 1", "",
     "message \"You must confirm setting inventory to zero.\" [YesNo] I want to set the "
     "inventory to zero. -> Yes\n",
     "TENT 0\n"},
    {"OutOfStepJournalIsSyncedWithTheMessage", Kind::Addition, 7, 0, 5.0, std::nullopt, 1, 0,
     {},
     "TENT AV 5=5 from 0/0/0\n"
     "TENT AS 2=7 from 5/7/0 'Adjusting to match store count'\n"
     "TENT AV 1=8 from 7/7/0 'Ace Rentals'\n",
     "8 0 1", "",
     "message \"Syncing count in tracking file to match store count.\" [Ok] Inventory on-hand "
     "amount does not equal amount from tracking records. / Tracking transactions show on-hand "
     "to be 5. / Inventory shows on-hand to be 7 -> Ok\n",
     ""},
    {"PriceZeroLeavesTheCost", Kind::Addition, 2, 0, 2.0, std::nullopt, 3, 0, {},
     "TENT AV 2=2 from 0/0/0\n"
     "TENT AV 3=5 from 2/2/0 'Ace Rentals'\n",
     "5 0 1", "", "", ""},
    {"MultiSiteReductionWithinTheCompany", Kind::Reduction, 8, 0, 8.0, 10.0, 3, 0, {},
     "TENT AV 8=8 from 0/0/0\n"
     "TENT LC 3=5 from 8/8/10 'Ace Rentals' (DAMAGE WAIVER)\n",
     "5 0 1", "7", "", "TENT 3\n"},
    {"MultiSiteReductionBelowTheLocationAsks", Kind::Reduction, 8, 0, 8.0, 6.0, 3, 0,
     {Answer::Yes},
     "TENT AV 8=8 from 0/0/0\n"
     "TENT LC 3=5 from 8/8/6 'Ace Rentals' (DAMAGE WAIVER)\n",
     "5 0 1", "5",
     "message \"Inventory Problem!\" [YesNo] TENT company-wide starting on hand quantity of     "
     "    6 /  is less than store starting quantity of         8 / Do you want to increase the "
     "company-wide quantity? -> Yes\n"
     "note Setting TENT company-wide on hand quantity to 5 (3000 ms) -> no key\n",
     "TENT 3\n"},
    {"MultiSiteCountAboveTheCompanyRaisesIt", Kind::Count, 10, 0, 10.0, 9.0, 12, 0, {},
     "TENT AV 10=10 from 0/0/0\n"
     "TENT AP 2=12 from 10/10/9 'PHYSICAL COUNT'\n",
     "12 0 1", "12",
     "message \"Warning\" [Ok] Company-wide inventory cannot be below location inventory.  "
     "Adjusting. -> Ok\n",
     ""},
    {"MultiSiteAdditionWithoutCompanyRecord", Kind::Addition, 1, 0, 1.0, std::nullopt, 2, 0, {},
     "TENT AV 1=1 from 0/0/0\n"
     "TENT AV 2=3 from 1/1/0 'Ace Rentals'\n",
     "3 0 1", "missing",
     "message \"Notify tech support.\" [Ok] Item not in company-wide invnentory. -> Ok\n", ""},
};

// Each row of kEntries runs as a test of its own with a newly set up fixture, so no case sees rows
// left by another.
class StockEntryCases : public StockFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(StockEntryCases, RecordsOneEntry) {
    const EntryCase& c = GetParam();
    item("TENT", c.onHand, c.committed);
    if (c.journalBefore)
        row("TENT", "A", "V", *c.journalBefore, *c.journalBefore, Date::fromYmd(2027, 1, 1));
    // Multi-site is derived from the case: on with a company-wide figure to seed, or with
    // "missing", where the flag is set and no company row is added.
    const bool multiSite = c.companyBefore.has_value() || std::string(c.companyAfter) == "missing";
    g().gvMultiSite = multiSite;
    if (c.companyBefore)
        companyItem("TENT", *c.companyBefore);
    // Answers are queued before the call because the dialogs are asked while the entry is being
    // recorded.
    for (Answer a : c.answers)
        dialogs().answer(a);
    go("TENT");

    StockEntry entry;
    entry.kind = c.kind;
    entry.item = "TENT";
    entry.acctName = "Ace Rentals";
    entry.quantity = c.quantity;
    entry.price = c.price;
    // The reason is handed over for all kinds, but the expected rows show it on reductions alone.
    entry.reason = "DAMAGE WAIVER";
    entry.date = kMar10;
    const EntryResult result = recordStockEntry(g(), entry, services);

    EXPECT_EQ(result.outcome, EntryOutcome::Recorded);
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(items({d::Invt::on_hand, d::Invt::committed, d::Invt::cost}),
              std::string("1 'TENT' on_hand=") + [&] {
                  // Splits the expected values at their two spaces. For "4 0 2.5", a is 1 and b is
                  // 3, which gives on_hand=4 committed=0 cost=2.5; a string without exactly two
                  // spaces would not split correctly.
                  std::string s(c.item);
                  const auto a = s.find(' ');
                  const auto b = s.find(' ', a + 1);
                  return s.substr(0, a) + " committed=" + s.substr(a + 1, b - a - 1) +
                         " cost=" + s.substr(b + 1);
              }() + "\n");
    // Without multi-site there is no company row, so companyOnHand would return "missing" and not
    // the case's empty string.
    if (multiSite)
        EXPECT_EQ(companyOnHand("TENT"), c.companyAfter);
    EXPECT_EQ(dialogs().transcript(), c.shown);
    EXPECT_EQ(checks, c.checks);
    // An answer left in the queue means that a question the case expects was not asked.
    EXPECT_TRUE(dialogs().allAnswersUsed());
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Entries, StockEntryCases, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockEntries, RefusalsAndZeroWriteNothing) {
    item("TENT", 4);
    go("TENT");
    struct Refusal {
        const char* item;
        double quantity;
        EntryOutcome outcome;
        const char* shown;
    } cases[] = {
        {"TENT", -1, EntryOutcome::Refused,
         "message \"Entry NOT recorded.\" [Ok] Qty must be positive. -> Ok\n"},
        {"", 3, EntryOutcome::Refused,
         "message \"Entry NOT recorded.\" [Ok] Choose the item with Find an  Item first. -> Ok\n"},
        {"TENT", 10'000'000, EntryOutcome::Refused,
         "message \"Entry NOT recorded.\" [Ok] Quantities cannot go past 9,999,999. -> Ok\n"},
        {"TENT", 0, EntryOutcome::ZeroClosed,
         "note Zero quantity transaction. Form is closing. (4000 ms) -> no key\nremove note\n"},
    };
    // The cases share one item and one journal, so the checks after the loop cover them together.
    // The transcript is cleared on each pass to keep one case's message out of the next. Zero is
    // an outcome of its own here because this is an addition; a count of zero is a real entry once
    // confirmed.
    for (const Refusal& r : cases) {
        SCOPED_TRACE(std::to_string(r.quantity));
        dialogs().clearTranscript();
        StockEntry entry;
        entry.kind = Kind::Addition;
        entry.item = r.item;
        entry.quantity = r.quantity;
        entry.date = kMar10;
        EXPECT_EQ(recordStockEntry(g(), entry, services).outcome, r.outcome);
        EXPECT_EQ(dialogs().transcript(), r.shown);
    }
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(items({d::Invt::on_hand}), "1 'TENT' on_hand=4\n");
}

TEST_F(StockEntries, AnOnHandPastTheJournalsDigitsIsRefused) {
    item("TENT", 9'999'999);
    go("TENT");
    StockEntry entry;
    entry.kind = Kind::Addition;
    entry.item = "TENT";
    // The quantity itself is within range. It is the resulting balance, 9,999,999 + 1 =
    // 10,000,000, that goes past the limit.
    entry.quantity = 1;
    entry.date = kMar10;
    EXPECT_EQ(recordStockEntry(g(), entry, services).outcome, EntryOutcome::Refused);
    EXPECT_EQ(dialogs().transcript(),
              "message \"Entry NOT recorded.\" [Ok] Quantities cannot go past 9,999,999. -> Ok\n");
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(items({d::Invt::on_hand}), "1 'TENT' on_hand=9999999\n");
}

TEST_F(StockEntries, TentBesideTent10KeepsEachItsOwnJournal) {
    item("TENT", 5);
    item("TENT10", 9);
    // TENT is the beginning of TENT10, so a search by prefix would find this row and take 9 as
    // TENT's balance.
    row("TENT10", "A", "V", 9, 9, Date::fromYmd(2027, 1, 2), 1);
    go("TENT");
    StockEntry entry;
    entry.kind = Kind::Reduction;
    entry.item = "TENT";
    entry.quantity = 2;
    entry.date = kMar10;
    recordStockEntry(g(), entry, services);
    // TENT had no row of its own: a silent sync from 0, not TENT10's 9.
    EXPECT_EQ(journal(), "TENT AS 5=5 from 0/5/0 'Adjustment to match store'\n"
                         "TENT LC 2=3 from 5/5/0\n"
                         "TENT10 AV 9=9 from 0/0/0\n");
    EXPECT_EQ(dialogs().transcript(), "");
    // The result is dereferenced without a test, which relies on TENT10 having a journal row.
    EXPECT_EQ(*journalBalance(g(), "TENT10"), 9);
}

// Random entries with changes of the on hand made outside the journal in between: after each,
// the latest balance is the on hand, and every row follows its row rule.
TEST_F(StockEntries, RandomEntriesKeepTheLatestBalanceOnHand) {
    item("TENT", 20);
    // The fixed seed makes the run repeatable, so the pass number in a failure's trace leads back
    // to the same entry.
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        go("TENT");
        // About one pass in three moves the on hand to between 0 and 29 behind the journal's back,
        // so the entry that follows has a difference to sync.
        if (random() % 3 == 0) {
            invt().replace(d::Invt::on_hand, engine::Value(double(random() % 30)));
            invt().update();
        }
        StockEntry entry;
        entry.kind = static_cast<Kind>(random() % 3);
        entry.item = "TENT";
        // Quantities run from 1 to 12. Leaving out 0 avoids both the closing of the form on a zero
        // quantity and the question about a zero count, for which no answer is queued.
        entry.quantity = 1 + random() % 12;
        entry.date = kMar10;
        // The clock moves on between entries because the journal is read back in time order and
        // the latest balance depends on it.
        g().clock().advance(60);
        dialogs().clearTranscript();
        recordStockEntry(g(), entry, services);
        EXPECT_EQ(*journalBalance(g(), "TENT"), invt().number(d::Invt::on_hand));
    }
    namespace T = d::InvtTrac;
    engine::OpenTable rows(ws->data, T::kTable);
    rows.setOrder("itemnumtm");
    // Carries the previous row's balance. One running value is enough because the journal holds a
    // single item, and it starts at 0 because no row was seeded.
    double before = 0;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const std::string code(engine::trim(rows.text(T::trancode)));
        const std::string kind(engine::trim(rows.text(T::vendorcust)));
        const double amount = rows.number(T::tranamt);
        const double balance = rows.number(T::newbalance);
        const double store = rows.number(T::storestart);
        SCOPED_TRACE(std::to_string(rows.recno()));
        // Sync rows, and rows with a blank kind, start from the previous balance. Other rows start
        // from the store's figure, since any difference has been synced by then: with 5 in the
        // journal and 7 in the store, the sync starts at 5 and the entry at 7.
        EXPECT_EQ(rows.number(T::trackstart), kind == "S" || kind.empty() ? before : store);
        if (kind == "S") {
            // A sync ends on the store's figure, and its signed amount must bridge the gap: from 5
            // to 7 it is A with 2, from 9 to 7 it would be L with 2.
            EXPECT_EQ(balance, store);
            EXPECT_EQ(balance, before + (code == "A" ? amount : -amount));
        } else if (kind == "P") {
            // A count row keeps the size of the change and not the counted figure: a count of 12
            // over 10 has amount 2 and balance 12.
            EXPECT_EQ(amount, std::fabs(balance - store));
        } else if (!kind.empty()) {
            EXPECT_EQ(balance, store + (code == "A" ? amount : -amount));
        }
        before = balance;
    }
}

// A failure at each write of the step leaves the item, the company-wide record and the
// journal as they were.
TEST_F(StockEntries, AFailedWriteAnywhereInTheStepLeavesEverything) {
    g().gvMultiSite = true;
    item("TENT", 8, 2);
    companyItem("TENT", 6);
    // The journal's 5 against the item's 8 forces a sync row, and the company's 6 below 8 forces
    // the company-wide write. Without these differences some of the failures listed below would
    // have no write to hit.
    row("TENT", "A", "V", 5, 5, Date::fromYmd(2027, 1, 1));
    const std::string journalBefore = journal();
    const std::string itemBefore = items({d::Invt::on_hand, d::Invt::committed});
    // The inventory store's writes: the item, the sync row, the entry row; the shared store's:
    // the company-wide record.
    const std::pair<engine::Store*, int> writes[] = {
        {ws->data.get(), 1}, {ws->data.get(), 2}, {ws->data.get(), 3}, {shared.get(), 1}};
    for (const auto& [store, n] : writes) {
        SCOPED_TRACE(std::to_string(n) + (store == shared.get() ? " shared" : " inventory"));
        // The position and the answer are set again on each pass, since each pass is a complete
        // attempt at the same entry.
        go("TENT");
        dialogs().answer(Answer::Yes);
        store->failNthWrite(n);
        StockEntry entry;
        entry.kind = Kind::Reduction;
        entry.item = "TENT";
        entry.quantity = 3;
        entry.date = kMar10;
        // A failed write reaches the caller as an exception and not as an EntryOutcome.
        EXPECT_THROW(recordStockEntry(g(), entry, services), engine::GeneralFailure);
        // Both stores are disarmed before the state is read, so no failure carries over to the
        // next pass or to the good entry at the end.
        ws->data->failNthWrite(0);
        shared->failNthWrite(0);
        EXPECT_EQ(journal(), journalBefore);
        EXPECT_EQ(items({d::Invt::on_hand, d::Invt::committed}), itemBefore);
        EXPECT_EQ(companyOnHand("TENT"), "6");
        // The loss check must not run for an entry that was rolled back.
        EXPECT_EQ(checks, "");
    }
    // And with no failure the same entry is recorded whole.
    go("TENT");
    dialogs().answer(Answer::Yes);
    StockEntry entry;
    entry.kind = Kind::Reduction;
    entry.item = "TENT";
    entry.quantity = 3;
    entry.date = kMar10;
    recordStockEntry(g(), entry, services);
    EXPECT_EQ(items({d::Invt::on_hand, d::Invt::committed}), "1 'TENT' on_hand=5 committed=0\n");
    // The company-wide figure becomes the item's new on hand, 8 - 3 = 5, and not 6 - 3 = 3,
    // because 6 was already below the item's 8 and the answer was Yes.
    EXPECT_EQ(companyOnHand("TENT"), "5");
}

// ---- The window's controller ------------------------------------------------------------------

TEST_F(StockEntries, ReductionOpensOnTheHandOverAndFocusesTheFirstMissingValue) {
    item("CHAIR", 10);
    item("TENT", 3);
    go("CHAIR"); // posting and the items window do not position invt
    // The cases fix the order in which missing values take the focus: item, account, quantity,
    // reason, then the record button. RecordLossOnANewOrder lacks both quantity and reason and
    // stops at quantity; FromTheTrackingWindow lacks the account as well and stops there.
    struct Opening {
        const char* name;
        std::string item, acct, order, reason;
        double qty;
        const char* focus;
        const char* shownItem;
        bool orderShown;
    } cases[] = {
        {"PostingWithPaid", "TENT", "000123", "1000456", "PAID", 2, "record", "TENT", true},
        {"PostingWithoutPrice", "TENT", "000123", "1000456", "", 2, "reason", "TENT", true},
        {"RecordLossOnANewOrder", "TENT", "000123", "", "", 0, "quantity", "TENT", false},
        {"ItemNotInInvt", "GONE", "000123", "", "", 0, "itemnum", "", false},
        {"FromTheTrackingWindow", "TENT", "", "", "", 0, "acctnum", "TENT", false},
    };
    for (const Opening& o : cases) {
        SCOPED_TRACE(o.name);
        g().gvItItemNum = o.item;
        // The handed-over description is blank, so the "TENT desc" expected below has to come from
        // the item's own row.
        g().gvItItemDesc = "";
        g().gvItAcctNum = o.acct;
        g().gvItAcctNam = o.acct.empty() ? "" : "Harbor Lights";
        g().gvItOrdNum = o.order;
        g().gvItReason = o.reason;
        g().gvItQty = o.qty;
        StockEntryForm form(g(), Kind::Reduction, services);
        EXPECT_EQ(form.takeFocus(), o.focus);
        EXPECT_EQ(form.itemNumber(), o.shownItem);
        EXPECT_EQ(form.orderShown(), o.orderShown);
        // The item that is not in invt leaves the number empty, and there is no description to
        // compare.
        if (*o.shownItem)
            EXPECT_EQ(form.itemDescription(), "TENT desc");
    }
}

TEST_F(StockEntries, ReductionFromPostingRecordsAgainstTheHandedOverItem) {
    item("TENT", 3);
    item("CHAIR", 10);
    // invt stands on CHAIR while the hand-over names TENT, so an entry taken from the current row
    // would change the wrong item.
    go("CHAIR");
    g().gvItItemNum = "TENT";
    g().gvItAcctNum = "000123";
    g().gvItAcctNam = "Harbor Lights";
    g().gvItOrdNum = "1000456";
    g().gvItQty = 2;
    g().gvItReason = "PAID";
    StockEntryForm form(g(), Kind::Reduction, services);
    form.record();
    EXPECT_EQ(journal(), "TENT AS 3=3 from 0/3/0 'Adjustment to match store'\n"
                         "TENT LC 2=1 from 3/3/0 'Harbor Lights' (PAID)\n");
    EXPECT_EQ(items({d::Invt::on_hand}), "2 'CHAIR' on_hand=10\n1 'TENT' on_hand=1\n");
    // Cleared for the next entry, customer and order kept.
    EXPECT_EQ(form.itemNumber(), "");
    EXPECT_EQ(form.quantityText(), "");
    EXPECT_EQ(form.reason(), "");
    EXPECT_EQ(form.accountName(), "Harbor Lights");
    EXPECT_EQ(form.orderNumber(), "1000456");
    EXPECT_EQ(form.takeFocus(), "finditem");
    // No answer is queued: once the entry is recorded and its fields are cleared, closing must not
    // ask about abandoning it.
    form.done();
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(g().gvItItemNum, "");
}

TEST_F(StockEntries, DoneAsksWhenAnEntryWasStarted) {
    item("TENT", 3);
    go("TENT");
    StockEntryForm form(g(), Kind::Addition, services);
    EXPECT_EQ(form.takeFocus(), "findvendor");
    form.typeQuantity("1a2");
    // Leaving the field drops what is not a digit, so "1a2" becomes 12, and the form now counts as
    // started.
    form.leaveQuantity();
    EXPECT_EQ(form.quantityText(), "12");
    dialogs().answer(Answer::No);
    form.done();
    EXPECT_FALSE(form.closed());
    dialogs().answer(Answer::Yes);
    form.done();
    EXPECT_TRUE(form.closed());
    // The test does not set this value itself; TENT is the item invt stood on when the form
    // opened.
    EXPECT_EQ(g().gvItItemNum, "TENT");
    EXPECT_EQ(dialogs().transcript(),
              "message \"Entry has been started.\" [YesNo] Confirm. Abandon entry. -> No\n"
              "message \"Entry has been started.\" [YesNo] Confirm. Abandon entry. -> Yes\n");
}

TEST_F(StockEntries, ReasonComesFromTheListOnly) {
    item("TENT", 3);
    go("TENT");
    std::vector<std::string> offered;
    services.runPickList = [&](shell::PickList& list) {
        offered = list.rows();
        g().gvLkupVal = "WRITE-OFF";
    };
    StockEntryForm form(g(), Kind::Reduction, services);
    form.reasonList();
    EXPECT_EQ(form.reason(), "WRITE-OFF");
    EXPECT_EQ(offered, (std::vector<std::string>{"DAMAGE WAIVER", "PAID", "WRITE-OFF", "RETIRED",
                                                 "UNKNOWN"}));
    // This list closes without a choice. gvLkupVal was set to WRITE-OFF by the first one, so an
    // empty reason shows that the old choice is not taken over.
    services.runPickList = [](shell::PickList&) {};
    StockEntryForm again(g(), Kind::Reduction, services);
    again.reasonList();
    EXPECT_EQ(again.reason(), "");
}

} // namespace
} // namespace zentu::records::test
