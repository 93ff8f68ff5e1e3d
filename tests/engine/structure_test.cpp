/*
 * Checks what changes of structure, copies, appends, packing, tag changes and derived tables do to
 * a table and its records. Many of the tests build the same small table with invt, put two records
 * in it with fillInvt and run a store operation on it. The outcome is turned into plain text, the
 * definition by describe and the records by records, and compared whole, so that a lost pad blank,
 * deletion mark or tag shows up. Where a tag matters, the test sets it as the order and lists the
 * keys with render, which checks the index apart from the data.
 */
#include "engine/open_table.h"
#include "engine_test_support.h"

namespace zentu::engine {
namespace {

using testing::tag;

using testing::addField;
using testing::alterField;
using testing::dropField;
using testing::renameField;
using testing::render;
using testing::show;
using testing::StoreTest;
using testing::TempFolder;

// Gives the fields in the order of the definition, then the tag names; a numeric of width 9 with 2
// decimals reads "N9.2". Widths are written for character and numeric fields alone, and tag
// expressions are left out, so two definitions that differ just there give the same text.
std::string describe(const TableDef& def) {
    // Indexed by the number behind the field type, so the letters must stand in the order of the
    // enumerators. A type put between two others needs its letter at the same place, or the later
    // types read wrongly.
    static const char* const kTypes = "CNIYDTLMB";
    std::string out;
    for (const FieldDef& f : def.fields) {
        out += f.name + " " + kTypes[static_cast<int>(f.type)];
        if (f.type == FieldType::Character || f.type == FieldType::Numeric)
            out += std::to_string(f.width);
        if (f.decimals > 0 && f.type == FieldType::Numeric)
            out += "." + std::to_string(f.decimals);
        out += ", ";
    }
    out += "tags:";
    for (const TagDef& t : def.tags)
        out += " " + t.name;
    return out;
}

// Walks in the order the table has set, or by record number when none is set, and leaves the table
// at its end. A caller that needs the old position has to go back to it. Deleted records are
// listed too, with a star after their number.
std::string records(OpenTable& table) {
    std::string out;
    for (table.goTop(); !table.eof(); table.skip()) {
        out += std::to_string(table.recno()) + (table.isDeleted() ? "*" : "");
        for (const auto& [name, value] : table.scatter())
            out += " " + show(value);
        out += "\n";
    }
    return out;
}

// The three tags have different kinds of key: a plain character field, an expression and a numeric
// field. Tests rely on the positions as well: desc is fields[1] and qtytag is the last tag.
TableDef invt(const std::string& name) {
    return {name,
            {charField("part_numbr", 6), charField("desc", 8), numField("qty", 5),
             charField("note", 6)},
            {tag("itemnum", "part_numbr"), tag("desc", "upper(desc)"), tag("qtytag", "qty")}};
}

// Appends to what the table already holds, so a second call on one table adds two more records.
// Record 1 fills desc and the five digits of qty exactly, which makes narrower fields cut or
// overflow; record 2 has a negative number and a blank note.
void fillInvt(const std::shared_ptr<Store>& store, const std::string& name) {
    OpenTable t(store, name);
    t.appendBlank();
    t.replace({{"part_numbr", "TENT"}, {"desc", "Big tent"}, {"qty", 12345}, {"note", "hi"}});
    t.appendBlank();
    t.replace({{"part_numbr", "CHAIR"}, {"desc", "chair"}, {"qty", -7}});
    // Puts a mark on the record and leaves it in place: it still has its number and is still
    // counted, so the tests also see what happens to deleted records.
    t.deleteRecord();
}

TEST_F(StoreTest, EveryStructureChangeKeepsTheData) {
    struct Case {
        const char* name;
        FieldChange change;
        const char* structure;
        const char* rows;
    };
    // Both records go through each change. Narrowing desc to 3 cuts 'Big tent' to 'Big', and
    // widening pads with blanks. With width 9 and 2 decimals there is room for 12345.00, which
    // takes 8 characters. A new character field starts as blanks and a new date as empty. Dropping
    // QTY, matched in any case, takes qtytag along because its key reads that field.
    const Case cases[] = {
        {"add after a field", addField(charField("style", 3), "part_numbr"),
         "part_numbr C6, style C3, desc C8, qty N5, note C6, tags: itemnum desc qtytag",
         "1 'TENT  ' '   ' 'Big tent' 12345 'hi    '\n2* 'CHAIR ' '   ' 'chair   ' -7 '      '\n"},
        {"add at the end", addField(dateField("since")),
         "part_numbr C6, desc C8, qty N5, note C6, since D, tags: itemnum desc qtytag",
         "1 'TENT  ' 'Big tent' 12345 'hi    ' empty\n2* 'CHAIR ' 'chair   ' -7 '      ' empty\n"},
        {"widen a character field", alterField("desc", charField("desc", 10)),
         "part_numbr C6, desc C10, qty N5, note C6, tags: itemnum desc qtytag",
         "1 'TENT  ' 'Big tent  ' 12345 'hi    '\n2* 'CHAIR ' 'chair     ' -7 '      '\n"},
        {"narrow a character field", alterField("desc", charField("desc", 3)),
         "part_numbr C6, desc C3, qty N5, note C6, tags: itemnum desc qtytag",
         "1 'TENT  ' 'Big' 12345 'hi    '\n2* 'CHAIR ' 'cha' -7 '      '\n"},
        {"change a numeric's width and decimals", alterField("qty", numField("qty", 9, 2)),
         "part_numbr C6, desc C8, qty N9.2, note C6, tags: itemnum desc qtytag",
         "1 'TENT  ' 'Big tent' 12345 'hi    '\n2* 'CHAIR ' 'chair   ' -7 '      '\n"},
        {"character into memo keeps the trimmed text", alterField("note", memoField("note")),
         "part_numbr C6, desc C8, qty N5, note M, tags: itemnum desc qtytag",
         "1 'TENT  ' 'Big tent' 12345 'hi'\n2* 'CHAIR ' 'chair   ' -7 ''\n"},
        {"drop a field and the tags that read it", dropField("QTY"),
         "part_numbr C6, desc C8, note C6, tags: itemnum desc",
         "1 'TENT  ' 'Big tent' 'hi    '\n2* 'CHAIR ' 'chair   ' '      '\n"},
        {"rename a field", renameField("note", "remark"),
         "part_numbr C6, desc C8, qty N5, remark C6, tags: itemnum desc qtytag",
         "1 'TENT  ' 'Big tent' 12345 'hi    '\n2* 'CHAIR ' 'chair   ' -7 '      '\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so each gets a table of its own, Invt1 to Invt8, and starts
        // from unchanged records.
        const std::string name = "Invt" + std::to_string(++n);
        m_store->createTable(invt(name));
        fillInvt(m_store, name);
        m_store->alterFields(name, {c.change});
        EXPECT_EQ(describe(m_store->definition(name)), c.structure);
        OpenTable table(m_store, name);
        EXPECT_EQ(records(table), c.rows);
        table.setOrder("itemnum"); // keys rebuilt for the new structure
        // CHAIR sorts before TENT, so record 2 comes first, and its deletion mark does not take it
        // out of the index. With an empty field list render gives just the key.
        EXPECT_EQ(render(table, {}), "2* 'CHAIR '\n1 'TENT  '\n");
    }
}

TEST_F(StoreTest, ANumericThatNoLongerFitsChangesNothing) {
    m_store->createTable(invt("Invt"));
    fillInvt(m_store, "Invt");
    OpenTable open(m_store, "invt");
    open.go(2);
    // The first change could be made alone, but 12345 with two decimals is 12345.00, 8 characters
    // for a width of 5. The changes of one call stand or fall together, so x must be missing from
    // the structure afterwards.
    EXPECT_THROW(m_store->alterFields("invt", {addField(charField("x", 1)),
                                               alterField("qty", numField("qty", 5, 2))}),
                 NumericOverflow);
    EXPECT_EQ(describe(m_store->definition("invt")),
              "part_numbr C6, desc C8, qty N5, note C6, tags: itemnum desc qtytag");
    // Read through the work area that was open during the failed change, so it must still match
    // the old structure.
    EXPECT_EQ(records(open),
              "1 'TENT  ' 'Big tent' 12345 'hi    '\n2* 'CHAIR ' 'chair   ' -7 '      '\n");
}

TEST_F(StoreTest, OpenWorkAreasSeeAStructureChangeAtTheirNextCall) {
    m_store->createTable(invt("Invt"));
    fillInvt(m_store, "Invt");
    OpenTable open(m_store, "invt", UseMode::Shared, Buffering::Row);
    open.setOrder("qtytag");
    open.go(1);
    open.replace("desc", "pending"); // written before the structure changes
    // The text replaced above must outlive the change: it reads back below as "pending ", padded
    // to the eight characters of desc, while the new style field gives two blanks.
    m_store->alterFields("invt", {addField(charField("style", 2)), dropField("qty")});
    // The record position stays even though the order it was reached under is gone.
    EXPECT_EQ(open.recno(), 1);
    EXPECT_EQ(open.order(), ""); // its tag is gone
    EXPECT_EQ(open.text("desc") + "|" + open.text("style"), "pending |  ");
    // A dropped field is refused by name; it does not read as an empty value.
    EXPECT_THROW(open.value("qty"), FieldMissing);
}

TEST_F(StoreTest, TablesAreFoundInAnyCaseAndNamesAreChecked) {
    m_store->createTable({"Co-Ctrl", {charField("co_name", 20)}, {}});
    m_store->createTable({"WS", {charField("wsid", 3)}, {}});
    EXPECT_TRUE(m_store->hasTable("co-ctrl"));
    // The whole name has to match: "co" is just the start of a table that exists.
    EXPECT_FALSE(m_store->hasTable("co"));
    EXPECT_THROW(m_store->createTable({"CO-CTRL", {charField("x", 1)}, {}}), GeneralFailure);
    // Refused are a leading underscore, a blank, a semicolon and an empty name. The hyphen of
    // Co-Ctrl above is accepted.
    for (const char* bad : {"_tables", "a b", "x;drop", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(m_store->createTable({bad, {charField("x", 1)}, {}}), GeneralFailure);
    }
    // This field name has eleven characters; part_numbr and others in these tests, with ten, are
    // accepted.
    EXPECT_THROW(m_store->createTable({"T", {charField("elevenchars", 1)}, {}}), GeneralFailure);
    // A tag's key is checked against the fields when the table is created, not at its first use.
    EXPECT_THROW(m_store->createTable({"T", {charField("a", 1)}, {tag("t", "nosuch")}}),
                 GeneralFailure);
    // Neither of the two failed attempts may leave a table behind.
    EXPECT_FALSE(m_store->hasTable("T"));

    m_store->renameTable("ws", "WsOld");
    // Names are looked up in any case but listed in the spelling they were given, here the new one
    // from the rename.
    EXPECT_EQ(m_store->tableNames(), (std::vector<std::string>{"Co-Ctrl", "WsOld"}));
    m_store->eraseTable("WSOLD");
    EXPECT_FALSE(m_store->hasTable("wsold"));
    EXPECT_THROW(OpenTable(m_store, "wsold"), TableMissing);
    EXPECT_THROW(m_store->eraseTable("wsold"), TableMissing);
}

TEST_F(StoreTest, CopiesTakeTheRecordsOrOnlyTheStructure) {
    m_store->createTable(invt("Invt"));
    fillInvt(m_store, "Invt");
    // Declared before the store opened in it, so that it is destroyed after that store.
    TempFolder otherFolder;
    auto other = Store::open(otherFolder.path());
    m_store->copyTable("invt", *other, "InvtBak");
    m_store->copyTable("invt", *m_store, "InvtNew", Store::CopyMode::StructureOnly,
                       {logicalField("publish")});
    // The name is taken already, in another spelling, so the copy is refused and the records of
    // InvtBak, read below, stay as they were.
    EXPECT_THROW(m_store->copyTable("invt", *other, "invtbak"), GeneralFailure);

    OpenTable copy(other, "invtbak");
    EXPECT_EQ(records(copy),
              "1 'TENT  ' 'Big tent' 12345 'hi    '\n2* 'CHAIR ' 'chair   ' -7 '      '\n");
    copy.setOrder("desc");
    // The keys come from upper(desc), so they are in capitals although the copied text is not.
    EXPECT_EQ(render(copy, {}), "1 'BIG TENT'\n2* 'CHAIR   '\n");
    // The extra field goes after those of the source, and the tags come along even when no records
    // do.
    EXPECT_EQ(describe(m_store->definition("invtnew")),
              "part_numbr C6, desc C8, qty N5, note C6, publish L, tags: itemnum desc qtytag");
    OpenTable empty(m_store, "invtnew");
    EXPECT_EQ(empty.recordCount(), 0);
}

// A work table kept when its layout is the one asked for, records and all; made anew, empty,
// when a field or a tag differs or it is missing.
TEST_F(StoreTest, AWorkTableIsKeptOnlyInTheLayoutAskedFor) {
    // The result tells whether an existing table was kept: false here because there was none and
    // it had to be made.
    EXPECT_FALSE(m_store->keepOrCreateTable(invt("Work")));
    fillInvt(m_store, "Work");
    EXPECT_TRUE(m_store->keepOrCreateTable(invt("work")));
    // Two records, the deleted one included, show that nothing was emptied. The request spelled
    // the name "work", so case does not count as a difference in layout.
    EXPECT_EQ(OpenTable(m_store, "work").recordCount(), 2);

    TableDef otherTags = invt("Work");
    otherTags.tags.pop_back();
    TableDef wider = invt("Work");
    wider.fields[1].width = 9;
    for (const TableDef& other : {otherTags, wider}) {
        // Puts records in before each request, so that a count of 0 afterwards proves the table
        // was made anew.
        fillInvt(m_store, "Work");
        EXPECT_FALSE(m_store->keepOrCreateTable(other));
        EXPECT_EQ(describe(m_store->definition("work")), describe(other));
        EXPECT_EQ(OpenTable(m_store, "work").recordCount(), 0);
    }
}

TEST_F(StoreTest, AppendFromMatchesFieldsByName) {
    m_store->createTable(invt("Invt"));
    fillInvt(m_store, "Invt");
    m_store->createTable({"Target",
                          {charField("desc", 4), numField("extra", 3), charField("part_numbr", 8)},
                          {tag("pn", "part_numbr")}});
    // Fields pair up by name, wherever they stand. desc is cut to 4 characters and part_numbr
    // padded to 8; extra has no source and stays 0, and qty and note have no target and are left
    // out. The count of 2 includes the deleted record, which arrives with its mark.
    EXPECT_EQ(m_store->appendFrom("target", *m_store, "invt"), 2);
    OpenTable target(m_store, "target");
    EXPECT_EQ(records(target), "1 'Big ' 0 'TENT    '\n2* 'chai' 0 'CHAIR   '\n");
    target.setOrder("pn");
    EXPECT_EQ(render(target, {}), "2* 'CHAIR   '\n1 'TENT    '\n");

    // A value that does not fit stops the append as a whole.
    m_store->createTable({"Narrow", {numField("qty", 3)}, {}});
    // 12345 has five digits and the target has room for three. The -7 of record 2 would fit, yet
    // no record is added.
    EXPECT_THROW(m_store->appendFrom("narrow", *m_store, "invt"), NumericOverflow);
    EXPECT_EQ(OpenTable(m_store, "narrow").recordCount(), 0);
}

TEST_F(StoreTest, PackRemovesDeletedRecordsAndRenumbersAndZapEmpties) {
    // The key contains the record number, so renumbering has to change keys as well: when b moves
    // from record 2 to record 1, its key goes from 'B      2' to 'B      1'.
    m_store->createTable({"Lookup",
                          {charField("lucategory", 5)},
                          {tag("catonly", "upper(lucategory) + num(recno, 3)")}});
    OpenTable shared(m_store, "lookup");
    for (const char* cat : {"a", "b", "c", "d"}) {
        shared.appendBlank();
        shared.replace("lucategory", cat);
    }
    shared.go(1);
    shared.deleteRecord();
    shared.go(3);
    shared.deleteRecord();
    // Packing renumbers records, so it is refused while the table is open shared, even with no
    // second work area on it.
    EXPECT_THROW(shared.pack(), TableInUse);
    shared.reopen(UseMode::Exclusive, Buffering::None);
    shared.pack();
    shared.setOrder("catonly");
    EXPECT_EQ(render(shared, {"lucategory"}), "1 'B      1' 'b    '\n2 'D      2' 'd    '\n");
    // Numbering goes on from the two records left, so this one gets 3, not 5.
    shared.appendBlank();
    EXPECT_EQ(shared.recno(), 3);
    shared.zap();
    EXPECT_TRUE(shared.eof());
    EXPECT_EQ(shared.recordCount(), 0);
    // After a zap the numbers start again at 1.
    shared.appendBlank();
    EXPECT_EQ(shared.recno(), 1);
}

TEST_F(StoreTest, TagsAreAddedDroppedAndRebuilt) {
    m_store->createTable(invt("Invt"));
    fillInvt(m_store, "Invt");
    // Creating the table already sets this time, before any call of reindex.
    const DateTime created = m_store->lastReindex("invt");
    EXPECT_FALSE(created.isEmpty());
    m_store->addTag("invt", tag("DESC", "desc", "", false, true)); // replaces the tag of that name
    m_store->dropTag("invt", "QtyTag");
    EXPECT_THROW(m_store->dropTag("invt", "qtytag"), IndexMissing);
    EXPECT_EQ(describe(m_store->definition("invt")),
              "part_numbr C6, desc C8, qty N5, note C6, tags: itemnum DESC");
    OpenTable table(m_store, "invt");
    table.setOrder("desc");
    // The key is now desc as written. 'c' sorts after 'B', so record 2 coming first shows that
    // this tag runs in descending order.
    EXPECT_EQ(render(table, {}), "2* 'chair   '\n1 'Big tent'\n");
    m_store->reindex("invt");
    // Equal times are accepted, since both may fall within the same tick of the clock.
    EXPECT_GE(m_store->lastReindex("invt"), created);
    m_store->dropAllTags("invt");
    // The work area was opened before the tags were dropped and must notice it without being
    // reopened.
    EXPECT_FALSE(table.hasTag("itemnum"));
}

TEST_F(StoreTest, DerivedTableGroupsCountsAndSums) {
    m_store->createTable(
        {"OrdItem",
         {charField("ordernumbr", 3), charField("partnumbr", 4), numField("qty", 4)},
         {tag("ordln", "ordernumbr + partnumbr")}});
    OpenTable items(m_store, "orditem");
    for (auto [order, part, qty] : {std::tuple{"002", "TENT", 2},
                                    {"001", "CHR", 10},
                                    {"001", "TENT", 1},
                                    {"002", "CHR", 4},
                                    {"003", "CHR", 1}}) {
        items.appendBlank();
        items.replace({{"ordernumbr", order}, {"partnumbr", part}, {"qty", qty}});
    }
    items.setOrder("ordln");
    using Kind = Store::DerivedColumn::Kind;
    // Makes a reader for one field. The lambda keeps just the pointer, so the name must live as
    // long as the reader does; the literals passed below do.
    const auto field = [](const char* name) {
        return [name](const OpenTable& t) { return t.value(name); };
    };
    // The filter drops order 003, which leaves four lines in two groups. CHR has 2 lines, 10 + 4 =
    // 14, and TENT has 2 lines, 1 + 2 = 3; the lowest order number is 001 for both. Count needs no
    // reader, so its function is empty.
    const std::int64_t rows =
        m_store->deriveTable("TmpParts", items,
                             {{charField("part", 4), Kind::GroupBy, field("partnumbr")},
                              {numField("orders", 3), Kind::Count, {}},
                              {numField("total", 5), Kind::Sum, field("qty")},
                              {charField("first", 3), Kind::Min, field("ordernumbr")}},
                             [](const OpenTable& t) { return t.text("ordernumbr") != "003"; });
    // The result counts the records written, one for each group, not the source lines read.
    EXPECT_EQ(rows, 2);
    OpenTable derived(m_store, "tmpparts");
    EXPECT_EQ(records(derived), "1 'CHR ' 2 14 '001'\n2 'TENT' 2 3 '001'\n");
}

// A derived table made with its tag holds what one tagged afterwards holds, also when the
// source copied whole records before (its walk then reads ahead only the fields used), and the
// source reads every field as written afterwards.
TEST_F(StoreTest, DerivedTableWithItsTagMatchesOneTaggedAfterAndTheSourceReadsWhole) {
    m_store->createTable({"OrdItem",
                          {charField("ordernumbr", 4), charField("partnumbr", 6),
                           numField("qty", 4), charField("note", 12)},
                          {}});
    OpenTable items(m_store, "orditem");
    constexpr int kLines = 700; // more than the largest read ahead
    // 37 and 50 have no common factor, so any 50 lines in a row give the 50 parts p0 to p49 once
    // each, out of order. The tag therefore has real sorting to do.
    const auto part = [](int n) { return "p" + std::to_string((n * 37) % 50); };
    const auto note = [](int n) { return "note " + std::to_string(n); };
    for (int n = 1; n <= kLines; ++n)
        items.append({{"ordernumbr", std::to_string(n / 10)},
                      {"partnumbr", part(n)},
                      {"qty", n % 7},
                      {"note", note(n)}});
    items.goTop();
    EXPECT_EQ(items.scatter().size(), 4u); // copies whole records from now on
    // A position away from both ends, so that the check after deriving can tell whether the source
    // was put back.
    items.go(5);

    using Kind = Store::DerivedColumn::Kind;
    const std::vector<Store::DerivedColumn> columns = {
        {charField("partnumbr", 6), Kind::Value, [](const OpenTable& t) { return t.value("partnumbr"); }},
        {charField("note", 12), Kind::Value, [](const OpenTable& t) { return t.value("note"); }}};
    // qty runs through 0 to 6, and 1, 3 and 5 are odd: 3 lines in 7, which makes 300 of the 700.
    const auto odd = [](const OpenTable& t) { return t.integer("qty") % 2 == 1; };
    // Parts repeat but notes do not, so the two together give each record its own key and the
    // order of the records is fully determined.
    const TagDef byPart = tag("part", "upper(partnumbr + note)");
    EXPECT_EQ(m_store->deriveTable("TmpOne", items, columns, odd, {byPart}), 300);
    EXPECT_EQ(items.recno(), 5);
    m_store->deriveTable("TmpTwo", items, columns, odd);
    m_store->addTag("TmpTwo", byPart);

    OpenTable one(m_store, "tmpone");
    OpenTable two(m_store, "tmptwo");
    ASSERT_TRUE(one.hasTag("part"));
    one.setOrder("part");
    two.setOrder("part");
    // Both tables are walked by their tag, and the text holds record numbers too, so the order of
    // the keys and the records they point to must both agree.
    EXPECT_EQ(records(one), records(two));
    // The stored keys go on with blanks and the note, so a shorter value finds the first key that
    // begins with it.
    ASSERT_TRUE(one.seek(Value("P0")));
    EXPECT_EQ(one.text("partnumbr"), "p0    ");

    int whole = 0;
    for (items.goTop(); !items.eof(); items.skip()) {
        const int n = static_cast<int>(items.recno());
        const RecordValues values = items.scatter();
        // Counts the records whose part, quantity and note all read as written. Part is compared
        // with its padding; it has at most 3 characters, so the subtraction from 6 cannot go below
        // zero. The note is compared by its beginning because blanks follow it.
        whole += values[1].second.text() == part(n) + std::string(6 - part(n).size(), ' ') &&
                         values[2].second.number() == n % 7 &&
                         values[3].second.text().starts_with(note(n))
                     ? 1
                     : 0;
    }
    EXPECT_EQ(whole, kLines);
}

} // namespace
} // namespace zentu::engine
