// Where new item numbers come from: the category numbering (the lowest free sequence number
// and the one after the highest in use), the claim that tests and writes one number, NextSKU,
// and the choice dialog ItmNumOp.
//
// ONE NUMBER, ONE ITEM. Two workstations adding items of one category scan the same records and
// are offered the same numbers. A number therefore reaches a record only through
// claimItemNumber, which looks for every other record carrying it (deleted ones too) and writes
// it in one transaction of the inventory store: no other program writes between the test and
// the write, so of two workstations claiming one number exactly one gets it and the other is
// told so. The scan itself holds nothing; its numbers are only offers.
//
// Tables, by work area alias: invt (the items, row buffered as start-up opens it).
#pragma once

#include "engine/open_table.h"
#include "engine/value.h"
#include "shell/globals.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentu::records {

// A category's numbering: the prefix (code and separator, upper case), the width of the
// sequence number and the two offers.
struct CategoryNumbering {
    std::string prefix;
    int width = 1;
    std::int64_t lowest = 0;     // gvTheItemLo: the lowest free number from loval up
    std::int64_t afterHighest = 0; // gvTheItemHi: one above the highest in use, of any width

    // Whether `sequence` written with leading zeros fits the width: a wider one would be cut
    // and could give another item's number, so it is never offered.
    bool fits(std::int64_t sequence) const;
    // The item number of `sequence`. Requires: fits(sequence).
    std::string number(std::int64_t sequence) const;
};

// Scans the category's items in item-number order (deleted ones too). Leaves invt on tag
// itemnum; the record pointer goes back where it was.
CategoryNumbering scanCategory(engine::OpenTable& invt, std::string_view code,
                               std::string_view separator, double loval, double hival);

enum class NumberClaim { Written, Taken };

// Gives the current record of invt the item number `number` (upper-cased, trimmed) unless
// another record carries exactly that number, marked deleted or not: the test and the write in
// one transaction of invt's store. A pending change of the record is written first, on its own.
// The record pointer and invt's order are as before either way; Taken writes nothing.
// Requires: invt stands on a record.
NumberClaim claimItemNumber(engine::OpenTable& invt, std::string_view number);

// The next free number of `category` (category, "-", four digits from 0001) for the current
// record of invt, walked and written in one transaction of invt's store. A category that is not
// text changes nothing ("Must have a category to add the next part number."); past 9999 nothing
// is written and the note says that no number is left. Leaves invt on tag itemnum, on the
// record it stood on.
void NextSKU(shell::Globals& g, const engine::Value& category);

// The dialog "Item Sequence Number Options" over gvTheItemLo and gvTheItemHi. Each button closes
// it and answers in selectedrn: the chosen number, 0 for Quit (and when it is closed any other
// way). A number that does not fit the width has its button disabled.
class ItmNumOp {
public:
    static constexpr const char* kCaption = "Item Sequence Number Options";
    static constexpr const char* kLowest = "Use the Lowest Available Number";
    static constexpr const char* kHighest =
        "Use The Number After The Highest Number Currently in Use";
    static constexpr const char* kQuit = "Quit";

    ItmNumOp(shell::Globals& g, const CategoryNumbering& numbering);

    std::int64_t lowest() const { return m_numbering.lowest; }
    std::int64_t afterHighest() const { return m_numbering.afterHighest; }
    bool lowestEnabled() const { return m_numbering.fits(m_numbering.lowest); }
    bool highestEnabled() const { return m_numbering.fits(m_numbering.afterHighest); }

    void useLowest();
    void useHighest();
    void quit();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    CategoryNumbering m_numbering;
    bool m_closed = false;
};

} // namespace zentu::records
