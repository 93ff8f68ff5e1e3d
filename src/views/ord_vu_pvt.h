// The order view from availability OrdVuPvt "Order View From Availability": one saved order,
// given by its number, shown by the Order View Form's twin without buttons, from the
// availability listing.
//
// ITS OWN WORK AREAS. The view opens Order, OrdItem and IvcMas a second time, shared and
// unbuffered, in work areas of its own, and its lines in VuItemsP, made anew in the temp
// folder. The program's work areas (the availability listing's, the working order's) keep their
// records, tags, filters and pending changes; closing the view closes only its own. Its three
// edits (the two e-mail addresses, the sales person's initials) are written to the shared
// order at once, each under the record's lock, and the initials stay out of IvcRecap.
#pragma once

#include "engine/work_areas.h"
#include "shell/globals.h"
#include "views/ord_vu_frm.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::views {

inline constexpr std::string_view kOrdVuPvt = "OrdVuPvt";
inline constexpr std::string_view kVuItemsP = "VuItemsP";

// The work areas of one opening: order (tag ordernumbr) on the order of that number, or at eof
// when there is none (a blank number included); orditem (tag ordln); ivcmas; and vuitemsp, an
// empty copy of OrdItem's structure replacing any earlier VuItemsP, opened exclusively. The
// lines are copied by the controller made over source(). All of them close with this object;
// VuItemsP's file stays until the next opening.
class OrdVuPvtTables {
public:
    OrdVuPvtTables(shell::Globals& g, std::string_view ordernumbr);
    ~OrdVuPvtTables();
    OrdVuPvtTables(const OrdVuPvtTables&) = delete;
    OrdVuPvtTables& operator=(const OrdVuPvtTables&) = delete;

    engine::WorkAreas& areas() { return m_areas; }
    ViewSource source() { return ViewSource::fromAvailability(m_areas); }

private:
    engine::WorkAreas m_areas;
};

// OrdVuPvt(ordernumbr): the tables above, the view's controller over them handed to `show`
// (which shows it modally), then everything of its own closed. `services` gives the line
// windows (ItmDtlPV, XItmVuP), which read vuitemsp of the view's work areas; the action hooks
// are not used. A blank or unknown number shows an empty view.
void OrdVuPvt(shell::Globals& g, std::string_view ordernumbr, const OrderViewServices& services,
              const std::function<void(OrdVuFrmController&)>& show);

} // namespace zentu::views
