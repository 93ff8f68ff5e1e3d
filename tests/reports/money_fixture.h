// The reports fixture with a posted week of money: CashTrns, IvcRecap, the customers they
// name and the company record, and probe layouts of the cash and invoice history reports that
// list each row even in a summary run.
#pragma once

#include "reports_fixture.h"

#include "reports/money_reports.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/posting.h"

namespace zentu::reports::test {

// The cash and invoice tables of a posted week, the customers they name and the company
// record; probe layouts list one line per row even in a summary run.
class MoneyReports : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        // The tables have to be created before the work areas below can open them.
        for (const engine::TableDef& def : {d::CashTrns::definition(), d::IvcRecap::definition(),
                                            d::AcctInfo::definition(), d::CoCtrl::definition()}) {
            data->createTable(def);
        }
        auto& areas = g->workAreas();
        areas.use(data, d::CashTrns::kTable).setOrder("cashrpt");
        areas.use(data, d::IvcRecap::kTable);
        areas.use(data, d::AcctInfo::kTable).setOrder("cbco");
        // The company record is opened under an alias of its own, and the company() helper finds
        // it by that alias, not by the table name.
        OpenTable& co = areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared,
                                  engine::Buffering::None, std::string(d::CoCtrl::kAlias));
        // Puts the default values into the company table, so a test needs to change just the
        // fields it is about.
        d::CoCtrl::writeDefaults(co);
        // Opening tables moves the selection, so Order is selected again here. Tests can then call
        // selected() to see whether a report gave the selection back.
        areas.select(d::Order::kTable); // the caller's selection
        // The same workstation as most rows of postedWeek, so a report limited to the current
        // workstation has rows to find.
        g->gvWsId = "WS1FRONT";
        for (const auto& [number, company] :
             {std::pair{"000101", "Maple Hall"}, std::pair{"000102", "Brook Catering"}}) {
            OpenTable& customers = table(d::AcctInfo::kTable);
            // The blank record becomes the current one, and set() then fills it.
            customers.appendBlank();
            set(customers, {{d::AcctInfo::acctnum, Value(number)},
                            {d::AcctInfo::typeabbr, Value("CB")},
                            {d::AcctInfo::company, Value(company)}});
        }
        // Lines per row (its figures, then its customer): a summary run prints group footers only.
        for (const char* name : {"cashtrns", "cashss", "cashsum"}) {
            // Grouping by record number makes each row a group of its own, so its footer prints
            // once per row even when details are left out. The line starts with the layout's name,
            // which shows which layout the report chose: a 120.5 cash payment prints cashtrns,
            // WS1FRONT, CASH, 0000101 and 120.50 in a field eight wide.
            std::ofstream(probeFolder / (std::string(name) + ".zrl"))
                << "page letter\nfont \"DejaVu Sans Mono\" 8\ngroup row \"str(recno(), 8)\"\n"
                << "detail 10\n  text 0 0 100 10 \"detail\"\n"
                << "groupfooter row 10\n  field 0 0 300 10 "
                << quoted("\"" + std::string(name) +
                          " \" + trim(wsid) + \" \" + trim(typepay) + \" \" + invoicenbr + "
                          "\" \" + str(payment, 8, 2)")
                << "\n  field 300 0 200 10 company from=AcctInfo\n";
        }
        for (const char* name : {"refunds", "refundsu"}) {
            // These two print the StDt and EnDt values beside the row, so a test can see the dates
            // the report ran with. Just refundsu adds the customer's company.
            std::ofstream(probeFolder / (std::string(name) + ".zrl"))
                << "page letter\nfont \"DejaVu Sans Mono\" 8\ngroup row \"str(recno(), 8)\"\n"
                << "detail 10\n  text 0 0 100 10 \"detail\"\n"
                << "groupfooter row 10\n  field 0 0 300 10 "
                << quoted("\"" + std::string(name) +
                          " \" + trim(wsid) + \" \" + trim(typepay) + \" \" + str(payment, 8, 2)")
                << "\n  value 300 0 60 10 StDt\n  value 360 0 60 10 EnDt\n"
                << (name == std::string("refundsu") ? "  field 420 0 100 10 company from=AcctInfo\n"
                                                    : "");
        }
        // Shows the order number and status in place of payment fields, as the tax report goes
        // over orders.
        std::ofstream(probeFolder / "tax.zrl")
            << "page letter\nfont \"DejaVu Sans Mono\" 8\ngroup row \"str(recno(), 8)\"\n"
            << "detail 10\n  text 0 0 100 10 \"detail\"\n"
            << "groupfooter row 10\n  field 0 0 300 10 "
            << quoted("\"tax \" + ordernumbr + \" \" + trim(status)") << "\n";
        for (const char* name : {"IvcHisSS", "IvcHSS2", "IvcrrsOG", "IvcrrsWG", "IvcrrsOD",
                                 "IvcrrsWD", "IvcHisOD", "Ivcrrs", "IvcRecap"}) {
            // The invoice layouts differ in nothing but the name they print, which is enough to
            // tell which one was used and for which invoices.
            std::ofstream(probeFolder / (std::string(name) + ".zrl"))
                << "page letter\nfont \"DejaVu Sans Mono\" 8\ngroup row \"str(recno(), 8)\"\n"
                << "detail 10\n  text 0 0 100 10 \"detail\"\n"
                << "groupfooter row 10\n  field 0 0 300 10 "
                << quoted(std::string("\"") + name + " \" + invoicenbr") << "\n";
        }
    }

    // A posted payment: day from T, hour, workstation, pay type, amount, invoice, account.
    void cash(int day, int hour, const char* ws, const char* type, double payment,
              const char* invoice = "0000101", const char* account = "000101") {
        // The day is counted from T() and the hour is turned into seconds: day 0 and hour 23 give
        // 82800 seconds after midnight of T().
        OpenTable& rows = table(d::CashTrns::kTable);
        rows.appendBlank();
        set(rows, {{d::CashTrns::timestamp, Value(engine::DateTime(T(day), hour * 3600))},
                   {d::CashTrns::wsid, Value(ws)},
                   {d::CashTrns::typepay, Value(type)},
                   {d::CashTrns::payment, Value(payment)},
                   {d::CashTrns::invoicenbr, Value(invoice)},
                   {d::CashTrns::acctnum, Value(account)}});
    }
    void postedWeek() {
        // Carries invoice and account numbers of zeros, for which SetUp adds no customer.
        cash(0, 8, "WS1FRONT", "CASH", 200, "0000000", "000000"); // opening row
        cash(0, 9, "WS1FRONT", "CASH", 120.5);
        // Late in the evening but still on day 0, so a range ending that day has to take in its
        // last hours.
        cash(0, 23, "WS2BACK", "CC", 80, "0000102", "000102");
        cash(0, 10, "W3", "CHECK", 55, "0000103");
        // The two negative amounts are refunds, one in cash and one by "Check", spelled in another
        // case than the "CHECK" above. With them WS1FRONT comes to 285.50 on day 0: 200 + 120.50 -
        // 20 - 15.
        cash(0, 11, "WS1FRONT", "CASH", -20);
        cash(0, 12, "WS1FRONT", "Check", -15);
        // The single row of the next day, which a run for day 0 has to leave out.
        cash(1, 9, "WS1FRONT", "CASH", 40);
    }
    void company(Fields fields) { set(table(d::CoCtrl::kAlias), fields); }
    void recap(const char* invoice, int day, double net, double shipping, double payment = 0) {
        // The net amount also serves as the rent, and the total is net plus shipping: 100 and 15
        // give 115. The payment is stored beside it and does not lower the total.
        OpenTable& rows = table(d::IvcRecap::kTable);
        rows.appendBlank();
        set(rows, {{d::IvcRecap::invoicenbr, Value(invoice)},
                   {d::IvcRecap::custnumbr, Value("000101")},
                   {d::IvcRecap::invoicedt, Value(T(day))},
                   {d::IvcRecap::netsaleamt, Value(net)},
                   {d::IvcRecap::shipping, Value(shipping)},
                   {d::IvcRecap::rentamt, Value(net)},
                   {d::IvcRecap::total, Value(net + shipping)},
                   {d::IvcRecap::payment, Value(payment)},
                   {d::IvcRecap::billaddr1, Value("Maple Hall")}});
    }
    // An invoiced order: number, status, invoice day from T, what was taxed, its total.
    void invoiced(const std::string& number, const char* status, int day, double taxed,
                  double total) {
        // Passes day - 2 and day as the order's two days. The fields set next go to the record
        // that order() leaves current, so nothing may move the Order table in between.
        order(number, status, true, day - 2, day);
        set(table(d::Order::kTable), {{d::Order::invoicedt, Value(T(day))},
                                      {d::Order::billco, Value("Maple Hall")},
                                      {d::Order::taxedamt, Value(taxed)},
                                      {d::Order::ordtot, Value(total)}});
    }
    // Upper case makes the comparison independent of how the alias is spelled. Some work area has
    // to be selected, which SetUp sees to.
    std::string selected() { return engine::upper(g->workAreas().selected()->alias()); }
};

} // namespace zentu::reports::test
