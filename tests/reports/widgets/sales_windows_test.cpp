// The commission, tax and item sales forms offscreen: opened by their procedures, their
// controls reaching the controllers, gone once printed or done.
#include "reports/sales_fixture.h"
#include "support/keyboard.h"

#include "reports/widgets/money_windows.h"
#include "reports/widgets/sales_windows.h"

#include "shell/main_menu.h"
#include "shell/procedure_registry.h"
#include "ui/bound_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>

namespace zentu::reports::test {
namespace {

// Gives the sales forms a main window with an MDI area to open in, and registers the report
// procedures against it. A test then opens a form by its procedure name and finds it again through
// the toolkit's list of windows.
class SalesWindows : public SalesReports {
protected:
    void SetUp() override {
        SalesReports::SetUp();
        main = std::make_unique<QMainWindow>();
        area = new QMdiArea(main.get());
        main->setCentralWidget(area);
        // The writer is passed as a function, so it is looked up when a report asks for it and not
        // at registration.
        registerSalesReports(
            procedures, *g, toolkit, *area, main.get(), [this] { return writer.get(); },
            [this] { menuBar.push_back("save"); }, [this] { menuBar.push_back("restore"); });
        main->show();
    }
    void TearDown() override {
        // The main window goes before the base fixture takes its own state down. Through Qt's
        // parent ownership this deletes the MDI area as well, so area must not be used after this
        // point.
        main.reset();
        SalesReports::TearDown();
    }
    // Gives null both when no window of that name is open and when the open one is of another
    // type.
    template <typename Window> Window* window(const char* name) {
        return dynamic_cast<Window*>(toolkit.windows.find(name));
    }

    ui::Toolkit toolkit;
    shell::ProcedureRegistry procedures;
    std::unique_ptr<QMainWindow> main;
    // Owned by the main window through its Qt parent, hence a plain pointer.
    QMdiArea* area = nullptr;
};

TEST_F(SalesWindows, CommissionFormPrintsWhatItsBoxesSay) {
    catered("0000401", 0, "000007", 12.5);
    // This order has 0 where the first has 12.5, and only 0000401 comes out in the listing below.
    catered("0000402", 0, "000003", 0);
    event("0000401", 0, 10);
    event("0000402", 0, 10);
    procedures.run("CommRpt");
    auto* form = window<CommFrmWindow>("CommFrm");
    ASSERT_NE(form, nullptr);
    keyboard::settle();
    EXPECT_EQ(form->windowTitle().toStdString(), "Commissions Report Control Form");
    EXPECT_EQ(form->startField()->text().toStdString(), "06/15/2026");
    EXPECT_EQ(form->detailBox()->text().toStdString(), "Show Invoice Detail");
    EXPECT_EQ(form->eventDateBox()->text().toStdString(), "Use Event Date NOT Invoice Date");
    procedures.run("CommRpt");
    EXPECT_EQ(window<CommFrmWindow>("CommFrm"), form) << "a second launch brings the same form";
    form->eventDateBox()->setChecked(true);
    form->printButton()->click();
    EXPECT_EQ(listed(), "For Event Dates within\ndetail\nCaterCom1 0000401 000007 20260615\n");
    EXPECT_EQ(toolkit.windows.find("CommFrm"), nullptr);

    procedures.run("CommRpt");
    window<CommFrmWindow>("CommFrm")->doneButton()->click();
    EXPECT_EQ(toolkit.windows.find("CommFrm"), nullptr);
    // Done closes the form without printing, so the count still stands at the one document from
    // the first launch.
    EXPECT_EQ(presenter.documents.size(), 1u);
}

TEST_F(SalesWindows, TaxCategoryFormRunsItsReport) {
    // The recap carries only the code TX1. The 7.25 at the end of the listing has to be fetched
    // from this lookup entry.
    lookup("TAXRATES", "TX1", "7.25");
    recap("0000501", 0, 100, 0);
    set(table(d::IvcRecap::kTable), {{d::IvcRecap::taxcat, Value("TX1")}});
    procedures.run("TaxCatReport");
    auto* form = window<DatedFormWindow>("TaxCatFm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().toStdString(), "Tax Report Control Form");
    form->printButton()->click();
    EXPECT_EQ(listed(), "detail\nTaxCat 0000501 TX1\n7.25\n");
    EXPECT_EQ(toolkit.windows.find("TaxCatFm"), nullptr);
}

TEST_F(SalesWindows, ItemSalesDialogRunsByEnterInTheEndAndQuitsByEsc) {
    order("0000601", "POSTED", true, 0, 1, {{"NAPKIN", 50, sale()}});
    // With T(0) as 06/15/2026 the remembered range is 06/12 to 06/14, so the 06/15 typed below as
    // the start passes the end by a day.
    setRange(T(-3), T(-1));
    {
        // The inner scope destroys this form and dialog before a second pair is built on the same
        // globals.
        ItmSalesForm form(*g, services);
        ItmSalesDialog dialog(form, *g, toolkit);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Date Range for Item Sales Report");
        keyboard::showActive(dialog);
        EXPECT_EQ(dialog.startField()->text().toStdString(), "06/12/2026") << "the range last used";
        EXPECT_EQ(keyboard::focusedName(), "start");
        dialog.startField()->selectAll();
        keyboard::type("06/15/2026");
        // Leaving the field is what applies the typed date, so the end date is looked at only
        // after the Tab.
        keyboard::press(Qt::Key_Tab);
        EXPECT_EQ(dialog.endField()->text().toStdString(), "06/15/2026")
            << "a start past the end takes the end with it";
        EXPECT_EQ(keyboard::focusedName(), "end");
        keyboard::enter();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(listed(), "ItmSales 0000601/0000601 NAPKIN SALE\n");
    }
    ItmSalesForm form(*g, services);
    ItmSalesDialog dialog(form, *g, toolkit);
    keyboard::showActive(dialog);
    keyboard::press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(form.closed());
    // Escape prints nothing: the one document is the one Enter made above.
    EXPECT_EQ(presenter.documents.size(), 1u);
}

// Looks from both sides. The menu must not report one of these procedures as lacking, and each
// name must be registered. The second check is needed because a name that stood on no menu bar
// would pass the first without being tested.
TEST_F(SalesWindows, EveryBarOfTheseReportsHasItsProcedure) {
    shell::MainMenuInputs in;
    in.gvStartMode = "RENT";
    in.company = {true, true, true, true, true, true};
    const char* const ours[] = {"CommRpt", "TaxCatReport", "ItmSales", "ZipRp", "SizeCatRp"};
    for (const std::string& line : shell::barsWithoutProcedure(shell::KytOEM1(in), procedures)) {
        // The arrow is part of the search, so a name counts where it follows the arrow and not
        // where it merely occurs in a caption.
        for (const char* name : ours)
            EXPECT_EQ(line.find(std::string("-> ") + name), std::string::npos) << line;
    }
    for (const char* name : ours)
        EXPECT_TRUE(procedures.isRegistered(name)) << name;
}

} // namespace
} // namespace zentu::reports::test
