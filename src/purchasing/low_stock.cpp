/*
 * Prints the items that have fallen to their reorder level, and deletes purchase order lines
 * either by age or by order name. The report form hands its own item test to the layout runner,
 * which applies it to the inventory table. Both deletions first find out what would go, then ask,
 * and only then delete inside a transaction. Lookups that must not disturb a shared table's
 * position use a second reader on the same store.
 */
#include "purchasing/low_stock.h"

#include "data/inventory.h"
#include "data/purchasing.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "printing/caller_place.h"
#include "purchasing/receiving.h"

#include <chrono>

namespace zentu::purchasing {

namespace d = zentu::data;
using engine::OpenTable;
using engine::Value;
using namespace std::chrono_literals;

// ---- Low stock report ---------------------------------------------------------------------

LowStockForm::LowStockForm(shell::Globals& g, VendorPicker pick, reports::ReportServices reports)
    : m_g(g), m_pick(std::move(pick)), m_reports(std::move(reports)) {}

// A zero key means that nothing was typed. selectedrn is set to a positive number first, so the
// picker signals a cancel by bringing it to zero or below. On a choice it must leave the vendor
// table on the chosen record, because the number is read from there; otherwise the vendor is
// cleared.
void LowStockForm::pickVendor(char key) {
    OpenTable* vendors = vendorTable(m_g);
    if (!vendors || !m_pick) {
        m_g.dialogs().ok(kSetupTitle, {kNoVendorFile});
        return;
    }
    m_g.gvKeyIn = key ? std::string(1, key) : std::string();
    m_g.selectedrn = 2;
    m_pick(m_g);
    m_vendor = m_g.selectedrn > 0 && !vendors->eof()
                   ? std::string(engine::trim(vendors->text(d::Vendor::acctnum)))
                   : std::string();
}

// Six blanks stand for no vendor, and listed() then skips its vendor test. A number that is not
// found ends the same way, so a mistyped vendor widens the report to all vendors after the note.
void LowStockForm::leaveVendor() {
    if (!aboveZero(m_vendor)) {
        m_vendor = std::string(6, ' ');
        return;
    }
    m_vendor = vendorBoxNumber(m_vendor);
    OpenTable* vendors = vendorTable(m_g);
    if (vendors) {
        // A reader of its own, so that the order and the seek do not move the vendor table other
        // code may be standing on.
        OpenTable reader(vendors->storePtr(), vendors->tableName());
        reader.setOrder(d::Vendor::acctnum);
        if (reader.seek(Value(m_vendor), engine::SeekMode::Exact)) {
            m_g.dialogs().note(
                "Vendor set to: " + std::string(engine::trim(reader.text(d::Vendor::company))), 3s);
            return;
        }
    }
    m_g.dialogs().note("Vendor not found.", 3s);
    m_vendor = std::string(6, ' ');
}

std::string_view LowStockForm::sourceField() const {
    switch (source) {
    case LowStockSource::Description:
        return d::Invt::desc;
    case LowStockSource::VendorPartNumber:
        return d::Invt::vndr1pnum;
    case LowStockSource::ItemNumber:
        break;
    }
    return d::Invt::part_numbr;
}

// An item is listed when its reorder level is at least the stock on hand: with a level of 10, an
// item with 10 on hand is listed and one with 11 is not. Items marked nodeplete, without a reorder
// quantity or with a blank source field are left out.
bool LowStockForm::listed(const OpenTable& item) const {
    reports::PartialKey key = part;
    // A used key without a position gets the same default as in run(). The two must stay alike, or
    // the key that was checked would differ from the one that filters.
    if (key.used && key.position <= 0)
        key = {true, 1, 15};
    const std::string value = item.text(sourceField());
    if (engine::isBlank(value) || item.logical(d::Invt::nodeplete) ||
        item.number(d::Invt::reord_levl) < item.number(d::Invt::on_hand) ||
        item.number(d::Invt::reord_qty) <= 0)
        return false;
    // Both sides are trimmed, so padding in the box or the table does not prevent a match.
    if (aboveZero(m_vendor) &&
        engine::trim(item.text(d::Invt::vendor_cd1)) != engine::trim(m_vendor))
        return false;
    return reports::keyInRange(reports::partialKey(value, key), from, to);
}

reports::FormStep LowStockForm::run() {
    reports::PartialKey key = part;
    if (key.used && key.position <= 0)
        key = {true, 1, 15};
    // A bad key returns the box to put right and leaves the form open, before any table is
    // touched.
    if (const auto focus = reports::checkPartialKey(m_g, key, 15))
        return *focus == reports::KeyFocus::Length ? reports::FormStep::FocusKeyLength
                                                   : reports::FormStep::FocusKeyPosition;
    printing::CallerSelection caller(m_g);
    OpenTable& invt = m_g.workAreas().required(d::Invt::kTable, "LowStock");
    printing::PlaceGuard place(invt);
    reports::LayoutRun run;
    run.layout = source == LowStockSource::VendorPartNumber ? "VndLowStk" : "lowstock";
    run.condition = [this](const OpenTable& item) { return listed(item); };
    reports::runLayout(m_g, m_reports, invt, run);
    m_closed = true;
    return reports::FormStep::Close;
}

reports::FormStep LowStockForm::quit() {
    m_g.selectedrn = 0;
    m_closed = true;
    return reports::FormStep::Close;
}

// ---- Purge --------------------------------------------------------------------------------

void DelStkOrd(shell::Globals& g) {
    printing::CallerSelection caller(g);
    if (g.dialogs().ask("Exclusive use of the purchase order file is needed.",
                        {"You must be the only user of a Zentu Order Entry program.",
                         "As the only current user of the rental and/or sales programs",
                         "do you want to continue?"}) != platform::Answer::Yes)
        return;
    OpenTable& lines = g.workAreas().required(d::StkOrder::kTable, "DelStkOrd");
    // A refusal of exclusive use leaves the table shared, as it was, and reaches the error
    // handler: nothing is deleted.
    lines.reopen(engine::UseMode::Exclusive, engine::Buffering::None);
    // Declared only after exclusive use was granted, so a refusal does not trigger it. From here
    // on each way out, an early return or an exception included, puts the table back to shared
    // use.
    struct SharedAgain {
        OpenTable& lines;
        ~SharedAgain() { lines.reopen(engine::UseMode::Shared, engine::Buffering::Row); }
    } sharedAgain{lines};

    const engine::Date limit = g.gvWsDate.addDays(-90);
    // The comparison is strict: a line saved exactly 90 days before the working date stays and one
    // saved 91 days before goes. Lines without a saved date are kept.
    const auto old = [&](const OpenTable& line) {
        const engine::DateTime saved = line.dateTime(d::StkOrder::timestamp);
        return !saved.date().isEmpty() && saved.date() < limit;
    };
    // Counts with the same test that deletes below, while the table is held exclusively, so the
    // number shown is the number deleted.
    int count = 0;
    for (lines.goTop(); !lines.eof(); lines.skip())
        if (old(lines))
            ++count;
    if (g.dialogs().ask("About to delete " + std::to_string(count) + " purchase order items.",
                        {"Okay"}) != platform::Answer::Yes)
        return;
    {
        engine::StoreTransaction purge(lines.store());
        for (lines.goTop(); !lines.eof(); lines.skip())
            if (old(lines))
                lines.deleteRecord();
        purge.commit();
    }
    // Comes after the transaction's block has ended but before sharedAgain is destroyed, so the
    // table is still in exclusive use.
    lines.pack();
    g.dialogs().note("Done", 2s);
}

// ---- One purchase order -------------------------------------------------------------------

Del1PO::Del1PO(shell::Globals& g, std::function<std::optional<std::string>(OpenTable&)> browseNames)
    : m_g(g), m_browse(std::move(browseNames)) {}

// Keeps the first 12 characters in upper case: "spring restock" becomes "SPRING RESTO".
void Del1PO::typePoName(std::string_view text) {
    m_poName = engine::upper(text.substr(0, std::min<std::size_t>(text.size(), 12)));
}

// Leaving the list without a choice clears the name, and deleteOrder then finds nothing to delete.
void Del1PO::selectFromList() {
    m_g.dialogs().removeNote();
    const std::optional<std::string> chosen = pickPoName(
        m_g, [](const OpenTable&) { return true; }, m_browse);
    m_poName = chosen ? std::string(engine::trim(*chosen)) : std::string();
}

void Del1PO::deleteOrder() {
    OpenTable& lines = m_g.workAreas().required(d::StkOrder::kTable, "Del1PO");
    const std::string name = engine::upper(engine::trim(m_poName));
    // Record numbers are gathered first because the deletion blanks the very field the match
    // depends on. The separate reader leaves the position of lines alone until both questions are
    // answered.
    std::vector<std::int64_t> taken;
    {
        OpenTable reader(lines.storePtr(), lines.tableName());
        for (reader.goTop(); !reader.eof(); reader.skip())
            if (!reader.isDeleted() && !name.empty() && samePoName(reader.text(stkordcd), name))
                taken.push_back(reader.recno());
    }
    if (taken.empty()) {
        m_g.dialogs().ok(kNoPoTitle, {kNoPo});
        return;
    }
    if (m_g.dialogs().ask("Confirmation needed!", {"Delete Stock Order " + name},
                          platform::Buttons::YesNo, 2) != platform::Answer::Yes)
        return;
    if (m_g.dialogs().ask("LAST CHANCE!",
                          {"Are you sure you want to", "Delete Stock Order " + name},
                          platform::Buttons::YesNo, 2) != platform::Answer::Yes)
        return;
    {
        engine::StoreTransaction remove(lines.store());
        for (const std::int64_t recno : taken) {
            lines.go(recno);
            // The name is blanked and the line marked received before it is deleted. This
            // procedure does not pack the table, so a deleted record that remains no longer
            // carries the order's name.
            lines.replace(
                {{d::StkOrder::stkordcd, Value("")}, {d::StkOrder::received, Value(true)}});
            lines.deleteRecord();
            lines.update();
        }
        remove.commit();
    }
    m_g.dialogs().wait({name + " deleted", {}, false, true});
    m_poName.clear();
}

void Del1PO::quit() {
    m_g.selectedrn = 0;
    m_closed = true;
}

// The form lives only for this call, so runForm must not return until the user has finished with
// it. Without a runForm, nothing is deleted.
void Del1StkOrd(shell::Globals& g, const std::function<void(Del1PO&)>& runForm,
                std::function<std::optional<std::string>(OpenTable&)> browseNames) {
    printing::CallerSelection caller(g);
    if (g.dialogs().ask("Warning",
                        {"Destroying active purchase orders ", "regardless of status is possible",
                         "using this procedure.", "Do you want to continue?"},
                        platform::Buttons::YesNo, 2) != platform::Answer::Yes)
        return;
    g.workAreas().select(d::StkOrder::kTable);
    Del1PO form(g, std::move(browseNames));
    if (runForm)
        runForm(form);
}

} // namespace zentu::purchasing
