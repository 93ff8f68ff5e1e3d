/*
 * Classifies an order by its status, cleared flag, hold reason, out date and line item number, so
 * that callers share one reading of these texts. The text tests compare the start of the text, or
 * look for blanks, and keep no state, so they can be called in any order.
 */
#include "orders/order_rules.h"

#include "engine/text.h"

#include <string>

namespace zentu::orders {

namespace {

// Statuses, reasons and part numbers are read in any letter case.
bool begins(std::string_view text, std::string_view prefix) {
    // Only the text is raised to capitals, so a prefix must be passed in capitals to match.
    return engine::startsWith(engine::upper(text), prefix);
}

using engine::isBlank;

} // namespace

engine::Date noDate() {
    return engine::Date::fromYmd(1990, 1, 1);
}

bool lacksOutDate(engine::Date out) {
    return out.isEmpty() || out < noDate();
}

bool isFinished(std::string_view status) {
    // The exclamation mark counts here: "CANCELLED!" is finished, plain "CANCELLED" is not.
    return begins(status, "POSTED") || begins(status, "IN") || begins(status, "CANCELLED!");
}

bool isOpen(std::string_view status) {
    return begins(status, "PLACED") || begins(status, "PICKED");
}

bool isHeld(std::string_view status, std::string_view cleared) {
    return begins(status, "PLACED") && !begins(cleared, "Y");
}

bool isCancelled(std::string_view status) {
    return begins(status, "CANCELLED");
}

bool isQuote(std::string_view status) {
    return begins(status, "QUOTE");
}

bool booksNothing(std::string_view status) {
    return isQuote(status) || begins(status, "CANCELLED");
}

bool isCancelReason(std::string_view reason) {
    return begins(reason, "CANCEL");
}

bool isQuoteReason(std::string_view reason) {
    return begins(reason, "PRICE QUOTE ONLY");
}

bool isCreditReason(std::string_view reason) {
    return begins(reason, "CREDIT");
}

bool isEmptyLine(std::string_view partnumbr) {
    return isBlank(partnumbr);
}

bool isXItem(std::string_view partnumbr) {
    // An empty text fails the first test, so substr(1) is not reached with nothing to cut.
    return begins(partnumbr, "X") && isBlank(partnumbr.substr(1));
}

bool isUnbookedXLine(std::string_view partnumbr) {
    if (partnumbr.size() == 1) {
        // A lone "X" has no blank for the test below. "X 12" passes that test, though isXItem
        // refuses it.
        return begins(partnumbr, "X");
    }
    return begins(partnumbr, "X ");
}

} // namespace zentu::orders
