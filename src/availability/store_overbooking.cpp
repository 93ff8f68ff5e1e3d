/*
 * Records who accepted an overbooking warning by putting their initials at the front of a field on
 * the current tmpitems record. The constructor reads what that field already holds, the box
 * methods build and validate the new entry, and acknowledge joins the two and writes them back.
 * The box has to be left before the button can work, because only leaving it sets the flag that
 * acknowledge tests.
 */
#include "availability/store_overbooking.h"

#include "availability/availability_tables.h"
#include "data/orders.h"
#include "engine/open_table.h"

#include <chrono>

namespace zentu::availability {

namespace {
constexpr std::size_t kInitialsWidth = 10;
constexpr std::size_t kAcknowledgedWidth = 12;
const char* const kEnterInitials =
    "Please enter your initials. You must enter something to proceed.";
} // namespace

const std::vector<std::string>& StoreOvbController::warning() {
    static const std::vector<std::string> sentences = {
        "Transfer has probably caused store overbooking!", "This Is a warning.",
        "No corrective action taken.", "You are responsible for dealing with this overbooking.",
        "Details to follow."};
    return sentences;
}

std::string initialsWithUser(const std::string& initials, const std::string& userCd,
                             std::size_t width) {
    const std::string user = trimmed(userCd);
    if (user.empty())
        return trimmed(initials).substr(0, width);
    // The slash and the user code get their space first and the initials take the rest: width 12
    // with code ABC leaves room for 8. The comparison keeps the unsigned subtraction from wrapping
    // when the code is nearly as wide as the field.
    const std::size_t room = width > user.size() + 1 ? width - user.size() - 1 : 0;
    return (trimmed(initials).substr(0, room) + "/" + user).substr(0, width);
}

StoreOvbController::StoreOvbController(shell::Globals& g) : m_g(g) {
    if (engine::OpenTable* line = g.workAreas().find(data::TmpItems::kTable); line && !line->eof())
        m_earlier = trimmed(line->text(data::OrdItem::ovbokemp));
}

void StoreOvbController::typeInitials(const std::string& text) {
    m_initials = upper(text.substr(0, std::min(text.size(), kInitialsWidth)));
}

void StoreOvbController::leaveInitials() {
    m_valid = !trimmed(m_initials).empty();
    if (!m_valid)
        m_g.dialogs().note(kEnterInitials, std::chrono::seconds(4));
}

bool StoreOvbController::acknowledge() {
    if (!m_valid) {
        m_g.dialogs().wait({"Employee must enter initials."});
        return false;
    }
    // The newest acknowledgement comes first, with the user who was logged in.
    std::string recorded = initialsWithUser(m_initials, m_g.gvUserCd, kAcknowledgedWidth);
    // Older entries fall off the right end: JD/ABC in front of KLM/XYZ is stored as JD/ABC,KLM/X.
    if (!m_earlier.empty())
        recorded = (recorded + "," + m_earlier).substr(0, kAcknowledgedWidth);
    if (engine::OpenTable* line = m_g.workAreas().find(data::TmpItems::kTable);
        line && !line->eof()) {
        line->replace(data::OrdItem::ovbokemp, recorded);
        line->update();
    }
    m_g.selectedrn = 1;
    return true;
}

} // namespace zentu::availability
