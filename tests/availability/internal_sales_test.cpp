/*
 * Checks the internal sales report from the choice of orders to the printed text. IntSales takes a
 * date range, keeps the orders of the accounts named in the rule record, gathers their lines in
 * tmpitmpk, prices them by that record's rules and prints them with or without the single lines.
 * The pricing step is also tested alone on a hand-made line table, and the form that edits the
 * rule record has its own test. The tests share the fixture's work areas, so each run sees the
 * orders and rules left by the calls before it.
 */
#include "availability/internal_sales.h"
#include "data/customers.h"
#include "layout_reader.h"
#include "week_avail_fixture.h"

#include <map>

namespace zentu::availability::test {
namespace {

using platform::Answer;

// The week fixture with order lines, customers (two other locations' accounts) and the rule
// record, and orders returning in March 2027 to report.
class InternalSalesTest : public WeekAvailFixture {
protected:
    // The base set-up must come first, because the store and work areas used below belong to it.
    // The line and customer tables are opened as work areas, where order() and the tests look them
    // up by name.
    void SetUp() override {
        WeekAvailFixture::SetUp();
        data->createTable(d::OrdItem::definition());
        data->createTable(d::AcctInfo::definition());
        auto& areas = g->workAreas();
        areas.use(data, d::OrdItem::kTable);
        engine::OpenTable& customers = areas.use(data, d::AcctInfo::kTable);
        for (const auto& [account, company] :
             {std::pair{"000123", "East Store"}, std::pair{"000456", "West Store"},
              std::pair{"000789", "Outside Customer"}})
            customers.append({{std::string(d::AcctInfo::acctnum), Value(account)},
                              {std::string(d::AcctInfo::typeabbr), Value("CB")},
                              {std::string(d::AcctInfo::company), Value(company)},
                              {std::string(d::AcctInfo::addr1), Value("1 Main St ")}});
        {
            // Gives every item on file a list price of 10, so expected amounts are easy to work
            // out: 2 units at 50 percent come to 10.00. The inner scope closes this extra opening
            // of the table before a test starts.
            engine::OpenTable items(data, d::Invt::kTable);
            for (items.goTop(); !items.eof(); items.skip())
                items.replace(d::Invt::price, Value(10));
        }
        // Answers the date question by writing March 1 to March 31 into miscdata, so an order
        // coming back on April 2 falls outside the range.
        services.GetDates = [this] {
            engine::OpenTable& misc = g->workAreas().required("miscdata");
            misc.replace({{d::MiscData::stdt, Value(day(3, 1))}, {d::MiscData::endt, Value(day(3, 31))}});
            misc.update();
        };
        // Sends the printed report to the reader, whose lastName and lastText let a test look at
        // the result.
        services.writer = [this] { return &reader.writer; };
    }

    // Adds an order and its lines. Being posted is expressed by the invoice date alone and is
    // independent of the status text, so a test can make a cancelled order that was nevertheless
    // invoiced. The goods go out two days before they come back.
    void order(const std::string& number, const std::string& customer, const std::string& status,
               engine::Date in, bool posted,
               std::vector<std::pair<std::string, std::string>> lines = {{"CHAIR", "CHAIR WHITE"}}) {
        g->workAreas().required("order").append(
            {{std::string(d::Order::ordernumbr), Value(number)},
             {std::string(d::Order::custnumbr), Value(customer)},
             {std::string(d::Order::status), Value(status)},
             {std::string(d::Order::toshipdt), Value(in.addDays(-2))},
             {std::string(d::Order::instoredt), Value(in)},
             {std::string(d::Order::invoicedt), Value(posted ? in : engine::Date())}});
        // Line numbers start at 1 within each order, and each line is for 2 units.
        int n = 0;
        for (const auto& [item, desc] : lines)
            g->workAreas().required("orditem").append(
                {{std::string(d::OrdItem::ordernumbr), Value(number)},
                 {std::string(d::OrdItem::linenumbr), Value(++n)},
                 {std::string(d::OrdItem::custnumbr), Value(customer)},
                 {std::string(d::OrdItem::partnumbr), Value(item)},
                 {std::string(d::OrdItem::partdesc), Value(desc)},
                 {std::string(d::OrdItem::orderqnty), Value(2)}});
    }

    engine::OpenTable& rules() { return intSalesTable(*g); }
    // Fills rule slot n, counted from 1. A price or percent of 0 means that the rule does not set
    // one.
    void rule(int n, const std::string& code, const std::string& test, double price,
              double percent) {
        rules().replace({{d::IntSales::spccd(n), Value(code)},
                         {d::IntSales::spctval(n), Value(test)},
                         {d::IntSales::spcprice(n), Value(price)},
                         {d::IntSales::spcpcnt(n), Value(percent)}});
        rules().update();
    }
    // Fills the account slots from 1 upwards; slots beyond the list keep what they held, so a
    // shorter second list would not clear the rest.
    void accounts(std::initializer_list<const char*> list) {
        int n = 0;
        for (const char* account : list)
            rules().replace(d::IntSales::acctnum(++n), Value(account));
        rules().update();
    }

    // The priced lines as "order item code price1 priceext" in catdesc order.
    std::string priced() {
        // This is the table IntSales leaves open in the work areas, so call this only after a run
        // that got as far as gathering lines.
        engine::OpenTable& lines = g->workAreas().required("tmpitmpk");
        std::string out;
        char text[96];
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            std::snprintf(text, sizeof text, "%s %s %s %.2f %.2f\n",
                          lines.text(d::OrdItem::ordernumbr).c_str(),
                          trimmed(lines.text(d::OrdItem::partnumbr)).c_str(),
                          trimmed(lines.text(d::OrdItem::catcode)).c_str(),
                          lines.number(d::OrdItem::price1), lines.number(d::OrdItem::priceext));
            out += text;
        }
        return out;
    }

    // Built on the dialogs inherited from the base fixture, which are constructed before this
    // member.
    LayoutReader reader{dialogs};
    AvailabilityServices services;
};

// The pricing rules, each case a rule record and the lines it prices.
struct Line {
    const char* desc;
    double list; // the item's list price; -1: the item is not on file
    double qty;
};
// The code is what a matching line is filed under, and test is compared with the line's
// description. In the cases below each description that matches begins with the test value.
struct Rule {
    const char* code;
    const char* test;
    double price;
    double percent;
};
struct PricingCase {
    const char* name;
    // The code and percentage of list price for lines that no rule takes.
    const char* defaultCode;
    double defaultPercent;
    std::vector<Rule> rules;
    std::vector<Line> lines;
    const char* expected; // per line: "code price1 priceext"
};

class Pricing : public InternalSalesTest, public ::testing::WithParamInterface<PricingCase> {};

// Rules first file lines under codes, and a price then goes to every line with that code. This is
// why the second SEAT rule moves the chair from 2.00 to 3.00 as well, and why a RENT rule that
// matches no description still reprices the lines already under RENT. Within a rule a percentage
// beats a fixed price: 30 percent of 10 gives 3.00 although the price says 7.
TEST_P(Pricing, RulesInTheirPrecedence) {
    const PricingCase& c = GetParam();
    rules().replace({{d::IntSales::reg1cd, Value(c.defaultCode)},
                     {d::IntSales::reg1prcnt, Value(c.defaultPercent)}});
    int n = 0;
    for (const Rule& r : c.rules)
        rule(++n, r.code, r.test, r.price, r.percent);
    // The line table is made directly, so pricing is tested without orders, dates or accounts.
    engine::OpenTable& lines = makeWorkTable(*g, tmpItmPkDefinition());
    std::map<std::string, double> list;
    int item = 0;
    for (const Line& line : c.lines) {
        const std::string number = "ITEM" + std::to_string(++item);
        // The key is padded to 15 characters to equal the item number as it is read back from the
        // table; a bare ITEM1 would not be found. A list price of -1 leaves the item out of the
        // map.
        if (line.list >= 0)
            list[padded(number, 15)] = line.list;
        lines.append({{std::string(d::OrdItem::partnumbr), Value(number)},
                      {std::string(d::OrdItem::partdesc), Value(line.desc)},
                      {std::string(d::OrdItem::orderqnty), Value(line.qty)}});
    }
    // An item that is not on file has a list price of 0. Percentages of it come to 0.00, while a
    // fixed price still counts: 4.00 for 2 units is 8.00.
    priceInternalSales(lines, rules(), [&list](std::string_view number) {
        const auto found = list.find(std::string(number));
        return found == list.end() ? 0.0 : found->second;
    });
    std::string out;
    char text[64];
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        std::snprintf(text, sizeof text, "%s %.2f %.2f\n",
                      trimmed(lines.text(d::OrdItem::catcode)).c_str(),
                      lines.number(d::OrdItem::price1), lines.number(d::OrdItem::priceext));
        out += text;
    }
    EXPECT_EQ(out, c.expected);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pricing,
    ::testing::Values(
        PricingCase{"DefaultHalfOfList", "RENT", 50, {}, {{"CHAIR", 10, 3}}, "RENT 5.00 15.00\n"},
        PricingCase{"LaterRuleTakesTheLine",
                    "RENT",
                    50,
                    {{"CHAIRS", "CHAIR", 2, 0}, {"WHITE", "CHAIR WHITE", 0, 40}},
                    {{"CHAIR WHITE FOLDING", 10, 1}, {"CHAIR BLACK", 10, 1}},
                    "WHITE 4.00 4.00\nCHAIRS 2.00 2.00\n"},
        PricingCase{"PercentWinsOverPrice", "RENT", 50, {{"TENTS", "TENT", 7, 30}},
                    {{"TENT FRAME", 10, 2}}, "TENTS 3.00 6.00\n"},
        PricingCase{"CodeOnlyKeepsThePrice", "RENT", 50, {{"LINEN", "LIN", 0, 0}},
                    {{"LINEN 90 ROUND", 10, 1}}, "LINEN 5.00 5.00\n"},
        PricingCase{"BlankTestValueTakesEveryLine", "RENT", 50, {{"ALL", "", 1, 0}},
                    {{"CHAIR", 10, 1}, {"TABLE", 10, 1}}, "ALL 1.00 1.00\nALL 1.00 1.00\n"},
        PricingCase{"BlankCodeIsSkipped", "RENT", 50, {{"", "CHAIR", 9, 0}}, {{"CHAIR", 10, 1}},
                    "RENT 5.00 5.00\n"},
        PricingCase{"SameCodeTwiceLaterPriceForBoth",
                    "RENT",
                    50,
                    {{"SEAT", "CHAIR", 2, 0}, {"SEAT", "STOOL", 3, 0}},
                    {{"CHAIR", 10, 1}, {"STOOL", 10, 1}},
                    "SEAT 3.00 3.00\nSEAT 3.00 3.00\n"},
        PricingCase{"ItemOffFileKeepsFixedPricesOnly",
                    "RENT",
                    50,
                    {{"FIXED", "FIX", 4, 0}},
                    {{"FIXED THING", -1, 2}, {"OTHER THING", -1, 2}},
                    "FIXED 4.00 8.00\nRENT 0.00 0.00\n"},
        PricingCase{"RuleOnTheDefaultCodeRepricesItsLines", "RENT", 50, {{"RENT", "ZZZ", 1, 0}},
                    {{"CHAIR", 10, 1}}, "RENT 1.00 1.00\n"},
        PricingCase{"HundredPercent", "FULL", 100, {}, {{"CHAIR", 12.5, 2}}, "FULL 12.50 25.00\n"}),
    [](const ::testing::TestParamInfo<PricingCase>& info) { return info.param.name; });

// Orders 1 and 7 qualify in both passes, and order 2 only when unposted orders are wanted. Order 3
// is invoiced and in range, so only its status keeps it out, and the quote stays out even when all
// orders are asked for. The line without an item number in order 7 must not appear.
TEST_F(InternalSalesTest, OnlyLiveOrdersOfTheAccountsAndPostedOnesWhenAsked) {
    accounts({"000123", "000456"});
    order("0000001", "000123", "POSTED", day(3, 5), true);
    order("0000002", "000123", "PLACED", day(3, 6), false);
    order("0000003", "000456", "CANCELLED!", day(3, 7), true);
    order("0000004", "000456", "QUOTE", day(3, 8), false);
    order("0000005", "000789", "POSTED", day(3, 9), true);    // not reported
    order("0000006", "000456", "POSTED", day(4, 2), true);    // after the range
    order("0000007", "000456", "POSTED", day(3, 10), true, {{"", "blank line"}, {"TENT", "TENT"}});
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all);
        // The first answer chooses between all orders and posted ones; the second asks for the
        // single lines to be printed.
        dialogs.answer(all ? Answer::Yes : Answer::No);
        dialogs.answer(Answer::Yes);
        IntSales(*g, services, {});
        // The rule record has neither a default code nor a percentage here, so the code prints
        // blank and the amounts are 0.00.
        EXPECT_EQ(priced(), all ? "0000001 CHAIR  0.00 0.00\n0000002 CHAIR  0.00 0.00\n"
                                  "0000007 TENT  0.00 0.00\n"
                                : "0000001 CHAIR  0.00 0.00\n0000007 TENT  0.00 0.00\n");
        EXPECT_EQ(g->gvRptMsg1, all ? "All Orders Poster or Not." : "Only POSTED Orders.");
        EXPECT_EQ(g->workAreas().required("tmpordpk").recordCount(), all ? 3 : 2);
    }
    // The reader holds the report of the second pass, which covered posted orders only.
    EXPECT_EQ(reader.lastName(), "IntSales");
    const std::string text = reader.lastText();
    for (const char* part : {"INTERNAL SALES", "Only POSTED Orders.", "000123", "East Store",
                             "0000001", "CHAIR", "000456", "West Store", "TENT",
                             "Customer total"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

// With the lines left out the totals must still be right: 2 chairs at half of 10 make 10.00.
TEST_F(InternalSalesTest, TheSummaryLeavesTheLinesOut) {
    accounts({"000123"});
    rules().replace({{d::IntSales::reg1cd, Value("RENT")}, {d::IntSales::reg1prcnt, Value(50)}});
    order("0000001", "000123", "POSTED", day(3, 5), true);
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    IntSales(*g, services, {});
    const std::string text = reader.lastText();
    EXPECT_EQ(text.find("CHAIR WHITE"), std::string::npos) << text;
    EXPECT_NE(text.find("Category total"), std::string::npos) << text;
    EXPECT_NE(text.find("10.00"), std::string::npos) << text;
}

// The three parts build on one another: no accounts, then an account without orders, then an order
// for an account not named. Each run stops one step later than the one before.
TEST_F(InternalSalesTest, TheEmptyCasesSayWhyAndPrintNothing) {
    // No account named.
    IntSales(*g, services, {});
    EXPECT_EQ(dialogs.transcript(), "message \"Wanrning.\" [Ok] Site Information File shows no "
                                    "other locations to report. -> Ok\n");
    // No order returning in the range.
    accounts({"000123"});
    dialogs.clearTranscript();
    IntSales(*g, services, {});
    EXPECT_EQ(dialogs.transcript(),
              "note No cleared orders found. (until key) -> no key\n"
              "note NO ORDERS TO PROCESS IN TIME PERIOD. (until key) -> no key\n");
    // Orders, none of the accounts'.
    order("0000005", "000789", "POSTED", day(3, 9), true);
    dialogs.clearTranscript();
    // One answer is enough, because the run ends before it asks about printing the single lines.
    dialogs.answer(Answer::Yes);
    IntSales(*g, services, {});
    EXPECT_EQ(dialogs.transcript(),
              "message \"N0 = ONLY POSTED ORDERS\" [YesNo] All ORDERS? -> Yes\n"
              "note NO ORDERS FOR ANY OF THE CUSTOMERS IN TIME PERIOD.  (until key) -> no key\n");
    EXPECT_TRUE(reader.presenter.documents.empty());
    EXPECT_FALSE(g->gvDoProd2);
}

// An account is filled with leading zeros to six digits, and an empty or non-numeric entry becomes
// 000000, which has no name. Amounts may contain a thousands comma; a percentage stops at 999.99,
// and a refused entry returns false.
TEST_F(InternalSalesTest, TheFormStoresWhatItsMasksAllow) {
    IntSalesForm form(*g);
    form.setAccount(1, "123");
    form.setAccount(2, "");
    form.setAccount(3, "12a");
    EXPECT_EQ(form.text(d::IntSales::acctnum(1)), "000123");
    EXPECT_EQ(form.text(d::IntSales::acctnum(2)), "000000");
    EXPECT_EQ(form.text(d::IntSales::acctnum(3)), "000000");
    EXPECT_EQ(form.accountName(1), "East Store: 1 Main St");
    EXPECT_EQ(form.accountName(2), "");
    form.setText(d::IntSales::reg1cd, "rent");
    EXPECT_EQ(form.text(d::IntSales::reg1cd), "RENT");
    EXPECT_TRUE(form.setAmount(d::IntSales::reg1prcnt, "100"));
    EXPECT_EQ(form.amount(d::IntSales::reg1prcnt), "100.00");
    EXPECT_TRUE(form.setAmount(d::IntSales::reg1prcnt, "999.99"));
    EXPECT_FALSE(form.setAmount(d::IntSales::reg1prcnt, "1000"));
    EXPECT_FALSE(form.setAmount(d::IntSales::spcpcnt(1), "abc"));
    EXPECT_TRUE(form.setAmount(d::IntSales::spcprice(1), "12,500.50"));
    EXPECT_EQ(form.amount(d::IntSales::spcprice(1)), "12500.50");
    // Slots holding 000000 are left out of the list, and each account kept is followed by a comma.
    EXPECT_EQ(intSalesAccounts(rules()), "000123,");
}

// No account is named, so this covers the early way out: even then the customer record and the
// selected area must be put back.
TEST_F(InternalSalesTest, TheCustomerRecordAndTheSelectedAreaComeBack) {
    engine::OpenTable& customers = g->workAreas().required("acctinfo");
    customers.go(2);
    g->workAreas().select("order");
    // The callback moves the customer table to record 3 during the run, so record 2 afterwards
    // shows that the position was restored and not merely left alone.
    IntSales(*g, services, [this] { g->workAreas().required("acctinfo").go(3); });
    EXPECT_EQ(customers.recno(), 2);
    EXPECT_EQ(g->workAreas().selected(), g->workAreas().find("order"));
}

} // namespace
} // namespace zentu::availability::test
