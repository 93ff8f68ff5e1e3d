/*
 * Carries payments from saved orders through a temporary work table and back. refreshData copies
 * the orders of a date range into that table, the MPayFrm methods change its rows by record
 * number, and postPayments takes the rows back to the saved orders in two passes, postRows and
 * then cancelRows. Each row holds both the user's entries and the order's payment and paid-by as
 * last read (stpayment, sttypepay); a pass writes to an order only while its saved values still
 * match those. The work table must exist before showing, printing or posting, and the working
 * order must be clear before the run, because postRows loads orders into it.
 */
#include "posting/multi_pay.h"

#include "availability/availability_tables.h"
#include "availability/set_avail.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/settings.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "orders/order_rules.h"
#include "orders/record_lock.h"
#include "platform/dates.h"
#include "posting/money.h"
#include "posting/oe_post.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "shell/error_handler.h"
#include "shell/open_dbfs.h"
#include "shell/pick_list.h"
#include "shell/procedure_registry.h"

#include <chrono>
#include <string>

namespace zentu::posting {

namespace {

namespace d = data;
namespace Hdr = data::Order;
namespace M = data::MstrPay;
using engine::Date;
using engine::OpenTable;
using engine::Value;
using platform::Answer;

std::string trimmed(const OpenTable& t, std::string_view field) {
    return std::string(engine::trim(t.text(field)));
}

std::string upperTrimmed(const OpenTable& t, std::string_view field) {
    return engine::upper(trimmed(t, field));
}

// The field is trimmed and put in upper case but the prefix is compared as given, so callers pass
// it in capitals.
bool begins(const OpenTable& t, std::string_view field, std::string_view prefix) {
    return engine::startsWith(upperTrimmed(t, field), prefix);
}

// Posted and cancelled rows take no entry and are not posted or cancelled again.
bool isClosed(const OpenTable& row) {
    // POSTED must match the whole status while CANCELLED matches as a prefix, so a status with
    // words after CANCELLED still closes the row.
    return upperTrimmed(row, Hdr::status) == "POSTED" || begins(row, Hdr::status, "CANCELLED");
}

// Digits of 8 and above mark closed rows, which is what shownLocked tests. Any other status, a
// blank one included, gives 1: "posted " gives 8, "Cancelled" gives 9 and "IN" gives 1.
int statusDigit(std::string_view status) {
    const std::string s = engine::upper(engine::trim(status));
    if (s == "POSTED")
        return 8;
    if (engine::startsWith(s, "CANCELLED"))
        return 9;
    return 1;
}

// The order windows stay as they are while the run works the working order.
class WindowsLeftAlone {
public:
    explicit WindowsLeftAlone(shell::Globals& g) : m_g(g), m_before(g.notupdatingforms) {
        g.notupdatingforms = true;
    }
    // Puts back the earlier value rather than false, so a guard made while the flag was already
    // set does not clear it for the outer one.
    ~WindowsLeftAlone() { m_g.notupdatingforms = m_before; }
    // A copy would restore the flag a second time, at the end of its own scope.
    WindowsLeftAlone(const WindowsLeftAlone&) = delete;
    WindowsLeftAlone& operator=(const WindowsLeftAlone&) = delete;

private:
    shell::Globals& m_g;
    bool m_before;
};

// Whether the saved order, as its lock reads it, is still the order the row gathered.
bool asGathered(const OpenTable& order, const OpenTable& row) {
    // The comparison uses stpayment and sttypepay because the row's own payment and typepay may
    // already hold the user's entries. If the order was gathered with payment 0 and the user typed
    // 150, the saved 0 is compared with the stored 0 and the row still matches.
    return upperTrimmed(order, Hdr::status) == upperTrimmed(row, Hdr::status) &&
           Money::read(order, Hdr::payment) == Money::read(row, M::stpayment) &&
           trimmed(order, Hdr::typepay) == trimmed(row, M::sttypepay);
}

// The saved order of the row, found by number; false when it is no longer on file.
bool findOrder(OpenTable& order, const OpenTable& row) {
    // Leaves the table ordered by number with the found record current; both passes read recno()
    // from it straight afterwards.
    order.setOrder("ordernumbr");
    return order.seek(Value(trimmed(row, Hdr::ordernumbr)), engine::SeekMode::Exact) &&
           !order.isDeleted();
}

// The bookings a cancelled order gives back: the rented days of its rental lines and the
// committed stock of its other lines, as the order books them.
void releaseBookings(shell::Globals& g, OpenTable& order, OpenTable& lines,
                     std::vector<platform::MessageBox>& held) {
    namespace L = data::OrdItem;
    // Expects the order's record to be current and still to hold its dates, since the number, the
    // in date, the out date and the transfer flag are read from it as the lines are walked.
    const std::string number = order.text(Hdr::ordernumbr);
    OpenTable& invt = orders::lines::inventory(g);
    const bool rentMode = orders::lines::inRentMode(g);
    lines.setOrder("ordln");
    // The index brings an order's lines together, so the walk starts at the first and stops when
    // the number changes. An order without lines releases nothing.
    for (bool found = lines.seek(Value(number));
         found && !lines.eof() && lines.text(L::ordernumbr) == number; lines.skip()) {
        const std::string item = lines.text(L::partnumbr);
        // These lines are passed over because there is no booking to give back for them: deleted
        // lines, the spare line number, empty and unbooked X items, and lines marked nodeplete.
        if (lines.isDeleted() || lines.integer(L::linenumbr) == orders::kSpareLineNumber ||
            orders::isEmptyLine(item) || orders::isUnbookedXLine(engine::upper(item)) ||
            lines.logical(L::nodeplete))
            continue;
        // Rental lines give back reserved days and others give back committed stock. Outside rent
        // mode a rental line is skipped altogether and does not fall through to the stock branch.
        if (orders::lines::isRentCategory(engine::trim(lines.text(L::salescat)))) {
            if (!rentMode)
                continue;
            const Date in = order.date(Hdr::instoredt);
            const double subcount = lines.number(L::subcount);
            // Just the old side of the move is filled in, with no new dates or quantity given, so
            // the move takes the booking away without making another.
            availability::ReservationMove release;
            release.item = item;
            release.order = number;
            release.oldOut = order.value(Hdr::toshipdt);
            // The booked period runs past the in date by the clean-up days, so the release has to
            // cover them too. With an in date of the 15th and 2 clean-up days, oldIn is the 17th;
            // stopping at the 15th would leave those days booked.
            release.oldIn = Value(in.addDays(orders::lines::sideCleanUpDays(
                g, lines.logical(L::nosns), lines.number(L::cleanuphrs), in)));
            release.oldQty = lines.number(L::orderqnty);
            release.longTerm = true;
            release.oldSubrent = subcount;
            // Subrented pieces count as booked only when the line names a vendor. A subcount of 3
            // with a blank subvendnum gives oldSubrent 3 and oldSubbooked 0.
            release.oldSubbooked = engine::isBlank(lines.text(L::subvendnum)) ? 0 : subcount;
            // Messages are collected here so that cancelRows can show them once its step has
            // ended.
            release.heldMessages = &held;
            orders::lines::moveReservation(g, order.logical(Hdr::transfer), release);
        } else if (orders::lines::findItem(invt, item) && !invt.logical(d::Invt::nodeplete)) {
            // findItem has to come first, because the nodeplete test and the release both use the
            // inventory record it found.
            orders::lines::releaseCommitted(g, invt, lines.number(L::orderqnty));
        }
    }
}

} // namespace

// ---- MstrPay ----------------------------------------------------------------------------------

MstrPay::MstrPay(shell::Globals& g, const MultiPayServices& services)
    : m_g(g), m_services(services) {
    // A work table that is already open is used as it stands. One that is only on file in the temp
    // folder is opened here and stays open, so the rows of an earlier session can be shown again.
    auto& areas = g.workAreas();
    OpenTable* rows = areas.find(kMstrPayAlias);
    if (rows == nullptr) {
        const auto temp = shell::folderStore(g, g.tempdir);
        if (temp->hasTable(M::kTable)) {
            engine::SelectionGuard selection(areas);
            rows = &areas.use(temp, M::kTable, engine::UseMode::Shared, engine::Buffering::None,
                              kMstrPayAlias);
        }
    }
    // The range is taken from the rows only when there are at least two. With none or one, the
    // table stays open but the dates fall back to the week worked out below.
    if (rows != nullptr && rows->recordCount() > 1) {
        const std::vector<std::int64_t> all = rows->recordNumbersInOrder();
        const bool atEnd = rows->eof();
        const std::int64_t here = rows->recno();
        for (std::int64_t recno : all) {
            rows->go(recno);
            const Date in = rows->date(Hdr::instoredt);
            if (m_start.isEmpty() || in < m_start)
                m_start = in;
            if (m_end.isEmpty() || m_end < in)
                m_end = in;
        }
        // The scan moved the shared record pointer, so it is put back; at end of file there was no
        // record to return to.
        if (!atEnd)
            rows->go(here);
        return;
    }
    // The week that ended on the last Sunday.
    const Date today = g.clock().today();
    // dayOfWeek() counts Sunday as 1, so on a Sunday nothing is subtracted. On a Wednesday (4)
    // three days come off, giving the Sunday before, and the start is the Monday six days earlier.
    m_end = today.addDays(-(today.dayOfWeek() - 1));
    m_start = m_end.addDays(-6);
}

bool MstrPay::workTableOpen() const {
    return m_g.workAreas().find(kMstrPayAlias) != nullptr;
}

// Returns true when the caller must stop, after telling the user; with the table open it returns
// false and shows nothing.
bool MstrPay::refuseWithoutData() const {
    if (workTableOpen())
        return false;
    m_g.dialogs().ok("No Data to Display.", {"Refresh Data First."});
    return true;
}

void MstrPay::opened() {
    if (workTableOpen())
        showByCoLn();
}

// Also called by refreshData and postPayments, so it must do no harm when no grid is showing or no
// closeGrid service is set.
void MstrPay::closed() {
    if (m_services.closeGrid)
        m_services.closeGrid();
}

void MstrPay::pickDate(Date& box) {
    if (!m_services.calendar)
        return;
    // The date goes in and comes back through caldate. It is loaded with the box's date first, and
    // an empty answer leaves the box unchanged.
    m_g.caldate = box;
    m_services.calendar();
    if (!m_g.caldate.isEmpty())
        box = m_g.caldate;
}

void MstrPay::pickStart() {
    pickDate(m_start);
}

void MstrPay::pickEnd() {
    pickDate(m_end);
}

void MstrPay::dNote() {
    m_g.dialogs().note(kDNote, std::chrono::seconds(5));
}

bool MstrPay::showsForDev() const {
    return m_g.devmode;
}

std::string MstrPay::devTitle() const {
    return "Payments for " + platform::formatDate(m_start) + " thru " +
           platform::formatDate(m_end) + ". Press Esc to exit.";
}

// The tag and the top record are set before the grid opens, because the grid reads the rows in the
// table's current order.
void MstrPay::show(const char* tag) {
    if (refuseWithoutData())
        return;
    OpenTable& rows = m_g.workAreas().required(kMstrPayAlias, "MstrPay");
    rows.setOrder(tag);
    rows.goTop();
    if (m_services.openGrid)
        m_services.openGrid(*this);
}

void MstrPay::showByOrder() {
    show("ordernumbr");
}

void MstrPay::showByCoLn() {
    show("dtcoln");
}

void MstrPay::printReport() {
    if (refuseWithoutData())
        return;
    // Both a missing writer service and a service that returns null end here without printing.
    if (report::ReportWriter* writer = m_services.writer ? m_services.writer() : nullptr)
        printPayments(m_g, *writer, m_start, m_end);
}

void MstrPay::showForDev() {
    if (refuseWithoutData())
        return;
    if (m_services.showForDev)
        m_services.showForDev(*this);
}

// ---- Refresh Data ---------------------------------------------------------------------------

void MstrPay::refreshData() {
    // ---- the range --------------------------------------------------------------------------
    const Date today = m_g.clock().today();
    // The upper limit is 36500 days, close to a hundred years, ahead of today. Together with the
    // 1990 limit it catches mistyped years before the present work table is thrown away.
    const Date latest = today.addDays(36500);
    const Date earliest = Date::fromYmd(1990, 1, 1);
    if (m_start.isEmpty() || m_end.isEmpty() || m_start < earliest || latest < m_start ||
        m_end < m_start || latest < m_end) {
        m_g.dialogs().ok("Cannot process request.", {"Set date before refreshing data."});
        return;
    }

    // ---- the orders of the range, gathered anew ---------------------------------------------
    m_g.dialogs().note("Starting Collection of Orders.", std::chrono::seconds(2));
    auto& areas = m_g.workAreas();
    closed(); // the grid reads the work table
    // The alias is closed first and then the table itself, since it must not be in use when it is
    // erased and created again.
    areas.close(kMstrPayAlias);
    const auto temp = shell::folderStore(m_g, m_g.tempdir);
    areas.closeTable(*temp, M::kTable);
    if (temp->hasTable(M::kTable))
        temp->eraseTable(M::kTable);
    // The tags are kept as the rows go in: building them afterwards would copy the table
    // once for each.
    temp->createTable(M::definition());
    const std::vector<std::string> fields = M::orderFields();
    {
        // The exclusive handle lives only in this block, so it is gone before the table is opened
        // for shared use below.
        OpenTable rows(temp, M::kTable, engine::UseMode::Exclusive);
        OpenTable& order = areas.required(Hdr::kTable, "MstrPay");
        orders::lines::TablePlace place(&order);
        engine::StoreTransaction writes(*temp);
        order.setOrder("dtaccord");
        // The walk starts from the start date's key and stops at the first in date after m_end, so
        // it depends on dtaccord running in date order. Orders dated on m_end itself are included.
        order.seek(Value(m_start.ymd8()), engine::SeekMode::Prefix, true);
        for (; !order.eof() && !(m_end < order.date(Hdr::instoredt)); order.skip()) {
            // Cancelled orders and quotes are left out, but posted ones are gathered so that they
            // appear in the list and report, closed to entry.
            if (order.isDeleted() || begins(order, Hdr::status, "CANCELLED") ||
                begins(order, Hdr::status, "QUOTE"))
                continue;
            engine::RecordValues values;
            values.reserve(fields.size() + 4);
            for (const std::string& field : fields)
                values.emplace_back(field, order.value(field));
            const Money ordtot = Money::read(order, Hdr::ordtot);
            const Money priorpmt = Money::read(order, Hdr::priorpmt);
            const Money payment = Money::read(order, Hdr::payment);
            for (auto& [field, value] : values) {
                // The balance is worked out again rather than copied, and the paid-by is blanked
                // so that an order gathered with a payment is not posted until someone chooses how
                // it was paid. The order's own paid-by is kept in sttypepay.
                if (field == Hdr::balance)
                    value = Value((ordtot - priorpmt - payment).stored());
                else if (field == Hdr::typepay)
                    value = Value("");
            }
            values.emplace_back(std::string(M::stpayment), Value(payment.stored()));
            values.emplace_back(std::string(M::sttypepay), order.value(Hdr::typepay));
            values.emplace_back(std::string(M::statdigit),
                                Value(upperTrimmed(order, Hdr::status) == "POSTED" ? 8 : 1));
            // due leaves out the current payment, so the balance can be worked out afresh whenever
            // the payment changes. For a total of 500, 200 paid before and 100 now, due is 300 and
            // balance is 200.
            values.emplace_back(std::string(M::due), Value((ordtot - priorpmt).stored()));
            rows.append(values);
        }
        writes.commit();
    }

    // ---- the work table open for shared use ------------------------------------------------
    m_g.dialogs().wait({"Collection Done. Indexing Results.", {}, false, true});
    {
        // Opening the table would otherwise change the selected work area for the code that
        // follows.
        engine::SelectionGuard selection(areas);
        areas.use(temp, M::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  kMstrPayAlias);
    }
    m_g.dialogs().note("Data Refreshed for Completed Orders.", std::chrono::seconds(2));
    showByCoLn();
}

// ---- Post Payments and Refresh Data ---------------------------------------------------------

void MstrPay::postPayments() {
    if (m_g.dialogs().ask("About to Update Financials.", {"Do you want to continue?"}) !=
        Answer::Yes)
        return;
    // The working order out of the way: an order kept on the screen would be written over by
    // the first order the run loads, so keeping it ends the run here.
    if (m_services.testAndClear) {
        WindowsLeftAlone alone(m_g);
        m_services.testAndClear(m_g);
    }
    // A nochanges flag that is still false means an order was kept on the screen. Nothing has been
    // written by this point, so leaving here has no effect on the orders.
    if (!m_g.nochanges || !workTableOpen())
        return;

    std::vector<std::string> changed;
    {
        orders::lines::CallerPlace caller(m_g);
        OpenTable& order = m_g.workAreas().required(Hdr::kTable, "MultiPay");
        orders::lines::TablePlace place(&order);
        // Posting goes first. Rows it posts become closed, and the second pass then skips them.
        postRows(changed);
        cancelRows(changed);
    }

    closed();
    showByOrder();
    {
        WindowsLeftAlone alone(m_g);
        // The last order loaded by the run is still in the working order, so it is emptied again
        // before the user returns to the order windows.
        orders::OrdInit(m_g, m_services.working);
    }
    if (!changed.empty()) {
        std::vector<std::string> lines = {
            "Another user changed these orders after the data was refreshed; they were left as "
            "they are:"};
        std::string numbers;
        for (const std::string& number : changed)
            numbers += (numbers.empty() ? "" : ", ") + number;
        lines.push_back(numbers);
        m_g.dialogs().ok("Orders changed by another user.", lines);
    }
}

// Works through the rows that carry a usable payment. For each, it writes the entries to the saved
// order under a lock, loads that order into the working order, posts it, and copies the result
// back to the row. Numbers of orders found changed are added to `changed`.
void MstrPay::postRows(std::vector<std::string>& changed) {
    auto& areas = m_g.workAreas();
    OpenTable& rows = areas.required(kMstrPayAlias, "MultiPay");
    OpenTable& order = areas.required(Hdr::kTable, "MultiPay");
    const std::string tag = rows.order();
    // Rows are visited by record number with no tag set, so rewriting a status or paid-by during
    // the pass cannot make it skip or repeat a row. The caller's tag is put back at the end.
    rows.setOrder("");
    const std::int64_t count = rows.recordCount();
    for (std::int64_t n = 1; n <= count; ++n) {
        rows.go(n);
        if (rows.isDeleted())
            continue;
        const std::string paidBy = upperTrimmed(rows, Hdr::typepay);
        // An amount counts only with a paid-by beside it. TERMS, COUPON and FORCETERMS also go
        // through with a payment of zero: a row with 0 and TERMS is posted, while one with 0 and
        // CASH is left alone.
        const bool paid = !Money::read(rows, Hdr::payment).isZero() && !paidBy.empty();
        const bool withoutPayment = engine::startsWith(paidBy, "TERMS") ||
                                    engine::startsWith(paidBy, "COUPON") ||
                                    engine::startsWith(paidBy, "FORCETERMS");
        if (!(paid || withoutPayment) || isClosed(rows) || engine::startsWith(paidBy, "CANCEL"))
            continue;
        if (!findOrder(order, rows))
            continue;
        const std::string number = trimmed(rows, Hdr::ordernumbr);

        // ---- the row's payment into the saved order, decided under its lock -----------------
        const std::int64_t recno = order.recno();
        // The result has three cases: empty when the lock was not obtained, false when the order
        // had changed, and true when the payment was written.
        const std::optional<bool> written = shell::guarded(m_g, "MultiPay", [&] {
            engine::StoreTransaction step(order.store());
            // The record is gone to again inside the step, so the lock and the comparison apply to
            // this order even if the pointer moved in between.
            order.go(recno);
            orders::RecordLock lock(order, "MultiPay");
            if (!asGathered(order, rows)) {
                step.commit();
                return false;
            }
            order.replace({{Hdr::payment, rows.value(Hdr::payment)},
                           {Hdr::typepay, rows.value(Hdr::typepay)},
                           {Hdr::balance, rows.value(Hdr::balance)},
                           {Hdr::cnum, rows.value(Hdr::cnum)},
                           {Hdr::status, Value("IN")}});
            order.update();
            // Committed before the lock goes out of scope, so another workstation cannot lock the
            // order between the comparison and the saved payment.
            step.commit();
            return true;
        });
        order.go(recno);
        if (!written)
            continue; // a lock wait the user gave up leaves the order as it is
        if (!*written) {
            changed.push_back(number);
            // The row takes the order's present status. If that is POSTED or CANCELLED, the row
            // closes to entry and later runs pass over it.
            rows.replace(Hdr::status, order.value(Hdr::status));
            rows.replace(M::statdigit, Value(statusDigit(order.text(Hdr::status))));
            continue;
        }
        // The stored values move on to what was just written. Without this, a later run over the
        // same table would take this run's own write for another user's change.
        rows.replace({{Hdr::status, Value("IN")},
                      {M::stpayment, rows.value(Hdr::payment)},
                      {M::sttypepay, rows.value(Hdr::typepay)}});

        // ---- loaded into the working order and posted ---------------------------------------
        bool loaded = false;
        {
            WindowsLeftAlone alone(m_g);
            orders::OrdInit(m_g, m_services.working);
            // OrdInit may move the order table, and loadOrder works from the current record, so
            // the record is set between the two calls.
            order.go(recno);
            loaded = m_services.working.loadOrder && m_services.working.loadOrder(m_g);
        }
        order.go(recno);
        // A forced payment that leaves a balance becomes TERMS in the saved order, in the loaded
        // header and in the row's sttypepay, all before OEPost runs. With 300 due and 100 paid
        // under FORCETERMS, the balance of 200 makes it TERMS; with 300 paid, the paid-by stays as
        // chosen.
        if (loaded && engine::startsWith(paidBy, "FORCE") &&
            !Money::read(rows, Hdr::balance).isZero()) {
            order.replace(Hdr::typepay, Value("TERMS"));
            order.update();
            OpenTable& header = areas.required(d::TmpOrder::kTable, "MultiPay");
            header.go(1);
            header.replace(Hdr::typepay, Value("TERMS"));
            header.update();
            rows.replace(M::sttypepay, Value("TERMS"));
        }
        if (loaded)
            OEPost(m_g, "INVOICE", m_services.working.windows);

        // ---- the row as posting left the order ----------------------------------------------
        order.setOrder("ordernumbr");
        order.go(recno);
        const std::string status = order.text(Hdr::status);
        // The saved status decides whether posting worked, so this also reports an order that
        // could not be loaded. The run then goes on with the next row.
        if (upperTrimmed(order, Hdr::status) != "POSTED")
            m_g.dialogs().ok("Problem Multi-Pay Posting.  Notify Zentu support staff.",
                             {"Order #: " + number + " not posted correctly."});
        // The stored payment and paid-by are read back from the order, since posting may have
        // changed them. For an order that did not reach POSTED, they let another run recognise it
        // as unchanged.
        rows.replace({{Hdr::status, Value(status)},
                      {M::statdigit, Value(statusDigit(status))},
                      {M::sttypepay, order.value(Hdr::typepay)},
                      {M::stpayment, order.value(Hdr::payment)}});
    }
    rows.setOrder(tag);
}

void MstrPay::cancelRows(std::vector<std::string>& changed) {
    auto& areas = m_g.workAreas();
    OpenTable& rows = areas.required(kMstrPayAlias, "MultiPay");
    OpenTable& order = areas.required(Hdr::kTable, "MultiPay");
    OpenTable& lines = areas.required(d::OrdItem::kTable, "MultiPay");
    const std::string tag = rows.order();
    rows.setOrder("");
    const std::int64_t count = rows.recordCount();
    for (std::int64_t n = 1; n <= count; ++n) {
        rows.go(n);
        // Takes rows paid by CANCEL with a payment of zero. A CANCEL row that carries an amount is
        // left alone by both passes.
        if (rows.isDeleted() || !Money::read(rows, Hdr::payment).isZero() || isClosed(rows) ||
            !begins(rows, Hdr::typepay, "CANCEL"))
            continue;
        if (!findOrder(order, rows))
            continue;

        // ---- the status, the hold and the bookings given back, as one step ------------------
        const std::int64_t recno = order.recno();
        std::vector<platform::MessageBox> held;
        const std::optional<bool> cancelled = shell::guarded(m_g, "MultiPay", [&] {
            // Messages from an attempt that did not finish are dropped, so the user sees those of
            // the completed step alone.
            held.clear();
            orders::lines::TablePlace linesPlace(&lines);
            OpenTable& invt = orders::lines::inventory(m_g);
            // Cancelling touches the order, its lines, the inventory and the booking tables, which
            // can lie in different stores. All of them join one step, so a failure part way does
            // not leave stock released for an order that is still active.
            std::vector<engine::Store*> stores = {&order.store(), &lines.store(), &invt.store()};
            const auto bookings = availability::bookingStores(m_g);
            for (const auto& store : bookings)
                stores.push_back(store.get());
            engine::StepTransaction step(stores);
            order.go(recno);
            orders::RecordLock lock(order, "MultiPay");
            if (!asGathered(order, rows)) {
                step.commit();
                return false;
            }
            // Must run before the status is overwritten, because the old status tells whether the
            // order had booked anything.
            if (!orders::booksNothing(order.text(Hdr::status)))
                releaseBookings(m_g, order, lines, held);
            order.replace({{Hdr::orderhold(2), Value(true)}, {Hdr::status, Value("CANCELLED")}});
            order.update();
            step.commit();
            return true;
        });
        order.go(recno);
        if (!cancelled)
            continue;
        if (!*cancelled) {
            changed.push_back(trimmed(rows, Hdr::ordernumbr));
            rows.replace(Hdr::status, order.value(Hdr::status));
            rows.replace(M::statdigit, Value(statusDigit(order.text(Hdr::status))));
            continue;
        }
        // Shown after the step has ended, so a message waiting for an answer does not keep the
        // order locked.
        for (const platform::MessageBox& box : held)
            m_g.dialogs().message(box);
        rows.replace({{Hdr::status, Value("CANCELLED")}, {M::statdigit, Value(9)}});
    }
    rows.setOrder(tag);
}

// ---- MPayFrm ----------------------------------------------------------------------------------

MPayFrm::MPayFrm(shell::Globals& g, const MultiPayServices& services)
    : m_g(g), m_services(services) {}

OpenTable& MPayFrm::rows() const {
    return m_g.workAreas().required(kMstrPayAlias, "MPayFrm");
}

// Moves the record pointer of the shared work table, even though the method is const.
void MPayFrm::at(std::int64_t recno) const {
    rows().go(recno);
}

// Leaves the table on the given record, and the entry methods rely on that when they write through
// rows() without moving again.
bool MPayFrm::takesEntry(std::int64_t recno) const {
    at(recno);
    return !isClosed(rows());
}

// Reads the digit while takesEntry reads the status text, so code that changes one must change the
// other, as both passes do.
bool MPayFrm::shownLocked(std::int64_t recno) const {
    at(recno);
    return rows().number(M::statdigit) >= 8;
}

// Covers the undeleted rows in record order, then restores the tag and the record so the grid's
// position is kept.
double MPayFrm::total() const {
    OpenTable& t = rows();
    const bool atEnd = t.eof();
    const std::int64_t here = t.recno();
    const std::string tag = t.order();
    t.setOrder("");
    Money sum;
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.isDeleted())
            sum += Money::read(t, Hdr::payment);
    t.setOrder(tag);
    if (!atEnd)
        t.go(here);
    return sum.stored();
}

void MPayFrm::paymentLeft(std::int64_t recno, double amount) {
    if (!takesEntry(recno))
        return;
    OpenTable& t = rows();
    const Money payment = Money::fromStored(amount);
    // Always starts from due, never from the last balance, so typing again does not subtract
    // twice. With 300 due, entering 120 gives 180, and correcting it to 300 gives 0.
    t.replace({{Hdr::payment, Value(payment.stored())},
               {Hdr::balance, Value((Money::read(t, M::due) - payment).stored())}});
}

MPayFrm::Move MPayFrm::payInFull(std::int64_t recno) {
    if (!takesEntry(recno))
        return Move::Stay;
    OpenTable& t = rows();
    // Payment is set to the amount due rather than the present balance, which may already have a
    // payment taken off.
    t.replace({{Hdr::payment, t.value(M::due)}, {Hdr::balance, Value(0.0)}});
    return Move::PaidBy;
}

bool MPayFrm::opensPickListOnEntry(std::int64_t recno) const {
    if (!takesEntry(recno))
        return false;
    return trimmed(rows(), Hdr::typepay).empty() && !Money::read(rows(), Hdr::payment).isZero();
}

MPayFrm::Move MPayFrm::choosePaidBy(std::int64_t recno, const std::string& typed) {
    if (!takesEntry(recno) || !m_services.runPickList)
        return Move::Stay;
    auto& areas = m_g.workAreas();
    OpenTable& codes = areas.required("PAYOP", "MPayFrm");
    shell::PickList list(m_g);
    list.setRows(codes, d::Lookup::lucode);
    list.highlightFirstBeginning(typed);
    m_services.runPickList(list);
    // The pick list returns its answer in the global gvLkupVal. If that is blank, the row keeps
    // the paid-by it had, and the next cell is chosen from that value.
    std::string chosen(engine::trim(m_g.gvLkupVal));
    const std::string code = engine::upper(chosen);
    at(recno);
    OpenTable& t = rows();
    // Every code that begins with A/R is stored as TERMS, and so also has to pass the customer
    // test below.
    if (engine::startsWith(code, "A/R"))
        chosen = "TERMS";
    if (engine::startsWith(engine::upper(chosen), "TERMS")) {
        // Terms only for a customer who has been granted them.
        OpenTable& customers = areas.required(d::AcctInfo::kTable, "MPayFrm");
        orders::lines::TablePlace place(&customers);
        customers.setOrder("cbacctnum");
        // The customer must be found by exact number, and TERMS may stand anywhere in the
        // customer's own paid-by. A refusal returns before the row is written.
        const bool granted =
            customers.seek(Value(trimmed(t, Hdr::custnumbr)), engine::SeekMode::Exact) &&
            engine::upper(customers.text(d::AcctInfo::typepay)).find("TERMS") !=
                std::string::npos;
        if (!granted) {
            m_g.dialogs().ok("There's a problem.",
                             {"Cannot select terms for a customer not yet granted terms."});
            return Move::Stay;
        }
    }
    // The pick list may have moved the table while it was open, so the row is made current again
    // before the write.
    at(recno);
    if (!chosen.empty())
        t.replace(Hdr::typepay, Value(chosen));
    if (begins(t, Hdr::typepay, "CHECK"))
        return Move::CheckNumber;
    return Move::NextPayment;
}

MPayFrm::Move MPayFrm::checkNumberEntered(std::int64_t recno, const std::string& text) {
    if (!takesEntry(recno))
        return Move::Stay;
    rows().replace(Hdr::cnum, Value(text));
    return Move::NextPayment;
}

void MPayFrm::paidByTyped(std::int64_t recno, const std::string& text) {
    // Stores the text just as typed, without the pick list or its test for granted terms.
    if (takesEntry(recno))
        rows().replace(Hdr::typepay, Value(text));
}

// ---- the procedure, the report ----------------------------------------------------------------

void MultiPay(shell::Globals& g, const MultiPayServices& services) {
    if (g.workAreas().find(kMstrPayAlias) != nullptr)
        g.workAreas().select(kMstrPayAlias);
    // The window controller lives on the stack, so openWindow must not return until the window is
    // finished with it.
    MstrPay window(g, services);
    if (services.openWindow)
        services.openWindow(window);
}

void printPayments(shell::Globals& g, report::ReportWriter& writer, engine::Date start,
                   engine::Date end) {
    OpenTable& rows = g.workAreas().required(kMstrPayAlias, "MstrPay");
    // The report moves through the live work table, so its place is noted here and restored both
    // after a normal run and when the writer throws.
    const bool atEnd = rows.eof();
    const std::int64_t here = rows.recno();
    report::ReportRun run;
    run.layout = kMstrPayLayout;
    run.preview = true;
    run.values["today"] = Value(g.clock().today());
    run.values["start"] = Value(start);
    run.values["end"] = Value(end);
    report::OpenTableSource source(rows);
    try {
        writer.run(run, source);
    } catch (...) {
        if (!atEnd)
            rows.go(here);
        throw;
    }
    if (!atEnd)
        rows.go(here);
}

void registerMultiPay(shell::ProcedureRegistry& registry, shell::Globals& g,
                      MultiPayServices services) {
    // The registered procedure shares ownership of the services, so they last as long as it does.
    // The globals are held by reference and must outlive the registry entry.
    auto shared = std::make_shared<const MultiPayServices>(std::move(services));
    registry.add("MultiPay", [&g, shared] { MultiPay(g, *shared); });
}

} // namespace zentu::posting
