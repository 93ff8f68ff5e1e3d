// Booking and releasing a whole order when its files lie in several folders: the inventory
// folder apart from the data folder and, in multi-site operation, the company-wide bookings in
// the shared folder. A workstation killed at any write of the booking, or at any file operation
// of its commit, leaves every folder as before the booking or every one as after it; a booking
// that stops for the subrental authorisation keeps what it booked before asking, and the rest
// goes in one step after the answer.
#include "orders/ord_book.h"

#include "../support/raw_columns.h"
#include "folders_fixture.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "platform/dates.h"
#include "ui/window_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace zentu::orders {
namespace {

namespace d = data;
using engine::UseMode;
using engine::Value;
using test::kFolders;

const engine::Date kOut = engine::Date::fromYmd(2027, 6, 1);
const engine::Date kIn = engine::Date::fromYmd(2027, 6, 3);

// The workstation with its working order 0000301 out 6/1 and in 6/3: three rental lines
// (chairs, tents, linen) and a sale line of plates.
struct Workstation : test::FoldersWorkstation {
    explicit Workstation(const std::filesystem::path& root) : FoldersWorkstation(root) {
        g->workAreas().use(stores[3], d::TmpItems::kTable, UseMode::Exclusive);
        g->workAreas().use(stores[3], d::TmpOrder::kTable, UseMode::Exclusive);
        services.windows = &windows;
    }

    void book(std::string_view op) {
        if (op != "MOVE") {
            OrdBook(*g, services, "0000301", op);
            return;
        }
        // As the date dialogs move an order.
        const engine::Date out = engine::Date::fromYmd(2027, 6, 10);
        const engine::Date in = engine::Date::fromYmd(2027, 6, 12);
        WholeOrderStep step(*g, services);
        OrdBook(step, "0000301", "REMOVE");
        auto& header = table("tmporder");
        header.go(1);
        header.replace({{d::Order::toshipdt, Value(out)}, {d::Order::instoredt, Value(in)}});
        header.update();
        OrdBook(step, "0000301", "ADD", Value(out), Value(in));
        step.keep();
    }

    ui::WindowRegistry windows;
    LineBookingServices services;
};

struct BookingCase {
    const char* name;
    bool bookedBefore;  // the order's lines hold their bookings when the call starts
    const char* op;     // "ADD", "REMOVE", or "MOVE": both in one step, to 6/10 to 6/12
    double tents;       // 2 tents are owned: more is a subrental, asked for
    const char* before; // files() before the call
    const char* asked;  // files() while the subrental is asked for; empty: nothing is asked
    const char* after;  // files() after it
};

const char* const kUnbooked =
    "inventory: | committed: | shared: | order: 06/01/2027 | lines: - - -";
const char* const kBooked =
    "inventory: CHAIR 9/9 LINEN 6/6 TENT 6/6 | committed: PLATE 4 | shared: CHAIR 9/9 LINEN 6/6 "
    "TENT 6/6 | order: 06/01/2027 | lines: 06/01/2027 06/01/2027 06/01/2027";
const char* const kReleased =
    "inventory: | committed: | shared: | order: 06/01/2027 | lines: 06/01/2027 06/01/2027 "
    "06/01/2027";

const BookingCase kCases[] = {
    {"booking", false, "ADD", 2, kUnbooked, "", kBooked},
    {"releasing", true, "REMOVE", 2, kBooked, "", kReleased},
    {"booking that asks for a subrental", false, "ADD", 3, kUnbooked,
     "inventory: CHAIR 9/9 TENT 9/9 | committed: | shared: CHAIR 9/9 TENT 9/9 | order: "
     "06/01/2027 | lines: 06/01/2027 06/01/2027 -",
     "inventory: CHAIR 9/9 LINEN 6/6 TENT 9/9 sub 3 | committed: PLATE 4 | shared: CHAIR 9/9 "
     "LINEN 6/6 TENT 9/9 sub 3 | order: 06/01/2027 | lines: 06/01/2027 06/01/2027 06/01/2027"},
    {"moving the dates", true, "MOVE", 2, kBooked, "",
     "inventory: CHAIR 9/9 LINEN 6/6 TENT 6/6 | committed: PLATE 4 | shared: CHAIR 9/9 LINEN 6/6 "
     "TENT 6/6 | order: 06/10/2027 | lines: 06/10/2027 06/10/2027 06/10/2027"},
};

class WholeOrderAcrossFolders : public test::FoldersFixture {
protected:
    // The installation of a case, in m_root and copied aside for startAgain().
    void install(const BookingCase& c) {
        for (const char* folder : kFolders) {
            std::filesystem::remove_all(m_root.path() / folder);
            m_root.make(folder);
        }
        {
            auto data = engine::Store::open(m_root.path() / "data");
            data->createTable(d::CoCtrl::definition());
            engine::OpenTable(data, d::CoCtrl::kTable)
                .append({{std::string(d::CoCtrl::storecd), Value("NORTH")}});

            // The same stock here and company-wide: 2 tents, 20 of everything else.
            const auto items = [](const std::shared_ptr<engine::Store>& store,
                                  std::string_view table) {
                engine::OpenTable t(store, table);
                for (const auto& [item, salescat, onHand] :
                     {std::tuple{"CHAIR", "RENT", 20.0}, std::tuple{"TENT", "RENT", 2.0},
                      std::tuple{"LINEN", "RENT", 20.0}, std::tuple{"PLATE", "SALE", 20.0}}) {
                    t.append({{std::string(d::Invt::part_numbr), Value(item)},
                              {std::string(d::Invt::desc), Value(std::string(item) + " desc")},
                              {std::string(d::Invt::salescat), Value(salescat)},
                              {std::string(d::Invt::on_hand), Value(onHand)}});
                }
            };
            auto inventory = engine::Store::open(m_root.path() / "inventory");
            for (const engine::TableDef& def :
                 {d::Invt::definition(), d::Avail::definition(), d::AvailDtl::definition()}) {
                inventory->createTable(def);
            }
            items(inventory, d::Invt::kTable);
            auto shared = engine::Store::open(m_root.path() / "shared");
            availability::makeCompanyWideTables(*shared);
            items(shared, d::CmInvt::kTable);

            auto temp = engine::Store::open(m_root.path() / "temp1");
            temp->createTable(d::TmpOrder::definition());
            temp->createTable(d::TmpItems::definition());
            engine::OpenTable(temp, d::TmpOrder::kTable)
                .append({{std::string(d::Order::ordernumbr), Value("0000301")},
                         {std::string(d::Order::status), Value("PLACED")},
                         {std::string(d::Order::toshipdt), Value(kOut)},
                         {std::string(d::Order::instoredt), Value(kIn)}});
            engine::OpenTable lines(temp, d::TmpItems::kTable);
            const std::vector<std::tuple<const char*, const char*, double>> order = {
                {"CHAIR", "RENT", 3},
                {"TENT", "RENT", c.tents},
                {"LINEN", "RENT", 2},
                {"PLATE", "SALE", 4}};
            for (int n = 1; n <= static_cast<int>(order.size()); ++n) {
                const auto& [item, salescat, qty] = order[n - 1];
                lines.append({{std::string(d::OrdItem::linenumbr), Value(n)},
                              {std::string(d::OrdItem::ordernumbr), Value("0000301")},
                              {std::string(d::OrdItem::partnumbr), Value(item)},
                              {std::string(d::OrdItem::partdesc), Value(item)},
                              {std::string(d::OrdItem::salescat), Value(salescat)},
                              {std::string(d::OrdItem::orderqnty), Value(qty)}});
            }
        }
        if (c.bookedBefore) {
            Workstation ws(m_root.path());
            ws.book("ADD");
        }
        // Every store is closed again before a child is forked.
        keepCopy();
    }

    // Every file a booking writes, as its own program reads it: per item what the detail rows
    // and the day rows of a level hold (units over all days, and the units subrented), the
    // committed quantities in the inventory folder, the working order's and its rental lines' out
    // dates.
    std::string files() const {
        const auto level = [&](const char* folder, std::string_view detailTable,
                               std::string_view dayTable) {
            auto store = engine::Store::open(m_root.path() / folder);
            struct Held {
                double detail = 0, days = 0, subrent = 0;
            };
            std::map<std::string, Held> held;
            engine::OpenTable detail(store, detailTable);
            for (detail.goTop(); !detail.eof(); detail.skip()) {
                Held& h = held[std::string(engine::trim(detail.text(d::AvailDtl::partnumbr)))];
                h.detail += detail.number(d::AvailDtl::orderqty);
                h.subrent += detail.number(d::AvailDtl::subrent);
            }
            engine::OpenTable days(store, dayTable);
            for (days.goTop(); !days.eof(); days.skip()) {
                held[std::string(engine::trim(days.text(d::Avail::partnumbr)))].days +=
                    days.number(d::Avail::ordered);
            }
            std::string out;
            for (const auto& [item, h] : held) {
                if (h.detail != 0 || h.days != 0 || h.subrent != 0) {
                    out += " " + item + " " + whole(h.detail) + "/" + whole(h.days) +
                           (h.subrent != 0 ? " sub " + whole(h.subrent) : "");
                }
            }
            return out;
        };
        std::string committed;
        {
            engine::OpenTable items(engine::Store::open(m_root.path() / "inventory"),
                                    d::Invt::kTable);
            for (items.goTop(); !items.eof(); items.skip()) {
                if (items.number(d::Invt::committed) != 0) {
                    committed += " " + std::string(engine::trim(items.text(d::Invt::part_numbr))) +
                                 " " + whole(items.number(d::Invt::committed));
                }
            }
        }
        std::string dates;
        {
            engine::OpenTable header(engine::Store::open(m_root.path() / "temp1"),
                                     d::TmpOrder::kTable);
            dates = platform::formatDate(header.date(d::Order::toshipdt)) + " | lines:";
            engine::OpenTable lines(engine::Store::open(m_root.path() / "temp1"),
                                    d::TmpItems::kTable);
            for (lines.goTop(); !lines.eof(); lines.skip()) {
                if (engine::trim(lines.text(d::OrdItem::salescat)) == "RENT") {
                    const engine::Date out = lines.dateTime(d::OrdItem::outdt).date();
                    dates += " " + (out.isEmpty() ? std::string("-") : platform::formatDate(out));
                }
            }
        }
        return "inventory:" + level("inventory", d::AvailDtl::kTable, d::Avail::kTable) +
               " | committed:" + committed +
               " | shared:" + level("shared", d::CmAvlDtl::kTable, d::CmAvail::kTable) +
               " | order: " + dates;
    }

    static std::string whole(double value) { return std::to_string(std::llround(value)); }

    // Runs the case's booking in a child that `arm` may make end part way; the subrental is
    // granted as soon as it is asked for. True when the child was killed.
    bool killedWhileBooking(const BookingCase& c, const std::function<void(Workstation&)>& arm,
                            int* left = nullptr) {
        return killedWhile(
            [&] {
                Workstation ws(m_root.path());
                ws.windows.setOpener("SubRent", [] {});
                arm(ws);
                ws.book(c.op);
                return true;
            },
            left);
    }

    // What the folders show after a kill: one of the states the case allows.
    void expectWhole(const BookingCase& c) {
        const std::string seen = files();
        if (seen != c.after && (*c.asked == '\0' || seen != c.asked)) {
            EXPECT_EQ(c.before, seen);
        }
    }
};

TEST_F(WholeOrderAcrossFolders, TheCasesMoveTheirOrderAsShown) {
    for (const BookingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        install(c);
        EXPECT_EQ(c.before, files());
        std::string asked;
        {
            Workstation ws(m_root.path());
            ws.windows.setOpener("SubRent", [&] { asked = files(); });
            ws.book(c.op);
        }
        EXPECT_EQ(c.asked, asked);
        EXPECT_EQ(c.after, files());
    }
}

TEST_F(WholeOrderAcrossFolders, KilledAtAnyWriteOfTheBookingLeavesEveryFolderWhole) {
    const char* const names[] = {"data", "inventory", "shared", "temp"};
    for (const BookingCase& c : kCases) {
        install(c);
        // Each written file's first writes one by one, then a spread of the rest, until a
        // booking is let run.
        for (std::size_t store = 1; store < 4; ++store) {
            int n = 1;
            for (;; n += std::max(1, n / 6)) {
                SCOPED_TRACE(std::string(c.name) + ", " + names[store] + " write " +
                             std::to_string(n));
                startAgain();
                const bool killed = killedWhileBooking(c, [&](Workstation& ws) {
                    ws.stores[store]->atNthWrite(n, [] { ::raise(SIGKILL); });
                });
                if (!killed) {
                    break;
                }
                expectWhole(c);
                ASSERT_LT(n, 5000);
            }
            EXPECT_EQ(c.after, files()) << c.name << ", " << names[store];
            // A release leaves the lines' dates as they are.
            if (store != 3 || std::string_view(c.op) != "REMOVE") {
                EXPECT_GT(n, 1) << names[store] << " is written by the " << c.name;
            }
        }
    }
}

TEST_F(WholeOrderAcrossFolders, KilledAtAnyFileOperationOfTheBookingLeavesEveryFolderWhole) {
    for (const BookingCase& c : {kCases[0], kCases[2], kCases[3]}) {
        install(c);
        int left = 0;
        constexpr int kUncounted = 1 << 30;
        ASSERT_FALSE(killedWhileBooking(
            c, [&](Workstation&) { engine::testing::g_crashCountdown = kUncounted; }, &left));
        const int count = kUncounted - left;
        int after = 0;
        for (const int n : killPoints(count, 60)) {
            SCOPED_TRACE(std::string(c.name) + ", file operation " + std::to_string(n) + " of " +
                         std::to_string(count));
            startAgain();
            ASSERT_TRUE(killedWhileBooking(
                c, [&](Workstation&) { engine::testing::g_crashCountdown = n; }));
            expectWhole(c);
            after += files() == c.after;
        }
        // The last operations come after the last commit point: those runs show it all.
        EXPECT_GT(after, 0) << c.name;
    }
}

TEST_F(WholeOrderAcrossFolders, AWriteFailingPartWayKeepsNothingAndTellsNothing) {
    install(kCases[2]);
    {
        Workstation ws(m_root.path());
        ws.services.windows = nullptr;  // no authorisation asked: the order is one part
        ws.stores[1]->failNthWrite(15); // in the linen, after the tents were told overbooked
        EXPECT_THROW(ws.book("ADD"), engine::GeneralFailure);
        EXPECT_EQ(&ws.dialogs, &ws.g->dialogs());
        EXPECT_EQ("", ws.dialogs.transcript());
    }
    EXPECT_EQ(kCases[2].before, files());
}

TEST_F(WholeOrderAcrossFolders, AQuestionIsAskedWithNothingOpenAndWhatWasBookedKept) {
    using Ask = std::function<void()>;
    struct Case {
        const char* name;
        std::function<void(Workstation&, const Ask&)> arm; // makes the tents' booking ask
        const char* seen;
        const char* after;
    };
    const Case cases[] = {
        {"the subrental authorisation",
         [](Workstation& ws, const Ask& ask) { ws.windows.setOpener("SubRent", ask); },
         "overbooking told (open:)\nasked (open:), inventory 18 shared 18\n", kCases[2].after},
        {"the store overbooking acknowledgement",
         [](Workstation& ws, const Ask& ask) {
             // The company has tents to spare; this store asks for its shortage to be seen.
             engine::OpenTable company(ws.stores[2], d::CmInvt::kTable);
             company.setOrder("itemnum");
             ASSERT_TRUE(company.seek(Value("TENT")));
             company.replace(d::Invt::on_hand, 5.0);
             engine::OpenTable local(ws.stores[1], d::Invt::kTable);
             local.setOrder("itemnum");
             ASSERT_TRUE(local.seek(Value("TENT")));
             local.replace(d::Invt::invtovback, true);
             ws.g->clock().set(engine::Date::fromYmd(2027, 5, 30));
             ws.services.storeOvb = [ask](shell::Globals&, engine::Date, engine::Date) { ask(); };
         },
         "asked (open:), inventory 18 shared 18\noverbooking told (open:)\n",
         "inventory: CHAIR 9/9 LINEN 6/6 TENT 9/9 | committed: PLATE 4 | shared: CHAIR 9/9 LINEN "
         "6/6 TENT 9/9 | order: 06/01/2027 | lines: 06/01/2027 06/01/2027 06/01/2027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(kCases[2]);
        Workstation ws(m_root.path());
        std::string seen;
        const auto openStores = [&] {
            std::string open;
            for (std::size_t s = 0; s < ws.stores.size(); ++s) {
                if (engine::StoreTransaction::isOpen(*ws.stores[s])) {
                    open += std::string(" ") + kFolders[s];
                }
            }
            return "(open:" + open + ")";
        };
        ws.dialogs.whenShown("ITEM OVERBOOKED",
                             [&] { seen += "overbooking told " + openStores() + "\n"; });
        c.arm(ws, [&] {
            seen += "asked " + openStores() + ",";
            // Another program reads the booking files while the question is open.
            for (std::size_t s : {1, 2}) {
                const char* table = s == 1 ? "availdtl" : "cmavldtl";
                double units = 0;
                for (const std::string& qty :
                     zentu::testing::rawColumn(*ws.stores[s], table, "orderqty")) {
                    units += qty.empty() ? 0 : std::stod(qty);
                }
                seen += std::string(" ") + kFolders[s] + " " + whole(units);
            }
            seen += "\n";
        });
        ws.book("ADD");
        // Chairs 3 and tents 3 over three days were booked before the question, the rest after.
        EXPECT_EQ(c.seen, seen);
        EXPECT_EQ(c.after, files());
    }
}

} // namespace
} // namespace zentu::orders
