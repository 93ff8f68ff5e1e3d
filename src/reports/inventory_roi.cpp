/*
 * Runs a summary report on what inventory items brought in over a period, by rental or by sales,
 * ordered by a key cut from a chosen item field. InvtRoiForm::run works in passes: it keys the
 * items in memory, copies the period's order lines into one extract, joins the two into rows,
 * adjusts cost and discount on those rows, and writes them sorted to a second extract for the
 * layout. Each pass reads what an earlier one left, so their order matters. The helpers before it
 * pick the key field and shape both extracts from the live table definitions.
 */
#include "reports/inventory_roi.h"

#include "printing/caller_place.h"

#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace zentu::reports {

using engine::Date;
using engine::FieldDef;
using engine::OpenTable;
using engine::RecordValues;
using engine::TableDef;
using engine::Value;
namespace d = zentu::data;

namespace {

struct RoiSource {
    std::string_view field;
    int width; // for the partial key's checks; 0: the description, which has no limit
};

// PartNumber leaves the switch and shares the final return with any value outside the enumeration,
// so every path has a result.
RoiSource keySource(RoiKeyField field) {
    switch (field) {
    case RoiKeyField::SalesCategory:
        return {d::Invt::salescat, 4};
    case RoiKeyField::AbbreviatedCategory:
        return {d::Invt::abbrcat, 4};
    case RoiKeyField::PriceCategory:
        return {d::Invt::pricecat, 4};
    case RoiKeyField::MiscCategory:
        return {d::Invt::misccat, 4};
    case RoiKeyField::SizeCategory:
        return {d::Invt::sizecat, 4};
    case RoiKeyField::LedgerCode:
        return {d::Invt::ledgercode, 5};
    case RoiKeyField::Description:
        return {d::Invt::desc, 0};
    case RoiKeyField::PartNumber:
        break;
    }
    return {d::Invt::part_numbr, 15};
}

// Matches without regard to case and returns a copy, which callers resize or rename without
// touching the table's definition. A name the table lacks gives a one-character text field, not an
// error.
FieldDef fieldOf(const TableDef& def, std::string_view name) {
    for (const FieldDef& f : def.fields) {
        if (engine::upper(f.name) == engine::upper(name)) {
            return f;
        }
    }
    return FieldDef{std::string(name), engine::FieldType::Character, 1, 0};
}

// Heads each row of the first extract. The invoice date is not among them: for sales, run tests it
// on the order itself and carries it no further.
constexpr std::string_view kOrderFields[] = {
    d::Order::ordernumbr, d::Order::status,    d::Order::orderhold1, d::Order::orderhold2,
    d::Order::toshipdt,   d::Order::instoredt, d::Order::dscnttotal,
};
// The line's fields; its order number is the order's, kept once.
constexpr std::string_view kLineFields[] = {
    d::OrdItem::orderqnty, d::OrdItem::timeqty,   d::OrdItem::timeunit, d::OrdItem::tmuprice,
    d::OrdItem::partnumbr, d::OrdItem::unitid,    d::OrdItem::partdesc, d::OrdItem::price1,
    d::OrdItem::priceext,  d::OrdItem::discount,  d::OrdItem::itemcost, d::OrdItem::outdt,
    d::OrdItem::indt,      d::OrdItem::nodeplete,
};
// Two of these do not carry the item's own value into the report: vndr_part takes the run's key
// and cost takes a line's cost, so run handles both by name.
constexpr std::string_view kItemFields[] = {
    d::Invt::part_numbr, d::Invt::status,     d::Invt::abbrcat,  d::Invt::category,
    d::Invt::misccat,    d::Invt::pricecat,   d::Invt::salescat, d::Invt::source,
    d::Invt::sizecat,    d::Invt::ledgercode, d::Invt::desc,     d::Invt::nodeplete,
    d::Invt::on_hand,    d::Invt::vndr_part,  d::Invt::cost,
};

// A discount turned into an amount outgrows the line's percentage field.
FieldDef amountField(const TableDef& def, std::string_view name) {
    // Only ever widens: a field of width 6 with 3 decimals becomes 14 with 3.
    FieldDef f = fieldOf(def, name);
    f.width = std::max(f.width, 14);
    f.decimals = std::max(f.decimals, 2);
    return f;
}

TableDef roiItemsDefinition(const TableDef& order, const TableDef& line) {
    TableDef def{std::string(kROIItems), {}, {}};
    for (std::string_view name : kOrderFields) {
        def.fields.push_back(fieldOf(order, name));
    }
    for (std::string_view name : kLineFields) {
        def.fields.push_back(fieldOf(line, name));
    }
    return def;
}

TableDef roiDefinition(const TableDef& item, const TableDef& line, const TableDef& order) {
    TableDef def{std::string(kROI), {}, {}};
    for (std::string_view name : kItemFields) {
        FieldDef f = fieldOf(item, name);
        if (name == d::Invt::vndr_part) {
            // Makes room for the key, which can be a whole part number of 15 places.
            f.width = std::max(f.width, 15);
        }
        if (name == d::Invt::cost) {
            // The column will hold the line's item cost, so it takes that field's type and size
            // and keeps only the item field's name.
            f = fieldOf(line, d::OrdItem::itemcost);
            f.name = std::string(d::Invt::cost);
        }
        def.fields.push_back(f);
    }
    def.fields.push_back(fieldOf(order, d::Order::ordernumbr));
    for (std::string_view name : kLineFields) {
        if (name == d::OrdItem::nodeplete) {
            FieldDef f = fieldOf(line, name);
            // The item fields already brought a nodeplete, so the line's needs another name; run
            // must fill it under this same name.
            f.name = std::string(kLineNoDeplete);
            def.fields.push_back(f);
        } else if (name == d::OrdItem::priceext || name == d::OrdItem::discount) {
            def.fields.push_back(amountField(line, name));
        } else {
            def.fields.push_back(fieldOf(line, name));
        }
    }
    def.fields.push_back(fieldOf(order, d::Order::toshipdt));
    def.fields.push_back(fieldOf(order, d::Order::instoredt));
    // Sorts on the run's key, since that is what vndr_part holds here.
    def.tags = {{"vndr_part", "vndr_part", ""}};
    return def;
}

// The key's first two places, padded with blanks: an item whose key is blank there has no key.
bool hasKey(std::string_view key) {
    // "A" is padded to "A " and counts as a key; an empty key and "  X" do not.
    std::string head(key.substr(0, std::min<std::size_t>(2, key.size())));
    head.resize(2, ' ');
    return head != "  ";
}

// Two decimals, halves away from zero. It serves comparison only; the amounts run stores are not
// rounded by it.
double rounded(double value) {
    return std::round(value * 100) / 100;
}

// The key and item number stand beside the values so that the sort and the cost pass need not
// search the list for them.
struct RoiRow {
    std::string key;
    std::string item; // trimmed, in capitals
    RecordValues values;
};

} // namespace

InvtRoiForm::InvtRoiForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services), m_dates(g, FormFamily::Selection, services.calendar) {}

// The date fields handle the key first; only a Run step starts the report, whose own step is then
// returned.
FormStep InvtRoiForm::key(DateField field, DateKey key) {
    const FormStep step = m_dates.key(field, key);
    return step == FormStep::Run ? run() : step;
}

FormStep InvtRoiForm::run() {
    // 1. The period as it stands; a start after the end is not refused, it finds nothing.
    const Date start = m_dates.start();
    const Date end = m_dates.end();

    // 2. The partial key.
    const RoiSource source = keySource(field);
    const PartialKey part{true, position, length};
    // A refusal returns before any extract is made, so the tables of the last run stay as they
    // were.
    if (auto refused = checkPartialKey(m_g, part, source.width)) {
        return *refused == KeyFocus::Length ? FormStep::FocusKeyLength : FormStep::FocusKeyPosition;
    }
    printing::CallerSelection caller(m_g);
    auto& areas = m_g.workAreas();
    OpenTable& itemsArea = areas.required(d::Invt::kTable, "InvtRoi");
    OpenTable& ordersArea = areas.required(d::Order::kTable, "InvtRoi");
    OpenTable& linesArea = areas.required(d::OrdItem::kTable, "InvtRoi");
    // Separate handles over the stores of the open work areas: the orders, seeks and moves below
    // are made on these, not on the areas' own handles.
    OpenTable items(itemsArea.storePtr(), d::Invt::kTable, engine::UseMode::Shared,
                    engine::Buffering::None, "roi_items");
    items.setShowDeleted(false);
    items.setOrder("itemnum");
    OpenTable orders(ordersArea.storePtr(), d::Order::kTable, engine::UseMode::Shared,
                     engine::Buffering::None, "roi_orders");
    orders.setShowDeleted(false);
    orders.setOrder("ordernumbr");
    OpenTable lines(linesArea.storePtr(), d::OrdItem::kTable, engine::UseMode::Shared,
                    engine::Buffering::None, "roi_lines");
    lines.setShowDeleted(false);
    lines.setOrder("ordln");

    // 3, 4. Each item's key for this run, blank where it falls outside the bounds.
    m_g.dialogs().wait({"Doing Setup.", {}, false, true});
    // 1000 stands in for the description's missing limit, which would otherwise be passed on as a
    // width of 0.
    const int width = source.width > 0 ? source.width : 1000;
    struct Keyed {
        std::string key;
        std::int64_t recno;
    };
    std::map<std::string, Keyed> keys; // by trimmed item number in capitals
    for (items.goTop(); !items.eof(); items.skip()) {
        std::string key = partialKey(items.text(source.field), part, width);
        // An item out of bounds stays in the map with an empty key; the join drops it through
        // hasKey.
        if (!keyInRange(key, from, to)) {
            key.clear();
        }
        // emplace keeps the first entry: "ab-1 " and "AB-1" share one, and whichever comes first
        // in itemnum order supplies key and record, even if its key is blank.
        keys.emplace(engine::upper(engine::trim(items.text(d::Invt::part_numbr))),
                     Keyed{key, items.recno()});
    }

    // 5. The order lines of the period: out dates for rent, invoice dates for sales.
    m_g.dialogs().wait({"Collecting Data Phase 1.", {}, false, true});
    const std::string_view dated =
        formula == RoiFormula::Rent ? d::Order::toshipdt : d::Order::invoicedt;
    OpenTable& roiItems =
        makeExtract(m_g, roiItemsDefinition(orders.store().definition(d::Order::kTable),
                                            lines.store().definition(d::OrdItem::kTable)));
    {
        engine::StoreTransaction writes(roiItems.store());
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            const Date date = orders.date(dated);
            // Both bounds belong to the period: from 1 to 31 March, orders of either day count. An
            // order without the date is left out.
            if (date.isEmpty() || date < start || date > end) {
                continue;
            }
            const std::string status = engine::upper(engine::trim(orders.text(d::Order::status)));
            // Tests the beginning only, so a status with more text after the word is caught too; a
            // blank status passes.
            if (engine::startsWith(status, "CANCELLED") || engine::startsWith(status, "QUOTE")) {
                continue;
            }
            RecordValues header;
            for (std::string_view name : kOrderFields) {
                header.emplace_back(std::string(name), orders.value(name));
            }
            const std::string number = orders.text(d::Order::ordernumbr);
            // The loop below relies on the ordln order to keep an order's lines together. Should
            // the prefix "12" land on a line of "123", the loop's equality test ends it at once.
            if (!lines.seek(Value(number), engine::SeekMode::Prefix)) {
                continue;
            }
            for (; !lines.eof() && lines.text(d::OrdItem::ordernumbr) == number; lines.skip()) {
                RecordValues row = header;
                for (std::string_view name : kLineFields) {
                    row.emplace_back(std::string(name), lines.value(name));
                }
                roiItems.append(row);
            }
        }
        writes.commit();
    }

    // 6. The lines joined with their keyed items, in the order of the lines.
    m_g.dialogs().wait({"Collecting Data Phase 2.", {}, false, true});
    std::vector<RoiRow> rows;
    for (roiItems.goTop(); !roiItems.eof(); roiItems.skip()) {
        const std::string number =
            engine::upper(engine::trim(roiItems.text(d::OrdItem::partnumbr)));
        const auto keyed = keys.find(number);
        // Drops a line whose part number has no item, and one whose item has a blank or
        // out-of-bounds key.
        if (keyed == keys.end() || !hasKey(keyed->second.key)) {
            continue;
        }
        // The record number kept in the setup pass brings the item back without a search.
        items.go(keyed->second.recno);
        const std::string& key = keyed->second.key;
        RoiRow row{key, number, {}};
        for (std::string_view name : kItemFields) {
            if (name == d::Invt::vndr_part) {
                row.values.emplace_back(std::string(name), Value(key));
            } else if (name != d::Invt::cost) {
                row.values.emplace_back(std::string(name), items.value(name));
            }
        }
        row.values.emplace_back(std::string(d::Order::ordernumbr),
                                roiItems.value(d::Order::ordernumbr));
        for (std::string_view name : kLineFields) {
            row.values.emplace_back(
                std::string(name == d::OrdItem::nodeplete ? kLineNoDeplete : name),
                roiItems.value(name));
        }
        row.values.emplace_back(std::string(d::Order::toshipdt),
                                roiItems.value(d::Order::toshipdt));
        row.values.emplace_back(std::string(d::Order::instoredt),
                                roiItems.value(d::Order::instoredt));
        rows.push_back(std::move(row));
    }

    // 7, 8. One line cost per item, on its first row; per-unit extensions discounted.
    m_g.dialogs().wait({"Refining and Sorting Data.", {}, false, true});
    // Matches the exact spelling, unlike fieldOf, and adds a missing name with an empty value;
    // cost enters the row this way. Adding can move the elements, so an earlier reference holds
    // only while later calls ask for names already present.
    const auto at = [](RecordValues& values, std::string_view name) -> Value& {
        for (auto& [field, value] : values) {
            if (field == name) {
                return value;
            }
        }
        values.emplace_back(std::string(name), Value());
        return values.back().second;
    };
    std::map<std::string, bool> costed;
    // Works before the sort, so an item's first row is its first in order-number sequence. The
    // stable sort keeps it first, as all rows of an item share one key.
    for (RoiRow& row : rows) {
        // True only when the item is new to the map. Three lines of one item costing 40, 40 and 45
        // get costs of 40, 0 and 0, so a total counts the item once; itemcost stays on every row.
        const bool first = costed.emplace(row.item, true).second;
        at(row.values, d::Invt::cost) =
            Value(first ? at(row.values, d::OrdItem::itemcost).number() : 0.0);
        // Read as plain numbers first, because the discount field is overwritten below.
        const double price = at(row.values, d::OrdItem::price1).number();
        const double quantity = at(row.values, d::OrdItem::orderqnty).number();
        const double discount = at(row.values, d::OrdItem::discount).number();
        Value& extension = at(row.values, d::OrdItem::priceext);
        // Price 20, quantity 6 and discount 10 with an extension of 120 become an extension of 108
        // and a discount amount of 12. With an extension of 240, both fields stay as the line had
        // them. Rounding lets 3 at 3.333 match a stored 10.00.
        if (rounded(extension.number()) == rounded(price * quantity)) {
            extension = Value(price * quantity * (100 - discount) / 100);
            at(row.values, d::OrdItem::discount) = Value(price * quantity * discount / 100);
        }
    }

    // 9. By key, each key's rows as they were built; the summary alone, the menu bar left be.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RoiRow& a, const RoiRow& b) { return a.key < b.key; });
    OpenTable& roi = makeExtract(m_g, roiDefinition(items.store().definition(d::Invt::kTable),
                                                    lines.store().definition(d::OrdItem::kTable),
                                                    orders.store().definition(d::Order::kTable)));
    {
        engine::StoreTransaction writes(roi.store());
        for (const RoiRow& row : rows) {
            roi.append(row.values);
        }
        writes.commit();
    }
    // The order is set before goTop so that the table stands on the lowest key when the layout
    // starts.
    roi.setOrder("vndr_part");
    roi.goTop();
    m_g.dialogs().removeNote();
    LayoutRun layout;
    // Beyond this choice, the formula decides only which order date is tested; the extract has the
    // same shape for both layouts.
    layout.layout = formula == RoiFormula::Rent ? "RentROI" : "SalesROI";
    layout.fromProgramFolder = false;
    layout.summary = true;
    layout.keepMenuBar = true;
    runLayout(m_g, m_services, roi, layout);

    // 10. The work tables stay open until the next run.
    return FormStep::Close;
}

} // namespace zentu::reports
