/*
 * Builds temporary tables of order lines chosen by a condition and previews a layout over them.
 * The three procedures share one path: read the condition (a company filter or the other
 * locations' account numbers), take the dates from MiscData, copy the matching lines into an
 * extract and preview it with Order related by number. The two returning reports first go through
 * copyReturningOrders, which must have filled TmpOrdPk before Getitems gathers the lines. Guards
 * put the caller's selection and places back, on early returns too. The extract is closed after
 * the preview, since two of the procedures use the same name for theirs.
 */
#include "reports/filtered_reports.h"

#include "reports/open_orders.h"

#include "printing/caller_place.h"
#include "printing/item_filter.h"
#include "printing/print_copies.h"

#include "data/availability.h"
#include "data/company.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "report/record_source.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <cstdlib>
#include <optional>
#include <set>

namespace zentu::reports {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

std::string companyText(shell::Globals& g, std::string_view field) {
    const OpenTable* company = g.workAreas().find(d::CoCtrl::kAlias);
    return std::string(engine::trim(d::textOf(company, field)));
}

// The company's filter read against the fields of an order line; nothing when it is blank or
// cannot be read, either told under the settings' title.
std::optional<printing::RecordFilter> companyFilter(shell::Globals& g, std::string_view field,
                                                    const char* blankMessage) {
    const std::string text = companyText(g, field);
    if (text.empty()) {
        g.dialogs().ok(kFilterTitle, {blankMessage});
        return std::nullopt;
    }
    // Parsing needs OrdItem's field list. The callers do this before they ask for dates or make a
    // table, so a filter that cannot be read ends the report with nothing to undo.
    const OpenTable& items = g.workAreas().required(d::OrdItem::kTable, "the company filter");
    try {
        return printing::RecordFilter::parse(text, items.fields());
    } catch (const printing::FilterUnreadable& unreadable) {
        g.dialogs().ok(kFilterTitle,
                       {std::string("The company filter cannot be used: ") + unreadable.what()});
        return std::nullopt;
    }
}

// Order back on its tag and, while that record still lies inside the table, on its record.
class OrderPlace {
public:
    // At end of file there is no record to come back to, so 0 is kept and the destructor restores
    // the tag alone.
    explicit OrderPlace(OpenTable& order)
        : m_order(order), m_tag(order.order()), m_recno(order.eof() ? 0 : order.recno()) {}
    ~OrderPlace() {
        m_order.setOrder(m_tag);
        // A record number beyond the present count is not gone to: with 40 records, a kept 41
        // leaves Order wherever the tag change put it.
        if (m_recno > 0 && m_recno <= m_order.recordCount()) {
            m_order.go(m_recno);
        }
    }
    OrderPlace(const OrderPlace&) = delete;
    OrderPlace& operator=(const OrderPlace&) = delete;

private:
    OpenTable& m_order;
    std::string m_tag;
    std::int64_t m_recno;
};

// Counts the records that a walk from top to end visits, in the table's current order. The
// caller's position is lost, and the table is left at its top.
std::int64_t countRecords(OpenTable& table) {
    std::int64_t count = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
        ++count;
    }
    table.goTop();
    return count;
}

// TmpOrdPk made afresh (Order's fields, no tags) with the cleared orders of tag dtin coming back
// from S to E that `wanted` takes; their lines into TmpItmPk. The counts of orders and lines.
struct Returning {
    std::int64_t orders = 0;
    std::int64_t lines = 0;
    engine::Date start;
    engine::Date end;
};

// `wanted` sees Order standing on the candidate record and must not move it, because the walk goes
// on from there. The walk leaves Order on tag dtin, so both callers hold an OrderPlace around this
// call. With a start after the end nothing is copied, but TmpOrdPk still exists, empty, and the
// counts are still taken.
Returning copyReturningOrders(shell::Globals& g, OpenTable& order, const FilteredOpeners& openers,
                              const std::function<bool(const OpenTable&)>& wanted) {
    auto& areas = g.workAreas();
    areas.close(printing::kTmpOrdPk);
    engine::TableDef def = printing::headerCopyDefinition(order.store());
    def.tags.clear();
    OpenTable& copies = makeExtract(g, def);

    g.dialogs().wait({"Orders with IN dates outside range will not be reported.", {}, false, true});
    if (openers.getDates) {
        openers.getDates();
    }
    // Read only after the dialog, which leaves its answer in this record. A table standing past
    // its end is brought to the top so that there is a record to read.
    OpenTable& misc = areas.required(d::MiscData::kTable, "the returning items");
    if (misc.eof()) {
        misc.goTop();
    }
    Returning found;
    found.start = misc.date(d::MiscData::stdt);
    found.end = misc.date(d::MiscData::endt);
    g.dialogs().removeNote();

    if (found.start <= found.end) {
        order.setOrder("dtin");
        // The loop below tests only the end date, so the lower bound rests wholly on where this
        // seek lands in date order.
        order.seek(Value(found.start), engine::SeekMode::Prefix, true);
        engine::StoreTransaction writes(copies.store());
        for (; !order.eof() && order.date(d::Order::instoredt) <= found.end; order.skip()) {
            if (order.text(d::Order::cleared) != "Y" || !wanted(order)) {
                continue;
            }
            engine::RecordValues values;
            // Values travel by field name, and memo fields are left out of the copied order.
            for (const auto& [name, value] : order.scatter()) {
                if (order.field(name).type != engine::FieldType::Memo) {
                    values.emplace_back(name, value);
                }
            }
            copies.append(values);
        }
        writes.commit();
    }
    found.orders = countRecords(copies);
    // Called after the commit, and also when no order was copied, because the line count below and
    // both callers require TmpItmPk to be open.
    Getitems(g);
    found.lines = countRecords(areas.required(printing::kTmpItmPk, "the returning items"));
    return found;
}

// The count message of the returning reports.
void tellCounts(shell::Globals& g, const Returning& found, std::int64_t passing) {
    // With 5 orders, 12 lines and none passing, the user reads "5 return orders with 12 items."
    // and "0 entries for" followed by the company's own name for the filter.
    g.dialogs().ok(
        std::to_string(found.orders) + " return orders with " + std::to_string(found.lines) +
            " items.",
        {std::to_string(passing) + " entries for " + companyText(g, d::CoCtrl::infltrname)});
}

// A definition like `from`'s under another name with one tag.
engine::TableDef extractLike(const OpenTable& from, const char* name, engine::TagDef tag) {
    // The source's tags are replaced, not added to, so the extract keeps up only the one order its
    // layout reads.
    engine::TableDef def = from.store().definition(from.tableName());
    def.name = name;
    def.tags = {std::move(tag)};
    return def;
}

// Previews `layout` over `lines` in its order, each line related to its order as "Order".
void previewWithOrders(shell::Globals& g, const ReportServices& services, OpenTable& lines,
                       const OpenTable& order, const char* layout, bool keepMenuBar,
                       std::function<bool(const OpenTable&)> condition = {}) {
    // A second handle on Order under its own alias follows the lines, so looking up a line's order
    // does not move the caller's Order area. The run holds a pointer to the source over this
    // handle, so both must live until runLayout returns.
    OpenTable orders(order.storePtr(), d::Order::kTable, engine::UseMode::Shared,
                     engine::Buffering::None, "filtered_orders");
    orders.setOrder("ordernumbr");
    report::OpenTableSource orderSource(orders);
    LayoutRun run;
    run.layout = layout;
    run.fromProgramFolder = false;
    run.toPrinter = true;
    run.keepMenuBar = keepMenuBar;
    run.relations = {{std::string(d::Order::kTable), &orderSource, "ordernumbr"}};
    run.condition = std::move(condition);
    lines.goTop();
    g.workAreas().select(lines.alias());
    runLayout(g, services, lines, run);
}

} // namespace

void FilterRp(shell::Globals& g, const ReportServices& services, const FilteredOpeners& openers) {
    printing::CallerSelection caller(g);
    auto& areas = g.workAreas();
    const std::optional<printing::RecordFilter> filter =
        companyFilter(g, d::CoCtrl::itemfilter, "No filter set for this report.");
    if (!filter) {
        return;
    }
    g.dialogs().wait(
        {"Orders with delivery before the date entered will not be reported.", {}, false, true});
    if (openers.getDate) {
        openers.getDate();
    }
    OpenTable& misc = areas.required(d::MiscData::kTable, "FilterRp");
    if (misc.eof()) {
        misc.goTop();
    }
    // Midnight at the start of the chosen day, so that it compares with the date-time of a line.
    // For 10 March, a line going out on 10 March at 00:00 is kept and one on 9 March at 23:59 is
    // not.
    const engine::DateTime from(misc.date(d::MiscData::stdt), 0);
    g.dialogs().removeNote();

    OpenTable& items = areas.required(d::OrdItem::kTable, "FilterRp");
    OpenTable& order = areas.required(d::Order::kTable, "FilterRp");
    // Every passing line is copied, but the tag shows one line per order, so an order with three
    // passing lines appears once.
    OpenTable& filtered =
        makeExtract(g, extractLike(items, kFiltered, {"ordnum1", "ordernumbr", "", true}));
    {
        printing::PlaceGuard place(items);
        items.setOrder("");
        engine::StoreTransaction writes(filtered.store());
        for (items.goTop(); !items.eof(); items.skip()) {
            if (filter->passes(items)) {
                filtered.append(items.scatter());
            }
        }
        writes.commit();
    }
    filtered.setOrder("ordnum1");
    // The date is tested here and not during the copy, so it judges the one line the tag shows for
    // an order. A line without an out date never prints.
    previewWithOrders(g, services, filtered, order, "FilterLs", true,
                      [from](const OpenTable& line) {
                          const engine::DateTime out = line.dateTime(d::OrdItem::outdt);
                          return !out.isEmpty() && !(out < from);
                      });
    areas.close(kFiltered);
}

void FltrInRp(shell::Globals& g, const ReportServices& services, const FilteredOpeners& openers) {
    printing::CallerSelection caller(g);
    auto& areas = g.workAreas();
    const std::optional<printing::RecordFilter> filter =
        companyFilter(g, d::CoCtrl::initemfltr, "No filter set for Returning Items Report.");
    if (!filter) {
        return;
    }
    OpenTable& order = areas.required(d::Order::kTable, "FltrInRp");
    // Taken before copyReturningOrders changes Order's tag and walks it. The preview uses its own
    // handle, so this place is restored only at the end.
    OrderPlace place(order);
    const Returning found =
        copyReturningOrders(g, order, openers, [](const OpenTable&) { return true; });

    OpenTable& lines = areas.required(printing::kTmpItmPk, "FltrInRp");
    OpenTable& filtered =
        makeExtract(g, extractLike(lines, kFiltered, {"ordnum1", "ordernumbr + partdesc"}));
    {
        engine::StoreTransaction writes(filtered.store());
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (filter->passes(lines)) {
                filtered.append(lines.scatter());
            }
        }
        writes.commit();
    }
    const std::int64_t passing = countRecords(filtered);
    // The three counts show where the selection ran dry: 0 orders points at the range, while 5
    // orders and 12 lines with 0 passing points at the filter.
    if (found.orders == 0 || found.lines == 0 || passing == 0) {
        tellCounts(g, found, passing);
    } else {
        filtered.setOrder("ordnum1");
        previewWithOrders(g, services, filtered, order, "InFilter", false);
    }
    areas.close(kFiltered);
}

void IntInRp(shell::Globals& g, const ReportServices& services, const FilteredOpeners& openers) {
    auto& areas = g.workAreas();
    const char* never = "users shoulder never see this message.";
    if (!g.gvMultiSite) {
        g.dialogs().ok("Zentu programming needed re v3.0.150-1", {never});
        return;
    }
    OpenTable* sites = areas.find(d::SiteInfo::kTable);
    if (sites == nullptr) {
        g.dialogs().ok("Zentu programming needed re v3.0.150-2", {never});
        return;
    }
    printing::CallerSelection caller(g);
    // The accounts under which the other locations are customers here.
    std::set<std::string> accounts;
    {
        printing::PlaceGuard place(*sites);
        sites->setOrder("");
        for (sites->goTop(); !sites->eof(); sites->skip()) {
            const std::string account(engine::trim(sites->text(d::SiteInfo::ourn4them)));
            // The first record is passed over, and an account must begin with a positive number: a
            // blank one reads as 0 and is left out. The set drops an account listed twice.
            if (sites->recno() >= 2 && std::strtod(account.c_str(), nullptr) > 0) {
                accounts.insert(account);
            }
        }
    }
    if (accounts.empty()) {
        g.dialogs().ok("Call the support line for help.",
                       {"SiteInfo file does not contain any other location account numbers."});
        return;
    }

    OpenTable& order = areas.required(d::Order::kTable, "IntInRp");
    OrderPlace place(order);
    // Accounts are matched as trimmed text, not as numbers, so "0123" and "123" are different
    // customers here.
    const Returning found = copyReturningOrders(g, order, openers, [&accounts](const OpenTable& o) {
        return accounts.count(std::string(engine::trim(o.text(d::Order::custnumbr)))) > 0;
    });
    g.gvRptPhrase1 = "due to return " + platform::formatDate(found.start) + " - " +
                     platform::formatDate(found.end);

    OpenTable& lines = areas.required(printing::kTmpItmPk, "IntInRp");
    OpenTable& returning =
        makeExtract(g, extractLike(lines, kIntInRp, {"desccust1", "upper(partdesc) + custnumbr"}));
    std::int64_t passing = 0;
    {
        engine::StoreTransaction writes(returning.store());
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            const std::string description = lines.text(d::OrdItem::partdesc);
            if (engine::isBlank(description) || description.find("<<<") != std::string::npos ||
                description.find("***") != std::string::npos) {
                continue;
            }
            // The kept lines are counted while they are copied, so no second walk over the extract
            // is needed.
            returning.append(lines.scatter());
            ++passing;
        }
        writes.commit();
    }
    if (found.orders == 0 || found.lines == 0 || passing == 0) {
        tellCounts(g, found, passing);
    } else {
        returning.setOrder("desccust1");
        previewWithOrders(g, services, returning, order, "IntInByDesc", false);
    }
    areas.close(kIntInRp);
}

void addFilteredReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                                 const ReportServices& services, const FilteredOpeners& openers) {
    procedures.add("FilterRp", [&g, services, openers] { FilterRp(g, services, openers); });
    procedures.add("FltrInRp", [&g, services, openers] { FltrInRp(g, services, openers); });
    procedures.add("IntInRp", [&g, services, openers] { IntInRp(g, services, openers); });
}

} // namespace zentu::reports
