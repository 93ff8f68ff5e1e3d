// The commission, tax, item and zip sales reports of the Financial pad in the real program:
// each form or dialog reached by keys from the main menu, run, and its preview closed.
#include "counter.h"

#include "data/company.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <QMessageBox>

namespace zentu::e2e {
namespace {

using keyboard::enter;
using keyboard::press;
namespace d = zentu::data;
using engine::Value;

using SalesReports = AtTheCounter;

// A catered order posted today, as posting leaves it: the order with a sold and a rented
// line, its invoice row with the caterer's commission, and the rate of its tax category.
void postCateredOrder(shell::Globals& g) {
    auto& areas = g.workAreas();
    // One date serves the order, both item lines and the invoice row, so reports left on today's
    // range cover the whole order. Tying these rows to different days could drop some of them from
    // a report.
    const engine::Date today = g.gvWsDate;
    engine::OpenTable& order = areas.required(d::Order::kTable);
    order.appendBlank();
    // The number 0000951 is repeated in the item lines and as the invoice number below; that
    // shared value ties the rows together, so change it in all three places. The event, at 18 *
    // 3600 seconds into today, falls between the lines' going out at 8:00 today and coming back at
    // 8:00 tomorrow.
    order.replace({{d::Order::ordernumbr, Value("0000951")},
                   {d::Order::status, Value("POSTED")},
                   {d::Order::cleared, Value("Y")},
                   {d::Order::billco, Value("Maple Hall")},
                   {d::Order::billzip, Value(" 02110")},
                   {d::Order::invoicedt, Value(today)},
                   {d::Order::eventst, Value(engine::DateTime(today, 18 * 3600))},
                   {d::Order::ordtot, Value(310.0)},
                   {d::Order::toshipdt, Value(today)},
                   {d::Order::instoredt, Value(today.addDays(1))}});
    order.update();
    engine::OpenTable& items = areas.required(d::OrdItem::kTable);
    int n = 0;
    // The two extended prices add up to the order total: 25.00 sold plus 285.00 rented is 310.00.
    // Keep the sum in step with ordtot above and with the invoice amounts below.
    for (const auto& [item, category, qty, ext] : {std::tuple{"NAPKIN", "SALE", 50.0, 25.0},
                                                   std::tuple{"CHRWHTFLD", "RENT", 100.0, 285.0}}) {
        items.appendBlank();
        items.replace({{d::OrdItem::ordernumbr, Value("0000951")},
                       {d::OrdItem::linenumbr, Value(++n)},
                       {d::OrdItem::partnumbr, Value(item)},
                       {d::OrdItem::partdesc, Value(item)},
                       {d::OrdItem::orderqnty, Value(qty)},
                       {d::OrdItem::priceext, Value(ext)},
                       {d::OrdItem::salescat, Value(category)},
                       {d::OrdItem::outdt, Value(engine::DateTime(today, 8 * 3600))},
                       {d::OrdItem::indt, Value(engine::DateTime(today.addDays(1), 8 * 3600))}});
        items.update();
    }
    engine::OpenTable& recap = areas.required(d::IvcRecap::kTable);
    recap.appendBlank();
    // Net sale and total are both 310.00, so the row carries no tax amount of its own, and the
    // commission of 31.00 is a tenth of it. The tax category TX1 has to match the code of the rate
    // row saved next.
    recap.replace({{d::IvcRecap::invoicenbr, Value("0000951")},
                   {d::IvcRecap::custnumbr, Value("000001")},
                   {d::IvcRecap::invoicedt, Value(today)},
                   {d::IvcRecap::netsaleamt, Value(310.0)},
                   {d::IvcRecap::total, Value(310.0)},
                   {d::IvcRecap::billaddr1, Value("Maple Hall")},
                   {d::IvcRecap::cateraccno, Value("000005")},
                   {d::IvcRecap::caterco, Value("Brook Catering")},
                   {d::IvcRecap::catercomm, Value(31.0)},
                   {d::IvcRecap::taxcat, Value("TX1")}});
    recap.update();
    engine::OpenTable& lookup = areas.required(d::Lookup::kTable);
    lookup.appendBlank();
    // The rate is held as text, not as a number, and is found by the pair of category and code.
    lookup.replace({{d::Lookup::lucategory, Value("TAXRATES")},
                    {d::Lookup::lucode, Value("TX1")},
                    {d::Lookup::ludata, Value("7.25")}});
    lookup.update();
}

void fromMainWindow(Counter& c, const std::string& name, std::function<void()> keys) {
    // Waiting until no modal dialog is left keeps the menu keys from landing in a preview or
    // question that is still closing.
    c.stepWhen(
        name, "the main window with no dialog open",
        [] { return QApplication::activeModalWidget() == nullptr; }, std::move(keys));
}

// Waits for the question whose text holds `words`, then answers it with `key`.
void answered(Counter& c, const std::string& name, const QString& words, Qt::Key key) {
    // The words and the key are captured by value because the step is played later, after this
    // function has returned.
    c.stepWhen(
        name, "a message box saying " + words.toStdString(),
        [words] {
            // With no dialog open, or one that is not a message box, the cast gives null and the
            // wait goes on. Title and text are joined, so the words may stand in either.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && (box->windowTitle() + box->text()).contains(words);
        },
        [key] { press(key); });
}

void previewClosed(Counter& c, const std::string& layout) {
    c.step(layout + " is previewed", {layout, ""}, [] { press(Qt::Key_Escape); });
}

// The commissions form from the Financial pad: the check box `box` (none: empty) ticked by
// Space, then Print.
void commissions(Counter& c, const std::string& name, const char* box) {
    const std::string form = "Commissions Report Control Form";
    fromMainWindow(c, name, [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Caterer Commissions"}));
    });
    // An empty name sends Tab straight to Print and skips the step below; with "IvcDtlcb" the path
    // is that box, Space, then Print. The pointer is read without a check, so pass "" and not
    // null.
    c.step("the commissions form opens on today's start", {form, "Starting"},
           [box] { tabTo(*box ? box : "print"); });
    if (*box) {
        // Ticking is a step of its own so that Space is pressed once the focus is seen on the box,
        // not on whatever Tab passed on the way.
        c.step(std::string("the box ") + box, {form, box}, [] {
            press(Qt::Key_Space);
            tabTo("print");
        });
    }
    c.step("Print is reached by Tab", {form, "print"}, [] { enter(); });
}

// The date dialog GetDates on today's range, taken by Enter in its end date.
void todaysDates(Counter& c, const std::string& name) {
    // The dates themselves are not typed: the range the dialog opens with is the one used.
    c.step(name, {"Enter Starting and Ending Dates", "start"}, [] {
        tabTo("end");
        enter();
    });
}

TEST_F(SalesReports, EachSalesReportByKeysFromTheFinancialPad) {
    {
        // The company keeps tax categories, as its controls form would set it.
        auto data = engine::Store::open(m_installation.dataFile().parent_path(), false);
        // The inner block ends the life of this table and store before the program starts on the
        // same data.
        engine::OpenTable company(data, d::CoCtrl::kTable);
        company.replace(d::CoCtrl::taxcats, Value(true));
        company.update();
    }
    start([](Counter& c) { logIn(c, "0"); });
    shell::Globals& g = m_program->application().globals();
    // The rows go in through the running program's own work areas, so this has to follow the login
    // and come before the steps are played.
    postCateredOrder(g);
    Counter c(mainWindow());

    // Each choice leads to a differently named layout, CaterCom, CaterDtl or CaterCom1, so the
    // preview's name shows which choice took effect.
    commissions(c, "Caterer Commissions by invoice date", "");
    previewClosed(c, "CaterCom");
    commissions(c, "Caterer Commissions with the invoices", "IvcDtlcb");
    previewClosed(c, "CaterDtl");
    commissions(c, "Caterer Commissions by event date", "EventDtcb");
    previewClosed(c, "CaterCom1");

    const std::string tax = "Tax Report Control Form";
    fromMainWindow(c, "Taxes by Category from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Taxes by Category"}));
    });
    c.step("the tax form opens on today's start", {tax, "Starting"}, [] { tabTo("print"); });
    c.step("Print is reached by Tab", {tax, "print"}, [] { enter(); });
    previewClosed(c, "TaxCat");

    // Item Sales opens on the range last used (today), and Enter in its end date runs it.
    fromMainWindow(c, "Item Sales from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Item Sales"}));
    });
    // This dialog has its own title, so todaysDates, which waits for another one, cannot serve
    // here.
    c.step("the item sales dates", {"Select Date Range for Item Sales Report", "start"},
           [] { tabTo("end"); });
    c.step("Enter in the end date runs", {"Select Date Range for Item Sales Report", "end"},
           [] { enter(); });
    previewClosed(c, "ItmSales");

    fromMainWindow(c, "Sales by Zip Code from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Sales by Zip Code"}));
    });
    todaysDates(c, "the zip report's dates");
    // The two questions are answered in the order they appear; a Yes to both leads to the ZipCusRp
    // layout.
    answered(c, "with the customers", "Show Customer Data?", Qt::Key_Y);
    answered(c, "and their orders", "order detail", Qt::Key_Y);
    previewClosed(c, "ZipCusRp");

    fromMainWindow(c, "Item Sales by Category from the main menu", [] {
        EXPECT_TRUE(chooseFromMenu('R', {"Financial", "Item Sales by Category"}));
    });
    todaysDates(c, "the category report's dates");
    c.step("the five categories, the first by Enter", {"Item Sales by Category", ""},
           [] { enter(); });
    answered(c, "every line, not totals only", "Totals Only?", Qt::Key_N);
    previewClosed(c, "sizecat");

    // This step presses no keys. It also asks the window registry about the two control forms,
    // since the absence of a modal dialog alone would not show that they are closed.
    c.stepWhen("back at the main window with every form closed", "no form open", [this] {
        auto& windows = m_program->application().toolkit().windows;
        return QApplication::activeModalWidget() == nullptr && !windows.isOpen("CommFrm") &&
               !windows.isOpen("TaxCatFm");
    });
    // The steps gathered above run here, in order. The test checks that each screen and layout is
    // reached, not the figures printed on it.
    EXPECT_TRUE(c.play());
}

} // namespace
} // namespace zentu::e2e
