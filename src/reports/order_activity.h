// The order activity reports of the Reports menu's Order Related bars, and OrdSelFm, the small
// form the batch print of selected orders (printing/order_selection.h) opens to have its
// selection and title edited.
#pragma once

#include "reports/report_frame.h"

#include <string>

namespace zentu::shell {
class Globals;
}

namespace zentu::reports {

inline constexpr const char* kOrdSelFmCaption = "Order Selection Form";

// OrdSelFm: edits gvOrdSelExp and gvOrdSelTitle in place, as typed, and nothing else: no table
// is opened, selected or moved, so the batch print finds its copies where it left them. The
// selection is read by the print, which reports one it cannot read.
class OrdSelFm {
public:
    explicit OrdSelFm(shell::Globals& g);

    const std::string& expression() const;
    const std::string& title() const;
    void setExpression(std::string text);
    void setTitle(std::string text);

    // "Done" (and the close box): the form closes; what was typed stays.
    FormStep done() { return FormStep::Close; }

private:
    shell::Globals& m_g;
};

} // namespace zentu::reports
