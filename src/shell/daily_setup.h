// The opening of a workstation's day and the seed of the order numbers, as controllers without
// windows; their windows are in shell/widgets/daily_setup_dialog.h.
//
// DailySetup (module openfrm, "Daily Setup") fixes the business date gvWsDate and records the
// start-of-day cash drawer balance as the workstation's opening row in CashTrns: timestamp the
// business date at midnight, wsid gvWsId, typepay "CASH", acctnum "000000", invoicenbr
// "0000000", payment the balance. There is at most one opening row per workstation and date:
// a second setup of the same date replaces its payment. The dialog's fields are bound to the
// workstation record: WS.date (the date last set) and WS.stbal (the balance last entered, the
// next day's default).
//
// Get1stNo ("Enter a Number") seeds an empty order table so that numbering starts at the
// number chosen: it appends an empty finished order (status "POSTED", orderdt today) numbered
// one below it, as seven digits.
//
// Requires: WS open in a work area on the workstation's record, CashTrns open with its tag
// cashrpt (DailySetup); Order open (Get1stNo). A table that is not open throws
// engine::TableMissing.
#pragma once

#include "engine/value.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::shell {

class Globals;

enum class DailySetupStep {
    Stay,         // the focus stays where it is
    FocusDate,    // the date field keeps (or takes) the focus
    FocusBalance, // the balance field keeps the focus
    Close,        // the dialog closes
};

// How the Daily Setup ended.
enum class DayOpening {
    Open,      // the date was set and the opening row written; selectedrn is its record number
    LaterYear, // the date lay in a later year than the computer's: selectedrn 0, end the program
    Closed,    // closed by its close box: no row, gvWsDate today, selectedrn untouched
};

class DailySetup {
public:
    static constexpr const char* kTitle = "Daily Setup";

    explicit DailySetup(Globals& g);

    // On opening: no different date chosen (OriginalValue 0), gvWsDate := today.
    void open();
    // The labels: today's date ("12/21/2026") and its weekday ("Monday").
    std::string todayText() const;
    std::string weekdayText() const;

    // "Use A Different Date": the date field shows (OriginalValue 1) and takes the focus.
    DailySetupStep useDifferentDate();
    bool differentDate() const;

    engine::Date date() const; // WS.date
    void setDate(engine::Date date);
    // Leaving the date field: a date before today needs MASTER rights and a confirmation, else
    // it goes back to today; an empty date goes back to today.
    DailySetupStep dateLeft();

    double balance() const; // WS.stbal
    void setBalance(double balance);
    // Leaving the balance field: a negative balance becomes 0 after a note.
    DailySetupStep balanceLeft();

    // "Okay": sets the day, or refuses a date in a later year than the computer's. An earlier
    // date that the date field's rule has not passed yet goes through that rule first.
    DailySetupStep okay();
    // The close box records nothing.
    DailySetupStep closeBox();

    DayOpening outcome() const { return m_outcome; }

private:
    engine::OpenTable& ws() const;
    engine::OpenTable& cashTrns() const;
    void writeWs(std::string_view field, const engine::Value& value);
    std::int64_t writeOpeningRow(engine::Date date, double balance);

    Globals& m_globals;
    engine::Date m_confirmed; // the earlier date a MASTER confirmed
    DayOpening m_outcome = DayOpening::Closed;
};

// The key of tag cashrpt that the day's cash rows of this workstation begin with: the date as
// "YYYYMMDD" and the first gvWsIdULen characters of gvWsId, upper-cased and blank-padded to
// the width of CashTrns wsid.
std::string cashDayKey(const Globals& g, const engine::OpenTable& cashTrns, engine::Date date);

// Start-up's business date. When CashTrns (open in tag cashrpt) holds any cash row of today
// for this workstation (the opening row or a posted payment), gvWsDate is today. Otherwise the
// Daily Setup runs (`runDailySetup` shows it modally and says how it ended); when it refused a
// later year, the error handler, key traps, menu bar and close-request handler are removed and
// the program ends (ProgramEnd) without a further message. gvOneTimePostDt follows gvWsDate.
void openBusinessDay(Globals& g, const std::function<DayOpening()>& runDailySetup);

enum class Get1stNoStep { FocusNumber, Close };

class Get1stNo {
public:
    static constexpr const char* kTitle = "Enter a Number";

    explicit Get1stNo(Globals& g);

    void open(); // selectedrn := 0
    // "Use This Number": an entry whose number is below 1 (or no number) is refused with a
    // message and the field keeps the focus; otherwise the seed is appended, selectedrn := 1.
    Get1stNoStep useThisNumber(std::string_view entry);
    // "Quit": nothing is seeded, selectedrn := 0.
    Get1stNoStep quit();

private:
    Globals& m_globals;
};

// The seed's order number for a chosen next number: one below it, seven digits with leading
// zeros, the last seven digits when longer ("25" gives "0000024", "1" gives "0000000").
std::string seedOrderNumber(std::int64_t nextNumber);

} // namespace zentu::shell
