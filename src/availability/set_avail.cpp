/*
 * Moves one reservation in the availability tables: the old window's quantities come out of the
 * per-order detail rows and the per-day totals, then the new window's go in, at each level
 * openBookingLevels supplies. SetAvail checks both windows before any write and runs release and
 * booking inside one transaction. Booking positions a level's two tables and then reads and writes
 * their current records, so each step relies on the record the step before left current. Warnings
 * found while writing are collected and told after the commit. The worst day seen while booking
 * feeds both the overbooking message and gvCoWideOvBk.
 */
#include "availability/set_avail.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/dates.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zentu::availability {

using engine::Date;
using engine::OpenTable;
using engine::Value;

namespace {

namespace AV = data::Avail;
namespace AD = data::AvailDtl;
namespace CD = data::CmAvlDtl;

// Longest window booked without a warning, counted from out to in: out 1 January and in 1 February
// is 31 days and passes, in 2 February is 32 and warns.
constexpr int kMonthDays = 31;
// The detail table's tag that leads with the order number.
constexpr std::string_view kOrderTag = "orddtpart";
const char* const kSupportRequest = "Please report this to the program's support.";

// A side's window; nullopt when a date argument was of the wrong kind.
struct Window {
    Date out;
    Date in;
    // A blank date on either end makes the whole window count as not given.
    bool isSet() const { return !out.isEmpty() && !in.isEmpty(); }
};

// Two kinds of "nothing" come back: nullopt for a value that is neither date, date-time nor null,
// which checkSide reports as a bad argument, and an empty Date for null or a blank date, which
// just leaves the side idle. 1 January 1990 becomes empty; 2 January 1990 is kept.
std::optional<Date> bookingDate(const Value& value) {
    Date date;
    if (value.isDate())
        date = value.date();
    else if (value.isDateTime())
        date = value.dateTime().date();
    else if (!value.isNull())
        return std::nullopt;
    // 1/1/1990 (and anything before it) is the blank date of a booking call.
    return date <= Date::fromYmd(1990, 1, 1) ? Date() : date;
}

std::string whole(double value) {
    // Halves round away from zero, so 2.5 shows as 3 and -2.5 as -3.
    return std::to_string(std::llround(value));
}

// The part of `wanted` that a row holding `held` can give back without passing zero.
double heldPart(double wanted, double held) {
    // Asking for 5 from a row holding 3 gives 3, so subtracting the result leaves 0 and not -2.
    if (wanted > 0 && held > 0)
        return std::min(wanted, held);
    // Negative quantities mirror this: -4 wanted from -6 held gives -4, leaving -2.
    if (wanted < 0 && held < 0)
        return std::max(wanted, held);
    // Opposite signs, or a zero on either side, give nothing back.
    return 0;
}

// A quantity a booking reads: the detail table's first, then the day table's.
enum Quantity : std::size_t {
    // The order matters twice: quantity() takes everything before Owned from the detail table and
    // the rest from the day table, and fieldOf() uses the value as an index into its names. A new
    // entry must go into both lists at the same position, on the correct side of Owned.
    OrderQty,
    DetailSubrent,
    DetailSubbooked,
    Owned,
    Ordered,
    Available,
    Subrent,
    Subbooked
};

std::string_view fieldOf(Quantity q) {
    static constexpr std::string_view names[] = {AD::orderqty, AD::subrent,   AD::subbooked,
                                                 AV::owned,    AV::ordered,   AV::available,
                                                 AV::subrent,  AV::subbooked};
    return names[q];
}

// The quantity in the level's current detail or day record, read by its place once that is
// known.
double quantity(Level& level, Quantity q) {
    const OpenTable& table = q < Owned ? *level.detail : *level.days;
    // The place has two layers: the outer one is empty until the field has been looked up, the
    // inner one is empty when the lookup found no such field. In that second case the value is
    // read by name each time. Places are remembered per level, so they hold only while that
    // level's tables keep their structure.
    auto& place = level.quantityPlaces[q];
    if (!place)
        place = table.fieldIndex(fieldOf(q));
    return *place ? table.valueAt(**place).number() : table.number(fieldOf(q));
}

// The deepest day of a booked window, as the overbooking message reports it.
struct WorstDay {
    double available = 0;
    double ordered = 0;
    double owned = 0;
    void see(Level& level) {
        const double a = quantity(level, Available);
        // An ordered figure of 0 stands for "no day taken yet", so the first day is accepted
        // whatever its available. After that only a lower available replaces it: booked days with
        // 4, -2 and 1 available end at -2, with that day's ordered and owned.
        if (ordered == 0 || a < available) {
            available = a;
            ordered = quantity(level, Ordered);
            owned = quantity(level, Owned);
        }
    }
};

class Booking {
public:
    // The move and the tables are held by reference and must outlive the Booking. Item, order and
    // workstation are padded to fixed widths because they are joined into keys or compared with
    // stored text. Whether the order is blank is decided on the trimmed text, before padding could
    // hide it.
    Booking(shell::Globals& g, const ReservationMove& move, BookingTables& tables)
        : m_g(g), m_move(move), m_tables(tables) {
        m_item = padded(move.item, 15);
        m_order = padded(move.order, 7);
        m_blankOrder = trimmed(move.order).empty();
        m_wsid = padded(g.gvWsId, 10);
    }

    // False when no level can hold a row of the order to release.
    bool mayRelease() {
        // A level whose answer is unknown counts as one that may hold a row, so a release is
        // skipped only when every level is known to have none.
        return std::any_of(m_tables.levels.begin(), m_tables.levels.end(),
                           [&](Level& level) { return !holdsNoRowOfOrder(level); });
    }

    void release(const Window& w) {
        // The levels are narrowed once, before the days are walked, so a level without rows of the
        // order costs one look and not one seek per day.
        std::vector<Level*> levels;
        for (Level& level : m_tables.levels)
            if (!holdsNoRowOfOrder(level))
                levels.push_back(&level);
        if (levels.empty())
            return;
        forEachDay(w.out, w.in, [&](Date day) {
            for (Level* level : levels)
                releaseDay(*level, day);
        });
    }

    void book(const Window& w) {
        // Booking may add the first row of this order, which would make a remembered "no rows"
        // answer wrong. Clearing it forces the next release on kept tables to look again.
        for (Level& level : m_tables.levels)
            level.orderLookedFor.clear();
        forEachDay(w.out, w.in, [&](Date day) {
            for (Level& level : m_tables.levels) {
                bookDay(level, day);
                // The worst day is read from the day row that bookDay has just left current, so
                // this must directly follow it. Transfer levels are booked but not watched.
                if (level.kind == Level::Kind::Local)
                    storeWorst.see(level);
                else if (level.kind == Level::Kind::Company)
                    companyWorst.see(level);
            }
        });
    }

    // Filled by book; a call that only releases leaves both at zero.
    WorstDay storeWorst;
    WorstDay companyWorst;
    std::vector<platform::MessageBox> messages; // told after the commit
    std::vector<std::string> errorLines;        // written after the commit

private:
    std::string detailKey(const Level& level, Date day) const {
        // The padded parts keep the key aligned: after the level's prefix come the date, 15
        // characters of item and 7 of order. findDetail needs the detail table on the tag built
        // this way.
        return level.detailPrefix + day.ymd8() + m_item + m_order;
    }
    std::string dayKey(Date day) const { return day.ymd8() + m_item; }
    const ItemOnHand& itemOf(const Level& level) const {
        return level.kind == Level::Kind::Company ? m_tables.companyItem : m_tables.localItem;
    }

    // True when the level's detail table holds no row of the (saved) order at all, so that no
    // day of a release finds one: one look by the order in place of one per day, for the
    // tables a step keeps (see Level::orderLookedFor).
    bool holdsNoRowOfOrder(Level& level) const {
        // False here means "not known", and the release then seeks day by day. Unsaved orders
        // share the blank number across workstations, so a look by order could not tell whose rows
        // they are.
        if (m_blankOrder || m_move.keptTables == nullptr)
            return false;
        // The answer is remembered per level and order. The empty text that book leaves behind
        // cannot equal the padded order, so it always leads to a fresh look.
        if (level.orderLookedFor != m_order) {
            OpenTable& detail = *level.detail;
            if (!detail.hasTag(kOrderTag))
                return false;
            // The booking tag has to come back before returning, because findDetail seeks date-led
            // keys on whatever tag is current.
            const std::string bookingTag = detail.order();
            detail.setOrder(kOrderTag);
            level.orderWithoutRows = !detail.seek(Value(m_order), engine::SeekMode::Prefix);
            detail.setOrder(bookingTag);
            level.orderLookedFor = m_order;
        }
        return level.orderWithoutRows;
    }

    // The order's detail row of the day; for an unsaved order, this workstation's row.
    bool findDetail(OpenTable& t, const std::string& key) const {
        // On success the found row is left current, and the callers read and write that row
        // without seeking again.
        if (!t.seek(Value(key), engine::SeekMode::Exact))
            return false;
        if (!m_blankOrder)
            return true;
        // Rows of several workstations can share the key of a blank order, so the equal keys are
        // walked until this workstation's row turns up. Both sides are trimmed because such a key
        // ends in blanks. The walk ends at the first different key.
        const std::string wanted = trimmed(key);
        for (; !t.eof() && trimmed(t.currentKey().text()) == wanted; t.skip()) {
            if (t.text(AD::wsid) == m_wsid)
                return true;
        }
        return false;
    }

    // Gives back at most what the order's row holds on that day, then takes the same amount off
    // the day totals. The detail row stays in the table even when its quantity reaches zero, so it
    // still counts as a row of the order.
    void releaseDay(Level& level, Date day) {
        OpenTable& detail = *level.detail;
        if (!findDetail(detail, detailKey(level, day)))
            return;
        const double held = quantity(level, OrderQty);
        const double qty = heldPart(m_move.oldQty, held);
        double sub = 0;
        double subBooked = 0;
        double heldSub = 0;
        double heldSubBooked = 0;
        if (level.carriesSubrent) {
            heldSub = quantity(level, DetailSubrent);
            heldSubBooked = quantity(level, DetailSubbooked);
            sub = heldPart(m_move.oldSubrent, heldSub);
            subBooked = heldPart(m_move.oldSubbooked, heldSubBooked);
        }
        // With nothing to give back, the day row is left alone too, which keeps the totals in step
        // with the detail rows.
        if (qty == 0 && sub == 0 && subBooked == 0)
            return;
        // The subrent figures are written only when they change.
        const bool subrentMoves = sub != 0 || subBooked != 0;
        if (subrentMoves)
            detail.replace({{AD::orderqty, held - qty},
                            {AD::subrent, heldSub - sub},
                            {AD::subbooked, heldSubBooked - subBooked}});
        else
            detail.replace(AD::orderqty, held - qty);
        detail.update();

        OpenTable& days = *level.days;
        // A missing day row is not created by a release; the detail row's change stands by itself.
        if (!days.seek(Value(dayKey(day)), engine::SeekMode::Exact))
            return;
        const double ordered = quantity(level, Ordered);
        // The day is limited a second time by its own total. If the row gave back 3 but the day
        // shows 2 ordered, 2 moves from ordered to available, so the sum of the two stays the
        // same.
        const double taken = heldPart(qty, ordered);
        const double available = quantity(level, Available);
        if (subrentMoves) {
            const double daySub = quantity(level, Subrent);
            const double daySubBooked = quantity(level, Subbooked);
            days.replace({{AV::ordered, ordered - taken},
                          {AV::available, available + taken},
                          {AV::subrent, daySub - heldPart(sub, daySub)},
                          {AV::subbooked, daySubBooked - heldPart(subBooked, daySubBooked)}});
        } else {
            days.replace({{AV::ordered, ordered - taken}, {AV::available, available + taken}});
        }
        // The cap works on the current day row and comes before update(), so it belongs to the
        // same change. The same order holds in bookDay.
        applyCap(level, day, "ADDING");
        days.update();
    }

    // Adds to the order's row and the day's row where they exist and appends them where they
    // don't. It ends with the day row current, which book relies on for the worst day.
    void bookDay(Level& level, Date day) {
        OpenTable& detail = *level.detail;
        // The subrent figures are written only when they change.
        const bool subrentMoves =
            level.carriesSubrent && (m_move.newSubrent != 0 || m_move.newSubbooked != 0);
        // A row that is already there only gains quantity; its workstation, store code and order
        // details stay as they were when it was appended.
        if (findDetail(detail, detailKey(level, day))) {
            if (subrentMoves)
                detail.replace(
                    {{AD::orderqty, quantity(level, OrderQty) + m_move.newQty},
                     {AD::subrent, quantity(level, DetailSubrent) + m_move.newSubrent},
                     {AD::subbooked, quantity(level, DetailSubbooked) + m_move.newSubbooked}});
            else
                detail.replace(AD::orderqty, quantity(level, OrderQty) + m_move.newQty);
            detail.update();
        } else {
            // Company rows carry the store code that finds them again.
            const std::string& storeCd =
                level.kind == Level::Kind::Company ? m_g.gvStoreCd : m_tables.storeCd;
            engine::RecordValues row = {{std::string(AD::date), day},
                                        {std::string(AD::partnumbr), m_item},
                                        {std::string(AD::ordernumbr), m_order},
                                        {std::string(AD::wsid), m_wsid},
                                        {std::string(AD::orderqty), m_move.newQty},
                                        {std::string(AD::storecd), storeCd}};
            if (level.carriesSubrent) {
                row.emplace_back(std::string(AD::subrent), m_move.newSubrent);
                row.emplace_back(std::string(AD::subbooked), m_move.newSubbooked);
            }
            if (level.kind == Level::Kind::Company) {
                // The company-wide row remembers the order as it was when the row was made.
                row.emplace_back(std::string(CD::orderout), m_tables.header.out);
                row.emplace_back(std::string(CD::orderin), m_tables.header.in);
                row.emplace_back(std::string(CD::acctnum), m_tables.header.acctnum);
                row.emplace_back(std::string(CD::acctname), m_tables.header.acctname);
            }
            detail.append(row);
            detail.update();
        }

        OpenTable& days = *level.days;
        // An existing day is adjusted from its own figures and its owned is not refreshed from the
        // item. Available may go below zero, and that is what counts as overbooked.
        if (days.seek(Value(dayKey(day)), engine::SeekMode::Exact)) {
            const double ordered = quantity(level, Ordered) + m_move.newQty;
            const double available = quantity(level, Available) - m_move.newQty;
            if (subrentMoves)
                days.replace({{AV::ordered, ordered},
                              {AV::available, available},
                              {AV::subrent, quantity(level, Subrent) + m_move.newSubrent},
                              {AV::subbooked, quantity(level, Subbooked) + m_move.newSubbooked}});
            else
                days.replace({{AV::ordered, ordered}, {AV::available, available}});
        } else {
            // A new day starts from the units on hand: 10 on hand and 4 booked gives 4 ordered and
            // 6 available. An item that was not found counts as 0 owned, giving -4 available, and
            // this is reported only for today and later days.
            const ItemOnHand& owner = itemOf(level);
            const double owned = owner.found ? owner.onHand : 0;
            if (!owner.found && day >= m_g.clock().today())
                tellMissingItem(level, day);
            engine::RecordValues row = {{std::string(AV::date), day},
                                        {std::string(AV::partnumbr), m_item},
                                        {std::string(AV::owned), owned},
                                        {std::string(AV::ordered), m_move.newQty},
                                        {std::string(AV::available), owned - m_move.newQty}};
            if (level.carriesSubrent) {
                row.emplace_back(std::string(AV::subrent), m_move.newSubrent);
                row.emplace_back(std::string(AV::subbooked), m_move.newSubbooked);
            }
            days.append(row);
        }
        applyCap(level, day, "SUBTRACTING");
        days.update();
    }

    // A day row may not show more units free than the item owns now.
    void applyCap(Level& level, Date day, const char* side) {
        const ItemOnHand& owner = itemOf(level);
        // Without a found item there is no on-hand figure to cap against, so the row stays as
        // written.
        if (!level.capped || !owner.found)
            return;
        OpenTable& days = *level.days;
        const double onHand = owner.onHand;
        if (quantity(level, Available) <= onHand)
            return;
        // With 10 on hand, a row showing 12 available gets 10 in both available and owned, while
        // ordered keeps its value. This happens whether or not the message below is shown.
        days.replace({{AV::available, onHand}, {AV::owned, onHand}});
        if (m_move.showMessages && !m_g.gvDebugSwitches.empty() && m_g.gvDebugSwitches[0]) {
            const std::string what =
                level.kind == Level::Kind::Company ? " combined availability" : " availability";
            messages.push_back({"Help us find the cause of this problem.",
                                {"Item " + trimmed(m_move.item) + what +
                                     " is being overridden for " + platform::formatDate(day) + ".",
                                 std::string("Please tell the program's support that this "
                                             "happened when ") +
                                     side + "."},
                                platform::Buttons::Ok});
        }
    }

    // Nothing is shown or logged here: the text is queued and SetAvail passes it on after the
    // commit. With messages on it becomes a box, otherwise an ErrorLog line that also names the
    // store and order, since no user is there to see which order is being booked.
    void tellMissingItem(const Level& level, Date day) {
        const std::string dayText = platform::formatDate(day);
        const std::string item = trimmed(m_move.item);
        std::string lead = "Setting Avail: on ";
        std::string where = ") not found in local inventory.";
        std::string part = "part(";
        if (level.kind == Level::Kind::Transfer)
            lead = "In internal transfer setting Avail: on ";
        else if (level.kind == Level::Kind::Company)
            where = ") not found in combined inventory.";
        else
            part = "Part(";
        if (m_move.showMessages) {
            messages.push_back({"Owned being set to zero.",
                                {lead + dayText, part + item + where,
                                 "Local Inventory File is: " +
                                     itemTablePath(level.kind == Level::Kind::Company
                                                       ? m_tables.companyItems
                                                       : m_tables.localItems),
                                 kSupportRequest},
                                platform::Buttons::Ok});
        } else {
            errorLines.push_back(lead + dayText + " Part(" + item + where +
                                 " Order is: " + m_g.gvStoreCd + " " + m_move.order);
        }
    }

    shell::Globals& m_g;
    const ReservationMove& m_move;
    BookingTables& m_tables;
    std::string m_item;
    std::string m_order;
    bool m_blankOrder = true;
    std::string m_wsid;
};

// Shows a message box, or keeps it for the caller that shows it after its own commit.
void tell(shell::Globals& g, const ReservationMove& move, platform::MessageBox box) {
    // Held boxes keep the order in which they were raised. This lets a caller with a wider
    // transaction of its own show them when that is finished.
    if (move.heldMessages)
        move.heldMessages->push_back(std::move(box));
    else
        g.dialogs().message(box);
}

// Reads a side's dates, with the warnings that come before any write. Returns the window to
// process, or nullopt when the side does nothing.
std::optional<Window> checkSide(shell::Globals& g, const ReservationMove& move, const Value& out,
                                const Value& in, double qty, double subrent) {
    // Each side is judged separately, so a side that returns nullopt does not stop the other one.
    const std::optional<Date> outDate = bookingDate(out);
    const std::optional<Date> inDate = bookingDate(in);
    if (!outDate || !inDate) {
        g.dialogs().wait({"Bad parm passed to setavil."});
        return std::nullopt;
    }
    const Window w{*outDate, *inDate};
    // This ends the side without a message: a blank date, an item that cannot be booked, or
    // neither quantity nor subrent to move.
    if (!w.isSet() || !isBookableItem(move.item) || (qty == 0 && subrent == 0))
        return std::nullopt;
    // A long window is only warned about and is still processed.
    if (w.out.daysUntil(w.in) > kMonthDays && !move.longTerm)
        tell(g, move,
             {g.gvAppName,
              {"WARNING: Out and In dates span more than a month in order " + move.order + "."}});
    // A reversed window is warned about and then dropped, so this side writes nothing.
    if (w.in < w.out) {
        tell(
            g, move,
            {g.gvAppName, {"WARNING: Out is after Proposed In date in order " + move.order + "."}});
        return std::nullopt;
    }
    return w;
}

// Runs after the commit, on the figures book gathered. The store's stock line always appears, even
// when only the company is short, so that the user sees both sides.
void tellOverbooking(shell::Globals& g, const ReservationMove& move, const Window& w,
                     const Booking& booking, const BookingTables& tables,
                     const StoreOvbOpener& storeOvb) {
    const WorstDay& store = booking.storeWorst;
    const WorstDay& company = booking.companyWorst;
    // Transfer orders are judged by the store alone, because they book no company-wide rows.
    const bool companyLevel = g.gvMultiSite && !g.gvTransfer;
    // Nothing overbooked tells nothing: the message is made only when it is shown.
    if (store.available >= 0 && (!companyLevel || company.available >= 0))
        return;
    const std::string stock = whole(store.owned) + " owned " + whole(store.ordered) + " ordered ";
    std::vector<std::string> lines = {
        trimmed(move.item) + ": " + rtrimmed(tables.localItem.desc),
        whole(move.newQty) + " wanted from " + platform::formatDate(w.out) + " to " +
            platform::formatDate(w.in),
        store.available < 0 ? stock + whole(-store.available) + " overbooked IN STORE."
                            : stock + whole(store.available) + " available IN STORE."};
    if (g.gvTransfer) {
        tell(g, move, {"ITEM OVERBOOKED", lines});
        return;
    }
    if (companyLevel) {
        lines.push_back(
            whole(company.owned) + " owned " + whole(company.ordered) + " ordered " +
            whole(std::fabs(company.available)) +
            (company.available < 0 ? " overbooked IN COMPANY." : " available IN COMPANY."));
        const Date today = g.clock().today();
        // The opener is called when the store is short, the company less so, the item has ovbAck
        // set, and the window touches the coming week. With today 10 March, that means out by 17
        // March and in on 10 March or later. It runs before the overbooking message is told.
        if (storeOvb && store.available < 0 && company.available > store.available &&
            tables.localItem.ovbAck && w.out <= today.addDays(7) && w.in >= today)
            storeOvb(g, w.out, w.in);
    }
    tell(g, move, {"ITEM OVERBOOKED", lines});
}

} // namespace

bool isBookableItem(std::string_view item) {
    if (trimmed(item).empty())
        return false;
    // An X alone or followed by a space is not bookable: "X" and "x 12" are refused, "X12" is
    // accepted. Reading the first character is valid because a blank item has already returned.
    const bool xItem = (item[0] == 'X' || item[0] == 'x') && (item.size() == 1 || item[1] == ' ');
    return !xItem;
}

// Either side may be idle: only an old side is a cancellation, only a new side a first booking,
// both a change.
void SetAvail(shell::Globals& g, const ReservationMove& move, const StoreOvbOpener& storeOvb) {
    // The destructor clears gvOrderFileName however the call ends, an exception included. The
    // selection guard is a member, so it is destroyed after that.
    struct CallEnd {
        shell::Globals& g;
        engine::SelectionGuard selection;
        ~CallEnd() { g.gvOrderFileName.clear(); }
    } callEnd{g, engine::SelectionGuard(g.workAreas())};
    // The booking steps switch tags, and the selected table may be one of those they use, so its
    // tag is remembered as well as its selection.
    OpenTable* selected = g.workAreas().selected();
    const std::string selectedOrder = selected ? selected->order() : std::string();

    // The checks and warnings of both sides come before any write.
    const std::optional<Window> oldSide =
        checkSide(g, move, move.oldOut, move.oldIn, move.oldQty, move.oldSubrent);
    const std::optional<Window> newSide =
        checkSide(g, move, move.newOut, move.newIn, move.newQty, move.newSubrent);

    // Only a drop in subrent counts: from 5 to 2 gives 3, from 2 to 5 gives 0. Both globals are
    // set even when neither side has work, so figures from an earlier call don't linger.
    g.gvCoWideOvBkRmvd = std::max(0.0, move.oldSubrent - move.newSubrent);
    g.gvCoWideOvBk = 0;
    if (oldSide || newSide) {
        std::optional<BookingTables> opened;
        // With keptTables the opened levels are stored in the caller's optional and reused by its
        // next call. Otherwise they live in the local one and end with this block.
        std::optional<BookingTables>& kept = move.keptTables ? *move.keptTables : opened;
        if (!kept)
            kept = openBookingLevels(g);
        BookingTables& tables = *kept;
        Booking booking(g, move, tables);
        // A release with nothing to release writes nothing and needs no item.
        if (newSide || booking.mayRelease()) {
            lookUpItems(tables, move.item, move.knownItems);
            BookingTransaction writes(tables);
            // Release has to come first, or the worst day would count the order twice. With 5
            // owned and a change from 4 to 5, available goes 1, 5, 0; booking first would pass
            // through -4 and report an overbooking that isn't there.
            if (oldSide)
                booking.release(*oldSide);
            if (newSide)
                booking.book(*newSide);
            writes.commit();
        }

        // What the writes found, told once they are kept.
        for (const std::string& line : booking.errorLines)
            writeErrorLog(g, line);
        for (const platform::MessageBox& box : booking.messages)
            tell(g, move, box);
        if (newSide && move.showMessages)
            tellOverbooking(g, move, *newSide, booking, tables, storeOvb);

        // The depth of the booked window: company-wide in multi-site operation, where a
        // transfer order books no company-wide rows.
        if (newSide) {
            // Stays 0 when only a release ran. Otherwise the shortage is turned positive: a worst
            // day of -3 available gives 3.
            const double worst = !g.gvMultiSite ? booking.storeWorst.available
                                 : g.gvTransfer ? 0
                                                : booking.companyWorst.available;
            g.gvCoWideOvBk = worst < 0 ? -worst : 0;
        }
    }

    if (selected && g.workAreas().areaOf(selected->alias()) != 0)
        selected->setOrder(selectedOrder);
}

} // namespace zentu::availability
