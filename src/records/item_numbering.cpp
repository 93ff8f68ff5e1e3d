/*
 * Finds free item numbers and writes them to invt. scanCategory walks a category once and returns
 * two offers without reserving either, ItmNumOp puts them to the user and answers in selectedrn,
 * and claimItemNumber tests and writes a number in one transaction. NextSKU is a path of its own
 * that finds and writes in one go, with a fixed format of four digits. Searching moves invt, while
 * a write goes to its current record, so the pointer has to be brought back in between.
 */
#include "records/item_numbering.h"

#include "data/inventory.h"
#include "engine/store.h"
#include "engine/text.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <string>

namespace zentu::records {

using engine::OpenTable;
using engine::SeekMode;
using engine::Value;
namespace Invt = data::Invt;

namespace {

constexpr int kItemNumberWidth = 15;

// A minus sign is not counted: -12 has two digits, and 0 has one.
int digitsOf(std::int64_t n) {
    return static_cast<int>(std::to_string(n < 0 ? -n : n).size());
}

// Only fills, never cuts: 7 at width 4 gives 0007, but 12345 stays as it is, so callers check the
// range before they write.
std::string zeroPadded(std::int64_t n, int width) {
    std::string digits = std::to_string(n);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

std::string itemNumberOf(const OpenTable& invt) {
    return std::string(engine::trimRight(invt.text(Invt::part_numbr)));
}

// Puts invt's order back when it goes.
class OrderGuard {
public:
    // Must be built before the order is changed; the destructor then restores it on each way out.
    explicit OrderGuard(OpenTable& table) : m_table(table), m_order(table.order()) {}
    ~OrderGuard() { m_table.setOrder(m_order); }
    OrderGuard(const OrderGuard&) = delete;
    OrderGuard& operator=(const OrderGuard&) = delete;

private:
    OpenTable& m_table;
    std::string m_order;
};

// Whether a record other than `self` carries exactly `number`.
bool numberTaken(OpenTable& invt, const std::string& number, std::int64_t self) {
    // Changes both order and position of invt; claimItemNumber puts them back.
    invt.setOrder("itemnum");
    if (!invt.seek(Value(number), SeekMode::Exact))
        return false;
    // The first match may be the caller's own record, so the walk goes on through equal numbers
    // until another record turns up or the number changes.
    for (; !invt.eof() && itemNumberOf(invt) == number; invt.skip()) {
        if (invt.recno() != self)
            return true;
    }
    return false;
}

void note(shell::Globals& g, const std::string& text) {
    g.dialogs().wait({text, std::chrono::milliseconds(0), false, true});
}

} // namespace

// The whole number must also fit the 15 characters: a prefix of 10 leaves room for a width of 5,
// not of 6.
bool CategoryNumbering::fits(std::int64_t sequence) const {
    return sequence >= 0 && digitsOf(sequence) <= width &&
           prefix.size() + static_cast<std::size_t>(width) <= kItemNumberWidth;
}

std::string CategoryNumbering::number(std::int64_t sequence) const {
    assert(fits(sequence));
    return prefix + zeroPadded(sequence, width);
}

CategoryNumbering scanCategory(OpenTable& invt, std::string_view code, std::string_view separator,
                               double loval, double hival) {
    CategoryNumbering result;
    // The highest allowed number sets the width: 9999 gives 4, 500 gives 3.
    result.width = digitsOf(static_cast<std::int64_t>(std::trunc(hival)));
    result.prefix = engine::upper(std::string(engine::trim(code)) +
                                  std::string(engine::trim(separator)));
    std::int64_t low = static_cast<std::int64_t>(std::trunc(loval));
    // Starts one below loval, so a category without items offers loval both times.
    std::int64_t high = low - 1;

    const std::int64_t home = invt.recno();
    invt.setOrder("itemnum");
    // An empty prefix would match every item, so it is not sought and the offers stay at loval.
    if (!result.prefix.empty() && invt.seek(Value(result.prefix), SeekMode::Prefix)) {
        // With prefix "AB-", width 3, loval 1 and the items AB-001, AB-002 and AB-005, low climbs
        // to 3 and stays there, high ends at 5, and the offers are 3 and 6.
        for (; !invt.eof(); invt.skip()) {
            const std::string number = itemNumberOf(invt);
            if (!engine::startsWith(number, result.prefix))
                break;
            const std::string_view rest = std::string_view(number).substr(result.prefix.size());
            const std::int64_t v = engine::numberValue(rest);
            // Only numbers of the category's width can fill a gap from loval up.
            if (static_cast<int>(engine::trim(rest).size()) == result.width && v == low)
                ++low;
            if (v > high)
                high = v;
        }
    }
    // invt may have stood past its end, where there is no record to return to.
    if (home >= 1 && home <= invt.recordCount())
        invt.go(home);
    result.lowest = low;
    result.afterHighest = high + 1;
    return result;
}

NumberClaim claimItemNumber(OpenTable& invt, std::string_view number) {
    assert(!invt.eof());
    const std::string wanted = engine::upper(engine::trim(number));
    const std::int64_t self = invt.recno();
    // Written before the transaction begins, so the pending change stands even when the number is
    // taken.
    invt.update();
    OrderGuard order(invt);
    // Declared after the guard and so destroyed before it: the order is put back once the
    // transaction is over.
    engine::StoreTransaction transaction(invt.store());
    const bool taken = numberTaken(invt, wanted, self);
    // The test has moved the pointer; without this step the number would go to another record.
    invt.go(self);
    if (taken)
        return NumberClaim::Taken;
    invt.replace(Invt::part_numbr, Value(wanted));
    invt.update();
    transaction.commit();
    return NumberClaim::Written;
}

void NextSKU(shell::Globals& g, const Value& category) {
    if (!category.isText()) {
        note(g, "Must have a category to add the next part number.");
        return;
    }
    const std::string code = std::string(engine::trim(category.text()));
    OpenTable& invt = g.workAreas().required(Invt::kTable, "NextSKU");
    const std::int64_t home = invt.recno();
    invt.update();
    invt.setOrder("itemnum");

    std::string shown;
    {
        engine::StoreTransaction transaction(invt.store());
        std::int64_t counter = 1;
        if (invt.seek(Value(code + "-0001"), SeekMode::Prefix)) {
            const std::string start = code + "-";
            // Counts up while the numbers follow without a gap: 0001, 0002, 0004 stop the walk at
            // the third row with the counter at 3, and 0003 is written.
            for (; !invt.eof(); invt.skip()) {
                const std::string number = itemNumberOf(invt);
                if (!engine::startsWith(number, start) ||
                    engine::numberValue(std::string_view(number).substr(start.size())) != counter)
                    break;
                ++counter;
            }
            shown = counter > 9999 ? "No part number left in category " + code + "."
                                   : "Part Number set to " + code + "-" + zeroPadded(counter, 4);
        } else {
            shown = "Setting SKU to 0001 in category";
        }
        // Back to the caller's record before the write, and also when no number is left.
        invt.go(home);
        if (counter <= 9999) {
            invt.replace(Invt::part_numbr, Value(code + "-" + zeroPadded(counter, 4)));
            invt.update();
        }
        transaction.commit();
    }
    // Shown only after the transaction's block has ended, so the store is not held for the
    // message.
    note(g, shown);
}

ItmNumOp::ItmNumOp(shell::Globals& g, const CategoryNumbering& numbering)
    : m_g(g), m_numbering(numbering) {
    m_g.gvTheItemLo = static_cast<double>(numbering.lowest);
    m_g.gvTheItemHi = static_cast<double>(numbering.afterHighest);
    // Already the answer for Quit, so a dialog closed without a button needs no step of its own.
    m_g.selectedrn = 0;
}

void ItmNumOp::useLowest() {
    // Tested here as well as on the button: a number that does not fit leaves selectedrn alone and
    // the dialog open.
    if (!lowestEnabled())
        return;
    m_g.selectedrn = m_numbering.lowest;
    m_closed = true;
}

void ItmNumOp::useHighest() {
    if (!highestEnabled())
        return;
    m_g.selectedrn = m_numbering.afterHighest;
    m_closed = true;
}

void ItmNumOp::quit() {
    m_g.selectedrn = 0;
    m_closed = true;
}

} // namespace zentu::records
