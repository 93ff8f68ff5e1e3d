// Recalculating a saved order by number: which orders are recalculated and saved, and what
// stops the run.
#include "orders/ord_rcalc.h"

#include "order_actions_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace zentu::orders {
namespace {

namespace d = data;
using platform::Answer;

// Drives OrdRcalc over a real working order and saved tables, with the picker, the viewer and
// OrdPlace replaced by callbacks. Each callback appends to one shared trace, ran, so a single
// string comparison proves which steps happened and in what order. A test saves a source order,
// queues the dialog answers, calls OrdRcalc, then compares the trace, the dialog transcript and
// what is left in the working order.
class OrdRcalcTest : public test::OrderActionsFixture {
public:
    void SetUp() override {
        OrderActionsFixture::SetUp();
        recalc.working = working;
        recalc.pickOrder = [this](shell::Globals& globals) {
            // The chosen record number travels back through selectedrn, and 0 stands for no
            // choice.
            ran += "pick ";
            globals.selectedrn = picked;
        };
        recalc.viewOrder = [this](shell::Globals&) {
            // Reads the number from the current Order record, so the trace also shows that Order
            // is positioned on the right order when the viewer opens.
            ran += "view " + std::string(engine::trim(table("order").text(d::Order::ordernumbr)));
        };
    }

    // Order 0000201 (three chairs at 5.00) saved with `status` and a stale item total.
    void saveSource(const std::string& status) {
        setHeader({{d::Order::ordernumbr, "0000201"}, {d::Order::status, status}});
        enter(1, "CHAIR", 3);
        // The stale 1.00 goes into the saved header, so a later total of 15.00 (3 x 5.00) can only
        // come from recalculation.
        picked = saveAs("0000201", status, {{d::Order::itemtotal, 1.0}});
    }

    RecalcServices recalc;
    std::int64_t picked = 0;
    std::string ran;
};

TEST_F(OrdRcalcTest, EveryOrderButAPlacedOneIsRecalculatedAndSaved) {
    procedures.add("OrdPlace", [this] {
        // Number and total are captured during the call, because the working order is expected to
        // be empty once OrdRcalc returns.
        ran += "OrdPlace " + headerText(d::Order::ordernumbr) + " total " +
               test::money(table("tmporder").number(d::Order::itemtotal)) + ", ";
        g->nochanges = true;
    });
    struct Case {
        const char* status;
        std::string ran;
        std::string shown;
    } cases[] = {
        {"PLACED", "pick ",
         "note You can get this order.  When you place it the totals will be reset "
         "automatically. (until key) -> no key\n"},
        {"QUOTE", "pick OrdPlace 0000201 total 15.00, view 0000201",
         "message \"Question\" [YesNo] View order? -> Yes\n"},
        {"CANCELLED", "pick OrdPlace 0000201 total 15.00, view 0000201",
         "message \"Question\" [YesNo] View order? -> Yes\n"},
        {"PICKED", "pick OrdPlace 0000201 total 15.00, view 0000201",
         "message \"Question\" [YesNo] View order? -> Yes\n"},
        {"IN", "pick OrdPlace 0000201 total 15.00, view 0000201",
         "message \"Question\" [YesNo] View order? -> Yes\n"},
        {"POSTED", "pick OrdPlace 0000201 total 15.00, view 0000201",
         "message \"Question\" [YesNo] View order? -> Yes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        fresh();
        // recalc holds its own copy of the services, so it is taken again after fresh().
        recalc.working = working;
        ran.clear();
        saveSource(c.status);
        // A placed order gets only a note, so no answer to the view question is queued for it.
        if (c.status != std::string("PLACED")) {
            dialogs.answer(Answer::Yes);
        }
        // A selected area and order set beforehand let the last two checks prove that the run puts
        // both back.
        table("acctinfo").setOrder("cbacctnum");
        g->workAreas().select("acctinfo");
        dialogs.clearTranscript();

        OrdRcalc(*g, procedures, recalc);

        EXPECT_EQ(c.ran, ran);
        EXPECT_EQ(c.shown, dialogs.transcript());
        EXPECT_EQ("", headerText(d::Order::ordernumbr));
        EXPECT_EQ("", std::string(engine::trim(line(1).text(d::OrdItem::partnumbr))));
        EXPECT_EQ("acctinfo", g->workAreas().selected()->alias());
        EXPECT_EQ("cbacctnum", g->workAreas().selected()->order());
    }
}

TEST_F(OrdRcalcTest, NothingIsDoneWhenTheUserKeepsTheWorkingOrderOrPicksNoOrder) {
    saveSource("POSTED");
    enter(1, "TENT", 1);
    dialogs.answer(Answer::Cancel);
    OrdRcalc(*g, procedures, recalc);
    // Cancelling stops the run before the picker is called, and the TENT line survives.
    EXPECT_EQ("", ran);
    EXPECT_EQ("TENT", std::string(engine::trim(line(1).text(d::OrdItem::partnumbr))));

    dialogs.answer(Answer::Ok);
    picked = 0;
    OrdRcalc(*g, procedures, recalc);
    EXPECT_EQ("pick ", ran);
    EXPECT_EQ("message \"Confirmation Request\" [OkCancel] Work area has changes in progress.  "
              "Discard Changes? -> Cancel\n"
              "message \"Confirmation Request\" [OkCancel] Work area has changes in progress.  "
              "Discard Changes? -> Ok\n",
              dialogs.transcript());
}

TEST_F(OrdRcalcTest, AnOrderThatCannotBeLoadedWholeIsNotSaved) {
    procedures.add("OrdPlace", [this] { ran += "OrdPlace "; });
    saveSource("POSTED");
    // Fills in the number before failing, imitating a partial load. The header must then be blank
    // again, with neither OrdPlace nor the viewer called.
    recalc.working.loadOrder = [this](shell::Globals&) {
        setHeader({{d::Order::ordernumbr, "0000201"}});
        return false;
    };
    OrdRcalc(*g, procedures, recalc);
    EXPECT_EQ("pick ", ran);
    EXPECT_EQ("", headerText(d::Order::ordernumbr));
    EXPECT_EQ("", dialogs.transcript());
}

} // namespace
} // namespace zentu::orders
