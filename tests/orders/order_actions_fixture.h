// The rental workstation with saved orders behind it: Order and OrdItem, a workstation record,
// customer 000101, a way to save the working order as a booked saved order, and the working
// order's services with loading (Ordrload) and the line restore wired in.
#pragma once

#include "data/company.h"
#include "line_booking_fixture.h"
#include "orders/line_restore.h"
#include "orders/ordrload.h"
#include "orders/working_order.h"
#include "shell/procedure_registry.h"

#include <string>
#include <vector>

namespace zentu::orders::test {

class OrderActionsFixture : public LineBookingFixture {
public:
    using OrderFixture::dialogs;
    using OrderFixture::table;

    void SetUp() override {
        LineBookingFixture::SetUp();
        company->createTable(data::Order::definition());
        company->createTable(data::OrdItem::definition());
        company->createTable(data::WS::definition());
        auto& areas = g->workAreas();
        areas.use(company, data::Order::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(company, data::OrdItem::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(company, data::WS::kTable).appendBlank();
        auto& customer = table("acctinfo");
        customer.replace({{data::AcctInfo::acctnum, "000101"}, {data::AcctInfo::typeabbr, "CB"}});
        customer.update();
        g->gvUser = "PAT";
        g->gvUserCd = "PT";
        g->gvUserRights = "MASTER";
        g->gvWsDate = engine::Date::fromYmd(2027, 5, 20);
        working.restoreLine = restoreLine;
        working = withLoading(working, services);
        areas.select("tmpitems");
    }

    // Saves the working order as order `number` with `status`, keeping its bookings, and
    // empties the working order without giving them back. Order is left on the new record.
    std::int64_t saveAs(const std::string& number, const std::string& status, Fields more = {}) {
        setHeader({{data::Order::ordernumbr, number},
                   {data::Order::status, status},
                   {data::Order::custnumbr, "000101"}});
        setHeader(more);
        auto& header = table("tmporder");
        header.go(1);
        auto& order = table("order");
        order.append(header.scatter());
        order.update();
        const std::int64_t record = order.recno();
        auto& items = table("tmpitems");
        auto& saved = table("orditem");
        for (std::int64_t n = 1; n <= items.recordCount(); ++n) {
            items.go(n);
            if (engine::isBlank(items.text(data::OrdItem::partnumbr))) {
                continue;
            }
            saved.append(items.scatter());
            saved.replace(data::OrdItem::ordernumbr, number);
            saved.update();
        }
        OrdInit(*g, {});
        setHeader({{data::Order::toshipdt, june(1)}, {data::Order::instoredt, june(3)}});
        table("order").go(record);
        return record;
    }

    // The fields of the current record that hold something, as "name=value" joined by blanks.
    static std::string filled(const engine::OpenTable& t) {
        std::string out;
        for (const auto& field : t.fields()) {
            const engine::Value v = t.value(field.name);
            std::string shown;
            if (v.isText()) {
                shown = std::string(engine::trim(v.text()));
            } else if (v.isLogical()) {
                shown = v.logical() ? "true" : "";
            } else if (v.isNumber()) {
                shown = v.number() != 0 ? v.text() : "";
            } else if (v.isDate()) {
                shown = v.date().isEmpty() ? "" : platform::formatDate(v.date());
            } else if (v.isDateTime()) {
                shown = v.dateTime().isEmpty() ? "" : platform::formatDate(v.dateTime().date());
            }
            if (!shown.empty()) {
                out += (out.empty() ? "" : " ") + field.name + "=" + shown;
            }
        }
        return out;
    }

    std::string headerText(std::string_view field) {
        auto& header = table("tmporder");
        header.go(1);
        return std::string(engine::trim(header.text(field)));
    }

    WorkingOrderServices working;
    shell::ProcedureRegistry procedures;
};

} // namespace zentu::orders::test
