// Unit ids: EditSNs, the bar "Edit Serial Numbers/Unit Ids", and the controller of its modal
// window SNEdit ("File Maintenance Form for Serial #s / Unit Ids"), one ItemUId row at a time in
// the order itemuid.
//
// The window works on the work area itemuid (shared, row buffered): a typed id goes into the
// row buffer and reaches the table when the window moves to another row or closes. Erased rows
// stay, blank and marked deleted, until "Remove Items Marked Deleted" packs the table, which
// needs every other workstation out of it (ExclusiveTables); one holding it leaves every row
// and goes to the error handler.
#pragma once

#include "shell/globals.h"
#include "shell/pick_list.h"

#include <functional>
#include <string>

namespace zentu::records {

inline constexpr const char* kSNEdit = "SNEdit";

// Shows a "Select One" pick list modally; gvLkupVal holds the answer ("" when abandoned).
using UnitPickListRunner = std::function<void(shell::PickList&)>;

// The bar: "Unit id file is missing." when ItemUId is not open; the rights test; then
// `openWindow` with ItemUId selected in storage order; the caller's work area and order are
// selected again afterwards.
void EditSNs(shell::Globals& g, const std::function<void()>& openWindow);

class SNEditForm {
public:
    static constexpr const char* kCaption = "File Maintenance Form for Serial #s / Unit Ids";

    SNEditForm(shell::Globals& g, UnitPickListRunner runPickList);

    std::string item() const;        // the shown row's item number, trimmed
    std::string description() const; // the item's description from invt
    std::string unitId() const;
    bool deleted() const;

    void typeUnitId(const std::string& text); // upper-cased into the row buffer
    void previous();
    void next();
    void findItem();
    void add();
    void erase();
    void removeDeleted();
    void done();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    UnitPickListRunner m_runPickList;
    bool m_closed = false;
};

} // namespace zentu::records
