#include "shell/format_installs.h"

#include "data/field_tests.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "shell/error_handler.h"
#include "shell/folders.h"
#include "shell/index_rebuild.h"
#include "shell/open_dbfs.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace zentu::shell {

using engine::OpenTable;
using engine::Store;
using engine::UseMode;
using Kind = FormatInstall::Kind;
using data::Folder;

namespace {

constexpr std::string_view kEveryone =
    "You will need to make sure EVERYONE else is out of ALL Zentu applications.";

// Moves a shipped format from `from` into `to` (replacing one there), when `from` has it.
bool moveShipped(Globals& g, const std::shared_ptr<Store>& from, const std::shared_ptr<Store>& to,
                 std::string_view shipped) {
    if (!from || !to || from.get() == to.get() || !from->hasTable(shipped))
        return true;
    return guarded(g, "format install", [&] {
        if (to->hasTable(shipped))
            to->eraseTable(shipped);
        from->copyTable(shipped, *to, shipped);
        from->eraseTable(shipped);
    });
}

bool ask(Globals& g, const FormatInstall& install) {
    return g.dialogs().ask("Exclusive use of files will be required.",
                           {std::string(install.firstLine), std::string(install.secondLine),
                            "Do you want to continue."}) == platform::Answer::Yes;
}

void showNote(Globals& g, const FormatInstall& install) {
    if (!install.note.empty())
        g.dialogs().wait({std::string(install.note), {}, false, true});
}

// The writes of an install of most tables, one transaction of the store: stopped anywhere (a
// failure, the program killed), it leaves the table as it was and the shipped format empty, and
// a retry by the error handler starts it again from the beginning. Without `moveRecords` (an
// interrupted run already moved them) only the shipped format's rename and the tags are left.
void installWrites(Store& store, const FormatInstall& install, const std::string& table,
                   const std::vector<engine::TagDef>& tags, bool moveRecords = true) {
    engine::StoreTransaction step(store);
    if (moveRecords) {
        if (store.hasTable(install.backup))
            store.eraseTable(install.backup);
        store.copyTable(table, store, install.backup);
        store.appendFrom(install.shipped, store, table);
        store.eraseTable(table);
    }
    store.renameTable(install.shipped, table);
    if (install.rebuildTags)
        rebuildTags(store, table, engine::TableDef{table, {}, tags});
    step.commit();
}

InstallOutcome afterWrites(Globals& g, const FormatInstall& install, Store& store,
                           const std::string& table, bool written) {
    if (written && !install.rebuildTags)
        OpenTable once(store.shared_from_this(), table);
    if (!install.note.empty())
        g.dialogs().removeNote();
    return written ? InstallOutcome::Installed : InstallOutcome::Refused;
}

// Back up, append, rename, rebuild: the install of most tables.
InstallOutcome appendInstall(Globals& g, const FormatInstall& install, Store& store) {
    const std::shared_ptr<Store> shared = store.shared_from_this();
    const std::string procedure = "format install " + std::string(install.name);
    g.workAreas().closeTable(store, install.table);
    std::unique_ptr<OpenTable> held;
    if (!guarded(g, procedure, [&] {
            held = std::make_unique<OpenTable>(shared, install.table, UseMode::Exclusive);
        }))
        return InstallOutcome::Refused;
    const std::string table = held->tableName();
    const std::vector<engine::TagDef> tags = held->tags();

    showNote(g, install);
    // Held until the writes are done, so that no record can reach the old table after its copy.
    const bool written = guarded(g, procedure, [&] { installWrites(store, install, table, tags); });
    held.reset();
    return afterWrites(g, install, store, table, written);
}

// An older run of the program wrote an install's steps one by one, and one that was stopped
// half way left one of two states behind, each with the table's records both in the backup
// and in the shipped format (which comes empty):
// - stopped after the append, with the table still whole: the shipped format is emptied again,
//   so that the install (asked again) does not move the records twice;
// - stopped after the erase, with the table gone: the install is finished without asking
//   again, since the user agreed to it and start-up cannot go on without the table.
// Returns the install's outcome when the repair ends it (finished, nothing to install, or a
// failure that went to the error handler); nullopt when the install goes on to its question.
std::optional<InstallOutcome> repairInterruptedRun(Globals& g, const FormatInstall& install,
                                                   Store& store) {
    const std::shared_ptr<Store> shared = store.shared_from_this();
    const std::string procedure = "format install " + std::string(install.name);
    const auto records = [&](std::string_view table) {
        return OpenTable(shared, table, UseMode::ReadOnly).recordCount();
    };
    if (store.hasTable(install.table)) {
        const bool emptied = guarded(g, procedure, [&] {
            if (records(install.shipped) > 0)
                OpenTable(shared, install.shipped, UseMode::Exclusive).zap();
        });
        return emptied ? std::nullopt : std::optional(InstallOutcome::Refused);
    }
    // A missing table with an older backup beside a fresh shipped format is not a stopped
    // install: nothing is made up from the old backup.
    const std::optional<bool> stopped = guarded(g, procedure, [&] {
        return store.hasTable(install.backup) &&
               records(install.backup) == records(install.shipped);
    });
    if (!stopped)
        return InstallOutcome::Refused;
    if (!*stopped)
        return InstallOutcome::NotShipped;
    showNote(g, install);
    const std::string table(install.table);
    const bool finished = guarded(g, procedure, [&] {
        installWrites(store, install, table, store.definition(install.backup).tags, false);
    });
    return afterWrites(g, install, store, table, finished);
}

// The help: the shipped table replaces the old one whole, and the old one becomes the backup.
InstallOutcome replaceInstall(Globals& g, const FormatInstall& install, Store& store) {
    g.workAreas().closeTable(store, install.table);
    std::unique_ptr<OpenTable> held;
    const std::string procedure = "format install " + std::string(install.name);
    if (store.hasTable(install.table) && !guarded(g, procedure, [&] {
            held = std::make_unique<OpenTable>(store.shared_from_this(), install.table,
                                               UseMode::Exclusive);
        }))
        return InstallOutcome::Refused;
    // One transaction, so that a stopped replacement never leaves the program without its help.
    const bool replaced = guarded(g, procedure, [&] {
        engine::StoreTransaction step(store);
        if (store.hasTable(install.backup))
            store.eraseTable(install.backup);
        if (store.hasTable(install.table))
            store.renameTable(install.table, install.backup);
        store.renameTable(install.shipped, install.table);
        step.commit();
    });
    held.reset();
    if (!replaced)
        return InstallOutcome::Refused;
    OpenTable once(store.shared_from_this(), install.table);
    return InstallOutcome::Installed;
}

// The workstation record: the data folder's shipped format stays there for the other
// workstations; this workstation's record is backed up and appended into a copy of it.
InstallOutcome workstationInstall(Globals& g, const FormatInstall& install, Store& data) {
    const std::shared_ptr<Store> control = existingStore(g, Folder::Control);
    if (!control || !control->hasTable(install.table))
        return InstallOutcome::Refused;
    g.workAreas().closeTable(*control, install.table);
    const std::string procedure = "format install " + std::string(install.name);
    std::unique_ptr<OpenTable> held;
    if (!guarded(g, procedure, [&] {
            held = std::make_unique<OpenTable>(control, install.table, UseMode::Exclusive);
        }))
        return InstallOutcome::Refused;
    const std::string table = held->tableName();
    showNote(g, install);
    // The new record is put together under a working name first, so that the data folder's
    // shipped format is never touched, even when the control folder is the data folder. One
    // transaction of the control folder's store: stopped anywhere, the record stays as it was.
    const std::string work = std::string(install.table) + "_new";
    const bool done = guarded(g, procedure, [&] {
        engine::StoreTransaction step(*control);
        if (control->hasTable(install.backup))
            control->eraseTable(install.backup);
        control->copyTable(table, *control, install.backup);
        if (control->hasTable(work))
            control->eraseTable(work);
        data.copyTable(install.shipped, *control, work);
        control->appendFrom(work, *control, table);
        control->eraseTable(table);
        control->renameTable(work, table);
        step.commit();
    });
    held.reset();
    if (!install.note.empty())
        g.dialogs().removeNote();
    return done ? InstallOutcome::Installed : InstallOutcome::Refused;
}

} // namespace

const std::vector<FormatInstall>& formatInstalls() {
    static const std::vector<FormatInstall> installs = {
        {"NewO", "Order", "newo", "oldo", Folder::Data, true,
         "About to install newest format for Orders File.", kEveryone,
         "Backing up and copying orders.", Kind::Append, true},
        {"NewOI", "OrdItem", "newoi", "oldoi", Folder::Data, true,
         "About to install newest format for Order Items File.", kEveryone,
         "Backing up and copying order items.", Kind::Append, true},
        {"NewIM", "IvcMas", "newIM", "oldim", Folder::Data, false,
         "About to install newest format for the Invoice Master File.", kEveryone,
         "Backing up and copying invoices.", Kind::Append, true},
        {"NewIR", "IvcRecap", "newir", "oldir", Folder::Data, false,
         "About to install newest format for Invoice Recap File.", kEveryone,
         "Backing up and copying invoice recap file.", Kind::Append, true},
        {"NewCo", "Co-Ctrl", "newCo", "oldCo", Folder::Data, true,
         "About to install the newest format for Company Control File.", kEveryone,
         "Backing up and copying Company Controls.", Kind::Append, false},
        {"NewI", "Invt", "NewI", "oldI", Folder::Inventory, true,
         "About to install the newest format for Inventory File.",
         "You will need to make sure EVERYONE else is out of ALL Zentu Order Entry Programs.",
         "Backing up and copying Inventory.", Kind::Append, true},
        {"NewA", "AcctInfo", "NewA", "oldA", Folder::Data, false,
         "About to install the newest format for Customer File.",
         "You will need to make sure EVERYONE else is out of ALL Zentu Programs.",
         "Backing up and copying Customers.", Kind::Append, true},
        {"NewAvD", "AvailDtl", "newAvD", "oldavd", Folder::Inventory, false,
         "About to install newest format for Availability Detail File.", kEveryone,
         "Backing up and copying detail.", Kind::Append, true},
        {"NewAvl", "Avail", "newAvl", "oldavl", Folder::Inventory, false,
         "About to install newest format for Availability File.", kEveryone,
         "Backing up and copying availability file.", Kind::Append, true},
        {"NewHelp", "Help", "NewHelp", "oldhelp", Folder::Data, false,
         "About to install the newest format for Help File.", kEveryone, "", Kind::Replace, false},
        {"NewWs", "WS", "NewWs", "OldWs", Folder::Control, false,
         "About to install the newest format for the Workstation Control File.",
         "You will need to make sure YOU are out of ALL other Zentu applications.",
         "Backing up Workstation Controls.", Kind::Workstation, false},
    };
    return installs;
}

const FormatInstall* findFormatInstall(std::string_view name) {
    const auto& all = formatInstalls();
    auto it = std::find_if(all.begin(), all.end(), [&](const FormatInstall& i) {
        return engine::sameInAnyCase(i.name, name);
    });
    return it == all.end() ? nullptr : &*it;
}

InstallOutcome runFormatInstall(Globals& g, const FormatInstall& install) {
    if (install.kind == Kind::Workstation && g.gvWsUpdtDone)
        return InstallOutcome::Skipped;

    // The shipped format, where the install looks for it: the data folder (moved in first from
    // the program folder), then the table's own folder (moved in from the data folder).
    const std::shared_ptr<Store> data = existingStore(g, Folder::Data);
    if (install.fromProgramFolder &&
        !moveShipped(g, existingStore(g, Folder::Program), data, install.shipped))
        return InstallOutcome::Refused;
    std::shared_ptr<Store> home = data;
    if (install.folder == Folder::Inventory) {
        home = existingStore(g, Folder::Inventory);
        if (!moveShipped(g, data, home, install.shipped))
            return InstallOutcome::Refused;
    }
    if (!home || !home->hasTable(install.shipped))
        return InstallOutcome::NotShipped;
    if (install.kind == Kind::Append) {
        if (const std::optional<InstallOutcome> repaired = repairInterruptedRun(g, install, *home))
            return *repaired;
    }

    if (!ask(g, install))
        return InstallOutcome::Declined;

    switch (install.kind) {
    case Kind::Append:
        return appendInstall(g, install, *home);
    case Kind::Replace:
        return replaceInstall(g, install, *home);
    case Kind::Workstation:
        return workstationInstall(g, install, *home);
    }
    return InstallOutcome::NotShipped;
}

namespace {
InstallOutcome run(Globals& g, std::string_view name) {
    return runFormatInstall(g, *findFormatInstall(name));
}
} // namespace

InstallOutcome NewO(Globals& g) {
    return run(g, "NewO");
}
InstallOutcome NewOI(Globals& g) {
    return run(g, "NewOI");
}
InstallOutcome NewIM(Globals& g) {
    return run(g, "NewIM");
}
InstallOutcome NewIR(Globals& g) {
    return run(g, "NewIR");
}
InstallOutcome NewCo(Globals& g) {
    return run(g, "NewCo");
}
InstallOutcome NewI(Globals& g) {
    return run(g, "NewI");
}
InstallOutcome NewA(Globals& g) {
    return run(g, "NewA");
}
InstallOutcome NewAvD(Globals& g) {
    return run(g, "NewAvD");
}
InstallOutcome NewAvl(Globals& g) {
    return run(g, "NewAvl");
}
InstallOutcome NewHelp(Globals& g) {
    return run(g, "NewHelp");
}
InstallOutcome NewWs(Globals& g) {
    return run(g, "NewWs");
}

} // namespace zentu::shell
