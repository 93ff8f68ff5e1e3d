/*
 * Runs the overbooking reports and the check after a stock loss, from the questions to the printed
 * text. Tests write day and booking rows into a store, queue the dialog answers and call OverBkRp,
 * fillItemMaxima or overbyloss; the outcome is read from the dialog transcript, from work tables
 * left open in Globals or from the documents the presenter kept. The report dates travel through
 * the miscdata record, which the replaced GetDates fills, so a test that calls fillItemMaxima
 * directly has to call setRange itself. Answers must be queued before the call that asks for them.
 */
#include "availability/overbooking_reports.h"
#include "layout_reader.h"
#include "week_avail_fixture.h"

namespace zentu::availability::test {
namespace {

using platform::Answer;

// The week fixture with the report dates 03/08 to 03/14/2027, the report writer over the
// shipped layouts, and GetDates standing in as a range already typed.
class OverbookingReportsTest : public WeekAvailFixture {
protected:
    void SetUp() override {
        WeekAvailFixture::SetUp();
        g->gvWsDate = day(3, 8);
        g->gvCompany = "Fennwick Party Rentals";
        reportServices = services();
        // Both functions read the fixture when they are called, not when they are set, so a test
        // may change rangeStart or rangeEnd right up to the call of OverBkRp. The writer is lent
        // by pointer and stays owned by reader.
        reportServices.GetDates = [this] { setRange(rangeStart, rangeEnd); };
        reportServices.writer = [this] { return &reader.writer; };
    }

    void setRange(engine::Date start, engine::Date end) {
        engine::OpenTable& misc = g->workAreas().required("miscdata");
        misc.goTop();
        misc.replace({{d::MiscData::stdt, Value(start)}, {d::MiscData::endt, Value(end)}});
        misc.update();
    }

    // A table in a tag's order: "ITEM MM/DD/YYYY available" or "ITEM [order]" per row.
    std::string rows(std::string_view alias, std::string_view tag) const {
        // This is the work area's own table, not a second handle, so reading it here changes its
        // order and leaves it at the end.
        engine::OpenTable& t = g->workAreas().required(alias);
        t.setOrder(tag);
        std::string out;
        for (t.goTop(); !t.eof(); t.skip()) {
            out += trimmed(t.text(d::Avail::partnumbr));
            if (t.fieldIndex(d::AvailDtl::ordernumbr))
                out += " [" + t.text(d::AvailDtl::ordernumbr) + "]";
            else
                out += " " + platform::formatDate(t.date(d::Avail::date)) + " " +
                       whole(t.number(d::Avail::available));
            out += "\n";
        }
        return out;
    }

    // Three overbooked days of CHAIR (-2, -5 and one outside the range) and one of TABLE; CHAIR
    // booked by 0000042 on two days and 0000077 on one, TABLE by 0000042.
    void overbookings(const std::shared_ptr<engine::Store>& store, std::string_view days,
                      std::string_view detail) {
        // The numbers are owned and ordered: 5 - 7 = -2, 5 - 10 = -5. On 03/11 one CHAIR is to
        // spare, and 03/20, though deepest at -15, lies after the range; neither belongs in a
        // report for that range.
        dayRow(store, days, "CHAIR", day(3, 9), 5, 7);
        dayRow(store, days, "CHAIR", day(3, 10), 5, 10);
        dayRow(store, days, "CHAIR", day(3, 11), 5, 4);
        dayRow(store, days, "CHAIR", day(3, 20), 5, 20);
        dayRow(store, days, "TABLE", day(3, 12), 2, 3);
        detailRow(store, detail, "CHAIR", day(3, 9), "0000042", "WS1", 4);
        detailRow(store, detail, "CHAIR", day(3, 10), "0000042", "WS1", 4);
        detailRow(store, detail, "CHAIR", day(3, 10), "0000077", "WS1", 6);
        detailRow(store, detail, "CHAIR", day(3, 21), "0000099", "WS1", 6);
        detailRow(store, detail, "TABLE", day(3, 12), "0000042", "WS1", 3);
        savedOrder("0000042", "Acme Hall", day(3, 9), day(3, 12));
        savedOrder("0000077", "Birch Barn", day(3, 10), day(3, 10));
    }

    // Checks that the parts occur in this sequence, with anything between them. A missing part is
    // reported and leaves the position alone, so the parts after it are still looked for.
    void expectInOrder(const std::string& text, std::initializer_list<const char*> parts) {
        std::size_t at = 0;
        for (const char* part : parts) {
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
            if (found != std::string::npos)
                at = found;
        }
    }

    engine::Date rangeStart = day(3, 8);
    engine::Date rangeEnd = day(3, 14);
    LayoutReader reader{dialogs};
    AvailabilityServices reportServices;
};

TEST_F(OverbookingReportsTest, OnlyTheRentModesRunIt) {
    // The mode is tested first: neither the date note nor the menu shows up in the transcript.
    g->gvStartMode = "SALE";
    OverBkRp(*g, reportServices);
    EXPECT_EQ(dialogs.transcript(), "message \"Abandoning operation.\" [Ok] Must be in RENT mode "
                                    "to run this report. -> Ok\n");
}

TEST_F(OverbookingReportsTest, TwoChoicesHereFiveMultiSiteAndEscEnds) {
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        g->gvMultiSite = multi;
        dialogs.clearTranscript();
        // An empty answer stands for Esc. The menu is left before a report is run, so multi-site
        // mode can be switched on here without creating the shared tables.
        dialogs.answerChoice(std::nullopt);
        OverBkRp(*g, reportServices);
        const std::string two = "1) Daily List of Overages / 2) Item Maximum Overages Within Period";
        EXPECT_EQ(dialogs.transcript(),
                  "note Date Range for report will be 03/08/2027 - 03/14/2027 (kept shown)\n"
                  "choose \"Select Report\" " + two +
                      (multi ? " / 3) Company-wide Daily List of Overbookings / 4) Company-wide "
                               "Item Maximum Overages Within Period / 5) Item Maximum Overages "
                               "Within Period with Co-Wide Info Too"
                             : "") +
                      " -> (cancelled)\nremove note\n");
    }
    // 03/01 lies before the start on 03/08, so the run ends without even showing the date note or
    // the menu.
    rangeEnd = day(3, 1);
    dialogs.clearTranscript();
    OverBkRp(*g, reportServices);
    EXPECT_EQ(dialogs.transcript(), "") << "a start after the end cancels";
}

TEST_F(OverbookingReportsTest, ItemMaximaKeepEachItemsDeepestDayAndEachOrderOnce) {
    overbookings(data, d::Avail::kTable, d::AvailDtl::kTable);
    setRange(rangeStart, rangeEnd);
    fillItemMaxima(*g, false, d::AvailDtl::kTable);
    // CHAIR's two overbooked days give one row with the deeper -5, and 03/20 is left out by the
    // range. Order 0000042 holds CHAIR on both 03/09 and 03/10 but appears once for it, and again
    // for TABLE.
    EXPECT_EQ(rows("availmx", "mxitem"), "CHAIR 03/10/2027 -5\nTABLE 03/12/2027 -1\n");
    EXPECT_EQ(rows("availdx", "avldx1"), "CHAIR [0000042]\nCHAIR [0000077]\nTABLE [0000042]\n");
}

TEST_F(OverbookingReportsTest, DailyListAndItemMaximaPrintAndTheListComesBackAfterEach) {
    overbookings(data, d::Avail::kTable, d::AvailDtl::kTable);
    // Choices count from 0, so these pick entries 1 and 2 of the menu. The menu returns after each
    // report, so a final empty answer is needed to leave it.
    dialogs.answerChoice(0);
    dialogs.answerChoice(1);
    dialogs.answerChoice(std::nullopt);
    OverBkRp(*g, reportServices);
    ASSERT_EQ(reader.presenter.documents.size(), 2u);
    EXPECT_EQ(reader.presenter.documents[0].name, "Avail");
    EXPECT_EQ(reader.lastName(), "AvailDx");
    // The overage of -5 prints as 5, and the closing count of 3 covers two orders for CHAIR and
    // one for TABLE.
    expectInOrder(reader.lastText(), {"ITEM MAXIMUM OVERAGES", "CHAIR", "White folding chair",
                                      "03/10/2027", "5", "0000042", "Acme Hall", "0000077",
                                      "Birch Barn", "TABLE", "Round table", "0000042", "Bookings",
                                      "3"});
    EXPECT_EQ(g->workAreas().find("availmx"), nullptr) << "closed after the report";
}

TEST_F(OverbookingReportsTest, CompanyWideDailyListsShowTheCompanysFigures) {
    makeMultiSite();
    g->workAreas().use(shared, d::CmInvt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
    // In the company CHAIR is short, 12 - 15 = -3, and TABLE has 1 to spare. The store's rows
    // below are the reverse, so TABLE in the text would mean that the store's table had been read.
    dayRow(shared, d::CmAvail::kTable, "CHAIR", day(3, 9), 12, 15);
    dayRow(shared, d::CmAvail::kTable, "TABLE", day(3, 9), 4, 3);
    dayRow(data, d::Avail::kTable, "CHAIR", day(3, 9), 5, 4);  // short company-wide only
    dayRow(data, d::Avail::kTable, "TABLE", day(3, 9), 2, 3);  // short here only
    dialogs.answerChoice(2);
    dialogs.answerChoice(4);
    dialogs.answerChoice(std::nullopt);
    OverBkRp(*g, reportServices);
    ASSERT_EQ(reader.presenter.documents.size(), 2u);
    for (const report::Document& document : reader.presenter.documents) {
        SCOPED_TRACE(document.name);
        EXPECT_EQ(document.name, "MultiOBk");
        // Collected here rather than with lastText, which reads only the last document, because
        // the documents of menu entries 3 and 5 both have to be checked.
        std::string text;
        for (const report::PageItem& item : document.pages.at(0).items)
            if (item.kind == report::PageItem::Kind::Text && !engine::isBlank(item.text))
                text += std::string(engine::trim(item.text)) + "\n";
        expectInOrder(text, {"COMPANY-WIDE OVERBOOKINGS", "CHAIR", "White folding chair",
                             "03/09/2027", "12", "15", "-3", "Overbooked days", "1"});
        EXPECT_EQ(text.find("TABLE"), std::string::npos) << text;
    }
}

// Choice 4's questions, as the heading and the items they print.
struct CompanyWideCase {
    // Becomes the end of the test's name, so keep it unique and made of letters and digits.
    const char* name;
    // Queued in the sequence the questions are asked; the case that answers Yes to the limit has
    // no vendor answer.
    std::vector<Answer> answers; // exclude other locations, limit, vendor
    const char* heading;         // empty: nothing printed
    const char* items;           // the items printed, in order
};

class CompanyWideMaxima : public OverbookingReportsTest,
                          public ::testing::WithParamInterface<CompanyWideCase> {};

TEST_P(CompanyWideMaxima, HeadingAndRowsFollowTheAnswers) {
    const CompanyWideCase& c = GetParam();
    makeMultiSite();
    overbookings(shared, d::CmAvail::kTable, d::CmAvlDtl::kTable);
    // CHAIR's deepest day is covered by units booked with a vendor; TABLE's is not.
    {
        // The handle lives in its own block, so it is gone before the report runs.
        engine::OpenTable days(shared, d::CmAvail::kTable);
        days.setOrder("dtpart");
        ASSERT_TRUE(days.seek(Value(day(3, 10).ymd8() + padded("CHAIR", 15))));
        // The units booked with a vendor now equal the shortage, 5 against -5, so CHAIR drops out
        // of the lists limited to items still short, while TABLE's -1 stays.
        days.replace(d::Avail::subbooked, Value(5));
    }
    for (Answer a : c.answers)
        dialogs.answer(a);
    dialogs.answerChoice(3);
    dialogs.answerChoice(std::nullopt);
    OverBkRp(*g, reportServices);
    // An empty heading marks a case with nothing to print: no document, just a message.
    if (std::string(c.heading).empty()) {
        EXPECT_TRUE(reader.presenter.documents.empty());
        EXPECT_NE(dialogs.transcript().find("message \"Note\" [Ok] No items to report"),
                  std::string::npos);
        return;
    }
    EXPECT_EQ(reader.lastName(), "AvailDM");
    const std::string text = reader.lastText();
    EXPECT_NE(text.find(c.heading), std::string::npos) << text;
    std::string items;
    // Each text run is on its own line, so a name counts when a line ends in it. The names are
    // tried in this fixed sequence; the result tells which items are there.
    for (const char* item : {"CHAIR", "TABLE"})
        if (text.find(std::string(item) + "\n") != std::string::npos)
            items += std::string(items.empty() ? "" : " ") + item;
    EXPECT_EQ(items, c.items) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CompanyWideMaxima,
    ::testing::Values(
        CompanyWideCase{"AllItems", {Answer::No, Answer::No, Answer::No},
                        "All items not available in-company", "CHAIR TABLE"},
        CompanyWideCase{"MoreSubrentingNeeded", {Answer::No, Answer::Yes},
                        "More SubRenting Needed", "TABLE"},
        CompanyWideCase{"NotSubrentedSameRowsOtherHeading", {Answer::No, Answer::No, Answer::Yes},
                        "Items not available in-company and not subrented", "TABLE"},
        CompanyWideCase{"OwnOrdersOnlyFindNoneHere", {Answer::Yes, Answer::No}, "", ""}),
    [](const ::testing::TestParamInfo<CompanyWideCase>& info) { return info.param.name; });

TEST_F(OverbookingReportsTest, CompanyWideMaximaTakeTheDescriptionFromTheCompanyInventory) {
    makeMultiSite();
    overbookings(shared, d::CmAvail::kTable, d::CmAvlDtl::kTable);
    setRange(rangeStart, rangeEnd);
    fillItemMaxima(*g, true, d::CmAvlDtl::kTable);
    engine::OpenTable& rowsTable = g->workAreas().required("availdx");
    std::string described;
    for (rowsTable.goTop(); !rowsTable.eof(); rowsTable.skip())
        described += rtrimmed(rowsTable.text(d::AvailDx::desc)) + "|";
    EXPECT_EQ(described, "Round table|White folding chair|White folding chair|");
}

// overbyloss after CHAIR's on hand fell to 3, today 03/09/2027.
struct LossCase {
    const char* name;
    // Compared with the 3 on hand after the loss: 4 is one too many, 3 is just covered.
    double ordered;            // on 03/10, the future day
    // Seven blanks stand for a booking whose order is not saved; the day still counts as
    // overbooked but the booking is not listed, so the preview opens without rows.
    const char* order;         // its one booking
    bool preview;              // a preview opens
    const char* listed;        // the rows of LossOverages
};

class LossCheck : public OverbookingReportsTest,
                  public ::testing::WithParamInterface<LossCase> {};

TEST_P(LossCheck, ListsTheSavedOrdersOfFutureOverbookedDays) {
    const LossCase& c = GetParam();
    // Fixes both the time stamp expected in the rows and the line between past and future: 03/08
    // is over, 03/10 still to come.
    g->clock().set(day(3, 9), 14, 30);
    // The day rows still carry 5 owned. Listing 4 ordered as overbooked, with 3 owned, shows that
    // the check goes by the stock on hand and not by the older figure.
    setOnHand(data, "CHAIR", 3);
    dayRow(data, d::Avail::kTable, "CHAIR", day(3, 8), 5, 9); // past: never listed
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 8), "0000011", "WS1", 9);
    dayRow(data, d::Avail::kTable, "CHAIR", day(3, 10), 5, c.ordered);
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 10), c.order, "WS1", c.ordered);
    overbyloss(*g, reportServices, "CHAIR", 2);
    EXPECT_EQ(!reader.presenter.documents.empty(), c.preview);
    engine::OpenTable& losses = g->workAreas().required("lossoverages");
    std::string listed;
    for (losses.goTop(); !losses.eof(); losses.skip())
        listed += rtrimmed(losses.text(d::LossOverages::timestamp)) + " " +
                  platform::formatDate(losses.date(d::LossOverages::date)) + " " +
                  whole(losses.number(d::LossOverages::owned)) + " [" +
                  losses.text(d::LossOverages::ordrnumbr) + "] " +
                  whole(losses.number(d::LossOverages::orderqty)) + "\n";
    EXPECT_EQ(listed, c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Bookings, LossCheck,
    ::testing::Values(LossCase{"Overbooked", 4, "0000042", true,
                               "03/09/2027 14:30:00 03/10/2027 3 [0000042] 4\n"},
                      LossCase{"Covered", 3, "0000042", false, ""},
                      LossCase{"UnsavedOnlyPreviewsEmpty", 4, "       ", true, ""}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.name; });

TEST_F(OverbookingReportsTest, LossCheckCompanyWideKeepsEachBookingsStore) {
    makeMultiSite();
    g->workAreas().use(shared, d::CmInvt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
    {
        engine::OpenTable company(shared, d::CmInvt::kTable);
        company.setOrder("itemnum");
        ASSERT_TRUE(company.seek(Value("TENT")));
        // One TENT remains company-wide against 3 booked, 1 by MAIN and 2 by EAST; the report's
        // total of 3 adds both stores.
        company.replace(d::Invt::on_hand, Value(1));
    }
    dayRow(shared, d::CmAvail::kTable, "TENT", day(3, 12), 1, 3);
    detailRow(shared, d::CmAvlDtl::kTable, "TENT", day(3, 12), "0000042", "WS1", 1, "MAIN");
    detailRow(shared, d::CmAvlDtl::kTable, "TENT", day(3, 12), "0000501", "WS7", 2, "EAST");
    // The work area selected here must be selected again when overbyloss returns, whatever it
    // opens meanwhile.
    g->workAreas().select("order");
    overbyloss(*g, reportServices, "TENT", 1);
    EXPECT_EQ(reader.lastName(), "LossOverages");
    expectInOrder(reader.lastText(), {"OVERBOOKINGS LEFT BY A STOCK LOSS", "TENT", "03/12/2027",
                                      "0000042", "MAIN", "0000501", "EAST", "Booked that day",
                                      "3"});
    EXPECT_EQ(g->workAreas().selected(), g->workAreas().find("order"));
}

TEST_F(OverbookingReportsTest, LossCheckOfAnItemOffFileSaysSo) {
    // An item not on file ends the check with a message, before a document is made.
    overbyloss(*g, reportServices, "NOSUCH", 1);
    EXPECT_EQ(dialogs.transcript(), "message \"Data error.  Overbookings not checked!\" [Ok] "
                                    "NOSUCH not found to set number owned. -> Ok\n");
    EXPECT_TRUE(reader.presenter.documents.empty());
}

} // namespace
} // namespace zentu::availability::test
