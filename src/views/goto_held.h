// GotoHeld "Held Orders": a modeless window that steps through the held orders (placed, holds
// not cleared) one at a time, loading each into the working order. Its only lasting state is
// MiscData's heldop (the RMA option, by its first letter) and heldordnum (the order last
// loaded here), so a later run goes on after that order.
#pragma once

#include "orders/working_order.h"
#include "shell/globals.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zentu::views {

class GotoHeldController {
public:
    static constexpr std::string_view kTitle = "Held Orders";
    static constexpr std::string_view kNoneLeft = "No held orders to access";
    enum class Go { First, Next, Last, Prior };

    // Requires: order, miscdata and the working order open.
    GotoHeldController(shell::Globals& g, const orders::WorkingOrderServices& working);

    // "Include RMAs", "Exclude RMAs" or "Only RMAs" as heldop holds it (anything but E or O is
    // Include); choosing writes its first letter, which the next button honours.
    std::string option() const;
    void setOption(std::string_view caption);

    // A button: SafeExit (kept changes: nothing more), then the held order in tag held that the
    // button and the RMA option find, loaded with its number in gvTestOrdNum and heldordnum.
    // None: "No held orders to access" (First: a box titled gvAppName; the others a note until
    // a key); the working order stays empty and heldordnum as it was. Next and Prior step from
    // heldordnum by the tag's key, also when that order has left the tag since.
    void go(Go button);
    // The search of a button alone: Order put on the held order it finds in tag held, true;
    // false when none. Nothing is loaded or remembered.
    bool find(Go button);

private:
    // `option`: the RMA option's letter; `ponumbr`: the PO number's field index.
    bool passedOver(const engine::OpenTable& order, char option, std::size_t ponumbr) const;

    shell::Globals& m_g;
    orders::WorkingOrderServices m_working;
};

// Whether a PO number makes the order an RMA: it holds "RMA" anywhere, in any letter case.
bool isRma(std::string_view ponumbr);

} // namespace zentu::views
