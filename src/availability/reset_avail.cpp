/*
 * Rebuilds the availability by date from the open orders. ReAvail takes its tables through
 * ExclusiveTables, runs the caller's hook, makes Avail and AvailDtl anew and books the rented
 * lines through SetAvail in one transaction, then returns the tables to shared use. ResetAvail
 * wraps this for the user: its hook copies the overbooked days to PriorOvBk and logs reduced
 * overbookings, and after the rebuild the copied figures go into prioravail of the new rows. The
 * order matters, since the rebuild replaces the rows that the hook reads.
 */
#include "availability/reset_avail.h"

#include "availability/availability_tables.h"
#include "availability/clean_up.h"
#include "availability/set_avail.h"
#include "data/availability.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/store.h"
#include "engine/work_areas.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zentu::availability {

using engine::Buffering;
using engine::OpenTable;
using engine::UseMode;

// ---- Exclusive use -------------------------------------------------------------------------

ExclusiveTables::~ExclusiveTables() {
    // An early return or an exception in the owner thus gives the tables back as well; after an
    // explicit release there is nothing left to do.
    release();
}

// Returns an empty string on success, or the name of the table that is in use elsewhere. It is all
// or nothing: a refusal, or an engine error on a table that must exist, releases everything this
// object holds, including what earlier calls took.
std::string ExclusiveTables::take(const std::vector<Wanted>& tables) {
    engine::WorkAreas& areas = m_g.workAreas();
    engine::SelectionGuard selection(areas);
    for (const Wanted& wanted : tables) {
        // Makes a second call additive. ReAvail asks for Avail and AvailDtl again after making
        // them, and an alias already held is passed over with its remembered tag intact.
        if (std::any_of(m_held.begin(), m_held.end(),
                        [&](const Held& h) { return upper(h.alias) == upper(wanted.alias); }))
            continue;
        try {
            if (OpenTable* open = areas.find(wanted.alias)) {
                // Read before the reopen, so that release can put the area back on the tag its
                // user had chosen.
                const std::string order = open->order();
                open->reopen(UseMode::Exclusive, Buffering::None);
                m_held.push_back({wanted.alias, order});
            } else {
                auto store = engine::Store::open(m_g.paths().resolve(wanted.folderText));
                // The alias is passed only when it differs from the table name by more than case.
                // An area opened here is not closed by release; it stays open in shared use with
                // no tag.
                areas.use(store, wanted.table, UseMode::Exclusive, Buffering::None,
                          upper(wanted.alias) == upper(wanted.table) ? std::string()
                                                                     : wanted.alias);
                m_held.push_back({wanted.alias, ""});
            }
        } catch (const engine::TableInUse&) {
            release();
            return wanted.table;
        } catch (const engine::EngineError&) {
            // A table that may be missing is simply not recorded as held, and the loop goes on
            // with the next one.
            if (!wanted.mayBeMissing) {
                release();
                throw;
            }
        }
    }
    return {};
}

void ExclusiveTables::release() {
    for (const Held& held : m_held) {
        // The area can have been closed, or its table erased, since it was taken, so both are
        // checked before the reopen.
        if (OpenTable* open = m_g.workAreas().find(held.alias);
            open && open->store().hasTable(open->tableName())) {
            open->reopen(UseMode::Shared, Buffering::Row);
            open->setOrder(held.order);
        }
    }
    m_held.clear();
}

void tellTableInUse(shell::Globals& g, const std::string& table) {
    g.dialogs().ok("This procedure requires exclusive use of the availabilty files.",
                   {"Another workstation is using " + table + ".",
                    "Everyone else must leave Order Entry.", "Nothing was changed."});
}

// ---- The passes over the open orders -------------------------------------------------------

void forEachOpenOrderLine(OpenTable& orders, OpenTable& lines, bool includeHeld,
                          const std::function<void(OrderPass)>& visit) {
    // The `cleared` tag is sought with the flag followed by the status: "YPICKED" finds cleared
    // picked orders, " PLACED" the held placed ones.
    struct Pass {
        OrderPass pass;
        const char* cleared;
        const char* status;
    };
    // Visitors see the orders in this sequence, cleared before held, and lines booked by an
    // earlier pass are already counted when a later pass books its own.
    static constexpr Pass kPasses[] = {{OrderPass::ClearedPicked, "Y", "PICKED"},
                                       {OrderPass::ClearedPlaced, "Y", "PLACED"},
                                       {OrderPass::HeldPlaced, " ", "PLACED"},
                                       {OrderPass::HeldPicked, " ", "PICKED"}};
    // `visit` runs between the skips of both loops, so it must leave the current records and the
    // tags of `orders` and `lines` alone. Every line of an order is handed over; the choice of
    // lines to count is left to the visitor.
    orders.setOrder("cleared");
    lines.setOrder("ordln");
    for (const Pass& p : kPasses) {
        if (!includeHeld && std::string_view(p.cleared) == " ")
            continue;
        // A soft seek: when no order has this flag and status it rests on a later key or at the
        // end, and the test inside the loop ends the pass at once.
        orders.seek(engine::Value(std::string(p.cleared) + p.status), engine::SeekMode::Prefix,
                    true);
        for (; !orders.eof(); orders.skip()) {
            if (orders.text(data::Order::cleared) != p.cleared ||
                !orders.text(data::Order::status).starts_with(p.status))
                break;
            const std::string number = orders.text(data::Order::ordernumbr);
            // For an order without lines the seek rests on another order's line or at the end, so
            // nothing is visited.
            lines.seek(engine::Value(number), engine::SeekMode::Prefix, true);
            for (; !lines.eof() && lines.text(data::OrdItem::ordernumbr) == number; lines.skip())
                visit(p.pass);
        }
    }
}

void showLineCount(shell::Globals& g, long count, const std::string& site) {
    char wide[16];
    // Right-aligned in ten places, so 120 follows seven blanks. `site` brings its own leading
    // blank.
    std::snprintf(wide, sizeof wide, "%10ld", count);
    g.dialogs().wait({std::string(wide) + site + " done.", {}, false, true});
}

// ---- ReAvail -------------------------------------------------------------------------------

namespace {

bool hasHeldOrder(OpenTable& orders) {
    // A held order has a blank cleared flag, hence the blank in front of the status. The tag is
    // left on `cleared`, which the order passes set for themselves anyway.
    orders.setOrder("cleared");
    for (const char* status : {"PLACED", "PICKED"})
        if (orders.seek(engine::Value(std::string(" ") + status)))
            return true;
    return false;
}

// One transaction over every store that the bookings write (the order lines' subcount
// included), committed as one.
class RebuildTransaction {
public:
    explicit RebuildTransaction(const std::vector<OpenTable*>& tables) : m_step(storesOf(tables)) {}
    void commit() { m_step.commit(); }

private:
    static std::vector<engine::Store*> storesOf(const std::vector<OpenTable*>& tables) {
        std::vector<engine::Store*> stores;
        for (OpenTable* t : tables)
            stores.push_back(&t->store());
        return stores;
    }
    engine::StepTransaction m_step;
};

// Books one rented line inside the rebuild's transaction; what SetAvail would show is kept in
// `held` for after the commit.
void bookLine(shell::Globals& g, const ReAvailOptions& options, OrderPass pass, OpenTable& orders,
              OpenTable& lines, std::vector<platform::MessageBox>& held, KnownItems& items) {
    // Long-term flag and clean-up days.
    const bool longTerm = options.showMsgs ? orders.logical(data::Order::longterm) : true;
    int cleanUp = 0;
    if (lines.logical(data::OrdItem::nosns) &&
        cleanUpDays(lines.number(data::OrdItem::cleanuphrs)) > 0) {
        // The days are worked out again after this call instead of being kept from the test above,
        // so a change it makes to the line's clean-up hours is counted. Lines without the nosns
        // flag get no clean-up days here.
        SetReAvlCleanUp(g);
        cleanUp = cleanUpDays(lines.number(data::OrdItem::cleanuphrs));
    }

    // The window, cut to two years.
    const engine::Date out = orders.date(data::Order::toshipdt);
    engine::Date in = orders.date(data::Order::instoredt).addDays(cleanUp);
    const std::string number = orders.text(data::Order::ordernumbr);
    // The clean-up days are part of the measure: 728 days from out to in store plus 3 clean-up
    // days make 731, so the end is cut to out plus 730 and the order is noted in the error log. An
    // empty out date is not measured.
    if (!out.isEmpty() && out.daysUntil(in) > 730) {
        writeErrorLog(g, "Severe ERROR. Reducing reservation to 2 years in " + options.TheSite +
                             " order " + number);
        in = out.addDays(730);
    }

    // Transfer orders.
    if (orders.fieldIndex(data::Order::transfer)) {
        // Set again for each line from its order, so that the flag of a transfer order does not
        // carry over to the next order. An order table without this field counts as having no
        // transfers.
        g.gvTransfer = orders.logical(data::Order::transfer);
        if (g.gvTransfer)
            g.gvTransferAcct = orders.text(data::Order::custnumbr);
    } else {
        g.gvTransfer = false;
    }

    // Subrented units: a picked order's cover never exceeds what it ships.
    const double qty = lines.number(data::OrdItem::orderqnty);
    double subcount = lines.number(data::OrdItem::subcount);
    // The limit follows the sign: 8 subrented on a quantity of 5 becomes 5, and -8 on -5 becomes
    // -5. The reduced count is also written back to the order line, which is why the lines' store
    // takes part in the transaction. Other passes keep the count as it is.
    if (pass == OrderPass::ClearedPicked && (qty >= 0 ? subcount > qty : subcount < qty)) {
        subcount = qty;
        lines.replace(data::OrdItem::subcount, subcount);
    }
    // Without a vendor none of the cover counts as booked with one; with a vendor the whole count
    // does, after the limit above.
    const double subbooked = trimmed(lines.text(data::OrdItem::subvendnum)).empty() ? 0 : subcount;

    ReservationMove move;
    move.item = lines.text(data::OrdItem::partnumbr);
    move.order = number;
    // No old window is given because the tables have just been made anew and hold no earlier
    // booking of this line to move.
    move.oldOut = engine::Date();
    move.oldIn = engine::Date();
    move.newOut = out;
    move.newIn = in;
    move.newQty = qty;
    move.longTerm = longTerm;
    move.newSubrent = subcount;
    move.newSubbooked = subbooked;
    // Shown at once, a message would keep the transaction open and the tables held while it waited
    // for the user.
    move.heldMessages = &held;
    move.knownItems = &items;
    g.gvOrderFileName = "ORDER";
    SetAvail(g, move);
}

} // namespace

RebuildOutcome ReAvail(shell::Globals& g, const ReAvailOptions& options,
                       const BeforeRebuild& beforeRebuild) {
    const std::string site = options.TheSite.empty() ? "" : " from " + options.TheSite;

    // The checks and questions.
    if (!shell::startsWith(g.gvStartMode, "RENT")) {
        if (options.showMsgs)
            g.dialogs().ok("Warning: availability posting is being skipped.",
                           {"Cannot set availability by date when not in RENT mode."});
        return RebuildOutcome::Refused;
    }
    // Asked before a table is taken, so declining leaves nothing to undo. A caller that has
    // already asked sets exclMsgDone.
    if (options.showMsgs && !options.exclMsgDone &&
        g.dialogs().ask("This procedure requires exclusive use of the availabilty files.",
                        {"Everyone else must leave Order Entry."},
                        platform::Buttons::OkCancel) != platform::Answer::Ok)
        return RebuildOutcome::Cancelled;

    engine::WorkAreas& areas = g.workAreas();
    engine::SelectionGuard selection(areas);
    const std::string inventory = inventoryFolder(g);
    ExclusiveTables held(g);
    // The two availability tables may be missing because they are made anew below. An engine error
    // on one of the others is passed on to the caller.
    const std::string refused =
        held.take({{"invt", inventory, std::string(data::Invt::kTable)},
                   {"avail", inventory, std::string(data::Avail::kTable), true},
                   {"availdtl", inventory, std::string(data::AvailDtl::kTable), true},
                   {"orditem", g.datadir, std::string(data::OrdItem::kTable)},
                   {"order", g.datadir, std::string(data::Order::kTable)}});
    if (!refused.empty()) {
        tellTableInUse(g, refused);
        return RebuildOutcome::Refused;
    }
    OpenTable& orders = *areas.find("order");
    OpenTable& lines = *areas.find("orditem");

    // With messages on, the user's answer replaces options.includeHeld; when there are no held
    // orders the question is left out and the result is false.
    bool includeHeld = options.includeHeld;
    if (options.showMsgs)
        includeHeld = hasHeldOrder(orders) &&
                      g.dialogs().ask("There are held orders.", {"Do you want to include them?"}) ==
                          platform::Answer::Yes;
    // The last point at which the old Avail can still be read: the tables are held but not yet
    // made anew. A false result from the hook stops here with the old rows in place.
    if (beforeRebuild && !beforeRebuild())
        return RebuildOutcome::Refused;

    // The tables anew, then every open order's rented lines booked again.
    g.gvExclusive = true;
    // Clears gvExclusive on the paths that leave by an exception; the normal path clears it by
    // hand before the release.
    struct ExclusiveFlag {
        shell::Globals& g;
        ~ExclusiveFlag() { g.gvExclusive = false; }
    } flag{g};
    OpenTable& days = mkav(g, inventory, data::Avail::kTable, "avail");
    days.setOrder("dtpart");
    OpenTable& detail = mkad(g, inventory, data::AvailDtl::kTable, "availdtl");
    detail.setOrder("dtpartord");
    // Picks up the two tables when they did not exist at the first call; aliases held since then
    // are passed over.
    held.take({{"avail", inventory, std::string(data::Avail::kTable)},
               {"availdtl", inventory, std::string(data::AvailDtl::kTable)}});

    std::vector<platform::MessageBox> warnings;
    {
        // The inner block ends the transaction and drops the remembered items before the tables
        // return to shared use. The memory of items holds good only while no other workstation can
        // change Invt.
        RebuildTransaction transaction({&days, &detail, &lines, areas.find("invt")});
        // Invt is held for exclusive use and the rebuild writes none of it: each item is read once.
        KnownItems items;
        long count = 0;
        forEachOpenOrderLine(orders, lines, includeHeld, [&](OrderPass pass) {
            if (++count % 10 == 0)
                showLineCount(g, count, site);
            // The counterpart of the lines that ReCommit counts: here the sales category must
            // begin with RENT, there it must not. Both leave out nodeplete lines and items that
            // are not bookable.
            if (isBookableItem(lines.text(data::OrdItem::partnumbr)) &&
                upper(lines.text(data::OrdItem::salescat)).starts_with("RENT") &&
                !lines.logical(data::OrdItem::nodeplete))
                bookLine(g, options, pass, orders, lines, warnings, items);
        });
        transaction.commit();
    }

    // The tables back to shared use.
    g.gvExclusive = false;
    // Brings back the tags remembered at the take, so the booking tags of Avail and AvailDtl have
    // to be set after it and not before. The collected messages wait until other workstations can
    // open the tables again.
    held.release();
    areas.find("avail")->setOrder("dtpart");
    areas.find("availdtl")->setOrder("dtpartord");
    for (const platform::MessageBox& box : warnings)
        g.dialogs().message(box);
    g.dialogs().wait({trimmed(options.TheSite) + " All done.", {}, false, true});
    return RebuildOutcome::Rebuilt;
}

// ---- ResetAvail ----------------------------------------------------------------------------

namespace {

constexpr std::string_view kPriorOvBk = "PriorOvBk";

// The overbooked days of the open Avail, kept in the temp folder; false when Avail is not open.
bool keepOverbookedDays(shell::Globals& g) {
    OpenTable* days = g.workAreas().find("avail");
    if (!days)
        return false;
    auto temp = engine::Store::open(g.paths().resolve(g.tempdir));
    // A copy still open from an earlier reset is closed before its table is erased.
    g.workAreas().close(kPriorOvBk);
    if (temp->hasTable(kPriorOvBk))
        temp->eraseTable(kPriorOvBk);
    engine::TableDef def = data::Avail::definition();
    def.name = std::string(kPriorOvBk);
    // The copy is read from top to bottom, so it does without the tags of Avail.
    def.tags.clear();
    temp->createTable(def);
    OpenTable copy(temp, kPriorOvBk, UseMode::Exclusive);
    engine::StoreTransaction transaction(*temp);
    const std::string order = days->order();
    // Read in record order while copying; the former tag is put back after the loop.
    days->setOrder("");
    for (days->goTop(); !days->eof(); days->skip())
        if (days->number(data::Avail::available) < 0)
            copy.append(days->scatter());
    days->setOrder(order);
    transaction.commit();
    return true;
}

// Logs in XSubRent the overbookings eliminated or reduced since the previous reset.
void logReducedOverbookings(shell::Globals& g, OpenTable& log) {
    // Works on the rows from before the rebuild, where prioravail is the figure carried over by
    // the previous reset and available the current one.
    OpenTable* days = g.workAreas().find("avail");
    if (!days)
        return;
    const engine::Date today = g.clock().today();
    engine::StoreTransaction transaction(log.store());
    for (days->goTop(); !days->eof(); days->skip()) {
        const double available = days->number(data::Avail::available);
        const double prior = days->number(data::Avail::prioravail);
        // Logs a day that went from -3 to 0 or from -5 to -2. A day that went from -2 to -5 got
        // worse and is not logged, nor is one that stayed the same.
        if ((available >= 0 && prior < 0) || (available < 0 && prior < available)) {
            engine::RecordValues row = days->scatter();
            row.emplace_back(std::string(data::XSubRent::xsubdate), today);
            log.append(row);
        }
    }
    transaction.commit();
}

// Gives each rebuilt day that was overbooked before the reset its former available.
void carryPriorOverbooking(shell::Globals& g) {
    auto temp = engine::Store::open(g.paths().resolve(g.tempdir));
    OpenTable copy(temp, kPriorOvBk);
    OpenTable& days = *g.workAreas().find("avail");
    days.setOrder("dtpart");
    engine::StoreTransaction transaction(days.store());
    for (copy.goTop(); !copy.eof(); copy.skip()) {
        // Date first and then item, matching the dtpart tag.
        const std::string key =
            copy.date(data::Avail::date).ymd8() + copy.text(data::Avail::partnumbr);
        // A day that the rebuild did not make again has no row to take the figure and is passed
        // over.
        if (days.seek(engine::Value(key), engine::SeekMode::Exact)) {
            days.replace(data::Avail::prioravail, copy.number(data::Avail::available));
            days.update();
        }
    }
    transaction.commit();
}

void showErrorLog(shell::Globals& g) {
    // Reservations that bookLine cut to two years are among the entries shown. When the log is not
    // open there is nothing to show.
    OpenTable* log = g.workAreas().find("errorlog");
    if (!log)
        return;
    std::string text;
    for (log->goTop(); !log->eof(); log->skip())
        text += rtrimmed(log->text(data::ErrorLog::error)) + "\n";
    g.dialogs().showText(std::string(data::ErrorLog::kTable), text);
    g.workAreas().close("errorlog");
}

} // namespace

void ResetAvail(shell::Globals& g, const std::function<bool(shell::Globals&)>& safeExit) {
    // The checks.
    if (g.gvMultiSite) {
        g.dialogs().ok("Operation Needs to be done before restarting this program.",
                       {"End this program and reset availability with the icon of the "
                        "multi-site availability program."});
        return;
    }
    if (!shell::startsWith(g.gvStartMode, "RENT")) {
        g.dialogs().ok(
            "Reset Availability of All Items.",
            {"Cannot set availability by date when not in RENT mode.", "Nothing was changed."});
        return;
    }
    // Compares the folders without regard to case: the inventory folder, when one is set, must
    // begin with the data folder's path. Otherwise the program ends after the message instead of
    // returning to the menu.
    if (!trimmed(g.IDataDir).empty() &&
        !shell::startsWith(upper(trimmed(g.IDataDir)), upper(trimmed(g.datadir)))) {
        g.dialogs().ok("Shutting down.",
                       {"Availability needs to be reset.  Run OE at the central data location."});
        throw shell::ProgramEnd{1};
    }
    if (safeExit && !safeExit(g))
        return;
    if (g.dialogs().ask("Check status of other users.",
                        {"No one else may be using ANY Zentu program while you do this.",
                         "About to set availability for every active item.",
                         "Do you want to continue"}) != platform::Answer::Yes)
        return;

    engine::WorkAreas& areas = g.workAreas();
    engine::SelectionGuard selection(areas);
    // Held out here and not in the hook, so that XSubRent stays taken until the rebuild is over;
    // the early return below releases it too.
    ExclusiveTables log(g);
    bool keptOverbookings = false;
    const auto beforeRebuild = [&] {
        auto data = engine::Store::open(g.paths().resolve(g.datadir));
        // The log is optional: a data folder without XSubRent is reset all the same. If another
        // workstation has it, the false result makes ReAvail stop before it replaces the old rows.
        if (data->hasTable(data::XSubRent::kTable)) {
            if (const std::string refused =
                    log.take({{"xsubrent", g.datadir, std::string(data::XSubRent::kTable)}});
                !refused.empty()) {
                tellTableInUse(g, refused);
                return false;
            }
        }
        // Stays false when Avail is not open, and then no former figures are carried over.
        keptOverbookings = keepOverbookedDays(g);
        if (OpenTable* xsub = areas.find("xsubrent"))
            logReducedOverbookings(g, *xsub);
        return true;
    };
    ReAvailOptions options;
    options.includeHeld = false;
    // The question about other users above takes the place of ReAvail's own.
    options.exclMsgDone = true;
    if (ReAvail(g, options, beforeRebuild) != RebuildOutcome::Rebuilt)
        return;
    log.release();

    // Has to follow the rebuild, since it writes into the new rows. The next reset compares
    // against these figures when it logs reductions.
    if (keptOverbookings)
        carryPriorOverbooking(g);
    showErrorLog(g);
}

} // namespace zentu::availability
