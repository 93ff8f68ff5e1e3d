// Kits: EditKits, the bar "Edit Inventory Kits", and the controller of its modal window KitEdit
// ("File Maintenance Form for KITS"), one Kit row at a time in the order kititem, with the kit
// report.
//
// The window works on the work area kit (shared, row buffered): what is typed goes into the row
// buffer and reaches the table when the window moves to another row or closes. Erased rows stay,
// blank and marked deleted, until "Remove Erased Data" packs the table with every other
// workstation out of it (ExclusiveTables); one holding it leaves every row and goes to the
// error handler. "Find A Kit" lists the kits from the work table "kits", a copy of Kit in the
// temp folder remade at each search and removed after it.
#pragma once

#include "shell/globals.h"
#include "shell/pick_list.h"

#include <functional>
#include <string>

namespace zentu::report {
class ReportWriter;
}

namespace zentu::records {

inline constexpr const char* kKitEdit = "KitEdit";
inline constexpr const char* kKitsWorkTable = "kits";
inline constexpr const char* kKitLayout = "kit";

struct KitEditServices {
    // Shows a "Select One" pick list modally; gvLkupVal holds the answer ("" when abandoned).
    std::function<void(shell::PickList&)> runPickList;
    // The item search InvtPk, started with selectedrn 2; leaves invt on the choice.
    std::function<void()> findItem;
    // Previews the kit report; null: "Show / Print Current Kit Report" does nothing.
    report::ReportWriter* writer = nullptr;
};

// The bar: "Kit file is missing." when Kit is not open; the rights test; then `openWindow`
// with Kit selected in storage order; the caller's work area and order are selected again.
void EditKits(shell::Globals& g, const std::function<void()>& openWindow);

class KitEditForm {
public:
    static constexpr const char* kCaption = "File Maintenance Form for KITS";

    // Opening: the first row that has a kit number, and its kit come to.
    KitEditForm(shell::Globals& g, KitEditServices services);

    std::string kit() const;
    std::string kitDescription() const;
    std::string component() const;
    std::string componentDescription() const;
    std::string quantity() const;
    std::string sequence() const;
    bool notOnInvoice() const;
    bool zeroPrice() const;
    bool deleted() const;

    void typeQuantity(const std::string& text); // whole number, up to 7 digits
    void typeSequence(const std::string& text);
    void setNotOnInvoice(bool on);
    void setZeroPrice(bool on);

    void previous();
    void next();
    void findKit();
    void findComponent();
    void addBlank();
    void erase();
    void removeErased();
    void printReport();
    void done();
    bool closed() const { return m_closed; }

private:
    void comeToKit();

    shell::Globals& m_g;
    KitEditServices m_services;
    bool m_closed = false;
};

} // namespace zentu::records
