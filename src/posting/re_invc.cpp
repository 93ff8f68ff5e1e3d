/*
 * Makes the next order of each recurring schedule that has come due. ReInvc opens the schedule and
 * NewReps tables, walks the schedules in record order and calls MkRepeat for those scheduleDue
 * accepts. MkRepeat copies the template order into the shared working order, gives it the
 * schedule's dates and saves it through OrdPlace, whose inSaveStep callback moves the schedule on.
 * The date functions work on values alone, and both ReInvc and MkRepeat rely on the schedule table
 * standing on the record being handled. The working order is overwritten on the way, so SafeExit
 * must have agreed first.
 */
#include "posting/re_invc.h"

#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "orders/ord_book.h"
#include "orders/ordrload.h"
#include "orders/time_quantities.h"
#include "orders/working_order.h"
#include "platform/dates.h"
#include "shell/open_dbfs.h"
#include "shell/procedure_registry.h"

#include <chrono>
#include <cstdio>

namespace zentu::posting {

namespace {

namespace R = data::Repeats;
namespace N = data::NewReps;
namespace Hdr = data::Order;
namespace Line = data::OrdItem;
using engine::Date;
using engine::OpenTable;
using engine::Value;

enum class Period { Day, Week, Month, Year, Other };

// Only the beginning of the name counts, in any case: "Months" and "monthly" both give Month. A
// name such as "DAILY", which does not begin with DAY, gives Other.
Period periodOf(const std::string& periodname) {
    const std::string name = engine::upper(std::string(engine::trim(periodname)));
    if (name.starts_with("DAY")) {
        return Period::Day;
    }
    if (name.starts_with("WEEK")) {
        return Period::Week;
    }
    if (name.starts_with("MONTH")) {
        return Period::Month;
    }
    if (name.starts_with("YEAR")) {
        return Period::Year;
    }
    return Period::Other;
}

// A number as the schedule keeps it: its numeric value, zero-padded (text that is no number
// reads as 0).
std::string padded(const std::string& text, int width) {
    // Fractions are dropped, negative values become 0 and short numbers gain zeros: "123" with
    // width 6 gives "000123". The width is a minimum, so a longer number keeps its digits.
    const auto value = static_cast<long long>(Value(text).number());
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value < 0 ? 0 : value);
    return buffer;
}

// The order work area's tag and record, put back on every way out.
class OrderPlace {
public:
    explicit OrderPlace(OpenTable& order)
        : m_order(order), m_tag(order.order()), m_atEnd(order.eof()),
          m_recno(order.eof() ? 0 : order.recno()) {}
    // The tag goes back first and the record after it. A table that stood at eof gets only its tag
    // back, since it had no record to return to.
    ~OrderPlace() {
        m_order.setOrder(m_tag);
        if (!m_atEnd && m_recno > 0) {
            m_order.go(m_recno);
        }
    }
    OrderPlace(const OrderPlace&) = delete;
    OrderPlace& operator=(const OrderPlace&) = delete;

private:
    OpenTable& m_order;
    std::string m_tag;
    bool m_atEnd;
    std::int64_t m_recno;
};

// The working order loaded, changed and cleared with the order windows left alone.
class WithoutWindows {
public:
    explicit WithoutWindows(shell::Globals& g) : m_g(g), m_was(g.notupdatingforms) {
        g.notupdatingforms = true;
    }
    // The earlier value is put back instead of false, so a caller that had already silenced the
    // windows keeps them silent.
    ~WithoutWindows() { m_g.notupdatingforms = m_was; }
    WithoutWindows(const WithoutWindows&) = delete;
    WithoutWindows& operator=(const WithoutWindows&) = delete;

private:
    shell::Globals& m_g;
    bool m_was;
};

// The new order's header: a new order of the schedule's dates, cleared, no holds.
void newOrderHeader(shell::Globals& g, OpenTable& header, const ScheduleDates& dates) {
    header.go(1);
    // These fields were copied from the template and must not carry over: its number, status and
    // invoice and shipping dates belong to the old order. The blank number stays in place until
    // placing, and the new one is read back from this field.
    header.replace({{Hdr::ordernumbr, Value(std::string())},
                    {Hdr::status, Value("PLACED")},
                    {Hdr::toshipdt, Value(dates.nextstdt)},
                    {Hdr::instoredt, Value(dates.nextendt)},
                    {Hdr::invoicedt, Value(Date())},
                    {Hdr::shippeddt, Value(Date())},
                    {Hdr::cleardt, Value(g.gvWsDate)},
                    {Hdr::cleared, Value("Y")}});
    for (int n = 1; n <= Hdr::kHolds; ++n) {
        header.replace(Hdr::orderhold(n), Value(false));
    }
    header.update();
}

// The period text on the first blank working line, as a text line.
void addPeriodLine(OpenTable& lines, const std::string& text) {
    // Lines are tried by record number and the first with a blank part number is filled. When
    // there is none, the order goes on without its period text.
    for (std::int64_t n = 1; n <= lines.recordCount(); ++n) {
        lines.go(n);
        if (!engine::isBlank(lines.text(Line::partnumbr))) {
            continue;
        }
        // The whole text goes to xitmtxt; partdesc gets only as much as its field is wide.
        const std::size_t width = static_cast<std::size_t>(lines.field(Line::partdesc).width);
        lines.replace({{Line::partnumbr, Value("X")},
                       {Line::xitmtxt, Value(text)},
                       {Line::partdesc, Value(text.substr(0, width))}});
        lines.update();
        return;
    }
}

} // namespace

Date moveMonths(Date date, int months) {
    if (date.isEmpty()) {
        return date;
    }
    // Months are counted from year 0 so that division gives the year and the remainder the month.
    // 31 January 2023 plus 1 is 2023 * 12 + 0 + 1 = 24277, which is year 2023, remainder 1, so
    // February.
    const int total = date.year() * 12 + (date.month() - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    int day = date.day();
    // The day steps back until the month has it, so 31 January moves to 28 or 29 February. It
    // stops at 28 at the latest, which each month has.
    while (day > 28 && !Date::isValidYmd(year, month, day)) {
        --day;
    }
    return Date::fromYmd(year, month, day);
}

Date goYear(Date date, int years) {
    if (date.isEmpty()) {
        return date;
    }
    const int year = date.year() + years;
    int day = date.day();
    // The year changes but the month does not, so only 29 February can fail here: 29 February 2024
    // plus one year becomes 28 February 2025.
    if (!Date::isValidYmd(year, date.month(), day)) {
        day = 28; // 29 February in a year without it
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), day, year);
    return platform::parseDate(text);
}

ScheduleDates firstOrderDates(const std::string& periodname, int f, Date nextbkdt) {
    // A first order starts on its booking date; only the end depends on the period.
    ScheduleDates dates{nextbkdt, nextbkdt, {}};
    switch (periodOf(periodname)) {
    case Period::Day:
        dates.nextendt = nextbkdt.addDays(f);
        break;
    case Period::Week:
        dates.nextendt = nextbkdt.addDays(7 * f);
        break;
    case Period::Month:
        // A month period ends the day before the next one starts: 1 March with f = 1 gives 1 April
        // less a day, 31 March. The other periods end on the date reached itself, so a week from 1
        // March ends on 8 March.
        dates.nextendt = moveMonths(nextbkdt, f).addDays(-1);
        break;
    case Period::Year:
        dates.nextendt = goYear(nextbkdt, f);
        break;
    case Period::Other:
        dates.nextendt = nextbkdt.addDays(f);
        break;
    }
    return dates;
}

// For the named periods the new end is worked out from the old start, two periods on, and the old
// end is not used. A weekly schedule starting 1 March with f = 1 next starts on 8 March and ends
// on 15 March.
ScheduleDates advancedDates(const std::string& periodname, int f, const ScheduleDates& made) {
    switch (periodOf(periodname)) {
    case Period::Day:
        return {made.nextbkdt.addDays(f), made.nextstdt.addDays(f), made.nextstdt.addDays(2 * f)};
    case Period::Week:
        return {made.nextbkdt.addDays(7 * f), made.nextstdt.addDays(7 * f),
                made.nextstdt.addDays(14 * f)};
    case Period::Month:
        // Counting from the start keeps month ends right: a start of 1 February 2023 with f = 1
        // gives 1 April less a day, 31 March, whereas moving the old end of 28 February by a month
        // would give 28 March.
        return {moveMonths(made.nextbkdt, f), moveMonths(made.nextstdt, f),
                moveMonths(made.nextstdt, 2 * f).addDays(-1)};
    case Period::Year:
        return {goYear(made.nextbkdt, f), goYear(made.nextstdt, f), goYear(made.nextstdt, 2 * f)};
    case Period::Other:
        break;
    }
    // With no known period, all three dates move by f days, so the order keeps its length.
    return {made.nextbkdt.addDays(f), made.nextstdt.addDays(f), made.nextendt.addDays(f)};
}

bool scheduleDue(const OpenTable& repeats, Date today) {
    if (repeats.eof() || repeats.isDeleted()) {
        return false;
    }
    const Date next = repeats.date(R::nextbkdt);
    // An empty date or one up to 1 January 1990 counts as no next booking, so the schedule is
    // never due.
    if (next.isEmpty() || next <= Date::fromYmd(1990, 1, 1)) {
        return false;
    }
    const auto offset = static_cast<std::int64_t>(repeats.number(R::bkoffset));
    // The offset shifts the day an order is made: a booking date of 20 June with offset -5 is due
    // from 15 June, with offset 5 from 25 June. A date already past stays due.
    return next.addDays(offset) <= today;
}

std::optional<std::string> periodLine(const std::string& perioddesc, Date out, Date in) {
    static const std::string kStart = "START_DATE";
    static const std::string kEnd = "END___DATE";
    std::string text = perioddesc;
    const std::size_t start = text.find(kStart);
    const bool hasEnd = text.find(kEnd) != std::string::npos;
    if (start == std::string::npos && !hasEnd) {
        return std::nullopt;
    }
    if (start != std::string::npos) {
        text.replace(start, kStart.size(), platform::formatDate(out));
    }
    // The end mark is looked up again because replacing the start mark may have moved it. Only the
    // first of each mark is replaced.
    const std::size_t end = text.find(kEnd);
    if (end != std::string::npos) {
        text.replace(end, kEnd.size(), platform::formatDate(in));
    }
    return text;
}

std::optional<std::string> MkRepeat(shell::Globals& g, const RecurringServices& services) {
    auto& areas = g.workAreas();
    OpenTable& schedule = areas.required(kRepeatsAlias, "MkRepeat");
    OpenTable& order = areas.required(Hdr::kTable, "MkRepeat");
    if (schedule.eof() || schedule.isDeleted()) {
        return std::nullopt;
    }
    // Declared before the first seek so that the order table's place comes back on each return
    // below.
    OrderPlace orderPlace(order);

    // 1. The numbers as the schedule keeps them, and the dates of a first order.
    const std::string account = padded(schedule.text(R::acctnum), 6);
    // The seek below uses an exact key, so the number needs its seven digits: "1234" is looked up
    // as "0001234".
    const std::string templateNumber = padded(schedule.text(R::order2copy), 7);
    schedule.replace({{R::acctnum, Value(account)}, {R::order2copy, Value(templateNumber)}});
    const std::string periodname = schedule.text(R::periodname);
    const int f = static_cast<int>(schedule.number(R::frequency));
    const Date stdt = schedule.date(R::stdt);
    // A start date that is empty or before 2000 means no order has been made yet, so the first
    // dates are worked out from the booking date. Otherwise the ones left by the last advance are
    // used.
    if (stdt.isEmpty() || stdt < Date::fromYmd(2000, 1, 1)) {
        const ScheduleDates first = firstOrderDates(periodname, f, schedule.date(R::nextbkdt));
        schedule.replace(
            {{R::nextstdt, Value(first.nextstdt)}, {R::nextendt, Value(first.nextendt)}});
    }
    schedule.update();
    // Kept as values because the save step overwrites these same fields with the following
    // period's dates.
    const ScheduleDates made{schedule.date(R::nextbkdt), schedule.date(R::nextstdt),
                             schedule.date(R::nextendt)};

    // 2. The template.
    order.setOrder("ordernumbr");
    if (!order.seek(Value(templateNumber), engine::SeekMode::Exact)) {
        g.dialogs().ok("Order not found.", {"Cannot make repeat for order: " + templateNumber});
        return std::nullopt;
    }
    // The accounts are compared as numbers, so "123" and "000123" are the same customer.
    const bool otherCustomer =
        Value(order.text(Hdr::custnumbr)).number() != Value(account).number();

    // 3. The new order in the working order: loaded for the schedule's customer, its dates,
    //    its bookings under the blank number and its period line.
    WithoutWindows quiet(g);
    const orders::WorkingOrderServices& working = services.placing.working;
    // Ordrload is given no order number, so it must follow the seek that puts the order table on
    // the template. When the load fails, OrdInit clears the working order before leaving.
    if (!orders::Ordrload(g, working, otherCustomer ? account : std::string())) {
        orders::OrdInit(g, working);
        return std::nullopt;
    }
    OpenTable& header = areas.required(data::TmpOrder::kTable, "MkRepeat");
    OpenTable& lines = areas.required(data::TmpItems::kTable, "MkRepeat");
    newOrderHeader(g, header, made);
    // Kept for the bookings: if placing fails, the SUBTRACT has to name the same number and dates
    // as the ADD, and the header is not relied on for that.
    const std::string blankNumber = header.text(Hdr::ordernumbr);
    const bool books = orders::InvtItem(g);
    if (books) {
        orders::OrdBook(g, services.booking, blankNumber, "ADD", Value(made.nextstdt),
                        Value(made.nextendt));
    }
    if (const auto text = periodLine(schedule.text(R::perioddesc), made.nextstdt, made.nextendt)) {
        addPeriodLine(lines, *text);
    }

    // 4. The save, the schedule's advance and its NewReps row, in one step.
    orders::PlacingServices placing = services.placing;
    OpenTable& newReps = areas.required(kNewRepsAlias, "MkRepeat");
    // The callback holds references to locals of this function, which is sound because OrdPlace is
    // called before they go out of scope. It is set on a copy, so the caller's services stay as
    // they were.
    placing.inSaveStep = [&](shell::Globals&, const std::string& number) {
        const ScheduleDates next = advancedDates(periodname, f, made);
        // The dates just used become the last order's dates and the next period takes their place.
        // ivcdt is emptied because it belongs to the order before; PostMany stamps it again when
        // this one is posted.
        schedule.replace({{R::ordernumbr, Value(number)},
                          {R::bkdt, Value(made.nextbkdt)},
                          {R::stdt, Value(made.nextstdt)},
                          {R::endt, Value(made.nextendt)},
                          {R::ivcdt, Value(Date())},
                          {R::nextbkdt, Value(next.nextbkdt)},
                          {R::nextstdt, Value(next.nextstdt)},
                          {R::nextendt, Value(next.nextendt)}});
        schedule.update();
        newReps.append({{std::string(N::ordernumbr), Value(number)},
                        {std::string(N::custnumbr), Value(account)},
                        {std::string(N::custname), schedule.value(R::acctnam)},
                        {std::string(N::startdate), Value(made.nextstdt)},
                        {std::string(N::enddate), Value(made.nextendt)}});
        newReps.update();
    };
    std::optional<std::string> number;
    // Only a placed order gives a number. Otherwise the bookings made above are taken back and the
    // empty result tells ReInvc not to count the schedule.
    if (orders::OrdPlace(g, placing)) {
        header.go(1);
        number = header.text(Hdr::ordernumbr);
    } else if (books) {
        orders::OrdBook(g, services.booking, blankNumber, "SUBTRACT", Value(made.nextstdt),
                        Value(made.nextendt));
    }
    orders::OrdInit(g, working);
    return number;
}

void ReInvc(shell::Globals& g, const RecurringServices& services) {
    auto& areas = g.workAreas();
    if (!shell::folderHolds(g, g.datadir, R::kTable)) {
        g.dialogs().note("No file found for this operation.", std::chrono::seconds(5));
        return;
    }
    // Asked before any table is opened, since the run reuses the working order and would overwrite
    // what the user has in it.
    if (!orders::SafeExit(g, services.placing.working)) {
        return;
    }
    engine::SelectionGuard keepSelection(areas);
    const auto data = shell::folderStore(g, g.datadir);
    // An existing NewReps is opened as it is and not emptied, so new rows follow those already
    // there.
    if (!areas.find(kNewRepsAlias)) {
        if (!data->hasTable(N::kTable)) {
            data->createTable(N::definition());
        }
        areas.use(data, N::kTable, engine::UseMode::Shared, engine::Buffering::None, kNewRepsAlias);
    }
    if (!areas.find(kRepeatsAlias)) {
        areas.use(data, R::kTable, engine::UseMode::Shared, engine::Buffering::None, kRepeatsAlias);
    }
    OpenTable& schedule = areas.required(kRepeatsAlias, "ReInvc");
    const std::string tag = schedule.order();
    // The walk goes in record order because MkRepeat rewrites the schedule's dates and numbers on
    // the way; under a tag built on such a field, a changed record could move and be skipped or
    // met twice.
    schedule.setOrder({});

    int made = 0;
    // Read once, so a run that passes midnight judges the schedules by the same day.
    const Date today = g.clock().today();
    for (schedule.goTop(); !schedule.eof(); schedule.skip()) {
        // MkRepeat is called at most once per schedule, so one that is several periods behind gets
        // one order in this run and the next in a later run. A schedule that fails is not counted
        // and the walk goes on.
        if (scheduleDue(schedule, today) && MkRepeat(g, services)) {
            ++made;
        }
    }
    schedule.setOrder(tag);

    char count[8];
    std::snprintf(count, sizeof count, "%5d", made);
    g.dialogs().note(std::string("Orders created: ") + count, std::chrono::seconds(10));
}

void registerRecurringOrders(shell::ProcedureRegistry& registry, shell::Globals& g,
                             RecurringServices services) {
    // Both registered procedures share this one copy, which lives as long as they do. Globals is
    // held by reference and must outlive the registry.
    auto shared = std::make_shared<const RecurringServices>(std::move(services));
    registry.add("ReInvc", [&g, shared] { ReInvc(g, *shared); });
    registry.add("MkRepeat", [&g, shared] {
        // Run by name, MkRepeat works on the record the schedule table stands on, without asking
        // whether it is due. It needs both tables open, so it does nothing when either is closed.
        if (g.workAreas().find(kRepeatsAlias) && g.workAreas().find(kNewRepsAlias)) {
            MkRepeat(g, *shared);
        }
    });
}

} // namespace zentu::posting
