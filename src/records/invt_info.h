// InvtInfo, the item picture viewer ("Item Picture"): the picture and notes of the RizeZara
// record the caller has positioned (work area "invtinfo", order itemnum), with the notes open to
// change. No record is added or removed here: pictures and notes come from outside.
#pragma once

#include "shell/globals.h"

#include <string>
#include <string_view>

namespace zentu::records {

inline constexpr const char* kInvtInfoCaption = "Item Picture";

class InvtInfoView {
public:
    // Whether there is a record to show: the RizeZara is open and stands on one. The opener
    // opens the window only then; its callers report a missing file or record themselves.
    static bool positioned(shell::Globals& g);

    // Requires: positioned(g).
    explicit InvtInfoView(shell::Globals& g);

    const std::string& item() const { return m_item; }
    // The picture as the image file's bytes; empty when the record has none.
    const std::string& picture() const { return m_picture; }
    const std::string& notes() const { return m_notes; }
    // The notes as the user leaves them; written when the window closes.
    void editNotes(std::string_view notes) { m_notes = std::string(notes); }

    // "Done", the close box: changed notes are written into the record; the window closes.
    void done();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    std::int64_t m_recno = 0;
    std::string m_item;
    std::string m_picture;
    std::string m_notes;
    std::string m_shownNotes;
    bool m_closed = false;
};

} // namespace zentu::records
