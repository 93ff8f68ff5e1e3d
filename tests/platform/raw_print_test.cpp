/*
 * Checks the ways raw bytes leave the program: to a plain file, to a device path, to a CUPS queue
 * and to a pole display. Real hardware is replaced by two helpers. StalledDisplay is a socket pair
 * whose buffer can be filled to imitate a display that stops reading, and FakeIppServer answers
 * IPP requests on its own thread and records the documents it accepts. Tests compare what arrived
 * byte for byte, and expect PrinterUnavailable or PathRefused when nothing can be sent.
 */
#include "platform/raw_print.h"

#include "temp_folder.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace zentu::platform {
namespace {

// Binary mode keeps carriage returns and zero bytes as written. A file that cannot be opened gives
// an empty string.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RawPrintTest, FileStandInReceivesExactlyTheBytesOfEachJob) {
    testing::TempFolder folder;
    // All 256 values, so a zero byte, a line ending or a byte above 127 that got changed or cut
    // the job short would show up.
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte += static_cast<char>(b);
    }
    const std::string receipt = "\x1bP\x1bW0 INVOICE 0000012\r\n\r\n\x1bM  $5.00\r\n";
    FileRawPrinter printer(folder.path() / "printout.txt");
    printer.send(everyByte, "bytes");
    printer.send(receipt, "receipt");
    // The second job is appended to the first, with nothing in between.
    EXPECT_EQ(contentsOf(folder.path() / "printout.txt"), everyByte + receipt);
}

TEST(RawPrintTest, FileStandInThatCannotBeWrittenFails) {
    testing::TempFolder folder;
    // Construction succeeds although the folder is missing; the error appears on send.
    FileRawPrinter printer(folder.path() / "missing" / "printout.txt");
    EXPECT_THROW(printer.send("x", "job"), PrinterUnavailable);
}

TEST(RawPrintTest, OnlySerialAndPrinterDevicesAreDevicePaths) {
    struct Case {
        const char* path;
        bool allowed;
    };
    // The whole path has to match: "/dev/lp0x" fails on its tail, " /dev/lp0" on its leading
    // blank, and "/dev/ttyS0/../sda" although it starts with an allowed device.
    const Case cases[] = {
        {"/dev/ttyS0", true},
        {"/dev/ttyUSB12", true},
        {"/dev/usb/lp0", true},
        {"/dev/lp1", true},
        {"/dev/tty0", false},
        {"/dev/sda", false},
        {"/dev/lp", false},
        {"/dev/lp0x", false},
        {"dev/lp0", false},
        {"/dev/ttyS0/../sda", false},
        {"/dev/../etc/passwd", false},
        {"/etc/passwd", false},
        {" /dev/lp0", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isPrinterDevicePath(c.path), c.allowed);
        if (!c.allowed) {
            // Both classes refuse a bad path in the constructor, before any send or show.
            EXPECT_THROW(DeviceRawPrinter{c.path}, PathRefused);
            EXPECT_THROW(PoleDisplay(c.path, {}), PathRefused);
        }
    }
}

TEST(RawPrintTest, PortNamesOfTheWorkstationRecordNameTheirDevices) {
    struct Case {
        const char* port;
        const char* device; // empty: not a port name
    };
    // Port numbers count from one and devices from zero, so COM1 is ttyS0, LPT3 is lp2 and COM0
    // has no device. Case, outer blanks and one trailing colon do not matter.
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"}, {"com2:", "/dev/ttyS1"},
        {" LPT1 ", "/dev/lp0"}, {"lpt3:", "/dev/lp2"},
        {"COM0", ""},           {"PRN", ""},
        {"Receipt", ""},        {"COM1/x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(portDevice(c.port).value_or(""), c.device);
    }
}

TEST(RawPrintTest, DeviceThatIsNotThereFails) {
    // The path has an allowed form, so the constructor accepts it and the missing device is
    // noticed on send.
    DeviceRawPrinter printer("/dev/ttyUSB97");
    EXPECT_THROW(printer.send("x", "job"), PrinterUnavailable);
}

// A pole display that reads only when the test says so: one end of a socket pair, whose
// buffer the test can fill so that the display takes nothing more.
class StalledDisplay {
public:
    StalledDisplay() {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_ends) != 0) {
            throw std::runtime_error("no socket pair");
        }
        // A small send buffer fills after a few writes. Both ends are non-blocking so that the
        // loops in fill() and take() end when nothing more can be moved, instead of hanging the
        // test.
        const int small = 4096;
        ::setsockopt(m_ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
        ::fcntl(m_ends[0], F_SETFL, O_NONBLOCK);
        ::fcntl(m_ends[1], F_SETFL, O_NONBLOCK);
    }
    // Closes the reading end alone; the other descriptor belongs to the pole display, and closing
    // it here too would close it twice.
    ~StalledDisplay() { ::close(m_ends[1]); }

    // The end the program writes to; the pole display takes it over.
    int programEnd() const { return m_ends[0]; }
    // Writes from the program's end until the display takes no more.
    void fill() {
        const std::string block(512, 'x');
        while (::write(m_ends[0], block.data(), block.size()) > 0) {
        }
    }
    // Everything that reached the display since the last time, the filling left out.
    std::string take() {
        std::string taken;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(m_ends[1], buffer, sizeof(buffer))) > 0) {
            taken.append(buffer, static_cast<std::size_t>(got));
        }
        // Strips the leading run of 'x'. If nothing else was read, find_first_not_of gives npos
        // and the whole string is erased. This works only for messages that do not themselves
        // begin with 'x'.
        taken.erase(0, taken.find_first_not_of('x'));
        return taken;
    }

private:
    int m_ends[2] = {-1, -1};
};

TEST(PoleDisplayTest, ADisplayThatTakesNoTextIsReportedOnceAndNotWaitedForAgain) {
    StalledDisplay counter;
    std::string reports;
    constexpr std::chrono::milliseconds kDeadline{300};
    PoleDisplay display(
        counter.programEnd(), "counter display",
        [&](const std::string& problem) { reports += problem + "\n"; }, kDeadline);
    const std::string total = "\x1f\x11Order Total    12.50Balance        -3.00";
    std::string shown;

    // Stalled: the first message waits out the deadline, the next ones do not wait at all.
    counter.fill();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        shown += display.show(total) ? "shown " : "dropped ";
    }
    // Three full waits would take 900 ms. The 600 ms limit leaves room for one wait of 300 ms plus
    // scheduling delay.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2 * kDeadline);
    // No part of a dropped message may arrive. This call also drains the filling, which is what
    // lets the next message through.
    EXPECT_EQ(counter.take(), "");

    // It reads again: the next message is shown whole, and a new stall is reported anew.
    shown += display.show(total) ? "shown " : "dropped ";
    EXPECT_EQ(counter.take(), total);
    counter.fill();
    shown += display.show(total) ? "shown" : "dropped";

    EXPECT_EQ(shown, "dropped dropped dropped shown dropped");
    // Four messages were dropped but only two stalls began, hence two reports.
    EXPECT_EQ(reports, "device counter display did not take the text within 300 ms\n"
                       "device counter display did not take the text within 300 ms\n");
}

TEST(PoleDisplayTest, ADisplayThatIsNotThereIsReportedOnce) {
    std::string reports;
    // Unlike a refused path, a missing device does not throw: show returns false and the problem
    // goes to the callback.
    PoleDisplay display("/dev/ttyUSB97",
                        [&](const std::string& problem) { reports += problem + "\n"; });
    EXPECT_FALSE(display.show("\x1f\x11"));
    EXPECT_FALSE(display.show("\x1f\x11"));
    EXPECT_EQ(reports, "device /dev/ttyUSB97 cannot be opened: No such file or directory\n");
}

// A print server on loopback that takes IPP print jobs and keeps the bytes of each one. A
// queue named "Refusing" refuses every job.
class FakeIppServer {
public:
    FakeIppServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port is left at zero, so the system picks a free one and getsockname reads it back.
        // Listening starts before the thread does, so a client can connect as soon as the
        // constructor returns.
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("the fake print server cannot listen");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting down the listener makes the blocked accept fail, which ends serve(). The join waits
    // for that, and also for a client that still holds its connection open.
    ~FakeIppServer() {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::vector<std::string> documents() const {
        std::lock_guard lock(m_mutex);
        return m_documents;
    }

private:
    // Buffers one client's bytes. A single recv can deliver a header together with part of the
    // body, so whatever a read does not use stays in m_buffer for the next one.
    class Connection {
    public:
        explicit Connection(int fd) : m_fd(fd) {}
        ~Connection() { ::close(m_fd); }
        // Replaces out with the text before the marker and discards the marker: from "5\r\nhello"
        // with "\r\n" it yields "5" and leaves "hello" buffered.
        bool readUntil(const std::string& end, std::string& out) {
            std::size_t at;
            while ((at = m_buffer.find(end)) == std::string::npos) {
                if (!fill()) {
                    return false;
                }
            }
            out = m_buffer.substr(0, at);
            m_buffer.erase(0, at + end.size());
            return true;
        }
        // Appends to out rather than replacing it, so that successive chunks build up one body.
        bool read(std::size_t n, std::string& out) {
            while (m_buffer.size() < n) {
                if (!fill()) {
                    return false;
                }
            }
            out += m_buffer.substr(0, n);
            m_buffer.erase(0, n);
            return true;
        }
        void write(const std::string& bytes) {
            // send may accept only part of the bytes, so the loop continues from where it stopped.
            for (std::size_t done = 0; done < bytes.size();) {
                const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, 0);
                if (n <= 0) {
                    return;
                }
                done += static_cast<std::size_t>(n);
            }
        }

    private:
        bool fill() {
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            // Zero means the client closed the connection, a negative value an error; both end the
            // reading.
            if (n <= 0) {
                return false;
            }
            m_buffer.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        int m_fd;
        std::string m_buffer;
    };

    struct Cursor {
        const std::string* data;
        std::size_t at = 0;
    };
    // Feeds the IPP parser from memory and returns 0 at the end of the data. The cursor stops
    // where the parser stopped, which answer() uses to find the document.
    static ssize_t readIpp(void* context, ipp_uchar_t* buffer, size_t bytes) {
        auto* cursor = static_cast<Cursor*>(context);
        const std::size_t n = std::min(bytes, cursor->data->size() - cursor->at);
        std::memcpy(buffer, cursor->data->data() + cursor->at, n);
        cursor->at += n;
        return static_cast<ssize_t>(n);
    }
    static ssize_t writeIpp(void* context, ipp_uchar_t* buffer, size_t bytes) {
        static_cast<std::string*>(context)->append(reinterpret_cast<char*>(buffer), bytes);
        return static_cast<ssize_t>(bytes);
    }

    // Serves one connection at a time, answering requests on it until the client leaves; the
    // Connection then closes its descriptor.
    void serve() {
        for (;;) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0) {
                return;
            }
            Connection connection(fd);
            while (answer(connection)) {
            }
        }
    }

    // One HTTP request carrying one IPP operation; false when the client has gone.
    bool answer(Connection& connection) {
        std::string head;
        if (!connection.readUntil("\r\n\r\n", head)) {
            return false;
        }
        // Header names may come in any case. Lowercasing the whole head also lowers the request
        // path, which is why the queue "Refusing" is looked up as "/printers/refusing".
        for (char& c : head) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // A client that sent this header may hold back the body until it gets the interim answer,
        // so this has to precede the body reads.
        if (head.find("expect: 100-continue") != std::string::npos) {
            connection.write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        const bool queueRefuses = head.find("/printers/refusing") != std::string::npos;
        std::string body;
        if (head.find("transfer-encoding: chunked") != std::string::npos) {
            for (;;) {
                std::string size;
                if (!connection.readUntil("\r\n", size)) {
                    return false;
                }
                // Each chunk is a hexadecimal size line, that many bytes and a line break; "1a"
                // announces 26 bytes. Size zero ends the body and is followed by an empty line.
                const std::size_t n = std::stoul(size, nullptr, 16);
                if (n == 0) {
                    std::string trailer;
                    connection.readUntil("\r\n", trailer);
                    break;
                }
                std::string crlf;
                if (!connection.read(n, body) || !connection.read(2, crlf)) {
                    return false;
                }
            }
        } else if (const std::size_t at = head.find("content-length: "); at != std::string::npos) {
            // 16 is the length of "content-length: ", and stoul stops at the carriage return after
            // the digits.
            if (!connection.read(std::stoul(head.substr(at + 16)), body)) {
                return false;
            }
        }

        Cursor cursor{&body};
        ipp_t* request = ippNew();
        ippReadIO(&cursor, readIpp, 1, nullptr, request);
        ipp_t* response = ippNewResponse(request);
        // The refusal travels as an IPP status inside an ordinary HTTP 200 reply, and the document
        // is not kept.
        if (queueRefuses) {
            ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
        } else if (ippGetOperation(request) == IPP_OP_PRINT_JOB) {
            ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 7);
            std::lock_guard lock(m_mutex);
            // The parser consumed the IPP attributes, so the rest of the body is the document. It
            // is stored before the reply is written, so a client that has its answer can already
            // find the job in documents().
            m_documents.push_back(body.substr(cursor.at));
        }
        std::string out;
        ippWriteIO(&out, writeIpp, 1, nullptr, response);
        ippDelete(request);
        ippDelete(response);
        // The exact length tells the client where the reply ends, since the connection stays open
        // for further requests.
        connection.write("HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                         std::to_string(out.size()) + "\r\n\r\n" + out);
        return true;
    }

    int m_listener = -1;
    int m_port = 0;
    // Started in the constructor body, when the mutex and the list declared below already exist.
    std::thread m_thread;
    // Guards m_documents, which the server thread appends to while the test thread copies it;
    // mutable so that the const documents() can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_documents;
};

TEST(RawPrintTest, QueueReceivesExactlyTheBytesSent) {
    FakeIppServer server;
    std::string receipt = "\x1bP\x1bW0  Avery Events\r\n\x1bM";
    // The explicit length of 4 is needed because the text starts with a zero byte, which would
    // otherwise end it at once.
    receipt += std::string("\0\x07\xff\r", 4) + "\x1bW1 BALANCE $0.00\r\n";
    CupsRawPrinter printer("Receipt", server.address());
    printer.send(receipt, "receipt");
    EXPECT_EQ(server.documents(), std::vector<std::string>{receipt});
}

TEST(RawPrintTest, QueueThatRefusesTheJobFails) {
    FakeIppServer server;
    CupsRawPrinter printer("Refusing", server.address());
    EXPECT_THROW(printer.send("x", "receipt"), PrinterUnavailable);
    EXPECT_EQ(server.documents(), std::vector<std::string>{});
}

TEST(RawPrintTest, QueueNamesThatAreNotPlainNamesAreRefused) {
    FakeIppServer server;
    // The server is reachable, so the failure comes from the name. Each one is empty, holds a
    // blank or contains a character with a meaning in a URL.
    for (const char* queue : {"", "../admin", "Receipt?x=1", "Front Desk", "a#b"}) {
        SCOPED_TRACE(queue);
        CupsRawPrinter printer(queue, server.address());
        EXPECT_THROW(printer.send("x", "receipt"), PrinterUnavailable);
    }
    EXPECT_EQ(server.documents(), std::vector<std::string>{});
}

TEST(RawPrintTest, QueueOnAnUnreachableServerFails) {
    CupsRawPrinter printer("Receipt", "127.0.0.1:1");
    EXPECT_THROW(printer.send("\x1bP", "receipt"), PrinterUnavailable);
}

} // namespace
} // namespace zentu::platform
