// Pick batches after the fact: the number typed, the reprint of a batch and the remaking of its
// batch tables.
#include "printing_fixture.h"

#include "printing/pick_batches.h"

namespace zentu::printing::test {
namespace {

using platform::Answer;

// Orders with chosen picking and clearing dates, for a batch that is reprinted by the first and
// remade by the second. What the user would type or answer is supplied by the tests.
class PickBatches : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        g->ctrldir = g->datadir;
        m_root.make("Company1/Quillar/Data/batches");
        // Dates are counted back from the fixture's clock, so the orders stay on the same side of
        // the limits whatever day it shows.
        const engine::Date today = g->clock().today();
        // Batch 036: picked 10 days ago and cleared 10 days ago; picked and cleared 400 days
        // ago; cleared 100 days ago but picked 100 days ago. Batch 037 and a blank batch.
        order("0000801", "036", today.addDays(-10), today.addDays(-10),
              {{"CHAIR", 2}, {"TABLE", 1}});
        order("0000802", "036", today.addDays(-400), today.addDays(-400), {{"TENT", 1}});
        order("0000803", "036", today.addDays(-100), today.addDays(-100), {{"LINEN", 4}});
        order("0000804", "037", today.addDays(-5), today.addDays(-5), {{"CHAIR", 9}});
        // Has neither a batch number nor a picking date; it is the order that the remaking of
        // batch 000 is expected to find.
        order("0000805", "", {}, today.addDays(-5), {{"PLATE", 3}});
        prints.printing = &services;
        // Hands a preview to the recording presenter, so a reprint can be read from its documents
        // and runs.
        prints.preview = [this](const report::Document& pages) {
            presenter->preview(pages, *writer);
        };
    }

    void order(const std::string& number, const char* batch, engine::Date picked,
               engine::Date cleared, const std::vector<Line>& lines) {
        addOrder(number,
                 {{d::Order::status, Value("PICKED")},
                  {d::Order::batchnum, Value(batch)},
                  {d::Order::pickdt, Value(picked)},
                  {d::Order::cleardt, Value(cleared)},
                  {d::Order::billco, Value("Party " + number)}},
                 lines);
    }

    // The object lasts for this call alone. What was typed is read back later through a new
    // GetBatch, so the number is kept in the globals.
    void typeBatch(const std::string& typed) { GetBatch(*g).leave(typed); }

    // The order numbers, or order and item numbers, of a batch table.
    std::string batchTable(const std::string& name, bool lines) {
        auto batches = engine::Store::open(g->paths().resolve(g->datadir + "batches\\"));
        // A missing table gives "(none)" and an empty one an empty string, so a test can tell an
        // erased table from an emptied one.
        if (!batches->hasTable(name)) {
            return "(none)";
        }
        OpenTable t(batches, name, engine::UseMode::Shared);
        std::string out;
        for (t.goTop(); !t.eof(); t.skip()) {
            // The item lines carry the order number under the same field name, so one loop serves
            // both kinds of table.
            out += t.text(d::Order::ordernumbr) +
                   (lines ? " " + std::string(engine::trimRight(t.text(d::OrdItem::partnumbr)))
                          : std::string()) +
                   "\n";
        }
        return out;
    }

    WindowsDownPrints prints;
};

TEST_F(PickBatches, TheNumberTypedIsThreeDigits) {
    const struct {
        const char* typed;
        // Short numbers are filled up with zeros and text without digits becomes 000, but blanks
        // stay blank, which is also what quitting leaves.
        const char* kept;
    } cases[] = {{"7", "007"}, {"ab", "000"}, {"41", "041"}, {"   ", "   "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeBatch(c.typed);
        EXPECT_EQ(GetBatch(*g).number(), c.kept);
    }
    GetBatch(*g).quit();
    EXPECT_EQ(GetBatch(*g).number(), "   ");

    EXPECT_EQ(batchNumber(Value(36.0)), "036");
    EXPECT_EQ(batchNumber(Value("36")), "036");
    // Just the last three digits count, so 1036 gives 036. Unlike the typed entry, text that is no
    // number gives an empty string here and not 000.
    EXPECT_EQ(batchNumber(Value(" 1036 ")), "036");
    EXPECT_EQ(batchNumber(Value("ab")), "");
    EXPECT_EQ(batchNumber(Value(true)), "");
}

TEST_F(PickBatches, AReprintShowsTheBatchPickedWithinTheYear) {
    dialogs.answer(Answer::Ok);
    // The callback plays the part of the entry form: it runs inside PrtBatch, so the answer to the
    // question that follows must be queued before the call.
    PrtBatch(*g, prints, [this] { typeBatch("36"); });
    EXPECT_NE(dialogs.transcript().find("RePrint batch 036."), std::string::npos)
        << dialogs.transcript();
    ASSERT_EQ(presenter->runs.size(), 2u);
    std::string shown;
    for (const report::TextItem& item : report::captureText(presenter->documents.at(0))) {
        shown += item.text + "\n";
    }
    // Orders picked 10 and 100 days ago are shown. The one picked 400 days ago is too old, and
    // 0000804 belongs to batch 037.
    EXPECT_NE(shown.find("0000801"), std::string::npos);
    EXPECT_NE(shown.find("0000803"), std::string::npos);
    EXPECT_EQ(shown.find("0000802"), std::string::npos);
    EXPECT_EQ(shown.find("0000804"), std::string::npos);
}

// Three ways out, none of which prints: quitting the entry, a batch without orders, whose message
// waits for a key, and Cancel at the question for batch 037, which does have an order.
TEST_F(PickBatches, AReprintEndsOnNoBatchNoOrdersOrCancel) {
    PrtBatch(*g, prints, [this] { GetBatch(*g).quit(); });
    dialogs.pressKey();
    PrtBatch(*g, prints, [this] { typeBatch("99"); });
    dialogs.answer(Answer::Cancel);
    PrtBatch(*g, prints, [this] { typeBatch("37"); });
    EXPECT_NE(dialogs.transcript().find("No orders found for batch 099."), std::string::npos)
        << dialogs.transcript();
    // Shows that the key and the Cancel were really asked for, so the runs did not all end at the
    // first step.
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_TRUE(presenter->runs.empty());
}

// Goes by the clearing date: of batch 036 only 0000801, cleared 10 days ago, is within 90 days,
// while 100 and 400 days are out. The reprint, with its limit of a year, still takes the order of
// 100 days ago.
TEST_F(PickBatches, RemakingTakesTheBatchClearedWithin90Days) {
    const struct {
        const char* name;
        Value number;
        const char* table;
        const char* orders;
        const char* lines;
    } cases[] = {
        {"number", Value(36.0), "036", "0000801\n", "0000801 CHAIR\n0000801 TABLE\n"},
        {"text", Value("36"), "036", "0000801\n", "0000801 CHAIR\n0000801 TABLE\n"},
        {"blank counts as 0", Value("000"), "000", "0000805\n", "0000805 PLATE\n"},
    };
    // The first two cases remake the same tables, so the second also shows that records are
    // replaced and not added to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.answer(Answer::Ok);
        ReBatch(*g, c.number);
        // For batch 036 the orders go to bord036 and their item lines to bordi036.
        EXPECT_EQ(batchTable(std::string("bord") + c.table, false), c.orders);
        EXPECT_EQ(batchTable(std::string("bordi") + c.table, true), c.lines);
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(PickBatches, RemakingEmptiesTheOldContentAndErasesTheOlderBatchFile) {
    auto batches = engine::Store::open(g->paths().resolve(g->datadir + "batches\\"));
    // Borrows the fields of the order table under the name of a batch table, without its index
    // tags, to stand for an earlier making of the batch.
    engine::TableDef old = data->definition(d::Order::kTable);
    old.name = "bord036";
    old.tags = {};
    batches->createTable(old);
    {
        // The block closes the table before the remake, which could not open it while this
        // exclusive use lasts.
        OpenTable bord(batches, "bord036", engine::UseMode::Exclusive);
        bord.append({{std::string(d::Order::ordernumbr), Value("0000999")}});
    }
    batches->createTable({"batch036", {engine::charField("ordernumbr", 7)}, {}});
    batches.reset();

    // Cancel must leave the old record in place, so nothing may be emptied before the question is
    // answered.
    dialogs.answer(Answer::Cancel);
    ReBatch(*g, Value("36"));
    EXPECT_EQ(batchTable("bord036", false), "0000999\n");

    dialogs.answer(Answer::Ok);
    ReBatch(*g, Value("36"));
    EXPECT_EQ(batchTable("bord036", false), "0000801\n");
    // The batch036 table is erased and not just emptied, which would give an empty string here.
    EXPECT_EQ(batchTable("batch036", false), "(none)");

    dialogs.pressKey();
    // Not a number, so the user gets a message that waits for a key, and no question.
    ReBatch(*g, Value("x1"));
    EXPECT_NE(
        dialogs.transcript().find("parameter needs to be passed to pgm e.g. DO REBATCH WITH 36"),
        std::string::npos);
}

} // namespace
} // namespace zentu::printing::test
