/*
 * Builds the two temp tables an order is printed from and reshapes their rows for print.
 * PrintitPrep finds the order named in MiscData, copies its header and line rows inside one
 * transaction, and runs sealCardValues and AddrAdj on the header row just appended. It ends with
 * the line copy selected, and that selection is the success signal copiesReady reads. AddrAdj
 * works on whichever table is selected, so callers select before calling it. LoadLsAdj is a later,
 * optional pass over a finished line copy and rewrites its quantities, notes and line numbers in
 * place.
 */
#include "printing/print_copies.h"

#include "printing/caller_place.h"
#include "printing/heading_lines.h"

#include "data/card_fields.h"
#include "data/company.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"

#include <vector>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

bool blank(const OpenTable& table, std::string_view field) {
    return engine::isBlank(table.text(field));
}

// Closes up one address: a blank first line takes the second, a blank second line takes the
// city line, and a first line still blank takes that.
void compactAddress(OpenTable& row, std::string_view line1, std::string_view line2,
                    std::string_view city, std::string_view state, std::string_view zip) {
    // The three steps depend on their order. With "Suite 4" only in the second line, step one
    // moves it up and step two puts "Reno NV 89501" below it. With both lines blank, step one
    // moves nothing useful, step two fills the second line and step three lifts it to the first.
    if (blank(row, line1)) {
        row.replace(line1, Value(row.text(line2)));
        row.replace(line2, Value(""));
    }
    if (blank(row, line2)) {
        // The city line is put together before its three fields are cleared; cleared first, it
        // would come out blank. Clearing them keeps a layout that prints city, state and zip
        // separately from showing them twice.
        row.replace(line2, Value(trimmed(row, city) + " " + row.text(state) + " " + row.text(zip)));
        row.replace(city, Value(""));
        row.replace(state, Value(""));
        row.replace(zip, Value(""));
    }
    if (blank(row, line1)) {
        row.replace(line1, Value(row.text(line2)));
        row.replace(line2, Value(""));
    }
}

// An empty copy table of `def`'s shape in `temp`, open for exclusive use under its name; one
// left by an earlier copy in that shape is emptied.
OpenTable& freshCopy(engine::WorkAreas& areas, const std::shared_ptr<engine::Store>& temp,
                     const engine::TableDef& def, engine::Buffering buffering) {
    // A true result means the table was already there and may hold rows of the previous print, so
    // it is emptied once it is open.
    const bool kept = temp->keepOrCreateTable(def);
    OpenTable& copy = areas.use(temp, def.name, engine::UseMode::Exclusive, buffering);
    if (kept) {
        copy.zap();
    }
    return copy;
}

} // namespace

engine::TableDef headerCopyDefinition(const engine::Store& data) {
    engine::TableDef def = data.definition(d::Order::kTable);
    // freshCopy creates and opens the table under def.name, so the name set here is also the alias
    // the rest of the code looks up.
    def.name = std::string(kTmpOrdPk);
    def.tags = {{"ordernumbr", "ordernumbr", ""}};
    return def;
}

engine::TableDef lineCopyDefinition(const engine::Store& data) {
    engine::TableDef def = data.definition(d::OrdItem::kTable);
    def.name = std::string(kTmpItmPk);
    // The field is added only when missing, so that a structure already carrying it does not get
    // it twice. LoadLsAdj writes its total notes here.
    if (!d::hasFieldLike(def.fields, note1)) {
        def.fields.push_back(engine::charField(std::string(note1), 20));
    }
    def.tags = {{"ordlnnum", "ordernumbr + num(linenumbr, 4)", ""},
                {"orditm", "ordernumbr + partnumbr", ""}};
    return def;
}

// Works in two passes: it first gathers the values still in the clear, then seals them. Blank and
// already sealed values are passed over, so a second call on the same row changes nothing.
void sealCardValues(shell::Globals& g, OpenTable& copy) {
    std::vector<std::pair<std::string_view, std::string>> clear;
    for (std::string_view field : d::cardFields(d::Order::kTable)) {
        if (!copy.fieldIndex(field) || copy.field(field).type != engine::FieldType::Character) {
            continue;
        }
        const std::string value = copy.text(field);
        if (!engine::isBlank(value) && !d::isSealed(value)) {
            clear.emplace_back(field, value);
        }
    }
    if (clear.empty()) {
        return;
    }
    // Built only once there is something to seal, so a row without clear values never gets as far
    // as the data folder.
    d::CardFields cards(g.paths().resolve(g.datadir));
    for (const auto& [field, value] : clear) {
        copy.replace(field, Value(cards.seal(value)));
    }
}

void PrintitPrep(shell::Globals& g) {
    auto& areas = g.workAreas();
    // Declared before the early returns, so leaving without a copy goes through it; only the
    // release at the end of a successful run sets it aside.
    CallerSelection caller(g);

    // The order to copy.
    OpenTable& misc = areas.required(d::MiscData::kTable, "PrintitPrep");
    // A table standing past its last row is moved to its first. If it is still at the end it holds
    // no rows, and the number stays empty and ends the call.
    if (misc.eof()) {
        misc.goTop();
    }
    const std::string number = misc.eof() ? std::string() : misc.text(d::MiscData::search7c);
    if (engine::isBlank(number)) {
        return;
    }
    OpenTable& order = areas.required(d::Order::kTable, "PrintitPrep");
    OpenTable& items = areas.required(d::OrdItem::kTable, "PrintitPrep");
    // Both guards are taken before the first setOrder and seek, while the tables still have the
    // order and record the caller left.
    PlaceGuard orderPlace(order);
    PlaceGuard itemsPlace(items);
    order.setOrder("ordernumbr");
    if (!order.seek(Value(number), engine::SeekMode::Exact)) {
        g.dialogs().wait({"Order " + number + " not found.", {}, true});
        return;
    }

    // The rep's heading, before the copies: its company copy lives in the temp store too and
    // must not go back with a failed rebuild.
    const std::string rep = trimmed(order, d::Order::salesman);
    if (d::flagOf(areas.find("co_ctrl"), d::CoCtrl::altpricing) && !rep.empty()) {
        CoAddr(g, rep);
    }

    // The copies, rebuilt from scratch in one transaction of the temp store.
    const auto temp = engine::Store::open(g.paths().resolve(g.tempdir));
    areas.close(kTmpOrdPk);
    areas.close(kTmpItmPk);
    // A failure rolls the rebuild back: the previous copies stay, closed, as the next
    // builder expects to find them. The new copies' work areas close before the roll-back,
    // so that nothing of them is left to write afterwards.
    engine::StoreTransaction writes(*temp);
    try {
        OpenTable& header = freshCopy(areas, temp, headerCopyDefinition(order.store()),
                                      engine::Buffering::None);
        OpenTable& lines = freshCopy(areas, temp, lineCopyDefinition(items.store()),
                                     engine::Buffering::Row);
        items.setOrder("ordln");
        // The seek left the table on the first row with this number, and in ordernumbr order rows
        // with the same number stand together, so the loop can stop at the first different one.
        for (; !order.eof() && order.text(d::Order::ordernumbr) == number; order.skip()) {
            header.append(order.scatter());
            sealCardValues(g, header);
            // AddrAdj takes no table argument and changes the selected one, so the header copy has
            // to be selected here. "NOCO" keeps it from calling CoAddr, which has already run
            // above, outside the transaction.
            areas.select(kTmpOrdPk);
            AddrAdj(g, "NOCO");
            header.update();
            // An order without lines fails the seek and leaves the line copy empty; the header is
            // still copied.
            for (bool found = items.seek(Value(number));
                 found && !items.eof() && items.text(d::OrdItem::ordernumbr) == number;
                 items.skip()) {
                lines.append(items.scatter());
                // The deletion mark is set on the copy in a step of its own, after the field
                // values.
                if (items.isDeleted()) {
                    lines.deleteRecord();
                }
            }
            lines.update();
        }
        writes.commit();
    } catch (...) {
        // The transaction object is declared outside the try block, so its destructor runs after
        // these closes, once the exception leaves the function.
        areas.close(kTmpOrdPk);
        areas.close(kTmpItmPk);
        throw;
    }

    OpenTable& header = areas.required(kTmpOrdPk, "PrintitPrep");
    header.setOrder("ordernumbr");
    header.goTop();
    OpenTable& lines = areas.required(kTmpItmPk, "PrintitPrep");
    lines.setOrder("ordlnnum");
    lines.goTop();
    // This selection is what copiesReady tests. Without the release that follows, the caller's
    // selection would come back and a finished copy would look like a failed one.
    areas.select(kTmpItmPk);
    caller.release();
}

bool copiesReady(shell::Globals& g) {
    const OpenTable* selected = g.workAreas().selected();
    return selected != nullptr && engine::sameInAnyCase(selected->alias(), kTmpItmPk);
}

// The order of steps matters: the bill name goes into billco first so that the ship-to can take it
// over, and the ship-to is filled while the bill address still has its city, state and zip in
// their own fields.
void AddrAdj(shell::Globals& g, std::string_view mode) {
    OpenTable* selected = g.workAreas().selected();
    if (selected == nullptr || selected->eof()) {
        return;
    }
    const int area = g.workAreas().selectedArea();

    // Heading: the rep's phone, fax and web line.
    const std::string rep = trimmed(*selected, d::Order::salesman);
    if (d::flagOf(g.workAreas().find("co_ctrl"), d::CoCtrl::altpricing) &&
        !engine::sameInAnyCase(engine::trim(mode), "NOCO") && !rep.empty()) {
        CoAddr(g, rep);
        // The area is selected again after CoAddr, and the row is then fetched anew from the
        // selection rather than through the earlier pointer.
        g.workAreas().select(area);
    }
    OpenTable& row = *g.workAreas().selected();

    // Bill name into company.
    if (blank(row, d::Order::billco)) {
        // First name "Ann" and last name "Lee" give the company "Ann Lee". The two name fields are
        // then cleared so the name does not print a second time.
        row.replace(d::Order::billco,
                    Value(trimmed(row, d::Order::billfn) + " " + trimmed(row, d::Order::billln)));
        row.replace(d::Order::billfn, Value(""));
        row.replace(d::Order::billln, Value(""));
    }

    // Fill ship-to from the bill-to, before the bill address is closed up.
    const bool shipEmpty = blank(row, d::Order::shipco) && blank(row, d::Order::shipaddr1) &&
                           blank(row, d::Order::shipaddr2) && blank(row, d::Order::shipcity) &&
                           blank(row, d::Order::shipstate) && blank(row, d::Order::shipzip);
    // One filled field among the six is enough to keep the ship-to as it stands. Phone, map page
    // and cross street are not part of the test, but they are overwritten when the fill takes
    // place.
    if (d::flagOf(g.workAreas().find("co_ctrl"), d::CoCtrl::fillship) && shipEmpty) {
        const std::pair<std::string_view, std::string_view> copied[] = {
            {d::Order::billco, d::Order::shipco},       {d::Order::billaddr1, d::Order::shipaddr1},
            {d::Order::billaddr2, d::Order::shipaddr2}, {d::Order::billcity, d::Order::shipcity},
            {d::Order::billstate, d::Order::shipstate}, {d::Order::billzip, d::Order::shipzip},
            {d::Order::billphone, d::Order::shipphone}, {d::Order::mappage, d::Order::shipmapcd},
            {d::Order::crossroad, d::Order::shipcross}};
        for (const auto& [from, to] : copied) {
            row.replace(to, Value(row.text(from)));
        }
    }

    compactAddress(row, d::Order::billaddr1, d::Order::billaddr2, d::Order::billcity,
                   d::Order::billstate, d::Order::billzip);
    // The flag holds back only the closing up; the fill from the bill-to above has already run.
    if (!g.gvNaltoAcct) {
        compactAddress(row, d::Order::shipaddr1, d::Order::shipaddr2, d::Order::shipcity,
                       d::Order::shipstate, d::Order::shipzip);
    }
}

// Example with rows A 2, B 1, A 3: row 1 becomes 5 with the total note, row 2 stays, and row 3
// becomes 0 or, in express mode, blank. When the outer loop reaches row 3 it is skipped, by its
// note or by its blank item number.
void LoadLsAdj(shell::Globals& g, bool express) {
    OpenTable& lines = g.workAreas().required(kTmpItmPk, "LoadLsAdj");
    lines.setOrder("");
    lines.goTop();
    // Read before the loops, because express mode may blank the very first row and its order
    // number with it.
    const std::string number = lines.eof() ? std::string() : lines.text(d::OrdItem::ordernumbr);
    const std::int64_t count = lines.recordCount();
    // Also moves the table to the record it tests; the code after each call relies on standing
    // there.
    const auto matched = [&](std::int64_t recno) {
        lines.go(recno);
        const std::string item = lines.text(d::OrdItem::partnumbr);
        return !engine::isBlank(item) && !engine::startsWith(item, "X");
    };

    // Totals, each head row gathering the later rows of its item.
    for (std::int64_t head = 1; head <= count; ++head) {
        if (!matched(head) || lines.text(note1).find("SEE ABOVE TOTAL") != std::string::npos) {
            continue;
        }
        if (lines.logical(d::OrdItem::kit)) {
            if (express) {
                lines.blankRecord();
                lines.update();
            }
            continue;
        }
        const std::string item = lines.text(d::OrdItem::partnumbr);
        double sum = 0;
        for (std::int64_t later = head + 1; later <= count; ++later) {
            if (!matched(later) || lines.text(d::OrdItem::partnumbr) != item) {
                continue;
            }
            // Added before the row is zeroed or blanked, since the quantity is gone afterwards.
            sum += lines.number(d::OrdItem::orderqnty);
            if (express) {
                lines.blankRecord();
            } else {
                lines.replace(
                    {{d::OrdItem::orderqnty, Value(0)}, {note1, Value("(SEE ABOVE TOTAL)")}});
            }
            lines.update();
        }
        // An item that stands only once has a sum of 0 and keeps its quantity without a note.
        // Otherwise the inner loop has moved the table, so it goes back to the head row before
        // adding.
        if (sum != 0) {
            lines.go(head);
            lines.replace(
                {{d::OrdItem::orderqnty, Value(lines.number(d::OrdItem::orderqnty) + sum)},
                 {note1, Value("(TOTAL FOR ORDER)")}});
            lines.update();
        }
    }

    // Renumbering: kept lines from 1, blanked rows from the top of the numbers down.
    std::int64_t counter = 1;
    std::int64_t blankedBefore = 0;
    for (std::int64_t recno = 1; recno <= count; ++recno) {
        lines.go(recno);
        // A line number of 0 marks a row to be numbered from the end, as blanked rows are. With 5
        // rows of which 2 are blanked, the kept ones get 1 to 3 and the blanked ones 5 and then 4,
        // so the two runs never meet.
        if (lines.number(d::OrdItem::linenumbr) != 0) {
            lines.replace(d::OrdItem::linenumbr, Value(counter++));
        } else {
            // Blanking also cleared the order number. It is put back because the ordlnnum key
            // begins with it and lines are looked up by it.
            lines.replace({{d::OrdItem::ordernumbr, Value(number)},
                           {d::OrdItem::linenumbr, Value(count - blankedBefore)}});
            ++blankedBefore;
        }
        lines.update();
    }
    lines.setOrder("ordlnnum");
    lines.goTop();
}

} // namespace zentu::printing
