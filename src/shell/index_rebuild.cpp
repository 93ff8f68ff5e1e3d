/*
 * Drops and rebuilds index tags, either for a numbered list of tables or for a few named tags of
 * one table. The full run goes from the question to the company switches, then through the list,
 * and ends with the date stamp; its result tells MkCdxs whether to report failures or end the
 * program. The builders of single parts pick their tags by name from a table's definition and go
 * through replaceTags or add them to an open table. Work areas come from the shared Globals, and a
 * table's own areas must be closed before it is opened exclusively. Failures pass through guarded,
 * whose false return marks a step as not done.
 */
#include "shell/index_rebuild.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/settings.h"
#include "engine/text.h"
#include "shell/error_handler.h"
#include "shell/folders.h"
#include "shell/open_dbfs.h"
#include "shell/procedure_registry.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

namespace zentu::shell {

using engine::OpenTable;
using engine::Store;
using engine::UseMode;
using Condition = RebuildEntry::Condition;
using data::Folder;

namespace {

std::string withoutTrailingBlanks(std::string text) {
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased. For "ABC  " the last non-blank is at 2 and erasing starts at 3.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The catalogue's definition of a table of the list.
const data::TableEntry* catalogueEntry(const RebuildEntry& entry) {
    for (const data::TableEntry& table : data::allTables()) {
        // The name alone would not do: InvtInfo stands in the list twice, as 27 in the data folder
        // and as 103 in the shared folder.
        if (table.rebuildNumber == entry.number && engine::sameInAnyCase(table.name, entry.table))
            return &table;
    }
    return nullptr;
}

// The company controls: the program's work area on them, or a table opened for the rebuild.
struct CompanyControls {
    // Filled when the rebuild opened the table itself, and closes it when the struct goes. While
    // it is empty, `table` belongs to the program's work areas and must not be released here.
    std::unique_ptr<OpenTable> own;
    OpenTable* table = nullptr;
};

CompanyControls companyControls(Globals& g) {
    CompanyControls controls;
    // A work area that is already open is preferred. If there is none and the data folder lacks
    // the table, `table` stays null, and the caller then runs without switches and without a
    // stamp.
    controls.table = g.workAreas().find(data::CoCtrl::kAlias);
    if (!controls.table) {
        auto store = existingStore(g, Folder::Data);
        if (store && store->hasTable(data::CoCtrl::kTable)) {
            controls.own = std::make_unique<OpenTable>(store, data::CoCtrl::kTable);
            controls.table = controls.own.get();
        }
    }
    // catalogContextFrom returns its defaults at the end of the file, so a table standing outside
    // its records is first put on record 1. A table already on a record keeps its place.
    if (controls.table && controls.table->recordCount() > 0 &&
        (controls.table->eof() || controls.table->bof()))
        controls.table->go(1);
    return controls;
}

} // namespace

const std::vector<RebuildEntry>& rebuildList() {
    // Tables are rebuilt in this order, and the numbers are what RebuildRange selects by. They
    // have gaps (12 and 13, for instance), so a number is not a position in the list. Each number
    // must match the table's rebuildNumber in the catalogue, or catalogueEntry finds no
    // definition.
    static const std::vector<RebuildEntry> list = {
        {1, "IvcRecap", "invoice recap", Folder::Data, Condition::Always},
        {2, "ARTrns", "A/R transations", Folder::Data, Condition::Always},
        {3, "ARRecap", "A/R recap", Folder::Data, Condition::Always},
        {4, "IvcMas", "Invoice Master", Folder::Data, Condition::Always},
        {5, "ShipTo", "Ship to", Folder::Data, Condition::Always},
        {6, "AcctInfo", "Customer", Folder::Data, Condition::Always},
        {7, "Vendor", "Vendor", Folder::Inventory, Condition::FileExists},
        {8, "CusDscnt", "Customer Discount", Folder::Data, Condition::Always},
        {9, "Lookup", "Lookup", Folder::Data, Condition::Always},
        {10, "Order", "Order", Folder::Data, Condition::Always},
        {11, "OrdItem", "Line Items", Folder::Data, Condition::Always},
        {14, "Invt", "Inventory", Folder::Inventory, Condition::Always},
        {15, "CashTrns", "Cash Transactions", Folder::Data, Condition::Always},
        {16, "EUIS", "User Info", Folder::Data, Condition::Always},
        {17, "LdgrMstr", "Ledger Master", Folder::Data, Condition::Always},
        {18, "Ledger", "Ledger", Folder::Data, Condition::Always},
        {19, "ItemUId", "ItemUId", Folder::Inventory, Condition::FileExists},
        {20, "Kit", "Kit", Folder::Inventory, Condition::FileExists},
        {21, "ChngLog", "Change Log", Folder::Data, Condition::FileExists},
        {22, "Zip", "Zip Code", Folder::Data, Condition::FileExists},
        {23, "Repeats", "Recurring Orders", Folder::Data, Condition::FileExists},
        {24, "InvtCat", "Inventory Categories", Folder::Inventory, Condition::FileExists},
        {25, "InvtTrac", "Inventory Tracking", Folder::Inventory, Condition::FileExists},
        {26, "StkOrder", "Stock Order", Folder::Inventory, Condition::FileExists},
        {27, "InvtInfo", "Inventory RizeZara", Folder::Data, Condition::FileExists},
        {28, "AltPricing", "Alt Pricing", Folder::Data, Condition::FileExists},
        {29, "EmailHist", "Email History", Folder::Data, Condition::FileExists},
        {101, "XSubRent", "X Subrentals", Folder::Shared, Condition::FileExistsShared},
        {102, "zip2store", "zip2store", Folder::Shared, Condition::FileExistsShared},
        {103, "InvtInfo", "Inventory RizeZara", Folder::Shared, Condition::FileExistsShared},
        {204, "CmInvt", "Common Inventory", Folder::Shared, Condition::FileExistsShared},
    };
    return list;
}

std::string dbfnamOf(const RebuildEntry& entry) {
    return std::string(entry.title) + " range#:" + std::to_string(entry.number);
}

data::CatalogContext catalogContextFrom(const OpenTable& coctrl) {
    using namespace data::CoCtrl;
    data::CatalogContext context;
    // Without a current record there is nothing to read, so the caller gets the context's
    // defaults.
    if (coctrl.eof())
        return context;
    // Each field is looked up before it is read, so a company table that lacks some of these
    // columns can still be used.
    const auto has = [&](std::string_view field) { return coctrl.fieldIndex(field).has_value(); };
    context.nocustlkup = has(nocustlkup) && coctrl.logical(nocustlkup);
    context.invtcats = has(invtcats) && coctrl.logical(invtcats);
    if (has(wsidulen))
        context.wsidulen = static_cast<int>(coctrl.number(wsidulen));
    if (has(co_name))
        context.company = withoutTrailingBlanks(coctrl.text(co_name));
    if (has(city))
        context.city = withoutTrailingBlanks(coctrl.text(city));
    return context;
}

void replaceTags(Store& store, std::string_view table, const std::vector<engine::TagDef>& tags) {
    // Dropping and adding share one transaction. If an addTag throws, commit is not reached and
    // the old tags stay.
    engine::StoreTransaction rebuild(store);
    store.dropAllTags(table);
    for (const engine::TagDef& tag : tags)
        store.addTag(table, tag);
    rebuild.commit();
}

void rebuildTags(Store& store, std::string_view table, const engine::TableDef& wanted) {
    // The definition is cut down to the fields this table really has, so a tag on a column the
    // table lacks is left out instead of failing the whole table.
    replaceTags(store, table, data::tagsForFields(wanted, store.definition(table).fields));
}

RebuildResult ReMkCDXs(Globals& g, bool skipQuestion, const RebuildRange& range) {
    RebuildResult result;
    // The question.
    if (!skipQuestion) {
        const platform::Answer answer = g.dialogs().ask(
            "Check status of other users.",
            {"No one else may be using ANY Zentu program while you do this.",
             "About to reconstruct the index for each database file.", "Do you want to continue"});
        // Anything but a Yes ends the run here, before a table is touched. The result still
        // carries its default outcome, Declined.
        if (answer != platform::Answer::Yes)
            return result;
    }

    // The company switches the tags depend on.
    CompanyControls controls = companyControls(g);
    data::CatalogContext context;
    if (controls.table) {
        context = catalogContextFrom(*controls.table);
        g.gvCompany = context.company;
        g.gvCity = context.city;
        // A missing field leaves gvWsIdULen at the value it had, while the company and city are
        // overwritten whenever the controls table was found.
        if (context.wsidulen)
            g.gvWsIdULen = *context.wsidulen;
    }

    // Table by table, in the order of the list.
    for (const RebuildEntry& entry : rebuildList()) {
        // Both ends count: a range of 10 to 15 takes Order, OrdItem, Invt and CashTrns, numbers
        // 10, 11, 14 and 15.
        if (entry.number < range.gvDoLow || entry.number > range.gvDoHi)
            continue;
        if (entry.condition == Condition::FileExistsShared && !range.DoCombined)
            continue;
        const std::string dbfnam = dbfnamOf(entry);
        auto store = existingStore(g, entry.folder);
        const bool present = store && store->hasTable(entry.table);
        // An optional table that is missing is passed over and appears in neither result list. A
        // missing table marked Always goes on, so that its failure is recorded.
        if (entry.condition != Condition::Always && !present)
            continue;
        const data::TableEntry* catalogue = catalogueEntry(entry);

        const auto rebuild = [&] {
            // Thrown inside the lambda so that a missing folder takes the same path as a failed
            // open: a second try, then the error handler.
            if (!store)
                throw engine::TableMissing("File does not exist", std::string(entry.table), 0, {},
                                           "rebuild indexes");
            g.workAreas().closeTable(*store, entry.table);
            // The exclusive hold lasts until the lambda returns or throws, so it is gone before a
            // second try or the next table.
            OpenTable exclusive(store, entry.table, UseMode::Exclusive);
            rebuildTags(*store, exclusive.tableName(),
                        catalogue ? catalogue->definition(context) : engine::TableDef{});
        };
        bool done = false;
        // The first failure is swallowed without a report. Trying again from the start works
        // because the lambda closes the work areas anew and a failed transaction left the old
        // tags. ProgramEnd is not an EngineError and passes through.
        try {
            rebuild();
            done = true;
        } catch (const engine::EngineError&) {
            // Once more, and then the failure is the error handler's to report.
            done = guarded(g, "ReMkCDXs " + dbfnam, rebuild);
        }
        (done ? result.rebuilt : result.failed).push_back(dbfnam);
    }

    // The date stamp, only for a rebuild that finished.
    if (result.failed.empty() && controls.table &&
        controls.table->fieldIndex(data::CoCtrl::indexdate)) {
        OpenTable& coctrl = *controls.table;
        const bool stamped = guarded(g, "ReMkCDXs Company Info", [&] {
            if (coctrl.recordCount() > 0 && coctrl.eof())
                coctrl.go(1);
            coctrl.replace(data::CoCtrl::indexdate, engine::Value(g.clock().today()));
            // Under row buffering the new date waits in the buffer until update() writes it.
            if (coctrl.buffering() == engine::Buffering::Row)
                coctrl.update();
        });
        // A failed stamp turns the whole run into Failed even though the tables were rebuilt, so
        // MkCdxs lists "Company Info" and does not end the program.
        if (!stamped)
            result.failed.push_back("Company Info");
    }

    result.outcome = result.failed.empty() ? RebuildOutcome::Completed : RebuildOutcome::Failed;
    return result;
}

void MkCdxs(Globals& g, const RebuildRange& range) {
    const RebuildResult result = ReMkCDXs(g, false, range);
    if (result.outcome == RebuildOutcome::Declined)
        return;
    if (result.outcome == RebuildOutcome::Failed) {
        std::string names;
        // The separator goes before each name but the first, giving "A, B" for two names.
        for (const std::string& name : result.failed)
            names += (names.empty() ? "" : ", ") + name;
        g.dialogs().ok("Indexes not refreshed.",
                       {"These files could not be re-indexed: " + names + ".",
                        "Make sure no one else is using a Zentu program, then try again."});
        return;
    }
    g.dialogs().ok("Indexes refreshed.", {"Leaving Program.  You will have to restart it."});

    // Leave: every table and window closed, the host as it was before the program.
    g.workAreas().closeAll();
    // The host is null until the application sets one, and the rest of the shutdown must work
    // without it.
    if (ApplicationHost* host = g.host()) {
        host->releaseAllWindows();
        host->removeKeyTraps();
        host->restoreDefaultMenuBar();
    }
    // The handlers are members of Globals and not of GlobalValues, so they are emptied here by
    // hand. From this point neither an engine failure nor a close request reaches the old
    // procedures.
    g.errorHandler = nullptr;
    g.closeRequestHandler = nullptr;
    g.releaseGlobals();
    // Control does not come back to the caller; the exception carries exit code 0 up to whoever
    // leaves the event loop.
    throw ProgramEnd{0};
}

namespace {

// The result follows the order of `names`, not that of the definition. A name the definition does
// not hold is silently left out.
std::vector<engine::TagDef> namedTags(const engine::TableDef& def,
                                      std::initializer_list<std::string_view> names) {
    std::vector<engine::TagDef> tags;
    for (auto name : names) {
        auto it = std::find_if(def.tags.begin(), def.tags.end(), [&](const engine::TagDef& tag) {
            return engine::sameInAnyCase(tag.name, name);
        });
        if (it != def.tags.end())
            tags.push_back(*it);
    }
    return tags;
}

// Rebuilds `tags` of a data-folder table from scratch under exclusive use, then opens it shared
// again where it was open (same area, alias, buffering, order and record), or in a free area.
void rebuildPart(Globals& g, std::string_view table, const std::vector<engine::TagDef>& tags) {
    auto store = existingStore(g, Folder::Data);
    if (!store)
        return;
    struct Place {
        int area = 0;
        std::string alias;
        engine::Buffering buffering = engine::Buffering::None;
        std::string order;
        std::int64_t recno = 0;
    };
    // The details are copied out because the open table they come from is closed before they are
    // used. The first matching area is the one remembered.
    std::optional<Place> place;
    g.workAreas().forEach([&](const OpenTable& open) {
        // The store is compared as well as the name, since a table of the same name may be open
        // from another folder.
        if (!place && &open.store() == store.get() &&
            engine::sameInAnyCase(open.tableName(), table))
            place = Place{g.workAreas().areaOf(open.alias()), open.alias(), open.buffering(),
                          open.order(), open.recno()};
    });
    if (place)
        g.workAreas().closeArea(place->area);
    // The exclusive table is closed at the end of this block, before the shared open below. The
    // return value is not checked on purpose of flow: after a reported failure the table is still
    // reopened, with its former tags.
    guarded(g, "rebuild of " + std::string(table), [&] {
        OpenTable exclusive(store, table, UseMode::Exclusive);
        replaceTags(*store, exclusive.tableName(), tags);
    });
    engine::SelectionGuard selection(g.workAreas());
    guarded(g, "rebuild of " + std::string(table), [&] {
        OpenTable& reopened = place ? g.workAreas().use(store, table, UseMode::Shared,
                                                        place->buffering, place->alias, place->area)
                                    : g.workAreas().use(store, table, UseMode::Shared);
        if (!place)
            return;
        // The former order may be gone, because tags outside `tags` were dropped. The table then
        // stays in the order it was opened with.
        if (reopened.hasTag(place->order))
            reopened.setOrder(place->order);
        // A position outside the records is not restored: with 50 records, 0 and 51 are both
        // ignored.
        if (place->recno >= 1 && place->recno <= reopened.recordCount())
            reopened.go(place->recno);
    });
}

} // namespace

void MkAccIdx(Globals& g) {
    const data::CatalogContext context; // the record kind alone, without nolkup
    rebuildPart(g, data::AcctInfo::kTable,
                namedTags(data::AcctInfo::definition(context),
                          {"cbzip", "cbacctnum", "cbln", "cbco", "cbphone"}));
    // Runs whether or not the AcctInfo step reported a failure, as each table is rebuilt on its
    // own.
    rebuildPart(g, data::ShipTo::kTable,
                namedTags(data::ShipTo::definition(context),
                          {"csacctnum", "cszip", "csloc", "csln", "csco", "csphone"}));
}

void MkLuIdx(Globals& g) {
    rebuildPart(g, data::Lookup::kTable,
                namedTags(data::Lookup::definition(), {"colors", "colornum", "colorcodes",
                                                       "catterms", "catpayby", "catshipby"}));
}

void mkoicdx(Globals& g) {
    const auto addTo = [&](std::string_view table, std::initializer_list<std::string_view> names,
                           const engine::TableDef& def) {
        OpenTable* open = nullptr;
        // forEach hands out const tables, so the area is found again by its alias to get one that
        // can be changed. The first area on the table is used, and a table that is not open is
        // left alone.
        g.workAreas().forEach([&](const OpenTable& area) {
            if (!open && engine::sameInAnyCase(area.tableName(), table))
                open = g.workAreas().find(area.alias());
        });
        if (!open)
            return;
        guarded(g, "mkoicdx", [&] {
            // The named tags of one table are added together or not at all. Order and OrdItem have
            // separate transactions, so one may succeed without the other.
            engine::StoreTransaction build(open->store());
            for (const engine::TagDef& tag : namedTags(def, names))
                open->store().addTag(open->tableName(), tag);
            build.commit();
        });
    };
    addTo(data::Order::kTable, {"custord", "ordernumbr", "cleared"}, data::Order::definition());
    addTo(data::OrdItem::kTable, {"ordernumbr", "ordln"}, data::OrdItem::definition());
}

void mkticdx(Globals& g) {
    {
        // The inner block gives the selection back as soon as the folders are set, before work on
        // the temp folder begins.
        engine::SelectionGuard selection(g.workAreas());
        g.workAreas().use(Store::open(g.paths().startIn(), false), data::DirList::kTable);
        setdirs(g);
    }
    // tempdir must be read after setdirs, which sets it; resolved earlier, it would point to the
    // folder in force before.
    auto temp = Store::open(g.paths().resolve(g.tempdir), false);
    g.workAreas().closeTable(*temp, data::TmpItems::kTable);
    guarded(g, "mkticdx", [&] {
        OpenTable exclusive(temp, data::TmpItems::kTable, UseMode::Exclusive);
        // This tag is written out here instead of being taken from a catalogue definition.
        replaceTags(*temp, exclusive.tableName(), {{"linenumbr", "linenumbr", "", false, false}});
    });
}

void registerIndexProcedures(ProcedureRegistry& registry, Globals& g) {
    // The order is settled before MkCdxs asks its own question. With no changes, or with no
    // settling procedure installed, the rebuild starts directly.
    registry.add("MkCdxs", [&g] {
        // An unsaved order is neither lost nor left booked by the restart that follows.
        if (!g.nochanges && g.settleWorkingOrder && !g.settleWorkingOrder(g))
            return;
        // Uses the default range, 1 to 999 with the shared tables, so the whole list is
        // considered.
        MkCdxs(g);
    });
}

} // namespace zentu::shell
