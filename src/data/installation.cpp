/*
 * Creates a new installation on disk: its folders, key file, empty tables and starting records,
 * and for the demo kind a made-up rental company. makeInstallation checks the target, has
 * makeParts build everything in a locked folder beside it, syncs that tree and renames it into
 * place, so the target name appears in one step. Two layouts travel through the making: one under
 * the temporary folder, where files are written, and one under the final root, whose paths go into
 * the folder record. Stores opens one store per folder path and shares it among the steps, so a
 * transaction on the data store also covers tables reached through the inventory folder. The order
 * matters: folders precede the key, the key precedes the user record, and the starting records
 * precede the demo data that builds on them.
 */
#include "data/installation.h"

#include "data/catalog.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/file_access.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/passwords.h"
#include "data/posting.h"
#include "data/purchasing.h"
#include "data/secrets.h"
#include "data/shipped_layouts.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zentu::data {

using engine::OpenTable;
using engine::Store;
using engine::UseMode;
using engine::Value;
namespace fs = std::filesystem;

// Derives the whole tree from one root by joining paths. With /srv/z the control folder is
// /srv/z/Company1/Quillar/Control and the history folder /srv/z/Company1/History. makeInstallation
// calls this for the final root and makeParts' layout for the temporary folder; both trees must
// have the same shape, because the finished one is simply renamed.
InstallationLayout InstallationLayout::under(const fs::path& root) {
    InstallationLayout layout;
    layout.startIn = root;
    layout.program = root / "apppgms";
    layout.company = root / "Company1" / "Quillar";
    layout.control = layout.company / "Control";
    layout.data = layout.company / "Data";
    layout.letters = layout.data / "Letters";
    layout.history = layout.company.parent_path() / "History"; // beside Quillar
    layout.temp = root / "Temp" / "WS1";
    layout.keyFile = secretKeyFile(layout.data);
    return layout;
}

namespace {

using Fields = std::initializer_list<std::pair<std::string_view, Value>>;

// Adds a blank record and then fills the named fields; fields not listed stay as appendBlank
// leaves them. The new record stays the current one, so a caller may go on with further replace
// calls on it, as the item prices do.
void append(OpenTable& table, Fields values) {
    table.appendBlank();
    // An empty list is a valid call: it leaves one blank record, which is all that the
    // miscellaneous, switches and help tables start with.
    if (values.size() != 0)
        table.replace(values);
}

// A folder as the folder record keeps it: the host path with a separator at the end.
std::string folderText(const fs::path& folder) {
    // generic_string gives forward slashes, which the test for the last character relies on.
    std::string text = folder.generic_string();
    // "/z/Temp/WS1" becomes "/z/Temp/WS1/", while text that already ends in a slash is kept as it
    // is. The added character counts towards the width that makeInstallation checks.
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

// The stores of the installation's folders; the data folder also serves as the inventory,
// shared and local shared folder of a single location.
class Stores {
public:
    explicit Stores(const InstallationLayout& layout) : m_layout(layout) {}

    // Opens the store on first use and hands out the same one afterwards. The map is keyed by
    // path, not by Folder value, so Data, Inventory, Shared and LocalShared yield a single store.
    // If opening throws, the entry stays null and the next call tries again.
    Store& at(Folder folder) {
        fs::path path = pathOf(folder);
        auto& store = m_stores[path];
        if (!store)
            store = Store::open(path, true);
        return *store;
    }
    // The call to at() makes sure the entry is filled; without it the lookup below could insert
    // and return a null pointer.
    std::shared_ptr<Store> shared(Folder folder) {
        at(folder);
        return m_stores[pathOf(folder)];
    }

private:
    fs::path pathOf(Folder folder) const {
        switch (folder) {
        case Folder::StartIn:
            return m_layout.startIn;
        case Folder::Program:
            return m_layout.program;
        case Folder::Control:
            return m_layout.control;
        case Folder::Temp:
            return m_layout.temp;
        case Folder::Data:
        case Folder::Inventory:
        case Folder::Shared:
        case Folder::LocalShared:
            return m_layout.data;
        }
        // Reached only with a value outside the cases above, since each of them returns; such a
        // value falls back to the data folder.
        return m_layout.data;
    }

    // Held by reference, so the layout must outlive this object. In makeParts it does: the
    // caller's temporary lives until the whole call has ended.
    const InstallationLayout& m_layout;
    // Shares ownership of the opened stores. Stores is local to makeParts, so these references are
    // dropped before the tree is synced and renamed.
    std::map<fs::path, std::shared_ptr<Store>> m_stores;
};

// Makes each listed folder with its missing parents, which is why the company folder needs no
// entry of its own: it comes with control and data. A folder that already exists, like the
// temporary root, is no error. The first failure stops the making with the system's message.
void makeFolders(const InstallationLayout& layout) {
    std::vector<fs::path> folders = {
        layout.startIn, layout.program, layout.control, layout.data,
        layout.letters, layout.history, layout.temp,    layout.control / "batches"};
    // makeParts copies the shipped layouts into appoe right after this, so the subfolders belong
    // to the same step.
    for (const char* sub : {"appoe", "appsubs", "apputils", "appap", "appar"})
        folders.push_back(layout.program / sub);
    for (const auto& folder : folders) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
            throw InstallationError("The folder " + folder.string() +
                                    " cannot be made: " + error.message() + ".");
    }
}

// The folder record's one record: every folder as a host path, so no drive map is needed.
void writeFolderRecord(Store& startIn, const InstallationLayout& layout) {
    // The function is given a reference but OpenTable wants a shared pointer, so the store must be
    // owned by one already; Stores sees to that. The store lies in the temporary folder while the
    // layout passed in is the final one, so the paths written become true with the rename.
    OpenTable table(startIn.shared_from_this(), DirList::kTable, UseMode::Exclusive);
    append(table, {
                      {DirList::pgmdir, Value(folderText(layout.program))},
                      {DirList::ctrldir, Value(folderText(layout.control))},
                      {DirList::datadir, Value(folderText(layout.data))},
                      {DirList::tempdir, Value(folderText(layout.temp))},
                  });
}

// Placeholder (no customer) and cash customer, as records 1 and 2.
void writeSpecialCustomers(OpenTable& customers) {
    // The account number is six blanks, the width of a real one, and the type number is the
    // abbreviation followed by the same blanks. This record must be appended first to be record 1.
    append(customers, {{AcctInfo::acctnum, Value("      ")},
                       {AcctInfo::accttype, Value("CUSTOMER")},
                       {AcctInfo::typeabbr, Value("CB")},
                       {AcctInfo::accttypnum, Value("CB      ")}});
    // Its type number ends in 000001, which is why the demo customers are numbered from 000002.
    append(customers, {{AcctInfo::acctnum, Value(AcctInfo::kCashAccount)},
                       {AcctInfo::accttype, Value("CUSTOMER")},
                       {AcctInfo::typeabbr, Value("CB")},
                       {AcctInfo::accttypnum, Value("CB000001")},
                       {AcctInfo::company, Value("CASH")}});
}

// Both functions are defined in the second unnamed namespace below. All unnamed namespaces of one
// source file are the same namespace, so makeInstallation can call makeParts through this
// declaration.
void writeDemoCompany(Store& data, Stores& stores, const CatalogContext& context);
void makeParts(const InstallationLayout& layout, const InstallationLayout& inPlace,
               InstallationKind kind, const InstallationOptions& options);

// Reports a step to the optional callback before it begins; without a callback it does nothing. An
// exception from the callback ends the making at that point, and MakingFolder's destructor removes
// what was made so far as the exception unwinds.
void step(const InstallationOptions& options, std::string_view name) {
    if (options.beforeStep)
        options.beforeStep(name);
}

std::string systemError(int error) {
    return std::strerror(error);
}

// The folder an installation is made in, beside its root. It is locked (flock on the folder
// itself) for as long as it is being made; the lock goes with the process, so a folder of this
// name whose lock can be taken was left by a making that died, and may go.
class MakingFolder {
public:
    // Clears dead leftovers, makes a fresh folder and locks it. For the target /srv/zentu the
    // prefix is ".zentu.making-", so the folder is /srv/.zentu.making- plus six characters chosen
    // by mkdtemp. Once this returns, the folder exists, is locked and belongs to this object.
    MakingFolder(const fs::path& beside, const std::string& prefix) {
        removeLeftovers(beside, prefix);
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer;
        // afterwards the pattern holds the real path.
        std::string pattern = (beside / (prefix + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw InstallationError("The installation is made in a folder beside its own, and " +
                                    beside.string() + " cannot be written: " + systemError(errno) +
                                    ".");
        m_path = pattern;
        // O_CLOEXEC matters for the lock: a flock belongs to the open file description, so a child
        // program that inherited the descriptor could keep the folder locked after this process
        // ended.
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // LOCK_NB makes a lock held elsewhere an immediate failure instead of a wait.
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            // The reason is copied out first, because release() removes files and closes a
            // descriptor, and either may change errno.
            const std::string why = systemError(errno);
            // A destructor does not run for an object whose constructor throws, so the cleanup has
            // to be called by hand here.
            release();
            throw InstallationError("The folder " + m_path.string() +
                                    " cannot be held while the installation is made: " + why + ".");
        }
    }
    ~MakingFolder() { release(); }
    MakingFolder(const MakingFolder&) = delete;
    MakingFolder& operator=(const MakingFolder&) = delete;

    const fs::path& path() const { return m_path; }
    // To be called only after the rename has succeeded. From then on release() closes the
    // descriptor and leaves the files alone.
    void movedIntoPlace() { m_moved = true; }

private:
    // The folder is removed while the lock is still held, so another making cannot take it for a
    // leftover halfway through. Resetting the descriptor to -1 keeps a second call from closing it
    // twice.
    void release() {
        if (!m_moved) {
            std::error_code ignored; // what cannot go is taken by the next making
            fs::remove_all(m_path, ignored);
        }
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // Removes folders with the prefix that no living process holds. The names are collected first
    // and deleted afterwards, so the directory is not changed while it is being iterated.
    static void removeLeftovers(const fs::path& beside, const std::string& prefix) {
        std::vector<fs::path> found;
        std::error_code error;
        // If the parent cannot be opened, the iterator starts at its end and nothing is found; the
        // constructor then learns from mkdtemp whether the parent can be written.
        for (const fs::directory_entry& entry : fs::directory_iterator(beside, error)) {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // "begins with" test.
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        }
        for (const fs::path& folder : found) {
            // O_DIRECTORY and O_NOFOLLOW make the open fail for a plain file or a symbolic link of
            // such a name, and those are passed over.
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            // A making still in progress holds this lock, so the attempt fails at once and its
            // folder is left alone. When the lock is taken, it is kept until the removal is over.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                fs::remove_all(folder, error); // a leftover that cannot go stays for later
            ::close(fd);
        }
    }

    fs::path m_path;
    int m_fd = -1;
    bool m_moved = false;
};

// Writes a file's or folder's contents and entries to the disk; false when it cannot.
bool syncToDisk(const fs::path& path, bool folder) {
    // A descriptor open for reading is enough for fsync. Syncing a file does not by itself store
    // its name; that takes a sync of the folder holding it, which is why folders are passed here
    // too.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    // The result is kept in a variable because the descriptor has to be closed whether or not the
    // sync worked.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Everything made goes to the disk before the name that says "installation" appears.
void syncTree(const fs::path& top) {
    // Shared by the iterator and the check after the loop. A failed step ends the loop with this
    // set, so an incomplete walk is reported and not mistaken for a finished one.
    std::error_code error;
    // Visits everything below the top, files and folders alike, and stops at the first entry that
    // cannot be synced.
    for (fs::recursive_directory_iterator it(top, error), end; !error && it != end;
         it.increment(error)) {
        if (!syncToDisk(it->path(), it->is_directory(error)))
            throw InstallationError("The file " + it->path().string() +
                                    " could not be written to the disk: " + systemError(errno) +
                                    ".");
    }
    // The iterator does not yield the top folder itself, so its own entries are synced here, last.
    if (error || !syncToDisk(top, true))
        throw InstallationError("The folder " + top.string() +
                                " could not be written to the disk.");
}

} // namespace

// Throws when the target is unsuitable or a step fails; until the rename, whatever stood at the
// target is untouched. The returned layout and the recorded paths are built from root as it was
// given, so a relative root stays relative there, while the work on the target itself uses the
// absolute form.
InstallationLayout makeInstallation(const fs::path& root, InstallationKind kind,
                                    const InstallationOptions& options) {
    const InstallationLayout layout = InstallationLayout::under(root);
    // The target must end in a real name with a parent before it, because the temporary folder is
    // named after the one and placed in the other.
    fs::path target = fs::absolute(root).lexically_normal();
    // A root of "." given inside /x/zentu also lands here: it normalizes to "/x/zentu/", which has
    // no file name, and the parent path gives "/x/zentu".
    if (!target.has_filename())
        target = target.parent_path(); // "/x/zentu/" names the folder zentu

    // 1. Checks: never over an installation nor anything else, and every folder must fit the
    // folder record.
    std::error_code error;
    // A target that does not exist yet passes straight on: the rename will create the name.
    if (fs::exists(target, error)) {
        // The folder record's table is the mark of an installation. It is looked for before the
        // test for emptiness, so that the caller is told of the installation and not merely that
        // the folder is not empty.
        bool installed = false;
        try {
            installed = Store::open(target, false)->hasTable(DirList::kTable);
        } catch (const engine::StoreUnavailable&) {
            // No tables in the folder at all: nothing to overwrite.
        }
        if (installed)
            throw InstallationError("The folder " + root.string() +
                                    " already holds an installation.");
        // A plain file is refused here as well. So is a folder that cannot be read, since is_empty
        // returns false on an error.
        if (!fs::is_directory(target, error) || !fs::is_empty(target, error))
            throw InstallationError("The folder " + root.string() +
                                    " is not empty: an installation is made only in an empty or "
                                    "new folder.");
    }
    // These are the four folders that writeFolderRecord stores, measured as it stores them, with
    // the separator: a width of N leaves N - 1 bytes for a path without one. The final paths are
    // measured, not the temporary ones, and before anything is created.
    for (const auto& folder : {layout.program, layout.control, layout.data, layout.temp}) {
        if (folderText(folder).size() > static_cast<size_t>(DirList::kFolderWidth))
            throw InstallationError("The folder " + folder.string() +
                                    " is too long for the folder record; choose a shorter one.");
    }

    // 2. The making, whole, in a folder of its own beside the root, given to the group of the
    // root (made beforehand) or of the folder it is made in.
    MakingFolder making(target.parent_path(), "." + target.filename().string() + ".making-");
    struct stat info {};
    // The second call runs only if the first fails, so info describes the target when there is one
    // and the new temporary folder otherwise.
    if (::stat(target.c_str(), &info) != 0 && ::stat(making.path().c_str(), &info) != 0)
        throw InstallationError("The folder " + making.path().string() +
                                " cannot be read: " + systemError(errno) + ".");
    const gid_t group = info.st_gid;
    try {
        // The first layout says where to write, the second what the folder record shall say.
        // Swapping them would write into the target itself and record paths that vanish with the
        // rename.
        makeParts(InstallationLayout::under(making.path()), layout, kind, options);
    } catch (const engine::EngineError& failure) {
        // Engine and key failures are turned into InstallationError, so callers handle them like
        // the failed checks above; the temporary folder goes as the exception leaves.
        throw InstallationError(std::string("The installation could not be made: ") +
                                failure.what());
    } catch (const SecretError& failure) {
        throw InstallationError(failure.what());
    }
    // Comes after makeParts so that every file it made is covered, and before the sync so that the
    // change of group reaches the disk too. A returned path names the entry that was refused.
    step(options, "access");
    if (const std::optional<fs::path> refused = giveToGroup(making.path(), group))
        throw InstallationError("The file " + refused->string() +
                                " could not be given to the group " + groupName(group) +
                                " of the installation.");

    // 3. Into place: on the disk first, then under its name in one step.
    step(options, "move into place");
    syncTree(making.path());
    // Has to be asked before the rename: afterwards the process still stands in the old, replaced
    // folder, which is no longer the one the target names. For a target that does not exist the
    // answer is false.
    const bool current = fs::equivalent(fs::current_path(), target, error);
    // rename replaces an empty folder in one step but refuses one with entries, so files that
    // appeared in the target since the first check are not overwritten.
    if (::rename(making.path().c_str(), target.c_str()) != 0) {
        // errno is saved at once because building the messages may change it.
        const int failure = errno;
        if (failure == EEXIST || failure == ENOTEMPTY)
            throw InstallationError("The folder " + root.string() +
                                    " was filled while the installation was made; it is left "
                                    "as it is.");
        throw InstallationError("The installation could not be moved into " + root.string() + ": " +
                                systemError(failure) + ".");
    }
    // From here the installation stays even if a later step throws: a failed chdir or sync of the
    // parent is reported, but nothing is removed.
    making.movedIntoPlace();
    // Made in the current folder, the installation took its place: "." must name it.
    if (current && ::chdir(target.c_str()) != 0)
        throw InstallationError("The installation was made in " + target.string() +
                                ", but the program cannot go into it: " + systemError(errno) + ".");
    // The new name is an entry of the parent folder, so the parent must be synced for the rename
    // itself to survive a crash.
    if (!syncToDisk(target.parent_path(), true))
        throw InstallationError("The folder " + target.parent_path().string() +
                                " could not be written to the disk: " + systemError(errno) + ".");
    return layout;
}

namespace {

// Makes the installation in the folders of `layout`; its folder record names the folders of
// `inPlace`, where it is moved once made.
void makeParts(const InstallationLayout& layout, const InstallationLayout& inPlace,
               InstallationKind kind, const InstallationOptions& options) {
    // Each step is announced before it starts, so after a failure the last name announced tells
    // where the making stopped. The folders come first because all later steps write into them.
    step(options, "folders");
    makeFolders(layout);
    copyShippedLayouts(layout.program / "appoe");
    step(options, "key");
    // Made before the records, since the first user's password tag is computed with it.
    const SecretKey key = SecretKey::create(layout.keyFile);

    // Every shipped table, empty, in its folder. The workstation record ships as the template
    // in the temp folder; start-up copies it into the control folder on the first run.
    step(options, "tables");
    // The table definitions are built from this context. The demo company receives the same one,
    // so its workstation table is defined with the same length as the template.
    CatalogContext context;
    context.wsidulen = CoCtrl::kDefaultWsIdULen;
    Stores stores(layout);
    for (const TableEntry& entry : allTables()) {
        // Catalog entries not marked as shipped get no table here.
        if (!entry.ships)
            continue;
        // The workstation table goes to the temp folder whatever folder its catalog entry names;
        // every other table goes where its entry says.
        const Folder folder = entry.name == WS::kTable ? Folder::Temp : entry.folder;
        stores.at(folder).createTable(entry.definition(context));
    }

    // The records every installation starts with.
    step(options, "records");
    // The record is written into the store being made but describes the final folders, hence
    // inPlace and not layout.
    writeFolderRecord(stores.at(Folder::StartIn), inPlace);
    {
        // The braces end this exclusive use as soon as the blank record is written. The larger
        // block below does the same, which lets writeDemoCompany open the company and customer
        // tables exclusively again.
        OpenTable misc(stores.shared(Folder::Temp), MiscData::kTable, UseMode::Exclusive);
        append(misc, {});
    }
    // Refers to a store owned by stores, so it is valid only while that object lives;
    // writeDemoCompany gets both.
    Store& data = stores.at(Folder::Data);
    {
        // Declared before the tables, so it is destroyed after them. If any record cannot be
        // written, the block is left without reaching commit.
        engine::StoreTransaction transaction(data);
        OpenTable company(stores.shared(Folder::Data), CoCtrl::kTable, UseMode::Exclusive);
        CoCtrl::writeDefaults(company);
        OpenTable users(stores.shared(Folder::Data), EUIS::kTable, UseMode::Exclusive);
        // Both password fields come from the same initial password: the verifier from the password
        // alone, the tag from the password and the key together. Replacing the key or only one of
        // the fields would leave them out of step.
        append(users, {{EUIS::userpswd, Value(userPasswordVerifier(options.initialPassword))},
                       {EUIS::pswdtag, Value(userPasswordTag(key, options.initialPassword))},
                       {EUIS::userrights, Value("MASTER")}});
        OpenTable switches(stores.shared(Folder::Data), DebugSws::kTable, UseMode::Exclusive);
        append(switches, {});
        OpenTable help(stores.shared(Folder::Data), Help::kTable, UseMode::Exclusive);
        append(help, {});
        OpenTable customers(stores.shared(Folder::Data), AcctInfo::kTable, UseMode::Exclusive);
        writeSpecialCustomers(customers);
        // Opened through the inventory folder, yet covered by the transaction above, because that
        // folder resolves to the data store.
        OpenTable vendors(stores.shared(Folder::Inventory), Vendor::kTable, UseMode::Exclusive);
        Vendor::writePlaceholder(vendors);
        transaction.commit();
    }

    // Runs after the common records are committed, since the demo edits the company record and
    // adds to the customer table they left.
    if (kind == InstallationKind::Demo) {
        step(options, "demo company");
        writeDemoCompany(data, stores, context);
    }
}

// The made-up demonstration company: a party rental shop with a few dozen customers.

struct DemoItem {
    const char* number;
    const char* desc;
    const char* salescat; // RENT or SALE
    const char* category;
    int onHand;
    double price;   // flat price, or the day price of a rental
    double weekend; // 0: no time-unit prices
    // Read only when weekend is set; 0 means no week price. BOUNCECAST has 240 for the weekend and
    // 0 here, so it is priced by DAY and WEEKEND alone.
    double week;
    double weight;
};

// Kit lines refer to these numbers, so renaming an item means changing kDemoKits too. A salescat
// other than exactly "RENT" is treated as a sale when the ledger code and cost are chosen. The
// first letters feed demoItemStarters, so a new initial needs no change elsewhere.
const DemoItem kDemoItems[] = {
    {"TENT2020", "Frame tent 20 x 20", "RENT", "TENTS", 6, 325.00, 450.00, 900.00, 310},
    {"TENT2040", "Frame tent 20 x 40", "RENT", "TENTS", 4, 595.00, 820.00, 1600.00, 560},
    {"TENT1010", "Pop-up canopy 10 x 10", "RENT", "TENTS", 12, 85.00, 120.00, 240.00, 60},
    {"SIDEWALL20", "Tent sidewall 20 ft", "RENT", "TENTS", 24, 30.00, 40.00, 80.00, 25},
    {"TBL6RECT", "Table 6 ft rectangular", "RENT", "TABLES", 120, 9.00, 12.00, 24.00, 35},
    {"TBL8RECT", "Table 8 ft rectangular", "RENT", "TABLES", 80, 11.00, 15.00, 30.00, 42},
    {"TBL60RND", "Table 60 in round", "RENT", "TABLES", 90, 12.00, 16.00, 32.00, 40},
    {"TBLCOCKT", "Cocktail table 30 in", "RENT", "TABLES", 40, 10.00, 14.00, 28.00, 22},
    {"CHRWHTFLD", "Chair white folding", "RENT", "CHAIRS", 600, 2.25, 3.00, 6.00, 9},
    {"CHRCHIAV", "Chair chiavari gold", "RENT", "CHAIRS", 200, 7.50, 10.00, 20.00, 8},
    {"CHRKIDS", "Chair children's", "RENT", "CHAIRS", 60, 2.00, 2.75, 5.50, 5},
    {"LIN90RND", "Linen 90 in round white", "RENT", "LINENS", 150, 14.00, 14.00, 28.00, 2},
    {"LIN120RND", "Linen 120 in round ivory", "RENT", "LINENS", 120, 18.00, 18.00, 36.00, 3},
    {"LINNAPKIN", "Napkin cloth assorted colors", "RENT", "LINENS", 800, 0.75, 0.75, 1.50, 0.1},
    {"DANCE3X3", "Dance floor panel 3 x 3", "RENT", "STAGING", 100, 12.00, 16.00, 32.00, 30},
    {"STAGE4X8", "Stage deck 4 x 8", "RENT", "STAGING", 16, 45.00, 60.00, 120.00, 80},
    {"HEATPATIO", "Patio heater propane", "RENT", "HEATERS", 10, 65.00, 90.00, 180.00, 45},
    {"LIGHTSTRNG", "String lights 50 ft", "RENT", "LIGHTING", 30, 25.00, 35.00, 70.00, 6},
    {"CHAFER8", "Chafing dish 8 qt", "RENT", "CATERING", 50, 12.00, 16.00, 32.00, 9},
    {"COFFEE100", "Coffee urn 100 cup", "RENT", "CATERING", 8, 28.00, 38.00, 76.00, 12},
    {"BOUNCECAST", "Bounce house castle", "RENT", "GAMES", 3, 175.00, 240.00, 0, 120},
    {"SNOWCONE", "Snow cone machine", "RENT", "GAMES", 4, 65.00, 90.00, 0, 30},
    {"FUELCAN", "Chafing fuel can", "SALE", "SUPPLIES", 400, 2.50, 0, 0, 0.5},
    {"PLATEPAPER", "Paper plates pack of 50", "SALE", "SUPPLIES", 120, 6.00, 0, 0, 2},
    {"BALLOONS", "Latex balloons bag of 100", "SALE", "SUPPLIES", 80, 12.00, 0, 0, 1},
    {"CONES-SYRUP", "Snow cone syrup quart", "SALE", "SUPPLIES", 36, 9.50, 0, 0, 2},
};

// The item must be a number from kDemoItems; it is copied into the kit table as it stands. The
// quantity is per one kit.
struct DemoKitLine {
    const char* item;
    int qty;
};

// The price is set on its own and not summed from the lines: KITKIDSPRTY costs 260.00, while the
// day prices of its parts come to 175 + 2 x 9 + 16 x 2 + 65 = 290. The order of the lines becomes
// their sequence code.
struct DemoKit {
    const char* number;
    const char* desc;
    double price;
    std::vector<DemoKitLine> lines;
};

const DemoKit kDemoKits[] = {
    {"KITGARDEN50",
     "Garden party for 50",
     495.00,
     {{"TENT2040", 1}, {"TBL60RND", 6}, {"CHRWHTFLD", 50}, {"LIN90RND", 6}}},
    {"KITKIDSPRTY",
     "Children's party package",
     260.00,
     {{"BOUNCECAST", 1}, {"TBL6RECT", 2}, {"CHRKIDS", 16}, {"SNOWCONE", 1}}},
};

// Private customers have an empty company. The payby and acctcat values must be codes from the
// PAYBY and ACCTCAT lists in writeDemoLookups. A payby of TERMS also brings payment terms and a
// credit limit, and caterer a percentage. Account numbers follow the order of the rows, so
// inserting one renumbers those after it.
struct DemoCustomer {
    const char* company;
    const char* first;
    const char* last;
    const char* addr;
    const char* city;
    const char* zip;
    const char* phone;
    const char* acctcat;
    const char* payby;
    bool caterer;
};

// Every name, street and number below is made up.
const DemoCustomer kDemoCustomers[] = {
    {"", "Marla", "Quenby", "14 Larkspur Ln", "Fennwick", "66011", "555-201-0101", "RESIDENT",
     "CREDITCARD", false},
    {"", "Tobias", "Wrenfield", "220 Old Mill Rd", "Fennwick", "66011", "555-201-0102", "RESIDENT",
     "CASH", false},
    {"Bluefinch Catering", "Odile", "Marchbank", "9 Commerce Ct", "Fennwick", "66012",
     "555-201-0103", "BUSINESS", "TERMS", true},
    {"", "Priya", "Hollowell", "73 Birchway Dr", "Ashgrove", "66020", "555-201-0104", "RESIDENT",
     "CHECK", false},
    {"Copperleaf Events", "Dante", "Ruskin", "1800 Harbor Blvd", "Ashgrove", "66021",
     "555-201-0105", "PLANNER", "TERMS", false},
    {"", "Greta", "Umberly", "5 Thistle Pl", "Ashgrove", "66020", "555-201-0106", "RESIDENT",
     "CREDITCARD", false},
    {"St. Alder Parish Hall", "Frances", "Oakhurst", "300 Chapel St", "Fennwick", "66013",
     "555-201-0107", "NONPROFIT", "CHECK", false},
    {"", "Hector", "Vallance", "61 Quarry Rd", "Millbrook", "66030", "555-201-0108", "RESIDENT",
     "CASH", false},
    {"Sunny Acres Day School", "Ines", "Pellworth", "412 Meadow Ave", "Millbrook", "66031",
     "555-201-0109", "SCHOOL", "TERMS", false},
    {"", "Jasper", "Tillingham", "8 Foxglove Ct", "Millbrook", "66030", "555-201-0110", "RESIDENT",
     "CREDITCARD", false},
    {"Harvest Table Caterers", "Kendra", "Ashby-Lowe", "77 Depot St", "Fennwick", "66012",
     "555-201-0111", "BUSINESS", "TERMS", true},
    {"", "Lionel", "Brackwater", "19 Heron Way", "Ashgrove", "66022", "555-201-0112", "RESIDENT",
     "CHECK", false},
    {"", "Mirela", "Dunstable", "250 Pine Ridge Rd", "Millbrook", "66032", "555-201-0113",
     "RESIDENT", "CREDITCARD", false},
    {"Northgate Rotary Club", "Nolan", "Easterby", "PO Box 112", "Fennwick", "66011",
     "555-201-0114", "NONPROFIT", "CHECK", false},
    {"", "Opal", "Fairweather", "3 Lantern Sq", "Fennwick", "66013", "555-201-0115", "RESIDENT",
     "CASH", false},
    {"Gable & Vine Weddings", "Piers", "Gollancy", "60 Orchard St", "Ashgrove", "66021",
     "555-201-0116", "PLANNER", "TERMS", false},
    {"", "Rosalind", "Harrowgate", "91 Elmstead Rd", "Millbrook", "66030", "555-201-0117",
     "RESIDENT", "CREDITCARD", false},
    {"", "Silas", "Ingleby", "27 Kestrel Dr", "Ashgrove", "66020", "555-201-0118", "RESIDENT",
     "CHECK", false},
    {"Ridgeview Golf Club", "Thea", "Jorvald", "1 Fairway Dr", "Millbrook", "66033", "555-201-0119",
     "BUSINESS", "TERMS", false},
    {"", "Umar", "Kettleby", "44 Willowbend Ct", "Fennwick", "66012", "555-201-0120", "RESIDENT",
     "CREDITCARD", false},
    {"", "Vera", "Lindqvist-Moor", "138 Sparrow Ln", "Ashgrove", "66022", "555-201-0121",
     "RESIDENT", "CASH", false},
    {"Maple Street Block Party", "Walt", "Mossgiel", "Maple St & 4th", "Fennwick", "66011",
     "555-201-0122", "TEMP", "CASH", false},
    {"", "Xenia", "Northcott", "12 Clover Hill", "Millbrook", "66031", "555-201-0123", "RESIDENT",
     "CHECK", false},
    {"Brightwater Library", "Yusuf", "Ormsby", "500 Main St", "Ashgrove", "66020", "555-201-0124",
     "NONPROFIT", "TERMS", false},
    {"", "Zelda", "Penhallow", "7 Juniper Way", "Fennwick", "66013", "555-201-0125", "RESIDENT",
     "CREDITCARD", false},
    {"", "Amos", "Quill", "83 Cedar Knoll", "Millbrook", "66032", "555-201-0126", "RESIDENT",
     "CASH", false},
    {"Tallow & Thyme Bistro", "Beatrix", "Rainsford", "210 River St", "Fennwick", "66012",
     "555-201-0127", "BUSINESS", "TERMS", true},
    {"", "Cyrus", "Saltonstall", "56 Aspen Row", "Ashgrove", "66021", "555-201-0128", "RESIDENT",
     "CHECK", false},
    {"", "Delphine", "Thackery", "4 Harbor View", "Ashgrove", "66022", "555-201-0129", "RESIDENT",
     "CREDITCARD", false},
    {"Millbrook Fire Auxiliary", "Emory", "Upwood", "15 Station Rd", "Millbrook", "66030",
     "555-201-0130", "NONPROFIT", "CHECK", false},
    {"", "Flora", "Vantongeren", "99 Bramble Ct", "Fennwick", "66011", "555-201-0131", "RESIDENT",
     "CASH", false},
    {"", "Gideon", "Whitlow", "31 Poplar St", "Millbrook", "66033", "555-201-0132", "TEMP", "CASH",
     false},
};

// Venues have no customer record: they become delivery locations under one shared account,
// numbered in the order of the rows.
struct DemoVenue {
    const char* company;
    const char* addr;
    const char* city;
    const char* zip;
    const char* phone;
};

const DemoVenue kDemoVenues[] = {
    {"Fennwick Town Green Pavilion", "1 Green St", "Fennwick", "66011", "555-301-0001"},
    {"Ashgrove Riverside Park", "400 River Rd", "Ashgrove", "66021", "555-301-0002"},
    {"Millbrook Grange Hall", "22 Grange Rd", "Millbrook", "66030", "555-301-0003"},
};

// The first letters of the demo's item and kit numbers, each once, in alphabetical order.
std::string demoItemStarters() {
    // Gathers the initials in order of appearance and sorts them at the end; the present items and
    // kits give "BCDFHKLPST", the K coming from the kits alone. Numbers must not be empty, as the
    // first character is taken unchecked.
    std::string letters;
    const auto add = [&letters](const char* number) {
        if (letters.find(number[0]) == std::string::npos) {
            letters += number[0];
        }
    };
    for (const DemoItem& item : kDemoItems)
        add(item.number);
    for (const DemoKit& kit : kDemoKits)
        add(kit.number);
    std::sort(letters.begin(), letters.end());
    return letters;
}

// The description the demo's PAYBY list gives a pay-by code.
const char* demoPayByDescription(std::string_view code) {
    // The texts repeat the PAYBY list in writeDemoLookups, because the customer record stores code
    // and description side by side. Change both places together.
    if (code == "CASH")
        return "Cash";
    if (code == "CHECK")
        return "Check";
    if (code == "CREDITCARD")
        return "Credit card";
    // Any code not matched above ends up here, not just TERMS, so a new pay-by code needs its own
    // case.
    return "TERMS";
}

// Pads with zeros on the left: 2 becomes "000002". The size test keeps the unsigned subtraction
// from wrapping round for longer numbers; 1234567 is returned whole, with seven digits.
std::string sixDigits(int number) {
    std::string text = std::to_string(number);
    return std::string(text.size() < 6 ? 6 - text.size() : 0, '0') + text;
}

void writeDemoLookups(OpenTable& lookup) {
    // Flattened into one record per code, with its category repeated. Other demo data relies on
    // these codes: customers on PAYBY, TERMS and ACCTCAT, item prices on TIMEUNIT, and locations
    // on TAXRATES, where 7.00 and 6.00 must agree with the rates written beside CITY and COUNTY.
    const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> categories[] = {
        {"PAYBY",
         {{"CASH", "Cash"}, {"CHECK", "Check"}, {"CREDITCARD", "Credit card"}, {"TERMS", "TERMS"}}},
        {"TERMS", {{"NET10", "Net 10 days"}, {"NET30", "Net 30 days"}, {"COD", "Due on delivery"}}},
        {"SHIPBY",
         {{"DELIVER", "Delivery and pick-up"},
          {"WILLCALL", "WILL CALL"},
          {"DROPONLY", "Delivery only"}}},
        {"TIMEUNIT", {{"DAY", "One day"}, {"WEEKEND", "Weekend"}, {"WEEK", "One week"}}},
        {"TAXRATES", {{"CITY", "7.00"}, {"COUNTY", "6.00"}, {"EXEMPT", "0.00"}}},
        {"EVENTTYPE",
         {{"WEDDING", "Wedding"},
          {"BIRTHDAY", "Birthday party"},
          {"CORPORATE", "Corporate event"},
          {"FUNDRAISER", "Fundraiser"},
          {"GRADUATION", "Graduation"}}},
        {"ACCTCAT",
         {{"RESIDENT", "Residential"},
          {"BUSINESS", "Business"},
          {"PLANNER", "Event planner"},
          {"NONPROFIT", "Non-profit"},
          {"SCHOOL", "School"},
          {"TEMP", "One-time customer"}}},
        {"AD/SOURCE",
         {{"WEB", "Web site"},
          {"REFERRAL", "Referral"},
          {"REPEAT", "Repeat customer"},
          {"DIRECTORY", "Business directory"}}},
        {"AGECAT",
         {{"CURRENT", "Current"}, {"30DAYS", "Over 30 days"}, {"60DAYS", "Over 60 days"}}},
        {"MULTIPAYOP", {{"CASH", "Cash"}, {"CHECK", "Check"}, {"CREDITCARD", "Credit card"}}},
    };
    for (const auto& [category, codes] : categories) {
        for (const auto& [code, data] : codes)
            append(lookup, {{Lookup::lucategory, Value(category)},
                            {Lookup::lucode, Value(code)},
                            {Lookup::ludata, Value(data)}});
    }
}

void writeDemoCompany(Store& data, Stores& stores, const CatalogContext& context) {
    auto dataStore = stores.shared(Folder::Data);
    // Covers everything written to the data and inventory folders below, up to the commit. The
    // workstation table lies in the control folder's store and is written after it.
    engine::StoreTransaction transaction(data);

    // The company controls: name and address, sales tax as charge 1, delivery as charge 5,
    // ledger codes, and the six hold reasons.
    {
        OpenTable company(dataStore, CoCtrl::kTable, UseMode::Exclusive);
        // Moves to the record that CoCtrl::writeDefaults made. The replace calls that follow
        // change only the fields they name, so the other defaults remain.
        company.goTop();
        company.replace({
            {CoCtrl::co_name, Value("Fennwick Party & Tent Rentals")},
            {CoCtrl::addrline1, Value("2150 Industrial Pkwy")},
            {CoCtrl::city, Value("Fennwick")},
            {CoCtrl::state, Value("KS")},
            {CoCtrl::zip, Value("66011")},
            {CoCtrl::phone_1, Value("555-201-0000")},
            {CoCtrl::storecd, Value("MAIN")},
            {CoCtrl::acctcat, Value("RESIDENT")},
            {CoCtrl::taxrentals, Value(true)},
            {CoCtrl::waiveprcnt, Value(8.0)},
            {CoCtrl::lc_rent, Value("4000")},
            {CoCtrl::lc_sale, Value("4100")},
            {CoCtrl::lc_tax, Value("2200")},
            {CoCtrl::lc_freight, Value("4200")},
            {CoCtrl::lc_waiver, Value("4300")},
            {CoCtrl::lc_cash, Value("1000")},
            {CoCtrl::lc_ar, Value("1200")},
            {CoCtrl::lc_advance, Value("2300")},
        });
        company.replace(CoCtrl::chrgname(1), Value("Sales Tax"));
        // The same 7.0 appears as the CITY rate in the lookup list and as the tax rate of the
        // customers' locations; change the three together.
        company.replace(CoCtrl::misc_chrg(1), Value(7.0));
        company.replace(CoCtrl::chrgname(5), Value("Delivery"));
        company.replace(CoCtrl::misc_chrg(5), Value(45.0));
        company.replace(CoCtrl::chrgname(6), Value("Delivery over 500 lb"));
        company.replace(CoCtrl::misc_chrg(6), Value(10.0));
        const char* reasons[] = {"WAIT LIST",   "CANCELLED",        "CREDIT CHECK",
                                 "DEPOSIT DUE", "PRICE QUOTE ONLY", "SITE VISIT NEEDED"};
        // The fields are numbered from 1 and the array from 0, hence n - 1. The array must hold as
        // many reasons as the loop counts.
        for (int n = 1; n <= 6; ++n)
            company.replace(CoCtrl::whyhold(n), Value(reasons[n - 1]));
        // Item numbers begin with these letters: typed in an Item cell they are looked up as
        // item numbers, not as descriptions.
        company.replace(CoCtrl::pnstarters, Value(demoItemStarters()));
        CoCtrl::writeHeadingLines(company);
    }
    {
        OpenTable ledger(dataStore, LdgrMstr::kTable, UseMode::Exclusive);
        // These are exactly the eight codes given to the company record above. The items use two
        // of them, 4000 for rentals and 4100 for sales.
        const std::pair<const char*, const char*> accounts[] = {
            {"1000", "Cash"},     {"1200", "Receivables"},   {"2200", "Sales tax"},
            {"2300", "Advances"}, {"4000", "RENT"},          {"4100", "SALE"},
            {"4200", "Delivery"}, {"4300", "Damage waiver"},
        };
        for (const auto& [code, name] : accounts)
            append(ledger, {{LdgrMstr::lc, Value(code)}, {LdgrMstr::acctname, Value(name)}});
    }
    {
        OpenTable lookup(dataStore, Lookup::kTable, UseMode::Exclusive);
        writeDemoLookups(lookup);
    }

    // Customers from 000002 on, each with a delivery location of its own; the common venues
    // stand under the venue account.
    {
        OpenTable customers(dataStore, AcctInfo::kTable, UseMode::Exclusive);
        OpenTable locations(dataStore, ShipTo::kTable, UseMode::Exclusive);
        // 000001 is taken by the cash customer, so the 32 customers of the table get 000002 to
        // 000033.
        int number = 2;
        for (const DemoCustomer& c : kDemoCustomers) {
            const std::string account = sixDigits(number++);
            // Decides the terms code, its text and the credit limit together: NET30 with 2500 for
            // customers who pay by TERMS, blank and 0 for the others. The string_view makes ==
            // compare the characters and not the two addresses.
            const bool terms = std::string_view(c.payby) == "TERMS";
            // The type number is the abbreviation plus the account: CB000002 for the first
            // customer here and CS000002 for the matching location below.
            append(customers, {{AcctInfo::acctnum, Value(account)},
                               {AcctInfo::accttype, Value("CUSTOMER")},
                               {AcctInfo::typeabbr, Value("CB")},
                               {AcctInfo::accttypnum, Value("CB" + account)},
                               {AcctInfo::company, Value(c.company)},
                               {AcctInfo::firstname, Value(c.first)},
                               {AcctInfo::lastname, Value(c.last)},
                               {AcctInfo::addr1, Value(c.addr)},
                               {AcctInfo::city, Value(c.city)},
                               {AcctInfo::state, Value("KS")},
                               {AcctInfo::zip, Value(c.zip)},
                               {AcctInfo::phone, Value(c.phone)},
                               {AcctInfo::acctcat, Value(c.acctcat)},
                               {AcctInfo::typepaycd, Value(c.payby)},
                               {AcctInfo::typepay, Value(demoPayByDescription(c.payby))},
                               {AcctInfo::termscd, Value(terms ? "NET30" : "")},
                               {AcctInfo::terms, Value(terms ? "Net 30 days" : "")},
                               {AcctInfo::taxsw, Value(true)},
                               {AcctInfo::taxblswtch, Value("Y")},
                               {AcctInfo::caterer, Value(c.caterer)},
                               {AcctInfo::caterprcnt, Value(c.caterer ? 10.0 : 0.0)},
                               {AcctInfo::crlimit, Value(terms ? 2500.0 : 0.0)}});
            // Repeats the customer's name and address as a location. Each account has just this
            // one, so its location number is 000001 every time.
            append(locations, {{ShipTo::acctnum, Value(account)},
                               {ShipTo::locatnum, Value("000001")},
                               {ShipTo::accttype, Value("SHIPTO")},
                               {ShipTo::typeabbr, Value("CS")},
                               {ShipTo::accttypnum, Value("CS" + account)},
                               {ShipTo::company, Value(c.company)},
                               {ShipTo::firstname, Value(c.first)},
                               {ShipTo::lastname, Value(c.last)},
                               {ShipTo::addr1, Value(c.addr)},
                               {ShipTo::city, Value(c.city)},
                               {ShipTo::state, Value("KS")},
                               {ShipTo::zip, Value(c.zip)},
                               {ShipTo::phone, Value(c.phone)},
                               {ShipTo::taxcat, Value("CITY")},
                               {ShipTo::taxrate, Value(7.0)}});
        }
        // All venues share one account, so the location number is what tells them apart: 000001 to
        // 000003.
        int venue = 1;
        for (const DemoVenue& v : kDemoVenues) {
            append(locations,
                   {{ShipTo::acctnum, Value(ShipTo::kVenueAccount)},
                    {ShipTo::locatnum, Value(sixDigits(venue++))},
                    {ShipTo::accttype, Value("SHIPTO")},
                    {ShipTo::typeabbr, Value("CS")},
                    {ShipTo::accttypnum, Value("CS" + std::string(ShipTo::kVenueAccount))},
                    {ShipTo::company, Value(v.company)},
                    {ShipTo::addr1, Value(v.addr)},
                    {ShipTo::city, Value(v.city)},
                    {ShipTo::state, Value("KS")},
                    {ShipTo::zip, Value(v.zip)},
                    {ShipTo::phone, Value(v.phone)},
                    {ShipTo::taxcat, Value("COUNTY")},
                    {ShipTo::taxrate, Value(6.0)}});
        }
    }

    // Items with prices by time unit, and kits made of them.
    {
        // The inventory folder resolves to the data store, so items and kits fall under the same
        // transaction as the customers.
        OpenTable items(stores.shared(Folder::Inventory), Invt::kTable, UseMode::Exclusive);
        for (const DemoItem& item : kDemoItems) {
            // Selects the ledger code, the cost and the cleanup hours. A rental is costed at three
            // times its day price, so TENT2020 at 325.00 gives 975.00; a sale item at half its
            // price, so FUELCAN at 2.50 gives 1.25.
            const bool rent = std::string_view(item.salescat) == "RENT";
            append(items, {{Invt::part_numbr, Value(item.number)},
                           {Invt::desc, Value(item.desc)},
                           {Invt::salescat, Value(item.salescat)},
                           {Invt::category, Value(item.category)},
                           {Invt::abbrcat, Value(std::string(item.category).substr(0, 4))},
                           {Invt::ledgercode, Value(rent ? "4000" : "4100")},
                           {Invt::on_hand, Value(item.onHand)},
                           {Invt::price, Value(item.price)},
                           {Invt::cost, Value(item.price * (rent ? 3.0 : 0.5))},
                           {Invt::weight, Value(item.weight)},
                           {Invt::taxable, Value("Y")},
                           {Invt::taxsw, Value(true)},
                           {Invt::cleanuphrs, Value(rent ? 24.0 : 0.0)}});
            // Adds time-unit prices to the record just appended. TENT2020 gets DAY 325, WEEKEND
            // 450 and WEEK 900. The sale items have 0 here and keep their flat price alone.
            if (item.weekend > 0) {
                items.replace({{Invt::tmupricing, Value(true)}});
                items.replace(Invt::timeunit(1), Value("DAY"));
                items.replace(Invt::tmuprice(1), Value(item.price));
                items.replace(Invt::timeunit(2), Value("WEEKEND"));
                items.replace(Invt::tmuprice(2), Value(item.weekend));
                if (item.week > 0) {
                    items.replace(Invt::timeunit(3), Value("WEEK"));
                    items.replace(Invt::tmuprice(3), Value(item.week));
                }
            }
        }
        // The item table is still open, because every kit is written to both: a header among the
        // items and its lines here.
        OpenTable kits(stores.shared(Folder::Inventory), Kit::kTable, UseMode::Exclusive);
        for (const DemoKit& kit : kDemoKits) {
            // The header is an ordinary rental item with the kit flag set, so a kit is found under
            // its number like any item. Stock, cost and weight are not given for it.
            append(items, {{Invt::part_numbr, Value(kit.number)},
                           {Invt::desc, Value(kit.desc)},
                           {Invt::salescat, Value("RENT")},
                           {Invt::category, Value("PACKAGES")},
                           {Invt::abbrcat, Value("PACK")},
                           {Invt::ledgercode, Value("4000")},
                           {Invt::price, Value(kit.price)},
                           {Invt::taxable, Value("Y")},
                           {Invt::taxsw, Value(true)},
                           {Invt::kit, Value(true)}});
            // Starts again for each kit. The code is the last three of six digits: 1 becomes
            // "000001" and then "001". From 1000 lines on, the codes would repeat.
            int sequence = 1;
            for (const DemoKitLine& line : kit.lines)
                append(kits, {{Kit::kit, Value(kit.number)},
                              {Kit::kitdesc, Value(kit.desc)},
                              {Kit::item, Value(line.item)},
                              {Kit::qty, Value(line.qty)},
                              {Kit::seqcode, Value(sixDigits(sequence++).substr(3))}});
        }
    }
    // Placed after the blocks above, so their tables have gone out of scope by the time the data
    // is committed.
    transaction.commit();

    // The workstation record, set up to start in RENT mode without the first-run questions,
    // printing its invoices as PDF files named by the order number in the temp folder.
    stores.at(Folder::Control).createTable(WS::definition(context));
    // The tables step made only the empty template in the temp folder, so the demo creates a
    // second table in the control folder and opens that one to fill in its record.
    OpenTable workstation(stores.shared(Folder::Control), WS::kTable, UseMode::Exclusive);
    append(workstation, {{WS::wsid, Value("WS1")},
                         {WS::startmode, Value("RENT")},
                         {WS::pdfprinter, Value("*")},
                         {WS::pdffname, Value("*")},
                         {WS::wsivcprtr, Value("PDF995")}});
}

} // namespace

} // namespace zentu::data
