// The link to the contact manager, a program of this user's on this machine that answers as
// service "Goldmine", topic "Data", on the local socket serviceSocketPath(environment,
// "Goldmine"), speaking the conversation of the order data service
// (platform/order_data_service.h).
//
// WHO IS BELIEVED. The contact manager's answers become customer records, so the peer must be
// this user's own program: the link is refused when the credentials of the program listening
// on the socket (SO_PEERCRED) carry another user id, before a single line is sent.
#pragma once

#include "platform/environment.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zentu::platform {

class OrderDataClient;

// The contact manager is not there, is another user's, refused the conversation, or broke it.
class ContactManagerUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ContactManagerLink {
public:
    static constexpr std::string_view kService = "Goldmine";
    static constexpr std::string_view kTopic = "Data";

    // Opens the conversation with the peer on `socket`, accepted only when it runs as
    // `userId`. Throws ContactManagerUnavailable.
    ContactManagerLink(const std::filesystem::path& socket, unsigned userId);
    // The same on this user's contact-manager socket, for this user.
    explicit ContactManagerLink(const Environment& environment);
    ~ContactManagerLink(); // ends the conversation when end() was not called
    ContactManagerLink(const ContactManagerLink&) = delete;
    ContactManagerLink& operator=(const ContactManagerLink&) = delete;

    // The reply to one request; empty when the peer has no data for it. Throws
    // ContactManagerUnavailable when the conversation fails.
    std::string request(std::string_view item);
    // Ends the conversation; nothing can be asked afterwards. Never throws.
    void end();

private:
    std::unique_ptr<OrderDataClient> m_client;
};

} // namespace zentu::platform
