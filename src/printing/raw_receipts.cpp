/*
 * Turns the first order of the print copies into one string of receipt text, printer control codes
 * included, and hands it to a raw printer in a single send. Both layouts work alike: headerRow
 * puts the header copy on its first row, then heading, item lines and totals are appended to a
 * growing string. The helpers read that current row without moving it, so headerRow has to run
 * before them. Amounts come from the header as stored; nothing is added up from the item lines. In
 * developer mode the text is built without the control codes.
 */
#include "printing/raw_receipts.h"

#include "printing/print_copies.h"

#include "data/company.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "platform/dates.h"
#include "report/picture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace zentu::printing {

using engine::OpenTable;
namespace d = zentu::data;

// The left margin is half the free room, rounded down: 3 characters in a width of 32 leave 29, so
// 14 blanks go in front. Text wider than the width gets no margin and is not cut.
std::string centered(std::string_view text, int width) {
    const std::string_view line = engine::trim(text);
    const int room = width - static_cast<int>(line.size());
    return std::string(room > 0 ? room / 2 : 0, ' ') + std::string(line);
}

// Differs from centered in dropping a margin of a single blank: in a width of 20, 17 characters
// start at the left edge, while 16 get 2 blanks.
std::string ccenter(std::string_view text, int width) {
    const std::string_view line = engine::trim(text);
    const int room = (width - static_cast<int>(line.size())) / 2;
    return std::string(room > 1 ? room : 0, ' ') + std::string(line);
}

// Line n, counted from 1, of the text wrapped at blanks; empty when the text has fewer lines,
// which callers use as the end mark. Every call wraps again from the start. With width 10, "the
// quick brown" gives "the quick" and then "brown".
std::string MemoLine(std::string_view text, int width, int n) {
    std::size_t start = 0;
    int count = 0;
    while (start < text.size()) {
        std::string_view line;
        if (start + width > text.size()) {
            line = text.substr(start);
            start = text.size();
        } else {
            const std::string_view window = text.substr(start, width);
            const std::size_t blank = window.rfind(' ');
            // A stretch without a blank is cut hard at the width. In the other case the blank
            // itself is dropped, so start moves forward either way and the loop ends.
            if (blank == std::string_view::npos) {
                line = window;
                start += width;
            } else {
                line = window.substr(0, blank);
                start += blank + 1;
            }
        }
        if (++count == n) {
            return std::string(line);
        }
    }
    return {};
}

namespace {

// The format must hold exactly one conversion, for a double. A result over 63 characters is cut,
// not overrun.
std::string printf1(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The padding is taken off again, so 3 prints as "3" and what follows on the line shifts with the
// number of digits.
std::string quantity(double value) {
    return std::string(engine::trimLeft(printf1("%6.0f", value)));
}

std::string money(double value) {
    return report::formatValue(engine::Value(value), "$$$,$$9.99");
}

// The receipt's controls, all empty for the printout file.
struct Controls {
    std::string tenCpi, twelveCpi, wideOff, wideOn, lineEnd;

    // Developer mode is tested first, so there the star flag has no effect and lines end in CR LF.
    // On paper the star layout ends its lines with a carriage return alone.
    static Controls of(bool developer, bool star) {
        if (developer) {
            return {"", "", "", "", "\r\n"};
        }
        const std::string esc(1, '\x1b');
        return {esc + "P", esc + "M", esc + "W0", esc + "W1", star ? "\r" : "\r\n"};
    }
};

// The date is today's from the program clock, not one stored in the order.
std::string heading(shell::Globals& g, std::string_view label, int blanks) {
    const OpenTable& header = g.workAreas().required(kTmpOrdPk, "receipt");
    return std::string(label) + header.text(d::Order::ordernumbr) + std::string(blanks, ' ') +
           platform::formatDate(g.clock().today());
}

// Every line of the order with an item number, in line order.
template <class Visit> void forEachLine(shell::Globals& g, Visit visit) {
    OpenTable& lines = g.workAreas().required(kTmpItmPk, "receipt");
    const OpenTable& header = g.workAreas().required(kTmpOrdPk, "receipt");
    const std::string number = header.text(d::Order::ordernumbr);
    lines.setOrder("ordlnnum");
    // The loop stops at the first line of another order, so the lines of the current header's
    // order must come first in this index. A line without an item number is passed over but does
    // not end the loop.
    for (lines.goTop(); !lines.eof() && lines.text(d::OrdItem::ordernumbr) == number;
         lines.skip()) {
        if (!engine::isBlank(lines.text(d::OrdItem::partnumbr))) {
            visit(lines);
        }
    }
}

std::string itemLine(const OpenTable& line) {
    const std::string item = line.text(d::OrdItem::partnumbr);
    return quantity(line.number(d::OrdItem::orderqnty)) + " " +
           (engine::trimRight(item) == "X" ? std::string(15, ' ') : item) +
           printf1("%8.2f", line.number(d::OrdItem::price1));
}

// The width has to match the blanks in front of the dashes of the caller's rule: 26 + 9 or 24 + 9
// characters, so that extensions end above the totals.
std::string descriptionLine(const OpenTable& line, std::size_t width) {
    return line.text(d::OrdItem::partdesc).substr(0, width) +
           printf1("%9.2f", line.number(d::OrdItem::priceext));
}

std::string discountLine(const OpenTable& line) {
    return "   ABOVE ITEM DISCOUNTED " + printf1("%2.0f", line.number(d::OrdItem::discount)) + "%";
}

OpenTable& headerRow(shell::Globals& g) {
    OpenTable& header = g.workAreas().required(kTmpOrdPk, "receipt");
    header.goTop();
    return header;
}

} // namespace

std::string receiptText(shell::Globals& g, bool developer) {
    const Controls c = Controls::of(developer, false);
    const OpenTable* co = g.workAreas().find("co_ctrl");
    OpenTable& header = headerRow(g);
    std::string out;
    const auto line = [&](const std::string& text) { out += text + c.lineEnd; };

    // Heading.
    line(c.tenCpi + c.wideOff + centered(d::textOf(co, d::CoCtrl::ivccoln(1)), 32));
    for (int n = 2; n <= 6; ++n) {
        line(c.twelveCpi + c.wideOff + centered(d::textOf(co, d::CoCtrl::ivccoln(n)), 38));
    }
    line("");
    line(c.tenCpi + c.wideOff + heading(g, " INVOICE ", 6));
    line("");
    line("");
    line(c.twelveCpi + c.wideOff + "Qty Item #     Unit Price");
    line(c.twelveCpi + c.wideOff + "/Description             /Extension");

    // Lines.
    const bool discountTotal = d::flagOf(co, d::CoCtrl::dscnttotal);
    forEachLine(g, [&](const OpenTable& item) {
        line(itemLine(item));
        line(descriptionLine(item, 26));
        const std::string text = item.text(d::OrdItem::xitmtxt);
        if (!text.empty() && engine::trimRight(item.text(d::OrdItem::partnumbr)) != "X") {
            line(text.substr(0, 38));
        }
        if (item.number(d::OrdItem::discount) > 0 && !discountTotal) {
            line(discountLine(item));
        }
    });

    // Totals.
    const std::string rule = c.twelveCpi + std::string(26, ' ') + "---------";
    // Blanks plus label must come to 25, since the money picture adds 10 places to end at column
    // 35 under the rule: 16 + 9 for "Sub Total", 12 + 13 for "Damage Waiver".
    const auto total = [&](std::string_view label, int blanks, double value) {
        line(c.twelveCpi + std::string(blanks, ' ') + std::string(label) + money(value));
    };
    line(rule);
    total("Sub Total", 16, header.number(d::Order::itemtotal));
    if (header.number(d::Order::waiverchrg) != 0) {
        total("Damage Waiver", 12, header.number(d::Order::waiverchrg));
    }
    if (const double discount = discountTotal ? header.number(d::Order::orderdscnt) : 0;
        discount != 0) {
        total("Discount ", 16, discount);
    }
    total("Tax      ", 16, header.number(d::Order::misc_chrg1));
    line(rule);
    total("Total    ", 16, header.number(d::Order::ordtot));
    // Both payment fields share one line: a payment of 50 and a priorpmt of 25 print as 75.
    total("Payment  ", 16, header.number(d::Order::payment) + header.number(d::Order::priorpmt));
    total("Change   ", 16, header.number(d::Order::change));
    line(rule);
    total("Balance  ", 16, header.number(d::Order::balance));

    // The company's sales message, then the pay-by.
    line("");
    const std::string message = d::textOf(co, d::CoCtrl::saleivcmsg);
    // At most ten lines of the message print, and the first blank one ends it, whether the text
    // has run out or has a gap there.
    for (int n = 1; n <= 10; ++n) {
        const std::string part = MemoLine(message, 38, n);
        if (engine::isBlank(part)) {
            break;
        }
        line(c.twelveCpi + centered(part, 38));
    }
    line("");
    line(c.twelveCpi + std::string(engine::trim(header.text(d::Order::typepay))));
    for (int n = 0; n < 8; ++n) {
        line("");
    }
    return out;
}

std::string starReceiptText(shell::Globals& g, bool developer) {
    const Controls c = Controls::of(developer, true);
    const OpenTable* co = g.workAreas().find("co_ctrl");
    OpenTable& header = headerRow(g);
    // The real printer gets a BEL character ahead of the text; the developer text leaves it out.
    std::string out = developer ? "" : "\x07";
    const auto line = [&](const std::string& text) { out += text + c.lineEnd; };

    // Company name, double width, split at its first blank when longer than 20.
    const std::string name(engine::trim(d::textOf(co, d::CoCtrl::ivccoln(1))));
    const std::size_t blank = name.find(' ');
    // A name of 26 characters with its first blank after the ninth prints as 9 and 16 characters,
    // indented 5 and 2. A long name without a blank stays on one line.
    if (name.size() > 20 && blank != std::string::npos) {
        line(c.twelveCpi + c.wideOn + ccenter(name.substr(0, blank + 1), 20));
        line(c.twelveCpi + c.wideOn + ccenter(name.substr(blank + 1), 20));
    } else {
        line(c.twelveCpi + c.wideOn + ccenter(name, 20));
    }
    for (int n = 2; n <= 3; ++n) {
        line(c.twelveCpi + c.wideOff + ccenter(d::textOf(co, d::CoCtrl::ivccoln(n)), 38));
    }
    for (int n = 4; n <= 6; ++n) {
        const std::string text(engine::trim(d::textOf(co, d::CoCtrl::ivccoln(n))));
        if (text.empty()) {
            continue;
        }
        const std::size_t fax = engine::upper(text).find("FAX");
        // The search ignores case, and a fax number gets its own line: "Tel 1 Fax 2" becomes "Tel
        // 1" and "Fax 2". Text that starts with FAX stays whole, as the first part would be empty.
        if (fax != std::string::npos && fax > 0) {
            line(c.twelveCpi + c.wideOff + ccenter(text.substr(0, fax), 38));
            line(c.twelveCpi + c.wideOff + ccenter(text.substr(fax), 38));
        } else {
            line(c.twelveCpi + c.wideOff + ccenter(text, 38));
        }
    }
    line("");
    line(c.tenCpi + c.wideOff + heading(g, "   INVOICE ", 5));
    line("");
    line("");
    line(c.tenCpi + c.wideOff + "Qty Item #     Unit Price");
    line(c.tenCpi + c.wideOff + "/Description           /Extension");

    forEachLine(g, [&](const OpenTable& item) {
        line(itemLine(item));
        line(descriptionLine(item, 24));
        // Here the note does not depend on dscnttotal, unlike in receiptText.
        if (item.number(d::OrdItem::discount) > 0) {
            line(discountLine(item));
        }
    });

    const std::string rule = c.tenCpi + std::string(24, ' ') + "---------";
    const auto total = [&](std::string_view label, double value) {
        // 14 blanks, a label of 9 and 10 places of money end at column 33, as does the rule, so a
        // new label must be padded to 9.
        line(c.tenCpi + std::string(14, ' ') + std::string(label) + money(value));
    };
    line(rule);
    total("Sub Total", header.number(d::Order::itemtotal));
    total("Tax      ", header.number(d::Order::misc_chrg1));
    line(rule);
    total("Total    ", header.number(d::Order::ordtot));
    total("Payment  ", header.number(d::Order::payment) + header.number(d::Order::priorpmt));
    total("Change   ", header.number(d::Order::change));
    line(rule);
    total("Balance  ", header.number(d::Order::balance));
    for (int n = 0; n < 6; ++n) {
        line("");
    }
    return out;
}

void prtrcpt(shell::Globals& g, platform::RawPrinter& printer) {
    if (g.devmode) {
        g.dialogs().wait({"Setting printer to file PRINTOUT.TXT", {}, true});
        const std::filesystem::path file = g.paths().startIn() / "printout.txt";
        // The error code overload keeps a failed removal from throwing; the receipt is sent to the
        // file regardless.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        platform::FileRawPrinter(file).send(receiptText(g, true), "receipt");
        return;
    }
    printer.send(receiptText(g, false), "receipt");
}

// Developer mode changes just the text here: it still goes to the printer passed in, not to a file
// as in prtrcpt.
void StarInvc(shell::Globals& g, platform::RawPrinter& printer) {
    printer.send(starReceiptText(g, g.devmode), "receipt");
}

} // namespace zentu::printing
