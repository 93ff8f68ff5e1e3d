/*
 * Runs the sales and new-order reports behind six control forms and registers the menu procedures
 * that open them. A form's print checks the dates, then hands over to one run function, which
 * reads the date range and the rep or store list from shared globals rather than from arguments.
 * The booking and ranking runs copy matching rows into a temporary extract, add their own columns,
 * index it and give it to the layout; the rep and store sales runs filter the invoice recap
 * directly. Extracts are closed again after printing, and a run that reports finding nothing
 * leaves its form open.
 */
#include "reports/rankings.h"

#include "printing/caller_place.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"
#include "shell/pick_list.h"
#include "shell/procedure_registry.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <map>
#include <tuple>

namespace zentu::reports {

using engine::Date;
using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// One name serves both the bookings extract and the tag that sorts it.
constexpr const char* kRepBooked = "RepBooked";
constexpr const char* kIvcMsSS = "IvcMsSS";
constexpr const char* kRptStatus = "rptstatus";
constexpr const char* kRptStatNam = "rptstatnam";
constexpr const char* kInclude = "include";

// The ranking extract's own columns.
constexpr const char* kCatCd = "catcd";
constexpr const char* kCatTot = "cattot";
constexpr const char* kCaterTot = "catertot";
constexpr const char* kCusTot = "custot";
constexpr const char* kCoTot = "cotot";
constexpr const char* kSalesKey = "saleskey";
constexpr const char* kCatKey = "catkey";
constexpr const char* kCatererKey = "catererkey";
constexpr const char* kSumTotal = "sum_total";

// A whole number right-aligned in seven characters, as the ranking keys keep it.
std::string str7(int n) {
    // The padding makes the keys sort as text in number order: 9 becomes six blanks and "9", which
    // comes before five blanks and "10". Unpadded, "10" would come before "9". The key columns are
    // seven wide, so 9999999 is the highest number that fits.
    char text[16];
    std::snprintf(text, sizeof text, "%7d", n);
    return text;
}

// Co-Ctrl under its alias, standing on its record; null when it is not open or empty.
const OpenTable* company(shell::Globals& g) {
    OpenTable* co = g.workAreas().find(d::CoCtrl::kAlias);
    // A table left past its last record is put back on its first; if it is still at the end after
    // that, it has no record to give.
    if (co != nullptr && co->eof()) {
        co->goTop();
    }
    return co != nullptr && !co->eof() ? co : nullptr;
}

// `base` and then each column that `base` has no field beginning with.
std::vector<engine::FieldDef> withColumns(const std::vector<engine::FieldDef>& base,
                                          const std::vector<engine::FieldDef>& columns) {
    std::vector<engine::FieldDef> fields = base;
    for (const engine::FieldDef& column : columns) {
        if (!d::hasFieldLike(base, column.name)) {
            fields.push_back(column);
        }
    }
    return fields;
}

// An invoice counts as catered when its caterer account reads as a number above zero, so an
// account of 0 does not count.
bool catered(const OpenTable& row) {
    return engine::numberValue(engine::trim(row.text(d::IvcRecap::cateraccno))) > 0;
}

// Removes the rows `remove` picks and packs the extract; returns the sum of their totals.
double removeRows(OpenTable& extract, const std::function<bool(const OpenTable&)>& remove) {
    // The rows are visited in whatever order is set on the extract, and `remove` is called once
    // for each. A predicate may therefore remember the row before, as the duplicate check in
    // runRanking does. Deletions are committed first and packed afterwards, so later counts and
    // sums work on the remaining rows alone.
    double removed = 0;
    {
        engine::StoreTransaction writes(extract.store());
        for (extract.goTop(); !extract.eof(); extract.skip()) {
            if (remove(extract)) {
                removed += extract.number(d::IvcRecap::total);
                extract.deleteRecord();
            }
        }
        writes.commit();
    }
    extract.pack();
    return removed;
}

// Moves the extract to its end, so a caller that needs a certain row has to position it again.
double sumOfTotals(OpenTable& extract) {
    double sum = 0;
    for (extract.goTop(); !extract.eof(); extract.skip()) {
        sum += extract.number(d::IvcRecap::total);
    }
    return sum;
}

// A sum table of the extract: one row per `field` with the sum of its totals, tagged `tag`;
// returned as the sums by the field's value.
std::map<std::string, double> sumTable(shell::Globals& g, OpenTable& extract, const char* table,
                                       std::string_view field, const char* tag) {
    using Column = engine::Store::DerivedColumn;
    auto temp = tempStore(g);
    auto& areas = g.workAreas();
    // A table of the same name left from an earlier run is closed, both in the temporary store and
    // as a work area, before it is derived anew.
    areas.closeTable(*temp, table);
    areas.close(table);
    const std::string name(field);
    temp->deriveTable(table, extract,
                      {Column{extract.field(field), Column::Kind::GroupBy,
                              [name](const OpenTable& row) { return row.value(name); }},
                       Column{engine::numField(kSumTotal, 14, 2), Column::Kind::Sum,
                              [](const OpenTable& row) { return row.value(d::IvcRecap::total); }}},
                      {}, {{tag, name, ""}});
    // The table stays open in its work area when this returns; runRanking closes it after the
    // layout has run. Opening it here is also why runRanking selects the extract again afterwards.
    OpenTable& sums = areas.use(temp, table, engine::UseMode::Exclusive);
    std::map<std::string, double> byValue;
    for (sums.goTop(); !sums.eof(); sums.skip()) {
        byValue[sums.text(field)] = sums.number(kSumTotal);
    }
    return byValue;
}

// What differs between the two rankings.
struct RankingKind {
    bool categories; // customer categories, else caterers
    const char* layout;
    const char* groupTotal; // cattot / catertot
    const char* blockKey;   // catkey / catererkey
    const char* customerSums;
    const char* groupSums;
    const char* groupSumsTag;
};

// The category ranking groups by the customer's category code, the caterer ranking by the caterer
// account. The last three names are the two sum tables and the tag of the group table.
constexpr RankingKind kCategoryRanking{true,       "CatCusRp", kCatTot, kCatKey,
                                       "CoCUSDat", "CoCatDat", "conam"};
constexpr RankingKind kCatererRanking{false,    "CaterRp",  kCaterTot, kCatererKey,
                                      "CusDat", "CaterDat", "caternam"};

// The steps build on each other: copy the range, drop duplicate invoices, separate the catered
// ones, fill in categories, sum, rank, print. Sums taken before the duplicates are gone would
// count an invoice twice. Returns false only when the range holds no invoice to copy.
bool runRanking(shell::Globals& g, const ReportServices& services, const RankingKind& kind,
                const RankingChoice& choice) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    OpenTable& recap = areas.required(d::IvcRecap::kTable, kind.layout);
    printing::PlaceGuard recapPlace(recap);
    // This form is never shown; it serves only to read the range the user has entered.
    DateForm range(g, FormFamily::Control, {});
    const Date start = range.start();
    const Date end = range.end();

    // The extract: the recap's fields, then the ranking's own columns.
    std::vector<engine::FieldDef> columns;
    if (kind.categories) {
        columns = {engine::charField(kCatCd, 10), engine::numField(kCatTot, 11, 2)};
    } else {
        columns = {engine::numField(kCaterTot, 11, 2)};
    }
    columns.push_back(engine::numField(kCusTot, 11, 2));
    columns.push_back(engine::numField(kCoTot, 11, 2));
    columns.push_back(engine::charField(kSalesKey, 7));
    columns.push_back(engine::charField(kind.blockKey, 7));
    // The filter on reportkey lets in only rows whose saleskey has been numbered. The ranking
    // numbers one row per customer and group, so the layout prints a customer once in a group
    // however many invoices it has.
    engine::TableDef def{
        kIvcMsSS,
        withColumns(recap.fields(), columns),
        {{"dupchk", "custnumbr + invoicenbr + date8(invoicedt)", "", false, true},
         {"reportkey", std::string(kind.blockKey) + " + saleskey", "val(saleskey) > 0"}}};
    OpenTable& extract = makeExtract(g, def);

    // The invoice rows of the range, each with this location's store.
    const std::string storeCode = d::textOf(company(g), d::CoCtrl::storecd);
    recap.setOrder("histrpt");
    // The walk starts where the seek lands and stops at the first invoice dated after the end, so
    // it relies on histrpt running by invoice date.
    recap.seek(Value(start.ymd8()), engine::SeekMode::Prefix, true);
    engine::StoreTransaction copying(extract.store());
    for (; !recap.eof() && recap.date(d::IvcRecap::invoicedt) <= end; recap.skip()) {
        // A row is passed over only if both amounts are zero: a net sale of 0 with shipping of 25
        // is still copied.
        if (recap.number(d::IvcRecap::netsaleamt) == 0 &&
            recap.number(d::IvcRecap::shipping) == 0) {
            continue;
        }
        extract.appendBlank();
        // The whole recap row is copied first and the store code set afterwards; the other way
        // round, the copy would overwrite it with the row's own store.
        extract.gather(recap.scatter());
        extract.replace(d::IvcRecap::storecd, Value(storeCode));
        extract.update();
    }
    copying.commit();
    // Checked before any further work on the extract. The extract is closed before the note, and
    // the false result keeps the control form open for another range.
    if (extract.recordCount() == 0) {
        areas.close(kIvcMsSS);
        g.dialogs().ok("Note", {kNoEntries});
        return false;
    }

    // One row per customer and invoice: the latest posting of each stays.
    extract.setOrder("dupchk");
    // Works only while dupchk is the order, since that puts the rows of one customer and invoice
    // next to each other and each row is compared with the last one kept. The bar between the
    // parts keeps customer 12 with invoice 3 apart from customer 1 with invoice 23. It also means
    // the empty starting value matches no row, so the first row stays.
    std::string kept;
    removeRows(extract, [&kept](const OpenTable& row) {
        const std::string invoice =
            row.text(d::IvcRecap::custnumbr) + "|" + row.text(d::IvcRecap::invoicenbr);
        if (invoice == kept) {
            return true;
        }
        kept = invoice;
        return false;
    });
    // Back to no order, so that the walks below, which write to the rows, do not run along an
    // index.
    extract.setOrder("");

    // The catered invoices: left out of the categories on request, kept alone by the caterers'.
    double cotot = 0;
    // The moment cotot is taken differs. With 100 catered and 300 other sales, the category
    // ranking without caterers gets gvCateredTot 100 and cotot 300. The caterer ranking sums
    // before it removes rows, so its cotot is 400 while its remaining rows come to 100, and a
    // caterer's share is measured against the sales of the whole range.
    if (kind.categories) {
        g.gvCateredTot = choice.excludeCaterer ? removeRows(extract, catered) : 0;
        cotot = sumOfTotals(extract);
    } else {
        cotot = sumOfTotals(extract);
        removeRows(extract, [](const OpenTable& row) { return !catered(row); });
    }

    // Each customer's category, blank for a customer no longer on file.
    if (kind.categories) {
        OpenTable& customers = areas.required(d::AcctInfo::kTable, kind.layout);
        printing::PlaceGuard customersPlace(customers);
        customers.setOrder("cbacctnum");
        engine::StoreTransaction writes(extract.store());
        for (extract.goTop(); !extract.eof(); extract.skip()) {
            const bool found = customers.seek(Value(extract.text(d::IvcRecap::custnumbr)),
                                              engine::SeekMode::Exact);
            extract.replace(kCatCd, Value(found ? customers.text(d::AcctInfo::acctcat) : ""));
            extract.update();
        }
        writes.commit();
    }

    // The totals of each customer and each group. A customer is its account, never its name:
    // private customers share a blank company.
    const std::string_view groupField =
        kind.categories ? std::string_view(kCatCd) : d::IvcRecap::cateraccno;
    // Both tables are derived from the extract as it now stands, so each row's customer and group
    // has an entry and the at() lookups below find it. Removing rows or changing the group column
    // after this point would break that.
    const std::map<std::string, double> customerSums =
        sumTable(g, extract, kind.customerSums, d::IvcRecap::custnumbr, "conam");
    const std::map<std::string, double> groupSums =
        sumTable(g, extract, kind.groupSums, groupField, kind.groupSumsTag);
    areas.select(kIvcMsSS);

    // One entry per customer of each group, at its first row.
    std::vector<RankEntry> entries;
    // The pair is the key, so a customer who appears under two caterers gets an entry in each
    // group. Only a first insertion succeeds, which is what picks the first row.
    std::map<std::pair<std::string, std::string>, std::size_t> entryOf;
    std::map<std::string, std::string> groupNames; // a caterer listed by the name first met
    engine::StoreTransaction totals(extract.store());
    for (extract.goTop(); !extract.eof(); extract.skip()) {
        const std::string group = extract.text(groupField);
        const std::string customer = extract.text(d::IvcRecap::custnumbr);
        const double customerTotal = customerSums.at(customer);
        const double groupTotal = groupSums.at(group);
        // The totals go on every row, also on those that never get an entry or a saleskey.
        extract.replace({{kind.groupTotal, Value(groupTotal)},
                         {kCusTot, Value(customerTotal)},
                         {kCoTot, Value(cotot)}});
        extract.update();
        if (entryOf.emplace(std::pair{group, customer}, entries.size()).second) {
            RankEntry entry;
            entry.group = group;
            // A category is shown by its code. For a caterer the account decides the group and the
            // name is only for display, so invoices that spell the name differently still fall
            // into one group with one heading.
            entry.groupName =
                groupNames
                    .emplace(group, kind.categories ? group : extract.text(d::IvcRecap::caterco))
                    .first->second;
            entry.groupTotal = groupTotal;
            entry.customer = customer;
            entry.name = extract.text(d::IvcRecap::billaddr1);
            entry.total = customerTotal;
            // The record number ties the entry to its row once sorting has moved the entries
            // about.
            entry.recno = extract.recno();
            entries.push_back(std::move(entry));
        }
    }

    // The walk numbers the customers reported and their blocks.
    for (const RankEntry& entry : rankingWalk(std::move(entries), choice.bySales)) {
        extract.go(entry.recno);
        extract.replace(
            {{kSalesKey, Value(str7(entry.rank))}, {kind.blockKey, Value(str7(entry.block))}});
        extract.update();
    }
    totals.commit();

    // With block first and rank second, the printed sequence is exactly that of the walk, whether
    // it went by sales or by name.
    extract.setOrder("reportkey");
    extract.goTop();
    LayoutRun run;
    run.layout = kind.layout;
    run.summary = choice.summary;
    run.values = {
        {"gvstdate", Value(start)},
        {"gvendate", Value(end)},
        {"gvcotot", Value(cotot)},
        {"gvCateredTot", Value(g.gvCateredTot)},
    };
    runLayout(g, services, extract, run);

    // The sum tables and the extract stay open until the layout has finished with them.
    areas.close(kind.groupSums);
    areas.close(kind.customerSums);
    areas.close(kIvcMsSS);
    return true;
}

} // namespace

// What the bookings mark

BookedStatus bookedStatus(Date instoredt, std::string_view status, Date today) {
    // The date decides first: an order due in tomorrow is OPEN even if its status is already
    // POSTED. One due in today is no longer open, and is POSTED or LOST by its status. The test
    // takes any status beginning with POSTED, in either case. The codes blank, 1 and 2 make the
    // extract's index list open orders first, then posted, then lost.
    if (instoredt > today) {
        return {"", "OPEN"};
    }
    if (engine::startsWith(engine::upper(engine::trim(status)), "POSTED")) {
        return {"1", "POSTED"};
    }
    return {"2", "LOST"};
}

// Matches parts of names without regard to case: the item "ann" takes an order placed by JOANN. A
// blank list takes every order.
bool placedByListed(std::string_view origplacer, std::string_view list) {
    if (engine::trim(list).empty()) {
        return true;
    }
    const std::string placer = engine::upper(origplacer);
    // List items are numbered from 1, and the first number without an item ends the search.
    for (int n = 1;; ++n) {
        const std::optional<std::string> item = shell::getListItem(list, n);
        if (!item) {
            return false;
        }
        // An empty item has to be skipped, because an empty text is found in any name and would
        // let every order through.
        if (!item->empty() && placer.find(engine::upper(*item)) != std::string::npos) {
            return true;
        }
    }
}

// The ranking walk

std::vector<RankEntry> rankingWalk(std::vector<RankEntry> entries, bool bySales) {
    // Sorts the entries and numbers them. Take group A with customers of 300 and 200 and group B
    // with one of 900. By sales, B's customer gets rank 1 in block 1, and A's get ranks 2 and 3 in
    // block 2. By name, A's customers get ranks 1 and 2 in block 1, in the order of their names,
    // and B's gets rank 3 in block 2.
    const auto byName = [](const RankEntry& e) {
        return std::tie(e.groupName, e.group, e.name, e.customer);
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const RankEntry& a, const RankEntry& b) {
        if (bySales) {
            if (a.groupTotal != b.groupTotal) {
                return a.groupTotal > b.groupTotal;
            }
            // Two groups with equal totals must be told apart before customer totals are compared.
            // Otherwise their customers would mix, and the numbering below would start a new block
            // at each change of group.
            if (a.groupName != b.groupName || a.group != b.group) {
                return std::tie(a.groupName, a.group) < std::tie(b.groupName, b.group);
            }
            if (a.total != b.total) {
                return a.total > b.total;
            }
        }
        return byName(a) < byName(b);
    });
    int block = 0;
    const std::string* group = nullptr;
    int rank = 0;
    for (RankEntry& entry : entries) {
        // A block begins wherever the group differs from the entry before, which gives one block
        // per group only because the sort keeps groups together. Ranks run on across blocks and do
        // not start again at 1. The pointer stays valid since the vector does not change size in
        // this loop.
        if (group == nullptr || *group != entry.group) {
            ++block;
            group = &entry.group;
        }
        entry.rank = ++rank;
        entry.block = block;
    }
    return entries;
}

// Runs

bool runRepBookings(shell::Globals& g, const ReportServices& services, bool associates,
                    bool detail) {
    // One run serves both reports. Reps are matched on the order's salesman, associates on who
    // first placed it, and the same field heads the extract's index. Returns false, after a
    // notice, when no order qualifies.
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    const char* procedure = associates ? "SABooked" : "RepBooked";
    OpenTable& orders = areas.required(d::Order::kTable, procedure);
    printing::PlaceGuard ordersPlace(orders);
    DateForm range(g, FormFamily::Control, {});
    const Date start = range.start();
    const Date end = range.end();
    // The trimmed list is stored back in the global, so the form shows it trimmed too. `list`
    // refers to that global and is not a copy.
    g.gvRepList = std::string(engine::trim(g.gvRepList));
    const std::string& list = g.gvRepList;

    // The extract: every Order field, then what became of the order.
    std::vector<engine::FieldDef> columns{engine::charField(kRptStatus, 1),
                                          engine::charField(kRptStatNam, 6)};
    if (associates) {
        columns.push_back(engine::logicalField(kInclude));
    }
    const std::string by = associates ? "origplacer" : "salesman";
    // Rows sort by person, then by status code, then by order date.
    engine::TableDef def{kRepBooked,
                         withColumns(orders.fields(), columns),
                         {{kRepBooked, by + " + rptstatus + date8(orderdt)", ""}}};
    OpenTable& extract = makeExtract(g, def);

    // The orders first placed in the range, whatever their status, by out date and customer.
    const Date today = g.clock().today();
    // This order does not run by the date being tested, so the walk has to cover the whole table
    // and cannot stop at the first order past the range. Both ends of the range are included.
    orders.setOrder("outaccor");
    engine::StoreTransaction copying(extract.store()); // one commit for the whole extract
    for (orders.goTop(); !orders.eof(); orders.skip()) {
        const Date placed = orders.date(d::Order::orderdt);
        if (placed < start || placed > end) {
            continue;
        }
        // The two lists are matched by different rules: associates through placedByListed, which
        // accepts part of a name, reps through inList.
        if (associates ? !placedByListed(orders.text(d::Order::origplacer), list)
                       : !inList(orders.text(d::Order::salesman), list)) {
            continue;
        }
        const BookedStatus status =
            bookedStatus(orders.date(d::Order::instoredt), orders.text(d::Order::status), today);
        extract.appendBlank();
        extract.gather(orders.scatter());
        extract.replace({{kRptStatus, Value(status.code)}, {kRptStatNam, Value(status.name)}});
        if (associates) {
            extract.replace(kInclude, Value(true));
        }
        extract.update();
    }
    copying.commit();
    if (extract.recordCount() == 0) {
        areas.close(kRepBooked);
        g.dialogs().ok("Notice", {kNoOrdersFound});
        return false;
    }

    extract.setOrder(kRepBooked);
    extract.goTop();
    LayoutRun run;
    run.layout = associates ? "saBooked" : "RepBooked";
    run.summary = !detail;
    run.toPrinter = true;
    runLayout(g, services, extract, run);
    areas.close(kRepBooked);
    return true;
}

// No extract is made: the layout walks the recap by salesrep and the condition picks the rows.
// Having no result to return, it lets the form close even if no row passed.
void runRepSales(shell::Globals& g, const ReportServices& services, bool detail) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    OpenTable& recap = areas.required(d::IvcRecap::kTable, "SRRpt");
    DateForm range(g, FormFamily::Control, {});
    const Date start = range.start();
    const Date end = range.end();
    recap.setOrder("salesrep");
    recap.goTop();
    LayoutRun run;
    // Detail is chosen by a different layout here, not by the summary setting the other reports
    // use.
    run.layout = detail ? "RepDtl" : "SRSales";
    run.toPrinter = true;
    // The dates and the list are captured by value, so the condition does not depend on the form
    // or the global while the layout runs.
    run.condition = [start, end, list = g.gvRepList](const OpenTable& row) {
        const Date date = row.date(d::IvcRecap::invoicedt);
        return date >= start && date <= end && inList(row.text(d::IvcRecap::salesman), list);
    };
    runLayout(g, services, recap, run);
}

// Built like runRepSales, but with one layout for both forms of the report, switched by the
// summary setting.
void runStoreSales(shell::Globals& g, const ReportServices& services, bool detail) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    OpenTable& recap = areas.required(d::IvcRecap::kTable, "StoreRpt");
    DateForm range(g, FormFamily::Control, {});
    const Date start = range.start();
    const Date end = range.end();
    recap.setOrder("storerpt");
    recap.goTop();
    LayoutRun run;
    run.layout = "StoreSales";
    run.toPrinter = true;
    run.summary = !detail;
    run.condition = [start, end, list = g.gvStoreList](const OpenTable& row) {
        const Date date = row.date(d::IvcRecap::invoicedt);
        // A row needs a net sale or a total other than zero: one with net sale 0 and total 40 is
        // reported, one with both at 0 is not.
        return date >= start && date <= end &&
               (row.number(d::IvcRecap::netsaleamt) != 0 || row.number(d::IvcRecap::total) != 0) &&
               inList(row.text(d::IvcRecap::storecd), list);
    };
    runLayout(g, services, recap, run);
}

bool runCustomerCategorySales(shell::Globals& g, const ReportServices& services,
                              const RankingChoice& choice) {
    return runRanking(g, services, kCategoryRanking, choice);
}

bool runCaterersSales(shell::Globals& g, const ReportServices& services,
                      const RankingChoice& choice) {
    return runRanking(g, services, kCatererRanking, choice);
}

// The forms

const SalesFormText& salesFormText(SalesForm form) {
    static const char* const kRepNote =
        "Rep or list of reps to report.  Separate reps with commas.";
    // The rows are picked by the numeric value of the form, so they must stay in the order of
    // SalesForm; a form added there needs its row at the same position. The table is static, which
    // keeps the returned reference valid.
    static const SalesFormText texts[] = {
        {"RepBooked", "Rep New Orders Report Control Form", "Date to Start with ", kRepNote, "Reps",
         "Quit", false, true, nullptr, false, false},
        {"SABooked", "Sales Associate New Orders Report Control Form", "Date to Start with ",
         "List of sales associates to report separated by commas, with no extra spaces.", "Reps",
         "Quit", false, true, nullptr, false, false},
        {"SRFrm", "Sales Rep Report Control Form", "Invoice Date to Start with ", kRepNote, "Reps",
         "Done", true, true, nullptr, false, false},
        {"StoreRpt", "Store Sales Report Control Form", "Date to Start with ",
         "Code or list of codes for stores to report.  Separate codes with commas.", "StoreCds",
         "Done", true, true, nullptr, false, false},
        {"CusTypFm", "Customer Catagory Report Control Form", "Date to Start with ", nullptr, "",
         "Done", false, false, "Show Just Categories - No Customer Data", true, true},
        {"CatererFm", "Customer Catagory Report Control Form", "Date to Start with ", nullptr, "",
         "Done", false, false, "Show Just Caterers - No Customer Data", true, false},
    };
    return texts[static_cast<int>(form)];
}

SalesReportForm::SalesReportForm(shell::Globals& g, const ReportServices& services, SalesForm form)
    : m_g(g), m_services(services), m_form(form),
      m_dates(g, FormFamily::Control, services.calendar) {}

// For the two ranking forms the date range is left untouched by this call.
void SalesReportForm::open() {
    if (m_form != SalesForm::CusTypFm && m_form != SalesForm::CatererFm) {
        m_dates.open();
    }
}

// The list is not kept in the form: typing changes the global at once, and the runs read it from
// there. The rep and associate forms share gvRepList, so a list entered in one appears in the
// others.
std::string& SalesReportForm::boundList() const {
    return m_form == SalesForm::StoreRpt ? m_g.gvStoreList : m_g.gvRepList;
}

const std::string& SalesReportForm::list() const {
    return boundList();
}

void SalesReportForm::setList(std::string text) {
    boundList() = std::move(text);
}

// Results that may close the form pass through here, so that m_closed is set whichever way it
// closes. Other steps are handed on unchanged.
FormStep SalesReportForm::after(FormStep step) {
    if (step == FormStep::Close) {
        m_closed = true;
    }
    return step;
}

FormStep SalesReportForm::spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit) {
    m_dates.spin(field, arrow, unit);
    return FormStep::Stay;
}

FormStep SalesReportForm::calendar(DateField field) {
    return after(m_dates.calendar(field));
}

// Runs nothing until the dates are accepted; a refusal sends the focus to the start date. A run
// that found no rows returns Stay, so the user can change the range and print again.
FormStep SalesReportForm::print() {
    if (!m_dates.datesAccepted()) {
        return FormStep::FocusStart;
    }
    const RankingChoice choice{excludeCaterer, summary, salesOrder};
    // Stays true for the rep and store sales, whose runs return nothing, so those forms close
    // after printing.
    bool ran = true;
    switch (m_form) {
    case SalesForm::RepBooked:
        ran = runRepBookings(m_g, m_services, false, detail);
        break;
    case SalesForm::SABooked:
        ran = runRepBookings(m_g, m_services, true, detail);
        break;
    case SalesForm::SRFrm:
        runRepSales(m_g, m_services, detail);
        break;
    case SalesForm::StoreRpt:
        runStoreSales(m_g, m_services, detail);
        break;
    case SalesForm::CusTypFm:
        ran = runCustomerCategorySales(m_g, m_services, choice);
        break;
    case SalesForm::CatererFm:
        ran = runCaterersSales(m_g, m_services, choice);
        break;
    }
    return ran ? after(FormStep::Close) : FormStep::Stay;
}

FormStep SalesReportForm::done() {
    return after(FormStep::Close);
}

// Registration

void addRankingProcedures(shell::ProcedureRegistry& procedures,
                          const std::function<void(SalesForm)>& open) {
    // The procedure name is what the menu calls and can differ from the form's: SRRpt opens SRFrm,
    // CusTypRp opens CusTypFm.
    const std::pair<const char*, SalesForm> launchers[] = {
        {"RepBooked", SalesForm::RepBooked}, {"SABooked", SalesForm::SABooked},
        {"SRRpt", SalesForm::SRFrm},         {"StoreRpt", SalesForm::StoreRpt},
        {"CusTypRp", SalesForm::CusTypFm},   {"CatererRp", SalesForm::CatererFm},
    };
    for (const auto& [procedure, form] : launchers) {
        // Each procedure keeps its own copy of `open` and the form, since the table above is gone
        // once registration returns. With an empty `open`, the procedure is still registered but
        // does nothing.
        procedures.add(procedure, [open, form = form] {
            if (open) {
                open(form);
            }
        });
    }
}

} // namespace zentu::reports
