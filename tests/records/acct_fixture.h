// A workstation for the customer records: the order-entry fixture's customers and working
// order with acctinfo row-buffered and shared as the program opens it, the zip table, and the
// five pick cursors of the customer lists in the temp folder.
#pragma once

#include "data/settings.h"
#include "engine/schema.h"
#include "records/acct_edit.h"
#include "shell/pick_list.h"

#include "../entry/entry_fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace zentu::records::test {

namespace Cust = data::AcctInfo;

// One row for cursor(), which derives the third stored column from these two.
struct CursorRow {
    std::string code;
    std::string data;
};

// Adds scripted pick lists to the order-entry fixture: a test queues replies in pickAnswers, runs
// the code under test, then checks listsSeen and the records.
class AcctFixture : public entry::test::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        // Row buffering holds a replace() back until update(), so a test can tell a pending edit
        // from a stored one.
        table("acctinfo").reopen(engine::UseMode::Shared, engine::Buffering::Row);
        company->createTable(data::Zip::definition());
        g->workAreas().use(company, data::Zip::kTable, engine::UseMode::Shared,
                           engine::Buffering::None, "zip");
        g->gvUseZips = true;
        cursor("PAYBY", {{"CASH", "Cash"}, {"TERMS", "On account"}, {"CREDITCARD", "Card"}});
        cursor("TERMS", {{"NET30", "Net 30 days"}, {"NET10", "Net 10 days"}});
        cursor("TaxRates", {{"COUNTY", "7.25"}});
        cursor("AgeCat", {{"W", "WHOLESALE"}, {"R", "RETAIL"}});
        cursor("ACCTCAT", {{"CORP", ""}, {"TEMP", ""}});
        // The pay-by and terms defaults repeat the first row of their cursors, so a defaulted code
        // is also one the list offers.
        g->gvPayByCd1 = "CASH";
        g->gvPayByDat1 = "Cash";
        g->gvTermsCd1 = "NET30";
        g->gvTermsDat1 = "Net 30 days";
        g->gvUserRights = "MASTER";
        g->workAreas().select(data::TmpOrder::kTable);

        services.windows = &windows;
        // Plays the user at a pick list: logs the rows, takes the next queued reply, then chooses
        // the matching row or abandons the list. The lambda holds this fixture's address, so
        // services must not be used once the fixture is gone.
        services.runPickList = [this](shell::PickList& list) {
            std::string seen;
            for (const std::string& row : list.rows()) {
                seen += (seen.empty() ? "" : " | ") + row;
            }
            listsSeen.push_back(seen);
            // A queued nullopt and an empty queue both end in abandon(), so a test without replies
            // gets no choice made.
            const std::optional<std::string> answer =
                pickAnswers.empty() ? std::nullopt : pickAnswers.front();
            if (!pickAnswers.empty()) {
                // The reply is used up even if no row matches it, so the next list gets the next
                // reply.
                pickAnswers.erase(pickAnswers.begin());
            }
            // The whole row text must match and the first equal row wins. The return keeps a
            // chosen list from being abandoned as well.
            for (std::size_t row = 0; answer && row < list.rows().size(); ++row) {
                if (list.rows()[row] == *answer) {
                    list.highlight(row);
                    list.choose();
                    return;
                }
            }
            list.abandon();
        };
    }

    // A pick cursor as the lookup data builds it: code, data and "code,data".
    void cursor(const std::string& name, const std::vector<CursorRow>& rows) {
        temp->createTable({name,
                           {engine::charField("lucode", 10), engine::charField("ludata", 100),
                            engine::charField("cddat", 100)},
                           {}});
        auto& t = g->workAreas().use(temp, name, engine::UseMode::Exclusive);
        for (const CursorRow& row : rows) {
            // The row {"CASH", "Cash"} is stored with cddat "CASH,Cash".
            t.append({{"lucode", engine::Value(row.code)},
                      {"ludata", engine::Value(row.data)},
                      {"cddat", engine::Value(row.code + "," + row.data)}});
        }
    }

    void zip(const std::string& code, const std::string& city, const std::string& state) {
        table("zip").append({{std::string(data::Zip::zip), engine::Value(code)},
                             {std::string(data::Zip::city), engine::Value(city)},
                             {std::string(data::Zip::state), engine::Value(state)}});
    }

    // A customer to edit, in focus; its record number.
    std::int64_t focusOn(const entry::test::CustomerRow& row,
                         std::initializer_list<std::pair<std::string_view, engine::Value>> more = {}) {
        const std::int64_t recno = addCustomer(row);
        auto& c = table("acctinfo");
        if (more.size() > 0) {
            // The extra values go to the record addCustomer left current, and update() commits
            // them so that the test starts with nothing pending.
            c.replace(more);
            c.update();
        }
        c.go(recno);
        return recno;
    }

    // Reads the current acctinfo record through the workstation's own work area: logicals come
    // back as T or F, numbers as money text, the rest without trailing blanks.
    std::string field(std::string_view name) {
        auto& c = table("acctinfo");
        const engine::FieldDef& def = c.field(name);
        if (def.type == engine::FieldType::Logical) {
            return c.logical(name) ? "T" : "F";
        }
        if (def.type == engine::FieldType::Numeric) {
            return orders::test::money(c.number(name));
        }
        return std::string(engine::trimRight(c.text(name)));
    }

    // The stored row as another workstation would read it: pending changes left out.
    std::string stored(std::int64_t recno, std::string_view name) {
        // A second open has its own record pointer, so go() here leaves the test's current
        // customer where it was.
        engine::OpenTable other(company, Cust::kTable, engine::UseMode::ReadOnly);
        other.go(recno);
        return std::string(engine::trimRight(other.text(name)));
    }

    AcctEditServices services;
    // Replies in the order the lists will run, each the full text of a row, or nullopt to abandon.
    std::vector<std::optional<std::string>> pickAnswers;
    // One entry for each list run, abandoned ones included, with its rows joined by " | ".
    std::vector<std::string> listsSeen;
};

} // namespace zentu::records::test
