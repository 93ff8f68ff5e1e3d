// The company's other locations as the order header's Internal Transfer box asks about them:
// SiteInfo in the data folder, record 1 this location, records 2 onward the others, each with
// the account number (ourn4them) of the customer that stands for that location here.
#pragma once

#include "shell/globals.h"

#include <string_view>

namespace zentu::entry {

enum class SiteMatch { OtherLocation, NotASite, NoSiteFile };

// Whether the customer `custnumbr` (compared by numeric value) stands for one of the other
// locations. SiteInfo is used where it is open, else opened from the data folder (shared,
// read-only use) and left open; NoSiteFile when the data folder has none. The table's record
// pointer comes back; the selected work area is untouched.
SiteMatch otherLocationFor(shell::Globals& g, std::string_view custnumbr);

} // namespace zentu::entry
