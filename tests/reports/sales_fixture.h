// The money fixture with what the commission, tax, item and zip sales reports read besides:
// the lookup table, and probe layouts of their layouts that list one line per row even in a
// summary run (a run that is not a summary also prints "detail" before each row).
#pragma once

#include "money_fixture.h"

#include "reports/sales_reports.h"

#include "data/settings.h"

#include <array>
#include <cstdio>

namespace zentu::reports::test {

class SalesReports : public MoneyReports {
protected:
    void SetUp() override {
        MoneyReports::SetUp();
        data->createTable(d::Lookup::definition());
        g->workAreas().use(data, d::Lookup::kTable);
        g->workAreas().select(d::Order::kTable); // the caller's selection
        const std::string caterer = " + \" \" + invoicenbr + \" \" + trim(cateraccno)";
        rowProbe("CaterCom", "\"CaterCom\"" + caterer, "  value 0 0 300 10 gvRptPhrase1\n");
        rowProbe("CaterDtl", "\"CaterDtl\"" + caterer, "  value 0 0 300 10 gvRptPhrase1\n");
        rowProbe("CaterCom1", "\"CaterCom1\"" + caterer + " + \" \" + date8(eventst)",
                 "  value 0 0 300 10 gvRptPhrase1\n");
        rowProbe("TaxCat", "\"TaxCat \" + invoicenbr + \" \" + trim(taxcat)", "",
                 "  field 300 0 200 10 ludata from=Lookup\n");
        rowProbe("ItmSales",
                 "\"ItmSales \" + ordernumbr + \"/\" + itmordnum + \" \" + trim(partnumbr) + \" \" "
                 "+ trim(salescat)");
        rowProbe("ZipRp", "\"ZipRp [\" + trim(billzip) + \"] \" + ordernumbr");
        rowProbe("ZipCusRp",
                 "\"ZipCusRp [\" + trim(billzip) + \"] \" + trim(billco) + \" \" + ordernumbr");
        rowProbe("sizecat", "\"sizecat [\" + trim(style) + \"] \" + trim(partnumbr) + \" \" + "
                            "ordernumbr");
    }

    // A probe layout `name` over `line`, one line per row; `header` goes into a page header,
    // `more` after the line.
    void rowProbe(const std::string& name, const std::string& line, const std::string& header = "",
                  const std::string& more = "") {
        std::ofstream out(probeFolder / (name + ".zrl"));
        out << "page letter\nfont \"DejaVu Sans Mono\" 8\ngroup row \"str(recno(), 8)\"\n";
        if (!header.empty())
            out << "pageheader 10\n" << header;
        out << "detail 10\n  text 0 0 100 10 \"detail\"\n"
            << "groupfooter row 10\n  field 0 0 300 10 " << quoted(line) << "\n"
            << more;
    }

    // An invoice recap row with a caterer and its commission.
    void catered(const char* invoice, int day, const char* caterer, double commission,
                 double net = 100) {
        recap(invoice, day, net, 0);
        set(table(d::IvcRecap::kTable),
            {{d::IvcRecap::cateraccno, Value(caterer)},
             {d::IvcRecap::caterco, Value(std::string("Caterer ") + caterer)},
             {d::IvcRecap::catercomm, Value(commission)}});
    }
    // An order whose event starts on day `day` from T at `hour`.
    void event(const std::string& number, int day, int hour) {
        order(number, "POSTED", true, day, day + 1);
        set(table(d::Order::kTable),
            {{d::Order::eventst, Value(engine::DateTime(T(day), hour * 3600))}});
    }
    void lookup(const char* category, const char* code, const char* data) {
        OpenTable& rows = table(d::Lookup::kTable);
        rows.appendBlank();
        set(rows, {{d::Lookup::lucategory, Value(category)},
                   {d::Lookup::lucode, Value(code)},
                   {d::Lookup::ludata, Value(data)}});
    }
};

// The shipped layouts behind the probes: each run written to PDF and read back as text.
class SalesLayouts : public SalesReports {
protected:
    void SetUp() override {
        SalesReports::SetUp();
        removeProbeLayouts();
    }
    std::string pdfText() {
        EXPECT_FALSE(presenter.documents.empty());
        if (presenter.documents.empty())
            return {};
        const report::Document& document = presenter.documents.back();
        const std::filesystem::path pdf = probeFolder.parent_path() / (document.name + ".pdf");
        report::writePdf(document, pdf);
        const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> chunk{};
            while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
                text.append(chunk.data(), n);
            EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
        }
        return text;
    }
    // Each part found after the one before it.
    void expectIn(const std::string& text, std::initializer_list<const char*> parts) {
        std::size_t at = 0;
        for (const char* part : parts) {
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << "'" << part << "' (in this order) in\n" << text;
            if (found != std::string::npos)
                at = found;
        }
    }
};

} // namespace zentu::reports::test
