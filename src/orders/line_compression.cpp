#include "orders/line_compression.h"

#include "data/orders.h"
#include "engine/text.h"

#include <cstdio>

namespace zentu::orders {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;

constexpr int kSpare = 9999;

// Blanks every field and then gives the record its order and line numbers.
void blankTo(OpenTable& table, const std::string& ordernumbr, int linenumbr) {
    table.blankRecord();
    table.replace(
        {{d::OrdItem::ordernumbr, Value(ordernumbr)}, {d::OrdItem::linenumbr, Value(linenumbr)}});
    table.update();
    table.unlock();
}

} // namespace

std::string savedLineKey(const std::string& ordernumbr, int linenumbr) {
    char number[8];
    std::snprintf(number, sizeof number, "%4d", linenumbr);
    std::string key = ordernumbr;
    key.resize(7, ' ');
    return key + number;
}

bool isUnusedLine(const OpenTable& line) {
    const std::string text = line.text(d::OrdItem::partnumbr);
    const std::string_view item = engine::trim(text);
    return line.number(d::OrdItem::orderqnty) == 0 && line.number(d::OrdItem::price1) == 0 &&
           engine::trim(line.text(d::OrdItem::partdesc)).empty() && (item.empty() || item == "X");
}

void compressLines(shell::Globals& g, const std::string& ordernumbr) {
    engine::SelectionGuard keep(g.workAreas());
    OpenTable& saved = *g.workAreas().find(d::OrdItem::kTable);
    OpenTable& lines = *g.workAreas().find(d::TmpItems::kTable);
    saved.setOrder("ordln");
    const std::string orderKey = savedLineKey(ordernumbr, 0).substr(0, 7);

    // Set the saved lines aside as spares. A spare sorts after every line, so the first record
    // at or after the order is the next one still to set aside.
    while (saved.seek(Value(orderKey)) && saved.integer(d::OrdItem::linenumbr) != kSpare) {
        blankTo(saved, ordernumbr, kSpare);
    }

    // Close the gaps: each used line moves up into the first unused line before it.
    int gap = 0;
    for (int n = 1; n <= d::TmpItems::kLines; ++n) {
        lines.go(n);
        if (isUnusedLine(lines)) {
            if (gap == 0) {
                gap = n;
            }
            continue;
        }
        if (gap == 0) {
            continue;
        }
        engine::RecordValues moved = lines.scatter();
        lines.blankRecord();
        lines.replace(d::OrdItem::linenumbr, Value(n));
        lines.update();
        lines.go(gap);
        lines.gather(moved);
        lines.replace(d::OrdItem::linenumbr, Value(gap));
        lines.update();
        // The line after the one just filled is the first that can be unused now.
        n = gap;
        gap = 0;
    }

    // Write the used lines into the spares, then blank the spares left over.
    for (int n = 1; n <= d::TmpItems::kLines; ++n) {
        lines.go(n);
        if (isUnusedLine(lines)) {
            lines.blankRecord();
            lines.replace(d::OrdItem::linenumbr, Value(n));
            lines.update();
            continue;
        }
        if (saved.seek(Value(savedLineKey(ordernumbr, kSpare)), engine::SeekMode::Exact)) {
            saved.gather(lines.scatter());
        } else {
            saved.append(lines.scatter());
        }
        saved.replace(d::OrdItem::ordernumbr, Value(ordernumbr));
        saved.update();
        saved.unlock();
    }
    while (saved.seek(Value(savedLineKey(ordernumbr, kSpare)), engine::SeekMode::Exact)) {
        saved.blankRecord();
        saved.update();
        saved.unlock();
    }

    g.gvCompressItems = 0;
    lines.go(1);
}

} // namespace zentu::orders
