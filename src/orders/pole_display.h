// The customer's pole display at a STORE counter: the three messages it is sent (the greeting
// of a new sale, each line as it is keyed, the totals while the payment is taken) and the one
// sender that delivers all three.
//
// Every message starts with 0x1F 0x11 (the display's reset). Amounts are right-aligned with two
// decimals in a fixed field; an amount too wide for its field fills it with "*", so that a
// message always keeps its width and the display's two lines never run into each other.
//
// Sending never holds up the sale: with no destination, or a display that refuses, nothing is
// sent and the work goes on; the run's first failure is written to the error file, later ones
// are not (a display left unplugged would otherwise fill it).
#pragma once

#include "shell/globals.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::orders {

// `value` with two decimals, right-aligned in `width` characters; `width` times "*" when it
// does not fit.
std::string poleAmount(double value, std::size_t width);

// The bytes that greet a customer, one output after another: the display reset, then the top
// and bottom messages when there are any. The workstation's messages win over the company's.
std::vector<std::string> poleGreeting(const std::string& companyTop,
                                      const std::string& companyBottom,
                                      const std::string& workstationTop,
                                      const std::string& workstationBottom);

// A keyed line: the reset, the description cut or padded to 30, two blanks, the extension in 8.
std::string poleLine(std::string_view description, double extension);

// The totals: the reset, "Order Total" and the total in 9, "Balance    " and the balance in 9.
std::string poleTotals(double orderTotal, double balance);

// Where the bytes can go. The application gives the print system and the serial devices; tests
// give stand-ins that record. Each delivery returns an empty text when the destination took the
// bytes whole, else what went wrong.
struct PoleOutlets {
    std::function<std::vector<std::string>()> installedQueues;
    std::function<std::string(const std::string& queue, std::string_view bytes)> toQueue;
    std::function<std::string(const std::string& device, std::string_view bytes)> toDevice;

    // The print system's queues and the serial and printer devices of this host. A device stays
    // open between messages (platform::PoleDisplay).
    static PoleOutlets host();
};

class PoleSender {
public:
    PoleSender(shell::Globals& g, PoleOutlets outlets);

    // Sends `bytes` when the display is in use (gvUsePolePtr, STORE start mode): to the
    // installed queue whose name holds WS.poleptrnam when it is addressed by name (the test
    // start-up made), else to the device of the port WS.poleptrpor. A raw job names its
    // queue, so the workstation's current printer never changes.
    void send(const std::string& bytes);

private:
    std::optional<std::string> queue();
    void failed(const std::string& problem);

    shell::Globals& m_g;
    PoleOutlets m_outlets;
    bool m_reported = false;
    // Every line typed goes to the display, so the print system's queues are listed once for
    // the name, and again only after the queue found refused a message.
    std::string m_queueFor;
    std::optional<std::string> m_queue;
};

} // namespace zentu::orders
