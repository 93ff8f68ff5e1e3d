// Saved orders to find and view: the loading workstation of the order procedures, the finders'
// services recording what they open, load and switch, and a renderer of the ZentuErr log.
#pragma once

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "views/order_finding.h"

#include "../orders/load_fixture.h"

#include <string>
#include <vector>

namespace zentu::views::test {

namespace Ord = data::Order;

// Gives the view tests one shared log: the menu bar, view and load services append a line to it
// instead of opening or loading anything, so a test can compare the order of calls as text. The
// lambdas capture this, so a copy of services must not be called after the test object is gone.
class ViewsFixture : public orders::test::LoadFixture {
public:
    void SetUp() override {
        LoadFixture::SetUp();
        g->nochanges = true;
        services.menuBar = [this](bool on) { log.push_back(on ? "menu on" : "menu off"); };
        services.showView = [this](shell::Globals& g) {
            auto& order = table("order");
            // With order 0000102 current under ordernumbr, the line starts "view 0000102
            // @ordernumbr"; " vuitems" follows only if that work area is open at the moment of the
            // call.
            log.push_back("view " + number(order) + " @" + engine::lower(order.order()) +
                          (g.workAreas().find(data::VuItems::kTable) ? " vuitems" : "") +
                          " orditem@" + engine::lower(table("orditem").order()));
        };
        services.working.loadOrder = [this](shell::Globals& g) {
            log.push_back("load " + g.gvTestOrdNum + " at " + number(table("order")));
            return true;
        };
    }

    // A saved order of `customer` with a status and an out date (empty: none), no lines.
    std::int64_t addOrder(const std::string& ordernumbr, const std::string& customer,
                          const std::string& status, engine::Date out = {},
                          engine::RecordValues more = {}) {
        // The three standard fields go in front, so whatever the caller passes in more follows
        // them in the list given to saveOrder.
        more.insert(more.begin(), {{std::string(Ord::custnumbr), customer},
                                   {std::string(Ord::status), status},
                                   {std::string(Ord::toshipdt), out}});
        saveOrder(ordernumbr, more, {});
        // The new record's number is read off the last record through a cursor opened for this,
        // which holds as long as saveOrder appends.
        engine::OpenTable orders(company, Ord::kTable);
        orders.goBottom();
        return orders.recno();
    }

    void deleteOrder(std::int64_t recno) {
        engine::OpenTable orders(company, Ord::kTable);
        orders.go(recno);
        orders.deleteRecord();
    }

    // Makes a customer the active one.
    void activate(const std::string& acctnum) {
        auto& acct = table("acctinfo");
        acct.setOrder("cbacctnum");
        // A failed ASSERT leaves just this helper, so the calling test runs on.
        ASSERT_TRUE(acct.seek(engine::Value(acctnum)));
    }

    static std::string number(const engine::OpenTable& order) {
        return order.eof() ? "eof" : std::string(engine::trim(order.text(Ord::ordernumbr)));
    }

    std::string logText() const {
        std::string text;
        for (const std::string& line : log) {
            text += line + "\n";
        }
        return text;
    }

    std::string zentuErr() {
        // Asked before opening, since the table need not exist yet; that case gives an empty text.
        if (!company->hasTable(data::ZentuErr::kTable)) {
            return {};
        }
        engine::OpenTable errors(company, data::ZentuErr::kTable);
        std::string text;
        for (errors.goTop(); !errors.eof(); errors.skip()) {
            text += std::string(engine::trim(errors.text(data::ZentuErr::errmsg))) + "\n";
        }
        return text;
    }

    ViewServices services;
    std::vector<std::string> log;
};

} // namespace zentu::views::test
