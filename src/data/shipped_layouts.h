// The report layouts that ship with the program (resources/layouts): a new installation gets a
// copy in its program folder's appoe, and the report writer looks there last for layouts an
// older installation does not have.
#pragma once

#include <filesystem>

namespace zentu::data {

std::filesystem::path shippedLayoutFolder();

// Copies every shipped layout file (and the pictures beside them) into `folder`, leaving a
// file of the same name that is there already. Throws InstallationError when one cannot be
// written.
void copyShippedLayouts(const std::filesystem::path& folder);

} // namespace zentu::data
