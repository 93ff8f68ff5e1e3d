/*
 * Copies one customer's orders out of Order and OrdItem into the temporary tables TmpOrdPk and
 * TmpItmPk and hands them to PrtPick. sourcingRun identifies the customer, lets safeExit clear the
 * working order, runs StSource or StStorIn and reads their result from gvDoProd2. Both gatherings
 * get their dates through askRange and drive a Gathering in a fixed order: make, then take for the
 * orders wanted, then finish. The date range itself lives in MiscData, which askRange writes and
 * reads back.
 */
#include "printing/sourcing.h"

#include "printing/caller_place.h"
#include "printing/print_copies.h"
#include "printing/prt_pick.h"

#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/dates.h"
#include "shell/error_handler.h"
#include "shell/open_dbfs.h"

#include <chrono>
#include <cstdlib>

namespace zentu::printing {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;
using namespace std::chrono_literals;

namespace {

// The print copies a gathering makes, the header copy made when the first order is taken.
class Gathering {
public:
    // Holds `order` by reference: the caller moves it, and take() copies whichever record it
    // stands on at that moment.
    Gathering(shell::Globals& g, OpenTable& order)
        : m_g(g), m_order(order), m_temp(shell::folderStore(g, g.tempdir)) {}

    bool made() const { return m_list != nullptr; }

    // Starts an empty header copy with a structure derived from Order, so that scattered order
    // records fit it. The work area is closed before the table is erased, so that the old copy is
    // not still open here. A second call would drop the orders already taken.
    void make() {
        auto& areas = m_g.workAreas();
        areas.close(kTmpOrdPk);
        if (m_temp->hasTable(kTmpOrdPk)) {
            m_temp->eraseTable(kTmpOrdPk);
        }
        m_temp->createTable(headerCopyDefinition(m_order.store()));
        m_list = &areas.use(m_temp, kTmpOrdPk, engine::UseMode::Exclusive);
    }

    // The order `order` stands on, into the header copy.
    void take() {
        m_g.dialogs().wait(
            {"Doing Order " + m_order.text(d::Order::ordernumbr), {}, false, true});
        // The new row in the copy, not the order, goes through sealCardValues, and it does so
        // before update() is called.
        m_list->append(m_order.scatter());
        sealCardValues(m_g, *m_list);
        m_list->update();
    }

    // Flags, names and lines of what was taken; gvDoProd2 says whether there is any.
    void finish() {
        auto& areas = m_g.workAreas();
        // The copy can exist and still be empty: it is made as soon as the range holds an order of
        // anyone, before the customer is compared.
        if (m_list == nullptr || m_list->recordCount() == 0) {
            m_g.gvDoProd2 = false;
            m_g.dialogs().note("No orders to process.", 5s);
            return;
        }
        OpenTable& items = areas.required(d::OrdItem::kTable, "StSource");
        PlaceGuard itemsPlace(items);
        areas.close(kTmpItmPk);
        // One transaction spans the header changes and the new lines, so that both are committed
        // together.
        engine::StoreTransaction writes(*m_temp);
        if (m_temp->hasTable(kTmpItmPk)) {
            m_temp->eraseTable(kTmpItmPk);
        }
        m_temp->createTable(lineCopyDefinition(items.store()));
        OpenTable& lines =
            areas.use(m_temp, kTmpItmPk, engine::UseMode::Exclusive, engine::Buffering::Row);
        items.setOrder("ordln");
        for (m_list->goTop(); !m_list->eof(); m_list->skip()) {
            m_list->replace(d::Order::pick, Value("Y"));
            if (engine::isBlank(m_list->text(d::Order::billco))) {
                // Only the last name is trimmed: "Smith   " and "Ann" give "Smith, Ann".
                m_list->replace(d::Order::billco,
                                Value(std::string(engine::trim(m_list->text(d::Order::billln))) +
                                      ", " + m_list->text(d::Order::billfn)));
            }
            // AddrAdj is handed nothing but the globals, so the header copy is made the selected
            // area before the call.
            areas.select(kTmpOrdPk);
            AddrAdj(m_g);
            m_list->update();
            const std::string number = m_list->text(d::Order::ordernumbr);
            const engine::Date out = m_list->date(d::Order::toshipdt);
            // The seek finds a line of this order and the loop stops at the first other number,
            // which relies on tag ordln keeping an order's lines together. An order without lines
            // adds none here but stays in the header copy.
            for (bool found = items.seek(Value(number));
                 found && !items.eof() && items.text(d::OrdItem::ordernumbr) == number;
                 items.skip()) {
                lines.append(items.scatter());
                lines.replace(d::OrdItem::outdt, Value(out));
                lines.update();
            }
        }
        writes.commit();
        m_list->goTop();
        // Set after the commit, so that a failure on the way leaves the false with which the
        // gathering began.
        m_g.gvDoProd2 = true;
    }

private:
    shell::Globals& m_g;
    OpenTable& m_order;
    std::shared_ptr<engine::Store> m_temp;
    // Null until make() has run; the table object itself belongs to the work areas.
    OpenTable* m_list = nullptr;
};

// The range through GetDates, opened on the working order's date when it has a real one.
// False when the user quit.
bool askRange(shell::Globals& g, const SourcedCustomer& customer,
              const std::function<void()>& getDates, engine::Date& start, engine::Date& end) {
    OpenTable& misc = g.workAreas().required(d::MiscData::kTable, "StSource");
    // The replace and the reads below need a current record, so a table standing past its end goes
    // back to the top.
    if (misc.eof()) {
        misc.goTop();
    }
    // The comparison is strict: 1 January 1999 itself does not count as a real date, 2 January
    // does. Without a real date the range left in MiscData is offered unchanged.
    if (!customer.date.isEmpty() && customer.date > engine::Date::fromYmd(1999, 1, 1)) {
        misc.replace({{d::MiscData::stdt, Value(customer.date)},
                      {d::MiscData::endt, Value(customer.date)}});
        misc.update();
    }
    if (getDates) {
        getDates();
    }
    start = misc.date(d::MiscData::stdt);
    end = misc.date(d::MiscData::endt);
    // A start after the end is the sign of a quit. Equal dates pass and make a range of one day.
    return !(start > end);
}

// Compares trimmed text, not numbers, so "00123" and "123" are different customers.
bool ofCustomer(const OpenTable& order, const SourcedCustomer& customer) {
    return trimmed(order, d::Order::custnumbr) == customer.account;
}

void sourcingRun(shell::Globals& g, const WindowsDownPrints& prints,
                 const std::function<bool(shell::Globals&)>& safeExit, bool returning) {
    // Read before safeExit runs, because the date comes from the working order, which safeExit may
    // let go. The result is a copy and does not depend on that order afterwards.
    const std::optional<SourcedCustomer> customer = activeCustomer(g, returning);
    if (!customer) {
        g.dialogs().ok("Cannot continue with no customer active.",
                       {"Customer needs to show in Customer Info Form"});
        return;
    }
    g.dialogs().note("Customer has been identified. Okay to abandon work area.", 3s);
    // An empty safeExit counts as consent; a refusal ends the run before the print copies are
    // touched.
    if (safeExit && !safeExit(g)) {
        return;
    }
    if (returning) {
        StStorIn(g, *customer, prints.getDates);
    } else {
        StSource(g, *customer, prints.getDates);
    }
    if (!g.gvDoProd2) {
        return;
    }
    // The destructor lowers gvSubSourcing even when PrtPick throws, so the sourcing form cannot
    // carry over into a later ordinary print.
    struct SourcingForm {
        explicit SourcingForm(shell::Globals& g) : m_g(g) { m_g.gvSubSourcing = true; }
        ~SourcingForm() { m_g.gvSubSourcing = false; }
        shell::Globals& m_g;
    } form(g);
    PrtPick(g, prints, &*customer);
}

} // namespace

std::optional<SourcedCustomer> activeCustomer(shell::Globals& g, bool returning) {
    const OpenTable* accounts = g.workAreas().find(d::AcctInfo::kTable);
    if (accounts == nullptr || accounts->eof() || accounts->bof()) {
        return std::nullopt;
    }
    const std::string account = trimmed(*accounts, d::AcctInfo::acctnum);
    // Text without leading digits converts to 0 and is turned away like account 1: "000001" gives
    // no customer, "000002" does.
    if (std::strtol(account.c_str(), nullptr, 10) <= 1) {
        return std::nullopt;
    }
    SourcedCustomer customer;
    customer.record = accounts->recno();
    customer.account = account;
    // Without a working order the date keeps its initial value and the customer is still returned.
    if (const OpenTable* working = g.workAreas().find(d::TmpOrder::kTable);
        working != nullptr && !working->eof()) {
        customer.date = working->date(returning ? d::Order::instoredt : d::Order::toshipdt);
    }
    return customer;
}

void StSource(shell::Globals& g, const SourcedCustomer& customer,
              const std::function<void()>& getDates) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);
    g.gvDoProd2 = false;
    engine::Date start;
    engine::Date end;
    if (!askRange(g, customer, getDates, start, end)) {
        return;
    }
    OpenTable& order = areas.required(d::Order::kTable, "StSource");
    PlaceGuard orderPlace(order);
    Gathering copies(g, order);
    // Walks on from where the preceding seek left `order`, in whichever tag is set, up to the
    // first out date past the end. It serves the cleared and the held pass alike, so the tag and
    // the seek must come first.
    const auto takeRange = [&] {
        for (; !order.eof() && order.date(d::Order::toshipdt) <= end; order.skip()) {
            if (ofCustomer(order, customer)) {
                copies.take();
            }
        }
        g.dialogs().removeNote();
    };

    // The cleared orders of the range.
    order.setOrder("toshipdt");
    // When no order goes out on the start date itself, the seek settles on the next later one:
    // from 3 May, with orders on 2 and 6 May, it lands on 6 May.
    order.seek(Value(start), engine::SeekMode::Prefix, true);
    bool cleared = false;
    if (order.eof()) {
        g.dialogs().note("No cleared orders found. End of File encountered.", 2s);
    } else if (order.date(d::Order::toshipdt) > end) {
        g.dialogs().note("No cleared orders found.  First date is " +
                             platform::formatDate(order.date(d::Order::toshipdt)),
                         2s);
    } else {
        cleared = true;
        // Committed within this branch, so no transaction of this function stays open while the
        // user is asked about held orders.
        engine::StoreTransaction writes(*shell::folderStore(g, g.tempdir));
        copies.make();
        takeRange();
        writes.commit();
    }

    // The held ones, when the range holds any and the user wants them.
    order.setOrder("fromhold");
    order.seek(Value(start), engine::SeekMode::Prefix, true);
    bool held = !order.eof() && order.date(d::Order::toshipdt) <= end;
    if (!held) {
        g.dialogs().note("No held orders found.", 2s);
    } else if (g.dialogs().ask("There are held orders.", {"Do you want to include them?"}) ==
               platform::Answer::Yes) {
        engine::StoreTransaction writes(*shell::folderStore(g, g.tempdir));
        // The copy is missing only when the range had no cleared orders. Making it again otherwise
        // would erase those just taken.
        if (!copies.made()) {
            copies.make();
        }
        takeRange();
        writes.commit();
    } else {
        held = false;
    }
    // No copy was made on this path, so finish() is passed over and gvDoProd2 stays false. A
    // TmpOrdPk from an earlier run may still be there.
    if (!cleared && !held) {
        return;
    }
    copies.finish();
}

void StStorIn(shell::Globals& g, const SourcedCustomer& customer,
              const std::function<void()>& getDates) {
    auto& areas = g.workAreas();
    CallerSelection caller(g);
    g.gvDoProd2 = false;
    engine::Date start;
    engine::Date end;
    if (!askRange(g, customer, getDates, start, end)) {
        return;
    }
    OpenTable& order = areas.required(d::Order::kTable, "StStorIn");
    PlaceGuard orderPlace(order);
    order.setOrder("dtaccord");
    // This tag is sought with the date as text from ymd8(), unlike the out date tags, which take a
    // date value.
    order.seek(Value(start.ymd8()), engine::SeekMode::Prefix, true);
    if (order.eof() || order.date(d::Order::instoredt) > end) {
        g.dialogs().note("No cleared orders found.", 2s);
        g.dialogs().note("NO ORDERS TO PROCESS for customer " + customer.account, 2s);
        return;
    }
    Gathering copies(g, order);
    {
        // The enclosing block ends this transaction before finish() opens its own on the temporary
        // folder.
        engine::StoreTransaction writes(*shell::folderStore(g, g.tempdir));
        copies.make();
        for (; !order.eof() && order.date(d::Order::instoredt) <= end; order.skip()) {
            const std::string status = engine::upper(trimmed(order, d::Order::status));
            // The status must match as a whole word once trimmed and in capitals: "Picked" passes,
            // "PICKED UP" does not.
            if (ofCustomer(order, customer) && (status == "PLACED" || status == "PICKED")) {
                copies.take();
            }
        }
        writes.commit();
        g.dialogs().removeNote();
    }
    copies.finish();
}

void Source(shell::Globals& g, const WindowsDownPrints& prints,
            const std::function<bool(shell::Globals&)>& safeExit) {
    sourcingRun(g, prints, safeExit, false);
}

void StoreIn(shell::Globals& g, const WindowsDownPrints& prints,
             const std::function<bool(shell::Globals&)>& safeExit) {
    sourcingRun(g, prints, safeExit, true);
}

void registerSourcing(shell::ProcedureRegistry& registry, shell::Globals& g,
                      const WindowsDownPrints& prints,
                      std::function<bool(shell::Globals&)> safeExit) {
    // The stored procedures keep a reference to `g`, which must outlive the registry's use of
    // them.
    registry.add("Source", [&g, prints, safeExit] {
        shell::guarded(g, "Source", [&] { Source(g, prints, safeExit); });
    });
    // safeExit is moved only here, after the first procedure has taken its own copy.
    registry.add("StoreIn", [&g, prints, safeExit = std::move(safeExit)] {
        shell::guarded(g, "StoreIn", [&] { StoreIn(g, prints, safeExit); });
    });
}

} // namespace zentu::printing
