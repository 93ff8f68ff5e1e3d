// The order data service of the running program: other programs of the same user ask for
// fields of the saved order that the Order work area stands on (service ZentuDDE, topic
// "Order"). The conversation itself is platform/order_data_service.h; this file holds the
// topic: which item a request names, and the text that answers it.
//
// A request reads the current Order record and nothing else: it selects, seeks and moves
// nothing, so it cannot disturb the work in progress. The record is whatever the other
// procedures left Order on (loading, saving, listing, printing); the working order is not
// consulted. At the end of the table every field reads empty.
#pragma once

#include "platform/order_data_service.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::shell {

class Globals;

inline constexpr std::string_view kDdeService = "ZentuDDE";
inline constexpr std::string_view kDdeTopic = "Order";

// The item a request names: the first of the 28 item names, in their fixed order, with which
// the request (taken in capitals) begins, so "ordernumber" is ORDERNUM and BILLPHONE2 is
// not BILLPHONE. Empty when none matches ("ORDER" names nothing).
std::string matchOrderItem(std::string_view item);

// The answer to a request from the record `order` stands on; nullopt when the item names
// nothing. Texts are trimmed of blanks at both ends, but ORDERNUM, which is the stored seven
// characters; ORDERTOT and AGE are rounded to whole numbers (halves away from zero) without
// blanks; OUTDATE and EVENTDT are MM/DD/YYYY, the empty date "/  /"; CONTACT and SHIPATTN
// are the first and last names, trimmed, with one blank between.
std::optional<std::string> orderItemAnswer(const engine::OpenTable& order, std::string_view item);

// The topic's server procedure: accepts every action; a REQUEST for an item that names
// something is answered from the Order work area on the request's channel, under the item
// name as the client sent it. Nothing is sent when the item names nothing or Order is not
// open. Returns true in every case.
bool GetOrderFld(Globals& g, platform::OrderDataService& service, const platform::TopicCall& call);

// Serves topic "Order" on `service` with GetOrderFld over `g` and listens on `socket` (empty:
// the service's socket in the user's private runtime folder). The service then answers from
// the event loop (its fd() and serviceOnce()) until it is destroyed, which must happen before
// `g` goes. AlreadyServed: another copy of the program answers for this user; this one does
// not. Throws platform::OrderDataError when the host refuses the folder or the socket.
// Requires: `service` made for kDdeService.
platform::OrderDataService::ListenResult StartDDE(Globals& g, platform::OrderDataService& service,
                                                  const std::filesystem::path& socket = {});

} // namespace zentu::shell
