// The upgrade steps that keep the tables in their current format. Start-up calls one upgrade
// function per table just before it first uses that table; each runs the table's steps in their
// fixed order on the table as the caller opened it (shared, in a work area of the program).
//
// One step: it is due when the table has no field that its guard names (the prefix field test
// of data/field_tests.h), or, for a few steps, when a width or type test says so. A due step
// with a question asks it ("Okay to proceed?" under the warning line, the step's title above);
// any answer but Yes leaves the table as it is, and the step is due again at the next start.
// Then the table is reopened for exclusive use in the same work area, its structure is
// changed, and it goes back to the use the caller's table wants (shared, buffered or not).
//
// EXCLUSIVE USE TRAP. A structure change rewrites every record of the table. It is made only
// while this program holds the table exclusively: when another workstation has the table open,
// the reopening fails, the failure goes to the error handler (Globals::errorHandler) and the
// table's remaining steps are left for the next start, with nothing changed. Without an error
// handler installed the engine's TableInUse reaches the caller. No record is ever removed; the
// only columns that go are the ones a step drops by name.
#pragma once

#include "engine/open_table.h"
#include "engine/schema.h"
#include "shell/globals.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentu::shell {

// The question of a step: its warning line and its title.
struct UpgradeQuestion {
    std::string warning;
    std::string title;
};

struct UpgradeStep {
    // The field test; the step is due when no field of the table begins with it. A width or
    // type step names its test here ("width of acctcat").
    std::string guard;
    // When set, decides instead of the field test whether the step is due (width and type
    // steps).
    std::function<bool(const std::vector<engine::FieldDef>&)> dueWhen;
    // The structure change, in order. A drop of a field the table lacks is left out.
    std::vector<engine::FieldChange> changes;
    std::optional<UpgradeQuestion> question;
    // Work that belongs to the step, run after the change while the table is still held
    // exclusively (a seed, a tag, trimming).
    std::function<void(Globals&, engine::OpenTable&)> then;
};

enum class StepOutcome {
    NotDue,   // the table already has what the step adds
    Done,     // the change was made
    Declined, // the user did not answer Yes; due again at the next start
    Refused,  // exclusive use was refused (another workstation has the table open)
};

struct StepResult {
    std::string step; // the step's guard
    StepOutcome outcome = StepOutcome::NotDue;
};
using UpgradeResults = std::vector<StepResult>;

// One line per step that was due: "<step> done", "<step> declined" or "<step> refused".
std::string describe(const UpgradeResults& results);

// The use a table goes back to after its steps.
struct UseAfterUpgrade {
    engine::UseMode mode = engine::UseMode::Shared;
    engine::Buffering buffering = engine::Buffering::None;
};

// Runs `steps` in order on `table`. After each step that was made, the table is reopened with
// `after`. A refusal leaves the remaining steps undone (reported as refused, not asked).
// On return the table is open as `after` says (or as the caller opened it when nothing was
// made) on the record it stood on.
UpgradeResults runUpgradeSteps(Globals& g, engine::OpenTable& table,
                               const std::vector<UpgradeStep>& steps, UseAfterUpgrade after);

// Seals the card values (data/card_fields.h) that `table` holds in the clear, as an older
// installation kept them. A sealed value is left as it is, so this runs at every start; a table
// without card fields is left alone. All or nothing, in one transaction: an engine failure goes
// to the error handler, and a key that cannot be had (or a field too narrow for a sealed value)
// is told to the user under "Card data not protected"; the values then stay as they were, to be
// sealed at a later start. Once nothing is left clear the table is marked sealed, and later
// starts look only at the records added since (data::sealedRecords). The table is left on the
// record it stood on.
void sealClearCardValues(Globals& g, engine::OpenTable& table);

// The company switches that decide whether some steps exist at all.
struct UpgradeSwitches {
    bool addpforms = false;  // WS gets printer slots 4 to 6
    bool chrg2bycus = false; // Order and AcctInfo get nochrg2
    bool picktools1 = false; // OrdItem gets notonpick and addendum
};
// The switches as the company record in `coctrl` holds them (false where a field is missing).
UpgradeSwitches upgradeSwitches(const engine::OpenTable& coctrl);

// The step lists, in order, as the upgrade functions below run them (for tests and for
// callers that need to know what a table's current format adds).
std::vector<UpgradeStep> dirListSteps();
std::vector<UpgradeStep> miscDataSteps();
std::vector<UpgradeStep> euisSteps();
std::vector<UpgradeStep> coCtrlSteps();
std::vector<UpgradeStep> wsSteps(const UpgradeSwitches& switches);
std::vector<UpgradeStep> orderSteps(const UpgradeSwitches& switches);
std::vector<UpgradeStep> ordItemSteps(const UpgradeSwitches& switches);
std::vector<UpgradeStep> vendorSteps();
std::vector<UpgradeStep> acctInfoSteps(const UpgradeSwitches& switches);
std::vector<UpgradeStep> shipToSteps();
std::vector<UpgradeStep> workingLineSteps();
std::vector<UpgradeStep> invtSteps();
std::vector<UpgradeStep> invtTracSteps();
std::vector<UpgradeStep> emailHistSteps();
std::vector<UpgradeStep> ivcMasSteps();
std::vector<UpgradeStep> ivcRecapSteps();
std::vector<UpgradeStep> cmAvailSteps();
std::vector<UpgradeStep> siteInfoSteps();
std::vector<UpgradeStep> intSalesSteps();
std::vector<UpgradeStep> availSteps();
std::vector<UpgradeStep> availDtlSteps();
std::vector<UpgradeStep> xSubRentSteps(bool inSharedFolder);
std::vector<UpgradeStep> cmAvlDtlSteps();

// The upgrade of each table. Requires: the table open in `table` (a work area of g), shared
// unless said otherwise. Each returns what its steps did.

// DirList: each step goes back to shared use with row buffering.
UpgradeResults upgradeDirList(Globals& g, engine::OpenTable& table);
// MiscData, held exclusively for the whole run: it stays so.
UpgradeResults upgradeMiscData(Globals& g, engine::OpenTable& table);
// EUIS: afterwards shared without buffering.
UpgradeResults upgradeEUIS(Globals& g, engine::OpenTable& table);
// Co-Ctrl: first the one-time move of the delivery charges (when charges 2 and 3 are both
// named for shipping or delivery), then the steps; afterwards it is shared with row buffering,
// gvWsIdULen takes wsidulen, and an empty (or pre-1999) lastrolldt becomes January 1 of this
// year.
UpgradeResults upgradeCoCtrl(Globals& g, engine::OpenTable& table);
// WS: afterwards shared without buffering.
UpgradeResults upgradeWS(Globals& g, engine::OpenTable& table, const UpgradeSwitches& switches);

// The order and customer tables: afterwards shared with row buffering. The order and customer
// upgrades end by sealing the card values their table holds in the clear.
UpgradeResults upgradeOrder(Globals& g, engine::OpenTable& table, const UpgradeSwitches& switches);
UpgradeResults upgradeOrdItem(Globals& g, engine::OpenTable& table,
                              const UpgradeSwitches& switches);
UpgradeResults upgradeVendor(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeAcctInfo(Globals& g, engine::OpenTable& table,
                               const UpgradeSwitches& switches);
UpgradeResults upgradeShipTo(Globals& g, engine::OpenTable& table);
// The working line cursors TmpItems and VuItems, held exclusively: they stay so.
UpgradeResults upgradeWorkingLines(Globals& g, engine::OpenTable& table);

// Inventory, journal, posting and availability tables. Invt ends shared with row buffering,
// SiteInfo read-only, the others shared without buffering.
UpgradeResults upgradeInvt(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeInvtTrac(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeEmailHist(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeIvcMas(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeIvcRecap(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeCmAvail(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeSiteInfo(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeIntSales(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeAvail(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeAvailDtl(Globals& g, engine::OpenTable& table);
UpgradeResults upgradeCmAvlDtl(Globals& g, engine::OpenTable& table);
// XSubRent: `inSharedFolder` chooses the wording of its question; `justMade` says that the
// table was made in this run. When it was just made or its step was taken, its three tags are
// built (replacing any of the same name) under exclusive use; then it is shared again.
UpgradeResults upgradeXSubRent(Globals& g, engine::OpenTable& table, bool inSharedFolder,
                               bool justMade);

} // namespace zentu::shell
