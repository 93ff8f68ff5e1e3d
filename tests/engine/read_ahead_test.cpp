// A run of skips reads rows ahead into the storage of rows it handed out before: every record
// it lands on must show its own values, never those of a record read into the same place
// earlier, whatever the lengths of their texts, in every order and direction, after a seek.
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine_test_support.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentu::engine {
namespace {

using testing::tag;

// More notes than the largest read ahead, their texts of lengths that rise and fall, ties in
// the code and every seventh deleted.
constexpr int kNotes = 700;

std::string code(int i) {
    return std::to_string(i % 50 + 100);
}
std::string body(int i) {
    return std::string(static_cast<std::size_t>(i * 37 % 300), static_cast<char>('a' + i % 26)) +
           std::to_string(i);
}

class ReadAheadTest : public testing::StoreTest {
protected:
    void SetUp() override {
        m_store->createTable({"Note",
                              {charField("code", 3), memoField("body"), numField("amount", 8, 2)},
                              {tag("code", "code"), tag("late", "code", "amount > 175")}});
        m_table = std::make_unique<OpenTable>(m_store, "note");
        StoreTransaction load(*m_store);
        for (int i = 1; i <= kNotes; ++i) {
            m_table->append({{"code", code(i)}, {"body", body(i)}, {"amount", i * 0.5}});
            if (i % 7 == 0)
                m_table->deleteRecord();
        }
        load.commit();
    }

    // Walks on from where the table stands in `forward` direction and tells the first record
    // that does not read as it was written ("" when all do), and how many records it visited.
    std::string walk(bool forward, int& visited) {
        visited = 0;
        for (; forward ? !m_table->eof() : !m_table->bof(); m_table->skip(forward ? 1 : -1)) {
            const auto i = static_cast<int>(m_table->recno());
            ++visited;
            if (m_table->text("code") != code(i) || m_table->text("body") != body(i) ||
                m_table->number("amount") != i * 0.5 || m_table->isDeleted() != (i % 7 == 0) ||
                (!m_table->order().empty() && m_table->currentKey().text() != code(i)))
                return "record " + std::to_string(i);
        }
        return "";
    }

    std::unique_ptr<OpenTable> m_table;
};

TEST_F(ReadAheadTest, EveryRecordReadsAsWrittenInEveryOrderAndDirection) {
    struct Case {
        const char* name;
        const char* order;
        int records; // visited from either end
    };
    const Case cases[] = {
        {"record order", "", kNotes},
        {"a tag with ties", "code", kNotes},
        {"a filtered tag", "late", kNotes / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_table->setOrder(c.order);
        int visited = 0;
        m_table->goTop();
        EXPECT_EQ(walk(true, visited), "");
        EXPECT_EQ(visited, c.records);
        m_table->goBottom();
        EXPECT_EQ(walk(false, visited), "");
        EXPECT_EQ(visited, c.records);
    }
}

TEST_F(ReadAheadTest, SkipsAfterEachSeekReadAsWritten) {
    m_table->setOrder("code");
    int visited = 0;
    for (const char* key : {"149", "100", "125", "100"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(m_table->seek(key));
        for (int n = 0; n < 300 && !m_table->eof(); ++n)
            m_table->skip();
        m_table->skip(-1);
        EXPECT_EQ(walk(false, visited), "");
        ASSERT_TRUE(m_table->seek(key));
        EXPECT_EQ(walk(true, visited), "");
    }
}

TEST_F(ReadAheadTest, AFilterSeesEachCandidateAsWritten) {
    // Every candidate is checked against what was written for its record number, over more
    // records than one read of the whole order takes.
    std::vector<std::int64_t> misread;
    m_table->setFilter([&misread](const OpenTable& t) {
        const auto i = static_cast<int>(t.recno());
        if (t.text("body") != body(i) || t.text("code") != code(i))
            misread.push_back(i);
        return i % 3 == 0;
    });
    m_table->setOrder("code");
    const std::vector<std::int64_t> numbers = m_table->recordNumbersInOrder();
    EXPECT_TRUE(misread.empty());
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kNotes / 3));
    m_table->goTop();
    int visited = 0;
    EXPECT_EQ(walk(true, visited), "");
    EXPECT_EQ(visited, kNotes / 3);
    EXPECT_TRUE(misread.empty());
}

// A caller that reads a screen at a time asks for that many rows at once: the records still
// read as written in every order and direction, also past the read-ahead's own limit, and a
// change another work area makes to a record already read ahead shows when the walk gets there.
TEST_F(ReadAheadTest, RowsReadAScreenAtOnceReadAsWrittenAndShowALaterChange) {
    for (const int rows : {20, 100000}) {
        SCOPED_TRACE(rows);
        m_table->readAheadRows(rows);
        for (const char* order : {"", "code", "late"}) {
            SCOPED_TRACE(order);
            m_table->setOrder(order);
            int visited = 0;
            m_table->goTop();
            EXPECT_EQ(walk(true, visited), "");
            m_table->goBottom();
            EXPECT_EQ(walk(false, visited), "");
        }
    }
    m_table->readAheadRows(20);
    m_table->setOrder("");
    m_table->go(100);
    m_table->skip();
    ASSERT_EQ(m_table->recno(), 101);
    OpenTable other(m_store, "note");
    other.go(110);
    other.replace("body", Value(std::string("changed")));
    for (int n = 0; n < 9; ++n)
        m_table->skip();
    ASSERT_EQ(m_table->recno(), 110);
    EXPECT_EQ(m_table->text("body"), "changed");
    m_table->readAheadRows(0);
}

// A work area opened after another closed reads into the rows that one read ahead: a field it
// first reads on a row read without it shows the record's own value, not what the row held.
TEST_F(ReadAheadTest, AWorkAreaOpenedAfterAnotherClosedReadsEachRecordAsWritten) {
    int visited = 0;
    m_table->goTop();
    EXPECT_EQ(walk(true, visited), "");
    m_table.reset();
    OpenTable next(m_store, "note");
    next.setOrder("code");
    next.readAheadRows(40);
    std::string misread;
    int n = 0;
    for (next.goTop(); !next.eof() && n < 200; next.skip(), ++n) {
        const auto i = static_cast<int>(next.recno());
        if (next.text("code") != code(i) || (n % 50 == 49 && next.text("body") != body(i)))
            misread = "record " + std::to_string(i);
    }
    EXPECT_EQ(misread, "");
}

// A scan that has read only the code so far reads its rows ahead without the other fields:
// on the record where the case stops, whatever the case then reads, copies or changes shows
// the record as it is.
TEST_F(ReadAheadTest, FieldsNotReadBeforeReadAsWrittenWhenFirstRead) {
    constexpr int kStop = 240;
    const auto whole = [](const OpenTable& t, int i) {
        return t.text("code") == code(i) && t.text("body") == body(i) &&
               t.number("amount") == i * 0.5;
    };
    struct Case {
        const char* name;
        std::function<bool(OpenTable&)> atStop; // true when the record reads right
    };
    const Case cases[] = {
        {"read", [&](OpenTable& t) { return whole(t, kStop); }},
        {"copied",
         [&](OpenTable& t) {
             const RecordValues values = t.scatter();
             return values.size() == 3 && values[1].second.text() == body(kStop) &&
                    values[2].second.number() == kStop * 0.5;
         }},
        {"changed",
         [&](OpenTable& t) {
             t.replace("code", std::string("999"));
             OpenTable other(m_store, "note");
             other.setOrder("code");
             return other.seek(Value("999")) && other.recno() == kStop &&
                    other.text("body") == body(kStop) && other.number("amount") == kStop * 0.5;
         }},
        {"changed by another work area",
         [&](OpenTable& t) {
             OpenTable other(m_store, "note");
             other.go(kStop);
             other.replace("amount", 1.5);
             return t.number("amount") == 1.5 && t.text("body") == body(kStop);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_table.reset();
        m_store->eraseTable("note");
        SetUp();
        m_table = std::make_unique<OpenTable>(m_store, "note"); // one that has written nothing
        int read = 0;
        for (m_table->goTop(); m_table->recno() < kStop; m_table->skip())
            read += m_table->text("code") == code(static_cast<int>(m_table->recno())) ? 1 : 0;
        EXPECT_EQ(kStop - 1, read);
        EXPECT_TRUE(c.atStop(*m_table));
        m_table->skip();
        int visited = 0;
        EXPECT_EQ("", walk(true, visited));
        EXPECT_EQ(kNotes - kStop, visited);
    }
}

// A record read for its code alone, in record order, still answers for the rest: a buffered
// change made on it in a step survives the read of its other fields, and another order set on it reads
// its key there and skips on from it in that order.
TEST_F(ReadAheadTest, ARecordReadForOneFieldKeepsItsChangeAndAnswersInAnotherOrder) {
    constexpr int kStop = 240;
    OpenTable t(m_store, "note", UseMode::Shared, Buffering::Row);
    {
        // Inside a step the record locked for the change is not read again.
        StoreTransaction step(*m_store);
        for (t.goTop(); t.recno() < kStop; t.skip())
            ASSERT_EQ(t.text("code"), code(static_cast<int>(t.recno())));
        t.replace("body", std::string("changed"));
        EXPECT_EQ(t.number("amount"), kStop * 0.5);
        EXPECT_EQ(t.text("body"), "changed");
        t.update();
        step.commit();
    }
    OpenTable other(m_store, "note");
    other.go(kStop);
    EXPECT_EQ(other.text("body"), "changed");
    EXPECT_EQ(other.number("amount"), kStop * 0.5);

    t.setOrder("code");
    EXPECT_EQ(t.currentKey().text(), code(kStop));
    other.setOrder("code");
    ASSERT_TRUE(other.seek(Value(code(kStop))));
    while (other.recno() != kStop)
        other.skip();
    other.skip();
    t.skip();
    EXPECT_EQ(t.recno(), other.recno());
}

// A work area that has read no field yet reaches its records without their fields: whatever
// way it reached one, the record answers for every field, keeps a buffered change of one field
// beside the others as stored, and copies whole.
TEST_F(ReadAheadTest, ARecordReachedBeforeAnyFieldIsReadAnswersForEveryField) {
    struct Case {
        const char* name;
        int recno;
        std::function<void(OpenTable&)> reach;
    };
    const Case cases[] = {
        {"opened", 1, [](OpenTable&) {}},
        {"gone to", 343, [](OpenTable& t) { t.go(343); }},
        {"sought and skipped", 0,
         [](OpenTable& t) {
             t.setOrder("code");
             ASSERT_TRUE(t.seek(Value(code(120))));
             t.skip(2);
         }},
        {"skipped back in a filtered tag", 0,
         [](OpenTable& t) {
             t.setOrder("late");
             t.goBottom();
             t.skip(-3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTable copier(m_store, "note");
        OpenTable t(m_store, "note", UseMode::Shared, Buffering::Row);
        c.reach(t);
        copier.go(t.recno());
        const RecordValues copied = copier.scatter();
        const auto i = static_cast<int>(t.recno());
        if (c.recno != 0)
            EXPECT_EQ(c.recno, i);
        ASSERT_EQ(3u, copied.size());
        EXPECT_EQ(body(i), copied[1].second.text());
        EXPECT_EQ(i % 7 == 0, t.isDeleted());
        t.replace("amount", 7.25);
        EXPECT_EQ(code(i) + " " + body(i), t.text("code") + " " + t.text("body"));
        t.update();
        OpenTable other(m_store, "note");
        other.go(i);
        EXPECT_EQ(code(i) + " " + body(i), other.text("code") + " " + other.text("body"));
        EXPECT_EQ(7.25, other.number("amount"));
    }
}

// A seek that must match reads no further than the keys that can: the key found is still the
// first at or after the one sought, next to keys that begin alike, in a rising and a falling
// tag.
TEST_F(ReadAheadTest, ASeekFindsTheFirstKeyNextToKeysThatBeginAlike) {
    m_store->createTable({"Code", {charField("code", 4)},
                          {tag("up", "code"), tag("down", "code", "", false, true)}});
    OpenTable t(m_store, "code");
    for (const char* c : {"AB", "AB!", "ABC", "AC", "B\xC3\xA9"})
        t.append({{"code", std::string(c)}});
    struct Case {
        const char* tag;
        const char* key;
        SeekMode mode;
        bool soft;
        const char* found; // the code landed on, trailing blanks off; "eof" when none
    };
    const Case cases[] = {
        {"up", "AB", SeekMode::Exact, false, "AB"},
        {"up", "AB  ", SeekMode::Exact, false, "AB"},
        {"up", "A", SeekMode::Exact, false, "eof"},
        {"up", "AB!", SeekMode::Exact, false, "AB!"},
        {"up", "AB", SeekMode::Prefix, false, "AB"},
        {"up", "ABD", SeekMode::Prefix, false, "eof"},
        {"up", "AD", SeekMode::Prefix, false, "eof"},
        {"up", "AD", SeekMode::Prefix, true, "B\xC3\xA9"},
        {"up", "B\xC3", SeekMode::Prefix, false, "B\xC3\xA9"},
        {"up", "", SeekMode::Prefix, false, "AB"},
        {"down", "AB", SeekMode::Prefix, false, "ABC"},
        {"down", "AB", SeekMode::Exact, false, "eof"},
        {"down", "AC", SeekMode::Exact, false, "AC"},
        {"down", "AA", SeekMode::Prefix, false, "eof"},
        {"down", "B", SeekMode::Prefix, false, "B\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.key);
        t.setOrder(c.tag);
        const bool found = t.seek(Value(std::string(c.key)), c.mode, c.soft);
        const std::string at = t.eof() ? "eof" : std::string(trimRight(t.text("code")));
        EXPECT_EQ(at, c.found);
        EXPECT_EQ(found, !c.soft && at != "eof");
    }
}

// A work area that takes another's record instead of reading it must hold the record as the
// table holds it: never a change still pending in the other, never a value written since by a
// third work area, and it reads on from there as any work area does.
// A walk that writes each record it lands on goes on reading in runs: the records further on
// must still read as the table holds them, another work area's change among them included,
// and a write that moves the record in the walk's order walks on from where it now stands.
TEST_F(ReadAheadTest, AWalkWritingEachRecordSeesTheRecordsAheadAsTheTableHoldsThem) {
    StoreTransaction step(*m_store);
    OpenTable other(m_store, "note");
    int visited = 0;
    std::string wrong;
    for (m_table->goTop(); !m_table->eof(); m_table->skip()) {
        const auto i = static_cast<int>(m_table->recno());
        ++visited;
        const std::string expected = i == 302 ? std::string("998") : code(i);
        if (wrong.empty() && (m_table->text("code") != expected || m_table->text("body") != body(i)))
            wrong = "record " + std::to_string(i);
        if (i == 300) {
            other.go(302);
            other.replace("code", Value(std::string("998")));
        }
        m_table->replace("amount", Value(i * 2.0));
    }
    EXPECT_EQ(wrong, "");
    EXPECT_EQ(visited, kNotes);
    m_table->go(699);
    EXPECT_EQ(m_table->number("amount"), 1398.0);

    m_table->setOrder("code");
    m_table->goTop();
    m_table->skip();
    ASSERT_EQ(trimRight(m_table->currentKey().text()), "100");
    m_table->replace("code", Value(std::string("149")));
    m_table->skip();
    ASSERT_FALSE(m_table->eof());
    EXPECT_EQ(trimRight(m_table->currentKey().text()), "149");
    EXPECT_EQ(trimRight(m_table->text("code")), "149");
}

// Going to record after record by number reads them in runs: each must still read as the table
// holds it (deleted ones and ones outside the work area's filtered order included, another
// work area's change ahead seen), and a skip from any of them goes on in the work area's order.
TEST_F(ReadAheadTest, GoingToEachRecordByNumberReadsEachAsTheTableHoldsIt) {
    for (const bool inAStep : {false, true}) {
        SCOPED_TRACE(inAStep ? "in a step" : "outside a step");
        std::optional<StoreTransaction> step;
        if (inAStep)
            step.emplace(*m_store);
        OpenTable other(m_store, "note");
        OpenTable walker(m_store, "note");
        walker.setOrder("late");
        const std::string changed = inAStep ? "997" : "998";
        std::string wrong;
        for (int i = 1; i <= kNotes; ++i) {
            walker.go(i);
            if (i == 300) {
                other.go(302);
                other.replace("code", Value(changed));
            }
            const std::string expected = i == 302 ? changed : code(i);
            if (wrong.empty() && (walker.recno() != i || walker.text("code") != expected ||
                                  walker.text("body") != body(i) ||
                                  walker.isDeleted() != (i % 7 == 0)))
                wrong = "record " + std::to_string(i);
            if (i % 3 == 0)
                walker.replace("amount", Value(i * 0.5));
        }
        EXPECT_EQ(wrong, "");
        walker.go(400);
        walker.go(401);
        walker.skip();
        OpenTable fresh(m_store, "note");
        fresh.setOrder("late");
        fresh.go(401);
        fresh.skip();
        EXPECT_EQ(walker.recno(), fresh.recno());
        EXPECT_THROW(walker.go(kNotes + 1), GeneralFailure);
        other.go(302);
        other.replace("code", Value(code(302)));
    }
}

TEST_F(ReadAheadTest, AWorkAreaTakingAnothersRecordHoldsItAsTheTableDoes) {
    OpenTable source(m_store, "note", UseMode::Shared, Buffering::Row);
    source.setOrder("code");
    // Inside a step a record read in it stands while nothing is written, whatever the clock.
    StoreTransaction step(*m_store);
    struct Case {
        const char* name;
        std::function<void()> prepare; // leaves the source on a record or at eof
        bool taken;
        std::string code; // what the taker reads there when changed ("": as written)
    };
    const Case cases[] = {
        {"just sought", [&] { source.seek(Value(code(101))); }, true, ""},
        {"changed since by another work area",
         [&] {
             source.go(101);
             m_table->go(101);
             m_table->replace("code", Value(std::string("999")));
         },
         true, "999"},
        {"a change pending",
         [&] {
             source.go(101);
             source.replace("code", Value(std::string("998")));
         },
         false, ""},
        {"at eof", [&] { source.seek(Value(std::string("000"))); }, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        OpenTable taker(m_store, "note", UseMode::ReadOnly, Buffering::None, {}, StartAt::Nowhere);
        EXPECT_TRUE(taker.eof());
        taker.setOrder("code");
        ASSERT_EQ(taker.goToRecordOf(source), c.taken);
        if (!c.taken) {
            EXPECT_TRUE(taker.eof());
            if (!source.eof())
                taker.go(source.recno());
            else
                continue;
        }
        EXPECT_EQ(taker.recno(), source.recno());
        const int i = static_cast<int>(taker.recno());
        const std::string expected = c.taken && !c.code.empty() ? c.code : code(i);
        EXPECT_EQ(trimRight(taker.text("code")), expected);
        EXPECT_EQ(taker.text("body"), body(i));
        EXPECT_EQ(trimRight(taker.currentKey().text()), expected);
        source.revert();
        if (c.code == "999") {
            m_table->replace("code", Value(code(101)));
            continue;
        }
        // Reads on in the order from the record taken.
        const std::int64_t at = taker.recno();
        taker.skip();
        ASSERT_FALSE(taker.eof());
        EXPECT_NE(taker.recno(), at);
        EXPECT_GE(taker.currentKey().text(), code(i));
        EXPECT_EQ(taker.text("body"), body(static_cast<int>(taker.recno())));
    }
}

TEST_F(ReadAheadTest, ARecordReadAgainWithTheRowsAfterItLeadsOnAsItsOrderDoes) {
    m_store->addTag("note", tag("firstofcode", "code", {}, true));
    m_store->addTag("note", {"downcode", "code", {}, false, true});
    m_table = std::make_unique<OpenTable>(m_store, "note");
    struct Case {
        const char* order;
        bool showDeleted;
        std::size_t place; // in the order's record numbers; past the end: the last
    };
    // The first record, one amid ties (the tags hold 14 records of a code), the last.
    const Case cases[] = {
        {"", true, 0},          {"", false, 300},        {"", true, 9999},
        {"code", true, 0},      {"code", true, 20},      {"code", false, 20},
        {"code", true, 9999},   {"late", false, 40},     {"firstofcode", true, 0},
        {"firstofcode", true, 7}, {"downcode", true, 33}, {"downcode", false, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order) + (c.showDeleted ? "" : " without deleted") + " at " +
                     std::to_string(c.place));
        m_table->setOrder(c.order);
        m_table->setShowDeleted(c.showDeleted);
        const std::vector<std::int64_t> order = m_table->recordNumbersInOrder();
        ASSERT_FALSE(order.empty());
        const std::size_t place = std::min(c.place, order.size() - 1);
        m_table->go(order[place]);
        ASSERT_TRUE(m_table->rereadWithRowsAhead(5));
        EXPECT_EQ(m_table->recno(), order[place]);
        int visited = 0;
        EXPECT_EQ(walk(true, visited), "");
        EXPECT_EQ(visited, static_cast<int>(order.size() - place));
    }

    // Nothing is read, and the work area stays, where the record has no place to lead on from.
    m_table->setOrder("code");
    m_table->setShowDeleted(false);
    m_table->go(7); // deleted, so outside the order
    EXPECT_FALSE(m_table->rereadWithRowsAhead(5));
    EXPECT_EQ(m_table->recno(), 7);
    EXPECT_EQ(m_table->text("body"), body(7));
    m_table->setOrder("late");
    m_table->go(3); // outside the tag's filter
    EXPECT_FALSE(m_table->rereadWithRowsAhead(5));
    EXPECT_EQ(m_table->recno(), 3);
    m_table->setOrder("code");
    m_table->setFilter([](const OpenTable& t) { return t.recno() % 2 == 0; });
    m_table->go(8);
    EXPECT_FALSE(m_table->rereadWithRowsAhead(5));
    m_table->clearFilter();
    m_table->seek(Value(std::string("000")));
    EXPECT_FALSE(m_table->rereadWithRowsAhead(5));
    EXPECT_TRUE(m_table->eof());
}

} // namespace
} // namespace zentu::engine
