#include "data/installation.h"

#include "data/catalog.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/posting.h"
#include "data/purchasing.h"
#include "data/passwords.h"
#include "data/secrets.h"
#include "data/settings.h"
#include "tag_check.h"

#include <functional>
#include <map>
#include <set>

namespace zentu::data {
namespace {

using engine::OpenTable;
using engine::Store;
namespace fs = std::filesystem;

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class Installation : public tagcheck::TableFixture {
protected:
    fs::path root() const { return m_folder / "zentu"; }

    fs::path folderOf(const InstallationLayout& layout, const TableEntry& entry) const {
        if (entry.name == WS::kTable)
            return layout.temp; // the template; start-up copies it into the control folder
        switch (entry.folder) {
        case Folder::StartIn:
            return layout.startIn;
        case Folder::Program:
            return layout.program;
        case Folder::Control:
            return layout.control;
        case Folder::Temp:
            return layout.temp;
        default:
            return layout.data;
        }
    }

    // "Table records" for every shipped table that holds records, in catalogue order; fails
    // the test for a shipped table that is missing or differs from its definition, and for a
    // table made by start-up that is there.
    std::string shippedRecordCounts(const InstallationLayout& layout) {
        CatalogContext context;
        context.wsidulen = CoCtrl::kDefaultWsIdULen;
        std::string out;
        for (const TableEntry& entry : allTables()) {
            SCOPED_TRACE(std::string(entry.name));
            auto store = Store::open(folderOf(layout, entry), false);
            if (!entry.ships) {
                EXPECT_FALSE(store->hasTable(entry.name));
                continue;
            }
            if (!store->hasTable(entry.name)) {
                ADD_FAILURE() << "missing";
                continue;
            }
            EXPECT_EQ(store->definition(entry.name).fields, entry.definition(context).fields);
            OpenTable table(store, entry.name);
            if (table.recordCount() > 0)
                out += (out.empty() ? "" : ", ") + std::string(entry.name) + " " +
                       std::to_string(table.recordCount());
        }
        return out;
    }

    // The records of a table as "recno:field1|field2" lines in the order of `tag`.
    static std::string rows(const fs::path& folder, std::string_view table, std::string_view tag,
                            const std::vector<std::string_view>& fields) {
        OpenTable open(Store::open(folder, false), table);
        open.setOrder(tag);
        std::string out;
        for (open.goTop(); !open.eof(); open.skip()) {
            out += std::to_string(open.recno()) + ":";
            for (size_t i = 0; i < fields.size(); ++i)
                out += (i ? "|" : "") + trimmed(open.value(fields[i]).text());
            out += "\n";
        }
        return out;
    }

    // Calls `each` on every record of a table.
    static void forEach(const fs::path& folder, std::string_view table,
                        const std::function<void(const OpenTable&)>& each) {
        OpenTable open(Store::open(folder, false), table);
        for (open.goTop(); !open.eof(); open.skip())
            each(open);
    }
};

TEST_F(Installation, NewInstallationHoldsTheStartingRecordsOnly) {
    fs::create_directories(root()); // an empty folder made beforehand is used as it is
    const InstallationLayout layout = makeInstallation(root(), InstallationKind::New);

    for (const auto& folder :
         {layout.program / "appoe", layout.program / "appar", layout.control / "batches",
          layout.letters, layout.history, layout.temp}) {
        SCOPED_TRACE(folder.string());
        EXPECT_TRUE(fs::is_directory(folder));
    }
    EXPECT_EQ(fs::status(layout.keyFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(shippedRecordCounts(layout),
              "DirList 1, MiscData 1, DebugSws 1, EUIS 1, Co-Ctrl 1, Help 1, AcctInfo 2, "
              "Vendor 1");

    EXPECT_EQ(rows(layout.startIn, DirList::kTable, "",
                   {DirList::pgmdrv, DirList::pgmdir, DirList::ctrldir, DirList::datadir,
                    DirList::shareddir, DirList::tempdir}),
              "1:|" + layout.program.generic_string() + "/|" + layout.control.generic_string() +
                  "/|" + layout.data.generic_string() + "/||" + layout.temp.generic_string() +
                  "/\n");
    EXPECT_EQ(
        rows(layout.data, AcctInfo::kTable, "cbacctnum",
             {AcctInfo::acctnum, AcctInfo::accttype, AcctInfo::accttypnum, AcctInfo::company}),
        "1:|CUSTOMER|CB|\n2:000001|CUSTOMER|CB000001|CASH\n");
    EXPECT_EQ(rows(layout.data, Vendor::kTable, "", {"acctnum", "accttype", "typeabbr"}),
              "1:|VENDOR|VN\n");
    EXPECT_EQ(rows(layout.data, DebugSws::kTable, "", {DebugSws::switch1, "switch29"}), "1:F|F\n");
    EXPECT_EQ(rows(layout.data, CoCtrl::kTable, "", {CoCtrl::wsidulen}), "1:10\n");

    forEach(layout.data, EUIS::kTable, [](const OpenTable& users) {
        EXPECT_TRUE(userPasswordMatches(users.text(EUIS::userpswd), "KB7"));
        EXPECT_EQ(trimmed(users.text(EUIS::userrights)), "MASTER");
    });
}

TEST_F(Installation, InitialPasswordIsASetting) {
    InstallationOptions options;
    options.initialPassword = "OPEN42";
    const InstallationLayout layout = makeInstallation(root(), InstallationKind::New, options);
    forEach(layout.data, EUIS::kTable, [](const OpenTable& users) {
        EXPECT_TRUE(userPasswordMatches(users.text(EUIS::userpswd), "OPEN42"));
        EXPECT_FALSE(userPasswordMatches(users.text(EUIS::userpswd), "KB7"));
    });
}

TEST_F(Installation, RefusesAFolderThatHoldsAnInstallation) {
    const InstallationLayout layout = makeInstallation(root(), InstallationKind::New);
    EXPECT_THROW(makeInstallation(root(), InstallationKind::Demo), InstallationError);
    // The first installation is untouched: still no customers but the two special ones.
    OpenTable customers(Store::open(layout.data, false), AcctInfo::kTable);
    EXPECT_EQ(customers.recordCount(), 2);
}

TEST_F(Installation, RefusesFoldersTooLongForTheFolderRecord) {
    const fs::path deep = root() / std::string(90, 'd');
    try {
        makeInstallation(deep, InstallationKind::New);
        ADD_FAILURE() << "no error";
    } catch (const InstallationError& error) {
        EXPECT_NE(std::string(error.what()).find("too long for the folder record"),
                  std::string::npos);
    }
    EXPECT_FALSE(fs::exists(deep));
}

TEST_F(Installation, DemoCompanyIsReadyForAnOrder) {
    const InstallationLayout layout = makeInstallation(root(), InstallationKind::Demo);
    const fs::path data = layout.data;

    // The codes every order window offers, and what the records use of them.
    std::map<std::string, std::set<std::string>> lookup;
    forEach(data, Lookup::kTable, [&](const OpenTable& row) {
        lookup[trimmed(row.text(Lookup::lucategory))].insert(trimmed(row.text(Lookup::lucode)));
    });
    for (const char* category :
         {"PAYBY", "TERMS", "SHIPBY", "TIMEUNIT", "TAXRATES", "EVENTTYPE", "ACCTCAT"}) {
        SCOPED_TRACE(category);
        EXPECT_FALSE(lookup[category].empty());
    }
    std::set<std::string> ledgerCodes;
    forEach(data, LdgrMstr::kTable,
            [&](const OpenTable& row) { ledgerCodes.insert(trimmed(row.text(LdgrMstr::lc))); });

    int customers = 0;
    std::set<std::string> accounts;
    forEach(data, AcctInfo::kTable, [&](const OpenTable& row) {
        const std::string account = row.text(AcctInfo::acctnum);
        SCOPED_TRACE(account);
        EXPECT_EQ(row.text(AcctInfo::accttypnum), "CB" + account);
        EXPECT_TRUE(accounts.insert(account).second) << "account given twice";
        if (account.find_first_not_of(' ') == std::string::npos || account == "000001")
            return;
        ++customers;
        EXPECT_EQ(lookup["ACCTCAT"].count(trimmed(row.text(AcctInfo::acctcat))), 1u);
        EXPECT_EQ(lookup["PAYBY"].count(trimmed(row.text(AcctInfo::typepaycd))), 1u);
    });
    EXPECT_GE(customers, 24);

    std::set<std::string> located;
    int venues = 0;
    forEach(data, ShipTo::kTable, [&](const OpenTable& row) {
        const std::string account = row.text(ShipTo::acctnum);
        EXPECT_EQ(row.text(ShipTo::accttypnum), "CS" + account);
        if (account == ShipTo::kVenueAccount) {
            ++venues;
        } else {
            EXPECT_EQ(accounts.count(account), 1u) << account;
        }
        located.insert(account);
    });
    EXPECT_EQ(located.size(), static_cast<size_t>(customers) + 1);
    EXPECT_GE(venues, 2);

    std::set<std::string> items;
    int rentals = 0, sales = 0, timePriced = 0;
    forEach(data, Invt::kTable, [&](const OpenTable& row) {
        const std::string item = trimmed(row.text(Invt::part_numbr));
        SCOPED_TRACE(item);
        items.insert(item);
        EXPECT_EQ(ledgerCodes.count(trimmed(row.text(Invt::ledgercode))), 1u);
        EXPECT_GT(row.number(Invt::price), 0);
        const std::string kind = trimmed(row.text(Invt::salescat));
        rentals += kind == "RENT";
        sales += kind == "SALE";
        if (row.logical(Invt::tmupricing)) {
            ++timePriced;
            EXPECT_EQ(lookup["TIMEUNIT"].count(trimmed(row.text(Invt::timeunit(1)))), 1u);
            EXPECT_GT(row.number(Invt::tmuprice(1)), 0);
        }
        if (!row.logical(Invt::kit)) {
            EXPECT_GT(row.number(Invt::on_hand), 0);
        }
    });
    EXPECT_GE(rentals, 10);
    EXPECT_GE(sales, 3);
    EXPECT_GE(timePriced, 10);

    std::set<std::string> kits;
    forEach(data, Kit::kTable, [&](const OpenTable& row) {
        kits.insert(trimmed(row.text(Kit::kit)));
        EXPECT_EQ(items.count(trimmed(row.text(Kit::item))), 1u) << row.text(Kit::item);
        EXPECT_GT(row.number(Kit::qty), 0);
    });
    EXPECT_GE(kits.size(), 2u);
    for (const auto& kit : kits)
        EXPECT_EQ(items.count(kit), 1u) << kit;

    EXPECT_EQ(rows(layout.control, WS::kTable, "", {WS::wsid, WS::startmode}), "1:WS1|RENT\n");
    forEach(data, CoCtrl::kTable, [&](const OpenTable& row) {
        EXPECT_EQ(trimmed(row.text(CoCtrl::co_name)), "Fennwick Party & Tent Rentals");
        EXPECT_EQ(ledgerCodes.count(trimmed(row.text(CoCtrl::lc_rent))), 1u);
        EXPECT_EQ(ledgerCodes.count(trimmed(row.text(CoCtrl::lc_sale))), 1u);
    });
}

} // namespace
} // namespace zentu::data
