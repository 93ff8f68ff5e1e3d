/*
 * Each controller copies one tmporder field into a text box when built, filters what is typed into
 * that copy, and writes it back when the box is left. No pointer to the table is kept:
 * workingHeader looks it up for each read or write. NeedRep depends on call order, enterBox before
 * the typing and leaveBox before okay, because only leaveBox judges the entry.
 */
#include "orders/placing_prompts.h"

#include "availability/alt_prices.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "ui/window_registry.h"

#include <cassert>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>

namespace zentu::orders {

namespace {

namespace d = data;

engine::OpenTable& workingHeader(shell::Globals& g) {
    engine::OpenTable* header = g.workAreas().find(d::TmpOrder::kTable);
    assert(header != nullptr && !header->eof());
    if (header == nullptr) {
        throw engine::TableMissing("Alias 'tmporder' is not found", "tmporder", 0, "", "replace");
    }
    return *header;
}

// std::isdigit is undefined for a negative char, hence the cast before the call.
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// GetZip

GetZipController::GetZipController(shell::Globals& g)
    : m_g(g), m_zip(engine::trim(workingHeader(g).text(d::Order::billzip))) {}

bool GetZipController::acceptable(std::string_view zip) {
    const std::string_view value = engine::trim(zip);
    if (value.size() != 5) {
        return false;
    }
    for (char c : value) {
        if (!isDigit(c)) {
            return false;
        }
    }
    // Five zeros pass the digit test and are stopped here; "01234" counts as 1234 and passes.
    return engine::numberValue(value) != 0;
}

// The box is rebuilt from the whole text, not appended to. "12345-6789" becomes "123456789", nine
// digits, which leaveZip then refuses rather than cuts to five.
void GetZipController::typeZip(std::string_view text) {
    m_zip.clear();
    for (char c : text) {
        if (isDigit(c) && m_zip.size() < kMaxLength) {
            m_zip.push_back(c);
        }
    }
}

void GetZipController::keyPressed() {
    if (m_noteShowing) {
        m_g.dialogs().removeNote();
        m_noteShowing = false;
    }
}

bool GetZipController::leaveZip() {
    if (!acceptable(m_zip)) {
        // The note stays up while the user types again; the next key takes it away.
        m_g.dialogs().wait({kRequired, std::chrono::milliseconds(0), false, true});
        m_noteShowing = true;
        return false;
    }
    // A note from an earlier refusal may still be up if no key was pressed since.
    keyPressed();
    engine::OpenTable& header = workingHeader(m_g);
    header.replace(d::Order::billzip, engine::Value(std::string(engine::trim(m_zip))));
    header.update();
    return true;
}

// NeedRep

NeedRepController::NeedRepController(shell::Globals& g)
    : m_g(g), m_initials(engine::trim(workingHeader(g).text(d::Order::salesman))) {}

void NeedRepController::typeInitials(std::string_view text) {
    m_initials = engine::upper(text.substr(0, std::min(text.size(), kMaxLength)));
}

void NeedRepController::enterBox() {
    m_onEntry = m_initials;
}

void NeedRepController::leaveBox() {
    engine::OpenTable& header = workingHeader(m_g);
    // The header takes the box as it stands, even blank; the trimmed copy below serves the check,
    // the customer record and the price file.
    header.replace(d::Order::salesman, engine::Value(m_initials));
    header.update();

    const std::string initials(engine::trim(m_initials));
    if (initials.empty()) {
        m_valid = false;
        m_g.dialogs().note(kEnterInitials, std::chrono::seconds(4));
        return;
    }
    m_valid = true;
    // The rep is then the customer's own, so the next order of this customer needs no prompt.
    if (d::flagOf(m_g.workAreas().find(d::CoCtrl::kAlias), d::CoCtrl::reprqrd)) {
        if (engine::OpenTable* customer = m_g.workAreas().find(d::AcctInfo::kTable);
            customer != nullptr && !customer->eof()) {
            customer->replace(d::AcctInfo::salesman, engine::Value(initials));
            customer->update();
        }
    }
    // Both sides are trimmed, so outer blanks alone are no change. Until enterBox has run,
    // m_onEntry is empty and any initials count as changed.
    if (initials != engine::trim(m_onEntry)) {
        availability::OpenAltPrice(m_g, "REP", initials);
    }
}

bool NeedRepController::okay() {
    if (!m_valid) {
        return false;
    }
    m_g.selectedrn = 1;
    return true;
}

// GetDelFee

GetDelFeeController::GetDelFeeController(shell::Globals& g, ui::WindowRegistry* windows)
    : m_g(g), m_windows(windows) {
    m_g.selectedrn = 0;
    // The C forms, not the user's locale: the box always shows and takes a decimal point.
    char shown[32];
    const double fee = workingHeader(g).number(d::Order::shipfrght);
    const auto end =
        std::to_chars(shown, shown + sizeof shown, fee, std::chars_format::fixed, 2).ptr;
    m_fee.assign(shown, end);
}

// Characters that do not fit are skipped and the scan goes on, so a second point does not end the
// number: "1.2.3" becomes "1.23", "1,234.567" becomes "1234.56", and "1234567.5" becomes
// "123456.5".
void GetDelFeeController::typeFee(std::string_view text) {
    m_fee.clear();
    std::size_t whole = 0;
    std::size_t decimals = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            m_fee.push_back(c);
        } else if (isDigit(c) && !point && whole < kWholeDigits) {
            ++whole;
            m_fee.push_back(c);
        } else if (isDigit(c) && point && decimals < kDecimals) {
            ++decimals;
            m_fee.push_back(c);
        }
    }
}

void GetDelFeeController::leaveFee() {
    // std::from_chars leaves its target untouched when it finds no number, so an empty box or a
    // lone "." keeps this 0.
    double fee = 0;
    std::from_chars(m_fee.data(), m_fee.data() + m_fee.size(), fee);
    engine::OpenTable& header = workingHeader(m_g);
    header.replace(d::Order::shipfrght, engine::Value(fee));
    header.update();
}

bool GetDelFeeController::keyInBox(ui::KeyChord chord) {
    if (chord.key != ui::TrapKey::Enter || chord.modifiers != ui::kNoModifier) {
        return false;
    }
    done();
    return true;
}

// The fee must be in tmporder before the refresh, or the window would redraw with the old one.
void GetDelFeeController::done() {
    leaveFee();
    if (m_windows != nullptr) {
        m_windows->refresh("KytItmFm");
    }
}

} // namespace zentu::orders
