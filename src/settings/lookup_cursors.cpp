#include "settings/lookup_cursors.h"

#include "data/settings.h"
#include "engine/store.h"
#include "engine/text.h"
#include "shell/open_dbfs.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zentu::settings {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;

constexpr std::string_view kXferDay = "XFERDAY";

struct Entry {
    std::string category; // upper-cased
    std::string code;
    std::string data;
};

std::string cddatOf(std::string_view code, std::string_view description) {
    std::string joined = std::string(engine::trim(code)) + "," +
                         std::string(engine::trim(description));
    if (joined.size() > static_cast<std::size_t>(kCddatWidth)) {
        joined.resize(kCddatWidth);
    }
    return joined;
}

// Every entry of Lookup in record order, and Lookup put back in the order and on the record
// it had.
std::vector<Entry> readEntries(OpenTable& lookup) {
    const std::string order = lookup.order();
    const bool atEof = lookup.eof();
    const std::int64_t recno = lookup.recno();
    lookup.setOrder("");
    std::vector<Entry> entries;
    for (lookup.goTop(); !lookup.eof(); lookup.skip()) {
        entries.push_back({engine::upper(engine::trim(lookup.text(d::Lookup::lucategory))),
                           lookup.text(d::Lookup::lucode), lookup.text(d::Lookup::ludata)});
    }
    lookup.setOrder(order);
    if (atEof || recno < 1 || recno > lookup.recordCount()) {
        lookup.goBottom();
        if (!lookup.eof()) {
            lookup.skip();
        }
    } else {
        lookup.go(recno);
    }
    return entries;
}

// A cursor made anew in the temp folder and opened under its name, in the work area it had. A
// cursor of the same fields is emptied rather than erased and made again: a change of the
// folder's structure costs far more than its rows.
void remakeCursor(shell::Globals& g, engine::Store& temp, const LookupCursor& cursor,
                  const std::vector<engine::FieldDef>& fields,
                  const std::vector<const Entry*>& rows) {
    engine::WorkAreas& areas = g.workAreas();
    const int area = areas.areaOf(cursor.cursor);
    if (area != 0) {
        areas.closeArea(area);
    }
    const bool reused = temp.hasTable(cursor.cursor) &&
                        temp.definition(cursor.cursor).fields == fields &&
                        temp.definition(cursor.cursor).tags.empty();
    if (!reused) {
        if (temp.hasTable(cursor.cursor)) {
            temp.eraseTable(cursor.cursor);
        }
        temp.createTable({std::string(cursor.cursor), fields, {}});
    }
    OpenTable& table = areas.use(temp.shared_from_this(), cursor.cursor, engine::UseMode::Exclusive,
                                 engine::Buffering::None, std::string(cursor.cursor), area);
    if (reused) {
        table.zap();
    }
    for (const Entry* row : rows) {
        table.append({{std::string(d::Lookup::lucode), row->code},
                      {std::string(d::Lookup::ludata), row->data},
                      {std::string(kCddat), cddatOf(row->code, row->data)}});
    }
    if (rows.empty() && cursor.noneRowWhenEmpty) {
        table.append({{std::string(d::Lookup::lucode), std::string(kNoneCode)},
                      {std::string(d::Lookup::ludata), std::string(kNoneData)},
                      {std::string(kCddat), cddatOf(kNoneCode, kNoneData)}});
    }
    table.goTop();
}

} // namespace

void MkLkVars(shell::Globals& g) {
    engine::WorkAreas& areas = g.workAreas();
    const engine::SelectionGuard selection(areas);

    // The entries, read once; Lookup left as it was found.
    std::vector<Entry> entries;
    engine::TableDef lookupShape = d::Lookup::definition();
    if (OpenTable* lookup = areas.find(kLookupAlias)) {
        entries = readEntries(*lookup);
        lookupShape.fields = lookup->fields();
    }
    std::vector<engine::FieldDef> fields;
    for (const engine::FieldDef& field : lookupShape.fields) {
        if (engine::upper(field.name) == engine::upper(d::Lookup::lucode) ||
            engine::upper(field.name) == engine::upper(d::Lookup::ludata)) {
            fields.push_back(field);
        }
    }
    fields.push_back(engine::charField(std::string(kCddat), kCddatWidth));

    // The cursors, each with its category's entries in record order, all made in one commit of
    // the temp folder. A failure leaves the previous cursors; the work areas opened on the new
    // ones close before the roll-back, so that nothing of them is left to write afterwards.
    std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir, true);
    engine::StoreTransaction writes(*temp);
    try {
        for (const LookupCursor& cursor : kLookupCursors) {
            std::vector<const Entry*> rows;
            for (const Entry& entry : entries) {
                if (engine::startsWith(entry.category, cursor.category)) {
                    rows.push_back(&entry);
                }
            }
            remakeCursor(g, *temp, cursor, fields, rows);
        }
        writes.commit();
    } catch (...) {
        for (const LookupCursor& cursor : kLookupCursors) {
            if (const int area = areas.areaOf(cursor.cursor); area != 0) {
                areas.closeArea(area);
            }
        }
        throw;
    }

    // The defaults of new orders: the first row of their cursor, as stored.
    const std::pair<std::string_view, std::pair<std::string*, std::string*>> defaults[] = {
        {"SHIPBY", {&g.gvShipByCd1, &g.gvShipByDat1}},
        {"PAYBY", {&g.gvPayByCd1, &g.gvPayByDat1}},
        {"TERMS", {&g.gvTermsCd1, &g.gvTermsDat1}}};
    for (const auto& [name, globals] : defaults) {
        const OpenTable& table = areas.required(name, "MkLkVars");
        *globals.first = table.text(d::Lookup::lucode);
        *globals.second = table.text(d::Lookup::ludata);
    }

    // The weekly transfer day: the first XFERDAY entry, when its code is a positive day.
    for (const Entry& entry : entries) {
        if (engine::startsWith(entry.category, kXferDay)) {
            const double day = std::strtod(std::string(engine::trim(entry.code)).c_str(), nullptr);
            if (day > 0) {
                g.gvXferDow = static_cast<int>(day);
            }
            break;
        }
    }
}

} // namespace zentu::settings
