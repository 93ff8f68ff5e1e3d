/*
 * Sums one item's journal rows for a period and keeps the result boxes and the two panes in step
 * with them. Everything runs through refresh(): it settles which item is current, aims the
 * additions area at it, walks the journal once for the figures, then refills the losses work table
 * and sums the reductions from that. Entry windows, the editor and the calendars are followed by a
 * refresh, while a typed date only changes the period kept in the globals. The tables invt and
 * invttrac must be open as work areas before the form is made.
 */
#include "records/invt_trk.h"

#include "data/company.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "items/company_settings.h"
#include "orders/line_booking.h"
#include "shell/open_dbfs.h"
#include "records/stock_entries.h"
#include "ui/window_registry.h"

#include <chrono>
#include <cstdio>

namespace zentu::records {

namespace Invt = data::Invt;
namespace Trac = data::InvtTrac;
using engine::OpenTable;
using engine::SeekMode;
using engine::Value;

namespace {

constexpr std::chrono::milliseconds kDNote{5000};

// Cuts or fills with blanks to exactly `width` characters, because rows are matched on the full
// itemnum field: "AB12" at 15 becomes AB12 and eleven blanks. An unpadded key would fail the
// equality tests in refresh() and in the filters.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// An empty date gives an empty box rather than a row of zeros; 5 March 2024 gives 03/05/2024.
std::string mdy(const engine::Date& date) {
    if (date.isEmpty())
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(), date.year());
    return text;
}

// Takes month, day and year in that order and yields nothing unless all three are read and form a
// real date, so 2/30/2024 is refused and the caller keeps its earlier date. No century is added to
// a short year here.
std::optional<engine::Date> typedDate(const std::string& text) {
    int month = 0, day = 0, year = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d", &month, &day, &year) == 3 &&
        engine::Date::isValidYmd(year, month, day))
        return engine::Date::fromYmd(year, month, day);
    return std::nullopt;
}

bool beginsWith(const std::string& text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

OpenTable& invtArea(shell::Globals& g) {
    return g.workAreas().required(Invt::kTable, kInvtTrkM);
}

OpenTable& journalArea(shell::Globals& g) {
    return g.workAreas().required(Trac::kTable, kInvtTrkM);
}

// The reason is trimmed and upper-cased first, so "paid by check" counts as paid. Only its
// beginning decides and the first match wins; a blank or unfamiliar reason goes to unknown. Each
// amount lands in exactly one of the five sums, which together make up the losses figure.
void addToReasonGroup(TrackingFigures& f, const std::string& reason, double amount) {
    const std::string r = engine::upper(engine::trim(reason));
    if (beginsWith(r, "DWL") || beginsWith(r, "DAMAGE WAIVER"))
        f.damageWaiver += amount;
    else if (beginsWith(r, "PAID"))
        f.paid += amount;
    else if (beginsWith(r, "WRITE-OFF") || beginsWith(r, "WRITE OFF"))
        f.writeOff += amount;
    else if (beginsWith(r, "RETIRED"))
        f.retired += amount;
    else
        f.unknown += amount;
}

// Shown without waiting; the next note replaces it.
void invalidRange(shell::Globals& g) {
    g.dialogs().wait({"Invalid date range not permitted.", std::chrono::milliseconds(0), false, true});
}

} // namespace

void makeCompanyWideItem(shell::Globals& g) {
    OpenTable* company = g.workAreas().find(data::CmInvt::kTable);
    OpenTable& items = invtArea(g);
    if (!company || !g.gvMultiSite || items.eof() || engine::isBlank(items.text(Invt::part_numbr)))
        return;
    // The exact seek needs the item number tag; CmInvt is left on this order afterwards.
    company->setOrder("itemnum");
    if (company->seek(Value(items.text(Invt::part_numbr)), SeekMode::Exact))
        return;
    if (g.dialogs().ask("Item not yet in company-wide inventory.",
                        {"Is this a new item to the company?"}) != platform::Answer::Yes)
        return;
    // Pending edits of the item are written first, so that invt holds the same values as the
    // record appended to CmInvt.
    if (items.isModified())
        items.update();
    company->append(items.scatter());
    company->update();
}

void InvtTrk(shell::Globals& g, const InvtTrkServices& services) {
    if (items::companyFlag(g, data::CoCtrl::lockonhand)) {
        // Zeroed before the dialog, because selectedrn carries its answer: a cancelled dialog, or
        // none supplied, leaves 0 and the window stays shut.
        g.selectedrn = 0;
        if (services.getPswd1)
            services.getPswd1();
        if (g.selectedrn == 0)
            return;
    }
    // Must be made before the select below, or it would remember the journal instead of the
    // caller's own work area.
    orders::lines::CallerPlace caller(g);
    g.workAreas().select(Trac::kTable);
    if (services.windows)
        services.windows->open(kInvtTrkM);
}

// ---- InvtTrkForm ------------------------------------------------------------------------------

InvtTrkForm::InvtTrkForm(shell::Globals& g, InvtTrkServices services)
    : m_g(g), m_services(std::move(services)) {
    // The period has to stand in the globals before refresh() reads it. That refresh can end in
    // the item search, and a search without a choice closes the form, in which case the
    // company-wide question is not asked.
    const engine::Date today = m_g.clock().today();
    m_g.gvItStDt = engine::Date::fromYmd(today.year(), 1, 1);
    m_g.gvItEnDt = today;
    refresh();
    if (!m_closed)
        companyWideCheck();
}

InvtTrkForm::~InvtTrkForm() = default;

std::string InvtTrkForm::itemText() const {
    return m_itemNum + "  " + m_itemDesc;
}

std::string InvtTrkForm::startText() const {
    return mdy(m_g.gvItStDt);
}

std::string InvtTrkForm::endText() const {
    return mdy(m_g.gvItEnDt);
}

// With no current item this is 15 blanks, not an empty string.
std::string InvtTrkForm::key() const {
    return padded(m_itemNum, 15);
}

// The area is made on the first call and reused until done() drops it, but filter and position are
// renewed at every call. A pane in the middle of reading is therefore sent back to the item's
// first addition by another call.
OpenTable& InvtTrkForm::additions() {
    if (!m_additions) {
        OpenTable& journal = journalArea(m_g);
        m_additions = std::make_unique<OpenTable>(journal.storePtr(), Trac::kTable,
                                                  engine::UseMode::Shared,
                                                  engine::Buffering::None, "invttrac_additions");
        m_additions->setShowDeleted(false);
        m_additions->setOrder("itemnumtm");
    }
    // The filter reads the item and the period as they stand at each Refresh.
    const std::string k = key();
    const engine::Date start = m_g.gvItStDt;
    const engine::Date end = m_g.gvItEnDt;
    // Key and dates are captured by value, since the filter stays on the area after this call has
    // returned. Both ends of the period are included.
    m_additions->setFilter([k, start, end](const OpenTable& row) {
        const engine::Date date = row.date(Trac::trandate);
        return row.text(Trac::itemnum) == k && date >= start && date <= end &&
               engine::trim(row.text(Trac::trancode)) == "A";
    });
    // On the item's rows, found by their key rather than by filtering the journal from its top.
    m_additions->seek(Value(k), SeekMode::Prefix);
    return *m_additions;
}

// Figures are gathered in a local and reach m_figures only at the very end. When the handed-over
// number is not found, this call gives way to findItem(), which either closes the form or runs a
// refresh of its own.
void InvtTrkForm::refresh() {
    OpenTable& items = invtArea(m_g);

    // 1. The hand-over.
    if (!engine::isBlank(m_g.gvItItemNum) &&
        engine::trim(m_g.gvItItemNum) != engine::trim(m_itemNum)) {
        const std::string number = padded(engine::upper(engine::trim(m_g.gvItItemNum)), 15);
        // Emptied before the seek: were the number still set when the seek fails, the refresh
        // inside findItem() would look for the same missing item again.
        m_g.gvItItemNum.clear();
        items.setOrder("itemnum");
        if (!items.seek(Value(number), SeekMode::Exact)) {
            findItem();
            return;
        }
    }

    // 2. The item as invt now stands.
    m_itemNum = items.eof() ? std::string() : std::string(engine::trimRight(items.text(Invt::part_numbr)));
    m_itemDesc = items.eof() ? std::string() : std::string(engine::trimRight(items.text(Invt::desc)));

    // 3.-5. The panes start again.
    m_losses.reset();
    additions();

    // 6.-7. One walk of the item's rows in time order: the run, from the first row dated on or
    // after the start to the first dated after the end, and every loss of the period, which a
    // back-dated row recorded after the run still is.
    TrackingFigures f;
    const std::string k = key();
    const engine::Date start = m_g.gvItStDt;
    const engine::Date end = m_g.gvItEnDt;
    std::vector<engine::RecordValues> lossRows;
    OpenTable journal(journalArea(m_g).storePtr(), Trac::kTable, engine::UseMode::Shared,
                      engine::Buffering::None, "invttrac_run");
    journal.setShowDeleted(false);
    journal.setOrder("itemnumtm");
    if (!journal.seek(Value(k), SeekMode::Prefix) || journal.text(Trac::itemnum) != k) {
        // The mark for an item without journal rows; the other figures stay 0. An item that has
        // rows, but none in the period, keeps a starting figure of 0 instead.
        f.starting = -999;
    } else {
        // For a period of 3/1 to 3/31 and rows dated 2/20, 3/5, 2/27, 4/2, 3/10 in time order:
        // 2/20 is passed over, 3/5 opens the run, 2/27 counts because the run is already open, 4/2
        // ends it, and 3/10 is used only if it is a loss.
        bool inRun = false;
        bool runEnded = false;
        bool startTaken = false;
        for (; !journal.eof() && journal.text(Trac::itemnum) == k; journal.skip()) {
            const engine::Date date = journal.date(Trac::trandate);
            const std::string code(engine::trim(journal.text(Trac::trancode)));
            // Has to come before the run test, whose continue would drop the losses recorded
            // outside the run.
            if (code == "L" && date >= start && date <= end)
                lossRows.push_back(journal.scatter());
            if (runEnded || (!inRun && date < start))
                continue;
            if (date > end) {
                runEnded = true;
                continue;
            }
            inRun = true;
            const double balance = journal.number(Trac::newbalance);
            const double amount = journal.number(Trac::tranamt);
            const std::string kind(engine::trim(journal.text(Trac::vendorcust)));
            // Zero balances are passed over for the starting figure, while the ending figure
            // follows each row of the run: balances 0, 12, 9 give starting 12 and ending 9.
            if (!startTaken && balance != 0) {
                f.starting = balance;
                startTaken = true;
            }
            f.ending = balance;
            if (code == "A") {
                f.additions += amount;
                if (kind == "P")
                    f.countAdditions += amount;
                // Each purchase overwrites the price, so the latest one in the run remains.
                if (kind == "V") {
                    f.purchases += amount;
                    f.lastPrice = journal.number(Trac::price);
                }
            }
            if (beginsWith(engine::upper(engine::trim(journal.text(Trac::acctname))),
                           "PHYSICAL COUNT"))
                f.lastCount = date;
        }
        // The last purchase price times the ending balance: 4.50 and 9 give 40.50. Without a
        // purchase in the run the price is 0, and the value with it.
        f.value = f.lastPrice * f.ending;
    }

    // 7.-8. The period's reductions in their work table, and their figures.
    remakeLosses(lossRows);
    // Summed from the work table rather than from the gathered rows, so that boxes and pane rest
    // on the same records.
    for (m_losses->goTop(); !m_losses->eof(); m_losses->skip()) {
        const double amount = m_losses->number(Trac::tranamt);
        f.losses += amount;
        if (engine::trim(m_losses->text(Trac::vendorcust)) == "P")
            f.countLosses += amount;
        addToReasonGroup(f, m_losses->text(Trac::reason), amount);
    }
    // The loop left the table past its last row; the pane starts on the first.
    m_losses->goTop();
    m_figures = f;
}

// The work table takes its structure from the journal, so the scattered journal rows fit it field
// by field. No rows leave an empty table, not a missing one.
void InvtTrkForm::remakeLosses(const std::vector<engine::RecordValues>& rows) {
    OpenTable& journal = journalArea(m_g);
    std::shared_ptr<engine::Store> temp = shell::folderStore(m_g, m_g.tempdir, true);
    {
        // The commit is reached only after the last row is appended, so a failure on the way does
        // not commit a half-filled table. The block also closes the filling area before m_losses
        // opens the same table.
        engine::StoreTransaction step(*temp);
        if (temp->hasTable(kLossesTable))
            temp->eraseTable(kLossesTable);
        journal.store().copyTable(Trac::kTable, *temp, kLossesTable,
                                  engine::Store::CopyMode::StructureOnly);
        OpenTable copy(temp, kLossesTable, engine::UseMode::Shared, engine::Buffering::None,
                       "losses_copy");
        for (const engine::RecordValues& row : rows)
            copy.append(row);
        step.commit();
    }
    m_losses = std::make_unique<OpenTable>(temp, kLossesTable, engine::UseMode::Shared,
                                           engine::Buffering::None, std::string(kLossesTable));
}

void InvtTrkForm::findItem() {
    // Goes in as 2 and is read back as the answer. If no search is supplied the 2 stands, and the
    // form simply refreshes on the current invt record.
    m_g.selectedrn = 2;
    if (m_services.findItem)
        m_services.findItem();
    if (m_g.selectedrn == 0) {
        done();
        return;
    }
    companyWideCheck();
    refresh();
}

void InvtTrkForm::companyWideCheck() {
    makeCompanyWideItem(m_g);
    m_g.workAreas().select(Invt::kTable);
}

// The order set here is for the entry window; the form's own reading does not depend on it, as
// refresh() and additions() use separate areas with their own order.
void InvtTrkForm::openEntry(const char* window) {
    companyWideCheck();
    journalArea(m_g).setOrder("itemnumdt");
    if (m_services.windows)
        m_services.windows->open(window);
    // The form may have been closed while the entry window was open, and a refresh would then
    // reopen the tables that done() released.
    if (!m_closed)
        refresh();
}

void InvtTrkForm::recordAddition() {
    openEntry(kInvtAdd);
}

// Hands over the current item and empties the party, order, reason and quantity, so that nothing
// of an earlier entry is carried into the new one.
void InvtTrkForm::recordReduction() {
    OpenTable& items = invtArea(m_g);
    m_g.gvItItemNum = items.eof() ? std::string() : items.text(Invt::part_numbr);
    m_g.gvItItemDesc = items.eof() ? std::string() : items.text(Invt::desc);
    m_g.gvItAcctNum.clear();
    m_g.gvItAcctNam.clear();
    m_g.gvItOrdNum.clear();
    m_g.gvItReason.clear();
    m_g.gvItQty = 0;
    openEntry(kInvtLoss);
}

void InvtTrkForm::recordCount() {
    openEntry(kInvtCnt);
}

void InvtTrkForm::editTrackingData() {
    OpenTable& journal = journalArea(m_g);
    const std::string k = key();
    // This filter goes on the shared journal area itself, because that is the one the editor works
    // in.
    journal.setFilter([k](const OpenTable& row) { return row.text(Trac::itemnum) == k; });
    journal.setOrder("itemnumtm");
    journal.goTop();
    // The filter must come off on both ways out, an exception included; left on, it would hide all
    // other items from whoever uses the journal area next.
    try {
        if (m_services.windows)
            m_services.windows->open(kInvtTracEditor);
    } catch (...) {
        journal.clearFilter();
        throw;
    }
    journal.clearFilter();
    refresh();
}

void InvtTrkForm::typeStart(const std::string& text) {
    if (const auto date = typedDate(text))
        m_g.gvItStDt = *date;
}

void InvtTrkForm::typeEnd(const std::string& text) {
    if (const auto date = typedDate(text))
        m_g.gvItEnDt = *date;
}

void InvtTrkForm::startCalendar() {
    // Emptied first, so that a calendar closed without a pick is told from one that answers.
    // Without a pick the period stays; a pick later than the end is refused with a note.
    m_g.caldate = {};
    if (m_services.calendar)
        m_services.calendar();
    const engine::Date picked = m_g.caldate;
    if (!picked.isEmpty()) {
        if (picked <= m_g.gvItEnDt)
            m_g.gvItStDt = picked;
        else
            invalidRange(m_g);
    }
    refresh();
}

void InvtTrkForm::endCalendar() {
    m_g.caldate = {};
    if (m_services.calendar)
        m_services.calendar();
    const engine::Date picked = m_g.caldate;
    // A pick equal to the start is accepted and makes a period of one day.
    if (!picked.isEmpty() && picked >= m_g.gvItStDt)
        m_g.gvItEnDt = picked;
    else
        invalidRange(m_g);
    refresh();
}

void InvtTrkForm::clickD() {
    m_g.dialogs().note("This D means you can right click or type a D in the associated field and "
                       "get the calendar.",
                       kDNote);
}

void InvtTrkForm::done() {
    m_losses.reset();
    m_additions.reset();
    // Left set, the number would be taken as a hand-over by the next form to refresh.
    m_g.gvItItemNum.clear();
    m_closed = true;
}

} // namespace zentu::records
