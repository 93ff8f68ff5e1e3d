// ReAvail and ResetAvail: the availability tables rebuilt from the saved orders.
//
// The rebuild erases Avail and AvailDtl, the unsaved bookings of every workstation included,
// and books every rented line of the open orders again through SetAvail. Open orders are
// those with status PLACED or PICKED and a clearance flag of "Y" (cleared) or blank (held),
// walked through the Order tag cleared in four passes: cleared PICKED, cleared PLACED, held
// PLACED, held PICKED.
//
// NOTHING IS ERASED UNTIL EVERY TABLE IS HELD. Another workstation booking while the tables
// are rebuilt would have its booking erased or counted twice, so the rebuild first takes
// exclusive use of Invt, Avail, AvailDtl, Order and OrdItem (and the reset of XSubRent); when
// any of them is in use elsewhere it says so, gives the tables back and changes nothing.
// Every question is asked before the first write; the bookings are then written in one
// transaction per store, so a failure half way leaves the erased tables empty (a rebuild can
// run again) rather than half booked.
#pragma once

#include "engine/open_table.h"
#include "shell/globals.h"

#include <functional>
#include <string>
#include <vector>

namespace zentu::availability {

// Exclusive use of a set of work areas for the length of a step. Areas that were open are
// reopened for exclusive use without buffering; missing ones are opened so. When released
// (or destroyed) each goes back to shared use with row buffering on its former tag.
class ExclusiveTables {
public:
    struct Wanted {
        std::string alias;
        std::string folderText;
        std::string table;
        bool mayBeMissing = false; // a lost or damaged table is left to be made anew
    };

    explicit ExclusiveTables(shell::Globals& g) : m_g(g) {}
    ~ExclusiveTables();
    ExclusiveTables(const ExclusiveTables&) = delete;
    ExclusiveTables& operator=(const ExclusiveTables&) = delete;

    // Takes every table, in order. Returns the name of the first table another workstation
    // holds, with everything already taken given back; empty when all are held.
    std::string take(const std::vector<Wanted>& tables);
    // Gives every table back to shared use; tables that no longer exist are skipped.
    void release();

private:
    struct Held {
        std::string alias;
        std::string order;
    };
    shell::Globals& m_g;
    std::vector<Held> m_held;
};

// What another workstation's use is told; the step has changed nothing.
void tellTableInUse(shell::Globals& g, const std::string& table);

// The four passes over the open orders, in their order.
enum class OrderPass { ClearedPicked, ClearedPlaced, HeldPlaced, HeldPicked };

// Visits every line of the open orders, pass by pass, with `orders` (tag cleared) on the
// line's order and `lines` (tag ordln) on the line; the held passes only with includeHeld.
// `visit` may write the current line but must not move either table.
void forEachOpenOrderLine(engine::OpenTable& orders, engine::OpenTable& lines, bool includeHeld,
                          const std::function<void(OrderPass)>& visit);

// The progress note shown at every tenth line visited: the count in ten places, `site` and
// " done.".
void showLineCount(shell::Globals& g, long count, const std::string& site);

struct ReAvailOptions {
    bool showMsgs = true;     // questions and warnings; the orders' own long-term flags
    bool includeHeld = true;  // read only without messages: whether held orders book
    bool exclMsgDone = false; // the caller has already asked everyone else to leave
    std::string TheSite;      // shown in the progress notes and the over-long reservation line
};

enum class RebuildOutcome { Rebuilt, Cancelled, Refused };

// Runs once the tables are held and every question is answered, before anything is erased;
// false stops the rebuild with nothing changed.
using BeforeRebuild = std::function<bool()>;

// Rebuilds Avail and AvailDtl (with mkav and mkad, in the inventory folder) from the saved
// orders. With messages the user is asked to have everyone leave (unless exclMsgDone) and,
// when held orders exist, whether to include them. Outside RENT start modes nothing is
// erased: the warning is shown (with messages) and the outcome is Refused. Reservations of
// more than 730 days are cut to 731 days with a line in ErrorLog for each rented line of the
// order; cleared PICKED lines have their subcount brought within their quantity. The
// bookings' warnings (a window of more than a month, an in date before the out date) are shown
// once the bookings are committed and the tables given back. The selected work area comes
// back; the five tables are left shared with row buffering, Avail on dtpart and AvailDtl on
// dtpartord.
RebuildOutcome ReAvail(shell::Globals& g, const ReAvailOptions& options = {},
                       const BeforeRebuild& beforeRebuild = {});

// The whole reset of a single-site installation. Refused (nothing changed) in multi-site
// operation, where the multi-site availability program resets company-wide availability, and
// outside RENT start modes, where it would erase every reservation and book none. Ends the
// program (ProgramEnd) when the inventory folder is away from the data folder. `safeExit`
// settles the working order first (false: the user keeps it, and nothing happens). Before
// the rebuild the overbooked days are kept in PriorOvBk (temp folder) and the overbookings
// eliminated or reduced since the last reset are logged in the data folder's XSubRent; after
// it each rebuilt day that was overbooked gets that former available as prioravail, and
// ErrorLog is shown when the rebuild wrote to it.
void ResetAvail(shell::Globals& g, const std::function<bool(shell::Globals&)>& safeExit);

} // namespace zentu::availability
