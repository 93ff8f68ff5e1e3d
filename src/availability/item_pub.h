// ItemPub: this location's rental items published to the company's other locations (added to
// each other location's Invt that lacks them, with nothing on hand) and to the company-wide
// inventory CmInvt (with this location's on hand), item by item or all at once.
//
// WRITING INTO OTHER LOCATIONS. The only writes of the program into another location's data:
// - A site's folder comes from its SiteInfo record through HostPath alone; a record whose folder
//   HostPath refuses (a ".." component) is passed over and named in the error file, so no value
//   of the table can steer a write outside the folders it names.
// - Only a store that exists and holds Invt is opened; nothing is ever made at a site.
// - This location is the record whose folder is this data folder itself; a site folder below it
//   is another location and is published to.
// - A copy is one append that already carries on_hand 0 and invtovback false: a run cut short
//   at any point (a killed program, a failed write) leaves every site either without the item or
//   with its copy holding nothing on hand, never with this location's stock.
// - An item a site has is never changed there.
#pragma once

#include "availability/availability_services.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zentu::availability {

// The other locations' data folders, in SiteInfo's record order: each record's drive and
// folder through HostPath, leaving out this location's own folder, refused folders (written to
// the error file) and folders without a store holding Invt.
std::vector<std::filesystem::path> publishingSites(shell::Globals& g);

// Publishes the Invt record at hand (the program's Invt work area): to the other locations when
// it goes there (not limited to this store at a location that is not the master; at the master
// location, when the user says so), and to CmInvt; sale items go nowhere. Its note follows.
void publishItem(shell::Globals& g);

struct PublishCounts {
    int sites = 0;   // records added to other locations
    int company = 0; // records added to CmInvt
};
// The all-items run's writes, without its questions: every rental item not limited to this
// location to each other location lacking it (none from the master location), then every
// rental item CmInvt lacks to CmInvt.
PublishCounts publishAllItems(shell::Globals& g);

// ItemPub: refused outside multi-site operation and without SiteInfo; item by item (InvtPk picks
// the next) or, with the company password, all items.
void ItemPub(shell::Globals& g, const AvailabilityServices& services);

// Registers ItemPub for the File Maintenance bar. `g` must outlive the registry.
void registerItemPub(shell::ProcedureRegistry& registry, shell::Globals& g,
                     AvailabilityServices services);

} // namespace zentu::availability
