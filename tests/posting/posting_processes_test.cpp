// Posting from workstations that are processes of their own, with the inventory folder apart
// from the data folder: a workstation killed at any write of an invoice's posting, or right
// after its commit, leaves every file as before the posting or every one as after it, and two
// workstations posting one order at once post it once.
#include "posting/oe_post.h"

#include "availability/set_avail.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "platform/scripted_dialogs.h"
#include "posting_fixture.h"

#include "../engine/child_process.h"

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zentu::posting::test {
namespace {

namespace d = data;
namespace Hdr = data::Order;
using engine::Value;
using engine::testing::ChildProcess;
using engine::testing::ParentChannel;

// The shared data, the stock kept apart from it, and a temp folder for each of the two
// workstations. SetUp copies these and startAgain puts them back, so a folder added to the tests
// has to be named here.
const char* const kFolders[] = {"data", "inventory", "temp1", "temp2"};
const engine::Date kOut = day(2026, 12, 10);
const engine::Date kBack = day(2026, 12, 12); // the clean-up day included

// openAreas opens these tables for a posting and files() compares them, so a table left out here
// is missing from both.
const std::vector<std::string_view> kDataTables = {
    d::Order::kTable,    d::OrdItem::kTable, d::AcctInfo::kTable, d::IvcMas::kTable,
    d::IvcRecap::kTable, d::ARTrns::kTable,  d::ARRecap::kTable,  d::CashTrns::kTable,
    d::Ledger::kTable,   d::LdgrMstr::kTable};
const std::vector<std::string_view> kInventoryTables = {d::Invt::kTable, d::Avail::kTable,
                                                        d::AvailDtl::kTable};

// Workstation `number` of the company, with a working order of its own, its clock stopped so
// that two postings write alike.
struct Workstation {
    // Both workstations get the same station ID, user, dates and clock; just the working folder,
    // temp1 or temp2, depends on the number. The files after a posting therefore do not depend on
    // which of the two made it, and the tests can compare them as text.
    explicit Workstation(const std::filesystem::path& root, int number = 1) {
        const std::string working = "temp" + std::to_string(number);
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "inventory\\";
        g->tempdir = working + "\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "FRONT1";
        g->gvUserCd = "JD";
        g->gvWsDate = day(2026, 12, 20);
        g->gvOneTimePostDt = g->gvWsDate;
        g->clock().set(day(2026, 12, 21), 10, 30, 5);
        data = engine::Store::open(root / "data");
        inventory = engine::Store::open(root / "inventory");
        temp = engine::Store::open(root / working);
    }
    // The globals go first because their work areas are open on the stores.
    ~Workstation() {
        g.reset();
        data.reset();
        inventory.reset();
        temp.reset();
    }

    // The work areas a posting needs, as start-up opens them.
    void openAreas() {
        auto& areas = g->workAreas();
        for (std::string_view table : kDataTables)
            areas.use(data, table, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  "co_ctrl");
        areas.use(inventory, d::Invt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(temp, d::TmpOrder::kTable, engine::UseMode::Exclusive);
    }

    PostOutcome post() {
        openAreas();
        return OEPost(*g, "INVOICE");
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, inventory, temp;
};

class PostingProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : kFolders)
            m_root.make(folder);
        {
            // This block ends before the folders are copied. Its workstations are destroyed there
            // and their stores closed, so the copy is complete and a forked child does not inherit
            // an open store.
            Workstation ws(m_root.path());
            for (const engine::TableDef& def :
                 {d::Order::definition(), d::OrdItem::definition(), d::AcctInfo::definition(),
                  d::IvcMas::definition(), d::IvcRecap::definition(), d::ARTrns::definition(),
                  d::ARRecap::definition(), d::CashTrns::definition(), d::Ledger::definition(),
                  d::LdgrMstr::definition(), d::CoCtrl::definition()})
                ws.data->createTable(def);
            for (const engine::TableDef& def :
                 {d::Invt::definition(), d::Avail::definition(), d::AvailDtl::definition()})
                ws.inventory->createTable(def);
            ws.temp->createTable(d::TmpOrder::definition());
            ws.openAreas();
            fill(ws);
            // The second workstation's working order names the same order 0004711 as the first
            // one's, so the two can compete for it.
            Workstation second(m_root.path(), 2);
            second.temp->createTable(d::TmpOrder::definition());
            engine::OpenTable(second.temp, d::TmpOrder::kTable)
                .append({{std::string(Hdr::ordernumbr), "0004711"}});
        }
        // Every store is closed again before a child is forked.
        m_backup.make("copy");
        for (const char* folder : kFolders)
            std::filesystem::copy(m_root.path() / folder, m_backup.path() / "copy" / folder,
                                  std::filesystem::copy_options::recursive);
        m_before = files();
    }

    // A saved order IN, of three rented lines booked out to back and two sold lines.
    static void fill(Workstation& ws) {
        auto& areas = ws.g->workAreas();
        namespace C = d::CoCtrl;
        areas.find("co_ctrl")->append({{std::string(C::lc_rent), "40000"},
                                       {std::string(C::lc_sale), "41000"},
                                       {std::string(C::lc_tax), "21000"},
                                       {std::string(C::lc_freight), "40500"},
                                       {std::string(C::lc_cash), "11500"},
                                       {std::string(C::lc_ar), "12000"},
                                       {std::string(C::lc_advance), "20100"}});
        areas.find(d::AcctInfo::kTable)
            ->append({{std::string(d::AcctInfo::acctnum), "000101"},
                      {std::string(d::AcctInfo::typeabbr), "CB"},
                      {std::string(d::AcctInfo::terms), "NET 30"}});
        // The amounts agree with the lines: 200 + 60 + 40 + 60 + 30 = 390 for the items, and 390 +
        // 32.18 + 20 = 442.18 for the order. With 100 paid in cash, the posting has both an
        // invoice and a payment to write.
        areas.find(Hdr::kTable)
            ->append({{std::string(Hdr::ordernumbr), "0004711"},
                      {std::string(Hdr::custnumbr), "000101"},
                      {std::string(Hdr::status), "IN"},
                      {std::string(Hdr::typepay), "CASH"},
                      {std::string(Hdr::toshipdt), kOut},
                      {std::string(Hdr::instoredt), day(2026, 12, 11)},
                      {std::string(Hdr::itemtotal), 390.0},
                      {std::string(Hdr::subtotal), 390.0},
                      {std::string(Hdr::taxedamt), 390.0},
                      {std::string(Hdr::misc_chrg1), 32.18},
                      {std::string(Hdr::freight), 20.0},
                      {std::string(Hdr::ordtot), 442.18},
                      {std::string(Hdr::payment), 100.0}});
        areas.find(d::TmpOrder::kTable)->append({{std::string(Hdr::ordernumbr), "0004711"}});
        const struct {
            const char* part;
            const char* category;
            double qty, price;
        } lines[] = {{"TENT", "RENT", 2, 200},
                     {"TABLE", "RENT", 3, 60},
                     {"CHAIR", "RENT", 10, 40},
                     {"PLATE", "SALE", 20, 60},
                     {"NAPKIN", "SALE", 30, 30}};
        auto& invt = *areas.find(d::Invt::kTable);
        auto& items = *areas.find(d::OrdItem::kTable);
        int n = 0;
        for (const auto& line : lines) {
            namespace L = d::OrdItem;
            namespace V = d::Invt;
            // A sold part starts with its quantity committed, 20 for PLATE; a rented part starts
            // at 0 and is booked by date below.
            invt.append({{std::string(V::part_numbr), line.part},
                         {std::string(V::salescat), line.category},
                         {std::string(V::on_hand), 100.0},
                         {std::string(V::onhand_l2), 100.0},
                         {std::string(V::committed), line.category[0] == 'S' ? line.qty : 0.0}});
            items.append({{std::string(L::ordernumbr), "0004711"},
                          {std::string(L::linenumbr), ++n},
                          {std::string(L::partnumbr), line.part},
                          {std::string(L::salescat), line.category},
                          {std::string(L::orderqnty), line.qty},
                          {std::string(L::shipqnty), line.qty},
                          {std::string(L::priceext), line.price}});
            if (line.category[0] == 'R') {
                // SetAvail books the quantity out on the 10th and back on the 12th, a day past the
                // order's own return date. The posting thus starts with bookings already in the
                // inventory folder.
                availability::ReservationMove booking;
                booking.item = line.part;
                booking.order = "0004711";
                booking.newOut = Value(kOut);
                booking.newIn = Value(kBack);
                booking.newQty = line.qty;
                availability::SetAvail(*ws.g, booking);
            }
        }
    }

    // Whole folders are removed and copied back, so nothing a killed posting left beside the
    // tables carries over. No workstation may be open on them at that time.
    void startAgain() {
        for (const char* folder : kFolders) {
            std::filesystem::remove_all(m_root.path() / folder);
            std::filesystem::copy(m_backup.path() / "copy" / folder, m_root.path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }

    // Every record of every table the posting may write, each field shown, as the next
    // workstation to open the files finds them.
    std::string files() const {
        std::string out;
        const auto show = [&](const char* folder, const std::vector<std::string_view>& tables) {
            // A new store is opened for the reading, so whatever opening does after a killed
            // workstation has been done before the records are shown.
            const auto store = engine::Store::open(m_root.path() / folder);
            for (std::string_view table : tables) {
                // A missing table is reported as text, so whether it was made counts in the
                // comparison as well.
                if (!store->hasTable(table)) {
                    out += std::string(table) + " not made\n";
                    continue;
                }
                engine::OpenTable t(store, table);
                std::vector<std::string_view> fields;
                for (const engine::FieldDef& f : t.fields())
                    fields.push_back(f.name);
                out += std::string(table) + "\n" + rows(t, fields);
            }
        };
        show("data", kDataTables);
        show("data", {d::CommitWatch::kTable}); // the stock log, made by the first posting
        show("inventory", kInventoryTables);
        return out;
    }

    // Posts the order in a child that `arm` may make end part way. True when it was killed.
    bool killedWhilePosting(const std::function<void(Workstation&)>& arm) {
        // The child sends P or N once its posting returns; if it is killed first, receive gives X
        // and wait gives -1. P with 0 and X with -1 are the two pairs accepted, so a posting that
        // is refused in a child that lives on fails the test and does not pass for a kill.
        ChildProcess child([&](ParentChannel& parent) {
            Workstation ws(m_root.path());
            arm(ws);
            parent.send(ws.post() == PostOutcome::Posted ? 'P' : 'N');
        });
        const char answer = child.receive();
        const int status = child.wait();
        EXPECT_TRUE((answer == 'P' && status == 0) || (answer == 'X' && status == -1))
            << answer << " " << status;
        return status != 0;
    }

    zentu::testing::TempFolder m_root;
    zentu::testing::TempFolder m_backup;
    std::string m_before;
};

TEST_F(PostingProcesses, KilledAtAnyWriteOrAfterTheCommitLeavesEveryFileBeforeOrAfter) {
    // An undisturbed posting gives the text that later runs are compared with. The two checks
    // after it make sure the posting changed something, since with equal texts the kills would
    // prove nothing.
    ASSERT_FALSE(killedWhilePosting([](Workstation&) {}));
    const std::string after = files();
    ASSERT_NE(after, m_before);
    ASSERT_NE(after.find("status=POSTED"), std::string::npos);

    const struct {
        const char* folder;
        std::shared_ptr<engine::Store> Workstation::*store;
    } stores[] = {{"data", &Workstation::data}, {"inventory", &Workstation::inventory}};
    for (const auto& s : stores) {
        // Each write in turn until a posting is let run to its end.
        int n = 1;
        // For n = 1, 2, 3 and so on, a fresh posting is killed at its n-th write to this store.
        // When n is one more than the number of writes, the hook is not reached, the posting ends
        // by itself and the loop stops.
        for (;; ++n) {
            SCOPED_TRACE(std::string(s.folder) + " write " + std::to_string(n));
            startAgain();
            const bool killed = killedWhilePosting(
                [&](Workstation& ws) { (ws.*s.store)->atNthWrite(n, [] { ::raise(SIGKILL); }); });
            if (!killed)
                break;
            // Killed at a write, the posting must be undone in both folders, whichever one the
            // write was in.
            EXPECT_EQ(m_before, files());
            // Without a limit, a posting that got killed at every n would keep the loop going for
            // good.
            ASSERT_LT(n, 400) << "one posting writes far fewer";
        }
        EXPECT_EQ(after, files()) << s.folder;
        // n = 1 here would mean that no kill took place and that this store was not tested.
        EXPECT_GT(n, 1) << s.folder << " is written by the posting";
    }

    // Killed the moment the commit is done: the whole posting is there.
    startAgain();
    // The hook is set from inside the first write, while the posting is under way, and fires once
    // the commit is done. The child dies before it can answer, yet the files must be those of a
    // finished posting.
    ASSERT_TRUE(killedWhilePosting([](Workstation& ws) {
        ws.data->atNthWrite(1, [&ws] {
            engine::StoreTransaction::afterCommit(*ws.data, [] { ::raise(SIGKILL); });
        });
    }));
    EXPECT_EQ(after, files());
}

TEST_F(PostingProcesses, TwoWorkstationsPostingOneOrderAtOncePostItOnce) {
    ASSERT_FALSE(killedWhilePosting([](Workstation&) {}));
    const std::string after = files();
    const struct {
        const char* name;
        int holdAt; // the first workstation's data write at which the second is let go; 0: at once
    } cases[] = {{"both let go at once", 0},
                 {"the second starts while the first is at its first write", 1},
                 {"the second starts while the first is part way", 9}};
    for (const auto& c : cases) {
        // Run twice, since the timing between processes can differ from run to run.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            startAgain();
            std::vector<std::unique_ptr<ChildProcess>> children;
            for (int p = 1; p <= 2; ++p) {
                // The letters are steps agreed with the parent: R for ready, G to go, H when held
                // in a write, C to carry on, and last the outcome, where R means refused.
                children.push_back(std::make_unique<ChildProcess>([&, p](ParentChannel& parent) {
                    Workstation ws(m_root.path(), p);
                    ws.openAreas();
                    // Waiting inside the write hook keeps the first posting open part way, at
                    // write 1 or 9, until the parent sends C.
                    if (p == 1 && c.holdAt > 0)
                        ws.data->atNthWrite(c.holdAt, [&parent] {
                            parent.send('H');
                            parent.receive();
                        });
                    // Sent after the work areas are open, so the time that takes does not decide
                    // who posts first.
                    parent.send('R');
                    parent.receive();
                    const PostOutcome outcome = OEPost(*ws.g, "INVOICE");
                    parent.send(outcome == PostOutcome::Posted    ? 'P'
                                : outcome == PostOutcome::Refused ? 'R'
                                                                  : 'F');
                }));
            }
            for (const auto& child : children)
                ASSERT_EQ(child->receive(), 'R');
            if (c.holdAt > 0) {
                children[0]->send('G');
                ASSERT_EQ(children[0]->receive(), 'H');
                children[1]->send('G');
                // Time for the second to pass its checks and meet the first's open step.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                children[0]->send('C');
            } else {
                for (const auto& child : children)
                    child->send('G');
            }
            std::string outcomes;
            for (const auto& child : children) {
                outcomes += child->receive(std::chrono::seconds(60));
                EXPECT_EQ(child->wait(), 0);
            }
            // Held inside its posting, the first has to win and the second to be refused. Let go
            // together, either may win, but exactly one does.
            if (c.holdAt > 0)
                EXPECT_EQ(outcomes, "PR");
            else
                EXPECT_TRUE(outcomes == "PR" || outcomes == "RP") << outcomes;
            // The records must be those of a single posting, whichever workstation made it: a
            // second invoice or a stock count moved twice would show here.
            EXPECT_EQ(after, files());
        }
    }
}

} // namespace
} // namespace zentu::posting::test
