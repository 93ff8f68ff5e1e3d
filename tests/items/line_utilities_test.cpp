/*
 * Checks three helpers that share the work areas of g: InsertI opens a free line among the 500
 * records of tmpitems, while LkupTmU and LkupId offer codes in a pick list and leave the answer in
 * gvLkupVal. The insert tests fill some lines, put the record pointer on one, call the helper and
 * compare a text dump of the lines with the expected one. The lookup tests hand over a scripted
 * runner in place of the list window, so that the rows shown and the answer can be compared as one
 * string. Tables of cases call TearDown() and SetUp() themselves to start each round afresh.
 */
#include "items/line_utilities.h"
#include "items_fixture.h"

#include "../availability/rebuild_fixture.h"

#include <vector>

namespace zentu::items::test {
namespace {

namespace Line = data::OrdItem;

// The 500 working lines, each used line holding an item and a memo.
class InsertITest : public ItemsFixture {
public:
    void SetUp() override {
        ItemsFixture::SetUp();
        temp->createTable(data::TmpItems::definition());
        auto& lines = g->workAreas().use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        engine::StoreTransaction writes(*temp);
        // Appended in order, so that record n holds line number n. use() and lines() depend on
        // this when they reach a line with go(n).
        for (int n = 1; n <= data::TmpItems::kLines; ++n)
            lines.append({{std::string(Line::linenumbr), n}});
        writes.commit();
    }

    // Fills the lines from..to, both included. Line n gets the item L<n> and a memo with its own
    // number, so a dump shows where each line's content ended up. The pointer is left on the last
    // line filled, so a test has to place it before calling InsertI.
    void use(int from, int to) {
        auto& lines = table("tmpitems");
        engine::StoreTransaction writes(*temp);
        for (int n = from; n <= to; ++n) {
            lines.go(n);
            lines.replace({{Line::partnumbr, engine::Value("L" + std::to_string(n))},
                           {Line::origpartno, engine::Value("L" + std::to_string(n))},
                           {Line::xitmtxt, engine::Value("memo of " + std::to_string(n))}});
        }
        writes.commit();
    }

    // Lines 1 to 8 and 500: record, line number, item, saved item and memo of each used one.
    std::string lines() {
        auto& lines = table("tmpitems");
        // The dump moves the record pointer, so the old place is kept and restored at the end;
        // callers compare recno() after it.
        const std::int64_t at = lines.recno();
        std::string out;
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 500}) {
            lines.go(n);
            out += std::to_string(n) + ":" + std::to_string(lines.integer(Line::linenumbr));
            // A line without an item shows only its record and line numbers, such as "8:8".
            if (!engine::isBlank(lines.text(Line::partnumbr)))
                out += " " + std::string(engine::trimRight(lines.text(Line::partnumbr))) + "/" +
                       std::string(engine::trimRight(lines.text(Line::origpartno))) + " '" +
                       lines.text(Line::xitmtxt) + "'";
            out += "\n";
        }
        // Past the last record recno() is higher than recordCount(), and go() has no such record
        // to reach. Going to the bottom and skipping once brings that state back.
        if (at <= lines.recordCount()) {
            lines.go(at);
        } else {
            lines.goBottom();
            lines.skip();
        }
        return out;
    }
};

TEST_F(InsertITest, OpensAFreeLineBeforeTheCurrentOne) {
    const struct Case {
        const char* name;
        int usedFrom, usedTo;
        int at; // 0: past the last record
        // Whether a filter that hides item L4 is set while InsertI runs.
        bool filtered;
        // The expected result of InsertI; nochanges must end up as its opposite.
        bool inserted;
        std::string expected;
    } cases[] = {
        {"line 3 of six used lines", 1, 6, 3, false, true,
         "1:1 L1/L1 'memo of 1'\n2:2 L2/L2 'memo of 2'\n3:3 X/X ''\n4:4 L3/L3 'memo of 3'\n"
         "5:5 L4/L4 'memo of 4'\n6:6 L5/L5 'memo of 5'\n7:7 L6/L6 'memo of 6'\n8:8\n500:500\n"},
        {"by record number whatever the grid's filter hides", 1, 6, 3, true, true,
         "1:1 L1/L1 'memo of 1'\n2:2 L2/L2 'memo of 2'\n3:3 X/X ''\n4:4 L3/L3 'memo of 3'\n"
         "5:5 L4/L4 'memo of 4'\n6:6 L5/L5 'memo of 5'\n7:7 L6/L6 'memo of 6'\n8:8\n500:500\n"},
        {"a free line only becomes a text line", 1, 2, 5, false, true,
         "1:1 L1/L1 'memo of 1'\n2:2 L2/L2 'memo of 2'\n3:3\n4:4\n5:5 X/X ''\n6:6\n7:7\n8:8\n"
         "500:500\n"},
        {"lines 3 to 500 used: the free lines above do not count", 3, 500, 3, false, false,
         "1:1\n2:2\n3:3 L3/L3 'memo of 3'\n4:4 L4/L4 'memo of 4'\n5:5 L5/L5 'memo of 5'\n"
         "6:6 L6/L6 'memo of 6'\n7:7 L7/L7 'memo of 7'\n8:8 L8/L8 'memo of 8'\n"
         "500:500 L500/L500 'memo of 500'\n"},
        {"the current record is no line", 1, 2, 0, false, false,
         "1:1 L1/L1 'memo of 1'\n2:2 L2/L2 'memo of 2'\n3:3\n4:4\n5:5\n6:6\n7:7\n8:8\n500:500\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp() for the test, so the old state is taken down
        // before a new one is built. This also empties the transcript: after the loop it holds the
        // last case's message alone, although the case before it was refused too.
        TearDown();
        SetUp();
        use(c.usedFrom, c.usedTo);
        auto& items = table("tmpitems");
        if (c.filtered)
            items.setFilter([](const engine::OpenTable& t) { return t.text(Line::partnumbr) != "L4"; });
        if (c.at == 0) {
            items.goBottom();
            items.skip();
        } else {
            items.go(c.at);
        }
        EXPECT_EQ(InsertI(*g), c.inserted);
        // Removed before the dump, which has to read the lines with none hidden.
        items.clearFilter();
        EXPECT_EQ(lines(), c.expected);
        EXPECT_EQ(g->nochanges, !c.inserted);
        // On success the pointer stays on the same record number, which is now the opened line. A
        // case that began past the last record has no line to compare.
        if (c.at != 0) {
            EXPECT_EQ(items.recno(), c.at);
        }
    }
    // The last case refused in these words.
    EXPECT_EQ(dialogs.transcript(), "message \"Insert Line Aborted.\" [Ok] Focus on line before "
                                    "which to insert. -> Ok\n");
}

// Every field of a moved line goes down with it, not only those the search for a free line reads.
TEST_F(InsertITest, EveryFieldOfAMovedLineMovesWithIt) {
    use(1, 4);
    auto& items = table("tmpitems");
    {
        engine::StoreTransaction writes(*temp);
        for (int n = 1; n <= 4; ++n) {
            items.go(n);
            items.replace({{Line::price1, 10.5 * n}, {Line::shipqnty, 1.0 * n},
                           {Line::salescat, n % 2 ? "RENT" : "SALE"}, {Line::discount, 2.5},
                           {Line::outdt, engine::DateTime(engine::Date::fromYmd(2027, 6, n), 0)}});
        }
        writes.commit();
    }
    std::vector<engine::RecordValues> before;
    for (int n = 1; n <= 4; ++n) {
        items.go(n);
        before.push_back(items.scatter());
    }
    items.go(2);
    ASSERT_TRUE(InsertI(*g));
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        items.go(n + 1);
        // The vector counts from 0, so the old line n is at n - 1: for n = 2 element 1 is compared
        // with record 3.
        engine::RecordValues expected = before[static_cast<std::size_t>(n - 1)];
        for (auto& [name, value] : expected) {
            // The line number belongs to the place and not to the content, so it alone is expected
            // to differ from the old line.
            if (name == Line::linenumbr)
                value = engine::Value(static_cast<double>(n + 1));
        }
        EXPECT_EQ(items.scatter(), expected);
    }
}

TEST_F(InsertITest, RefusesWhenNoSlotIsFreeBelow) {
    use(3, 500);
    table("tmpitems").go(3);
    EXPECT_FALSE(InsertI(*g));
    EXPECT_EQ(dialogs.transcript(), "message \"Cannot insert line.\" [Ok] All slots are used. -> Ok\n");
}

TEST_F(InsertITest, AFailedWriteLeavesEveryLineAsItWas) {
    use(1, 6);
    const std::string before = lines();
    for (int failing : {1, 3, 5}) {
        SCOPED_TRACE(failing);
        table("tmpitems").go(3);
        temp->failNthWrite(failing);
        EXPECT_THROW(InsertI(*g), engine::GeneralFailure);
        // Set back before the lines are read, so that the failure armed for this round does not
        // reach into later work.
        temp->failNthWrite(0);
        EXPECT_EQ(lines(), before);
        EXPECT_TRUE(g->nochanges);
        EXPECT_EQ(table("tmpitems").recno(), 3);
    }
}

// The pick lists' rows as shown, and the answer given.
struct PickScript {
    // Gains one line, such as "pick HOUR,DAY", each time the runner is called.
    std::string shown;
    // Without a value the list is abandoned, as with Esc.
    std::optional<std::string> answer;
    // The function returned points to this script, which therefore has to outlive the call it is
    // given to.
    PickListRunner runner() {
        return [this](shell::PickList& pick) {
            std::string rows;
            for (const std::string& row : pick.rows())
                rows += (rows.empty() ? "" : ",") + row;
            shown += "pick " + rows + "\n";
            if (!answer) {
                pick.abandon();
                return;
            }
            // An answer that matches no row moves nothing, and the row the list had highlighted by
            // itself is chosen.
            for (std::size_t row = 0; row < pick.rows().size(); ++row)
                if (pick.rows()[row] == *answer)
                    pick.highlight(row);
            pick.choose();
        };
    }
};

TEST_F(InsertITest, LkupTmUListsTheTimeUnitCodesOrNoneAlone) {
    const struct Case {
        const char* name;
        std::vector<std::string> codes; // empty: the cursor is not open
        // Decides whether TimeUnit is created and opened at all. True with no codes gives an open
        // table without records, which must offer NONE just as a missing one does.
        bool open;
        std::optional<std::string> answer;
        std::string expected;
    } cases[] = {
        {"the company's units", {"HOUR", "DAY", "WEEK"}, true, "DAY", "pick HOUR,DAY,WEEK\n=DAY"},
        {"Esc leaves the answer empty", {"HOUR", "DAY"}, true, std::nullopt, "pick HOUR,DAY\n="},
        {"an empty category", {}, true, "NONE", "pick NONE\n=NONE"},
        {"no cursor", {}, false, "NONE", "pick NONE\n=NONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.open) {
            temp->createTable({"TimeUnit",
                               {engine::charField("lucode", 10), engine::charField("ludata", 30),
                                engine::charField("cddat", 41)},
                               {}});
            // Beside the code, cddat holds a longer text such as "HOUR,text", yet the rows are
            // expected to show the bare code.
            auto& units = g->workAreas().use(temp, "TimeUnit");
            for (const std::string& code : c.codes)
                units.append({{"lucode", code}, {"cddat", code + ",text"}});
        }
        // An old answer is put in first, so that the Esc case proves it is emptied and not merely
        // left alone.
        g->gvLkupVal = "OLD";
        PickScript script{{}, c.answer};
        LkupTmU(*g, script.runner());
        EXPECT_EQ(script.shown + "=" + g->gvLkupVal, c.expected);
    }
}

using availability::test::at;
using availability::test::day;

// The tent has units U1, U2 and U3 (entered in that order); another saved order holds U1 on
// 10 March from 10:00 to 14:00, with two set-up hours and one clean-up hour on its line.
class LkupIdTest : public availability::test::RebuildFixture {
protected:
    void SetUp() override {
        RebuildFixture::SetUp();
        data->createTable(data::ItemUId::definition());
        engine::OpenTable ids(data, data::ItemUId::kTable);
        for (const char* unit : {"U1", "U2", "U3"})
            ids.append({{std::string(data::ItemUId::part_numbr), std::string("TENT")},
                        {std::string(data::ItemUId::unitid), std::string(unit)}});
        // TENTS begins with TENT, so a search that matched only the beginning of the item would
        // wrongly offer S1.
        ids.append({{std::string(data::ItemUId::part_numbr), std::string("TENTS")},
                    {std::string(data::ItemUId::unitid), std::string("S1")}});
        addOrder("0000900", "Y", "PLACED", day(3, 10), day(3, 10), at(day(3, 10), 10),
                 at(day(3, 10), 14));
        addLine("0000900", 1, {"TENT", 1, "RENT", "U1", 2, 1});
        bookLine("0000900", "TENT", day(3, 10), day(3, 10), 1);
        engine::OpenTable& header = *g->workAreas().find("tmporder");
        header.replace({{data::Order::ordernumbr, std::string("0000500")},
                        {data::Order::status, std::string("PLACED")}});
    }

    // Adds blank records until the line exists, then writes the item and unit and leaves the
    // pointer there. The last line written is thus the current one when LkupId runs, so the order
    // of these calls matters.
    void workingLine(std::int64_t line, const std::string& item, const std::string& unit) {
        engine::OpenTable& lines = *g->workAreas().find("tmpitems");
        while (lines.recordCount() < line)
            lines.appendBlank();
        lines.go(line);
        lines.replace({{Line::partnumbr, item}, {Line::unitid, unit}});
    }
};

// By time, U1 is held until its clean-up ends at 15:00: a start at 15:00 still meets it, while one
// at 15:01 gets U1 offered again. By day, the booking takes U1 away for the whole of 10 March.
TEST_F(LkupIdTest, OffersTheFreeIdsTheLastEnteredFirst) {
    const struct Case {
        const char* name;
        const char* item;
        bool byTime;
        engine::DateTime start, end;
        const char* status;
        std::string expected;
    } cases[] = {
        {"by day, U1 booked elsewhere, U2 on another working line", "tent", false,
         at(day(3, 10), 0), at(day(3, 10), 0), "PLACED", "pick U3\n=U3\n"},
        {"a quote's own lines do not count", "TENT", false, at(day(3, 10), 0), at(day(3, 10), 0),
         "QUOTE", "pick U3,U2\n=U3\n"},
        {"by time, after the other order's clean-up", "TENT", true, at(day(3, 10), 15, 1),
         at(day(3, 10), 18), "QUOTE", "pick U3,U2,U1\n=U3\n"},
        {"by time, meeting its clean-up", "TENT", true, at(day(3, 10), 15), at(day(3, 10), 18),
         "QUOTE", "pick U3,U2\n=U3\n"},
        {"another day", "TENT", false, at(day(3, 11), 0), at(day(3, 11), 0), "QUOTE",
         "pick U3,U2,U1\n=U3\n"},
        {"no ids on file", "TABLE", false, at(day(3, 10), 0), at(day(3, 10), 0), "PLACED",
         "message \"Please modify inventory or serial number data.\" [Ok] Line item is marked to "
         "allow serial numbers, but there are NONE -> Ok\n="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g->gvProSwap = c.byTime;
        g->workAreas().find("tmporder")->replace(data::Order::status, std::string(c.status));
        workingLine(2, "TENT", "U2");
        workingLine(3, "TENT", "U3"); // the line asked about holds U3 already
        g->gvLkupVal = "OLD";
        PickScript script{{}, "U3"};
        LkupId(*g, c.item, c.start, c.end, "0000500", script.runner());
        // A line break follows the answer only when a list was shown; the case with a message
        // alone ends at "=".
        EXPECT_EQ(script.shown + dialogs.transcript() + "=" + g->gvLkupVal +
                      (script.shown.empty() ? "" : "\n"),
                  c.expected);
    }
}

TEST_F(LkupIdTest, SaysSoWhenEveryIdIsBooked) {
    workingLine(2, "TENT", "U2");
    workingLine(4, "TENT", "U3");
    workingLine(3, "TENT", "");
    // The lookup visits other tables, and the area selected here must be selected again when it
    // returns.
    g->workAreas().select("availdtl");
    g->gvLkupVal = "OLD";
    PickScript script;
    LkupId(*g, "TENT", at(day(3, 10), 0), at(day(3, 10), 0), "0000500", script.runner());
    EXPECT_EQ(script.shown + dialogs.transcript() + "=" + g->gvLkupVal,
              "message \"All Ids are already booked.\" [Ok] The item is NOT AVAILABLE for the "
              "time period requested. -> Ok\n=");
    EXPECT_EQ(g->workAreas().selected()->alias(), "availdtl");
}

} // namespace
} // namespace zentu::items::test
