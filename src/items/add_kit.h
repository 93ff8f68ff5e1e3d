// Kits into orders: AddKit, run by the items grid when a kit's item number is entered on a line
// of quantity 0, and its dialog KitAdd ("Adding KIT: ..."), whose "Add" gives the kit line the
// number of kits and inserts one line per component right below it, each booked by the line
// change and marked with the kit's one-digit number. Plain C++: the Qt dialog
// (items/widgets/kit_add_dialog.h) forwards every event here.
#pragma once

#include "orders/line_booking.h"
#include "shell/globals.h"

#include <string>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::items {

inline constexpr const char* kKitAdd = "KitAdd";

// The kit number a new kit takes: the highest first character of kitcode over every working
// line (a character that is no digit counts as 0), plus one; 10 when 9 is in use.
int nextKitNumber(shell::Globals& g);

// On the current tmpitems line, whose item number is the kit's: "Kit file is missing." /
// "Cannot Edit Kits." without an open Kit table, "Kit not found in Kit File." / "Process
// Abandoned." when it has no row of the kit; otherwise opens KitAdd by name in `windows`. The
// caller's work area and order come back.
void AddKit(shell::Globals& g, ui::WindowRegistry* windows);

class KitAdd {
public:
    static constexpr const char* kPrompt =
        "Please enter the number of these Kits you want added to this order.";

    // Requires: tmpitems on the kit's line, the Kit table open.
    KitAdd(shell::Globals& g, orders::LineBookingServices booking, ui::WindowRegistry* windows);

    // "Adding KIT: " + the trimmed item number + ", " + the trimmed description.
    std::string caption() const;
    // "Add" with `kits` kits. Refused with the dialog open for 0 or less. The kit line takes
    // the quantity and its line change; then, unless kit number 9 is in use, one inserted line
    // per component row of the kit in kititem order (rows without a component are skipped),
    // until a line cannot be inserted; one CalcChrg. The dialog closes.
    void add(double kits);
    // "Quit Without Adding" and the close box: nothing changes.
    void quit() { m_closed = true; }
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    orders::LineBookingServices m_booking;
    ui::WindowRegistry* m_windows;
    bool m_closed = false;
};

} // namespace zentu::items
