/*
 * Works on two tables at once: the shared posting list and a temporary copy of its rows marked
 * "N". _s0j08mapn builds the copy and hands a NoPostVu to openView; from then on the controller
 * finds both tables by alias, so they must stay open until done() closes them. Stepping goes
 * through go(), which writes the order number shown to MiscData's heldordnum and starts the
 * following Next or Prior from it. Flag changes go through setFlag(). Two guards put back the
 * selected area with its tag and close ToPost again, unless the review takes it over.
 */
#include "posting/no_post.h"

#include "data/control.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/store.h"
#include "engine/text.h"
#include "shell/open_dbfs.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <cstdio>
#include <cstdlib>

namespace zentu::posting {

namespace {

namespace d = data;
namespace T = data::ToPost;
using engine::OpenTable;
using engine::Value;

std::string trimmed(const OpenTable& t, std::string_view field) {
    return std::string(engine::trim(t.text(field)));
}

// The notes of this review stay until a key is pressed.
void noteUntilKey(shell::Globals& g, const std::string& text) {
    g.dialogs().wait({text, std::chrono::milliseconds(0), true});
}

// The selected work area and its tag, put back on the way out.
class KeepSelection {
public:
    // When the selected area holds no table there is no tag to remember, and m_tag stays empty.
    explicit KeepSelection(engine::WorkAreas& areas)
        : m_areas(areas), m_area(areas.selectedArea()) {
        if (OpenTable* t = areas.selected())
            m_tag = t->order();
    }
    ~KeepSelection() {
        m_areas.select(m_area);
        // The area is looked up again by number, not held as a table pointer: its table may have
        // been closed in the meantime, and then there is no tag to put back.
        if (OpenTable* t = m_areas.at(m_area))
            t->setOrder(m_tag);
    }
    // A copy would put the selection back a second time, at the end of its own scope.
    KeepSelection(const KeepSelection&) = delete;
    KeepSelection& operator=(const KeepSelection&) = delete;

private:
    engine::WorkAreas& m_areas;
    int m_area;
    std::string m_tag;
};

// ToPost, opened shared without buffering when it is not open; closed again by the one that
// opened it.
class ToPostArea {
public:
    explicit ToPostArea(shell::Globals& g) : m_areas(g.workAreas()) {
        // A ToPost that is already open is used as it stands. m_opened stays false, so the
        // destructor leaves it open for whoever opened it.
        if (m_areas.find(kToPostAlias))
            return;
        const auto data = shell::folderStore(g, g.datadir);
        // A data folder without the table gets an empty one, so the callers can seek and append
        // without a check of their own.
        if (!data->hasTable(T::kTable))
            data->createTable(T::definition());
        m_areas.use(data, T::kTable, engine::UseMode::Shared, engine::Buffering::None,
                    kToPostAlias);
        m_opened = true;
    }
    ~ToPostArea() {
        if (m_opened && !m_kept)
            m_areas.close(kToPostAlias);
    }
    OpenTable& table() const { return m_areas.required(kToPostAlias); }
    // Hands the closing over to closeReview(), because the view outlives the function that holds
    // this object.
    void keepOpen() { m_kept = true; }
    ToPostArea(const ToPostArea&) = delete;
    ToPostArea& operator=(const ToPostArea&) = delete;

private:
    engine::WorkAreas& m_areas;
    bool m_opened = false;
    bool m_kept = false;
};

void closeReview(engine::WorkAreas& areas) {
    areas.close(kNoPostAlias);
    areas.close(kToPostAlias);
}

// Turns a field into the text a box or grid shows, by its declared type: 3 May 2024 becomes
// 05/03/2024, and 12.5 in a field with two decimals becomes 12.50. An empty date and a table at
// its end both give a blank.
std::string shown(const OpenTable& t, std::string_view field) {
    if (t.eof())
        return {};
    const engine::FieldDef& def = t.field(field);
    if (def.type == engine::FieldType::Date) {
        const engine::Date date = t.date(field);
        if (date.isEmpty())
            return {};
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(), date.year());
        return text;
    }
    if (def.type == engine::FieldType::Numeric) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", def.decimals, t.number(field));
        return text;
    }
    // Other types lose trailing blanks but keep leading ones, unlike trimmed(), which serves
    // comparisons and seeks.
    return std::string(engine::trimRight(t.text(field)));
}

} // namespace

// ---- _s0j08mapn ---------------------------------------------------------------------------

void _s0j08mapn(shell::Globals& g, const NotPostedServices& services) {
    auto& areas = g.workAreas();
    // Held by pointer so that it can be ended before the view opens, while the early return below
    // still restores through it. It is declared before toPost, so on that return ToPost is closed
    // first and the selection comes back last.
    auto keep = std::make_unique<KeepSelection>(areas);
    ToPostArea toPost(g);
    OpenTable& list = toPost.table();

    // NoPost anew, with the rows that did not post.
    namespace N = d::NoPost;
    // The copy of an earlier review may still be open, and its table has to be closed before it is
    // erased.
    areas.close(kNoPostAlias);
    const auto temp = shell::folderStore(g, g.tempdir);
    if (temp->hasTable(N::kTable))
        temp->eraseTable(N::kTable);
    temp->createTable(N::definition());
    OpenTable& copy = areas.use(temp, N::kTable, engine::UseMode::Exclusive,
                                engine::Buffering::None, kNoPostAlias);
    copy.setOrder("nopost");
    list.setOrder("topost01");
    // Under topost01 the rows with the same posted flag stand together, so the walk starts at the
    // first "N" and ends at the first row with another flag.
    for (bool found = list.seek(Value("N")); found && !list.eof(); list.skip()) {
        if (trimmed(list, T::posted) != "N")
            break;
        copy.append({{std::string(T::ordernumbr), list.value(T::ordernumbr)},
                     {std::string(T::force), list.value(T::force)},
                     {std::string(T::posted), list.value(T::posted)},
                     {std::string(T::batchnum), list.value(T::batchnum)},
                     {std::string(T::shipivctot), list.value(T::shipivctot)}});
    }
    if (copy.recordCount() == 0) {
        noteUntilKey(g, "No orders remaining that are marked not posted.");
        areas.close(kNoPostAlias);
        return; // ToPost closes, the selection comes back
    }

    // The view, on the last row copied.
    list.setOrder("topost02");
    OpenTable& misc = areas.required(d::MiscData::kTable, "_s0j08mapn");
    // Next and Prior start from heldordnum, so it has to name the row the view opens on.
    misc.replace(d::MiscData::heldordnum, copy.value(T::ordernumbr));
    misc.update();
    // Without this the destructor of toPost would close ToPost on return, and setFlag() would not
    // find it.
    toPost.keepOpen();
    // Ended before NoPost is selected: if the guard ran at the end of the function, it would
    // select the former area over it.
    keep.reset(); // the selection is NoPost's while the view is open
    areas.select(kNoPostAlias);
    services.openView(std::make_shared<NoPostVu>(g, services));
}

// ---- _s0j08mapq ---------------------------------------------------------------------------

void _s0j08mapq(shell::Globals& g) {
    OpenTable& order = g.workAreas().required(d::Order::kTable, "_s0j08mapq");
    const std::string number = trimmed(order, d::Order::ordernumbr);
    // atol gives 0 for a blank or for text without leading digits, so both are refused along with
    // zero and negative numbers.
    if (order.eof() || std::atol(number.c_str()) <= 0) {
        noteUntilKey(g, "No order to is currently active.  Order cannot be added to list of "
                        "orders to be posted.");
        return;
    }
    if (g.dialogs().ask("Marking current order to be posted.", {"Proceed?"}) !=
        platform::Answer::Yes)
        return;
    // The guards start after the question, so answering no leaves ToPost unopened.
    KeepSelection keep(g.workAreas());
    ToPostArea toPost(g);
    OpenTable& list = toPost.table();
    const std::string tag = list.order();
    list.setOrder("topost02");
    // An exact match on the order number keeps the order from being listed twice. KeepSelection
    // restores the tag of the selected area, not that of ToPost, so the list's tag is put back by
    // hand on both ways out.
    if (list.seek(Value(number), engine::SeekMode::Exact)) {
        list.setOrder(tag);
        noteUntilKey(g, "Order already in posting file. Notify programmer.");
        return;
    }
    list.append({{std::string(T::ordernumbr), Value(number)},
                 {std::string(T::force), Value("Y")},
                 {std::string(T::batchnum), order.value(d::Order::batchnum)}});
    list.setOrder(tag);
}

// ---- the cartons ----------------------------------------------------------------------------

void showOrderCartons(shell::Globals& g, const NotPostedServices& services) {
    namespace C = d::carton;
    KeepSelection keep(g.workAreas());
    const OpenTable& order = g.workAreas().required(d::Order::kTable, "CodBoxes");
    // Upper case first, then a search anywhere in the text: "Pay c.o.d." becomes "PAY C.O.D." and
    // counts as cash on delivery.
    const std::string terms = engine::upper(order.text(d::Order::terms));
    // A passing note: the cartons show all the same, and it goes when they are closed.
    const bool cod =
        terms.find("COD") != std::string::npos || terms.find("C.O.D") != std::string::npos;
    if (!cod)
        g.dialogs().wait({"COD not found in terms.", {}, false, true});

    std::vector<std::array<std::string, 20>> rows;
    const std::string folder = g.ctrldir + std::string(C::kSubfolder) + "\\";
    // At the end of Order the number stays blank, the file is not opened and the window gets no
    // rows.
    const std::string number = order.eof() ? std::string() : trimmed(order, d::Order::ordernumbr);
    if (!number.empty() && shell::folderHolds(g, folder, C::kTable)) {
        // A local table, not a work area: it takes no alias and is gone at the end of this block,
        // before the window is shown.
        OpenTable cartons(shell::folderStore(g, folder), C::kTable, engine::UseMode::ReadOnly);
        cartons.setOrder("carton02");
        // The order has to match kCartonHeadings, since the two are joined by position alone:
        // fields[2] is tracknum and stands under "Tracknum".
        const std::array<std::string_view, 20> fields = {
            C::shipper, C::pickupnum, C::tracknum,   C::ordernum,  C::cartonnum,
            C::date,    C::itemcnt,   C::weight,     C::service,   C::srvcchrg,
            C::codchrg, C::ctchrg,    C::longtrknum, C::codamount, C::company,
            C::addr1,   C::addr2,     C::city,       C::state,     C::zip};
        // carton02 brings the cartons of an order together; the comparison inside ends the walk at
        // the first carton of another order.
        for (bool found = cartons.seek(Value(number)); found && !cartons.eof(); cartons.skip()) {
            if (trimmed(cartons, C::ordernum) != number)
                break;
            std::array<std::string, 20> row;
            for (std::size_t i = 0; i < fields.size(); ++i)
                row[i] = shown(cartons, fields[i]);
            rows.push_back(std::move(row));
        }
    }
    CodBoxes boxes(std::move(rows));
    if (services.showCartons)
        services.showCartons(boxes);
    // Relies on showCartons returning after the window is closed; otherwise the note would vanish
    // while the cartons are still on screen.
    if (!cod)
        g.dialogs().removeNote();
}

void _s0j08maps(shell::Globals& g, const NotPostedServices& services) {
    // Activated before the cartons are shown, because showCartons holds control until its window
    // closes.
    if (services.working.windows != nullptr)
        services.working.windows->activate("AcctFrm");
    showOrderCartons(g, services);
}

// ---- NoPostVu -----------------------------------------------------------------------------

NoPostVu::NoPostVu(shell::Globals& g, const NotPostedServices& services)
    : m_g(g), m_services(services) {}

std::string NoPostVu::text(std::string_view field) const {
    // Looked up with find, not required, so the boxes read blank instead of failing once done()
    // has closed the copy.
    const OpenTable* copy = m_g.workAreas().find(kNoPostAlias);
    return copy == nullptr ? std::string() : shown(*copy, field);
}

std::string NoPostVu::ordernumbr() const {
    return text(T::ordernumbr);
}
std::string NoPostVu::posted() const {
    return text(T::posted);
}
std::string NoPostVu::shipivctot() const {
    return text(T::shipivctot);
}
std::string NoPostVu::force() const {
    return text(T::force);
}

void NoPostVu::first() {
    go(Step::First);
}
void NoPostVu::last() {
    go(Step::Last);
}
void NoPostVu::next() {
    go(Step::Next);
}
void NoPostVu::prior() {
    go(Step::Prior);
}

// Asks, moves to the row, records its number, then loads its order. The question comes first, so a
// refusal leaves the row, heldordnum and the working order as they were.
void NoPostVu::go(Step step) {
    const bool mayReplace =
        m_services.safeExit ? m_services.safeExit(m_g) : orders::SafeExit(m_g, m_services.working);
    if (!mayReplace)
        return;
    auto& areas = m_g.workAreas();
    OpenTable& copy = areas.required(kNoPostAlias, "NoPostVu");
    OpenTable& misc = areas.required(d::MiscData::kTable, "NoPostVu");
    copy.setOrder("nopost");

    // ---- the row ------------------------------------------------------------------------
    switch (step) {
    case Step::First:
    case Step::Last:
        if (step == Step::First)
            copy.goTop();
        else
            copy.goBottom();
        // Being at the end straight after goTop or goBottom means the copy has no rows.
        if (copy.eof()) {
            noteUntilKey(m_g, "No orders that did not post.");
            return;
        }
        break;
    case Step::Next:
    case Step::Prior: {
        const std::string held = trimmed(misc, d::MiscData::heldordnum);
        const bool found = copy.seek(Value(held), engine::SeekMode::Exact, true);
        if (step == Step::Next) {
            // A held number that is missing leaves the copy on the next higher row, which is
            // already the answer. With rows 100 and 200 and 150 held, the seek stops at 200 and no
            // skip is due.
            if (found)
                copy.skip(1);
            if (copy.eof()) {
                noteUntilKey(m_g, "No higher numbered orders that did not post.");
                // Back on the last row, which is then shown and loaded again, so the view does not
                // stand on nothing.
                copy.goBottom();
            }
        } else {
            if (found)
                copy.skip(-1);
            else if (copy.eof())
                copy.goBottom();
            if (copy.bof()) {
                noteUntilKey(m_g, "No lower numbered orders that did not post.");
                copy.goTop();
            }
        }
        if (copy.eof()) {
            noteUntilKey(m_g, "No more orders that did not post.");
            return;
        }
        break;
    }
    }

    // ---- shown, held and loaded ---------------------------------------------------------
    const std::string number = trimmed(copy, T::ordernumbr);
    misc.replace(d::MiscData::heldordnum, Value(number));
    misc.update();
    OpenTable& order = areas.required(d::Order::kTable, "NoPostVu");
    const std::string tag = order.order();
    // The tag and position of Order are noted because the seek changes both. After a failed seek
    // the former record comes back, unless Order stood at its end, where there is no record to
    // return to.
    const bool atEnd = order.eof();
    const std::int64_t before = order.recno();
    order.setOrder("ordernumbr");
    const bool present = order.seek(Value(number), engine::SeekMode::Exact);
    order.setOrder(tag);
    if (!present && !atEnd)
        order.go(before);
    if (present && m_services.working.loadOrder) {
        engine::SelectionGuard keep(areas);
        m_services.working.loadOrder(m_g);
        // Loading brings the order windows forward; the review stays in front of them, or no
        // key would reach it again.
        if (m_services.working.windows != nullptr)
            m_services.working.windows->activate("NoPostVu");
    }
}

// Sets the flag in the shared list first and in the copy second. The list may no longer hold the
// order, as other workstations use it too; then the copy alone changes. An empty copy has no order
// to flag.
void NoPostVu::setFlag(std::string_view field, const char* value) {
    auto& areas = m_g.workAreas();
    OpenTable& copy = areas.required(kNoPostAlias, "NoPostVu");
    if (copy.eof())
        return;
    OpenTable& list = areas.required(kToPostAlias, "NoPostVu");
    list.setOrder("topost02");
    if (list.seek(Value(trimmed(copy, T::ordernumbr)), engine::SeekMode::Exact))
        list.replace(field, Value(value));
    copy.replace(field, Value(value));
}

// A blank flag keeps the order out of the next review, which gathers rows marked "N". In the
// present copy the row stays and can still be stepped to.
void NoPostVu::setToPost() {
    setFlag(T::posted, " ");
}
void NoPostVu::forceToPost() {
    setFlag(T::force, "Y");
}
void NoPostVu::doNotPost() {
    setFlag(T::posted, "N");
}
void NoPostVu::doNotForce() {
    setFlag(T::force, " ");
}

void NoPostVu::viewShipDetails() {
    showOrderCartons(m_g, m_services);
}

void NoPostVu::done() {
    auto& areas = m_g.workAreas();
    // Closes ToPost as well, which _s0j08mapn left open with keepOpen(). TmpOrder is selected
    // afterwards because the guard that knew the former selection ended when the view opened.
    closeReview(areas);
    areas.select(d::TmpOrder::kTable);
    if (m_services.working.windows != nullptr)
        m_services.working.windows->focusControl("KytOrdFm", "IntMemo");
}

void registerNotPosted(shell::ProcedureRegistry& registry, shell::Globals& g,
                       NotPostedServices services) {
    // Both procedures share one copy of the services, which lives as long as either of them is
    // registered. The globals are held by reference and must outlive the registry's entries.
    auto shared = std::make_shared<const NotPostedServices>(std::move(services));
    registry.add("_s0j08mapn", [&g, shared] { _s0j08mapn(g, *shared); });
    registry.add("_s0j08mapq", [&g] { _s0j08mapq(g); });
    registry.add("_s0j08maps", [&g, shared] { _s0j08maps(g, *shared); });
}

} // namespace zentu::posting
