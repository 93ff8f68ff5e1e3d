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

#include <filesystem>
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

// A serial port or printer device. Throws PathRefused at construction for any other path.
class DeviceRawPrinter : public RawPrinter {
public:
    explicit DeviceRawPrinter(std::string path);
    void send(std::string_view bytes, std::string_view jobName) override;

private:
    std::string m_path;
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
