// The money fixture with customers in categories, probe layouts of the bookings, rep, store and
// ranking reports that list one line per row even in a summary run, and a posted week of
// invoices to rank.
#pragma once

#include "money_fixture.h"

#include "reports/rankings.h"

#include <sstream>

namespace zentu::reports::test {

class Rankings : public MoneyReports {
protected:
    void SetUp() override {
        MoneyReports::SetUp();
        // Each listed row: a groupfooter per record, so that summary runs list it too.
        const auto perRow = [this](const char* name, const std::string& line) {
            std::ofstream(probeFolder / (std::string(name) + ".zrl"))
                << "page letter\nfont \"DejaVu Sans Mono\" 8\ngroup row \"str(recno(), 8)\"\n"
                << "detail 10\n  text 0 0 100 10 \"detail\"\n"
                << "groupfooter row 10\n  field 0 0 500 10 " << quoted(line) << "\n";
        };
        const std::string booked = "ordernumbr + \" \" + trim(rptstatnam) + \" \" + rptstatus";
        perRow("RepBooked", "\"rep \" + trim(salesman) + \" \" + " + booked);
        perRow("saBooked", "\"sa \" + trim(origplacer) + \" \" + " + booked);
        const std::string sale = "trim(salesman) + \"|\" + trim(storecd) + \" \" + invoicenbr + "
                                 "\" \" + str(total, 8, 2)";
        perRow("SRSales", "\"SRSales \" + " + sale);
        perRow("RepDtl", "\"RepDtl \" + " + sale);
        perRow("StoreSales", "\"StoreSales \" + " + sale);
        const std::string rank = "ltrim(saleskey) + \" \" + custnumbr + \" \" + trim(billaddr1) + "
                                 "\" \" + str(custot, 8, 2)";
        perRow("CatCusRp",
               "catkey + \" \" + trim(catcd) + \" \" + str(cattot, 8, 2) + \": \" + " + rank);
        perRow("CaterRp", "catererkey + \" \" + trim(caterco) + \" \" + str(catertot, 8, 2) + "
                          "\": \" + " +
                              rank);
        std::ofstream(probeFolder / "CatCusRp.zrl", std::ios::app)
            << "summary 10\n  value 0 0 100 10 gvcotot\n  value 100 0 100 10 gvCateredTot\n"
            << "  value 200 0 100 10 gvstdate\n";
        std::ofstream(probeFolder / "CaterRp.zrl", std::ios::app)
            << "summary 10\n  value 0 0 100 10 gvcotot\n";
        for (const auto& [number, category] :
             {std::pair{"000101", "CORP"}, std::pair{"000102", "CORP"},
              std::pair{"000103", "PRIVATE"}, std::pair{"000104", "PRIVATE"}}) {
            OpenTable& customers = table(d::AcctInfo::kTable);
            customers.setOrder("cbacctnum");
            if (!customers.seek(Value(number), engine::SeekMode::Exact))
                customers.appendBlank();
            set(customers, {{d::AcctInfo::acctnum, Value(number)},
                            {d::AcctInfo::typeabbr, Value("CB")},
                            {d::AcctInfo::acctcat, Value(category)}});
        }
        table(d::AcctInfo::kTable).setOrder("cbco");
    }

    // A booked order: number, rep, first placer, status, placed and in days from T.
    void booked(const std::string& number, const char* rep, const char* placer, const char* status,
                int placed, int in, int out = -5, const char* customer = "") {
        order(number, status, true, out, in, {},
              {{d::Order::salesman, Value(rep)},
               {d::Order::origplacer, Value(placer)},
               {d::Order::orderdt, Value(T(placed))},
               {d::Order::custnumbr, Value(customer)}});
    }

    // A recap row: invoice, customer and bill-to name, day from T, total, and more fields.
    void ivc(const char* invoice, const char* customer, const char* name, int day, double total,
             Fields more = {}) {
        OpenTable& rows = table(d::IvcRecap::kTable);
        rows.appendBlank();
        set(rows, {{d::IvcRecap::invoicenbr, Value(invoice)},
                   {d::IvcRecap::custnumbr, Value(customer)},
                   {d::IvcRecap::billaddr1, Value(name)},
                   {d::IvcRecap::invoicedt, Value(T(day))},
                   {d::IvcRecap::netsaleamt, Value(total)},
                   {d::IvcRecap::total, Value(total)}});
        set(rows, more);
    }
    void payment(const char* invoice, const char* customer, int day, double amount,
                 Fields more = {}) {
        ivc(invoice, customer, "", day, 0, more);
        set(table(d::IvcRecap::kTable), {{d::IvcRecap::payment, Value(-amount)}});
    }
    static Fields caterer(const char* account, const char* name) {
        return {{d::IvcRecap::cateraccno, Value(account)}, {d::IvcRecap::caterco, Value(name)}};
    }

    // The invoices of a week: a reposted invoice, two customers of one name, a tie, a refund
    // larger than its sale, a customer no longer on file and two catered invoices.
    void postedSales() {
        ivc("0000401", "000101", "Maple Hall", 0, 100);  // posted,
        ivc("0000401", "000101", "Maple Hall", 1, -100); // unposted
        ivc("0000401", "000101", "Maple Hall", 2, 120);  // and posted again: 120 once
        payment("0000401", "000101", 2, 120);
        ivc("0000402", "000102", "Maple Hall", 1, 80); // another Maple Hall
        ivc("0000403", "000103", "", 1, 80);           // a private customer
        ivc("0000404", "000104", "", 1, 80);           // another, the same total
        ivc("0000405", "000104", "", 1, -100);         // ... whose refund makes it -20
        ivc("0000406", "000999", "Gone Ltd", 2, 40);   // not on file
        ivc("0000407", "000103", "", 2, 60, caterer("000020", "Fine Foods"));
        ivc("0000408", "000102", "Maple Hall", 2, 90, caterer("000021", "Fine Foods"));
        ivc("0000409", "000101", "Maple Hall", 9, 500); // after the range
    }

    // The lines of the last report, the "detail" markers of the probes left out.
    std::string rows() {
        std::string out;
        std::istringstream lines(listed());
        for (std::string line; std::getline(lines, line);)
            if (line != "detail")
                out += line + "\n";
        return out;
    }
};

} // namespace zentu::reports::test
