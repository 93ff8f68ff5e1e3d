/*
 * Turns what the user types into the cells of an order line into field values, bookings and
 * recalculated totals, and decides where the cursor goes next. Leaving a cell runs validateCell,
 * then leaveRules, then moveOn unless the rules have already placed the cursor; enter then applies
 * the redirects and loads the value that the next validation compares with. The current line is
 * the record pointer of the shared working table, so steps that may move it save the record number
 * and go back to it, while neighbouring rows are found through a separate read-only work area.
 * Flags in Globals carry decisions between steps, for example gvDoItmChng from the quantity check
 * to the booking on leaving.
 */
#include "items/ln_itm_grid.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/text.h"
#include "items/company_settings.h"
#include "orders/calc_chrg.h"
#include "orders/itm_chng.h"
#include "orders/ord_book.h"
#include "orders/pole_display.h"
#include "orders/sub_rent_check.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace zentu::items {

namespace {

namespace Line = data::OrdItem;
namespace Hdr = data::Order;

using engine::OpenTable;
using engine::Value;

std::string trimmedUpper(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// The order must match the GridCell enumerators, because moveOn uses columnOf(cell) as an index
// here: Desc is 5, so Enter goes to kColumns[6], SnId.
constexpr std::array kColumns = {GridCell::LnNum, GridCell::Item,  GridCell::Order,
                                 GridCell::TimeQty, GridCell::TimeUnit, GridCell::Desc,
                                 GridCell::SnId,  GridCell::Price, GridCell::Ext};

int columnOf(GridCell cell) {
    return static_cast<int>(cell);
}

// Decides how a cell is loaded and stored: these go through as trimmed text, the others through
// shownNumber and atof.
bool isTextCell(GridCell cell) {
    return cell == GridCell::Item || cell == GridCell::Desc || cell == GridCell::TimeUnit ||
           cell == GridCell::SnId;
}

// The cells that set F2, F5 to F9, F12 and Alt+I again on entering.
bool setsCellTraps(GridCell cell) {
    return cell == GridCell::Order || cell == GridCell::TimeQty || cell == GridCell::TimeUnit ||
           cell == GridCell::Item || cell == GridCell::Desc || cell == GridCell::Price;
}

// A 1990-01-01 date marks a copied order that has no new dates yet.
bool isCopyMark(engine::Date date) {
    return date == engine::Date::fromYmd(1990, 1, 1);
}

// The decimals are fixed, so 2.5 with two decimals gives "2.50". Text beyond 47 characters is cut
// off by snprintf.
std::string shownNumber(double value, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

} // namespace

// Case and outer blanks do not count, because the text is trimmed first: "x " is Text, " x note"
// is TextPrefixed.
LineKind lineKind(std::string_view partnumbr) {
    const std::string item = trimmedUpper(partnumbr);
    if (item.empty())
        return LineKind::Empty;
    if (item == "X")
        return LineKind::Text;
    // The blank after the X is essential: "XL5" has none and counts as an inventory item.
    if (item.starts_with("X "))
        return LineKind::TextPrefixed;
    return LineKind::Inventory;
}

bool isTextLine(std::string_view partnumbr) {
    const LineKind kind = lineKind(partnumbr);
    return kind == LineKind::Text || kind == LineKind::TextPrefixed;
}

// There are two colour schemes and only one applies at a time: while kept prices are being
// confirmed, the subcount colours are not shown.
RowColour rowColour(bool lk4NoNewPrices, const OpenTable& line) {
    if (lk4NoNewPrices)
        return line.logical(data::TmpItems::nonewprice) ? kOrange : kWhite;
    if (line.number(Line::subcount) == 0)
        return kWhite;
    const std::string vendor(engine::trim(line.text(Line::subvendnum)));
    // atof gives 0 for a blank or non-numeric vendor number, so such a line is yellow; "12" makes
    // it green.
    return std::atof(vendor.c_str()) > 0 ? kLightGreen : kLightYellow;
}

LnItmGrid::LnItmGrid(shell::Globals& g, GridHost& host, LnItmGridServices services)
    : m_g(g), m_host(host), m_services(std::move(services)) {}

LnItmGrid::~LnItmGrid() = default;

std::int64_t LnItmGrid::line() const {
    return orders::lines::workingLines(m_g).recno();
}

std::string LnItmGrid::orderMask() const {
    return companyFlag(m_g, data::CoCtrl::oqnodec) ? "9999999" : "9999999.99";
}

std::string LnItmGrid::cellMask(GridCell cell) const {
    switch (cell) {
    case GridCell::Order: return orderMask();
    case GridCell::TimeQty: return "999.999";
    case GridCell::Price: return "999999.99";
    case GridCell::Ext: return "99999.99";
    default: return {};
    }
}

// Loading, storing and the change test reach the table through this mapping, so a cell and its
// field are tied together in this one place.
std::string LnItmGrid::field(GridCell cell) const {
    switch (cell) {
    case GridCell::LnNum: return std::string(Line::linenumbr);
    case GridCell::Item: return std::string(Line::partnumbr);
    case GridCell::Order: return std::string(Line::orderqnty);
    case GridCell::TimeQty: return std::string(Line::timeqty);
    case GridCell::TimeUnit: return std::string(Line::timeunit);
    case GridCell::Desc: return std::string(Line::partdesc);
    case GridCell::SnId: return std::string(Line::unitid);
    case GridCell::Price: return std::string(Line::price1);
    case GridCell::Ext: return std::string(Line::priceext);
    }
    return {};
}

void LnItmGrid::goLine(std::int64_t recno) {
    OpenTable& items = orders::lines::workingLines(m_g);
    // Pending changes are written while the pointer still stands on the line they belong to.
    if (items.isModified())
        items.update();
    items.go(recno);
}

// The work area is kept between calls and opened again only when the working table has another
// store or name. Order, filter and deleted setting are matched on each call, since they can change
// in between.
OpenTable& LnItmGrid::reader() const {
    const OpenTable& items = orders::lines::workingLines(m_g);
    if (!m_reader || m_reader->storePtr() != items.storePtr() ||
        m_reader->tableName() != items.tableName()) {
        m_reader = std::make_unique<OpenTable>(items.storePtr(), items.tableName(),
                                               engine::UseMode::ReadOnly);
    }
    if (m_reader->order() != items.order())
        m_reader->setOrder(items.order());
    m_reader->setFilter(items.filter());
    m_reader->setShowDeleted(items.showsDeleted());
    return *m_reader;
}

// go() reaches a record by number even when the grid hides it, so the tag, the deleted mark and
// the filter are each tested afterwards. The pointer returned is the shared reader, which the next
// call moves again.
OpenTable* LnItmGrid::readerOnCurrent() const {
    const OpenTable& items = orders::lines::workingLines(m_g);
    if (items.eof())
        return nullptr;
    OpenTable& lines = reader();
    lines.go(items.recno());
    if (!lines.order().empty() && lines.currentKey().isNull())
        return nullptr; // outside the tag's filter
    if (!lines.showsDeleted() && lines.isDeleted())
        return nullptr;
    if (lines.filter() && !lines.filter()(lines))
        return nullptr;
    return &lines;
}

std::optional<std::int64_t> LnItmGrid::rowNextTo(std::int64_t step) const {
    OpenTable* lines = readerOnCurrent();
    if (!lines)
        return std::nullopt;
    lines->skip(step);
    // Stepping back runs out at the beginning of the table and stepping on at its end, so the test
    // depends on the direction.
    if (step > 0 ? lines->eof() : lines->bof())
        return std::nullopt;
    return lines->recno();
}

std::optional<std::int64_t> LnItmGrid::lineAbove() const {
    return rowNextTo(-1);
}

std::optional<std::int64_t> LnItmGrid::lineBelow() const {
    return rowNextTo(1);
}

std::int64_t LnItmGrid::rowCount() const {
    const OpenTable& items = orders::lines::workingLines(m_g);
    // All three conditions are needed for the quick answer, because a filter, hidden deleted
    // records or a tag with a filter of its own can each leave out lines that recordCount
    // includes.
    if (!items.filter() && items.showsDeleted() && items.order().empty())
        return items.recordCount();
    return static_cast<std::int64_t>(items.recordNumbersInOrder().size());
}

// Grid refresh.
void LnItmGrid::refresh() {
    OpenTable& items = orders::lines::workingLines(m_g);
    if (items.isModified())
        items.update();

    // 1. A copied order's kept prices lead the user from one unconfirmed price to the next:
    // the lines are read up to the first one still marked.
    if (m_g.gvLk4NoNewPrices) {
        std::optional<std::int64_t> firstMarked;
        // The search runs on the reader, so the working line moves only when a marked line is
        // found.
        OpenTable& lines = reader();
        // Starts at the top rather than at the current line, so the earliest unconfirmed price
        // comes first even when the cursor is further down.
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (lines.logical(data::TmpItems::nonewprice)) {
                firstMarked = lines.recno();
                break;
            }
        }
        if (firstMarked) {
            m_host.showNoOrange(true);
            items.go(*firstMarked);
        } else {
            // With no mark left the mode ends, and rowColour goes back to the subcount colours.
            m_g.gvLk4NoNewPrices = false;
            m_host.showNoOrange(false);
        }
    }

    // 2. A cell the user has not typed into shows its field as it now stands (an order loaded
    // or cleared under the cursor). Not while a cell is being left or has a dialog of its own
    // open: their rules compare the field with the value the cell was entered with.
    if (!m_typed && m_leaving == 0 && !m_g.gvDoingSubform)
        takeEntryValue();
}

void LnItmGrid::focus() {
    enter(line(), GridCell::Item);
}

// Text and entry value start out equal. Later m_text follows the typing while m_entry stays as the
// baseline for the change tests. Numbers use the field's own decimals, so a price of 12.5 in a
// field with two decimals loads as "12.50".
void LnItmGrid::takeEntryValue() {
    const OpenTable& items = orders::lines::workingLines(m_g);
    const std::string name = field(m_cell);
    if (isTextCell(m_cell)) {
        m_text = std::string(engine::trimRight(items.text(name)));
    } else {
        m_text = shownNumber(items.number(name), items.field(name).decimals);
    }
    m_entry = m_text;
    m_typed = false;
}

// Where the cursor may stand: the redirects, tested in their order. True when the cursor moved.
bool LnItmGrid::redirect() {
    // Makes one hop per call; enter repeats it until a cell keeps the cursor. With a locked
    // description and no unit ids in use, Desc goes to SnId and the next call goes on to Price.
    const OpenTable& items = orders::lines::workingLines(m_g);
    const std::string item = items.text(Line::partnumbr);
    const bool noItem = lineKind(item) == LineKind::Empty || isTextLine(item);
    // Returns true so that "condition && to(cell)" moves the cursor only when the condition holds
    // and otherwise reports that the cell keeps it.
    const auto to = [this](GridCell cell) {
        m_cell = cell;
        return true;
    };
    switch (m_cell) {
    case GridCell::LnNum: return to(GridCell::Item);
    case GridCell::Order: return noItem && to(GridCell::Item);
    case GridCell::TimeQty:
        return (m_g.gvCoFlatRate || trimmedUpper(items.text(Line::timeunit)) == "FLAT RATE") &&
               to(GridCell::Desc);
    case GridCell::TimeUnit:
        if (noItem)
            return to(GridCell::Item);
        // Under flat rate the two time cells pass the cursor in opposite directions: TimeQty sends
        // it forward to Desc, TimeUnit back to Order.
        return m_g.gvCoFlatRate && to(GridCell::Order);
    case GridCell::Desc:
        if (noItem)
            return to(GridCell::Item);
        return items.logical(Line::desclock) && to(GridCell::SnId);
    case GridCell::SnId:
        if (noItem)
            return to(GridCell::Item);
        return (!companyFlag(m_g, data::CoCtrl::itemuids) || items.logical(Line::nosns)) &&
               to(GridCell::Price);
    case GridCell::Price: return noItem && to(GridCell::Item);
    case GridCell::Ext: {
        // On to the next row's Item cell, unless this is the last row.
        const bool shown = readerOnCurrent() != nullptr;
        const auto below = lineBelow();
        // When the current line is hidden, lineBelow finds nothing either, so the cursor goes to
        // the Item cell of the same line. On the last shown row it stays in Ext.
        if (!shown || below) {
            if (below)
                goLine(*below);
            return to(GridCell::Item);
        }
        return false;
    }
    case GridCell::Item: return false;
    }
    return false;
}

// The line is made current before the redirects run, because they read its fields. Callers must
// not assume that the cursor ends up in the cell they asked for.
void LnItmGrid::enter(std::int64_t recno, GridCell cell) {
    if (recno != line())
        goLine(recno);
    m_cell = cell;
    if (m_host.onTop()) {
        // The bound of eight hops keeps the loop finite even if the redirect rules should ever
        // send the cursor in a circle.
        for (int guard = 0; guard < 8 && redirect(); ++guard) {
        }
    }

    if (m_cell == GridCell::Item) {
        m_host.setItemDetailKey(true);
        // Coming back from the cell's own dialog keeps the value the user started from.
        if (m_g.gvDoingSubform) {
            m_g.gvDoingSubform = false;
            // takeEntryValue overwrites m_entry, so it is saved and put back. The text then shows
            // the new field value while the comparison still uses the old one.
            const std::string entry = m_entry;
            takeEntryValue();
            m_entry = entry;
        } else {
            takeEntryValue();
        }
        m_g.dialogs().removeNote();
    } else {
        takeEntryValue();
    }
    if (m_cell == GridCell::Price)
        m_g.gvItemSkip1 = false;
    if (setsCellTraps(m_cell))
        m_host.setCellTraps();

    // Scan-gun finish: the scanned line has its quantity; the cursor goes on.
    if (m_cell == GridCell::Order && m_g.gvQtyOneSet) {
        // Cleared before anything else runs, so that entering the Order cell later does not repeat
        // this finish.
        m_g.gvQtyOneSet = false;
        recalculate();
        OpenTable& items = orders::lines::workingLines(m_g);
        const std::string item(engine::trim(items.text(Line::partnumbr)));
        const bool yItem = engine::upper(item) == "Y" || engine::upper(item).starts_with("Y ");
        if (m_host.onTop()) {
            // An item "Y", or one that begins with "Y ", still needs a price when it has none, so
            // the cursor stops at Price; otherwise it goes on to the next row, ready for the next
            // scan.
            if (yItem && items.number(Line::price1) == 0) {
                enter(line(), GridCell::Price);
            } else if (const auto below = lineBelow()) {
                enter(*below, GridCell::Item);
            }
        }
        return;
    }
    if (m_cell == GridCell::SnId && m_text.empty() && orders::lines::workingLines(m_g).logical(Line::snrequired))
        m_host.unitIdPicker();
}

// LnNum, TimeUnit and SnId refuse typing; time units and unit ids come from the window's lists
// instead. An item number is cut to 15 characters and put in upper case. The field itself stays
// untouched until writeCell.
void LnItmGrid::type(std::string_view text) {
    if (m_cell == GridCell::LnNum || m_cell == GridCell::TimeUnit || m_cell == GridCell::SnId)
        return;
    if (m_cell != GridCell::Item && isTextLine(orders::lines::workingLines(m_g).text(Line::partnumbr)))
        return;
    m_text = m_cell == GridCell::Item ? engine::upper(text.substr(0, 15)) : std::string(text);
    m_typed = true;
}

// A cell that was not typed into leaves its field alone, and clearing m_typed makes a second call
// do nothing, so validations may call this freely. In a number cell atof reads the leading number:
// "12a" stores 12 and "abc" stores 0.
void LnItmGrid::writeCell() {
    if (!m_typed)
        return;
    m_typed = false;
    OpenTable& items = orders::lines::workingLines(m_g);
    const std::string name = field(m_cell);
    if (isTextCell(m_cell)) {
        items.replace(name, Value(m_text));
    } else {
        items.replace(name, Value(std::atof(m_text.c_str())));
    }
    items.update();
}

// The result is false on every path, so the key goes on to its normal effect after the extra work
// here.
bool LnItmGrid::enterKey() {
    if (m_cell == GridCell::Item) {
        if (trimmedUpper(m_text) == "X") {
            m_text = "X";
            m_typed = true;
            // The X is stored before the editor opens, so the editor finds a text line in the
            // table.
            writeCell();
            m_host.xItemEditor();
        } else if (engine::trim(m_text).empty() && companyFlag(m_g, data::CoCtrl::noitemdolu)) {
            // These flags are the request that validateItem reads: the first asks for the category
            // list, the second for the plain search. Without one of them a blank item opens no
            // dialog.
            if (companyFlag(m_g, data::CoCtrl::invtcats))
                m_g.gvInvtPkCat1st = true;
            else
                m_g.gvBlankItemEntered = true;
            validateItem();
        }
    }
    return false;
}

bool LnItmGrid::tabKey() {
    if (m_cell == GridCell::Item && trimmedUpper(m_text) == "X")
        m_host.xItemEditor();
    return false;
}

// In the Order cell the key is taken even when there is no line above, so the apostrophe itself
// does not get into the quantity. A quantity of 12 above, with two decimals, appears as "12.00".
bool LnItmGrid::apostropheKey() {
    if (m_cell != GridCell::Order)
        return false;
    if (const auto qty = valueAbove(Line::orderqnty)) {
        m_text = shownNumber(qty->number(), orders::lines::workingLines(m_g).field(Line::orderqnty).decimals);
        // Counts as typing, so that writeCell stores the copied quantity when the cell is left.
        m_typed = true;
    }
    return true;
}

bool LnItmGrid::ctrlP() {
    switch (m_cell) {
    case GridCell::Order:
    case GridCell::TimeUnit:
    case GridCell::Item:
    case GridCell::Desc:
    case GridCell::Price:
        leaveTyped();
        m_host.calculateToPayment();
        return true;
    default: return false;
    }
}

// Characters from the blank to "z" open the list; the character itself is not passed on.
bool LnItmGrid::timeUnitKey(char typed) {
    if (m_cell != GridCell::TimeUnit || typed < ' ' || typed > 'z')
        return false;
    m_host.timeUnitList();
    return true;
}

// showcalc is switched off only while CalcChrg runs and then gets its earlier value back. The host
// hears of the new totals before the grid's line is current again, so the line is not dependable
// inside totalsCalculated.
void LnItmGrid::recalculate() {
    const std::int64_t current = line();
    const bool showcalc = m_g.showcalc;
    m_g.showcalc = false;
    orders::CalcChrg(m_g, m_services.booking.windows);
    m_g.showcalc = showcalc;
    m_host.totalsCalculated();
    goLine(current);
}

std::optional<Value> LnItmGrid::valueAbove(std::string_view name) const {
    const auto above = lineAbove();
    if (!above)
        return std::nullopt;
    OpenTable& items = orders::lines::workingLines(m_g);
    // The working pointer itself moves to the other line here. The callers go on to write to the
    // current line, so this guard has to bring the pointer back on return.
    orders::lines::TablePlace place(&items);
    items.go(*above);
    return items.value(name);
}

// Only the first character after any blanks counts, and whatever follows the apostrophe is
// replaced as well. With no line above, the text stays as typed.
void LnItmGrid::takeAboveOnApostrophe(std::string_view name) {
    OpenTable& items = orders::lines::workingLines(m_g);
    if (!engine::trim(items.text(name)).starts_with("'"))
        return;
    if (const auto value = valueAbove(name)) {
        items.replace(name, *value);
        items.update();
    }
}

// The line's money, the extension shown afresh and the order's totals worked out again.
void LnItmGrid::recomputeMoney() {
    OpenTable& items = orders::lines::workingLines(m_g);
    {
        // SetTmpItemsMoney is given no table, only the globals, which is why tmpitems is selected
        // first. The inner block ends this guard before the line is saved and the order
        // recalculated.
        orders::lines::CallerPlace caller(m_g);
        m_g.workAreas().select("tmpitems");
        orders::SetTmpItemsMoney(m_g);
    }
    items.update();
    m_host.lineRedrawn(items.recno());
    recalculate();
    m_host.refreshWindow();
}

// The booking procedures may leave the work area elsewhere; the grid's line stays current.
void LnItmGrid::bookLine() {
    const std::int64_t current = line();
    orders::ItmChng(m_g, m_services.booking);
    goLine(current);
}

// Runs after bookLine in both places that use it, so it works on the booking as it has just been
// changed.
void LnItmGrid::settleSubrental() {
    const std::int64_t current = line();
    orders::SubRentChk(m_g, m_services.booking);
    goLine(current);
}

// Item validation.
void LnItmGrid::validateItem() {
    // While this count is above zero, a refresh caused by a dialog does not reload the cell, which
    // would overwrite m_entry and spoil the comparisons below.
    const Leaving leaving(m_leaving);
    OpenTable& items = orders::lines::workingLines(m_g);
    writeCell();
    const std::int64_t current = items.recno();

    // 1.
    m_g.gvQtyOneSet = false;
    // Cleared here and read in leaveRules, so a set flag there stems from this validation and not
    // from an earlier one.
    m_g.gvInvtPkDone = false;

    // 2. The apostrophe takes the item of the line above.
    takeAboveOnApostrophe(Line::partnumbr);
    const std::string typed = trimmedUpper(items.text(Line::partnumbr));

    // 3. The line as booked.
    if (!typed.empty() && typed == trimmedUpper(items.text(Line::lastpartno)) &&
        !m_g.gvInvtPkCat1st) {
        return;
    }

    // 4. Lookup: exact, the list at the first match, or the search when nothing matches.
    OpenTable& invt = orders::lines::inventory(m_g);
    // Serves in both directions. Before the picker runs, 1 goes with a search text and 2 with the
    // plain search; afterwards the value is used as the invt record to take. Zero means that no
    // item was chosen.
    m_g.selectedrn = 0;
    const auto pick = [&] {
        // Makes the next entry into the Item cell keep its old entry value, and keeps refresh from
        // reloading the cell in the meantime.
        m_g.gvDoingSubform = true;
        InvtPk(m_g, m_services.picker);
    };
    if (!typed.empty() && typed != "X") {
        const std::string tag = searchTag(m_g, typed);
        invt.setOrder(tag);
        if (invt.seek(Value(typed))) {
            // A hit under the search tag need not be the exact item number. If "DR1" lands on
            // "DR100", the list opens with "DR1" as its search text instead of taking the item.
            if (trimmedUpper(invt.text(data::Invt::part_numbr)) == typed) {
                m_g.selectedrn = invt.recno();
                const OpenTable* ws = m_g.workAreas().find("ws");
                // The record and the field are checked to exist before the setting is read;
                // without either, the station counts as having no scan gun.
                const bool scanGun = ws && !ws->eof() && ws->fieldIndex(data::WS::scangun) &&
                                     ws->logical(data::WS::scangun);
                // Only a fresh line gets the automatic quantity: one that was blank on entry and
                // has no quantity yet.
                if (scanGun && engine::trim(m_entry).empty() &&
                    items.number(Line::orderqnty) == 0) {
                    m_g.gvQtyOneSet = true;
                }
            } else {
                OpenTable& misc = m_g.workAreas().required("miscdata", "LnItmGrid");
                misc.replace(data::MiscData::search15c, Value(typed));
                misc.update();
                m_g.selectedrn = 1;
                pick();
            }
        } else {
            m_g.selectedrn = 2;
            pick();
        }
    }

    // 5. A blank Enter, or the category list first.
    if (m_g.gvInvtPkCat1st || m_g.gvBlankItemEntered) {
        // Cleared before the picker opens, so that one blank Enter leads to one search.
        m_g.gvBlankItemEntered = false;
        m_g.selectedrn = 2;
        pick();
    }

    // 6-7.
    if (m_g.selectedrn != 0) {
        invt.go(m_g.selectedrn);
        items.go(current);
        // Stores the number as inventory spells it, which matters when the search tag found the
        // item by something other than its number.
        items.replace(Line::partnumbr, Value(invt.text(data::Invt::part_numbr)));
        items.update();
    }
    // searchTag may have chosen another order, so the item number order is set again before later
    // steps use invt.
    invt.setOrder("itemnum");
    items.go(current);

    // 8. A text line is neither looked up, booked nor priced; one typed over a booked item gives
    // that booking back first.
    const std::string item = trimmedUpper(items.text(Line::partnumbr));
    if (item == "X") {
        if (lineKind(items.text(Line::lastpartno)) == LineKind::Inventory)
            bookLine();
        return;
    }

    // 9. Book the new item, or fall back to the line as booked.
    bool booked = false;
    // Both conditions must hold: picking the item that the cell was entered with does not book it
    // a second time.
    if (m_g.selectedrn != 0 && item != trimmedUpper(m_entry)) {
        bookLine();
        // Covers any dialogs of the subrental check. Clearing it afterwards also ends the mark
        // that the picker left.
        m_g.gvDoingSubform = true;
        settleSubrental();
        m_g.gvDoingSubform = false;
        m_host.clearTotals();
        booked = true;
    } else {
        items.go(current);
        // No new item was taken, so the last booked number returns. Blanking "A100" without
        // choosing anything else therefore brings "A100" back.
        items.replace(Line::partnumbr, Value(items.text(Line::lastpartno)));
        items.update();
    }
    items.go(current);

    // 10. Scan gun: one of the item, booked at once.
    if (m_g.gvQtyOneSet) {
        items.replace(Line::orderqnty, Value(1.0));
        items.update();
        m_host.lineRedrawn(current);
        // This is the second booking of the line: step 9 booked the item with no quantity, this
        // one books it with 1.
        bookLine();
        items.go(current);
    }

    // 11. A kit typed with no quantity brings its components.
    if (items.number(Line::orderqnty) == 0 && items.logical(Line::kit)) {
        m_g.gvDoingSubform = true;
        m_host.addKit();
        m_g.gvDoingSubform = false;
        items.go(current);
    }

    // 12. A new order that took no item yet stays unchanged.
    if (m_g.afterordinit) {
        if (!booked)
            m_g.nochanges = true;
        m_g.afterordinit = false;
    } else if (trimmedUpper(items.text(Line::partnumbr)) != trimmedUpper(m_entry)) {
        recalculate();
    }
    // Brings the cell in line with the stored number; m_entry keeps the value from before the
    // edit.
    m_text = std::string(engine::trimRight(items.text(Line::partnumbr)));
}

// Quantity validation; false when the quantity was refused.
bool LnItmGrid::validateQuantity() {
    OpenTable& items = orders::lines::workingLines(m_g);
    writeCell();
    const double qty = items.number(Line::orderqnty);

    // 1. A changed quantity is checked, then booked when the cursor leaves the cell.
    if (!isTextLine(items.text(Line::partnumbr)) && qty != items.number(Line::lastoq)) {
        if (orders::lines::inRentMode(m_g) &&
            orders::lines::isRentCategory(items.text(Line::salescat))) {
            // An id on the line goes with a quantity of 1: 1 keeps it, 2 blanks it.
            if (qty > 1 && !engine::trim(items.text(Line::unitid)).empty()) {
                m_g.dialogs().wait({"Setting serial number/Id to blank for order quantity > 1.",
                                    std::chrono::milliseconds(0), false, true});
                items.replace(Line::unitid, Value(std::string()));
                items.update();
            }
            const OpenTable& order = orders::lines::workingHeader(m_g);
            const engine::Date out = order.date(Hdr::toshipdt);
            const engine::Date in = order.date(Hdr::instoredt);
            // The tests run from the most basic on and the first that fails gives the message:
            // missing dates, then copied dates, then, only under gvNaltoAcct, the times.
            std::optional<std::string> refusal;
            if (out.isEmpty() || in.isEmpty()) {
                refusal = "Cannot track available items unless OUT date and Proposed IN date "
                          "are specified.";
            } else if (isCopyMark(out) || isCopyMark(in)) {
                refusal = "Copied order needs new OUT date and IN date.";
            } else if (m_g.gvNaltoAcct) {
                if (engine::trim(order.text(Hdr::sttm)).empty() ||
                    engine::trim(order.text(Hdr::entm)).empty()) {
                    refusal = "Cannot track availability unless START and END times are set.";
                } else if (order.dateTime(Hdr::eventst) > order.dateTime(Hdr::eventen)) {
                    refusal = "Cannot track availability unless START is before END.";
                }
            }
            if (refusal) {
                m_g.dialogs().ok(*refusal, {"Resetting Order Qty."});
                // With 3 booked and 5 typed, the field returns to 3 and the cell is loaded again
                // from it. The early return leaves gvDoItmChng unset, so nothing is booked.
                items.replace(Line::orderqnty, Value(items.number(Line::lastoq)));
                items.update();
                takeEntryValue();
                m_host.lineRedrawn(items.recno());
                return false;
            }
        }
        // The booking itself waits for leaveRules, which reads this flag once the validation is
        // over.
        m_g.gvDoItmChng = true;
    }

    // 2. Item texts with fields to fill in, once a customer is chosen.
    if (items.text(Line::xitmtxt).find("_?_") != std::string::npos && qty != 0) {
        const OpenTable* customer = m_g.workAreas().find(data::AcctInfo::kTable);
        if (customer && !customer->eof() &&
            std::atof(std::string(engine::trim(customer->text(data::AcctInfo::acctnum))).c_str()) >
                0) {
            m_host.itemTextFill();
        }
    }

    // 3-5.
    if (qty != std::atof(m_entry.c_str()))
        m_g.nochanges = false;
    recomputeMoney();
    return true;
}

// Each cell compares its field with m_entry to tell whether the order changed, so m_entry must
// still hold the value from when the cell was entered.
void LnItmGrid::validateCell() {
    OpenTable& items = orders::lines::workingLines(m_g);
    switch (m_cell) {
    case GridCell::Item: validateItem(); return;
    case GridCell::Order: validateQuantity(); return;
    case GridCell::Desc: {
        writeCell();
        takeAboveOnApostrophe(Line::partdesc);
        if (engine::trimRight(items.text(Line::partdesc)) != m_entry)
            m_g.nochanges = false;
        return;
    }
    // There is nothing to write here, since type() refuses these cells; the comparison catches a
    // value that a list put into the field.
    case GridCell::TimeUnit:
    case GridCell::SnId:
        if (engine::trimRight(items.text(field(m_cell))) != m_entry)
            m_g.nochanges = false;
        return;
    case GridCell::Price: {
        writeCell();
        if (items.number(Line::price1) != std::atof(m_entry.c_str()))
            m_g.nochanges = false;
        recomputeMoney();
        return;
    }
    case GridCell::TimeQty:
    case GridCell::Ext: writeCell(); return;
    case GridCell::LnNum: return;
    }
}

// Sends nothing when the pole display is not in use or the description is blank, so callers need
// not check first.
void LnItmGrid::sendPoleLine() {
    if (!m_g.gvUsePolePtr)
        return;
    const OpenTable& items = orders::lines::workingLines(m_g);
    const std::string desc = items.text(Line::partdesc);
    if (engine::trim(desc).empty())
        return;
    m_host.poleDisplay(orders::poleLine(desc, items.number(Line::priceext)));
}

// Sets m_moved when a rule places the cursor itself; leave and leaveTyped then skip their own last
// step.
void LnItmGrid::leaveRules(CellExit exit) {
    OpenTable& items = orders::lines::workingLines(m_g);
    switch (m_cell) {
    case GridCell::Item: {
        m_host.setItemDetailKey(false);
        if (m_g.gvInvtPkDone && m_host.onTop()) {
            const LineKind kind = lineKind(items.text(Line::partnumbr));
            // After a scan this branch is skipped. The normal move then enters the Order cell,
            // where enter finishes the scan.
            if (kind == LineKind::Inventory && !m_g.gvQtyOneSet) {
                m_moved = true;
                sendPoleLine();
                enter(line(), GridCell::Order);
                return;
            }
            if (kind == LineKind::Text || kind == LineKind::TextPrefixed) {
                m_moved = true;
                sendPoleLine();
                // On the last row there is no line to go to, and the cursor stays where it is.
                if (const auto below = lineBelow())
                    enter(*below, GridCell::Item);
                return;
            }
            if (kind == LineKind::Empty) {
                m_moved = true;
                enter(line(), GridCell::Item);
                return;
            }
        }
        sendPoleLine();
        return;
    }
    case GridCell::Order:
        if (m_g.gvDoItmChng) {
            // Cleared before booking, so that one changed quantity is booked once.
            m_g.gvDoItmChng = false;
            bookLine();
            settleSubrental();
            m_host.lineRedrawn(line());
        }
        sendPoleLine();
        return;
    case GridCell::Price: {
        // A kept price on an inventory line loses its mark with Enter, Tab or Down; with Up,
        // Shift+Tab or a click the row stays orange. Blank and text lines lose the mark however
        // the cell is left.
        if (exit == CellExit::Enter || exit == CellExit::Tab || exit == CellExit::Down)
            m_g.gvItemSkip1 = true;
        sendPoleLine();
        const std::string item = items.text(Line::partnumbr);
        const bool clearMark = lineKind(item) == LineKind::Empty || isTextLine(item) ||
                               m_g.gvItemSkip1;
        m_g.gvItemSkip1 = false;
        if (clearMark && items.logical(data::TmpItems::nonewprice)) {
            items.replace(data::TmpItems::nonewprice, Value(false));
            items.update();
            m_host.lineRedrawn(items.recno());
        }
        return;
    }
    default: return;
    }
}

void LnItmGrid::moveOn(CellExit exit) {
    const std::int64_t current = line();
    switch (exit) {
    case CellExit::Enter:
    case CellExit::Tab: {
        const int next = columnOf(m_cell) + 1;
        // Ext is column 8, so its next would be 9, the size of the list, and the cursor goes to
        // the row below instead.
        if (next < static_cast<int>(kColumns.size())) {
            enter(current, kColumns[next]);
        } else if (const auto below = lineBelow()) {
            enter(*below, GridCell::Item);
        }
        return;
    }
    case CellExit::ShiftTab: {
        // Back to the nearest cell before this one that keeps the cursor; from the Item cell to
        // the last cell of the line above that does.
        std::int64_t target = current;
        int column = columnOf(m_cell) - 1;
        if (m_cell == GridCell::Item || m_cell == GridCell::LnNum) {
            const auto above = lineAbove();
            if (!above)
                return;
            // The line above must be current before the loop, because redirect reads the fields of
            // the current line.
            goLine(*above);
            target = *above;
            column = columnOf(GridCell::Price);
        }
        // redirect serves as a test here: the cell it moves to is overwritten on the next pass.
        // The search starts at Price or further left, so the Ext rule, which changes the line, is
        // not reached. From Price with no unit ids in use, SnId is passed over and Desc is tried
        // next.
        for (; column > columnOf(GridCell::Item); --column) {
            m_cell = kColumns[column];
            if (!redirect())
                break;
        }
        enter(target, kColumns[column]);
        return;
    }
    case CellExit::Up:
        if (const auto above = lineAbove())
            enter(*above, m_cell);
        return;
    case CellExit::Down:
        if (const auto below = lineBelow())
            enter(*below, m_cell);
        return;
    // click() enters the chosen cell itself, so there is nothing to do here.
    case CellExit::Click: return;
    }
}

// The order matters: the rules rely on values and flags that the validation has just set. m_moved
// is reset first, so that it speaks only of this leave.
void LnItmGrid::leave(CellExit exit) {
    const Leaving leaving(m_leaving);
    m_moved = false;
    validateCell();
    leaveRules(exit);
    if (!m_moved)
        moveOn(exit);
}

void LnItmGrid::leaveTyped() {
    if (!m_typed)
        return;
    const Leaving leaving(m_leaving);
    m_moved = false;
    validateCell();
    // Leaving as a click means that a kept price does not count as confirmed.
    leaveRules(CellExit::Click);
    if (!m_moved)
        takeEntryValue();
}

// Unlike leave, this does not look at m_moved: the clicked cell wins even when a rule has just put
// the cursor elsewhere.
void LnItmGrid::click(std::int64_t recno, GridCell cell) {
    const Leaving leaving(m_leaving);
    m_moved = false;
    validateCell();
    leaveRules(CellExit::Click);
    enter(recno, cell);
}

void LnItmGrid::rightClick(std::int64_t recno, GridCell cell) {
    // A right click on the cell that already has the cursor does not leave it, so no validation
    // runs before the command. The command follows the clicked cell, even when a redirect has
    // moved the cursor on.
    if (recno != line() || cell != m_cell)
        click(recno, cell);
    switch (cell) {
    case GridCell::Order: m_host.orderRightClick(); return;
    case GridCell::Item: m_host.itemRightClick(); return;
    case GridCell::Desc: m_host.descriptionOptions(); return;
    case GridCell::Price: m_host.lineSettings(); return;
    case GridCell::SnId: m_host.unitIdPicker(); return;
    case GridCell::TimeUnit: m_host.timeUnitList(); return;
    default: return;
    }
}

void LnItmGrid::doubleClick(std::int64_t recno, GridCell cell) {
    if (cell != GridCell::LnNum)
        return;
    // itemDetail is given no line number, so the clicked line has to be current first. The cursor
    // keeps its column.
    goLine(recno);
    m_host.itemDetail();
}

} // namespace zentu::items
