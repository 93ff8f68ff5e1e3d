/*
 * Works out one item's week of availability into the WkAvail work table and, for a clicked day,
 * gathers that day's bookings into TmpAvail. The week controller moves its date to a Monday, takes
 * on-hand figures from the program's item areas and day figures through a private reader, then
 * rewrites the grid; its cells are read back from the table, not from members. A click passes the
 * item to AvailLs through MiscData.search15c, and AvailLs fills TmpAvail before it calls the
 * window callback. The list controller keeps no rows itself, so it shows nothing until TmpAvail is
 * open and filled.
 */
#include "availability/week_avail.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/dates.h"
#include "report/record_source.h"
#include "report/report_writer.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace zentu::availability {

namespace d = zentu::data;
using engine::Date;
using engine::OpenTable;
using engine::Value;

namespace {

// Indexed by grid column, 0 being Monday. The order has to match dayCaption() and the day offsets
// that updateDisplay() adds to the Monday.
constexpr std::array<std::string_view, 7> kDayFields{d::WkAvail::mon, d::WkAvail::tue,
                                                     d::WkAvail::wed, d::WkAvail::thu,
                                                     d::WkAvail::fri, d::WkAvail::sat,
                                                     d::WkAvail::sun};

// A whole number right-aligned in ten characters, as the grid shows quantities.
std::string quantity(double value) {
    char text[32];
    // llround rounds halves away from zero, so 2.5 gives nine spaces and a 3. Ten is a minimum
    // width: a longer number is not cut, and 32 characters hold any 64-bit value. Callers that
    // want the bare number trim the result.
    std::snprintf(text, sizeof text, "%10lld", static_cast<long long>(std::llround(value)));
    return text;
}

// A private work area over the table that the program's work area `alias` is open on, or
// over `table` of the store of `folder` when no such area is open; none when neither exists.
// Reading through it leaves the program's work area where it stood.
std::unique_ptr<OpenTable> readerOf(shell::Globals& g, std::string_view alias,
                                    const std::string& folder, std::string_view table) {
    // The open area takes precedence over `folder`, so the reader looks at the same store and
    // table the program is working with.
    if (OpenTable* open = g.workAreas().find(alias))
        return std::make_unique<OpenTable>(open->storePtr(), open->tableName());
    // A blank folder setting means there is nowhere to look. Callers have to expect null here,
    // just as for a table the store does not have.
    if (trimmed(folder).empty())
        return nullptr;
    auto store = engine::Store::open(g.paths().resolve(folder));
    if (!store->hasTable(table))
        return nullptr;
    return std::make_unique<OpenTable>(store, table);
}

std::unique_ptr<OpenTable> dayTable(shell::Globals& g, bool company) {
    return company ? readerOf(g, "cmavail", g.shareddir, d::CmAvail::kTable)
                   : readerOf(g, "avail", inventoryFolder(g), d::Avail::kTable);
}

std::unique_ptr<OpenTable> detailTable(shell::Globals& g, bool company) {
    return company ? readerOf(g, "cmavldtl", g.shareddir, d::CmAvlDtl::kTable)
                   : readerOf(g, "availdtl", inventoryFolder(g), d::AvailDtl::kTable);
}

// The program's item table (Invt or CmInvt) put on tag itemnum and on `item`; null when the
// table is not open. Its record is at the end when the item is not on file.
OpenTable* itemArea(shell::Globals& g, bool company) {
    // Unlike readerOf(), this hands out the program's own area, so the order set here and the
    // record later sought through it stay in effect for whoever uses that area next.
    OpenTable* items = g.workAreas().find(company ? d::CmInvt::kTable : d::Invt::kTable);
    if (items && upper(items->order()) != "ITEMNUM")
        items->setOrder("itemnum");
    return items;
}

bool positionOn(OpenTable* items, std::string_view item) {
    if (!items)
        return false;
    // The key is padded to 15 characters, the item width used throughout this code, because the
    // seek is exact.
    if (items->seek(Value(padded(item, 15)), engine::SeekMode::Exact))
        return true;
    // Moves past the last record so that a failed search leaves the area at its end and not on
    // some other item. If goBottom() already ends there, no further skip is made.
    items->goBottom();
    if (!items->eof())
        items->skip();
    return false;
}

std::string miscText(shell::Globals& g, std::string_view field) {
    OpenTable* misc = g.workAreas().find(d::MiscData::kTable);
    if (!misc)
        return {};
    // An area standing at its end is moved to the first record before reading. The result is empty
    // when the table is not open or has no record, which callers treat as a blank item.
    if (misc->eof())
        misc->goTop();
    return misc->eof() ? std::string() : misc->text(field);
}

} // namespace

Date mondayOf(Date date) {
    if (date.isEmpty())
        return date;
    // dayOfWeek: 1 = Sunday, 2 = Monday ... 7 = Saturday.
    const int back = date.dayOfWeek() == 1 ? 6 : date.dayOfWeek() - 2;
    // A Wednesday (4) goes back 2 days, a Monday (2) goes back 0 and a Sunday (1) goes back 6.
    return date.addDays(-back);
}

OpenTable& wkAvailTable(shell::Globals& g) {
    // Once the table is open, later calls return the same area, which is why grid() can call this
    // for every cell without opening anything again.
    if (OpenTable* open = g.workAreas().find(d::WkAvail::kTable))
        return *open;
    auto store = engine::Store::open(g.paths().resolve(g.tempdir));
    if (!store->hasTable(d::WkAvail::kTable))
        store->createTable(d::WkAvail::definition());
    engine::SelectionGuard selection(g.workAreas());
    return g.workAreas().use(store, d::WkAvail::kTable, engine::UseMode::Exclusive);
}

// Follows the same steps as wkAvailTable(). The list controller's rows() only looks for the area
// and never opens it, so the list depends on this having run.
OpenTable& tmpAvailTable(shell::Globals& g) {
    if (OpenTable* open = g.workAreas().find(d::TmpAvail::kTable))
        return *open;
    auto store = engine::Store::open(g.paths().resolve(g.tempdir));
    if (!store->hasTable(d::TmpAvail::kTable))
        store->createTable(d::TmpAvail::definition());
    engine::SelectionGuard selection(g.workAreas());
    return g.workAreas().use(store, d::TmpAvail::kTable, engine::UseMode::Exclusive);
}

// ---- AvailLs --------------------------------------------------------------------------------

bool AvailLs(shell::Globals& g, const AvailabilityServices& services, Date date, bool inCompany) {
    const std::string item = padded(miscText(g, d::MiscData::search15c), 15);
    std::unique_ptr<OpenTable> detail = detailTable(g, inCompany);
    // In the detail table's key the item comes first and the date second. The day table read by
    // updateDisplay() has them the other way round.
    const std::string dayKey = item + date.ymd8();

    // The day's first booking of the item.
    bool found = false;
    if (detail && !date.isEmpty()) {
        detail->setOrder("partdtord");
        // The key leaves out the order number, so the seek aims at the start of the day's group
        // and the loop below can walk on until the item or date changes.
        found = detail->seek(Value(dayKey));
    }
    // This return comes before TmpAvail is emptied, so the rows of an earlier list survive a day
    // without detail.
    if (!found) {
        g.dialogs().ok(kNoDetailTitle, {kNoDetail});
        return false;
    }

    // What a row is told of its order.
    std::string thisStore;
    // If the control table is not open or has no record, thisStore stays empty, and in company
    // mode each row with a store code then counts as another location's.
    if (OpenTable* co = g.workAreas().find(d::CoCtrl::kAlias)) {
        if (co->eof())
            co->goTop();
        if (!co->eof())
            thisStore = upper(trimmed(co->text(d::CoCtrl::storecd)));
    }
    std::unique_ptr<OpenTable> orders = readerOf(g, d::Order::kTable, g.datadir, d::Order::kTable);
    // The seek by order number in the loop needs this order. It is set on the private reader, so
    // the program's own order area keeps its order and position.
    if (orders)
        orders->setOrder("ordernumbr");
    OpenTable* working = g.workAreas().find(d::TmpOrder::kTable);
    if (working && working->eof())
        working->goTop();

    // The rows, written as one step.
    OpenTable& list = tmpAvailTable(g);
    // Emptying and refilling the list share one transaction, and commit() is reached only after
    // the last booking has been appended.
    engine::StoreTransaction step(list.store());
    list.zap();
    // `item` is the padded 15-character form, so the comparison relies on the detail field's text
    // coming at full width too.
    for (; !detail->eof() && detail->text(d::AvailDtl::partnumbr) == item &&
           detail->date(d::AvailDtl::date) == date;
         detail->skip()) {
        const std::string number = detail->text(d::AvailDtl::ordernumbr);
        const std::string store = detail->text(d::AvailDtl::storecd);
        engine::RecordValues row{
            {std::string(d::TmpAvail::partnumbr), Value(detail->text(d::AvailDtl::partnumbr))},
            {std::string(d::TmpAvail::ordernumbr), Value(number)},
            {std::string(d::TmpAvail::date), Value(date)},
            {std::string(d::TmpAvail::orderqty), Value(detail->number(d::AvailDtl::orderqty))},
            {std::string(d::TmpAvail::storecd), Value(store)},
            {std::string(d::TmpAvail::subrent), Value(detail->number(d::AvailDtl::subrent))},
        };
        // The eight fields in the loop have the same names in the order tables and in TmpAvail.
        // The two dates do not: toshipdt becomes outdt and instoredt becomes indt, so they are
        // added one by one.
        auto orderData = [&row](const OpenTable& from) {
            for (std::string_view field : {d::Order::billco, d::Order::billcity, d::Order::shipco,
                                           d::Order::shipcity, d::Order::billphone,
                                           d::Order::shipphone, d::Order::eventst,
                                           d::Order::eventen})
                row.emplace_back(std::string(field), from.value(field));
            row.emplace_back(std::string(d::TmpAvail::outdt), from.value(d::Order::toshipdt));
            row.emplace_back(std::string(d::TmpAvail::indt), from.value(d::Order::instoredt));
        };
        // atol gives 0 for a blank or non-numeric text, so such a number counts as an unsaved
        // booking, as does \"0\"; \"1042\" counts as saved.
        const bool saved = std::atol(trimmed(number).c_str()) != 0;
        // This case has to come first: a number from another store may also occur in this store's
        // order table, and looking it up would attach the wrong order's customer and dates.
        if (inCompany && upper(trimmed(store)) != thisStore) {
            row.emplace_back(std::string(d::TmpAvail::billco), Value("from " + trimmed(store)));
        } else if (saved) {
            // When the order is not found, the row is still listed, with its booking fields only.
            if (orders && orders->seek(Value(number), engine::SeekMode::Exact))
                orderData(*orders);
        } else if (working && !working->eof() &&
                   upper(trimmed(detail->text(d::AvailDtl::wsid))) == upper(trimmed(g.gvWsId))) {
            orderData(*working);
        }
        list.append(row);
    }
    step.commit();
    list.goTop();

    // The callback is optional. Without one the list is still filled and the result is still true.
    if (services.showAvailLs)
        services.showAvailLs();
    return true;
}

// ---- Item Availability ----------------------------------------------------------------------

WkAvailController::WkAvailController(shell::Globals& g, AvailabilityServices services)
    : m_g(g), m_services(std::move(services)) {}

bool WkAvailController::multiSite() const {
    return m_g.gvMultiSite;
}

const char* WkAvailController::rowLabel(int row) {
    static constexpr std::array<const char*, 4> kLabels{"DATE", "AVAILABLE", "SUBRENTED",
                                                        "NEEDED"};
    // at() throws for a row outside 0 to 3 instead of reading past the array.
    return kLabels.at(static_cast<std::size_t>(row));
}

const char* WkAvailController::dayCaption(int column) {
    static constexpr std::array<const char*, 7> kDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                      "Friday", "Saturday", "Sunday"};
    return kDays.at(static_cast<std::size_t>(column));
}

OpenTable& WkAvailController::grid() const {
    return wkAvailTable(m_g);
}

void WkAvailController::open() {
    OpenTable& table = grid();
    if (multiSite()) {
        // Rows 3 and 4 hold SUBRENTED and NEEDED, which are written only in multi-site operation.
        // Rows already there are kept, so opening again adds none.
        while (table.recordCount() < 4)
            table.appendBlank();
    }
    m_item = rtrimmed(miscText(m_g, d::MiscData::search15c));
    // Without a working order m_date keeps its value, and a blank one becomes today's date in
    // updateDisplay().
    if (OpenTable* working = m_g.workAreas().find(d::TmpOrder::kTable)) {
        if (working->eof())
            working->goTop();
        if (!working->eof())
            m_date = working->date(d::Order::toshipdt);
    }
    // Done even when the display is not updated below, so the item area stands on this item, or at
    // its end, in either case.
    positionOn(itemArea(m_g, false), m_item);
    // rfind with start position 0 tests only the beginning of the text, so \"X NOTE\" is skipped
    // while \"BOX 12\" is shown.
    if (!trimmed(m_item).empty() && m_item.rfind("X ", 0) != 0)
        updateDisplay();
}

void WkAvailController::setItem(std::string_view item) {
    // Cuts the entry to the 15 characters of the item key; a longer text could not match a padded
    // key.
    m_item = rtrimmed(item.substr(0, std::min<std::size_t>(item.size(), 15)));
    updateDisplay();
}

void WkAvailController::setDate(Date date) {
    m_date = date;
    updateDisplay();
}

void WkAvailController::spin(shell::SpinArrow arrow) {
    // After a display update m_date is a Monday, so a step of 7 days lands on a Monday again. A
    // blank date is left for updateDisplay() to replace with today.
    m_date = m_date.isEmpty() ? m_date : m_date.addDays(arrow == shell::SpinArrow::Down ? 7 : -7);
    updateDisplay();
}

void WkAvailController::setInCompany(bool inCompany) {
    // In single-site operation the flag is forced to false, so updateDisplay() never turns to the
    // company tables there.
    m_inCompany = multiSite() && inCompany;
    updateDisplay();
}

void WkAvailController::updateDisplay() {
    // The week shown: Monday to Sunday of the date, today's week for a blank one.
    if (m_date.isEmpty())
        m_date = m_g.clock().today();
    m_date = mondayOf(m_date);

    // The item's boxes.
    const bool company = m_inCompany;
    OpenTable* local = itemArea(m_g, false);
    const bool localFound = positionOn(local, m_item);
    m_desc = localFound ? rtrimmed(local->text(d::Invt::desc)) : std::string();
    m_owned = localFound ? trimmed(quantity(local->number(d::Invt::on_hand))) : std::string();
    m_noDeplete = localFound && local->logical(d::Invt::nodeplete);
    m_coOwned.clear();
    std::optional<double> companyOnHand;
    // The company record is read in both modes, because its on-hand figure has a box of its own
    // beside the grid whichever table supplies the days.
    if (multiSite()) {
        OpenTable* cm = itemArea(m_g, true);
        if (positionOn(cm, m_item)) {
            // The company table is read with the local table's field name, so both tables have to
            // call this field the same.
            companyOnHand = cm->number(d::Invt::on_hand);
            m_coOwned = trimmed(quantity(*companyOnHand));
        }
    }
    // The starting figure for each day: a day without a record shows the whole on-hand quantity,
    // and an item not on file counts as 0.
    const double onHandOfTable =
        company ? companyOnHand.value_or(0) : (localFound ? local->number(d::Invt::on_hand) : 0);

    // The seven days.
    std::unique_ptr<OpenTable> days = dayTable(m_g, company);
    if (days)
        days->setOrder("dtpart");
    OpenTable& table = grid();
    engine::StoreTransaction step(table.store());
    const std::string item = padded(m_item, 15);
    for (int column = 0; column < 7; ++column) {
        const Date day = m_date.addDays(column);
        double available = onHandOfTable;
        double subrent = 0;
        // If there is no day table, or no record for this date and item, `available` keeps the
        // on-hand figure and `subrent` stays 0.
        if (days && days->seek(Value(day.ymd8() + item), engine::SeekMode::Exact)) {
            available = days->number(d::Avail::available);
            subrent = days->number(d::Avail::subrent);
        }
        // The shortage left after subrenting, never negative: -5 available with 3 subrented needs
        // 2, while -2 available with 3 subrented needs 0.
        const double needed = available + subrent < 0 ? -(available + subrent) : 0;
        const std::string field(kDayFields[static_cast<std::size_t>(column)]);
        // Records count from 1 and grid rows from 0, so records 1 to 4 are the rows DATE,
        // AVAILABLE, SUBRENTED and NEEDED. A change of this order must also be made in rowLabel()
        // and cell().
        table.go(1);
        table.replace(field, Value(platform::formatDate(day)));
        table.go(2);
        table.replace(field, Value(quantity(available)));
        // The count is checked because the extra rows are added by open(), and the display can be
        // updated without it.
        if (multiSite() && table.recordCount() >= 4) {
            table.go(3);
            table.replace(field, Value(quantity(subrent)));
            table.go(4);
            table.replace(field, Value(quantity(needed)));
        }
    }
    step.commit();
    table.go(1);
}

std::string WkAvailController::cell(int row, int column) const {
    OpenTable& table = grid();
    if (row + 1 > table.recordCount())
        return {};
    // The record pointer is put back after reading, so painting the grid does not move the table
    // for others. A position outside the records, such as the end, is not restored.
    const std::int64_t at = table.recno();
    table.go(row + 1);
    std::string text = table.text(kDayFields.at(static_cast<std::size_t>(column)));
    if (at >= 1 && at <= table.recordCount())
        table.go(at);
    return text;
}

void WkAvailController::notDepletableClicked() {
    m_g.dialogs().wait({kDepleteNote, std::chrono::seconds(4), false, false});
}

void WkAvailController::clickDay(int column) {
    // The date comes from the DATE row of the grid, so the list is for the day the user sees in
    // that column.
    const Date day = platform::parseDate(trimmed(cell(0, column)));
    if (OpenTable* misc = m_g.workAreas().find(d::MiscData::kTable)) {
        if (misc->eof())
            misc->goTop();
        if (!misc->eof()) {
            // AvailLs takes its item from this field and not from a parameter. setItem() changes
            // only m_item, so without this write the list would be for the item stored earlier.
            misc->replace(d::MiscData::search15c, Value(m_item));
            misc->update();
        }
    }
    engine::WorkAreas& areas = m_g.workAreas();
    const int selected = areas.selectedArea();
    OpenTable* before = areas.selected();
    const std::string order = before ? before->order() : std::string();
    AvailLs(m_g, m_services, day, m_inCompany);
    areas.select(selected);
    // The pointers are compared before `before` is used, so an area that was closed or replaced
    // while the list was shown is not touched.
    if (before && areas.selected() == before && before->order() != order)
        before->setOrder(order);
}

// ---- List of Orders with Item Booked ---------------------------------------------------------

AvailLsController::AvailLsController(shell::Globals& g, AvailabilityServices services)
    : m_g(g), m_services(std::move(services)) {}

const char* AvailLsController::columnCaption(int column) {
    static constexpr std::array<const char*, kColumns> kCaptions{
        "Order#",      "Date",      "Order Qty", "Subrent",  "Out Date",
        "Event Start", "Event End", "In Date",   "Bill Co.", "Bill Phone"};
    return kCaptions.at(static_cast<std::size_t>(column));
}

OpenTable* AvailLsController::rows() const {
    return m_g.workAreas().find(d::TmpAvail::kTable);
}

int AvailLsController::rowCount() const {
    OpenTable* table = rows();
    return table ? static_cast<int>(table->recordCount()) : 0;
}

std::string AvailLsController::cell(int row, int column) const {
    OpenTable* table = rows();
    if (!table || row < 0 || row >= table->recordCount())
        return {};
    // This moves TmpAvail's record pointer and leaves it there, so code using the table must
    // position it itself.
    table->go(row + 1);
    auto stamp = [&](std::string_view field) {
        const engine::DateTime at = table->dateTime(field);
        if (at.isEmpty())
            return std::string();
        // A time such as \" 09:05\" takes six characters and the terminator, which fits the eight
        // here.
        char clock[8];
        std::snprintf(clock, sizeof clock, " %02d:%02d", at.hour(), at.minute());
        return platform::formatDate(at.date()) + clock;
    };
    auto day = [&](std::string_view field) {
        const Date date = table->date(field);
        return date.isEmpty() ? std::string() : platform::formatDate(date);
    };
    // The case numbers follow the order of the captions in columnCaption(); a column added or
    // moved has to change in both, and in kColumns.
    switch (column) {
    case 0: return rtrimmed(table->text(d::TmpAvail::ordernumbr));
    case 1: return day(d::TmpAvail::date);
    case 2: return trimmed(quantity(table->number(d::TmpAvail::orderqty)));
    case 3: return trimmed(quantity(table->number(d::TmpAvail::subrent)));
    case 4: return day(d::TmpAvail::outdt);
    case 5: return stamp(d::TmpAvail::eventst);
    case 6: return stamp(d::TmpAvail::eventen);
    case 7: return day(d::TmpAvail::indt);
    case 8: return rtrimmed(table->text(d::TmpAvail::billco));
    case 9: return rtrimmed(table->text(d::TmpAvail::billphone));
    default: return {};
    }
}

std::string AvailLsController::item() const {
    OpenTable* table = rows();
    if (!table || table->recordCount() == 0)
        return {};
    // The first row can speak for the whole list, since AvailLs fills it for a single item.
    table->go(1);
    return rtrimmed(table->text(d::TmpAvail::partnumbr));
}

void AvailLsController::orderClicked(int row) {
    OpenTable* table = rows();
    if (!table || row < 0 || row >= table->recordCount())
        return;
    table->go(row + 1);
    const std::string number = table->text(d::TmpAvail::ordernumbr);
    // Unsaved bookings give 0 and open nothing. The number is passed on as the table holds it,
    // without trimming.
    if (std::atol(trimmed(number).c_str()) > 0 && m_services.OrdVuPvt)
        m_services.OrdVuPvt(number);
}

void AvailLsController::printReport() {
    if (OpenTable* table = rows())
        previewLayout(m_g, m_services, *table,
                      {m_g.gvMultiSite ? "avldtlms" : "availdtl", {}, {}, false});
}

void AvailLsController::refreshGrid() {
    char count[16];
    // rowCount() gives 0 when TmpAvail is not open, so the note appears in that case too.
    std::snprintf(count, sizeof count, "%10d", rowCount());
    m_g.dialogs().wait({std::string("record count is ") + count, std::chrono::seconds(4), false,
                        false});
}

} // namespace zentu::availability
