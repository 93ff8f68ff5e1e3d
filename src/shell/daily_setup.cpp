/*
 * Opens a workstation's business day and seeds the order numbering. openBusinessDay looks for a
 * cash row of today with cashDayKey and runs the setup dialog when it finds none. In the dialog,
 * okay() repeats the field checks, then sets gvWsDate and writes the opening row, and m_outcome
 * tells how it ended. The date and balance live in the WS record and the choice of another date in
 * OriginalValue, so open() has to run first to reset what an earlier run left. Get1stNo works
 * apart from this, on the order table.
 */
#include "shell/daily_setup.h"

#include "data/company.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/errors.h"
#include "engine/field_values.h"
#include "engine/open_table.h"
#include "platform/dates.h"
#include "shell/globals.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace zentu::shell {

namespace {

// These three values end the opening row's key. The seek and the append in writeOpeningRow must
// use the same ones, or a second setup of a date would not find the first row.
constexpr std::string_view kOpeningPay = "CASH";
constexpr std::string_view kOpeningAccount = "000000";
constexpr std::string_view kOpeningInvoice = "0000000";

std::string padded(std::string_view text, std::size_t width) {
    return engine::fitToWidth(text, static_cast<int>(width));
}

std::string upper(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for a negative char, which a
    // letter outside ASCII can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::size_t widthOf(const engine::OpenTable& table, std::string_view field) {
    return static_cast<std::size_t>(table.field(field).width);
}

void written(engine::OpenTable& table) {
    if (table.buffering() == engine::Buffering::Row) {
        table.update();
    }
}

} // namespace

std::string cashDayKey(const Globals& g, const engine::OpenTable& cashTrns, engine::Date date) {
    const std::size_t width = widthOf(cashTrns, data::CashTrns::wsid);
    // A gvWsIdULen beyond the column counts as the column's width: with a wsid of 8 characters, a
    // setting of 12 gives 8.
    const std::size_t counted = std::clamp<std::size_t>(g.gvWsIdULen, 0, width);
    return date.ymd8() + upper(padded(g.gvWsId, counted));
}

// DailySetup

DailySetup::DailySetup(Globals& g) : m_globals(g) {}

engine::OpenTable& DailySetup::ws() const {
    return m_globals.workAreas().required(data::WS::kTable, kTitle);
}

engine::OpenTable& DailySetup::cashTrns() const {
    return m_globals.workAreas().required(data::CashTrns::kTable, kTitle);
}

// The fields are bound to the workstation record: each change is written at once.
void DailySetup::writeWs(std::string_view field, const engine::Value& value) {
    engine::OpenTable& table = ws();
    table.replace(field, value);
    written(table);
}

void DailySetup::open() {
    m_globals.OriginalValue = engine::Value(0);
    // dateLeft() measures the chosen date against this value, so it must be set before the date
    // field can be left.
    m_globals.gvWsDate = m_globals.clock().today();
    m_confirmed = engine::Date();
    // Closed is the starting answer, so a dialog that goes away without okay() finishing counts as
    // closed.
    m_outcome = DayOpening::Closed;
}

std::string DailySetup::todayText() const {
    return platform::formatDate(m_globals.clock().today());
}

std::string DailySetup::weekdayText() const {
    static constexpr std::array<const char*, 7> kNames = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // dayOfWeek() counts from 1 for Sunday, so a Monday is 2 and takes index 1.
    return kNames[m_globals.clock().today().dayOfWeek() - 1];
}

DailySetupStep DailySetup::useDifferentDate() {
    // Without this flag okay() writes today over whatever date the record holds.
    m_globals.OriginalValue = engine::Value(1);
    return DailySetupStep::FocusDate;
}

bool DailySetup::differentDate() const {
    return m_globals.OriginalValue.number() == 1;
}

engine::Date DailySetup::date() const {
    return ws().date(data::WS::date);
}

void DailySetup::setDate(engine::Date date) {
    writeWs(data::WS::date, engine::Value(date));
}

DailySetupStep DailySetup::dateLeft() {
    const engine::Date today = m_globals.gvWsDate;
    const engine::Date chosen = date();
    // Text that is no date would record the day under no date at all.
    if (chosen.isEmpty()) {
        setDate(today);
        return DailySetupStep::FocusDate;
    }
    // Any later date passes here, even one in another year; okay() judges the year.
    if (chosen >= today) {
        return DailySetupStep::Stay;
    }
    platform::UserDialogs& dialogs = m_globals.dialogs();
    // The rights only have to begin with MASTER, so further text may follow it.
    if (!startsWith(m_globals.gvUserRights, "MASTER")) {
        dialogs.ok("Warning", {"Cannot set date before last date set without MASTER rights."});
        setDate(today);
        return DailySetupStep::FocusDate;
    }
    // Any answer but Ok counts as a refusal and puts the date back.
    if (dialogs.ask("User input required", {"Confirm date is okay."},
                    platform::Buttons::OkCancel) != platform::Answer::Ok) {
        dialogs.ok("Note", {"Date not set."});
        setDate(today);
        return DailySetupStep::FocusDate;
    }
    // Remembered so that okay() does not ask again for the same date. Confirming the 18th and then
    // entering the 17th brings the question back, since the two differ.
    m_confirmed = chosen;
    return DailySetupStep::Stay;
}

double DailySetup::balance() const {
    return ws().number(data::WS::stbal);
}

void DailySetup::setBalance(double balance) {
    writeWs(data::WS::stbal, engine::Value(balance));
}

DailySetupStep DailySetup::balanceLeft() {
    if (balance() >= 0) {
        return DailySetupStep::Stay;
    }
    m_globals.dialogs().wait(
        {"Cannot set opening balnce to a negative number.", std::chrono::milliseconds(0), true});
    // The negative amount is already in the WS record by now, so it has to be overwritten there
    // and not just refused.
    setBalance(0);
    return DailySetupStep::FocusBalance;
}

// gvWsDate and CashTrns are touched only after every check has passed; until then a refusal
// changes no more than the WS fields.
DailySetupStep DailySetup::okay() {
    const engine::Date today = m_globals.clock().today();

    // The checks: what the fields' own rules refuse is refused here too, whichever way the
    // button was reached.
    if (DailySetupStep step = balanceLeft(); step != DailySetupStep::Stay) {
        return step;
    }
    // WS.date may still hold the date of an earlier day, so it is used only when a different date
    // was asked for.
    if (!differentDate() || date().isEmpty()) {
        setDate(today);
    }
    if (date() < today && date() != m_confirmed) {
        if (DailySetupStep step = dateLeft(); step != DailySetupStep::Stay) {
            return step;
        }
    }
    // Only the years are compared. With the computer at 12/30/2026, 12/31/2026 is accepted, while
    // 1/1/2027 ends the program.
    if (date().year() > today.year()) {
        m_globals.dialogs().ok(
            "The date you entered would be in a new year.",
            {"The calendar in your PC says a new year has NOT YET started.",
             "To continue using the new year date, ",
             "you will need  to change you computer's calendar to reflect being in the new year."});
        m_globals.dialogs().ok("LEAVING PROGRAM.",
                               {"You need to use a date less than or equal to "
                                "your PC's date when you restart the program."});
        // The refused date is already in the WS record and would otherwise stay there as the date
        // last set.
        setDate(today);
        m_globals.selectedrn = 0;
        m_outcome = DayOpening::LaterYear;
        return DailySetupStep::Close;
    }

    // The day: the business date and its opening row.
    m_globals.gvWsDate = date();
    m_globals.selectedrn = writeOpeningRow(m_globals.gvWsDate, balance());
    m_outcome = DayOpening::Open;
    return DailySetupStep::Close;
}

std::int64_t DailySetup::writeOpeningRow(engine::Date date, double balance) {
    engine::OpenTable& cash = cashTrns();
    // The parts follow the order of the cashrpt key. typepay is padded to its column so the
    // account starts at its place: at width 5 the tail is "CASH ", "000000", "0000000".
    const std::string key = cashDayKey(m_globals, cash, date) +
                            upper(padded(kOpeningPay, widthOf(cash, data::CashTrns::typepay))) +
                            std::string(kOpeningAccount) + std::string(kOpeningInvoice);
    cash.setOrder("cashrpt");
    // The whole key is sought, so a cash payment of the same day under another account or invoice
    // is not overwritten.
    if (cash.seek(engine::Value(key), engine::SeekMode::Exact)) {
        cash.replace(data::CashTrns::payment, engine::Value(balance));
    } else {
        cash.append({
            {std::string(data::CashTrns::timestamp), engine::Value(engine::DateTime(date, 0))},
            {std::string(data::CashTrns::wsid), engine::Value(m_globals.gvWsId)},
            {std::string(data::CashTrns::typepay), engine::Value(kOpeningPay)},
            {std::string(data::CashTrns::acctnum), engine::Value(kOpeningAccount)},
            {std::string(data::CashTrns::invoicenbr), engine::Value(kOpeningInvoice)},
            {std::string(data::CashTrns::payment), engine::Value(balance)},
        });
    }
    written(cash);
    // Both branches leave the table on the opening row, so this is its number whether it was found
    // or appended.
    return cash.recno();
}

DailySetupStep DailySetup::closeBox() {
    m_outcome = DayOpening::Closed;
    return DailySetupStep::Close;
}

void openBusinessDay(Globals& g, const std::function<DayOpening()>& runDailySetup) {
    const engine::Date today = g.clock().today();
    engine::OpenTable& cash = g.workAreas().required(data::CashTrns::kTable, "start-up");
    cash.setOrder("cashrpt");
    // The key holds just date and workstation, so a row of any pay type, account or invoice counts
    // as the day being open.
    if (cash.seek(engine::Value(cashDayKey(g, cash, today)))) {
        g.gvWsDate = today;
    } else if (runDailySetup() == DayOpening::LaterYear) {
        // The handlers and traps go before the throw, so that none of them steps in while the
        // program ends. The host is optional, hence the test.
        g.errorHandler = {};
        if (ApplicationHost* host = g.host()) {
            host->removeKeyTraps();
            host->restoreDefaultMenuBar();
        }
        g.closeRequestHandler = {};
        throw ProgramEnd{0};
    }
    g.gvOneTimePostDt = g.gvWsDate;
}

// Get1stNo

Get1stNo::Get1stNo(Globals& g) : m_globals(g) {}

void Get1stNo::open() {
    m_globals.selectedrn = 0;
}

// Requires nextNumber to be at least 1, which useThisNumber ensures; 0 would put a minus sign
// among the digits.
std::string seedOrderNumber(std::int64_t nextNumber) {
    std::string digits = std::to_string(nextNumber - 1);
    if (digits.size() > 7) {
        // For 12345679 the number below is 12345678, and the seed becomes "2345678".
        return digits.substr(digits.size() - 7);
    }
    return std::string(7 - digits.size(), '0') + digits;
}

Get1stNoStep Get1stNo::useThisNumber(std::string_view entry) {
    // The number as the program reads a typed number: its leading digits, fractions dropped.
    const double typed = std::trunc(engine::Value(std::string(entry)).number());
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!(typed >= 1)) {
        m_globals.dialogs().ok("Entry not valid for an order number.",
                               {"Please enter a valid order number."});
        return Get1stNoStep::FocusNumber;
    }
    // Only the seed's last seven digits count, so a number of any length keeps them.
    const auto next = static_cast<std::int64_t>(std::fmod(typed - 1, 1e7)) + 1;

    engine::OpenTable& orders = m_globals.workAreas().required(data::Order::kTable, kTitle);
    orders.append({
        {std::string(data::Order::ordernumbr), engine::Value(seedOrderNumber(next))},
        {std::string(data::Order::status), engine::Value("POSTED")},
        {std::string(data::Order::orderdt), engine::Value(m_globals.clock().today())},
    });
    written(orders);
    // Here selectedrn is a plain yes or no for the caller, not a record number as after the Daily
    // Setup.
    m_globals.selectedrn = 1;
    return Get1stNoStep::Close;
}

Get1stNoStep Get1stNo::quit() {
    m_globals.selectedrn = 0;
    return Get1stNoStep::Close;
}

} // namespace zentu::shell
