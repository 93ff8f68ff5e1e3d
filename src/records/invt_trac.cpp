/*
 * Shows and edits the journal one record at a time, always through the work area's current record,
 * with no copy kept in the form. Typed values go into that record, and erase, printList and done
 * call update to write it. The moves keep the form on a record at either end of the table. Purging
 * and printing disturb the filter, order, position or deleted setting that the form relies on, so
 * each puts back what it needs afterwards.
 */
#include "records/invt_trac.h"

#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "records/record_packing.h"
#include "report/record_source.h"
#include "report/report_writer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zentu::records {

namespace Trac = data::InvtTrac;
using engine::OpenTable;
using engine::Value;

namespace {

constexpr std::chrono::milliseconds kEndNote{2000};

OpenTable& journal(shell::Globals& g) {
    return g.workAreas().required(Trac::kTable, "InvtTrac editor");
}

} // namespace

// The writer may be null, in which case printList does nothing.
InvtTracForm::InvtTracForm(shell::Globals& g, report::ReportWriter* writer)
    : m_g(g), m_writer(writer) {}

// The text follows whichever record invt stands on; the journal row plays no part in choosing it.
std::string InvtTracForm::itemText() const {
    const OpenTable& items = m_g.workAreas().required(data::Invt::kTable, "InvtTrac editor");
    if (items.eof())
        return {};
    return std::string(engine::trimRight(items.text(data::Invt::part_numbr))) + "  " +
           std::string(engine::trimRight(items.text(data::Invt::desc)));
}

// Each kind of field has its own format: a price of 12.5 shows as "12.50000", and quantities show
// without decimals. Off either end of the table, and for an empty date or time, the box is blank.
std::string InvtTracForm::box(std::string_view field) const {
    const OpenTable& rows = journal(m_g);
    if (rows.eof() || rows.bof())
        return {};
    char text[48];
    if (field == Trac::trandate) {
        const engine::Date d = rows.date(field);
        if (d.isEmpty())
            return {};
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.month(), d.day(), d.year());
        return text;
    }
    if (field == Trac::timestamp) {
        const engine::DateTime t = rows.dateTime(field);
        if (t.isEmpty())
            return {};
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.date().month(),
                      t.date().day(), t.date().year(), t.hour(), t.minute(), t.second());
        return text;
    }
    if (field == Trac::price) {
        std::snprintf(text, sizeof text, "%.5f", rows.number(field));
        return text;
    }
    if (field == Trac::tranamt || field == Trac::newbalance || field == Trac::trackstart ||
        field == Trac::storestart || field == Trac::costart) {
        std::snprintf(text, sizeof text, "%.0f", rows.number(field));
        return text;
    }
    return std::string(engine::trimRight(rows.text(field)));
}

bool InvtTracForm::deleted() const {
    const OpenTable& rows = journal(m_g);
    return !rows.eof() && !rows.bof() && rows.isDeleted();
}

// Four fields accept typing; text for any other field is dropped without a message.
void InvtTracForm::type(std::string_view field, const std::string& text) {
    OpenTable& rows = journal(m_g);
    if (rows.eof() || rows.bof())
        return;
    auto cut = [&text](std::size_t width) { return text.substr(0, std::min(text.size(), width)); };
    if (field == Trac::acctname)
        rows.replace(field, Value(cut(35)));
    else if (field == Trac::vendorcust)
        rows.replace(field, Value(engine::upper(cut(1))));
    else if (field == Trac::reason)
        rows.replace(field, Value(cut(25)));
    else if (field == Trac::price)
        rows.replace(field, Value(std::round(std::atof(text.c_str()) * 100000.0) / 100000.0));
}

void InvtTracForm::previous() {
    OpenTable& rows = journal(m_g);
    if (!rows.bof())
        rows.skip(-1);
    // Stepping back from the first record sets bof, where box returns blanks, so the form returns
    // to the top record before the note appears.
    if (rows.bof()) {
        rows.goTop();
        m_g.dialogs().note("At top", kEndNote);
    }
}

void InvtTracForm::next() {
    OpenTable& rows = journal(m_g);
    // Already past the end, as in an empty journal, there is nothing to skip to, so only the note
    // is shown. Otherwise a step past the last record is taken back by goBottom.
    if (rows.eof()) {
        m_g.dialogs().note("At bottom", kEndNote);
        return;
    }
    rows.skip(1);
    if (rows.eof()) {
        m_g.dialogs().note("At bottom", kEndNote);
        rows.goBottom();
    }
}

void InvtTracForm::erase() {
    if (!confirmErase(m_g))
        return;
    OpenTable& rows = journal(m_g);
    if (rows.eof() || rows.bof())
        return;
    // The fields are blanked before the record is marked deleted, so removing the mark later would
    // bring back an empty row. One update writes both changes.
    rows.blankRecord();
    rows.deleteRecord();
    rows.update();
}

void InvtTracForm::purge() {
    if (!confirmPack(m_g, "To do this you must make sure no other programs using the inventory "
                          "file are running."))
        return;
    OpenTable& rows = journal(m_g);
    // Filter and order are read before packing and set again after it, so the form keeps the same
    // selection of rows. With no order set, "itemnumtm" is used. The old position is not kept,
    // since packing can renumber records.
    const auto filter = rows.filter();
    const std::string order = rows.order();
    packExclusively(m_g, rows, Trac::kTable);
    if (filter)
        rows.setFilter(filter);
    rows.setOrder(order.empty() ? "itemnumtm" : order);
    rows.goTop();
}

void InvtTracForm::printList() {
    if (!m_writer)
        return;
    OpenTable& rows = journal(m_g);
    // Pending edits are written first, because the report runs over this same open table and moves
    // it.
    if (!rows.eof() && !rows.bof())
        rows.update();
    const std::int64_t at = rows.eof() ? 0 : rows.recno();
    const bool showsDeleted = rows.showsDeleted();
    rows.setShowDeleted(false);
    report::ReportRun run;
    run.layout = kInvtTracLayout;
    run.preview = true;
    run.values["today"] = Value(m_g.clock().today());
    report::OpenTableSource source(rows);
    try {
        m_writer->run(run, source);
    } catch (...) {
        // Deleted rows are hidden for the report alone. The setting belongs to the shared table,
        // so it is put back here when the run fails, as well as after a normal run.
        rows.setShowDeleted(showsDeleted);
        throw;
    }
    rows.setShowDeleted(showsDeleted);
    // Returns the form to the record it showed before printing; at is 0 when there was none.
    if (at > 0)
        rows.go(at);
}

void InvtTracForm::done() {
    OpenTable& rows = journal(m_g);
    if (!rows.eof() && !rows.bof())
        rows.update();
    m_closed = true;
}

} // namespace zentu::records
