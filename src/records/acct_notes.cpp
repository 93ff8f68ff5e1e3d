/*
 * Ties each box of the notes window to a field of the current acctinfo record, reads that field
 * for display, and writes a memo through to the table when its box is left. No text or record
 * position is kept between calls, so each call acts on whichever record is current at that moment.
 */
#include "records/acct_notes.h"

#include "data/customers.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/customer_search.h"
#include "ui/window_registry.h"

namespace zentu::records {

namespace {

namespace Cust = data::AcctInfo;

std::string_view fieldOf(NotesBox box) {
    switch (box) {
    case NotesBox::IntMemo:
        return Cust::intmemo;
    case NotesBox::ExtMemo:
        return Cust::extmemo;
    case NotesBox::Company:
        return Cust::company;
    }
    return Cust::company;
}

} // namespace

AccNotesController::AccNotesController(shell::Globals& g, ui::WindowRegistry* windows)
    : m_g(g), m_windows(windows) {}

std::string AccNotesController::shown(NotesBox box) const {
    const engine::OpenTable& c = m_g.workAreas().required(Cust::kTable, "AccNotes");
    if (c.eof()) {
        return {};
    }
    const std::string text = c.text(fieldOf(box));
    return box == NotesBox::Company ? std::string(engine::trimRight(text)) : text;
}

void AccNotesController::boxEntered(NotesBox box) {
    if (box != NotesBox::Company) {
        m_g.nochanges = false;
    }
}

void AccNotesController::boxLeft(NotesBox box, const std::string& text) {
    engine::OpenTable& c = m_g.workAreas().required(Cust::kTable, "AccNotes");
    // The company name is the editor's to change; here it only says whose notes these are.
    if (c.eof() || box == NotesBox::Company) {
        return;
    }
    const std::string_view field = fieldOf(box);
    // Trailing blanks are ignored in the comparison, so text differing only there leaves the field
    // untouched; a real change is stored as typed, untrimmed.
    if (engine::trimRight(c.text(field)) != engine::trimRight(text)) {
        c.replace(field, text);
    }
    c.update();
    if (m_windows) {
        m_windows->refresh(entry::kAcctFrm);
    }
}

} // namespace zentu::records
