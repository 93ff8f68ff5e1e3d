// Raw print jobs: bytes that reach the printer exactly as sent (escape sequences, carriage
// returns, line feeds), for the receipt printer and the pole display. Nothing is added,
// translated or laid out on the way.
//
// A raw job goes to an installed print queue, or straight to a serial or printer device.
// Device paths come from the workstation record, so only the device files of serial ports and
// printers are accepted (/dev/ttyS<n>, /dev/ttyUSB<n>, /dev/usb/lp<n>, /dev/lp<n>), and only
// when the path is such a character device: a setting can never make the program write into
// another file.
#pragma once

#include "platform/host_path.h"
#include "platform/printers.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::platform {

class RawPrinter {
public:
    virtual ~RawPrinter() = default;
    // Sends one job. Throws PrinterUnavailable when the destination refuses it; nothing is
    // reported as printed that was not handed over whole.
    virtual void send(std::string_view bytes, std::string_view jobName) = 0;
};

// A CUPS queue of the given server ("host:port"; empty: the default server), with the raw
// document format so that the queue's filters leave the bytes alone.
class CupsRawPrinter : public RawPrinter {
public:
    explicit CupsRawPrinter(std::string queue, std::string server = {});
    void send(std::string_view bytes, std::string_view jobName) override;

private:
    std::string m_queue;
    std::string m_server;
};

// A serial port or printer device, opened for each job. Throws PathRefused at construction
// for any other path. The job is written without blocking and the device gets at most
// `deadline` in all to take it: a device that has stopped (unplugged, switched off, holding the
// line with flow control) fails the job instead of holding up the caller, and what it did not
// take is discarded.
class DeviceRawPrinter : public RawPrinter {
public:
    static constexpr std::chrono::milliseconds kDeadline{2000};

    explicit DeviceRawPrinter(std::string path, std::chrono::milliseconds deadline = kDeadline);
    void send(std::string_view bytes, std::string_view jobName) override;

private:
    std::string m_path;
    std::chrono::milliseconds m_deadline;
};

// The customer's pole display on a serial port or printer device. Messages are written from the
// window's thread while the user works, so the display may never hold the window up: each
// message is written without blocking and the display gets at most `deadline` to take it.
//
// A display that does not take a message is reported once through `report`, with what the
// host said. From then on each message is offered once, without waiting, and dropped when it
// is not taken whole, until the display takes one again; a later failure is reported anew.
//
// The device stays open between messages: closing a serial port waits for the bytes still
// queued for it, which on a display holding the line is a wait of many seconds. After the host
// fails it (a display unplugged) it is closed, and opened again for the next message.
class PoleDisplay {
public:
    using Report = std::function<void(const std::string& problem)>;

    // Throws PathRefused for a path that is not a serial or printer device. Nothing is opened
    // before the first message.
    PoleDisplay(std::string device, Report report,
                std::chrono::milliseconds deadline = DeviceRawPrinter::kDeadline);
    // The display already open on `fd`, which it takes over and makes non-blocking; `name`
    // names it in reports. Once the host fails it, it stays closed.
    PoleDisplay(int fd, std::string name, Report report,
                std::chrono::milliseconds deadline = DeviceRawPrinter::kDeadline);
    // Discards what the display has not taken yet, so that closing it does not wait.
    ~PoleDisplay();
    PoleDisplay(const PoleDisplay&) = delete;
    PoleDisplay& operator=(const PoleDisplay&) = delete;

    // Whether the display took `bytes` whole. Never throws.
    bool show(std::string_view bytes);
    // The device path it was made for; empty when made from a descriptor.
    const std::string& device() const { return m_device; }

private:
    void closeDevice();

    std::string m_device;
    std::string m_name;
    Report m_report;
    std::chrono::milliseconds m_deadline;
    int m_fd = -1;
    bool m_stalled = false; // it missed a message and has taken none whole since
};

// A plain file standing in for a printer: each job is added at its end (the developer's
// printout file, and tests).
class FileRawPrinter : public RawPrinter {
public:
    explicit FileRawPrinter(std::filesystem::path file);
    void send(std::string_view bytes, std::string_view jobName) override;

private:
    std::filesystem::path m_file;
};

// Whether `path` is written the way a serial or printer device is named.
bool isPrinterDevicePath(std::string_view path);

// The device of a port named the way workstation records name them: COM1 is /dev/ttyS0,
// LPT1 is /dev/lp0 (any letter case, an optional colon after). Empty for any other name.
std::optional<std::string> portDevice(std::string_view port);

} // namespace zentu::platform
