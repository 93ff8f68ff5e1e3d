/*
 * Drives the table upgrade functions end to end: a test builds a table in an older format on disk,
 * queues the answers the user would give, runs the upgrade, then checks the structure, the
 * records, the step outcomes and the dialog transcript. The fixture supplies the shared state: the
 * globals `g`, the scripted `dialogs`, and `storeIn` and `use` for making a store and opening its
 * table. Answers must be queued before the upgrade runs, and a table is filled through a separate
 * writer that is closed before the upgrade opens it. Larger groups of cases are data for
 * parameterised tests; single situations such as a declined step, a busy table or card values in
 * the clear have tests of their own.
 */
#include "shell/schema_upgrades.h"

#include "../engine/child_process.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/printing.h"
#include "data/purchasing.h"
#include "engine/text.h"
#include "shell/error_handler.h"
#include "upgrade_fixture.h"

#include "../support/raw_columns.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace zentu::shell {
namespace {

using engine::charField;
using engine::FieldChange;
using engine::FieldDef;
using engine::logicalField;
using engine::numField;
using engine::OpenTable;
using engine::RecordValues;
using engine::TableDef;
using engine::Value;
using fixture::olderFormat;
using fixture::recordsOf;
using fixture::structureOf;
using platform::Answer;

// The names of the columns a list of steps adds.
std::vector<std::string> addedColumns(const std::vector<UpgradeStep>& steps) {
    // Only Add changes count. A column that a step widens, drops or brings in some other way is
    // not listed, so a test must describe it through `older` or an extra name.
    std::vector<std::string> names;
    for (const UpgradeStep& step : steps)
        for (const FieldChange& change : step.changes)
            if (change.kind == FieldChange::Kind::Add)
                names.push_back(change.field.name);
    return names;
}

// Gives the number of answers a test must queue: steps that carry no question are made without
// consuming one.
int questionCount(const std::vector<UpgradeStep>& steps) {
    return static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [](const UpgradeStep& s) { return s.question; }));
}

// Used for the expected result when a switch is off: the current definition without the columns
// that only the switched-on steps would add.
TableDef minus(TableDef def, const std::vector<std::string>& names) {
    return olderFormat(std::move(def), names);
}

// The two extremes of the switches. The same set has to go to the step list and to the upgrade, or
// the old table and the queued answers would not match what the upgrade finds due.
const UpgradeSwitches kAllOn{true, true, true};
const UpgradeSwitches kAllOff{};

// A table of the oldest format: none of the columns its steps add (and `alsoWithout`), with
// the `older` columns (narrower, or since dropped or renamed), holding `records`.
struct OldestFormatCase {
    // Becomes the last part of the test's name, so it must be unique within the list and hold only
    // letters, digits and underscores.
    const char* name;
    // Kept as a function so that the step list is made when the test runs; step functions with and
    // without switches both fit this one signature.
    std::function<std::vector<UpgradeStep>()> steps;
    std::function<UpgradeResults(Globals&, OpenTable&)> upgrade;
    TableDef current; // what the upgraded table must look like
    std::vector<std::string> alsoWithout;
    std::vector<FieldDef> older;
    std::vector<RecordValues> records;
    // When empty, the test skips the comparison of contents and `expectedRecords` is not looked
    // at; the structure and the record count are still checked.
    std::vector<std::string> checked; // fields rendered after the upgrade
    std::string expectedRecords;
};

std::vector<OldestFormatCase> oldestFormatCases() {
    using namespace data;
    // Company columns in their old shape: nine charges of width 9.2, the narrow acctcat and
    // salestax, and taxdscnt, which the current definition no longer has.
    std::vector<FieldDef> oldCharges;
    for (int n = 1; n <= 9; ++n)
        oldCharges.push_back(numField(CoCtrl::misc_chrg(n), 9, 2));
    oldCharges.push_back(charField("acctcat", 4));
    oldCharges.push_back(numField("salestax", 5, 2));
    oldCharges.push_back(logicalField("taxdscnt"));

    // The order table once had holds 7 to 9, with six columns each. Together with the 20 wide cnum
    // that makes 19 columns to put back.
    std::vector<FieldDef> oldOrder = {charField("cnum", 20)};
    for (int n = 7; n <= 9; ++n) {
        const std::string k = std::to_string(n);
        oldOrder.push_back(charField("whyhold" + k, 30));
        oldOrder.push_back(logicalField("orderhold" + k));
        oldOrder.push_back(engine::dateTimeField("ordhold" + k + "tm"));
        oldOrder.push_back(charField("statsetby" + k, 10));
        oldOrder.push_back(charField("origstby" + k, 10));
        oldOrder.push_back(logicalField("orighold" + k));
    }

    // These three adapters bring the differing signatures to the two function types in the case.
    // They capture by value because the resulting functions are called long after this function
    // has returned.
    auto with = [](auto function, UpgradeSwitches switches) {
        return [=](Globals& g, OpenTable& t) { return function(g, t, switches); };
    };
    auto plain = [](auto function) {
        return [=](Globals& g, OpenTable& t) { return function(g, t); };
    };
    auto listOf = [](auto function, UpgradeSwitches switches) {
        return [=] { return function(switches); };
    };

    // In the CoCtrl case charge 2 (Delivery, 12.5) and charge 3 (Ship and Handling, 3.25) are
    // expected in slots 5 and 6, while charge 1 keeps its 7.25. Its record sets neither wsidulen
    // nor lastrolldt, so 10 and 20260101 must be filled in on the way. In the Order case the
    // number from cnum must end up sealed in ccnum with cnum empty, and whyhold7 must be gone,
    // which shows as (none).
    return {
        {"DirList", dirListSteps, plain(upgradeDirList), DirList::definition(), {}, {}, {}, {}, {}},
        {"MiscData",
         miscDataSteps,
         plain(upgradeMiscData),
         MiscData::definition(),
         {},
         {},
         {{{"searchval", Value("Smith")}}},
         {"searchval", "winheight"},
         "1: searchval=Smith winheight=0\n"},
        {"EUIS",
         euisSteps,
         plain(upgradeEUIS),
         EUIS::definition(),
         {},
         {},
         {{{"usercode", Value("ANN")}}},
         {"usercode", "pswdtag"},
         "1: usercode=ANN pswdtag=\n"},
        {"CoCtrl",
         coCtrlSteps,
         plain(upgradeCoCtrl),
         CoCtrl::definition(),
         {},
         oldCharges,
         {{{"co_name", Value("Kyt Party")},
           {"chrg2name", Value("Delivery")},
           {"misc_chrg2", Value(12.5)},
           {"chrg3name", Value("Ship and Handling")},
           {"misc_chrg3", Value(3.25)},
           {"misc_chrg1", Value(7.25)},
           {"acctcat", Value("RETL")}}},
         {"co_name", "chrg2name", "misc_chrg2", "chrg5name", "misc_chrg5", "chrg6name",
          "misc_chrg6", "misc_chrg1", "acctcat", "wsidulen", "lastrolldt"},
         "1: co_name=Kyt Party chrg2name= misc_chrg2=0 chrg5name=Delivery misc_chrg5=12.5 "
         "chrg6name=Ship and Handling misc_chrg6=3.25 misc_chrg1=7.25 acctcat=RETL "
         "wsidulen=10 lastrolldt=20260101\n"},
        {"WSWithAddedForms",
         listOf(wsSteps, kAllOn),
         with(upgradeWS, kAllOn),
         [] {
             // The added print slots are not part of the WS definition. They appear only when the
             // forms switch is on, so the expected table is put together here from both.
             TableDef def = WS::definition();
             for (const FieldDef& slot : WS::addedPrintSlots())
                 def.fields.push_back(slot);
             return def;
         }(),
         {},
         {},
         {{{"wsid", Value("WS1")}}},
         {"wsid", "poleptrnam"},
         "1: wsid=WS1 poleptrnam=\n"},
        {"WSWithoutAddedForms",
         listOf(wsSteps, kAllOff),
         with(upgradeWS, kAllOff),
         WS::definition(),
         {},
         {},
         {},
         {},
         {}},
        {"OrderWithChargeTwoByCustomer",
         listOf(orderSteps, kAllOn),
         with(upgradeOrder, kAllOn),
         Order::definition(),
         {"ccnum"},
         oldOrder,
         {{{"ordernumbr", Value("0000101")},
           {"cnum", Value("4111111111111111")},
           {"whyhold1", Value("CREDIT")},
           {"whyhold7", Value("OLD HOLD")}},
          {{"ordernumbr", Value("0000102")}}},
         {"ordernumbr", "ccnum", "cnum", "whyhold1", "whyhold7"},
         "1: ordernumbr=0000101 ccnum=sealed(4111111111111111) cnum= whyhold1=CREDIT "
         "whyhold7=(none)\n"
         "2: ordernumbr=0000102 ccnum= cnum= whyhold1= whyhold7=(none)\n"},
        {"OrderWithoutChargeTwoByCustomer",
         listOf(orderSteps, kAllOff),
         with(upgradeOrder, kAllOff),
         minus(Order::definition(), {"nochrg2"}),
         {"ccnum"},
         oldOrder,
         {},
         {},
         {}},
        {"OrdItemWithPickTools",
         listOf(ordItemSteps, kAllOn),
         with(upgradeOrdItem, kAllOn),
         OrdItem::definition(),
         {},
         {},
         {},
         {},
         {}},
        {"OrdItemWithoutPickTools",
         listOf(ordItemSteps, kAllOff),
         with(upgradeOrdItem, kAllOff),
         minus(OrdItem::definition(), {"notonpick", "addendum"}),
         {},
         {},
         {},
         {},
         {}},
        {"Vendor", vendorSteps, plain(upgradeVendor), Vendor::definition(), {}, {}, {}, {}, {}},
        {"AcctInfo",
         listOf(acctInfoSteps, kAllOn),
         with(upgradeAcctInfo, kAllOn),
         AcctInfo::definition(),
         {},
         {},
         {{{"acctnum", Value("000042")}, {"lastname", Value("Ortega")}}},
         {"acctnum", "lastname", "emailaddr"},
         "1: acctnum=000042 lastname=Ortega emailaddr=\n"},
        {"ShipTo", shipToSteps, plain(upgradeShipTo), ShipTo::definition(), {}, {}, {}, {}, {}},
        {"TmpItems",
         workingLineSteps,
         plain(upgradeWorkingLines),
         TmpItems::definition(),
         {},
         {},
         {},
         {},
         {}},
        {"Invt", invtSteps, plain(upgradeInvt), Invt::definition(), {}, {}, {}, {}, {}},
        {"InvtTrac",
         invtTracSteps,
         plain(upgradeInvtTrac),
         InvtTrac::definition(),
         {},
         {},
         {{{"itemnum", Value("TENT20")}, {"tranamt", Value(4)}}},
         {"itemnum", "tranamt"},
         "1: itemnum=TENT20 tranamt=4\n"},
        {"EmailHist",
         emailHistSteps,
         plain(upgradeEmailHist),
         EmailHist::definition(),
         {},
         {charField("toname", 35), charField("toaddr", 75)},
         {{{"toname", Value("  Ana Ortega")}, {"toaddr", Value("  ana@example.com")}}},
         {"toname", "toaddr"},
         "1: toname=Ana Ortega toaddr=ana@example.com\n"},
        {"IvcMas", ivcMasSteps, plain(upgradeIvcMas), IvcMas::definition(), {}, {}, {}, {}, {}},
        {"IvcRecap",
         ivcRecapSteps,
         plain(upgradeIvcRecap),
         IvcRecap::definition(),
         {},
         {},
         {},
         {},
         {}},
        {"CmAvail", cmAvailSteps, plain(upgradeCmAvail), CmAvail::definition(), {}, {}, {}, {}, {}},
        {"SiteInfo",
         siteInfoSteps,
         plain(upgradeSiteInfo),
         SiteInfo::definition(),
         {},
         {},
         {},
         {},
         {}},
        {"Avail", availSteps, plain(upgradeAvail), Avail::definition(), {}, {}, {}, {}, {}},
        {"AvailDtl",
         availDtlSteps,
         plain(upgradeAvailDtl),
         AvailDtl::definition(),
         {},
         {},
         {},
         {},
         {}},
        {"CmAvlDtl",
         cmAvlDtlSteps,
         plain(upgradeCmAvlDtl),
         CmAvlDtl::definition(),
         {},
         {},
         {},
         {},
         {}},
        {"IntSales",
         intSalesSteps,
         plain(upgradeIntSales),
         IntSales::definition(),
         {},
         [] {
             // The percentages are put back in their older width of 5.2. The record sets one
             // regular and one special percentage, 50 and 12.5, to show that both come through the
             // change of width unaltered.
             std::vector<FieldDef> percents{numField("reg1prcnt", 5, 2)};
             for (int n = 1; n <= IntSales::kRules; ++n)
                 percents.push_back(numField(IntSales::spcpcnt(n), 5, 2));
             return percents;
         }(),
         {{{"reg1prcnt", Value(50)}, {"spc15pcnt", Value(12.5)}}},
         {"reg1prcnt", "spc15pcnt"},
         "1: reg1prcnt=50 spc15pcnt=12.5\n"},
        {"XSubRent",
         [] { return xSubRentSteps(true); },
         [](Globals& g, OpenTable& t) { return upgradeXSubRent(g, t, true, false); },
         XSubRent::localDefinition(),
         {},
         {},
         {},
         {},
         {}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Without it a failing case would be printed as a dump of its bytes.
void PrintTo(const OldestFormatCase& c, std::ostream* out) {
    *out << c.name;
}

class OldestFormatTest : public fixture::UpgradeTest,
                         public ::testing::WithParamInterface<OldestFormatCase> {};

// Works backwards from the current definition: take away what the steps add, put back the older
// columns, fill the table, answer Yes to each question and compare the result with the definition
// it started from. A new step that adds a column is therefore covered without a change here.
TEST_P(OldestFormatTest, EveryStepAcceptedGivesTheCurrentFormatAndKeepsTheRecords) {
    const OldestFormatCase& c = GetParam();
    const std::vector<UpgradeStep> steps = c.steps();
    std::vector<std::string> without = addedColumns(steps);
    // Some columns are not found by `addedColumns`, such as ccnum on orders. Left in, they would
    // make the table look partly upgraded and their step would not be due.
    without.insert(without.end(), c.alsoWithout.begin(), c.alsoWithout.end());
    TableDef old = olderFormat(c.current, without, c.older);
    auto store = storeIn("data");
    store->createTable(old);
    {
        // The writer lives in its own block so that it is closed before the upgrade, which needs
        // the table to itself to change its structure.
        OpenTable writer(store, old.name);
        for (const RecordValues& record : c.records)
            writer.append(record);
    }
    // One Yes for each step that asks. `allAnswersUsed` below fails if the upgrade asked fewer
    // questions than its step list promises.
    for (int n = 0; n < questionCount(steps); ++n)
        dialogs.answer(Answer::Yes);

    OpenTable& table = use(store, old.name);
    const UpgradeResults results = c.upgrade(*g, table);

    EXPECT_EQ(structureOf(c.current.fields), structureOf(table.fields()));
    EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
    // Each step must have run and reported Done. A step that was skipped, declined or refused
    // makes the count fall short even if the structure happens to match.
    EXPECT_EQ(std::count_if(results.begin(), results.end(),
                            [](const StepResult& r) { return r.outcome == StepOutcome::Done; }),
              static_cast<long>(steps.size()));
    if (!c.checked.empty()) {
        EXPECT_EQ(c.expectedRecords, recordsOf(table, c.checked));
    }
    // Checked for the cases without records as well, where the upgrade must leave the table empty
    // rather than add a row.
    EXPECT_EQ(static_cast<std::int64_t>(c.records.size()), table.recordCount());

    // The next start finds nothing due and asks nothing.
    dialogs.clearTranscript();
    EXPECT_EQ("", describe(c.upgrade(*g, table)));
    EXPECT_EQ("", dialogs.transcript());
}

// The case name is appended to the test name, giving for example
// Tables/OldestFormatTest.EveryStepAcceptedGivesTheCurrentFormatAndKeepsTheRecords/DirList, so a
// single table can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Tables, OldestFormatTest, ::testing::ValuesIn(oldestFormatCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class SchemaUpgradeTest : public fixture::UpgradeTest {};

// The answers are used in step order: Yes for LSharedDrv, No for LocName, Yes for UserCode.
// Declining the middle step must not hold back the one after it.
TEST_F(SchemaUpgradeTest, DeclinedStepLeavesTheTableAndIsAskedAgainAtTheNextStart) {
    auto store = storeIn("start-in");
    const TableDef old = olderFormat(data::DirList::definition(), addedColumns(dirListSteps()));
    store->createTable(old);
    OpenTable& table = use(store, "DirList");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);

    EXPECT_EQ("LSharedDrv done\nLocName declined\nUserCode done\n",
              describe(upgradeDirList(*g, table)));
    EXPECT_FALSE(table.fieldIndex("locname"));
    // However its steps end, the upgrade has to hand the table back in shared mode with row
    // buffering. These two checks guard that for a run with a declined step in it.
    EXPECT_EQ(engine::Buffering::Row, table.buffering());
    EXPECT_EQ(engine::UseMode::Shared, table.mode());

    // Nothing records the refusal: the column is still absent, so the step is due again. The
    // transcript then holds this one question and none for the two steps already made.
    dialogs.clearTranscript();
    dialogs.answer(Answer::Yes);
    EXPECT_EQ("LocName done\n", describe(upgradeDirList(*g, table)));
    EXPECT_EQ("message \"Dir List File update needed!\" [YesNo] No other Zentu Program can be "
              "running on this machine. / Okay to proceed? -> Yes\n",
              dialogs.transcript());
    EXPECT_TRUE(table.fieldIndex("locname"));
}

TEST_F(SchemaUpgradeTest, HalfUpgradedOrdersAreAskedOnlyTheRemainingSteps) {
    // Orders taken up to the ShipPhone2 step, with the e-mail columns still 50 wide.
    std::vector<UpgradeStep> steps = orderSteps(kAllOn);
    // The steps are in the order in which they are applied, so everything from the StoreCd step
    // onwards is still to come and the columns of the steps before it are left in the table.
    const auto firstLeft = std::find_if(steps.begin(), steps.end(),
                                        [](const UpgradeStep& s) { return s.guard == "StoreCd"; });
    std::vector<std::string> without =
        addedColumns(std::vector<UpgradeStep>(firstLeft, steps.end()));
    // ccnum is not in the list of added columns and has to be taken out by hand; otherwise the
    // table would hold both it and the old cnum and the ccnum step would not be due.
    without.push_back("ccnum");
    std::vector<FieldDef> older = {charField("billemail", 50), charField("shipemail", 50),
                                   charField("cnum", 20), charField("whyhold7", 30)};
    auto store = storeIn("data");
    store->createTable(olderFormat(data::Order::definition(), without, older));
    // The temporary table object is destroyed at the end of this statement, so the file is closed
    // again before the upgrade opens it.
    OpenTable(store, "Order")
        .append({{"billemail", Value("ana@example.com")},
                 {"whyhold7", Value("OLD HOLD")},
                 {"cnum", Value("4111111111111111")}});
    OpenTable& table = use(store, "Order");
    // Eleven answers for the eleven steps expected below. The fourth is the No, which falls on
    // FollowUpDt; inserting a step earlier in the list shifts it to another one.
    for (Answer answer :
         {Answer::Yes, Answer::Yes, Answer::Yes, Answer::No, Answer::Yes, Answer::Yes, Answer::Yes,
          Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes})
        dialogs.answer(answer);

    EXPECT_EQ("width of billemail done\nStoreCd done\nComVenue done\nFollowUpDt declined\n"
              "taxchrg2 done\nShipcross done\nZeroDelOK done\nNoChrg2 done\nccnum done\n"
              "noentered done\nNewWaivRnd done\n",
              describe(upgradeOrder(*g, table, kAllOn)));
    // The declined followupdt shows as (none) because the column does not exist, whereas cnum
    // exists and is empty since its number moved to ccnum. The old whyhold7 keeps its value here,
    // unlike in the upgrade from the oldest format.
    EXPECT_EQ("1: billemail=ana@example.com whyhold7=OLD HOLD ccnum=sealed(4111111111111111) cnum= "
              "followupdt=(none)\n",
              recordsOf(table, {"billemail", "whyhold7", "ccnum", "cnum", "followupdt"}));
    // The step is named after billemail, but it widens both e-mail columns: shipemail also goes
    // from 50 to 200.
    EXPECT_EQ("C200", fixture::typeName(table.field("shipemail")));
    EXPECT_EQ(engine::Buffering::Row, table.buffering());
}

// Card values that an older installation kept in the clear: the numbers the ccnum step moves
// and the clear values of a table already in the current format are sealed at the start (the
// database file then holds no card number), open whole, and are left as they are by the next
// start.
struct ClearCardCase {
    const char* name;
    TableDef def;
    RecordValues record;
    std::function<UpgradeResults(Globals&, OpenTable&)> upgrade;
    int questions;                                          // the steps due, each answered Yes
    std::vector<std::pair<std::string, std::string>> whole; // a card field, what it opens to
};

void PrintTo(const ClearCardCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ClearCardCase> clearCardCases() {
    // Built with the same switches as the `order` upgrade below, so the question count given with
    // the first case matches the steps that upgrade finds due.
    std::vector<std::string> oldest = addedColumns(orderSteps(kAllOff));
    oldest.push_back("ccnum");
    const auto order = [](Globals& g, OpenTable& t) { return upgradeOrder(g, t, kAllOff); };
    // Only the first case has steps due. The other two tables are already in the current format
    // and expect 0 questions, because sealing the values in place is done without asking.
    return {
        {"OrderWithTheCardNumberInCnum",
         olderFormat(data::Order::definition(), oldest, {charField("cnum", 20)}),
         {{"ordernumbr", Value("0000101")},
          {"cnum", Value("4111111111111111")},
          {"ccexpires", Value("20291231")},
          {"ccname", Value("ANA ORTEGA")}},
         order,
         questionCount(orderSteps(kAllOff)),
         {{"ccnum", "4111111111111111"}, {"ccexpires", "20291231"}, {"ccname", "ANA ORTEGA"}}},
        {"OrderOfTheCurrentFormat",
         data::Order::definition(),
         {{"ordernumbr", Value("0000102")},
          {"ccnum", Value("4111111111111111")},
          {"depccnum", Value("5500005555555559")},
          {"depccexpdt", Value("20300131")},
          {"depccname", Value("BEN ORTEGA")}},
         order,
         0,
         {{"ccnum", "4111111111111111"},
          {"depccnum", "5500005555555559"},
          {"depccexpdt", "20300131"},
          {"depccname", "BEN ORTEGA"}}},
        {"CustomerOfTheCurrentFormat",
         data::AcctInfo::definition(),
         {{"acctnum", Value("000042")},
          {"ccnum", Value("378282246310005")},
          {"ccexpires", Value("20281130")},
          {"ccname", Value("ANA ORTEGA")}},
         [](Globals& g, OpenTable& t) { return upgradeAcctInfo(g, t, kAllOff); },
         0,
         {{"ccnum", "378282246310005"}, {"ccexpires", "20281130"}, {"ccname", "ANA ORTEGA"}}},
    };
}

class ClearCardTest : public fixture::UpgradeTest,
                      public ::testing::WithParamInterface<ClearCardCase> {};

// Runs the upgrade twice on one table. The first run must seal each card field, the second must
// change nothing, and the raw stored text is compared between the two.
TEST_P(ClearCardTest, ClearCardValuesAreSealedOnceAndOpenWhole) {
    const ClearCardCase& c = GetParam();
    auto store = storeIn("data");
    store->createTable(c.def);
    OpenTable(store, c.def.name).append(c.record);
    for (int n = 0; n < c.questions; ++n)
        dialogs.answer(Answer::Yes);
    OpenTable& table = use(store, c.def.name);
    c.upgrade(*g, table);
    EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();

    data::CardFields cards(store->folder());
    std::vector<std::string> sealedOnce;
    for (const auto& [field, whole] : c.whole) {
        SCOPED_TRACE(field);
        // Reads the stored text directly rather than through the table, since what matters is what
        // the database file holds. The table has a single record, hence index 0.
        const std::string raw = zentu::testing::rawColumn(*store, c.def.name, field).at(0);
        // A number of 15 or 16 digits left whole fails here. An expiry date has only 8 digits and
        // a name has none, so for those the search for the clear value on the next line does the
        // work.
        EXPECT_LT(zentu::testing::longestDigitRun(raw), 13u) << raw;
        EXPECT_EQ(raw.find(whole), std::string::npos) << raw;
        // A value that cannot be opened gives an empty optional, which becomes "unreadable" and is
        // reported as an ordinary mismatch instead of ending the test.
        EXPECT_EQ(cards.open(raw).value_or("unreadable"), whole);
        sealedOnce.push_back(raw);
    }

    dialogs.clearTranscript();
    EXPECT_EQ("", describe(c.upgrade(*g, table)));
    EXPECT_EQ("", dialogs.transcript());
    // `sealedOnce` was filled in the order of `c.whole`, so the same index gives the same field.
    // The raw text has to be identical, not merely open to the same value.
    for (std::size_t i = 0; i < c.whole.size(); ++i)
        EXPECT_EQ(zentu::testing::rawColumn(*store, c.def.name, c.whole[i].first).at(0),
                  sealedOnce[i])
            << c.whole[i].first << " was sealed again";
}

INSTANTIATE_TEST_SUITE_P(Tables, ClearCardTest, ::testing::ValuesIn(clearCardCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A start after a start that sealed everything looks only at what can have been written in
// the clear since: each change below leaves a clear card value that the next start seals.
TEST_F(SchemaUpgradeTest, TheSealedMarkStillFindsWhatWasWrittenInTheClearSince) {
    const auto clearOrder = [](const char* number) {
        return RecordValues{{"ordernumbr", Value(number)}, {"ccnum", Value("4111111111111111")}};
    };
    // Each change runs between two starts, on a table whose card values the first start has
    // already sealed. It gets the store as well because one case replaces the whole table.
    struct Case {
        const char* name;
        std::function<void(engine::Store&, OpenTable&)> change;
    } cases[] = {
        {"AnOrderAddedSince",
         [&](engine::Store&, OpenTable& t) { t.append(clearOrder("0000103")); }},
        {"TheLastOrdersCardChangedInPlace",
         [](engine::Store&, OpenTable& t) {
             // Record 2 is the order that was written without a card. Filling it in place leaves
             // the number of records at 2, so new records alone are not enough to look for.
             t.go(2);
             t.replace("ccnum", Value("5500005555555559"));
             t.update();
         }},
        {"TheTableEmptiedAndFilledWithOtherOrders",
         [&](engine::Store&, OpenTable& t) {
             // Emptying the table needs exclusive use, so it is reopened for that and put back to
             // shared use with row buffering afterwards. The table holds two records before and
             // two after, only different ones.
             t.reopen(engine::UseMode::Exclusive, engine::Buffering::None);
             t.zap();
             t.append(clearOrder("0000201"));
             t.append(clearOrder("0000202"));
             t.reopen(engine::UseMode::Shared, engine::Buffering::Row);
         }},
        {"TheTableMadeAnew",
         [&](engine::Store& store, OpenTable&) {
             // The table must be closed before it can be erased, and from here on the reference
             // passed in no longer names an open table. The new table gets the same order numbers
             // and card as the old one, so its contents look just like those first sealed.
             g->workAreas().close("order");
             store.eraseTable("Order");
             store.createTable(data::Order::definition());
             // The change receives the store by reference, while a table is opened with a shared
             // pointer to it.
             OpenTable writer(store.shared_from_this(), "Order");
             writer.append(clearOrder("0000101"));
             writer.append({{"ordernumbr", Value("0000102")}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = storeIn(std::string("data-") + c.name);
        // A folder for each case keeps what one case leaves in its store from affecting the next.
        store->createTable(data::Order::definition());
        {
            OpenTable writer(store, "Order");
            writer.append(clearOrder("0000101"));
            writer.append({{"ordernumbr", Value("0000102")}});
        }
        OpenTable& started = use(store, "Order");
        upgradeOrder(*g, started, kAllOff);
        c.change(*store, started);
        // The last case has closed the work area, so `started` must not be used any more. The
        // table is looked up again and opened afresh if it is not found.
        OpenTable* again = g->workAreas().find("order");
        upgradeOrder(*g, again ? *again : use(store, "Order"), kAllOff);
        // Looks at each record, as a change may leave its clear value in any of them. The orders
        // written without a card pass trivially.
        for (const std::string& raw : zentu::testing::rawColumn(*store, "Order", "ccnum"))
            EXPECT_LT(zentu::testing::longestDigitRun(raw), 13u) << raw;
        // Frees the work area, so that the next case opens the order table of its own store.
        g->workAreas().close("order");
    }
    // One check after the loop covers all the cases: neither the first start nor the later one may
    // show a dialog.
    EXPECT_EQ("", dialogs.transcript());
}

TEST_F(SchemaUpgradeTest, CardValuesThatCannotAllBeSealedAreLeftAsTheyWereAndTheUserIsTold) {
    auto store = storeIn("data");
    store->createTable(data::Order::definition());
    // A name this long no longer fits its field once sealed.
    const std::string longName = std::string(30, 'N') + " " + std::string(29, 'M');
    {
        OpenTable writer(store, "Order");
        // This order's card number would fit once sealed. It is here to show that one value that
        // does not fit holds back the whole table, not just its own record or field.
        writer.append({{"ordernumbr", Value("0000101")}, {"ccnum", Value("4111111111111111")}});
        writer.append({{"ordernumbr", Value("0000102")}, {"ccname", Value(longName)}});
    }
    OpenTable& table = use(store, "Order");
    // Moves to the second record before the upgrade, so that the check of the record number below
    // can tell a restored position from one left wherever the pass over the table ended.
    table.go(2);
    upgradeOrder(*g, table, kAllOff);

    EXPECT_EQ("message \"Card data not protected\" [Ok] The card data in field ccname of Order "
              "does not fit the field once protected. / The card data stays as it is until this "
              "is put right. -> Ok\n",
              dialogs.transcript());
    // Character columns may come back padded with blanks, so the raw text is trimmed before it is
    // compared with the clear value.
    EXPECT_EQ("4111111111111111",
              engine::trim(zentu::testing::rawColumn(*store, "Order", "ccnum").at(0)));
    EXPECT_EQ(longName, engine::trim(zentu::testing::rawColumn(*store, "Order", "ccname").at(1)));
    EXPECT_EQ(2, table.recno());
    // No half-made change may stay in the row buffer, where a later update would write it to the
    // table.
    EXPECT_FALSE(table.isModified());
}

// Company records of a format that is partly current: which steps are due, and the width of
// the column the case is about afterwards.
struct CompanyCase {
    const char* name;
    std::vector<std::string> without;
    std::vector<FieldDef> older;
    // One line for each step that is due. The test also counts the lines to know how many answers
    // to queue, so each entry must end with a line break.
    std::string expectedSteps;
    std::string field;
    // The type letter and width, such as C10 or N11.3, or (none) when the column must not exist
    // afterwards.
    std::string expectedType;
};

void PrintTo(const CompanyCase& c, std::ostream* out) {
    *out << c.name;
}

class CompanyFormatTest : public fixture::UpgradeTest,
                          public ::testing::WithParamInterface<CompanyCase> {};

TEST_P(CompanyFormatTest, OnlyTheStepsThatAreDueAreAsked) {
    const CompanyCase& c = GetParam();
    auto store = storeIn("data");
    store->createTable(olderFormat(data::CoCtrl::definition(), c.without, c.older));
    {
        OpenTable writer(store, "Co-Ctrl");
        // The roll date is filled in beforehand. It must still read 20240301 at the end, showing
        // that the upgrade leaves a date that is already there alone.
        writer.append({{"lastrolldt", Value(engine::Date::fromYmd(2024, 3, 1))}});
    }
    OpenTable& table = use(store, "Co-Ctrl");
    // "width of acctcat done" followed by its line break gives one answer; an empty string gives
    // none, and the upgrade then has to run without a question.
    const auto due = std::count(c.expectedSteps.begin(), c.expectedSteps.end(), '\n');
    for (long n = 0; n < due; ++n)
        dialogs.answer(Answer::Yes);

    EXPECT_EQ(c.expectedSteps, describe(upgradeCoCtrl(*g, table)));
    // The column may be absent, either because no step brings it in or because a step drops it, so
    // its index is tested before its type is read.
    const auto index = table.fieldIndex(c.field);
    EXPECT_EQ(c.expectedType, index ? fixture::typeName(table.fields()[*index]) : "(none)");
    EXPECT_EQ("1: lastrolldt=20240301\n", recordsOf(table, {"lastrolldt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanyFormatTest,
    ::testing::Values(
        CompanyCase{"LayoutqCountsAsTheLayoutColumns", {"layout"}, {}, "", "layout", "(none)"},
        CompanyCase{"AcctcatFourWideIsWidened",
                    {},
                    {charField("acctcat", 4)},
                    "width of acctcat done\n",
                    "acctcat",
                    "C10"},
        CompanyCase{
            "AcctcatFiveWideIsLeftAlone", {}, {charField("acctcat", 5)}, "", "acctcat", "C5"},
        CompanyCase{"SalestaxSixWideKeepsTheChargeWidths",
                    {},
                    {numField("misc_chrg4", 9, 2), numField("salestax", 6, 2)},
                    "",
                    "misc_chrg4",
                    "N9.2"},
        CompanyCase{"SalestaxFiveWideWidensTheCharges",
                    {},
                    {numField("misc_chrg4", 9, 2), numField("salestax", 5, 2)},
                    "width of salestax done\n",
                    "misc_chrg4",
                    "N11.3"},
        CompanyCase{"TaxdscntGoesWithTheTaxOnDiscountStep",
                    {"taxondscnt"},
                    {logicalField("taxdscnt")},
                    "TaxOnDscnt done\n",
                    "taxdscnt",
                    "(none)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The one-time move of the delivery charges.
struct ChargeMoveCase {
    const char* name;
    std::string charge2;
    std::string charge3;
    std::string expected;
};

void PrintTo(const ChargeMoveCase& c, std::ostream* out) {
    *out << c.name;
}

class DeliveryChargeMoveTest : public fixture::UpgradeTest,
                               public ::testing::WithParamInterface<ChargeMoveCase> {};

// The table is already in the current format, so no step is due and none is reported. The move of
// the charges still has to take place, because it depends on the names in the record and not on
// the structure.
TEST_P(DeliveryChargeMoveTest, ChargesTwoAndThreeMoveOnlyWhenBothNameDelivery) {
    const ChargeMoveCase& c = GetParam();
    auto store = storeIn("data");
    store->createTable(data::CoCtrl::definition());
    {
        OpenTable writer(store, "Co-Ctrl");
        writer.append({{"chrg2name", Value(c.charge2)},
                       {"misc_chrg2", Value(15.0)},
                       {"chrg3name", Value(c.charge3)},
                       {"misc_chrg3", Value(2.5)},
                       {"wsidulen", Value(3)}});
    }
    OpenTable& table = use(store, "Co-Ctrl");
    EXPECT_EQ("", describe(upgradeCoCtrl(*g, table)));
    EXPECT_EQ(c.expected, recordsOf(table, {"chrg2name", "misc_chrg2", "chrg3name", "misc_chrg3",
                                            "chrg5name", "misc_chrg5", "chrg6name", "misc_chrg6"}));
    // The upgrade also copies wsidulen from the company record into the globals. A value of 3 that
    // is already set is kept and not replaced by the 10 that the oldest format case expects.
    EXPECT_EQ(3, g->gvWsIdULen);
}

// Both names have to fit. Delivery with Ship and Handling moves 15 to slot 5 and 2.5 to slot 6 and
// clears slots 2 and 3; Delivery with Setup leaves both charges where they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeliveryChargeMoveTest,
    ::testing::Values(
        ChargeMoveCase{"DeliveryAndShippingMove", "Delivery", "Ship and Handling",
                       "1: chrg2name= misc_chrg2=0 chrg3name= misc_chrg3=0 chrg5name=Delivery "
                       "misc_chrg5=15 chrg6name=Ship and Handling misc_chrg6=2.5\n"},
        ChargeMoveCase{"DeliveryAndSetupStay", "Delivery", "Setup",
                       "1: chrg2name=Delivery misc_chrg2=15 chrg3name=Setup misc_chrg3=2.5 "
                       "chrg5name= misc_chrg5=0 chrg6name= misc_chrg6=0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Which steps are due depends on the switches as well as on the table. The same table gives
// nothing with the switches off and one step, asked once, with them on.
TEST_F(SchemaUpgradeTest, AddedFormsColumnsComeAtTheStartAfterTheCompanySwitchesThemOn) {
    auto store = storeIn("control");
    store->createTable(data::WS::definition());
    OpenTable& table = use(store, "WS");
    EXPECT_EQ("", describe(upgradeWS(*g, table, kAllOff)));
    EXPECT_FALSE(table.fieldIndex("p4knownas"));

    dialogs.answer(Answer::Yes);
    EXPECT_EQ("P4KnownAs done\n", describe(upgradeWS(*g, table, kAllOn)));
    // The step is named after the p4 column but also brings in the p6 one, so a single Yes covers
    // both.
    EXPECT_EQ("C25", fixture::typeName(table.field("p6knownas")));
}

TEST_F(SchemaUpgradeTest, JournalStepBuildsTheTimeTagAndLogStepBuildsItsThreeTags) {
    auto inventory = storeIn("data");
    // Starts from the table as it is first made, in which two journal steps are still due.
    inventory->createTable(data::InvtTrac::definitionAsMade());
    {
        OpenTable writer(inventory, "InvtTrac");
        writer.append({{"itemnum", Value("TENT20")}});
    }
    OpenTable& journal = use(inventory, "InvtTrac");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    EXPECT_EQ("OrderNumbr done\nTrackStart done\n", describe(upgradeInvtTrac(*g, journal)));
    EXPECT_TRUE(journal.hasTag("itemnumtm"));
    EXPECT_TRUE(journal.hasTag("itemnumdt"));

    auto shared = storeIn("shared");
    // Only xsubdate is taken away, so one step is due. This is the shared form of the table; the
    // oldest format case covers the local one with its own definition.
    shared->createTable(olderFormat(data::XSubRent::definition(), {"xsubdate"}));
    OpenTable& log = use(shared, "XSubRent");
    dialogs.answer(Answer::Yes);
    EXPECT_EQ("XSubDate done\n", describe(upgradeXSubRent(*g, log, false, false)));
    // The two journal questions are in the same transcript, so only the last line is compared.
    // Lines are kept without their line break, which is why one is added.
    EXPECT_EQ("message \"X-Subrent File update needed!\" [YesNo] No one else can be using Order "
              "Entry AT ANY LOCATION. / Okay to proceed? -> Yes\n",
              dialogs.lines().back() + "\n");
    // Collected in a set because the order of the tags does not matter. Comparing whole sets also
    // catches a tag too many, not just a missing one.
    std::set<std::string> tags;
    for (const auto& tag : log.tags())
        tags.insert(tag.name);
    EXPECT_EQ((std::set<std::string>{"itemnum", "rentdate", "xsubdate"}), tags);
}

TEST_F(SchemaUpgradeTest, AnotherWorkstationHoldingTheTableMakesTheStepRefuseCleanly) {
    // This local name does not get in the way of data::Vendor below: before a double colon only
    // namespaces, types and templates are looked up.
    const std::filesystem::path data = folder.make("data");
    // The other workstation makes the vendors in their oldest format and keeps them open.
    engine::testing::ChildProcess other([&](engine::testing::ParentChannel& channel) {
        auto store = engine::Store::open(data);
        store->createTable(olderFormat(data::Vendor::definition(), addedColumns(vendorSteps())));
        OpenTable held(store, "Vendor");
        held.append({{"acctnum", Value("000007")}});
        channel.send('R');
        channel.receive();
    });
    // Waits until the other process has the table open; going on earlier could let the upgrade
    // succeed. An assertion is used because the rest makes no sense without that.
    ASSERT_EQ('R', other.receive());
    auto store = engine::Store::open(data);
    OpenTable& table = use(store, "Vendor");
    // Installs the program's error handler, so that the failure to get the table is shown as a
    // dialog, which then takes the second queued answer.
    g->errorHandler = errproc1;
    dialogs.answer(Answer::Yes); // the step's question
    dialogs.answer(Answer::No);  // the error handler's details question: go on

    // Only BackOrders is asked about. Once the table could not be had, AcctNum4Us is refused as
    // well without a question of its own.
    EXPECT_EQ("BackOrders refused\nAcctNum4Us refused\n", describe(upgradeVendor(*g, table)));
    // The user was told, through the error handler, and asked only once.
    EXPECT_EQ(2u, dialogs.lines().size()) << dialogs.transcript();
    // A result of 0 means that the line begins with this text; the rest of the message is left
    // open.
    EXPECT_EQ(0u, dialogs.lines().back().find("message \"Error #: 108 ")) << dialogs.transcript();
    EXPECT_FALSE(table.fieldIndex("backorders"));
    // After the failed attempt the table must be open in shared mode again, and still readable, as
    // the record check on the next line shows.
    EXPECT_EQ(engine::UseMode::Shared, table.mode());
    EXPECT_EQ("1: acctnum=000007\n", recordsOf(table, {"acctnum"}));
    // The other process ends only on this message. Waiting for it to exit makes sure the table is
    // released before the second attempt.
    other.send('Q');
    EXPECT_EQ(0, other.wait());

    // Once the other workstation is gone the steps are made.
    dialogs.answer(Answer::Yes);
    // Two answers this time: with the table free, each of the two steps gets as far as its own
    // question.
    dialogs.answer(Answer::Yes);
    EXPECT_EQ("BackOrders done\nAcctNum4Us done\n", describe(upgradeVendor(*g, table)));
}

} // namespace
} // namespace zentu::shell
