/*
 * Copies the current record's item number, picture and notes when the window opens, so the getters
 * read members and not the table. Edited notes stay in memory until done writes them, and only if
 * they differ from the copy first shown.
 */
#include "records/invt_info.h"

#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/text.h"

#include <cassert>

namespace zentu::records {

namespace Info = data::InvtInfo;
using engine::OpenTable;

bool InvtInfoView::positioned(shell::Globals& g) {
    const OpenTable* info = g.workAreas().find(Info::kTable);
    return info && !info->eof();
}

InvtInfoView::InvtInfoView(shell::Globals& g) : m_g(g) {
    assert(positioned(g));
    OpenTable& info = g.workAreas().required(Info::kTable, "InvtInfo");
    m_recno = info.recno();
    m_item = std::string(engine::trimRight(info.text(Info::partnumbr)));
    const engine::Value pic = info.value(Info::pic);
    if (pic.isBytes() || pic.isText())
        m_picture = pic.bytes();
    m_notes = info.text(Info::notes);
    m_shownNotes = m_notes;
}

void InvtInfoView::done() {
    if (m_notes != m_shownNotes) {
        OpenTable& info = m_g.workAreas().required(Info::kTable, "InvtInfo");
        // The table may have moved since opening, so the record number kept by the constructor
        // brings the write back to the same record.
        info.go(m_recno);
        info.replace(Info::notes, engine::Value(m_notes));
        if (info.buffering() != engine::Buffering::None)
            info.update();
        m_shownNotes = m_notes;
    }
    m_closed = true;
}

} // namespace zentu::records
