/*
 * Runs the sales reports on commissions, taxes by category, item sales, zip codes and item
 * categories, and registers the procedures that open them. A run reads the stored date range
 * first, so a form or date dialog must have stored its dates before the run begins. It then either
 * gives a live table to runLayout with a row condition, or derives an extract in the temp store
 * and runs the layout over that. Several filters also seek in Order as they test a row, and the
 * columns and relations beside them depend on the order found there.
 */
#include "reports/sales_reports.h"

#include "printing/caller_place.h"

#include "data/control.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "report/record_source.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <cctype>
#include <memory>
#include <optional>

namespace zentu::reports {

using engine::Date;
using engine::OpenTable;
using engine::Value;
using platform::Answer;
namespace d = zentu::data;

namespace {

using Column = engine::Store::DerivedColumn;

// Both ends count, and an empty day is never held. A range whose start is after its end holds no
// day at all.
struct Range {
    Date start;
    Date end;
    bool holds(Date day) const { return !day.isEmpty() && start <= day && day <= end; }
};

// The form serves only to read the two stored dates. Its open() is not called, as for this family
// that would put the workstation date over the range the user chose. The calendar runner can stay
// empty because no calendar is opened here.
Range storedRange(shell::Globals& g) {
    DateForm range(g, FormFamily::Control, {});
    return {range.start(), range.end()};
}

// The numeric value of a code as its leading digits read (blank or text: 0).
long leadingNumber(std::string_view code) {
    // Digits are read from the left until something else comes: "12A" gives 1, then 12, and stops
    // at the A; "A12" gives 0.
    long value = 0;
    for (char c : engine::trim(code)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Only the beginning of the status has to match, so "CANCEL" finds "Cancelled" as well as
// "Canceled". The word must be given in capitals, since only the status is converted.
bool statusIs(const OpenTable& order, std::string_view word) {
    return engine::startsWith(engine::upper(engine::trim(order.text(d::Order::status))), word);
}

// Unlike statusIs this compares the whole category: "Rent " passes, "Rental" does not.
bool rentLine(const OpenTable& line) {
    return engine::upper(engine::trim(line.text(d::OrdItem::salescat))) == "RENT";
}

// A copy of `from`'s field under another name.
engine::FieldDef renamed(engine::FieldDef field, std::string name) {
    field.name = std::move(name);
    return field;
}

// The extract `name` of the temp folder made afresh from `source` and opened for exclusive use.
OpenTable& derive(shell::Globals& g, std::string_view name, OpenTable& source,
                  const std::vector<Column>& columns,
                  const std::function<bool(const OpenTable&)>& where,
                  const std::vector<engine::TagDef>& tags) {
    // The table is closed both by its store and by its name before it is made again, since an
    // extract of an earlier run may still be open; runItemSales, for one, leaves its own open.
    auto& areas = g.workAreas();
    auto temp = tempStore(g);
    areas.closeTable(*temp, name);
    areas.close(name);
    temp->deriveTable(name, source, columns, where, tags);
    return areas.use(temp, name, engine::UseMode::Exclusive);
}

void closeExtract(shell::Globals& g, std::string_view name) {
    g.workAreas().close(name);
}

} // namespace

// Caterer Commissions

void runCommissions(shell::Globals& g, const ReportServices& services, CommissionChoice choice) {
    // There are three ways through. By invoice date the layout runs straight over IvcRecap; by
    // event date with invoice detail it runs over IvcRecap with Order related to it; by event date
    // without detail it runs over an extract, because the sort then needs a date that IvcRecap
    // rows take from Order.
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    OpenTable& recap = areas.required(d::IvcRecap::kTable, "CommRpt");
    const Range range = storedRange(g);
    recap.setOrder("caterer");
    // A row belongs to a caterer when its account code begins with a number other than zero; blank
    // codes and text codes are left out.
    const auto catered = [](const OpenTable& row) {
        return leadingNumber(row.text(d::IvcRecap::cateraccno)) != 0;
    };

    LayoutRun run;
    run.toPrinter = true;
    if (!choice.eventDate) {
        g.gvRptPhrase1 = "For Invoice Dates within";
        run.layout = choice.invoiceDetail ? "CaterDtl" : "CaterCom";
        run.condition = [range, catered](const OpenTable& row) {
            return catered(row) && range.holds(row.date(d::IvcRecap::invoicedt));
        };
        recap.goTop();
        runLayout(g, services, recap, run);
        return;
    }

    // By event date: each recap row with its order, found by the invoice number.
    OpenTable& orders = areas.required(d::Order::kTable, "CommRpt");
    // Taken before setOrder and before the seeks of the filter, which move Order with every row
    // tested.
    printing::PlaceGuard ordersPlace(orders);
    orders.setOrder("ordernumbr");
    g.gvRptPhrase1 = "For Event Dates within";
    // Besides answering yes or no, this leaves Order on the order of the row. A recap row whose
    // invoice number finds no order is refused.
    const auto eventInRange = [&orders, range](const OpenTable& row) {
        return orders.seek(Value(row.text(d::IvcRecap::invoicenbr)), engine::SeekMode::Exact) &&
               range.holds(orders.dateTime(d::Order::eventst).date());
    };
    if (choice.invoiceDetail) {
        report::OpenTableSource order(orders);
        run.layout = "CaterDtl";
        run.relations = {{std::string(d::Order::kTable), &order, "invoicenbr"}};
        // The caterer test comes first, which saves a seek in Order for rows without a caterer.
        run.condition = [catered, eventInRange](const OpenTable& row) {
            return catered(row) && eventInRange(row);
        };
        recap.goTop();
        runLayout(g, services, recap, run);
        return;
    }
    // The extract takes over every field of IvcRecap under its own name, so the layout can use
    // them as it would on the table itself.
    std::vector<Column> columns;
    for (const engine::FieldDef& field : recap.fields()) {
        columns.push_back({field, Column::Kind::Value,
                           [name = field.name](const OpenTable& row) { return row.value(name); }});
    }
    // The event date is read from wherever Order stands, which is the order eventInRange has just
    // found. The filter must therefore run on a row before its columns are read.
    columns.push_back({orders.field(d::Order::eventst), Column::Kind::Value,
                       [&orders](const OpenTable&) { return orders.value(d::Order::eventst); }});
    // This path also drops deleted rows and rows with a commission of zero. eventInRange stands
    // last so that only rows passing the cheaper tests cost a seek.
    OpenTable& extract = derive(g, kCaterCom1, recap, columns,
                                [catered, eventInRange](const OpenTable& row) {
                                    return !row.isDeleted() && catered(row) &&
                                           row.number(d::IvcRecap::catercomm) != 0 &&
                                           eventInRange(row);
                                },
                                {{"catereredt", "cateraccno + date8(eventst)", ""}});
    // The tag puts the caterer first and the event date second, so each caterer's rows lie
    // together in date order.
    extract.setOrder("catereredt");
    extract.goTop();
    run.layout = "CaterCom1";
    runLayout(g, services, extract, run);
    closeExtract(g, kCaterCom1);
}

// As a report control form it opens with the workstation date in both fields, and its print step
// has to check the dates.
CommForm::CommForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services), m_dates(g, FormFamily::Control, services.calendar) {}

void CommForm::open() {
    m_dates.open();
}

// Steps that can close the form pass through here, so that m_closed is set whenever Close is
// returned to the window.
FormStep CommForm::after(FormStep step) {
    if (step == FormStep::Close) {
        m_closed = true;
    }
    return step;
}

void CommForm::spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit) {
    m_dates.spin(field, arrow, unit);
}

FormStep CommForm::calendar(DateField field) {
    return after(m_dates.calendar(field));
}

// Refused dates leave the form open with the focus on the start field; datesAccepted has shown the
// message by then. Otherwise the report runs to its end before the form closes.
FormStep CommForm::print() {
    if (!m_dates.datesAccepted()) {
        return FormStep::FocusStart;
    }
    runCommissions(m_g, m_services, choice);
    return after(FormStep::Close);
}

FormStep CommForm::done() {
    return after(FormStep::Close);
}

// Taxes by Category

void runTaxCats(shell::Globals& g, const ReportServices& services) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    OpenTable& recap = areas.required(d::IvcRecap::kTable, "TaxCatReport");
    OpenTable& lookup = areas.required(d::Lookup::kTable, "TaxCatReport");
    printing::PlaceGuard recapPlace(recap);
    printing::PlaceGuard lookupPlace(lookup);
    const Range range = storedRange(g);

    // The tax categories' own entries, each found by its whole code: a code that also names an
    // entry of another category never lends that entry's data. The comma closes the key, as
    // no code holds one.
    report::MemoryRecordSource rates(
        {lookup.field(d::Lookup::lucategory), lookup.field(d::Lookup::lucode),
         lookup.field(d::Lookup::ludata), engine::charField("lukey", 12)});
    // Lookup is walked without an index, since the entries are picked by their category below and
    // their order does not matter.
    lookup.setOrder("");
    for (lookup.goTop(); !lookup.eof(); lookup.skip()) {
        if (engine::upper(engine::trim(lookup.text(d::Lookup::lucategory))) != "TAXRATES") {
            continue;
        }
        // Code and category are trimmed and put in capitals: a code stored as "ga " gets the key
        // "GA,". Without the comma, a search for "GA" could stop at "GA1".
        const std::string code = engine::upper(engine::trim(lookup.text(d::Lookup::lucode)));
        rates.append({lookup.value(d::Lookup::lucategory), lookup.value(d::Lookup::lucode),
                      lookup.value(d::Lookup::ludata), Value(code + ",")});
    }
    rates.setKeyField("lukey");

    recap.setOrder("taxcats");
    recap.goTop();
    LayoutRun run;
    run.layout = "TaxCat";
    // This expression must build the same text as the keys above, with the same capitals, trimming
    // and comma, or no rate is found. The layout run holds a pointer to rates, which has to live
    // until runLayout returns.
    run.relations = {{std::string(d::Lookup::kTable), &rates, "upper(trim(taxcat)) + \",\""}};
    // Recap rows with a net sale of zero are left out, whatever their date.
    run.condition = [range](const OpenTable& row) {
        return range.holds(row.date(d::IvcRecap::invoicedt)) &&
               row.number(d::IvcRecap::netsaleamt) != 0;
    };
    runLayout(g, services, recap, run);
}

// Item Sales

void runItemSales(shell::Globals& g, const ReportServices& services) {
    // The report covers sold lines of posted orders by the order's out date. The extract joins
    // fields of the order to each line, so the layout needs no relation.
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    g.dialogs().wait({"Doing Setup.", {}, false, true});
    const Range range = storedRange(g);
    OpenTable& items = areas.required(d::OrdItem::kTable, "ItmSales");
    OpenTable& orders = areas.required(d::Order::kTable, "ItmSales");
    printing::PlaceGuard itemsPlace(items);
    printing::PlaceGuard ordersPlace(orders);
    orders.setOrder("ordernumbr");
    items.setOrder("");
    g.dialogs().wait({"Collecting Data.", {}, false, true});

    // An order's lines lie together, so the order found for the line before is usually this
    // line's too: it is sought again only when the number changes (nothing else moves Order).
    std::string found;
    // For lines of orders 100, 100 and 101 only the first and third seek. The number is forgotten
    // before each new seek and kept only when that succeeds, so a failed seek is never taken for a
    // found order.
    const auto sold = [&orders, &found, range](const OpenTable& line) {
        if (line.isDeleted() || rentLine(line)) {
            return false;
        }
        std::string number = line.text(d::OrdItem::ordernumbr);
        if (number != found) {
            found.clear();
            if (!orders.seek(Value(number), engine::SeekMode::Exact)) {
                return false;
            }
            found = std::move(number);
        }
        return range.holds(orders.date(d::Order::toshipdt)) && statusIs(orders, "POSTED");
    };
    std::vector<Column> columns;
    // These columns ignore the line they are given and read Order where the filter has left it, so
    // they are right only for a line that sold has just passed.
    const auto fromOrder = [&](std::string_view name) {
        columns.push_back({orders.field(name), Column::Kind::Value,
                           [&orders, name](const OpenTable&) { return orders.value(name); }});
    };
    for (std::string_view name :
         {d::Order::ordernumbr, d::Order::status, d::Order::orderhold1, d::Order::orderhold2,
          d::Order::toshipdt, d::Order::instoredt, d::Order::dscnttotal}) {
        fromOrder(name);
    }
    // The line's own order number beside the order's.
    columns.push_back({renamed(items.field(d::OrdItem::ordernumbr), "itmordnum"),
                       Column::Kind::Value,
                       [](const OpenTable& line) { return line.value(d::OrdItem::ordernumbr); }});
    for (std::string_view name :
         {d::OrdItem::orderqnty, d::OrdItem::timeqty, d::OrdItem::timeunit, d::OrdItem::tmuprice,
          d::OrdItem::partnumbr, d::OrdItem::unitid, d::OrdItem::partdesc, d::OrdItem::price1,
          d::OrdItem::priceext, d::OrdItem::discount, d::OrdItem::itemcost, d::OrdItem::outdt,
          d::OrdItem::indt, d::OrdItem::nodeplete, d::OrdItem::salescat}) {
        columns.push_back({items.field(name), Column::Kind::Value,
                           [name](const OpenTable& line) { return line.value(name); }});
    }
    // A pointer, because the extract is made inside the block below but used after it: the narrow
    // reads of Order end with that block.
    OpenTable* made = nullptr;
    {
        // The orders are read for a few fields each, however wholly others read them.
        const engine::NarrowReads fewFields{&orders};
        made = &derive(g, kItmSales, items, columns, sold, {{"itemnum", "upper(partnumbr)", ""}});
    }
    OpenTable& extract = *made;

    g.dialogs().wait({"Refining and Sorting Data.", {}, false, true});
    // The tag is built on the part number in capitals, so "ab1" and "AB1" fall together. An
    // extract without rows still goes to the layout.
    extract.setOrder("itemnum");
    extract.goTop();
    g.dialogs().removeNote();
    LayoutRun run;
    run.layout = "ItmSales";
    run.summary = true;
    runLayout(g, services, extract, run);
}

// As a selection form it opens with the range last stored. A start typed after the end moves the
// end along, which is why run() has no date check of its own.
ItmSalesForm::ItmSalesForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services), m_dates(g, FormFamily::Selection, services.calendar) {}

FormStep ItmSalesForm::after(FormStep step) {
    if (step == FormStep::Close) {
        m_closed = true;
    }
    return step;
}

FormStep ItmSalesForm::run() {
    runItemSales(m_g, m_services);
    return after(FormStep::Close);
}

// The quit goes through the date form, which also resets selectedrn for this family; returning
// Close alone would miss that.
FormStep ItmSalesForm::quit() {
    return after(m_dates.quit());
}

// Enter in the end field comes back as Run, and the report is started here instead of handing that
// step to the window. Other steps, such as the Close after Esc, go through after().
FormStep ItmSalesForm::key(DateField field, DateKey key) {
    const FormStep step = m_dates.key(field, key);
    return step == FormStep::Run ? run() : after(step);
}

FormStep ItmSalesForm::calendar(DateField field) {
    return after(m_dates.calendar(field));
}

// Sales by Zip Code

void ZipRp(shell::Globals& g, const ReportServices& services, const GetDatesRunner& getDates) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    // Optional because no table may be selected. It is held until the function returns, so it
    // covers the date dialog and the layout as well.
    std::optional<printing::PlaceGuard> callerPlace;
    if (OpenTable* selected = areas.selected()) {
        callerPlace.emplace(*selected);
    }
    g.dialogs().wait({kZipNote, {}, false, true});
    // Without a date dialog the range already stored is used. The range must be read after this
    // call, or the dates just chosen would be missed.
    if (getDates) {
        getDates();
    }
    g.dialogs().removeNote();
    const Range range = storedRange(g);
    OpenTable& orders = areas.required(d::Order::kTable, "ZipRp");
    printing::PlaceGuard ordersPlace(orders);
    orders.setOrder("invoicedt");

    // Transfers count here though they are never listed.
    const auto posted = [range](const OpenTable& order) {
        return !order.isDeleted() && range.holds(order.date(d::Order::invoicedt)) &&
               statusIs(order, "POSTED");
    };
    bool any = false;
    // Looks for a first posted order in the range before the user is asked anything; with none,
    // the report ends without a word. A range with nothing but transfers passes this test, yet its
    // extract is empty.
    for (orders.goTop(); !orders.eof() && !any; orders.skip()) {
        any = posted(orders);
    }
    if (!any) {
        return;
    }
    const bool customers =
        g.dialogs().ask("Decision required", {"Show Customer Data?"}) == Answer::Yes;

    std::vector<Column> columns;
    for (const engine::FieldDef& field : orders.fields()) {
        const std::string name = field.name;
        // Leading blanks are taken off the zip code alone, so that " 30301" sorts and groups with
        // "30301". Other fields are copied as they are.
        const bool zip = engine::upper(name) == engine::upper(d::Order::billzip);
        columns.push_back(
            {field, Column::Kind::Value, [name, zip](const OpenTable& order) {
                 if (zip) {
                     return Value(std::string(engine::trimLeft(order.text(d::Order::billzip))));
                 }
                 return order.value(name);
             }});
    }
    // Two sort orders are built because the extract is made for either layout: by zip code alone,
    // or by zip code, then customer name in capitals, then order number.
    OpenTable& extract =
        derive(g, kZipRp, orders, columns,
               [posted](const OpenTable& order) {
                   return posted(order) && !order.logical(d::Order::transfer);
               },
               {{"zip", "billzip", ""}, {"zipcus", "billzip + upper(billco) + ordernumbr", ""}});

    LayoutRun run;
    run.fromProgramFolder = false;
    run.toPrinter = true;
    // The second question is asked only when customer data is wanted. Without it the layout always
    // runs as a summary.
    if (customers) {
        extract.setOrder("zipcus");
        const bool detail = g.dialogs().ask("Decision required.",
                                            {"Do you want to see order detail"}) == Answer::Yes;
        run.layout = "ZipCusRp";
        run.summary = !detail;
    } else {
        extract.setOrder("zip");
        run.layout = "ZipRp";
        run.summary = true;
    }
    extract.goTop();
    runLayout(g, services, extract, run);
    closeExtract(g, kZipRp);
}

// Item Sales by Category

void SizeCatRp(shell::Globals& g, const ReportServices& services, const GetDatesRunner& getDates) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    if (getDates) {
        getDates();
    }
    const Range range = storedRange(g);
    // A start after the end stops the run here, before any table is opened or extract made, and
    // shows no message.
    if (range.start > range.end) {
        return;
    }
    OpenTable& invt = areas.required(d::Invt::kTable, "SizeCatRp");
    OpenTable& items = areas.required(d::OrdItem::kTable, "SizeCatRp");
    OpenTable& orders = areas.required(d::Order::kTable, "SizeCatRp");
    printing::PlaceGuard invtPlace(invt);
    printing::PlaceGuard itemsPlace(items);
    printing::PlaceGuard ordersPlace(orders);
    invt.setOrder("ItemNum");
    orders.setOrder("ordernumbr");
    items.setOrder("");

    // Rental lines out and back within the range. A quote or a cancelled order sold nothing.
    const auto rented = [&orders, range](const OpenTable& line) {
        if (line.isDeleted() || !rentLine(line)) {
            return false;
        }
        const std::string item = line.text(d::OrdItem::partnumbr);
        // Lines without a part number are left out, and so are those whose number starts with X
        // and a blank: "X TENT" is dropped, "XL TENT" stays.
        if (engine::isBlank(item) || engine::startsWith(engine::upper(item), "X ")) {
            return false;
        }
        const Date in = line.dateTime(d::OrdItem::indt).date();
        const Date out = line.dateTime(d::OrdItem::outdt).date();
        // A line stays when its rental touches the range at any point, going by days and not by
        // hours. For the 10th to the 20th, out on the 8th and in on the 12th stays, as does out on
        // the 18th and in on the 25th; in on the 9th or out on the 21st is dropped.
        if (in.isEmpty() || out.isEmpty() || in < range.start || out > range.end) {
            return false;
        }
        // Only an order that is found can rule its line out. A line whose order number finds
        // nothing is kept.
        if (orders.seek(Value(line.text(d::OrdItem::ordernumbr)), engine::SeekMode::Exact) &&
            (statusIs(orders, "QUOTE") || statusIs(orders, "CANCEL"))) {
            return false;
        }
        return true;
    };
    std::vector<Column> columns;
    for (std::string_view name :
         {d::OrdItem::partnumbr, d::OrdItem::ordernumbr, d::OrdItem::orderqnty,
          d::OrdItem::priceext, d::OrdItem::discount}) {
        columns.push_back({items.field(name), Column::Kind::Value,
                           [name](const OpenTable& line) { return line.value(name); }});
    }
    // The style starts blank and is filled in from the inventory once the user has picked a
    // category.
    columns.push_back({engine::charField("style", 15), Column::Kind::Value,
                       [](const OpenTable&) { return Value(std::string()); }});
    OpenTable& extract = derive(g, kSizeCat, items, columns, rented, {{"style", "style", ""}});

    g.dialogs().wait({"Make A Selection", {}, false, true});
    const std::vector<std::string> bars(std::begin(kSizeCatBars), std::end(kSizeCatBars));
    const std::optional<std::size_t> chosen = g.dialogs().choose("Item Sales by Category", bars);
    g.dialogs().removeNote();
    // Leaving the menu without a choice ends the report, and the extract made before the question
    // has to be closed on this way out too.
    if (!chosen || *chosen >= bars.size()) {
        closeExtract(g, kSizeCat);
        return;
    }
    // These fields must stand in the same order and number as the menu lines of kSizeCatBars,
    // because the chosen position is used as the index here.
    static constexpr std::string_view kCategories[] = {
        d::Invt::sizecat, d::Invt::category, d::Invt::pricecat, d::Invt::abbrcat, d::Invt::misccat};
    const std::string_view category = kCategories[*chosen];
    // No index while the styles are written: style is itself the key of the tag, so a changed row
    // would move within that order and the walk could miss rows or meet them twice.
    extract.setOrder("");
    for (extract.goTop(); !extract.eof(); extract.skip()) {
        if (!invt.seek(Value(extract.text(d::OrdItem::partnumbr)), engine::SeekMode::Exact)) {
            continue; // an item no longer kept files under a blank category
        }
        std::string style(engine::trimRight(invt.text(category)));
        // Cut to the 15 characters the style column holds.
        if (style.size() > 15) {
            style.resize(15);
        }
        extract.replace("style", Value(style));
        extract.update();
    }

    const bool totals = g.dialogs().ask("User Choice", {"Totals Only?"}) == Answer::Yes;
    // Set only now that the styles are filled in, so that rows of one category lie together for
    // the layout's totals.
    extract.setOrder("style");
    extract.goTop();
    LayoutRun run;
    run.layout = "sizecat";
    run.fromProgramFolder = false;
    run.summary = totals;
    runLayout(g, services, extract, run);
    closeExtract(g, kSizeCat);
}

// Registration

void addSalesReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              const ReportServices& services, const SalesReportOpeners& openers) {
    // The procedures keep their own copies of the openers and services but only a reference to g,
    // which must outlive the registry's use of them. Without an opener, this one does nothing.
    procedures.add("CommRpt", [&g, openers] {
        printing::CallerSelection caller(g);
        if (openers.commissions) {
            openers.commissions();
        }
    });
    procedures.add("TaxCatReport", [&g, openers] {
        printing::CallerSelection caller(g);
        if (openers.taxCats) {
            openers.taxCats();
        }
    });
    // The form lives only as long as this call, so the opener must be finished with it when it
    // returns.
    procedures.add("ItmSales", [&g, services, openers] {
        ItmSalesForm form(g, services);
        if (openers.itemSales) {
            openers.itemSales(form);
        }
    });
    // The last two procedures have no form here: they run at once and ask for their dates through
    // getDates.
    procedures.add("ZipRp", [&g, services, openers] { ZipRp(g, services, openers.getDates); });
    procedures.add("SizeCatRp",
                   [&g, services, openers] { SizeCatRp(g, services, openers.getDates); });
}

} // namespace zentu::reports
