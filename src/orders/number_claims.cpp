#include "orders/number_claims.h"

#include "data/availability.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "orders/ordrload.h"
#include "shell/open_dbfs.h"

#include <algorithm>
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

// A number of the tag: digits across the field's whole width.
bool isNumber(std::string_view key, int width) {
    return key.size() == static_cast<std::size_t>(width) &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    std::string numberName; // "Order number", "Account number"
    std::string notFoundLine1;
    std::string notFoundLine2;
    std::string failureText;
};

// Claims lost to other workstations before a claim gives up; far more than workstations
// saving at one moment, so only a table that keeps handing out taken numbers reaches it.
constexpr int kMostLostClaims = 100;

const char* const kSevereTitle = "A SEVERE PROBLEM EXISTS! Call tech support.";

// The highest number in the claim's tag, 0 when it holds none. Numbers of the full width sort
// as their values, so it is the last of them: the search starts at ":" (the character after
// "9") and steps back over keys that are not numbers. A last key that is not a number (an
// account "SMITH1" sorts after every number) is written to ZentuErr when `report` is set:
// read as a number it would start the numbering again at 1.
long long highestNumber(shell::Globals& g, OpenTable& table, const Claim& claim, bool report) {
    table.goBottom();
    if (table.eof()) {
        return 0;
    }
    const std::string last(engine::trimRight(table.text(claim.field)));
    if (isNumber(last, claim.width)) {
        return engine::numberValue(last);
    }
    table.seek(Value(":"), SeekMode::Prefix, true);
    if (table.eof()) {
        table.goBottom();
    } else {
        table.skip(-1);
    }
    while (!table.bof() && !isNumber(table.text(claim.field), claim.width)) {
        table.skip(-1);
    }
    const long long highest = table.bof() ? 0 : engine::numberValue(table.text(claim.field));
    if (report && !last.empty()) {
        logZentuErr(g, "Tag " + std::string(claim.tag) + " ends in " + last +
                           ", which is not a number; numbering goes on after " +
                           digits(highest, claim.width) + ".");
    }
    return highest;
}

// Appends a record with the number after `after`, the number and its record written as one
// write, so that the record number orders the claims as they reached the table. Returns the
// number; nullopt, with the user told and nothing appended, when it no longer fits the width.
std::optional<std::string> appendClaim(shell::Globals& g, OpenTable& table, const Claim& claim,
                                       long long after) {
    long long largest = 1;
    for (int i = 0; i < claim.width; ++i) {
        largest *= 10;
    }
    if (after + 1 >= largest) {
        g.dialogs().ok(kSevereTitle, {"No " + engine::lower(claim.numberName) + " is left after " +
                                          digits(after, claim.width) + ".",
                                      claim.failureText});
        return std::nullopt;
    }
    const std::string candidate = digits(after + 1, claim.width);
    table.append(claim.fields(candidate));
    table.unlock();
    return candidate;
}

std::optional<std::int64_t> claimNext(shell::Globals& g, const Claim& claim) {
    OpenTable& table = openArea(g, claim.alias);
    table.setOrder(claim.tag);
    std::optional<std::string> candidate =
        appendClaim(g, table, claim, highestNumber(g, table, claim, true));
    int lost = 0;
    while (candidate) {
        const std::int64_t mine = table.recno();
        // A fresh claim goes past the highest number and past the one just tried, so that it
        // moves on even where the tag keeps showing that number as the highest.
        const auto next = [&] {
            return std::max(highestNumber(g, table, claim, false), engine::numberValue(*candidate));
        };
        if (table.seek(Value(*candidate), SeekMode::Exact)) {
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
            if (++lost == kMostLostClaims) {
                logZentuErr(g, claim.numberName + " claim gave up after " + std::to_string(lost) +
                                   " numbers taken by others; the last was " + *candidate + ".");
                g.dialogs().ok(kSevereTitle, {claim.failureText});
                return std::nullopt;
            }
            candidate = appendClaim(g, table, claim, next());
            continue;
        }
        const platform::Answer again =
            g.dialogs().ask("Please provide tech support with this message.",
                            {claim.notFoundLine1, claim.notFoundLine2 + *candidate + ".",
                             "Would you like the system to try again?"});
        if (again != platform::Answer::Yes) {
            g.dialogs().ok(kSevereTitle, {claim.failureText});
            return std::nullopt;
        }
        // The record appended before keeps its number; a fresh one takes the next.
        candidate = appendClaim(g, table, claim, next());
    }
    return std::nullopt;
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
        "Account number",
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
        "Order number",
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
