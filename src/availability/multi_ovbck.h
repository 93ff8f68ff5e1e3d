// multiovbck, the developer's check of the other locations' availability files: each other
// location of SiteInfo (records 2 onward) has its Avail and AvailDtl opened read-only under the
// aliases AvailB and AvailDtlB, AvailC and AvailDtlC, ..., for inspection, then closed.
// Nothing is written anywhere; a site's folder comes from its record through HostPath alone.
#pragma once

#include "shell/globals.h"

#include <string>
#include <vector>

namespace zentu::availability {

struct MultiOvbckCheck {
    bool complete = false;      // every other location's two files were opened
    std::vector<std::string> opened; // "AvailB  <folder>  <records> records", one per table
};

// Opens SiteInfo from the data folder of `g` (read-only) and the other locations' files as
// above. A location whose folder is refused or lacks either file stops the check there, with
// "SiteInfo file has invalid entry." (title "Cannot continue."). The files stay open, for
// closeMultiOvbck.
MultiOvbckCheck openMultiOvbck(shell::Globals& g);
void closeMultiOvbck(shell::Globals& g);

} // namespace zentu::availability
