/*
 * Turns the item name of a request into text from the current Order record and sends it back on
 * the caller's channel. A fixed table gives each item name its field and the form its text takes;
 * findItem picks the row, orderItemAnswer reads and formats the field, and GetOrderFld passes the
 * result to the service. StartDDE ties GetOrderFld to the topic and then listens. The Order work
 * area is looked up anew for each request, so nothing is remembered between requests.
 */
#include "shell/dde_server.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "platform/dates.h"
#include "shell/globals.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cstdio>

namespace zentu::shell {

namespace {

namespace O = data::Order;

// How a field's value becomes the answer's text. A new form needs its own case in orderItemAnswer;
// without one, its items get no answer at all.
enum class Form {
    Stored,  // the character field as stored, full width
    Trimmed, // the character field without blanks at either end
    Whole,   // the number rounded to a whole number, as digits
    Date,    // MM/DD/YYYY, the empty date trimmed
    Names,   // two character fields trimmed, one blank between
};

// The names must be in capitals, because findItem raises only the request. The members are views,
// so they must point at text that lasts as long as the table.
struct OrderItem {
    std::string_view name;
    Form form;
    std::string_view field;
    std::string_view second = {};
};

// Matched in this order: a longer name must come before a shorter one that begins it.
constexpr std::array<OrderItem, 28> kItems = {{
    {"ORDERNUM", Form::Stored, O::ordernumbr},
    {"ORDERTOT", Form::Whole, O::ordtot},
    {"OUTDATE", Form::Date, O::toshipdt},
    {"EVENTDT", Form::Date, O::estdt},
    {"EVENTTYP", Form::Trimmed, O::eventtype},
    {"HONOREE", Form::Trimmed, O::honoree},
    {"AGE", Form::Whole, O::age},
    {"AREA", Form::Trimmed, O::area},
    {"SOURCE", Form::Trimmed, O::source},
    {"CONTACT", Form::Names, O::billfn, O::billln},
    {"BILLCO", Form::Trimmed, O::billco},
    {"BILLADDR1", Form::Trimmed, O::billaddr1},
    {"BILLADDR2", Form::Trimmed, O::billaddr2},
    {"BILLCITY", Form::Trimmed, O::billcity},
    {"BILLSTATE", Form::Trimmed, O::billstate},
    {"BILLZIP", Form::Trimmed, O::billzip},
    {"BILLPHONE2", Form::Trimmed, O::billphone2},
    {"BILLPHONE", Form::Trimmed, O::billphone},
    {"BILLEXT2", Form::Trimmed, O::billext2},
    {"BILLEXT", Form::Trimmed, O::billext},
    {"SHIPATTN", Form::Names, O::shipfn, O::shipln},
    {"SHIPCO", Form::Trimmed, O::shipco},
    {"SHIPADDR1", Form::Trimmed, O::shipaddr1},
    {"SHIPADDR2", Form::Trimmed, O::shipaddr2},
    {"SHIPCITY", Form::Trimmed, O::shipcity},
    {"SHIPSTATE", Form::Trimmed, O::shipstate},
    {"SHIPZIP", Form::Trimmed, O::shipzip},
    {"SHIPPHONE", Form::Trimmed, O::shipphone},
}};

// Matches by beginning, not by equality: "AGENT" finds AGE, and "BILLPHONE3" passes BILLPHONE2 and
// finds BILLPHONE. An empty request matches nothing and gives null.
const OrderItem* findItem(std::string_view item) {
    std::string wanted(item);
    std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const OrderItem& candidate : kItems) {
        if (wanted.starts_with(candidate.name)) {
            return &candidate;
        }
    }
    return nullptr;
}

// Takes off blanks, not tabs. A text of blanks alone is answered early, because substr would throw
// on npos.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string wholeNumber(double value) {
    const double rounded = engine::roundHalfAway(value, 0);
    char text[32];
    // Written as 0, not -0, when a small negative rounds away.
    std::snprintf(text, sizeof(text), "%.0f", rounded == 0 ? 0.0 : rounded);
    return text;
}

} // namespace

std::string matchOrderItem(std::string_view item) {
    const OrderItem* found = findItem(item);
    return found ? std::string(found->name) : std::string();
}

std::optional<std::string> orderItemAnswer(const engine::OpenTable& order, std::string_view item) {
    const OrderItem* found = findItem(item);
    if (!found) {
        return std::nullopt;
    }
    switch (found->form) {
    case Form::Stored:
        return order.text(found->field);
    case Form::Trimmed:
        return trimmed(order.text(found->field));
    case Form::Whole:
        return wholeNumber(order.number(found->field));
    case Form::Date:
        return trimmed(platform::formatDate(order.date(found->field)));
    // The blank between stays even when a name is empty, so a record with neither name answers a
    // single blank.
    case Form::Names:
        return trimmed(order.text(found->field)) + " " + trimmed(order.text(found->second));
    }
    return std::nullopt;
}

bool GetOrderFld(Globals& g, platform::OrderDataService& service, const platform::TopicCall& call) {
    if (call.action != "REQUEST") {
        return true; // conversations and advise links are accepted; no change notice is sent
    }
    // Looked up at each request, since Order may be opened or closed while the service runs.
    const engine::OpenTable* order = g.workAreas().find(data::Order::kTable);
    if (!order) {
        return true;
    }
    // An empty text is still an answer and is sent; only nullopt, an item that names nothing,
    // sends nothing.
    if (const std::optional<std::string> answer = orderItemAnswer(*order, call.item)) {
        service.answer(call.channel, call.item, *answer);
    }
    return true;
}

platform::OrderDataService::ListenResult StartDDE(Globals& g, platform::OrderDataService& service,
                                                  const std::filesystem::path& socket) {
    assert(service.service() == kDdeService);
    // The topic is defined before listening, so it is in place when the first client connects. The
    // procedure holds `g` by reference.
    service.defineTopic(kDdeTopic,
                        [&g](platform::OrderDataService& s, const platform::TopicCall& call) {
                            return GetOrderFld(g, s, call);
                        });
    return service.listen(socket.empty() ? platform::serviceSocketPath(g.environment(), kDdeService)
                                         : socket);
}

} // namespace zentu::shell
