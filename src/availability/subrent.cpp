/*
 * Writes the subrental fields of the current tmpitems record while the form is open, so closing it
 * stores nothing further on the line. Accepted initials are the gate: the picker, the new vendor
 * and both closing buttons do nothing until leaveInitials has found an entry. The caller learns
 * the outcome from selectedrn, 1 for okay and 2 for reject, and reject also sets gvResetSubRent.
 */
#include "availability/subrent.h"

#include "availability/availability_tables.h"
#include "availability/store_overbooking.h"
#include "data/orders.h"
#include "data/purchasing.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"

#include <chrono>
#include <cstdio>

namespace zentu::availability {

using engine::OpenTable;

namespace {
constexpr std::size_t kSubEmpWidth = 10;
const char* const kEnterInitials =
    "Please enter your initials. You must enter something to proceed.";

// Looked up again at each use, so no table pointer is kept between calls. Null means tmpitems is
// not open or stands at end of file; the writers then skip their write and vendor returns an empty
// string.
OpenTable* workingLine(shell::Globals& g) {
    OpenTable* line = g.workAreas().find(data::TmpItems::kTable);
    return line && !line->eof() ? line : nullptr;
}
} // namespace

std::string nextVendorNumber(const std::string& highest) {
    return data::Vendor::nextNumber(highest);
}

SubRentController::SubRentController(shell::Globals& g, VendorPicker pickVendor)
    : m_g(g), m_pickVendor(std::move(pickVendor)) {
    useArea(g, "vendor", inventoryFolder(g), data::Vendor::kTable, {});
}

double SubRentController::delta() const {
    return m_g.gvCoWideOvBkDelta;
}

std::string SubRentController::vendorCompany() const {
    OpenTable* vendors = m_g.workAreas().find("vendor");
    return vendors && !vendors->eof() ? rtrimmed(vendors->text(data::Vendor::company)) : "";
}

void SubRentController::typeInitials(const std::string& text) {
    m_initials = text.substr(0, std::min(text.size(), kSubEmpWidth));
}

void SubRentController::leaveInitials() {
    m_valid = !trimmed(m_initials).empty();
    if (!m_valid) {
        m_g.dialogs().note(kEnterInitials, std::chrono::seconds(4));
        return;
    }
    // The authorisation names the employee and the user logged in.
    if (OpenTable* line = workingLine(m_g)) {
        // The user code counts towards the ten characters, so with code ABC at most six characters
        // of the initials are kept.
        line->replace(data::OrdItem::subemp,
                      initialsWithUser(m_initials, m_g.gvUserCd, kSubEmpWidth));
        line->update();
    }
}

void SubRentController::typeVendor(const std::string& acctnum) {
    if (OpenTable* line = workingLine(m_g)) {
        line->replace(data::OrdItem::subvendnum, acctnum);
        line->update();
    }
}

std::string SubRentController::vendor() const {
    OpenTable* line = workingLine(m_g);
    return line ? line->text(data::OrdItem::subvendnum) : std::string();
}

void SubRentController::getVendor() {
    if (!m_valid || !m_pickVendor)
        return;
    m_g.selectedrn = 2;
    m_pickVendor(m_g);
    OpenTable* vendors = m_g.workAreas().find("vendor");
    // The number is read from the record the picker left current, not looked up through
    // selectedrn. A result of 0 leaves the vendor already on the line unchanged.
    if (m_g.selectedrn > 0 && vendors && !vendors->eof())
        typeVendor(vendors->text(data::Vendor::acctnum));
}

std::string SubRentController::addNextVendor() {
    if (!m_valid)
        return {};
    // Relies on the vendor alias set up by the constructor, which must stay open as long as the
    // form does.
    OpenTable& vendors = *m_g.workAreas().find("vendor");
    const std::string number = data::Vendor::claimNextVendor(vendors);
    typeVendor(number);
    return number;
}

bool SubRentController::reject() {
    if (!m_valid)
        return false;
    m_g.gvResetSubRent = true;
    return close(2);
}

bool SubRentController::okay() {
    // The short circuit matters: without valid initials close is not called and selectedrn keeps
    // its value.
    return m_valid && close(1);
}

bool SubRentController::close(std::int64_t selected) {
    m_g.selectedrn = selected;
    return true;
}

} // namespace zentu::availability
