/*
 * Builds table definitions and names for the e-mail history, the last e-mail error and the order
 * version snapshots; it opens and writes no table itself. The first two have fixed layouts, while
 * a snapshot takes its fields from the order or lines definition passed in. Master and detail
 * names come from one helper, so the two names of a version differ only in their ending.
 */
#include "data/printing.h"

#include "data/definition_helpers.h"
#include "engine/text.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace zentu::data {

using engine::charField;
using engine::dateTimeField;
using engine::memoField;
using engine::numField;

namespace {

std::string versionFile(std::string_view ordernumbr, int version, std::string_view kind) {
    // The assert disappears in a build with NDEBUG, so callers must keep the range themselves. At
    // most three digits and the closing zero go into the buffer.
    assert(version >= 1 && version <= 999);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", version);
    return std::string(ordernumbr) + "V" + digits + std::string(kind);
}

} // namespace

namespace EmailHist {

engine::TableDef definition(const CatalogContext&) {
    return {
        str(kTable),
        {
            dateTimeField(str(timestamp)),
            charField(str(ordernumbr), 7),
            numField(str(ordversion), 3),
            charField(str(onws), 10),
            charField(str(onfileat), 75),
            charField(str(type), 5),
            charField(str(fromname), 35),
            charField(str(fromaddr), 75),
            memoField(str(toname)),
            memoField(str(toaddr)),
            charField(str(subject), 50),
            memoField(str(body)),
            charField(str(sendstatus), 10),
            memoField(str(attached)),
        },
        {
            {"ordvertm", "ordernumbr + num(ordversion, 3) + stamp19(timestamp)", "", false, true},
            {"tm", "stamp19(timestamp)", "", false, true},
        }};
}

} // namespace EmailHist

namespace ChilkatError {

engine::TableDef definition(const CatalogContext&) {
    return {str(kTable), {memoField(str(errortext))}, {}};
}

} // namespace ChilkatError

namespace VerHist {

std::string blockFolder(std::string_view ordernumbr) {
    assert(ordernumbr.size() == 7);
    auto block = std::string(ordernumbr.substr(0, 5));
    return block + "00-" + block + "99";
}

std::string masterName(std::string_view ordernumbr, int version) {
    return versionFile(ordernumbr, version, "MASTER");
}

std::string detailName(std::string_view ordernumbr, int version) {
    return versionFile(ordernumbr, version, "DETAIL");
}

engine::TableDef masterDefinition(const engine::TableDef& orderCopy, std::string_view name) {
    engine::TableDef def{str(name), orderCopy.fields, {}};
    // The comparison ignores case, so a copied field IVCFORM counts as present and keeps its own
    // type and width instead of being joined by a second one.
    bool hasForm = std::any_of(def.fields.begin(), def.fields.end(), [](const engine::FieldDef& f) {
        return engine::sameInAnyCase(f.name, ivcform);
    });
    if (!hasForm)
        def.fields.push_back(charField(str(ivcform), 12));
    return def;
}

engine::TableDef detailDefinition(const engine::TableDef& linesCopy, std::string_view name) {
    return {str(name), linesCopy.fields, {}};
}

} // namespace VerHist

// Lists the e-mail history alone; a snapshot table has no fixed name to enter here, since its name
// is made from an order number and a version.
std::vector<TableEntry> printingTables() {
    return {
        // Made by start-up when missing.
        {EmailHist::kTable, Folder::Data, &EmailHist::definition, 29, false},
    };
}

} // namespace zentu::data
