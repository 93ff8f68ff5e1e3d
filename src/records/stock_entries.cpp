/*
 * Records additions, reductions and physical counts of stock, and runs the entry form that
 * collects them. recordStockEntry reads the balances once to refuse, warn and ask, then reads them
 * again under lock and writes the item, the company-wide record and the journal rows from that
 * second reading in one step. No question is on screen while the step is open. The form gathers
 * its fields from invt, the gvIt values and the searches, passes them on in record(), and stays
 * open, closes or clears itself by the outcome. Its focus requests wait in m_focus until takeFocus
 * collects them.
 */
#include "records/stock_entries.h"

#include "data/customers.h"
#include "data/inventory.h"
#include "data/purchasing.h"
#include "engine/errors.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace zentu::records {

namespace Invt = data::Invt;
namespace Trac = data::InvtTrac;
using engine::OpenTable;
using engine::RecordValues;
using engine::SeekMode;
using engine::Value;

namespace {

constexpr const char* kNotRecorded = "Entry NOT recorded.";
constexpr std::chrono::milliseconds kZeroNote{4000};
constexpr std::chrono::milliseconds kSettingNote{3000};

// Cuts or fills with spaces to exactly `width`, the form in which item numbers are sought and
// compared as 15-character keys.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

std::string whole(double n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", n);
    return text;
}

std::string rightAligned(double n, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*.0f", width, n);
    return text;
}

OpenTable& invtArea(shell::Globals& g) {
    return g.workAreas().required(Invt::kTable, "InvtTrac entry");
}

OpenTable& journalArea(shell::Globals& g) {
    return g.workAreas().required(Trac::kTable, "InvtTrac entry");
}

// Null on a single site, and also when cminvt is not open; the company-wide part of an entry is
// then skipped altogether.
OpenTable* companyArea(shell::Globals& g) {
    return g.gvMultiSite ? g.workAreas().find(data::CmInvt::kTable) : nullptr;
}

// Puts invt on the item of this exact number; false (invt where it was) when there is none.
bool findItemExactly(OpenTable& items, const std::string& number) {
    // Already on the item, whatever the letter case: no seek, so neither pointer nor order
    // changes.
    if (!items.eof() && engine::sameInAnyCase(trimmed(items.text(Invt::part_numbr)), trimmed(number)))
        return true;
    const std::int64_t before = items.eof() ? 0 : items.recno();
    const std::string order = items.order();
    items.setOrder("itemnum");
    const bool found = items.seek(Value(padded(engine::upper(number), 15)), SeekMode::Exact);
    // A failed seek loses the place, so the former row is gone back to; 0 means there was none.
    if (!found && before > 0)
        items.go(before);
    if (!order.empty() && !engine::sameInAnyCase(order, "itemnum"))
        items.setOrder(order);
    return found;
}

// The company-wide record of the item, in its own reading work area of cminvt's store.
std::optional<double> companyOnHand(OpenTable& company, const std::string& number) {
    // The pointer stays on the record found. recordStockEntry relies on this later, when it
    // replaces that row under lock without seeking again.
    company.setOrder("itemnum");
    if (!company.seek(Value(padded(engine::upper(number), 15)), SeekMode::Exact))
        return std::nullopt;
    return company.number(Invt::on_hand);
}

// What one entry reads: the first reading asks the questions, the second, inside the step,
// is what gets written.
struct Reading {
    // Empty when the item has no journal row, which is not the same as a balance of 0: it makes a
    // sync row necessary.
    std::optional<double> journal;
    double store = 0;
    double committed = 0;
    // Empty when there is no company-wide work area or the item has no record in it.
    std::optional<double> company;
};

std::optional<double> latestBalance(engine::Store& store, const std::string& item) {
    // A work area of its own, so the caller's journal pointer, order and deleted setting stay as
    // they are; deleted rows are left out here.
    OpenTable journal(store.shared_from_this(), Trac::kTable, engine::UseMode::Shared,
                      engine::Buffering::None, "invttrac_balance");
    journal.setShowDeleted(false);
    journal.setOrder("itemnumtm");
    // '~' sorts after digits, letters and spaces in ASCII, so the 15-character item number
    // followed by '~' lies beyond whatever the index holds after that number.
    const std::string key = padded(item, 15);
    // The first key past every one of the item's: the item's last row is the one before it.
    journal.seek(Value(key + "~"), SeekMode::Prefix, true);
    // With no later key in the index, the candidate is the very last row; otherwise it is the one
    // before the row found.
    if (journal.eof())
        journal.goBottom();
    else
        journal.skip(-1);
    // The row stepped back to may belong to another item, or there may be none; both mean that
    // this item has no balance.
    if (journal.eof() || journal.bof() || journal.text(Trac::itemnum) != key)
        return std::nullopt;
    return journal.number(Trac::newbalance);
}

// The columns that the sync row and the entry row have in common. The time is taken at each call,
// so the two rows may carry different times.
RecordValues journalRow(shell::Globals& g, const std::string& item, const engine::Date& date) {
    return {{std::string(Trac::itemnum), Value(padded(item, 15))},
            {std::string(Trac::trandate), Value(date)},
            {std::string(Trac::usercd), Value(g.gvUserCd)},
            {std::string(Trac::timestamp), Value(g.clock().now())}};
}

} // namespace

std::optional<double> journalBalance(shell::Globals& g, const std::string& item) {
    return latestBalance(journalArea(g).store(), item);
}

// Records one entry in six stages. Up to the step nothing of the entry is written, so a refusal
// leaves the balances as they were. `first` serves the questions only; `now`, read under lock,
// supplies the written figures. The result carries the quantity really recorded, which for a
// reduction can be less than was asked.
EntryResult recordStockEntry(shell::Globals& g, const StockEntry& entry,
                             const StockEntryServices& services) {
    const bool reduction = entry.kind == StockEntryKind::Reduction;
    const bool count = entry.kind == StockEntryKind::Count;
    double quantity = entry.quantity;
    auto refuse = [&g](std::string text) {
        g.dialogs().ok(kNotRecorded, {std::move(text)});
        return EntryResult{EntryOutcome::Refused, 0};
    };

    // 1. The quantity and the item.
    if (quantity < 0)
        return refuse("Qty must be positive.");
    if (engine::isBlank(entry.item))
        return refuse("Choose the item with Find an  Item first.");
    if (quantity > kMostInJournal)
        return refuse("Quantities cannot go past 9,999,999.");

    // 2. A zero quantity closes the window, unless a count of zero is confirmed.
    if (quantity == 0) {
        // Only a count may be zero, as an empty shelf is a valid count. Anything but Yes ends as a
        // zero entry does and closes the form.
        const bool confirmed =
            count && g.dialogs().ask("You must confirm setting inventory to zero.",
                                     {"I want to set the inventory to zero."},
                                     platform::Buttons::YesNo, 2) == platform::Answer::Yes;
        if (!confirmed) {
            g.dialogs().note("Zero quantity transaction. Form is closing.", kZeroNote);
            g.dialogs().removeNote();
            return {EntryOutcome::ZeroClosed, 0};
        }
    }

    // 3. The first reading: the item, its journal balance and its company-wide record.
    OpenTable& items = invtArea(g);
    OpenTable& journal = journalArea(g);
    // A pending edit in invt's row buffer is written before the search can move the pointer, and
    // before on_hand is read.
    if (!items.eof())
        items.update();
    if (!findItemExactly(items, entry.item))
        return refuse("Choose the item with Find an  Item first.");
    OpenTable* company = companyArea(g);
    Reading first;
    first.journal = latestBalance(journal.store(), entry.item);
    first.store = items.number(Invt::on_hand);
    if (company)
        first.company = companyOnHand(*company, entry.item);
    // Differences are tested as well as balances, because they become amounts in journal rows.
    // With the limit of the message, a store at -5,000,000 counted as 6,000,000 is refused: both
    // figures fit, but the change of 11,000,000 does not. A reduction needs no test of its result,
    // since it is held to the stock on hand below.
    if (std::fabs(first.store) > kMostInJournal ||
        (first.journal && std::fabs(*first.journal) > kMostInJournal) ||
        (entry.kind == StockEntryKind::Addition && first.store + quantity > kMostInJournal) ||
        (count && std::fabs(first.store - quantity) > kMostInJournal) ||
        (first.journal && std::fabs(first.store - *first.journal) > kMostInJournal))
        return refuse("Quantities cannot go past 9,999,999.");

    // 4. The questions and messages, all before the step.
    if (first.journal && *first.journal != first.store) {
        g.dialogs().ok(reduction ? "Syncing tracking count to match store count."
                                 : "Syncing count in tracking file to match store count.",
                       {"Inventory on-hand amount does not equal amount from tracking records.",
                        "Tracking transactions show on-hand to be " + whole(*first.journal) + ".",
                        "Inventory shows on-hand to be " + whole(first.store)});
    }
    if (reduction && first.store < quantity) {
        g.dialogs().ok("Error!",
                       {"Cannot reduce inventory by more than you have on record in this location.",
                        "Quantity changed accordingly."});
        // A store of 3 turns a reduction of 5 into 3; a negative store turns it into 0, never into
        // a negative reduction.
        quantity = std::max(first.store, 0.0);
    }
    bool raiseCompany = false;
    bool askedCompany = false;
    if (company) {
        const std::string shown = trimmed(entry.item);
        // A missing company-wide record does not stop the entry: after the message the store and
        // the journal are still written, and the company-wide write is passed over.
        if (!first.company) {
            switch (entry.kind) {
            case StockEntryKind::Addition:
                g.dialogs().ok("Notify tech support.", {"Item not in company-wide invnentory."});
                break;
            case StockEntryKind::Reduction:
                g.dialogs().ok("ACTION NEEDED!", {shown + " not found in company-wide inventory."});
                break;
            case StockEntryKind::Count:
                g.dialogs().ok("ERROR!  Notify Tech Suupport.", {"company-wide item not found."});
                break;
            }
        } else if (reduction && *first.company - quantity < first.store - quantity) {
            askedCompany = true;
            raiseCompany =
                g.dialogs().ask("Inventory Problem!",
                                {shown + " company-wide starting on hand quantity of" +
                                     rightAligned(*first.company, 10),
                                 " is less than store starting quantity of" +
                                     rightAligned(first.store, 10),
                                 "Do you want to increase the company-wide quantity?"}) ==
                platform::Answer::Yes;
        } else if (count && *first.company + quantity - first.store < quantity) {
            g.dialogs().ok("Warning", {"Company-wide inventory cannot be below location "
                                       "inventory.  Adjusting."});
        }
    }

    // 5. The step: read again under lock, then every write from that reading.
    std::vector<engine::Store*> stores{&items.store()};
    if (&journal.store() != &items.store())
        stores.push_back(&journal.store());
    if (company && first.company && &company->store() != &items.store())
        stores.push_back(&company->store());
    std::optional<double> companyAfter;
    // Starts as the quantity agreed in the questions; a reduction may lower it again under lock.
    // The amounts below use it, not `quantity`, except for a count.
    double recorded = quantity;
    {
        engine::StepTransaction step(stores);
        Reading now;
        // Another workstation may have changed the item while the questions were on screen, so
        // on_hand and committed are taken from the locked row. The returned values are what is
        // written to it.
        items.replaceLocked([&](const OpenTable& item) {
            now.store = item.number(Invt::on_hand);
            now.committed = item.number(Invt::committed);
            RecordValues change;
            // The cap is applied again to the locked figure: 5 agreed with 10 on hand, but only 3
            // left now, records 3.
            if (reduction)
                recorded = std::min(quantity, std::max(now.store, 0.0));
            double onHand = now.store;
            switch (entry.kind) {
            case StockEntryKind::Addition:
                onHand = now.store + recorded;
                // An addition without a price leaves the item's cost as it is.
                if (entry.price > 0)
                    change.emplace_back(std::string(Invt::cost), Value(entry.price));
                break;
            case StockEntryKind::Reduction:
                onHand = now.store - recorded;
                // Reduced stock also uses up the committed quantity, but not below zero: committed
                // 8 less 5 leaves 3, committed 2 less 5 leaves 0.
                change.emplace_back(std::string(Invt::committed),
                                    Value(now.committed <= recorded ? 0.0 : now.committed - recorded));
                break;
            case StockEntryKind::Count:
                onHand = quantity;
                break;
            }
            // The earlier test saw the first reading; the locked one may be higher. Throwing here
            // leaves the step before its commit.
            if (std::fabs(onHand) > kMostInJournal)
                throw engine::NumericOverflow("Quantities cannot go past 9,999,999.",
                                              std::string(Invt::kTable), item.recno(),
                                              std::string(Invt::on_hand), "stock entry");
            change.emplace_back(std::string(Invt::on_hand), Value(onHand));
            return change;
        });
        // Read after the item is locked and before any row is added, so it is the balance this
        // entry starts from. No journal counts as 0 for the sync row.
        now.journal = latestBalance(journal.store(), entry.item);
        const double trackStart = now.journal.value_or(0);

        // The company-wide record, by the same quantity.
        if (company && first.company) {
            company->replaceLocked([&](const OpenTable& record) {
                now.company = record.number(Invt::on_hand);
                double after = *now.company;
                switch (entry.kind) {
                case StockEntryKind::Addition:
                    after += recorded;
                    break;
                case StockEntryKind::Reduction:
                    // With Yes to the question, the result is lifted to the store's new figure.
                    // Company 8, store 10, reduction 4: 4 becomes 6. With No it stays 4.
                    after -= recorded;
                    if (raiseCompany && after < now.store - recorded)
                        after = now.store - recorded;
                    break;
                case StockEntryKind::Count:
                    // The company-wide figure moves by the count's change but never ends below the
                    // count itself: company 8, store 10, count 12 gives 10, raised to 12.
                    after = std::max(after + quantity - now.store, quantity);
                    break;
                }
                companyAfter = after;
                return RecordValues{{std::string(Invt::on_hand), Value(after)}};
            });
        }

        // The sync row, when the journal is out of step with the item.
        OpenTable rows(journal.storePtr(), Trac::kTable, engine::UseMode::Shared,
                       engine::Buffering::None, "invttrac_entry");
        // Journal 7 and store 10 give a row with code A, amount 3 and new balance 10; journal 12
        // gives L and 2. For a count the code is S and the amount is the counted quantity instead.
        // An item with no journal gets this row even when its store is 0. It goes in ahead of the
        // entry row, which starts from the balance it sets.
        if (!now.journal || *now.journal != now.store) {
            RecordValues sync = journalRow(g, entry.item, entry.date);
            const bool up = now.store > trackStart;
            sync.insert(sync.end(),
                        {{std::string(Trac::acctname),
                          Value(count ? "Adjusting to match store count"
                                      : reduction ? "Adjustment to match store"
                                                  : "Adjusting to match store count")},
                         {std::string(Trac::vendorcust), Value(count ? " " : "S")},
                         {std::string(Trac::trancode), Value(count ? "S" : up ? "A" : "L")},
                         {std::string(Trac::tranamt),
                          Value(count ? quantity : std::fabs(now.store - trackStart))},
                         {std::string(Trac::price),
                          Value(entry.kind == StockEntryKind::Addition ? entry.price : 0.0)},
                         {std::string(Trac::newbalance), Value(now.store)},
                         {std::string(Trac::trackstart), Value(trackStart)},
                         {std::string(Trac::storestart), Value(now.store)}});
            rows.append(sync);
        }

        // The entry row.
        RecordValues row = journalRow(g, entry.item, entry.date);
        // Addition is the default; the other kinds replace what differs. A count stores the size
        // of the change and shows its direction in the code: store 10 counted as 7 gives L, 3 and
        // balance 7, while a count equal to the store gives A and 0.
        std::string code = "A";
        double amount = recorded;
        double balance = now.store + recorded;
        if (reduction) {
            code = "L";
            balance = now.store - recorded;
        } else if (count) {
            code = quantity < now.store ? "L" : "A";
            amount = std::fabs(now.store - quantity);
            balance = quantity;
        }
        // trackstart equals storestart here, as a sync row has already closed a gap between them.
        // costart is the company-wide figure before this entry, 0 when there is none.
        row.insert(row.end(),
                   {{std::string(Trac::acctname),
                     Value(count ? std::string("PHYSICAL COUNT") : entry.acctName)},
                    {std::string(Trac::vendorcust),
                     Value(count ? "P" : reduction ? "C" : "V")},
                    {std::string(Trac::trancode), Value(code)},
                    {std::string(Trac::tranamt), Value(amount)},
                    {std::string(Trac::price),
                     Value(entry.kind == StockEntryKind::Addition ? entry.price : 0.0)},
                    {std::string(Trac::reason), Value(reduction ? entry.reason : std::string())},
                    {std::string(Trac::ordernumbr),
                     Value(reduction ? entry.orderNumber : std::string())},
                    {std::string(Trac::newbalance), Value(balance)},
                    {std::string(Trac::trackstart), Value(now.store)},
                    {std::string(Trac::storestart), Value(now.store)},
                    {std::string(Trac::costart), Value(now.company.value_or(0))}});
        rows.append(row);
        step.commit();
        // From here on the locked reading replaces the first, so the loss check compares with the
        // figure the entry really started from.
        first = now;
    }

    // 6. After the commit: the company-wide note and the loss check.
    if (askedCompany && companyAfter)
        g.dialogs().note("Setting " + trimmed(entry.item) + " company-wide on hand quantity to " +
                             whole(*companyAfter),
                         kSettingNote);
    // The loss check runs for a reduction, and for a count only when it lowered the stock. It is
    // given the amount taken off for a reduction, but the new on-hand figure for a count.
    const bool lower = reduction || (count && quantity < first.store);
    if (lower && services.overbyloss)
        services.overbyloss(g, entry.item, reduction ? recorded : quantity);
    return {EntryOutcome::Recorded, recorded};
}

// ---- StockEntryForm ---------------------------------------------------------------------------

StockEntryForm::StockEntryForm(shell::Globals& g, StockEntryKind kind, StockEntryServices services)
    : m_g(g), m_kind(kind), m_services(std::move(services)) {
    m_date = m_g.gvWsDate.isEmpty() ? m_g.clock().today() : m_g.gvWsDate;
    if (m_kind != StockEntryKind::Reduction) {
        takeItemFromInvt();
        m_focus = m_kind == StockEntryKind::Addition ? "findvendor" : "quantity";
        return;
    }
    // The hand-over, read once. Neither the items window nor posting leaves invt on the item.
    journalArea(m_g).setOrder("itemnumtm");
    if (!engine::isBlank(m_g.gvItItemNum)) {
        OpenTable& items = invtArea(m_g);
        // When the number is not found, item and description stay empty, and the focus goes to the
        // item once an account is there.
        if (findItemExactly(items, m_g.gvItItemNum)) {
            m_itemNum = trimmed(items.text(Invt::part_numbr));
            m_itemDesc = engine::isBlank(m_g.gvItItemDesc) ? trimmed(items.text(Invt::desc))
                                                          : trimmed(m_g.gvItItemDesc);
        }
    }
    m_acctNum = trimmed(m_g.gvItAcctNum);
    m_acctName = trimmed(m_g.gvItAcctNam);
    // Zero or less leaves the field empty, so that the focus choice below can stop at the
    // quantity.
    if (m_g.gvItQty > 0)
        m_quantity = whole(m_g.gvItQty);
    m_reason = trimmed(m_g.gvItReason);
    m_orderNum = trimmed(m_g.gvItOrdNum);
    if (m_acctNum.empty())
        m_focus = "acctnum";
    else if (m_itemNum.empty())
        m_focus = "itemnum";
    else if (m_quantity.empty())
        m_focus = "quantity";
    else if (m_reason.empty())
        m_focus = "reason";
    else
        m_focus = "record";
}

const char* StockEntryForm::caption() const {
    switch (m_kind) {
    case StockEntryKind::Addition:
        return "Inventory Item Additions Form";
    case StockEntryKind::Reduction:
        return "Inventory Item Reductions";
    case StockEntryKind::Count:
        break;
    }
    return "Inventory Item Physical Count Entry Form";
}

void StockEntryForm::takeItemFromInvt() {
    OpenTable& items = invtArea(m_g);
    if (items.eof()) {
        m_itemNum.clear();
        m_itemDesc.clear();
        return;
    }
    m_itemNum = trimmed(items.text(Invt::part_numbr));
    m_itemDesc = trimmed(items.text(Invt::desc));
}

std::string StockEntryForm::dateText() const {
    if (m_date.isEmpty())
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", m_date.month(), m_date.day(), m_date.year());
    return text;
}

// Hands over the pending focus request once; until a new one is set, further calls return an empty
// name.
std::string StockEntryForm::takeFocus() {
    std::string focus;
    focus.swap(m_focus);
    return focus;
}

// Keeps digits only, at most nine: "1,250" becomes "1250". Nine digits can still exceed the
// journal's limit, which recordStockEntry tests.
void StockEntryForm::typeQuantity(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) && digits.size() < 9)
            digits += c;
    m_quantity = digits;
}

// Rewrites the digits from their numeric value; an empty field stays empty instead of turning into
// a zero.
void StockEntryForm::leaveQuantity() {
    if (!m_quantity.empty())
        m_quantity = std::to_string(engine::numberValue(m_quantity));
}

void StockEntryForm::typePrice(const std::string& text) {
    m_price = text;
}

// Text that is not a valid month/day/year leaves the former date in place.
void StockEntryForm::typeDate(const std::string& text) {
    int month = 0, day = 0, year = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d", &month, &day, &year) == 3 &&
        engine::Date::isValidYmd(year, month, day))
        m_date = engine::Date::fromYmd(year, month, day);
}

void StockEntryForm::findItem() {
    // The search reports through selectedrn: above 0 with invt on a row counts as a choice, and
    // anything else clears the item.
    m_g.selectedrn = 2;
    if (m_services.findItem)
        m_services.findItem();
    OpenTable& items = invtArea(m_g);
    if (m_g.selectedrn > 0 && !items.eof()) {
        takeItemFromInvt();
    } else {
        m_itemNum.clear();
        m_itemDesc.clear();
    }
}

void StockEntryForm::findVendor() {
    // Same use of selectedrn as in findItem. gvKeyIn is emptied first so that a key left from
    // earlier use does not reach the search.
    m_g.selectedrn = 2;
    m_g.gvKeyIn.clear();
    if (m_services.findVendor)
        m_services.findVendor();
    OpenTable* vendors = m_g.workAreas().find(data::Vendor::kTable);
    if (vendors && m_g.selectedrn > 0 && !vendors->eof()) {
        m_acctNum = trimmed(vendors->text(data::Vendor::acctnum));
        m_acctName = trimmed(vendors->text(data::Vendor::company));
    } else {
        m_acctNum.clear();
        m_acctName.clear();
    }
    m_focus = "quantity";
}

// Fills the same account fields as findVendor, from the customer table; without a choice both are
// cleared, and the focus moves on to the quantity either way.
void StockEntryForm::findCustomer() {
    m_g.selectedrn = 2;
    if (m_services.findCustomer)
        m_services.findCustomer();
    OpenTable* customers = m_g.workAreas().find(data::AcctInfo::kTable);
    if (customers && m_g.selectedrn > 0 && !customers->eof()) {
        m_acctNum = trimmed(customers->text(data::AcctInfo::acctnum));
        m_acctName = trimmed(customers->text(data::AcctInfo::company));
    } else {
        m_acctNum.clear();
        m_acctName.clear();
    }
    m_focus = "quantity";
}

void StockEntryForm::reasonList() {
    shell::PickList list(m_g);
    list.setRows({"DAMAGE WAIVER", "PAID", "WRITE-OFF", "RETIRED", "UNKNOWN"});
    // Emptied first, so an earlier answer is not taken for this one; an abandoned list then leaves
    // the reason unchanged.
    m_g.gvLkupVal.clear();
    if (m_services.runPickList)
        m_services.runPickList(list);
    if (!m_g.gvLkupVal.empty())
        m_reason = trimmed(m_g.gvLkupVal);
}

void StockEntryForm::record() {
    StockEntry entry;
    entry.kind = m_kind;
    entry.item = m_itemNum;
    entry.acctName = m_acctName;
    entry.quantity = static_cast<double>(engine::numberValue(m_quantity));
    // Rounds to five decimals, so 1.234567 becomes 1.23457; text that does not start with a number
    // gives 0, which leaves the item's cost alone.
    entry.price = std::round(std::atof(m_price.c_str()) * 100000.0) / 100000.0;
    entry.reason = m_reason;
    entry.orderNumber = m_orderNum;
    entry.date = m_date;
    const EntryResult result = recordStockEntry(m_g, entry, m_services);
    switch (result.outcome) {
    // The fields stay as typed, so the user can correct them and record again.
    case EntryOutcome::Refused:
        return;
    case EntryOutcome::ZeroClosed:
        m_closed = true;
        return;
    case EntryOutcome::Recorded:
        clearForNext();
        return;
    }
}

// The account and the order number are kept on purpose of several entries in a row for the same
// one; the date returns to the workstation's.
void StockEntryForm::clearForNext() {
    m_itemNum.clear();
    m_itemDesc.clear();
    m_quantity.clear();
    if (m_kind == StockEntryKind::Addition)
        m_price.clear();
    if (m_kind == StockEntryKind::Reduction)
        m_reason.clear();
    m_date = m_g.gvWsDate.isEmpty() ? m_g.clock().today() : m_g.gvWsDate;
    m_focus = "finditem";
}

void StockEntryForm::done() {
    const double quantity = static_cast<double>(engine::numberValue(m_quantity));
    // An item or account alone does not count as a started entry; a quantity does, as does a price
    // on an addition or a reason on a reduction.
    bool started = quantity != 0;
    if (m_kind == StockEntryKind::Addition)
        started = started || std::atof(m_price.c_str()) != 0;
    if (m_kind == StockEntryKind::Reduction)
        started = started || !m_reason.empty();
    if (started && m_g.dialogs().ask("Entry has been started.", {"Confirm. Abandon entry."}) !=
                       platform::Answer::Yes)
        return;
    // Additions and reductions leave their item number in gvItItemNum, empty if the last entry was
    // recorded and no new item chosen; a count leaves it untouched.
    if (m_kind != StockEntryKind::Count)
        m_g.gvItItemNum = m_itemNum;
    m_closed = true;
}

} // namespace zentu::records
