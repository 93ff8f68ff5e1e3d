/*
 * Lets the user step through item categories one record at a time and edit, sort, erase, pack or
 * print them. Text passes from type into the row buffer of the shared invtcat area, and leave then
 * fills in defaults and the derived pick text. Printing, packing and closing write the pending row
 * first. Positions are held by the table itself, not by the form, so every operation depends on
 * where the previous one left it; m_sort mirrors the table's order and the two must change
 * together.
 */
#include "records/invt_categories.h"

#include "availability/reset_avail.h"
#include "data/inventory.h"
#include "engine/errors.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace zentu::records {

namespace Cat = data::InvtCat;
using engine::OpenTable;
using engine::Value;

namespace {

constexpr std::chrono::milliseconds kEndNote{2000};
constexpr std::chrono::milliseconds kPackedNote{1000};

constexpr const char* kEraseTitle = "You are about to eliminate this item.";
constexpr const char* kErase = "Are you sure you want to erase this item now?";
constexpr const char* kPackTitle = "To do this you must make sure no other programs using the "
                                   "inventory file are running.";
constexpr const char* kPacked = "All empty/deleted records have been removed.";

const char* tagOf(CategorySort sort) {
    switch (sort) {
    case CategorySort::ShortDesc:
        return "shortdesc";
    case CategorySort::LongDesc:
        return "longdesc";
    case CategorySort::Prefix:
        break;
    }
    return "prefix";
}

// Characters other than digits are dropped without counting toward the width: "a1-23456" at width
// 4 gives "1234". The cast matters because isdigit is undefined for negative char values.
std::string digitsOnly(std::string_view text, std::size_t width) {
    std::string digits;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) && digits.size() < width)
            digits += c;
    }
    return digits;
}

// The result has exactly the given width, cut or filled with blanks: "AB" at 4 becomes "AB" and
// two blanks.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

bool isNumberBox(std::string_view field) {
    return field == Cat::loval || field == Cat::hival;
}

} // namespace

void InvtCatEd(shell::Globals& g, ui::WindowRegistry& windows) {
    orders::lines::CallerPlace caller(g);
    OpenTable& categories = g.workAreas().required(Cat::kTable, "InvtCatEd");
    g.workAreas().select(Cat::kTable);
    categories.setOrder("prefix");
    // A window already open comes to the front rather than a second one.
    if (windows.open(kInvtCatE))
        windows.activate(kInvtCatE);
}

// Both parts have a fixed width, so the text is 15 + 1 + 4 = 20 characters, whatever the input
// lengths.
std::string categoryPickText(std::string_view shortdesc, std::string_view prefix) {
    return padded(shortdesc, 15) + "," + padded(prefix, 4);
}

InvtCatForm::InvtCatForm(shell::Globals& g, report::ReportWriter* writer)
    : m_g(g), m_writer(writer) {
    OpenTable& table = categories();
    // The order is set before any move, so that goTop lands on the first category of that order. A
    // table already standing on a record keeps its place.
    table.setOrder(tagOf(m_sort));
    if (table.recordCount() == 0) {
        table.appendBlank();
    } else if (table.eof()) {
        table.goTop();
    }
}

OpenTable& InvtCatForm::categories() const {
    return m_g.workAreas().required(Cat::kTable, kInvtCatE);
}

std::string InvtCatForm::box(std::string_view field) const {
    const OpenTable& table = categories();
    if (table.eof())
        return {};
    if (isNumberBox(field))
        return std::to_string(table.integer(field));
    return std::string(engine::trimRight(table.text(field)));
}

void InvtCatForm::type(std::string_view field, std::string_view text) {
    OpenTable& table = categories();
    if (table.eof())
        return;
    if (field == Cat::prefix) {
        table.replace(field, Value(digitsOnly(text, 4)));
    } else if (field == Cat::shortdesc) {
        table.replace(field, Value(engine::upper(text.substr(0, std::min<std::size_t>(text.size(), 15)))));
    } else if (isNumberBox(field)) {
        const std::string digits = digitsOnly(text, 4);
        // std::stoi throws on an empty string, so a box without digits stores 0, which leave later
        // turns into the default. Four digits at most, up to 9999, cannot overflow an int.
        table.replace(field, Value(static_cast<std::int64_t>(digits.empty() ? 0 : std::stoi(digits))));
    } else if (field == Cat::separator) {
        table.replace(field, Value(text.substr(0, std::min<std::size_t>(text.size(), 1))));
    } else {
        // Fields not named above land here and are stored as text of at most 50 characters.
        table.replace(field, Value(text.substr(0, std::min<std::size_t>(text.size(), 50))));
    }
}

void InvtCatForm::leave(std::string_view field) {
    OpenTable& table = categories();
    if (table.eof())
        return;
    if (field == Cat::prefix || field == Cat::shortdesc || field == Cat::longdesc) {
        // The pick text is built from the buffered fields, so type must have stored the new text
        // before leave is called.
        rebuildPickText();
    } else if (field == Cat::loval && table.integer(field) == 0) {
        table.replace(field, Value(1));
    } else if (field == Cat::hival && table.integer(field) == 0) {
        table.replace(field, Value(9999));
    }
}

void InvtCatForm::rebuildPickText() {
    OpenTable& table = categories();
    table.replace(Cat::sdprefix,
                  Value(categoryPickText(table.text(Cat::shortdesc), table.text(Cat::prefix))));
}

void InvtCatForm::clickSeparator() {
    OpenTable& table = categories();
    // A separator already chosen is kept; past the last record there is no row to change.
    if (!table.eof() && engine::isBlank(table.text(Cat::separator)))
        table.replace(Cat::separator, Value("-"));
}

void InvtCatForm::sortBy(CategorySort sort) {
    m_sort = sort;
    categories().setOrder(tagOf(sort));
}

void InvtCatForm::addBlank() {
    categories().appendBlank();
}

void InvtCatForm::erase() {
    if (m_g.dialogs().ask(kEraseTitle, {kErase}, platform::Buttons::YesNo, 2) !=
        platform::Answer::Yes)
        return;
    OpenTable& table = categories();
    if (table.eof())
        return;
    // Blanking and the deletion mark both precede the update, so they are written together,
    // without waiting for a move to another row.
    table.blankRecord();
    table.deleteRecord();
    table.update();
}

void InvtCatForm::removeDeleted() {
    // 1. The question.
    if (m_g.dialogs().ask(kPackTitle,
                          {"You are about to eliminate empty records.",
                           "This process may take some time.",
                           "A message will appear when it's done.",
                           "Are you sure you want to do this now?"},
                          platform::Buttons::YesNo, 2) != platform::Answer::Yes)
        return;

    // 2. The table for exclusive use: another workstation inside it keeps every row.
    OpenTable& table = categories();
    // Pending edits are written while the table is still shared, before exclusive use is taken.
    if (!table.eof())
        table.update();
    // Packing removes rows and renumbers those after them, so a record number could not find the
    // category again; its prefix is remembered instead.
    const std::string shownPrefix(engine::trim(table.text(Cat::prefix)));
    {
        // The inner block ends exclusive use before the note is shown, so other workstations do
        // not wait on the message. A non-empty result from take names a table that could not be
        // had, and the throw leaves before anything is packed.
        availability::ExclusiveTables exclusive(m_g);
        const std::string held = exclusive.take(
            {{std::string(Cat::kTable), m_g.IDataDir, std::string(Cat::kTable)}});
        if (!held.empty())
            throw engine::TableInUse("File is in use by another", held, 0, {}, "pack");
        table.pack();
    }

    // 3. Shared again, in prefix order, on the category shown before.
    m_g.dialogs().note(kPacked, kPackedNote);
    // The form's sort is reset along with the table's order, since the seek below looks for a
    // prefix and needs the prefix order.
    m_sort = CategorySort::Prefix;
    table.setOrder(tagOf(m_sort));
    table.seek(Value(engine::upper(shownPrefix)), engine::SeekMode::Exact);
}

void InvtCatForm::previous() {
    OpenTable& table = categories();
    table.skip(-1);
    if (table.bof()) {
        table.goTop();
        m_g.dialogs().note("At top", kEndNote);
    }
}

void InvtCatForm::next() {
    OpenTable& table = categories();
    // Skipping beyond the last row leaves the table at end of file, where box returns empty text
    // and type ignores input. Going to the bottom puts the last category back in view; previous
    // does the same at the top.
    table.skip(1);
    if (table.eof()) {
        table.goBottom();
        m_g.dialogs().note("At bottom", kEndNote);
    }
}

void InvtCatForm::printList() {
    if (!m_writer)
        return;
    OpenTable& table = categories();
    if (!table.eof())
        table.update();
    // The report walks this same table, so its place is kept here for the window.
    orders::lines::TablePlace place(&table);
    // Deleted rows are hidden just for the run. Both the normal and the failing path show them
    // again, because the window keeps an erased category in view; a failure is then passed on to
    // the caller.
    table.setShowDeleted(false);
    report::ReportRun run;
    run.layout = kInvtCatsLayout;
    run.preview = true;
    run.values["today"] = Value(m_g.clock().today());
    report::OpenTableSource source(table);
    try {
        m_writer->run(run, source);
    } catch (...) {
        table.setShowDeleted(true);
        throw;
    }
    table.setShowDeleted(true);
}

void InvtCatForm::done() {
    OpenTable& table = categories();
    if (!table.eof())
        table.update();
    m_closed = true;
}

} // namespace zentu::records
