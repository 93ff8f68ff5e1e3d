/*
 * Writes values through open work areas and compares what is read back with literal text, so
 * padding, cutting, rounding and empty values are pinned exactly. Most tests build their table
 * from one shared definition and render values with show, which means a changed width or field
 * order there alters many expected strings. Data goes in by append, replace or gather and comes
 * out by value, text or scatter, in several tests through a work area or store opened later, so
 * that the result does not rest on what the writer still holds. Buffered areas need update before
 * others can see a change.
 */
#include "engine/open_table.h"
#include "engine_test_support.h"

#include <thread>

namespace zentu::engine {
namespace {

using testing::show;
using testing::StoreTest;
using testing::TempFolder;

// One field of each type, with no tags. The widths are part of the expected results below: name
// holds 5 characters, amount 8 places with 2 decimals, whole 5 places. The name is written "Every"
// but opened as "every" and "EVERY", so lookups must ignore case.
TableDef everyType() {
    return {"Every",
            {charField("name", 5), numField("amount", 8, 2), numField("whole", 5),
             currencyField("price"), intField("count"), dateField("due"), dateTimeField("stamp"),
             logicalField("paid"), memoField("notes"), binaryField("picture")},
            {}};
}

TEST(FieldTypesTest, EveryTypeIsKeptAsTheFieldKeepsIt) {
    struct Case {
        const char* field;
        Value written;
        std::string read;
    };
    // The length is given because the literal holds a zero byte: built from the pointer alone, the
    // string would end after 4 bytes instead of 7.
    const std::string bytes("\x89PNG\0\1\2", 7);
    // The position of a row is its record number less one, so the order counts. The stamp row's
    // 45296 is seconds since midnight: 12 * 3600 + 34 * 60 + 56 gives 12:34:56.
    const Case cases[] = {
        {"name", "ab", "'ab   '"},                   // padded to the width
        {"name", "abcdefg", "'abcde'"},              // cut to the width
        {"name", "h\xC3\xA9llo!", "'h\xC3\xA9llo'"}, // width in characters, not bytes
        {"amount", 2.675, "2.68"},                   // rounded half away, binary error mended
        {"amount", -1.005, "-1.01"},
        {"amount", "12.345 dollars", "12.35"}, // a text's leading number
        {"whole", -2.5, "-3"},
        {"whole", 99999, "99999"},
        {"price", 1.23456, "1.2346"}, // four decimals
        {"count", 7.5, "8"},
        {"due", Date::fromYmd(2026, 2, 28), "20260228"},
        {"due", Date(), "empty"}, // the empty date stays empty
        {"stamp", DateTime(Date::fromYmd(2026, 2, 28), 45296), "2026-02-28T12:34:56"},
        {"paid", true, "T"},
        {"notes", std::string(5000, 'x') + "  ", "'" + std::string(5000, 'x') + "  '"},
        {"picture", Value::Bytes{bytes}, "bytes(7)"},
    };
    TempFolder folder;
    {
        // The work area and the store both go out of scope at the end of this block, before the
        // folder is opened again for reading.
        auto store = Store::open(folder.path());
        store->createTable(everyType());
        OpenTable table(store, "every");
        // Each case gets a record of its own, so no case can overwrite the result of an earlier
        // one.
        for (std::size_t i = 0; i < std::size(cases); ++i)
            table.appendBlank(), table.replace(cases[i].field, cases[i].written);
    }
    // Read back from the file by a store opened afresh.
    auto store = Store::open(folder.path());
    OpenTable table(store, "EVERY");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].field) + " = " + show(cases[i].written));
        table.go(static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(show(table.value(cases[i].field)), cases[i].read);
    }
    // show gives only the length of binary data, so the content is compared here. Record 16 is the
    // last row of cases; adding a row before it moves this number.
    table.go(16);
    EXPECT_EQ(table.value("picture").bytes(), bytes);
}

TEST(FieldTypesTest, ANumberTooWideForItsFieldIsRefusedAndChangesNothing) {
    struct Case {
        const char* field;
        double value;
    };
    // Of the 8 places in amount, 2 are decimals and 1 is the point, which leaves 5. 99999.995
    // rounds to 100000.00, needing 6, so the check must come after rounding. 3e9 is above
    // 2147483647, the largest signed four-byte number.
    const Case cases[] = {
        {"amount", 100000.0},  // width 8, 2 decimals: 5 places for the whole part
        {"amount", -10000.0},  // the sign takes one of them
        {"amount", 99999.995}, // fits only until rounded
        {"whole", 100000.0},   {"whole", -10000.0}, {"count", 3e9}, // four bytes
    };
    TempFolder folder;
    auto store = Store::open(folder.path());
    store->createTable(everyType());
    // Both passes use the same table, so the second one works on record 2; the expected record
    // number is therefore taken from the work area.
    for (const Buffering buffering : {Buffering::None, Buffering::Row}) {
        OpenTable table(store, "every", UseMode::Shared, buffering);
        table.appendBlank();
        table.replace({{"amount", 1.5}, {"whole", 2}, {"count", 3}});
        table.update();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
            // The inner handler checks the details of the error and throws it on, since
            // EXPECT_THROW must still see it leave the block.
            EXPECT_THROW(
                {
                    try {
                        table.replace(c.field, c.value);
                    } catch (const NumericOverflow& e) {
                        EXPECT_EQ(e.number(), kErrNumericOverflow);
                        EXPECT_EQ(e.table() + " " + std::to_string(e.recno()) + " " + e.field(),
                                  "Every " + std::to_string(table.recno()) + " " + c.field);
                        throw;
                    }
                },
                NumericOverflow);
            // Writes out whatever a buffered area holds. Had the refused value stayed in the
            // buffer, it would reach the record here and the comparison would show it.
            table.update();
            EXPECT_EQ(show(table.value("amount")) + " " + show(table.value("whole")) + " " +
                          show(table.value("count")),
                      "1.5 2 3");
        }
    }
    // The widest values that fit are kept.
    OpenTable table(store, "every");
    // A newly opened area stands on the first record, so this changes the one left by the
    // unbuffered pass. -9999 fills all 5 places of whole, sign included.
    table.replace({{"amount", 99999.99}, {"whole", -9999}});
    EXPECT_EQ(show(table.value("amount")) + " " + show(table.value("whole")), "99999.99 -9999");
}

TEST_F(StoreTest, AppendWritesAWholeRecordOrNothing) {
    m_store->createTable(everyType());
    OpenTable table(m_store, "every");
    // Field names match whatever their case, a name the table lacks is passed over without an
    // error, and fields not given, such as due, become empty.
    table.append({{"NAME", "tent"}, {"amount", 1.234}, {"nosuch", 1}});
    EXPECT_EQ(show(table.value("name")) + " " + show(table.value("amount")) + " " +
                  show(table.value("due")),
              "'tent ' 1.23 empty");
    // The name comes before the value that fails, so a record written field by field would leave a
    // trace. The count and the position must both stay at 1.
    EXPECT_THROW(table.append({{"name", "big"}, {"whole", 123456}}), NumericOverflow);
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.recno(), 1);
}

// A work area makes each record's values in the storage of the record before: every append
// and change must read as written, whatever the record before held, a failed append included.
TEST_F(StoreTest, EachWriteReadsAsWrittenWhateverTheWriteBeforeLeft) {
    // The same fields under a second name give each buffering mode its own table, so record
    // numbers start at 1 in both passes.
    TableDef buffered = everyType();
    buffered.name = "Buffered";
    m_store->createTable(everyType());
    m_store->createTable(buffered);
    // Joins the values in field order, each followed by a space: name, amount, whole, price,
    // count, due, paid, notes. The stamp and picture fields are left out.
    const auto read = [](const OpenTable& t) {
        std::string all;
        for (const auto& [name, value] : t.scatter())
            if (name != "stamp" && name != "picture")
                all += show(value) + " ";
        return all;
    };
    for (const Buffering buffering : {Buffering::None, Buffering::Row}) {
        SCOPED_TRACE(buffering == Buffering::Row ? "buffered" : "unbuffered");
        const char* name = buffering == Buffering::Row ? "buffered" : "every";
        OpenTable table(m_store, name, UseMode::Shared, buffering);
        table.append({{"name", "h\xC3\xA9llo world"}, {"amount", 1.5}, {"whole", 7},
                      {"due", Date::fromYmd(2026, 3, 1)}, {"paid", true},
                      {"notes", std::string(40, 'n')}});
        // The name and the memo are accepted before whole fails, so they may remain in the reused
        // storage. The next appends must show neither "wide" nor "kept?".
        EXPECT_THROW(table.append({{"name", "wide"}, {"notes", "kept?"}, {"whole", 123456}}),
                     NumericOverflow);
        // Fields not given are empty; a field given twice keeps its last value.
        table.append({{"amount", 2.0}, {"name", "first"}, {"NAME", "ab"}, {"notes", "x"}});
        EXPECT_EQ(read(table), "'ab   ' 2 0 0 0 empty F 'x' ");
        table.append({{"whole", 3}});
        EXPECT_EQ(read(table), "'     ' 0 3 0 0 empty F '' ");
        // A change of a record to shorter and longer texts, put back when reverted.
        table.go(1);
        // 9.999 becomes 10 at two decimals; whole, due and paid are not named and must keep what
        // the first append gave them.
        table.replace({{"name", "z"}, {"notes", "short"}, {"amount", 9.999}});
        EXPECT_EQ(read(table), "'z    ' 10 7 0 0 20260301 T 'short' ");
        // Only a buffered change can be taken back. It is then made again and written, so both
        // modes reach the same final records.
        if (buffering == Buffering::Row) {
            table.revert();
            EXPECT_EQ(read(table), "'h\xC3\xA9llo' 1.5 7 0 0 20260301 T '" +
                                       std::string(40, 'n') + "' ");
            table.replace({{"name", "z"}, {"notes", "short"}, {"amount", 9.999}});
            table.update();
        }
        // Record 2 is the append that followed the failed one: the failure used up no record
        // number.
        table.go(2);
        table.gather({{"name", "longer than five"}, {"notes", std::string(30, 'm')}});
        table.update();
        // A second area on the same table reads what was stored, not what the first area has in
        // its buffer.
        OpenTable fresh(m_store, name);
        EXPECT_EQ(read(fresh), "'z    ' 10 7 0 0 20260301 T 'short' ");
        fresh.go(2);
        EXPECT_EQ(read(fresh), "'longe' 2 0 0 0 empty F '" + std::string(30, 'm') + "' ");
        fresh.go(3);
        EXPECT_EQ(read(fresh), "'     ' 0 3 0 0 empty F '' ");
        EXPECT_EQ(fresh.recordCount(), 3);
    }
}

// SQLite's blocks are kept for reuse by the thread that frees them, in sizes up to a few
// kilobytes and plain beyond: texts of every size around those limits read back whole, also
// when the store is written in one thread and read and closed in another after the first ended.
TEST(FieldTypesTest, MemosOfEverySizeReadBackWhicheverThreadFreesTheirBlocks) {
    TempFolder folder;
    const std::size_t sizes[] = {0, 1, 63, 64, 65, 1000, 4095, 4096, 4097, 20000, 300000};
    // Makes a text that depends on n as well as on size, so a memo read from the wrong record
    // fails even at equal length. Size 3 with n = 0 gives "aho": offsets 0, 7 and 14 from 'a'.
    const auto text = [](std::size_t size, std::size_t n) {
        std::string t(size, ' ');
        for (std::size_t i = 0; i < size; ++i)
            t[i] = static_cast<char>('a' + (i * 7 + n) % 26);
        return t;
    };
    // Declared outside both threads so that the store outlives the writer and can be handed to the
    // reader.
    std::shared_ptr<Store> store;
    std::thread writer([&] {
        store = Store::open(folder.path());
        store->createTable(everyType());
        OpenTable table(store, "every");
        // All the appends belong to one transaction; without the commit below, the reader would
        // find none of them.
        StoreTransaction writes(*store);
        for (std::size_t n = 0; n < std::size(sizes); ++n)
            table.append({{"notes", text(sizes[n], n)}, {"picture", Value::Bytes{text(sizes[n], n + 1)}}});
        writes.commit();
    });
    // The writer must have ended before the reader starts, since the test is about blocks whose
    // first thread is gone.
    writer.join();
    std::thread reader([&] {
        {
            OpenTable table(store, "every");
            for (std::size_t n = 0; n < std::size(sizes); ++n) {
                SCOPED_TRACE(sizes[n]);
                table.go(static_cast<std::int64_t>(n + 1));
                EXPECT_EQ(table.text("notes"), text(sizes[n], n));
                EXPECT_EQ(table.value("picture").bytes(), text(sizes[n], n + 1));
            }
        }
        // The inner block has closed the work area by now, so the reset lets go of the store on
        // this thread and not on the main one.
        store.reset();
    });
    reader.join();
    // And again from the file, by a store opened afresh on this thread.
    auto again = Store::open(folder.path());
    OpenTable table(again, "every");
    for (std::size_t n = 0; n < std::size(sizes); ++n) {
        table.go(static_cast<std::int64_t>(n + 1));
        EXPECT_EQ(table.text("notes"), text(sizes[n], n)) << sizes[n];
    }
}

TEST_F(StoreTest, ARecordCopiesToAnotherTableByFieldNameMemosIncluded) {
    m_store->createTable(everyType());
    // The target differs on purpose: other field order, other case, narrower fields, and one field
    // the source does not have.
    m_store->createTable({"Held",
                          {memoField("NOTES"), charField("name", 3), numField("amount", 4, 1),
                           charField("other", 2)},
                          {}});
    OpenTable every(m_store, "every");
    every.append({{"name", "tent"}, {"amount", 12.25}, {"notes", "line 1\nline 2"}});
    OpenTable held(m_store, "held");
    held.appendBlank();
    // Values are matched by name and fitted to the target: "tent" is cut to "ten" and 12.25 rounds
    // to 12.3. Source fields without a counterpart are dropped, and other stays blank.
    held.gather(every.scatter());
    EXPECT_EQ(show(held.value("notes")) + " " + show(held.value("name")) + " " +
                  show(held.value("amount")) + " " + show(held.value("other")),
              "'line 1\nline 2' 'ten' 12.3 '  '");
    held.blankRecord();
    std::string read;
    for (const auto& [name, value] : held.scatter())
        read += name + "=" + show(value) + " ";
    EXPECT_EQ(read, "NOTES='' name='   ' amount=0 other='  ' ");
}

TEST_F(StoreTest, AnEmptyTableIsAtBothEnds) {
    m_store->createTable(everyType());
    OpenTable table(m_store, "every");
    // The plus sign turns each lambda into a plain function pointer; three lambdas have three
    // types and could not share one braced list.
    for (const auto& move : {+[](OpenTable& t) { t.goTop(); }, +[](OpenTable& t) { t.goBottom(); },
                             +[](OpenTable& t) { t.skip(-1); }}) {
        move(table);
        // With no records, the position is one past the last, which is 1, so recno alone does not
        // prove that a record exists.
        EXPECT_EQ(std::string(table.eof() ? "eof " : "") + (table.bof() ? "bof " : "") +
                      std::to_string(table.recno()),
                  "eof bof 1");
    }
    // Going to record 1 fails although recno has just reported 1: a move by number needs a real
    // record.
    EXPECT_THROW(table.go(1), GeneralFailure);
}

TEST_F(StoreTest, AtEndOfFileEveryFieldReadsEmpty) {
    m_store->createTable(everyType());
    OpenTable table(m_store, "every");
    table.appendBlank();
    table.replace({{"name", "full"},
                   {"amount", 3},
                   {"due", Date::fromYmd(2026, 1, 1)},
                   {"paid", true},
                   {"notes", "memo"}});
    // Steps past the only record, which holds values, so anything kept from it would show up in
    // the empty reading below.
    table.skip();
    ASSERT_TRUE(table.eof());
    EXPECT_EQ(table.recno(), 2);
    std::string read;
    for (const auto& [name, value] : table.scatter())
        read += name + "=" + show(value) + " ";
    EXPECT_EQ(read, "name='     ' amount=0 whole=0 price=0 count=0 due=empty stamp=empty paid=F "
                    "notes='' picture=bytes(0) ");
    // Reading past the end is allowed, but there is no record to write to, so a change is an
    // error.
    EXPECT_THROW(table.replace("name", "x"), GeneralFailure);
}

} // namespace
} // namespace zentu::engine
