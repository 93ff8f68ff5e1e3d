/*
 * Keeps the date range that the report forms share, tests keys against partial keys, ranges and
 * lists, and takes an extract table through a report layout. The range lives in the MiscData
 * record, not in DateForm: each setter writes it there, and runLayout later reads it back as StDt
 * and EnDt. A report that uses an extract makes it with makeExtract, fills it and passes it to
 * runLayout. The form family decides whether opening resets the dates, and how a start after the
 * end is handled.
 */
#include "reports/report_frame.h"

#include "data/control.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "shell/globals.h"

#include <chrono>

namespace zentu::reports {

using engine::Date;
using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

// DateForm

DateForm::DateForm(shell::Globals& g, FormFamily family, shell::CalendarRunner calendar)
    : m_g(g), m_family(family), m_calendar(std::move(calendar)) {}

// Leaves MiscData on a record: past the end it goes to the top, and an empty table gets a blank
// row. The date reads and writes rely on this.
OpenTable& DateForm::miscData() const {
    OpenTable& misc = m_g.workAreas().required(d::MiscData::kTable, "report form");
    if (misc.eof()) {
        misc.goTop();
    }
    if (misc.eof()) {
        misc.appendBlank();
    }
    return misc;
}

void DateForm::write(std::string_view field, Date date) {
    OpenTable& misc = miscData();
    misc.replace(field, Value(date));
    misc.update();
}

void DateForm::open() {
    if (m_family == FormFamily::Control) {
        write(d::MiscData::stdt, m_g.gvWsDate);
        write(d::MiscData::endt, m_g.gvWsDate);
    }
}

Date DateForm::start() const {
    return miscData().date(d::MiscData::stdt);
}

Date DateForm::end() const {
    return miscData().date(d::MiscData::endt);
}

void DateForm::setStart(Date date) {
    write(d::MiscData::stdt, date);
    startChanged();
}

void DateForm::setEnd(Date date) {
    write(d::MiscData::endt, date);
}

void DateForm::startChanged() {
    // Moving the start past the end pulls the end along: with the range 1 to 5, a start of 8 gives
    // 8 to 8. The control family keeps both dates and is refused in datesAccepted instead.
    if (m_family == FormFamily::Selection && start() > end()) {
        write(d::MiscData::endt, start());
    }
}

void DateForm::spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit) {
    if (field == DateField::Start) {
        // Going through setStart lets a spun start pull the end along as a typed one does.
        setStart(shell::spunDate(start(), arrow, unit));
    } else {
        setEnd(shell::spunDate(end(), arrow, unit));
    }
}

FormStep DateForm::calendar(DateField field) {
    // A control form's calendar opens on the end date's month from the end field.
    if (m_family == FormFamily::Control && field == DateField::End) {
        m_g.caldate = end();
    }
    if (m_calendar) {
        m_calendar();
    }
    // The picked date comes back through the global caldate; an empty one means that nothing was
    // chosen. Without a calendar runner, the date already in caldate is taken.
    if (m_g.caldate.isEmpty()) {
        return abandonKeepsOpen ? FormStep::Stay : quit();
    }
    if (field == DateField::Start) {
        setStart(m_g.caldate);
        return FormStep::FocusEnd;
    }
    setEnd(m_g.caldate);
    return FormStep::FocusRun;
}

FormStep DateForm::key(DateField field, DateKey key) {
    switch (key) {
    case DateKey::Escape:
        return quit();
    case DateKey::Enter:
        return field == DateField::End ? FormStep::Run : FormStep::FocusEnd;
    case DateKey::LetterD:
        return calendar(field);
    }
    return FormStep::Stay;
}

void DateForm::dNote() {
    m_g.dialogs().note(kDNote, std::chrono::seconds(5));
}

bool DateForm::datesAccepted() {
    // Equal dates pass, so a range of one day is allowed.
    if (m_family == FormFamily::Control && start() > end()) {
        m_g.dialogs().note(kDatesSetIncorrectly, std::chrono::seconds(0));
        return false;
    }
    return true;
}

FormStep DateForm::quit() {
    if (m_family == FormFamily::Selection) {
        m_g.selectedrn = 0;
    }
    return FormStep::Close;
}

// Partial key and key range

std::optional<KeyFocus> checkPartialKey(shell::Globals& g, const PartialKey& key, int width) {
    if (!key.used) {
        return std::nullopt;
    }
    const auto refuse = [&g](const char* text, KeyFocus focus) {
        g.dialogs().ok(kPartialKeyTitle, {text});
        return focus;
    };
    // The checks run in order and the first failure is the one shown. Position 0 needs no length,
    // because partialKey then takes the key from its first character.
    if (key.position > 0 && key.length < 1) {
        return refuse("Length must be specified when a partial key is specified.",
                      KeyFocus::Length);
    }
    if (width == 15 && (key.position > 15 || key.length > 15)) {
        return refuse("Only 15 characters in source field.", KeyFocus::Position);
    }
    // The last character covered is position + length - 1: position 3 with length 2 ends at 4 and
    // passes, with length 3 it ends at 5 and is refused.
    if (width == 4 && (key.position > 4 || key.position + key.length - 1 > 4)) {
        return refuse("Only four characters in source field.", KeyFocus::Position);
    }
    if (width == 5 && (key.position > 5 || key.length > 5)) {
        return refuse("Only five characters in source field.", KeyFocus::Position);
    }
    return std::nullopt;
}

std::string partialKey(std::string_view source, const PartialKey& key, int width) {
    std::string_view part = source;
    // Positions count from 1: position 3 and length 2 of "abcde" give "CD", and a position past
    // the source gives an empty key. Run checkPartialKey first, since a negative length would turn
    // into a huge count here.
    if (key.used && key.position > 0) {
        const auto from = static_cast<std::size_t>(key.position - 1);
        part = from < source.size() ? source.substr(from, static_cast<std::size_t>(key.length))
                                    : std::string_view();
    } else if (part.size() > static_cast<std::size_t>(width)) {
        part = part.substr(0, static_cast<std::size_t>(width));
    }
    return engine::upper(part);
}

namespace {

// The key's first characters as many as the bound has, padded with blanks.
std::string over(std::string_view key, std::size_t length) {
    std::string part(key.substr(0, std::min(length, key.size())));
    part.resize(length, ' ');
    return part;
}

} // namespace

// Each bound is compared over its own length only, so the end "C" still takes "CZZ". A shorter key
// is padded with blanks: "AB" falls below the start "ABC". A blank bound leaves that side open.
bool keyInRange(std::string_view key, std::string_view start, std::string_view end) {
    const std::string low = engine::upper(engine::trim(start));
    const std::string high = engine::upper(engine::trim(end));
    const std::string upperKey = engine::upper(key);
    if (!low.empty() && over(upperKey, low.size()) < low) {
        return false;
    }
    return high.empty() || over(upperKey, high.size()) <= high;
}

// Whole items are compared, without regard to case or outer blanks: "b" is in "A, B", but "AB" is
// not. A blank list takes every code; a blank code is in no other list.
bool inList(std::string_view code, std::string_view list) {
    const std::string_view items = engine::trim(list);
    if (items.empty()) {
        return true;
    }
    const std::string wanted = engine::upper(engine::trim(code));
    if (wanted.empty()) {
        return false;
    }
    std::size_t begin = 0;
    while (begin <= items.size()) {
        const std::size_t comma = items.find(',', begin);
        const std::size_t stop = comma == std::string_view::npos ? items.size() : comma;
        if (engine::upper(engine::trim(items.substr(begin, stop - begin))) == wanted) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        begin = comma + 1;
    }
    return false;
}

// Extracts and layout runs

std::shared_ptr<engine::Store> tempStore(shell::Globals& g) {
    return engine::Store::open(g.paths().resolve(g.tempdir));
}

OpenTable& makeExtract(shell::Globals& g, const engine::TableDef& def) {
    auto temp = tempStore(g);
    // The table and its work area are closed before the erase, which would otherwise hit a table
    // still in use. Rows of an earlier run go with the old table.
    g.workAreas().closeTable(*temp, def.name);
    g.workAreas().close(def.name);
    if (temp->hasTable(def.name)) {
        temp->eraseTable(def.name);
    }
    temp->createTable(def);
    return g.workAreas().use(temp, def.name, engine::UseMode::Exclusive);
}

std::vector<std::filesystem::path> layoutFolders(shell::Globals& g, const ReportServices& services,
                                                 bool fromProgramFolder) {
    std::vector<std::filesystem::path> folders{
        g.paths().resolve(fromProgramFolder ? g.pgmdir : g.tmppgmdir) / "appoe"};
    if (report::ReportWriter* writer = services.writer ? services.writer() : nullptr) {
        for (const auto& folder : writer->searchPath()) {
            folders.push_back(folder);
        }
    }
    return folders;
}

void runLayout(shell::Globals& g, const ReportServices& services, OpenTable& table,
               const LayoutRun& run) {
    // Without a writer the run ends quietly, before the menu bar is touched.
    report::ReportWriter* writer = services.writer ? services.writer() : nullptr;
    if (writer == nullptr) {
        return;
    }
    report::ReportRun options;
    options.layout = run.layout;
    options.folders = layoutFolders(g, services, run.fromProgramFolder);
    options.preview = run.preview;
    options.toPrinter = run.toPrinter;
    options.summary = run.summary;
    options.relations = run.relations;
    if (run.condition) {
        // The condition is judged on the table itself, not on the source passed in; the source
        // below is built over that same table. The captured reference needs the table open until
        // the run ends.
        options.condition = [&table, condition = run.condition](const report::RecordSource&) {
            return condition(table);
        };
    }
    // Looked up with find, so a layout also runs when MiscData is not open or has no row; both
    // dates are then empty.
    OpenTable* misc = g.workAreas().find(d::MiscData::kTable);
    if (misc != nullptr && misc->eof()) {
        misc->goTop();
    }
    const bool dates = misc != nullptr && !misc->eof();
    options.values = {
        {"gvRptMsg1", Value(g.gvRptMsg1)},
        {"gvRptPhrase1", Value(g.gvRptPhrase1)},
        {"StDt", Value(dates ? misc->date(d::MiscData::stdt) : Date())},
        {"EnDt", Value(dates ? misc->date(d::MiscData::endt) : Date())},
        {"company", Value(g.gvCompany)},
        {"today", Value(g.clock().today())},
    };
    // Set after the defaults, so a run can replace one of them, such as company, by using its
    // name.
    for (const auto& [name, value] : run.values) {
        options.values[name] = value;
    }
    report::OpenTableSource source(table);
    // The bar is saved only when both hooks exist, so a saved bar can be put back.
    const bool menu = !run.keepMenuBar && services.saveMenuBar && services.restoreMenuBar;
    if (menu) {
        services.saveMenuBar();
    }
    try {
        writer->run(options, source);
    } catch (...) {
        // A failed run restores the bar too, before the error goes on to the caller.
        if (menu) {
            services.restoreMenuBar();
        }
        throw;
    }
    if (menu) {
        services.restoreMenuBar();
    }
}

} // namespace zentu::reports
