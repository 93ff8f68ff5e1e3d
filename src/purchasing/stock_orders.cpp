/*
 * Proposes stock to reorder, lets the user edit the proposal and records it as a purchase order.
 * LwStkOrdForm fills a working table from the items, or reopens the one left by an earlier run,
 * and hands it to a StkOrderForm. There applied marks a line already carried into its item and
 * stkordcd a line already saved under a PO name; orderStock() sets them in that order, and both
 * keep a second run from booking a line twice. Once a line carries a name, refresh() fixes it for
 * the whole table.
 */
#include "purchasing/stock_orders.h"

#include "data/inventory.h"
#include "data/purchasing.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "printing/caller_place.h"
#include "report/record_source.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace zentu::purchasing {

namespace d = zentu::data;
using engine::OpenTable;
using engine::Value;
using namespace std::chrono_literals;

namespace {

// The vendor comes first in the key, so the order vpartnum keeps each vendor's lines together for
// the purchases report.
constexpr const char* kVpartnum = "upper(vendor_cd1) + vndr1pnum";

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

// The stores a step over the items, the working table and the purchase-order lines writes.
std::vector<engine::Store*> stepStores(std::initializer_list<OpenTable*> tables) {
    // A null table is passed over because the purchase-order table may not be open, and a store
    // shared by several tables is listed once.
    std::vector<engine::Store*> stores;
    for (OpenTable* table : tables) {
        if (!table)
            continue;
        engine::Store* store = &table->store();
        if (std::find(stores.begin(), stores.end(), store) == stores.end())
            stores.push_back(store);
    }
    return stores;
}

} // namespace

// ---- Selection ----------------------------------------------------------------------------

LwStkOrdForm::LwStkOrdForm(shell::Globals& g, StockOrderServices services)
    : m_g(g), m_services(std::move(services)) {}

// What is on order counts as stock here. With a level of 10, 4 on hand and 6 on order the item
// qualifies, since 10 >= 10; with 7 on order it does not. A reorder quantity of 0 keeps an item
// out, and orderStock() uses that for DNR items.
bool LwStkOrdForm::qualifies(const OpenTable& item, bool salesOnly) {
    return !item.logical(d::Invt::nodeplete) &&
           item.number(d::Invt::reord_levl) >=
               item.number(d::Invt::on_hand) + item.number(d::Invt::on_order) &&
           item.number(d::Invt::reord_qty) > 0 &&
           (!salesOnly || engine::startsWith(engine::upper(item.text(d::Invt::salescat)), "SALE"));
}

SelectionStep LwStkOrdForm::create() {
    const bool sales = salesOnly;
    // The record numbers are known before the working table is made, so a refused key or an empty
    // result returns before that point and leaves the table of an earlier run for revisit().
    const ItemSelection selection =
        selectItems(m_g, m_key, [sales](const OpenTable& item) { return qualifies(item, sales); });
    if (selection.refused)
        return *selection.refused == reports::KeyFocus::Length ? SelectionStep::FocusLength
                                                               : SelectionStep::FocusPosition;
    if (selection.recnos.empty()) {
        m_g.dialogs().ok(kNoRecordsTitle, {kNoRecords});
        m_closed = true;
        return SelectionStep::Close;
    }
    OpenTable& invt = m_g.workAreas().required(d::Invt::kTable, "LwStkOrd");
    OpenTable reader(invt.storePtr(), invt.tableName());
    OpenTable& lines = makeWorkTable(m_g, itemLinesDefinition(invt, kLwStkOrd, kVpartnum, false),
                                     [&](OpenTable& table) {
                                         for (const std::int64_t recno : selection.recnos) {
                                             reader.go(recno);
                                             table.append(itemLine(reader));
                                         }
                                     });
    return runOver(lines);
}

// Works because runOver() closes only the work area and leaves the table in the temp store. With
// no such table the form stays open; an empty one, or one without the received field, closes it.
SelectionStep LwStkOrdForm::revisit() {
    auto temp = reports::tempStore(m_g);
    if (!temp->hasTable(kLwStkOrd)) {
        m_g.dialogs().ok(kNoPoTitle, {"No previous Stock Order file to revisit."});
        return SelectionStep::Stay;
    }
    // The table may still be open in this session, and the exclusive use below needs it closed
    // first.
    m_g.workAreas().close(kLwStkOrd);
    OpenTable& lines =
        m_g.workAreas().use(temp, kLwStkOrd, engine::UseMode::Exclusive, engine::Buffering::Row);
    if (lines.recordCount() == 0 || !lines.fieldIndex(received)) {
        m_g.dialogs().ok("Abandoning request.",
                         {lines.recordCount() == 0 ? "No records in Stock Order file."
                                                   : "Stock Order file is obsolete."});
        m_g.workAreas().close(kLwStkOrd);
        m_closed = true;
        return SelectionStep::Close;
    }
    lines.setOrder("");
    lines.goTop();
    return runOver(lines);
}

// The inner block ends the form before the work area closes, because the form refers to the table.
SelectionStep LwStkOrdForm::runOver(OpenTable& lines) {
    {
        StkOrderForm form(m_g, lines, m_services);
        if (m_services.runForm)
            m_services.runForm(form);
    }
    m_g.workAreas().close(kLwStkOrd);
    m_closed = true;
    return SelectionStep::Close;
}

SelectionStep LwStkOrdForm::quit() {
    m_g.selectedrn = 0;
    m_closed = true;
    return SelectionStep::Close;
}

void LowStockOrd(shell::Globals& g, const std::function<void(LwStkOrdForm&)>& runSelection,
                 const StockOrderServices& services) {
    // Must come before the select, which changes the work area it is there to remember.
    printing::CallerSelection caller(g);
    g.workAreas().select(d::Invt::kTable);
    LwStkOrdForm form(g, services);
    if (runSelection)
        runSelection(form);
}

// ---- Stock Order Form ---------------------------------------------------------------------

StkOrderForm::StkOrderForm(shell::Globals& g, OpenTable& lines, const StockOrderServices& services)
    : m_g(g), m_lines(lines), m_services(services), m_showOnly(g, lines, services.pickVendor) {
    // An earlier visit may have left a filter, an order or deletion marks, so each visit starts
    // with every line in record order. A duplicate that orderStock() blanked comes back as an
    // empty line; without number and quantity it is not ordered unless someone fills it in.
    m_lines.clearFilter();
    m_lines.setOrder("");
    for (m_lines.goTop(); !m_lines.eof(); m_lines.skip()) {
        if (m_lines.isDeleted()) {
            m_lines.recall();
            m_lines.update();
        }
    }
    m_lines.goTop();
    refresh();
}

const std::vector<StkOrderForm::Column>& StkOrderForm::columns() {
    static const std::vector<Column> shown = {
        {d::Invt::part_numbr, "Bar Code", false},
        {d::Invt::desc, "Desc", false},
        {d::Invt::on_hand, "On Hand", false},
        {d::Invt::on_order, "On Order", false},
        {d::Invt::reord_levl, "Level", false},
        {d::Invt::reord_qty, "Qty", true},
        {d::Invt::cost, "Cost", true},
        {d::Invt::price, "Price", true},
        {d::Invt::last_order, "Last_order", false},
        {d::Invt::vendor_cd1, "Vendor", true},
        {d::Invt::vndr1pnum, "Part#", true},
    };
    return shown;
}

bool StkOrderForm::yellow(const OpenTable& line) {
    return line.logical(applied);
}

// Typing is ignored once a saved line has fixed the name; otherwise all lines of one table could
// not stay under one PO. Up to then the first 12 characters count, in capitals.
void StkOrderForm::typePoName(std::string_view text) {
    if (!m_poNameFixed)
        m_poName = engine::upper(text.substr(0, std::min<std::size_t>(text.size(), 12)));
}

// Looks through a reader of its own, so the filter and the place of the form's table play no part.
// The first name found wins; if there is none, the typed name stays and remains open to change.
void StkOrderForm::refresh() {
    OpenTable reader(m_lines.storePtr(), m_lines.tableName());
    for (reader.goTop(); !reader.eof(); reader.skip()) {
        const std::string name = trimmed(reader.text(stkordcd));
        if (!name.empty()) {
            m_poName = name;
            m_poNameFixed = true;
            return;
        }
    }
}

// A number above zero takes the vendor box form. Other text is only trimmed, and the rest of the
// form then treats it as no DNR vendor.
void StkOrderForm::leaveDnr() {
    m_dnr = aboveZero(m_dnr) ? vendorBoxNumber(m_dnr) : trimmed(m_dnr);
}

void StkOrderForm::pickDnr(char key) {
    OpenTable* vendors = vendorTable(m_g);
    if (!vendors || !m_services.pickVendor) {
        m_g.dialogs().ok(kSetupTitle, {kNoVendorFile});
        return;
    }
    m_g.gvKeyIn = key ? std::string(1, key) : std::string();
    m_g.selectedrn = 2;
    m_services.pickVendor(m_g);
    // Leaving the picker without a choice empties the DNR box, whereas pickLineVendor() leaves its
    // cell untouched.
    m_dnr = m_g.selectedrn > 0 && !vendors->eof() ? trimmed(vendors->text(d::Vendor::acctnum))
                                                  : std::string();
}

// Also moves the table to recno; edit() and putDnr() write to the line this leaves current.
bool StkOrderForm::refusedOnApplied(std::int64_t recno) {
    m_lines.go(recno);
    if (!m_lines.logical(applied))
        return false;
    m_g.dialogs().note(kFixedAfterRecorded, 1s);
    return true;
}

// Every change of a line's vendor goes through here, so the DNR rule holds for typing, picking and
// putDnr() alike. The comparison is by number, so 42 and 000042 are the same vendor, and such a
// line gets quantity 0. The caller must stand on the line and call update() afterwards.
void StkOrderForm::writeVendorCell(std::string_view typed) {
    const std::string number = vendorBoxNumber(typed);
    m_lines.replace(d::Invt::vendor_cd1, Value(number));
    if (aboveZero(m_dnr) && engine::numberValue(number) == engine::numberValue(m_dnr))
        m_lines.replace(d::Invt::reord_qty, Value(0));
}

void StkOrderForm::edit(std::int64_t recno, std::string_view field, std::string_view text) {
    if (refusedOnApplied(recno))
        return;
    if (engine::sameInAnyCase(field, d::Invt::vendor_cd1)) {
        writeVendorCell(text);
    } else if (m_lines.field(field).type == engine::FieldType::Character) {
        m_lines.replace(field, Value(std::string(text)));
    } else {
        // Text that does not begin with a number is stored as 0, which for the quantity takes the
        // line out of the order.
        m_lines.replace(field, Value(std::strtod(std::string(text).c_str(), nullptr)));
    }
    m_lines.update();
}

void StkOrderForm::pickLineVendor(std::int64_t recno, char key) {
    OpenTable* vendors = vendorTable(m_g);
    if (!vendors || !m_services.pickVendor) {
        m_g.dialogs().ok(kSetupTitle, {kNoVendorFile});
        return;
    }
    // Asked before the picker opens, so nobody chooses a vendor for a line that can no longer
    // change.
    if (refusedOnApplied(recno))
        return;
    m_g.gvKeyIn = key ? std::string(1, key) : std::string();
    m_g.selectedrn = 2;
    m_services.pickVendor(m_g);
    if (m_g.selectedrn > 0 && !vendors->eof()) {
        const std::string number = trimmed(vendors->text(d::Vendor::acctnum));
        m_lines.go(recno);
        writeVendorCell(number);
        m_lines.update();
    }
}

void StkOrderForm::putDnr(std::int64_t recno) {
    if (!aboveZero(m_dnr)) {
        m_g.dialogs().ok("Note", {"DNR vendor number must be specified to make the change."});
        return;
    }
    if (refusedOnApplied(recno))
        return;
    writeVendorCell(m_dnr);
    m_lines.update();
}

void StkOrderForm::addItem() {
    if (!m_services.pickItem)
        return;
    OpenTable& invt = m_g.workAreas().required(d::Invt::kTable, "StkOrder");
    // Here selectedrn comes back as the record number of the chosen item, and zero or less means
    // none. The item is not tested against qualifies(), and one that is listed already is dealt
    // with by the duplicate pass of orderStock().
    m_g.selectedrn = 2;
    m_services.pickItem(m_g);
    if (m_g.selectedrn <= 0)
        return;
    OpenTable reader(invt.storePtr(), invt.tableName());
    reader.go(m_g.selectedrn);
    m_lines.append(itemLine(reader));
    m_lines.update();
}

void StkOrderForm::orderStock() {
    // 1. The PO name is the order's only key.
    if (engine::isBlank(m_poName)) {
        m_g.dialogs().ok("PO Name Required", {"Abandoning request."});
        return;
    }
    // 2. With a vendor shown and a DNR vendor, both vendors' lines show.
    m_lines.setOrder("");
    // Without this, lines moved to the DNR vendor would be hidden by the vendor filter and step 5
    // would never reach them.
    const bool withDnr = aboveZero(m_showOnly.number()) && aboveZero(m_dnr);
    if (withDnr)
        m_showOnly.showWith(m_dnr);
    const long long dnr = aboveZero(m_dnr) ? engine::numberValue(m_dnr) : 0;
    // DNR lines normally have quantity 0 and so are not in the count the user confirms; step 5
    // lets them in by their vendor.
    const auto open = [](const OpenTable& line) {
        return !line.logical(applied) && line.number(d::Invt::reord_qty) > 0 && !line.isDeleted();
    };

    // 3. The question.
    int count = 0;
    for (m_lines.goTop(); !m_lines.eof(); m_lines.skip())
        if (open(m_lines))
            ++count;
    if (m_g.dialogs().ask("Confirmation Required", {std::to_string(count) + " items to be ordered.",
                                                    "Record order?"}) != platform::Answer::Yes) {
        // Undoes showWith(), so that a refusal leaves the display limited as it was.
        m_showOnly.apply();
        return;
    }

    OpenTable& invt = m_g.workAreas().required(d::Invt::kTable, "Order Stock");
    OpenTable* poLines = m_g.workAreas().find(d::StkOrder::kTable);
    std::vector<std::string> notes; // shown once the step is kept
    std::string savedNote;
    {
        // Removed duplicates, changed items, marked lines and the new purchase-order lines are
        // kept together by commit() or not at all.
        engine::StepTransaction step(stepStores({&invt, &m_lines, poLines}));

        // 4. Duplicates, over every line whatever is shown: the first line of an item stays.
        const auto shown = m_lines.filter();
        m_lines.clearFilter();
        std::vector<std::string> seen;
        // Record order decides which entry is first: with one number on records 3, 7 and 9, record
        // 3 stays. Lines already applied count too, so an item added again after it was ordered is
        // removed here instead of being ordered twice.
        for (m_lines.goTop(); !m_lines.eof(); m_lines.skip()) {
            const std::string number = m_lines.text(d::Invt::part_numbr);
            if (engine::isBlank(number) || m_lines.isDeleted())
                continue;
            if (std::find(seen.begin(), seen.end(), number) == seen.end()) {
                seen.push_back(number);
                continue;
            }
            notes.push_back(trimmed(number) + " has 2 or more entries.  Deleting all but first.");
            m_lines.blankRecord();
            m_lines.deleteRecord();
            m_lines.update();
        }
        // The vendor filter returns before the items are touched, so hidden lines are spared in
        // step 5 although they took part in the search for duplicates.
        m_lines.setFilter(shown);

        // 5. The items of the lines taken, each from its record as it stands.
        OpenTable items(invt.storePtr(), invt.tableName());
        items.setOrder("ItemNum");
        for (m_lines.goTop(); !m_lines.eof(); m_lines.skip()) {
            const bool dnrLine =
                dnr > 0 && engine::numberValue(m_lines.text(d::Invt::vendor_cd1)) == dnr;
            if (!open(m_lines) && !(dnrLine && !m_lines.isDeleted()))
                continue;
            const std::string number = m_lines.text(d::Invt::part_numbr);
            // A line without its item is not marked applied, so step 7 does not save it and it
            // stays open for correction.
            if (!items.seek(Value(number), engine::SeekMode::Exact)) {
                notes.push_back(trimmed(number) + " NOT found.");
                continue;
            }
            const engine::RecordValues line = m_lines.scatter();
            const auto of = [&line](std::string_view field) {
                for (const auto& [name, value] : line)
                    if (engine::sameInAnyCase(name, field))
                        return value;
                return Value();
            };
            if (dnrLine) {
                // The item moves to the DNR vendor and loses its reorder quantity, so qualifies()
                // turns it down in later proposals. Its on-order figure is left alone.
                items.replaceLocked([&](const OpenTable&) -> engine::RecordValues {
                    return {{std::string(d::Invt::vendor_cd1), of(d::Invt::vendor_cd1)},
                            {std::string(d::Invt::reord_qty), Value(0)}};
                });
            } else {
                const engine::Date today = m_g.gvWsDate;
                // The quantity is added to what the item holds at this moment: 4 on order plus a
                // line of 6 give 10, even if another workstation changed the figure since the line
                // was made.
                items.replaceLocked([&](const OpenTable& item) -> engine::RecordValues {
                    return {
                        {std::string(d::Invt::on_order), Value(item.number(d::Invt::on_order) +
                                                               m_lines.number(d::Invt::reord_qty))},
                        {std::string(d::Invt::last_order), Value(today)},
                        {std::string(d::Invt::vendor_cd1), of(d::Invt::vendor_cd1)},
                        {std::string(d::Invt::vndr1pnum), of(d::Invt::vndr1pnum)},
                        {std::string(d::Invt::cost), of(d::Invt::cost)},
                        {std::string(d::Invt::price), of(d::Invt::price)}};
                });
            }
            m_lines.replace(applied, Value(true));
            m_lines.update();
        }

        // 6. Back to the vendor shown, or to every line.
        m_showOnly.apply();

        // 7. The lines ordered and not yet saved join the PO under one timestamp.
        int saved = 0;
        // Read once before the loop, so that lines saved together carry the same time to the
        // second and below.
        const engine::DateTime now = m_g.clock().now();
        for (m_lines.goTop(); !m_lines.eof(); m_lines.skip()) {
            // A line with a name was saved by an earlier run and is passed over; otherwise
            // ordering twice from one table would append it to the purchase orders again.
            if (!m_lines.logical(applied) || !engine::isBlank(m_lines.text(stkordcd)) ||
                m_lines.isDeleted())
                continue;
            m_lines.replace({{stkordcd, Value(m_poName)}, {timestamp, Value(now)}});
            m_lines.update();
            // Appended after the replace above, so the copy carries the PO name and the timestamp.
            // Without the purchase-order table the lines are still named here and still counted.
            if (poLines)
                poLines->append(m_lines.scatter());
            ++saved;
        }
        savedNote = std::to_string(saved) + " items added to order " + m_poName;
        step.commit();
    }
    for (const std::string& note : notes)
        m_g.dialogs().note(note, 2s);
    m_g.dialogs().note(savedNote, 3s);
    m_lines.goTop();
    // The first saved lines now carry the name, so this call locks the name box for the rest of
    // the visit.
    refresh();

    // 8. The purchases report.
    reportPurchases();
}

// The order is already kept when this runs, so a missing vendor table only means no printout. The
// condition leaves out DNR lines, which are applied with quantity 0.
void StkOrderForm::reportPurchases() {
    OpenTable* vendors = vendorTable(m_g);
    if (!vendors) {
        m_g.dialogs().ok(kSetupTitle, {kNoVendorReport});
        return;
    }
    printing::PlaceGuard vendorPlace(*vendors);
    vendors->setOrder(d::Vendor::acctnum);
    report::OpenTableSource vendorSource(*vendors);
    m_lines.setOrder("vpartnum");
    reports::LayoutRun run;
    run.layout = "Purchases";
    run.toPrinter = true;
    run.condition = [](const OpenTable& line) {
        return line.logical(applied) && line.number(d::Invt::reord_qty) > 0;
    };
    run.relations = {{"Vendor", &vendorSource, "vendor_cd1"}};
    reports::runLayout(m_g, m_services.reports, m_lines, run);
    m_lines.setOrder("");
    m_lines.goTop();
}

} // namespace zentu::purchasing
