// Random sequences of bookings and releases on a small location: three items, three saved
// orders and the unsaved orders of two workstations, over a window of three weeks.
#include "availability_fixture.h"

#include <random>
#include <vector>

namespace zentu::availability::test {
namespace {

struct Held {
    std::string item;
    std::string order;
    std::string wsid;
    Date out;
    Date in;
    double qty;
    double subrent;
    double subbooked;
};

// Parameters: the random seed, and whether the location books company-wide too.
class InvariantTest : public AvailabilityFixture,
                      public ::testing::WithParamInterface<std::tuple<unsigned, bool>> {
protected:
    void SetUp() override {
        AvailabilityFixture::SetUp();
        if (std::get<1>(GetParam()))
            makeMultiSite();
    }

    // Every level's held rows, and where a level's day rows and detail rows disagree.
    std::string heldRows() const {
        std::string out = heldRows(data, "Avail", "AvailDtl");
        if (shared)
            out += "company:\n" + heldRows(shared, "CmAvail", "CmAvlDtl");
        return out;
    }
    std::string faults() const {
        std::string out = sumFaults(data, "Avail", "AvailDtl");
        if (shared)
            out += sumFaults(shared, "CmAvail", "CmAvlDtl");
        return out;
    }

    // The rows that hold something: a day row whose units are all free and none subrented,
    // and a detail row that books nothing, stand for no row at all.
    std::string heldRows(const std::shared_ptr<engine::Store>& store, std::string_view dayTable,
                         std::string_view detailTable) const {
        std::string out;
        std::string lines = days(store, dayTable);
        for (std::size_t start = 0; start < lines.size();) {
            const std::size_t end = lines.find('\n', start);
            const std::string line = lines.substr(start, end - start);
            start = end + 1;
            const auto slash = line.find('/', 11);
            const auto rest = line.substr(line.rfind(' ', slash) + 1);
            const auto owned = rest.substr(0, rest.find('/'));
            if (rest != owned + "/0/" + owned + " sub 0/0")
                out += line + "\n";
        }
        lines = details(store, detailTable);
        for (std::size_t start = 0; start < lines.size();) {
            const std::size_t end = lines.find('\n', start);
            const std::string line = lines.substr(start, end - start);
            start = end + 1;
            if (!line.ends_with("] 0 sub 0/0"))
                out += line + "\n";
        }
        return out;
    }

    void run(const Held& h, bool book) {
        g->gvWsId = h.wsid;
        ReservationMove move;
        move.item = h.item;
        move.order = h.order;
        (book ? move.newOut : move.oldOut) = h.out;
        (book ? move.newIn : move.oldIn) = h.in;
        (book ? move.newQty : move.oldQty) = h.qty;
        (book ? move.newSubrent : move.oldSubrent) = h.subrent;
        (book ? move.newSubbooked : move.oldSubbooked) = h.subbooked;
        move.longTerm = true;
        SetAvail(*g, move);
    }
};

TEST_P(InvariantTest, BookingAndReleasingTheSameThingsPutsEveryTableBack) {
    std::mt19937 random(std::get<0>(GetParam()));
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> items = {"CHAIR", "TABLE", "TENT"};
    const std::vector<std::string> orders = {"0000101", "0000102", "0000103", ""};
    const std::vector<std::string> stations = {"WS1", "WS2"};
    auto randomBooking = [&] {
        const Date out = day(3, 1).addDays(pick(21));
        const double sub = pick(3) == 0 ? pick(3) : 0;
        return Held{items[pick(3)],
                    orders[pick(4)],
                    stations[pick(2)],
                    out,
                    out.addDays(pick(6)),
                    static_cast<double>(pick(5)),
                    sub,
                    sub > 0 ? static_cast<double>(pick(2)) : 0.0};
    };

    // Bookings that stay throughout: the state to come back to.
    for (int i = 0; i < 6; ++i)
        run(randomBooking(), true);
    const std::string before = heldRows();
    ASSERT_EQ(faults(), "");

    // Book and release at random, releasing only what this phase booked, and now and then a
    // release of what was never booked, which must change nothing.
    std::vector<Held> held;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int what = pick(10);
        if (what < 6 || held.empty()) {
            held.push_back(randomBooking());
            run(held.back(), true);
        } else if (what < 9) {
            const auto at = held.begin() + pick(static_cast<int>(held.size()));
            run(*at, false);
            held.erase(at);
        } else {
            Held never = randomBooking();
            never.order = "0000999";
            const std::string rows = heldRows();
            run(never, false);
            ASSERT_EQ(heldRows(), rows);
        }
        ASSERT_EQ(faults(), "");
    }
    std::shuffle(held.begin(), held.end(), random);
    for (const Held& h : held)
        run(h, false);

    EXPECT_EQ(heldRows(), before);
    EXPECT_EQ(faults(), "");
    EXPECT_EQ(dialogs.transcript(), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, InvariantTest,
                         ::testing::Combine(::testing::Values(1u, 7u, 42u, 2027u),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return "seed" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "MultiSite" : "Local");
                         });

} // namespace
} // namespace zentu::availability::test
