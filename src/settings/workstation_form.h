// The workstation controls form WS ("Workstation Controls") as a controller, and EditWS, the bar
// "Edit Workstation Control Data" that opens it. The form edits this workstation's one WS
// record, opened by start-up without buffering, so each field is written as it is left.
//
// Only the invoice, statement and default printer and layout fields and "SKIP INVOICE PREVIEW"
// reach their globals at once; everything else takes effect at the next start, which the
// warning on closing says.
#pragma once

#include "platform/printers.h"
#include "settings/restricted_editors.h"
#include "shell/globals.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::settings {

inline constexpr const char* kWsTitle = "Workstation Controls";
inline constexpr const char* kPrinterChoiceTitle = "Select a printer";
inline constexpr const char* kPdfNameTitle = "File name refused.";
inline constexpr const char* kPdfName =
    "Enter a plain file name, * for the order number, or leave it blank.";

// One control of the form: the field it is bound to, its label, what may be typed, and whether
// a "SET" button beside it chooses an installed printer.
struct WsControl {
    enum class Kind { Text, Number, Date, Logical, Memo };
    std::string field;
    std::string label;
    Kind kind = Kind::Text;
    int typedWidth = 0; // 0: the column's width
    bool upper = false;
    bool printer = false;
};

// The texts of the form that are neither a field's label nor a button.
inline constexpr const char* kWsLegends[] = {"SCROLL DOWN for more", "EMAIL PDF",
                                             "* = \\PDF995\\Output  blank = Temp Folder",
                                             "* = order number"};

// The bar: the refusal for users other than MASTER and ADMIN, else WS selected and `openForm`;
// the caller's selection put back.
void EditWS(shell::Globals& g, const std::function<void()>& openForm);

class WsForm {
public:
    // Requires: WS open under "ws". `printers` lists the installed print queues.
    WsForm(shell::Globals& g, const platform::PrinterList& printers);

    // In the form's order; printer slots 4 to 6 only when the record has their columns.
    const std::vector<WsControl>& controls() const { return m_controls; }
    bool hasSlots4To6() const { return m_slots4To6; }

    // What a field shows: text trimmed at the right, a number as stored, a date as mm/dd/yyyy,
    // a logical as "1" or "0".
    std::string text(std::string_view field) const;

    // The field left with `typed`: cut to what may be typed, upper-cased where the control says,
    // written, and the field's global set. False (nothing written) when refused.
    bool fieldLeft(std::string_view field, std::string_view typed);
    // "SET" beside a printer field: the choice among the installed printers; cancelled or
    // with none installed, the field stays as it was. Returns whether it changed.
    bool setPrinter(std::string_view field);
    // By "Done" or the close box.
    void close();

private:
    const WsControl& control(std::string_view field) const;
    engine::OpenTable& ws() const;

    shell::Globals& m_globals;
    const platform::PrinterList& m_printers;
    std::vector<WsControl> m_controls;
    bool m_slots4To6 = false;
};

} // namespace zentu::settings
