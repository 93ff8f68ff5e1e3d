// The item records' installation with the tracking journal open (invttrac, time order) and, for
// multi-site cases, a shared folder holding CmInvt; the clock fixed on 10 March 2027.
#pragma once

#include "invt_fixture.h"

#include "records/stock_entries.h"

#include <cstdio>

namespace zentu::records::test {

// Adds the journal and a second store to the workstation of InvtFixture. Both tables are opened in
// the same work areas, so ws->table reaches them by name although they live in different stores.
// The helpers write the starting rows and turn the results into text that tests can compare whole.
class StockFixture : public InvtFixture {
protected:
    void SetUp() override {
        // The base comes first because the rest uses its folder, its workstation and its globals.
        InvtFixture::SetUp();
        if (!ws->data->hasTable(d::InvtTrac::kTable))
            ws->data->createTable(d::InvtTrac::definition());
        std::filesystem::create_directories(m_root->path() / "shared");
        // A store apart from ws->data lets a test make a write fail in one of the two and see
        // whether the other is undone too.
        shared = engine::Store::open(m_root->path() / "shared");
        if (!shared->hasTable(d::CmInvt::kTable))
            shared->createTable(d::CmInvt::definition());
        auto& areas = g().workAreas();
        areas.use(ws->data, d::InvtTrac::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("itemnumtm");
        areas.use(shared, d::CmInvt::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("itemnum");
        g().clock().set(engine::Date::fromYmd(2027, 3, 10));
        // The working date is set to the same day as the clock, so the two agree.
        g().gvWsDate = engine::Date::fromYmd(2027, 3, 10);
        g().gvUserCd = "KB7";
        // Records the loss checks in place of running them. The cast drops any fraction, so a
        // quantity of 3 gives "TENT 3".
        services.overbyloss = [this](shell::Globals&, const std::string& item, double qty) {
            checks += std::string(engine::trimRight(item)) + " " + std::to_string(static_cast<long>(qty)) + "\n";
        };
    }
    void TearDown() override {
        // This handle is let go while the base's workstation and folder still exist.
        shared.reset();
        InvtFixture::TearDown();
    }

    engine::OpenTable& journalArea() { return ws->table(d::InvtTrac::kTable); }
    engine::OpenTable& company() { return ws->table(d::CmInvt::kTable); }

    // An item with its on hand and committed; invt stays on it.
    void item(const std::string& number, double onHand, double committed = 0, double cost = 1) {
        // The description is made from the number, so a test can tell whose row a form has read.
        addItem(number, {{std::string(d::Invt::on_hand), engine::Value(onHand)},
                         {std::string(d::Invt::committed), engine::Value(committed)},
                         {std::string(d::Invt::cost), engine::Value(cost)},
                         {std::string(d::Invt::desc), engine::Value(number + " desc")}});
    }
    void companyItem(const std::string& number, double onHand) {
        // The company table is addressed with the field names of Invt, which the two share for the
        // number and the on hand.
        company().append({{std::string(d::Invt::part_numbr), engine::Value(number)},
                          {std::string(d::Invt::on_hand), engine::Value(onHand)}});
        // The area is row-buffered, so the row is written out here for companyOnHand, which looks
        // through a separately opened table.
        company().update();
    }
public:
    // A journal row as an earlier entry left it, recorded `minutes` after 9:00 on its date.
    void row(const std::string& number, const std::string& code, const std::string& kind,
             double amount, double balance, engine::Date date, int minutes = 0,
             const std::string& reason = {}, double price = 0, const std::string& acct = {}) {
        namespace T = d::InvtTrac;
        engine::OpenTable rows(ws->data, T::kTable);
        // The three starting figures are not set, which is why a seeded row prints as "from
        // 0/0/0".
        rows.append({{std::string(T::itemnum), engine::Value(number)},
                     {std::string(T::trancode), engine::Value(code)},
                     {std::string(T::vendorcust), engine::Value(kind)},
                     {std::string(T::tranamt), engine::Value(amount)},
                     {std::string(T::newbalance), engine::Value(balance)},
                     {std::string(T::trandate), engine::Value(date)},
                     {std::string(T::reason), engine::Value(reason)},
                     {std::string(T::price), engine::Value(price)},
                     {std::string(T::acctname), engine::Value(acct)},
                     {std::string(T::timestamp),
                      engine::Value(engine::DateTime(engine::Date::fromYmd(2027, 1, 1),
                                                     9 * 3600 + minutes * 60))}});
    }
protected:
    // The journal in time order: item, code, kind, amount, balance, trackstart, storestart,
    // costart, account name and reason.
    std::string journal() {
        namespace T = d::InvtTrac;
        // A separately opened table keeps the reading from moving the journal area that the code
        // under test uses.
        engine::OpenTable rows(ws->data, T::kTable);
        rows.setOrder("itemnumtm");
        std::string out;
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            char line[160];
            // Code and kind are printed untrimmed, so a blank kind shows as a space, as in "TENT S
            // 5=0". Amounts are rounded to whole numbers, and a line too long for the buffer is
            // cut, not overrun.
            std::snprintf(line, sizeof line, "%s %s%s %.0f=%.0f from %.0f/%.0f/%.0f",
                          std::string(engine::trimRight(rows.text(T::itemnum))).c_str(),
                          rows.text(T::trancode).c_str(), rows.text(T::vendorcust).c_str(),
                          rows.number(T::tranamt), rows.number(T::newbalance),
                          rows.number(T::trackstart), rows.number(T::storestart),
                          rows.number(T::costart));
            out += line;
            const std::string acct(engine::trimRight(rows.text(T::acctname)));
            if (!acct.empty())
                out += " '" + acct + "'";
            const std::string reason(engine::trimRight(rows.text(T::reason)));
            if (!reason.empty())
                out += " (" + reason + ")";
            // A price of 0 is left out. Otherwise seven characters are kept: 2.5 becomes
            // "2.500000" and prints as "2.50000".
            if (rows.number(T::price) != 0)
                out += " @" + std::to_string(rows.number(T::price)).substr(0, 7);
            out += "\n";
        }
        return out;
    }
    std::string companyOnHand(const std::string& number) {
        engine::OpenTable view(shared, d::CmInvt::kTable);
        view.setOrder("itemnum");
        // The exact search keeps TENT from matching TENT10. "missing" is returned as text so that
        // a case can expect it like a figure.
        if (!view.seek(engine::Value(number), engine::SeekMode::Exact))
            return "missing";
        return std::to_string(view.integer(d::Invt::on_hand));
    }

    // SetUp fills in the loss check alone; a test that opens a pick list sets runPickList itself.
    StockEntryServices services;
    std::string checks; // the loss checks made, "item quantity" a line
    std::shared_ptr<engine::Store> shared;
};

} // namespace zentu::records::test
