/*
 * Reports internal sales: orders returning in a date range for the accounts in the rules table are
 * copied to a work table, their lines to another, and the copied lines are priced by the rules and
 * handed to the layout preview. The form and the report share the rules table, whose first record
 * holds the settings. The menu procedure opens the form before it reads the accounts, so what was
 * just typed counts. New prices go only into the copied lines; the saved orders and their lines
 * are read through separate work areas.
 */
#include "availability/internal_sales.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "report/record_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace zentu::availability {

namespace d = zentu::data;
using engine::Date;
using engine::OpenTable;
using engine::Value;
using platform::Answer;
using platform::Buttons;

namespace {

// A work area of its own over the table the program's area `alias` uses, else over the data
// folder's; null when neither holds it.
std::unique_ptr<OpenTable> reader(shell::Globals& g, std::string_view alias, std::string_view table,
                                  std::string_view tag) {
    std::unique_ptr<OpenTable> open;
    // Store and table name come from the open area, so the reader follows whatever table that
    // alias has open, with an order and a record position of its own. Callers must test for null.
    if (OpenTable* area = g.workAreas().find(alias)) {
        open = std::make_unique<OpenTable>(area->storePtr(), area->tableName());
    } else {
        auto store = engine::Store::open(g.paths().resolve(g.datadir));
        if (store->hasTable(table))
            open = std::make_unique<OpenTable>(store, table);
    }
    if (open && !tag.empty())
        open->setOrder(tag);
    return open;
}

// The largest value a numeric field holds.
double fieldLimit(const engine::FieldDef& field) {
    // The decimal point takes one place of the width: width 9 with 2 decimals leaves 6 whole
    // digits, so the limit is 1000000 - 0.01 = 999999.99.
    const int whole = field.width - (field.decimals > 0 ? field.decimals + 1 : 0);
    return std::pow(10.0, whole) - std::pow(10.0, -field.decimals);
}

// A typed amount: digits with at most one point and, in a price, thousands commas.
std::optional<double> parseAmount(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != ',' && c != ' ')
            digits += c;
    // An emptied entry counts as zero, not as a mistake. Commas and blanks are already gone here,
    // so "1,234.50" is read as 1234.5; text left over after the number, or a negative value, gives
    // nullopt.
    if (digits.empty())
        return 0.0;
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    if (end == nullptr || *end != '\0' || value < 0)
        return std::nullopt;
    return value;
}

bool isPrice(std::string_view field) {
    return field.size() > 5 && field.substr(field.size() - 5) == "price";
}

std::string sixDigits(long value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06ld", value);
    return text;
}

} // namespace

// Keeps all fields of the order table, so that a scattered order record can be appended unchanged.
// The tags are dropped because the report walks these rows without setting an order.
engine::TableDef tmpOrdPkDefinition() {
    engine::TableDef def = d::Order::definition();
    def.name = "TmpOrdPk";
    def.tags.clear();
    return def;
}

// The catcode width of 10 must agree with the padding in priceInternalSales, which compares codes
// at that width. The tag groups the lines by customer, then rule code, then description.
engine::TableDef tmpItmPkDefinition() {
    engine::TableDef def = d::OrdItem::definition();
    def.name = "TmpItmPk";
    for (engine::FieldDef& field : def.fields)
        if (upper(field.name) == upper(d::OrdItem::catcode))
            field.width = 10;
    def.tags = {{"catdesc", "custnumbr + catcode + partdesc", {}, false, false}};
    return def;
}

// A missing table is made with one blank record, so the form has a record to edit at once. A table
// that is already open comes back at its current record, which is why callers check for eof and go
// to the top themselves.
OpenTable& intSalesTable(shell::Globals& g) {
    if (OpenTable* open = g.workAreas().find(d::IntSales::kTable))
        return *open;
    auto store = engine::Store::open(g.paths().resolve(g.datadir));
    if (!store->hasTable(d::IntSales::kTable)) {
        store->createTable(d::IntSales::definition());
        OpenTable(store, d::IntSales::kTable).appendBlank();
    }
    engine::SelectionGuard selection(g.workAreas());
    OpenTable& rules =
        g.workAreas().use(store, d::IntSales::kTable, engine::UseMode::Shared, engine::Buffering::Row);
    rules.goTop();
    return rules;
}

// Gives the stored account texts, each with a comma after it, such as "000042,000107,". The report
// searches this for an order's customer number plus comma, so the stored text must have the same
// zero-padded form. Blank and zero accounts are left out.
std::string intSalesAccounts(const OpenTable& rules) {
    std::string accounts;
    for (int n = 1; n <= d::IntSales::kAccounts; ++n) {
        const std::string account = rules.text(d::IntSales::acctnum(n));
        if (std::atol(trimmed(account).c_str()) > 0)
            accounts += account + ",";
    }
    return accounts;
}

// Rewrites catcode on every line, so the lines must not be walked in catdesc order here: catcode
// is part of that key, and a changed key could move a line during the walk. The caller sets that
// order only after pricing.
void priceInternalSales(OpenTable& lines, const OpenTable& rules,
                        const std::function<double(std::string_view)>& listPrice) {
    const auto eachLine = [&lines](const std::function<void()>& visit) {
        for (lines.goTop(); !lines.eof(); lines.skip())
            visit();
    };
    const auto bearing = [&lines](const std::string& code) {
        return lines.text(d::OrdItem::catcode) == padded(code, 10);
    };
    const auto listOf = [&] { return listPrice(lines.text(d::OrdItem::partnumbr)); };

    // The default rule: every line.
    const std::string defaultCode = rules.text(d::IntSales::reg1cd);
    const double defaultPercent = rules.number(d::IntSales::reg1prcnt);
    // Clearing price1 first drops the price copied from the order, so a line whose list price is
    // not found, and which no special rule prices, ends at 0.
    eachLine([&] {
        lines.replace({{d::OrdItem::catcode, Value(defaultCode)}, {d::OrdItem::price1, Value(0)}});
        if (bearing(defaultCode))
            lines.replace(d::OrdItem::price1, Value(defaultPercent / 100 * listOf()));
    });

    // The special rules in order: a later one takes a line from an earlier one.
    for (int n = 1; n <= d::IntSales::kRules; ++n) {
        const std::string code = rules.text(d::IntSales::spccd(n));
        if (trimmed(code).empty())
            continue;
        const std::string test = trimmed(rules.text(d::IntSales::spctval(n)));
        const double price = rules.number(d::IntSales::spcprice(n));
        const double percent = rules.number(d::IntSales::spcpcnt(n));
        // A prefix test that ignores case: "TENT" takes "Tent 20x20" but not "Party tent". An
        // empty test matches every line.
        eachLine([&] {
            if (upper(lines.text(d::OrdItem::partdesc)).rfind(upper(test), 0) == 0)
                lines.replace(d::OrdItem::catcode, Value(code));
        });
        // Pricing goes by the code a line bears, not by the test, so rules sharing a code reprice
        // each other's lines. With a list price of 20, a default of 50 percent gives 10, a rule
        // price of 15 makes it 15, and a percent of 80 in the same rule then makes it 16. When
        // both are zero the line keeps its earlier price.
        if (price != 0)
            eachLine([&] {
                if (bearing(code))
                    lines.replace(d::OrdItem::price1, Value(price));
            });
        if (percent != 0)
            eachLine([&] {
                if (bearing(code))
                    lines.replace(d::OrdItem::price1, Value(percent / 100 * listOf()));
            });
    }

    // Extensions wait until all rules have run, since a later rule may still change price1; 16 at
    // a quantity of 3 gives 48.
    eachLine([&] {
        lines.replace(d::OrdItem::priceext, Value(lines.number(d::OrdItem::price1) *
                                                  lines.number(d::OrdItem::orderqnty)));
    });
}

void IntSalesRpt(shell::Globals& g, const AvailabilityServices& services,
                 const std::string& accounts) {
    // The range.
    if (services.GetDates)
        services.GetDates();
    // The range is read from the misc record after GetDates has run. Without that record, or with
    // the start after the end, the report stops silently and leaves gvDoProd2 as it was.
    OpenTable* misc = g.workAreas().find(d::MiscData::kTable);
    if (misc && misc->eof())
        misc->goTop();
    if (!misc || misc->eof())
        return;
    const Date start = misc->date(d::MiscData::stdt);
    const Date end = misc->date(d::MiscData::endt);
    if (start > end)
        return;

    // The first order returning in it.
    std::unique_ptr<OpenTable> orders = reader(g, "order", d::Order::kTable, "dtaccord");
    // The walk relies on dtaccord running by in date: the search need not find an order on the
    // start day itself, and the loop below ends at the first order past the end date.
    if (orders)
        orders->seek(Value(start.ymd8()), engine::SeekMode::Prefix, true);
    if (!orders || orders->eof() || orders->date(d::Order::instoredt) > end) {
        g.dialogs().wait({"No cleared orders found.", {}, true, false});
        g.dialogs().wait({"NO ORDERS TO PROCESS IN TIME PERIOD.", {}, true, false});
        g.gvDoProd2 = false;
        return;
    }
    const bool all = g.dialogs().ask("N0 = ONLY POSTED ORDERS", {"All ORDERS?"}) == Answer::Yes;
    g.gvRptMsg1 = all ? "All Orders Poster or Not." : "Only POSTED Orders.";
    engine::SelectionGuard selection(g.workAreas());

    // The orders reported, copied as stored.
    const Date posted = Date::fromYmd(1980, 1, 1);
    OpenTable& picked = makeWorkTable(g, tmpOrdPkDefinition());
    {
        engine::StoreTransaction step(picked.store());
        for (; !orders->eof() && orders->date(d::Order::instoredt) <= end; orders->skip()) {
            const std::string status = upper(trimmed(orders->text(d::Order::status)));
            // The status test drops anything beginning with CANCELLED but only an exact QUOTE.
            // Unless all orders were asked for, an invoice date before 1/1/1980 counts as not
            // posted.
            if (accounts.find(orders->text(d::Order::custnumbr) + ",") == std::string::npos ||
                status.rfind("CANCELLED", 0) == 0 || status == "QUOTE" ||
                (!all && orders->date(d::Order::invoicedt) < posted))
                continue;
            g.dialogs().wait({"Doing Order " + orders->text(d::Order::ordernumbr), {}, false, false});
            picked.append(orders->scatter());
        }
        step.commit();
    }
    OpenTable& lines = makeWorkTable(g, tmpItmPkDefinition());
    if (picked.recordCount() == 0) {
        g.dialogs().wait({"NO ORDERS FOR ANY OF THE CUSTOMERS IN TIME PERIOD. ", {}, true, false});
        g.gvDoProd2 = false;
        return;
    }

    // Their lines, priced by the rules.
    std::unique_ptr<OpenTable> items = reader(g, "orditem", d::OrdItem::kTable, "ordln");
    std::unique_ptr<OpenTable> invt = reader(g, "invt", d::Invt::kTable, "itemnum");
    OpenTable& rules = intSalesTable(g);
    if (rules.eof())
        rules.goTop();
    {
        engine::StoreTransaction step(lines.store());
        for (picked.goTop(); !picked.eof(); picked.skip()) {
            const std::string number = picked.text(d::Order::ordernumbr);
            const Date out = picked.date(d::Order::toshipdt);
            if (!items || !items->seek(Value(number)))
                continue;
            // Stopping at the first other order number relies on ordln keeping an order's lines
            // together. Lines without an item number are not copied, and each copy takes its out
            // date from the order header.
            for (; !items->eof() && items->text(d::OrdItem::ordernumbr) == number; items->skip()) {
                if (trimmed(items->text(d::OrdItem::partnumbr)).empty())
                    continue;
                lines.append(items->scatter());
                lines.replace(d::OrdItem::outdt, Value(engine::DateTime(out, 0)));
            }
        }
        // An item that is not in the inventory table has a list price of 0, so percent rules price
        // it at 0 while fixed prices still apply.
        priceInternalSales(lines, rules, [&invt](std::string_view item) {
            return invt && invt->seek(Value(std::string(item)), engine::SeekMode::Exact)
                       ? invt->number(d::Invt::price)
                       : 0.0;
        });
        step.commit();
    }
    lines.setOrder("catdesc");
    lines.goTop();

    // The report, in detail or as a summary.
    const bool details =
        g.dialogs().ask("Internal Pricing Report", {"Would you like to see details."}) ==
        Answer::Yes;
    // The preview holds bare pointers to these sources, and the sources refer to the tables, so
    // both must live until previewLayout returns. A table that could not be opened only leaves its
    // relation out.
    auto invtSource = invt ? std::make_unique<report::OpenTableSource>(*invt) : nullptr;
    std::unique_ptr<OpenTable> customers = reader(g, "acctinfo", d::AcctInfo::kTable, "cbacctnum");
    auto customerSource = customers ? std::make_unique<report::OpenTableSource>(*customers) : nullptr;
    LayoutPreview preview{"IntSales", {}, {}, !details};
    if (invtSource)
        preview.relations.push_back({"Invt", invtSource.get(), "partnumbr"});
    if (customerSource)
        preview.relations.push_back({"AcctInfo", customerSource.get(), "custnumbr"});
    previewLayout(g, services, lines, preview);
}

// ---- The form ---------------------------------------------------------------------------------

IntSalesForm::IntSalesForm(shell::Globals& g) : m_g(g) {
    OpenTable& table = intSalesTable(g);
    if (table.eof())
        table.goTop();
}

// Looks the table up on each call instead of keeping a reference, so the form still works if the
// area was closed and opened again in between.
OpenTable& IntSalesForm::rules() const {
    OpenTable& table = intSalesTable(m_g);
    if (table.eof())
        table.goTop();
    return table;
}

// Codes are stored in upper case and fitted to the field's width, and each change is written at
// once.
void IntSalesForm::setText(std::string_view field, std::string_view text) {
    OpenTable& table = rules();
    const int width = table.field(field).width;
    table.replace(field, Value(padded(upper(text), static_cast<std::size_t>(width))));
    table.update();
}

bool IntSalesForm::setAmount(std::string_view field, std::string_view text) {
    OpenTable& table = rules();
    const std::optional<double> value = parseAmount(text);
    // Two limits apply, the entry mask and what the field can hold. An entry of 1,500 is refused
    // for a percent, whose mask ends at 999.99. A refusal returns false and leaves the record
    // unchanged.
    const double mask = isPrice(field) ? 999999.99 : 999.99;
    if (!value || *value > mask || *value > fieldLimit(table.field(field)))
        return false;
    table.replace(field, Value(*value));
    table.update();
    return true;
}

// Anything but one to six digits is stored as 000000, which the account list skips. "42" becomes
// "000042", the padded form that the report compares as text.
void IntSalesForm::setAccount(int n, std::string_view text) {
    const std::string typed = trimmed(text);
    long value = 0;
    if (!typed.empty() && typed.size() <= 6 &&
        std::all_of(typed.begin(), typed.end(), [](unsigned char c) { return std::isdigit(c); }))
        value = std::atol(typed.c_str());
    OpenTable& table = rules();
    table.replace(d::IntSales::acctnum(n), Value(sixDigits(value)));
    table.update();
}

std::string IntSalesForm::text(std::string_view field) const {
    return rtrimmed(rules().text(field));
}

std::string IntSalesForm::amount(std::string_view field) const {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rules().number(field));
    return text;
}

// Returns an empty text for a zero account, a missing customer table or an unknown customer.
std::string IntSalesForm::accountName(int n) const {
    const std::string account = rules().text(d::IntSales::acctnum(n));
    if (std::atol(trimmed(account).c_str()) <= 0)
        return {};
    std::unique_ptr<OpenTable> customers = reader(m_g, "acctinfo", d::AcctInfo::kTable, "cbacctnum");
    if (!customers || !customers->seek(Value(account), engine::SeekMode::Exact))
        return {};
    return trimmed(customers->text(d::AcctInfo::company)) + ": " +
           trimmed(customers->text(d::AcctInfo::addr1));
}

// ---- The menu procedure -----------------------------------------------------------------------

void IntSales(shell::Globals& g, const AvailabilityServices& services,
              const std::function<void()>& openForm) {
    // The form and the report may move the selection and the customer record, so both are noted
    // first and put back at the end. The record is restored only if its number still lies within
    // the table.
    engine::WorkAreas& areas = g.workAreas();
    const int selected = areas.selectedArea();
    OpenTable* customers = areas.find(d::AcctInfo::kTable);
    const std::int64_t customer = customers ? customers->recno() : 0;

    OpenTable& rules = intSalesTable(g);
    if (openForm)
        openForm();
    if (rules.eof())
        rules.goTop();
    const std::string accounts = intSalesAccounts(rules);
    if (accounts.empty())
        g.dialogs().ok("Wanrning.", {"Site Information File shows no other locations to report."});
    else
        IntSalesRpt(g, services, accounts);

    if (customers && customer >= 1 && customer <= customers->recordCount())
        customers->go(customer);
    areas.select(selected);
}

void registerIntSales(shell::ProcedureRegistry& registry, shell::Globals& g,
                      AvailabilityServices services, std::function<void()> openForm) {
    // The services and the form callback are copied into the registered procedure, but the globals
    // are held by reference and must outlive the registry's use of it.
    registry.add("IntSales", [&g, services, openForm] { IntSales(g, services, openForm); });
}

} // namespace zentu::availability
