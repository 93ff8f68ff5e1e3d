#include "orders/working_order.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

namespace zentu::orders {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;
namespace Co = data::CoCtrl;

using engine::isBlank;

void greetCustomer(shell::Globals& g, const WorkingOrderServices& services) {
    if (!g.gvUsePolePtr || !services.poleDisplay) {
        return;
    }
    auto text = [](engine::OpenTable* t, std::string_view field) {
        return t && !t->eof() && t->fieldIndex(field) ? t->text(field) : std::string();
    };
    auto* co = g.workAreas().find("co_ctrl");
    auto* ws = g.workAreas().find("ws");
    for (const auto& bytes :
         poleGreeting(text(co, Co::polemsgtop), text(co, Co::polemsgbot),
                      text(ws, data::WS::polemsgtop), text(ws, data::WS::polemsgbot))) {
        services.poleDisplay(bytes);
        if (!g.gvUsePoleName) {
            services.poleDisplay({}); // a display on a port wants an empty write after each
        }
    }
}

// The blank delivery record: a customer location not yet chosen. Its writes are one commit:
// the temp folder syncs each.
void blankDelivery(engine::OpenTable& tmpShip) {
    engine::StoreTransaction writes(tmpShip.store());
    if (tmpShip.recordCount() == 0) {
        tmpShip.appendBlank();
    } else {
        tmpShip.go(1);
        tmpShip.blankRecord();
    }
    tmpShip.replace({{data::ShipTo::accttype, "SHIPTO"},
                     {data::ShipTo::typeabbr, "CS"},
                     {data::ShipTo::accttypnum, "CS      "}});
    tmpShip.update();
    writes.commit();
}

// The empty header with the company's defaults and the holds' start states, given in one
// write; emptying the table and the new record are one commit.
void freshHeader(engine::OpenTable& tmpOrder, engine::OpenTable* co) {
    engine::StoreTransaction writes(tmpOrder.store());
    tmpOrder.zap();
    tmpOrder.appendBlank();
    engine::RecordValues values;
    auto set = [&values](std::string_view field, engine::Value value) {
        values.emplace_back(std::string(field), std::move(value));
    };
    if (co && !co->eof()) {
        for (auto field : {Hdr::dscnttotal, Hdr::dscntsubs, Hdr::waiversubs, Hdr::waiveprcnt,
                           Hdr::taxrentals, Hdr::dscntwaive, Hdr::taxondscnt, Hdr::taxcats,
                           Hdr::taxdeliver, Hdr::taxwaiver, Hdr::taxchrg2}) {
            set(field, co->value(field));
        }
        for (int n = 1; n <= 6; ++n) {
            const std::string reason = co->text(Co::whyhold(n));
            set(Hdr::whyhold(n), reason);
            bool start = false;
            if (!isBlank(reason)) {
                const auto startField = Co::holdstart(n);
                start = co->fieldIndex(startField) ? co->logical(startField) : true;
            }
            set(Hdr::orderhold(n), start);
            set(Hdr::orighold(n), start);
        }
        const double charge2 = co->number(Co::misc_chrg2);
        const std::string charge2Name = co->text(Co::chrg2name);
        if (charge2 > 0 || (charge2 == 0 && !isBlank(charge2Name))) {
            set(Hdr::chrg2name, charge2Name);
        }
    }
    set(Hdr::newwaivrnd, true);
    for (const auto& [field, value] : values) {
        tmpOrder.field(field); // a name the header lacks fails as replace would
    }
    tmpOrder.gather(values);
    tmpOrder.update();
    writes.commit();
}

// A line differs from its saved side when its item or quantities changed since the last save.
bool lineChanged(const engine::OpenTable& t) {
    const bool rent = t.text(Line::salescat).starts_with("RENT");
    if (t.text(Line::partnumbr) != t.text(Line::origpartno) ||
        t.number(Line::orderqnty) != t.number(Line::origoq)) {
        return true;
    }
    return rent ? t.number(Line::subcount) != t.number(Line::origsubc)
                : t.number(Line::shipqnty) != t.number(Line::origsq);
}

} // namespace

void OrdInit(shell::Globals& g, const WorkingOrderServices& services) {
    auto& areas = g.workAreas();
    auto& tmpOrder = g.workAreas().required(data::TmpOrder::kTable, "working order");
    auto& tmpItems = g.workAreas().required(data::TmpItems::kTable, "working order");
    auto& tmpShip = g.workAreas().required(data::TmpShip::kTable, "working order");
    auto* co = areas.find("co_ctrl");
    const bool updateWindows = !g.notupdatingforms && services.windows;

    g.gvTestOrdNum.clear();
    g.orderLinesMissing = false;
    g.gvAltPriceFn.clear();
    greetCustomer(g, services);

    // The delivery record.
    if (auto* shipTo = areas.find(data::ShipTo::kTable)) {
        shipTo->setOrder("csloc");
    }
    blankDelivery(tmpShip);
    if (updateWindows && !g.gvNaltoAcct) {
        g.gvCommonVenue.clear();
        services.windows->refresh("ShipFrm");
    }

    // The placeholder customer carries no sales person.
    if (auto* acct = areas.find(data::AcctInfo::kTable)) {
        acct->setOrder("cbacctnum");
        if (acct->seek(engine::Value(std::string(6, ' ')), engine::SeekMode::Exact)) {
            acct->replace(data::AcctInfo::salesman, "");
            acct->update();
        }
        if (updateWindows) {
            services.windows->show("AcctFrm");
        }
    }

    // The header, remembering whose lines are to be undone.
    OrderIdentity identity;
    if (tmpOrder.recordCount() > 0) {
        tmpOrder.go(1);
        identity = {tmpOrder.text(Hdr::ordernumbr), tmpOrder.text(Hdr::status),
                    tmpOrder.logical(Hdr::transfer), tmpOrder.logical(Hdr::longterm)};
    }
    freshHeader(tmpOrder, co);
    if (updateWindows) {
        const char* header = g.gvNaltoAcct ? "NaltoFrm" : "KytOrdFm";
        services.windows->refresh(header);
        if (services.procedures) {
            services.procedures->run("AllOK");
        }
    }

    // The items window's own state: no payment kind ticked for the new order, the check number
    // hidden, and the payment kinds shown only at the store's counter.
    g.gvHideKitItems = 0;
    if (services.windows) {
        services.windows->refresh("KytItmFm");
        const bool store = engine::upper(g.gvStartMode).find("STORE") != std::string::npos;
        for (const char* kind : {"Cash", "CC", "Check"}) {
            services.windows->setMemberValue("KytItmFm", kind, "0");
            if (!store)
                services.windows->showMember("KytItmFm", kind, false);
        }
        services.windows->showMember("KytItmFm", "ChkNum", false);
        services.windows->showMember("KytItmFm", "ChkNumLbl", false);
    }

    // Undo the unsaved line changes, then build the empty lines.
    tmpItems.clearFilter();
    if (services.restoreLine) {
        // The lines are read for the fields the look for a change reads; restoring a line
        // moves no record in or out, so the count is taken once.
        engine::NarrowReads narrow{&tmpItems};
        const std::int64_t count = tmpItems.recordCount();
        for (std::int64_t n = 1; n <= count; ++n) {
            tmpItems.go(n);
            if (lineChanged(tmpItems)) {
                services.restoreLine(g, n, identity);
            }
        }
    }
    LnItmInit(g, services);

    areas.forEach([](engine::OpenTable& table) { table.unlockAll(); });
    g.availchange = false;
    if (updateWindows && g.gvNaltoAcct) {
        services.windows->show("NaltoFrm");
        services.windows->show("AcctFrm");
    }
    g.gvOip = 0;
    g.gvCompressItems = 0;
    g.nochanges = true;
    g.afterordinit = true;
    areas.select(data::TmpItems::kTable);
}

void LnItmInit(shell::Globals& g, const WorkingOrderServices& services) {
    auto& areas = g.workAreas();
    engine::SelectionGuard keepSelection(areas);
    auto& tmpItems = g.workAreas().required(data::TmpItems::kTable, "working order");
    const int lines = g.maxivclns;

    // Build the lines and check them: a gap in the numbering builds them again, tag and all.
    // A table that has just its line-number tag keeps it while the lines are made; any other
    // tags are dropped and the line-number tag made anew.
    const engine::TagDef lineTag{"linenumbr", "linenumbr", "", false, false};
    bool remakeTag = tmpItems.tags() != std::vector<engine::TagDef>{lineTag};
    for (bool built = false; !built; remakeTag = true) {
        tmpItems.setOrder({});
        if (remakeTag) {
            tmpItems.store().dropAllTags(tmpItems.tableName());
        }
        {
            // Emptied and filled in one commit: a failed fill leaves the lines as they were.
            engine::StoreTransaction writes(tmpItems.store());
            tmpItems.zap();
            for (int n = 1; n <= lines; ++n) {
                tmpItems.append({{std::string(Line::linenumbr), engine::Value(n)}});
            }
            tmpItems.update();
            writes.commit();
        }
        if (remakeTag) {
            tmpItems.store().addTag(tmpItems.tableName(), lineTag);
        }
        tmpItems.setOrder("linenumbr");
        tmpItems.goTop();
        built = true;
        for (int expected = 1; expected <= lines; ++expected, tmpItems.skip(1)) {
            if (tmpItems.eof() || tmpItems.integer(Line::linenumbr) != expected) {
                built = false;
                break;
            }
        }
        built = built && tmpItems.eof();
    }
    tmpItems.goTop();

    // The items window at its saved place.
    if (!g.notupdatingforms && services.windows && services.windows->isShown("KytItmFm")) {
        auto* misc = areas.find(data::MiscData::kTable);
        auto* host = g.host();
        bool usable = false;
        if (misc && !misc->eof() && host) {
            const double width = misc->number(data::MiscData::winwidth);
            const double height = misc->number(data::MiscData::winheight);
            usable = width > 0 && width <= host->mainWindowWidth() && height > 0 &&
                     height <= host->mainWindowHeight();
        }
        if (usable) {
            services.windows->move("KytItmFm",
                                   {static_cast<int>(misc->number(data::MiscData::itemtop)),
                                    static_cast<int>(misc->number(data::MiscData::itemleft))});
            services.windows->show("KytItmFm");
        } else {
            services.windows->hide("KytItmFm");
            services.windows->show("KytItmFm");
        }
        services.windows->refresh("KytItmFm");
        services.windows->focusControl("KytItmFm", "LnItmGrid");
    }
}

bool SafeExit(shell::Globals& g, const WorkingOrderServices& services) {
    auto& areas = g.workAreas();
    const int callerArea = areas.selectedArea();
    const std::string callerOrder = areas.selected() ? areas.selected()->order() : std::string();
    auto giveBack = [&] {
        areas.select(callerArea);
        if (auto* table = areas.selected()) {
            table->setOrder(callerOrder);
        }
    };

    auto& tmpOrder = g.workAreas().required(data::TmpOrder::kTable, "working order");
    if (tmpOrder.recordCount() > 0 && !g.nochanges) {
        auto answer = g.dialogs().ask("Confirmation Request",
                                      {"Work area has changes in progress.  Discard Changes?"},
                                      platform::Buttons::OkCancel);
        if (answer != platform::Answer::Ok) {
            giveBack();
            return false;
        }
        tmpOrder.go(1);
        const std::string number = tmpOrder.text(Hdr::ordernumbr);
        if (g.availchange && engine::numberValue(number) > 0 && services.rebookSaved) {
            services.rebookSaved(g, number);
        }
    }
    OrdInit(g, services);
    giveBack();
    return true;
}

} // namespace zentu::orders
