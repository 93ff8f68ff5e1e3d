// The tracking data editor, form InvtTrac ("Inventory Tracking Data Form"): the journal rows of
// one item, one at a time, as the tracking window hands them over (the work area invttrac
// filtered to the item's 15 characters, in time order). Comments, the party and the price are
// corrected in the row buffer, which reaches the table when the editor moves or closes; erased
// rows stay, blank and marked deleted, until the purge.
//
// The purge needs every other workstation out of the journal (ExclusiveTables); one holding it
// leaves every row and goes to the error handler. After it the editor keeps its filter and
// time order, so that it never steps into other items' rows.
#pragma once

#include "shell/globals.h"

#include <string>
#include <string_view>

namespace zentu::report {
class ReportWriter;
}

namespace zentu::records {

inline constexpr const char* kInvtTracLayout = "InvtTrac";

class InvtTracForm {
public:
    static constexpr const char* kCaption = "Inventory Tracking Data Form";

    // `writer` previews "Print List"; null: the button does nothing. The editor does not move.
    InvtTracForm(shell::Globals& g, report::ReportWriter* writer);

    std::string itemText() const; // "For Item:": number and description of the current invt
    // A box: the field trimmed, numbers whole (the price with five decimals), the date as
    // MM/DD/YYYY, the time stamp as MM/DD/YYYY hh:mm:ss; empty past the last row.
    std::string box(std::string_view field) const;
    bool companyShown() const { return m_g.gvMultiSite; } // "from Company inventory"
    bool deleted() const;

    // Typing into acctname (35), vendorcust (one character, upper-cased), reason (25) or
    // price (read as a number); other fields are not typed into.
    void type(std::string_view field, const std::string& text);

    void previous();
    void next();
    void erase();
    void purge();
    void printList();
    void done();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    report::ReportWriter* m_writer;
    bool m_closed = false;
};

} // namespace zentu::records
