// The company's six invoice heading lines (Co-Ctrl ivccoln1 .. ivccoln6), and the company copy
// TmpCo that stands in for the company record while a sales rep's heading is in force.
//
// COMPANY COPY TRAP. While gvUsingTmpCo is true the table open as co_ctrl is TmpCo, a copy in
// the temp folder: settings read from it are those of the moment it was made, and nothing
// written to it reaches the company. Procedures that write company fields reopen the real
// record first (CoAddr with no rep does).
#pragma once

#include "shell/globals.h"

#include <array>
#include <string>
#include <string_view>

namespace zentu::printing {

inline constexpr std::string_view kTmpCo = "TmpCo";

// Reopens the real company record as co_ctrl (shared, row buffering). With a rep (not blank)
// the record is then copied into TmpCo, which is opened as co_ctrl in its place. Builds the
// heading lines from the company's name, address, phone, fax and internet address, and, when
// the rep is the working order's rep and AltPricing stands on that rep's row, the rep's phone,
// fax and web line; writes them into the record open as co_ctrl. The real record is stored
// only when a line changed. Restores the caller's selection and its order.
void CoAddr(shell::Globals& g, std::string_view rep = {});

} // namespace zentu::printing
