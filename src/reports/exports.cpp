/*
 * Copies orders, inventory items and customers into worksheets in the temp folder. An export walks
 * its table in a chosen order, passes over deleted and unwanted records, turns the fields into
 * cells with workbookCell and gives the finished sheet to writeTempWorkbook. ExportOr asks its
 * questions itself, while ExportIn and ExportAc make a form object and lend it to an opener, and
 * the form's own method does the export. Column names and cells are built from the same field
 * list, so they stay in step. Guards put back the caller's selection and the places of the walked
 * tables.
 */
#include "reports/exports.h"

#include "data/control.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/posting.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/schema.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "platform/dialogs.h"
#include "printing/caller_place.h"
#include "reports/report_frame.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <filesystem>
#include <map>

namespace zentu::reports {

namespace d = zentu::data;
using engine::Date;
using engine::FieldType;
using engine::OpenTable;
using platform::Answer;
using platform::Buttons;
using platform::WorkbookCell;

// The cell takes the type of the field, so numbers, dates and logicals reach the sheet as such and
// not as text. Callers must leave memo and binary fields out of their lists.
platform::WorkbookCell workbookCell(const OpenTable& table, std::string_view field) {
    switch (table.field(field).type) {
    case FieldType::Character: return table.text(field);
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::Currency: return table.number(field);
    case FieldType::Date: return table.date(field);
    case FieldType::DateTime: return table.dateTime(field);
    case FieldType::Logical: return table.logical(field);
    case FieldType::Memo:
    case FieldType::Binary: break;
    }
    assert(!"memo and binary fields are never written to a workbook");
    // With asserts compiled out, the blank still fills its column, so the later cells of the row
    // stay under their own names.
    return platform::WorkbookBlank{};
}

// True only when the file was written. A refused replacement returns false without a message,
// while a failed write has already told the user, so callers need to report success alone.
bool writeTempWorkbook(shell::Globals& g, const std::string& fileName,
                       const platform::WorkbookSheet& sheet, platform::WorkbookFormat format,
                       bool askBeforeReplacing) {
    const std::filesystem::path folder = g.paths().resolve(g.tempdir);
    const std::filesystem::path path = folder / fileName;
    // The error code keeps exists() from throwing. A check that fails counts as no file, and the
    // write then meets the trouble and reports it.
    std::error_code ignored;
    if (askBeforeReplacing && std::filesystem::exists(path, ignored) &&
        g.dialogs().ask("Please confirm.",
                        {fileName + " already exists in the temp folder.  Replace it?"},
                        Buttons::YesNo, 2) != Answer::Yes) {
        return false;
    }
    const platform::WorkbookResult result = platform::writeWorkbook(path.string(), sheet, format);
    if (!result.ok()) {
        g.dialogs().ok("Note.", {"File " + fileName + " could not be written in the folder: " +
                                     folder.string()});
        return false;
    }
    return true;
}

// The one list gives both the headings and the cells of a row, so a field is added or moved here
// alone. It is built on the first call and lives on, which keeps the returned reference valid.
const std::vector<std::string>& orderHistoryFields() {
    static const std::vector<std::string> fields = {
        std::string(d::Order::ordernumbr), std::string(d::Order::status),
        std::string(d::Order::ordtot),     std::string(d::Order::orderdt),
        std::string(d::Order::toshipdt),   std::string(d::Order::eventst),
        std::string(d::Order::instoredt),  std::string(d::Order::invoicedt),
        std::string(d::Order::billco),     std::string(d::Order::billcity),
        std::string(d::Order::billzip),    std::string(d::Order::shipco),
        std::string(d::Order::shipcity),   std::string(d::Order::shipzip),
        std::string(d::Order::area),       std::string(d::Order::source),
        std::string(d::Order::eventtype),
    };
    return fields;
}

void ExportOr(shell::Globals& g, const std::function<void()>& getDates) {
    printing::CallerSelection caller(g);
    // Any answer but Yes takes the delivery date.
    const bool byEvent = g.dialogs().ask("Date to use needs to be set.",
                                         {"Would you like to use Event Dates instead of "
                                          "Delivery Dates?"}) == Answer::Yes;
    OpenTable& misc = g.workAreas().required(d::MiscData::kTable, "ExportOr");
    // Puts the table on a record before getDates runs and the two dates are read from it.
    if (misc.eof()) {
        misc.goTop();
    }
    if (getDates) {
        getDates();
    }
    // Read only after getDates, so a range set there is picked up. Without a getDates the range
    // already stored is used.
    const Date start = misc.date(d::MiscData::stdt);
    const Date end = misc.date(d::MiscData::endt);
    // A missing date or a reversed range ends here, before the order table is touched, with the
    // same note as a range without orders.
    if (start.isEmpty() || end.isEmpty() || end < start) {
        g.dialogs().ok("Note.", {"No orders in range specified."});
        return;
    }

    // The orders of the range that were not cancelled, in order-number order.
    g.dialogs().wait({"Request initiated.  Message will clear when processing is done.",
                      {},
                      false,
                      true});
    OpenTable& order = g.workAreas().required(d::Order::kTable, "ExportOr");
    printing::PlaceGuard orderPlace(order);
    order.setOrder("ordernumbr");
    struct Row {
        Date day;
        bool quote;
        std::vector<WorkbookCell> cells;
    };
    std::vector<Row> rows;
    for (order.goTop(); !order.eof(); order.skip()) {
        if (order.isDeleted()) {
            continue;
        }
        // The event start holds a time as well; only its day is compared, so an event on the
        // evening of the end date is still in range.
        const Date day = byEvent ? order.dateTime(d::Order::eventst).date()
                                 : order.date(d::Order::toshipdt);
        const std::string status = engine::upper(engine::trim(order.text(d::Order::status)));
        // The status is trimmed and upper-cased first, so Cancelled and CANCELLED both begin with
        // CAN and are left out. An order without the chosen date is left out too.
        if (day.isEmpty() || day < start || day > end || engine::startsWith(status, "CAN")) {
            continue;
        }
        // The quote mark is only remembered here, because the user is asked about quotes after the
        // walk.
        Row row{day, engine::startsWith(status, "Q"), {}};
        for (const std::string& field : orderHistoryFields()) {
            row.cells.push_back(workbookCell(order, field));
        }
        rows.push_back(std::move(row));
    }
    // Tested before quotes are removed, so a range holding nothing but quotes still goes on to a
    // sheet, which then has field names and no rows.
    if (rows.empty()) {
        g.dialogs().removeNote();
        g.dialogs().ok("Note.", {"No orders in range specified."});
        return;
    }

    if (g.dialogs().ask("User Choice.", {"Remove Price Quotes"}) == Answer::Yes) {
        std::erase_if(rows, [](const Row& row) { return row.quote; });
    }
    // The sort must be stable: the rows arrive by order number, and orders of the same day keep
    // that sequence.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.day < b.day; });
    platform::WorkbookSheet sheet;
    sheet.fieldNames = orderHistoryFields();
    for (Row& row : rows) {
        sheet.rows.push_back(std::move(row.cells));
    }
    const bool written =
        writeTempWorkbook(g, "OrdHist.xls", sheet, platform::WorkbookFormat::Excel2Worksheet);
    // The processing note was shown without a time limit of its own, so it is taken down whether
    // or not the file was written.
    g.dialogs().removeNote();
    if (written) {
        g.dialogs().ok("Note.", {"File OrdHist.xls has been created in the folder: " +
                                     g.paths().resolve(g.tempdir).string()});
    }
}

// The captions stand in the order of the cases in exportItems' key switch; keep the two lists
// alike.
const std::vector<std::string>& Invt2Xl::fieldCaptions() {
    static const std::vector<std::string> captions = {
        "SORT CATEGORY", "SALES CATEGORY", "SIZE CATEGORY", "PRICE CATEGORY",
        "MISC CATEGORY", "DESCRIPTION",    "ITEM NUMBER",
    };
    return captions;
}

// Exports the items whose chosen key lies between the two limits, or the whole table when both
// limits are blank.
void Invt2Xl::exportItems() {
    OpenTable& invt = m_g.workAreas().required(d::Invt::kTable, "ExportIn");
    printing::PlaceGuard place(invt);
    invt.setOrder("itemnum");
    // The longer limit sets the length compared: A and BCD give 3. Description and item number are
    // cut to it, so BCDEF is compared as BCD and does not sort after the limit; the categories are
    // compared whole.
    const std::size_t n =
        std::max(engine::trim(from).size(), engine::trim(to).size());
    const auto key = [&]() -> std::string {
        switch (field) {
        case KeyField::SortCategory: return invt.text(d::Invt::abbrcat);
        case KeyField::SalesCategory: return invt.text(d::Invt::salescat);
        case KeyField::SizeCategory: return invt.text(d::Invt::sizecat);
        case KeyField::PriceCategory: return invt.text(d::Invt::pricecat);
        case KeyField::MiscCategory: return invt.text(d::Invt::misccat);
        case KeyField::Description: return invt.text(d::Invt::desc).substr(0, n);
        case KeyField::ItemNumber: return invt.text(d::Invt::part_numbr).substr(0, n);
        }
        return {};
    };

    platform::WorkbookSheet sheet;
    std::vector<std::string> fields;
    // Takes the table's fields in their own order, less the two types workbookCell cannot turn
    // into a cell.
    for (const engine::FieldDef& def : invt.fields()) {
        if (def.type != FieldType::Memo && def.type != FieldType::Binary) {
            fields.push_back(def.name);
        }
    }
    sheet.fieldNames = fields;
    for (invt.goTop(); !invt.eof(); invt.skip()) {
        // With n at 0 the key is not looked at, so blank limits let through whatever is not
        // deleted.
        if (invt.isDeleted() || (n > 0 && !keyInRange(engine::upper(key()), from, to))) {
            continue;
        }
        std::vector<WorkbookCell> row;
        for (const std::string& name : fields) {
            row.push_back(workbookCell(invt, name));
        }
        sheet.rows.push_back(std::move(row));
    }
    // The result is not needed: a failed write has been reported by then, and success is not
    // announced.
    writeTempWorkbook(m_g, "Invt.xls", sheet, platform::WorkbookFormat::Excel2Worksheet);
}

// The form lives on this stack frame, so the opener may use it only until it returns and must not
// keep a reference. Without an opener nothing is exported.
void ExportIn(shell::Globals& g, const Invt2XlOpener& open) {
    printing::CallerSelection caller(g);
    Invt2Xl form(g);
    if (open) {
        open(form);
    }
}

// The order matters: it is that of the tags array in exportAndExit, which is indexed by the sort
// choice.
const std::vector<std::string>& AcctLs::sortCaptions() {
    static const std::vector<std::string> captions = {"Account Number", "Company Name",
                                                      "Last Name"};
    return captions;
}

const std::vector<std::string>& AcctLs::fieldCaptions() {
    static const std::vector<std::string> captions = {
        "Company Name", "Last Name", "Category", "Phone Number", "City", "Map Page",
        "Account Number",
    };
    return captions;
}

// The date is kept in the globals, not in the form, so it outlasts the form and a later one starts
// with it.
engine::Date AcctLs::lastSale() const { return m_g.gvLastSaleDt; }

void AcctLs::setLastSale(engine::Date date) { m_g.gvLastSaleDt = date; }

void AcctLs::calendar() {
    if (!m_calendar) {
        return;
    }
    // Emptied first, so that an empty date afterwards means no day was picked and the old one
    // stays. Otherwise a day left from an earlier use would be taken as the choice.
    m_g.caldate = Date();
    m_calendar();
    if (!m_g.caldate.isEmpty()) {
        m_g.gvLastSaleDt = m_g.caldate;
    }
}

// Works in two passes: the invoices are reduced to a first and last date per account, then the
// customers are walked and matched against that map. This spares a search of the invoices for each
// customer.
void AcctLs::exportAndExit() {
    static const std::string_view kCardFields[] = {d::AcctInfo::ccbrand, d::AcctInfo::ccnum,
                                                   d::AcctInfo::ccname, d::AcctInfo::ccexpires};
    OpenTable& customers = m_g.workAreas().required(d::AcctInfo::kTable, "ExportAc");
    OpenTable& invoices = m_g.workAreas().required(d::IvcMas::kTable, "ExportAc");
    printing::PlaceGuard customersPlace(customers);
    printing::PlaceGuard invoicesPlace(invoices);
    const std::size_t n = std::max(engine::trim(from).size(), engine::trim(to).size());
    const Date since = m_g.gvLastSaleDt;
    // Only blank limits ask for this confirmation; any answer but Yes leaves before a table is
    // read.
    if (n == 0 && m_g.dialogs().ask("Please confirm.", {"Export ALL customers?"}) != Answer::Yes) {
        m_g.dialogs().note("No customer data exported.", std::chrono::seconds(5));
        return;
    }
    if (n > 0) {
        m_g.dialogs().wait({"Please be patient. Scanning whole customer file for data to export.",
                            {}, false, true});
    }

    // Each customer's first and last invoice dates.
    std::map<std::string, std::pair<Date, Date>, std::less<>> saleDates;
    invoices.setOrder("");
    for (invoices.goTop(); !invoices.eof(); invoices.skip()) {
        const Date day = invoices.date(d::IvcMas::invoicedt);
        if (invoices.isDeleted() || day.isEmpty()) {
            continue;
        }
        // The first invoice of an account sets both dates, and later ones widen them: 5 March, 1
        // February and 9 April end as 1 February and 9 April, in whatever order they are read. The
        // account number is trimmed because the lookup below trims its own.
        auto [at, fresh] = saleDates.try_emplace(
            std::string(engine::trim(invoices.text(d::IvcMas::custnumbr))), day, day);
        if (!fresh) {
            at->second.first = std::min(at->second.first, day);
            at->second.second = std::max(at->second.second, day);
        }
    }

    m_g.dialogs().wait({"Please be patient. Exporting data now.", {}, false, true});
    const char* tags[] = {"cbacctnum", "cbco", "cbln"};
    // The sort choice is used as an index, so its values must run from 0 in step with the tags; a
    // new choice needs a tag here as well.
    customers.setOrder(tags[static_cast<int>(sort)]);
    // Text keys are upper-cased so that case does not decide the range; phone and account numbers
    // are taken as stored.
    const auto key = [&]() -> std::string {
        switch (field) {
        case KeyField::CompanyName: return engine::upper(customers.text(d::AcctInfo::company));
        case KeyField::LastName: return engine::upper(customers.text(d::AcctInfo::lastname));
        case KeyField::Category: return engine::upper(customers.text(d::AcctInfo::acctcat));
        case KeyField::PhoneNumber: return customers.text(d::AcctInfo::phone);
        case KeyField::City: return engine::upper(customers.text(d::AcctInfo::city));
        case KeyField::MapPage: return engine::upper(customers.text(d::AcctInfo::mappage));
        case KeyField::AccountNumber: return customers.text(d::AcctInfo::acctnum);
        }
        return {};
    };
    platform::WorkbookSheet sheet;
    std::vector<std::string> fields;
    for (const engine::FieldDef& def : customers.fields()) {
        // The card fields are kept out of the workbook by name, without regard to case. A card
        // field added to the table would be exported unless it joins kCardFields.
        const bool card = std::any_of(std::begin(kCardFields), std::end(kCardFields),
                                      [&](std::string_view f) { return engine::upper(f) == engine::upper(def.name); });
        if (!card && def.type != FieldType::Memo && def.type != FieldType::Binary) {
            fields.push_back(def.name);
        }
    }
    sheet.fieldNames = fields;
    // These two columns have no field behind them, so their names must stay last and in the order
    // in which the two dates are appended to a row.
    sheet.fieldNames.push_back("saledt1");
    sheet.fieldNames.push_back("saledtlast");
    for (customers.goTop(); !customers.eof(); customers.skip()) {
        if (customers.isDeleted()) {
            continue;
        }
        const auto found =
            saleDates.find(engine::trim(customers.text(d::AcctInfo::acctnum)));
        // With a last sale date of 1 March, a last invoice of 1 March passes and one of 28
        // February does not; a customer never invoiced is dropped.
        const bool invoiced = found != saleDates.end();
        // An emptied date passes every customer of a ranged export; the full export still
        // wants an invoice.
        const bool recent = invoiced ? since.isEmpty() || found->second.second >= since
                                     : since.isEmpty() && n > 0;
        // The key is cut to the longer limit, as in exportItems but here for all the key fields:
        // with M as both limits, MILLER is compared as M.
        if (!recent || (n > 0 && !keyInRange(key().substr(0, n), from, to))) {
            continue;
        }
        std::vector<WorkbookCell> row;
        for (const std::string& name : fields) {
            row.push_back(workbookCell(customers, name));
        }
        // A customer without invoices gets two empty dates, so the row keeps as many cells as
        // there are names.
        row.push_back(invoiced ? found->second.first : Date());
        row.push_back(invoiced ? found->second.second : Date());
        sheet.rows.push_back(std::move(row));
    }
    const bool written =
        writeTempWorkbook(m_g, "custlist.xls", sheet, platform::WorkbookFormat::Excel2Worksheet);
    // Taken down before the closing message and also after a failed write, as the notes above have
    // no time limit.
    m_g.dialogs().removeNote();
    if (written) {
        m_g.dialogs().ok("Note.", {std::to_string(sheet.rows.size()) +
                                       " customer records have been exported to file: custlist.xls",
                                   "in folder: " + m_g.paths().resolve(m_g.tempdir).string()});
    }
}

// As with ExportIn, the form ends with this call, so the opener has to finish with it before
// returning.
void ExportAc(shell::Globals& g, const std::function<void()>& calendar, const AcctLsOpener& open) {
    printing::CallerSelection caller(g);
    AcctLs form(g, calendar);
    if (open) {
        open(form);
    }
}

// The launchers hold their own copies of the openers but only a reference to the globals, which
// must outlive the registry.
void addExportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                         const ExportOpeners& openers) {
    procedures.add("ExportAc",
                   [&g, openers] { ExportAc(g, openers.calendar, openers.acctLs); });
    procedures.add("ExportOr", [&g, openers] { ExportOr(g, openers.getDates); });
    procedures.add("ExportIn", [&g, openers] { ExportIn(g, openers.invt2Xl); });
}

} // namespace zentu::reports
