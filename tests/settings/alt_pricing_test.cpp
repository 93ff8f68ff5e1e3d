/*
 * Tests the alternate pricing form and the procedure that opens it, on a table made as the company
 * form makes it. openSources fills the table and leaves it open in typecode order. Inside the
 * procedure's callback the table stands in record order, and typecode order is back once the
 * procedure returns. Messages are read from the dialog transcript, which is cleared before a step
 * that is to be judged alone.
 */
#include "settings/alt_pricing.h"

#include "settings_fixture.h"

namespace zentu::settings::test {
namespace {

namespace d = data;

class AltPricingTest : public SettingsFixture {
protected:
    // AltPricing as the company form makes it, with sources {type, code} after its blank one,
    // opened as start-up opens it.
    engine::OpenTable& openSources(const std::vector<std::pair<std::string, std::string>>& rows) {
        data->createTable(d::AltPricing::definitionAsMade());
        {
            // A separate handle fills the table and is gone at the closing brace, before the
            // shared work area opens. The blank row goes in first as record 1, so the given
            // sources start at record 2.
            engine::OpenTable sources(data, d::AltPricing::kTable);
            sources.appendBlank();
            for (const auto& [type, code] : rows) {
                sources.append({{std::string(d::AltPricing::alttype), type},
                                {std::string(d::AltPricing::altcode), code}});
            }
        }
        engine::OpenTable& sources = g->workAreas().use(
            data, d::AltPricing::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        sources.setOrder("typecode");
        return sources;
    }
};

TEST_F(AltPricingTest, TheProcedureNeedsTheTableAndPutsTypecodeOrderBack) {
    bool opened = false;
    AltPricingProc(*g, [&] { opened = true; });
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Error\" [Ok] Alt Pricing file not ready for use. -> Ok\n");

    // ZZ is stored before AA so that the two orders differ. Two steps on from the blank row reach
    // AA in record order, but would reach ZZ in typecode order.
    engine::OpenTable& sources = openSources({{"REP", "ZZ"}, {"REP", "AA"}});
    g->gvUserRights = "CLERK"; // no rights are asked for
    AltPricingProc(*g, [&] {
        opened = true;
        AltPricingForm form(*g);
        EXPECT_EQ(form.recordNumber(), 1);
        EXPECT_EQ(sources.order(), "");
        dialogs.clearTranscript();
        form.prior();
        EXPECT_EQ(dialogs.transcript(), "note AT BEGINNING (3000 ms) -> no key\n");
        form.next();
        form.next();
        EXPECT_EQ(form.shown(d::AltPricing::altcode), "AA");
        dialogs.clearTranscript();
        form.next();
        EXPECT_EQ(dialogs.transcript(), "note AT END (3000 ms) -> no key\n");
        EXPECT_EQ(form.recordNumber(), 3);
        form.create();
        EXPECT_EQ(form.recordNumber(), 4);
        EXPECT_TRUE(form.fieldLeft(d::AltPricing::alttype, "rep"));
        EXPECT_TRUE(form.fieldLeft(d::AltPricing::altcode, "mm"));
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(sources.order(), "typecode");
    std::string order;
    for (sources.goTop(); !sources.eof(); sources.skip()) {
        order += std::string(engine::trim(sources.text(d::AltPricing::altcode))) + " ";
    }
    // The leading blank is the empty row's code with its separator. The new "mm" comes back in
    // capitals and sorts between AA and ZZ, though it was stored last.
    EXPECT_EQ(order, " AA MM ZZ ");
}

TEST_F(AltPricingTest, APriceFileMustLieUnderTheDataFolder) {
    openSources({});
    AltPricingForm form(*g);
    // A path is judged by where it ends up: "PRICES\..\..\X" goes one folder down and two up, so
    // it leaves the data folder. An empty path is accepted.
    const std::pair<const char*, bool> cases[] = {
        {"PRICES\\REPJD", true}, {"REPJD", true},   {"", true},    {"..\\X", false},
        {"/etc/x", false},       {"C:\\X", false},  {"\\X", false}, {"PRICES\\..\\..\\X", false},
    };
    for (const auto& [path, taken] : cases) {
        SCOPED_TRACE(path);
        dialogs.clearTranscript();
        // Each case starts from a known accepted path, so a refusal shows as that path being kept.
        ASSERT_TRUE(form.fieldLeft(d::AltPricing::altfspec, "PRICES\\OLD"));
        EXPECT_EQ(form.fieldLeft(d::AltPricing::altfspec, path), taken);
        EXPECT_EQ(form.shown(d::AltPricing::altfspec), taken ? path : "PRICES\\OLD");
        EXPECT_EQ(dialogs.transcript(),
                  taken ? "" : "message \"Price file not changed.\" [Ok] The price file must lie "
                               "under the data folder. -> Ok\n");
    }
}

} // namespace
} // namespace zentu::settings::test
