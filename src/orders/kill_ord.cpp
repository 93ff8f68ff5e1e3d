/*
 * Finishes cancelled orders in three ways. KillOrd runs a chain of refusals, asks the user,
 * empties the saved lines and header in one transaction, removes the working order's rental lines
 * and starts a new working order; a refusal or failure before the emptying leaves the working
 * order as it is. Can2Post marks the working order with the status CANCELLED! and hands it to the
 * procedures that place and clear it. MkCancel writes that same status straight into saved posted
 * orders that carry a cancel hold. The last function puts all three in the registry under their
 * names.
 */
#include "orders/kill_ord.h"

#include "data/company.h"
#include "data/orders.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/order_rules.h"
#include "orders/record_lock.h"
#include "orders/remove_lines.h"
#include "shell/error_handler.h"
#include "shell/procedure_registry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zentu::orders {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;
namespace Co = data::CoCtrl;

using engine::trim;
using platform::Answer;
using platform::Buttons;

bool begins(std::string_view text, std::string_view prefix) {
    return engine::startsWith(engine::upper(text), prefix);
}

// Whole amounts lose their decimals: 60000 shows as 60000, and 60000.5 as 60000.50.
std::string shown(double value) {
    char buffer[32];
    if (value == std::floor(value)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
    }
    return buffer;
}

// Sale quantities this large have only ever come from a damaged line; support wants to hear.
constexpr double kLargeShipQuantity = 50000;

void noteLargeShipQuantity(shell::Globals& g, const std::string& number,
                           const engine::OpenTable& line) {
    g.dialogs().message({"Warning: Large ship quantity encountered.",
                         {"PLEASE MAKE A NOTE FOR THE PROGRAM SUPPORT STAFF", "Order: " + number,
                          "LINE: " + std::to_string(line.integer(Line::linenumbr)),
                          "Item: " + std::string(trim(line.text(Line::partnumbr))),
                          "Amount: " + shown(line.number(Line::shipqnty))},
                         Buttons::Ok,
                         1,
                         platform::Icon::Information});
}

// The header a killed order keeps: its number and the company's switches and hold reasons.
void blankHeader(engine::OpenTable& order, const std::string& number, engine::OpenTable* co) {
    // Blanking clears the number too, so it is written back and the record can still be found as
    // this order. The switches are read from the company record under the order's own field names,
    // so both tables must name them alike; without a company record they stay blank.
    order.blankRecord();
    order.replace(Hdr::ordernumbr, number);
    if (co != nullptr && !co->eof()) {
        for (auto field : {Hdr::dscnttotal, Hdr::dscntsubs, Hdr::waiversubs, Hdr::waiveprcnt,
                           Hdr::taxrentals, Hdr::dscntwaive}) {
            order.replace(field, co->value(field));
        }
        for (int n = 1; n <= 6; ++n) {
            order.replace(Hdr::whyhold(n), co->value(Co::whyhold(n)));
        }
    }
    order.update();
}

// The saved header as it was read before the user was asked.
struct SavedHeader {
    std::int64_t recno;
    engine::RecordValues values;
};

// Blanks the saved lines and header of the order in one step, deciding under the header's
// lock: false, with nothing written, when the header is no longer the one read before the
// question (another workstation changed the order since). The records are gathered first:
// blanking one moves it in the line tag while it is written.
bool blankSavedOrder(engine::OpenTable& order, engine::OpenTable& saved, const SavedHeader& asRead,
                     const std::string& number, engine::OpenTable* co) {
    // Declared before the transaction so that it is destroyed after it: the header stays locked
    // until the writes are committed or dropped, on the early return as well.
    std::optional<RecordLock> held;
    engine::StepTransaction writes({&order.store(), &saved.store()});
    order.go(asRead.recno);
    held.emplace(order, "KillOrd");
    if (order.scatter() != asRead.values) {
        return false;
    }
    std::vector<std::int64_t> savedLines;
    saved.setOrder("ordln");
    for (bool more = saved.seek(engine::Value(number)); more && !saved.eof(); saved.skip()) {
        // Compared on the whole trimmed number, so killing order 12 stops at a line of order 120.
        if (std::string(trim(saved.text(Line::ordernumbr))) != number) {
            break;
        }
        if (!engine::isBlank(saved.text(Line::partnumbr))) {
            savedLines.push_back(saved.recno());
        }
    }
    for (const std::int64_t record : savedLines) {
        saved.go(record);
        // Read before the record is blanked, which clears it; the emptied line keeps its order and
        // line number and so its place in the order.
        const engine::Value lineNumber = saved.value(Line::linenumbr);
        saved.blankRecord();
        saved.replace({{Line::ordernumbr, number}, {Line::linenumbr, lineNumber}});
        saved.update();
    }
    blankHeader(order, number, co);
    writes.commit();
    return true;
}

} // namespace

void KillOrd(shell::Globals& g, const WorkingOrderServices& working,
             const LineBookingServices& booking) {
    auto& areas = g.workAreas();
    {
        lines::CallerPlace caller(g);
        auto& header = lines::workingHeader(g);
        const std::string number(trim(header.text(Hdr::ordernumbr)));

        // The checks, each one refusal.
        if (engine::numberValue(number) < 1) {
            g.dialogs().ok("Abandoning request.  No order to kill.",
                           {"Order to KILL must be active."});
            return;
        }
        if (!shell::startsWith(g.gvUserRights, "MASTER") &&
            !shell::startsWith(g.gvUserRights, "ADMIN")) {
            g.dialogs().ok("Access to this procedure has been restrictied.",
                           {"you must have Master or Administrative rights to edit this data."});
            return;
        }
        auto& order = areas.required(Hdr::kTable, "KillOrd");
        auto& saved = areas.required(Line::kTable, "KillOrd");
        lines::TablePlace orderPlace(&order);
        lines::TablePlace savedPlace(&saved);
        order.setOrder("ordernumbr");
        const bool found = order.seek(engine::Value(number), engine::SeekMode::Exact);
        const std::string status = found ? order.text(Hdr::status) : std::string();
        // The saved header the user decides on; the kill goes ahead only on this very header.
        const SavedHeader asRead{order.recno(), order.scatter()};
        if (begins(status, "POSTED")) {
            g.dialogs().ok("Order already posted.  Cannot kill it.",
                           {"Use Cancel under Order Actions when the order is already posted."});
            return;
        }
        // ItmChng sets nochanges false on each run, so even pricing a line again without a change
        // leads here.
        if (!g.nochanges) {
            g.dialogs().ok("Abandoning request.",
                           {"After getting the Order, you may not change it before KILLing it."});
            return;
        }
        // Tests the saved status, not the working header's, so a cancellation that has not been
        // placed yet does not count.
        if (!isCancelled(status)) {
            g.dialogs().ok("Abandoning request.",
                           {"Order must have a CANCELLED status to KILL it.",
                            "Use Order Actions pop-down menu to Place(Save) the order",
                            "once its status is CANCELLED.",
                            "You can set the order stutus to CANCELLED by checking CANCELLED",
                            "on the Order Information form (the larger blue/green form)",
                            "Cancelled only appears under Reason ...On Hold when it ",
                            "has been set as a reason for holding an order in your company "
                            "control file."});
            return;
        }
        if (g.dialogs().ask("Confirmation needed.",
                            {"Are you sure you want to KILL this order."}) != Answer::Yes) {
            g.dialogs().wait({"KILLING narrowly avoided!!!", {}, false, true});
            return;
        }

        // The saved order. A lock that the user gives up waiting for kills nothing.
        const std::optional<bool> killed = shell::guarded(g, "KillOrd", [&] {
            return blankSavedOrder(order, saved, asRead, number, areas.find("co_ctrl"));
        });
        if (!killed) {
            return;
        }
        if (!*killed) {
            g.dialogs().ok("Abandoning request.",
                           {"Order " + number + " was changed by another user after you got it.",
                            "Nothing was KILLed.  Get the order again to KILL it."});
            return;
        }

        // The working lines: rental lines are removed (a cancelled order releases nothing).
        auto& items = lines::workingLines(g);
        auto& invt = lines::inventory(g);
        lines::TablePlace linePlace(&items);
        // Goes by record number, so what RmvItm does to a line cannot disturb the walk by moving
        // it within a tag.
        for (std::int64_t n = 1; n <= items.recordCount(); ++n) {
            items.go(n);
            const std::string item = items.text(Line::partnumbr);
            if (std::string(trim(items.text(Line::ordernumbr))) != number || isEmptyLine(item) ||
                isUnbookedXLine(item)) {
                continue;
            }
            bool known = false;
            {
                lines::TablePlace invtPlace(&invt);
                known = lines::findItem(invt, item);
            }
            // A line whose item is gone from the inventory is not passed to RmvItm; OrdInit below
            // clears it with the rest.
            if (!known) {
                continue;
            }
            // Lines outside the rent category are only looked at: above 50000 shipped a note goes
            // up, and at exactly 50000 it does not.
            if (!lines::isRentCategory(items.text(Line::salescat))) {
                if (items.number(Line::shipqnty) > kLargeShipQuantity) {
                    noteLargeShipQuantity(g, number, items);
                }
                continue;
            }
            // Is handed no line and works on the record items stands on, so nothing may move items
            // after the go above.
            RmvItm(g, booking);
        }
    }

    // The caller's work area is back; the working order starts afresh.
    OrdInit(g, working);
}

void Can2Post(shell::Globals& g, const shell::ProcedureRegistry& procedures) {
    auto& header = lines::workingHeader(g);
    // A status that begins with CANCEL passes, CANCELLED! included, so this step can be repeated
    // on the same order.
    if (!begins(header.text(Hdr::status), "CANCEL")) {
        g.dialogs().ok("Request Aborted.", {"Order must be cancelled to exercise this option."});
        return;
    }
    if (g.dialogs().ask("Confirmation required.",
                        {"Are you sure you want to final this cancelled order?"}, Buttons::YesNo,
                        2) != Answer::Yes) {
        return;
    }
    // Must be in the header before OrdPlace runs, so that the order is placed with its final
    // status.
    header.replace(Hdr::status, "CANCELLED!");
    header.update();
    procedures.run("OrdPlace");
    procedures.run("TestandClear");
}

void MkCancel(shell::Globals& g) {
    lines::CallerPlace caller(g);
    auto& order = g.workAreas().required(Hdr::kTable, "MkCancel");
    lines::TablePlace orderPlace(&order);
    g.dialogs().wait({"This may take some tine.", {}, false, true});

    // Without a tag the walk follows the records as stored, so writing a new status cannot move
    // the current record and make the walk skip or repeat orders.
    order.setOrder({});
    for (order.goTop(); !order.eof(); order.skip()) {
        // An order rewritten below no longer begins with POSTED, so a second run passes over it.
        if (!begins(order.text(Hdr::status), "POSTED")) {
            continue;
        }
        for (int n = 1; n <= 6; ++n) {
            // Hold switch n belongs to reason n: a cancel reason in slot 3 counts only when
            // orderhold(3) is set. The first such pair settles it, and the break saves a second
            // write.
            if (order.logical(Hdr::orderhold(n)) && isCancelReason(order.text(Hdr::whyhold(n)))) {
                order.replace(Hdr::status, "CANCELLED!");
                order.update();
                break;
            }
        }
    }

    g.dialogs().wait({"Finaled CANCELLED Orders Okay now.", {}, true, false});
}

void registerOrderActionProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                                   const WorkingOrderServices& working,
                                   const LineBookingServices& booking) {
    // working and booking are copied into the entry, but g is held by reference and, for Can2Post,
    // the registry too, so both must outlive the entries and stay where they are in memory.
    registry.add("KillOrd", [&g, working, booking] { KillOrd(g, working, booking); });
    registry.add("Can2Post", [&g, &registry] { Can2Post(g, registry); });
    registry.add("MkCancel", [&g] { MkCancel(g); });
}

} // namespace zentu::orders
