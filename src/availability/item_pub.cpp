/*
 * Copies rental items of the program's Invt into the Invt of other locations and into CmInvt,
 * adding the records they lack and leaving those they have as they are. ItemPub asks the questions
 * and then works either through publishItem, one record at a time, or through publishAllItems.
 * Both take their targets from publishingSites, open each in turn with openSite and test with
 * holds before appending. Copies for a site pass through siteCopy, which clears the stock, while
 * the company-wide record keeps it.
 */
#include "availability/item_pub.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/inventory.h"
#include "engine/errors.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "platform/host_path.h"
#include "shell/error_handler.h"

#include <memory>
#include <optional>

namespace zentu::availability {

namespace d = zentu::data;
using engine::OpenTable;
using engine::Value;
using platform::Answer;
using platform::Buttons;

namespace {

// One alias serves every site in turn, so at most one other location's Invt is open under it at a
// time.
constexpr std::string_view kTheSiteInvt = "TheSiteInvt";

// Tests the start of the category regardless of case, so "Rent" and "RENTAL" both pass and "SALE"
// does not.
bool isRental(const OpenTable& items) {
    return upper(items.text(d::Invt::salescat)).rfind("RENT", 0) == 0;
}

// Two existing folders are compared by what they refer to on disk, so different spellings or a
// link to the same folder match. When either is missing only the normalized text can be compared,
// where "a/./b" equals "a/b".
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ignored;
    if (std::filesystem::exists(a, ignored) && std::filesystem::exists(b, ignored))
        return std::filesystem::equivalent(a, b, ignored);
    return a.lexically_normal() == b.lexically_normal();
}

// The store of a folder when it exists and holds `table`; null otherwise. Nothing is made.
std::shared_ptr<engine::Store> siteStoreOf(const std::filesystem::path& folder,
                                           std::string_view table) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored))
        return nullptr;
    try {
        auto store = engine::Store::open(folder, false);
        return store->hasTable(table) ? store : nullptr;
    } catch (const engine::StoreUnavailable&) {
        return nullptr;
    }
}

// The company-wide inventory: the store of the program's CmInvt, else the shared folder's.
std::unique_ptr<OpenTable> companyItems(shell::Globals& g) {
    // When CmInvt is open in the program, its store and actual table name are reused, but through
    // a separate OpenTable, so seeks and appends here do not move the program's own record. With
    // neither an open CmInvt nor a shared folder holding one the result is null, and callers skip
    // the company-wide step.
    std::shared_ptr<engine::Store> store;
    std::string table(d::CmInvt::kTable);
    if (OpenTable* open = g.workAreas().find(d::CmInvt::kTable)) {
        store = open->storePtr();
        table = open->tableName();
    } else if (!trimmed(g.shareddir).empty()) {
        store = siteStoreOf(g.paths().resolve(g.shareddir), d::CmInvt::kTable);
    }
    if (!store)
        return nullptr;
    auto items = std::make_unique<OpenTable>(store, table);
    // holds seeks by item number, so this order must be set before the table is handed out.
    items->setOrder("itemnum");
    return items;
}

// Needs `items` in itemnum order, and moves its record position, so it must not be called on a
// table that is being walked.
bool holds(OpenTable& items, const std::string& item) {
    return items.seek(Value(item), engine::SeekMode::Exact);
}

// The copy a site gets: the whole record with nothing on hand and no acknowledgement asked.
engine::RecordValues siteCopy(const OpenTable& item) {
    // Works on a scattered copy of the values, so the source record keeps its own stock. Field
    // names are compared in upper case because the spelling in the record may differ from that of
    // the constants.
    engine::RecordValues values = item.scatter();
    for (auto& [field, value] : values) {
        if (upper(field) == upper(d::Invt::on_hand))
            value = Value(0);
        else if (upper(field) == upper(d::Invt::invtovback))
            value = Value(false);
    }
    return values;
}

// The site's Invt opened as TheSiteInvt, replacing the site opened before.
OpenTable& openSite(shell::Globals& g, const std::filesystem::path& folder) {
    engine::WorkAreas& areas = g.workAreas();
    // Closing the former site frees the alias for the next one. A reference returned by an earlier
    // call must not be used after this.
    areas.close(kTheSiteInvt);
    engine::SelectionGuard selection(areas);
    OpenTable& site = areas.use(engine::Store::open(folder, false), d::Invt::kTable,
                                engine::UseMode::Shared, engine::Buffering::None,
                                std::string(kTheSiteInvt));
    site.setOrder("itemnum");
    return site;
}

// The program's Invt, on its record at hand.
OpenTable& invtAtHand(shell::Globals& g) {
    return g.workAreas().required(d::Invt::kTable, "ItemPub");
}

} // namespace

std::vector<std::filesystem::path> publishingSites(shell::Globals& g) {
    std::vector<std::filesystem::path> sites;
    OpenTable* siteInfo = g.workAreas().find(d::SiteInfo::kTable);
    if (!siteInfo)
        return sites;
    const std::filesystem::path here = g.paths().resolve(g.datadir);
    // A second, read-only view of SiteInfo is walked, so the record position of the program's own
    // work area stays where it was.
    OpenTable records(siteInfo->storePtr(), siteInfo->tableName(), engine::UseMode::ReadOnly);
    for (records.goTop(); !records.eof(); records.skip()) {
        const std::string drive = trimmed(records.text(d::SiteInfo::drive));
        const std::string directory = rtrimmed(records.text(d::SiteInfo::directory));
        std::filesystem::path folder;
        // A refused folder is logged with its record number and skipped, so one bad record does
        // not keep the remaining locations from being published to.
        try {
            folder = g.paths().resolve(drive, directory);
        } catch (const platform::PathRefused&) {
            shell::Failure refused;
            refused.table = siteInfo->tableName();
            refused.recno = records.recno();
            refused.message = "Site folder refused and passed over: " + drive + ":" + directory;
            refused.program = "ItemPub";
            shell::appendErrorEntry(g, refused, false);
            continue;
        }
        // This location must be left out here because the callers publish to every folder in the
        // list without checking again.
        if (sameFolder(folder, here) || !siteStoreOf(folder, d::Invt::kTable))
            continue;
        sites.push_back(folder);
    }
    return sites;
}

void publishItem(shell::Globals& g) {
    OpenTable& item = invtAtHand(g);
    // The number and the category are read up front, before any question is asked or any site is
    // opened.
    const std::string number = item.text(d::Invt::part_numbr);
    const bool rental = isRental(item);

    // Whether it goes to the other locations.
    bool everywhere = !item.logical(d::Invt::alllocitm);
    // Away from the master location the item's alllocitm flag decides. At the master location the
    // answer replaces the flag, so a flagged item still goes out on Yes, and an unflagged one
    // stays back on any other answer.
    if (g.gvMasterLoc)
        everywhere =
            g.dialogs().ask("", {"DO you want to make this item available at ALL other sites?",
                                 "NO means it will be added to the company-wide inventory and",
                                 "NOT ADDED to the inventories at any of the other sites"}) ==
            Answer::Yes;

    if (everywhere && rental) {
        // The copy is built once, with its stock already cleared, and the same values are appended
        // at each site lacking the item.
        const engine::RecordValues copy = siteCopy(item);
        for (const std::filesystem::path& folder : publishingSites(g)) {
            OpenTable& site = openSite(g, folder);
            if (!holds(site, number))
                site.append(copy);
        }
    }
    // Independent of `everywhere`: a rental item kept from the other sites is still added to
    // CmInvt, with its on-hand figure intact.
    if (rental) {
        if (std::unique_ptr<OpenTable> company = companyItems(g); company && !holds(*company, number))
            company->append(item.scatter());
    }
    g.dialogs().wait({trimmed(number) + " done.", std::chrono::seconds(3), false, false});
}

PublishCounts publishAllItems(shell::Globals& g) {
    PublishCounts counts;
    OpenTable& invt = invtAtHand(g);
    // The walk uses its own view of Invt, so the record at hand in the program's work area does
    // not move while every item is passed through.
    OpenTable items(invt.storePtr(), invt.tableName());

    if (!g.gvMasterLoc) {
        for (const std::filesystem::path& folder : publishingSites(g)) {
            OpenTable& site = openSite(g, folder);
            for (items.goTop(); !items.eof(); items.skip()) {
                // The tests on the item itself come first, so a seek at the site is made only for
                // rental items that may leave this location.
                if (!isRental(items) || items.logical(d::Invt::alllocitm) ||
                    holds(site, items.text(d::Invt::part_numbr)))
                    continue;
                site.append(siteCopy(items));
                // Counts records, not items: one item added at three sites adds 3.
                ++counts.sites;
            }
        }
    }
    g.workAreas().close(kTheSiteInvt);

    if (std::unique_ptr<OpenTable> company = companyItems(g)) {
        for (items.goTop(); !items.eof(); items.skip()) {
            // The alllocitm flag is not looked at here, so items limited to this location also
            // reach the company-wide inventory.
            if (!isRental(items) || holds(*company, items.text(d::Invt::part_numbr)))
                continue;
            company->append(items.scatter());
            ++counts.company;
        }
    }
    return counts;
}

void ItemPub(shell::Globals& g, const AvailabilityServices& services) {
    if (!g.gvMultiSite) {
        g.dialogs().ok("Note", {"Can't update other location in single location mode."});
        return;
    }
    if (!g.workAreas().find(d::SiteInfo::kTable)) {
        g.dialogs().ok("Special Site Information file is needed.",
                       {"File needs to be open for ItemPub routine to work."});
        return;
    }

    if (g.dialogs().ask("Doing all items requires the password.",
                        {"Do you want to do just one item at a time.?"}) == Answer::Yes) {
        // Item by item: the item at hand, or the one picked instead.
        for (;;) {
            OpenTable& item = invtAtHand(g);
            const std::string number = item.eof() ? std::string() : item.text(d::Invt::part_numbr);
            // At end of file there is no item to offer, so the question is skipped and the picker
            // comes up at once.
            if (item.eof() ||
                g.dialogs().ask("", {"DO you want to do item " + padded(number, 15),
                                     "NO means you can pick another item."}) != Answer::Yes) {
                // The picker reports through selectedrn, and 0 afterwards ends the loop. It is set
                // nonzero beforehand so that a 0 left by an earlier procedure cannot end it.
                // Without a picker service the value is forced to 0, so declining an item finishes
                // the run.
                g.selectedrn = 2;
                if (services.InvtPk)
                    services.InvtPk();
                else
                    g.selectedrn = 0;
                if (g.selectedrn == 0)
                    break;
            }
            // publishItem takes the record at hand afresh, so an item just picked is published
            // without a second question. The loop then offers the record at hand again, and
            // answering No leads to the picker.
            publishItem(g);
        }
        g.workAreas().close(kTheSiteInvt);
        g.workAreas().select(d::Invt::kTable);
        return;
    }

    // All items, with the company password.
    g.selectedrn = 0;
    if (services.GetPswd1)
        services.GetPswd1();
    if (g.selectedrn == 0)
        return;
    if (g.dialogs().ask("Make all other sites have all the rent items at this site except the "
                        "ones limited to this location.",
                        {"Are you sure you want to add items (not ones limited to this location) "
                         "from this location to all other locations that do not yet have the "
                         "item?"},
                        Buttons::YesNo, 2) != Answer::Yes)
        return;
    g.dialogs().wait({"Publishing Items to Other Locations.", {}, false, true});
    const PublishCounts counts = publishAllItems(g);
    g.dialogs().removeNote();
    g.dialogs().ok("Process done.",
                   {std::to_string(counts.sites) + " records added to other locations.",
                    std::to_string(counts.company) +
                        " records added to the combined inventory file."});
}

void registerItemPub(shell::ProcedureRegistry& registry, shell::Globals& g,
                     AvailabilityServices services) {
    registry.add("ItemPub", [&g, services] { ItemPub(g, services); });
}

} // namespace zentu::availability
