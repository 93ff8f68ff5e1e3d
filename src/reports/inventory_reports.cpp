/*
 * Runs the inventory, customer and item history reports behind their forms, choosing records by a
 * key or a condition and handing a table to runLayout. Reports that need no added column read the
 * live table under ItemOrderKept, which sets an order and later puts the old one back. The stock
 * value, detail and tracking reports fill an extract in one transaction, commit it, set its tag
 * and preview it, and a local guard closes it afterwards. Periods, chosen records and pick list
 * answers pass through Globals and MiscData, so they must be set before the step that reads them.
 */
#include "reports/inventory_reports.h"

#include "printing/caller_place.h"

#include "data/control.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "report/record_source.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "platform/dialogs.h"
#include "shell/globals.h"
#include "shell/pick_list.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace zentu::reports {

using engine::Date;
using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// The item table's order for the run, put back after it.
class ItemOrderKept {
public:
    // Works for whatever open table it is given: the item history holds OrdItem in it and the
    // customer listing AcctInfo. It keeps a reference, so the table must stay open until the guard
    // is gone.
    ItemOrderKept(OpenTable& items, std::string_view order)
        : m_items(items), m_saved(items.order()), m_recno(items.recno()) {
        m_items.setOrder(order);
        m_items.goTop();
    }
    ~ItemOrderKept() {
        m_items.setOrder(m_saved);
        // A number outside 1 to the record count is not gone to, such as 41 in a table of 40
        // records; the table then stays where the tag change left it.
        if (m_recno >= 1 && m_recno <= m_items.recordCount()) {
            m_items.go(m_recno);
        }
    }
    ItemOrderKept(const ItemOrderKept&) = delete;
    ItemOrderKept& operator=(const ItemOrderKept&) = delete;

private:
    OpenTable& m_items;
    std::string m_saved;
    std::int64_t m_recno;
};

// The item table and the stock value and detail extracts all carry tags of these two names, so one
// answer serves for reading the items and for ordering the extract.
std::string_view tagOf(ItemOrder order) {
    return order == ItemOrder::ItemNumber ? "itemnum" : "desc";
}

// Text shorter than n is taken whole: "chair" with n 3 gives "CHA", and "ab" with n 3 gives "AB".
std::string firstOf(std::string_view text, std::size_t n) {
    return engine::upper(text.substr(0, std::min(n, text.size())));
}

// One list drives both the extract's definition and the rows copied into it, so a field added here
// reaches both.
constexpr std::string_view kStockValueFields[] = {
    d::Invt::part_numbr, d::Invt::desc,    d::Invt::abbrcat, d::Invt::salescat,
    d::Invt::on_hand,    d::Invt::cost,    d::Invt::price,
};
constexpr std::string_view kStockValue = "stockvalue";

// Types and widths come from the item table as it stands, so copied values fit their columns.
// Names are compared in capitals, and the columns follow the order of the list above.
engine::TableDef stockValueDefinition(const engine::Store& items) {
    const engine::TableDef item = items.definition(d::Invt::kTable);
    engine::TableDef def{std::string(kInvtVal), {}, {}};
    for (std::string_view name : kStockValueFields) {
        for (const engine::FieldDef& f : item.fields) {
            if (engine::upper(f.name) == engine::upper(name)) {
                def.fields.push_back(f);
            }
        }
    }
    def.fields.push_back({std::string(kStockValue), engine::FieldType::Numeric, 14, 2});
    def.tags = {{"itemnum", "part_numbr", ""}, {"desc", "upper(desc)", ""}};
    return def;
}

// The stock value reads each passing item with the value of its stock worked out.
void previewStockValue(shell::Globals& g, const ReportServices& services, OpenTable& items,
                       std::string_view order,
                       const std::function<bool(const OpenTable&)>& passes) {
    // Declared before the transaction and so destroyed after it: the extract is closed only once
    // the writes are over, also when something below throws.
    struct Closing {
        shell::Globals& g;
        ~Closing() { g.workAreas().close(kInvtVal); }
    } closing{g};
    OpenTable& values = makeExtract(g, stockValueDefinition(items.store()));
    // One commit for the whole extract, not one per row.
    engine::StoreTransaction writes(values.store());
    // This walks the caller's own handle and moves it, which is why the callers hold an
    // ItemOrderKept. The printed order comes from the extract's tag, not from this walk.
    for (items.goTop(); !items.eof(); items.skip()) {
        // An empty function means that no bounds were given, and every item is taken.
        if (passes && !passes(items)) {
            continue;
        }
        engine::RecordValues row;
        for (std::string_view name : kStockValueFields) {
            row.emplace_back(std::string(name), items.value(name));
        }
        // 12 on hand at a cost of 3.50 gives 42.00. The product is stored because the layout then
        // reads it like any other field.
        row.emplace_back(std::string(kStockValue),
                         Value(items.number(d::Invt::on_hand) * items.number(d::Invt::cost)));
        values.append(row);
    }
    writes.commit();
    values.setOrder(order);
    values.goTop();
    LayoutRun run;
    run.layout = "InvtVal";
    run.fromProgramFolder = false;
    runLayout(g, services, values, run);
}

constexpr std::string_view kDetailKey = "rptkey";

// The item's own fields with the key added at the end, so a scattered item record goes in
// unchanged. In tag reportkey the item number follows the key, so items that share a key come out
// in item number order.
engine::TableDef detailDefinition(const engine::Store& items) {
    engine::TableDef def = items.definition(d::Invt::kTable);
    def.name = std::string(kInvtDtl);
    def.fields.push_back({std::string(kDetailKey), engine::FieldType::Character, 15, 0});
    def.tags = {{"reportkey", "upper(rptkey) + upper(part_numbr)", ""},
                {"itemnum", "part_numbr", ""},
                {"desc", "upper(desc)", ""}};
    return def;
}

// The detail reads each item whose key passes, with its key, in `order` of the extract.
void previewDetail(shell::Globals& g, const ReportServices& services,
                   const std::function<std::string(const OpenTable&)>& keyOf,
                   const std::function<bool(std::string_view)>& passes, std::string_view order) {
    OpenTable& itemsArea = g.workAreas().required(d::Invt::kTable, "inventory detail");
    // A separate handle under its own alias, so the walk leaves the shared item area on its tag
    // and record. Deleted items are hidden on this handle only.
    OpenTable items(itemsArea.storePtr(), d::Invt::kTable, engine::UseMode::Shared,
                    engine::Buffering::None, "invtdtl_items");
    items.setShowDeleted(false);
    struct Closing {
        shell::Globals& g;
        ~Closing() { g.workAreas().close(kInvtDtl); }
    } closing{g};
    OpenTable& detail = makeExtract(g, detailDefinition(items.store()));
    engine::StoreTransaction writes(detail.store());
    for (items.goTop(); !items.eof(); items.skip()) {
        const std::string key = keyOf(items);
        if (!passes(key)) {
            continue;
        }
        // The key is stored with the row because tag reportkey sorts on it; it is worked out once
        // for an item and used for both the test and the row.
        engine::RecordValues row = items.scatter();
        row.emplace_back(std::string(kDetailKey), Value(key));
        detail.append(row);
    }
    writes.commit();
    detail.setOrder(order);
    detail.goTop();
    LayoutRun run;
    run.layout = "InvtCat";
    run.fromProgramFolder = false;
    runLayout(g, services, detail, run);
}

} // namespace

// n matters only for the description and the item number; a category is compared whole. With n 4,
// item number "tbl600" gives "TBL6", while a sales category gives the full field in capitals.
std::string itemListKey(const OpenTable& item, ItemField field, std::size_t n) {
    switch (field) {
    case ItemField::SortCategory:
        return engine::upper(item.text(d::Invt::abbrcat));
    case ItemField::SalesCategory:
        return engine::upper(item.text(d::Invt::salescat));
    case ItemField::SizeCategory:
        return engine::upper(item.text(d::Invt::sizecat));
    case ItemField::PriceCategory:
        return engine::upper(item.text(d::Invt::pricecat));
    case ItemField::MiscCategory:
        return engine::upper(item.text(d::Invt::misccat));
    case ItemField::Description:
        return firstOf(item.text(d::Invt::desc), n);
    // The item number is handled after the switch, so a value outside the list also gets a key.
    case ItemField::ItemNumber:
        break;
    }
    return firstOf(item.text(d::Invt::part_numbr), n);
}

// --- Inventory List ------------------------------------------------------------------------------

InvtLsForm::InvtLsForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services) {}

FormStep InvtLsForm::print() {
    printing::CallerSelection caller(m_g);
    OpenTable& items = m_g.workAreas().required(d::Invt::kTable, "InvtLs");
    ItemOrderKept kept(items, tagOf(order));
    // The key must be as long as the longer bound to be compared with both. From "AB" to "ABCD"
    // gives n 4, so item "abxy9" is judged by "ABXY". Blanks around a bound do not count.
    const std::size_t n = std::max(engine::trim(from).size(), engine::trim(to).size());
    LayoutRun run;
    run.layout = kind == ItemListKind::PriceList ? "InvtLs" : "InvtVal";
    run.fromProgramFolder = false;
    // With both bounds blank n is 0 and the condition stays empty, which lets all items through in
    // both kinds of list.
    if (n > 0) {
        // The bounds and the field are copied into the condition, so it does not depend on the
        // form's fields while the layout runs.
        run.condition = [field = field, n, from = from, to = to](const OpenTable& item) {
            return keyInRange(itemListKey(item, field, n), from, to);
        };
    }
    if (kind == ItemListKind::PriceList) {
        runLayout(m_g, m_services, items, run);
    } else {
        // The same condition is applied to the item records while the extract is filled, so the
        // layout itself runs without one.
        previewStockValue(m_g, m_services, items, tagOf(order), run.condition);
    }
    return FormStep::Stay;
}

// --- Inventory Category Reports ----------------------------------------------------------------

InvtCatRpForm::InvtCatRpForm(shell::Globals& g, const ReportServices& services,
                             std::function<void(shell::PickList&)> runPickList)
    : m_g(g), m_services(services), m_runPickList(std::move(runPickList)) {}

// Offers InvtCat in short description order and takes the answer from gvLkupVal. That value is
// cleared first, so a dialog left without a choice yields a blank and the form keeps its former
// category.
void InvtCatRpForm::selectCategory() {
    OpenTable& categories = m_g.workAreas().required(d::InvtCat::kTable, "InvtCatRp");
    const std::string saved = categories.order();
    categories.setOrder("shortdesc");
    shell::PickList list(m_g);
    list.setRows(categories, d::InvtCat::sdprefix);
    if (!list.rows().empty()) {
        list.highlight(0);
    }
    m_g.gvLkupVal.clear();
    if (m_runPickList) {
        m_runPickList(list);
    }
    // The tag is put back before the answer is looked at, so the early return below also leaves
    // the table on its old order.
    categories.setOrder(saved);
    const std::string answer = m_g.gvLkupVal;
    if (engine::isBlank(answer)) {
        return;
    }
    // The answer is split at its first comma: "Chairs, CH" gives description "Chairs" and category
    // "CH". Without a comma the whole answer is the description and the category becomes empty.
    const std::size_t comma = answer.find(',');
    description = std::string(engine::trim(answer.substr(0, comma)));
    category = comma == std::string::npos ? std::string()
                                          : std::string(engine::trim(answer.substr(comma + 1)));
}

FormStep InvtCatRpForm::print() {
    printing::CallerSelection caller(m_g);
    const std::string wanted = engine::upper(engine::trim(category));
    const auto keyOf = [](const OpenTable& item) {
        return engine::upper(engine::trim(item.text(d::Invt::abbrcat)));
    };
    // The category is a prefix, not an exact match: "CH" takes "CH" and "CHR", and a blank one
    // takes every item.
    const auto passes = [wanted](std::string_view key) {
        return engine::startsWith(key, wanted);
    };
    // Leaves before the guard below is made, because previewDetail reads the items through its own
    // handle and never moves the shared area.
    if (kind == CategoryListKind::Detail) {
        previewDetail(m_g, m_services, keyOf, passes, tagOf(order));
        return FormStep::Stay;
    }
    OpenTable& items = m_g.workAreas().required(d::Invt::kTable, "InvtCatRp");
    ItemOrderKept kept(items, tagOf(order));
    // The same key and test as in the detail, joined into one condition on the record, so the
    // three kinds of report choose the same categories.
    const auto condition = [keyOf, passes](const OpenTable& item) { return passes(keyOf(item)); };
    if (kind == CategoryListKind::StockValue) {
        previewStockValue(m_g, m_services, items, tagOf(order), condition);
        return FormStep::Stay;
    }
    LayoutRun run;
    run.layout = "InvtLs";
    run.fromProgramFolder = false;
    run.condition = condition;
    runLayout(m_g, m_services, items, run);
    return FormStep::Stay;
}

// --- Inventory Detail ---------------------------------------------------------------------------

namespace {

// The field a detail key is cut from, with the width that its position and length are checked
// against.
struct SourceField {
    std::string_view field;
    int width;
};

// The limits follow the chosen field: 4 characters for a category, 5 for the ledger code, 15 for
// the part number. The widest also equals the width of rptkey in the extract, so a key cut from
// any source fits there.
SourceField sourceField(DetailSource source) {
    switch (source) {
    case DetailSource::SalesCategory:
        return {d::Invt::salescat, 4};
    case DetailSource::AbbreviatedCategory:
        return {d::Invt::abbrcat, 4};
    case DetailSource::PriceCategory:
        return {d::Invt::pricecat, 4};
    case DetailSource::MiscCategory:
        return {d::Invt::misccat, 4};
    case DetailSource::SizeCategory:
        return {d::Invt::sizecat, 4};
    case DetailSource::LedgerCode:
        return {d::Invt::ledgercode, 5};
    case DetailSource::PartNumber:
        break;
    }
    return {d::Invt::part_numbr, 15};
}


} // namespace

InvtDtlRpForm::InvtDtlRpForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services) {}

// Checks the key's position and length before anything is opened or copied. A refusal leaves the
// form open and sends the focus to the number at fault; otherwise the detail is printed in key
// order and the form stays for another run.
FormStep InvtDtlRpForm::run() {
    const SourceField source = sourceField(this->source);
    // The numbers apply whether the box shows them or not.
    const PartialKey part{true, position, length};
    if (auto refused = checkPartialKey(m_g, part, source.width)) {
        return *refused == KeyFocus::Length ? FormStep::FocusKeyLength : FormStep::FocusKeyPosition;
    }
    printing::CallerSelection caller(m_g);
    // Both functions refer to locals of this call. That holds because previewDetail uses them only
    // while it fills the extract and keeps neither.
    previewDetail(
        m_g, m_services,
        [&](const OpenTable& item) { return partialKey(item.text(source.field), part, source.width); },
        [&](std::string_view key) { return keyInRange(key, from, to); }, "reportkey");
    return FormStep::Stay;
}

// Sets the chosen record number to 0, the value choose() treats as no record picked, so an earlier
// pick is not left behind.
FormStep InvtDtlRpForm::quit() {
    m_g.selectedrn = 0;
    return FormStep::Close;
}

// --- Items that do not deplete -------------------------------------------------------------------

InvtNoDeForm::InvtNoDeForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services) {}

FormStep InvtNoDeForm::print() {
    printing::CallerSelection caller(m_g);
    OpenTable& items = m_g.workAreas().required(d::Invt::kTable, "InvtNoDe");
    ItemOrderKept kept(items, tagOf(order));
    LayoutRun run;
    run.layout = "InvtNoDe";
    run.fromProgramFolder = false;
    // The flag is tested on the live item record as the layout reads it, so no extract is made and
    // nothing has to be closed.
    run.condition = [](const OpenTable& item) { return item.logical(d::Invt::nodeplete); };
    runLayout(m_g, m_services, items, run);
    return FormStep::Stay;
}

// --- Item history ------------------------------------------------------------------------------

void ItmHisRp(shell::Globals& g, const ReportServices& services,
              const std::function<void()>& getDates) {
    OpenTable& misc = g.workAreas().required(d::MiscData::kTable, "ItmHisRp");
    if (misc.eof()) {
        misc.goTop();
    }
    // The number is copied out before the dialog runs, since the dates come back through the same
    // MiscData record. Trimmed and in capitals, it can be compared with the lines below.
    const std::string item = engine::upper(engine::trim(misc.text(d::MiscData::search15c)));
    if (getDates) {
        getDates();
    }
    // Checked a second time because the dialog may have moved the table.
    if (misc.eof()) {
        misc.goTop();
    }
    const Date start = misc.date(d::MiscData::stdt);
    const Date end = misc.date(d::MiscData::endt);
    // A period that ends before it starts ends the report without a message; a single day, with
    // both dates equal, goes on.
    if (start > end) {
        return;
    }
    printing::CallerSelection caller(g);
    OpenTable& lines = g.workAreas().required(d::OrdItem::kTable, "ItmHisRp");
    OpenTable& ordersArea = g.workAreas().required(d::Order::kTable, "ItmHisRp");
    OpenTable& itemsArea = g.workAreas().required(d::Invt::kTable, "ItmHisRp");
    // Despite its name the guard holds the order lines here, on the tag that sorts them by item
    // number for the seek below.
    ItemOrderKept kept(lines, "partord");
    const auto exactly = [&item](const OpenTable& line) {
        return engine::upper(engine::trim(line.text(d::OrdItem::partnumbr))) == item;
    };
    // Another item's number may begin with this one: only an exact line counts.
    bool found = false;
    // A seek for "CH1" can stop on "CH10", so the walk goes on through the numbers beginning with
    // "CH1" until one is exactly that, or until they run out. A blank item number is never looked
    // for and counts as no history.
    if (!item.empty() && lines.seek(Value(item), engine::SeekMode::Prefix)) {
        for (; !lines.eof() &&
               engine::startsWith(engine::upper(lines.text(d::OrdItem::partnumbr)), item);
             lines.skip()) {
            if (exactly(lines)) {
                found = true;
                break;
            }
        }
    }
    if (!found) {
        g.dialogs().ok("", {kNoHistory});
        return;
    }
    // Only Yes includes the lines; any other answer leaves them out.
    const auto keep = [&g](const char* question) {
        return g.dialogs().ask("Limit report.", {question}, platform::Buttons::YesNo, 2) ==
               platform::Answer::Yes;
    };
    const bool cancelled = keep("Do you want to include items in cancelled orders.");
    const bool quotes = keep("Do you want to include items in quotes.");

    // This handle serves both the relation and the condition below, and neither moves the shared
    // Order area. Deleted orders are hidden, so their lines find no order and do not print.
    OpenTable orders(ordersArea.storePtr(), d::Order::kTable, engine::UseMode::Shared,
                     engine::Buffering::None, "itmhis_orders");
    orders.setShowDeleted(false);
    orders.setOrder("ordernumbr");
    OpenTable items(itemsArea.storePtr(), d::Invt::kTable, engine::UseMode::Shared,
                    engine::Buffering::None, "itmhis_items");
    items.setOrder("itemnum");
    report::OpenTableSource orderSource(orders);
    report::OpenTableSource itemSource(items);
    lines.goTop();
    LayoutRun run;
    run.layout = "OrdItem";
    run.fromProgramFolder = false;
    run.toPrinter = true;
    run.relations = {{std::string(d::Order::kTable), &orderSource, "ordernumbr"},
                     {std::string(d::Invt::kTable), &itemSource, "partnumbr"}};
    // The condition refers to `orders`, `item` and `exactly` in this call, which live until
    // runLayout returns. Its seek also puts `orders` on the order of the line being judged.
    run.condition = [&, cancelled, quotes, start, end](const OpenTable& line) {
        if (!exactly(line) ||
            !orders.seek(Value(line.text(d::OrdItem::ordernumbr)), engine::SeekMode::Exact)) {
            return false;
        }
        const std::string status = engine::upper(engine::trim(orders.text(d::Order::status)));
        // Only the beginning of the status is compared, so "CANCELED" and "CANCELLED" both count
        // as cancelled.
        if ((!cancelled && engine::startsWith(status, "CANCEL")) ||
            (!quotes && engine::startsWith(status, "QUOTE"))) {
            return false;
        }
        // Takes orders that overlap the period, with both ends exclusive. For 1 to 31 May, an
        // order with toshipdt 28 April and instoredt 3 May is taken, and one with toshipdt 31 May
        // is not.
        return orders.date(d::Order::instoredt) > start && orders.date(d::Order::toshipdt) < end;
    };
    runLayout(g, services, lines, run);
}

void ItemHist(shell::Globals& g, const ReportServices& services,
              const std::function<void()>& getDates) {
    OpenTable& working = g.workAreas().required(d::TmpItems::kTable, "ItemHist");
    const std::string number = working.eof() ? std::string() : working.text(d::OrdItem::partnumbr);
    const std::string trimmed(engine::trim(number));
    // A number of "X" alone or beginning with "X " marks a line that is not from inventory: "X
    // TENT" is refused, while "XL10" goes on.
    if (trimmed.empty() || trimmed == "X" || engine::startsWith(number, "X ")) {
        g.dialogs().ok("Cannot show item history.", {kNotFromInventory});
        return;
    }
    OpenTable& misc = g.workAreas().required(d::MiscData::kTable, "ItemHist");
    if (misc.eof()) {
        misc.goTop();
    }
    // ItmHisRp takes its item from this field and not from an argument, so the number has to be
    // stored before the call.
    misc.replace(d::MiscData::search15c, Value(engine::upper(trimmed)));
    misc.update();
    ItmHisRp(g, services, getDates);
}

// --- Customer listing ---------------------------------------------------------------------------

CustLsForm::CustLsForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services) {}

FormStep CustLsForm::print() {
    printing::CallerSelection caller(m_g);
    OpenTable& customers = m_g.workAreas().required(d::AcctInfo::kTable, "CustLsFm");
    ItemOrderKept kept(customers, "cbco");
    // The code is a prefix: "J" also takes the customers of "JB". Left blank, it takes the
    // customers of every sales rep.
    const std::string code = engine::upper(engine::trim(rep));
    // Set on each run, and emptied when no code is given, so the heading of an earlier listing
    // does not carry over.
    m_g.gvRptMsg1 = code.empty() ? std::string() : "for Sales Rep: " + code;
    LayoutRun run;
    run.layout = "CustLs";
    run.condition = [code, which = which](const OpenTable& customer) {
        if (!code.empty() &&
            !engine::startsWith(engine::upper(engine::trim(customer.text(d::AcctInfo::salesman))),
                                code)) {
            return false;
        }
        // A customer is temporary when the account category begins with "TEMP" in any case, so
        // "Temp" and "TEMPORARY" both count; all others are permanent. Caterers go by their own
        // flag, whatever the category.
        const bool temporary =
            engine::startsWith(engine::upper(customer.text(d::AcctInfo::acctcat)), "TEMP");
        switch (which) {
        case CustomerKind::Caterers:
            return customer.logical(d::AcctInfo::caterer);
        case CustomerKind::Temporary:
            return temporary;
        case CustomerKind::Permanent:
            return !temporary;
        case CustomerKind::All:
            break;
        }
        return true;
    };
    runLayout(m_g, m_services, customers, run);
    return FormStep::Close;
}

// --- Inventory Tracking ------------------------------------------------------------------------

namespace {

namespace Trac = d::InvtTrac;

// The extract's fields: the journal's, with the item's cost (customer report only) and
// description, in the order the layouts read them.
engine::TableDef trackDefinition(const engine::Store& data, const engine::Store& items,
                                 bool withCost) {
    const engine::TableDef journal = data.definition(Trac::kTable);
    const engine::TableDef item = items.definition(d::Invt::kTable);
    // Looks a field up by name without regard to case. A name the definition lacks still yields a
    // column, one character wide, so the extract keeps its set and order of fields.
    const auto field = [](const engine::TableDef& def, std::string_view name) {
        for (const engine::FieldDef& f : def.fields) {
            if (engine::upper(f.name) == engine::upper(name)) {
                return f;
            }
        }
        return engine::FieldDef{std::string(name), engine::FieldType::Character, 1, 0};
    };
    engine::TableDef def{std::string(kInvtTrSm), {}, {}};
    for (std::string_view name : {Trac::itemnum, Trac::acctname, Trac::vendorcust, Trac::trancode,
                                  Trac::trandate, Trac::tranamt, Trac::reason, Trac::price}) {
        def.fields.push_back(field(journal, name));
    }
    if (withCost) {
        def.fields.push_back(field(item, d::Invt::cost));
    }
    for (std::string_view name : {Trac::ordernumbr, Trac::usercd, Trac::timestamp}) {
        def.fields.push_back(field(journal, name));
    }
    def.fields.push_back(field(item, d::Invt::desc));
    def.fields.push_back(field(journal, Trac::newbalance));
    // The time stamp follows the description or item number in the tags, so the movements of one
    // item come out in the order they happened.
    def.tags = {{"desctm", "upper(desc) + stamp14(timestamp)", ""},
                {"itemnumtm", "itemnum + stamp14(timestamp)", ""}};
    return def;
}

} // namespace

// Opens on the period from 1 January of the current year to today. The start belongs to the form,
// but the end lives in gvItEnDt, so making a new form resets an end date set earlier.
InvtTrRpForm::InvtTrRpForm(shell::Globals& g, const ReportServices& services, TrackServices track)
    : m_g(g), m_services(services), m_track(std::move(track)) {
    const Date today = g.clock().today();
    m_start = Date::fromYmd(today.year(), 1, 1);
    g.gvItEnDt = today;
}

Date InvtTrRpForm::end() const {
    return m_g.gvItEnDt;
}

void InvtTrRpForm::setEnd(Date date) {
    m_g.gvItEnDt = date;
}

void InvtTrRpForm::calendar(DateField field) {
    // caldate carries the date both ways: it goes in as the day to show and comes back as the
    // pick, or empty when none was made. The subform flag is up only while the Calendar runs.
    m_g.caldate = field == DateField::Start ? m_start : end();
    m_g.gvDoingSubform = true;
    if (m_services.calendar) {
        m_services.calendar();
    }
    m_g.gvDoingSubform = false;
    const Date picked = m_g.caldate;
    if (picked.isEmpty()) {
        return;
    }
    // The new day is tried against the other end before it is stored, so a refused pick leaves
    // both dates as they were. With a start of 1 January 2024, an end of 31 December 2023 is
    // refused, while 1 January 2024 itself is accepted.
    const Date start = field == DateField::Start ? picked : m_start;
    const Date last = field == DateField::End ? picked : end();
    if (start > last) {
        m_g.dialogs().note(kInvalidRange, std::chrono::seconds(0));
        return;
    }
    if (field == DateField::Start) {
        m_start = picked;
    } else {
        setEnd(picked);
    }
}

void InvtTrRpForm::dNote() {
    m_g.dialogs().note(kDNote, std::chrono::seconds(5));
}

// The first choice stands for the life of the form: choosing it again returns true and does
// nothing, and another choice returns false. For the customer report it also settles the customer,
// taking the active one or else asking for one.
bool InvtTrRpForm::choose(TrackChoice choice) {
    if (m_choice != TrackChoice::None) {
        return m_choice == choice;
    }
    m_choice = choice;
    if (choice != TrackChoice::Customer) {
        return true;
    }
    OpenTable* customers = m_g.workAreas().find(d::AcctInfo::kTable);
    // A customer counts as active when the table is open, stands on a record and that record's
    // account number begins with a number above 0.
    const auto active = [&] {
        return customers != nullptr && !customers->eof() &&
               std::atoi(std::string(engine::trim(customers->text(d::AcctInfo::acctnum))).c_str()) >
                   0;
    };
    if (active()) {
        m_g.dialogs().note(kUsingActiveCustomer, std::chrono::seconds(4));
    } else {
        // Cleared so that a record number left by an earlier pick is not taken for an answer when
        // this one is abandoned.
        m_g.selectedrn = 0;
        if (m_track.pickCustomer) {
            m_track.pickCustomer();
        }
        // Looked up again because the dialog may have opened or closed the table, which would
        // leave the earlier pointer stale.
        customers = m_g.workAreas().find(d::AcctInfo::kTable);
        if (m_g.selectedrn <= 0 || customers == nullptr) {
            return true;
        }
        // Moves the shared customer area itself, so the picked customer becomes the active one for
        // the rest of the program too.
        customers->go(m_g.selectedrn);
    }
    m_g.dialogs().note(kMakingActive, std::chrono::seconds(4));
    m_customerChosen = true;
    customerName = std::string(engine::trim(customers->text(d::AcctInfo::company)));
    if (m_track.refreshCustomerWindow) {
        m_track.refreshCustomerWindow();
    }
    return true;
}

FormStep InvtTrRpForm::report() {
    // The account name and the period are put into Globals even when no report was chosen and the
    // form merely closes.
    m_g.gvTrackAcct.clear();
    m_g.gvItStDt = m_start;
    m_g.gvItEnDt = end();
    if (m_choice == TrackChoice::None) {
        return FormStep::Close;
    }
    printing::CallerSelection caller(m_g);
    const bool customer = m_choice == TrackChoice::Customer;
    OpenTable& journalArea = m_g.workAreas().required(Trac::kTable, "InvtTrRp");
    OpenTable& itemsArea = m_g.workAreas().required(d::Invt::kTable, "InvtTrRp");
    // The journal and the items are read through handles of their own, so the shared areas keep
    // their places. Deleted records are hidden in both, and a journal line of a deleted item is
    // treated as having no item.
    OpenTable journal(journalArea.storePtr(), Trac::kTable, engine::UseMode::Shared,
                      engine::Buffering::None, "invttrsm_journal");
    journal.setShowDeleted(false);
    OpenTable items(itemsArea.storePtr(), d::Invt::kTable, engine::UseMode::Shared,
                    engine::Buffering::None, "invttrsm_items");
    items.setShowDeleted(false);
    items.setOrder("itemnum");
    const Date start = m_start;
    const Date last = end();
    if (customer) {
        m_g.gvTrackAcct = engine::upper(engine::trim(customerName));
    }
    const std::string name = m_g.gvTrackAcct;
    // The layouts print the period from the report dates.
    if (OpenTable* misc = m_g.workAreas().find(d::MiscData::kTable)) {
        if (misc->eof()) {
            misc->goTop();
        }
        if (!misc->eof()) {
            misc->replace({{d::MiscData::stdt, Value(start)}, {d::MiscData::endt, Value(last)}});
            misc->update();
        }
    }

    // Made before the extract and its transaction, so the table is closed last, whichever way the
    // method ends.
    struct Closing {
        shell::Globals& g;
        ~Closing() { g.workAreas().close(kInvtTrSm); }
    } closing{m_g};
    OpenTable& extract = makeExtract(
        m_g, trackDefinition(journal.store(), items.store(), customer));
    engine::StoreTransaction writes(extract.store());
    for (journal.goTop(); !journal.eof(); journal.skip()) {
        const Date date = journal.date(Trac::trandate);
        // Both ends of the period are included, and a journal line without a date is never
        // reported.
        if (date.isEmpty() || date < start || date > last) {
            continue;
        }
        // A customer line needs type "C" and an account name that begins with the chosen one,
        // compared in capitals. A name that merely extends it also matches: "ACME" takes "ACME
        // RENTALS".
        if (customer && (engine::upper(journal.text(Trac::vendorcust)) != "C" ||
                         !engine::startsWith(engine::upper(journal.text(Trac::acctname)), name))) {
            continue;
        }
        const std::string number = journal.text(Trac::itemnum);
        // A journal line whose item is not found is kept, with a blank description and, in the
        // customer report, a cost of 0.
        const bool found = items.seek(Value(number), engine::SeekMode::Exact);
        const std::string desc = found ? items.text(d::Invt::desc) : std::string();
        // The bounds apply only to the report over all items and are judged on the field it is
        // sorted by, the description or the item number. With both blank the test is skipped.
        if (!customer && !(from.empty() && to.empty())) {
            const std::string key = order == ItemOrder::Description ? desc : number;
            if (!keyInRange(key, from, to)) {
                continue;
            }
        }
        engine::RecordValues row;
        for (std::string_view field :
             {Trac::itemnum, Trac::acctname, Trac::vendorcust, Trac::trancode, Trac::trandate,
              Trac::tranamt, Trac::reason, Trac::price, Trac::ordernumbr, Trac::usercd,
              Trac::timestamp, Trac::newbalance}) {
            row.emplace_back(std::string(field), journal.value(field));
        }
        row.emplace_back(std::string(d::Invt::desc), Value(desc));
        if (customer) {
            row.emplace_back(std::string(d::Invt::cost), Value(found ? items.number(d::Invt::cost) : 0.0));
        }
        extract.append(row);
    }
    writes.commit();

    bool summary = false;
    // Only the customer report can be cut to a summary, and only on Yes; the other one always
    // prints its lines.
    if (customer) {
        summary = m_g.dialogs().ask("Showing every loss is the default.",
                                    {"Summary Report Only?"}) == platform::Answer::Yes;
    }
    const bool byDescription = order == ItemOrder::Description;
    // Tag and layout are chosen by the same flag and must agree: InvtTrCD and InvtTrSm read the
    // extract by description, InvtTrCI and InvtTrSI by item number.
    extract.setOrder(byDescription ? "desctm" : "itemnumtm");
    extract.goTop();
    LayoutRun run;
    run.layout = customer ? (byDescription ? "InvtTrCD" : "InvtTrCI")
                          : (byDescription ? "InvtTrSm" : "InvtTrSI");
    run.summary = summary;
    runLayout(m_g, m_services, extract, run);
    return FormStep::Close;
}

} // namespace zentu::reports
