// What every report form and report procedure shares: the date fields of the two families of
// forms with their spinners and calendar, the partial key and the key range of the selection
// forms, the code lists, the temp-folder extracts and the run of a layout.
//
// The date fields are bound to MiscData.stdt and endt: a form shows the range stored there and
// a run reads it there. Report control forms put the workstation date into both when they
// open; selection forms keep the range last stored on this workstation.
#pragma once

#include "shell/date_dialogs.h"

#include "engine/schema.h"
#include "engine/value.h"
#include "report/report_run.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
class Store;
} // namespace zentu::engine
namespace zentu::report {
class ReportWriter;
}
namespace zentu::shell {
class Globals;
}

namespace zentu::reports {

// What the reports use of the running program. Tests give recording stand-ins.
struct ReportServices {
    // The program's report writer once start-up has made it; null before.
    std::function<report::ReportWriter*()> writer;
    // The main menu bar saved before a layout runs and put back after it.
    std::function<void()> saveMenuBar;
    std::function<void()> restoreMenuBar;
    // Runs the Calendar dialog modally (its answer in caldate).
    shell::CalendarRunner calendar;
    // Brings a window forward by its public name (the customer window before an open-order
    // report).
    std::function<void(std::string_view)> openWindow;
};

// --- Date fields ------------------------------------------------------------------------------

enum class FormFamily {
    Control,   // "Date to Start with " / "Date to End with ": both set to the workstation date
    Selection, // "Starting: " / "Ending: ": the stored range, the end pushed up to the start
};
enum class DateField { Start, End };

// What the window does after a step of a form.
enum class FormStep {
    Stay,
    FocusStart,
    FocusEnd,
    FocusRun,         // the run button
    FocusKeyPosition, // "Start at Character Position"
    FocusKeyLength,   // "For a length of "
    Run,              // press the run button
    Close,
};

// The keys the date fields give the form.
enum class DateKey { Escape, Enter, LetterD };

inline constexpr const char* kDatesSetIncorrectly = "Dates set incorrectly.";
inline constexpr const char* kDNote =
    "This D means you can right click or type a D in the associated field and get the calendar.";

class DateForm {
public:
    DateForm(shell::Globals& g, FormFamily family, shell::CalendarRunner calendar);

    // On opening: a report control form puts the workstation date into both fields.
    void open();

    FormFamily family() const { return m_family; }
    engine::Date start() const;
    engine::Date end() const;
    // A typed date; in a selection form a start after the end takes the end with it.
    void setStart(engine::Date date);
    void setEnd(engine::Date date);
    // The bound start field was written by its window.
    void startChanged();
    void spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit);

    // The "Calendar" button, a right click or "D" in a field. A chosen date goes into the
    // field and the focus moves on (start -> end, end -> run button); a calendar left without
    // a date closes the form unless `abandonKeepsOpen`.
    FormStep calendar(DateField field);
    // Esc (no Shift, Alt or Ctrl) in a date field quits; Enter in the end field runs; "D"
    // opens the calendar.
    FormStep key(DateField field, DateKey key);
    // The small "D" label clicked: its note for five seconds.
    void dNote();

    // The check of a report control form's run button: a start after the end shows
    // "Dates set incorrectly." and refuses. Selection forms have no such check.
    bool datesAccepted();
    // Quit / Done: closes without a run; "Quit / Done" of a selection form sets selectedrn 0.
    FormStep quit();

    bool abandonKeepsOpen = false;

private:
    engine::OpenTable& miscData() const;
    void write(std::string_view field, engine::Date date);

    shell::Globals& m_g;
    FormFamily m_family;
    shell::CalendarRunner m_calendar;
};

// --- Partial key and key range --------------------------------------------------------------

struct PartialKey {
    bool used = false; // "Use only part of the selected field."
    int position = 0;  // "Start at Character Position"
    int length = 0;    // "For a length of "
};

enum class KeyFocus { Length, Position };

inline constexpr const char* kPartialKeyTitle = "Partial Key Spec. Problem.";

// The checks of the run, in their order, each a message box; the field to focus when one
// refuses, nothing when the key is accepted. `width` is the source field's: 15 (item number,
// description), 4 (a category) or 5 (the ledger code).
std::optional<KeyFocus> checkPartialKey(shell::Globals& g, const PartialKey& key, int width);

// The key taken from `source`: the part from the position for the length, in capitals; the
// whole field (up to `width` characters) when no part is used or the position is 0 or less.
std::string partialKey(std::string_view source, const PartialKey& key, int width = 15);

// A key passes when it is not below `start` and not above `end`, each compared over the
// length of the trimmed, upper-cased bound (a shorter key counts as padded with blanks); an
// empty bound passes everything on its side.
bool keyInRange(std::string_view key, std::string_view start, std::string_view end);

// A code list typed by the user ("AB, CD"): split at commas, each item trimmed and upper-cased;
// a code passes when it equals an item. An empty list passes every code; a blank code passes no
// list that is not empty.
bool inList(std::string_view code, std::string_view list);

// The choice of a key-range selection form, as its run reads it.
enum class KeySource { ItemNumber, Description };
struct KeySelection {
    KeySource source = KeySource::ItemNumber;
    PartialKey part;
    std::string from; // "Greater than or equal to"
    std::string to;   // "and Less than or equal to"
};

// --- Extracts and layout runs -----------------------------------------------------------------

// The workstation's temp store.
std::shared_ptr<engine::Store> tempStore(shell::Globals& g);

// Makes `def` afresh in the temp store (closing and erasing what was there) and opens it for
// exclusive use under its name, selected. Returns the open table.
engine::OpenTable& makeExtract(shell::Globals& g, const engine::TableDef& def);

struct LayoutRun {
    std::string layout;
    // The layout's folder: the program folder's appoe (forms), else the fixed program folder's
    // (report procedures); either before the writer's own path.
    bool fromProgramFolder = true;
    bool preview = true;
    bool toPrinter = false;
    bool summary = false;
    bool keepMenuBar = false; // the few runs that leave the main menu bar alone
    std::function<bool(const engine::OpenTable&)> condition;
    std::vector<report::Relation> relations;
    // Named values of this run alone, beside the ones every run has.
    report::NamedValues values;
};

// Runs a layout over `table` (in its current order) with the heading globals, the report
// dates (StDt, EnDt), the company and today as named values, the main menu bar saved and
// restored around it. Nothing runs before start-up has made the writer.
void runLayout(shell::Globals& g, const ReportServices& services, engine::OpenTable& table,
               const LayoutRun& run);

// The folders a layout is looked for in.
std::vector<std::filesystem::path> layoutFolders(shell::Globals& g, const ReportServices& services,
                                                 bool fromProgramFolder);

} // namespace zentu::reports
