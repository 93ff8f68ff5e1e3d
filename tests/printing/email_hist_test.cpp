/*
 * Fills an e-mail history with rows whose key order differs from their time order, then checks
 * what the viewer shows first, after a change of order and after a search. The viewer works on the
 * work area opened in SetUp, while the orders table is the selected one when a test begins. The
 * last test runs the menu procedure around a viewer and checks the state it hands back.
 */
#include "printing/email_hist.h"

#include "printing_fixture.h"

#include "data/printing.h"

namespace zentu::printing::test {
namespace {

class EmailHistTest : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        data->createTable(d::EmailHist::definition());
        history = &g->workAreas().use(data, d::EmailHist::kTable, engine::UseMode::Shared,
                                      engine::Buffering::Row);
        // Two orders of two versions each; the newest e-mail of all is of the lower order.
        add("0000100", 1, 9, "old low");
        add("0000100", 2, 10, "newest of all");
        add("0000200", 1, 8, "high v1");
        add("0000200", 2, 6, "high v2 early");
        add("0000200", 2, 7, "high v2 late");
        g->workAreas().select(d::Order::kTable);
    }
    // The hour is turned into seconds since midnight. update() writes the buffered row, so the
    // viewer starts with nothing pending.
    void add(const char* number, int version, int hour, const char* subject) {
        history->appendBlank();
        history->replace(
            {{d::EmailHist::timestamp,
              Value(engine::DateTime(engine::Date::fromYmd(2026, 6, 15), hour * 3600))},
             {d::EmailHist::ordernumbr, Value(number)},
             {d::EmailHist::ordversion, Value(version)},
             {d::EmailHist::subject, Value(subject)},
             {d::EmailHist::sendstatus, Value("SENT")}});
        history->update();
    }

    // Points at a table held by the work areas of g; it is not owned here.
    OpenTable* history = nullptr;
};

// The first order runs downward by order number, version and time, so 0000200 version 2 at 7:00
// leads and 6:00 follows. By time, the 10:00 row of 0000100 leads. The caption names the order a
// click would bring, not the current one.
TEST_F(EmailHistTest, TheOrdersRunFromTheHighestKeyAndTwoClicksComeBack) {
    EmailHistViewer viewer(*g);
    EXPECT_EQ(viewer.text(d::EmailHist::subject), "high v2 late");
    EXPECT_EQ(viewer.orderButtonCaption(), "Order by Time");
    viewer.bar().next();
    EXPECT_EQ(viewer.text(d::EmailHist::subject), "high v2 early");

    viewer.switchOrder();
    EXPECT_EQ(viewer.text(d::EmailHist::subject), "newest of all");
    EXPECT_EQ(viewer.orderButtonCaption(), "Order by Order #");

    viewer.switchOrder();
    EXPECT_EQ(viewer.text(d::EmailHist::subject), "high v2 late");
    EXPECT_EQ(viewer.orderButtonCaption(), "Order by Time");
    EXPECT_EQ(viewer.text(d::EmailHist::ordversion), "2");
}

TEST_F(EmailHistTest, FindAsksAnOrderNumber) {
    EmailHistViewer viewer(*g);
    // The short input is matched to 0000100, and the viewer lands on its highest version.
    dialogs.answerInput("100");
    viewer.findOrder();
    EXPECT_EQ(viewer.text(d::EmailHist::subject), "newest of all");
    dialogs.answerInput("300");
    viewer.findOrder();
    // A search without a match leaves the viewer on the row it showed.
    EXPECT_EQ(viewer.text(d::EmailHist::subject), "newest of all");
    EXPECT_NE(dialogs.transcript().find("No match found."), std::string::npos);
}

TEST_F(EmailHistTest, TheMenuProcedureStoresPendingWritesAndKeepsTheCallersSelection) {
    // This row stays in the row buffer without update(), so it is still pending when the procedure
    // starts.
    history->appendBlank();
    history->replace({{d::EmailHist::timestamp,
                       Value(engine::DateTime(engine::Date::fromYmd(2026, 6, 15), 12 * 3600))},
                      {d::EmailHist::ordernumbr, Value("0000300")},
                      {d::EmailHist::sendstatus, Value("Abandoned")}});
    OpenTable& orders = table(d::Order::kTable);
    g->workAreas().select(d::Order::kTable);
    // An empty order on the orders table lets the end of the test show that the procedure left it
    // unchanged.
    orders.setOrder("");
    std::string first;
    bool wasStored = false;
    emailmproc(*g, [&] {
        // Checked before the viewer is built, so the write is the procedure's work and not the
        // viewer's.
        wasStored = !history->isModified();
        EmailHistViewer viewer(*g);
        first = viewer.text(d::EmailHist::sendstatus);
    });
    EXPECT_TRUE(wasStored);
    // 0000300 is now the highest order number, so the row just stored comes first.
    EXPECT_EQ(first, "Abandoned");
    EXPECT_EQ(g->workAreas().selected(), &orders);
    EXPECT_EQ(orders.order(), "");
}

} // namespace
} // namespace zentu::printing::test
