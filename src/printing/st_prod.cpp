/*
 * Builds a list of orders in TmpOrdPk, lets the user flag them there, and writes back the flags
 * that differ afterwards. StProd fills the list in one or two passes over Order, remembers the
 * flags in flagsListed, calls the pickPk service and compares once it returns. PickPk changes
 * nothing but the list and gvDoProd2, so StProd alone carries the result to Order.
 */
#include "printing/st_prod.h"

#include "printing/caller_place.h"
#include "printing/print_copies.h"

#include "data/control.h"
#include "data/orders.h"
#include "engine/store.h"
#include "engine/text.h"
#include "shell/open_dbfs.h"

#include <chrono>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;
using namespace std::chrono_literals;

namespace {

constexpr const char* kBuilding = "Building list of orders to pick.";

// Positions `order` in `tag` on the first out date on or after `start`; whether one lies in
// the range.
bool firstInRange(OpenTable& order, const char* tag, engine::Date start, engine::Date end) {
    order.setOrder(tag);
    order.seek(Value(start), engine::SeekMode::Prefix, true);
    // The end of the table is tested before the date is read. For 3 to 5 May, a first order on 6
    // May gives false.
    return !order.eof() && order.date(d::Order::toshipdt) <= end;
}

} // namespace

// Keeps a reference to the open list, so the work area must stay open as long as this object
// lives. Lowering gvDoProd2 here means that closing the window without goToStep2() asks for no
// further step.
PickPk::PickPk(shell::Globals& g) : m_g(g), m_list(g.workAreas().required(kTmpOrdPk, "PickPk")) {
    m_g.gvDoProd2 = false;
}

// Tests for blank rather than for "Y", so any other mark is cleared too. The list is left standing
// on the row.
void PickPk::toggle(std::int64_t recno) {
    m_list.go(recno);
    m_list.replace(d::Order::pick, Value(engine::isBlank(m_list.text(d::Order::pick)) ? "Y" : ""));
    m_list.update();
}

// Sets the flag instead of flipping it, so repeating the same input changes nothing.
void PickPk::typeFlag(std::int64_t recno, bool include) {
    m_list.go(recno);
    m_list.replace(d::Order::pick, Value(include ? "Y" : ""));
    m_list.update();
}

// Updates every row before moving on and ends on the first one, so the row that was current is
// lost.
void PickPk::includeAll() {
    for (m_list.goTop(); !m_list.eof(); m_list.skip()) {
        m_list.replace(d::Order::pick, Value("Y"));
        m_list.update();
    }
    m_list.goTop();
}

void PickPk::goToStep2() {
    m_g.gvDoProd2 = true;
}

void StProd(shell::Globals& g, const StProdServices& services) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);

    // The date range, today's by default.
    OpenTable& misc = areas.required(d::MiscData::kTable, "StProd");
    if (misc.eof()) {
        misc.goTop();
    }
    misc.replace({{d::MiscData::stdt, Value(g.gvWsDate)}, {d::MiscData::endt, Value(g.gvWsDate)}});
    misc.update();
    // Without this service the range stays the single day just written.
    if (services.getDates) {
        services.getDates();
    }
    const engine::Date start = misc.date(d::MiscData::stdt);
    const engine::Date end = misc.date(d::MiscData::endt);
    if (start > end) {
        return;
    }
    // Asked once, before either pass, because copyRange applies the answer to cleared and held
    // orders alike.
    const bool withPicked = g.dialogs().ask(kBuilding, {"Do you want to include picked orders?"}) ==
                            platform::Answer::Yes;

    OpenTable& order = areas.required(d::Order::kTable, "StProd");
    PlaceGuard orderPlace(order);
    const std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir);
    OpenTable* list = nullptr;
    // Replaces a copy left from an earlier run and sets `list`. It must not run between the two
    // passes, or the cleared orders would be dropped.
    const auto makeList = [&] {
        areas.close(kTmpOrdPk);
        if (temp->hasTable(kTmpOrdPk)) {
            temp->eraseTable(kTmpOrdPk);
        }
        temp->createTable(headerCopyDefinition(order.store()));
        list = &areas.use(temp, kTmpOrdPk, engine::UseMode::Exclusive);
    };
    // Continues from the record firstInRange found, in the tag it set, so each call needs that
    // positioning just before it.
    const auto copyRange = [&] {
        engine::StoreTransaction writes(*temp);
        for (; !order.eof() && order.date(d::Order::toshipdt) <= end; order.skip()) {
            // Compares only the beginning of the status, so blanks or further text after "PICKED"
            // do not matter.
            if (!withPicked &&
                engine::startsWith(engine::upper(order.text(d::Order::status)), "PICKED")) {
                continue;
            }
            g.dialogs().wait({"Doing Order " + order.text(d::Order::ordernumbr), {}, false, true});
            list->append(order.scatter());
            sealCardValues(g, *list);
            list->update();
        }
        writes.commit();
        g.dialogs().removeNote();
    };

    // The cleared orders of the range, then the held ones when the user wants them.
    const bool cleared = firstInRange(order, "toshipdt", start, end);
    if (cleared) {
        makeList();
        copyRange();
    } else {
        g.dialogs().note("No cleared orders found.", 2s);
    }
    bool held = firstInRange(order, "fromhold", start, end);
    if (!held) {
        g.dialogs().note("No held orders found.", 2s);
    } else if (g.dialogs().ask("There are held orders.", {"Do you want to include them?"}) ==
               platform::Answer::Yes) {
        // Still null when the range had no cleared orders; otherwise the held ones are appended
        // after them.
        if (list == nullptr) {
            makeList();
        }
        copyRange();
    } else {
        held = false;
    }
    // Past this point the list exists but can be empty, when the orders found were all picked and
    // left out. The window is called even then.
    if (!cleared && !held) {
        return;
    }

    // A customer without a company is listed by name; the flags as they stood are kept, so
    // that only the ones changed in the list go back.
    std::map<std::string, std::string> flagsListed;
    {
        engine::StoreTransaction writes(*temp);
        for (list->goTop(); !list->eof(); list->skip()) {
            if (engine::isBlank(list->text(d::Order::billco))) {
                // The name goes into the list only; the step back to the orders carries nothing
                // but the flag.
                list->replace(d::Order::billco,
                              Value(std::string(engine::trim(list->text(d::Order::billln))) + ", " +
                                    list->text(d::Order::billfn)));
                list->update();
            }
            // Must be recorded before the window runs, since the comparison afterwards tells the
            // user's changes by it.
            flagsListed[list->text(d::Order::ordernumbr)] = list->text(d::Order::pick);
        }
        writes.commit();
    }
    list->goTop();
    areas.select(kTmpOrdPk);
    if (services.pickPk) {
        services.pickPk();
    }

    // The flags changed in the list, to the orders, in one step.
    OpenTable& rows = areas.required(kTmpOrdPk, "StProd");
    // The passes above left Order in a date tag; finding orders by number needs this one.
    order.setOrder("ordernumbr");
    engine::StoreTransaction writes(order.store());
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const std::string number = rows.text(d::Order::ordernumbr);
        const std::string flag = rows.text(d::Order::pick);
        const auto listed = flagsListed.find(number);
        if (listed != flagsListed.end() && listed->second == flag) {
            continue;
        }
        // An order whose number is no longer found is passed over, and the remaining flags still
        // go back.
        if (!order.seek(Value(number), engine::SeekMode::Exact)) {
            continue;
        }
        // The function is given the record as it stands now. If it already has the wanted flag,
        // say "Y" set meanwhile at another workstation, the empty result leaves nothing to write.
        order.replaceLocked([&flag](const OpenTable& now) -> engine::RecordValues {
            if (now.text(d::Order::pick) == flag) {
                return {};
            }
            return {{std::string(d::Order::pick), Value(flag)}};
        });
    }
    writes.commit();
}

} // namespace zentu::printing
