// The three small dialogs the items window opens over the working header tmporder, by name and
// without parameters; the caller reads tmporder afterwards. None has a cancel: each box writes
// its field once accepted.
//
// - Deposit "Refundable Deposit Information": the refundable security deposit of the order.
// - UTypPay "User Set Special Payment Information": a payment type the business defines itself
//   (the pick cursor UTypePay) with a reference number.
// - ShowChng "Sale has been recorded.": the change to hand back after a counter sale.
//
// CARD DATA TRAP. The deposit's card number, expiry and name on the card are card data: each is
// sealed (data/card_fields.h) the moment its box is left, so the working header never holds
// them in the clear, and a card number is only ever shown masked to its last four digits. An
// edit starts from an empty box (the value is never put back on screen whole); leaving it empty
// keeps what is stored. Values an older installation kept in the clear are read and masked like
// sealed ones and sealed at the next change of the deposit. When the card data cannot be sealed
// (the key file is unusable) the entry is refused and nothing is kept.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::shell {
class PickList;
}

namespace zentu::entry {

inline constexpr const char* kDeposit = "Deposit";
inline constexpr const char* kDepositCaption = "Refundable Deposit Information";
inline constexpr const char* kUTypPay = "UTypPay";
inline constexpr const char* kUTypPayCaption = "User Set Special Payment Information";
inline constexpr const char* kShowChng = "ShowChng";
inline constexpr const char* kShowChngCaption = "Sale has been recorded.";

class DepositController {
public:
    struct Box {
        std::string_view field;
        const char* label;
        bool card; // sealed card data
    };
    // In the dialog's order.
    static const std::vector<Box>& boxes();

    // Requires: tmporder open on its record.
    explicit DepositController(shell::Globals& g);

    // What a box shows while it is not being edited: the amount with two decimals, a card
    // number masked ("****" when it cannot be opened), the expiry and name opened.
    std::string shown(std::string_view field) const;
    // What a box holds when its edit starts: empty for card data, else the stored text.
    std::string editStart(std::string_view field) const;
    // Leaving a box with what was typed. False when card data could not be sealed (the user has
    // been told; nothing was kept). A value that differs marks the order changed.
    bool accept(std::string_view field, const std::string& typed);

private:
    shell::Globals& m_g;
};

class UTypPayController {
public:
    // Opening blanks the pay-by text and the reference number. Requires: tmporder open.
    explicit UTypPayController(shell::Globals& g);

    // A click, double click, right click or typed character in "Type of Payment": the pick list
    // "Select One" of the UTypePay codes (only "NONE" when the cursor is missing or empty), run
    // by `runPickList`. A chosen code other than NONE becomes the pay-by text and code and the
    // dialog stays; true means the dialog closes (nothing chosen, or NONE).
    bool chooseType(const std::function<void(shell::PickList&)>& runPickList);
    // "Reference Number", up to 10 characters.
    void setReference(const std::string& typed);
    std::string typePay() const;
    std::string reference() const;

private:
    shell::Globals& m_g;
};

// The change of the working order with two decimals, as ShowChng shows it.
std::string changeShown(shell::Globals& g);

} // namespace zentu::entry
