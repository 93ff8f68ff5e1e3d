/*
 * Saves the print copy of one order version as a header table and a line table in the block folder
 * picked by the order number. MakeVerHist prepares the folders, moves an older History folder
 * aside, and then has writeCopy rebuild both tables inside one store transaction. It works on the
 * shared work areas, so it notes the line copy's order and row beforehand and puts them back after
 * the commit.
 */
#include "printing/version_history.h"

#include "printing/print_copies.h"

#include "data/orders.h"
#include "data/printing.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "platform/host_path.h"

#include <system_error>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;
namespace fs = std::filesystem;

// Only builds the path and creates nothing: MakeVerHist makes the folder before it opens the store
// there. Order 1234567, for example, belongs to the block 1234500-1234599.
fs::path blockFolder(const shell::Globals& g, std::string_view ordernumbr) {
    return historyFolder(g) / d::VerHist::blockFolder(ordernumbr);
}

namespace {

// A folder that is there already is no error for create_directories, so saving into the same block
// again passes.
void makeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw engine::GeneralFailure("The folder " + folder.string() +
                                         " cannot be made: " + error.message(),
                                     {}, 0, {}, "MakeVerHist");
    }
}

// An older History folder in the data folder moves, whole, into History/FirstSaved.
void moveOlderHistory(const shell::Globals& g, const fs::path& history) {
    const fs::path data = g.paths().resolve(g.datadir);
    const fs::path older = platform::HostPath::join(data, "History");
    std::error_code error;
    // Ends here when there is no older folder. The equivalent test compares the folders
    // themselves, not their path texts, so a History folder reached by two spellings is never
    // moved into itself.
    if (!fs::is_directory(older, error) || fs::equivalent(older, history, error)) {
        return;
    }
    const fs::path firstSaved = history / "FirstSaved";
    // Tested before the move because a rename may replace an empty target folder on some platforms
    // without an error.
    if (fs::exists(firstSaved, error)) {
        throw engine::GeneralFailure("The older History folder " + older.string() +
                                         " stays where it is: " + firstSaved.string() +
                                         " exists already",
                                     {}, 0, {}, "MakeVerHist");
    }
    fs::rename(older, firstSaved, error);
    if (error) {
        throw engine::GeneralFailure("The older History folder " + older.string() +
                                         " cannot be moved: " + error.message(),
                                     {}, 0, {}, "MakeVerHist");
    }
}

// Replaces table `def.name` of `store` with the rows of `from` from its top, in its order.
void writeCopy(engine::Store& store, const engine::TableDef& def, OpenTable& from,
               const std::function<void(OpenTable&, bool first)>& adjust) {
    // A version saved again starts from a new table, so no row of the earlier save is left among
    // the new ones.
    if (store.hasTable(def.name)) {
        store.eraseTable(def.name);
    }
    store.createTable(def);
    OpenTable to(store.shared_from_this(), def.name, engine::UseMode::Exclusive);
    bool first = true;
    for (from.goTop(); !from.eof(); from.skip()) {
        to.append(from.scatter());
        // The deletion mark is not part of the appended values, so it is set again on the copy's
        // row.
        if (from.isDeleted()) {
            to.deleteRecord();
        }
        adjust(to, first);
        first = false;
    }
}

} // namespace

void MakeVerHist(shell::Globals& g) {
    auto& areas = g.workAreas();
    engine::SelectionGuard caller(areas);
    OpenTable& header = areas.required(kTmpOrdPk, "MakeVerHist");
    OpenTable& lines = areas.required(kTmpItmPk, "MakeVerHist");
    header.goTop();
    // Without a header row there is no order to name the tables by, and the call ends before any
    // folder is made.
    if (header.eof()) {
        return;
    }
    const std::string number = header.text(d::Order::ordernumbr);
    const int version = static_cast<int>(header.number(d::Order::ordversion));

    // Folders.
    const fs::path history = historyFolder(g);
    // Must come before the move: FirstSaved goes inside this folder.
    makeFolder(history);
    moveOlderHistory(g, history);
    const fs::path block = blockFolder(g, number);
    makeFolder(block);

    // Both tables in one transaction of the block store.
    const std::string lineOrder = lines.order();
    // The copy walks the lines to their end, so the current row is noted first. Zero stands for
    // "no current row".
    const std::int64_t lineRecno = lines.eof() ? 0 : lines.recno();
    const auto store = engine::Store::open(block);
    {
        engine::StoreTransaction writes(*store);
        writeCopy(*store,
                  d::VerHist::masterDefinition(header.store().definition(header.tableName()),
                                               d::VerHist::masterName(number, version)),
                  header, [&g](OpenTable& row, bool first) {
                      if (first) {
                          row.replace(d::VerHist::ivcform, Value(g.gvWsIvcFrm));
                      }
                  });
        // Rows are appended in the order of the walk, so this setting decides the row order of the
        // DETAIL table.
        lines.setOrder("ordlnnum");
        writeCopy(*store,
                  d::VerHist::detailDefinition(lines.store().definition(lines.tableName()),
                                               d::VerHist::detailName(number, version)),
                  lines, [](OpenTable&, bool) {});
        // Reached only when both tables are complete.
        writes.commit();
    }
    // The caller's order goes back first, then the row is found by its record number, which does
    // not depend on the order.
    lines.setOrder(lineOrder);
    if (lineRecno > 0) {
        lines.go(lineRecno);
    }
}

} // namespace zentu::printing
