/*
 * Opens the day and detail tables that a booking touches, looks up its item, and makes
 * availability tables where they are needed. openBookingLevels lists the levels, local first and
 * then at most one of transfer or company; lookUpItems adds the item's data, and openBookingTables
 * does both in that order. A BookingTransaction made from the result covers the stores of all its
 * levels in one step. Level tables are opened through useArea, which reuses an area already open
 * under the alias, so callers share its order and record position.
 */
#include "availability/availability_tables.h"

#include "data/availability.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/field_values.h"
#include "engine/work_areas.h"

#include <algorithm>
#include <cctype>

namespace zentu::availability {

using engine::OpenTable;

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string rtrimmed(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string upper(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because toupper is undefined for negative values, which
    // accented characters can have as plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string padded(std::string_view text, std::size_t width) {
    return engine::fitToWidth(text, static_cast<int>(width));
}

// Both ends are visited: the 3rd to the 5th gives three days, equal dates give one, and an `in`
// before `out` gives none.
void forEachDay(engine::Date out, engine::Date in, const std::function<void(engine::Date)>& visit) {
    // The day after the last one is the empty date, which would compare below every day.
    for (engine::Date day = out; !day.isEmpty() && day <= in; day = day.addDays(1))
        visit(day);
}

// "001234" passes, while "1234", "12345A" and the all-zero number do not.
bool isTransferAccount(std::string_view account) {
    return account.size() == 6 &&
           std::all_of(account.begin(), account.end(),
                       [](unsigned char c) { return std::isdigit(c); }) &&
           account != "000000";
}

std::string inventoryFolder(const shell::Globals& g) {
    return trimmed(g.IDataDir).empty() ? g.datadir : g.IDataDir;
}

OpenTable& useArea(shell::Globals& g, std::string_view alias, std::string_view folderText,
                   std::string_view table, std::string_view tag) {
    engine::WorkAreas& areas = g.workAreas();
    OpenTable* open = areas.find(alias);
    // An area found under the alias is returned whatever folder or table it was opened from; the
    // other arguments matter only when it has to be opened.
    if (!open) {
        engine::SelectionGuard selection(areas);
        auto store = engine::Store::open(g.paths().resolve(folderText));
        open = &areas.use(store, table, engine::UseMode::Shared, engine::Buffering::Row,
                          std::string(alias));
    }
    // An empty tag leaves the current order as it is, and an order that already matches is not set
    // again.
    if (!tag.empty() && upper(open->order()) != upper(tag))
        open->setOrder(tag);
    return *open;
}

namespace {

// The item table of a folder, or null when the folder has none.
OpenTable* itemTable(shell::Globals& g, std::string_view alias, std::string_view folderText,
                     std::string_view table) {
    if (OpenTable* open = g.workAreas().find(alias))
        return open;
    auto store = engine::Store::open(g.paths().resolve(folderText));
    // Asked first so that a folder without the table gives null instead of an attempt to open it.
    if (!store->hasTable(table))
        return nullptr;
    return &useArea(g, alias, folderText, table, {});
}

// A transfer file of the account in the transfer folder, made empty on first need.
OpenTable& transferArea(shell::Globals& g, const engine::TableDef& def, std::string_view tag) {
    const std::string folder = trimmed(g.gvTransferFolder).empty() ? g.datadir : g.gvTransferFolder;
    const std::string alias = [&] {
        std::string a = def.name;
        std::transform(a.begin(), a.end(), a.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return a;
    }();
    // The table is created only when it is neither open nor present in the store; useArea below
    // then finds it there and opens it.
    if (!g.workAreas().find(alias)) {
        auto store = engine::Store::open(g.paths().resolve(folder));
        if (!store->hasTable(def.name))
            store->createTable(def);
    }
    return useArea(g, alias, folder, def.name, tag);
}

OrderHeader readHeader(shell::Globals& g) {
    OrderHeader header;
    // Any file name other than ORDER means the working order. Both tables are read through the
    // Order field names, and a table that is closed or past its end gives an empty header.
    const bool fromOrder = upper(trimmed(g.gvOrderFileName)) == "ORDER";
    OpenTable* source =
        g.workAreas().find(fromOrder ? data::Order::kTable : data::TmpOrder::kTable);
    if (!source || source->eof())
        return header;
    header.out = source->date(data::Order::toshipdt);
    header.in = source->date(data::Order::instoredt);
    header.acctnum = source->text(data::Order::custnumbr);
    header.acctname = source->text(data::Order::billco);
    return header;
}

} // namespace

std::string itemTablePath(const OpenTable* items) {
    return items ? (items->store().folder() / items->tableName()).string() : std::string();
}

namespace {

ItemOnHand lookUpItemAt(OpenTable* items, std::string_view item, const std::string& path) {
    ItemOnHand info;
    if (!items)
        return info;
    info.tablePath = path;
    auto read = [&] {
        info.found = true;
        info.onHand = items->number(data::Invt::on_hand);
        info.desc = items->text(data::Invt::desc);
        // The field is looked for first because an item table may lack it; the acknowledgement
        // then counts as false.
        info.ovbAck =
            items->fieldIndex(data::Invt::invtovback) && items->logical(data::Invt::invtovback);
    };
    const std::string wanted = trimmed(item);
    // When the table already stands on the item, it is read in place and neither order nor record
    // moves.
    if (!items->eof() && trimmed(items->text(data::Invt::part_numbr)) == wanted) {
        read();
        return info;
    }
    // The caller's order and record are kept because the seek below changes both, and other code
    // may be working with the same area.
    const std::string formerOrder = items->order();
    const std::int64_t formerRecno = items->recno();
    items->setOrder("itemnum");
    if (items->seek(engine::Value(padded(item, 15)), engine::SeekMode::Exact))
        read();
    items->setOrder(formerOrder);
    if (formerRecno >= 1 && formerRecno <= items->recordCount())
        items->go(formerRecno);
    else {
        // A former record number outside the table, such as 41 of 40, means it stood past the end.
        // Going to the last record and skipping once restores that; an empty table is at its end
        // already.
        items->goBottom();
        if (!items->eof())
            items->skip();
    }
    return info;
}

} // namespace

ItemOnHand lookUpItem(OpenTable* items, std::string_view item) {
    return lookUpItemAt(items, item, itemTablePath(items));
}

BookingTables openBookingLevels(shell::Globals& g) {
    BookingTables tables;
    const std::string inventory = inventoryFolder(g);

    tables.localItems = itemTable(g, "invt", inventory, data::Invt::kTable);
    Level local;
    local.kind = Level::Kind::Local;
    local.detail = &useArea(g, "availdtl", inventory, data::AvailDtl::kTable, "dtpartord");
    local.days = &useArea(g, "avail", inventory, data::Avail::kTable, "dtpart");
    tables.levels.push_back(local);

    // Transfer and company levels exclude each other. A transfer whose account number is not valid
    // adds no second level, so only the local tables are booked.
    if (g.gvMultiSite && g.gvTransfer) {
        if (isTransferAccount(g.gvTransferAcct)) {
            Level transfer;
            transfer.kind = Level::Kind::Transfer;
            transfer.detail =
                &transferArea(g, data::Transfer::detailDefinition(g.gvTransferAcct), "dtpartord");
            transfer.days =
                &transferArea(g, data::Transfer::availDefinition(g.gvTransferAcct), "dtpart");
            transfer.carriesSubrent = false;
            transfer.capped = false;
            tables.levels.push_back(transfer);
        }
    } else if (g.gvMultiSite) {
        tables.companyItems = itemTable(g, "cminvt", g.shareddir, data::CmInvt::kTable);
        Level company;
        company.kind = Level::Kind::Company;
        company.detail = &useArea(g, "cmavldtl", g.shareddir, data::CmAvlDtl::kTable, "stdtitmord");
        company.days = &useArea(g, "cmavail", g.shareddir, data::CmAvail::kTable, "dtpart");
        // The store code is widened to the field's own width so that the prefix fills the whole
        // column in a key: with width 4, store "b" becomes "B" and three spaces.
        const auto width = company.detail->field(data::CmAvlDtl::storecd).width;
        company.detailPrefix = upper(padded(g.gvStoreCd, static_cast<std::size_t>(width)));
        tables.levels.push_back(company);
        tables.header = readHeader(g);
    }

    // The control record's store code wins when that table is open on a record; otherwise the
    // global one stands.
    tables.storeCd = g.gvStoreCd;
    if (OpenTable* co = g.workAreas().find(data::CoCtrl::kAlias); co && !co->eof())
        tables.storeCd = co->text(data::CoCtrl::storecd);
    return tables;
}

void lookUpItems(BookingTables& tables, std::string_view item, KnownItems* knownItems) {
    if (!knownItems) {
        tables.localItem = lookUpItemAt(tables.localItems, item, {});
    } else {
        // The key is the item text exactly as given, so "AB" and "AB " get separate entries. Items
        // not found are remembered as well, and an entry is not read again, so a KnownItems should
        // live no longer than its on-hand figures may be relied on.
        auto known = knownItems->byNumber.find(std::string(item));
        if (known == knownItems->byNumber.end())
            known = knownItems->byNumber
                        .emplace(std::string(item),
                                 lookUpItemAt(tables.localItems, item, {}))
                        .first;
        tables.localItem = known->second;
    }
    tables.companyItem = lookUpItemAt(tables.companyItems, item, {});
}

BookingTables openBookingTables(shell::Globals& g, std::string_view item, KnownItems* knownItems) {
    BookingTables tables = openBookingLevels(g);
    lookUpItems(tables, item, knownItems);
    return tables;
}

namespace {

// These are plain pointers taken from the levels' open tables, so the levels must be opened before
// the transaction is made and their stores must outlast it.
std::vector<engine::Store*> storesOf(const BookingTables& tables) {
    std::vector<engine::Store*> stores;
    for (const Level& level : tables.levels) {
        stores.push_back(&level.days->store());
        stores.push_back(&level.detail->store());
    }
    return stores;
}

} // namespace

BookingTransaction::BookingTransaction(const BookingTables& tables) : m_step(storesOf(tables)) {}

void BookingTransaction::commit() {
    m_step.commit();
}

// Works from folders alone, without opening a table. A multi-site program gets the shared and
// transfer stores whether or not a transfer is under way, and a transfer folder that does not
// exist is left out, not created.
std::vector<std::shared_ptr<engine::Store>> bookingStores(shell::Globals& g) {
    std::vector<std::shared_ptr<engine::Store>> stores{
        engine::Store::open(g.paths().resolve(inventoryFolder(g)))};
    if (g.gvMultiSite) {
        stores.push_back(engine::Store::open(g.paths().resolve(g.shareddir)));
        const std::string transfer =
            trimmed(g.gvTransferFolder).empty() ? g.datadir : g.gvTransferFolder;
        const std::filesystem::path folder = g.paths().resolve(transfer);
        std::error_code error;
        if (std::filesystem::is_directory(folder, error))
            stores.push_back(engine::Store::open(folder));
    }
    return stores;
}

namespace {

OpenTable& makeAnew(shell::Globals& g, std::string_view folderText, engine::TableDef def,
                    std::string_view alias) {
    // The caller's alias and the table's own name are both closed, because the table may be open
    // under either and must be closed before it is erased.
    g.workAreas().close(alias);
    g.workAreas().close(def.name);
    auto store = engine::Store::open(g.paths().resolve(folderText));
    if (store->hasTable(def.name))
        store->eraseTable(def.name);
    store->createTable(def);
    engine::SelectionGuard selection(g.workAreas());
    // The new area is named after the table, not after the alias passed in: remaking AvailB always
    // opens it as "availb".
    std::string ownAlias = def.name;
    std::transform(ownAlias.begin(), ownAlias.end(), ownAlias.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return g.workAreas().use(store, def.name, engine::UseMode::Exclusive, engine::Buffering::None,
                             ownAlias);
}

} // namespace

OpenTable& mkav(shell::Globals& g, std::string_view folderText, std::string_view table,
                std::string_view alias) {
    // Only the name changes, so a table made for another location has the same fields and tags as
    // Avail.
    engine::TableDef def = data::Avail::definition();
    def.name = std::string(table);
    return makeAnew(g, folderText, def, alias);
}

OpenTable& mkad(shell::Globals& g, std::string_view folderText, std::string_view table,
                std::string_view alias) {
    engine::TableDef def = data::AvailDtl::definition();
    def.name = std::string(table);
    return makeAnew(g, folderText, def, alias);
}

void makeCompanyWideTables(engine::Store& shared) {
    // Tables already present keep their rows, so this can be run again on a store in use.
    for (const engine::TableDef& def :
         {data::CmInvt::definition(), data::CmAvail::definition(), data::CmAvlDtl::definition()})
        if (!shared.hasTable(def.name))
            shared.createTable(def);
}

void makeSiteInfo(engine::Store& data) {
    if (!data.hasTable(data::SiteInfo::kTable))
        data.createTable(data::SiteInfo::definition());
}

void writeErrorLog(shell::Globals& g, const std::string& line) {
    OpenTable* log = g.workAreas().find(data::ErrorLog::kTable);
    // The first line written while the log is closed erases the old log and starts a new one;
    // later lines are added to it for as long as the area stays open.
    if (!log) {
        engine::SelectionGuard selection(g.workAreas());
        auto store = engine::Store::open(g.paths().resolve(g.tempdir));
        if (store->hasTable(data::ErrorLog::kTable))
            store->eraseTable(data::ErrorLog::kTable);
        store->createTable(data::ErrorLog::definition());
        log = &g.workAreas().use(store, data::ErrorLog::kTable, engine::UseMode::Shared,
                                 engine::Buffering::None, "errorlog");
    }
    log->append({{std::string(data::ErrorLog::error), line}});
}

} // namespace zentu::availability
