// What the purchasing forms share: their working tables in the workstation's temp folder, the
// vendor boxes' number rule, the refusals without the vendor table, and the item selection by
// key range.
//
// The working tables (LwStkOrd of the stock order form, StkOrd of the receiving form, ucodes of
// the PO name lists) belong to one workstation: each is made afresh, filled and opened for
// exclusive use inside one transaction of the temp store, so a failure leaves the table that
// was there before, never half a selection.
#pragma once

#include "reports/report_frame.h"
#include "shell/globals.h"

#include "engine/open_table.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::purchasing {

inline constexpr const char* kLwStkOrd = "LwStkOrd";
inline constexpr const char* kStkOrd = "StkOrd";
inline constexpr const char* kUcodes = "ucodes";

// The fields added to a copy of the items: the line was ordered, received, its PO name, and
// when it was saved. Receiving's lines made from a PO also keep the record number of the
// StkOrder line they came from, so recording marks that very line.
inline constexpr std::string_view applied = "applied";
inline constexpr std::string_view received = "received";
inline constexpr std::string_view stkordcd = "stkordcd";
inline constexpr std::string_view timestamp = "timestamp";
inline constexpr std::string_view porecno = "porecno";

inline constexpr const char* kSetupTitle = "Call for setup assistance.";
inline constexpr const char* kNoVendorFile = "Cannot set vendor code without Vendor file.";
inline constexpr const char* kNoVendorReport = "Cannot run report without Vendor file.";
inline constexpr const char* kNoRecordsTitle = "Ending request.";
inline constexpr const char* kNoRecords = "No records in PO file.";
inline constexpr const char* kFixedAfterRecorded = "Cannot change values after recorded.";
inline constexpr const char* kNoPoTitle = "Abandoning request!";
inline constexpr const char* kNoPo = "No previous Stock Order by name provided.";
inline constexpr const char* kPickNameNote = "Highlight desired Name then close form";
inline constexpr const char* kPoNamesCaption = "Open Stock Order Names";

// The vendor picker (search first, then the list): selectedrn at the chosen vendor's record,
// with the vendor table on it, or 0.
using VendorPicker = std::function<void(shell::Globals&)>;
// The item picker: selectedrn at the chosen item's record, with invt on it, or 0.
using ItemPicker = std::function<void(shell::Globals&)>;

// The vendor table, when start-up opened it.
engine::OpenTable* vendorTable(shell::Globals& g);
// The number a vendor box keeps on leaving: empty for a number of 0, else the number with six
// digits and leading zeros.
std::string vendorBoxNumber(std::string_view typed);

// The definition of a copy of the items with the four line fields (and porecno when asked),
// under `name`, with the tags vendor and vpartnum (`vpartnum` is its key).
engine::TableDef itemLinesDefinition(const engine::OpenTable& invt, std::string name,
                                     const std::string& vpartnum, bool withPoRecno);

// Makes `def` afresh in the temp store with the rows `fill` appends to it, in one transaction,
// and opens it for exclusive use with row buffering, selected. Returns the open table.
engine::OpenTable& makeWorkTable(shell::Globals& g, const engine::TableDef& def,
                                 const std::function<void(engine::OpenTable&)>& fill);

// The items a key-range selection form passes, in invt's order: the key rules of the report
// forms (the position, the length of 15, the range), and `qualifies` for the rest. Checks the
// partial key first: the field to mend when it refuses (nothing is selected then).
struct ItemSelection {
    std::optional<reports::KeyFocus> refused;
    std::vector<std::int64_t> recnos;
};
ItemSelection selectItems(shell::Globals& g, const reports::KeySelection& key,
                          const std::function<bool(const engine::OpenTable&)>& qualifies);

// A copy of the item record the reader stands on, for a line of a working table.
engine::RecordValues itemLine(const engine::OpenTable& invt);

// The "Show Only This Vendor" box of the two grid forms and the name box beside it.
class VendorFilter {
public:
    VendorFilter(shell::Globals& g, engine::OpenTable& lines, VendorPicker pick);

    const std::string& number() const { return m_number; }
    const std::string& name() const { return m_name; }
    bool nameShown() const { return !m_number.empty(); }
    void type(std::string_view text) { m_number = std::string(text); }
    // A letter or digit typed, or a right click (key 0): the picker, the key starting its
    // search; a choice fills both boxes, abandoning empties both. The filter applies after.
    void pick(char key);
    // Leaving either box: an empty box shows every line; a number is made six digits and only
    // that vendor's lines show. The grid goes to its first line.
    void apply();
    // The lines of the vendor shown or of `other` too (the DNR vendor of "Order Stock").
    void showWith(const std::string& other);

private:
    shell::Globals& m_g;
    engine::OpenTable& m_lines;
    VendorPicker m_pick;
    std::string m_number;
    std::string m_name;
};

// Whether a vendor number box holds a number above 0.
bool aboveZero(std::string_view number);

} // namespace zentu::purchasing
