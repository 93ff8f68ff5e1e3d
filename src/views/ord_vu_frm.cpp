/*
 * Runs the order form and its two twins from one controller, with the differences between them
 * carried as flags in ViewSource. Construction fills the line table from orditem where the source
 * asks for it; stepping moves the header table and fills again. The getters read whatever record
 * the header table stands on at that moment, so code that moves it changes what the form shows.
 * Edits pass through write(), except initials that must also reach the recap rows. salesmanEntered
 * has to run before salesmanLeft, which compares against the initials kept there.
 */
#include "views/ord_vu_frm.h"

#include "data/card_fields.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "orders/order_rules.h"
#include "shell/pick_list.h"
#include "shell/procedure_registry.h"

#include <cstdio>

namespace zentu::views {

namespace {

namespace Ord = data::Order;
namespace Ln = data::OrdItem;

constexpr std::string_view kEventTypes = "etype"; // the event-type cursor of the lookups

// The opened value decides when there is one. A value that did not open is judged by its stored
// text, so a non-blank one still counts as present and cardNumber can mask it.
bool blankOrMasked(const std::optional<std::string>& opened, std::string_view stored) {
    return opened ? engine::isBlank(*opened) : engine::isBlank(stored);
}

} // namespace

bool isXItemLine(std::string_view partnumbr) {
    return engine::trim(partnumbr) == "X";
}

ViewSource ViewSource::orderView() {
    return {};
}

// The source keeps a pointer to `areas`, not a copy, so the work areas must outlive the controller
// built on it. fillsLines stays true: the lines are copied from orditem within those same areas.
ViewSource ViewSource::fromAvailability(engine::WorkAreas& areas) {
    ViewSource source;
    source.twin = Twin::FromAvailability;
    source.areas = &areas;
    source.lines = "vuitemsp";
    source.caption = "Order View From Availability";
    source.lineFile = "VuItemsP";
    source.stepping = false;
    source.followUp = false;
    source.eventTypeList = false;
    source.storeCode = false;
    source.recapFollows = false;
    source.lockedWrites = true;
    source.noteWaits = false;
    source.itemCellOpensXItem = true;
    return source;
}

ViewSource ViewSource::version() {
    ViewSource source;
    source.twin = Twin::Version;
    source.header = "histv";
    source.stepping = false;
    source.fillsLines = false;
    source.receivables = false;
    source.recapFollows = false;
    source.versionField = true;
    return source;
}

OrdVuFrmController::OrdVuFrmController(shell::Globals& g, const OrderViewServices& services)
    : OrdVuFrmController(g, services, ViewSource::orderView()) {}

// m_cancelMode and m_tag are worked out from m_source and not from the parameter, which has been
// moved from by then. order() reads m_g and m_source, so both must stay declared ahead of m_tag in
// the class.
OrdVuFrmController::OrdVuFrmController(shell::Globals& g, const OrderViewServices& services,
                                       ViewSource source)
    : m_g(g), m_services(services), m_source(std::move(source)),
      m_cancelMode(m_source.twin == ViewSource::Twin::OrderView && g.cancelmode),
      m_tag(order().order()) {
    if (m_source.fillsLines) {
        fillLines();
    } else {
        lineTable().goTop();
    }
    if (m_source.twin == ViewSource::Twin::Version) {
        // The version shown is where Previous and Next step from.
        auto& shown = order();
        shown.goTop();
        // An empty version copy gives "0000000" and "00"; otherwise the order number is trimmed
        // and the version padded to two digits, so 3 becomes "03".
        g.gvVerOrdNum =
            shown.eof() ? "0000000" : std::string(engine::trim(shown.text(Ord::ordernumbr)));
        char version[8];
        std::snprintf(version, sizeof version, "%02d",
                      shown.eof() ? 0 : static_cast<int>(shown.number(Ord::ordversion)));
        g.gvVerNum = version;
    }
}

engine::WorkAreas& OrdVuFrmController::areas() const {
    return m_source.areas ? *m_source.areas : m_g.workAreas();
}

engine::OpenTable& OrdVuFrmController::order() const {
    return areas().required(m_source.header, m_source.caption);
}

engine::OpenTable& OrdVuFrmController::lineTable() const {
    return areas().required(m_source.lines, m_source.caption);
}

// The twins leave early, so they get no stepping, copy, e-mail or unposting button even where the
// hooks are filled in. For the order view m_cancelMode splits the rest: prior, next and makeActive
// need it off, unpost needs it on.
ViewButtons OrdVuFrmController::buttons() const {
    const auto& o = order();
    const bool finished = !o.eof() && orders::isFinished(o.text(Ord::status));
    ViewButtons b;
    b.previousVersion = static_cast<bool>(m_services.previousVersion);
    b.nextVersion = static_cast<bool>(m_services.nextVersion);
    if (m_source.twin != ViewSource::Twin::OrderView) {
        b.print = m_source.twin == ViewSource::Twin::Version && m_services.print;
        return b;
    }
    b.prior = b.next = !m_cancelMode;
    b.print = static_cast<bool>(m_services.print);
    b.copy = static_cast<bool>(m_services.copy);
    b.email = static_cast<bool>(m_services.email);
    b.makeActive = !m_cancelMode && !finished && m_services.makeActive;
    // Without a procedure registry ZeroOrd counts as unregistered, and unpost is then offered for
    // a cancelled order alone. The status is trimmed and upper-cased first, so "Cancelled!"
    // matches too.
    const bool zeroOrd = m_services.procedures && m_services.procedures->isRegistered("ZeroOrd");
    b.unpost =
        m_cancelMode && m_services.unpost &&
        (zeroOrd || (!o.eof() && engine::upper(engine::trim(o.text(Ord::status))) == "CANCELLED!"));
    b.resetStatus = m_resetShown && m_services.resetStatus;
    return b;
}

// ---- Stepping ----

void OrdVuFrmController::prior() {
    step(-1);
}
void OrdVuFrmController::next() {
    step(1);
}

// `direction` is -1 or 1 and doubles as the skip distance. The step is made first and judged
// afterwards: running off the table leads to the nearest live record at that end, and leaving the
// walk of the tag leads back to the start.
void OrdVuFrmController::step(int direction) {
    if (!m_source.stepping) {
        return;
    }
    auto& o = order();
    // The pending row has to be written while the pointer is still on it, as the skip below leaves
    // the record.
    if (o.isModified()) {
        o.update();
    }
    auto passDeleted = [&o](int towards) {
        while (!o.eof() && !o.bof() && o.isDeleted()) {
            o.skip(towards);
        }
    };
    auto toEnd = [&] {
        if (direction < 0) {
            o.goTop();
        } else {
            o.goBottom();
        }
        // Deleted records at the end are passed inwards: PRIOR goes to the top and then skips
        // forward (+1), NEXT goes to the bottom and then skips back (-1).
        passDeleted(-direction);
    };

    if (o.eof()) {
        toEnd();
    } else {
        const std::int64_t from = o.recno();
        const std::string customer = o.text(Ord::custnumbr);
        const std::string status = o.text(Ord::status);
        o.skip(direction);
        passDeleted(direction);
        if (o.eof() || o.bof()) {
            toEnd();
        } else {
            // The customer's orders, or the orders of one status, are a walk of their own.
            const std::string tag = engine::lower(o.order());
            // In custord, stepping from the last order of customer 105 to the first of customer
            // 106 returns to the record left. In other tags, such as ordernumbr, the walk runs
            // through the whole table.
            if ((tag == "custord" && o.text(Ord::custnumbr) != customer) ||
                (tag == "cleared" && o.text(Ord::status) != status)) {
                o.go(from);
            }
        }
    }
    fillLines();
}

void OrdVuFrmController::close() {
    auto& o = order();
    if (o.isModified()) {
        o.update();
    }
}

void OrdVuFrmController::hideView() {
    close();
    if (m_hide) {
        m_hide();
    }
}

// ---- Lines ----

void OrdVuFrmController::fillLines() {
    auto& view = lineTable();
    auto& items = areas().required(Ln::kTable, m_source.caption);
    const auto& o = order();
    // One commit for the whole fill: a commit per line would sync the temp file 500 times for a
    // large order, and a crash part way leaves the view as it was, never half filled.
    engine::StoreTransaction writes(view.store());
    // Emptying happens inside the transaction too, so a failure before the commit keeps the former
    // lines. When the order table is at eof nothing is copied and the view is left empty.
    view.zap();
    if (!o.eof()) {
        const std::string number(engine::trim(o.text(Ord::ordernumbr)));
        items.setOrder("ordln");
        // ordln must keep the lines of one order together: the seek finds the first and the loop
        // ends at the first line with another number.
        if (items.seek(engine::Value(number))) {
            // A line is taken whole in one read of the work area and its order number looked
            // at in what was taken, not field by field.
            // field() throws FieldMissing for lines without an order number, as reading it did.
            const std::size_t numberAt = *items.fieldIndex(items.field(Ln::ordernumbr).name);
            for (; !items.eof(); items.skip()) {
                // A deleted line is not copied, but its number is still compared, so a deleted
                // line of the next order ends the loop as a live one would.
                if (items.isDeleted()) {
                    if (engine::trim(items.value(numberAt).text()) != number) {
                        break;
                    }
                    continue;
                }
                const engine::RecordValues line = items.scatter();
                if (engine::trim(line[numberAt].second.text()) != number) {
                    break;
                }
                view.append(line);
            }
        }
    }
    writes.commit();
    view.goTop();
}

std::vector<std::int64_t> OrdVuFrmController::lines() const {
    return lineTable().recordNumbersInOrder();
}

// A subcount of 0 settles it without looking at the vendor. With a subcount of 2, vendor "105"
// gives kSubrentPlaced and vendor "0" gives kSubrentOpen.
Rgb OrdVuFrmController::lineColour(double subcount, std::string_view subvendnum) {
    if (subcount == 0) {
        return kWhite;
    }
    return engine::numberValue(engine::trim(subvendnum)) > 0 ? kSubrentPlaced : kSubrentOpen;
}

Rgb OrdVuFrmController::orderNumberColour() const {
    const auto& o = order();
    return !o.eof() && o.logical(Ord::transfer) ? kTransferNumber : kPlainNumber;
}

void OrdVuFrmController::lineNumberClicked(std::int64_t recno) {
    openLine(recno, true);
}
void OrdVuFrmController::lineNumberEnter(std::int64_t recno) {
    openLine(recno, false);
}

// The line table must be moved first, since the hooks receive no record number and work on its
// current record.
void OrdVuFrmController::openLine(std::int64_t recno, bool note) {
    auto& view = lineTable();
    view.go(recno);
    if (note) {
        char number[16];
        std::snprintf(number, sizeof number, "%10lld", static_cast<long long>(recno));
        const std::string file = (m_g.paths().resolve(m_g.tempdir) / m_source.lineFile).string();
        // A note that does not wait stays shown beside the line's window until that closes.
        m_g.dialogs().wait({file + " record #:" + number, {}, m_source.noteWaits,
                            !m_source.noteWaits});
    }
    // Takes the note down when this method ends, also when the line window throws. A note that
    // waited for its key is not removed here.
    struct NoteGone {
        shell::Globals& g;
        bool shown;
        ~NoteGone() {
            if (shown) {
                g.dialogs().removeNote();
            }
        }
    } gone{m_g, note && !m_source.noteWaits};
    // An X line without an xItem hook opens nothing; it does not fall back on itemDetail.
    if (isXItemLine(view.text(Ln::partnumbr))) {
        if (m_services.xItem) {
            m_services.xItem(m_g);
        }
    } else if (m_services.itemDetail) {
        m_services.itemDetail(m_g, false);
    }
}

void OrdVuFrmController::itemNumberClicked(std::int64_t recno) {
    auto& view = lineTable();
    view.go(recno);
    if (m_source.itemCellOpensXItem && isXItemLine(view.text(Ln::partnumbr))) {
        if (m_services.xItem) {
            m_services.xItem(m_g);
        }
    } else if (m_services.itemDetail) {
        m_services.itemDetail(m_g, true);
    }
}

// ---- Money, card and messages ----

std::optional<OrdVuFrmController::Receivables> OrdVuFrmController::receivables() const {
    const auto& o = order();
    auto* invoices = areas().find(data::IvcMas::kTable);
    if (!m_source.receivables || o.eof() || !invoices) {
        return std::nullopt;
    }
    const std::string number(engine::trim(o.text(Ord::ordernumbr)));
    invoices->setOrder("invcacct");
    // The key joins the order number and customer number as the fields give them, untrimmed, and
    // the invoice number found is compared once more before its balance is used.
    if (!invoices->seek(engine::Value(o.text(Ord::ordernumbr) + o.text(Ord::custnumbr))) ||
        engine::trim(invoices->text(data::IvcMas::invoicenbr)) != number) {
        return std::nullopt;
    }
    Receivables block;
    block.balance = invoices->number(data::IvcMas::balance);
    // The date is read from the record goTop reaches under the other tag, not from the invoice.
    // The balance is therefore read before, and the tag and the invoice's record are put back
    // after.
    const std::int64_t found = invoices->recno();
    invoices->setOrder("");
    invoices->goTop();
    block.lastUpdated = invoices->date(data::IvcMas::agingdt);
    invoices->setOrder("invcacct");
    invoices->go(found);
    return block;
}

std::string OrdVuFrmController::cardNumber() const {
    const auto& o = order();
    if (o.eof()) {
        return {};
    }
    const std::string stored = o.text(Ord::ccnum);
    const auto opened = data::CardFields(m_g.paths().resolve(m_g.datadir)).open(stored);
    // Three outcomes: a blank value gives an empty text, a value that opens is masked by
    // maskedCardNumber, and a stored value that does not open gives "****".
    if (blankOrMasked(opened, stored)) {
        return {};
    }
    return opened ? data::maskedCardNumber(*opened) : std::string("****");
}

std::string OrdVuFrmController::cardName() const {
    const auto& o = order();
    return o.eof() || engine::isBlank(o.text(Ord::ccname)) ? std::string() : "********";
}

std::string OrdVuFrmController::cardExpires() const {
    const auto& o = order();
    return o.eof() || engine::isBlank(o.text(Ord::ccexpires)) ? std::string() : "**/****";
}

void OrdVuFrmController::showMemo(std::string_view field, const std::string& caption) const {
    const auto& o = order();
    m_g.dialogs().showText(caption, o.eof() ? std::string() : o.text(field));
}

// ---- The editable fields ----

void OrdVuFrmController::write(std::string_view field, const engine::Value& value) {
    auto& o = order();
    if (o.eof()) {
        return;
    }
    if (m_source.lockedWrites) {
        // The shared order, read again under its lock: only this one field changes.
        o.replaceLocked([&](const engine::OpenTable&) {
            return engine::RecordValues{{std::string(field), value}};
        });
        return;
    }
    o.replace(field, value);
    o.update();
}

void OrdVuFrmController::setFollowUp(engine::Date date) {
    write(Ord::followupdt, date);
}
void OrdVuFrmController::setBillEmail(const std::string& address) {
    write(Ord::billemail, address);
}
void OrdVuFrmController::setShipEmail(const std::string& address) {
    write(Ord::shipemail, address);
}

void OrdVuFrmController::setVersionField(long long version) {
    if (m_source.versionField) {
        write(Ord::ordversion, engine::Value(static_cast<double>(version)));
    }
}

void OrdVuFrmController::salesmanEntered() {
    const auto& o = order();
    m_keptSalesman = o.eof() ? std::string() : o.text(Ord::salesman);
    m_g.gvGotFocusValue = m_keptSalesman;
}

void OrdVuFrmController::salesmanLeft(const std::string& initials) {
    auto& o = order();
    // Trailing blanks are ignored, so "AB" against a kept "AB " writes nothing; a leading blank
    // counts as a change.
    if (o.eof() || engine::trimRight(initials) == engine::trimRight(m_keptSalesman)) {
        return;
    }
    if (!m_source.recapFollows) {
        write(Ord::salesman, initials);
        m_keptSalesman = o.text(Ord::salesman);
        return;
    }
    // The invoice's recap rows carry the sales person for commissions: they change with the
    // order, of whichever customer they are.
    const std::string number(engine::trim(o.text(Ord::ordernumbr)));
    // An ivcrecap already open in the program's work areas is used as it is; otherwise one is
    // opened for this call, held by `own` until the method ends. With neither, the order alone
    // changes.
    engine::OpenTable* recap = m_g.workAreas().find(data::IvcRecap::kTable);
    std::optional<engine::OpenTable> own;
    if (!recap && o.store().hasTable(data::IvcRecap::kTable)) {
        recap = &own.emplace(o.storePtr(), data::IvcRecap::kTable);
    }
    engine::StoreTransaction writes(o.store());
    o.replace(Ord::salesman, initials);
    o.update();
    if (recap) {
        // The table may belong to the program's work areas, so its tag is given back afterwards.
        const std::string keptTag = recap->order();
        recap->setOrder("ivcnum");
        if (recap->seek(engine::Value(number))) {
            for (; !recap->eof() && engine::trim(recap->text(data::IvcRecap::invoicenbr)) == number;
                 recap->skip()) {
                recap->replace(data::IvcRecap::salesman, initials);
                recap->update();
            }
        }
        recap->setOrder(keptTag);
    }
    writes.commit();
    m_keptSalesman = o.text(Ord::salesman);
}

void OrdVuFrmController::pickEventType() {
    if (!m_source.eventTypeList) {
        return;
    }
    // Kept as the business has it: the list counts as a change of the working order.
    m_g.nochanges = false;
    shell::PickList list(m_g);
    if (auto* types = m_g.workAreas().find(kEventTypes)) {
        list.setRows(*types, data::Lookup::ludata);
    }
    // Cleared before the list is shown, so an answer left by an earlier list is not taken for a
    // choice. An abandoned list then leaves it empty and nothing is written.
    m_g.gvLkupVal.clear();
    if (m_services.showPickList) {
        m_services.showPickList(list);
    }
    const std::string chosen(engine::trim(m_g.gvLkupVal));
    if (!chosen.empty()) {
        write(Ord::eventtype, chosen);
    }
}

} // namespace zentu::views
