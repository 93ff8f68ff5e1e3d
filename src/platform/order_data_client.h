// The client side of the order data service (platform/order_data_service.h): one conversation
// over the service's socket, one answer line per line sent. The command-line tool
// zentu-order-data is built on it.
#pragma once

#include "platform/order_data_service.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::platform {

class OrderDataClient {
public:
    // Connects to the service listening on `socket`. Throws OrderDataError when nothing
    // listens there or the host refuses (another user's socket, for one).
    explicit OrderDataClient(const std::filesystem::path& socket,
                             std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~OrderDataClient();
    OrderDataClient(const OrderDataClient&) = delete;
    OrderDataClient& operator=(const OrderDataClient&) = delete;

    // Sends one line and returns the answer line without its line feed. Throws
    // OrderDataError when the service closes the connection or gives no answer within the
    // timeout.
    std::string exchange(std::string_view line);

    // Opens the conversation; throws OrderDataError with the service's reason when refused.
    void initiate(std::string_view service, std::string_view topic);
    // The item's text (unescaped); nullopt when the service has no data for it. Throws
    // OrderDataError on an ERROR answer.
    std::optional<std::string> request(std::string_view item);
    // Closes the conversation; the connection is unusable afterwards.
    void terminate();

    // The user id of the program that listens on the other end, as the host saw it when it
    // made the socket (SO_PEERCRED); nullopt when the host does not say.
    std::optional<unsigned> peerUserId() const;

private:
    void expectOk(std::string_view line);

    int m_fd = -1;
    std::chrono::milliseconds m_timeout;
    std::string m_pending; // read beyond the last answer line
};

} // namespace zentu::platform
