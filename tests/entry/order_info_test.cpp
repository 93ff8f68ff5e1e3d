// The header's two option dialogs: Additional Order Information (its pick lists, the sales
// person's price file, the store code behind the level-2 password) and Order Calculation
// Options (the switches and the second charge).
#include "header_fixture.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/passwords.h"
#include "data/settings.h"
#include "entry/ord_info2.h"
#include "entry/order_ops.h"
#include "orders/calc_chrg.h"

namespace zentu::entry::test {
namespace {

namespace Cust = data::AcctInfo;
using platform::Answer;

// Both dialogs work on the order header through its bound fields: a test writes a field as the
// user would, calls the matching entered, accepted, left or click method, and then reads the
// header, the customer record, the dialog transcript or the log.
class OrderInfoTest : public HeaderFixture {
public:
    // The pick list is the header's own, while the two repricing steps only write to the log, so
    // these tests calculate no charges through this dialog.
    OrdInfo2Services infoServices() {
        OrdInfo2Services s;
        s.runPickList = headerServices().runPickList;
        s.reprice.setTmpItemsMoney = [this](shell::Globals&) { log.push_back("SetTmpItemsMoney"); };
        s.reprice.calcChrg = [this](shell::Globals&) { log.push_back("CalcChrg"); };
        return s;
    }

    // "account code lock" of the customer in focus.
    std::string customerStore() {
        // This reads whichever record the customer table stands on, so a test has to position the
        // table first.
        auto& customers = table("acctinfo");
        return std::string(engine::trim(customers.text(Cust::acctnum))) + " " +
               std::string(engine::trim(customers.text(Cust::storecd))) + " " +
               (customers.logical(Cust::storcdlock) ? "T" : "F");
    }
};

// Blanks around the entry are dropped, but letter case counts. A wrong entry, or any entry when
// the company has no password, brings the note; an entry of blanks alone is refused silently.
TEST_F(OrderInfoTest, OnlyTheLevelTwoPasswordAsKeptUnlocksTheStoreCode) {
    const struct Case {
        const char* name;
        const char* password; // the company's; empty: none set
        const char* typed;
        bool unlocked;
        const char* transcript;
    } cases[] = {
        {"exact", "Store7", "Store7", true, ""},
        {"padded with blanks", "Store7", "  Store7 ", true, ""},
        {"other letter case", "Store7", "STORE7", false,
         "note Password incorrect. (until key) -> no key\n"},
        {"none set", "", "Store7", false, "note Password incorrect. (until key) -> no key\n"},
        {"a blank entry does nothing", "Store7", "   ", false, ""},
    };
    // The company record keeps what companyPasswordVerifier() makes of the password, not the typed
    // text, so the test must store it in that form for a match.
    const std::string kept = data::companyPasswordVerifier("Store7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        control({{data::CoCtrl::pswd2, *c.password ? kept : std::string()}});
        OrdInfo2Controller info(*g, infoServices());
        EXPECT_EQ(info.passwordAccepted(c.typed), c.unlocked);
        EXPECT_EQ(info.storeCodeEditable(), c.unlocked);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
    }
}

TEST_F(OrderInfoTest, UnlockedStoreCodeStaysWithTheCustomer) {
    const struct Case {
        const char* name;
        const char* account; // the customer in focus; empty: none
        const char* code;    // typed in the store code
        bool unlock;
        const char* customer;
    } cases[] = {
        {"a customer takes the code, locked", "000123", "WEST", true, "000123 WEST T"},
        {"the cash customer too", "000001", "WEST", true, "000001 WEST T"},
        {"emptied: unlocked", "000123", "", true, "000123  F"},
        {"no customer on the order", "", "WEST", true, " EAST F"},
        {"tabbed through while read-only", "000123", "WEST", false, "000123 EAST T"},
    };
    const std::string kept = data::companyPasswordVerifier("Store7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        control({{data::CoCtrl::pswd2, kept}});
        auto& customers = table("acctinfo");
        customers.go(1);
        // The lock starts on whenever there is an account. The emptied case therefore proves that
        // the lock is taken off, and the read-only case that code and lock are both left alone.
        customers.replace({{Cust::acctnum, c.account}, {Cust::storecd, "EAST"},
                           {Cust::storcdlock, *c.account != 0}});
        customers.update();
        OrdInfo2Controller info(*g, infoServices());
        if (c.unlock) {
            // Without this step the field stays read-only, and leaving it must not copy the
            // order's code to the customer.
            ASSERT_TRUE(info.passwordAccepted("Store7"));
        }
        setHeader({{Hdr::storecd, c.code}});
        // Leaving the field does two things: it writes the code to the customer if the password
        // was given, and it makes the field read-only again.
        info.storeCodeLeft();
        EXPECT_FALSE(info.storeCodeEditable());
        EXPECT_EQ(customerStore(), c.customer);
        // The order keeps the typed code in every case, even where the customer does not take it.
        EXPECT_EQ(field(Hdr::storecd), c.code);
        // Leaving it again writes nothing more: the password unlocks one visit.
        customers.replace(Cust::storecd, "NORTH");
        // NORTH differs from both EAST and the typed code, so a second write on leaving would be
        // seen.
        customers.update();
        info.storeCodeLeft();
        EXPECT_EQ(std::string(engine::trim(customers.text(Cust::storecd))), "NORTH");
    }
}

TEST_F(OrderInfoTest, NewSalesPersonChoosesThePriceFileAndOffersToReprice) {
    company->createTable(data::AltPricing::definition());
    auto& pricing = g->workAreas().use(company, data::AltPricing::kTable);
    // The row ties the initials JD to a price file by a path relative to the data folder; the
    // lines below create that folder and the table it names.
    pricing.append({{std::string(data::AltPricing::alttype), engine::Value("REP")},
                    {std::string(data::AltPricing::altcode), engine::Value("JD")},
                    {std::string(data::AltPricing::altfspec), engine::Value("PRICES\\REPJD")},
                    {std::string(data::AltPricing::alttag), engine::Value("ITEM")}});
    std::filesystem::create_directories(m_root.path() / "data" / "prices");
    auto prices = engine::Store::open(m_root.path() / "data" / "prices");
    prices->createTable({"REPJD",
                         {engine::charField("partnumbr", 15), engine::numField("price", 10, 2)},
                         {{"item", "partnumbr", ""}}});
    // The alternate price of 2.5 differs from the 4.0 on the order line, so there is a real change
    // to offer.
    engine::OpenTable(prices, "REPJD").append({{"partnumbr", "CHAIR"}, {"price", 2.5}});
    setLineFields(1, {{data::OrdItem::partnumbr, "CHAIR"}, {data::OrdItem::price1, 4.0},
                      {data::OrdItem::price2, 4.0}});
    setHeader({{Hdr::salesman, "AB"}});
    // The marker shows whether the price file name was touched: it survives the first step, where
    // "ab" equals AB apart from case, and is replaced in the second.
    g->gvAltPriceFn = "before";

    OrdInfo2Controller info(*g, infoServices());
    const struct Step {
        const char* name;
        const char* typed;
        std::optional<Answer> answer;
        const char* altPriceFn; // empty: blank
        const char* transcript;
    } steps[] = {
        {"the same initials", "ab", std::nullopt, "before", ""},
        {"initials with a price file", "jd", Answer::No, "ALTPRICE1",
         "message \"Note\" [Ok] Alternate price file will be used. -> Ok\n"
         "message \"Confirmation Required.\" [YesNo] About to use new alternate pricing for ALL "
         "items. / Ok to proceed? -> No\n"
         "message \"Notice\" [Ok] NO Price Changes Done. -> Ok\n"},
        {"initials without one", "zz", std::nullopt, "", ""},
        {"cleared", "", std::nullopt, "", ""},
    };
    // One controller runs through all the steps, so their order matters. JD sets ALTPRICE1, which
    // gives ZZ something to blank; each step starts from the initials the one before left.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        dialogs.clearTranscript();
        if (s.answer) {
            dialogs.answer(*s.answer);
        }
        // The call on entry comes before the field is changed, since the old initials are what the
        // typed ones are compared with.
        info.salesPersonEntered();
        setHeader({{Hdr::salesman, s.typed}});
        info.salesPersonAccepted();
        EXPECT_EQ(std::string(engine::trim(g->gvAltPriceFn)), s.altPriceFn);
        EXPECT_EQ(dialogs.transcript(), s.transcript);
        // The initials are stored in capitals, also when they equal the old ones and nothing else
        // happens.
        EXPECT_EQ(field(Hdr::salesman), engine::upper(s.typed));
    }
    EXPECT_FALSE(g->nochanges);
}

TEST_F(OrderInfoTest, EventTypeAndSourceComeFromTheirListsOnly) {
    // The event types come from this table in the temporary store, and the log shows its ludata
    // texts in the order they were added.
    temp->createTable({"etype", {engine::charField("lucode", 10), engine::charField("ludata", 30)}, {}});
    g->workAreas().use(temp, "etype").append({{"ludata", "Wedding"}});
    g->workAreas().find("etype")->append({{"ludata", "Birthday"}});
    setHeader({{Hdr::eventtype, "Gala"}, {Hdr::honoree, ""}});
    OrdInfo2Controller info(*g, infoServices());
    // The answers are used up in order, one for each pick: one with blanks to trim, one abandoned,
    // and one for the source list.
    pickAnswers = {" Birthday ", "", "NONE ON FILE"};
    info.pick(InfoPick::EventType);
    EXPECT_EQ(field(Hdr::eventtype), "Birthday");
    info.pick(InfoPick::EventType); // abandoned
    EXPECT_EQ(field(Hdr::eventtype), "Birthday");
    info.pick(InfoPick::Source); // no such category on file: its one row, kept to the field
    // The source field keeps ten characters, so "NONE ON FILE" is cut to "NONE ON FI".
    EXPECT_EQ(field(Hdr::source), "NONE ON FI");
    EXPECT_EQ(logText(), "pick Wedding|Birthday\npick Wedding|Birthday\npick NONE ON FILE\n");

    // Capitalising the honoree's name depends on this switch, so it is set before the name is
    // accepted.
    g->gvMkProper = true;
    setHeader({{Hdr::honoree, "mary ann SMITH"}});
    info.honoreeAccepted();
    EXPECT_EQ(field(Hdr::honoree), "Mary Ann Smith");
}

// The button is there only while the company lets the second charge be set by customer. Each click
// flips nochrg2, sets the amount to zero and refreshes the items window, whichever way the mark
// goes.
TEST_F(OrderInfoTest, SecondChargeButtonTogglesTheOrdersMarkAndZeroesItsAmount) {
    RecordingWindow items("KytItmFm", log);
    windows.add("KytItmFm", items);
    control({{data::CoCtrl::chrg2name, " Fuel "}});
    setHeader({{Hdr::misc_chrg2, 12.5}, {Hdr::chrg2name, "Fuel"}});
    {
        OrderOpsController options(*g, &windows);
        EXPECT_FALSE(options.secondChargeShown());
    }
    control({{data::CoCtrl::chrg2bycus, true}});
    OrderOpsController options(*g, &windows);
    ASSERT_TRUE(options.secondChargeShown());
    // The company's name for the charge is stored with blanks around it, and the caption shows it
    // trimmed.
    EXPECT_EQ(options.secondChargeCaption(), "Fuel");
    g->nochanges = true;
    options.NoChrg2cmd();
    EXPECT_EQ(options.secondChargeCaption(), "No Fuel");
    EXPECT_EQ(field(Hdr::nochrg2) + " " + field(Hdr::misc_chrg2), "T 0.00");
    EXPECT_FALSE(g->nochanges);
    // A new amount is needed here because the first click already left zero; otherwise the second
    // click's zeroing could not be seen.
    setHeader({{Hdr::misc_chrg2, 3.0}});
    options.NoChrg2cmd();
    EXPECT_EQ(options.secondChargeCaption(), "Fuel");
    EXPECT_EQ(field(Hdr::nochrg2) + " " + field(Hdr::misc_chrg2), "F 0.00");
    EXPECT_EQ(logText(), "KytItmFm refresh\nKytItmFm refresh\n");
}

// While the company's second charge is a percentage, the next calculation names it again.
TEST_F(OrderInfoTest, ARenamedPercentSecondChargeTakesTheCompanysNameAtTheNextCalculation) {
    control({{data::CoCtrl::chrg2name, "Fuel"}, {data::CoCtrl::misc_chrg(2), 5.0}});
    setLineFields(1, {{data::OrdItem::partnumbr, "CHAIR"}, {data::OrdItem::price1, 10.0},
                      {data::OrdItem::shipqnty, 1.0}, {data::OrdItem::timeqty, 1.0},
                      {data::OrdItem::priceext, 10.0}});
    setHeader({{Hdr::chrg2name, "Other"}});
    // This is the real calculation, not the logging callback of infoServices(), so the header's
    // name is truly rewritten.
    orders::CalcChrg(*g);
    EXPECT_EQ(field(Hdr::chrg2name), "Fuel");
}

TEST_F(OrderInfoTest, OnlyARenamedSecondChargeOrAClickedSwitchMarksTheOrderChanged) {
    setHeader({{Hdr::chrg2name, "Fuel"}});
    OrderOpsController options(*g, &windows);
    // nochanges is set by hand before each check because a change only ever turns it off here;
    // left false, it would prove nothing.
    g->nochanges = true;
    options.chargeNameEntered();
    options.chargeNameAccepted();
    EXPECT_TRUE(g->nochanges);
    // The name is noted again on entry so that "Fuel surcharge" is compared with "Fuel".
    options.chargeNameEntered();
    setHeader({{Hdr::chrg2name, "Fuel surcharge"}});
    options.chargeNameAccepted();
    EXPECT_FALSE(g->nochanges);
    g->nochanges = true;
    // A click marks the order changed without any comparison of values; no switch field is altered
    // here.
    options.switchClicked();
    EXPECT_FALSE(g->nochanges);
}

} // namespace
} // namespace zentu::entry::test
