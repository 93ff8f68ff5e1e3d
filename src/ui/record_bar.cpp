/*
 * Moves a work area's current record past deleted ones, finds, prints, appends and marks records,
 * and tells the window through one callback. Each operation looks the table up by alias and acts
 * on its current record; those that go to another record or mark one end in moved(), which drops
 * editing before the window shows the record again. The position belongs to the table, so a failed
 * search has to put it back.
 */
#include "ui/record_bar.h"

#include "engine/open_table.h"
#include "engine/text.h"
#include "platform/dates.h"

#include <cstdlib>

namespace zentu::ui {

RecordBar::RecordBar(engine::WorkAreas& areas, std::string alias, platform::UserDialogs& dialogs)
    : m_areas(areas), m_alias(std::move(alias)), m_dialogs(dialogs) {}

void RecordBar::setPrintedFields(std::string title, std::vector<PrintedField> fields) {
    m_printTitle = std::move(title);
    m_printed = std::move(fields);
}

engine::OpenTable& RecordBar::table() const {
    return m_areas.required(m_alias, "record bar");
}

void RecordBar::moved() {
    m_editing = false;
    if (m_shown) {
        m_shown();
    }
}

bool RecordBar::skipToLive(int direction) {
    engine::OpenTable& t = table();
    // From record 5 in record order, with 6 and 7 deleted and nothing after them, the loop runs to
    // eof, go(5) restores the place and the result is false. A start at eof is kept as 0, with no
    // record to go back to.
    const std::int64_t from = t.eof() ? 0 : t.recno();
    for (t.skip(direction); !t.eof() && !t.bof(); t.skip(direction)) {
        if (!t.isDeleted()) {
            return true;
        }
    }
    if (from > 0) {
        t.go(from);
    }
    return false;
}

void RecordBar::first() {
    engine::OpenTable& t = table();
    t.goTop();
    if (!t.eof() && t.isDeleted() && !skipToLive(1)) {
        t.goTop();
    }
    moved();
}

void RecordBar::last() {
    engine::OpenTable& t = table();
    t.goBottom();
    if (!t.eof() && t.isDeleted() && !skipToLive(-1)) {
        t.goBottom();
    }
    moved();
}

void RecordBar::next() {
    if (!table().eof()) {
        skipToLive(1);
    }
    moved();
}

void RecordBar::previous() {
    if (!table().eof()) {
        skipToLive(-1);
    }
    moved();
}

void RecordBar::find() {
    engine::OpenTable& t = table();
    const std::string tag = t.order();
    const std::optional<std::string> typed =
        m_dialogs.input("Find", tag.empty() ? "Record number" : tag);
    if (!typed || engine::isBlank(*typed)) {
        return;
    }
    const std::int64_t from = t.eof() ? 0 : t.recno();
    bool found = false;
    if (tag.empty()) {
        char* end = nullptr;
        const long long number = std::strtoll(typed->c_str(), &end, 10);
        // Text that does not start with a number leaves end at its beginning and is refused. With
        // 50 records, 12 is gone to, while 0 and 51 count as not found.
        found = end != typed->c_str() && number >= 1 && number <= t.recordCount();
        if (found) {
            t.go(number);
        }
    } else {
        // The current key shows which type the tag holds, so the typed text becomes a date, a
        // number or trimmed text to match.
        const engine::Value sample = t.currentKey();
        engine::Value key(std::string(engine::trim(*typed)));
        if (sample.isDate()) {
            key = engine::Value(platform::parseDate(*typed));
        } else if (sample.isNumber()) {
            key = engine::Value(std::strtod(typed->c_str(), nullptr));
        }
        found = t.seek(key);
    }
    if (!found) {
        if (from > 0) {
            t.go(from);
        }
        m_dialogs.ok("", {"No match found."});
        return;
    }
    moved();
}

void RecordBar::print() {
    engine::OpenTable& t = table();
    if (t.eof()) {
        return;
    }
    std::string text;
    for (const PrintedField& f : m_printed) {
        const engine::Value value = t.value(f.field);
        std::string shown;
        if (value.isDate()) {
            shown = platform::formatDate(value.date());
        } else {
            shown = std::string(engine::trimRight(value.text()));
        }
        text += f.label + " " + shown + "\n";
    }
    m_dialogs.showText(m_printTitle, text);
}

void RecordBar::add() {
    table().appendBlank();
    moved();
    // Set only after moved(), which clears the flag; the second call lets the window see the
    // record as editable.
    m_editing = true;
    if (m_shown) {
        m_shown();
    }
}

void RecordBar::edit() {
    if (table().eof()) {
        return;
    }
    m_editing = true;
    if (m_shown) {
        m_shown();
    }
}

void RecordBar::deleteRecord() {
    engine::OpenTable& t = table();
    if (t.eof() || t.isDeleted()) {
        return;
    }
    if (m_dialogs.ask("", {"Delete this record?"}) != platform::Answer::Yes) {
        return;
    }
    t.deleteRecord();
    t.update();
    moved();
}

} // namespace zentu::ui
