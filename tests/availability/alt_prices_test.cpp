/*
 * Runs OpenAltPrice and ResetAltPrices against real price tables in a temporary data folder. SetUp
 * writes the price files and the AltPricing rows that name them by type and code. The opening
 * tests compare the list of opened files, gvAltPriceFn and the dialog transcript with what is
 * expected. The repricing test opens a file first, fills tmpitems through line(), runs the reset
 * and reads the lines back through prices(). Table-driven tests rebuild the whole fixture for each
 * case, so no opened file carries over.
 */
#include "availability/alt_prices.h"
#include "availability_fixture.h"
#include "data/settings.h"

namespace zentu::availability::test {
namespace {

using platform::Answer;

// AltPricing with a row per sales person and price files in folders under the data folder.
class AltPricesTest : public AvailabilityFixture {
protected:
    // The base SetUp comes first because it makes g and data. AltPricing must be in use before the
    // first rep() call, which finds the table through the work areas.
    void SetUp() override {
        AvailabilityFixture::SetUp();
        data->createTable(data::AltPricing::definition());
        g->workAreas().use(data, data::AltPricing::kTable, engine::UseMode::Shared,
                           engine::Buffering::Row);
        priceFile("prices", "REPJD", {{"CHAIR", 2.5}, {"TABLE", 9}});
        priceFile("prices", "SHARED", {{"CHAIR", 1}});
        rep("REP", "JD", "PRICES\\REPJD");
        // Names the same file as the CD row, in lower case and with a forward slash. The tests
        // expect both spellings to end in one alias, listed as PRICES\SHARED.
        rep("REP", "AB", "prices/shared");
        rep("REP", "CD", "PRICES\\SHARED");
        rep("REP", "NF", "PRICES\\NOFILE");
        rep("REP", "BL", "");
        // This row and the next name paths outside the data folder; both are expected to give the
        // same NOT FOUND warning as a missing file.
        rep("REP", "UP", "..\\PRICES\\REPJD");
        rep("REP", "AS", "/etc/passwd");
        // The file exists, but priceFile() gives it only the item tag, so the tests expect this
        // row to be answered like a missing file.
        rep("REP", "TG", "PRICES\\REPJD", "NOSUCHTAG");
    }

    // Makes the folder if needed and appends the prices to the table in it, with an index on the
    // part number. A second call for the same table adds rows to it instead of creating it again.
    void priceFile(const std::string& folder, const std::string& table,
                   const std::vector<std::pair<std::string, double>>& prices) {
        std::filesystem::create_directories(m_root / "data" / folder);
        auto store = engine::Store::open(m_root / "data" / folder);
        if (!store->hasTable(table)) {
            engine::TableDef def{table,
                                 {{"partnumbr", engine::FieldType::Character, 15},
                                  {"price", engine::FieldType::Numeric, 10, 2}},
                                 {{"item", "partnumbr", ""}}};
            store->createTable(def);
        }
        engine::OpenTable t(store, table);
        for (const auto& [item, price] : prices)
            t.append({{"partnumbr", item}, {"price", price}});
    }

    // The default tag ITEM matches the item index that priceFile() creates, apart from case.
    void rep(const std::string& type, const std::string& code, const std::string& fspec,
             const std::string& tag = "ITEM") {
        g->workAreas()
            .find(data::AltPricing::kTable)
            ->append({{std::string(data::AltPricing::alttype), type},
                      {std::string(data::AltPricing::altcode), code},
                      {std::string(data::AltPricing::altfspec), fspec},
                      {std::string(data::AltPricing::alttag), tag}});
    }

    // The list of opened files, one "key|file|alias" line per row in use, and gvAltPriceFn.
    std::string sources() const {
        std::string out;
        for (const auto& row : g->altpricesources) {
            // Rows in use come first, so the first blank key ends the list. With no file opened
            // the result is just "fn=" and the alias.
            if (trimmed(row[0]).empty())
                break;
            out += row[0] + "|" + row[1] + "|" + row[2] + "\n";
        }
        return out + "fn=" + g->gvAltPriceFn;
    }

    // Writes line n of tmpitems, appending blank records until it exists. The fixture leaves one
    // blank record, so line(1) appends nothing and a following line(2) appends one.
    void line(std::int64_t n, const std::string& item, double price1, double price2) {
        engine::OpenTable& lines = *g->workAreas().find("tmpitems");
        while (lines.recordCount() < n)
            lines.appendBlank();
        lines.go(n);
        lines.replace({{data::OrdItem::partnumbr, item},
                       {data::OrdItem::price1, price1},
                       {data::OrdItem::price2, price2}});
    }

    // Leaves tmpitems on its last line, so a check of the current record has to come before this
    // call.
    std::string prices() const {
        engine::OpenTable& lines = *g->workAreas().find("tmpitems");
        std::string out;
        for (std::int64_t n = 1; n <= lines.recordCount(); ++n) {
            lines.go(n);
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%s %.2f/%.2f\n",
                          trimmed(lines.text(data::OrdItem::partnumbr)).c_str(),
                          lines.number(data::OrdItem::price1), lines.number(data::OrdItem::price2));
            out += buffer;
        }
        return out;
    }
};

const std::string kUsed = "message \"Note\" [Ok] Alternate price file will be used. -> Ok\n";

// Sharing goes by the file as well as by the key: CD opens SHARED as ALTPRICE1, JD opens REPJD as
// ALTPRICE2, then AB adds its own row with ALTPRICE1 and gvAltPriceFn returns to ALTPRICE1.
TEST_F(AltPricesTest, PriceFilesAreOpenedOnceAndSharedByKeyAndByFile) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> calls;
        const char* sources;
        // One letter per call: N for the note that the file will be used, W for the warning. Empty
        // where the single call says nothing.
        const char* transcript;
    } cases[] = {
        {"lower case finds the row",
         {{"rep", "jd"}},
         "REPJDPRICE|PRICES\\REPJD|ALTPRICE1\nfn=ALTPRICE1",
         "N"},
        {"the same key twice opens once",
         {{"REP", "JD"}, {"REP", "JD "}},
         "REPJDPRICE|PRICES\\REPJD|ALTPRICE1\nfn=ALTPRICE1",
         "NN"},
        {"two keys naming one file share its alias",
         {{"REP", "CD"}, {"REP", "JD"}, {"rep", "ab"}},
         "REPCDPRICE|PRICES\\SHARED|ALTPRICE1\nREPJDPRICE|PRICES\\REPJD|ALTPRICE2\n"
         "REPABPRICE|PRICES\\SHARED|ALTPRICE1\nfn=ALTPRICE1",
         "NNN"},
        {"a missing file", {{"REP", "NF"}}, "fn=", "W"},
        {"a blank file name says nothing", {{"REP", "BL"}}, "fn=", ""},
        {"no row says nothing", {{"REP", "ZZ"}}, "fn=", ""},
        {"a name climbing out of the data folder", {{"REP", "UP"}}, "fn=", "W"},
        {"an absolute name", {{"REP", "AS"}}, "fn=", "W"},
        {"a tag the file does not have", {{"REP", "TG"}}, "fn=", "W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case drops that state and starts with
        // a new folder, new globals and a cleared transcript.
        TearDown();
        SetUp();
        std::string expected;
        std::size_t call = 0;
        for (const auto& [type, code] : c.calls) {
            OpenAltPrice(*g, type, code);
            // For an empty transcript this reads the terminating null, which matches neither
            // letter and adds no message.
            const char kind = c.transcript[call++];
            if (kind == 'N')
                expected += kUsed;
            if (kind == 'W')
                expected += "message \"Warning\" [Ok] Specified alternate price file NOT FOUND "
                            "for: " +
                            padded(upper(type), 10) + padded(upper(code), 10) + " -> Ok\n";
        }
        EXPECT_EQ(sources(), c.sources);
        EXPECT_EQ(dialogs.transcript(), expected);
    }
}

TEST_F(AltPricesTest, TwoKeysOfOneFileShareOneOpenTable) {
    OpenAltPrice(*g, "REP", "CD");
    OpenAltPrice(*g, "REP", "AB");
    EXPECT_EQ(sources(), "REPCDPRICE|PRICES\\SHARED|ALTPRICE1\n"
                         "REPABPRICE|PRICES\\SHARED|ALTPRICE1\nfn=ALTPRICE1");
    // Closing everything also closes AltPricing, so it is put in use again below. With the list
    // back to one blank row, numbering restarts at ALTPRICE1, which must now be REPJD and not the
    // SHARED table opened before.
    g->workAreas().closeAll();
    g->altpricesources = {{}};
    g->workAreas().use(data, data::AltPricing::kTable, engine::UseMode::Shared,
                       engine::Buffering::Row);
    OpenAltPrice(*g, "REP", "JD");
    EXPECT_EQ(sources(), "REPJDPRICE|PRICES\\REPJD|ALTPRICE1\nfn=ALTPRICE1");
    ASSERT_NE(g->workAreas().find("ALTPRICE1"), nullptr);
    EXPECT_EQ(g->workAreas().find("ALTPRICE1")->tableName(), "REPJD");
}

// With REPJD open, accepting turns CHAIR from 3.00 to 2.50 and TABLE from 0 to 9.00. X and TENT
// are not in the file and keep their prices, and price2 of CHAIR stays 3.00.
TEST_F(AltPricesTest, RepricingChangesTheLinesTheFileHoldsAfterAsking) {
    struct Case {
        const char* name;
        std::optional<Answer> answer;
        // When false, every line starts at zero and no question is expected, which is why that
        // case scripts no answer.
        bool priced;
        const char* prices;
        const char* transcript;
        int moneyRuns;
    } cases[] = {
        {"accepted", Answer::Yes, true,
         "CHAIR 2.50/3.00\nX 4.00/0.00\nTENT 7.00/0.00\n 0.00/0.00\nTABLE 9.00/0.00\n",
         "message \"Confirmation Required.\" [YesNo] About to use new alternate pricing for ALL "
         "items. / Ok to proceed? -> Yes\n",
         2},
        {"refused", Answer::No, true,
         "CHAIR 3.00/3.00\nX 4.00/0.00\nTENT 7.00/0.00\n 0.00/0.00\nTABLE 0.00/0.00\n",
         "message \"Confirmation Required.\" [YesNo] About to use new alternate pricing for ALL "
         "items. / Ok to proceed? -> No\nmessage \"Notice\" [Ok] NO Price Changes Done. -> Ok\n",
         0},
        {"nothing priced", std::nullopt, false,
         "CHAIR 0.00/0.00\nX 0.00/0.00\nTENT 0.00/0.00\n 0.00/0.00\nTABLE 0.00/0.00\n", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenAltPrice(*g, "REP", "JD");
        // Drops the note OpenAltPrice has just shown, so the transcript holds only the messages of
        // the reset.
        dialogs.clearTranscript();
        line(1, "CHAIR", c.priced ? 3 : 0, c.priced ? 3 : 0);
        line(2, "X", c.priced ? 4 : 0, 0);
        line(3, "TENT", c.priced ? 7 : 0, 0);
        line(4, "", 0, 0);
        line(5, "TABLE", 0, 0);
        // Parks the table on the third line, to check that the reset comes back to it.
        g->workAreas().find("tmpitems")->go(3);
        if (c.answer)
            dialogs.answer(*c.answer);
        int moneyRuns = 0;
        int totals = 0;
        // The first callback is expected twice on acceptance, as many times as there are repriced
        // lines (CHAIR and TABLE); the second once, and neither otherwise.
        ResetAltPrices(*g,
                       {[&](shell::Globals&) { ++moneyRuns; }, [&](shell::Globals&) { ++totals; }});
        EXPECT_EQ(moneyRuns, c.moneyRuns);
        EXPECT_EQ(totals, c.answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(g->workAreas().find("tmpitems")->recno(), 3);
        EXPECT_EQ(prices(), c.prices);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
    }
}

} // namespace
} // namespace zentu::availability::test
