/*
 * Runs the addendum print around two shared globals: PrtAddendum zeroes them, the dialog fills
 * them through AddendumsController, and they are settled into a range that must still be in place
 * when PrintIt runs. The order number travels apart from them, in the MiscData record. Two guards
 * on PrtAddendum's stack reset the globals and reselect the caller's work area on the way out.
 */
#include "printing/addenda.h"

#include "printing/caller_place.h"

#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"

#include <cctype>
#include <cstdio>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// Blanks around the digit are ignored: " 3 " gives 3, while "12", "-1" and "" give 0.
int digitOf(const std::string& typed) {
    const std::string_view text = engine::trim(typed);
    return text.size() == 1 && std::isdigit(static_cast<unsigned char>(text.front()))
               ? text.front() - '0'
               : 0;
}

// Moves only from end of file, so a record that is already current stays the one read and written.
OpenTable& miscData(shell::Globals& g) {
    OpenTable& misc = g.workAreas().required(d::MiscData::kTable, "Addendums");
    if (misc.eof()) {
        misc.goTop();
    }
    return misc;
}

// The numbers are -1 again however the print ended.
class AddendumRange {
public:
    explicit AddendumRange(shell::Globals& g) : m_g(g) {}
    ~AddendumRange() {
        m_g.gvStAddendum = -1;
        m_g.gvEnAddendum = -1;
    }
    AddendumRange(const AddendumRange&) = delete;
    AddendumRange& operator=(const AddendumRange&) = delete;

private:
    shell::Globals& m_g;
};

} // namespace

AddendumsController::AddendumsController(shell::Globals& g) : m_g(g) {}

int AddendumsController::start() const {
    return m_g.gvStAddendum;
}

int AddendumsController::end() const {
    return m_g.gvEnAddendum;
}

void AddendumsController::setStart(const std::string& typed) {
    m_g.gvStAddendum = digitOf(typed);
}

void AddendumsController::setEnd(const std::string& typed) {
    m_g.gvEnAddendum = digitOf(typed);
}

std::string AddendumsController::orderNumber() const {
    const OpenTable& misc = miscData(m_g);
    return misc.eof() ? std::string() : misc.text(d::MiscData::search7c);
}

void AddendumsController::leaveOrderNumber(const std::string& typed) {
    OpenTable& misc = miscData(m_g);
    std::string number = typed;
    // A blank box is stored as typed instead of becoming "0000000"; "42" becomes "0000042".
    if (!engine::isBlank(typed)) {
        char padded[16];
        std::snprintf(padded, sizeof padded, "%07lld",
                      static_cast<long long>(engine::numberValue(typed)));
        number = padded;
    }
    misc.replace(d::MiscData::search7c, Value(number));
    misc.update();
}

void AddendumsController::cancel() {
    m_g.gvStAddendum = 0;
    m_g.gvEnAddendum = 0;
}

void PrtAddendum(shell::Globals& g, PrintingServices& services,
                 const std::function<void()>& addendums) {
    CallerSelection caller(g);
    const AddendumRange range(g);

    // The working order's number, and the pick-list kind, so that the range and its heading
    // apply to whatever order the dialog names.
    OpenTable& misc = miscData(g);
    const OpenTable* working = g.workAreas().find(d::TmpOrder::kTable);
    const std::string number =
        working != nullptr && !working->eof() ? working->text(d::Order::ordernumbr) : "";
    // Without a working order number, search7c keeps what it held, and the dialog offers that.
    if (engine::numberValue(number) > 0) {
        misc.replace(d::MiscData::search7c, Value(number));
    }
    misc.replace(d::MiscData::search15c, Value("PICKLIST"));
    misc.update();

    // The range.
    g.gvStAddendum = 0;
    g.gvEnAddendum = 0;
    addendums();
    // The end is filled before the comparison, or a start of 3 with no end would be refused as 3 >
    // 0. So 3 and 0 print 3 to 3, 0 and 5 print 5 to 5, and 5 and 2 print nothing.
    if (g.gvEnAddendum == 0) {
        g.gvEnAddendum = g.gvStAddendum;
    }
    if (g.gvStAddendum > g.gvEnAddendum) {
        return;
    }
    if (g.gvStAddendum == 0 && g.gvEnAddendum == 0) {
        return;
    }
    if (g.gvStAddendum == 0) {
        g.gvStAddendum = g.gvEnAddendum;
    }

    g.gvTmpFrm = "PickAAA";
    PrintIt(g, services);
}

} // namespace zentu::printing
