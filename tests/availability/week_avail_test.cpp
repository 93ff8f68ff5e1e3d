/*
 * Drives the weekly availability window and the day list behind it without a screen, reading their
 * cells as text. The window takes its item from MiscData and its week from the working order's out
 * date, then fills the grid from day rows, with the quantity on hand where a day has none.
 * Clicking a day copies that day's detail rows into tmpavail, which the list controller reads, so
 * a window must have been opened and clicked before a list or its report is used. In-company view
 * reads the shared tables instead.
 */
#include "layout_reader.h"
#include "week_avail_fixture.h"

namespace zentu::availability::test {
namespace {

class WeekAvailTest : public WeekAvailFixture {};

TEST_F(WeekAvailTest, EveryWeekdayGoesBackToItsMonday) {
    // 03/08/2027 is a Monday.
    for (int offset = 0; offset < 7; ++offset) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(platform::formatDate(mondayOf(day(3, 8).addDays(offset))), "03/08/2027");
    }
    // Sunday closes the week and does not open the next one. An empty date has no week and stays
    // empty.
    EXPECT_EQ(platform::formatDate(mondayOf(day(3, 14))), "03/08/2027") << "Sunday: six days back";
    EXPECT_TRUE(mondayOf(engine::Date()).isEmpty());
}

TEST_F(WeekAvailTest, TheWeekOfTheOutDateShowsBookedDaysAndOnHandElsewhere) {
    // The out date, 10 March, is a Wednesday, so the grid starts two days earlier. The two days
    // with rows show 5 - 3 = 2 and 5 - 7 = -2; the other five have no row and show the 5 on hand.
    dayRow(data, d::Avail::kTable, "CHAIR", day(3, 10), 5, 3);
    dayRow(data, d::Avail::kTable, "CHAIR", day(3, 11), 5, 7);
    WkAvailController window(*g, services());
    window.open();
    EXPECT_EQ(week(window), "DATE 03/08/2027 03/09/2027 03/10/2027 03/11/2027 03/12/2027 "
                            "03/13/2027 03/14/2027\n"
                            "AVAILABLE 5 5 2 -2 5 5 5\n");
    EXPECT_EQ(window.description(), "White folding chair");
    EXPECT_EQ(window.owned(), "5");
    // Opening the window also leaves the item table on the item shown, under its item number
    // order.
    EXPECT_EQ(g->workAreas().required("invt").order(), "itemnum");
    EXPECT_EQ(rtrimmed(g->workAreas().required("invt").text(d::Invt::part_numbr)), "CHAIR");
}

TEST_F(WeekAvailTest, TheSpinnerMovesAWeekAndABlankDateShowsThisWeek) {
    // Without an out date the window falls back on the clock, and Wednesday 3 March goes back to
    // Monday 1 March.
    workingOrder("", engine::Date(), engine::Date(), "");
    g->clock().set(day(3, 3)); // a Wednesday
    WkAvailController window(*g, services());
    window.open();
    EXPECT_EQ(platform::formatDate(window.date()), "03/01/2027");
    // Down goes forward and Up goes back. One Down and two Ups from 1 March end at 22 February,
    // whose Sunday is the 28th.
    window.spin(shell::SpinArrow::Down);
    EXPECT_EQ(trimmed(window.cell(0, 0)), "03/08/2027");
    window.spin(shell::SpinArrow::Up);
    window.spin(shell::SpinArrow::Up);
    EXPECT_EQ(trimmed(window.cell(0, 6)), "02/28/2027");
}

TEST_F(WeekAvailTest, TextItemsAndBlankItemsLeaveTheGridAsItWas) {
    // Neither a blank item nor one that begins with X and a blank has stock to show, so the date
    // row is not filled in either.
    for (const std::string item : {"", "X SPECIAL"}) {
        SCOPED_TRACE(item);
        searchFor(item);
        WkAvailController window(*g, services());
        window.open();
        EXPECT_EQ(trimmed(window.cell(0, 0)), "");
    }
}

TEST_F(WeekAvailTest, AnItemOffFileShowsNothingOwnedAndNoDescription) {
    searchFor("CHAIR");
    WkAvailController window(*g, services());
    window.open();
    // The window first shows an item that exists, so the description and owned figure must be
    // cleared and not merely left unset.
    window.setItem("NOSUCH");
    EXPECT_EQ(window.description(), "");
    EXPECT_EQ(window.owned(), "");
    EXPECT_EQ(trimmed(window.cell(1, 0)), "0");
}

TEST_F(WeekAvailTest, MultiSiteShowsSubrentedAndNeededAndTheCompanyFigures) {
    makeMultiSite();
    // The in-company view needs the company item table open as well, and the fixture's SetUp does
    // not open it.
    g->workAreas().use(shared, d::CmInvt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
    // Needed is the shortage that subrenting does not cover, and never less than 0. With 8 ordered
    // of 5 the shortage is 3: 1 subrented leaves 2 needed, while 5 subrented leave 0 and not -2.
    dayRow(data, d::Avail::kTable, "CHAIR", day(3, 8), 5, 8, 1);
    dayRow(data, d::Avail::kTable, "CHAIR", day(3, 9), 5, 8, 5);
    dayRow(shared, d::CmAvail::kTable, "CHAIR", day(3, 8), 12, 13, 0);
    WkAvailController window(*g, services());
    window.open();
    EXPECT_EQ(g->workAreas().required("wkavail").recordCount(), 4);
    EXPECT_EQ(week(window), "DATE 03/08/2027 03/09/2027 03/10/2027 03/11/2027 03/12/2027 "
                            "03/13/2027 03/14/2027\n"
                            "AVAILABLE -3 -3 5 5 5 5 5\n"
                            "SUBRENTED 1 5 0 0 0 0 0\n"
                            "NEEDED 2 0 0 0 0 0 0\n");
    EXPECT_EQ(window.companyOwned(), "12");
    // The switch refills the open grid from the shared rows. Monday becomes 12 - 13 = -1 with 1
    // needed, and days without a shared row show the company's 12.
    window.setInCompany(true);
    EXPECT_EQ(week(window).substr(week(window).find("AVAILABLE")),
              "AVAILABLE -1 12 12 12 12 12 12\n"
              "SUBRENTED 0 0 0 0 0 0 0\n"
              "NEEDED 1 0 0 0 0 0 0\n");
}

TEST_F(WeekAvailTest, NotDepletableStaysAndSaysWhereItIsChanged) {
    WkAvailController window(*g, services());
    window.open();
    // The click must not change the box, since the value belongs to the item record and is edited
    // elsewhere; the user gets a note for four seconds instead.
    window.notDepletableClicked();
    EXPECT_FALSE(window.notDepletable());
    EXPECT_EQ(dialogs.transcript(),
              "note Deplete status can only be changed via File Maintenance. (4000 ms) -> no key\n");
}

TEST_F(WeekAvailTest, ADayWithoutBookingsSaysSoAndKeepsTheList) {
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 9), "0000042", "WS1", 2);
    savedOrder("0000042", "Acme Hall", day(3, 9), day(3, 9));
    WkAvailController window(*g, services());
    window.open();
    window.clickDay(1);
    ASSERT_EQ(listsShown, 1);
    const std::string before = listed();
    // Column 3 is Thursday, which has no detail rows. The list from Tuesday must survive, because
    // a list window may still be showing it.
    window.clickDay(3);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Item Availability Detail\" [Ok] No detail for item and date. -> Ok\n");
    EXPECT_EQ(listsShown, 1);
    EXPECT_EQ(listed(), before);
}

TEST_F(WeekAvailTest, TheListTellsEachBookingItsOrder) {
    const engine::Date thu = day(3, 11);
    detailRow(data, d::AvailDtl::kTable, "CHAIR", thu, "       ", "WS1", 1);
    detailRow(data, d::AvailDtl::kTable, "CHAIR", thu, "       ", "WS2", 2);
    detailRow(data, d::AvailDtl::kTable, "CHAIR", thu, "0000042", "WS1", 3);
    detailRow(data, d::AvailDtl::kTable, "CHAIR", thu, "0000077", "WS1", 4);
    // This row and the next differ from the clicked day or item and must stay out. Their quantity
    // of 9 would stand out at once in the list.
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 12), "0000042", "WS1", 9);
    detailRow(data, d::AvailDtl::kTable, "TABLE", thu, "0000042", "WS1", 9);
    savedOrder("0000042", "Acme Hall", day(3, 11), day(3, 12));
    WkAvailController window(*g, services());
    window.open();
    // The blank row of WS1 takes its date and company from the working order, the blank row of WS2
    // belongs to another workstation's unsaved order and gets none, and 0000077 has no saved order
    // to read from.
    window.clickDay(3);
    EXPECT_EQ(listed(), "[       ] 1 03/10/2027 Working Co @MAIN\n"
                        "[       ] 2 /  /  @MAIN\n"
                        "[0000042] 3 03/11/2027 Acme Hall @MAIN\n"
                        "[0000077] 4 /  /  @MAIN\n")
        << "the working order for this workstation's unsaved row only; a gone order shows none";

    // The list controller: only saved numbers open the order view.
    AvailLsController list(*g, services());
    EXPECT_EQ(list.item(), "CHAIR");
    EXPECT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.cell(2, 8), "Acme Hall");
    EXPECT_EQ(list.cell(2, 9), "555-0100");
    // Rows 0 and 1 have blank numbers and open nothing. Row 3 is passed on although its order is
    // gone, since the number alone decides.
    for (int row = 0; row < 4; ++row)
        list.orderClicked(row);
    EXPECT_EQ(viewed, (std::vector<std::string>{"0000042", "0000077"}));
    list.refreshGrid();
    EXPECT_NE(dialogs.transcript().find("note record count is          4 (4000 ms)"),
              std::string::npos);
}

TEST_F(WeekAvailTest, InCompanyNamesAnotherLocationsBookingByItsStore) {
    makeMultiSite();
    g->workAreas().use(shared, d::CmInvt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
    const engine::Date mon = day(3, 8);
    // Two locations use the same order number. The order table at hand is that of MAIN, so the
    // EAST row must not borrow its dates or company, and the store it comes from is named instead.
    detailRow(shared, d::CmAvlDtl::kTable, "CHAIR", mon, "0000042", "WS1", 2, "MAIN");
    detailRow(shared, d::CmAvlDtl::kTable, "CHAIR", mon, "0000042", "WS9", 5, "EAST");
    savedOrder("0000042", "Acme Hall", mon, mon);
    WkAvailController window(*g, services());
    window.open();
    window.setInCompany(true);
    window.clickDay(0);
    EXPECT_EQ(listed(), "[0000042] 2 03/08/2027 Acme Hall @MAIN\n"
                        "[0000042] 5 /  / from EAST @EAST\n");
}

TEST_F(WeekAvailTest, ClickingADayGivesTheCallerItsSelectedAreaAndOrderBack) {
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 9), "0000042", "WS1", 2);
    engine::OpenTable& order = g->workAreas().required("order");
    // The click looks up orders in this same table while the caller has it selected under another
    // order. Both the selection and the order must be back afterwards, or the caller's own
    // browsing would jump.
    order.setOrder("custord");
    g->workAreas().select("order");
    WkAvailController window(*g, services());
    window.open();
    window.clickDay(1);
    EXPECT_EQ(g->workAreas().selected(), &order);
    EXPECT_EQ(order.order(), "custord");
}

TEST_F(WeekAvailTest, PrintReportPreviewsTheListWithTheMenuBarPutBack) {
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 9), "0000042", "WS1", 2);
    detailRow(data, d::AvailDtl::kTable, "CHAIR", day(3, 9), "0000077", "WS1", 3);
    savedOrder("0000042", "Acme Hall", day(3, 9), day(3, 10));
    WkAvailController window(*g, services());
    window.open();
    // The report prints what this click put into tmpavail, so it has to come before the loop. Both
    // passes print the same two rows.
    window.clickDay(1);
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi);
        // The flag is set directly because it decides nothing here but the layout: avldtlms with
        // several sites, availdtl without.
        g->gvMultiSite = multi;
        LayoutReader reader(dialogs);
        std::vector<std::string> bar;
        AvailabilityServices s = services();
        s.writer = [&reader] { return &reader.writer; };
        s.saveMenuBar = [&bar] { bar.push_back("save"); };
        s.restoreMenuBar = [&bar] { bar.push_back("restore"); };
        AvailLsController(*g, s).printReport();
        EXPECT_EQ(reader.lastName(), multi ? "avldtlms" : "availdtl");
        const std::string text = reader.lastText();
        // The booked total is 2 + 3 = 5. Order 0000042 also brings its in date and company, while
        // 0000077 has no saved order and prints with its number and quantity.
        for (const char* part : {"CHAIR", "03/09/2027", "0000042", "2", "03/10/2027", "Acme Hall",
                                 "0000077", "3", "Booked", "5"}) {
            const std::size_t at = text.find(part);
            EXPECT_NE(at, std::string::npos) << part << " in\n" << text;
        }
        // The menu bar is saved once before it is restored once, on each pass.
        EXPECT_EQ(bar, (std::vector<std::string>{"save", "restore"}));
    }
}

} // namespace
} // namespace zentu::availability::test
