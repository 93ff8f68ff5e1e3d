// Making recurring orders: the dates of a schedule, the due test, the period line, and ReInvc
// on a rental workstation with a template order and its schedules.
#include "posting/re_invc.h"

#include "data/availability.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/line_restore.h"
#include "orders/ordrload.h"
#include "platform/dates.h"
#include "platform/scripted_dialogs.h"

#include "../engine/child_process.h"
#include "recurring_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

namespace zentu::posting::test {
namespace {

namespace d = data;
namespace R = data::Repeats;
using engine::Date;
using engine::Value;

// Two advances follow the first order because a clamped day only shows its lasting effect on the
// second one: 01/31 becomes 02/28, and the next step from there gives 03/28, not 03/31.
TEST(ScheduleDates, FirstOrderAndEachAdvanceByPeriod) {
    struct Case {
        const char* name;
        const char* period;
        int frequency;
        Date first;
        const char* dates; // first order, then two advances
    };
    // In the month rows a period ends the day before the next start, counted from the previous
    // booking: from 01/31 two months on is 03/31, so the second period ends 03/30. The day, week
    // and year rows end on the date the next period begins. An unlisted period name counts plain
    // days, and the names match in either case.
    const Case cases[] = {
        {"daily", "DAY", 1, ymd(2025, 3, 1),
         "03/01/2025 03/01/2025-03/02/2025 | 03/02/2025 03/02/2025-03/03/2025 | "
         "03/03/2025 03/03/2025-03/04/2025"},
        {"every two weeks", "Weekly", 2, ymd(2025, 3, 1),
         "03/01/2025 03/01/2025-03/15/2025 | 03/15/2025 03/15/2025-03/29/2025 | "
         "03/29/2025 03/29/2025-04/12/2025"},
        {"monthly from the 31st drifts to the 28th", "MONTH", 1, ymd(2025, 1, 31),
         "01/31/2025 01/31/2025-02/27/2025 | 02/28/2025 02/28/2025-03/30/2025 | "
         "03/28/2025 03/28/2025-04/27/2025"},
        {"quarterly over the year's end", "month", 3, ymd(2025, 11, 30),
         "11/30/2025 11/30/2025-02/27/2026 | 02/28/2026 02/28/2026-05/29/2026 | "
         "05/28/2026 05/28/2026-08/27/2026"},
        {"yearly from 29 February", "YEAR", 1, ymd(2024, 2, 29),
         "02/29/2024 02/29/2024-02/28/2025 | 02/28/2025 02/28/2025-02/28/2026 | "
         "02/28/2026 02/28/2026-02/28/2027"},
        {"another period name counts days", "FORTNIGHT", 3, ymd(2025, 3, 1),
         "03/01/2025 03/01/2025-03/04/2025 | 03/04/2025 03/04/2025-03/07/2025 | "
         "03/07/2025 03/07/2025-03/10/2025"},
        {"frequency 0 stays", "WEEK", 0, ymd(2025, 3, 1),
         "03/01/2025 03/01/2025-03/01/2025 | 03/01/2025 03/01/2025-03/01/2025 | "
         "03/01/2025 03/01/2025-03/01/2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleDates dates = firstOrderDates(c.period, c.frequency, c.first);
        std::string shown = text(dates);
        for (int n = 0; n < 2; ++n) {
            // The result goes back in as the next input, so an error or a clamp in one step
            // carries into the following one.
            dates = advancedDates(c.period, c.frequency, dates);
            shown += " | " + text(dates);
        }
        EXPECT_EQ(shown, c.dates);
    }
}

// These are single steps from a given date, so clamping shows without drift: 2/29 plus four years
// is 2/29 again, while plus one year falls back to 2/28. Months carry over the year's end, a
// negative count goes back, and an empty date stays empty.
TEST(ScheduleDates, YearsAndMonthsKeepTheDayOrTakeTheMonthsLast) {
    EXPECT_EQ(text(goYear(ymd(2024, 2, 29), 1)), "02/28/2025");
    EXPECT_EQ(text(goYear(ymd(2024, 2, 29), 4)), "02/29/2028");
    EXPECT_EQ(text(goYear(ymd(2025, 7, 4), -1)), "07/04/2024");
    EXPECT_EQ(text(moveMonths(ymd(2025, 1, 31), 1)), "02/28/2025");
    EXPECT_EQ(text(moveMonths(ymd(2024, 1, 31), 1)), "02/29/2024");
    EXPECT_EQ(text(moveMonths(ymd(2025, 12, 15), 2)), "02/15/2026");
    EXPECT_EQ(text(goYear(Date(), 1)), "-");
}

// With no placeholder the result is nullopt rather than the unchanged text, so a caller can tell
// that there are no dates to show. Each placeholder is replaced at its first occurrence; the
// second START_DATE in the last case stays as typed.
TEST(PeriodLine, PlaceholdersNoneOneOrBoth) {
    const Date out = ymd(2025, 3, 1);
    const Date in = ymd(2025, 3, 8);
    EXPECT_EQ(periodLine("Weekly linens", out, in), std::nullopt);
    EXPECT_EQ(periodLine("From START_DATE", out, in), "From 03/01/2025");
    EXPECT_EQ(periodLine("Until END___DATE", out, in), "Until 03/08/2025");
    EXPECT_EQ(periodLine("START_DATE to END___DATE, again START_DATE", out, in),
              "03/01/2025 to 03/08/2025, again START_DATE");
}

// A schedule is due once nextbkdt plus bkoffset is today or earlier. With offset 3, three days ago
// lands on today and is due, while two days ago lands on tomorrow and is not. An empty date and
// 1/1/1990 are never due, although the latter is long past.
TEST(ScheduleDue, TheNextBookingDatePlusItsOffsetAgainstToday) {
    zentu::testing::TempFolder folder;
    auto store = engine::Store::open(folder.path());
    store->createTable(R::definition());
    engine::OpenTable repeats(store, R::kTable);
    struct Case {
        const char* name;
        Date nextbkdt;
        double bkoffset;
        bool deleted;
        bool due;
    };
    const Date today = ymd(2027, 5, 20);
    const Case cases[] = {
        {"today", today, 0, false, true},
        {"overdue", today.addDays(-30), 0, false, true},
        {"tomorrow", today.addDays(1), 0, false, false},
        {"three days ago, offset 3", today.addDays(-3), 3, false, true},
        {"four days ago, offset 3: due", today.addDays(-4), 3, false, true},
        {"two days ago, offset 3", today.addDays(-2), 3, false, false},
        {"empty date", Date(), 0, false, false},
        {"1/1/1990", ymd(1990, 1, 1), 0, false, false},
        {"deleted", today, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The appended row becomes the current record, which both the deletion and scheduleDue
        // work on, so earlier cases may stay in the table.
        repeats.append({{std::string(R::nextbkdt), Value(c.nextbkdt)},
                        {std::string(R::bkoffset), Value(c.bkoffset)}});
        if (c.deleted) {
            repeats.deleteRecord();
        }
        EXPECT_EQ(scheduleDue(repeats, today), c.due);
    }
}

class ReInvcTest : public RecurringFixture {};

// The template as savedOrders() prints it. Its lines have no partdesc, which leaves the space
// before each line break; "held" comes from the order's second hold flag.
const std::string kTemplate = "0000041 000101 POSTED 04/01/2027-04/03/2027 held\n"
                              "  1 CHAIR x3 \n"
                              "  2 PLATE x10 \n";

// The new order takes its customer from the schedule, 000202, not from the template's 000101, and
// does not inherit the hold. The period text becomes an extra line after the copied items, with
// part X and quantity 0.
TEST_F(ReInvcTest, ADueScheduleMakesAPlacedOrderWithItsBookingsAndPeriodLine) {
    ws->run();

    EXPECT_EQ(savedOrders(), kTemplate + "0000042 000202 PLACED 05/20/2027-05/27/2027\n"
                                         "  1 CHAIR x3 \n"
                                         "  2 PLATE x10 \n"
                                         "  3 X x0 Linens 05/20/2027 to 05/27/2027\n");
    // The period just made moves to the "last" fields, and the "next" fields go on by one week.
    EXPECT_EQ(schedule(), "0000041 000202 last 0000042 05/20/2027 05/20/2027-05/27/2027 next "
                          "05/27/2027 05/27/2027-06/03/2027");
    EXPECT_EQ(newReps(), "0000042 000202 Lakeside Hall weekly 05/20/2027-05/27/2027\n");
    // Rented days from out to in under the new number, the plates committed.
    const std::string chairs = chairDays("0000042", ymd(2027, 5, 20), 8);
    // Eight days because both ends count, 5/20 through 5/27. Only the front of the text is
    // compared, since bookings() puts the plates after the chair days.
    EXPECT_EQ(bookings().substr(0, chairs.size()), chairs);
    EXPECT_NE(bookings().find("plates committed 10"), std::string::npos);
    EXPECT_NE(dialogs.transcript().find("note Orders created:     1 (10000 ms)"), std::string::npos)
        << dialogs.transcript();
    EXPECT_TRUE(ws->g->nochanges);
}

TEST_F(ReInvcTest, AMissingTemplateMakesNothingAndTheScheduleStaysDue) {
    setSchedule({{R::order2copy, Value("99")}});
    ws->run();
    EXPECT_EQ(savedOrders(), kTemplate);
    // The blank order number and the dashes show that no order was recorded as made. The next
    // period's start and end are filled in even so, though the fixture sets only the booking date.
    EXPECT_EQ(schedule(),
              "0000099 000202 last         - --- next 05/20/2027 05/20/2027-05/27/2027");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Order not found.\" [Ok] Cannot make repeat for order: 0000099 -> Ok\n"
              "note Orders created:     0 (10000 ms) -> no key\n");
}

// With repneeded set, the needRep callback decides whether saving may go on; returning false
// refuses it.
TEST_F(ReInvcTest, ARefusedSaveAdvancesNothingAndLeavesTheStockAsItWas) {
    auto& company = ws->table("co_ctrl");
    company.replace(d::CoCtrl::repneeded, Value(true));
    company.update();
    ws->services.placing.needRep = [](shell::Globals&) { return false; };
    // Taken before the run, so the comparison covers both the chair days and the committed plates.
    const std::string before = bookings();

    ws->run();

    EXPECT_EQ(savedOrders(), kTemplate);
    EXPECT_EQ(bookings(), before);
    EXPECT_EQ(schedule(),
              "0000041 000202 last         - --- next 05/20/2027 05/20/2027-05/27/2027");
    EXPECT_EQ(newReps(), "");
    EXPECT_NE(dialogs.transcript().find("note Orders created:     0"), std::string::npos);
}

// A run makes one order per due schedule and advances it one period, without catching up. From 5/6
// the first three runs make 5/6, 5/13 and 5/20; the fourth finds 5/27, which is still ahead, and
// adds nothing.
TEST_F(ReInvcTest, ThreeOverduePeriodsTakeThreeRuns) {
    setSchedule({{R::nextbkdt, Value(ymd(2027, 5, 6))}});
    for (int run = 0; run < 4; ++run) {
        ws->run();
    }
    EXPECT_EQ(newReps(), "0000042 000202 Lakeside Hall weekly 05/06/2027-05/13/2027\n"
                         "0000043 000202 Lakeside Hall weekly 05/13/2027-05/20/2027\n"
                         "0000044 000202 Lakeside Hall weekly 05/20/2027-05/27/2027\n");
    EXPECT_EQ(schedule(), "0000041 000202 last 0000044 05/20/2027 05/20/2027-05/27/2027 next "
                          "05/27/2027 05/27/2027-06/03/2027");
}

// Clearing nochanges makes ReInvc ask before it discards the working order. The whole transcript
// is compared, so it also proves that the run stopped before its "Orders created" note.
TEST_F(ReInvcTest, AKeptWorkingOrderEndsTheRunWithNothingMade) {
    ws->g->nochanges = false;
    dialogs.answer(platform::Answer::Cancel);
    ws->run();
    EXPECT_EQ(savedOrders(), kTemplate);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Confirmation Request\" [OkCancel] Work area has changes in progress.  "
              "Discard Changes? -> Cancel\n");
}

// A workstation killed at any write of the run keeps the new order together with its
// schedule's advance and its NewReps row, or none of them.
TEST_F(ReInvcTest, AWorkstationKilledInTheSaveKeepsOrderAndAdvanceBothOrNeither) {
    int kept = 0;
    int lost = 0;
    // The numbers run from the first write to one far past what a single order should need, so
    // that both outcomes turn up; the two counts at the end check that they did.
    for (int write : {1, 4, 8, 16, 32, 64, 128, 100000}) {
        SCOPED_TRACE(write);
        // The workstation has to let go of its stores before their files are deleted, and SetUp
        // then builds a fresh company so that no round sees the previous one's order.
        TearDown();
        for (const auto& entry : std::filesystem::directory_iterator(m_root.path())) {
            std::filesystem::remove_all(entry.path());
        }
        SetUp();
        engine::testing::ChildProcess child([&](engine::testing::ParentChannel&) {
            // Number 2 gives the child its own temp folder beside workstation 1, while both share
            // the company data.
            Workstation other(m_root.path(), dialogs, 2);
            // Set after construction, so opening the workstation does not use up the count.
            // SIGKILL cannot be caught, so no destructor or rollback code runs in the child.
            other.company->atNthWrite(write, [] { ::raise(SIGKILL); });
            other.run();
        });
        // The parent reads the tables only after the child has ended, otherwise it could see a
        // save halfway.
        child.wait();
        const std::string orders = savedOrders();
        // A number claimed before the kill stays claimed (a blank record); the order is made
        // when its record holds the order.
        const bool made = orders.find("0000042 000202 PLACED") != std::string::npos;
        EXPECT_EQ(schedule().find("last 0000042") != std::string::npos, made) << orders;
        EXPECT_EQ(newReps(), made ? "0000042 000202 Lakeside Hall weekly 05/20/2027-05/27/2027\n"
                                  : std::string());
        (made ? kept : lost) += 1;
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(lost, 0);
}

} // namespace
} // namespace zentu::posting::test
