// The notes window AccNotes "Edit Customer Notes": the customer's memo for the staff and the
// memo that goes on its invoices, of the record in focus of acctinfo.
//
// EACH MEMO IS STORED WHEN ITS BOX IS LEFT AND WHEN THE WINDOW CLOSES. The window is modeless
// and may outlive the customer editor that opened it; a memo left pending in the customer
// table's row buffer would be written by whatever next moves that table (another window, a
// placing inside its transaction) or lost. So nothing typed here waits in the buffer.
#pragma once

#include "shell/globals.h"

#include <string>
#include <string_view>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::records {

inline constexpr std::string_view kAccNotes = "AccNotes";
inline constexpr std::string_view kAccNotesCaption = "Edit Customer Notes";

enum class NotesBox { IntMemo, ExtMemo, Company };

class AccNotesController {
public:
    // `windows` (may be null): the customer window is redrawn after each stored memo.
    // Requires: acctinfo open.
    AccNotesController(shell::Globals& g, ui::WindowRegistry* windows);

    // What a box shows of the record in focus now.
    std::string shown(NotesBox box) const;
    // Entering a memo box marks the working order changed, typed into or not.
    void boxEntered(NotesBox box);
    // A memo's text, stored at once into the record in focus. The company box stores nothing.
    void boxLeft(NotesBox box, const std::string& text);

private:
    shell::Globals& m_g;
    ui::WindowRegistry* m_windows;
};

} // namespace zentu::records
