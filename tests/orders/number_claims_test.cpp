// The next order and account numbers, the two file tests, and the shared number record, with
// one workstation and with several processes claiming at the same moment.
#include "orders/number_claims.h"

#include "data/availability.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::Buffering;
using engine::UseMode;
using engine::Value;

// One workstation on the company folder of `root`: Order and AcctInfo open for shared use with
// row buffering, as start-up opens them.
struct Workstation {
    // The body runs after every member is constructed, so dialogs exists before Globals is given
    // it. The order inside matters too: datadir must be set before it is resolved, and the company
    // store must be open before the two tables are put into work areas.
    explicit Workstation(const std::filesystem::path& root) {
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        company = engine::Store::open(g->paths().resolve(g->datadir));
        g->workAreas().use(company, d::Order::kTable, UseMode::Shared, Buffering::Row);
        g->workAreas().use(company, d::AcctInfo::kTable, UseMode::Shared, Buffering::Row);
    }
    // Without this, members would go in reverse order of declaration and company would be released
    // before g. Resetting g first ends the session and its work areas while this handle on the
    // store is still held.
    ~Workstation() {
        g.reset();
        company.reset();
    }
    // The result of find is dereferenced unchecked, so the alias must be open in a work area.
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> company;
};

// Each test starts with a data folder holding Order and AcctInfo without records, and one
// workstation open on it. SeqNums is not created here, so tests of the shared number record add it
// themselves.
class NumberClaims : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.make("data");
        {
            // The inner scope releases this handle before the workstation opens the same folder.
            auto store = engine::Store::open(m_root.path() / "data", true);
            store->createTable(d::Order::definition());
            store->createTable(d::AcctInfo::definition());
        }
        ws = std::make_unique<Workstation>(m_root.path());
    }
    // Closes the workstation while the folder still exists; m_root is destroyed only with the
    // fixture.
    void TearDown() override { ws.reset(); }

    // Appends customers as a hand edit would: number and kind, in the order given.
    void addCustomers(const std::vector<std::string>& numbers) {
        auto& customers = ws->table("acctinfo");
        for (const std::string& number : numbers) {
            customers.appendBlank();
            // The combined key is the kind followed by the number, so "000007" gives CB000007. An
            // empty number leaves the kind blank as well, which keeps that record out of the
            // cbacctnum tag although it still takes up a record number.
            customers.replace({{d::AcctInfo::acctnum, Value(number)},
                               {d::AcctInfo::typeabbr, Value(number.empty() ? "" : "CB")},
                               {d::AcctInfo::accttypnum, Value("CB" + number)}});
            customers.update();
        }
    }
    // Record numbers follow the order of the list, not the size of the numbers, so a test can
    // append a low number after a high one.
    void addOrders(const std::vector<std::string>& numbers) {
        auto& orders = ws->table("order");
        for (const std::string& number : numbers) {
            orders.appendBlank();
            orders.replace(d::Order::ordernumbr, Value(number));
            orders.update();
        }
    }

    // Zapping is done under exclusive use, so the shared opening is closed first and made again
    // afterwards. A reference to the order table taken before this call must not be used after it;
    // fetch it again with table().
    void emptyOrders() {
        auto& areas = ws->g->workAreas();
        areas.close("order");
        areas.use(ws->company, d::Order::kTable, UseMode::Exclusive).zap();
        areas.close("order");
        areas.use(ws->company, d::Order::kTable, UseMode::Shared, Buffering::Row);
    }

    // The table in the tag's order: one line per record of record number and the fields.
    std::string listing(std::string_view alias, std::string_view tag,
                        const std::vector<std::string_view>& fields) {
        // The walk leaves the table at its end with the given tag in force, so a test that checks
        // the current record or order must do so before calling this.
        auto& table = ws->table(alias);
        table.setOrder(tag);
        std::string out;
        for (table.goTop(); !table.eof(); table.skip()) {
            out += std::to_string(table.recno());
            for (std::string_view field : fields) {
                // An empty field still adds its separating space, which is why "2 000001
                // CB000001" shows two spaces where accttype is blank.
                out += " " + std::string(engine::trimRight(table.text(field)));
            }
            out += "\n";
        }
        return out;
    }

    // Declared before ws so that it is destroyed after it.
    zentu::testing::TempFolder m_root;
    std::unique_ptr<Workstation> ws;
};

TEST_F(NumberClaims, AddAcctTakesTheNextSixDigitNumberWithItsKind) {
    // The first record has no kind and is absent from the listing below, yet it counts as record
    // 1, so the new customer becomes record 3.
    addCustomers({"", "000001"});
    ASSERT_TRUE(AddAcct(*ws->g));

    auto& customers = ws->table("acctinfo");
    // AddAcct must leave its table selected, in the customer tag and on the new record. These
    // checks come before listing(), which moves the table.
    EXPECT_EQ(ws->g->workAreas().selected(), &customers);
    EXPECT_EQ(engine::lower(customers.order()), "cbacctnum");
    EXPECT_EQ(customers.recno(), 3);
    EXPECT_EQ(listing("acctinfo", "cbacctnum",
                      {d::AcctInfo::acctnum, d::AcctInfo::accttype, d::AcctInfo::accttypnum}),
              "2 000001  CB000001\n"
              "3 000002 CUSTOMER CB000002\n");
    EXPECT_EQ(ws->dialogs.transcript(), "");
}

TEST_F(NumberClaims, FirstCustomerOfAnEmptyFileIsNumberOne) {
    ASSERT_TRUE(AddAcct(*ws->g));
    EXPECT_EQ(listing("acctinfo", "cbacctnum", {d::AcctInfo::acctnum}), "1 000001\n");
}

TEST_F(NumberClaims, StaleCustomerIndexWarnsAndNumberingGoesOn) {
    // A customer appended by hand below the last number: the last appended is no longer last
    // in the number tag.
    addCustomers({"000001", "000007", "000003"});
    // Record 3 was appended last with 000003, but the tag ends in 000007 on record 2.
    EXPECT_FALSE(AcctFileOK(*ws->g));
    EXPECT_EQ(ws->dialogs.transcript(),
              "message \"Account File Test\" [Ok] Rebuilding indices is needed. -> Ok\n");

    // Cleared so that the second message can only come from AddAcct, which gives the same warning
    // but carries on.
    ws->dialogs.clearTranscript();
    ASSERT_TRUE(AddAcct(*ws->g));
    EXPECT_EQ(ws->dialogs.transcript(),
              "message \"Account File Test\" [Ok] Rebuilding indices is needed. -> Ok\n");
    // One more than the tag's highest, 7 + 1, and not one more than the last appended, 3 + 1.
    EXPECT_EQ(engine::trim(ws->table("acctinfo").text(d::AcctInfo::acctnum)), "000008");
}

TEST_F(NumberClaims, FileTestsPassOnSoundFilesAndLeaveTheLastRecord) {
    struct Case {
        const char* name;
        std::vector<std::string> orders;
        bool ok;
        std::int64_t recno; // where Order is left
    };
    // In the last case record 1 holds 0000005 and record 2 holds 0000002. The test fails, and
    // Order is left on record 1, the end of the tag, rather than on the record appended last.
    const Case cases[] = {
        {"empty", {}, true, 1},
        {"growing", {"0000001", "0000002", "0000010"}, true, 3},
        {"lower number appended last", {"0000005", "0000002"}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyOrders();
        ws->dialogs.clearTranscript();
        addOrders(c.orders);
        EXPECT_EQ(OrderFileOK(*ws->g), c.ok);
        EXPECT_EQ(ws->dialogs.transcript(),
                  c.ok ? ""
                       : "message \"Order File Test\" [Ok] Rebuilding indices is needed. -> Ok\n");
        auto& orders = ws->table("order");
        EXPECT_EQ(ws->g->workAreas().selected(), &orders);
        EXPECT_EQ(orders.order(), d::Order::ordernumbr);
        // An empty file has no record to be left on, so the position is compared only when orders
        // were added.
        if (!c.orders.empty()) {
            EXPECT_EQ(orders.recno(), c.recno);
        }
    }
}

TEST_F(NumberClaims, OrderNumberIsTheLastPlusOneInSevenDigits) {
    struct Case {
        const char* name;
        std::vector<std::string> orders;
        std::string claimed;
    };
    // Numbers keep their leading zeros: 0009999 + 1 carries to 10000 and is padded to 0010000.
    const Case cases[] = {
        {"empty file", {}, "0000001"},
        {"after 41", {"0000040", "0000041"}, "0000042"},
        {"carries into the next digit", {"0009999"}, "0010000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyOrders();
        addOrders(c.orders);
        // A refused claim yields no value; "none" turns that into an ordinary mismatch instead of
        // an exception.
        EXPECT_EQ(claimOrderNumber(*ws->g).value_or("none"), c.claimed);
        auto& orders = ws->table("order");
        // The claim appends its own record: after two orders it stands on record 3. This relies on
        // emptyOrders() making record numbers start at 1 again.
        EXPECT_EQ(orders.recno(), static_cast<std::int64_t>(c.orders.size()) + 1);
        EXPECT_EQ(orders.text(d::Order::ordernumbr), c.claimed);
    }
    // The transcript is not cleared between cases, so this one check covers all three.
    EXPECT_EQ(ws->dialogs.transcript(), "");
}

// Numbering reads the highest number of its tag, passes over keys that are not numbers and
// refuses a number that no longer fits, writing no record for it.
TEST_F(NumberClaims, ClaimsGoOnFromTheHighestNumberAndNeverCutOne) {
    struct Case {
        const char* name;
        bool orders; // else customers
        std::vector<std::string> numbers;
        const char* claimed; // "none" when refused
        const char* transcript;
        const char* logged; // ZentuErr
    };
    // Letters sort after digits, so SMITH1 and ABC1234 end their tags and are passed over. With
    // ABC1234 and "0000 12" neither key is a number, so counting goes on from 0 and gives 0000001,
    // and the log names only the last key. The final two cases are full: 9999999 + 1 needs an
    // eighth digit and 999999 + 1 a seventh.
    const Case cases[] = {
        {"account typed with letters",
         false,
         {"", "000001", "SMITH1"},
         "000002",
         "",
         "Tag cbacctnum ends in SMITH1, which is not a number; numbering goes on after 000001.\n"},
        {"order number with letters",
         true,
         {"0000001", "0000002", "ABC1234"},
         "0000003",
         "",
         "Tag ordernumbr ends in ABC1234, which is not a number; numbering goes on after "
         "0000002.\n"},
        {"only keys that are not numbers",
         true,
         {"ABC1234", "0000 12"},
         "0000001",
         "",
         "Tag ordernumbr ends in ABC1234, which is not a number; numbering goes on after "
         "0000000.\n"},
        {"after the last order number",
         true,
         {"9999998", "9999999"},
         "none",
         "message \"A SEVERE PROBLEM EXISTS! Call tech support.\" [Ok] No order number is left "
         "after 9999999. / ORDER FILE ERROR! Order has NOT been saved. -> Ok\n",
         ""},
        {"after the last account number",
         false,
         {"999999"},
         "none",
         "message \"A SEVERE PROBLEM EXISTS! Call tech support.\" [Ok] No account number is "
         "left after 999999. / Customer FILE ERROR! Customer has NOT been created. -> Ok\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The workstation is closed before its folder is removed. SetUp then builds everything
        // again, so records, error log and dialog transcript all start empty for each case.
        ws.reset();
        std::filesystem::remove_all(m_root.path() / "data");
        SetUp();
        c.orders ? addOrders(c.numbers) : addCustomers(c.numbers);
        auto& table = ws->table(c.orders ? "order" : "acctinfo");
        // Compared after the claim: a refusal must leave the count as it was, a success must add
        // exactly one.
        const std::int64_t before = table.recordCount();
        // A claim that kept appending would run into this.
        ws->company->failNthWrite(20);
        std::string claimed = "none";
        if (c.orders) {
            claimed = claimOrderNumber(*ws->g).value_or("none");
        } else if (AddAcct(*ws->g)) {
            // AddAcct reports only success, so the number is read from the new record it leaves
            // current.
            claimed = table.text(d::AcctInfo::acctnum);
        }
        ws->company->failNthWrite(0);
        EXPECT_EQ(claimed, c.claimed);
        EXPECT_EQ(table.recordCount(), before + (claimed == "none" ? 0 : 1));
        EXPECT_EQ(ws->dialogs.transcript(), c.transcript);
        std::string logged;
        // The fixture does not create the log table, so its absence counts as an empty log.
        if (ws->company->hasTable(d::ZentuErr::kTable)) {
            engine::OpenTable log(ws->company, d::ZentuErr::kTable);
            for (log.goTop(); !log.eof(); log.skip()) {
                logged += log.text(d::ZentuErr::errmsg) + "\n";
            }
        }
        EXPECT_EQ(logged, c.logged);
    }
}

TEST_F(NumberClaims, NumUpdtWritesTheNumberOfItsType) {
    {
        // SeqNums is created through a short-lived handle, closed before the workstation puts the
        // table into a work area.
        auto store = engine::Store::open(m_root.path() / "data");
        store->createTable(d::SeqNums::definition());
    }
    auto& numbers =
        ws->g->workAreas().use(ws->company, d::SeqNums::kTable, UseMode::Shared, Buffering::Row);
    // One blank record is saved and its lock given up before NumUpdt has to write to it.
    numbers.appendBlank();
    numbers.update();
    numbers.unlock();
    // Makes Order the selected area, so that the loop can check that NumUpdt leaves the selection
    // there.
    ws->g->workAreas().select("order");

    struct Case {
        const char* name;
        bool multiSite;
        std::string type;
        std::string number;
        std::string after; // acctnum|ordernum
    };
    // All cases work on the same record, so each starts from the result of the one before.
    // Recording 0000120 after 0000124 changes nothing: the stored number does not go back.
    const Case cases[] = {
        {"single site writes nothing", false, "Customer", "000005", "|"},
        {"customer", true, "Customer", "000005", "000005|"},
        {"order", true, "Order", "0000123", "000005|0000123"},
        {"lower-case type", true, "order", "0000124", "000005|0000124"},
        {"an earlier number recorded late", true, "Order", "0000120", "000005|0000124"},
        {"vendor writes nothing", true, "Vendor", "000777", "000005|0000124"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws->g->gvMultiSite = c.multiSite;
        NumUpdt(*ws->g, c.type, c.number);
        numbers.go(1);
        EXPECT_EQ(std::string(engine::trim(numbers.text(d::SeqNums::acctnum))) + "|" +
                      std::string(engine::trim(numbers.text(d::SeqNums::ordernum))),
                  c.after);
        EXPECT_EQ(ws->g->workAreas().selected(), ws->g->workAreas().find("order"));
    }
}

TEST_F(NumberClaims, FirstOrderNumberIsRecordedForTheLocation) {
    {
        auto store = engine::Store::open(m_root.path() / "data");
        store->createTable(d::SeqNums::definition());
    }
    auto& numbers =
        ws->g->workAreas().use(ws->company, d::SeqNums::kTable, UseMode::Shared, Buffering::Row);
    numbers.appendBlank();
    numbers.update();
    numbers.unlock();
    // With this on, claimOrderNumber also records the number it gives. The test never calls
    // NumUpdt itself, and the ordernum field is still blank before the claim.
    ws->g->gvMultiSite = true;
    addOrders({"0000300"});

    EXPECT_EQ(claimOrderNumber(*ws->g).value_or("none"), "0000301");
    numbers.go(1);
    EXPECT_EQ(numbers.text(d::SeqNums::ordernum), "0000301");
}

// Several workstations claiming at once: each claim is a separate process on the same folder.
TEST_F(NumberClaims, ConcurrentClaimsGetConsecutiveNumbersNeverTheSame) {
    // One numbered customer exists but no order, so the accounts claimed below start at 000002 and
    // the orders at 0000001.
    addCustomers({"", "000001"});
    ws.reset(); // the children open the folder themselves; nothing open is shared across fork

    constexpr int kProcesses = 4;
    constexpr int kClaims = 12;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Exit status tells the parent what happened: 0 when all claims succeeded, 2 when one
            // was refused, 3 when an exception was thrown.
            int status = 0;
            try {
                Workstation mine(m_root.path());
                // Each child writes a file of its own. The stream and the workstation are
                // destroyed at the end of the try block, which flushes and closes them; _exit
                // afterwards runs no destructors and would lose buffered lines.
                std::ofstream out(m_root.path() / ("claims" + std::to_string(p)));
                for (int n = 0; n < kClaims; ++n) {
                    const std::optional<std::string> order = claimOrderNumber(*mine.g);
                    const bool customer = AddAcct(*mine.g);
                    if (!order || !customer) {
                        status = 2;
                        break;
                    }
                    out << "O" << *order << "\n"
                        << "A" << engine::trim(mine.table("acctinfo").text(d::AcctInfo::acctnum))
                        << "\n";
                }
            } catch (...) {
                status = 3;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = -1;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal has no exit status, so a normal exit is checked first.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    // A set drops repeats, so a number given twice makes it smaller than the 48 claims. The count
    // of lines is kept apart and must be 96, an order and an account for each claim.
    std::set<std::string> orders;
    std::set<std::string> accounts;
    int given = 0;
    for (int p = 0; p < kProcesses; ++p) {
        std::ifstream in(m_root.path() / ("claims" + std::to_string(p)));
        for (std::string line; std::getline(in, line); ++given) {
            (line[0] == 'O' ? orders : accounts).insert(line.substr(1));
        }
    }
    constexpr int kAll = kProcesses * kClaims;
    EXPECT_EQ(given, 2 * kAll);
    ASSERT_EQ(orders.size(), static_cast<std::size_t>(kAll)) << "an order number given twice";
    ASSERT_EQ(accounts.size(), static_cast<std::size_t>(kAll)) << "an account given twice";
    // Equal-width numbers sort as text in numeric order. Forty-eight different values running from
    // 1 to 48, or from 2 to 49, leave no room for a gap.
    EXPECT_EQ(*orders.begin() + ".." + *orders.rbegin(), "0000001..0000048");
    EXPECT_EQ(*accounts.begin() + ".." + *accounts.rbegin(), "000002..000049");

    // A record that lost its number was given up: no number is held by two live records.
    ws = std::make_unique<Workstation>(m_root.path());
    auto& saved = ws->table("order");
    saved.setOrder(d::Order::ordernumbr);
    // A vector keeps repeats, so comparing its size with that of a set made from it shows whether
    // two live records share a number.
    std::vector<std::string> held;
    for (saved.goTop(); !saved.eof(); saved.skip()) {
        if (!saved.isDeleted()) {
            held.push_back(saved.text(d::Order::ordernumbr));
        }
    }
    EXPECT_EQ(held.size(), static_cast<std::size_t>(kAll));
    EXPECT_EQ(std::set<std::string>(held.begin(), held.end()).size(), held.size());
    // The file tests fail when the record appended last is not at the end of its tag, so
    // simultaneous claims must leave both files in agreement as well.
    EXPECT_TRUE(OrderFileOK(*ws->g));
    EXPECT_TRUE(AcctFileOK(*ws->g));
}

} // namespace
} // namespace zentu::orders
