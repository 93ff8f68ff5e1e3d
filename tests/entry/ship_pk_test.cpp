// The delivery address search ShipPk and its list ShipPkLs over the small delivery file.
#include "entry/ship_pk.h"

#include "delivery_fixture.h"

#include <gtest/gtest.h>

namespace zentu::entry::test {
namespace {

// A row sets the mode and the text, runs one search and compares a single summary string, so a new
// case needs no new test body.
struct SearchCase {
    const char* name;
    std::string venueMode;
    // When this is empty, chooseOption is not called and the option the controller opened with
    // stands.
    std::optional<ShipOption> clicked;
    std::string typed;
    std::string expected; // "answer <company>", "list <tag> at <company|none>" or "stay"
};

class ShipSearch : public DeliveryFixture, public ::testing::WithParamInterface<SearchCase> {
protected:
    // The base fixture is set up first, because the records and the customer in focus are laid on
    // the tables it prepares.
    void SetUp() override {
        DeliveryFixture::SetUp();
        addSmallShipTo();
        focusCustomer(acme);
        table("shipto").setOrder("csco"); // as Find leaves it
    }

    // Folds the search's return value and the position it left in shipto into one string. An
    // answer must also be in selectedrn: if that differs from the current record, the suffix makes
    // the comparison fail. For a list, the active tag is reported too, which shows the key the
    // text was compared with.
    std::string outcome(ShipSearchEnd end) {
        const auto& shipTo = table("shipto");
        // At end of file there is no current record to read a company from, so "none" stands in
        // for it.
        const std::string at =
            shipTo.eof() ? "none" : std::string(engine::trim(shipTo.text(Ship::company)));
        switch (end) {
        case ShipSearchEnd::Answered:
            return "answer " + std::string(engine::trim(table("shipto").text(Ship::company))) +
                   (g->selectedrn == shipTo.recno() ? "" : " (selectedrn elsewhere)");
        case ShipSearchEnd::List:
            return "list " + engine::lower(shipTo.order()) + " at " + at;
        case ShipSearchEnd::Stay:
            return "stay";
        case ShipSearchEnd::Quit:
            break;
        }
        return "quit";
    }
};

TEST_P(ShipSearch, FindsByVenueModeOptionAndText) {
    const SearchCase& c = GetParam();
    // The mode is in place before the controller is built, then come the click and the text, the
    // order a user would follow.
    g->gvCommonVenue = c.venueMode;
    ShipPkController search(*g);
    if (c.clicked) {
        search.chooseOption(*c.clicked);
    }
    search.setSearchText(c.typed);
    EXPECT_EQ(outcome(search.search()), c.expected);
}

// The same digits act differently by mode: "12" under "1" answers GARDEN, while under "C" it finds
// nothing and only "000012" reaches TOWN HALL. Under csco the key begins with the account, so in
// mode "A" the text "000234B" lands on BETA LOFT but a bare "BETA" matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShipSearch,
    ::testing::Values(
        SearchCase{"CustomerLocationNumberAnswersAtOnce", "1", std::nullopt, "12", "answer GARDEN"},
        SearchCase{"CustomerLocationNumberAfterTheClick", "1", ShipOption::LocationNumber,
                   " 000002", "answer BARN"},
        SearchCase{"CustomerUnknownNumberStays", "1", std::nullopt, "99", "stay"},
        SearchCase{"CustomerRemovedNumberIsNotFound", "1", std::nullopt, "3", "stay"},
        SearchCase{"CompanyTypedUnderLocationNumber", "1", std::nullopt, "ba", "list csco at BARN"},
        SearchCase{"CustomerByLastName", "1", ShipOption::LastName, "gr", "list csln at GARDEN"},
        SearchCase{"CommonVenueNumberWithoutZerosFindsNone", "C", ShipOption::LocationNumber, "12",
                   "list csloc at none"},
        SearchCase{"CommonVenueNumberWithItsZeros", "C", ShipOption::LocationNumber, "000012",
                   "list csloc at TOWN HALL"},
        SearchCase{"CommonVenueByCompany", "C", std::nullopt, "city", "list csco at CITY PARK"},
        SearchCase{"AllVenuesByCompanyReachRemoved", "A", ShipOption::Company, "old",
                   "list allco at OLD SHED"},
        SearchCase{"AllVenuesUnclickedCompareAccountAndCompany", "A", std::nullopt, "000234B",
                   "list csco at BETA LOFT"},
        SearchCase{"AllVenuesRefuseLocationNumber", "A", ShipOption::LocationNumber, "BETA",
                   "list csco at none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipSearch, AllVenuesListByPhoneHoldsRemovedRecords) {
    g->gvCommonVenue = "A";
    ShipPkController search(*g);
    search.chooseOption(ShipOption::Phone);
    // No text was set, so the list opens on the first record of allphone. That is GARDEN, because
    // "(" sorts before the digit "5".
    EXPECT_EQ(outcome(search.search()), "list allphone at GARDEN");
    auto& shipTo = table("shipto");
    std::string listed;
    // The record numbers are fetched once, before the loop starts moving the table with go.
    for (std::int64_t recno : shipTo.recordNumbersInOrder()) {
        shipTo.go(recno);
        listed += std::string(engine::trim(shipTo.text(Ship::phone))) + " " +
                  std::string(engine::trim(shipTo.text(Ship::company))) + "\n";
    }
    EXPECT_EQ(listed, "(555)111-0012 GARDEN\n"
                      "555-000-0012 TOWN HALL\n"
                      "555-111-0001 HALL ONE\n"
                      "555-111-0002 BARN\n"
                      "555-111-0003 OLD SHED\n"
                      "555-222-0001 BETA LOFT\n"
                      "555-333-0001 CITY PARK\n");
}

TEST_F(ShipSearch, MessagesOfTheRefusals) {
    g->gvCommonVenue = "A";
    ShipPkController all(*g);
    all.chooseOption(ShipOption::LocationNumber);
    EXPECT_EQ(all.option(), ShipOption::LocationNumber); // as opened; the tag is what counts
    EXPECT_EQ(engine::lower(table("shipto").order()), "csco");
    // The second controller works in customer mode, and both write to one transcript, so the order
    // of the two messages is checked as well.
    g->gvCommonVenue = "1";
    ShipPkController mine(*g);
    mine.setSearchText("77");
    mine.search();
    EXPECT_EQ(dialogs.transcript(),
              "message \"\" [Ok] Location Number option not available when searching all delivery "
              "records. -> Ok\n"
              "note Record not found. (kept shown)\n");
}

// Runs the whole ShipPk loop with scripted dialogs. Quitting the list brings the search back,
// while closing the list ends the run with no answer.
TEST_F(ShipSearch, NoAnswerAfterQuitEscOrTheCloseBoxWhateverSelectedrnHeld) {
    struct Case {
        const char* name;
        std::vector<std::string> steps; // what each dialog shown does, in turn
        std::int64_t answer;
        int searchesShown;
    } cases[] = {
        {"QuitOfTheSearch", {"quit"}, 0, 1},
        {"ListQuitThenSearchQuit", {"search", "list quit", "quit"}, 0, 2},
        {"ListCloseBox", {"search", "list close"}, 0, 1},
        {"SelectWithNoEntry", {"search none", "list select"}, 0, 1},
        {"SelectAfterAReopenedSearch", {"search", "list quit", "search", "list select"}, 2, 2},
        {"NumberHitAnswersWithoutTheList", {"number"}, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->gvCommonVenue = "1";
        // A stale value is planted so that a 0 seen later proves it was cleared.
        g->selectedrn = 99;
        std::size_t step = 0;
        int searches = 0;
        ShipPkServices services;
        services.showSearch = [&](ShipPkController& search) {
            ++searches;
            EXPECT_EQ(g->selectedrn, 0);
            // A dialog shown more often than scripted makes at() throw, and the size check at the
            // end catches one that was shown too seldom.
            const std::string& what = c.steps.at(step++);
            if (what == "quit") {
                search.quit();
            } else if (what == "number") {
                // In mode "1" this hits GARDEN, record 4, directly, so the case has no list step.
                search.setSearchText("12");
                search.search();
            } else {
                search.setSearchText(what == "search none" ? "ZZZ" : "BARN");
                search.search();
            }
        };
        services.showList = [&](ShipPkLsController& list) {
            EXPECT_EQ(g->selectedrn, 0);
            const std::string& what = c.steps.at(step++);
            if (what == "list quit") {
                list.quit();
            } else if (what == "list select") {
                // The step "list close" reaches neither branch: returning without a call is how
                // the close box looks to ShipPk.
                list.select();
            }
        };
        ShipPk(*g, services);
        EXPECT_EQ(g->selectedrn, c.answer);
        EXPECT_EQ(searches, c.searchesShown);
        EXPECT_EQ(step, c.steps.size());
    }
}

} // namespace
} // namespace zentu::entry::test
