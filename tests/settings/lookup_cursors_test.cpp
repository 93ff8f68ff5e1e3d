/*
 * Tests MkLkVars, which sorts the lookup table's entries by category into temporary cursors and
 * copies first rows into globals as defaults. Each cursor row has a code, its text and both joined
 * by a comma, and a category without entries mostly gets a NONE row instead. The tests fill and
 * open the lookup table, run MkLkVars and compare the cursors' rows. They also check that the
 * caller's positions survive and that a failed rebuild leaves the earlier cursors whole.
 */
#include "settings/lookup_cursors.h"

#include "settings_fixture.h"

#include <string>

namespace zentu::settings::test {
namespace {

using LookupCursorsTest = SettingsFixture;

// The columns rows() prints, in this order; cddat is the code and text joined.
const std::vector<std::string_view> kCursorFields = {"lucode", "ludata", "cddat"};

TEST_F(LookupCursorsTest, EachCursorHoldsItsCategoryInRecordOrderOrTheNoneRow) {
    const std::string longText(95, 'x'); // with "RADIO," one past the width
    // Each entry is category, code, text. The lower-case "shipby" still belongs to SHIPBY, and UPS
    // comes before TRUCK because rows keep record order, not alphabetical order.
    addLookup({
        {"SHIPBY", "UPS", "Ground"},
        {"", "", ""}, // erased: in no category
        {"TERMS", "NET30", "Net, 30 days, no discount"},
        {"shipby", "TRUCK", "Our truck"},
        {"AD/SOURCE", "RADIO", longText},
        {"TAXRATESX", "CITY", "8.25"},
        {"LETTERS", "THANKS", "letters/thanks.doc"},
    });
    openLookup();

    MkLkVars(*g);

    struct Case {
        const char* cursor;
        std::string rows;
    };
    // Cursor and category names can differ: SOURCE is filled from AD/SOURCE and LETTER from
    // LETTERS. "RADIO," and 95 characters make 101, so the joined column loses the last one while
    // ludata keeps all 95. DLocs is the exception that stays empty and gets no NONE row.
    const Case cases[] = {
        {"SHIPBY", "UPS|Ground|UPS,Ground\nTRUCK|Our truck|TRUCK,Our truck\n"},
        {"PAYBY", "NONE|NONE ON FILE|NONE,NONE ON FILE\n"},
        {"TERMS", "NET30|Net, 30 days, no discount|NET30,Net, 30 days, no discount\n"},
        {"SOURCE", "RADIO|" + longText + "|" + ("RADIO," + longText).substr(0, 100) + "\n"},
        {"ETYPE", "NONE|NONE ON FILE|NONE,NONE ON FILE\n"},
        {"LETTER", "THANKS|letters/thanks.doc|THANKS,letters/thanks.doc\n"},
        {"TaxRates", "CITY|8.25|CITY,8.25\n"},
        {"DLocs", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        EXPECT_EQ(rows(c.cursor, kCursorFields), c.rows);
    }
    for (const LookupCursor& cursor : kLookupCursors) {
        SCOPED_TRACE(std::string(cursor.cursor));
        const engine::OpenTable* table = g->workAreas().find(cursor.cursor);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->mode(), engine::UseMode::Exclusive);
        // Compares addresses, so the cursor must live in this very temporary store and not in the
        // data store.
        EXPECT_EQ(&table->store(), temp.get());
    }

    // The defaults of new orders and customers: the first row, as stored.
    EXPECT_EQ(engine::trim(g->gvShipByCd1), "UPS");
    // The code keeps its padding to the full ten characters, which is why the other checks trim.
    EXPECT_EQ(g->gvShipByCd1.size(), 10u);
    EXPECT_EQ(engine::trim(g->gvShipByDat1), "Ground");
    EXPECT_EQ(engine::trim(g->gvPayByCd1), "NONE");
    EXPECT_EQ(engine::trim(g->gvPayByDat1), "NONE ON FILE");
    EXPECT_EQ(engine::trim(g->gvTermsCd1), "NET30");
}

TEST_F(LookupCursorsTest, WithoutLookupEveryCursorStillOffersItsPickList) {
    // The lookup table is not opened here, so the rows must come from the fallback alone.
    MkLkVars(*g);

    EXPECT_EQ(rows("UTypePay", kCursorFields), "NONE|NONE ON FILE|NONE,NONE ON FILE\n");
    EXPECT_EQ(rows("DLocs", kCursorFields), "");
    EXPECT_EQ(engine::trim(g->gvTermsDat1), "NONE ON FILE");
}

TEST_F(LookupCursorsTest, TransferDayIsTheFirstPositiveXferdayCode) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> entries;
        int expected;
    };
    // Only the first XFERDAY entry is considered: 6 then 3 gives 6, but X then 3 gives -1 and not
    // 3. Here -1 means that there is no transfer day.
    const Case cases[] = {
        {"none", {{"SHIPBY", "UPS", "Ground"}}, -1},
        {"zero", {{"XFERDAY", "0", ""}}, -1},
        {"letters", {{"XFERDAY", "FRI", ""}}, -1},
        {"six", {{"XFERDAY", "6", ""}}, 6},
        {"first wins", {{"XFERDAY", "6", ""}, {"XFERDAY", "3", ""}}, 6},
        {"first not a day", {{"XFERDAY", "X", ""}, {"XFERDAY", "3", ""}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // zap needs the table exclusively, so work areas left open by the previous case are closed
        // first.
        g->workAreas().closeAll();
        {
            engine::OpenTable lookup(data, data::Lookup::kTable, engine::UseMode::Exclusive);
            lookup.zap();
        }
        addLookup(c.entries);
        openLookup();
        // Put back so that the 6 from an earlier case cannot pass for this one's result.
        g->gvXferDow = -1;

        MkLkVars(*g);

        EXPECT_EQ(g->gvXferDow, c.expected);
    }
}

TEST_F(LookupCursorsTest, PositionsAndWorkAreasArePutBack) {
    addLookup({{"TERMS", "COD", "Cash"}, {"PAYBY", "VISA", "Card"}, {"PAYBY", "CASH", "Cash"}});
    engine::OpenTable& lookup = openLookup();
    lookup.setOrder("catpayby");
    // The key is the category padded to ten characters and then the code, hence the five blanks
    // after PAYBY.
    ASSERT_TRUE(lookup.seek(engine::Value("PAYBY     VISA")));
    const std::int64_t lookupRecno = lookup.recno();
    MkLkVars(*g);
    const int payByArea = g->workAreas().areaOf("PAYBY");

    // A second run, from another selected table in its own order, replaces the rows and keeps
    // each cursor in its work area.
    {
        engine::OpenTable edit(data, data::Lookup::kTable);
        // Record 1 is the COD entry. Moving it from TERMS to PAYBY leaves TERMS with no entries,
        // so the second run has to change both cursors.
        edit.go(1);
        edit.replace(data::Lookup::lucategory, engine::Value("PAYBY"));
    }
    data->createTable({"Other", {engine::charField("name", 5)}, {{"name", "name", ""}}});
    engine::OpenTable& other = g->workAreas().use(data, "Other");
    other.setOrder("name");
    const int otherArea = g->workAreas().selectedArea();

    MkLkVars(*g);

    EXPECT_EQ(g->workAreas().selectedArea(), otherArea);
    EXPECT_EQ(other.order(), "name");
    EXPECT_EQ(lookup.order(), "catpayby");
    EXPECT_EQ(lookup.recno(), lookupRecno);
    EXPECT_EQ(g->workAreas().areaOf("PAYBY"), payByArea);
    // Record order again, although the lookup table stands in catpayby order; sorted by code, CASH
    // would come first.
    EXPECT_EQ(rows("PAYBY", {"lucode"}), "COD\nVISA\nCASH\n");
    EXPECT_EQ(rows("TERMS", {"lucode"}), "NONE\n");
    EXPECT_EQ(engine::trim(g->gvPayByCd1), "COD");
}

// The cursors are rebuilt as one: a write that fails part way, after SHIPBY and PAYBY were made
// again, leaves every cursor as the previous build made it, closed.
TEST_F(LookupCursorsTest, AFailedRebuildLeavesEveryCursorAsBefore) {
    addLookup({{"SHIPBY", "UPS", "Ground"}, {"PAYBY", "CASH", "Cash"}, {"TERMS", "COD", "Cash"}});
    openLookup();
    MkLkVars(*g);
    {
        engine::OpenTable edit(data, data::Lookup::kTable);
        for (edit.goTop(); !edit.eof(); edit.skip()) {
            // With each code now NEW, a cursor that kept part of the failed rebuild would show it
            // in place of its old code.
            edit.replace(data::Lookup::lucode, engine::Value("NEW"));
        }
    }
    temp->failNthWrite(7);
    EXPECT_THROW(MkLkVars(*g), engine::GeneralFailure);
    // Zero turns the planned failure off, so the checks below can use the temporary store
    // normally.
    temp->failNthWrite(0);

    for (const auto& [cursor, code] :
         {std::pair{"SHIPBY", "UPS"}, std::pair{"PAYBY", "CASH"}, std::pair{"TERMS", "COD"}}) {
        SCOPED_TRACE(cursor);
        EXPECT_EQ(g->workAreas().find(cursor), nullptr);
        // The failed run left the cursors closed, so their tables are opened directly from the
        // temporary store.
        engine::OpenTable previous(temp, cursor);
        EXPECT_EQ(previous.recordCount(), 1);
        EXPECT_EQ(engine::trim(previous.text(data::Lookup::lucode)), code);
    }
}

TEST_F(LookupCursorsTest, LookupAtEndStaysAtEnd) {
    addLookup({{"TERMS", "COD", "Cash"}});
    engine::OpenTable& lookup = openLookup();
    lookup.goBottom();
    // One step past the last record. There is no record to return to from here, so restoring this
    // position is a case of its own.
    lookup.skip();
    ASSERT_TRUE(lookup.eof());

    MkLkVars(*g);

    EXPECT_TRUE(lookup.eof());
}

} // namespace
} // namespace zentu::settings::test
