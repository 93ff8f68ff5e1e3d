// Purchasing from workstations that are processes of their own, with the inventory folder apart
// from the data folder: a workstation killed at any write of "Order Stock" or of recording
// leaves the items, the PO lines and its working table all as before or all as after; receipts,
// orders and sale bookings of two workstations on one item add up; two workstations adding
// vendors get numbers of their own.
#include "purchasing/receiving.h"
#include "purchasing/stock_orders.h"

#include "data/company.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/purchasing.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"

#include "../engine/child_process.h"
#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>

namespace zentu::purchasing::test {
namespace {

namespace d = zentu::data;
using engine::OpenTable;
using engine::Value;
using engine::testing::ChildProcess;
using engine::testing::ParentChannel;

// The folders of a test, the ones the backup copies and puts back. temp1 and temp2 are the working
// folders of workstations 1 and 2; a folder left out here would carry changes from one killed run
// into the next.
const char* const kFolders[] = {"data", "inventory", "temp1", "temp2"};

// Workstation `number`, its tables open as start-up opens them.
struct Workstation {
    // The number picks the working folder, so 1 works in temp1. Date and time are fixed because
    // allOrNothing compares the text of tables written by separate runs, and the dates written
    // into the items must agree.
    Workstation(const std::filesystem::path& root, int number) {
        const std::string working = "temp" + std::to_string(number);
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "inventory\\";
        g->tempdir = working + "\\";
        g->gvWsDate = engine::Date::fromYmd(2026, 6, 15);
        g->clock().set(engine::Date::fromYmd(2026, 6, 15), 10, 0, 0);
        data = engine::Store::open(root / "data");
        inventory = engine::Store::open(root / "inventory");
        temp = engine::Store::open(root / working);
    }
    // The globals hold the work areas opened on the stores, so they are released first. Left to
    // the reverse order of declaration, the store pointers would go before them.
    ~Workstation() {
        g.reset();
        data.reset();
        inventory.reset();
        temp.reset();
    }
    // Kept apart from the constructor because SetUp has to create the shared tables between the
    // two. Those tables must exist by now; the one in the working folder is made here if needed.
    void openAreas() {
        auto& areas = g->workAreas();
        // The folder outlives the workstation, so a later one with the same number finds the table
        // already there.
        if (!temp->hasTable(d::MiscData::kTable))
            temp->createTable(d::MiscData::definition());
        // Exclusive use means that a workstation must be gone before another with the same number
        // opens its areas. The tables of the data and inventory folders are opened shared, since
        // two workstations work on them at once.
        areas.use(temp, d::MiscData::kTable, engine::UseMode::Exclusive);
        areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                  std::string(d::CoCtrl::kAlias));
        areas.use(inventory, d::Vendor::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("acctnum");
        areas.use(inventory, d::StkOrder::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        // The order by item number is what a seek for "CUPS" in this area depends on.
        areas.use(inventory, d::Invt::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("itemnum");
    }
    // The Stock Order Form over the low items, `steps` run on it.
    void stockOrder(const std::function<void(StkOrderForm&)>& steps) {
        StockOrderServices services;
        services.runForm = steps;
        LwStkOrdForm(*g, services).create();
    }
    // Names the order and opens its lines; the steps run inside getNamed, while the receiving form
    // is open. Answers to questions the steps raise must be queued before the call.
    void receive(const std::string& po, const std::function<void(ReceivingForm&)>& steps) {
        ReceivingServices services;
        services.runForm = steps;
        RcvStkForm selection(*g, services);
        selection.typePoName(po);
        selection.getNamed();
    }

    // Declared before the globals, which are built on it, so it is destroyed after them.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, inventory, temp;
};

class PurchasingProcesses : public ::testing::Test {
protected:
    // Leaves closed files behind: the workstation made here ends with the method, which frees
    // temp1 for the child processes.
    void SetUp() override {
        for (const char* folder : kFolders)
            m_root.make(folder);
        Workstation ws(m_root.path(), 1);
        ws.data->createTable(d::CoCtrl::definition());
        for (const engine::TableDef& def :
             {d::Invt::definition(), d::StkOrder::definition(), d::Vendor::definition()})
            ws.inventory->createTable(def);
        ws.openAreas();
        auto& areas = ws.g->workAreas();
        OpenTable& company = areas.required(d::CoCtrl::kAlias);
        // The items carry no vendor, so the company's setting decides what stays on order after a
        // receipt. With back orders refused, a receipt would clear the whole quantity and the sum
        // of 102 checked later could not come out.
        company.append({{std::string(d::CoCtrl::backorders), Value(true)}});
        company.update();
        d::Vendor::writePlaceholder(areas.required(d::Vendor::kTable));
        OpenTable& invt = areas.required(d::Invt::kTable);
        // The level of 100000 keeps the items low however often they are ordered: 100 on order
        // plus 50 more is still far below it. A reorder quantity of 1 makes each order add exactly
        // one.
        for (const char* number : {"CUPS", "FORKS", "PLATES"})
            invt.append({{std::string(d::Invt::part_numbr), Value(number)},
                         {std::string(d::Invt::salescat), Value("SALE")},
                         {std::string(d::Invt::on_order), Value(100)},
                         {std::string(d::Invt::reord_levl), Value(100000)},
                         {std::string(d::Invt::reord_qty), Value(1)},
                         {std::string(d::Invt::cost), Value(2.0)}});
        invt.update();
        OpenTable& lines = areas.required(d::StkOrder::kTable);
        for (int n = 0; n < 50; ++n)
            lines.append({{std::string(d::StkOrder::stkordcd), Value("JUNE")},
                          {std::string(d::StkOrder::part_numbr), Value(n < 48 ? "CUPS" : "FORKS")},
                          {std::string(d::StkOrder::reord_qty), Value(1)},
                          // receiving writes the line's level into the item
                          {std::string(d::StkOrder::reord_levl), Value(100000)},
                          {std::string(d::StkOrder::cost), Value(3.0)},
                          {std::string(d::StkOrder::applied), Value(true)}});
        lines.update();
    }

    // No workstation may have the folders open while they are copied, or the copy could catch a
    // table half written.
    void copyAway() {
        m_backup.make("copy");
        for (const char* folder : kFolders)
            std::filesystem::copy(m_root.path() / folder, m_backup.path() / "copy" / folder,
                                  std::filesystem::copy_options::recursive);
    }
    void startAgain() {
        for (const char* folder : kFolders) {
            // The folder is removed whole, not copied over, so that a file the killed run added
            // does not stay behind.
            std::filesystem::remove_all(m_root.path() / folder);
            std::filesystem::copy(m_backup.path() / "copy" / folder, m_root.path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }

    // Every record of the tables a step writes, each field shown, as the next program to open
    // the files finds them: the items and PO lines, and workstation 1's working tables.
    std::string files() const {
        std::string out;
        const auto show = [&](const char* folder, std::string_view table) {
            // The store is opened anew for each table, so the text comes from the files and not
            // from anything this process still holds.
            const auto store = engine::Store::open(m_root.path() / folder);
            // A table not yet made gets a line of its own, so a run that leaves a new table behind
            // differs from one that does not.
            if (!store->hasTable(table)) {
                out += std::string(table) + " not made\n";
                return;
            }
            OpenTable t(store, table);
            out += std::string(table) + "\n";
            // Goes by record number and marks deleted records with a star, so that an appended or
            // deleted record shows as well as a changed field.
            for (std::int64_t r = 1; r <= t.recordCount(); ++r) {
                t.go(r);
                out += std::to_string(r) + (t.isDeleted() ? "*" : "");
                for (const engine::FieldDef& f : t.fields())
                    out += " " + std::string(engine::trimRight(t.value(f.name).text()));
                out += "\n";
            }
        };
        show("inventory", d::Invt::kTable);
        show("inventory", d::StkOrder::kTable);
        show("temp1", kLwStkOrd);
        show("temp1", kStkOrd);
        return out;
    }

    // Runs `step` in a child workstation that `arm` may kill part way. True when it was killed.
    bool killedDuring(const std::function<void(Workstation&)>& arm,
                      const std::function<void(Workstation&)>& step) {
        ChildProcess child([&](ParentChannel& parent) {
            Workstation ws(m_root.path(), 1);
            ws.openAreas();
            // Armed after the tables are open, so that writes made while opening are not counted
            // as writes of the step.
            arm(ws);
            step(ws);
            parent.send('D');
        });
        const char answer = child.receive();
        const int status = child.wait();
        // A finished child sends D and ends with 0; a killed one gives X and -1. Any other pair,
        // such as D from a child that then failed, is an error and not a kill.
        EXPECT_TRUE((answer == 'D' && status == 0) || (answer == 'X' && status == -1))
            << answer << " " << status;
        return status != 0;
    }

    // Each write of the inventory and of the temp store in turn kills the step: the files are as
    // before it or, once it is let run, as after it.
    void allOrNothing(const std::function<void(Workstation&)>& prepare,
                      const std::function<void(Workstation&)>& step) {
        {
            // The block closes the preparing workstation before the folders are copied and before
            // a child opens the same working table exclusively.
            Workstation ws(m_root.path(), 1);
            ws.openAreas();
            prepare(ws);
        }
        copyAway();
        const std::string before = files();
        // A run with nothing armed gives the text that a completed step must leave.
        ASSERT_FALSE(killedDuring([](Workstation&) {}, step));
        const std::string after = files();
        // If the step changed nothing, the comparisons below would pass without showing anything.
        ASSERT_NE(before, after);
        // The stores take turns, so a step that writes to both is killed at the writes of one and
        // then at those of the other.
        for (std::shared_ptr<engine::Store> Workstation::*store :
             {&Workstation::inventory, &Workstation::temp}) {
            int n = 1;
            // The count of writes need not be known: with three writes, n of 1, 2 and 3 kill the
            // child, and at 4 the step runs through and ends the loop.
            for (;; ++n) {
                SCOPED_TRACE("write " + std::to_string(n));
                startAgain();
                // SIGKILL cannot be caught, so no destructor or handler of the child gets to tidy
                // up the files.
                if (!killedDuring(
                        [&](Workstation& ws) {
                            (ws.*store)->atNthWrite(n, [] { ::raise(SIGKILL); });
                        },
                        step))
                    break;
                // The state before is demanded for every kill, also at the last write; a step that
                // had partly or wholly taken effect by then would fail here.
                EXPECT_EQ(before, files());
                // Ends the loop if the step is killed at every count and never runs through.
                ASSERT_LT(n, 400);
            }
            EXPECT_EQ(after, files());
            // At least one kill must have happened, which shows that the step does write to this
            // store.
            EXPECT_GT(n, 1);
        }
    }

    zentu::testing::TempFolder m_root;
    zentu::testing::TempFolder m_backup;
};

TEST_F(PurchasingProcesses, OrderStockKilledAtAnyWriteLeavesAllOrNothing) {
    allOrNothing(
        [](Workstation& ws) {
            // The working table made, as the selection makes it, before the step.
            StockOrderServices services;
            // No form steps are set, so this makes the working table and orders nothing.
            LwStkOrdForm(*ws.g, services).create();
        },
        [](Workstation& ws) {
            ws.dialogs.answer(platform::Answer::Yes);
            StockOrderServices services;
            services.runForm = [](StkOrderForm& form) {
                form.typePoName("JULY");
                form.orderStock();
            };
            // The revisit takes up the table made beforehand, which keeps the writes of a new
            // selection out of the step being killed.
            LwStkOrdForm(*ws.g, services).revisit();
        });
}

TEST_F(PurchasingProcesses, RecordingKilledAtAnyWriteLeavesAllOrNothing) {
    allOrNothing(
        [](Workstation& ws) {
            ReceivingServices services;
            RcvStkForm selection(*ws.g, services);
            selection.typePoName("JUNE");
            selection.getNamed();
        },
        [](Workstation& ws) {
            ws.dialogs.answer(platform::Answer::Yes);
            auto temp = ws.temp;
            // Opens the working lines left in temp1 and builds the form on them directly, without
            // going through the selection, so the kills fall on the writes of recording.
            OpenTable& lines = ws.g->workAreas().use(temp, kStkOrd, engine::UseMode::Exclusive,
                                                     engine::Buffering::Row);
            ReceivingServices services;
            ReceivingForm form(*ws.g, lines, services);
            form.record();
        });
}

TEST_F(PurchasingProcesses, ReceiptsOrdersAndSaleBookingsOfTwoWorkstationsAddUp) {
    copyAway();
    ChildProcess receiver([&](ParentChannel& parent) {
        Workstation ws(m_root.path(), 1);
        ws.openAreas();
        // R tells that the tables are open. Waiting for an answer before the work lets both
        // processes start together, so that their writes can meet.
        parent.send('R');
        parent.receive();
        ws.dialogs.answer(platform::Answer::Yes);
        ws.receive("JUNE", [](ReceivingForm& form) { form.record(); });
        parent.send('D');
    });
    ChildProcess orderer([&](ParentChannel& parent) {
        Workstation ws(m_root.path(), 2);
        ws.openAreas();
        parent.send('R');
        parent.receive();
        OpenTable& invt = ws.g->workAreas().required(d::Invt::kTable);
        for (int n = 0; n < 50; ++n) {
            // One answer for each round, because each Order Stock asks for its own confirmation.
            ws.dialogs.answer(platform::Answer::Yes);
            ws.stockOrder([](StkOrderForm& form) {
                form.typePoName("JULY");
                form.orderStock();
            });
            // A sale line booked on an order, as the order procedures commit it.
            invt.seek(Value("CUPS"));
            invt.add(d::Invt::committed, 1);
        }
        parent.send('D');
    });
    // Both must be ready before either is let go; otherwise one could finish before the other
    // began.
    ASSERT_EQ(receiver.receive(), 'R');
    ASSERT_EQ(orderer.receive(), 'R');
    receiver.send('G');
    orderer.send('G');
    EXPECT_EQ(receiver.receive(std::chrono::seconds(120)), 'D');
    EXPECT_EQ(orderer.receive(std::chrono::seconds(120)), 'D');
    EXPECT_EQ(receiver.wait(), 0);
    EXPECT_EQ(orderer.wait(), 0);

    // Read after both children have ended, from a store of its own.
    const auto inventory = engine::Store::open(m_root.path() / "inventory");
    OpenTable invt(inventory, d::Invt::kTable);
    invt.setOrder("itemnum");
    ASSERT_TRUE(invt.seek(Value("CUPS")));
    // 48 received, 50 ordered on top of the 100 on order, 50 booked.
    EXPECT_EQ(invt.integer(d::Invt::on_hand), 48);
    // Comes to 102. An update lost between the two workstations would show as another number.
    EXPECT_EQ(invt.integer(d::Invt::on_order), 100 - 48 + 50);
    EXPECT_EQ(invt.integer(d::Invt::committed), 50);
    OpenTable lines(inventory, d::StkOrder::kTable);
    int received = 0;
    int july = 0;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        received += lines.logical(d::StkOrder::received) ? 1 : 0;
        july += engine::trim(lines.text(d::StkOrder::stkordcd)) == "JULY" ? 1 : 0;
    }
    // The 48 lines for CUPS and 2 for FORKS. The JULY lines being added meanwhile must not be
    // marked by the receipt of JUNE.
    EXPECT_EQ(received, 50);
    EXPECT_EQ(july, 150); // three low items, fifty times
}

TEST_F(PurchasingProcesses, TwoWorkstationsAddingVendorsGetNumbersOfTheirOwn) {
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int p = 1; p <= 2; ++p) {
        children.push_back(std::make_unique<ChildProcess>([&, p](ParentChannel& parent) {
            Workstation ws(m_root.path(), p);
            ws.openAreas();
            parent.send('R');
            parent.receive();
            OpenTable& vendors = ws.g->workAreas().required(d::Vendor::kTable);
            for (int n = 0; n < 20; ++n)
                d::Vendor::claimNextVendor(vendors);
            parent.send('D');
        }));
    }
    // The two loops are separate so that no child starts claiming before both have opened the
    // table.
    for (const auto& child : children)
        ASSERT_EQ(child->receive(), 'R');
    for (const auto& child : children)
        child->send('G');
    for (const auto& child : children) {
        EXPECT_EQ(child->receive(std::chrono::seconds(60)), 'D');
        EXPECT_EQ(child->wait(), 0);
    }
    OpenTable vendors(engine::Store::open(m_root.path() / "inventory"), d::Vendor::kTable);
    // A set drops repeats: had both workstations got the same number, the table would hold 41
    // records and the set 40.
    std::set<std::string> numbers;
    for (vendors.goTop(); !vendors.eof(); vendors.skip())
        numbers.insert(std::string(engine::trim(vendors.text(d::Vendor::acctnum))));
    // The placeholder written by SetUp and 20 vendors from each of two workstations.
    EXPECT_EQ(vendors.recordCount(), 41);
    EXPECT_EQ(numbers.size(), 41u);
    // The numbers are padded to six digits, so the last in text order is also the highest. Forty
    // claims ending at 000040 leave no number skipped.
    EXPECT_EQ(*numbers.rbegin(), "000040");
}

} // namespace
} // namespace zentu::purchasing::test
