/*
 * Reads and writes the payment fields of tmporder for the three dialogs. The deposit boxes share
 * one table whose card flag decides how a value is shown and whether it is sealed before it is
 * written. The payment type dialog blanks its fields on opening and takes its choice from a pick
 * list through gvLkupVal. The controllers keep no values of their own, so each call reads the
 * header afresh.
 */
#include "entry/payment_dialogs.h"

#include "data/card_fields.h"
#include "data/orders.h"
#include "engine/text.h"
#include "shell/pick_list.h"

#include <cstdio>
#include <cstdlib>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;
using engine::OpenTable;
using engine::Value;

OpenTable& header(shell::Globals& g) {
    OpenTable& order = g.workAreas().required(data::TmpOrder::kTable, "payment dialogs");
    // Only a table at its end is moved; otherwise the record it stands on is used.
    if (order.eof())
        order.goTop();
    return order;
}

std::string money(double amount) {
    char text[32];
    // Gives 12.5 as "12.50". The size limit cuts an amount too long for the buffer instead of
    // writing past it.
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

} // namespace

const std::vector<DepositController::Box>& DepositController::boxes() {
    static const std::vector<Box> kBoxes = {
        {Hdr::deposit, "Deposit Amount ", false},
        {Hdr::deptype, "Deposit Type ", false},
        {Hdr::depccbrand, "Credit Card Brand ", false},
        {Hdr::depccnum, "Check or Credit Card Number ", true},
        {Hdr::depccexpdt, "Credit Card Expires ", true},
        {Hdr::depccname, "Name on Credit Card ", true},
        {Hdr::depdispo, "Deposit Disposition ", false},
    };
    return kBoxes;
}

namespace {

// A field that is not in boxes() counts as plain text, so a new card field must be listed there
// with its flag set, or it is stored and shown unsealed.
bool isCard(std::string_view field) {
    for (const auto& box : DepositController::boxes())
        if (box.field == field)
            return box.card;
    return false;
}

} // namespace

DepositController::DepositController(shell::Globals& g) : m_g(g) {}

std::string DepositController::shown(std::string_view field) const {
    const OpenTable& order = header(m_g);
    if (field == Hdr::deposit)
        return money(order.number(field));
    if (!isCard(field))
        return std::string(engine::trimRight(order.text(field)));
    const std::string stored = order.text(field);
    if (engine::isBlank(stored))
        return {};
    const auto opened = data::CardFields(m_g.paths().resolve(m_g.datadir)).open(stored);
    if (!opened)
        return "****";
    return field == Hdr::depccnum ? data::maskedCardNumber(*opened) : *opened;
}

std::string DepositController::editStart(std::string_view field) const {
    if (isCard(field))
        return {};
    if (field == Hdr::deposit)
        return money(header(m_g).number(field));
    return std::string(engine::trimRight(header(m_g).text(field)));
}

bool DepositController::accept(std::string_view field, const std::string& typed) {
    OpenTable& order = header(m_g);
    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    // Everything that can refuse comes before the first write, so a refusal keeps nothing.
    try {
        Value value;
        if (isCard(field)) {
            // Returns before anything is written, so the order is not marked changed and older
            // clear values stay as they are.
            if (engine::isBlank(typed))
                return true;
            // The sealed text waits in a local value; if sealing throws, the header has not been
            // touched yet.
            value = Value(cards.seal(typed));
        } else if (field == Hdr::deposit) {
            // Reading stops at the first character that cannot belong to a number, and text
            // without a number gives 0.
            const double amount = std::atof(typed.c_str());
            if (amount == order.number(field))
                return true;
            value = Value(amount);
        } else {
            // Blanks at either end do not count as a change, but a changed value is written as
            // typed.
            if (trimmed(typed) == trimmed(order.text(field)))
                return true;
            value = Value(typed);
        }
        // Done for a change of any deposit box, plain ones included, and ahead of the replace, so
        // that a failure here also leaves the box's new value unwritten.
        if (data::holdsClearCardValue(order))
            cards.sealRecord(order); // the clear values an older installation left
        order.replace(field, value);
        order.update();
        m_g.nochanges = false;
    } catch (const data::SecretError& refused) {
        m_g.dialogs().ok("Card data not kept.",
                         {"The card data cannot be protected: " + std::string(refused.what())});
        return false;
    }
    return true;
}

UTypPayController::UTypPayController(shell::Globals& g) : m_g(g) {
    OpenTable& order = header(m_g);
    // Written as soon as the dialog opens: an earlier payment type and reference are gone even if
    // nothing is chosen afterwards.
    order.replace({{Hdr::typepay, Value(std::string())}, {Hdr::cnum, Value(std::string())}});
    order.update();
}

bool UTypPayController::chooseType(const std::function<void(shell::PickList&)>& runPickList) {
    // Cleared first, so that a list closed without a choice is not taken for an earlier pick still
    // standing in the shared variable.
    m_g.gvLkupVal.clear();
    shell::PickList pick(m_g);
    if (OpenTable* types = m_g.workAreas().find("UTypePay"); types && types->recordCount() > 0)
        pick.setRows(*types, "lucode");
    else
        pick.setRows({"NONE"});
    if (runPickList)
        runPickList(pick);
    const std::string chosen = trimmed(m_g.gvLkupVal);
    // Tested by prefix and in capitals, so a code such as "None" also closes the dialog without a
    // write.
    if (chosen.empty() || engine::upper(chosen).starts_with("NONE"))
        return true;
    OpenTable& order = header(m_g);
    order.replace({{Hdr::typepay, Value(chosen)}, {Hdr::typepaycd, Value(chosen)}});
    order.update();
    return false;
}

void UTypPayController::setReference(const std::string& typed) {
    OpenTable& order = header(m_g);
    // Keeps the first ten characters, so "123456789012" becomes "1234567890"; shorter text passes
    // whole.
    order.replace(Hdr::cnum, Value(typed.substr(0, 10)));
    order.update();
}

std::string UTypPayController::typePay() const {
    return trimmed(header(m_g).text(Hdr::typepay));
}

std::string UTypPayController::reference() const {
    return trimmed(header(m_g).text(Hdr::cnum));
}

std::string changeShown(shell::Globals& g) {
    return money(header(g).number(Hdr::change));
}

} // namespace zentu::entry
