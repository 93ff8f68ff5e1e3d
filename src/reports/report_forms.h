// The selection forms of the item booking, subrental and unit usage reports, and the
// procedures of the Reports menu that open them or run a report at once.
//
// A selection form is one controller whatever its report: the dates of the selection family,
// and for the key-range forms the source field, the partial key and the
// range, with or without the out-date box. Its run button runs the report's procedure with what
// the form holds; the key-range forms stay open for another run, the others close.
#pragma once

#include "reports/open_orders.h"
#include "reports/report_frame.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::reports {

struct SelectionFormKind {
    std::string name; // the form's public name
    std::string caption;
    std::string runButton;
    bool keyRange = false;   // "Select the Source Field", partial key and range
    bool outDateBox = false; // "Report Items Only If Out Date Is in Range."
    bool staysOpen = false;  // after a run
};

inline constexpr const char* kOutDateBox = "Report Items Only If Out Date Is in Range.";

// The forms by name: ItemBkRp, SalItmRp, XfrItmRp, XItmBkRp, XItmUseRp, SubRentRp, SubRentHs,
// UnitUse. Requires: a name of the list.
const SelectionFormKind& selectionFormKind(std::string_view name);
const std::vector<SelectionFormKind>& selectionFormKinds();

class SelectionForm {
public:
    SelectionForm(shell::Globals& g, const ReportServices& services, SelectionFormKind kind);

    const SelectionFormKind& kind() const { return m_kind; }
    DateForm& dates() { return m_dates; }
    KeySelection& key() { return m_key; }
    bool outDateOnly = false;

    // The run button: the report with what the form holds. Stays open (key-range forms) or
    // closes; a refused partial key puts the focus on the field to mend.
    FormStep run();
    // Quit / Done.
    FormStep quit() { return m_dates.quit(); }
    // A date field's keys (Enter in the end field runs).
    FormStep key(DateField field, DateKey key);

    bool closed() const { return m_closed; }

private:
    FormStep after(FormStep step);

    shell::Globals& m_g;
    const ReportServices& m_services;
    SelectionFormKind m_kind;
    DateForm m_dates;
    KeySelection m_key;
    bool m_closed = false;
};

// The window side of the report procedures: each opens its dialog modally over the
// controller and returns when it has closed. Tests give scripted stand-ins.
struct ReportOpeners {
    std::function<void(SelectionForm&)> selection;
    CutOffDialog cutOff;
    std::function<void()> getDates; // GetDates over MiscData
};

// Registers the procedures of the Reports menu's bars of these reports (OpnOrdRp, OverDuRp,
// OpnItmRp, ItemBkRp, SalItmRp, XfrItmRp, XItmBkRp, XItmUseRp, SubRentReport, SubRentHs,
// XSubRpt, UnitUse), OrdStat without argument, and Getitems for the batch print. The procedures
// keep copies of `services` and `openers`; `g` must outlive the registry.
void addReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                         const ReportServices& services, const ReportOpeners& openers);

} // namespace zentu::reports
