/*
 * Asks before erasing or packing, packs a table while other workstations are kept out, and reads
 * lists and descriptions for windows that show one row at a time. packExclusively asks nothing
 * itself, so the caller puts the confirmPack question first. It moves the table it is given, while
 * the two reading functions work so that the caller's place is kept.
 */
#include "records/record_packing.h"

#include "availability/reset_avail.h"
#include "data/inventory.h"
#include "engine/errors.h"
#include "engine/open_table.h"
#include "engine/text.h"

#include <chrono>
#include <map>

namespace zentu::records {

using engine::OpenTable;

bool confirmErase(shell::Globals& g) {
    return g.dialogs().ask("You are about to eliminate this item.",
                           {"Are you sure you want to erase this item now?"},
                           platform::Buttons::YesNo, 2) == platform::Answer::Yes;
}

bool confirmPack(shell::Globals& g, const std::string& title) {
    return g.dialogs().ask(title,
                           {"You are about to eliminate empty records.",
                            "This process may take some time.",
                            "A message will appear when it's done.",
                            "Are you sure you want to do this now?"},
                           platform::Buttons::YesNo, 2) == platform::Answer::Yes;
}

void packExclusively(shell::Globals& g, OpenTable& table, std::string_view tableName) {
    // What was typed into the current row is still in its buffer, so it is written before the
    // pack; at end of file there is no row to write.
    if (!table.eof())
        table.update();
    {
        // The block ends the exclusive hold before the message below, so other workstations are
        // not kept out while it is on screen.
        availability::ExclusiveTables exclusive(g);
        const std::string held =
            exclusive.take({{table.alias(), g.IDataDir, std::string(tableName)}});
        if (!held.empty())
            throw engine::TableInUse("File is in use by another", held, 0, {}, "pack");
        table.pack();
    }
    g.dialogs().wait({"All empty/deleted records have been removed.", std::chrono::milliseconds(0),
                      false, true});
    table.setOrder("");
    table.goTop();
}

std::vector<std::string> firstOfEachKey(OpenTable& table, std::string_view field,
                                        bool skipDeleted) {
    // 0 stands for end of file; the pointer is then not moved back after the scan.
    const std::int64_t at = table.eof() ? 0 : table.recno();
    const std::string order = table.order();
    const bool showsDeleted = table.showsDeleted();
    table.setShowDeleted(true);
    table.setOrder("");
    std::map<std::string, std::pair<std::string, bool>> first;
    for (table.goTop(); !table.eof(); table.skip()) {
        const std::string value(engine::trim(table.text(field)));
        // emplace keeps the entry already there, so in storage order the first row wins: "ab",
        // "AB", "cd" give "ab" and "cd".
        first.emplace(engine::upper(value), std::pair{value, table.isDeleted()});
    }
    table.setOrder(order);
    table.setShowDeleted(showsDeleted);
    if (at > 0)
        table.go(at);
    std::vector<std::string> out;
    for (const auto& [key, entry] : first)
        if (!(skipDeleted && entry.second))
            out.push_back(entry.first);
    return out;
}

std::string itemDescription(shell::Globals& g, const std::string& number) {
    if (engine::isBlank(number))
        return {};
    OpenTable& items = g.workAreas().required(data::Invt::kTable, "item description");
    OpenTable reading(items.storePtr(), data::Invt::kTable, engine::UseMode::Shared,
                      engine::Buffering::None, "invt_description");
    reading.setOrder("itemnum");
    // The key is upper case and exactly 15 wide: "ab12" becomes "AB12" and 11 spaces, and a longer
    // number is cut.
    std::string padded = engine::upper(engine::trim(number));
    padded.resize(15, ' ');
    if (!reading.seek(engine::Value(padded), engine::SeekMode::Exact))
        return {};
    return std::string(engine::trimRight(reading.text(data::Invt::desc)));
}

} // namespace zentu::records
