// A data folder holding the posting tables and a customer file, each open in a work area of
// its own, and a way to show a table's rows as short lines.
#pragma once

#include "data/customers.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "posting/money.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::posting::test {

inline engine::Date day(int year, int month, int dayOfMonth) {
    return engine::Date::fromYmd(year, month, dayOfMonth);
}

inline Money dollars(double value) {
    return Money::fromStored(value);
}

// One field of the current record as a test compares it: numbers at their decimals, dates
// as YYYY-MM-DD, texts without trailing blanks.
inline std::string cell(const engine::OpenTable& t, std::string_view field) {
    const engine::FieldDef& def = t.field(field);
    switch (def.type) {
    case engine::FieldType::Numeric:
        return Money::read(t, field).text(std::min(def.decimals, Money::kDecimals));
    case engine::FieldType::Date: {
        const engine::Date d = t.date(field);
        if (d.isEmpty())
            return "-";
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        return buffer;
    }
    default:
        return std::string(engine::trimRight(t.text(field)));
    }
}

// Every record in record order: its number and the fields asked for, one line each. The
// work area's order and record stay as they were.
inline std::string rows(engine::OpenTable& t, const std::vector<std::string_view>& fields) {
    const std::string order = t.order();
    const bool atEnd = t.eof();
    const std::int64_t here = t.recno();
    t.setOrder("");
    std::string out;
    for (t.goTop(); !t.eof(); t.skip()) {
        out += std::to_string(t.recno());
        for (std::string_view f : fields)
            out += " " + std::string(f) + "=" + cell(t, f);
        out += "\n";
    }
    t.setOrder(order);
    if (!atEnd)
        t.go(here);
    return out;
}

class PostingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::open(m_root.path());
        for (const engine::TableDef& def :
             {data::AcctInfo::definition(), data::IvcMas::definition(),
              data::IvcRecap::definition(), data::ARTrns::definition(), data::ARRecap::definition(),
              data::CashTrns::definition(), data::Ledger::definition(),
              data::LdgrMstr::definition()})
            store->createTable(def);
        acctInfo = open(data::AcctInfo::kTable);
        ivcMas = open(data::IvcMas::kTable);
        ivcRecap = open(data::IvcRecap::kTable);
        arTrns = open(data::ARTrns::kTable);
        arRecap = open(data::ARRecap::kTable);
        cashTrns = open(data::CashTrns::kTable);
    }

    std::unique_ptr<engine::OpenTable> open(std::string_view table) {
        return std::make_unique<engine::OpenTable>(store, table, engine::UseMode::Shared,
                                                   engine::Buffering::Row);
    }

    // A customer of the customer list (typeabbr CB) with a balance and sales to date.
    void addCustomer(std::string_view acctnum, double balance, double ptd, double ytd) {
        namespace A = data::AcctInfo;
        acctInfo->append({{std::string(A::acctnum), acctnum},
                          {std::string(A::typeabbr), "CB"},
                          {std::string(A::accntbalnc), balance},
                          {std::string(A::ptdsales), ptd},
                          {std::string(A::ytdsales), ytd}});
    }

    testing::TempFolder m_root;
    std::shared_ptr<engine::Store> store;
    std::unique_ptr<engine::OpenTable> acctInfo, ivcMas, ivcRecap, arTrns, arRecap, cashTrns;
};

} // namespace zentu::posting::test
