#include "orders/number_claims.h"

#include "data/availability.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "shell/open_dbfs.h"

#include <cassert>
#include <cstdio>
#include <functional>

namespace zentu::orders {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::SeekMode;
using engine::Value;

OpenTable& openArea(shell::Globals& g, std::string_view alias) {
    OpenTable* table = g.workAreas().find(alias);
    assert(table != nullptr);
    if (table == nullptr) {
        throw engine::TableMissing("File is not open", std::string(alias), 0, {}, "select");
    }
    g.workAreas().select(alias);
    return *table;
}

std::string digits(long long number, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, number);
    return buffer;
}

// The last number in the current tag plus 1 (1 when the tag is empty).
std::string nextNumber(OpenTable& table, std::string_view field, int width) {
    table.goBottom();
    const long long last = table.eof() ? 0 : engine::numberValue(table.text(field));
    return digits(last + 1, width);
}

bool fileOK(shell::Globals& g, std::string_view alias, std::string_view tag,
            const std::string& title) {
    OpenTable& table = openArea(g, alias);
    const auto agree = [&] {
        table.setOrder({});
        table.goBottom();
        const std::int64_t appendedLast = table.recno();
        table.setOrder(tag);
        table.goBottom();
        return table.recno() == appendedLast;
    };
    if (agree() || agree()) {
        return true;
    }
    g.dialogs().ok(title, {"Rebuilding indices is needed."});
    return false;
}

// What differs between the two claims: the table, its number, and what a new record holds.
struct Claim {
    std::string_view alias;
    std::string_view tag;
    std::string_view field;
    int width;
    // The number and the kind fields of a record holding `number`; blank for a blank number.
    std::function<engine::RecordValues(const std::string&)> fields;
    std::string notFoundLine1;
    std::string notFoundLine2;
    std::string failureText;
};

// Appends a record with the next number, the number and its record written as one write, so
// that the record number orders the claims as they reached the table. Returns the number.
std::string appendClaim(OpenTable& table, const Claim& claim) {
    const std::string candidate = nextNumber(table, claim.field, claim.width);
    table.append(claim.fields(candidate));
    table.unlock();
    return candidate;
}

std::optional<std::int64_t> claimNext(shell::Globals& g, const Claim& claim) {
    OpenTable& table = openArea(g, claim.alias);
    table.setOrder(claim.tag);
    std::string candidate = appendClaim(table, claim);
    std::int64_t mine = table.recno();
    for (;;) {
        if (table.seek(Value(candidate), SeekMode::Exact)) {
            if (table.recno() == mine) {
                return mine;
            }
            // Another workstation appended the same number first. Our record gives the number
            // up (blanked and deleted) and a fresh record claims the next one. Moving our own
            // record to the next number instead would let it win a number that a workstation
            // appending after us has already checked and taken, since the earlier record is
            // found first: the same number would then be given twice.
            table.go(mine);
            table.gather(claim.fields({}));
            table.deleteRecord();
            table.update();
            table.unlock();
            candidate = appendClaim(table, claim);
            mine = table.recno();
            continue;
        }
        const platform::Answer again =
            g.dialogs().ask("Please provide tech support with this message.",
                            {claim.notFoundLine1, claim.notFoundLine2 + candidate + ".",
                             "Would you like the system to try again?"});
        if (again != platform::Answer::Yes) {
            g.dialogs().ok("A SEVERE PROBLEM EXISTS! Call tech support.", {claim.failureText});
            return std::nullopt;
        }
        // The record appended before keeps its number; a fresh one takes the next.
        candidate = appendClaim(table, claim);
        mine = table.recno();
    }
}

} // namespace

bool AcctFileOK(shell::Globals& g) {
    return fileOK(g, "acctinfo", "cbacctnum", "Account File Test");
}

bool OrderFileOK(shell::Globals& g) {
    return fileOK(g, "order", d::Order::ordernumbr, "Order File Test");
}

bool AddAcct(shell::Globals& g) {
    AcctFileOK(g);
    const Claim claim{
        "acctinfo",
        "cbacctnum",
        d::AcctInfo::acctnum,
        6,
        [](const std::string& number) {
            const bool blank = number.empty();
            return engine::RecordValues{
                {std::string(d::AcctInfo::acctnum), Value(number)},
                {std::string(d::AcctInfo::accttype), Value(blank ? "" : "CUSTOMER")},
                {std::string(d::AcctInfo::typeabbr), Value(blank ? "" : "CB")},
                {std::string(d::AcctInfo::accttypnum), Value(blank ? "" : "CB" + number)}};
        },
        "System error: cannot find Account number that was just added.",
        "Account number just added is: ",
        "Customer FILE ERROR! Customer has NOT been created.",
    };
    return claimNext(g, claim).has_value();
}

std::optional<std::string> claimOrderNumber(shell::Globals& g) {
    const Claim claim{
        "order",
        d::Order::ordernumbr,
        d::Order::ordernumbr,
        7,
        [](const std::string& number) {
            return engine::RecordValues{{std::string(d::Order::ordernumbr), Value(number)}};
        },
        "System error: cannot find order number that was just added.",
        "New Order number is: ",
        "ORDER FILE ERROR! Order has NOT been saved.",
    };
    if (!claimNext(g, claim)) {
        return std::nullopt;
    }
    std::string claimed(engine::trim(g.workAreas().find("order")->text(d::Order::ordernumbr)));
    // The number given, not a candidate lost to another workstation.
    NumUpdt(g, "Order", claimed);
    return claimed;
}

void NumUpdt(shell::Globals& g, const std::string& type, const std::string& number) {
    engine::SelectionGuard keep(g.workAreas());
    if (!g.gvMultiSite) {
        return;
    }
    OpenTable* numbers = g.workAreas().find(d::SeqNums::kTable);
    if (numbers == nullptr && !g.LSharedDir.empty() &&
        shell::folderHolds(g, g.LSharedDir, d::SeqNums::kTable)) {
        numbers = shell::openTable(g, g.LSharedDir, d::SeqNums::kTable, engine::UseMode::Shared,
                                   engine::Buffering::Row);
    }
    if (numbers == nullptr) {
        return;
    }
    const std::string kind = engine::upper(type.substr(0, 1));
    std::string_view field;
    if (kind == "A" || kind == "C") {
        field = d::SeqNums::acctnum;
    } else if (kind == "O") {
        field = d::SeqNums::ordernum;
    } else {
        return;
    }
    // Every workstation of the location writes here: the number is compared with what the
    // record holds under its lock, so that a later, higher number is never written over.
    numbers->go(1);
    lines::changeFigure(g, *numbers, "NumUpdt", [&](const OpenTable& record) {
        const std::string name(field);
        return engine::numberValue(record.text(name)) < engine::numberValue(number)
                   ? engine::RecordValues{{name, Value(number)}}
                   : engine::RecordValues{};
    });
    numbers->unlock();
}

} // namespace zentu::orders
