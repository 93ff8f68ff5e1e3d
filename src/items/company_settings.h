// The company controls (co_ctrl) as the items window reads them: a setting that is missing, or a
// company record that is not open, reads as off or blank.
#pragma once

#include "shell/globals.h"

#include <string>
#include <string_view>

namespace zentu::items {

bool companyFlag(shell::Globals& g, std::string_view field);
// Trimmed.
std::string companyText(shell::Globals& g, std::string_view field);
double companyNumber(shell::Globals& g, std::string_view field);

} // namespace zentu::items
