#include "orders/order_rules.h"

#include <cctype>
#include <string>

namespace zentu::orders {

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (auto& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

bool begins(std::string_view text, std::string_view prefix) {
    return upper(text).compare(0, prefix.size(), prefix) == 0;
}

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string::npos; }

} // namespace

bool isFinished(std::string_view status) {
    return begins(status, "POSTED") || begins(status, "IN") || begins(status, "CANCELLED!");
}

bool isOpen(std::string_view status) { return begins(status, "PLACED") || begins(status, "PICKED"); }

bool isHeld(std::string_view status, std::string_view cleared) {
    return begins(status, "PLACED") && !begins(cleared, "Y");
}

bool isCancelled(std::string_view status) { return begins(status, "CANCELLED"); }

bool isQuote(std::string_view status) { return begins(status, "QUOTE"); }

bool booksNothing(std::string_view status) { return isQuote(status) || begins(status, "CANCELLED"); }

bool isCancelReason(std::string_view reason) { return begins(reason, "CANCEL"); }

bool isQuoteReason(std::string_view reason) { return begins(reason, "PRICE QUOTE ONLY"); }

bool isCreditReason(std::string_view reason) { return begins(reason, "CREDIT"); }

bool isEmptyLine(std::string_view partnumbr) { return isBlank(partnumbr); }

bool isXItem(std::string_view partnumbr) {
    return begins(partnumbr, "X") && isBlank(partnumbr.substr(1));
}

bool isUnbookedXLine(std::string_view partnumbr) {
    if (partnumbr.size() == 1) {
        return begins(partnumbr, "X");
    }
    return begins(partnumbr, "X ");
}

} // namespace zentu::orders
