/*
 * Edits Lookup in place: no copy of a record is kept, so what the window shows and what it writes
 * both belong to the record the shared table stands on. Stepping or finding a category moves that
 * record, and leaving a box writes straight into it through writeText(). The editing state kept
 * between calls is m_creating, which createCategory() sets and categoryLeft() clears. The commands
 * count on the catonly order that activate() sets, and close() comes last.
 */
#include "settings/lookup_editor.h"

#include "data/settings.h"
#include "engine/text.h"
#include "settings/lookup_cursors.h"
#include "settings/restricted_editors.h"

#include <filesystem>

namespace zentu::settings {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;

constexpr std::string_view kBrowseTag = "catonly";
constexpr std::string_view kCategoriesTag = "ucat";
constexpr std::string_view kLetter = "LETTER";

std::string trimmedUpper(std::string_view text) {
    return engine::upper(engine::trim(text));
}

} // namespace

void EditLkUp(shell::Globals& g, const std::function<void()>& openForm) {
    runRestrictedEditor(g, kLookupAlias, "", openForm);
}

LkupEdit::LkupEdit(shell::Globals& g, ShowPickList showPickList)
    : m_globals(g), m_showPickList(std::move(showPickList)) {
    activate();
    // Record 1 is asked for by number, not as the first in catonly order; an empty table has no
    // such record and is left where it stands.
    if (lookup().recordCount() > 0) {
        lookup().go(1);
    }
}

OpenTable& LkupEdit::lookup() const {
    return m_globals.workAreas().required(kLookupAlias, "LkupEdit");
}

void LkupEdit::activate() {
    m_globals.workAreas().select(kLookupAlias);
    lookup().setOrder(kBrowseTag);
}

std::string LkupEdit::category() const {
    return std::string(engine::trimRight(lookup().text(d::Lookup::lucategory)));
}
std::string LkupEdit::code() const {
    return std::string(engine::trimRight(lookup().text(d::Lookup::lucode)));
}
std::string LkupEdit::description() const {
    return std::string(engine::trimRight(lookup().text(d::Lookup::ludata)));
}
std::int64_t LkupEdit::entryNumber() const {
    return lookup().eof() ? 0 : lookup().recno();
}
bool LkupEdit::isDeleted() const {
    return !lookup().eof() && lookup().isDeleted();
}
bool LkupEdit::showsSet() const {
    return trimmedUpper(category()) == kLetter;
}
bool LkupEdit::showsMasterButtons() const {
    return isMaster(m_globals.gvUserRights);
}

void LkupEdit::previous() {
    stepWithin(lookup(), -1);
}

void LkupEdit::next() {
    stepWithin(lookup(), 1);
}

void LkupEdit::findCategory() {
    OpenTable& table = lookup();
    // The list works on this same table and may move it, so the place is kept by record number; 0
    // means there was no record to return to.
    const std::int64_t stood = table.eof() ? 0 : table.recno();
    table.setOrder(kCategoriesTag);
    shell::PickList list(m_globals);
    list.setRows(table, [](const OpenTable& row) {
        return std::string(engine::trim(row.text(d::Lookup::lucategory)));
    });
    // An earlier pick left here would pass for this one if the list closes without a choice.
    m_globals.gvLkupVal.clear();
    m_showPickList(list);
    const std::string chosen = trimmedUpper(m_globals.gvLkupVal);
    // catonly has to be in force again before the seek, so that the entry found is the category's
    // first in the order Previous and Next follow.
    table.setOrder(kBrowseTag);
    if (!chosen.empty() && table.seek(Value(chosen))) {
        return;
    }
    if (stood > 0) {
        table.go(stood);
    }
}

void LkupEdit::addEntry() {
    OpenTable& table = lookup();
    // An erased entry's category is blank, so an entry copied from it would belong to no category.
    if (isDeleted()) {
        m_globals.dialogs().ok(kAddRefusedTitle, {kAddRefused});
        return;
    }
    // Read before appendBlank(), which moves the table to the new, empty record.
    const std::string current = category();
    table.appendBlank();
    table.replace(d::Lookup::lucategory, Value(current));
    table.update();
}

void LkupEdit::createCategory() {
    if (!showsMasterButtons()) {
        return;
    }
    lookup().appendBlank();
    m_creating = true;
}

void LkupEdit::categoryLeft(std::string_view typed) {
    if (!m_creating) {
        return;
    }
    // Cleared before the write: one leave ends the creation, even when the write throws, and later
    // calls change no category.
    m_creating = false;
    writeText(d::Lookup::lucategory, engine::upper(engine::trim(typed)));
}

bool LkupEdit::codeLeft(std::string_view typed) {
    if (typed.find(',') != std::string_view::npos) {
        m_globals.dialogs().ok(kCommaTitle, {kComma});
        return false;
    }
    writeText(d::Lookup::lucode, engine::upper(typed));
    return true;
}

void LkupEdit::descriptionLeft(std::string_view typed) {
    writeText(d::Lookup::ludata, typed);
}

// Entries stop at their column width.
void LkupEdit::writeText(std::string_view field, std::string_view text) {
    OpenTable& table = lookup();
    if (table.eof()) {
        return;
    }
    // The width is the table's own: with a width of 4, ABCDEF is stored as ABCD, while shorter
    // text goes in as it is.
    const auto width = static_cast<std::size_t>(table.field(field).width);
    table.replace(field, Value(text.substr(0, width)));
    table.update();
}

// The entries whose category is the shown one, erased ones never among them.
std::int64_t LkupEdit::entriesInCategory() const {
    const OpenTable& table = lookup();
    const std::string shown = trimmedUpper(table.text(d::Lookup::lucategory));
    // A second, read-only view does the walk, leaving the editor's record and order alone.
    OpenTable all(table.storePtr(), d::Lookup::kTable, engine::UseMode::ReadOnly);
    std::int64_t count = 0;
    for (all.goTop(); !all.eof(); all.skip()) {
        if (trimmedUpper(all.text(d::Lookup::lucategory)) == shown) {
            ++count;
        }
    }
    return count;
}

void LkupEdit::eraseAfterQuestion() {
    if (!erasingConfirmed(m_globals)) {
        return;
    }
    OpenTable& table = lookup();
    table.blankRecord();
    table.deleteRecord();
    table.update();
}

void LkupEdit::erase() {
    if (lookup().eof() || isDeleted()) {
        return;
    }
    // With two entries in TERMS one may go, while a single one is refused here; deleteLast() draws
    // the opposite line.
    if (entriesInCategory() == 1) {
        m_globals.dialogs().ok(kLastEntryTitle, {kNotDeleted});
        return;
    }
    eraseAfterQuestion();
}

void LkupEdit::deleteLast() {
    if (!showsMasterButtons() || lookup().eof() || isDeleted()) {
        return;
    }
    if (entriesInCategory() > 1) {
        m_globals.dialogs().ok(kDeleteLastTitle, {kNotDeleted});
        return;
    }
    eraseAfterQuestion();
}

void LkupEdit::removeDeleted() {
    packConfirmed(m_globals, lookup(), kBrowseTag);
}

void LkupEdit::setLetter() {
    if (!showsSet()) {
        return;
    }
    const std::filesystem::path dataFolder = m_globals.paths().resolve(m_globals.datadir);
    const std::filesystem::path letters =
        m_globals.paths().resolve(m_globals.datadir + "letters\\");
    // With an error code, a missing or unreadable folder counts as not a directory instead of
    // throwing, and the dialog starts in the data folder.
    std::error_code ignored;
    const std::filesystem::path startIn =
        std::filesystem::is_directory(letters, ignored) ? letters : dataFolder;
    const std::optional<std::string> chosen =
        m_globals.dialogs().chooseFile(kLetterFileTitle, "doc", startIn.string());
    if (chosen) {
        descriptionLeft(*chosen);
    }
}

void LkupEdit::close() {
    MkLkVars(m_globals);
}

} // namespace zentu::settings
