// The order header's workstation: the rental location of the line-booking fixture (an unsaved
// order out 6/1/2027, in 6/3/2027), a few customers, the lookup cursors the way MkLkVars makes
// them, the workstation record, and windows and openers that record what is done to them.
#pragma once

#include "data/company.h"
#include "entry/kyt_ord_fm.h"
#include "shell/pick_list.h"

#include "../orders/line_booking_fixture.h"
#include "entry_fixture.h"

#include <deque>
#include <optional>

namespace zentu::entry::test {

namespace Hdr = data::Order;
using orders::test::june;

inline engine::Date may(int day) {
    return engine::Date::fromYmd(2027, 5, day);
}

class HeaderFixture : public orders::test::LineBookingFixture {
public:
    void SetUp() override {
        LineBookingFixture::SetUp();
        log.clear();
        pickAnswers.clear();
        calendarAnswers.clear();
        g->gvUserCd = "ABC";
        g->gvWsDate = may(24);
        g->clock().set(may(20), 9, 30);
        g->gvPayByCd1 = "CASH";
        g->gvPayByDat1 = "Cash";
        g->gvTermsCd1 = "NET30";
        g->gvTermsDat1 = "Net 30 days";
        g->gvShipByCd1 = "TRUCK ";
        g->gvShipByDat1 = " Our truck ";
        company->createTable(data::WS::definition());
        g->workAreas().use(company, data::WS::kTable).appendBlank();
        cursor("shipby", {"TRUCK,Our truck", "UPS , United Parcel "});
        cursor("payby", {"CASH,Cash", "CREDITCARD,Card", "TERMS,On account"});
        cursor("terms", {"NET30,Net 30 days"});
        cursor("taxrates", {"TX1,8.25", "EXEMPT"});
        auto& customers = table("acctinfo");
        customers.go(1);
        customers.replace(data::AcctInfo::typeabbr, "CB");
        customers.update();

        m_window = std::make_unique<RecordingWindow>("KytOrdFm", log);
        windows.add("KytOrdFm", *m_window);
        for (const char* name : {"DtChange", "FinFrm", "OrdInfo2", "OrderOps"}) {
            windows.setOpener(name, [this, name] { log.push_back(std::string(name) + " open"); });
        }
        services.windows = &windows;
    }

    void TearDown() override {
        m_window.reset();
        LineBookingFixture::TearDown();
    }

    // A lookup cursor of the temp folder with its cddat rows.
    void cursor(const std::string& name, std::initializer_list<const char*> rows) {
        temp->createTable({name,
                           {engine::charField("lucode", 10), engine::charField("ludata", 30),
                            engine::charField("cddat", 100)},
                           {}});
        auto& area = g->workAreas().use(temp, name);
        for (const char* row : rows) {
            area.append({{"cddat", row}});
        }
    }

    // Appends a customer and leaves acctinfo on it, as the customer window does.
    void customer(orders::test::Fields values) {
        auto& customers = table("acctinfo");
        customers.appendBlank();
        customers.replace({{data::AcctInfo::typeabbr, "CB"}});
        customers.replace(values);
        customers.update();
    }

    void control(orders::test::Fields values) {
        auto& co = table("co_ctrl");
        co.go(1);
        co.replace(values);
        co.update();
    }

    engine::OpenTable& working() {
        auto& order = table("tmporder");
        order.go(1);
        return order;
    }

    // A field as the window shows it: dates as MM/DD/YYYY (empty when not set), numbers with
    // two decimals, logicals as T or F, texts trimmed.
    std::string field(std::string_view name) {
        const engine::Value value = working().value(name);
        if (value.isDate()) {
            return value.date().isEmpty() ? std::string() : platform::formatDate(value.date());
        }
        if (value.isNumber()) {
            return orders::test::money(value.number());
        }
        if (working().field(name).type == engine::FieldType::Logical) {
            return working().logical(name) ? "T" : "F";
        }
        return std::string(engine::trim(working().text(name)));
    }

    HeaderServices headerServices() {
        HeaderServices s;
        s.windows = &windows;
        s.booking = services;
        s.runPickList = [this](shell::PickList& list) {
            std::string shown;
            for (const std::string& row : list.rows()) {
                shown += (shown.empty() ? "" : "|") + row;
            }
            log.push_back("pick " + shown);
            if (!pickAnswers.empty() && pickAnswers.front() == kEnterOnTheHighlightedRow) {
                pickAnswers.pop_front();
                list.choose();
                return;
            }
            g->gvLkupVal = pickAnswers.empty() ? std::string() : pickAnswers.front();
            if (!pickAnswers.empty()) {
                pickAnswers.pop_front();
            }
        };
        s.calendar = [this] {
            g->caldate = calendarAnswers.empty() ? engine::Date() : calendarAnswers.front();
            if (!calendarAnswers.empty()) {
                calendarAnswers.pop_front();
            }
        };
        return s;
    }

    std::string logText() const {
        std::string text;
        for (const std::string& line : log) {
            text += line + "\n";
        }
        return text;
    }

    ui::WindowRegistry windows;
    std::vector<std::string> log;
    // A pick answer that chooses the row the list opened on, as Enter there does.
    static constexpr const char* kEnterOnTheHighlightedRow = "(Enter)";
    std::deque<std::string> pickAnswers;
    std::deque<engine::Date> calendarAnswers;

private:
    std::unique_ptr<RecordingWindow> m_window;
};

} // namespace zentu::entry::test
