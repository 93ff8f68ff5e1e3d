/*
 * Copies the orders and lines of one batch number either into temp tables that are previewed, or
 * into the batch tables of the batches folder. For a reprint the number travels through
 * MiscData.search3c: GetBatch writes it and PrtBatch reads it back, while ReBatch takes it as an
 * argument. In both runs headers are copied first, and each order's lines are then sought by order
 * number through tag ordln. The table rebuilding of each run sits in one StoreTransaction,
 * committed once headers and lines are complete.
 */
#include "printing/pick_batches.h"

#include "printing/caller_place.h"
#include "printing/print_copies.h"
#include "printing/print_dispatch.h"
#include "printing/prt_pick.h"

#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "shell/open_dbfs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// Three blanks stand for no batch, which PrtBatch recognises with isBlank and ends on.
constexpr const char* kNoBatch = "   ";

// Moves to the first record only when the area stands past the end; otherwise whichever record is
// current is the one read and written.
OpenTable& miscRecord(shell::Globals& g) {
    OpenTable& misc = g.workAreas().required(d::MiscData::kTable, "GetBatch");
    if (misc.eof()) {
        misc.goTop();
    }
    return misc;
}

// The numeric value of a batch number as stored; a blank one is 0.
long batchValue(std::string_view stored) {
    // Leading digits decide, so "036" and "36" both give 36. Text without digits gives 0, the same
    // as a blank number.
    const std::string text(engine::trim(stored));
    return text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
}

// A batch table of the batches folder, made with `like`'s fields when it is missing, open for
// exclusive use and emptied.
OpenTable& emptyBatchTable(shell::Globals& g, const std::shared_ptr<engine::Store>& batches,
                           const std::string& name, const std::string& alias,
                           const engine::Store& data, std::string_view like) {
    if (!batches->hasTable(name)) {
        // The fields come from `like` but its tags are dropped, so the new table is read in row
        // order. A table that exists already keeps its own fields and loses just its records.
        engine::TableDef def = data.definition(like);
        def.name = name;
        def.tags = {};
        batches->createTable(def);
    }
    OpenTable& table = g.workAreas().use(batches, name, engine::UseMode::Exclusive,
                                         engine::Buffering::None, alias);
    table.zap();
    return table;
}

} // namespace

GetBatch::GetBatch(shell::Globals& g) : m_g(g) {}

std::string GetBatch::number() const {
    return miscRecord(m_g).text(d::MiscData::search3c);
}

void GetBatch::leave(const std::string& typed) {
    std::string value = typed;
    // Typed "7" is stored as "007", "1234" as "234" and "-12" as "012"; the modulo keeps the
    // result at three digits. Blanks are stored as typed and so mean no batch.
    if (!engine::isBlank(typed)) {
        const std::string text(engine::trim(typed));
        char digits[24];
        std::snprintf(digits, sizeof digits, "%03ld",
                      std::labs(std::strtol(text.c_str(), nullptr, 10)) % 1000);
        value = digits;
    }
    OpenTable& misc = miscRecord(m_g);
    misc.replace(d::MiscData::search3c, Value(value));
    misc.update();
}

void GetBatch::quit() {
    OpenTable& misc = miscRecord(m_g);
    misc.replace(d::MiscData::search3c, Value(kNoBatch));
    misc.update();
}

std::string batchNumber(const Value& number) {
    if (number.isNumber()) {
        // Rounded to a whole number first: 36 gives "036", and 1036 gives "1036", cut to its last
        // three digits "036".
        char digits[32];
        std::snprintf(digits, sizeof digits, "%03lld",
                      static_cast<long long>(std::llround(number.number())));
        const std::string text = digits;
        return text.substr(text.size() - 3);
    }
    if (!number.isText()) {
        return {};
    }
    std::string text(engine::trim(number.text()));
    // Any character other than a digit, a sign or decimal point included, gives the empty result
    // that ReBatch answers with its message. "7" becomes "007" and "12345" becomes "345".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return {};
    }
    text = std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
    return text.substr(text.size() - 3);
}

void PrtBatch(shell::Globals& g, const WindowsDownPrints& prints,
              const std::function<void()>& getBatch) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);
    if (getBatch) {
        // Runs before the number is read, because its result comes back through search3c. With no
        // `getBatch` the number stored last is used.
        getBatch();
    }
    const std::string number = GetBatch(g).number();
    if (engine::isBlank(number)) {
        return;
    }
    OpenTable& order = areas.required(d::Order::kTable, "PrtBatch");
    OpenTable& items = areas.required(d::OrdItem::kTable, "PrtBatch");
    PlaceGuard orderPlace(order);
    PlaceGuard itemsPlace(items);
    order.setOrder("batchnum");
    // The seek stands before any temp table is touched, so a batch without orders leaves the
    // copies of an earlier run in place.
    if (!order.seek(Value(number), engine::SeekMode::Exact)) {
        g.dialogs().wait({"No orders found for batch " + number + ".", {}, true});
        return;
    }

    // The copies: the batch's orders picked within the last 360 days, with their lines.
    const engine::Date since = g.clock().today().addDays(-360);
    const std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir);
    // Both aliases are released before their tables are erased and made again under the same
    // names.
    areas.close(kTmpOrdPk);
    areas.close(kTmpItmPk);
    {
        engine::StoreTransaction writes(*temp);
        for (std::string_view name : {kTmpOrdPk, kTmpItmPk}) {
            if (temp->hasTable(name)) {
                temp->eraseTable(name);
            }
        }
        temp->createTable(headerCopyDefinition(order.store()));
        temp->createTable(lineCopyDefinition(items.store()));
        OpenTable& header = areas.use(temp, kTmpOrdPk, engine::UseMode::Exclusive);
        OpenTable& lines =
            areas.use(temp, kTmpItmPk, engine::UseMode::Exclusive, engine::Buffering::Row);
        items.setOrder("ordln");
        // Relies on the seek above and on tag batchnum keeping a batch's orders together: the
        // first other number ends the loop. An order picked exactly 360 days ago is left out, as
        // the comparison is strict.
        for (; !order.eof() && order.text(d::Order::batchnum) == number; order.skip()) {
            if (!(order.date(d::Order::pickdt) > since)) {
                continue;
            }
            const std::string ordernumbr = order.text(d::Order::ordernumbr);
            header.append(order.scatter());
            sealCardValues(g, header);
            // AddrAdj is passed no table, so the copy is made the selected area before the call.
            // Its changes belong to the row that update() then writes.
            areas.select(kTmpOrdPk);
            AddrAdj(g, "NOCO");
            header.update();
            // Lines of one order are adjacent under ordln, so the walk stops at the next order
            // number. An order without lines still keeps its header.
            for (bool found = items.seek(Value(ordernumbr));
                 found && !items.eof() && items.text(d::OrdItem::ordernumbr) == ordernumbr;
                 items.skip()) {
                lines.append(items.scatter());
                lines.update();
            }
        }
        writes.commit();
    }
    OpenTable& header = areas.required(kTmpOrdPk, "PrtBatch");
    header.setOrder("ordernumbr");
    OpenTable& lines = areas.required(kTmpItmPk, "PrtBatch");
    lines.setOrder("ordlnnum");

    // Asked after the copies are committed: a refusal skips the previews but leaves the new
    // TmpOrdPk and TmpItmPk in the temp folder.
    if (g.dialogs().ask("Confirmation requested.", {"RePrint batch " + number + "."},
                        platform::Buttons::OkCancel) != platform::Answer::Ok) {
        return;
    }
    previewEachOrder(g, prints, "pickx");
    previewEachOrder(g, prints, "INVOICEX");
}

void ReBatch(shell::Globals& g, const Value& number) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);
    const std::string batch = batchNumber(number);
    if (batch.empty()) {
        g.dialogs().wait({"parameter needs to be passed to pgm e.g. DO REBATCH WITH 36", {}, true});
        return;
    }
    // Nothing is opened for writing or emptied before this answer, so a refusal leaves the batch
    // tables as they were.
    if (g.dialogs().ask("Confirmation Required",
                        {"THIS WILL DESTROY EXISTING CONTENT OF THE BATCH!  Remake batch " + batch},
                        platform::Buttons::OkCancel) != platform::Answer::Ok) {
        return;
    }
    OpenTable& order = areas.required(d::Order::kTable, "ReBatch");
    OpenTable& items = areas.required(d::OrdItem::kTable, "ReBatch");
    PlaceGuard orderPlace(order);
    PlaceGuard itemsPlace(items);
    const std::shared_ptr<engine::Store> batches =
        shell::folderStore(g, g.ctrldir + "batches\\", true);

    // The batch's orders cleared within the last 90 days, then their lines.
    const engine::Date since = g.clock().today().addDays(-90);
    // Compared by value, unlike PrtBatch, which compares the stored text. Batch "000" therefore
    // also takes orders with a blank number.
    const long wanted = batchValue(batch);
    char scanned[16];
    std::snprintf(scanned, sizeof scanned, "%10lld", static_cast<long long>(order.recordCount()));
    g.dialogs().wait({"Scanning last " + std::string(scanned) + " records", {}, false, true});
    engine::StoreTransaction writes(*batches);
    OpenTable& bord =
        emptyBatchTable(g, batches, "bord" + batch, "bord", order.store(), d::Order::kTable);
    order.setOrder("batchnum");
    // Walks the whole table instead of seeking, because one value can be stored in several
    // spellings that do not sort together. The tag just settles the row order of bord.
    for (order.goTop(); !order.eof(); order.skip()) {
        if (batchValue(order.text(d::Order::batchnum)) == wanted &&
            order.date(d::Order::cleardt) > since) {
            bord.append(order.scatter());
        }
    }
    OpenTable& bordi =
        emptyBatchTable(g, batches, "bordi" + batch, "borditem", items.store(), d::OrdItem::kTable);
    items.setOrder("ordln");
    // Driven by bord rather than Order, so lines are taken just for the orders kept above, in the
    // same sequence. It has to follow the filling of bord.
    for (bord.goTop(); !bord.eof(); bord.skip()) {
        const std::string ordernumbr = bord.text(d::Order::ordernumbr);
        for (bool found = items.seek(Value(ordernumbr));
             found && !items.eof() && items.text(d::OrdItem::ordernumbr) == ordernumbr;
             items.skip()) {
            bordi.append(items.scatter());
        }
    }
    areas.close("bord");
    areas.close("borditem");
    // Goes in the same transaction as the two remade tables, so its removal is committed together
    // with them.
    if (batches->hasTable("batch" + batch)) {
        batches->eraseTable("batch" + batch);
    }
    writes.commit();
    g.dialogs().removeNote();
}

} // namespace zentu::printing
