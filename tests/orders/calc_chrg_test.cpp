/*
 * Runs CalcChrg against work-area tables and reads back what it leaves there. A test fills
 * tmpitems lines and, where needed, the tmporder header, calls CalcChrg, then compares header
 * fields as two-decimal text. The company row set up beforehand gives the tax rate, so an expected
 * total is the line sum plus a tenth. Other tests check side effects: the caller's selected area
 * and line, the report file, and the redraw of a registered window.
 */
#include "orders/calc_chrg.h"

#include "order_fixture.h"

#include "ui/window_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zentu::orders {
namespace {

using test::money;

// The company charges a sales tax of 10 percent.
class CalcChrgTest : public test::OrderFixture {
protected:
    void SetUp() override {
        OrderFixture::SetUp();
        auto& co = table("co_ctrl");
        co.replace({{data::CoCtrl::chrg1name, "Sales Tax"}, {data::CoCtrl::misc_chrg1, 10.0}});
        co.update();
    }
    void setLine(int n, double price, double qty, const char* salescat) {
        OrderFixture::setLine(n, "ITEM" + std::to_string(n), price, qty, salescat);
    }
};

TEST_F(CalcChrgTest, WritesTotalsIntoTheWorkingHeader) {
    setLine(1, 100, 2, "SALE");
    setLine(7, 50, 1, "RENT");
    // Without this flag the 50.00 of rent would stay out of the tax. With it the tax is 10 percent
    // of 250.00, which gives 25.00 and a total of 275.00.
    table("tmporder").replace(data::Order::taxrentals, true);
    CalcChrg(*g);
    auto& hdr = table("tmporder");
    EXPECT_EQ("250.00 200.00 50.00 25.00 275.00 Sales Tax",
              money(hdr.number(data::Order::itemtotal)) + " " +
                  money(hdr.number(data::Order::saleamt)) + " " +
                  money(hdr.number(data::Order::rentamt)) + " " +
                  money(hdr.number(data::Order::misc_chrg1)) + " " +
                  money(hdr.number(data::Order::ordtot)) + " " +
                  std::string(hdr.text(data::Order::chrg1name)).substr(0, 9));
}

TEST_F(CalcChrgTest, PriorPaymentsComeFromTheInvoiceOfANumberedOrder) {
    setLine(1, 100, 1, "SALE");
    auto& acct = table("acctinfo");
    acct.replace(data::AcctInfo::acctnum, "000123");
    acct.update();
    auto& ivc = table("ivcmas");
    ivc.appendBlank();
    // The invoice stores payments as a negative amount. -50.00 comes back as a prior payment of
    // 50.00, and the balance is 100.00 plus 10.00 tax less 50.00, so 60.00.
    ivc.replace({{data::IvcMas::invoicenbr, "0000042"},
                 {data::IvcMas::custnumbr, "000123"},
                 {data::IvcMas::cumpaymnts, -50.0}});
    ivc.update();
    auto& hdr = table("tmporder");
    hdr.replace(data::Order::ordernumbr, "0000042");
    hdr.update();

    CalcChrg(*g);
    EXPECT_EQ("50.00 60.00", money(hdr.number(data::Order::priorpmt)) + " " +
                                 money(hdr.number(data::Order::balance)));

    // The same order while the working customer is the blank record: no prior payments.
    acct.replace(data::AcctInfo::acctnum, "");
    acct.update();
    CalcChrg(*g);
    EXPECT_EQ("0.00", money(hdr.number(data::Order::priorpmt)));
}

TEST_F(CalcChrgTest, KeepsTheCallersSelectionAndTheCurrentLine) {
    setLine(3, 10, 1, "SALE");
    table("tmpitems").go(3);
    g->workAreas().select("tmpship");
    CalcChrg(*g);
    EXPECT_EQ("tmpship", g->workAreas().selected()->alias());
    EXPECT_EQ(3, table("tmpitems").recno());
}

// Every working line counts, whatever the items window hides: a line outside the filter, a
// deleted line while deleted lines are hidden. The order, filter and deleted setting the
// caller had, and its line, are as before.
TEST_F(CalcChrgTest, CountsEveryLineWhateverTheLinesWorkAreaShows) {
    setLine(1, 100, 1, "SALE");
    setLine(2, 10, 1, "SALE");
    setLine(4, 1, 1, "SALE");
    auto& items = table("tmpitems");
    items.go(2);
    items.deleteRecord();
    items.setOrder("linenumbr");
    items.setShowDeleted(false);
    items.setFilter([](const engine::OpenTable& t) { return t.number(data::OrdItem::price1) != 1; });
    items.go(4);

    CalcChrg(*g);
    EXPECT_EQ("111.00", money(table("tmporder").number(data::Order::itemtotal)));
    EXPECT_EQ(4, items.recno());
    EXPECT_EQ("linenumbr", items.order());
    EXPECT_FALSE(items.showsDeleted());
    items.goTop();
    std::vector<std::int64_t> shown;
    for (; !items.eof(); items.skip()) {
        if (items.recno() <= 4) {
            shown.push_back(items.recno());
        }
    }
    EXPECT_EQ((std::vector<std::int64_t>{1, 3}), shown);
}

TEST_F(CalcChrgTest, ShowsItsWorkingWhenAskedAndKeepsOnlyTheLast) {
    setLine(1, 20, 1, "SALE");
    g->showcalc = true;
    CalcChrg(*g);
    CalcChrg(*g);
    std::ifstream in(g->paths().file(g->tempdir, "report.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    // Two runs must leave one total in the file, so the second run replaces the first report
    // instead of appending to it.
    EXPECT_EQ(1u, [&] {
        std::size_t count = 0;
        for (auto at = report.find("Order total is: "); at != std::string::npos;
             at = report.find("Order total is: ", at + 1)) {
            ++count;
        }
        return count;
    }());
    // 20.00 plus 2.00 tax. Lines end in a bare carriage return, so a line feed anywhere fails the
    // next check.
    EXPECT_NE(std::string::npos, report.find("Order total is:   22.00\r"));
    EXPECT_EQ(std::string::npos, report.find('\n'));
}

// Counts refresh calls and ignores the other operations; isShown returns true so that the window
// reports itself as visible.
struct RecordingWindow : ui::ProgramWindow {
    int refreshes = 0;
    void show() override {}
    void hide() override {}
    void activate() override {}
    void refresh() override { ++refreshes; }
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {}; }
    bool isShown() const override { return true; }
    void focusControl(std::string_view) override {}
    void setIcon(const std::string&) override {}
    void release() override {}
};

TEST_F(CalcChrgTest, RedrawsTheItemsWindow) {
    ui::WindowRegistry windows;
    RecordingWindow items;
    windows.add("KytItmFm", items);
    CalcChrg(*g, &windows);
    EXPECT_EQ(1, items.refreshes);
}

} // namespace
} // namespace zentu::orders
