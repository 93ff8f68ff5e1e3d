/*
 * Works the order activity windows by keys and clicks and follows each entry to the form behind
 * the window and on to the printed listing. A test builds an ActivityForm for one report, puts an
 * ActivityFormDialog over it, queues the answers to the questions that printing asks and then
 * activates Print, after which listed() gives the chosen orders. The last test takes the other way
 * in: it registers the reports and opens a window by name through the toolkit. All share the
 * globals in g, which carry the rep list and the report's message line.
 */
#include "reports/reports_fixture.h"
#include "support/keyboard.h"

#include "reports/order_activity.h"
#include "reports/widgets/order_activity_windows.h"

#include "data/posting.h"
#include "shell/procedure_registry.h"
#include "ui/bound_controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

namespace zentu::reports::test {
namespace {

using platform::Answer;

class BookingsWindows : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
        OpenTable& orders = table(d::Order::kTable);
        // seek looks a number up in the active order, so ordernumbr has to be set before the loop.
        // set then writes to the row that seek found.
        orders.setOrder("ordernumbr");
        for (const auto& [number, rep] : {std::pair{"0000101", "J"}, std::pair{"0000106", "J"}}) {
            EXPECT_TRUE(orders.seek(Value(number), engine::SeekMode::Exact));
            set(orders, {{d::Order::salesman, Value(rep)}});
        }
        // The three layouts get the same probe line, order number and trimmed status, so a listing
        // reads alike whichever of them a report prints with.
        for (const char* name : {"Future", "FutureWk", "AcFutrWk"})
            probe(name, "ordernumbr + \" \" + trim(status)");
    }
    // Searches nested children too and compares the whole text, so the trailing blank in "Restrict
    // Output to Sales Rep: " has to match.
    static bool hasLabel(QWidget& window, const char* text) {
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }
    // Declared before area so that it outlives it: members are destroyed in reverse order, and the
    // windows in area are built with this toolkit.
    ui::Toolkit toolkit;
    QMdiArea area;
};

TEST_F(BookingsWindows, FutureFmTakesItsDateOptionAndRepByKeysAndPrintsAfterItsQuestions) {
    ActivityForm form(*g, services, ActivityReport::FutureFm);
    ActivityFormDialog dialog(form, *g, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Future Sales Report Control Form");
    EXPECT_EQ(dialog.quitButton()->text().toStdString(), "Done");
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "start");
    EXPECT_TRUE(dialog.option("out")->isChecked());
    EXPECT_EQ(dialog.option("in")->text().toStdString(), "\"IN\" Date (Sales)");
    EXPECT_TRUE(hasLabel(dialog, "Restrict Output to Sales Rep: "));

    // Selects the old text so that the typed date replaces it. 06/05/2026 is T-10, which the check
    // of the form's start date confirms further down.
    dialog.startField()->selectAll();
    keyboard::type("06/05/2026");
    // Tab runs start, end, the date option, the rep and Print.
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(keyboard::focusedName(), "end");
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(keyboard::focusedName(), "out");
    // One Tab leads from "out" to the rep: the unchecked "in" is not a stop of its own, so the
    // test clicks it instead.
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(keyboard::focusedName(), "rep");
    dialog.option("in")->click();
    EXPECT_TRUE(form.inDate);
    EXPECT_EQ(form.dates().start(), T(-10));
    // Sets the focus again, so the letter reaches the rep field whatever the click did to the
    // focus.
    dialog.repField()->setFocus();
    keyboard::type("j");
    // The form keeps the letter as typed. The match ignores its case: the order of J is found, and
    // the message names J.
    EXPECT_EQ(form.rep, "j");
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(keyboard::focusedName(), "print");
    // Queued before Enter, because the questions come up while Print is being handled and take
    // their answers in this order.
    dialogs.answer(Answer::Yes); // individual orders
    dialogs.answer(Answer::No);  // by date
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    // Coming back from T-10 to T: the orders of J (0000101 comes back on T+2).
    EXPECT_EQ(listed(), "0000106 POSTED\n");
    EXPECT_EQ(g->gvRptMsg1, "for Sales Rep: J");
}

TEST_F(BookingsWindows, RepOutFmEditsTheSharedRepListAndOutListQuits) {
    // This report edits the global list and not a field of the form: the dialog shows AB at first,
    // and the typed letter is in gvRepList before the field is even left.
    g->gvRepList = "AB";
    ActivityForm form(*g, services, ActivityReport::RepOutFm);
    ActivityFormDialog dialog(form, *g, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Rep Out List Report Control Form");
    EXPECT_TRUE(hasLabel(dialog, "Out Date to Start with "));
    EXPECT_TRUE(hasLabel(dialog, "(Empty list reports empty salesman only.)"));
    // A control that a report doesn't have is returned as null, as is the rep field of the out
    // list below.
    EXPECT_EQ(dialog.option("in"), nullptr);
    keyboard::showActive(dialog);
    EXPECT_EQ(dialog.repField()->text().toStdString(), "AB");
    dialog.repField()->clear();
    dialog.repField()->setFocus();
    keyboard::type("j");
    EXPECT_EQ(g->gvRepList, "j");
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes); // by customer
    dialog.printButton()->click();
    EXPECT_EQ(listed(), "0000101 PLACED\n");

    ActivityForm outList(*g, services, ActivityReport::OutLstFm);
    ActivityFormDialog outDialog(outList, *g, toolkit);
    EXPECT_EQ(outDialog.quitButton()->text().toStdString(), "Quit");
    EXPECT_EQ(outDialog.repField(), nullptr);
    keyboard::showActive(outDialog);
    outDialog.quitButton()->click();
    EXPECT_FALSE(outDialog.isVisible());
}

TEST_F(BookingsWindows, SalesFmOpensByNameBesideTheOtherWindows) {
    // Creates the recap table with one row dated T, the date the window opens with. The layout
    // written below prints a count, hence the "1" in the listing.
    data->createTable(d::IvcRecap::definition());
    OpenTable& recap = g->workAreas().use(data, d::IvcRecap::kTable);
    recap.appendBlank();
    set(recap, {{d::IvcRecap::invoicenbr, Value("0000101")}, {d::IvcRecap::invoicedt, Value(T())}});
    // The stream is a temporary, closed at the end of this statement, so the layout is complete on
    // disk before the report needs it.
    std::ofstream(probeFolder / "IvcRecap.zrl")
        << "page letter\nfont \"DejaVu Sans Mono\" 8\nsummary 10\n  count 0 0 40 10\n";
    g->OEType = "STORE";
    shell::ProcedureRegistry procedures;
    registerOrderActivityReports(procedures, *g, toolkit, nullptr, area,
                                 [this] { return writer.get(); }, {}, {});
    for (const char* name : {"FutureRp", "OutLstRp", "RepOutLs", "FilterRp", "FltrInRp", "IntInRp"})
        EXPECT_TRUE(procedures.isRegistered(name)) << name;
    area.show();
    ASSERT_TRUE(toolkit.windows.hasOpener(kSalesFmWindow));
    toolkit.windows.open(kSalesFmWindow);
    // The cast gives null when the window is missing and also when it has another type, so the
    // assertion has to come before the first use.
    auto* window = dynamic_cast<ActivityWindow*>(toolkit.windows.find(kSalesFmWindow));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Sales History Report Control Form");
    EXPECT_EQ(window->quitButton()->text().toStdString(), "Done");
    EXPECT_EQ(window->startField()->text().toStdString(), "06/15/2026");
    // Printing closes the window, so the pointer isn't used after this click; the last check asks
    // the toolkit by name.
    window->printButton()->click();
    EXPECT_EQ(listed(), "1\n");
    EXPECT_FALSE(toolkit.windows.isOpen(kSalesFmWindow));
}

} // namespace
} // namespace zentu::reports::test
