/*
 * Builds the selection forms from one table of kinds and registers the procedures that start the
 * reports. A launcher makes a SelectionForm for its kind, opens its dates and hands it to the
 * selection opener; the run button, or Enter in the end date, reaches run, which picks the report
 * by the kind's name. Reports without a selection form are registered to run at once.
 */
#include "reports/report_forms.h"

#include "reports/item_bookings.h"

#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <cassert>
#include <memory>

namespace zentu::reports {

namespace {

const char* const kKeyRun = "Use Selected Field as Key and Run Report";
const char* const kSubRun = "Use Selection Criteria and Run Report";
const char* const kDatesRun = "Use Dates and Run Report";

} // namespace

const std::vector<SelectionFormKind>& selectionFormKinds() {
    // Built on first use and kept until the program ends, so references to its entries stay valid.
    // The flags are key range, out-date box and stays open, in that order.
    static const std::vector<SelectionFormKind> kinds = {
        {"ItemBkRp", "Select Stock Items for Bookings Report", kKeyRun, true, true, true},
        {"SalItmRp", "Select Sale Items to Report", kKeyRun, true, true, true},
        {"XfrItmRp", "Select Transfer Items to Report", kKeyRun, true, true, true},
        {"XItmBkRp", "X Item Bookings Report", kDatesRun, false, false, false},
        {"XItmUseRp", "X Item Booked Usage Report", kDatesRun, false, false, false},
        {"SubRentRp", "Select for SubRent Report", kSubRun, true, false, true},
        {"SubRentHs", "Select for SubRent Report", kSubRun, true, false, true},
        {"UnitUse", "Select and Sort Unit for Usage Report", "Run Report", false, false, false},
    };
    return kinds;
}

const SelectionFormKind& selectionFormKind(std::string_view name) {
    for (const SelectionFormKind& kind : selectionFormKinds()) {
        if (kind.name == name) {
            return kind;
        }
    }
    // The negated text is false, so with asserts on an unlisted name stops here; with NDEBUG the
    // caller gets the first kind, ItemBkRp.
    assert(!"no such selection form");
    return selectionFormKinds().front();
}

SelectionForm::SelectionForm(shell::Globals& g, const ReportServices& services,
                             SelectionFormKind kind)
    : m_g(g), m_services(services), m_kind(std::move(kind)),
      m_dates(g, FormFamily::Selection, services.calendar) {}

FormStep SelectionForm::after(FormStep step) {
    if (step == FormStep::Close) {
        m_closed = true;
    }
    return step;
}

FormStep SelectionForm::key(DateField field, DateKey key) {
    const FormStep step = m_dates.key(field, key);
    // Run is not passed back: the report starts here and the caller gets the answer of that run.
    return step == FormStep::Run ? run() : after(step);
}

FormStep SelectionForm::run() {
    std::optional<KeyFocus> refused;
    // The names compared here must match the table's exactly; a kind without a branch runs nothing
    // and still ends like a finished run.
    const std::string& name = m_kind.name;
    if (name == "ItemBkRp") {
        refused = ItemBkRp(m_g, m_services, m_key, outDateOnly);
    } else if (name == "SalItmRp") {
        refused = SalItmRp(m_g, m_services, m_key, outDateOnly);
    } else if (name == "XfrItmRp") {
        refused = XfrItmRp(m_g, m_services, m_key, outDateOnly);
    } else if (name == "XItmBkRp") {
        XItmBkRp(m_g, m_services);
    } else if (name == "XItmUseRp") {
        XItmUseRp(m_g, m_services);
    } else if (name == "SubRentRp") {
        refused = SubRentRp(m_g, m_services, m_key);
    } else if (name == "SubRentHs") {
        refused = SubRentHs(m_g, m_services, m_key);
    } else if (name == "UnitUse") {
        runUnitUse(m_g, m_services);
    }
    // A refusal returns before the closing rule, so the form stays open whatever its kind.
    if (refused) {
        return *refused == KeyFocus::Length ? FormStep::FocusKeyLength : FormStep::FocusKeyPosition;
    }
    return after(m_kind.staysOpen ? FormStep::Stay : FormStep::Close);
}

void addReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                         const ReportServices& services, const ReportOpeners& openers) {
    procedures.add("OpnOrdRp", [&g, services, openers] { OpnOrdRp(g, services, openers.cutOff); });
    procedures.add("OverDuRp", [&g, services, openers] { OverDuRp(g, services, openers.cutOff); });
    procedures.add("OpnItmRp", [&g, services, openers] { OpnItmRp(g, services, openers.cutOff); });
    procedures.add("OrdStat", [&g, services, openers] { OrdStat(g, services, openers.cutOff); });
    procedures.add("Getitems", [&g] { Getitems(g); });
    procedures.add("XSubRpt", [&g, services, openers] { XSubRpt(g, services, openers.getDates); });
    // Each launcher only opens its form; the menu's name for the vendor form is SubRentReport.
    const std::pair<const char*, const char*> launchers[] = {
        {"ItemBkRp", "ItemBkRp"},   {"SalItmRp", "SalItmRp"},   {"XfrItmRp", "XfrItmRp"},
        {"XItmBkRp", "XItmBkRp"},   {"XItmUseRp", "XItmUseRp"}, {"SubRentReport", "SubRentRp"},
        {"SubRentHs", "SubRentHs"}, {"UnitUse", "UnitUse"},
    };
    for (const auto& [procedure, form] : launchers) {
        // The name is copied because the loop is over when the procedure runs. The controller
        // refers to the closure's services and lives only for this call, so the opener must not
        // keep it.
        procedures.add(procedure, [&g, services, openers, name = std::string(form)] {
            SelectionForm controller(g, services, selectionFormKind(name));
            // For the selection family this writes nothing, so the form shows the range last
            // stored.
            controller.dates().open();
            if (openers.selection) {
                openers.selection(controller);
            }
        });
    }
}

} // namespace zentu::reports
