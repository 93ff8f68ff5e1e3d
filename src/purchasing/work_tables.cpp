/*
 * Holds the shared working parts of the purchasing forms: it picks item records by key range,
 * copies them into a freshly made temp table and narrows that table to one vendor. selectItems()
 * yields record numbers, itemLine() turns an invt record into the values of a line, and
 * makeWorkTable() creates the table from itemLinesDefinition() and has its caller fill it.
 * VendorFilter then works on the open table, keeping the vendor number and name shown and setting
 * the table's filter from them.
 */
#include "purchasing/work_tables.h"

#include "data/inventory.h"
#include "data/purchasing.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"

namespace zentu::purchasing {

namespace d = zentu::data;
using engine::OpenTable;
using engine::Value;

OpenTable* vendorTable(shell::Globals& g) {
    return g.workAreas().find(d::Vendor::kTable);
}

std::string vendorBoxNumber(std::string_view typed) {
    // One is taken off because nextNumber() counts up from what it is given: a typed 42 goes in as
    // 41 and comes back as 000042.
    const long long number = engine::numberValue(typed);
    return number == 0 ? std::string() : d::Vendor::nextNumber(std::to_string(number - 1));
}

bool aboveZero(std::string_view number) {
    return engine::numberValue(number) > 0;
}

engine::TableDef itemLinesDefinition(const OpenTable& invt, std::string name,
                                     const std::string& vpartnum, bool withPoRecno) {
    engine::TableDef def{std::move(name), invt.fields(), {}};
    def.fields.push_back(engine::logicalField(std::string(applied)));
    def.fields.push_back(engine::logicalField(std::string(received)));
    def.fields.push_back(engine::charField(std::string(stkordcd), 12));
    def.fields.push_back(engine::dateTimeField(std::string(timestamp)));
    if (withPoRecno)
        def.fields.push_back(engine::numField(std::string(porecno), 10));
    def.tags = {{"vendor", "vendor_cd1", ""}, {"vpartnum", vpartnum, ""}};
    return def;
}

OpenTable& makeWorkTable(shell::Globals& g, const engine::TableDef& def,
                         const std::function<void(OpenTable&)>& fill) {
    auto temp = reports::tempStore(g);
    // A table left open from an earlier run has to be closed first, since it is about to be erased
    // and opened again for exclusive use.
    g.workAreas().closeTable(*temp, def.name);
    g.workAreas().close(def.name);
    engine::StoreTransaction make(*temp);
    if (temp->hasTable(def.name))
        temp->eraseTable(def.name);
    temp->createTable(def);
    OpenTable& table =
        g.workAreas().use(temp, def.name, engine::UseMode::Exclusive, engine::Buffering::Row);
    fill(table);
    // The buffered last row is written before the commit; if fill throws, the commit is never
    // reached.
    table.update();
    make.commit();
    table.goTop();
    return table;
}

ItemSelection selectItems(shell::Globals& g, const reports::KeySelection& key,
                          const std::function<bool(const OpenTable&)>& qualifies) {
    ItemSelection selection;
    reports::PartialKey part = key.part;
    // A partial key without a usable position means the whole key, so it becomes position 1,
    // length 15 before the check.
    if (part.used && part.position <= 0)
        part = {true, 1, 15};
    if (const auto focus = reports::checkPartialKey(g, part, 15)) {
        selection.refused = focus;
        return selection;
    }
    const std::string_view source =
        key.source == reports::KeySource::ItemNumber ? d::Invt::part_numbr : d::Invt::desc;
    OpenTable& invt = g.workAreas().required(d::Invt::kTable, "purchasing");
    // The scan uses its own reader on the same table and order, so the record other forms stand on
    // in invt does not move.
    OpenTable reader(invt.storePtr(), invt.tableName());
    if (!invt.order().empty())
        reader.setOrder(invt.order());
    for (reader.goTop(); !reader.eof(); reader.skip()) {
        if (reader.isDeleted())
            continue;
        if (!reports::keyInRange(reports::partialKey(reader.text(source), part), key.from, key.to))
            continue;
        if (qualifies(reader))
            selection.recnos.push_back(reader.recno());
    }
    return selection;
}

engine::RecordValues itemLine(const OpenTable& invt) {
    engine::RecordValues values = invt.scatter();
    for (auto& [field, value] : values)
        if (engine::sameInAnyCase(field, d::Invt::vendor_cd1))
            value = Value(engine::upper(engine::trim(value.text())));
    return values;
}

// ---- Vendor filter ------------------------------------------------------------------------

VendorFilter::VendorFilter(shell::Globals& g, OpenTable& lines, VendorPicker pick)
    : m_g(g), m_lines(lines), m_pick(std::move(pick)) {}

void VendorFilter::pick(char key) {
    OpenTable* vendors = vendorTable(m_g);
    if (!vendors || !m_pick) {
        m_g.dialogs().ok(kSetupTitle, {kNoVendorFile});
        return;
    }
    m_g.gvKeyIn = key ? std::string(1, key) : std::string();
    m_g.selectedrn = 2;
    m_pick(m_g);
    if (m_g.selectedrn > 0 && !vendors->eof()) {
        m_number = std::string(engine::trim(vendors->text(d::Vendor::acctnum)));
        m_name = std::string(engine::trim(vendors->text(d::Vendor::company)));
    } else {
        m_number.clear();
        m_name.clear();
    }
    apply();
}

void VendorFilter::apply() {
    showWith({});
}

void VendorFilter::showWith(const std::string& other) {
    // Only a number above 0 is padded; other text stays as typed and is matched as a code.
    if (!engine::isBlank(m_number) && aboveZero(m_number))
        m_number = vendorBoxNumber(m_number);
    const std::string shown = engine::upper(engine::trim(m_number));
    const std::string also = engine::upper(engine::trim(other));
    if (shown.empty()) {
        m_name.clear();
        m_lines.clearFilter();
    } else {
        if (OpenTable* vendors = vendorTable(m_g)) {
            OpenTable reader(vendors->storePtr(), vendors->tableName());
            reader.setOrder(d::Vendor::acctnum);
            if (reader.seek(Value(shown), engine::SeekMode::Exact))
                m_name = std::string(engine::trim(reader.text(d::Vendor::company)));
        }
        // The two codes are captured by value because the filter runs long after this call has
        // returned. An empty second code is ruled out first, or lines without a vendor would match
        // it.
        m_lines.setFilter([shown, also](const OpenTable& line) {
            const std::string vendor = engine::upper(engine::trim(line.text(d::Invt::vendor_cd1)));
            return vendor == shown || (!also.empty() && vendor == also);
        });
    }
    m_lines.goTop();
}

} // namespace zentu::purchasing
