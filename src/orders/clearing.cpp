#include "orders/clearing.h"

#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "orders/order_rules.h"
#include "orders/record_lock.h"
#include "shell/error_handler.h"
#include "shell/procedure_registry.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace zentu::orders {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;
namespace Item = data::Invt;

using platform::Answer;
using platform::Buttons;

constexpr int kOldOrderDays = 45;

// What the user chose for an order with unsaved changes.
enum class Settle { Keep, Clear, Place };

Settle askPlaceOrClear(shell::Globals& g) {
    const Answer answer =
        g.dialogs().ask("Order in progress.", {"Place Order?"}, Buttons::YesNoCancel, 3);
    if (answer == Answer::Yes) {
        return Settle::Place;
    }
    if (answer != Answer::No) {
        return Settle::Keep;
    }
    return g.dialogs().ask("Confirmation Required", {"Clear Order"}) == Answer::Yes ? Settle::Clear
                                                                                    : Settle::Keep;
}

// Placing saved the order when it left no unsaved change behind.
bool place(shell::Globals& g, const shell::ProcedureRegistry& procedures) {
    procedures.run("OrdPlace");
    return g.nochanges;
}

void askZip(shell::Globals& g, const ZipOpener& getZip) {
    auto* co = g.workAreas().find(data::CoCtrl::kAlias);
    if (!getZip || !co || co->eof() || !co->fieldIndex(data::CoCtrl::ask4zip) ||
        !co->logical(data::CoCtrl::ask4zip) ||
        !engine::startsWith(engine::upper(g.gvStartMode), "STORE")) {
        return;
    }
    getZip(g);
}

std::string rightAligned(std::int64_t number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%10lld", static_cast<long long>(number));
    return buffer;
}

bool begins(std::string_view status, std::string_view prefix) {
    return engine::startsWith(engine::upper(status), prefix);
}

// The committed stock that the current Order record's sale lines hold.
void releaseSaleCommitments(shell::Globals& g, engine::OpenTable& order,
                            engine::OpenTable& savedLines) {
    auto& invt = lines::inventory(g);
    const std::string number = order.text(Hdr::ordernumbr);
    savedLines.setOrder("ordln");
    for (bool found = savedLines.seek(engine::Value(number));
         found && !savedLines.eof() && savedLines.text(Line::ordernumbr) == number;
         savedLines.skip()) {
        const std::string item = savedLines.text(Line::partnumbr);
        if (savedLines.isDeleted() || savedLines.integer(Line::linenumbr) == kSpareLineNumber ||
            isEmptyLine(item) || isUnbookedXLine(engine::upper(item)) ||
            savedLines.logical(Line::nodeplete) ||
            lines::isRentCategory(savedLines.text(Line::salescat))) {
            continue;
        }
        if (lines::findItem(invt, item) && !invt.logical(Item::nodeplete)) {
            lines::releaseCommitted(g, invt, savedLines.number(Line::orderqnty));
        }
    }
}

// What CanOld makes of one Order record.
enum class OldOrder {
    NotOld,   // not old, not open, or no order any more: left alone
    Open,     // old, PICKED or IN: counted and left
    ToCancel, // old and still open: cancelled
};

OldOrder oldOrderClass(const engine::OpenTable& order, engine::Date oldest) {
    const std::string status = order.text(Hdr::status);
    const engine::Date in = order.date(Hdr::instoredt);
    // Killed records (blank status) and deleted ones are no orders any more.
    if (order.isDeleted() || engine::isBlank(status) || !(in.isEmpty() || in < oldest)) {
        return OldOrder::NotOld;
    }
    if (begins(status, "PICKED") || begins(status, "IN")) {
        return OldOrder::Open;
    }
    if (begins(status, "POSTED") || begins(status, "CANCELLED")) {
        return OldOrder::NotOld;
    }
    return OldOrder::ToCancel;
}

// Order record `recno` as its lock reads it, cancelled when that reading still makes it an old
// open order. The status and the stock it gives back are one step, committed as one whether or
// not the inventory has a file of its own.
OldOrder cancelUnderLock(shell::Globals& g, engine::OpenTable& order, engine::OpenTable& savedLines,
                         std::int64_t recno, engine::Date oldest) {
    auto& invt = lines::inventory(g);
    std::optional<RecordLock> held;
    engine::StepTransaction writes({&invt.store(), &order.store()});
    order.go(recno);
    held.emplace(order, "CanOld");
    const OldOrder now = oldOrderClass(order, oldest);
    if (now != OldOrder::ToCancel) {
        return now;
    }
    if (!booksNothing(order.text(Hdr::status))) {
        releaseSaleCommitments(g, order, savedLines);
    }
    order.replace(Hdr::status, "CANCELLED");
    order.update();
    writes.commit();
    return now;
}

} // namespace

void clearWorkingOrder(shell::Globals& g, const WorkingOrderServices& services) {
    auto& header = g.workAreas().required(data::TmpOrder::kTable, "working order");
    if (header.recordCount() > 0) {
        header.go(1);
        const std::string number = header.text(Hdr::ordernumbr);
        if (g.availchange && engine::numberValue(number) > 0 && services.rebookSaved) {
            services.rebookSaved(g, number);
        }
    }
    OrdInit(g, services);
}

void TestandClear(shell::Globals& g, const WorkingOrderServices& services,
                  const shell::ProcedureRegistry& procedures, const ZipOpener& getZip) {
    if (!g.nochanges) {
        switch (askPlaceOrClear(g)) {
        case Settle::Keep:
            return;
        case Settle::Clear:
            clearWorkingOrder(g, services);
            askZip(g, getZip);
            return;
        case Settle::Place: {
            auto& header = g.workAreas().required(data::TmpOrder::kTable, "working order");
            header.go(1);
            if (lines::inRentMode(g) && lacksOutDate(header.date(Hdr::toshipdt))) {
                g.dialogs().ok(
                    "", {"No OUT DATE yet.  Dates must be specified before order is saved."});
                return;
            }
            if (!place(g, procedures)) {
                return;
            }
            break;
        }
        }
    }
    OrdInit(g, services);
    askZip(g, getZip);
}

bool settleBeforeLeaving(shell::Globals& g, const WorkingOrderServices& services,
                         const shell::ProcedureRegistry& procedures) {
    if (g.nochanges) {
        return true;
    }
    switch (askPlaceOrClear(g)) {
    case Settle::Keep:
        return false;
    case Settle::Clear:
        clearWorkingOrder(g, services);
        return true;
    case Settle::Place:
        return place(g, procedures);
    }
    return false;
}

void CanOld(shell::Globals& g, const WorkingOrderServices& services) {
    // 1. and 2. The user's word, and the working order out of the way.
    if (g.dialogs().ask("About to change old open orders to CANCELLED.", {"Okay to continue?"}) !=
        Answer::Yes) {
        return;
    }
    if (!SafeExit(g, services)) {
        return;
    }

    // 3. Every record in record order; Order comes back to its tag and record.
    lines::CallerPlace caller(g);
    auto& order = g.workAreas().required(Hdr::kTable, "CanOld");
    auto& savedLines = g.workAreas().required(Line::kTable, "CanOld");
    lines::TablePlace orderPlace(&order);
    lines::TablePlace linesPlace(&savedLines);
    const engine::Date oldest = g.gvWsDate.addDays(-kOldOrderDays);
    std::int64_t cancelled = 0;
    std::int64_t oldOpen = 0;
    std::int64_t changedMeanwhile = 0;
    const std::int64_t count = order.recordCount();
    bool noteShown = false;
    for (std::int64_t n = 1; n <= count; ++n) {
        order.go(n);
        // 4. The reading without a lock only picks the orders to look at again under one: a
        // record locked elsewhere that is not to be cancelled never stops the run.
        OldOrder found = oldOrderClass(order, oldest);
        if (found == OldOrder::ToCancel) {
            const std::optional<OldOrder> locked = shell::guarded(
                g, "CanOld", [&] { return cancelUnderLock(g, order, savedLines, n, oldest); });
            // A lock wait the user gave up leaves the order as it is.
            found = locked.value_or(OldOrder::NotOld);
            if (locked && *locked != OldOrder::ToCancel) {
                ++changedMeanwhile;
            }
        }
        if (found == OldOrder::ToCancel) {
            ++cancelled;
        } else if (found == OldOrder::Open) {
            ++oldOpen;
        }
        // 5. Progress.
        if (n % 10 == 0) {
            g.dialogs().wait(
                {rightAligned(n) + " checked." + rightAligned(cancelled) + " set to CANCELLED.",
                 {},
                 false,
                 true});
            noteShown = true;
        }
    }
    if (noteShown) {
        g.dialogs().removeNote();
    }

    // 6. The old orders already picked or invoiced are the user's to settle, and so are those
    // that another workstation changed while the run looked at them.
    if (oldOpen > 0) {
        g.dialogs().ok("Warning", {"There are " + std::to_string(oldOpen) +
                                       " orders with a status of PICKED or IN",
                                   " that are 45 days old or older."});
    }
    if (changedMeanwhile > 0) {
        g.dialogs().ok("Warning", {"There are " + std::to_string(changedMeanwhile) +
                                       " orders that another user changed while they were checked;",
                                   " they were not set to CANCELLED."});
    }
}

void registerClearingProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                                const WorkingOrderServices& services, ZipOpener getZip) {
    g.settleWorkingOrder = [services, &registry](shell::Globals& globals) {
        return settleBeforeLeaving(globals, services, registry);
    };
    registry.add("TestandClear", [&g, services, &registry, getZip = std::move(getZip)] {
        TestandClear(g, services, registry, getZip);
    });
    registry.add("CanOld", [&g, services] { CanOld(g, services); });
}

} // namespace zentu::orders
