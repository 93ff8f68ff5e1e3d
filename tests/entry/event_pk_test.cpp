// The event picker: the search by an event's whole name or its beginning, the open orders
// only, the list's answers, and the procedure's loop between the two.
#include "entry_fixture.h"

#include "data/control.h"
#include "entry/event_pk.h"

namespace zentu::entry::test {
namespace {

namespace Ord = data::Order;
namespace Misc = data::MiscData;

class EventPkTest : public EntryFixture {
public:
    void SetUp() override {
        EntryFixture::SetUp();
        company->createTable(data::Order::definition());
        auto& orders = g->workAreas().use(company, Ord::kTable);
        for (auto [number, event, status] :
             {std::tuple{"0000001", "Smith Wedding", "POSTED"},
              std::tuple{"0000002", "Spring Gala", "PLACED"},
              std::tuple{"0000003", "smith wedding", "QUOTE"},
              std::tuple{"0000004", "Smithson Reunion", "IN"},
              std::tuple{"0000005", "Smithson Picnic", "CANCELLED"}}) {
            orders.append({{std::string(Ord::ordernumbr), engine::Value(number)},
                           {std::string(Ord::eventname), engine::Value(event)},
                           {std::string(Ord::status), engine::Value(status)}});
        }
        orders.setOrder("ordernumbr");
        orders.go(2);
    }

    void searchText(const std::string& text) {
        auto& misc = table("miscdata");
        misc.go(1);
        misc.replace(Misc::search15c, text);
        misc.update();
    }

    // "answer | order the table stands on | search15c | search4c".
    std::string outcome() {
        auto& orders = table("order");
        auto& misc = table("miscdata");
        return std::to_string(g->selectedrn) + " | " +
               (orders.eof() ? std::string("none")
                             : std::string(engine::trim(orders.text(Ord::ordernumbr)))) +
               " | " + std::string(engine::trim(misc.text(Misc::search15c))) + " | " +
               std::string(engine::trim(misc.text(Misc::search4c)));
    }
};

TEST_F(EventPkTest, SearchAnswersAWholeNameAndListsTheRest) {
    const struct Case {
        const char* name;
        const char* text;
        bool openOnly;
        const char* oeType;
        const char* outcome;
    } cases[] = {
        // Two orders are named so; the first in name order (then record order) answers.
        {"the whole name in mixed case", "sMITH wEDDING", false, "Rental&Store", "1 | 0000001 | SMITH WEDDING | "},
        {"a beginning opens the list on the first name", "smiths", false, "Rental&Store",
         "-1 | 0000005 | SMITHS | "},
        // The style field holds four characters.
        {"another entry type keeps the text as a style", "smiths", false, "Catering",
         "-1 | 0000005 | SMITHS | SMIT"},
        {"open orders only: the posted one is passed over", "smith wedding", true, "Rental&Store",
         "3 | 0000003 | SMITH WEDDING | "},
        {"open orders only: an IN order is not found", "smithson r", true, "Rental&Store",
         "-1 | none | SMITHSON R | "},
        {"nothing found", "zebra", false, "Rental&Store", "-1 | none | ZEBRA | "},
        {"a blank text lists where Order stood", "", false, "Rental&Store", "-1 | 0000002 |  | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->OEType = c.oeType;
        auto& misc = table("miscdata");
        misc.go(1);
        misc.replace(Misc::search4c, "");
        misc.update();
        searchText(c.text);
        table("order").setOrder("ordernumbr");
        table("order").go(2);
        EventPkController search(*g);
        search.opened();
        searchText(engine::upper(c.text)); // what the box shows, accepted
        table("order").go(2);
        search.setOpenOnly(c.openOnly);
        search.search();
        EXPECT_EQ(outcome(), c.outcome);
    }
}

TEST_F(EventPkTest, OpeningUpperCasesTheTextAndStandsOnItsFirstName) {
    searchText("spr");
    EventPkController search(*g);
    search.opened();
    EXPECT_EQ(table("order").order(), "ename");
    EXPECT_EQ(outcome(), "0 | 0000002 | SPR | ");
    search.abandon();
    EXPECT_EQ(g->selectedrn, 0);
}

TEST_F(EventPkTest, ListAnswersItsCurrentOrderOrNone) {
    table("order").go(4);
    EventPkLstController list(*g);
    list.select();
    EXPECT_EQ(g->selectedrn, 4);
    list.quit();
    EXPECT_EQ(g->selectedrn, 0);
    std::string headings;
    for (const auto& column : EventPkLstController::columns()) {
        headings += column.heading + "|";
    }
    EXPECT_EQ(headings, "Delivery Date|Order #|Status|Cust #|Eventname|Billing Co.|Order Total|");
}

TEST_F(EventPkTest, ProcedureLoopsBetweenTheListAndTheSearchUntilAnAnswer) {
    ui::WindowRegistry windows;
    std::vector<std::string> opened;
    // The search first lists, the list is quit, the search lists again, the list closes on
    // losing the focus (the answer stays as it was) and shows again, then answers order 3.
    std::deque<std::int64_t> searchAnswers = {kEventPkListWanted, kEventPkListWanted};
    std::deque<std::int64_t> listAnswers = {0, kEventPkListWanted, 3};
    windows.setOpener(kEventPk, [&] {
        opened.push_back("EventPk");
        // Nothing left to answer: none, so that a loop that goes on ends.
        g->selectedrn = searchAnswers.empty() ? 0 : searchAnswers.front();
        if (!searchAnswers.empty()) {
            searchAnswers.pop_front();
        }
        table("order").setOrder("ename");
    });
    windows.setOpener(kEventPkLst, [&] {
        opened.push_back("EventPkLst");
        // Nothing left to answer: none, so that a loop that goes on ends.
        g->selectedrn = listAnswers.empty() ? 0 : listAnswers.front();
        if (!listAnswers.empty()) {
            listAnswers.pop_front();
        }
    });
    table("order").setOrder("ordernumbr");
    g->workAreas().select("acctinfo");
    g->selectedrn = 2;
    EventPk(*g, windows);
    EXPECT_EQ(g->selectedrn, 3);
    EXPECT_EQ(opened, (std::vector<std::string>{"EventPk", "EventPkLst", "EventPk", "EventPkLst",
                                                "EventPkLst"}));
    EXPECT_EQ(table("order").order(), "ordernumbr");
    EXPECT_EQ(g->workAreas().selected()->alias(), table("order").alias());

    // The orders at records 1 and 2 are answers like any other: chosen in the list, or by
    // their whole name in the search.
    for (std::int64_t record : {1, 2}) {
        opened.clear();
        searchAnswers = {kEventPkListWanted};
        listAnswers = {record};
        g->selectedrn = 2;
        EventPk(*g, windows);
        EXPECT_EQ(g->selectedrn, record);
        EXPECT_EQ(opened, (std::vector<std::string>{"EventPk", "EventPkLst"}));
        opened.clear();
        searchAnswers = {record};
        g->selectedrn = 2;
        EventPk(*g, windows);
        EXPECT_EQ(g->selectedrn, record);
        EXPECT_EQ(opened, std::vector<std::string>{"EventPk"});
    }

    // Abandoned at once: no answer and no list.
    opened.clear();
    searchAnswers = {0};
    g->selectedrn = 2;
    EventPk(*g, windows);
    EXPECT_EQ(g->selectedrn, 0);
    EXPECT_EQ(opened, std::vector<std::string>{"EventPk"});
}

} // namespace
} // namespace zentu::entry::test
