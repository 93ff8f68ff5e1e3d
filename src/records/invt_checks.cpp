/*
 * Checks the item table for repeated numbers and lets blank ledger codes on sale items be filled
 * in. InvtDupChk walks the items in number order, writes each repeat to DUPS, and then browses and
 * optionally prints those rows. ILCFix gives its browse callback a LedgerCodeFix, whose filtered
 * rows are changed through setCode. Both read items through a second OpenTable on the same
 * storage, so the position of the user's own invt area is not disturbed.
 */
#include "records/invt_checks.h"

#include "data/inventory.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "report/record_source.h"
#include "report/report_writer.h"

namespace zentu::records {

namespace Item = data::Invt;
using engine::OpenTable;
using engine::Value;

namespace Dups {
engine::TableDef definition() {
    return {kTable,
            {engine::charField(std::string(item), 15), engine::numField(std::string(rn1), 6),
             engine::numField(std::string(rn2), 6)},
            {}};
}
} // namespace Dups

namespace {

OpenTable& openItems(shell::Globals& g) {
    engine::WorkAreas& areas = g.workAreas();
    // An open area is used as it stands. Otherwise one is opened under a guard that keeps the
    // selection unchanged, and it stays open afterwards.
    if (OpenTable* invt = areas.find(Item::kTable))
        return *invt;
    engine::SelectionGuard selection(areas);
    return areas.use(engine::Store::open(g.paths().resolve(g.IDataDir)), Item::kTable,
                     engine::UseMode::Shared, engine::Buffering::Row);
}

// DUPS erased and made again in `temp`; the open work area on it.
OpenTable& freshDups(shell::Globals& g, const std::shared_ptr<engine::Store>& temp) {
    engine::WorkAreas& areas = g.workAreas();
    // The DUPS work area must be closed before this point, as InvtDupChk does, because the table
    // is erased from under it.
    if (temp->hasTable(Dups::kTable))
        temp->eraseTable(Dups::kTable);
    temp->createTable(Dups::definition());
    engine::SelectionGuard selection(areas);
    return areas.use(temp, Dups::kTable, engine::UseMode::Exclusive, engine::Buffering::None);
}

} // namespace

void InvtDupChk(shell::Globals& g, const DupChkServices& services) {
    orders::lines::CallerPlace caller(g);
    engine::WorkAreas& areas = g.workAreas();

    // 1-2. A fresh DUPS, filled from the walk in item-number order: each record against the
    // live one before it, read through a reader of its own so that the item table stays where
    // the user left it. Made and filled in one commit of the temp folder; a failure leaves the
    // previous DUPS, closed, and its work area on the new one closes before the roll-back.
    areas.close(Dups::kTable);
    auto temp = engine::Store::open(g.paths().resolve(g.tempdir));
    engine::StoreTransaction writing(*temp);
    try {
        OpenTable& dups = freshDups(g, temp);
        OpenTable& invt = openItems(g);
        OpenTable walk(invt.storePtr(), invt.tableName(), engine::UseMode::Shared,
                       engine::Buffering::None, "dupchk");
        // Equal numbers must be neighbours for the comparison below, which looks back just one
        // record.
        walk.setOrder("itemnum");
        walk.setShowDeleted(false);
        std::string previous;
        std::int64_t previousRecno = 0;
        for (walk.goTop(); !walk.eof(); walk.skip()) {
            const std::string number(engine::trim(walk.text(Item::part_numbr)));
            // A number met at records 3, 8 and 12 gives two rows, 3 with 8 and 8 with 12, so n
            // copies give n - 1 rows. The empty test covers both the first pass and blank item
            // numbers.
            if (!previous.empty() && number == previous) {
                dups.append({{std::string(Dups::item), Value(previous)},
                             {std::string(Dups::rn1), Value(previousRecno)},
                             {std::string(Dups::rn2), Value(walk.recno())}});
            }
            // Updated after a match too, so that a third copy is paired with the second and not
            // with the first.
            previous = number;
            previousRecno = walk.recno();
        }
        writing.commit();
    } catch (...) {
        areas.close(Dups::kTable);
        throw;
    }

    // 3. What was found.
    OpenTable& dups = areas.required(Dups::kTable, "InvtDupChk");
    if (dups.recordCount() == 0) {
        g.dialogs().ok("Results of search", {"No Dups found."});
        return;
    }
    dups.goTop();
    services.browse(dups);
    // The question comes before the writer is tested, so it is asked even when nothing can be
    // printed.
    if (g.dialogs().ask("Option to print", {"Print info?"}) != platform::Answer::Yes ||
        !services.writer)
        return;
    report::ReportRun run;
    run.layout = Dups::kLayout;
    run.toPrinter = true;
    run.noConsole = true;
    run.values["today"] = Value(g.clock().today());
    report::OpenTableSource source(dups);
    services.writer->run(run, source);
}

LedgerCodeFix::LedgerCodeFix(shell::Globals& g) {
    const OpenTable& invt = g.workAreas().required(Item::kTable, "ILCFix");
    // Without buffering, a replace through this area needs no update call to reach the table,
    // which setCode relies on.
    m_items = std::make_unique<OpenTable>(invt.storePtr(), invt.tableName(),
                                          engine::UseMode::Shared, engine::Buffering::None,
                                          "ilcfix");
    m_items->setOrder(invt.order());
    // Both tests must hold: "SALES" with a blank code is listed, but "SALES" with a code, or
    // "RENT", is not. The prefix test is case-sensitive, so "Sale" fails it.
    m_items->setFilter([](const OpenTable& item) {
        return item.text(Item::salescat).starts_with("SALE") &&
               engine::isBlank(item.text(Item::ledgercode));
    });
    // Moves to the first row that passes, which needs the order and filter to be set already.
    m_items->goTop();
}

const std::vector<std::pair<std::string, std::string>>& LedgerCodeFix::columns() {
    static const std::vector<std::pair<std::string, std::string>> kColumns = {
        {std::string(Item::desc), "Desc"}, {std::string(Item::ledgercode), "Ledgercode"}};
    return kColumns;
}

void LedgerCodeFix::setCode(std::int64_t recno, std::string_view code) {
    // The replace acts on the current record, so the move must come first. A longer code is cut:
    // "401234" is stored as "40123".
    m_items->go(recno);
    m_items->replace(Item::ledgercode, Value(code.substr(0, std::min<std::size_t>(code.size(), 5))));
}

void ILCFix(shell::Globals& g, const std::function<void(LedgerCodeFix&)>& browse) {
    orders::lines::CallerPlace caller(g);
    g.workAreas().select(Item::kTable);
    g.dialogs().ok("", {"Use Ctrl-W to close the Ledger Code Fix Form you are about to see."});
    // The object lives until this function returns, so browse must not keep the reference or its
    // items beyond its own call.
    LedgerCodeFix fix(g);
    browse(fix);
}

} // namespace zentu::records
