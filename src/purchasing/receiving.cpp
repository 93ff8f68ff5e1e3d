/*
 * Turns the items on order, or the lines of a saved purchase order, into a working table and books
 * what arrived from there into the inventory. RcvStkForm collects record numbers first, fills the
 * table and hands it to a ReceivingForm, which must be gone before the table closes. On a working
 * line reord_qty holds the quantity received and kit the cancel mark. Edits touch the working
 * table alone until record() carries them into the items, marks the lines and the order lines
 * behind them received, and prints the report. Later recordings pass over marked lines.
 */
#include "purchasing/receiving.h"

#include "data/company.h"
#include "data/inventory.h"
#include "data/purchasing.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "printing/caller_place.h"
#include "report/record_source.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace zentu::purchasing {

namespace d = zentu::data;
using engine::OpenTable;
using engine::Value;
using namespace std::chrono_literals;

namespace {

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

// Lists the store of each table once, for the step that record() opens. The purchase-order table
// is looked up with find and may be null, so a null entry is passed over; two tables in one store
// yield a single entry.
std::vector<engine::Store*> stepStores(std::initializer_list<OpenTable*> tables) {
    std::vector<engine::Store*> stores;
    for (OpenTable* table : tables) {
        if (table && std::find(stores.begin(), stores.end(), &table->store()) == stores.end())
            stores.push_back(&table->store());
    }
    return stores;
}

// The purchase-order lines with the record number each came from.
engine::TableDef poLinesDefinition() {
    engine::TableDef def = d::StkOrder::definition();
    def.name = kStkOrd;
    def.fields.push_back(engine::numField(std::string(porecno), 10));
    // Replaces the tags of StkOrder instead of adding to them. The reports set the orders vendor
    // and vpartnum by name, so both have to exist here; vpartnum sorts by vndr1pnum alone, without
    // the vendor in front.
    def.tags = {{"vendor", "vendor_cd1", ""}, {"vpartnum", "vndr1pnum", ""}};
    return def;
}

// Reads a setting from the current company record. A table that is not open, stands at its end or
// lacks the field gives false, so a missing setting counts as switched off.
bool companyFlag(shell::Globals& g, std::string_view field) {
    const OpenTable* company = g.workAreas().find(d::CoCtrl::kAlias);
    return company && !company->eof() && company->fieldIndex(field) && company->logical(field);
}

// Whether what is left on order stays there: the vendor's own permission when it is on file,
// the company's otherwise (also for an empty vendor and without the vendor table).
bool keepsBackOrders(shell::Globals& g, const std::string& vendor) {
    // Read up front because it is the answer in three cases: a blank vendor, no vendor table, and
    // a number that is not on file.
    const bool company = companyFlag(g, d::CoCtrl::backorders);
    OpenTable* vendors = vendorTable(g);
    if (engine::isBlank(vendor) || !vendors)
        return company;
    // A reader of its own, so that the lookup moves neither the place nor the order of the vendor
    // table that the picker and the reports use.
    OpenTable reader(vendors->storePtr(), vendors->tableName());
    reader.setOrder(d::Vendor::acctnum);
    if (!reader.seek(Value(vendorBoxNumber(vendor)), engine::SeekMode::Exact))
        return company;
    return reader.logical(d::Vendor::backorders);
}

} // namespace

// Example: a stored "PO7" padded with blanks matches a typed " po7 ". Only the typed side loses
// its leading blanks.
bool samePoName(std::string_view stored, std::string_view typed) {
    return engine::upper(engine::trimRight(stored)) == engine::upper(engine::trim(typed));
}

std::optional<std::string>
pickPoName(shell::Globals& g, const std::function<bool(const OpenTable&)>& take,
           const std::function<std::optional<std::string>(OpenTable&)>& browse) {
    OpenTable& poLines = g.workAreas().required(d::StkOrder::kTable, "PO names");
    poLines.setOrder("codeitem");
    engine::TableDef def = d::StkOrder::definition();
    def.name = kUcodes;
    // The work table borrows the layout of the purchase-order lines but gets this one tag on the
    // name, marked unique, so the browse shows a name once however many lines carry it.
    def.tags = {{"code", "stkordcd", "", true}};
    OpenTable reader(poLines.storePtr(), poLines.tableName());
    reader.setOrder("codeitem");
    OpenTable& names = makeWorkTable(g, def, [&](OpenTable& table) {
        // Deleted lines are left out before take is asked, so a caller's condition need not test
        // for them.
        for (reader.goTop(); !reader.eof(); reader.skip())
            if (!reader.isDeleted() && take(reader))
                table.append(reader.scatter());
    });
    names.setOrder("code");
    names.goTop();
    g.dialogs().wait({kPickNameNote, {}, false, true});
    // The choice is held as a string of its own, because closing ucodes below ends the life of
    // names. Without a browse function the result is the same as no choice.
    std::optional<std::string> chosen = browse ? browse(names) : std::nullopt;
    g.dialogs().removeNote();
    g.workAreas().close(kUcodes);
    return chosen;
}

// ---- Selection ----------------------------------------------------------------------------

RcvStkForm::RcvStkForm(shell::Globals& g, ReceivingServices services)
    : m_g(g), m_services(std::move(services)) {}

// Cuts before raising to capitals: "spring order 7" becomes "SPRING ORDER", its first 12
// characters. Shorter text is kept whole.
void RcvStkForm::typePoName(std::string_view text) {
    m_poName = engine::upper(text.substr(0, std::min<std::size_t>(text.size(), 12)));
}

// An item can be received when it is depletable and has something on order. With salesOnly its
// category must also begin with SALE, in capitals or not.
bool RcvStkForm::qualifies(const OpenTable& item, bool salesOnly) {
    return !item.logical(d::Invt::nodeplete) && item.number(d::Invt::on_order) > 0 &&
           (!salesOnly || engine::startsWith(engine::upper(item.text(d::Invt::salescat)), "SALE"));
}

ReceivingStep RcvStkForm::createFromItems() {
    const bool sales = salesOnly;
    // Gathers the record numbers before a table is made. A refused key therefore returns with the
    // form still open and tells the caller which key box to focus, while an empty result closes
    // the form.
    const ItemSelection selection =
        selectItems(m_g, m_key, [sales](const OpenTable& item) { return qualifies(item, sales); });
    if (selection.refused)
        return *selection.refused == reports::KeyFocus::Length ? ReceivingStep::FocusLength
                                                               : ReceivingStep::FocusPosition;
    if (selection.recnos.empty()) {
        m_g.dialogs().ok(kNoRecordsTitle, {kNoRecords});
        m_closed = true;
        return ReceivingStep::Close;
    }
    OpenTable& invt = m_g.workAreas().required(d::Invt::kTable, "RcvStk");
    OpenTable reader(invt.storePtr(), invt.tableName());
    OpenTable& lines = makeWorkTable(
        m_g, itemLinesDefinition(invt, kStkOrd, "upper(vendor_cd1) + vndr1pnum", true),
        [&](OpenTable& table) {
            for (const std::int64_t recno : selection.recnos) {
                reader.go(recno);
                engine::RecordValues line = itemLine(reader);
                // The quantity received starts as all that is on order: an item with 8 on order
                // opens with 8 in the Received column, and the user changes only the lines that
                // came short or over.
                line.push_back({std::string(d::Invt::reord_qty), reader.value(d::Invt::on_order)});
                // The kit field serves as the cancel mark in this table, so it starts false
                // instead of showing the item's own value.
                line.push_back({std::string(d::Invt::kit), Value(false)});
                table.append(line);
            }
        });
    lines.setOrder("");
    lines.goTop();
    return runOver(lines);
}

ReceivingStep RcvStkForm::selectFromList() {
    // Any answer but Yes lists the names of received orders as well.
    const bool openOnly =
        m_g.dialogs().ask("No means show all purchase orders.",
                          {"Show open purchases orders only?"}) == platform::Answer::Yes;
    const std::optional<std::string> chosen = pickPoName(
        m_g, [openOnly](const OpenTable& line) { return !openOnly || !line.logical(received); },
        m_services.browseNames);
    // With nothing chosen the box is emptied, and getNamed() reads an empty box as every
    // purchase-order line.
    m_poName = chosen ? trimmed(*chosen) : std::string();
    return ReceivingStep::FocusGet;
}

ReceivingStep RcvStkForm::getNamed() {
    OpenTable& poLines = m_g.workAreas().required(d::StkOrder::kTable, "RcvStk");
    OpenTable reader(poLines.storePtr(), poLines.tableName());
    reader.setOrder("codeitem");
    // The matching record numbers are collected first, so that a name without lines leaves the
    // form open and makes no working table. Lines already received are taken too; they show yellow
    // and edit() guards them.
    std::vector<std::int64_t> taken;
    for (reader.goTop(); !reader.eof(); reader.skip())
        if (!reader.isDeleted() &&
            (engine::isBlank(m_poName) || samePoName(reader.text(stkordcd), m_poName)))
            taken.push_back(reader.recno());
    if (taken.empty()) {
        m_g.dialogs().ok(kNoPoTitle, {kNoPo});
        return ReceivingStep::Stay;
    }
    OpenTable& lines = makeWorkTable(m_g, poLinesDefinition(), [&](OpenTable& table) {
        for (const std::int64_t recno : taken) {
            reader.go(recno);
            engine::RecordValues line = reader.scatter();
            // The record number of the order line travels with the copy. record() uses it to mark
            // exactly that line, which the name and the item number could not single out if an
            // order held the item twice.
            line.push_back({std::string(porecno), Value(recno)});
            line.push_back({std::string(d::StkOrder::kit), Value(false)});
            table.append(line);
        }
    });
    lines.setOrder("vpartnum");
    lines.goTop();
    return runOver(lines);
}

// The form holds a reference to the table, so the inner block ends its life before the work area
// is closed. After the close, lines must not be used again. The selection form closes as well,
// whether or not anything was recorded.
ReceivingStep RcvStkForm::runOver(OpenTable& lines) {
    {
        ReceivingForm form(m_g, lines, m_services);
        if (m_services.runForm)
            m_services.runForm(form);
    }
    m_g.workAreas().close(kStkOrd);
    m_closed = true;
    return ReceivingStep::Close;
}

ReceivingStep RcvStkForm::quit() {
    m_g.selectedrn = 0;
    m_closed = true;
    return ReceivingStep::Close;
}

void ReceiveStock(shell::Globals& g, const std::function<void(RcvStkForm&)>& runSelection,
                  const ReceivingServices& services) {
    // Made before invt is selected, so that it meets the caller's work area and not the one chosen
    // here.
    printing::CallerSelection caller(g);
    g.workAreas().select(d::Invt::kTable);
    RcvStkForm form(g, services);
    if (runSelection)
        runSelection(form);
}

// ---- Stock Receiving Form -----------------------------------------------------------------

ReceivingForm::ReceivingForm(shell::Globals& g, OpenTable& lines, const ReceivingServices& services)
    : m_g(g), m_lines(lines), m_services(services), m_showOnly(g, lines, services.pickVendor) {}

// Two headings differ from their fields: reord_qty is shown as Received and kit as Cancel. The
// editable flag is meant for the grid; edit() does not consult it.
const std::vector<ReceivingForm::Column>& ReceivingForm::columns() {
    static const std::vector<Column> shown = {
        {d::Invt::part_numbr, "Bar Code", false},
        {d::Invt::desc, "Desc", false},
        {d::Invt::on_hand, "On_hand", false},
        {d::Invt::reord_levl, "Reord_levl", true},
        {d::Invt::on_order, "On_order", true},
        {d::Invt::reord_qty, "Received", true},
        {d::Invt::kit, "Cancel", true},
        {d::Invt::cost, "Cost", true},
        {d::Invt::price, "Price", false},
        {d::Invt::last_rcpt, "Last_rcpt", false},
        {d::Invt::vendor_cd1, "Vendor_cd1", true},
        {d::Invt::vndr1pnum, "Vndr1pnum", true},
    };
    return shown;
}

bool ReceivingForm::yellow(const OpenTable& line) {
    return line.logical(received);
}

std::string ReceivingForm::caption() const {
    const std::string name = m_lines.eof() ? std::string() : trimmed(m_lines.text(stkordcd));
    return name.empty() ? std::string(kCaption) : std::string(kCaption) + " - for order " + name;
}

// Besides answering, this moves the table to recno, and edit() relies on that place for its
// writes. The reorder level is exempt and may still be changed on a received line.
bool ReceivingForm::refusedOnReceived(std::int64_t recno, std::string_view field) {
    m_lines.go(recno);
    if (!m_lines.logical(received) || engine::sameInAnyCase(field, d::Invt::reord_levl))
        return false;
    m_g.dialogs().note(kFixedAfterRecorded, 1s);
    return true;
}

void ReceivingForm::edit(std::int64_t recno, std::string_view field, std::string_view text) {
    if (refusedOnReceived(recno, field))
        return;
    const std::string typed(text);
    if (engine::sameInAnyCase(field, d::Invt::kit)) {
        // Only the first character counts: Y or T in either case, or 1, sets the mark; other text,
        // or none, clears it.
        const bool ticked = !typed.empty() && (std::toupper(typed[0]) == 'Y' ||
                                               std::toupper(typed[0]) == 'T' || typed[0] == '1');
        // Quantities move only when the mark goes from off to on. With 6 received, on_order
        // becomes 6 and reord_qty 0, and record() later takes those 6 off the item. A second tick
        // would otherwise copy the 0 over the 6.
        if (ticked && !m_lines.logical(d::Invt::kit)) {
            m_lines.replace({{d::Invt::on_order, m_lines.value(d::Invt::reord_qty)},
                             {d::Invt::reord_qty, Value(0)}});
        }
        m_lines.replace(d::Invt::kit, Value(ticked));
    } else if (engine::sameInAnyCase(field, d::Invt::reord_qty)) {
        // A cancelled line keeps a received quantity of 0, so it cannot be both cancelled and
        // received. Text that does not begin with a number also gives 0.
        const double quantity =
            m_lines.logical(d::Invt::kit) ? 0 : std::strtod(typed.c_str(), nullptr);
        m_lines.replace(d::Invt::reord_qty, Value(quantity));
        // The quantity is already in the line when this is asked, and no answer changes it; the
        // question only comes back until it is answered Yes. Exactly 999 passes without it.
        while (quantity > 999 &&
               m_g.dialogs().ask("Warning",
                                 {"Quantity may be too large.", "Please double check quantity.",
                                  "Have you checked it?"},
                                 platform::Buttons::YesNo, 2) != platform::Answer::Yes) {
        }
    } else if (engine::sameInAnyCase(field, d::Invt::vendor_cd1)) {
        m_lines.replace(field, Value(vendorBoxNumber(typed)));
    } else if (m_lines.field(field).type == engine::FieldType::Character) {
        m_lines.replace(field, Value(typed));
    } else {
        m_lines.replace(field, Value(std::strtod(typed.c_str(), nullptr)));
    }
    m_lines.update();
}

void ReceivingForm::pickLineVendor(std::int64_t recno, char key) {
    OpenTable* vendors = vendorTable(m_g);
    if (!vendors || !m_services.pickVendor) {
        m_g.dialogs().ok(kSetupTitle, {kNoVendorFile});
        return;
    }
    if (refusedOnReceived(recno, d::Invt::vendor_cd1))
        return;
    // The picker talks through globals: gvKeyIn carries the key that opened it, and selectedrn is
    // set beforehand and read afterwards. Zero or less, or a vendor table at its end, leaves the
    // cell as it was.
    m_g.gvKeyIn = key ? std::string(1, key) : std::string();
    m_g.selectedrn = 2;
    m_services.pickVendor(m_g);
    if (m_g.selectedrn > 0 && !vendors->eof()) {
        const std::string number = trimmed(vendors->text(d::Vendor::acctnum));
        // Goes back to the line before writing, since the picker has run in between and the write
        // lands on whatever record is current.
        m_lines.go(recno);
        m_lines.replace(d::Invt::vendor_cd1, Value(number));
        m_lines.update();
    }
}

void ReceivingForm::record() {
    // 1. The lines to record, and the question.
    const std::string order = m_lines.order();
    m_lines.setOrder("");
    // One test serves the count and the recording, so the number in the question is that of the
    // lines then worked on. A cancelled line has quantity 0 and gets in by its mark. Both scans
    // follow the filter set on the lines, so a vendor chosen under showOnly limits the recording
    // too.
    const auto open = [](const OpenTable& line) {
        return !line.logical(received) &&
               (line.number(d::Invt::reord_qty) > 0 || line.logical(d::Invt::kit));
    };
    int count = 0;
    for (m_lines.goTop(); !m_lines.eof(); m_lines.skip())
        if (open(m_lines))
            ++count;
    if (m_g.dialogs().ask("Confirmation Required", {"About to record " + std::to_string(count) +
                                                    " items received. Continue?"}) !=
        platform::Answer::Yes) {
        m_lines.setOrder(order);
        return;
    }

    // 2. Each line against its item, from the item as it stands.
    OpenTable& invt = m_g.workAreas().required(d::Invt::kTable, "Receiving");
    OpenTable* poLines = m_g.workAreas().find(d::StkOrder::kTable);
    const bool averaging = companyFlag(m_g, d::CoCtrl::costavreg);
    const engine::Date today = m_g.gvWsDate;
    std::vector<std::string> notes;
    {
        // Items, working lines and order lines are written under one step; leaving the block
        // without commit() keeps none of it. Messages are gathered in notes and shown afterwards,
        // so no dialog holds the step open.
        engine::StepTransaction step(stepStores({&invt, &m_lines, poLines}));
        OpenTable items(invt.storePtr(), invt.tableName());
        items.setOrder("ItemNum");
        for (m_lines.goTop(); !m_lines.eof(); m_lines.skip()) {
            if (!open(m_lines))
                continue;
            const bool cancelled = m_lines.logical(d::Invt::kit);
            const std::string number = m_lines.text(d::Invt::part_numbr);
            // A received line whose item is missing is reported and stays open for another
            // recording. A cancelled one has no item to correct, so it falls through and is marked
            // as dealt with.
            if (!items.seek(Value(number), engine::SeekMode::Exact)) {
                if (!cancelled) {
                    notes.push_back(trimmed(number) + " NOT found.");
                    continue;
                }
            } else {
                const double quantity = m_lines.number(d::Invt::reord_qty);
                const double lineCost = m_lines.number(d::Invt::cost);
                const double cancelledQty = m_lines.number(d::Invt::on_order);
                const engine::RecordValues line = m_lines.scatter();
                const std::string lineVendor = m_lines.text(d::Invt::vendor_cd1);
                // The new values are worked out inside the callback from the item it is given, not
                // from the copy in the working line, which may be old by now.
                items.replaceLocked([&](const OpenTable& item) -> engine::RecordValues {
                    if (cancelled) {
                        // Example: an item with 12 on order and 5 cancelled keeps 7, or drops to 0
                        // where back orders are not kept. The rule is looked up by the item's
                        // vendor here, but by the line's vendor for a receipt.
                        double onOrder =
                            std::max(0.0, item.number(d::Invt::on_order) - cancelledQty);
                        if (!keepsBackOrders(m_g, item.text(d::Invt::vendor_cd1)))
                            onOrder = 0;
                        return {{std::string(d::Invt::on_order), Value(onOrder)}};
                    }
                    const double onHand = item.number(d::Invt::on_hand);
                    double cost = lineCost;
                    // Weighted average: 10 on hand at 2.00 plus 5 received at 3.50 give (20 +
                    // 17.50) / 15 = 2.50. Without stock on hand there is nothing to average, so
                    // the line's cost stands, as it does for categories beginning with RENT.
                    if (averaging &&
                        !engine::startsWith(engine::upper(item.text(d::Invt::salescat)), "RENT") &&
                        onHand > 0)
                        cost = (onHand * item.number(d::Invt::cost) + quantity * lineCost) /
                               (onHand + quantity);
                    double onOrder = std::max(0.0, item.number(d::Invt::on_order) - quantity);
                    if (!keepsBackOrders(m_g, lineVendor))
                        onOrder = 0;
                    engine::RecordValues values = {
                        {std::string(d::Invt::on_order), Value(onOrder)},
                        {std::string(d::Invt::on_hand), Value(onHand + quantity)},
                        {std::string(d::Invt::last_rcpt), Value(today)},
                        {std::string(d::Invt::cost), Value(cost)}};
                    // Vendor, vendor part number, price and reorder level go to the item as edited
                    // in the form. Cost is not among them because it was worked out above.
                    for (const auto& [name, value] : line)
                        for (std::string_view copied : {d::Invt::vendor_cd1, d::Invt::vndr1pnum,
                                                        d::Invt::price, d::Invt::reord_levl})
                            if (engine::sameInAnyCase(name, copied))
                                values.push_back({std::string(copied), value});
                    return values;
                });
            }
            // The line, and the purchase-order line it came from, are received.
            m_lines.replace(received, Value(true));
            m_lines.update();
            // Lines built from the items have no order line behind them; a table without the field
            // gives 0, and no purchase-order record is touched.
            const std::int64_t from = m_lines.fieldIndex(porecno) ? m_lines.integer(porecno) : 0;
            if (from > 0 && poLines) {
                poLines->go(from);
                poLines->replace(d::StkOrder::received, Value(true));
                poLines->update();
            }
        }
        step.commit();
    }
    for (const std::string& note : notes)
        m_g.dialogs().note(note, 2s);
    m_lines.setOrder(order);
    m_lines.goTop();

    // 3. The report of what was received.
    reportReceived();
}

// Runs after the step is kept, so a missing vendor table costs only the printout. The guard is
// made before the vendor order is changed, and the lines get their own order back at the end.
void ReceivingForm::reportReceived() {
    OpenTable* vendors = vendorTable(m_g);
    if (!vendors) {
        m_g.dialogs().ok(kSetupTitle, {kNoVendorReport});
        return;
    }
    const std::string order = m_lines.order();
    printing::PlaceGuard vendorPlace(*vendors);
    vendors->setOrder(d::Vendor::acctnum);
    report::OpenTableSource vendorSource(*vendors);
    m_lines.setOrder("vpartnum");
    reports::LayoutRun run;
    run.layout = "Received";
    run.toPrinter = true;
    run.condition = [](const OpenTable& line) {
        // Cancelled lines are marked received too, but their quantity is 0, which keeps them off
        // the report.
        return line.logical(received) && line.number(d::Invt::reord_qty) > 0;
    };
    run.relations = {{"Vendor", &vendorSource, "vendor_cd1"}};
    reports::runLayout(m_g, m_services.reports, m_lines, run);
    m_lines.setOrder(order);
    m_lines.goTop();
}

void ReceivingForm::printPo() {
    // A No to the second question leads back to the first, so the loop ends by printing in record
    // order or by confirming the report by vendor.
    for (;;) {
        if (m_g.dialogs().ask("User Option", {"Report in order on screen. No will show multiple "
                                              "venders separately."}) == platform::Answer::Yes) {
            const std::string order = m_lines.order();
            m_lines.setOrder("");
            reports::LayoutRun run;
            run.layout = "Purchases2";
            run.toPrinter = true;
            reports::runLayout(m_g, m_services.reports, m_lines, run);
            m_lines.setOrder(order);
            m_lines.goTop();
            return;
        }
        if (m_g.dialogs().ask("Confirmation needed.", {"Confirm vendor order for printing."},
                              platform::Buttons::YesNo, 2) == platform::Answer::Yes)
            break;
    }
    OpenTable* vendors = vendorTable(m_g);
    if (!vendors) {
        m_g.dialogs().ok(kSetupTitle, {kNoVendorReport});
        return;
    }
    printing::PlaceGuard vendorPlace(*vendors);
    vendors->setOrder(d::Vendor::acctnum);
    report::OpenTableSource vendorSource(*vendors);
    // Puts the lines of one vendor together for the layout; the relation fetches the vendor's
    // record through vendor_cd1. No condition is set, so lines not yet received print as well.
    m_lines.setOrder("vendor");
    reports::LayoutRun run;
    run.layout = "Purchases";
    run.toPrinter = true;
    run.relations = {{"Vendor", &vendorSource, "vendor_cd1"}};
    reports::runLayout(m_g, m_services.reports, m_lines, run);
    m_lines.setOrder("");
    m_lines.goTop();
}

} // namespace zentu::purchasing
