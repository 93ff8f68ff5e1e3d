/*
 * Makes whole installations in a temporary folder and reads them back through the store, to check
 * what a new one and a demo one contain. The remaining tests cover refusals (a folder in use, a
 * path too long) and makings that stop part way, by an exception or by a killed process. In those
 * cases what is left on disk matters as much as the error: no half-made installation and no stray
 * names beside it. Fixture helpers turn tables and folders into text, so that one comparison
 * covers their whole content.
 */
#include "data/installation.h"

#include "data/catalog.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/file_access.h"
#include "data/inventory.h"
#include "data/passwords.h"
#include "data/posting.h"
#include "data/purchasing.h"
#include "data/secrets.h"
#include "data/settings.h"
#include "tag_check.h"

#include "../engine/child_process.h"
#include "../platform/temp_folder.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace zentu::data {
namespace {

using engine::OpenTable;
using engine::Store;
namespace fs = std::filesystem;

std::string trimmed(std::string text) {
    // For text that is all blanks the search returns npos, and npos + 1 is 0, so the whole string
    // is erased and the result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class Installation : public tagcheck::TableFixture {
protected:
    fs::path root() const { return m_folder / "zentu"; }

    fs::path folderOf(const InstallationLayout& layout, const TableEntry& entry) const {
        // Tested before the catalogue's own folder is considered, because the shipped copy of this
        // table lies in the temp folder whatever the entry says.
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
        // The definitions depend on this length, so it has to match the one the installation was
        // made with, or the field comparison below would fail.
        context.wsidulen = CoCtrl::kDefaultWsIdULen;
        std::string out;
        for (const TableEntry& entry : allTables()) {
            SCOPED_TRACE(std::string(entry.name));
            if (!entry.ships) {
                // The control folder keeps no tables of its own; the shipping program's carton
                // file lies in a subfolder of it.
                if (entry.folder != Folder::Control)
                    EXPECT_FALSE(Store::open(folderOf(layout, entry), false)->hasTable(entry.name));
                continue;
            }
            auto store = Store::open(folderOf(layout, entry), false);
            if (!store->hasTable(entry.name)) {
                // A fatal assertion cannot be used in a function that returns a value, so the
                // failure is recorded and the loop goes on to the next table.
                ADD_FAILURE() << "missing";
                continue;
            }
            EXPECT_EQ(store->definition(entry.name).fields, entry.definition(context).fields);
            OpenTable table(store, entry.name);
            // Empty tables are left out of the text, so comparing the result also proves that
            // every shipped table it does not name has no records.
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
            // This is the record's own number, not its position in the tag, so a line shows both
            // where the record was stored and where the tag puts it.
            out += std::to_string(open.recno()) + ":";
            for (size_t i = 0; i < fields.size(); ++i)
                out += (i ? "|" : "") + trimmed(open.value(fields[i]).text());
            out += "\n";
        }
        return out;
    }

    // The names in the folder that holds the root, and in `folder`, one a line: all but the
    // fixture's own store files.
    std::string beside() const { return namesIn(m_folder); }
    static std::string namesIn(const fs::path& folder) {
        // A directory is read in no particular order; the set sorts the names so that the text can
        // be compared.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!isStoreFile(entry.path()))
                names.insert(entry.path().filename().string());
        }
        std::string text;
        for (const std::string& name : names)
            text += name + "\n";
        return text;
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
    // The mask keeps the nine permission bits, and the expected value is 0640: the owner may
    // change the key, the group may read it, and others have no access.
    EXPECT_EQ(fs::status(layout.keyFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_EQ(shippedRecordCounts(layout),
              "DirList 1, MiscData 1, DebugSws 1, EUIS 1, Co-Ctrl 1, Help 1, AcctInfo 2, "
              "Vendor 1");

    // The folders are stored with forward slashes and a closing slash. The drive and the shared
    // folder are blank, which is why the line begins with an empty field and has two bars together
    // before the temp folder.
    EXPECT_EQ(rows(layout.startIn, DirList::kTable, "",
                   {DirList::pgmdrv, DirList::pgmdir, DirList::ctrldir, DirList::datadir,
                    DirList::shareddir, DirList::tempdir}),
              "1:|" + layout.program.generic_string() + "/|" + layout.control.generic_string() +
                  "/|" + layout.data.generic_string() + "/||" + layout.temp.generic_string() +
                  "/\n");
    // The two special customers: record 1 has a blank account number and record 2 is the cash
    // customer. The blank one sorts first in cbacctnum.
    EXPECT_EQ(
        rows(layout.data, AcctInfo::kTable, "cbacctnum",
             {AcctInfo::acctnum, AcctInfo::accttype, AcctInfo::accttypnum, AcctInfo::company}),
        "1:|CUSTOMER|CB|\n2:000001|CUSTOMER|CB000001|CASH\n");
    EXPECT_EQ(rows(layout.data, Vendor::kTable, "", {"acctnum", "accttype", "typeabbr"}),
              "1:|VENDOR|VN\n");
    EXPECT_EQ(rows(layout.data, DebugSws::kTable, "", {DebugSws::switch1, "switch29"}), "1:F|F\n");
    EXPECT_EQ(rows(layout.data, CoCtrl::kTable, "", {CoCtrl::wsidulen}), "1:10\n");

    const SecretKey key = SecretKey::load(layout.keyFile);
    forEach(layout.data, EUIS::kTable, [&](const OpenTable& users) {
        EXPECT_TRUE(userPasswordMatches(users.text(EUIS::userpswd), "KB7"));
        // The tag is worked out again from the key file just loaded, so this fails if the stored
        // record and the installed key do not belong together.
        EXPECT_EQ(users.text(EUIS::pswdtag), userPasswordTag(key, "KB7"));
        EXPECT_EQ(trimmed(users.text(EUIS::userrights)), "MASTER");
    });
}

TEST_F(Installation, InitialPasswordIsASetting) {
    InstallationOptions options;
    options.initialPassword = "OPEN42";
    const InstallationLayout layout = makeInstallation(root(), InstallationKind::New, options);
    forEach(layout.data, EUIS::kTable, [](const OpenTable& users) {
        EXPECT_TRUE(userPasswordMatches(users.text(EUIS::userpswd), "OPEN42"));
        // The setting has to replace the default, not be accepted alongside it.
        EXPECT_FALSE(userPasswordMatches(users.text(EUIS::userpswd), "KB7"));
    });
}

TEST_F(Installation, RefusesAFolderThatHoldsAnInstallation) {
    const InstallationLayout layout = makeInstallation(root(), InstallationKind::New);
    // The second attempt asks for the other kind on purpose: had it gone through, the demo
    // customers would raise the count checked below above 2.
    EXPECT_THROW(makeInstallation(root(), InstallationKind::Demo), InstallationError);
    // The first installation is untouched: still no customers but the two special ones.
    OpenTable customers(Store::open(layout.data, false), AcctInfo::kTable);
    EXPECT_EQ(customers.recordCount(), 2);
}

TEST_F(Installation, RefusesAFolderThatHoldsAnythingElseAndLeavesIt) {
    fs::create_directories(root());
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the making begins.
    std::ofstream(root() / "notes.txt") << "keep";
    try {
        makeInstallation(root(), InstallationKind::New);
        ADD_FAILURE() << "no error";
    } catch (const InstallationError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The folder " + root().string() +
                      " is not empty: an installation is made only in an empty or new folder.");
    }
    // Both levels are checked: nothing new beside the refused folder, and nothing added to or
    // taken from it.
    EXPECT_EQ(beside(), "zentu\n");
    EXPECT_EQ(namesIn(root()), "notes.txt\n");
}

TEST_F(Installation, MadeInTheCurrentFolderItIsFoundThere) {
    // The current folder belongs to the whole process, so it is put back before the result is
    // asserted; later tests would otherwise run from inside this installation.
    const fs::path before = fs::current_path();
    fs::create_directories(root());
    fs::current_path(root());
    makeInstallation(".", InstallationKind::New);
    // Relative names are used deliberately. A process stays in the directory it entered even if
    // another takes over its path, so these files are found only if the installation is in that
    // same directory.
    const bool found = fs::exists("zentu.db") && fs::exists("Company1/Quillar/zentu.key");
    fs::current_path(before);
    EXPECT_TRUE(found) << "the current folder is the one the installation replaced";
}

TEST_F(Installation, AFailurePartWayLeavesNothingBehind) {
    InstallationOptions options;
    // The hook is called with the name of the step about to begin, and an exception from it stands
    // in for a failure at that point. Here the making stops just before the records are written.
    options.beforeStep = [](std::string_view step) {
        if (step == "records")
            throw InstallationError("the disk is full");
    };
    EXPECT_THROW(makeInstallation(root(), InstallationKind::New, options), InstallationError);
    EXPECT_EQ(beside(), "");
}

TEST_F(Installation, RefusesFoldersTooLongForTheFolderRecord) {
    // The folder fields hold 100 characters. "/zentu/" and the 90 letters already take 97, before
    // the temporary folder's own path and the installation's subfolders are added.
    const fs::path deep = root() / std::string(90, 'd');
    try {
        makeInstallation(deep, InstallationKind::New);
        ADD_FAILURE() << "no error";
    } catch (const InstallationError& error) {
        EXPECT_NE(std::string(error.what()).find("too long for the folder record"),
                  std::string::npos);
    }
    // The refusal must leave no folder behind, not even an empty one.
    EXPECT_FALSE(fs::exists(deep));
}

TEST_F(Installation, DemoCompanyIsReadyForAnOrder) {
    const InstallationLayout layout = makeInstallation(root(), InstallationKind::Demo);
    const fs::path data = layout.data;

    // The codes every order window offers, and what the records use of them.
    std::map<std::string, std::set<std::string>> lookup;
    forEach(data, Lookup::kTable, [&](const OpenTable& row) {
        // Gathers the codes by category. Asking later for a category that has no rows yields an
        // empty set, so the checks below fail on it instead of stopping the program.
        lookup[trimmed(row.text(Lookup::lucategory))].insert(trimmed(row.text(Lookup::lucode)));
    });
    for (const char* category :
         {"PAYBY", "TERMS", "SHIPBY", "TIMEUNIT", "TAXRATES", "EVENTTYPE", "ACCTCAT"}) {
        SCOPED_TRACE(category);
        EXPECT_FALSE(lookup[category].empty());
    }
    std::map<std::string, std::string> payByDescriptions;
    forEach(data, Lookup::kTable, [&](const OpenTable& row) {
        if (trimmed(row.text(Lookup::lucategory)) == "PAYBY") {
            payByDescriptions[trimmed(row.text(Lookup::lucode))] =
                trimmed(row.text(Lookup::ludata));
        }
    });
    // Posting reads a pay-by description beginning with TERMS as owed on terms.
    EXPECT_EQ(payByDescriptions["TERMS"].rfind("TERMS", 0), 0u) << payByDescriptions["TERMS"];
    std::set<std::string> ledgerCodes;
    forEach(data, LdgrMstr::kTable,
            [&](const OpenTable& row) { ledgerCodes.insert(trimmed(row.text(LdgrMstr::lc))); });

    int customers = 0;
    std::set<std::string> accounts;
    forEach(data, AcctInfo::kTable, [&](const OpenTable& row) {
        // Kept at its full width, unlike most texts here, because the key compared next is the
        // two-letter kind followed by the padded account.
        const std::string account = row.text(AcctInfo::acctnum);
        SCOPED_TRACE(account);
        EXPECT_EQ(row.text(AcctInfo::accttypnum), "CB" + account);
        EXPECT_TRUE(accounts.insert(account).second) << "account given twice";
        // The blank and cash customers are entered in the account set but skip the checks on
        // category and payment, and are not counted. The return leaves just this call; forEach
        // goes on with the next record.
        if (account.find_first_not_of(' ') == std::string::npos || account == "000001")
            return;
        ++customers;
        EXPECT_EQ(lookup["ACCTCAT"].count(trimmed(row.text(AcctInfo::acctcat))), 1u);
        EXPECT_EQ(lookup["PAYBY"].count(trimmed(row.text(AcctInfo::typepaycd))), 1u);
        // The description is the list's for the code, and terms go with TERMS alone.
        EXPECT_EQ(payByDescriptions[trimmed(row.text(AcctInfo::typepaycd))],
                  trimmed(row.text(AcctInfo::typepay)));
        const bool terms = trimmed(row.text(AcctInfo::typepaycd)) == "TERMS";
        EXPECT_EQ(trimmed(row.text(AcctInfo::terms)), terms ? "Net 30 days" : "");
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
            // The venue account is let through above because it need not have a customer record;
            // any other location must belong to a known account.
            EXPECT_EQ(accounts.count(account), 1u) << account;
        }
        located.insert(account);
    });
    // The set holds accounts, not locations, so several venues add one entry: 24 customers would
    // give 25.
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
        // The comparison counts as 1 or 0, so each kind is totalled without a branch.
        rentals += kind == "RENT";
        sales += kind == "SALE";
        if (row.logical(Invt::tmupricing)) {
            ++timePriced;
            EXPECT_EQ(lookup["TIMEUNIT"].count(trimmed(row.text(Invt::timeunit(1)))), 1u);
            EXPECT_GT(row.number(Invt::tmuprice(1)), 0);
        }
        // Only plain items must have stock of their own; a kit is excused, and its parts are
        // checked as items through the Kit table.
        if (!row.logical(Invt::kit)) {
            EXPECT_GT(row.number(Invt::on_hand), 0);
        }
    });
    EXPECT_GE(rentals, 10);
    EXPECT_GE(sales, 3);
    EXPECT_GE(timePriced, 10);

    std::set<std::string> kits;
    forEach(data, Kit::kTable, [&](const OpenTable& row) {
        // A kit takes one row for each part, so the set is what counts distinct kits. Both the
        // parts and, after the loop, the kits themselves must exist as items.
        kits.insert(trimmed(row.text(Kit::kit)));
        EXPECT_EQ(items.count(trimmed(row.text(Kit::item))), 1u) << row.text(Kit::item);
        EXPECT_GT(row.number(Kit::qty), 0);
    });
    EXPECT_GE(kits.size(), 2u);
    for (const auto& kit : kits)
        EXPECT_EQ(items.count(kit), 1u) << kit;

    // Invoices print as PDF files named by the order number into the temp folder.
    EXPECT_EQ(
        rows(layout.control, WS::kTable, "",
             {WS::wsid, WS::startmode, WS::pdfprinter, WS::pdffname, WS::pdffolder, WS::wsivcprtr}),
        "1:WS1|RENT|*|*||PDF995\n");
    forEach(data, CoCtrl::kTable, [&](const OpenTable& row) {
        EXPECT_EQ(trimmed(row.text(CoCtrl::co_name)), "Fennwick Party & Tent Rentals");
        // The heading lines as the company form's preview builds them.
        std::string heading;
        for (int n = 1; n <= 6; ++n) {
            heading += trimmed(row.text(CoCtrl::ivccoln(n))) + "|";
        }
        EXPECT_EQ(heading, "Fennwick Party & Tent Rentals|2150 Industrial Pkwy|Fennwick KS "
                           "66011|Phone 555-201-0000|||");
        // Every item number typed begins with a starter of item-number searches.
        for (const std::string& item : items) {
            // One item whose first character is not among the starters fails here, so a new demo
            // item may need its first character added to them.
            EXPECT_NE(row.text(CoCtrl::pnstarters).find(item.front()), std::string::npos) << item;
        }
        EXPECT_EQ(ledgerCodes.count(trimmed(row.text(CoCtrl::lc_rent))), 1u);
        EXPECT_EQ(ledgerCodes.count(trimmed(row.text(CoCtrl::lc_sale))), 1u);
    });
}

// A making killed at one of its steps, as a power cut or a crash would end it, then made again.
struct InterruptedCase {
    // The name becomes part of the test's name, so it must be unique and made of letters and
    // digits. The step must equal a name passed to beforeStep: if it matches none, the child is
    // never killed and the test fails.
    const char* name;
    const char* step;
    InstallationKind kind;
};

class InterruptedMaking : public ::testing::TestWithParam<InterruptedCase> {
protected:
    zentu::testing::TempFolder m_folder; // no store of its own: the child forks first
};

TEST_P(InterruptedMaking, LeavesNoInstallationAndIsMadeWholeAgain) {
    const InterruptedCase& c = GetParam();
    const fs::path root = m_folder.path() / "zentu";
    {
        engine::testing::ChildProcess maker([&](engine::testing::ParentChannel&) {
            InstallationOptions options;
            options.beforeStep = [&](std::string_view step) {
                // SIGKILL cannot be caught, so no destructor or handler gets to tidy up. That is
                // the difference from the exception test above, where the making can still clean
                // up after itself.
                if (step == c.step)
                    ::raise(SIGKILL);
            };
            makeInstallation(root, c.kind, options);
        });
        EXPECT_EQ(maker.wait(), -1) << "the making was not killed";
    }
    EXPECT_FALSE(fs::exists(root)) << "a half-made installation where it belongs";

    // The same call with no hook, run over whatever the killed one left. It has to succeed without
    // any tidying by hand.
    const InstallationLayout layout = makeInstallation(root, c.kind);
    // Whole: its last writes are there, its key loads, and nothing is left beside it.
    OpenTable users(Store::open(layout.data, false), EUIS::kTable);
    EXPECT_TRUE(userPasswordMatches(users.text(EUIS::userpswd), "KB7"));
    // A key left from the killed making beside records from the new one would give a different
    // tag, so this shows that the two come from the same run.
    EXPECT_EQ(users.text(EUIS::pswdtag), userPasswordTag(SecretKey::load(layout.keyFile), "KB7"));
    if (c.kind == InstallationKind::Demo) {
        OpenTable ws(Store::open(layout.control, false), WS::kTable);
        EXPECT_EQ(trimmed(ws.text(WS::startmode)), "RENT");
    }
    std::string beside;
    // Every name counts here, store files included, because this fixture keeps no store in the
    // folder. Anything the killed making left beside the root would show up as an extra line.
    for (const auto& entry : fs::directory_iterator(m_folder.path()))
        beside += entry.path().filename().string() + "\n";
    EXPECT_EQ(beside, "zentu\n");
}

// The stops run from early in the making to just before the finished installation is moved into
// place, when the most work is at stake. The demo kind is used where the step concerns the demo
// company.
INSTANTIATE_TEST_SUITE_P(
    Steps, InterruptedMaking,
    ::testing::Values(
        InterruptedCase{"AfterTheFolders", "key", InstallationKind::New},
        InterruptedCase{"BeforeTheRecords", "records", InstallationKind::New},
        InterruptedCase{"BeforeTheDemoCompany", "demo company", InstallationKind::Demo},
        InterruptedCase{"BeforeTheMoveIntoPlace", "move into place", InstallationKind::Demo}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentu::data
