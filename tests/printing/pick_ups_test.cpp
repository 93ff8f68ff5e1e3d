// The pick-up run: which orders come back in the range, the lists and the summary.
#include "printing_fixture.h"

#include "printing/pick_ups.h"

#include "shell/procedure_registry.h"

namespace zentu::printing::test {
namespace {

using platform::Answer;

// Puts each captured text item on its own line, in capture order, so a test can compare positions
// with find() to check the printed sequence as well as what is present.
std::string documentText(const report::Document& document) {
    std::string out;
    for (const report::TextItem& item : report::captureText(document)) {
        out += item.text + "\n";
    }
    return out;
}

// Replaces the date dialog and the opening of the tables with lambdas on prints. Both capture
// this, so they see the values a test has set by the time PickUpSt calls them; a test changes
// rangeStart and rangeEnd before the call and needs no further wiring.
class PickUps : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        g->gvWsDate = day(25);
        // Back on 06/25: PLACED, held PICKED, QUOTE, CANCELLED, IN, POSTED, and a PLACED order
        // without lines; back on 06/27: PLACED, after the range.
        order("0000901", "PLACED", "Y", 25,
              {{"CHAIR", 2, {{d::OrdItem::indt, stamp(26, 9)}}},
               {"TABLE", 1, {{d::OrdItem::indt, stamp(25, 15)}}}});
        order("0000902", "PICKED", "", 25, {{"TENT", 1, {{d::OrdItem::indt, stamp(25, 12)}}}});
        order("0000903", "QUOTE", "Y", 25, {{"LINEN", 1}});
        order("0000904", "CANCELLED", "Y", 25, {{"LINEN", 2}});
        order("0000905", "IN", "Y", 25, {{"LINEN", 3}});
        order("0000906", "POSTED", "Y", 25, {{"LINEN", 4}});
        order("0000907", "PLACED", "Y", 25, {});
        order("0000908", "PLACED", "Y", 27, {{"CHAIR", 8}});
        prints.printing = &services;
        // The range does not come back as a return value: it is stored in stdt and endt of the
        // MiscData record, so both must be set here before PickUpSt goes on.
        prints.getDates = [this] {
            set(d::MiscData::kTable, {{d::MiscData::stdt, Value(day(rangeStart))},
                                      {d::MiscData::endt, Value(day(rangeEnd))}});
        };
        prints.down.procedures = &procedures;
        // Opens the tables again in the fixture's work areas and records that it ran. The co_ctrl
        // argument is the alias under which Co-Ctrl is looked up later, and goTop puts MiscData on
        // a record.
        prints.down.openWorkingSet = [this](shell::Globals&) {
            auto& areas = g->workAreas();
            areas.use(data, d::Order::kTable);
            areas.use(data, d::OrdItem::kTable);
            areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                      "co_ctrl");
            areas.use(temp, d::MiscData::kTable).goTop();
            reopened = true;
        };
    }

    static engine::Date day(int d) { return engine::Date::fromYmd(2026, 6, d); }
    // The hour is turned into seconds of the day, so stamp(25, 15) is 06/25 at 54000 seconds.
    static Value stamp(int d, int hour) { return Value(engine::DateTime(day(d), hour * 3600)); }

    // Every order here ships on 06/20, while in is the day the order comes back. The billing name
    // repeats the number, which gives each order its own recognisable text in the summary.
    void order(const std::string& number, const char* status, const char* cleared, int in,
               const std::vector<Line>& lines) {
        addOrder(number,
                 {{d::Order::status, Value(status)},
                  {d::Order::cleared, Value(cleared)},
                  {d::Order::toshipdt, Value(day(20))},
                  {d::Order::instoredt, Value(day(in))},
                  {d::Order::billco, Value("Party " + number)}},
                 lines);
    }

    shell::ProcedureRegistry procedures;
    WindowsDownPrints prints;
    int rangeStart = 25;
    int rangeEnd = 26;
    bool reopened = false;
};

// Order 0000901 is due back on the 25th, but its CHAIR line on the 26th, so the chairs must follow
// the TENT of 0000902. TABLE at 15:00 precedes TENT at 12:00 on the same day: the hour does not
// count, the order number does.
TEST_F(PickUps, OpenOrdersComingBackAreListedLinesByTheirInDate) {
    // Answers are used up in the order they are queued: the first goes to the question about the
    // summary listing, the second to the one about the item summary.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No); // no item summary
    PickUpSt(*g, prints);
    // One run is the lists, which no answer controls, and the other is the summary asked for with
    // Yes.
    ASSERT_EQ(presenter->runs.size(), 2u) << dialogs.transcript();
    EXPECT_TRUE(reopened);
    // The lists: only lines of placed and picked orders, by each line's in date, then order.
    const std::string lists = documentText(presenter->documents.at(0));
    const auto at = [&lists](const char* text) { return lists.find(text); };
    EXPECT_LT(at("TABLE"), at("TENT"));
    EXPECT_LT(at("TENT"), at("CHAIR"));
    // 0000907 is missing here because it has no line to list, and 0000908 because the 27th lies
    // past the end of the range, the 26th.
    for (const char* gone : {"0000903", "0000904", "0000905", "0000906", "0000907", "0000908"}) {
        EXPECT_EQ(lists.find(gone), std::string::npos) << gone;
    }
    // The summary: the order without lines too.
    const std::string summary = documentText(presenter->documents.at(1));
    for (const char* listed : {"0000901", "0000902", "0000907"}) {
        EXPECT_NE(summary.find(listed), std::string::npos) << listed;
    }
    EXPECT_EQ(summary.find("0000903"), std::string::npos);
    // Both questions must have been asked; a skipped one would leave its answer in the queue.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// Moving the range to 27-28 leaves out the orders of the 25th and brings in 0000908 together with
// the two orders added below.
TEST_F(PickUps, TheItemSummaryTotalsEachItemOnce) {
    rangeStart = 27;
    rangeEnd = 28;
    // The lines cover what the item summary treats differently: an item that repeats across
    // orders, a kit beside its part, a text line with quantity 0 and a wholly empty line, which
    // does not appear in the result.
    order("0000911", "PLACED", "Y", 28,
          {{"CHAIR", 2, {{d::OrdItem::partdesc, Value("Chair white")}}},
           {"TENTKIT",
            1,
            {{d::OrdItem::kit, Value(true)}, {d::OrdItem::partdesc, Value("Tent kit")}}},
           {"TENTPOLE", 4, {{d::OrdItem::partdesc, Value("Tent pole")}}},
           {"X", 0, {{d::OrdItem::xitmtxt, Value("Gate code 1234")}}},
           {"", 0}});
    order("0000912", "PLACED", "Y", 28,
          {{"CHAIR", 3, {{d::OrdItem::partdesc, Value("Chair white")}}},
           {"X", 0, {{d::OrdItem::xitmtxt, Value("Ring the bell")}}},
           {"TENTPOLE", 2, {{d::OrdItem::partdesc, Value("Tent pole")}}},
           {"ARCH", 1, {{d::OrdItem::partdesc, Value("Arch wooden")}}}});
    dialogs.answer(Answer::No);  // no summary listing
    dialogs.answer(Answer::Yes); // the item summary
    PickUpSt(*g, prints);
    EXPECT_NE(dialogs.transcript().find("Would you like a Super Summary of the items in this "
                                        "batch of orders?"),
              std::string::npos);
    ASSERT_EQ(presenter->runs.size(), 2u);
    // The totals are read from the work table that the item summary leaves behind, through a
    // separate shared opening of it.
    OpenTable lines(temp, kTmpItmPk, engine::UseMode::Shared);
    // Blank descriptions sort first, so the two X lines come before "Arch wooden" and "Tent pole".
    // The X lines keep separate rows although they share a part number, because each carries its
    // own text.
    lines.setOrder("partdesc");
    std::string summary;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        char qty[16];
        // %g drops needless decimals, so a total of 13 is written as "13".
        std::snprintf(qty, sizeof qty, "%g", lines.number(d::OrdItem::orderqnty));
        summary += std::string(engine::trimRight(lines.text(d::OrdItem::partnumbr))) + " " + qty +
                   " " + std::string(engine::trimRight(lines.text(note1))) + "\n";
    }
    // The chairs of 0000908 (8, no description) come first in row order and carry the total
    // with the 2 and 3 of the two new orders; the kit line is gone, its poles totalled.
    EXPECT_EQ(summary, "CHAIR 13 (TOTAL)\nX 0 \nX 0 \nARCH 1 \nTENTPOLE 6 (TOTAL)\n");
}

TEST_F(PickUps, NothingPrintsWithoutARangeOrOrders) {
    // A start of 26 with an end of 25 stands for leaving the date dialog; 28 to 30 is a proper
    // range that begins after the last return, on the 27th.
    const struct {
        const char* name;
        int start, end;
        const char* said;
    } cases[] = {{"dates quit", 26, 25, ""}, {"no order back", 28, 30, "No orders found."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        rangeStart = c.start;
        rangeEnd = c.end;
        PickUpSt(*g, prints);
        EXPECT_NE(dialogs.transcript().find(c.said), std::string::npos) << dialogs.transcript();
        EXPECT_TRUE(presenter->runs.empty());
        // The tables are reopened only on a run that gets as far as printing, so both early exits
        // must leave the flag false.
        EXPECT_FALSE(reopened);
    }
    // The transcript is cleared at the top of each pass, so this message belongs to the last case,
    // the range without orders.
    EXPECT_NE(dialogs.transcript().find("No orders to be printed."), std::string::npos);
}

TEST_F(PickUps, TheListsReadBackFromPdf) {
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    PickUpSt(*g, prints);
    // With both questions answered Yes the documents arrive as lists, summary and item summary,
    // which is the order the indexes below rely on.
    ASSERT_EQ(presenter->documents.size(), 3u);
    const std::string lists = readBackPdf(presenter->documents[0], pdfFolder / "prepckup.pdf");
    const std::string summary = readBackPdf(presenter->documents[1], pdfFolder / "pickups.pdf");
    const std::string items = readBackPdf(presenter->documents[2], pdfFolder / "PickupSS.pdf");
    EXPECT_NE(lists.find("PICK-UP LIST\n Order # 0000901\n Date 06/15/2026\n Return 06/25/2026"),
              std::string::npos)
        << lists;
    EXPECT_NE(lists.find(" 1 TENT\n"), std::string::npos) << lists;
    EXPECT_EQ(lists.find("0000907"), std::string::npos) << lists;
    // The count of 3 includes 0000907, which has no lines and is absent from the lists.
    EXPECT_NE(summary.find("06/25/2026 0000901 PLACED Party 0000901\n"
                           "06/25/2026 0000902 PICKED Party 0000902\n"
                           "06/25/2026 0000907 PLACED Party 0000907\nOrders 3"),
              std::string::npos)
        << summary;
    EXPECT_NE(items.find("ITEMS TO PICK UP"), std::string::npos) << items;
    // No item occurs twice in this range, so the quantities are those of the order lines, without
    // a total note.
    EXPECT_NE(items.find(" 2 CHAIR\n 1 TABLE\n 1 TENT"), std::string::npos) << items;
}

} // namespace
} // namespace zentu::printing::test
