// The print copy of a 500-line order (PrintitPrep), the same followed by its PDF (MakePDF), and,
// as the yardstick the copy is measured against, the order and its 500 lines read whole from
// raw copies of the program's tables and written whole, with their keys, into the emptied copy
// tables in one commit.
#include "printing/print_copies.h"
#include "printing/print_order.h"

#include "data/company.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/field_values.h"
#include "engine/open_table.h"
#include "platform/scripted_dialogs.h"
#include "report/report_writer.h"

#include <QGuiApplication>

#include "../availability/raw_tables.h"
#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace zentu;
using engine::Value;
namespace d = zentu::data;

// The loop that builds the order and the check at the end of rawCopies both use this count. The
// benchmark names carry 500 as text, so they have to change with it.
constexpr int kLines = 500;

// A printer list with nothing installed and no default, so that the benchmarks do not depend on
// the printers of the machine they run on. Workstation hands it to configurePdfPrinter, the report
// writer and the printing services alike.
class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {}; }
    std::string systemDefault() const override { return {}; }
};

// The setting of one benchmark: a scratch folder, a data store and a temp store, work areas open
// on both, and order 0000101 with its lines. The constructor does all of it, so a benchmark that
// makes its Workstation before the loop keeps the building out of the timing. The unique_ptr
// members and the declared destructor make it neither copyable nor movable, which the pointers
// kept in services rely on.
class Workstation {
public:
    Workstation()
        : m_root(std::filesystem::temp_directory_path() /
                 ("zentu-print-bench-" + std::to_string(getpid()))),
          printers(std::make_shared<NoPrinters>()) {
        namespace fs = std::filesystem;
        // A process id can come round again, so a folder left under the same name is removed first
        // and the tables below are created in an empty one.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data" / "temp");
        fs::create_directories(m_root / "pdf");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        // Both paths name folders made above, the same two that the stores are opened on just
        // below.
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        data = engine::Store::open(m_root / "data");
        temp = engine::Store::open(m_root / "data" / "temp");
        for (const engine::TableDef& def : {d::CoCtrl::definition(), d::Order::definition(),
                                            d::OrdItem::definition(), d::WS::definition()}) {
            data->createTable(def);
        }
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        areas
            .use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                 "co_ctrl")
            .appendBlank();
        // The PDF settings further down are written into this blank record; no other record is
        // added to the table.
        areas.use(data, d::WS::kTable).appendBlank();
        auto& order = areas.use(data, d::Order::kTable);
        auto& items = areas.use(data, d::OrdItem::kTable);
        {
            // One transaction holds the order and its lines, 501 records in all, and the inner
            // block ends it before the temp and workstation records are written.
            engine::StoreTransaction writes(*data);
            order.appendBlank();
            order.replace({{d::Order::ordernumbr, Value("0000101")},
                           {d::Order::billco, Value("Maple Hall")}});
            for (int n = 1; n <= kLines; ++n) {
                items.appendBlank();
                items.replace({{d::OrdItem::ordernumbr, Value("0000101")},
                               {d::OrdItem::linenumbr, Value(n)},
                               {d::OrdItem::partnumbr, Value("CHAIR" + std::to_string(n % 40))},
                               {d::OrdItem::partdesc, Value("White folding chair")},
                               {d::OrdItem::orderqnty, Value(2.0)},
                               {d::OrdItem::price1, Value(2.0)},
                               {d::OrdItem::priceext, Value(4.0)}});
            }
            writes.commit();
        }
        auto& misc = areas.use(temp, d::MiscData::kTable);
        misc.appendBlank();
        // This has to be the number of the order above: the benchmarks pass PrintitPrep the
        // Globals and no order number.
        misc.replace(d::MiscData::search7c, Value("0000101"));
        misc.update();
        auto& ws = *areas.find(d::WS::kTable);
        // The folder pdf is the one made under the root at the start. Both fields are set before
        // configurePdfPrinter is called with these Globals.
        ws.replace({{d::WS::pdfprinter, Value("*")}, {d::WS::pdffolder, Value("pdf")}});
        ws.update();
        printing::configurePdfPrinter(*g, printers);
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{ZENTU_LAYOUTS}, printers, nullptr);
        // services holds plain pointers to the writer and to the printers member, so it can be
        // used only while this Workstation lives.
        services.writer = writer.get();
        services.printers = &printers;
    }
    ~Workstation() {
        // The Globals go first, because their work areas have tables of both stores open. The
        // stores follow, and the folder that holds their files is removed last.
        g.reset();
        data.reset();
        temp.reset();
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root;
    // Declared ahead of g, which is built with it. Members are destroyed in reverse order, so the
    // dialogs outlive the Globals.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, temp;
    platform::Printers printers;
    std::unique_ptr<report::ReportWriter> writer;
    printing::PrintingServices services;
};

void BM_PrintitPrepOf500LineOrder(benchmark::State& state) {
    // Made once, outside the loop. The loop prepares the same order again and again, so from the
    // second run on it meets the copies left by the run before.
    Workstation ws;
    for (auto _ : state) {
        printing::PrintitPrep(*ws.g);
        // The answer goes to DoNotOptimize so that the compiler cannot drop the question; asking
        // it is part of the measured time.
        benchmark::DoNotOptimize(printing::copiesReady(*ws.g));
    }
}
BENCHMARK(BM_PrintitPrepOf500LineOrder)->Unit(benchmark::kMillisecond);

void BM_PrintitPrepAndMakePdfOf500LineOrder(benchmark::State& state) {
    Workstation ws;
    for (auto _ : state) {
        printing::PrintitPrep(*ws.g);
        // An empty result counts as a refusal. SkipWithError marks the run as failed but does not
        // leave the loop, hence the break.
        if (printing::MakePDF(*ws.g, ws.services).empty()) {
            state.SkipWithError("MakePDF refused");
            break;
        }
    }
}
BENCHMARK(BM_PrintitPrepAndMakePdfOf500LineOrder)->Unit(benchmark::kMillisecond);

// Makes in `db` an empty table of `def`'s shape as the raw copies keep one (record number,
// deleted mark, a column per field, an indexed key column per tag); returns the insert of a
// whole row with its keys.
std::string makeRawTable(sqlite3* db, const engine::TableDef& def) {
    namespace raw = availability::bench;
    const std::string name = raw::identifier(def.name);
    // recno is SQLite's own row number under another name. The insert leaves it out, so SQLite
    // assigns it, and because the table is emptied before each copy the numbers start from 1
    // again.
    std::string create = "CREATE TABLE " + name +
                         " (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0";
    std::string columns = "del";
    std::string params = "?1";
    // The number of the last parameter given out. The deleted mark has ?1, the fields follow from
    // ?2 and the tag keys come last: with 3 fields and 2 tags the fields are ?2 to ?4 and the keys
    // ?5 and ?6. rawCopies binds by these positions, so the order here and there must agree.
    int p = 1;
    for (const engine::FieldDef& f : def.fields) {
        create += ", " + raw::identifier(f.name) + " " + raw::rawColumnType(f.type);
        columns += ", " + raw::identifier(f.name);
        params += ", ?" + std::to_string(++p);
    }
    for (const engine::TagDef& t : def.tags) {
        create += ", " + raw::keyColumn(t.name);
        columns += ", " + raw::keyColumn(t.name);
        params += ", ?" + std::to_string(++p);
    }
    rawsql::exec(db, create + ")");
    // The record number stands second in the index, so rows with equal keys come out in record
    // order.
    for (const engine::TagDef& t : def.tags)
        rawsql::exec(db, "CREATE INDEX " + raw::identifier(def.name + "_" + t.name) + " ON " +
                             name + " (" + raw::keyColumn(t.name) + ", recno)");
    return "INSERT INTO " + name + " (" + columns + ") VALUES (" + params + ")";
}

// The yardstick: the same copies made with SQLite itself. The order and its 500 lines are read
// whole from raw copies of Order and OrdItem (every field at full width, each tag's key an
// indexed column) in a file of their own, and written whole with their keys into the two copy
// tables, emptied, in one commit of a second file, as the temp folder's.
// What the yardstick may pay beside its row work, as the engine pays it: the order and its
// lines read as a work area holds a record read whole (every tag's key and the record number
// beside the fields); each value written fitted to its field.
struct RawPromises {
    // Adds the record number and every tag's key to the columns selected, and has readRest fetch
    // them.
    bool wholeRows = false;
    // Sends each field through engine::fitValue on its way, in place of handing SQLite's value
    // straight across.
    bool fitting = false;
};

// Fills the source file from the engine's tables, prepares every statement once, and then times
// the whole copy: emptying, reading, inserting and committing. Columns count from 0 and parameters
// from 1, and both rows begin with the deleted mark, so field i is read from column i + 1 and
// bound to parameter i + 2.
void rawCopies(benchmark::State& state, RawPromises promises) {
    namespace raw = availability::bench;
    Workstation ws;
    const std::filesystem::path folder = ws.m_root / "raw";
    std::filesystem::create_directories(folder);
    sqlite3* source = nullptr;
    sqlite3* copies = nullptr;
    rawsql::check(sqlite3_open((folder / "data.db").c_str(), &source), source);
    rawsql::check(sqlite3_open((folder / "temp.db").c_str(), &copies), copies);
    rawsql::exec(source, rawsql::kStoreSettings);
    rawsql::exec(copies, rawsql::kStoreSettings);
    {
        // The engine serves here only to fill the raw source tables; the block closes both tables
        // again before anything is timed.
        engine::OpenTable order(ws.data, d::Order::kTable);
        engine::OpenTable items(ws.data, d::OrdItem::kTable);
        raw::copyTable(source, order);
        raw::copyTable(source, items);
    }
    const engine::TableDef headerDef = printing::headerCopyDefinition(*ws.data);
    const engine::TableDef lineDef = printing::lineCopyDefinition(*ws.data);
    const std::size_t headerWidth = headerDef.fields.size();
    // The line copy must begin with the fields of OrdItem, in the same order and under the same
    // names: the first lineWidth names of lineDef are used to select from OrdItem itself. It must
    // have at least that many fields, since the subtraction below is unsigned.
    const std::size_t lineWidth = ws.data->definition(d::OrdItem::kTable).fields.size();
    const std::size_t extra = lineDef.fields.size() - lineWidth; // note1, blank in every copy
    const std::string note1(20, ' ');
    std::string lineColumns;
    for (std::size_t i = 0; i < lineWidth; ++i)
        lineColumns += ", " + raw::identifier(lineDef.fields[i].name);
    std::string headerColumns;
    for (std::size_t i = 0; i < headerWidth; ++i)
        headerColumns += ", " + raw::identifier(headerDef.fields[i].name);
    // The rest of a whole row, after the columns the copy takes.
    const auto restOf = [&](std::string_view table) {
        // With wholeRows off this stays empty, the SELECT ends with the columns the copy needs,
        // and readRest finds nothing to do.
        std::string rest;
        if (promises.wholeRows) {
            rest = ", recno";
            for (const engine::TagDef& tag : ws.data->definition(table).tags)
                rest += ", " + raw::keyColumn(tag.name);
        }
        return rest;
    };
    const std::string headerRest = restOf(d::Order::kTable);
    const std::string lineRest = restOf(d::OrdItem::kTable);
    // Fetches each column from `from` to the end as text and discards it, so that SQLite really
    // delivers the values and does not merely step past them.
    const auto readRest = [](sqlite3_stmt* s, int from) {
        for (int c = from; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    };
    const std::string headerTable(printing::kTmpOrdPk);
    const std::string lineTable(printing::kTmpItmPk);
    // One slot per field, sized for the wider of the two copies and reused for each row. A slot
    // keeps its value until the row has been inserted.
    std::vector<engine::Value> fitted(std::max(headerWidth, lineDef.fields.size()));
    // Binds the column `column` of `from` to `p` of `to` as the copy's field `field` keeps it.
    const auto copyValue = [&](sqlite3_stmt* from, int column, sqlite3_stmt* to, int p,
                               const engine::FieldDef& field, const std::string& table,
                               std::size_t i) {
        if (!promises.fitting) {
            sqlite3_bind_value(to, p, sqlite3_column_value(from, column));
            return;
        }
        engine::fitValue(field, raw::columnValue(from, column, field), table, 0, fitted[i]);
        raw::bindValue(to, p, fitted[i]);
    };
    rawsql::RawStatement header(source, "SELECT del" + headerColumns + ", " +
                                            raw::keyColumn("ordernumbr") + headerRest + " FROM " +
                                            raw::identifier(d::Order::kTable) + " WHERE " +
                                            raw::keyColumn("ordernumbr") +
                                            " = ?1 ORDER BY recno");
    // The range picks out the keys that begin with the order number. For 0000101 it runs up to
    // 0000101~, and as ~ sorts after digits, letters and blanks, a key of that number and a line
    // number falls inside, while one starting 0000102 falls outside. The part number is selected
    // once more so that it has a fixed column, lineWidth + 2, for the orditm key.
    rawsql::RawStatement lines(source, "SELECT del" + lineColumns + ", " + raw::keyColumn("ordln") +
                                           ", " + raw::identifier(d::OrdItem::partnumbr) +
                                           lineRest + " FROM " + raw::identifier(d::OrdItem::kTable) +
                                           " WHERE " + raw::keyColumn("ordln") + " >= ?1 AND " +
                                           raw::keyColumn("ordln") + " < ?1 || '~' ORDER BY " +
                                           raw::keyColumn("ordln") + ", recno");
    const std::string number = "0000101";
    int copied = 0;
    // The copy tables are made once and emptied at every later copy, as the program keeps them.
    std::string insertHeader;
    std::string insertLine;
    // The tables must exist before the two inserts are prepared, because SQLite resolves table and
    // column names at that point.
    rawsql::exec(copies, "BEGIN");
    insertHeader = makeRawTable(copies, headerDef);
    insertLine = makeRawTable(copies, lineDef);
    rawsql::exec(copies, "COMMIT");
    rawsql::RawStatement addHeader(copies, insertHeader);
    rawsql::RawStatement addLine(copies, insertLine);
    const std::string empty = "DELETE FROM " + raw::identifier(printing::kTmpOrdPk) +
                              "; DELETE FROM " + raw::identifier(printing::kTmpItmPk);
    for (auto _ : state) {
        // Emptying and refilling share one transaction, so a run pays for one commit, and that
        // commit is timed.
        rawsql::exec(copies, "BEGIN");
        rawsql::exec(copies, empty);
        {
            sqlite3_bind_text(header.get(), 1, number.c_str(), -1, SQLITE_STATIC);
            while (header.step()) {
                sqlite3_stmt* h = header.get();
                sqlite3_bind_value(addHeader.get(), 1, sqlite3_column_value(h, 0));
                for (std::size_t i = 0; i < headerWidth; ++i)
                    copyValue(h, static_cast<int>(i + 1), addHeader.get(), static_cast<int>(i + 2),
                              headerDef.fields[i], headerTable, i);
                // Column headerWidth + 1 holds the order number key, and parameter headerWidth + 2
                // is the first one after the fields.
                sqlite3_bind_value(addHeader.get(), static_cast<int>(headerWidth + 2),
                                   sqlite3_column_value(h, static_cast<int>(headerWidth + 1)));
                readRest(h, static_cast<int>(headerWidth + 2));
                addHeader.step();
                addHeader.reset();
            }
            // SQLite refuses to bind to a statement that has been stepped and not reset, so this
            // must come before the bind of the next run.
            header.reset();
            // Set back in every run, so the check after the loop compares the lines of the last
            // run, not a running total.
            copied = 0;
            sqlite3_bind_text(lines.get(), 1, number.c_str(), -1, SQLITE_STATIC);
            while (lines.step()) {
                sqlite3_stmt* s = lines.get();
                sqlite3_bind_value(addLine.get(), 1, sqlite3_column_value(s, 0));
                for (std::size_t i = 0; i < lineWidth; ++i)
                    copyValue(s, static_cast<int>(i + 1), addLine.get(), static_cast<int>(i + 2),
                              lineDef.fields[i], lineTable, i);
                readRest(s, static_cast<int>(lineWidth) + 3);
                // The first parameter after the item's own fields. With 30 item fields and one
                // extra, the fields take ?2 to ?31, the extra ?32, ordlnnum ?33 and orditm ?34.
                int p = static_cast<int>(lineWidth) + 2;
                for (std::size_t i = 0; i < extra; ++i) {
                    if (promises.fitting) {
                        engine::fitValue(lineDef.fields[lineWidth + i], engine::Value(), lineTable,
                                         0, fitted[lineWidth + i]);
                        raw::bindValue(addLine.get(), p++, fitted[lineWidth + i]);
                    } else {
                        sqlite3_bind_text(addLine.get(), p++, note1.c_str(), -1, SQLITE_STATIC);
                    }
                }
                // ordlnnum: the line's order-and-line key; orditm: order and item number.
                sqlite3_bind_value(addLine.get(), p++,
                                   sqlite3_column_value(s, static_cast<int>(lineWidth) + 1));
                const auto text = [s](int column) {
                    return std::string(
                        reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                        static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
                };
                const std::string orditm = number + text(static_cast<int>(lineWidth) + 2);
                // SQLite must take its own copy here: the string ends with this pass, while the
                // binding stays on the statement after the reset.
                sqlite3_bind_text(addLine.get(), p++, orditm.c_str(),
                                  static_cast<int>(orditm.size()), SQLITE_TRANSIENT);
                addLine.step();
                addLine.reset();
                ++copied;
            }
            lines.reset();
        }
        rawsql::exec(copies, "COMMIT");
    }
    // A key range that missed lines would make the yardstick look faster than it is, so a wrong
    // count fails the benchmark.
    if (copied != kLines)
        state.SkipWithError("not every line copied");
    sqlite3_close(copies);
    sqlite3_close(source);
}
// The bare copy, with both promises off. The three variants below differ from it in one promise or
// both, so the cost of each shows as a difference between two results.
void BM_RawSqliteInsertOf500Lines(benchmark::State& state) {
    rawCopies(state, {});
}
void BM_RawSqliteInsertOf500LinesWithWholeRows(benchmark::State& state) {
    rawCopies(state, {.wholeRows = true});
}
void BM_RawSqliteInsertOf500LinesWithFitting(benchmark::State& state) {
    rawCopies(state, {.fitting = true});
}
void BM_RawSqliteInsertOf500LinesWithWholeRowsAndFitting(benchmark::State& state) {
    rawCopies(state, {.wholeRows = true, .fitting = true});
}
BENCHMARK(BM_RawSqliteInsertOf500Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteInsertOf500LinesWithWholeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteInsertOf500LinesWithFitting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteInsertOf500LinesWithWholeRowsAndFitting)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin when the application object is constructed, so this must be
    // set before it. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made before any benchmark runs and kept until they are done, since Qt's fonts and painting
    // need a living application object.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
