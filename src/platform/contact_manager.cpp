/*
 * Holds one conversation with the contact manager through an OrderDataClient. Construction
 * connects, checks who is listening and then initiates; request() works until end() drops the
 * client. Failures of the client while connecting or asking reach the caller as
 * ContactManagerUnavailable.
 */
#include "platform/contact_manager.h"

#include "platform/order_data_client.h"
#include "platform/order_data_service.h"

#include <unistd.h>

namespace zentu::platform {

ContactManagerLink::ContactManagerLink(const std::filesystem::path& socket, unsigned userId) {
    try {
        m_client = std::make_unique<OrderDataClient>(socket);
        const std::optional<unsigned> peer = m_client->peerUserId();
        // A peer whose user id cannot be determined is refused like a foreign one.
        if (!peer || *peer != userId) {
            m_client.reset();
            throw ContactManagerUnavailable("The program at " + socket.string() +
                                            " is not this user's.");
        }
        m_client->initiate(kService, kTopic);
    } catch (const OrderDataError& failure) {
        m_client.reset();
        throw ContactManagerUnavailable(failure.what());
    }
}

ContactManagerLink::ContactManagerLink(const Environment& environment)
    : ContactManagerLink(serviceSocketPath(environment, kService),
                         static_cast<unsigned>(::getuid())) {}

ContactManagerLink::~ContactManagerLink() {
    end();
}

std::string ContactManagerLink::request(std::string_view item) {
    if (!m_client) {
        throw ContactManagerUnavailable("The conversation with the contact manager has ended.");
    }
    try {
        // A missing reply and an empty one look the same to the caller.
        return m_client->request(item).value_or(std::string());
    } catch (const OrderDataError& failure) {
        throw ContactManagerUnavailable(failure.what());
    }
}

void ContactManagerLink::end() {
    if (!m_client) {
        return;
    }
    // The destructor runs this too, and an exception leaving a destructor would abort the program.
    // A second call returns above, so an explicit end() may precede destruction.
    try {
        m_client->terminate();
    } catch (const OrderDataError&) {
        // A peer that went away has ended the conversation already.
    }
    m_client.reset();
}

} // namespace zentu::platform
