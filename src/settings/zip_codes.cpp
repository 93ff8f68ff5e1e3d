/*
 * Keeps a table of zips with city and state, and a second table that assigns zips to stores. The
 * procedures open or find the tables, put them in zip order, run a form through a callback and
 * restore what the caller had selected. The two form classes work directly on the shared work
 * area, so its current record is the record being edited. Both mark an entry being added with a
 * flag that decides whether leaving a box writes, and other moves end that state first.
 */
#include "settings/zip_codes.h"

#include "data/customers.h"
#include "data/settings.h"
#include "engine/store.h"
#include "engine/text.h"
#include "report/record_source.h"
#include "settings/restricted_editors.h"
#include "shell/open_dbfs.h"

#include <cctype>
#include <chrono>
#include <iterator>

namespace zentu::settings {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;
using namespace std::chrono_literals;

// Both tables have an order of this name, and the seeks below rely on it being set.
constexpr std::string_view kZipTag = "zip";

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

// Cuts the text to the column's width before it is written. Shorter text is returned as it is,
// without padding.
std::string fitted(const OpenTable& table, std::string_view field, std::string_view text) {
    return std::string(text.substr(0, static_cast<std::size_t>(table.field(field).width)));
}

// An empty text passes, so callers test the length themselves. The cast is needed because
// isdigit() is undefined for negative character values.
bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

// Any answer but Yes counts as no, so callers need to handle just two cases.
bool yes(shell::Globals& g, const char* title, std::vector<std::string> lines) {
    return g.dialogs().ask(title, std::move(lines), platform::Buttons::YesNo, 2) ==
           platform::Answer::Yes;
}

} // namespace

// The length is tested separately because "123" is all digits too. "00000" fails on its value of
// 0. Only the first five characters must be digits, which leaves room for a dash part as in
// "12345-6789".
bool zipCodeAcceptable(std::string_view code) {
    return code.size() >= 5 && allDigits(code.substr(0, 5)) && engine::numberValue(code) > 0;
}

// Adds or updates one entry per customer zip. Two customers with 90210 give one entry, and the one
// read later decides its city and state. The table must already be in zip order, because the seek
// looks there for an existing entry.
void fillZipsFromCustomers(shell::Globals& g, OpenTable& zips) {
    if (!shell::folderHolds(g, g.datadir, d::AcctInfo::kTable)) {
        return;
    }
    // A reading work area of its own: the customer windows' record stays where it stood.
    OpenTable customers(shell::folderStore(g, g.datadir), d::AcctInfo::kTable,
                        engine::UseMode::ReadOnly);
    // Deleted customers contribute their zips as well.
    customers.setShowDeleted(true);
    // The whole fill is one transaction, committed after the last customer.
    engine::StoreTransaction filling(zips.store());
    for (customers.goTop(); !customers.eof(); customers.skip()) {
        const std::string zip = trimmed(customers.text(d::AcctInfo::zip));
        // A blank zip, or one without a positive value, gives no entry.
        if (engine::numberValue(zip) <= 0) {
            continue;
        }
        std::string state = trimmed(customers.text(d::AcctInfo::state));
        // A customer without a state is taken to be in the home state.
        if (state.empty()) {
            state = trimmed(g.gvHomeState);
        }
        const std::string city = trimmed(customers.text(d::AcctInfo::city));
        // After either branch the current record is the entry for this zip, so the city and state
        // below are written to the right one.
        if (!zips.seek(Value(zip))) {
            zips.appendBlank();
            zips.replace(d::Zip::zip, Value(fitted(zips, d::Zip::zip, zip)));
        }
        zips.replace({{d::Zip::city, Value(fitted(zips, d::Zip::city, city))},
                      {d::Zip::state, Value(fitted(zips, d::Zip::state, engine::upper(state)))}});
        zips.update();
    }
    filling.commit();
    zips.goTop();
}

void EditZips(shell::Globals& g, const std::function<void()>& openForm) {
    engine::WorkAreas& areas = g.workAreas();
    // With the setting off the table is not looked for yet, so the block below first makes sure
    // that its file exists.
    OpenTable* zips = g.gvUseZips ? areas.find(kZipAlias) : nullptr;
    if (!zips) {
        // Remembered for later, because the offer to fill from the customers is made just for a
        // table created in this call.
        const bool made = !shell::folderHolds(g, g.datadir, d::Zip::kTable);
        if (made) {
            if (!yes(g, kNoZipFileTitle, {kNoZipFile})) {
                return;
            }
            shell::makeCatalogTable(g, g.datadir, d::Zip::kTable);
        }
        const engine::SelectionGuard selection(areas);
        zips = areas.find(kZipAlias);
        // The table may already be open although the setting was off. It is then used as it is
        // instead of being opened twice.
        if (!zips) {
            zips = shell::openTable(g, g.datadir, d::Zip::kTable, engine::UseMode::Shared,
                                    engine::Buffering::None, kZipTag, kZipAlias);
        }
        if (!zips) {
            return;
        }
        // The order must be set before the fill, which seeks by zip.
        zips->setOrder(kZipTag);
        if (made && yes(g, kFillZipsTitle, {kFillZips})) {
            fillZipsFromCustomers(g, *zips);
        }
    }
    // The table stays open after the form closes, and with this set the next call finds it and
    // skips the questions.
    g.gvUseZips = true;
    const engine::SelectionGuard selection(areas);
    areas.select(kZipAlias);
    openForm();
}

void ZipEditProc(shell::Globals& g, const std::function<void()>& openForm) {
    engine::WorkAreas& areas = g.workAreas();
    const engine::SelectionGuard selection(areas);
    // The form sets the zip order on its own table, which may be the very one the caller has
    // selected. The caller's order is therefore noted first and put back if it differs.
    OpenTable* caller = areas.selected();
    const std::string order = caller ? caller->order() : std::string();
    openForm();
    if (caller && caller->order() != order) {
        caller->setOrder(order);
    }
}

// ---- ZipEdit ----

ZipEdit::ZipEdit(shell::Globals& g) : m_globals(g) {
    // The order is set before going to the top, so the first entry shown is the lowest zip and not
    // the oldest record.
    activate();
    zips().goTop();
}

OpenTable& ZipEdit::zips() const {
    return m_globals.workAreas().required(kZipAlias, "ZipEdit");
}

// Called at the start and again when the window becomes active, since the selection and the order
// are shared with other windows.
void ZipEdit::activate() {
    m_globals.workAreas().select(kZipAlias);
    if (zips().order() != kZipTag) {
        zips().setOrder(kZipTag);
    }
}

std::string ZipEdit::code() const {
    return std::string(engine::trimRight(zips().text(d::Zip::zip)));
}
std::string ZipEdit::city() const {
    return std::string(engine::trimRight(zips().text(d::Zip::city)));
}
std::string ZipEdit::state() const {
    return std::string(engine::trimRight(zips().text(d::Zip::state)));
}
bool ZipEdit::isDeleted() const {
    // Past the end there is no record to ask, so the answer is no.
    return !zips().eof() && zips().isDeleted();
}
std::int64_t ZipEdit::recno() const {
    // 0 stands for "no record". The window and find() test for it before they go to a record.
    return zips().eof() ? 0 : zips().recno();
}

void ZipEdit::previous() {
    stepWithin(zips(), -1);
}

void ZipEdit::next() {
    stepWithin(zips(), 1);
}

void ZipEdit::show(std::int64_t recno) {
    // Numbers outside the table are ignored and the current record stays.
    if (recno > 0 && recno <= zips().recordCount()) {
        zips().go(recno);
    }
}

bool ZipEdit::find(std::string_view typed) {
    OpenTable& table = zips();
    // A failed seek moves the table, so the place is noted and restored. If the table already
    // stood past its end, there is no place to return to.
    const std::int64_t stood = recno();
    if (!typed.empty() && table.seek(Value(std::string(typed)))) {
        return true;
    }
    if (stood > 0) {
        table.go(stood);
    }
    return false;
}

// Gives the form an entry whose code is still to be typed, reusing a deleted record if there is
// one. A second call while adding does nothing, so repeated clicks do not pile up blank entries.
void ZipEdit::addEntry() {
    if (m_adding) {
        return;
    }
    OpenTable& table = zips();
    std::int64_t erased = 0;
    {
        // The search uses a reader of its own, so the form's table stays put until a record is
        // chosen. It stops at the first deleted record.
        OpenTable reader(table.storePtr(), d::Zip::kTable, engine::UseMode::ReadOnly);
        for (reader.goTop(); !reader.eof() && erased == 0; reader.skip()) {
            if (reader.isDeleted()) {
                erased = reader.recno();
            }
        }
    }
    if (erased > 0) {
        m_globals.dialogs().note(kReusingDeleted, 2s);
        table.go(erased);
        // An entry removed by erase() comes back with a blank code but with its former city and
        // state, because erase() blanks only the code.
        table.recall();
        table.update();
    } else {
        table.appendBlank();
        table.update();
    }
    m_adding = true;
}

// Returns false only for a refused code. When nothing is being added it returns true without
// writing, so an existing code cannot be changed this way.
bool ZipEdit::codeLeft(std::string_view typed) {
    if (!m_adding || isDeleted()) {
        return true;
    }
    const std::string code(engine::trimRight(typed));
    // Adding stays on after a refusal, so the user can correct the code in the same entry.
    if (!zipCodeAcceptable(code)) {
        m_globals.dialogs().note(kZipRequired, 5s);
        return false;
    }
    m_adding = false;
    writeText(d::Zip::zip, code);
    return true;
}

void ZipEdit::codeEscaped() {
    if (!m_adding) {
        return;
    }
    m_adding = false;
    OpenTable& table = zips();
    // Only an entry without a code is removed. A recalled record that still holds one stays. The
    // deleted blank is picked up again by the next addEntry().
    if (!table.eof() && engine::isBlank(table.text(d::Zip::zip).substr(0, 5))) {
        table.deleteRecord();
        table.update();
    }
}

void ZipEdit::cityLeft(std::string_view typed) {
    writeText(d::Zip::city, typed);
}

void ZipEdit::stateLeft(std::string_view typed) {
    // " ca" is stored as "CA".
    writeText(d::Zip::state, engine::upper(engine::trim(typed)));
}

// The single way a box's text reaches the record: cut to the column and written at once. Past the
// end there is no record, and the text is dropped.
void ZipEdit::writeText(std::string_view field, std::string_view text) {
    OpenTable& table = zips();
    if (table.eof()) {
        return;
    }
    table.replace(field, Value(fitted(table, field, text)));
    table.update();
}

void ZipEdit::erase() {
    OpenTable& table = zips();
    // Copied before the loop, which blanks the field the text comes from but still needs the code
    // to search for.
    const std::string shown = trimmed(code());
    if (table.eof() || shown.empty()) {
        return;
    }
    if (!yes(m_globals, kEraseTitle, {"Are you sure you want to erase " + shown + " now?"})) {
        return;
    }
    const std::int64_t stood = table.recno();
    // Blanking the zip moves the entry out of the code's place in the order, so each entry of
    // the code is found afresh.
    while (table.seek(Value(shown), engine::SeekMode::Exact)) {
        table.replace(d::Zip::zip, Value(std::string()));
        table.deleteRecord();
        table.update();
    }
    // The loop ends with a seek that finds nothing, so the form is put back on the entry it
    // showed, now marked deleted.
    table.go(stood);
}

void ZipEdit::removeDeleted() {
    // Adding ends before packing, because the entry being added may not keep its place among the
    // records.
    m_adding = false;
    packConfirmed(m_globals, zips(), kZipTag);
}

// ---- Zip2StoreProc and Zip2Store ----

void Zip2StoreProc(shell::Globals& g, const std::function<bool()>& passwordTyped,
                   const std::function<void()>& openForm) {
    // The password is asked before anything is selected, so a wrong one leaves the work areas
    // untouched.
    if (!passwordTyped()) {
        g.dialogs().ok(kWrongPasswordTitle, {kWrongPassword});
        return;
    }
    engine::WorkAreas& areas = g.workAreas();
    const engine::SelectionGuard selection(areas);
    OpenTable* caller = areas.selected();
    const std::string order = caller ? caller->order() : std::string();
    OpenTable* stores = areas.find(kZip2StoreAlias);
    // Unlike the zip list, this table is not created when it is absent from the work areas. The
    // user gets a message and no form.
    if (!stores) {
        g.dialogs().ok("Error", {kNoZip2Store});
    } else {
        areas.select(kZip2StoreAlias);
        stores->setOrder(kZipTag);
        stores->goTop();
        openForm();
        // Set again so that the table is in zip order whatever happened in the form. If this table
        // is also the caller's, the lines below then restore the caller's own order.
        stores->setOrder(kZipTag);
    }
    if (caller && caller->order() != order) {
        caller->setOrder(order);
    }
}

Zip2Store::Zip2Store(shell::Globals& g) : m_globals(g) {
    // The order is set first, so that the first record is the one with the lowest zip.
    activate();
    toFirst();
}

OpenTable& Zip2Store::stores() const {
    return m_globals.workAreas().required(kZip2StoreAlias, "Zip2Store");
}

void Zip2Store::activate() {
    m_globals.workAreas().select(kZip2StoreAlias);
    if (stores().order() != kZipTag) {
        stores().setOrder(kZipTag);
    }
}

// The form shows copies of the record's texts. That lets findLeft() show a new zip that has no
// record yet.
void Zip2Store::showCurrent() {
    m_zip = trimmed(stores().text(d::zip2store::zip));
    m_store = trimmed(stores().text(d::zip2store::storecd));
}

void Zip2Store::toFirst() {
    stores().goTop();
    m_adding = false;
    m_changing = false;
    showCurrent();
}

std::string Zip2Store::status() const {
    // While adding, the current record is only a neighbour of the new zip, so its deleted mark
    // must not be shown. Otherwise that mark takes precedence over "changing".
    if (!m_adding && !stores().eof() && stores().isDeleted()) {
        return kStatusDeleted;
    }
    if (m_adding) {
        return kStatusAdding;
    }
    return m_changing ? kStatusChanging : "";
}

// A complete zip that exists opens its store code for changing, and one that does not starts an
// addition. A partial zip only moves to a nearby record. Blank text or a value of 0 leaves the
// record and the state alone.
void Zip2Store::findLeft(std::string_view typed) {
    const std::string text = trimmed(typed);
    m_find = text;
    if (engine::numberValue(text) <= 0) {
        return;
    }
    const bool complete = text.size() == 5 && allDigits(text);
    OpenTable& table = stores();
    m_adding = false;
    m_changing = false;
    const bool found = table.seek(Value(text), engine::SeekMode::Prefix, true);
    // If the search ran past the last zip, the last record is used, so the form still has one to
    // show.
    if (table.eof()) {
        table.goBottom();
    }
    if (!complete) {
        // The whole zip is compared: "902" against a record with 90210 brings the note, and that
        // record is shown all the same.
        if (trimmed(table.text(d::zip2store::zip)) != text) {
            m_globals.dialogs().note(kZipNotFound, 3s);
        }
        showCurrent();
    } else if (!found) {
        // Nothing is appended yet. The zip is only held here until storeLeft() has the store code
        // and the user's consent.
        m_zip = text;
        m_store.clear();
        m_adding = true;
    } else {
        m_changing = true;
        showCurrent();
    }
}

void Zip2Store::storeLeft(std::string_view typed) {
    // " ab12345" becomes "AB123": trimmed, upper-cased and cut to five characters.
    const std::string code = engine::upper(engine::trim(typed)).substr(0, 5);
    OpenTable& table = stores();
    if (m_adding) {
        // Cleared before the question, because its dialog can take the focus from the store box,
        // and that would call this method a second time.
        m_adding = false;
        if (!yes(m_globals, kAddZipTitle,
                 {std::begin(kAddZipLines), std::end(kAddZipLines)})) {
            // After a no, the new zip is dropped and the form returns to the first record.
            toFirst();
            return;
        }
        table.append({{std::string(d::zip2store::zip), Value(m_zip)},
                      {std::string(d::zip2store::storecd), Value(code)}});
        table.update();
        // An empty find text makes the window clear its find box, ready for the next zip.
        m_find.clear();
        m_globals.dialogs().note(kZipAdded, 3s);
        showCurrent();
    } else if (m_changing) {
        // A change is written without a question, even if the code is the same as before.
        m_changing = false;
        if (!table.eof()) {
            table.replace(d::zip2store::storecd, Value(code));
            table.update();
        }
        showCurrent();
    }
}

void Zip2Store::previous() {
    OpenTable& table = stores();
    m_adding = m_changing = false;
    table.skip(-1);
    // Stepping before the first record leaves the table without a valid one, so it returns to the
    // top and tells the user.
    if (table.bof()) {
        table.goTop();
        m_globals.dialogs().note(kAtTop, 2s);
    }
    showCurrent();
}

void Zip2Store::next() {
    OpenTable& table = stores();
    m_adding = m_changing = false;
    table.skip(1);
    // The same at the other end: the last record stays shown, with a note.
    if (table.eof()) {
        table.goBottom();
        m_globals.dialogs().note(kAtBottom, 2s);
    }
    showCurrent();
}

void Zip2Store::erase() {
    OpenTable& table = stores();
    // An addition or change under way is given up even if the user then declines to erase. The
    // shown texts are therefore read from the record again.
    m_adding = m_changing = false;
    if (table.eof() || !erasingConfirmed(m_globals)) {
        showCurrent();
        return;
    }
    const std::int64_t erased = table.recno();
    // The record is blanked as well as deleted, so its zip is no longer found by a search.
    table.blankRecord();
    table.deleteRecord();
    table.update();
    // Moves on by record number, not by zip: after erasing record 7 of 10 the form shows 8, and
    // after record 10 it stays on 10.
    table.go(erased < table.recordCount() ? erased + 1 : erased);
    showCurrent();
}

void Zip2Store::removeDeleted() {
    m_adding = m_changing = false;
    // Packing can change which record is current, so the shown texts are read again afterwards.
    packConfirmed(m_globals, stores(), kZipTag, kZip2StorePackTitle);
    showCurrent();
}

report::Document Zip2Store::printList(report::ReportWriter& writer) const {
    // Prints from a separate reader on the same store, so the form keeps its record. Deleted
    // entries are hidden from the list, though the form can show them.
    OpenTable rows(stores().storePtr(), d::zip2store::kTable, engine::UseMode::ReadOnly);
    rows.setShowDeleted(false);
    rows.setOrder(kZipTag);
    report::ReportRun run;
    run.layout = kZip2StoreLayout;
    run.preview = true;
    run.values["today"] = Value(m_globals.clock().today());
    report::OpenTableSource source(rows);
    return writer.run(run, source);
}

} // namespace zentu::settings
