/*
 * Runs reports over the standard orders, writes the newest document they hand to the presenter as
 * a PDF and reads its text back through the external pdftotext program. The tests set a date range
 * and dialog answers where a report needs them, run it, then look for pieces of text in page
 * order. Because the text comes from the newest document, it has to be read after one report and
 * before the next runs.
 */
#include "reports_fixture.h"

#include "reports/item_bookings.h"

#include <array>
#include <cstdio>

namespace zentu::reports::test {
namespace {

using platform::Answer;
namespace fs = std::filesystem;

// The shipped layouts run by the reports over the standard orders, as PDF files read back.
class ShippedLayouts : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
        // The base fixture's probe layouts have to go first, or the reports would not print
        // through the shipped ones.
        removeProbeLayouts();
        // The first number is the rental day and the second the reset day, counted from T(),
        // 06/15/2026: TENT is rented on 06/16, CHAIR on 06/17 and reset on 06/14.
        logRow("TENT", 1, 0, -1, -3);
        logRow("CHAIR", 2, -1, 0, -2);
    }
    // The last report as pdftotext reads it from a PDF file of its pages.
    std::string pdfText() {
        EXPECT_FALSE(presenter.documents.empty());
        // EXPECT does not leave the function, so this return keeps back() from being called on an
        // empty list.
        if (presenter.documents.empty())
            return {};
        const report::Document& document = presenter.documents.back();
        EXPECT_EQ(document.pageWidth, 612);
        for (const report::PageItem& item : document.pages.at(0).items) {
            // Inside A4's printable width (a quarter inch from its edge) as of letter.
            const bool line = item.kind == report::PageItem::Kind::Line;
            // The limit is 577 points: A4 is 595 wide and 18 points make a quarter inch. A line
            // ends at x2, other items at x plus width.
            EXPECT_LE(line ? item.x2 : item.x + item.width, 595 - 18) << item.text;
        }
        const fs::path pdf = probeFolder.parent_path() / (document.name + ".pdf");
        report::writePdf(document, pdf);
        // The quotes keep a path with blanks as one shell argument, and the final dash sends the
        // text to standard output, where the pipe reads it.
        const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> chunk{};
            while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
                text.append(chunk.data(), n);
            // pclose gives the command's exit status, so a pdftotext that is missing or fails
            // shows up here and not just as missing text.
            EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
        }
        return text;
    }
    // Each search starts where the last match began, not after it, so neighbouring parts may
    // overlap, as "TENT" and "TENT for hire" can. A missing part leaves the position alone and the
    // later parts are still checked.
    void expectIn(const std::string& text, std::initializer_list<const char*> parts) {
        std::size_t at = 0;
        for (const char* part : parts) {
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
            if (found != std::string::npos)
                at = found;
        }
    }
    CutOffDialog today() {
        return [this](OpnDtFrm& form) { form.setDate(T()); };
    }
    KeySelection all() { return {}; }
};

TEST_F(ShippedLayouts, OpenOrdersByOutDate) {
    OrdStat(*g, services, today(), "ORDERS");
    expectIn(pdfText(),
             {"Fennwick Party Rentals", "Page 1 of 1", "OPEN ORDERS STATUS", "0000110", "PLACED",
              "06/12/2026", "0000111", "0000112", "0000101", "0000102", "Orders", "5"});
}

TEST_F(ShippedLayouts, OpenItemsWithTheirOrdersAndItemTotals) {
    OrdStat(*g, services, today(), "ITEMS");
    expectIn(pdfText(),
             {"OPEN ITEMS STATUS", "CHAIR", "0000111", "PLACED", "06/13/2026", "0000101", "10.00",
              "Total for item", "11.00", "NAPKIN", "50.00", "TENT", "Total for item", "3.00"});
}

TEST_F(ShippedLayouts, StockItemAndSaleAndTransferBookings) {
    setRange(T(), T(2));
    dialogs.answer(Answer::Yes);
    ItemBkRp(*g, services, all(), false);
    expectIn(pdfText(),
             {"STOCK ITEM OPEN BOOKINGS", "06/15/2026", "06/17/2026", "CHAIR", "Total for item",
              "17.00", "CHAIRS", "4.00", "TENT", "0000103", "Total for item", "4.00", "Lines"});
    dialogs.answer(Answer::No);
    SalItmRp(*g, services, all(), false);
    expectIn(pdfText(), {"SALE ITEMS ON OPEN ORDERS", "NAPKIN", "0000101", "50.00"});
    // The transfers lie in the past, so the range now reaches back, from 06/05/2026 to 06/15/2026.
    setRange(T(-10), T());
    XfrItmRp(*g, services, all(), false);
    expectIn(pdfText(), {"TRANSFER ITEMS", "TABLE", "0000106", "POSTED", "2.00", "TENT", "0000112",
                         "PICKED", "Total for item", "3.00"});
}

TEST_F(ShippedLayouts, XItemsUnderTheirHeading) {
    setRange(T(-3), T(-3));
    dialogs.answer(Answer::No);
    XItmBkRp(*g, services);
    expectIn(pdfText(), {"X ITEMS", "X Item Bookings", "06/12/2026", "Rented note", "Sold pair",
                         "2.00", "Total for the day", "2.00"});
}

TEST_F(ShippedLayouts, SubrentalsByVendorAndByDescription) {
    setRange(T(), T(9));
    dialogs.answer(Answer::Yes);
    SubRentRp(*g, services, all());
    expectIn(pdfText(),
             {"SUBRENTED ITEMS BY VENDOR", "000000", "TENT", "Subrented from vendor", "1"});
    const std::string byVendor = pdfText();
    // A separate search from the top of the same text, so these rows are not tied to where the
    // earlier parts were found.
    expectIn(byVendor, {"000012", "Lakeside Tent Co", "0000102", "TABLE", "2"});
    dialogs.answer(Answer::Yes);
    SubRentHs(*g, services, all());
    expectIn(pdfText(), {"SUBRENTED ITEMS HISTORY", "0000111", "CHAIR", "0000102", "TABLE",
                         "0000103", "TENT", "Lines", "3"});
}

TEST_F(ShippedLayouts, OverbookingsByRentalDayAndByResetDay) {
    // Choice 2 lists by rental day and choice 1 by reset day. The range 06/14 to 06/17 covers both
    // rental days and the CHAIR reset.
    dialogs.answerChoice(2);
    XSubRpt(*g, services, [this] { setRange(T(-1), T(2)); });
    expectIn(pdfText(),
             {"OVERBOOKINGS REMOVED BY A RESET", "Reduced Overbookings", "06/16/2026", "TENT",
              "TENT for hire", "-3", "-1", "Units that were short", "3", "06/17/2026", "CHAIR",
              "CHAIR for hire", "-2", "Units that were short", "2"});
    dialogs.answerChoice(1);
    XSubRpt(*g, services, [this] { setRange(T(-1), T(2)); });
    expectIn(pdfText(), {"Items That Were Overbooked", "Reset on", "06/14/2026", "CHAIR"});
}

TEST_F(ShippedLayouts, UnitUseOneLinePerItemAndUnit) {
    setRange(T(-3), T(3));
    runUnitUse(*g, services);
    const std::string text = pdfText();
    expectIn(text, {"ITEM / UNIT USAGE", "CHAIR", "C-1", "1", "TENT", "T-01", "TENT", "T-02", "2",
                    "Lines", "3"});
    // Searching for an order number proves the absence of detail lines, which the ordered search
    // above cannot do.
    EXPECT_EQ(text.find("0000108"), std::string::npos) << "a summary prints no detail line";
}

} // namespace
} // namespace zentu::reports::test
