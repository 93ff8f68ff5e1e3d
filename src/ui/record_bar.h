// The record bar of the forms toolkit: the row of buttons under a window that shows one record
// of a work area at a time (first, previous, next, last, find, print, add, edit, delete, exit).
// RecordBar is its controller over the work area, plain C++; RecordBarWidget (record_bar_widget.h)
// is the row of buttons.
//
// Moving passes over deleted records: first and last stop on the first and last live record
// of the current order, previous and next on the nearest live one, and stay where they are when
// there is none. A deleted record is shown only when nothing else is there. The window's
// controls are editable after add or edit, until the record is left; delete marks the record
// after a question, and a marked record stays in the table until a pack.
#pragma once

#include "engine/work_areas.h"
#include "platform/dialogs.h"

#include <functional>
#include <string>
#include <vector>

namespace zentu::ui {

class RecordBar {
public:
    // The field labels and fields the print of one record shows, in screen order.
    struct PrintedField {
        std::string label;
        std::string field;
    };

    // Requires: the work area `alias` is open in `areas` while the bar is used.
    RecordBar(engine::WorkAreas& areas, std::string alias, platform::UserDialogs& dialogs);

    // The fields print() shows and the title of its preview.
    void setPrintedFields(std::string title, std::vector<PrintedField> fields);
    // Runs after every move and change, for the window to show the record again.
    void setShown(std::function<void()> shown) { m_shown = std::move(shown); }

    void first();
    void previous();
    void next();
    void last();
    // Asks for a key of the current tag ("Find" / the tag's name), or for a record number in
    // record order, and goes there. Not found, or cancelled: stays where it was (a not-found
    // key is told as "No match found.").
    void find();
    // Previews the record shown: one line per printed field, "label value".
    void print();
    // Appends a blank record and makes it editable.
    void add();
    void edit();
    // Asks "Delete this record?" (Yes/No); Yes marks the current record deleted.
    void deleteRecord();

    bool editing() const { return m_editing; }
    engine::OpenTable& table() const;

private:
    void moved();
    // Moves in `direction` (1 or -1) from the current record to the nearest live one; false
    // (and back where it was) when there is none.
    bool skipToLive(int direction);

    engine::WorkAreas& m_areas;
    std::string m_alias;
    platform::UserDialogs& m_dialogs;
    std::string m_printTitle;
    std::vector<PrintedField> m_printed;
    std::function<void()> m_shown;
    bool m_editing = false;
};

} // namespace zentu::ui
