// What the report tests share: the sample layouts, small order and customer sources, and the
// pages of a document read back as lines of text.
#pragma once

#include "report/document.h"
#include "report/record_source.h"
#include "report/render.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zentu::report::testing {

inline const std::filesystem::path kFixtures = ZENTU_REPORT_FIXTURES;

// The advance of one character of DejaVu Sans Mono at 10 points (1233/2048 of an em), the
// font of the sample layouts.
constexpr double kCellWidth = 10 * 1233.0 / 2048;

inline engine::Date day(int month, int dayOfMonth) {
    return engine::Date::fromYmd(2026, month, dayOfMonth);
}

struct OrderRow {
    std::string acctnum;
    std::string ordernumbr;
    engine::Date ordered;
    double ordtot;
};

inline std::unique_ptr<MemoryRecordSource> orderSource(const std::vector<OrderRow>& rows) {
    auto source = std::make_unique<MemoryRecordSource>(std::vector<engine::FieldDef>{
        engine::charField("acctnum", 6), engine::charField("ordernumbr", 7),
        engine::dateField("ordered"), engine::numField("ordtot", 10, 2)});
    for (const OrderRow& r : rows) {
        source->append({r.acctnum, r.ordernumbr, r.ordered, r.ordtot});
    }
    return source;
}

// Three customers' orders in account order; account 000310 has no customer record.
inline std::vector<OrderRow> sampleOrders() {
    return {
        {"000101", "0000001", day(3, 1), 125.50}, {"000101", "0000002", day(3, 2), 1234.50},
        {"000205", "0000003", day(3, 2), 80.00},  {"000205", "0000004", day(3, 5), 19.99},
        {"000205", "0000005", day(3, 6), 5.00},   {"000310", "0000006", day(3, 7), 310.00},
    };
}

inline std::unique_ptr<MemoryRecordSource> customerSource() {
    auto source = std::make_unique<MemoryRecordSource>(std::vector<engine::FieldDef>{
        engine::charField("acctnum", 6), engine::charField("custname", 30)});
    source->append({"000205", "Baker Hall                    "});
    source->append({"000101", "Avery Events                  "});
    source->setKeyField("acctnum");
    return source;
}

inline std::vector<std::string> pageTexts(const Document& document) {
    return pagesAsText(captureText(document), document.pages.size(), kCellWidth);
}

} // namespace zentu::report::testing
