/*
 * Copies open orders and their lines from the shared Order and OrdItem tables into work tables,
 * and runs the open, overdue and single-item reports over those copies. OrdStat drives a run:
 * OpnDtFrm supplies the cut-off date, gatherOpenOrders fills TOpenOrd, and when lines are wanted
 * GetOpenItems fills OpenItem from it, so the headers have to be gathered first. The mode and the
 * item come in through the globals gvOrdStatFor and gvOpenItem, which must be set before OrdStat
 * is called. Getitems does the same line copying for the print tables, and the guards put the
 * shared tables back where the caller had them.
 */
#include "reports/open_orders.h"

#include "printing/caller_place.h"
#include "printing/print_copies.h"

#include "data/card_fields.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "report/record_source.h"
#include "shell/globals.h"

#include <optional>

namespace zentu::reports {

using engine::Date;
using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// A card value an older installation left in the clear is sealed in the copy.
void sealCardValues(shell::Globals& g, OpenTable& copy) {
    // A listed field that this copy lacks, or holds in a type other than character, is passed
    // over, so the same list serves tables of differing structure.
    for (std::string_view field : d::cardFields(d::Order::kTable)) {
        if (!copy.fieldIndex(field) || copy.field(field).type != engine::FieldType::Character) {
            continue;
        }
        const std::string value = copy.text(field);
        // Blanks stay blank, and a value already sealed must not be sealed a second time. The
        // sealing helper is built only when a value needs it.
        if (!engine::isBlank(value) && !d::isSealed(value)) {
            d::CardFields cards(g.paths().resolve(g.datadir));
            copy.replace(field, Value(cards.seal(value)));
        }
    }
}

// Takes Order's structure but replaces its tags, so only these two orders exist on the copy:
// OrdStat lists by toshipdt, and ordernumbr serves the relation from the lines.
engine::TableDef openOrderDefinition(const engine::Store& data) {
    engine::TableDef def = data.definition(d::Order::kTable);
    def.name = std::string(kTOpenOrd);
    def.tags = {{"toshipdt", "toshipdt", ""}, {"ordernumbr", "ordernumbr", ""}};
    return def;
}

// The upper() in the keys means a seek in itmdt must be given upper-case text. The date after the
// part number sorts the lines of one item by out date. The X item choice affects only the first
// two tags; the lines themselves are copied either way.
engine::TableDef openItemDefinition(const engine::Store& data, bool withXItems) {
    engine::TableDef def = data.definition(d::OrdItem::kTable);
    def.name = std::string(kOpenItem);
    const std::string items =
        withXItems ? "not empty(partnumbr)" : R"(not empty(partnumbr) and not (partnumbr = "X "))";
    def.tags = {{"itmdt", "upper(partnumbr) + date8(outdt)", items},
                {"descdt", "upper(partdesc) + date8(outdt)", items},
                {"dt", "date8(outdt)", "not empty(partnumbr)"},
                {"venddesc", "subvendnum + upper(partdesc)", ""}};
    return def;
}

// Copies the lines of the order `number` (OrdItem in tag ordln) to `into`; `adjust` may
// change each copy before it is written.
void copyLines(OpenTable& items, OpenTable& into, const std::string& number,
               const std::function<void(OpenTable&)>& adjust = {}) {
    // Needs `items` in tag ordln: the seek lands on the first line of the order and the walk ends
    // at the first line with another number. An order without lines copies nothing.
    for (bool found = items.seek(Value(number));
         found && !items.eof() && items.text(d::OrdItem::ordernumbr) == number; items.skip()) {
        if (items.isDeleted()) {
            continue; // a removed line is no line of the order
        }
        // The values go in by field position, so `into` must begin with the fields of OrdItem in
        // the same order. `adjust` runs before update() so that its change is written with the
        // line.
        into.append(items.scatter());
        if (adjust) {
            adjust(into);
        }
        into.update();
    }
}

void makeOpenItem(shell::Globals& g, bool withXItems) {
    auto& areas = g.workAreas();
    OpenTable& orders = areas.required(kTOpenOrd, "GetOpenItems");
    OpenTable& items = areas.required(d::OrdItem::kTable, "GetOpenItems");
    // Taken before setOrder("ordln") below, so that the order it puts back is the caller's and not
    // ordln.
    printing::PlaceGuard itemsPlace(items);
    OpenTable& lines = makeExtract(g, openItemDefinition(items.store(), withXItems));
    items.setOrder("ordln");
    printing::PlaceGuard ordersPlace(orders);
    {
        // One transaction holds the lines of all the orders; it is committed before the new table
        // is put in order and positioned.
        engine::StoreTransaction writes(lines.store());
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            copyLines(items, lines, orders.text(d::Order::ordernumbr));
        }
        writes.commit();
    }
    lines.setOrder("itmdt");
    lines.goTop();
    areas.select(kTOpenOrd);
}

} // namespace

std::int64_t gatherOpenOrders(shell::Globals& g, const std::vector<GatherPass>& passes,
                              const OrderTest& test) {
    auto& areas = g.workAreas();
    OpenTable& order = areas.required(d::Order::kTable, "open orders");
    printing::PlaceGuard orderPlace(order);
    OpenTable& gathered = makeExtract(g, openOrderDefinition(order.store()));
    // The passes seek by key prefix, which works only in this tag; orderPlace has already noted
    // the order to return to.
    order.setOrder("cleared");
    // Memos stay out of the copies (scatter gives the fields in their order).
    std::vector<bool> memo;
    // One flag for each field position, so that memo[i] speaks for value i of a scattered record.
    for (const engine::FieldDef& field : order.fields()) {
        memo.push_back(field.type == engine::FieldType::Memo);
    }
    // The copies are written in one transaction, ended before the question: a transaction
    // never waits on the user.
    std::optional<engine::StoreTransaction> writes;
    std::int64_t count = 0;
    for (const GatherPass& pass : passes) {
        bool asked = false;
        // Keys with the same prefix stand together, so a pass seeks the first and stops at the
        // first key that differs. The YPICKED pass, for example, ends on reaching a YPLACED key.
        for (bool found = order.seek(Value(pass.prefix)); found && !order.eof(); order.skip()) {
            const Value key = order.currentKey();
            if (!engine::startsWith(key.text(), pass.prefix)) {
                break;
            }
            // The test comes before the held question, so the user is not asked about held orders
            // that would be left out anyway.
            if (!test(order, pass)) {
                continue;
            }
            if (pass.held && !asked) {
                asked = true;
                // Copies from earlier passes are committed here. The transaction is opened again
                // only when another order is copied, so answering No leaves none open.
                if (writes) {
                    writes->commit();
                    writes.reset();
                }
                if (g.dialogs().ask("There are held orders.", {"Do you want to include them?"}) !=
                    platform::Answer::Yes) {
                    // Leaves this pass only; the later passes still run. With the held pass first,
                    // No gives a count of 0 at this point and the cleared orders are then added to
                    // it.
                    break;
                }
            }
            engine::RecordValues values;
            engine::RecordValues all = order.scatter();
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (!memo[i]) {
                    values.push_back(std::move(all[i]));
                }
            }
            if (!writes) {
                writes.emplace(gathered.store());
            }
            gathered.append(values);
            // Has to stand between append and update, so that the record is written with its card
            // values already sealed.
            sealCardValues(g, gathered);
            gathered.update();
            ++count;
        }
    }
    if (writes) {
        writes->commit();
    }
    gathered.setOrder("ordernumbr");
    gathered.goTop();
    areas.select(kTOpenOrd);
    return count;
}

void GetOpenItems(shell::Globals& g) {
    makeOpenItem(g, false);
}

void GetBookedItems(shell::Globals& g) {
    makeOpenItem(g, true);
}

void Getitems(shell::Globals& g) {
    auto& areas = g.workAreas();
    OpenTable& orders = areas.required(printing::kTmpOrdPk, "Getitems");
    OpenTable& items = areas.required(d::OrdItem::kTable, "Getitems");
    printing::PlaceGuard itemsPlace(items);
    engine::TableDef def = items.store().definition(d::OrdItem::kTable);
    def.name = std::string(printing::kTmpItmPk);
    def.tags.clear();
    // note1 is added at the end, and only if no such field exists, so the values copied from
    // OrdItem still line up with the fields before it.
    if (!d::hasFieldLike(def.fields, printing::note1)) {
        def.fields.push_back(engine::charField(std::string(printing::note1), 20));
    }
    OpenTable& lines = makeExtract(g, def);
    items.setOrder("ordln");
    {
        printing::PlaceGuard ordersPlace(orders);
        engine::StoreTransaction writes(lines.store());
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            // Read once for each order and given to the copier by value; each of that order's
            // lines gets this date with time 0, in place of its own outdt.
            const Date out = orders.date(d::Order::toshipdt);
            copyLines(items, lines, orders.text(d::Order::ordernumbr), [out](OpenTable& line) {
                line.replace(d::OrdItem::outdt, Value(engine::DateTime(out, 0)));
            });
        }
        writes.commit();
    }
    lines.goTop();
    areas.select(printing::kTmpOrdPk);
}

// Clearing the order first makes the scan visit lines that a tag's filter would hide, and keeps it
// independent of the index while records are deleted. Packing is skipped when nothing was dropped.
// Afterwards the former order is back, but the record pointer is at the top and not where it was.
void dropLines(OpenTable& lines, const std::function<bool(const OpenTable&)>& drop) {
    const std::string order = lines.order();
    lines.setOrder("");
    bool dropped = false;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (drop(lines)) {
            lines.deleteRecord();
            lines.update();
            dropped = true;
        }
    }
    if (dropped) {
        lines.pack();
    }
    lines.setOrder(order);
    lines.goTop();
}

// OpnDtFrm

OpnDtFrm::OpnDtFrm(shell::Globals& g, shell::CalendarRunner calendar)
    : m_dates(g, FormFamily::Selection, {}), m_g(g), m_calendar(std::move(calendar)) {}

// Only the end date of the DateForm is used here; the start date is left as it was.
void OpnDtFrm::open() {
    m_dates.setEnd(m_g.gvWsDate);
}

Date OpnDtFrm::date() const {
    return m_dates.end();
}

void OpnDtFrm::setDate(Date date) {
    m_dates.setEnd(date);
}

void OpnDtFrm::spin(shell::SpinArrow arrow, shell::SpinUnit unit) {
    m_dates.setEnd(shell::spunDate(date(), arrow, unit));
}

FormStep OpnDtFrm::useThisDate() {
    return FormStep::Close;
}

// The empty date is the sign of abandonment that OrdStat looks for, since both ways of closing
// return the same step.
FormStep OpnDtFrm::abandon() {
    m_dates.setEnd(Date());
    return FormStep::Close;
}

FormStep OpnDtFrm::calendar() {
    if (m_calendar) {
        m_calendar();
    }
    // The calendar hands its result over in the global caldate, so it must be read after the
    // runner returns.
    if (m_g.caldate.isEmpty()) {
        return abandon();
    }
    setDate(m_g.caldate);
    return FormStep::FocusRun;
}

FormStep OpnDtFrm::key(DateKey key) {
    switch (key) {
    case DateKey::Enter:
        return useThisDate();
    case DateKey::Escape:
        return abandon();
    // The letter D changes nothing here and leaves the form open.
    case DateKey::LetterD:
        break;
    }
    return FormStep::Stay;
}

// OrdStat

void OrdStat(shell::Globals& g, const ReportServices& services, const CutOffDialog& cutOff,
             std::string_view what) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    // Its destructor runs on every return below. Being declared after `caller`, it closes the work
    // tables before the caller's selection is restored, and after the relation source made further
    // down is gone.
    struct Ending {
        shell::Globals& g;
        ~Ending() {
            g.gvOpenItem.clear();
            g.workAreas().close(kOpenItem);
            g.workAreas().close(kTOpenOrd);
        }
    } ending{g};

    // The cut-off.
    OpnDtFrm form(g, services.calendar);
    form.open();
    // Without a dialog the form keeps the workstation date set by open(), and the report runs to
    // that day.
    if (cutOff) {
        cutOff(form);
    }
    const Date cut = form.date();
    if (cut.isEmpty()) {
        return;
    }

    // The gathering: placed orders out by the cut-off, picked orders whatever their dates, and
    // in OVERDUE mode only those due back by the cut-off.
    const bool overdue = engine::trim(g.gvOrdStatFor) == "OVERDUE";
    // With a cut-off of 10 June, a placed order going out on 12 June stays out while a picked one
    // goes in. In OVERDUE mode the due-back date is tested first, so either is refused if due back
    // on 12 June and can pass if due back on the 10th.
    const auto test = [cut, overdue](const OpenTable& order, const GatherPass& pass) {
        if (overdue && order.date(d::Order::instoredt) > cut) {
            return false;
        }
        return pass.prefix == kClearedPicked.prefix || order.date(d::Order::toshipdt) <= cut;
    };
    if (gatherOpenOrders(g, {kHeldPlaced, kClearedPicked, kClearedPlaced}, test) == 0) {
        g.dialogs().ok(kStatusUpdate, {kNoOpenOrders});
        return;
    }
    OpenTable& orders = areas.required(kTOpenOrd, "OrdStat");

    const std::string item = std::string(engine::trimRight(g.gvOpenItem));
    // A set gvOpenItem wins over `what`: even "ORDERS" then runs the item layout for that one
    // item.
    if (item.empty() && what != "ITEMS") {
        orders.setOrder("toshipdt");
        orders.goTop();
        LayoutRun run;
        run.layout = "ordstat";
        run.fromProgramFolder = false;
        runLayout(g, services, orders, run);
        return;
    }
    GetOpenItems(g);
    OpenTable& lines = areas.required(kOpenItem, "OrdStat");
    // The relation looks up each line's header by order number, so TOpenOrd must be in this order.
    // `header` is passed by pointer and has to live until runLayout returns.
    orders.setOrder("ordernumbr");
    report::OpenTableSource header(orders);
    LayoutRun run;
    run.layout = "openitem";
    run.fromProgramFolder = false;
    run.relations = {{std::string(kTOpenOrd), &header, "ordernumbr"}};
    if (!item.empty()) {
        // Matches the upper-case key of itmdt. Padding to 15 characters stops a number from
        // matching a longer one: CHAIR followed by ten blanks does not find CHAIR10. Text already
        // longer than 15 is not cut.
        std::string padded = engine::upper(item);
        padded.resize(std::max<std::size_t>(padded.size(), 15), ' ');
        if (!lines.seek(Value(padded))) {
            g.dialogs().ok("Open Item Status", {item + " is not OUT on any order."});
            return;
        }
        // The seek only proves that the item is out; this condition is what limits the layout to
        // its lines.
        run.condition = [item](const OpenTable& line) {
            return std::string(engine::trimRight(line.text(d::OrdItem::partnumbr))) == item;
        };
    }
    lines.goTop();
    runLayout(g, services, lines, run);
}

void OpnOrdRp(shell::Globals& g, const ReportServices& services, const CutOffDialog& cutOff) {
    if (services.openWindow) {
        services.openWindow("AcctFrm");
    }
    // Must be set before OrdStat, which reads it once. Any text other than OVERDUE skips the
    // due-back test.
    g.gvOrdStatFor = "ALL OPEN";
    OrdStat(g, services, cutOff, "ORDERS");
}

void OverDuRp(shell::Globals& g, const ReportServices& services, const CutOffDialog& cutOff) {
    if (services.openWindow) {
        services.openWindow("AcctFrm");
    }
    g.gvOrdStatFor = "OVERDUE";
    OrdStat(g, services, cutOff, "ORDERS");
}

void OpnItmRp(shell::Globals& g, const ReportServices& services, const CutOffDialog& cutOff) {
    if (services.openWindow) {
        services.openWindow("AcctFrm");
    }
    g.gvOrdStatFor = "ALL OPEN";
    // "ITEMS" brings the lines of the whole gathering when gvOpenItem is empty.
    OrdStat(g, services, cutOff, "ITEMS");
}

} // namespace zentu::reports
