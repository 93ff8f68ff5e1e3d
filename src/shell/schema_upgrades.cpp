/*
 * Brings tables made by older program versions up to the current column layout. For each table a
 * list of steps is built, mostly from its current definition, and runUpgradeSteps works through
 * the list: it tests whether a step is due, asks the user where a question is set, takes the table
 * exclusively, changes the columns, runs any follow-up work and returns the table to its normal
 * use. Steps are judged by the columns present and not by a stored version number, so a run can be
 * repeated and a declined step comes up again. Order within a list matters, since later steps can
 * widen or refill what earlier ones added.
 */
#include "shell/schema_upgrades.h"

#include "data/availability.h"
#include "data/card_fields.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/printing.h"
#include "data/purchasing.h"
#include "shell/error_handler.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>

namespace zentu::shell {

using engine::Buffering;
using engine::FieldChange;
using engine::FieldDef;
using engine::FieldType;
using engine::OpenTable;
using engine::TableDef;
using engine::UseMode;

namespace {

// The questions of the steps.
const UpgradeQuestion kDirList{"No other Zentu Program can be running on this machine.",
                               "Dir List File update needed!"};
const UpgradeQuestion kCompany{"No one else can be using a Zentu program.",
                               "Company File update needed!"};
const UpgradeQuestion kUsers{"No one else can be using a Zentu program.",
                             "User File update needed!"};
const UpgradeQuestion kWorkstationControl{
    "No one else can be using a Zentu program ON THIS COMPUTER.",
    "Workstation Control File update needed!"};
const UpgradeQuestion kWorkstation{"No one else can be using a Zentu program on this workstation.",
                                   "Workstation File update needed!"};
const UpgradeQuestion kOrder{"No one else can be using a Zentu program.",
                             "Order File update needed!"};
const UpgradeQuestion kOrderOE{"No one else can be using Zentu OE.", "Order File update needed!"};
const UpgradeQuestion kItem{"No one else can be using a Zentu program.",
                            "Item File update needed!"};
const UpgradeQuestion kVendor{"No one else can be using Zentu Order Entry.",
                              "Vendor File update needed!"};
const UpgradeQuestion kCustomer{"No one else can be using a Zentu program.",
                                "Customer File update needed!"};
const UpgradeQuestion kDelivery{"No one else can be using a Zentu program.",
                                "Delivery File update needed!"};
const UpgradeQuestion kInvt{"No one else can be using a Zentu program.",
                            "Invt File update needed!"};
const UpgradeQuestion kTracking{"No one else can be using a Zentu program.",
                                "Inventory Tracking File update needed!"};
const UpgradeQuestion kEmail{"No one else can be using a Zentu program.",
                             "Email History file update needed!"};
const UpgradeQuestion kInvoiceMaster{"No one else can be using a Zentu program.",
                                     "Invoice Master File update needed!"};
const UpgradeQuestion kInvoiceHistory{"No one else can be using a Zentu program.",
                                      "Invoice History File update needed!"};
const UpgradeQuestion kCombined{"No one else can be using a Zentu program AT ANY LOCATION.",
                                "Combined Availability File update needed!"};
const UpgradeQuestion kSiteInfo{"No one else can be using a Zentu program.",
                                "Site Information File update needed!"};
const UpgradeQuestion kIntSales{"No one else can be using a Zentu program.",
                                "Internal Sales File update needed!"};
const UpgradeQuestion kAvailLocal{"No one else can be using a Zentu program AT THIS LOCATION.",
                                  "Availability File update needed!"};
const UpgradeQuestion kAvailCompany{"No one else can be using a Zentu program AT ANY LOCATION.",
                                    "Availability File update needed!"};

const std::string kCardsNotProtected = "Card data not protected";

// Used to compare field names without regard to letter case and to turn a guard such as
// "UTypePayOK" into its column name "utypepayok".
std::string lowerCased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string upperCased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string trimmedBoth(const std::string& text) {
    // A text of blanks is answered here, since both searches would give npos and the length below
    // would make no sense. Only spaces are removed, not tabs or line ends.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Compares whole names in any letter case. The pointer leads into the caller's vector and is lost
// as soon as that vector grows or has an element erased; null means the table has no such field.
const FieldDef* findField(const std::vector<FieldDef>& fields, std::string_view name) {
    const std::string wanted = lowerCased(name);
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](const FieldDef& f) { return lowerCased(f.name) == wanted; });
    return it == fields.end() ? nullptr : &*it;
}

// A column as the table's current format defines it: the added column then matches what the
// rest of the program reads and writes. A name the format lacks is a fault of this catalogue.
FieldDef columnOf(const std::vector<FieldDef>& current, std::string_view name) {
    if (const FieldDef* field = findField(current, name))
        return *field;
    throw std::logic_error("upgrade column " + std::string(name) + " is not in the table format");
}

// Leaves change.name empty, because an added column has no existing field to refer to. changesFor
// looks that empty name up as well but ignores the result for additions.
FieldChange add(FieldDef field) {
    FieldChange change;
    change.kind = FieldChange::Kind::Add;
    change.field = std::move(field);
    return change;
}
FieldChange alter(FieldDef field) {
    FieldChange change;
    change.kind = FieldChange::Kind::Alter;
    // The name is copied before the field is moved from; in the other order it would be taken from
    // a moved-from object.
    change.name = field.name;
    change.field = std::move(field);
    return change;
}
FieldChange drop(std::string name) {
    FieldChange change;
    change.kind = FieldChange::Kind::Drop;
    change.name = std::move(name);
    return change;
}
FieldChange rename(std::string from, std::string to) {
    FieldChange change;
    change.kind = FieldChange::Kind::Rename;
    change.name = std::move(from);
    // A rename carries only the new name. Type and width are not filled in here, which is why
    // changesFor copies the present field and replaces just its name.
    change.field.name = std::move(to);
    return change;
}

// Builds a table's step list against its current format.
class Steps {
public:
    explicit Steps(std::vector<FieldDef> current) : m_current(std::move(current)) {}

    // A step guarded by `guard` that adds `columns` (from the current format).
    Steps& adds(std::string guard, std::initializer_list<std::string_view> columns,
                std::optional<UpgradeQuestion> question) {
        UpgradeStep step;
        step.guard = std::move(guard);
        // Columns are looked up while the list is built, so a misspelt name throws before
        // runUpgradeSteps has asked a question or altered a column. Each column gets its current
        // type and width, whatever width it had when it was first introduced.
        for (auto name : columns)
            step.changes.push_back(add(columnOf(m_current, name)));
        step.question = std::move(question);
        m_steps.push_back(std::move(step));
        return *this;
    }
    // The common case: the guard names the one column added.
    Steps& adds(std::string guard, std::optional<UpgradeQuestion> question) {
        // The column name is made before guard is moved into the call below. This form fits only
        // where the guard and the single column are the same word; otherwise the columns must be
        // listed.
        const std::string column = lowerCased(guard);
        return adds(std::move(guard), {column}, std::move(question));
    }
    Steps& step(UpgradeStep step) {
        m_steps.push_back(std::move(step));
        return *this;
    }
    // The last step added, to give it more work.
    UpgradeStep& last() { return m_steps.back(); }
    FieldDef column(std::string_view name) const { return columnOf(m_current, name); }
    // Moves the list out, so the builder is finished with after this call.
    std::vector<UpgradeStep> take() { return std::move(m_steps); }

private:
    std::vector<FieldDef> m_current;
    std::vector<UpgradeStep> m_steps;
};

// A width step: due while `field` exists and is narrower than `width`.
std::function<bool(const std::vector<FieldDef>&)> narrowerThan(std::string field, int width) {
    // The lambda keeps its own copies of name and width, since it outlives the function that
    // builds the step. A missing field is not due: adding it is another step's work. With a target
    // of 200, a field of 50 is due and one of 200 no longer is, which keeps the step from
    // repeating.
    return [field = std::move(field), width](const std::vector<FieldDef>& fields) {
        const FieldDef* f = findField(fields, field);
        return f && f->width < width;
    };
}

bool isDue(const UpgradeStep& step, const std::vector<FieldDef>& fields) {
    // When dueWhen is set it decides alone, and the guard text, such as "width of acctcat", serves
    // only as the step's name in the results. Without it the guard is a field name and the step is
    // due while the table lacks that field. Further columns added under the same guard are not
    // tested, so a new column needs a step of its own, not a place in an old one.
    if (step.dueWhen)
        return step.dueWhen(fields);
    return !data::hasFieldLike(fields, step.guard);
}

// The changes as they apply to this table: a drop or rename of a field it lacks is left out,
// an alter of a field it lacks adds the field as altered (so that an earlier step that was
// declined cannot leave a column narrower than the format wants).
std::vector<FieldChange> changesFor(const std::vector<FieldChange>& changes,
                                    std::vector<FieldDef> fields) {
    // The fields parameter is a private copy that is kept in step with the changes, so each change
    // is judged by the table as the earlier ones will leave it. Take the card step of the orders:
    // with cnum present, the rename puts ccnum into the copy, the alter finds it there, and a new
    // cnum is added. With cnum absent, the rename is left out, the alter turns into an addition of
    // ccnum, and cnum is added all the same.
    std::vector<FieldChange> out;
    for (const FieldChange& change : changes) {
        const FieldDef* present = findField(fields, change.name);
        switch (change.kind) {
        case FieldChange::Kind::Add:
            fields.push_back(change.field);
            out.push_back(change);
            break;
        case FieldChange::Kind::Alter:
            // The copy's width is not updated for an alter, because later changes look at names
            // only.
            if (present) {
                out.push_back(change);
            } else {
                fields.push_back(change.field);
                out.push_back(add(change.field));
            }
            break;
        case FieldChange::Kind::Drop:
            if (present) {
                // The distance from the start of the vector gives the index to erase. After this
                // the pointer no longer leads to the dropped field, so it must not be used again.
                fields.erase(fields.begin() + (present - fields.data()));
                out.push_back(change);
            }
            break;
        case FieldChange::Kind::Rename:
            if (present) {
                // Copied before the erase, which would shift another field into the place the
                // pointer refers to.
                FieldDef renamed = *present;
                fields.erase(fields.begin() + (present - fields.data()));
                renamed.name = change.field.name;
                fields.push_back(renamed);
                out.push_back(change);
            }
            break;
        }
    }
    return out;
}

void writeRecord(OpenTable& table) {
    // Under row buffering a replace stays in the buffer until it is written. Without buffering
    // there is nothing to send, so the same helper serves a step's follow-up work under exclusive
    // use and later work under shared use.
    if (table.buffering() == Buffering::Row)
        table.update();
}

// Positions on the company record (record 1); false when the table is empty.
bool onFirstRecord(OpenTable& table) {
    if (table.recordCount() == 0)
        return false;
    // A table standing on a record is left where it is; just the two ends, where no record can be
    // read, are moved to record 1.
    if (table.eof() || table.bof())
        table.go(1);
    return true;
}

bool namesDelivery(const std::string& name) {
    // Looks for a fragment in any letter case, so "Shipping", "Delivery" and "Truck deliv." all
    // count.
    const std::string upper = upperCased(name);
    return upper.find("SHIP") != std::string::npos || upper.find("DELIV") != std::string::npos;
}

// Charges 5 and 6 are the delivery charges; older companies kept them as charges 2 and 3.
void moveDeliveryCharges(Globals& g, OpenTable& table) {
    using namespace data::CoCtrl;
    const std::string name2 = chrgname(2), name3 = chrgname(3), name5 = chrgname(5),
                      name6 = chrgname(6), amount2 = misc_chrg(2), amount3 = misc_chrg(3),
                      amount5 = misc_chrg(5), amount6 = misc_chrg(6);
    // All eight columns must exist before anything is read or written. A company file that lacks
    // even one of them is left untouched.
    for (const std::string& field :
         {name2, name3, name5, name6, amount2, amount3, amount5, amount6}) {
        if (!table.fieldIndex(field))
            return;
    }
    if (!onFirstRecord(table))
        return;
    const std::string charge2 = table.text(name2);
    const std::string charge3 = table.text(name3);
    // Both names must speak of delivery, so a company that uses charge 2 or 3 for something else
    // keeps its own setup. The move empties these names, which makes this test fail on the next
    // start and keeps the move from running twice.
    if (!namesDelivery(charge2) || !namesDelivery(charge3))
        return;
    g.dialogs().wait(
        {"MOVING DELIVERY INFO IN COMPANY CONTROL FILE FROM CHARGES 2&3 TO 5&6.", {}, true, false});
    const double value2 = table.number(amount2);
    const double value3 = table.number(amount3);
    guarded(g, "upgradeCoCtrl", [&] {
        // Everything goes into one replace, so the copies to 5 and 6 and the clearing of 2 and 3
        // belong to a single change of the record. For example, "Delivery" at 45 and "Shipping" at
        // 20 end up as charges 5 and 6, with 2 and 3 blank and at 0. Whatever 5 and 6 held before
        // is overwritten.
        table.replace({{name5, engine::Value(charge2)},
                       {amount5, engine::Value(value2)},
                       {name6, engine::Value(charge3)},
                       {amount6, engine::Value(value3)},
                       {name2, engine::Value(std::string())},
                       {name3, engine::Value(std::string())},
                       {amount2, engine::Value(0.0)},
                       {amount3, engine::Value(0.0)}});
        writeRecord(table);
    });
}

} // namespace

std::string describe(const UpgradeResults& results) {
    std::string text;
    for (const StepResult& result : results) {
        switch (result.outcome) {
        case StepOutcome::NotDue:
            // Steps that were not due leave no line, so a table already up to date gives an empty
            // text. Otherwise there is one line per step, such as "AgeCat done".
            continue;
        case StepOutcome::Done:
            text += result.step + " done\n";
            break;
        case StepOutcome::Declined:
            text += result.step + " declined\n";
            break;
        case StepOutcome::Refused:
            text += result.step + " refused\n";
            break;
        }
    }
    return text;
}

UpgradeResults runUpgradeSteps(Globals& g, OpenTable& table, const std::vector<UpgradeStep>& steps,
                               UseAfterUpgrade after) {
    UpgradeResults results;
    // Set once the table could not be taken exclusively or its change failed. Later steps that are
    // due are then marked Refused without a question, so the user is not asked again and again
    // about a table that cannot be changed now. Steps not due are still reported as NotDue.
    bool refused = false;
    for (const UpgradeStep& step : steps) {
        // 1. Guard.
        if (!isDue(step, table.fields())) {
            results.push_back({step.guard, StepOutcome::NotDue});
            continue;
        }
        if (refused) {
            results.push_back({step.guard, StepOutcome::Refused});
            continue;
        }
        // 2. Question.
        if (step.question) {
            const platform::Answer answer =
                g.dialogs().ask(step.question->title, {step.question->warning, "Okay to proceed?"});
            // Anything but Yes leaves the table as it is and goes on to the next step. Nothing is
            // recorded, so the step is due again on the next run. Later steps must therefore cope
            // with columns that an earlier declined step did not add.
            if (answer != platform::Answer::Yes) {
                results.push_back({step.guard, StepOutcome::Declined});
                continue;
            }
        }
        // 3. Change, under exclusive use.
        if (!guarded(g, "upgrade of " + table.tableName(),
                     [&] { table.reopen(UseMode::Exclusive, Buffering::None); })) {
            refused = true;
            results.push_back({step.guard, StepOutcome::Refused});
            continue;
        }
        const std::int64_t recno = table.recno();
        const std::vector<FieldChange> changes = changesFor(step.changes, table.fields());
        // The change list is worked out beforehand against the live fields, and the whole step
        // goes to the store in one call. The outcome is kept, not acted on at once, because the
        // table must first be brought back to normal use.
        const bool changed = guarded(g, "upgrade of " + table.tableName(), [&] {
            table.store().alterFields(table.tableName(), changes);
        });
        // The follow-up work runs while the table is still held exclusively and after the new
        // columns exist. It is skipped when the change failed, so it can count on the columns of
        // its step.
        if (changed && step.then)
            step.then(g, table);
        // 4. Back to shared use, on the record the table stood on.
        table.reopen(after.mode, after.buffering);
        // A position past the last record has no number to go to, so in that case the table stays
        // where the reopening left it.
        if (recno >= 1 && recno <= table.recordCount())
            table.go(recno);
        // Handled after the reopening, so a failed change also hands the table back in the mode
        // the caller expects.
        if (!changed) {
            refused = true;
            results.push_back({step.guard, StepOutcome::Refused});
            continue;
        }
        results.push_back({step.guard, StepOutcome::Done});
    }
    return results;
}

// Finds card values stored in clear and seals them in a single transaction, then marks how far the
// table has been dealt with. Tables without card fields return at once. The record pointer is put
// back on the way out, except when an exception leaves the function.
void sealClearCardValues(Globals& g, OpenTable& table) {
    const std::span<const std::string_view> fields = data::cardFields(table.tableName());
    if (std::none_of(fields.begin(), fields.end(),
                     [&](std::string_view field) { return table.fieldIndex(field); }))
        return;
    // Both are taken before the scan: the end of the table needs its own flag, because going to a
    // record number cannot restore it.
    const bool atEnd = table.eof();
    const std::int64_t at = table.recno();
    // A change left pending by a failed write would be written by the next move, outside the
    // transaction: it is dropped instead.
    const auto dropPending = [&] {
        if (table.isModified())
            table.revert();
    };

    // 1. A look first, over the records added since the table was last marked sealed: most
    // starts find every value sealed and write nothing.
    bool clear = false;
    // Begins after the marked count and stops at the first clear value. With 1000 records marked
    // and 1003 present, records 1001 to 1003 are looked at; with none added, the loop does not run
    // and the table counts as sealed. A clear value brought into an older record is not found this
    // way, so code that does that must remove the mark first, as upgradeOrder does.
    for (std::int64_t recno = data::sealedRecords(table) + 1;
         recno <= table.recordCount() && !clear; ++recno) {
        table.go(recno);
        clear = data::holdsClearCardValue(table);
    }
    bool sealed = !clear;

    // 2. Every clear value sealed, or none.
    if (clear) {
        data::CardFields cards(table.store().folder());
        try {
            guarded(g, "sealing of the card data in " + table.tableName(), [&] {
                dropPending();
                // Opened after any pending change is dropped, so that an unrelated edit does not
                // become part of it. The pass starts at record 1, not at the first hit, and
                // leaving the block before commit keeps the records from being sealed in part.
                engine::StoreTransaction writes(table.store());
                for (std::int64_t recno = 1; recno <= table.recordCount(); ++recno) {
                    table.go(recno);
                    // The record is written only when sealRecord reports a change. The write
                    // happens before the next go, so no modified record is carried along by the
                    // move.
                    if (cards.sealRecord(table))
                        table.update();
                }
                writes.commit();
                // Set after the commit, so an exception on the way leaves it false and the mark is
                // not advanced over values that are still clear.
                sealed = true;
            });
        } catch (const data::SecretError& error) {
            // This failure is told to the user and start-up can go on with the values unsealed;
            // the table is not marked, so the next run looks again. Other exceptions are passed on
            // once the pending change is dropped.
            g.dialogs().ok(kCardsNotProtected,
                           {error.what(), "The card data stays as it is until this is put right."});
        } catch (...) {
            dropPending();
            throw;
        }
        // Needed on the ordinary path too: when guarded has dealt with a failure and the user went
        // on, a half-made change can still be in the buffer, and the moves below would write it.
        dropPending();
    }
    // Also reached when the look found nothing clear. Moving the mark forward then spares the next
    // start from reading the same records again.
    if (sealed)
        guarded(g, "sealing of the card data in " + table.tableName(),
                [&] { data::markSealed(table); });

    // 3. Back on the record the table stood on.
    if (atEnd) {
        table.goBottom();
        table.skip();
    } else if (at >= 1 && at <= table.recordCount()) {
        table.go(at);
    }
}

// Reads the three company settings that decide whether certain columns are wanted elsewhere. A
// column the company file lacks, or a table at its end, gives false. coCtrlSteps adds these same
// columns, so take the switches after upgradeCoCtrl, and with the table on the company record.
UpgradeSwitches upgradeSwitches(const OpenTable& coctrl) {
    const auto flag = [&](std::string_view field) {
        return coctrl.fieldIndex(field) && !coctrl.eof() && coctrl.logical(field);
    };
    return {flag(data::CoCtrl::addpforms), flag(data::CoCtrl::chrg2bycus),
            flag(data::CoCtrl::picktools1)};
}

// ---- The control tables.

std::vector<UpgradeStep> dirListSteps() {
    // The guards show the pattern used throughout: the presence of one column stands for its
    // companions as well. A table that has LocName is taken to have loccode too, and only LocName
    // is tested.
    Steps s(data::DirList::definition().fields);
    s.adds("LSharedDrv", {"lshareddrv", "lshareddir"}, kDirList);
    s.adds("LocName", {"locname", "loccode"}, kDirList);
    s.adds("UserCode", {"usercode", "mode"}, kDirList);
    return s.take();
}

std::vector<UpgradeStep> miscDataSteps() {
    // Ten window sizes and positions go in together under the guard AcctTop. There is no question,
    // so the columns are added without the user being asked.
    Steps s(data::MiscData::definition().fields);
    s.adds("AcctTop",
           {"winheight", "winwidth", "accttop", "acctleft", "shiptop", "shipleft", "ordertop",
            "orderleft", "itemtop", "itemleft"},
           std::nullopt);
    return s.take();
}

std::vector<UpgradeStep> euisSteps() {
    Steps s(data::EUIS::definition().fields);
    s.adds("PswdTag", kUsers);
    return s.take();
}

std::vector<UpgradeStep> coCtrlSteps() {
    using namespace data::CoCtrl;
    // The longest list, with one question per due step, so a very old company file brings up many
    // questions in a row. Columns that make sense only together share a step, which keeps a No
    // from leaving half of a setting behind.
    Steps s(definition().fields);
    const auto C = kCompany;
    s.adds("invtcats", {"set2change", "invtcats"}, C);
    s.adds("UTypePayOK", C).adds("LastRollDt", C).adds("BackOrders", C);
    s.adds("taxdeliver", {"taxdeliver", "taxwaiver"}, C);
    s.adds("SaleIvcx2", {"saleivcx2", "saleivcx2q"}, C);
    s.adds("SaleIvcMsg", C).adds("ClearPayBy", C);
    s.adds("LC_Chrg2",
           {"lc_chrg2", "lc_chrg3", "lc_chrg4", "lc_chrg5", "lc_chrg6", "lc_chrg7", "lc_chrg8",
            "lc_chrg9"},
           C);
    s.adds("CheckLC", C);
    s.adds("WsIdULen", C);
    // A freshly added number column reads 0, which is no usable length, so the default is written
    // in the same step. upgradeCoCtrl reads the value into gvWsIdULen afterwards. A length other
    // than 0 is left alone.
    s.last().then = [](Globals&, OpenTable& table) {
        if (onFirstRecord(table) && table.number(wsidulen) == 0) {
            table.replace(wsidulen, engine::Value(kDefaultWsIdULen));
            writeRecord(table);
        }
    };
    s.adds("MultiSite", C);
    s.adds("TaxCats", C);
    // Shown only in the run that adds TaxCats, since follow-up work belongs to a step that has
    // just been done.
    s.last().then = [](Globals& g, OpenTable&) {
        g.dialogs().ok("NEW SETTING MAY NEED ATTENTION",
                       {"If you have been using TAX CATEGORIES, CALL FOR HELP!"});
    };
    s.adds("SubSource", C).adds("User4Order", C);
    s.adds("ItemFilter", {"rpfiltered", "rpfilterq", "itemfilter", "prevufiltr", "filtername"}, C);
    s.adds("OQNoDec", C).adds("AdvncFltrR", C).adds("PDFType", C);
    s.adds("TaxOnDscnt", C);
    // Joins the removal of the old taxdscnt column to the step that brings in TaxOnDscnt. A
    // company file without taxdscnt simply gets the addition, as changesFor leaves the drop out.
    s.last().changes.push_back(drop("taxdscnt"));
    // The company passwords and the mail password are kept as verifiers or encrypted, which
    // the current format's widths hold.
    s.adds("Pswd1", C).adds("ProdIvcs", C).adds("Ask4Zip", C);
    s.adds("InItemFltr", {"initemfltr", "infltrname"}, C);
    s.adds("LockOnHand", C).adds("CostAvreg", C);
    s.adds("PoleMsgTop", {"polemsgtop", "polemsgbot"}, C);
    s.adds("AddPForms", C).adds("PickTools1", C);
    s.adds("SMTPHost",
           {"smtphost", "smtpuser", "smtppswd", "smtpssl", "smtpport", "forceemail", "emailivcq",
            "emailquotq", "efaxhost"},
           C);
    s.adds("RepNeeded", C).adds("SubRentFrm", C);
    s.adds("AltPricing", {"altpricing", "reprqrd"}, C);
    s.adds("layout", {"layout", "layoutq"}, C);
    s.adds("UseDLocs", C).adds("NoARBatch", C).adds("UseZip2Sto", C).adds("SMTPAuth", C);
    s.adds("SMTPStTLS", C).adds("taxchrg2", C);
    {
        UpgradeStep widen;
        widen.guard = "width of acctcat";
        // Due at a width of exactly 4, unlike the narrowerThan steps: a narrower or wider column
        // is left as it is.
        widen.dueWhen = [](const std::vector<FieldDef>& fields) {
            const FieldDef* f = findField(fields, acctcat);
            return f && f->width == 4;
        };
        widen.changes = {alter(s.column(acctcat))};
        widen.question = C;
        s.step(std::move(widen));
    }
    s.adds("noversave", C).adds("shareinvt", C).adds("newshipop1", C).adds("newshipop2", C);
    s.adds("delprompt", C).adds("usechrg2", C).adds("chrg2bycus", C).adds("OK2LowerPP", C);
    s.adds("NoZipLkup", C).adds("Pswd2", C).adds("ProdProm", C).adds("noisno", C);
    s.adds("XCupdtqa", C).adds("noitemdolu", C);
    {
        UpgradeStep widen;
        widen.guard = "width of salestax";
        // The width of salestax stands for the whole group. If it is below 6, ten columns are
        // altered together: the nine charges and the tax itself. The widths of the charges are not
        // tested on their own.
        widen.dueWhen = narrowerThan(std::string(salestax), 6);
        for (int n = 1; n <= 9; ++n)
            widen.changes.push_back(alter(s.column(misc_chrg(n))));
        widen.changes.push_back(alter(s.column(salestax)));
        widen.question = C;
        s.step(std::move(widen));
    }
    return s.take();
}

std::vector<UpgradeStep> wsSteps(const UpgradeSwitches& switches) {
    // The definition and the added print slots are joined into one column list, so that the steps
    // below can look up columns from either. A column in neither would make columnOf throw.
    std::vector<FieldDef> current = data::WS::definition().fields;
    for (const FieldDef& slot : data::WS::addedPrintSlots())
        current.push_back(slot);
    Steps s(current);
    s.adds("PDFFolder", {"pdffolder", "pdfprinter", "pdffrmnam"}, kWorkstationControl);
    // The pole display fields came narrow; the poladj1 step widens them.
    UpgradeStep pole;
    pole.guard = "PolePtrNam";
    // The widths 15 and 10 are written out here and not taken from the current format, so that the
    // later step has something to widen.
    pole.changes = {add(engine::charField("poleptrnam", 15)),
                    add(engine::charField("poleptrpor", 10))};
    pole.question = kWorkstation;
    s.step(std::move(pole));
    s.adds("PoleMsgTop", {"polemsgtop", "polemsgbot"}, kWorkstation);
    // The columns for forms 4 to 6 are added only for a company that has the extra forms switched
    // on. Turning the setting on later makes the step due at the next run, because its guard is
    // then missing from the table.
    if (switches.addpforms) {
        s.adds("P4KnownAs",
               {"p4knownas", "p4sysname", "p4formname", "p5knownas", "p5sysname", "p5formname",
                "p6knownas", "p6sysname", "p6formname"},
               kWorkstation);
    }
    s.adds("EmailName", {"emailname", "emailaddr"}, std::nullopt);
    s.adds("PDFFName", std::nullopt).adds("ProIvcFrm", std::nullopt);
    s.adds("ARBIvcFrm", std::nullopt);
    s.adds("poladj1", std::nullopt);
    // If the pole step was declined earlier, these two alters find no column and become additions
    // at full width. The pole step is then no longer due, since its guard exists.
    s.last().changes.push_back(alter(s.column("poleptrnam")));
    s.last().changes.push_back(alter(s.column("poleptrpor")));
    s.adds("StartForm", std::nullopt).adds("XpresCopy", std::nullopt);
    return s.take();
}

// ---- Order and customer tables.

std::vector<UpgradeStep> orderSteps(const UpgradeSwitches& switches) {
    // Columns of the order header, in an order that later steps rely on: the address columns come
    // before their widening, and the card number is moved near the end. Build the list with the
    // current switches, as they decide whether NoChrg2 is part of it.
    Steps s(data::Order::definition().fields);
    const auto O = kOrder;
    UpgradeStep email;
    email.guard = "Billemail";
    // The two addresses go in at 50 and the discounts at their current width. A table without
    // Billemail therefore meets two questions in one run, one to add the columns and one to widen
    // them.
    email.changes = {add(engine::charField("billemail", 50)),
                     add(engine::charField("shipemail", 50)), add(s.column("rentdscnt")),
                     add(s.column("saledscnt"))};
    email.question = O;
    s.step(std::move(email));
    UpgradeStep widen;
    widen.guard = "width of billemail";
    // Only billemail is measured, and shipemail is widened along with it because both were added
    // by the same step.
    widen.dueWhen = narrowerThan("billemail", 200);
    widen.changes = {alter(s.column("billemail")), alter(s.column("shipemail"))};
    widen.question = O;
    s.step(std::move(widen));
    s.adds("Transfer", O);
    s.adds("taxdeliver", {"taxdeliver", "taxwaiver"}, O);
    s.adds("TaxCat", {"taxcat", "taxrate"}, O);
    s.adds("ShipDscnt", {"shipdscnt", "dwdscnt", "taxdscnt", "chrg2dscnt"}, kOrderOE);
    s.adds("XfrMade", O);
    s.adds("TaxOnDscnt", {"taxondscnt", "taxcats"}, O);
    s.adds("OrdVersion", O);
    s.adds("BillFax", {"billfax", "shipfax"}, O);
    s.adds("DlvryTm", {"dlvrytm", "pickuptm", "eventname"}, O);
    s.adds("ShipPhone2", {"shipphone2", "shiproom"}, O);
    s.adds("StoreCd", O).adds("ComVenue", O);
    // Orders keep holds 1 to 6 only.
    s.adds("FollowUpDt", O);
    // Puts 18 drops, six fields for each of holds 7, 8 and 9, into the FollowUpDt step. Inserting
    // at end() - 1 keeps the added column as the last change. Fields a table does not have are
    // left out when the step runs, so tables with fewer holds pass as well.
    for (int n = 7; n <= 9; ++n) {
        const std::string k = std::to_string(n);
        for (const std::string& field : {"whyhold" + k, "orderhold" + k, "ordhold" + k + "tm",
                                         "statsetby" + k, "origstby" + k, "orighold" + k})
            s.last().changes.insert(s.last().changes.end() - 1, drop(field));
    }
    s.adds("taxchrg2", O);
    s.adds("Shipcross", {"shipcross", "crossroad", "shipmapcd"}, O);
    s.adds("ZeroDelOK", O);
    // The same switch adds nochrg2 to the customers in acctInfoSteps, so orders and customers gain
    // the column under the same setting.
    if (switches.chrg2bycus)
        s.adds("NoChrg2", O);
    // The card number moves to ccnum, at the width its sealed form needs, and is sealed there;
    // cnum starts again as the check number.
    UpgradeStep card;
    card.guard = "ccnum";
    // The order is essential. The rename frees the name cnum, the alter then makes the moved
    // column wide enough, and only after that can a new, empty cnum be added. Adding first would
    // ask for two columns of one name.
    card.changes = {rename("cnum", "ccnum"), alter(s.column("ccnum")), add(s.column("cnum"))};
    card.question = O;
    // Runs before the table returns to shared use, so the moved numbers are sealed while no one
    // else can have the table open.
    card.then = sealClearCardValues;
    s.step(std::move(card));
    s.adds("noentered", O).adds("NewWaivRnd", O);
    return s.take();
}

std::vector<UpgradeStep> ordItemSteps(const UpgradeSwitches& switches) {
    // Most steps add a single column. Under LastSubC four columns go in together, the original and
    // the last of each pair, so the guard is not the first column listed.
    Steps s(data::OrdItem::definition().fields);
    const auto I = kItem;
    s.adds("PickMsg", I).adds("SkipWaiver", I);
    s.adds("SubEmp", {"subemp", "subvendnum"}, I);
    s.adds("Component", I).adds("MiscCat", I);
    s.adds("AddAvlEmp", {"addavlemp", "addedavail"}, I);
    s.adds("LastSubC", {"origsubc", "origsubv", "lastsubc", "lastsubv"}, I);
    // Wanted only by companies that use the pick tools; without the switch the table is left
    // without both columns, and code that reads them must test for them.
    if (switches.picktools1)
        s.adds("NotOnPick", {"notonpick", "addendum"}, I);
    s.adds("KitCode", I).adds("OvbOkEmp", I);
    return s.take();
}

std::vector<UpgradeStep> vendorSteps() {
    // Two independent columns with the same question, which is asked once for each that is
    // missing.
    Steps s(data::Vendor::definition().fields);
    s.adds("BackOrders", kVendor).adds("AcctNum4Us", kVendor);
    return s.take();
}

namespace {
// The e-mail address of customers and delivery locations came 50 wide; its width step widens it.
void addEmailSteps(Steps& s, const UpgradeQuestion& question) {
    // Used for both customers and delivery locations, so the two tables go through the same
    // widths. On a table without the field, the first step adds it 50 wide and the second, finding
    // 50 below 200, widens it in the same run. If the first is declined, the second is not due, as
    // there is no column to measure, and both wait for the next run.
    UpgradeStep email;
    email.guard = "emailaddr";
    email.changes = {add(engine::charField("emailaddr", 50))};
    email.question = question;
    s.step(std::move(email));
    UpgradeStep widen;
    widen.guard = "width of emailaddr";
    widen.dueWhen = narrowerThan("emailaddr", 200);
    widen.changes = {alter(s.column("emailaddr"))};
    widen.question = question;
    s.step(std::move(widen));
}
} // namespace

std::vector<UpgradeStep> acctInfoSteps(const UpgradeSwitches& switches) {
    // The shared address steps come first, followed by the customer's own columns. The question is
    // the same throughout, so the user cannot tell from its text which column is meant.
    Steps s(data::AcctInfo::definition().fields);
    const auto A = kCustomer;
    addEmailSteps(s, A);
    s.adds("AgeCat", A);
    s.adds("TaxCat", {"taxcat", "taxrate"}, A);
    s.adds("NoARBatch", A).adds("StoreCd", A).adds("crossst", A);
    if (switches.chrg2bycus)
        s.adds("nochrg2", A);
    s.adds("storcdlock", A);
    return s.take();
}

std::vector<UpgradeStep> shipToSteps() {
    // Starts with the same address steps as the customers and gives TaxCat the same companion,
    // taxrate, so the tax columns of both tables arrive in pairs.
    Steps s(data::ShipTo::definition().fields);
    const auto S = kDelivery;
    addEmailSteps(s, S);
    s.adds("TaxCat", {"taxcat", "taxrate"}, S);
    s.adds("Room", S).adds("crossst", S).adds("mappage", S);
    return s.take();
}

std::vector<UpgradeStep> workingLineSteps() {
    // Uses the TmpItems definition as the format of the working lines. The step has no question,
    // and upgradeWorkingLines keeps the table exclusive afterwards.
    Steps s(data::TmpItems::definition().fields);
    s.adds("nonewprice", std::nullopt);
    return s.take();
}

// ---- Inventory, journal, posting and availability tables.

std::vector<UpgradeStep> invtSteps() {
    Steps s(data::Invt::definition().fields);
    const auto N = kInvt;
    s.adds("PickMsg", N);
    // The six vendor part numbers are added as one set under the first of them. A table that has
    // Vndr1PNum is not checked for the other five.
    s.adds("Vndr1PNum",
           {"vndr1pnum", "vndr2pnum", "vndr3pnum", "vndr4pnum", "vndr5pnum", "vndr6pnum"}, N);
    s.adds("SalePrice", N).adds("AllLocItm", N).adds("NoDamWav", N).adds("InvtOvbAck", N);
    return s.take();
}

std::vector<UpgradeStep> invtTracSteps() {
    Steps s(data::InvtTrac::definition().fields);
    s.adds("OrderNumbr", {"ordernumbr", "usercd", "timestamp"}, kTracking);
    // Start-up then orders the journal by this tag.
    s.last().then = [](Globals&, OpenTable& table) {
        table.store().addTag(table.tableName(),
                             {"itemnumtm", "itemnum + stamp14(timestamp)", {}, false, false});
    };
    s.adds("TrackStart", {"trackstart", "storestart", "costart"}, kTracking);
    return s.take();
}

std::vector<UpgradeStep> emailHistSteps() {
    Steps s(data::EmailHist::definition().fields);
    s.adds("Attached", kEmail);
    UpgradeStep memo;
    memo.guard = "type of toaddr";
    // Tests the type instead of the width: due while toaddr exists and is not a memo. toname is
    // converted along with it and not tested itself. After the change the type is Memo, so the
    // step does not come back.
    memo.dueWhen = [](const std::vector<FieldDef>& fields) {
        const FieldDef* f = findField(fields, data::EmailHist::toaddr);
        return f && f->type != FieldType::Memo;
    };
    memo.changes = {alter(s.column(data::EmailHist::toaddr)),
                    alter(s.column(data::EmailHist::toname))};
    memo.question = kEmail;
    memo.then = [](Globals&, OpenTable& table) {
        const std::vector<std::string> fields = {std::string(data::EmailHist::toname),
                                                 std::string(data::EmailHist::toaddr)};
        // A fixed-width value brings its padding along into the memo, so blanks are cut from both
        // ends: "Ann   " becomes "Ann". Texts already trimmed are not rewritten. The table is held
        // without buffering at this point, so each replace needs no separate update.
        for (std::int64_t recno = 1; recno <= table.recordCount(); ++recno) {
            table.go(recno);
            for (const std::string& field : fields) {
                const std::string text = table.text(field);
                const std::string trimmed = trimmedBoth(text);
                if (trimmed != text)
                    table.replace(field, engine::Value(trimmed));
            }
        }
    };
    s.step(std::move(memo));
    return s.take();
}

std::vector<UpgradeStep> ivcMasSteps() {
    Steps s(data::IvcMas::definition().fields);
    s.adds("AgeCat", kInvoiceMaster);
    return s.take();
}

std::vector<UpgradeStep> ivcRecapSteps() {
    // The discount and tax columns come in pairs, each under its first name. These are history
    // records: the steps add room for the values but fill nothing in for old invoices.
    Steps s(data::IvcRecap::definition().fields);
    const auto R = kInvoiceHistory;
    s.adds("RentDscnt", {"rentdscnt", "saledscnt"}, R);
    s.adds("MiscChrg2", R);
    s.adds("TaxCat", {"taxcat", "taxrate"}, R);
    s.adds("StoreCd", R);
    return s.take();
}

std::vector<UpgradeStep> cmAvailSteps() {
    // The same three columns as in availSteps, but the question warns about every location, since
    // this table sits in the shared folder and the local one is used by a single location.
    Steps s(data::CmAvail::definition().fields);
    s.adds("PriorAvail", kCombined).adds("SubRent", kCombined).adds("SubBooked", kCombined);
    return s.take();
}

std::vector<UpgradeStep> siteInfoSteps() {
    Steps s(data::SiteInfo::definition().fields);
    s.adds("StoreAbbr", {"storeabbr", "store2copy"}, kSiteInfo);
    s.adds("Masterloc", kSiteInfo);
    return s.take();
}

// The percents were five wide, too narrow for the entry mask's 999.99 (a rule charging the
// whole list price or more).
std::vector<UpgradeStep> intSalesSteps() {
    Steps s(data::IntSales::definition().fields);
    UpgradeStep widen;
    widen.guard = "width of reg1prcnt";
    // An entry like 100.00 needs six characters, so a width of 5 is too small. The first percent
    // is measured for the whole group, and the percents of all kRules rules are widened in the
    // same step.
    widen.dueWhen = narrowerThan(std::string(data::IntSales::reg1prcnt), 6);
    widen.changes.push_back(alter(s.column(data::IntSales::reg1prcnt)));
    for (int n = 1; n <= data::IntSales::kRules; ++n)
        widen.changes.push_back(alter(s.column(data::IntSales::spcpcnt(n))));
    widen.question = kIntSales;
    s.step(std::move(widen));
    return s.take();
}

std::vector<UpgradeStep> availSteps() {
    Steps s(data::Avail::definition().fields);
    s.adds("PriorAvail", kAvailLocal).adds("SubRent", kAvailLocal).adds("SubBooked", kAvailLocal);
    return s.take();
}

std::vector<UpgradeStep> availDtlSteps() {
    // Has no PriorAvail step, unlike the summary table above; the two lists are kept apart for
    // that reason.
    Steps s(data::AvailDtl::definition().fields);
    s.adds("SubRent", kAvailLocal).adds("SubBooked", kAvailLocal);
    return s.take();
}

std::vector<UpgradeStep> xSubRentSteps(bool inSharedFolder) {
    const UpgradeQuestion X{
        std::string("No one else can be using") +
            (inSharedFolder ? " Order Entry." : " Order Entry AT ANY LOCATION."),
        "X-Subrent File update needed!"};
    UpgradeStep step;
    step.guard = "XSubDate";
    // The date column is written out here and not looked up in a current definition, so no Steps
    // builder is needed and the list holds just this step.
    step.changes = {add(engine::dateField(std::string(data::XSubRent::xsubdate)))};
    step.question = X;
    return {step};
}

std::vector<UpgradeStep> cmAvlDtlSteps() {
    Steps s(data::CmAvlDtl::definition().fields);
    const auto AC = kAvailCompany;
    s.adds("SubRent", AC);
    // Four columns depend on the guard OrderOut. This step stands between the two sub-rental
    // steps, and each is asked about separately.
    s.adds("OrderOut", {"orderout", "orderin", "acctnum", "acctname"}, AC);
    s.adds("SubBooked", AC);
    return s.take();
}

// ---- The upgrades of each table.

namespace {
// How a table is handed back after a step. These apply only when a step got as far as exclusive
// use: with nothing due, runUpgradeSteps does not reopen the table and it keeps the mode it came
// in. kHeldExclusive is for MiscData and the working lines, which stay with one workstation.
constexpr UseAfterUpgrade kShared{UseMode::Shared, Buffering::None};
constexpr UseAfterUpgrade kSharedBuffered{UseMode::Shared, Buffering::Row};
constexpr UseAfterUpgrade kHeldExclusive{UseMode::Exclusive, Buffering::None};
} // namespace

UpgradeResults upgradeDirList(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, dirListSteps(), kSharedBuffered);
}

UpgradeResults upgradeMiscData(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, miscDataSteps(), kHeldExclusive);
}

UpgradeResults upgradeEUIS(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, euisSteps(), kShared);
}

UpgradeResults upgradeCoCtrl(Globals& g, OpenTable& table) {
    using namespace data::CoCtrl;
    // Comes before the steps and does not depend on them: it needs only the charge columns and
    // does nothing where one is missing.
    moveDeliveryCharges(g, table);
    UpgradeResults results = runUpgradeSteps(g, table, coCtrlSteps(), kSharedBuffered);
    // With no step due, or with a step refused, the table can still stand in another mode. This
    // settles it as shared with row buffering, whatever happened above.
    if (table.mode() != UseMode::Shared || table.buffering() != Buffering::Row)
        table.reopen(UseMode::Shared, Buffering::Row);

    // Read after the steps, so a default just written by the WsIdULen step is picked up. If that
    // step was declined the column is missing, and the global keeps its earlier value.
    if (table.fieldIndex(wsidulen) && onFirstRecord(table))
        g.gvWsIdULen = static_cast<int>(table.number(wsidulen));
    // The year roll needs a starting date.
    if (table.fieldIndex(lastrolldt) && onFirstRecord(table)) {
        const engine::Date roll = table.date(lastrolldt);
        // An empty date, or one before 1999, is replaced by 1 January of the current year by the
        // program's clock. A later date is kept, so this takes effect once and later starts leave
        // it alone.
        if (roll.isEmpty() || roll < engine::Date::fromYmd(1999, 1, 1)) {
            const engine::Date firstOfYear = engine::Date::fromYmd(g.clock().today().year(), 1, 1);
            guarded(g, "upgradeCoCtrl", [&] {
                table.replace(lastrolldt, engine::Value(firstOfYear));
                writeRecord(table);
            });
        }
    }
    return results;
}

// The switches must come from a company file that has already been upgraded, otherwise the extra
// print forms are not offered until the next run.
UpgradeResults upgradeWS(Globals& g, OpenTable& table, const UpgradeSwitches& switches) {
    return runUpgradeSteps(g, table, wsSteps(switches), kShared);
}

UpgradeResults upgradeOrder(Globals& g, OpenTable& table, const UpgradeSwitches& switches) {
    // The move of the card number into ccnum brings clear values: the sealed mark goes first.
    if (!table.fieldIndex(data::Order::ccnum))
        guarded(g, "upgrade of " + table.tableName(), [&] { data::unmarkSealed(table); });
    // Three moves in a fixed order: the mark is removed while ccnum is still missing, the steps
    // then bring the numbers in, and the sealing runs last. With the mark gone, the look for clear
    // values starts from the first record again.
    UpgradeResults results = runUpgradeSteps(g, table, orderSteps(switches), kSharedBuffered);
    // Runs whether or not a step was due, so values added since the last mark are caught on an
    // ordinary start. After a card step that has just sealed the table, the look finds nothing
    // new.
    sealClearCardValues(g, table);
    return results;
}

UpgradeResults upgradeOrdItem(Globals& g, OpenTable& table, const UpgradeSwitches& switches) {
    return runUpgradeSteps(g, table, ordItemSteps(switches), kSharedBuffered);
}

UpgradeResults upgradeVendor(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, vendorSteps(), kSharedBuffered);
}

UpgradeResults upgradeAcctInfo(Globals& g, OpenTable& table, const UpgradeSwitches& switches) {
    UpgradeResults results = runUpgradeSteps(g, table, acctInfoSteps(switches), kSharedBuffered);
    // No step here moves a card number, so no mark has to be removed first; the look covers the
    // customers added since the last one.
    sealClearCardValues(g, table);
    return results;
}

UpgradeResults upgradeShipTo(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, shipToSteps(), kSharedBuffered);
}

// Keeps exclusive use afterwards, as the working lines are a scratch table of one workstation.
UpgradeResults upgradeWorkingLines(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, workingLineSteps(), kHeldExclusive);
}

UpgradeResults upgradeInvt(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, invtSteps(), kSharedBuffered);
}

// A table whose OrderNumbr step was declined also lacks the itemnumtm tag, because the tag is made
// by that step alone.
UpgradeResults upgradeInvtTrac(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, invtTracSteps(), kShared);
}

UpgradeResults upgradeEmailHist(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, emailHistSteps(), kShared);
}

UpgradeResults upgradeIvcMas(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, ivcMasSteps(), kShared);
}

UpgradeResults upgradeIvcRecap(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, ivcRecapSteps(), kShared);
}

UpgradeResults upgradeCmAvail(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, cmAvailSteps(), kShared);
}

UpgradeResults upgradeSiteInfo(Globals& g, OpenTable& table) {
    // Handed back read-only, the mode in which OpenDBFs opens it too. The upgrade itself still
    // takes the table exclusively for the change.
    return runUpgradeSteps(g, table, siteInfoSteps(), {UseMode::ReadOnly, Buffering::None});
}

UpgradeResults upgradeIntSales(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, intSalesSteps(), kSharedBuffered);
}

UpgradeResults upgradeAvail(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, availSteps(), kShared);
}

UpgradeResults upgradeAvailDtl(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, availDtlSteps(), kShared);
}

UpgradeResults upgradeCmAvlDtl(Globals& g, OpenTable& table) {
    return runUpgradeSteps(g, table, cmAvlDtlSteps(), kShared);
}

// Adds the date column and then builds the tags, which are needed in two cases: the table was just
// made, or the step was done in this run. In other cases the existing tags are taken as they are
// and the function returns early.
UpgradeResults upgradeXSubRent(Globals& g, OpenTable& table, bool inSharedFolder, bool justMade) {
    UpgradeResults results = runUpgradeSteps(g, table, xSubRentSteps(inSharedFolder), kShared);
    const bool stepTaken = std::any_of(results.begin(), results.end(), [](const StepResult& r) {
        return r.outcome == StepOutcome::Done;
    });
    if (!justMade && !stepTaken)
        return results;
    // On a table just made, the step can have been declined or refused. Without the date column no
    // tags are built.
    if (!data::hasFieldLike(table.fields(), data::XSubRent::xsubdate))
        return results;
    // The log's tags, built afresh over whatever tags of these names it had.
    if (!guarded(g, "upgradeXSubRent", [&] { table.reopen(UseMode::Exclusive, Buffering::None); }))
        return results;
    // Only the tags of this definition are used. The table name is all that is passed in, as the
    // columns are already in place.
    const TableDef wanted = data::XSubRent::definitionFrom(TableDef{table.tableName(), {}, {}});
    guarded(g, "upgradeXSubRent", [&] {
        for (const engine::TagDef& tag : wanted.tags)
            table.store().addTag(table.tableName(), tag);
    });
    // Reached also when building a tag failed and the user went on, so the table does not stay
    // locked to others.
    table.reopen(UseMode::Shared, Buffering::None);
    return results;
}

} // namespace zentu::shell
