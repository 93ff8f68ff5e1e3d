// A small installation for the reports: the data folder with orders, lines, items, vendors and
// the subrental log, the temp folder with MiscData, and the program folder whose appoe holds
// probe layouts that print one plain line per record (or per group), so that a test reads what
// a run listed, in its order, as text. The shipped layouts stay behind them on the writer's
// path for the layout tests.
//
// The business date is Monday 15 June 2026 (T). The standard orders (addStandardOrders):
//
//   number   status     held  out    in     lines
//   0000101  PLACED     no    T      T+2    CHAIR 10, CHAIRS 4, X (text), empty, NAPKIN sale 50
//   0000102  PICKED     no    T+7    T+9    TABLE 5 (2 subrented from vendor 12), LINEN sale 3
//   0000103  PLACED     yes   T+1    T+3    TENT 1 (1 subrented, no vendor)
//   0000104  PLACED     yes   T+2    T+4    CHAIR 6
//   0000105  PICKED     yes   T      T+1    CHAIR 3
//   0000106  POSTED     no    T-10   T-8    transfer: X rented 2, X sold 1, TABLE 2
//   0000107  IN         no    T-5    T-3    X rented 1
//   0000108  QUOTE      no    T+3    T+5    TENT 1 unit T-01
//   0000109  CANCELLED  no    T+3    T+5    CHAIR 2 unit C-9
//   0000110  PLACED     no    T-3    T-1    LINEN 8, X rented 0, X sold 0, X sold 2,
//                                           X rented 0 not depleted
//   0000111  PLACED     no    T-2    T      CHAIR 1 unit C-1 (subcount 0, source SUBRENT)
//   0000112  PICKED     no    T-1    T+1    transfer: TENT 2 unit T-02, TENT 1 not depleted
//   0000113  PLACED     hold1 T+1    T+2    TENT 1 unit T-03
#pragma once

#include "reports/open_orders.h"
#include "reports/report_frame.h"

#include "data/availability.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/purchasing.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "report/render.h"
#include "report/report_writer.h"
#include "shell/error_handler.h"
#include "shell/globals.h"

#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zentu::reports::test {

namespace d = zentu::data;
using engine::Date;
using engine::OpenTable;
using engine::Value;
using Fields = std::vector<std::pair<std::string_view, Value>>;

class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Office Laser"}; }
    std::string systemDefault() const override { return "Office Laser"; }
};

class RecordingPresenter : public report::ReportPresenter {
public:
    void preview(const report::Document& document, report::ReportWriter&) override {
        documents.push_back(document);
    }
    void show(const report::Document& document) override { documents.push_back(document); }
    std::vector<report::Document> documents;
};

// The text runs of a document, one line each, in the order the layout drew them.
inline std::string documentLines(const report::Document& document) {
    std::string out;
    for (const report::Page& page : document.pages) {
        for (const report::PageItem& item : page.items) {
            if (item.kind == report::PageItem::Kind::Text && !engine::isBlank(item.text)) {
                out += std::string(engine::trim(item.text)) + "\n";
            }
        }
    }
    return out;
}

class ReportsFixture : public ::testing::Test {
protected:
    static constexpr int kYear = 2026;
    static Date T(int days = 0) { return Date::fromYmd(kYear, 6, 15).addDays(days); }

    void SetUp() override {
        m_root.make("Data");
        m_root.make("Temp");
        probeFolder = m_root.make("apppgms/appoe");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root.path());
        g->KytOEGV();
        g->datadir = "Data\\";
        g->tempdir = "Temp\\";
        g->tmppgmdir = "apppgms\\";
        g->pgmdir = "apppgms\\";
        g->gvStartMode = "RENT";
        g->gvCompany = "Fennwick Party Rentals";
        g->clock().set(T());
        g->gvWsDate = T();
        g->errorHandler = [](shell::Globals&, const shell::Failure& failure) {
            ADD_FAILURE() << failure.message;
            return shell::FailureOutcome::Continue;
        };
        data = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        for (const engine::TableDef& def :
             {d::Order::definition(), d::OrdItem::definition(), d::Invt::definition(),
              d::Vendor::definition(), d::XSubRent::localDefinition()}) {
            data->createTable(def);
        }
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        areas.use(data, d::Order::kTable);
        areas.use(data, d::OrdItem::kTable);
        areas.use(data, d::Invt::kTable);
        areas.use(data, d::Vendor::kTable);
        areas.use(data, d::XSubRent::kTable);
        areas.use(temp, d::MiscData::kTable).appendBlank();
        table(d::MiscData::kTable).update();

        printers = std::make_unique<platform::Printers>(std::make_shared<NoPrinters>());
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{ZENTU_LAYOUTS}, *printers, &presenter, &dialogs);
        services.writer = [this] { return writer.get(); };
        services.saveMenuBar = [this] { menuBar.push_back("save"); };
        services.restoreMenuBar = [this] { menuBar.push_back("restore"); };
        services.calendar = [this] {
            g->caldate = calendarAnswers.empty() ? Date() : calendarAnswers.front();
            if (!calendarAnswers.empty())
                calendarAnswers.erase(calendarAnswers.begin());
        };
        services.openWindow = [this](std::string_view name) { opened.emplace_back(name); };
        writeProbeLayouts();
    }

    void TearDown() override {
        EXPECT_TRUE(dialogs.unexpected().empty()) << dialogs.unexpected().front();
        g.reset();
        data.reset();
        temp.reset();
    }

    OpenTable& table(std::string_view alias) { return g->workAreas().required(alias); }

    void setRange(Date start, Date end) {
        OpenTable& misc = table(d::MiscData::kTable);
        misc.goTop();
        misc.replace({{d::MiscData::stdt, Value(start)}, {d::MiscData::endt, Value(end)}});
        misc.update();
    }

    // An expression as a quoted layout token.
    static std::string quoted(const std::string& expression) {
        std::string out = "\"";
        for (char c : expression)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    }
    // A probe layout over `detail`, an expression of the record, one line per record.
    void probe(const std::string& name, const std::string& detail) {
        std::ofstream(probeFolder / (name + ".zrl"))
            << "page letter\nfont \"DejaVu Sans Mono\" 8\ndetail 10\n  field 0 0 500 10 "
            << quoted(detail) << "\n";
    }
    void writeProbeLayouts() {
        const std::string line = "ordernumbr + \" \" + trim(partnumbr) + \" \" + str(orderqnty, 4)";
        probe("ordstat", "ordernumbr + \" \" + trim(status)");
        for (const char* name : {"openitem", "ItemBkRp", "SaleItem", "XfrItem", "SubRentHs"})
            probe(name, line);
        probe("XItmBkRp", "ordernumbr + \" \" + trim(partdesc) + \" \" + str(orderqnty, 4)");
        probe("SubRentRp", "subvendnum + \" \" + " + line);
        std::ofstream(probeFolder / "SubRentRp.zrl", std::ios::app)
            << "  field 0 0 500 10 company from=Vendor\n";
        probe("WasOvrRD", "trim(partnumbr) + \" \" + date8(date)");
        probe("WasOvrXD", "trim(partnumbr) + \" \" + date8(xsubdate)");
        std::ofstream(probeFolder / "UnitUse.zrl")
            << "page letter\nfont \"DejaVu Sans Mono\" 8\n"
               "group unit \"upper(partnumbr + unitid)\"\n"
               "detail 10\n  field 0 0 500 10 ordernumbr\n"
               "groupfooter unit 10\n  field 0 0 300 10 "
            << quoted("trim(partnumbr) + \" \" + trim(unitid)")
            << "\n  sum 300 0 60 10 orderqnty\n";
    }
    void removeProbeLayouts() { std::filesystem::remove_all(probeFolder); }

    // What the last run listed.
    std::string listed() {
        return presenter.documents.empty() ? "(no report)\n"
                                           : documentLines(presenter.documents.back());
    }

    static void set(OpenTable& t, const Fields& fields) {
        for (const auto& [field, value] : fields)
            t.replace(field, value);
        t.update();
    }

    struct Line {
        std::string item;
        double qty = 1;
        Fields more = {};
    };
    void addOrder(const std::string& number, Fields header, const std::vector<Line>& lines = {}) {
        OpenTable& order = table(d::Order::kTable);
        order.appendBlank();
        order.replace({{d::Order::ordernumbr, Value(number)}});
        set(order, header);
        OpenTable& items = table(d::OrdItem::kTable);
        int n = 0;
        for (const Line& line : lines) {
            items.appendBlank();
            items.replace({{d::OrdItem::ordernumbr, Value(number)},
                           {d::OrdItem::linenumbr, Value(++n)},
                           {d::OrdItem::partnumbr, Value(line.item)},
                           {d::OrdItem::partdesc, Value(line.item + " desc")},
                           {d::OrdItem::orderqnty, Value(line.qty)},
                           {d::OrdItem::outdt,
                            Value(engine::DateTime(order.date(d::Order::toshipdt), 9 * 3600))},
                           {d::OrdItem::salescat, Value("RENT")}});
            set(items, line.more);
        }
    }
    // An order by status, cleared (false: held), and out and in days from T.
    void order(const std::string& number, const char* status, bool cleared, int out, int in,
               const std::vector<Line>& lines = {}, Fields more = {}) {
        addOrder(number,
                 {{d::Order::status, Value(status)},
                  {d::Order::cleared, Value(cleared ? "Y" : " ")},
                  {d::Order::toshipdt, Value(T(out))},
                  {d::Order::instoredt, Value(T(in))}},
                 lines);
        set(table(d::Order::kTable), more);
    }

    static Fields sale() { return {{d::OrdItem::salescat, Value("SALE")}}; }

    void addStandardOrders() {
        const Value yes(true);
        order("0000101", "PLACED", true, 0, 2,
              {{"CHAIR", 10},
               {"CHAIRS", 4},
               {"X", 0, {{d::OrdItem::partdesc, Value("Setup on the lawn")}}},
               {"", 0, {{d::OrdItem::partdesc, Value("")}}},
               {"NAPKIN", 50, sale()}});
        order("0000102", "PICKED", true, 7, 9,
              {{"TABLE",
                5,
                {{d::OrdItem::subcount, Value(2)}, {d::OrdItem::subvendnum, Value("12")}}},
               {"LINEN", 3, sale()}});
        order("0000103", "PLACED", false, 1, 3, {{"TENT", 1, {{d::OrdItem::subcount, Value(1)}}}});
        order("0000104", "PLACED", false, 2, 4, {{"CHAIR", 6}});
        order("0000105", "PICKED", false, 0, 1, {{"CHAIR", 3}});
        order("0000106", "POSTED", true, -10, -8,
              {{"X", 2, {{d::OrdItem::partdesc, Value("Balloon arch")}}},
               {"X",
                1,
                {{d::OrdItem::partdesc, Value("Favours")}, {d::OrdItem::salescat, Value("SALE")}}},
               {"TABLE", 2}},
              {{d::Order::transfer, yes}});
        order("0000107", "IN", true, -5, -3,
              {{"X", 1, {{d::OrdItem::partdesc, Value("Dance floor")}}}});
        order("0000108", "QUOTE", true, 3, 5, {{"TENT", 1, {{d::OrdItem::unitid, Value("T-01")}}}});
        order("0000109", "CANCELLED", true, 3, 5,
              {{"CHAIR", 2, {{d::OrdItem::unitid, Value("C-9")}}}});
        order(
            "0000110", "PLACED", true, -3, -1,
            {{"LINEN", 8},
             {"X", 0, {{d::OrdItem::partdesc, Value("Rented note")}}},
             {"X",
              0,
              {{d::OrdItem::partdesc, Value("Sold note")}, {d::OrdItem::salescat, Value("SALE")}}},
             {"X",
              2,
              {{d::OrdItem::partdesc, Value("Sold pair")}, {d::OrdItem::salescat, Value("SALE")}}},
             {"X", 0, {{d::OrdItem::partdesc, Value("Own stock")}, {d::OrdItem::nodeplete, yes}}}});
        order("0000111", "PLACED", true, -2, 0,
              {{"CHAIR",
                1,
                {{d::OrdItem::unitid, Value("C-1")},
                 {d::OrdItem::subcount, Value(0)},
                 {d::OrdItem::source, Value("SUBRENT")}}}});
        order("0000112", "PICKED", true, -1, 1,
              {{"TENT", 2, {{d::OrdItem::unitid, Value("T-02")}}},
               {"TENT", 1, {{d::OrdItem::nodeplete, yes}}}},
              {{d::Order::transfer, yes}});
        order("0000113", "PLACED", false, 1, 2,
              {{"TENT", 1, {{d::OrdItem::unitid, Value("T-03")}}}}, {{d::Order::orderhold1, yes}});

        OpenTable& vendor = table(d::Vendor::kTable);
        for (const auto& [number, company] :
             {std::pair{"      ", ""}, std::pair{"000012", "Lakeside Tent Co"}}) {
            vendor.appendBlank();
            vendor.replace(
                {{d::Vendor::acctnum, Value(number)}, {d::Vendor::company, Value(company)}});
            vendor.update();
        }
        OpenTable& invt = table(d::Invt::kTable);
        for (const char* item : {"CHAIR", "CHAIRS", "TABLE", "TENT", "LINEN", "NAPKIN"}) {
            invt.appendBlank();
            invt.replace({{d::Invt::part_numbr, Value(item)},
                          {d::Invt::desc, Value(std::string(item) + " for hire")}});
            invt.update();
        }
    }

    // A subrental log row: rental day and reset day from T, the availability after and before.
    void logRow(const char* item, int day, int reset, double available, double prior) {
        OpenTable& log = table(d::XSubRent::kTable);
        log.appendBlank();
        log.replace({{d::Avail::partnumbr, Value(item)},
                     {d::Avail::date, Value(T(day))},
                     {d::XSubRent::xsubdate, Value(T(reset))},
                     {d::Avail::available, Value(available)},
                     {d::Avail::prioravail, Value(prior)}});
        log.update();
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data;
    std::shared_ptr<engine::Store> temp;
    std::unique_ptr<platform::Printers> printers;
    RecordingPresenter presenter;
    std::unique_ptr<report::ReportWriter> writer;
    ReportServices services;
    std::vector<std::string> menuBar;
    std::vector<Date> calendarAnswers;
    std::vector<std::string> opened;
    std::filesystem::path probeFolder;

private:
    zentu::testing::TempFolder m_root;
};

} // namespace zentu::reports::test
