#include "orders/ord_book.h"

#include "availability/availability_tables.h"
#include "availability/overbooking.h"
#include "availability/unit_id_booking.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/calc_chrg.h"
#include "orders/order_rules.h"
#include "orders/sub_rent_check.h"
#include "platform/dates.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zentu::orders {

namespace {

namespace Line = data::OrdItem;
namespace Hdr = data::Order;
namespace Item = data::Invt;

using engine::isBlank;
using engine::OpenTable;

// A window argument when it is a date, else the order's own date.
engine::Date windowDate(const engine::Value& argument, engine::Date orderDate) {
    if (argument.isDate()) {
        return argument.date();
    }
    if (argument.isDateTime()) {
        return argument.dateTime().date();
    }
    return orderDate;
}

std::string whole(double value) {
    return std::to_string(std::llround(value));
}

// The tags the booking tables stand on, level by level, as the booking puts them.
std::vector<std::string> bookingTags(const availability::BookingTables& tables) {
    std::vector<std::string> tags;
    for (const availability::Level& level : tables.levels) {
        tags.push_back(level.detail->order());
        tags.push_back(level.days->order());
    }
    return tags;
}

bool holdsTable(const availability::BookingTables& tables, const engine::OpenTable* table) {
    return std::any_of(tables.levels.begin(), tables.levels.end(),
                       [&](const availability::Level& level) {
                           return level.detail == table || level.days == table;
                       });
}

bool onBookingTags(const availability::BookingTables& tables,
                   const std::vector<std::string>& tags) {
    std::size_t k = 0;
    for (const availability::Level& level : tables.levels) {
        if (k + 2 > tags.size() || level.detail->order() != tags[k] ||
            level.days->order() != tags[k + 1])
            return false;
        k += 2;
    }
    return k == tags.size();
}

// SetSubRent's pieces, for OrdBook to keep its part before the authorisation.
bool subrentDeepened(const shell::Globals& g) {
    return g.gvCoWideOvBkDelta > 0 && !g.gvResetSubRent;
}

bool asksSubRentForm(shell::Globals& g, const LineBookingServices& services) {
    auto* co = g.workAreas().find(data::CoCtrl::kAlias);
    return services.windows &&
           (g.gvMultiSite || (co && !co->eof() && co->logical(data::CoCtrl::subrentfrm)));
}

void openSubRentForm(shell::Globals& g, const LineBookingServices& services) {
    struct SubformScope {
        shell::Globals& g;
        ~SubformScope() { g.gvDoingSubform = false; }
    } scope{g};
    g.gvDoingSubform = true;
    services.windows->open("SubRent");
}

// The line subrents the growth, never more than the whole overbooking nor than it orders, and
// its rows carry what it subrents.
void recordSubRent(shell::Globals& g) {
    auto& line = lines::workingLines(g);
    const double delta = g.gvCoWideOvBkDelta;
    const double subcount = line.number(Line::subcount);
    double count = subcount <= -delta ? 0.0 : subcount + delta;
    count = std::min(count, g.gvCoWideOvBk);
    count = lines::subcountWithinQuantity(count, line.number(Line::orderqnty));
    g.availchange = true;
    lines::setLineSubcount(g, count, static_cast<int>(std::lround(g.gvCleanUpDays)));
}

} // namespace

// What the user is told while a part of the booking is open, kept until the part is: a box
// with an OK button or a note waits on nobody's answer, so it can come once the writes are
// kept (and not at all for writes rolled back). A question cannot wait; none is asked inside a
// part, and one that is all the same goes to the user at once.
class HeldNotes : public platform::UserDialogs {
public:
    explicit HeldNotes(platform::UserDialogs& user) : m_user(user) {}

    platform::Answer message(const platform::MessageBox& box) override {
        if (box.buttons != platform::Buttons::Ok) {
            assert(!"a question asked inside a part of a whole-order booking");
            return m_user.message(box);
        }
        m_held.push_back([box](platform::UserDialogs& user) { user.message(box); });
        return platform::Answer::Ok;
    }
    bool wait(const platform::WaitNote& note) override {
        m_held.push_back([note](platform::UserDialogs& user) { user.wait(note); });
        return false;
    }
    void removeNote() override {
        m_held.push_back([](platform::UserDialogs& user) { user.removeNote(); });
    }
    void showText(const std::string& title, const std::string& text) override {
        m_held.push_back(
            [title, text](platform::UserDialogs& user) { user.showText(title, text); });
    }
    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override {
        assert(!"an input asked inside a part of a whole-order booking");
        return m_user.input(title, prompt, initial);
    }
    std::optional<std::size_t> choose(const std::string& title,
                                      const std::vector<std::string>& entries) override {
        assert(!"a choice asked inside a part of a whole-order booking");
        return m_user.choose(title, entries);
    }
    std::optional<std::string> chooseFile(const std::string& title, const std::string& extension,
                                          const std::string& startIn,
                                          const std::string& openCaption = {}) override {
        assert(!"a file asked inside a part of a whole-order booking");
        return m_user.chooseFile(title, extension, startIn, openCaption);
    }

    void tell() {
        for (const auto& shown : m_held) {
            shown(m_user);
        }
        m_held.clear();
    }

private:
    platform::UserDialogs& m_user;
    std::vector<std::function<void(platform::UserDialogs&)>> m_held;
};

WholeOrderStep::WholeOrderStep(shell::Globals& g, const LineBookingServices& services)
    : m_g(g), m_services(services), m_notes(std::make_unique<HeldNotes>(g.dialogs())) {}

WholeOrderStep::~WholeOrderStep() {
    if (m_part) {
        m_g.setDialogs(*m_user);
    }
}

void WholeOrderStep::open() {
    if (m_part) {
        return;
    }
    if (m_bookings.empty()) {
        m_bookings = availability::bookingStores(m_g);
    }
    std::vector<engine::Store*> stores;
    for (const auto& store : m_bookings) {
        stores.push_back(store.get());
    }
    stores.push_back(&lines::inventory(m_g).store());
    stores.push_back(&lines::workingLines(m_g).store());
    stores.push_back(&lines::workingHeader(m_g).store());
    assert(!engine::StoreTransaction::isOpen(*stores.front()));
    m_part.emplace(stores);
    m_user = &m_g.dialogs();
    m_g.setDialogs(*m_notes);
}

void WholeOrderStep::keep() {
    if (!m_part) {
        return;
    }
    m_part->commit();
    m_part.reset();
    m_g.setDialogs(*m_user);
    m_notes->tell();
    if (std::exchange(m_charges, false)) {
        CalcChrg(m_g, m_services.windows);
    }
}

availability::StoreOvbOpener WholeOrderStep::storeOvb() {
    if (!m_services.storeOvb) {
        return {};
    }
    return [this](shell::Globals& g, engine::Date out, engine::Date in) {
        keep();
        m_services.storeOvb(g, out, in);
        open();
    };
}

void OrdBook(shell::Globals& g, const LineBookingServices& services, const std::string& ordernumbr,
             std::string_view op, const engine::Value& start, const engine::Value& end) {
    WholeOrderStep step(g, services);
    OrdBook(step, ordernumbr, op, start, end);
    step.keep();
}

void OrdBook(WholeOrderStep& step, const std::string& ordernumbr, std::string_view op,
             const engine::Value& start, const engine::Value& end) {
    shell::Globals& g = step.m_g;
    const LineBookingServices& services = step.m_services;
    auto& header = lines::workingHeader(g);

    // 1-2. The window.
    const engine::Date startDate = windowDate(start, header.date(Hdr::toshipdt));
    const engine::Date endDate = windowDate(end, header.date(Hdr::instoredt));
    if (startDate.isEmpty() || endDate.isEmpty() || startDate == noDate() || endDate == noDate()) {
        return;
    }

    // 3. What comes back afterwards.
    lines::CallerPlace caller(g);
    auto& line = lines::workingLines(g);
    auto& invt = lines::inventory(g);
    lines::TablePlace orderPlace(g.workAreas().find(Hdr::kTable));
    lines::TablePlace savedLinesPlace(g.workAreas().find(Line::kTable));
    lines::TablePlace invtPlace(&invt);
    lines::TablePlace linePlace(&line);

    // 4. The operator.
    const std::string which = engine::upper(engine::trim(op));
    const bool booking = which == "ADD";
    if (!booking && which != "SUBTRACT" && which != "REMOVE") {
        g.dialogs().ok("Please notify Zentu support staff.",
                       {"OrdBook routine received an invalid Operator."});
        return;
    }
    const bool holdsBookings = !booksNothing(header.text(Hdr::status));
    const bool transfer = header.logical(Hdr::transfer);
    const engine::DateTime startMoment = orderMoment(startDate, header.text(Hdr::sttm));
    const engine::DateTime endMoment = orderMoment(endDate, header.text(Hdr::entm));
    auto momentText = [](const engine::DateTime& moment) {
        return platform::formatDate(moment.date()) + " " +
               platform::formatTime(moment.secondsOfDay());
    };
    std::string lastReported; // the item whose unit conflict was told last in this call

    // 5. Every line that books, in as few parts as the questions allow. Each line is read for
    // the fields the booking looks at only.
    //
    // The booking tables are opened once for a run of lines that nothing but their moves
    // comes between: a question, a window or a subrental (which puts the day and detail
    // tables on other tags) ends the run, and the next move opens them again.
    std::optional<availability::BookingTables> kept;
    std::vector<std::string> keptTags;
    bool keptStale = false;
    const auto moveLine = [&](availability::ReservationMove& move,
                              const availability::StoreOvbOpener& opener) {
        if (kept && (keptStale || !onBookingTags(*kept, keptTags)))
            kept.reset();
        keptStale = false;
        const bool opening = !kept;
        move.keptTables = &kept;
        lines::moveReservation(g, transfer, move, opener);
        // The move puts the caller's selected work area back on its own tag: tables with it
        // among them are opened anew each time.
        if (kept && holdsTable(*kept, g.workAreas().selected()))
            kept.reset();
        else if (opening && kept)
            keptTags = bookingTags(*kept);
    };
    const availability::StoreOvbOpener askedStoreOvb = step.storeOvb();
    availability::StoreOvbOpener storeOvb;
    if (askedStoreOvb)
        storeOvb = [&](shell::Globals& globals, engine::Date out, engine::Date in) {
            keptStale = true;
            askedStoreOvb(globals, out, in);
        };
    engine::NarrowReads narrow{&line};
    int rentalLines = 0;
    const std::int64_t count = line.recordCount();
    for (std::int64_t n = 1; n <= count; ++n) {
        line.go(n);
        const std::string item = line.text(Line::partnumbr);
        if (isBlank(item) || isUnbookedXLine(engine::upper(item)) ||
            line.logical(Line::nodeplete)) {
            continue;
        }
        step.open();
        if (!lines::isRentCategory(line.text(Line::salescat))) {
            if (holdsBookings && lines::findItem(invt, item) && !invt.logical(Item::nodeplete)) {
                if (booking) {
                    lines::addCommitted(g, invt, line.number(Line::orderqnty));
                } else {
                    lines::releaseCommitted(g, invt, line.number(Line::orderqnty));
                }
            }
            continue;
        }
        if (!lines::inRentMode(g)) {
            lines::warnNotRentMode(g);
            continue;
        }
        if (!holdsBookings) {
            continue;
        }
        ++rentalLines;
        const int cleanUp = lines::lineCleanUpDays(g);
        const double subcount = line.number(Line::subcount);
        const double booked = isBlank(line.text(Line::subvendnum)) ? 0 : subcount;
        availability::ReservationMove move;
        move.item = item;
        move.order = ordernumbr;
        move.showMessages = true;
        if (booking) {
            // (a) Event orders that test unit ids by time tell a unit's conflict themselves.
            const std::string unitId = line.text(Line::unitid);
            const bool unitTest = g.gvNaltoAcct && g.gvProSwap && !isBlank(unitId) &&
                                  engine::upper(engine::trim(item)) != lastReported;
            move.showMessages = !unitTest;
            g.gvCleanUpDays = cleanUp;
            line.replace({{Line::outdt, engine::DateTime(startDate, 0)},
                          {Line::indt, engine::DateTime(endDate, 0)},
                          {Line::lastoutdt, engine::DateTime(startDate, 0)},
                          {Line::lastindt, engine::DateTime(endDate, 0)}});
            line.update();
            availability::SetOrigOvBk(g);
            move.newOut = startDate;
            move.newIn = endDate.addDays(cleanUp);
            move.newQty = line.number(Line::orderqnty);
            move.longTerm = rentalLines == 1 ? header.logical(Hdr::longterm) : true;
            move.newSubrent = subcount;
            move.newSubbooked = booked;
            moveLine(move, storeOvb);
            g.gvCoWideOvBkDelta = g.gvCoWideOvBk - g.gvCoWideOrigOvBk;
            g.gvResetSubRent = false;
            // SetSubRent and SubRentChk, with what is booked so far kept before the
            // authorisation. A rejected subrental books the line again through ItmChng, which
            // asks what it must and keeps each of its moves whole, between the parts.
            const bool deepened = subrentDeepened(g);
            const bool asks = deepened && asksSubRentForm(g, services);
            keptStale = keptStale || deepened || unitTest;
            if (asks) {
                step.keep();
                openSubRentForm(g, services);
                line.go(n);
            }
            if (g.gvResetSubRent) {
                recordSubRent(g);
                SubRentChk(g, services);
            } else {
                step.open();
                if (deepened) {
                    recordSubRent(g);
                }
                step.chargesDue();
            }
            // Back on the line unless the work area is on it still (it reads what was written
            // to the line meanwhile as it is read).
            if (line.recno() != n) {
                line.go(n);
            }
            // (e)
            if (unitTest && availability::IdTimeBooked(
                                g, {item, unitId, startMoment, endMoment, ordernumbr, n})) {
                g.dialogs().ok("Warning",
                               {"Item " + std::string(engine::trim(item)) + " Serial Number " +
                                    std::string(engine::trim(unitId)),
                                "is already booked in at a time conflicting ",
                                "with " + momentText(startMoment) + " - " + momentText(endMoment)});
                lastReported = engine::upper(engine::trim(item));
            }
        } else {
            move.oldOut = startDate;
            move.oldIn = endDate.addDays(cleanUp);
            move.oldQty = line.number(Line::orderqnty);
            move.longTerm = true;
            move.oldSubrent = subcount;
            move.oldSubbooked = booked;
            // On its item, the release's look at what the item owns reads nothing more.
            lines::findItem(invt, item);
            moveLine(move, {});
            const double freed = g.gvCoWideOvBkRmvd;
            if (freed != 0) {
                g.dialogs().ok("Note", {std::string(engine::trim(line.text(Line::partdesc))) +
                                        ": Removing reservation for " + whole(freed) +
                                        " units has freed inventory that can replace subrentals."});
            }
            if (freed > 0) {
                line.replace(Line::subcount, std::max(0.0, subcount - freed));
                line.update();
            }
        }
    }
}

void SetSubRent(shell::Globals& g, const LineBookingServices& services) {
    if (!subrentDeepened(g)) {
        return;
    }
    if (asksSubRentForm(g, services)) {
        openSubRentForm(g, services);
    }
    recordSubRent(g);
}

void SetTmpItemsMoney(shell::Globals& g) {
    auto& line = lines::workingLines(g);
    auto& header = lines::workingHeader(g);
    double extension = line.number(Line::orderqnty) * line.number(Line::price1);
    if (!g.gvCoFlatRate) {
        extension *= line.number(Line::timeqty);
    }
    if (!header.logical(Hdr::dscnttotal)) {
        extension *= 1 - line.number(Line::discount) / 100;
    }
    const double factor = header.number(Hdr::pricefactr);
    const double price2 =
        factor != 0 ? line.number(Line::price1) / factor : line.number(Line::price1);
    line.replace({{Line::price2, price2}, {Line::priceext, extension}});
    line.update();
}

void rebookSaved(shell::Globals& g, const LineBookingServices& services,
                 const std::string& ordernumbr, const std::function<void(shell::Globals&)>& load) {
    OrdBook(g, services, ordernumbr, "REMOVE");
    auto* order = g.workAreas().find(Hdr::kTable);
    if (!order || !load) {
        return;
    }
    order->setOrder("ordernumbr");
    if (!order->seek(engine::Value(ordernumbr), engine::SeekMode::Exact)) {
        return;
    }
    struct BackgroundScope {
        shell::Globals& g;
        ~BackgroundScope() { g.notupdatingforms = false; }
    } scope{g};
    g.notupdatingforms = true;
    g.gvTestOrdNum = ordernumbr;
    load(g);
    g.notupdatingforms = false;
    OrdBook(g, services, ordernumbr, "ADD");
}

} // namespace zentu::orders
