/*
 * Checks how order items are matched by name, how each one is turned into text from the current
 * record, and how those answers travel over a local socket. The matching test calls matchOrderItem
 * directly; the others share a fixture with one open order table, whose record position decides
 * what is answered. One helper reads the answers straight from that table, and the other sends
 * requests from a client thread while the test thread serves them. Records therefore have to be
 * appended and positioned before either helper runs.
 */
#include "data/orders.h"
#include "engine/store.h"
#include "platform/order_data_client.h"
#include "shell/dde_server.h"
#include "spine_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>
#include <thread>

namespace zentu::shell {
namespace {

namespace O = data::Order;
using engine::Date;

// The two full-record tests spell out their expected text in this order, so adding or moving an
// item changes both. No name here is the beginning of a later one: BILLPHONE2 comes before
// BILLPHONE and BILLEXT2 before BILLEXT.
const char* const kAllItems[] = {
    "ORDERNUM",  "ORDERTOT",  "OUTDATE",    "EVENTDT",   "EVENTTYP",  "HONOREE",   "AGE",
    "AREA",      "SOURCE",    "CONTACT",    "BILLCO",    "BILLADDR1", "BILLADDR2", "BILLCITY",
    "BILLSTATE", "BILLZIP",   "BILLPHONE2", "BILLPHONE", "BILLEXT2",  "BILLEXT",   "SHIPATTN",
    "SHIPCO",    "SHIPADDR1", "SHIPADDR2",  "SHIPCITY",  "SHIPSTATE", "SHIPZIP",   "SHIPPHONE",
};

// The saved orders of a fresh data folder, open in the Order work area.
class DdeServerTest : public fixture::SpineTest {
protected:
    DdeServerTest() {
        // The table must be created in the store before use() can open it. The order pointer
        // refers to the opened table without owning it, so a test that closes the work area must
        // stop using the pointer.
        auto store = engine::Store::open(startIn() / "data");
        store->createTable(O::definition());
        order = &g->workAreas().use(store, O::kTable, engine::UseMode::Shared);
    }

    // Every item's answer from the current record, one line each.
    std::string answers() const {
        std::string text;
        for (const char* item : kAllItems) {
            // An item without an answer shows as [none], which keeps it apart from an item
            // answered with blank text, shown as []. The brackets also make blanks visible, as in
            // CONTACT=[ ].
            text +=
                std::string(item) + "=[" + orderItemAnswer(*order, item).value_or("none") + "]\n";
        }
        return text;
    }

    // Starts the service on a socket of the test's folder and sends `lines` from a client in
    // a thread of its own while this thread serves; returns the answers, one line each.
    std::string converse(const std::vector<std::string>& lines) {
        // The service has to be listening before the client thread starts, or the client could
        // find no socket to connect to. The result is checked with EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        platform::OrderDataService service{std::string(kDdeService)};
        const std::filesystem::path socket = folder.path() / "ZentuDDE.sock";
        EXPECT_EQ(StartDDE(*g, service, socket),
                  platform::OrderDataService::ListenResult::Listening);
        // Both threads use this flag while running, so it is atomic. The plain string beside it
        // needs no lock: only the client writes it, and this thread reads it after the join.
        std::atomic<bool> finished = false;
        std::string seen;
        // Each exchange waits for a reply that serviceOnce() has to produce, so client and server
        // cannot take turns on one thread.
        std::thread client([&] {
            platform::OrderDataClient c(socket);
            for (const std::string& line : lines) {
                seen += c.exchange(line) + "\n";
            }
            finished = true;
        });
        // The bound only keeps a broken test from hanging; nothing is timed.
        for (int round = 0; round < 1000 && !finished; ++round) {
            // The wait ends after 10 ms even if nothing arrives, so the loop gets to look at the
            // finished flag again. The result of poll is not needed, because serviceOnce() is
            // called either way.
            pollfd ready{service.fd(), POLLIN, 0};
            ::poll(&ready, 1, 10);
            service.serviceOnce();
        }
        // Joining comes before the return because the thread writes to locals of this function by
        // reference, and the answers are complete only once it has ended.
        client.join();
        return seen;
    }

    engine::OpenTable* order = nullptr;
};

// An item matches when it begins with a known name, whatever its case. OrderTotal begins with
// ORDERTOT, but ORDER is shorter than the names it resembles and gives an empty match.
TEST(OrderItemMatchTest, TakesTheFirstNameTheItemBeginsWith) {
    struct Case {
        const char* item;
        const char* matched;
    };
    // BILLPHONE2 also begins with BILLPHONE, so the longer name has to be tried first; BILLPHONE3
    // then falls through to the shorter one. A leading blank is not skipped, so " ORDERNUM"
    // matches nothing.
    const Case cases[] = {
        {"ORDERNUM", "ORDERNUM"},
        {"ordernum", "ORDERNUM"},
        {"ORDERNUMBER", "ORDERNUM"},
        {"OrderTotal", "ORDERTOT"},
        {"ORDER", ""},
        {"EVENTTYPE", "EVENTTYP"},
        {"AGED", "AGE"},
        {"BILLPHONE2", "BILLPHONE2"},
        {"BILLPHONE", "BILLPHONE"},
        {"BILLPHONE3", "BILLPHONE"},
        {"BILLEXT2", "BILLEXT2"},
        {"BILLEXT", "BILLEXT"},
        {"BILLADDR", ""},
        {"SHIPPHONE2", "SHIPPHONE"},
        {" ORDERNUM", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(matchOrderItem(c.item), c.matched);
    }
}

TEST_F(DdeServerTest, AnswersEveryItemFromTheCurrentRecord) {
    // The field values all differ, so an item wired to the wrong field, such as the shipping phone
    // in place of a billing phone, changes the expected text.
    order->append({{std::string(O::ordernumbr), "0001234"},
                   {std::string(O::ordtot), 1234.56},
                   {std::string(O::toshipdt), Date::fromYmd(2026, 12, 21)},
                   {std::string(O::estdt), Date::fromYmd(2027, 1, 2)},
                   {std::string(O::eventtype), "  WEDDING"},
                   {std::string(O::honoree), "Ann & Bo"},
                   {std::string(O::age), 7},
                   {std::string(O::area), "NORTH"},
                   {std::string(O::source), "RADIO"},
                   {std::string(O::billfn), " Mary"},
                   {std::string(O::billln), "Lane"},
                   {std::string(O::billco), "Lane Catering"},
                   {std::string(O::billaddr1), "1 Main St"},
                   {std::string(O::billaddr2), "Suite 2"},
                   {std::string(O::billcity), "Springfield"},
                   {std::string(O::billstate), "IL"},
                   {std::string(O::billzip), "62701"},
                   {std::string(O::billphone2), "555-0102"},
                   {std::string(O::billphone), "555-0101"},
                   {std::string(O::billext2), "22"},
                   {std::string(O::billext), "11"},
                   {std::string(O::shipfn), "Tom"},
                   {std::string(O::shipln), "Hall"},
                   {std::string(O::shipco), "City Hall"},
                   {std::string(O::shipaddr1), "5 Elm Ave"},
                   {std::string(O::shipaddr2), "Rear door"},
                   {std::string(O::shipcity), "Shelbyville"},
                   {std::string(O::shipstate), "IN"},
                   {std::string(O::shipzip), "46176"},
                   {std::string(O::shipphone), "555-0199"}});
    // Several answers are not the stored value as it stands: 1234.56 is rounded to 1235, "
    // WEDDING" loses its leading blanks, and " Mary" and "Lane" are trimmed and joined to "Mary
    // Lane". The order number keeps its leading zeros.
    EXPECT_EQ(answers(), "ORDERNUM=[0001234]\n"
                         "ORDERTOT=[1235]\n"
                         "OUTDATE=[12/21/2026]\n"
                         "EVENTDT=[01/02/2027]\n"
                         "EVENTTYP=[WEDDING]\n"
                         "HONOREE=[Ann & Bo]\n"
                         "AGE=[7]\n"
                         "AREA=[NORTH]\n"
                         "SOURCE=[RADIO]\n"
                         "CONTACT=[Mary Lane]\n"
                         "BILLCO=[Lane Catering]\n"
                         "BILLADDR1=[1 Main St]\n"
                         "BILLADDR2=[Suite 2]\n"
                         "BILLCITY=[Springfield]\n"
                         "BILLSTATE=[IL]\n"
                         "BILLZIP=[62701]\n"
                         "BILLPHONE2=[555-0102]\n"
                         "BILLPHONE=[555-0101]\n"
                         "BILLEXT2=[22]\n"
                         "BILLEXT=[11]\n"
                         "SHIPATTN=[Tom Hall]\n"
                         "SHIPCO=[City Hall]\n"
                         "SHIPADDR1=[5 Elm Ave]\n"
                         "SHIPADDR2=[Rear door]\n"
                         "SHIPCITY=[Shelbyville]\n"
                         "SHIPSTATE=[IN]\n"
                         "SHIPZIP=[46176]\n"
                         "SHIPPHONE=[555-0199]\n");
}

TEST_F(DdeServerTest, AtTheEndOfTheTableAnswersBlanksAndZeros) {
    order->append({{std::string(O::ordernumbr), "0000001"}, {std::string(O::ordtot), 10.0}});
    // The table holds one record and append leaves it current, so one step forward passes the end.
    order->skip(1);
    ASSERT_TRUE(order->eof());
    // Past the end the answers are still given, never "none". The order number keeps its width of
    // seven blanks, an empty date keeps its slashes, and the two contact items keep the blank that
    // joins first and last name.
    EXPECT_EQ(answers(), "ORDERNUM=[       ]\n"
                         "ORDERTOT=[0]\n"
                         "OUTDATE=[/  /]\n"
                         "EVENTDT=[/  /]\n"
                         "EVENTTYP=[]\n"
                         "HONOREE=[]\n"
                         "AGE=[0]\n"
                         "AREA=[]\n"
                         "SOURCE=[]\n"
                         "CONTACT=[ ]\n"
                         "BILLCO=[]\n"
                         "BILLADDR1=[]\n"
                         "BILLADDR2=[]\n"
                         "BILLCITY=[]\n"
                         "BILLSTATE=[]\n"
                         "BILLZIP=[]\n"
                         "BILLPHONE2=[]\n"
                         "BILLPHONE=[]\n"
                         "BILLEXT2=[]\n"
                         "BILLEXT=[]\n"
                         "SHIPATTN=[ ]\n"
                         "SHIPCO=[]\n"
                         "SHIPADDR1=[]\n"
                         "SHIPADDR2=[]\n"
                         "SHIPCITY=[]\n"
                         "SHIPSTATE=[]\n"
                         "SHIPZIP=[]\n"
                         "SHIPPHONE=[]\n");
}

TEST_F(DdeServerTest, RoundsTotalsAndAgesToWholeNumbers) {
    struct Case {
        const char* name;
        double ordtot;
        int age;
        const char* answers; // ORDERTOT / AGE
    };
    // Halves round away from zero in both directions, 2.5 to 3 and -12.5 to -13, and -0.4 gives 0
    // without a minus sign. The largest total gains a digit, from 99999999.99 to 100000000.
    const Case cases[] = {
        {"fraction up", 1234.56, 0, "1235 / 0"},
        {"half away from zero", 2.5, 45, "3 / 45"},
        {"just under a half", 2.49, 100, "2 / 100"},
        {"negative half", -12.5, 0, "-13 / 0"},
        {"small negative is zero", -0.4, 0, "0 / 0"},
        {"largest total", 99999999.99, 999, "100000000 / 999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The appended record becomes the current one, so each case is read without moving the
        // table.
        order->append({{std::string(O::ordtot), c.ordtot}, {std::string(O::age), c.age}});
        EXPECT_EQ(*orderItemAnswer(*order, "ORDERTOT") + " / " + *orderItemAnswer(*order, "AGE"),
                  c.answers);
    }
}

TEST_F(DdeServerTest, ServesRequestsOverTheSocketWithoutMovingOrder) {
    order->append({{std::string(O::ordernumbr), "0000007"}, {std::string(O::billfn), "Ann"}});
    order->append({{std::string(O::ordernumbr), "0000008"}, {std::string(O::billfn), "Bo"}});
    // Appending left the second record current. Going back to the first shows that requests follow
    // the record position, and gives the final recno check something to catch if serving moves it.
    order->go(1);
    // Service, topic and item names are accepted in any case, and a DATA reply repeats the item as
    // the client spelled it. The contact ends in a blank because the last name is empty. ORDER
    // matches no item and gets NODATA, while ADVISE is merely acknowledged here.
    EXPECT_EQ(converse({"INITIATE zentudde order", "REQUEST ordernumber", "REQUEST contact",
                        "REQUEST ORDER", "ADVISE ORDERTOT", "TERMINATE"}),
              "OK\n"
              "DATA ordernumber 0000007\n"
              "DATA contact Ann \n"
              "NODATA ORDER\n"
              "OK\n"
              "OK\n");
    EXPECT_EQ(order->recno(), 1);
}

TEST_F(DdeServerTest, SendsNothingWhileOrderIsClosed) {
    order->append({{std::string(O::ordernumbr), "0000007"}});
    // With the work area closed, the conversation can still be opened, and the request gets NODATA
    // instead of blanks and zeros as at the end of the table.
    g->workAreas().close(O::kTable);
    EXPECT_EQ(converse({"INITIATE ZentuDDE Order", "REQUEST ORDERNUM"}), "OK\nNODATA ORDERNUM\n");
}

} // namespace
} // namespace zentu::shell
