// The three small prompts around placing an order, each editing one field of the working
// header tmporder:
// - GetZip "Enter Zip Code": the bill-to zip of a new counter sale, asked before it starts;
// - NeedRep "Sales Person Required": the sales person's initials, asked while saving;
// - GetDelFee "Fee for delivery is zero.": the delivery fee typed by hand, asked while saving.
// Who asks them, and when, is the callers' business (TestandClear, OrdPlace); these controllers
// hold what the dialogs do with the keys and the box. The Qt dialogs are in
// orders/widgets/placing_prompt_dialogs.h; the callers hold them as the openers below.
//
// Each controller works on the current record of tmporder (Requires: tmporder open on its one
// record) and writes a field the moment its box is accepted, as a bound box does; nothing here
// runs inside a transaction, since a dialog waits on the user.
#pragma once

#include "shell/globals.h"
#include "ui/key_traps.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::orders {

// Opens GetZip modally; it returns once tmporder.billzip holds a valid five-digit zip.
using GetZipOpener = std::function<void(shell::Globals&)>;
// Opens NeedRep modally; true when selectedrn became 1 (initials confirmed).
using NeedRepOpener = std::function<bool(shell::Globals&)>;
// Opens GetDelFee modally; tmporder.shipfrght holds the fee accepted, if any.
using GetDelFeeOpener = std::function<void(shell::Globals&)>;

class GetZipController {
public:
    static constexpr const char* kCaption = "Enter Zip Code";
    static constexpr const char* kLabel = "ZIP CODE";
    static constexpr const char* kRequired = "5 Digit Zip Code is REQUIRED.";
    static constexpr std::size_t kMaxLength = 15;

    // The box starts with the working order's bill zip, trimmed.
    explicit GetZipController(shell::Globals& g);

    // Whether a zip may close the dialog: trimmed, exactly five characters, all digits, and
    // not zero as a number.
    static bool acceptable(std::string_view zip);

    const std::string& zip() const { return m_zip; }
    // The box as typed: only digits are kept, at most kMaxLength of them.
    void typeZip(std::string_view text);
    // Any key in the box takes away the refusal note when it is showing.
    void keyPressed();
    // Leaving the box. An acceptable zip is written to tmporder.billzip and true closes the
    // dialog; otherwise the refusal note is shown, kept until the next key, and the dialog stays.
    bool leaveZip();
    bool noteShowing() const { return m_noteShowing; }

private:
    shell::Globals& m_g;
    std::string m_zip;
    bool m_noteShowing = false;
};

class NeedRepController {
public:
    static constexpr const char* kCaption = "Sales Person Required";
    static constexpr const char* kLabel = "Salesperson's Initials:";
    static constexpr const char* kButton = "Okay";
    static constexpr const char* kEnterInitials =
        "Please enter salesperson's initials. You must enter something to proceed.";
    static constexpr std::size_t kMaxLength = 3;

    // The box starts with the working order's initials; the entry is not yet valid.
    explicit NeedRepController(shell::Globals& g);

    const std::string& initials() const { return m_initials; }
    // The box as typed: upper-cased, at most kMaxLength characters.
    void typeInitials(std::string_view text);
    // Entering the box remembers its value, to tell a change when it is left.
    void enterBox();
    // Leaving the box writes tmporder.salesman. Blank initials are told about (a note of four
    // seconds) and are not valid. Others are valid; with Co-Ctrl reprqrd they go to the current
    // customer's salesman too, and when they differ from the value on entry the sales person's
    // alternate price file is opened (OpenAltPrice "REP").
    void leaveBox();
    bool valid() const { return m_valid; }
    // The button sends the focus back to the box while the entry is not valid.
    bool buttonSendsFocusBack() const { return !m_valid; }
    // "Okay": without a valid entry nothing happens (false); with one, selectedrn becomes 1 and
    // true closes the dialog.
    bool okay();

private:
    shell::Globals& m_g;
    std::string m_initials;
    std::string m_onEntry;
    bool m_valid = false;
};

class GetDelFeeController {
public:
    static constexpr const char* kCaption = "Fee for delivery is zero.";
    static constexpr const char* kLabel = "Enter Delivery Fee Now ";
    static constexpr const char* kButton = "Done";
    static constexpr std::size_t kWholeDigits = 6;
    static constexpr std::size_t kDecimals = 2;

    // Opening sets selectedrn to 0; the box starts with tmporder.shipfrght ("0.00" when none).
    // `windows` may be null (no items window to refresh).
    GetDelFeeController(shell::Globals& g, ui::WindowRegistry* windows);

    const std::string& fee() const { return m_fee; }
    // The box as typed: digits and one decimal point, at most kWholeDigits before it and
    // kDecimals after it; anything else is dropped.
    void typeFee(std::string_view text);
    // Leaving the box writes the fee (blank is 0) to tmporder.shipfrght.
    void leaveFee();
    // A key in the box: Enter without Shift, Ctrl or Alt acts as done(); true when the dialog
    // closes.
    bool keyInBox(ui::KeyChord chord);
    // "Done": writes the fee, has the items window show it in its delivery override box, and
    // closes. Closing by the close box is not this: nothing is refreshed.
    void done();

private:
    shell::Globals& m_g;
    ui::WindowRegistry* m_windows;
    std::string m_fee;
};

} // namespace zentu::orders
