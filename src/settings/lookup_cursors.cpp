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

// A cursor made anew in the temp folder and opened under its name, in the work area it had.
OpenTable& remakeCursor(shell::Globals& g, engine::Store& temp, const LookupCursor& cursor,
                        const std::vector<engine::FieldDef>& fields,
                        const std::vector<const Entry*>& rows) {
    engine::WorkAreas& areas = g.workAreas();
    const int area = areas.areaOf(cursor.cursor);
    if (area != 0) {
        areas.closeArea(area);
    }
    if (temp.hasTable(cursor.cursor)) {
        temp.eraseTable(cursor.cursor);
    }
    temp.createTable({std::string(cursor.cursor), fields, {}});
    OpenTable& table = areas.use(temp.shared_from_this(), cursor.cursor, engine::UseMode::Exclusive,
                                 engine::Buffering::None, std::string(cursor.cursor), area);
    engine::StoreTransaction writes(temp);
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
    writes.commit();
    table.goTop();
    return table;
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

    // The cursors, each with its category's entries in record order.
    std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir, true);
    for (const LookupCursor& cursor : kLookupCursors) {
        std::vector<const Entry*> rows;
        for (const Entry& entry : entries) {
            if (engine::startsWith(entry.category, cursor.category)) {
                rows.push_back(&entry);
            }
        }
        OpenTable& table = remakeCursor(g, *temp, cursor, fields, rows);
        std::string* code = nullptr;
        std::string* description = nullptr;
        if (cursor.cursor == "SHIPBY") {
            code = &g.gvShipByCd1;
            description = &g.gvShipByDat1;
        } else if (cursor.cursor == "PAYBY") {
            code = &g.gvPayByCd1;
            description = &g.gvPayByDat1;
        } else if (cursor.cursor == "TERMS") {
            code = &g.gvTermsCd1;
            description = &g.gvTermsDat1;
        }
        if (code) {
            *code = table.text(d::Lookup::lucode);
            *description = table.text(d::Lookup::ludata);
        }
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
