/*
 * Builds fixed-width messages for a customer display and delivers them to a print queue or a
 * device. The builders only return bytes; PoleSender decides whether and where they go, and
 * PoleOutlets does the actual delivery. Delivery problems travel back as text, an empty one
 * meaning success, and end in failed, which logs the first of them. The sender remembers the queue
 * it found between messages, and the host's outlets keep their displays.
 */
#include "orders/pole_display.h"

#include "data/company.h"
#include "engine/text.h"
#include "platform/raw_print.h"
#include "shell/error_handler.h"

#include <cstdio>
#include <map>

namespace zentu::orders {

namespace {

constexpr const char* kReset = "\x1f\x11";

std::string wsText(shell::Globals& g, std::string_view field) {
    const engine::OpenTable* ws = g.workAreas().find(data::WS::kTable);
    if (!ws || ws->eof() || !ws->fieldIndex(field))
        return {};
    return std::string(engine::trim(ws->text(field)));
}

} // namespace

// The width given to snprintf is a minimum, so a longer number comes out whole and its length has
// to be checked. In width 8, 12.5 gives "   12.50", while 100000 needs nine characters and gives
// eight stars.
std::string poleAmount(double value, std::size_t width) {
    char text[64];
    const int written = std::snprintf(text, sizeof text, "%*.2f", static_cast<int>(width), value);
    if (written < 0 || static_cast<std::size_t>(written) > width)
        return std::string(width, '*');
    return text;
}

std::vector<std::string> poleGreeting(const std::string& companyTop,
                                      const std::string& companyBottom,
                                      const std::string& workstationTop,
                                      const std::string& workstationBottom) {
    std::vector<std::string> outputs{std::string(kReset)};
    // Each line is chosen by itself, so a workstation with only a top message still shows the
    // company's bottom one. With all four blank, the reset is the only output.
    const std::string top = engine::isBlank(workstationTop) ? companyTop : workstationTop;
    const std::string bottom =
        engine::isBlank(workstationBottom) ? companyBottom : workstationBottom;
    if (!engine::isBlank(top))
        outputs.push_back(top + '\x14');
    if (!engine::isBlank(bottom))
        outputs.push_back(std::string("\x1b\x06") + bottom + '\r');
    return outputs;
}

// After the reset the text is 30 + 2 + 8 = 40 characters, the same length as in poleTotals.
std::string poleLine(std::string_view description, double extension) {
    std::string text(description.substr(0, std::min<std::size_t>(30, description.size())));
    text.resize(30, ' ');
    return std::string(kReset) + text + "  " + poleAmount(extension, 8);
}

// Both labels are 11 characters, "Balance" being padded with four blanks, so each half is 11 + 9 =
// 20 characters.
std::string poleTotals(double orderTotal, double balance) {
    return std::string(kReset) + "Order Total" + poleAmount(orderTotal, 9) + "Balance    " +
           poleAmount(balance, 9);
}

PoleOutlets PoleOutlets::host() {
    PoleOutlets outlets;
    outlets.installedQueues = [] { return platform::CupsPrinterList().installed(); };
    outlets.toQueue = [](const std::string& queue, std::string_view bytes) -> std::string {
        try {
            platform::CupsRawPrinter(queue).send(bytes, "pole display");
            return {};
        } catch (const std::exception& failure) {
            return failure.what();
        }
    };
    // One display per device for the run, so that one that stopped is waited for only once.
    auto displays =
        std::make_shared<std::map<std::string, std::unique_ptr<platform::PoleDisplay>>>();
    // The lambda holds the map through a shared pointer, so copies of these outlets use the same
    // displays instead of opening a device twice.
    outlets.toDevice = [displays](const std::string& device,
                                  std::string_view bytes) -> std::string {
        auto problem = std::make_shared<std::string>();
        try {
            // The first message for a device creates an empty entry here. If building the display
            // throws, the entry stays empty and the next message tries again.
            auto& display = (*displays)[device];
            if (!display) {
                display = std::make_unique<platform::PoleDisplay>(
                    device, [problem](const std::string& what) { *problem = what; });
            }
            if (!display->show(bytes) && problem->empty())
                *problem = "the display on " + device + " did not take the message";
        } catch (const std::exception& failure) {
            *problem = failure.what();
        }
        return *problem;
    };
    return outlets;
}

PoleSender::PoleSender(shell::Globals& g, PoleOutlets outlets)
    : m_g(g), m_outlets(std::move(outlets)) {}

std::optional<std::string> PoleSender::queue() {
    const std::string name = engine::upper(wsText(m_g, data::WS::poleptrnam));
    if (name.empty() || !m_outlets.installedQueues)
        return std::nullopt;
    // Only a queue that was found is reused, and only while WS.poleptrnam still gives the same
    // name.
    if (m_queue && m_queueFor == name)
        return m_queue;
    m_queueFor = name;
    m_queue.reset();
    for (const std::string& installed : m_outlets.installedQueues())
        if (engine::upper(installed).find(name) != std::string::npos) {
            // The first match in the list's order wins: for the name "POLE", a queue "Front-Pole"
            // matches because both sides are upper-cased.
            m_queue = installed;
            break;
        }
    return m_queue;
}

void PoleSender::send(const std::string& bytes) {
    if (!m_g.gvUsePolePtr || engine::upper(m_g.gvStartMode).find("STORE") == std::string::npos)
        return;
    std::string problem;
    if (m_g.gvUsePoleName) {
        // A refusal from this queue clears m_queue below, so the next message lists the installed
        // queues again.
        const std::optional<std::string> destination = queue();
        if (!destination || !m_outlets.toQueue)
            problem =
                "no installed printer is named like \"" + wsText(m_g, data::WS::poleptrnam) + "\"";
        else if (problem = m_outlets.toQueue(*destination, bytes); !problem.empty())
            m_queue.reset();
    } else {
        const std::string port = wsText(m_g, data::WS::poleptrpor);
        const std::optional<std::string> device = platform::portDevice(port);
        if (!device || !m_outlets.toDevice)
            problem = "the port \"" + port + "\" names no serial or printer device";
        else
            problem = m_outlets.toDevice(*device, bytes);
    }
    if (!problem.empty())
        failed(problem);
}

void PoleSender::failed(const std::string& problem) {
    // The exchange sets the flag and returns its old value in one step: the first failure goes on
    // to the log, later ones leave here.
    if (std::exchange(m_reported, true))
        return;
    shell::Failure failure;
    failure.number = engine::kErrPrinterSpooler;
    failure.message = "The pole display was not sent its message: " + problem;
    failure.program = "PoleSender (orders/pole_display.cpp)";
    shell::appendErrorEntry(m_g, failure, false);
}

} // namespace zentu::orders
