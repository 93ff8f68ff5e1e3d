/*
 * Edits the schedule of recurring orders through a second work area over Repeats, kept apart by
 * its own alias. ReInvcEd checks that the data folder holds the table before it runs the editor.
 * RepeatsEditor opens the area, gives the record bar its printed fields, and on destruction closes
 * the area and selects the caller's again. A change of order puts the bar back on the first
 * record.
 */
#include "posting/repeats_editor.h"

#include "data/posting.h"
#include "engine/open_table.h"
#include "shell/open_dbfs.h"

#include <chrono>

namespace zentu::posting {

namespace R = data::Repeats;

// The length 17 also stands in the header's declaration, so adding or dropping a box changes both.
const ScheduleBox kScheduleBoxes[17] = {
    {"Order to copy:", R::order2copy},
    {"Acct #:", R::acctnum},
    {"Acctnam:", R::acctnam},
    {"Frequency:", R::frequency},
    {"Periodname:", R::periodname},
    {"Perioddesc:", R::perioddesc},
    {"Book Days Offset:", R::bkoffset},
    {"Invoice Days Offset:", R::ivcoffset, true},
    {"Next Booking Date:", R::nextbkdt},
    {"Next Invoice Date:", R::nextivcdt, true},
    {"Next Start Date:", R::nextstdt},
    {"Next End Date:", R::nextendt},
    {"Order #:", R::ordernumbr},
    {"Booking Date:", R::bkdt},
    {"Invoice Date:", R::ivcdt},
    {"Stdt:", R::stdt},
    {"Endt:", R::endt},
};

void ReInvcEd(shell::Globals& g, const std::function<void()>& openEditor) {
    if (!shell::folderHolds(g, g.datadir, R::kTable)) {
        g.dialogs().note(kNoFileForOperation, std::chrono::seconds(5));
        return;
    }
    openEditor();
}

RepeatsEditor::RepeatsEditor(shell::Globals& g)
    : m_g(g), m_callerArea(g.workAreas().selectedArea()),
      m_bar(g.workAreas(), kRepeatsEditorAlias, g.dialogs()) {
    // The caller's area was noted in the initialiser list, before this call can change the
    // selection.
    g.workAreas().use(shell::folderStore(g, g.datadir), R::kTable, engine::UseMode::Shared,
                      engine::Buffering::None, kRepeatsEditorAlias);
    std::vector<ui::RecordBar::PrintedField> printed;
    for (const ScheduleBox& box : kScheduleBoxes) {
        // Boxes marked hidden, such as the invoice offset, stay out of the printed fields.
        if (!box.hidden) {
            printed.push_back({box.label, std::string(box.field)});
        }
    }
    m_bar.setPrintedFields(kRepeatsTitle, std::move(printed));
    m_bar.first();
}

RepeatsEditor::~RepeatsEditor() {
    auto& areas = m_g.workAreas();
    areas.close(kRepeatsEditorAlias);
    areas.select(m_callerArea);
}

void RepeatsEditor::orderBy(const char* tag) {
    m_bar.table().setOrder(tag);
    m_bar.first();
}

void RepeatsEditor::bookingDateOrder() {
    m_byBooking = true;
    orderBy("nextbkdt");
}

void RepeatsEditor::invoiceDateOrder() {
    m_byBooking = false;
    orderBy("nextivcdt");
}

std::string RepeatsEditor::periodDescription() const {
    const engine::OpenTable& t = m_bar.table();
    return t.eof() ? std::string() : t.text(R::perioddesc);
}

void RepeatsEditor::periodDescriptionLeft(const std::string& text) {
    engine::OpenTable& t = m_bar.table();
    // A memo left unchanged writes nothing, and at end of file there is no record to write to.
    if (t.eof() || t.text(R::perioddesc) == text) {
        return;
    }
    t.replace(R::perioddesc, engine::Value(text));
    t.update();
}

} // namespace zentu::posting
